/*
 * Implements the BLOB popup: one window that is either a plain-text memo, through an embedded
 * TPlainTextControl, or a scrollable picture viewer, with a button panel drawn in its non-client
 * area. PlaceAt feeds dxCalcBlobPopupPlace and stores the grip corner it picks. That corner tells
 * WM_NCCALCSIZE, PanelRect, NcPaint and NcHitTest whether the panel and grip sit at the top or the
 * bottom. A button press is captured until release, then ends in CloseWithButton. DoSave calls
 * OnSave at most once per ShowPopup. Recreating the window keeps the text and modified flag in
 * FKeptText and FModified.
 */
#include "grid/editors/dxBlobPopup.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "grid/editors/dxCommon.h"
#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxInplaceEdit.h"
#include "grid/editors/dxStrings.h"
#include "grid/editors/dxTextEdit.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Menus.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TCustomdxBlobPopup, TdxInplacePopupControl)

namespace {
// The letter after "&" in a caption, upper case; 0 for none.
WORD AccelKey(const std::string& caption) {
    // Only the first '&' counts, and only a-z is upper-cased, to compare with a virtual-key code:
    // "Can&cel" gives 'C', and a caption ending in '&' gives 0.
    const size_t at = caption.find('&');
    if (at == std::string::npos || at + 1 >= caption.size()) return 0;
    const char c = caption[at + 1];
    return WORD(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Button b is shown when bit b of the mask is set. Buttons are numbered 0 to 2, and their captions
// are the strings from dxSPopupOK onwards.
bool Shown(uint8_t buttons, int button) { return (buttons >> button) & 1; }

TBrushData BrushOf(TColor c) {
    TBrushData b;
    b.Color = ColorToRGB(c);
    return b;
}

// Memo menu tags are negative, so they never collide with the picture menu's 0 to 5, which also
// serve as image indices; separators get INT_MAX.
enum : int { tagUndo = -1, tagRedo = -2, tagCut = -3, tagCopy = -4, tagPaste = -5, tagDelete = -6, tagSelectAll = -7 };
}  // namespace

TdxBlobPopupPlace dxCalcBlobPopupPlace(
    TPoint p, const TRect& editor, TSize size, TSize minSize, int frame, int panel, TSize fitPicture, const TRect& a) {
    const int availW = a.Width();
    // The height may use the larger of two spaces: the room below p, the point under the editor's
    // bottom-left corner that DropDown passes, or the room above the editor, since the popup can
    // flip there. The width may use the whole work area.
    const int availH = std::max(a.Bottom - p.Y, p.Y - editor.Height() - a.Top);
    // The client size asked for is the requested window size less both frames, and, in height,
    // less the button panel.
    int cw = size.cx - 2 * frame, ch = size.cy - (panel + 2 * frame);
    // An auto-sized picture starts at its own size and shrinks to fit, first in width and then in
    // height, keeping its proportions. With frame 2, panel 30, room 500 x 400 and an 800 x 600
    // picture, width 496 gives height 372. Since 372 + 34 > 400, height 366 then gives width 488.
    if (fitPicture.cx > 0 && fitPicture.cy > 0) {
        cw = fitPicture.cx;
        ch = fitPicture.cy;
        if (cw + 2 * frame > availW) {
            cw = availW - 2 * frame;
            ch = fitPicture.cy * cw / fitPicture.cx;
        }
        if (ch + panel + 2 * frame > availH) {
            ch = availH - panel - 2 * frame;
            cw = ch * fitPicture.cx / fitPicture.cy;
        }
    }
    // The minimum wins over the request, and the available room wins over the minimum.
    const int w = std::min(std::max(cw + 2 * frame, minSize.cx), availW);
    const int h = std::min(std::max(ch + panel + 2 * frame, minSize.cy), availH);
    TdxBlobPopupPlace r;
    r.Bounds = Bounds(p.X, p.Y, w, h);
    bool left = false, above = false;
    // Flips left, aligning right edges, only when three things hold: the popup is wider than the
    // editor, it passes the right edge, and there is less room from the editor's left to that edge
    // than from the left edge to the editor's right.
    if (editor.Width() < w && r.Bounds.Right > a.Right &&
        std::abs(a.Right - editor.Left) < std::abs(a.Left - editor.Right)) {
        OffsetRect(r.Bounds, -(w - editor.Width()), 0);
        left = true;
    }
    // Flips above when the popup would pass the bottom and the editor has less room below than
    // above. Moving it up by h plus the editor's height puts its bottom on the editor's top.
    if (r.Bounds.Bottom > a.Bottom && std::abs(a.Bottom - editor.Bottom) < std::abs(editor.Top - a.Top)) {
        OffsetRect(r.Bounds, 0, -(h + editor.Height()));
        above = true;
    }
    // The grip goes at the bottom when the popup is below the editor and at the top when it is
    // above, on the side the popup grew towards.
    r.Corner = left ? (above ? dxGripTopLeft : dxGripBottomLeft) : (above ? dxGripTopRight : dxGripBottomRight);
    return r;
}

// --- construction and settings ------------------------------------------------------------------

TCustomdxBlobPopup::TCustomdxBlobPopup(TComponent* owner)
    : TdxInplacePopupControl(owner), ClipboardFormat(CF_PICTURE), FText(std::make_unique<TPlainTextControl>(this)) {
    FControlStyle.Include(csCaptureMouse);
    FControlStyle.Include(csClickEvents);
    // A default size until PlaceAt sizes the popup; it starts hidden.
    SetBounds(GetLeft(), GetTop(), 185, 89);
    SetTabStop(true);
    SetParentColor(false);
    SetVisible(false);
    SetPopup(true);
    // The text control reports its text back, so FKeptText follows the memo and outlives the
    // memo's window.
    FText->OnTextSync = [this](const std::string& text) { FKeptText = text; };
}

TCustomdxBlobPopup::~TCustomdxBlobPopup() {
    FEditPopupMenu.reset();
    // The picture is destroyed after this body, and its change handler captures this, so the
    // handler is removed first.
    if (FPicture) FPicture->OnChange = nullptr;
}

// Null while the memo window does not exist, which includes the whole picture kind, so callers
// check it before sending edit messages.
TPlainTextControl* TCustomdxBlobPopup::TextControl() const { return FText->Exists() ? FText.get() : nullptr; }

void TCustomdxBlobPopup::SetBlobEditKind(TdxBlobValueKind v) {
    if (v == FBlobEditKind) return;
    FBlobEditKind = v;
    // The kind picks the window class and styles in CreateParams, so the window is remade.
    RecreateWnd();
}

void TCustomdxBlobPopup::SetReadOnly(bool v) {
    if (v == FReadOnly) return;
    FReadOnly = v;
    // Read-only leaves only a Close button on the panel; otherwise the panel has OK and Cancel.
    FPopupButtons = v ? dxbpCloseOnly : dxbpOKCancel;
    RecreateWnd();
}

// Each setter below does nothing for an equal value and otherwise remakes the window, so the new
// value reaches window creation.
#define KAROMIL_BLOB_SETTER(Name, Type, Field)   \
    void TCustomdxBlobPopup::Set##Name(Type v) { \
        if (v == Field) return;                  \
        Field = v;                               \
        RecreateWnd();                           \
    }
KAROMIL_BLOB_SETTER(Sizeable, bool, FSizeable)
KAROMIL_BLOB_SETTER(CharCase, TEditCharCase, FCharCase)
KAROMIL_BLOB_SETTER(HideScrollBars, bool, FHideScrollBars)
KAROMIL_BLOB_SETTER(OEMConvert, bool, FOEMConvert)
KAROMIL_BLOB_SETTER(ScrollBars, TScrollStyle, FScrollBars)
KAROMIL_BLOB_SETTER(SelectionBar, bool, FSelectionBar)
KAROMIL_BLOB_SETTER(WordWrap, bool, FWordWrap)
KAROMIL_BLOB_SETTER(AutoSize, bool, FAutoSize)
#undef KAROMIL_BLOB_SETTER

void TCustomdxBlobPopup::SetMaxLength(int v) {
    FMaxLength = v;
    // Stored for the next window, since CreateWnd calls this again, and applied at once when the
    // memo exists.
    if (TextControl()) Perform(EM_EXLIMITTEXT, 0, LPARAM(v));
}

void TCustomdxBlobPopup::SetGraphicTransparency(TdxGraphicEditTransparency v) {
    if (v == FGraphicTransparency) return;
    FGraphicTransparency = v;
    // Marked internal, so the repaint does not count as the user's edit.
    TRollback<bool> internal(FInternalChanging, true);
    PictureChanged();
}

TPicture* TCustomdxBlobPopup::GetPicture() {
    // Made on first use; from then on every change to it goes through PictureChanged.
    if (!FPicture) {
        FPicture = std::make_unique<TPicture>();
        FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    }
    return FPicture.get();
}

// Without a memo window, the last kept text is returned.
std::string TCustomdxBlobPopup::GetText() const { return TextControl() ? FText->Text() : FKeptText; }

void TCustomdxBlobPopup::SetText(const std::string& text) {
    FKeptText = text;
    if (TextControl()) FText->SetText(text);
}

bool TCustomdxBlobPopup::IsModified() {
    // A live memo keeps its own modified flag; otherwise FModified holds it, saved there when the
    // window goes.
    if (FBlobEditKind == bvkMemo && TextControl()) return Perform(EM_GETMODIFY) != 0;
    return FModified;
}

void TCustomdxBlobPopup::SetModified(bool v) {
    if (FBlobEditKind == bvkMemo && TextControl()) Perform(EM_SETMODIFY, WPARAM(v));
    else FModified = v;
    // OK's enabled state follows directly, without a frame repaint.
    FOKEnabled = v;
}

// Editing is blocked when the popup is read-only or its owner may not modify.
bool TCustomdxBlobPopup::CanEdit() { return !FReadOnly && (!OwnerControl || OwnerControl->CanModify()); }

// --- the protocol -------------------------------------------------------------------------------

void TCustomdxBlobPopup::CloseWithButton(int button) {
    // Cancel and Close mark the opening as saved before closing, so the save ClosePopup may do
    // with AlwaysSaveText is skipped. OK closes first, which captures FBlobText, and then saves.
    if (button == dxbpCancel || button == dxbpClose) FBlobTextSaved = true;
    ClosePopup();
    if (button == dxbpOK) DoSave();
}

void TCustomdxBlobPopup::Change() {
    if (OnChange) OnChange(this);
    // OK is enabled exactly when the content is modified, and the frame is repainted only when
    // that state changes.
    const bool enabled = IsModified();
    if (enabled == FOKEnabled) return;
    FOKEnabled = enabled;
    RepaintFrame();
}

void TCustomdxBlobPopup::ApplyCharCase() {
    if (FCharCase == ecNormal || !TextControl()) return;
    std::string cased;
    dxApplyCharCase(GetText(), FCharCase, cased);
    // The equality check and the FCharCaseChanging guard both stop the EN_CHANGE this replacement
    // causes from calling here again.
    if (cased == GetText()) return;
    TRollback<bool> changing(FCharCaseChanging, true);
    CHARRANGE sel;
    Perform(EM_EXGETSEL, 0, LPARAM(&sel));
    // A case change is the user's edit: it goes through the selection so it counts as one.
    CHARRANGE all{0, -1};
    Perform(EM_EXSETSEL, 0, LPARAM(&all));
    Perform(EM_REPLACESEL, 0, LPARAM(cased.c_str()));
    // The user's selection is put back and scrolled into view after the whole text was replaced.
    Perform(EM_EXSETSEL, 0, LPARAM(&sel));
    Perform(EM_SCROLLCARET);
}

void TCustomdxBlobPopup::DoResized() {
    if (OnResized) OnResized(this);
}

void TCustomdxBlobPopup::DoSave() {
    // OnSave runs only for modified content, and at most once until the next ShowPopup; the mark
    // is set even when nothing was saved.
    if (!FBlobTextSaved && IsModified() && OnSave) OnSave(this);
    FBlobTextSaved = true;
}

void TCustomdxBlobPopup::ClosePopup() {
    // Hiding moves the focus away, which closes the popup again from inside.
    if (FClosing) return;
    TRollback<bool> closing(FClosing, true);
    // FBlobText is taken from the live memo, or, for a memo without a window, from the kept text;
    // the picture kind leaves it as it was.
    if (TextControl()) FBlobText = GetText();
    else if (FBlobEditKind == bvkMemo) FBlobText = FKeptText;
    // Only a visible popup reports its size, which the editor keeps as PopupWidth and PopupHeight
    // for the next opening.
    if (HandleAllocated() && IsWindowVisible(WindowHandle())) DoResized();
    inherited::ClosePopup();
    // With AlwaysSaveText every close saves, unless Cancel or Close already marked the opening as
    // saved.
    if (AlwaysSaveText) DoSave();
}

void TCustomdxBlobPopup::ShowPopup() {
    // A fresh opening may be saved again.
    FBlobTextSaved = false;
    inherited::ShowPopup();
    if (CanFocus()) SetFocus();
}

// --- window -------------------------------------------------------------------------------------

void TCustomdxBlobPopup::CreateParams(TCreateParams& params) {
    inherited::CreateParams(params);
    // The kind is part of the class name, so memo and picture windows get separate window classes.
    params.WinClassName = std::string(ClassName()) + (FBlobEditKind == bvkPicture ? "Pict" : "Memo");
    if (FBlobEditKind == bvkMemo) {
        params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
        if (FReadOnly) params.Style |= ES_READONLY;
        if (FCharCase == ecUpperCase) params.Style |= ES_UPPERCASE;
        if (FCharCase == ecLowerCase) params.Style |= ES_LOWERCASE;
        if (FOEMConvert) params.Style |= ES_OEMCONVERT;
        if (FSelectionBar) params.Style |= ES_SELECTIONBAR;
        if (!FHideScrollBars) params.Style |= ES_DISABLENOSCROLL;
        // Word wrap removes horizontal auto-scroll, so lines break at the edge instead of
        // scrolling.
        if (FWordWrap) params.Style &= ~uint32_t(ES_AUTOHSCROLL);
    } else {
        // The picture kind scrolls through these bars, set up in UpdateScrollBars.
        params.Style |= WS_HSCROLL | WS_VSCROLL;
    }
    // A top-level popup without the standard border; NcPaint draws the panel in the non-client
    // area. CS_SAVEBITS lets the system restore the pixels the popup covered.
    params.Style &= ~uint32_t(WS_CHILD | WS_BORDER);
    params.Style |= WS_POPUP;
    params.WindowClass.style |= CS_SAVEBITS;
}

void TCustomdxBlobPopup::CreateWnd() {
    inherited::CreateWnd();
    if (FBlobEditKind == bvkMemo) {
        {
            // FCreating keeps the EN_CHANGE messages of this setup away from Change.
            TRollback<bool> creating(FCreating, true);
            // A copy, as FKeptText is the field the text control's sync callback writes.
            const std::string text = FKeptText;
            uint32_t bars = 0;
            if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) bars |= WS_HSCROLL;
            if (FScrollBars == ssVertical || FScrollBars == ssBoth) bars |= WS_VSCROLL;
            FText->SetScrollBars(bars);
            FText->Create();
            FText->SetText("");
            // Plain-text mode is set while the control is empty, as a rich edit control requires
            // for EM_SETTEXTMODE.
            Perform(EM_SETTEXTMODE, TM_PLAINTEXT);
            FText->SetText(text);
        }
        SetMaxLength(FMaxLength);
        // The event mask makes the control send EN_CHANGE, which Dispatch turns into case fixing
        // and Change.
        Perform(EM_SETEVENTMASK, 0, LPARAM(ENM_CHANGE | ENM_SELCHANGE | ENM_DRAGDROPDONE));
        Perform(EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(GetColor())));
        TRect r = GetClientRect();
        InflateRect(r, -1, -1);
        // The text area is inset 1 pixel, and 8 more on the left for the selection bar.
        if (FSelectionBar) r.Left += 8;
        Perform(EM_SETRECT, 0, LPARAM(&r));
        ApplyCharCase();
    }
    // Restores the modified flag kept while there was no window, which also sets OK's state.
    SetModified(FModified);
    UpdateScrollBars();
}

