/*
 * Implements the base in-place editor: a window that either stands on a form or is owned by a host
 * container (TCustomdxContainer) that shows it over a cell. Inside a host, keys, double clicks,
 * focus and the mouse wheel are routed to the container, and navigation keys validate the edit
 * first. For painting, CreateViewData gathers the colours, borders, button style, font and display
 * value, and the editor class's CalcViewInfo and Draw turn them into size, frame and pixels.
 * StyleChanged and RecalcSizeAndRegion redo this after each change to the look. FStoredValues
 * records which of alignment and read-only were set explicitly.
 */
#include "grid/editors/dxInplaceEdit.h"

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxStrings.h"
#include "platform/classes/Filer.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Shell.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceEdit, TWinControl)

namespace {
TShiftState Modifiers(TShiftState shift) {
    TShiftState m;
    // Only Shift, Alt and Ctrl are kept, so a test such as m == {ssShift} ignores held mouse
    // buttons.
    for (TShiftStateFlag f : {ssShift, ssAlt, ssCtrl})
        if (shift.Contains(f)) m.Include(f);
    return m;
}
}  // namespace

TdxInplaceEdit::TdxInplaceEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TWinControl(owner), FEditClass(editClass) {
    TCustomdxContainer* container = GetContainer();
    // Inside a host the container supplies the style; otherwise the class's style factory makes
    // it.
    if (IsInplace() && container) FStyle.reset(container->CreateEditStyle(this));
    else FStyle.reset(FEditClass.GetEditStyleClass()(this));
    if (IsInplace()) {
        SetParentColor(false);
        SetTabStop(false);
        // The host shows it over a cell (ShowInRect); until then it stays hidden.
        SetVisible(false);
    } else {
        // A stand-alone editor starts 121 by 21 pixels.
        SetBounds(GetLeft(), GetTop(), 121, 21);
        SetTabStop(true);
    }
}

TdxInplaceEdit::~TdxInplaceEdit() {
    // A controller that is being destroyed is not asked to drop the link.
    if (FStyleController && !FStyleController->GetComponentState().Contains(csDestroying)) {
        FStyleController->RemoveLink(this);
        FStyleController->RemoveFreeNotification(this);
    }
    FStyleController = nullptr;
    FStyle.reset();
}

TCustomdxContainer* TdxInplaceEdit::GetContainer() const {
    // Only an in-place editor has a host, and only when its owner is a container.
    return IsInplace() ? dynamic_cast<TCustomdxContainer*>(GetOwner()) : nullptr;
}

// Inside a host, shown means the flag set by ShowEdit and cleared by HideEdit, not window
// visibility.
bool TdxInplaceEdit::IsShown() const { return IsInplace() ? FShown : GetVisible(); }

// --- properties ---------------------------------------------------------------------------------

void TdxInplaceEdit::SetAlignment(TAlignment value) {
    // The explicit mark keeps RefreshDefaults from overriding it until RestoreDefaults clears all
    // marks.
    FStoredValues |= dxsvAlignment;
    InternalSetAlignment(value);
}

void TdxInplaceEdit::InternalSetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    // An existing window is rebuilt to take the new alignment.
    if (HandleAllocated()) RecreateWnd();
}

void TdxInplaceEdit::SetAutoSize(bool value) {
    if (value == FAutoSize) return;
    FAutoSize = value;
    StyleChanged();
}

// An explicitly set value wins; otherwise the data's read-only state applies.
bool TdxInplaceEdit::GetReadOnly() { return (FStoredValues & dxsvReadOnly) ? FReadOnly : GetDataReadOnly(); }

void TdxInplaceEdit::SetReadOnly(bool value) {
    FStoredValues |= dxsvReadOnly;
    InternalSetReadOnly(value);
}

void TdxInplaceEdit::SetTextOffsets(const TRect& offsets) {
    if (offsets == FTextOffsets) return;
    FTextOffsets = offsets;
    if (HandleAllocated()) RecreateWnd();
}

void TdxInplaceEdit::SetTransparent(bool v) {
    if (v == FTransparent) return;
    FTransparent = v;
    Invalidate();
}

