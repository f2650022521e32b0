/*
 * Implements the common part of visible report objects. Frame, highlight and display format are
 * copyable property groups, and the view turns its position into device pixels and paints its
 * background and frame. BeginDraw stores the canvas, scales and rounded edges, which
 * DrawBackground, DrawFrame and DrawLine then read, so it must run before them. Diff writes only
 * the attributes that differ from a template object. TagStr and URL may hold bracketed
 * expressions: BeforePrint saves the originals, GetData replaces them with computed values, and
 * AfterPrint restores them.
 */
#include "report/core/frxView.h"

#include <cfenv>
#include <cmath>
#include <string>
#include <string_view>
#include <cstdlib>

#include "platform/classes/ClassRegistry.h"
#include "platform/gui/Controls.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxOptions.h"
#include "report/core/frxServices.h"
#include "report/core/frxText.h"
#include "report/core/frxXML.h"

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxFrame, TPersistent)

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxHighlight, TPersistent)

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxFormat, TPersistent)

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxView, TfrxReportComponent)

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TfrxStretcheable, TfrxView)

namespace {
// Floats are compared with a tolerance of 0.0001, so tiny rounding differences do not count as a
// changed attribute.
bool Differs(double a, double b) { return std::fabs(a - b) > 0.0001; }
std::string BoolText(bool b) { return b ? "1" : "0"; }
}  // namespace

// Rounds a scaled coordinate to a device pixel; under the default mode 2.5 gives 2 and 3.5 gives
// 4, so halves do not always go up.
int frxRoundDevice(double v) {
    // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    return int(std::nearbyint(v));
}

// --- TfrxFrame -----------------------------------------------------------------------------

void TfrxFrame::Assign(TPersistent* source) {
    // A source that is not a frame leaves this frame unchanged.
    auto* s = dynamic_cast<TfrxFrame*>(source);
    if (!s) return;
    Color = s->Color;
    DropShadow = s->DropShadow;
    ShadowColor = s->ShadowColor;
    ShadowWidth = s->ShadowWidth;
    Style = s->Style;
    Typ = s->Typ;
    Width = s->Width;
}

// Writes one Frame.-prefixed attribute for each property that differs from t. Typ is written as
// its set mask and Style as its number, and t must not be null.
std::string TfrxFrame::Diff(const TfrxFrame* t) const {
    std::string s;
    if (Color != t->Color) frxAppendAttr(s, "Frame.Color", IntToStr(Color));
    if (DropShadow != t->DropShadow) frxAppendAttr(s, "Frame.DropShadow", BoolText(DropShadow));
    if (ShadowColor != t->ShadowColor) frxAppendAttr(s, "Frame.ShadowColor", IntToStr(ShadowColor));
    if (Differs(ShadowWidth, t->ShadowWidth)) frxAppendAttr(s, "Frame.ShadowWidth", FloatToStr(ShadowWidth));
    if (Style != t->Style) frxAppendAttr(s, "Frame.Style", IntToStr(int(Style)));
    if (!(Typ == t->Typ)) frxAppendAttr(s, "Frame.Typ", IntToStr(int64_t(Typ.Mask())));
    if (Differs(Width, t->Width)) frxAppendAttr(s, "Frame.Width", FloatToStr(Width));
    return s;
}

// --- TfrxHighlight and TfrxFormat ----------------------------------------------------------

TfrxHighlight::TfrxHighlight() : FFont(std::make_unique<TFont>()) {
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clRed);
    FFont->SetCharset(1);
}
TfrxHighlight::~TfrxHighlight() = default;

// Copies the given font's properties into the font this highlight owns; the pointer passed in is
// not kept.
void TfrxHighlight::SetFont(TFont* value) { FFont->Assign(value); }

void TfrxHighlight::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TfrxHighlight*>(source);
    if (!s) return;
    FFont->Assign(s->FFont.get());
    Color = s->Color;
    Condition = s->Condition;
}

void TfrxFormat::Assign(TPersistent* source) {
    auto* s = dynamic_cast<TfrxFormat*>(source);
    if (!s) return;
    DecimalSeparator = s->DecimalSeparator;
    FormatStr = s->FormatStr;
    Kind = s->Kind;
}

// --- TfrxView ------------------------------------------------------------------------------

