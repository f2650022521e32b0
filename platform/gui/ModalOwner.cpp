#include "platform/gui/ModalOwner.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"

namespace {

struct TOpenModal {
    QPointer<QWidget> Window;
    std::vector<QPointer<QWidget>> Blocked;  // visible when it opened
};

std::vector<TOpenModal>& OpenModals() {
    static std::vector<TOpenModal> list;
    return list;
}

// A window shrunk to nothing is visible to Qt but unmapped at the window system (a colour
// picker's popup while its dialog is open): it owns nothing there.
bool Usable(const QWidget* w, const QWidget* modal) {
    return w && w != modal && w->isWindow() && w->isVisible() && !w->testAttribute(Qt::WA_OutsideWSRange) &&
        w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
}

// The windows activated last, the latest at the end.
std::vector<QPointer<QWidget>>& Activated() {
    static std::vector<QPointer<QWidget>> list;
    return list;
}

}  // namespace

void NoteWindowActivated(QWidget* window) {
    auto& list = Activated();
    std::erase_if(list, [window](const QPointer<QWidget>& w) { return !w || w == window; });
    list.emplace_back(window);
    if (list.size() > 8) list.erase(list.begin());
}

QWidget* ModalOwnerFor(const QWidget* modal) {
    if (QWidget* active = QApplication::activeWindow(); Usable(active, modal)) return active;
    // Sound: with no window active (the one that was, a picker's popup, has just shrunk away
    // to open its dialog) the window active before it owns the modal one, not the topmost
    // modal window below, which the window manager would raise over the window worked in.
    const auto& activated = Activated();
    for (auto it = activated.rbegin(); it != activated.rend(); ++it)
        if (Usable(it->data(), modal) && it->data()->isEnabled()) return it->data();
    const auto& open = OpenModals();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (Usable(it->Window.data(), modal)) return it->Window.data();
    if (TCustomForm* main = Application->GetMainForm(); main && main->HandleAllocated()) {
        QWidget* w = main->OuterWidget();
        if (Usable(w, modal)) return w;
    }
    return nullptr;
}

TModalWindowScope::TModalWindowScope(QWidget* modal) : FModal(modal) {
    TOpenModal entry;
    entry.Window = modal;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (Usable(w, modal)) entry.Blocked.emplace_back(w);
    // Sound: a modal window belongs to the window active when it opened, not to the program's
    // hidden leader window: a window manager keeps a transient above its owner, so a click on
    // the owner cannot bury the modal window behind it, where the program would look frozen.
    if (QWidget* owner = ModalOwnerFor(modal)) {
        FOwner = owner;
        modal->winId();  // the native window, to hang the owner on before it is mapped
        if (QWindow* own = owner->windowHandle(); own && modal->windowHandle())
            modal->windowHandle()->setTransientParent(own);
    }
    OpenModals().push_back(std::move(entry));
}

TModalWindowScope::~TModalWindowScope() {
    auto& open = OpenModals();
    auto it = std::find_if(open.begin(), open.end(), [this](const TOpenModal& m) { return m.Window == FModal; });
    if (it != open.end()) open.erase(it);
    if (FModal && FModal->windowHandle()) FModal->windowHandle()->setTransientParent(nullptr);
}

void TModalWindowScope::ActivateOwner() {
    // Sound: left to the window manager, the activation goes where its own order says once a
    // question over a dialog has closed with the dialog (the replace question of a save
    // dialog): to a window the owner has disabled, which would then take the keys typed next.
    if (!FOwner || !FOwner->isVisible() || !FOwner->isEnabled() || FOwner == FModal) return;
    FOwner->activateWindow();
}

int ExecModal(QDialog& dialog) {
    TModalWindowScope owned(&dialog);
    const int result = dialog.exec();
    owned.ActivateOwner();
    return result;
}

namespace {
// Raises and activates the window after the current event, when it is still shown then.
void ActivateLater(QWidget* window) {
    QPointer<QWidget> w = window;
    QTimer::singleShot(0, w.data(), [w] {
        if (!w || !w->isVisible()) return;
        w->raise();
        w->activateWindow();
    });
}
}  // namespace

bool PassActivationFromDisabled(QWidget* window) {
    if (!window || window->isEnabled()) return false;
    // Sound: the window manager activates a switched-off window on a click, or when its own
    // order picks it after a dialog closed; the keys would then go to a window that takes none.
    const auto& activated = Activated();
    for (auto it = activated.rbegin(); it != activated.rend(); ++it)
        if (Usable(it->data(), window) && it->data()->isEnabled()) {
            ActivateLater(it->data());
            return true;
        }
    return false;
}

bool PassActivationToModal(QWidget* window) {
    auto& open = OpenModals();
    // The topmost open modal window that is shown.
    auto top = std::find_if(
        open.rbegin(), open.rend(), [](const TOpenModal& m) { return m.Window && m.Window->isVisible(); });
    if (top == open.rend() || top->Window == window) return false;
    const bool blocked = std::any_of(
        top->Blocked.begin(), top->Blocked.end(), [window](const QPointer<QWidget>& w) { return w == window; });
    if (!blocked) return false;
    ActivateLater(top->Window.data());
    return true;
}
