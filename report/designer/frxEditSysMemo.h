#pragma once
// The system text window: builds the text of a system text object from a system variable
// ("[PAGE#]"), an aggregate over a data band ("[SUM(<ds."f">,MasterData1,1)]") or free text.
// In its aggregate-only mode (from the memo text window) only the aggregate part is shown.
// The caller sets Text (or AggregateOnly) before showing it modally and reads Text after OK.

#include <string>

#include "platform/gui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;
class TfrxComboEdit;
class TfrxCustomDesigner;
class TfrxReport;

class TfrxSysMemoEditorForm : public TForm {
    KAROMIL_CLASS(TfrxSysMemoEditorForm, TForm)
public:
    explicit TfrxSysMemoEditorForm(TfrxCustomDesigner* designer);

    TRadioButton *SysVariableRB, *AggregateRB, *TextRB;
    TGroupBox *GroupBox1, *AggregatePanel, *GroupBox2;
    TComboBox *SysVariableCB, *FunctionCB, *DataBandCB, *DataSetCB, *DataFieldCB;
    TLabel *FunctionL, *DataBandL, *DataSetL, *DataFieldL, *ExpressionL;
    TfrxComboEdit* ExpressionE;
    TCheckBox *CountInvisibleCB, *RunningTotalCB;
    TEdit* TextE;
    TButton *OKB, *CancelB;

    TfrxReport* Report = nullptr;  // the designer's report, set on show
    bool AggregateOnly = false;
    std::string Text;  // the object's text in, the built text out (after OK)

    void DataBandCBChange(TObject* sender);
    void DataSetCBChange(TObject* sender);
    void ExpressionEButtonClick(TObject* sender);
    // The text the current choices make (what OK stores in Text).
    std::string BuildText() const;
    // Why OK cannot build a working text yet; "" when it can.
    std::string MissingChoice() const;

private:
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void OKBClick(TObject* sender);
    TfrxCustomDesigner* FDesigner;
};
