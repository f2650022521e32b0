/*
 * Implements the image editor and its popup list. CreateViewData copies the editor's Values,
 * Descriptions, ImageIndexes, Images and flags into view data, and the class's Draw paints a cell
 * from that data. FindValue turns the current text into a description position and an image index.
 * Draw and FillList pick images by the same rule: with DefaultImages a value uses the image at its
 * own position, otherwise the number written at that position in ImageIndexes. DropDown copies the
 * editor's look onto the owned TdxPopupImageListBox, and FillList loads it with descriptions and
 * per-item images and sizes it. CloseUp, ListKeyHook, KeyDown and KeyPress all end in SelectValue.
 * Change links and free notifications keep each image list tied to the editor.
 */
#include "grid/editors/dxImageEdit.h"

#include <algorithm>

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxUtils.h"
#include "platform/classes/StringList.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TdxPopupImageListBox, TCustomdxPopupListBox)
KAROMIL_IMPLEMENT_CLASS(TdxInplaceImageEdit, TdxInplaceDropDownEdit)

namespace {
std::unique_ptr<TdxEditViewData> NewImageViewData() { return std::make_unique<TdxImageEditViewData>(); }

// True only for an existing list and an index in 0..Count-1, so the -1 and -2 markers used below
// never draw.
bool ValidImage(TCustomImageList* images, int index) { return images && index >= 0 && index < images->Count(); }
}  // namespace

// --- the list -----------------------------------------------------------------------------------

void TdxPopupImageListBox::SetImages(TCustomImageList* value) {
    // Setting the same list again does nothing.
    if (value == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages) {
        FImages->FreeNotification(this);
        // Item heights come from MeasureItem, which depends on the image height, so an existing
        // window is rebuilt to measure again; clearing the list does not rebuild it.
        if (HandleAllocated()) RecreateWnd();
    }
}

void TdxPopupImageListBox::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Only forgotten: the list is in the middle of its destruction.
    if (operation == opRemove && component == FImages) FImages = nullptr;
}

int TdxPopupImageListBox::ItemImage(int index) const {
    // Out of range, including before SetItemImages has been called, gives -1, which draws no
    // image.
    return index >= 0 && size_t(index) < FItemImages.size() ? FItemImages[size_t(index)] : -1;
}

void TdxPopupImageListBox::MeasureItem(int, int& height) {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    // Row height is the height of "Wg" plus 5, raised to the image height plus 2; for example a
    // 13-pixel text and 16-pixel images give max(18, 18) = 18.
    height = c->TextHeight("Wg") + 5;
    if (FImages) height = std::max(height, FImages->GetHeight() + 2);
    SetMeasuredItemHeight(height);
}

void TdxPopupImageListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    // A negative index is left to the base class.
    if (index < 0) {
        inherited::DrawItem(index, rect, state);
        return;
    }
    TCanvas* c = Canvas();
    TRect r = rect;
    c->FillRect(r);
    int iw = 0;
    if (FImages) {
        iw = FImages->GetWidth();
        // The image sits one pixel from the left and is centred vertically; for example a row from
        // 0 to 20 with 16-pixel images puts its top at 2.
        const int image = ItemImage(index);
        // An index beyond the list draws no image; the text keeps its offset either way.
        if (ValidImage(FImages, image))
            FImages->Draw(c, r.Left + 1, (r.Top + r.Bottom - FImages->GetHeight()) / 2, image);
    }
    // A clear brush keeps the text from painting its own background over the filled row and image;
    // the solid style is restored at the end for later drawing.
    c->Brush()->SetStyle(bsClear);
    const std::string text = GetItems()->Strings(index);
    if (FMultiLineText) {
        // Wrapped text gets a 2-pixel inset on every side and starts one pixel after the image
        // column.
        InflateRect(r, -2, -2);
        r.Left += iw + 1;
        DrawText(c->Handle(), text, -1, r, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else {
        // Single-line text starts 3 pixels after the image column and is centred vertically by its
        // own height.
        c->TextOut(r.Left + iw + 3, (r.Top + r.Bottom - c->TextHeight(text)) / 2, text);
    }
    c->Brush()->SetStyle(bsSolid);
}

// --- class operations ---------------------------------------------------------------------------

const TdxInplaceImageEditClass& dxInplaceImageEditClass() {
    // One shared class object for all image editors, built on first call.
    static const TdxInplaceImageEditClass instance;
    return instance;
}

// Hands back the factory, so view data made for this class is a TdxImageEditViewData, which Draw
// and GetMinHeight look for.
TdxEditViewDataClass TdxInplaceImageEditClass::GetViewDataClass() const { return &NewImageViewData; }

int TdxInplaceImageEditClass::GetMinHeight(const TdxEditViewData& viewData) const {
    int h = TdxInplaceDropDownEditClass::GetMinHeight(viewData);
    // A cell is at least as tall as its images; view data of another kind keeps the base height.
    if (const auto* vd = dynamic_cast<const TdxImageEditViewData*>(&viewData); vd && vd->Images)
        h = std::max(h, vd->Images->GetHeight());
    return h;
}

bool TdxInplaceImageEditClass::Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const {
    auto* vd = dynamic_cast<TdxImageEditViewData*>(&viewData);
    // View data of another type is drawn as a plain drop-down.
    if (!vd) return TdxInplaceDropDownEditClass::Draw(dc, rect, viewData, windowPaint);
    // The view data belongs to the host, which reuses it for the next cell.
    TRollback<Variant> value(vd->Value, vd->Value);
    TRollback<bool> transparent(vd->Transparent, vd->Transparent);
    // A null value is looked up as the empty string.
    const std::string text = VarIsNull(vd->Value) ? std::string() : VarToStr(vd->Value);
    int di = -1, ii = -1;
    TdxInplaceImageEdit::FindValue(text, vd->ImageIndexes, di, ii, vd->DefaultImages, vd->Values, vd->Descriptions);
    const int iw = vd->Images ? vd->Images->GetWidth() : 0, ih = vd->Images ? vd->Images->GetHeight() : 0;
    TRect textRect = rect;
    if (vd->ShowDescription) {
        // With descriptions the image takes a column at the left and the description is drawn to
        // its right; a value without a description (di -1) keeps its own text.
        if (di != -1) vd->Value = Variant(vd->Descriptions->Strings(di));
        if (iw != 0) {
            const TRect column = Rect(rect.Left, rect.Top, rect.Left + iw, rect.Bottom);
            textRect.Left += iw;
            // Measuring passes skip painting but still narrow the text rectangle, so measuring and
            // drawing agree.
            if (!vd->MeasureOnly) {
                if (!vd->Transparent) FillRect(dc, column, vd->BrushHandle);
                if (ValidImage(vd->Images, ii))
                    dxDrawImage(dc, column.Left, (rect.Top + rect.Bottom - ih) / 2, vd->Images, ii);
            }
        }
    } else {
        if (iw != 0) {
            // Without descriptions the image is centred in the whole cell; for example a
            // 100-pixel-wide cell with 16-pixel images puts it at Left + 42.
            const int x = (rect.Left + rect.Right - iw) / 2, y = (rect.Top + rect.Bottom - ih) / 2;
            if (!vd->MeasureOnly) {
                if (!vd->Transparent) FillRect(dc, rect, vd->BrushHandle);
                if (ValidImage(vd->Images, ii)) dxDrawImage(dc, x, y, vd->Images, ii);
            }
            // The background is already painted, so the base Draw below must not fill over the
            // image.
            vd->Transparent = true;
        }
        // In this mode the value's text is never drawn, only the image.
        vd->Value = Variant(std::string());
    }
    // The base class draws into the narrowed rectangle; Value and Transparent return to their old
    // values when the rollbacks leave scope.
    return TdxInplaceDropDownEditClass::Draw(dc, textRect, viewData, windowPaint);
}

// --- the editor ---------------------------------------------------------------------------------

void TdxInplaceImageEdit::FindValue(const std::string& value, TStrings* imageIndexes, int& descriptionIndex,
    int& imageIndex, bool defaultImages, TStrings* values, TStrings* descriptions) {
    // p is the value's position in Values, -1 when there is no list or no match.
    const int p = values ? values->IndexOf(value) : -1;
    // A description counts only when one exists at that same position.
    descriptionIndex = descriptions && p >= 0 && p < descriptions->Count() ? p : -1;
    // With DefaultImages the position itself is the image index; for example the third value uses
    // image 2.
    imageIndex = p;
    if (defaultImages || p < 0) return;
    // Sound: a value beyond the image indexes has no image, in the cell as in the list; its
    // position would pick an image that belongs to another value.
    imageIndex = -1;
    int32_t n = 0;
    // For example " 5 " at position p trims to 5, while "x" or a missing line leaves -1.
    if (imageIndexes && p < imageIndexes->Count() && TryStrToInt(Trim(imageIndexes->Strings(p)), n)) imageIndex = n;
}

TdxInplaceImageEdit::TdxInplaceImageEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass), FValues(std::make_unique<TStringList>()),
      FDescriptions(std::make_unique<TStringList>()), FImageIndexes(std::make_unique<TStringList>()),
      FImageLink(std::make_unique<TChangeLink>()), FLargeImageLink(std::make_unique<TChangeLink>()) {
    // Lets button-up messages reach the editor after a press inside it.
    FControlStyle.Include(csCaptureMouse);
    // A click anywhere in the editor opens the list.
    SetClickDropsDown(true);
    // Any change inside either image list re-lays out and repaints through StyleChanged.
    FImageLink->OnChange = [this](TObject*) { StyleChanged(); };
    FLargeImageLink->OnChange = [this](TObject*) { StyleChanged(); };
    // The list is a hidden child of this editor until DropDown shows it.
    FList = new TdxPopupImageListBox(this);
    FList->SetVisible(false);
    FList->SetParent(this);
    FList->OnMouseUp = [this](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
        ListMouseUp(sender, b, s, x, y);
    };
}