void TCustomdxBlobPopup::DestroyWnd() {
    // The flag is read while the memo still exists.
    FModified = IsModified();
    FText->Destroy();
    inherited::DestroyWnd();
}

void TCustomdxBlobPopup::DefaultHandler(TMessage& m) {
    // Memo messages that the text control handles do not reach the base.
    if (FBlobEditKind == bvkMemo && FText->DefaultHandler(m)) return;
    inherited::DefaultHandler(m);
}

void TCustomdxBlobPopup::RepaintFrame() {
    if (HandleAllocated()) Perform(WM_NCPAINT, 0, 0);
}

// --- metrics and placing ------------------------------------------------------------------------

TdxBlobPopupMetrics TCustomdxBlobPopup::CalcMetrics() {
    TdxBlobPopupMetrics m;
    TCanvas c;
    c.Font()->Assign(GetFont());
    const TdxPopupBorder border = GetPopupBorderStyle();
    m.Border = border == pbSingle || border == pbFlat ? 2 : 4;
    // A sizeable popup reserves a scroll-bar width for the grip; otherwise the width of one '0'.
    m.GripWidth = FSizeable ? GetSystemMetrics(SM_CXVSCROLL) : c.TextWidth("0");
    const int wg = c.TextHeight("Wg");
    m.VPad = wg / 3;
    m.Gap = c.TextWidth("0");
    // A 13-pixel text height gives VPad 4 and ButtonHeight 13 * 20 / 13 = 20.
    m.ButtonHeight = MulDiv(wg, 20, 13);
    for (int b = 0; b < 3; ++b) {
        if (!Shown(FPopupButtons, b)) continue;
        // Every shown button gets the width of the widest caption plus two '0's.
        m.ButtonWidth = std::max(m.ButtonWidth, c.TextWidth(dxLoadStr(dxSPopupOK + b) + "00"));
        ++m.Count;
    }
    return m;
}

