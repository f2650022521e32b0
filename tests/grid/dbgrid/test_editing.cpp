// Editing through the data-aware grid: when a cell may change, the edited value going into the
// field and the cell, the new-item row's insert, refusals on group rows, the incremental
// search over the dataset, and horizontal scrolling by whole columns.

#include "tests/grid/dbgrid/DBGridKeysFixture.h"
#include "grid/editors/dxInplaceEdit.h"

namespace dbgtest {

// Each case changes one thing on a freshly opened grid of five cards and asks whether the focused
// cell in column 0 may be edited. A yes is expected to leave the dataset in dsEdit with the data
// link marked modified, while a no leaves it browsing untouched.
TEST_F(DBGridKeysFixture, CanEditorModifyRefusals) {
    struct Case {
        const char* Name;
        // The one change under test. It is null for the baseline case, which must be allowed.
        std::function<void()> Before;
        bool Allowed;
    };
    const Case cases[] = {
        {"a bound column of a writable dataset", nullptr, true},
        {"no key field", [this] { Grid->SetKeyField(""); }, false},
        {"navigation off", [this] { Grid->LoadOptions.CanNavigation = false; }, false},
        {"read-only dataset", [this] { DS->ReadOnly = true; }, false},
        {"read-only link", [this] { Grid->GetDataLink()->SetReadOnly(true); }, false},
        {"read-only column", [this] { Grid->ColumnByFieldName("Jmeno")->SetReadOnly(true); }, false},
        {"column without a field", [this] { Grid->ColumnByFieldName("Jmeno")->SetFieldName("Nic"); }, false},
        {"memo in a column that cannot edit blobs",
            [this] { Grid->ColumnByFieldName("Jmeno")->SetFieldName("Poznamka"); }, false},
        {"empty dataset that may not insert",
            [this] {
                // With no record to edit and inserting forbidden, there is nothing the editor
                // could write into.
                DS->EmptyTable();
                Grid->LoadOptions.CanInsert = false;
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A full TearDown and SetUp keeps a change from the previous case, such as a read-only
        // link or a renamed field, from leaking into this one.
        TearDown();
        SetUp();
        OpenShownLoadAll(FiveCards());
        Grid->SetFocusedColumn(0);
        if (c.Before) c.Before();
        EXPECT_EQ(Grid->CanEditorModify(), c.Allowed);
        // An allowed check leaves the dataset in edit, so the Cancel below must run before the
        // next case rebuilds the fixture.
        EXPECT_EQ(DS->State(), c.Allowed ? dsEdit : dsBrowse);
        EXPECT_EQ(Grid->GetDataLink()->Modified(), c.Allowed);
        if (DS->State() != dsBrowse) DS->Cancel();
    }
}

// "Trida" names an existing key field, while "Neni" names none.
TEST_F(DBGridKeysFixture, LookupColumnEditsThroughItsKeyFields) {
    // A lookup field over the class: editable while its key field is; a key field that does
    // not exist makes it read-only without raising.
    for (const char* keyFields : {"Trida", "Neni"}) {
        SCOPED_TRACE(keyFields);
        TearDown();
        SetUp();
        auto* classes = new TMemDataSet(Form.get());
        classes->FieldDefs()->Add("Kod", ftString, 10);
        classes->FieldDefs()->Add("Nazev", ftString, 30);
        classes->Open();
        classes->AppendRecord({Variant(std::string("1.A")), Variant(std::string("První A"))});
        Fill(FiveCards());
        // Every defined field is created as a field object of DS before the lookup field is added,
        // so the lookup sits beside the data fields.
        DS->FieldDefs()->Update();
        for (int i = 0; i < DS->FieldDefs()->Count(); ++i) DS->FieldDefs()->Items(i)->CreateField(DS, DS);
        auto* lookup = new TStringField(DS);
        lookup->SetFieldName("TridaNazev");
        lookup->SetFieldKind(fkLookup);
        lookup->SetLookupDataSet(classes);
        lookup->KeyFields = "Trida";
        lookup->LookupKeyFields = "Kod";
        lookup->LookupResultField = "Nazev";
        lookup->SetDataSet(DS);
        Col("TridaNazev");
        // The cards were already filled above, so no rows are passed here.
        OpenShownLoadAll({});
        // The key field is swapped only after opening, so the lookup was built on a valid key and
        // only the editability check sees the bad one.
        lookup->KeyFields = keyFields;
        Grid->SetFocusedColumn(0);
        bool allowed = false;
        EXPECT_NO_THROW(allowed = Grid->CanEditorModify());
        EXPECT_EQ(allowed, std::string(keyFields) == "Trida");
        if (DS->State() != dsBrowse) DS->Cancel();
    }
}

// Absolute row 1 is "Nováková Eva". The editor is marked modified so that HideEditor writes its
// text into the field. The field and the cell show the value before the Post, and the Locate after
// it proves the value was stored.
TEST_F(DBGridKeysFixture, EditedValueGoesIntoTheFieldAndTheCell) {
    OpenShownLoadAll(FiveCards());
    TdxTreeListNode* row = Grid->GetAbsoluteNode(1);
    Grid->SetFocusedNode(row);
    Grid->SetFocusedColumn(0);
    Grid->ShowEditor();
    ASSERT_NE(Grid->GetInplaceEdit(), nullptr);
    ASSERT_TRUE(Grid->CanEditorModify());
    Grid->GetInplaceEdit()->SetText("Nováková-Dvořáková Eva");
    Grid->GetInplaceEdit()->SetModified(true);
    Grid->HideEditor();
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Nováková-Dvořáková Eva");
    std::string cell;
    Grid->GetNodeString(Grid->GetFocusedNode(), 0, cell);
    EXPECT_EQ(cell, "Nováková-Dvořáková Eva");
    DS->Post();
    EXPECT_TRUE(DS->Locate("Jmeno", Variant(std::string("Nováková-Dvořáková Eva")), {}));
}

// The dataset is put into edit directly rather than through the grid, so the grid's data link
// stays unmodified. AssignEditValue then writes nothing and leaves EditValue empty.
TEST_F(DBGridKeysFixture, NothingIsWrittenWhileTheLinkIsUnmodified) {
    OpenShownLoadAll(FiveCards());
    Grid->SetFocusedColumn(0);
    Grid->ShowEditor();
    ASSERT_NE(Grid->GetInplaceEdit(), nullptr);
    DS->Edit();
    Grid->GetInplaceEdit()->SetText("Nikdo");
    Grid->AssignEditValue(Grid->GetFocusedNode(), 0, Variant(std::string("Nikdo")), Grid->GetInplaceEdit());
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Novák Jan");
    EXPECT_EQ(Grid->EditValue.AsString(), "");
    DS->Cancel();
}

// Grouping by class makes Items(0) a group node ("1.A"). Editing it is refused, and ShowEditor
// neither enters tsEditing nor starts a dataset edit.
TEST_F(DBGridKeysFixture, GroupRowsAreNotEdited) {
    OpenShownLoadAll(FiveCards());
    Grid->ColumnByFieldName("Trida")->SetGroupIndex(0);
    TdxTreeListNode* group = Grid->Items(0);
    Grid->SetFocusedNode(group);
    bool allow = true;
    Grid->DoEditing(group, allow);
    EXPECT_FALSE(allow);
    Grid->ShowEditor();
    EXPECT_NE(Grid->GetState(), tsEditing);
    EXPECT_EQ(DS->State(), dsBrowse);
    // Its records are.
    allow = true;
    // The group's first child is a record node, and editing it is allowed.
    Grid->DoEditing(group->Items(0), allow);
    EXPECT_TRUE(allow);
}

TEST_F(DBGridKeysFixture, NewItemRowInsertsARecord) {
    OpenShownLoadAll(FiveCards());
    Grid->SetFocusedColumn(0);
    bool allow = false;
    Grid->DoNewItemRowEditing(allow);
    EXPECT_TRUE(allow);
    EXPECT_EQ(DS->State(), dsInsert);
    DS->Cancel();
    Grid->LoadOptions.CanInsert = false;
    // `allow` is still true from the first call, so the false result proves the refusal wrote it.
    Grid->DoNewItemRowEditing(allow);
    EXPECT_FALSE(allow);
    EXPECT_EQ(DS->State(), dsBrowse);
}

// The name is changed through the dataset, not the grid. Moves of 8 and then 9 pixels below the
// press start the drag. Because the dataset is browsing with the new name after Esc and release,
// the edit was posted when the drag began rather than cancelled with it.
TEST_F(DBGridKeysFixture, DragStartPostsAPendingEdit) {
    OpenShownLoadAll(FiveCards());
    Grid->SetDragMode(dmAutomatic);
    gridinput::FocusOn(Grid);
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Přetažený");
    // A row pressed and moved past the threshold starts the drag; Esc then cancels it.
    TRect from;
    Grid->GetCellRect(Grid->Items(0), 0, from);
    // The press point is the centre of the first row's first cell.
    const TPoint a{(from.Left + from.Right) / 2, (from.Top + from.Bottom) / 2};
    TestKit::MouseDown(Grid, a);
    TestKit::MouseMove(Grid, TPoint{a.X, a.Y + 8}, Qt::LeftButton);
    TestKit::MouseMove(Grid, TPoint{a.X, a.Y + 9}, Qt::LeftButton);
    TestKit::ProcessEvents();
    ASSERT_EQ(Grid->GetState(), tsNodeDragging);
    TestKit::Key(Qt::Key_Escape);
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_FALSE(Grid->Dragging());
    TestKit::MouseUp(Grid, TPoint{a.X, a.Y + 9});
    TestKit::ProcessEvents();
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_TRUE(DS->Locate("Jmeno", Variant(std::string("Přetažený")), {}));
}

// The same through the mouse: a row dragged onto another one reaches the drop handler there,
// the grid's pending edit posted first.
TEST_F(DBGridKeysFixture, ARowDraggedWithTheMousePostsTheEditAndDropsOnAnotherRow) {
    OpenShownLoadAll(FiveCards());
    Grid->SetDragMode(dmAutomatic);
    Grid->SetFocus();
    TestKit::ProcessEvents();
    TdxTreeListNode* droppedOn = nullptr;
    // Accepting every drag-over lets the release reach OnDragDrop, which records the node under
    // the drop point.
    Grid->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    Grid->OnDragDrop = [&](TObject*, TObject*, int x, int y) { droppedOn = Grid->GetNodeAt(x, y); };
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Přetažený");
    TRect from, to;
    Grid->GetCellRect(Grid->Items(0), 0, from);
    Grid->GetCellRect(Grid->Items(3), 0, to);
    const TPoint a{(from.Left + from.Right) / 2, (from.Top + from.Bottom) / 2};
    const TPoint b{(to.Left + to.Right) / 2, (to.Top + to.Bottom) / 2};
    TestKit::MouseDown(Grid, a);
    TestKit::MouseMove(Grid, TPoint{a.X, a.Y + 8}, Qt::LeftButton);  // past the threshold
    TestKit::MouseMove(Grid, TPoint{a.X, a.Y + 9}, Qt::LeftButton);  // the drag is on
    TestKit::MouseMove(Grid, b, Qt::LeftButton);
    TestKit::ProcessEvents();
    EXPECT_EQ(Grid->GetState(), tsNodeDragging);
    // The dataset is already browsing while the drag is still under way, so the post happens at
    // drag start, not at the drop.
    EXPECT_EQ(DS->State(), dsBrowse);
    TestKit::MouseUp(Grid, b);
    TestKit::ProcessEvents();
    EXPECT_EQ(droppedOn, Grid->Items(3));
    EXPECT_EQ(Grid->GetState(), tsNormal);
    EXPECT_TRUE(DS->Locate("Jmeno", Variant(std::string("Přetažený")), {}));
}

TEST_F(DBGridKeysFixture, EditorShowsAValueChangedUnderIt) {
    OpenShownLoadAll(FiveCards());
    Grid->SetFocusedColumn(0);
    Grid->ShowEditor();
    ASSERT_EQ(Grid->GetState(), tsEditing);
    ASSERT_EQ(Grid->GetInplaceEdit()->GetText(), "Novák Jan");
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Novák Jan st.");
    // The open editor picks up the field's new value at once, without any event processing.
    EXPECT_EQ(Grid->GetInplaceEdit()->GetText(), "Novák Jan st.");
    DS->Cancel();
}

// --- incremental search over the dataset -----------------------------------------------------------

TEST_F(DBGridKeysFixture, SearchWalksTheDataset) {
    // OpenBuffered leaves records unloaded, so FindNodeByText walks the dataset itself. It moves
    // the current record and returns no node. Direction 0 starts at the current record, 2 starts
    // at the next one and 1 at the previous one, each wrapping around. For example, "CHAL"
    // forwards from record 4 tries 5, wraps to 1 and 2, and finds 3.
    OpenBuffered(FiveCards());
    ASSERT_FALSE(Grid->AreAllRecordsLoaded());
    struct Case {
        const char* Name;
        int From;
        const char* Text;
        int Direction;
        bool Found;
        int RecNo;
    };
    // 1 Novák Jan, 2 Nováková Eva, 3 Chalupa Petr, 4 Čermák Jiří, 5 Horák Adam
    const Case cases[] = {
        {"the current record answers at once", 2, "nov", 0, true, 2},
        {"from the current record onwards", 1, "hor", 0, true, 5},
        {"from the current record, wrapping at the end", 5, "čer", 0, true, 4},
        {"forwards wraps to the first", 4, "CHAL", 2, true, 3},
        {"backwards wraps to the last", 2, "hor", 1, true, 5},
        {"not found leaves the dataset", 3, "xyz", 2, false, 3},
        {"the only match is the current record", 3, "cha", 2, true, 3},
        {"Czech letters fold", 1, "ČERMÁK", 2, true, 4},
        {"the next of two matches", 1, "novák", 2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        DS->First();
        // Moving From - 1 records on from the first makes RecNo equal From.
        DS->MoveBy(c.From - 1);
        TdxTreeListNode* node = Grid->GetFirstNode();
        EXPECT_EQ(Grid->FindNodeByText(0, c.Text, node, c.Direction), c.Found);
        // A search over the dataset clears the node it was given, so the caller can only read the
        // result through RecNo.
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(DS->RecNo(), c.RecNo);
    }
    // Nothing to search in: an empty text, a dataset being edited.
    TdxTreeListNode* node = nullptr;
    // Both an empty text and a dataset being edited refuse at once.
    EXPECT_FALSE(Grid->FindNodeByText(0, "", node, 2));
    DS->Edit();
    EXPECT_FALSE(Grid->FindNodeByText(0, "hor", node, 2));
    DS->Cancel();
}

// With every record loaded, the search runs over the tree list's nodes and hands back the matching
// node. "Horák Adam" has key 5.
TEST_F(DBGridKeysFixture, SearchOverLoadedNodesUsesTheTreeList) {
    OpenShownLoadAll(FiveCards());
    ASSERT_TRUE(Grid->AreAllRecordsLoaded());
    TdxTreeListNode* node = nullptr;
    EXPECT_TRUE(Grid->FindNodeByText(0, "hor", node, 0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(static_cast<TdxDBGridNode*>(node)->KeyValue.AsInteger(), 5);
}

// --- horizontal scrolling by columns ---------------------------------------------------------------

TEST_F(DBGridKeysFixture, HorizontalScrollStepsWholeColumns) {
    Fill(FiveCards());
    // Five columns of 150 pixels each, 750 in all, in a 400-pixel grid leave room to scroll.
    // isEdge also accepts the furthest offset, width - area.
    for (const char* f : {"Jmeno", "Trida", "Body", "Poznamka", "ID"}) Col(f)->SetWidth(150);
    TestKit::ShowAndActivate(Form.get());
    OpenLoadAll();
    Grid->SetBounds(0, 0, 400, 200);
    TestKit::ProcessEvents();
    const int width = Grid->GetScrollingBandsWidth();
    const int area = Grid->GetScrollingAreaWidth();
    ASSERT_GT(width, area);
    auto isEdge = [&](int left) { return left % 150 == 0 || left == width - area; };
    // The horizontal scroll bar's arrows, clicked.
    auto arrow = [&](gridinput::TBarPart part) {
        gridinput::ClickScrollBar(Grid, SB_HORZ, part);
        return Grid->GetLeftCoord();
    };
    using gridinput::TBarPart;
    EXPECT_EQ(arrow(TBarPart::LineForward), 150);
    // The second forward step is cut short at the furthest offset. With a furthest offset of 280,
    // it stops at 280 and the next back step gives 130.
    EXPECT_EQ(arrow(TBarPart::LineForward), std::min(300, width - area));
    EXPECT_EQ(arrow(TBarPart::LineBack), std::min(300, width - area) - 150);
    EXPECT_EQ(arrow(TBarPart::LineBack), 0);
    EXPECT_EQ(arrow(TBarPart::LineBack), 0);
    // A dragged thumb always lands on a column's left edge, held and let go.
    for (int track : {20, 170, 290, 330, width - area - 1}) {
        // Starting at 0 with the recorded scroll messages cleared means only this drag's messages
        // are checked.
        Grid->SetLeftCoord(0);
        TestKit::ProcessEvents();
        KGrid->HScrolls.clear();
        // With false the thumb stays held, so the last recorded message is SB_THUMBTRACK. The
        // release then goes to the returned point.
        const TPoint at = gridinput::DragScrollThumb(Grid, SB_HORZ, track, false);
        ASSERT_FALSE(KGrid->HScrolls.empty());
        EXPECT_EQ(KGrid->HScrolls.back(), SB_THUMBTRACK);
        const int held = Grid->GetLeftCoord();
        EXPECT_TRUE(isEdge(held)) << "track " << track << " left " << held;
        TestKit::SystemMouseUp(Grid, at);
        TestKit::ProcessEvents();
        EXPECT_TRUE(isEdge(Grid->GetLeftCoord())) << "let go at " << track << " left " << Grid->GetLeftCoord();
    }
    Grid->SetLeftCoord(150);
    TestKit::ProcessEvents();
    // Here the default argument releases the thumb as well, and the grid settles back on column 0.
    gridinput::DragScrollThumb(Grid, SB_HORZ, 0);
    EXPECT_EQ(Grid->GetLeftCoord(), 0);
}

}  // namespace dbgtest