TdxInplaceImageEdit::~TdxInplaceImageEdit() {
    // Detaching the image lists unregisters the change links and notifications before the links
    // are freed with the members.
    SetImages(nullptr);
    SetLargeImages(nullptr);
    delete FList;
    FList = nullptr;
}

void TdxInplaceImageEdit::CreateWnd() {
    inherited::CreateWnd();
    // The value is painted as an image; there is no text window to type into.
    Control().Destroy();
}

void TdxInplaceImageEdit::SetValues(TStrings* v) {
    // Copies the lines; the caller keeps its own list.
    FValues->Assign(v);
    StyleChanged();
}

void TdxInplaceImageEdit::SetDescriptions(TStrings* v) {
    FDescriptions->Assign(v);
    StyleChanged();
}

void TdxInplaceImageEdit::SetImageIndexes(TStrings* v) {
    FImageIndexes->Assign(v);
    StyleChanged();
}

void TdxInplaceImageEdit::SetDefaultImages(bool v) {
    if (v == FDefaultImages) return;
    // This only changes what is drawn, so a repaint is enough, unlike MultiLineText, which goes
    // through StyleChanged.
    FDefaultImages = v;
    Invalidate();
}

void TdxInplaceImageEdit::SetShowDescription(bool v) {
    if (v == FShowDescription) return;
    FShowDescription = v;
    Invalidate();
}

void TdxInplaceImageEdit::SetMultiLineText(bool v) {
    if (v == FMultiLineText) return;
    FMultiLineText = v;
    StyleChanged();
}

// Shared by Images and LargeImages: it moves the change link and the free notification from the
// old list to the new one, so the old list no longer reaches this editor.
void TdxInplaceImageEdit::SetImageList(TCustomImageList*& field, TChangeLink* link, TCustomImageList* value) {
    if (field == value) return;
    if (field) {
        field->UnRegisterChanges(link);
        field->RemoveFreeNotification(this);
    }
    field = value;
    if (field) {
        field->RegisterChanges(link);
        field->FreeNotification(this);
    }
    // No re-layout while the editor itself is being destroyed.
    if (!GetComponentState().Contains(csDestroying)) StyleChanged();
}

void TdxInplaceImageEdit::SetImages(TCustomImageList* v) { SetImageList(FImages, FImageLink.get(), v); }
void TdxInplaceImageEdit::SetLargeImages(TCustomImageList* v) { SetImageList(FLargeImages, FLargeImageLink.get(), v); }

