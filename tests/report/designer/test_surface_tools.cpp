// The designer's surface tools on a workspace of their own: guides, zoom, the text tool and
// copy format.

#include <gtest/gtest.h>

#include <cstdlib>

#include "report/designer/frxDesignerTools.h"
#include "tests/report/designer/WorkspaceFixture.h"

namespace {

class Tools : public WorkspaceTest {
protected:
    Tools() {
        delete Ws;
        Surface = new TDesignerWorkspace(Form);
        Ws = Surface;
        Ws->SetParent(Form);
        Ws->SetOrigin(TPoint{10, 10});
        Ws->Objects = &Objects;
        Ws->SelectedObjects = &Selected;
        Ws->Page = Page;
        Ws->GridAlign = false;
        Ws->OnModify = [this](TObject*) { ++Modifies; };
        Ws->OnInsert = [this](TObject*) { InsertMemo(); };
        Surface->SetShowGuides(true);
    }
    // What the designer does with a placed insertion: a memo on the page, selected.
    void InsertMemo() {
        const TfrxInsertion& in = Ws->Insertion();
        auto* m = static_cast<TfrxComponent*>(in.ComponentClass->CreateComponent(Page));
        m->CreateUniqueName();
        m->SetBounds(in.Left, in.Top, in.Width, in.Height);
        Objects.Add(m);
        Selected.Clear();
        Selected.Add(m);
    }
    std::vector<double> Guides(TStrings* list) const {
        std::vector<double> v;
        for (int i = 0; i < list->Count(); ++i) v.push_back(std::stod(list->Strings(i)));
        return v;
    }
    TDesignerWorkspace* Surface = nullptr;
};

// A moved object's left edge snaps onto a vertical guide closer than 6 page pixels.
TEST_F(Tools, MovedObjectsSnapToAGuideWithinSixPixels) {
    struct Case {
        double Start;  // the memo's left edge
        int Drag;  // whole pixels to the right
        double Left;  // where its left edge ends
    };
    // 5, then 5.9 pixels short of the guide snap; 6 does not; nothing near it does not.
    const Case cases[] = {{50, 45, 100}, {50.1, 44, 100}, {50, 44, 94}, {50, 60, 110}};
    for (const Case& c : cases) {
        Page->Clear();
        Page->GetVGuides()->Clear();
        Page->GetVGuides()->Add("100");
        auto* m = Add<TfrxMemoView>(Page, "Memo1", c.Start, 300, 40, 20);
        Show();
        Select({m});
        Hover(70, 310);
        Press(70, 310);
        Drag(70 + c.Drag, 310);
        Release(70 + c.Drag, 310);
        EXPECT_DOUBLE_EQ(m->GetLeft(), c.Left) << c.Start << " + " << c.Drag;
    }
}

TEST_F(Tools, GuidesAreHiddenAndInertWhenSwitchedOff) {
    Page->GetVGuides()->Add("100");
    Surface->SetShowGuides(false);
    auto* m = Add<TfrxMemoView>(Page, "Memo1", 50, 300, 40, 20);
    Show();
    Select({m});
    Hover(60, 310);
    Press(60, 310);
    Drag(105, 310);
    Release(105, 310);
    EXPECT_DOUBLE_EQ(m->GetLeft(), 95);
}

TEST_F(Tools, AGuideDraggedOffThePageIsDeleted) {
    Page->GetHGuides()->Add("200");
    Page->GetVGuides()->Add("300");
    Show();
    Hover(400, 201);
    EXPECT_EQ(Ws->Mode(), TfrxDesignMode::dmMoveGuide);
    Press(400, 201);
    Drag(400, 251);
    Release(400, 251);
    EXPECT_EQ(Guides(Page->GetHGuides()), std::vector<double>{250});
    Hover(302, 500);
    Press(302, 500);
    Drag(1, 500);
    Release(1, 500);
    EXPECT_TRUE(Page->GetVGuides()->Count() == 0);
    EXPECT_EQ(Guides(Page->GetHGuides()), std::vector<double>{250});
}

// A zoom click at a scale: the left button in, the right one out.
TEST_F(Tools, ZoomClickSteps) {
    struct Case {
        double From;
        Qt::MouseButton Button;
        double To;
    };
    const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton;
    const Case cases[] = {
        {1.5, L, 2.5}, {1.5, R, 1.25}, {0.4, R, 0.4}, {0.5, L, 0.75}, {2, R, 1}, {0.45, R, 0.2}, {20, L, 20}};
    Show();
    Surface->SetTool(dtZoom);
    for (const Case& c : cases) {
        Ws->SetScale(c.From);
        TestKit::ProcessEvents();
        TestKit::Click(Ws, TPoint{100, 100}, c.Button);
        TestKit::ProcessEvents();
        EXPECT_DOUBLE_EQ(Ws->GetScale(), c.To) << c.From;
    }
}

TEST_F(Tools, AZoomRectangleOfFiveByFivePixelsCountsAsAClick) {
    Show();
    Surface->SetTool(dtZoom);
    TestKit::MouseDown(Ws, TPoint{100, 100});
    TestKit::MouseMove(Ws, TPoint{105, 105}, Qt::LeftButton);
    TestKit::MouseUp(Ws, TPoint{105, 105});
    EXPECT_DOUBLE_EQ(Ws->GetScale(), 2);
}

TEST_F(Tools, TextToolDrawsAMemoOrOpensTheOneClicked) {
    auto* locked = Add<TfrxMemoView>(Page, "Memo1", 300, 300, 100, 20);
    locked->SetRestrictions({rfDontModify});
    Show();
    Surface->SetTool(dtText);
    Press(50, 50);
    Drag(150, 80);
    Release(150, 80);
    ASSERT_EQ(Selected.Count(), 1);
    auto* drawn = dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(Selected.Items(0)));
    ASSERT_NE(drawn, nullptr);
    EXPECT_DOUBLE_EQ(drawn->GetLeft(), 50);
    EXPECT_DOUBLE_EQ(drawn->GetWidth(), 100);
    EXPECT_TRUE(Ws->InplaceEditor()->GetVisible());
    Ws->InplaceEditor()->Finish();
    // A click on a memo locked against changes opens no editor.
    Press(350, 310);
    Release(350, 310);
    EXPECT_FALSE(Ws->InplaceEditor()->GetVisible());
}

