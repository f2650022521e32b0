// The PDF writer: toolkit conversions, document skeleton and object numbering, outline, fonts
// and page content, and whole documents checked by qpdf and read back by pdftotext.

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/FontData.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxPlugins.h"
#include "report/output/frxPDFFile.h"
#include "report/output/frxTrueTypeSubset.h"
#include "platform/rtl/Sfnt.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {
// 210 x 297 mm in report pixels.
constexpr double kA4W = 793.7013, kA4H = 1122.5204;

// Each save takes the same fixed moment from the clock, so the creation and modification dates
// never differ between saves, and two documents built alike compare equal byte for byte.
std::string Save(TfrxPDFFile& pdf) {
    pdf.Clock = [] { return EncodeDate(2026, 6, 30) + EncodeTime(8, 5, 9, 0); };
    TStringStream s;
    pdf.SaveToStream(&s);
    return s.DataString();
}

// Counts the matches, overlapping ones included, because each search restarts one byte past the
// last match; "aa" in "aaa" counts 2.
int Count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
}

// The xref table's offsets, each checked to point at its "<n> 0 obj" line.
void CheckXRef(const std::string& doc, size_t expectedObjects) {
    // The number after the last "startxref" is the byte offset of the xref table; 11 is the length
    // of "startxref\r\n".
    const size_t sx = doc.rfind("startxref\r\n");
    ASSERT_NE(sx, std::string::npos);
    const size_t xrefAt = std::stoul(doc.substr(sx + 11));
    ASSERT_EQ(doc.compare(xrefAt, 6, "xref\r\n"), 0);
    std::istringstream in(doc.substr(xrefAt + 6));
    size_t first, count;
    in >> first >> count;
    // The table's count includes object 0, the head of the free list, so five objects give a count
    // of 6.
    ASSERT_EQ(count, expectedObjects + 1);
    EXPECT_NE(doc.find("/Size " + std::to_string(count) + "\r\n"), std::string::npos);
    // Rows start at object 0's free entry; each row is 20 bytes (ten-digit offset, blank,
    // five-digit generation, blank, "n", CRLF), so object n's row is 20 * n bytes past it.
    const size_t table = doc.find("0000000000 65535 f\r\n", xrefAt);
    for (size_t n = 1; n < count; ++n) {
        const std::string line = doc.substr(table + 20 * n, 20);
        ASSERT_EQ(line.substr(10), " 00000 n\r\n") << n;
        const size_t off = std::stoul(line.substr(0, 10));
        // The offset must land on "n 0 obj" itself; the compared length is n's digits plus the six
        // bytes of " 0 obj".
        EXPECT_EQ(doc.compare(off, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"), 0) << n;
    }
}

// An outline tree held in memory, walked by the writer through LevelRoot, GetCount, GetItem,
// LevelDown and LevelUp; Path is the stack of items entered, and its last element is the level
// being read. The other overrides do nothing.
class FakeOutline : public TfrxCustomOutline {
public:
    struct Item {
        std::string text;
        // page is the zero-based prepared page number, and top is the item's position on that page
        // in report pixels.
        int page = 0, top = 0;
        std::vector<Item> children;
    };
    Item Root;
    std::vector<Item*> Path;

    // Path starts at Root, so GetCount and GetItem work even before LevelRoot is called.
    FakeOutline() : TfrxCustomOutline(nullptr) { Path = {&Root}; }
    int GetCount() override { return int(Path.back()->children.size()); }
    void AddItem(const std::string&, int) override {}
    // at() throws on an index past the children, so a wrong walk fails loudly instead of reading
    // stray memory.
    void LevelDown(int index) override { Path.push_back(&Path.back()->children.at(size_t(index))); }
    void LevelRoot() override { Path = {&Root}; }
    // LevelUp at the root keeps the root, so one LevelUp too many cannot empty Path.
    void LevelUp() override {
        if (Path.size() > 1) Path.pop_back();
    }
    void GetItem(int index, std::string& text, int& page, int& top) override {
        const Item& it = Path.back()->children.at(size_t(index));
        text = it.text, page = it.page, top = it.top;
    }
    void ShiftItems(TfrxXMLItem*, int) override {}
    TfrxXMLItem* GetCurPosition() override { return nullptr; }
};

// The leading CRLF in the search keeps "1 0 obj" from matching inside "11 0 obj"; the text
// returned starts at "n 0 obj" and runs up to "endobj".
std::string ObjectText(const std::string& doc, int n) {
    const std::string head = "\r\n" + std::to_string(n) + " 0 obj\r\n";
    const size_t at = doc.find(head);
    if (at == std::string::npos) return {};
    return doc.substr(at + 2, doc.find("endobj", at) - at - 2);
}

// The colour is set to black so the text fill operator comes out as "0 0 0 rg", which the content
// checks look for.
std::unique_ptr<TFont> MakeFont(const std::string& name, int size, TFontStyles style = {}) {
    auto f = std::make_unique<TFont>();
    f->SetName(name);
    f->SetSize(size);
    f->SetStyle(style);
    f->SetColor(clBlack);
    return f;
}

class PdfWriter : public ::testing::Test {
protected:
    void SetUp() override { TestKit::EnsureApplication(); }
};
}  // namespace

TEST(PdfToolkit, Conversions) {
    // "cs" is the document language; TextString output never depends on it, as the empty-language
    // case below shows.
    TfrxPDFToolkit tk("cs");
    // Sound: no language escape in text strings, whatever the language; it goes to /Lang.
    EXPECT_EQ(tk.UnicodePrefix, "\xFE\xFF");
    EXPECT_EQ(tk.TextString("Report 1"), "Report 1");
    // Non-ASCII text becomes UTF-16BE behind the byte-order mark, each byte written as an octal
    // escape: "ž" is U+017E, so \001\176.
    EXPECT_EQ(tk.TextString("ž"), "\\376\\377\\001\\176");
    EXPECT_EQ(TfrxPDFToolkit("").TextString("ž"), "\\376\\377\\001\\176");
    // A tilde alone is enough to switch the whole string to the UTF-16 form, so "a" and "b" become
    // \000\141 and \000\142.
    EXPECT_EQ(tk.TextString("a~b"), "\\376\\377\\000\\141\\000\\176\\000\\142");
    struct LangCase {
        const char* Lang;
        const char* Tag;
    };
    // A language tag holding a parenthesis gives no tag at all rather than a broken one.
    for (LangCase c : {LangCase{"cs", "cs"}, LangCase{"", ""}, LangCase{"x(y", ""}, LangCase{"de", "de"}})
        EXPECT_EQ(TfrxPDFToolkit(c.Lang).LangTag(), c.Tag) << c.Lang;
    // Sound: plain text is escaped too, so an unbalanced parenthesis keeps the string valid.
    EXPECT_EQ(tk.TextString("a(b\\"), "a\\(b\\\\");
    EXPECT_EQ(TfrxPDFToolkit::OctalByte(0), "000");
    EXPECT_EQ(TfrxPDFToolkit::OctalByte(255), "377");
    // Parentheses and backslashes get a backslash, and the final line break is dropped.
    EXPECT_EQ(TfrxPDFToolkit::EscapeText("a(b)\\c\r\n"), "a\\(b\\)\\\\c");
    // Only one final CRLF is dropped; an earlier one stays in the text.
    EXPECT_EQ(TfrxPDFToolkit::EscapeText("x\r\n\r\n"), "x\r\n");
    // Control bytes such as 0x01 are left out of the text.
    EXPECT_EQ(TfrxPDFToolkit::EscapeText("a\x01"
                                         "b"),
        "ab");
    struct ColorCase {
        TColor color;
        const char* text;
    };
    // Components are fractions of 255 in short form: 0x80 gives 128/255, printed as "0.5". clNone
    // is written as white.
    for (ColorCase c : {ColorCase{clBlack, "0 0 0"}, ColorCase{clWhite, "1 1 1"}, ColorCase{clRed, "1 0 0"},
             ColorCase{clNone, "1 1 1"}, ColorCase{TColor(0x800080), "0.5 0 0.5"}})
        EXPECT_EQ(TfrxPDFToolkit::ColorText(c.color), c.text) << c.text;
    // A '#' already in the name is left as it is, and so are ASCII letters, blanks aside.
    EXPECT_EQ(frxPDFHexName("Times#20New,Bold"), "Times#20New,Bold");
    // Each byte of 0x80 or above becomes "#" and two hex digits, so the two UTF-8 bytes of "ř"
    // become #C5#99.
    EXPECT_EQ(frxPDFHexName("P\xC5\x99"), "P#C5#99");
}

TEST(PdfToolkit, VerticalPositions) {
    TfrxPDFToolkit tk("cs");
    tk.LineHeight = 20;
    // From the numbers: with LineHeight 20, a top-aligned first line sits at 10 + 20 = 30, and
    // each further index is 20 lower (index 2 gives 70).
    EXPECT_EQ(tk.VertPos(vaTop, 1, 0, 100, 10), 30);
    EXPECT_EQ(tk.VertPos(vaTop, 3, 2, 100, 10), 70);
    // Bottom-aligned, the last of three lines sits at 10 + 100 = 110; index 0 is two pitches above
    // it, at 70.
    EXPECT_EQ(tk.VertPos(vaBottom, 3, 2, 100, 10), 110);
    EXPECT_EQ(tk.VertPos(vaBottom, 3, 0, 100, 10), 70);
    // Centred, two lines take 40 of the 100, leaving 30 above them, so the first baseline is 10 +
    // 30 + 20 = 60.
    EXPECT_EQ(tk.VertPos(vaCenter, 2, 0, 100, 10), 60 - 20 + 20);
    EXPECT_EQ(tk.VertPos(vaTop, 1, 5, 100, 10), 30);  // an index past the count is line 0
}

TEST(PdfToolkit, NumbersUseDotWhateverTheLocale) {
    // The program's own settings are Czech (decimal comma); the C library's locale may be too.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The scope guard puts the C locale back even when an expectation fails, and TRollback does
    // the same for the separator.
    auto restore = OnScopeExit([&] { std::setlocale(LC_ALL, saved.c_str()); });
    std::setlocale(LC_ALL, "cs_CZ.UTF-8");
    TRollback<char32_t> comma(FormatSettings().DecimalSeparator, U',');
    struct Case {
        double value;
        const char* text;
    };
    // Always four decimals and a dot; a value that rounds to zero from below is written "0.0000",
    // never "-0.0000".
    for (Case c : {Case{0, "0.0000"}, Case{1.5, "1.5000"}, Case{595.27597, "595.2760"}, Case{-0.00001, "0.0000"},
             Case{-12.34567, "-12.3457"}, Case{841.8903, "841.8903"}, Case{100000.125, "100000.1250"}})
        EXPECT_EQ(frxPDFNumber(c.value), c.text) << c.text;
    // Colour components keep their short form under the comma locale too: 0x80/255 is written
    // "0.5".
    EXPECT_EQ(TfrxPDFToolkit::ColorText(TColor(0x808080)), "0.5 0.5 0.5");
}

// Page coordinates take a short way to their text; it gives the very digits of the general
// conversion (four decimals, halves to even), also next to half ten-thousandths and far out.
TEST(PdfToolkit, NumbersMatchTheGeneralConversion) {
    // The reference: to_chars with four fixed decimals rounds the exact binary value, and negative
    // zero is folded to "0.0000".
    auto general = [](double v) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 4);
        std::string s(buf, r.ptr);
        return s == "-0.0000" ? std::string("0.0000") : s;
    };
    std::vector<double> values{0.03125, -0.03125, 0.00005, 1.00005, 99999.99995, 99999.99994, 1e5, 2.5e-5, -2.5e-5,
        595.2755905511812, 841.8897637795277, 1e-9, -1e-9, 12345.6789, 0.1 + 0.2};
    // A xorshift generator with a fixed seed, so the 40000 random values are the same on every
    // run.
    uint64_t state = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        // The top 53 bits make an evenly spread double in [0, 1).
        const double unit = double(state >> 11) / double(uint64_t(1) << 53);
        // Odd rounds give values between -600 and 1400, even ones between -75000 and 175000, both
        // signs included.
        values.push_back((unit - 0.3) * (i % 2 ? 2000 : 250000));
        // Values on the ten-thousandth grid up to 10000 and, two rounds in three, moved by half a
        // ten-thousandth, right next to the rounding boundary.
        values.push_back(std::round(unit * 1e8) / 1e4 + (i % 3 ? 0.00005 : 0));
    }
    for (double v : values) EXPECT_EQ(frxPDFNumber(v), general(v)) << v;
}