TfrxView::TfrxView(TComponent* owner) : TfrxReportComponent(owner), FFrame(std::make_unique<TfrxFrame>()) {
    WriteAllProps = true;
}

TfrxView::~TfrxView() {
    // Withdraws the free-notification registration from the linked dataset before the view goes
    // away.
    if (FDataSet) FDataSet->RemoveFreeNotification(this);
}

void TfrxView::SetFrame(TfrxFrame* value) { FFrame->Assign(value); }

void TfrxView::SetDataSet(TfrxDataSet* value) {
    ReplaceReference(this, FDataSet, value);
    // The name is cached beside the pointer, so it is still known after the dataset is destroyed
    // and Notification clears the pointer.
    FDataSetName = value ? value->GetUserName() : std::string();
}

// Prefers the live dataset's user name, so a rename shows; without a dataset the stored name is
// returned.
std::string TfrxView::GetDataSetName() const { return FDataSet ? FDataSet->GetUserName() : FDataSetName; }

void TfrxView::SetDataSetName(const std::string& value) {
    FDataSetName = value;
    // The stored name stays exactly as given, whatever the lookup finds.
    ReplaceReference(this, FDataSet, frxDataSetByName(FDataSet, value, this));
}

void TfrxView::Notification(TComponent* component, TOperation operation) {
    TfrxReportComponent::Notification(component, operation);
    // Only the pointer is cleared when the linked dataset is removed; FDataSetName keeps the last
    // name.
    if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

bool TfrxView::IsDataField() const { return FDataSet != nullptr && !DataField.empty(); }

void TfrxView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    // BeginDraw must come first, because background and frame read the Draw fields it sets.
    BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    DrawBackground();
    DrawFrame();
}

void TfrxView::BeginDraw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
    DrawCanvas = canvas;
    DrawScaleX = scaleX;
    DrawScaleY = scaleY;
    DrawOffsetX = offsetX;
    DrawOffsetY = offsetY;
    // Each edge is rounded separately from offset plus scale times position. For scale 1.5, offset
    // 10, left 3 and width 5: DrawLeft is round(14.5) = 14 and DrawRight is round(22) = 22, so the
    // width is 8.
    const double l = GetAbsLeft(), t = GetAbsTop();
    DrawLeft = frxRoundDevice(offsetX + scaleX * l);
    DrawTop = frxRoundDevice(offsetY + scaleY * t);
    DrawRight = frxRoundDevice(offsetX + scaleX * (l + GetWidth()));
    DrawBottom = frxRoundDevice(offsetY + scaleY * (t + GetHeight()));
    // With a drop shadow, the scaled shadow width is taken off the right and bottom, so the box
    // and its shadow together fit the object's size.
    if (FFrame->DropShadow) {
        DrawRight -= frxRoundDevice(scaleX * FFrame->ShadowWidth);
        DrawBottom -= frxRoundDevice(scaleY * FFrame->ShadowWidth);
    }
    DrawWidth = DrawRight - DrawLeft;
    DrawHeight = DrawBottom - DrawTop;
    // The frame width is scaled by scaleX only, for vertical and horizontal sides alike.
    DrawFrameWidth = frxRoundDevice(scaleX * FFrame->Width);
}

void TfrxView::DrawBackground() {
    TCanvas* c = DrawCanvas;
    if (!c) return;
    // A transparent colour paints no fill.
    if (Color != clTransparent) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color);
        c->FillRect(Rect(DrawLeft, DrawTop, DrawRight, DrawBottom));
    }
    // A non-solid brush draws its pattern in the frame colour over the fill. The outline uses the
    // fill colour, or white when transparent, and reaches one pixel further right and down than
    // the fill. The brush is then reset to solid for later drawing.
    if (BrushStyle != bsSolid) {
        c->Brush()->SetStyle(BrushStyle);
        c->Brush()->SetColor(FFrame->Color);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(Color != clTransparent ? Color : clWhite);
        c->Rectangle(DrawLeft, DrawTop, DrawRight + 1, DrawBottom + 1);
        c->Brush()->SetStyle(bsSolid);
    }
}

