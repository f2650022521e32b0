/*
 * Implements the check-box editor. It has a style controller defaulting to no border and 3D
 * buttons, a shared default controller made on first use, a class object that measures and paints
 * a check cell from view data, and the inplace editor that holds the state. The editor fills
 * TdxCheckEditViewData in CreateViewData; Draw and GetMinHeight read it back, with fallbacks when
 * given another view data type. State changes go through SetState, which invalidates and raises
 * Click, and so Change, unless loading or inside SetEditValue. Keyboard, mouse and accelerator
 * input all end in Toggle.
 */
#include "grid/editors/dxCheckEdit.h"

#include <algorithm>

#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxUtils.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Shutdown.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TdxCheckEditStyleController, TdxEditStyleController, {
    KAROMIL_PROP(BorderStyle).Default(xbsNone);
    KAROMIL_PROP(ButtonStyle).Default(bts3D);
})
KAROMIL_IMPLEMENT_CLASS(TdxCheckEditStyle, TdxEditStyle)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceCheckEdit, TdxInplaceEdit)

// --- the check controller -----------------------------------------------------------------------

TdxCheckEditStyleController::TdxCheckEditStyleController(TComponent* owner) : TdxEditStyleController(owner) {
    SetBorderStyle(xbsNone);
    SetButtonStyle(bts3D);
}

void TdxCheckEditStyleController::RestoreDefaults() {
    BeginUpdate();
    // EndUpdate runs even when restoring throws, keeping BeginUpdate paired; the two setters
    // override whatever the base restored.
    TryFinally(
        [&] {
            inherited::RestoreDefaults();
            SetBorderStyle(xbsNone);
            SetButtonStyle(bts3D);
        },
        [&] { EndUpdate(); });
}

namespace {
// Made by the first call of dxDefaultCheckEditStyleController and deleted by a shutdown hook,
// which nulls it so later calls return nullptr.
TdxEditStyleController* gDefaultCheckController = nullptr;

std::unique_ptr<TdxEditViewData> NewCheckViewData() { return std::make_unique<TdxCheckEditViewData>(); }
TdxEditStyle* NewCheckStyle(TdxInplaceEdit* edit) { return new TdxCheckEditStyle(edit); }

// Null and empty are unchecked, integer 1 is checked, 2 is grayed, and any other integer, such as
// 0 or 5, is unchecked.
TdxCheckBoxState StateOf(const Variant& v) {
    if (VarIsNull(v) || VarIsEmpty(v)) return cbsUnchecked;
    const int i = v.AsInteger();
    return i == 1 ? cbsChecked : i == 2 ? cbsGrayed : cbsUnchecked;
}
}  // namespace

TdxEditStyleController* dxDefaultCheckEditStyleController() {
    // The function-local static runs the creation and the hook registration once, on the first
    // call.
    static const bool made = [] {
        gDefaultCheckController = new TdxCheckEditStyleController(nullptr);
        AddShutdownHook([] {
            delete gDefaultCheckController;
            gDefaultCheckController = nullptr;
        });
        return true;
    }();
    (void)made;
    return gDefaultCheckController;
}

// --- the class operations -----------------------------------------------------------------------

TdxEditStyleClass TdxInplaceCheckEditClass::GetEditStyleClass() const { return &NewCheckStyle; }
TdxEditViewDataClass TdxInplaceCheckEditClass::GetViewDataClass() const { return &NewCheckViewData; }

bool TdxInplaceCheckEditClass::GetGlyphSize(TBitmap* glyph, int glyphCount, int& height, int& width) {
    // A non-empty strip holds glyphCount images side by side: a 78x13 strip with 6 images gives
    // 13x13. Otherwise the system check box size is returned with false, telling callers no custom
    // glyph is drawn.
    if (glyph && !glyph->Empty() && glyphCount > 0) {
        width = glyph->GetWidth() / glyphCount;
        height = glyph->GetHeight();
        return true;
    }
    const TSize box = dxCheckBoxSize();
    width = box.cx;
    height = box.cy;
    return false;
}

