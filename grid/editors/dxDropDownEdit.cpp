/*
 * Implements a masked in-place editor with a row of buttons inside its border, button 0 being a
 * drop-down arrow or a glyph, which opens and closes a popup list. The class object lays out and
 * paints the buttons: CalcButtonsInfo fills the view data's button records, CalcViewInfo narrows
 * the client rect by their widths, ButtonRects places them inside the border, and DrawBorder
 * paints them with dxDrawEditButton. The editor tracks the hot and pressed buttons through
 * non-client hit tests and mouse messages. It posts dxmDropDown to open the popup after the
 * current message, and closes the popup on a second press, Enter, Escape, F4, focus loss or cancel
 * mode. While a list popup is open, key messages go through ForwardListKey to the list or to the
 * incremental search.
 */
#include "grid/editors/dxDropDownEdit.h"

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxUtils.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Forms.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceDropDownEdit, TdxInplaceMaskEdit)

namespace {
// Returned as the view data class, so the class's layout and painting receive
// TdxDropDownEditViewData and can see the button records.
std::unique_ptr<TdxEditViewData> NewDropDownViewData() { return std::make_unique<TdxDropDownEditViewData>(); }

TBrushData Solid(TColor c) {
    TBrushData b;
    // ColorToRGB resolves system colours such as clBtnFace into a plain colour for the brush.
    b.Color = ColorToRGB(c);
    return b;
}

// The arrow of a down button, its top-left corner at (x, y).
void DrawArrow(HDC dc, int x, int y, int s, TColor color) {
    const TBrushData brush = Solid(color);
    // Row by row: the triangle is s wide at the top and narrows by one pixel at each side.
    for (int row = 0; row <= s / 2; ++row) {
        const int l = x + row, r = x + s - row;
        if (r > l) FillRect(dc, Rect(l, y + row, r, y + row + 1), brush);
    }
}

void DrawDots(HDC dc, int x, int y, int d, TColor color) {
    const TBrushData brush = Solid(color);
    // Three d-by-d squares at x - 2d, x and x + 2d, separated by gaps of d.
    for (int k = -1; k <= 1; ++k) FillRect(dc, Rect(x + 2 * d * k, y, x + 2 * d * k + d, y + d), brush);
}
}  // namespace

// --- class operations ---------------------------------------------------------------------------

