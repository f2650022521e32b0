// Summaries of the data-aware grid: the summary group collections, accumulation while records
// load (or from the stored node values on a smart reload), finishing counts and averages, and
// the texts of group rows, group footers and the grand footer.

#include "grid/dbgrid/dxDBGridSummary.h"

#include "grid/dbgrid/dxDBGrid.h"
#include "platform/gui/StringTable.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxDBGridSummaryItem, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TdxDBGridSummaryItems, TCollection)
KAROMIL_IMPLEMENT_CLASS(TdxDBGridSummaryGroup, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TdxDBGridSummaryGroups, TCollection)

std::string dxDBGridGroupStr(int id) {
    // The function-local static runs AddStringResources once, on the first call, through the comma
    // expression. Every call after that only looks up the id.
    static const bool added = (AddStringResources({
                                   {dxSGroupPanelHint, "Drag a column header here to group by that column"},
                                   {dxSInvalidGroupName, "Invalidate group name!"},
                                   {dxSDuplicateGroupName, "Invalidate group name: duplicate!"},
                               }),
        true);
    (void)added;
    return dxDBGridLoadStr(id);
}

namespace {
TdxDBGridNode* GridNode(TdxTreeListNode* node) { return static_cast<TdxDBGridNode*>(node); }

bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

TFieldType DateTypeOf(TField* field, TdxSummaryType type) { return dxSummaryDateType(field, type); }
}  // namespace

// Returns the field's date or time type only for a non-count summary over a date field. Anything
// else gives ftUnknown, which makes the text numeric. For example, MIN over an ftDate field gives
// ftDate, while COUNT over it gives ftUnknown.
TFieldType dxSummaryDateType(TField* field, TdxSummaryType type) {
    if (!field || type == cstCount || !IsDateType(field->DataType())) return ftUnknown;
    return field->DataType();
}

// --- items ---------------------------------------------------------------------------------------

void TdxDBGridSummaryItem::SetColumnName(const std::string& value) {
    // Each setter skips equal values, so Changed(false) notifies the collection only on a real
    // change.
    if (value == FColumnName) return;
    FColumnName = value;
    Changed(false);
}

void TdxDBGridSummaryItem::SetSummaryField(const std::string& value) {
    if (value == FSummaryField) return;
    FSummaryField = value;
    Changed(false);
}

void TdxDBGridSummaryItem::SetSummaryFormat(const std::string& value) {
    if (value == FSummaryFormat) return;
    FSummaryFormat = value;
    Changed(false);
}

void TdxDBGridSummaryItem::SetSummaryType(TdxSummaryType value) {
    if (value == FSummaryType) return;
    FSummaryType = value;
    Changed(false);
}

// The four setters run inside the collection's update bracket so that their separate Changed calls
// are batched. The scope guard closes the bracket even if a setter throws. Sources of any other
// class go to the inherited Assign.
void TdxDBGridSummaryItem::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBGridSummaryItem*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    TCollection* owner = Collection();
    if (owner) owner->BeginUpdate();
    auto end = OnScopeExit([owner] {
        if (owner) owner->EndUpdate();
    });
    SetColumnName(src->FColumnName);
    SetSummaryType(src->FSummaryType);
    SetSummaryField(src->FSummaryField);
    SetSummaryFormat(src->FSummaryFormat);
}

TdxDBGridSummaryItems::TdxDBGridSummaryItems(TdxDBGridSummaryGroup* group)
    : TCollection(TdxDBGridSummaryItem::StaticClass(), group) {}

// Walks from the item collection to its owning group, then to the groups collection, then to the
// grid. A broken link at any step gives null.
TCustomdxDBGrid* TdxDBGridSummaryItems::Grid() const {
    auto* group = dynamic_cast<TdxDBGridSummaryGroup*>(GetOwner());
    auto* groups = group ? dynamic_cast<TdxDBGridSummaryGroups*>(group->Collection()) : nullptr;
    return groups ? groups->Grid() : nullptr;
}

// A change to any item relayouts the grid, except while the grid is loading.
void TdxDBGridSummaryItems::Update(TCollectionItem*) {
    TCustomdxDBGrid* grid = Grid();
    if (grid && !grid->GetComponentState().Contains(csLoading)) grid->LayoutChanged();
}

// --- groups --------------------------------------------------------------------------------------

