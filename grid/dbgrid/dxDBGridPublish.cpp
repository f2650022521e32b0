// What TdxDBGrid publishes: the property list a stored grid definition is read into and written
// from. Properties equal to their defaults are not stored; the old-style option sets, PartialLoad
// and UseBookmarks show members of OptionsDB and the other sets and are never stored themselves.

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilter.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Graphics.h"

namespace {

// The descriptor of an option set: its members' names come from the option tables.
const TTypeInfo* OptionSetType(TdxDBGridOptionSet set) {
    // Indexed by the set's ordinal, so the order must follow TdxDBGridOptionSet: dgsBehavior (0)
    // gets "TdxDBGridOptionBehavior" and dgsOptions (4) gets "TdxDBGridOption".
    static const char* const enumNames[] = {"TdxDBGridOptionBehavior", "TdxDBGridOptionCustomize", "TdxDBGridOptionDB",
        "TdxDBGridOptionView", "TdxDBGridOption", "TdxDBGridOptionEx"};
    // Runs parallel to enumNames: the set descriptor named at index s is built over the element
    // enum named at the same index.
    static const char* const setNames[] = {"TdxDBGridOptionsBehavior", "TdxDBGridOptionsCustomize",
        "TdxDBGridOptionsDB", "TdxDBGridOptionsView", "TdxDBGridOptions", "TdxDBGridOptionsEx"};
    // Each set refers to its element type, so both live as long as the process.
    static const std::vector<const TTypeInfo*> types = [] {
        // The lambda runs once, on the first call, as the initializer of the function-local
        // static; later calls reuse the six descriptors.
        std::vector<const TTypeInfo*> all;
        // The loop relies on dgsBehavior to dgsOptionsEx being the consecutive ordinals 0 to 5, so
        // that the descriptor pushed on pass s ends up at types[s].
        for (int s = dgsBehavior; s <= dgsOptionsEx; ++s) {
            std::vector<std::string> names;
            // Names are taken in ordinal order, so name n belongs to bit n of the stored set
            // value. This lets a reader map a written member name such as "edgoAutoSort" back to
            // its bit (3).
            for (const TdxDBGridOptionInfo& m : dxDBGridOptionMembers(TdxDBGridOptionSet(s))) names.push_back(m.Name);
            // The element descriptor is allocated on the heap rather than held locally because the
            // set descriptor built next keeps a pointer to it.
            const auto* element = new TTypeInfo(TTypeInfo::MakeEnum(enumNames[s], std::move(names)));
            // The push order matches the set ordinal, which is what makes the indexing on return
            // line up.
            all.push_back(new TTypeInfo(TTypeInfo::MakeSet(setNames[s], element)));
        }
        return all;
    }();
    // The table has exactly six entries, so set must be one of the six TdxDBGridOptionSet
    // enumerators.
    return types[size_t(set)];
}

}  // namespace

