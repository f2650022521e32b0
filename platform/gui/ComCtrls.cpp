/*
 * Implements canvas-drawn common controls (tab and page controls, status bar, tool bar, up-down,
 * progress bar, tree view) plus a track bar and a date picker backed by Qt widgets, and registers
 * each class's published properties and events. TCustomTabControl owns tab geometry, painting,
 * keyboard and mouse selection, and asks its subclasses about tabs through ShownTabCount,
 * ShownTabCaption, ShownTabIndex and SelectShownTab; TTabControl answers from a string list,
 * TPageControl from its TTabSheet children, which keep a back pointer to it. TTreeNodes owns the
 * nodes, and TCustomTreeView caches the visible rows, rebuilding them after each Changed.
 */
#include "platform/gui/ComCtrls.h"

#include <QtWidgets/QDateEdit>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtEntry.h"
#include "platform/gui/ScrollCodes.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/classes/List.h"

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomTabControl, TCustomControl, {
    p.Event("OnChange", &Self::OnChange, "TNotifyEvent");
    p.Event("OnChanging", &Self::OnChanging, "TTabChangingEvent");
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TTabControl, TCustomTabControl, {
    KAROMIL_PROP(Tabs);
    KAROMIL_PROP(TabIndex).Default(-1);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TTabSheet, TCustomControl, {
    KAROMIL_PROP(PageControl);
    KAROMIL_PROP(PageIndex);
    KAROMIL_PROP(TabVisible).Default(1);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TPageControl, TCustomTabControl, {
    KAROMIL_PROP(ActivePage);
    KAROMIL_PROP(ActivePageIndex);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TStatusPanel, TCollectionItem, {
    KAROMIL_PROP(Text);
    KAROMIL_PROP(Width).Default(50);
    KAROMIL_PROP(Alignment).Default(taLeftJustify);
})
KAROMIL_IMPLEMENT_CLASS(TStatusPanels, TCollection)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TStatusBar, TCustomControl, {
    KAROMIL_PROP(Panels);
    KAROMIL_PROP(SimplePanel).Default(0);
    KAROMIL_PROP(SimpleText);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TToolButton, TGraphicControl, {
    KAROMIL_PROP(Style).Default(tbsButton);
    KAROMIL_PROP(Grouped).Default(0);
    KAROMIL_PROP(Down).Default(0);
    KAROMIL_PROP(ImageIndex).Default(-1);
    KAROMIL_PROP(DropdownMenu);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TToolBar, TCustomControl, {
    KAROMIL_PROP(ButtonWidth).Default(23);
    KAROMIL_PROP(ButtonHeight).Default(22);
    KAROMIL_PROP(Flat).Default(0);
    KAROMIL_PROP(ShowCaptions).Default(0);
    KAROMIL_PROP(Wrapable).Default(1);
    KAROMIL_PROP(AutoSize).Default(0);
    KAROMIL_PROP(Images);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TUpDown, TCustomControl, {
    KAROMIL_PROP(Associate);
    KAROMIL_PROP(Min).Default(0);
    KAROMIL_PROP(Max).Default(100);
    KAROMIL_PROP(Position).Default(0);
    KAROMIL_PROP(Wrap).Default(0);
    p.Event("OnClick", &Self::OnClickButton, "TUDClickEvent");
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TProgressBar, TCustomControl, {
    KAROMIL_PROP(Min).Default(0);
    KAROMIL_PROP(Max).Default(100);
    KAROMIL_PROP(Position).Default(0);
    KAROMIL_PROP(Step).Default(10);
})
KAROMIL_IMPLEMENT_CLASS(TTreeNode, TPersistent)
KAROMIL_IMPLEMENT_CLASS(TTreeNodes, TPersistent)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TCustomTreeView, TCustomControl, {
    KAROMIL_PROP(ReadOnly).Default(0);
    KAROMIL_PROP(HideSelection).Default(1);
    KAROMIL_PROP(Indent).Default(19);
    KAROMIL_PROP(ShowRoot).Default(1);
    p.Event("OnChange", &Self::OnChange, "TTVChangedEvent");
})
KAROMIL_IMPLEMENT_CLASS(TTreeView, TCustomTreeView)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TDateTimePicker, TWidgetControl, {
    KAROMIL_PROP(Date, TypeInfoDateTime());
    KAROMIL_PROP(DateFormat).Default(dfShort);
    p.Event("OnChange", &Self::OnChange, "TNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TTrackBar, TWidgetControl, {
    KAROMIL_PROP(Min).Default(0);
    KAROMIL_PROP(Max).Default(10);
    KAROMIL_PROP(Position).Default(0);
    p.Event("OnChange", &Self::OnChange, "TNotifyEvent");
})

namespace {
// A modifier counts as held when either the message's key data or the live key state reports it; a
// negative GetKeyState result means the key is down.
bool CtrlHeld(LPARAM keyData) { return KeyDataToShiftState(keyData).Contains(ssCtrl) || GetKeyState(VK_CONTROL) < 0; }
bool ShiftHeld(LPARAM keyData) { return KeyDataToShiftState(keyData).Contains(ssShift) || GetKeyState(VK_SHIFT) < 0; }
}  // namespace

// --- tabs ------------------------------------------------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent* owner) : TCustomControl(owner) {
    FControlStyle.Include(csAcceptsControls).Include(csDoubleClicks).Include(csOpaque);
    SetColor(clBtnFace);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TCustomTabControl::~TCustomTabControl() = default;

// The font is assigned first so the height is measured in the control's own font; 8 pixels of
// padding are added, so 13-pixel text gives tabs 21 pixels high.
int TCustomTabControl::TabHeight() const {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    return c->TextHeight("Áy") + 8;
}

// Tabs run left to right from x = 2, each as wide as its caption without the hotkey marker plus
// 16. With caption widths 40 and 30, tab 0 is (2,2,58,h) and tab 1 is (58,2,104,h). The loop
// always ends because index was checked against ShownTabCount first.
TRect TCustomTabControl::TabRect(int index) const {
    if (index < 0 || index >= ShownTabCount()) return {};
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    const int h = TabHeight();
    int x = 2;
    for (int i = 0;; ++i) {
        const int w = c->TextWidth(StripHotkey(ShownTabCaption(i))) + 16;
        if (i == index) return Rect(x, 2, x + w, h);
        x += w;
    }
}

// Linear hit test over the shown tabs; -1 for any point outside them, the page area included.
int TCustomTabControl::IndexOfTabAt(int x, int y) const {
    for (int i = 0; i < ShownTabCount(); ++i) {
        if (PtInRect(TabRect(i), Point(x, y))) return i;
    }
    return -1;
}

// The client area below the tab strip, shrunk by 4 on every side: a 289x193 control with 21-pixel
// tabs gives (4,25,285,189).
TRect TCustomTabControl::DisplayRect() const {
    TRect r = GetClientRect();
    r.Top = TabHeight();
    InflateRect(r, -4, -4);
    return r;
}

void TCustomTabControl::AlignControls(TControl* control, TRect& rect) {
    // Aligned children are laid out inside the page area, so an alClient child does not cover the
    // tabs.
    rect = DisplayRect();
    TCustomControl::AlignControls(control, rect);
}

bool TCustomTabControl::CanChange() {
    bool allow = true;
    // OnChanging may set allow to false to veto the switch.
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

// Out-of-range indexes and the tab already shown do nothing; the veto is asked before selecting
// and OnChange fires only after it, so OnChanging sees the old tab and OnChange the new one.
void TCustomTabControl::UserSelect(int shownIndex) {
    if (shownIndex < 0 || shownIndex >= ShownTabCount() || shownIndex == ShownTabIndex()) return;
    if (!CanChange()) return;
    SelectShownTab(shownIndex);
    Change();
}

// Wraps around at both ends: with 3 tabs, backward from tab 0 goes to tab 2. With no tab selected
// either direction picks tab 0.
void TCustomTabControl::SelectNextTab(bool goForward) {
    const int n = ShownTabCount();
    if (n == 0) return;
    const int cur = ShownTabIndex();
    int next = cur < 0 ? 0 : goForward ? (cur + 1) % n : (cur + n - 1) % n;
    UserSelect(next);
}

void TCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The base handler runs first, so mouse-down events fire before the tab switches; a click
    // outside every tab changes nothing.
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    const int i = IndexOfTabAt(x, y);
    if (i < 0) return;
    if (CanFocus() && !Focused()) SetFocus();
    UserSelect(i);
}

void TCustomTabControl::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // Only unmodified Left and Right are used; zeroing key marks it consumed so nothing else acts
    // on it.
    if (shift.Empty() && (key == VK_LEFT || key == VK_RIGHT)) {
        SelectNextTab(key == VK_RIGHT);
        key = 0;
    }
}

void TCustomTabControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // Asking for arrow keys keeps dialog navigation from taking Left and Right before KeyDown sees
    // them.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case CM_DIALOGKEY:
        // Ctrl+Tab pages through the tabs while the focus is anywhere inside.
        if (m.WParam == VK_TAB && CtrlHeld(m.LParam)) {
            TCustomForm* f = GetParentForm(this);
            TWinControl* active = f ? f->GetActiveControl() : nullptr;
            // The active control must be this control or lie inside it, pages included; Shift
            // reverses the direction. Result 1 and the early return mark the key as used, so the
            // base dispatch never sees it.
            if (active && (active == this || ContainsControl(active))) {
                SelectNextTab(!ShiftHeld(m.LParam));
                m.Result = 1;
                return;
            }
        }
        break;
    case CM_DIALOGCHAR:
        // A tab's "&" accelerator selects it; the pages' controls are asked after the tabs.
        for (int i = 0; i < ShownTabCount(); ++i) {
            // The first shown tab whose hotkey matches wins; a control that cannot take focus
            // ignores accelerators and passes the character on.
            if (IsAccel(m.WParam, ShownTabCaption(i)) && CanFocus()) {
                UserSelect(i);
                m.Result = 1;
                return;
            }
        }
        break;
    case CM_FOCUSCHANGED:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // Focus changes repaint the focus rectangle on the selected tab, and a new font changes every
    // tab's size.
    case CM_FONTCHANGED: Invalidate(); break;
    default: break;
    }
    TCustomControl::Dispatch(m);
}

// Paints the background, then a raised frame around the page area starting at the tab height, then
// the tabs on top of it.
void TCustomTabControl::Paint() {
    TCanvas* c = Canvas();
    const TRect client = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(client);
    const int h = TabHeight();
    TRect frame = Rect(0, h, client.Right, client.Bottom);
    TRect e = frame;
    DrawEdge(c->Handle(), e, EDGE_RAISED, BF_RECT);
    c->Font()->Assign(GetFont());
    const int sel = ShownTabIndex();
    for (int i = 0; i < ShownTabCount(); ++i) {
        TRect r = TabRect(i);
        if (i == sel) {
            // The selected tab grows 2 pixels left, up and right so it stands out from its
            // neighbours.
            r.Left -= 2;
            r.Top -= 2;
            r.Right += 2;
        }
        // The selected tab's fill reaches one pixel into the frame, covering the frame's top line
        // so that tab looks joined to the page.
        r.Bottom = h + (i == sel ? 1 : 0);
        c->Brush()->SetColor(GetColor());
        c->FillRect(r);
        TRect edge = r;
        DrawEdge(c->Handle(), edge, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        // Captions are drawn transparently over the tab fill; the solid brush is restored for the
        // next tab's FillRect.
        c->Brush()->SetStyle(bsClear);
        TRect text = r;
        text.Top += 1;
        DrawText(c->Handle(), ShownTabCaption(i), -1, text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        c->Brush()->SetStyle(bsSolid);
        if (i == sel && Focused()) {
            TRect fr = r;
            InflateRect(fr, -3, -3);
            c->DrawFocusRect(fr);
        }
    }
}

// --- TTabControl -----------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TCustomTabControl(owner), FTabs(std::make_unique<TStringList>()) {
    // Every edit of the tab list goes through TabsChanged, which keeps FTabIndex within the list.
    FTabs->OnChange = [this](TObject* s) { TabsChanged(s); };
}

// Unhooks the list before it is destroyed with the other members, after this body, so no OnChange
// reaches this control then.
TTabControl::~TTabControl() { FTabs->OnChange = nullptr; }

int TTabControl::ShownTabCount() const { return FTabs->Count(); }
std::string TTabControl::ShownTabCaption(int index) const { return FTabs->Strings(index); }

// A shrinking list moves the index to the last tab (index 4 with 2 tabs becomes 1, an emptied list
// -1); a list that gains tabs while none is selected selects tab 0. Neither case fires OnChanging
// or OnChange.
void TTabControl::TabsChanged(TObject*) {
    if (FTabIndex >= FTabs->Count()) FTabIndex = FTabs->Count() - 1;
    if (FTabIndex < 0 && FTabs->Count() > 0) FTabIndex = 0;
    Invalidate();
}

void TTabControl::SetTabIndex(int v) {
    // Unlike TabsChanged, an out-of-range value means no selection rather than the nearest tab;
    // setting the index in code fires no events, only UserSelect does.
    if (v < -1 || v >= FTabs->Count()) v = -1;
    FTabIndex = v;
    Invalidate();
}

// --- TTabSheet -------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) {
    // A sheet stays hidden until its page control makes it the active page, and fills the page
    // area through alClient.
    FControlStyle.Include(csAcceptsControls).Include(csOpaque);
    FParentColor = false;
    SetColor(clBtnFace);
    SetVisible(false);
    SetAlign(alClient);
}

TTabSheet::~TTabSheet() {
    // Leaves the page control's list so it keeps no pointer to a destroyed sheet.
    if (FPageControl) FPageControl->RemovePage(this);
}

// The old page control drops the sheet before the reparent and the new one takes it in afterwards,
// once the sheet is its child. Moving to any other parent only removes it; setting the same page
// control again leaves the list alone.
void TTabSheet::SetParent(TWinControl* parent) {
    auto* pc = dynamic_cast<TPageControl*>(parent);
    if (FPageControl && FPageControl != pc) FPageControl->RemovePage(this);
    TCustomControl::SetParent(parent);
    if (pc && FPageControl != pc) pc->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* v) { SetParent(v); }

// Position among all pages, hidden tabs included; -1 without a page control.
int TTabSheet::GetPageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// MovePage clamps the index, so any value is accepted.
void TTabSheet::SetPageIndex(int v) {
    if (FPageControl) FPageControl->MovePage(this, v);
}

void TTabSheet::SetTabVisible(bool v) {
    if (v == FTabVisible) return;
    FTabVisible = v;
    // Lets the page control move away from an active page whose tab was just hidden.
    if (FPageControl) FPageControl->TabsChanged();
}

// Position among visible tabs only: with pages A, B (tab hidden) and C, C gives 1 and B gives -1.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int n = 0;
    for (TTabSheet* p : FPageControl->FPages) {
        if (p == this) return n;
        if (p->FTabVisible) ++n;
    }
    return -1;
}

void TTabSheet::Dispatch(TMessage& m) {
    // A new caption changes the tab's text and width, so the page control re-lays out and
    // repaints.
    if (m.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->TabsChanged();
    TCustomControl::Dispatch(m);
}

void TTabSheet::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(GetClientRect());
}

// --- TPageControl ----------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

TPageControl::~TPageControl() {
    // Clears the sheets' back pointers, so sheets destroyed later do not call RemovePage on this
    // control.
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
}

int TPageControl::ShownTabCount() const {
    return int(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->FTabVisible; }));
}