void TdxInplaceEdit::SetStyleController(TdxEditStyleController* value) {
    if (value == FStyleController) return;
    if (FStyleController) {
        if (!FStyleController->GetComponentState().Contains(csDestroying)) FStyleController->RemoveLink(this);
        FStyleController->RemoveFreeNotification(this);
    }
    FStyleController = value;
    if (value) {
        value->AddLink(this);
        value->FreeNotification(this);
        // The new controller is told about the link; with none, the editor re-lays out at once.
        value->LinkChanged(this);
    } else {
        StyleChanged();
    }
}

void TdxInplaceEdit::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == FStyleController) {
        // The controller is being freed, so it is only forgotten, not called back.
        FStyleController = nullptr;
        StyleChanged();
    }
}

void TdxInplaceEdit::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    // An auto-sized stand-alone editor computes its own height, so Height is stored only
    // otherwise.
    const bool sizesItself = FAutoSize && !IsInplace();
    filer->DefineProperty(
        "Height", [this](TReader* r) { SetHeight(r->ReadInteger()); },
        [this](TWriter* w) { w->WriteInteger(GetHeight()); }, !sizesItself);
    // Sound: the whole set is stored, not only its low 8 bits, so an explicitly set
    // display format (0x100) survives storing and loading instead of falling back to the
    // kind's default.
    filer->DefineProperty(
        "StoredValues", [this](TReader* r) { FStoredValues = uint16_t(r->ReadInteger()); },
        [this](TWriter* w) { w->WriteInteger(FStoredValues); }, FStoredValues != 0);
}

// --- showing and hiding -------------------------------------------------------------------------

void TdxInplaceEdit::ShowInRect(const TRect& rect) {
    // Only a hosted editor shows this way, and an empty rectangle is ignored.
    if (!IsInplace() || IsRectEmpty(rect)) return;
    TRect r = rect;
    // The window is 2 pixels larger than the cell on each side; for example a 100 by 18 cell gives
    // 104 by 22 bounds.
    InflateRect(r, 2, 2);
    SetBoundsRect(r);
    const bool wasShown = FShown;
    ShowEdit();
    if (!Focused() && CanFocus()) SetFocus();
    SelectAll();
    // EditShown fires only when the editor was hidden before, and not while FQuietShowCount is
    // non-zero.
    if (!wasShown && FQuietShowCount == 0) EditShown();
}

void TdxInplaceEdit::ShowEdit() {
    if (IsInplace()) {
        // The window appears where the host placed it; the shown flag, not a visibility
        // change announced to the form, says that the editor is up.
        SetVisible(true);
        FShown = true;
    } else {
        Show();
    }
}

void TdxInplaceEdit::HideEdit() {
    if (!IsInplace()) {
        Hide();
        return;
    }
    FShown = false;
    // Before a visible window hides, it and the part of the container it covers are invalidated so
    // the cell underneath repaints.
    if (HandleAllocated() && IsWindowVisible(WindowHandle())) {
        InvalidateRect(WindowHandle(), nullptr, true);
        if (TCustomdxContainer* c = GetContainer(); c && c->HandleAllocated()) {
            const TRect area = GetBoundsRect();
            InvalidateRect(c->WindowHandle(), &area, false);
        }
    }
    SetVisible(false);
}

// --- values -------------------------------------------------------------------------------------

void TdxInplaceEdit::SetEditValue(const Variant& value) { SetText(VarToStr(value)); }

void TdxInplaceEdit::RefreshDefaults() {
    // Without a data definition only the read-only part applies.
    if (!(FStoredValues & dxsvReadOnly)) InternalSetReadOnly(GetDefaultReadOnly());
}

void TdxInplaceEdit::GetDisplayValue(Variant& value, bool) { value = Variant(GetText()); }

void TdxInplaceEdit::GetEditValue(Variant& value) { value = Variant(GetText()); }

void TdxInplaceEdit::RequestFocus(bool& handled) {
    // When the editor cannot take the focus, handled stays as it was.
    if (CanFocus()) {
        SetFocus();
        handled = true;
    }
}

bool TdxInplaceEdit::IsValidChar(char32_t key) {
    TCustomdxContainer* c = GetContainer();
    // A stand-alone editor accepts every character.
    return c ? c->IsEditorCharValid(key) : true;
}

void TdxInplaceEdit::Change() {
    if (OnChange) OnChange(this);
}

