// The option sets' members, their tree-list bits and twins, and the grid's setters.

#include "grid/dbgrid/dxDBGridOptions.h"

#include <array>

#include "grid/dbgrid/dxDBGrid.h"
#include "platform/rtl/ScopeGuard.h"

namespace {
using Info = TdxDBGridOptionInfo;
Info G(const char* n) { return Info{n, dotGridOnly, 0, -1, -1}; }
Info T(const char* n, uint32_t bit) { return Info{n, dotTreeList, bit, -1, -1}; }
Info X(const char* n, uint32_t bit) { return Info{n, dotTreeListEx, bit, -1, -1}; }

std::array<std::vector<Info>, 6> MakeTables() {
    std::array<std::vector<Info>, 6> t;
    t[dgsBehavior] = {X("edgoAnsiSort", tlxAnsiSort),
        X("edgoAutoCopySelectedToClipboard", tlxAutoCopySelectedToClipboard), X("edgoAutoSearch", tlxAutoSearch),
        T("edgoAutoSort", tloAutoSort), X("edgoBandButtonClicking", tlxBandButtonClicking),
        T("edgoCaseInsensitive", tloCaseInsensitive), X("edgoCellMultiSelect", tlxCellMultiSelect),
        G("edgoCollapsedReload"), G("edgoDblClick"), X("edgoDragCollapse", tlxDragCollapse),
        X("edgoDragExpand", tlxDragExpand), X("edgoDragScroll", tlxDragScroll), T("edgoEditing", tloEditing),
        X("edgoEnterShowEditor", tlxEnterShowEditor), X("edgoEnterThrough", tlxEnterThrough),
        T("edgoExtMultiSelect", tloExtMultiSelect), X("edgoHeaderButtonClicking", tlxHeaderButtonClicking),
        X("edgoHorzThrough", tlxHorzThrough), T("edgoImmediateEditor", tloImmediateEditor),
        X("edgoMouseScroll", tlxMouseScroll), T("edgoMultiSelect", tloMultiSelect), G("edgoMultiSort"),
        G("edgoSeekDetail"), X("edgoShowHourGlass", tlxShowHourGlass), T("edgoStoreToIniFile", tloStoreToIniFile),
        T("edgoStoreToRegistry", tloStoreToRegistry), T("edgoTabs", tloTabs), T("edgoTabThrough", tloTabThrough),
        X("edgoVertThrough", tlxVertThrough)};
    t[dgsCustomize] = {X("edgoBandMoving", tlxBandMoving), X("edgoBandPanelSizing", tlxBandPanelSizing),
        X("edgoBandSizing", tlxBandSizing), T("edgoColumnMoving", tloColumnMoving),
        T("edgoColumnSizing", tloColumnSizing), T("edgoExtCustomizing", tloExtCustomizing),
        X("edgoFullSizing", tlxFullSizing), X("edgoHeaderPanelSizing", tlxHeaderPanelSizing),
        X("edgoKeepColumnWidth", tlxKeepColumnWidth), G("edgoNotHideColumn"), X("edgoRowSizing", tlxRowSizing)};
    t[dgsDB] = {G("edgoCanAppend"), G("edgoCancelOnExit"), G("edgoCanDelete"), G("edgoCanInsert"),
        G("edgoCanNavigation"), G("edgoConfirmDelete"), G("edgoLoadAllRecords"), G("edgoPartialLoad"),
        G("edgoResetColumnFocus"), G("edgoSmartRefresh"), G("edgoSmartReload"), G("edgoSyncSelection"),
        G("edgoUseBookmarks"), G("edgoUseLocate")};
    t[dgsView] = {X("edgoAutoCalcPreviewLines", tlxAutoCalcPreviewLines),
        X("edgoAutoHeaderPanelHeight", tlxAutoHeaderPanelHeight), T("edgoAutoWidth", tloAutoWidth),
        X("edgoBandHeaderWidth", tlxBandHeaderWidth), T("edgoDrawEndEllipsis", tloDrawEndEllipsis),
        T("edgoHideFocusRect", tloHideFocusRect), X("edgoHotTrack", tlxHotTrack),
        Info{"edgoIndicator", dotIndicator, 0, -1, -1}, X("edgoInvertSelect", tlxInvertSelect),
        T("edgoPreview", tloPreview), X("edgoRowAutoHeight", tlxRowAutoHeight), T("edgoRowSelect", tloRowSelect),
        X("edgoShowButtonAlways", tlxShowButtonAlways), X("edgoUseBitmap", tlxUseBitmap)};
    for (const char* n : {"ColumnSizing", "ColumnMoving", "Editing", "Tabs", "TabThrough", "RowSelect", "MultiSelect",
             "CanDelete", "ConfirmDelete", "CanNavigation", "CanAppend", "CancelOnExit", "ImmediateEditor", "CanInsert",
             "LoadAllRecords", "Preview", "DrawEndEllipsis", "StoreToRegistry", "AutoWidth", "ShowHourGlass",
             "CaseInsensitive", "DblClick", "Indicator", "ExtMultiSelect", "ResetColumnFocus", "ExtCustomizing",
             "HideFocusRect", "StoreToIniFile", "UseLocate", "SmartReload", "SmartRefresh", "SeekDetail"})
        t[dgsOptions].push_back(G((std::string("ego") + n).c_str()));
    for (const char* n : {"InvertSelect", "UseBitmap", "BandHeaderWidth", "AutoCalcPreviewLines", "BandSizing",
             "BandMoving", "HorzThrough", "VertThrough", "CellMultiSelect", "EnterThrough", "EnterShowEditor",
             "FullSizing", "DragScroll", "DragExpand", "DragCollapse", "RowAutoHeight", "BandButtonClicking",
             "BandPanelSizing", "HeaderButtonClicking", "HeaderPanelSizing", "RowSizing", "AutoSort", "NotHideColumn",
             "MultiSort", "ShowButtonAlways", "AutoHeaderPanelHeight", "KeepColumnWidth", "SyncSelection",
             "CollapsedReload", "AnsiSort", "MouseScroll", "AutoSearch"})
        t[dgsOptionsEx].push_back(G((std::string("ego") + n).c_str()));
    // Twins share the name after the prefix.
    for (int ns = dgsBehavior; ns <= dgsView; ++ns)
        for (int nb = 0; nb < int(t[ns].size()); ++nb)
            for (int os = dgsOptions; os <= dgsOptionsEx; ++os)
                for (int ob = 0; ob < int(t[os].size()); ++ob)
                    if (t[ns][nb].Name.substr(4) == t[os][ob].Name.substr(3)) {
                        t[ns][nb].TwinSet = os, t[ns][nb].TwinBit = ob;
                        t[os][ob].TwinSet = ns, t[os][ob].TwinBit = nb;
                    }
    return t;
}

const std::array<std::vector<Info>, 6>& Tables() {
    static const auto t = MakeTables();
    return t;
}

uint32_t With(uint32_t set, int bit, bool on) { return on ? set | (1u << bit) : set & ~(1u << bit); }
}  // namespace

