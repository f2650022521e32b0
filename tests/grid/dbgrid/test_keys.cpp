// The data-aware grid's keys, double click and the buffered record-buffer view: inserting,
// appending, posting and cancelling from the keyboard in both modes, deleting with the
// question, folding group rows, the row-select arrows, the scroll bar's dataset moves.

#include <functional>

#include "tests/grid/dbgrid/DBGridKeysFixture.h"

namespace dbgtest {
namespace {

// Mode picks the opener Run calls: OpenBuffered for the record-buffer view, or OpenShownLoadAll
// for the view that loads every record.
enum class Mode { Buffered, LoadAll };

// One row of the KeysByMode table holds the setup, the key with its shift state, and the expected
// dataset state, record number and record count after the key.
struct KeyCase {
    const char* Name;
    Mode GridMode;
    // Before runs after the grid is opened and before the key is pressed, and gets the fixture,
    // the grid and the dataset; a null Before adds no setup.
    std::function<void(DBGridKeysFixture&, TKeysGrid*, TMemDataSet*)> Before;
    WORD Key;
    TShiftState Shift;
    TDataSetState State;
    int RecNo;  // 0: not checked
    // Records is checked only after a pending insert or edit is cancelled, so it counts stored
    // records; every case in the table expects the five FiveCards records.
    int Records;
};

}  // namespace

struct KeysTable : DBGridKeysFixture {
    // Run opens five cards in the chosen mode, applies Before, presses the key, then checks the
    // state, the record number if one is given, and the record count.
    void Run(const KeyCase& c) {
        SCOPED_TRACE(c.Name);
        if (c.GridMode == Mode::Buffered) OpenBuffered(FiveCards());
        else OpenShownLoadAll(FiveCards());
        if (c.Before) c.Before(*this, KGrid, DS);
        Press(c.Key, c.Shift);
        EXPECT_EQ(DS->State(), c.State);
        if (c.RecNo) {
            EXPECT_EQ(DS->RecNo(), c.RecNo);
        }
        // The cancel comes before the count so an unposted new record from an Insert or an append
        // is never counted; e.g. "buffered Insert inserts" ends in dsInsert and still expects 5.
        if (DS->State() != dsBrowse) DS->Cancel();
        EXPECT_EQ(DS->RecordCount(), c.Records);
    }
};

TEST_F(KeysTable, KeysByMode) {
    // editTyped changes Jmeno after Edit, so the record is modified; this differs from the plain
    // Edit() case, where Esc cancels an edit with nothing typed.
    auto editTyped = [](DBGridKeysFixture&, TKeysGrid*, TMemDataSet* ds) {
        ds->Edit();
        ds->FieldByName("Jmeno")->SetAsString("Opraveno");
    };
    const KeyCase cases[] = {
        {"buffered Insert inserts", Mode::Buffered, nullptr, VK_INSERT, {}, dsInsert, 0, 5},
        {"buffered Ctrl+Insert does not insert", Mode::Buffered, nullptr, VK_INSERT, {ssCtrl}, dsBrowse, 1, 5},
        {"buffered Insert without CanInsert", Mode::Buffered,
            [](DBGridKeysFixture&, TKeysGrid* g, TMemDataSet*) { g->SetOld(egoCanInsert, false); }, VK_INSERT, {},
            dsBrowse, 1, 5},
        {"buffered Insert on a read-only dataset", Mode::Buffered,
            [](DBGridKeysFixture&, TKeysGrid*, TMemDataSet* ds) { ds->ReadOnly = true; }, VK_INSERT, {}, dsBrowse, 1,
            5},
        {"buffered Ctrl+End goes to the last record", Mode::Buffered, nullptr, VK_END, {ssCtrl}, dsBrowse, 5, 5},
        {"buffered Home in a row-select grid goes to the first record", Mode::Buffered,
            [](DBGridKeysFixture&, TKeysGrid* g, TMemDataSet* ds) {
                // Row select is turned on and the dataset is moved to the last record, so Home
                // must bring it back to record 1 for the check to pass.
                g->SetOld(egoRowSelect, true);
                ds->Last();
            },
            VK_HOME, {}, dsBrowse, 1, 5},
        {"buffered Esc cancels an edit nobody typed into", Mode::Buffered,
            [](DBGridKeysFixture&, TKeysGrid*, TMemDataSet* ds) { ds->Edit(); }, VK_ESCAPE, {}, dsBrowse, 1, 5},
        {"load-all Esc cancels an edit through the link", Mode::LoadAll, editTyped, VK_ESCAPE, {}, dsBrowse, 1, 5},
        {"load-all Insert inserts", Mode::LoadAll, nullptr, VK_INSERT, {}, dsInsert, 0, 5},
        {"load-all Up on the first row posts a typed edit", Mode::LoadAll, editTyped, VK_UP, {}, dsBrowse, 1, 5},
        {"load-all Up on the first row cancels an untouched insert", Mode::LoadAll,
            [](DBGridKeysFixture&, TKeysGrid*, TMemDataSet* ds) { ds->Insert(); }, VK_UP, {}, dsBrowse, 0, 5},
        {"load-all Down on the last row appends with CanAppend", Mode::LoadAll,
            [](DBGridKeysFixture&, TKeysGrid* g, TMemDataSet* ds) {
                // With CanAppend on and the dataset at the last record, Down starts a new record
                // in dsInsert; Run's cancel then leaves the count at 5.
                g->SetOld(egoCanAppend, true);
                ds->Last();
            },
            VK_DOWN, {}, dsInsert, 0, 5},
        {"load-all Down on the last row posts a typed edit", Mode::LoadAll,
            [](DBGridKeysFixture& f, TKeysGrid*, TMemDataSet* ds) {
                ds->Last();
                (void)f;
                // CanAppend is not turned on in this case, so Down on the last row with a typed
                // edit posts and stays on record 5 instead of appending.
                ds->Edit();
                ds->FieldByName("Jmeno")->SetAsString("Opraveno");
            },
            VK_DOWN, {}, dsBrowse, 5, 5},
    };
    // TearDown and SetUp after each case give the next one a fresh fixture; otherwise grid options
    // and ReadOnly set by a Before would carry over.
    for (const KeyCase& c : cases) {
        Run(c);
        TearDown();
        SetUp();
    }
}

TEST_F(DBGridKeysFixture, TypedValueIsPostedByUpOnTheFirstRow) {
    OpenShownLoadAll(FiveCards());
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Opraveno");
    Press(VK_UP);
    ASSERT_EQ(DS->State(), dsBrowse);
    // Checking the state alone cannot tell a post from a cancel; reading the first record back
    // shows that the typed value was stored.
    DS->First();
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Opraveno");
}

// Down on the last record appends; Down again keeps the untouched new record; Up cancels it.
TEST_F(DBGridKeysFixture, BufferedAppendKeepCancel) {
    OpenBuffered(FiveCards());
    KGrid->SetOld(egoCanAppend, true);
    DS->Last();
    // Down on the last record with CanAppend starts an insert past the end, so Eof is true.
    Press(VK_DOWN);
    ASSERT_EQ(DS->State(), dsInsert);
    EXPECT_TRUE(DS->Eof());
    // A second Down on the untouched new record keeps the insert instead of appending another
    // record.
    Press(VK_DOWN);
    EXPECT_EQ(DS->State(), dsInsert);
    // Up leaves the untouched insert by cancelling it, so the count is back to 5.
    Press(VK_UP);
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(DS->RecordCount(), 5);
}

TEST_F(DBGridKeysFixture, LoadAllAppendKeepCancelFocusesTheLastRow) {
    OpenShownLoadAll(FiveCards());
    KGrid->SetOld(egoCanAppend, true);
    DS->Last();
    // This precondition makes sure the first Down is pressed on the last row.
    ASSERT_EQ(Grid->GetFocusedNode(), Grid->GetLastNode());
    Press(VK_DOWN);
    ASSERT_EQ(DS->State(), dsInsert);
    // In the load-all view the new record gets its own node, giving 6 nodes while inserting; after
    // the cancel the node count is back to 5 and the focus is on the last node.
    EXPECT_EQ(Grid->Count(), 6);
    Press(VK_DOWN);
    EXPECT_EQ(DS->State(), dsInsert);
    Press(VK_UP);
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(DS->RecordCount(), 5);
    EXPECT_EQ(Grid->Count(), 5);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->GetLastNode());
}

