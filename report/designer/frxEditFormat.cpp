/*
 * Edits a display format held in an owned TfrxFormat. On show, the category list is filled from
 * four text-table keys and set from the format's kind, which refills the sample list and selects
 * the sample whose format part equals the current format string. Samples are stored as
 * "sample;format" lines: the list draws only the sample part, and picking one copies its format
 * part into the edit box. Only when the dialog hides with OK are kind, format string and decimal
 * separator written back into the format.
 */
#include "report/designer/frxEditFormat.h"

#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxRes.h"
#include "report/core/frxView.h"
#include "report/output/frxFormBuilder.h"

KAROMIL_IMPLEMENT_CLASS(TfrxFormatEditorForm, TForm)

namespace {
// The order here is the category index: item i of CategoryLB and TfrxFormatKind(i) both rely on
// it, and CategoryLBClick builds the sample keys from the entry at that index.
const char* const kCategoryKeys[] = {"fkText", "fkNumber", "fkDateTime", "fkBoolean"};

// The part of a sample before its first ';' (all of it without one), and the part after it.
std::string SamplePart(const std::string& entry) {
    // Only the first ';' splits, so "a;b;c" gives the sample "a" and the format "b;c", and a
    // format may itself contain ';'.
    const size_t p = entry.find(';');
    return p == std::string::npos ? entry : entry.substr(0, p);
}
std::string FormatPart(const std::string& entry) {
    // Without a ';' the format part is empty, so picking such a sample blanks FormatE.
    const size_t p = entry.find(';');
    return p == std::string::npos ? std::string() : entry.substr(p + 1);
}
}  // namespace

TfrxFormatEditorForm::TfrxFormatEditorForm(TComponent* owner) : TForm(owner), FFormat(std::make_unique<TfrxFormat>()) {
    TFormLoader loader(this);
    SetName("frxFormatEditorForm");
    SetCaption("Formát zobrazení");
    SetBorderStyle(bsDialog);
    TForm::SetPosition(poScreenCenter);
    SetClientWidth(316);
    SetClientHeight(264);
    GetFont()->SetName("Tahoma");
    GetFont()->SetHeight(-11);

    using F = TfrxFormatEditorForm;
    const TfrxControlRow<F> rows[] = {
        {frxField<&F::CategoryL>, "CategoryL", {}, {8, 6, 144, 13}, "Kategorie"},
        {frxField<&F::CategoryLB>, "CategoryLB", {}, {8, 22, 144, 150}, nullptr, &F::CategoryLBClick},
        {frxField<&F::FormatL>, "FormatL", {}, {160, 6, 148, 13}, "Formát"},
        {frxField<&F::FormatLB>, "FormatLB", {}, {160, 22, 148, 150}, nullptr, &F::FormatLBClick},
        {frxField<&F::FormatStrL>, "FormatStrL", {}, {8, 184, 144, 13}, "Formátovací řetězec:"},
        {frxField<&F::FormatE>, "FormatE", {}, {160, 180, 148, 21}},
        {frxField<&F::SeparatorL>, "SeparatorL", {}, {8, 210, 144, 13}, "Desetinný oddělovač:"},
        {frxField<&F::SeparatorE>, "SeparatorE", {}, {160, 206, 40, 21}},
        {frxField<&F::OkB>, "OkB", {}, {152, 234, 75, 25}, "OK"},
        {frxField<&F::CancelB>, "CancelB", {}, {233, 234, 75, 25}, "Zrušit"},
    };
    frxBuildRows(loader, *this, rows);
    // Both lists are owner-drawn with fixed 14-pixel rows, so the format list can show only the
    // sample part of each stored line; the category list draws its text unchanged.
    for (TListBox* lb : {CategoryLB, FormatLB}) {
        lb->SetStyle(lbOwnerDrawFixed);
        lb->SetItemHeight(14);
    }
    CategoryLB->OnDrawItem = [this](TWinControl*, int index, TRect rect, TOwnerDrawState) {
        TCanvas* c = CategoryLB->Canvas();
        c->FillRect(rect);
        c->TextOut(rect.Left + 2, rect.Top + 1, CategoryLB->GetItems()->Strings(index));
    };
    FormatLB->OnDrawItem = [this](
                               TWinControl*, int index, TRect rect, TOwnerDrawState) { DrawFormatItem(index, rect); };
    SeparatorE->SetText(",");
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);
    CancelB->SetCancel(true);
    CancelB->SetModalResult(mrCancel);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    loader.Finish();
    frxGetResources()->LocalizeForm(this);
}

