/*
 * Bitmap buttons and speed buttons: GlyphImage cuts one picture out of a glyph strip for a button
 * state, and LayoutGlyph places that picture and the caption inside a client rectangle. TBitBtn
 * lets a QPushButton subclass draw the style's bevel, then asks its owner for FaceLayout and
 * PaintCaption to draw the glyph and the caption in the program's own fonts. TSpeedButton paints
 * itself on its control canvas. Its state follows MouseDown, MouseMove and MouseUp, and
 * GroupIndex, Down and AllowAllUp are kept consistent across the TSpeedButton siblings on the same
 * parent.
 */
#include "platform/gui/Buttons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionButton>

#include <algorithm>

#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/QtEntry.h"
#include "platform/rtl/ScopeGuard.h"

// A Margin or Spacing of -1 means "work it out", as LayoutGlyph does.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TBitBtn, TButton, {
    KAROMIL_PROP(Kind).Default(bkCustom);
    KAROMIL_PROP(Glyph);
    KAROMIL_PROP(NumGlyphs).Default(1);
    KAROMIL_PROP(Layout).Default(blGlyphLeft);
    KAROMIL_PROP(Margin).Default(-1);
    KAROMIL_PROP(Spacing).Default(4);
})
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TSpeedButton, TGraphicControl, {
    KAROMIL_PROP(GroupIndex).Default(0);
    KAROMIL_PROP(Down).Default(0);
    KAROMIL_PROP(AllowAllUp).Default(0);
    KAROMIL_PROP(Flat).Default(0);
    KAROMIL_PROP(Glyph);
    KAROMIL_PROP(NumGlyphs).Default(1);
    KAROMIL_PROP(Layout).Default(blGlyphLeft);
    KAROMIL_PROP(Margin).Default(-1);
    KAROMIL_PROP(Spacing).Default(4);
})

// --- glyph strips and layout -----------------------------------------------------------------

QImage GlyphImage(TBitmap* glyph, int numGlyphs, TButtonState state) {
    // A null image tells the callers to fall back or to lay out a zero-sized glyph.
    if (!glyph || glyph->Empty()) return {};
    const int n = std::clamp(numGlyphs, 1, 4);
    // The strip holds n equal cells side by side: a 64-pixel glyph with NumGlyphs 4 gives 16-pixel
    // cells. A strip narrower than n pixels gives w = 0 and no picture.
    const int w = glyph->GetWidth() / n;
    if (w <= 0) return {};
    const QImage& all = BitmapImage(glyph);
    // The bottom-left pixel names the transparent colour, as in every glyph the program ships.
    const TColor key = QToRgb(all.pixel(0, all.height() - 1));
    // A state with no cell of its own in the strip falls back to cell 0, the up picture.
    const int index = int(state) < n ? int(state) : 0;
    QImage img = ColourKeyed(all.copy(index * w, 0, w, all.height()), key);
    if (state == bsDisabled && n < 2) {
        // No disabled picture of its own: a light grey emboss of the up picture.
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Pixels with zero alpha after keying stay transparent and keep the shape of the
                // emboss.
                if (qAlpha(line[x]) == 0) continue;
                // Maps grey 0..255 into 128..255: black becomes 128 and white becomes 255 (128 +
                // 127).
                const int g = 128 + qGray(line[x]) / 2;
                line[x] = qRgba(g, g, g, 255);
            }
        }
    }
    return img;
}

