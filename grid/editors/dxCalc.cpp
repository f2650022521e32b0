// The pocket calculator: layout, the arithmetic engine, keyboard and mouse, painting.

#include "grid/editors/dxCalc.h"

#include <algorithm>
#include <cmath>

#include "grid/editors/dxStrings.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TCustomdxCalculator, TdxInplacePopupControl)

namespace {

// One entry per button. LayoutButtons reads kButtons[i] for button index i, so the table's order
// must follow the button index constants.
struct ButtonDef {
    const char* Caption;  // nullptr: the settings' decimal separator
    TColor Color;
};

// A null caption is resolved in LayoutButtons from the current format settings, so the decimal key
// shows the locale's separator.
const ButtonDef kButtons[dxCalcButtonCount] = {
    {"Back", clMaroon},
    {"CE", clMaroon},
    {"C", clMaroon},
    {"MC", clRed},
    {"MR", clRed},
    {"MS", clRed},
    {"M+", clRed},
    {"0", clBlue},
    {"1", clBlue},
    {"2", clBlue},
    {"3", clBlue},
    {"4", clBlue},
    {"5", clBlue},
    {"6", clBlue},
    {"7", clBlue},
    {"8", clBlue},
    {"9", clBlue},
    {"+/-", clBlue},
    {nullptr, clBlue},
    {"/", clRed},
    {"*", clRed},
    {"-", clRed},
    {"+", clRed},
    {"sqrt", clNavy},
    {"%", clNavy},
    {"1/x", clNavy},
    {"=", clRed},
};

// The grid below the top row: rows 1-4, the memory column then five columns.
const int kGrid[4][6] = {
    {cbMC, cbNum7, cbNum8, cbNum9, cbDiv, cbSqrt},
    {cbMR, cbNum4, cbNum5, cbNum6, cbMul, cbPercent},
    {cbMS, cbNum1, cbNum2, cbNum3, cbSub, cbRev},
    {cbMPlus, cbNum0, cbSign, cbDecimal, cbAdd, cbEqual},
};

// These are the four operators that leave an operation pending. Sqrt and 1/x use this test to
// decide whether their result is still the operand being entered.
bool IsBinaryOperator(int op) { return op == cbDiv || op == cbMul || op == cbSub || op == cbAdd; }

// The separator is read again on each call, so layout and typing use the one currently in effect.
std::string DecimalText() { return Utf8FromCodePoint(FormatSettings().DecimalSeparator); }

}  // namespace

// Double clicks are excluded here and in CreateParams, so quick repeated presses each arrive as
// separate clicks. The size comes from the initial FCalcWidth and FCalcHeight; CalcLayout then
// places the buttons and resets the engine.
TCustomdxCalculator::TCustomdxCalculator(TComponent* owner) : TdxInplacePopupControl(owner) {
    TControlStyle style = ControlStyle();
    style.Include(csClickEvents);
    style.Include(csOpaque);
    style.Exclude(csDoubleClicks);
    SetControlStyle(style);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(GetLeft(), GetTop(), FCalcWidth, FCalcHeight);
    CalcLayout();
}

TCustomdxCalculator::~TCustomdxCalculator() = default;

std::string TCustomdxCalculator::ErrorText() { return dxLoadStr(dxSCalcError); }

// --- properties ---------------------------------------------------------------------------------

void TCustomdxCalculator::SetButtonStyle(TdxButtonStyle value) {
    if (value == FButtonStyle) return;
    FButtonStyle = value;
    Invalidate();
}

void TCustomdxCalculator::SetShowButtonFrame(bool value) {
    if (value == FShowButtonFrame) return;
    FShowButtonFrame = value;
    Invalidate();
}

void TCustomdxCalculator::SetAutoFontSize(bool value) {
    if (value == FAutoFontSize) return;
    FAutoFontSize = value;
    Invalidate();
}

void TCustomdxCalculator::SetShowFocusRect(bool value) {
    if (value == FShowFocusRect) return;
    FShowFocusRect = value;
    // Only the = button carries the focus rectangle, so only it is repainted.
    InvalidateButton(cbEqual);
}

