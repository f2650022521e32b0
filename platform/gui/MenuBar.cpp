// The menu bar of a top-level form: the main menu's visible top items in rows above the client
// area, in the non-client part of the window. A press on an item (or Alt and its "&" letter)
// runs the item's OnClick and drops its items down below it; F10 or a lone Alt hands the bar to
// the keyboard (MenuBar.h).

#include "platform/gui/MenuBar.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include <climits>

#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/ScopeGuard.h"

namespace {

// Room on each side of a caption, as wide as the classic bar leaves.
constexpr int ItemPadding = 7;

TMenuBarHook& BarHook() {
    static TMenuBarHook hook;
    return hook;
}

char32_t AccelOf(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;  // "&&" is a plain ampersand
            continue;
        }
        return text[i + 1].toUpper().unicode();
    }
    return 0;
}

// The visible top items laid out from the area's top left, a row of SM_CYMENU at a time; an item
// that does not fit the rest of a row starts the next one. Rows below the area are left off.
std::vector<std::pair<TMenuItem*, TRect>> LayoutBar(const TMainMenu* menu, const TRect& area) {
    std::vector<std::pair<TMenuItem*, TRect>> out;
    if (!menu) return out;
    TBitmap measure;
    TCanvas* dc = measure.Canvas();
    dc->SelectFont(Screen->IconFont()->Data());
    const int rowHeight = GetSystemMetrics(SM_CYMENU);
    int x = area.Left, y = area.Top;
    const TMenuItem* items = menu->GetItems();
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (!item->GetVisible()) continue;
        TRect text = Rect(0, 0, 0, 0);
        DrawText(dc, item->GetCaption(), -1, text, DT_SINGLELINE | DT_CALCRECT);
        const int w = text.Width() + 2 * ItemPadding;
        if (x + w > area.Right && x > area.Left) {
            x = area.Left;
            y += rowHeight;
        }
        if (y + rowHeight > area.Bottom && !out.empty()) break;
        out.emplace_back(item, Rect(x, y, x + w, y + rowHeight));
        x += w;
    }
    return out;
}

// --- the bar taken by the keyboard ---------------------------------------------------------------

struct TBarKeyboard {
    TCustomForm* Form = nullptr;  // whose bar has the highlight; checked against the screen's forms
    int Index = -1;  // into the form's MenuBarItems()
    TCustomForm* AltForm = nullptr;  // Alt went down here and no other key followed yet
    int PendingMove = 0;  // Left (-1) or Right (+1) closed the dropped-down list
};

TBarKeyboard& Keyboard() {
    static TBarKeyboard state;
    return state;
}

bool IsLiveForm(const TCustomForm* form) {
    TScreen* s = form ? TScreenAccess::Peek() : nullptr;
    if (!s) return false;
    for (int i = 0; i < s->FormCount(); ++i)
        if (s->Forms(i) == form) return true;
    return false;
}

// The form whose window the widget is in, when that form shows a bar.
TCustomForm* BarFormOf(QObject* receiver) {
    auto* widget = qobject_cast<QWidget*>(receiver);
    TScreen* s = widget ? TScreenAccess::Peek() : nullptr;
    if (!s) return nullptr;
    QWidget* window = widget->window();
    for (int i = 0; i < s->FormCount(); ++i) {
        TCustomForm* f = s->Forms(i);
        if (f->HandleAllocated() && f->OuterWidget() == window && !IsRectEmpty(f->MenuBarRect())) return f;
    }
    return nullptr;
}

void RepaintBar(TCustomForm* form) {
    if (IsLiveForm(form) && form->HandleAllocated()) form->OuterWidget()->update(ToQRect(form->MenuBarRect()));
}

// The next enabled item from index in direction (wrapping round); -1 when none is enabled.
int StepEnabled(const std::vector<std::pair<TMenuItem*, TRect>>& items, int index, int direction) {
    const int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((index + direction * k) % n + n) % n;
        if (items[size_t(i)].first->GetEnabled()) return i;
    }
    return -1;
}

void Highlight(TCustomForm* form, int index) {
    TBarKeyboard& kb = Keyboard();
    TCustomForm* old = kb.Form;
    kb.Form = index >= 0 ? form : nullptr;
    kb.Index = index;
    if (old && old != form) RepaintBar(old);
    RepaintBar(form);
}