// Maps a shown-tab index to its sheet by skipping hidden tabs: with A, B (hidden) and C, index 1
// gives C; past the end gives nullptr.
TTabSheet* TPageControl::ShownPage(int index) const {
    for (TTabSheet* p : FPages) {
        if (!p->FTabVisible) continue;
        if (index-- == 0) return p;
    }
    return nullptr;
}

std::string TPageControl::ShownTabCaption(int index) const {
    TTabSheet* p = ShownPage(index);
    return p ? p->GetCaption() : std::string();
}

// -1 while the active page's tab is hidden.
int TPageControl::ShownTabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }
void TPageControl::SelectShownTab(int index) { SetActivePage(ShownPage(index)); }

// New pages go to the end of the list. While loading, nothing is made active here; Loaded settles
// it.
void TPageControl::InsertPage(TTabSheet* page) {
    FPages.push_back(page);
    page->FPageControl = this;
    // A page control never shows an empty page area while it has pages.
    if (!FActivePage && !GetComponentState().Contains(csLoading)) SetActivePage(page);
    else page->SetVisible(page == FActivePage);
    TabsChanged();
}

// Removing a page not in the list does nothing.
void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    // The next page is found before erasing, so the search starts from the removed page's
    // position; it comes back as the page itself when that page holds the only visible tab, and is
    // then dropped.
    TTabSheet* next = FActivePage == page ? FindNextPage(page, true, true) : FActivePage;
    if (next == page) next = nullptr;
    FPages.erase(it);
    page->FPageControl = nullptr;
    if (FActivePage == page) {
        // Clearing FActivePage first means SetActivePage neither hides the detached page nor moves
        // focus out of it.
        FActivePage = nullptr;
        SetActivePage(next);
    }
    TabsChanged();
}