void TdxInplaceImageEdit::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // The list is being destroyed: it has already let go of the links; only forget it here.
    const bool images = component == FImages, large = component == FLargeImages;
    // Both fields are checked, since one list may serve as Images and LargeImages at once.
    if (images) FImages = nullptr;
    if (large) FLargeImages = nullptr;
    if ((images || large) && !GetComponentState().Contains(csDestroying)) StyleChanged();
}

void TdxInplaceImageEdit::SelectValue(const std::string& value) {
    if (value == GetText() || !IsTextEditable() || !CanModify()) return;
    SetText(value);
    // The modified mark makes ValidateEdit check the value and lets Escape reset it.
    SetModified(true);
}

std::unique_ptr<TdxEditViewData> TdxInplaceImageEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* d = dynamic_cast<TdxImageEditViewData*>(vd.get())) {
        // The focus look is dropped inside a host and while the list is open.
        d->HasFocus = d->HasFocus && !IsInplace() && !ListVisible();
        if (FMultiLineText) d->TextLayout = 3;
        d->DefaultImages = FDefaultImages;
        // The view data borrows the editor's string lists and image list.
        d->Descriptions = FDescriptions.get();
        d->ImageIndexes = FImageIndexes.get();
        d->Images = FImages;
        d->ShowDescription = FShowDescription;
        d->Values = FValues.get();
    }
    return vd;
}

// --- the list -----------------------------------------------------------------------------------

void TdxInplaceImageEdit::FillList() {
    TdxPopupImageListBox* list = FList;
    std::vector<int> images;
    {
        TStrings* items = list->GetItems();
        items->BeginUpdate();
        // EndUpdate runs even if adding an item throws.
        auto done = OnScopeExit([items] { items->EndUpdate(); });
        items->Clear();
        for (int i = 0; i < FValues->Count(); ++i) {
            // A value without a description shows as an empty item.
            items->Add(i < FDescriptions->Count() ? FDescriptions->Strings(i) : std::string());
            int image = i;
            if (!FDefaultImages) {
                int32_t n = -1;
                // Same rule as FindValue: a missing or non-numeric entry gives -1.
                image = i < FImageIndexes->Count() && TryStrToInt(Trim(FImageIndexes->Strings(i)), n) ? n : -1;
            }
            // Every missing image is stored as -2, which DrawItem treats as no image.
            images.push_back(image < 0 ? -2 : image);
        }
    }
    list->SetItemImages(std::move(images));
    const int count = list->Count();
    // At least 1, so a zero measured height still gives a usable row.
    const int row = std::max(1, list->UpdateMeasuredItemHeight());
    // Shows up to DropDownRows rows; for example 12 values, 8 rows and 18-pixel rows give a client
    // height of 144.
    list->SetClientHeight(std::min(count, GetDropDownRows()) * row);
    if (GetDropDownWidth() != 0) {
        list->SetClientWidth(GetDropDownWidth());
    } else {
        TCanvas* c = list->Canvas();
        c->Font()->Assign(list->GetFont());
        int w = 10;
        // The widest description plus 2, at least 10.
        for (int i = 0; i < count; ++i) w = std::max(w, c->TextWidth(list->GetItems()->Strings(i)) + 2);
        if (FLargeImages) w += FLargeImages->GetWidth();
        else if (list->GetImages()) w += list->GetImages()->GetWidth();
        else w += row;
        list->SetClientWidth(w + 4);
    }
    // Highlights the current value; a text not among the values selects no item (-1).
    list->SetItemIndex(FValues->IndexOf(GetText()));
    PlacePopup(list, true);
}

void TdxInplaceImageEdit::DropDown() {
    // An editor whose text may not be edited never opens.
    if (!IsTextEditable()) return;
    if (HandleAllocated() && !Focused() && CanFocus()) SetFocus();
    // Opening needs the focus; if focusing failed, nothing opens.
    if (!Focused()) return;
    // The drop-down event fires even with no values; only the list stays closed then.
    DoDropDown();
    if (FValues->Count() == 0) return;
    SetActiveList(FList);
    FList->SetColor(GetColor());
    FList->SetFont(GetFont());
    // The list shows LargeImages when set, else Images.
    FList->SetImages(FLargeImages ? FLargeImages : FImages);
    FList->SetMultiLineText(FMultiLineText);
    FList->SetPopupBorderStyle(GetPopupBorder());
    FList->SetShadow(GetStyle()->GetShadow());
    // The list needs its window before FillList measures it.
    FList->HandleNeeded();
    FillList();
    FList->SetVisible(true);
    SetListVisible(true);
    Invalidate();
}

