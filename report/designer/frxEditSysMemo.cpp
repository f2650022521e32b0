/*
 * Lets the user choose one of three kinds of text for a system text object and turns that choice
 * into Text on OK. The constructor builds three radio-button groups (system variable, aggregate,
 * free text) and fills the variable list from the resources. FormShow refills the band and dataset
 * lists from the designer and uses the incoming Text to pick which group starts checked. Choosing
 * a band fills in its dataset, and choosing a dataset fills in its fields. OKBClick refuses
 * incomplete aggregates, and FormHide then builds the text with BuildText.
 */
#include "report/designer/frxEditSysMemo.h"

#include "platform/classes/StringList.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxPage.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxWindowPlugins.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxSysMemoEditorForm, TForm)

TfrxSysMemoEditorForm::TfrxSysMemoEditorForm(TfrxCustomDesigner* designer) : TForm(designer), FDesigner(designer) {
    TFormLoader loader(this);
    SetName("frxSysMemoEditorForm");
    SetCaption("Systémový text");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    SetClientWidth(290);
    SetClientHeight(416);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    using F = TfrxSysMemoEditorForm;
    constexpr auto g1 = frxField<&F::GroupBox1>, agg = frxField<&F::AggregatePanel>, g2 = frxField<&F::GroupBox2>;
    const TfrxControlRow<F> rows[] = {
        {g1, "GroupBox1", {}, {4, 12, 282, 49}},
        {frxField<&F::SysVariableRB>, "SysVariableRB", {}, {12, 4, 150, 17}, "Systémová proměnná"},
        {frxField<&F::SysVariableCB>, "SysVariableCB", g1, {12, 18, 258, 21}},
        {agg, "AggregatePanel", {}, {4, 76, 282, 232}},
        {frxField<&F::FunctionL>, "FunctionL", agg, {12, 22, 90, 13}, "Funkce:"},
        {frxField<&F::FunctionCB>, "FunctionCB", agg, {110, 18, 160, 21}},
        {frxField<&F::DataBandL>, "DataBandL", agg, {12, 50, 90, 13}, "Datový pás:"},
        {frxField<&F::DataBandCB>, "DataBandCB", agg, {110, 46, 160, 21}, nullptr, &F::DataBandCBChange},
        {frxField<&F::DataSetL>, "DataSetL", agg, {12, 78, 90, 13}, "Datová sada:"},
        {frxField<&F::DataSetCB>, "DataSetCB", agg, {110, 74, 160, 21}, nullptr, &F::DataSetCBChange},
        {frxField<&F::DataFieldL>, "DataFieldL", agg, {12, 106, 90, 13}, "Datové pole:"},
        {frxField<&F::DataFieldCB>, "DataFieldCB", agg, {110, 102, 160, 21}},
        {frxField<&F::ExpressionL>, "ExpressionL", agg, {12, 134, 90, 13}, "Výraz:"},
        {frxField<&F::ExpressionE>, "ExpressionE", agg, {110, 130, 160, 21}},
        {frxField<&F::CountInvisibleCB>, "CountInvisibleCB", agg, {12, 166, 258, 17}, "Počítat neviditelné pásy"},
        {frxField<&F::RunningTotalCB>, "RunningTotalCB", agg, {12, 190, 258, 17}, "Průběžný součet"},
        {frxField<&F::AggregateRB>, "AggregateRB", {}, {12, 68, 150, 17}, "Agregační hodnota"},
        {g2, "GroupBox2", {}, {4, 324, 282, 49}},
        {frxField<&F::TextE>, "TextE", g2, {12, 18, 258, 21}},
        {frxField<&F::TextRB>, "TextRB", {}, {12, 316, 150, 17}, "Text"},
        {frxField<&F::OKB>, "OKB", {}, {126, 384, 75, 25}, "OK", &F::OKBClick},
        {frxField<&F::CancelB>, "CancelB", {}, {207, 384, 75, 25}, "Zrušit"},
    };
    frxBuildRows(loader, *this, rows);
    // The function names go into the built text exactly as listed, and BuildText handles COUNT
    // differently from the others.
    for (const char* f : {"SUM", "MIN", "MAX", "AVG", "COUNT"}) FunctionCB->GetItems()->Add(f);
    FunctionCB->SetStyle(csDropDownList);
    FunctionCB->SetItemIndex(0);
    DataBandCB->SetStyle(csDropDownList);
    DataSetCB->SetStyle(csDropDownList);
    DataFieldCB->SetStyle(csDropDownList);
    // Picking a field clears the expression, because BuildText uses the expression whenever it is
    // not empty.
    DataFieldCB->OnChange = [this](TObject*) { ExpressionE->SetText(""); };
    ExpressionE->OnButtonClick = [this](TObject* s) { ExpressionEButtonClick(s); };
    SysVariableRB->SetChecked(true);
    OKB->SetDefault(true);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
    // The variable list is filled after localisation from resources vt1 to vt6, and FormShow
    // matches the incoming text against these six entries.
    for (int i = 1; i <= 6; ++i) SysVariableCB->GetItems()->Add(frxGetResources()->Get("vt" + std::to_string(i)));
}