// One empty page makes five objects: catalog 1, information 2, page tree 3, page 4 and its content
// 5.
TEST_F(PdfWriter, OnePageSkeleton) {
    TfrxPDFFile pdf;
    pdf.Compressed = false;
    pdf.AddPage(kA4W, kA4H, 0, 0);
    const std::string doc = Save(pdf);
    // The header is 17 bytes: the version line, then a comment of four bytes above 0x7F, which
    // marks the file as binary.
    EXPECT_EQ(doc.substr(0, 17), "%PDF-1.3\r\n%\xE2\xE3\xCF\xD3\r\n");
    CheckXRef(doc, 5);
    EXPECT_NE(ObjectText(doc, 1).find("/Pages 3 0 R\r\n/PageMode /UseNone\r\n>>"), std::string::npos);
    const std::string info = ObjectText(doc, 2);
    EXPECT_NE(info.find("/Producer (VuzoVaruza 3)\r\n/Author (VuzoVaruza)\r\n/Subject (VuzoVaruza PDF export)"),
        std::string::npos);
    EXPECT_NE(info.find("/CreationDate (D:20260630080509)\r\n/ModDate (D:20260630080509)"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 3).find("/Kids [4 0 R ]\r\n/Count 1"), std::string::npos);
    // The A4 size in report pixels times 0.75 gives points: 793.7013 * 0.75 = 595.2760 and
    // 1122.5204 * 0.75 = 841.8903.
    EXPECT_NE(ObjectText(doc, 4).find("/MediaBox [0 0 595.2760 841.8903 ]"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 5).find("<< /Length 0 >>\r\nstream\r\nendstream"), std::string::npos);
    // Without an outline the catalog has no viewer preferences; with one (next test) it does.
    EXPECT_EQ(doc.find("/ViewerPreferences"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 7), "%%EOF\r\n");
}

