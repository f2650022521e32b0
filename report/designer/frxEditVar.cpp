/*
 * Builds the variables editor and keeps its own copy of the report's variables (FVariables)
 * matched to a three-level tree. Entries whose stored name begins with a blank are category
 * headers (IsHeader). Where an entry sits relative to the headers decides its category, as
 * NewVariable's insertion before the first header shows. Each node's data holds its TNodeKind.
 * Commands either patch the tree directly (new category, new variable in a category, rename) or
 * rebuild it from the list with BuildTree. ExprMemo edits the expression of FExprNode, and
 * StorePendingExpression writes it back before the selection moves, a list edit, or OK. Only
 * Confirm copies the list into the report.
 */
#include "report/designer/frxEditVar.h"

#include <memory>

#include "platform/classes/StringList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxVariables.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDock.h"
#include "report/designer/frxEditExpr.h"
#include "report/designer/frxEditStrings.h"
#include "report/designer/frxEditorTexts.h"
#include "report/designer/frxTreeEdit.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxVarEditorForm, TForm)

namespace {
// The ini section that holds Visible, the window position and the two splitter positions
// (Split1Pos, Split2Pos).
const char* const kSection = "Form.TfrxVarEditorForm";

// The emptiness check keeps name[0] from being read on an empty name, so an empty name never
// counts as a header.
bool IsHeader(const std::string& name) { return !name.empty() && name[0] == ' '; }

// The name for a node: a category's stored name has its leading blank.
std::string StoredName(const TTreeNode* node) {
    // The tree shows a category without its blank, so the list key is rebuilt for lookups: node
    // text "Totals" gives " Totals".
    return TfrxVarEditorForm::NodeKind(node) == TfrxVarEditorForm::nkCategory ? " " + node->GetText() : node->GetText();
}
}  // namespace

