// Text layout: measuring at 600 dpi, breaking paragraphs, hyphenation, painting with device
// advances corrected to the measured line ends, and splitting at a box's height.

#include "report/core/frxDrawText.h"

#include <cmath>
#include <cstdlib>

#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/TextServices.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxPrinter.h"

KAROMIL_IMPLEMENT_CLASS(TfrxDrawText, TObject)

namespace {
constexpr double kPi = 3.14159265358979323846;
int R(double v) { return int(Round(v)); }
int Sign(int v) { return v < 0 ? -1 : 1; }

// --- hyphenation classes ---------------------------------------------------------------------
// The rules were written for the capital letters of the Cyrillic code page (1251); they are
// kept for those letters, and Czech and other Latin letters are classed the same way (vowels
// A E I O U Y with their accented forms, every other letter a consonant), so Czech words
// break sensibly too.
enum Kind { Other, Vowel, Consonant };
constexpr char32_t kHardSign = 0x042A, kSoftSign = 0x042C, kShortI = 0x0419;

// Capitals for the hyphenation rules: code points 0x0430 to 0x044F move down by 0x20, 0x0451 maps
// to 0x0401, and every other character goes through CharUpper.
char32_t Upper(char32_t c) {
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;
    if (c == 0x0451) return 0x0401;
    return CharUpper(c);
}

// Expects an upper-cased character, because the Latin vowel list holds capitals only. The listed
// code points of the 0x0410 to 0x042F block are vowels and the rest of that block are consonants;
// other alphabetic characters are consonants unless listed as vowels, and anything else is Other.
Kind KindOf(char32_t u) {
    switch (u) {
    case 0x0410:
    case 0x0415:
    case 0x0401:
    case 0x0418:
    case 0x041E:
    case 0x0423:
    case 0x042B:
    case 0x042D:
    case 0x042E:
    case 0x042F: return Vowel;
    default: break;
    }
    if (u >= 0x0410 && u <= 0x042F) return Consonant;
    static const std::u32string vowels = U"AEIOUYÁÉĚÍÓÚŮÝÄËÏÖÜÀÈÌÒÙÂÊÎÔÛŐŰ";
    if (vowels.find(u) != std::u32string::npos) return Vowel;
    if (IsCharAlpha(u)) return Consonant;
    return Other;
}

// Break positions of an upper-cased word: counts of characters before a possible break.
std::vector<int> BreakPositions(const std::u32string& u) {
    std::vector<int> result;
    const int n = int(u.size());
    // A break needs two characters on each side, so words of three characters or fewer never
    // break.
    if (n <= 3) return result;
    std::vector<int> vowelsUpTo(size_t(n) + 1, 0);  // vowels among the first k characters
    for (int k = 0; k < n; ++k) vowelsUpTo[size_t(k) + 1] = vowelsUpTo[size_t(k)] + (KindOf(u[size_t(k)]) == Vowel);
    // A break may follow a consonant unless a vowel or one of the two signs comes next. It may
    // follow a vowel unless kShortI comes next, or a doubled consonant followed by a vowel does.
    // BANANA yields 2 and 4 (BA-NA-NA); ANNA yields only 2 (AN-NA), because NN then A vetoes the
    // break after the first A. Positions stop at 254.
    for (int p = 1; p < n && p <= 254; ++p) {
        const char32_t c = u[size_t(p) - 1], next = u[size_t(p)];
        bool candidate = false;
        if (KindOf(c) == Consonant) candidate = KindOf(next) != Vowel && next != kHardSign && next != kSoftSign;
        else if (KindOf(c) == Vowel) {
            candidate = next != kShortI;
            if (candidate && p + 2 < n && KindOf(next) == Consonant && u[size_t(p) + 1] == next &&
                KindOf(u[size_t(p) + 2]) == Vowel)
                candidate = false;
        }
        if (!candidate) continue;
        if (p < 2 || n - p < 2) continue;
        // Both parts must hold a vowel, so a bare consonant cluster never stands alone.
        if (vowelsUpTo[size_t(p)] == 0 || vowelsUpTo[size_t(n)] - vowelsUpTo[size_t(p)] == 0) continue;
        result.push_back(p);
    }
    return result;
}
}  // namespace

TfrxDrawText::TfrxDrawText() : FMeasureCanvas(std::make_unique<TCanvas>()) { FNoTag.SameAsPrevious = true; }

TfrxDrawText::~TfrxDrawText() = default;

