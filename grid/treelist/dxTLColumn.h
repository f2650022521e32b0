#pragma once
// Columns and bands of the column-owning tree list (dxTLControl.h).
//
// TdxTreeListColumn is a component owned by a form and attached to one control; it names the
// band it sits in (BandIndex, -1 none) and its header row (RowIndex). Its position in the
// control's Columns list is its absolute index, which is also the index of its string in every
// text node; ColIndex is its rank among the visible columns of the same band and row. Values
// such as Caption and Width are either assigned (kept, stored) or default (followed).
//
// TdxTreeListBand is an item of the control's TdxTreeListBands: a caption, a width and an
// optional fixed place at the left or right end. Moving or deleting a band renumbers the
// BandIndex of the columns, so columns always follow their band.
//
// Pixels; GUI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "grid/editors/dxViewData.h"
#include "grid/treelist/dxTL.h"
#include "platform/classes/Alignment.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/StdCtrls.h"

class TCustomdxTreeListControl;
class TdxInplaceEdit;
class TdxTreeListBands;

enum TdxGridBandFixed { bfNone, bfLeft, bfRight };
KAROMIL_ENUM_TYPE(TdxGridBandFixed, "bfNone", "bfLeft", "bfRight")

// Bits of a column's assigned set.
enum : uint8_t {
    dxcaAlignment = 1,
    dxcaCaption = 2,
    dxcaReadOnly = 4,
    dxcaWidth = 8,
    dxcaColor = 16,
    dxcaFont = 32,
    dxcaMaxLength = 64,
};

using TdxColumnValidateEvent = std::function<void(TObject* sender, std::string& errorText, bool& accept)>;

// Published in stored order. Values that follow the control or the column kind are stored only
// when assigned; the placement (BandIndex, RowIndex) always, ColIndex never (it follows from the
// order of the columns, which the form keeps).
class TdxTreeListColumn : public TComponent {
    KAROMIL_CLASS(TdxTreeListColumn, TComponent)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(Alignment).Stored(&Self::IsAlignmentStored);
        KAROMIL_PROP(Caption).Stored(&Self::CaptionStored);
        KAROMIL_PROP(CharCase).Default(ecNormal);
        KAROMIL_PROP(Color, TypeInfoColor()).Stored(&Self::ColorStored);
        KAROMIL_PROP(DisableCaption).Default(0);
        KAROMIL_PROP(DisableCustomizing).Default(0);
        KAROMIL_PROP(DisableDragging).Default(0);
        KAROMIL_PROP(DisableEditor).Default(0);
        KAROMIL_PROP(Font).Stored(&Self::IsFontAssigned);
        KAROMIL_PROP(HeaderAlignment).Default(taLeftJustify);
        KAROMIL_PROP(HeaderGlyph);
        KAROMIL_PROP(MaxLength).Stored(&Self::MaxLengthStored);
        KAROMIL_PROP(MinWidth).Default(20);
        KAROMIL_PROP(OEMConvert).Default(0);
        KAROMIL_PROP(PasswordChar).Default(0);
        KAROMIL_PROP(ReadOnly).Stored(&Self::ReadOnlyStored);
        KAROMIL_PROP(Sizing).Default(1);
        KAROMIL_PROP(Sorted).Default(csNone);
        KAROMIL_PROP(TabStop).Default(1);
        KAROMIL_PROP(VertAlignment).Default(tlTop);
        KAROMIL_PROP(Visible).Default(1);
        KAROMIL_PROP(Width).Stored(&Self::IsWidthStored);
        KAROMIL_PROP(BandIndex);
        KAROMIL_PROP(RowIndex);
        KAROMIL_PROP(ColIndex).Stored(false);
        KAROMIL_PROP(HeaderMaxLineCount).Default(1);
        KAROMIL_EVENT(OnChange, "TNotifyEvent");
        KAROMIL_EVENT(OnCustomDrawCell, "TdxTreeListDrawCellEvent");
        KAROMIL_EVENT(OnCustomDrawColumnHeader, "TdxTreeListDrawColumnHeaderEvent");
        KAROMIL_EVENT(OnValidate, "TdxTreeListValidateEvent");
    })
