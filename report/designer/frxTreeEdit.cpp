/*
 * Edits a tree node's caption in a hidden edit box placed over the node's row. Start ends any edit
 * in progress, fills and shows the box, then focuses it. Enter and focus loss finish with commit,
 * while Escape finishes without it. Finish clears FNode first, so the exit event raised by moving
 * the focus back finds no edit. frxEscapeClicksCancel passes a plain Escape to the Cancel button
 * only when no caption is being edited.
 */
#include "report/designer/frxTreeEdit.h"

#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"

KAROMIL_IMPLEMENT_CLASS(TfrxTreeInplaceEdit, TComponent)

TfrxTreeInplaceEdit::TfrxTreeInplaceEdit(TComponent* owner, TCustomTreeView* tree) : TComponent(owner), FTree(tree) {
    FEdit = new TEdit(this);
    FEdit->SetVisible(false);
    FEdit->SetParent(tree);
    FEdit->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            const bool commit = key == VK_RETURN;
            key = 0;
            Finish(commit);
        }
    };
    FEdit->OnExit = [this](TObject*) { Finish(true); };
}

TfrxTreeInplaceEdit::~TfrxTreeInplaceEdit() {
    // An edit in progress is dropped: the focus leaving the box must not rename into a tree
    // that is going away.
    FNode = nullptr;
    FEdit->OnExit = nullptr;
    FEdit->OnKeyDown = nullptr;
}

void TfrxTreeInplaceEdit::Start(TTreeNode* node) {
    if (!node) return;
    // An edit already running is committed before the new one begins.
    Finish(true);
    FTree->SetSelected(node);
    node->MakeVisible();
    TRect r = FTree->NodeRect(node, true);
    FNode = node;
    FEdit->SetText(node->GetText());
    // The box runs from the node's text to two pixels short of the client edge, and is never
    // narrower than 120 pixels.
    FEdit->SetBounds(r.Left, r.Top, std::max(120, FTree->GetClientWidth() - r.Left - 2), r.Height() + 4);
    FEdit->SetVisible(true);
    FEdit->BringToFront();
    if (FEdit->CanFocus()) FEdit->SetFocus();
    FEdit->SelectAll();
}

void TfrxTreeInplaceEdit::Finish(bool commit) {
    if (!FNode) return;
    TTreeNode* node = FNode;
    FNode = nullptr;  // before anything that may move the focus and call back
    const std::string text = FEdit->GetText();
    FEdit->SetVisible(false);
    if (FTree->CanFocus()) FTree->SetFocus();
    if (commit && OnEdited) OnEdited(node, text);
}

bool frxEscapeClicksCancel(TMessage& m, const TfrxTreeInplaceEdit* inplace, TToolButton* cancel) {
    if (m.Msg != CM_DIALOGKEY || m.WParam != VK_ESCAPE || !KeyDataToShiftState(m.LParam).Empty() || inplace->Editing())
        return false;
    cancel->Click();
    // A result of 1 marks the dialog key as handled.
    m.Result = 1;
    return true;
}
