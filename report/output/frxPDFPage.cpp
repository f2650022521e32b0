// One page of a PDF export: content operators for report objects, the page dictionary and
// its content stream.

#include <cmath>
#include <vector>

#include "platform/gui/Bitmaps.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/output/frxPDFFile.h"
#include "report/output/frxZLib.h"

// Collects the PDF content stream of one page in memory and writes the page's objects. Drawing
// methods add PDF operators to the Content stream. Most write one line at a time through AddLn;
// AddTextLines builds a whole memo as one block. Positions pass through ToX and ToY, and lengths
// and sizes are multiplied by 0.75. SaveToStream writes the page dictionary at the object number
// the parent file gives this page, then the content stream at the next number, packing the content
// first when the file is compressed. Fonts are registered with the parent file, and the page's
// resources list every font the file holds at that moment.
KAROMIL_IMPLEMENT_CLASS(TfrxPDFPage, TfrxPDFElement)

namespace {
// Short name for frxPDFNumber, used by the line-at-a-time methods that build coordinate strings.
std::string N(double v) { return frxPDFNumber(v); }
}  // namespace

TfrxPDFPage::TfrxPDFPage(TfrxPDFFile* parent) : Parent(parent), Content(std::make_unique<TMemoryStream>()) {}

TfrxPDFPage::~TfrxPDFPage() = default;

void TfrxPDFPage::AddLn(std::string_view line) { WriteLn(Content.get(), line); }

// With no lines nothing is written, not even the font selection.
void TfrxPDFPage::AddTextLines(TFont* font, const std::vector<std::string>& lines, const TTextBox& box) {
    if (lines.empty()) return;
    // AddFont registers the font with the parent file and returns its index in Fonts, so
    // SaveToStream will list it in the page resources.
    TfrxPDFFont* entry = Parent->Fonts[size_t(Parent->AddFont(font))].get();
    TfrxPDFToolkit* tk = Parent->Toolkit.get();
    const int size = font->GetSize();
    // The memo's operators are put together in one piece and written at once: a text object is
    // a dozen short lines, and each write of its own costs more than composing it.
    std::string& out = FScratch;
    // FScratch is reused from call to call, so its capacity is kept between memos.
    out.clear();
    auto end = [&out] { out += "\r\n"; };
    out += "/F";
    // Number is 1-based and the resource name is 0-based: Number 3 gives /F2, the same name
    // SaveToStream puts in the resources.
    out += std::to_string(entry->Number - 1);
    out += ' ';
    out += std::to_string(size);
    out += " Tf";
    end();
    const std::string color = TfrxPDFToolkit::ColorText(font->GetColor());
    out += color;
    out += " rg";
    end();
    // The toolkit gets the font and line spacing before the loop asks it for positions and widths.
    tk->PrepareMemo(font, box.LineSpacing);
    const bool underline = font->GetStyle().Contains(fsUnderline);
    const int n = int(lines.size());
    for (int k = 0; k < n; ++k) {
        const std::string& line = lines[size_t(k)];
        const std::string codes = entry->Encode(line);
        const std::string e = TfrxPDFToolkit::EscapeText(codes);
        // A blank line writes no operators but still uses its index k, so VertPos keeps the
        // following lines in their own vertical slots.
        if (Trim(e).empty()) continue;
        out += "BT";
        end();
        // The gap is taken off both sides: a box 100 wide with GapX 2 leaves 96 for alignment,
        // starting at Left + 2.
        const double x = ToX(tk->HorzPos(line, box.HAlign, box.Width - 2 * box.GapX, box.Left + box.GapX));
        const double y = ToY(tk->VertPos(box.VAlign, n, k, box.Height - 2 * box.GapY, box.Top + box.GapY - 1));
        frxAppendPDFNumber(out, x);
        out += ' ';
        frxAppendPDFNumber(out, y);
        out += " Td";
        end();
        // Fonts with two-byte codes write the raw codes through WideText; other fonts use the
        // escaped string as a literal in parentheses.
        if (entry->TwoByteCodes()) {
            out += TfrxPDFToolkit::WideText(codes);
        } else {
            out += '(';
            out += e;
            out += ')';
        }
        out += " Tj";
        end();
        out += "ET";
        end();
        // The underline is stroked in the text colour. Its width is 8% of the size and it sits 12%
        // of the size below the text position: size 10 gives width 0.8 and a drop of 1.2. Its
        // length is TextWidth times 0.75.
        if (underline) {
            out += color;
            out += " RG";
            end();
            frxAppendPDFNumber(out, size * 0.08);
            out += " w";
            end();
            const double uy = y - size * 0.12;
            frxAppendPDFNumber(out, x);
            out += ' ';
            frxAppendPDFNumber(out, uy);
            out += " m";
            end();
            frxAppendPDFNumber(out, x + tk->TextWidth(line) * 0.75);
            out += ' ';
            frxAppendPDFNumber(out, uy);
            out += " l";
            end();
            out += 'S';
            end();
        }
    }
    Content->WriteBuffer(out.data(), int64_t(out.size()));
}

