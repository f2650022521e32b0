#pragma once
// The report data dialog: which datasets the report uses, as a check list. The candidates are
// the datasets the host offers the report or, when it offers none, every enabled, named
// dataset of the program, sorted by name.

#include "platform/gui/Forms.h"

class TButton;
class TCheckListBox;
class TfrxReport;

class TfrxReportDataForm : public TForm {
    KAROMIL_CLASS(TfrxReportDataForm, TForm)
public:
    explicit TfrxReportDataForm(TComponent* owner, TfrxReport* report = nullptr);

    TCheckListBox* DatasetsLB;
    TButton *OKB, *CancelB;
    TfrxReport* Report = nullptr;

    void FormShow();
    void Apply();  // on OK: the report's datasets are the checked ones, in list order
};
