// Keys of the tree list: focus moves, selection by keyboard, the incremental search's own keys,
// expanding with * + -, Esc ending a sizing or dragging state, and the editor keys: F2 and
// (with tlxEnterShowEditor) Enter or typing open the editor; Enter, Tab, Esc and the vertical
// moves close it, Esc after the editor restored its text.

#include <algorithm>
#include <functional>

#include "grid/treelist/dxTL.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

bool IsSizingOrDragging(TdxTreeListState s) {
    switch (s) {
    case tsColumnSizing:
    case tsColumnDragging:
    case tsBandSizing:
    case tsBandDragging:
    case tsBandPanelSizing:
    case tsHeaderPanelSizing:
    case tsRowSizing: return true;
    default: return false;
    }
}

int VisibleColumns(TCustomdxTreeList& tree) {
    int n = 0;
    for (int b = 0; b < tree.GetBandCount(); ++b)
        for (int r = 0; r < tree.GetBandRowCount(b); ++r) n += tree.GetHeaderColCount(b, r);
    return n;
}

void FocusAndSelect(TCustomdxTreeList& tree, TdxTreeListNode* node) {
    if (!node) return;
    tree.ClearSelection();
    tree.SetFocusedNode(node);
    tree.SetNodeSelected(node, true);
}

// Page Up / Page Down, Home / End with their shared selection rules.
void KeyMoveWithRange(TCustomdxTreeList& tree, bool shift, const std::function<void()>& move) {
    const bool range = shift && tree.CanSelectNodeRange();
    if (range) {
        if (!tree.GetSelectionAnchor()) tree.SetSelectionAnchor(tree.GetFocusedNode());
    } else {
        tree.ClearSelection();
    }
    move();
    if (shift && tree.GetSelectionAnchor()) tree.SelectRange(tree.GetSelectionAnchor(), tree.GetFocusedNode());
}

// Keys the incremental search takes for itself.
bool IsSearchKey(WORD key, bool shifted, bool ctrl) {
    return key == VK_BACK || key == VK_DELETE || key == VK_ESCAPE || (key == VK_RETURN && (shifted || ctrl));
}
}  // namespace

