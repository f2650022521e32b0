// What TdxDBGrid publishes: the property list a stored grid definition is read into and written
// from. Properties equal to their defaults are not stored; the old-style option sets, PartialLoad
// and UseBookmarks show members of OptionsDB and the other sets and are never stored themselves.

#include "grid/dbgrid/dxDBGrid.h"
#include "platform/classes/TypInfo.h"
#include "platform/gui/Graphics.h"

namespace {

// The descriptor of an option set: its members' names come from the option tables.
const TTypeInfo* OptionSetType(TdxDBGridOptionSet set) {
    static const char* const enumNames[] = {"TdxDBGridOptionBehavior", "TdxDBGridOptionCustomize", "TdxDBGridOptionDB",
        "TdxDBGridOptionView", "TdxDBGridOption", "TdxDBGridOptionEx"};
    static const char* const setNames[] = {"TdxDBGridOptionsBehavior", "TdxDBGridOptionsCustomize",
        "TdxDBGridOptionsDB", "TdxDBGridOptionsView", "TdxDBGridOptions", "TdxDBGridOptionsEx"};
    // Each set refers to its element type, so both live as long as the process.
    static const std::vector<const TTypeInfo*> types = [] {
        std::vector<const TTypeInfo*> all;
        for (int s = dgsBehavior; s <= dgsOptionsEx; ++s) {
            std::vector<std::string> names;
            for (const TdxDBGridOptionInfo& m : dxDBGridOptionMembers(TdxDBGridOptionSet(s))) names.push_back(m.Name);
            const auto* element = new TTypeInfo(TTypeInfo::MakeEnum(enumNames[s], std::move(names)));
            all.push_back(new TTypeInfo(TTypeInfo::MakeSet(setNames[s], element)));
        }
        return all;
    }();
    return types[size_t(set)];
}

}  // namespace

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
})
