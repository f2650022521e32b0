// The lookup in-place editor, its popup list and the list-source link.

#include "grid/dbgrid/dxDBEdtr.h"

#include <algorithm>

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxPopup.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

// Maps a record's key to the display text of a list dataset, searches that list as the user types,
// and shows it in a framed popup. TdxListSourceLink forwards list-source activity to the editor,
// which rebuilds its cached display text through ListLinkChanged and CachedListText. Typed
// characters go from KeyPress into SearchStep, which locates a prefix match, writes its key
// through SetKeyValue and selects the completed part. Arrow keys and double clicks step through
// the list in ListKeyHook. DropDown fills the popup in PreparePopup, and CloseUp writes the chosen
// key back only when the close is accepted.
KAROMIL_IMPLEMENT_CLASS(TPopupDBLookupListBox, TPopupDataList)
KAROMIL_IMPLEMENT_CLASS(TdxListSourceLink, TDataLink)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceLookupEdit, TdxInplaceDropDownEdit)

namespace {
// Returns the part before the first semicolon, so a name list such as "Code;Name" yields "Code"; a
// name without a semicolon comes back whole, and an empty string stays empty.
std::string FirstName(const std::string& names) {
    const size_t semi = names.find(';');
    return semi == std::string::npos ? names : names.substr(0, semi);
}

// Variant equality where a comparison that cannot be made counts as "different".
bool SameValue(const Variant& a, const Variant& b) {
    // Two Nulls are equal and Null never equals a non-Null value, so the comparison operator is
    // reached only with two non-Null values.
    try {
        if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
        return a == b;
    } catch (const Exception&) {
        // Values of kinds that do not compare are not the same value.
        return false;
    }
}
}  // namespace

// One class object per kind, built on first use and shared. This one reports itself as in place;
// RefreshDefaults and KeyDown test that through IsInplace.
const TdxInplaceLookupEditClass& dxInplaceLookupEditClass() {
    static const TdxInplaceLookupEditClass instance(true);
    return instance;
}

// The non-in-place kind, used by the filter: its editor keeps the lookup mode it was given and
// steps through the list with the arrow and page keys.
const TdxInplaceLookupEditClass& dxFilterLookupEditClass() {
    static const TdxInplaceLookupEditClass instance(false);
    return instance;
}

// --- the popup list ------------------------------------------------------------------------------

TPopupDBLookupListBox::TPopupDBLookupListBox(TComponent* owner) : TPopupDataList(owner) {}

// Border and shadow belong to the window's frame, so a change on a live window re-creates it;
// without a handle the new value is simply used when one is made.
void TPopupDBLookupListBox::SetPopupBorder(TdxPopupBorder value) {
    if (value == FPopupBorder) return;
    FPopupBorder = value;
    if (HandleAllocated()) RecreateWnd();
}

void TPopupDBLookupListBox::SetShadow(bool value) {
    if (value == FShadow) return;
    FShadow = value;
    if (HandleAllocated()) RecreateWnd();
}

// Worked example: a flat border with the shadow on and ShadowSize 2 gives 4 + 2 = 6 pixels on each
// side.
int TPopupDBLookupListBox::BorderSize() const {
    int size = 0;
    switch (FPopupBorder) {
    case pbSingle: size = 2; break;
    case pbFrame3D: size = 8; break;
    case pbFlat: size = 4; break;
    case pbDefault: size = 2; break;
    }
    return size + (FShadow ? ShadowSize : 0);
}

// For the three messages that concern the frame's size and painting, the default handling runs
// first and dxPopupFrameMessage then gets the border kind and shadow; every other message is
// handled as in the base list.
void TPopupDBLookupListBox::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_SIZE:
        inherited::Dispatch(m);
        dxPopupFrameMessage(this, m, FPopupBorder, true, FShadow, ShadowSize);
        return;
    default: inherited::Dispatch(m);
    }
}

// --- the list-source link ------------------------------------------------------------------------