const TdxInplaceDropDownEditClass& dxInplaceDropDownEditClass() {
    // A single shared class instance, which DropDownClass falls back to when the editor's class is
    // of another kind.
    static const TdxInplaceDropDownEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceDropDownEditClass::GetViewDataClass() const { return &NewDropDownViewData; }

void TdxInplaceDropDownEditClass::CalcButtonsInfo(TdxDropDownEditViewData& vd) const {
    // Clearing every record, not only the first, keeps stale buttons out of the layout; with
    // HideButtons the count stays 0 and no button is laid out.
    vd.Buttons.fill(TdxEditButtonViewInfo{});
    vd.ButtonCount = 0;
    if (vd.HideButtons) return;
    vd.ButtonCount = 1;
    TdxEditButtonViewInfo& b = vd.Buttons[0];
    b.Glyph = vd.ButtonGlyph;
    b.Index = 0;
    b.LeftAlignment = false;
    b.Kind = vd.ButtonGlyph ? bkGlyph : bkDown;
    b.Width = GetButtonWidth(vd, b);
}

int TdxInplaceDropDownEditClass::GetButtonWidth(
    const TdxDropDownEditViewData& vd, const TdxEditButtonViewInfo& button) const {
    const bool flat = vd.ButtonStyle == btsFlat || vd.ButtonStyle == btsSimple;
    // A 16-pixel glyph is 18 wide, 20 in 3D style and 19 in flat or simple style; a missing glyph
    // or one of zero width falls back to the system scroll bar width, one less for flat styles.
    if (button.Kind == bkGlyph && button.Glyph && button.Glyph->GetWidth() > 0) {
        int w = button.Glyph->GetWidth() + 2;
        if (vd.ButtonStyle == bts3D) w += 2;
        if (flat) w += 1;
        return w;
    }
    return GetSystemMetrics(SM_CXVSCROLL) - (flat ? 1 : 0);
}

void TdxInplaceDropDownEditClass::CalcViewInfo(
    const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const {
    TdxInplaceMaskEditClass::CalcViewInfo(viewData, autoSize, viewInfo);
    // The view data arrives as const, yet its button records are rewritten here; data of another
    // kind leaves the base layout unchanged.
    auto* vd = const_cast<TdxDropDownEditViewData*>(dynamic_cast<const TdxDropDownEditViewData*>(&viewData));
    if (!vd) return;
    // The button records are layout: every caller of the view info sees the same buttons.
    CalcButtonsInfo(*vd);
    for (int i = 0; i < vd->ButtonCount; ++i) {
        const TdxEditButtonViewInfo& b = vd->Buttons[size_t(i)];
        if (b.LeftAlignment) viewInfo.ClientRect.Left += b.Width;
        else viewInfo.ClientRect.Right -= b.Width;
    }
    // Buttons wider than the editor would give a negative client width, so the rect is collapsed
    // to zero width.
    if (viewInfo.ClientRect.Right < viewInfo.ClientRect.Left) viewInfo.ClientRect.Right = viewInfo.ClientRect.Left;
}

int TdxInplaceDropDownEditClass::ButtonRects(
    const TdxEditViewInfo& info, const TdxDropDownEditViewData& vd, std::array<TRect, dxMaxEditButtons>& rects) const {
    TRect r = info.BorderRect;
    const int w = info.BorderWidth;
    // Only the sides that have a border edge lose the border width.
    if (info.LeftEdge) r.Left += w;
    if (info.TopEdge) r.Top += w;
    if (info.RightEdge) r.Right -= w;
    if (info.BottomEdge) r.Bottom -= w;
    // The last button outermost, button 0 next to the text.
    for (int i = vd.ButtonCount - 1; i >= 0; --i) {
        const TdxEditButtonViewInfo& b = vd.Buttons[size_t(i)];
        TRect& br = rects[size_t(i)];
        br = r;
        if (b.LeftAlignment) {
            // Each button is limited to the space left, so buttons that no longer fit get empty
            // rects, which dxDrawEditButton skips.
            br.Right = std::min(r.Right, r.Left + b.Width);
            r.Left = br.Right;
        } else {
            br.Left = std::max(r.Left, r.Right - b.Width);
            r.Right = br.Left;
        }
    }
    return vd.ButtonCount;
}

void TdxInplaceDropDownEditClass::DrawBorder(
    HDC dc, const TdxEditViewInfo& viewInfo, const TdxEditViewData& viewData) const {
    TdxInplaceMaskEditClass::DrawBorder(dc, viewInfo, viewData);
    const auto* vd = dynamic_cast<const TdxDropDownEditViewData*>(&viewData);
    if (!vd) return;
    std::array<TRect, dxMaxEditButtons> rects;
    const int n = ButtonRects(viewInfo, *vd, rects);
    for (int i = 0; i < n; ++i) {
        // A button is drawn pressed only while it is also hot, so dragging off a held button shows
        // it raised again.
        const bool hot = vd->ActiveButton == i;
        dxDrawEditButton(dc, rects[size_t(i)], vd->Buttons[size_t(i)], *vd, hot && vd->PressedButton == i, hot);
    }
}

void dxDrawEditButton(
    HDC dc, TRect r, const TdxEditButtonViewInfo& button, const TdxDropDownEditViewData& vd, bool pressed, bool hot) {
    if (IsRectEmpty(r)) return;
    const bool transparent = vd.ButtonsTransparent;
    const bool glyph = button.Kind == bkGlyph;
    const int fullWidth = r.Width();
    TdxEditButtonViewStyle style = vd.ButtonStyle;
    // Simple buttons take the flat look while hot or pressed.
    if (style == btsSimple && (hot || pressed)) style = btsFlat;
    const TBrushData face = transparent ? vd.BrushHandle : GetSysColorBrush(COLOR_BTNFACE);
    TColor symbol = clBtnText;
    if (transparent && !glyph) FillRect(dc, r, vd.BrushHandle);
    // Only opaque non-glyph buttons have DrawEdge fill their face; glyph buttons instead pass the
    // face brush to dxDrawGlyphInRect.
    const uint32_t middle = (!transparent && !glyph) ? uint32_t(BF_MIDDLE) : 0u;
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
        if (!transparent) {
            FillRect(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), GetSysColorBrush(COLOR_BTNFACE));
            r.Left += 1;
        }
        DrawEdge(dc, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST | middle);
        break;
    case btsSimple:
        if (transparent) {
            InflateRect(r, -1, -1);
        } else {
            FrameRect(dc, r, vd.BrushHandle);
            InflateRect(r, -1, -1);
            FillRect(dc, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), vd.BrushHandle);
            r.Left += 1;
            if (!glyph) FillRect(dc, r, face);
        }
        break;
    case btsHotFlat:
    // Hot-flat and any other style get a shadow frame and show pressing by colours: pressed fills
    // with the button text colour, hot with the shadow colour, and the symbol switches to the
    // window colour on an opaque face.
    default: {
        FrameRect(dc, r, GetSysColorBrush(COLOR_BTNSHADOW));
        InflateRect(r, -1, -1);
        if (!transparent && !glyph) {
            TColor fill = clBtnFace;
            if (vd.Enabled && pressed) fill = clBtnText;
            else if (vd.Enabled && hot) fill = clBtnShadow;
            FillRect(dc, r, Solid(fill));
        }
        if (!transparent && (hot || pressed)) symbol = clWindow;
        else if (transparent && hot && !pressed) symbol = clBtnShadow;
        break;
    }
    }
    // Other styles show a press by shifting the content: a glyph's left and top edges move by 2 in
    // 3D and by 1 otherwise, and an arrow or dots move one pixel down and to the right.
    if (pressed && style != btsHotFlat) {
        if (glyph) {
            const int d = style == bts3D ? 2 : 1;
            r.Left += d;
            r.Top += d;
        } else {
            OffsetRect(r, 1, 1);
        }
    }
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    switch (button.Kind) {
    case bkDown: {
        int s = (R - L) / 2;
        // An odd size gives the arrow a single-pixel tip; a 16-wide button gives s = 8, then 9,
        // and rows of 9, 7, 5, 3 and 1 pixels.
        if (s % 2 == 0) s += 1;
        const int x = (L + R - s) / 2;
        const int y = ((T + B) - s / 2) / 2 - ((B - T) & 1);
        // A disabled symbol is drawn twice: a highlight copy one pixel off, then a shadow copy
        // over it.
        if (!vd.Enabled) {
            DrawArrow(dc, x + 1, y + 1, s, clBtnHighlight);
            DrawArrow(dc, x, y, s, clBtnShadow);
        } else {
            DrawArrow(dc, x, y, s, symbol);
        }
        break;
    }
    case bkEllipsis: {
        const bool flat = vd.ButtonStyle == btsFlat || vd.ButtonStyle == btsSimple;
        // The dots are 2 pixels once the button's full width, plus 1 for flat styles, reaches 16,
        // and 1 pixel otherwise.
        const int d = fullWidth + (flat ? 1 : 0) >= 16 ? 2 : 1;
        const int x = (L + R - d) / 2;
        const int y = ((T + B) - d / 2) / 2 - ((B - T) & 1);
        if (!vd.Enabled) {
            DrawDots(dc, x + 1, y + 1, d, clBtnHighlight);
            DrawDots(dc, x, y, d, clBtnShadow);
        } else {
            DrawDots(dc, x, y, d, symbol);
        }
        break;
    }
    case bkGlyph: {
        if (!button.Glyph || R <= L || B <= T) break;
        TRect g = Rect(0, 0, button.Glyph->GetWidth(), button.Glyph->GetHeight());
        const int dw = (R - L) - g.Width(), dh = (B - T) - g.Height();
        // The glyph is centred; a pressed flat button with an odd spare width moves it one pixel
        // further right.
        if (dw > 0) OffsetRect(g, dw / 2 + ((pressed && (style == btsFlat) && (dw & 1)) ? 1 : 0), 0);
        if (dh > 0) OffsetRect(g, 0, dh / 2);
        dxDrawGlyphInRect(dc, face, r, button.Glyph, g);
        break;
    }
    }
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceDropDownEdit::TdxInplaceDropDownEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceMaskEdit(owner, editClass) {}

