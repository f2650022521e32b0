/*
 * Builds a three-tab tool window of trees (the report's datasets and fields, the variables, the
 * script functions) and turns the selected node into text to insert. Each node's extra data lives
 * in FInfo, keyed by the node's pointer: its image, the dataset a field belongs to, whether it is
 * a script variable, and the function's item. UpdateItems rebuilds the Data and Variables trees on
 * every call but the Functions tree only on the first. GetFieldName reads FInfo to build the
 * insertion text. One static string carries the collapsed dataset names from a destroyed form to
 * the next one's first fill.
 */
#include "report/designer/frxDataTree.h"

#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxVariables.h"
#include "report/core/frxWindowPlugins.h"
#include "script/Interpreter.h"
#include "script/ItemTree.h"
#include "script/XmlTree.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDataTreeForm, TForm)

namespace {
constexpr int kDataImage = 53, kFieldImage = 54, kGroupImage = 66, kItemImage = 80;
}  // namespace

// A function-local static, made on first use: one string shared by every form in the process.
std::string& TfrxDataTreeForm::SavedCollapsedList() {
    static std::string saved;
    return saved;
}

TfrxDataTreeForm::TfrxDataTreeForm(TComponent* owner, TfrxReport* report)
    : TForm(owner), Report(report), FItemsDocument(std::make_unique<TfsXMLDocument>()) {
    // An owner that is a designer wins over the report argument.
    if (auto* designer = dynamic_cast<TfrxCustomDesigner*>(owner)) Report = designer->Report;
    SetName("frxDataTreeForm");
    SetCaption("Data Fields");
    SetBounds(0, 0, 190, 341);
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    Tabs = new TPageControl(this);
    Tabs->SetName("Tabs");
    Tabs->SetParent(this);
    Tabs->SetAlign(alClient);
    auto page = [this](const char* name, const char* caption) {
        auto* ts = new TTabSheet(this);
        ts->SetName(name);
        ts->SetCaption(caption);
        ts->SetPageControl(Tabs);
        return ts;
    };
    DataTS = page("DataTS", "Data");
    VariablesTS = page("VariablesTS", "Variables");
    FunctionsTS = page("FunctionsTS", "Functions");
    auto tree = [this](const char* name, TTabSheet* parent) {
        auto* t = new TTreeView(this);
        t->SetName(name);
        t->SetParent(parent);
        t->SetAlign(alClient);
        t->SetIndent(19);
        t->SetReadOnly(true);
        t->SetShowRoot(false);
        // A node is dragged onto the page, into a band or into the code. The drag is begun by
        // a single press and starts once the mouse moves; begun on every press, it would also
        // take the second press of a double click, which then never reached OnDblClick.
        t->SetDragMode(dmManual);
        t->OnMouseDown = [t](TObject*, TMouseButton button, TShiftState shift, int, int) {
            if (button == mbLeft && !shift.Contains(ssDouble)) t->BeginDrag(false);
        };
        t->SetImages(frxGetResources()->GetButtonImages());
        // Forwards only when OnDblClick is assigned; the sender is the tree that was clicked.
        t->OnDblClick = [this](TObject* sender) {
            if (OnDblClick) OnDblClick(sender);
        };
        return t;
    };
    CBPanel = new TPanel(this);
    CBPanel->SetName("CBPanel");
    CBPanel->SetParent(DataTS);
    CBPanel->SetAlign(alBottom);
    CBPanel->SetHeight(41);
    CBPanel->SetCaption("");
    CBPanel->SetVisible(false);
    InsFieldCB = new TCheckBox(this);
    InsFieldCB->SetName("InsFieldCB");
    InsFieldCB->SetParent(CBPanel);
    InsFieldCB->SetBounds(4, 2, 170, 17);
    InsFieldCB->SetCaption("Insert field");
    InsFieldCB->SetChecked(true);
    InsCaptionCB = new TCheckBox(this);
    InsCaptionCB->SetName("InsCaptionCB");
    InsCaptionCB->SetParent(CBPanel);
    InsCaptionCB->SetBounds(4, 20, 170, 17);
    InsCaptionCB->SetCaption("Insert caption");
    DataTree = tree("DataTree", DataTS);
    VariablesTree = tree("VariablesTree", VariablesTS);

    HintPanel = new TPanel(this);
    HintPanel->SetName("HintPanel");
    HintPanel->SetParent(FunctionsTS);
    HintPanel->SetAlign(alBottom);
    HintPanel->SetHeight(95);
    HintPanel->SetBevelOuter(bvLowered);
    HintPanel->SetBorderWidth(2);
    HintPanel->SetCaption("");
    FunctionNameL = new TLabel(this);
    FunctionNameL->SetName("FunctionNameL");
    FunctionNameL->SetParent(HintPanel);
    FunctionNameL->SetAlign(alTop);
    FunctionNameL->SetHeight(42);
    FunctionNameL->SetTransparent(false);
    FunctionNameL->SetColor(clInfoBk);
    FunctionNameL->GetFont()->SetStyle({fsBold});
    FunctionNameL->SetWordWrap(true);
    FunctionNameL->SetCaption("");
    FunctionDescL = new TLabel(this);
    FunctionDescL->SetName("FunctionDescL");
    FunctionDescL->SetParent(HintPanel);
    FunctionDescL->SetAlign(alClient);
    FunctionDescL->SetTransparent(false);
    FunctionDescL->SetColor(clWhite);
    FunctionDescL->SetWordWrap(true);
    FunctionDescL->SetCaption("");
    FunctionsTree = tree("FunctionsTree", FunctionsTS);
    // FunctionSelected ignores these changes while FUpdatingFunctions is set.
    FunctionsTree->OnChange = [this](TObject*, TTreeNode* node) { FunctionSelected(node); };

    frxGetResources()->LocalizeForm(this);
    // Each show expands all three trees and scrolls the Functions tree back to its first node.
    OnShow = [this](TObject*) {
        for (TTreeView* t : {DataTree, VariablesTree, FunctionsTree}) t->FullExpand();
        if (FunctionsTree->GetItems()->Count() > 0) FunctionsTree->SetTopItem(FunctionsTree->GetItems()->Item(0));
    };
}