TEST_F(DBGridKeysFixture, CtrlDeleteAsksAndDeletes) {
    struct Case {
        const char* Name;
        bool OnGroupRow;
        bool Confirm;
        int Answer;
        int Records;
        int Questions;
    };
    const Case cases[] = {
        {"confirmed", false, true, IDOK, 4, 1},
        {"refused", false, true, IDCANCEL, 5, 1},
        {"without the question", false, false, IDCANCEL, 4, 0},
        {"on a group row nothing happens", true, true, IDOK, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TearDown();
        SetUp();
        // Questions is reset for each case so it counts only the questions asked by this
        // Ctrl+Delete.
        Questions = 0;
        OpenShownLoadAll(FiveCards());
        if (c.OnGroupRow) {
            // Grouping by Trida makes Items(0) a group row with children; Ctrl+Delete there must
            // neither ask nor delete.
            Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
            Grid->SetFocusedNode(Grid->Items(0));
            ASSERT_TRUE(Grid->GetFocusedNode()->GetHasChildren());
        } else {
            Grid->SetFocusedNode(Grid->GetAbsoluteNode(2));
        }
        // This sets or clears the edgoConfirmDelete bit; with it cleared, the "without the
        // question" case deletes even though the prepared answer is IDCANCEL.
        Grid->SetOptionsDB(c.Confirm ? Grid->GetOptionsDB() | (1u << edgoConfirmDelete)
                                     : Grid->GetOptionsDB() & ~(1u << edgoConfirmDelete));
        AnswerBoxes(c.Answer);
        Press(VK_DELETE, {ssCtrl});
        EXPECT_EQ(DS->RecordCount(), c.Records);
        EXPECT_EQ(Questions, c.Questions);
        if (c.Questions) {
            EXPECT_EQ(LastQuestion, "Confirm: Delete record?");
        }
    }
}

TEST_F(DBGridKeysFixture, CtrlDeleteRemovesTheFocusedRecord) {
    OpenShownLoadAll(FiveCards());
    AnswerBoxes(IDOK);
    Grid->SetFocusedNode(Grid->GetAbsoluteNode(2));
    // The key is read before the delete because the focused node goes away with its record; Locate
    // must then fail.
    const Variant key = static_cast<TdxDBGridNode*>(Grid->GetFocusedNode())->KeyValue;
    Press(VK_DELETE, {ssCtrl});
    EXPECT_FALSE(DS->Locate("ID", key, {}));
    EXPECT_EQ(Grid->Count(), 4);
}

TEST_F(DBGridKeysFixture, ArrowsFoldAndUnfoldAGroupRow) {
    OpenShownLoadAll(FiveCards());
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    TdxTreeListNode* group = Grid->Items(0);
    Grid->SetFocusedNode(group);
    group->SetExpanded(false);
    Press(VK_RIGHT);
    EXPECT_TRUE(group->GetExpanded());
    // The group is focused again before Left, so that key acts on the group row whatever Right did
    // to the focus.
    Grid->SetFocusedNode(group);
    Press(VK_LEFT);
    EXPECT_FALSE(group->GetExpanded());
}

TEST_F(DBGridKeysFixture, RowSelectArrowsScrollHorizontally) {
    OpenShownLoadAll(FiveCards());
    KGrid->SetOld(egoRowSelect, true);
    // Pressed on the keyboard: the view scrolls a step and the focused column stays.
    for (WORD arrow : {WORD(VK_RIGHT), WORD(VK_LEFT)}) {
        // HScrolls is cleared for each arrow, so the check sees only that key's codes: exactly one
        // line step, left for VK_LEFT and right for VK_RIGHT.
        KGrid->HScrolls.clear();
        const int column = Grid->GetFocusedColumn();
        Press(arrow);
        EXPECT_EQ(Grid->GetFocusedColumn(), column);
        EXPECT_EQ(KGrid->HScrolls, std::vector<int>{arrow == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT});
    }
    for (WORD arrow : {WORD(VK_RIGHT), WORD(VK_LEFT)}) {
        KGrid->HScrolls.clear();
        const int column = Grid->GetFocusedColumn();
        // The handler itself is under test: whether it takes the key (sets it to 0), which
        // real input cannot show.
        WORD key = arrow;
        Grid->KeyDown(key, {});
        EXPECT_EQ(key, 0);
        EXPECT_EQ(Grid->GetFocusedColumn(), column);
        // HScrolls is checked only after pending events are processed, so a scroll the handler
        // queues, rather than runs at once, is still counted.
        TestKit::ProcessEvents();
        EXPECT_EQ(KGrid->HScrolls, std::vector<int>{arrow == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT});
    }
}

TEST_F(DBGridKeysFixture, OnKeyDownFiresOnceAndAFailedPostRestoresTheGrid) {
    OpenShownLoadAll(FiveCards());
    int fired = 0;
    // fired counts every OnKeyDown call, so it can show one call per key press, including a press
    // whose post fails.
    Grid->OnKeyDown = [&](TObject*, WORD&, TShiftState) { ++fired; };
    Press(VK_DOWN);
    EXPECT_EQ(fired, 1);
    Grid->SetFocusedNode(Grid->GetFirstNode());
    DS->First();
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Opraveno");
    // Every post now throws EDatabaseError, so the post that Up starts on the edited first row
    // fails.
    DS->OnInternalPost = [](TMemDataSet*) { throw EDatabaseError("Záznam nelze uložit"); };
    {
        // reported exists only inside this block; the check expects exactly one reported error,
        // classed as EDatabaseError.
        gridinput::TReportedErrors reported;
        reported.Classify = gridinput::TReportedErrors::Of<EDatabaseError>();
        Press(VK_UP);
        EXPECT_EQ(reported.Check, std::vector<bool>{true});
    }
    // After the failed post the handler is still attached, the grid is not marked as handling a
    // key and the selection is not locked.
    EXPECT_TRUE(bool(Grid->OnKeyDown));
    EXPECT_FALSE(Grid->HandlingKey);
    EXPECT_FALSE(Grid->IsSelectionLocked());
    DS->OnInternalPost = nullptr;
    DS->Cancel();
    Press(VK_DOWN);
    // The count is 3: the first Down, the failed Up and this Down each fired OnKeyDown once.
    EXPECT_EQ(fired, 3);
}

TEST_F(DBGridKeysFixture, RangeKeySteps) {
    // The handler itself is under test first: the step a Shift+page key selects by, asked of
    // the grid directly; then the selection such keys make, pressed on the keyboard.
    OpenBuffered(ManyCards(30));
    // The page must exceed 3 rows so the cases from row 3 and the page-2 count make sense.
    const int page = Grid->GetPageRowCount();
    ASSERT_GT(page, 3);
    struct Case {
        WORD Key;
        int FocusedRow;
        bool Backward;
        int Count;
    };
    // Say page is 10. PageUp from row 3 steps 3, to row 0, and from row 0 a further 9. PageDown
    // from row 1 steps 8, to row 9, and from row 9 another 9. Home and End give 0.
    const Case cases[] = {
        {VK_PRIOR, 0, true, page - 1},
        {VK_PRIOR, 3, true, 3},
        {VK_NEXT, page - 1, false, page - 1},
        {VK_NEXT, 1, false, page - 2},
        {VK_HOME, 2, true, 0},
        {VK_END, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Key) + " from row " + std::to_string(c.FocusedRow));
        Grid->SetFocusedNode(Grid->Items(c.FocusedRow));
        // backward starts as the opposite of the expected value and count starts at -1, so the
        // checks prove the call writes both.
        bool backward = !c.Backward;
        int count = -1;
        ASSERT_TRUE(Grid->GetRangeKeyStep(c.Key, backward, count));
        EXPECT_EQ(backward, c.Backward);
        EXPECT_EQ(count, c.Count);
    }
    bool backward = false;
    int count = 0;
    // A plain arrow is not a range key, so the call returns false.
    EXPECT_FALSE(Grid->GetRangeKeyStep(VK_UP, backward, count));
    // Pressed with Shift in a multi-select grid: from the anchor, a page, then to the end.
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | dxSet({edgoMultiSelect}));
    DS->First();
    Grid->SetFocusedNode(Grid->Items(0));
    // Shift+PageDown from row 0 selects a full page of rows; Shift+End then extends the selection
    // to all 30 records.
    Press(VK_NEXT, {ssShift});
    EXPECT_EQ(Grid->GetSelectedCount(), page);
    Press(VK_END, {ssShift});
    EXPECT_EQ(Grid->GetSelectedCount(), 30);
}