TdxInplaceDropDownEdit::~TdxInplaceDropDownEdit() = default;

const TdxInplaceDropDownEditClass& TdxInplaceDropDownEdit::DropDownClass() const {
    if (auto* c = dynamic_cast<const TdxInplaceDropDownEditClass*>(&EditClass())) return *c;
    return dxInplaceDropDownEditClass();
}

TBitmap* TdxInplaceDropDownEdit::GetButtonGlyph() {
    // The bitmap is created on first request, so HasButtonGlyph also checks that it is not empty.
    if (!FButtonGlyph) FButtonGlyph = std::make_unique<TBitmap>();
    return FButtonGlyph.get();
}

bool TdxInplaceDropDownEdit::HasButtonGlyph() const { return FButtonGlyph && !FButtonGlyph->Empty(); }

void TdxInplaceDropDownEdit::SetButtonGlyph(TBitmap* bitmap) {
    // A null or empty bitmap removes the glyph, and StyleChanged re-lays out the buttons.
    if (!bitmap || bitmap->Empty()) FButtonGlyph.reset();
    else GetButtonGlyph()->Assign(bitmap);
    StyleChanged();
}

TdxPopupBorder TdxInplaceDropDownEdit::GetPopupBorder() {
    // An explicit popup border wins; otherwise the container decides, and without a container the
    // editor's border style picks one.
    if (FPopupBorder != pbDefault) return FPopupBorder;
    const TdxEditBorderStyle bs = GetStyle()->GetBorderStyle();
    if (TCustomdxContainer* c = GetContainer()) return c->GetEditorPopupBorder(bs);
    switch (bs) {
    case xbsSingle:
    case xbs3D: return pbSingle;
    case xbsFlat: return pbFlat;
    default: return pbFrame3D;
    }
}

