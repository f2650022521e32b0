// The drop-down column kinds of the data-aware tree-list family.

#include "grid/dbgrid/dxDBGrClmsDropDown.h"

#include <cmath>

#include "grid/dbgrid/dxDBEdtr.h"
#include "grid/dbgrid/dxDBGridFilterEdit.h"
#include "grid/editors/dxDateRoutines.h"
#include "grid/editors/dxExEdtr.h"
#include "platform/classes/StringList.h"
#include "platform/db/Fields.h"
#include "platform/gui/Bitmaps.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// Defines the drop-down column kinds of the data-aware tree list: a base holding drop-down
// settings and a button glyph, and date, button, image, pick list, recent-value, calculator,
// lookup and blob kinds built on it. Each kind follows one cycle: RestoreDefaults sets its
// options, Assign copies them, GetEditClass and CreateEditor choose the in-place editor,
// InitEditor copies the options into that editor and routes its events back to the column, and
// PrepareViewData fills painting data for cells not being edited. Kinds with their own filter
// editor supply a factory and convert values to and from it; the blob kind writes fields through
// the two helpers at the end.
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListDropDownColumn, TdxDBTreeListColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListDateColumn, TdxDBTreeListDropDownColumn)
KAROMIL_IMPLEMENT_CLASS(TdxColumnEditButtons, TdxEditButtons)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListButtonColumn, TdxDBTreeListDropDownColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListImageColumn, TdxDBTreeListDropDownColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListPickColumn, TdxDBTreeListDropDownColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListMRUColumn, TdxDBTreeListPickColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListCalcColumn, TdxDBTreeListDropDownColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListLookupColumn, TdxDBTreeListDropDownColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBTreeListBlobColumn, TdxDBTreeListDropDownColumn)

namespace {
// The drop-down kinds whose editors paint as the plain drop-down editor still name a class of
// their own: the control keeps one editor per edit class, and a date cell must not be handed
// the pick list's editor.
class TKindEditClass : public TdxInplaceDropDownEditClass {
public:
    // Keeps the pointer, not a copy; only string literals, which live for the whole run, are
    // passed below.
    explicit TKindEditClass(const char* name) : FName(name) {}
    const char* ClassName() const override { return FName; }

private:
    const char* FName;
};

// Each kind's class object is built once on first use and shared; its name is what sets it apart
// from the other drop-down kinds.
const TdxInplaceEditClass& DateEditClass() {
    static const TKindEditClass instance("TdxInplaceDateEdit");
    return instance;
}
const TdxInplaceEditClass& PickEditClass() {
    static const TKindEditClass instance("TdxInplacePickEdit");
    return instance;
}
const TdxInplaceEditClass& CalcEditClass() {
    static const TKindEditClass instance("TdxInplaceCalcEdit");
    return instance;
}

}  // namespace

// --- the drop-down base --------------------------------------------------------------------------

TdxDBTreeListDropDownColumn::TdxDBTreeListDropDownColumn(TComponent* owner) : TdxDBTreeListColumn(owner) {
    // Each derived constructor repeats this call, so the view data is built last by the most
    // derived kind.
    RecreateViewData();
}

TdxDBTreeListDropDownColumn::~TdxDBTreeListDropDownColumn() = default;

// The bitmap is made on first request, so reading the glyph creates an empty one; HasButtonGlyph
// therefore treats an empty bitmap as no glyph.
TBitmap* TdxDBTreeListDropDownColumn::GetButtonGlyph() {
    if (!FButtonGlyph) FButtonGlyph = std::make_unique<TBitmap>();
    return FButtonGlyph.get();
}

bool TdxDBTreeListDropDownColumn::HasButtonGlyph() const { return FButtonGlyph && !FButtonGlyph->Empty(); }

// nil or an empty bitmap drops the glyph instead of storing an empty one; otherwise the bitmap is
// assigned into the column's own, and the caller keeps its object.
void TdxDBTreeListDropDownColumn::SetButtonGlyph(TBitmap* value) {
    if (!value || value->Empty()) FButtonGlyph.reset();
    else GetButtonGlyph()->Assign(value);
    Changed(false);
}

void TdxDBTreeListDropDownColumn::SetShowButtonStyle(TdxShowButtonStyle value) {
    if (value == FShowButtonStyle) return;
    FShowButtonStyle = value;
    Changed(false);
}

// Does nothing here; the image and pick kinds override it to raise their own OnCloseUp.
void TdxDBTreeListDropDownColumn::DoCloseUp(TObject*, std::string&, bool&) {}

void TdxDBTreeListDropDownColumn::DoEditButtonClick(TObject*) {
    if (OnEditButtonClick) OnEditButtonClick(this);
}

// No button unless the control shows buttons always and the style is not sbNone; then sbAlways
// shows it in every row and any other style only in the focused node.
bool TdxDBTreeListDropDownColumn::IsButtonShown(TdxTreeListNode* node) {
    TCustomdxTreeListControl* owner = GetTreeList();
    if (FShowButtonStyle == sbNone || !owner || !owner->IsShowButtonAlways()) return false;
    return FShowButtonStyle == sbAlways || node == owner->GetFocusedNode();
}

// A source of another kind gets only the base copy; a drop-down source copies its settings in the
// same InUpdate call as the base copy.
void TdxDBTreeListDropDownColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListDropDownColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        DropDownRows = src->DropDownRows;
        DropDownWidth = src->DropDownWidth;
        ImmediateDropDown = src->ImmediateDropDown;
        ImmediatePopup = src->ImmediatePopup;
        PopupAlignment = src->PopupAlignment;
        PopupBorder = src->PopupBorder;
        SetShowButtonStyle(src->FShowButtonStyle);
    });
}

void TdxDBTreeListDropDownColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    // DropDownWidth 0 means the lookup popup takes the editor's own width.
    DropDownRows = 7;
    DropDownWidth = 0;
    ImmediateDropDown = false;
    ImmediatePopup = false;
    PopupAlignment = taLeftJustify;
    PopupBorder = pbDefault;
    // The field is set directly, so restoring does not call Changed as SetShowButtonStyle would.
    FShowButtonStyle = sbDefault;
}