void TCustomdxCalculator::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    // The border is a window style applied in CreateParams, so changing it needs a new window.
    if (HandleAllocated()) RecreateWnd();
}

// Drops the double-click class style. A popup never has a border; otherwise bsSingle adds one.
void TCustomdxCalculator::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN | WS_TABSTOP;
    params.WindowClass.style &= ~uint32_t(CS_DBLCLKS);
    if (IsPopup()) params.Style &= ~uint32_t(WS_BORDER);
    else if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
}

// --- layout -------------------------------------------------------------------------------------

void TCustomdxCalculator::LayoutButtons() {
    // Places the memory column at the left and the five grid columns after a gap of two spacings
    // plus 4. C, CE and Back are right-aligned in the top row at the wide width. Example with
    // spacing 4, width 28, height 22 and wide width 48: row 1 starts at y 30, the digit grid at x
    // 44, and the right edge is 200. C then spans 152-200, CE 100-148 and Back 48-96.
    const int o = FSpacing, w = FBtnWidth, h = FBtnHeight, l = FLargeBtnWidth;
    for (int i = 0; i < dxCalcButtonCount; ++i) {
        TdxCalcButtonInfo& b = FButtons[size_t(i)];
        b.Index = i;
        b.Caption = kButtons[i].Caption ? kButtons[i].Caption : DecimalText();
        b.Color = kButtons[i].Color;
    }
    for (int r = 0; r < 4; ++r) {
        const int top = o + (r + 1) * (h + o);
        FButtons[size_t(kGrid[r][0])].Bounds = Bounds(o, top, w, h);
        for (int c = 0; c < 5; ++c) {
            const int left = 3 * o + w + 4 + c * (w + o);
            FButtons[size_t(kGrid[r][c + 1])].Bounds = Bounds(left, top, w, h);
        }
    }
    const int right = 3 * o + w + 4 + 4 * (w + o) + w;
    FButtons[cbClear].Bounds = Rect(right - l, o, right, o + h);
    FButtons[cbCancelEntry].Bounds = Rect(right - 2 * l - o, o, right - l - o, o + h);
    FButtons[cbBack].Bounds = Rect(right - 3 * l - 2 * o, o, right - 2 * l - 2 * o, o + h);
}

// Clears the memory and any pending operation, and drops every pressed, grayed and hover state;
// cbEqual as the operator means nothing is pending.
void TCustomdxCalculator::ResetState() {
    for (TdxCalcButtonInfo& b : FButtons) b.Down = b.Grayed = false;
    FOperator = cbEqual;
    FStatus = csNewEntry;
    FMemory = 0;
    FPressedButton = FDownButton = FActiveButton = cbNone;
    FTracking = false;
    UpdateMemoryButtons();
}

// Used by the constructor. Unlike AdjustToClientSize, it also resets the engine.
void TCustomdxCalculator::CalcLayout() {
    LayoutButtons();
    ResetState();
    Invalidate();
}

// Picks the button height whose total height best fits the target, which is the client height
// capped by a limit derived from the width. heightFor(n) matches the FCalcHeight formula. The
// search starts at 22 and stops at the first n that fits no better, so the height never drops
// below 22. Example: a 204 by 134 client gives target 134, heightFor(22) = 134 and heightFor(23) =
// 139, so 22 is kept.
void TCustomdxCalculator::AdjustToClientSize(int w, int h) {
    const int target = std::min(h, MulDiv(w, 137, 207));
    auto heightFor = [](int n) {
        const int g = MulDiv(n, 4, 22);
        return 5 * (n + g) + g;
    };
    int best = 22, lastDiff = target;
    for (int n = 22;; ++n) {
        const int diff = std::abs(heightFor(n) - target);
        if (diff >= lastDiff) break;
        lastDiff = diff;
        best = n;
    }
    // Every metric scales from the chosen height. Example: height 22 gives width 28, spacing 4,
    // wide width 48, font size 8 and a 204 by 134 calculator.
    FBtnHeight = best;
    FBtnWidth = MulDiv(FBtnHeight, 28, 22);
    FSpacing = MulDiv(FBtnHeight, 4, 22);
    FLargeBtnWidth = MulDiv(FBtnWidth, 17, 10);
    FFontSize = MulDiv(FBtnHeight, 8, 22);
    FCalcHeight = (FSpacing + FBtnHeight) * 5 + FSpacing;
    FCalcWidth = (FSpacing + FBtnWidth) * 6 + FSpacing * 2 + 4;
    // Sound: only the layout changes; a resize (or a new window) keeps the memory, the pending
    // operation and the number being typed.
    LayoutButtons();
    Invalidate();
}

