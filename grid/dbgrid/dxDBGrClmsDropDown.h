#pragma once
// The data-aware column kinds whose in-place editor has a drop-down button: the base
// TdxDBTreeListDropDownColumn and its kinds for dates, edit buttons, image lists, pick lists,
// recently used values, a calculator, lookups into another table and blobs.
//
// Every kind names its editor class, copies its own properties into the editor when editing
// starts (InitEditor), converts between the bound field and the editor (LoadEditorValue,
// StoreEditValue), compares a value with the field (IsCurrentValueEqual) and fills the view
// data through which a cell is painted without an editor window (PrepareViewData). A date
// of -700000 (NullDate) stands for no date throughout. GUI thread only.

#include <memory>
#include <string>

#include "grid/dbgrid/dxDBCtrl.h"
#include "grid/editors/dxBlobEdit.h"
#include "grid/editors/dxButtonEdit.h"
#include "grid/editors/dxCalc.h"
#include "grid/editors/dxCalcEdit.h"
#include "grid/editors/dxDateEdit.h"
#include "grid/editors/dxDropDownEdit.h"
#include "grid/editors/dxImageEdit.h"
#include "grid/editors/dxPickEdit.h"
#include "platform/gui/ImageList.h"

class TdxInplaceLookupEdit;

// The editor classes of the kinds are the editor kinds themselves.
using TdxInplaceDBTreeListDropDownEdit = TdxInplaceDropDownEdit;
using TdxInplaceDBTreeListDateEdit = TdxInplaceDateEdit;
using TdxInplaceDBTreeListButtonEdit = TdxInplaceButtonEdit;
using TdxInplaceDBTreeListImageEdit = TdxInplaceImageEdit;
using TdxInplaceDBTreeListPickEdit = TdxInplacePickEdit;
using TdxInplaceDBTreeListMRUEdit = TdxInplaceMRUEdit;
using TdxInplaceDBTreeListCalcEdit = TdxInplaceCalcEdit;
using TdxInplaceDBTreeListBlobEdit = TdxInplaceBlobEdit;

enum TdxShowButtonStyle { sbDefault, sbAlways, sbNone };
KAROMIL_ENUM_TYPE(TdxShowButtonStyle, "sbDefault", "sbAlways", "sbNone")

// --- the drop-down base ------------------------------------------------------------------------

// The base's values a kind publishes, each kind those it uses. A glyph is stored only when the
// column has one, so writing a column never makes an empty one.
#define KAROMIL_DX_BUTTON_GLYPH KAROMIL_PROP(ButtonGlyph).Stored(&Self::HasButtonGlyph)
#define KAROMIL_DX_POPUP_PLACE                                  \
    KAROMIL_PROP_MEMBER(PopupAlignment).Default(taLeftJustify); \
    KAROMIL_PROP_MEMBER(PopupBorder).Default(pbDefault)
#define KAROMIL_DX_DROPDOWN_SIZE                  \
    KAROMIL_PROP_MEMBER(DropDownRows).Default(7); \
    KAROMIL_PROP_MEMBER(DropDownWidth).Default(0)

class TdxDBTreeListDropDownColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListDropDownColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(ShowButtonStyle).Default(sbDefault);
        KAROMIL_EVENT(OnEditButtonClick, "TNotifyEvent");
    })