// --- double click ----------------------------------------------------------------------------------

// The main window's grid selects rows; an editing grid without the immediate editor waits
// for the editor's timer after a click on the focused cell. Either way a double click on a
// record row fires OnDblClick and nothing else: no editor, the focus stays.
TEST_F(DBGridKeysFixture, DoubleClickOnARecordRowOnlyFiresOnDblClick) {
    for (bool rowSelect : {true, false}) {
        SCOPED_TRACE(rowSelect ? "row select" : "cells");
        TearDown();
        SetUp();
        OpenShownLoadAll(FiveCards());
        // Row select stands for the main window's grid; turning the immediate editor off stands
        // for the editing grid that waits on the editor's timer.
        if (rowSelect) KGrid->SetOld(egoRowSelect, true);
        else KGrid->SetOld(egoImmediateEditor, false);
        int clicks = 0;
        Grid->OnDblClick = [&](TObject*) { ++clicks; };
        TdxTreeListNode* row = Grid->GetAbsoluteNode(1);
        Grid->SetFocusedNode(row);
        Grid->SetFocusedColumn(0);
        Grid->SetFocus();
        TestKit::ProcessEvents();
        TRect cell;
        Grid->GetCellRect(row, 0, cell);
        // The cell must be on screen for the double click at five pixels inside its corner to land
        // on it.
        ASSERT_GE(cell.Left, 0);
        TestKit::DblClick(Grid, TPoint{cell.Left + 5, cell.Top + 5});
        EXPECT_EQ(clicks, 1);
        // The editor timer must not be left running; after events are processed, the grid is still
        // not editing.
        EXPECT_FALSE(TCustomdxTreeList::IsEditorTimerRunning());
        TestKit::ProcessEvents();
        EXPECT_NE(Grid->GetState(), tsEditing);
        EXPECT_EQ(Grid->GetFocusedNode(), row);
        // The second absolute node holds card ID 2, so the dataset stayed on the clicked record.
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 2);
    }
}