void TfrxDrawText::Lock() {
    // A second caller can only come from code run inside the message pump while the holder
    // waits there, so handling messages lets the holder finish.
    while (FBusy) Application->HandleMessage();
    FBusy = true;
}

// Printer canvases get device-resolution font heights and whole-pixel advances in Paint and
// OutputLine; any other canvas is treated as screen output scaled by FScaleX and FScaleY.
bool TfrxDrawText::IsPrinterCanvas(TCanvas* canvas) { return dynamic_cast<TfrxPrinterCanvas*>(canvas) != nullptr; }

// The measure font copies name, style, charset and colour, but its height comes from the point
// size at MeasureResolution. At 600, a 10 pt font gets -R(10 * 600 / 72) = -83. Only properties
// that differ are set.
void TfrxDrawText::SetFont(TFont* font) {
    FFontSizePt = font->GetSize();
    TFont* m = FMeasureCanvas->Font();
    if (m->GetName() != font->GetName()) m->SetName(font->GetName());
    const int height = -R(FFontSizePt * double(MeasureResolution) / 72);
    if (m->GetHeight() != height) m->SetHeight(height);
    if (m->GetStyle() != font->GetStyle()) m->SetStyle(font->GetStyle());
    if (m->GetCharset() != font->GetCharset()) m->SetCharset(font->GetCharset());
    if (m->GetColor() != font->GetColor()) m->SetColor(font->GetColor());
}

void TfrxDrawText::SetOptions(
    bool wordWrap, bool htmlTags, int rotation, bool clipped, bool wordBreak, bool rtlReading) {
    FWordWrap = wordWrap;
    FWordBreak = wordBreak;
    FRTL = rtlReading;
    FTags.TagsEnabled = htmlTags;
    FOutputOptions = (rtlReading ? uint32_t(ETO_RTLREADING) : 0u) | (clipped ? uint32_t(ETO_CLIPPED) : 0u);
    // Negative angles fall in no row of the placement table: -90 turns as 270 does.
    FRotation = ((rotation % 360) + 360) % 360;
}

void TfrxDrawText::SetGaps(double paragraphGap, double charSpacing, double lineSpacing) {
    FParagraphGap = paragraphGap;
    FCharSpacing = charSpacing;
    FLineSpacing = lineSpacing;
}

// The layout area decides where lines break and how many fit; the output area is where Paint
// places them on the canvas.
void TfrxDrawText::SetArea(const TRect& layoutRect, const TRect& outputRect, double scaleX, double scaleY) {
    FLayoutArea = layoutRect;
    FOutputArea = outputRect;
    FScaleX = scaleX;
    FScaleY = scaleY;
}

int TfrxDrawText::MeasureHeight() const { return std::abs(FMeasureCanvas->Font()->GetHeight()); }

// Out-of-range lines or indexes return FNoTag, reset on every call because callers write to the
// returned tag. Its SameAsPrevious keeps the current style.
TfrxHTMLTag& TfrxDrawText::TagAt(int line, int index) {
    if (line >= 0 && line < FTags.Count()) {
        TfrxHTMLTags& tags = FTags.Line(line);
        if (index >= 0 && size_t(index) < tags.size()) return tags[size_t(index)];
    }
    FNoTag = TfrxHTMLTag();
    FNoTag.SameAsPrevious = true;
    return FNoTag;
}

// --- measuring -------------------------------------------------------------------------------

int TfrxDrawText::Measure(
    const std::u32string& text, int tagLine, int spacing, TCanvas* canvas, bool cumulative, std::vector<int>& out) {
    // Measures runs of characters that share one tag style, switching the canvas style at each
    // change and leaving it at the last run's style. From cumulative extents 10, 22, 30 and
    // spacing 2, the advances are 12, 14 and 10. out holds those advances or their running sums
    // 12, 26, 36. A Reduced character keeps R(advance / 1.5), so 12 becomes 8. Returns the total
    // width.
    const int m = int(text.size());
    // Sound: sized per line; fixed arrays (4096 entries) would overflow on longer paragraphs.
    out.resize(size_t(m));
    TFont* font = canvas->Font();
    int width = 0, p = 0;
    while (p < m) {
        if (!TagAt(tagLine, p).SameAsPrevious) font->SetStyle(TagAt(tagLine, p).Style);
        int q = p + 1;
        while (q < m && TagAt(tagLine, q).SameAsPrevious) ++q;
        GetTextExtents(canvas, std::u32string_view(text).substr(size_t(p), size_t(q - p)), FScratch);
        for (int k = p; k < q; ++k) {
            int advance = FScratch[size_t(k - p)] - (k > p ? FScratch[size_t(k - p - 1)] : 0) + spacing;
            if (TagAt(tagLine, k).Reduced) advance = R(advance / 1.5);
            width += advance;
            out[size_t(k)] = cumulative ? width : advance;
        }
        p = q;
    }
    return width;
}