void TdxInplaceImageEdit::CloseUp(bool accept) {
    if (!ListVisible()) return;
    // Any mouse capture, such as a press held in the list, is ended before the list hides.
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE);
    EnsureFocused();
    FList->SetVisible(false);
    SetListVisible(false);
    Invalidate();
    const int i = FList->GetItemIndex();
    // An item outside Values selects nothing and fires no close-up event.
    if (i < 0 || i >= FValues->Count()) return;
    std::string value = FValues->Strings(i);
    DoCloseUp(value, accept);
    // The close-up event fires on both accept and cancel; only accept changes the text.
    if (accept) SelectValue(value);
}

void TdxInplaceImageEdit::ListKeyHook(int delta, bool) {
    if (GetReadOnly() || FValues->Count() == 0) return;
    const int p = FValues->IndexOf(GetText());
    // Steps are clamped to the value range; for example 10 values at position 8 with delta 7 land
    // on 9. A text not among the values starts at the first value.
    const int n = p >= 0 ? std::clamp(p + delta, 0, FValues->Count() - 1) : 0;
    SelectValue(FValues->Strings(n));
}

void TdxInplaceImageEdit::KeyDown(WORD& key, TShiftState shift) {
    // The stepping keys work for a stand-alone editor, or inside a host with Incremental set, and
    // only while the list is closed.
    if ((!IsInplace() || FIncremental) && !ListVisible()) {
        switch (key) {
        case VK_PRIOR:
            // Page Up moves back DropDownRows minus 1 values; with 8 rows that is 7.
            ListKeyHook(1 - GetDropDownRows(), false);
            key = 0;
            break;
        case VK_NEXT:
            ListKeyHook(GetDropDownRows() - 1, false);
            key = 0;
            break;
        case VK_END:
            if (FValues->Count() > 0) SelectValue(FValues->Strings(FValues->Count() - 1));
            key = 0;
            break;
        case VK_HOME:
            if (FValues->Count() > 0) SelectValue(FValues->Strings(0));
            key = 0;
            break;
        case VK_LEFT:
        case VK_UP:
            ListKeyHook(-1, false);
            key = 0;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            ListKeyHook(1, false);
            key = 0;
            break;
        default: break;
        }
    }
    // Left and Right are still non-zero here only when the stepping above did not run; inside a
    // host they then move to the neighbouring column.
    if (IsInplace() && key == VK_LEFT) MoveFocusedColumn(true);
    else if (IsInplace() && key == VK_RIGHT) MoveFocusedColumn(false);
    inherited::KeyDown(key, shift);
}

void TdxInplaceImageEdit::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    // Control characters and DEL start no search.
    if (FValues->Count() == 0 || key < 32 || key == 127) return;
    const std::string typed = Utf8FromCodePoint(key);
    const int n = FValues->Count();
    const int q = FValues->IndexOf(GetText());
    // When the text is not among the values, q is -1 and the search starts at the first value.
    const int start = q + 1;
    // From the value after the current one to the end, then from the top: the same letter
    // cycles through the values whose descriptions start with it.
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const std::string d = i < FDescriptions->Count() ? FDescriptions->Strings(i) : std::string();
        // The typed character is compared case-insensitively with the start of each description.
        if (AnsiStartsText(typed, d)) {
            // A match on the current value leaves it selected.
            if (i != q) SelectValue(FValues->Strings(i));
            return;
        }
    }
}

void TdxInplaceImageEdit::Dispatch(TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) {
        inherited::Dispatch(m);
        // Asks the dialog manager for the arrow keys, so KeyDown can step through the values.
        m.Result |= DLGC_WANTARROWS;
        return;
    }
    inherited::Dispatch(m);
}