TEST_F(DBGridKeysFixture, DoubleClickOnAGroupRowTogglesIt) {
    OpenShownLoadAll(FiveCards());
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    int clicks = 0;
    Grid->OnDblClick = [&](TObject*) { ++clicks; };
    TdxTreeListNode* group = Grid->Items(0);
    group->SetExpanded(false);
    TRect row;
    Grid->GetNodeRect(group, row);
    ASSERT_GE(row.Left, 0);
    TestKit::DblClick(Grid, TPoint{row.Left + 60, row.Top + 5});
    TestKit::ProcessEvents();
    // The group was collapsed before the double click, so being expanded now shows the click
    // toggled it.
    EXPECT_TRUE(group->GetExpanded());
    EXPECT_EQ(clicks, 0);  // edgoDblClick is off
}

// --- the record-buffer view ------------------------------------------------------------------------

TEST_F(DBGridKeysFixture, BufferHoldsTheRowsThatFit) {
    OpenBuffered(ManyCards(20));
    Grid->SetDefaultRowHeight(18);
    Grid->UpdateScrollBars();
    ASSERT_EQ(Grid->GetRowHeight(Grid->GetFocusedNode()), 18);
    TRect rows;
    Grid->TCustomdxTreeList::GetRowsRect(rows);
    // The new height is the current one plus 100 minus the rows area, which makes the rows area
    // exactly 100 pixels.
    Grid->SetBounds(0, 0, 600, Grid->GetHeight() + 100 - rows.Height());
    Grid->UpdateScrollBars();
    Grid->TCustomdxTreeList::GetRowsRect(rows);
    ASSERT_EQ(rows.Height(), 100);
    // With 100 pixels and 18-pixel rows, 5 rows fit whole (90 pixels) and a sixth shows in part:
    // the page and the buffer count 5, while the base class's visible count is 6.
    EXPECT_EQ(Grid->GetPageRowCount(), 5);
    EXPECT_EQ(Grid->GetVisibleRowCount(), 5);
    EXPECT_EQ(Grid->TCustomdxTreeList::GetVisibleRowCount(), 6);
    EXPECT_EQ(Grid->GetDataLink()->BufferCount(), 5);
    EXPECT_EQ(Grid->Count(), 5);
    // The rows shown are the buffered records.
    EXPECT_EQ(
        Texts(), (std::vector<std::string>{"Novák Jan", "Nováková Eva", "Chalupa Petr", "Čermák Jiří", "Horák Adam"}));
    // Fewer records than rows: one node per record.
    DS->Close();
    // Refilling with two cards checks the case with fewer records than rows: one node per record.
    DS->EmptyTable();
    Fill({FiveCards()[0], FiveCards()[1]});
    DS->Open();
    Grid->UpdateScrollBars();
    EXPECT_EQ(Grid->Count(), 2);
}

