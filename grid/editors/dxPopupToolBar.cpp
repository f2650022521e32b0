/*
 * Builds a floating tool window of seven flat speed buttons, and the persistent settings object
 * that describes such a tool bar. Each button's array index equals its TdxPopupToolBarButton
 * value. UpdateLayout sizes the form and places the chosen buttons, and PlaceNear and ShowToolBar
 * position and show it. UpdateButtons turns the public IsEmpty and IsReadOnly flags and the
 * clipboard into enabled states for the buttons and, when IsPopupMenu is set, the EditPopupMenu
 * items. A clipboard watcher reruns UpdateButtons on each change, and a click is reported through
 * OnToolButtonClick with the button's index. Clicks never activate the window, and it hides when
 * focus goes anywhere but the owner editor's window.
 */
#include "grid/editors/dxPopupToolBar.h"

#include <algorithm>

#include "grid/editors/dxCommon.h"
#include "grid/editors/dxGraphicEdit.h"
#include "grid/editors/dxStrings.h"
#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ClipboardWatch.h"
#include "platform/gui/Menus.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxPopupToolBarWindow, TPersistent)
KAROMIL_IMPLEMENT_CLASS(TdxPopupToolBar, TForm)

namespace {
// Resource names of the six built-in glyphs, in button order; the custom button has none.
const char* const kGlyphNames[] = {
    "DXTOOL_CUT", "DXTOOL_COPY", "DXTOOL_PASTE", "DXTOOL_DELETE", "DXTOOL_LOAD", "DXTOOL_SAVE"};

// Captions come from consecutive string ids, so index 2 reads dxSToolbarCaptionFirst + 2. Index 6,
// the custom button, gets no caption, and ButtonHint below gives it no hint the same way.
std::string ButtonCaption(int i) { return i < 6 ? dxLoadStr(dxSToolbarCaptionFirst + i) : std::string(); }
std::string ButtonHint(int i) { return i < 6 ? dxLoadStr(dxSToolbarHintFirst + i) : std::string(); }
bool Vertical(TdxPopupToolBarAlignment a) { return a == ptaLeft || a == ptaRight; }
}  // namespace

// --- the settings -------------------------------------------------------------------------------

TdxPopupToolBarWindow::TdxPopupToolBarWindow(TdxInplaceGraphicEdit* graphicEdit) : GraphicEdit(graphicEdit) {}
TdxPopupToolBarWindow::~TdxPopupToolBarWindow() = default;

// Created empty on the first read, so a reader always gets a bitmap to draw into;
// HasCustomButtonGlyph tests for one without creating it.
TBitmap* TdxPopupToolBarWindow::GetCustomButtonGlyph() {
    if (!FCustomButtonGlyph) FCustomButtonGlyph = std::make_unique<TBitmap>();
    return FCustomButtonGlyph.get();
}

// Null releases the stored glyph; any other bitmap is assigned into the owned one, which is
// created first if needed.
void TdxPopupToolBarWindow::SetCustomButtonGlyph(TBitmap* v) {
    if (!v) {
        FCustomButtonGlyph.reset();
        return;
    }
    GetCustomButtonGlyph()->Assign(v);
}

// The flag also goes to the attached editor's tool bar form, when an editor is attached.
void TdxPopupToolBarWindow::SetIsPopupMenu(bool v) {
    FIsPopupMenu = v;
    if (GraphicEdit) GraphicEdit->ToolBarForm()->IsPopupMenu = v;
}

// Sources of another class go to the inherited Assign. The glyph and IsPopupMenu go through their
// setters, so the glyph is copied or freed and the editor's tool bar receives the flag.
void TdxPopupToolBarWindow::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TdxPopupToolBarWindow*>(source);
    if (!s) {
        inherited::Assign(source);
        return;
    }
    FAlignment = s->FAlignment;
    FButtons = s->FButtons;
    FCustomButtonCaption = s->FCustomButtonCaption;
    SetCustomButtonGlyph(s->FCustomButtonGlyph.get());
    SetIsPopupMenu(s->FIsPopupMenu);
    FShowCaptions = s->FShowCaptions;
    FVisible = s->FVisible;
}

// --- the tool bar -------------------------------------------------------------------------------

