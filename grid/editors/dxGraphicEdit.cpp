/*
 * Paints and edits a picture cell. The shared class object sizes the cell and draws a picture, or
 * the value's text when the picture is empty, from a view data that the editor fills in
 * CreateViewData. The editor owns the TPicture, and every change to it passes through
 * PictureChanged. The picture commands (cut, copy, paste, clear, load, save, custom) are reached
 * by keys, by a context menu built once and re-shown on demand, or by the floating tool bar. All
 * of them end in ToolbarCommand, which refreshes the bar's state after each one.
 */
#include "grid/editors/dxGraphicEdit.h"

#include <algorithm>
#include <climits>

#include "grid/editors/dxExEdtr.h"
#include "grid/editors/dxPopupToolBar.h"
#include "grid/editors/dxStrings.h"
#include "grid/editors/dxUtils.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/ScopeGuard.h"

KAROMIL_IMPLEMENT_CLASS(TdxInplaceGraphicEdit, TdxInplaceEdit)

namespace {
// Factory handed out by GetViewDataClass, so that view data created through the class is always
// the graphic kind that Draw and CreateViewData look for.
std::unique_ptr<TdxEditViewData> NewGraphicViewData() { return std::make_unique<TdxGraphicEditViewData>(); }

// Brush in the window-frame colour, used for the one-pixel focus frame that Draw puts round a
// stand-alone (not in-place) editor.
TBrushData FrameBrush() {
    TBrushData b;
    b.Color = ColorToRGB(clWindowFrame);
    return b;
}
}  // namespace

// --- class operations ---------------------------------------------------------------------------

const TdxInplaceGraphicEditClass& dxInplaceGraphicEditClass() {
    // A function-local static, so every editor shares one class object.
    static const TdxInplaceGraphicEditClass instance;
    return instance;
}

TdxEditViewDataClass TdxInplaceGraphicEditClass::GetViewDataClass() const { return &NewGraphicViewData; }

void TdxInplaceGraphicEditClass::CalcViewInfo(
    const TdxEditViewData& viewData, bool autoSize, TdxEditViewInfo& viewInfo) const {
    const auto* vd = dynamic_cast<const TdxGraphicEditViewData*>(&viewData);
    // Auto-sizing is passed on only when there is a non-empty graphic view data; an empty picture
    // or foreign view data reaches the base with autoSize false.
    TdxInplaceEditClass::CalcViewInfo(viewData, autoSize && vd && !dxIsPictureEmpty(vd->Picture), viewInfo);
}

void TdxInplaceGraphicEditClass::GetButtonsRect(const TdxEditViewData& viewData, TRect& rect) const {
    const auto* vd = dynamic_cast<const TdxGraphicEditViewData*>(&viewData);
    if (vd && !dxIsPictureEmpty(vd->Picture)) {
        // The rectangle starts at the origin, so only the picture's width and height matter to the
        // auto-size.
        rect = Rect(0, 0, vd->Picture->GetWidth(), vd->Picture->GetHeight());
        return;
    }
    TdxInplaceEditClass::GetButtonsRect(viewData, rect);
}

