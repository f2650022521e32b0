// Faces with Compact Font Format outlines in the PDF writer: their programs read from the
// installed faces whichever file (Type 1 or OpenType) the font configuration draws them from,
// the reading of a CFF program (name-keyed and CID-keyed, damaged ones refused), and the
// composite font written over it, whose encoding and widths take each code to its glyph.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/FontData.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Strings.h"
#include "report/output/frxCompactFont.h"
#include "report/output/frxPDFFile.h"
#include "tests/common/PythonCheck.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {

using pdftest::kCompactFamilies;
using pdftest::TableData;

std::unique_ptr<TFont> FontOf(const std::string& family, TFontStyles style = {}) {
    auto font = std::make_unique<TFont>();
    font->SetName(family);
    font->SetStyle(style);
    return font;
}

std::string CompactProgramOf(const std::string& family, TFontStyles style = {}) {
    return TableData(GetFontProgram(FontOf(family, style)->Data()), "CFF ");
}

// --- a CID-keyed program made by hand: four glyphs, one font dictionary

std::string Int(long v) {  // a DICT operand of five bytes, so offsets can be set afterwards
    std::string r(1, char(29));
    for (int shift = 24; shift >= 0; shift -= 8) r += char((v >> shift) & 0xFF);
    return r;
}

std::string Index(const std::vector<std::string>& items) {
    if (items.empty()) return std::string(2, '\0');
    std::string r;
    r += char(items.size() >> 8), r += char(items.size() & 0xFF), r += char(4);
    uint32_t offset = 1;
    auto put = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) r += char((v >> shift) & 0xFF);
    };
    put(offset);
    for (const std::string& item : items) put(offset += uint32_t(item.size()));
    for (const std::string& item : items) r += item;
    return r;
}

std::string CIDKeyedProgram(const std::string& charset) {
    const std::string header("\x01\x00\x04\x04", 4), names = Index({"X"});
    auto top = [&](long charsetAt, long glyphsAt, long fdArrayAt, long fdSelectAt) {
        return Int(0) + Int(0) + Int(0) + "\x0c\x1e" + Int(charsetAt) + "\x0f" + Int(glyphsAt) + "\x11" +
            Int(fdArrayAt) + "\x0c\x24" + Int(fdSelectAt) + "\x0c\x25";
    };
    const size_t before = header.size() + names.size() + Index({top(0, 0, 0, 0)}).size() + 2 + 2;
    const std::string glyphs = Index({"\x0e", "\x0e", "\x0e", "\x0e"}), fdArray = Index({""});
    const std::string fdSelect("\x03\x00\x01\x00\x00\x00\x00\x04", 8);
    const size_t charsetAt = before, glyphsAt = charsetAt + charset.size(), fdArrayAt = glyphsAt + glyphs.size(),
                 fdSelectAt = fdArrayAt + fdArray.size();
    return header + names + Index({top(long(charsetAt), long(glyphsAt), long(fdArrayAt), long(fdSelectAt))}) +
        Index({}) + Index({}) + charset + glyphs + fdArray + fdSelect;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ObjectText(const std::string& doc, int n) {
    const std::string head = "\r\n" + std::to_string(n) + " 0 obj\r\n";
    const size_t at = doc.find(head);
    if (at == std::string::npos) return {};
    return doc.substr(at + head.size(), doc.find("\r\nendobj", at) - at - head.size());
}

// The number of the object that the entry key refers to in an object's text ("/Encoding 7 0 R").
int RefOf(const std::string& object, const std::string& key) {
    const size_t at = object.find(key + " ");
    return at == std::string::npos ? 0 : std::stoi(object.substr(at + key.size() + 1));
}

// A stream object's data, inflated when it is compressed.
std::string StreamData(const std::string& object) {
    const size_t from = object.find("stream\r\n") + 8, to = object.rfind("\r\nendstream");
    const std::string data = object.substr(from, to - from);
    return object.find("/FlateDecode") != std::string::npos ? pdftest::Inflate(data) : data;
}

// The fields of a face's design data, each as exact text (a number to the last bit), so that two
// readings of a face are compared field by field and a difference names its field.
struct TDesignField {
    const char* Name;
    std::string (*Of)(const TFontDesignData&);
};
std::string Exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
const TDesignField kDesignFields[] = {
    {"FamilyName", [](const TFontDesignData& d) { return d.FamilyName; }},
    {"CodePage", [](const TFontDesignData& d) { return std::to_string(d.CodePage); }},
    {"Weight", [](const TFontDesignData& d) { return std::to_string(d.Weight); }},
    {"Ascent", [](const TFontDesignData& d) { return std::to_string(d.Ascent); }},
    {"Descent", [](const TFontDesignData& d) { return std::to_string(d.Descent); }},
    {"Height", [](const TFontDesignData& d) { return std::to_string(d.Height); }},
    {"Box",
        [](const TFontDesignData& d) {
            return std::to_string(d.BoxLeft) + " " + std::to_string(d.BoxBottom) + " " + std::to_string(d.BoxRight) +
                " " + std::to_string(d.BoxTop);
        }},
    {"ItalicAngle", [](const TFontDesignData& d) { return Exact(d.ItalicAngle); }},
};

// A face's box (in thousandths of the em) and italic angle as the description gives them, and as
// the tables of the program GetFontProgram gives for it hold them.
std::string BoxAndSlant(const TFontDesignData& d) {
    return std::to_string(d.BoxLeft) + " " + std::to_string(d.BoxBottom) + " " + std::to_string(d.BoxRight) + " " +
        std::to_string(d.BoxTop) + " " + Exact(d.ItalicAngle);
}
// The box and slant of the program GetFontProgram gives for a face, read by another reader
// (fontTools) from its head and post tables; with the number of its glyphs when asked.
std::string ProgramBoxAndSlant(const TFontData& font, int* glyphs = nullptr) {
    pdftest::TempDir dir;
    const std::string file = dir.File("face.otf");
    {
        std::ofstream out(file, std::ios::binary);
        out << GetFontProgram(font);
    }
    const std::string said = testsupport::RunPython(
        "import math\n"
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont('" +
        file +
        "')\n"
        "head, post = f['head'], f['post']\n"
        "def em(v):\n"
        "    q = v * 1000 / head.unitsPerEm\n"
        "    return int(math.copysign(math.floor(abs(q) + 0.5), q))\n"
        "print(em(head.xMin), em(head.yMin), em(head.xMax), em(head.yMax), '%.17g' % post.italicAngle)\n"
        "print(len(f.getGlyphOrder()))\n");
    const size_t end = said.find('\n');
    if (said.find("Traceback") != std::string::npos || end == std::string::npos) return said;
    if (glyphs) *glyphs = std::atoi(said.c_str() + end + 1);
    return said.substr(0, end);
}

class PdfCompactFont : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        for (const char* tool : {"qpdf", "pdftotext", "mutool"})
            if (!pdftest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing (tools/deps.sh installs it)";
        if (testsupport::RunPython("import fontTools\n").find("Error") != std::string::npos)
            GTEST_SKIP() << "Python's fontTools is missing (tools/deps.sh installs python3-fonttools)";
        for (const std::string& family : kCompactFamilies)
            if (CompactProgramOf(family).empty())
                GTEST_SKIP() << family << ", an OpenType face with CFF outlines (fonts-urw-base35, which ghostscript "
                             << "brings), is not installed";
    }
};
}  // namespace

