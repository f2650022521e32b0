// Selection by bookmarks and by nodes, kept across reloads, and deleting the selected records
// with the confirmation question.

#include "platform/gui/Application.h"
#include "platform/rtl/ScopeGuard.h"
#include "tests/grid/RealInput.h"
#include "tests/grid/dbgrid/DBGridFixture.h"

using namespace dbgtest;

namespace {
std::vector<Card> SixCards() {
    auto cards = FiveCards();
    cards.push_back({6, "Veselá Marie", "2.B", 2.5, ""});
    return cards;
}

class SelectionTest : public DBGridFixture {
protected:
    void OpenMultiSelect(bool bookmarks, bool ext = false) {
        Fill(SixCards());
        Grid->SetUseBookmarks(bookmarks);
        Grid->SetOptionsBehavior(
            Grid->GetOptionsBehavior() | (1u << edgoMultiSelect) | (ext ? 1u << edgoExtMultiSelect : 0u));
        OpenLoadAll();
    }
    TdxTreeListNode* NodeOf(int id) { return Grid->FindNodeByKey(Variant(id)); }
    // A click on the row with Ctrl held, as a person adds a row to the selection.
    void CtrlClick(TdxTreeListNode* node) {
        if (!Form->GetVisible()) TestKit::ShowAndActivate(Form.get());
        ASSERT_NE(node, nullptr);
        TRect r;
        Grid->GetCellRect(node, 0, r);
        TestKit::Click(
            Grid, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, Qt::LeftButton, Qt::ControlModifier);
        TestKit::ProcessEvents();
    }
    // Ctrl+Delete on the grid, its question answered OK (or as the test's own box handler
    // answers it, with answerOk false).
    void CtrlDelete(bool answerOk = true) {
        if (answerOk) SetMessageBoxHandler([](const std::string&, const std::string&, UINT) { return IDOK; });
        auto restore = OnScopeExit([answerOk] {
            if (answerOk) SetMessageBoxHandler(nullptr);
        });
        if (!Form->GetVisible()) TestKit::ShowAndActivate(Form.get());
        gridinput::FocusOn(Grid);
        gridinput::Press(VK_DELETE, {ssCtrl});
    }
    // Focuses the record's row (the dataset follows) and selects it.
    void Select(int id) {
        Grid->SetFocusedNode(NodeOf(id));
        NodeOf(id)->SetSelected(true);
    }
    std::vector<int> SelectedIds() {
        std::vector<int> ids;
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (Grid->IsNodeSelected(n)) ids.push_back(static_cast<TdxDBGridNode*>(n)->KeyValue.AsInteger());
        return ids;
    }
    std::vector<int> StoredIds() {
        std::vector<int> ids;
        for (DS->First(); !DS->Eof(); DS->Next()) ids.push_back(DS->FieldByName("ID")->GetAsInteger());
        return ids;
    }
    // Another control changes a record the grid is not focused on: the grid reloads.
    void ChangeFromOutside(int id) {
        ASSERT_TRUE(DS->Locate("ID", Variant(id), {}));
        DS->Edit();
        DS->FieldByName("Poznamka")->SetAsString("změněno");
        DS->Post();
    }
};
}  // namespace

TEST_F(SelectionTest, SelectionSurvivesAReloadByBookmarkAndByKey) {
    for (bool bookmarks : {true, false}) {
        SCOPED_TRACE(bookmarks ? "by bookmark" : "by key");
        TearDown();
        SetUp();
        OpenMultiSelect(bookmarks);
        CtrlClick(NodeOf(2));
        CtrlClick(NodeOf(5));
        ASSERT_EQ(SelectedIds(), (std::vector<int>{2, 5}));
        TdxTreeListNode* before = NodeOf(2);
        ChangeFromOutside(3);
        // The nodes are new; the same records are selected.
        EXPECT_EQ(Grid->GetSelectedCount(), 2);
        EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 5}));
        (void)before;
    }
}

TEST_F(SelectionTest, ASelectedRowOfADeletedRecordLeavesTheSelection) {
    OpenMultiSelect(true);
    Select(2);
    Select(4);
    ASSERT_TRUE(DS->Locate("ID", Variant(4), {}));
    DS->Delete();
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2}));
    EXPECT_EQ(Grid->GetSelectedCount(), 1);
}

TEST_F(SelectionTest, OnlyTheFocusedRowCanBeSelectedByBookmark) {
    // Its bookmark is the dataset's current one; another row's record is not known.
    OpenMultiSelect(true);
    Grid->SetFocusedNode(NodeOf(2));
    NodeOf(3)->SetSelected(true);
    EXPECT_EQ(Grid->GetSelectedCount(), 0);
}

TEST_F(SelectionTest, DeletingThreeSelectedRecordsReturnsToTheFormerRecord) {
    OpenMultiSelect(true);
    Select(2);
    Select(3);
    Select(5);
    Grid->SetFocusedNode(NodeOf(4));
    ASSERT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
    Grid->DeleteSelection();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 4);
    EXPECT_EQ(Grid->GetSelectedCount(), 0);
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(Grid->Count(), 3);
}

