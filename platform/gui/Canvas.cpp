// TCanvas: the device-context state and the GDI drawing rules over QPainter.

#include <QtGui/QPaintEngine>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/GraphicsPrivate.h"

KAROMIL_IMPLEMENT_CLASS(TCanvas, TPersistent)

namespace {
constexpr double kPi = 3.14159265358979323846;

// The mode's numeric value indexes this table directly, so the table's order must match the order
// in which TPenMode declares its modes. For example, mode 0 gives R2_BLACK and mode 4 gives
// R2_COPYPEN.
int PenModeToRop2(TPenMode m) {
    static constexpr int kMap[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT,
        R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN,
        R2_NOTXORPEN};
    return kMap[m];
}

// An empty region is NULLREGION. A region Qt holds as one rectangle is SIMPLEREGION, and anything
// else is COMPLEXREGION. For example, an L-shape is stored as two rectangles and counts as
// complex.
int RegionKind(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Cosmetic pen styles, in pixels along the line: on, off, on, off ...
const std::vector<int>& StylePattern(TPenStyle s) {
    // The lengths are for a 96 pixels-per-inch device and are scaled by PatternScale before use.
    // The empty vector means no pattern: psSolid, psClear, psInsideFrame and any other style draw
    // solid.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3}, none;
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    // For example, at 300 pixels per inch PatternScale is lround(3.125) = 3, so a dash becomes 54
    // pixels on and 18 off.
    default: return none;
    }
}

// Sound: a cosmetic pen's dashes are as long on paper as on the screen: on a device finer
// than the screen's 96 pixels per inch the pattern grows with it. In device pixels a printer's
// dots and dashes would come out a few hundredths of a millimetre long, and a dotted line would
// print as a solid one.
int PatternScale(const TCanvas* c) { return std::max(1, int(std::lround(c->PixelsPerInch() / 96.0))); }

// Only psClear hides the outline. Every other style, dashed ones included, draws.
bool PenVisible(const TPenData& p) { return p.Style != psClear; }

// A record is added only while a recorder is attached to the DC; otherwise the arguments are
// dropped. Callers record before drawing. The args keep the caller's logical coordinates, while
// bounds is in device pixels.
void Record(HDC dc, int type, std::vector<int> args, std::vector<TPoint> pts = {}, const TRect& bounds = {}) {
    if (TMetaRecorder* rec = dc->Recorder()) {
        TMetaRecordData r;
        r.type = type;
        r.args = std::move(args);
        r.points = std::move(pts);
        r.bounds = bounds;
        rec->Add(dc, std::move(r));
    }
}
// Returns the device-space box of the points, with right and bottom exclusive, so a single point
// gives a 1x1 box. For example, (2,3) and (5,1) with no viewport offset give {2,1,6,4}. No points
// give an empty rectangle.
TRect PointsBounds(HDC dc, const std::vector<TPoint>& pts) {
    if (pts.empty()) return {};
    // Starting from the extreme values lets the first point set all four edges.
    TRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (TPoint p : pts) {
        TPoint d = dc->LPtoDP(p);
        b.Left = std::min(b.Left, d.X);
        b.Top = std::min(b.Top, d.Y);
        b.Right = std::max(b.Right, d.X + 1);
        b.Bottom = std::max(b.Bottom, d.Y + 1);
    }
    return b;
}
}  // namespace

// Copies the DC state into the record as it stands now, replacing whatever the caller put there.
// This lets a replay use the pen, brush, font and clip that were in force when the call was made.
void TMetaRecorder::Add(TCanvas* dc, TMetaRecordData&& r) {
    r.state = dc->State();
    Records.push_back(std::move(r));
}

// --- regions -------------------------------------------------------------------------------

TRegion::TRegion() noexcept = default;
// A deep copy, so the two regions never share a Qt region. A source with no implementation gives a
// copy with none either.
TRegion::TRegion(const TRegion& other) : FImpl(other.FImpl ? std::make_unique<Impl>(*other.FImpl) : nullptr) {}
TRegion::TRegion(TRegion&& other) noexcept = default;
TRegion& TRegion::operator=(const TRegion& other) {
    // A copy assignment also deep-copies, and it drops this region's implementation when the
    // source has none.
    if (this != &other) FImpl = other.FImpl ? std::make_unique<Impl>(*other.FImpl) : nullptr;
    return *this;
}
TRegion& TRegion::operator=(TRegion&& other) noexcept = default;
TRegion::~TRegion() = default;
// A region with no implementation and one holding an empty Qt region both count as empty.
bool TRegion::IsEmpty() const noexcept { return !FImpl || FImpl->Rgn.isEmpty(); }
// Compares the Qt regions themselves, not the implementation pointers.
bool operator==(const TRegion& a, const TRegion& b) { return QtRegion(a) == QtRegion(b); }
// Allocates the implementation on first write, so regions that are only declared or read never
// allocate.
TRegion::Impl& TRegion::Data() {
    if (!FImpl) FImpl = std::make_unique<Impl>();
    return *FImpl;
}
// An empty Qt region leaves the result unallocated, which keeps empty results cheap and still
// reported as empty.
TRegion ToRegion(const QRegion& r) {
    TRegion out;
    if (!r.isEmpty()) QtRegion(out) = r;
    return out;
}

// --- the canvas object ---------------------------------------------------------------------

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()),
      FState(std::make_unique<DCState>()), FDevice(std::make_unique<Device>()) {
    // The callbacks only mark the cached copy stale. The DC state is refreshed from Font, Pen and
    // Brush the next time RequiredState is asked for that object.
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    FPen->OnChange = [this](TObject* s) { PenChanged(s); };
    FBrush->OnChange = [this](TObject* s) { BrushChanged(s); };
}

// Detaching runs restore() on an attached painter, balancing the save() made in Attach.
TCanvas::~TCanvas() { Detach(); }

void TCanvas::FontChanged(TObject*) { FFontValid = false; }
void TCanvas::PenChanged(TObject*) { FPenValid = false; }
void TCanvas::BrushChanged(TObject*) { FBrushValid = false; }

// Gives a fresh DC state, empties the SaveDC stack, and forces the font, pen and brush to be
// selected again. It also forces the next Begin to reapply the clip on the new painter.
void TCanvas::ResetState() {
    *FState = DCState{};
    FSaved.clear();
    FFontValid = FPenValid = FBrushValid = false;
    FDevice->ClipApplied = false;
}

// Any previous painter is detached first, so its save() is matched by a restore() before the new
// one is taken. A null visible region means no window clip beyond deviceRect. The state is reset,
// so nothing selected on an earlier device carries over.
void CanvasPaint::Attach(TCanvas* c, QPainter* painter, const TRect& deviceRect, const QRegion* visible) {
    c->Detach();
    TCanvas::Device& d = *c->FDevice;
    d.Painter = painter;
    // Saved here and restored in Detach, so the clip, pen and composition changes made while
    // drawing are undone when the canvas lets go.
    if (painter) painter->save();
    c->FDeviceRect = deviceRect;
    if (visible) d.Visible = *visible;
    else d.Visible.reset();
    c->FMeasuring = false;
    c->ResetState();
}

// Gives the raw painter, or null while the canvas is detached or attached without one.
QPainter* CanvasPaint::Painter(const TCanvas* c) { return c->FDevice->Painter; }

// After this the canvas is in measuring mode. HandleAllocated still reports true, so text can be
// measured without a painter.
void TCanvas::Detach() {
    if (FDevice->Painter) {
        FDevice->Painter->restore();
        FDevice->Painter = nullptr;
    }
    FDevice->Visible.reset();
    FDevice->ClipApplied = false;
    FMeasuring = true;
}

// Reports false only between an Attach with a null painter and the next Detach or painter from a
// surface.
bool TCanvas::HandleAllocated() const noexcept { return FDevice->Painter != nullptr || FMeasuring; }

// Unlike Detach, this neither restores the painter nor clears the visible region or measuring
// flag; it only drops the pointer. Clearing ClipApplied makes a later painter receive the clip
// again.
void TCanvas::ForgetPainter() noexcept {
    FDevice->Painter = nullptr;
    FDevice->ClipApplied = false;
}

// A dpi of zero or below is ignored. The font gets the same value so its pixel size follows the
// device.
void TCanvas::SetPixelsPerInch(int dpi) {
    if (dpi <= 0) return;
    FPixelsPerInch = dpi;
    FFont->SetPixelsPerInch(dpi);
}

// Brings the font, pen and brush into the DC state and returns the canvas itself, which the
// GDI-style functions in this file take as their DC.
TCanvas* TCanvas::Handle() {
    RequiredState();
    return this;
}