// Returns the first button whose bounds contain the point, and cbNone over the gaps between
// buttons.
int TCustomdxCalculator::ButtonAt(int x, int y) const {
    for (const TdxCalcButtonInfo& b : FButtons)
        if (PtInRect(b.Bounds, Point(x, y))) return b.Index;
    return cbNone;
}

// --- the engine ---------------------------------------------------------------------------------

std::string TCustomdxCalculator::Display() {
    std::string s;
    GetDisplayText(s);
    return s;
}

void TCustomdxCalculator::Beep() const {
    if (FBeepOnError) MessageBeep(0);
}

// The error status reads as 0, and so does blank text; the text is parsed with the current format
// settings.
Extended TCustomdxCalculator::GetDisplayValue() {
    if (FStatus == csError) return 0;
    std::string s = Trim(Display());
    if (s.empty()) s = "0";
    Extended v = 0;
    // A display that is not a number (a descendant's text edited by hand) counts as 0.
    if (!TryStrToExtended(s, v, FormatSettings())) return 0;
    return v;
}

// Formats with max(2, FPrecision) as the precision. Identical text is not rewritten and raises no
// OnDisplayChange.
void TCustomdxCalculator::SetDisplayValue(Extended value) {
    const std::string s = ExtendedToStrGeneral(value, std::max<int>(2, FPrecision), FormatSettings());
    if (s == Display()) return;
    SetDisplayText(s);
    if (OnDisplayChange) OnDisplayChange(this);
}

// Only the first key of a new number replaces the display with 0, so digits start fresh after a
// result instead of appending to it; later calls do nothing.
void TCustomdxCalculator::StartEntry() {
    if (FStatus != csNewEntry) return;
    FStatus = csEntering;
    SetDisplayText("0");
}

// From here on, every button except CE and C re-enters SetError, which beeps and raises
// OnCalcError again.
void TCustomdxCalculator::SetError() {
    FStatus = csError;
    SetDisplayText(ErrorText());
    Beep();
    if (OnCalcError) OnCalcError(this);
}

// Shared by CE and C; the memory and the stored operand stay as they are.
void TCustomdxCalculator::Clear() {
    FStatus = csNewEntry;
    SetDisplayValue(0);
    FOperator = cbEqual;
}

// A memory of exactly 0 counts as empty, so MS with a 0 display grays MC and MR too; a grayed
// button is also released.
void TCustomdxCalculator::UpdateMemoryButtons() {
    const bool empty = FMemory == 0;
    for (int i : {cbMC, cbMR}) {
        FButtons[size_t(i)].Grayed = empty;
        if (empty) FButtons[size_t(i)].Down = false;
        InvalidateButton(i);
    }
}

