/*
 * Implements the menu classes declared in Menus.h: their property registration, the shortcut
 * texts, the item tree and how shown menus are built. Items keep parent pointers, and only the
 * root item points at its TMenu, so every change walks up to the root to notify the menu. Shortcut
 * keys click the matching item after each of its enabled ancestors. For display, an item's
 * children become a QMenu whose actions carry pointers back to their items. Popup reads that
 * pointer after the menu returns and clicks the item once the QMenu is gone; with a hook
 * installed, it takes the hook's answer instead.
 */
#include "platform/gui/Menus.h"

#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cctype>

#include "platform/gui/ActnList.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/QtEntry.h"

// The Default values equal the fields' initial values in Menus.h: Checked false, Enabled and
// Visible true, ShortCut 0, ImageIndex -1.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TMenuItem, TComponent, {
    KAROMIL_PROP(Caption);
    KAROMIL_PROP(Checked).Default(0);
    KAROMIL_PROP(Enabled).Default(1);
    KAROMIL_PROP(Visible).Default(1);
    KAROMIL_PROP(ShortCut, TypeInfoShortCut()).Default(0);
    KAROMIL_PROP(ImageIndex).Default(-1);
    KAROMIL_PROP(Hint);
    KAROMIL_PROP(Action);
    p.Event("OnClick", &Self::OnClick, "TNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TMenu, TComponent, { KAROMIL_PROP(Images); })
KAROMIL_IMPLEMENT_CLASS(TMainMenu, TMenu)
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TPopupMenu, TMenu, {
    KAROMIL_PROP(AutoPopup).Default(1);
    p.Event("OnPopup", &Self::OnPopup, "TNotifyEvent");
})

// --- shortcuts -------------------------------------------------------------------------------

namespace {

struct TKeyName {
    WORD Key;
    const char* Name;
};
// Names for keys that are not digits, capital letters or F1 to F12, which KeyName names by rule.
const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},
    {VK_TAB, "Tab"},
    {VK_RETURN, "Enter"},
    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},
    {VK_NEXT, "PgDn"},
    {VK_END, "End"},
    {VK_HOME, "Home"},
    {VK_LEFT, "Left"},
    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},
    {VK_INSERT, "Ins"},
    {VK_DELETE, "Del"},
};

// Digits and capitals name themselves, and VK_F1 + 4 gives "F5". Any other code not in KeyNames
// gives an empty string, which both conversions below treat as no key.
std::string KeyName(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    for (const TKeyName& k : KeyNames)
        if (k.Key == key) return k.Name;
    return {};
}

// Compares through QString, so case folding also covers non-ASCII letters.
bool SameText(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// A function-local static, built on first use and empty until SetPopupMenuHook assigns it.
TPopupMenuHook& PopupHook() {
    static TPopupMenuHook hook;
    return hook;
}

}  // namespace

// The low byte is the key and the higher bits are modifiers, always written in Shift, Ctrl, Alt
// order: scCtrl | 'S' gives "Ctrl+S". An unnamed key gives an empty string even with modifiers
// set.
std::string ShortCutToText(TShortCut sc) {
    const std::string name = KeyName(sc & 0xFF);
    if (name.empty()) return {};
    std::string out;
    if (sc & scShift) out += "Shift+";
    if (sc & scCtrl) out += "Ctrl+";
    if (sc & scAlt) out += "Alt+";
    return out + name;
}

// Strips modifier prefixes in any order and case, repeating until none is left: "alt+ctrl+del"
// sets scAlt and scCtrl and leaves "del". A prefix counts only when text follows it, so "Ctrl+"
// alone keeps its text, matches no key and gives 0.
TShortCut TextToShortCut(const std::string& text) {
    TShortCut mods = 0;
    std::string rest = text;
    for (bool found = true; found;) {
        found = false;
        for (auto [prefix, bit] :
            {std::pair<const char*, TShortCut>{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}) {
            const size_t n = std::char_traits<char>::length(prefix);
            if (rest.size() > n && SameText(rest.substr(0, n), prefix)) {
                mods |= bit;
                rest = rest.substr(n);
                found = true;
            }
        }
    }
    // Finds the first key code whose name matches, ignoring case, so "s" gives 'S'.
    for (WORD key = 1; key < 256; ++key) {
        if (const std::string name = KeyName(key); !name.empty() && SameText(name, rest)) return TShortCut(mods | key);
    }
    return 0;
}

// --- TMenuItem -------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Detaches from the parent first so the parent's list never holds this pointer after it is freed.
TMenuItem::~TMenuItem() {
    if (FParent) FParent->Remove(this);
    // Children whose owner is not this item stay alive; they just lose their parent.
    for (TMenuItem* child : FItems) child->FParent = nullptr;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A null item is ignored. An item that already has a parent throws. The index is clamped, so
// Insert(99, x) on three children appends at 3 and Insert(-1, x) puts x first.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    if (item->FParent) throw EMenuError("Menu inserted twice");
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    MenuChanged();
}

// An item that is not a child is a no-op and sends no change notification.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
    MenuChanged();
}

