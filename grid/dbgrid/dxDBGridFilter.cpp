// The grid's criteria, the Filter object, the drop-down's values and list, and the "Filter"
// layout value.

#include "grid/dbgrid/dxDBGridFilter.h"

#include <algorithm>
#include <cstring>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "grid/treelist/dxTLSort.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/Strings.h"

// Binds filter conditions to grid columns and exposes them through a Filter object whose setters
// pass changes on to the grid. It also fills and acts on the filter drop-down, and writes and
// reads the filter's settings as a component-stream value. Condition items name their column, and
// Loaded rebinds those names after conditions are read; LiveColumn uses a column only while the
// grid still lists it. Each change of conditions is first saved to a stream, so the earlier
// conditions return if the grid rejects the change. Loading a layout parses and checks every byte
// before anything is applied.
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridFilter, TPersistent)
KAROMIL_IMPLEMENT_CLASS(TdxDBGridFilterPopupListBox, TCustomdxPopupPickListBox)
KAROMIL_IMPLEMENT_CLASS(TFilterWrapper, TComponent)

// --- criteria bound to the grid ------------------------------------------------------------------

TdxDBTreeListColumn* TdxDBGridCriteriaItem::LiveColumn() const {
    if (!Column) return nullptr;
    auto* criteria = static_cast<TdxDBGridCriteria*>(Parent ? Parent->GetCriteria() : nullptr);
    TCustomdxDBGrid* grid = criteria ? criteria->Grid() : nullptr;
    // The stored pointer is returned only if the grid still lists it, so a column that has left
    // the grid yields null.
    for (int c = 0; grid && c < grid->GetColumnCount(); ++c)
        if (grid->ColumnByIndex(c) == Column) return Column;
    return nullptr;
}

void TdxDBGridCriteriaItem::GetDisplayName(std::string& text) {
    TdxDBTreeListColumn* column = LiveColumn();
    text = column ? column->GetCaption() : std::string();
}

void TdxDBGridCriteriaItem::GetValue(void* data, Variant& value) {
    // Stays Null unless the column is live and a node is given.
    value = Variant::Null();
    if (TdxDBTreeListColumn* column = LiveColumn(); column && data)
        column->GetNodeValue(static_cast<TdxTreeListNode*>(data), value);
}

void TdxDBGridCriteriaItem::GetFilterName(std::string& text) {
    text.clear();
    TdxDBTreeListColumn* column = LiveColumn();
    TField* field = column ? column->GetField() : nullptr;
    if (!field) return;
    // A field's Origin takes precedence over its name.
    if (!field->Origin.empty()) {
        text = field->Origin;
        return;
    }
    std::string name = field->FieldName();
    if (field->Lookup()) {
        TDataSet* ds = field->DataSet();
        TField* key = ds ? ds->FindField(field->KeyFields) : nullptr;
        // A lookup field is filtered through its key field. If no field matches KeyFields, the
        // name is empty and the text stays empty.
        name = key ? key->FieldName() : std::string();
    }
    if (!name.empty()) text = dxBracketFieldName(name);
}

bool TdxDBGridCriteriaItem::CanBeEmptyText() {
    TdxDBTreeListColumn* column = LiveColumn();
    TField* field = column ? column->GetField() : nullptr;
    if (!field) return false;
    // Only string and memo types may take empty text.
    switch (field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftMemo:
    case ftFmtMemo: return true;
    default: return false;
    }
}

TdxCriteriaItemClass TdxDBGridCriteria::GetItemClass() const {
    // The factory makes every item created or loaded by these criteria a grid item, which the
    // static_casts elsewhere rely on.
    return [](TdxCriteriaItemList* parent) -> TdxCriteriaItem* { return new TdxDBGridCriteriaItem(parent); };
}

void TdxDBGridCriteria::PrepareValue(const Variant& source, Variant& dest) {
    // Currency is compared as a double. In case-insensitive mode, strings are upper-cased just as
    // the drop-down values are.
    if (source.VarType() == varCurrency) dest = Variant(source.AsDouble());
    else if (CaseInsensitive && source.IsString()) dest = Variant(AnsiUpperCase(source.RawString()));
    else dest = source;
}

