#pragma once
// The grid's filter: criteria bound to the grid's columns by component Name, the published
// Filter object (Active, AutoDataSetFilter, CaseInsensitive, DropDownCount, DropDownWidth,
// FilterStatus, MaxDropDownCount and the binary "Criteria"), the sorted distinct values a
// header's drop-down lists, the drop-down list itself, and TFilterWrapper, the component that
// carries a grid's filter into a layout value.
//
// In load-all mode the grid hides the record nodes the criteria reject (they wait, detached, in
// the grid's filtered-out list and come back when they match again); in the other modes, and
// with AutoDataSetFilter, the dataset's Filter does the work. GUI thread only.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/dbgrid/dxDBGridFilterCriteria.h"
#include "grid/editors/dxPopupList.h"
#include "platform/classes/Component.h"
#include "platform/classes/Persistent.h"

class TCustomdxDBGrid;
class TdxDBTreeListColumn;
class TDataSet;
class TdxTreeListNode;

// Texts of the filter (the grid's resource strings).
inline constexpr const char* sdxFilterAll = "(All)";  // 65059
inline constexpr const char* sdxFilterCustom = "(Custom...)";  // 65060
inline constexpr const char* sdxFilterBlanks = "(Blanks)";  // 65061
inline constexpr const char* sdxFilterNonBlanks = "(NonBlanks)";  // 65062
inline constexpr const char* sdxFilterClear = "Clear Filter";  // 65058

// --- criteria bound to the grid --------------------------------------------------------------

class TdxDBGridCriteriaItem : public TdxCriteriaItem {
public:
    explicit TdxDBGridCriteriaItem(TdxCriteriaItemList* parent) : TdxCriteriaItem(parent) {}
    TdxDBTreeListColumn* Column = nullptr;
    // Column while it is still one of the grid's columns (a removed column's items wait,
    // unbound, for the next binding).
    TdxDBTreeListColumn* LiveColumn() const;

    // The column's Caption (empty without a column).
    void GetDisplayName(std::string& text) override;
    // The column's value of the node (data is a grid node); Null without a column.
    void GetValue(void* data, Variant& value) override;
    // The field's Origin when set; else its name (a lookup field's KeyFields field),
    // bracketed unless a plain identifier; empty without a field.
    void GetFilterName(std::string& text) override;
    bool IsBound() override { return LiveColumn() != nullptr; }
    // A text or memo field.
    bool CanBeEmptyText() override;
};

class TdxDBGridCriteria : public TdxCriteria {
public:
    explicit TdxDBGridCriteria(TCustomdxDBGrid* grid) : FGrid(grid) {}
    TCustomdxDBGrid* Grid() const noexcept { return FGrid; }
    bool CaseInsensitive = false;

    TdxCriteriaItemClass GetItemClass() const override;
    // Currency becomes a double; with CaseInsensitive a text is upper-cased.
    void PrepareValue(const Variant& source, Variant& dest) override;
    // Binds every item to the grid's column whose Name is its FieldName (nullptr when none).
    void Loaded() override;

    // list nullptr: the root.
    TdxDBGridCriteriaItem* AddColumnItem(TdxCriteriaItemList* list, TdxDBTreeListColumn* column, uint8_t op,
        const Variant& value, const std::string& displayText, bool isNot);
    TdxDBGridCriteriaItem* FindColumnItem(TdxDBTreeListColumn* column) const;
    void RemoveColumnItems(TdxDBTreeListColumn* column);
    // False without an item, or when the first lies directly in the root with "=".
    bool HasCustomCondition(TdxDBTreeListColumn* column) const;
    // The custom filter dialog; True when confirmed.
    bool EditColumnCondition(TdxDBTreeListColumn* column);

private:
    TCustomdxDBGrid* FGrid;
};

// --- the published filter object -------------------------------------------------------------

enum TdxDBGridFilterStatus { fsAuto, fsNone, fsAlways };
KAROMIL_ENUM_TYPE(TdxDBGridFilterStatus, "fsAuto", "fsNone", "fsAlways")

// Filter kinds of a column (GetColumnFilterKind).
enum : int { dxfkNone = 0, dxfkBlanks = 1, dxfkNonBlanks = 2, dxfkValue = 3, dxfkCustom = 4 };

class TdxDBGridFilter : public TPersistent {
    KAROMIL_CLASS(TdxDBGridFilter, TPersistent)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(Active).Default(0);
        KAROMIL_PROP(AutoDataSetFilter).Default(0);
        KAROMIL_PROP(CaseInsensitive).Default(0);
        KAROMIL_PROP_MEMBER(DropDownCount).Default(12);
        KAROMIL_PROP_MEMBER(DropDownWidth).Default(0);
        KAROMIL_PROP(FilterStatus).Default(fsAuto);
        KAROMIL_PROP_MEMBER(MaxDropDownCount).Default(1000);
    })
