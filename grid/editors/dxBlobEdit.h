#pragma once
// The BLOB editor: a memo text, a picture, an OLE object or raw bytes. A cell shows an icon of
// the kind (hollow for an empty value) or a text; a click opens a resizable popup
// (TCustomdxBlobPopup) with a memo or a picture viewer for memo and picture data. OLE and raw
// BLOB data have no popup: their ellipsis button only fires the drop-down notification. The
// popup's content comes back once per opening, and only when the user did not cancel.
// GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxBlobPopup.h"
#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxGraphicEdit.h"

class TImageList;

enum TdxBlobPaintStyle { bpsDefault, bpsIcon, bpsText };
KAROMIL_ENUM_TYPE(TdxBlobPaintStyle, "bpsDefault", "bpsIcon", "bpsText")

class TdxBlobEditViewData : public TdxDropDownEditViewData {
public:
    TdxBlobValueKind BlobEditKind = bvkMemo;
    TdxBlobPaintStyle BlobPaintStyle = bpsIcon;
    TImageList* Images = nullptr;  // not owned
    bool IsEmpty = false;
};

class TdxInplaceBlobEditClass : public TdxInplaceDropDownEditClass {
public:
    const char* ClassName() const override { return "TdxInplaceBlobEdit"; }
    TdxEditViewDataClass GetViewDataClass() const override;
    bool Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const override;
    // An ellipsis button for OLE and raw BLOB data.
    void CalcButtonsInfo(TdxDropDownEditViewData& viewData) const override;
};
const TdxInplaceBlobEditClass& dxInplaceBlobEditClass();

// The icon of a kind in the BLOB icon list: the filled one, or the hollow one before it.
int dxBlobIconIndex(TdxBlobValueKind kind, bool empty);

class TdxInplaceBlobEdit : public TdxInplaceDropDownEdit {
    KAROMIL_CLASS(TdxInplaceBlobEdit, TdxInplaceDropDownEdit)
public:
    TdxInplaceBlobEdit(TComponent* owner, const TdxInplaceEditClass& editClass);
    explicit TdxInplaceBlobEdit(TComponent* owner) : TdxInplaceBlobEdit(owner, dxInplaceBlobEditClass()) {}
    ~TdxInplaceBlobEdit() override;

    // --- properties
    const std::string& BlobData() const noexcept { return FBlobData; }
    // Stored while the host sets the editor up; otherwise only when the editor may be modified,
    // and then it is a change.
    void SetBlobData(const std::string& value);
    TdxBlobValueKind GetBlobEditKind() const noexcept { return FBlobEditKind; }
    void SetBlobEditKind(TdxBlobValueKind v);
    TdxBlobPaintStyle GetBlobPaintStyle() const noexcept { return FBlobPaintStyle; }
    void SetBlobPaintStyle(TdxBlobPaintStyle v);
    // The shown text, changed without counting as an edit.
    void SetDisplayText(const std::string& text);
    bool AlwaysSaveText = true;
    TEditCharCase MemoCharCase = ecNormal;
    bool MemoHideScrollBars = true;
    int MemoMaxLength = 0;
    bool MemoOEMConvert = false;  // kept; no effect without an OEM code page
    TScrollStyle MemoScrollBars = ssNone;
    bool MemoSelectionBar = true;
    bool MemoWantReturns = true;
    bool MemoWantTabs = true;
    bool MemoWordWrap = true;
    bool PictureAutoSize = true;
    WORD PictureClipboardFormat;
    std::string PictureFilter;
    TGraphicClass PictureGraphicClass = nullptr;
    TdxGraphicEditTransparency PictureTransparency = gtDefault;
    int PopupWidth = 200, PopupHeight = 140;
    bool ShowExPopupItems = true;
    bool ShowPicturePopup = true;
    bool SizeablePopup = true;
    TCustomdxBlobPopup* Popup() const noexcept { return FPopup.get(); }

    TdxAssignPictureEvent OnAssignPicture;
    TdxGetGraphicClassEvent OnGetGraphicClass;
    TNotifyEvent OnPopupSize;

    // --- overridable operations
    virtual bool IsValueEmpty(const Variant& value);
    virtual void DoAssignPicture(TPicture*& picture);
    virtual TGraphicClass GetGraphicClass();
    virtual bool CanEditBlob() { return true; }
    virtual void SetPopupSize(int width, int height);
    // Takes the popup's content (the popup's save handler; once per opening).
    virtual void SavePopupValue();

    // The picture built for GetEditValue (nil before); not owned by the caller.
    TGraphic* EditGraphic();

    // --- of the bases
    void SetEditValue(const Variant& value) override;
    // Picture kind: the graphic's object handle as an integer (see EditGraphic); other kinds
    // the bytes, or Null when empty.
    void GetEditValue(Variant& value) override;
    void GetDisplayValue(Variant& value, bool fromDefinition) override;
    std::unique_ptr<TdxEditViewData> CreateViewData(bool forPaint) override;
    bool HasEditWindow() override { return false; }
    void CloseUp(bool) override {}  // the popup closes itself
    void DropDown() override;
    void Dispatch(TMessage& message) override;

protected:
    void CreateWnd() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

private:
    std::string FBlobData;
    TdxBlobValueKind FBlobEditKind = bvkMemo;
    TdxBlobPaintStyle FBlobPaintStyle = bpsIcon;
    std::unique_ptr<TCustomdxBlobPopup> FPopup;
    std::unique_ptr<TPicture> FTempPicture;
};
