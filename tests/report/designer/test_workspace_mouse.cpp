// The design workspace's mouse input: hit tests, selection, snapping, moving, sizing by
// handles, group scaling, the rubber band, insertion and the in-place editor.
#include <cmath>

#include "platform/gui/XorDraw.h"
#include "tests/report/designer/WorkspaceFixture.h"

namespace {

using WorkspaceMouse = WorkspaceTest;

TEST_F(WorkspaceMouse, HitTests) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    auto* vline = Add<TfrxLineView>(Page, "Line1", 300, 100, 0, 50);
    auto* diag = Add<TfrxLineView>(Page, "Line2", 400, 100, 100, 100);
    diag->Diagonal = true;
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 500, 700, 40);
    Ws->SetShowBandCaptions(true);
    Ws->FreeBands = true;
    Show();
    struct Case {
        TfrxComponent* c;
        double x, y;
        bool hit;
    };
    for (const Case& k : {Case{memo, 100, 100, true}, Case{memo, 150, 120, true}, Case{memo, 151, 110, false},
             Case{vline, 304, 120, true}, Case{vline, 305, 120, false}, Case{vline, 296, 150, true},
             Case{diag, 450, 150, true}, Case{diag, 450, 156.9, true}, Case{diag, 450, 157.2, false},
             Case{diag, 450, 143.1, true}, Case{diag, 500, 100, false}, Case{diag, 506, 206, false},
             Case{band, 10, 500 - 18, true}, Case{band, 10, 500 - 19, false}, Case{band, 10, 540, true}}) {
        // The streamed name and point tell which case failed, since all cases share one assertion.
        EXPECT_EQ(Ws->HitTest(k.c, k.x, k.y), k.hit) << k.c->GetName() << " " << k.x << "," << k.y;
    }
    // The handle zone reaches one pixel further right and down.
    EXPECT_TRUE(TfrxDesignerWorkspace::HandleHit(10, 10, 8, 8));
    // With the handle centred at (10,10), x=8 and x=13 are the zone's inclusive limits: 2 px back
    // and 3 px forward, so 7.9 and 13.1 fall outside.
    EXPECT_FALSE(TfrxDesignerWorkspace::HandleHit(10, 10, 7.9, 10));
    EXPECT_TRUE(TfrxDesignerWorkspace::HandleHit(10, 10, 13, 13));
    EXPECT_FALSE(TfrxDesignerWorkspace::HandleHit(10, 10, 13.1, 10));
}

// Shift toggles membership. Memo2 is added after Memo1, then Shift-clicking each again removes it.
// Once nothing is left, the page takes its place; a plain click on empty space also ends with the
// page.
TEST_F(WorkspaceMouse, ClickSelectsShiftTogglesAndEmptySpaceSelectsThePage) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    auto* b = Add<TfrxMemoView>(Page, "Memo2", 200, 100, 50, 20);
    Show();
    Press(110, 110);
    Release(110, 110);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a}));
    TestKit::MouseDown(Ws, At(210, 110), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::MouseUp(Ws, At(210, 110), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a, b}));
    TestKit::MouseDown(Ws, At(210, 110), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::MouseUp(Ws, At(210, 110), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::MouseDown(Ws, At(110, 110), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::MouseUp(Ws, At(110, 110), Qt::LeftButton, Qt::ShiftModifier);
    // After both memos are toggled off, the selection holds the page alone rather than being
    // empty.
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{Page}));
    Press(500, 500);
    Release(500, 500);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{Page}));
}

// With only the page selected, a Shift-click must not leave the page in the selection, where
// Delete would free it and the arrow keys would move it.
TEST_F(WorkspaceMouse, ShiftClickFromNothingLeavesThePageOut) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    Show();
    TestKit::MouseDown(Ws, At(110, 110), Qt::LeftButton, Qt::ShiftModifier);
    TestKit::MouseUp(Ws, At(110, 110), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a}));
    // Even a selection that holds the page leaves it alone.
    Select({Page, a});
    Ws->MoveSelection(1, 0);
    Ws->SizeSelection(1, 0);
    Ws->DeleteObjects();
    EXPECT_EQ(Page->GetLeft(), 0);
    EXPECT_EQ(Report.Objects()->IndexOf(Page), 0);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{Page}));
    EXPECT_EQ(Page->ChildCount(), 0);
}