bool TdxInplaceEdit::CanModify() {
    // Read-only is checked first, then the host's permission.
    if (GetReadOnly()) return false;
    if (TCustomdxContainer* c = GetContainer()) return c->CanEditorModify();
    return true;
}

bool TdxInplaceEdit::IsTextChangingKey(WORD key, TShiftState shift) {
    const TShiftState m = Modifiers(shift);
    // Ctrl+V, Ctrl+X, Backspace, Delete and Shift+Insert count; the Ctrl test only checks
    // presence, so Ctrl+Shift+V counts too.
    return (m.Contains(ssCtrl) && (key == 'V' || key == 'X')) || key == VK_BACK || key == VK_DELETE ||
        (key == VK_INSERT && m == TShiftState{ssShift});
}

// Reads the live keyboard: Ctrl held without Alt, so AltGr (Ctrl+Alt) does not count.
bool TdxInplaceEdit::IsCtrlDown() { return GetAsyncKeyState(VK_CONTROL) < 0 && GetAsyncKeyState(VK_MENU) >= 0; }

void TdxInplaceEdit::MoveFocusedColumn(bool backward) {
    if (TCustomdxContainer* c = GetContainer()) c->MoveFocusedColumn(backward);
}

void TdxInplaceEdit::ResetEditText() {
    // Escape restores the text saved by SaveEscapeText or SetActive, but only when something
    // changed and the editor can undo.
    if (!GetModified() || !CanUndo()) return;
    SetText(FSavedText);
    SetModified(FSavedModified);
}

void TdxInplaceEdit::SaveEscapeText() {
    FSavedModified = GetModified();
    FSavedText = GetText();
}

void TdxInplaceEdit::SetActive(bool active) {
    const bool changed = active != FActive;
    // Inside a host the Escape text is saved on every call; a stand-alone editor saves it only
    // when its active state changes.
    if (IsInplace() || changed) {
        FSavedModified = GetModified();
        FSavedText = GetText();
    }
    // FActive is tracked only for a stand-alone editor.
    if (!IsInplace() && changed) {
        FActive = active;
        if (NeedsActiveRepaint()) Invalidate();
    }
}

void TdxInplaceEdit::RestoreDefaults() {
    FStoredValues = 0;
    InternalSetAlignment(GetDefaultAlignment());
    InternalSetReadOnly(GetDefaultReadOnly());
}

void TdxInplaceEdit::SetEditingText(const std::string& text) {
    if (CanModify()) SetText(text);
    SetModified(true);
}

void TdxInplaceEdit::ValidateEdit() {
    // An unmodified edit needs no check, and calls made while the container handles a key are
    // locked out.
    if (!GetModified() || FValidationLock != 0) return;
    std::string errorText = dxLoadStr(dxSInvalidInput);
    bool accept = true;
    // OnValidate may change the message and clear accept. A rejected value beeps, takes the focus
    // back when it can, and throws EdxEditInvalidInput with that message.
    if (OnValidate) OnValidate(this, errorText, accept);
    if (accept) return;
    MessageBeep(0);
    if (HandleAllocated() && IsWindowVisible(WindowHandle()) && CanFocus()) SetFocus();
    throw EdxEditInvalidInput(errorText);
}

// --- look ---------------------------------------------------------------------------------------

bool TdxInplaceEdit::NeedsActiveRepaint() {
    // No editor class of this system binds a data definition.
    return !GetEnabled();
}

// Highlighted under the mouse, or when focused and enabled.
bool TdxInplaceEdit::IsHighlighted() { return FMouseInside || (IsFocused() && GetEnabled()); }

bool TdxInplaceEdit::IsShowButtonAlways() {
    TCustomdxContainer* c = GetContainer();
    return c && c->IsShowButtonAlways();
}

