// Start-up around the first paint of a form, for programs built on the window layer.

#include "platform/gui/StartupProbe.h"

#include <algorithm>

#include <QtCore/QThreadPool>
#include <QtGui/QImage>
#include <QtGui/QRegion>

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

void PaintOffScreen(TCustomForm* form) {
    form->HandleNeeded();
    QWidget* w = form->OuterWidget();
    const QSize size = w->size();
    if (size.isEmpty()) return;
    // The format of the window system's back buffer, whose glyph cache is the one filled.
    constexpr int kStrip = 64;
    QImage strip(size.width(), std::min(kStrip, size.height()), QImage::Format_RGB32);
    for (int y = 0; y < size.height(); y += strip.height())
        w->render(&strip, QPoint(), QRegion(0, y, size.width(), strip.height()), QWidget::DrawChildren);
}