TEST_F(WorkspaceMouse, GridSnappingAccumulatesSmallMovements) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    Show();
    // Grid step in page pixels. A drag must gather at least this much offset from the press before
    // the object moves one step.
    const double g = 3.77953;
    Press(110, 110);
    Drag(113, 110);  // 3 px: less than a step
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 100);
    Drag(114, 110);  // 4 px from the press: one step
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 100 + g);
    Drag(119, 111);  // 5 more across, 1 down: x one step, y keeps its remainder
    // Offsets count from the press, not from the last event: 9 px in all gives two steps (about
    // 7.56), and 1 px down stays under a step.
    EXPECT_NEAR(memo->GetLeft(), 100 + 2 * g, 1e-9);
    EXPECT_DOUBLE_EQ(memo->GetTop(), 100);
    Release(119, 111);
    // The whole drag, however many steps it snapped through, counts as one modification on
    // release.
    EXPECT_EQ(Modifies, 1);
    // Positions written back keep 8 decimals.
    EXPECT_DOUBLE_EQ(memo->GetLeft(), std::nearbyint((100 + 2 * g) * 1e8) / 1e8);
}

TEST_F(WorkspaceMouse, AltInvertsSnapping) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    Show();
    Press(110, 110);
    // Alt with the grid on moves freely, so 2 px moves the memo by exactly 2.
    Drag(112, 110, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 102);
    Release(112, 110, Qt::AltModifier);
    // With GridAlign off, the memo (now at 102) moves freely by 2 to 104. Alt then turns snapping
    // back on within the same drag.
    Ws->GridAlign = false;
    Press(110, 110);
    Drag(112, 110);
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 104);
    Drag(113, 110, Qt::AltModifier);  // snapping again: 1 px is less than a step
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 104);
    Release(113, 110);
}

// The top-left handle is dragged from (100,100) past the fixed corner (140,120) to (160,150). The
// box is rebuilt between the two points as left 140, top 120, width 20, height 30, and the grabbed
// handle becomes BottomRight.
TEST_F(WorkspaceMouse, TopLeftHandleDraggedPastTheCornerFlipsToBottomRight) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 40, 20);
    Ws->GridAlign = false;
    Show();
    Select({memo});
    Hover(100, 100);
    // Hovering a handle of the selected memo reports which one it is and sets the matching cursor
    // before any press.
    EXPECT_EQ(Ws->HandleUnderMouse(), TfrxSizeHandle::TopLeft);
    EXPECT_EQ(Ws->GetCursor(), crSizeNWSE);
    Press(100, 100);
    Drag(160, 150);
    EXPECT_EQ(Ws->HandleUnderMouse(), TfrxSizeHandle::BottomRight);
    EXPECT_DOUBLE_EQ(memo->GetLeft(), 140);
    EXPECT_DOUBLE_EQ(memo->GetTop(), 120);
    EXPECT_DOUBLE_EQ(memo->GetWidth(), 20);
    EXPECT_DOUBLE_EQ(memo->GetHeight(), 30);
    Drag(170, 150);  // continues on the same visual corner
    EXPECT_DOUBLE_EQ(memo->GetWidth(), 30);
    Release(170, 150);
}

TEST_F(WorkspaceMouse, HandleTable) {
    struct Case {
        double hx, hy;
        TfrxSizeHandle handle;
        double l, t, w, h;  // after dragging the handle by (+10, +6)
    };
    // The memo spans (100,100) to (140,120). Corner handles move both sides they touch; edge
    // midpoints move only their own side. For example, TopLeft moved by (10,6) gives left 110, top
    // 106, width 30, height 14, while RightMiddle ignores the vertical 6.
    for (const Case& k : {Case{100, 100, TfrxSizeHandle::TopLeft, 110, 106, 30, 14},
             Case{140, 120, TfrxSizeHandle::BottomRight, 100, 100, 50, 26},
             Case{140, 100, TfrxSizeHandle::TopRight, 100, 106, 50, 14},
             Case{100, 120, TfrxSizeHandle::BottomLeft, 110, 100, 30, 26},
             Case{140, 110, TfrxSizeHandle::RightMiddle, 100, 100, 50, 20},
             Case{100, 110, TfrxSizeHandle::LeftMiddle, 110, 100, 30, 20},
             Case{120, 100, TfrxSizeHandle::TopMiddle, 100, 106, 40, 14},
             Case{120, 120, TfrxSizeHandle::BottomMiddle, 100, 100, 40, 26}}) {
        // Each case clears the page and adds a fresh memo, so one case's resize never shifts the
        // next case's handle.
        Page->Clear();
        auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 40, 20);
        Ws->GridAlign = false;
        Show();
        Select({memo});
        Hover(k.hx, k.hy);
        EXPECT_EQ(Ws->HandleUnderMouse(), k.handle);
        Press(k.hx, k.hy);
        Drag(k.hx + 10, k.hy + 6);
        Release(k.hx + 10, k.hy + 6);
        EXPECT_DOUBLE_EQ(memo->GetLeft(), k.l) << int(k.handle);
        EXPECT_DOUBLE_EQ(memo->GetTop(), k.t) << int(k.handle);
        EXPECT_DOUBLE_EQ(memo->GetWidth(), k.w) << int(k.handle);
        EXPECT_DOUBLE_EQ(memo->GetHeight(), k.h) << int(k.handle);
    }
}