// Only drop-down editors take these settings. The control keeps one editor per edit class, so
// OnDropDown is cleared and a handler left from an earlier use does not fire.
void TdxDBTreeListDropDownColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceDropDownEdit*>(editor);
    if (!e) return;
    e->SetButtonGlyph(HasButtonGlyph() ? FButtonGlyph.get() : nullptr);
    e->SetImmediateDropDown(ImmediateDropDown);
    e->SetDropDownRows(DropDownRows);
    e->SetDropDownWidth(DropDownWidth);
    e->SetImmediatePopup(ImmediatePopup);
    e->SetPopupAlignment(PopupAlignment);
    e->SetPopupBorder(PopupBorder);
    // The editor's close goes to DoCloseUp, which each kind may override.
    e->InternalCloseUp = [this](
                             TObject* sender, std::string& value, bool& accept) { DoCloseUp(sender, value, accept); };
    e->OnDropDown = nullptr;
}

// A disabled editor or sbNone never takes the first click; sbAlways always does, its button being
// painted in every row; other styles leave the choice to the base.
bool TdxDBTreeListDropDownColumn::WantsImmediateClick(int x, int y, bool wasFocused) {
    if (GetDisableEditor() || FShowButtonStyle == sbNone) return false;
    if (FShowButtonStyle == sbAlways) return true;
    return inherited::WantsImmediateClick(x, y, wasFocused);
}

// The filter editor gets no close-up routing, so column handlers never see filter edits.
void TdxDBTreeListDropDownColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    if (auto* e = dynamic_cast<TdxInplaceDropDownEdit*>(edit)) e->InternalCloseUp = nullptr;
}

// Buttons are hidden in rows IsButtonShown rejects, and no painted button starts hot or pressed.
void TdxDBTreeListDropDownColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    if (auto* v = dynamic_cast<TdxDropDownEditViewData*>(&viewData)) {
        v->ButtonGlyph = HasButtonGlyph() ? FButtonGlyph.get() : nullptr;
        v->HideButtons = !IsButtonShown(cell.Node);
        v->ActiveButton = -1;
        v->PressedButton = -1;
    }
}

const TdxInplaceEditClass& TdxDBTreeListDropDownColumn::GetEditClass() const { return dxInplaceDropDownEditClass(); }

TdxInplaceEdit* TdxDBTreeListDropDownColumn::CreateEditor(TComponent* owner) {
    return new TdxInplaceDropDownEdit(owner);
}

// --- date ----------------------------------------------------------------------------------------

TdxDBTreeListDateColumn::TdxDBTreeListDateColumn(TComponent* owner) : TdxDBTreeListDropDownColumn(owner) {
    RecreateViewData();
}

void TdxDBTreeListDateColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListDateColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        DateButtons = src->DateButtons;
        DateOnError = src->DateOnError;
        DateValidation = src->DateValidation;
        SaveTime = src->SaveTime;
        UseEditMask = src->UseEditMask;
    });
}

void TdxDBTreeListDateColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    DateButtons = TDateButtons{btnToday, btnClear};
    DateOnError = deToday;
    DateValidation = false;
    SaveTime = true;
    UseEditMask = false;
}

void TdxDBTreeListDateColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceDateEdit*>(editor);
    if (!e) return;
    e->SetDateButtons(DateButtons);
    e->SetDateOnError(DateOnError);
    e->SetDateValidation(DateValidation);
    e->SetSaveTime(SaveTime);
    e->SetUseEditMask(UseEditMask);
    // The editor's validation event is forwarded with the column, not the editor, as sender.
    e->OnDateValidateInput = [this](TObject*, const std::string& text, TDateTime& date, std::string& message,
                                 bool& error) {
        if (OnDateValidateInput) OnDateValidateInput(this, text, date, message, error);
    };
}

void TdxDBTreeListDateColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    if (auto* e = dynamic_cast<TdxInplaceDateEdit*>(edit)) e->OnDateValidateInput = nullptr;
}

TdxFilterEditFactory TdxDBTreeListDateColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterDateEdit(owner); };
}

// NullDate in the editor stands for no date and becomes a Null condition value; the shown text
// goes along unchanged.
void TdxDBTreeListDateColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    auto* e = dynamic_cast<TdxInplaceDateEdit*>(edit);
    if (!e) {
        inherited::GetFilterEditValue(edit, value, text);
        return;
    }
    value = e->GetDate() == NullDate ? Variant::Null() : Variant::FromDate(e->GetDate());
    text = e->GetText();
}

void TdxDBTreeListDateColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    auto* e = dynamic_cast<TdxInplaceDateEdit*>(edit);
    if (!e) {
        inherited::SetFilterEditValue(edit, value);
        return;
    }
    // Null and Empty both show as an empty date; anything else is converted with AsDate.
    if (value.IsNull() || value.IsEmpty()) {
        e->SetDate(NullDate);
        return;
    }
    TDateTime date;
    try {
        date = value.AsDate();
    } catch (const Exception&) {
        // A condition whose value is no date (a hand-made stream, another column's) shows as
        // its text rather than as an empty date, so OK does not turn it into "blanks".
        inherited::SetFilterEditValue(edit, value);
        return;
    }
    e->SetDate(date);
}

// A date is written as its floating-point value, or the field is cleared for NullDate; every path
// then reads the node value back, so value holds what the record stores.
void TdxDBTreeListDateColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceDateEdit*>(editor);
    TField* field = GetField();
    if (field && e) {
        if (e->GetDate() == NullDate) field->Clear();
        else field->SetAsFloat(e->GetDate());
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    GetNodeValue(node, value);
}

void TdxDBTreeListDateColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceDateEdit*>(editor);
    TField* field = GetField();
    if (!field || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    // A Null field loads as NullDate, and value takes the editor's date back, so later comparisons
    // see the same number as the editor.
    e->SetDate(field->IsNull() ? NullDate : field->GetAsFloat());
    value = Variant::FromDate(e->GetDate());
}