void TfrxView::DrawLine(int x, int y, int x1, int y1, int w) {
    TCanvas* c = DrawCanvas;
    if (!c) return;
    // A width of zero draws one line. The parallel one-pixel lines are spread around the given
    // one: width 4 uses offsets -2 to 1, width 3 uses -1 to 1.
    if (w == 0) w = 1;
    const int half = w / 2;
    const int first = -half, last = (w % 2 == 0) ? half - 1 : half;
    // Lines more horizontal than vertical are thickened up and down, and the others left and
    // right; a 45-degree line counts as steep.
    const bool flat = std::abs(x1 - x) > std::abs(y1 - y);
    for (int i = first; i <= last; ++i) {
        if (flat) {
            c->MoveTo(x, y + i);
            c->LineTo(x1, y1 + i);
        } else {
            c->MoveTo(x + i, y);
            c->LineTo(x1 + i, y1);
        }
    }
}

void TfrxView::DrawFrame() {
    TCanvas* c = DrawCanvas;
    if (!c) return;
    TfrxFrame& f = *FFrame;
    if (f.DropShadow) {
        // Sound: the shadow's lines are one pixel wide each. Left to whatever pen width the
        // previous object used, a shadow after a thick frame would grow.
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(f.ShadowColor);
        // The right shadow is a band of width d centred at DrawRight + d/2, starting d below the
        // top. The bottom band likewise starts e right of the left edge and runs e beyond the
        // right edge.
        const int d = frxRoundDevice(f.ShadowWidth * DrawScaleX);
        DrawLine(DrawRight + d / 2, DrawTop + d, DrawRight + d / 2, DrawBottom, d);
        const int e = frxRoundDevice(f.ShadowWidth * DrawScaleY);
        DrawLine(DrawLeft + e, DrawBottom + e / 2, DrawRight + e, DrawBottom + e / 2, e);
    }
    // No sides, a transparent frame colour or a zero width draws no frame, though the shadow has
    // already been painted.
    if (f.Typ.Empty() || f.Color == clTransparent || f.Width == 0) return;

    c->Pen()->SetColor(f.Color);
    // Solid and double frames use the scaled pen width. Dashed styles use a one-pixel pen and get
    // their thickness from DrawLine's parallel lines.
    if (f.Style == fsSolid || f.Style == fsDouble) {
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(DrawFrameWidth);
    } else {
        // Indexed by the style's number, so the style values have to stay within this table's six
        // entries.
        static constexpr TPenStyle kDash[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psSolid};
        c->Pen()->SetStyle(kDash[f.Style]);
        c->Pen()->SetWidth(1);
    }
    c->Brush()->SetStyle(bsSolid);
    if (f.Style != fsSolid) {
        // The brush decides the gaps of the dashed pen: painted in the fill colour, or left.
        if (Color == clTransparent) c->Brush()->SetStyle(bsClear);
        else c->Brush()->SetColor(Color);
    }

    const int w = DrawFrameWidth;
    // Draws one side. A solid style is a single line at the pen width, and dashed styles go
    // through DrawLine. A double frame is two lines w pixels either side of the edge, with the
    // fill colour between them. n1 and n2 say whether the adjoining sides are drawn.
    auto side = [&](int x, int y, int x1, int y1, bool leftOrTop, bool n1, bool n2) {
        if (f.Style == fsSolid) {
            c->MoveTo(x, y);
            c->LineTo(x1, y1);
            return;
        }
        if (f.Style != fsDouble) {
            DrawLine(x, y, x1, y1, w);
            return;
        }
        // At each end that has a neighbouring side, the outer line (away from the box) lengthens
        // by w and the inner line shortens by w, so both rings meet at the corners. The signs flip
        // between left/top and right/bottom sides.
        const int a = n1 ? w : 0, b = n2 ? w : 0;
        const int s = leftOrTop ? -a : a, e = leftOrTop ? -b : b;
        const bool vertical = x == x1;
        if (vertical) {
            c->MoveTo(x - w, y + s);
            c->LineTo(x1 - w, y1 - e);
        } else {
            c->MoveTo(x + s, y - w);
            c->LineTo(x1 - e, y1 - w);
        }
        // The gap between the two lines is painted in the fill colour with the same pen, then the
        // frame colour is set again for the second line; with a transparent fill the gap is left.
        if (Color != clTransparent) {
            c->Pen()->SetColor(Color);
            c->MoveTo(x, y);
            c->LineTo(x1, y1);
            c->Pen()->SetColor(f.Color);
        }
        if (vertical) {
            c->MoveTo(x + w, y - s);
            c->LineTo(x1 + w, y1 + e);
        } else {
            c->MoveTo(x - s, y + w);
            c->LineTo(x1 + e, y1 + w);
        }
    };
    const bool top = f.Typ.Contains(ftTop), bottom = f.Typ.Contains(ftBottom);
    const bool left = f.Typ.Contains(ftLeft), right = f.Typ.Contains(ftRight);
    // Vertical sides are drawn first, then top and bottom, with left and right as their
    // neighbours.
    if (left) side(DrawLeft, DrawTop, DrawLeft, DrawBottom, true, top, bottom);
    if (right) side(DrawRight, DrawTop, DrawRight, DrawBottom, false, top, bottom);
    if (top) side(DrawLeft, DrawTop, DrawRight, DrawTop, true, left, right);
    if (bottom)
        side(DrawLeft, DrawBottom, DrawFrameWidth == 1 ? DrawRight + 1 : DrawRight, DrawBottom, false, left, right);
}