namespace {

void BindList(TdxCriteriaItemList* list, TCustomdxDBGrid* grid) {
    for (int i = 0; i < list->GetCount(); ++i) {
        TdxCustomCriteriaItem* child = list->GetItem(i);
        if (child->IsList()) {
            BindList(static_cast<TdxCriteriaItemList*>(child), grid);
            continue;
        }
        auto* item = static_cast<TdxDBGridCriteriaItem*>(child);
        // Each item is reset and then bound to the first column whose name equals its FieldName;
        // with no match it stays null.
        item->Column = nullptr;
        for (int c = 0; grid && c < grid->GetColumnCount(); ++c)
            if (grid->ColumnByIndex(c)->GetName() == item->FieldName) {
                item->Column = grid->ColumnByIndex(c);
                break;
            }
    }
}

}  // namespace

void TdxDBGridCriteria::Loaded() { BindList(Root(), FGrid); }

TdxDBGridCriteriaItem* TdxDBGridCriteria::AddColumnItem(TdxCriteriaItemList* list, TdxDBTreeListColumn* column,
    uint8_t op, const Variant& value, const std::string& displayText, bool isNot) {
    if (!list) list = Root();
    // Items are keyed by the column's name, the same key that FindColumnItem and RemoveColumnItems
    // use.
    auto* item = static_cast<TdxDBGridCriteriaItem*>(list->AddItem(column->GetName(), op, value, displayText));
    item->Column = column;
    item->IsNot = isNot;
    return item;
}

TdxDBGridCriteriaItem* TdxDBGridCriteria::FindColumnItem(TdxDBTreeListColumn* column) const {
    return column ? static_cast<TdxDBGridCriteriaItem*>(FindItem(column->GetName())) : nullptr;
}

void TdxDBGridCriteria::RemoveColumnItems(TdxDBTreeListColumn* column) {
    if (column) RemoveItems(column->GetName());
}

bool TdxDBGridCriteria::HasCustomCondition(TdxDBTreeListColumn* column) const {
    TdxDBGridCriteriaItem* item = FindColumnItem(column);
    if (!item) return false;
    // Only a top-level, non-negated equality counts as simple. Example: an equality inside a
    // sub-list is custom.
    return !(item->Parent == Root() && item->Operator == dxOpEqual && !item->IsNot);
}

bool TdxDBGridCriteria::EditColumnCondition(TdxDBTreeListColumn* column) {
    return dxShowCustomFilterDialog(column, this);
}

// --- the filter object ---------------------------------------------------------------------------

TdxDBGridFilter::TdxDBGridFilter(TCustomdxDBGrid* grid)
    : FGrid(grid), FCriteria(std::make_unique<TdxDBGridCriteria>(grid)) {}

TdxDBGridFilter::~TdxDBGridFilter() = default;

void TdxDBGridFilter::Changed() {
    if (FGrid) FGrid->UpdateFilter();
}

void TdxDBGridFilter::SetActive(bool value) {
    if (value == FActive) return;
    FActive = value;
    // Switching on calls SetDefaultFields(false); switching off clears the conditions and the node
    // filter.
    if (value) {
        if (FGrid) FGrid->SetDefaultFields(false);
    } else {
        Clear();
    }
    Changed();
}

void TdxDBGridFilter::SetAutoDataSetFilter(bool value) {
    if (value == FAutoDataSetFilter) return;
    FAutoDataSetFilter = value;
    // Turning the mode off also empties the dataset's filter text and clears its filtered flag.
    if (!value && FGrid)
        if (TDataSource* src = FGrid->GetDataSource(); src && src->DataSet()) {
            src->DataSet()->SetFilter("");
            src->DataSet()->SetFiltered(false);
        }
    Changed();
}

