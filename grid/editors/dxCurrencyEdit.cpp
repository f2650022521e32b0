/*
 * Implements the currency editor's parsing, bounds, display and input filtering. TextToValue
 * rebuilds locale text in C-locale form for strtold, and GetValue/SetValue convert between the
 * text and a clamped double without touching the modified flag. The format and bound setters mark
 * their values as stored, so RefreshDefaults replaces only the unmarked ones while RestoreDefaults
 * replaces all. Typed keys pass through KeyPress, which tries each key on a copy of the text. A
 * paste is undone when its result does not read as a float.
 */
#include "grid/editors/dxCurrencyEdit.h"

#include <cmath>
#include <utility>

#include "grid/editors/dxCommon.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceCurrencyEdit, TdxInplaceMaskEdit)

const TdxInplaceCurrencyEditClass& dxInplaceCurrencyEditClass() {
    // One class object is shared by every currency editor, built on the first call.
    static const TdxInplaceCurrencyEditClass cls;
    return cls;
}

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

TdxInplaceCurrencyEdit::TdxInplaceCurrencyEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceMaskEdit(owner, editClass) {
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    // The locale's format starts unmarked, so RefreshDefaults and locale changes keep replacing it
    // until SetDisplayFormat is called.
    GetDefaultDisplayFormat(FDisplayFormat);
}

bool TdxInplaceCurrencyEdit::TextToValue(const std::string& text, double& value) {
    value = 0;
    const TFormatSettings& fs = FormatSettings();
    std::u32string s;
    // With ',' as thousands and '.' as decimal, "  -1,234.5e2 " becomes "  -1234.5e2 ", which is
    // rebuilt as "-1234.5e2" and read as -123450.
    for (char32_t c : Utf8ToU32(text))
        if (c != fs.ThousandSeparator) s += c;
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    std::string ascii;  // the number in the C locale's form, for strtold
    if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) ascii += char(s[i++]);
    bool mantissa = false, separator = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            ascii += char(s[i]);
            mantissa = true;
        } else if (s[i] == fs.DecimalSeparator && !separator) {
            ascii += '.';
            separator = true;
        } else {
            break;
        }
    }
    // An empty text or a lone sign fails here; a lone separator passes and is padded below.
    if (!mantissa && !separator) return false;
    if (i < s.size() && (s[i] == U'E' || s[i] == U'e')) {
        ++i;
        std::string exponent;
        if (i < s.size() && (s[i] == U'+' || s[i] == U'-')) exponent += char(s[i++]);
        bool digits = false;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            exponent += char(s[i]);
            digits = true;
        }
        // An exponent with no digits gets a 0, so "1e" is read as "1e0" and "1e-" as "1e-0".
        ascii += "e" + exponent + (digits ? "" : "0");
    }
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i != s.size()) return false;
    // A 0 goes before the point, so "." reads as "0." and "-." as "-0.", which strtold accepts.
    if (ascii == "." || ascii == "+." || ascii == "-.") ascii.insert(ascii.size() - 1, "0");
    const long double x = std::strtold(ascii.c_str(), nullptr);
    const long double a = std::fabs(x);
    // Zero passes; any other magnitude outside these limits is refused rather than cut to fit a
    // double.
    if (x != 0 && !(a >= 5.0E-324L && a <= 1.7E308L)) return false;
    value = double(x);
    return true;
}

// --- properties ---------------------------------------------------------------------------------

void TdxInplaceCurrencyEdit::SetDisplayFormat(const std::string& value) {
    SetStoredValues(GetStoredValues() | dxsvDisplayFormat);
    InternalSetDisplayFormat(value);
}

void TdxInplaceCurrencyEdit::InternalSetDisplayFormat(const std::string& value) {
    if (value == FDisplayFormat) return;
    FDisplayFormat = value;
    Invalidate();
}

void TdxInplaceCurrencyEdit::SetMinMaxValues(double minValue, double maxValue) {
    SetStoredValues(GetStoredValues() | dxsvMinValue | dxsvMaxValue);
    SetMinMax(minValue, maxValue);
}

