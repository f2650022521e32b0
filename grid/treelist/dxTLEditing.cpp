// In-place editing: the tree list hosts one editor window over the focused cell while it is in
// the editing state. The editor is created (or reused) for the focused column, loaded from the
// cell, placed in the cell's rectangle and, when hidden, posts its value back (AssignEditValue
// only when modified, OnEdited always). The delayed editor (a click on the already focused cell)
// waits one double-click time on a timer shared by every tree list, so that a double click can
// still toggle the node instead.

#include "grid/editors/dxInplaceEdit.h"
#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLEdit.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceTreeListTextEdit, TdxInplaceTextEdit)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceTreeListMaskEdit, TdxInplaceMaskEdit)
KAROMIL_IMPLEMENT_CLASS(TdxTreeListEditStyle, TdxEditStyle)

namespace {

constexpr uintptr_t kEditorTimer = 2;
// The tree list whose delayed-editor timer runs; one for the whole process.
TCustomdxTreeList* gEditorTimerOwner = nullptr;

}  // namespace

// --- the style of hosted editors ----------------------------------------------------------------

TdxTreeListEditStyle::TdxTreeListEditStyle(TdxInplaceEdit* edit, TCustomdxTreeList* treeList)
    : TdxEditStyle(edit), FTreeList(treeList) {}

TdxEditBorderStyle TdxTreeListEditStyle::GetDefaultBorderStyle() const {
    return FTreeList && FTreeList->GetShowGrid() ? xbsNone : xbsSingle;
}

TdxEditButtonViewStyle TdxTreeListEditStyle::GetDefaultButtonStyle() const {
    if (!FTreeList) return bts3D;
    switch (FTreeList->GetLookAndFeel()) {
    case lfFlat: return btsFlat;
    case lfUltraFlat: return btsHotFlat;
    default: return bts3D;
    }
}

// --- host answers ---------------------------------------------------------------------------------

TdxEditStyle* TCustomdxTreeList::CreateEditStyle(TdxInplaceEdit* edit) { return new TdxTreeListEditStyle(edit, this); }

TColor TCustomdxTreeList::GetEditColor() {
    TColor color = GetColor();
    if (GetFocusedColumn() >= 0) {
        const int header = GetFocusedAbsoluteColumn();
        if (header >= 0) color = GetColumnColor(header);
    }
    if (OnGetEditColor) OnGetEditColor(this, color);
    return color;
}

TFont* TCustomdxTreeList::GetEditFont() {
    if (GetFocusedColumn() >= 0) {
        const int header = GetFocusedAbsoluteColumn();
        if (header >= 0 && IsColumnFontAssigned(header)) return GetColumnFont(header);
    }
    return GetFont();
}

bool TCustomdxTreeList::IsEditorCellChanged() { return GetFocusedColumn() != FEditorInitColumn; }

void TCustomdxTreeList::MoveFocusedColumn(bool backward) {
    CloseEditor();
    const int column = GetFocusedVisibleColumn() + (backward ? -1 : 1);
    SetFocusedColumn(column);
}

bool TCustomdxTreeList::IsEditorShowing() {
    return FState == tsEditing && !GetComponentState().Contains(csDesigning) && !IsUpdating() && HandleAllocated();
}

// --- editor hooks ---------------------------------------------------------------------------------

TdxInplaceEdit* TCustomdxTreeList::CreateEditor(int column) {
    (void)column;
    return new TdxInplaceTreeListTextEdit(this);
}

void TCustomdxTreeList::InitEditor(TdxInplaceEdit* editor) {
    editor->SetCloseFlag(false);
    // Every colour of a 32-bit surface can be shown: the nearest colour is the colour itself.
    editor->SetColor(ColorToRGB(GetEditColor()));
    editor->GetFont()->Assign(GetEditFont());
    editor->SetTextOffsets(TRect(1, 0, 0, 0));
}

void TCustomdxTreeList::InitEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    (void)node;
    value = Variant(std::string());
    editor->SetEditValue(value);
}

void TCustomdxTreeList::GetEditorText(std::string& text) {
    text.clear();
    if (FState == tsEditing && FInplaceEdit) FInplaceEdit->GetDisplayText(text);
}

void TCustomdxTreeList::SetEditorText(const std::string& text) {
    if (FState == tsEditing && FInplaceEdit) FInplaceEdit->SetEditingText(text);
}

// --- showing ----------------------------------------------------------------------------------------