TdxDBGridSummaryGroup::TdxDBGridSummaryGroup(TCollection* collection)
    : TCollectionItem(collection), FItems(std::make_unique<TdxDBGridSummaryItems>(this)) {}

// Turning the flag on clears it directly on every group in the collection, with no notifications,
// so at most one group is the default. Turning it off touches only this group.
void TdxDBGridSummaryGroup::SetDefaultGroup(bool value) {
    if (value == FDefaultGroup) return;
    if (value && Collection()) {
        for (int i = 0; i < Collection()->Count(); ++i)
            if (auto* g = dynamic_cast<TdxDBGridSummaryGroup*>(Collection()->Items(i))) g->FDefaultGroup = false;
    }
    FDefaultGroup = value;
    Changed(true);
}

void TdxDBGridSummaryGroup::SetName(const std::string& value) {
    // Empty names throw. So does a name already held by another group, compared case-sensitively;
    // keeping the group's own name passes.
    if (value.empty()) throw EInvaliddxTreeListOperation(dxDBGridGroupStr(dxSInvalidGroupName));
    if (Collection())
        for (int i = 0; i < Collection()->Count(); ++i) {
            auto* g = dynamic_cast<TdxDBGridSummaryGroup*>(Collection()->Items(i));
            if (g && g != this && g->FName == value)
                throw EInvaliddxTreeListOperation(dxDBGridGroupStr(dxSDuplicateGroupName));
        }
    FName = value;
    if (OnChangeName) OnChangeName(this);
}

// The name is copied last and only when it is non-empty, because SetName throws on empty. A name
// held by another group still throws after the other properties have been copied.
void TdxDBGridSummaryGroup::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBGridSummaryGroup*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    TCollection* owner = Collection();
    if (owner) owner->BeginUpdate();
    auto end = OnScopeExit([owner] {
        if (owner) owner->EndUpdate();
    });
    BeginSummaryText = src->BeginSummaryText;
    EndSummaryText = src->EndSummaryText;
    SetDefaultGroup(src->FDefaultGroup);
    FItems->Assign(src->FItems.get());
    if (!src->FName.empty()) SetName(src->FName);
}

TdxDBGridSummaryGroups::TdxDBGridSummaryGroups(TCustomdxDBGrid* grid)
    : TCollection(TdxDBGridSummaryGroup::StaticClass(), grid), FGrid(grid) {}

// Returns the first group flagged as default, or null when none is.
TdxDBGridSummaryGroup* TdxDBGridSummaryGroups::GetDefaultGroup() const {
    for (int i = 0; i < Count(); ++i)
        if (Group(i)->GetDefaultGroup()) return Group(i);
    return nullptr;
}

// Changes at group level regroup the grid, while item changes only relayout it.
void TdxDBGridSummaryGroups::Update(TCollectionItem*) {
    if (FGrid && !FGrid->GetComponentState().Contains(csLoading)) FGrid->SummaryGroupsChanged();
}

// --- binding -------------------------------------------------------------------------------------

TdxDBGridSummaryGroup* TCustomdxDBGrid::GetColumnSummaryGroup(TdxDBTreeListColumn* column) {
    // A column with neither a group name nor a summary type gets the default group. Otherwise the
    // group is found by name, case-insensitively, and no match gives null.
    if (!column || !FSummaryGroups) return nullptr;
    if (column->SummaryGroupName.empty() && column->GetSummaryType() == cstNone)
        return FSummaryGroups->GetDefaultGroup();
    for (int i = 0; i < FSummaryGroups->Count(); ++i)
        if (AnsiCompareText(FSummaryGroups->Group(i)->GetName(), column->SummaryGroupName) == 0)
            return FSummaryGroups->Group(i);
    return nullptr;
}