TEST_F(PdfWriter, OutlineNumbering) {
    FakeOutline tree;
    using Item = FakeOutline::Item;
    Item c{"C", 0, 40, {}};
    Item a1{"A1", 0, 20, {c}}, a2{"A2", 0, 30, {}}, b1{"B1", 1, 0, {}};
    // Objects are numbered level by level: A 4 and B 5, then A's children A1 6 and A2 7, B's child
    // B1 8, then A1's child C 9; the page tree follows at 10, and pages 11 and 13 have their
    // contents at 12 and 14.
    tree.Root.children = {Item{"A", 0, 0, {a1, a2}}, Item{"B (druhá)", 1, 100, {b1}}};
    TfrxPDFFile pdf;
    pdf.Compressed = false;
    pdf.Outline = true;
    pdf.OutlineTree = &tree;
    pdf.Title = "Vysvědčení";
    pdf.AddPage(kA4W, kA4H, 0, 0, 0);
    pdf.AddPage(kA4W, kA4H, 0, 0, 1);
    const std::string doc = Save(pdf);
    // Catalog, information and outline root, six items, the page tree, and two pages with a
    // content stream each.
    CheckXRef(doc, 3 + 6 + 1 + 4);
    EXPECT_NE(
        ObjectText(doc, 1).find("/PageMode /UseOutlines\r\n/Outlines 3 0 R\r\n/ViewerPreferences"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 3).find("/Count 2\r\n/First 4 0 R\r\n/Last 5 0 R"), std::string::npos);
    const std::string a = ObjectText(doc, 4);
    EXPECT_NE(a.find("/Title (A)\r\n/Parent 3 0 R\r\n/First 6 0 R\r\n/Last 7 0 R\r\n/Count 2\r\n/Next 5 0 R"),
        std::string::npos)
        << a;
    // A page-0 item at top 0 points at 842, the page height 841.89 rounded.
    EXPECT_NE(a.find("/Dest [11 0 R /XYZ 0 842 0]"), std::string::npos) << a;
    EXPECT_NE(ObjectText(doc, 5).find("/Prev 4 0 R"), std::string::npos);
    // B sits at top 100 on page 1: 842 - 100 * 0.75 = 767, on the second page object, 13.
    EXPECT_NE(ObjectText(doc, 5).find("/Dest [13 0 R /XYZ 0 767 0]"), std::string::npos);
    const std::string a1s = ObjectText(doc, 6);
    EXPECT_NE(a1s.find("/Parent 4 0 R\r\n/First 9 0 R\r\n/Last 9 0 R\r\n/Count 1\r\n/Next 7 0 R"), std::string::npos)
        << a1s;
    EXPECT_NE(ObjectText(doc, 8).find("/Title (B1)\r\n/Parent 5 0 R"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 9).find("/Title (C)\r\n/Parent 6 0 R"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 10).find("/Type /Pages"), std::string::npos);

    // An empty outline: root without children, page tree 4.
    FakeOutline empty;
    TfrxPDFFile pdf2;
    pdf2.Outline = true;
    pdf2.OutlineTree = &empty;
    pdf2.AddPage(kA4W, kA4H, 0, 0);
    const std::string doc2 = Save(pdf2);
    // With no items the outline root holds only a zero count, and the page tree moves up to object
    // 3 + 1 = 4.
    EXPECT_NE(ObjectText(doc2, 3).find("<<\r\n/Count 0\r\n>>"), std::string::npos);
    EXPECT_NE(ObjectText(doc2, 4).find("/Type /Pages"), std::string::npos);
}

