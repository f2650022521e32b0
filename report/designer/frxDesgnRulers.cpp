/*
 * Draws the designer's rulers and routes keys inside the design scroll box. The mark layout is
 * computed apart from any painting: Steps gives the pixel spacing and the medium and long
 * intervals for each unit, Origin gives where step 0 falls, frxRulerMarks turns a geometry into
 * strokes and numbers, and frxRulerPositionAt places the position line. TfrxRuler's setters only
 * store a value and repaint. Paint builds a geometry from those fields and the control's size,
 * then walks the mark list. TfrxScrollBox claims arrow and Tab keys and passes every key event it
 * receives on to each of its windowed children.
 */
#include "report/designer/frxDesgnRulers.h"

#include <cmath>

#include "platform/gui/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/rtl/SysUtils.h"

KAROMIL_IMPLEMENT_CLASS(TfrxRuler, TPanel)
KAROMIL_IMPLEMENT_CLASS(TfrxScrollBox, TScrollBox)

namespace {
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

struct TRulerSteps {
    double S;  // pixels between marks
    int M, N;  // medium and long marks every M and N marks
};

// In centimetres one step is one millimetre (3.77953 is 96/25.4), with a medium stroke every 5
// steps and a numbered centimetre every 10. In inches one step is a tenth of an inch (9.6 =
// 96/10). In characters one step is a tenth of a 9.6 by 17 pixel cell. In pixels one step is one
// pixel, with intervals of 50 and 100.
TRulerSteps Steps(const TfrxRulerGeometry& g) {
    switch (g.Units) {
    case ruCM: return {3.77953 * g.Scale, 5, 10};
    case ruInches: return {9.6 * g.Scale, 5, 10};
    case ruChars: return {(g.Vertical ? 17 : 9.6) * g.Scale / 10, 5, 10};
    case ruPixels: break;
    }
    return {g.Scale, 50, 100};
}

// The ruler coordinate of the page's zero; character marks sit on the middle of a cell.
int Origin(const TfrxRulerGeometry& g) {
    // For characters at scale 1 on a horizontal ruler this adds round(4.8) = 5, so o = Offset -
    // Start + 5.
    int o = g.Offset - g.Start;
    if (g.Units == ruChars) o += RoundHalfEven((g.Vertical ? 17 : 9.6) * g.Scale / 2);
    return o;
}
}  // namespace

double frxRulerStep(const TfrxRulerGeometry& g) { return Steps(g).S; }

std::vector<TfrxRulerMark> frxRulerMarks(
    const TfrxRulerGeometry& g, const std::function<int(const std::string&)>& textWidth) {
    std::vector<TfrxRulerMark> marks;
    const TRulerSteps st = Steps(g);
    // A scale that is not positive would never end the walk.
    if (!(st.S > 0) || !std::isfinite(st.S)) return marks;
    const bool pixels = g.Units == ruPixels;
    // The walk covers the ruler's length plus Start.
    const double length = g.Extent + g.Start;
    const int o = Origin(g);
    // Estimates the largest number that will be shown. For centimetres at scale 1, with Extent 800
    // and Start 0: round(800 / 3.77953) = 212, divided by 10 gives 21, so the width of "21" is
    // measured.
    int widest = RoundHalfEven(length / st.S) + g.Start;
    if (!pixels) widest /= 10;
    const int w = textWidth(std::to_string(widest));
    const double longSpan = st.N * st.S;
    int numberEvery = st.N;
    // Spreads the numbers out when their text would crowd. For centimetres at scale 1, longSpan is
    // 37.8, so text wider than 56.7 px gives a number every 40 steps, and text wider than 26.5 px
    // gives one every 20.
    if (w > 1.5 * longSpan) numberEvery = 4 * st.N;
    else if (w > 0.7 * longSpan) numberEvery = 2 * st.N;
    for (int i = 0;; ++i) {
        const double p = i * st.S;
        if (!(p < length)) break;
        // Steps that fall before the page's start are skipped, yet their index i still counts.
        if (o + p < g.Offset) continue;
        int k = 0;
        if (i == 0) k = 0;
        else if (i % st.N == 0) k = 6;
        else if (i % st.M == 0) k = 4;
        else if (!pixels) k = 2;
        // Short strokes need at least 41 px between numbered marks, and medium strokes need 21 px.
        // Centimetres at scale 1 (37.8 px) therefore show only half-centimetre strokes.
        if (k == 2 && longSpan < 41) k = 0;
        if (k == 4 && longSpan < 21) k = 0;
        const int at = RoundHalfEven(p) + o;
        // A numbered step gets its label instead of a stroke. Outside pixels the label is i/10, so
        // step 20 in centimetres reads "2".
        if (i % numberEvery == 0) {
            marks.push_back({i, at, 0, std::to_string(pixels ? i : i / 10)});
        } else if (k > 0) {
            marks.push_back({i, at, k, {}});
        }
    }
    return marks;
}

