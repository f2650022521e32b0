/*
 * Implements the popup frame routines, the popup control base and the grid's hint window. A popup
 * control's non-client messages pass through Dispatch to dxPopupFrameMessage. That routine shrinks
 * the client area by the frame and shadow, paints the frame through dxDrawPopupWindowFrame and
 * dxDrawPopupBorder, and resets the window region on each resize. Closing, whether asked for or
 * caused by losing the focus, hides the window, hands the focus back to OwnerControl and posts
 * dxmPopupClosed. The hint window is sized, placed and shown in one ShowHintEx call, and Paint
 * draws the caption set there.
 */
#include "grid/editors/dxPopup.h"

#include "grid/editors/dxInplaceEdit.h"
#include "grid/editors/dxUtils.h"
#include "platform/gui/Application.h"
#include "platform/gui/FlatScrollBars.h"
#include "platform/gui/Forms.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplacePopupControl, TCustomControl)
KAROMIL_IMPLEMENT_CLASS(TdxContainerHintWindow, TCustomControl)

// --- frame routines -----------------------------------------------------------------------------

int dxPopupBorderWidth(TdxPopupBorder border) {
    // These widths must equal what the DrawEdge calls in dxDrawPopupBorder consume with BF_ADJUST,
    // since WM_NCCALCSIZE reserves exactly this much. Each edge flag takes one pixel, so pbFrame3D
    // is EDGE_RAISED's two pixels plus two sunken ones.
    switch (border) {
    case pbSingle: return 1;
    case pbFrame3D: return 4;
    case pbFlat: return 2;
    default: return 0;
    }
}