// The index is clamped to the list after removal, so with 3 pages, moving the first to 10 puts it
// last.
void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end()) return;
    FPages.erase(it);
    index = std::clamp(index, 0, int(FPages.size()));
    FPages.insert(FPages.begin() + index, page);
    TabsChanged();
}

void TPageControl::TabsChanged() {
    // A page whose tab went away cannot stay the shown one.
    if (FActivePage && !FActivePage->FTabVisible) SetActivePage(FindNextPage(FActivePage, true, true));
    // Realign resizes every sheet to the page area through AlignControls.
    Realign();
    Invalidate();
}

// Searches cyclically from current, up to one full round. An unknown current, nullptr included,
// starts so the first step lands on the first page going forward or the last going backward: with
// 3 pages, start 2 becomes 0, start 0 becomes 2. current itself is returned when it is the only
// match; nullptr when nothing matches.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    const int n = int(FPages.size());
    if (n == 0) return nullptr;
    auto it = std::find(FPages.begin(), FPages.end(), current);
    int start = it == FPages.end() ? (goForward ? n - 1 : 0) : int(it - FPages.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        i = goForward ? (i + 1) % n : (i + n - 1) % n;
        if (!checkTabVisible || FPages[size_t(i)]->FTabVisible) return FPages[size_t(i)];
    }
    return nullptr;
}

// Goes through tab selection, so hidden tabs are skipped, OnChanging can veto and OnChange fires.
void TPageControl::SelectNextPage(bool goForward) { SelectNextTab(goForward); }

void TPageControl::SetActivePage(TTabSheet* page) {
    // Pages of another page control and the page already shown are ignored. Nothing here fires
    // OnChange; only user selection does.
    if (page && page->FPageControl != this) return;
    if (page == FActivePage) return;
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->GetActiveControl() : nullptr;
    // The focus is checked before the switch, since afterwards the old page can no longer be told
    // apart.
    const bool focusInOld = FActivePage && focused && FActivePage->ContainsControl(focused);
    TTabSheet* old = FActivePage;
    FActivePage = page;
    // The new page is sized, raised and shown before focus moves and before the old page is
    // hidden, so the focus target is already visible.
    if (page) {
        page->SetBoundsRect(DisplayRect());
        page->BringToFront();
        page->SetVisible(true);
    }
    // The focus leaves the page being hidden: to the new page's first control, or to the tabs.
    if (focusInOld) {
        TWinControl* next = page ? page->FindNextControl(nullptr, true, true, false) : nullptr;
        if (next && next->CanFocus()) next->SetFocus();
        else if (CanFocus()) SetFocus();
    }
    if (old) old->SetVisible(false);
    Invalidate();
}

int TPageControl::GetActivePageIndex() const { return FActivePage ? FActivePage->GetPageIndex() : -1; }

void TPageControl::SetActivePageIndex(int v) {
    // Indexes count all pages, hidden tabs included; an out-of-range value hides the active page
    // and leaves none active.
    SetActivePage(v >= 0 && v < int(FPages.size()) ? FPages[size_t(v)] : nullptr);
}

void TPageControl::Loaded() {
    TCustomTabControl::Loaded();
    // Makes the first page with a visible tab active if loading chose none, then sets every
    // sheet's visibility, which InsertPage did not do while loading.
    if (!FActivePage && !FPages.empty()) SetActivePage(FindNextPage(nullptr, true, true));
    for (TTabSheet* p : FPages) p->SetVisible(p == FActivePage);
}

void TPageControl::AlignControls(TControl* control, TRect& rect) {
    rect = DisplayRect();
    // Every sheet gets the page area, shown or not, so switching pages needs no resize.
    for (TTabSheet* p : FPages) p->SetBoundsRect(rect);
    TCustomTabControl::AlignControls(control, rect);
}

// --- status bar ------------------------------------------------------------------------------

void TStatusPanel::Assign(TPersistent* source) {
    // Only text, width and alignment are copied; other sources go to the base class.
    if (auto* p = dynamic_cast<TStatusPanel*>(source)) {
        FText = p->FText;
        FWidth = p->FWidth;
        FAlignment = p->FAlignment;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(source);
}

void TStatusPanel::SetText(const std::string& v) {
    FText = v;
    Changed(false);
}
void TStatusPanel::SetWidth(int v) {
    // Negative widths become 0.
    FWidth = std::max(0, v);
    Changed(true);
}
void TStatusPanel::SetAlignment(TAlignment v) {
    FAlignment = v;
    Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar* bar) : TCollection(TStatusPanel::StaticClass(), bar), FBar(bar) {}

void TStatusPanels::Update(TCollectionItem*) {
    // Any panel change repaints the whole bar.
    if (FBar) FBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner), FPanels(std::make_unique<TStatusPanels>(this)) {
    FControlStyle.Include(csOpaque);
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool v) {
    FSimplePanel = v;
    Invalidate();
}
void TStatusBar::SetSimpleText(const std::string& v) {
    FSimpleText = v;
    Invalidate();
}

// In simple mode one panel covers the whole width whatever the index. Otherwise panels run left to
// right with 2-pixel gaps and the last one stretches to the right edge whatever its width: widths
// 50 and 80 and a third panel in a 300-wide bar give 0..50, 52..132 and 134..300.
TRect TStatusBar::PanelRect(int index) const {
    const TRect client = GetClientRect();
    if (FSimplePanel) return Rect(0, 2, client.Right, client.Bottom);
    int x = 0;
    for (int i = 0; i < FPanels->Count(); ++i) {
        const bool last = i == FPanels->Count() - 1;
        const int right = last ? client.Right : x + FPanels->Items(i)->GetWidth();
        // std::max keeps a rect from being inverted when earlier panels already run past the right
        // edge; an index past the last panel gets an empty rect.
        if (i == index) return Rect(x, 2, std::max(x, right), client.Bottom);
        x = right + 2;
    }
    return {};
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    const TRect client = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(client);
    c->Font()->Assign(GetFont());
    // Each panel gets a sunken edge, then its text inset 2 pixels sideways (3 on the left) and 1
    // vertically, on one line with an ellipsis; DT_NOPREFIX shows "&" as it is.
    auto drawPanel = [&](TRect r, const std::string& text, TAlignment align) {
        TRect e = r;
        DrawEdge(c->Handle(), e, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(r, -2, -1);
        r.Left += 1;
        uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (align == taCenter) flags |= DT_CENTER;
        else if (align == taRightJustify) flags |= DT_RIGHT;
        c->Brush()->SetStyle(bsClear);
        DrawText(c->Handle(), text, -1, r, flags);
        c->Brush()->SetStyle(bsSolid);
    };
    if (FSimplePanel) drawPanel(PanelRect(0), FSimpleText, taLeftJustify);
    else {
        for (int i = 0; i < FPanels->Count(); ++i) {
            TStatusPanel* p = FPanels->Items(i);
            drawPanel(PanelRect(i), p->GetText(), p->GetAlignment());
        }
    }
    {  // the size grip in the corner
        c->Pen()->SetStyle(psSolid);
        // Three diagonal shadow lines at 4, 8 and 12 pixels from the bottom-right corner, each
        // paired with a highlight line one pixel further toward the corner.
        for (int i = 0; i < 3; ++i) {
            const int d = 4 + i * 4;
            c->Pen()->SetColor(clBtnShadow);
            c->MoveTo(client.Right - d, client.Bottom - 1);
            c->LineTo(client.Right, client.Bottom - 1 - d);
            c->Pen()->SetColor(clBtnHighlight);
            c->MoveTo(client.Right - d + 1, client.Bottom - 1);
            c->LineTo(client.Right, client.Bottom - d);
        }
    }
}

// --- tool bar --------------------------------------------------------------------------------

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
    FControlStyle.Include(csCaptureMouse);
    FParentColor = true;
    SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() = default;

// nullptr when the parent is not a tool bar; the button then draws raised, without images or
// captions.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(GetParent()); }

void TToolButton::SetStyle(TToolButtonStyle v) {
    FStyle = v;
    // A style change can change the button's width (separators take 8 pixels), so the bar re-lays
    // out.
    if (TToolBar* tb = ToolBar()) tb->ArrangeButtons();
    Invalidate();
}

void TToolButton::SetGrouped(bool v) { FGrouped = v; }

void TToolButton::SetDown(bool v) {
    if (v == FDown) return;
    // A disabled button cannot be down: the user could not release it.
    if (v && !GetEnabled()) return;
    FDown = v;
    if (v && FGrouped && FStyle == tbsCheck && GetParent()) {
        // The group: the neighbouring grouped check buttons, up to a separator on either side.
        TWinControl* p = GetParent();
        // The button is one of its parent's controls, so this search always ends.
        int self = 0;
        while (p->Controls(self) != this) ++self;
        for (int dir : {-1, 1}) {
            for (int i = self + dir; i >= 0 && i < p->ControlCount(); i += dir) {
                auto* b = dynamic_cast<TToolButton*>(p->Controls(i));
                // A run ends at the first control that is not a grouped check button, so
                // separators, other styles and other controls bound the group. Releasing a button
                // never touches the others.
                if (!b || !b->FGrouped || b->FStyle != tbsCheck) break;
                if (b->FDown) {
                    b->FDown = false;
                    b->Invalidate();
                }
            }
        }
    }
    Invalidate();
}

void TToolButton::SetEnabled(bool v) {
    TGraphicControl::SetEnabled(v);
    // Disabling a down button releases it, keeping SetDown's rule that a disabled button is never
    // down.
    if (!v && FDown) {
        FDown = false;
        Invalidate();
    }
}

void TToolButton::SetImageIndex(int v) {
    FImageIndex = v;
    Invalidate();
}

void TToolButton::SetDropdownMenu(TPopupMenu* v) {
    FDropdownMenu = v;
    // The free notification lets Notification clear the pointer when the menu is destroyed.
    if (v) v->FreeNotification(this);
}

void TToolButton::Notification(TComponent* c, TOperation op) {
    TGraphicControl::Notification(c, op);
    if (op == opRemove && c == FDropdownMenu) FDropdownMenu = nullptr;
}

void TToolButton::Click() {
    // Separators and dividers swallow clicks, so OnClick never fires for them.
    if (FStyle == tbsSeparator || FStyle == tbsDivider) return;
    // A grouped check button always goes down and cannot be released by clicking it again; an
    // ungrouped one toggles. Down changes before the base Click, so OnClick sees the new state.
    if (FStyle == tbsCheck) SetDown(FGrouped ? true : !FDown);
    TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !GetEnabled() || FStyle == tbsSeparator || FStyle == tbsDivider) return;
    // FPressed gives the sunken look until the mouse is released.
    FPressed = true;
    Invalidate();
    if (FStyle == tbsDropDown && FDropdownMenu) {
        // The menu opens at the button's bottom-left corner in screen coordinates, and the pressed
        // look is dropped as soon as Popup returns.
        const TPoint p = ClientToScreen(Point(0, GetHeight()));
        FDropdownMenu->SetPopupComponent(this);
        FDropdownMenu->Popup(p.X, p.Y);
        FPressed = false;
        Invalidate();
    }
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FPressed) return;
    FPressed = false;
    Invalidate();
}

void TToolButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetClientRect();
    // A separator paints nothing; a divider gets one etched vertical line in its middle.
    if (FStyle == tbsSeparator || FStyle == tbsDivider) {
        if (FStyle == tbsDivider) {
            TRect line = Rect(r.Width() / 2 - 1, r.Top + 2, r.Width() / 2 + 1, r.Bottom - 2);
            DrawEdge(c->Handle(), line, EDGE_ETCHED, BF_LEFT);
        }
        return;
    }
    TToolBar* tb = ToolBar();
    const bool flat = tb && tb->GetFlat();
    const bool sunk = FDown || FPressed;
    TRect e = r;
    // Flat buttons show an edge only while sunk; the content moves one pixel down and right while
    // sunk.
    if (sunk) DrawEdge(c->Handle(), e, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    else if (!flat) DrawEdge(c->Handle(), e, EDGE_RAISED, BF_RECT);
    const int shift = sunk ? 1 : 0;
    TCustomImageList* images = tb ? tb->GetImages() : nullptr;
    const bool captions = tb && tb->GetShowCaptions();
    int imageBottom = r.Top + 3;
    // An index outside the image list draws nothing. Without captions the image is centred both
    // ways (a 16x16 image in a 23x22 button lands at 3,3); with captions it sits 3 pixels from the
    // top and the caption goes below it.
    if (images && FImageIndex >= 0 && FImageIndex < images->Count()) {
        const int x = (r.Width() - images->GetWidth()) / 2 + shift;
        const int y = (captions ? 3 : (r.Height() - images->GetHeight()) / 2) + shift;
        images->Draw(c, x, y, FImageIndex, GetEnabled());
        imageBottom = y + images->GetHeight();
    }
    if (captions && !GetCaption().empty()) {
        c->Font()->Assign(GetFont());
        if (!GetEnabled()) c->Font()->SetColor(clGrayText);
        c->Brush()->SetStyle(bsClear);
        TRect t = Rect(r.Left + shift, imageBottom + shift, r.Right + shift, r.Bottom - 2 + shift);
        DrawText(c->Handle(), GetCaption(), -1, t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
    FControlStyle.Include(csAcceptsControls).Include(csOpaque);
    SetColor(clBtnFace);
    SetAlign(alTop);
    SetBounds(0, 0, 150, 29);
}

TToolBar::~TToolBar() = default;

void TToolBar::SetButtonWidth(int v) {
    // Sizes below 1 become 1.
    FButtonWidth = std::max(1, v);
    ArrangeButtons();
}
void TToolBar::SetButtonHeight(int v) {
    FButtonHeight = std::max(1, v);
    ArrangeButtons();
}
void TToolBar::SetFlat(bool v) {
    FFlat = v;
    Invalidate();
    // Buttons read Flat from the bar when they paint, so each one must repaint too.
    for (int i = 0; i < ButtonCount(); ++i) Buttons(i)->Invalidate();
}
void TToolBar::SetShowCaptions(bool v) {
    FShowCaptions = v;
    ArrangeButtons();
}
void TToolBar::SetWrapable(bool v) {
    FWrapable = v;
    ArrangeButtons();
}
void TToolBar::SetAutoSize(bool v) {
    FAutoSize = v;
    ArrangeButtons();
}

void TToolBar::SetImages(TCustomImageList* v) {
    FImages = v;
    if (v) v->FreeNotification(this);
    ArrangeButtons();
}

void TToolBar::Notification(TComponent* c, TOperation op) {
    TCustomControl::Notification(c, op);
    if (op == opRemove && c == FImages) FImages = nullptr;
}

// Counts only the TToolButton children; other controls on the bar are skipped.
int TToolBar::ButtonCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i) n += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
    return n;
}

// index counts tool buttons only, in child order; nullptr past the last one.
TToolButton* TToolBar::Buttons(int index) const {
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* b = dynamic_cast<TToolButton*>(Controls(i)); b && index-- == 0) return b;
    }
    return nullptr;
}

void TToolBar::Loaded() {
    TCustomControl::Loaded();
    // ArrangeButtons does nothing while loading, so the layout is made once here.
    ArrangeButtons();
}