void TCustomdxBlobPopup::CalcMinSize(int& minWidth, int& minHeight) {
    const TdxBlobPopupMetrics m = CalcMetrics();
    // Stored for PlaceAt, PanelRect and WM_NCCALCSIZE; VPad 4, Border 2 and ButtonHeight 20 give
    // 30.
    FButtonPanelHeight = 2 * m.VPad + m.Border + m.ButtonHeight;
    const int f = dxPopupBorderWidth(GetPopupBorderStyle());
    // Room for the grip on both sides, the buttons with gaps between them, both frames and 2 more
    // pixels.
    minWidth = 2 * m.GripWidth + m.Count * (m.ButtonWidth + m.Gap) - m.Gap + 2 * f + 2;
    // Three scroll-bar heights of content, plus the panel.
    minHeight = 3 * GetSystemMetrics(SM_CYHSCROLL) + FButtonPanelHeight;
}

void TCustomdxBlobPopup::PlaceAt(TPoint p, int width, int height) {
    // Each new placing starts the picture scrolled to its top-left.
    FLeftCoord = FTopCoord = 0;
    int minW = 0, minH = 0;
    CalcMinSize(minW, minH);
    // Without an owner, the editor is taken as a zero-size rectangle at p.
    TRect editor = Bounds(p.X, p.Y, 0, 0);
    if (OwnerControl) {
        const TPoint tl = OwnerControl->ClientToScreen(Point(0, 0));
        editor = Bounds(tl.X, tl.Y, OwnerControl->GetWidth(), OwnerControl->GetHeight());
    }
    TSize picture{0, 0};
    // Only an auto-sized, non-empty picture asks for its own size; otherwise the requested size is
    // used.
    if (FBlobEditKind == bvkPicture && FAutoSize && !dxIsPictureEmpty(FPicture.get()))
        picture = TSize{FPicture->GetWidth(), FPicture->GetHeight()};
    const TdxBlobPopupPlace place = dxCalcBlobPopupPlace(p, editor, TSize{width, height}, TSize{minW, minH},
        dxPopupBorderWidth(GetPopupBorderStyle()), FButtonPanelHeight, picture, Screen->MonitorWorkArea(p));
    FSizingCorner = place.Corner;
    SetBounds(place.Bounds.Left, place.Bounds.Top, place.Bounds.Width(), place.Bounds.Height());
    // The panel's side follows the corner.
    RecreateWnd();
}