bool TdxInplaceGraphicEditClass::Draw(HDC dc, const TRect& rect, TdxEditViewData& viewData, bool windowPaint) const {
    auto* vd = dynamic_cast<TdxGraphicEditViewData*>(&viewData);
    if (!vd) return TdxInplaceEditClass::Draw(dc, rect, viewData, windowPaint);
    TPicture* picture = vd->Picture;
    const bool empty = dxIsPictureEmpty(picture);
    // A measuring pass draws nothing. A stretched picture reports height 0 because it takes
    // whatever height it is given, and so does an empty picture.
    if (vd->MeasureOnly) {
        vd->MeasuredLineCount = 1;
        vd->MeasuredHeight = vd->Stretch || empty ? 0 : picture->GetHeight();
        return true;
    }
    // A lent work bitmap takes the drawing and is copied at once (no flicker under a shadow).
    const bool toWork = !vd->Transparent && vd->WorkBitmap;
    // Without a work bitmap, or when transparent (the cell's background must show through),
    // drawing goes straight to dc in the caller's coordinates.
    HDC target = dc;
    TRect area = rect;
    if (toWork) {
        // The work bitmap is drawn in its own coordinates from (0,0), so area is moved there; the
        // result is blitted back to rect at the end.
        dxEnsureBitmapSize(vd->WorkBitmap, rect.Width(), rect.Height());
        target = vd->WorkBitmap->Canvas()->Handle();
        area = Rect(0, 0, rect.Width(), rect.Height());
    }
    // The clip changes made below are undone by RestoreDC, both on the normal path and, through
    // the guard, if drawing throws.
    const int saved = SaveDC(target);
    auto restore = OnScopeExit([&] { RestoreDC(target, saved); });
    // The focus frame is drawn only by a stand-alone editor that has focus; the frame takes one
    // pixel off each side of the area.
    const bool frame = !IsInplace() && vd->HasFocus;
    if (empty) {
        if (frame) {
            FrameRect(target, area, FrameBrush());
            InflateRect(area, -1, -1);
        }
        // A null value shows nothing; any other value is drawn as centred text.
        const std::string text = VarIsNull(vd->Value) ? std::string() : VarToStr(vd->Value);
        if (!text.empty()) {
            uint16_t flags = dxCellTextCenter | dxCellTextVCenter;
            if (vd->Transparent) flags |= dxCellTextNoFill;
            dxDrawCellText(
                target, text, 0, area, area, flags, vd->BrushHandle, vd->FontHandle, vd->BackColor, vd->FontColor);
        } else if (!vd->Transparent) {
            // Without text, an opaque cell is still filled so that old content does not remain.
            FillRect(target, area, vd->BrushHandle);
        }
    } else {
        if (frame) {
            FrameRect(target, area, FrameBrush());
            InflateRect(area, -1, -1);
        }
        // Clipping to the area keeps a natural-size picture larger than the cell, or one shifted
        // by a negative centring offset, inside the cell.
        IntersectClipRect(target, area.Left, area.Top, area.Right, area.Bottom);
        const TRect content = Rect(area.Left + vd->TextMargins.Left, area.Top + vd->TextMargins.Top,
            area.Right - vd->TextMargins.Right, area.Bottom - vd->TextMargins.Bottom);
        const int w = picture->GetWidth(), h = picture->GetHeight();
        TRect dest;
        if (vd->Stretch) {
            // The destination comes from dxFitRect applied to the content rectangle and the
            // picture's pixel size.
            dest = dxFitRect(content, w, h);
        } else {
            dest = Rect(content.Left, content.Top, content.Left + w, content.Top + h);
            // Centring can give a negative offset. For example, content 100 wide and a picture 60
            // wide gives (100 - 60) / 2 = 20; a picture 140 wide gives -20 and is clipped on both
            // sides.
            if (vd->Center) OffsetRect(dest, (content.Width() - w) / 2, (content.Height() - h) / 2);
        }
        TGraphic* graphic = picture->GetGraphic();
        // An opaque graphic is drawn first and then cut out of the clip, so the background fill
        // touches only the pixels round it. A transparent graphic needs the background underneath,
        // so it is filled first.
        if (!graphic->GetTransparent()) {
            target->StretchDraw(dest, graphic);
            ExcludeClipRect(target, dest.Left, dest.Top, dest.Right, dest.Bottom);
            if (!vd->Transparent) FillRect(target, area, vd->BrushHandle);
        } else {
            if (!vd->Transparent) FillRect(target, area, vd->BrushHandle);
            target->StretchDraw(dest, graphic);
        }
    }
    // Restored by hand before the shadow so that the halftone covers the whole cell, including the
    // picture that was excluded from the clip; Release stops the guard from restoring a second
    // time.
    RestoreDC(target, saved);
    restore.Release();
    if (vd->ShadowSelection)
        dxDrawHalftoneRect(target, toWork ? Rect(0, 0, rect.Width(), rect.Height()) : rect, vd->ShadowSelectionColor);
    if (toWork) BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), target, 0, 0, SRCCOPY);
    return true;
}

// --- the editor ---------------------------------------------------------------------------------

