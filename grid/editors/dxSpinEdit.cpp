/*
 * Implements an in-place numeric editor whose up and down spin buttons sit in the non-client area
 * beside the text. A shared class object sizes the buttons, narrows the client area and draws them
 * through dxDrawSpinButton, while the editor keeps the pressed and hot button and a repeat timer.
 * A hit test marks the button under the pointer hot and answers HTBORDER. A non-client press then
 * steps the value, captures the mouse and starts the timer, and each tick steps again until
 * release, capture loss or cancel calls StopSpinning. Values travel as text: GetValue parses it
 * for the value type, and SetValue clamps it and writes it back without changing Modified.
 */
#include "grid/editors/dxSpinEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxStrings.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceSpinEdit, TdxInplaceMaskEdit)

namespace {
// Factory handed out as the view data class, so view data for this class carries the spin fields.
std::unique_ptr<TdxEditViewData> NewSpinViewData() { return std::make_unique<TdxSpinEditViewData>(); }

TBrushData Solid(TColor c) {
    TBrushData b;
    b.Color = ColorToRGB(c);
    return b;
}

// The arrow triangle, filled and outlined in one colour.
void DrawTriangle(HDC dc, const std::vector<TPoint>& points, TColor color) {
    // Pen and brush settings are restored on exit, so callers see the canvas unchanged.
    TCanvas* canvas = dc;
    const TColor pen = canvas->Pen()->GetColor(), brush = canvas->Brush()->GetColor();
    const TBrushStyle brushStyle = canvas->Brush()->GetStyle();
    auto restore = OnScopeExit([&] {
        canvas->Pen()->SetColor(pen);
        canvas->Brush()->SetColor(brush);
        canvas->Brush()->SetStyle(brushStyle);
    });
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetColor(color);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Polygon(points);
}

// Up points upward with its base at y + s/2; down starts one row lower. Example with s = 5 at
// (0,0): up is (0,2),(2,0),(4,2) and down is (0,1),(4,1),(2,3).
std::vector<TPoint> Arrow(TdxSpinButton button, int x, int y, int s) {
    if (button == spbUp) return {Point(x, y + s / 2), Point(x + s / 2, y), Point(x + s - 1, y + s / 2)};
    ++y;
    return {Point(x, y), Point(x + s - 1, y), Point(x + s / 2, y + s / 2)};
}
}  // namespace

// --- class operations ---------------------------------------------------------------------------