// Takes a painter from the surface when none is attached, then copies only the objects that were
// asked for and have changed since. The result tells whether drawing reaches anything: a painter
// or a recorder.
bool TCanvas::RequiredState(bool font, bool pen, bool brush) {
    if (!FDevice->Painter && FSurface) FDevice->Painter = FSurface->BeginPainter();
    if (font && !FFontValid) {
        FState->font = FFont->Data();
        FState->textColor = ColorToRGB(FFont->GetColor());
        FFontValid = true;
    }
    if (pen && !FPenValid) {
        FState->pen = FPen->Data();
        FState->rop2 = PenModeToRop2(FPen->GetMode());
        FPenValid = true;
    }
    if (brush && !FBrushValid) {
        const TBrushData& b = FBrush->Data();
        FState->brush = b;
        // A plain solid brush makes the background opaque in its own colour. Any hatch or pattern
        // makes it transparent. For example, selecting a bsCross brush leaves hatch gaps showing
        // what lies beneath, unless SetBkMode makes it opaque afterwards.
        if (b.Style == bsSolid && !b.Pattern) {
            FState->bkColor = ColorToRGB(b.Color);
            FState->bkMode = OPAQUE;
        } else {
            FState->bkMode = TRANSPARENT;
        }
        FBrushValid = true;
    }
    return FDevice->Painter != nullptr || FRecorder != nullptr;
}

// Fired before each drawing call and paired with Changed afterwards.
void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() const noexcept { return FState->penPos; }
// Goes through MoveTo, so a recorder also sees the move.
void TCanvas::SetPenPos(TPoint p) noexcept { MoveTo(p.X, p.Y); }

TColor TCanvas::TextColor() const noexcept { return FState->textColor; }
TColor TCanvas::BkColor() const noexcept { return FState->bkColor; }
int TCanvas::BkMode() const noexcept { return FState->bkMode; }
int TCanvas::Rop2() const noexcept { return FState->rop2; }
// Colours are resolved to RGB when they are set, so a later change of what a system colour stands
// for does not reach an already selected text or background colour.
void TCanvas::SetTextColorDC(TColor c) { FState->textColor = ColorToRGB(c); }
void TCanvas::SetBkColorDC(TColor c) { FState->bkColor = ColorToRGB(c); }
// Any value other than OPAQUE or TRANSPARENT leaves the mode as it is.
void TCanvas::SetBkModeDC(int mode) {
    if (mode == OPAQUE || mode == TRANSPARENT) FState->bkMode = mode;
}
// Codes outside the R2_BLACK to R2_WHITE range are ignored.
void TCanvas::SetRop2DC(int rop2) {
    if (rop2 >= R2_BLACK && rop2 <= R2_WHITE) FState->rop2 = rop2;
}
TPoint TCanvas::BrushOrigin() const noexcept { return FState->brushOrg; }
void TCanvas::SetBrushOrigin(TPoint p) { FState->brushOrg = p; }
TPoint TCanvas::ViewportOrigin() const noexcept { return FState->viewportOrg; }
void TCanvas::SetViewportOrigin(TPoint p) { FState->viewportOrg = p; }
// Both scales must be positive, or neither changes. For example, sx 2 with sy 0 keeps the old
// pair.
void TCanvas::SetViewportScale(double sx, double sy) {
    if (sx > 0 && sy > 0) {
        FState->scaleX = sx;
        FState->scaleY = sy;
    }
}
// Refreshes from Font first, so the result reflects the latest change to Font unless SelectFont
// has replaced it since.
const TFontData& TCanvas::SelectedFont() {
    RequiredState(true, false, false);
    return FState->font;
}
// The refresh comes first so that a pending change to Font does not overwrite the explicit
// selection right away. The selection lasts until Font changes again.
void TCanvas::SelectFont(const TFontData& font) {
    RequiredState(true, false, false);
    FState->font = font;
}
void TCanvas::SelectPen(const TPenData& pen) {
    RequiredState(false, true, false);
    FState->pen = pen;
}
void TCanvas::SelectBrush(const TBrushData& brush) {
    RequiredState(false, false, true);
    FState->brush = brush;
}
// Without a clip, the visible area is the device rectangle intersected with the window's visible
// region.
void TCanvas::ResetClipRegion() { FState->clip.reset(); }

// All three parts are in device coordinates. The DC clip only ever narrows what the device
// rectangle and the window allow.
QRegion CanvasPaint::Visible(const TCanvas* c) {
    QRegion r(ToQRect(c->FDeviceRect));
    if (c->FDevice->Visible) r &= *c->FDevice->Visible;
    if (c->FState->clip) r &= *c->FState->clip;
    return r;
}

// Returns the new depth, counted from 1, which RestoreDC accepts.
int TCanvas::SaveDC() {
    FSaved.push_back(*FState);
    return int(FSaved.size());
}
bool TCanvas::RestoreDC(int saved) {
    // A negative value counts back from the top. For example, with three states saved, -1 gives 3
    // and -3 gives 1. A value of 0 gives 4, which is out of range, so the call fails and nothing
    // changes.
    int target = saved > 0 ? saved : int(FSaved.size()) + saved + 1;
    if (target < 1 || target > int(FSaved.size())) return false;
    *FState = FSaved[size_t(target - 1)];
    // The restored level and every level above it are dropped.
    FSaved.resize(size_t(target - 1));
    // The restored state may hold other objects than the canvas's Font, Pen and Brush; they are
    // selected again before the next drawing, so a control that sets the same font as the one
    // painted before it on a shared DC does not draw with the restored one.
    FFontValid = FPenValid = FBrushValid = false;
    return true;
}

TPoint TCanvas::LPtoDP(TPoint p) const noexcept {
    const DCState& s = *FState;
    if (s.scaleX == 1 && s.scaleY == 1) return {p.X + s.viewportOrg.X, p.Y + s.viewportOrg.Y};
    return {int(std::lround(p.X * s.scaleX)) + s.viewportOrg.X, int(std::lround(p.Y * s.scaleY)) + s.viewportOrg.Y};
}
// Maps the two corners separately. A rectangle whose edges are swapped stays swapped after
// mapping.
TRect TCanvas::LPtoDP(const TRect& r) const noexcept {
    TPoint a = LPtoDP(r.TopLeft()), b = LPtoDP(r.BottomRight());
    return {a.X, a.Y, b.X, b.Y};
}
// The inverse of LPtoDP. With the same scale and origin, device x 15 maps back to lround(5/1.5) =
// 3.
TRect TCanvas::DPtoLP(const TRect& r) const noexcept {
    const DCState& s = *FState;
    auto x = [&](int v) { return int(std::lround((v - s.viewportOrg.X) / s.scaleX)); };
    auto y = [&](int v) { return int(std::lround((v - s.viewportOrg.Y) / s.scaleY)); };
    return {x(r.Left), y(r.Top), x(r.Right), y(r.Bottom)};
}

// --- painting helpers ----------------------------------------------------------------------

QPainter* CanvasPaint::Begin(TCanvas* c) {
    // Returns null when there is no painter, and every drawing helper then draws nothing.
    QPainter* p = c->FDevice->Painter;
    if (!p) return nullptr;
    QRegion vis = Visible(c);
    TCanvas::Device& d = *c->FDevice;
    // The clip is pushed to the painter only when it differs from the last one applied. This saves
    // a costly setClipRegion on each call.
    if (!d.ClipApplied || vis != d.AppliedClip) {
        p->setClipRegion(vis);
        d.AppliedClip = vis;
        d.ClipApplied = true;
    }
    // Antialiasing and composition are reset on every call, so a raster operation left by an
    // earlier call does not leak into this one.
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return p;
}

// Narrows the painter's clip for a single operation. Clearing ClipApplied makes the next Begin put
// back the ordinary visible region.
void CanvasPaint::ClipFurther(TCanvas* c, const QRect& r) {
    if (!c->FDevice->Painter) return;
    c->FDevice->Painter->setClipRegion(Visible(c) & QRegion(r));
    c->FDevice->ClipApplied = false;
}

// Sets the composition mode for the code and may replace the colour. R2_BLACK and R2_WHITE draw
// the fixed colour normally. R2_COPYPEN and unknown codes draw normally. A false result (R2_NOP)
// means the caller must draw nothing. Callers reset the mode to SourceOver afterwards.
bool CanvasPaint::ApplyRop2(QPainter* p, int rop2, QColor& color) {
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    switch (rop2) {
    case R2_BLACK: color = Qt::black; break;
    case R2_WHITE: color = Qt::white; break;
    case R2_NOP: return false;
    case R2_NOT: m = QPainter::RasterOp_NotDestination; break;
    case R2_NOTCOPYPEN: m = QPainter::RasterOp_NotSource; break;
    case R2_XORPEN: m = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MERGEPEN: m = QPainter::RasterOp_SourceOrDestination; break;
    case R2_MASKPEN: m = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTMERGEPEN: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_NOTMASKPEN: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MASKNOTPEN: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_MASKPENNOT: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_MERGENOTPEN: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: m = QPainter::RasterOp_SourceOrNotDestination; break;
    default: break;
    }
    p->setCompositionMode(m);
    return true;
}

