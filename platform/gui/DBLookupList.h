#pragma once
// Data-aware lists of another dataset's records: each row shows a record's list field and
// stands for the record's key (one field, or several separated by ';', whose values travel as
// a Variant array). The chosen row's key is KeyValue; setting KeyValue selects the row of
// that key, or none.
//
// The rows are read from the list source's dataset whenever the source, the fields or the
// dataset change (its data link hears the dataset), in the dataset's current order; the
// dataset's current record is restored after reading. TPopupDataList is the kind that lives
// in its own never-activated tool window below an editor, which keeps the focus and forwards
// its keys. GUI thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/gui/StdCtrls.h"

class TDBLookupListBox : public TCustomListBox {
    KAROMIL_CLASS(TDBLookupListBox, TCustomListBox)
public:
    explicit TDBLookupListBox(TComponent* owner);
    ~TDBLookupListBox() override;

    // --- what the list shows
    TDataSource* GetListSource() const;
    // Reads the rows at once. A key or list field the dataset lacks raises EDatabaseError and
    // leaves the list without a source (and empty).
    void SetListSource(TDataSource* source);
    const std::string& GetKeyField() const noexcept { return FKeyField; }
    void SetKeyField(const std::string& value);
    // The first name of a ';'-separated list is shown.
    const std::string& GetListField() const noexcept { return FListField; }
    void SetListField(const std::string& value);
    // The key of the selected row; while no row is selected the value last set (Null at first).
    Variant GetKeyValue() const;
    void SetKeyValue(const Variant& value);
    // Rows the list is tall; at least 1.
    int GetRowCount() const noexcept { return FRowCount; }
    void SetRowCount(int value);
    // Records read into rows.
    int RecordCount() const { return int(FKeys.size()); }
    const Variant& RowKey(int row) const { return FKeys.at(size_t(row)); }
    // Reads the rows again from the list dataset.
    void Refill();

    void Notification(TComponent* component, TOperation operation) override;

private:
    class TListLink;
    void SelectKey();

    std::unique_ptr<TListLink> FLink;
    std::string FKeyField, FListField;
    Variant FKeyValue = Variant::Null();
    std::vector<Variant> FKeys;
    int FRowCount = 7;
    bool FFilling = false;
};

// The drop-down kind: a top-level tool window above everything that is never activated and
// never takes the focus.
class TPopupDataList : public TDBLookupListBox {
    KAROMIL_CLASS(TPopupDataList, TDBLookupListBox)
public:
    explicit TPopupDataList(TComponent* owner);
    bool CanFocus() const override { return false; }
    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
};