// Rows of their own heights: the buffer grows a record at a time until the rows fill the
// area, and a last row shown only in part is given back.
TEST_F(DBGridKeysFixture, BufferGrowsToFillTheAreaWithAutoHeightRows) {
    // 30 records are more than fit and 3 are fewer, so expected is the fit in one pass and the
    // record count in the other.
    for (int records : {30, 3}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        TearDown();
        SetUp();
        Grid->SetOptionsView(Grid->GetOptionsView() | (1u << edgoRowAutoHeight));
        OpenBuffered(ManyCards(records));
        ASSERT_TRUE(Grid->CanRowAutoHeight());
        TRect rows;
        Grid->TCustomdxTreeList::GetRowsRect(rows);
        // fit divides the rows area by the first row's height; e.g. 100 pixels with 18-pixel rows
        // gives 5, and min(5, 3) gives 3 for three records.
        const int fit = rows.Height() / Grid->GetRowHeight(Grid->GetFirstNode());
        const int expected = std::min(fit, records);
        EXPECT_EQ(Grid->Count(), expected);
        EXPECT_EQ(Grid->GetPageRowCount(), expected);
        EXPECT_EQ(Grid->GetDataLink()->BufferCount(), expected);
        EXPECT_EQ(Grid->GetDataLink()->RecordCount(), expected);
    }
}