void TdxListSourceLink::ActiveChanged() {
    // Opening, closing and a layout change of the list source all lead to the same rebuild of the
    // shown text. The destructor sets Editor to nil, so a later notification reaches no editor.
    if (Editor) Editor->ListLinkChanged();
}

void TdxListSourceLink::LayoutChanged() {
    if (Editor) Editor->ListLinkChanged();
}

// Record changes go to ListDataChanged, which does nothing in this class.
void TdxListSourceLink::DataSetChanged() {
    if (Editor) Editor->ListDataChanged();
}

// --- the editor ----------------------------------------------------------------------------------

TdxInplaceLookupEdit::TdxInplaceLookupEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass), FListSourceLink(std::make_unique<TdxListSourceLink>(this)),
      FListDataSource(std::make_unique<TDataSource>(nullptr)) {
    // The popup is a hidden child of the editor until DropDown shows it; its mouse-up goes to
    // ListMouseUp, and it is registered as the drop-down base's active list.
    FPopupList = new TPopupDBLookupListBox(this);
    FPopupList->SetVisible(false);
    FPopupList->SetParent(this);
    FPopupList->OnMouseUp = [this](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
        ListMouseUp(sender, b, s, x, y);
    };
    SetActiveList(FPopupList);
    // While the list is open the editor handles typed characters, Backspace and Delete itself.
    SetListSearch(true);
}

// The link's Editor is cleared before its source is dropped, so the notification that detaching
// may raise finds no editor to call into.
TdxInplaceLookupEdit::~TdxInplaceLookupEdit() {
    FListSourceLink->Editor = nullptr;
    FListSourceLink->SetDataSource(nullptr);
    delete FPopupList;
    FPopupList = nullptr;
    FListDataSource->SetDataSet(nullptr);
}

// Registering for the field's removal lets Notification clear FField before the pointer dangles;
// setting the same field again does nothing.
void TdxInplaceLookupEdit::SetField(TField* value) {
    if (value == FField) return;
    FField = value;
    if (FField) FField->FreeNotification(this);
}

void TdxInplaceLookupEdit::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == FField) SetField(nullptr);
}

void TdxInplaceLookupEdit::SetListFieldName(const std::string& value) {
    if (value == FListFieldName) return;
    FListFieldName = value;
    // A new list field name rebuilds the shown text from the list source at once.
    ListLinkChanged();
}

// Turning lookup-field mode on detaches the list source and forgets KeyFieldName, since in that
// mode the list comes from the field's LookupDataSet; turning it off clears nothing.
void TdxInplaceLookupEdit::SetLookupFieldMode(bool value) {
    FLookupFieldMode = value;
    if (!value) return;
    FListSourceLink->SetDataSource(nullptr);
    KeyFieldName.clear();
    FListDataSource->SetDataSet(nullptr);
}

// Read-only editors never drop down and a stand-alone key always may; otherwise a field is needed,
// and in lookup-field mode it must be a lookup field.
bool TdxInplaceLookupEdit::CanDropDown() {
    if (GetReadOnly()) return false;
    if (StandaloneKey) return true;
    return FField && (FField->Lookup() || !FLookupFieldMode);
}

TField* TdxInplaceLookupEdit::GetDataField() {
    if (!FField) return nullptr;
    if (!FLookupFieldMode) return FField;
    TDataSet* ds = FField->DataSet();
    return ds ? ds->FindField(FField->KeyFields) : nullptr;
}

void TdxInplaceLookupEdit::ResetSearch() {
    FSearching = false;
    FSearchText.clear();
}

// Text the editor shows itself is set with Assigning raised, and the earlier flag is put back on
// every exit, including an exception; equal text is not set again.
void TdxInplaceLookupEdit::ShowText(const std::string& text) {
    const bool was = Assigning();
    SetAssigning(true);
    auto back = OnScopeExit([&] { SetAssigning(was); });
    if (text != GetText()) SetText(text);
}

