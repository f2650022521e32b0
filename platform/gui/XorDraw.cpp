#include "platform/gui/XorDraw.h"

#include <QtGui/QPainter>

#include "platform/gui/ControlsPrivate.h"
#include "platform/gui/GraphicsPrivate.h"

namespace {

// The layer of the control, sized to its client area; black (no difference) where nothing is
// drawn. A change of the client size starts an empty layer: what it held was drawn for the
// old geometry.
TBitmap* Layer(TWinControl* c, bool create) {
    c->HandleNeeded();
    TWinControl::TWindow* w = c->WindowData();
    if (!w) return nullptr;
    const TRect client = c->GetClientRect();
    TBitmap* b = w->XorLayer.get();
    if (b && (b->GetWidth() != client.Width() || b->GetHeight() != client.Height())) {
        w->XorLayer.reset();
        b = nullptr;
    }
    if (!b && create && client.Width() > 0 && client.Height() > 0) {
        w->XorLayer = std::make_unique<TBitmap>();
        b = w->XorLayer.get();
        b->SetPixelFormat(pf32bit);
        b->SetSize(client.Width(), client.Height());
        b->Canvas()->Brush()->SetColor(clBlack);
        b->Canvas()->Brush()->SetStyle(bsSolid);
        b->Canvas()->FillRect(client);
    }
    return b;
}

// A canvas that measures and draws nothing, for a control whose client area is empty.
TCanvas* NullCanvas() {
    static TCanvas canvas;
    return &canvas;
}

}  // namespace

TXorDraw::TXorDraw(TWinControl* control) : FControl(control) {
    TCanvas* c = Canvas();
    c->Pen()->SetMode(pmXor);
    c->Brush()->SetStyle(bsClear);
}

TXorDraw::~TXorDraw() {
    // Ending the drawing hands it to the next paint; the whole client is repainted because the
    // canvas does not say which pixels it touched.
    if (TBitmap* b = Layer(FControl, false)) (void)BitmapImage(b);
    FControl->Invalidate();
}

TCanvas* TXorDraw::Canvas() const noexcept {
    TBitmap* b = Layer(FControl, true);
    return b ? b->Canvas() : NullCanvas();
}

void ClearXorLayer(TWinControl* control) {
    if (TWinControl::TWindow* w = control->WindowData()) w->XorLayer.reset();
    control->Invalidate();
}

bool XorLayerHoldsDrawing(TWinControl* control) {
    TBitmap* b = Layer(control, false);
    if (!b) return false;
    const QImage& img = BitmapImage(b);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (row[x] & 0xFFFFFFu) return true;
    }
    return false;
}

void gui_detail::ComposeXorLayer(TWinControl* c, QPainter& p, const QRegion& region) {
    TWinControl::TWindow* w = c->WindowData();
    if (!w || !w->XorLayer) return;
    const QImage& img = BitmapImage(w->XorLayer.get());
    if (img.isNull()) return;
    p.save();
    p.setClipRegion(region);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(0, 0, img);
    p.restore();
}