void TdxInplaceCurrencyEdit::SetMaxValue(double value) {
    // The maximum is never taken below the minimum, and the current text is then re-clamped
    // through SetValue(GetValue()).
    if (value < FMinValue) value = FMinValue;
    if (value == FMaxValue) return;
    FMaxValue = value;
    SetValue(GetValue());
}

void TdxInplaceCurrencyEdit::SetMinValue(double value) {
    // The minimum is never taken above the maximum; the text is re-clamped as for the maximum.
    if (value > FMaxValue) value = FMaxValue;
    if (value == FMinValue) return;
    FMinValue = value;
    SetValue(GetValue());
}

void TdxInplaceCurrencyEdit::SetMinMax(double minValue, double maxValue) {
    // Sound: bounds given the wrong way round are swapped, as in the spin editor. Collapsed
    // both to the maximum, they would be equal, which means "no bound".
    if (minValue > maxValue) std::swap(minValue, maxValue);
    FMinValue = minValue;
    FMaxValue = maxValue;
    // Re-reading and writing the text applies the new bounds at once.
    SetValue(GetValue());
}

void TdxInplaceCurrencyEdit::SetNullable(bool v) {
    if (v == FNullable) return;
    FNullable = v;
    Invalidate();
}

void TdxInplaceCurrencyEdit::SetNullString(const std::string& v) {
    if (v == FNullString) return;
    FNullString = v;
    Invalidate();
}

void TdxInplaceCurrencyEdit::GetDefaultDisplayFormat(std::string& format) { dxCurrencyDisplayFormat(format); }

double TdxInplaceCurrencyEdit::GetValue() {
    const std::string text = GetText();
    if (text.empty()) return 0;
    double v = 0;
    // A non-empty text that does not read as a number gives the lower bound.
    return TextToValue(text, v) ? v : FMinValue;
}

void TdxInplaceCurrencyEdit::SetValue(double value) {
    // Equal bounds mean no clamping; with bounds 0 and 100, 150 becomes 100 and -5 becomes 0.
    if (FMaxValue != FMinValue) value = std::min(std::max(value, FMinValue), FMaxValue);
    const std::string text = FloatToStrF(value, ffGeneral, 15, 0);
    if (text == GetText()) return;
    // Restoring the flag keeps a value set by code from counting as a user edit.
    const bool modified = GetModified();
    SetText(text);
    SetModified(modified);
}

// --- of the bases -------------------------------------------------------------------------------

void TdxInplaceCurrencyEdit::RefreshDefaults() {
    inherited::RefreshDefaults();
    if (!(GetStoredValues() & dxsvDisplayFormat)) {
        std::string format;
        GetDefaultDisplayFormat(format);
        InternalSetDisplayFormat(format);
    }
    const bool minSet = GetStoredValues() & dxsvMinValue, maxSet = GetStoredValues() & dxsvMaxValue;
    // Only the unmarked bounds return to defaults; with only the maximum marked, SetMinValue
    // clamps the default minimum to it.
    if (!minSet && !maxSet) SetMinMax(GetDefaultMinValue(), GetDefaultMaxValue());
    else if (!minSet) SetMinValue(GetDefaultMinValue());
    else if (!maxSet) SetMaxValue(GetDefaultMaxValue());
}

void TdxInplaceCurrencyEdit::RestoreDefaults() {
    // Unlike RefreshDefaults, this ignores the stored marks and resets the format and both bounds.
    inherited::RestoreDefaults();
    std::string format;
    GetDefaultDisplayFormat(format);
    InternalSetDisplayFormat(format);
    SetMinMax(GetDefaultMinValue(), GetDefaultMaxValue());
}