TdxInplaceGraphicEdit::TdxInplaceGraphicEdit(TComponent* owner, const TdxInplaceEditClass& editClass)
    : TdxInplaceEdit(owner, editClass), FPicture(std::make_unique<TPicture>()), FClipboardFormat(CF_PICTURE) {
    // Default size 140 by 100; auto-size is off because the picture's size is not meant to size
    // the editor itself.
    FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks};
    SetAutoSize(false);
    SetParentColor(false);
    SetBounds(GetLeft(), GetTop(), 140, 100);
    // Every change to the picture (assigning, loading, pasting, clearing) arrives here and goes
    // through PictureChanged.
    FPicture->OnChange = [this](TObject*) { PictureChanged(); };
    FToolBarForm = new TdxPopupToolBar(this);
    FToolBarForm->OnToolButtonClick = [this](TObject*, int index) { ToolbarCommand(index); };
    FToolBarForm->IsPopupMenu = true;
    FPopupToolBar = std::make_unique<TdxPopupToolBarWindow>(this);
}

// The tool bar objects go first, and the picture's change handler is cleared before FPicture is
// destroyed after this body, so its destruction cannot call back into this editor.
TdxInplaceGraphicEdit::~TdxInplaceGraphicEdit() {
    FPopupToolBar.reset();
    delete FToolBarForm;
    FToolBarForm = nullptr;
    FPicture->OnChange = nullptr;
}

TGraphic* TdxInplaceGraphicEdit::EditGraphic() { return FPicture->GetGraphic(); }

void TdxInplaceGraphicEdit::SetCenter(bool v) {
    if (v == FCenter) return;
    FCenter = v;
    PictureChanged();
}

void TdxInplaceGraphicEdit::SetStretch(bool v) {
    if (v == FStretch) return;
    FStretch = v;
    PictureChanged();
}

void TdxInplaceGraphicEdit::SetGraphicTransparency(TdxGraphicEditTransparency v) {
    if (v == FGraphicTransparency) return;
    FGraphicTransparency = v;
    // The restyle and the new transparency are applied, but FInternalChanging keeps this from
    // reporting a change or setting Modified.
    TRollback<bool> internal(FInternalChanging, true);
    PictureChanged();
}

void TdxInplaceGraphicEdit::SetPopupToolbarPosStored(bool v) {
    FPopupToolbarPosStored = v;
    // Turning storage off forgets the stored place, so the bar next opens beside the editor.
    if (!v) {
        FToolbarPos = dxNoToolbarPos;
        FToolbarPlacedByUser = false;
    }
}

void TdxInplaceGraphicEdit::PictureChanged() {
    // Restyling and applying the transparency happen on every change. Change and Modified are
    // reported only for changes that do not come from setting the value or the transparency, and
    // not while loading.
    StyleChanged();
    dxApplyGraphicTransparency(FPicture.get(), FGraphicTransparency);
    if (FInternalChanging || GetComponentState().Contains(csLoading)) return;
    Change();
    SetModified(true);
}

void TdxInplaceGraphicEdit::DoCustomClick() {
    if (OnCustomClick) OnCustomClick(this);
}

void TdxInplaceGraphicEdit::DoAssignPicture(TPicture*& picture) {
    if (OnAssignPicture) OnAssignPicture(this, picture);
}

TGraphicClass TdxInplaceGraphicEdit::GetGraphicClass() {
    TGraphicClass c = nullptr;
    if (OnGetGraphicClass) OnGetGraphicClass(this, c);
    return c;
}

void TdxInplaceGraphicEdit::SetEditValue(const Variant& value) {
    const bool modified = GetModified();
    // The Modified flag is put back on exit, and the internal flag stops PictureChanged from
    // reporting, so loading a value from the host never counts as an edit.
    auto keep = OnScopeExit([&] { SetModified(modified); });
    TRollback<bool> internal(FInternalChanging, true);
    // An empty string clears the picture; anything else is decoded with the class that
    // OnGetGraphicClass supplies (nullptr when there is no handler).
    if (value.IsString() && value.RawString().empty()) FPicture->Assign(nullptr);
    else dxLoadPictureFromValue(FPicture.get(), GetGraphicClass(), value);
}

