#pragma once
// The pocket calculator: 27 buttons with memory, percent, square root and reciprocal, worked by
// mouse and keyboard. It has no display of its own: the number shown lives in a text a
// descendant supplies (GetDisplayText/SetDisplayText); the calculator editor maps it to its own
// text. Arithmetic is in the 80-bit extended float, strictly left to right as entered, results
// rounded to Precision significant digits. Pixels. GUI thread only.

#include <array>
#include <functional>
#include <string>

#include "grid/editors/dxPopup.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ExtendedFloat.h"

enum TdxButtonStyle { bsStandard, bsFlat, bsExtraFlat };
KAROMIL_ENUM_TYPE(TdxButtonStyle, "bsStandard", "bsFlat", "bsExtraFlat")

// The buttons, in index order; cbNone stands for no button.
enum TdxCalcButton : int {
    cbBack,
    cbCancelEntry,
    cbClear,
    cbMC,
    cbMR,
    cbMS,
    cbMPlus,
    cbNum0,
    cbNum1,
    cbNum2,
    cbNum3,
    cbNum4,
    cbNum5,
    cbNum6,
    cbNum7,
    cbNum8,
    cbNum9,
    cbSign,
    cbDecimal,
    cbDiv,
    cbMul,
    cbSub,
    cbAdd,
    cbSqrt,
    cbPercent,
    cbRev,
    cbEqual,
    cbNone
};
constexpr int dxCalcButtonCount = 27;

enum TdxCalcState { csNewEntry, csEntering, csError };

struct TdxCalcButtonInfo {
    int Index = cbNone;
    std::string Caption;  // at most 4 characters
    TColor Color = clBlack;
    TRect Bounds;
    bool Down = false;
    bool Grayed = false;  // grey text, never drawn down
};

using TdxCalcButtonClickEvent = std::function<void(TObject* sender, int& button)>;

class TCustomdxCalculator : public TdxInplacePopupControl {
    KAROMIL_CLASS(TCustomdxCalculator, TdxInplacePopupControl)
public:
    explicit TCustomdxCalculator(TComponent* owner);
    ~TCustomdxCalculator() override;

    // --- properties
    TdxButtonStyle GetButtonStyle() const noexcept { return FButtonStyle; }
    void SetButtonStyle(TdxButtonStyle value);
    bool GetShowButtonFrame() const noexcept { return FShowButtonFrame; }
    void SetShowButtonFrame(bool value);
    bool GetBeepOnError() const noexcept { return FBeepOnError; }
    void SetBeepOnError(bool value) noexcept { FBeepOnError = value; }
    uint8_t GetPrecision() const noexcept { return FPrecision; }
    void SetPrecision(uint8_t value) noexcept { FPrecision = value; }
    bool GetAutoFontSize() const noexcept { return FAutoFontSize; }
    void SetAutoFontSize(bool value);
    bool GetShowFocusRect() const noexcept { return FShowFocusRect; }
    void SetShowFocusRect(bool value);
    TBorderStyle GetBorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);  // re-creates the window when changed
    bool GetPopupMode() const noexcept { return FPopupMode; }
    void SetPopupMode(bool value) noexcept { FPopupMode = value; }

    TdxCalcButtonClickEvent OnCalcButtonClick;  // before every button action; may change it
    TNotifyEvent OnDisplayChange;
    TNotifyEvent OnCalcError;
    TNotifyEvent OnResult;  // after "%" or "="

    // --- state (read by tests and descendants)
    TdxCalcState Status() const noexcept { return FStatus; }
    Extended Memory() const noexcept { return FMemory; }
    Extended Operand() const noexcept { return FOperand; }
    int Operator() const noexcept { return FOperator; }
    const TdxCalcButtonInfo& Button(int index) const { return FButtons.at(size_t(index)); }
    int PressedButton() const noexcept { return FPressedButton; }
    int ActiveButton() const noexcept { return FActiveButton; }
    int ButtonHeight() const noexcept { return FBtnHeight; }
    int FontSize() const noexcept { return FFontSize; }
    int CalcWidth() const noexcept { return FCalcWidth; }
    int CalcHeight() const noexcept { return FCalcHeight; }

    // --- operations
    // The button rectangles from the metrics, then the arithmetic state reset (memory too).
    void CalcLayout();
    // Metrics for a client of w x h: the button height that best fills it (never below 22),
    // everything else scaled from it, then a new layout. The arithmetic state is kept.
    void AdjustToClientSize(int w, int h);
    void ExecuteButton(int index);
    // The button at a client point, cbNone for none.
    int ButtonAt(int x, int y) const;
    // 0 in Error, else the display ("0" when empty) read with the settings' separator.
    Extended GetDisplayValue();
    // The display in general format with max(2, Precision) digits; OnDisplayChange when changed.
    void SetDisplayValue(Extended value);
    void CopyToClipboard();
    // Clipboard text without the currency string, trimmed and read; a text that is not a
    // number beeps and leaves the display alone.
    void PasteFromClipboard();
    // The error text shown after a failed operation.
    static std::string ErrorText();

    void Dispatch(TMessage& message) override;

protected:
    // The display text; the base has none.
    virtual void GetDisplayText(std::string& text) { text.clear(); }
    virtual void SetDisplayText(const std::string& text) { (void)text; }

    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void LayoutButtons();
    void ResetState();
    void StartEntry();
    void SetError();
    void Clear();
    void Beep() const;
    std::string Display();
    void UpdateMemoryButtons();
    void InvalidateButton(int index);
    void PressKeyButton(int index, bool execute);
    void ReleaseKeyButton();
    void StopTracking();
    void DrawButton(TCanvas* c, const TdxCalcButtonInfo& b);

    std::array<TdxCalcButtonInfo, dxCalcButtonCount> FButtons{};
    // Metrics.
    int FFontSize = 8;
    int FBtnWidth = 28;
    int FBtnHeight = 22;
    int FLargeBtnWidth = 47;
    int FSpacing = 4;
    int FCalcWidth = 207;
    int FCalcHeight = 137;
    // Arithmetic.
    Extended FMemory = 0;
    Extended FOperand = 0;
    int FOperator = cbEqual;
    TdxCalcState FStatus = csNewEntry;
    // Interaction.
    int FPressedButton = cbNone;  // held by a key
    int FDownButton = cbNone;  // held by the mouse
    int FActiveButton = cbNone;  // hot, extra-flat style
    bool FTracking = false;
    // Properties.
    TdxButtonStyle FButtonStyle = bsStandard;
    bool FShowButtonFrame = false;
    bool FBeepOnError = true;
    uint8_t FPrecision = 13;
    bool FAutoFontSize = true;
    bool FShowFocusRect = true;
    TBorderStyle FBorderStyle = bsNone;
    bool FPopupMode = false;
};