void TdxInplaceLookupEdit::AssignKeyValue(const Variant& value) {
    // The text cache is dropped before the key changes, so in list-source mode GetKeyDisplayText
    // looks the new key up instead of returning the old text.
    FTextCacheValid = false;
    FKeyValue = value;
    ShowText(GetKeyDisplayText(false));
}

void TdxInplaceLookupEdit::SetKeyValueAndReset(const Variant& value) {
    AssignKeyValue(value);
    ResetSearch();
}

void TdxInplaceLookupEdit::RefreshDefaults() {
    inherited::RefreshDefaults();
    // Only an in-place editor takes its mode from the field: lookup-field mode exactly when the
    // field is a lookup field. The filter editor keeps the mode it has.
    if (IsInplace()) SetLookupFieldMode(FField && FField->Lookup());
}

void TdxInplaceLookupEdit::SetEditValue(const Variant& value) {
    // SearchStep raises FRefreshDisabled while it writes a found key, so a value set back here
    // during that write is ignored and the running search is not reset.
    if (FRefreshDisabled) return;
    inherited::SetEditValue(value);
    // In list-source mode the edit value is the key itself and is adopted; in lookup-field mode
    // only the search is reset.
    if (!FLookupFieldMode) SetKeyValueAndReset(value);
    ResetSearch();
}

void TdxInplaceLookupEdit::SetActive(bool active) {
    inherited::SetActive(active);
    ResetSearch();
}

void TdxInplaceLookupEdit::InternalSetReadOnly(bool value) {
    inherited::InternalSetReadOnly(value);
    // The text is never typed: keys go through KeyPress.
    if (TextControl()) Perform(EM_SETREADONLY, 1);
}

// Writable when the field the key goes to can be modified; a stand-alone key is always writable.
bool TdxInplaceLookupEdit::GetDataReadOnly() {
    if (TField* f = GetDataField(); f && f->CanModify()) return false;
    return !StandaloneKey;
}

// The text argument is not used: the popup is positioned on the current key, taken from the editor
// in stand-alone mode, else from the data field, and Null when there is neither.
void TdxInplaceLookupEdit::ListSearchHook(const std::string&) {
    Variant key = Variant::Null();
    if (StandaloneKey) key = FKeyValue;
    else if (TField* f = GetDataField()) key = f->GetAsVariant();
    FPopupList->SetKeyValue(key);
}

// Gives the dataset, list field and key fields that searching and key stepping use. In list-source
// mode the first name of ListFieldName is shown, falling back to the key field name. An inactive
// dataset is returned as nil, so callers test one pointer.
TdxInplaceLookupEdit::ListInfo TdxInplaceLookupEdit::CurrentList() {
    ListInfo info;
    if (FLookupFieldMode) {
        if (!FField) return info;
        info.DataSet = FField->LookupDataSet();
        info.ListField = FField->LookupResultField;
        info.KeyFields = FField->LookupKeyFields;
    } else {
        info.DataSet = FListSourceLink->DataSet();
        info.ListField = FirstName(FListFieldName.empty() ? KeyFieldName : FListFieldName);
        info.KeyFields = KeyFieldName;
    }
    if (info.DataSet && !info.DataSet->Active()) info.DataSet = nullptr;
    return info;
}

bool TdxInplaceLookupEdit::SetKeyValue(const Variant& value) {
    if (!StandaloneKey) {
        if (!FField) return false;
        TField* target = GetDataField();
        if (!target || !target->CanModify() || !CanModify()) return false;
        TDataSet* ds = target->DataSet();
        // The dataset is put into edit mode before writing; a Null or Empty key clears the field
        // instead of storing a variant.
        if (ds && !IsEditMode(ds->State())) ds->Edit();
        if (value.IsNull() || value.IsEmpty()) target->Clear();
        else target->SetAsVariant(value);
    }
    // A stand-alone key skips the block above: only the editor's key and text change and Change
    // fires, with no field written.
    AssignKeyValue(value);
    SetModified(true);
    Change();
    return true;
}

