/*
 * Bitmaps are turned into cursors in the screen's cursor table, with the bitmap's transparent
 * colour keyed out. They are drawn either now or at first use.
 */
#include "platform/gui/ScreenCursors.h"

#include <QtGui/QCursor>
#include <QtGui/QPixmap>

#include "platform/gui/Application.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/GraphicsPrivate.h"

namespace {
QCursor CursorOf(TBitmap* picture, TPoint hotSpot) {
    const QImage image = ColourKeyed(BitmapImage(picture), picture->GetTransparentColor());
    return QCursor(QPixmap::fromImage(image), hotSpot.X, hotSpot.Y);
}
}  // namespace

void SetScreenCursor(int index, TBitmap* picture, TPoint hotSpot) {
    EnsureQtApplication();
    Screen->SetCursors(index, CursorOf(picture, hotSpot));
}

void SetScreenCursorOnUse(int index, std::function<std::unique_ptr<TBitmap>()> draw, TPoint hotSpot) {
    Screen->SetCursorsOnUse(index, [draw = std::move(draw), hotSpot] {
        // The Qt application is ensured inside the callback because drawing happens at first use,
        // not at registration.
        EnsureQtApplication();
        return CursorOf(draw().get(), hotSpot);
    });
}
