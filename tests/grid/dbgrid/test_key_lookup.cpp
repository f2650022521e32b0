// The grid finds the row of the dataset's record by its key, and keeps what it found before
// aside so the next lookup is one step instead of a walk of every row. What it keeps must never
// outlive a change of the rows: after a record is inserted, deleted or re-keyed through the grid,
// a filter, a regroup and an ungroup, a walk of the dataset that returns to its record and then
// every record visited in turn must each leave the focus on the row of that record, a row the
// grid still holds.

#include <functional>
#include <set>

#include "tests/grid/dbgrid/DBGridKeysFixture.h"
#include "grid/dbgrid/dxDBGridFilter.h"

using namespace dbgtest;

namespace {

class KeyLookup : public DBGridKeysFixture {
protected:
    void SetUp() override {
        DBGridKeysFixture::SetUp();
        Fill(ManyCards(8));
        Col("ID");
        Col("Jmeno");
        Col("Trida");
        Grid->SetShowGroupPanel(true);
        OpenShownLoadAll({});
        Grid->LoadOptions.SmartRefresh = true;
        ClickHeader(1);  // by name
        Grid->SetFocus();
        TestKit::ProcessEvents();
    }
    TdxDBTreeListColumn* Column(const char* field) { return Grid->ColumnByFieldName(field); }