void TToolBar::AlignControls(TControl* control, TRect& rect) {
    // Aligned children are placed by the base class first; the buttons then fill the rows.
    TCustomControl::AlignControls(control, rect);
    ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
    // FArranging stops nested calls while this one moves controls and resizes the bar.
    if (FArranging || GetComponentState().Contains(csLoading)) return;
    FArranging = true;
    // Controls run left to right from (0,2); when one would pass the right edge and is not first
    // in its row, it starts a new row one button height lower. With width 100 and 23-wide buttons,
    // four fit (x = 0, 23, 46, 69) and the fifth wraps to (0,24).
    int x = 0, y = 2, rowHeight = FButtonHeight;
    const int width = GetClientWidth();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Hidden controls take no room.
        if (!c->GetVisible()) continue;
        auto* b = dynamic_cast<TToolButton*>(c);
        if (!b) {
            // Other controls (an edit, a combo, a panel holding them) take their own width and
            // sit in the row beside the buttons, centred on the button height.
            if (c->GetAlign() != alNone) continue;
            const int w = c->GetWidth(), h = c->GetHeight();
            if (FWrapable && x > 0 && x + w > width) {
                x = 0;
                y += rowHeight;
            }
            // A control shorter than the buttons is centred on the button height; a taller one
            // sits at the row top and can reach into the next row.
            c->SetBounds(x, h < FButtonHeight ? y + (FButtonHeight - h) / 2 : y, w, h);
            x += w;
            continue;
        }
        const bool sep = b->GetStyle() == tbsSeparator || b->GetStyle() == tbsDivider;
        // Separators and dividers are 8 wide; with captions a button widens to its caption width
        // plus 8 if that is more.
        int w = sep ? 8 : FButtonWidth;
        if (!sep && FShowCaptions) {
            Canvas()->Font()->Assign(b->GetFont());
            w = std::max(w, Canvas()->TextWidth(StripHotkey(b->GetCaption())) + 8);
        }
        if (FWrapable && x > 0 && x + w > width) {
            x = 0;
            y += rowHeight;
        }
        b->SetBounds(x, y, w, FButtonHeight);
        x += w;
    }
    // One row gives 2 + height + 2, so 26 pixels with 22-pixel buttons; each extra row adds a
    // button height.
    if (FAutoSize) SetHeight(y + rowHeight + 2);
    FArranging = false;
}

// --- up-down ---------------------------------------------------------------------------------

TUpDown::TUpDown(TComponent* owner) : TCustomControl(owner) {
    FControlStyle.Include(csOpaque);
    SetColor(clBtnFace);
    SetBounds(0, 0, 17, 25);
}

TUpDown::~TUpDown() = default;

void TUpDown::SetAssociate(TWinControl* v) {
    FAssociate = v;
    if (!v) return;
    v->FreeNotification(this);
    // The buttons sit at the associate's right edge, as tall as it.
    if (GetParent() == v->GetParent()) SetBounds(v->GetLeft() + v->GetWidth(), v->GetTop(), GetWidth(), v->GetHeight());
    // The associate's text shows the position right away.
    UpdateAssociate();
}

void TUpDown::Notification(TComponent* c, TOperation op) {
    TCustomControl::Notification(c, op);
    if (op == opRemove && c == FAssociate) FAssociate = nullptr;
}

void TUpDown::SetMin(int v) {
    FRange.SetMin(v);
    UpdateAssociate();
}
void TUpDown::SetMax(int v) {
    FRange.SetMax(v);
    UpdateAssociate();
}

void TUpDown::SetPosition(int v) {
    FRange.SetPosition(v);
    UpdateAssociate();
}

void TUpDown::UpdateAssociate() {
    // The position is written as a decimal number; nothing is written while loading.
    if (FAssociate && !GetComponentState().Contains(csLoading)) FAssociate->SetText(std::to_string(FRange.Position));
}

// Moves one step and, past a limit, wraps to the other end with Wrap or stays at the limit
// without: Min 0, Max 100, Position 100 and Next give 0 with Wrap, else 100. The position is set
// before OnClickButton, so the handler sees the new value.
void TUpDown::Step(TUDBtnType button) {
    int next = FRange.Position + (button == btNext ? 1 : -1);
    if (next > FRange.Max) next = FWrap ? FRange.Min : FRange.Max;
    if (next < FRange.Min) next = FWrap ? FRange.Max : FRange.Min;
    SetPosition(next);
    if (OnClickButton) OnClickButton(this, button);
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    // The upper half steps to Next, the lower half to Prev: in a 25-high control, y below 12 is
    // Next.
    if (button == mbLeft && GetEnabled()) Step(y < GetClientHeight() / 2 ? btNext : btPrev);
}

void TUpDown::Paint() {
    TCanvas* c = Canvas();
    const int w = GetClientWidth(), h = GetClientHeight();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(GetClientRect());
    TRect up = Rect(0, 0, w, h / 2), down = Rect(0, h / 2, w, h);
    TRect e = up;
    DrawEdge(c->Handle(), e, EDGE_RAISED, BF_RECT);
    e = down;
    DrawEdge(c->Handle(), e, EDGE_RAISED, BF_RECT);
    c->Brush()->SetColor(GetEnabled() ? clBtnText : clGrayText);
    c->Pen()->SetColor(GetEnabled() ? clBtnText : clGrayText);
    const int cx = w / 2;
    // The upper triangle points up (apex above its base) and the lower one points down.
    c->Polygon({Point(cx - 3, up.Bottom - 4), Point(cx + 3, up.Bottom - 4), Point(cx, up.Bottom - 7)});
    c->Polygon({Point(cx - 3, down.Top + 3), Point(cx + 3, down.Top + 3), Point(cx, down.Top + 6)});
}

// --- progress bar ----------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner) : TCustomControl(owner) {
    FControlStyle.Include(csOpaque);
    SetColor(clBtnFace);
    SetBounds(0, 0, 150, 16);
}

void TProgressBar::SetMin(int v) {
    FRange.SetMin(v);
    Invalidate();
}
void TProgressBar::SetMax(int v) {
    FRange.SetMax(v);
    Invalidate();
}

void TProgressBar::SetPosition(int v) {
    FRange.SetPosition(v);
    Invalidate();
}

void TProgressBar::StepIt() {
    // Past the end the bar starts again from Min, as the system control does.
    int next = FRange.Position + FStep;
    // Position 95, Step 10, Min 0 and Max 100 give 105, which becomes 5.
    if (next > FRange.Max) next = FRange.Min + (next - FRange.Max);
    SetPosition(next);
}

// No wrapping here, unlike StepIt.
void TProgressBar::StepBy(int delta) { SetPosition(FRange.Position + delta); }

void TProgressBar::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(r);
    TRect e = r;
    DrawEdge(c->Handle(), e, BDR_SUNKENOUTER, BF_RECT);
    InflateRect(r, -2, -2);
    // An empty or inverted range draws only the frame.
    if (FRange.Max <= FRange.Min) return;
    // The fill width is proportional to the position, computed in 64 bits so width times range
    // cannot overflow: an inner width of 146 with range 0..100 at 50 fills 73 pixels.
    const int filled = int(int64_t(r.Width()) * (FRange.Position - FRange.Min) / (FRange.Max - FRange.Min));
    c->Brush()->SetColor(clHighlight);
    c->FillRect(Rect(r.Left, r.Top, r.Left + filled, r.Bottom));
}

// --- track bar -------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* owner) : TWidgetControl(owner) {
    SetTabStop(true);
    SetColor(clBtnFace);
    SetBounds(0, 0, 150, 45);
}

QWidget* TTrackBar::CreateWidget(QWidget* parent) { return new QSlider(parent); }

void TTrackBar::WidgetCreated() {
    auto* s = static_cast<QSlider*>(WidgetIfMade());
    // The range is pushed before the signal is connected, so that first push fires no OnChange.
    ApplyRange();
    // A move by the user writes the position straight into FRange and fires OnChange; while
    // FSettingWidget is set the signal is ignored, so values pushed from code are not reported
    // back as user changes.
    QObject::connect(s, &QSlider::valueChanged, s, [this](int v) {
        if (FSettingWidget) return;
        gui_detail::Guarded([&] {
            FRange.Position = v;
            if (OnChange) OnChange(this);
        });
    });
}

void TTrackBar::ApplyRange() {
    auto* s = dynamic_cast<QSlider*>(WidgetIfMade());
    // Before the widget exists this does nothing; the values stay in FRange and WidgetCreated
    // pushes them.
    if (!s) return;
    Setting([&] {
        s->setOrientation(Qt::Horizontal);
        s->setRange(FRange.Min, FRange.Max);
        s->setValue(FRange.Position);
        // Every push resets orientation and ticks, one tick per unit below the slider.
        s->setTickInterval(1);
        s->setTickPosition(QSlider::TicksBelow);
    });
}

