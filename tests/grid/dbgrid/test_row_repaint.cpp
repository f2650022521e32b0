// A row painted again alone (the focus moved by the arrow keys, a record refreshed in place) is
// drawn where it lies and the rows around it keep what they showed, and a record read again with
// the values it had is not painted at all: the window then looks exactly as when the whole grid
// is painted anew, grid lines on the rows' edges included.

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {

// What the screen shows of the form's window: its pixels as last painted, not painted anew for
// the picture, and nothing of the screen around it, which no window drew.
QImage OnScreen(TCustomForm* form) {
    TestKit::ProcessEvents();
    return QGuiApplication::primaryScreen()
        ->grabWindow(form->OuterWidget()->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST_F(DBGridFixture, ARowPaintedAloneLooksAsTheWholeGridPaintedAnew) {
    Fill(FiveCards());
    Grid->SetOptionsView(dxSet({edgoHotTrack, edgoRowSelect}));
    OpenLoadAll();
    Grid->LoadOptions.SmartRefresh = true;
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    const QImage untouched = OnScreen(Form.get());
    // The picture after a change that painted rows alone, beside the whole grid painted anew.
    auto expectAsPaintedAnew = [this](const char* change) -> QImage {
        const QImage rowByRow = OnScreen(Form.get());
        Grid->Invalidate();
        const QImage whole = OnScreen(Form.get());
        EXPECT_FALSE(whole.isNull()) << change;
        EXPECT_TRUE(rowByRow == whole) << change;
        return rowByRow;
    };
    Grid->SetFocus();
    // Down: the row the focus leaves and the one it reaches are painted.
    TestKit::Key(Qt::Key_Down);
    const QImage onSecond = expectAsPaintedAnew("Down");
    EXPECT_FALSE(onSecond == untouched);  // the focus moved on the screen
    TestKit::Key(Qt::Key_Down);
    TestKit::Key(Qt::Key_Down);
    expectAsPaintedAnew("Down twice more");
    // A walk of the dataset back to the record it started from paints that record's row.
    WalkAndBack();
    const QImage walkedBack = expectAsPaintedAnew("a walk back to the record");
    // The same walk giving the record another class on the way: its row shows the new class.
    WalkAndBack([&] {
        DS->Edit();
        DS->FieldByName("Trida")->SetAsString("9.Z");
        DS->Post();
    });
    const QImage edited = expectAsPaintedAnew("a walk that changed the record");
    EXPECT_FALSE(edited == walkedBack);
    Save(edited, "dbgrid_rows_repainted.png");
}