bool TdxDBTreeListDateColumn::IsCurrentValueEqual(const Variant& value) {
    TField* field = GetField();
    if (!field) return inherited::IsCurrentValueEqual(value);
    // Node values of empty fields are Null: equal exactly to an empty field.
    if (value.IsNull() || value.IsEmpty()) return field->IsNull();
    // Other values compare as numbers. Example: 45000.5 matches a field holding 45000.5 but not
    // 45000, and NullDate matches an empty field.
    double x = 0;
    try {
        x = value.AsDouble();
    } catch (const Exception&) {
        // A value that is no date is no field's value.
        return false;
    }
    if (field->IsNull()) return x == NullDate;
    return x == field->GetAsFloat();
}

const TdxInplaceEditClass& TdxDBTreeListDateColumn::GetEditClass() const { return DateEditClass(); }

TdxInplaceEdit* TdxDBTreeListDateColumn::CreateEditor(TComponent* owner) { return new TdxInplaceDateEdit(owner); }

// --- edit buttons --------------------------------------------------------------------------------

TdxColumnEditButtons::TdxColumnEditButtons(TdxDBTreeListButtonColumn* column)
    : TdxEditButtons(column), FColumn(column) {}

// Any change to a button item also marks the column changed.
void TdxColumnEditButtons::Update(TCollectionItem* item) {
    inherited::Update(item);
    if (FColumn) FColumn->Changed(true);
}

TdxDBTreeListButtonColumn::TdxDBTreeListButtonColumn(TComponent* owner)
    : TdxDBTreeListDropDownColumn(owner), FButtons(std::make_unique<TdxColumnEditButtons>(this)),
      FGlyph(std::make_unique<TBitmap>()) {
    RecreateViewData();
    // A new column starts with one button, which the default ellipsis style uses.
    FButtons->Add();
}

TdxDBTreeListButtonColumn::~TdxDBTreeListButtonColumn() = default;

void TdxDBTreeListButtonColumn::SetButtonOnly(bool value) {
    if (value == FButtonOnly) return;
    FButtonOnly = value;
    Changed(false);
}

void TdxDBTreeListButtonColumn::SetHideEditCursor(bool value) {
    if (value == FHideEditCursor) return;
    FHideEditCursor = value;
    Changed(false);
}

// The simple style has no buttons. Other styles keep at least one and set the first button's kind
// from the table indexed by the style's ordinal, so the table's order must follow the enumeration.
void TdxDBTreeListButtonColumn::SetEditButtonStyle(TdxEditButtonStyle value) {
    if (value == FEditButtonStyle) return;
    FEditButtonStyle = value;
    if (value == ebsSimple) {
        FButtons->Clear();
    } else {
        if (FButtons->Count() == 0) FButtons->Add();
        static constexpr TdxEditButtonKind kinds[] = {bkEllipsis, bkEllipsis, bkDown, bkGlyph};
        FButtons->GetItem(0)->SetKind(kinds[value]);
    }
    Changed(false);
}

// The glyph is kept by the column and handed to the first button as well; nil resets the column's
// glyph to an empty bitmap and passes nil to the button.
void TdxDBTreeListButtonColumn::SetGlyph(TBitmap* value) {
    if (value) FGlyph->Assign(value);
    else FGlyph = std::make_unique<TBitmap>();
    if (FButtons->Count() > 0) FButtons->GetItem(0)->SetGlyph(value);
}

void TdxDBTreeListButtonColumn::DoButtonClick(TObject*, int absoluteIndex) {
    if (OnButtonClick) OnButtonClick(this, absoluteIndex);
}

// Buttons are copied before the style; SetEditButtonStyle acts only when the style differs, so
// when both columns share a style the copied button kinds stay as they are.
void TdxDBTreeListButtonColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListButtonColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        SetButtonOnly(src->FButtonOnly);
        SetButtons(src->FButtons.get());
        SetEditButtonStyle(src->FEditButtonStyle);
        ClickKey = src->ClickKey;
        SetGlyph(src->FGlyph.get());
        SetHideEditCursor(src->FHideEditCursor);
    });
}

// Clear then Add leaves exactly one button, matching ebsEllipsis; the glyph is replaced by a new
// empty bitmap.
void TdxDBTreeListButtonColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    FButtonOnly = false;
    FButtons->RestoreDefaults();
    FButtons->Clear();
    FButtons->Add();
    FEditButtonStyle = ebsEllipsis;
    ClickKey = 16397;
    FGlyph = std::make_unique<TBitmap>();
    FHideEditCursor = false;
}

void TdxDBTreeListButtonColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceButtonEdit*>(editor);
    if (!e) return;
    e->SetButtons(FButtons.get());
    e->SetClickKey(ClickKey);
    // View style 2 for button-only, else 1 when the edit cursor is hidden, else 0; button-only
    // wins when both are set.
    e->SetViewStyle(FButtonOnly ? 2 : FHideEditCursor ? 1 : 0);
    e->OnButtonClick = [this](TObject* sender, int index) { DoButtonClick(sender, index); };
}

void TdxDBTreeListButtonColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    // Button clicks of the filter editor reach no column handler.
    if (auto* e = dynamic_cast<TdxInplaceButtonEdit*>(edit)) e->OnButtonClick = nullptr;
}

void TdxDBTreeListButtonColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    auto* v = dynamic_cast<TdxButtonEditViewData*>(&viewData);
    if (!v) return;
    // Hidden buttons leave no collection at all, so the cell paints as text.
    if (v->HideButtons) {
        v->ButtonsOnly = false;
        v->ButtonCollection = nullptr;
    } else {
        // Without a button the cell is an ordinary text cell, whatever ButtonOnly says.
        v->ButtonsOnly = FButtonOnly && FButtons->Count() > 0;
        v->ButtonCollection = FButtons.get();
    }
    v->NoEditWindow = FHideEditCursor;
}

const TdxInplaceEditClass& TdxDBTreeListButtonColumn::GetEditClass() const { return dxInplaceButtonEditClass(); }

TdxInplaceEdit* TdxDBTreeListButtonColumn::CreateEditor(TComponent* owner) { return new TdxInplaceButtonEdit(owner); }