void TfrxSysMemoEditorForm::FormShow(TObject*) {
    Report = FDesigner ? FDesigner->Report : nullptr;
    for (TRadioButton* rb : {SysVariableRB, AggregateRB, TextRB})
        rb->SetWidth(Canvas()->TextWidth(rb->GetCaption()) + 24);
    DataBandCB->GetItems()->Clear();
    if (FDesigner && FDesigner->Page) {
        TList* all = FDesigner->Page->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* band = dynamic_cast<TfrxDataBand*>(static_cast<TObject*>(all->Items(i))))
                DataBandCB->GetItems()->Add(band->GetName());
    }
    DataSetCB->GetItems()->Clear();
    if (Report) Report->GetDataSetList(DataSetCB->GetItems(), true);

    // Sound: one trailing line break of either form ends a memo text; no character of the
    // text itself is cut.
    std::string s = Text;
    // For example, abc followed by CR LF becomes abc, and abc followed by two LFs keeps one LF.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
    else if (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();

    // Aggregate-only mode hides the other two groups, moves the aggregate panel to the top and
    // shrinks the window. With the panel 232 high, OK and Cancel land at 250 and the client height
    // becomes 283.
    if (AggregateOnly) {
        SetCaption(frxGetResources()->Get("agAggregate"));
        AggregateRB->SetChecked(true);
        for (TControl* c : std::initializer_list<TControl*>{
                 SysVariableRB, AggregateRB, TextRB, SysVariableCB, TextE, GroupBox1, GroupBox2})
            c->SetVisible(false);
        AggregatePanel->SetTop(4);
        OKB->SetTop(AggregatePanel->GetHeight() + 18);
        CancelB->SetTop(OKB->GetTop());
        SetClientHeight(CancelB->GetTop() + 33);
    } else if (!s.empty() && SysVariableCB->GetItems()->IndexOf(s) < 0) {
        TextRB->SetChecked(true);
        TextE->SetText(s);
        if (TextE->CanFocus()) TextE->SetFocus();
    } else {
        SysVariableRB->SetChecked(true);
        SysVariableCB->SetText(s);
        SysVariableCB->SetItemIndex(SysVariableCB->GetItems()->IndexOf(s));
    }
}

void TfrxSysMemoEditorForm::DataBandCBChange(TObject*) {
    if (!FDesigner || !FDesigner->Page || !Report) return;
    auto* band = dynamic_cast<TfrxDataBand*>(FDesigner->Page->FindObject(DataBandCB->GetText()));
    // A band with no dataset, or with a user dataset, leaves the dataset choice unchanged.
    if (!band || !band->GetDataSet() || dynamic_cast<TfrxUserDataSet*>(band->GetDataSet())) return;
    const std::string alias = Report->GetAlias(band->GetDataSet());
    // If the alias is not among the listed names, index -1 clears the choice. DataSetCBChange is
    // called directly so the field list follows the new dataset.
    DataSetCB->SetItemIndex(DataSetCB->GetItems()->IndexOf(alias));
    DataSetCBChange(nullptr);
}