TfrxVarEditorForm::TfrxVarEditorForm(TComponent* owner, TfrxReport* report)
    : TForm(owner), Report(report), FVariables(std::make_unique<TfrxVariables>()) {
    frxRegisterEditorTexts();
    frxAddDesignerButtonImages();
    auto* designer = dynamic_cast<TfrxCustomDesigner*>(owner);
    // A report passed in explicitly wins over the designer's report.
    if (designer && !Report) Report = designer->Report;
    TFormLoader loader(this);
    SetName("frxVarEditorForm");
    SetCaption("Edit Variables");
    SetBorderStyle(bsSizeable);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(640);
    SetClientHeight(420);

    using F = TfrxVarEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto bar = frxField<&F::ToolBar>;
    // Each row gives the field, the component name, the parent (the form or the tool bar), the
    // bounds, the caption, the click handler and the alignment. The rows are built in table order.
    const TfrxControlRow<F> rows[] = {
        {bar, "ToolBar", form, {0, 0, 640, 40}, nullptr, {}, alTop},
        {frxToolButton<&F::NewCategoryB, dbiFolder>, "NewCategoryB", bar, {}, "Category",
            [](F& f) { f.NewCategory(); }},
        {frxToolButton<&F::NewVarB, dbiVariable>, "NewVarB", bar, {}, "Variable", [](F& f) { f.NewVariable(); }},
        {frxToolButton<&F::EditB, dbiEdit>, "EditB", bar, {}, "Edit", [](F& f) { f.EditSelected(); }},
        {frxToolButton<&F::DeleteB, dbiDeletePage>, "DeleteB", bar, {}, "Delete", [](F& f) { f.DeleteSelected(); }},
        {frxToolButton<&F::EditListB, dbiExpression>, "EditListB", bar, {}, "List", [](F& f) { f.EditList(); }},
        {frxToolButton<&F::Sep1, 0, tbsSeparator>, "Sep1", bar},
        {frxToolButton<&F::LoadB, dbiOpen>, "LoadB", bar, {}, "Load", [](F& f) { f.LoadVariables(); }},
        {frxToolButton<&F::SaveB, dbiSave>, "SaveB", bar, {}, "Save", [](F& f) { f.SaveVariables(); }},
        {frxToolButton<&F::Sep2, 0, tbsSeparator>, "Sep2", bar},
        {frxToolButton<&F::CancelB, dbiCancel>, "CancelB", bar, {}, "Cancel", [](F& f) { f.SetModalResult(mrCancel); }},
        {frxToolButton<&F::OkB, dbiOk>, "OkB", bar, {}, "OK", [](F& f) { f.Confirm(); }},
        // Bottom-aligned controls stack upwards in the order made: the line, its caption, the
        // splitter above them.
        {frxField<&F::ExprMemo>, "ExprMemo", form, {0, 342, 236, 76}, nullptr, {}, alBottom},
        {frxField<&F::ExprPanel>, "ExprPanel", form, {0, 324, 236, 18}, " Expression:", {}, alBottom},
        {frxField<&F::Splitter1>, "Splitter1", form, {0, 320, 236, 4}, nullptr, {}, alBottom},
        {frxField<&F::VarTree>, "VarTree", form, {0, 40, 236, 280}, nullptr, {}, alClient},
        {frxField<&F::OpenDialog1>, "OpenDialog1"},
        {frxField<&F::SaveDialog1>, "SaveDialog1"},
    };
    frxBuildRows(loader, *this, rows);
    ToolBar->SetImages(frxGetResources()->GetButtonImages());
    ToolBar->SetShowCaptions(true);
    ToolBar->SetButtonWidth(52);
    ToolBar->SetButtonHeight(36);
    ToolBar->SetFlat(true);
    ExprPanel->SetBevelOuter(bvNone);
    ExprPanel->SetAlignment(taLeftJustify);
    ExprMemo->SetWantReturns(false);
    ExprMemo->SetScrollBars(ssVertical);
    VarTree->SetShowRoot(false);
    VarTree->SetHideSelection(false);
    VarTree->OnChange = [this](TObject*, TTreeNode* node) { SelectionChanged(node); };
    VarTree->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { TreeKeyDown(key, shift); };
    // Both file dialogs get the same default extension and filter.
    for (TOpenDialog* d : {OpenDialog1, static_cast<TOpenDialog*>(SaveDialog1)}) {
        d->SetDefaultExt("fd3");
        d->SetFilter("Slovník (*.fd3)|*.fd3");
    }
    OnShow = [this](TObject*) { FormShow(); };
    OnHide = [this](TObject*) { FormHide(); };
    loader.Finish();

    FInplace = new TfrxTreeInplaceEdit(this, VarTree);
    // RenameNode's result goes back to the in-place edit, telling it whether the typed name was
    // taken.
    FInplace->OnEdited = [this](TTreeNode* node, const std::string& text) { return RenameNode(node, text); };
    // Without a report the copy starts empty. Only Confirm writes it back, so Cancel leaves the
    // report untouched.
    if (Report) FVariables->Assign(Report->Variables());
    // The data tree's tabs stand at the right; a double click in them inserts into ExprMemo.
    FDataTree = new TfrxDataTreeForm(this, Report);  // the designer owns a tree of that name already
    FDataTree->OnDblClick = [this](TObject*) { InsertFromDataTree(); };
    FDataTree->Tabs->SetParent(this);
    FDataTree->Tabs->SetAlign(alRight);
    // A width of 400 matches the Split2Pos default that FormShow reads.
    FDataTree->Tabs->SetBounds(1000, 40, 400, 380);
    // Made after the tabs, so that it stands at their left.
    Splitter2 = new TSplitter(this);
    Splitter2->SetName("Splitter2");
    Splitter2->SetParent(this);
    Splitter2->SetAlign(alRight);
    Splitter2->SetWidth(4);
    FDataTree->HintPanel->SetHeight(60);
    FDataTree->FunctionNameL->SetHeight(17);
    FDataTree->UpdateItems();
    // Drops onto ExprMemo use the same insertion as a double click in the data tree.
    frxAcceptDataTreeDrops(FDataTree, ExprMemo, [this] { InsertFromDataTree(); });
    frxGetResources()->LocalizeForm(this);
}

void TfrxVarEditorForm::Dispatch(TMessage& m) {
    // Sound: Escape leaves the modal dialog as its Cancel does.
    if (frxEscapeClicksCancel(m, FInplace, CancelB)) return;
    TForm::Dispatch(m);
}

TfrxVarEditorForm::~TfrxVarEditorForm() {
    // Cleared first, so that nothing reached while the tree is destroyed reads the expression node
    // through this pointer.
    FExprNode = nullptr;
    delete FDataTree;  // its tabs live in this window; they go before the window's controls
}

TfrxVarEditorForm::TNodeKind TfrxVarEditorForm::NodeKind(const TTreeNode* node) {
    // The node's data holds the kind set by SetData. A null node counts as the root, so with
    // nothing selected the commands take their root branch.
    return node ? TNodeKind(node->GetData()) : nkRoot;
}

// Null until BuildTree has made the root node.
TTreeNode* TfrxVarEditorForm::Root() const { return VarTree->GetItems()->GetFirstNode(); }

