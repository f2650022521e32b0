#pragma once
// The memo text window: a plain multi-line editor for a text object's lines, with tool buttons
// that insert an expression (in the object's delimiters), an aggregate call (the system text
// window in its aggregate-only mode) or a local display format at the caret. Its word-wrap
// state is kept in the report's settings store. The window is owned by the designer, through
// which it reaches the report, the expression editor and the memo font settings.

#include <string>

#include "platform/gui/Forms.h"

class TMemo;
class TToolBar;
class TToolButton;
class TfrxCustomDesigner;
class TfrxCustomMemoView;
class TfrxFormat;

class TfrxMemoEditorForm : public TForm {
    KAROMIL_CLASS(TfrxMemoEditorForm, TForm)
public:
    explicit TfrxMemoEditorForm(TfrxCustomDesigner* designer);

    TToolBar* ToolBar;
    TToolButton *ExprB, *AggregateB, *LocalFormatB, *WordWrapB, *SepTB1, *CancelB, *OkB;
    TMemo* Memo;
    TfrxCustomMemoView* MemoView = nullptr;  // set by the caller before showing

    // The tool buttons' actions; each replaces the selection with what it builds.
    void ExprBClick(TObject* sender);
    void AggregateBClick(TObject* sender);
    void LocalFormatBClick(TObject* sender);
    void WordWrapBClick(TObject* sender);
    // Replaces the selection with text; a format text lands inside a closing ']' just before
    // the caret.
    void InsertText(const std::string& text, bool insideBracket = false);

private:
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    TfrxCustomDesigner* FDesigner;
};

// The expression as the memo shows it: a lone data field loses its angle brackets, and the
// object's delimiters ("[,]") go around it.
std::string frxMemoExpressionText(const std::string& expression, const std::string& delimiters);

// The text a local format puts into a memo: " #n", " #d" or " #b" and the format string (the
// decimal mark of a number format's precision becomes the chosen separator); "" for text.
std::string frxLocalFormatText(const TfrxFormat& format);
