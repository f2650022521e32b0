// Grouping of the data-aware grid: the list of group columns, the grouping-change bracket, the
// group panel (geometry, painting, mouse and header drops), its slide, and the grid's values
// in the stored layout.

#include <algorithm>
#include <map>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/editors/dxRegIniWrapper.h"
#include "grid/treelist/dxTLDraw.h"
#include "grid/treelist/dxTLLayout.h"
#include "grid/treelist/dxTLUnit.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// --- the group column list -----------------------------------------------------------------------

bool TCustomdxDBGrid::DoAddGroupColumn(TdxDBTreeListColumn* column) {
    // Decides whether the column may join the group list. The cheap refusals run first, and the
    // user's event sees allow only when every rule has passed, so it can veto a column but never
    // admit one the rules refused.
    if (GetDefaultFields() || !column) return false;
    // While RefreshGrouping rebuilds the list from stored indexes, the per-column rules are
    // skipped. The duplicate checks below still apply.
    if (!FRebuildingGroups) {
        if (column->GetDisableGrouping()) return false;
        if (dynamic_cast<TBlobField*>(column->GetField())) return false;
        // Refuses the column when it is the only visible one, since InsertGroupColumn may hide
        // what it groups. For example, if visible counts 1 and this column is visible, the add
        // fails.
        int visible = 0;
        for (int i = 0; i < GetColumnCount(); ++i)
            if (GetColumn(i)->GetVisible()) ++visible;
        if (visible == 1 && column->GetVisible()) return false;
    }
    if (std::find(GroupColumns().begin(), GroupColumns().end(), column) != GroupColumns().end()) return false;
    // Two columns bound to one field never group together. A second column on an already grouped
    // field is refused even though it is a different object.
    if (TField* field = column->GetField())
        for (TdxDBTreeListColumn* g : GroupColumns())
            if (g->GetField() == field) return false;
    bool allow = true;
    if (OnAddGroupColumn) OnAddGroupColumn(this, column, allow);
    return allow;
}

void TCustomdxDBGrid::DoEndDragGroupColumn(TdxDBTreeListColumn* column, int& newGroupIndex, bool& allow) {
    if (OnEndDragGroupColumn) OnEndDragGroupColumn(this, column, newGroupIndex, allow);
}

// Writes each column's list position back as its stored index, so indexes always match positions.
// For example, inserting X at 1 into [A, B] gives A=0, X=1, B=2.
void TCustomdxDBGrid::RenumberGroupColumns() {
    for (int i = 0; i < GroupColumnCount(); ++i) FGroupColumns[size_t(i)]->StoreGroupIndex(i);
}

bool TCustomdxDBGrid::InsertGroupColumn(int index, TdxDBTreeListColumn* column) {
    if (!DoAddGroupColumn(column)) return false;
    // An out-of-range index is pulled into range. With 2 grouped columns, 7 becomes 2 (append) and
    // -3 becomes 0.
    index = std::clamp(index, 0, GroupColumnCount());
    // Only outside buffered and partial modes does an insert request a smart reload;
    // RemoveGroupColumn requests one in every mode.
    if (!IsBufferedMode() && !IsPartialMode()) SmartReloadRequested = true;
    FGroupColumns.insert(FGroupColumns.begin() + index, column);
    RenumberGroupColumns();
    // BeginUpdate pairs with the EndUpdate in the finally part, so a failing reload still unlocks
    // the grid.
    BeginUpdate();
    TryFinally(
        [&] {
            // A grouped column always has a direction. One with none starts ascending, and it
            // leaves the sorted-column list because its group level carries the order.
            if (column->GetSorted() == csNone) column->SetSorted(csUp);
            RemoveSortedColumn(column);
            if (!dxIn(GetOptionsCustomize(), edgoNotHideColumn)) column->SetVisible(false);
            // Reloads only outside every grouping bracket and group lock. Inside a bracket,
            // EndGrouping reloads once for all the changes.
            if (FGroupingLock == 0 && FGroupLockCount == 0) FullReload();
        },
        [&] { EndUpdate(); });
    return true;
}