void TdxInplaceGraphicEdit::GetEditValue(Variant& value) {
    TPicture* p = FPicture.get();
    DoAssignPicture(p);
    // Sound: the graphic travels as its object handle, never as a pointer cut to 32 bits.
    TGraphic* g = FPicture->GetGraphic();
    value = Variant(int32_t(g ? g->Handle() : 0));
}

void TdxInplaceGraphicEdit::GetDisplayValue(Variant& value, bool) { value = Variant(GetText()); }

std::unique_ptr<TdxEditViewData> TdxInplaceGraphicEdit::CreateViewData(bool forPaint) {
    auto vd = inherited::CreateViewData(forPaint);
    // Filled only when the base produced graphic view data, which the class's factory ensures.
    if (auto* d = dynamic_cast<TdxGraphicEditViewData*>(vd.get())) {
        d->Center = FCenter;
        d->QuickDraw = FQuickDraw;
        d->Stretch = FStretch;
        // Sound: an editor painting itself shows its own picture; there is no separate
        // picture of a data definition in this system.
        d->Picture = FPicture.get();
    }
    return vd;
}

// Focus inside the tool bar counts as the editor's own.
bool TdxInplaceGraphicEdit::IsFocused() { return inherited::IsFocused() || (FToolBarForm && FToolBarForm->Focused()); }

void TdxInplaceGraphicEdit::FocusLost(HWND newFocus) {
    // The bar stays up when focus moves into the bar's own window, and is hidden for any other
    // target.
    if (FToolBarForm && !(FToolBarForm->HandleAllocated() && newFocus == FToolBarForm->WindowHandle()))
        FToolBarForm->HideToolBar();
    inherited::FocusLost(newFocus);
}

void TdxInplaceGraphicEdit::FocusChanged() {
    inherited::FocusChanged();
    // With double-click activation the bar appears only on a double click in MouseDown; otherwise
    // it appears on every focus change.
    if (!FDblClickActivate) ShowToolBarNow();
}

void TdxInplaceGraphicEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    if (FDblClickActivate && shift.Contains(ssDouble)) ShowToolBarNow();
}

// --- commands -----------------------------------------------------------------------------------

void TdxInplaceGraphicEdit::ClearPicture() {
    if (CanModify()) FPicture->SetGraphic(nullptr);
}

void TdxInplaceGraphicEdit::CopyPicture() {
    if (FPicture->GetGraphic()) Clipboard()->AssignPicture(FPicture.get());
}

void TdxInplaceGraphicEdit::CutPicture() {
    // A cut always copies, but clears only an editable editor; ClearPicture also checks CanModify.
    CopyPicture();
    if (IsTextEditable()) ClearPicture();
}

void TdxInplaceGraphicEdit::PastePicture() {
    // Paste needs an editable editor, the configured clipboard format present and permission to
    // modify; otherwise it does nothing.
    if (!IsTextEditable() || !Clipboard()->HasFormat(FClipboardFormat) || !CanModify()) return;
    Clipboard()->GetPicture(FPicture.get());
}

void TdxInplaceGraphicEdit::LoadPicture() {
    if (!CanModify()) return;
    TOpenPictureDialog dialog(nullptr);
    // Without a custom filter the dialog keeps its own default filter.
    if (!FCustomFilter.empty()) dialog.SetFilter(FCustomFilter);
    if (dialog.Execute()) FPicture->LoadFromFile(dialog.GetFileName());
}

void TdxInplaceGraphicEdit::SavePicture() {
    TGraphic* g = FPicture->GetGraphic();
    if (!g) return;
    TSavePictureDialog dialog(nullptr);
    // For saving, the filter and the default extension come from the class of the current graphic,
    // unless a custom filter is set.
    dialog.SetFilter(!FCustomFilter.empty() ? FCustomFilter : GraphicFilter(g->ClassType()));
    dialog.SetDefaultExt(GraphicExtension(g->ClassType()));
    if (dialog.Execute()) FPicture->SaveToFile(dialog.GetFileName());
}