TEST_F(PdfWriter, OutlineItemOfAPageNotExported) {
    // Sound: with a page range the outline's prepared page numbers are mapped to exported
    // pages; an item whose page was left out has no destination instead of a wrong one.
    FakeOutline tree;
    tree.Root.children = {FakeOutline::Item{"one", 0, 0, {}}, FakeOutline::Item{"three", 2, 0, {}}};
    TfrxPDFFile pdf;
    pdf.Outline = true;
    pdf.OutlineTree = &tree;
    // Objects here are outline root 3, items 4 and 5, page tree 6 and page 7, so "three" points at
    // object 7.
    pdf.AddPage(kA4W, kA4H, 0, 0, 2);  // only prepared page 3 exported
    const std::string doc = Save(pdf);
    EXPECT_EQ(ObjectText(doc, 4).find("/Dest"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 5).find("/Dest [7 0 R /XYZ 0 842 0]"), std::string::npos);
}

TEST_F(PdfWriter, FontEntriesAndNumbering) {
    TfrxPDFFile pdf;
    pdf.Compressed = false;
    TfrxPDFPage* page = pdf.AddPage(kA4W, kA4H, 0, 0);
    auto arial8 = MakeFont("Arial", 8), arial12 = MakeFont("Arial", 12), bold = MakeFont("Arial", 8, {fsBold});
    auto times = MakeFont("Times New Roman", 10, {fsBold});
    // AddFont returns the font's index, and one family in one style shares one index.
    EXPECT_EQ(pdf.AddFont(arial8.get()), 0);
    EXPECT_EQ(pdf.AddFont(arial12.get()), 0);  // size plays no part
    EXPECT_EQ(pdf.AddFont(bold.get()), 1);
    EXPECT_EQ(pdf.AddFont(times.get()), 2);
    page->AddTextLines(bold.get(), {"x"}, {});
    const std::string doc = Save(pdf);
    // Information, catalog, three fonts of two objects each (font and descriptor), the page and
    // its content.
    CheckXRef(doc, 2 + 1 + 3 * 2 + 2);
    // Fonts 0, 1 and 2 are named F0, F2 and F4 and live at objects 4, 6 and 8, their descriptors
    // at 5, 7 and 9.
    EXPECT_NE(ObjectText(doc, 10).find("/Font <<\r\n/F0 4 0 R\r\n/F2 6 0 R\r\n/F4 8 0 R\r\n>>"), std::string::npos);
    // Bold Arial is font index 1, so the text selects /F2 at size 8.
    EXPECT_NE(ObjectText(doc, 11).find("/F2 8 Tf"), std::string::npos);
    const std::string f0 = ObjectText(doc, 4), d0 = ObjectText(doc, 5), d1 = ObjectText(doc, 7);
    EXPECT_NE(f0.find("/Name /F0\r\n/BaseFont /Arial\r\n/Subtype /TrueType\r\n"), std::string::npos) << f0;
    EXPECT_NE(f0.find("/BaseEncoding /WinAnsiEncoding\r\n/Differences [128 /Euro 140 /Sacute"), std::string::npos);
    // Either "158 /zcaron" stands alone, or zcaron comes at the end of a run that starts at 156; 0
    // stands for a match when the first form is there.
    EXPECT_NE(
        f0.find("158 /zcaron") == std::string::npos ? f0.find("156 /sacute /tcaron /zcaron") : 0, std::string::npos);
    // Widths cover codes 32 to 255, which is 224 values.
    EXPECT_NE(f0.find("/FirstChar 32\r\n/LastChar 255\r\n"), std::string::npos);
    const size_t w = f0.find("/Widths [");
    std::istringstream widths(f0.substr(w + 9, f0.find(']', w) - w - 9));
    std::vector<int> values;
    for (int v; widths >> v;) values.push_back(v);
    ASSERT_EQ(values.size(), 224u);
    // Widths are in thousandths of the em; Arial resolves to Liberation Sans, as the design-data
    // test shows.
    EXPECT_EQ(values[0], 278);  // the space of a face metric-compatible with Arial
    EXPECT_EQ(values['A' - 32], 667);
    // Flags 32 is the nonsymbolic bit; the stem width follows the weight, 88 for regular and 166
    // for the bold at object 7.
    EXPECT_NE(d0.find("/Flags 32\r\n/StemV 88\r\n"), std::string::npos) << d0;
    EXPECT_NE(d1.find("/StemV 166"), std::string::npos);
    // Not embedded, a font is named as a reader can find it: without blanks.
    EXPECT_NE(ObjectText(doc, 8).find("/BaseFont /TimesNewRoman,Bold\r\n"), std::string::npos);
    EXPECT_NE(ObjectText(doc, 9).find("/FontName /TimesNewRoman,Bold\r\n"), std::string::npos);
    EXPECT_EQ(doc.find("/FontFile2"), std::string::npos);

    // Embedded, the name keeps its blanks, escaped.
    TfrxPDFFile embedded;
    embedded.EmbeddedFonts = true;
    embedded.AddPage(kA4W, kA4H, 0, 0)->AddTextLines(times.get(), {"x"}, {});
    const std::string withFonts = Save(embedded);
    // A subset: six capitals and "+" before the name.
    EXPECT_TRUE(std::regex_search(withFonts, std::regex("/BaseFont /[A-Z]{6}\\+Times#20New#20Roman,Bold\r\n")));
    EXPECT_TRUE(std::regex_search(withFonts, std::regex("/FontName /[A-Z]{6}\\+Times#20New#20Roman,Bold\r\n")));
    EXPECT_NE(withFonts.find("/FontFile2"), std::string::npos);
}