// --- image ---------------------------------------------------------------------------------------

TdxDBTreeListImageColumn::TdxDBTreeListImageColumn(TComponent* owner)
    : TdxDBTreeListDropDownColumn(owner), FDescriptions(std::make_unique<TStringList>()),
      FImageIndexes(std::make_unique<TStringList>()), FValues(std::make_unique<TStringList>()),
      FImagesLink(std::make_unique<TChangeLink>()), FLargeImagesLink(std::make_unique<TChangeLink>()) {
    RecreateViewData();
    SetMinWidth(16);
    SetAlignment(taLeftJustify);
    // Each image list reports through its own link, and both links lead to ListChanged, which
    // compares the sender with Images.
    FImagesLink->OnChange = [this](TObject* sender) { ListChanged(sender); };
    FLargeImagesLink->OnChange = [this](TObject* sender) { ListChanged(sender); };
}

// The links belong to the column, so they are unregistered before they are destroyed with it.
TdxDBTreeListImageColumn::~TdxDBTreeListImageColumn() {
    if (FImages) FImages->UnRegisterChanges(FImagesLink.get());
    if (FLargeImages) FLargeImages->UnRegisterChanges(FLargeImagesLink.get());
}

void TdxDBTreeListImageColumn::ListChanged(TObject* sender) {
    if (sender == FImages) Changed(true);
}

void TdxDBTreeListImageColumn::SetImages(TCustomImageList* value) {
    // The old list stops notifying before the new one is registered; FreeNotification lets
    // Notification forget a list destroyed first.
    if (FImages) FImages->UnRegisterChanges(FImagesLink.get());
    FImages = value;
    if (FImages) {
        FImages->RegisterChanges(FImagesLink.get());
        FImages->FreeNotification(this);
    }
    Changed(true);
}

void TdxDBTreeListImageColumn::SetLargeImages(TCustomImageList* value) {
    if (FLargeImages) FLargeImages->UnRegisterChanges(FLargeImagesLink.get());
    FLargeImages = value;
    if (FLargeImages) {
        FLargeImages->RegisterChanges(FLargeImagesLink.get());
        FLargeImages->FreeNotification(this);
    }
    Changed(true);
}

void TdxDBTreeListImageColumn::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // The list is being destroyed and has let go of the links itself: only forget it here.
    if (component == FImages) {
        FImages = nullptr;
        Changed(true);
    }
    if (component == FLargeImages) {
        FLargeImages = nullptr;
        Changed(true);
    }
}

// The column keeps its own string lists and assigns into them; Values and Descriptions pair by
// index, as DescriptionOf shows.
void TdxDBTreeListImageColumn::SetDescriptions(TStrings* value) {
    FDescriptions->Assign(value);
    Changed(false);
}

void TdxDBTreeListImageColumn::SetImageIndexes(TStrings* value) {
    FImageIndexes->Assign(value);
    Changed(false);
}

void TdxDBTreeListImageColumn::SetValues(TStrings* value) {
    FValues->Assign(value);
    Changed(false);
}

void TdxDBTreeListImageColumn::SetDefaultImages(bool value) {
    if (value == FDefaultImages) return;
    FDefaultImages = value;
    Changed(false);
}

void TdxDBTreeListImageColumn::SetMultiLineText(bool value) {
    if (value == FMultiLineText) return;
    FMultiLineText = value;
    Changed(false);
}

void TdxDBTreeListImageColumn::SetShowDescription(bool value) {
    if (value == FShowDescription) return;
    FShowDescription = value;
    Changed(false);
}

// -1 when the value is not in Values.
int TdxDBTreeListImageColumn::ItemIndexOf(const std::string& value) const { return FValues->IndexOf(value); }

// Example: Values ("1", "2") and Descriptions ("Open") give "Open" for "1"; "2" has no description
// and shows as "2", as does any unlisted value.
std::string TdxDBTreeListImageColumn::DescriptionOf(const std::string& value) const {
    const int i = ItemIndexOf(value);
    return i >= 0 && i < FDescriptions->Count() ? FDescriptions->Strings(i) : value;
}

void TdxDBTreeListImageColumn::DoCloseUp(TObject*, std::string& value, bool& accept) {
    if (OnCloseUp) OnCloseUp(this, value, accept);
}

void TdxDBTreeListImageColumn::GetDisplayText(TdxTreeListNode*, const std::string& value, std::string& text) {
    text = DescriptionOf(value);
}

// Width of the description plus one image; an unlisted value counts only the image, and without an
// image list no image width is added.
int TdxDBTreeListImageColumn::GetCellTextWidth(TCanvas* canvas, TdxTreeListNode* node) {
    std::string s;
    if (GetTreeList() && node) GetTreeList()->GetNodeString(node, GetIndex(), s);
    const int i = ItemIndexOf(s);
    const int text = i >= 0 && i < FDescriptions->Count() ? canvas->TextWidth(FDescriptions->Strings(i)) : 0;
    return text + (FImages ? FImages->GetWidth() : 0);
}

// Rows are made at least as tall as an image of the list; 0 without one.
int TdxDBTreeListImageColumn::GetMinLineHeight(TCanvas*) { return FImages ? FImages->GetHeight() : 0; }

// Output values are replaced by their descriptions, Null by the description of the empty string;
// the result is true in every case.
bool TdxDBTreeListImageColumn::FormatOutputValue(Variant& value) {
    const std::string s = value.IsNull() || value.IsEmpty() ? std::string() : value.AsString();
    value = Variant(DescriptionOf(s));
    return true;
}

void TdxDBTreeListImageColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListImageColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        SetDefaultImages(src->FDefaultImages);
        SetDescriptions(src->FDescriptions.get());
        // Image lists are set through their setters, so the copy registers its own change links
        // instead of sharing the source's.
        SetImages(src->FImages);
        SetImageIndexes(src->FImageIndexes.get());
        Incremental = src->Incremental;
        SetLargeImages(src->FLargeImages);
        SetMultiLineText(src->FMultiLineText);
        SetShowDescription(src->FShowDescription);
        SetValues(src->FValues.get());
    });
}