void TCustomdxCalculator::ExecuteButton(int index) {
    // OnCalcButtonClick sees every call, even one with an out-of-range index.
    if (OnCalcButtonClick) OnCalcButtonClick(this, index);
    if (index < 0 || index >= dxCalcButtonCount) return;
    if (FStatus == csError && index != cbCancelEntry && index != cbClear) {
        SetError();
        return;
    }
    const auto changed = [this] {
        if (OnDisplayChange) OnDisplayChange(this);
    };
    switch (index) {
    case cbDecimal: {
        StartEntry();
        std::string s = Display();
        if (s.find(DecimalText()) == std::string::npos) {
            SetDisplayText(s + DecimalText());
            changed();
        }
        return;
    }
    case cbNum0:
    case cbNum1:
    case cbNum2:
    case cbNum3:
    case cbNum4:
    case cbNum5:
    case cbNum6:
    case cbNum7:
    case cbNum8:
    case cbNum9: {
        StartEntry();
        std::string s = Display();
        // A lone 0 is replaced rather than extended, so typing 0 again keeps a single 0.
        if (s == "0") s.clear();
        // A leading minus does not count towards the length.
        const int64_t limit = std::max<int>(2, FPrecision) + Utf8Pos("-", s);
        // Example: FPrecision 3 and display -12 give limit 4 against length 3, so -123 is accepted
        // and a further digit beeps.
        if (Utf8Length(s) < limit) {
            SetDisplayText(s + char('0' + (index - cbNum0)));
            changed();
        } else {
            Beep();
        }
        return;
    }
    case cbBack: {
        StartEntry();
        std::string s = Display();
        const int64_t n = Utf8Length(s);
        // After a result, StartEntry makes Back clear the display to 0. A single character, or a
        // minus and one digit, becomes 0.
        if (n <= 1 || (n == 2 && s[0] == '-')) s = "0";
        else Utf8Delete(s, n, 1);
        SetDisplayText(s);
        changed();
        return;
    }
    // Negates by value and reformats, leaving the entry status unchanged.
    case cbSign: SetDisplayValue(-GetDisplayValue()); return;
    case cbDiv:
    case cbMul:
    case cbSub:
    case cbAdd:
    case cbPercent:
    case cbEqual: {
        // The pending operation is applied only when a number was typed since the last operator,
        // so two operators in a row just replace FOperator.
        if (FStatus == csEntering) {
            FStatus = csNewEntry;
            Extended v = GetDisplayValue();
            // For percent, the entry becomes v/100 when * or / is pending, and that percent of the
            // left operand when + or - is pending. Example: 200 + 10 % gives v = 20 and shows 220.
            if (index == cbPercent) {
                if (FOperator == cbDiv || FOperator == cbMul) v = v / 100;
                else if (FOperator == cbSub || FOperator == cbAdd) v = FOperand * v / 100;
            }
            switch (FOperator) {
            case cbDiv:
                if (v == 0) {
                    SetError();
                    return;
                }
                SetDisplayValue(FOperand / v);
                break;
            case cbMul: SetDisplayValue(FOperand * v); break;
            case cbSub: SetDisplayValue(FOperand - v); break;
            case cbAdd: SetDisplayValue(FOperand + v); break;
            // A pending = or % has nothing to apply; the typed value simply becomes the new left
            // operand.
            default: break;
            }
        }
        // The shown value becomes the left operand for the next operator. OnResult fires only for
        // % and =.
        FOperator = index;
        FOperand = GetDisplayValue();
        if ((index == cbPercent || index == cbEqual) && OnResult) OnResult(this);
        return;
    }
    case cbSqrt:
    case cbRev: {
        // With an operation pending the result is its right operand, still being entered.
        FStatus = IsBinaryOperator(FOperator) ? csEntering : csNewEntry;
        const Extended v = GetDisplayValue();
        // Example: 9 + 16 sqrt shows 4 and keeps it as the operand being entered, so = then shows
        // 13. A negative root or 1/0 goes to the error state instead.
        if ((index == cbSqrt && v < 0) || (index == cbRev && v == 0)) {
            SetError();
            return;
        }
        SetDisplayValue(index == cbSqrt ? std::sqrt(v) : 1 / v);
        return;
    }
    case cbCancelEntry:
    case cbClear: Clear(); return;
    case cbMC:
        FMemory = 0;
        UpdateMemoryButtons();
        return;
    // MS and M+ end the entry, so the next digit starts a new number.
    case cbMS:
        FStatus = csNewEntry;
        FMemory = GetDisplayValue();
        UpdateMemoryButtons();
        return;
    case cbMPlus:
        FStatus = csNewEntry;
        FMemory = FMemory + GetDisplayValue();
        UpdateMemoryButtons();
        return;
    // StartEntry marks the recalled value as the number being entered, so a following operator
    // applies the pending operation to it and further digits append to it.
    case cbMR:
        FStatus = csNewEntry;
        StartEntry();
        SetDisplayValue(FMemory);
        return;
    default: return;
    }
}

