/*
 * Connects each watcher to Qt's clipboard dataChanged signal and forwards every change to OnChange
 * through gui_detail::Guarded; the destructor disconnects, so the signal cannot reach the captured
 * this afterwards.
 */
#include "platform/gui/ClipboardWatch.h"

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include "platform/gui/Application.h"
#include "platform/gui/QtEntry.h"

struct TClipboardWatcher::TImpl {
    QMetaObject::Connection Connection;
};

TClipboardWatcher::TClipboardWatcher() : FImpl(std::make_unique<TImpl>()) {
    EnsureQtApplication();
    FImpl->Connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] {
        gui_detail::Guarded([this] {
            if (OnChange) OnChange();
        });
    });
}

TClipboardWatcher::~TClipboardWatcher() { QObject::disconnect(FImpl->Connection); }