public:
    explicit TdxDBTreeListDropDownColumn(TComponent* owner);
    ~TdxDBTreeListDropDownColumn() override;

    TBitmap* GetButtonGlyph();  // created on first read
    // nil or an empty bitmap frees the glyph; any other is copied.
    void SetButtonGlyph(TBitmap* value);
    bool HasButtonGlyph() const;
    int DropDownRows = 7;
    int DropDownWidth = 0;
    bool ImmediateDropDown = false;
    bool ImmediatePopup = false;
    TAlignment PopupAlignment = taLeftJustify;
    TdxPopupBorder PopupBorder = pbDefault;
    TdxShowButtonStyle GetShowButtonStyle() const noexcept { return FShowButtonStyle; }
    void SetShowButtonStyle(TdxShowButtonStyle value);
    TNotifyEvent OnEditButtonClick;

    // --- new operations, in slot order
    virtual void DoCloseUp(TObject* sender, std::string& value, bool& accept);
    virtual void DoEditButtonClick(TObject* sender);
    // Never with sbNone or while the owner does not show editor buttons in every cell; always
    // with sbAlways; with sbDefault on the focused node only.
    virtual bool IsButtonShown(TdxTreeListNode* node);

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    bool IsHotTrackPoint(int x, int y) override { return (void)x, (void)y, true; }
    bool WantsImmediateClick(int x, int y, bool wasFocused) override;
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    std::unique_ptr<TBitmap> FButtonGlyph;
    TdxShowButtonStyle FShowButtonStyle = sbDefault;
};

// --- date --------------------------------------------------------------------------------------

class TdxDBTreeListDateColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListDateColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(DateButtons).Default(int64_t(TDateButtons{btnToday, btnClear}.Mask()));
        KAROMIL_PROP_MEMBER(DateOnError).Default(deToday);
        KAROMIL_PROP_MEMBER(DateValidation).Default(0);
        KAROMIL_PROP_MEMBER(SaveTime).Default(1);
        KAROMIL_PROP_MEMBER(UseEditMask).Default(0);
        KAROMIL_EVENT(OnDateValidateInput, "TdxDateValidateInput");
        KAROMIL_DX_BUTTON_GLYPH;
        KAROMIL_DX_POPUP_PLACE;
    })
public:
    explicit TdxDBTreeListDateColumn(TComponent* owner);

    TDateButtons DateButtons = TDateButtons{btnToday, btnClear};
    TDateOnError DateOnError = deToday;
    bool DateValidation = false;
    bool SaveTime = true;
    bool UseEditMask = false;
    TdxDateValidateInput OnDateValidateInput;

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    TdxFilterEditFactory GetFilterEditClass() const override;
    // The editor's date, Null for NullDate.
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    // Null shows NullDate; a value that is no date shows as its text.
    void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) override;
    // NullDate clears the field; any other date is written as a number.
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    // A Null or NullDate value equals a Null field; a value that is no date equals nothing.
    bool IsCurrentValueEqual(const Variant& value) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
};

// --- edit buttons ------------------------------------------------------------------------------

enum TdxEditButtonStyle { ebsSimple, ebsEllipsis, ebsDown, ebsGlyph };
KAROMIL_ENUM_TYPE(TdxEditButtonStyle, "ebsSimple", "ebsEllipsis", "ebsDown", "ebsGlyph")

class TdxDBTreeListButtonColumn;

// The button column's buttons: a change to one of them changes the column's layout.
class TdxColumnEditButtons : public TdxEditButtons {
    KAROMIL_CLASS(TdxColumnEditButtons, TdxEditButtons)
public:
    explicit TdxColumnEditButtons(TdxDBTreeListButtonColumn* column);
    void Update(TCollectionItem* item) override;

private:
    TdxDBTreeListButtonColumn* FColumn;
};

class TdxDBTreeListButtonColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListButtonColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(ButtonOnly).Default(0);
        KAROMIL_PROP(Buttons);
        KAROMIL_PROP(EditButtonStyle).Default(ebsEllipsis);
        KAROMIL_PROP_MEMBER(ClickKey, TypeInfoShortCut()).Default(16397);
        KAROMIL_PROP(Glyph);
        KAROMIL_PROP(HideEditCursor).Default(0);
        KAROMIL_EVENT(OnButtonClick, "TdxEditButtonClickEvent");
    })