// The position is in the ruler's units, and each non-pixel step is a tenth of a unit. In
// centimetres at scale 1, position 2.5 gives 2.5 × 3.77953 × 10 = 94.49, which rounds to 94, plus
// o.
int frxRulerPositionAt(const TfrxRulerGeometry& g, double position) {
    const TRulerSteps st = Steps(g);
    double p = position * st.S;
    if (g.Units != ruPixels) p *= 10;
    const int o = Origin(g);
    if (!std::isfinite(p) || o + p < g.Offset) return -1;
    return RoundHalfEven(p) + o;
}

// --- the ruler ---------------------------------------------------------------------------------

TfrxRuler::TfrxRuler(TComponent* owner) : TPanel(owner) {
    // A press and move on the ruler starts dragging it without any code here.
    SetDragMode(dmAutomatic);
    SetBevelOuter(bvNone);
}

// Each setter repaints only when the value really changes.
void TfrxRuler::SetOffset(int value) {
    if (FOffset == value) return;
    FOffset = value;
    Invalidate();
}

void TfrxRuler::SetScale(double value) {
    if (FScale == value) return;
    FScale = value;
    Invalidate();
}

void TfrxRuler::SetStart(int value) {
    if (FStart == value) return;
    FStart = value;
    Invalidate();
}

void TfrxRuler::SetUnits(TfrxRulerUnits value) {
    if (FUnits == value) return;
    FUnits = value;
    Invalidate();
}

void TfrxRuler::SetPosition(double value) {
    if (FPosition == value) return;
    FPosition = value;
    Invalidate();
}

TfrxRulerGeometry TfrxRuler::Geometry() const {
    TfrxRulerGeometry g;
    g.Units = FUnits;
    g.Scale = FScale;
    g.Vertical = IsVertical();
    // A ruler counts as vertical when it is aligned left, and then its length is its height.
    g.Extent = g.Vertical ? GetHeight() : GetWidth();
    g.Offset = FOffset;
    g.Start = FStart;
    return g;
}

void TfrxRuler::Dispatch(TMessage& m) {
    if (m.Msg == WM_ERASEBKGND) {
        m.Result = 1;  // Paint covers every pixel
        return;
    }
    TPanel::Dispatch(m);
}

