// The variables editor (categories, variables, the list as text, files), the expression
// editor behind the designer's InsertExpression, and the highlight editor.

#include <QDir>
#include <QImage>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxVariables.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxEditExpr.h"
#include "report/designer/frxEditHighlight.h"
#include "report/designer/frxEditStrings.h"
#include "report/designer/frxEditVar.h"
#include "report/designer/frxTreeEdit.h"
#include "report/output/frxCtrls.h"

namespace {

// Fixture for the variables, expression and highlight editors; its helpers flatten variable lists
// and trees into strings, so a whole structure is checked with one comparison.
class VariablesTest : public DesignerTest {
protected:
    // Tests install a ShowModal hook; clearing it here keeps a test's hook from answering the next
    // test's dialogs.
    void TearDown() override { SetShowModalHook(nullptr); }
    // The report's variables as "name=value" lines, categories with their blank.
    static std::string Dump(const TfrxVariables* v) {
        // Every item ends in ";"; for the school variables the result is " A=;x=1;y=<x> + 1;
        // B=;z='z';", and the leading blank marks the category items.
        std::string s;
        for (int i = 0; i < v->Count(); ++i)
            s += v->GetItem(i)->GetName() + "=" + VarToStr(v->GetItem(i)->GetValue()) + ";";
        return s;
    }
    // The tree as indented captions.
    static std::string Tree(const TfrxVarEditorForm& f) {
        std::string s;
        TTreeNodes* items = f.VarTree->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            s += std::string(size_t(items->Item(i)->GetLevel()), '-') + items->Item(i)->GetText() + ";";
        return s;
    }
    // Linear search that returns the first node with exactly this text, or nullptr when no node
    // has it; duplicate captions resolve to the earlier node.
    static TTreeNode* Find(TTreeView* tree, const std::string& text) {
        TTreeNodes* items = tree->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->GetText() == text) return items->Item(i);
        return nullptr;
    }
    static TTreeNode* Find(const TfrxVarEditorForm& f, const std::string& text) { return Find(f.VarTree, text); }
    // The report's dataset "Vys" with the one field "Jmeno".
    void AddVysDataSet() {
        auto* ds = new TfrxUserDataSet(&Report);
        ds->SetUserName("Vys");
        ds->GetFields()->Add("Jmeno");
        Report.DataSets()->Add(ds);
    }
    // Category items are the ones whose names begin with a blank; AddVariable then files a
    // variable under the category named without it. Variable y's value refers to x.
    void SchoolVariables() {
        TfrxVariables* v = Report.Variables();
        v->Add()->SetName(" A");
        v->AddVariable("A", "x", Variant(std::string("1")));
        v->AddVariable("A", "y", Variant(std::string("<x> + 1")));
        v->Add()->SetName(" B");
        v->AddVariable("B", "z", Variant(std::string("'z'")));
    }
    static void Shot(TControl* c, const char* name) {
        // The grab's width must match the control's, whether or not a folder is set; the picture
        // is saved only when KAROMIL_SHOT_DIR is set.
        const QImage shot = TestKit::Grab(c);
        EXPECT_EQ(shot.width(), c->GetWidth());
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(QString::fromUtf8(dir));
        shot.save(QString::fromUtf8(dir) + "/" + name);
    }
};

TEST_F(VariablesTest, TreeShowsCategoriesAndTheirVariables) {
    SchoolVariables();
    TfrxVarEditorForm form(nullptr, &Report);
    // The tree is empty until BuildTree fills it from the form's variables.
    form.BuildTree();
    EXPECT_EQ(form.GetCaption(), "Editor proměnných");
    EXPECT_EQ(form.NewCategoryB->GetCaption(), "Kategorie");
    EXPECT_EQ(Tree(form), "Proměnné;-A;--x;--y;-B;--z;");
    // Selecting a variable shows its expression; an edited expression is stored on the next
    // selection, and a variable may refer to another.
    form.VarTree->SetSelected(Find(form, "y"));
    EXPECT_EQ(form.ExprMemo->GetText(), "<x> + 1");
    form.ExprMemo->SetText("<x> * 2");
    // The memo is marked modified, so the text is written back when the selection moves on, as the
    // next selection shows.
    form.ExprMemo->SetModified(true);
    form.VarTree->SetSelected(Find(form, "A"));
    // A category has no expression, so the memo is emptied.
    EXPECT_EQ(form.ExprMemo->GetText(), "");
    EXPECT_EQ(VarToStr(form.Variables()->GetVariable("y")), "<x> * 2");

    TfrxVariables empty;
    // Only the form's list is emptied; the rebuilt tree then shows just the placeholder node.
    form.Variables()->Assign(&empty);
    form.BuildTree();
    EXPECT_EQ(Tree(form), "(Nedefinované proměnné);");
}