TEST_F(DBGridKeysFixture, BufferedEndsAreTheDatasetsEnds) {
    OpenBuffered(ManyCards(20));
    DS->First();
    // Right after First, even Items(2) counts as the first node, so the check follows the
    // dataset's position and not the node's index.
    EXPECT_TRUE(Grid->IsFirstNode(Grid->Items(2)));
    EXPECT_TRUE(Grid->IsFirstNodeFocused());
    DS->Next();
    EXPECT_FALSE(Grid->IsFirstNode(Grid->Items(0)));
    EXPECT_FALSE(Grid->IsLastNodeFocused());
    DS->Last();
    EXPECT_TRUE(Grid->IsLastNode(Grid->Items(0)));
    EXPECT_TRUE(Grid->IsLastNodeFocused());
}

// A buffered row is the dataset's record: focusing one, by code or by a click, moves the
// dataset there and the focus stays on the row of its current record.
TEST_F(DBGridKeysFixture, FocusingABufferedRowMovesTheDataset) {
    OpenBuffered(ManyCards(20));
    DS->First();
    // The buffer starts at record 1 after First, so row index 3 is record 4.
    Grid->SetFocusedNode(Grid->Items(3));
    EXPECT_EQ(DS->RecNo(), 4);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(3));
    TRect r;
    Grid->GetNodeRect(Grid->Items(1), r);
    TestKit::Click(Grid, TPoint{r.Left + 20, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->RecNo(), 2);
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(1));
}