void TfrxSysMemoEditorForm::DataSetCBChange(TObject*) {
    TfrxDataSet* ds = Report ? Report->GetDataset(DataSetCB->GetText()) : nullptr;
    // The fields of the named dataset replace the list; with no such dataset the list is emptied.
    // The expression is cleared in either case.
    if (ds) ds->GetFieldList(DataFieldCB->GetItems());
    else DataFieldCB->GetItems()->Clear();
    ExpressionE->SetText("");
}

void TfrxSysMemoEditorForm::ExpressionEButtonClick(TObject*) {
    if (!FDesigner) return;
    // An empty result leaves the expression as it was.
    const std::string s = FDesigner->InsertExpression(ExpressionE->GetText());
    if (!s.empty()) ExpressionE->SetText(s);
}

std::string TfrxSysMemoEditorForm::BuildText() const {
    if (SysVariableRB->GetChecked()) return SysVariableCB->GetText();
    if (TextRB->GetChecked()) return TextE->GetText();
    const std::string f = FunctionCB->GetText();
    // Flag 1 counts invisible bands and flag 2 makes a running total, so checking both gives 3.
    const int flags = (CountInvisibleCB->GetChecked() ? 1 : 0) + (RunningTotalCB->GetChecked() ? 2 : 0);
    const std::string band = DataBandCB->GetText();
    std::string s;
    // For example, SUM with no expression over dataset Orders, field Total, band MasterData1 and
    // both boxes checked gives [SUM(<Orders."Total">,MasterData1,3)]. Without a band the flags are
    // dropped as well, giving [SUM(<Orders."Total">)].
    if (f != "COUNT") {
        const std::string expr = ExpressionE->GetText();
        s = f + "(" + (!expr.empty() ? expr : "<" + DataSetCB->GetText() + ".\"" + DataFieldCB->GetText() + "\">");
        if (!band.empty()) {
            s += "," + band;
            if (flags != 0) s += "," + std::to_string(flags);
        }
        s += ")";
    } else {
        // COUNT takes the band in place of a value, so an empty band would give [COUNT()];
        // MissingChoice refuses that case before OK.
        s = "COUNT(" + band;
        if (flags != 0) s += "," + std::to_string(flags);
        s += ")";
    }
    return "[" + s + "]";
}

std::string TfrxSysMemoEditorForm::MissingChoice() const {
    // Variable and free text choices are always accepted, even when empty.
    if (!AggregateRB->GetChecked()) return "";
    if (FunctionCB->GetText() == "COUNT")
        return DataBandCB->GetText().empty() ? "Vyberte datový pás, jehož řádky se mají počítat." : "";
    if (!ExpressionE->GetText().empty()) return "";
    if (DataSetCB->GetText().empty() || DataFieldCB->GetText().empty())
        return "Vyberte datovou sadu a datové pole, nebo zadejte výraz.";
    return "";
}

void TfrxSysMemoEditorForm::OKBClick(TObject*) {
    // Sound: an aggregate without its names would only fail when the report runs; it is
    // refused here with a word of what is missing.
    const std::string missing = MissingChoice();
    if (!missing.empty()) {
        // Setting mrNone keeps the modal dialog open after the refused click.
        SetModalResult(mrNone);
        frxErrorMsg(missing);
        return;
    }
    SetModalResult(mrOk);
}

void TfrxSysMemoEditorForm::FormHide(TObject*) {
    // Text is rebuilt only on OK. On Cancel it keeps exactly what the caller set, since FormShow
    // trimmed only a local copy.
    if (GetModalResult() == mrOk) Text = BuildText();
}