std::unique_ptr<TdxEditViewData> TdxInplaceDropDownEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* d = dynamic_cast<TdxDropDownEditViewData*>(vd.get())) {
        d->ButtonGlyph = HasButtonGlyph() ? FButtonGlyph.get() : nullptr;
        // With ebtHideInactive the buttons exist only while the editor is highlighted; otherwise
        // CalcButtonsInfo lays out none.
        d->HideButtons = !IsHighlighted() && GetStyle()->GetButtonTransparence() == ebtHideInactive;
        d->ActiveButton = FActiveButton;
        d->PressedButton = FPressedButton;
    }
    return vd;
}

void TdxInplaceDropDownEdit::RepaintFrame() {
    // The buttons are painted in the non-client area, so a change of hot or pressed button
    // repaints the frame, not the client.
    if (HandleAllocated()) Perform(WM_NCPAINT, 0, 0);
}

// --- the protocol -------------------------------------------------------------------------------

void TdxInplaceDropDownEdit::EnsureFocused() {
    if (!Focused() && CanFocus() && HandleAllocated() && IsWindowVisible(WindowHandle()) && Application->Active())
        SetFocus();
}

bool TdxInplaceDropDownEdit::IsDroppedDown() {
    // Open means the list window is visible and either has the focus or is a popup list.
    return FActiveList && FActiveList->HandleAllocated() && IsWindowVisible(FActiveList->WindowHandle()) &&
        (FActiveList->Focused() || FListPopup);
}