TfrxDataTreeForm::~TfrxDataTreeForm() {
    // Saved here, while DataTree still holds its nodes, so the next form's first FillData starts
    // with the same datasets collapsed.
    SavedCollapsedList() = CollapsedList();
    // Any OnChange raised while the trees are torn down then returns at once in FunctionSelected,
    // without touching the labels.
    FUpdatingFunctions = true;
}

TTreeNode* TfrxDataTreeForm::AddNode(TTreeView* tree, TTreeNode* parent, const std::string& text, int image) {
    TTreeNode* node = tree->GetItems()->AddChild(parent, text);
    // Creates the node's FInfo entry. Callers that clear a tree erase these entries first, because
    // the keys are node pointers the clear frees.
    FInfo[node].Image = image;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    // A node that holds others (the data root, a dataset, a category) stands out in bold.
    if (parent) parent->SetBold(true);
    return node;
}

int TfrxDataTreeForm::NodeImage(const TTreeNode* node) const {
    auto it = FInfo.find(node);
    return it == FInfo.end() ? -1 : it->second.Image;
}

// Only the root's direct children, the datasets, are checked. With datasets Orders and Items and
// only Items collapsed, the result is "Items,"; with an empty tree it is "".
std::string TfrxDataTreeForm::CollapsedList() const {
    std::string list;
    TTreeNodes* items = DataTree->GetItems();
    if (items->Count() == 0) return list;
    TTreeNode* root = items->Item(0);
    for (int i = 0; i < root->Count(); ++i)
        if (!root->Item(i)->GetExpanded()) list += root->Item(i)->GetText() + ",";
    return list;
}

// FFirstUpdate is cleared after the first call, so later calls leave the Functions tab as it is.
void TfrxDataTreeForm::UpdateItems() {
    FillData();
    FillVariables();
    if (FFirstUpdate) FillFunctions();
    FFirstUpdate = false;
}