const TdxInplaceSpinEditClass& dxInplaceSpinEditClass() {
    // One instance for all editors, built on the first call.
    static const TdxInplaceSpinEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceSpinEditClass::GetViewDataClass() const { return &NewSpinViewData; }

// Zero unless the view data is spin data with buttons shown. Otherwise it is the scroll bar width
// made odd and at least 13, less one for flat and simple styles: 16 gives 15, then 14 when flat.
int TdxInplaceSpinEditClass::GetButtonWidth(const TdxEditViewData& viewData) const {
    const auto* vd = dynamic_cast<const TdxSpinEditViewData*>(&viewData);
    if (!vd || !vd->ShowButtons) return 0;
    int w = GetSystemMetrics(SM_CXVSCROLL);
    if (w % 2 == 0) --w;
    w = std::max(w, 13);
    if (vd->ButtonStyle == btsFlat || vd->ButtonStyle == btsSimple) --w;
    return w;
}

void TdxInplaceSpinEditClass::CalcViewInfo(
    const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const {
    TdxInplaceMaskEditClass::CalcViewInfo(viewData, autoSize, viewInfo);
    // The text area gives up the buttons' width but never becomes negative.
    viewInfo.ClientRect.Right -= GetButtonWidth(viewData);
    if (viewInfo.ClientRect.Right < viewInfo.ClientRect.Left) viewInfo.ClientRect.Right = viewInfo.ClientRect.Left;
}

// Buttons take the right w pixels inside the drawn borders, fewer when the editor is narrower,
// split at the vertical middle. Example: a border rect 0 to 20 high with a 1-pixel border on each
// edge gives up 1 to 10 and down 10 to 19. Answers false, with empty rects, when there are no
// buttons.
bool TdxInplaceSpinEditClass::SpinButtonRects(
    const TdxEditViewInfo& info, const TdxEditViewData& viewData, TRect& up, TRect& down) const {
    up = down = TRect{};
    const int w = GetButtonWidth(viewData);
    if (w <= 0) return false;
    TRect r = info.BorderRect;
    const int b = info.BorderWidth;
    if (info.LeftEdge) r.Left += b;
    if (info.TopEdge) r.Top += b;
    if (info.RightEdge) r.Right -= b;
    if (info.BottomEdge) r.Bottom -= b;
    r.Left = std::max(r.Left, r.Right - w);
    const int middle = (r.Top + r.Bottom) / 2;
    up = Rect(r.Left, r.Top, r.Right, middle);
    down = Rect(r.Left, middle, r.Right, r.Bottom);
    return true;
}

void TdxInplaceSpinEditClass::DrawBorder(
    HDC dc, const TdxEditViewInfo& viewInfo, const TdxEditViewData& viewData) const {
    TdxInplaceMaskEditClass::DrawBorder(dc, viewInfo, viewData);
    const auto* vd = dynamic_cast<const TdxSpinEditViewData*>(&viewData);
    TRect up, down;
    if (!vd || !SpinButtonRects(viewInfo, viewData, up, down)) return;
    for (TdxSpinButton button : {spbUp, spbDown}) {
        // A held button shows pressed only while it is also hot, so it pops up when the pointer
        // leaves it.
        const bool hot = vd->ActiveSpinButton == button;
        const bool pressed = hot && vd->PressedSpinButton == button;
        dxDrawSpinButton(dc, button == spbUp ? up : down, button, viewData, pressed, hot);
    }
}

void dxDrawSpinButton(HDC dc, TRect r, TdxSpinButton button, const TdxEditViewData& vd, bool pressed, bool hot) {
    if (IsRectEmpty(r)) return;
    const bool transparent = vd.ButtonsTransparent;
    const bool bare = transparent || vd.Transparent;  // no face of its own
    TdxEditButtonViewStyle style = vd.ButtonStyle;
    // A simple button takes the flat look while hot or pressed.
    if (style == btsSimple && (hot || pressed)) style = btsFlat;
    const TBrushData face = transparent ? vd.BrushHandle : GetSysColorBrush(COLOR_BTNFACE);
    TColor symbol = clBtnText;
    // A transparent button in an opaque editor gets the editor's background first.
    if (transparent && !vd.Transparent) FillRect(dc, r, vd.BrushHandle);
    // Transparent buttons omit BF_MIDDLE, so DrawEdge leaves their face unfilled.
    const uint32_t middle = transparent ? 0u : uint32_t(BF_MIDDLE);
    switch (style) {
    case bts3D:
        if (pressed) {
            DrawEdge(dc, r, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM | BF_ADJUST | middle);
            DrawEdge(dc, r, BDR_SUNKENOUTER, BF_LEFT | BF_TOP | BF_ADJUST | middle);
        } else {
            DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST | middle);
        }
        break;
    case btsFlat:
        if (!bare) {
            FillRect(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), GetSysColorBrush(COLOR_BTNFACE));
            r.Left += 1;
        }
        DrawEdge(dc, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST | middle);
        break;
    case btsSimple:
        if (bare) {
            InflateRect(r, -1, -1);
        } else {
            FrameRect(dc, r, vd.BrushHandle);
            InflateRect(r, -1, -1);
            FillRect(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), vd.BrushHandle);
            r.Left += 1;
            FillRect(dc, r, face);
        }
        break;
    case btsHotFlat:
    default: {
        FrameRect(dc, r, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(r, -1, -1);
        if (!transparent && (hot || pressed)) symbol = clWindow;
        else if (transparent && pressed) symbol = clBtnText;
        else if (transparent && hot) symbol = clBtnShadow;
        if (!bare) {
            TColor fill = clBtnFace;
            if (vd.Enabled && pressed) fill = clBtnText;
            else if (vd.Enabled && hot) fill = clBtnShadow;
            FillRect(dc, r, Solid(fill));
        }
        break;
    }
    }
    // A pressed face shifts the arrow one pixel down and right, except hot-flat, which shows the
    // press by colour.
    if (pressed && style != btsHotFlat) OffsetRect(r, 1, 1);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    // The arrow is half the inner width less two, forced odd. Example: 13 wide gives s = 5, placed
    // at x = (L + R - 5) / 2.
    int s = (R - L - 2) / 2;
    if (s % 2 == 0) s += 1;
    if (s < 1) return;
    const int x = (L + R - s) / 2;
    const int y = (T + B - s / 2) / 2 - 1;
    // Disabled arrows are embossed: a highlight copy one pixel down-right under a shadow copy.
    if (!vd.Enabled) {
        DrawTriangle(dc, Arrow(button, x + 1, y + 1, s), clBtnHighlight);
        DrawTriangle(dc, Arrow(button, x, y, s), clBtnShadow);
    } else {
        DrawTriangle(dc, Arrow(button, x, y, s), symbol);
    }
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceSpinEdit::TdxInplaceSpinEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceMaskEdit(owner, editClass) {
    TControlStyle style = ControlStyle();
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetText("0");
}

// Stops the repeat timer while the window handle can still be reached.
TdxInplaceSpinEdit::~TdxInplaceSpinEdit() { KillRepeat(); }

// Marks both bounds as stored, so RefreshDefaults leaves them alone.
void TdxInplaceSpinEdit::SetMinMaxValues(double minValue, double maxValue) {
    SetStoredValues(GetStoredValues() | dxsvMinValue | dxsvMaxValue);
    SetMinMax(minValue, maxValue);
}

void TdxInplaceSpinEdit::SetValueType(TdxSpinValueType value) {
    SetStoredValues(GetStoredValues() | dxsvValueType);
    InternalSetValueType(value);
}

// The maximum is never below the minimum, and the current text is clamped again. Example: minimum
// 0 and SetMaxValue(-5) give maximum 0, equal bounds, which CheckValue treats as no limit.
void TdxInplaceSpinEdit::SetMaxValue(double value) {
    if (value < FMinValue) value = FMinValue;
    if (value == FMaxValue) return;
    FMaxValue = value;
    SetValue(GetValue());
}

void TdxInplaceSpinEdit::SetMinValue(double value) {
    if (value > FMaxValue) value = FMaxValue;
    if (value == FMinValue) return;
    FMinValue = value;
    SetValue(GetValue());
}

void TdxInplaceSpinEdit::SetMinMax(double minValue, double maxValue) {
    // Sound: bounds given the wrong way round are swapped. Collapsed both to the maximum, they
    // would be equal, which means "no bound": one call in the wrong order would unbound the editor.
    if (minValue > maxValue) std::swap(minValue, maxValue);
    FMinValue = minValue;
    FMaxValue = maxValue;
    // Clamps the shown value to the new range.
    SetValue(GetValue());
}

// Reformats the current text for the new type unless it is empty, so switching to integer rounds a
// float text.
void TdxInplaceSpinEdit::InternalSetValueType(TdxSpinValueType value) {
    if (value == FValueType) return;
    FValueType = value;
    std::string text;
    GetText(text);
    if (!text.empty()) SetValue(GetValue());
}

// Equal bounds mean no limit. Example with bounds 1 and 10: 0 gives 1, 12 gives 10, and 5 stays.
double TdxInplaceSpinEdit::CheckValue(double value) const {
    if (FMaxValue == FMinValue) return value;
    if (value < FMinValue) return FMinValue;
    if (value > FMaxValue) return FMaxValue;
    return value;
}

double TdxInplaceSpinEdit::GetValue() {
    std::string text;
    GetText(text);
    // Empty or unreadable text reads as the minimum, truncated for integers: a minimum of 2.7
    // gives 2.
    const double fallback = FValueType == svtFloat ? FMinValue : std::trunc(FMinValue);
    if (text.empty()) return fallback;
    try {
        // Integers read as 64-bit: a step past the 32-bit range must not read back as the fallback.
        return FValueType == svtFloat ? StrToFloat(text) : double(StrToInt64(text));
    } catch (const EConvertError&) {
        return fallback;  // ValidateEdit refuses such a text; a step starts from the fallback
    }
}

bool TdxInplaceSpinEdit::IsValueTextValid() {
    std::string text;
    GetText(text);
    // Empty text passes, because GetValue reads it as the minimum.
    if (text.empty()) return true;
    double f = 0;
    int64_t i = 0;
    return FValueType == svtFloat ? TryStrToFloat(text, f) : TryStrToInt64(text, i);
}

void TdxInplaceSpinEdit::SetValue(double value) {
    value = CheckValue(value);
    std::string text;
    if (FValueType == svtFloat) {
        text = FloatToStrF(value, ffGeneral, 15, 0);
    } else {
        // The current rounding mode rounds a half to the even neighbour.
        const double r = std::nearbyint(value);
        // Clamped just inside the 64-bit range, so the cast stays defined; under the default mode
        // 2.5 writes 2 and 3.5 writes 4.
        constexpr double limit = 9.2e18;
        text = IntToStr(int64_t(std::clamp(r, -limit, limit)));
    }
    std::string current;
    GetText(current);
    // An unchanged text is not rewritten, and a rewrite keeps the Modified flag as it was.
    if (text == current) return;
    const bool modified = GetModified();
    SetText(text);
    SetModified(modified);
}

// Beeps when the text cannot be edited and does nothing when the editor refuses changes. Otherwise
// it adds or subtracts the increment by the pressed button and marks the editor modified.
void TdxInplaceSpinEdit::StepValue() {
    if (!IsTextEditable()) {
        MessageBeep(0);
        return;
    }
    if (!CanModify()) return;
    if (FPressedSpinButton == spbUp) SetValue(GetValue() + GetIncrement());
    else if (FPressedSpinButton == spbDown) SetValue(GetValue() - GetIncrement());
    SetModified(true);
}

void TdxInplaceSpinEdit::RepaintButtons() {
    if (HandleAllocated()) Perform(WM_NCPAINT, 0, 0);
}

void TdxInplaceSpinEdit::SetActiveSpinButton(TdxSpinButton value) {
    if (value == FActiveSpinButton) return;
    FActiveSpinButton = value;
    RepaintButtons();
}

// The repeat timer is not killed here; its next tick finds no pressed button and does not restart.
void TdxInplaceSpinEdit::StopSpinning() {
    if (FPressedSpinButton == spbNone) return;
    FPressedSpinButton = spbNone;
    FActiveSpinButton = spbNone;
    if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
    RepaintButtons();
}

void TdxInplaceSpinEdit::StartRepeat(UINT interval) {
    if (!HandleAllocated()) return;
    FRepeatTimer = SetTimer(WindowHandle(), dxSpinRepeatTimerId, interval);
    FRepeatInterval = FRepeatTimer ? interval : 0;
}

void TdxInplaceSpinEdit::KillRepeat() {
    if (FRepeatTimer && HandleAllocated()) KillTimer(WindowHandle(), dxSpinRepeatTimerId);
    FRepeatTimer = 0;
    FRepeatInterval = 0;
}

// --- of the bases -------------------------------------------------------------------------------

void TdxInplaceSpinEdit::RefreshDefaults() {
    // Only values not marked stored take the defaults. With neither bound stored, both are set at
    // once. With one stored, the other goes through its own setter, which keeps it on the right
    // side of the stored one.
    inherited::RefreshDefaults();
    const uint16_t stored = GetStoredValues();
    if (!(stored & dxsvValueType)) InternalSetValueType(GetDefaultIsFloat() ? svtFloat : svtInteger);
    const bool minSet = stored & dxsvMinValue, maxSet = stored & dxsvMaxValue;
    if (!minSet && !maxSet) {
        SetMinMax(GetDefaultMinValue(), GetDefaultMaxValue());
    } else {
        if (!maxSet) SetMaxValue(GetDefaultMaxValue());
        if (!minSet) SetMinValue(GetDefaultMinValue());
    }
}

// Ignores the stored marks and puts back all defaults.
void TdxInplaceSpinEdit::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetMinMax(GetDefaultMinValue(), GetDefaultMaxValue());
    InternalSetValueType(GetDefaultIsFloat() ? svtFloat : svtInteger);
}

