#pragma once
// The data-aware grid's option sets. Four published sets (behaviour, customizing, dataset,
// view) and two older, unstored sets (Options, OptionsEx) showing the same options under older
// names. Each set is a bit set: bit n is the member of ordinal n. The grid keeps all six in
// step and maps them onto the tree list's two internal sets (dxTL.h) or its own switches.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum TdxDBGridOptionBehavior : int {
    edgoAnsiSort,
    edgoAutoCopySelectedToClipboard,
    edgoAutoSearch,
    edgoAutoSort,
    edgoBandButtonClicking,
    edgoCaseInsensitive,
    edgoCellMultiSelect,
    edgoCollapsedReload,
    edgoDblClick,
    edgoDragCollapse,
    edgoDragExpand,
    edgoDragScroll,
    edgoEditing,
    edgoEnterShowEditor,
    edgoEnterThrough,
    edgoExtMultiSelect,
    edgoHeaderButtonClicking,
    edgoHorzThrough,
    edgoImmediateEditor,
    edgoMouseScroll,
    edgoMultiSelect,
    edgoMultiSort,
    edgoSeekDetail,
    edgoShowHourGlass,
    edgoStoreToIniFile,
    edgoStoreToRegistry,
    edgoTabs,
    edgoTabThrough,
    edgoVertThrough,
};

enum TdxDBGridOptionCustomize : int {
    edgoBandMoving,
    edgoBandPanelSizing,
    edgoBandSizing,
    edgoColumnMoving,
    edgoColumnSizing,
    edgoExtCustomizing,
    edgoFullSizing,
    edgoHeaderPanelSizing,
    edgoKeepColumnWidth,
    edgoNotHideColumn,
    edgoRowSizing,
};

enum TdxDBGridOptionDB : int {
    edgoCanAppend,
    edgoCancelOnExit,
    edgoCanDelete,
    edgoCanInsert,
    edgoCanNavigation,
    edgoConfirmDelete,
    edgoLoadAllRecords,
    edgoPartialLoad,
    edgoResetColumnFocus,
    edgoSmartRefresh,
    edgoSmartReload,
    edgoSyncSelection,
    edgoUseBookmarks,
    edgoUseLocate,
};

enum TdxDBGridOptionView : int {
    edgoAutoCalcPreviewLines,
    edgoAutoHeaderPanelHeight,
    edgoAutoWidth,
    edgoBandHeaderWidth,
    edgoDrawEndEllipsis,
    edgoHideFocusRect,
    edgoHotTrack,
    edgoIndicator,
    edgoInvertSelect,
    edgoPreview,
    edgoRowAutoHeight,
    edgoRowSelect,
    edgoShowButtonAlways,
    edgoUseBitmap,
};

enum TdxDBGridOption : int {
    egoColumnSizing,
    egoColumnMoving,
    egoEditing,
    egoTabs,
    egoTabThrough,
    egoRowSelect,
    egoMultiSelect,
    egoCanDelete,
    egoConfirmDelete,
    egoCanNavigation,
    egoCanAppend,
    egoCancelOnExit,
    egoImmediateEditor,
    egoCanInsert,
    egoLoadAllRecords,
    egoPreview,
    egoDrawEndEllipsis,
    egoStoreToRegistry,
    egoAutoWidth,
    egoShowHourGlass,
    egoCaseInsensitive,
    egoDblClick,
    egoIndicator,
    egoExtMultiSelect,
    egoResetColumnFocus,
    egoExtCustomizing,
    egoHideFocusRect,
    egoStoreToIniFile,
    egoUseLocate,
    egoSmartReload,
    egoSmartRefresh,
    egoSeekDetail,
};

enum TdxDBGridOptionEx : int {
    egoInvertSelect,
    egoUseBitmap,
    egoBandHeaderWidth,
    egoAutoCalcPreviewLines,
    egoBandSizing,
    egoBandMoving,
    egoHorzThrough,
    egoVertThrough,
    egoCellMultiSelect,
    egoEnterThrough,
    egoEnterShowEditor,
    egoFullSizing,
    egoDragScroll,
    egoDragExpand,
    egoDragCollapse,
    egoRowAutoHeight,
    egoBandButtonClicking,
    egoBandPanelSizing,
    egoHeaderButtonClicking,
    egoHeaderPanelSizing,
    egoRowSizing,
    egoAutoSort,
    egoNotHideColumn,
    egoMultiSort,
    egoShowButtonAlways,
    egoAutoHeaderPanelHeight,
    egoKeepColumnWidth,
    egoSyncSelection,
    egoCollapsedReload,
    egoAnsiSort,
    egoMouseScroll,
    egoAutoSearch,
};

using TdxDBGridOptionsBehavior = uint32_t;
using TdxDBGridOptionsCustomize = uint32_t;
using TdxDBGridOptionsDB = uint32_t;
using TdxDBGridOptionsView = uint32_t;
using TdxDBGridOptions = uint32_t;
using TdxDBGridOptionsEx = uint32_t;

// A set from its members: dxSet({edgoAutoSort, edgoEditing}).
template <class E>
constexpr uint32_t dxSet(std::initializer_list<E> members) {
    uint32_t s = 0;
    for (E m : members) s |= 1u << int(m);
    return s;
}
constexpr bool dxIn(uint32_t set, int member) { return (set >> member) & 1u; }

// The six sets, in the order the old-style setters pass their copies on.
enum TdxDBGridOptionSet : int { dgsBehavior, dgsCustomize, dgsDB, dgsView, dgsOptions, dgsOptionsEx };

// Where a member of a new set goes in the tree list.
enum TdxDBGridOptionTarget : uint8_t { dotGridOnly, dotTreeList, dotTreeListEx, dotIndicator };
struct TdxDBGridOptionInfo {
    std::string Name;  // "edgoAutoSort", "egoAutoSort"
    TdxDBGridOptionTarget Target = dotGridOnly;
    uint32_t TreeListBit = 0;  // the tree list's bit (a mask) for dotTreeList/dotTreeListEx
    int TwinSet = -1;  // the member's twin in the other style (-1: none)
    int TwinBit = -1;
};
// The members of a set, by ordinal.
const std::vector<TdxDBGridOptionInfo>& dxDBGridOptionMembers(TdxDBGridOptionSet set);