void TdxInplaceDropDownEdit::SetDroppedDown(bool value) {
    // Opening is posted so that DropDown runs after the current mouse or key message; closing
    // happens at once through CloseUp(false).
    if (IsDroppedDown() == value) return;
    if (value) {
        // Opened after the current mouse or focus message has finished.
        if (HandleAllocated()) PostMessage(WindowHandle(), dxmDropDown);
    } else {
        CloseUp(false);
    }
}

void TdxInplaceDropDownEdit::SetActiveButton(int index) {
    if (index == FActiveButton) return;
    FActiveButton = index;
    RepaintFrame();
}

void TdxInplaceDropDownEdit::ReleasePressedButton() {
    if (FPressedButton == -1) return;
    FPressedButton = -1;
    // The capture is released only if this editor holds it, so another window's capture is left
    // alone.
    if (HandleAllocated() && GetCapture() == WindowHandle()) ReleaseCapture();
    RepaintFrame();
}

void TdxInplaceDropDownEdit::ListMouseUp(TObject* sender, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    auto* list = dynamic_cast<TControl*>(sender);
    // Releasing the left button inside the list's client area accepts the choice; releasing
    // outside it closes without accepting.
    CloseUp(list && PtInRect(list->GetClientRect(), Point(x, y)));
}

void TdxInplaceDropDownEdit::DoCloseUp(std::string& value, bool& accept) {
    if (InternalCloseUp) InternalCloseUp(this, value, accept);
}

void TdxInplaceDropDownEdit::DoDropDown() {
    if (InternalDropDown) InternalDropDown(this);
    if (OnDropDown) OnDropDown(this);
}

void TdxInplaceDropDownEdit::ButtonDown(bool noCapture, int buttonIndex) {
    // Order matters: a press on an open popup closes it, a visible non-popup list ignores the
    // press, and otherwise the hot button, not buttonIndex, becomes the pressed one.
    if (FActiveList && FListVisible && FListPopup) {
        // A second press on the button of an open list closes it.
        CloseUp(false);
        return;
    }
    if (FListVisible) return;
    FPressedButton = FActiveButton;
    if (!noCapture && HandleAllocated()) SetCapture(WindowHandle());
    RepaintFrame();
    if (buttonIndex != -1) SetDroppedDown(true);
}

void TdxInplaceDropDownEdit::PlacePopup(TWinControl* popup, bool fitWidth) {
    if (!popup || !HandleAllocated()) return;
    TRect r;
    GetWindowRect(WindowHandle(), r);
    auto vd = CreateViewData(false);
    TdxEditViewInfo info;
    EditClass().CalcViewInfo(*vd, false, info);
    // The popup is as wide as the editor's border rect, plus 2 with a shadow; fitWidth only widens
    // it, never narrows it.
    const int w = info.BorderRect.Width() + (vd->Shadow ? 2 : 0);
    if (fitWidth && popup->GetWidth() < w) popup->SetWidth(w);
    r.Left += info.BorderRect.Left;
    r.Right = r.Left + w;
    if (vd->BorderStyle == xbsNone || vd->BorderStyle == xbsSingle) InflateRect(r, 0, -1);
    if (!IsInplace() && vd->BorderStyle == xbsNone) InflateRect(r, 0, -1);
    const int pw = popup->GetWidth(), ph = popup->GetHeight();
    TPoint p;
    switch (FPopupAlignment) {
    case taRightJustify: p.X = r.Right - pw; break;
    case taCenter: p.X = (r.Left + r.Right) / 2 - pw / 2; break;
    default: p.X = r.Left; break;
    }
    p.Y = r.Bottom;
    // The editor's height is passed along with the place below the editor.
    dxAdjustPopupPosition(p, pw, ph, r.Height());
    popup->SetBounds(p.X, p.Y, pw, ph);
}