TEST_F(PdfCompactFont, EveryStyleGivesItsOpenTypeProgramWhateverFileItIsDrawnFrom) {
    // The URW faces are installed as Type 1 and as OpenType files, and the font configuration
    // draws some styles from the one, some from the other; each gives the OpenType program.
    for (const std::string& family : kCompactFamilies)
        for (TFontStyles style :
            {TFontStyles{}, TFontStyles{fsBold}, TFontStyles{fsItalic}, TFontStyles{fsBold, fsItalic}}) {
            const std::string cff = CompactProgramOf(family, style);
            TfrxCompactFont font;
            EXPECT_TRUE(frxReadCompactFont(cff, font)) << family << " " << style.Mask();
            EXPECT_GT(font.GlyphCount, 200) << family;
            // Described as that program is: its box, and the slant of an italic.
            const TFontDesignData d = GetFontProgramDesignData(FontOf(family, style)->Data());
            EXPECT_GT(d.BoxTop, 500) << family << " " << style.Mask();
            EXPECT_LT(d.BoxBottom, 0) << family << " " << style.Mask();
            EXPECT_EQ(d.ItalicAngle < 0, style.Contains(fsItalic)) << family << " " << style.Mask();
            // The box and slant are those the program embedded carries in its own tables.
            EXPECT_EQ(ProgramBoxAndSlant(FontOf(family, style)->Data()), BoxAndSlant(d))
                << family << " " << style.Mask();
        }
}