// The lists and image lists are left as they are; only flags and the minimum width are reset.
void TdxDBTreeListImageColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetMinWidth(16);
    FDefaultImages = true;
    Incremental = false;
    FMultiLineText = false;
    FShowDescription = false;
}

void TdxDBTreeListImageColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceImageEdit*>(editor);
    if (!e) return;
    e->SetDefaultImages(FDefaultImages);
    e->SetDescriptions(FDescriptions.get());
    e->SetImages(FImages);
    e->SetImageIndexes(FImageIndexes.get());
    e->SetIncremental(Incremental);
    e->SetLargeImages(FLargeImages);
    e->SetMultiLineText(FMultiLineText);
    e->SetShowDescription(FShowDescription);
    e->SetValues(FValues.get());
}

void TdxDBTreeListImageColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    auto* v = dynamic_cast<TdxImageEditViewData*>(&viewData);
    if (!v) return;
    // Multi-line text sets layout 3; otherwise the layout from the base stays.
    if (FMultiLineText) v->TextLayout = 3;
    v->DefaultImages = FDefaultImages;
    v->Descriptions = FDescriptions.get();
    v->ImageIndexes = FImageIndexes.get();
    v->Images = FImages;
    v->ShowDescription = FShowDescription;
    v->Values = FValues.get();
}

TdxFilterEditFactory TdxDBTreeListImageColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterImageEdit(owner); };
}

void TdxDBTreeListImageColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    inherited::GetFilterEditValue(edit, value, text);
    // Sound: the shown value stays the condition's value, listed or not, with an image or
    // without. Making an unlisted value Null would store "equals X" as "blanks".
    if (text.empty()) {
        value = Variant::Null();
        return;
    }
    text = DescriptionOf(text);
}

const TdxInplaceEditClass& TdxDBTreeListImageColumn::GetEditClass() const { return dxInplaceImageEditClass(); }

TdxInplaceEdit* TdxDBTreeListImageColumn::CreateEditor(TComponent* owner) { return new TdxInplaceImageEdit(owner); }

// --- pick list -----------------------------------------------------------------------------------

TdxDBTreeListPickColumn::TdxDBTreeListPickColumn(TComponent* owner)
    : TdxDBTreeListDropDownColumn(owner), FItems(std::make_unique<TStringList>()) {
    RecreateViewData();
    // A pick column opens on typing by default, and RestoreDefaults sets the same.
    ImmediateDropDown = true;
}

void TdxDBTreeListPickColumn::SetItems(TStrings* value) {
    FItems->Assign(value);
    Changed(false);
}

// The string is passed to OnCloseUp as a Variant and converted back; a Null or Empty result
// becomes the empty string.
void TdxDBTreeListPickColumn::DoCloseUp(TObject*, std::string& value, bool& accept) {
    if (!OnCloseUp) return;
    Variant v(value);
    OnCloseUp(this, v, accept);
    value = v.IsNull() || v.IsEmpty() ? std::string() : v.AsString();
}

void TdxDBTreeListPickColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListPickColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        DropDownListStyle = src->DropDownListStyle;
        SetItems(src->FItems.get());
        CanDeleteText = src->CanDeleteText;
        Revertable = src->Revertable;
        SetSorted(src->GetSorted());
    });
}

void TdxDBTreeListPickColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    DropDownListStyle = false;
    ImmediateDropDown = true;
    CanDeleteText = false;
    Revertable = false;
    ItemsSorted = false;
}

void TdxDBTreeListPickColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplacePickEdit*>(editor);
    if (!e) return;
    e->SetDropDownListStyle(DropDownListStyle);
    e->SetItems(FItems.get());
    e->SetCanDeleteText(CanDeleteText);
    e->SetRevertable(Revertable);
    e->SetItemsSorted(ItemsSorted);
}

void TdxDBTreeListPickColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    // The filter pick editor does not open on typing, whatever the column's setting.
    if (auto* e = dynamic_cast<TdxInplaceDropDownEdit*>(edit)) e->SetImmediateDropDown(false);
}

TdxFilterEditFactory TdxDBTreeListPickColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterPickEdit(owner); };
}

const TdxInplaceEditClass& TdxDBTreeListPickColumn::GetEditClass() const { return PickEditClass(); }

TdxInplaceEdit* TdxDBTreeListPickColumn::CreateEditor(TComponent* owner) { return new TdxInplacePickEdit(owner); }

// --- recent values -------------------------------------------------------------------------------

TdxDBTreeListMRUColumn::TdxDBTreeListMRUColumn(TComponent* owner) : TdxDBTreeListPickColumn(owner) {
    RecreateViewData();
    // Turns off the ImmediateDropDown that the pick constructor just turned on.
    ImmediateDropDown = false;
}

void TdxDBTreeListMRUColumn::SetShowEllipsis(bool value) {
    if (value == FShowEllipsis) return;
    FShowEllipsis = value;
    Changed(true);
}

void TdxDBTreeListMRUColumn::DoButtonClick(TObject*) {
    if (OnButtonClick) OnButtonClick(this);
}

// Calls TdxDBTreeListColumn's store directly, bypassing the kinds in between. The typed text is
// then added to the editor's list and that list copied into Items, so the next editor starts with
// it.
void TdxDBTreeListMRUColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    TdxDBTreeListColumn::StoreEditValue(node, editor, value);
    if (auto* e = dynamic_cast<TdxInplaceMRUEdit*>(editor)) {
        // The value just entered is the newest recent value, also when the editor has not yet
        // taken it into its list.
        e->AddMRUItem(e->GetText());
        SetItems(e->GetItems());
    }
}

// No InUpdate here: the base copy runs for any source, and recent-value settings are copied only
// from another recent-values column.
void TdxDBTreeListMRUColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListMRUColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    MaxItemCount = src->MaxItemCount;
    SetShowEllipsis(src->FShowEllipsis);
}

void TdxDBTreeListMRUColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    MaxItemCount = 7;
    // ShowEllipsis is set directly, without the Changed call its setter makes.
    FShowEllipsis = true;
}

void TdxDBTreeListMRUColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceMRUEdit*>(editor);
    if (!e) return;
    e->SetMaxItemCount(MaxItemCount);
    e->SetShowEllipsis(FShowEllipsis);
    e->OnButtonClick = [this](TObject* sender) { DoButtonClick(sender); };
}

void TdxDBTreeListMRUColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    if (auto* v = dynamic_cast<TdxMRUEditViewData*>(&viewData)) v->ShowEllipsis = FShowEllipsis;
}

const TdxInplaceEditClass& TdxDBTreeListMRUColumn::GetEditClass() const { return dxInplaceMRUEditClass(); }

TdxInplaceEdit* TdxDBTreeListMRUColumn::CreateEditor(TComponent* owner) { return new TdxInplaceMRUEdit(owner); }

// --- calculator ----------------------------------------------------------------------------------

void TdxDBTreeListCalcColumn::Assign(TPersistent* source) {
    // The base copy always runs first; calculator options come only from another calculator
    // column.
    auto* src = dynamic_cast<TdxDBTreeListCalcColumn*>(source);
    inherited::Assign(source);
    if (!src) return;
    BeepOnError = src->BeepOnError;
    ButtonStyle = src->ButtonStyle;
    Precision = src->Precision;
    QuickClose = src->QuickClose;
    ShowButtonFrame = src->ShowButtonFrame;
}

void TdxDBTreeListCalcColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    BeepOnError = true;
    Precision = 13;
    ButtonStyle = bsStandard;
    QuickClose = false;
    ShowButtonFrame = false;
}

void TdxDBTreeListCalcColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceCalcEdit*>(editor);
    if (!e) return;
    e->SetBeepOnError(BeepOnError);
    e->SetButtonStyle(ButtonStyle);
    e->SetPrecision(Precision);
    e->SetQuickClose(QuickClose);
    e->SetShowButtonFrame(ShowButtonFrame);
}

TdxFilterEditFactory TdxDBTreeListCalcColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterCalcEdit(owner); };
}

// Its own class name keeps calculator cells from being handed the date or pick editor.
const TdxInplaceEditClass& TdxDBTreeListCalcColumn::GetEditClass() const { return CalcEditClass(); }

TdxInplaceEdit* TdxDBTreeListCalcColumn::CreateEditor(TComponent* owner) { return new TdxInplaceCalcEdit(owner); }

// --- lookup --------------------------------------------------------------------------------------

TdxDBTreeListLookupColumn::TdxDBTreeListLookupColumn(TComponent* owner) : TdxDBTreeListDropDownColumn(owner) {
    RecreateViewData();
}

void TdxDBTreeListLookupColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListLookupColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        ClearKey = src->ClearKey;
        ListFieldName = src->ListFieldName;
        ListFieldIndex = src->ListFieldIndex;
        CanDeleteText = src->CanDeleteText;
    });
}

void TdxDBTreeListLookupColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    ClearKey = 0;
    ListFieldName.clear();
    ListFieldIndex = 0;
    CanDeleteText = false;
}

// The editor receives the field and list field name; in place, its RefreshDefaults chooses
// lookup-field mode from whether that field is a lookup field.
void TdxDBTreeListLookupColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceLookupEdit*>(editor);
    if (!e) return;
    e->ClearKey = ClearKey;
    e->SetField(GetField());
    e->SetListFieldName(ListFieldName);
    e->CanDeleteText = CanDeleteText;
    // The handler may change the key or cancel the close, since both are passed by reference
    // through to CloseUp.
    e->OnCloseUp = [this](TObject*, Variant& value, bool& accept) {
        if (OnCloseUp) OnCloseUp(this, value, accept);
    };
}

// The filter editor keeps its key itself, so picking a value writes no field, and Delete can
// always empty it.
void TdxDBTreeListLookupColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    auto* e = dynamic_cast<TdxInplaceLookupEdit*>(edit);
    if (!e) return;
    e->CanDeleteText = true;
    e->StandaloneKey = true;
    e->OnCloseUp = nullptr;
}

TdxFilterEditFactory TdxDBTreeListLookupColumn::GetFilterEditClass() const {
    return [](TComponent* owner) -> TdxInplaceEdit* { return new TCustomdxFilterLookupEdit(owner); };
}

// The condition's value is the key, not the shown text; the text goes along for display.
void TdxDBTreeListLookupColumn::GetFilterEditValue(TdxInplaceEdit* edit, Variant& value, std::string& text) {
    auto* e = dynamic_cast<TdxInplaceLookupEdit*>(edit);
    if (!e) {
        inherited::GetFilterEditValue(edit, value, text);
        return;
    }
    value = e->GetKeyValue();
    text = e->GetText();
}

void TdxDBTreeListLookupColumn::SetFilterEditValue(TdxInplaceEdit* edit, const Variant& value) {
    auto* e = dynamic_cast<TdxInplaceLookupEdit*>(edit);
    if (!e) {
        inherited::SetFilterEditValue(edit, value);
        return;
    }
    // Empty becomes Null so the editor treats both as no key; any running search is reset too.
    e->SetKeyValueAndReset(value.IsEmpty() ? Variant::Null() : value);
}

// A lookup cell's node value is the key held in the node's column data, not its shown text; Null
// without a data node or control.
void TdxDBTreeListLookupColumn::GetNodeValue(TdxTreeListNode* node, Variant& value) {
    value = Variant::Null();
    auto* n = dynamic_cast<TdxDBTreeListControlNode*>(node);
    if (!n || !GetControl()) return;
    TNodeVariantData data;
    n->GetColumnData(GetIndex(), data);
    value = data.LookupKeyValue;
}

// The lookup editor writes the key field itself through SetKeyValue, so storing only re-reads the
// node's key into value.
void TdxDBTreeListLookupColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    if (!dynamic_cast<TdxInplaceLookupEdit*>(editor)) {
        inherited::StoreEditValue(node, editor, value);
        return;
    }
    GetNodeValue(node, value);
}

const TdxInplaceEditClass& TdxDBTreeListLookupColumn::GetEditClass() const { return dxInplaceLookupEditClass(); }

