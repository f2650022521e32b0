// The option sets and the clamped display properties of the tree list.

#include <algorithm>

#include "grid/treelist/dxTL.h"
#include "grid/treelist/dxTLPrivate.h"
#include "platform/rtl/ScopeGuard.h"

// The order matters: sort order forgotten, editor hidden and an update bracket opened before
// anything changes. KeepAutoWidths then runs while the old options are still in force. Unless
// loading, the selection shrinks to the focused node afterwards.
void TCustomdxTreeList::SetOptions(uint32_t value) {
    if (value == FOptions) return;
    ForgetSortOrder();  // case-insensitivity and multi-sort change what a sort goes by
    HideEditor();
    BeginUpdate();
    // The guard closes the bracket on every exit: the csLoading return, the normal end and an
    // exception.
    auto end = OnScopeExit([this] { EndUpdate(); });
    const uint32_t old = FOptions;
    // Row selection and inverted selection exclude each other. SetOptionsEx does not call back
    // here, because its new value lacks tlxInvertSelect.
    if (value & tloRowSelect) SetOptionsEx(FOptionsEx & ~tlxInvertSelect);
    if ((value & tloAutoSort) && !(old & tloAutoSort)) ClearSortedColumns();
    // Must run before FOptions changes, so that the widths auto width computed are still the ones
    // read.
    if (HasOptionEx(tlxKeepColumnWidth) && (old & tloAutoWidth) && !(value & tloAutoWidth)) KeepAutoWidths();
    FOptions = value;
    FFocusedAbsoluteColumn = -1;  // row selection changes which column counts as focused
    // While loading, the selection and focused column are left as they are, since the nodes may
    // not exist yet.
    if (GetComponentState().Contains(csLoading)) return;
    ClearSelection();
    if (TdxTreeListNode* focused = GetFocusedNode()) focused->SetSelected(true);
    // Without row selection some column must be focused, so a missing one becomes column 0.
    if (!IsRowSelect() && GetFocusedColumn() == -1) FFocusedColumn = 0;
}

// The counterpart of SetOptions, with the same sort, editor and update-bracket order. Inverted
// selection switches row selection off through SetOptions.
void TCustomdxTreeList::SetOptionsEx(uint32_t value) {
    if (value == FOptionsEx) return;
    ForgetSortOrder();
    HideEditor();
    BeginUpdate();
    auto end = OnScopeExit([this] { EndUpdate(); });
    const uint32_t old = FOptionsEx;
    if (value & tlxInvertSelect) SetOptions(FOptions & ~tloRowSelect);
    // Leaving multi-sort, or switching ANSI sorting either way, clears the sorted columns, because
    // the existing sort keys no longer match the rule.
    if (((old & tlxMultiSort) && !(value & tlxMultiSort)) || ((old ^ value) & tlxAnsiSort)) ClearSortedColumns();
    FOptionsEx = value;
    if ((value & tlxAutoHeaderPanelHeight) && !(old & tlxAutoHeaderPanelHeight)) CalcAutoHeaderPanelRowCount();
    // Turning automatic search off also ends a search that is running.
    if (FPrivate->Search.Active && !(value & tlxAutoSearch)) FPrivate->Search.Active = false;
}

void TCustomdxTreeList::KeepAutoWidths() {
    // Auto width is being switched off: the widths it computed become the stored ones.
    if (GetBandCount() == 0) return;
    // A single band whose one header takes the band's width stores that header's width less the
    // group indent. Any other layout stores band 0's width as it stands.
    if (IsBandHeaderWidth() && GetBandCount() == 1 && GetBandRowCount(0) > 0 && GetHeaderColCount(0, 0) > 0) {
        const int header = GetHeaderAbsoluteIndex(0, 0, 0);
        SetHeaderWidth(header, GetHeaderWidth(header) - GetGroupIndent());
        return;
    }
    SetBandWidth(0, GetBandWidth(0));
}

// Shared by the boolean layout properties: only a real change relays the layout.
void TCustomdxTreeList::SetLayoutFlag(bool& flag, bool value) {
    if (flag == value) return;
    flag = value;
    LayoutChanged();
}

// The fixed band line is at least 1 pixel; a smaller value is stored as 1.
void TCustomdxTreeList::SetFixedBandLineWidth(int value) {
    value = std::max(value, 1);
    if (value == FFixedBandLineWidth) return;
    FFixedBandLineWidth = value;
    LayoutChanged();
}

void TCustomdxTreeList::SetIndentDesc(int value) {
    value = std::max(value, 0);
    if (value == FIndentDesc) return;
    FIndentDesc = value;
    LayoutChanged();
}

// Clamped to -1 and above; an input of -5 is stored as -1.
void TCustomdxTreeList::SetMaxRowLineCount(int value) {
    value = std::max(value, -1);
    if (value == FMaxRowLineCount) return;
    FMaxRowLineCount = value;
    LayoutChanged();
}

void TCustomdxTreeList::SetPreviewLines(int value) {
    value = std::max(value, -1);
    if (value == FPreviewLines) return;
    FPreviewLines = value;
    LayoutChanged();
}

void TCustomdxTreeList::SetRowSeparatorLineWidth(int value) {
    value = std::max(value, 1);
    if (value == FRowSeparatorLineWidth) return;
    FRowSeparatorLineWidth = value;
    LayoutChanged();
}

// The first assignment always relays the layout and marks the height as assigned, even when it
// equals the current value.
void TCustomdxTreeList::SetDefaultRowHeight(int value) {
    if (value == FDefaultRowHeight && FDefaultRowHeightAssigned) return;
    FDefaultRowHeight = value;
    FDefaultRowHeightAssigned = true;
    LayoutChanged();
}

void TCustomdxTreeList::SetLookAndFeel(TdxLookAndFeel value) {
    if (value == FLookAndFeel) return;
    // During destruction the editor is not touched; otherwise the editor's cell is forgotten and
    // the editor hidden before the look changes.
    if (!IsDestroying()) {
        ForgetEditorCell(nullptr);
        HideEditor();
    }
    FLookAndFeel = value;
    LayoutChanged();
}