// Keys for a bar the keyboard took; true when the key was the bar's.
bool BarKey(TCustomForm* form, QKeyEvent* e) {
    TBarKeyboard& kb = Keyboard();
    const auto items = form->MenuBarItems();
    if (items.empty() || kb.Index >= int(items.size())) {
        LeaveMenuBar();
        return false;
    }
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: Highlight(form, StepEnabled(items, kb.Index, e->key() == Qt::Key_Left ? -1 : 1)); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_Up: {
        TMenuItem* item = items[size_t(kb.Index)].first;
        LeaveMenuBar();
        form->TrackMenuBarItem(item);
        return true;
    }
    case Qt::Key_Escape:
    case Qt::Key_F10:
    case Qt::Key_Alt: LeaveMenuBar(); return true;
    default: break;
    }
    // An item's "&" letter drops it down; any other key is swallowed while the bar has it.
    const QString text = e->text();
    if (!text.isEmpty()) {
        const char32_t wanted = text[0].toUpper().unicode();
        for (const auto& [item, r] : items)
            if (AccelOf(item->GetCaption()) == wanted) {
                LeaveMenuBar();
                form->TrackMenuBarItem(item);
                break;
            }
    }
    return true;
}

// Watches every key of the program for F10, a lone Alt and the keys of a selected bar.
class TMenuBarKeys : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        TBarKeyboard& kb = Keyboard();
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (auto* menu = qobject_cast<QMenu*>(receiver)) return DropDownKey(menu, e);
            if (kb.Form && !IsLiveForm(kb.Form)) kb.Form = nullptr;
            if (kb.Form) return BarKey(kb.Form, e);
            if (e->key() == Qt::Key_Alt) {
                if (!e->isAutoRepeat()) kb.AltForm = BarFormOf(receiver);
                return false;
            }
            kb.AltForm = nullptr;
            const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
            if (e->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
                // F10 given to a menu item as its shortcut stays that item's.
                TCustomForm* f = BarFormOf(receiver);
                if (f && !f->GetMenu()->GetItems()->FindShortCut(TShortCut(VK_F10))) return SelectMenuBar(f);
            }
            return false;
        }
        case QEvent::KeyRelease: {
            auto* e = static_cast<QKeyEvent*>(event);
            if (e->key() != Qt::Key_Alt || e->isAutoRepeat()) return false;
            TCustomForm* f = kb.AltForm;
            kb.AltForm = nullptr;
            if (f && !kb.Form && f == BarFormOf(receiver)) return SelectMenuBar(f);
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            kb.AltForm = nullptr;
            if (kb.Form) LeaveMenuBar();
            return false;
        case QEvent::WindowDeactivate:
            if (kb.Form && IsLiveForm(kb.Form) && kb.Form->HandleAllocated() && receiver == kb.Form->OuterWidget())
                LeaveMenuBar();
            return false;
        default: return false;
        }
    }

private:
    // Left and Right in a bar item's own list move to the neighbouring item's list.
    static bool DropDownKey(QMenu* menu, QKeyEvent* e) {
        if (!menu->property("karomilMenuBar").toBool()) return false;
        if (e->key() == Qt::Key_Left ||
            (e->key() == Qt::Key_Right && !(menu->activeAction() && menu->activeAction()->menu()))) {
            MoveMenuBarDropDown(e->key() == Qt::Key_Left ? -1 : 1);
            menu->close();
            return true;
        }
        return false;
    }
};

void WatchMenuBarKeys() {
    static TMenuBarKeys* keys = nullptr;
    if (keys || !qApp) return;
    keys = new TMenuBarKeys;
    keys->setParent(qApp);
    qApp->installEventFilter(keys);
}

}  // namespace

void SetMenuBarHook(TMenuBarHook hook) { BarHook() = std::move(hook); }

int MenuBarHeight(const TMainMenu* menu, int width) {
    const auto items = LayoutBar(menu, Rect(0, 0, std::max(width, 0), INT_MAX / 2));
    return items.empty() ? 0 : items.back().second.Bottom;
}

bool SelectMenuBar(TCustomForm* form) {
    if (!form || !form->HandleAllocated()) return false;
    const auto items = form->MenuBarItems();
    const int first = items.empty() ? -1 : StepEnabled(items, -1, 1);
    if (first < 0) return false;
    Highlight(form, first);
    return true;
}

TMenuItem* SelectedMenuBarItem(const TCustomForm* form) {
    const TBarKeyboard& kb = Keyboard();
    if (!form || kb.Form != form || !IsLiveForm(kb.Form)) return nullptr;
    const auto items = kb.Form->MenuBarItems();
    return kb.Index >= 0 && kb.Index < int(items.size()) ? items[size_t(kb.Index)].first : nullptr;
}

void LeaveMenuBar() {
    TBarKeyboard& kb = Keyboard();
    TCustomForm* old = kb.Form;
    kb.Form = nullptr;
    kb.Index = -1;
    if (old) RepaintBar(old);
}

void MoveMenuBarDropDown(int direction) { Keyboard().PendingMove = direction < 0 ? -1 : 1; }

TMenuItem* DropDownMenuBarItem(TMenuItem* top, TPoint screenPos) {
    if (BarHook()) return BarHook()(top, screenPos);
    TMenu* menu = top->GetParentMenu();
    if (!menu) return nullptr;
    std::unique_ptr<QMenu> qmenu(menu->BuildQMenu(top, nullptr));
    qmenu->setProperty("karomilMenuBar", true);
    QAction* a = qmenu->exec(QPoint(screenPos.X, screenPos.Y));
    return a ? reinterpret_cast<TMenuItem*>(a->data().value<quintptr>()) : nullptr;
}