std::unique_ptr<TdxEditViewData> TdxInplaceEdit::CreateViewData(bool forPaint) {
    auto vd = FEditClass.NewViewData();
    vd->Enabled = GetEnabled();
    vd->HasFocus = IsFocused();
    vd->Highlighted = IsHighlighted();
    vd->BorderColor = FStyle->GetBorderColor();
    vd->BorderStyle = FStyle->GetBorderStyle();
    // Hot tracking raises the border one step while highlighted: none to flat, single to thick,
    // flat to 3D.
    if (vd->Highlighted && FStyle->GetHotTrack()) {
        switch (vd->BorderStyle) {
        case xbsNone: vd->BorderStyle = xbsFlat; break;
        case xbsSingle: vd->BorderStyle = xbsThick; break;
        case xbsFlat: vd->BorderStyle = xbs3D; break;
        default: break;
        }
    }
    vd->ButtonStyle = FStyle->GetButtonStyle();
    // The default button style follows the border, after any hot-track raise.
    if (vd->ButtonStyle == btsDefault) {
        switch (vd->BorderStyle) {
        case xbsNone: vd->ButtonStyle = btsSimple; break;
        case xbsSingle: vd->ButtonStyle = btsHotFlat; break;
        case xbsFlat: vd->ButtonStyle = btsFlat; break;
        default: vd->ButtonStyle = bts3D; break;
        }
    }
    const TdxEditButtonTransparence bt = FStyle->GetButtonTransparence();
    // ebtAlways is always transparent; ebtInactive only when not highlighted.
    vd->ButtonsTransparent = bt == ebtAlways || (bt == ebtInactive && !vd->Highlighted);
    vd->Edges = FStyle->GetEdges();
    vd->Shadow = FStyle->GetShadow();
    // A transparent editor still paints its background while focused.
    vd->Transparent = FTransparent && !vd->HasFocus;
    vd->Bounds = Rect(0, 0, GetWidth(), GetHeight());
    vd->TextMargins = FTextOffsets;
    vd->TextLayout = 0;
    vd->FontHandle = GetFont()->Data();
    if (vd->Enabled) {
        vd->BackColor = ColorToRGB(GetColor());
        vd->BrushHandle = TBrushData{};
        vd->BrushHandle.Color = vd->BackColor;
        vd->FontColor = ColorToRGB(GetFont()->GetColor());
    } else {
        // A disabled editor uses the button-face background and shadow-coloured text, whatever its
        // colour properties say.
        vd->BrushHandle = GetSysColorBrush(COLOR_BTNFACE);
        vd->BackColor = ColorToRGB(clBtnFace);
        vd->FontColor = ColorToRGB(clBtnShadow);
    }
    vd->Alignment = FAlignment;
    vd->HasEditWindow = HasEditWindow();
    vd->ValueLength = 0;
    GetDisplayValue(vd->Value, forPaint);
    vd->Cursor = GetCursor();
    return vd;
}

void TdxInplaceEdit::RecalcSizeAndRegion() {
    if (!HandleAllocated()) return;
    static thread_local bool busy = false;  // the size change below reports WM_SIZE back
    if (busy) return;
    TRollback<bool> guard(busy, true);
    auto vd = CreateViewData(false);
    TdxEditViewInfo info;
    // The class computes the bounds; only a stand-alone editor sizes itself.
    FEditClass.CalcViewInfo(*vd, FAutoSize && !IsInplace(), info);
    SetBounds(GetLeft(), GetTop(), info.Bounds.Width(), info.Bounds.Height());
    TRegion region;
    // When the view info yields a region, it becomes the window's outline; otherwise any region is
    // removed.
    if (dxEditViewInfoRegion(info, region)) SetWindowRgn(WindowHandle(), &region, true);
    else SetWindowRgn(WindowHandle(), nullptr, true);
}

void TdxInplaceEdit::StyleChanged() {
    // Size and region come first, then the frame and non-client repaint, so the border matches the
    // new size.
    RecalcSizeAndRegion();
    if (!HandleAllocated()) return;
    RecalcFrame();
    Perform(WM_NCPAINT, 0, 0);
    Invalidate();
}

void TdxInplaceEdit::HotTrackChanged() {
    if (GetComponentState().Contains(csDestroying)) return;
    const TdxEditButtonTransparence bt = FStyle->GetButtonTransparence();
    // Re-layout is needed only when the look changes with the focus or the mouse.
    if (FStyle->GetHotTrack() || bt == ebtInactive || bt == ebtAlways || bt == ebtHideInactive) {
        RecalcSizeAndRegion();
        if (HandleAllocated()) {
            RecalcFrame();
            Perform(WM_NCPAINT, 0, 0);
        }
    }
}