public:
    explicit TdxDBTreeListButtonColumn(TComponent* owner);
    ~TdxDBTreeListButtonColumn() override;

    bool GetButtonOnly() const noexcept { return FButtonOnly; }
    void SetButtonOnly(bool value);
    TdxEditButtons* GetButtons() const noexcept { return FButtons.get(); }
    void SetButtons(TdxEditButtons* value) { FButtons->Assign(value); }
    TdxEditButtonStyle GetEditButtonStyle() const noexcept { return FEditButtonStyle; }
    // ebsSimple clears the buttons; another style makes sure of one button and sets its kind.
    void SetEditButtonStyle(TdxEditButtonStyle value);
    TShortCut ClickKey = 16397;
    TBitmap* GetGlyph() const noexcept { return FGlyph.get(); }
    // Also the first button's glyph.
    void SetGlyph(TBitmap* value);
    bool GetHideEditCursor() const noexcept { return FHideEditCursor; }
    void SetHideEditCursor(bool value);
    TdxEditButtonClickEvent OnButtonClick;

    virtual void DoButtonClick(TObject* sender, int absoluteIndex);

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    std::unique_ptr<TdxColumnEditButtons> FButtons;
    std::unique_ptr<TBitmap> FGlyph;
    bool FButtonOnly = false;
    TdxEditButtonStyle FEditButtonStyle = ebsEllipsis;
    bool FHideEditCursor = false;
};

// --- image -------------------------------------------------------------------------------------

using TdxImageColumnCloseUp = std::function<void(TObject* sender, std::string& value, bool& accept)>;

class TdxDBTreeListImageColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListImageColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(Alignment);
        KAROMIL_DX_BUTTON_GLYPH;
        KAROMIL_PROP(DefaultImages).Default(1);
        KAROMIL_PROP(Descriptions);
        KAROMIL_DX_DROPDOWN_SIZE;
        KAROMIL_PROP(Images);
        KAROMIL_PROP(ImageIndexes);
        KAROMIL_PROP_MEMBER(Incremental).Default(0);
        KAROMIL_PROP(LargeImages);
        KAROMIL_PROP(ListWidth).Stored(false);
        KAROMIL_PROP(MultiLineText).Default(0);
        KAROMIL_DX_POPUP_PLACE;
        KAROMIL_PROP(ShowDescription).Default(0);
        KAROMIL_PROP(Values);
        KAROMIL_EVENT(OnCloseUp, "TdxImageColumnCloseUp");
    })
public:
    explicit TdxDBTreeListImageColumn(TComponent* owner);
    ~TdxDBTreeListImageColumn() override;

    bool GetDefaultImages() const noexcept { return FDefaultImages; }
    void SetDefaultImages(bool value);
    TStringList* GetDescriptions() const noexcept { return FDescriptions.get(); }
    void SetDescriptions(TStrings* value);
    TStringList* GetImageIndexes() const noexcept { return FImageIndexes.get(); }
    void SetImageIndexes(TStrings* value);
    TStringList* GetValues() const noexcept { return FValues.get(); }
    void SetValues(TStrings* value);
    TCustomImageList* GetImages() const noexcept { return FImages; }
    void SetImages(TCustomImageList* value);
    TCustomImageList* GetLargeImages() const noexcept { return FLargeImages; }
    void SetLargeImages(TCustomImageList* value);
    bool Incremental = false;
    bool GetMultiLineText() const noexcept { return FMultiLineText; }
    void SetMultiLineText(bool value);
    bool GetShowDescription() const noexcept { return FShowDescription; }
    void SetShowDescription(bool value);
    // The drop-down's width under another name.
    int GetListWidth() const noexcept { return DropDownWidth; }
    void SetListWidth(int value) noexcept { DropDownWidth = value; }
    TdxImageColumnCloseUp OnCloseUp;

    // The item of a stored value: its position in Values, -1 when absent.
    int ItemIndexOf(const std::string& value) const;
    // The description of a stored value, or the value itself when it has none.
    std::string DescriptionOf(const std::string& value) const;

    void DoCloseUp(TObject* sender, std::string& value, bool& accept) override;
    void GetDisplayText(TdxTreeListNode* node, const std::string& value, std::string& text) override;
    int GetCellTextWidth(TCanvas* canvas, TdxTreeListNode* node) override;
    int GetMinLineHeight(TCanvas* canvas) override;
    // The export's text of a value: its description.
    bool FormatOutputValue(Variant& value);
    TdxFilterEditFactory GetFilterEditClass() const override;
    uint8_t GetFilterOperators() override { return 195; }
    // The chosen value as text, shown by its description; an empty choice is Null.
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ListChanged(TObject* sender);
    bool FDefaultImages = true;
    std::unique_ptr<TStringList> FDescriptions, FImageIndexes, FValues;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FLargeImages = nullptr;
    std::unique_ptr<TChangeLink> FImagesLink, FLargeImagesLink;
    bool FMultiLineText = false;
    bool FShowDescription = false;
};