TdxPopupToolBar::TdxPopupToolBar(TComponent* owner)
    : TForm(owner), ClipboardFormat(CF_PICTURE), FWatcher(std::make_unique<TClipboardWatcher>()) {
    // Kept across iterations: at i == 6 it still holds the bitmap loaded for the last built-in
    // button, which is then painted over.
    std::unique_ptr<TBitmap> glyph;
    // Buttons are created in enum order, so the index passed to OnToolButtonClick matches
    // TdxPopupToolBarButton.
    for (int i = 0; i < 7; ++i) {
        if (i < 6) {
            glyph = dxLoadEditorBitmap(kGlyphNames[i]);
        } else {
            // The custom button starts with a blank glyph of the same size.
            FillRect(glyph->Canvas()->Handle(), Rect(0, 0, glyph->GetWidth(), glyph->GetHeight()), clBtnFace);
        }
        auto* b = new TSpeedButton(this);
        b->SetCaption(ButtonCaption(i));
        b->SetHint(ButtonHint(i));
        b->SetGlyph(glyph.get());
        b->SetFlat(true);
        b->SetMargin(4);
        b->SetParent(this);
        b->OnClick = [this](TObject* sender) { ToolButtonClick(sender); };
        FToolButtons[size_t(i)] = b;
    }
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetBorderStyle(bsToolWindow);
    SetCaption(dxLoadStr(dxSToolbox));
    SetFormStyle(fsStayOnTop);
    SetShowHint(true);
    // Paste follows the clipboard while the tool bar exists.
    FWatcher->OnChange = [this] { UpdateButtons(); };
}

// Drops the clipboard watcher first, so no change notification reaches UpdateButtons while the
// form is torn down.
TdxPopupToolBar::~TdxPopupToolBar() { FWatcher.reset(); }

// Button states are refreshed as soon as the window exists, because the clipboard may have changed
// before it had one.
void TdxPopupToolBar::CreateWnd() {
    inherited::CreateWnd();
    UpdateButtons();
}

void TdxPopupToolBar::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // The click is processed, but the answer MA_NOACTIVATE keeps the activation with the editor.
    case WM_MOUSEACTIVATE:
        inherited::Dispatch(m);
        m.Result = MA_NOACTIVATE;
        return;
    // HiddenByUser then keeps ShowToolBar from showing the window again while the flag stays set.
    case WM_CLOSE:
        inherited::Dispatch(m);
        HiddenByUser = true;
        HideToolBar();
        return;
    case WM_ACTIVATE:
        // The editor's form keeps its active caption while the tool bar is used.
        if (auto* editor = dynamic_cast<TControl*>(GetOwner()))
            if (TCustomForm* form = GetParentForm(editor); form && form->HandleAllocated())
                SendMessage(form->WindowHandle(), WM_NCACTIVATE, 1);
        inherited::Dispatch(m);
        UpdateButtons();
        return;
    // Focus moving to the owner editor's own window keeps the tool bar up. Focus going anywhere
    // else, or no editor window to compare with, hides it.
    case WM_KILLFOCUS: {
        inherited::Dispatch(m);
        auto* editor = dynamic_cast<TWinControl*>(GetOwner());
        const HWND to = reinterpret_cast<HWND>(m.WParam);
        if (!editor || !editor->HandleAllocated() || to != editor->WindowHandle()) HideToolBar();
        return;
    }
    case CM_SHOWINGCHANGED: return;  // shown and hidden by ShowToolBar and HideToolBar only
    default: inherited::Dispatch(m);
    }
}

std::string TdxPopupToolBar::GetCustomCaption() const { return FToolButtons[ptbCustom]->GetCaption(); }

void TdxPopupToolBar::SetCustomCaption(const std::string& v) {
    FToolButtons[ptbCustom]->SetCaption(v);
    UpdateLayout();
}

void TdxPopupToolBar::SetCustomGlyph(TBitmap* v) {
    if (v && !v->Empty()) FToolButtons[ptbCustom]->SetGlyph(v);
}

void TdxPopupToolBar::SetToolBarAlignment(TdxPopupToolBarAlignment v) {
    if (v == FToolBarAlignment) return;
    FToolBarAlignment = v;
    UpdateLayout();
}

void TdxPopupToolBar::SetToolBarButtons(TdxPopupToolBarButtons v) {
    if (v == FToolBarButtons) return;
    FToolBarButtons = v;
    UpdateLayout();
}