void TdxInplaceEdit::FocusChanged() {
    HotTrackChanged();
    if (IsPaintedOnly()) Invalidate();
}

void TdxInplaceEdit::FocusLost(HWND newFocus) {
    HotTrackChanged();
    if (IsPaintedOnly()) Invalidate();
    // The host's selection repaints unless the focus goes to the host itself.
    if (TCustomdxContainer* c = GetContainer(); c && (!c->HandleAllocated() || newFocus != c->WindowHandle()))
        c->InvalidateSelection();
}

// --- keys ---------------------------------------------------------------------------------------

void TdxInplaceEdit::KeyDown(WORD& key, TShiftState shift) {
    // Escape restores the text before anything else, inside a host or not.
    if (key == VK_ESCAPE) ResetEditText();
    TCustomdxContainer* c = GetContainer();
    if (!c) {
        // Stand-alone, a text-changing key on an editor that may not change is swallowed.
        if (IsTextChangingKey(key, shift) && (!IsTextEditable() || !CanModify())) key = 0;
        if (key == VK_RETURN && ValidateOnEnter()) ValidateEdit();
        inherited::KeyDown(key, shift);
        return;
    }
    const TShiftState mods = Modifiers(shift);
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    // Navigation keys validate before they leave the cell; a rejected value throws, and the key
    // goes no further.
    case VK_INSERT: ValidateEdit(); break;
    default: break;
    }
    // What the container does with the key must not validate again.
    TRollback<int> lock(FValidationLock, FValidationLock + 1);
    // Tab without Alt, Enter, Escape, Page Up and Down, Up, Down and a bare Insert belong to the
    // container and are consumed.
    const bool toContainer = (key == VK_TAB && !mods.Contains(ssAlt)) || key == VK_RETURN || key == VK_ESCAPE ||
        key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN || (key == VK_INSERT && mods.Empty());
    if (toContainer) {
        c->KeyDown(key, shift);
        key = 0;
    } else if (key == VK_INSERT && mods == TShiftState{ssShift}) {
        // Shift+Insert pastes only when the host allows editing.
        if (!c->CanEditorModify()) key = 0;
    } else if (key == VK_F2) {
        c->EditorKeyDown(key, shift);
        // When the container leaves F2 untouched, the caret moves to the end and nothing else
        // happens.
        if (key == VK_F2) {
            MoveCaretToEnd();
            return;
        }
    }
    if (key == VK_DELETE && !c->CanEditorModify()) key = 0;
    if (key == 0) return;
    // Remaining keys go through the container's editor hook, which may consume them.
    c->EditorKeyDown(key, shift);
    if (key != 0 && IsTextChangingKey(key, shift) && (!IsTextEditable() || !CanModify())) key = 0;
    inherited::KeyDown(key, shift);
}

void TdxInplaceEdit::KeyPress(char32_t& key) {
    TCustomdxContainer* c = GetContainer();
    if (c) c->KeyPress(key);
    // Every printable character, not only the 8-bit range.
    if (key >= 32 && key != 127 && !IsValidChar(key)) {
        key = 0;
        MessageBeep(0);
    }
    // The Tab character is dropped unless the host wants tabs, and the Escape character is always
    // dropped.
    if (c && key == 9 && !c->WantTabs()) key = 0;
    if (key == 27) key = 0;
    // Typing into an edit window that may not change is blocked.
    if ((key == 9 || key >= 32) && HasEditWindow() && !CanModify()) key = 0;
    if (key != 0) inherited::KeyPress(key);
}

void TdxInplaceEdit::KeyUp(WORD& key, TShiftState shift) {
    if (TCustomdxContainer* c = GetContainer()) c->KeyUp(key, shift);
    else inherited::KeyUp(key, shift);
}

void TdxInplaceEdit::DblClick() {
    if (TCustomdxContainer* c = GetContainer()) c->DblClick();
    else inherited::DblClick();
}

// --- painting -----------------------------------------------------------------------------------

void TdxInplaceEdit::PaintWindow(HDC dc) {
    const TRect client = GetClientRect();
    if (client.Width() > 0) {
        auto vd = CreateViewData(true);
        FEditClass.Draw(dc, client, *vd, true);
    }
    inherited::PaintWindow(dc);
}