std::unique_ptr<TdxEditViewData> TdxInplaceSpinEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* sv = dynamic_cast<TdxSpinEditViewData*>(vd.get())) {
        // Buttons show while highlighted, or always unless the style hides inactive buttons.
        sv->ShowButtons = sv->Highlighted || GetStyle()->GetButtonTransparence() != ebtHideInactive;
        sv->PressedSpinButton = FPressedSpinButton;
        const bool captured = HandleAllocated() && GetCapture() == WindowHandle();
        // A key press shows its button pressed without the pointer over it.
        sv->ActiveSpinButton = FPressedSpinButton != spbNone && !captured ? FPressedSpinButton : FActiveSpinButton;
    }
    return vd;
}

void TdxInplaceSpinEdit::SetMouseInside(bool value) {
    if (!value) SetActiveSpinButton(spbNone);
    inherited::SetMouseInside(value);
}

void TdxInplaceSpinEdit::ContainerMouseDown(int x, int y) {
    inherited::ContainerMouseDown(x, y);
    TCustomdxContainer* c = GetContainer();
    if (!c || !HandleAllocated()) return;
    // The click that opened the editor on a button presses that button.
    const TPoint screen = c->ClientToScreen(Point(x, y));
    // The capture from the opening click is released. A hit test then marks the button under the
    // point hot, and a non-client press starts stepping as a real click would.
    ReleaseCapture();
    const LRESULT hit = Perform(WM_NCHITTEST, 0, PointToLParam(screen));
    Perform(WM_NCLBUTTONDOWN, WPARAM(hit), PointToLParam(screen));
}

