/*
 * Implements a drop-down pick editor whose items sit in an owned string list and are copied into a
 * popup list box when it opens, plus a variant that keeps recently entered values. Typing builds
 * FCompletionPrefix and fills the text with the first item that AnsiStartsText matches, leaving
 * the completed tail selected. ResetCompletion ends this state unless FKeepCompletion is held, as
 * it is during the editor's own text changes. Arrow keys and double-clicks step through the items
 * from FItemIndex. DropDown fills and places the list, and CloseUp hides it and may take its
 * selected item. The variant adds a second button and moves validated values to the top of the
 * items.
 */
#include "grid/editors/dxPickEdit.h"

#include <algorithm>

#include "grid/editors/dxEditStyle.h"
#include "platform/classes/StringList.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplacePickEdit, TdxInplaceDropDownEdit)

TdxInplacePickEdit::TdxInplacePickEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass), FItems(std::make_unique<TStringList>()) {
    // The list is the editor's child; it stays hidden until DropDown, and its mouse-up goes to
    // ListMouseUp.
    FPickList = new TdxPopupPickListBox(this);
    FPickList->SetVisible(false);
    FPickList->SetControlStyle(FPickList->ControlStyle() + TControlStyle{csReplicatable});
    FPickList->SetIntegralHeight(true);
    FPickList->SetItemHeight(11);
    FPickList->SetParent(this);
    FPickList->OnMouseUp = [this](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
        ListMouseUp(sender, b, s, x, y);
    };
    SetListSearch(true);
}

TdxInplacePickEdit::~TdxInplacePickEdit() {
    // The list goes first: its notifications reach this editor.
    delete FPickList;
    FPickList = nullptr;
}

// --- properties ---------------------------------------------------------------------------------

void TdxInplacePickEdit::SetItems(TStrings* value) { FItems->Assign(value); }

void TdxInplacePickEdit::SetItemsSorted(bool value) {
    if (value == FItemsSorted) return;
    // The list is closed first, since FillList copies the items only when it drops down.
    SetDroppedDown(false);
    FItemsSorted = value;
    FItems->SetSorted(value);
}

void TdxInplacePickEdit::SetDropDownListStyle(bool value) {
    if (value == FDropDownListStyle) return;
    FDropDownListStyle = value;
    // Re-applying read-only lets InternalSetReadOnly set or release the list-style lock.
    InternalSetReadOnly(GetReadOnly());
}

void TdxInplacePickEdit::InternalSetReadOnly(bool value) {
    inherited::InternalSetReadOnly(value);
    // In list style the control is always read-only; characters reach the text only through the
    // completion in KeyPress.
    if (FDropDownListStyle && TextControl()) Perform(EM_SETREADONLY, 1);
}

bool TdxInplacePickEdit::IsTextEditable() { return !FDropDownListStyle && inherited::IsTextEditable(); }

int TdxInplacePickEdit::FindItem(const std::string& text) const {
    // Returns -1 for an empty text or no items; otherwise the first match in list order. With
    // "Apple" and "Apricot", "Ap" gives 0.
    if (text.empty() || FItems->Count() == 0) return -1;
    for (int i = 0; i < FItems->Count(); ++i)
        if (AnsiStartsText(text, FItems->Strings(i))) return i;
    return -1;
}

// --- values -------------------------------------------------------------------------------------

void TdxInplacePickEdit::ResetCompletion() {
    // While FKeepCompletion is set, the prefix and the completing state survive.
    if (FKeepCompletion) return;
    FCompleting = false;
    FCompletionPrefix.clear();
}

void TdxInplacePickEdit::ClearValue() {
    if (!CanModify()) return;
    // While keep lives, FKeepCompletion is true, so any ResetCompletion reached through this
    // change returns early.
    TRollback keep(FKeepCompletion, true);
    SelectItemText("");
}

void TdxInplacePickEdit::SelectItemText(const std::string& text) {
    // Unchanged text does not set the modified flag.
    if (text == GetText()) return;
    SetText(text);
    SetModified(true);
}

void TdxInplacePickEdit::SetEditValue(const Variant& value) {
    inherited::SetEditValue(value);
    ResetCompletion();
    // Sound: the editor serves every cell of its column; stepping through the list starts from
    // this cell's value, not from the position another row's value left behind.
    FItemIndex = -1;
}

void TdxInplacePickEdit::SetActive(bool active) {
    inherited::SetActive(active);
    ResetCompletion();
}

// Counts code points, the unit that SetSelection is given here.
int TdxInplacePickEdit::TextLength() { return int(Utf8Length(GetText())); }

// --- completion ---------------------------------------------------------------------------------