void TdxInplaceCheckEditClass::CalcCheckRect(
    int width, int height, TRect& checkRect, TRect& textRect, TAlignment alignment) {
    // Centered, the box sits in the middle of textRect, which is left unchanged. Otherwise
    // textRect shrinks by 2 on each side and gives up the box width plus a 3 pixel gap. For a
    // 13x13 box, left-aligned in (0,0,100,20): textRect becomes (2,2,98,18), the box (2,3,15,16),
    // and textRect.Left becomes 18.
    if (alignment == taCenter) {
        const int x = textRect.Left + (textRect.Width() - width) / 2;
        const int y = textRect.Top + (textRect.Height() - height) / 2;
        checkRect = Bounds(x, y, width, height);
        return;
    }
    InflateRect(textRect, -2, -2);
    const int y = textRect.Top + (textRect.Height() - height) / 2;
    if (alignment == taRightJustify) {
        checkRect = Bounds(textRect.Right - width, y, width, height);
        textRect.Right -= width + 3;
    } else {
        checkRect = Bounds(textRect.Left, y, width, height);
        textRect.Left += width + 3;
    }
}

uint32_t TdxInplaceCheckEditClass::CheckFlags(const TdxCheckEditViewData& vd) {
    const TdxCheckBoxState state = StateOf(vd.Value);
    uint32_t flags = DFCS_BUTTONCHECK;
    // Enabled: grayed draws as a three-state button whose look NullStyle picks. Disabled: always
    // pushed and three-state, inactive when unchecked, checked otherwise (grayed included). Any
    // style but bts3D is flat.
    if (vd.Enabled) {
        if (state == cbsChecked) flags |= DFCS_CHECKED;
        if (state == cbsGrayed) {
            flags |= DFCS_BUTTON3STATE;
            if (vd.NullStyle == nsInactive) flags |= DFCS_INACTIVE;
            else if (vd.NullStyle == nsGrayedChecked) flags |= DFCS_CHECKED;
        }
        if (vd.Pressed) flags |= DFCS_PUSHED;
    } else {
        flags |= DFCS_PUSHED | DFCS_BUTTON3STATE | (state == cbsUnchecked ? DFCS_INACTIVE : DFCS_CHECKED);
    }
    if (vd.ButtonStyle != bts3D) flags |= DFCS_FLAT;
    return flags;
}

int TdxInplaceCheckEditClass::GlyphIndex(TdxCheckBoxState state, bool pressed, int glyphCount) {
    // The strip holds three states, then the same three pressed. A pressed index beyond the strip
    // falls back to its unpressed one, so with 3 glyphs index 4 becomes 1; indices 0 to 2 are
    // never reduced.
    int index = int(state) + (pressed ? 3 : 0);
    while (index >= glyphCount && index > 2) index %= 3;
    return index;
}