TEST_F(PdfWriter, FontDesignData) {
    auto arial = MakeFont("Arial", 10), italic = MakeFont("Times New Roman", 10, {fsItalic});
    const TFontDesignData d = GetFontDesignData(arial->Data());
    // Arial resolves to its metric-compatible face, and code page 1250 gives the East European
    // charset.
    EXPECT_EQ(d.FamilyName, "Liberation Sans");
    EXPECT_EQ(d.Charset, EASTEUROPE_CHARSET);
    EXPECT_EQ(d.Weight, 400);
    EXPECT_GT(d.Ascent, 700);
    EXPECT_LT(d.Descent, -150);
    EXPECT_LT(d.BoxLeft, 0);
    EXPECT_GT(d.BoxTop, d.Ascent);
    EXPECT_EQ(GetFontDesignWidth(arial->Data(), U'ž'), 500);
    EXPECT_LT(GetFontDesignData(italic->Data()).ItalicAngle, -5);
    const std::string program = GetFontProgram(arial->Data());
    ASSERT_GT(program.size(), 100000u);
    // A TrueType font program starts with the sfnt version 0x00010000.
    EXPECT_EQ(program.substr(0, 4), std::string("\x00\x01\x00\x00", 4));
    // Its outlines are TrueType ones, as the program itself says.
    EXPECT_NE(SfntFind(SfntRead(program), "glyf"), nullptr);
}

TEST_F(PdfWriter, PageContentOperators) {
    TfrxPDFFile pdf;
    pdf.Toolkit->LineHeight = 0;
    TfrxPDFPage* page = pdf.AddPage(kA4W, kA4H, 0, 0);
    // Pixels become points at 0.75, with y counted down from the top: width 2 gives 1.5, x 10
    // gives 7.5, y 20 gives 841.8903 - 15 = 826.8903, and the end x is 10 + 100 = 110, which gives
    // 82.5.
    page->AddLine(clBlack, 2, 10, 20, 100, 0);  // horizontal: same y
    // The two flags set give the top edge and the right edge of the 40-pixel square, each stroked
    // as its own segment, 30 points long.
    page->AddFrame(clRed, 1, true, false, false, true, 0, 0, 40, 40);
    page->AddFrame(clNone, 1, true, true, true, true, 0, 0, 40, 40);  // transparent: nothing
    // A 10-pixel square at the page corner: 7.5 points wide, with its lower-left corner at
    // 841.8903 - 7.5 = 834.3903. With fill clNone it is filled white and stroked (B).
    page->AddRectangle(clBlack, 1, clNone, 0, 0, 10, 10);
    auto font = MakeFont("Arial", 10, {fsUnderline});
    TfrxPDFPage::TTextBox box;
    box.Width = 200, box.Height = 100;
    page->AddTextLines(font.get(), {"a(b)", " ", "třetí"}, box);
    const std::string c(static_cast<const char*>(page->Content->Memory()), size_t(page->Content->Size()));
    EXPECT_NE(c.find("0 0 0 RG\r\n1.5000 w\r\n7.5000 826.8903 m\r\n82.5000 826.8903 l\r\nS\r\n"), std::string::npos)
        << c;
    EXPECT_NE(c.find("1 0 0 RG\r\n0.7500 w\r\n0.0000 841.8903 m\r\n30.0000 841.8903 l\r\nS\r\n"
                     "30.0000 841.8903 m\r\n30.0000 811.8903 l\r\nS\r\n"),
        std::string::npos);
    // The clNone frame writes no stroke colour; each of the two text lines that are drawn adds one
    // for its underline.
    EXPECT_EQ(Count(c, " RG\r\n"), 3 + 2);  // line, frame, rectangle, and two underlines
    EXPECT_NE(c.find("1 1 1 rg\r\n0.0000 834.3903 7.5000 7.5000 re\r\nB\r\n"), std::string::npos);
    EXPECT_EQ(Count(c, "BT\r\n"), 2);  // the blank middle line is skipped
    EXPECT_NE(c.find("(a\\(b\\)) Tj"), std::string::npos);
    // In code page 1250, "ř" is byte 0xF8 and "í" is 0xED.
    EXPECT_NE(c.find("(t\xF8"
                     "et\xED) Tj"),
        std::string::npos);  // code page 1250 bytes
    EXPECT_NE(c.find("/F0 10 Tf\r\n0 0 0 rg\r\n"), std::string::npos);
    // The third line's baseline is two line pitches below the first's.
    std::regex td(R"(([-0-9.]+) ([-0-9.]+) Td)");
    std::vector<double> ys;
    for (std::sregex_iterator it(c.begin(), c.end(), td), end; it != end; ++it) ys.push_back(std::stod((*it)[2]));
    ASSERT_EQ(ys.size(), 2u);
    // Baselines are spaced by the toolkit's line height in pixels, converted to points at 0.75.
    EXPECT_NEAR(ys[0] - ys[1], 2 * pdf.Toolkit->LineHeight * 0.75, 1e-3);
}