// --- layout ----------------------------------------------------------------------------------

void TfrxDrawText::SetText(const std::string& text) {
    TStringList lines;
    lines.SetTextStr(text);
    SetLines(&lines);
}

void TfrxDrawText::SetLines(TStrings* lines) {
    FSourceText.clear();
    FLines.clear();
    if (!lines || lines->GetCount() == 0) return;
    TFont* m = FMeasureCanvas->Font();
    FTags.Reset(m->GetColor(), FFontSizePt, m->GetStyle());
    const TFontStyles style = m->GetStyle();
    // Measure leaves the measure font in whatever style it met last, so the guard restores the
    // style read before layout.
    auto restore = OnScopeExit([&] { m->SetStyle(style); });
    // For rotations 90 to 179 and 270 to 359, lines run along the area's height, so that is the
    // width to break at.
    const bool sideways = (FRotation >= 90 && FRotation <= 179) || (FRotation >= 270 && FRotation <= 359);
    const double w = sideways ? FLayoutArea.Height() : FLayoutArea.Width();
    // Widths are converted from screen units to measure pixels; a paragraph's first line is
    // shorter by the paragraph gap.
    const int full = R(w * MeasureResolution / ScreenResolution);
    const int first = R((w - FParagraphGap) * MeasureResolution / ScreenResolution);
    const int spacing = R(MeasureResolution * FCharSpacing / ScreenResolution);
    for (int i = 0; i < lines->GetCount(); ++i) {
        std::string s = lines->Get(i);
        // An empty paragraph becomes one blank so it still yields a line.
        if (s.empty()) s = " ";
        const std::u32string u = Utf8ToU32(s);
        // Each paragraph is followed by CR LF here, matching the two positions BreakParagraph adds
        // to the tag source position, so tag positions index into FSourceText in TakeOverflow.
        FSourceText += u;
        FSourceText += U"\r\n";
        const size_t before = FLines.size();
        BreakParagraph(u, full, first, spacing);
        FLines[before].flags |= frxFirstLine;
        FLines.back().flags |= frxLastLine;
    }
}

// Tags are parsed out of s first, so measuring and breaking see only visible characters. A
// paragraph stays one line if it has one character, if wrapping is off, or if it is narrower than
// the first-line width.
void TfrxDrawText::BreakParagraph(std::u32string s, int fullWidth, int firstWidth, int spacing) {
    FTags.StartLine();
    FTags.ParseTags(s);
    FTags.SourcePos += 2;  // the line break
    const int tagLine = FTags.Count() - 1;
    auto add = [&](std::u32string text) { FLines.push_back({std::move(text), 0}); };
    if (s.size() <= 1 || !FWordWrap) {
        add(s);
        return;
    }
    std::vector<int> cum;
    const int width = Measure(s, tagLine, spacing, FMeasureCanvas.get(), true, cum);
    if (width < firstWidth) {
        add(s);
        return;
    }
    // 1-based positions as the rules are written; cum[i - 1] is the width through character i.
    auto sub = [&](int from, int to) {  // characters from..to
        return to < from ? std::u32string() : s.substr(size_t(from - 1), size_t(to - from + 1));
    };
    const int len = int(s.size());
    // base is the cumulative width at the last break, so cum[i - 1] - base is the current line's
    // width through character i. limit is the first-line width until the first break and the full
    // width after it.
    int limit = firstWidth, lineStart = 1, lastBlank = 1, base = 0;
    int i = 1;
    while (i <= len) {
        if (s[size_t(i - 1)] == U' ') lastBlank = i;
        if (cum[size_t(i - 1)] - base > limit) {
            std::u32string line;
            // lastBlank equal to lineStart means no blank has been met on this line, so the word
            // must be cut rather than wrapped.
            if (lastBlank == lineStart) {
                // A single character wider than the line goes alone on its line so the loop still
                // advances.
                if (i == lineStart) {
                    line = sub(i, i);
                    FTags.SplitLine(1, false);
                } else if (FWordBreak) {
                    std::u32string part = Hyphenate(s, lineStart, i);
                    const bool hyphen = !part.empty();
                    if (!hyphen) part = sub(lineStart, i - 1);
                    line = hyphen ? part + U"-" : part;
                    FTags.SplitLine(int(part.size()), hyphen);
                    lastBlank = lineStart + int(part.size()) - 1;
                } else {
                    line = sub(lineStart, i - 1);
                    FTags.SplitLine(i - lineStart, false);
                    lastBlank = i - 1;
                }
            } else if (FWordBreak) {
                // The word after the last blank is tried for hyphenation. With a break point, the
                // line takes the text through the blank plus the prefix; without one, it ends
                // before the blank and the blank is consumed.
                std::u32string part = Hyphenate(s, lastBlank + 1, i);
                if (!part.empty()) {
                    line = sub(lineStart, lastBlank) + part + U"-";
                    // count includes the blank: with lineStart 1, lastBlank 6 and a 3-character
                    // prefix, the line takes 3 + 6 - 1 + 1 = 9 characters.
                    const int count = int(part.size()) + lastBlank - lineStart + 1;
                    FTags.SplitLine(count, true);
                    lastBlank = lineStart + count - 1;
                } else {
                    line = sub(lineStart, lastBlank - 1);
                    FTags.SplitLine(lastBlank - lineStart + 1, false);
                }
            } else {
                line = sub(lineStart, lastBlank - 1);
                FTags.SplitLine(lastBlank - lineStart + 1, false);
            }
            add(std::move(line));
            // The next line starts after lastBlank, and its widths are measured from the
            // cumulative width there.
            base = cum[size_t(lastBlank - 1)];
            lineStart = lastBlank + 1;
            lastBlank = lastBlank + 1;
            limit = fullWidth;
            i = lineStart;
            continue;
        }
        ++i;
    }
    add(sub(lineStart, len));
}

