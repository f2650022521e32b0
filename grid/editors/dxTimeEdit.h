#pragma once
// The time editor: a spin editor over a fixed time mask ("00:00:00" and two shorter forms)
// that edits a time of day. The step of the buttons, keys and wheel is one hour, one minute or
// one second, by the field the caret is in; after a step the same field stays selected. Typed
// digits are checked per position (no hour past 23, no minute or second past 59). The whole
// days of the value the host gave are kept apart and added back when the value is read. GUI
// thread only.

#include "grid/editors/dxSpinEdit.h"

enum TdxTimeEditFormat { tfHourMinSec, tfHourMin, tfHour };
KAROMIL_ENUM_TYPE(TdxTimeEditFormat, "tfHourMinSec", "tfHourMin", "tfHour")

// The display format ("hh:nn:ss", "hh:nn", "hh") and edit mask of a time format.
const char* dxTimeDisplayFormat(TdxTimeEditFormat format);
const char* dxTimeEditMask(TdxTimeEditFormat format);

// The whole days of a date-time (a hair above an exact day counts as that day) and its time of
// day to the millisecond.
TDateTime dxTimeEditDatePart(TDateTime value);
TDateTime dxTimeEditTimePart(TDateTime value);

class TdxInplaceTimeEditClass : public TdxInplaceSpinEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceTimeEdit"; }
};
const TdxInplaceTimeEditClass& dxInplaceTimeEditClass();

class TdxInplaceTimeEdit : public TdxInplaceSpinEdit {
    KAROMIL_CLASS(TdxInplaceTimeEdit, TdxInplaceSpinEdit)
public:
    TdxInplaceTimeEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceTimeEdit(TComponent* owner) : TdxInplaceTimeEdit(owner, dxInplaceTimeEditClass()) {}

    // --- properties
    TdxTimeEditFormat GetTimeEditFormat() const noexcept { return FTimeEditFormat; }
    void SetTimeEditFormat(TdxTimeEditFormat value);
    TDateTime GetTime() const noexcept { return FTime; }
    // Taken while the host sets the editor up or when the editor may be modified.
    void SetTime(TDateTime value);
    TDateTime GetDatePart() const noexcept { return FDatePart; }

    // The field of the caret: 'H', 'N' or 'S'. A caret just after a field's last digit or on a
    // separator belongs to the field before it.
    char GetCaretField();

    // --- of the bases
    double GetIncrement() override;
    // The shown text as a time; 0 when it is none.
    double GetValue() override;
    bool IsValidSpinChar(char32_t key) override;
    // Only times within a day; the field the caret was in stays selected.
    void SetValue(double value) override;
    bool IsValueTextValid() override;
    void SetEditValue(const Variant& value) override;
    void GetEditValue(Variant& value) override;
    void SelectAll() override;

private:
    // The shown text as a time of day; false when it is none.
    bool ReadShownTime(TDateTime& time);

    TdxTimeEditFormat FTimeEditFormat = tfHourMinSec;
    TDateTime FTime = 0;
    TDateTime FDatePart = 0;
};
