#pragma once
// The data-aware column kinds whose editors have no drop-down list: check box, spin, time,
// currency, hyperlink, graphic, and the wrapper column that borrows another column's behaviour
// row by row. Each follows the drop-down kinds' pattern (dxDBGrClmsDropDown.h): editor class,
// InitEditor, LoadEditorValue, StoreEditValue, IsCurrentValueEqual, PrepareViewData, Assign
// and RestoreDefaults. GUI thread only.

#include <functional>
#include <memory>
#include <string>

#include "grid/dbgrid/dxDBGrClmsDropDown.h"
#include "grid/editors/dxCheckEdit.h"
#include "grid/editors/dxCurrencyEdit.h"
#include "grid/editors/dxGraphicEdit.h"
#include "grid/editors/dxHyperLinkEdit.h"
#include "grid/editors/dxPopupToolBar.h"
#include "grid/editors/dxSpinEdit.h"
#include "grid/editors/dxTimeEdit.h"

using TdxInplaceDBTreeListCheckEdit = TdxInplaceCheckEdit;
using TdxInplaceDBTreeListSpinEdit = TdxInplaceSpinEdit;
using TdxInplaceDBTreeListTimeEdit = TdxInplaceTimeEdit;
using TdxInplaceDBTreeListCurrencyEdit = TdxInplaceCurrencyEdit;
using TdxInplaceDBTreeListHyperLinkEdit = TdxInplaceHyperLinkEdit;
using TdxInplaceDBTreeListGraphicEdit = TdxInplaceGraphicEdit;

// The texts of the check column's default states (loaded at start-up).
std::string dxDBTLCheckTrueText();
std::string dxDBTLCheckFalseText();

// --- check box ---------------------------------------------------------------------------------

using TdxToggleEvent = std::function<void(TObject* sender, const std::string& text, TdxCheckBoxState state)>;

class TdxDBTreeListCheckColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListCheckColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(AllowGrayed).Default(0);
        KAROMIL_PROP(Border3D).Default(0);
        KAROMIL_PROP(Glyph).Stored(&Self::HasGlyph);
        KAROMIL_PROP(GlyphCount).Default(6);
        KAROMIL_PROP(MinWidth).Default(16);
        KAROMIL_PROP(ShowNullFieldStyle).Default(nsUnchecked);
        KAROMIL_PROP(ValueChecked);
        KAROMIL_PROP(ValueGrayed);
        KAROMIL_PROP(ValueUnchecked);
        KAROMIL_EVENT(OnToggleClick, "TdxToggleEvent");
    })
public:
    explicit TdxDBTreeListCheckColumn(TComponent* owner);
    ~TdxDBTreeListCheckColumn() override;

    bool AllowGrayed = false;
    bool GetBorder3D() const noexcept { return FBorder3D; }
    void SetBorder3D(bool value);
    TBitmap* GetGlyph();  // created on first read
    bool HasGlyph() const;
    void SetGlyph(TBitmap* value);  // nil frees the glyph, anything else is copied
    int GetGlyphCount() const noexcept { return FGlyphCount; }
    void SetGlyphCount(int value);
    TdxShowNullFieldStyle GetShowNullFieldStyle() const noexcept { return FShowNullFieldStyle; }
    void SetShowNullFieldStyle(TdxShowNullFieldStyle value);
    const std::string& GetValueChecked() const noexcept { return FValueChecked; }
    void SetValueChecked(const std::string& value);
    const std::string& GetValueGrayed() const noexcept { return FValueGrayed; }
    void SetValueGrayed(const std::string& value);
    const std::string& GetValueUnchecked() const noexcept { return FValueUnchecked; }
    void SetValueUnchecked(const std::string& value);
    TdxToggleEvent OnToggleClick;

    // ValueChecked (case ignored) is checked; anything but ValueUnchecked (case ignored),
    // the empty text too, is grayed.
    TdxCheckBoxState StateOf(const std::string& text) const;
    std::string TextOf(TdxCheckBoxState state) const;

    void GetDisplayText(TdxTreeListNode* node, const std::string& value, std::string& text) override;
    // The filter offers the three state texts in an image editor (equals, does not equal,
    // blanks, non blanks only). On a Boolean field the chosen text becomes True, False or Null;
    // on any other field it stays text, except ValueGrayed, which is Null.
    TdxFilterEditFactory GetFilterEditClass() const override;
    uint8_t GetFilterOperators() override { return 195; }
    void InitFilterEdit(TdxInplaceEdit* edit) override;
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    int GetMinLineHeight(TCanvas* canvas) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool IsCurrentValueEqual(const Variant& value) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    bool FBorder3D = false;
    std::unique_ptr<TBitmap> FGlyph;
    int FGlyphCount = 6;
    TdxShowNullFieldStyle FShowNullFieldStyle = nsUnchecked;
    std::string FValueChecked, FValueGrayed, FValueUnchecked;
    bool FLoading = false;
};

