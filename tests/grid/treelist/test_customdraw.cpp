// The column-owning control's custom-draw events and its drag, sort-mark and footer hooks:
// which handler answers, in which order, and what reaches the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/grid/treelist/ColumnsFixture.h"
#include "tests/grid/treelist/PaintFixture.h"

using namespace tltest;

// Each case assigns exactly one handler to an otherwise empty set and checks that its query turns
// true. Footer index -1 is asked for the summary footer and 0 for a row footer, and each of those
// handlers answers only its own index. The column's own header handler and the preview-cell
// handler count just as the control's would.
TEST_F(ColumnsFixture, CustomDrawQueriesFollowTheAssignedEvents) {
    TdxTreeListColumn* a = Column("A");
    struct Case {
        const char* name;
        std::function<void()> assign;
        std::function<bool()> query;
    };
    const std::vector<Case> cases = {
        {"band", [&] { Grid->OnCustomDrawBand = [](auto...) {}; }, [&] { return Grid->IsCustomDrawBand(); }},
        {"summary footer", [&] { Grid->OnCustomDrawFooter = [](auto...) {}; },
            [&] { return Grid->IsCustomDrawFooter(-1) && !Grid->IsCustomDrawFooter(0); }},
        {"row footer", [&] { Grid->OnCustomDrawFooterNode = [](auto...) {}; },
            [&] { return Grid->IsCustomDrawFooter(0) && !Grid->IsCustomDrawFooter(-1); }},
        {"control header", [&] { Grid->OnCustomDrawColumnHeader = [](auto...) {}; },
            [&] { return Grid->IsCustomDrawColumnHeader(0); }},
        {"column header", [&] { a->OnCustomDrawColumnHeader = [](auto...) {}; },
            [&] { return Grid->IsCustomDrawColumnHeader(0); }},
        {"preview", [&] { Grid->OnCustomDrawPreview = [](auto...) {}; }, [&] { return Grid->IsCustomDrawPreview(); }},
        {"preview cell", [&] { Grid->OnCustomDrawPreviewCell = [](auto...) {}; },
            [&] { return Grid->IsCustomDrawPreview(); }},
        {"level colour", [&] { Grid->OnGetLevelColor = [](auto...) {}; }, [&] { return Grid->IsCustomLevelColor(); }},
        {"cell record", [&] { Grid->OnCustomDrawCellEx = [](auto...) {}; },
            [&] { return Grid->IsCustomDrawCell(nullptr, 0); }},
    };
    auto clear = [&] {
        Grid->OnCustomDrawBand = nullptr;
        Grid->OnCustomDrawFooter = nullptr;
        Grid->OnCustomDrawFooterNode = nullptr;
        Grid->OnCustomDrawColumnHeader = nullptr;
        a->OnCustomDrawColumnHeader = nullptr;
        Grid->OnCustomDrawPreview = nullptr;
        Grid->OnCustomDrawPreviewCell = nullptr;
        Grid->OnGetLevelColor = nullptr;
        Grid->OnCustomDrawCellEx = nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        EXPECT_FALSE(Grid->IsCustomDrawBand() || Grid->IsCustomDrawFooter(-1) || Grid->IsCustomDrawFooter(0) ||
            Grid->IsCustomDrawColumnHeader(0) || Grid->IsCustomDrawPreview() || Grid->IsCustomLevelColor() ||
            Grid->IsCustomDrawCell(nullptr, 0));
        c.assign();
        EXPECT_TRUE(c.query());
    }
    // Leaves the grid with no custom-draw handlers.
    clear();
}