// --- pick list and recent values ---------------------------------------------------------------

using TdxPickColumnCloseUp = std::function<void(TObject* sender, Variant& value, bool& accept)>;

class TdxDBTreeListPickColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListPickColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_DX_BUTTON_GLYPH;
        KAROMIL_PROP_MEMBER(DropDownListStyle).Default(0);
        KAROMIL_PROP(Items);
        KAROMIL_PROP_MEMBER(ItemsSorted).Default(0);
        KAROMIL_DX_DROPDOWN_SIZE;
        KAROMIL_PROP_MEMBER(ImmediateDropDown).Default(1);
        KAROMIL_PROP_MEMBER(CanDeleteText).Default(0);
        KAROMIL_DX_POPUP_PLACE;
        KAROMIL_PROP_MEMBER(Revertable).Default(0);
        KAROMIL_EVENT(OnCloseUp, "TdxPickColumnCloseUp");
    })
public:
    explicit TdxDBTreeListPickColumn(TComponent* owner);

    bool DropDownListStyle = false;
    TStringList* GetItems() const noexcept { return FItems.get(); }
    void SetItems(TStrings* value);
    bool ItemsSorted = false;
    bool CanDeleteText = false;
    bool Revertable = false;
    TdxPickColumnCloseUp OnCloseUp;

    void DoCloseUp(TObject* sender, std::string& value, bool& accept) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    TdxFilterEditFactory GetFilterEditClass() const override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    std::unique_ptr<TStringList> FItems;
};

class TdxDBTreeListMRUColumn : public TdxDBTreeListPickColumn {
    KAROMIL_CLASS(TdxDBTreeListMRUColumn, TdxDBTreeListPickColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(ImmediateDropDown).Default(0);
        KAROMIL_PROP_MEMBER(MaxItemCount).Default(7);
        KAROMIL_PROP(ShowEllipsis).Default(1);
        KAROMIL_EVENT(OnButtonClick, "TNotifyEvent");
    })
public:
    explicit TdxDBTreeListMRUColumn(TComponent* owner);

    int MaxItemCount = 7;
    bool GetShowEllipsis() const noexcept { return FShowEllipsis; }
    void SetShowEllipsis(bool value);
    TNotifyEvent OnButtonClick;

    virtual void DoButtonClick(TObject* sender);
    // The editor's items stay with the column, so the recent values outlive the editor.
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    bool FShowEllipsis = true;
};

// --- calculator --------------------------------------------------------------------------------

class TdxDBTreeListCalcColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListCalcColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(BeepOnError).Default(1);
        KAROMIL_DX_BUTTON_GLYPH;
        KAROMIL_PROP_MEMBER(ButtonStyle).Default(bsStandard);
        KAROMIL_DX_POPUP_PLACE;
        KAROMIL_PROP_MEMBER(Precision).Default(13);
        KAROMIL_PROP_MEMBER(QuickClose).Default(0);
        KAROMIL_PROP_MEMBER(ShowButtonFrame).Default(0);
    })
