#pragma once
// The spin editor: a number typed into a text editor, with a pair of up and down buttons
// painted at the right of the text, inside the border. The buttons, the Up and Down keys and
// the mouse wheel add or subtract Increment; a button held with the mouse steps once at once,
// again after 400 ms and then every 100 ms (window timer 100) while the pointer stays over it.
// The value is an integer or a floating-point number and stays between MinValue and MaxValue
// while they differ.
//
// The buttons live in the non-client area: the editor answers HTBORDER over them, so a press
// there arrives as WM_NCLBUTTONDOWN. Cells without a window paint the same buttons through the
// class operations. Pixels. GUI thread only.

#include <string>

#include "grid/editors/dxMaskEdit.h"

enum TdxSpinValueType { svtInteger, svtFloat };
enum TdxSpinButton { spbNone, spbUp, spbDown };

// The repeat timer's id on the editor's window and its two intervals (ms).
constexpr uintptr_t dxSpinRepeatTimerId = 100;
constexpr UINT dxSpinFirstRepeat = 400;
constexpr UINT dxSpinNextRepeat = 100;

class TdxSpinEditViewData : public TdxTextEditViewData {
public:
    bool ShowButtons = false;
    TdxSpinButton ActiveSpinButton = spbNone;
    TdxSpinButton PressedSpinButton = spbNone;
};

class TdxInplaceSpinEditClass : public TdxInplaceMaskEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceSpinEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    // The text area loses the buttons' width at its right.
    void CalcViewInfo(const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const override;
    void DrawBorder(HDC dc, const TdxEditViewInfo& viewInfo, const TdxEditViewData& viewData) const override;
    // 0 without buttons (another view data, or ShowButtons False); else the scroll-bar width made
    // odd, at least 13, one less for the flat and simple button styles.
    virtual int GetButtonWidth(const TdxEditViewData& viewData) const;
    // The two buttons (window coordinates): the rightmost GetButtonWidth pixels inside the border,
    // split at the middle. False, and empty rectangles, without buttons.
    bool SpinButtonRects(
        const TdxEditViewInfo& viewInfo, const TdxEditViewData& viewData, TRect& up, TRect& down) const;
};
const TdxInplaceSpinEditClass& dxInplaceSpinEditClass();

// Draws one spin button into r in the view data's button style.
void dxDrawSpinButton(HDC dc, TRect r, TdxSpinButton button, const TdxEditViewData& viewData, bool pressed, bool hot);

class TdxInplaceSpinEdit : public TdxInplaceMaskEdit {
    KAROMIL_CLASS(TdxInplaceSpinEdit, TdxInplaceMaskEdit)
public:
    TdxInplaceSpinEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceSpinEdit(TComponent* owner) : TdxInplaceSpinEdit(owner, dxInplaceSpinEditClass()) {}
    ~TdxInplaceSpinEdit() override;

    // --- properties
    bool GetEditorEnabled() const noexcept { return FEditorEnabled; }
    void SetEditorEnabled(bool v) noexcept { FEditorEnabled = v; }
    double GetIncrementValue() const noexcept { return FIncrement; }
    void SetIncrement(double v) noexcept { FIncrement = v; }
    double GetMinValue() const noexcept { return FMinValue; }
    double GetMaxValue() const noexcept { return FMaxValue; }
    TdxSpinValueType GetValueType() const noexcept { return FValueType; }
    bool GetUseCtrlIncrement() const noexcept { return FUseCtrlIncrement; }
    void SetUseCtrlIncrement(bool v) noexcept { FUseCtrlIncrement = v; }
    TdxSpinButton ActiveSpinButton() const noexcept { return FActiveSpinButton; }
    TdxSpinButton PressedSpinButton() const noexcept { return FPressedSpinButton; }
    // The interval the repeat timer was last started with, 0 while it is not running.
    UINT RepeatInterval() const noexcept { return FRepeatInterval; }

    // Marks both bounds as set, then SetMinMax.
    void SetMinMaxValues(double minValue, double maxValue);
    // Marks the value type as set, then InternalSetValueType.
    void SetValueType(TdxSpinValueType value);
    // value unchanged while the bounds are equal, else clamped to them.
    double CheckValue(double value) const;
    // One Increment up or down as the pressed button says; a beep when the text is not editable.
    void StepValue();
    void RepaintButtons();
    void SetActiveSpinButton(TdxSpinButton value);
    // Ends a press: no button pressed or hot, the capture released.
    void StopSpinning();

    // --- overridable operations
    virtual double GetIncrement() { return FIncrement; }
    // The value text as a number; an empty text gives the fallback (MinValue, truncated for
    // integers), so does a text that does not convert (see ValidateEdit).
    virtual double GetValue();
    virtual bool IsValidSpinChar(char32_t key);
    virtual void SetMaxValue(double value);
    virtual void SetMinValue(double value);
    virtual void SetMinMax(double minValue, double maxValue);
    virtual void InternalSetValueType(TdxSpinValueType value);
    // The text of CheckValue(value): integers rounded half to even; the modified flag stays.
    virtual void SetValue(double value);
    // Whether the current text reads as a value (an empty text does).
    virtual bool IsValueTextValid();
    virtual double GetDefaultMaxValue() { return 0; }
    virtual double GetDefaultMinValue() { return 0; }
    virtual bool GetDefaultIsFloat() { return false; }

    // --- of the bases
    void RefreshDefaults() override;
    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    bool IsCloseEditorDisabled() override { return false; }
    bool HandlesMouseWheel() override { return true; }
    void SetMouseInside(bool value) override;
    void ContainerMouseDown(int x, int y) override;
    void RestoreDefaults() override;
    // The base's checks, then a modified text is normalised (bounds, integer, format).
    void ValidateEdit() override;

    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void SetPressedSpinButton(TdxSpinButton v) noexcept { FPressedSpinButton = v; }

private:
    void NcHitTest(TMessage& m);
    void StartRepeat(UINT interval);
    void KillRepeat();

    bool FEditorEnabled = true;
    double FIncrement = 1.0;
    double FMinValue = 0, FMaxValue = 0;
    TdxSpinValueType FValueType = svtInteger;
    bool FUseCtrlIncrement = false;
    TdxSpinButton FActiveSpinButton = spbNone;
    TdxSpinButton FPressedSpinButton = spbNone;
    uintptr_t FRepeatTimer = 0;
    UINT FRepeatInterval = 0;
};