void TdxInplaceLookupEdit::ClearValue() {
    // Nothing to clear without a field, unless the key lives in the editor. When SetKeyValue
    // refuses the write, the key stays and ShowText redisplays its text.
    if (!FField && !StandaloneKey) return;
    SetKeyValue(Variant::Null());
    ShowText(GetKeyDisplayText(false));
    ResetSearch();
    SelectAll();
}

// fromList counts only for a lookup field bound to data: then the list dataset, already on the
// record the search found, gives the text; otherwise the field's own display text is used.
std::string TdxInplaceLookupEdit::GetKeyDisplayText(bool fromList) {
    if (!FLookupFieldMode) return CachedListText();
    if (FField && !StandaloneKey) {
        TDataSet* list = FField->LookupDataSet();
        if (fromList && list && list->Active())
            if (TField* result = list->FindField(FField->LookupResultField)) return result->DisplayText();
        return FField->DisplayText();
    }
    // A stand-alone key is looked up with Locate, which moves the list dataset; a Null, Empty or
    // unfound key gives empty text.
    if (!FField || FKeyValue.IsNull() || FKeyValue.IsEmpty()) return std::string();
    TDataSet* list = FField->LookupDataSet();
    if (!list || !list->Active() || !list->FindField(FField->LookupKeyFields)) return std::string();
    TField* result = list->FindField(FField->LookupResultField);
    if (!result || !list->Locate(FField->LookupKeyFields, FKeyValue, {})) return std::string();
    return result->DisplayText();
}

std::string TdxInplaceLookupEdit::CachedListText() {
    TDataSet* ds = FListSourceLink->DataSet();
    // Without an active list dataset or a key field name there is nothing to show; the cache is
    // marked stale so the text is rebuilt once the source is usable.
    if (!ds || !ds->Active() || KeyFieldName.empty()) {
        FTextCacheValid = false;
        return std::string();
    }
    if (FTextCacheValid) return FCachedText;
    FCachedText.clear();
    TDataLink* edit = GetEditDataLink();
    // No lookup is made when the list dataset is linked to the edit link's source; the cached text
    // then stays empty.
    const bool circular = edit && edit->DataSource() && ds->IsLinkedTo(edit->DataSource());
    if (!circular) {
        TField* shown = ds->FindField(FirstName(FListFieldName.empty() ? KeyFieldName : FListFieldName));
        // The current list record is tried first, so Locate moves the cursor only when the list is
        // not already on the key. Example: list on key 5 and FKeyValue 5 means no Locate runs.
        const bool there = SameValue(ds->GetFieldValues(KeyFieldName), FKeyValue);
        if (shown && (there || (!FKeyValue.IsNull() && ds->Locate(KeyFieldName, FKeyValue, {}))))
            FCachedText = shown->DisplayText();
    }
    // An unfound key caches its empty text too, so repeated calls do not search again until
    // AssignKeyValue or a link change clears the flag.
    FTextCacheValid = true;
    return FCachedText;
}

void TdxInplaceLookupEdit::ListLinkChanged() {
    if (FLookupFieldMode) return;
    TDataLink* edit = GetEditDataLink();
    TDataSet* ds = FListSourceLink->DataSet();
    // An active list source linked to the source being edited is refused with an exception before
    // any text is shown.
    if (FListSourceLink->Active() && edit && edit->DataSource() && ds && ds->IsLinkedTo(edit->DataSource()))
        throw EDatabaseError("Circular datalinks are not allowed");
    FTextCacheValid = false;
    ShowText(CachedListText());
    ResetSearch();
}

// --- the drop-down -------------------------------------------------------------------------------

