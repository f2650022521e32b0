// The designer's report and data trees as the user sees them: every node with its picture from
// the button strip, and in the data tree the nodes that hold others in bold.

#include <QDir>
#include <QImage>

#include "tests/report/designer/DesignerFixture.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxReportTree.h"

namespace {

// Fixture whose report has one page with a master band holding a memo, plus a user dataset "Vys"
// with three fields; both designer trees are rebuilt at the end so each test starts from this
// content.
class TreeImagesTest : public DesignerTest {
protected:
    void SetUp() override {
        // The collapsed list is reached through the class rather than a form, so it is cleared
        // both before and after each test; without that, state left by one test could carry into
        // the next test's trees.
        TfrxDataTreeForm::SavedCollapsedList().clear();
        auto* page = AddPage("Page1");
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        (new TfrxMemoView(band))->SetName("Memo1");
        Open();
        // The dataset is added after Open, so the trees only show it once the explicit UpdateItems
        // calls below rebuild them.
        DS = new TfrxUserDataSet(&Report);
        DS->SetUserName("Vys");
        for (const char* f : {"Jmeno", "Prijmeni", "Trida"}) DS->GetFields()->Add(f);
        Report.DataSets()->Add(DS);
        Form->ReportTreeForm->UpdateItems();
        Form->DataTreeForm->UpdateItems();
    }
    void TearDown() override { TfrxDataTreeForm::SavedCollapsedList().clear(); }
    // Shows and activates the form and processes pending events before grabbing, so the grab
    // reflects the painted window; the grab must not be null even when nothing is saved, and a
    // file is written only when KAROMIL_SHOT_DIR is set, with mkpath creating any missing folders.
    static void Save(TCustomForm* control, const char* file) {
        TestKit::ShowAndActivate(control);
        TestKit::ProcessEvents();
        const QImage shot = TestKit::Grab(control);
        EXPECT_FALSE(shot.isNull());
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(QString::fromUtf8(dir));
        shot.save(QString::fromUtf8(dir) + "/" + file);
    }
    TfrxUserDataSet* DS = nullptr;
};

TEST_F(TreeImagesTest, ReportTreeNodesShowTheirPictures) {
    TfrxReportTreeForm* tree = Form->ReportTreeForm;
    // The pointers are compared, so the tree must use the resources' own button list.
    EXPECT_EQ(tree->Tree->GetImages(), frxGetResources()->GetButtonImages());
    // The strip holds every picture the trees use, so none is left out when painting.
    EXPECT_GT(frxGetResources()->GetButtonImages()->Count(), 80);
    ASSERT_GT(tree->NodeCount(), 0);
    // Every node's image index must match what NodeImage computes for that row, and no report-tree
    // node is bold; the node text is streamed so a failure names the node.
    for (int i = 0; i < tree->NodeCount(); ++i) {
        EXPECT_EQ(tree->Node(i)->GetImageIndex(), tree->NodeImage(i)) << tree->Node(i)->GetText();
        EXPECT_FALSE(tree->Node(i)->GetBold()) << tree->Node(i)->GetText();
    }
    tree->SetBounds(0, 0, 200, 160);
    Save(tree, "report-tree-images.png");
}

TEST_F(TreeImagesTest, DataTreeShowsPicturesAndHoldersInBold) {
    TfrxDataTreeForm* data = Form->DataTreeForm;
    // The same two rules are checked in all three trees of the data tree form.
    for (TTreeView* tree : {data->DataTree, data->VariablesTree, data->FunctionsTree}) {
        EXPECT_EQ(tree->GetImages(), frxGetResources()->GetButtonImages()) << tree->GetName();
        ASSERT_GT(tree->GetItems()->Count(), 0) << tree->GetName();
        for (int i = 0; i < tree->GetItems()->Count(); ++i) {
            TTreeNode* n = tree->GetItems()->Item(i);
            EXPECT_EQ(n->GetImageIndex(), data->NodeImage(n)) << n->GetText();
            // A node is bold exactly when it has children, so the text in the message points at
            // the node breaking the rule.
            EXPECT_EQ(n->GetBold(), n->HasChildren()) << n->GetText();
        }
    }
    // A rebuild keeps the rule: a dataset without fields is no longer bold.
    DS->GetFields()->Clear();
    data->UpdateItems();
    // Item 0 is the root; after the rebuild it still holds the dataset node, so it stays bold,
    // while the dataset, now without fields, has no children and is not bold.
    TTreeNode* root = data->DataTree->GetItems()->Item(0);
    ASSERT_EQ(root->Count(), 1);
    EXPECT_TRUE(root->GetBold());
    EXPECT_FALSE(root->Item(0)->GetBold());
    // The field is put back and the tree rebuilt so the saved picture shows the full tree.
    DS->GetFields()->Add("Jmeno");
    data->UpdateItems();
    data->SetBounds(0, 0, 220, 300);
    Save(data, "data-tree-images.png");
}

}  // namespace