// In a buffered grid a wheel notch moves one record, whatever the system's line count.
TEST_F(DBGridKeysFixture, AWheelNotchMovesABufferedGridOneRecord) {
    OpenBuffered(ManyCards(20));
    DS->First();
    const TPoint over{100, 40};
    // -120 is one notch down: record 1 becomes 2, two more notches reach 4, and +120 goes back to
    // 3.
    TestKit::Wheel(Grid, over, -120);
    EXPECT_EQ(DS->RecNo(), 2);
    TestKit::Wheel(Grid, over, -120);
    TestKit::Wheel(Grid, over, -120);
    EXPECT_EQ(DS->RecNo(), 4);
    TestKit::Wheel(Grid, over, 120);
    EXPECT_EQ(DS->RecNo(), 3);
    // The focused node is Items(RecNo - 1), the row of the current record.
    EXPECT_EQ(Grid->GetFocusedNode(), Grid->Items(DS->RecNo() - 1));
}

namespace {
// TUnsequencedDataSet is a memory dataset whose IsSequenced returns false, which gives a dataset
// without usable record numbers.
struct TUnsequencedDataSet : TMemDataSet {
    using TMemDataSet::TMemDataSet;
    bool IsSequenced() const override { return false; }
};
}  // namespace

TEST_F(DBGridKeysFixture, VerticalThumbFollowsTheDataset) {
    OpenBuffered(ManyCards(20));
    const int page = Grid->GetPageRowCount();
    // The -9 starting values show that GetVertScrollInfo writes every output.
    int min = -9, max = -9, pageSize = -9, pos = -9;
    DS->First();
    Grid->GetVertScrollInfo(min, max, pageSize, pos);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(pageSize, page);
    // The range is 1 to 20+page-1 with a thumb of page rows; e.g. with page 5, max is 24 and the
    // last record's position is 20.
    EXPECT_EQ(max, 20 + page - 1);
    EXPECT_EQ(pos, 1);
    DS->MoveBy(7);
    Grid->GetVertScrollInfo(min, max, pageSize, pos);
    EXPECT_EQ(pos, 8);
    // While inserting the record has no number: the thumb stays.
    DS->Insert();
    // -7 is a sentinel: while inserting, the call leaves pos unwritten.
    pos = -7;
    Grid->GetVertScrollInfo(min, max, pageSize, pos);
    EXPECT_EQ(pos, -7);
    DS->Cancel();
}

TEST_F(DBGridKeysFixture, FivePositionThumbOfAnUnsequencedDataset) {
    // The unsequenced dataset takes the fixture's field definitions and becomes Source's dataset
    // before OpenBuffered fills and opens it.
    auto* ds = new TUnsequencedDataSet(Form.get());
    ds->FieldDefs()->Assign(DS->FieldDefs());
    DS = ds;
    Source->SetDataSet(ds);
    OpenBuffered(ManyCards(20));
    int min = 0, max = 0, page = 0, pos = -1;
    const struct {
        std::function<void()> Move;
        int Pos;
    } cases[] = {
        {[&] { ds->First(); }, 0},
        {[&] { ds->MoveBy(3); }, 2},
        {[&] { ds->Last(); }, 4},
    };
    for (const auto& c : cases) {
        c.Move();
        Grid->GetVertScrollInfo(min, max, page, pos);
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 4);
        EXPECT_EQ(page, 0);
        EXPECT_EQ(pos, c.Pos);
    }
    // Dragging the thumb to the top goes to the first record; to 3 a page down; 2 nowhere.
    const struct {
        int StartMove;
        int Thumb;
        int RecNo;
    } drags[] = {{10, 0, 1}, {0, 3, 1 + Grid->GetPageRowCount()}, {4, 2, 5}, {0, 4, 20}};
    for (const auto& d : drags) {
        ds->First();
        ds->MoveBy(d.StartMove);
        // The thumb position is packed with SB_THUMBPOSITION into the message's wParam.
        Grid->Perform(WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, d.Thumb), 0);
        EXPECT_EQ(ds->RecNo(), d.RecNo) << "thumb " << d.Thumb;
    }
}

