/*
 * Lists candidate datasets in a check list when the dialog shows and, on OK, rebuilds the report's
 * dataset list from the checked entries. The constructor lays out the list and two buttons, then
 * hooks OnShow to FormShow and OnHide to Apply. Apply runs only when the modal result is mrOk, so
 * Cancel leaves the report's datasets untouched. Each list item carries its TfrxDataSet pointer as
 * its object. FormShow uses that pointer to pre-check the datasets the report already has, and
 * Apply uses it to know which datasets to add.
 */
#include "report/designer/frxEditReportData.h"

#include "platform/classes/StringList.h"
#include "platform/gui/CheckLst.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxReportDataForm, TForm)

TfrxReportDataForm::TfrxReportDataForm(TComponent* owner, TfrxReport* report) : TForm(owner), Report(report) {
    frxRegisterEditorTexts();
    // A designer owner supplies the report only when none was passed in. With neither, Report
    // stays null and both FormShow and Apply do nothing.
    if (auto* designer = dynamic_cast<TfrxCustomDesigner*>(owner); designer && !Report) Report = designer->Report;
    TFormLoader loader(this);
    SetName("frxReportDataForm");
    SetCaption("Select Report Datasets");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(229);
    SetClientHeight(238);

    using F = TfrxReportDataForm;
    constexpr TfrxField<F> form;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::DatasetsLB>, "DatasetsLB", form, {8, 8, 213, 190}},
        {frxField<&F::OKB>, "OKB", form, {64, 206, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {146, 206, 75, 25}, "Cancel"},
    };
    frxBuildRows(loader, *this, rows);
    DatasetsLB->SetItemHeight(16);
    OKB->SetModalResult(mrOk);
    OKB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FormShow(); };
    OnHide = [this](TObject*) {
        // Applying from OnHide ties the change to the dialog closing with mrOk, which both the OK
        // click and the default-button Enter produce.
        if (GetModalResult() == mrOk) Apply();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxReportDataForm::FormShow() {
    TStrings* items = DatasetsLB->GetItems();
    items->Clear();
    if (!Report) return;
    TStringList list;
    TfrxReportDataSets* offered = Report->OfferedDataSets();
    // With no offered datasets, the candidates come from frxGetDataSetList. Otherwise only offered
    // entries whose dataset is set are listed, each under its user name.
    if (offered->Count() == 0) {
        frxGetDataSetList(&list);
    } else {
        for (int i = 0; i < offered->Count(); ++i)
            if (TfrxDataSet* ds = offered->GetItem(i)->GetDataSet()) list.AddObject(ds->GetUserName(), ds);
    }
    // Sorting before copying makes the list order alphabetical by name, and Apply adds datasets in
    // that same order.
    list.Sort();
    items->AddStrings(&list);
    // An entry starts checked when the report's current dataset list already holds its dataset
    // pointer.
    for (int i = 0; i < items->Count(); ++i)
        DatasetsLB->SetChecked(i, Report->DataSets()->Find(static_cast<TfrxDataSet*>(items->Objects(i))) != nullptr);
}

void TfrxReportDataForm::Apply() {
    if (!Report) return;
    TfrxReportDataSets* sets = Report->DataSets();
    // Clearing first means that a dataset the report had is dropped unless it is checked in the
    // list.
    sets->Clear();
    for (int i = 0; i < DatasetsLB->GetItems()->Count(); ++i)
        if (DatasetsLB->GetChecked(i)) sets->Add(static_cast<TfrxDataSet*>(DatasetsLB->GetItems()->Objects(i)));
}