// Resolves the field pointers once, so accumulation does not look fields up by name for each
// record. An item without a summary field falls back to its column's field name. Without a dataset
// it returns at once and keeps the old bindings.
void TCustomdxDBGrid::BindSummaryFields() {
    TDataSet* ds = GetDataLink()->DataSet();
    if (!ds) return;
    for (TdxDBTreeListColumn* c : GroupColumns()) {
        c->SummaryTField = c->SummaryField.empty() ? nullptr : ds->FindField(c->SummaryField);
        c->SummaryGroup = GetColumnSummaryGroup(c);
    }
    if (FSummaryGroups->Count() > 0) {
        // Stored item values on every parent node are dropped, so the next load accumulates from
        // empty.
        for (TdxTreeListNode* n = GetFirstNode(); n; n = n->GetNext())
            if (n->GetHasChildren()) GridNode(n)->SummaryItemValues.clear();
        for (int g = 0; g < FSummaryGroups->Count(); ++g) {
            TdxDBGridSummaryItems* items = FSummaryGroups->Group(g)->SummaryItems();
            for (int i = 0; i < items->Count(); ++i) {
                TdxDBGridSummaryItem* item = items->Item(i);
                std::string name = item->GetSummaryField();
                if (name.empty()) {
                    auto* column = dynamic_cast<TdxDBTreeListColumn*>(FindColumnByName(item->GetColumnName()));
                    if (column) name = column->GetFieldName();
                }
                item->Field = name.empty() ? nullptr : ds->FindField(name);
            }
        }
    }
    RecordCount = 0;
}

void TCustomdxDBGrid::BindFooterFields() {
    inherited::BindFooterFields();
    // Footer counts are reset to one zero per column, and no footer holds a value yet.
    FFooterCounts.assign(size_t(GetColumnCount()), 0);
    for (int i = 0; i < GetColumnCount(); ++i)
        if (auto* c = ColumnByIndex(i)) c->FooterHasValue = false;
    RecordCount = 0;
}

// A null node gives 0.
double TCustomdxDBGrid::GetGroupSummaryValue(TdxTreeListNode* node) {
    return node ? GridNode(node)->SummaryValue : 0.0;
}

// Items that name the old column, compared case-insensitively, are pointed at the new name.
void TCustomdxDBGrid::RenameSummaryColumn(const std::string& oldName, const std::string& newName) {
    if (!FSummaryGroups) return;
    for (int g = 0; g < FSummaryGroups->Count(); ++g) {
        TdxDBGridSummaryItems* items = FSummaryGroups->Group(g)->SummaryItems();
        for (int i = 0; i < items->Count(); ++i)
            if (AnsiCompareText(items->Item(i)->GetColumnName(), oldName) == 0) items->Item(i)->SetColumnName(newName);
    }
}

// A buffered grid only relayouts. Otherwise it regroups with NoSmartRefresh raised, and the guard
// lowers the flag again even if RefreshGrouping throws.
void TCustomdxDBGrid::SummaryGroupsChanged() {
    if (IsBufferedMode()) {
        LayoutChanged();
        return;
    }
    NoSmartRefresh = true;
    auto reset = OnScopeExit([this] { NoSmartRefresh = false; });
    RefreshGrouping();
}

// --- accumulation --------------------------------------------------------------------------------

// Sound: a Null value takes no part in a summary. Counted as 0 it would make MIN of a
// column with an empty cell 0 (a date 30.12.1899), pull averages down and lift MAX of negatives.
bool TCustomdxDBGrid::SummaryValueFromField(TField* field, TdxSummaryType type, double& value) {
    // COUNT always contributes a 0, because its result is set later from record counts. A missing
    // field or a Null value is left out.
    value = 0;
    if (type == cstCount) return true;
    if (!field || field->IsNull()) return false;
    value = field->GetAsFloat();
    return true;
}

bool TCustomdxDBGrid::SummaryValueFromNode(
    TdxTreeListNode* node, TdxDBTreeListColumn* column, TdxSummaryType type, double& value) {
    // Follows the same rules using the node's stored value. Only numeric and date variant types
    // contribute; strings, empty and null values are left out.
    value = 0;
    if (type == cstCount) return true;
    if (!column || !node) return false;
    Variant v;
    GetNodeValue(node, column->GetIndex(), v);
    switch (v.VarType()) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varByte:
    case varShortInt:
    case varWord:
    case varLongWord:
    case varInt64: value = v.AsDouble(); return true;
    default: return false;
    }
}

// The first contributing value seeds the accumulator, whatever the type. Later values are added
// for SUM and AVG, or kept if they are a new MIN or MAX, and every value bumps count. Example AVG
// of 4, 6, 8: acc goes 4, 10, 18 with count 3, and FinishSummaries divides to 6.
void TCustomdxDBGrid::AccumulateInto(double& acc, bool& has, int& count, TdxSummaryType type, double value) {
    ++count;
    if (!has) {
        acc = value;
        has = true;
        return;
    }
    switch (type) {
    case cstSum:
    case cstAvg: acc += value; break;
    case cstMin:
        if (value < acc) acc = value;
        break;
    case cstMax:
        if (value > acc) acc = value;
        break;
    default: break;
    }
}