void TdxInplaceCurrencyEdit::GetDisplayValue(Variant& value, bool fromDefinition) {
    inherited::GetDisplayValue(value, fromDefinition);
    if (FDisplayFormat.empty()) return;
    const std::string text = VarToStr(value);
    double x = 0;
    // An empty text on a non-nullable editor, and an unreadable text, are both formatted as 0.
    if (text.empty()) {
        if (FNullable) {
            value = Variant(FNullString);
            return;
        }
    } else if (!TextToValue(text, x)) {
        x = 0;
    }
    value = Variant(FormatFloat(FDisplayFormat, x));
}

void TdxInplaceCurrencyEdit::GetEditValue(Variant& value) {
    // An empty nullable editor yields Null instead of an empty string.
    if (FNullable && GetText().empty()) value = Variant::Null();
    else inherited::GetEditValue(value);
}

bool TdxInplaceCurrencyEdit::NeedsActiveRepaint() { return inherited::NeedsActiveRepaint() || !FDisplayFormat.empty(); }

void TdxInplaceCurrencyEdit::ValidateEdit() {
    inherited::ValidateEdit();
    // A modified text is rewritten in FloatToStrF form and clamped; an empty nullable text stays
    // empty.
    if (GetModified() && (!GetText().empty() || !FNullable)) SetValue(GetValue());
}

bool TdxInplaceCurrencyEdit::IsValidCurrencyChar(char32_t key) {
    const TFormatSettings& fs = FormatSettings();
    const bool allowed = key == U'+' || key == U'-' || IsDigit(key) || key == U'E' || key == U'e' ||
        key == fs.DecimalSeparator || (FUseThousandSeparator && key == fs.ThousandSeparator);
    if (!allowed) return false;
    // The candidate text is the current text with the selection replaced by the key.
    std::u32string s = Utf8ToU32(TControl::GetText());
    const int start = std::min(GetSelStart(), int(s.size()));
    s.erase(size_t(start), size_t(std::min(GetSelLength(), int(s.size()) - start)));
    // A minus sign alone would fail TextToValue, but is let through here so that a negative number
    // can be started.
    if (key == U'-' && s.empty()) return true;
    s.insert(size_t(start), 1, key);
    // Decimals are counted from the separator to an exponent mark or the end; with 2 places,
    // typing '5' after "12.34" makes 3, so the key is refused.
    const size_t p = s.find(fs.DecimalSeparator);
    if (p != std::u32string::npos) {
        const size_t e = s.find_first_of(U"Ee", p + 1);
        const size_t decimals = e != std::u32string::npos ? e - p - 1 : s.size() - p - 1;
        if (decimals > FDecimalPlaces) return false;
    }
    double v = 0;
    return TextToValue(U32ToUtf8(s), v);
}

void TdxInplaceCurrencyEdit::KeyPress(char32_t& key) {
    const TFormatSettings& fs = FormatSettings();
    // Either ',' or '.' is taken as the decimal separator unless it is the thousand separator in
    // use.
    if (!(FUseThousandSeparator && key == fs.ThousandSeparator) && (key == U',' || key == U'.'))
        key = fs.DecimalSeparator;
    // Control characters below 32, such as backspace, skip the check.
    if (key >= 32 && !IsValidCurrencyChar(key)) {
        key = 0;
        MessageBeep(0);
    }
    if (key != 0) inherited::KeyPress(key);
}

void TdxInplaceCurrencyEdit::Dispatch(TMessage& m) {
    if (m.Msg == WM_PASTE) {
        if (!IsTextEditable()) return;
        const std::string old = TControl::GetText();
        inherited::Dispatch(m);
        double v = 0;
        // A paste that does not read as a float brings back the earlier text with its modified
        // flag, then selects all.
        if (!TryStrToFloat(TControl::GetText(), v)) {
            const bool modified = GetModified();
            SetText(old);
            SetModified(modified);
            SelectAll();
        }
        return;
    }
    inherited::Dispatch(m);
    // The system's currency settings changed: the locale's format again, unless set.
    if (m.Msg == CM_WININICHANGE && !(GetStoredValues() & dxsvDisplayFormat)) {
        std::string format;
        GetDefaultDisplayFormat(format);
        InternalSetDisplayFormat(format);
    }
}
