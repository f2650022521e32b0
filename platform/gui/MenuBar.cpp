// The menu bar of a top-level form: the main menu's visible top items in one row above the
// client area, in the non-client part of the window. A press on an item (or Alt and its "&"
// letter) runs the item's OnClick and drops its items down below it.

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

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

}  // namespace

void SetMenuBarHook(TMenuBarHook hook) { BarHook() = std::move(hook); }

TMenuItem* DropDownMenuBarItem(TMenuItem* top, TPoint screenPos) {
    if (BarHook()) return BarHook()(top, screenPos);
    TMenu* menu = top->GetParentMenu();
    if (!menu) return nullptr;
    std::unique_ptr<QMenu> qmenu(menu->BuildQMenu(top, nullptr));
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
    if (!HandleAllocated()) return;
    if (WantsMenuBar() == !IsRectEmpty(FMenuBarRect)) OuterWidget()->update(ToQRect(FMenuBarRect));
    else RecalcFrame();
}

std::vector<std::pair<TMenuItem*, TRect>> TCustomForm::MenuBarItems() {
    std::vector<std::pair<TMenuItem*, TRect>> out;
    if (IsRectEmpty(FMenuBarRect) || !FMenu) return out;
    TBitmap measure;
    TCanvas* dc = measure.Canvas();
    dc->SelectFont(Screen->IconFont()->Data());
    int x = FMenuBarRect.Left;
    const TMenuItem* items = FMenu->GetItems();
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (!item->GetVisible()) continue;
        TRect text = Rect(0, 0, 0, 0);
        DrawText(dc, item->GetCaption(), -1, text, DT_SINGLELINE | DT_CALCRECT);
        const int w = text.Width() + 2 * ItemPadding;
        // One row: what does not fit is left off, as a narrow window would cut it.
        if (x + w > FMenuBarRect.Right && !out.empty()) break;
        out.emplace_back(item, Rect(x, FMenuBarRect.Top, x + w, FMenuBarRect.Bottom));
        x += w;
    }
    return out;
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
    for (auto [item, r] : MenuBarItems()) {
        const bool open = item == FMenuBarOpen;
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
    TRect at{};
    bool found = false;
    for (const auto& [i, r] : MenuBarItems())
        if (i == item) {
            at = r;
            found = true;
        }
    if (!found || !item->GetEnabled()) return false;
    // The item's own OnClick comes first: it sets what its items show.
    item->Click();
    if (item->Count() == 0 || !HandleAllocated()) return true;
    QPointer<QWidget> outer = OuterWidget();
    FMenuBarOpen = item;
    outer->repaint(ToQRect(FMenuBarRect));
    TMenuItem* chosen = nullptr;
    {
        auto reset = OnScopeExit([&] {
            FMenuBarOpen = nullptr;
            if (outer) outer->update(ToQRect(FMenuBarRect));
        });
        const QPoint below = outer->mapToGlobal(QPoint(at.Left, at.Bottom));
        chosen = DropDownMenuBarItem(item, Point(below.x(), below.y()));
    }
    // Clicked after the drop-down closed, so a dialog it opens is not under the menu.
    if (chosen) chosen->Click();
    return true;
}