void TCustomdxTreeList::ShowEditor() {
    if (!IsEditing() || IsRowSelect() || !FFocused) return;
    bool allow = true;
    if (IsNewItemRowActive()) DoNewItemRowEditing(allow);
    else DoEditing(FFocused, allow);
    if (!allow) {
        FInplaceEdit = nullptr;
        FEditNode = nullptr;
        FEditColumn = -1;
        return;
    }
    if (FState != tsNormal || GetFocusedAbsoluteColumn() < 0) return;
    MakeColumnVisible(GetFocusedAbsoluteColumn());
    MakeNodeVisible(FFocused);
    SetState(tsEditing);
    // Sound: an editor that cannot be shown (no window yet, an update bracket) leaves the
    // normal state, not an editing state without an editor that no key could end.
    if (!UpdateEditorState(true) && FState == tsEditing && !(FInplaceEdit && FInplaceEdit->IsShown()))
        FState = tsNormal;
}

void TCustomdxTreeList::ShowEditorChar(char32_t key) {
    ShowEditor();
    if (FState != tsEditing || !FInplaceEdit || !FInplaceEdit->HandleAllocated()) return;
    const HWND editor = FInplaceEdit->WindowHandle();
    if (key == 22) PostMessage(editor, WM_PASTE, 0, 0);
    else if (key == 24) PostMessage(editor, WM_CUT, 0, 0);
    else PostMessage(editor, WM_CHAR, WPARAM(key), 0);
}

void TCustomdxTreeList::ShowEditorMouseDown(int x, int y) {
    ShowEditor();
    if (FState == tsEditing && FInplaceEdit) FInplaceEdit->ContainerMouseDown(x, y);
}

void TCustomdxTreeList::ShowEditorMouseUp() {
    ShowEditor();
    if (FState == tsEditing && FInplaceEdit) FInplaceEdit->ContainerMouseUp();
}

void TCustomdxTreeList::KillEditorTimer() {
    if (!gEditorTimerOwner) return;
    TCustomdxTreeList* const owner = gEditorTimerOwner;
    gEditorTimerOwner = nullptr;
    if (owner->HandleAllocated()) KillTimer(owner->WindowHandle(), kEditorTimer);
}

bool TCustomdxTreeList::IsEditorTimerRunning() noexcept { return gEditorTimerOwner != nullptr; }

void TCustomdxTreeList::StartEditorTimer() {
    if (gEditorTimerOwner || FState == tsEditing || !HandleAllocated()) return;
    gEditorTimerOwner = this;
    SetTimer(WindowHandle(), kEditorTimer, GetEditorDelay());
}

void TCustomdxTreeList::ForgetEditorTimer() noexcept {
    if (gEditorTimerOwner == this) gEditorTimerOwner = nullptr;
}

void TCustomdxTreeList::InitEditorForCell(TdxInplaceEdit* editor) {
    const int column = GetFocusedVisibleColumn();
    FEditColumn = column;
    FEditorInitColumn = GetFocusedColumn();
    FEditNode = FFocused;
    FInplaceEdit = editor;
    editor->SetParent(this);
    if (!FFocused) return;
    BeginEditorSetup();
    auto end = OnScopeExit([this] { EndEditorSetup(); });
    InitEditor(editor);
    Variant value;
    InitEditValue(FFocused, editor, value);
    editor->SetModified(false);
    if (IsDataReadOnly()) editor->SetReadOnly(true);
    editor->SetActive(true);
}

bool TCustomdxTreeList::UpdateEditorState(bool notify) {
    if (!IsEditorShowing()) return false;
    const int column = GetFocusedVisibleColumn();
    TdxInplaceEdit* editor = GetColumnEditor(column);
    if (editor) {
        if (editor != FInplaceEdit || column != FEditColumn || FFocused != FEditNode) {
            if (FInplaceEdit && FInplaceEdit->IsShown()) EndEditorCell(false);
            FState = tsEditing;
            InitEditorForCell(editor);
        }
    } else {
        // Another kind of editor may stand over the cell: it posts and goes first.
        if (FInplaceEdit && FInplaceEdit->IsShown()) {
            EndEditorCell(false);
            FState = tsEditing;
        }
        InitEditorForCell(CreateEditor(column));
    }
    TRect rect;
    GetEditorRect(FFocused, column, rect);
    if (IsEditorShowing()) {
        if (notify) {
            FInplaceEdit->ShowInRect(rect);
        } else {
            FInplaceEdit->BeginQuietShow();
            auto end = OnScopeExit([this] { FInplaceEdit->EndQuietShow(); });
            FInplaceEdit->ShowInRect(rect);
        }
        return true;
    }
    FEditNode = nullptr;
    FEditColumn = -1;
    return false;
}