// Each Default is the value a property is compared against when the grid is written; a property
// equal to it is left out of the stream. The option-set defaults are bit masks built by dxSet. For
// example, OptionsCustomize's {edgoBandMoving, edgoBandSizing, edgoColumnMoving, edgoColumnSizing}
// sets bits 0, 2, 3 and 4, which gives 1+4+8+16 = 29. Options, OptionsEx, PartialLoad and
// UseBookmarks are marked Stored(false), so only the sets they mirror carry their state.
// SummarySeparator's storing is decided by IsSummarySeparatorStored instead of a default. Filter
// is registered with a getter only.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TdxDBGrid, TCustomdxDBGrid, {
    p.Prop("DataSource", &Self::GetDataSource, &Self::SetDataSource);
    KAROMIL_PROP(DefaultFields).Default(0);
    KAROMIL_PROP(KeyField);
    KAROMIL_PROP(PartialLoad).Stored(false);
    KAROMIL_PROP_MEMBER(PartialLoadBufferCount).Default(100);
    p.Prop("ShowSummaryFooter", &Self::GetShowFooter, &Self::SetShowFooter).Default(0);
    KAROMIL_PROP_MEMBER(SummarySeparator).Stored(&Self::IsSummarySeparatorStored);
    KAROMIL_PROP(UseBookmarks).Stored(false);
    KAROMIL_PROP_MEMBER(GroupPanelColor, TypeInfoColor()).Default(clBtnShadow);
    KAROMIL_PROP_MEMBER(GroupPanelFontColor, TypeInfoColor()).Default(clBtnFace);
    p.Prop("Options", &Self::GetGridOptions, &Self::SetGridOptions, OptionSetType(dgsOptions)).Stored(false);
    p.Prop("OptionsEx", &Self::GetGridOptionsEx, &Self::SetGridOptionsEx, OptionSetType(dgsOptionsEx)).Stored(false);
    KAROMIL_PROP(OptionsBehavior, OptionSetType(dgsBehavior))
        .Default(dxSet({edgoAutoSort, edgoDragScroll, edgoEditing, edgoEnterShowEditor, edgoImmediateEditor,
            edgoTabThrough, edgoVertThrough}));
    KAROMIL_PROP(OptionsCustomize, OptionSetType(dgsCustomize))
        .Default(dxSet({edgoBandMoving, edgoBandSizing, edgoColumnMoving, edgoColumnSizing}));
    KAROMIL_PROP(OptionsDB, OptionSetType(dgsDB))
        .Default(dxSet(
            {edgoCancelOnExit, edgoCanDelete, edgoCanInsert, edgoCanNavigation, edgoConfirmDelete, edgoUseBookmarks}));
    KAROMIL_PROP(OptionsView, OptionSetType(dgsView)).Default(dxSet({edgoBandHeaderWidth, edgoUseBitmap}));
    KAROMIL_PROP(PreviewFieldName);
    KAROMIL_PROP(PreviewMaxLength).Default(0);
    KAROMIL_PROP_MEMBER(HideFocusRect).Default(0);
    KAROMIL_PROP_MEMBER(HideSelection).Default(0);
    KAROMIL_PROP(ShowGrid).Default(1);
    p.Prop("Filter", &Self::GetFilter);
    // The tree list's values a stored grid carries, republished here until the tree list's
    // own table lists them. Without defaults they are always stored, so none can be lost.
    KAROMIL_PROP_MEMBER(ArrowsColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(AutoExpandOnSearch);
    KAROMIL_PROP_MEMBER(AutoSearchColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(AutoSearchTextColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(BandColor, TypeInfoColor());
    KAROMIL_PROP(CustomizingRowCount);
    KAROMIL_PROP_MEMBER(DblClkExpanding);
    KAROMIL_PROP_MEMBER(FixedBandLineColor, TypeInfoColor());
    KAROMIL_PROP(FixedBandLineWidth);
    KAROMIL_PROP_MEMBER(GridLineColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(GroupNodeColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(GroupNodeTextColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(HeaderColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(HideSelectionColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(HideSelectionTextColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(HighlightColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(HighlightTextColor, TypeInfoColor());
    KAROMIL_PROP(IndentDesc);
    KAROMIL_PROP_MEMBER(IniFileName);
    KAROMIL_PROP_MEMBER(IniSectionName);
    KAROMIL_PROP(MaxRowLineCount);
    KAROMIL_PROP(PreviewLines);
    KAROMIL_PROP_MEMBER(RegistryPath);
    KAROMIL_PROP_MEMBER(RowFooterColor, TypeInfoColor());
    KAROMIL_PROP_MEMBER(RowFooterTextColor, TypeInfoColor());
    KAROMIL_PROP(ShowBands);
    KAROMIL_PROP(ShowHeader);
    KAROMIL_PROP_MEMBER(ShowHiddenInCustomizeBox);
    KAROMIL_PROP(ShowNewItemRow);
    KAROMIL_PROP(ShowPreviewGrid);
    KAROMIL_PROP(ShowRowFooter);
    KAROMIL_PROP_MEMBER(SimpleCustomizeBox);
    KAROMIL_EVENT(OnColumnClick, "TdxDBGridColumnEvent");
    KAROMIL_EVENT(OnColumnSorting, "TdxDBGridColumnSortingEvent");
    KAROMIL_EVENT(OnCustomDraw, "TdxDBGridCustomDrawEvent");
    KAROMIL_EVENT(OnHideColumn, "TdxDBGridColumnEvent");
    KAROMIL_EVENT(OnReloadGroupList, "TNotifyEvent");
    KAROMIL_EVENT(OnShowColumn, "TdxDBGridColumnEvent");
    KAROMIL_EVENT(OnBeforeCalcSummary, "TNotifyEvent");
    KAROMIL_EVENT(OnCalcSummary, "TNotifyEvent");
    KAROMIL_EVENT(OnChangeNodeEx, "TNotifyEvent");
    KAROMIL_EVENT(OnGetEditColor, "TdxDBTreeListGetEditColorEvent");
    KAROMIL_EVENT(OnGetPreviewText, "TdxDBTreeListGetPreviewTextEvent");
    KAROMIL_EVENT(OnRefreshNodeData, "TdxDBTreeListNodeEvent");
    // The tree list's events, republished unchanged.
    KAROMIL_EVENT(OnBandButtonClick, "TNotifyEvent");
    KAROMIL_EVENT(OnBandClick, "TdxTreeListBandClickEvent");
    KAROMIL_EVENT(OnBeginDragNode, "TdxTreeListNodeEvent");
    KAROMIL_EVENT(OnCalcRowLineHeight, "TdxTreeListCalcRowLineHeightEvent");
    KAROMIL_EVENT(OnCanBandDragging, "TdxTreeListCanBandDraggingEvent");
    KAROMIL_EVENT(OnCanHeaderDragging, "TdxTreeListCanHeaderDraggingEvent");
    KAROMIL_EVENT(OnCanNodeSelected, "TdxTreeListAllowEvent");
    KAROMIL_EVENT(OnChangeColumn, "TdxTreeListChangeColumnEvent");
    KAROMIL_EVENT(OnChangedColumnsWidth, "TdxTreeListChangedColumnsWidthEvent");
    KAROMIL_EVENT(OnChangeLeftCoord, "TNotifyEvent");
    KAROMIL_EVENT(OnChangeNode, "TdxTreeListChangeNodeEvent");
    KAROMIL_EVENT(OnChangeTopVisibleNode, "TNotifyEvent");
    KAROMIL_EVENT(OnCollapsed, "TdxTreeListNodeEvent");
    KAROMIL_EVENT(OnCollapsing, "TdxTreeListAllowEvent");
    KAROMIL_EVENT(OnCompare, "TdxTreeListCompareEvent");
    KAROMIL_EVENT(OnCustomDrawBand, "TdxTreeListCustomDrawBandEvent");
    KAROMIL_EVENT(OnCustomDrawCell, "TdxTreeListCustomDrawCellEvent");
    KAROMIL_EVENT(OnCustomDrawColumnHeader, "TdxTreeListCustomDrawColumnHeaderEvent");
    KAROMIL_EVENT(OnCustomDrawFooter, "TdxTreeListCustomDrawFooterEvent");
    KAROMIL_EVENT(OnCustomDrawFooterNode, "TdxTreeListCustomDrawFooterNodeEvent");
    KAROMIL_EVENT(OnCustomDrawPreview, "TdxTreeListCustomDrawPreviewEvent");
    KAROMIL_EVENT(OnCustomDrawPreviewCell, "TdxTreeListCustomDrawPreviewCellEvent");
    KAROMIL_EVENT(OnDragEndBand, "TdxTreeListDragEndBandEvent");
    KAROMIL_EVENT(OnDragEndHeader, "TdxTreeListDragEndHeaderEvent");
    KAROMIL_EVENT(OnDragOverBand, "TdxTreeListDragOverBandEvent");
    KAROMIL_EVENT(OnDragOverHeader, "TdxTreeListDragOverHeaderEvent");
    KAROMIL_EVENT(OnDeletion, "TdxTreeListNodeEvent");
    KAROMIL_EVENT(OnEditChange, "TdxTreeListEditChangeEvent");
    KAROMIL_EVENT(OnEdited, "TdxTreeListNodeEvent");
    KAROMIL_EVENT(OnEditing, "TdxTreeListAllowEvent");
    KAROMIL_EVENT(OnEditValidate, "TdxTreeListEditValidateEvent");
    KAROMIL_EVENT(OnEndColumnsCustomizing, "TNotifyEvent");
    KAROMIL_EVENT(OnExpanded, "TdxTreeListNodeEvent");
    KAROMIL_EVENT(OnExpanding, "TdxTreeListAllowEvent");
    KAROMIL_EVENT(OnGetLevelColor, "TdxTreeListGetLevelColorEvent");
    KAROMIL_EVENT(OnGetNodeImageIndex, "TdxTreeListGetImageIndexEvent");
    KAROMIL_EVENT(OnGetNodeSelectedIndex, "TdxTreeListGetImageIndexEvent");
    KAROMIL_EVENT(OnGetNodeStateIndex, "TdxTreeListGetImageIndexEvent");
    KAROMIL_EVENT(OnGetNodeDragText, "TdxTreeListGetNodeDragTextEvent");
    KAROMIL_EVENT(OnHeaderButtonClick, "TNotifyEvent");
    KAROMIL_EVENT(OnHeaderMoved, "TdxTreeListHeaderMovedEvent");
    KAROMIL_EVENT(OnHideBand, "TdxTreeListHideBandEvent");
    KAROMIL_EVENT(OnHideHeader, "TdxTreeListHideHeaderEvent");
    KAROMIL_EVENT(OnHotTrackNode, "TdxTreeListHotTrackNodeEvent");
    KAROMIL_EVENT(OnIsExistFooterCell, "TdxTreeListIsExistFooterCellEvent");
    KAROMIL_EVENT(OnSelectedCountChange, "TNotifyEvent");
    KAROMIL_EVENT(OnShowBand, "TdxTreeListShowBandEvent");
    KAROMIL_EVENT(OnShowHeader, "TdxTreeListShowHeaderEvent");
    KAROMIL_EVENT(OnStartBandDragging, "TdxTreeListStartBandDraggingEvent");
    KAROMIL_EVENT(OnStartHeaderDragging, "TdxTreeListStartHeaderDraggingEvent");
    KAROMIL_EVENT(OnColumnMoved, "TdxTreeListColumnMovedEvent");
})

void TdxDBGrid::DefineProperties(TFiler* filer) {
    // The inherited properties are defined first, so Filter.Criteria is added after those of the
    // base classes.
    inherited::DefineProperties(filer);
    // The filter pointer is captured by value in both lambdas. The filer calls the first lambda
    // when a stream is read and the second when one is written.
    TdxDBGridFilter* filter = GetFilter();
    // The filter's criteria go into the stream as a binary block, because the published Filter
    // property has no setter that could carry them.
    filer->DefineBinaryProperty(
        "Filter.Criteria", [filter](TStream* s) { filter->LoadCriteria(s); },
        [filter](TStream* s) { filter->SaveCriteria(s); }, true);
}