void TdxInplaceSpinEdit::ValidateEdit() {
    inherited::ValidateEdit();
    if (!GetModified()) return;
    // Sound: a text that is no number (a lone "-", "1-2") is refused like any other refused
    // validation; replacing it by the lower bound stored a value nobody typed.
    if (!IsValueTextValid()) {
        MessageBeep(0);
        if (HandleAllocated() && IsWindowVisible(WindowHandle()) && CanFocus()) SetFocus();
        throw EdxEditInvalidInput(dxLoadStr(dxSInvalidInput));
    }
    // Normalises accepted text: with a maximum of 10, 015 becomes 10.
    SetValue(GetValue());
}

// --- keys ---------------------------------------------------------------------------------------

bool TdxInplaceSpinEdit::IsValidSpinChar(char32_t key) {
    // With editing off, backspace and printable keys are refused. Other control keys pass, as do
    // signs and digits; the decimal separator passes only for float values.
    if (!FEditorEnabled && (key == 8 || key >= 32)) return false;
    if (key < 32) return true;
    if (key == U'+' || key == U'-' || (key >= U'0' && key <= U'9')) return true;
    return FValueType == svtFloat && key == FormatSettings().DecimalSeparator;
}

void TdxInplaceSpinEdit::KeyPress(char32_t& key) {
    // Both comma and period type the locale's separator.
    if (key == U',' || key == U'.') key = FormatSettings().DecimalSeparator;
    if ((key == 8 || key >= 32) && !IsValidSpinChar(key)) {
        key = 0;
        MessageBeep(0);
    }
    if (key != 0) inherited::KeyPress(key);
}