namespace {
// The 8x8 hatch patterns, one byte a row, bit 7 = leftmost pixel.
const uint8_t* HatchRows(TBrushStyle s) {
    static const uint8_t h[8] = {0xFF, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t v[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    static const uint8_t f[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    static const uint8_t b[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    static const uint8_t c[8] = {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    static const uint8_t d[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    switch (s) {
    case bsHorizontal: return h;
    case bsVertical: return v;
    case bsFDiagonal: return f;
    case bsBDiagonal: return b;
    case bsCross: return c;
    case bsDiagCross: return d;
    // Solid, clear and any other style have no hatch and give null, which MakeBrush takes as a
    // plain colour brush.
    default: return nullptr;
    }
}
}  // namespace

// There are three cases. A pattern bitmap is used as it is or recoloured. A hatch style becomes an
// 8x8 tile with transparent gaps. Anything else is a solid brush of the colour, bsClear included,
// so callers check bsClear themselves.
QBrush CanvasPaint::MakeBrush(TCanvas* c, const TBrushData& b, bool& transparentGaps) {
    transparentGaps = false;
    const TCanvas::DCState& s = c->State();
    if (b.Pattern) {
        // QImage shares data on copy and detaches on scanLine, so recolouring never alters the
        // brush's own bitmap.
        QImage img = b.Pattern->Image;
        if (b.PatternMonochrome) {
            QRgb fg = RgbToQ(s.textColor).rgb(), bg = RgbToQ(s.bkColor).rgb();
            for (int y = 0; y < img.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
                // Pixels darker than mid grey take the text colour and the rest the background
                // colour. For example, a black pixel (grey 0) becomes the text colour and a white
                // one (255) the background colour.
                for (int x = 0; x < img.width(); ++x) row[x] = (qGray(row[x]) < 128) ? fg : bg;
            }
        }
        return QBrush(img);
    }
    if (const uint8_t* rows = HatchRows(b.Style)) {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QRgb fg = RgbToQ(b.Color).rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (rows[y] & (0x80 >> x)) img.setPixel(x, y, fg);
        // Tells the caller to paint the background colour under the tile first when the mode is
        // opaque.
        transparentGaps = true;
        return QBrush(img);
    }
    return QBrush(RgbToQ(b.Color));
}

// A clear brush with no pattern fills nothing. The ROP2 applies only to solid colours and only
// when useRop2 is set. Hatches and patterns always paint normally.
void CanvasPaint::FillDeviceRegion(TCanvas* c, const QRegion& rgn, const TBrushData& b, bool useRop2) {
    if (b.Style == bsClear && !b.Pattern) return;
    QPainter* p = Begin(c);
    if (!p) return;
    const TCanvas::DCState& s = c->State();
    bool gaps;
    QBrush brush = MakeBrush(c, b, gaps);
    // In opaque mode the hatch gaps show the background colour instead of what was underneath.
    if (gaps && s.bkMode == OPAQUE)
        for (const QRect& r : rgn) p->fillRect(r, RgbToQ(s.bkColor));
    if (brush.style() == Qt::SolidPattern) {
        QColor col = brush.color();
        // R2_NOP leaves the region untouched.
        if (useRop2 && !ApplyRop2(p, s.rop2, col)) return;
        for (const QRect& r : rgn) p->fillRect(r, col);
    } else {
        // Patterns line up with the brush origin in device space, not with the shape.
        p->setBrushOrigin(s.brushOrg.X, s.brushOrg.Y);
        for (const QRect& r : rgn) p->fillRect(r, brush);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// An empty rectangle returns at once, before Begin touches the clip.
void CanvasPaint::FillDeviceRect(TCanvas* c, const QRect& r, const TBrushData& b, bool useRop2) {
    if (r.isEmpty()) return;
    FillDeviceRegion(c, QRegion(r), b, useRop2);
}

// Inverts each pixel with NotDestination, so the white fill colour has no effect. Inverting twice
// gives back the original.
void CanvasPaint::InvertDeviceRegion(TCanvas* c, const QRegion& r) {
    QPainter* p = Begin(c);
    if (!p) return;
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& q : r) p->fillRect(q, Qt::white);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Pens of width 0 or 1 are cosmetic and are drawn pixel by pixel through Line. Wider pens are
// geometric and are stroked by Qt.
bool CanvasPaint::Cosmetic(const TCanvas* c) {
    const TPenData& pen = const_cast<TCanvas*>(c)->State().pen;
    return pen.Width <= 1;
}

// The width follows the horizontal scale only. For example, width 3 at scale 1.5 gives 4.5, which
// rounds to 5. The width is never below 1.
QPen CanvasPaint::WidePen(TCanvas* c, QColor color) {
    const TCanvas::DCState& s = c->State();
    double w = s.pen.Width * s.scaleX;
    // Wide pens are geometric: round ends and joins; a style other than solid draws solid.
    return QPen(QBrush(color), std::max(1.0, std::round(w)), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Draws from a to b in device pixels. The end pixel is left out unless drawLast is set. For
// example, (0,0) to (4,0) sets x 0 to 3. Phase carries the position in the dash pattern from one
// segment to the next, so a polyline's dashes continue round its corners.
void CanvasPaint::Line(TCanvas* c, TPoint a, TPoint b, int& phase, bool drawLast) {
    const TCanvas::DCState& s = c->State();
    if (!PenVisible(s.pen)) return;
    QPainter* p = Begin(c);
    if (!p) return;
    QColor col = RgbToQ(s.pen.Color);
    if (!ApplyRop2(p, s.rop2, col)) return;
    if (!Cosmetic(c)) {
        p->setPen(WidePen(c, col));
        // The half-pixel offset puts the stroke on pixel centres. A zero-length segment still
        // leaves a round dot.
        if (a == b) p->drawPoint(QPointF(a.X + 0.5, a.Y + 0.5));
        else p->drawLine(QPointF(a.X + 0.5, a.Y + 0.5), QPointF(b.X + 0.5, b.Y + 0.5));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    std::vector<int> pattern = StylePattern(s.pen.Style);
    for (int& v : pattern) v *= PatternScale(c);
    int dx = b.X - a.X, dy = b.Y - a.Y;
    // The count is the length along the major axis, plus one when the end pixel is included.
    int n = std::max(std::abs(dx), std::abs(dy)) + (drawLast ? 1 : 0);
    // A zero-length segment without drawLast draws nothing, but the composition mode is still
    // reset.
    if (n <= 0) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // Works only without a pattern, since dashes need the pixel loop.
    if (pattern.empty() && (dx == 0 || dy == 0)) {
        // Straight solid lines: a rectangle fill is exact and much faster.
        int sx = dx > 0 ? 1 : dx < 0 ? -1 : 0, sy = dy > 0 ? 1 : dy < 0 ? -1 : 0;
        int x2 = a.X + sx * (n - 1), y2 = a.Y + sy * (n - 1);
        // QRect built from two points includes both. For example, a=(5,2) to b=(1,2) gives n=4 and
        // x2=2, so pixels x 2 to 5 are filled.
        QRect r(QPoint(std::min(a.X, x2), std::min(a.Y, y2)), QPoint(std::max(a.X, x2), std::max(a.Y, y2)));
        p->fillRect(r, col);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    struct Run {
        QPoint from, to;
        bool on;
    };
    std::vector<Run> runs;
    QPolygon onPixels, offPixels;
    int total = 0;
    for (int v : pattern) total += v;
    // A Bresenham walk along the major axis. Starting the error at half the major length spreads
    // the minor steps evenly.
    int ax = std::abs(dx), ay = std::abs(dy), sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    int x = a.X, y = a.Y;
    int err = (ax >= ay ? ax : ay) / 2;
    for (int i = 0; i < n; ++i) {
        bool isOn = true;
        if (total) {
            // Finds which entry of the pattern the phase falls in, where even entries are on and
            // odd ones off. For example, with the dot pattern {3,3} (total 6), phase 4 gives pos
            // 4, which passes the first 3, leaving k=1, so the pixel is off. Phase 7 gives pos 1
            // and k=0, so it is on.
            int pos = phase % total, k = 0;
            while (pos >= pattern[size_t(k)]) {
                pos -= pattern[size_t(k)];
                ++k;
            }
            isOn = (k % 2) == 0;
            ++phase;
        }
        (isOn ? onPixels : offPixels) << QPoint(x, y);
        // Consecutive pixels with the same state merge into one run.
        if (!runs.empty() && runs.back().on == isOn) runs.back().to = QPoint(x, y);
        else runs.push_back({QPoint(x, y), QPoint(x, y), isOn});
        if (ax >= ay) {
            x += sx;
            err -= ay;
            if (err < 0) {
                y += sy;
                err += ax;
            }
        } else {
            y += sy;
            err -= ax;
            if (err < 0) {
                x += sx;
                err += ay;
            }
        }
    }
    // On an image every pixel is set as GDI would set it. A vector device (PDF, printer) gets
    // each run of pixels as one line, so that a dash or a diagonal stays a line there instead
    // of a string of separate dots.
    const bool raster = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
    // On a raster engine the pixels are drawn as points. Otherwise straight runs are filled as
    // rectangles that include both ends, and diagonal runs are drawn as one-pixel lines with
    // square caps.
    auto paintRuns = [&](bool on, const QColor& colour) {
        if (raster) {
            const QPolygon& pts = on ? onPixels : offPixels;
            p->setPen(QPen(colour, 1));
            p->drawPoints(pts);
            return;
        }
        for (const Run& r : runs) {
            if (r.on != on) continue;
            if (r.from.x() == r.to.x() || r.from.y() == r.to.y()) {
                p->fillRect(QRect(QPoint(std::min(r.from.x(), r.to.x()), std::min(r.from.y(), r.to.y())),
                                QPoint(std::max(r.from.x(), r.to.x()), std::max(r.from.y(), r.to.y()))),
                    colour);
            } else {
                p->setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap));
                p->drawLine(QPointF(r.from.x() + 0.5, r.from.y() + 0.5), QPointF(r.to.x() + 0.5, r.to.y() + 0.5));
            }
        }
    };
    paintRuns(true, col);
    // Off pixels are painted only in opaque mode, in the background colour and with the same ROP2.
    // In transparent mode the destination shows through the gaps.
    if (!offPixels.isEmpty() && s.bkMode == OPAQUE) {
        QColor bk = RgbToQ(s.bkColor);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (ApplyRop2(p, s.rop2, bk)) paintRuns(false, bk);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// --- GDI state functions -------------------------------------------------------------------

TColor SetTextColor(HDC dc, TColor c) {
    // Like each setter below, returns the previous value.
    TColor o = dc->TextColor();
    dc->SetTextColorDC(c);
    return o;
}
TColor GetTextColor(HDC dc) { return dc->TextColor(); }
TColor SetBkColor(HDC dc, TColor c) {
    TColor o = dc->BkColor();
    dc->SetBkColorDC(c);
    return o;
}
TColor GetBkColor(HDC dc) { return dc->BkColor(); }
int SetBkMode(HDC dc, int mode) {
    int o = dc->BkMode();
    dc->SetBkModeDC(mode);
    return o;
}
int GetBkMode(HDC dc) { return dc->BkMode(); }
uint32_t SetTextAlign(HDC dc, uint32_t align) {
    const uint32_t o = dc->State().textAlign;
    // Only the TA_UPDATECP, TA_CENTER and TA_BASELINE bits are kept; the rest are dropped.
    dc->State().textAlign = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return o;
}
uint32_t GetTextAlign(HDC dc) { return dc->State().textAlign; }
int SetROP2(HDC dc, int rop2) {
    int o = dc->Rop2();
    dc->SetRop2DC(rop2);
    return o;
}
int GetROP2(HDC dc) { return dc->Rop2(); }
int SaveDC(HDC dc) { return dc->SaveDC(); }
bool RestoreDC(HDC dc, int saved) { return dc->RestoreDC(saved); }
// Always reports success. A null old pointer skips returning the old origin.
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) {
    if (old) *old = dc->BrushOrigin();
    dc->SetBrushOrigin({x, y});
    return true;
}
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
    if (old) *old = dc->ViewportOrigin();
    dc->SetViewportOrigin({x, y});
    return true;
}
bool GetViewportOrgEx(HDC dc, TPoint* p) {
    if (p) *p = dc->ViewportOrigin();
    return true;
}
// Both pixels-per-inch queries give the canvas's one value. The resolution is the device
// rectangle's size, the colour depth is fixed, and unknown indexes give 0.
int GetDeviceCaps(HDC dc, int index) {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->PixelsPerInch();
    case HORZRES: return dc->DeviceRect().Width();
    case VERTRES: return dc->DeviceRect().Height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    default: return 0;
    }
}

// --- clipping and regions ------------------------------------------------------------------

int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
    // The rectangle is mapped to device space. With no clip yet, it simply becomes the clip. The
    // result describes the full visible area, device rectangle and window included.
    QRegion rect(ToQRect(dc->LPtoDP(TRect{l, t, r, b})));
    auto& cur = dc->State().clip;
    cur = cur ? (*cur & rect) : rect;
    Record(dc, EMR_INTERSECTCLIPRECT, {l, t, r, b});
    return RegionKind(CanvasPaint::Visible(dc));
}
// With no clip, the subtraction starts from the whole device rectangle. For example, excluding
// (0,0,10,10) from a 100x100 device leaves an L-shape, which is reported as COMPLEXREGION. This
// call is not recorded.
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
    QRegion rect(ToQRect(dc->LPtoDP(TRect{l, t, r, b})));
    auto& cur = dc->State().clip;
    QRegion base = cur ? *cur : QRegion(ToQRect(dc->DeviceRect()));
    cur = base.subtracted(rect);
    return RegionKind(CanvasPaint::Visible(dc));
}
int SelectClipRgn(HDC dc, const TRegion* rgn) {
    // The region's coordinates are taken as device coordinates; they are not mapped through the
    // viewport. A null region removes the clip.
    if (rgn) dc->State().clip = QtRegion(*rgn);
    else dc->State().clip.reset();
    return RegionKind(CanvasPaint::Visible(dc));
}
int ExtSelectClipRgn(HDC dc, const TRegion* rgn, int mode) {
    // RGN_COPY and a null region both go the SelectClipRgn way, so a null region with any mode
    // clears the clip.
    if (mode == RGN_COPY || !rgn) return SelectClipRgn(dc, rgn);
    auto& cur = dc->State().clip;
    QRegion base = cur ? *cur : QRegion(ToQRect(dc->DeviceRect()));
    TRegion out;
    // On failure, such as an unknown mode, the clip keeps its old value.
    if (CombineRgn(out, ToRegion(base), *rgn, mode) == RGN_ERROR) return RGN_ERROR;
    cur = QtRegion(out);
    return RegionKind(CanvasPaint::Visible(dc));
}
// Returns 0 without touching rgn when no clip is set, and 1 otherwise.
int GetClipRgn(HDC dc, TRegion& rgn) {
    const auto& cur = dc->State().clip;
    if (!cur) return 0;
    rgn = ToRegion(*cur);
    return 1;
}
// The box is returned in logical coordinates. An empty visible area gives a zero rectangle.
int GetClipBox(HDC dc, TRect& r) {
    QRegion v = CanvasPaint::Visible(dc);
    r = dc->DPtoLP(FromQRect(v.boundingRect()));
    if (v.isEmpty()) r = TRect{};
    return RegionKind(v);
}
// A rectangle with swapped edges is normalised first. An empty one is never visible.
bool RectVisible(HDC dc, const TRect& r) {
    TRect d = dc->LPtoDP(r);
    if (d.Left > d.Right) std::swap(d.Left, d.Right);
    if (d.Top > d.Bottom) std::swap(d.Top, d.Bottom);
    if (IsRectEmpty(d)) return false;
    return CanvasPaint::Visible(dc).intersects(ToQRect(d));
}
bool PtVisible(HDC dc, int x, int y) {
    TPoint d = dc->LPtoDP(TPoint{x, y});
    return CanvasPaint::Visible(dc).contains(QPoint(d.X, d.Y));
}

// Swapped corners are normalised. Right and bottom are exclusive. For example, (10,5,2,8) becomes
// the 8x3 region from (2,5).
TRegion CreateRectRgn(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return ToRegion(QRegion(QRect(l, t, r - l, b - t)));
}
TRegion CreateRectRgnIndirect(const TRect& r) { return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom); }
// The ellipse is fitted inside the normalised box.
TRegion CreateEllipticRgn(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return ToRegion(QRegion(QRect(l, t, r - l, b - t), QRegion::Ellipse));
}
// Alternate filling: where the polygon crosses itself, areas covered an even number of times are
// left out.
TRegion CreatePolygonRgn(const std::vector<TPoint>& points) {
    QPolygon poly;
    for (TPoint p : points) poly << QPoint(p.X, p.Y);
    return ToRegion(QRegion(poly, Qt::OddEvenFill));
}
// The result is built in a local before dest is assigned, so dest may be a or b. An unknown mode
// returns RGN_ERROR and leaves dest unchanged.
int CombineRgn(TRegion& dest, const TRegion& a, const TRegion& b, int mode) {
    const QRegion &qa = QtRegion(a), &qb = QtRegion(b);
    QRegion out;
    switch (mode) {
    case RGN_AND: out = qa.intersected(qb); break;
    case RGN_OR: out = qa.united(qb); break;
    case RGN_XOR: out = qa.xored(qb); break;
    case RGN_DIFF: out = qa.subtracted(qb); break;
    case RGN_COPY: out = qa; break;
    default: return RGN_ERROR;
    }
    dest = ToRegion(out);
    return RegionKind(out);
}
int OffsetRgn(TRegion& rgn, int dx, int dy) {
    // An empty region stays unallocated.
    if (rgn.IsEmpty()) return NULLREGION;
    QtRegion(rgn).translate(dx, dy);
    return RegionKind(QtRegion(rgn));
}
int GetRgnBox(const TRegion& rgn, TRect& r) {
    const QRegion& q = QtRegion(rgn);
    // An empty region gives a zero box.
    r = q.isEmpty() ? TRect{} : FromQRect(q.boundingRect());
    return RegionKind(q);
}
bool PtInRegion(const TRegion& rgn, int x, int y) { return QtRegion(rgn).contains(QPoint(x, y)); }
bool RectInRegion(const TRegion& rgn, const TRect& r) { return QtRegion(rgn).intersects(ToQRect(r)); }
bool EqualRgn(const TRegion& a, const TRegion& b) { return a == b; }

namespace {
// Flattens the region's rectangles into left, top, right, bottom quadruples. Right and bottom are
// made exclusive, because Qt's right() and bottom() are inclusive. For example, QRect(2,3,4,5)
// gives 2,3,6,8.
std::vector<int> RegionArgs(const QRegion& rgn) {
    std::vector<int> a;
    for (const QRect& r : rgn) {
        a.push_back(r.left());
        a.push_back(r.top());
        a.push_back(r.right() + 1);
        a.push_back(r.bottom() + 1);
    }
    return a;
}
// The extra values go into args and the region's rectangles into counts. The brush is overwritten
// after Add, because Add snapshots the DC's selected brush, while the call may fill with a brush
// passed to it explicitly.
void RecordBrush(HDC dc, int type, const QRegion& devRgn, const TBrushData& brush, std::vector<int> extra = {}) {
    if (TMetaRecorder* rec = dc->Recorder()) {
        TMetaRecordData r;
        r.type = type;
        r.args = std::move(extra);
        auto ra = RegionArgs(devRgn);
        r.counts = ra;
        r.bounds = devRgn.isEmpty() ? TRect{} : FromQRect(devRgn.boundingRect());
        rec->Add(dc, std::move(r));
        rec->Records.back().state.brush = brush;
    }
}
// At unit scale the whole region shifts by the viewport origin. Otherwise each rectangle is mapped
// on its own, which can leave small gaps or overlaps from rounding.
QRegion ToDevice(HDC dc, const TRegion& rgn) {
    TPoint o = dc->LPtoDP(TPoint{0, 0});
    const auto& s = dc->State();
    if (s.scaleX == 1 && s.scaleY == 1) return QtRegion(rgn).translated(o.X, o.Y);
    QRegion out;
    for (const QRect& r : QtRegion(rgn)) out += ToQRect(dc->LPtoDP(FromQRect(r)));
    return out;
}
}  // namespace

// Records in device space, then fills with the given brush and the DC's ROP2 rules. It always
// reports success.
bool FillRgn(HDC dc, const TRegion& rgn, const TBrushData& brush) {
    QRegion d = ToDevice(dc, rgn);
    RecordBrush(dc, EMR_FILLRGN, d, brush);
    CanvasPaint::FillDeviceRegion(dc, d, brush);
    return true;
}
bool FrameRgn(HDC dc, const TRegion& rgn, const TBrushData& brush, int w, int h) {
    QRegion d = ToDevice(dc, rgn);
    // The frame is the region minus itself shrunk by w and h on every side.
    QRegion inner = d;
    // For example, a 10x10 square with w=2 and h=1 keeps x 2 to 7 and y 1 to 8 as the inside. The
    // frame is then two columns each side and one row top and bottom, 52 pixels in all.
    inner &= d.translated(w, 0);
    inner &= d.translated(-w, 0);
    inner &= d.translated(0, h);
    inner &= d.translated(0, -h);
    QRegion frame = d.subtracted(inner);
    RecordBrush(dc, EMR_FILLRGN, frame, brush);
    CanvasPaint::FillDeviceRegion(dc, frame, brush);
    return true;
}
bool InvertRgn(HDC dc, const TRegion& rgn) {
    QRegion d = ToDevice(dc, rgn);
    // The record carries the DC's selected brush, although inverting does not use it.
    RecordBrush(dc, EMR_INVERTRGN, d, dc->State().brush);
    CanvasPaint::InvertDeviceRegion(dc, d);
    return true;
}

// --- fills and blits -----------------------------------------------------------------------

namespace {
// Unlike Normalized, swapped or zero extents give an empty rectangle, so a FillRect with right
// left of left draws nothing.
QRect DeviceRect(HDC dc, const TRect& r) {
    TRect d = dc->LPtoDP(r);
    if (d.Right <= d.Left || d.Bottom <= d.Top) return QRect();
    return ToQRect(d);
}
}  // namespace

// Returns 1 even when nothing is filled.
int FillRect(HDC dc, const TRect& r, const TBrushData& brush) {
    QRect d = DeviceRect(dc, r);
    if (d.isEmpty()) return 1;
    RecordBrush(dc, EMR_FILLRGN, QRegion(d), brush);
    CanvasPaint::FillDeviceRect(dc, d, brush);
    return 1;
}
int FillRect(HDC dc, const TRect& r, TColor solidColor) {
    // A default TBrushData with only the colour set.
    TBrushData b;
    b.Color = solidColor;
    return FillRect(dc, r, b);
}
int FrameRect(HDC dc, const TRect& r, const TBrushData& brush) {
    QRect d = DeviceRect(dc, r);
    if (d.isEmpty()) return 1;
    // The frame is one device pixel wide whatever the viewport scale.
    QRegion frame = QRegion(d).subtracted(QRegion(d.adjusted(1, 1, -1, -1)));
    RecordBrush(dc, EMR_FILLRGN, frame, brush);
    CanvasPaint::FillDeviceRegion(dc, frame, brush);
    return 1;
}
bool InvertRect(HDC dc, const TRect& r) {
    QRect d = DeviceRect(dc, r);
    if (d.isEmpty()) return true;
    RecordBrush(dc, EMR_INVERTRGN, QRegion(d), dc->State().brush);
    CanvasPaint::InvertDeviceRegion(dc, QRegion(d));
    return true;
}
TBrushData GetSysColorBrush(int index) {
    TBrushData b;
    b.Color = GetSysColor(index);
    return b;
}

// Negative widths and heights are normalised. The few pattern codes listed are handled here; any
// other code fills with the DC's selected brush.
bool PatBlt(HDC dc, int x, int y, int w, int h, uint32_t rop) {
    TRect r{x, y, x + w, y + h};
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    switch (rop) {
    case DSTINVERT: return InvertRect(dc, r);
    case BLACKNESS: return FillRect(dc, r, clBlack) != 0;
    case WHITENESS: return FillRect(dc, r, clWhite) != 0;
    case PATINVERT: {
        QRect d = DeviceRect(dc, r);
        if (d.isEmpty()) return true;
        // PATINVERT is recorded as a fill, with the code in args.
        RecordBrush(dc, EMR_FILLRGN, QRegion(d), dc->State().brush, {int(PATINVERT)});
        QPainter* p = CanvasPaint::Begin(dc);
        if (!p) return true;
        bool gaps;
        QBrush b = CanvasPaint::MakeBrush(dc, dc->State().brush, gaps);
        // XORs the brush over the destination whatever the ROP2 is.
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->setBrushOrigin(dc->State().brushOrg.X, dc->State().brushOrg.Y);
        p->fillRect(d, b);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return true;
    }
    default: return FillRect(dc, r, dc->State().brush) != 0;
    }
}

// BitBlt is StretchBlt with equal source and destination extents, so no scaling takes place.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
    return StretchBlt(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

bool StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, uint32_t rop) {
    // Without a source only the pattern part of the code can apply.
    if (!src) return PatBlt(dest, x, y, w, h, rop);
    // A negative extent runs from the origin pixel backwards and mirrors.
    TRect norm{sx, sy, sx + sw, sy + sh};
    // A negative extent covers the pixels ending at the origin pixel. For example, sx=10 and sw=-4
    // give pixels 7 to 10. srcIn then runs backwards from 3 to -1, and DrawImage takes that as a
    // mirror.
    if (sw < 0) norm = {sx + sw + 1, norm.Top, sx + 1, norm.Bottom};
    if (sh < 0) norm = {norm.Left, sy + sh + 1, norm.Right, sy + 1};
    QImage img = CanvasPaint::GrabImage(src, norm);
    TRect srcIn{0, 0, img.width(), img.height()};
    if (sw < 0) srcIn = {img.width() - 1, srcIn.Top, -1, srcIn.Bottom};
    if (sh < 0) srcIn = {srcIn.Left, img.height() - 1, srcIn.Right, -1};
    CanvasPaint::DrawImage(dest, TRect{x, y, x + w, y + h}, img, srcIn, rop);
    return true;
}

// Pixels whose RGB equals the key become fully transparent; alpha is ignored when matching. Every
// other pixel keeps its colour and alpha.
QImage ColourKeyed(const QImage& image, TColor key) {
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = RgbToQ(key).rgb() & 0xFFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((row[x] & 0xFFFFFF) == k) row[x] = 0;
    }
    return keyed;
}

bool TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, TColor transparent) {
    // Negative extents are refused here, so this call never mirrors.
    if (!dest || !src || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    const QImage img = CanvasPaint::GrabImage(src, TRect{sx, sy, sx + sw, sy + sh});
    if (img.isNull()) return false;
    CanvasPaint::DrawImage(
        dest, TRect{x, y, x + w, y + h}, ColourKeyed(img, transparent), TRect{0, 0, img.width(), img.height()});
    return true;
}

// --- lines and shapes ----------------------------------------------------------------------

bool MoveToEx(HDC dc, int x, int y, TPoint* old) {
    // Only moves the pen position, which is kept in logical coordinates. Nothing is drawn.
    if (old) *old = dc->State().penPos;
    Record(dc, EMR_MOVETOEX, {x, y});
    dc->State().penPos = {x, y};
    return true;
}
bool LineTo(HDC dc, int x, int y) {
    TPoint from = dc->State().penPos;
    Record(dc, EMR_LINETO, {x, y}, {}, PointsBounds(dc, {from, {x, y}}));
    // Each LineTo starts its dash pattern afresh. The end pixel is left out, so consecutive LineTo
    // calls do not set their shared corner twice.
    int phase = 0;
    CanvasPaint::Line(dc, dc->LPtoDP(from), dc->LPtoDP(TPoint{x, y}), phase);
    dc->State().penPos = {x, y};
    return true;
}
bool Polyline(HDC dc, const std::vector<TPoint>& points) {
    // Fewer than two points fail and are not recorded.
    if (points.size() < 2) return false;
    Record(dc, EMR_POLYLINE, {}, points, PointsBounds(dc, points));
    const TPenData& pen = dc->State().pen;
    // A wide pen strokes the whole polyline in one call, so its joins are rounded. A cosmetic pen
    // goes segment by segment, sharing one phase.
    if (!CanvasPaint::Cosmetic(dc) && PenVisible(pen)) {
        if (QPainter* p = CanvasPaint::Begin(dc)) {
            QColor col = RgbToQ(pen.Color);
            if (CanvasPaint::ApplyRop2(p, dc->State().rop2, col)) {
                QPolygonF poly;
                for (TPoint pt : points) {
                    TPoint d = dc->LPtoDP(pt);
                    poly << QPointF(d.X + 0.5, d.Y + 0.5);
                }
                p->setPen(CanvasPaint::WidePen(dc, col));
                p->drawPolyline(poly);
            }
            // The mode is reset even when R2_NOP stopped the drawing.
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        return true;
    }
    int phase = 0;
    for (size_t i = 1; i < points.size(); ++i)
        CanvasPaint::Line(dc, dc->LPtoDP(points[i - 1]), dc->LPtoDP(points[i]), phase);
    return true;
}
bool PolyPolyline(HDC dc, const std::vector<TPoint>& points, const std::vector<int>& counts) {
    size_t at = 0;
    for (int n : counts) {
        // A negative count or one that runs past the points stops the call with false. Parts
        // already drawn stay drawn.
        if (n < 0 || at + size_t(n) > points.size()) return false;
        std::vector<TPoint> part(points.begin() + long(at), points.begin() + long(at + size_t(n)));
        // Parts of fewer than two points are skipped. Each part is recorded as its own polyline.
        if (part.size() >= 2) Polyline(dc, part);
        at += size_t(n);
    }
    return true;
}

namespace {
// Fills a path (vertices on pixel corners: right and bottom edges fall outside) and strokes it
// with the pen (vertices on pixel centres' top-left corners, as GDI's outline pixels).
void FillAndStroke(HDC dc, const QPainterPath& fill, const QPainterPath& stroke, bool strokeWithLines = false,
    const std::vector<TPoint>* linePoints = nullptr) {
    // Fills first and strokes second, so the outline is painted over the fill's edge.
    const auto& s = dc->State();
    QPainter* p = CanvasPaint::Begin(dc);
    if (!p) return;
    const TBrushData& b = s.brush;
    if (!(b.Style == bsClear && !b.Pattern)) {
        bool gaps;
        QBrush brush = CanvasPaint::MakeBrush(dc, b, gaps);
        p->setPen(Qt::NoPen);
        // In opaque mode the background colour is painted under the hatch, as in FillDeviceRegion.
        if (gaps && s.bkMode == OPAQUE) {
            p->setBrush(RgbToQ(s.bkColor));
            p->drawPath(fill);
        }
        QColor col = brush.color();
        bool draw = true;
        // Only a solid brush takes the ROP2. Under R2_NOP the fill is skipped but the outline is
        // still drawn.
        if (brush.style() == Qt::SolidPattern) {
            draw = CanvasPaint::ApplyRop2(p, s.rop2, col);
            brush.setColor(col);
        }
        if (draw) {
            p->setBrushOrigin(s.brushOrg.X, s.brushOrg.Y);
            p->setBrush(brush);
            p->drawPath(fill);
        }
        p->setBrush(Qt::NoBrush);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!PenVisible(s.pen)) return;
    // Cosmetic outlines of rectangles and polygons go through Line for GDI's exact pixels. The
    // modulo wraps the last point to the first to close the shape, and all sides share one phase.
    if (strokeWithLines && linePoints && CanvasPaint::Cosmetic(dc)) {
        int phase = 0;
        const auto& pts = *linePoints;
        for (size_t i = 0; i < pts.size(); ++i) CanvasPaint::Line(dc, pts[i], pts[(i + 1) % pts.size()], phase);
        return;
    }
    QColor col = RgbToQ(s.pen.Color);
    if (!CanvasPaint::ApplyRop2(p, s.rop2, col)) return;
    if (CanvasPaint::Cosmetic(dc)) {
        QPen pen(col, 1);
        pen.setCosmetic(true);
        // Other cosmetic outlines use a one-pixel Qt pen, with the dash lengths scaled for the
        // device.
        if (const std::vector<int>& pattern = StylePattern(s.pen.Style); !pattern.empty()) {
            QList<qreal> scaled;
            for (int v : pattern) scaled << qreal(v * PatternScale(dc));
            pen.setDashPattern(scaled);
        }
        p->setPen(pen);
    } else {
        p->setPen(CanvasPaint::WidePen(dc, col));
    }
    p->drawPath(stroke);
    p->setPen(Qt::NoPen);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The rectangle is mapped first and normalised after. For example, (10,10,2,4) at unit scale gives
// QRect(2,4,8,6).
QRect Normalized(HDC dc, int l, int t, int r, int b) {
    TRect d = dc->LPtoDP(TRect{l, t, r, b});
    if (d.Left > d.Right) std::swap(d.Left, d.Right);
    if (d.Top > d.Bottom) std::swap(d.Top, d.Bottom);
    return QRect(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top);
}

// The rectangle a shape's outline runs along, shrunk for an inside-frame pen.
QRectF OutlineRect(HDC dc, const QRect& d, bool& shrunk) {
    const auto& pen = dc->State().pen;
    // The width and height are one less, because right and bottom are exclusive.
    QRectF r(d.left(), d.top(), d.width() - 1, d.height() - 1);
    shrunk = false;
    // An inside-frame pen is pulled in by half its width less half a pixel. For example, width 5
    // at scale 1 gives h=2.5, so a 20x20 box's outline rectangle (0,0,19,19) becomes 15x15 at
    // (2,2).
    if (pen.Style == psInsideFrame && pen.Width > 1) {
        double h = (pen.Width * dc->State().scaleX) / 2.0;
        r.adjust(h - 0.5, h - 0.5, -(h - 0.5), -(h - 0.5));
        shrunk = true;
    }
    return r;
}
}  // namespace

bool Rectangle(HDC dc, int l, int t, int r, int b) {
    QRect d = Normalized(dc, l, t, r, b);
    // The call is recorded even when the rectangle turns out empty.
    Record(dc, EMR_RECTANGLE, {l, t, r, b}, {}, FromQRect(d));
    if (d.width() <= 0 || d.height() <= 0) return true;
    const auto& s = dc->State();
    if (!PenVisible(s.pen)) {
        // With no pen the filled area is one pixel smaller each way: the outline's place stays empty.
        QPainterPath fill;
        // For example, (0,0,10,10) fills pixels 0 to 8 each way.
        fill.addRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
        FillAndStroke(dc, fill, QPainterPath());
        return true;
    }
    if (CanvasPaint::Cosmetic(dc)) {
        QPainterPath fill;
        // The fill lies inside the outline. The four corners use inclusive right and bottom, so a
        // 10x10 box has its outline on 0 and 9 and its fill on 1 to 8.
        fill.addRect(QRectF(d.left() + 1, d.top() + 1, d.width() - 2, d.height() - 2));
        std::vector<TPoint> pts{
            {d.left(), d.top()}, {d.right(), d.top()}, {d.right(), d.bottom()}, {d.left(), d.bottom()}};
        FillAndStroke(dc, fill, QPainterPath(), true, &pts);
        // When the box is one pixel wide or high, the line is drawn again with its end pixel, so
        // every pixel of it is set.
        if (d.width() == 1 || d.height() == 1) {  // degenerate: a line
            int phase = 0;
            CanvasPaint::Line(dc, {d.left(), d.top()}, {d.right(), d.bottom()}, phase, true);
        }
        return true;
    }
    bool shrunk;
    QRectF o = OutlineRect(dc, d, shrunk);
    QPainterPath fill, stroke;
    fill.addRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
    // The outline is offset half a pixel onto pixel centres, while the fill keeps pixel corners.
    stroke.addRect(o.translated(0.5, 0.5));
    FillAndStroke(dc, fill, stroke);
    return true;
}

// An ellipse has no cosmetic pixel path, so a thin pen is stroked by Qt with a cosmetic pen.
bool Ellipse(HDC dc, int l, int t, int r, int b) {
    QRect d = Normalized(dc, l, t, r, b);
    Record(dc, EMR_ELLIPSE, {l, t, r, b}, {}, FromQRect(d));
    if (d.width() <= 0 || d.height() <= 0) return true;
    bool shrunk;
    QRectF o = OutlineRect(dc, d, shrunk);
    QPainterPath fill, stroke;
    fill.addEllipse(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
    stroke.addEllipse(o.translated(0.5, 0.5));
    FillAndStroke(dc, fill, stroke);
    return true;
}

bool RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
    QRect d = Normalized(dc, l, t, r, b);
    Record(dc, EMR_ROUNDRECT, {l, t, r, b, w, h}, {}, FromQRect(d));
    if (d.width() <= 0 || d.height() <= 0) return true;
    const auto& s = dc->State();
    // Corner diameters are scaled, capped at the box size, and halved to radii. For example, w=20
    // on a 10-pixel-wide box gives a radius of 5.
    double rx = std::min(std::abs(w) * s.scaleX, double(d.width())) / 2.0;
    double ry = std::min(std::abs(h) * s.scaleY, double(d.height())) / 2.0;
    bool shrunk;
    QRectF o = OutlineRect(dc, d, shrunk);
    QPainterPath fill, stroke;
    stroke.addRoundedRect(o.translated(0.5, 0.5), rx, ry);
    // With an outline the fill stays inside it: the corner arcs would otherwise leave fill
    // pixels outside the rounded outline. Without one, the filled area is the box.
    if (PenVisible(s.pen)) fill = stroke;
    else fill.addRoundedRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1), rx, ry);
    FillAndStroke(dc, fill, stroke);
    return true;
}

bool Polygon(HDC dc, const std::vector<TPoint>& points) {
    // Fewer than two points fail and are not recorded.
    if (points.size() < 2) return false;
    Record(dc, EMR_POLYGON, {}, points, PointsBounds(dc, points));
    std::vector<TPoint> dev;
    QPolygonF poly;
    for (TPoint p : points) {
        TPoint d = dc->LPtoDP(p);
        dev.push_back(d);
        // The fill uses pixel corners. The stroke copies it with a half-pixel offset, and the
        // device points let a cosmetic pen draw the sides through Line.
        poly << QPointF(d.X, d.Y);
    }
    QPainterPath fill;
    fill.setFillRule(Qt::OddEvenFill);
    fill.addPolygon(poly);
    fill.closeSubpath();
    QPainterPath stroke = fill.translated(0.5, 0.5);
    FillAndStroke(dc, fill, stroke, true, &dev);
    return true;
}

namespace {
enum ArcKind { akArc, akChord, akPie };
// The kind indexes the table of record types, so the enum and table orders must match. The arc
// runs counter-clockwise from the start ray to the end ray, each taken from the box's centre.
bool ArcShape(HDC dc, ArcKind kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QRect d = Normalized(dc, x1, y1, x2, y2);
    static constexpr int kTypes[] = {EMR_ARC, EMR_CHORD, EMR_PIE};
    Record(dc, kTypes[kind], {x1, y1, x2, y2, x3, y3, x4, y4}, {}, FromQRect(d));
    if (d.width() <= 0 || d.height() <= 0) return true;
    QRectF box(d.left(), d.top(), d.width() - 1, d.height() - 1);
    TPoint s = dc->LPtoDP(TPoint{x3, y3}), e = dc->LPtoDP(TPoint{x4, y4});
    QPointF c = box.center();
    // Angles counter-clockwise from the x axis, y pointing up; the arc runs counter-clockwise.
    double a1 = std::atan2(c.y() - s.Y, s.X - c.x()) * 180 / kPi;
    double a2 = std::atan2(c.y() - e.Y, e.X - c.x()) * 180 / kPi;
    double sweep = a2 - a1;
    // A start and end on the same ray give a sweep of 0, which becomes 360: the whole ellipse.
    if (sweep <= 0) sweep += 360;
    QPainterPath stroke;
    stroke.arcMoveTo(box, a1);
    stroke.arcTo(box, a1, sweep);
    QPainterPath fill;
    if (kind == akPie) {
        // A pie runs from the centre to the arc and closes back. A chord closes the arc with a
        // straight line.
        stroke = QPainterPath();
        stroke.moveTo(c);
        stroke.arcTo(box, a1, sweep);
        stroke.closeSubpath();
    } else if (kind == akChord) {
        stroke.closeSubpath();
    }
    if (kind != akArc) fill = stroke;
    if (kind == akArc) {
        // An arc is only an outline.
        TBrushData keep = dc->State().brush;
        dc->State().brush.Style = bsClear;
        dc->State().brush.Pattern.reset();
        FillAndStroke(dc, fill, stroke);
        dc->State().brush = keep;
    } else {
        FillAndStroke(dc, fill, stroke);
    }
    return true;
}
}  // namespace

bool Arc(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ArcShape(dc, akArc, x1, y1, x2, y2, x3, y3, x4, y4);
}
bool Chord(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ArcShape(dc, akChord, x1, y1, x2, y2, x3, y3, x4, y4);
}
bool Pie(HDC dc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ArcShape(dc, akPie, x1, y1, x2, y2, x3, y3, x4, y4);
}

// --- the class library's canvas methods ----------------------------------------------------

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    // Each wrapper below follows the same order: Changing, then selecting the pen and brush, then
    // the GDI-style function with the canvas as DC, then Changed.
    Changing();
    RequiredState(false, true, true);
    ::Arc(this, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}
void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    RequiredState(false, true, true);
    ::Chord(this, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}
void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    RequiredState(false, true, true);
    ::Pie(this, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Changing();
    RequiredState(false, true, true);
    ::Ellipse(this, x1, y1, x2, y2);
    Changed();
}
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Changing();
    RequiredState(false, true, true);
    ::Rectangle(this, x1, y1, x2, y2);
    Changed();
}
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cw, int ch) {
    Changing();
    RequiredState(false, true, true);
    ::RoundRect(this, x1, y1, x2, y2, cw, ch);
    Changed();
}
void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Changing();
    RequiredState(false, true, true);
    ::Polygon(this, points);
    Changed();
}
void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Changing();
    RequiredState(false, true, true);
    ::Polyline(this, points);
    Changed();
}
void TCanvas::PolyPolyline(const std::vector<TPoint>& points, const std::vector<int>& counts) {
    Changing();
    RequiredState(false, true, true);
    ::PolyPolyline(this, points, counts);
    Changed();
}
void TCanvas::MoveTo(int x, int y) {
    // No Changing or Changed, since nothing is drawn. RequiredState still fetches a surface's
    // painter.
    RequiredState(false, false, false);
    MoveToEx(this, x, y);
}
void TCanvas::LineTo(int x, int y) {
    Changing();
    RequiredState(false, true, true);
    ::LineTo(this, x, y);
    Changed();
}
void TCanvas::FillRect(const TRect& r) {
    // The canvas's own brush, whatever a RestoreDC left selected, as the class library does.
    Changing();
    // The brush is passed explicitly. Selecting it here keeps the background colour and mode,
    // which hatch gaps use, in step with Brush.
    RequiredState(false, false, true);
    ::FillRect(this, r, FBrush->Data());
    Changed();
}
void TCanvas::FrameRect(const TRect& r) {
    Changing();
    RequiredState(false, false, true);
    ::FrameRect(this, r, FBrush->Data());
    Changed();
}
void TCanvas::DrawFocusRect(const TRect& r) {
    Changing();
    RequiredState(false, false, true);
    ::DrawFocusRect(this, r);
    Changed();
}

TColor TCanvas::GetPixel(int x, int y) {
    // Returns -1 when the point lies outside the device rectangle. When the device has no readable
    // pixels, GrabImage returns white, so white is reported.
    RequiredState(false, false, false);
    TPoint d = LPtoDP(TPoint{x, y});
    if (!PtInRect(FDeviceRect, d)) return -1;
    QImage img = CanvasPaint::GrabImage(this, TRect{x, y, x + 1, y + 1});
    if (img.isNull()) return -1;
    return QToRgb(img.pixel(0, 0));
}
void TCanvas::SetPixel(int x, int y, TColor c) {
    // The colour is written directly, without the pen, brush or ROP2.
    Changing();
    RequiredState(false, false, false);
    TPoint d = LPtoDP(TPoint{x, y});
    Record(this, EMR_SETPIXELV, {x, y, c}, {}, TRect{d.X, d.Y, d.X + 1, d.Y + 1});
    if (QPainter* p = CanvasPaint::Begin(this)) p->fillRect(QRect(d.X, d.Y, 1, 1), RgbToQ(c));
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // A null or empty graphic returns before Changing, so no change events fire.
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState();
    // The graphic is drawn at its own size, with its top-left at (x,y).
    graphic->Draw(this, Bounds(x, y, graphic->GetWidth(), graphic->GetHeight()));
    Changed();
}
void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState();
    graphic->Draw(this, r);
    Changed();
}
void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src) {
    Changing();
    // The source is prepared too, so its surface has a painter to read pixels from. A null source
    // makes StretchBlt fall back to PatBlt with the copy mode.
    RequiredState(false, false, true);
    if (source) source->RequiredState(false, false, false);
    StretchBlt(this, dest.Left, dest.Top, dest.Width(), dest.Height(), source, src.Left, src.Top, src.Width(),
        src.Height(), FCopyMode);
    Changed();
}
TRect TCanvas::ClipRect() {
    // Returns the visible area's box in logical coordinates, as GetClipBox gives it.
    RequiredState(false, false, false);
    TRect r;
    GetClipBox(this, r);
    return r;
}

