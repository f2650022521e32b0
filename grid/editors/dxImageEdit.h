#pragma once
// The image editor: a value chosen from a fixed list of Values, shown as an image (optionally
// followed by its description) instead of as text. Each value position has a description and
// an image: its own position in Images with DefaultImages, else the index written at that
// position in ImageIndexes. A click anywhere opens a list of the values with their images
// (TdxPopupImageListBox); typed characters jump to the next value whose description starts
// with them; arrow keys step through the values. GUI thread only.

#include <memory>
#include <string>
#include <vector>

#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxPopupList.h"

class TCustomImageList;
class TChangeLink;
class TStringList;

// The image editor's list: an image before each item, single-line or word-wrapped text.
class TdxPopupImageListBox : public TCustomdxPopupListBox {
    KAROMIL_CLASS(TdxPopupImageListBox, TCustomdxPopupListBox)
public:
    explicit TdxPopupImageListBox(TComponent* owner) : TCustomdxPopupListBox(owner) {}
    TCustomImageList* GetImages() const noexcept { return FImages; }
    void SetImages(TCustomImageList* value);  // not owned; forgotten when the list is freed
    bool GetMultiLineText() const noexcept { return FMultiLineText; }
    void SetMultiLineText(bool v) noexcept { FMultiLineText = v; }
    // The image drawn before item index (negative: none); kept beside the items.
    int ItemImage(int index) const;
    void SetItemImages(std::vector<int> images) { FItemImages = std::move(images); }

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(int index, int& height) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TCustomImageList* FImages = nullptr;
    bool FMultiLineText = false;
    std::vector<int> FItemImages;
};

class TdxImageEditViewData : public TdxDropDownEditViewData {
public:
    bool DefaultImages = true;
    TStrings* Descriptions = nullptr;  // the editor's, not owned
    TStrings* ImageIndexes = nullptr;
    TCustomImageList* Images = nullptr;
    bool ShowDescription = true;
    TStrings* Values = nullptr;
};

class TdxInplaceImageEditClass : public TdxInplaceDropDownEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceImageEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    bool Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const override;
    int GetMinHeight(const TdxEditViewData& viewData) const override;
};
const TdxInplaceImageEditClass& dxInplaceImageEditClass();

class TdxInplaceImageEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplaceImageEdit, TdxInplaceDropDownEdit)
public:
    TdxInplaceImageEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceImageEdit(TComponent* owner) : TdxInplaceImageEdit(owner, dxInplaceImageEditClass()) {}
    ~TdxInplaceImageEdit() override;

    // The description position of value (-1 when none) and its image index (-1 when none; also
    // for a position beyond ImageIndexes or an index text that is no number).
    static void FindValue(const std::string& value, TStrings* imageIndexes, int& descriptionIndex, int& imageIndex,
        bool defaultImages, TStrings* values, TStrings* descriptions);

    // --- properties
    TStringList* GetValues() const noexcept { return FValues.get(); }
    void SetValues(TStrings* v);
    TStringList* GetDescriptions() const noexcept { return FDescriptions.get(); }
    void SetDescriptions(TStrings* v);
    TStringList* GetImageIndexes() const noexcept { return FImageIndexes.get(); }
    void SetImageIndexes(TStrings* v);
    bool GetDefaultImages() const noexcept { return FDefaultImages; }
    void SetDefaultImages(bool v);
    TCustomImageList* GetImages() const noexcept { return FImages; }
    void SetImages(TCustomImageList* v);
    TCustomImageList* GetLargeImages() const noexcept { return FLargeImages; }
    void SetLargeImages(TCustomImageList* v);
    bool GetShowDescription() const noexcept { return FShowDescription; }
    void SetShowDescription(bool v);
    bool GetMultiLineText() const noexcept { return FMultiLineText; }
    void SetMultiLineText(bool v);
    bool GetIncremental() const noexcept { return FIncremental; }
    void SetIncremental(bool v) noexcept { FIncremental = v; }
    TdxPopupImageListBox* PopupListBox() const noexcept { return FList; }

    // The text becomes value when it differs, is editable and may be modified.
    virtual void SelectValue(const std::string& value);

    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    bool HasEditWindow() override { return false; }
    bool CanUndo() override { return true; }
    void CloseUp(bool accept) override;
    void ListKeyHook(int delta, bool wrap) override;
    void DropDown() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void Notification(TComponent* component, TOperation operation) override;
    void FillList();

private:
    void SetImageList(TCustomImageList*& field, TChangeLink* link, TCustomImageList* value);

    std::unique_ptr<TStringList> FValues, FDescriptions, FImageIndexes;
    bool FDefaultImages = true;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FLargeImages = nullptr;
    bool FShowDescription = true;
    bool FMultiLineText = false;
    bool FIncremental = false;
    TdxPopupImageListBox* FList = nullptr;  // owned as a component
    std::unique_ptr<TChangeLink> FImageLink, FLargeImageLink;
};
