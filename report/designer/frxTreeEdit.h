#pragma once
// In-place editing of a tree node's caption for the variables and style editors: an edit box
// laid over the node's row. Enter or leaving the box ends the edit, Esc drops it. The owner's
// OnEdited takes the typed text and sets the caption when it accepts it (answering true).

#include <functional>
#include <string>

#include "platform/classes/Component.h"

class TToolButton;
class TCustomTreeView;
class TEdit;
class TTreeNode;
struct TMessage;

class TfrxTreeInplaceEdit : public TComponent {
    KAROMIL_CLASS(TfrxTreeInplaceEdit, TComponent)
public:
    TfrxTreeInplaceEdit(TComponent* owner, TCustomTreeView* tree);
    ~TfrxTreeInplaceEdit() override;

    void Start(TTreeNode* node);
    // Ends an edit in progress: commit takes the typed text through OnEdited.
    void Finish(bool commit);
    bool Editing() const noexcept { return FNode != nullptr; }
    TEdit* Editor() const noexcept { return FEdit; }

    std::function<bool(TTreeNode* node, const std::string& text)> OnEdited;

private:
    TCustomTreeView* FTree;
    TEdit* FEdit = nullptr;
    TTreeNode* FNode = nullptr;
};

// The variables and style editors are modal dialogs whose Cancel is a tool bar button, which
// Escape would not find by itself: a plain Escape (CM_DIALOGKEY) clicks it, unless a node's
// caption is being edited, where Escape drops the edit. True when the key was taken.
bool frxEscapeClicksCancel(TMessage& m, const TfrxTreeInplaceEdit* inplace, TToolButton* cancel);