public:
    explicit TdxDBTreeListCalcColumn(TComponent* owner) : TdxDBTreeListDropDownColumn(owner) { RecreateViewData(); }

    bool BeepOnError = true;
    TdxButtonStyle ButtonStyle = bsStandard;
    uint8_t Precision = 13;
    bool QuickClose = false;
    bool ShowButtonFrame = false;

    // Copies without locking the owner's updates.
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    TdxFilterEditFactory GetFilterEditClass() const override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
};

// --- lookup ------------------------------------------------------------------------------------

// Shows a lookup field's text and edits the key behind it through the lookup editor, whose
// list shows the lookup dataset's records. Its node value is the key of the looked-up record.
class TdxDBTreeListLookupColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListLookupColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_DX_BUTTON_GLYPH;
        KAROMIL_PROP_MEMBER(ClearKey, TypeInfoShortCut()).Default(0);
        KAROMIL_DX_DROPDOWN_SIZE;
        KAROMIL_PROP_MEMBER(ImmediateDropDown).Default(0);
        KAROMIL_PROP_MEMBER(ListFieldName);
        KAROMIL_PROP_MEMBER(ListFieldIndex).Default(0);
        KAROMIL_PROP(ListWidth).Stored(false);
        KAROMIL_PROP_MEMBER(CanDeleteText).Default(0);
        KAROMIL_DX_POPUP_PLACE;
        KAROMIL_EVENT(OnCloseUp, "TdxPickColumnCloseUp");
    })
public:
    explicit TdxDBTreeListLookupColumn(TComponent* owner);

    TShortCut ClearKey = 0;
    std::string ListFieldName;
    int ListFieldIndex = 0;
    bool CanDeleteText = false;
    // The drop-down's width under another name.
    int GetListWidth() const noexcept { return DropDownWidth; }
    void SetListWidth(int value) noexcept { DropDownWidth = value; }
    TdxPickColumnCloseUp OnCloseUp;

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    // The filter's lookup editor keeps its key to itself, may be emptied and reports no
    // close-up to the column.
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    TdxFilterEditFactory GetFilterEditClass() const override;
    uint8_t GetFilterOperators() override { return 195; }
    // The key of the chosen record; Text its list text.
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    // Shows the record of the key value, its search reset.
    void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) override;
    void GetNodeValue(TdxTreeListNode* node, Variant& value) override;
    // The lookup editor has written the key already; a lookup field takes no text.
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
};

// --- blob --------------------------------------------------------------------------------------

enum TdxBlobKind { bkAuto, bkBlob, bkMemo, bkPict, bkOle };
KAROMIL_ENUM_TYPE(TdxBlobKind, "bkAuto", "bkBlob", "bkMemo", "bkPict", "bkOle")

using TdxGetColumnGraphicClassEvent =
    std::function<void(TObject* sender, TdxTreeListNode* node, TGraphicClass& graphicClass)>;

