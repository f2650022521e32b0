#pragma once
// The group editor: a group header's condition, either a dataset field (alias."field") or a
// free expression, and whether the group is kept together, starts a new page and shows in
// the outline. OK with an empty dataset or field (or an empty expression) is refused with a
// message, as such a condition would only fail when the report runs.

#include <string>

#include "platform/gui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TRadioButton;
class TfrxComboEdit;
class TfrxGroupHeader;
class TfrxReport;

class TfrxGroupEditorForm : public TForm {
    KAROMIL_CLASS(TfrxGroupEditorForm, TForm)
public:
    explicit TfrxGroupEditorForm(TComponent* owner);

    TGroupBox *BreakOnGB, *OptionsGB;
    TRadioButton *DataFieldRB, *ExpressionRB;
    TComboBox *DataSetCB, *DataFieldCB;
    TfrxComboEdit* ExpressionE;
    TCheckBox *KeepGroupTogetherCB, *StartNewPageCB, *OutlineCB;
    TButton *OKB, *CancelB;

    TfrxGroupHeader* GroupHeader = nullptr;  // set by the caller
    TfrxReport* Report = nullptr;  // the band's report, taken on show

    void FormShow();
    // The condition the dialog shows now; empty with a message in `error` when it may not be
    // written.
    std::string BuildCondition(std::string& error) const;
    void Apply();  // on OK
    void UpdateEnabled();
    void DataSetChanged();

private:
    void ExpressionButtonClick();
};