// --- spin --------------------------------------------------------------------------------------

class TdxDBTreeListSpinColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListSpinColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(EditorEnabled).Default(1);
        KAROMIL_PROP_MEMBER(Increment).Stored(&Self::IsIncrementStored);
        KAROMIL_PROP(MinValue).Stored(&Self::IsMinValueStored);
        KAROMIL_PROP(MaxValue).Stored(&Self::IsMaxValueStored);
        KAROMIL_PROP(ShowButtonStyle).Default(sbDefault);
        KAROMIL_PROP_MEMBER(UseCtrlIncrement).Default(0);
    })
public:
    explicit TdxDBTreeListSpinColumn(TComponent* owner);

    bool EditorEnabled = true;
    double Increment = 1.0;
    // The own value when assigned, else the bound field's range (rounded to a float field's
    // Precision significant digits).
    double GetMinValue() const;
    void SetMinValue(double value);
    double GetMaxValue() const;
    void SetMaxValue(double value);
    bool IsMinValueStored() const;
    bool IsMaxValueStored() const;
    bool IsIncrementStored() const noexcept { return Increment != 1.0; }
    TdxShowButtonStyle GetShowButtonStyle() const noexcept { return FShowButtonStyle; }
    void SetShowButtonStyle(TdxShowButtonStyle value);
    bool UseCtrlIncrement = false;

    double FieldMinValue() const;
    double FieldMaxValue() const;
    virtual bool IsButtonShown(TdxTreeListNode* node);

    // The filter's value is a Double; an empty editor is Null (no condition value), not its
    // fallback number.
    TdxFilterEditFactory GetFilterEditClass() const override;
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool IsCurrentValueEqual(const Variant& value) override;
    bool IsHotTrackPoint(int x, int y) override { return (void)x, (void)y, true; }
    bool WantsImmediateClick(int x, int y, bool wasFocused) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    bool FMinAssigned = false, FMaxAssigned = false;
    double FMinValue = 0, FMaxValue = 0;
    TdxShowButtonStyle FShowButtonStyle = sbDefault;
};

// --- time --------------------------------------------------------------------------------------

class TdxDBTreeListTimeColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListTimeColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(TimeEditFormat).Default(tfHourMinSec);
        KAROMIL_PROP_MEMBER(UseCtrlIncrement).Default(0);
    })
public:
    explicit TdxDBTreeListTimeColumn(TComponent* owner) : TdxDBTreeListColumn(owner) { RecreateViewData(); }

    TdxTimeEditFormat TimeEditFormat = tfHourMinSec;
    bool UseCtrlIncrement = false;

    // A new time keeps the record's date. An empty time field takes the time alone; an empty
    // date-time field takes today's date with it.
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool IsCurrentValueEqual(const Variant& value) override;
    // The filter's value is the shown time of day as a date; Text the shown text with its
    // literals. A value with a date part shows its time of day and keeps its date.
    TdxFilterEditFactory GetFilterEditClass() const override;
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;
};

// A date and a time of day as one moment (a date before 1899 counts its time backwards).
TDateTime dxComposeDateTime(TDateTime date, TDateTime time);

// --- currency ----------------------------------------------------------------------------------

class TdxDBTreeListCurrencyColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListCurrencyColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(DecimalPlaces).Default(2);
        KAROMIL_PROP(DisplayFormat).Stored(&Self::IsDisplayFormatAssigned);
        KAROMIL_PROP(MinValue).Stored(&Self::IsMinValueStored);
        KAROMIL_PROP(MaxValue).Stored(&Self::IsMaxValueStored);
        KAROMIL_PROP_MEMBER(Nullable);
        KAROMIL_PROP_MEMBER(NullString);
        KAROMIL_PROP_MEMBER(UseThousandSeparator).Default(0);
    })