// Returns the longest hyphenation prefix that ends before firstMissing, or an empty string. The
// word runs up to a blank or one of . , - ; so with wordStart 5 and firstMissing 9, only break
// positions below 4 qualify.
std::u32string TfrxDrawText::Hyphenate(const std::u32string& s, int wordStart, int firstMissing) const {
    int end = firstMissing;  // 1-based; the word ends before a blank or punctuation at or after it
    const int len = int(s.size());
    while (end <= len && std::u32string_view(U" .,-;").find(s[size_t(end - 1)]) == std::u32string_view::npos) ++end;
    if (wordStart > len || end <= wordStart) return {};
    const std::u32string word = s.substr(size_t(wordStart - 1), size_t(end - wordStart));
    std::u32string upper = word;
    for (char32_t& c : upper) c = Upper(c);
    int best = 0;
    for (int p : BreakPositions(upper))
        if (p < firstMissing - wordStart) best = p;
    if (best == 0) return {};
    return word.substr(0, size_t(best));
}

// --- measures of the layout ------------------------------------------------------------------

double TfrxDrawText::LineHeight() const { return MeasureHeight() / 6.25 + FLineSpacing; }

// LineHeight divides the measure height by 6.25, turning 600-dpi pixels into 96-dpi units, and
// adds the line spacing; a height of 83 gives 13.28 plus spacing.
double TfrxDrawText::TextHeight() const { return FLines.empty() ? 0 : LineHeight() * double(FLines.size()); }

double TfrxDrawText::TextWidth() {
    if (FLines.empty()) return 0;
    int widest = 0;
    for (const TLine& l : FLines) {
        // Measure pixels throughout: character spacing is scaled by 6.25 per character, first
        // lines add the paragraph gap, and the widest line is divided back by 6.25.
        int w = GetTextWidth(FMeasureCanvas.get(), l.text) + R(double(l.text.size()) * FCharSpacing * 6.25);
        if (l.flags & frxFirstLine) w += R(FParagraphGap * 6.25);
        widest = std::max(widest, w);
    }
    return widest / 6.25;
}

std::string TfrxDrawText::Line(int index) const { return U32ToUtf8(FLines.at(size_t(index)).text); }

std::string TfrxDrawText::RemoveTags(const std::string& text) const {
    TfrxHTMLTagsList tags;
    tags.TagsEnabled = FTags.TagsEnabled;
    std::u32string u = Utf8ToU32(text);
    tags.ParseTags(u);
    return U32ToUtf8(u);
}

// --- painting --------------------------------------------------------------------------------

