#pragma once
// The evaluate window of the designer's script debugger: an expression typed and confirmed
// with Enter is evaluated in the report's script, which while paused sees the paused
// procedure's local names, and the value is shown below it. Escape closes the window.

#include <string>

#include "platform/gui/Forms.h"
#include "platform/rtl/Variant.h"

class TEdit;
class TLabel;
class TMemo;
class TfsScript;

class TfrxEvaluateForm : public TForm {
    KAROMIL_CLASS(TfrxEvaluateForm, TForm)
public:
    explicit TfrxEvaluateForm(TComponent* owner);

    // --- the window's components (named as stored)
    TLabel* Label1;
    TEdit* ExpressionE;
    TLabel* Label2;
    TMemo* ResultM;

    TfsScript* Script = nullptr;  // set before the window is shown

    // Evaluates ExpressionE's text and shows the value in ResultM (what Enter does).
    void EvaluateExpression();
};

// A value as the evaluate window shows it: "True" or "False" for a Boolean, a string in
// single quotes, "Null" for Null, any other value as its text.
std::string frxEvaluateResultText(const Variant& value);
