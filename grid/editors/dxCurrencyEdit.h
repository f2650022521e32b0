#pragma once
// The currency editor: a money amount typed as plain text and shown, when not being typed,
// through a display format built from the locale's currency settings. Typing is filtered
// character by character: only what keeps the text a number with at most DecimalPlaces
// decimals is taken. The value may be bounded (no bound while MinValue equals MaxValue) and
// may be empty (Nullable), shown then as NullString. GUI thread only.

#include <string>

#include "grid/editors/dxMaskEdit.h"

class TdxInplaceCurrencyEditClass : public TdxInplaceMaskEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceCurrencyEdit"; }
};
const TdxInplaceCurrencyEditClass& dxInplaceCurrencyEditClass();

class TdxInplaceCurrencyEdit : public TdxInplaceMaskEdit {
    KAROMIL_CLASS(TdxInplaceCurrencyEdit, TdxInplaceMaskEdit)
public:
    TdxInplaceCurrencyEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceCurrencyEdit(TComponent* owner) : TdxInplaceCurrencyEdit(owner, dxInplaceCurrencyEditClass()) {}

    // The number a text reads as, under the process's format settings: thousand separators are
    // dropped; blanks around, a sign, digits with at most one decimal separator, an exponent
    // ("E" with an optional sign and digits; no digits reads as 0). False (and 0) for anything
    // else or for a magnitude a Double cannot hold.
    static bool TextToValue(const std::string& text, double& value);

    // --- properties
    unsigned GetDecimalPlaces() const noexcept { return FDecimalPlaces; }
    void SetDecimalPlaces(unsigned v) noexcept { FDecimalPlaces = v; }
    std::string GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& value);  // stored
    double GetMaxValue() const noexcept { return FMaxValue; }
    double GetMinValue() const noexcept { return FMinValue; }
    void SetMinMaxValues(double minValue, double maxValue);  // stored
    bool GetNullable() const noexcept { return FNullable; }
    void SetNullable(bool v);
    std::string GetNullString() const { return FNullString; }
    void SetNullString(const std::string& v);
    bool GetUseThousandSeparator() const noexcept { return FUseThousandSeparator; }
    void SetUseThousandSeparator(bool v) noexcept { FUseThousandSeparator = v; }
    // 0 for an empty text; MinValue for a text that does not read as a number.
    double GetValue();
    // Clamped to the bounds when they differ; the modified flag stays as it was.
    void SetValue(double value);

    // --- overridable operations
    virtual bool IsValidCurrencyChar(char32_t key);
    virtual void InternalSetDisplayFormat(const std::string& value);
    virtual void SetMaxValue(double value);
    virtual void SetMinValue(double value);
    virtual void SetMinMax(double minValue, double maxValue);
    virtual void GetDefaultDisplayFormat(std::string& format);
    virtual double GetDefaultMaxValue() { return 0; }
    virtual double GetDefaultMinValue() { return 0; }

    // --- of the bases
    void RefreshDefaults() override;
    void GetDisplayValue(Variant& value, bool fromDefinition) override;
    void GetEditValue(Variant& value) override;
    bool NeedsActiveRepaint() override;
    void RestoreDefaults() override;
    void ValidateEdit() override;
    bool UseOleCallback() override { return true; }
    void InternalSetEditMask(const std::string&) override {}  // no mask

    void Dispatch(TMessage& message) override;

protected:
    void KeyPress(char32_t& key) override;

private:
    unsigned FDecimalPlaces = 2;
    std::string FDisplayFormat;
    double FMaxValue = 0, FMinValue = 0;
    bool FNullable = false;
    std::string FNullString;
    bool FUseThousandSeparator = false;
};