namespace {
// The expansion over code points: the form for text that is not valid UTF-8, whose stray bytes
// come out as U+FFFD.
std::string ExpandByCodePoints(const std::string& text, const std::string& open, const std::string& close,
    const std::function<std::string(const std::string&)>& evaluate) {
    // Works on a UTF-32 copy, so the 1-based character positions from frxGetBracketedText index it
    // directly; the text is turned back into UTF-8 for each call, since that function takes UTF-8.
    std::u32string s = Utf8ToU32(text);
    const std::u32string o = Utf8ToU32(open);
    size_t from = 0;  // 0-based position where the search goes on
    for (;;) {
        const size_t at = s.find(o, from);
        if (at == std::u32string::npos) break;
        int start = int(at) + 1, finish = 0;
        const std::string expr = frxGetBracketedText(U32ToUtf8(s), open, close, start, finish);
        if (finish <= start) break;  // no closing part: nothing more to compute
        const std::u32string value = Utf8ToU32(evaluate(expr));
        // Replaces the brackets and their content (start to finish, inclusive) with the value; for
        // "a[x]b", start 2 and finish 4 replace three characters from index 1. The search resumes
        // after the inserted value, so brackets inside a value are not expanded again.
        s.replace(size_t(start - 1), size_t(finish - start + 1), value);
        from = size_t(start - 1) + value.size();
    }
    return U32ToUtf8(s);
}

// Bytes of the character whose lead byte is at pos (the text is valid UTF-8).
size_t Utf8CharBytes(std::string_view s, size_t pos) noexcept {
    // Only the lead byte decides: below 0x80 one byte, below 0xE0 two, below 0xF0 three, otherwise
    // four; the scan steps whole characters, so it always lands on a lead byte.
    const auto b = static_cast<unsigned char>(s[pos]);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}
}  // namespace