void TdxInplaceGraphicEdit::ToolbarCommand(int index) {
    switch (index) {
    case 0: CutPicture(); break;
    case 1: CopyPicture(); break;
    case 2: PastePicture(); break;
    case 3: ClearPicture(); break;
    case 4: LoadPicture(); break;
    case 5: SavePicture(); break;
    case 6: DoCustomClick(); break;
    // An unknown index, such as the INT_MAX tag of a menu separator, returns before the bar is
    // refreshed.
    default: return;
    }
    // Re-preparing after each command brings the bar's empty and read-only state up to date with
    // the picture.
    PrepareToolBar();
    FToolBarForm->UpdateLayout();
}

void TdxInplaceGraphicEdit::KeyDown(WORD& key, TShiftState shift) {
    // In place, Left and Right move the grid's focused column, since a picture has no caret to
    // move.
    if (IsInplace() && (key == VK_LEFT || key == VK_RIGHT)) MoveFocusedColumn(key == VK_LEFT);
    // The clipboard keys are told before the base's handling, which drops editing keys of a
    // read-only editor: Shift+Delete still copies there, and each command checks what it may do.
    const bool shiftOnly = shift == TShiftState{ssShift}, ctrlOnly = shift == TShiftState{ssCtrl};
    // The shift state must match exactly, so for example Ctrl+Shift+Insert triggers none of the
    // three commands.
    const bool paste = key == VK_INSERT && shiftOnly, copy = key == VK_INSERT && ctrlOnly,
               cut = key == VK_DELETE && shiftOnly;
    inherited::KeyDown(key, shift);
    if (paste) PastePicture();
    else if (copy) CopyPicture();
    else if (cut) CutPicture();
}

void TdxInplaceGraphicEdit::KeyPress(char32_t& key) {
    inherited::KeyPress(key);
    // The three character codes map to copy, paste and cut, and each command still checks whether
    // it may act.
    switch (key) {
    case 3: CopyPicture(); break;
    case 22: PastePicture(); break;
    case 24: CutPicture(); break;
    default: break;
    }
}

// --- the tool bar and the menu ------------------------------------------------------------------

void TdxInplaceGraphicEdit::PrepareToolBar() {
    TdxPopupToolBar* bar = FToolBarForm;
    TdxPopupToolBarWindow* s = FPopupToolBar.get();
    if (s->GetIsPopupMenu()) {
        // The menu is built once and then reused. Its nine items are in the order cut, copy,
        // paste, delete, separator, load, save, separator, custom; only the first six get a
        // caption and image from the tool bar texts.
        if (!bar->EditPopupMenu) {
            bar->EditPopupMenu = std::make_unique<TPopupMenu>(nullptr);
            bar->EditPopupMenu->SetImages(dxToolbarImages());
            const int tags[] = {0, 1, 2, 3, INT_MAX, 4, 5, INT_MAX, 6};
            for (int tag : tags) {
                auto* item = new TMenuItem(bar->EditPopupMenu.get());
                item->SetTag(tag);
                if (tag == INT_MAX) {
                    item->SetCaption("-");
                } else if (tag < 6) {
                    item->SetCaption(dxToolbarText(TdxPopupToolBarButton(tag)).Caption);
                    item->SetImageIndex(tag);
                }
                item->OnClick = [this](TObject* sender) { ToolbarCommand(static_cast<TMenuItem*>(sender)->GetTag()); };
                bar->EditPopupMenu->GetItems()->Add(item);
            }
        }
        TMenuItem* root = bar->EditPopupMenu->GetItems();
        const TdxPopupToolBarButtons b = s->GetButtons();
        // Maps each menu item to a button. The value -1 marks the separator shown when Load or
        // Save is present, and -2 the one shown with the custom item.
        const int buttonOfItem[] = {0, 1, 2, 3, -1, 4, 5, -2, 6};
        for (int i = 0; i < 9; ++i) {
            const int k = buttonOfItem[i];
            bool visible = k >= 0 ? b.Contains(TdxPopupToolBarButton(k)) : false;
            if (k == -1) visible = b.Contains(ptbLoad) || b.Contains(ptbSave);
            if (k == -2) visible = b.Contains(ptbCustom);
            root->Items(i)->SetVisible(visible);
        }
        // Item 8, the custom command, takes its caption from the window settings on every call.
        root->Items(8)->SetCaption(s->GetCustomButtonCaption());
    } else {
        bar->CanShow = s->GetVisible();
        bar->SetCustomCaption(s->GetCustomButtonCaption());
        if (s->HasCustomButtonGlyph()) bar->SetCustomGlyph(s->GetCustomButtonGlyph());
        bar->GetFont()->Assign(GetFont());
        bar->SetShowCaptions(s->GetShowCaptions());
        bar->SetToolBarAlignment(s->GetAlignment());
        bar->SetToolBarButtons(s->GetButtons());
    }
    // Both modes share the clipboard format, the empty state and the read-only state that the bar
    // and menu use to enable their commands.
    bar->ClipboardFormat = FClipboardFormat;
    bar->IsEmpty = dxIsPictureEmpty(FPicture.get());
    bar->IsReadOnly = !IsTextEditable();
}