class TdxDBTreeListBlobColumn : public TdxDBTreeListDropDownColumn {
    KAROMIL_CLASS(TdxDBTreeListBlobColumn, TdxDBTreeListDropDownColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(AlwaysSaveText).Default(0);
        KAROMIL_PROP(BlobKind).Default(bkAuto);
        KAROMIL_PROP(BlobPaintStyle).Default(bpsIcon);
        KAROMIL_PROP_MEMBER(ImmediatePopup).Default(0);
        KAROMIL_PROP_MEMBER(MaxDisplayLength).Default(255);
        KAROMIL_PROP_MEMBER(MemoCharCase).Default(ecNormal);
        KAROMIL_PROP_MEMBER(MemoHideScrollBars).Default(1);
        KAROMIL_PROP_MEMBER(MemoMaxLength).Default(0);
        KAROMIL_PROP_MEMBER(MemoOEMConvert).Default(0);
        KAROMIL_PROP_MEMBER(MemoScrollBars).Default(ssBoth);
        KAROMIL_PROP_MEMBER(MemoSelectionBar).Default(0);
        KAROMIL_PROP_MEMBER(MemoWantReturns).Default(1);
        KAROMIL_PROP_MEMBER(MemoWantTabs).Default(1);
        KAROMIL_PROP_MEMBER(MemoWordWrap).Default(1);
        KAROMIL_PROP(MinWidth).Default(20);
        KAROMIL_PROP_MEMBER(PictureAutoSize).Default(1);
        KAROMIL_PROP_MEMBER(PictureFilter);
        KAROMIL_PROP_MEMBER(PictureTransparency).Default(gtDefault);
        KAROMIL_DX_POPUP_PLACE;
        KAROMIL_PROP_MEMBER(PopupHeight).Default(140);
        KAROMIL_PROP_MEMBER(PopupWidth).Default(200);
        KAROMIL_PROP_MEMBER(ShowExPopupItems).Default(0);
        KAROMIL_PROP_MEMBER(ShowPicturePopup).Default(0);
        KAROMIL_PROP_MEMBER(SizeablePopup).Default(1);
        KAROMIL_EVENT(OnAssignPicture, "TdxAssignPictureEvent");
        KAROMIL_EVENT(OnGetGraphicClass, "TdxGetColumnGraphicClassEvent");
    })
public:
    explicit TdxDBTreeListBlobColumn(TComponent* owner);

    bool AlwaysSaveText = false;
    TdxBlobKind GetBlobKind() const noexcept { return FBlobKind; }
    void SetBlobKind(TdxBlobKind value);
    TdxBlobPaintStyle GetBlobPaintStyle() const noexcept { return FBlobPaintStyle; }
    // A change makes the grid check its grouping columns again.
    void SetBlobPaintStyle(TdxBlobPaintStyle value);
    int MaxDisplayLength = 255;
    TEditCharCase MemoCharCase = ecNormal;
    bool MemoHideScrollBars = true;
    int MemoMaxLength = 0;
    bool MemoOEMConvert = false;
    TScrollStyle MemoScrollBars = ssBoth;
    bool MemoSelectionBar = false;
    bool MemoWantReturns = true;
    bool MemoWantTabs = true;
    bool MemoWordWrap = true;
    bool PictureAutoSize = true;
    std::string PictureFilter;
    TdxGraphicEditTransparency PictureTransparency = gtDefault;
    int PopupHeight = 140;
    int PopupWidth = 200;
    bool ShowExPopupItems = false;
    bool ShowPicturePopup = false;
    bool SizeablePopup = true;
    TGraphicClass PictureGraphicClass = nullptr;
    TdxAssignPictureEvent OnAssignPicture;
    TdxGetColumnGraphicClassEvent OnGetGraphicClass;

    // The editor's kind: BlobKind, or by the bound field's type for bkAuto.
    TdxBlobValueKind ResolvedBlobKind() const;

    virtual void DoAssignPicture(TObject* sender, TPicture*& picture);
    virtual void GetEditorGraphicClass(TObject* sender, TGraphicClass& graphicClass);
    virtual void PopupSizeChanged(TdxInplaceBlobEdit* editor);
    virtual TGraphicClass GetGraphicClass(TdxTreeListNode* node);

    void GetNodeText(TdxTreeListNode* node, std::string& text) override;
    bool GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool SupportsBlobData() override { return true; }
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    TdxBlobKind FBlobKind = bkAuto;
    TdxBlobPaintStyle FBlobPaintStyle = bpsIcon;
};

// Writes an editor's value into a blob field: Null clears it, a string is the raw contents, a
// graphic object (by its handle) is saved into the field; nothing without a field.
void dxAssignVariantToBlobField(const Variant& value, TField* field);
void dxAssignGraphicToField(TGraphic* graphic, TField* field);

#undef KAROMIL_DX_BUTTON_GLYPH
#undef KAROMIL_DX_POPUP_PLACE
#undef KAROMIL_DX_DROPDOWN_SIZE