TRect TCustomdxBlobPopup::PanelRect() {
    TRect r = Rect(0, 0, GetWidth(), GetHeight());
    const int f = dxPopupBorderWidth(GetPopupBorderStyle());
    InflateRect(r, -f, -f);
    if (GetShadow()) {
        r.Right -= GetShadowSize();
        r.Bottom -= GetShadowSize();
    }
    // Corners 0 and 1 are the top ones, which put the panel in a strip along the top; the others
    // put it along the bottom.
    if (FSizingCorner <= 1) r.Bottom = r.Top + FButtonPanelHeight;
    else r.Top = r.Bottom - FButtonPanelHeight;
    return r;
}

TRect TCustomdxBlobPopup::ButtonRect(int button) {
    if (!Shown(FPopupButtons, button)) return TRect{};
    const TdxBlobPopupMetrics m = CalcMetrics();
    const TRect panel = PanelRect();
    // Buttons are right-aligned, leaving the grip's width free, and laid out leftwards from the
    // last shown one, so button 0 ends up leftmost.
    int right = panel.Right - m.GripWidth;
    // A bottom panel has its separator along its top, so the buttons move down by the border.
    const int top = panel.Top + m.VPad + (FSizingCorner <= 1 ? 0 : m.Border);
    // With buttons 0 and 1 shown, width 60, gap 8 and right at 200, button 1 spans 140 to 200 and
    // button 0 spans 72 to 132.
    for (int b = 2; b >= 0; --b) {
        if (!Shown(FPopupButtons, b)) continue;
        const TRect r = Rect(right - m.ButtonWidth, top, right, top + m.ButtonHeight);
        if (b == button) return r;
        right -= m.ButtonWidth + m.Gap;
    }
    return TRect{};
}

int TCustomdxBlobPopup::ButtonAt(TPoint screen) {
    if (!HandleAllocated()) return -1;
    TRect w;
    GetWindowRect(WindowHandle(), w);
    // Converted to window coordinates, which ButtonRect uses.
    const TPoint p = Point(screen.X - w.Left, screen.Y - w.Top);
    for (int b = 0; b < 3; ++b)
        if (Shown(FPopupButtons, b) && PtInRect(ButtonRect(b), p)) return b;
    return -1;
}

// --- the non-client area ------------------------------------------------------------------------