public:
    explicit TdxTreeListColumn(TComponent* owner);
    // Removes the column's string from every text node, then leaves the control.
    ~TdxTreeListColumn() override;

    TCustomdxTreeListControl* GetTreeList() const noexcept { return FTreeList; }
    void SetTreeList(TCustomdxTreeListControl* control);

    // --- values: assigned, else inherited or default
    TAlignment GetAlignment();
    void SetAlignment(TAlignment value);
    std::string GetCaption();
    void SetCaption(const std::string& value);
    TColor GetColor();
    void SetColor(TColor value);
    int GetMaxLength();
    void SetMaxLength(int value);
    bool GetReadOnly();
    void SetReadOnly(bool value);
    TFont* GetFont();
    void SetFont(TFont* value);
    bool IsFontAssigned() const noexcept { return FAssigned & dxcaFont; }
    TBitmap* GetHeaderGlyph();
    void SetHeaderGlyph(TBitmap* value);
    bool HasHeaderGlyph() const noexcept { return FHeaderGlyph != nullptr; }
    int GetWidth() const noexcept { return FWidth; }
    void SetWidth(int value);  // raised to MinWidth
    bool IsWidthAssigned() const noexcept { return FAssigned & dxcaWidth; }
    int GetMinWidth() const noexcept { return FMinWidth; }
    void SetMinWidth(int value);  // negative means 0; the width is raised to it
    uint8_t GetAssignedValues() const noexcept { return FAssigned; }

    TEditCharCase GetCharCase() const noexcept { return FCharCase; }
    void SetCharCase(TEditCharCase value) { SetLayoutValue(FCharCase, value); }
    bool GetDisableCaption() const noexcept { return FDisableCaption; }
    void SetDisableCaption(bool value) { SetLayoutValue(FDisableCaption, value); }
    bool GetDisableCustomizing() const noexcept { return FDisableCustomizing; }
    void SetDisableCustomizing(bool value) { SetLayoutValue(FDisableCustomizing, value); }
    bool GetDisableFilter() const noexcept { return FDisableFilter; }
    void SetDisableFilter(bool value) { SetLayoutValue(FDisableFilter, value); }
    bool GetDisableDragging() const noexcept { return FDisableDragging; }
    void SetDisableDragging(bool value) { FDisableDragging = value; }
    bool GetDisableEditor() const noexcept { return FDisableEditor; }
    void SetDisableEditor(bool value) { FDisableEditor = value; }
    TAlignment GetHeaderAlignment() const noexcept { return FHeaderAlignment; }
    void SetHeaderAlignment(TAlignment value) { SetLayoutValue(FHeaderAlignment, value); }
    int GetHeaderMaxLineCount() const noexcept { return FHeaderMaxLineCount; }
    void SetHeaderMaxLineCount(int value) { SetLayoutValue(FHeaderMaxLineCount, std::max(value, 0)); }
    bool GetOEMConvert() const noexcept { return FOEMConvert; }
    void SetOEMConvert(bool value) { SetColumnValue(FOEMConvert, value); }
    char32_t GetPasswordChar() const noexcept { return FPasswordChar; }
    void SetPasswordChar(char32_t value) { SetColumnValue(FPasswordChar, value); }
    bool GetSizing() const noexcept { return FSizing; }
    void SetSizing(bool value) { SetColumnValue(FSizing, value); }
    bool GetTabStop() const noexcept { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    TTextLayout GetVertAlignment() const noexcept { return FVertAlignment; }
    void SetVertAlignment(TTextLayout value) { SetColumnValue(FVertAlignment, value); }
    bool GetVisible() const noexcept { return FVisible; }
    void SetVisible(bool value) { SetColumnValue(FVisible, value); }
    TdxTreeListColumnSort GetSorted() const noexcept { return FSorted; }
    void SetSorted(TdxTreeListColumnSort value);

    // --- placement
    int GetBandIndex() const noexcept { return FBandIndex; }
    void SetBandIndex(int value);
    // With a control: the stored row index limited to the control's header rows.
    int GetRowIndex() const;
    void SetRowIndex(int value);
    int GetStoredRowIndex() const noexcept { return FStoredRowIndex; }
    // Rank among the visible columns of its band row; -1 without a control.
    int GetColIndex() const;
    void SetColIndex(int value);
    // Position in the control's Columns (or the lending override); -1 without a control.
    virtual int GetIndex() const;
    virtual void SetIndex(int value);
    void SetIndexOverride(int value) noexcept { FIndexOverride = value; }
    int GetLoadedSortedOrder() const noexcept { return FLoadedSortedOrder; }
    TdxTreeListNode* CurrentNode = nullptr;  // the node being painted or measured

    // Tells the control: allColumns means the whole layout changed.
    void Changed(bool allColumns);
    void Assign(TPersistent* source) override;
    // Defaults back without notification.
    virtual void RestoreDefaults();

    // --- overridable operations
    virtual bool HasCustomDrawCell() { return bool(OnCustomDrawCell); }
    virtual const TdxInplaceEditClass& GetEditClass() const;
    virtual void GetNodeText(TdxTreeListNode* node, std::string& text);
    virtual bool CanEditing() { return !FDisableEditor; }
    virtual int GetMinLineHeight(TCanvas* canvas) { return (void)canvas, 0; }
    // Fills the view data that paints (or measures) one cell without an editor window.
    virtual void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds);
    TdxEditViewData* GetViewData() const noexcept { return FViewData.get(); }
    virtual void InitEditor(TdxInplaceEdit* editor);
    // A new editor of GetEditClass owned by owner; a column kind with another editor class
    // answers its own kind.
    virtual TdxInplaceEdit* CreateEditor(TComponent* owner);
    // The editor shows the node's string; value is the text it then holds (its own
    // conversions applied).
    virtual void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value);
    virtual bool IsHotTrackPoint(int x, int y) { return (void)x, (void)y, false; }
    virtual bool HasHeaderDropDown() { return !FDisableFilter; }
    virtual bool IsMultiLine() { return false; }
    virtual bool WantsImmediateClick(int x, int y, bool wasFocused) {
        return (void)x, (void)y, (void)wasFocused, false;
    }
    virtual TAlignment GetDefaultAlignment() { return taLeftJustify; }
    virtual std::string GetDefaultCaption() { return {}; }
    virtual int GetDefaultMaxLength() { return 0; }
    virtual bool GetDefaultReadOnly() { return false; }
    virtual int GetDefaultWidth() { return 100; }
    virtual int GetCellTextWidth(TCanvas* canvas, TdxTreeListNode* node);
    virtual void GetDisplayText(TdxTreeListNode* node, const std::string& value, std::string& text) {
        (void)node, text = value;
    }

    // --- streaming as a child of the control
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    // EInvalidCast for a parent that is not a column-owning tree list.
    void SetParentComponent(TComponent* parent) override;
    void SetName(const std::string& newName) override;
    std::function<void(TdxTreeListColumn*)> OnNameChanged;

    // --- stored rules of the published values
    bool IsAlignmentStored() const noexcept { return FAssigned & dxcaAlignment; }
    bool IsCaptionStored();
    bool IsColorStored();
    bool IsMaxLengthStored();
    bool IsReadOnlyStored();
    bool IsWidthStored() const noexcept { return IsWidthAssigned(); }
    // The same rules as the property table asks for them; the readers behind them are not const
    // because a descendant's default may look at its data.
    bool CaptionStored() const { return const_cast<TdxTreeListColumn*>(this)->IsCaptionStored(); }
    bool ColorStored() const { return const_cast<TdxTreeListColumn*>(this)->IsColorStored(); }
    bool MaxLengthStored() const { return const_cast<TdxTreeListColumn*>(this)->IsMaxLengthStored(); }
    bool ReadOnlyStored() const { return const_cast<TdxTreeListColumn*>(this)->IsReadOnlyStored(); }

    TNotifyEvent OnChange;
    std::function<void(TObject* sender, TCanvas* canvas, TRect rect, TdxTreeListNode* node, TdxTreeListColumn* column,
        bool selected, bool focused, bool newItemRow, std::string& text, TColor& color, TFont* font,
        TAlignment& alignment, bool& done)>
        OnCustomDrawCell;
    std::function<void(TObject* sender, TdxTreeListColumn* column, TCanvas* canvas, TRect rect, std::string& text,
        TColor& color, TFont* font, TAlignment& alignment, TdxTreeListColumnSort& sorted, bool& done)>
        OnCustomDrawColumnHeader;
    TdxColumnValidateEvent OnValidate;