bool TdxInplaceCheckEditClass::Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool) const {
    // Stands in when the view data is of another type, so drawing still has default check
    // settings.
    static const TdxCheckEditViewData plain;
    const auto* check = dynamic_cast<const TdxCheckEditViewData*>(&viewData);
    const TdxCheckEditViewData& vd = check ? *check : plain;
    int h = 0, w = 0;
    const bool custom = GetGlyphSize(vd.Glyph, vd.GlyphCount, h, w);
    // Measuring reports one line as tall as the glyph or system check box and draws nothing.
    if (viewData.MeasureOnly) {
        viewData.MeasuredLineCount = 1;
        viewData.MeasuredHeight = h;
        return true;
    }
    TRect box, text = rect;
    CalcCheckRect(w, h, box, text, viewData.Alignment);

    // The caption (and the cell's background).
    if (viewData.Alignment == taCenter) {
        // A centered cell shows no caption; only the background is filled, and only when not
        // transparent.
        if (!viewData.Transparent) FillRect(dc, rect, viewData.BrushHandle);
    } else {
        // 3 is the layout CreateViewData sets for MultiLine.
        uint16_t flags = viewData.TextLayout == 3 ? dxCellTextMultiLine : dxCellTextVCenter;
        if (viewData.Transparent) flags |= dxCellTextNoFill;
        if (viewData.OpaqueText) flags |= dxCellTextKeepBkMode;
        const int length = int(Utf8Length(vd.Caption));
        if (viewData.Enabled) {
            if (viewData.HasFocus) flags |= dxCellTextFocusRect | (vd.NoFullFocusRect ? dxCellTextFocusOnText : 0);
            dxDrawCellText(dc, vd.Caption, length, rect, text, flags, viewData.BrushHandle, viewData.FontHandle,
                viewData.BackColor, viewData.FontColor);
        } else {
            // Embossed: a highlight one pixel down and right, the shadow over it.
            if (!viewData.Transparent) FillRect(dc, rect, viewData.BrushHandle);
            TRect lit = text;
            OffsetRect(lit, 1, 1);
            dxDrawCellText(dc, vd.Caption, length, rect, lit, flags | dxCellTextNoFill, viewData.BrushHandle,
                viewData.FontHandle, viewData.BackColor, ColorToRGB(clBtnHighlight));
            dxDrawCellText(dc, vd.Caption, length, rect, text, flags | dxCellTextNoFill, viewData.BrushHandle,
                viewData.FontHandle, viewData.BackColor, ColorToRGB(clBtnShadow));
        }
    }

    // The box.
    if (custom) {
        const int index = GlyphIndex(StateOf(vd.Value), vd.Pressed, vd.GlyphCount);
        // The chosen image is cut from the strip at index * w and drawn over the cell brush with
        // the strip's transparent color.
        TBitmap image(w, h);
        BitBlt(image.Canvas()->Handle(), 0, 0, w, h, vd.Glyph->Canvas()->Handle(), index * w, 0, SRCCOPY);
        image.SetTransparentMode(tmFixed);
        image.SetTransparentColor(vd.Glyph->GetTransparentColor());
        dxDrawBitmapOverBrush(dc, viewData.BrushHandle, box, &image);
        return true;
    }
    const uint32_t flags = CheckFlags(vd);
    switch (viewData.ButtonStyle) {
    case btsFlat: {
        // The frame control without its own border, then a flat sunken edge around it.
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
        TRect r = box;
        DrawFrameControl(dc, r, DFC_BUTTON, flags);
        RestoreDC(dc, saved);
        TRect e = box;
        DrawEdge(dc, e, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        DrawEdge(dc, e, BDR_SUNKENINNER, BF_RECT | BF_FLAT | BF_ADJUST);
        break;
    }
    case btsSimple: {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, box.Left, box.Top, box.Right, box.Bottom);
        TRect r = box;
        // Drawn one pixel larger and clipped to the box, the control's 3D border falls outside;
        // one shadow-colored frame then outlines the box.
        InflateRect(r, 1, 1);
        DrawFrameControl(dc, r, DFC_BUTTON, flags);
        RestoreDC(dc, saved);
        FrameRect(dc, box, GetSysColorBrush(COLOR_BTNSHADOW));
        break;
    }
    default: {
        TRect r = box;
        DrawFrameControl(dc, r, DFC_BUTTON, flags);
        break;
    }
    }
    return true;
}

int TdxInplaceCheckEditClass::GetMinHeight(const TdxEditViewData& viewData) const {
    // At least the base minimum and the system check box; then any custom glyph, and with a
    // caption beside the box, its measured height plus 4 for the 2-pixel inset top and bottom.
    int result = std::max(TdxInplaceEditClass::GetMinHeight(viewData), dxCheckBoxSize().cy);
    const auto* vd = dynamic_cast<const TdxCheckEditViewData*>(&viewData);
    if (!vd) return result;
    int h = 0, w = 0;
    if (GetGlyphSize(vd->Glyph, vd->GlyphCount, h, w)) result = std::max(result, h);
    if (viewData.Alignment != taCenter && !vd->Caption.empty()) {
        TRect box, text = viewData.Bounds;
        CalcCheckRect(w, h, box, text, viewData.Alignment);
        TCanvas screen;
        const uint16_t layout = viewData.TextLayout == 3 ? dxCellTextMultiLine : dxCellTextVCenter;
        const int measured = dxDrawCellText(&screen, vd->Caption, int(Utf8Length(vd->Caption)), text, text,
            layout | dxCellTextMeasure, viewData.BrushHandle, viewData.FontHandle, viewData.BackColor,
            viewData.FontColor);
        result = std::max(result, measured + 4);
    }
    return result;
}