void TCustomdxTreeList::KeyDown(WORD& key, TShiftState shift) {
    BeginSelection();
    auto end = OnScopeExit([this] { EndSelection(); });
    inherited::KeyDown(key, shift);
    if (!CanProcessKey()) key = 0;
    if (key == 0) return;
    if (IsSizingOrDragging(GetState())) {
        if (key == VK_ESCAPE) CancelState();
        return;
    }
    if (Count() == 0) return;
    const bool ctrl = shift.Contains(ssCtrl);
    bool shifted = shift.Contains(ssShift);

    // Keys that leave the editor: its value is posted first; Esc does nothing more.
    if (GetState() == tsEditing &&
        (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT || key == VK_UP ||
            key == VK_DOWN)) {
        CloseEditor();
        if (key == VK_ESCAPE) return;
    }

    // Down and Page Down leave the new-item row for the top row.
    if (IsNewItemRowActive() && (key == VK_NEXT || key == VK_DOWN)) {
        SetNewItemRowActive(false);
        if (TdxTreeListNode* top = GetTopVisibleNode()) SetFocusedNode(top);
        if (!ctrl && !shifted) {
            ClearSelection();
            SetSelectionAnchor(nullptr);
            if (GetFocusedNode()) SetNodeSelected(GetFocusedNode(), true);
        }
        return;
    }

    // The incremental search's own keys.
    if (IsSearching() && IsSearchKey(key, shifted, ctrl)) {
        SearchKeyDown(key, shifted);
        return;
    }

    const bool ctrlTable = ctrl &&
        !(shifted && CanSelectNodeRange() &&
            (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN));
    if (ctrlTable) {
        CtrlKeyDown(key);
        return;
    }

    TdxTreeListNode* const focused = GetFocusedNode();
    switch (key) {
    case VK_TAB: {
        if (shift.Contains(ssAlt)) break;
        TabKeyDown(shifted);
        shifted = false;
        break;
    }
    case VK_ESCAPE:
        ClearSelection();
        UpdateEditor();
        CloseEditor();
        break;
    case VK_RETURN:
        if (IsEnterThrough()) {
            const int next = NextTabStopColumn(GetFocusedVisibleColumn() + 1, true);
            if (next >= 0) SetFocusedColumn(next);
            else if (FocusNextNode(false)) SetFocusedColumn(std::max(NextTabStopColumn(0, true), 0));
            ShowEditor();
        }
        break;
    case VK_F2: ShowEditor(); break;
    case VK_PRIOR:
        KeyMoveWithRange(*this, shifted, [this] {
            if (IsFirstNode(GetFocusedNode()) && IsNewItemRowShown()) SetNewItemRowActive(true);
            else PageMove(-1);
        });
        break;
    case VK_NEXT: KeyMoveWithRange(*this, shifted, [this] { PageMove(1); }); break;
    case VK_END:
    case VK_HOME: {
        const bool toEnd = key == VK_END;
        if (IsRowSelect() || shifted)
            KeyMoveWithRange(*this, shifted, [&] { SetFocusedNode(toEnd ? GetLastNode() : GetFirstNode()); });
        else SetFocusedColumn(toEnd ? VisibleColumns(*this) - 1 : 0);
        break;
    }
    case VK_LEFT:
        if (!focused) break;
        if (IsRowSelect()) {
            MakeNodeVisible(focused);
            if (focused->GetExpanded()) focused->SetExpanded(false);
            else if (focused->GetParent() && focused->Index() == 0) FocusAndSelect(*this, focused->GetParent());
            else {
                ClearSelection();
                MoveFocusBy(-1);
            }
        } else if (GetFocusedVisibleColumn() > 0) {
            SetFocusedColumn(GetFocusedVisibleColumn() - 1);
        } else if (IsHorzThrough() && FocusPriorNode(false)) {
            SetFocusedColumn(VisibleColumns(*this) - 1);
        }
        break;
    case VK_RIGHT:
        if (!focused) break;
        if (IsRowSelect()) {
            MakeNodeVisible(focused);
            if (focused->GetExpanded() && focused->Count() > 0) FocusAndSelect(*this, focused->GetFirstChild());
            else if (focused->GetHasChildren()) focused->SetExpanded(true);
            else {
                ClearSelection();
                MoveFocusBy(1);
            }
        } else if (GetFocusedVisibleColumn() < VisibleColumns(*this) - 1) {
            SetFocusedColumn(GetFocusedVisibleColumn() + 1);
        } else if (IsHorzThrough() && FocusNextNode(false)) {
            SetFocusedColumn(0);
        }
        break;
    case VK_UP:
        if (IsVertThrough() && MoveWithinBandRows(true)) break;
        // From the first row up into the new-item row.
        if (IsFirstNode(focused) && IsNewItemRowShown()) SetNewItemRowActive(true);
        else MoveFocusBy(-1, shifted);
        break;
    case VK_DOWN:
        if (IsVertThrough() && MoveWithinBandRows(false)) break;
        MoveFocusBy(1, shifted);
        break;
    default: ShowEditorKey(key, shift); return;
    }
    if (GetSelectedCount() == 0 && GetFocusedNode()) SetNodeSelected(GetFocusedNode(), true);
}

// Ctrl with a key (not a Shift range move): moves to the ends, the pages and the columns'
// edges, toggles the focused row's selection, copies the selection.
void TCustomdxTreeList::CtrlKeyDown(WORD key) {
    FExtendedSelection = false;
    TdxTreeListNode* const focused = GetFocusedNode();
    switch (key) {
    case VK_SPACE:
        if (focused && (IsRowSelect() || !IsEditing())) {
            SetNodeSelected(focused, !IsNodeSelected(focused));
            SetSelectionAnchor(focused);
        }
        break;
    case VK_PRIOR: PageMove(-1); break;
    case VK_NEXT: PageMove(1); break;
    case VK_END: SetFocusedNode(GetLastNode()); break;
    case VK_HOME: SetFocusedNode(GetFirstNode()); break;
    case VK_LEFT: SetFocusedColumn(0); break;
    case VK_RIGHT: SetFocusedColumn(VisibleColumns(*this) - 1); break;
    case VK_UP:
        if (!IsFirstNode(focused)) SetFocusedAbsoluteIndex(GetFocusedAbsoluteIndex() - 1);
        else SetNewItemRowActive(true);
        break;
    case VK_DOWN: SetFocusedAbsoluteIndex(GetFocusedAbsoluteIndex() + 1); break;
    case VK_INSERT: CopySelectedToClipboard(); break;
    default: break;
    }
}

