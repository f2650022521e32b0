// The report tree: the report's objects, nested and fully expanded, and its selection in both
// directions with the designer's.

#include <cmath>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ActnList.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxReportTree.h"

namespace {

class ReportTreeTest : public DesignerTest {
protected:
    void SetUp() override {
        auto* page = AddPage("Page1");
        Band = new TfrxMasterData(page);
        Band->SetName("MasterData1");
        Band->SetBounds(0, 20, 700, 100);
        Memo1 = new TfrxMemoView(Band);
        Memo1->SetName("Memo1");
        Memo1->SetBounds(10, 5, 100, 20);
        Memo2 = new TfrxMemoView(Band);
        Memo2->SetName("Memo2");
        Open();
        Tree = Form->ReportTreeForm;
        Tree->OnSelectionChanged = [this](TObject*) { ++Changes; };
        Tree->UpdateItems();
    }
    int IndexOf(TObject* object) const {
        for (int i = 0; i < Tree->NodeCount(); ++i)
            if (Tree->NodeObject(i) == object) return i;
        return -1;
    }
    TfrxMasterData* Band = nullptr;
    TfrxMemoView *Memo1 = nullptr, *Memo2 = nullptr;
    TfrxReportTreeForm* Tree = nullptr;
    int Changes = 0;
};

TEST_F(ReportTreeTest, ShowsTheObjectsNestedAndExpandedWithTheirPictures) {
    const struct {
        const char* Text;
        int Image;
    } expected[] = {
        {"Report", 76},
        {"Page1", 77},
        {"MasterData1", 79},
        {"Memo1", 75},
        {"Memo2", 75},
    };
    ASSERT_EQ(Tree->NodeCount(), int(std::size(expected)));
    for (int i = 0; i < Tree->NodeCount(); ++i) {
        EXPECT_EQ(Tree->Node(i)->GetText(), expected[i].Text);
        int depth = 0;  // nested as the objects are
        for (TfrxComponent* p = Tree->NodeObject(i)->GetParent(); p; p = p->GetParent()) ++depth;
        EXPECT_EQ(Tree->Node(i)->GetLevel(), depth) << expected[i].Text;
        EXPECT_EQ(Tree->NodeImage(i), expected[i].Image);
        EXPECT_TRUE(Tree->Node(i)->IsVisible()) << expected[i].Text;
    }
    EXPECT_EQ(Tree->GetName(), "frxReportTreeForm");
    EXPECT_EQ(Tree->GetCaption(), "Strom Reportu");
    // A new name shows after the next rebuild.
    Memo2->SetName("Prumer");
    Tree->UpdateItems();
    EXPECT_EQ(Tree->Node(IndexOf(Memo2))->GetText(), "Prumer");
}

TEST_F(ReportTreeTest, SelectionFollowsTheDesignerAndTheUserChoiceSelectsOneObject) {
    TList* selected = Form->SelectedObjects();
    selected->Clear();
    selected->Add(Memo2);
    selected->Add(Memo1);
    Tree->UpdateSelection();
    EXPECT_EQ(Tree->Tree->GetSelected(), Tree->Node(IndexOf(Memo2)));
    EXPECT_EQ(Changes, 0);  // following the designer is no choice of the user
    // An object the tree does not hold leaves the selection as it was.
    TfrxMemoView stray(nullptr);
    selected->Clear();
    selected->Add(&stray);
    Tree->UpdateSelection();
    EXPECT_EQ(Tree->Tree->GetSelected(), Tree->Node(IndexOf(Memo2)));

    // The band's row clicked in the tree.
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    const TRect r = Tree->Tree->NodeRect(Tree->Node(IndexOf(Band)), true);
    TestKit::Click(Tree->Tree, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(Tree->Tree->GetSelected(), Tree->Node(IndexOf(Band)));
    ASSERT_EQ(selected->Count(), 1);
    EXPECT_EQ(selected->Items(0), Band);
    EXPECT_GE(Changes, 1);
}

// A move changes nothing the tree shows: its nodes stay (a collapsed branch stays collapsed, the
// list does not jump); deleting an object changes it, and the tree is built again.
TEST_F(ReportTreeTest, AMoveKeepsTheNodesAndADeletionRebuildsThem) {
    TestKit::ShowAndActivate(Form.get());
    TDesignerWorkspace* ws = Form->Workspace;
    auto at = [ws](double x, double y) {
        return TPoint{int(std::lround(x * ws->GetScale())), int(std::lround(y * ws->GetScale()))};
    };
    const double x = Memo1->GetAbsLeft() + 5, y = Memo1->GetAbsTop() + 5, left = Memo1->GetLeft();
    const int count = Tree->NodeCount();
    TTreeNode* node = Tree->Node(IndexOf(Memo1));
    TestKit::MouseDown(ws, at(x, y));
    TestKit::MouseMove(ws, at(x + 30, y), Qt::LeftButton);
    TestKit::MouseUp(ws, at(x + 30, y));
    TestKit::ProcessEvents();
    ASSERT_GT(Memo1->GetLeft(), left) << "the memo was moved";
    ASSERT_EQ(Tree->NodeCount(), count);
    EXPECT_EQ(Tree->Node(IndexOf(Memo1)), node) << "the same node, not a new tree";
    EXPECT_EQ(Tree->Tree->GetSelected(), node);

    ChooseFromMenuBar(Form.get(), Form->DeleteCmd);  // Edit > Delete
    TestKit::ProcessEvents();
    EXPECT_EQ(Tree->NodeCount(), count - 1);
    EXPECT_GE(IndexOf(Memo2), 0);
    for (int i = 0; i < Tree->NodeCount(); ++i) EXPECT_NE(Tree->Node(i)->GetText(), "Memo1");
}

}  // namespace