// Works along the axis of the layout: the width for glyph left or right, the height for top or
// bottom. The other axis is centred.
TButtonGlyphLayout LayoutGlyph(
    const TRect& client, TSize glyph, TSize text, TButtonLayout layout, int margin, int spacing) {
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    const int avail = horizontal ? client.Width() : client.Height();
    const int g = horizontal ? glyph.cx : glyph.cy;
    const int t = horizontal ? text.cx : text.cy;
    // When either part is missing there is no gap, so the lone part centres as the margin rules
    // below work out.
    if (g == 0 || t == 0) spacing = 0;
    if (margin < 0) {
        if (spacing < 0) {
            // Both automatic: the free space is split into three equal parts. For avail 100, glyph
            // 16 and text 40: spacing = (100 - 56) / 3 = 14, and margin = 14.
            spacing = (avail - g - t) / 3;
            margin = spacing;
        } else {
            // Automatic margin only: the glyph, gap and text are centred as one block. With
            // spacing 4: (100 - 60) / 2 = 20.
            margin = (avail - (g + spacing + t)) / 2;
        }
    } else if (spacing < 0) {
        spacing = (avail - margin - g - t) / 2;
    }
    // When the content is larger than avail, the derived values come out negative and are clamped
    // to 0, so the parts start at the edge and may overflow.
    margin = std::max(0, margin);
    spacing = std::max(0, spacing);
    TButtonGlyphLayout out;
    // Cross-axis centres; integer division truncates toward zero, so odd leftovers favour the top
    // or left.
    const int cx = client.Left + (client.Width() - glyph.cx) / 2;
    const int cy = client.Top + (client.Height() - glyph.cy) / 2;
    const int tx = client.Left + (client.Width() - text.cx) / 2;
    const int ty = client.Top + (client.Height() - text.cy) / 2;
    switch (layout) {
    case blGlyphLeft:
        out.Glyph = Bounds(client.Left + margin, cy, glyph.cx, glyph.cy);
        out.Text = Bounds(out.Glyph.Right + spacing, ty, text.cx, text.cy);
        break;
    case blGlyphRight:
        out.Glyph = Bounds(client.Right - margin - glyph.cx, cy, glyph.cx, glyph.cy);
        // Layouts with the glyph on the right or bottom build from the far edge, so the text sits
        // before the glyph.
        out.Text = Bounds(out.Glyph.Left - spacing - text.cx, ty, text.cx, text.cy);
        break;
    case blGlyphTop:
        out.Glyph = Bounds(cx, client.Top + margin, glyph.cx, glyph.cy);
        out.Text = Bounds(tx, out.Glyph.Bottom + spacing, text.cx, text.cy);
        break;
    case blGlyphBottom:
        out.Glyph = Bounds(cx, client.Bottom - margin - glyph.cy, glyph.cx, glyph.cy);
        out.Text = Bounds(tx, out.Glyph.Top - spacing - text.cy, text.cx, text.cy);
        break;
    }
    return out;
}

namespace {


// SetKind indexes KindInfo by the kind's value, so the row order has to follow TBitBtnKind, with
// bkCustom in row 0.
struct TKindInfo {
    const char* Caption;
    TModalResult Result;
    bool Default, Cancel;
};
// The program speaks Czech, so the standard kinds do too.
const TKindInfo KindInfo[] = {
    {"", mrNone, false, false},
    {"OK", mrOk, true, false},
    {"Storno", mrCancel, false, true},
    {"&Nápověda", mrNone, false, false},
    {"&Ano", mrYes, true, false},
    {"&Ne", mrNo, false, true},
    {"&Zavřít", mrNone, false, false},
    {"Přerušit", mrAbort, false, true},
    {"&Opakovat", mrRetry, false, false},
    {"&Ignorovat", mrIgnore, false, false},
    {"&Vše", mrAll, false, false},
};

// A small drawn picture for a standard kind: a tick, a cross, a question mark or a door.
QImage KindGlyph(TBitBtnKind kind) {
    if (kind == bkCustom) return {};
    // The 18x18 canvas is cleared to fully transparent before a kind's shape is drawn.
    QImage img(18, 18, QImage::Format_ARGB32);
    img.fill(0);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    auto pen = [&](QColor c) { p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); };
    // Kinds that share a meaning share a drawing; any kind not listed gets the empty transparent
    // image.
    switch (kind) {
    case bkOK:
    case bkYes:
    case bkAll:
        pen(QColor(0, 128, 0));
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(7, 14), QPointF(15, 4)}));
        break;
    case bkCancel:
    case bkNo:
    case bkAbort:
        pen(QColor(192, 0, 0));
        p.drawLine(QPointF(4, 4), QPointF(14, 14));
        p.drawLine(QPointF(14, 4), QPointF(4, 14));
        break;
    case bkHelp:
    case bkIgnore: {
        pen(QColor(0, 0, 160));
        QPainterPath path;
        path.moveTo(5, 6);
        path.cubicTo(5, 1, 13, 1, 13, 6);
        path.cubicTo(13, 9, 9, 9, 9, 12);
        p.drawPath(path);
        p.drawPoint(QPointF(9, 15.5));
        break;
    }
    case bkClose:
    case bkRetry:
        pen(QColor(96, 64, 0));
        p.drawRect(QRectF(4, 2, 10, 14));
        p.drawPoint(QPointF(11, 9));
        break;
    default: break;
    }
    return img;
}