void TMainMenu::MenuChanged(TMenuItem* item) {
    TMenu::MenuChanged(item);
    // Peek: a menu built before any window exists must not start the window system.
    if (TScreen* s = TScreenAccess::Peek()) {
        for (int i = 0; i < s->FormCount(); ++i)
            if (s->Forms(i)->GetMenu() == this) s->Forms(i)->MenuBarChanged();
    }
}

bool TCustomForm::WantsMenuBar() const {
    if (!FMenu || GetParent()) return false;
    const TMenuItem* items = FMenu->GetItems();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->GetVisible()) return true;
    return false;
}

void TCustomForm::MenuBarChanged() {
    WatchMenuBarKeys();
    if (!HandleAllocated()) return;
    // The bar keeps its place while its rows stay; more or fewer rows move the client area.
    const bool sameRows = WantsMenuBar()
        ? !IsRectEmpty(FMenuBarRect) && MenuBarHeight(FMenu, FMenuBarRect.Width()) == FMenuBarRect.Height()
        : IsRectEmpty(FMenuBarRect);
    if (sameRows) OuterWidget()->update(ToQRect(FMenuBarRect));
    else RecalcFrame();
}

std::vector<std::pair<TMenuItem*, TRect>> TCustomForm::MenuBarItems() {
    if (IsRectEmpty(FMenuBarRect) || !FMenu) return {};
    return LayoutBar(FMenu, FMenuBarRect);
}

TMenuItem* TCustomForm::MenuBarItemAt(TPoint p) {
    for (const auto& [item, r] : MenuBarItems())
        if (PtInRect(r, p)) return item;
    return nullptr;
}

TMenuItem* TCustomForm::MenuBarAccelItem(char32_t ch) {
    const char32_t wanted = QChar::toUpper(ch);
    for (const auto& [item, r] : MenuBarItems())
        if (AccelOf(item->GetCaption()) == wanted) return item;
    return nullptr;
}

void TCustomForm::PaintMenuBar(HDC dc) {
    if (IsRectEmpty(FMenuBarRect)) return;
    FillRect(dc, FMenuBarRect, GetSysColorBrush(COLOR_MENUBAR));
    const int saved = SaveDC(dc);
    dc->SelectFont(Screen->IconFont()->Data());
    SetBkMode(dc, TRANSPARENT);
    TMenuItem* keyboard = SelectedMenuBarItem(this);
    for (auto [item, r] : MenuBarItems()) {
        const bool open = item == FMenuBarOpen || item == keyboard;
        if (open) FillRect(dc, r, GetSysColorBrush(COLOR_MENUHILIGHT));
        TColor color = clMenuText;
        if (!item->GetEnabled()) color = clGrayText;
        else if (open) color = clHighlightText;
        SetTextColor(dc, color);
        DrawText(dc, item->GetCaption(), -1, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    RestoreDC(dc, saved);
}

bool TCustomForm::TrackMenuBarItem(TMenuItem* item) {
    TBarKeyboard& kb = Keyboard();
    bool tracked = false, walked = false;
    // Left or Right in a list goes round to the neighbouring item's list, as long as they are
    // pressed; the walk ends when a list closes otherwise.
    for (;;) {
        const auto items = MenuBarItems();
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].first == item) index = int(i);
        if (index < 0 || !item->GetEnabled()) return tracked;
        const TRect at = items[size_t(index)].second;
        tracked = true;
        // The item's own OnClick comes first: it sets what its items show.
        item->Click();
        if (item->Count() == 0 || !HandleAllocated()) {
            // An item without a list: the keyboard's walk stops on it, highlighted.
            if (walked) Highlight(this, index);
            return true;
        }
        QPointer<QWidget> outer = OuterWidget();
        FMenuBarOpen = item;
        outer->repaint(ToQRect(FMenuBarRect));
        TMenuItem* chosen = nullptr;
        kb.PendingMove = 0;
        {
            auto reset = OnScopeExit([&] {
                FMenuBarOpen = nullptr;
                if (outer) outer->update(ToQRect(FMenuBarRect));
            });
            const QPoint below = outer->mapToGlobal(QPoint(at.Left, at.Bottom));
            chosen = DropDownMenuBarItem(item, Point(below.x(), below.y()));
        }
        const int move = std::exchange(kb.PendingMove, 0);
        // Clicked after the drop-down closed, so a dialog it opens is not under the menu.
        if (chosen) {
            chosen->Click();
            return true;
        }
        if (move == 0 || !outer) return true;
        const int next = StepEnabled(MenuBarItems(), index, move);
        if (next < 0 || next == index) return true;
        item = MenuBarItems()[size_t(next)].first;
        walked = true;
    }
}