TEST_F(VariablesTest, DataTreeNodesGoIntoTheExpression) {
    SchoolVariables();
    TfrxVarEditorForm form(nullptr, &Report);
    form.BuildTree();
    form.VarTree->SetSelected(Find(form, "y"));
    TfrxDataTreeForm* data = form.DataTree();
    // Page 1 is the tab holding VariablesTree, where "x" is selected next.
    data->Tabs->SetActivePageIndex(1);
    TTreeNodes* items = data->VariablesTree->GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Item(i)->GetText() == "x") data->VariablesTree->SetSelected(items->Item(i));
    // The drop and double-click handlers themselves are under test: a drop is taken only from
    // the data tree, and only with something to insert (the drag tests drag with the mouse).
    const struct {
        TObject* Source;
        bool Accepted;
    } cases[] = {{data->VariablesTree, true}, {form.VarTree, false}, {nullptr, false}};
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer, so each case proves the handler
        // actually wrote it.
        bool accept = !c.Accepted;
        form.ExprMemo->OnDragOver(form.ExprMemo, c.Source, 0, 0, dsDragMove, accept);
        EXPECT_EQ(accept, c.Accepted);
    }
    form.ExprMemo->SetText("");
    // The drop and the double-click each insert "<x>" into the emptied memo, giving "<x><x>".
    form.ExprMemo->OnDragDrop(form.ExprMemo, data->VariablesTree, 0, 0);
    data->OnDblClick(data->VariablesTree);
    EXPECT_EQ(form.ExprMemo->GetText(), "<x><x>");
    // Moving the selection to the root writes the memo text back into y.
    form.VarTree->SetSelected(form.Root());  // the expression is stored
    EXPECT_EQ(VarToStr(form.Variables()->GetVariable("y")), "<x><x>");
}

TEST_F(VariablesTest, NewCategoriesAndVariablesTakeTheNextFreeNumber) {
    // The handlers themselves are under test: the numbering and where a new variable goes.
    TfrxVarEditorForm form(nullptr, &Report);
    form.BuildTree();
    // With no category in the list, NewVariable adds nothing.
    form.NewVariable();  // nothing without a category
    EXPECT_EQ(form.Variables()->Count(), 0);
    form.NewCategory();
    form.NewCategory();
    EXPECT_EQ(Tree(form), "Proměnné;-New Category1;-New Category2;");
    // Nothing selected: the last category.
    form.NewVariable();
    form.VarTree->SetSelected(Find(form, "New Category1"));
    form.NewVariable();
    form.VarTree->SetSelected(Find(form, "New Variable1"));
    // A selected variable sends the new one into its own category: New Variable3 joins New
    // Category2. Numbers count up across all categories.
    form.NewVariable();  // a selected variable: its own category
    EXPECT_EQ(Tree(form), "Proměnné;-New Category1;--New Variable2;-New Category2;--New Variable1;--New Variable3;");
    // The list order follows the tree: each category item is directly followed by its variables.
    EXPECT_EQ(Dump(form.Variables()), " New Category1=;New Variable2=; New Category2=;New Variable1=;New Variable3=;");
}