void TCustomdxTreeList::UpdateEditor() {
    if (FFocusLoss) return;
    FEditNode = nullptr;
    FEditColumn = -1;
    UpdateEditorState(false);
}

// --- hiding -----------------------------------------------------------------------------------------

void TCustomdxTreeList::EndEditorCell(bool refocus) {
    TdxInplaceEdit* const editor = FInplaceEdit;
    if (!editor) return;
    editor->SetCloseFlag(true);
    const bool hadFocus = editor->Focused();
    auto finish = [&] {
        FEditNode = nullptr;
        FEditColumn = -1;
        editor->HideEdit();
        if ((refocus || hadFocus) && HandleAllocated() && IsWindowVisible(WindowHandle()) && !FFocusLoss && CanFocus())
            ::SetFocus(WindowHandle());  // the form already counts the control as focused
    };
    try {
        if (!editor->GetComponentState().Contains(csDestroying)) PostEditValue();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TCustomdxTreeList::EndEditing(bool refocus) {
    if (FState != tsEditing) return;
    // A refused value raises here and the editor stays open with it.
    if (FInplaceEdit && !IsDestroying()) FInplaceEdit->ValidateEdit();
    FState = tsNormal;
    EndEditorCell(refocus);
}

void TCustomdxTreeList::HideEditor() { EndEditing(false); }

void TCustomdxTreeList::CloseEditor() { EndEditing(true); }

void TCustomdxTreeList::ResetEditorCell() {
    FEditNode = nullptr;
    FEditColumn = -1;
    if (!IsDestroying()) CloseEditor();
}

// --- messages ---------------------------------------------------------------------------------------

bool TCustomdxTreeList::DispatchEditing(TMessage& message) {
    switch (message.Msg) {
    case WM_TIMER:
        if (message.WParam == 101) {
            DragExpandTimer();
            message.Result = 0;
            return true;
        }
        if (message.WParam != kEditorTimer) return false;
        KillEditorTimer();
        if (FState == tsNormal) ShowEditor();
        message.Result = 0;
        return true;
    case WM_LBUTTONDOWN:
        KillEditorTimer();
        inherited::Dispatch(message);
        if (FInplaceEdit) FInplaceEdit->SetClickTime(GetMessageTime());
        return true;
    case WM_SETFOCUS: {
        inherited::Dispatch(message);
        // Something to act on: the top row and, for cells, the first column.
        if (!FFocused && GetTopVisibleNode()) SetFocusedNode(GetTopVisibleNode());
        if (!IsRowSelect() && FFocusedColumn < 0 && GetAbsoluteIndex(0) >= 0) SetFocusedColumn(0);
        const HWND from = HWND(message.WParam);
        const bool fromEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && from == FInplaceEdit->WindowHandle();
        if (!fromEditor && !FFocusLoss) {
            if (FFocused) InvalidateNode(FFocused, false);
            UpdateEditorState(false);
        }
        return true;
    }
    case WM_KILLFOCUS: {
        inherited::Dispatch(message);
        const HWND to = HWND(message.WParam);
        const bool toEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && to == FInplaceEdit->WindowHandle();
        if (!toEditor) {
            if (FFocused) InvalidateNode(FFocused, false);
            if (FInplaceEdit) HideEditor();
            if (FState == tsRowDown) FState = tsNormal;
        }
        return true;
    }
    case WM_GETDLGCODE:
        // Arrows always; characters for editing and the search; Tab when the grid keeps it.
        message.Result = DLGC_WANTARROWS;
        if (IsEditing() || IsSearching() || (IsAutoSearch() && GetKeyState(VK_MENU) >= 0))
            message.Result |= DLGC_WANTCHARS;
        if (WantTabs()) message.Result |= DLGC_WANTTAB;
        return true;
    case CM_MOUSELEAVE:
        inherited::Dispatch(message);
        UpdateHotTrackAt(TdxTreeListHitInfo());
        return true;
    default: return false;
    }
}

void TCustomdxTreeList::SetNewItemRowActive(bool value) {
    if (!IsNewItemRowShown() || value == FNewItemRowActive) return;
    FNewItemRowActive = value;
    if (FFocused) InvalidateNode(FFocused, false);
    Invalidate();
}