TEST_F(WorkspaceMouse, LinesKeepOnlyTheHandlesAtTheirEnds) {
    struct Case {
        const char* Line;
        double hx, hy;
        TfrxSizeHandle handle;
        TCursor cursor;
    };
    // A diagonal has handles only at its two ends, with a cross cursor, so its box corner
    // (200,100) is no handle. Straight lines keep just the two midpoints along their length, with
    // a resize cursor.
    const Case cases[] = {
        {"diagonal", 100, 100, TfrxSizeHandle::LineStart, crCross},
        {"diagonal", 200, 180, TfrxSizeHandle::LineEnd, crCross},
        {"diagonal", 200, 100, TfrxSizeHandle::None, crDefault},
        {"vertical", 300, 100, TfrxSizeHandle::TopMiddle, crSizeNS},
        {"vertical", 300, 180, TfrxSizeHandle::BottomMiddle, crSizeNS},
        {"horizontal", 100, 300, TfrxSizeHandle::LeftMiddle, crSizeWE},
        {"horizontal", 180, 300, TfrxSizeHandle::RightMiddle, crSizeWE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.Line) + " " + std::to_string(int(k.handle)));
        Page->Clear();
        // The case's name picks the geometry: a 100 by 80 diagonal, or an 80 px vertical or
        // horizontal line.
        TfrxLineView* line = std::string(k.Line) == "diagonal" ? Add<TfrxLineView>(Page, "Line1", 100, 100, 100, 80)
            : std::string(k.Line) == "vertical"                ? Add<TfrxLineView>(Page, "Line1", 300, 100, 0, 80)
                                                               : Add<TfrxLineView>(Page, "Line1", 100, 300, 80, 0);
        line->Diagonal = std::string(k.Line) == "diagonal";
        Ws->GridAlign = false;
        Show();
        Select({line});
        Hover(k.hx, k.hy);
        EXPECT_EQ(Ws->HandleUnderMouse(), k.handle);
        EXPECT_EQ(Ws->GetCursor(), k.cursor);
    }
    // The diagonal's end dragged: the line follows, not flipped into a box.
    Page->Clear();
    auto* diag = Add<TfrxLineView>(Page, "Line1", 100, 100, 100, 80);
    diag->Diagonal = true;
    Show();
    Select({diag});
    Hover(200, 180);
    Press(200, 180);
    // Dragging the end from (200,180) past the start to (90,70) gives width -10 and height -30.
    // The start stays at (100,100), and the extents go negative.
    Drag(90, 70);
    Release(90, 70);
    EXPECT_DOUBLE_EQ(diag->GetWidth(), -10);
    EXPECT_DOUBLE_EQ(diag->GetHeight(), -30);
}

TEST_F(WorkspaceMouse, BandTopEdgeMovesTheBandButNotItsChildren) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 60);
    // The memo sits 30 below the band's top at 100, so its absolute top is 130.
    auto* memo = Add<TfrxMemoView>(band, "Memo1", 10, 30, 50, 20);
    Ws->FreeBands = true;
    Ws->GridAlign = false;
    Show();
    Select({band});
    const double mid = band->GetWidth() / 2;  // the page gives the band its width
    Hover(mid, 100);
    ASSERT_EQ(Ws->HandleUnderMouse(), TfrxSizeHandle::TopMiddle);
    Press(mid, 100);
    // Moving the top edge down by 10 keeps the band's bottom at 160, so the height drops to 50.
    // The child stays at absolute 130, which is now 20 below the band's top.
    Drag(mid, 110);
    Release(mid, 110);
    EXPECT_DOUBLE_EQ(band->GetTop(), 110);
    EXPECT_DOUBLE_EQ(band->GetHeight(), 50);
    EXPECT_DOUBLE_EQ(memo->GetAbsTop(), 130);
}