// The rectangle is anchored at ToY(top + height), its bottom edge, and filled with no outline.
void TfrxPDFPage::AddFill(TColor color, double left, double top, double width, double height) {
    AddLn(TfrxPDFToolkit::ColorText(color) + " rg");
    AddLn(N(ToX(left)) + " " + N(ToY(top + height)) + " " + N(width * 0.75) + " " + N(height * 0.75) + " re");
    AddLn("f");
}

// Paints two strips sw thick: one along the right edge, moved down by sw, and one along the
// bottom, moved right by sw. With sw 4 and a box 100 by 50, they are 4 by 50 and 100 by 4. B also
// strokes them in the current stroke colour.
void TfrxPDFPage::AddShadow(TColor color, double sw, double left, double top, double width, double height) {
    AddLn(TfrxPDFToolkit::ColorText(color) + " rg");
    AddLn(N(ToX(left + width)) + " " + N(ToY(top + height + sw)) + " " + N(sw * 0.75) + " " + N(height * 0.75) + " re");
    AddLn("B");
    AddLn(N(ToX(left + sw)) + " " + N(ToY(top + height + sw)) + " " + N(width * 0.75) + " " + N(sw * 0.75) + " re");
    AddLn("B");
}

void TfrxPDFPage::AddFrame(TColor color, double lineWidth, bool top, bool left, bool bottom, bool right, double x,
    double y, double width, double height) {
    // Does nothing when no side is asked for or the colour is clNone. Otherwise each side is
    // stroked as its own path.
    if (!(top || left || bottom || right) || color == clNone) return;
    AddLn(TfrxPDFToolkit::ColorText(color) + " RG");
    AddLn(N(lineWidth * 0.75) + " w");
    auto side = [&](double x1, double y1, double x2, double y2) {
        AddLn(N(ToX(x1)) + " " + N(ToY(y1)) + " m");
        AddLn(N(ToX(x2)) + " " + N(ToY(y2)) + " l");
        AddLn("S");
    };
    if (top) side(x, y, x + width, y);
    if (left) side(x, y, x, y + height);
    if (bottom) side(x, y + height, x + width, y + height);
    if (right) side(x + width, y, x + width, y + height);
}

void TfrxPDFPage::AddLine(TColor color, double lineWidth, double left, double top, double width, double height) {
    AddLn(TfrxPDFToolkit::ColorText(color) + " RG");
    AddLn(N(lineWidth * 0.75) + " w");
    AddLn(N(ToX(left)) + " " + N(ToY(top)) + " m");
    AddLn(N(ToX(left + width)) + " " + N(ToY(top + height)) + " l");
    AddLn("S");
}

void TfrxPDFPage::AddRectangle(
    TColor frameColor, double lineWidth, TColor fillColor, double left, double top, double width, double height) {
    AddLn(TfrxPDFToolkit::ColorText(frameColor) + " RG");
    AddLn(N(lineWidth * 0.75) + " w");
    AddLn(TfrxPDFToolkit::ColorText(fillColor) + " rg");
    AddLn(N(ToX(left)) + " " + N(ToY(top + height)) + " " + N(width * 0.75) + " " + N(height * 0.75) + " re");
    AddLn("B");
}