const TdxInplaceCheckEditClass& dxInplaceCheckEditClass() {
    static const TdxInplaceCheckEditClass cls;
    return cls;
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceCheckEdit::TdxInplaceCheckEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceEdit(owner, editClass) {
    TControlStyle style = ControlStyle();
    style.Include(csSetCaption);
    style.Include(csDoubleClicks);
    // The click is the state's change (a toggle by mouse, Space or accelerator); the mouse's
    // own click on top of it would report one toggle twice.
    style.Exclude(csClickEvents);
    SetControlStyle(style);
}

TdxInplaceCheckEdit::~TdxInplaceCheckEdit() = default;

void TdxInplaceCheckEdit::SetFullFocusRect(bool v) {
    if (v == FFullFocusRect) return;
    FFullFocusRect = v;
    Invalidate();
}

TBitmap* TdxInplaceCheckEdit::GetGlyph() {
    if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
    return FGlyph.get();
}

void TdxInplaceCheckEdit::SetGlyph(TBitmap* value) {
    if (!value) {
        FGlyph.reset();
    } else {
        GetGlyph()->Assign(value);
    }
    StyleChanged();
}

void TdxInplaceCheckEdit::SetGlyphCount(int v) {
    if (v == FGlyphCount) return;
    FGlyphCount = v;
    if (FGlyph) StyleChanged();
}

void TdxInplaceCheckEdit::SetMultiLine(bool v) {
    if (v == FMultiLine) return;
    FMultiLine = v;
    StyleChanged();
}

void TdxInplaceCheckEdit::SetShowNullFieldStyle(TdxShowNullFieldStyle v) {
    if (v == FShowNullFieldStyle) return;
    FShowNullFieldStyle = v;
    Invalidate();
}

void TdxInplaceCheckEdit::SetState(TdxCheckBoxState v) {
    if (v == FState) return;
    FState = v;
    Invalidate();
    // Skipped while loading and inside SetEditValue, so loading or assigning a value fires neither
    // Click nor Change.
    if (!GetComponentState().Contains(csLoading) && !FSettingValue) Click();
}

void TdxInplaceCheckEdit::Toggle() {
    // Nothing changes when the editor cannot be modified. Unchecked goes to grayed only when
    // FAllowGrayed; grayed always goes to checked. Every toggle marks the editor modified.
    if (!CanModify()) return;
    switch (FState) {
    case cbsUnchecked: SetState(FAllowGrayed ? cbsGrayed : cbsChecked); break;
    case cbsChecked: SetState(cbsUnchecked); break;
    case cbsGrayed: SetState(cbsChecked); break;
    }
    SetModified(true);
}

void TdxInplaceCheckEdit::SetEditValue(const Variant& value) {
    const bool modified = GetModified();
    // FSettingValue is held true for the state change, and the earlier modified flag is put back
    // afterwards, so assigning a value neither clicks nor marks the editor modified.
    TRollback<bool> internal(FSettingValue, true);
    SetState(StateOf(value));
    SetModified(modified);
}

// Both give the state as an integer, the coding StateOf reads back.
void TdxInplaceCheckEdit::GetDisplayValue(Variant& value, bool) { value = Variant(int(FState)); }

void TdxInplaceCheckEdit::GetEditValue(Variant& value) { value = Variant(int(FState)); }

std::unique_ptr<TdxEditViewData> TdxInplaceCheckEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    // 3 is the value Draw and GetMinHeight test for multi-line text.
    vd->TextLayout = FMultiLine ? 3 : 1;
    if (auto* c = dynamic_cast<TdxCheckEditViewData*>(vd.get())) {
        c->Caption = GetText();
        c->NoFullFocusRect = !FFullFocusRect;
        c->Glyph = FGlyph.get();
        c->GlyphCount = FGlyphCount;
        c->NullStyle = FShowNullFieldStyle;
        c->Pressed = FPressed;
    }
    return vd;
}