void TfrxVarEditorForm::FormShow() {
    if (Report) {
        // The ini object is owned here and deleted at the end of the block.
        std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
        ini->WriteBool(kSection, "Visible", true);
        frxRestoreFormPosition(ini.get(), this);
        // The default of 76 is the memo's built height.
        ExprMemo->SetHeight(ini->ReadInteger(kSection, "Split1Pos", 76));
        FDataTree->Tabs->SetWidth(ini->ReadInteger(kSection, "Split2Pos", 400));
    }
    // The tree is rebuilt on every show, so it always reflects FVariables.
    BuildTree();
    if (VarTree->CanFocus()) VarTree->SetFocus();
}

void TfrxVarEditorForm::FormHide() {
    // A rename still in progress is ended before the window goes. Confirm and EditList pass true
    // here instead.
    FInplace->Finish(false);
    if (!Report) return;
    std::unique_ptr<TCustomIniFile> ini(Report->GetIniFile());
    frxSaveFormPosition(ini.get(), this);
    ini->WriteInteger(kSection, "Split1Pos", ExprMemo->GetHeight());
    ini->WriteInteger(kSection, "Split2Pos", FDataTree->Tabs->GetWidth());
}

void TfrxVarEditorForm::SetRootText() {
    // The root's caption switches between two texts, depending on whether the list has any nodes.
    if (TTreeNode* root = Root()) root->SetText(frxEditorText(root->HasChildren() ? "vaVar" : "vaNoVar"));
}

void TfrxVarEditorForm::BuildTree() {
    // FUpdating makes SelectionChanged ignore the change events fired while nodes are cleared and
    // added. This way nothing is stored halfway through the rebuild.
    FUpdating = true;
    TTreeNodes* items = VarTree->GetItems();
    items->BeginUpdate();
    // The node is about to be freed, so an unstored memo edit is dropped here. Callers that must
    // keep it call StorePendingExpression first, as EditList does.
    FExprNode = nullptr;
    items->Clear();
    TTreeNode* root = items->AddChild(nullptr, "");
    root->SetData(nkRoot);
    // The variables before the first category hang under the root: with categories too, so
    // that no variable of the list is left out of the tree.
    TStringList names;
    // An empty category name asks for the variables that come before the first header.
    FVariables->GetVariablesList("", &names);
    for (int i = 0; i < names.Count(); ++i) items->AddChild(root, names.Strings(i))->SetData(nkVariable);
    TStringList categories;
    FVariables->GetCategoriesList(&categories);
    for (int c = 0; c < categories.Count(); ++c) {
        TTreeNode* node = items->AddChild(root, categories.Strings(c));
        node->SetData(nkCategory);
        FVariables->GetVariablesList(categories.Strings(c), &names);
        for (int i = 0; i < names.Count(); ++i) items->AddChild(node, names.Strings(i))->SetData(nkVariable);
    }
    SetRootText();
    VarTree->FullExpand();
    items->EndUpdate();
    // Nothing is selected afterwards, and the memo is empty and unmodified, so no stale text is
    // stored on the next selection change.
    VarTree->SetSelected(nullptr);
    ExprMemo->SetText("");
    ExprMemo->SetModified(false);
    VarTree->SetTopItem(root);
    FUpdating = false;
}

void TfrxVarEditorForm::StorePendingExpression() {
    // Only a bound variable with an edited memo is written, under the node's text (a variable's
    // text has no blank). Modified is reset in every case.
    if (FExprNode && ExprMemo->GetModified()) FVariables->SetVariable(FExprNode->GetText(), ExprMemo->GetText());
    ExprMemo->SetModified(false);
}

void TfrxVarEditorForm::SelectionChanged(TTreeNode* node) {
    if (FUpdating) return;
    StorePendingExpression();
    // A category or the root shows an empty memo and clears FExprNode, so their memo text is never
    // stored.
    if (NodeKind(node) == nkVariable) {
        ExprMemo->SetText(VarToStr(FVariables->GetVariable(node->GetText())));
        FExprNode = node;
    } else {
        ExprMemo->SetText("");
        FExprNode = nullptr;
    }
    ExprMemo->SetModified(false);
}