void TfrxDataTreeForm::FillData() {
    // The first fill takes the saved list from the last destroyed form; later fills read this
    // tree's own state, so a refresh keeps what the user collapsed.
    const std::string collapsed = FFirstUpdate ? SavedCollapsedList() : CollapsedList();
    TStringList datasets;
    if (Report) Report->GetDataSetList(&datasets, false);
    TTreeNodes* items = DataTree->GetItems();
    items->BeginUpdate();
    // EndUpdate runs on every exit, including one by exception.
    auto resume = OnScopeExit([items] { items->EndUpdate(); });
    // A new node could reuse a freed node's address and would otherwise inherit its stale dataset.
    for (int i = 0; i < items->Count(); ++i) FInfo.erase(items->Item(i));
    items->Clear();
    TTreeNode* root = AddNode(
        DataTree, nullptr, frxGetResources()->Get(datasets.Count() > 0 ? "dtData" : "dtNoData"), kDataImage);
    for (int i = 0; i < datasets.Count(); ++i) {
        auto* ds = dynamic_cast<TfrxDataSet*>(datasets.Objects(i));
        // Objects in the list that are not TfrxDataSet are skipped.
        if (!ds) continue;
        TStringList fields;
        ds->GetFieldList(&fields);
        TTreeNode* dsNode = AddNode(DataTree, root, Report->GetAlias(ds), kDataImage);
        FInfo[dsNode].DataSet = ds;
        for (int f = 0; f < fields.Count(); ++f)
            FInfo[AddNode(DataTree, dsNode, fields.Strings(f), kFieldImage)].DataSet = ds;
    }
    root->SetExpanded(true);
    // A dataset is expanded unless its name followed by "," appears in the list. With collapsed
    // "Items,", Orders opens and Items stays closed.
    for (int i = 0; i < root->Count(); ++i)
        if (collapsed.find(root->Item(i)->GetText() + ",") == std::string::npos) root->Item(i)->SetExpanded(true);
}

void TfrxDataTreeForm::FillVariables() {
    TStringList categories, variables;
    if (Report) Report->Variables()->GetCategoriesList(&categories);
    TTreeNodes* items = VariablesTree->GetItems();
    items->BeginUpdate();
    auto resume = OnScopeExit([items] { items->EndUpdate(); });
    for (int i = 0; i < items->Count(); ++i) FInfo.erase(items->Item(i));
    items->Clear();
    TTreeNode* root = AddNode(VariablesTree, nullptr, frxGetResources()->Get("dtVar"), kGroupImage);
    for (int c = 0; c < categories.Count(); ++c) {
        TTreeNode* category = AddNode(VariablesTree, root, categories.Strings(c), kGroupImage);
        Report->Variables()->GetVariablesList(categories.Strings(c), &variables);
        for (int v = 0; v < variables.Count(); ++v) AddNode(VariablesTree, category, variables.Strings(v), kItemImage);
    }
    // With no categories, the uncategorized variables hang directly under the root.
    if (categories.Count() == 0 && Report) {
        Report->Variables()->GetVariablesList("", &variables);
        for (int v = 0; v < variables.Count(); ++v) AddNode(VariablesTree, root, variables.Strings(v), kItemImage);
    }
    if (Report) {
        TfsXMLDocument doc;
        fsBuildItemTree(Report->Script(), doc.Root(), false);
        if (TfsXMLItem* vars = doc.Root()->FindItem("Variables"))
            for (int i = 0; i < vars->Count(); ++i) {
                std::string text = vars->Items(i)->Prop("text");
                // Keeps the text up to the first ':', so "Total: Integer" becomes "Total"; text
                // without a ':' is kept whole.
                text = text.substr(0, text.find(':'));
                // Flagged so that GetFieldName inserts the bare name instead of a bracketed one.
                FInfo[AddNode(VariablesTree, root, text, kItemImage)].ScriptVariable = true;
            }
    }
    TTreeNode* system = AddNode(VariablesTree, root, frxGetResources()->Get("dtSysVar"), kGroupImage);
    for (const char* name : {"Date", "Time", "Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#"})
        AddNode(VariablesTree, system, name, kItemImage);
    VariablesTree->FullExpand();
    VariablesTree->SetTopItem(root);
}

void TfrxDataTreeForm::FillFunctions() {
    // Clear and AddChild raise OnChange; the flag keeps the hint labels untouched until the
    // rebuild ends, and the guard resets it on any exit.
    FUpdatingFunctions = true;
    auto done = OnScopeExit([this] { FUpdatingFunctions = false; });
    // The document is a member because each function node's FInfo entry points at one of its items
    // for the hint labels.
    FItemsDocument->Root()->Clear();
    if (TfsScript* global = fsGlobalUnit()) fsBuildItemTree(global, FItemsDocument->Root(), true);
    if (Report) fsBuildItemTree(Report->Script(), FItemsDocument->Root(), true);
    TTreeNodes* items = FunctionsTree->GetItems();
    items->BeginUpdate();
    auto resume = OnScopeExit([items] { items->EndUpdate(); });
    items->Clear();
    if (TfsXMLItem* functions = FItemsDocument->Root()->FindItem("Functions")) {
        AddFunctionItems(functions, nullptr);
        // The first node is the top "Functions" group; it gets the localized caption.
        if (items->Count() > 0) items->Item(0)->SetText(frxGetResources()->Get("dtFunc"));
    }
    FunctionsTree->FullExpand();
    if (items->Count() > 0) FunctionsTree->SetTopItem(items->Item(0));
}