void TdxInplaceLookupEdit::PreparePopup() {
    // The popup copies the editor's border, colour, font and shadow. A handle is made so the
    // canvas can measure "Wg", and each item is that text height plus two pixels.
    TPopupDBLookupListBox* list = FPopupList;
    list->SetPopupBorder(GetPopupBorder());
    list->SetColor(GetColor());
    list->SetFont(GetFont());
    list->SetShadow(GetStyle()->GetShadow());
    list->HandleNeeded();
    TCanvas* c = list->Canvas();
    c->Font()->Assign(list->GetFont());
    list->SetItemHeight(c->TextHeight("Wg") + 2);
    // A DropDownWidth of 0 means the editor's own width.
    list->SetWidth(GetDropDownWidth() != 0 ? GetDropDownWidth() : GetWidth());
    list->SetListSource(nullptr);
    TDataSource* source = nullptr;
    Variant key = Variant::Null();
    if (FLookupFieldMode) {
        // In lookup-field mode the editor's own data source is pointed at the field's
        // LookupDataSet; CloseUp sets it back to nil.
        FListDataSource->SetDataSet(FField ? FField->LookupDataSet() : nullptr);
        list->SetKeyField(FField ? FField->LookupKeyFields : std::string());
        // ListFieldName wins when set; otherwise the lookup result field is shown.
        list->SetListField(FListFieldName.empty() && FField ? FField->LookupResultField : FListFieldName);
        source = FListDataSource.get();
        if (StandaloneKey) key = FKeyValue;
        else if (FField && FField->DataSet()) key = FField->DataSet()->GetFieldValues(FField->KeyFields);
    } else {
        list->SetKeyField(KeyFieldName);
        list->SetListField(FListFieldName.empty() ? KeyFieldName : FListFieldName);
        source = FListSourceLink->DataSource();
        key = FKeyValue;
    }
    // If the new source cannot be attached, the list is left with no source before the exception
    // goes on, so it is never half connected.
    try {
        list->SetListSource(source);
    } catch (...) {
        list->SetListSource(nullptr);
        throw;
    }
    list->SetKeyValue(key);
    // Worked example: DropDownRows 7 with 3 list records gives 3 rows and a client height of 3
    // items; with 0 records all 7 stay; DropDownRows of 0 or less gives 1.
    int rows = std::max(1, GetDropDownRows());
    // Never more rows than records.
    if (list->RecordCount() > 0 && list->RecordCount() < rows) rows = list->RecordCount();
    list->SetRowCount(rows);
    list->SetClientHeight(rows * list->GetItemHeight());
}

// An editor that cannot take focus does not open. The popup is filled before it is placed, so
// PlacePopup sees its final size.
void TdxInplaceLookupEdit::DropDown() {
    if (!CanDropDown()) return;
    if (HandleAllocated() && !Focused() && CanFocus()) SetFocus();
    if (!Focused()) return;
    DoDropDown();
    PreparePopup();
    PlacePopup(FPopupList, false);
    SetActiveList(FPopupList);
    FPopupList->SetVisible(true);
    SetListVisible(true);
    Invalidate();
}

// Mouse capture is cancelled and focus restored before the popup hides. The chosen key is read
// before the list is detached. OnCloseUp gets value and accept by reference and may change either;
// only an accepted close writes the key.
void TdxInplaceLookupEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    ResetSearch();
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE);
    EnsureFocused();
    FPopupList->SetVisible(false);
    SetListVisible(false);
    Variant value = FPopupList->GetKeyValue();
    FPopupList->SetListSource(nullptr);
    FListDataSource->SetDataSet(nullptr);
    Invalidate();
    if (OnCloseUp) OnCloseUp(this, value, accept);
    if (!accept) return;
    SetKeyValue(value);
    if (FField) ShowText(GetKeyDisplayText(false));
    SelectAll();
}