TEST_F(VariablesTest, RenameRefusesDuplicatesButTakesACaseChange) {
    // The handler itself is under test: the in-place edit's end for each kind of name.
    SchoolVariables();
    TfrxVarEditorForm form(nullptr, &Report);
    form.BuildTree();
    const struct {
        const char* Node;
        const char* Typed;
        bool Taken;
        const char* Shown;
    } cases[] = {
        {"x", "y", false, "x"},  // another variable's name
        {"x", "Y", false, "x"},  // case is ignored
        {"A", "B", false, "A"},  // another category
        {"A", "x", true, "x"},  // a category may take a variable's name
        {"z", "Z", true, "Z"},  // the item itself is no duplicate
        {"y", "  w  ", true, "w"},  // blanks at the ends are dropped
        {"Z", "", false, "Z"},
    };
    // The cases run in order on the same form, so later cases see the earlier renames: category A
    // has become x, and z has become Z, before the last case runs.
    for (const auto& c : cases) {
        Boxes.clear();
        TTreeNode* node = Find(form, c.Node);
        ASSERT_NE(node, nullptr) << c.Node;
        // RenameNode returns whether the name was taken; a refused name leaves the node's text
        // unchanged and shows exactly one message box.
        EXPECT_EQ(form.RenameNode(node, c.Typed), c.Taken) << c.Node << " -> " << c.Typed;
        EXPECT_EQ(node->GetText(), c.Shown) << c.Typed;
        EXPECT_EQ(Boxes.size(), c.Taken ? 0u : 1u) << c.Typed;
    }
    // Trace of the cases: category A took the name x, y became w after trimming, and z became Z.
    EXPECT_EQ(Dump(form.Variables()), " x=;x=1;w=<x> + 1; B=;Z='z';");
    EXPECT_EQ(Boxes.back(), "Chyba: Název nesmí být prázdný.");
    Boxes.clear();
    // The first child of category x is variable x; renaming it to "w" clashes with variable w.
    form.RenameNode(Find(form, "x")->GetFirstChild(), "w");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Chyba: Zdvojený název");
}

TEST_F(VariablesTest, InPlaceEditEndsWithEnterOrEsc) {
    SchoolVariables();
    TfrxVarEditorForm form(nullptr, &Report);
    // The form is shown so the Return key below reaches the in-place editor.
    TestKit::ShowAndActivate(&form);
    form.BuildTree();
    form.VarTree->SetSelected(Find(form, "x"));
    form.EditSelected();
    ASSERT_TRUE(form.InplaceEdit()->Editing());
    form.InplaceEdit()->Editor()->SetText("pocet");
    // Finish(false) stands for Esc: the typed text is dropped and the node keeps its name x.
    form.InplaceEdit()->Finish(false);  // Esc
    EXPECT_NE(Find(form, "x"), nullptr);
    form.EditSelected();
    form.InplaceEdit()->Editor()->SetText("pocet");
    TestKit::Key(Qt::Key_Return);
    EXPECT_FALSE(form.InplaceEdit()->Editing());
    EXPECT_NE(Find(form, "pocet"), nullptr);
    // Index 0 is the category item " A", so the renamed variable stays at index 1.
    EXPECT_EQ(form.Variables()->IndexOf("pocet"), 1);
    // No assertion follows; the form is destroyed with the in-place editor still open.
    form.EditSelected();  // the window goes while a name is being typed
    form.InplaceEdit()->Editor()->SetText("jine");
}

