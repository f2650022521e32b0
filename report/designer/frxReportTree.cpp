/*
 * Shows the designer's report as a tree of its objects and keeps the tree's selection and the
 * designer's selection in step, in both directions. UpdateItems either rebuilds through AddObject
 * or, when ShowsReport finds nothing changed, only moves the selection. Both walk the report in
 * the same depth-first order. The parallel lists FComponents, FNodes and FImages hold one entry
 * per node in that order. FUpdatingSelection is set while the form moves the tree's selection
 * itself, so TreeChanged acts on the user's clicks.
 */
#include "report/designer/frxReportTree.h"

#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"

KAROMIL_IMPLEMENT_CLASS(TfrxReportTreeForm, TForm)

namespace {
// The tests run in this order and the first match wins; a TfrxDMPPage, which converts to
// TfrxReportPage, gets 77 through the report-page test.
int ImageOf(TfrxComponent* object) {
    if (dynamic_cast<TfrxReport*>(object)) return 76;
    if (dynamic_cast<TfrxReportPage*>(object)) return 77;
    if (dynamic_cast<TfrxDialogPage*>(object)) return 78;
    if (dynamic_cast<TfrxBand*>(object)) return 79;
    return 75;
}
}  // namespace

// An owner that is not a designer leaves Designer and Report null. The tree then stays empty, and
// clicks on it change nothing.
TfrxReportTreeForm::TfrxReportTreeForm(TComponent* owner) : TForm(owner) {
    Designer = dynamic_cast<TfrxCustomDesigner*>(owner);
    Report = Designer ? Designer->Report : nullptr;
    SetName("frxReportTreeForm");
    SetCaption("Report Tree");
    SetBounds(0, 0, 179, 319);
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    GetFont()->SetName("MS Sans Serif");
    Tree = new TTreeView(this);
    Tree->SetName("Tree");
    Tree->SetParent(this);
    Tree->SetAlign(alClient);
    Tree->SetHideSelection(false);
    Tree->SetIndent(19);
    Tree->SetReadOnly(true);
    Tree->SetShowRoot(false);
    Tree->SetImages(frxGetResources()->GetButtonImages());
    Tree->OnChange = [this](TObject* s, TTreeNode* node) { TreeChanged(s, node); };
    frxGetResources()->LocalizeForm(this);
}

// Whether the tree already shows the report as it stands: the same objects in the same order,
// each under the same parent with the same name and picture (a move or a property change leaves
// it so); the walk follows AddObject's order.
bool TfrxReportTreeForm::ShowsReport() const {
    if (!Report) return FNodes.empty();
    size_t at = 0;
    bool same = true;
    // A generic lambda passed to itself for recursion. at moves forward one node per object in the
    // pre-order AddObject builds, so the first mismatch ends the whole walk.
    auto walk = [&](auto&& self, TfrxComponent* object, TTreeNode* parent) -> void {
        if (!same) return;
        if (at >= FNodes.size() || FComponents[at] != object || FNodes[at]->GetData() != object->Handle() ||
            FNodes[at]->GetParent() != parent || FImages[at] != ImageOf(object) ||
            FNodes[at]->GetText() != (object == Report ? std::string("Report") : object->GetName())) {
            same = false;
            return;
        }
        TTreeNode* node = FNodes[at++];
        for (int i = 0; i < object->ChildCount() && same; ++i) self(self, object->Child(i), node);
    };
    walk(walk, Report, nullptr);
    // Nodes left over after the walk mean objects were removed, which also counts as changed.
    return same && at == FNodes.size();
}

void TfrxReportTreeForm::UpdateItems() {
    // Nothing to rebuild when nothing the tree shows changed: only the selection follows.
    if (ShowsReport() && !FNodes.empty()) {
        UpdateSelection();
        return;
    }
    TTreeNodes* items = Tree->GetItems();
    items->BeginUpdate();
    auto resume = OnScopeExit([items] { items->EndUpdate(); });
    {
        // Clearing can move the tree's selection and fire OnChange; the flag keeps TreeChanged
        // from acting on it while the nodes go away.
        FUpdatingSelection = true;
        auto done = OnScopeExit([this] { FUpdatingSelection = false; });
        items->Clear();
    }
    FComponents.clear();
    FNodes.clear();
    FImages.clear();
    if (Report) AddObject(Report, nullptr);
    Tree->FullExpand();
    UpdateSelection();
}

void TfrxReportTreeForm::AddObject(TfrxComponent* object, TTreeNode* parent) {
    const bool isReport = object == Report;
    TTreeNode* node = Tree->GetItems()->AddChild(parent, isReport ? std::string("Report") : object->GetName());
    node->SetData(object->Handle());
    FComponents.push_back(object);
    FNodes.push_back(node);
    FImages.push_back(ImageOf(object));
    node->SetImageIndex(FImages.back());
    node->SetSelectedIndex(FImages.back());
    for (int i = 0; i < object->ChildCount(); ++i) AddObject(object->Child(i), node);
}

void TfrxReportTreeForm::UpdateSelection() {
    TList* selected = Designer ? Designer->SelectedObjects() : nullptr;
    if (!selected || selected->Count() == 0) return;
    // SetSelected fires the tree's OnChange. Without the flag, TreeChanged would write the node
    // back into the designer's selection and raise OnSelectionChanged for a change the user did
    // not make.
    FUpdatingSelection = true;
    auto done = OnScopeExit([this] { FUpdatingSelection = false; });
    // Only the first selected object is looked for; an object with no node leaves the tree's
    // selection as it was.
    auto* first = static_cast<TObject*>(selected->Items(0));
    for (size_t i = 0; i < FComponents.size(); ++i)
        if (FComponents[i] == first) {
            Tree->SetSelected(FNodes[i]);
            Tree->SetTopItem(FNodes[i]);
            return;
        }
}

void TfrxReportTreeForm::SetToolsColor(TColor v) {
    Tree->SetColor(v);
    UpdateItems();
}

void TfrxReportTreeForm::TreeChanged(TObject*, TTreeNode* node) {
    if (FUpdatingSelection || !node || !Designer) return;
    for (size_t i = 0; i < FNodes.size(); ++i)
        if (FNodes[i] == node) {
            Designer->SelectedObjects()->Clear();
            Designer->SelectedObjects()->Add(FComponents[i]);
            if (OnSelectionChanged) OnSelectionChanged(this);
            return;
        }
}
