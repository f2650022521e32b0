// Drag cursors and the drag-feedback lock: the cursor a header or band drag shows where it can
// or cannot land, the node-drag cursors with and without copying, and the lock that takes the
// sizing line, the drag image and the arrows away and puts them back where they were.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

#include "tests/grid/treelist/PaintFixture.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/gui/DragArrows.h"
#include "platform/gui/Messages.h"
#include "platform/gui/XorDraw.h"

namespace {

using namespace tltest;

// A tree list whose CanDragCopy answers from the Copy field, so each case can switch whether a
// node drag may copy without building a new control.
class TCopyTreeList : public TPaintTreeList {
public:
    using TPaintTreeList::TPaintTreeList;
    bool Copy = false;
    bool CanDragCopy() override { return Copy; }
};

// Replaces the base fixture's grid with a TCopyTreeList and builds two bands: columns 0 and 1 in
// band 0, column 2 in band 1, and two rows.
class FeedbackFixture : public PaintFixture {
protected:
    void SetUp() override {
        PaintFixture::SetUp();
        // The new control is created and parented from scratch, so it needs its bounds and border
        // set again; Copying keeps the typed pointer while the helpers keep using Grid.
        delete Grid;
        Copying = new TCopyTreeList(Form.get());
        Grid = Copying;
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 520, 300);
        Grid->BorderStyle = bsNone;
        dxTLStartup();  // the no-drop and copy cursors
        Grid->SetDefaultLayout(false);
        Grid->SetShowBands(true);
        Grid->GetBands()->Add();
        Column("Jméno", 100, 0);
        Column("Příjmení", 100, 0);
        Column("Obec", 100, 1);
        Row({"Anna", "Nová", "Brno"});
        Row({"Bohouš", "Černý", "Zlín"});
        Show();
    }
    void TearDown() override {
        // A failed assertion can leave a drag or sizing running; ending it first means teardown
        // always starts from tsNormal.
        if (Grid->GetState() != tsNormal) Grid->CancelState();
        PaintFixture::TearDown();
        // Shutdown comes after the base teardown, pairing with the startup call in SetUp.
        dxTLShutdown();
    }
    TPoint Header(int header) { return Centre(HeaderRect(header)); }
    TPoint Band(int band) { return Centre(BandRect(band)); }
    // A fixed point below the header and band panels, which the cases use as a place among the
    // rows where no header or band may land.
    TPoint Rows() { return TPoint{150, 150}; }
    // Presses at from, passes the drag threshold and moves to `to` with the button held.
    void Drag(TPoint from, TPoint to) {
        TestKit::MouseDown(Grid, from);
        TestKit::MouseMove(Grid, TPoint{from.X + 10, from.Y}, Qt::LeftButton);
        TestKit::MouseMove(Grid, to, Qt::LeftButton);
    }

    TCopyTreeList* Copying = nullptr;
};

// Each case sets the control's own cursor, drags a header or band to a target and checks the
// cursor shown and whether the drop would be accepted. For example, a header over the rows shows
// crdxTLDelete and is refused, while an accepted drop with crHandPoint set keeps crHandPoint.
TEST_F(FeedbackFixture, TheCursorOfAHeaderOrBandDrag) {
    struct Case {
        const char* name;
        bool band;
        std::function<TPoint()> to;
        TCursor controlCursor;
        bool handlerRefuses;
        TCursor cursor;
        bool accepted;
    };
    const Case cases[] = {
        {"header over the header panel", false, [&] { return Header(2); }, crDefault, false, crDefault, true},
        {"header over the rows", false, [&] { return Rows(); }, crDefault, false, crdxTLDelete, false},
        {"header, the handler refuses", false, [&] { return Header(2); }, crDefault, true, crdxTLDelete, false},
        {"header, the control's own cursor", false, [&] { return Header(2); }, crHandPoint, false, crHandPoint, true},
        {"band over the band panel", true, [&] { return Band(1); }, crDefault, false, crDefault, true},
        {"band over the header panel", true, [&] { return Header(0); }, crDefault, false, crdxTLDelete, false},
        {"band, the handler refuses", true, [&] { return Band(1); }, crDefault, true, crdxTLDelete, false},
    };
    for (const Case& c : cases) {
        Grid->SetCursor(c.controlCursor);
        int asked = 0;
        // The handlers only count the call and, when refusing, clear accept; otherwise they leave
        // the grid's own answer, which the accepted cases show stands.
        Grid->OnDragOverHeader = [&](TObject*, TdxTreeListColumn*, TPoint, bool& accept) {
            ++asked;
            if (c.handlerRefuses) accept = false;
        };
        Grid->OnDragOverBand = [&](TObject*, TdxTreeListBand*, TPoint, bool& accept) {
            ++asked;
            if (c.handlerRefuses) accept = false;
        };
        Drag(c.band ? Band(0) : Header(0), c.to());
        ASSERT_EQ(Grid->GetState(), c.band ? tsBandDragging : tsColumnDragging) << c.name;
        EXPECT_GT(asked, 0) << c.name;
        EXPECT_EQ(Grid->GetHeaderDragCursorShown(), c.cursor) << c.name;
        EXPECT_EQ(Grid->IsDragAccepted(), c.accepted) << c.name;
        EXPECT_EQ(Grid->GetHeaderDragImages()->GetDragCursor(), c.cursor) << c.name;
        // During the drag the control itself shows the drag cursor, and CancelState puts back the
        // cursor set at the start of the case.
        EXPECT_EQ(Grid->GetCursor(), c.cursor) << c.name << ": the control holds the mouse and shows it";
        Grid->CancelState();
        EXPECT_EQ(Grid->GetState(), tsNormal) << c.name;
        EXPECT_EQ(Grid->GetCursor(), c.controlCursor) << c.name << ": the control's own cursor comes back";
        // The button is still down after the cancel; releasing it must not bring the drag cursor
        // back, so the shown cursor returns to crDefault.
        TestKit::MouseUp(Grid, c.to());
        EXPECT_EQ(Grid->GetHeaderDragCursorShown(), crDefault) << c.name;
    }
    Grid->SetCursor(crDefault);
}