// A one-line caption's size in the canvas's font, its hot key's '&' not counted; none when empty.
TSize CaptionExtent(TCanvas* c, const std::string& caption) {
    if (caption.empty()) return {};
    TRect calc = Rect(0, 0, 0, 0);
    // With DT_CALCRECT, the zero rectangle is grown to the text's size and nothing is drawn.
    DrawText(c->Handle(), caption, -1, calc, DT_SINGLELINE | DT_CALCRECT);
    return {calc.Width(), calc.Height()};
}

// The push button of a bitmap button: the style paints the frame, we paint glyph and caption.
class TGlyphPushButton : public QPushButton {
public:
    TGlyphPushButton(TBitBtn* owner, QWidget* parent) : QPushButton(parent), FOwner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // Every paint goes through GuardedPaint with the FPaintFailed flag this widget keeps.
        gui_detail::GuardedPaint(FPaintFailed, [this] { PaintFace(); });
    }

private:
    void PaintFace() {
        QPainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // The text and icon are removed so that the style paints only the bevel; the glyph and
        // caption are drawn below at FaceLayout's positions.
        opt.text.clear();
        opt.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        const TButtonGlyphLayout l = FOwner->FaceLayout();
        const bool pressed = isDown();
        // While pressed, the glyph and the caption both move one pixel right and down.
        const int shift = pressed ? 1 : 0;
        QImage glyph = GlyphImage(FOwner->GetGlyph(), FOwner->GetNumGlyphs(),
            !isEnabled()  ? bsDisabled
                : pressed ? bsDown
                          : bsUp);
        // The drawn kind picture appears only when the button has no glyph of its own.
        if (glyph.isNull()) glyph = KindGlyph(FOwner->GetKind());
        if (!glyph.isNull()) p.drawImage(l.Glyph.Left + shift, l.Glyph.Top + shift, glyph);
        if (!FOwner->GetCaption().empty()) {
            TRect r = l.Text;
            OffsetRect(r, shift, shift);
            FOwner->PaintCaption(&p, r,
                QToRgb(
                    palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText).rgb()));
        }
        if (hasFocus()) {
            QStyleOptionFocusRect fr;
            fr.initFrom(this);
            fr.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
        }
    }

    TBitBtn* FOwner;
    bool FPaintFailed = false;
};

}  // namespace

// --- TBitBtn ---------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner), FGlyph(std::make_unique<TBitmap>()), FCanvas(std::make_unique<TCanvas>()) {
    // The destructor clears this handler, so a change to the glyph while the button is torn down
    // does not call back into it.
    FGlyph->OnChange = [this](TObject* s) { GlyphChanged(s); };
}

TBitBtn::~TBitBtn() { FGlyph->OnChange = nullptr; }

QWidget* TBitBtn::CreateWidget(QWidget* parent) {
    auto* b = new TGlyphPushButton(this, parent);
    // The button becomes the default only through SetDefault, never by gaining focus.
    b->setAutoDefault(false);
    return b;
}

void TBitBtn::GlyphChanged(TObject*) {
    // Before the widget exists there is nothing to repaint; the first paint picks up the change.
    if (QWidget* w = WidgetIfMade()) w->update();
}

void TBitBtn::SetGlyph(TBitmap* v) {
    // A null source empties the glyph by making it 0 x 0.
    if (v) FGlyph->Assign(v);
    else FGlyph->SetSize(0, 0);
    GlyphChanged(nullptr);
}

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
    // Same range of 1 to 4 that GlyphImage accepts.
    FNumGlyphs = std::clamp(v, 1, 4);
    GlyphChanged(nullptr);
}
void TBitBtn::SetLayout(TButtonLayout v) {
    FLayout = v;
    GlyphChanged(nullptr);
}
void TBitBtn::SetMargin(int v) {
    // Anything below -1 becomes -1, the automatic value.
    FMargin = std::max(-1, v);
    GlyphChanged(nullptr);
}
void TBitBtn::SetSpacing(int v) {
    FSpacing = std::max(-1, v);
    GlyphChanged(nullptr);
}

void TBitBtn::SetKind(TBitBtnKind v) {
    FKind = v;
    if (v != bkCustom) {
        const TKindInfo& k = KindInfo[v];
        // A stored window sets its own caption after the kind; ours is only the starting text.
        if (!GetComponentState().Contains(csLoading) || GetCaption().empty()) SetCaption(k.Caption);
        SetModalResult(k.Result);
        SetDefault(k.Default);
        SetCancel(k.Cancel);
    }
    GlyphChanged(nullptr);
}