void TfrxDrawText::SpreadUnits(std::vector<int>& values, int first, int last, int count, int unit) {
    // Adds count units across the 1-based positions first..last by halving the range recursively,
    // so the units spread out rather than bunch. Four values with count 2 split into halves 1..2
    // and 3..4, and the units land on positions 1 and 3.
    if (count <= 0 || last < first) return;
    const int half = std::max(1, (last - first + 1) / 2);
    if (count == 1) {
        values[size_t(first + half - 2)] += unit;
        return;
    }
    SpreadUnits(values, first, first + half - 1, count / 2, unit);
    SpreadUnits(values, first + half, last, count - count / 2, unit);
}

void TfrxDrawText::Paint(TCanvas* canvas, TfrxHAlign hAlign, TfrxVAlign vAlign) {
    // FDrawn is rebuilt on every call; with no lines or no tags nothing is recorded or drawn.
    FDrawn = TfrxDrawnBlock();
    const int n = int(FLines.size());
    if (n == 0 || FTags.Count() == 0) return;
    const bool printer = IsPrinterCanvas(canvas);
    const int dpiY = DeviceResolutionY(canvas);
    TFont* font = canvas->Font();
    font->Assign(FMeasureCanvas->Font());
    font->SetHeight(printer ? -R(FFontSizePt * dpiY / 72.0) : -R(FFontSizePt * FScaleY * 96 / 72.0));
    // Only the first tag line that has tags is consulted. Its first tag sets the starting font and
    // is marked SameAsPrevious, so OutputLine does not apply it again.
    for (int line = 0; line < FTags.Count(); ++line) {
        if (FTags.Line(line).empty()) continue;
        TfrxHTMLTag& tag = FTags.Line(line).front();
        if (!tag.SameAsPrevious) {
            font->SetStyle(tag.Style);
            font->SetColor(tag.Color);
            font->SetHeight(printer ? -R(tag.Size * dpiY / 72.0) : -R(tag.Size * FScaleY * 96 / 72.0));
        }
        tag.SameAsPrevious = true;
        break;
    }
    // The turned font is the canvas font with an escapement; the plain one comes back at the end.
    const int orientation = font->GetOrientation();
    auto unturn = OnScopeExit([&] { font->SetOrientation(orientation); });
    // Orientation is given in tenths of a degree.
    if (FRotation != 0) font->SetOrientation(FRotation * 10);

    // Line pitches: the block height comes from exact values once; the rounding difference of
    // the single gaps is spread over them.
    const int hD = std::abs(font->GetHeight()), hM = MeasureHeight();
    const int g = R(FLineSpacing * FScaleY);
    int HB;
    if (printer) {
        const double k = 600.0 / dpiY;
        HB = R((FLineSpacing * FScaleY * k * n + double(hM) * n) / k);
    } else {
        const double k = 6.25;
        HB = R((FLineSpacing * k * n + double(hM) * n) / k * FScaleY);
    }
    std::vector<int> gaps(size_t(std::max(0, n - 1)), hD + g);
    // On screen at scale 1, with three lines, a 10 pt font, hM 83 and spacing 2: hD is 13, g is 2
    // and HB is R((37.5 + 249) / 6.25) = 46. The error e is 46 - 45 = 1, which SpreadUnits adds to
    // the first gap, giving 16 and 15.
    const int e = HB - n * (hD + g);
    if (n >= 2 && e != 0) {
        if (std::abs(e) < n) {
            SpreadUnits(gaps, 1, n - 1, std::abs(e), Sign(e));
        } else {
            // An error of at least n gives every gap an equal share first, and only the remainder
            // is spread.
            const int each = std::abs(e) / (n - 1);
            for (int& gap : gaps) gap += Sign(e) * each;
            SpreadUnits(gaps, 1, n - 1, std::abs(e) - (n - 1) * each, Sign(e));
        }
    }

    // Block placement.
    const int L = FOutputArea.Left, T = FOutputArea.Top, Rt = FOutputArea.Right, B = FOutputArea.Bottom;
    const double rad = FRotation * kPi / 180;
    const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // X and Y are where the first line starts, W is a line's length and G the room across lines.
    // For right angles these come from the area's corner and sides in the turned frame, and stepX
    // and stepY point from one line to the next.
    int X = L, Y = T, W = Rt - L, G = B - T;
    double stepX = 0, stepY = 1;
    const int r = FRotation;
    // Oblique lines get the length that lets the turned block fit the area's width: the width less
    // the block's sideways extent HB * sin, divided by cos.
    auto oblique = [&] { return R((Rt - L - HB * s) / c); };
    if (r == 0 || r == 90 || r == 180 || r == 270) {
        stepX = std::sin(rad);
        stepY = std::cos(rad);
        if (r == 90) {
            X = L;
            Y = B;
            W = B - T;
            G = Rt - L;
        } else if (r == 180) {
            X = Rt;
            Y = B;
            W = Rt - L;
            G = B - T;
        } else if (r == 270) {
            X = Rt;
            Y = T;
            W = B - T;
            G = Rt - L;
        }
    } else if (r < 90) {
        W = oblique();
        X = L;
        Y = T + R(W * s);
        G = (B - Y) - R(HB * c) + HB;
        stepX = 0;
        stepY = 1;
    } else if (r < 180) {
        W = oblique();
        X = L + R(W * c);
        Y = B;
        G = (B - T) - R(HB * c + W * s) + HB;
        stepX = 0;
        stepY = -1;
    } else if (r < 270) {
        W = oblique();
        X = Rt;
        Y = B - R(W * s);
        G = (Y - T) - R(HB * c) + HB;
        stepX = 0;
        stepY = -1;
    } else {
        W = oblique();
        X = L + R(HB * s);
        Y = T;
        G = (B - T) - R(W * s + HB * c) + HB;
        stepX = 0;
        stepY = 1;
    }
    // Bottom and centre alignment move the start along the line-to-line direction by all or half
    // of the spare room. With G 100 and HB 46 at rotation 0, centring moves Y down by 27.
    if (vAlign == vaBottom) {
        X += R((G - HB) * stepX);
        Y += R((G - HB) * stepY);
    } else if (vAlign == vaCenter) {
        X += R((G - HB) * stepX / 2);
        Y += R((G - HB) * stepY / 2);
    }
    FDrawn.X = X;
    FDrawn.Y = Y;
    FDrawn.W = W;
    FDrawn.G = G;
    FDrawn.HB = HB;
    FDrawn.Gaps = gaps;

    SetBkMode(canvas, TRANSPARENT);
    const double cosR = std::cos(rad), sinR = std::sin(rad);
    for (int i = 0; i < n; ++i) {
        const TLine& line = FLines[size_t(i)];
        const bool first = line.flags & frxFirstLine;
        const int indent = first && (hAlign == haLeft || hAlign == haBlock) ? R(FParagraphGap * FScaleX) : 0;
        TfrxHAlign align = hAlign;
        // The last line of a justified paragraph is not stretched; it goes to the reading side,
        // which is the right under right-to-left reading.
        if (hAlign == haBlock && (line.flags & frxLastLine)) align = FRTL ? haRight : haLeft;
        OutputLine(canvas, line.text, align, i, W - indent, X + indent, Y);
        if (i < n - 1) {
            Y += R(gaps[size_t(i)] * cosR);
            X += R(gaps[size_t(i)] * sinR);
        }
    }
}

