// Start-up around the first paint of a form, for programs built on the window layer.

#include "platform/gui/StartupProbe.h"

#include <QtCore/QThreadPool>

#include "platform/gui/Forms.h"
#include "platform/gui/QtEntry.h"
#include "platform/gui/StartupProbeQt.h"

namespace {
// The form's top-level widget as it is at each paint (a form may make it anew); none yet before
// the form has one.
std::function<QWidget*()> WindowOf(TCustomForm* form) {
    return [form] {
        QWidget* outer = form->OuterWidget();
        return outer ? outer->window() : nullptr;
    };
}
}  // namespace

void WatchStartupPaint(TCustomForm* form, std::function<void()> quit) {
    TStartupProbe::Watch(WindowOf(form), [quit = std::move(quit)] { gui_detail::Guarded(quit); });
}

void DrawOnOneThreadUntilPainted(TCustomForm* form) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int usual = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    TFirstPaintWatch::Watch(WindowOf(form), [usual] { QThreadPool::globalInstance()->setMaxThreadCount(usual); });
}