protected:
    void DefineProperties(TFiler* filer) override;
    // A kind with another editor class makes its cell view data again from its constructor
    // (the base constructor could only ask the base's class).
    void RecreateViewData() { FViewData = GetEditClass().NewViewData(); }
    // Handlers installed as the editor's change and validation events.
    void EditChange(TObject* sender);
    void EditValidate(TObject* sender, std::string& errorText, bool& accept);

private:
    friend class TCustomdxTreeListControl;
    friend class TdxTreeListBand;
    template <class T>
    void SetLayoutValue(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed(true);
    }
    template <class T>
    void SetColumnValue(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed(false);
    }
    void FontChanged();
    void SyncFont();

    TCustomdxTreeListControl* FTreeList = nullptr;
    TAlignment FAlignment = taLeftJustify;
    std::string FCaption;
    TEditCharCase FCharCase = ecNormal;
    TColor FColor = clWindow;
    bool FDisableCaption = false, FDisableCustomizing = false, FDisableEditor = false, FDisableDragging = false;
    bool FDisableFilter = false;
    std::unique_ptr<TFont> FFont;
    bool FFontSyncing = false;
    TAlignment FHeaderAlignment = taLeftJustify;
    std::unique_ptr<TBitmap> FHeaderGlyph;
    int FMaxLength = 0;
    int FMinWidth = 20;
    bool FOEMConvert = false;
    char32_t FPasswordChar = 0;
    bool FReadOnly = false;
    int FLoadedSortedOrder = -1;
    bool FSizing = true;
    bool FTabStop = true;
    TTextLayout FVertAlignment = tlTop;
    bool FVisible = true;
    int FWidth = 100;
    uint8_t FAssigned = 0;
    int FBandIndex = 0;
    int FRowIndex = 0;
    int FHeaderMaxLineCount = 1;
    int FStoredRowIndex = 0;
    std::unique_ptr<TdxEditViewData> FViewData;
    TdxTreeListColumnSort FSorted = csNone;
    int FIndexOverride = -1;
};