TEST_F(Tools, CopyFormatTakesTheFirstSelectedMemosLookAndOnlyFromAMemo) {
    auto* source = Add<TfrxMemoView>(Page, "Memo1", 10, 10, 100, 20);
    source->Color = clYellow;
    source->HAlign = haCenter;
    source->GetFont()->SetSize(14);
    auto* target = Add<TfrxMemoView>(Page, "Memo2", 10, 100, 100, 20);
    auto* locked = Add<TfrxMemoView>(Page, "Memo3", 10, 200, 100, 20);
    locked->SetRestrictions({rfDontModify});
    auto* line = Add<TfrxLineView>(Page, "Line1", 300, 10, 100, 0);
    Show();
    Surface->SetTool(dtFormat);
    Select({source});
    Press(50, 110);
    Release(50, 110);
    EXPECT_EQ(target->Color, clYellow);
    EXPECT_EQ(target->HAlign, haCenter);
    EXPECT_EQ(target->GetFont()->GetSize(), 14);
    EXPECT_EQ(Modifies, 1);
    Press(50, 210);
    Release(50, 210);
    EXPECT_NE(locked->Color, clYellow);
    // A line as the source gives nothing (and does not fail).
    target->Color = clWhite;
    Select({line});
    Press(50, 110);
    Release(50, 110);
    EXPECT_EQ(target->Color, clWhite);
}

// The surface with a guide and column lines, as a user sees it; saved where $KAROMIL_SHOT_DIR
// names a folder.
TEST_F(Tools, GuidesAndColumnsShot) {
    Page->GetVGuides()->Add("150");
    Page->GetHGuides()->Add("80");
    Page->SetColumns(2);
    Add<TfrxMemoView>(Page, "Memo1", 150, 80, 120, 20);
    Show();
    const QImage shot = Shot();
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/ws_guides.png");
    EXPECT_EQ(shot.pixelColor(150, 400).rgb() & 0xFFFFFF, 0x00CCFFu);
    EXPECT_EQ(shot.pixelColor(600, 80).rgb() & 0xFFFFFF, 0x00CCFFu);
}

// The workspace draws only what lies in the part it paints, and all of that: an object reaching
// into the window from below its edge shows its visible part, one wholly inside shows whole.
TEST_F(Tools, AnObjectReachingIntoThePaintedPartIsDrawn) {
    // The window ends here (its scroll bar below); the page goes on below.
    const int edge = Form->GetClientHeight();
    const double top = edge - 10 - 38 - 30;  // page pixels: its top 30 px in the window
    auto* across = Add<TfrxMemoView>(Page, "Memo1", 100, top, 200, 60);
    across->Color = clRed;
    auto* inside = Add<TfrxMemoView>(Page, "Memo2", 400, 100, 100, 40);
    inside->Color = clRed;
    auto* below = Add<TfrxMemoView>(Page, "Memo3", 400, top + 200, 100, 40);
    below->Color = clRed;
    Show();
    Form->Invalidate();
    const QImage shot = TestKit::Grab(Form);
    ASSERT_EQ(shot.height(), edge);
    EXPECT_EQ(shot.pixelColor(10 + 38 + 150, edge - 24).rgb() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixelColor(10 + 38 + 450, 10 + 38 + 120).rgb() & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