void TdxDBGridFilter::SetCaseInsensitive(bool value) {
    if (value == FCaseInsensitive) return;
    FCaseInsensitive = value;
    FCriteria->CaseInsensitive = value;
    // The criteria's flag always follows, but the grid is notified only in auto dataset-filter
    // mode.
    if (FAutoDataSetFilter) Changed();
}

void TdxDBGridFilter::SetFilterStatus(TdxDBGridFilterStatus value) {
    if (value == FFilterStatus) return;
    FFilterStatus = value;
    Changed();
}

namespace {

// Runs the grid's answer to changed conditions; when the grid or its dataset refuses them,
// the conditions saved in before come back and the error goes on.
void ApplyOrRestore(TdxDBGridFilter* filter, TdxDBGridCriteria* criteria, TStringStream& before) {
    try {
        filter->Changed();
    } catch (...) {
        // SaveToStream left the position at the end, so the stream is rewound before reloading.
        before.SetPosition(0);
        criteria->LoadFromStream(&before);
        // Reloaded items are rebound to columns by name.
        criteria->Loaded();
        if (TCustomdxDBGrid* grid = filter->Grid()) {
            // The node filter is switched on only if the restored conditions are not empty.
            grid->NodeFilterOn = !filter->IsEmpty();
            grid->ApplyFilter();
        }
        throw;
    }
}

template <typename F>
void ChangeConditions(TdxDBGridFilter* filter, TdxDBGridCriteria* criteria, F change) {
    // The snapshot is taken before the change, so it holds the previous conditions.
    TStringStream before;
    criteria->SaveToStream(&before);
    change();
    ApplyOrRestore(filter, criteria, before);
}

}  // namespace

void TdxDBGridFilter::FilterByValue(TdxDBTreeListColumn* column, const Variant& value, const std::string& displayText) {
    ChangeConditions(this, FCriteria.get(), [&] {
        // A column keeps one condition: the old ones are removed before the equality is added.
        FCriteria->RemoveColumnItems(column);
        FCriteria->AddColumnItem(nullptr, column, dxOpEqual, value, displayText, false);
    });
}

void TdxDBGridFilter::FilterByBlanks(TdxDBTreeListColumn* column, bool nonBlanks) {
    ChangeConditions(this, FCriteria.get(), [&] {
        FCriteria->RemoveColumnItems(column);
        // An IsNull item with IsNot false means blanks and with IsNot true means non-blanks,
        // matching GetColumnFilterKind.
        FCriteria->AddColumnItem(nullptr, column, dxOpIsNull, Variant::Null(), "", nonBlanks);
    });
}

void TdxDBGridFilter::ClearColumnFilter(TdxDBTreeListColumn* column) {
    ChangeConditions(this, FCriteria.get(), [&] { FCriteria->RemoveColumnItems(column); });
}

void TdxDBGridFilter::CustomizeColumnFilter(TdxDBTreeListColumn* column) {
    TStringStream before;
    FCriteria->SaveToStream(&before);
    // A cancelled dialog applies nothing, and the snapshot is simply dropped.
    if (!FCriteria->EditColumnCondition(column)) return;
    ApplyOrRestore(this, FCriteria.get(), before);
}

void TdxDBGridFilter::Clear() {
    FCriteria->Clear();
    if (FGrid) FGrid->ResetNodeFilter();
}

bool TdxDBGridFilter::HasColumnFilter(TdxDBTreeListColumn* column) { return FCriteria->FindColumnItem(column); }

bool TdxDBGridFilter::IsEmpty() { return FCriteria->Root()->GetCount() == 0; }

int TdxDBGridFilter::GetColumnFilterKind(TdxDBTreeListColumn* column, Variant& value) {
    value = Variant::Null();
    TdxDBGridCriteriaItem* item = FCriteria->FindColumnItem(column);
    if (!item) return dxfkNone;
    value = item->Value;
    // A blank IsNull item is reported as blanks or non-blanks by its IsNot flag, before the custom
    // check.
    if (dxVarIsBlank(item->Value) && item->Operator == dxOpIsNull) return item->IsNot ? dxfkNonBlanks : dxfkBlanks;
    if (FCriteria->HasCustomCondition(column)) return dxfkCustom;
    return dxfkValue;
}