TEST_F(WorkspaceMouse, BandBottomEdgeSizesTheBand) {
    auto* band = Add<TfrxMasterData>(Page, "MasterData1", 0, 100, 700, 60);
    Show();
    const double bottom = band->GetTop() + band->GetHeight();  // stacked to the page's top
    // One pixel below an unselected band's bottom already switches the mode and cursor to band
    // sizing.
    Hover(350, bottom + 1);
    EXPECT_EQ(Ws->Mode(), TfrxDesignMode::dmSizeBand);
    EXPECT_EQ(Ws->GetCursor(), crVSplit);
    Press(350, bottom + 1);
    // The mouse travels 19 px from the press; snapping turns that into five grid steps (about
    // 18.9), the growth checked below.
    Drag(350, bottom + 20);
    Release(350, bottom + 20);
    EXPECT_NEAR(band->GetHeight(), 60 + 5 * 3.77953, 1e-6);
    EXPECT_EQ(Modifies, 1);
}

TEST_F(WorkspaceMouse, GroupScalingAndTheZeroExtentGuard) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 50);
    auto* b = Add<TfrxMemoView>(Page, "Memo2", 150, 150, 50, 50);
    Ws->GridAlign = false;
    Show();
    // Together the memos span (100,100) to (200,200). Hovering the group's far corner enters
    // scaling.
    Select({a, b});
    Hover(200, 200);
    ASSERT_EQ(Ws->Mode(), TfrxDesignMode::dmScale);
    Press(200, 200);
    // Dragging that corner to (300,250) scales x by 2 and y by 1.5 about (100,100). Memo2's left
    // 150 becomes 200, its top 150 becomes 175 and its height 50 becomes 75, while Memo1's width
    // grows from 50 to 100.
    Drag(300, 250);
    Release(300, 250);
    EXPECT_DOUBLE_EQ(a->GetLeft(), 100);
    EXPECT_DOUBLE_EQ(a->GetWidth(), 100);
    EXPECT_DOUBLE_EQ(b->GetLeft(), 200);
    EXPECT_DOUBLE_EQ(b->GetTop(), 175);
    EXPECT_DOUBLE_EQ(b->GetHeight(), 75);

    // Two vertical lines on one x: no width to scale by; x stays, y scales, nothing is NaN.
    Page->Clear();
    auto* l1 = Add<TfrxLineView>(Page, "Line1", 100, 100, 0, 50);
    auto* l2 = Add<TfrxLineView>(Page, "Line2", 100, 150, 0, 50);
    Show();
    Select({l1, l2});
    // Both lines lie on x=100, so the group has zero width. Its y range of 100 to 200 doubles when
    // dragged to y=300, putting Line2 at top 200 with height 100.
    Hover(100, 200);
    ASSERT_EQ(Ws->Mode(), TfrxDesignMode::dmScale);
    Press(100, 200);
    Drag(130, 300);
    Release(130, 300);
    // The casts give the initializer list a single element type.
    for (TfrxComponent* l : {static_cast<TfrxComponent*>(l1), static_cast<TfrxComponent*>(l2)}) {
        EXPECT_DOUBLE_EQ(l->GetLeft(), 100);
        EXPECT_DOUBLE_EQ(l->GetWidth(), 0);
        EXPECT_FALSE(std::isnan(l->GetTop()));
    }
    EXPECT_DOUBLE_EQ(l2->GetTop(), 200);
    EXPECT_DOUBLE_EQ(l2->GetHeight(), 100);
}