TEST_F(PdfWriter, ContentStreamLengths) {
    for (bool compressed : {false, true}) {
        TfrxPDFFile pdf;
        pdf.Compressed = compressed;
        TfrxPDFPage* page = pdf.AddPage(kA4W, kA4H, 10, 10);
        page->AddFill(clRed, 0, 0, 10, 10);
        const std::string content(static_cast<const char*>(page->Content->Memory()), size_t(page->Content->Size()));
        const std::string doc = Save(pdf);
        const std::string obj = ObjectText(doc, 5);
        const size_t st = obj.find("stream\r\n") + 8, en = obj.find("endstream");
        if (compressed) {
            // Compressed, Length is the deflated size, which leaves out the CRLF before
            // "endstream", and Length1 is the size of the content before deflating.
            EXPECT_NE(obj.find("<< /Filter /FlateDecode /Length " + std::to_string(en - st - 2) + " /Length1 " +
                          std::to_string(content.size()) + " >>"),
                std::string::npos)
                << obj;
            EXPECT_EQ(pdftest::Inflate(obj.substr(st, en - st - 2)), content);
        } else {
            // Uncompressed, the stream bytes are the content as it stands, up to "endstream".
            EXPECT_EQ(obj.substr(st, en - st), content);
            EXPECT_NE(obj.find("<< /Length " + std::to_string(content.size()) + " >>"), std::string::npos);
        }
        EXPECT_NE(content.find("1 0 0 rg\r\n5.0000 829.3903 7.5000 7.5000 re\r\nf\r\n"), std::string::npos) << content;
    }
}

TEST_F(PdfWriter, PagesPackedWhenFinishedWriteTheSameDocument) {
    // The export packs each page as it is finished and hands its buffer to the next one; the
    // document must be the one written from pages kept whole until saving.
    for (bool compressed : {true, false}) {
        auto font = MakeFont("Arial", 10, {fsUnderline});
        auto fill = [&](TfrxPDFPage* page, int p) {
            page->AddFill(p % 2 ? clRed : clBlue, 10, 20, 100, 50);
            TfrxPDFPage::TTextBox box;
            box.Left = 5, box.Top = 10 * p, box.Width = 300, box.Height = 60;
            box.HAlign = p % 2 ? haRight : haCenter;
            page->AddTextLines(font.get(), {"Strana " + std::to_string(p + 1), "(příliš) \\ žluťoučký"}, box);
            page->AddLine(clBlack, 1, 0, 0, 700, 0);
        };
        TfrxPDFFile whole, packed;
        whole.Compressed = packed.Compressed = compressed;
        for (int p = 0; p < 5; ++p) {
            fill(whole.AddPage(kA4W, kA4H, 10, 10, p), p);
            TfrxPDFPage* page = packed.AddPage(kA4W, kA4H, 10, 10, p);
            fill(page, p);
            // Pack deflates the content only when the document is compressed; Packed reports
            // whether it did.
            page->Pack();
            EXPECT_EQ(page->Packed(), compressed);
        }
        const std::string doc = Save(packed);
        EXPECT_EQ(doc, Save(whole)) << compressed;
        // One deflated content stream per page, five in all, and none when uncompressed.
        EXPECT_EQ(Count(doc, "/FlateDecode"), compressed ? 5 : 0);
    }
}

namespace {
// The lines use the Czech letters with diacritics, a parenthesis and a colon, so encoding and
// escaping are both read back.
const std::vector<std::string> kCzech = {"Vysvědčení", "Příliš žluťoučký kůň úpěl ďábelské ódy",
    "ŘEDITELSTVÍ ŠKOLY: Ťuhýk Ďáblík Ňuňu Ůly", "Chování: velmi dobré (1)"};

// A document of two A4 pages with the Czech lines, written to a file.
void WriteCzech(const std::string& file, bool compressed, bool embedded, bool subset = true) {
    // The first line is set in bold Times New Roman, the rest in Arial, and each of the two pages
    // also gets a small red image.
    TfrxPDFFile pdf;
    pdf.Compressed = compressed;
    pdf.EmbeddedFonts = embedded;
    pdf.SubsetFonts = subset;
    pdf.Title = "Vysvědčení (opis)";
    pdf.Author = "Škola";
    auto regular = MakeFont("Arial", 12), bold = MakeFont("Times New Roman", 14, {fsBold});
    for (int p = 0; p < 2; ++p) {
        TfrxPDFPage* page = pdf.AddPage(kA4W, kA4H, 0, 0, p);
        TfrxPDFPage::TTextBox box;
        box.Left = 40, box.Top = 40, box.Width = 700, box.Height = 30;
        for (size_t i = 0; i < kCzech.size(); ++i) {
            page->AddTextLines(i == 0 ? bold.get() : regular.get(), {kCzech[i]}, box);
            box.Top += 40;
        }
        TBitmap bmp;
        bmp.SetSize(20, 10);
        bmp.Canvas()->Brush()->SetColor(clRed);
        bmp.Canvas()->FillRect(Rect(0, 0, 20, 10));
        page->AddImage(&bmp, 40, 300, 80, 40);
    }
    TFileStream out(file, fmCreate);
    // A fixed clock keeps the dates the same from run to run.
    pdf.Clock = [] { return EncodeDate(2026, 6, 30); };
    pdf.SaveToStream(&out);
}

// Trims each line and drops blank lines and the form feed that pdftotext writes between pages, so
// only the text lines are compared.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> r;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string t = Trim(line);
        if (!t.empty() && t != "\f") r.push_back(t);
    }
    return r;
}
}  // namespace