TEST_F(PdfCompactFont, EachFaceIsDescribedAsItsOwnProgramHoweverOftenAsked) {
    // The description is read once per face and kept with it: asked again, and between the
    // asks of another face, each face still gets the description of its own program.
    const auto p052 = FontOf("P052", {fsBold}), nimbus = FontOf("Nimbus Sans", {fsItalic});
    const TFontDesignData first = GetFontProgramDesignData(p052->Data());
    const TFontDesignData other = GetFontProgramDesignData(nimbus->Data());
    ASSERT_NE(first.FamilyName, other.FamilyName);
    for (int round = 0; round < 2; ++round)
        for (const TFont* font : {p052.get(), nimbus.get()}) {
            const TFontDesignData d = GetFontProgramDesignData(font->Data());
            EXPECT_EQ(BoxAndSlant(d), ProgramBoxAndSlant(font->Data())) << font->GetName() << " " << round;
            const TFontDesignData& before = font == p052.get() ? first : other;
            for (const TDesignField& field : kDesignFields)
                EXPECT_EQ(field.Of(d), field.Of(before)) << font->GetName() << " " << field.Name;
        }
}

TEST_F(PdfCompactFont, ProgramsAreReadAndDamagedOnesRefused) {
    TFont p052;
    p052.SetName("P052");
    const std::string program = GetFontProgram(p052.Data());
    const std::string cff = TableData(program, "CFF ");
    TfrxCompactFont font;
    ASSERT_TRUE(frxReadCompactFont(cff, font));
    int glyphs = 0;
    ProgramBoxAndSlant(p052.Data(), &glyphs);
    EXPECT_EQ(font.GlyphCount, glyphs);
    EXPECT_FALSE(font.CIDKeyed);
    EXPECT_EQ(font.CIDOf(42), 42);  // a name-keyed program: a CID is the glyph's index
    EXPECT_EQ(font.CIDOf(uint32_t(font.GlyphCount)), 0);

    std::string otherVersion = cff, badOffsets = cff;
    otherVersion[0] = 2;  // CFF2
    badOffsets[3] = 0;
    const std::string damaged[] = {std::string(), cff.substr(0, 3), cff.substr(0, 40), cff.substr(0, cff.size() / 2),
        otherVersion, badOffsets, std::string(300, '\xFF')};
    for (const std::string& d : damaged) EXPECT_FALSE(frxReadCompactFont(d, font)) << d.size();

    // CID-keyed programs choose a glyph through their charset, in each of its three forms.
    struct Case {
        std::string Charset;
        std::vector<uint16_t> CIDs;
    };
    const Case cases[] = {
        {std::string("\x00\x00\x05\x00\x09\x02\xBC", 7), {0, 5, 9, 700}},
        {std::string("\x01\x00\x0A\x02", 4), {0, 10, 11, 12}},
        {std::string("\x02\x01\x2C\x00\x02", 5), {0, 300, 301, 302}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(frxReadCompactFont(CIDKeyedProgram(c.Charset), font)) << int(c.Charset[0]);
        EXPECT_TRUE(font.CIDKeyed);
        ASSERT_EQ(font.GlyphCount, 4);
        for (uint32_t g = 0; g < 4; ++g) EXPECT_EQ(font.CIDOf(g), c.CIDs[g]) << int(c.Charset[0]) << " " << g;
    }
    // A charset of no known form.
    EXPECT_FALSE(frxReadCompactFont(CIDKeyedProgram(std::string("\x03\x00\x05\x00", 4)), font));
}

TEST_F(PdfCompactFont, CompositeFontTakesEachCodeToItsGlyphWithItsWidthAndIsEmbeddedWholeEvenWhenSubsetting) {
    const std::vector<std::string> lines = {"Žák: Jiří Novák, třída 4.A", "Účast: 98 % – výborně"};
    struct Case {
        bool Subset, Compressed;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(
            std::string(c.Subset ? "subsets asked for" : "whole faces") + (c.Compressed ? ", compressed" : ""));
        pdftest::TempDir dir;
        const std::string file = dir.File("doc.pdf");
        TfrxPDFFile pdf;
        pdf.EmbeddedFonts = true;
        pdf.SubsetFonts = c.Subset;
        pdf.Compressed = c.Compressed;
        TFont p052, liberation;
        p052.SetName("P052");
        p052.SetSize(12);
        liberation.SetName("Liberation Sans");
        liberation.SetSize(12);
        TfrxPDFPage* page = pdf.AddPage(793.7013, 1122.5204, 0, 0);
        TfrxPDFPage::TTextBox box;
        box.Left = 40, box.Top = 40, box.Width = 700, box.Height = 30;
        page->AddTextLines(&p052, {lines[0]}, box);
        box.Top += 40;
        page->AddTextLines(&liberation, {lines[1]}, box);
        {
            TFileStream out(file, fmCreate);
            pdf.SaveToStream(&out);
        }
        EXPECT_TRUE(pdf.NotEmbedded.empty());
        std::ifstream in(file, std::ios::binary);
        const std::string doc((std::istreambuf_iterator<char>(in)), {});

        const int type0 = pdf.FontBase + pdf.Fonts[0]->Number;
        const std::string font = ObjectText(doc, type0);
        ASSERT_NE(font.find("/Subtype /Type0\r\n"), std::string::npos) << font;
        const std::string descriptor = ObjectText(doc, type0 + 1);
        EXPECT_EQ(RefOf(descriptor, "/FontFile3"), type0 + 2) << descriptor;
        const std::string program = ObjectText(doc, type0 + 2);
        EXPECT_NE(program.find("/Subtype /CIDFontType0C"), std::string::npos);
        // The face's whole program, subsets asked for or not: a CFF program is not cut down.
        EXPECT_TRUE(StreamData(program) == TableData(GetFontProgram(p052.Data()), "CFF ")) << "not the face's program";
        const std::string cidFont = ObjectText(doc, std::stoi(font.substr(font.find("/DescendantFonts [") + 18)));
        EXPECT_NE(cidFont.find("/Subtype /CIDFontType0\r\n"), std::string::npos) << cidFont;
        EXPECT_EQ(RefOf(cidFont, "/FontDescriptor"), type0 + 1);

        // Code -> CID from the encoding, CID -> width from the widths. The codes are two bytes
        // wide in the encoding, in the ToUnicode map and in the page text alike.
        const std::string encoding = StreamData(ObjectText(doc, RefOf(font, "/Encoding")));
        const std::string toUnicode = StreamData(ObjectText(doc, RefOf(font, "/ToUnicode")));
        for (const std::string& map : {encoding, toUnicode})
            EXPECT_NE(map.find("begincodespacerange\r\n<0000> <FFFF>\r\nendcodespacerange"), std::string::npos) << map;
        EXPECT_NE(toUnicode.find("<00F8> <0159>"), std::string::npos) << "ř" << toUnicode;
        std::map<int, int> cidOf, widthOf;
        std::istringstream cmap(encoding);
        for (std::string line; std::getline(cmap, line);)
            if (line.size() > 7 && line[0] == '<' && line[5] == '>' && std::isdigit(uint8_t(line[7])))
                cidOf[std::stoi(line.substr(1, 4), nullptr, 16)] = std::stoi(line.substr(7));
        const std::string content = StreamData(ObjectText(doc, pdf.PageBase + 2));
        std::string wide = "<";
        for (unsigned char code : Utf8ToCodePage(lines[0], 1250)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "00%02X", code);
            wide += hex;
        }
        EXPECT_NE(content.find(wide + "> Tj"), std::string::npos) << content;
        EXPECT_NE(content.find("(" + Utf8ToCodePage(lines[1], 1250) + ") Tj"), std::string::npos)
            << "a TrueType face keeps one-byte codes";
        const size_t w = cidFont.find("/W [");
        // Runs of "first [w w ...]".
        const std::string raw = cidFont.substr(w + 4, cidFont.find("\r\n", w) - w - 4);
        for (size_t at = 0; at < raw.size();) {
            const size_t open = raw.find('[', at);
            if (open == std::string::npos) break;
            const int first = std::stoi(raw.substr(at, open - at));
            std::istringstream values(raw.substr(open + 1, raw.find(']', open) - open - 1));
            int cid = first;
            for (int v; values >> v;) widthOf[cid++] = v;
            at = raw.find(']', open) + 1;
        }
        for (char32_t ch : {U'A', U'ž', U'Ř', U'ů', U' '}) {
            const std::string bytes = Utf8ToCodePage(U32ToUtf8(std::u32string(1, ch)), 1250);
            ASSERT_EQ(bytes.size(), 1u);
            const int code = uint8_t(bytes[0]);
            ASSERT_TRUE(cidOf.count(code)) << code;
            EXPECT_GT(cidOf[code], 0) << "a letter the face has goes to its glyph";
            ASSERT_TRUE(widthOf.count(cidOf[code])) << code;
            EXPECT_EQ(widthOf[cidOf[code]], GetFontDesignWidth(p052.Data(), ch)) << code;
        }

        int rc = -1;
        const std::string check = pdftest::Run("qpdf --check " + file, &rc);
        EXPECT_EQ(rc, 0) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
        const std::string text = pdftest::Run("pdftotext " + file + " -");
        for (const std::string& line : lines) EXPECT_NE(text.find(line), std::string::npos) << text;
        const std::string err = dir.File("mutool.err");
        const std::string drawn = pdftest::Run("{ mutool draw -q -F txt -o - " + file + " 2>" + err + "; }");
        for (const std::string& line : lines) EXPECT_NE(drawn.find(line), std::string::npos) << drawn;
        const std::string warnings = ReadFile(err);
        EXPECT_EQ(warnings.find("codespace"), std::string::npos) << warnings;
    }
}