const std::vector<TdxDBGridOptionInfo>& dxDBGridOptionMembers(TdxDBGridOptionSet set) { return Tables()[set]; }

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
    const auto& members = Tables()[set];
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
    const auto& members = Tables()[set];
    const uint32_t value = OptionSetField(set);
    for (int bit = 0; bit < int(members.size()); ++bit) {
        const auto& m = members[bit];
        if (m.TwinSet < 0) continue;
        uint32_t& twin = OptionSetField(m.TwinSet);
        twin = With(twin, m.TwinBit, dxIn(value, bit));
    }
}

void TCustomdxDBGrid::SetOptionsBehavior(TdxDBGridOptionsBehavior value) {
    if (value == FOptionsBehavior) return;
    BeginUpdate();
    TryFinally(
        [&] {
            MapToTreeList(dgsBehavior, value);
            const uint32_t sortBits = dxSet({edgoAutoSort, edgoMultiSort});
            if ((value & sortBits) != (FOptionsBehavior & sortBits)) ClearSortedColumns();
            FOptionsBehavior = value;
            LoadOptions.CollapsedReload = dxIn(value, edgoCollapsedReload);
            LoadOptions.ShowHourGlass = dxIn(value, edgoShowHourGlass);
            UpdateMirrors(dgsBehavior);
        },
        [this] { EndUpdate(); });
}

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
    if (value == FOptionsDB) return;
    BeginUpdate();
    TryFinally(
        [&] {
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
            if (changed(edgoPartialLoad) && !IsLoadAllMode()) {
                if (dxIn(value, edgoPartialLoad) && FDefaultFields) SetDefaultFields(false);
                FPartialLoad = dxIn(value, edgoPartialLoad);
                if (FDataLink->Active()) FullReload();
            }
            FPartialLoad = dxIn(value, edgoPartialLoad);
            if (!dxIn(old, edgoUseBookmarks) && dxIn(value, edgoUseBookmarks)) ClearSelection();
            if (dxIn(value, edgoLoadAllRecords) && FDefaultFields) SetDefaultFields(false);
            if (changed(edgoLoadAllRecords) && GroupColumnCount() == 0) {
                LoadOptions.LoadAllRecords = dxIn(value, edgoLoadAllRecords);
                // Buffered and partial grids show the dataset's order.
                if (!IsLoadAllMode()) ClearRecordSorting();
                // The grouping bracket reloads the nodes in the new mode.
                BeginGrouping();
                EndGrouping();
            } else {
                LoadOptions.LoadAllRecords = dxIn(value, edgoLoadAllRecords);
                if (changed(edgoCanNavigation)) SummaryGroupsChanged();
            }
        },
        [this] { EndUpdate(); });
}

void TCustomdxDBGrid::SetOldOptions(int oldSet, uint32_t value) {
    std::array<uint32_t, 4> copies{FOptionsBehavior, FOptionsCustomize, FOptionsDB, FOptionsView};
    const auto& members = Tables()[oldSet];
    for (int bit = 0; bit < int(members.size()); ++bit)
        copies[members[bit].TwinSet] = With(copies[members[bit].TwinSet], members[bit].TwinBit, dxIn(value, bit));
    BeginUpdate();
    TryFinally(
        [&] {
            SetOptionsBehavior(copies[dgsBehavior]);
            SetOptionsCustomize(copies[dgsCustomize]);
            SetOptionsDB(copies[dgsDB]);
            SetOptionsView(copies[dgsView]);
        },
        [this] { EndUpdate(); });
}

void TCustomdxDBGrid::SetGridOptions(TdxDBGridOptions value) { SetOldOptions(dgsOptions, value); }
void TCustomdxDBGrid::SetGridOptionsEx(TdxDBGridOptionsEx value) { SetOldOptions(dgsOptionsEx, value); }
