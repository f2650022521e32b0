#pragma once
// The variables editor: the report's variables in a tree of categories (root, categories,
// variables), an expression line for the selected variable, the whole list as text, and
// loading and saving variable files (".fd3"). It works on a copy, which OK writes back into
// the report; Cancel leaves the report as it was.
//
// A list without any category shows its variables directly under the root; those nodes are
// variables, not categories, for every command.

#include <memory>
#include <string>

#include "platform/gui/Forms.h"

class TMemo;
class TOpenDialog;
class TPanel;
class TSaveDialog;
class TSplitter;
class TToolBar;
class TToolButton;
class TTreeNode;
class TTreeView;
class TfrxDataTreeForm;
class TfrxReport;
class TfrxTreeInplaceEdit;
class TfrxVariables;

class TfrxVarEditorForm : public TForm {
    KAROMIL_CLASS(TfrxVarEditorForm, TForm)
public:
    // owner is the designer (whose report is edited) or any component with report given.
    explicit TfrxVarEditorForm(TComponent* owner, TfrxReport* report = nullptr);
    ~TfrxVarEditorForm() override;

    TToolBar* ToolBar;
    TToolButton *NewCategoryB, *NewVarB, *EditB, *DeleteB, *EditListB, *Sep1, *LoadB, *SaveB, *Sep2, *CancelB, *OkB;
    TTreeView* VarTree;
    TPanel* ExprPanel;
    TMemo* ExprMemo;
    TSplitter *Splitter1, *Splitter2;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;

    TfrxReport* Report = nullptr;
    TfrxVariables* Variables() const noexcept { return FVariables.get(); }
    TfrxDataTreeForm* DataTree() const noexcept { return FDataTree; }
    TfrxTreeInplaceEdit* InplaceEdit() const noexcept { return FInplace; }

    enum TNodeKind { nkRoot = 0, nkCategory = 1, nkVariable = 2 };
    static TNodeKind NodeKind(const TTreeNode* node);
    TTreeNode* Root() const;

    void FormShow();
    void FormHide();
    void BuildTree();
    void NewCategory();
    void NewVariable();
    void DeleteSelected();
    void EditSelected();
    // The in-place edit's end: true when the name was taken.
    bool RenameNode(TTreeNode* node, const std::string& text);
    // The list as text: a category's name, a variable's name after a blank.
    std::string ListText() const;
    // Takes lines in the list's text form; false (with a message, nothing changed) when a
    // name comes twice.
    bool ApplyListText(const std::string& text);
    void EditList();
    void LoadVariables();
    void SaveVariables();
    // The data tree's insertion text at ExprMemo's caret.
    void InsertFromDataTree();
    // OK: a pending expression is stored, then the report takes the copy.
    void Confirm();

protected:
    // Escape leaves the window as its Cancel button does (a name being edited in place is
    // left instead).
    void Dispatch(TMessage& m) override;

private:
    void SelectionChanged(TTreeNode* node);
    void StorePendingExpression();
    void SetRootText();
    void TreeKeyDown(WORD& key, TShiftState shift);
    std::unique_ptr<TfrxVariables> FVariables;
    TfrxDataTreeForm* FDataTree = nullptr;
    TfrxTreeInplaceEdit* FInplace = nullptr;
    TTreeNode* FExprNode = nullptr;  // the variable whose expression ExprMemo shows
    bool FUpdating = false;
};