TEST_F(PdfWriter, CzechDocumentReadsBack) {
    pdftest::TempDir dir;
    struct Case {
        bool compressed, embedded;
    };
    // Uncompressed with embedded fonts is left out; the compressed embedded case covers embedding.
    for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.compressed) + std::to_string(c.embedded));
        const std::string file = dir.File("doc.pdf");
        WriteCzech(file, c.compressed, c.embedded);
        if (pdftest::HaveTool("qpdf")) {
            int rc = -1;
            const std::string out = pdftest::Run("qpdf --check " + file, &rc);
            EXPECT_EQ(rc, 0) << out;
            EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        }
        int rc = -1;
        std::vector<std::string> expected = kCzech;
        // Two pages, so the four lines are expected twice, in order.
        expected.insert(expected.end(), kCzech.begin(), kCzech.end());
        EXPECT_EQ(Lines(pdftest::Run("pdftotext -layout " + file + " -", &rc)), expected);
        EXPECT_EQ(rc, 0);
        const std::string info = pdftest::Run("pdfinfo " + file);
        auto field = [&](const std::string& key) {
            const size_t at = info.find(key + ":");
            return at == std::string::npos
                ? std::string()
                : Trim(info.substr(at + key.size() + 1, info.find('\n', at) - at - key.size() - 1));
        };
        EXPECT_EQ(field("Pages"), "2");
        // pdfinfo rounds the 595.2760 x 841.8903 media box and recognises it as A4.
        EXPECT_EQ(field("Page size"), "595.276 x 841.89 pts (A4)");
        EXPECT_EQ(field("Title"), "Vysvědčení (opis)");
        EXPECT_EQ(field("Author"), "Škola");
        const std::string fonts = pdftest::Run("pdffonts " + file);
        EXPECT_EQ(Count(fonts, "TrueType"), 2) << fonts;
        // Captures pdffonts' "emb" column, which follows the type and encoding columns.
        std::regex emb(R"(TrueType\s+\S+\s+(yes|no)\s)");
        int embeddedCount = 0;
        for (std::sregex_iterator it(fonts.begin(), fonts.end(), emb), end; it != end; ++it)
            embeddedCount += (*it)[1] == "yes";
        EXPECT_EQ(embeddedCount, c.embedded ? 2 : 0) << fonts;
    }
}