void TCustomdxDBGrid::RemoveGroupColumn(int index) {
    // An index outside the list is ignored silently.
    if (index < 0 || index >= GroupColumnCount()) return;
    TdxDBTreeListColumn* column = FGroupColumns[size_t(index)];
    BeginUpdate();
    TryFinally(
        [&] {
            // Undoes what InsertGroupColumn did. The column is shown again whether or not it was
            // hidden, loses its sort, and has its index cleared before it leaves the list.
            column->SetVisible(true);
            column->SetSorted(csNone);
            column->StoreGroupIndex(-1);
            FGroupColumns.erase(std::find(FGroupColumns.begin(), FGroupColumns.end(), column));
            RenumberGroupColumns();
            SmartReloadRequested = true;
            if (FGroupingLock == 0 && FGroupLockCount == 0) FullReload();
        },
        [&] { EndUpdate(); });
}

// The sorting lock, update and grouping bracket are taken in this order and released in reverse
// through nested finally parts. One reload at EndGrouping replaces one per removed column, and
// EndUpdate and UnlockSorting still run if EndGrouping throws.
void TCustomdxDBGrid::ClearGroupColumns() {
    LockSorting();
    BeginUpdate();
    BeginGrouping();
    TryFinally(
        [&] {
            while (GroupColumnCount() > 0) RemoveGroupColumn(0);
        },
        [&] {
            TryFinally([&] { EndGrouping(); },
                [&] {
                    EndUpdate();
                    UnlockSorting();
                });
        });
}

// --- the grouping-change bracket -----------------------------------------------------------------

void TCustomdxDBGrid::BeginGrouping() {
    // Only the outermost call records the group field names and whether buffered mode is on;
    // nested calls only count.
    if (FGroupingLock == 0) {
        FGroupSnapshot.clear();
        for (TdxDBTreeListColumn* c : GroupColumns()) FGroupSnapshot.push_back(c->GetFieldName());
        FSnapshotMode = IsBufferedMode() ? 1 : 0;
        FGroupSnapshotTaken = true;
    }
    ++FGroupingLock;
}

// Reports a change when there is no snapshot, the count differs, or any position names another
// field (compared without case). A reorder counts too: [Name, City] to [City, Name] is a change.
bool TCustomdxDBGrid::GroupColumnsChanged() {
    if (!FGroupSnapshotTaken || int(FGroupSnapshot.size()) != GroupColumnCount()) return true;
    for (int i = 0; i < GroupColumnCount(); ++i)
        if (AnsiCompareText(FGroupSnapshot[size_t(i)], FGroupColumns[size_t(i)]->GetFieldName()) != 0) return true;
    return false;
}

void TCustomdxDBGrid::EndGrouping() {
    // The counter never goes below zero. Only the call that brings it to zero does the closing
    // work.
    FGroupingLock = std::max(FGroupingLock - 1, 0);
    if (FGroupingLock > 0) return;
    const bool changed = GroupColumnsChanged();
    const int mode = FSnapshotMode;
    FSnapshotMode = 0;
    FGroupSnapshot.clear();
    FGroupSnapshotTaken = false;
    // With an inactive link or while the grid loads, any pending smart reload is dropped and
    // nothing reloads.
    if (!GetDataLink()->Active() || GridLoading) {
        SmartReloadRequested = false;
        return;
    }
    // If buffered mode was on when the bracket opened, the smart reload request is dropped.
    if (mode == 1) SmartReloadRequested = false;
    // A different field list needs a full reload; the same list in the same order keeps the
    // groups.
    if (changed) FullReload();
    else ReloadKeepingGroups();
}

void TCustomdxDBGrid::ForceRegroup() {
    // The scope guard clears NoSmartRefresh even if the refresh throws.
    NoSmartRefresh = true;
    auto reset = OnScopeExit([this] { NoSmartRefresh = false; });
    RefreshGrouping();
}