void TBitBtn::Click() {
    // The parent form is looked up first, and then the click handlers run before Close. A button
    // with no parent form only clicks.
    if (FKind == bkClose) {
        TCustomForm* f = GetParentForm(this);
        TButton::Click();
        if (f) f->Close();
        return;
    }
    TButton::Click();
}

TButtonGlyphLayout TBitBtn::FaceLayout() const {
    QWidget* w = const_cast<TBitBtn*>(this)->Widget();
    TSize gs;
    // The up picture's size is measured in every state. All cells of a strip are the same size, so
    // the glyph does not shift when the state changes.
    QImage g = GlyphImage(FGlyph.get(), FNumGlyphs, bsUp);
    if (g.isNull()) g = KindGlyph(FKind);
    if (!g.isNull()) gs = {g.width(), g.height()};
    FCanvas->Font()->Assign(GetFont());
    const TSize ts = CaptionExtent(FCanvas.get(), GetCaption());
    TRect client = Rect(0, 0, w->width(), w->height());
    // The 3-pixel inset keeps the glyph and the text off the bevel.
    InflateRect(client, -3, -3);
    return LayoutGlyph(client, gs, ts, FLayout, FMargin, FSpacing);
}

void TBitBtn::PaintCaption(QPainter* painter, const TRect& where, TColor color) const {
    // In the program's own faces, as every other caption, and as FaceLayout measured it.
    QPaintDevice* d = painter->device();
    painter->save();  // the canvas sets clip and pen as it draws; the face painted after keeps its own
    CanvasPaint::Attach(FCanvas.get(), painter, Rect(0, 0, d->width(), d->height()));
    // Detach and restore also run if drawing throws, so the painter never keeps the canvas's clip
    // or pen.
    auto detach = OnScopeExit([this, painter] {
        FCanvas->Detach();
        painter->restore();
    });
    FCanvas->Font()->Assign(GetFont());
    FCanvas->Font()->SetColor(color);
    FCanvas->Brush()->SetStyle(bsClear);
    TRect r = where;
    // DT_NOCLIP lets a caption wider than its measured rectangle still show.
    DrawText(FCanvas->Handle(), GetCaption(), -1, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP);
}

// --- TSpeedButton ----------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), FGlyph(std::make_unique<TBitmap>()) {
    FGlyph->OnChange = [this](TObject* s) { GlyphChanged(s); };
    FParentColor = true;
    // The button takes the mouse capture, so MouseUp arrives even when it is released outside.
    FControlStyle.Include(csCaptureMouse).Include(csDoubleClicks);
    // The click comes from MouseUp, which knows about groups and releases outside.
    FControlStyle.Exclude(csClickEvents);
    // 23 x 22 is the starting size.
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { FGlyph->OnChange = nullptr; }

void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetGlyph(TBitmap* v) {
    if (v) FGlyph->Assign(v);
    else FGlyph->SetSize(0, 0);
    Invalidate();
}
void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
    FNumGlyphs = std::clamp(v, 1, 4);
    Invalidate();
}
void TSpeedButton::SetLayout(TButtonLayout v) {
    FLayout = v;
    Invalidate();
}
void TSpeedButton::SetMargin(int v) {
    FMargin = std::max(-1, v);
    Invalidate();
}
void TSpeedButton::SetSpacing(int v) {
    FSpacing = std::max(-1, v);
    Invalidate();
}
void TSpeedButton::SetFlat(bool v) {
    FFlat = v;
    Invalidate();
}

void TSpeedButton::SetState(TButtonState s) {
    // An unchanged state does not repaint.
    if (s == FState) return;
    FState = s;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int v) {
    FGroupIndex = v;
    // Leaving every group lifts a down button. Moving a down button into another group lifts the
    // other down buttons there.
    if (v == 0 && FDown) {
        FDown = false;
        SetState(bsUp);
    } else if (FDown) ReleaseOthers();
}

void TSpeedButton::SetAllowAllUp(bool v) {
    FAllowAllUp = v;
    // The whole group shares the setting.
    if (FGroupIndex == 0 || !GetParent()) return;
    // Only speed buttons with the same parent count as the group.
    for (int i = 0; i < GetParent()->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(GetParent()->Controls(i));
        if (b && b != this && b->FGroupIndex == FGroupIndex) b->FAllowAllUp = v;
    }
}

void TSpeedButton::SetDown(bool v) {
    // A button outside a group cannot stay down.
    if (FGroupIndex == 0) v = false;
    if (v == FDown) return;
    // Without AllowAllUp a down button comes up only when another of its group goes down.
    if (FDown && !FAllowAllUp) return;
    FDown = v;
    SetState(v ? bsExclusive : bsUp);
    // Going down lifts whichever sibling was down, keeping at most one button down per group.
    if (v) ReleaseOthers();
}