// --- clipboard ----------------------------------------------------------------------------------

void TCustomdxCalculator::CopyToClipboard() { Clipboard()->SetAsText(Display()); }

// Every occurrence of the currency symbol is stripped before parsing. A successful paste leaves
// the error state and counts as an entered number, as MR does.
void TCustomdxCalculator::PasteFromClipboard() {
    if (!Clipboard()->HasFormat(CF_TEXT)) return;
    std::string s = Clipboard()->GetAsText();
    const std::string& currency = FormatSettings().CurrencyString;
    if (!currency.empty()) s = StringReplace(s, currency, "", rfReplaceAll);
    Extended v = 0;
    if (!TryStrToExtended(Trim(s), v, FormatSettings())) {
        // Sound: refused. A text that is no number leaves the display as it was instead of
        // silently showing 0.
        Beep();
        return;
    }
    if (FStatus == csError) FStatus = csNewEntry;
    SetDisplayValue(v);
    FStatus = csEntering;
}

// --- keyboard -----------------------------------------------------------------------------------

void TCustomdxCalculator::InvalidateButton(int index) {
    // Ignores cbNone, out-of-range indexes and calls made before the window exists; the
    // invalidated area is not erased.
    if (index < 0 || index >= dxCalcButtonCount || !HandleAllocated()) return;
    TRect r = FButtons[size_t(index)].Bounds;
    InvalidateRect(WindowHandle(), &r, false);
}

// Releases any other key-held button first. A grayed button is not drawn down but still executes.
// UpdateWindow paints the pressed look before the action runs.
void TCustomdxCalculator::PressKeyButton(int index, bool execute) {
    if (index == FPressedButton && index != cbBack) return;  // a held key repeating
    ReleaseKeyButton();
    FPressedButton = index;
    TdxCalcButtonInfo& b = FButtons[size_t(index)];
    if (!b.Grayed) b.Down = true;
    InvalidateButton(index);
    if (HandleAllocated()) UpdateWindow(WindowHandle());
    if (execute) ExecuteButton(index);
}

void TCustomdxCalculator::ReleaseKeyButton() {
    if (FPressedButton == cbNone) return;
    FButtons[size_t(FPressedButton)].Down = false;
    InvalidateButton(FPressedButton);
    FPressedButton = cbNone;
}

// Handles non-character keys and Ctrl combinations; digits and operator characters arrive through
// KeyPress. Plain C clears, while Ctrl+C is left for the copy character. R alone is 1/x and Ctrl+R
// recalls memory. Ctrl+Insert copies and Shift+Insert pastes.
void TCustomdxCalculator::KeyDown(WORD& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    const bool ctrl = shift.Contains(ssCtrl);
    int button = cbNone;
    switch (key) {
    case VK_RETURN: button = cbEqual; break;
    case VK_ESCAPE: button = cbClear; break;
    case VK_DELETE: button = cbCancelEntry; break;
    case VK_F9: button = cbSign; break;
    case 'C':
        if (!ctrl) button = cbClear;
        break;
    case 'R': button = ctrl ? cbMR : cbRev; break;
    case 'L':
        if (ctrl) button = cbMC;
        break;
    case 'M':
        if (ctrl) button = cbMS;
        break;
    case 'P':
        if (ctrl) button = cbMPlus;
        break;
    case VK_INSERT:
        if (ctrl) CopyToClipboard();
        else if (shift.Contains(ssShift)) PasteFromClipboard();
        return;
    default: return;
    }
    if (button == cbNone) return;
    PressKeyButton(button, true);
}

void TCustomdxCalculator::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    int button = cbNone;
    // The decimal test comes before the switch, so whatever character the settings name as the
    // separator maps to the decimal key.
    if (key >= U'0' && key <= U'9') button = cbNum0 + int(key - U'0');
    else if (key == FormatSettings().DecimalSeparator) button = cbDecimal;
    else switch (key) {
        case 8: button = cbBack; break;
        case U'%': button = cbPercent; break;
        case U'*': button = cbMul; break;
        case U'+': button = cbAdd; break;
        case U'-': button = cbSub; break;
        case U'/': button = cbDiv; break;
        case U'=': button = cbEqual; break;
        case U'@': button = cbSqrt; break;
        // Characters 3 and 22, the control characters of Ctrl+C and Ctrl+V, copy and paste without
        // pressing any button.
        case 3: CopyToClipboard(); return;
        case 22: PasteFromClipboard(); return;
        default: return;
        }
    // Backspace runs on every character, so that holding it deletes repeatedly; "=" may have
    // been held by Enter already.
    if (button == cbBack) {
        PressKeyButton(button, false);
        ExecuteButton(cbBack);
    } else {
        PressKeyButton(button, true);
    }
}