// --- open and close -----------------------------------------------------------------------------

void TdxInplaceDropDownEdit::EditShown() {
    inherited::EditShown();
    // With FImmediatePopup the list opens as soon as the editor is shown.
    if (FImmediatePopup) SetDroppedDown(true);
}

void TdxInplaceDropDownEdit::ShowEdit() {
    FListVisible = false;
    inherited::ShowEdit();
}

void TdxInplaceDropDownEdit::HideEdit() {
    // The popup goes at once with its editor (the host may move the editor to another cell
    // before a queued close would arrive).
    if (FListVisible && FActiveList) FActiveList->SetVisible(false);
    FListVisible = false;
    inherited::HideEdit();
}

bool TdxInplaceDropDownEdit::IsFocused() {
    // The editor also counts as focused while its list has the focus.
    return inherited::IsFocused() || (FActiveList && FActiveList->HandleAllocated() && FActiveList->Focused());
}

void TdxInplaceDropDownEdit::SetMouseInside(bool value) {
    inherited::SetMouseInside(value);
    // Leaving the editor clears the hot button so that no button stays lit.
    if (!value) SetActiveButton(-1);
}

void TdxInplaceDropDownEdit::ContainerMouseDown(int x, int y) {
    inherited::ContainerMouseDown(x, y);
    TCustomdxContainer* c = GetContainer();
    if (!c || !HandleAllocated()) return;
    // A click that opened the editor on one of its buttons presses that button.
    const TPoint screen = c->ClientToScreen(Point(x, y));
    // NcHitTest marks no button while some window holds the capture and no button is pressed, so
    // the capture is dropped before the hit test; WM_NCLBUTTONDOWN then finds the button hot and
    // presses it.
    ReleaseCapture();
    const LRESULT hit = Perform(WM_NCHITTEST, 0, PointToLParam(screen));
    Perform(WM_NCLBUTTONDOWN, WPARAM(hit), PointToLParam(screen));
}

void TdxInplaceDropDownEdit::ContainerMouseUp() {
    // With ClickDropsDown, a mouse up inside the container opens the list if it is not already
    // visible.
    if (GetClickDropsDown() && !FListVisible) DropDown();
    inherited::ContainerMouseUp();
}

// --- keys ---------------------------------------------------------------------------------------

void TdxInplaceDropDownEdit::DoDropDownKeys(WORD& key, TShiftState shift) {
    const bool alt = shift.Contains(ssAlt);
    // Alt+Up, Alt+Down and F4 toggle the list, while Enter and Escape close an open list, Enter
    // accepting; a key set to 0 is consumed.
    if (((key == VK_UP || key == VK_DOWN) && alt) || (key == VK_F4 && !alt)) {
        if (FListVisible) CloseUp(true);
        else DropDown();
        key = 0;
    } else if ((key == VK_RETURN || key == VK_ESCAPE) && !alt && FListVisible) {
        const bool enter = key == VK_RETURN;
        CloseUp(enter);
        // The character of Enter would type a line break or reach the host.
        if (enter && HandleAllocated()) dxKillMessage(WindowHandle(), WM_CHAR);
        key = 0;
    }
}

void TdxInplaceDropDownEdit::KeyDown(WORD& key, TShiftState shift) {
    // Only a non-popup list opens from KeyDown; with a popup list, WndProc routes these keys to
    // ForwardListKey before KeyDown sees them.
    if (!FListPopup) {
        const bool alt = shift.Contains(ssAlt);
        if (((key == VK_UP || key == VK_DOWN) && alt) || (key == VK_F4 && !alt)) {
            DropDown();
            key = 0;
        }
    }
    inherited::KeyDown(key, shift);
}