void TSpeedButton::ReleaseOthers() {
    if (FGroupIndex == 0 || !GetParent()) return;
    for (int i = 0; i < GetParent()->ControlCount(); ++i) {
        auto* b = dynamic_cast<TSpeedButton*>(GetParent()->Controls(i));
        if (b && b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
            // FDown is written directly because SetDown would refuse to lift a down button when
            // AllowAllUp is off.
            b->FDown = false;
            b->SetState(bsUp);
        }
    }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !GetEnabled()) return;
    // A button that is already down keeps its bsExclusive face while the mouse is pressed.
    if (!FDown) SetState(bsDown);
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    const bool inside = PtInRect(GetClientRect(), Point(x, y));
    if (inside != FMouseInControl) {
        FMouseInControl = inside;
        if (FFlat) Invalidate();
    }
    if (!FDragging) return;
    // Inside, the face is bsDown, or bsExclusive when the button is down. Outside, it shows its
    // resting face, so dragging in and out toggles the press.
    const TButtonState s = inside ? bsDown : FDown ? bsExclusive : bsUp;
    SetState(FDown && inside ? bsExclusive : s);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FDragging || button != mbLeft) return;
    FDragging = false;
    const bool inside = PtInRect(GetClientRect(), Point(x, y));
    // Releasing outside restores the resting face and does not click.
    if (!inside) {
        SetState(FDown ? bsExclusive : bsUp);
        return;
    }
    if (FGroupIndex == 0) {
        SetState(bsUp);
    } else if (FDown) {
        // Clicking a down group button lifts it only under AllowAllUp; otherwise it stays down and
        // the click still fires.
        if (FAllowAllUp) SetDown(false);
        else SetState(bsExclusive);
    } else {
        SetDown(true);
    }
    // MouseUp is the only source of clicks for the mouse, since csClickEvents is off.
    Click();
}

void TSpeedButton::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_DIALOGCHAR:
        // A speed button never has the focus: its accelerator clicks it.
        if (IsAccel(m.WParam, GetCaption()) && GetEnabled() && GetVisible() && GetParent() && GetParent()->Showing()) {
            Click();
            m.Result = 1;
        }
        return;
    case CM_MOUSELEAVE:
        FMouseInControl = false;
        if (FFlat) Invalidate();
        break;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED: Invalidate(); break;
    default: break;
    }
    // Every message except CM_DIALOGCHAR also reaches the base class.
    TGraphicControl::Dispatch(m);
}

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetColor());
    c->FillRect(r);
    const bool pressed = FState == bsDown || FState == bsExclusive;
    if (pressed) {
        TRect e = r;
        DrawEdge(c->Handle(), e, FFlat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    } else if (!FFlat || (FMouseInControl && GetEnabled())) {
        TRect e = r;
        DrawEdge(c->Handle(), e, FFlat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
    }
    // The face of a down button is dithered lighter, as the user knows it.
    if (FState == bsExclusive) {
        TRect in = r;
        InflateRect(in, -2, -2);
        c->Brush()->SetColor(cl3DLight);
        c->FillRect(in);
    }
    // A disabled button always uses the disabled picture, whatever its state.
    const QImage glyph = GlyphImage(FGlyph.get(), FNumGlyphs, !GetEnabled() ? bsDisabled : FState);
    c->Font()->Assign(GetFont());
    const std::string caption = GetCaption();
    const TSize ts = CaptionExtent(c, caption);
    TRect client = r;
    // The 2-pixel inset keeps the content inside the edge DrawEdge drew.
    InflateRect(client, -2, -2);
    TButtonGlyphLayout l = LayoutGlyph(client, {glyph.width(), glyph.height()}, ts, FLayout, FMargin, FSpacing);
    const int shift = pressed ? 1 : 0;
    OffsetRect(l.Glyph, shift, shift);
    OffsetRect(l.Text, shift, shift);
    if (!glyph.isNull()) CanvasPaint::DrawImage(c, l.Glyph, glyph, Rect(0, 0, glyph.width(), glyph.height()));
    if (!caption.empty()) {
        c->Brush()->SetStyle(bsClear);
        // Only the caption of a disabled button is greyed; the disabled glyph is handled by
        // GlyphImage.
        if (!GetEnabled()) c->Font()->SetColor(clGrayText);
        DrawText(c->Handle(), caption, -1, l.Text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}
