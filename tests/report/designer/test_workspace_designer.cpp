// The workspace inside the designer window: changes made with the mouse and keys reach the
// window's Modified flag and undo stack, and pictures of the card front for looking at.
#include <QtCore/QDir>

#include "platform/gui/Messages.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesignerTools.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

using WorkspaceInDesigner = DesignerTest;

TPoint OnWorkspace(TDesignerWorkspace* ws, TfrxComponent* c, double dx, double dy) {
    const double s = ws->GetScale();
    return TPoint{int(std::lround((c->GetAbsLeft() + dx) * s)), int(std::lround((c->GetAbsTop() + dy) * s))};
}

TEST_F(WorkspaceInDesigner, EveryChangeCanBeUndone) {
    auto* page = AddPage("Page1");
    page->SetDefaults();
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 40, 700, 60);
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(100, 10, 80, 20);
    Open();
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    TDesignerWorkspace* ws = Form->Workspace;
    auto memoNow = [&] { return static_cast<TfrxComponent*>(Report.FindObject("Memo1")); };
    const double left0 = memo->GetLeft();
    // A drag of two grid steps.
    TestKit::MouseDown(ws, OnWorkspace(ws, memo, 5, 5));
    TestKit::MouseMove(ws, OnWorkspace(ws, memo, 13, 5), Qt::LeftButton);
    TestKit::MouseUp(ws, OnWorkspace(ws, memo, 13, 5));
    EXPECT_TRUE(Form->Modified);
    const double left1 = memoNow()->GetLeft();
    EXPECT_GT(left1, left0);
    // A key step.
    WORD key = VK_RIGHT;
    ws->KeyDown(key, TShiftState{ssCtrl});
    ws->KeyUp(key, TShiftState{ssCtrl});
    EXPECT_DOUBLE_EQ(memoNow()->GetLeft(), left1 + 1);
    Form->Undo();
    EXPECT_DOUBLE_EQ(memoNow()->GetLeft(), left1);
    Form->Undo();
    EXPECT_DOUBLE_EQ(memoNow()->GetLeft(), left0);
}

// Pictures for looking at by eye; written only when KAROMIL_SHOT_DIR names a folder.
TEST_F(WorkspaceInDesigner, Screenshots) {
    Open();
    Form->LoadFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", true);
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    TDesignerWorkspace* ws = Form->Workspace;
    TList* objects = Form->Objects();
    std::vector<TfrxMemoView*> memos;
    TfrxBand* band = nullptr;
    for (int i = 0; i < objects->Count(); ++i) {
        auto* o = static_cast<TObject*>(objects->Items(i));
        if (auto* m = dynamic_cast<TfrxMemoView*>(o);
            m && m->GetWidth() > 60 && m->GetHeight() > 8 && m->GetAbsLeft() > 20 && !m->GetText().empty())
            memos.push_back(m);
        if (auto* b = dynamic_cast<TfrxBand*>(o); b && !band) band = b;
    }
    ASSERT_GE(memos.size(), 3u);
    ASSERT_NE(band, nullptr);
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    auto save = [&](const char* name) {
        TestKit::ProcessEvents();
        const QImage img = TestKit::Grab(Form.get());
        EXPECT_EQ(img.width(), Form->GetWidth());
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromUtf8(dir));
            img.save(QString::fromUtf8(dir) + "/" + name);
        }
    };
    // A selection of two memos being moved (shown while the button is still down).
    TfrxMemoView* a = memos[0];
    TestKit::MouseDown(ws, OnWorkspace(ws, a, 3, 3));
    TestKit::MouseUp(ws, OnWorkspace(ws, a, 3, 3));
    TestKit::MouseDown(ws, OnWorkspace(ws, memos[1], 3, 3), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::MouseUp(ws, OnWorkspace(ws, memos[1], 3, 3), Qt::LeftButton, Qt::ShiftModifier);
    save("workspace-selection.png");
    EXPECT_EQ(ws->GetSelectedCount(), 2);
    if (!dir.isEmpty()) {
        // The first memo's top-left corner, eight times enlarged: the inverted markers.
        const double sc = ws->GetScale();
        const QImage wsImg = TestKit::Grab(ws);
        const QImage corner = wsImg.copy(int(a->GetAbsLeft() * sc) - 20, int(a->GetAbsTop() * sc) - 20, 60, 40);
        corner.scaled(480, 320).save(QString::fromUtf8(dir) + "/workspace-marker-zoom.png");
    }
    const double left = a->GetLeft();
    TestKit::MouseDown(ws, OnWorkspace(ws, a, 3, 3));
    TestKit::MouseMove(ws, OnWorkspace(ws, a, 3 + 40, 3 + 20), Qt::LeftButton);
    save("workspace-moving.png");
    TestKit::MouseUp(ws, OnWorkspace(ws, a, 3, 3));
    EXPECT_NE(a->GetLeft(), left);
    // A rubber band held open.
    TestKit::MouseDown(ws, TPoint{5, 5}, Qt::LeftButton, Qt::ControlModifier);
    TestKit::MouseMove(ws, TPoint{300, 200}, Qt::LeftButton, Qt::ControlModifier);
    save("workspace-rubber-band.png");
    TestKit::MouseUp(ws, TPoint{300, 200});
    // A band made taller by its bottom edge.
    const double s = ws->GetScale();
    const TPoint edge{int(200 * s), int(std::lround((band->GetTop() + band->GetHeight()) * s))};
    TestKit::MouseMove(ws, edge);
    TestKit::MouseDown(ws, edge);
    TestKit::MouseMove(ws, TPoint{edge.X, edge.Y + 60}, Qt::LeftButton);
    TestKit::MouseUp(ws, TPoint{edge.X, edge.Y + 60});
    save("workspace-band-sized.png");
}

}  // namespace
