// The data tree: datasets with their fields, variables and functions, the kept collapsed
// datasets, and the text each kind of node inserts.

#include <QDir>
#include <QImage>

#include "tests/report/designer/DesignerFixture.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxVariables.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesignerTools.h"

namespace {

// Fixture that opens the designer and points Tree at the form's data tree, with helpers to add
// datasets, find nodes by their text and read what a selected node inserts.
class DataTreeTest : public DesignerTest {
protected:
    void SetUp() override {
        // The collapsed list is static and outlives every form, so it is emptied before Open;
        // otherwise an earlier test's collapsed datasets would stay collapsed here.
        TfrxDataTreeForm::SavedCollapsedList().clear();
        Open();
        Tree = Form->DataTreeForm;
    }
    void TearDown() override { TfrxDataTreeForm::SavedCollapsedList().clear(); }
    // The new dataset is owned by Report, takes its fields in the given order and is added to the
    // report's datasets, so the next UpdateItems lists it.
    TfrxUserDataSet* AddDataSet(const std::string& name, std::initializer_list<const char*> fields) {
        auto* ds = new TfrxUserDataSet(&Report);
        ds->SetUserName(name);
        for (const char* f : fields) ds->GetFields()->Add(f);
        Report.DataSets()->Add(ds);
        return ds;
    }
    // Scans every node at every level and returns the first exact text match, or nullptr when
    // there is none; with duplicate texts the earliest node wins.
    static TTreeNode* Find(TTreeView* tree, const std::string& text) {
        for (int i = 0; i < tree->GetItems()->Count(); ++i)
            if (tree->GetItems()->Item(i)->GetText() == text) return tree->GetItems()->Item(i);
        return nullptr;
    }
    // Sets the tab first, then selects the node in the given tree and returns GetFieldName's text;
    // a node that is not found is reported with its text by the expectation.
    std::string Insert(int tab, TTreeView* tree, const std::string& text) {
        Tree->Tabs->SetActivePageIndex(tab);
        TTreeNode* node = Find(tree, text);
        EXPECT_NE(node, nullptr) << text;
        tree->SetSelected(node);
        return Tree->GetFieldName();
    }
    TfrxDataTreeForm* Tree = nullptr;
};

// With no datasets the data tree holds a single root, drawn with image 53; the captions are
// checked as the Czech resources give them.
TEST_F(DataTreeTest, AReportWithoutDatasetsShowsOnlyTheNoDataRoot) {
    Tree->UpdateItems();
    ASSERT_EQ(Tree->DataTree->GetItems()->Count(), 1);
    EXPECT_EQ(Tree->DataTree->GetItems()->Item(0)->GetText(), "Nedostupná data");
    EXPECT_EQ(Tree->NodeImage(Tree->DataTree->GetItems()->Item(0)), 53);
    EXPECT_EQ(Tree->GetName(), "frxDataTreeForm");
    EXPECT_EQ(Tree->DataTS->GetCaption(), "Data");
    EXPECT_EQ(Tree->VariablesTS->GetCaption(), "Proměnné");
    EXPECT_EQ(Tree->FunctionsTS->GetCaption(), "Funkce");
    EXPECT_EQ(Tree->InsFieldCB->GetCaption(), "Vytvořit pole");
    EXPECT_EQ(Tree->InsCaptionCB->GetCaption(), "Vytvořit nadpis");
}

TEST_F(DataTreeTest, EachNodeInsertsItsOwnKindOfText) {
    AddDataSet("Vys", {"Jmeno", "Trida"});
    AddDataSet("Prazdna", {});
    Report.Variables()->Add()->SetName(" Škola");  // a category is a name led by a blank
    Report.Variables()->AddVariable("Škola", "Nazev", Variant(std::string("'ZŠ'")));
    Report.Variables()->Add()->SetName(" Prázdná");
    Tree->UpdateItems();
    // Tab 0 means the data tree and tab 1 the variables tree; an empty Inserted string means the
    // node inserts nothing, as for roots and for datasets that have fields.
    const struct {
        int Tab;
        const char* Node;
        const char* Inserted;
    } cases[] = {
        {0, "Jmeno", "<Vys.\"Jmeno\">"},
        {0, "Prazdna", "<Prazdna.\"Prazdna\">"},  // a dataset without fields names itself
        {0, "Vys", ""},  // a dataset node with fields
        {0, "Data", ""},  // the root
        {1, "Nazev", "<Nazev>"},
        {1, "Page#", "<Page#>"},
        {1, "Prázdná", "<Prázdná>"},  // a category without variables
        {1, "Systémové proměnné", ""},
    };
    for (const auto& c : cases) {
        TTreeView* tree = c.Tab == 0 ? Tree->DataTree : Tree->VariablesTree;
        EXPECT_EQ(Insert(c.Tab, tree, c.Node), c.Inserted) << c.Node;
    }
    EXPECT_EQ(Tree->NodeImage(Find(Tree->DataTree, "Jmeno")), 54);
    EXPECT_EQ(Tree->NodeImage(Find(Tree->VariablesTree, "Page#")), 80);
    // The last case ran on tab 1, so the data tab is no longer active.
    EXPECT_TRUE(Tree->IsDataTabActive() == false);
}

TEST_F(DataTreeTest, CollapsedDatasetsStayCollapsedAcrossRebuildsAndWindows) {
    AddDataSet("A", {"x"});
    AddDataSet("BA", {"y"});
    AddDataSet("C", {"z"});
    Tree->UpdateItems();
    // Collapsing BA and rebuilding makes UpdateItems save the name and then restore the collapsed
    // state from the saved list.
    Find(Tree->DataTree, "BA")->SetExpanded(false);
    Tree->UpdateItems();
    // "BA," holds "A,": A stays collapsed with it.
    EXPECT_FALSE(Find(Tree->DataTree, "BA")->GetExpanded());
    EXPECT_FALSE(Find(Tree->DataTree, "A")->GetExpanded());
    EXPECT_TRUE(Find(Tree->DataTree, "C")->GetExpanded());
    TComponent editor(nullptr);  // an editor window that embeds its own tree
    {
        // The first form lives only inside this block; once it is destroyed the shared list reads
        // "C,", so the second form, built on the same editor, starts with C collapsed.
        TfrxDataTreeForm first(&editor, &Report);
        first.UpdateItems();
        Find(first.DataTree, "C")->SetExpanded(false);
    }
    EXPECT_EQ(TfrxDataTreeForm::SavedCollapsedList(), "C,");
    TfrxDataTreeForm second(&editor, &Report);
    second.UpdateItems();
    EXPECT_FALSE(Find(second.DataTree, "C")->GetExpanded());
}

TEST_F(DataTreeTest, FunctionsAreGroupedByCategoryAndInsertACallSkeleton) {
    Tree->UpdateItems();
    TTreeNodes* items = Tree->FunctionsTree->GetItems();
    ASSERT_GT(items->Count(), 0);
    EXPECT_EQ(items->Item(0)->GetText(), "Funkce");
    TTreeNode* copy = nullptr;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i)->GetText().rfind("Copy(", 0) == 0) copy = items->Item(i);
    ASSERT_NE(copy, nullptr);
    // Page 2 is the functions tab; Copy's three arguments leave two commas in the inserted
    // skeleton.
    Tree->Tabs->SetActivePageIndex(2);
    Tree->FunctionsTree->SetSelected(copy);
    EXPECT_EQ(Tree->GetFieldName(), "Copy(,,)") << copy->GetText();
    // The name label's caption puts "Copy(" at offset 9.
    EXPECT_EQ(Tree->FunctionNameL->GetCaption().find("Copy("), 9u) << Tree->FunctionNameL->GetCaption();
    EXPECT_EQ(Tree->FunctionDescL->GetCaption(), "Vrátí podřetězec řetězce");
}

// A picture for looking at by eye; written only when KAROMIL_SHOT_DIR names a folder.
TEST_F(DataTreeTest, Screenshot) {
    AddDataSet("Vys", {"Jmeno", "Prijmeni", "Trida", "Znamka1A"});
    AddDataSet("Prefs", {"Skola", "Adresa"});
    Tree->UpdateItems();
    // The size is fixed and events are processed before Grab so the picture is painted; its width
    // must match the form's.
    Tree->SetBounds(0, 0, 220, 360);
    TestKit::ShowAndActivate(Tree);
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Tree);
    EXPECT_EQ(shot.width(), Tree->GetWidth());
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    // Without the variable the test ends after the width check; mkpath creates the folder if it is
    // missing.
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    shot.save(QString::fromUtf8(dir) + "/data-tree.png");
}

}  // namespace