// Items uses at(), so a bad index throws before anything changes. By the time the item is deleted,
// its destructor finds FParent already null.
void TMenuItem::Delete(int index) {
    TMenuItem* item = Items(index);
    Remove(item);
    delete item;
}

// Deletes from the end so no remaining child has to shift.
void TMenuItem::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TMenuItem::GetMenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// Strips "&" on both sides, so "file" finds "&File". Only direct children are searched.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
    const std::string wanted = StripHotkey(caption);
    for (TMenuItem* i : FItems) {
        if (SameText(StripHotkey(i->FCaption), wanted)) return i;
    }
    return nullptr;
}

// Only the root has FMenu, so an item in a detached subtree gets nullptr and its changes notify
// nobody.
TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* i = this;
    while (i->FParent) i = i->FParent;
    return i->FMenu;
}

void TMenuItem::MenuChanged() {
    if (TMenu* m = GetParentMenu()) m->MenuChanged(this);
}

// Each setter notifies the menu even when the value did not change.
void TMenuItem::SetCaption(const std::string& v) {
    FCaption = v;
    MenuChanged();
}
void TMenuItem::SetChecked(bool v) {
    FChecked = v;
    MenuChanged();
}
void TMenuItem::SetEnabled(bool v) {
    FEnabled = v;
    MenuChanged();
}
void TMenuItem::SetVisible(bool v) {
    FVisible = v;
    MenuChanged();
}
void TMenuItem::SetShortCut(TShortCut v) {
    FShortCut = v;
    MenuChanged();
}
void TMenuItem::SetImageIndex(int v) {
    FImageIndex = v;
    MenuChanged();
}

// OnClick takes precedence; the action runs only when no OnClick is set.
void TMenuItem::Click() {
    if (!FEnabled) return;
    if (OnClick) OnClick(this);
    else if (FAction) FAction->Execute();
}

// Returning early on the same action keeps the item from being added to its clients twice.
void TMenuItem::SetAction(TAction* v) {
    if (v == FAction) return;
    if (FAction) FAction->RemoveClient(this);
    FAction = v;
    if (v) v->AddClient(this);
}

void TMenuItem::Notification(TComponent* c, TOperation op) {
    TComponent::Notification(c, op);
    if (op == opRemove && c == FAction) FAction = nullptr;
}

// Searches depth-first in child order. An invisible item hides its whole subtree, but disabled
// items are still found. 0 never matches.
TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
    if (sc == 0) return nullptr;
    for (TMenuItem* i : FItems) {
        if (!i->FVisible) continue;
        if (i->FShortCut == sc) return i;
        if (TMenuItem* found = i->FindShortCut(sc)) return found;
    }
    return nullptr;
}

// Top items report the menu and deeper items their parent item; a loose item reports nullptr.
TComponent* TMenuItem::GetParentComponent() const {
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

// Detaching first lets Insert's "inserted twice" check pass. A parent that is neither a menu nor
// an item leaves the item loose.
void TMenuItem::SetParentComponent(TComponent* parent) {
    if (FParent) FParent->Remove(this);
    if (auto* m = dynamic_cast<TMenu*>(parent)) m->GetItems()->Add(this);
    else if (auto* i = dynamic_cast<TMenuItem*>(parent)) i->Add(this);
}

// --- TMenu -----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    // Marks the root, which is how GetParentMenu finds this menu from any item.
    FItems->FMenu = this;
}

// Clearing FMenu stops GetParentMenu from reaching this menu while it is being destroyed.
TMenu::~TMenu() {
    // The items belong to the menu's owner; they outlive the tree only as loose items.
    FItems->FMenu = nullptr;
}

// FreeNotification lets Notification clear FImages when the list is freed.
void TMenu::SetImages(TCustomImageList* v) {
    FImages = v;
    if (v) v->FreeNotification(this);
}