void TCustomdxDBGrid::ClearNodeData() {
    if (OnClearNodeData) OnClearNodeData(this);
}

// Called once per loaded record. It walks from the record's parent up to the root and adds the
// record's value into each ancestor group, whose level selects the group column.
void TCustomdxDBGrid::AccumulateGroupSummaries(TdxTreeListNode* record) {
    if (!record) return;
    TDataSet* ds = GetDataLink()->DataSet();
    // A smart reload regroups stored nodes: the dataset does not stand on their records.
    const bool fromNode = LoadOptions.SmartReload && SmartReloadRequested;
    for (TdxTreeListNode* node = record->GetParent(); node; node = node->GetParent()) {
        auto* group = GridNode(node);
        TdxDBTreeListColumn* column = GroupColumn(node->Level());
        if (!column) continue;
        const TdxSummaryType t = column->GetSummaryType();
        // An OnGroupSummary handler turns accumulation on even for cstNone. Both handlers may
        // change value before it is added.
        if (t != cstNone || OnGroupSummary) {
            double value = 0;
            bool has;
            if (fromNode) {
                TdxDBTreeListColumn* source = column->SummaryField.empty() ? nullptr
                                                                           : ColumnByFieldName(column->SummaryField);
                has = SummaryValueFromNode(record, source, t, value);
            } else {
                has = SummaryValueFromField(column->SummaryTField, t, value);
            }
            if (has) {
                if (column->OnSummary && ds) column->OnSummary(column, ds, value);
                if (OnGroupSummary && ds) OnGroupSummary(this, node, value, ds);
                AccumulateInto(group->SummaryValue, group->HasSummaryValue, group->SummaryCount, t, value);
            }
        }
        // Summary items accumulate separately from the column's own summary. Entry i of
        // SummaryItemValues belongs to item i, and the vector grows to match the item count.
        auto* summaryGroup = dynamic_cast<TdxDBGridSummaryGroup*>(column->SummaryGroup);
        if (!summaryGroup || summaryGroup->SummaryItems()->Count() == 0) continue;
        TdxDBGridSummaryItems* items = summaryGroup->SummaryItems();
        if (int(group->SummaryItemValues.size()) < items->Count())
            group->SummaryItemValues.resize(size_t(items->Count()));
        for (int i = 0; i < items->Count(); ++i) {
            TdxDBGridSummaryItem* item = items->Item(i);
            const TdxSummaryType it = item->GetSummaryType();
            if (it == cstNone) continue;
            double value = 0;
            bool has;
            if (fromNode) {
                // On a smart reload, an item reads the column of its summary field, or else its
                // named column.
                TdxDBTreeListColumn* source = nullptr;
                if (!item->GetSummaryField().empty()) source = ColumnByFieldName(item->GetSummaryField());
                else source = dynamic_cast<TdxDBTreeListColumn*>(FindColumnByName(item->GetColumnName()));
                has = SummaryValueFromNode(record, source, it, value);
            } else {
                has = SummaryValueFromField(item->Field, it, value);
            }
            if (!has) continue;
            if (item->OnSummary && ds) item->OnSummary(item, ds, value);
            auto& entry = group->SummaryItemValues[size_t(i)];
            AccumulateInto(entry.Value, entry.HasValue, entry.Count, it, value);
        }
    }
}

bool TCustomdxDBGrid::HasFooterSummaries() {
    for (int i = 0; i < GetColumnCount(); ++i)
        if (TdxDBTreeListColumn* c = ColumnByIndex(i); c && c->GetSummaryFooterType() != cstNone) return true;
    return false;
}

// Called per dataset record. Counts are indexed by column and grow when columns were added after
// binding.
void TCustomdxDBGrid::AccumulateFooterSummaries() {
    TDataSet* ds = GetDataLink()->DataSet();
    if (int(FFooterCounts.size()) < GetColumnCount()) FFooterCounts.resize(size_t(GetColumnCount()), 0);
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxDBTreeListColumn* c = ColumnByIndex(i);
        if (!c || c->GetSummaryFooterType() == cstNone) continue;
        const TdxSummaryType t = c->GetSummaryFooterType();
        double value = 0;
        if (!SummaryValueFromField(c->FooterTField, t, value)) continue;
        if (c->OnSummaryFooter && ds) c->OnSummaryFooter(c, ds, value);
        AccumulateInto(c->FooterValue, c->FooterHasValue, FFooterCounts[size_t(i)], t, value);
    }
}