void TCustomdxBlobPopup::NcPaint(HDC dc) {
    const TRect panel = PanelRect();
    const bool flatLook = GetPopupBorderStyle() == pbSingle || GetPopupBorderStyle() == pbFlat;
    // The panel is filled first, and the separator goes on the side that faces the content.
    FillRect(dc, panel, BrushOf(clBtnFace));
    // The separator between panel and content.
    TRect sep = panel;
    if (FSizingCorner <= 1) sep.Top = sep.Bottom - 2;
    else sep.Bottom = sep.Top + 2;
    const uint32_t side = FSizingCorner <= 1 ? BF_BOTTOM : BF_TOP;
    if (flatLook) {
        TRect inner = sep;
        DrawEdge(dc, inner, BDR_RAISEDINNER, side);
        TRect outer = sep;
        DrawEdge(dc, outer, BDR_SUNKENOUTER, side);
    } else {
        TRect e = sep;
        DrawEdge(dc, e, EDGE_ETCHED, side | BF_FLAT);
    }
    dc->Font()->Assign(GetFont());
    SetBkMode(dc, TRANSPARENT);
    for (int b = 0; b < 3; ++b) {
        if (!Shown(FPopupButtons, b)) continue;
        TRect r = ButtonRect(b);
        // A button looks pressed only while it is the one pressed and the pointer is still on it.
        const bool pressed = b == FDownButton && FButtonPressed;
        if (flatLook) {
            DrawEdge(dc, r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            InflateRect(r, -1, -1);
        } else if (pressed) {
            DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
        } else {
            TRect e = r;
            DrawEdge(dc, e, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
            e = r;
            DrawEdge(dc, e, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_LEFT | BF_TOP);
            e = r;
            DrawEdge(dc, e, BDR_RAISEDINNER, BF_RIGHT | BF_BOTTOM);
            InflateRect(r, -2, -2);
        }
        FillRect(dc, r, BrushOf(clBtnFace));
        // OK is greyed while nothing is modified; the other buttons are always enabled.
        const bool enabled = b != dxbpOK || FOKEnabled;
        SetTextColor(dc, ColorToRGB(enabled ? clBtnText : clBtnShadow));
        if (pressed) OffsetRect(r, 1, 1);
        DrawText(dc, dxLoadStr(dxSPopupOK + b), -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (FSizeable) {
        TRect g = panel;
        dxDrawSizeGrip(dc, g, FSizingCorner);
    }
}

void TCustomdxBlobPopup::NcHitTest(TMessage& m) {
    // Resizing is offered only by a sizeable popup that is not tracking a button, and never over
    // the client area.
    if (!FSizeable || FTracking || m.Result == HTCLIENT) return;
    TRect w;
    GetWindowRect(WindowHandle(), w);
    if (GetShadow()) {
        w.Right -= GetShadowSize();
        w.Bottom -= GetShadowSize();
    }
    const TPoint p = PointFromLParam(m.LParam);
    // Points outside the window, less its shadow, keep the base answer.
    if (!PtInRect(w, p)) return;
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    // Corners 0 and 2 are on the left and 0 and 1 at the top, matching the corners table.
    const bool left = FSizingCorner == 0 || FSizingCorner == 2, top = FSizingCorner <= 1;
    const TRect grip = Rect(left ? w.Left : w.Right - cx, top ? w.Top : w.Bottom - cy, left ? w.Left + cx : w.Right,
        top ? w.Top + cy : w.Bottom);
    static const LRESULT corners[] = {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT};
    // The grip square resizes diagonally from its corner.
    if (PtInRect(grip, p)) {
        m.Result = corners[FSizingCorner];
        return;
    }
    const int fy = GetSystemMetrics(SM_CYDLGFRAME), fx = GetSystemMetrics(SM_CXDLGFRAME);
    // Only the two edges that meet at the grip resize; the rest of the border answers HTBORDER,
    // which does not size.
    if (top ? p.Y < w.Top + fy : p.Y >= w.Bottom - fy) {
        m.Result = top ? HTTOP : HTBOTTOM;
        return;
    }
    if (left ? p.X < w.Left + fx : p.X >= w.Right - fx) {
        m.Result = left ? HTLEFT : HTRIGHT;
        return;
    }
    m.Result = HTBORDER;
}

void TCustomdxBlobPopup::TrackButton(TPoint screen) {
    // Pressed while the pointer is over the button that went down; (-1, -1) is over no button.
    const bool pressed = FDownButton >= 0 && ButtonAt(screen) == FDownButton;
    if (pressed == FButtonPressed) return;
    FButtonPressed = pressed;
    RepaintFrame();
}

void TCustomdxBlobPopup::StopTracking() {
    // Unpresses the button and repaints before tracking ends.
    TrackButton(Point(-1, -1));
    FTracking = false;
    if (GetCaptureControl() == this) ReleaseCapture();
    FButtonPressed = false;
}

// --- keys ---------------------------------------------------------------------------------------

void TCustomdxBlobPopup::AfterAccelerator() {
    // The window is made again at the next opening.
    if (HandleAllocated()) DestroyHandle();
}

void TCustomdxBlobPopup::KeyDown(WORD& key, TShiftState shift) {
    const bool alt = shift.Contains(ssAlt), ctrl = shift.Contains(ssCtrl);
    // In a cell without WantTabs, Tab closes the popup and moves to another column, passing
    // whether Shift is held. The WM_CHAR already queued for the Tab is removed.
    if (key == VK_TAB && !WantTabs && OwnerControl && OwnerControl->IsInplace()) {
        ClosePopup();
        OwnerControl->MoveFocusedColumn(shift.Contains(ssShift));
        key = 0;
        TMsg msg;
        if (HandleAllocated()) PeekMessage(msg, WindowHandle(), WM_CHAR, WM_CHAR, PM_REMOVE);
        return;
    }
    // Alt+Up, Alt+Down and F4 close first, so with AlwaysSaveText the content is still saved;
    // clearing the flag afterwards only resets OK.
    if ((alt && (key == VK_UP || key == VK_DOWN)) || key == VK_F4) {
        ClosePopup();
        SetModified(false);
        key = 0;
        return;
    }
    // Alt with the accelerator letter of a shown Cancel or Close button acts like Escape.
    const bool cancelAccel = alt && Shown(FPopupButtons, dxbpCancel) && key == AccelKey(dxLoadStr(dxSPopupCancel));
    const bool closeAccel = alt && Shown(FPopupButtons, dxbpClose) && key == AccelKey(dxLoadStr(dxSPopupClose));
    if (key == VK_ESCAPE || cancelAccel || closeAccel) {
        // Cleared before closing, so DoSave finds nothing modified, and Cancel's saved mark blocks
        // the AlwaysSaveText save as well.
        SetModified(false);
        CloseWithButton(dxbpCancel);
        key = 0;
        if (cancelAccel || closeAccel) AfterAccelerator();
        return;
    }
    const bool okAccel = alt && Shown(FPopupButtons, dxbpOK) && key == AccelKey(dxLoadStr(dxSPopupOK));
    // Enter confirms when Ctrl is held, always for pictures, and in a memo that does not take
    // returns.
    const bool enter = key == VK_RETURN && (ctrl || FBlobEditKind == bvkPicture || !WantReturns);
    if (okAccel || enter) {
        CloseWithButton(dxbpOK);
        key = 0;
        if (okAccel) AfterAccelerator();
        return;
    }
    inherited::KeyDown(key, shift);
    if (FBlobEditKind != bvkPicture || key == 0) return;
    // Picture kind only, with exactly Shift or exactly Ctrl held: Shift+Insert pastes, Ctrl+Insert
    // copies and Shift+Delete cuts.
    const bool shiftOnly = shift == TShiftState{ssShift}, ctrlOnly = shift == TShiftState{ssCtrl};
    if (key == VK_INSERT && shiftOnly) PasteContent();
    else if (key == VK_INSERT && ctrlOnly) CopyContent();
    else if (key == VK_DELETE && shiftOnly) CutContent();
}

void TCustomdxBlobPopup::KeyPress(char32_t& key) {
    // The line feed from Ctrl+Enter is dropped while OK is shown, so confirming adds no line; a
    // Tab the memo does not want is dropped too.
    if ((key == '\n' && Shown(FPopupButtons, dxbpOK)) || (key == '\t' && !WantTabs)) {
        key = 0;
        return;
    }
    inherited::KeyPress(key);
    if (FBlobEditKind != bvkPicture) return;
    switch (key) {
    case 3: CopyContent(); break;
    case 22: PasteContent(); break;
    case 24: CutContent(); break;
    default: break;
    }
}

// --- commands -----------------------------------------------------------------------------------

bool TCustomdxBlobPopup::CanPaste() {
    if (FBlobEditKind == bvkMemo) return TextControl() && Perform(EM_CANPASTE) != 0;
    // A picture can be pasted when the clipboard holds the configured format.
    return Clipboard()->HasFormat(ClipboardFormat);
}

void TCustomdxBlobPopup::SelectAll() {
    CHARRANGE all{0, -1};
    if (TextControl()) Perform(EM_EXSETSEL, 0, LPARAM(&all));
}

void TCustomdxBlobPopup::ClearPicture() {
    if (!HandleAllocated() || !CanEdit() || !FPicture || !FPicture->GetGraphic()) return;
    FPicture->SetGraphic(nullptr);
}

void TCustomdxBlobPopup::CopyContent() {
    if (!HandleAllocated()) return;
    if (FBlobEditKind == bvkMemo) Perform(WM_COPY);
    else if (FPicture && FPicture->GetGraphic()) Clipboard()->AssignPicture(FPicture.get());
}

void TCustomdxBlobPopup::CutContent() {
    if (!HandleAllocated()) return;
    if (FBlobEditKind == bvkMemo) {
        // A memo that may not be edited copies instead of cutting.
        if (CanEdit()) Perform(WM_CUT);
        else Perform(WM_COPY);
        return;
    }
    // A picture cut copies and then clears; ClearPicture checks whether editing is allowed.
    CopyContent();
    ClearPicture();
}

void TCustomdxBlobPopup::PasteContent() {
    if (!HandleAllocated() || !CanEdit()) return;
    if (FBlobEditKind == bvkMemo) {
        Perform(WM_PASTE);
        return;
    }
    if (!Clipboard()->HasFormat(ClipboardFormat)) return;
    try {
        Clipboard()->GetPicture(GetPicture());
    } catch (const Exception&) {
        // A clipboard that fails to give a picture closes the popup before the error propagates.
        ClosePopup();
        throw;
    }
}

void TCustomdxBlobPopup::LoadPicture() {
    if (!HandleAllocated()) return;
    TOpenPictureDialog dialog(nullptr);
    if (!PictureFilter.empty()) dialog.SetFilter(PictureFilter);
    // Nothing loads if the dialog is cancelled or editing is refused when it closes.
    if (dialog.Execute() && CanEdit()) {
        try {
            GetPicture()->LoadFromFile(dialog.GetFileName());
        } catch (const Exception&) {
            // A file that fails to load closes the popup before the error propagates.
            ClosePopup();
            throw;
        }
    }
    // ShowPopup runs again after the dialog, which focuses the popup and clears this opening's
    // saved mark.
    ShowPopup();
}

void TCustomdxBlobPopup::SavePicture() {
    if (!HandleAllocated() || !FPicture || !FPicture->GetGraphic()) return;
    TGraphic* g = FPicture->GetGraphic();
    TSavePictureDialog dialog(nullptr);
    // Without a filter of its own, the dialog offers the graphic's own type.
    dialog.SetFilter(!PictureFilter.empty() ? PictureFilter : GraphicFilter(g->ClassType()));
    dialog.SetDefaultExt(GraphicExtension(g->ClassType()));
    if (dialog.Execute()) FPicture->SaveToFile(dialog.GetFileName());
    ShowPopup();
}

void TCustomdxBlobPopup::PictureChanged() {
    if (!HandleAllocated() || FBlobEditKind != bvkPicture) return;
    // Transparency is re-applied at every change, including a newly loaded picture.
    dxApplyGraphicTransparency(FPicture.get(), FGraphicTransparency);
    // Internal changes such as a transparency switch repaint without marking the content modified.
    if (!FInternalChanging) {
        SetModified(true);
        Change();
    }
    UpdateScrollBars();
    Invalidate();
    RepaintFrame();
}

// --- the context menu ---------------------------------------------------------------------------

void TCustomdxBlobPopup::ShowContextMenu(TMessage& m) {
    if (FBlobEditKind == bvkPicture && !ShowPicturePopup) return;
    // A popup menu on the popup or on any parent takes precedence, and this menu is not shown.
    for (TControl* c = this; c; c = c->GetParent())
        if (c->GetPopupMenu()) return;
    TPoint p = PointFromLParam(m.LParam);
    // (-1, -1) comes from the keyboard: the menu then opens at the caret, kept within the client
    // width.
    if (p.X == -1 && p.Y == -1) {
        TPoint caret = TextControl() ? FText->CaretPos() : Point(0, 0);
        caret.X = std::min(caret.X, GetClientWidth());
        p = ClientToScreen(caret);
    }
    if (!FEditPopupMenu) FEditPopupMenu = std::make_unique<TPopupMenu>(nullptr);
    TMenuItem* root = FEditPopupMenu->GetItems();
    while (root->Count() > 0) delete root->Items(root->Count() - 1);
    struct TItem {
        std::string Caption;
        TShortCut Short;
        bool Enabled;
        int Tag;
    };
    std::vector<TItem> items;
    if (FBlobEditKind == bvkPicture) {
        const bool empty = dxIsPictureEmpty(FPicture.get());
        FEditPopupMenu->SetImages(dxToolbarImages());
        // Picture tags 0 to 5 double as image indices in the toolbar images.
        items = {{dxToolbarText(ptbCut).Caption, ShortCut('X', TShiftState{ssCtrl}), !empty && !FReadOnly, 0},
            {dxToolbarText(ptbCopy).Caption, ShortCut('C', TShiftState{ssCtrl}), !empty, 1},
            {dxToolbarText(ptbPaste).Caption, ShortCut('V', TShiftState{ssCtrl}), !FReadOnly && CanPaste(), 2},
            {dxToolbarText(ptbDelete).Caption, 0, !empty && !FReadOnly, 3}};
        if (ShowExPopupItems) {
            items.push_back({"-", 0, true, INT_MAX});
            items.push_back({dxToolbarText(ptbLoad).Caption, 0, !FReadOnly, 4});
            items.push_back({dxToolbarText(ptbSave).Caption, 0, !empty, 5});
        }
    } else {
        FEditPopupMenu->SetImages(nullptr);
        CHARRANGE sel;
        Perform(EM_EXGETSEL, 0, LPARAM(&sel));
        // Select All stays enabled until all the text is selected; with 3 of 10 characters
        // selected it is enabled.
        const int selLength = sel.cpMax - sel.cpMin;
        const int length = int(Perform(EM_GETTEXTLENGTHEX));
        items = {{dxLoadStr(dxSUndo), 0, Perform(EM_CANUNDO) != 0, tagUndo},
            {dxLoadStr(dxSRedo), 0, Perform(EM_CANREDO) != 0, tagRedo}, {"-", 0, true, INT_MAX},
            {dxLoadStr(dxSMenuCut), 0, selLength >= 1 && !FReadOnly, tagCut},
            {dxLoadStr(dxSMenuCut + 1), 0, selLength > 0, tagCopy},
            {dxLoadStr(dxSMenuCut + 2), 0, !FReadOnly && Perform(EM_CANPASTE) != 0, tagPaste},
            {dxLoadStr(dxSMenuCut + 3), 0, selLength >= 1 && !FReadOnly, tagDelete}, {"-", 0, true, INT_MAX},
            {dxLoadStr(dxSMenuSelectAll), 0, selLength != length, tagSelectAll}};
    }
    for (const TItem& it : items) {
        auto* item = new TMenuItem(FEditPopupMenu.get());
        item->SetCaption(it.Caption);
        item->SetShortCut(it.Short);
        item->SetEnabled(it.Enabled);
        item->SetTag(it.Tag);
        if (FBlobEditKind == bvkPicture && it.Tag != INT_MAX) item->SetImageIndex(it.Tag);
        // Every item reaches MenuItemClick through its tag.
        item->OnClick = [this](TObject* sender) { MenuItemClick(static_cast<TMenuItem*>(sender)->GetTag()); };
        root->Add(item);
    }
    FEditPopupMenu->Popup(p.X, p.Y);
    // A non-zero result marks the message as handled.
    m.Result = 1;
}

void TCustomdxBlobPopup::MenuItemClick(int tag) {
    // The picture tag and the memo tag of the same command share a case.
    switch (tag) {
    case 0:
    case tagCut: CutContent(); break;
    case 1:
    case tagCopy: CopyContent(); break;
    case 2:
    case tagPaste: PasteContent(); break;
    case 3: ClearPicture(); break;
    case 4: LoadPicture(); break;
    case 5: SavePicture(); break;
    case tagUndo: Perform(EM_UNDO); break;
    case tagRedo: Perform(EM_REDO); break;
    case tagDelete:
        if (CanEdit()) Perform(WM_CLEAR);
        break;
    case tagSelectAll: SelectAll(); break;
    default: break;
    }
}

// --- the picture view ---------------------------------------------------------------------------

void TCustomdxBlobPopup::Paint() {
    if (FBlobEditKind != bvkPicture) return;
    TCanvas* c = Canvas();
    const TRect client = GetClientRect();
    const TBrushData back = BrushOf(GetColor());
    if (dxIsPictureEmpty(FPicture.get())) {
        FillRect(c->Handle(), client, back);
        return;
    }
    const int w = FPicture->GetWidth(), h = FPicture->GetHeight();
    // Auto size fits the picture into the client; otherwise it is drawn at its own size, shifted
    // by the scroll position.
    const TRect dest = FAutoSize ? dxFitRect(client, w, h) : Bounds(-FLeftCoord, -FTopCoord, w, h);
    TGraphic* g = FPicture->GetGraphic();
    // The DC is restored at the end, which also removes the clip exclusion below.
    const int saved = SaveDC(c->Handle());
    auto restore = OnScopeExit([&] { RestoreDC(c->Handle(), saved); });
    // An opaque picture is drawn first and its area excluded, so the background fill covers only
    // the rest and no pixel is painted twice. A transparent picture needs the background beneath
    // it.
    if (!g->GetTransparent()) {
        c->StretchDraw(dest, g);
        ExcludeClipRect(c->Handle(), dest.Left, dest.Top, dest.Right, dest.Bottom);
        FillRect(c->Handle(), client, back);
    } else {
        FillRect(c->Handle(), client, back);
        c->StretchDraw(dest, g);
    }
}

void TCustomdxBlobPopup::UpdateScrollBars() {
    if (!HandleAllocated() || FBlobEditKind != bvkPicture) return;
    // Scroll ranges exist only for a non-empty picture that is not auto-sized; otherwise both
    // ranges are 0.
    const bool scrolled = !FAutoSize && !dxIsPictureEmpty(FPicture.get());
    const TRect client = GetClientRect();
    const int pw = scrolled ? FPicture->GetWidth() : 0, ph = scrolled ? FPicture->GetHeight() : 0;
    TScrollInfo h;
    h.fMask = SIF_ALL;
    // A picture 500 wide in a 200-pixel client gives nMax 499 and nPage 200; a picture that fits
    // gives 0.
    h.nMax = client.Width() >= pw ? 0 : pw - 1;
    h.nPage = UINT(client.Width());
    h.nPos = FLeftCoord;
    SetScrollInfo(SB_HORZ, h, true);
    TScrollInfo v;
    v.fMask = SIF_ALL;
    v.nMax = client.Height() >= ph ? 0 : ph - 1;
    v.nPage = UINT(client.Height());
    v.nPos = FTopCoord;
    SetScrollInfo(SB_VERT, v, true);
}

void TCustomdxBlobPopup::SetLeftCoord(int v) {
    const int pw = FPicture ? FPicture->GetWidth() : 0;
    // Clamped to 0 up to the picture width less the client width: a 500-pixel picture in a
    // 200-pixel client allows 0 to 300, and a picture narrower than the client stays at 0.
    v = std::max(0, std::min(v, pw - GetClientWidth()));
    if (v == FLeftCoord) return;
    FLeftCoord = v;
    UpdateScrollBars();
    Invalidate();
}

void TCustomdxBlobPopup::SetTopCoord(int v) {
    const int ph = FPicture ? FPicture->GetHeight() : 0;
    v = std::max(0, std::min(v, ph - GetClientHeight()));
    if (v == FTopCoord) return;
    FTopCoord = v;
    UpdateScrollBars();
    Invalidate();
}

void TCustomdxBlobPopup::ClampScroll() {
    const int l = FLeftCoord, t = FTopCoord;
    // -1 never equals a clamped position, so both setters run in full and re-clamp for the new
    // client size.
    FLeftCoord = FTopCoord = -1;
    SetLeftCoord(l);
    SetTopCoord(t);
}

void TCustomdxBlobPopup::Scroll(int bar, TMessage& m) {
    if (FAutoSize || dxIsPictureEmpty(FPicture.get())) return;
    const bool horz = bar == SB_HORZ;
    const int size = horz ? FPicture->GetWidth() : FPicture->GetHeight();
    const int page = horz ? GetClientWidth() : GetClientHeight();
    // One line step is the size of a scroll-bar arrow.
    const int line = GetSystemMetrics(horz ? SM_CXHSCROLL : SM_CYVSCROLL);
    int pos = horz ? FLeftCoord : FTopCoord;
    const int code = LoWord(DWORD(m.WParam));
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // Set past the end; the setter clamps it to the last page.
    case SB_BOTTOM: pos = size; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The thumb position is a signed 16-bit value. For a 500-pixel picture with a 200 page,
        // 298 gives 499 < 500 and pos (299 / 4) * 4 = 296, while 299 reaches the end and gives
        // 300.
        const int t = int16_t(HiWord(DWORD(m.WParam)));
        if (t <= 0) pos = 0;
        else if (t >= size) pos = size;
        else if (page + t + 1 >= size) pos = t + 1;
        else pos = ((t + 1) / 4) * 4;  // the thumb moves the picture in steps of 4 pixels
        break;
    }
    case SB_ENDSCROLL:
        // Only the end of vertical scrolling releases the mouse capture, and only when the popup
        // holds it.
        if (!horz && GetCaptureControl() == this) ReleaseCapture();
        return;
    default: return;
    }
    if (horz) SetLeftCoord(pos);
    else SetTopCoord(pos);
}

// --- messages -----------------------------------------------------------------------------------

void TCustomdxBlobPopup::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE: {
        inherited::Dispatch(m);
        // The client area loses the panel's height on the panel's side.
        TRect& r = *reinterpret_cast<TRect*>(m.LParam);
        if (FSizingCorner <= 1) r.Top += FButtonPanelHeight;
        else r.Bottom -= FButtonPanelHeight;
        return;
    }
    case WM_NCPAINT:
        inherited::Dispatch(m);
        // The panel is painted only when the message carries a device context.
        if (m.WParam != 0) NcPaint(reinterpret_cast<HDC>(m.WParam));
        return;
    case WM_NCHITTEST:
        inherited::Dispatch(m);
        NcHitTest(m);
        return;
    // A double click counts as a second press, so quick clicks still work the button.
    case WM_NCLBUTTONDBLCLK: m.Msg = WM_NCLBUTTONDOWN; [[fallthrough]];
    case WM_NCLBUTTONDOWN: {
        inherited::Dispatch(m);
        FDownButton = ButtonAt(PointFromLParam(m.LParam));
        // A press on a disabled OK is ignored.
        if (FDownButton == dxbpOK && !FOKEnabled) FDownButton = -1;
        if (FDownButton >= 0) {
            SetCaptureControl(this);
            FTracking = true;
            TrackButton(PointFromLParam(m.LParam));
        }
        return;
    }
    case WM_MOUSEMOVE:
        inherited::Dispatch(m);
        // Mouse moves arrive in client coordinates, while buttons are found by screen point.
        if (FTracking) TrackButton(ClientToScreen(PointFromLParam(m.LParam)));
        return;
    case WM_LBUTTONUP: {
        inherited::Dispatch(m);
        const int button = FDownButton;
        // A click needs the pointer to still be on the pressed button at release; tracking stops
        // before the popup closes.
        const bool click = button >= 0 && FButtonPressed;
        if (FTracking) StopTracking();
        FDownButton = -1;
        if (click) CloseWithButton(button);
        return;
    }
    case WM_GETMINMAXINFO: {
        inherited::Dispatch(m);
        int w = 0, h = 0;
        CalcMinSize(w, h);
        auto* info = reinterpret_cast<TMinMaxInfo*>(m.LParam);
        // Resizing cannot go below the minimum from CalcMinSize.
        info->ptMinTrackSize = Point(w, h);
        return;
    }
    case WM_SIZE:
        inherited::Dispatch(m);
        // The memo follows the new size, and the picture's scroll bars and position are
        // re-clamped.
        FText->Fit();
        UpdateScrollBars();
        ClampScroll();
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (FBlobEditKind == bvkPicture) {
            Scroll(m.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, m);
            return;
        }
        break;
    case WM_ERASEBKGND:
        if (FBlobEditKind == bvkPicture) {
            // The picture's Paint fills the whole client, so erasing is skipped.
            m.Result = 1;
            return;
        }
        break;
    case WM_DESTROY:
        if (TextControl()) {
            // The text and modified flag are kept for the next window, since the memo goes with
            // this one.
            FModified = IsModified();
            FKeptText = FText->Text();
            FText->Destroy();
        }
        break;
    case WM_GETDLGCODE:
        inherited::Dispatch(m);
        // Arrows and characters always reach the popup; Tab and all other keys only as WantTabs
        // and WantReturns allow.
        m.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (WantTabs) m.Result |= DLGC_WANTTAB;
        else m.Result &= ~LRESULT(DLGC_WANTTAB);
        if (WantReturns) m.Result |= DLGC_WANTALLKEYS;
        else m.Result &= ~LRESULT(DLGC_WANTALLKEYS);
        return;
    case WM_CHAR:
        // Typed characters from space upwards are converted to the chosen case one at a time, and
        // the first code point of the result replaces the character.
        if (FCharCase != ecNormal && m.WParam >= 32) {
            std::string cased;
            dxApplyCharCase(Utf8FromCodePoint(char32_t(m.WParam)), FCharCase, cased);
            m.WParam = WPARAM(Utf8ToU32(cased).front());
        }
        break;
    case WM_CONTEXTMENU:
        inherited::Dispatch(m);
        // Shown only when the base left the message unhandled.
        if (m.Result == 0) ShowContextMenu(m);
        return;
    case CM_COLORCHANGED:
        inherited::Dispatch(m);
        if (TextControl()) Perform(EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(GetColor())));
        return;
    case CM_FONTCHANGED:
        inherited::Dispatch(m);
        if (TextControl()) FText->ApplyFont();
        return;
    case CN_COMMAND:
        if (HiWord(m.WParam) == EN_CHANGE) {
            // Each change re-applies the case, unless the case fix itself caused it; no Change is
            // reported during creation.
            if (!FCharCaseChanging) ApplyCharCase();
            if (!FCreating) Change();
            return;
        }
        break;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        // Editing messages are dropped without notice when the popup may not edit.
        if (!CanEdit()) return;
        if (m.Msg == WM_PASTE && FCharCase != ecNormal && TextControl()) {
            // Pasted in its case as one edit, so the caret stays after it.
            std::string cased;
            dxApplyCharCase(Clipboard()->GetAsText(), FCharCase, cased);
            Perform(EM_REPLACESEL, 0, LPARAM(cased.c_str()));
            return;
        }
        // The text control handles the rest of these; anything it leaves goes to the base.
        if (FText->Handle(m)) return;
        break;
    default:
        // Other memo messages go to the text control first.
        if (FBlobEditKind == bvkMemo && FText->Handle(m)) return;
        break;
    }
    inherited::Dispatch(m);
}