void TCustomdxCalculator::KeyUp(WORD& key, TShiftState shift) {
    inherited::KeyUp(key, shift);
    // Any key release lets go of the key-held button, whichever key was released.
    ReleaseKeyButton();
}

// --- mouse --------------------------------------------------------------------------------------

void TCustomdxCalculator::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    // Only the left button acts, and never at design time. Outside popup mode the calculator takes
    // focus first. A press starts tracking with mouse capture; a grayed button is tracked but not
    // shown down.
    if (button != mbLeft || GetComponentState().Contains(csDesigning)) return;
    if (!FPopupMode && (CanFocus() || !GetParentForm(this))) SetFocus();
    const int index = ButtonAt(x, y);
    if (index == cbNone) return;
    ReleaseKeyButton();
    FDownButton = index;
    FTracking = true;
    SetMouseCapture(true);
    TdxCalcButtonInfo& b = FButtons[size_t(index)];
    b.Down = !b.Grayed;
    InvalidateButton(index);
}

void TCustomdxCalculator::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    const int under = ButtonAt(x, y);
    // While tracking, the pressed button shows down only while the pointer is over it. Otherwise,
    // in the extra-flat style, the button under the pointer gets the hover frame, and both the old
    // and the new hover button are repainted.
    if (FTracking) {
        TdxCalcButtonInfo& b = FButtons[size_t(FDownButton)];
        const bool down = under == FDownButton && !b.Grayed;
        if (down != b.Down) {
            b.Down = down;
            InvalidateButton(FDownButton);
        }
        return;
    }
    if (FButtonStyle == bsExtraFlat && under != FActiveButton) {
        InvalidateButton(FActiveButton);
        FActiveButton = under;
        InvalidateButton(FActiveButton);
    }
}

// Ends the capture and lifts the tracked button; it is called from mouse up, focus loss and
// WM_CANCELMODE.
void TCustomdxCalculator::StopTracking() {
    if (!FTracking) return;
    FTracking = false;
    SetMouseCapture(false);
    if (FDownButton != cbNone) {
        FButtons[size_t(FDownButton)].Down = false;
        InvalidateButton(FDownButton);
    }
    FDownButton = cbNone;
}

void TCustomdxCalculator::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    if (!FTracking) return;
    const int index = FDownButton;
    // The button runs only if it was still shown down, that is, the pointer was released over it
    // and it is not grayed.
    const bool wasDown = index != cbNone && FButtons[size_t(index)].Down;
    StopTracking();
    if (wasDown && button == mbLeft) ExecuteButton(index);
}

// --- messages and painting ----------------------------------------------------------------------

void TCustomdxCalculator::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // Answers with arrow keys only, without consulting the base.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    // The background erase is skipped; Paint fills the area between the buttons itself.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_SIZE: {
        inherited::Dispatch(m);
        const TRect client = GetClientRect();
        // A size that is already the calculator's own keeps its metrics: the construction
        // metrics are not what the search gives for them, and the window would grow by a few
        // pixels at every new window.
        if (client.Width() == FCalcWidth && client.Height() == FCalcHeight) return;
        // The computed size is then forced on the client. That resize comes back through here and
        // stops at the equality test above.
        AdjustToClientSize(client.Width(), client.Height());
        if (client.Width() != FCalcWidth || client.Height() != FCalcHeight) {
            SetClientWidth(FCalcWidth);
            SetClientHeight(FCalcHeight);
        }
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus rectangle on = follows focus. Losing focus also releases any key press and
        // mouse press.
        InvalidateButton(cbEqual);
        if (m.Msg == WM_KILLFOCUS) {
            ReleaseKeyButton();
            StopTracking();
        }
        break;
    case WM_CANCELMODE: StopTracking(); break;
    case CM_FONTCHANGED:
    // Both repaint everything, because the caption font and the enabled look depend on these
    // properties.
    case CM_ENABLEDCHANGED: Invalidate(); break;
    case CM_MOUSELEAVE:
        if (FActiveButton != cbNone) {
            InvalidateButton(FActiveButton);
            FActiveButton = cbNone;
        }
        break;
    default: break;
    }
    inherited::Dispatch(m);
}