// The result says whether any column has a footer summary, even when no value contributed.
bool TCustomdxDBGrid::AccumulateFooterFromNode(TdxTreeListNode* node) {
    // After an edit moved a record the footers are added up again from the nodes' stored
    // values: the dataset does not stand on their records.
    if (int(FFooterCounts.size()) < GetColumnCount()) FFooterCounts.resize(size_t(GetColumnCount()), 0);
    bool footed = false;
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxDBTreeListColumn* c = ColumnByIndex(i);
        if (!c || c->GetSummaryFooterType() == cstNone) continue;
        footed = true;
        const TdxSummaryType t = c->GetSummaryFooterType();
        // The source column is found by the footer field's name. With no field the source is null,
        // and only COUNT contributes.
        TdxDBTreeListColumn* source = c->FooterTField ? ColumnByFieldName(c->FooterTField->FieldName()) : nullptr;
        double value = 0;
        if (!SummaryValueFromNode(node, source, t, value)) continue;
        AccumulateInto(c->FooterValue, c->FooterHasValue, FFooterCounts[size_t(i)], t, value);
    }
    return footed;
}

// Counts the leaf records under a node: 1 for a leaf. When the first child is a leaf, the node's
// child count is the answer; otherwise it recurses. E.g. subgroups holding 3 and 2 records give 5.
int TCustomdxDBGrid::GroupRecordCount(TdxTreeListNode* node) {
    if (!node->GetHasChildren()) return 1;
    TdxTreeListNode* first = node->GetFirstChild();
    if (!first->GetHasChildren()) return node->Count();
    int n = 0;
    for (int i = 0; i < node->Count(); ++i) n += GroupRecordCount(node->Items(i));
    return n;
}

// Runs after loading. COUNT groups and items take their record count instead of the accumulated
// counter, and AVG divides by the number of values that contributed. A COUNT footer takes
// RecordCount. OnCalcSummary fires last.
void TCustomdxDBGrid::FinishSummaries(bool afterSmartReload) {
    // Group nodes exist only under group columns: without any, no node is visited.
    for (TdxTreeListNode* n = GroupColumnCount() > 0 ? GetFirstNode() : nullptr; n; n = n->GetNext()) {
        if (!n->GetHasChildren()) continue;
        TdxDBTreeListColumn* column = GroupColumn(n->Level());
        if (!column) continue;
        auto* g = GridNode(n);
        const int records = GroupRecordCount(n);
        if (column->GetSummaryType() == cstCount) {
            g->SummaryValue = records;
            g->HasSummaryValue = true;
        } else if (column->GetSummaryType() == cstAvg && g->SummaryCount > 0) {
            // SummaryCount counts only non-null values, so the average of 4, Null and 8 is 6, not
            // 4.
            g->SummaryValue /= g->SummaryCount;
        }
        auto* summaryGroup = dynamic_cast<TdxDBGridSummaryGroup*>(column->SummaryGroup);
        if (!summaryGroup) continue;
        TdxDBGridSummaryItems* items = summaryGroup->SummaryItems();
        if (int(g->SummaryItemValues.size()) < items->Count()) g->SummaryItemValues.resize(size_t(items->Count()));
        for (int i = 0; i < items->Count(); ++i) {
            auto& entry = g->SummaryItemValues[size_t(i)];
            if (items->Item(i)->GetSummaryType() == cstCount) {
                entry.Value = records;
                entry.HasValue = true;
            } else if (items->Item(i)->GetSummaryType() == cstAvg && entry.Count > 0) {
                entry.Value /= entry.Count;
            }
        }
    }
    for (int i = 0; i < GetColumnCount(); ++i) {
        TdxDBTreeListColumn* c = ColumnByIndex(i);
        if (!c) continue;
        if (c->GetSummaryFooterType() == cstCount) {
            c->FooterValue = RecordCount;
        } else if (c->GetSummaryFooterType() == cstAvg && !afterSmartReload) {
            const int count = i < int(FFooterCounts.size()) ? FFooterCounts[size_t(i)] : 0;
            if (count > 0) c->FooterValue /= count;
        }
    }
    if (OnCalcSummary) OnCalcSummary(this);
}

