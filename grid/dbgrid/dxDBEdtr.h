#pragma once
// The lookup in-place editor and its popup list. TdxInplaceLookupEdit edits a record's key by
// the text of another dataset's list field: typed characters search the list dataset for the
// first record (in its current order) whose list text begins with them, ignoring case; the
// editor shows that record's whole text with the completed part selected and writes its key.
// The drop-down shows the list dataset in a TPopupDBLookupListBox.
//
// Two modes. Lookup-field mode (the normal one): the edited field is a lookup field; the list
// is its LookupDataSet, keyed by LookupKeyFields, showing LookupResultField (or ListFieldName),
// and the key is written into the data record's KeyFields. List-source mode: the list is the
// dataset of ListSourceLink's source, keyed by KeyFieldName, and the key lives in the editor.
// StandaloneKey (the filter editor): the key lives in the editor and no field is written.
// The editor's window is read-only: every key goes through KeyDown and KeyPress. GUI thread only.

#include <memory>
#include <string>

#include "grid/editors/dxCntner.h"
#include "grid/editors/dxDropDownEdit.h"
#include "platform/gui/DBLookupList.h"

class TdxInplaceLookupEdit;

// The lookup editor's class: in place in a cell, or not (the custom filter dialog's editor).
class TdxInplaceLookupEditClass : public TdxInplaceDropDownEditClass {
public:
    explicit TdxInplaceLookupEditClass(bool inplace) : FInplace(inplace) {}
    const char* ClassName() const override { return "TdxInplaceLookupEdit"; }
    bool IsInplace() const override { return FInplace; }

private:
    bool FInplace;
};
const TdxInplaceLookupEditClass& dxInplaceLookupEditClass();
const TdxInplaceLookupEditClass& dxFilterLookupEditClass();
using TdxInplaceDBTreeListLookupEdit = TdxInplaceLookupEdit;

// The popup list with the grid family's frame and shadow.
class TPopupDBLookupListBox : public TPopupDataList {
    KAROMIL_CLASS(TPopupDBLookupListBox, TPopupDataList)
public:
    explicit TPopupDBLookupListBox(TComponent* owner);
    TdxPopupBorder GetPopupBorder() const noexcept { return FPopupBorder; }
    void SetPopupBorder(TdxPopupBorder value);  // re-creates the window when changed
    bool GetShadow() const noexcept { return FShadow; }
    void SetShadow(bool value);  // re-creates the window when changed
    int ShadowSize = 2;
    // Frame width on each side: 2, 8 or 4 for single, 3-D and flat borders, plus the shadow.
    int BorderSize() const;
    void Dispatch(TMessage& message) override;

private:
    TdxPopupBorder FPopupBorder = pbDefault;
    bool FShadow = false;
};

// Tells the editor when its list source opens, closes, changes its layout or its records.
class TdxListSourceLink : public TDataLink {
    KAROMIL_CLASS(TdxListSourceLink, TDataLink)
public:
    explicit TdxListSourceLink(TdxInplaceLookupEdit* editor) : Editor(editor) { VisualControl = true; }
    TdxInplaceLookupEdit* Editor;

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;
};

using TdxLookupCloseUpEvent = std::function<void(TObject* sender, Variant& value, bool& accept)>;

class TdxInplaceLookupEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplaceLookupEdit, TdxInplaceDropDownEdit)
public:
    TdxInplaceLookupEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceLookupEdit(TComponent* owner) : TdxInplaceLookupEdit(owner, dxInplaceLookupEditClass()) {}
    ~TdxInplaceLookupEdit() override;

    // --- settings
    bool CanDeleteText = false;
    TShortCut ClearKey = 0;
    TField* GetField() const noexcept { return FField; }
    void SetField(TField* value);
    const std::string& GetListFieldName() const noexcept { return FListFieldName; }
    void SetListFieldName(const std::string& value);
    std::string KeyFieldName;
    TdxListSourceLink* ListSourceLink() const noexcept { return FListSourceLink.get(); }
    bool GetLookupFieldMode() const noexcept { return FLookupFieldMode; }
    void SetLookupFieldMode(bool value);
    bool StandaloneKey = false;
    bool DblClickCycles = false;
    TPopupDBLookupListBox* PopupList() const noexcept { return FPopupList; }
    TdxLookupCloseUpEvent OnCloseUp;

    // --- state
    const Variant& GetKeyValue() const noexcept { return FKeyValue; }
    bool Searching() const noexcept { return FSearching; }
    const std::string& SearchText() const noexcept { return FSearchText; }

    // --- operations
    bool CanDropDown();
    // The field the key is written into: nil without Field; Field in list-source mode; the
    // data record's KeyFields field in lookup-field mode (nil when that is no field).
    TField* GetDataField();
    void ResetSearch();
    void AssignKeyValue(const Variant& value);
    void SetKeyValueAndReset(const Variant& value);
    // fromList: the list dataset stands on the record just found.
    std::string GetKeyDisplayText(bool fromList);

    // --- new operations, in slot order
    virtual void ClearValue();
    virtual TDataLink* GetEditDataLink() { return nullptr; }
    virtual void ListDataChanged() {}
    // Writes the key (the data field, or only the editor's key in stand-alone mode); False
    // when it may not be written, leaving the field as it was.
    virtual bool SetKeyValue(const Variant& value);
    virtual void ListLinkChanged();

    // --- of the bases
    void SetEditValue(const Variant& value) override;
    void RefreshDefaults() override;
    void SetActive(bool active) override;
    void InternalSetReadOnly(bool value) override;
    bool IsTextEditable() override { return false; }
    bool GetDataReadOnly() override;
    void CloseUp(bool accept) override;
    void ListKeyHook(int delta, bool wrap) override;
    void DropDown() override;
    void ListSearchHook(const std::string& text) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    struct ListInfo {
        TDataSet* DataSet = nullptr;
        std::string ListField, KeyFields;
    };
    ListInfo CurrentList();
    void SearchStep();
    void ShowText(const std::string& text);
    bool SelectionCoversText();
    std::string CachedListText();
    void PreparePopup();

    TPopupDBLookupListBox* FPopupList = nullptr;  // owned as a component
    TField* FField = nullptr;
    bool FSearching = false;
    std::string FSearchText;
    // The field's value when the search began: an emptied search gives it back.
    Variant FSearchStartValue = Variant::Null();
    std::string FListFieldName;
    std::unique_ptr<TdxListSourceLink> FListSourceLink;
    bool FTextCacheValid = false;
    std::string FCachedText;
    Variant FKeyValue = Variant::Null();
    bool FLookupFieldMode = true;
    std::unique_ptr<TDataSource> FListDataSource;
    bool FRefreshDisabled = false;
};

// A lookup field that cannot itself be modified can be edited in place when its key fields
// can. False without a dataset, without key fields, or when a key field is missing.
bool dxIsLookupKeyEditable(TField* field);
