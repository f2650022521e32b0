#pragma once
// Qt's colour dialog as the tests of the colour pickers meet it: found once it is up and modal,
// and its parts a person uses (the HTML line a colour is typed into, the OK and Cancel buttons).

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <utility>

namespace colourdialog {

// Runs drive on each colour dialog once it is the modal window shown (ready() may wait for
// more, the window manager's activation). Installed before the click that opens the dialog;
// drive must close the dialog.
class TDriver {
public:
    explicit TDriver(
        std::function<void(QColorDialog*)> drive,
        std::function<bool(QColorDialog*)> ready = [](QColorDialog* d) { return d->isVisible(); })
        : FDrive(std::move(drive)), FReady(std::move(ready)) {
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!d || !FReady(d)) return;
            FPoll.stop();
            ++Runs;
            FDrive(d);
            FPoll.start();
        });
        FPoll.start(20);
    }
    int Runs = 0;

private:
    std::function<void(QColorDialog*)> FDrive;
    std::function<bool(QColorDialog*)> FReady;
    QTimer FPoll;
};

// The line that takes a colour as "#rrggbb".
inline QLineEdit* HtmlLine(QColorDialog* d) {
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->text().startsWith('#')) return e;
    return nullptr;
}

inline QAbstractButton* Button(QColorDialog* d, QDialogButtonBox::ButtonRole role) {
    auto* box = d->findChild<QDialogButtonBox*>();
    if (!box) return nullptr;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == role) return b;
    return nullptr;
}

}  // namespace colourdialog