TEST_F(FeedbackFixture, AHeaderHasNowhereToGoWithoutBands) {
    Drag(Header(0), Header(1));
    ASSERT_EQ(Grid->GetState(), tsColumnDragging);
    // With every band hidden mid-drag a header has no band to land in, so even a point over a
    // header gives the no-drop cursor.
    for (int i = 0; i < Grid->GetBands()->Count(); ++i) Grid->GetBands()->GetItem(i)->SetVisible(false);
    TCursor cursor = crDefault;
    Grid->GetHeaderDragCursor(Grid->ClientToScreen(Header(1)), cursor);
    EXPECT_EQ(cursor, crdxTLDelete);
}

TEST_F(FeedbackFixture, TheCursorOfANodeDrag) {
    TdxTreeListNode* first = Grid->Items(0);
    TdxTreeListNode* second = Grid->Items(1);
    struct Case {
        bool several, canCopy, ctrl;
        TCursor cursor;
    };
    // A copy cursor needs both CanDragCopy and Ctrl: single, copy allowed, no Ctrl gives crDrag,
    // and with Ctrl it gives crdxTLDragCopy. Several selected rows switch to the multi cursors.
    const Case cases[] = {
        {false, false, false, crDrag},
        {false, false, true, crDrag},
        {false, true, false, crDrag},
        {false, true, true, crdxTLDragCopy},
        {true, false, false, crMultiDrag},
        {true, false, true, crMultiDrag},
        {true, true, true, crdxTLMultiDragCopy},
    };
    for (const Case& c : cases) {
        Grid->Selection = c.several ? std::vector<TdxTreeListNode*>{first, second}
                                    : std::vector<TdxTreeListNode*>{first};
        Copying->Copy = c.canCopy;
        EXPECT_EQ(Grid->GetNodeDragCursor(c.ctrl), c.cursor) << c.several << c.canCopy << c.ctrl;
    }
    // A row dragged with the mouse, Ctrl held or not while it moves: the cursor follows.
    Grid->SetDragMode(dmAutomatic);
    const TPoint from = Centre(Cell(first, 0));
    TestKit::MouseDown(Grid, from);
    TestKit::MouseMove(Grid, TPoint{from.X, from.Y + 8}, Qt::LeftButton);
    TestKit::MouseMove(Grid, TPoint{from.X, from.Y + 9}, Qt::LeftButton);
    TestKit::ProcessEvents();
    ASSERT_EQ(Grid->GetState(), tsNodeDragging);
    for (const Case& c : cases) {
        Grid->Selection = c.several ? std::vector<TdxTreeListNode*>{first, second}
                                    : std::vector<TdxTreeListNode*>{first};
        Copying->Copy = c.canCopy;
        // A move to a new point each time (the pointer resting in place asks nothing), up and
        // down by more than the drag image's height, which hangs below and right of the pointer.
        const TPoint at{Rows().X, Rows().Y - 50 * int((&c - cases) % 2)};
        TestKit::MouseMove(Grid, at, Qt::LeftButton, c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        TestKit::ProcessEvents();
        EXPECT_EQ(Grid->GetDragCursor(), c.cursor) << "dragged: " << c.several << c.canCopy << c.ctrl;
    }
    TestKit::Key(Qt::Key_Escape);
    TestKit::MouseUp(Grid, Rows());
    EXPECT_EQ(Grid->GetState(), tsNormal);
    // A drag message over the control puts the cursor where the drag object reads it.
    Grid->Selection = {first, second};
    Copying->Copy = false;
    // A find-target drag message whose source is the grid itself; with two rows selected and
    // copying off the cursor read back is crMultiDrag.
    TDragRec rec{TPoint{0, 0}, nullptr, Grid, false};
    Grid->Perform(CM_DRAG, WPARAM(dmFindTarget), LPARAM(&rec));
    EXPECT_EQ(Grid->GetDragCursor(), crMultiDrag);
}

TEST_F(FeedbackFixture, TheLockTakesTheArrowsAndTheImageAwayAndPutsThemBack) {
    Drag(Header(0), Header(2));
    ASSERT_EQ(Grid->GetState(), tsColumnDragging);
    TDragArrows* arrows = Grid->GetDragArrows();
    TDragImageList* image = Grid->GetHeaderDragImages();
    ASSERT_TRUE(arrows && arrows->IsShown());
    ASSERT_TRUE(image->Dragging() && image->ImageWindow()->isVisible());
    const TRect placed = arrows->UpperRect();

    // The lock hides the arrows and the drag image at once, not at the next move.
    Grid->LockDragFeedback();
    EXPECT_TRUE(Grid->IsDragFeedbackLocked());
    EXPECT_FALSE(arrows->IsShown());
    EXPECT_FALSE(image->ImageWindow()->isVisible());
    // Locks are counted: two locks need two unlocks before anything shows again.
    Grid->LockDragFeedback();
    Grid->UnlockDragFeedback();
    EXPECT_FALSE(arrows->IsShown()) << "still locked once";
    EXPECT_FALSE(image->ImageWindow()->isVisible());
    Grid->UnlockDragFeedback();
    EXPECT_FALSE(Grid->IsDragFeedbackLocked());
    EXPECT_TRUE(arrows->IsShown());
    // The unlock shows the arrows at the place saved before the lock, not recomputed.
    EXPECT_EQ(arrows->UpperRect(), placed) << "back where they were";
    EXPECT_TRUE(image->ImageWindow()->isVisible());

    // Moved while locked: nothing shows until the unlock, which shows the arrows at the new place.
    Grid->LockDragFeedback();
    // A move while locked updates the drop place but shows nothing; the unlock then places the
    // arrows at the new gap.
    TestKit::MouseMove(Grid, Header(1), Qt::LeftButton);
    EXPECT_FALSE(arrows->IsShown());
    EXPECT_FALSE(image->ImageWindow()->isVisible());
    Grid->UnlockDragFeedback();
    EXPECT_TRUE(arrows->IsShown());
    EXPECT_NE(arrows->UpperRect(), placed);

    // An unlock without a lock changes nothing.
    Grid->UnlockDragFeedback();
    EXPECT_FALSE(Grid->IsDragFeedbackLocked());
    EXPECT_TRUE(arrows->IsShown());
    Grid->LockDragFeedback();
    EXPECT_FALSE(arrows->IsShown()) << "one lock still hides";
    Grid->UnlockDragFeedback();
}

TEST_F(FeedbackFixture, TheLockTakesTheSizingLineAwayAndPutsItBack) {
    // The draw info gives the header rectangle of absolute column 0; it is freed before the mouse
    // is used.
    TdxTreeListDrawInfo info = Info();
    TRect first{0, 0, 0, 0};
    for (const auto& h : info.Headers)
        if (h.AbsoluteIndex == 0) first = h.Rect;
    Grid->FreeDrawInfo(info);
    // One pixel inside the header's right border, where a press starts column sizing rather than a
    // header press.
    const TPoint edge{first.Right - 1, (first.Top + first.Bottom) / 2};
    TestKit::MouseDown(Grid, edge);
    ASSERT_EQ(Grid->GetState(), tsColumnSizing);
    EXPECT_TRUE(XorLayerHoldsDrawing(Grid));
    Grid->LockDragFeedback();
    EXPECT_FALSE(XorLayerHoldsDrawing(Grid));
    TestKit::MouseMove(Grid, TPoint{edge.X + 20, edge.Y}, Qt::LeftButton);
    EXPECT_FALSE(XorLayerHoldsDrawing(Grid)) << "moved while locked, still away";
    // The unlock redraws the sizing line at the position reached while locked.
    Grid->UnlockDragFeedback();
    EXPECT_TRUE(XorLayerHoldsDrawing(Grid));
    TestKit::MouseUp(Grid, TPoint{edge.X + 20, edge.Y});
    EXPECT_FALSE(XorLayerHoldsDrawing(Grid)) << "erased, not drawn twice";
    // The column began at 100 pixels and the edge moved 20 to the right, so 100 + 20 = 120.
    EXPECT_EQ(Grid->GetColumn(0)->GetWidth(), 120);

    // Sizing that ends while the lock is held leaves no line behind when it is released.
    TestKit::MouseDown(Grid, TPoint{edge.X + 20, edge.Y});
    ASSERT_EQ(Grid->GetState(), tsColumnSizing);
    Grid->LockDragFeedback();
    // Sizing cancelled while locked: the unlock has no line to put back and must not draw one.
    Grid->CancelState();
    Grid->UnlockDragFeedback();
    EXPECT_FALSE(XorLayerHoldsDrawing(Grid));
}

}  // namespace