void TTrackBar::SetMin(int v) { PositionSet(FRange.SetMin(v)); }
void TTrackBar::SetMax(int v) { PositionSet(FRange.SetMax(v)); }
void TTrackBar::SetPosition(int v) { PositionSet(FRange.SetPosition(v)); }

// The widget is always brought up to date, but OnChange fires only when the setter reported a
// change and never while loading.
void TTrackBar::PositionSet(bool changed) {
    ApplyRange();
    if (changed && OnChange && !GetComponentState().Contains(csLoading)) OnChange(this);
}

void TTrackBar::Dispatch(TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) {
        // Asking for arrow keys leaves them to the slider instead of dialog navigation.
        m.Result = DLGC_WANTARROWS;
        return;
    }
    TWidgetControl::Dispatch(m);
}

// --- tree view -------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
TTreeNode::~TTreeNode() = default;

// nullptr for a node without an owner, or once the view is destroyed, since its destructor clears
// FTree.
TCustomTreeView* TTreeNode::TreeView() const { return FOwner ? FOwner->FTree : nullptr; }

void TTreeNode::SetText(const std::string& v) {
    FText = v;
    if (TCustomTreeView* tv = TreeView()) tv->Invalidate();
}

void TTreeNode::SetImageIndex(int v) {
    FImageIndex = v;
    if (TCustomTreeView* tv = TreeView()) tv->Invalidate();
}

void TTreeNode::SetSelectedIndex(int v) {
    FSelectedIndex = v;
    if (TCustomTreeView* tv = TreeView()) tv->Invalidate();
}

void TTreeNode::SetBold(bool v) {
    FBold = v;
    if (TCustomTreeView* tv = TreeView()) tv->Invalidate();
}

void TTreeNode::SetExpanded(bool v) {
    if (v == FExpanded) return;
    FExpanded = v;
    // Collapsing hides the rows below; a selection among them moves up to this node.
    if (!v) {
        TCustomTreeView* tv = TreeView();
        // The walk goes up from the selected node; if some node on the way has this as parent, the
        // selection lies below this node, the selected node being a direct child included.
        for (TTreeNode* p = tv ? tv->FSelected : nullptr; p; p = p->FParent) {
            if (p->FParent == this) {
                tv->SetSelected(this);
                break;
            }
        }
    }
    // Changed drops the cached row lists, since expansion changes which rows are shown.
    if (FOwner) FOwner->Changed();
}

void TTreeNode::Expand(bool recurse) {
    SetExpanded(true);
    // This node opens before its children, top-down.
    if (recurse)
        for (auto& c : FChildren) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    if (recurse)
        for (auto& c : FChildren) c->Collapse(true);
    SetExpanded(false);
}

namespace {
// Linear search; -1 when the node is not in the vector.
template <class Vec>
int IndexIn(const Vec& v, const TTreeNode* n) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == n) return int(i);
    return -1;
}
}  // namespace

int TTreeNode::GetIndex() const {
    if (FParent) return IndexIn(FParent->FChildren, this);
    // A root without an owner reports 0.
    return FOwner ? IndexIn(FOwner->FRoots, this) : 0;
}

int TTreeNode::GetLevel() const {
    int level = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

bool TTreeNode::GetSelected() const {
    TCustomTreeView* tv = TreeView();
    return tv && tv->FSelected == this;
}

void TTreeNode::SetSelected(bool v) {
    TCustomTreeView* tv = TreeView();
    if (!tv) return;
    if (v) tv->SetSelected(this);
    else if (tv->FSelected == this) tv->SetSelected(nullptr);
}

// True when every ancestor is expanded, so roots are always visible; this says nothing about
// scrolling.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

void TTreeNode::MakeVisible() {
    // Ancestors are opened first so the node has a row, then the view scrolls to it.
    for (TTreeNode* p = FParent; p; p = p->FParent) p->SetExpanded(true);
    if (TCustomTreeView* tv = TreeView()) tv->ScrollIntoView(this);
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const int i = GetIndex();
    const auto& v = FParent ? FParent->FChildren : FOwner->FRoots;
    return i >= 0 && size_t(i) + 1 < v.size() ? v[size_t(i) + 1].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const int i = GetIndex();
    const auto& v = FParent ? FParent->FChildren : FOwner->FRoots;
    return i > 0 ? v[size_t(i) - 1].get() : nullptr;
}

// Pre-order walk over all nodes, expanded or not: first child, else the next sibling of this node
// or of the nearest ancestor that has one. For A with children B and C, followed by root D, the
// order is A, B, C, D, then nullptr.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : FTree(owner) {}
TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) {
    // Adds at the end of the sibling's level; a null sibling adds a root.
    return AddChild(sibling ? sibling->FParent : nullptr, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    // The parent must belong to this collection; the new node is appended as its last child, or as
    // the last root.
    assert(!parent || parent->FOwner == this);
    auto node = std::make_unique<TTreeNode>(this, parent);
    node->FText = text;
    TTreeNode* n = node.get();
    (parent ? parent->FChildren : FRoots).push_back(std::move(node));
    Changed();
    return n;
}

void TTreeNodes::Clear() {
    // Selection and scroll position are reset before the nodes are freed, so the view keeps no
    // pointer to them; OnChange does not fire for this.
    if (FTree) {
        FTree->FSelected = nullptr;
        FTree->FTopRow = 0;
    }
    FRoots.clear();
    Changed();
}

void TTreeNodes::BeginUpdate() { ++FUpdateCount; }

void TTreeNodes::EndUpdate() {
    // Calls nest, and only the outermost EndUpdate fires Changed; an extra EndUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
    // Caches are dropped even during an update; only the view's rescroll waits.
    FFlatValid = false;
    if (FTree) FTree->NodesChanged();
}

// Every node in pre-order, collapsed or not, rebuilt only after a change; Count and Item index
// into it.
const std::vector<TTreeNode*>& TTreeNodes::Flat() const {
    if (!FFlatValid) {
        FFlat.clear();
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) FFlat.push_back(n);
        FFlatValid = true;
    }
    return FFlat;
}

int TTreeNodes::Count() const { return int(Flat().size()); }

TTreeNode* TTreeNodes::Item(int index) const {
    const auto& flat = Flat();
    // An out-of-range index goes to ListIndexError.
    if (index < 0 || size_t(index) >= flat.size()) ListIndexError(index);
    return flat[size_t(index)];
}

TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TCustomControl(owner), FItems(std::make_unique<TTreeNodes>(this)) {
    FControlStyle.Include(csOpaque).Include(csDoubleClicks);
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() {
    // The node collection, destroyed after this body, is detached first so its nodes find no view
    // while they go.
    FSelected = nullptr;
    FItems->FTree = nullptr;
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::CreateWnd() {
    TCustomControl::CreateWnd();
    // UpdateScrollBar does nothing without a window handle, so the scroll bar is set once the
    // handle exists.
    UpdateScrollBar();
}

void TCustomTreeView::SetHideSelection(bool v) {
    FHideSelection = v;
    Invalidate();
}
void TCustomTreeView::SetIndent(int v) {
    FIndent = std::max(1, v);
    Invalidate();
}
void TCustomTreeView::SetShowRoot(bool v) {
    FShowRoot = v;
    Invalidate();
}

// Drops the cached rows; during an update it waits, otherwise ScrollTo re-clamps the top row to
// the new row count, updates the scroll bar and repaints.
void TCustomTreeView::NodesChanged() {
    FRowsValid = false;
    if (FItems->FUpdateCount > 0) return;
    ScrollTo(FTopRow);
}

const std::vector<TTreeNode*>& TCustomTreeView::Rows() const {
    if (!FRowsValid) {
        FRows.clear();
        for (int i = 0; i < FItems->RootCount(); ++i) {
            // Depth first, skipping what lies below a collapsed node.
            std::vector<TTreeNode*> stack{FItems->Root(i)};
            while (!stack.empty()) {
                TTreeNode* n = stack.back();
                stack.pop_back();
                FRows.push_back(n);
                if (n->FExpanded)
                    for (size_t c = n->FChildren.size(); c-- > 0;) stack.push_back(n->FChildren[c].get());
            }
        }
        FRowsValid = true;
    }
    return FRows;
}

int TCustomTreeView::RowOf(const TTreeNode* node) const {
    // -1 when the node has no row because an ancestor is collapsed.
    const auto& rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), node);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

int TCustomTreeView::ItemHeight() const {
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    const int text = c->TextHeight("Áy") + 2;
    // Text height plus 2, or the image height plus 1 when that is larger.
    return FImages ? std::max(text, FImages->GetHeight() + 1) : text;
}

void TCustomTreeView::SetImages(TCustomImageList* v) {
    // The free notification moves from the old list to the new one; the row height can change with
    // the images, so the scroll bar is updated.
    if (FImages == v) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = v;
    if (v) v->FreeNotification(this);
    UpdateScrollBar();
    Invalidate();
}

void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == FImages) {
        FImages = nullptr;
        Invalidate();
    }
}