void TdxInplaceGraphicEdit::ShowToolBarNow() {
    if (FPopupToolBar->GetIsPopupMenu() || !FPopupToolBar->GetVisible()) return;
    PrepareToolBar();
    TdxPopupToolBar* bar = FToolBarForm;
    const TPoint at = Point(bar->GetLeft(), bar->GetTop());
    // The user moved the tool bar since it was last placed: that place is kept.
    if (!(FLastToolbarPos == dxNoToolbarPos) && !(at == FLastToolbarPos)) {
        FToolbarPos = at;
        FToolbarPlacedByUser = FPopupToolbarPosStored;
    }
    // A host sets the tool bar place afresh for every cell it edits (a grid column passes its
    // own, usually none); the place the user chose stays, or the bar would jump back beside the
    // editor from the second cell on after the user moved it.
    if (FToolbarPos == dxNoToolbarPos && FToolbarPlacedByUser && FPopupToolbarPosStored) FToolbarPos = at;
    bar->UpdateLayout();
    // With no stored place, or with storage off, the bar is put beside the editor's screen
    // rectangle, and the user's earlier placement is forgotten.
    if (!FPopupToolbarPosStored || FToolbarPos == dxNoToolbarPos) {
        bar->PlaceNear(ClientToScreen(Point(0, 0)), TSize{GetWidth(), GetHeight()});
        FToolbarPlacedByUser = false;
    } else if (!(at == FToolbarPos)) {  // already there when the user left it there
        bar->SetBounds(FToolbarPos.X, FToolbarPos.Y, bar->GetWidth(), bar->GetHeight());
    }
    bar->HiddenByUser = false;
    bar->ShowToolBar();
    // Remembers where the bar was shown, so that the next call can tell whether the user has moved
    // it since.
    FLastToolbarPos = Point(bar->GetLeft(), bar->GetTop());
}

void TdxInplaceGraphicEdit::ContextMenu(TMessage& m) {
    inherited::Dispatch(m);
    // A result the base set, a tool-bar mode, or a popup menu on this control or any parent all
    // take precedence over the picture menu.
    if (m.Result != 0 || !FPopupToolBar->GetIsPopupMenu()) return;
    for (TControl* c = this; c; c = c->GetParent())
        if (c->GetPopupMenu()) return;
    // The message packs signed screen coordinates; (-1,-1) means the menu was asked for from the
    // keyboard, so it opens at the editor's top-left corner.
    TPoint p = Point(int16_t(LoWord(DWORD(m.LParam))), int16_t(HiWord(DWORD(m.LParam))));
    if (p.X == -1 && p.Y == -1) p = ClientToScreen(Point(0, 0));
    PrepareToolBar();
    FToolBarForm->UpdateLayout();
    FToolBarForm->EditPopupMenu->Popup(p.X, p.Y);
}

void TdxInplaceGraphicEdit::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_CONTEXTMENU: ContextMenu(m); return;
    case WM_GETDLGCODE:
        inherited::Dispatch(m);
        // In place, the editor asks for arrows and all keys, so its KeyDown receives Left, Right
        // and the clipboard keys instead of the dialog handling them.
        if (IsInplace()) m.Result |= DLGC_WANTARROWS | DLGC_WANTALLKEYS;
        return;
    default: inherited::Dispatch(m);
    }
}