// Reads pixels from the canvas's own surface, or from the image or pixmap the painter draws on. A
// device with neither gives an all-white result of the asked size. A mapped rectangle with no
// width or height gives a null image.
QImage CanvasPaint::GrabImage(TCanvas* c, const TRect& r) {
    TRect d = c->LPtoDP(r);
    if (d.Right <= d.Left || d.Bottom <= d.Top) return QImage();
    QImage out(d.Width(), d.Height(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QImage whole;
    QPaintDevice* dev = c->FDevice->Painter ? c->FDevice->Painter->device() : nullptr;
    if (const QImage* own = c->FSurface ? c->FSurface->Pixels() : nullptr) whole = *own;
    else if (dev && dev->devType() == QInternal::Image) whole = *static_cast<QImage*>(dev);
    else if (dev && dev->devType() == QInternal::Pixmap) whole = static_cast<QPixmap*>(dev)->toImage();
    else return out;
    QPainter p(&out);
    // Source mode copies the pixels as they are instead of blending them over the white.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), whole, QRect(d.Left, d.Top, d.Width(), d.Height()));
    return out;
}

namespace {
// The pixels a rectangle with possibly negative extents covers: a negative extent runs
// backwards from the origin pixel.
QRect Covered(const TRect& r) {
    TRect n = r;
    // For example, right 6 with left 10 becomes left 7 and right 11: pixels 7 to 10.
    if (n.Right < n.Left) n = {n.Right + 1, n.Top, n.Left + 1, n.Bottom};
    if (n.Bottom < n.Top) n = {n.Left, n.Bottom + 1, n.Right, n.Top + 1};
    return ToQRect(n);
}
}  // namespace

void CanvasPaint::DrawImage(TCanvas* c, const TRect& dest, const QImage& image, const TRect& src, uint32_t rop) {
    // The recorder gets the image already cut and mirrored, and its bounds in device space. This
    // happens before the painter check, so a recorder without a painter still sees the image.
    if (TMetaRecorder* rec = c->FRecorder) {
        TMetaRecordData r;
        r.type = EMR_STRETCHBLT;
        r.args = {dest.Left, dest.Top, dest.Right, dest.Bottom, int(rop)};
        QRect sr = Covered(src);
        r.image = image.copy(sr).mirrored(src.Right < src.Left, src.Bottom < src.Top);
        r.bounds = FromQRect(Covered(c->LPtoDP(dest)));
        rec->Add(c, std::move(r));
    }
    // Fetches the surface's painter itself, since callers may reach here without RequiredState.
    if (!c->FDevice->Painter && c->FSurface) c->FDevice->Painter = c->FSurface->BeginPainter();
    QPainter* p = Begin(c);
    if (!p || image.isNull()) return;
    TRect d = c->LPtoDP(dest);
    // A mirror is needed when only one of destination and source runs backwards along an axis.
    // When both do, they cancel.
    bool mirrorX = (d.Right < d.Left) != (src.Right < src.Left);
    bool mirrorY = (d.Bottom < d.Top) != (src.Bottom < src.Top);
    QRect dq = Covered(d);
    QRect sq = Covered(src);
    if (dq.isEmpty() || sq.isEmpty()) return;
    QImage part = image.copy(sq);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    // Scaling uses nearest-pixel sampling, so enlarged pixels keep sharp edges.
    if (part.size() != dq.size()) part = part.scaled(dq.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const auto& s = *c->FState;
    switch (rop) {
    case SRCCOPY: break;
    case SRCPAINT: p->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCAND: p->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCINVERT: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case SRCERASE: p->setCompositionMode(QPainter::RasterOp_SourceAndNotDestination); break;
    case NOTSRCCOPY: p->setCompositionMode(QPainter::RasterOp_NotSource); break;
    case NOTSRCERASE: p->setCompositionMode(QPainter::RasterOp_NotSourceAndNotDestination); break;
    case MERGEPAINT: p->setCompositionMode(QPainter::RasterOp_NotSourceOrDestination); break;
    case DSPDxax: {
        // The brush where the source is black, the destination where it is white.
        QImage over(part.size(), QImage::Format_ARGB32);
        // Uses the brush's colour only. A hatch or pattern does not take part.
        QRgb brush = RgbToQ(s.brush.Color).rgb();
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                over.setPixel(x, y, qGray(part.pixel(x, y)) < 128 ? brush : qRgba(0, 0, 0, 0));
        part = over;
        break;
    }
    default:
        // Codes that ignore the source go to PatBlt and draw no image.
        if (rop == PATCOPY || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS || rop == PATINVERT) {
            PatBlt(c, dest.Left, dest.Top, dest.Width(), dest.Height(), rop);
            return;
        }
        break;
    }
    p->drawImage(dq.topLeft(), part);
    // Resets the composition mode set for the raster operation, so later drawing blends normally.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}