int TCustomTreeView::ImageOf(const TTreeNode* node) const {
    // The selected node uses its selected image when it has one (index 0 or more), else its normal
    // image; -1 without a list or for an index outside it.
    const int index = node == FSelected && node->FSelectedIndex >= 0 ? node->FSelectedIndex : node->FImageIndex;
    return FImages && index >= 0 && index < FImages->Count() ? index : -1;
}

// Room before each caption: every node keeps the pictures' column once the tree has a list, so
// captions on one level line up whether their node has a picture or not.
int TCustomTreeView::ImageRoom() const { return FImages ? FImages->GetWidth() + 2 : 0; }

// Whole rows that fit, at least 1: 93 pixels of client with 15-pixel rows give 6.
int TCustomTreeView::PageRows() const { return std::max(1, GetClientHeight() / ItemHeight()); }

void TCustomTreeView::ScrollTo(int topRow) {
    const int last = std::max(0, int(Rows().size()) - PageRows());
    // Clamped so the last page is full: 20 rows at 6 per page allow top rows 0 to 14.
    topRow = std::clamp(topRow, 0, last);
    FTopRow = topRow;
    UpdateScrollBar();
    Invalidate();
}

void TCustomTreeView::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    TScrollInfo si;
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // The range is in rows, with the page size in rows and the position at the top row.
    si.nMax = std::max(0, int(Rows().size()) - 1);
    si.nPage = UINT(PageRows());
    si.nPos = FTopRow;
    SetScrollInfo(SB_VERT, si, true);
}

void TCustomTreeView::ScrollIntoView(TTreeNode* node) {
    const int row = RowOf(node);
    if (row < 0) return;
    // Scrolls as little as possible: a row above the top becomes the top; one below the page
    // becomes the bottom row, so row 8 with 6 rows per page puts row 3 at the top.
    if (row < FTopRow) ScrollTo(row);
    else if (row >= FTopRow + PageRows()) ScrollTo(row - PageRows() + 1);
}

TTreeNode* TCustomTreeView::GetTopItem() const {
    const auto& rows = Rows();
    return size_t(FTopRow) < rows.size() ? rows[size_t(FTopRow)] : nullptr;
}

void TCustomTreeView::SetTopItem(TTreeNode* node) {
    if (!node || node->FOwner != FItems.get()) return;
    // Ancestors are opened so the node has a row; ScrollTo clamps, so a node near the end may not
    // end up at the top.
    for (TTreeNode* p = node->FParent; p; p = p->FParent) p->SetExpanded(true);
    ScrollTo(RowOf(node));
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
    // Nodes of another tree and the node already selected are ignored; any real change, including
    // to nullptr, fires OnChange.
    if (node && node->FOwner != FItems.get()) return;
    if (node == FSelected) return;
    FSelected = node;
    if (node) node->MakeVisible();
    Invalidate();
    Change(node);
}

void TCustomTreeView::Change(TTreeNode* node) {
    if (OnChange) OnChange(this, node);
}

void TCustomTreeView::FullExpand() {
    // The update bracket defers the row rebuild and rescroll to one pass at the end.
    FItems->BeginUpdate();
    for (int i = 0; i < FItems->RootCount(); ++i) FItems->Root(i)->Expand(true);
    FItems->EndUpdate();
}

void TCustomTreeView::FullCollapse() {
    FItems->BeginUpdate();
    for (int i = 0; i < FItems->RootCount(); ++i) FItems->Root(i)->Collapse(true);
    FItems->EndUpdate();
}

int TCustomTreeView::NodeLeft(const TTreeNode* node) const {
    // Each level indents by Indent, with one extra column for ShowRoot: Indent 19 at level 1 gives
    // (1 + 1) * 19 + 3 = 41.
    return (node->GetLevel() + (FShowRoot ? 1 : 0)) * FIndent + 3;
}

TRect TCustomTreeView::ButtonRect(const TTreeNode* node) const {
    const int col = node->GetLevel() + (FShowRoot ? 1 : 0);
    const int row = RowOf(node);
    // Leaves, hidden rows and nodes in column 0 (roots without ShowRoot) get no box.
    if (!node->HasChildren() || col == 0 || row < 0) return {};
    const int h = ItemHeight();
    // A 9x9 box centred in the column before the node's text: a root with ShowRoot in row 2 at the
    // top, with Indent 19 and 15-pixel rows, is centred at (9,37), giving (5,33,14,42).
    const int cx = (col - 1) * FIndent + FIndent / 2, cy = (row - FTopRow) * h + h / 2;
    return Rect(cx - 4, cy - 4, cx + 5, cy + 5);
}

// The full row, or just the caption after the image room, 2 pixels wider on each side; bold
// captions are measured in bold. Empty for nullptr or a node without a row.
TRect TCustomTreeView::NodeRect(TTreeNode* node, bool textOnly) const {
    const int row = node ? RowOf(node) : -1;
    if (row < 0) return {};
    const int h = ItemHeight(), top = (row - FTopRow) * h;
    if (!textOnly) return Rect(0, top, GetClientWidth(), top + h);
    const int left = NodeLeft(node) + ImageRoom();
    TCanvas* c = Canvas();
    c->Font()->Assign(GetFont());
    if (node->FBold) c->Font()->SetStyle(c->Font()->GetStyle() + TFontStyles{fsBold});
    return Rect(left - 2, top, left + c->TextWidth(node->FText) + 2, top + h);
}

// x is ignored, so the whole width of a row counts; nullptr below the last row.
TTreeNode* TCustomTreeView::GetNodeAt(int, int y) const {
    if (y < 0) return nullptr;
    const size_t row = size_t(FTopRow + y / ItemHeight());
    return row < Rows().size() ? Rows()[row] : nullptr;
}

void TCustomTreeView::Toggle(TTreeNode* node) {
    // Leaves cannot be toggled.
    if (node && node->HasChildren()) node->SetExpanded(!node->FExpanded);
}

void TCustomTreeView::SelectAt(int x, int y) {
    TTreeNode* n = GetNodeAt(x, y);
    if (!n) return;
    // A click on the box toggles without selecting; anywhere else in the row selects.
    if (PtInRect(ButtonRect(n), Point(x, y))) Toggle(n);
    else SetSelected(n);
}