public:
    explicit TdxDBTreeListCurrencyColumn(TComponent* owner);

    unsigned DecimalPlaces = 2;
    const std::string& GetDisplayFormat() const noexcept { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& value);  // marks it assigned
    bool IsDisplayFormatAssigned() const noexcept { return FDisplayFormatAssigned; }
    // The locale's format again, unless the column has its own.
    void SettingsChanged() override;
    double GetMinValue() const;
    void SetMinValue(double value);
    double GetMaxValue() const;
    void SetMaxValue(double value);
    bool IsMinValueStored() const { return GetMinValue() != 0; }
    bool IsMaxValueStored() const { return GetMaxValue() != 0; }
    bool Nullable = true;
    std::string NullString;
    bool UseThousandSeparator = false;

    bool IsValidChar(char32_t key) override;
    // As the spin column's: a Double, an empty editor Null.
    TdxFilterEditFactory GetFilterEditClass() const override;
    void GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) override;
    void SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    bool IsCurrentValueEqual(const Variant& value) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    bool FMinAssigned = false, FMaxAssigned = false;
    double FMinValue = 0, FMaxValue = 0;
    std::string FDisplayFormat;
    bool FDisplayFormatAssigned = false;
};

// --- hyperlink ---------------------------------------------------------------------------------

class TdxDBTreeListHyperLinkColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListHyperLinkColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP(EditBackgroundColor, TypeInfoColor()).Default(16777215);
        KAROMIL_PROP(EditFontColor, TypeInfoColor()).Default(16711680);
        KAROMIL_PROP(SingleClick).Default(0);
        KAROMIL_PROP_MEMBER(StartKey, TypeInfoShortCut()).Default(16397);
        KAROMIL_EVENT(OnStartClick, "TNotifyEvent");
    })
public:
    explicit TdxDBTreeListHyperLinkColumn(TComponent* owner);
    ~TdxDBTreeListHyperLinkColumn() override;

    TColor GetEditBackgroundColor() const noexcept { return FEditBackgroundColor; }
    void SetEditBackgroundColor(TColor value);
    TColor GetEditFontColor() const noexcept { return FEditFontColor; }
    void SetEditFontColor(TColor value);
    bool GetSingleClick() const noexcept { return FSingleClick; }
    void SetSingleClick(bool value);
    TShortCut StartKey = 16397;
    TNotifyEvent OnStartClick;
    // The column's font underlined, in the link colour with SingleClick.
    TFont* LinkFont();

    virtual void DoStartClick(TObject* sender);
    // As HTML: an anchor whose address and text are both the value, escaped.
    bool FormatOutputValue(Variant& value, bool asHtml);
    void HotTrackCell(TdxTreeListNode* node, TCursor& cursor);

    void InitEditor(TdxInplaceEdit* editor) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    void RebuildLinkFont();
    TColor FEditBackgroundColor = TColor(16777215);
    TColor FEditFontColor = TColor(16711680);
    std::unique_ptr<TFont> FLinkFont;
    bool FSingleClick = false;
};

// --- graphic -----------------------------------------------------------------------------------

class TdxDBTreeListGraphicColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListGraphicColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(Center).Default(1);
        KAROMIL_PROP_MEMBER(CustomFilter);
        KAROMIL_PROP_MEMBER(CustomGraphic).Default(0);
        KAROMIL_PROP_MEMBER(DblClickActivate).Default(1);
        KAROMIL_PROP_MEMBER(GraphicTransparency).Default(gtDefault);
        KAROMIL_PROP(HeaderMaxLineCount).Default(0);
        KAROMIL_PROP(PopupToolBar);
        KAROMIL_PROP(PopupToolbarPosStored).Default(1);
        KAROMIL_PROP_MEMBER(QuickDraw).Default(0);
        KAROMIL_PROP_MEMBER(ShadowSelection).Default(1);
        KAROMIL_PROP_MEMBER(Stretch).Default(1);
        KAROMIL_EVENT(OnAssignPicture, "TdxAssignPictureEvent");
        KAROMIL_EVENT(OnCustomClick, "TNotifyEvent");
        KAROMIL_EVENT(OnGetGraphicClass, "TdxGetColumnGraphicClassEvent");
    })