TEST_F(SelectionTest, AFailedDeleteStopsUnlessExtendedMultiSelect) {
    struct Case {
        bool Ext;
        bool Throws;
        std::vector<int> Left;
    };
    // From the last entry to the first: 5 goes, 3 fails, then 2 goes only with ext.
    const Case cases[] = {
        {false, true, {1, 2, 3, 4, 6}},
        {true, false, {1, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ext ? "ext" : "plain");
        TearDown();
        SetUp();
        OpenMultiSelect(true, c.Ext);
        Select(2);
        Select(3);
        Select(5);
        DS->OnInternalDelete = [this](TMemDataSet*) {
            if (DS->FieldByName("ID")->GetAsInteger() == 3) throw EDatabaseError("Záznam je uzamčen");
        };
        {
            // Ctrl+Delete on the grid; what a delete throws reaches the application, which
            // shows it.
            gridinput::TReportedErrors reported;
            reported.Classify = gridinput::TReportedErrors::Of<EDatabaseError>();
            CtrlDelete();
            EXPECT_EQ(reported.Check, c.Throws ? std::vector<bool>{true} : std::vector<bool>{});
        }
        DS->OnInternalDelete = nullptr;
        EXPECT_EQ(StoredIds(), c.Left);
        // The dataset and the controls are left usable either way.
        EXPECT_FALSE(DS->ControlsDisabled());
    }
}

TEST_F(SelectionTest, DeletingKeepsAnEditOfTheCurrentRecord) {
    OpenMultiSelect(true);
    Select(2);
    Grid->SetFocusedNode(NodeOf(4));
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Čermák Jiří ml.");
    Grid->DeleteSelection();
    ASSERT_TRUE(DS->Locate("ID", Variant(4), {}));
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Čermák Jiří ml.");
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 3, 4, 5, 6}));
}

TEST_F(SelectionTest, TheConfirmationAnsweredCancelDeletesNothing) {
    OpenMultiSelect(true);
    Select(2);
    Select(3);
    std::string caption, text;
    UINT flags = 0;
    int answer = IDCANCEL;
    SetMessageBoxHandler([&](const std::string& t, const std::string& c, UINT f) {
        text = t, caption = c, flags = f;
        return answer;
    });
    auto restore = OnScopeExit([] { SetMessageBoxHandler(nullptr); });
    // The grid's delete key, pressed.
    auto deleteKey = [this] { CtrlDelete(false); };
    deleteKey();
    EXPECT_EQ(caption, "Confirm");
    EXPECT_EQ(text, "Delete all selected records?");
    EXPECT_EQ(flags, UINT(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    answer = IDOK;
    deleteKey();
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 4, 5, 6}));
    // Nothing selected: the single-record question; without the option no question at all.
    Grid->ClearSelection();
    text.clear();
    EXPECT_TRUE(Grid->ConfirmDelete());
    EXPECT_EQ(text, "Delete record?");
    Grid->SetOptionsDB(Grid->GetOptionsDB() & ~(1u << edgoConfirmDelete));
    text.clear();
    answer = IDCANCEL;
    EXPECT_TRUE(Grid->ConfirmDelete());
    EXPECT_EQ(text, "");
}

TEST_F(SelectionTest, GroupRowsAreNotSelectedWithRecordRowsUnlessExtended) {
    for (bool ext : {false, true}) {
        SCOPED_TRACE(ext ? "ext" : "plain");
        TearDown();
        SetUp();
        OpenMultiSelect(false, ext);
        Grid->ColumnByIndex(1)->SetGroupIndex(0);
        ASSERT_EQ(Grid->GroupColumnCount(), 1);
        TdxTreeListNode* group = Grid->Items(0);
        ASSERT_TRUE(group->GetHasChildren());
        group->SetExpanded(true);
        group->GetFirstChild()->SetSelected(true);
        ASSERT_EQ(Grid->GetSelectedCount(), 1);
        EXPECT_EQ(Grid->CanNodeSelected(group), ext);
    }
}

TEST_F(SelectionTest, ARangeByNodeMergesWithTheSelection) {
    OpenMultiSelect(false);
    NodeOf(6)->SetSelected(true);
    Grid->SelectRange(NodeOf(2), NodeOf(4));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{2, 3, 4, 6}));
    // Entries stay in identity order, so look-ups by node keep working.
    for (int i = 1; i < Grid->GetSelectedCount(); ++i)
        EXPECT_TRUE(std::less<TdxTreeListNode*>()(Grid->GetSelectedNode(i - 1), Grid->GetSelectedNode(i)));
}

TEST_F(SelectionTest, ARangeByBookmarkFocusesEachRowAndComesBack) {
    OpenMultiSelect(true);
    Grid->SetFocusedNode(NodeOf(1));
    Grid->SelectRange(NodeOf(5), NodeOf(3));
    EXPECT_EQ(SelectedIds(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Grid->GetFocusedNode(), NodeOf(1));
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 1);
}

TEST_F(SelectionTest, ARecordWhoseKeyIsNotItsOwnIsNotDeletedByKey) {
    // Sound: Locate would find the first record with the key, not the selected one.
    auto cards = SixCards();
    cards.push_back({2, "Dvojník Karel", "3.A", 1, ""});
    Fill(cards);
    Grid->SetUseBookmarks(false);
    Grid->SetOptionsBehavior(Grid->GetOptionsBehavior() | (1u << edgoMultiSelect));
    OpenLoadAll();
    TdxTreeListNode* twin = Grid->Items(Grid->Count() - 1);
    ASSERT_EQ(static_cast<TdxDBGridNode*>(twin)->KeyValue.AsInteger(), 2);
    twin->SetSelected(true);
    try {
        Grid->DeleteSelection();
        FAIL() << "a key two records share was used to delete";
    } catch (const EdxDBGridError& e) {
        EXPECT_EQ(std::string(e.what()), "Vybraný záznam nelze smazat: jeho klíč ID má i jiný záznam.");
    }
    EXPECT_EQ(StoredIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 2}));
}