TEST_F(WorkspaceMouse, RubberBandSelectsWhatItTouches) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    auto* b = Add<TfrxMemoView>(Page, "Memo2", 200, 100, 50, 20);
    auto* diag = Add<TfrxLineView>(Page, "Line1", 100, 200, 100, 100);
    diag->Diagonal = true;
    Ws->SetShowGrid(false);
    Show();
    // The grid is off, so the rubber band's pixels are the only change between the two shots.
    const QImage before = Shot();
    Press(90, 90);
    Drag(160, 130);
    EXPECT_TRUE(XorLayerHoldsDrawing(Ws));
    const QImage banded = Shot();
    EXPECT_NE(banded, before);
    Release(160, 130);
    EXPECT_FALSE(XorLayerHoldsDrawing(Ws));
    // The box from (90,90) to (160,130) encloses Memo1 only; Memo2 starts at x=200.
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a}));
    // Edges touching count.
    Press(90, 90);
    // Stopping at y=95 leaves the box 5 px above both memos, so nothing is touched and the page is
    // selected.
    Drag(200, 95);
    Release(200, 95);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{Page}));
    Press(90, 90);
    // At y=100 the box's bottom touches both memos' tops, and its right edge reaches Memo2's left
    // at x=200.
    Drag(200, 100);
    Release(200, 100);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a, b}));
    // Inside the diagonal's box but wholly on one side of it: not selected; across it: selected.
    Press(110, 260);
    Drag(130, 290);
    Release(130, 290);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{Page}));
    Press(140, 240);
    Drag(160, 260);
    Release(160, 260);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{diag}));
    // Ctrl starts a rubber band even over an object.
    TestKit::MouseDown(Ws, At(110, 110), Qt::LeftButton, Qt::ControlModifier);
    Drag(260, 115);
    Release(260, 115);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a, b}));
    EXPECT_DOUBLE_EQ(a->GetLeft(), 100);
}

TEST_F(WorkspaceMouse, ClickInsertsAtDefaultSizeDragInsertsAsDrawn) {
    Ws->GridAlign = false;
    Show();
    // Arms insertion of a memo with a default size of 94.5 by 18.9; the cursor turns to a cross at
    // once.
    Ws->SetInsertion(TfrxMemoView::StaticClass(), 94.5, 18.9, 0);
    EXPECT_EQ(Ws->GetCursor(), crCross);
    Hover(50, 60);
    Press(50, 60);
    Release(50, 60);
    ASSERT_EQ(Inserted.size(), 1u);
    EXPECT_DOUBLE_EQ(Inserted[0].Left, 50);
    EXPECT_DOUBLE_EQ(Inserted[0].Top, 60);
    EXPECT_DOUBLE_EQ(Inserted[0].Width, 94.5);
    EXPECT_DOUBLE_EQ(Inserted[0].Height, 18.9);
    EXPECT_EQ(Ws->Mode(), TfrxDesignMode::dmInsertObject);  // stays armed
    Hover(200, 200);
    Press(200, 200);
    // The rectangle is normalised, so left and top take the smaller coordinates: left 150, top
    // 200, width 50, height 60.
    Drag(150, 260);  // dragged up-left of the start in x: normalised
    Release(150, 260);
    ASSERT_EQ(Inserted.size(), 2u);
    EXPECT_DOUBLE_EQ(Inserted[1].Left, 150);
    EXPECT_DOUBLE_EQ(Inserted[1].Top, 200);
    EXPECT_DOUBLE_EQ(Inserted[1].Width, 50);
    EXPECT_DOUBLE_EQ(Inserted[1].Height, 60);
    // This fails only if the XOR layer still holds a drawing while the insertion's Left is not
    // negative.
    EXPECT_FALSE(XorLayerHoldsDrawing(Ws) && Ws->Insertion().Left >= 0);
    // A straight line clicked: zero length.
    Ws->SetInsertion(TfrxLineView::StaticClass(), 0, 0, 0);
    EXPECT_EQ(Ws->Mode(), TfrxDesignMode::dmInsertLine);
    Hover(300, 300);
    Press(300, 300);
    Release(300, 300);
    ASSERT_EQ(Inserted.size(), 3u);
    EXPECT_DOUBLE_EQ(Inserted[2].Width, 0);
    EXPECT_DOUBLE_EQ(Inserted[2].Height, 0);
    // A straight line drawn leftwards keeps its longer axis and starts at its left end.
    Hover(300, 300);
    Press(300, 300);
    // The horizontal run of 60 beats the vertical 10, so the line lies flat, and its left takes
    // the smaller x, 240.
    Drag(240, 310);
    Release(240, 310);
    ASSERT_EQ(Inserted.size(), 4u);
    EXPECT_DOUBLE_EQ(Inserted[3].Left, 240);
    EXPECT_DOUBLE_EQ(Inserted[3].Width, 60);
    // A null class disarms insertion, returning to dmNone with nothing left drawn.
    Ws->SetInsertion(nullptr, 0, 0, 0);
    EXPECT_EQ(Ws->Mode(), TfrxDesignMode::dmNone);
    EXPECT_FALSE(XorLayerHoldsDrawing(Ws));
}