// --- messages -----------------------------------------------------------------------------------

void TdxInplaceEdit::WndProc(TMessage& m) {
    TCustomdxContainer* c = GetContainer();
    if (!c) {
        if (m.Msg == WM_SETFOCUS) FocusChanged();
        if (m.Msg == WM_KILLFOCUS) FocusLost(reinterpret_cast<HWND>(m.WParam));
        inherited::WndProc(m);
        return;
    }
    switch (m.Msg) {
    case WM_SETFOCUS: {
        // The form keeps the grid as its focused control while its editor has the focus.
        TCustomForm* form = GetParentForm(this);
        // The focus message is processed only when the form took the host as its focused control,
        // or the host is itself taking the focus.
        if (!form || form->SetFocusedControl(c) || c->ControlState().Contains(csFocusing)) Dispatch(m);
        c->InvalidateSelection();
        FocusChanged();
        return;
    }
    case WM_KILLFOCUS: FocusLost(reinterpret_cast<HWND>(m.WParam)); break;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
        // Keys are dropped while the host reports that the editor's cell changed.
        if (c->IsEditorCellChanged()) return;
        break;
    case WM_LBUTTONDOWN:
        // For an immediate editor, a press within the double-click time of FClickTime becomes a
        // double click. The unsigned difference survives message-time wrap-around, and resetting
        // FClickTime keeps a third press from doubling again.
        if (c->IsImmediateEditor() && uint32_t(GetMessageTime() - FClickTime) < GetDoubleClickTime()) {
            m.Msg = WM_LBUTTONDBLCLK;
            FClickTime = 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (!HandlesMouseWheel()) {
            // The host cancels any mode and scrolls by the wheel turn itself.
            c->Perform(CM_CANCELMODE, 0, LPARAM(this));
            c->Perform(WM_MOUSEWHEEL, m.WParam, m.LParam);
            // Sound: the editor's own handling (its wheel events) runs, but the turn does not
            // travel on to the parent window as well. The host has just scrolled by it; passing
            // it up too would scroll the grid twice for one notch.
            DoMouseWheel(KeysToShiftState(LoWord(m.WParam)), int16_t(HiWord(m.WParam)), PointFromLParam(m.LParam));
            m.Result = 1;
            return;
        }
        break;
    default: break;
    }
    inherited::WndProc(m);
}

void TdxInplaceEdit::Dispatch(TMessage& m) {
    TCustomdxContainer* c = GetContainer();
    switch (m.Msg) {
    case WM_KEYDOWN:
        // For Enter, and for Tab when the host does not take tabs, the pending WM_CHAR is removed
        // so the edit window never receives that character.
        if (c && HandleAllocated() && (m.WParam == VK_RETURN || (m.WParam == VK_TAB && !c->WantTabs())))
            dxKillMessage(WindowHandle(), WM_CHAR);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // An editor without an edit window takes the focus on any button press.
        if (!HasEditWindow() && !GetComponentState().Contains(csDesigning) && !Focused() && CanFocus()) SetFocus();
        break;
    case WM_CLEAR:
    case WM_CUT:
    case WM_PASTE:
        // Clipboard edits are refused when the editor may not change.
        if (!CanModify()) return;
        break;
    case WM_IME_COMPOSITION:
        // Finished IME input is refused the same way.
        if ((m.LParam & GCS_RESULTSTR) && HasEditWindow() && !CanModify()) return;
        break;
    case WM_GETDLGCODE:
        inherited::Dispatch(m);
        m.Result |= DLGC_WANTCHARS;
        if (c) {
            // Inside a host every key is wanted, and Tab only when the host takes tabs.
            m.Result |= DLGC_WANTALLKEYS;
            if (c->WantTabs()) m.Result |= DLGC_WANTTAB;
            else m.Result &= ~LRESULT(DLGC_WANTTAB);
        }
        return;
    case WM_ERASEBKGND:
        // Only an enabled edit window erases its background; otherwise erasing is reported done
        // and painting covers everything.
        if (HasEditWindow() && GetEnabled()) break;
        m.Result = 1;
        return;
    case WM_NCCALCSIZE: {
        TRect& r = TWMNCCalcSize(m).Rect();
        auto vd = CreateViewData(false);
        vd->Bounds = Rect(0, 0, r.Width(), r.Height());
        TdxEditViewInfo info;
        FEditClass.CalcViewInfo(*vd, false, info);
        // The client area shrinks by the border the class computed; for example insets of 2 on a
        // rectangle from 0 to 100 leave a client from 2 to 98.
        r.Left += info.ClientRect.Left - info.Bounds.Left;
        r.Top += info.ClientRect.Top - info.Bounds.Top;
        r.Right -= info.Bounds.Right - info.ClientRect.Right;
        r.Bottom -= info.Bounds.Bottom - info.ClientRect.Bottom;
        // The client width never goes negative.
        if (r.Left > r.Right) r.Right = r.Left;
        m.Result = 0;
        return;
    }
    case WM_NCPAINT: {
        inherited::Dispatch(m);
        if (HDC dc = TWMPaint(m).DC()) {
            auto vd = CreateViewData(false);
            TdxEditViewInfo info;
            FEditClass.CalcViewInfo(*vd, false, info);
            FEditClass.DrawBorder(dc, info, *vd);
            // The corner square between two scroll bars, inside the border.
            const int32_t style = GetWindowLong(WindowHandle(), GWL_STYLE);
            if ((style & WS_HSCROLL) && (style & WS_VSCROLL)) {
                const TRect& c = info.ClientRect;
                const TRect box = Rect(c.Right - GetSystemMetrics(SM_CXVSCROLL),
                    c.Bottom - GetSystemMetrics(SM_CYHSCROLL), c.Right, c.Bottom);
                FillRect(dc, box, GetSysColorBrush(COLOR_BTNFACE));
            }
        }
        return;
    }
    case WM_PAINT: {
        HDC dc = TWMPaint(m).DC();
        // Painted here only when inactive, needing an active repaint and without an edit window;
        // every other case uses normal painting.
        if (!dc || FActive || !NeedsActiveRepaint() || HasEditWindow()) break;
        auto vd = CreateViewData(true);
        // When painting a copy, the editor is drawn over its full bounds into the given device
        // context.
        if (ControlState().Contains(csPaintCopy)) FEditClass.DrawEditor(dc, vd->Bounds, *vd, nullptr);
        else FEditClass.Draw(dc, GetClientRect(), *vd, false);
        return;
    }
    case WM_SETCURSOR: {
        // Only client-area hits on this window are considered.
        if (HandleAllocated() && reinterpret_cast<HWND>(m.WParam) == WindowHandle() &&
            int16_t(LoWord(uintptr_t(m.LParam))) == HTCLIENT) {
            TPoint p;
            GetCursorPos(p);
            auto vd = CreateViewData(false);
            const TCursor cursor = FEditClass.GetCursorAt(p.X, p.Y, *vd);
            if (cursor != crDefault) {
                // The window's cursor for this one answer; its own Cursor comes back after.
                const TCursor own = GetCursor();
                SetCursor(cursor);
                inherited::Dispatch(m);
                SetCursor(own);
                m.Result = 1;
                return;
            }
        }
        break;
    }
    case WM_SIZE:
    case CM_FONTCHANGED:
        inherited::Dispatch(m);
        // A size or font change re-measures the editor.
        RecalcSizeAndRegion();
        return;
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED:
        inherited::Dispatch(m);
        StyleChanged();
        return;
    case CM_ENTER: SetActive(true); break;
    case CM_EXIT:
        // Leaving validates first; if validation throws, SetActive(false) does not run.
        ValidateEdit();
        SetActive(false);
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
        inherited::Dispatch(m);
        const bool enter = m.Msg == CM_MOUSEENTER;
        SetMouseInside(enter);
        HotTrackChanged();
        if (enter && OnMouseEnter) OnMouseEnter(this);
        if (!enter && OnMouseLeave) OnMouseLeave(this);
        return;
    }
    case CM_SHOWINGCHANGED:
        // Inside a host, showing changes are swallowed; the host controls visibility.
        if (c) return;
        break;
    case CM_TEXTCHANGED:
        inherited::Dispatch(m);
        // An editor without an edit window repaints to show the new text.
        if (!HasEditWindow()) Invalidate();
        return;
    default: break;
    }
    inherited::Dispatch(m);
}
