#pragma once
// The filter criteria: a tree of conditions. Lists join their children with AND or OR, items
// compare one column's value with a constant through one of six operators; both can be
// negated. The tree is evaluated against one data item (in the grid: a record node), gives a
// display text and a dataset filter text, and is stored in a little-endian stream:
//
//   stream  int32 N (children of the root), N nodes
//   node    byte IsList (0/1), byte IsNot (0/1), then
//           list: byte BoolOperator (0 AND, 1 OR), int32 Count, Count nodes
//           item: string DisplayText, string FieldName, byte Operator (0..5), value
//   string  int32 byte length, the UTF-8 bytes
//   value   byte tag and its payload: 0 Null, 2/3/4 int8/16/32, 5 80-bit extended,
//           6 string (byte length), 8 False, 9 True, 12 string (int32 length), 13 Empty,
//           15 single, 16 currency (int64 amount x 10000), 17 date (double), 18 UTF-16 string
//           (read only; it becomes an ordinary string)
//
// The reader checks every length and count against the bytes left, caps the nesting depth
// and refuses unknown tags and operator codes with EReadError "Stream read error"; it builds a
// new tree and replaces the old one only when the whole stream was read, so a damaged stream
// leaves the criteria as they were. GUI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Variant.h"

class TStream;
class TdxCriteria;
class TdxCriteriaItemList;

// Operator codes stored by items.
enum : uint8_t {
    dxOpIsNull = 0,
    dxOpEqual = 1,
    dxOpGreater = 2,
    dxOpLess = 3,
    dxOpGreaterEqual = 4,
    dxOpLessEqual = 5
};
constexpr int dxFilterOperatorCount = 6;

// Blank: Null, or an empty text. An Empty (never assigned) value is not blank.
bool dxVarIsBlank(const Variant& v);
// Three-way comparison for filtering: 0 equal; Null below everything else. False when the two
// values cannot be compared (a text that is no number against a number...).
bool dxFilterCompare(const Variant& a, const Variant& b, int& result);
// The name as the dataset's filter text needs it: "[name]" unless it is a plain identifier.
std::string dxBracketFieldName(const std::string& name);

class TdxAbstractOperator {
public:
    virtual ~TdxAbstractOperator() = default;
    // a is the tested value, b the item's constant. A comparison that cannot be made is no
    // match.
    virtual bool Match(const Variant& a, const Variant& b) const = 0;
    virtual void GetText(std::string& text) const = 0;
};

// The operator of a code, nullptr outside 0..5.
const TdxAbstractOperator* dxFilterOperator(int code) noexcept;

class TdxCustomCriteriaItem {
public:
    explicit TdxCustomCriteriaItem(TdxCriteriaItemList* parent) : Parent(parent) {}
    virtual ~TdxCustomCriteriaItem() = default;
    TdxCustomCriteriaItem(const TdxCustomCriteriaItem&) = delete;
    TdxCustomCriteriaItem& operator=(const TdxCustomCriteriaItem&) = delete;

    bool IsNot = false;
    TdxCriteriaItemList* Parent;  // nullptr only for the root

    virtual bool IsList() const = 0;
    // Called after the node has been read (no extra data in this program).
    virtual void ReadData(TStream* stream) { (void)stream; }
    virtual void WriteData(TStream* stream) const;
};

class TdxCriteriaItem;

class TdxCriteriaItemList : public TdxCustomCriteriaItem {
public:
    explicit TdxCriteriaItemList(TdxCriteriaItemList* parent) : TdxCustomCriteriaItem(parent) {}

    uint8_t BoolOperator = 0;  // 0 AND, 1 OR
    TdxCriteria* Criteria = nullptr;  // the root's only

    bool IsList() const override { return true; }
    void WriteData(TStream* stream) const override;