void TCustomdxDBGrid::RefreshGrouping() {
    // Stays true for the whole rebuild and is restored on exit, so DoAddGroupColumn skips its
    // per-column rules for columns whose stored index asked to group.
    TRollback<bool> rebuilding(FRebuildingGroups, true);
    // Key order is GroupIndex order; of several columns with one GroupIndex the first in column
    // order takes part and the others group no more.
    std::map<int, TdxDBTreeListColumn*> keyed;
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxDBTreeListColumn* c = ColumnByIndex(i);
        if (!c || c->GetGroupIndex() < 0) continue;
        // For example, if columns 2 and 5 both hold GroupIndex 0, column 2 takes key 0 and column
        // 5's index is set to -1.
        if (!keyed.emplace(c->GetGroupIndex(), c).second) c->StoreGroupIndex(-1);
    }
    // When no column asks to group, the group list is left as it stands and only a reload runs,
    // outside buffered mode and not while loading.
    if (keyed.empty()) {
        // While the stored form is read the records are not loaded yet (Loaded loads them).
        if (!IsBufferedMode() && !GridLoading) FullReload();
        return;
    }
    // The bracket snapshots the current list and turns the many inserts below into one reload in
    // EndGrouping.
    BeginGrouping();
    TryFinally(
        [&] {
            // Old members lose their index, then columns are re-added in key order. Keys {0: C, 3:
            // A} give [C, A], renumbered 0 and 1, so gaps in stored indexes close up.
            for (TdxDBTreeListColumn* c : FGroupColumns) c->StoreGroupIndex(-1);
            FGroupColumns.clear();
            for (auto& [index, column] : keyed) {
                (void)index;
                // If InsertGroupColumn refuses (another column on the same field, or the event
                // vetoes), the column keeps index -1.
                column->StoreGroupIndex(-1);
                InsertGroupColumn(GroupColumnCount(), column);
            }
            // The inserts' smart reload request is dropped, and EndGrouping chooses the reload.
            SmartReloadRequested = false;
        },
        [&] { EndGrouping(); });
}

// --- group panel geometry ------------------------------------------------------------------------

int TCustomdxDBGrid::CalcGroupPanelHeight(int count) {
    // Each extra button steps half a header row lower, plus 16 pixels of margin. With a header row
    // of 20 and 3 columns: 2*10+20+16 = 56; with none: -10+20+16 = 26.
    if (!FShowGroupPanel) return 0;
    const int h = Metrics().HeaderRowHeight;
    return (count - 1) * (h / 2) + h + 16;
}

int TCustomdxDBGrid::GetGroupPanelHeight() { return CalcGroupPanelHeight(GroupColumnCount()); }

// One indent level per group column.
int TCustomdxDBGrid::GetGroupIndent() { return GroupColumnCount() * Metrics().Indent; }

void TCustomdxDBGrid::GetGroupColumnRect(int index, TRect& rect) {
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    const int h = Metrics().HeaderRowHeight;
    // Buttons are 100 wide on a 104-pixel step, starting 8 pixels in, each half a header row
    // lower. For index 2 with a header of 20: left +216, top +28, size 100 by 20. An index equal
    // to the count gives the slot after the last button.
    const int left = info.GroupPanelRect.Left + 8 + 104 * index, top = info.GroupPanelRect.Top + 8 + (h / 2) * index;
    rect = TRect{left, top, left + 100, top + h};
}

// Only X counts. The point belongs before the first button whose midpoint lies to its right; past
// every midpoint the result is the count, meaning append.
int TCustomdxDBGrid::GetGroupInsertIndex(TPoint p) {
    for (int i = 0; i < GroupColumnCount(); ++i) {
        TRect r;
        GetGroupColumnRect(i, r);
        if ((r.Left + r.Right) / 2 > p.X) return i;
    }
    return GroupColumnCount();
}

TdxDBTreeListColumn* TCustomdxDBGrid::GetGroupColumnAt(int x, int y) {
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    const TPoint p{x, y};
    // A panel that is empty or missed returns null before any button is tested.
    if (IsRectEmpty(info.GroupPanelRect) || !PtInRect(info.GroupPanelRect, p)) return nullptr;
    for (int i = 0; i < GroupColumnCount(); ++i) {
        TRect r;
        GetGroupColumnRect(i, r);
        if (PtInRect(r, p)) return FGroupColumns[size_t(i)];
    }
    return nullptr;
}

bool TCustomdxDBGrid::IsGroupPanelAt(TPoint p) { return GetHitTestKind(p.X, p.Y) == htGroupPanel; }

// --- painting ------------------------------------------------------------------------------------