void TCustomTreeView::WndProc(TMessage& m) {
    // A dragging tree still selects the node the drag starts from.
    if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && GetDragMode() == dmAutomatic) {
        const TPoint p = PointFromLParam(m.LParam);
        SelectAt(p.X, p.Y);
    }
    TCustomControl::WndProc(m);
}

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // A double click outside the box toggles the node; inside the box the single-click toggle
        // already happened.
        if (CanFocus() && !Focused()) SetFocus();
        TTreeNode* n = GetNodeAt(x, y);
        if (n && shift.Contains(ssDouble) && !PtInRect(ButtonRect(n), Point(x, y))) Toggle(n);
        else if (GetDragMode() != dmAutomatic) SelectAt(x, y);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomTreeView::KeyDown(WORD& key, TShiftState shift) {
    // The base handler runs first so an OnKeyDown handler can zero the key and stop the move here.
    TCustomControl::KeyDown(key, shift);
    const auto& rows = Rows();
    if (key == 0 || rows.empty()) return;
    const int cur = FSelected ? RowOf(FSelected) : -1;
    const int last = int(rows.size()) - 1;
    // Targets are clamped to the rows, so Up on the first row or Down on the last stays put; with
    // nothing selected, Up and Down both go to row 0.
    auto go = [&](int row) { SetSelected(rows[size_t(std::clamp(row, 0, last))]); };
    switch (key) {
    case VK_UP: go(cur < 0 ? 0 : cur - 1); break;
    case VK_DOWN: go(cur + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(last); break;
    // Page keys move one row less than a page, at least one, so a row stays in view from the page
    // before.
    case VK_PRIOR: go(cur - std::max(1, PageRows() - 1)); break;
    case VK_NEXT: go(cur + std::max(1, PageRows() - 1)); break;
    // Right opens a closed node, then steps into its first child; Left closes an open node, then
    // steps to the parent.
    case VK_RIGHT:
        if (!FSelected) go(0);
        else if (FSelected->HasChildren() && !FSelected->FExpanded) FSelected->SetExpanded(true);
        else if (FSelected->HasChildren()) SetSelected(FSelected->GetFirstChild());
        break;
    case VK_LEFT:
        if (!FSelected) go(0);
        else if (FSelected->FExpanded && FSelected->HasChildren()) FSelected->SetExpanded(false);
        else if (FSelected->FParent) SetSelected(FSelected->FParent);
        break;
    case VK_ADD:
        if (FSelected) FSelected->SetExpanded(true);
        break;
    case VK_SUBTRACT:
        if (FSelected) FSelected->SetExpanded(false);
        break;
    default: return;
    }
    // Only handled keys are consumed; any other key returns above with key left as it was.
    key = 0;
}

bool TCustomTreeView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    if (TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
    // Three rows per wheel notch; a positive delta scrolls up, so 120 moves the top row 3 up.
    // Integer division means a partial notch scrolls nothing; returning true keeps the wheel from
    // going further.
    ScrollTo(FTopRow - wheelDelta / WHEEL_DELTA * 3);
    return true;
}

void TCustomTreeView::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    // ScrollTargetRow turns the scroll request into a row, and ScrollTo clamps it.
    case WM_VSCROLL: ScrollTo(ScrollTargetRow(TWMScroll(m), FTopRow, PageRows(), int(Rows().size()))); return;
    case WM_SIZE:
    case CM_FONTCHANGED:
        // The base handles the size or font first, so the page size is current when the top row is
        // re-clamped.
        TCustomControl::Dispatch(m);
        ScrollTo(FTopRow);
        return;
    case WM_SETFOCUS:
    // Focus changes the selection colours and the focus rectangle.
    case WM_KILLFOCUS: Invalidate(); break;
    default: break;
    }
    TCustomControl::Dispatch(m);
}

void TCustomTreeView::Paint() {
    TCanvas* c = Canvas();
    const TRect client = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(client);
    c->Font()->Assign(GetFont());
    const int h = ItemHeight();
    const auto& rows = Rows();
    const bool focused = Focused();
    // Only rows from the top row down to the client bottom are drawn.
    for (size_t row = size_t(FTopRow); row < rows.size(); ++row) {
        const int top = (int(row) - FTopRow) * h;
        if (top >= client.Bottom) break;
        TTreeNode* n = rows[row];
        const TRect button = ButtonRect(n);
        if (!IsRectEmpty(button)) {
            c->Pen()->SetStyle(psSolid);
            c->Pen()->SetColor(clGrayText);
            c->Brush()->SetColor(GetColor());
            c->Rectangle(button);
            c->Pen()->SetColor(clWindowText);
            const int cx = button.Left + 4, cy = button.Top + 4;
            c->MoveTo(cx - 2, cy);
            c->LineTo(cx + 3, cy);
            // A minus is always drawn, and the vertical stroke turns it into a plus for a
            // collapsed node.
            if (!n->FExpanded) {
                c->MoveTo(cx, cy - 2);
                c->LineTo(cx, cy + 3);
            }
        }
        // The image is drawn one pixel left of the node's indent, centred on the row height.
        if (const int image = ImageOf(n); image >= 0)
            FImages->Draw(c, NodeLeft(n) - 1, top + (h - FImages->GetHeight()) / 2, image, GetEnabled());
        const TRect text = NodeRect(n, true);
        // Without focus the selection shows only when HideSelection is off, and then in the button
        // face colour.
        const bool selected = n == FSelected && (focused || !FHideSelection);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(selected ? (focused ? clHighlight : clBtnFace) : GetColor());
        if (selected) c->FillRect(text);
        c->Font()->Assign(GetFont());
        if (n->FBold) c->Font()->SetStyle(c->Font()->GetStyle() + TFontStyles{fsBold});
        c->Font()->SetColor(selected && focused ? clHighlightText : GetFont()->GetColor());
        c->Brush()->SetStyle(bsClear);
        c->TextOut(text.Left + 2, top + (h - c->TextHeight("Áy")) / 2, n->FText);
        if (n == FSelected && focused) c->DrawFocusRect(text);
    }
}

// --- date picker -----------------------------------------------------------------------------

namespace {
// TDateTime counts days from this date, so 1.0 is 1899-12-31 and 2.0 is 1900-01-01; ToQDate drops
// any time of day by truncating toward zero.
const QDate kDayZero(1899, 12, 30);
QDate ToQDate(TDateTime d) { return kDayZero.addDays(int64_t(d)); }
TDateTime FromQDate(const QDate& d) { return TDateTime(kDayZero.daysTo(d)); }
}  // namespace

// An unclosed quote makes the rest of the format literal. "d.m.yyyy" becomes "d.M.yyyy", and d
// "of" mmmm becomes "d 'of' MMMM"; other letters, such as an h, are quoted so Qt shows them as
// they are.
std::string QtDateFormat(const std::string& format) {
    // Letters of the date parts map one to one, the month's m to Qt's M; quoted text and
    // anything else is literal for Qt too.
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '"' || c == '\'') {
            const size_t end = format.find(c, i + 1);
            const std::string lit = format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            out += "'" + lit + "'";
            if (end == std::string::npos) break;
            i = end;
        } else if (c == 'm' || c == 'M') out += 'M';
        else if (c == 'D') out += 'd';
        else if (c == 'Y') out += 'y';
        else if (c == 'd' || c == 'y') out += c;
        else if (std::isalpha(static_cast<unsigned char>(c))) out += "'" + std::string(1, c) + "'";
        else out += c;
    }
    return out;
}

// Starts on today's date with the time of day dropped.
TDateTimePicker::TDateTimePicker(TComponent* owner) : TWidgetControl(owner), FDate(double(int64_t(Date()))) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 186, 21);
}

int TDateTimePicker::ColorRole() const { return QPalette::Base; }

QWidget* TDateTimePicker::CreateWidget(QWidget* parent) {
    auto* e = new QDateEdit(parent);
    e->setCalendarPopup(true);
    // Month and day names in the program's language, whatever the desktop's.
    e->setLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    // Dates outside these two limits cannot be entered in the editor.
    e->setMinimumDate(QDate(1752, 9, 14));
    e->setMaximumDate(QDate(9999, 12, 31));
    return e;
}

void TDateTimePicker::WidgetCreated() {
    auto* e = static_cast<QDateEdit*>(WidgetIfMade());
    // The date is pushed before the signal is connected, so that first push fires no OnChange.
    ApplyDate();
    QObject::connect(e, &QDateEdit::dateChanged, e, [this](const QDate& d) {
        // Edits made while FSettingWidget is set come from code and fire no OnChange; a user edit
        // stores the whole day count and fires it.
        if (FSettingWidget) return;
        gui_detail::Guarded([&] {
            FDate = FromQDate(d);
            if (OnChange) OnChange(this);
        });
    });
}

void TDateTimePicker::ApplyDate() {
    auto* e = dynamic_cast<QDateEdit*>(WidgetIfMade());
    // Before the widget exists this does nothing; WidgetCreated applies the date later.
    if (!e) return;
    const TFormatSettings& fs = FormatSettings();
    Setting([&] {
        // The format comes from the current format settings, which are read again only on the next
        // call.
        e->setDisplayFormat(
            QString::fromStdString(QtDateFormat(FDateFormat == dfShort ? fs.ShortDateFormat : fs.LongDateFormat)));
        e->setDate(ToQDate(FDate));
    });
}

void TDateTimePicker::SetDate(TDateTime v) {
    // The time of day is dropped, so 45000.75 is stored as 45000, matching the whole days the
    // widget reports.
    FDate = double(int64_t(v));
    ApplyDate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
    FDateFormat = v;
    ApplyDate();
}

void TDateTimePicker::Dispatch(TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) {
        // Arrow keys and characters go to the date editor instead of dialog navigation and
        // accelerators.
        m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    TWidgetControl::Dispatch(m);
}