TEST_F(ColumnsFixture, CustomDrawHandlersInOrder) {
    // The control's handler first; done keeps the next one out.
    TdxTreeListColumn* a = Column("A");
    std::vector<std::string> log;
    bool stopFirst = false;
    // Always sets the sort mark to csDown and renames the text. With stopFirst it sets done, which
    // skips the column's handler.
    Grid->OnCustomDrawColumnHeader = [&](TObject*, TdxTreeListColumn* column, TCanvas*, TRect, std::string& text,
                                         TColor&, TFont*, TAlignment&, TdxTreeListColumnSort& sorted, bool& done) {
        log.push_back("control " + column->GetCaption());
        text = "Jméno";
        sorted = csDown;
        done = stopFirst;
    };
    a->OnCustomDrawColumnHeader = [&](TObject* sender, TdxTreeListColumn*, TCanvas*, TRect, std::string& text, TColor&,
                                      TFont*, TAlignment& alignment, TdxTreeListColumnSort&, bool&) {
        // The column's handler is called with the column as sender and sees the text the control's
        // handler wrote.
        log.push_back(std::string(sender == a ? "column" : "?") + " " + text);
        alignment = taRightJustify;
    };
    for (bool stop : {false, true}) {
        stopFirst = stop;
        log.clear();
        bool done = false;
        TdxTreeListColumnSort sorted = csNone;
        int alignment = taLeftJustify;
        std::string text = "A";
        TColor color = clBtnFace;
        // Column index 0, with no canvas or font. The alignment is passed as an int and keeps
        // taLeftJustify unless the column's handler runs.
        Grid->DoCustomDrawColumnHeader(0, nullptr, done, sorted, alignment, nullptr, color, text, TRect());
        EXPECT_EQ(sorted, csDown);
        if (stop) {
            EXPECT_EQ(log, (std::vector<std::string>{"control A"}));
            EXPECT_EQ(alignment, taLeftJustify);
        } else {
            EXPECT_EQ(log, (std::vector<std::string>{"control A", "column Jméno"}));
            EXPECT_EQ(alignment, taRightJustify);
        }
    }
    // The cell record first, then the cell handler unless done.
    log.clear();
    Grid->OnCustomDrawCellEx = [&](TObject*, TdxTreeListCustomDrawCell& cell) {
        log.push_back("record");
        cell.Done = cell.Text == "stop";
    };
    Grid->OnCustomDrawCell = [&](auto...) { log.push_back("cell"); };
    TdxTreeListCustomDrawCell cell;
    cell.Column = 0;
    cell.Text = "go";
    Grid->DoCustomDrawCell(cell);
    cell.Text = "stop";
    Grid->DoCustomDrawCell(cell);
    // For "stop" the record handler sets Done, so the plain cell handler is skipped on the second
    // call.
    EXPECT_EQ(log, (std::vector<std::string>{"record", "cell", "record"}));
    // Preview: the plain handler, then the cell handler unless done.
    log.clear();
    Grid->OnCustomDrawPreview = [&](TObject*, TCanvas*, TRect, TdxTreeListNode*, bool, const std::string& text,
                                    bool& done) {
        log.push_back("preview");
        done = text == "stop";
    };
    Grid->OnCustomDrawPreviewCell = [&](TObject*, TCanvas*, TRect, TdxTreeListNode*, bool, std::string&, TColor&,
                                        TColor& textColor, TFont*, bool&) {
        log.push_back("preview cell");
        textColor = clRed;
    };
    for (const char* text : {"go", "stop"}) {
        bool done = false;
        TColor color = clWindow, textColor = clWindowText;
        std::string s = text;
        Grid->DoCustomDrawPreview(nullptr, TRect(), done, nullptr, color, textColor, s, false, nullptr);
    }
    // The "stop" preview sets done, so the preview-cell handler runs only for "go".
    EXPECT_EQ(log, (std::vector<std::string>{"preview", "preview cell", "preview"}));
}

