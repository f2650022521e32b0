#pragma once
// The two arrows that mark where a dragged header or band would land: one above the row
// pointing down and one below it pointing up, filled with a colour and outlined in black.
// Each is a small frameless window shaped like its arrow that takes no input and no focus,
// so the arrows can stand outside the control and are hidden rather than erased.
// GUI thread only.

#include <memory>

#include "platform/gui/Graphics.h"

class QWidget;

class TDragArrows {
public:
    static constexpr int Width = 11;  // of each arrow
    static constexpr int Height = 9;
    TDragArrows();
    ~TDragArrows();
    TDragArrows(const TDragArrows&) = delete;
    TDragArrows& operator=(const TDragArrows&) = delete;

    // x is the arrows' centre line, top the upper edge of the row and rowHeight its height,
    // in screen coordinates: the upper arrow ends at top, the lower one starts at the bottom.
    void Show(int x, int top, int rowHeight, TColor color);
    void Hide();
    bool IsShown() const;
    // Screen rectangles of the upper and lower arrow while shown.
    TRect UpperRect() const;
    TRect LowerRect() const;
    QWidget* Window(int index) const;  // 0 upper, 1 lower (tests grab them)

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
