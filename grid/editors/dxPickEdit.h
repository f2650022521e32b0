#pragma once
// The pick-list editor: a text editor with a drop-down list of Items. Typing completes the text
// with the first item that begins with the typed characters (the typed part stays unselected,
// the completion selected), the open list follows the text, and in list style only the items
// (and, with CanDeleteText, the empty text) can be chosen. The grid's filter editors derive
// from it. GUI thread only.

#include <memory>
#include <string>

#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxPopupList.h"

class TStringList;

class TdxInplacePickEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplacePickEdit, TdxInplaceDropDownEdit)
public:
    TdxInplacePickEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplacePickEdit(TComponent* owner) : TdxInplacePickEdit(owner, dxInplaceDropDownEditClass()) {}
    ~TdxInplacePickEdit() override;

    // --- properties
    TStringList* GetItems() const noexcept { return FItems.get(); }
    void SetItems(TStrings* value);
    bool GetItemsSorted() const noexcept { return FItemsSorted; }
    void SetItemsSorted(bool value);
    bool GetDropDownListStyle() const noexcept { return FDropDownListStyle; }
    void SetDropDownListStyle(bool value);
    bool GetCanDeleteText() const noexcept { return FCanDeleteText; }
    void SetCanDeleteText(bool v) noexcept { FCanDeleteText = v; }
    bool GetRevertable() const noexcept { return FRevertable; }
    void SetRevertable(bool v) noexcept { FRevertable = v; }
    int GetItemIndex() const noexcept { return FItemIndex; }
    TdxPopupPickListBox* PickList() const noexcept { return FPickList; }
    const std::string& CompletionPrefix() const noexcept { return FCompletionPrefix; }
    bool Completing() const noexcept { return FCompleting; }

    // The first item (in list order) beginning with text, case ignored (Czech letters too);
    // -1 for an empty text, an empty list or no match.
    int FindItem(const std::string& text) const;

    // --- overridable operations
    virtual void ClearValue();
    // The text becomes text (when different) and the editor is modified.
    virtual void SelectItemText(const std::string& text);

    // --- of the bases
    void SetEditValue(const Variant& value) override;
    void SetActive(bool active) override;
    void InternalSetReadOnly(bool value) override;
    bool IsTextEditable() override;
    bool CanUndo() override { return true; }
    void CloseUp(bool accept) override;
    void ListKeyHook(int delta, bool wrap) override;
    void DropDown() override;
    void ListSearchHook(const std::string& text) override;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void ResetCompletion();
    void FillList();

private:
    void ApplyCompletion(bool& handled);
    int TextLength();

    std::unique_ptr<TStringList> FItems;
    bool FItemsSorted = false;
    bool FDropDownListStyle = false;
    bool FCanDeleteText = false;
    bool FRevertable = false;
    int FItemIndex = -1;
    TdxPopupPickListBox* FPickList = nullptr;  // owned as a component
    std::string FCompletionPrefix;
    bool FCompleting = false;
    bool FKeepCompletion = false;
};

// The recent-values editor: a pick editor whose items are the values entered last, newest
// first, at most MaxItemCount of them (0: any number). A second button (ellipsis, or the glyph)
// fires OnButtonClick, as does Ctrl+Enter; it never opens the list.
class TdxMRUEditViewData : public TdxDropDownEditViewData {
public:
    bool ShowEllipsis = false;
};

class TdxInplaceMRUEditClass : public TdxInplaceDropDownEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceMRUEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    void CalcButtonsInfo(TdxDropDownEditViewData& viewData) const override;
};
const TdxInplaceMRUEditClass& dxInplaceMRUEditClass();

class TdxInplaceMRUEdit : public TdxInplacePickEdit {
    KAROMIL_CLASS(TdxInplaceMRUEdit, TdxInplacePickEdit)
public:
    TdxInplaceMRUEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceMRUEdit(TComponent* owner) : TdxInplaceMRUEdit(owner, dxInplaceMRUEditClass()) {}

    int GetMaxItemCount() const noexcept { return FMaxItemCount; }
    void SetMaxItemCount(int value);  // negative means 0; trims the items
    bool GetShowEllipsis() const noexcept { return FShowEllipsis; }
    void SetShowEllipsis(bool value);
    TNotifyEvent OnButtonClick;

    virtual void DoButtonClick();
    // Moves text to the top, or inserts it there and trims the list; an empty text does nothing.
    virtual void AddMRUItem(const std::string& text);

    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    void ValidateEdit() override;
    void ButtonDown(bool noCapture, int buttonIndex) override;
    void ButtonClick(int buttonIndex) override;

protected:
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    void TrimItems();
    int FMaxItemCount = 7;
    bool FShowEllipsis = true;
};