    static int KeyOf(TdxTreeListNode* node) {
        while (node && node->GetHasChildren()) node = node->GetFirstChild();
        return node ? static_cast<TdxDBGridNode*>(node)->KeyValue.AsInteger() : -1;
    }
    // The record nodes' keys, and whether node is one of the grid's nodes now.
    std::multiset<int> NodeKeys() {
        std::multiset<int> keys;
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (!n->GetHasChildren()) keys.insert(KeyOf(n));
        return keys;
    }
    bool Holds(TdxTreeListNode* node) {
        for (TdxTreeListNode* n = Grid->GetFirstNode(); n; n = n->GetNext())
            if (n == node) return true;
        return false;
    }
    std::vector<int> RecordKeys() {
        std::vector<int> keys;
        WalkAndBack({}, [&] { keys.push_back(DS->FieldByName("ID")->GetAsInteger()); });
        return keys;
    }
    // The focused row stands for the dataset's record (a group row for the first record of a
    // folded group) and is a row of the grid.
    void ExpectFocusOnRecord(const std::string& where) {
        TdxTreeListNode* focused = Grid->GetFocusedNode();
        ASSERT_NE(focused, nullptr) << where;
        EXPECT_TRUE(Holds(focused)) << where;
        EXPECT_EQ(KeyOf(focused), DS->FieldByName("ID")->GetAsInteger()) << where;
    }
    // Every record in turn, twice (the second round is answered by what the first kept): the
    // focus follows each record the grid shows and stays on a row of the grid for the others.
    void VisitEveryRecord() {
        const std::multiset<int> shown = NodeKeys();
        for (int round = 0; round < 2; ++round)
            for (int id : RecordKeys()) {
                ASSERT_TRUE(DS->Locate("ID", Variant(id), {}));
                TestKit::ProcessEvents();
                const std::string where = "record " + std::to_string(id) + ", round " + std::to_string(round);
                if (shown.count(id)) {
                    ExpectFocusOnRecord(where);
                } else {
                    ASSERT_NE(Grid->GetFocusedNode(), nullptr) << where;
                    EXPECT_TRUE(Holds(Grid->GetFocusedNode())) << where;
                    EXPECT_NE(KeyOf(Grid->GetFocusedNode()), id) << where;
                }
            }
    }
    // A program's walk of the grid's dataset from record id back to it.
    void WalkFromAndBack(int id) {
        ASSERT_TRUE(DS->Locate("ID", Variant(id), {}));
        TestKit::ProcessEvents();
        WalkAndBack();
        ExpectFocusOnRecord("after the walk from " + std::to_string(id));
    }
    // The focus on the record with key id, in the column of field, by the keyboard.
    void FocusCell(int id, const char* field) {
        ASSERT_TRUE(DS->Locate("ID", Variant(id), {}));
        TestKit::ProcessEvents();
        ASSERT_EQ(KeyOf(Grid->GetFocusedNode()), id);
        Grid->SetFocus();
        TestKit::ProcessEvents();
        const int column = Column(field)->GetIndex();
        for (int i = 0; i < 4 && Grid->GetFocusedAbsoluteColumn() > column; ++i) TestKit::Key(Qt::Key_Left);
        for (int i = 0; i < 4 && Grid->GetFocusedAbsoluteColumn() < column; ++i) TestKit::Key(Qt::Key_Right);
        ASSERT_EQ(Grid->GetFocusedAbsoluteColumn(), column);
    }
    void Type(const std::string& text) {
        for (char ch : text) {
            const int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : int(ch);
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    }
    void PostByLeavingTheRow() {
        Press(VK_DOWN);
        TestKit::ProcessEvents();
        ASSERT_EQ(DS->State(), dsBrowse);
    }
    void Drag(TPoint from, TPoint to) {
        TestKit::MouseDown(Grid, from);
        TestKit::MouseMove(Grid, TPoint{from.X + 10, from.Y}, Qt::LeftButton);
        TestKit::MouseMove(Grid, to, Qt::LeftButton);
        TestKit::MouseUp(Grid, to);
        TestKit::ProcessEvents();
    }
};

struct Change {
    const char* Name;
    std::function<void()> Do;
    std::multiset<int> Rows;  // the keys of the record rows afterwards
    bool MovesRows = true;  // adds, frees, moves or re-keys a row (a fold does none of these)
};

}  // namespace

TEST_F(KeyLookup, AfterEveryChangeOfTheRowsTheFocusFindsTheRightRow) {
    const std::vector<Change> changes{
        {"a record inserted with Insert",
            [this] {
                FocusCell(2, "ID");
                Press(VK_INSERT);
                ASSERT_EQ(DS->State(), dsInsert);
                Type("9");
                TestKit::Key(Qt::Key_Right);
                Type("Adamek");
                // A new row is not left by the arrows (that would post or lose it): the
                // form's save button posts it.
                DS->Post();
                TestKit::ProcessEvents();
            },
            {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a record deleted with Ctrl+Delete",
            [this] {
                FocusCell(3, "Jmeno");
                AnswerBoxes(IDOK);
                Press(VK_DELETE, {ssCtrl});
            },
            {1, 2, 4, 5, 6, 7, 8, 9}},
        {"a key typed over another",
            [this] {
                FocusCell(4, "ID");
                Type("40");
                PostByLeavingTheRow();
            },
            {1, 2, 5, 6, 7, 8, 9, 40}},
        {"a filter chosen in the header's list",
            [this] {
                Grid->GetFilter()->SetActive(true);
                Grid->HeaderDropDownClick(Column("Trida")->GetIndex());
                TdxDBGridFilterPopupListBox* list = Grid->FilterDropDown();
                ASSERT_NE(list, nullptr);
                const int item = list->GetItems()->IndexOf("3.C");
                ASSERT_GE(item, 0);
                list->SetItemIndex(item);
                list->CloseUp(true);
                TestKit::ProcessEvents();
            },
            {6, 7, 8}},
        {"the filter cleared in the header's list",
            [this] {
                Grid->HeaderDropDownClick(Column("Trida")->GetIndex());
                TdxDBGridFilterPopupListBox* list = Grid->FilterDropDown();
                ASSERT_NE(list, nullptr);
                list->SetItemIndex(0);  // "(All)"
                list->CloseUp(true);
                TestKit::ProcessEvents();
            },
            {1, 2, 5, 6, 7, 8, 9, 40}},
        {"a header dragged onto the group panel",
            [this] {
                TdxTreeListDrawInfo info;
                Grid->CalcRectInfo(info);
                const TRect panel = info.GroupPanelRect;
                Drag(Middle(HeaderRect(Column("Trida")->GetIndex())),
                    TPoint{panel.Left + 40, (panel.Top + panel.Bottom) / 2});
                ASSERT_EQ(Grid->GroupColumnCount(), 1);
            },
            {1, 2, 5, 6, 7, 8, 9, 40}},
        {"a group folded",
            [this] {
                Grid->SetFocusedNode(Grid->Items(0));
                Press(VK_LEFT);
                ASSERT_FALSE(Grid->Items(0)->GetExpanded());
            },
            {1, 2, 5, 6, 7, 8, 9, 40}, false},
        {"the group button dragged off the panel",
            [this] {
                TRect button;
                Grid->GetGroupColumnRect(0, button);
                Drag(Middle(button), TPoint{200, 200});
                ASSERT_EQ(Grid->GroupColumnCount(), 0);
            },
            {1, 2, 5, 6, 7, 8, 9, 40}},
        {"a key typed over to one another record carries",
            [this] {
                FocusCell(5, "ID");
                Type("6");
                PostByLeavingTheRow();
            },
            {1, 2, 6, 6, 7, 8, 9, 40}},
    };
    // What the lookups keep is in use before the first change.
    VisitEveryRecord();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        const uint64_t stamp = Grid->GetNodesStamp();
        c.Do();
        if (HasFatalFailure()) return;
        if (c.MovesRows) EXPECT_NE(Grid->GetNodesStamp(), stamp) << "the change did not reach what the lookups keep";
        EXPECT_EQ(NodeKeys(), c.Rows);
        // From the first and the last record the grid shows.
        WalkFromAndBack(*NodeKeys().begin());
        WalkFromAndBack(*NodeKeys().rbegin());
        VisitEveryRecord();
        EXPECT_EQ(NodeKeys(), c.Rows);
    }
}

// With nothing changed, a walk of the dataset back to its record keeps every row as it was, and
// what the lookups keep stays in use.
TEST_F(KeyLookup, AWalkBackChangesNothingTheLookupsKeep) {
    VisitEveryRecord();
    const uint64_t stamp = Grid->GetNodesStamp();
    WalkFromAndBack(4);
    WalkFromAndBack(7);
    EXPECT_EQ(Grid->GetNodesStamp(), stamp);
}