void TfrxRuler::Paint() {
    TCanvas* c = Canvas();
    const int w = GetWidth(), h = GetHeight();
    const bool vertical = IsVertical();
    c->Brush()->SetColor(clBtnFace);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(Rect(0, 0, w, h));
    c->Font()->SetName("Arial");
    c->Font()->SetSize(7);
    c->Font()->SetColor(clBlack);
    c->Brush()->SetColor(clWindow);
    // The page band runs from FOffset to the far end, 3 px in from one edge and 5 px in from the
    // other.
    if (vertical) c->FillRect(Rect(3, FOffset, w - 5, h));
    else c->FillRect(Rect(FOffset, 3, w, h - 5));
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(bsClear);
    const TfrxRulerGeometry g = Geometry();
    auto width = [c](const std::string& s) { return c->TextWidth(s); };
    const int textHeight = c->TextHeight("0");
    // The orientation is in tenths of a degree, so 900 turns the numbers a quarter turn for the
    // vertical ruler.
    if (vertical) c->Font()->SetOrientation(900);
    for (const TfrxRulerMark& m : frxRulerMarks(g, width)) {
        if (m.Length == 0) {
            const int tw = width(m.Label);
            // Rotated text runs upward from its start point, so starting at At + tw/2 centres the
            // number on the mark.
            if (vertical) c->TextOut(w - textHeight - 6, m.At + tw / 2 + 1, m.Label);
            else c->TextOut(m.At - tw / 2 + 1, 4, m.Label);
            continue;
        }
        // Strokes are centred in a 13 px strip that starts at 3 px: length 6 spans 6 to 12, length
        // 4 spans 7 to 11, and length 2 spans 8 to 10.
        const int from = (13 - m.Length) / 2 + 3;
        if (vertical) {
            c->MoveTo(from, m.At);
            c->LineTo(from + m.Length, m.At);
        } else {
            c->MoveTo(m.At, from);
            c->LineTo(m.At, from + m.Length);
        }
    }
    // The font is set back so that later text on this canvas is not rotated.
    if (vertical) c->Font()->SetOrientation(0);
    if (const int at = frxRulerPositionAt(g, FPosition); at >= 0) {
        if (vertical) {
            c->MoveTo(3, at);
            c->LineTo(16, at);
        } else {
            c->MoveTo(at, 3);
            c->LineTo(at, 16);
        }
    }
}

// --- the scroll box ----------------------------------------------------------------------------

namespace {
// The key handlers of another control, reached through the class that declares them.
struct TKeyAccess : TWinControl {
    // TKeyAccess derives from TWinControl only so it may name the protected key handlers. The
    // member pointer is then called on any windowed control, and virtual dispatch reaches that
    // control's own override.
    static void Down(TWinControl* c, WORD& key, TShiftState shift) {
        (c->*static_cast<void (TWinControl::*)(WORD&, TShiftState)>(&TKeyAccess::KeyDown))(key, shift);
    }
    static void Up(TWinControl* c, WORD& key, TShiftState shift) {
        (c->*static_cast<void (TWinControl::*)(WORD&, TShiftState)>(&TKeyAccess::KeyUp))(key, shift);
    }
    static void Press(TWinControl* c, char32_t& key) {
        (c->*static_cast<void (TWinControl::*)(char32_t&)>(&TKeyAccess::KeyPress))(key);
    }
};
}  // namespace

TfrxScrollBox::TfrxScrollBox(TComponent* owner) : TScrollBox(owner) {}

void TfrxScrollBox::Dispatch(TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) {
        // Without this reply, dialog navigation would take the arrow and Tab keys before they
        // reach KeyDown.
        m.Result = DLGC_WANTARROWS | DLGC_WANTTAB;
        return;
    }
    TScrollBox::Dispatch(m);
}

void TfrxScrollBox::KeyDown(WORD& key, TShiftState shift) {
    // The box handles the key first, then each windowed child gets the same key by reference. A
    // child that changes the key changes what the later children see.
    TScrollBox::KeyDown(key, shift);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Controls(i))) TKeyAccess::Down(c, key, shift);
}

void TfrxScrollBox::KeyPress(char32_t& key) {
    TScrollBox::KeyPress(key);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Controls(i))) TKeyAccess::Press(c, key);
}

void TfrxScrollBox::KeyUp(WORD& key, TShiftState shift) {
    TScrollBox::KeyUp(key, shift);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* c = dynamic_cast<TWinControl*>(Controls(i))) TKeyAccess::Up(c, key, shift);
}