// Backspace, Delete, Esc and Shift/Ctrl+Enter while searching: the search text loses a
// character or all of it, the search ends, or the previous or next match is found.
void TCustomdxTreeList::SearchKeyDown(WORD key, bool shifted) {
    CheckSearchColumn();
    std::string text = GetSearchText();
    int direction = 0;
    if (key == VK_ESCAPE) {
        CancelSearch();
        return;
    }
    if (key == VK_BACK) {
        // One character, not one byte, goes.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    } else if (key == VK_DELETE) {
        text.clear();
    } else {
        direction = shifted ? 1 : 2;
    }
    DoIncrementalSearch(text, direction, false);
    SetSearchText(text);
}

// Tab and Shift+Tab: the next or previous row in row selection, else the next or previous
// tab-stop column (through to the next row when tabbing through).
void TCustomdxTreeList::TabKeyDown(bool shifted) {
    if (IsRowSelect()) {
        ClearSelection();
        if (shifted) MoveFocusBy(-1);
        else MoveFocusBy(1);
    } else {
        const int current = GetFocusedVisibleColumn();
        const int next = NextTabStopColumn(shifted ? current - 1 : current + 1, !shifted);
        if (next < 0 && IsTabThrough()) {
            const int wrap = NextTabStopColumn(shifted ? VisibleColumns(*this) - 1 : 0, !shifted);
            if (shifted ? FocusPriorNode(false) : FocusNextNode(false)) SetFocusedColumn(std::max(wrap, 0));
        } else if (next >= 0) {
            SetFocusedColumn(next);
        }
    }
}

void TCustomdxTreeList::KeyPress(char32_t& key) {
    constexpr char32_t back = 8, tab = 9, enter = 13, esc = 27;
    const bool ctrlOnly = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (GetState() == tsNormal && !IsSearching() && IsAutoSearch() && key != back && key != tab && key != enter &&
        key != esc && !ctrlOnly)
        StartSearch(-1, std::string());
    if (IsSearching() || !IsEnterShowEditor() || GetState() == tsEditing) {
        inherited::KeyPress(key);
    } else if (key == enter) {
        ShowEditor();
        if (GetState() == tsEditing) key = 0;
    } else if (key == back || key == 22 || key == 24 || (key >= 32 && key != 127)) {
        // Sound: every printable character opens the editor, not only the 8-bit range,
        // so that a Czech letter typed into a cell is not lost.
        ShowEditorChar(key);
        if (!GetInplaceEdit() || GetState() != tsEditing) inherited::KeyPress(key);
        else key = 0;
    } else {
        inherited::KeyPress(key);
    }
    if (key == 0) return;
    TdxTreeListNode* const focused = GetFocusedNode();
    if (GetState() != tsEditing && focused) {
        if (key == 3 && HasOptionEx(tlxAutoCopySelectedToClipboard)) {
            CopySelectedToClipboard();
        } else if (key == '*') {
            if (focused->GetHasChildren()) focused->Expand(true);
        } else if (key == '+') {
            MakeNodeVisible(focused);
            focused->SetExpanded(true);
        } else if (key == '-') {
            MakeNodeVisible(focused);
            focused->SetExpanded(false);
        }
    }
    if (IsSearching() && key > 31 && !ctrlOnly) {
        CheckSearchColumn();
        std::string text = GetSearchText();
        Utf8Append(text, key);
        DoIncrementalSearch(text, 0, false);
        SetSearchText(text);
    }
}
