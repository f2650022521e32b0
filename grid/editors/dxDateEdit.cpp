// The date editor: typed, masked, smart or picked dates, and their validation.

#include "grid/editors/dxDateEdit.h"

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxStrings.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceDateEdit, TdxInplaceDropDownEdit)

TdxInplaceDateEdit::TdxInplaceDateEdit(TComponent* owner) : TdxInplaceDropDownEdit(owner) {
    // The calendar takes the focus.
    SetListPopup(false);
}

TdxInplaceDateEdit::TdxInplaceDateEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass) {
    SetListPopup(false);
}

TdxInplaceDateEdit::~TdxInplaceDateEdit() {
    if (FDateNavigator) FDateNavigator->OnDateSelected = nullptr;
}

bool TdxInplaceDateEdit::IsEmptyText(const std::string& text) const {
    if (!IsMasked()) return Trim(text).empty();
    // The mask's empty text: nothing but blanks and the date's literals.
    const char32_t sep = FormatSettings().DateSeparator;
    for (char32_t c : Utf8ToU32(text))
        if (c != U' ' && c != sep && c != GetBlankChar()) return false;
    return true;
}

void TdxInplaceDateEdit::SetDateValue(TDateTime value) {
    const bool changed = value != FDate;
    FDate = value;
    {
        TRollback<int> internal(FInternal, FInternal + 1);
        SetText(dxDateToText(IsMasked(), value));
    }
    FTextChanged = false;
    if (changed && FInternal == 0 && OnDateChange) OnDateChange(this);
}

void TdxInplaceDateEdit::SetDate(TDateTime value) {
    if (value == FDate && !FTextChanged) return;
    if (FInternal == 0 && !CanModify()) return;
    SetDateValue(value);
}

void TdxInplaceDateEdit::SetUseEditMask(bool value) {
    if (value == FUseEditMask) return;
    FUseEditMask = value;
    UpdateEditMask();
}

void TdxInplaceDateEdit::UpdateEditMask() {
    TRollback<int> internal(FInternal, FInternal + 1);
    SetText("");
    if (FUseEditMask) {
        SetEditMask(dxDateEditMask());
    } else {
        SetEditMask("");
        SetStoredValues(GetStoredValues() & ~uint16_t(dxsvEditMask));
    }
    SetDateValue(FDate);
}

void TdxInplaceDateEdit::SetEditValue(const Variant& value) {
    TDateTime d = NullDate;
    if (!value.IsNull() && !value.IsEmpty() && !(value.IsString() && Trim(value.AsString()).empty()))
        d = value.AsDate();
    // Sound: forgotten with every new value, as the host reuses the editor for every row,
    // and a calendar opened on another row's date (and time) would write it into this one.
    FDateDropDown = NullDate;
    TRollback<int> internal(FInternal, FInternal + 1);
    SetDateValue(d);
    SetModified(false);
}

void TdxInplaceDateEdit::GetEditValue(Variant& value) {
    value = FDate == NullDate ? Variant::Null() : Variant::FromDate(FDate);
}

void TdxInplaceDateEdit::GetDisplayText(std::string& text) {
    inherited::GetDisplayText(text);
    if (IsMasked()) {
        std::string value;
        GetText(value);
        if (IsEmptyText(value)) text.clear();
    }
}

void TdxInplaceDateEdit::Change() {
    if (FInternal != 0) return;
    inherited::Change();
    FTextChanged = true;
}

void TdxInplaceDateEdit::DoDateValidateInput(
    const std::string& text, TDateTime& date, std::string& message, bool& error) {
    if (OnDateValidateInput) OnDateValidateInput(this, text, date, message, error);
}

void TdxInplaceDateEdit::ValidateEdit() {
    const TDateTime fallback = FDateOnError == deNull ? NullDate : dxToday();
    if (GetModified()) {
        std::string text;
        GetText(text);
        TDateTime date = FDate;
        bool error = false;
        if (IsEmptyText(text)) date = NullDate;
        else if (!dxTextToDate(text, date)) {
            date = fallback;
            error = true;
        }
        if (error || FDateValidation) {
            // Sound: refused by default. A text that is no date (also while the host
            // closes the editor) keeps the editor open for correction instead of becoming the
            // fallback date or being thrown away. A handler that clears the error takes the
            // fallback (or its own date).
            bool refuse = error;
            std::string message = dxLoadStr(dxSInvalidDate);
            DoDateValidateInput(text, date, message, refuse);
            if (refuse) {
                if (HandleAllocated() && IsWindowVisible(WindowHandle()) && CanFocus()) SetFocus();
                MessageBeep(0);
                throw Exception(message);
            }
        }
        SetDate(date);
        SetModified(true);
    }
    inherited::ValidateEdit();
}

void TdxInplaceDateEdit::DropDown() {
    if (ListVisible() || !IsTextEditable()) return;
    if (FDateNavigator) {
        if (FDateNavigator->HandleAllocated()) FDateNavigator->DestroyHandle();
    } else {
        FDateNavigator = std::make_unique<TdxGridDatePopup>(nullptr);
    }
    TdxGridDatePopup* cal = FDateNavigator.get();
    cal->OwnerControl = this;
    SetActiveList(cal);
    DoDropDown();
    cal->SetPopupBorderStyle(GetPopupBorder());
    cal->SetShadow(GetStyle()->GetShadow());
    cal->GetFont()->Assign(GetFont());
    cal->SetShowTodayButton(FDateButtons.Contains(btnToday));
    cal->SetShowClearButton(FDateButtons.Contains(btnClear));
    cal->OnDateSelected = nullptr;
    std::string text;
    GetText(text);
    // Sound: the text's own date or none. An unreadable text opens at today, never at a
    // date (and time) left from an earlier drop-down.
    TDateTime parsed = NullDate;
    if (IsEmptyText(text) || !dxTextToDate(text, parsed)) parsed = NullDate;
    FDateDropDown = parsed;
    const TDateTime shown = FDateDropDown != NullDate ? dxDatePart(FDateDropDown) : dxToday();
    cal->SetFirstDate(shown);
    cal->SetSelStart(shown);
    cal->OnDateSelected = [this](TObject*) { PopupDateSelected(); };
    cal->HandleNeeded();
    cal->UpdateSize();
    PlacePopup(cal, false);
    SetListVisible(true);
    cal->ShowPopup();
    if (cal->CanFocus()) cal->SetFocus();
}

void TdxInplaceDateEdit::PopupDateSelected() {
    TDateTime d = FDateNavigator->GetSelStart();
    if (FSaveTime && d != NullDate && FDateDropDown != NullDate) {
        const TDateTime time = dxTimePart(FDateDropDown);
        d = d < 0 ? d - time : d + time;
    }
    SetDate(d);
    SetModified(true);
}

void TdxInplaceDateEdit::Dispatch(TMessage& m) {
    inherited::Dispatch(m);
    if (m.Msg == CM_WININICHANGE) {
        dxReadFirstDayOfWeek();
        UpdateEditMask();
    }
}
