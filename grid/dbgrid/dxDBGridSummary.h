#pragma once
// Named summary groups of the data-aware grid: a group column refers to a group by name
// (SummaryGroupName), or to the one default group, and every item of the group adds one summary
// to the group rows (an item without ColumnName, listed in the row's text) or to the group
// footers (an item with ColumnName, shown under that column).
//
// Group names are unique (case-sensitive) and never empty; at most one group is the default.
// Changes reach the grid through the collections' Update. GUI thread only.

#include <string>

#include "grid/dbgrid/dxDBCtrl.h"
#include "platform/classes/Collection.h"
#include "platform/rtl/SysUtils.h"

class TCustomdxDBGrid;

// Texts of the grouping and the summary groups.
enum : int {
    dxSGroupPanelHint = 38807,
    dxSInvalidGroupName = 38812,
    dxSDuplicateGroupName = 38813,
};
// The text of one of the grid's numbered texts (these and the data-aware control's).
std::string dxDBGridGroupStr(int id);

// A summary value as text. An empty format takes the type's default: "(SUM=0.00);(SUM=-0.00)"
// and the like for group rows, "0.00;-0.00" and the like (plainForm) for footers. A date, time
// or date-time field's value (not a count) is written as a date after the format (or the
// default prefix, with ")" closing the parenthesised form). cstNone gives ''.
std::string dxFormatSummaryValue(TdxSummaryType type, const std::string& format, TFieldType fieldType, double value,
    bool plainForm, const TFormatSettings& settings);
// The summary field's type when it matters for the text: a date type unless the summary counts.
TFieldType dxSummaryDateType(TField* field, TdxSummaryType type);

class TdxDBGridSummaryItem : public TCollectionItem {
    KAROMIL_CLASS(TdxDBGridSummaryItem, TCollectionItem)
public:
    explicit TdxDBGridSummaryItem(TCollection* collection = nullptr) : TCollectionItem(collection) {}

    // --- published (a changed value tells the collection)
    const std::string& GetColumnName() const noexcept { return FColumnName; }
    void SetColumnName(const std::string& value);
    const std::string& GetSummaryField() const noexcept { return FSummaryField; }
    void SetSummaryField(const std::string& value);
    const std::string& GetSummaryFormat() const noexcept { return FSummaryFormat; }
    void SetSummaryFormat(const std::string& value);
    TdxSummaryType GetSummaryType() const noexcept { return FSummaryType; }
    void SetSummaryType(TdxSummaryType value);
    TdxSummaryEvent OnSummary;

    // Resolved by the grid's BindSummaryFields.
    TField* Field = nullptr;

    void Assign(TPersistent* source) override;

private:
    std::string FColumnName, FSummaryField, FSummaryFormat;
    TdxSummaryType FSummaryType = cstNone;
};

class TdxDBGridSummaryGroup;

class TdxDBGridSummaryItems : public TCollection {
    KAROMIL_CLASS(TdxDBGridSummaryItems, TCollection)
public:
    explicit TdxDBGridSummaryItems(TdxDBGridSummaryGroup* group = nullptr);
    TdxDBGridSummaryItem* Add() { return static_cast<TdxDBGridSummaryItem*>(TCollection::Add()); }
    TdxDBGridSummaryItem* Item(int index) const { return static_cast<TdxDBGridSummaryItem*>(Items(index)); }
    TCustomdxDBGrid* Grid() const;

protected:
    void Update(TCollectionItem* item) override;
};

class TdxDBGridSummaryGroup : public TCollectionItem {
    KAROMIL_CLASS(TdxDBGridSummaryGroup, TCollectionItem)
public:
    explicit TdxDBGridSummaryGroup(TCollection* collection = nullptr);

    // --- published
    std::string BeginSummaryText;
    std::string EndSummaryText;
    bool GetDefaultGroup() const noexcept { return FDefaultGroup; }
    // True clears it on every other group of the collection first.
    void SetDefaultGroup(bool value);
    TdxDBGridSummaryItems* SummaryItems() const noexcept { return FItems.get(); }
    const std::string& GetName() const noexcept { return FName; }
    // EInvaliddxTreeListOperation: 38812 for an empty name, 38813 for a name another group of
    // the collection has (letter case counts).
    void SetName(const std::string& value);
    TNotifyEvent OnChangeName;

    void Assign(TPersistent* source) override;

private:
    std::unique_ptr<TdxDBGridSummaryItems> FItems;
    std::string FName;
    bool FDefaultGroup = false;
};

class TdxDBGridSummaryGroups : public TCollection {
    KAROMIL_CLASS(TdxDBGridSummaryGroups, TCollection)
public:
    explicit TdxDBGridSummaryGroups(TCustomdxDBGrid* grid = nullptr);
    TdxDBGridSummaryGroup* Add() { return static_cast<TdxDBGridSummaryGroup*>(TCollection::Add()); }
    TdxDBGridSummaryGroup* Group(int index) const { return static_cast<TdxDBGridSummaryGroup*>(Items(index)); }
    // The first group whose DefaultGroup is on, nullptr when none.
    TdxDBGridSummaryGroup* GetDefaultGroup() const;
    TCustomdxDBGrid* Grid() const { return FGrid; }

protected:
    void Update(TCollectionItem* item) override;

private:
    TCustomdxDBGrid* FGrid;
};