void TCustomdxDBGrid::DrawGroupPanel(
    TCanvas* canvas, const TRect& rect, const TBrushData& panel, const TBrushData& header) {
    HDC dc = canvas;
    // A background event replaces the fill and the empty-panel hint; connectors and buttons are
    // still drawn over it.
    if (OnBackgroundDrawEvent) {
        OnBackgroundDrawEvent(this, canvas, rect);
    } else {
        // In the ultra-flat look with the shadow color, the supplied panel brush fills the panel;
        // otherwise the panel color does.
        const bool ultraFlatShadow = GetLookAndFeel() == lfUltraFlat && GroupPanelColor == clBtnShadow;
        if (ultraFlatShadow) FillRect(dc, rect, panel);
        else FillRect(dc, rect, ColorToRGB(GroupPanelColor));
        if (GroupColumnCount() == 0) {
            canvas->SetFont(GetHeaderFont());
            SetTextColor(dc, ColorToRGB(GroupPanelFontColor));
            SetBkMode(dc, TRANSPARENT);
            TRect r = rect;
            DrawText(dc, " " + dxDBGridGroupStr(dxSGroupPanelHint), -1, r,
                DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
        }
    }
    // Each neighbouring pair gets a three-point elbow: down from the upper button's middle to 2
    // pixels below it, then right to just inside the next button. For a = 8..108, x is 58. That
    // makes one polyline of 3 points per pair.
    if (GroupColumnCount() >= 2) {
        std::vector<TPoint> points;
        std::vector<int> counts;
        for (int i = 0; i + 1 < GroupColumnCount(); ++i) {
            TRect a, b;
            GetGroupColumnRect(i, a);
            GetGroupColumnRect(i + 1, b);
            const int x = (a.Left + a.Right) / 2;
            points.push_back(TPoint{x, a.Bottom - 1});
            points.push_back(TPoint{x, a.Bottom + 2});
            points.push_back(TPoint{b.Left + 1, a.Bottom + 2});
            counts.push_back(3);
        }
        canvas->Pen()->SetColor(clBtnText);
        PolyPolyline(dc, points, counts);
    }
    canvas->SetFont(GetHeaderFont());
    SetTextColor(dc, ColorToRGB(GetHeaderFont()->GetColor()));
    for (int i = 0; i < GroupColumnCount(); ++i) {
        TRect r;
        GetGroupColumnRect(i, r);
        TRect clip;
        // Buttons outside the area being painted are skipped.
        if (!IntersectRect(clip, r, rect)) continue;
        TdxDBTreeListColumn* c = FGroupColumns[size_t(i)];
        TdxHeaderCellParams params;
        params.Look = GetLookAndFeel();
        params.Text = c->GetCaption();
        params.Sorted = c->GetSorted();
        params.Glyph = c->HasHeaderGlyph() ? c->GetHeaderGlyph() : nullptr;
        // A button looks pressed only while it is the pressed column, no drag is pending and
        // headers are not being dragged.
        params.Pressed = c == FPressedGroupColumn && !FGroupDragPending && GetState() != tsColumnDragging;
        dxDrawHeaderCell(dc, r, r, params, header);
    }
}

// --- mouse on the group panel --------------------------------------------------------------------

void TCustomdxDBGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Kept because EndHeaderDrag tests the drop against the last mouse point in client
    // coordinates.
    FLastMousePoint = TPoint{x, y};
    if (IsGroupPanelAt(TPoint{x, y}) && GroupColumnCount() > 0) {
        FPressedGroupColumn = GetGroupColumnAt(x, y);
        // A column that may not move is never pressed, so it can be neither dragged from the panel
        // nor clicked to sort.
        if (FPressedGroupColumn && !IsColumnMoving(FPressedGroupColumn->GetIndex())) FPressedGroupColumn = nullptr;
        if (button == mbLeft && FPressedGroupColumn) {
            FGroupPressPoint = TPoint{x, y};
            FGroupDragPending = true;
            // A double click on a button acts as one more press.
            shift = shift - TShiftState{ssDouble};
            Invalidate();
        }
    }
    // With ssDouble removed after a button press, DblClickRecordRow returns false, so a double
    // click on a button is not taken as a record double click.
    if (DblClickRecordRow(button, shift, x, y)) return;
    inherited::MouseDown(button, shift, x, y);
}