// Puts the tool bar on the side given by the alignment and switches to the opposite side when it
// would leave the work area. Example for ptaLeft with p.X = 100, w = 150 and a work area starting
// at 0: x = -50 falls off, so x becomes 100 plus the editor's width.
void TdxPopupToolBar::PlaceNear(TPoint p, TSize editorSize) {
    const int w = GetWidth(), h = GetHeight();
    const TRect a = Screen->MonitorWorkArea(p);
    int x = p.X, y = p.Y;
    switch (FToolBarAlignment) {
    case ptaLeft:
        x = p.X - w;
        if (x < a.Left) x = p.X + editorSize.cx;
        break;
    case ptaRight:
        x = p.X + editorSize.cx;
        if (x + w > a.Right) x = p.X - w;
        break;
    case ptaTop:
        y = p.Y - h;
        if (y < a.Top) y = p.Y + editorSize.cy;
        break;
    case ptaBottom:
        y = p.Y + editorSize.cy;
        if (p.Y > a.Bottom) y = p.Y - h;
        break;
    }
    // Clamped to the right or bottom edge first and then to the left or top, so a tool bar larger
    // than the work area lines up with its left or top edge.
    x = std::max(std::min(x, a.Right - w), a.Left);
    y = std::max(std::min(y, a.Bottom - h), a.Top);
    SetBounds(x, y, w, h);
}

void TdxPopupToolBar::HideToolBar() {
    if (HandleAllocated()) ShowWindow(WindowHandle(), SW_HIDE);
}

void TdxPopupToolBar::ShowToolBar() {
    if (!CanShow || HiddenByUser) return;
    HandleNeeded();
    ShowWindow(WindowHandle(), SW_SHOWNOACTIVATE);
}

// Buttons are 22 px unless a vertical bar shows captions, when the height grows to the text height
// plus 9. Example with six buttons, text 13 high and a widest caption of 40: vertical with
// captions gives 63 by 132, and horizontal gives 138 by 22.
void TdxPopupToolBar::UpdateLayout() {
    const bool vertical = Vertical(FToolBarAlignment);
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    int s = 22;
    if (FShowCaptions && vertical) s = std::max(22, c->TextHeight("Wg") + 9);
    int widest = 0, n = 0;
    for (int i = 0; i < 7; ++i) {
        if (!FToolBarButtons.Contains(TdxPopupToolBarButton(i))) continue;
        TSpeedButton* b = FToolButtons[size_t(i)];
        // Horizontal or captionless layouts clear every caption. Only the six built-in captions
        // are reloaded here; the custom caption keeps whatever it holds.
        if (!FShowCaptions || !vertical) b->SetCaption("");
        else if (i != ptbCustom) b->SetCaption(ButtonCaption(i));
        widest = std::max(widest, c->TextWidth(b->GetCaption()));
        ++n;
    }
    int b = s + 1;
    if (vertical) {
        if (widest > 0) b += widest;
        SetClientWidth(b);
        SetClientHeight(s * n);
    } else {
        SetClientHeight(s);
        SetClientWidth(b * n);
    }
    FButtonHeight = s;
    int at = 0;
    for (int i = 0; i < 7; ++i) {
        TSpeedButton* button = FToolButtons[size_t(i)];
        if (!FToolBarButtons.Contains(TdxPopupToolBarButton(i))) {
            button->SetVisible(false);
            continue;
        }
        if (vertical) button->SetBounds(0, at * s, b, s);
        else button->SetBounds(at * b, 0, b, s);
        button->SetVisible(true);
        ++at;
    }
    UpdateButtons();
}

void TdxPopupToolBar::UpdateButtons() {
    const bool paste = !IsReadOnly && Clipboard()->HasFormat(ClipboardFormat);
    // States in button order: cut and delete need a picture and a writable editor, copy and save
    // need a picture, and load needs a writable editor. The custom button is always enabled.
    const bool states[7] = {
        !IsEmpty && !IsReadOnly, !IsEmpty, paste, !IsEmpty && !IsReadOnly, !IsReadOnly, !IsEmpty, true};
    for (int i = 0; i < 7; ++i) FToolButtons[size_t(i)]->SetEnabled(states[i]);
    if (!IsPopupMenu || !EditPopupMenu) return;
    // Menu items 0-3 and 5-6 take the states of buttons 0-5 (items 4 and 7 are separators).
    const int items[6] = {0, 1, 2, 3, 5, 6};
    TMenuItem* root = EditPopupMenu->GetItems();
    for (int i = 0; i < 6; ++i)
        if (items[i] < root->Count()) root->Items(items[i])->SetEnabled(states[i]);
}

void TdxPopupToolBar::ToolButtonClick(TObject* sender) {
    if (!OnToolButtonClick) return;
    for (int i = 0; i < 7; ++i)
        if (FToolButtons[size_t(i)] == sender) OnToolButtonClick(this, i);
}