void TfrxDrawText::OutputLine(
    TCanvas* canvas, const std::u32string& text, TfrxHAlign align, int tagLine, int width, int x, int y) {
    // Draws one line so that its end falls where the measured layout puts it. Ideal advances come
    // from the measure canvas and actual ones from the device. target is the ideal width in device
    // pixels, and fill is the difference, spread over the characters or, under block alignment,
    // over the blanks.
    TFont* font = canvas->Font();
    const TFontStyles base = font->GetStyle();
    FTags.DefaultStyle = base;
    FMeasureCanvas->Font()->SetStyle(base);
    const bool printer = IsPrinterCanvas(canvas);
    const int dpiX = DeviceResolutionX(canvas);
    const int m = int(text.size());

    std::vector<int> ideal;
    const int idealWidth = Measure(text, tagLine, R(600 * FCharSpacing / 96), FMeasureCanvas.get(), false, ideal);
    int actual = Measure(text, tagLine, R(FCharSpacing * FScaleX), canvas, false, FCharAdvances);
    font->SetStyle(base);
    FMeasureCanvas->Font()->SetStyle(base);
    const int target = printer ? R(idealWidth / (600.0 / dpiX)) : R(idealWidth / 6.25 * FScaleX);
    int fill = target - actual;
    std::vector<double> exact;
    std::vector<int> scaled;
    if (!printer && idealWidth > 0 && m > 0) {
        // On screen the hinted glyphs of a small zoom are whole pixels wide and the difference to
        // the printed width, given out a unit at a time, tore words apart ("Povi nné"). Each
        // character is placed where the printed layout puts it, scaled and rounded from the
        // line's start, so that no rounding error adds up along the line.
        // The glyphs themselves go to their fractional places: whole pixels still looked uneven.
        const double f = double(target) / idealWidth;
        exact.resize(size_t(m) + 1);
        int64_t before = 0;
        for (int k = 0; k < m; ++k) {
            const int64_t after = before + ideal[size_t(k)];
            exact[size_t(k)] = before * f;
            // Each advance is a difference of positions rounded from the line start, so rounding
            // never accumulates. Ideal advances 40, 40, 40 with target 19 give places 0, 6.33,
            // 12.67 and 19, and advances 6, 7 and 6, which sum exactly to 19.
            FCharAdvances[size_t(k)] = R(after * f) - R(before * f);
            before = after;
        }
        exact[size_t(m)] = before * f;
        scaled = FCharAdvances;
        // The screen line now matches the target, so only block alignment still changes its
        // advances.
        actual = target;
        fill = 0;
    }

    const double rad = FRotation * kPi / 180, cosR = std::cos(rad), sinR = std::sin(rad);
    int blanks = 0;
    if (align == haRight) {
        // Right alignment moves the start along the turned baseline by the free length plus one;
        // unturned bold or italic text moves one pixel further left.
        x += R((width - target + 1) * cosR);
        y -= R((width - target + 1) * sinR);
        if ((base.Contains(fsBold) || base.Contains(fsItalic)) && FRotation == 0) x -= 1;
    } else if (align == haCenter) {
        x += R((width - target) / 2.0 * cosR);
        y -= R((width - target) / 2.0 * sinR);
    } else if (align == haBlock) {
        // Blanks include 0xA0. A line without any falls back to left alignment; otherwise the
        // whole free width goes to the blanks.
        for (char32_t ch : text) blanks += ch == U' ' || ch == 0xA0;
        if (blanks == 0) align = haLeft;
        else fill = std::abs(width) - actual;
    }

    // Sound: an empty line (a paragraph whose last blank overflowed ends with one) has nothing
    // to spread over; dividing the fill among its zero characters would divide by zero.
    if (align != haBlock && m > 0 && fill != 0) {
        const int units = std::abs(fill);
        if (units < m) {
            // Whole units per character first, then the remainder: a fill of -5 over 3 characters
            // gives each -1 and spreads the last -2.
            SpreadUnits(FCharAdvances, 1, m, units, Sign(fill));
        } else {
            for (int& a : FCharAdvances) a += Sign(fill) * (units / m);
            SpreadUnits(FCharAdvances, 1, m, units - m * (units / m), Sign(fill));
        }
    } else if (align == haBlock) {
        // Blanks share the fill evenly, and the first ones take one unit more for the remainder: 7
        // over 3 blanks gives 3, 2 and 2.
        const int units = std::abs(fill), each = units / blanks;
        int extra = units % blanks;
        for (int k = 0; k < m; ++k) {
            if (text[size_t(k)] != U' ' && text[size_t(k)] != 0xA0) continue;
            FCharAdvances[size_t(k)] += Sign(fill) * (each + (extra > 0 ? 1 : 0));
            if (extra > 0) --extra;
        }
    }

    TfrxDrawnLine drawn;
    drawn.X = x;
    drawn.Y = y;
    drawn.Target = target;
    drawn.Advances = FCharAdvances;
    FDrawn.Lines.push_back(std::move(drawn));

    // Runs of one style; sub- and superscripts sit lowered or raised by their offset.
    auto offsetOf = [&](const TfrxHTMLTag& tag) { return R(tag.Lowered * tag.Size * FScaleY); };
    int v = m > 0 ? offsetOf(TagAt(tagLine, 0)) : 0;
    int p = 0;
    while (p < m) {
        int q = p;
        while (q < m && TagAt(tagLine, q).SameAsPrevious) ++q;
        // Clearing the change flag on the tag that starts the next run lets the next pass extend
        // that run, so drawing a line modifies its tags.
        if (q < m) TagAt(tagLine, q).SameAsPrevious = true;
        if (q > p && !exact.empty()) {
            // Fractional places from the run's start, with what justification added since.
            std::vector<double> at(size_t(q - p));
            int added = 0;
            for (int k = p; k < q; ++k) {
                // Places are taken from the run's rounded start, plus the justification added to
                // earlier characters in the run; the run's total width is passed the same way.
                at[size_t(k - p)] = exact[size_t(k)] - R(exact[size_t(p)]) + added;
                added += FCharAdvances[size_t(k)] - scaled[size_t(k)];
            }
            TextOutPositions(canvas, x + R(v * sinR), y + R(v * cosR), FOutputOptions, FOutputArea,
                std::u32string_view(text).substr(size_t(p), size_t(q - p)), at.data(),
                exact[size_t(q)] - R(exact[size_t(p)]) + added);
        } else if (q > p) {
            TextOutAdvances(canvas, x + R(v * sinR), y + R(v * cosR), FOutputOptions, FOutputArea,
                std::u32string_view(text).substr(size_t(p), size_t(q - p)), &FCharAdvances[size_t(p)]);
        }
        if (q >= m) break;
        const TfrxHTMLTag& tag = TagAt(tagLine, q);
        // The next run's font comes from its tag, and the start moves on by the drawn run's
        // advances along the turned baseline.
        font->SetHeight(printer ? -R(tag.Size * dpiX / 72.0) : -R(tag.Size * FScaleY * 96 / 72.0));
        font->SetStyle(tag.Style);
        font->SetColor(tag.Color);
        v = offsetOf(tag);
        int sum = 0;
        for (int k = p; k < q; ++k) sum += FCharAdvances[size_t(k)];
        if (FRotation == 0) {
            x += sum;
        } else {
            x += R(sum * cosR);
            y -= R(sum * sinR);
        }
        p = q;
    }
}