void TCustomdxDBGrid::MouseMove(TShiftState shift, int x, int y) {
    FLastMousePoint = TPoint{x, y};
    // Moving more than 5 pixels on either axis turns the press into a header drag. From (40,10), a
    // move to (46,10) starts it; a move to (45,10) does not.
    if (FGroupDragPending && FPressedGroupColumn &&
        (std::abs(x - FGroupPressPoint.X) > 5 || std::abs(y - FGroupPressPoint.Y) > 5)) {
        FGroupDragPending = false;
        FGroupButtonDragging = true;
        StartHeaderDrag(FPressedGroupColumn->GetIndex());
    }
    inherited::MouseMove(shift, x, y);
}

void TCustomdxDBGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    FLastMousePoint = TPoint{x, y};
    TdxDBTreeListColumn* pressed = FPressedGroupColumn;
    // Read before the press fields are cleared below.
    const bool dragging = GetState() == tsColumnDragging && FGroupButtonDragging;
    FGroupDragPending = false;
    FPressedGroupColumn = nullptr;
    if (dragging) {
        // A dragged group button ends as an accepted header drop, and EndHeaderDrag decides where
        // it lands.
        EndHeaderDrag(true);
    } else if (pressed && button == mbLeft) {
        Invalidate();
        if (IsAutoSort()) {
            ToggleColumnSort(pressed);
            // The column sorts its group level, never the records below it.
            RemoveSortedColumn(pressed);
            if (pressed->GetGroupIndex() >= 0)
                SortNodes(pressed->GetGroupIndex(), pressed->GetIndex(), pressed->GetSorted() == csDown);
        }
    }
    inherited::MouseUp(button, shift, x, y);
}

// --- header drops --------------------------------------------------------------------------------

void TCustomdxDBGrid::GetHeaderDropPosition(TPoint& p, TdxHeaderPosInfo& pos, int dragged, int pressed, bool isBand) {
    // The incoming point is in screen coordinates. Band drags, a hidden panel, or a point off the
    // panel fall back to the tree list's placement.
    const TPoint c = ScreenToClient(p);
    if (isBand || !FShowGroupPanel || !IsGroupPanelAt(c)) {
        inherited::GetHeaderDropPosition(p, pos, dragged, pressed, isBand);
        return;
    }
    // Over the panel the marker starts parked at (-100,-100) and moves only when the column can
    // take a slot.
    pos = TdxHeaderPosInfo();
    p = TPoint{-100, -100};
    const int d = GetGroupInsertIndex(c);
    auto* column = dragged >= 0 && dragged < GetColumnCount() ? ColumnByIndex(dragged) : nullptr;
    if (!column) return;
    const bool grouped = std::find(GroupColumns().begin(), GroupColumns().end(), column) != GroupColumns().end();
    // A column already grouped passes even though DoAddGroupColumn would refuse it as a duplicate,
    // so it can be moved within the panel.
    if (!grouped && !DoAddGroupColumn(column)) return;
    TRect r;
    GetGroupColumnRect(d, r);
    // The marker sits 5 pixels left of and 9 above the slot's button rectangle.
    p = ClientToScreen(TPoint{r.Left - 5, r.Top - 9});
}

void TCustomdxDBGrid::GetHeaderDragCursor(TPoint p, TCursor& cursor) {
    inherited::GetHeaderDragCursor(p, cursor);
    const TPoint c = ScreenToClient(p);
    if (!FShowGroupPanel || !IsGroupPanelAt(c)) return;
    // Over the panel, the grid's cursor replaces the drag cursor. The delete cursor appears for an
    // ungrouped column that may not group, unless a group button is being dragged.
    cursor = GetCursor();
    const int dragged = GetDraggedHeader();
    auto* column = dragged >= 0 && dragged < GetColumnCount() ? ColumnByIndex(dragged) : nullptr;
    if (column && column->GetGroupIndex() == -1 && !DoAddGroupColumn(column) && !FGroupButtonDragging)
        cursor = crdxTLDelete;
}

bool TCustomdxDBGrid::CanCustomizeHeaders() { return inherited::CanCustomizeHeaders() || FGroupButtonDragging; }