TfrxFormatEditorForm::~TfrxFormatEditorForm() = default;

void TfrxFormatEditorForm::DrawFormatItem(int index, const TRect& rect) {
    TCanvas* c = FormatLB->Canvas();
    c->FillRect(rect);
    c->TextOut(rect.Left + 2, rect.Top + 1, SamplePart(FormatLB->GetItems()->Strings(index)));
}

void TfrxFormatEditorForm::FormShow(TObject*) {
    CategoryLB->GetItems()->Clear();
    for (const char* key : kCategoryKeys) CategoryLB->GetItems()->Add(frxGetResources()->Get(key));
    // The kind's numeric value is used directly as the list index, matching the order of
    // kCategoryKeys.
    CategoryLB->SetItemIndex(int(FFormat->Kind));
    // Called directly so the sample list matches the category before the current format string is
    // searched in it.
    CategoryLBClick(nullptr);
    int found = -1;
    // If several samples share the format, the last match stays selected. With no match the
    // selection is cleared with -1, while FormatE still shows the format string.
    for (int i = 0; i < FormatLB->GetItems()->Count(); ++i)
        if (FormatPart(FormatLB->GetItems()->Strings(i)) == FFormat->FormatStr) found = i;
    FormatLB->SetItemIndex(found);
    FormatE->SetText(FFormat->FormatStr);
    SeparatorE->SetText(FFormat->DecimalSeparator);
}

void TfrxFormatEditorForm::CategoryLBClick(TObject*) {
    FormatLB->GetItems()->Clear();
    const int category = CategoryLB->GetItemIndex();
    // Only category 1, the second entry of kCategoryKeys, enables the separator; every other
    // category greys it out.
    SeparatorE->SetEnabled(category == 1);
    SeparatorL->SetEnabled(category == 1);
    // Category 0 and no selection (-1) leave the sample list empty after the clear above.
    if (category < 1 || category > 3) return;
    // Up to ten samples per category: for category 2 the keys read are "fkDateTime1" to
    // "fkDateTime10". A text that still contains "fk" is not added.
    for (int n = 1; n <= 10; ++n) {
        const std::string s = frxGetResources()->Get(std::string(kCategoryKeys[category]) + std::to_string(n));
        if (s.find("fk") == std::string::npos) FormatLB->GetItems()->Add(s);
    }
}

void TfrxFormatEditorForm::FormatLBClick(TObject*) {
    const int i = FormatLB->GetItemIndex();
    if (i >= 0) FormatE->SetText(FormatPart(FormatLB->GetItems()->Strings(i)));
}

void TfrxFormatEditorForm::FormHide(TObject*) {
    // Cancel or any other close leaves the format as the caller assigned it.
    if (GetModalResult() != mrOk) return;
    const int category = CategoryLB->GetItemIndex();
    // No selected category maps to kind 0.
    FFormat->Kind = TfrxFormatKind(category < 0 ? 0 : category);
    FFormat->FormatStr = FormatE->GetText();
    const std::string sep = SeparatorE->GetText();
    size_t pos = 0;
    // Only the first code point of the typed text is kept, so ". x" stores "."; an empty box falls
    // back to the system's decimal separator.
    FFormat->DecimalSeparator = sep.empty() ? Utf8FromCodePoint(FormatSettings().DecimalSeparator)
                                            : Utf8FromCodePoint(Utf8Next(sep, pos));
}
