// The option sets' members, their tree-list bits and twins (the grid's setters are in
// dxDBGridSetOptions.cpp).

#include "grid/dbgrid/dxDBGridOptions.h"

#include <array>

#include "grid/treelist/dxTL.h"


namespace {
using Info = TdxDBGridOptionInfo;
// A grid-only member: no tree-list bit, and TwinSet and TwinBit stay -1 until MakeTables pairs it.
Info G(const char* n) { return Info{n, dotGridOnly, 0, -1, -1}; }
// A member backed by a bit of the tree list's options; X does the same for the extended options.
Info T(const char* n, uint32_t bit) { return Info{n, dotTreeList, bit, -1, -1}; }
Info X(const char* n, uint32_t bit) { return Info{n, dotTreeListEx, bit, -1, -1}; }

// Builds one member table per option set, indexed by the set value. The four edgo sets map members
// to tree-list bits where one exists. The two ego sets list every member as grid-only, and a final
// pass links each member to its namesake in the other group.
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
                        // substr(4) strips "edgo" and substr(3) strips "ego". Example:
                        // edgoAnsiSort and egoAnsiSort both give "AnsiSort", so each records the
                        // other's set and its index in that table. TwinBit is a table index, not a
                        // bit. The loop bounds rely on the enum order dgsBehavior..dgsView and
                        // dgsOptions..dgsOptionsEx.
                        t[ns][nb].TwinSet = os, t[ns][nb].TwinBit = ob;
                        t[os][ob].TwinSet = ns, t[os][ob].TwinBit = nb;
                    }
    return t;
}

const std::array<std::vector<Info>, 6>& Tables() {
    // Built on first use and shared afterwards; C++ makes this static's initialization run once,
    // even across threads.
    static const auto t = MakeTables();
    return t;
}

}  // namespace

// set indexes the array directly, so it must be one of the six set values.
const std::vector<TdxDBGridOptionInfo>& dxDBGridOptionMembers(TdxDBGridOptionSet set) { return Tables()[set]; }
