#pragma once
// A picture for looking at by eye: the form with a popup drawn where it lies on the screen,
// saved as name in the folder KAROMIL_SHOT_DIR names (nothing is written without it).

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdlib>
#include <string>

#include "platform/gui/Forms.h"
#include "platform/gui/TestKit.h"

namespace gridtest {

inline void SaveFormWithPopup(TCustomForm* form, TControl* popup, const std::string& name) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir) return;
    QImage shot = TestKit::Grab(form);
    const QImage over = TestKit::Grab(popup);
    const TPoint origin = form->ClientToScreen(Point(0, 0));
    QPainter p(&shot);
    p.drawImage(popup->GetLeft() - origin.X, popup->GetTop() - origin.Y, over);
    p.end();
    shot.save(QString::fromStdString(std::string(dir) + "/" + name));
}

}  // namespace gridtest
