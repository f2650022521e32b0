#pragma once
// The expression editor: one expression line under the designer's data tree. A double click
// in the tree inserts the selected node's text at the caret. It is what the designer's
// InsertExpression shows.

#include <functional>
#include <string>

#include "platform/gui/Forms.h"

class TButton;
class TControl;
class TLabel;
class TMemo;
class TPanel;
class TSplitter;
class TfrxDataTreeForm;
class TfrxReport;

class TfrxExprEditorForm : public TForm {
    KAROMIL_CLASS(TfrxExprEditorForm, TForm)
public:
    // owner is the designer (whose report the tree lists) or any component with report given.
    explicit TfrxExprEditorForm(TComponent* owner, TfrxReport* report = nullptr);
    ~TfrxExprEditorForm() override;

    TPanel* BottomPanel;
    TLabel* ExprL;
    TMemo* ExprMemo;
    TSplitter* Splitter1;
    TButton *OkB, *CancelB;

    TfrxReport* Report = nullptr;
    TfrxDataTreeForm* DataTree() const noexcept { return FDataTree; }
    void InsertFromDataTree();

private:
    TfrxDataTreeForm* FDataTree = nullptr;
};

// Lets the data tree's nodes be dragged onto target: a drop is accepted from the tree's own
// trees when the dragged node has a text to insert, and runs insert.
void frxAcceptDataTreeDrops(TfrxDataTreeForm* tree, TControl* target, std::function<void()> insert);

// Shows the editor modally with expr; the edited text on OK, an empty text on Cancel.
std::string frxEditExpression(TComponent* owner, TfrxReport* report, const std::string& expr);