void TCustomdxDBGrid::EndHeaderDrag(bool accept) {
    // Read before the guard, which clears the press and drag flags on every exit path.
    const bool buttonDrag = FGroupButtonDragging;
    auto reset = OnScopeExit([this] {
        FPressedGroupColumn = nullptr;
        FGroupButtonDragging = false;
    });
    const int dragged = GetDraggedHeader();
    auto* column = dragged >= 0 && dragged < GetColumnCount() ? ColumnByIndex(dragged) : nullptr;
    const TPoint at = FLastMousePoint;
    if (!accept || !column) {
        inherited::EndHeaderDrag(accept);
        return;
    }
    // A drop on the panel cancels the tree list's own drop and sets the group index instead.
    if (FShowGroupPanel && IsGroupPanelAt(at)) {
        inherited::EndHeaderDrag(false);
        int value = GetGroupInsertIndex(at);
        const int current = column->GetGroupIndex();
        // For a column already grouped, a slot past the end becomes the last place, and a move to
        // the right drops by one. With [A, B, C], A dropped between B and C gives 2, then 1, so
        // the result is [B, A, C].
        if (current != -1) {
            if (value >= GroupColumnCount()) value = GroupColumnCount() - 1;
            // Taking the column out first moves the buttons right of it one place left.
            else if (value > current) --value;
        }
        bool allow = true;
        // The event may change the index or veto the move.
        DoEndDragGroupColumn(column, value, allow);
        if (allow) column->SetGroupIndex(value);
        // A hidden column that ended up ungrouped raises OnShowHeader.
        if (!column->GetVisible() && column->GetGroupIndex() == -1 && OnShowHeader)
            OnShowHeader(this, column, -1, -1, -1);
        return;
    }
    // A group button dropped off the panel leaves grouping, and the sorted-column list is cleared.
    // OnHideHeader fires only if the column is still hidden afterwards.
    if (buttonDrag) {
        inherited::EndHeaderDrag(true);
        const int index = column->GetGroupIndex();
        if (index != -1) RemoveGroupColumn(index);
        ClearSortedColumns();
        if (!column->GetVisible() && OnHideHeader) OnHideHeader(this, column);
        return;
    }
    inherited::EndHeaderDrag(true);
}

// --- the group panel's slide ---------------------------------------------------------------------

void TCustomdxDBGrid::SetShowGroupPanel(bool value) {
    // Setting the same value does nothing.
    if (value == FShowGroupPanel) return;
    FShowGroupPanel = value;
    // The slide runs only for a showing window outside loading. LayoutChanged follows in every
    // case.
    if (HandleAllocated() && Showing() && !GetComponentState().Contains(csLoading)) AnimateGroupPanel();
    LayoutChanged();
}

// The panel slides in steps that grow once it has moved 20 pixels; whatever its height, the
// slide ends after 400 ms, and the layout pass that follows puts everything in its final place.
void TCustomdxDBGrid::AnimateGroupPanel() {
    const uint32_t start = GetTickCount();
    int h = 0;
    {
        // The height of the panel being shown or hidden.
        TRollback<bool> shown(FShowGroupPanel, true);
        h = CalcGroupPanelHeight(GroupColumnCount());
    }
    // 1 slides the content down to show the panel; -1 slides it up.
    const int dir = FShowGroupPanel ? 1 : -1;
    TdxTreeListDrawInfo info;
    CalcRectInfo(info);
    TRect area = GetClientRect();
    // The scrolled area ends at the panel's current top when the panel has a rectangle.
    if (!IsRectEmpty(info.GroupPanelRect)) area.Bottom = info.GroupPanelRect.Top;
    // The first step is the area height over 256, at least 1; a 600-pixel area starts at 2 pixels.
    int step = std::max(area.Bottom - area.Top, 0) / 256;
    step = std::max(step, 1);
    int moved = 0;
    HWND window = GetHandle();
    while (true) {
        if (moved > 20) ++step;
        int dy = dir * step;
        // The remainder goes in one step when a step would overshoot or less than two steps
        // remain. With h 56, moved 50, step 4: (56-50)/2 = 3 < 4, so dy is 6.
        if (moved + step > h || (h - moved) / 2 < step) dy = dir * (h - moved);
        ScrollWindowEx(window, 0, dy, &area, &area);
        moved += std::abs(dy);
        if (GetTickCount() - start > 400 || moved >= h) break;
    }
    // Records how long the slide took.
    LastGroupPanelSlideMs = int(GetTickCount() - start);
}