TEST_F(PdfWriter, EmbeddedFontsAreSubsetsThatDrawTheSame) {
    // The subset keeps the glyphs of the text written: a page drawn from it looks as the one
    // drawn from the whole faces, and the file is a fraction of the faces.
    pdftest::TempDir dir;
    WriteCzech(dir.File("embedded.pdf"), true, true);
    // The same document with whole faces, the reference that the subsets must draw the same as.
    WriteCzech(dir.File("whole.pdf"), true, true, false);
    const std::string fonts = pdftest::Run("pdffonts " + dir.File("embedded.pdf"));
    EXPECT_NE(fonts.find("yes"), std::string::npos) << fonts;
    std::ifstream in(dir.File("embedded.pdf"), std::ios::binary | std::ios::ate);
    const auto size = size_t(in.tellg());
    const std::string whole = GetFontProgram(MakeFont("Arial", 12)->Data());
    ASSERT_FALSE(whole.empty());
    // The whole file, with two subset faces and images, is under a quarter of one whole Arial
    // program.
    EXPECT_LT(size, whole.size() / 4) << "two faces embedded whole would take more than the file";
    if (!pdftest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm missing";
    // The first page of each file is rasterised in grey at 60 dpi; equal images mean equal glyphs
    // where ink falls.
    for (const char* name : {"embedded", "whole"})
        pdftest::Run("pdftoppm -r 60 -f 1 -l 1 -gray " + dir.File(std::string(name) + ".pdf") + " " + dir.File(name));
    auto read = [&](const char* name) {
        std::ifstream f(dir.File(std::string(name) + "-1.pgm"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string a = read("embedded"), b = read("whole");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the page drawn from the subsets differs from the whole faces";
}

TEST_F(PdfWriter, SubsetKeepsOnlyItsGlyphsNumberedAnewAndRefusesDamage) {
    const std::string whole = GetFontProgram(MakeFont("Arial", 12)->Data());
    ASSERT_FALSE(whole.empty());
    const std::string subset = frxSubsetTrueType(whole, {U'A', U'ř', U'Ů'});
    const std::vector<TSfntTable> before = SfntRead(whole), after = SfntRead(subset);
    ASSERT_FALSE(after.empty());
    auto table = [](const std::vector<TSfntTable>& t, const char* tag) { return pdftest::TableData(t, tag); };
    // The missing-glyph box, the three letters and the parts of the composite accented ones:
    // a handful of glyphs, each table that counts them cut to that count.
    const uint16_t glyphs = SfntU16(table(after, "maxp"), 4);
    EXPECT_GE(glyphs, 4);
    EXPECT_LE(glyphs, 10);
    EXPECT_EQ(SfntU16(table(after, "hhea"), 34), glyphs);
    // Each kept glyph has a long metric of four bytes in hmtx, and loca holds one four-byte offset
    // more than there are glyphs.
    EXPECT_EQ(table(after, "hmtx").size(), 4u * glyphs);
    EXPECT_EQ(table(after, "loca").size(), 4u * (glyphs + 1));
    EXPECT_EQ(SfntU16(table(after, "head"), 50), 1);  // long offsets
    // Its map holds the three characters, each on a glyph of its own, and nothing else.
    const std::string cmap = table(after, "cmap");
    // One encoding record, platform 3 with encoding 1 (Windows Unicode BMP), whose subtable offset
    // is at byte 8.
    ASSERT_EQ(SfntU16(cmap, 2), 1);
    EXPECT_EQ(SfntU16(cmap, 4), 3);
    EXPECT_EQ(SfntU16(cmap, 6), 1);
    // A format-4 subtable stores twice its segment count at byte 6: three one-character segments
    // plus the closing 0xFFFF segment make four.
    const size_t sub = SfntU32(cmap, 8), segments = SfntU16(cmap, sub + 6) / 2;
    ASSERT_EQ(segments, 4u);
    std::set<uint16_t> seen;
    for (size_t i = 0; i + 1 < segments; ++i) {
        // Each segment holds a single character, so its end code, read from the array at byte 14,
        // is the character itself.
        const uint16_t c = SfntU16(cmap, sub + 14 + 2 * i);
        // The id deltas follow the end codes, the pad and the start codes, at 16 + 4 * segments;
        // the glyph is the code plus its delta, taken modulo 65536.
        const uint16_t g = uint16_t(c + SfntU16(cmap, sub + 16 + 4 * segments + 2 * i));  // + its delta
        EXPECT_TRUE(c == U'A' || c == U'ř' || c == U'Ů') << c;
        EXPECT_GT(g, 0);
        EXPECT_LT(g, glyphs);
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 3u);
    // The widths of the kept glyphs are the face's: "A" is as wide as in the whole face.
    const std::string hmtx = table(after, "hmtx");
    bool wide = false;
    // 1366 at 2048 units is 667 thousandths, the width of "A" in the widths of the non-embedded
    // font.
    for (uint16_t g : seen) wide = wide || SfntU16(hmtx, 4 * size_t(g)) == 1366;  // "A" at 2048 units
    EXPECT_TRUE(wide);
    // Layout, kerning, names and glyph names are left out; the glyph names' table keeps its header.
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "name", "hdmx", "LTSH", "VDMX", "DSIG"})
        EXPECT_TRUE(table(after, tag).empty()) << tag;
    // 32 bytes is the post table's header alone, with no glyph names after it.
    EXPECT_EQ(table(after, "post").size(), 32u);
    EXPECT_LT(subset.size() * 20, whole.size());
    // Damaged or foreign data gives nothing, so the caller embeds what it has.
    for (const std::string& bad : {std::string(), std::string("OTTO") + whole.substr(4), whole.substr(0, 40)})
        EXPECT_TRUE(frxSubsetTrueType(bad, {U'A'}).empty());
}

TEST_F(PdfWriter, SubsetTagIsSixCapitalsFixedByFaceAndCharacters) {
    // The tag is six capitals and a plus sign, derived from the face name and the set of
    // characters.
    const std::string a = frxSubsetTag("Arial", {U'A', U'ř'});
    EXPECT_TRUE(std::regex_match(a, std::regex("[A-Z]{6}\\+"))) << a;
    EXPECT_EQ(frxSubsetTag("Arial", {U'A', U'ř'}), a);
    EXPECT_NE(frxSubsetTag("Arial", {U'A'}), a);
    // Another face name with the same characters gives another tag, as does another set of
    // characters for the same face.
    EXPECT_NE(frxSubsetTag("Arial,Bold", {U'A', U'ř'}), a);
}

// With embedded subsets every reader reads the text back as written: through the ToUnicode map
// and the subset's own character map; the file passes qpdf's check.
TEST_F(PdfWriter, EmbeddedSubsetsReadBackInEveryReader) {
    pdftest::TempDir dir;
    const std::string file = dir.File("doc.pdf");
    WriteCzech(file, true, true);
    std::ifstream in(file, std::ios::binary);
    const std::string doc((std::istreambuf_iterator<char>(in)), {});
    // Each of the two fonts carries its own ToUnicode map and its own embedded TrueType program.
    EXPECT_EQ(Count(doc, "/ToUnicode "), 2) << "one map per font";
    EXPECT_EQ(Count(doc, "/FontFile2 "), 2);
    std::vector<std::string> expected = kCzech;
    expected.insert(expected.end(), kCzech.begin(), kCzech.end());
    if (pdftest::HaveTool("qpdf")) {
        int rc = -1;
        const std::string out = pdftest::Run("qpdf --check " + file, &rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
    EXPECT_EQ(Lines(pdftest::Run("pdftotext -layout " + file + " -")), expected);
    const std::string fonts = pdftest::Run("pdffonts " + file);
    // Embedded, subset, with a ToUnicode map: pdffonts' three columns.
    std::regex row(R"(TrueType\s+\S+\s+yes\s+yes\s+yes\s)");
    // Both font rows must say yes in all three columns.
    EXPECT_EQ(std::distance(std::sregex_iterator(fonts.begin(), fonts.end(), row), std::sregex_iterator()), 2) << fonts;
    if (pdftest::HaveTool("mutool")) {
        // Its notes (a missing colour library) go to the error output, apart from the text.
        const std::string out = pdftest::Run("(mutool draw -q -F txt -o - " + file + " 2>/dev/null)");
        EXPECT_EQ(Lines(out), expected) << out;
    }
    if (pdftest::HaveTool("gs")) {
        // Ghostscript's text device is a further reader, with its messages kept out of the
        // compared output.
        const std::string out = pdftest::Run(
            "(gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=- " + file + " 2>/dev/null)");
        EXPECT_EQ(Lines(out), expected) << out;
    }
}