    TdxCriteria* GetCriteria() const;
    TdxCriteriaItem* AddItem(
        const std::string& fieldName, uint8_t op, const Variant& value, const std::string& displayText);
    TdxCriteriaItemList* AddList(uint8_t boolOperator);
    void Clear() { FItems.clear(); }
    int GetCount() const noexcept { return int(FItems.size()); }
    // nullptr outside 0..Count-1.
    TdxCustomCriteriaItem* GetItem(int index) const noexcept;
    int IndexOf(const TdxCustomCriteriaItem* item) const noexcept;
    // Takes the child out of the list; the caller owns it.
    std::unique_ptr<TdxCustomCriteriaItem> Extract(TdxCustomCriteriaItem* item);
    // Appends a node (its Parent becomes this list).
    void Append(std::unique_ptr<TdxCustomCriteriaItem> item);

private:
    std::vector<std::unique_ptr<TdxCustomCriteriaItem>> FItems;
};

class TdxCriteriaItem : public TdxCustomCriteriaItem {
public:
    explicit TdxCriteriaItem(TdxCriteriaItemList* parent) : TdxCustomCriteriaItem(parent) {}

    std::string DisplayText;
    std::string FieldName;
    uint8_t Operator = dxOpIsNull;
    Variant Value;

    bool IsList() const override { return false; }
    void WriteData(TStream* stream) const override;

    // The name the display text shows (base: FieldName).
    virtual void GetDisplayName(std::string& text) { text = FieldName; }
    // The tested value of the data item (base: Null).
    virtual void GetValue(void* data, Variant& value) { (void)data, value = Variant::Null(); }
    // The field expression of the dataset filter text (base: the bracketed FieldName).
    virtual void GetFilterName(std::string& text) { text = dxBracketFieldName(FieldName); }
    // An item that names nothing it can test (a column that is gone) takes no part in the
    // evaluation or the texts.
    virtual bool IsBound() { return true; }
    // Whether the tested value can be the empty text, which is a blank as much as Null is
    // (base: False).
    virtual bool CanBeEmptyText() { return false; }
};

using TdxCriteriaItemClass = TdxCriteriaItem* (*)(TdxCriteriaItemList* parent);

class TdxCriteria {
public:
    TdxCriteria();
    virtual ~TdxCriteria();
    TdxCriteria(const TdxCriteria&) = delete;
    TdxCriteria& operator=(const TdxCriteria&) = delete;

    TdxCriteriaItemList* Root() const noexcept { return FRoot.get(); }

    virtual TdxCriteriaItemClass GetItemClass() const;
    // The value as compared (base: a copy).
    virtual void PrepareValue(const Variant& source, Variant& dest) { dest = source; }
    // After loading, before the tree is used (base: nothing).
    virtual void Loaded() {}

    // No children; the root an AND list without negation.
    void Clear();
    // Every child is evaluated (no short-circuit); an empty list is True.
    bool Evaluate(void* data);
    void GetText(bool display, std::string& text);
    std::string GetDisplayText() {
        std::string s;
        GetText(true, s);
        return s;
    }
    std::string GetFilterText() {
        std::string s;
        GetText(false, s);
        return s;
    }
    // The first item named fieldName (exactly) in depth-first order; nullptr when none.
    TdxCriteriaItem* FindItem(const std::string& fieldName) const;
    // Removes every item named fieldName and tidies the lists it leaves: an emptied list goes,
    // a list left with one child is replaced by it (the list's negation carried into the
    // child), upwards to the root.
    void RemoveItems(const std::string& fieldName);

    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) const;

    // The value's tag and payload (EWriteError "Stream write error" for one that has no form).
    static void WriteValue(TStream* stream, const Variant& value);

protected:
    // tested: some item of the list took part (False for a list with nothing to test).
    bool EvaluateList(TdxCriteriaItemList* list, void* data, bool& tested);
    // negated: the text stands under an odd number of NOTs (the dataset's Null rules need it).
    void ListText(TdxCriteriaItemList* list, bool display, bool negated, std::string& text);
    // The dataset filter's test of one item, True or False for every record, never unknown.
    void ItemFilterText(TdxCriteriaItem* item, bool negated, std::string& text);
    void ItemValueText(TdxCriteriaItem* item, bool display, std::string& text);

private:
    std::unique_ptr<TdxCriteriaItemList> FRoot;
};
