// The grid's setters of its option sets: each keeps the tree list's bits and the twin set in
// step with the set it is given.

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridOptions.h"
#include "platform/rtl/ScopeGuard.h"

namespace {
uint32_t With(uint32_t set, int bit, bool on) { return on ? set | (1u << bit) : set & ~(1u << bit); }
}  // namespace

// --- the grid's setters ------------------------------------------------------------------------

uint32_t& TCustomdxDBGrid::OptionSetField(int set) {
    switch (set) {
    case dgsBehavior: return FOptionsBehavior;
    case dgsCustomize: return FOptionsCustomize;
    case dgsDB: return FOptionsDB;
    case dgsView: return FOptionsView;
    case dgsOptions: return FOptions;
    default: return FOptionsEx;
    }
}

void TCustomdxDBGrid::MapToTreeList(int set, uint32_t value) {
    uint32_t opts = GetOptions(), ex = GetOptionsEx();
    const auto& members = dxDBGridOptionMembers(TdxDBGridOptionSet(set));
    // Ascending bit order: RowSelect (view bit 11) clears InvertSelect after bit 8 set it.
    for (int bit = 0; bit < int(members.size()); ++bit) {
        const bool on = dxIn(value, bit);
        const auto& m = members[bit];
        if (m.Target == dotTreeList) opts = on ? opts | m.TreeListBit : opts & ~m.TreeListBit;
        else if (m.Target == dotTreeListEx) ex = on ? ex | m.TreeListBit : ex & ~m.TreeListBit;
        else if (m.Target == dotIndicator) SetShowIndicator(on);
        if (set == dgsView && bit == edgoRowSelect && on) ex &= ~tlxInvertSelect;
    }
    SetOptions(opts);
    SetOptionsEx(ex);
}

void TCustomdxDBGrid::UpdateMirrors(int set) {
    const auto& members = dxDBGridOptionMembers(TdxDBGridOptionSet(set));
    const uint32_t value = OptionSetField(set);
    for (int bit = 0; bit < int(members.size()); ++bit) {
        const auto& m = members[bit];
        if (m.TwinSet < 0) continue;
        uint32_t& twin = OptionSetField(m.TwinSet);
        twin = With(twin, m.TwinBit, dxIn(value, bit));
    }
}

// Equal values return before the update bracket opens. Otherwise every step runs between
// BeginUpdate and EndUpdate, and TryFinally runs EndUpdate even when a step throws, so the update
// count stays balanced.
void TCustomdxDBGrid::SetOptionsBehavior(TdxDBGridOptionsBehavior value) {
    if (value == FOptionsBehavior) return;
    BeginUpdate();
    TryFinally(
        [&] {
            MapToTreeList(dgsBehavior, value);
            // Turning AutoSort or MultiSort on or off clears the record sort columns, while group
            // columns keep their direction. The test compares against the stored set, so it must
            // run before FOptionsBehavior is assigned.
            const uint32_t sortBits = dxSet({edgoAutoSort, edgoMultiSort});
            if ((value & sortBits) != (FOptionsBehavior & sortBits)) ClearSortedColumns();
            FOptionsBehavior = value;
            // Two behaviour bits are also copied into LoadOptions for the loading code.
            LoadOptions.CollapsedReload = dxIn(value, edgoCollapsedReload);
            LoadOptions.ShowHourGlass = dxIn(value, edgoShowHourGlass);
            UpdateMirrors(dgsBehavior);
        },
        [this] { EndUpdate(); });
}

// Customize has no side effects of its own: it maps to the tree list, stores the set and copies
// the twin bits.
void TCustomdxDBGrid::SetOptionsCustomize(TdxDBGridOptionsCustomize value) {
    if (value == FOptionsCustomize) return;
    BeginUpdate();
    TryFinally(
        [&] {
            MapToTreeList(dgsCustomize, value);
            FOptionsCustomize = value;
            UpdateMirrors(dgsCustomize);
        },
        [this] { EndUpdate(); });
}

// View follows the same three steps. Any RowSelect/InvertSelect clash is settled inside
// MapToTreeList.
void TCustomdxDBGrid::SetOptionsView(TdxDBGridOptionsView value) {
    if (value == FOptionsView) return;
    BeginUpdate();
    TryFinally(
        [&] {
            MapToTreeList(dgsView, value);
            FOptionsView = value;
            UpdateMirrors(dgsView);
        },
        [this] { EndUpdate(); });
}