// The column kind with an edit mask.
class TdxTreeListMaskColumn : public TdxTreeListColumn {
    KAROMIL_CLASS(TdxTreeListMaskColumn, TdxTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(EditMask);
        KAROMIL_PROP_MEMBER(IgnoreMaskBlank).Default(0);
    })
public:
    explicit TdxTreeListMaskColumn(TComponent* owner) : TdxTreeListColumn(owner) {}
    std::string EditMask;
    bool IgnoreMaskBlank = false;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
    // The mask and IgnoreMaskBlank go to a mask editor.
    void InitEditor(TdxInplaceEdit* editor) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
};

class TdxTreeListBand : public TCollectionItem {
    KAROMIL_CLASS(TdxTreeListBand, TCollectionItem)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(Alignment).Default(taCenter);
        KAROMIL_PROP(Caption);
        KAROMIL_PROP(DisableCustomizing).Default(0);
        KAROMIL_PROP_MEMBER(DisableDragging).Default(0);
        KAROMIL_PROP(Fixed).Default(bfNone);
        KAROMIL_PROP(MinWidth).Default(30);
        KAROMIL_PROP_MEMBER(OnlyOwnColumns).Default(0);
        KAROMIL_PROP(Sizing).Default(1);
        KAROMIL_PROP(Visible).Default(1);
        KAROMIL_PROP(Width).Default(250);
    })
public:
    explicit TdxTreeListBand(TCollection* collection = nullptr);
    // Columns of this band lose it; those of later bands move down one (see the source).
    ~TdxTreeListBand() override;

    TAlignment GetAlignment() const noexcept { return FAlignment; }
    void SetAlignment(TAlignment value);
    std::string GetCaption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool GetDisableCustomizing() const noexcept { return FDisableCustomizing; }
    void SetDisableCustomizing(bool value);
    bool DisableDragging = false;
    TdxGridBandFixed GetFixed() const noexcept { return FFixed; }
    // A left band moves to the first place, a right band to the last; another band with the
    // same end loses it. Only a visible band takes the value.
    void SetFixed(TdxGridBandFixed value);
    int GetMinWidth() const noexcept { return FMinWidth; }
    void SetMinWidth(int value);
    bool OnlyOwnColumns = false;
    bool GetSizing() const noexcept { return FSizing; }
    void SetSizing(bool value);
    bool GetVisible() const noexcept { return FVisible; }
    void SetVisible(bool value);  // hiding clears Fixed
    int GetWidth() const noexcept { return FWidth; }
    void SetWidth(int value);

    // Moves the band; its columns move with it. A fixed band stays where it is.
    void SetIndex(int value) override;
    void Assign(TPersistent* source) override;
    virtual void RestoreDefaults();

    TCustomdxTreeListControl* GetTreeList() const;
    int GetColCount(int row) const;
    TdxTreeListColumn* GetColumn(int row, int col) const;
    int GetRowCount() const;
    int GetVisibleIndex() const;

private:
    friend class TdxTreeListBands;
    friend class TCustomdxTreeListControl;
    TAlignment FAlignment = taCenter;
    std::string FCaption;
    bool FDisableCustomizing = false;
    TdxGridBandFixed FFixed = bfNone;
    int FMinWidth = 30;
    bool FSizing = true;
    bool FVisible = true;
    int FWidth = 250;
};

class TdxTreeListBands : public TCollection {
    KAROMIL_CLASS(TdxTreeListBands, TCollection)
public:
    explicit TdxTreeListBands(TCustomdxTreeListControl* control = nullptr);
    TCustomdxTreeListControl* GetTreeList() const noexcept { return FTreeList; }
    void SetTreeList(TCustomdxTreeListControl* control) noexcept { FTreeList = control; }
    TdxTreeListBand* Add() { return static_cast<TdxTreeListBand*>(TCollection::Add()); }
    TdxTreeListBand* GetItem(int index) const { return static_cast<TdxTreeListBand*>(Items(index)); }
    int GetAbsoluteIndex(int visibleIndex) const;
    int GetVisibleIndexOf(int index) const;
    int GetVisibleCount() const;
    TdxTreeListBand* GetVisibleItem(int visibleIndex) const;

protected:
    void Update(TCollectionItem* item) override;

private:
    TCustomdxTreeListControl* FTreeList;
};

// Fills a one-pixel line along the top and bottom of rect (and the left and right edges when
// asked) and shrinks rect past them.
void DrawCellFrame(TCanvas* dc, TRect& rect, const TBrushData& brush, bool right, bool left);