TEST_F(DBGridKeysFixture, ScrollCodesMoveTheDataset) {
    OpenBuffered(ManyCards(20));
    const int page = Grid->GetPageRowCount();
    // The page must be smaller than the table so a line or page step lands inside it.
    ASSERT_LT(page, 20);
    using gridinput::TBarPart;
    // The vertical scroll bar as a person uses it: its arrows and trough clicked, its thumb
    // dragged; top and bottom come only from the bar's own menu, whose entries trigger these
    // actions of the bar.
    auto click = [this](TBarPart part) { return [this, part] { gridinput::ClickScrollBar(Grid, SB_VERT, part); }; };
    auto menu = [this](QAbstractSlider::SliderAction action) {
        return [this, action] {
            // triggerAction runs the bar's action as if it were picked from its menu; processing
            // events lets the grid act on it.
            qobject_cast<QScrollBar*>(Grid->ScrollBarWidget(SB_VERT))->triggerAction(action);
            TestKit::ProcessEvents();
        };
    };
    auto thumb = [this](int position) {
        return [this, position] { gridinput::DragScrollThumb(Grid, SB_VERT, position); };
    };
    struct Case {
        const char* Name;
        bool FromLast;
        std::function<void()> Act;
        int RecNo;
    };
    // Say page is 5: line down from record 1 goes to record 6, the first record below the buffer,
    // just like page down; page up from record 20 goes to 15.
    const Case cases[] = {
        {"line down from the first goes below the buffer", false, click(TBarPart::LineForward), 1 + page},
        {"page down", false, click(TBarPart::PageForward), 1 + page},
        {"line up at the top stays", false, click(TBarPart::LineBack), 1},
        {"page up from the last", true, click(TBarPart::PageBack), 20 - page},
        {"bottom", false, menu(QAbstractSlider::SliderToMaximum), 20},
        {"top", true, menu(QAbstractSlider::SliderToMinimum), 1},
        {"thumb to a record", false, thumb(12), 12},
        {"thumb to 1", true, thumb(1), 1},
        {"thumb past the end", false, thumb(20), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.FromLast) DS->Last();
        else DS->First();
        // Events are processed before the action so the grid has caught up with the move to the
        // first or last record.
        TestKit::ProcessEvents();
        c.Act();
        EXPECT_EQ(DS->RecNo(), c.RecNo);
    }
    // Tracking moves nothing until the thumb is let go.
    DS->First();
    TestKit::ProcessEvents();
    // Passing false keeps the button held and returns the point; the record stays 1 until
    // SystemMouseUp releases it there, and then it becomes 12.
    const TPoint held = gridinput::DragScrollThumb(Grid, SB_VERT, 12, false);
    EXPECT_EQ(DS->RecNo(), 1) << "tracking moves nothing";
    TestKit::SystemMouseUp(Grid, held);
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->RecNo(), 12);
}

}  // namespace dbgtest

namespace dbgtest {

// A picture of the buffered grid in the middle of the table, for a person to look at
// ($KAROMIL_SHOT_DIR); the rows shown are the buffer's records from the current one.
TEST_F(DBGridKeysFixture, BufferedGridPicture) {
    OpenBuffered(ManyCards(40));
    // MoveBy(17) from the first record goes to record 18, in the middle of the 40.
    DS->MoveBy(17);
    TestKit::ProcessEvents();
    std::string focused;
    Grid->GetNodeString(Grid->GetFocusedNode(), 0, focused);
    // The focused node's first column shows the current record's Jmeno, so the picture starts at
    // the current record.
    EXPECT_EQ(focused, DS->FieldByName("Jmeno")->GetAsString());
    Save(TestKit::Grab(Grid), "dbgrid_buffered.png");
}

}  // namespace dbgtest