void TMenu::Notification(TComponent* c, TOperation op) {
    TComponent::Notification(c, op);
    if (op == opRemove && c == FImages) FImages = nullptr;
}

// Does nothing here; TMainMenu overrides it.
void TMenu::MenuChanged(TMenuItem*) {}

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
    TMenuItem* item = FItems->FindShortCut(ShortCut(key, shift));
    if (!item) return false;
    if (!item->GetEnabled()) return true;
    // The parents get their OnClick first, as when the user opens the menus down to the item.
    std::vector<TMenuItem*> chain;
    // Builds the chain from the top down and stops before the root. For File > Recent > Doc1 it
    // holds [File, Recent], so File, then Recent, then Doc1 are clicked.
    for (TMenuItem* i = item->Parent(); i && i != FItems.get(); i = i->Parent()) chain.insert(chain.begin(), i);
    for (TMenuItem* i : chain)
        if (i->GetEnabled()) i->Click();
    item->Click();
    return true;
}

// With a null parent nothing else owns the QMenu.
QMenu* TMenu::BuildQMenu(TMenuItem* item, QWidget* parent) {
    auto* menu = new QMenu(parent);
    FillQMenu(menu, item);
    return menu;
}

// Hidden items are skipped, and an item with the caption "-" becomes a separator. Text after a tab
// is shown by Qt as the shortcut column.
void TMenu::FillQMenu(QMenu* menu, TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (!child->GetVisible()) continue;
        if (child->IsLine()) {
            menu->addSeparator();
            continue;
        }
        QString text = QString::fromStdString(child->GetCaption());
        if (child->GetShortCut()) text += "\t" + QString::fromStdString(ShortCutToText(child->GetShortCut()));
        QAction* a = nullptr;
        if (child->Count() > 0) {
            QMenu* sub = BuildQMenu(child, menu);
            sub->setTitle(text);
            // Each time the submenu opens, the child's OnClick runs first and the list is then
            // rebuilt, so it shows the states that handler left.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this, child, sub] {
                gui_detail::Guarded([&] {
                    child->Click();
                    sub->clear();
                    FillQMenu(sub, child);
                });
            });
            a = menu->addMenu(sub);
        } else {
            a = menu->addAction(text);
        }
        a->setEnabled(child->GetEnabled());
        // Only checked items become checkable, so unchecked items show no check box.
        if (child->GetChecked()) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        // Out-of-range image indexes show no icon rather than failing.
        if (FImages && child->GetImageIndex() >= 0 && child->GetImageIndex() < FImages->Count())
            a->setIcon(QIcon(QPixmap::fromImage(ImageListImage(FImages, child->GetImageIndex()))));
        // The item pointer is stored as an integer; Popup casts it back.
        a->setData(QVariant::fromValue(quintptr(child)));
    }
}

// --- TPopupMenu ------------------------------------------------------------------------------

void SetPopupMenuHook(TPopupMenuHook hook) { PopupHook() = std::move(hook); }

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}
TPopupMenu::~TPopupMenu() = default;

// OnPopup runs before the QMenu is built, so changes it makes to the items are shown. The QMenu is
// freed at the end of the else branch, so the chosen item is clicked after the menu is gone.
void TPopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup(this);
    TMenuItem* chosen = nullptr;
    if (PopupHook()) {
        chosen = PopupHook()(this, Point(x, y));
    } else {
        std::unique_ptr<QMenu> menu(BuildQMenu(GetItems(), nullptr));
        if (QAction* a = menu->exec(QPoint(x, y))) chosen = reinterpret_cast<TMenuItem*>(a->data().value<quintptr>());
    }
    if (chosen) chosen->Click();
}

// --- keys and context menus of controls ------------------------------------------------------

bool DoContextPopup(TControl* control, TPoint screenPos) {
    // False when there is no menu or AutoPopup is off, leaving the caller to handle the click.
    TPopupMenu* m = control->GetPopupMenu();
    if (!m || !m->GetAutoPopup()) return false;
    // From the keyboard (-1, -1): under the control's top-left corner.
    if (screenPos.X == -1 && screenPos.Y == -1) screenPos = control->ClientToScreen(Point(0, 0));
    // Set before Popup so OnPopup and the item handlers can read PopupComponent.
    m->SetPopupComponent(control);
    m->Popup(screenPos.X, screenPos.Y);
    return true;
}