// --- texts ---------------------------------------------------------------------------------------

std::string TCustomdxDBGrid::FormatSummaryValue(
    TdxSummaryType type, const std::string& format, TFieldType fieldType, double value, bool plainForm) {
    // Uses the grid's own format settings.
    return FormatSummaryValue(type, format, fieldType, value, plainForm, FormatSettings());
}

std::string TCustomdxDBGrid::FormatSummaryValue(TdxSummaryType type, const std::string& format, TFieldType fieldType,
    double value, bool plainForm, const TFormatSettings& fs) {
    return dxFormatSummaryValue(type, format, fieldType, value, plainForm, fs);
}

// A numeric summary uses FormatFloat, whose sections give the positive and negative forms. A date
// summary gets prefix, then date text, then suffix, and a custom format serves only as the prefix.
// E.g. MIN over ftDate gives "(MIN=" + date + ")", or "MIN=" + date in plain form.
std::string dxFormatSummaryValue(TdxSummaryType type, const std::string& format, TFieldType fieldType, double value,
    bool plainForm, const TFormatSettings& fs) {
    struct Defaults {
        const char* Parenthesised;
        const char* Plain;
        const char* DatePrefix;
        const char* PlainDatePrefix;
    };
    static const Defaults table[] = {
        {"", "", "", ""},
        {"(SUM=0.00);(SUM=-0.00)", "0.00;-0.00", "(SUM=", ""},
        {"(MIN=0.00);(MIN=-0.00)", "MIN=0.00;MIN=-0.00", "(MIN=", "MIN="},
        {"(MAX=0.00);(MAX=-0.00)", "MAX=0.00;MAX=-0.00", "(MAX=", "MAX="},
        {"(COUNT=0)", "0", "", ""},
        {"(AVG=0.00);(AVG=-0.00)", "AVG=0.00;AVG=-0.00", "(AVG=", "AVG="},
    };
    if (type == cstNone) return {};
    // The table is indexed by the summary type's enum value. Row 0 is never used, because cstNone
    // has already returned.
    const Defaults& d = table[type];
    if (type == cstCount || !IsDateType(fieldType))
        return FormatFloat(format.empty() ? (plainForm ? d.Plain : d.Parenthesised) : format, value, fs);
    std::string prefix = format, suffix;
    if (format.empty()) {
        prefix = plainForm ? d.PlainDatePrefix : d.DatePrefix;
        suffix = plainForm ? "" : ")";
    }
    std::string date = fieldType == ftDate ? DateToStr(value, fs)
        : fieldType == ftTime              ? TimeToStr(value, fs)
                                           : DateTimeToStr(value, fs);
    return prefix + date + suffix;
}

// The group row text holds the column's own summary followed by a space. Then come
// BeginSummaryText, the items without a column name joined by SummarySeparator, and
// EndSummaryText. Items that name a column are left out here; FooterItem looks those up instead.
std::string TCustomdxDBGrid::GroupSummaryText(TdxTreeListNode* node, TdxDBTreeListColumn* column) {
    std::string text;
    if (!node || !column) return text;
    auto* g = GridNode(node);
    if (column->GetSummaryType() != cstNone)
        text = FormatSummaryValue(column->GetSummaryType(), column->SummaryFormat,
                   DateTypeOf(column->SummaryTField, column->GetSummaryType()), GetGroupSummaryValue(node), false) +
            " ";
    auto* summaryGroup = dynamic_cast<TdxDBGridSummaryGroup*>(column->SummaryGroup);
    if (!summaryGroup || summaryGroup->SummaryItems()->Count() == 0) return text;
    TdxDBGridSummaryItems* items = summaryGroup->SummaryItems();
    text += summaryGroup->BeginSummaryText;
    if (!g->SummaryItemValues.empty()) {
        bool listed = false;
        for (int i = 0; i < items->Count() && i < int(g->SummaryItemValues.size()); ++i) {
            TdxDBGridSummaryItem* item = items->Item(i);
            if (!item->GetColumnName().empty() || item->GetSummaryType() == cstNone) continue;
            if (listed) text += SummarySeparator;
            listed = true;
            text += FormatSummaryValue(item->GetSummaryType(), item->GetSummaryFormat(),
                DateTypeOf(item->Field, item->GetSummaryType()), g->SummaryItemValues[size_t(i)].Value, false);
        }
    }
    text += summaryGroup->EndSummaryText;
    return text;
}