// Moves delta records from the current key and writes the key found there. Example: key on the 3rd
// of 10 records and delta -1 writes the 2nd record's key. An empty or unknown key starts at the
// first record; with wrap, stepping past the end returns to the first.
void TdxInplaceLookupEdit::ListKeyHook(int delta, bool wrap) {
    if (!CanDropDown()) return;
    ResetSearch();
    const ListInfo info = CurrentList();
    TDataSet* ds = info.DataSet;
    if (!ds || info.KeyFields.empty() || ds->IsEmpty()) return;
    Variant current;
    // The current key comes from the editor, else from the data field, else from the list's
    // current record.
    if (StandaloneKey) current = FKeyValue;
    else if (TField* f = GetDataField()) current = f->GetAsVariant();
    else current = ds->GetFieldValues(info.KeyFields);
    bool found = false;
    if (!current.IsNull() && !current.IsEmpty()) {
        try {
            found = ds->Locate(info.KeyFields, current, {});
        } catch (const Exception&) {
            // A key the list cannot search for is not in the list: start from the top.
            found = false;
        }
    }
    if (found) {
        ds->MoveBy(delta);
        if (wrap && ds->Eof()) ds->First();
    } else {
        ds->First();
    }
    const Variant next = ds->GetFieldValues(info.KeyFields);
    // The key is written only when it changed, so pressing Down on the last record without wrap
    // does not mark the editor modified.
    if (!SameValue(next, current)) SetKeyValue(next);
    SelectAll();
}

// --- keys and mouse ------------------------------------------------------------------------------

bool TdxInplaceLookupEdit::SelectionCoversText() {
    // True when the whole text is selected, counted in characters rather than bytes since the text
    // is UTF-8.
    return GetSelStart() == 0 && GetSelLength() >= int(Utf8Length(GetText()));
}