TEST_F(WorkspaceMouse, InplaceEditorEscKeepsTextAndTypingAutoSizes) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 40, 20);
    memo->GetMemo()->SetText("Jméno\n");
    Show();
    // Alt over a memo switches to in-place editing on hover; the Alt click then opens the editor.
    Hover(110, 110, Qt::AltModifier);
    EXPECT_EQ(Ws->Mode(), TfrxDesignMode::dmInplaceEdit);
    Press(110, 110, Qt::AltModifier);
    Release(110, 110, Qt::AltModifier);
    TInplaceMemo* ed = Ws->InplaceEditor();
    ASSERT_TRUE(ed->GetVisible());
    ASSERT_EQ(ed->GetLines()->Count(), 1);  // the final line break is not a line of its own
    EXPECT_EQ(ed->GetLines()->Get(0), "Jméno");
    const std::string before = memo->GetMemo()->Text();
    ed->GetLines()->SetText("Příjmení a jméno žáka\nřádek 2\nřádek 3");
    ed->SetModified(true);
    // After new text and the modified flag, the editor must be more than a pixel wider and taller
    // than the memo's 40 by 20.
    EXPECT_GT(ed->GetWidth(), 41);
    EXPECT_GT(ed->GetHeight(), 21);
    // Escape hides the editor without applying it: the memo keeps its text and no modification is
    // counted.
    TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_FALSE(ed->GetVisible());
    EXPECT_EQ(memo->GetMemo()->Text(), before);
    EXPECT_EQ(Modifies, 0);
    // Applied when closed by a press elsewhere; the memo grows with the editor.
    Hover(110, 110, Qt::AltModifier);
    Press(110, 110, Qt::AltModifier);
    Release(110, 110, Qt::AltModifier);
    ASSERT_TRUE(ed->GetVisible());
    ed->GetLines()->SetText("Příjmení a jméno žáka");
    ed->SetModified(true);
    // A press elsewhere while the editor is open applies it. The memo takes the single line,
    // widens past 40, and one modification is counted.
    Press(500, 500);
    Release(500, 500);
    ASSERT_EQ(memo->GetMemo()->Count(), 1);
    EXPECT_EQ(memo->GetMemo()->Get(0), "Příjmení a jméno žáka");
    EXPECT_GT(memo->GetWidth(), 40);
    EXPECT_EQ(Modifies, 1);
}

TEST_F(WorkspaceMouse, LockedMemoIsNotOpenedForTyping) {
    auto* memo = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 40, 20);
    // The rfDontModify restriction alone keeps the Alt click from opening the editor.
    memo->SetRestrictions(TfrxRestrictions{rfDontModify});
    Show();
    Hover(110, 110, Qt::AltModifier);
    Press(110, 110, Qt::AltModifier);
    Release(110, 110, Qt::AltModifier);
    EXPECT_FALSE(Ws->InplaceEditor()->GetVisible());
}

TEST_F(WorkspaceMouse, DoubleClickEditsAndSkipsItsPress) {
    auto* a = Add<TfrxMemoView>(Page, "Memo1", 100, 100, 50, 20);
    Show();
    int edits = 0;
    Ws->OnEdit = [&](TObject*) { ++edits; };
    // One double click calls OnEdit once and leaves Memo1 selected.
    TestKit::DblClick(Ws, At(110, 110));
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(Selection(), (std::vector<TfrxComponent*>{a}));
}

TEST_F(WorkspaceMouse, TheDrawnCursorsAreThereOnceAWorkspaceIs) {
    // The pencil for lines, and the hand, zoom and format tools, without a preview ever opened.
    for (int cursor : {int(crPencil), 50, 51, 52}) EXPECT_TRUE(Screen->HasCursor(cursor)) << cursor;
}

}  // namespace
