// Under a real window manager, the 300 cards of LongCardList.h: End pressed on the keyboard and
// "4.B" chosen from the Třída header's drop-down, or, from a fresh start, a click on the Jméno
// header. The highlighted card is on the screen, as the X server holds it, and the rows fill the
// list. $KAROMIL_SHOT_DIR keeps each screen.

#include <gtest/gtest.h>

#include <QtGui/QColor>

#include <string>

#include "platform/gui/Graphics.h"
#include "platform/gui/TestKit.h"
#include "tests/app/AppFixture.h"
#include "tests/app/LongCardList.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

using namespace apptest;

namespace {

class X11ListInViewTest : public x11test::OnX11<AppTest> {
protected:
    void PrepareDatabase() override { Sql(LongCardListSql()); }
    TdxDBGrid* Grid() const { return FMain->dxDBGrid1; }
    std::string Name(TdxTreeListNode* n) {
        std::string s;
        if (n) Grid()->GetNodeString(n, FMain->dxDBGrid1Jmeno->GetIndex(), s);
        return s;
    }
    // The main window on the screen and active, the keys going to the list.
    void BringUpTheList() {
        Start();
        FMain->SetBounds(0, 0, 1024, 600);
        ASSERT_TRUE(x11test::BringUp(FMain));
        Grid()->SetFocus();
        ASSERT_TRUE(TestKit::WaitFor([this] { return Grid()->Focused(); }));
    }
    // The highlighted row is the card named, wholly among the rows the list draws; no row
    // scrolled away above the top would fit in the room below the last one. Then the screen, once
    // the window manager has caught up, is kept as `shot`.
    void ExpectInView(const std::string& highlighted, int listed, const std::string& shot) {
        ASSERT_TRUE(x11test::WindowManagerCaughtUp());
        TestKit::ProcessEvents();
        EXPECT_EQ(Grid()->GetAbsoluteCount(), listed);
        EXPECT_EQ(Name(Grid()->GetFocusedNode()), highlighted);
        EXPECT_EQ(DM->QVys->FieldByName("Jmeno")->GetAsString(), highlighted) << "the table's current card";
        TdxTreeListDrawInfo info;
        Grid()->CalcDrawInfo(info);
        int y = info.RowsRect.Top, rowHeight = 0, drawn = 0;
        bool shown = false;
        for (const TdxTreeListRowDrawInfo& row : info.Rows) {
            if (!row.Node) continue;
            ++drawn;
            y += rowHeight = row.Height;
            shown = shown || (row.Node == Grid()->GetFocusedNode() && y <= info.RowsRect.Bottom);
        }
        const int room = info.RowsRect.Bottom - y;
        TCustomdxTreeList::FreeDrawInfo(info);
        EXPECT_TRUE(shown) << "the highlighted row " << highlighted << " is not on the screen";
        // The screen shows it highlighted: its empty last cell in the highlight colour.
        TRect r;
        Grid()->GetNodeRect(Grid()->GetFocusedNode(), r);
        const TPoint p = Grid()->ClientToScreen(TPoint{Grid()->GetWidth() - 60, (r.Top + r.Bottom) / 2});
        const QColor seen = x11test::GrabArea(QRect(p.X, p.Y, 1, 1)).pixelColor(0, 0);
        const TColor want = ColorToRGB(clHighlight);
        EXPECT_EQ(seen, QColor(want & 0xFF, (want >> 8) & 0xFF, (want >> 16) & 0xFF))
            << "the screen at the highlighted row's last cell";
        if (Grid()->GetTopIndex() > 0)
            EXPECT_LT(room, rowHeight) << drawn << " rows drawn, " << Grid()->GetTopIndex()
                                       << " scrolled away above them, room for more below";
        x11test::ShotScreen(shot);
    }
};

TEST_F(X11ListInViewTest, EndThenAClassFromTheTridaDropDownShowsTheHighlightedCard) {
    BringUpTheList();
    x11test::PressKey("End");
    ASSERT_TRUE(TestKit::WaitFor([this] { return Name(Grid()->GetFocusedNode()) == "Jan 1299"; }))
        << "End never reached the list";
    filterinput::Choose(Grid(), FMain->dxDBGrid1Trida, "4.B");
    ExpectInView("Jan 1299", 75, "item3-300-cards-end-then-trida-4B.png");
}

TEST_F(X11ListInViewTest, AClickOnJmenoAfterAFreshStartShowsTheHighlightedCardAndAFullPage) {
    BringUpTheList();
    const TPoint header = Grid()->ClientToScreen(gridpoints::HeaderOf(Grid(), FMain->dxDBGrid1Jmeno, -10));
    x11test::ClickAt(header.X, header.Y);
    ASSERT_TRUE(TestKit::WaitFor([] { return FMain->dxDBGrid1Jmeno->GetSorted() == csUp; }))
        << "the click never sorted the list";
    ExpectInView("Jan 1293 Bláha", 300, "item3-fresh-start-click-jmeno.png");
}

}  // namespace
