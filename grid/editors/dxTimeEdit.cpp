#include "grid/editors/dxTimeEdit.h"

#include <cmath>

#include "platform/gui/Shell.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceTimeEdit, TdxInplaceSpinEdit)

namespace {
struct TTimeFormat {
    const char* Display;
    const char* Mask;
};
constexpr TTimeFormat Formats[] = {
    {"hh:nn:ss", "00:00:00;1;0"},
    {"hh:nn", "00:00;1;0"},
    {"hh", "00;1;0"},
};

// The steps and the last time of a day, made once.
struct TTimeSteps {
    TDateTime Hour = EncodeTime(1, 0, 0, 0);
    TDateTime Minute = EncodeTime(0, 1, 0, 0);
    TDateTime Second = EncodeTime(0, 0, 1, 0);
    TDateTime Last = EncodeTime(23, 59, 59, 0);
};
const TTimeSteps& Steps() {
    static const TTimeSteps steps;
    return steps;
}

bool Between(char32_t key, char32_t low, char32_t high) { return key >= low && key <= high; }
}  // namespace

const char* dxTimeDisplayFormat(TdxTimeEditFormat format) { return Formats[format].Display; }
const char* dxTimeEditMask(TdxTimeEditFormat format) { return Formats[format].Mask; }

TDateTime dxTimeEditDatePart(TDateTime value) {
    const double sign = value > 0 ? 1.0 : value < 0 ? -1.0 : 0.0;
    return std::trunc(value + sign * 1E-11);
}

TDateTime dxTimeEditTimePart(TDateTime value) {
    constexpr double msPerDay = 86400000.0;
    const double ms = std::round(std::fabs(value - std::trunc(value)) * msPerDay);
    return ms >= msPerDay ? 0.0 : ms / msPerDay;
}

const TdxInplaceTimeEditClass& dxInplaceTimeEditClass() {
    static const TdxInplaceTimeEditClass instance;
    return instance;
}

TdxInplaceTimeEdit::TdxInplaceTimeEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceSpinEdit(owner, editClass) {
    SetEditMask(dxTimeEditMask(FTimeEditFormat));
    // The blank of the time masks is "0": the shown text is the value, literals included.
    SetIgnoreMaskBlank(true);
}

void TdxInplaceTimeEdit::SetTimeEditFormat(TdxTimeEditFormat value) {
    if (value == FTimeEditFormat) return;
    FTimeEditFormat = value;
    SetEditMask(dxTimeEditMask(value));
}

void TdxInplaceTimeEdit::SetTime(TDateTime value) {
    if (value == FTime) return;
    TCustomdxContainer* c = GetContainer();
    if ((c && c->IsEditorSetup()) || CanModify()) SetValue(value);
}

char TdxInplaceTimeEdit::GetCaretField() {
    std::string f = dxTimeDisplayFormat(FTimeEditFormat);
    for (char& ch : f) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    const int limit = std::min(GetPositionCount(), int(f.size()));
    const int p = std::min(GetSelStart() + 1, limit);  // 1-based
    const auto isField = [](char ch) { return ch == 'H' || ch == 'N' || ch == 'S'; };
    if (p >= 1 && isField(f[size_t(p - 1)])) return f[size_t(p - 1)];
    return p < 2 ? f[0] : f[size_t(p - 2)];
}

double TdxInplaceTimeEdit::GetIncrement() {
    switch (GetCaretField()) {
    case 'H': return Steps().Hour;
    case 'N': return Steps().Minute;
    case 'S': return Steps().Second;
    default: return 0;
    }
}

bool TdxInplaceTimeEdit::ReadShownTime(TDateTime& time) {
    std::string shown;
    GetEditText(shown);
    // Sound: an hour alone ("09") is no time to the time parser; read as it stands, every step
    // of the hour format would start from midnight.
    if (FTimeEditFormat == tfHour) shown += U32ToUtf8(std::u32string(1, FormatSettings().TimeSeparator)) + "00";
    time = 0;
    return TryStrToTime(shown, time, FormatSettings());
}

double TdxInplaceTimeEdit::GetValue() {
    TDateTime t = 0;
    return ReadShownTime(t) ? t : 0;
}

bool TdxInplaceTimeEdit::IsValueTextValid() {
    TDateTime t = 0;
    return ReadShownTime(t);
}

bool TdxInplaceTimeEdit::IsValidSpinChar(char32_t key) {
    if (!GetEditorEnabled() && (key == 8 || key >= 32)) return false;
    if (key < 32) return true;
    const int start = GetSelStart();
    const char field = GetCaretField();
    if (field == 'H') {
        if (start == 0 && !Between(key, U'0', U'2')) return false;
        if (start == 1) {
            std::string shown;
            GetEditText(shown);
            if (!shown.empty() && shown[0] == '2' && !Between(key, U'0', U'3')) return false;
        }
    }
    if ((start == 3 && field == 'N') || (start == 6 && field == 'S')) return Between(key, U'0', U'5');
    return true;
}

void TdxInplaceTimeEdit::SetValue(double value) {
    if (value < 0 || value > Steps().Last) return;  // the result would leave the day
    const int p = TextControl() ? GetSelStart() : 0;
    const int fieldStart = p < 3 ? 1 : p <= 5 ? 4 : 7;
    std::string text;
    try {
        text = FormatDateTime(dxTimeDisplayFormat(FTimeEditFormat), value);
    } catch (const EConvertError&) {
        // Sound: a value that does not format keeps the old one; showing the clock's time
        // instead would store a time nobody entered.
        MessageBeep(0);
        return;
    }
    FTime = value;
    const bool modified = GetModified();
    SetText(text);
    SetModified(modified);
    // Repeated steps stay in the same field.
    if (TextControl()) SetSelection(fieldStart, fieldStart + 1, false);
}

void TdxInplaceTimeEdit::SetEditValue(const Variant& value) {
    const bool modified = GetModified(), assigning = Assigning();
    SetAssigning(true);  // the host's value is no change of the user's
    auto restore = OnScopeExit([&] {
        SetAssigning(assigning);
        SetModified(modified);
        EmptyUndoBuffer();
    });
    if (value.IsNull() || value.IsEmpty() || (value.IsString() && VarToStr(value).empty())) {
        FDatePart = 0;
        SetValue(0);
        return;
    }
    const double v = value.AsDouble();
    FDatePart = dxTimeEditDatePart(v);
    // Sound: a time in the last second of a day with a fraction of a second (23:59:59.5) is
    // shown as 23:59:59; refused as "outside the day", it would leave the previous row's time
    // in the editor, and the next post would write that time into this row.
    SetValue(std::min(dxTimeEditTimePart(v), double(Steps().Last)));
}

void TdxInplaceTimeEdit::GetEditValue(Variant& value) {
    if (FTime == 0 && FDatePart == 0) value = Variant(Currency{});
    else value = Variant(double(FDatePart + FTime));
}

void TdxInplaceTimeEdit::SelectAll() { TdxInplaceTextEdit::SelectAll(); }