// Returns false for styles without a pattern and writes nothing. EndDash sets solid lines again.
bool TfrxPDFPage::AddDash(TfrxFrameStyle style) {
    // The screen's patterns in report pixels (on, off ...), here in points.
    static const std::vector<double> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    const std::vector<double>* pattern = nullptr;
    switch (style) {
    case fsDash: pattern = &dash; break;
    case fsDot: pattern = &dot; break;
    case fsDashDot: pattern = &dashDot; break;
    case fsDashDotDot: pattern = &dashDotDot; break;
    default: return false;
    }
    std::string line = "[";
    // Each value is scaled to points: dash 18 and 6 become 13.5 and 4.5.
    for (double v : *pattern) line += N(v * 0.75) + " ";
    // Every pattern is non-empty, so there is always a trailing space to replace with the closing
    // bracket.
    line.back() = ']';
    AddLn(line + " 0 d");
    return true;
}

void TfrxPDFPage::EndDash() { AddLn("[] 0 d"); }

// The bitmap is encoded as a JPEG at quality 100 and written inline. q and Q limit the cm
// transform to this image.
void TfrxPDFPage::AddImage(TBitmap* bitmap, double left, double top, double width, double height) {
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(100);
    jpeg.Assign(bitmap);
    TMemoryStream data;
    jpeg.SaveToStream(&data);
    AddLn("q");
    // Maps the unit square of the image onto width by height times 0.75, with its corner at the
    // image's bottom edge.
    AddLn(N(width * 0.75) + " 0 0 " + N(height * 0.75) + " " + N(ToX(left)) + " " + N(ToY(top + height)) + " cm");
    AddLn("BI");
    AddLn("/W " + std::to_string(bitmap->GetWidth()));
    AddLn("/H " + std::to_string(bitmap->GetHeight()));
    AddLn("/CS /RGB");
    AddLn("/BPC 8");
    AddLn("/I true");
    AddLn("/F [/DCT]");
    AddLn("ID");
    Content->WriteBuffer(data.Memory(), data.Size());
    // Ends the JPEG data with a line break before EI.
    AddLn("");
    AddLn("EI");
    AddLn("Q");
}

// Only packs in compressed files, and only once: a non-null FPacked means it is done. The raw size
// is kept for /Length1 because Content is then emptied.
void TfrxPDFPage::Pack() {
    if (!Parent->Compressed || FPacked) return;
    FPacked = std::make_unique<TMemoryStream>();
    Parent->PageCompressor()->Compress(Content->Memory(), Content->Size(), FPacked.get());
    FContentSize = Content->Size();
    Content->SetSize(0);  // the next page may take over its room
}

void TfrxPDFPage::SaveToStream(TStream* stream) {
    TfrxPDFElement::SaveToStream(stream);
    // The content stream always takes the object number right after the page dictionary.
    const int pd = Parent->PageObject(Number), cs = pd + 1;
    std::string o = "<<\r\n/Type /Page\r\n/Parent " + frxPDFRef(Parent->PagesObject) + "\r\n/MediaBox [0 0 " +
        N(Width) + " " + N(Height) + " ]\r\n/Resources <<\r\n/Font <<\r\n";
    for (const auto& font : Parent->Fonts)
        o += "/F" + std::to_string(font->Number - 1) + " " + frxPDFRef(Parent->FontBase + font->Number) + "\r\n";
    o += ">>\r\n/XObject <<\r\n>>\r\n/ProcSet [/PDF /Text /ImageC ]\r\n>>\r\n/Contents " + frxPDFRef(cs) + "\r\n>>\r\n";
    Parent->WriteObject(stream, pd, o);

    if (Parent->Compressed) {
        // If the page was packed earlier, Pack returns at once and the earlier result is written.
        Pack();
        Parent->WriteObject(stream, cs,
            "<< /Filter /FlateDecode /Length " + std::to_string(FPacked->Size()) + " /Length1 " +
                std::to_string(FContentSize) + " >>\r\nstream\r\n",
            FPacked->Memory(), FPacked->Size(), "\r\nendstream\r\n");
    } else {
        // The last content line ends the data: "endstream" follows it directly.
        Parent->WriteObject(stream, cs, "<< /Length " + std::to_string(Content->Size()) + " >>\r\nstream\r\n",
            Content->Memory(), Content->Size(), "endstream\r\n");
    }
}