// --- splitting at the box height -------------------------------------------------------------

double TfrxDrawText::SpareHeight() const {
    // Returns the height left below the last whole line that fits: room 100 with pitch 15.28 holds
    // 6 lines and leaves 8.32. If no line fits the result is 0, and an exact fit gives 0.0001, so
    // a positive result always means lines fit.
    const double pitch = LineHeight();
    const double room = FLayoutArea.Bottom - FLayoutArea.Top + 1;
    const int64_t lines = Trunc(room / pitch);
    if (lines <= 0) return 0;
    const double rest = room - double(lines) * pitch;
    return rest == 0 ? 0.0001 : rest;
}

std::string TfrxDrawText::TakeOverflow() {
    if (FLines.empty()) return {};
    const double room = FLayoutArea.Bottom - FLayoutArea.Top + 1;
    // keep is the number of whole lines that fit, capped at the lines laid out. When it reaches
    // the tag-line count, nothing overflows and the layout is left untouched.
    const int keep = int(std::min<int64_t>(Trunc(room / LineHeight()), int64_t(FLines.size())));
    if (keep >= FTags.Count()) return {};
    FLines.resize(size_t(std::max(0, keep)));
    // The first character of the first line that does not fit (lines of tags only have none).
    const TfrxHTMLTag* first = nullptr;
    for (int line = std::max(0, keep); line < FTags.Count() && !first; ++line)
        if (!FTags.Line(line).empty()) first = &FTags.Line(line).front();
    if (!first) return {};
    // Tag positions are 1-based indexes into FSourceText. The text from there is returned, and
    // FSourceText keeps only what fits, for FittingText.
    const size_t from = size_t(std::max(1, first->Position) - 1);
    std::u32string rest = from < FSourceText.size() ? FSourceText.substr(from) : std::u32string();
    FSourceText.resize(std::min(from, FSourceText.size()));
    std::string result = U32ToUtf8(rest);
    // With tags on, the continuation reopens the first cut character's colour and its underline,
    // italic and bold styles; an RGB of 255, 0, 0 yields #FF0000.
    if (FTags.TagsEnabled) {
        const TColor rgb = ColorToRGB(first->Color);
        std::string prefix = "<font color=\"#" + IntToHex(GetRValue(rgb), 2) + IntToHex(GetGValue(rgb), 2) +
            IntToHex(GetBValue(rgb), 2) + "\">";
        if (first->Style.Contains(fsUnderline)) prefix += "<u>";
        if (first->Style.Contains(fsItalic)) prefix += "<i>";
        if (first->Style.Contains(fsBold)) prefix += "<b>";
        result = prefix + result;
    }
    return result;
}

std::string TfrxDrawText::FittingText() const { return U32ToUtf8(FSourceText); }

// One engine shared by every caller, created on first use; Lock makes callers wait their turn.
TfrxDrawText* frxDrawText() {
    static TfrxDrawText engine;
    return &engine;
}