void TfrxVarEditorForm::NewCategory() {
    std::string name;
    // The first free name is taken: " New Category1", and if that exists " New Category2", and so
    // on. The leading blank makes the entry a header.
    for (int n = 1;; ++n) {
        name = " New Category" + std::to_string(n);
        if (FVariables->IndexOf(name) == -1) break;
    }
    // The header is appended at the list's end, and its node goes last under the root, so both
    // start an empty category.
    TfrxVariable* v = FVariables->Add();
    v->SetName(name);
    v->SetValue(Variant(""));
    VarTree->GetItems()->AddChild(Root(), name.substr(1))->SetData(nkCategory);
    VarTree->FullExpand();
    SetRootText();
}

void TfrxVarEditorForm::NewVariable() {
    TTreeNode* root = Root();
    // With an empty list nothing happens. TreeKeyDown's Insert makes a category in that case
    // instead.
    if (!root || !root->HasChildren()) return;
    TTreeNode* selected = VarTree->GetSelected();
    TTreeNode* category = nullptr;  // nullptr: the variables before the first category
    if (NodeKind(selected) == nkCategory) {
        category = selected;
    } else if (NodeKind(selected) == nkVariable) {
        category = NodeKind(selected->GetParent()) == nkCategory ? selected->GetParent() : nullptr;
    } else {
        // With the root or nothing selected, the last category under the root is chosen, scanning
        // from the end. For root children [v1, CatA, CatB] this gives CatB. With no category at
        // all, the variable stays uncategorised.
        for (int i = root->Count() - 1; i >= 0 && !category; --i)
            if (NodeKind(root->Item(i)) == nkCategory) category = root->Item(i);
    }
    std::string name;
    for (int n = 1;; ++n) {
        name = "New Variable" + std::to_string(n);
        if (FVariables->IndexOf(name) == -1) break;
    }
    if (category) {
        // The category is passed by its text, without the blank.
        FVariables->AddVariable(category->GetText(), name, Variant(""));
        VarTree->GetItems()->AddChild(category, name)->SetData(nkVariable);
    } else {
        // Before the first category, so that the variable stays uncategorised.
        int at = 0;
        while (at < FVariables->Count() && !IsHeader(FVariables->GetItem(at)->GetName())) ++at;
        TfrxVariable* v = FVariables->Insert(at);
        v->SetName(name);
        v->SetValue(Variant(""));
        // The new node belongs before the category nodes, which AddChild cannot place, so the tree
        // is rebuilt.
        BuildTree();
        return;
    }
    VarTree->FullExpand();
    SetRootText();
}

void TfrxVarEditorForm::DeleteSelected() {
    TTreeNode* node = VarTree->GetSelected();
    // The root and an empty selection are ignored.
    if (!node || NodeKind(node) == nkRoot) return;
    if (NodeKind(node) == nkCategory) FVariables->DeleteCategory(node->GetText());
    else FVariables->DeleteVariable(node->GetText());
    // A deletion can remove many nodes, so the tree is rebuilt. An unstored memo edit of the
    // deleted node is dropped by BuildTree.
    BuildTree();
}

void TfrxVarEditorForm::EditSelected() {
    TTreeNode* node = VarTree->GetSelected();
    if (node && NodeKind(node) != nkRoot) FInplace->Start(node);
}

bool TfrxVarEditorForm::RenameNode(TTreeNode* node, const std::string& typed) {
    // A name is kept without blanks at its ends: a leading blank would turn a variable into a
    // category header.
    const std::string text = Trim(typed);
    // Refused without a message: the root, unchanged text, or a tree without nodes.
    if (!node || NodeKind(node) == nkRoot || text == node->GetText() || !Root()->HasChildren()) return false;
    if (text.empty()) {
        frxErrorMsg(frxEditorText("edEmptyName"));
        return false;
    }
    const std::string oldName = StoredName(node);
    const std::string newName = NodeKind(node) == nkCategory ? " " + text : text;
    // A negative oldIndex means the node's entry is no longer in the list. This is reported below
    // as a duplicate name.
    const int oldIndex = FVariables->IndexOf(oldName);
    const int found = FVariables->IndexOf(newName);
    // Sound: the item itself does not count as a duplicate, so a change of case is taken.
    if (oldIndex < 0 || (found != -1 && found != oldIndex)) {
        frxErrorMsg(frxEditorText("vaDupName"));
        return false;
    }
    // The list entry and the node are renamed together, so the tree needs no rebuild.
    FVariables->GetItem(oldIndex)->SetName(newName);
    node->SetText(text);
    return true;
}

std::string TfrxVarEditorForm::ListText() const {
    TStringList lines;
    for (int i = 0; i < FVariables->Count(); ++i) {
        const std::string& name = FVariables->GetItem(i)->GetName();
        // The marking is inverted for the text form: headers lose their blank and variables gain
        // one. The list [" Cat", "x"] gives the lines "Cat" and " x".
        lines.Add(IsHeader(name) ? name.substr(1) : " " + name);
    }
    return lines.Text();
}