void TdxInplaceCheckEdit::Click() {
    inherited::Click();
    // Every Click also raises Change, so one state change reports both.
    Change();
}

void TdxInplaceCheckEdit::SetPressed(bool v) {
    if (v == FPressed) return;
    FPressed = v;
    Invalidate();
}

void TdxInplaceCheckEdit::StopTracking() {
    // Ends a mouse press without toggling; MouseUp and WM_CANCELMODE both come here.
    if (!FTracking) return;
    FTracking = false;
    SetPressed(false);
    SetMouseCapture(false);
}

void TdxInplaceCheckEdit::KeyDown(WORD& key, TShiftState shift) {
    // Space only shows the box pressed; the toggle waits for key-up. Left and Right call
    // MoveFocusedColumn before the key is passed on.
    if (key == VK_SPACE && !FPressed) SetPressed(true);
    if (key == VK_LEFT) MoveFocusedColumn(true);
    if (key == VK_RIGHT) MoveFocusedColumn(false);
    inherited::KeyDown(key, shift);
}

void TdxInplaceCheckEdit::KeyUp(WORD& key, TShiftState shift) {
    // Only a Space released after its own key-down toggles, and only when the text is editable.
    if (key == VK_SPACE && FPressed) {
        SetPressed(false);
        if (IsTextEditable()) Toggle();
    }
    inherited::KeyUp(key, shift);
}

void TdxInplaceCheckEdit::KeyPress(char32_t& key) {
    // A space without its key-down (typing that started the editing) still toggles.
    if (key == U' ' && IsInplace() && !FPressed && IsTextEditable()) Toggle();
    inherited::KeyPress(key);
}

void TdxInplaceCheckEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // Capture keeps moves and the release coming after the pointer leaves; the box shows
        // pressed only while the pointer is inside the client area.
        SetMouseCapture(true);
        FTracking = true;
        SetPressed(PtInRect(GetClientRect(), Point(x, y)));
    }
    inherited::MouseDown(button, shift, x, y);
}

void TdxInplaceCheckEdit::MouseMove(TShiftState shift, int x, int y) {
    if (FTracking) SetPressed(PtInRect(GetClientRect(), Point(x, y)));
    inherited::MouseMove(shift, x, y);
}

void TdxInplaceCheckEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Read before StopTracking clears them: only a left release ending a tracked press with the
    // pointer inside toggles.
    const bool wasPressed = FPressed;
    const bool tracked = FTracking;
    StopTracking();
    if (tracked && button == mbLeft && wasPressed && IsTextEditable()) Toggle();
    inherited::MouseUp(button, shift, x, y);
}

void TdxInplaceCheckEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // A cancelled mode ends tracking without toggling.
    case WM_CANCELMODE: StopTracking(); break;
    case WM_GETDLGCODE:
        inherited::Dispatch(m);
        // In place the editor asks for arrows and all keys so the grid does not take them;
        // standalone it gives up DLGC_WANTCHARS.
        if (IsInplace()) m.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        else m.Result &= ~LRESULT(DLGC_WANTCHARS);
        return;
    case CM_DIALOGCHAR:
        // The toggle needs the focus to have arrived; Result 1 marks the character handled.
        if (IsAccel(m.WParam, GetText()) && CanFocus()) {
            SetFocus();
            if (Focused()) Toggle();
            m.Result = 1;
            return;
        }
        break;
    case CM_TEXTCHANGED:
        inherited::Dispatch(m);
        // The caption is drawn from the text, so a text change restyles the editor.
        StyleChanged();
        return;
    default: break;
    }
    inherited::Dispatch(m);
}
