#pragma once
// Who a modal window belongs to at the window system. A modal window, ours or one of Qt's own
// dialogs, is made a transient of the window that was active when it opened, so that a window
// manager keeps it above that window whatever is clicked next; and while it is open, a window
// it blocks that gets activated anyway (a click on it) hands the activation on to it, as the
// system does with a disabled owner window. Private to the window layer (Qt types).

#include <QtCore/QPointer>

class QDialog;
class QWidget;

// The window a modal window opening now belongs to: the program's active window, else the
// window active last that is still shown and enabled, else the topmost modal window still
// shown, else the main window; never `modal` itself or a hidden window. nullptr when there is
// none.
QWidget* ModalOwnerFor(const QWidget* modal);
// Called when `window` became the active window (remembered for ModalOwnerFor).
void NoteWindowActivated(QWidget* window);

// One modal window open: made a transient of its owner and put on the stack of open modal
// windows, with the windows it blocks (those visible now); popped when the object goes.
class TModalWindowScope {
public:
    explicit TModalWindowScope(QWidget* modal);
    ~TModalWindowScope();
    TModalWindowScope(const TModalWindowScope&) = delete;
    TModalWindowScope& operator=(const TModalWindowScope&) = delete;

private:
    friend int ExecModal(QDialog& dialog);
    // Once the modal window has closed: its owner, still shown and enabled, becomes the active
    // window again, as the system does with a dialog's owner.
    void ActivateOwner();

    QWidget* FModal;
    QPointer<QWidget> FOwner;
};

// Runs one of Qt's own dialogs (a message box, a file dialog) as a modal window of ours, in a
// TModalWindowScope, and hands the activation back to its owner when it has closed, as
// TCustomForm::ShowModal does for a form. Answers what exec answers.
int ExecModal(QDialog& dialog);

// Called when `window` became the active window: when an open modal window blocks it, the
// modal window is raised and activated instead (after the current event). Answers whether it
// did so.
bool PassActivationToModal(QWidget* window);
// Called when `window` became the active window: when the program has switched it off, the
// window active before it that is still shown and enabled is activated again (after the current
// event), as the system never activates a disabled window. Answers whether it did so.
bool PassActivationFromDisabled(QWidget* window);