// In valid UTF-8 a character sequence matches only at character boundaries, so the brackets
// and quotes are found on the bytes, character by character, without converting the text: the
// same result as counting code points, for every memo of every row.
std::string frxExpandExpressions(const std::string& text, const std::string& open, const std::string& close,
    const std::function<std::string(const std::string&)>& evaluate) {
    // Text without the opening bracket comes back unchanged; an empty opening text never expands
    // anything.
    if (open.empty() || text.find(open) == std::string::npos) return text;
    // Invalid UTF-8 in the text or in either bracket takes the slower code-point path.
    if (!Utf8Valid(text) || !Utf8Valid(open) || !Utf8Valid(close))
        return ExpandByCodePoints(text, open, close, evaluate);
    const std::string_view t = text;
    std::string out;
    out.reserve(text.size() + 16);
    size_t pos = 0;  // where the search goes on in text
    for (;;) {
        const size_t start = t.find(open, pos);
        if (start == std::string_view::npos) break;
        // The bracket at start and its match; quotes hide brackets; the scan stops at the last
        // character when nothing closes it.
        size_t i = start;
        int depth = 0;
        bool dq = false, sq = false, closed = false;
        for (;;) {
            // The opening text is tested before the closing one, so when both are the same each
            // occurrence deepens and nothing closes; the expression then takes the rest of the
            // text.
            if (!dq && !sq && t.compare(i, open.size(), open) == 0) {
                ++depth;
            } else if (!dq && !sq && !close.empty() && t.compare(i, close.size(), close) == 0) {
                if (--depth <= 0) {
                    closed = true;
                    break;
                }
            } else if (t[i] == '"' && !sq) {
                dq = !dq;
            } else if (t[i] == '\'' && !dq) {
                sq = !sq;
            }
            const size_t next = i + Utf8CharBytes(t, i);
            if (next >= t.size()) break;
            i = next;
        }
        // Nothing after the opening character, or (without a closing text) one character only:
        // nothing more to compute.
        if (i == start || (close.empty() && i == start + Utf8CharBytes(t, start))) break;
        const size_t from = start + open.size();
        // expr is the bytes between the opening text and i. When closed, i is the first byte of
        // the closing text; otherwise it is the last character's lead byte. For "x[a+b]y", start
        // is 1, from 2 and i 5, so expr is "a+b" and end is 6.
        const std::string expr = i > from ? std::string(t.substr(from, i - from)) : std::string();
        // An unclosed bracket takes the rest of the text, but without a closing text the last
        // character stays.
        const size_t end = closed ? i + close.size() : close.empty() ? i : t.size();
        std::string value = evaluate(expr);
        // A value that is not valid UTF-8 goes through the code-point conversion, so the output
        // stays valid UTF-8.
        if (!Utf8Valid(value)) value = U32ToUtf8(Utf8ToU32(value));
        // Text between the previous expansion and this bracket is copied unchanged, and the value
        // itself is never searched again.
        out.append(t.substr(pos, start - pos));
        out += value;
        pos = end;
    }
    out.append(t.substr(pos));
    return out;
}

std::string TfrxView::ExpandBrackets(const std::string& text) {
    TfrxReportServices* report = GetReportServices();
    // Without report services there is nothing to evaluate, and the text stays as written.
    if (!report) return text;
    return frxExpandExpressions(
        text, "[", "]", [report](const std::string& expr) { return VarToStr(report->Calc(expr)); });
}

void TfrxView::BeforePrint() {
    TfrxReportComponent::BeforePrint();
    // The originals are kept because GetData overwrites TagStr and URL with computed values for
    // this print, and AfterPrint puts the expressions back for the next one.
    FSavedTagStr = TagStr;
    FSavedURL = URL;
}

void TfrxView::GetData() {
    TfrxReportComponent::GetData();
    // A quick check for '[' skips the expansion for plain text.
    if (TagStr.find('[') != std::string::npos) TagStr = ExpandBrackets(TagStr);
    if (URL.find('[') != std::string::npos) URL = ExpandBrackets(URL);
}

void TfrxView::AfterPrint() {
    TfrxReportComponent::AfterPrint();
    TagStr = FSavedTagStr;
    URL = FSavedURL;
}

std::string TfrxView::Diff(TfrxComponent* templ) {
    // Starts from the base class's differences; when templ is not a view, only those are returned.
    std::string s = TfrxReportComponent::Diff(templ);
    auto* t = frxAs<TfrxView>(templ);
    if (!t) return s;
    if (BrushStyle != t->BrushStyle) frxAppendAttr(s, "BrushStyle", IntToStr(int(BrushStyle)));
    if (Align != t->Align) frxAppendAttr(s, "Align", IntToStr(int(Align)));
    if (Color != t->Color) frxAppendAttr(s, "Color", IntToStr(Color));
    s += FFrame->Diff(t->FFrame.get());
    if (Cursor != t->Cursor) frxAppendAttr(s, "Cursor", IntToStr(Cursor));
    if (Printable != t->Printable) frxAppendAttr(s, "Printable", BoolText(Printable));
    // Text attributes are escaped for XML, while numbers and flags are written bare.
    if (TagStr != t->TagStr) frxAppendAttr(s, "TagStr", frxEscapeXML(TagStr));
    if (URL != t->URL) frxAppendAttr(s, "URL", frxEscapeXML(URL));
    return s;
}

void frx::RegisterViewClasses() {
    RegisterClasses({TfrxView::StaticClass(), TfrxHighlight::StaticClass(), TfrxFormat::StaticClass()});
}