void TdxInplaceSpinEdit::KeyDown(WORD& key, TShiftState shift) {
    // With editing off, keys that would change the text are dropped.
    if (!FEditorEnabled && IsTextChangingKey(key, shift)) key = 0;
    // With FUseCtrlIncrement set, arrows step only while Ctrl is held. The key marks its button
    // pressed and hot, takes the capture away, steps once and is consumed.
    if ((key == VK_UP || key == VK_DOWN) && (!FUseCtrlIncrement || shift.Contains(ssCtrl))) {
        FPressedSpinButton = key == VK_UP ? spbUp : spbDown;
        FActiveSpinButton = FPressedSpinButton;
        if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
        RepaintButtons();
        StepValue();
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}

void TdxInplaceSpinEdit::KeyUp(WORD& key, TShiftState shift) {
    if (key == VK_UP || key == VK_DOWN) StopSpinning();
    inherited::KeyUp(key, shift);
}

void TdxInplaceSpinEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    StopSpinning();
    inherited::MouseUp(button, shift, x, y);
}

void TdxInplaceSpinEdit::DefaultHandler(TMessage& m) {
    // The caret does not move with the keys that step.
    if (m.Msg == WM_KEYDOWN && (m.WParam == VK_UP || m.WParam == VK_DOWN)) return;
    inherited::DefaultHandler(m);
}

// --- mouse and messages -------------------------------------------------------------------------

void TdxInplaceSpinEdit::NcHitTest(TMessage& m) {
    inherited::Dispatch(m);
    if (GetComponentState().Contains(csDesigning)) {
        SetActiveSpinButton(spbNone);
        return;
    }
    if (!HandleAllocated()) return;
    // Relative to the window's top-left corner, the non-client area included.
    TPoint p = ScreenToClient(PointFromLParam(m.LParam));
    p.X += ClientRectInWindow().Left;
    p.Y += ClientRectInWindow().Top;
    auto vd = CreateViewData(false);
    TdxEditViewInfo info;
    EditClass().CalcViewInfo(*vd, false, info);
    TRect up, down;
    const auto* cls = dynamic_cast<const TdxInplaceSpinEditClass*>(&EditClass());
    const bool buttons = cls && cls->SpinButtonRects(info, *vd, up, down);
    const bool inside = buttons && (PtInRect(up, p) || PtInRect(down, p));
    if (!inside || (GetCapture() && FPressedSpinButton == spbNone)) {
        SetActiveSpinButton(spbNone);
        return;
    }
    // The upper half of the column is up. While a button is held, the other one never turns hot.
    const TdxSpinButton button = p.Y < (up.Top + down.Bottom) / 2 ? spbUp : spbDown;
    SetActiveSpinButton(FPressedSpinButton != spbNone && FPressedSpinButton != button ? spbNone : button);
    // HTBORDER makes a click here arrive as a non-client press instead of reaching the text.
    m.Result = HTBORDER;
}

void TdxInplaceSpinEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_NCHITTEST: NcHitTest(m); return;
    // A press on a hot button steps once, captures the mouse and arms the timer with
    // dxSpinFirstRepeat; if a repeat timer is already running, it is stopped instead. The editor
    // also takes focus.
    case WM_NCLBUTTONDOWN:
        inherited::Dispatch(m);
        if (FActiveSpinButton != spbNone) {
            FPressedSpinButton = FActiveSpinButton;
            if (HandleAllocated()) SetCapture(WindowHandle());
            RepaintButtons();
            StepValue();
            if (FRepeatTimer) KillRepeat();
            else StartRepeat(dxSpinFirstRepeat);
            if (CanFocus() && !Focused()) SetFocus();
        }
        return;
    // The second press of a double click arrives as this message. It is replayed as a press and a
    // release, so it steps like the first.
    case WM_NCLBUTTONDBLCLK:
        inherited::Dispatch(m);
        StopSpinning();
        KillRepeat();
        // A double click steps twice.
        Perform(WM_NCLBUTTONDOWN, m.WParam, m.LParam);
        Perform(WM_NCLBUTTONUP, m.WParam, m.LParam);
        return;
    case WM_TIMER:
        inherited::Dispatch(m);
        // Each tick kills the timer and restarts it with dxSpinNextRepeat, but only while the
        // press and the capture last.
        if (TWMTimer(m).TimerID() == dxSpinRepeatTimerId) {
            KillRepeat();
            if (FPressedSpinButton != spbNone && HandleAllocated() && GetCapture() == WindowHandle()) {
                // Off the pressed button the press pauses: no step, but the timer runs on.
                if (FPressedSpinButton == FActiveSpinButton) StepValue();
                StartRepeat(dxSpinNextRepeat);
            }
        }
        return;
    case WM_MOUSEMOVE:
        if (FPressedSpinButton != spbNone && HandleAllocated() && GetCapture() == WindowHandle()) {
            // Held with the capture no hit test reaches the editor: the pressed button is hot
            // only while the pointer is over it.
            TPoint p = PointFromLParam(m.LParam);
            p.X += ClientRectInWindow().Left;
            p.Y += ClientRectInWindow().Top;
            auto vd = CreateViewData(false);
            TdxEditViewInfo info;
            EditClass().CalcViewInfo(*vd, false, info);
            TRect up, down;
            const auto* cls = dynamic_cast<const TdxInplaceSpinEditClass*>(&EditClass());
            bool over = false;
            if (cls && cls->SpinButtonRects(info, *vd, up, down))
                over = PtInRect(FPressedSpinButton == spbUp ? up : down, p);
            SetActiveSpinButton(over ? FPressedSpinButton : spbNone);
        }
        break;
    // A button release ends the spin, then the message is passed on.
    case WM_LBUTTONUP: StopSpinning(); break;
    case WM_CANCELMODE:
        inherited::Dispatch(m);
        StopSpinning();
        return;
    case WM_CAPTURECHANGED:
        inherited::Dispatch(m);
        StopSpinning();
        return;
    case WM_KILLFOCUS:
        inherited::Dispatch(m);
        // Focus loss stops the spin only while an arrow key is still held down.
        if (GetAsyncKeyState(VK_UP) < 0 || GetAsyncKeyState(VK_DOWN) < 0) StopSpinning();
        return;
    case WM_MOUSEWHEEL: {
        const TdxSpinButton saved = FPressedSpinButton;
        auto restore = OnScopeExit([&] { FPressedSpinButton = saved; });
        // A positive wheel delta steps up. The pressed button is borrowed for one step and
        // restored, and the message is not passed on.
        FPressedSpinButton = int16_t(HiWord(m.WParam)) > 0 ? spbUp : spbDown;
        StepValue();
        m.Result = 1;
        return;
    }
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        // With editing off, these messages are swallowed.
        if (!FEditorEnabled) return;
        break;
    default: break;
    }
    inherited::Dispatch(m);
}