// The key messages of a list popup: answers True when the message is done with.
bool TdxInplaceDropDownEdit::ForwardListKey(TMessage& m) {
    const bool keyDown = m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN;
    if (keyDown) {
        WORD key = WORD(m.WParam);
        TShiftState shift = KeyDataToShiftState(m.LParam);
        // Shift and Ctrl are added from the live keyboard state, alongside what the key data
        // gives.
        if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
        if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
        DoDropDownKeys(key, shift);
        if (key == 0) return true;
        m.WParam = key;
    }
    if (!IsDroppedDown()) return false;
    HWND list = FActiveList->WindowHandle();
    if (!FListSearch) {
        // Without list search, every key message goes to the list, and the list's answer becomes
        // the result.
        m.Result = SendMessage(list, m.Msg, m.WParam, m.LParam);
        return true;
    }
    const WORD key = WORD(m.WParam);
    if (m.Msg == WM_CHAR || (m.Msg == WM_KEYDOWN && (key == VK_BACK || key == VK_DELETE))) {
        // Typing and deleting change the editor's own text first; the search hook then receives
        // the new text.
        inherited::WndProc(m);
        ListSearchHook(GetText());
        return true;
    }
    if (m.Msg == WM_KEYDOWN) {
        // With an edit window, these keys fall through to the text; without one they are
        // swallowed.
        if (key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT) return !HasEditWindow();
        // Of the range Page Up to Down, only Page Up, Page Down, Up and Down are left at this
        // point, and they go to the list.
        if (key >= VK_PRIOR && key <= VK_DOWN) SendMessage(list, m.Msg, m.WParam, m.LParam);
        return true;  // Tab and the rest stay out of the text and the host while the list is open
    }
    // Alt+F4 passes through, other system keys are swallowed, and any remaining message goes on to
    // the base handler.
    if (m.Msg == WM_SYSKEYDOWN && key == VK_F4) return false;
    return m.Msg == WM_SYSKEYDOWN;
}

void TdxInplaceDropDownEdit::WndProc(TMessage& m) {
    if (FListPopup && (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN || m.Msg == WM_CHAR)) {
        if (ForwardListKey(m)) return;
    }
    inherited::WndProc(m);
}

// --- mouse and messages -------------------------------------------------------------------------

int TdxInplaceDropDownEdit::ButtonAtWindowPoint(TPoint p) {
    // The layout is rebuilt on each call; the point is in window coordinates with the non-client
    // area included, and -1 means no button.
    auto vd = CreateViewData(false);
    TdxEditViewInfo info;
    EditClass().CalcViewInfo(*vd, false, info);
    const auto* d = dynamic_cast<const TdxDropDownEditViewData*>(vd.get());
    if (!d) return -1;
    std::array<TRect, dxMaxEditButtons> rects;
    const int n = DropDownClass().ButtonRects(info, *d, rects);
    for (int i = 0; i < n; ++i)
        if (PtInRect(rects[size_t(i)], p)) return i;
    return -1;
}

void TdxInplaceDropDownEdit::NcHitTest(TMessage& m) {
    inherited::Dispatch(m);
    if (GetComponentState().Contains(csDesigning) || !HandleAllocated()) return;
    // Relative to the window's top-left corner, the non-client area included.
    TPoint p = ScreenToClient(PointFromLParam(m.LParam));
    p.X += ClientRectInWindow().Left;
    p.Y += ClientRectInWindow().Top;
    const int i = ButtonAtWindowPoint(p);
    // While a button is held, only that button can light up; HTBORDER turns a click on a button
    // into a non-client click, which WM_NCLBUTTONDOWN handles.
    if (i >= 0 && !(GetCapture() && FPressedButton == -1)) {
        SetActiveButton(FPressedButton == -1 || FPressedButton == i ? i : -1);
        m.Result = HTBORDER;
        return;
    }
    SetActiveButton(-1);
}

void TdxInplaceDropDownEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_NCHITTEST: NcHitTest(m); return;
    case WM_NCLBUTTONDOWN:
        inherited::Dispatch(m);
        if (FActiveButton != -1) {
            // The hot button is pressed and the list opened, and the editor takes the focus if it
            // can.
            ButtonDown(false, FActiveButton);
            if (CanFocus() && !Focused()) SetFocus();
        }
        return;
    case WM_NCLBUTTONDBLCLK:
        inherited::Dispatch(m);
        // A double click presses twice.
        Perform(WM_NCLBUTTONDOWN, m.WParam, m.LParam);
        return;
    case WM_MOUSEMOVE: {
        const TPoint p = PointFromLParam(m.LParam);
        if (FPressedButton != -1) {
            // Sound: while the button is held (and the editor holds the capture, so no hit test
            // reaches it) the pressed button stays hot only under the pointer, so a release
            // outside it clicks nothing.
            TPoint w = p;
            w.X += ClientRectInWindow().Left;
            w.Y += ClientRectInWindow().Top;
            SetActiveButton(ButtonAtWindowPoint(w) == FPressedButton ? FPressedButton : -1);
        }
        const bool held = FPressedButton != -1 || (GetClickDropsDown() && (m.WParam & MK_LBUTTON));
        // With the button held over an open list, entering the list's client area hands the press
        // over to the list.
        if (held && FListVisible && FActiveList && FActiveList->HandleAllocated()) {
            const TPoint inList = FActiveList->ScreenToClient(ClientToScreen(p));
            if (PtInRect(FActiveList->GetClientRect(), inList)) {
                // The press is handed over to the list: dragging into it selects there.
                ReleasePressedButton();
                SendMessage(FActiveList->WindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(inList));
                return;
            }
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetClickDropsDown()) ButtonDown(true, 0);
        break;
    case WM_LBUTTONUP:
        if (FPressedButton != -1) {
            // A click happens only if the pointer is released while the pressed button is still
            // hot; releasing after dragging off gives no click.
            const int released = FActiveButton != -1 ? FPressedButton : -1;
            ReleasePressedButton();
            if (released >= 0) ButtonClick(released);
        }
        break;
    case WM_CANCELMODE: ReleasePressedButton(); break;
    case WM_CAPTURECHANGED:
        inherited::Dispatch(m);
        ReleasePressedButton();
        return;
    case WM_MOUSEWHEEL: {
        const int delta = int16_t(HiWord(m.WParam));
        const bool open = FListVisible && FActiveList && FActiveList->HandleAllocated();
        // An open list scrolls one line per wheel message; a closed one receives ListKeyHook(-1)
        // for a positive delta and 1 otherwise, and a result of 1 marks the wheel as handled.
        if (open) SendMessage(FActiveList->WindowHandle(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
        else ListKeyHook(delta > 0 ? -1 : 1, false);
        m.Result = 1;
        return;
    }
    case WM_GETDLGCODE:
        inherited::Dispatch(m);
        if (IsInplace() || FListVisible) m.Result |= DLGC_WANTALLKEYS;
        // The text window of an edit wants its arrows; with a list open they move in the list
        // instead of moving the focus to the next control.
        if (FListVisible) m.Result |= DLGC_WANTARROWS;
        return;
    case WM_KILLFOCUS:
        inherited::Dispatch(m);
        CloseUp(false);
        return;
    case CM_CANCELMODE: {
        TControl* sender = TCMCancelMode(m).Sender();
        // Cancel mode from this editor or its own list keeps the list open; any other sender
        // closes it.
        if (sender != this && sender != FActiveList) CloseUp(false);
        break;
    }
    case CM_HINTSHOW:
        // No hint is shown while the list is dropped down.
        if (IsDroppedDown()) {
            m.Result = 1;
            return;
        }
        break;
    case dxmDropDown: DropDown(); return;
    // The popup reports that it has closed, so the editor only clears its visible flag.
    case dxmPopupClosed: FListVisible = false; return;
    default: break;
    }
    inherited::Dispatch(m);
}