TdxInplaceEdit* TdxDBTreeListLookupColumn::CreateEditor(TComponent* owner) { return new TdxInplaceLookupEdit(owner); }

// --- blob ----------------------------------------------------------------------------------------

TdxDBTreeListBlobColumn::TdxDBTreeListBlobColumn(TComponent* owner) : TdxDBTreeListDropDownColumn(owner) {
    RecreateViewData();
    // Blob columns cannot be filtered; RestoreDefaults sets this again.
    SetDisableFilter(true);
    SetMinWidth(20);
}

void TdxDBTreeListBlobColumn::SetBlobKind(TdxBlobKind value) {
    if (value == FBlobKind) return;
    FBlobKind = value;
    Changed(false);
}

void TdxDBTreeListBlobColumn::SetBlobPaintStyle(TdxBlobPaintStyle value) {
    if (value == FBlobPaintStyle) return;
    FBlobPaintStyle = value;
    Changed(false);
    // The paint style also affects grouping, so the control is told of that change.
    NotifyGroupingChanged(true);
}

// An explicit kind wins. bkAuto chooses from the field type: memo types give memo, graphic gives
// picture, the OLE types give OLE, and anything else, or no field, gives plain blob.
TdxBlobValueKind TdxDBTreeListBlobColumn::ResolvedBlobKind() const {
    switch (FBlobKind) {
    case bkBlob: return bvkBlob;
    case bkMemo: return bvkMemo;
    case bkPict: return bvkPicture;
    case bkOle: return bvkOle;
    case bkAuto: break;
    }
    TField* field = GetField();
    if (!field) return bvkBlob;
    switch (field->DataType()) {
    case ftMemo:
    case ftFmtMemo: return bvkMemo;
    case ftGraphic: return bvkPicture;
    case ftParadoxOle:
    case ftDBaseOle: return bvkOle;
    default: return bvkBlob;
    }
}

void TdxDBTreeListBlobColumn::DoAssignPicture(TObject*, TPicture*& picture) {
    if (OnAssignPicture) OnAssignPicture(this, picture);
}

void TdxDBTreeListBlobColumn::GetEditorGraphicClass(TObject*, TGraphicClass& graphicClass) {
    // The picture class is chosen for the focused node, through OnGetGraphicClass when assigned.
    graphicClass = GetGraphicClass(GetTreeList() ? GetTreeList()->GetFocusedNode() : nullptr);
}

// A popup resized in the editor is remembered, so the next editor opens at the same size.
void TdxDBTreeListBlobColumn::PopupSizeChanged(TdxInplaceBlobEdit* editor) {
    if (!editor) return;
    PopupWidth = editor->PopupWidth;
    PopupHeight = editor->PopupHeight;
}

TGraphicClass TdxDBTreeListBlobColumn::GetGraphicClass(TdxTreeListNode* node) {
    TGraphicClass result = PictureGraphicClass;
    if (OnGetGraphicClass) OnGetGraphicClass(this, node, result);
    return result;
}

void TdxDBTreeListBlobColumn::GetNodeText(TdxTreeListNode* node, std::string& text) {
    TField* field = GetField();
    if (!field) {
        inherited::GetNodeText(node, text);
        return;
    }
    switch (FBlobPaintStyle) {
    case bpsText:
        text = field->GetAsString();
        // A negative MaxDisplayLength means no limit. Example: 255 and a 300-character memo show
        // its first 255 characters.
        if (MaxDisplayLength >= 0 && Utf8Length(text) > MaxDisplayLength) text = Utf8Copy(text, 1, MaxDisplayLength);
        break;
    // A Null field gives empty text in icon style; other fields give their display text.
    case bpsIcon: text = field->IsNull() ? std::string() : field->DisplayText(); break;
    case bpsDefault: text = field->DisplayText(); break;
    }
}

bool TdxDBTreeListBlobColumn::GetNodeTextView(TdxTreeListNode* node, std::string_view& text, bool& isNull) {
    // Icons and type names are texts of their own: read through GetNodeText.
    (void)node, (void)text, (void)isNull;
    return false;
}

// The editor's value goes through dxAssignVariantToBlobField, which takes Null, text or a graphic
// handle; the node value is then re-read.
void TdxDBTreeListBlobColumn::StoreEditValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceBlobEdit*>(editor);
    if (GetField() && e) {
        Variant v;
        e->GetEditValue(v);
        dxAssignVariantToBlobField(v, GetField());
    } else {
        inherited::StoreEditValue(node, editor, value);
    }
    GetNodeValue(node, value);
}

void TdxDBTreeListBlobColumn::LoadEditorValue(TdxTreeListNode* node, TdxInplaceEdit* editor, Variant& value) {
    auto* e = dynamic_cast<TdxInplaceBlobEdit*>(editor);
    if (!GetField() || !e) {
        inherited::LoadEditorValue(node, editor, value);
        return;
    }
    // The editor gets the field's contents as a string, and value is what the editor holds
    // afterwards.
    e->SetBlobData(GetField()->GetAsString());
    value = Variant(e->BlobData());
}

void TdxDBTreeListBlobColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBTreeListBlobColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        AlwaysSaveText = src->AlwaysSaveText;
        SetBlobKind(src->FBlobKind);
        SetBlobPaintStyle(src->FBlobPaintStyle);
        MaxDisplayLength = src->MaxDisplayLength;
        MemoMaxLength = src->MemoMaxLength;
        MemoCharCase = src->MemoCharCase;
        MemoHideScrollBars = src->MemoHideScrollBars;
        MemoOEMConvert = src->MemoOEMConvert;
        MemoScrollBars = src->MemoScrollBars;
        MemoSelectionBar = src->MemoSelectionBar;
        MemoWantReturns = src->MemoWantReturns;
        MemoWantTabs = src->MemoWantTabs;
        MemoWordWrap = src->MemoWordWrap;
        PictureAutoSize = src->PictureAutoSize;
        PictureFilter = src->PictureFilter;
        PictureTransparency = src->PictureTransparency;
        PopupHeight = src->PopupHeight;
        PopupWidth = src->PopupWidth;
        ShowExPopupItems = src->ShowExPopupItems;
        ShowPicturePopup = src->ShowPicturePopup;
        SizeablePopup = src->SizeablePopup;
    });
}

void TdxDBTreeListBlobColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    SetDisableFilter(true);
    FBlobPaintStyle = bpsIcon;
    MaxDisplayLength = 255;
    MemoHideScrollBars = true;
    MemoScrollBars = ssBoth;
    MemoWantReturns = MemoWantTabs = MemoWordWrap = true;
    PictureAutoSize = true;
    PopupHeight = 140;
    PopupWidth = 200;
    SizeablePopup = true;
    SetMinWidth(20);
    AlwaysSaveText = false;
    FBlobKind = bkAuto;
    MemoCharCase = ecNormal;
    MemoMaxLength = 0;
    MemoOEMConvert = false;
    MemoSelectionBar = false;
    PictureTransparency = gtDefault;
    ShowExPopupItems = false;
    ShowPicturePopup = false;
}

void TdxDBTreeListBlobColumn::InitEditor(TdxInplaceEdit* editor) {
    inherited::InitEditor(editor);
    auto* e = dynamic_cast<TdxInplaceBlobEdit*>(editor);
    if (!e) return;
    e->AlwaysSaveText = AlwaysSaveText;
    e->SetBlobEditKind(ResolvedBlobKind());
    e->SetBlobPaintStyle(FBlobPaintStyle);
    // The editor's display text is the focused node's string, empty without a focused node.
    std::string shown;
    if (TCustomdxTreeListControl* owner = GetTreeList(); owner && owner->GetFocusedNode())
        owner->GetNodeString(owner->GetFocusedNode(), GetIndex(), shown);
    e->SetDisplayText(shown);
    e->MemoCharCase = MemoCharCase;
    e->MemoHideScrollBars = MemoHideScrollBars;
    e->MemoMaxLength = MemoMaxLength;
    e->MemoOEMConvert = MemoOEMConvert;
    e->MemoScrollBars = MemoScrollBars;
    e->MemoSelectionBar = MemoSelectionBar;
    e->MemoWantReturns = MemoWantReturns;
    e->MemoWantTabs = MemoWantTabs;
    e->MemoWordWrap = MemoWordWrap;
    e->PictureAutoSize = PictureAutoSize;
    e->PictureFilter = PictureFilter;
    e->PictureGraphicClass = PictureGraphicClass;
    e->PictureTransparency = PictureTransparency;
    e->PopupHeight = PopupHeight;
    e->PopupWidth = PopupWidth;
    e->ShowExPopupItems = ShowExPopupItems;
    e->ShowPicturePopup = ShowPicturePopup;
    e->SizeablePopup = SizeablePopup;
    // Picture, graphic-class and popup-size events go back to the column, so its handlers and
    // remembered popup size apply.
    e->OnAssignPicture = [this](TObject* sender, TPicture*& picture) { DoAssignPicture(sender, picture); };
    e->OnGetGraphicClass = [this](TObject* sender, TGraphicClass& cls) { GetEditorGraphicClass(sender, cls); };
    e->OnPopupSize = [this](TObject* sender) { PopupSizeChanged(dynamic_cast<TdxInplaceBlobEdit*>(sender)); };
}

void TdxDBTreeListBlobColumn::PrepareViewData(
    TdxEditViewData& viewData, const TdxTreeListCellViewData& cell, const TRect& bounds) {
    inherited::PrepareViewData(viewData, cell, bounds);
    auto* v = dynamic_cast<TdxBlobEditViewData*>(&viewData);
    if (!v) return;
    v->BlobEditKind = ResolvedBlobKind();
    v->BlobPaintStyle = FBlobPaintStyle;
    v->Images = dxBlobImages();
    TCustomdxTreeListControl* owner = GetTreeList();
    TdxTreeListNode* node = cell.Node;
    Variant data = Variant::Null();
    if (owner && node) {
        // Text style paints from the node value, other styles from the node string.
        if (FBlobPaintStyle == bpsText) GetNodeValue(node, data);
        else {
            std::string s;
            owner->GetNodeString(node, GetIndex(), s);
            data = Variant(s);
        }
    }
    // With no value the cell's own text is used; empty then means Null or an empty string, nothing
    // else.
    if (data.IsNull() || data.IsEmpty()) data = Variant(cell.Text);
    v->Value = data;
    v->IsEmpty = data.IsNull() || (data.IsString() && data.AsString().empty());
}

const TdxInplaceEditClass& TdxDBTreeListBlobColumn::GetEditClass() const { return dxInplaceBlobEditClass(); }

TdxInplaceEdit* TdxDBTreeListBlobColumn::CreateEditor(TComponent* owner) { return new TdxInplaceBlobEdit(owner); }

// --- writing a blob field ------------------------------------------------------------------------

void dxAssignGraphicToField(TGraphic* graphic, TField* field) {
    // A nil graphic clears the field; a field that is no blob field or has no dataset is left
    // unchanged.
    if (!field) return;
    if (!graphic) {
        field->Clear();
        return;
    }
    // A bitmap goes the same way as every other graphic: the dataset layer knows no pictures,
    // so a field cannot take one by assignment; its bytes go through the field's blob stream.
    if (!dynamic_cast<TBlobField*>(field) || !field->DataSet()) return;
    // The stream is owned here and released when the function returns.
    std::unique_ptr<TStream> stream(field->DataSet()->CreateBlobStream(field, bmWrite));
    graphic->SaveToStream(stream.get());
}

// Null or Empty clears the field and a string is stored as it is. Any other value is read as an
// integer object handle: a graphic is written, and anything else reaches the helper as nil, which
// clears the field.
void dxAssignVariantToBlobField(const Variant& value, TField* field) {
    if (!field) return;
    if (value.IsNull() || value.IsEmpty()) {
        field->Clear();
        return;
    }
    if (value.IsString()) {
        field->SetAsVariant(value);
        return;
    }
    dxAssignGraphicToField(dynamic_cast<TGraphic*>(TObject::FromHandle(int32_t(value.AsInteger()))), field);
}