TEST_F(VariablesTest, ListTextRoundTripsAndRefusesDuplicates) {
    SchoolVariables();
    TfrxVarEditorForm form(nullptr, &Report);
    // Categories are written without indentation and variables with one leading blank, each line
    // ending in CRLF.
    EXPECT_EQ(form.ListText(), "A\r\n x\r\n y\r\nB\r\n z\r\n");
    // A new line without a blank is a category; values stay with their names.
    ASSERT_TRUE(form.ApplyListText("A\n y\n\n x\nz\n q\n"));
    EXPECT_EQ(Dump(form.Variables()), " A=;y=<x> + 1;x=1; z=;q=;");
    Boxes.clear();
    // X differs from x only in case and is refused; the call returns false, shows one box and
    // leaves the list as it was.
    EXPECT_FALSE(form.ApplyListText("A\n x\n X\n"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Chyba: Zdvojený název: X");
    EXPECT_EQ(Dump(form.Variables()), " A=;y=<x> + 1;x=1; z=;q=;");
    // Through the lines editor.
    SetShowModalHook([](TCustomForm* f) {
        auto* lines = dynamic_cast<TfrxStringsEditorForm*>(f);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->Memo->GetLines()->Text(), "A\r\n y\r\n x\r\nz\r\n q\r\n");
        lines->Memo->GetLines()->SetText("K\n v\n");
        f->SetModalResult(mrOk);
    });
    form.EditList();
    EXPECT_EQ(Tree(form), "Proměnné;-K;--v;");
    // After the rebuild from the edited text, the root is selected.
    EXPECT_EQ(form.VarTree->GetSelected(), form.Root());
}

TEST_F(VariablesTest, UncategorisedVariablesAreVariablesForEveryCommand) {
    TfrxVariables* v = Report.Variables();
    // Names without a leading blank are variables outside any category.
    v->Add()->SetName("a");
    v->Add()->SetName("b");
    TfrxVarEditorForm form(nullptr, &Report);
    form.BuildTree();
    EXPECT_EQ(Tree(form), "Proměnné;-a;-b;");
    form.VarTree->SetSelected(Find(form, "a"));
    // With a top-level variable selected, the new variable is also placed at top level.
    form.NewVariable();
    form.RenameNode(Find(form, "b"), "c");
    form.VarTree->SetSelected(Find(form, "a"));
    form.DeleteSelected();
    EXPECT_EQ(Tree(form), "Proměnné;-c;-New Variable1;");
    EXPECT_EQ(Dump(form.Variables()), "c=;New Variable1=;");
    // A category added later does not hide them.
    form.NewCategory();
    // After the rebuild, the uncategorised variables are still listed before the new category.
    form.BuildTree();
    EXPECT_EQ(Tree(form), "Proměnné;-c;-New Variable1;-New Category1;");
}

TEST_F(VariablesTest, OkWritesTheCopyCancelLeavesTheReport) {
    SchoolVariables();
    const std::string before = Dump(Report.Variables());
    {
        TfrxVarEditorForm form(nullptr, &Report);
        SetShowModalHook([&](TCustomForm*) {
            form.RenameNode(Find(form, "A"), "Třída");
            form.VarTree->SetSelected(Find(form, "z"));
            form.DeleteSelected();
            PressControl(form.CancelB);
        });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    // The rename and the delete were made on the form's copy; Cancel leaves the report's variables
    // as they were.
    EXPECT_EQ(Dump(Report.Variables()), before);
    TfrxVarEditorForm form(nullptr, &Report);
    SetShowModalHook([&](TCustomForm*) {
        form.VarTree->SetSelected(Find(form, "x"));
        form.ExprMemo->SetText("42");
        form.ExprMemo->SetModified(true);
        // OK first stores the pending memo text into x, then the copy is written to the report.
        PressControl(form.OkB);  // the pending expression is stored first
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(Dump(Report.Variables()), " A=;x=42;y=<x> + 1; B=;z='z';");
    // The ini file is held in a unique_ptr, so it is freed when the test ends.
    std::unique_ptr<TCustomIniFile> ini(Report.GetIniFile());
    // The place is kept on hide, with the window no longer visible.
    EXPECT_TRUE(ini->ValueExists("Form.TfrxVarEditorForm", "Left"));
    EXPECT_FALSE(ini->ReadBool("Form.TfrxVarEditorForm", "Visible", true));
    EXPECT_EQ(ini->ReadInteger("Form.TfrxVarEditorForm", "Split1Pos", 0), 76);
}

// The window's wiring: each tool button clicked and each key of the tree pressed, and what it
// reaches in the list being edited; the closing buttons decide what the report keeps.
TEST_F(VariablesTest, EveryToolButtonAndTreeKeyReachesItsCommand) {
    SchoolVariables();
    TempFolder dir;
    TfrxVarEditorForm form(nullptr, &Report);
    // Clicks 8 px into the node's rectangle at half its height, then checks the click really
    // selected that node.
    auto row = [&](const std::string& text) {
        TTreeNode* node = Find(form, text);
        ASSERT_NE(node, nullptr) << text;
        const TRect r = form.VarTree->NodeRect(node, true);
        TestKit::Click(form.VarTree, {r.Left + 8, (r.Top + r.Bottom) / 2});
        TestKit::ProcessEvents();
        ASSERT_EQ(form.VarTree->GetSelected(), node) << text;
    };
    // The tree takes the focus first so the key goes to its handler.
    auto key = [&](int k) {
        form.VarTree->SetFocus();
        TestKit::Key(k);
        TestKit::ProcessEvents();
    };
    // Escape closes an in-place editor still open from the previous case before the next row is
    // clicked.
    auto escape = [] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); };
    std::vector<std::string> modals;
    // The cases depend on each other: New Variable1 is added to B and deleted, added again to A
    // through the Insert key and deleted again, and SaveB writes the file that LoadB reads back
    // after New Category1 is deleted.
    const struct {
        const char* Name;
        std::function<void()> Press;
        std::function<bool()> Reached;
    } cases[] = {
        {"NewCategoryB",
            [&] {
                row("B");
                PressControl(form.NewCategoryB);
            },
            [&] { return Find(form, "New Category1") != nullptr; }},
        {"NewVarB",
            [&] {
                escape();
                row("z");
                PressControl(form.NewVarB);
            },
            [&] { return Find(form, "New Variable1") && Find(form, "New Variable1")->GetParent() == Find(form, "B"); }},
        {"EditB",
            [&] {
                escape();
                row("x");
                PressControl(form.EditB);
            },
            [&] { return form.InplaceEdit()->Editing(); }},
        {"DeleteB",
            [&] {
                escape();
                row("New Variable1");
                PressControl(form.DeleteB);
            },
            [&] { return !Find(form, "New Variable1"); }},
        {"Insert key",
            [&] {
                row("y");
                key(Qt::Key_Insert);
            },
            [&] { return Find(form, "New Variable1") && Find(form, "New Variable1")->GetParent() == Find(form, "A"); }},
        {"Delete key",
            [&] {
                escape();
                row("New Variable1");
                key(Qt::Key_Delete);
            },
            [&] { return !Find(form, "New Variable1"); }},
        {"Enter key",
            [&] {
                row("y");
                key(Qt::Key_Return);
            },
            [&] { return form.InplaceEdit()->Editing(); }},
        {"EditListB",
            [&] {
                escape();
                modals.clear();
                PressControl(form.EditListB);
            },
            [&] { return modals == std::vector<std::string>{"TfrxStringsEditorForm"}; }},
        {"SaveB",
            [&] {
                // The queued answer is the file name the next file dialog returns.
                FileAnswers = {dir.File("slovnik.fd3")};
                PressControl(form.SaveB);
            },
            [&] { return std::filesystem::exists(dir.File("slovnik.fd3")); }},
        {"LoadB",
            [&] {
                row("New Category1");
                PressControl(form.DeleteB);
                FileAnswers = {dir.File("slovnik.fd3")};
                PressControl(form.LoadB);
            },
            [&] { return Find(form, "New Category1") != nullptr; }},
    };
    // The cases run inside the form's modal loop; any other modal form (the lines editor from
    // EditListB) is recorded by class name and cancelled.
    SetShowModalHook([&](TCustomForm* f) {
        if (f != &form) {
            modals.push_back(f->ClassName());
            f->SetModalResult(mrCancel);
            return;
        }
        TestKit::ProcessEvents();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            c.Press();
            EXPECT_TRUE(c.Reached()) << Tree(form);
        }
        escape();
        PressControl(form.CancelB);
        // If Cancel did not close the form, mrAbort ends the loop and the mrCancel check below
        // fails instead of the test hanging.
        if (form.GetModalResult() == mrNone) form.SetModalResult(mrAbort);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The report is unchanged after Cancel, even though the copy was edited and reloaded.
    EXPECT_EQ(Dump(Report.Variables()), " A=;x=1;y=<x> + 1; B=;z='z';");  // Cancel keeps the report's
    // OK clicked keeps the list: a new category added through its button.
    SetShowModalHook([&](TCustomForm*) {
        TestKit::ProcessEvents();
        row("B");
        PressControl(form.NewCategoryB);
        escape();
        PressControl(form.OkB);
        if (form.GetModalResult() == mrNone) form.SetModalResult(mrAbort);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_NE(Dump(Report.Variables()).find(" New Category1=;"), std::string::npos) << Dump(Report.Variables());
}

TEST_F(VariablesTest, FilesAreLoadedIntoTheCopyAndABadFileChangesNothing) {
    // The handlers themselves are under test: a bad file changing nothing (the wiring test clicks Load and Save).
    SchoolVariables();
    TempFolder dir;
    TfrxVarEditorForm form(nullptr, &Report);
    form.BuildTree();
    FileAnswers = {dir.File("skola.fd3")};
    form.SaveVariables();
    ASSERT_EQ(Dialogs.size(), 1u);
    // The save dialog offers only the fd3 filter.
    EXPECT_EQ(Dialogs[0].Filter, "Slovník (*.fd3)|*.fd3");
    TfrxVariables empty;
    // The copy is emptied first, so the loaded file alone restores the full tree.
    form.Variables()->Assign(&empty);
    FileAnswers = {dir.File("skola.fd3")};
    form.LoadVariables();
    EXPECT_EQ(Tree(form), "Proměnné;-A;--x;--y;-B;--z;");
    { std::ofstream(dir.File("spatny.fd3")) << "<?xml version=\"1.0\"?><variables><item Name="; }
    FileAnswers = {dir.File("spatny.fd3")};
    Boxes.clear();
    form.LoadVariables();
    ASSERT_EQ(Boxes.size(), 1u);
    // The failed load shows a single box and leaves the earlier tree in place.
    EXPECT_NE(Boxes[0].find("nelze načíst"), std::string::npos) << Boxes[0];
    EXPECT_EQ(Tree(form), "Proměnné;-A;--x;--y;-B;--z;");
}

TEST_F(VariablesTest, ExpressionEditorInsertsFromTheDataTree) {
    TfrxDesignerForm* designer = Open();
    AddVysDataSet();
    // The hook expects the expression editor, opened with the text passed to InsertExpression.
    SetShowModalHook([](TCustomForm* f) {
        auto* e = dynamic_cast<TfrxExprEditorForm*>(f);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetCaption(), "Editor výrazů");
        EXPECT_EQ(e->ExprMemo->GetText(), "1 + ");
        TTreeView* tree = e->DataTree()->DataTree;
        TTreeNode* field = Find(tree, "Jmeno");
        ASSERT_NE(field, nullptr);
        // Page 0 is the tab holding the data tree.
        e->DataTree()->Tabs->SetActivePageIndex(0);
        // The caret is put at 4, just after "1 + ", where the field is inserted.
        e->ExprMemo->SetSelStart(4);
        TestKit::ProcessEvents();
        // The field double-clicked in the tree goes in at the caret.
        const TRect r = tree->NodeRect(field, true);
        TestKit::DblClick(tree, {r.Left + 8, (r.Top + r.Bottom) / 2});
        TestKit::ProcessEvents();
        // A field is inserted as the dataset name, a dot and the quoted field name, in angle
        // brackets.
        EXPECT_EQ(e->ExprMemo->GetText(), "1 + <Vys.\"Jmeno\">");
        Shot(f, "ed2-expression.png");
        PressControl(e->OkB);
        // If OK did not close the editor, mrAbort ends the loop and the result check fails instead
        // of the test hanging.
        if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
    });
    EXPECT_EQ(designer->InsertExpression("1 + "), "1 + <Vys.\"Jmeno\">");
    // Cancel clicked and Esc typed in the expression give nothing.
    const std::function<void(TfrxExprEditorForm*)> cancels[] = {
        [](TfrxExprEditorForm* e) { PressControl(e->CancelB); },
        [](TfrxExprEditorForm* e) {
            e->ExprMemo->SetFocus();
            TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
        },
    };
    // Each way of cancelling runs through a fresh hook, and each must make InsertExpression return
    // an empty string.
    for (const auto& cancel : cancels) {
        SetShowModalHook([&](TCustomForm* f) {
            auto* e = dynamic_cast<TfrxExprEditorForm*>(f);
            ASSERT_NE(e, nullptr);
            TestKit::ProcessEvents();
            cancel(e);
            if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
        });
        EXPECT_EQ(designer->InsertExpression("1"), "");
    }
}

// A field dragged with the mouse from the expression editor's tree into its text goes in there.
TEST_F(VariablesTest, AFieldDraggedIntoTheExpressionGoesIn) {
    TfrxDesignerForm* designer = Open();
    AddVysDataSet();
    SetShowModalHook([](TCustomForm* f) {
        auto* e = dynamic_cast<TfrxExprEditorForm*>(f);
        ASSERT_NE(e, nullptr);
        TestKit::ProcessEvents();
        e->DataTree()->Tabs->SetActivePageIndex(0);
        TestKit::ProcessEvents();
        TTreeView* tree = e->DataTree()->DataTree;
        TTreeNode* field = Find(tree, "Jmeno");
        ASSERT_NE(field, nullptr);
        // The caret stays at 4, so the dropped field lands after "1 + ".
        e->ExprMemo->SetSelStart(4);
        const TRect r = tree->NodeRect(field, true);
        const TPoint from{r.Left + 8, (r.Top + r.Bottom) / 2};
        TestKit::MouseDown(tree, from);
        // The left button is pressed on the field and moved first inside the tree, then over the
        // memo, and released there.
        TestKit::MouseMove(tree, {from.X + 10, from.Y + 10}, Qt::LeftButton);
        TestKit::MouseMove(e->ExprMemo, {20, 8}, Qt::LeftButton);
        TestKit::MouseUp(e->ExprMemo, {20, 8});
        TestKit::ProcessEvents();
        PressControl(e->OkB);
        if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
    });
    EXPECT_EQ(designer->InsertExpression("1 + "), "1 + <Vys.\"Jmeno\">");
}

TEST_F(VariablesTest, HighlightEditorKeepsTransparentAndTakesTheMemoFont) {
    auto* page = AddPage("Page1");
    auto* memo = new TfrxMemoView(page);
    memo->GetFont()->SetName("Times New Roman");
    memo->GetFont()->SetSize(14);
    TfrxHighlight* h = memo->GetHighlight();
    // Colour, style and condition are set on the highlight's own font, while the name and size
    // differ from the memo's.
    h->Condition = "<Value> < 0";
    h->GetFont()->SetColor(clRed);
    h->GetFont()->SetStyle({fsItalic});
    h->GetFont()->SetName("Arial");
    TfrxHighlightEditorForm form(nullptr);
    form.Memo = memo;
    form.FormShow();
    EXPECT_EQ(form.GetCaption(), "Zvýraznění");
    // The background opens as transparent, so the colour button is disabled.
    EXPECT_TRUE(form.TransparentRB->GetChecked());
    EXPECT_FALSE(form.BackColorB->GetEnabled());
    EXPECT_TRUE(form.ItalicCB->GetChecked());
    EXPECT_EQ(form.ConditionE->GetText(), "<Value> < 0");
    form.BoldCB->SetChecked(true);
    // Apply takes the font name and size from the memo (Times New Roman, 14) and keeps the
    // highlight's colour and italic, adding the bold just checked.
    form.Apply();
    EXPECT_EQ(h->Color, clTransparent);
    EXPECT_EQ(h->GetFont()->GetName(), "Times New Roman");
    EXPECT_EQ(h->GetFont()->GetSize(), 14);
    EXPECT_EQ(h->GetFont()->GetStyle(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(h->GetFont()->GetColor(), clRed);

    // Another colour: the button opens the colour dialog; Transparent again drops it.
    SetDialogHook([](TDialogCall& call) {
        call.Accepted = true;
        call.Color = clYellow;
    });
    form.OtherRB->SetChecked(true);
    // BackgroundClick reacts to the radio buttons; with Other checked, the colour button becomes
    // enabled.
    form.BackgroundClick();
    EXPECT_TRUE(form.BackColorB->GetEnabled());
    form.BackColorBClick();
    form.Apply();
    EXPECT_EQ(h->Color, clYellow);
    form.TransparentRB->SetChecked(true);
    form.BackgroundClick();
    form.Apply();
    EXPECT_EQ(h->Color, clTransparent);
    EXPECT_FALSE(h->Active);
    // The dialog hook is removed, so later dialogs in the process are not answered with yellow.
    SetDialogHook({});
    // Cancel writes nothing back.
    SetShowModalHook([&](TCustomForm* f) {
        form.UnderlineCB->SetChecked(true);
        form.ConditionE->SetText("<Value> > 5");
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(h->Condition, "<Value> < 0");
    EXPECT_FALSE(h->GetFont()->GetStyle().Contains(fsUnderline));
}

TEST_F(VariablesTest, Screenshots) {
    SchoolVariables();
    TfrxVarEditorForm vars(nullptr, &Report);
    SetShowModalHook([&](TCustomForm* f) {
        vars.VarTree->SetSelected(Find(vars, "y"));
        TestKit::ProcessEvents();
        Shot(f, "ed2-variables.png");
        f->SetModalResult(mrCancel);
    });
    vars.ShowModal();
    // The highlight editor needs a memo, so one is created on a new page.
    auto* memo = new TfrxMemoView(AddPage("Page1"));
    memo->GetHighlight()->Condition = "<Value> < 0";
    TfrxHighlightEditorForm highlight(nullptr);
    highlight.Memo = memo;
    SetShowModalHook([&](TCustomForm* f) {
        TestKit::ProcessEvents();
        Shot(f, "ed2-highlight.png");
        f->SetModalResult(mrCancel);
    });
    highlight.ShowModal();
}

}  // namespace