// Fills the cell, then draws the frame for the style: a push frame for standard, an edge always
// for flat, and an edge for extra-flat only when down or hovered. The optional rounded frame, the
// caption and the focus rectangle follow. Pressed content shifts by 1 pixel for the rounded frame
// and 2 for the caption.
void TCustomdxCalculator::DrawButton(TCanvas* c, const TdxCalcButtonInfo& b) {
    TRect r = b.Bounds;
    const bool down = b.Down && !b.Grayed;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(r);
    switch (FButtonStyle) {
    case bsStandard: {
        TRect f = r;
        DrawFrameControl(c->Handle(), f, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? uint32_t(DFCS_PUSHED) : 0u));
        break;
    }
    case bsFlat:
    case bsExtraFlat:
        if (FButtonStyle == bsFlat || down || b.Index == FActiveButton) {
            TRect f = r;
            DrawEdge(c->Handle(), f, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
        break;
    }
    if (FShowButtonFrame) {
        TRect f = r;
        InflateRect(f, -3, -3);
        if (down) OffsetRect(f, 1, 1);
        // Example: a 22-pixel button gives a 16-pixel frame and a 12-pixel corner.
        const int corner = f.Height() - 4;
        c->Pen()->SetColor(clBtnShadow);
        c->Brush()->SetStyle(bsClear);
        c->RoundRect(f.Left, f.Top, f.Right, f.Bottom, corner, corner);
        c->Brush()->SetStyle(bsSolid);
    }
    TRect t = r;
    InflateRect(t, -2, -2);
    if (down) OffsetRect(t, 2, 2);
    const uint32_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    c->Brush()->SetStyle(bsClear);
    // Disabled captions are embossed: a highlight copy one pixel down-right, then the main text in
    // the shadow colour.
    if (!GetEnabled()) {
        TRect e = t;
        OffsetRect(e, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        DrawText(c->Handle(), b.Caption, -1, e, format);
        c->Font()->SetColor(clBtnShadow);
    } else {
        c->Font()->SetColor(b.Grayed ? clBtnShadow : b.Color);
    }
    DrawText(c->Handle(), b.Caption, -1, t, format);
    c->Brush()->SetStyle(bsSolid);
    // The focus rectangle is drawn only on =, only with ShowFocusRect set, and only while focused.
    if (b.Index == cbEqual && FShowFocusRect && Focused()) {
        TRect f = r;
        InflateRect(f, -3, -3);
        c->Font()->SetColor(clBtnText);
        DrawFocusRect(c->Handle(), f);
    }
}

void TCustomdxCalculator::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    // Auto size uses the size from AdjustToClientSize and turns bold from 10 points up; 22-pixel
    // buttons give size 8, not bold.
    if (FAutoFontSize) {
        c->Font()->SetSize(FFontSize);
        TFontStyles style = c->Font()->GetStyle();
        if (FFontSize >= 10) style.Include(fsBold);
        else style.Exclude(fsBold);
        c->Font()->SetStyle(style);
    }
    // What remains of the client after removing every button is filled with the control colour,
    // which covers the skipped background erase.
    TRegion rest = CreateRectRgnIndirect(GetClientRect());
    for (const TdxCalcButtonInfo& b : FButtons) {
        DrawButton(c, b);
        CombineRgn(rest, rest, CreateRectRgnIndirect(b.Bounds), RGN_DIFF);
    }
    TBrushData fill;
    fill.Color = GetColor();
    FillRgn(c->Handle(), rest, fill);
}