public:
    explicit TdxDBTreeListGraphicColumn(TComponent* owner);
    ~TdxDBTreeListGraphicColumn() override;

    bool Center = true;
    WORD ClipboardFormat;  // the format Paste takes; the picture format
    std::string CustomFilter;
    bool CustomGraphic = false;
    bool DblClickActivate = true;
    TdxGraphicEditTransparency GraphicTransparency = gtDefault;
    bool QuickDraw = false;
    bool ShadowSelection = true;
    bool Stretch = true;
    TdxAssignPictureEvent OnAssignPicture;
    TNotifyEvent OnCustomClick;
    TdxGetColumnGraphicClassEvent OnGetGraphicClass;

    // The picture commands' tool bar or menu the editor offers; the setter takes a copy.
    TdxPopupToolBarWindow* GetPopupToolBar() const noexcept { return FPopupToolBar.get(); }
    void SetPopupToolBar(TdxPopupToolBarWindow* value);
    // Where the editor's floating tool bar goes (screen pixels); dxNoToolbarPos: beside the
    // editor. Used only while PopupToolbarPosStored; switching that off forgets the place.
    TPoint GetToolbarPos() const noexcept { return FToolbarPos; }
    void SetToolbarPos(TPoint value) noexcept { FToolbarPos = value; }
    bool GetPopupToolbarPosStored() const noexcept { return FPopupToolbarPosStored; }
    void SetPopupToolbarPosStored(bool value);

    virtual void DoAssignPicture(TObject* sender, TPicture*& picture);
    virtual void DoCustomClick(TObject* sender);
    virtual void GetEditorGraphicClass(TObject* sender, TGraphicClass& graphicClass);
    virtual TGraphicClass GetGraphicClass(TdxTreeListNode* node);
    // The node's picture, loaded from its value (a painting buffer owned by the column); an
    // undecodable value gives an empty picture.
    TPicture* NodePicture(TdxTreeListNode* node);

    bool NeedsFieldValue() override { return true; }
    bool SupportsBlobData() override { return true; }
    int GetCellTextWidth(TCanvas* canvas, TdxTreeListNode* node) override;
    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;
    const TdxInplaceEditClass& GetEditClass() const override;
    TdxInplaceEdit* CreateEditor(TComponent* owner) override;

private:
    std::unique_ptr<TPicture> FPicture;
    std::unique_ptr<TdxPopupToolBarWindow> FPopupToolBar;
    TPoint FToolbarPos = dxNoToolbarPos;
    bool FPopupToolbarPosStored = true;
};

// --- wrapper -----------------------------------------------------------------------------------

using TdxDBTLGetReferenceColumnEvent =
    std::function<void(TObject* sender, TdxTreeListNode* node, TdxDBTreeListColumn*& column)>;

// Borrows, row by row, the behaviour of the column OnGetReferenceColumn names; the reference
// column reads and writes this column's cells while it works for it.
class TdxDBTreeListWrapperColumn : public TdxDBTreeListColumn {
    KAROMIL_CLASS(TdxDBTreeListWrapperColumn, TdxDBTreeListColumn)
    KAROMIL_PUBLISHED({ KAROMIL_EVENT(OnGetReferenceColumn, "TdxDBTLGetReferenceColumnEvent"); })
public:
    explicit TdxDBTreeListWrapperColumn(TComponent* owner);

    TdxDBTLGetReferenceColumnEvent OnGetReferenceColumn;
    // A nil node means the focused one.
    virtual TdxDBTreeListColumn* GetReferenceColumn(TdxTreeListNode* node);

    void StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) override;
    void LoadNodeData(TdxTreeListNode* node) override;
    void GetNodeText(TdxTreeListNode* node, std::string& text) override;
    bool GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) override;
    bool ReadsNodeWhileLoading() const override { return bool(OnGetReferenceColumn); }
    void PrepareViewData(TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) override;
    void InitEditor(TdxInplaceEdit* editor) override;
    bool WantsImmediateClick(int x, int y, bool wasFocused) override;
    bool NeedsFieldValue() override;
    bool SupportsBlobData() override;
    bool IsCurrentValueEqual(const Variant& value) override;
    void RestoreDefaults() override;

private:
    TdxDBTreeListColumn* CurrentReference();
    template <class Work>
    void Lend(TdxDBTreeListColumn* reference, Work work);
};