void TdxInplacePickEdit::ApplyCompletion(bool& handled) {
    // For example, prefix "Ap" with item "Apricot" sets the text to "Apricot" and selects from
    // position 2 on. With no match, handled stays false and the text is not touched.
    const int i = FindItem(FCompletionPrefix);
    handled = i != -1;
    if (!handled) return;
    {
        TRollback keep(FKeepCompletion, true);
        if (CanModify()) SelectItemText(FItems->Strings(i));
    }
    // The typed characters stay unselected, the completion is selected for the next key.
    SetSelection(int(Utf8Length(FCompletionPrefix)), TextLength(), true);
}

void TdxInplacePickEdit::KeyPress(char32_t& key) {
    // Read-only: the key is dropped, but the base still sees the zeroed key.
    if (GetReadOnly()) {
        key = 0;
        inherited::KeyPress(key);
        return;
    }
    bool handled = false;
    const int length = TextLength();
    const int selStart = GetSelStart(), selLength = GetSelLength();
    // Backspace. In list style, a fully selected text is cleared when FCanDeleteText allows;
    // otherwise completion starts from the current text.
    if (key == 8) {
        // In free-text style, a caret before the end ends the completion.
        if (selStart < length && !FDropDownListStyle) ResetCompletion();
        if (FDropDownListStyle) {
            if (selLength == length && FCanDeleteText) ClearValue();
            else if (!FCompleting) {
                FCompleting = true;
                FCompletionPrefix = GetText();
            }
        }
        // The prefix loses its last code point. For example, "Apr" becomes "Ap", the selection
        // starts at 2, and the text completes to the first item matching "Ap". An emptied prefix
        // clears the value where allowed.
        if (FCompleting) {
            std::u32string prefix = Utf8ToU32(FCompletionPrefix);
            if (!prefix.empty()) prefix.pop_back();
            FCompletionPrefix = U32ToUtf8(prefix);
            if (prefix.empty() && (!FDropDownListStyle || FCanDeleteText)) {
                ClearValue();
            } else {
                SetSelection(int(prefix.size()), TextLength(), true);
                ApplyCompletion(handled);
                // In list style the text is never shortened by the key itself.
                if (FDropDownListStyle) handled = true;
            }
        }
    } else if (key >= 32 && key != 127) {
        // A caret moved away from the end, or a text edited elsewhere, ends the completion.
        if (selStart + selLength < length || length - selLength != int(Utf8Length(FCompletionPrefix)))
            ResetCompletion();
        const int maxLength = GetMaxLength();
        // The prefix grows by the key only while the kept text is under GetMaxLength (0 means no
        // limit).
        if (FCompleting && (maxLength == 0 || length - selLength < maxLength)) {
            FCompletionPrefix += Utf8FromCodePoint(key);
        } else {
            FCompleting = true;
            // Otherwise the prefix restarts as the text minus its selection, plus the key. For
            // example, "Apricot" with "ricot" selected and "e" typed gives "Ape".
            std::u32string text = Utf8ToU32(GetText());
            text.erase(size_t(std::clamp(selStart, 0, int(text.size()))), size_t(std::max(0, selLength)));
            FCompletionPrefix = U32ToUtf8(text) + Utf8FromCodePoint(key);
        }
        ApplyCompletion(handled);
        // With immediate drop-down, the first typed character opens the list and highlights the
        // completed text, or the prefix if nothing matched.
        if (GetImmediateDropDown() && !ListVisible()) {
            DropDown();
            if (ListVisible()) {
                // The list's hot tracking must not move its selection to where the mouse is.
                if (FPickList->HandleAllocated()) dxKillMessage(FPickList->WindowHandle(), WM_MOUSEMOVE);
                ListSearchHook(handled ? GetText() : FCompletionPrefix);
            }
        }
    }
    // A completed key is zeroed, since the completion already put the character in the text.
    if (handled) key = 0;
    inherited::KeyPress(key);
}

void TdxInplacePickEdit::KeyDown(WORD& key, TShiftState shift) {
    if (key == VK_ESCAPE) ResetCompletion();
    // In list style, Delete with all text selected clears the value when FCanDeleteText allows.
    if (key == VK_DELETE && FDropDownListStyle && GetSelLength() == TextLength() && FCanDeleteText) ClearValue();
    if (!IsInplace() && FItems->Count() > 0) {
        int delta = 0;
        switch (key) {
        // Outside a cell, with items, page keys move by one less than the drop-down rows (8 rows
        // gives ±7), arrows move by one, and the key is consumed.
        case VK_PRIOR: delta = 1 - GetDropDownRows(); break;
        case VK_NEXT: delta = GetDropDownRows() - 1; break;
        case VK_UP: delta = -1; break;
        case VK_DOWN: delta = 1; break;
        default: break;
        }
        if (delta != 0) {
            ListKeyHook(delta, false);
            key = 0;
        }
    }
    inherited::KeyDown(key, shift);
}

void TdxInplacePickEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // A double-click steps to the next item and wraps after the last one; it needs FRevertable and
    // at least two items.
    if (button == mbLeft && shift.Contains(ssDouble) && FRevertable && FItems->Count() > 1) {
        ListKeyHook(1, true);
        ListSearchHook(GetText());
    }
    inherited::MouseDown(button, shift, x, y);
}

// --- the list -----------------------------------------------------------------------------------

void TdxInplacePickEdit::ListKeyHook(int delta, bool wrap) {
    if (GetReadOnly() || FItems->Count() == 0) return;
    ResetCompletion();
    const int n = FItems->Count();
    // The step starts from FItemIndex, or from the item matching the text. An unknown position
    // always lands on item 0.
    const int p = FItemIndex == -1 ? FindItem(GetText()) : FItemIndex;
    int next = 0;
    if (p >= 0 && p < n) {
        next = p + delta;
        if (next < 0) next = 0;
        // Past the end is the last item, or item 0 with wrap. With n = 3, p = 2 and delta 1, wrap
        // gives 0 and no wrap gives 2; going below 0 always gives 0.
        if (next >= n) next = wrap ? 0 : n - 1;
    }
    FItemIndex = next;
    if (CanModify()) SelectItemText(FItems->Strings(next));
    SelectAll();
}

void TdxInplacePickEdit::FillList() {
    TdxPopupPickListBox* list = FPickList;
    list->SetColor(GetColor());
    list->SetFont(GetFont());
    list->SetPopupBorderStyle(GetPopupBorder());
    list->SetShadow(GetStyle()->GetShadow());
    list->HandleNeeded();
    list->GetItems()->Assign(FItems.get());
    // The height is at most GetDropDownRows rows; a row height below 1 counts as 1. For example,
    // 20 items with 8 rows give a height of 8 rows.
    const int rowHeight = std::max(1, list->UpdateMeasuredItemHeight());
    list->SetClientHeight(std::min(FItems->Count(), GetDropDownRows()) * rowHeight);
    if (GetDropDownWidth() != 0) {
        list->SetWidth(GetDropDownWidth());
    } else {
        TCanvas* c = list->Canvas();
        c->Font()->Assign(list->GetFont());
        // Without a fixed drop-down width, the list is as wide as its widest item plus 4, never
        // narrower than 10.
        int widest = 10;
        for (int i = 0; i < FItems->Count(); ++i) widest = std::max(widest, c->TextWidth(FItems->Strings(i)));
        list->SetClientWidth(widest + 4);
    }
    // Highlights the item exactly equal to the text, or none (-1).
    list->SetItemIndex(FItems->IndexOf(GetText()));
    PlacePopup(list, true);
}

void TdxInplacePickEdit::DropDown() {
    if (GetDefaultReadOnly()) return;
    if (HandleAllocated() && !Focused() && CanFocus()) SetFocus();
    // The list opens only when the editor holds focus.
    if (!Focused()) return;
    DoDropDown();
    SetActiveList(FPickList);
    // With no items, DoDropDown runs and the list becomes active, but no popup is shown.
    if (FItems->Count() == 0) return;
    FillList();
    FPickList->SetVisible(true);
    SetListVisible(true);
    Invalidate();
}

void TdxInplacePickEdit::ListSearchHook(const std::string& text) {
    if (!ListVisible()) return;
    // A stepped index is shown while not completing; otherwise the list highlights the first match
    // of text.
    if (!FCompleting && FItemIndex >= 0 && FItemIndex < FPickList->Count()) FPickList->SetItemIndex(FItemIndex);
    else FPickList->SetItemIndex(FindItem(text));
}

void TdxInplacePickEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    ResetCompletion();
    // Any window holding the mouse capture is told to cancel its mode, so a drag or press in
    // progress ends.
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE);
    EnsureFocused();
    FPickList->SetVisible(false);
    SetListVisible(false);
    Invalidate();
    std::string value = GetText();
    // The value is the list's highlighted item, or the current text. DoCloseUp always sees it, but
    // it is written only when accepted and modifiable.
    if (FPickList->GetItemIndex() >= 0) value = FPickList->GetItems()->Strings(FPickList->GetItemIndex());
    DoCloseUp(value, accept);
    if (accept && CanModify()) {
        SelectItemText(value);
        SelectAll();
    }
}

// --- recent values ------------------------------------------------------------------------------

KAROMIL_IMPLEMENT_CLASS(TdxInplaceMRUEdit, TdxInplacePickEdit)