void TCustomdxDBGrid::SetOptionsDB(TdxDBGridOptionsDB value) {
    // Load-all beats partial loading when both are asked for.
    if (dxIn(value, edgoLoadAllRecords)) value = With(value, edgoPartialLoad, false);
    // The test for no change comes after that adjustment, so a set that differs from the stored
    // one only by PartialLoad next to LoadAllRecords counts as unchanged.
    if (value == FOptionsDB) return;
    BeginUpdate();
    TryFinally(
        [&] {
            // The old set is kept so that changed() can see which bits flipped. FOptionsDB is
            // assigned before UpdateMirrors, because that call reads the stored field.
            const uint32_t old = FOptionsDB;
            FOptionsDB = value;
            UpdateMirrors(dgsDB);
            auto changed = [&](int bit) { return dxIn(old, bit) != dxIn(value, bit); };
            LoadOptions.CanInsert = dxIn(value, edgoCanInsert);
            LoadOptions.CancelOnExit = dxIn(value, edgoCancelOnExit);
            LoadOptions.CanNavigation = dxIn(value, edgoCanNavigation);
            LoadOptions.ResetColumnFocus = dxIn(value, edgoResetColumnFocus);
            LoadOptions.SmartRefresh = dxIn(value, edgoSmartRefresh);
            LoadOptions.SmartReload = dxIn(value, edgoSmartReload);
            LoadOptions.SyncSelection = dxIn(value, edgoSyncSelection);
            LoadOptions.UseBookmarks = dxIn(value, edgoUseBookmarks);
            LoadOptions.UseLocate = dxIn(value, edgoUseLocate);
            // When partial loading flips outside load-all mode, turning it on first switches
            // default fields off. An active data link then reloads everything.
            if (changed(edgoPartialLoad) && !IsLoadAllMode()) {
                if (dxIn(value, edgoPartialLoad) && FDefaultFields) SetDefaultFields(false);
                FPartialLoad = dxIn(value, edgoPartialLoad);
                if (FDataLink->Active()) FullReload();
            }
            FPartialLoad = dxIn(value, edgoPartialLoad);
            // Turning bookmarks on clears the selection. Turning them off keeps it.
            if (!dxIn(old, edgoUseBookmarks) && dxIn(value, edgoUseBookmarks)) ClearSelection();
            if (dxIn(value, edgoLoadAllRecords) && FDefaultFields) SetDefaultFields(false);
            // The reload through the grouping bracket happens only when load-all flips and no
            // column is grouped. Otherwise only the LoadOptions flag follows.
            if (changed(edgoLoadAllRecords) && GroupColumnCount() == 0) {
                LoadOptions.LoadAllRecords = dxIn(value, edgoLoadAllRecords);
                // Buffered and partial grids show the dataset's order.
                if (!IsLoadAllMode()) ClearRecordSorting();
                // The grouping bracket reloads the nodes in the new mode.
                BeginGrouping();
                EndGrouping();
            } else {
                LoadOptions.LoadAllRecords = dxIn(value, edgoLoadAllRecords);
                // A CanNavigation flip regroups through SummaryGroupsChanged, but only on this
                // branch, where no grouping reload has just happened.
                if (changed(edgoCanNavigation)) SummaryGroupsChanged();
            }
        },
        [this] { EndUpdate(); });
}

// Legacy sets own no state of their own here. Each of their bits is written into its twin inside
// copies of the four new-style sets, and the four setters then apply those copies inside one
// update bracket. Bits the legacy set does not reach keep their current values.
void TCustomdxDBGrid::SetOldOptions(int oldSet, uint32_t value) {
    std::array<uint32_t, 4> copies{FOptionsBehavior, FOptionsCustomize, FOptionsDB, FOptionsView};
    const auto& members = dxDBGridOptionMembers(TdxDBGridOptionSet(oldSet));
    for (int bit = 0; bit < int(members.size()); ++bit)
        copies[members[bit].TwinSet] = With(copies[members[bit].TwinSet], members[bit].TwinBit, dxIn(value, bit));
    BeginUpdate();
    TryFinally(
        [&] {
            // Each setter returns early when its copy equals the stored set, so only the sets that
            // really changed run their side effects.
            SetOptionsBehavior(copies[dgsBehavior]);
            SetOptionsCustomize(copies[dgsCustomize]);
            SetOptionsDB(copies[dgsDB]);
            SetOptionsView(copies[dgsView]);
        },
        [this] { EndUpdate(); });
}

// Both legacy setters route through SetOldOptions. The set id chooses which members table supplies
// the twin bits.
void TCustomdxDBGrid::SetGridOptions(TdxDBGridOptions value) { SetOldOptions(dgsOptions, value); }
void TCustomdxDBGrid::SetGridOptionsEx(TdxDBGridOptionsEx value) { SetOldOptions(dgsOptionsEx, value); }