// Escape ends a search before the base sees it. Only the non-in-place editor steps through the
// list with the arrow and page keys; PageUp moves back DropDownRows - 1 records, 6 for 7 rows.
void TdxInplaceLookupEdit::KeyDown(WORD& key, TShiftState shift) {
    if (key == VK_ESCAPE) ResetSearch();
    // Delete with the whole text selected clears the key when CanDeleteText allows it.
    if (key == VK_DELETE && CanDeleteText && SelectionCoversText()) {
        ClearValue();
        key = 0;
        return;
    }
    if (!IsInplace()) {
        int delta = 0;
        switch (key) {
        case VK_PRIOR: delta = 1 - GetDropDownRows(); break;
        case VK_NEXT: delta = GetDropDownRows() - 1; break;
        case VK_UP: delta = -1; break;
        case VK_DOWN: delta = 1; break;
        default: break;
        }
        if (delta != 0) {
            ListKeyHook(delta, false);
            key = 0;
            return;
        }
    }
    // ClearKey 0 means no clear shortcut, and key 0 is a key already consumed above.
    if (ClearKey != 0 && key != 0 && ShortCut(key, shift) == ClearKey) {
        ClearValue();
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}

// Shows the typed prefix, then searches the list field for the first record that begins with it,
// ignoring case.
void TdxInplaceLookupEdit::SearchStep() {
    const ListInfo info = CurrentList();
    ShowText(FSearchText);
    bool found = false;
    if (info.DataSet && !info.ListField.empty()) {
        try {
            found = info.DataSet->Locate(info.ListField, Variant(FSearchText), {loCaseInsensitive, loPartialKey});
        } catch (const Exception&) {
            // A list that cannot be searched finds nothing.
            found = false;
        }
    }
    if (found) {
        bool ok = false;
        {
            // The guard lowers FRefreshDisabled again even when SetKeyValue throws.
            FRefreshDisabled = true;
            auto enable = OnScopeExit([this] { FRefreshDisabled = false; });
            ok = SetKeyValue(info.DataSet->GetFieldValues(info.KeyFields));
        }
        // After a successful write the list stands on the found record, so its text is shown with
        // the typed part unselected and the rest selected. Example: "ca" finding "Canada" gives
        // SelStart 2 and SelLength 4.
        ShowText(GetKeyDisplayText(ok));
        const int typed = int(Utf8Length(FSearchText));
        SetSelStart(typed);
        SetSelLength(std::max(0, int(Utf8Length(GetText())) - typed));
        return;
    }
    const int64_t length = Utf8Length(FSearchText);
    if (FSearching && length > 1) {
        // The character that matches nothing is dropped; the shorter prefix is searched again.
        FSearchText = Utf8Copy(FSearchText, 1, length - 1);
        ShowText(GetKeyDisplayText(false));
        SearchStep();
        return;
    }
    // A one-character search that finds nothing, or one not flagged as running, ends here and the
    // current key's text is shown fully selected.
    ResetSearch();
    ShowText(GetKeyDisplayText(false));
    SelectAll();
}

// Every character is consumed here and never reaches the window; without a field or stand-alone
// key the base handles it.
void TdxInplaceLookupEdit::KeyPress(char32_t& key) {
    if (GetReadOnly()) {
        key = 0;
        return;
    }
    if (!FField && !StandaloneKey) {
        inherited::KeyPress(key);
        return;
    }
    // The value a search starts from and gives back: the editor's key in stand-alone or
    // list-source mode, else the data field's value.
    auto current = [this] {
        if (StandaloneKey || !FLookupFieldMode) return FKeyValue;
        TField* f = GetDataField();
        return f ? f->GetAsVariant() : Variant::Null();
    };
    // Backspace with the whole text selected clears the key when allowed. Otherwise, with the
    // caret past the start, it starts a search from the shown text and then drops its last
    // character.
    if (key == 8) {
        key = 0;
        if (CanDeleteText && SelectionCoversText()) {
            ClearValue();
            return;
        }
        if (!FSearching && GetSelStart() > 0) {
            FSearching = true;
            FSearchText = GetText();
            FSearchStartValue = current();
        }
        if (!FSearching) return;
        const int64_t length = Utf8Length(FSearchText);
        // Example: a search text "Can" becomes "Ca" and is searched again.
        FSearchText = length > 0 ? Utf8Copy(FSearchText, 1, length - 1) : std::string();
        if (!FSearchText.empty()) {
            SearchStep();
        } else if (CanDeleteText) {
            ClearValue();
        } else {
            // An empty search finds nothing to write: it ends, and the record keeps the value
            // it had when the search began (not the list's first record).
            const Variant start = FSearchStartValue;
            ResetSearch();
            if (!SameValue(current(), start)) SetKeyValue(start);
            ShowText(GetKeyDisplayText(false));
            SelectAll();
        }
        return;
    }
    // A printable character starts a search if none runs, remembering the starting value, then
    // extends the prefix; other control characters are dropped below.
    if (key >= 32) {
        const ListInfo info = CurrentList();
        const char32_t typed = key;
        key = 0;
        if (!info.DataSet || info.ListField.empty()) return;
        if (!FSearching) {
            FSearching = true;
            FSearchText.clear();
            FSearchStartValue = current();
        }
        FSearchText += Utf8FromCodePoint(typed);
        SearchStep();
        // With ImmediateDropDown the list opens on a typed character and is positioned on the key
        // just found.
        if (GetImmediateDropDown() && !ListVisible()) {
            DropDown();
            if (ListVisible()) ListSearchHook(std::string());
        }
        return;
    }
    key = 0;
}

void TdxInplaceLookupEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // With DblClickCycles a double click steps to the next list record, wrapping from the last to
    // the first, and moves an open popup to it.
    if (button == mbLeft && shift.Contains(ssDouble) && DblClickCycles) {
        ListKeyHook(1, true);
        ListSearchHook(std::string());
    }
    inherited::MouseDown(button, shift, x, y);
}

// --- the editability of a lookup field -----------------------------------------------------------

bool dxIsLookupKeyEditable(TField* field) {
    // Each semicolon-separated name is trimmed and empty ones are skipped; every named field must
    // exist and be modifiable. Example: "A; B" checks A and B, while ";" names none and gives
    // False.
    if (!field || !field->DataSet()) return false;
    TDataSet* ds = field->DataSet();
    std::string names = field->KeyFields;
    bool any = false;
    size_t start = 0;
    // Using <= lets the last name, which has no semicolon after it, be read; afterwards start
    // passes the size and the loop ends.
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        const std::string name = Trim(names.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        // A name that is no field makes the answer False, not an error: the editability check
        // asks this question and must get an answer.
        TField* key = ds->FindField(name);
        if (!key || !key->CanModify()) return false;
        any = true;
    }
    return any;
}