namespace {
// Factory for the variant's view data, so CreateViewData can set ShowEllipsis on it.
std::unique_ptr<TdxEditViewData> NewMRUViewData() { return std::make_unique<TdxMRUEditViewData>(); }
}  // namespace

const TdxInplaceMRUEditClass& dxInplaceMRUEditClass() {
    static const TdxInplaceMRUEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceMRUEditClass::GetViewDataClass() const { return &NewMRUViewData; }

void TdxInplaceMRUEditClass::CalcButtonsInfo(TdxDropDownEditViewData& viewData) const {
    TdxInplaceDropDownEditClass::CalcButtonsInfo(viewData);
    auto* vd = dynamic_cast<TdxMRUEditViewData*>(&viewData);
    // Adds the second button only when ShowEllipsis is set and at least one button exists.
    if (!vd || vd->ButtonCount < 1 || !vd->ShowEllipsis) return;
    TdxEditButtonViewInfo& first = vd->Buttons[0];
    TdxEditButtonViewInfo& second = vd->Buttons[1];
    // The second button starts from a default-built info each time, so nothing from an earlier
    // layout carries over.
    second = TdxEditButtonViewInfo{};
    second.Index = 1;
    if (vd->ButtonGlyph) {
        // The glyph moves to the second button; the first is the arrow again.
        first.Kind = bkDown;
        first.Glyph = nullptr;
        first.Width = GetButtonWidth(*vd, first);
        second.Kind = bkGlyph;
        second.Glyph = vd->ButtonGlyph;
    } else {
        second.Kind = bkEllipsis;
    }
    second.Width = GetButtonWidth(*vd, second);
    vd->ButtonCount = 2;
}

TdxInplaceMRUEdit::TdxInplaceMRUEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplacePickEdit(owner, editClass) {
    // The variant does not open its list while typing.
    SetImmediateDropDown(false);
}

void TdxInplaceMRUEdit::SetMaxItemCount(int value) {
    // Negative counts become 0, which TrimItems treats as no limit.
    value = std::max(0, value);
    if (value == FMaxItemCount) return;
    FMaxItemCount = value;
    TrimItems();
}

void TdxInplaceMRUEdit::SetShowEllipsis(bool value) {
    if (value == FShowEllipsis) return;
    FShowEllipsis = value;
    StyleChanged();
}

void TdxInplaceMRUEdit::TrimItems() {
    if (FMaxItemCount <= 0) return;
    while (GetItems()->Count() > FMaxItemCount) GetItems()->Delete(GetItems()->Count() - 1);
}

void TdxInplaceMRUEdit::DoButtonClick() {
    if (OnButtonClick) OnButtonClick(this);
}

void TdxInplaceMRUEdit::AddMRUItem(const std::string& text) {
    // Empty text is never recorded.
    if (text.empty()) return;
    TStringList* items = GetItems();
    // Exact match: a value differing only in case is another value.
    int at = -1;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Strings(i) == text) {
            at = i;
            break;
        }
    // A value already on top leaves the list as it is; elsewhere, it moves to the top. For
    // example, ["b","a"] plus "a" gives ["a","b"].
    if (at == 0) return;
    if (at > 0) items->Delete(at);
    items->Insert(0, text);
    TrimItems();
}

std::unique_ptr<TdxEditViewData> TdxInplaceMRUEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* m = dynamic_cast<TdxMRUEditViewData*>(vd.get())) m->ShowEllipsis = FShowEllipsis;
    return vd;
}

void TdxInplaceMRUEdit::ValidateEdit() {
    inherited::ValidateEdit();
    // Only a modified value is recorded, after the inherited validation has run.
    if (GetModified()) AddMRUItem(GetText());
}

void TdxInplaceMRUEdit::ButtonDown(bool noCapture, int buttonIndex) {
    // The base gets -1 for the second button, so only the other buttons get its press handling.
    inherited::ButtonDown(noCapture, buttonIndex == 1 ? -1 : buttonIndex);
}

void TdxInplaceMRUEdit::ButtonClick(int buttonIndex) {
    // Only the second button raises OnButtonClick; the base click handling is not called for any
    // index.
    if (buttonIndex == 1) DoButtonClick();
}

void TdxInplaceMRUEdit::KeyDown(WORD& key, TShiftState shift) {
    // Before the host sees Enter: in place the base hands Enter to the host.
    const bool ctrlOnly = shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && !shift.Contains(ssShift);
    if (FShowEllipsis && key == VK_RETURN && ctrlOnly && IsTextEditable()) {
        // Drops the character message that Ctrl+Enter would produce, so nothing is typed into the
        // text.
        if (HandleAllocated()) dxKillMessage(WindowHandle(), WM_CHAR);
        DoButtonClick();
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}