void dxDrawPopupBorder(HDC dc, TRect& rect, TdxPopupBorder border, int shadowSize, bool shadow, bool scrollCorner) {
    TRect shadowRect;
    // The shadow strips are cut off before the frame is drawn. shadowRect is the frame's rectangle
    // moved down and right; in a 100x80 window with shadowSize 2 the frame gets (0,0,98,78) and
    // shadowRect is (2,2,100,80).
    if (shadow) {
        rect.Right -= shadowSize;
        rect.Bottom -= shadowSize;
        shadowRect = rect;
        OffsetRect(shadowRect, shadowSize, shadowSize);
    }
    switch (border) {
    case pbSingle: DrawEdge(dc, rect, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST | BF_MONO); break;
    case pbFrame3D:
        DrawEdge(dc, rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        DrawEdge(dc, rect, BDR_SUNKENINNER, BF_RECT | BF_ADJUST | BF_FLAT);
        DrawEdge(dc, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        break;
    case pbFlat: DrawEdge(dc, rect, EDGE_RAISED, BF_RECT | BF_ADJUST); break;
    default: break;
    }
    // shadowRect was copied before BF_ADJUST shrank rect, so the frame drawing does not move it.
    if (shadow) dxFillShadow(dc, shadowRect, shadowSize, dxShadowBrush());
    // rect is already inside the frame here, so the corner square sits at the bottom-right of the
    // client area, where the two scroll bars meet.
    if (scrollCorner) {
        const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
        const TRect corner = Rect(rect.Right - cx, rect.Bottom - cy, rect.Right, rect.Bottom);
        FillRect(dc, corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void dxDrawPopupWindowFrame(
    TWinControl* window, HDC windowDC, TdxPopupBorder border, bool scrollCorner, int shadowSize, bool shadow) {
    if (!window || !windowDC) return;
    TRect r = Rect(0, 0, window->GetWidth(), window->GetHeight());
    dxDrawPopupBorder(windowDC, r, border, shadowSize, shadow, scrollCorner);
}

TRegion dxPopupShadowRegion(int width, int height, int shadowSize) {
    // The union of two offset rectangles leaves out two shadowSize squares. For 100x80 with shadow
    // 2 these are (98,0)-(100,2) and (0,78)-(2,80).
    TRegion region = CreateRectRgn(0, 0, width - shadowSize, height - shadowSize);
    CombineRgn(region, region, CreateRectRgn(shadowSize, shadowSize, width, height), RGN_OR);
    return region;
}

void dxSetPopupShadowRegion(TWinControl* window, bool shadow, int shadowSize) {
    // Before the window exists there is nothing to set; WM_SIZE calls this again once it is sized.
    if (!window || !window->HandleAllocated()) return;
    if (shadow) {
        const TRegion region = dxPopupShadowRegion(window->GetWidth(), window->GetHeight(), shadowSize);
        SetWindowRgn(window->WindowHandle(), &region, true);
    } else {
        SetWindowRgn(window->WindowHandle(), nullptr, true);
    }
}

// --- the popup base -----------------------------------------------------------------------------

TdxInplacePopupControl::TdxInplacePopupControl(TComponent* owner) : TCustomControl(owner) { SetVisible(false); }

void TdxInplacePopupControl::SetPopupBorderStyle(TdxPopupBorder value) {
    if (value == FPopupBorderStyle) return;
    FPopupBorderStyle = value;
    // Re-creating the window runs WM_NCCALCSIZE and WM_SIZE again, so the client area and the
    // region follow the new value; without a handle, the first creation picks the value up.
    if (HandleAllocated()) RecreateWnd();
}

void TdxInplacePopupControl::SetShadow(bool value) {
    if (value == FShadow) return;
    FShadow = value;
    if (HandleAllocated()) RecreateWnd();
}

HWND TdxInplacePopupControl::OwnerFormWindow() const {
    // With no owner editor, or a form without a handle, this gives nullptr and the popup is
    // created unowned.
    TCustomForm* form = OwnerControl ? GetParentForm(OwnerControl) : nullptr;
    return form && form->HandleAllocated() ? form->WindowHandle() : nullptr;
}

void TdxInplacePopupControl::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // A control not marked as a popup keeps the inherited child-window parameters.
    if (!FPopup) return;
    // A top-level window owned by the editor's form; the window system keeps it above the form.
    params.Style = WS_POPUP | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_TOOLWINDOW;
    params.WindowClass.style = CS_SAVEBITS | CS_DBLCLKS;
    params.WndParent = OwnerFormWindow();
}

void TdxInplacePopupControl::ClosePopup() {
    if (HandleAllocated() && IsWindowVisible(WindowHandle())) {
        SetVisible(false);
        // The focus is handed back only while the application is active and the editor can take
        // it, so a close caused by switching to another application does not pull the focus back.
        if (OwnerControl && Application->Active() && OwnerControl->CanFocus()) OwnerControl->SetFocus();
    }
    // Posted also for a popup that was already hidden: the editor's state follows either way.
    if (OwnerControl && OwnerControl->HandleAllocated()) PostMessage(OwnerControl->WindowHandle(), dxmPopupClosed);
}

void TdxInplacePopupControl::ShowPopup() {
    // The handle is created first, so the window already has its popup style and owner when it
    // becomes visible.
    HandleNeeded();
    SetVisible(true);
    // The caption of the form stays active; the window manager draws captions here, so the
    // notice is all that is left of it.
    if (HWND form = OwnerFormWindow()) SendMessage(form, WM_NCACTIVATE, 1);
}

void TdxInplacePopupControl::Dispatch(TMessage& m) {
    if (!FPopup) {
        inherited::Dispatch(m);
        return;
    }
    switch (m.Msg) {
    // A click never activates the popup, so the form stays active and the editor keeps the focus.
    case WM_MOUSEACTIVATE: m.Result = MA_NOACTIVATE; return;
    case WM_ACTIVATE:
        inherited::Dispatch(m);
        // When the popup loses activation to any window other than the owner form, the form's
        // caption is drawn inactive, undoing the WM_NCACTIVATE sent by ShowPopup.
        if (LoWord(m.WParam) == WA_INACTIVE) {
            HWND form = OwnerFormWindow();
            if (form && reinterpret_cast<HWND>(m.LParam) != form) SendMessage(form, WM_NCACTIVATE, 0);
        }
        return;
    case WM_KILLFOCUS:
        // The popup closes first; then the editor is told which window, from WParam, is getting
        // the focus.
        inherited::Dispatch(m);
        ClosePopup();
        if (OwnerControl) OwnerControl->FocusLost(reinterpret_cast<HWND>(m.WParam));
        return;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_SIZE:
        // The inherited handling runs first; the frame routine then shrinks its rectangle further
        // or draws over its painting.
        inherited::Dispatch(m);
        dxPopupFrameMessage(this, m, FPopupBorderStyle, FDrawFrame, FShadow, FShadowSize);
        return;
    default: break;
    }
    inherited::Dispatch(m);
}

void dxPopupFrameMessage(
    TWinControl* window, TMessage& m, TdxPopupBorder border, bool drawFrame, bool shadow, int shadowSize) {
    switch (m.Msg) {
    case WM_NCCALCSIZE: {
        // For a popup with pbFrame3D and shadow 2, a 100x80 window loses 4 pixels on each side and
        // 2 more on the right and bottom, leaving a 90x70 client.
        TRect& r = *reinterpret_cast<TRect*>(m.LParam);
        const int w = dxPopupBorderWidth(border);
        InflateRect(r, -w, -w);
        if (shadow) {
            r.Right -= shadowSize;
            r.Bottom -= shadowSize;
        }
        return;
    }
    case WM_NCPAINT:
        // WParam is used as the paint DC, and nothing is drawn when it is 0.
        if (drawFrame && m.WParam != 0) {
            const uint32_t style = window->GetWindowStyle();
            const bool corner = (style & WS_HSCROLL) && (style & WS_VSCROLL);
            dxDrawPopupWindowFrame(window, reinterpret_cast<HDC>(m.WParam), border, corner, shadowSize, shadow);
        }
        return;
    // The region depends on the window's size, so it is rebuilt on every resize.
    case WM_SIZE: dxSetPopupShadowRegion(window, shadow, shadowSize); return;
    default: return;
    }
}

// --- the hint window ----------------------------------------------------------------------------

TdxContainerHintWindow::TdxContainerHintWindow(TComponent* owner) : TCustomControl(owner) {
    SetColor(clInfoBk);
    Canvas()->Brush()->SetStyle(bsClear);
    SetVisible(false);
}

void TdxContainerHintWindow::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    params.Style = WS_POPUP;
    // Never activated, and the mouse passes through to the grid below.
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
    params.WindowClass.style |= CS_SAVEBITS;
    params.WndParent = nullptr;
}

void TdxContainerHintWindow::Dispatch(TMessage& m) {
    if (m.Msg == WM_NCHITTEST) {
        // HTTRANSPARENT hands mouse hit testing to the window beneath it in the same thread.
        m.Result = HTTRANSPARENT;
        return;
    }
    inherited::Dispatch(m);
}

void TdxContainerHintWindow::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetClientRect();
    // The client is filled solid, then the brush is made clear so DrawText leaves that background.
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(r);
    DrawEdge(c->Handle(), r, BDR_RAISEDOUTER, BF_RECT);
    // Text starts 3 pixels in from the left and top, and ShowHintEx made the window 6 pixels
    // larger than the text, which leaves 3 on the right and bottom.
    InflateRect(r, -1, -1);
    r.Left += 2;
    r.Top += 2;
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(GetFont());
    DrawText(c->Handle(), GetCaption(), -1, r, DT_NOPREFIX | DT_NOCLIP | DT_WORDBREAK);
}

namespace {
// The monitor holding p (the nearest one when p lies outside every screen).
TRect MonitorRectAt(TPoint p) {
    TMonitorInfo info;
    // If the monitor query fails, the rectangle falls back to the screen size at the origin.
    if (GetMonitorInfo(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), info)) return info.rcMonitor;
    return Rect(0, 0, Screen->Width(), Screen->Height());
}
}  // namespace

void TdxContainerHintWindow::ShowHint(TPoint p, const std::string& text, TFont* font) {
    ShowHintEx(p, MonitorRectAt(p).Width(), false, font, text);
}

void TdxContainerHintWindow::ShowHintEx(
    TPoint p, int maxWidth, bool useFontSize, TFont* font, const std::string& text) {
    SetCaption(text);
    // The status-bar font of the system, then the name and character set of the given font.
    TFont* f = GetFont();
    // The font is rebuilt from the hint font on every call, so a font from an earlier hint does
    // not linger; its size stays the hint size unless useFontSize.
    f->Assign(Screen->HintFont());
    f->SetColor(clInfoText);
    if (font) {
        f->SetName(font->GetName());
        f->SetCharset(font->GetCharset());
        if (useFontSize) f->SetSize(font->GetSize());
    }
    // Sound: the hint stays on the monitor that holds p. Clamped to the primary screen's
    // size, it would jump away from the pointer on any other monitor.
    const TRect screen = MonitorRectAt(p);
    if (maxWidth <= 0) maxWidth = screen.Width();
    TCanvas* c = Canvas();
    c->Font()->Assign(f);
    TRect measured = Rect(0, 0, maxWidth, 0);
    // DT_CALCRECT with word breaks keeps the width within maxWidth and sets the height; an empty
    // text gives a 6x6 window.
    if (!text.empty()) DrawText(c->Handle(), text, -1, measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    else measured = TRect{};
    TRect r = Bounds(p.X, p.Y, measured.Width() + 6, measured.Height() + 6);
    // Example: a 120x16 text at (1900,1060) on a 1920x1080 monitor gives (1900,1060,2026,1082).
    // That is moved up by 2 and then left by 106, to (1794,1058,1920,1080). The left and top
    // checks come last, so a hint larger than the monitor keeps its top-left corner on it.
    if (r.Bottom > screen.Bottom) OffsetRect(r, 0, screen.Bottom - r.Bottom);
    if (r.Right > screen.Right) OffsetRect(r, screen.Right - r.Right, 0);
    if (r.Left < screen.Left) OffsetRect(r, screen.Left - r.Left, 0);
    if (r.Top < screen.Top) OffsetRect(r, 0, screen.Top - r.Top);
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    HandleNeeded();
    SetWindowPos(WindowHandle(), HWND_TOPMOST, r.Left, r.Top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SetVisible(true);
    // Repaints with the new caption even when the hint was already visible.
    Invalidate();
}