// A new list is built and swapped in only at the end, so a refused duplicate leaves FVariables as
// it was. Values carry over by stored name, and new names get "".
bool TfrxVarEditorForm::ApplyListText(const std::string& text) {
    TStringList lines;
    lines.SetText(text);
    auto list = std::make_unique<TfrxVariables>();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        if (Trim(line).empty()) continue;
        // A line that starts with a blank becomes a variable, trimmed. Any other line becomes a
        // header, trimmed and given its blank.
        const std::string name = line[0] == ' ' ? Trim(line) : " " + Trim(line);
        // Sound: a name typed twice is refused; the list would hold one that no one reaches.
        if (list->IndexOf(name) != -1) {
            frxErrorMsg(frxEditorText("vaDupName") + ": " + Trim(name));
            return false;
        }
        TfrxVariable* v = list->Add();
        v->SetName(name);
        const int old = FVariables->IndexOf(name);
        v->SetValue(old >= 0 ? FVariables->GetItem(old)->GetValue() : Variant(""));
    }
    // The previous list is destroyed by this move assignment.
    FVariables = std::move(list);
    return true;
}

void TfrxVarEditorForm::EditList() {
    FInplace->Finish(true);
    // The rename and the memo are stored before the text is taken, so both show in the editor.
    StorePendingExpression();
    TfrxStringsEditorForm editor(GetOwner() ? GetOwner() : this);
    editor.Memo->GetLines()->SetText(ListText());
    // If the list is refused, the old list stays. The tree is rebuilt either way.
    if (editor.ShowModal() == mrOk) ApplyListText(editor.Memo->GetLines()->Text());
    BuildTree();
    VarTree->SetSelected(Root());
}

void TfrxVarEditorForm::LoadVariables() {
    // A cancelled file dialog changes nothing.
    if (!ExecuteForUserFiles(*OpenDialog1)) return;
    const std::string file = OpenDialog1->GetFileName();
    // Read into a list of its own, so that a file that fails halfway changes nothing.
    TfrxVariables loaded;
    try {
        loaded.LoadFromFile(file);
    } catch (const Exception& e) {
        frxErrorMsg(Format(frxEditorText("edCantLoadFile"), {Variant(file), Variant(e.Message())}));
        return;
    }
    // The loaded entries are copied in. The local list is destroyed on return.
    FVariables->Assign(&loaded);
    BuildTree();
}

void TfrxVarEditorForm::SaveVariables() {
    // Selecting the root fires SelectionChanged, which stores a pending memo edit before the list
    // is written to the file.
    VarTree->SetSelected(Root());
    if (!ExecuteForUserFiles(*SaveDialog1)) return;
    try {
        // On failure the message is shown and the list stays as it was.
        FVariables->SaveToFile(SaveDialog1->GetFileName());
    } catch (const Exception& e) {
        frxErrorMsg(e.Message());
    }
}

void TfrxVarEditorForm::InsertFromDataTree() {
    const std::string s = FDataTree->GetFieldName();
    // An empty field name means there is nothing to insert.
    if (s.empty()) return;
    ExprMemo->SetSelText(s);
    // Marked modified explicitly, so StorePendingExpression takes the insertion as an edit.
    ExprMemo->SetModified(true);
    if (ExprMemo->CanFocus()) ExprMemo->SetFocus();
}

void TfrxVarEditorForm::Confirm() {
    FInplace->Finish(true);
    // Selecting the root stores a pending edit through SelectionChanged. The explicit call after
    // it covers the case where the root was already selected and no change event fires.
    VarTree->SetSelected(Root());
    StorePendingExpression();
    if (Report) Report->Variables()->Assign(FVariables.get());
    SetModalResult(mrOk);
}

void TfrxVarEditorForm::TreeKeyDown(WORD& key, TShiftState) {
    // While a name is being edited in place, the keys belong to that edit.
    if (FInplace->Editing()) return;
    switch (key) {
    case VK_RETURN: EditSelected(); break;
    case VK_INSERT:
        // Insert adds a variable when the tree has nodes, and otherwise the first category.
        if (Root() && Root()->HasChildren()) NewVariable();
        else NewCategory();
        break;
    case VK_DELETE: DeleteSelected(); break;
    default: return;
    }
    // Handled keys are zeroed so that the tree does not process them as well.
    key = 0;
}
