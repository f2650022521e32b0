/*
 * Builds and runs the data band dialog. The constructor lays out a list box and two buttons, then
 * hooks showing to FillList and hiding to Apply, so the band is read when the dialog opens and
 * written only when it closes with OK. The list's objects carry the dataset pointers beside their
 * names, which lets FillList find the band's dataset and Apply hand it back.
 */
#include "report/designer/frxEditBand.h"

#include "platform/classes/StringList.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDataBandEditorForm, TForm)

TfrxDataBandEditorForm::TfrxDataBandEditorForm(TComponent* owner) : TForm(owner) {
    frxRegisterEditorTexts();
    TFormLoader loader(this);
    SetName("frxDataBandEditorForm");
    SetCaption("Select DataSet");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(261);
    SetClientHeight(182);

    using F = TfrxDataBandEditorForm;
    constexpr TfrxField<F> form;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::DatasetsLB>, "DatasetsLB", form, {8, 8, 245, 134}},
        {frxField<&F::OkB>, "OkB", form, {96, 150, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {178, 150, 75, 25}, "Cancel"},
    };
    frxBuildRows(loader, *this, rows);
    DatasetsLB->SetStyle(lbOwnerDrawFixed);
    DatasetsLB->SetItemHeight(16);
    // Entries 0 and 1 are the fixed choices and get no icon; dataset entries draw the picture at
    // Left + 2, and all text starts at Left + 20 so the names line up.
    DatasetsLB->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        TCanvas* c = DatasetsLB->Canvas();
        c->FillRect(rect);
        // The dataset icon: the button strip's dataset picture.
        if (index >= 2) frxGetResources()->GetButtonImages()->Draw(c, rect.Left + 2, rect.Top, dbiDataSet);
        c->TextOut(rect.Left + 20, rect.Top + 1, DatasetsLB->GetItems()->Strings(index));
    };
    // A double click closes with mrOk, so OnHide applies the choice just as the OK button would.
    DatasetsLB->OnDblClick = [this](TObject*) { SetModalResult(mrOk); };
    OkB->SetModalResult(mrOk);
    OkB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FillList(); };
    OnHide = [this](TObject*) {
        if (GetModalResult() == mrOk) Apply();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxDataBandEditorForm::FillList() {
    TStrings* items = DatasetsLB->GetItems();
    items->Clear();
    // Without a band the list stays empty and nothing is selected.
    if (!DataBand) return;
    TStringList list;
    if (TfrxReport* report = DataBand->GetReport()) report->GetDataSetList(&list);
    list.Sort();
    items->AddStrings(&list);
    items->InsertObject(0, frxEditorText("dbNotAssigned"), nullptr);
    items->InsertObject(1, frxEditorText("dbSingleLine"), nullptr);
    // A band with a dataset wins over its row count, and a dataset missing from the list (found
    // -1) falls back to entry 0. For example, datasets B and A sort to A and B at entries 2 and 3,
    // so a band bound to B selects 3.
    int index = DataBand->GetRowCount() == 1 ? 1 : 0;
    if (TfrxDataSet* ds = DataBand->GetDataSet()) {
        const int found = items->IndexOfObject(ds);
        index = found >= 2 ? found : 0;
    }
    DatasetsLB->SetItemIndex(index);
}

void TfrxDataBandEditorForm::Apply() {
    if (!DataBand) return;
    const int index = DatasetsLB->GetItemIndex();
    if (index < 0) return;
    if (index >= 2) {
        DataBand->SetDataSet(static_cast<TfrxDataSet*>(DatasetsLB->GetItems()->Objects(index)));
        DataBand->SetRowCount(0);
    } else {
        DataBand->SetDataSet(nullptr);
        DataBand->SetRowCount(index == 1 ? 1 : 0);
    }
}