TEST_F(ColumnsFixture, DragAndFooterHooks) {
    // The handler itself is under test: each hook's answer to the question the grid asks it,
    // one after another; the drags that ask them are in test_dragdrop.cpp and test_dragfeedback.cpp.
    Bands(2);
    TdxTreeListColumn* a = Column("A");
    TdxTreeListColumn* b = Column("B", 1);
    Grid->SetOptions(Grid->GetOptions() | tloColumnMoving);
    Grid->SetOptionsEx(Grid->GetOptionsEx() | tlxBandMoving);
    // Columns: DisableDragging and the handler refuse.
    bool allow = true;
    Grid->OnCanHeaderDragging = [&](TObject*, TdxTreeListColumn*, bool& a2) { a2 = allow; };
    // With tloColumnMoving set, column 0 is movable until its DisableDragging is set. Column 1
    // stays movable until the handler answers false.
    EXPECT_TRUE(Grid->IsColumnMoving(0));
    a->SetDisableDragging(true);
    EXPECT_FALSE(Grid->IsColumnMoving(0));
    EXPECT_TRUE(Grid->IsColumnMoving(1));
    allow = false;
    EXPECT_FALSE(Grid->IsColumnMoving(1));
    // Bands: fixed, DisableDragging and the handler refuse.
    allow = true;
    Grid->OnCanBandDragging = [&](TObject*, TdxTreeListBand*, bool& a2) { a2 = allow; };
    // Band 1 is refused by DisableDragging. Band 0 is refused while fixed left, then by the
    // handler after it is unfixed again.
    EXPECT_TRUE(Grid->IsBandMoving(1));
    Grid->GetBands()->GetItem(1)->DisableDragging = true;
    EXPECT_FALSE(Grid->IsBandMoving(1));
    EXPECT_TRUE(Grid->IsBandMoving(0));
    Grid->GetBands()->GetItem(0)->SetFixed(bfLeft);
    EXPECT_FALSE(Grid->IsBandMoving(0));
    Grid->GetBands()->GetItem(0)->SetFixed(bfNone);
    allow = false;
    EXPECT_FALSE(Grid->IsBandMoving(0));
    // Drag over: the handlers decide.
    bool accept = true;
    Grid->OnDragOverHeader = [](TObject*, TdxTreeListColumn* c, TPoint, bool& ok) { ok = c->GetCaption() != "B"; };
    // Column index 1 is B, which the handler refuses.
    Grid->DoDragOverHeader(TPoint(1, 1), 1, accept);
    EXPECT_FALSE(accept);
    // The sort mark and the footer cells as the handlers say.
    Grid->OnGetHeaderSorted = [](TObject*, TdxTreeListColumn* c, TdxTreeListColumnSort& s) {
        if (c->GetCaption() == "B") s = csUp;
    };
    // Column 0 gets no sort mark from the handler, so it stays csNone.
    EXPECT_EQ(Grid->GetHeaderSorted(0), csNone);
    EXPECT_EQ(Grid->GetHeaderSorted(1), csUp);
    // Without a handler there is no footer cell. The handler then grants one only to column b,
    // index 1.
    EXPECT_FALSE(Grid->IsExistFooterCell(0));
    Grid->OnIsExistFooterCell = [&](TObject*, TdxTreeListColumn* c, bool& exists) { exists = c == b; };
    EXPECT_FALSE(Grid->IsExistFooterCell(0));
    EXPECT_TRUE(Grid->IsExistFooterCell(1));
    // The dragged node's text.
    TdxTreeListNode* n = Grid->Add();
    n->SetStrings(0, "Jan");
    std::string text;
    Grid->GetNodeDragText(n, 0, text);
    EXPECT_EQ(text, "Jan");
    Grid->OnGetNodeDragText = [](TObject*, TdxTreeListNode*, TdxTreeListColumn*, std::string& t) { t += " (4.A)"; };
    // The text is set again from the cell before the handler appends, so the second call gives one
    // name, not a doubled one.
    Grid->GetNodeDragText(n, 0, text);
    EXPECT_EQ(text, "Jan (4.A)");
}

TEST_F(PaintFixture, ColumnDroppedWithOneVisibleBand) {
    TdxTreeListColumn* colA = Column("A");
    TdxTreeListColumn* colB = Column("B");
    Row({"a", "b"});
    Show();
    std::vector<std::string> dropped;
    Grid->OnColumnDropped = [&](TObject*, TdxTreeListColumn* c) { dropped.push_back(c->GetCaption()); };
    // The drop of B is refused where it ends.
    Grid->OnDragEndHeader = [](TObject*, TdxTreeListColumn* c, TPoint, TdxHeaderPosInfo&, bool& accept) {
        if (c->GetCaption() == "B") accept = false;
    };
    // Headers are found by their column's present index: a move renumbers the columns.
    auto drag = [&](TdxTreeListColumn* dragged, TPoint to) {
        const TPoint from = Centre(HeaderRect(dragged->GetIndex()));
        TestKit::MouseDown(Grid, from);
        TestKit::MouseMove(Grid, TPoint{from.X + 10, from.Y}, Qt::LeftButton);
        TestKit::MouseMove(Grid, to, Qt::LeftButton);
        ASSERT_EQ(Grid->GetState(), tsColumnDragging);
        TestKit::MouseUp(Grid, to);
        TestKit::ProcessEvents();
    };
    // B's rectangle is read before the first drag, and A's after it, because the move renumbers
    // the columns.
    const TRect b = HeaderRect(colB->GetIndex());
    drag(colA, TPoint{b.Right - 10, (b.Top + b.Bottom) / 2});
    const TRect a = HeaderRect(colA->GetIndex());
    drag(colB, TPoint{a.Right - 10, (a.Top + a.Bottom) / 2});
    // A's drop is accepted and reported. B's drop is refused by OnDragEndHeader, so
    // OnColumnDropped does not fire for it.
    EXPECT_EQ(dropped, (std::vector<std::string>{"A"})) << "a refused drop is no drop";
}

