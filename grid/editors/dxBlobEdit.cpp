/*
 * Implements the BLOB cell editor and the class object that paints it. CreateViewData fills view
 * data, and Draw paints from it: either an icon picked by dxBlobIconIndex or the value as text,
 * with ellipsis buttons for OLE and raw BLOB data. The editor keeps the value as a byte string in
 * FBlobData. DropDown copies that string and the editor's settings into a TCustomdxBlobPopup made
 * on first use, and installs SavePopupValue as its save handler for this opening. GetEditValue
 * turns the bytes back into a variant, or, for pictures, into a graphic handle.
 */
#include "grid/editors/dxBlobEdit.h"

#include "grid/editors/dxEditStyle.h"
#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxUtils.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/TextControl.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceBlobEdit, TdxInplaceDropDownEdit)

namespace {
std::unique_ptr<TdxEditViewData> NewBlobViewData() { return std::make_unique<TdxBlobEditViewData>(); }
}  // namespace

int dxBlobIconIndex(TdxBlobValueKind kind, bool empty) {
    // Indexed directly by kind, in the order of the trailing comment; the hollow icon sits just
    // before each filled one, so an empty picture gives 5 - 1 = 4.
    static const int filled[] = {3, 5, 7, 1};  // memo, picture, OLE, BLOB
    return filled[kind] - (empty ? 1 : 0);
}

// --- class operations ---------------------------------------------------------------------------