void TdxDBGridFilter::LoadCriteria(TStream* stream) {
    FCriteria->LoadFromStream(stream);
    // Loaded rebinds the freshly read items to columns.
    FCriteria->Loaded();
}

void TdxDBGridFilter::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "Criteria", [this](TStream* s) { LoadCriteria(s); }, [this](TStream* s) { SaveCriteria(s); }, true);
}

// --- the drop-down's values ----------------------------------------------------------------------

bool TdxDBGridFilterValues::Find(const Variant& value, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    const bool ansi = AnsiSort && value.IsString();
    while (lo <= hi) {
        // On equality hi moves left while lo holds mid, so the result is the first equal entry.
        // Example: searching b in [a,b,b,c] gives mid 1, then hi 0 and lo 1, so index is 1. When
        // nothing is equal, index is the insertion point.
        const int mid = (lo + hi) / 2;
        const Variant& stored = FItems[size_t(mid)].second;
        // With AnsiSort, two strings are compared by AnsiCompareStr; every other pair goes through
        // dxVarCompare.
        const int cmp = ansi && stored.IsString() ? AnsiCompareStr(stored.RawString(), value.RawString())
                                                  : dxVarCompare(stored, value);
        if (cmp < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (cmp == 0) {
                found = true;
                lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TdxDBGridFilterValues::Add(std::string text, Variant value, bool append) {
    // Both text and value are upper-cased, so values that differ only in case collapse into one.
    if (CaseInsensitive && value.IsString()) {
        value = Variant(AnsiUpperCase(value.RawString()));
        text = AnsiUpperCase(text);
    }
    // Appending skips the sorted position, the MaxCount limit and the duplicate check.
    if (append) {
        FItems.emplace_back(std::move(text), std::move(value));
        return;
    }
    // MaxCount 0 means no limit; once the list is full, new values are dropped.
    if (MaxCount != 0 && Count() >= MaxCount) return;
    int at = 0;
    if (Find(value, at)) return;
    FItems.insert(FItems.begin() + at, {std::move(text), std::move(value)});
}

// --- the drop-down list --------------------------------------------------------------------------

TdxDBGridFilterPopupListBox::TdxDBGridFilterPopupListBox(TComponent* owner, TCustomdxDBGrid* grid)
    : TCustomdxPopupPickListBox(owner), FGrid(grid) {}

void TdxDBGridFilterPopupListBox::CloseUp(bool accept) {
    if (!FDropped) return;
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    SetVisible(false);
    FDropped = false;
    const int index = GetItemIndex();
    if (!accept || index < 0 || !Column || !FGrid) return;
    TdxDBGridFilter* filter = FGrid->GetFilter();
    // Items 0 and 1 are always clear and customize. When FirstValueItem is 4, items 2 and 3 are
    // blanks and non-blanks. Example: index 6 selects value 2.
    const bool hasBlanks = FirstValueItem == 4;
    if (index == 0) filter->ClearColumnFilter(Column);
    else if (index == 1) filter->CustomizeColumnFilter(Column);
    else if (hasBlanks && index == 2) filter->FilterByBlanks(Column, false);
    else if (hasBlanks && index == 3) filter->FilterByBlanks(Column, true);
    else if (const int v = index - FirstValueItem; v >= 0 && v < FilterValues.Count())
        filter->FilterByValue(Column, FilterValues.Values(v), FilterValues.Strings(v));
}

void TdxDBGridFilterPopupListBox::KeyDown(WORD& key, TShiftState shift) {
    inherited::KeyDown(key, shift);
    // Only Enter, Escape and F4 close the list, and only Enter accepts.
    if (key != VK_RETURN && key != VK_ESCAPE && key != VK_F4) return;
    // The key's character must not reach the grid after the list is gone.
    if (FGrid && FGrid->HandleAllocated()) dxKillMessage(FGrid->WindowHandle(), WM_CHAR);
    CloseUp(key == VK_RETURN);
}

void TdxDBGridFilterPopupListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    if (button != mbLeft) return;
    // The choice is accepted only when the button is released inside the list.
    CloseUp(x >= 0 && x < GetWidth() && y >= 0 && y < GetHeight());
}

// --- the "Filter" layout value (component stream) ------------------------------------------------

namespace {

[[noreturn]] void BadLayout() { throw EReadError("Stream read error"); }

// Writes one length byte followed by the bytes.
void PutShort(std::string& out, const std::string& s) {
    out += char(uint8_t(s.size()));
    out += s;
}

void PutInt(std::string& out, int32_t v) {
    // Picks the smallest form by range: a tag, then 1, 2 or 4 little-endian bytes. Example: 1000
    // gives tag 3, then 0xE8 and 0x03.
    if (v >= -128 && v <= 127) {
        out += char(2);
        out += char(int8_t(v));
    } else if (v >= -32768 && v <= 32767) {
        out += char(3);
        out += char(uint8_t(v & 0xFF));
        out += char(uint8_t((v >> 8) & 0xFF));
    } else {
        out += char(4);
        for (int i = 0; i < 4; ++i) out += char(uint8_t((uint32_t(v) >> (8 * i)) & 0xFF));
    }
}

// Saving indexes this table by status and loading turns the index back into a status, so its order
// must follow the enumeration.
const char* const StatusNames[] = {"fsAuto", "fsNone", "fsAlways"};

// Every read is bounds-checked and raises EReadError on short data. It keeps a reference, so the
// string must outlive the reader.
class TLayoutReader {
public:
    explicit TLayoutReader(const std::string& s) : FData(s) {}
    uint8_t Byte() {
        if (FPos >= FData.size()) BadLayout();
        return uint8_t(FData[FPos++]);
    }
    std::string Short() {
        const size_t n = Byte();
        // Compares against the remaining count, so the check cannot overflow.
        if (FData.size() - FPos < n) BadLayout();
        std::string s = FData.substr(FPos, n);
        FPos += n;
        return s;
    }
    std::string Bytes(int64_t n) {
        if (n < 0 || int64_t(FData.size() - FPos) < n) BadLayout();
        std::string s = FData.substr(FPos, size_t(n));
        FPos += size_t(n);
        return s;
    }
    int32_t Int() {
        switch (Byte()) {
        // Casting through int8_t or int16_t sign-extends the stored value.
        case 2: return int8_t(Byte());
        case 3: {
            const uint16_t lo = Byte(), hi = Byte();
            return int16_t(uint16_t(lo | (hi << 8)));
        }
        case 4: {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
            return int32_t(v);
        }
        default: BadLayout();
        }
    }
    bool Bool() {
        const uint8_t t = Byte();
        // Only the two tags written by saving are accepted, and 9 means true.
        if (t != 8 && t != 9) BadLayout();
        return t == 9;
    }
    bool AtEnd() const { return FPos == FData.size(); }

private:
    const std::string& FData;
    size_t FPos = 0;
};

}  // namespace

std::string dxSaveGridFilter(TdxDBGridFilter* filter) {
    TFilterWrapper wrapper(nullptr);
    wrapper.Filter = filter;
    // The signature, the class name and the wrapper's component name come before the properties.
    std::string out = "TPF0";
    PutShort(out, TFilterWrapper::StaticClass()->ClassName());
    PutShort(out, wrapper.GetName());
    auto boolean = [&](const char* name, bool v, bool def) {
        // Values equal to their defaults are omitted; the loader starts from the same defaults.
        if (v == def) return;
        PutShort(out, std::string("Filter.") + name);
        out += char(v ? 9 : 8);
    };
    auto integer = [&](const char* name, int32_t v, int32_t def) {
        if (v == def) return;
        PutShort(out, std::string("Filter.") + name);
        PutInt(out, v);
    };
    boolean("Active", filter->GetActive(), false);
    boolean("AutoDataSetFilter", filter->GetAutoDataSetFilter(), false);
    boolean("CaseInsensitive", filter->GetCaseInsensitive(), false);
    integer("DropDownCount", filter->DropDownCount, 12);
    integer("DropDownWidth", filter->DropDownWidth, 0);
    if (filter->GetFilterStatus() != fsAuto) {
        PutShort(out, "Filter.FilterStatus");
        out += char(7);
        PutShort(out, StatusNames[filter->GetFilterStatus()]);
    }
    integer("MaxDropDownCount", filter->MaxDropDownCount, 1000);
    TStringStream criteria;
    filter->SaveCriteria(&criteria);
    // Criteria are always written, preceded by a 32-bit little-endian length.
    PutShort(out, "Filter.Criteria");
    out += char(10);
    const std::string& bytes = criteria.DataString();
    for (int i = 0; i < 4; ++i) out += char(uint8_t((bytes.size() >> (8 * i)) & 0xFF));
    out += bytes;
    out += '\0';  // end of the properties
    out += '\0';  // end of the (empty) child list
    return out;
}

void dxLoadGridFilter(TdxDBGridFilter* filter, const std::string& bytes) {
    // Everything is read and checked before anything is applied.
    TLayoutReader r(bytes);
    // The signature and class name must match exactly.
    if (r.Bytes(4) != "TPF0" || r.Short() != TFilterWrapper::StaticClass()->ClassName()) BadLayout();
    r.Short();  // the component's name
    bool active = false, autoFilter = false, caseInsensitive = false;
    int32_t dropDownCount = 12, dropDownWidth = 0, maxDropDownCount = 1000;
    TdxDBGridFilterStatus status = fsAuto;
    std::string criteria = std::string(4, '\0');
    for (;;) {
        const std::string name = r.Short();
        // An empty name ends the property list.
        if (name.empty()) break;
        if (name == "Filter.Active") active = r.Bool();
        else if (name == "Filter.AutoDataSetFilter") autoFilter = r.Bool();
        else if (name == "Filter.CaseInsensitive") caseInsensitive = r.Bool();
        else if (name == "Filter.DropDownCount") dropDownCount = r.Int();
        else if (name == "Filter.DropDownWidth") dropDownWidth = r.Int();
        else if (name == "Filter.MaxDropDownCount") maxDropDownCount = r.Int();
        else if (name == "Filter.FilterStatus") {
            if (r.Byte() != 7) BadLayout();
            const std::string ident = r.Short();
            auto at = std::find(std::begin(StatusNames), std::end(StatusNames), ident);
            if (at == std::end(StatusNames)) BadLayout();
            status = TdxDBGridFilterStatus(at - std::begin(StatusNames));
        } else if (name == "Filter.Criteria") {
            if (r.Byte() != 10) BadLayout();
            uint32_t n = 0;
            for (int i = 0; i < 4; ++i) n |= uint32_t(r.Byte()) << (8 * i);
            criteria = r.Bytes(int64_t(n));
        } else {
            // Any unknown property rejects the whole layout.
            BadLayout();
        }
    }
    // Exactly one more zero byte, for the empty child list, must follow, and nothing after it.
    if (r.Byte() != 0 || !r.AtEnd()) BadLayout();
    // The criteria are parsed on their own first: damaged ones leave the filter untouched.
    TdxCriteria check;
    {
        TStringStream s(criteria);
        // This parse raises on damaged criteria before the filter is touched.
        check.LoadFromStream(&s);
    }
    TStringStream s(criteria);
    filter->LoadCriteria(&s);
    filter->SetFilterStatus(status);
    filter->DropDownCount = dropDownCount;
    filter->DropDownWidth = dropDownWidth;
    filter->MaxDropDownCount = maxDropDownCount;
    // Setters are used so the criteria's flag and the dataset filter follow as they would for a
    // direct change.
    filter->SetCaseInsensitive(caseInsensitive);
    filter->SetAutoDataSetFilter(autoFilter);
    if (active != filter->GetActive()) {
        if (!active) filter->SetActive(false);
        else {
            // Switching on must keep the conditions just read.
            filter->SetActive(true);
        }
    }
    // A final notification updates the grid even when no setter changed anything.
    filter->Changed();
}
