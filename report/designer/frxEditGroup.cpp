/*
 * Edits the condition and options of the TfrxGroupHeader the caller sets. On show, the header's
 * condition is split back into dataset and field when the report resolves it, and is otherwise
 * shown as an expression; the radio buttons switch which controls are enabled. On OK the close
 * query runs BuildCondition and, while it reports an error, keeps the dialog open with a message.
 * The hide handler then calls Apply, which builds the condition again and writes it with the
 * options into the header.
 */
#include "report/designer/frxEditGroup.h"

#include "platform/classes/StringList.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxEditorTexts.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxGroupEditorForm, TForm)

TfrxGroupEditorForm::TfrxGroupEditorForm(TComponent* owner) : TForm(owner) {
    frxRegisterEditorTexts();
    TFormLoader loader(this);
    SetName("frxGroupEditorForm");
    SetCaption("Group");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    GetFont()->SetName("Tahoma");
    GetFont()->SetSize(8);
    SetClientWidth(365);
    SetClientHeight(263);

    using F = TfrxGroupEditorForm;
    constexpr TfrxField<F> form;
    constexpr auto breakOn = frxField<&F::BreakOnGB>, options = frxField<&F::OptionsGB>;
    const TfrxControlRow<F> rows[] = {
        {breakOn, "BreakOnGB", form, {8, 4, 349, 137}, "Break On"},
        {frxField<&F::DataFieldRB>, "DataFieldRB", breakOn, {12, 20, 320, 17}, "Data field",
            [](F& f) { f.UpdateEnabled(); }},
        {frxField<&F::DataSetCB>, "DataSetCB", breakOn, {28, 40, 145, 21}},
        {frxField<&F::DataFieldCB>, "DataFieldCB", breakOn, {180, 40, 157, 21}},
        {frxField<&F::ExpressionRB>, "ExpressionRB", breakOn, {12, 72, 320, 17}, "Expression",
            [](F& f) { f.UpdateEnabled(); }},
        {frxField<&F::ExpressionE>, "ExpressionE", breakOn, {28, 94, 309, 21}},
        {options, "OptionsGB", form, {8, 146, 349, 79}, "Options"},
        {frxField<&F::KeepGroupTogetherCB>, "KeepGroupTogetherCB", options, {12, 18, 320, 17}, "Keep group together"},
        {frxField<&F::StartNewPageCB>, "StartNewPageCB", options, {12, 37, 320, 17}, "Start new page"},
        {frxField<&F::OutlineCB>, "OutlineCB", options, {12, 56, 320, 17}, "Show in outline"},
        {frxField<&F::OKB>, "OKB", form, {200, 232, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", form, {282, 232, 75, 25}, "Cancel"},
    };
    frxBuildRows(loader, *this, rows);
    // Data field mode is the default; FormShow switches to expression mode when the condition is
    // not a dataset field.
    DataFieldRB->SetChecked(true);
    // As a drop-down list, the box only accepts aliases from its list.
    DataSetCB->SetStyle(csDropDownList);
    DataSetCB->OnChange = [this](TObject*) { DataSetChanged(); };
    ExpressionE->OnButtonClick = [this](TObject*) { ExpressionButtonClick(); };
    OKB->SetModalResult(mrOk);
    OKB->SetDefault(true);
    CancelB->SetModalResult(mrCancel);
    CancelB->SetCancel(true);
    OnShow = [this](TObject*) { FormShow(); };
    // This runs before OnHide, so Apply below only sees a condition that passed this check.
    OnCloseQuery = [this](TObject*, bool& canClose) {
        if (GetModalResult() != mrOk) return;
        std::string error;
        BuildCondition(error);
        if (error.empty()) return;
        frxErrorMsg(error);
        canClose = false;
    };
    OnHide = [this](TObject*) {
        if (GetModalResult() == mrOk) Apply();
    };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

void TfrxGroupEditorForm::FormShow() {
    // Without a header nothing is filled, and Report keeps its previous value.
    if (!GroupHeader) return;
    Report = GroupHeader->GetReport();
    DataSetCB->GetItems()->Clear();
    if (Report) {
        TStringList list;
        Report->GetDataSetList(&list, true);
        DataSetCB->GetItems()->AddStrings(&list);
    }
    TfrxDataSet* ds = nullptr;
    std::string field;
    // Only a non-empty condition is split; ds stays null when the report cannot resolve it into a
    // dataset and field.
    if (Report && !GroupHeader->Condition.empty()) Report->GetDatasetAndField(GroupHeader->Condition, ds, field);
    TWinControl* focus = DataFieldCB;
    // There are three cases. An empty condition selects the first dataset and lists its fields; a
    // resolved one shows its alias and field; anything else goes into the expression box with its
    // radio button checked.
    if (GroupHeader->Condition.empty()) {
        if (DataSetCB->GetItems()->Count() > 0) DataSetCB->SetItemIndex(0);
        DataSetChanged();
    } else if (ds) {
        DataSetCB->SetText(Report->GetAlias(ds));
        DataSetChanged();
        // Set after DataSetChanged, which clears and refills the field list.
        DataFieldCB->SetText(field);
    } else {
        ExpressionE->SetText(GroupHeader->Condition);
        ExpressionRB->SetChecked(true);
        focus = ExpressionE;
    }
    KeepGroupTogetherCB->SetChecked(GroupHeader->KeepTogether);
    StartNewPageCB->SetChecked(GroupHeader->StartNewPage);
    // Checked when the outline text holds anything besides blanks; Apply writes either the
    // condition or nothing there.
    OutlineCB->SetChecked(!Trim(GroupHeader->OutlineText).empty());
    UpdateEnabled();
    // Focus comes after UpdateEnabled, as the chosen control may only now be enabled; CanFocus
    // covers the case where it still cannot take focus.
    if (focus->CanFocus()) focus->SetFocus();
}

void TfrxGroupEditorForm::UpdateEnabled() {
    const bool byField = DataFieldRB->GetChecked();
    DataSetCB->SetEnabled(byField);
    DataFieldCB->SetEnabled(byField);
    ExpressionE->SetEnabled(!byField);
}

void TfrxGroupEditorForm::DataSetChanged() {
    DataFieldCB->GetItems()->Clear();
    // No report, or an alias the report does not know, leaves the field list empty.
    TfrxDataSet* ds = Report ? Report->GetDataset(DataSetCB->GetText()) : nullptr;
    if (ds) ds->GetFieldList(DataFieldCB->GetItems());
}

void TfrxGroupEditorForm::ExpressionButtonClick() {
    auto* designer = dynamic_cast<TfrxCustomDesigner*>(GetOwner());
    if (!designer) return;
    // An empty result, which the expression editor gives on Cancel, keeps the old text.
    const std::string s = designer->InsertExpression(ExpressionE->GetText());
    if (!s.empty()) ExpressionE->SetText(s);
}

std::string TfrxGroupEditorForm::BuildCondition(std::string& error) const {
    error.clear();
    if (DataFieldRB->GetChecked()) {
        // Sound: an empty name would give ."" or alias."" and fail only at run time.
        if (Trim(DataSetCB->GetText()).empty() || Trim(DataFieldCB->GetText()).empty()) {
            error = frxEditorText("edNoField");
            return "";
        }
        // Example: alias D and field Name give D."Name". The texts are used untrimmed; only the
        // emptiness test above trims them.
        return DataSetCB->GetText() + ".\"" + DataFieldCB->GetText() + "\"";
    }
    if (Trim(ExpressionE->GetText()).empty()) {
        error = frxEditorText("edNoExpression");
        return "";
    }
    return ExpressionE->GetText();
}

void TfrxGroupEditorForm::Apply() {
    if (!GroupHeader) return;
    std::string error;
    const std::string condition = BuildCondition(error);
    // Apply re-runs BuildCondition rather than trusting a stored result, so it writes exactly what
    // the dialog shows now.
    if (!error.empty()) return;  // refused in the close query already
    GroupHeader->Condition = condition;
    GroupHeader->KeepTogether = KeepGroupTogetherCB->GetChecked();
    GroupHeader->StartNewPage = StartNewPageCB->GetChecked();
    // With the outline box ticked, the outline text becomes the condition itself; unticked, it is
    // cleared.
    GroupHeader->OutlineText = OutlineCB->GetChecked() ? condition : "";
}