const TdxInplaceBlobEditClass& dxInplaceBlobEditClass() {
    static const TdxInplaceBlobEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceBlobEditClass::GetViewDataClass() const { return &NewBlobViewData; }

void TdxInplaceBlobEditClass::CalcButtonsInfo(TdxDropDownEditViewData& viewData) const {
    TdxInplaceDropDownEditClass::CalcButtonsInfo(viewData);
    const auto* vd = dynamic_cast<TdxBlobEditViewData*>(&viewData);
    // Applies only when the base class left the buttons visible, and then every button becomes an
    // ellipsis, not just the first.
    if (vd && !viewData.HideButtons && (vd->BlobEditKind == bvkOle || vd->BlobEditKind == bvkBlob))
        for (int i = 0; i < viewData.ButtonCount; ++i) viewData.Buttons[size_t(i)].Kind = bkEllipsis;
}

bool TdxInplaceBlobEditClass::Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const {
    auto* vd = dynamic_cast<TdxBlobEditViewData*>(&viewData);
    // View data of another class is painted by the base unchanged.
    if (!vd) return TdxInplaceDropDownEditClass::Draw(dc, rect, viewData, windowPaint);
    // The view data belongs to the host, which reuses it for the next cell.
    TRollback<Variant> value(vd->Value, vd->Value);
    TRollback<bool> transparent(vd->Transparent, vd->Transparent);
    TRollback<bool> ellipsis(vd->ShowEndEllipsis, vd->ShowEndEllipsis);
    TRollback<uint8_t> layout(vd->TextLayout, vd->TextLayout);
    // In icon style the icon is drawn here, centred in the cell. The base call below then paints
    // nothing over it: Transparent stops its background fill and the blanked value leaves no text.
    // Without images, only the text is blanked.
    if (vd->BlobPaintStyle == bpsIcon) {
        const int index = dxBlobIconIndex(vd->BlobEditKind, vd->IsEmpty);
        if (vd->Images) {
            const int x = (rect.Left + rect.Right - vd->Images->GetWidth()) / 2;
            const int y = (rect.Top + rect.Bottom - vd->Images->GetHeight()) / 2;
            // When only measuring, nothing is painted, but the same fields are still changed for
            // the base call.
            if (!vd->MeasureOnly) {
                if (!vd->Transparent) FillRect(dc, rect, vd->BrushHandle);
                // An index past the end of the image list draws no icon instead of failing.
                if (index < vd->Images->Count()) dxDrawImage(dc, x, y, vd->Images, index);
            }
            vd->Transparent = true;
        }
        vd->Value = Variant(std::string());
    } else {
        // Every style other than icon takes this branch, bpsDefault included: long values end in
        // an ellipsis and the base painter gets TextLayout 3.
        vd->ShowEndEllipsis = true;
        vd->TextLayout = 3;
    }
    return TdxInplaceDropDownEditClass::Draw(dc, rect, viewData, windowPaint);
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceBlobEdit::TdxInplaceBlobEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceDropDownEdit(owner, editClass), PictureClipboardFormat(CF_PICTURE) {
    // The drop-down is not a list popup, and a click on the editor opens it.
    SetListPopup(false);
    SetClickDropsDown(true);
}

TdxInplaceBlobEdit::~TdxInplaceBlobEdit() {
    // The popup holds this editor as OwnerControl, and its handlers capture this, so it is
    // destroyed here first.
    FPopup.reset();
    FTempPicture.reset();
}

void TdxInplaceBlobEdit::CreateWnd() {
    inherited::CreateWnd();
    // The value is painted (icon or text); there is no text window to type into.
    Control().Destroy();
}

void TdxInplaceBlobEdit::SetBlobData(const std::string& value) {
    // An equal value changes nothing but still repaints.
    if (value != FBlobData) {
        TCustomdxContainer* c = GetContainer();
        // While the host sets the editor up, the value is only stored, with no Change. At other
        // times, a value the editor may not modify is dropped without notice.
        if (c && c->IsEditorSetup()) {
            FBlobData = value;
        } else if (CanModify()) {
            FBlobData = value;
            Change();
        }
    }
    Invalidate();
}

void TdxInplaceBlobEdit::SetBlobEditKind(TdxBlobValueKind v) {
    if (v == FBlobEditKind) return;
    FBlobEditKind = v;
    StyleChanged();
}

void TdxInplaceBlobEdit::SetBlobPaintStyle(TdxBlobPaintStyle v) {
    if (v == FBlobPaintStyle) return;
    FBlobPaintStyle = v;
    Invalidate();
}

void TdxInplaceBlobEdit::SetDisplayText(const std::string& text) {
    // Assigning is raised so that SetText is not taken as a user edit. The guard restores the
    // earlier flag even if SetText throws, so a nested call keeps the outer state.
    const bool was = Assigning();
    SetAssigning(true);
    auto back = OnScopeExit([&] { SetAssigning(was); });
    SetText(text);
}

bool TdxInplaceBlobEdit::IsValueEmpty(const Variant& value) {
    // A string with no bytes also counts as empty, so it gets the hollow icon.
    return value.IsNull() || value.IsEmpty() || (value.IsString() && value.RawString().empty());
}

void TdxInplaceBlobEdit::DoAssignPicture(TPicture*& picture) {
    if (OnAssignPicture) OnAssignPicture(this, picture);
}

TGraphicClass TdxInplaceBlobEdit::GetGraphicClass() {
    TGraphicClass c = PictureGraphicClass;
    // The handler may replace the class for this call only; PictureGraphicClass itself stays
    // unchanged.
    if (OnGetGraphicClass) OnGetGraphicClass(this, c);
    return c;
}

void TdxInplaceBlobEdit::SetPopupSize(int width, int height) {
    PopupWidth = width;
    PopupHeight = height;
    if (OnPopupSize) OnPopupSize(this);
}

void TdxInplaceBlobEdit::SetEditValue(const Variant& value) {
    // Null and Empty become no bytes. The value is stored directly, without the CanModify check
    // and the Change of SetBlobData.
    FBlobData = value.IsNull() || value.IsEmpty() ? std::string() : VarToStr(value);
    Invalidate();
}

TGraphic* TdxInplaceBlobEdit::EditGraphic() { return FTempPicture ? FTempPicture->GetGraphic() : nullptr; }

void TdxInplaceBlobEdit::GetEditValue(Variant& value) {
    if (FBlobEditKind == bvkPicture) {
        // The picture is kept in FTempPicture and reused across calls, so the editor owns the
        // graphic behind the returned handle (see EditGraphic).
        if (!FTempPicture) FTempPicture = std::make_unique<TPicture>();
        dxLoadPictureFromValue(FTempPicture.get(), PictureGraphicClass, Variant(FBlobData));
        TPicture* p = FTempPicture.get();
        DoAssignPicture(p);
        // Sound: the graphic travels as its object handle, never as a pointer cut to 32 bits.
        TGraphic* g = FTempPicture->GetGraphic();
        // With no graphic loaded, the result is 0.
        value = Variant(int32_t(g ? g->Handle() : 0));
        return;
    }
    value = FBlobData.empty() ? Variant::Null() : Variant(FBlobData);
}

void TdxInplaceBlobEdit::GetDisplayValue(Variant& value, bool) { value = Variant(GetText()); }

std::unique_ptr<TdxEditViewData> TdxInplaceBlobEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    if (auto* d = dynamic_cast<TdxBlobEditViewData*>(vd.get())) {
        // The focus look is dropped when the editor sits in a cell or while its popup is on
        // screen.
        const bool popupOpen = FPopup && FPopup->HandleAllocated() && IsWindowVisible(FPopup->WindowHandle());
        d->HasFocus = d->HasFocus && !IsInplace() && !popupOpen;
        d->BlobEditKind = FBlobEditKind;
        d->BlobPaintStyle = FBlobPaintStyle;
        if (FBlobPaintStyle == bpsIcon) {
            d->Images = dxBlobImages();
            // Painting asks about the stored bytes; other callers ask about the view data's Value.
            d->IsEmpty = forPaint ? FBlobData.empty() : IsValueEmpty(d->Value);
        }
    }
    return vd;
}

void TdxInplaceBlobEdit::DropDown() {
    // An open popup, or a drop-down already in progress, is left alone, so a second click does not
    // rebuild it.
    if ((FPopup && FPopup->HandleAllocated() && IsWindowVisible(FPopup->WindowHandle())) || IsDroppedDown()) return;
    // The drop-down notification fires for every kind; OLE and raw BLOB data stop after it.
    DoDropDown();
    if (FBlobEditKind != bvkMemo && FBlobEditKind != bvkPicture) return;
    if (!FPopup) {
        // Made once, on the first opening, with no owner component; the editor owns it through
        // FPopup.
        FPopup = std::make_unique<TCustomdxBlobPopup>(nullptr);
        FPopup->OwnerControl = this;
        SetActiveList(FPopup.get());
    }
    TCustomdxBlobPopup* p = FPopup.get();
    p->SetColor(GetColor());
    p->SetFont(GetFont());
    // Each opening starts with a cleared text and no saved mark, and takes every setting afresh.
    // Setters that change the window's style recreate the popup's window.
    p->ClearBlobText();
    p->SetBlobTextSaved(false);
    p->SetBlobEditKind(FBlobEditKind);
    p->SetPopupBorderStyle(GetPopupBorder());
    p->SetShadow(GetStyle()->GetShadow());
    p->SetSizeable(SizeablePopup);
    p->AlwaysSaveText = AlwaysSaveText;
    p->SetCharCase(MemoCharCase);
    p->SetHideScrollBars(MemoHideScrollBars);
    p->SetMaxLength(MemoMaxLength);
    p->SetOEMConvert(MemoOEMConvert);
    p->SetScrollBars(MemoScrollBars);
    p->SetSelectionBar(MemoSelectionBar);
    p->WantReturns = MemoWantReturns;
    p->WantTabs = MemoWantTabs;
    p->SetWordWrap(MemoWordWrap);
    p->SetAutoSize(PictureAutoSize);
    p->ClipboardFormat = PictureClipboardFormat;
    p->GraphicClass = GetGraphicClass();
    p->SetGraphicTransparency(PictureTransparency);
    p->PictureFilter = PictureFilter;
    p->ShowExPopupItems = ShowExPopupItems;
    p->ShowPicturePopup = ShowPicturePopup;
    // No save handler is set while the content loads, so nothing the loading triggers can write
    // back into the editor.
    p->OnSave = nullptr;
    if (FBlobEditKind == bvkPicture) {
        try {
            dxLoadPictureFromValue(p->GetPicture(), p->GraphicClass, Variant(FBlobData));
        } catch (const EInvalidGraphic&) {
            p->GetPicture()->Assign(nullptr);
            throw;
        }
    } else {
        p->SetText(FBlobData);
    }
    p->SetReadOnly(!IsTextEditable());
    // Cleared after loading, so the loaded content does not enable OK or count as an edit.
    p->SetModified(false);
    // The handlers are set last, once the content is in place.
    p->OnSave = [this](TObject*) { SavePopupValue(); };
    p->OnResized = [this](TObject*) { SetPopupSize(FPopup->GetWidth(), FPopup->GetHeight()); };
    // The popup places itself, choosing the side and its grip corner by the room around the
    // editor; placing it again afterwards would undo that choice.
    p->PlaceAt(ClientToScreen(Point(0, GetHeight())), PopupWidth, PopupHeight);
    SetListVisible(true);
    p->ShowPopup();
}

void TdxInplaceBlobEdit::SavePopupValue() {
    if (!FPopup) return;
    TCustomdxBlobPopup* p = FPopup.get();
    p->OnSave = nullptr;  // once per opening
    // An editor that may not be modified takes nothing back, but the handler is already removed.
    if (!CanModify()) return;
    if (FBlobEditKind == bvkMemo) {
        SetBlobData(p->BlobText());
        // In text style the shown text follows the memo without counting as an edit.
        if (FBlobPaintStyle == bpsText) SetDisplayText(FBlobData);
    } else if (FBlobEditKind == bvkPicture) {
        if (dxIsPictureEmpty(p->GetPicture())) {
            SetBlobData("");
            // An empty picture also drops the graphic class, so the next load does not assume the
            // old one.
            PictureGraphicClass = nullptr;
        } else {
            // The graphic's class is kept so that GetEditValue and the next opening load the bytes
            // as that class.
            PictureGraphicClass = p->GetPicture()->GetGraphic()->ClassType();
            SetBlobData(dxPictureToString(p->GetPicture()));
        }
    }
    // Marked modified for memo and picture alike, even when the bytes did not change.
    SetModified(true);
}

void TdxInplaceBlobEdit::KeyDown(WORD& key, TShiftState shift) {
    // In a cell, Left and Right move to the neighbouring column (Left passes true) and are
    // consumed.
    if (IsInplace() && (key == VK_LEFT || key == VK_RIGHT)) {
        MoveFocusedColumn(key == VK_LEFT);
        key = 0;
        return;
    }
    // Delete is swallowed here and never reaches the base handler.
    if (key == VK_DELETE) {
        key = 0;
        return;
    }
    inherited::KeyDown(key, shift);
}

void TdxInplaceBlobEdit::KeyPress(char32_t& key) {
    // Typing on the cell starts the memo.
    if (FPopup && FPopup->HandleAllocated() && IsWindowVisible(FPopup->WindowHandle()) && FPopup->Focused() &&
        FPopup->GetText().empty())
        PostMessage(FPopup->WindowHandle(), WM_CHAR, WPARAM(key));
    // Every typed character is consumed, since the editor has no text window of its own.
    key = 0;
}

void TdxInplaceBlobEdit::Dispatch(TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) {
        inherited::Dispatch(m);
        // Added after the base answer, so arrows and all keys reach KeyDown instead of the
        // dialog's navigation.
        m.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        return;
    }
    inherited::Dispatch(m);
}