public:
    explicit TdxDBGridFilter(TCustomdxDBGrid* grid);
    ~TdxDBGridFilter() override;

    bool GetActive() const noexcept { return FActive; }
    void SetActive(bool value);
    bool GetAutoDataSetFilter() const noexcept { return FAutoDataSetFilter; }
    void SetAutoDataSetFilter(bool value);
    bool GetCaseInsensitive() const noexcept { return FCaseInsensitive; }
    void SetCaseInsensitive(bool value);
    TdxDBGridFilterStatus GetFilterStatus() const noexcept { return FFilterStatus; }
    void SetFilterStatus(TdxDBGridFilterStatus value);
    int32_t DropDownCount = 12;  // rows before the drop-down scrolls (0 or less: no limit)
    int32_t DropDownWidth = 0;  // the drop-down's text width (0: automatic)
    int32_t MaxDropDownCount = 1000;  // distinct values collected from nodes (0: no limit)

    TdxDBGridCriteria* Criteria() const noexcept { return FCriteria.get(); }
    TCustomdxDBGrid* Grid() const noexcept { return FGrid; }

    virtual void GetDisplayText(std::string& text) { FCriteria->GetText(true, text); }
    virtual void GetFilterText(std::string& text) { FCriteria->GetText(false, text); }
    virtual void FilterByValue(TdxDBTreeListColumn* column, const Variant& value, const std::string& displayText);
    virtual void FilterByBlanks(TdxDBTreeListColumn* column, bool nonBlanks);
    virtual void Clear();
    virtual bool HasColumnFilter(TdxDBTreeListColumn* column);
    virtual bool IsEmpty();
    virtual void ClearColumnFilter(TdxDBTreeListColumn* column);
    virtual void CustomizeColumnFilter(TdxDBTreeListColumn* column);
    // dxfkNone..dxfkCustom; value receives the first condition's value (Null without one).
    int GetColumnFilterKind(TdxDBTreeListColumn* column, Variant& value);
    bool Evaluate(TdxTreeListNode* node) { return FCriteria->Evaluate(node); }
    void BindColumns() { FCriteria->Loaded(); }
    // The grid's UpdateFilter.
    void Changed();

    // The "Criteria" bytes; loading refuses damaged data (EReadError) and keeps the filter.
    void LoadCriteria(TStream* stream);
    void SaveCriteria(TStream* stream) const { FCriteria->SaveToStream(stream); }

protected:
    void DefineProperties(TFiler* filer) override;

private:
    TCustomdxDBGrid* FGrid;
    std::unique_ptr<TdxDBGridCriteria> FCriteria;
    bool FActive = false;
    bool FAutoDataSetFilter = false;
    bool FCaseInsensitive = false;
    TdxDBGridFilterStatus FFilterStatus = fsAuto;
};

// --- the drop-down's values ------------------------------------------------------------------

// Display texts with their values, sorted and distinct unless appended.
class TdxDBGridFilterValues {
public:
    bool AnsiSort = false;
    bool CaseInsensitive = false;
    int MaxCount = 0;  // 0: no limit

    void Clear() { FItems.clear(); }
    int Count() const noexcept { return int(FItems.size()); }
    const std::string& Strings(int i) const { return FItems[size_t(i)].first; }
    const Variant& Values(int i) const { return FItems[size_t(i)].second; }
    // With CaseInsensitive a text is upper-cased (value and text). Appended as it comes, or
    // inserted at its sorted place when not there yet and the count is below MaxCount.
    void Add(std::string text, Variant value, bool append);
    // Binary search; index is where value is or would go.
    bool Find(const Variant& value, int& index) const;

private:
    std::vector<std::pair<std::string, Variant>> FItems;
};

// The header's drop-down: "(All)", "(Custom...)", maybe "(Blanks)" and "(NonBlanks)", then
// the column's values. The grid keeps the focus and forwards its keys.
class TdxDBGridFilterPopupListBox : public TCustomdxPopupPickListBox {
    KAROMIL_CLASS(TdxDBGridFilterPopupListBox, TCustomdxPopupPickListBox)
public:
    TdxDBGridFilterPopupListBox(TComponent* owner, TCustomdxDBGrid* grid);

    TdxDBTreeListColumn* Column = nullptr;
    TdxDBGridFilterValues FilterValues;
    int FirstValueItem = 2;  // the index of the first value row

    bool IsDropped() const noexcept { return FDropped; }
    void SetDropped(bool value) noexcept { FDropped = value; }
    // Hides the list; with accept the selected row acts on the column's filter.
    void CloseUp(bool accept);

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TCustomdxDBGrid* FGrid;
    bool FDropped = false;
};

// Carries a grid's filter through component streaming (the "Filter" layout value).
class TFilterWrapper : public TComponent {
    KAROMIL_CLASS(TFilterWrapper, TComponent)
public:
    explicit TFilterWrapper(TComponent* owner) : TComponent(owner) {}
    TdxDBGridFilter* Filter = nullptr;  // not owned
};

// The layout value: "TPF0", the wrapper's class and (empty) name, the filter's properties that
// differ from their defaults named "Filter.X", always "Filter.Criteria", and two list ends.
std::string dxSaveGridFilter(TdxDBGridFilter* filter);
// Reads such a value into the filter and runs Changed; EReadError on damaged data, the filter
// then unchanged.
void dxLoadGridFilter(TdxDBGridFilter* filter, const std::string& bytes);
