/*
 * Builds the two arrow windows behind TDragArrows: TImpl owns an upper arrow pointing down and a
 * lower one pointing up, each a top-level window cut to its arrow by a mask. Show sets their fill,
 * places them above and below the given row, shows them and repaints them. Hide hides both. The
 * rect accessors read the windows' geometry back. IsShown looks only at the upper window, because
 * Show and Hide always act on both.
 */
#include "platform/gui/DragArrows.h"

#include <algorithm>

#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include "platform/gui/GraphicsPrivate.h"

namespace {

// An arrow pointing down (or up) in an 11 x 9 box: a shaft 5 wide and 4 high, a head 11 wide.
QPolygon ArrowShape(bool down) {
    QPolygon p;
    // Down arrow: a shaft from x 3 to 8 over y 0–4, then a head widening to x 0–11 and meeting at
    // (5, 9). The up arrow is the same shape flipped vertically.
    if (down)
        p << QPoint(3, 0) << QPoint(8, 0) << QPoint(8, 4) << QPoint(11, 4) << QPoint(5, 9) << QPoint(0, 4)
          << QPoint(3, 4);
    else
        p << QPoint(5, 0) << QPoint(11, 5) << QPoint(8, 5) << QPoint(8, 9) << QPoint(3, 9) << QPoint(3, 5)
          << QPoint(0, 5);
    return p;
}

class TArrowWindow : public QWidget {
public:
    explicit TArrowWindow(bool down)
        : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                  Qt::WindowTransparentForInput),
          FDown(down) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        resize(TDragArrows::Width, TDragArrows::Height);
        // The mask cuts the window to the arrow, so the corners of the 11 x 9 box show what lies
        // behind it.
        setMask(QRegion(ArrowShape(down), Qt::WindingFill));
    }
    // Green until Show assigns the caller's colour.
    QColor Fill = QColor(0, 255, 0);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Fill);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        QPolygon outline = ArrowShape(FDown);
        // The outline runs just inside the shape so that the mask keeps it.
        for (QPoint& pt : outline) {
            // Points on x 11 or y 9 lie just past the last pixel column (10) or row (8), where the
            // mask would drop the outline. For example, (11, 4) becomes (10, 4).
            pt.setX(std::min(pt.x(), TDragArrows::Width - 1));
            pt.setY(std::min(pt.y(), TDragArrows::Height - 1));
        }
        p.drawPolygon(outline);
    }

private:
    bool FDown;
};

}  // namespace

struct TDragArrows::TImpl {
    // Upper is built with down = true, so it points down at the row from above.
    TArrowWindow Upper{true}, Lower{false};
};

TDragArrows::TDragArrows() : FImpl(std::make_unique<TImpl>()) {}
TDragArrows::~TDragArrows() = default;

void TDragArrows::Show(int x, int top, int rowHeight, TColor color) {
    const QColor fill = ToQColor(ColorToRGB(color));
    FImpl->Upper.Fill = fill;
    FImpl->Lower.Fill = fill;
    // Example: x 100, top 50, row height 20. The upper arrow goes to (95, 41) and spans y 41–49;
    // the lower one goes to (95, 70).
    FImpl->Upper.move(x - Width / 2, top - Height);
    FImpl->Lower.move(x - Width / 2, top + rowHeight);
    FImpl->Upper.show();
    FImpl->Lower.show();
    // A repaint is needed because Fill may have changed while a window was already showing.
    FImpl->Upper.update();
    FImpl->Lower.update();
}

void TDragArrows::Hide() {
    FImpl->Upper.hide();
    FImpl->Lower.hide();
}

bool TDragArrows::IsShown() const { return FImpl->Upper.isVisible(); }

TRect TDragArrows::UpperRect() const {
    const QRect r = FImpl->Upper.geometry();
    // Right and bottom are exclusive: left + width.
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TRect TDragArrows::LowerRect() const {
    const QRect r = FImpl->Lower.geometry();
    return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QWidget* TDragArrows::Window(int index) const {
    // Any index other than 0 gives the lower arrow.
    return index == 0 ? static_cast<QWidget*>(&FImpl->Upper) : &FImpl->Lower;
}
