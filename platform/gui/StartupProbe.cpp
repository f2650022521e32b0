// Start-up around the first paint of a form, for programs built on the window layer.

#include "platform/gui/StartupProbe.h"

#include <QtCore/QThreadPool>

#include "platform/gui/Forms.h"
#include "platform/gui/QtEntry.h"
#include "platform/gui/StartupProbeQt.h"

void WatchStartupPaint(TCustomForm* form, std::function<void()> quit) {
    TStartupProbe::Watch(
        [form] { return form->OuterWidget()->window(); }, [quit = std::move(quit)] { gui_detail::Guarded(quit); });
}

void DrawOnOneThreadUntilPainted(TCustomForm* form) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int usual = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    TFirstPaintWatch::Watch(
        [form] {
            QWidget* outer = form->OuterWidget();
            return outer ? outer->window() : nullptr;
        },
        [usual] { QThreadPool::globalInstance()->setMaxThreadCount(usual); });
}