// --- layout values -------------------------------------------------------------------------------

void TCustomdxDBGrid::BeginLoadLayout(TdxRegIniWrapper* wrapper) {
    inherited::BeginLoadLayout(wrapper);
    // The bracket stays open until EndLoadLayout, so every column index read in between leads to
    // one reload.
    BeginGrouping();
}

void TCustomdxDBGrid::EndLoadLayout(TdxRegIniWrapper* wrapper) {
    // The inherited end still runs if EndGrouping throws.
    TryFinally([&] { EndGrouping(); }, [&] { inherited::EndLoadLayout(wrapper); });
}

void TCustomdxDBGrid::LoadColumnLayout(
    TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column) {
    if (auto* c = dynamic_cast<TdxDBTreeListColumn*>(column)) {
        // Sound: a stored group index is only a wish; it is kept within the columns
        // there are, and a column that may not group stays as it is.
        const int stored = wrapper->ReadInteger(section, "GroupIndex", c->GetGroupIndex());
        // For example, with 5 columns a stored 9 becomes 4 and -7 becomes -1.
        c->SetGroupIndex(std::clamp(stored, -1, GetColumnCount() - 1));
    }
    inherited::LoadColumnLayout(wrapper, section, column);
}

void TCustomdxDBGrid::LoadGridLayout(TdxRegIniWrapper* wrapper, const std::string& key) {
    inherited::LoadGridLayout(wrapper, key);
    SetShowGroupPanel(wrapper->ReadBool(key, "ShowGroupPanel", FShowGroupPanel));
    SetShowNewItemRow(wrapper->ReadBool(key, "ShowNewItemRow", GetShowNewItemRow()));
    SetShowRowFooter(wrapper->ReadBool(key, "ShowRowFooter", GetShowRowFooter()));
    SetShowSummaryFooter(wrapper->ReadBool(key, "ShowSummaryFooter", GetShowSummaryFooter()));
    // INI storage carries no filter; only the other storage reads one.
    if (wrapper->IsIniFile()) return;
    // A call with size 0 and no buffer returns the stored size.
    const int size = wrapper->ReadBinaryData(key, "Filter", 0, nullptr);
    // A stored size beyond any filter this grid writes is damage, not a filter.
    if (size <= 0 || size > MaxLayoutFilterSize) return;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    // A short read leaves the current filter untouched.
    if (wrapper->ReadBinaryData(key, "Filter", size, data.data()) != size) return;
    ReadLayoutFilter(data);
}

void TCustomdxDBGrid::SaveColumnLayout(
    TdxRegIniWrapper* wrapper, const std::string& section, TdxTreeListColumn* column) {
    inherited::SaveColumnLayout(wrapper, section, column);
    if (auto* c = dynamic_cast<TdxDBTreeListColumn*>(column))
        wrapper->WriteInteger(section, "GroupIndex", c->GetGroupIndex());
}

void TCustomdxDBGrid::SaveGridLayout(TdxRegIniWrapper* wrapper, const std::string& key) {
    inherited::SaveGridLayout(wrapper, key);
    wrapper->WriteBool(key, "ShowGroupPanel", FShowGroupPanel);
    wrapper->WriteBool(key, "ShowNewItemRow", GetShowNewItemRow());
    wrapper->WriteBool(key, "ShowRowFooter", GetShowRowFooter());
    wrapper->WriteBool(key, "ShowSummaryFooter", GetShowSummaryFooter());
    // The filter is written only where LoadGridLayout reads it.
    if (wrapper->IsIniFile()) return;
    std::vector<uint8_t> data;
    WriteLayoutFilter(data);
    wrapper->WriteBinaryData(key, "Filter", int(data.size()), data.data());
}

void TCustomdxDBGrid::ClearAutoHeaderPanelHeight() {
    inherited::ClearAutoHeaderPanelHeight();
    // Clears the edgoAutoHeaderPanelHeight bit in the view options as well.
    SetOptionsView(GetOptionsView() & ~(1u << edgoAutoHeaderPanelHeight));
}