// Finds the first item in the level's summary group that names the column at the given index. If
// that item has type cstNone the answer is null, and the search does not go on.
TdxDBGridSummaryItem* TCustomdxDBGrid::FooterItem(int level, int column) {
    TdxDBTreeListColumn* groupColumn = GroupColumn(level);
    auto* summaryGroup = groupColumn ? dynamic_cast<TdxDBGridSummaryGroup*>(groupColumn->SummaryGroup) : nullptr;
    if (!summaryGroup) return nullptr;
    TdxDBGridSummaryItems* items = summaryGroup->SummaryItems();
    for (int i = 0; i < items->Count(); ++i) {
        TdxDBGridSummaryItem* item = items->Item(i);
        if (item->GetColumnName().empty()) continue;
        TdxTreeListColumn* c = FindColumnByName(item->GetColumnName());
        if (c && c->GetIndex() == column) return item->GetSummaryType() == cstNone ? nullptr : item;
    }
    return nullptr;
}

void TCustomdxDBGrid::DrawCell(TCanvas* canvas, const TRect& rect, const TdxTreeListCellParams& cell) {
    // TRollback sets FPaintFooterIndex while the cell is drawn and restores it afterwards, so
    // GetFooterText, which takes no footer index, can read the current one. Cells that are not
    // footers set -1.
    TRollback<int> footer(FPaintFooterIndex, cell.Kind == TdxCellKind::Footer ? cell.FooterIndex : -1);
    inherited::DrawCell(canvas, rect, cell);
}

void TCustomdxDBGrid::GetFooterText(TdxTreeListNode* node, int header, std::string& text) {
    GetFooterTextAt(node, header, FPaintFooterIndex, text);
}

// A negative footer index or a null node yields the column's grand footer text. Otherwise it
// climbs from the node to its ancestor at the footer's level and formats that group's item value
// in plain form.
void TCustomdxDBGrid::GetFooterTextAt(TdxTreeListNode* node, int header, int footerIndex, std::string& text) {
    text.clear();
    if (footerIndex < 0 || !node) {
        TdxDBTreeListColumn* c = header >= 0 && header < GetColumnCount() ? ColumnByIndex(header) : nullptr;
        if (c) c->GetSummaryFooterText(text);
        return;
    }
    const int level = GetFooterLevel(node, footerIndex);
    if (level < 0) return;
    TdxTreeListNode* group = node;
    while (group && group->Level() > level) group = group->GetParent();
    if (!group) return;
    TdxDBGridSummaryItem* item = FooterItem(level, header);
    if (!item) return;
    TdxDBTreeListColumn* groupColumn = GroupColumn(level);
    auto* summaryGroup = static_cast<TdxDBGridSummaryGroup*>(groupColumn->SummaryGroup);
    const int i = item->Index();
    auto* g = GridNode(group);
    // Gives an empty text when the item's index has no stored value or when the item belongs to
    // another group.
    if (i < 0 || i >= int(g->SummaryItemValues.size()) || summaryGroup != item->Collection()->GetOwner()) return;
    text = FormatSummaryValue(item->GetSummaryType(), item->GetSummaryFormat(),
        DateTypeOf(item->Field, item->GetSummaryType()), g->SummaryItemValues[size_t(i)].Value, true);
}

bool TCustomdxDBGrid::HasRowFooterCell(TdxTreeListNode* node, int header, int footerIndex) {
    const int level = GetFooterLevel(node, footerIndex);
    return level >= 0 && FooterItem(level, header) != nullptr;
}

// A level has a group footer only when its group holds at least one item bound to a column.
bool TCustomdxDBGrid::IsFooterLevel(int level) {
    if (level < 0 || level >= GroupColumnCount()) return false;
    auto* summaryGroup = dynamic_cast<TdxDBGridSummaryGroup*>(GroupColumn(level)->SummaryGroup);
    if (!summaryGroup) return false;
    for (int i = 0; i < summaryGroup->SummaryItems()->Count(); ++i)
        if (!summaryGroup->SummaryItems()->Item(i)->GetColumnName().empty()) return true;
    return false;
}