TEST_F(ColumnsFixture, AssignColumnsCopiesClassesAndNames) {
    Column("A")->SetWidth(140);
    TdxTreeListColumn* mask = Grid->CreateColumnEx(
        [](TComponent* o) -> TdxTreeListColumn* { return new TdxTreeListMaskColumn(o); }, Form.get());
    mask->SetCaption("Rodné číslo");
    TComponent otherForm(nullptr);
    otherForm.SetName("Form2");
    auto* copy = new TCustomdxTreeListControl(&otherForm);
    copy->SetName("Grid1");
    copy->CreateColumn(&otherForm)->SetCaption("old");
    // The copy's own "old" column is replaced, leaving exactly the two source columns, with
    // caption, width and class kept. The copied columns are owned by the other form, where the
    // source names are free.
    copy->AssignColumns(Grid);
    ASSERT_EQ(copy->GetColumnCount(), 2);
    EXPECT_EQ(copy->GetColumn(0)->GetCaption(), "A");
    EXPECT_EQ(copy->GetColumn(0)->GetWidth(), 140);
    EXPECT_EQ(copy->GetColumn(0)->GetName(), Grid->GetColumn(0)->GetName());
    EXPECT_NE(dynamic_cast<TdxTreeListMaskColumn*>(copy->GetColumn(1)), nullptr);
    EXPECT_EQ(copy->GetColumn(1)->GetOwner(), &otherForm);
    // On the same form the names are taken: the copies get numbered ones.
    auto* twin = new TCustomdxTreeListControl(Form.get());
    twin->SetName("Grid2");
    twin->CreateColumn(Form.get());
    // On the source's form the names are taken, so the copies get different names while the
    // captions still match.
    twin->AssignColumns(Grid);
    ASSERT_EQ(twin->GetColumnCount(), 2);
    EXPECT_EQ(twin->GetColumn(1)->GetCaption(), "Rodné číslo");
    EXPECT_NE(twin->GetColumn(0)->GetName(), Grid->GetColumn(0)->GetName());
}

TEST_F(PaintFixture, FooterHandlerPaints) {
    // A footer handler's colour fills the cell; done leaves the cell to the handler.
    Column("A", 150);
    Column("B", 150);
    Row({"Jan", "4.A"});
    Grid->SetShowFooter(true);
    // Every column gets a footer cell, so the handler runs for both A and B.
    Grid->OnIsExistFooterCell = [](TObject*, TdxTreeListColumn*, bool& exists) { exists = true; };
    Grid->OnCustomDrawFooter = [](TObject*, TCanvas*, TRect, TdxTreeListNode* node, TdxTreeListColumn* column,
                                   std::string& text, TColor& color, TFont*, TAlignment&, bool& done) {
        // A summary footer cell has no node.
        EXPECT_EQ(node, nullptr);
        text = "WWWW";
        color = clYellow;
        done = column->GetCaption() == "B";
    };
    Show(false);
    TdxTreeListDrawInfo info;
    Grid->CalcDrawInfo(info);
    const QImage shot = Shot();
    const TRect a = Cell(Grid->Items(0), 0), b = Cell(Grid->Items(0), 1);
    // The pixels are sampled at the footer's vertical middle and 10 pixels inside each column's
    // right edge, taken from row 0's cells.
    const int y = (info.FooterRect.Top + info.FooterRect.Bottom) / 2;
    EXPECT_EQ(Pixel(shot, a.Right - 10, y), ColorToRGB(clYellow));
    // B's handler sets done, so the grid draws nothing of its own there and the yellow never
    // appears.
    EXPECT_NE(Pixel(shot, b.Right - 10, y), ColorToRGB(clYellow)) << "done: nothing built in";
}