void TfrxDataTreeForm::AddFunctionItems(TfsXMLItem* item, TTreeNode* parent) {
    // An item with children is a category whose text is a resource key. For a leaf, everything up
    // to and including the first space is dropped, so "function Foo(X: Integer)" shows as "Foo(X:
    // Integer)".
    const bool group = item->Count() > 0;
    std::string text = item->Prop("text");
    if (group) text = frxGetResources()->Get(text);
    else text = text.substr(text.find(' ') == std::string::npos ? 0 : text.find(' ') + 1);
    // Matched case-insensitively; an item named this way is left out together with its whole
    // subtree.
    if (SameText(text, "hidden")) return;
    TTreeNode* node = AddNode(FunctionsTree, parent, text, group ? kGroupImage : kItemImage);
    // Only leaves keep their item, so selecting a category clears the hint labels.
    if (!group) FInfo[node].Function = item;
    for (int i = 0; i < item->Count(); ++i) AddFunctionItems(item->Items(i), node);
}

void TfrxDataTreeForm::FunctionSelected(TTreeNode* node) {
    if (FUpdatingFunctions) return;
    auto it = node ? FInfo.find(node) : FInfo.end();
    if (it == FInfo.end() || !it->second.Function) {
        FunctionNameL->SetCaption("");
        FunctionDescL->SetCaption("");
        return;
    }
    FunctionNameL->SetCaption(it->second.Function->Prop("text"));
    // The description property is a resource key, localized here.
    FunctionDescL->SetCaption(frxGetResources()->Get(it->second.Function->Prop("description")));
}

TTreeView* TfrxDataTreeForm::ActiveTree() const {
    // The indexes follow the order in which the constructor created the tabs.
    switch (Tabs->GetActivePageIndex()) {
    case 0: return DataTree;
    case 1: return VariablesTree;
    case 2: return FunctionsTree;
    default: return nullptr;
    }
}

bool TfrxDataTreeForm::IsDataTabActive() const { return Tabs->GetActivePageIndex() == 0; }

void TfrxDataTreeForm::SetToolsColor(TColor v) {
    for (TTreeView* t : {DataTree, VariablesTree, FunctionsTree}) t->SetColor(v);
}

std::string TfrxDataTreeForm::GetFieldName() const {
    TTreeView* tree = ActiveTree();
    TTreeNode* node = tree ? tree->GetSelected() : nullptr;
    // Nodes that hold others (the root, datasets, categories, groups) insert nothing.
    if (!node || node->HasChildren()) return "";
    auto it = FInfo.find(node);
    // A node without an entry is read with default info: no dataset and not a script variable.
    const NodeInfo info = it == FInfo.end() ? NodeInfo{} : it->second;
    const std::string text = node->GetText();
    if (tree == DataTree) {
        if (!info.DataSet || !Report) return "";
        return "<" + Report->GetAlias(info.DataSet) + ".\"" + text + "\">";
    }
    // System and report variables are bracketed, so "Page#" becomes "<Page#>".
    if (tree == VariablesTree) return info.ScriptVariable ? text : "<" + text + ">";
    // n counts one for a '(' plus one for each ',' or ';', and the skeleton gets n-1 commas.
    // "Copy(S: String; Index, Count: Integer): String" gives n = 3 and "Copy(,,)". "Foo()" gives n
    // = 1 and "Foo()". "Now: TDateTime" gives n = 0 and falls through to "Now".
    int n = text.find('(') != std::string::npos ? 1 : 0;
    for (char ch : text)
        if (ch == ',' || ch == ';') ++n;
    if (n > 0) return text.substr(0, text.find('(') + 1) + std::string(size_t(n - 1), ',') + ")";
    return text.substr(0, text.find(':'));
}
