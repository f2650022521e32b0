#pragma once
// The first frame of a top-level window on X11. Qt creates its windows without a background:
// from the moment the window manager maps a window until the window's first paint reaches the
// screen, the window shows whatever the screen held there. Private to the window layer.

class QWidget;
class QColor;

// Before the window is first shown: the X server fills the window with colour as it maps it, so
// that its first frame is its own face and not the windows behind it. Once the window is
// exposed (and so filled), it has no background again, as Qt made it. Nothing on another
// window system.
void PrefillOnFirstMap(QWidget* window, const QColor& colour);
