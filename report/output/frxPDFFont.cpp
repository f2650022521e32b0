// One font of a PDF export: a TrueType font dictionary with widths and an encoding for the
// font's 8-bit code page, its descriptor, and optionally the embedded font program.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/Sfnt.h"
#include "report/output/frxCompactFont.h"
#include "report/output/frxPDFFile.h"
#include "report/output/frxTrueTypeSubset.h"
#include "report/output/frxZLib.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPDFFont, TfrxPDFElement)

namespace {
// The Central European code page's glyphs where it differs from the Western one.
constexpr const char* kDifferences238 =
    "/Differences [128 /Euro 140 /Sacute /Tcaron /Zcaron /Zacute 156 /sacute /tcaron /zcaron /zacute 161 /caron "
    "/breve /Lslash 165 /Aogonek 170 /Scedilla 175 /Zdotaccent 178 /ogonek /lslash 185 /aogonek /scedilla 188 "
    "/Lcaron /hungarumlaut /lcaron /zdotaccent /Racute 195 /Abreve 197 /Lacute /Cacute 200 /Ccaron 202 /Eogonek 204 "
    "/Ecaron 207 /Dcaron /Dslash 209 /Nacute /Ncaron /Oacute 213 /Ohungarumlaut 216 /Rcaron /Uring 219 "
    "/Uhungarumlaut 222 /Tcedilla 224 /racute 227 /abreve 229 /lacute /cacute /ccedilla /ccaron 234 /eogonek 236 "
    "/ecaron 239 /dcaron /dmacron /nacute /ncaron 245 /ohungarumlaut 248 /rcaron /uring 251 /uhungarumlaut 254 "
    "/tcedilla /dotaccent]";

bool RegularNameChar(unsigned char c) {
    if (c <= 32 || c >= 127) return false;
    switch (c) {
    case '#':
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%': return false;
    default: return true;
    }
}
}  // namespace

TfrxPDFFont::TfrxPDFFont(TfrxPDFFile* parent, TFont* font) : Font(std::make_unique<TFont>()), Parent(parent) {
    Font->Assign(font);
}

TfrxPDFFont::~TfrxPDFFont() = default;

const TFontDesignData& TfrxPDFFont::Design() {
    if (!FDesign) FDesign = std::make_unique<TFontDesignData>(GetFontDesignData(Font->Data()));
    return *FDesign;
}

std::string TfrxPDFFont::Encode(std::string_view utf8) {
    std::string text = Utf8ToCodePage(utf8, Design().CodePage);
    for (unsigned char code : text) FUsedCodes.set(code);
    return text;
}

void TfrxPDFFont::ReadProgram() {
    if (FProgramRead) return;
    FProgramRead = true;
    if (!Parent || !Parent->EmbeddedFonts) return;
    FProgram = Parent->ReadFontProgram(Font->Data());
    FTables = SfntRead(FProgram);
    const TSfntTable* cff = SfntFind(FTables, "CFF ");
    FOutlines = std::make_unique<TfrxCompactFont>();
    FCompact = !SfntFind(FTables, "glyf") && cff && SfntFind(FTables, "cmap") &&
        frxReadCompactFont(cff->Data, *FOutlines);
}

bool TfrxPDFFont::TwoByteCodes() {
    ReadProgram();
    return FCompact;
}

std::string TfrxPDFFont::PdfName() const {
    // Sound: the name is escaped as a PDF name only; blanks and delimiters become "#xx" (a
    // blank "#20"), and a non-ASCII byte too, instead of going through the literal-string form
    // first, which would put backslashes into a name.
    // A family stored under a foundry's name ("P052 [UKWN]") is found by its family's.
    std::string raw = FontFamilyName(Font->GetName());
    // Sound: a font that is not embedded is found by the reader through its name, and a
    // TrueType font's PostScript name has no blanks ("TimesNewRoman,Bold"); "Times#20New#20Roman"
    // matches no font, so a reader without that exact name falls back to any face (Ghostscript
    // takes a sans face). The blanks stay, escaped, in the name of an embedded font.
    if (!Parent || !Parent->EmbeddedFonts) std::erase(raw, ' ');
    const bool bold = Font->GetStyle().Contains(fsBold), italic = Font->GetStyle().Contains(fsItalic);
    static const char* const kHex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : raw) {
        if (RegularNameChar(c)) {
            r += char(c);
        } else {
            r += '#';
            r += kHex[c >> 4];
            r += kHex[c & 15];
        }
    }
    if (bold || italic) r += std::string(",") + (bold && italic ? "BoldItalic" : bold ? "Bold" : "Italic");
    return r;
}

namespace {
// A CMap program: its system info, name and type, then its entries ("<code> value" lines) in
// blocks of at most 100 under `kind` ("bfchar", "cidchar"); codes are `width` bytes wide, as the
// entries write them and the page text holds them.
std::string CMapProgram(const std::string& systemInfo, const std::string& name, int type, const std::string& kind,
    const std::vector<std::string>& entries, int width) {
    std::string s = "/CIDInit /ProcSet findresource begin\r\n12 dict begin\r\nbegincmap\r\n/CIDSystemInfo " +
        systemInfo + " def\r\n/CMapName /" + name + " def\r\n/CMapType " + std::to_string(type) +
        " def\r\n1 begincodespacerange\r\n" + (width == 2 ? "<0000> <FFFF>" : "<00> <FF>") +
        "\r\nendcodespacerange\r\n";
    for (size_t at = 0; at < entries.size(); at += 100) {
        const size_t n = std::min<size_t>(100, entries.size() - at);
        s += std::to_string(n) + " begin" + kind + "\r\n";
        for (size_t i = at; i < at + n; ++i) s += entries[i];
        s += "end" + kind + "\r\n";
    }
    s += "endcmap\r\nCMapName currentdict /CMap defineresource pop\r\nend\r\nend\r\n";
    return s;
}

// The hexadecimal form of a code `width` bytes wide ("<E8>", "<00E8>").
std::string CodeText(int code, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, width == 2 ? "<%04X>" : "<%02X>", unsigned(code));
    return buf;
}

// The ToUnicode map: each code written, `width` bytes wide, to its character.
std::string ToUnicodeCMap(const std::vector<std::pair<int, char32_t>>& codes, int width) {
    std::vector<std::string> entries;
    char buf[48];
    for (const auto& [code, c] : codes) {
        if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            std::snprintf(
                buf, sizeof buf, " <%04X%04X>\r\n", unsigned(0xD800 + (v >> 10)), unsigned(0xDC00 + (v & 0x3FF)));
        } else {
            std::snprintf(buf, sizeof buf, " <%04X>\r\n", unsigned(c));
        }
        entries.push_back(CodeText(code, width) + buf);
    }
    return CMapProgram(
        "<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >>", "Adobe-Identity-UCS", 2, "bfchar", entries, width);
}

// The part of a stream object between its "obj" and "endobj" lines: the dictionary (the length,
// the filter when compressed, then entries), the data, deflated or as it is.
std::string StreamBody(const std::string& data, bool compress, const std::string& entries) {
    std::string packed;
    if (compress) {
        TStringStream source(data);
        TMemoryStream out;
        frxCompressStream(&source, &out, zcMax);
        packed.assign(static_cast<const char*>(out.Memory()), size_t(out.Size()));
    } else {
        packed = data;
    }
    return "<< /Length " + std::to_string(packed.size()) + (compress ? " /Filter /FlateDecode" : "") + entries +
        " >>\r\nstream\r\n" + packed + "\r\nendstream\r\n";
}

constexpr const char* kIdentity = "<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>";
}  // namespace

std::string TfrxPDFFont::FaceText() const {
    std::string r = FontFamilyName(Font->GetName());
    if (Font->GetStyle().Contains(fsBold)) r += " tučné";
    if (Font->GetStyle().Contains(fsItalic)) r += " kurzíva";
    return r;
}

void TfrxPDFFont::SaveToStream(TStream* stream) {
    TfrxPDFElement::SaveToStream(stream);
    const TFontDesignData& d = Design();
    const int fd = Parent->FontBase + Number;

    // The program first: a subset names itself by its tag.
    std::string program, tag;
    std::vector<std::pair<int, char32_t>> codes;  // code written -> its character
    for (int code = 0; code < 256; ++code)
        if (FUsedCodes.test(size_t(code))) codes.emplace_back(code, CodePageChar(uint8_t(code), d.CodePage));
    if (Parent->EmbeddedFonts) {
        ReadProgram();
        if (FCompact) {
            SaveCompactFont(stream, SfntFind(FTables, "CFF ")->Data, SfntFind(FTables, "cmap")->Data, *FOutlines,
                ToUnicodeCMap(codes, 2));
            return;
        }
        // Sound: only a program that holds TrueType outlines is embedded as one; anything else
        // (no outlines of a kind a PDF takes, a program that can't be read) is named in the
        // export's note instead of being passed off as embedded.
        const bool trueType = SfntFind(FTables, "glyf") != nullptr;
        // Only the glyphs of the codes written: a whole face is hundreds of kilobytes per font.
        std::vector<char32_t> chars;
        for (auto [code, c] : codes) chars.push_back(c);
        if (trueType) program = Parent->SubsetFonts ? frxSubsetTrueType(FTables, chars) : std::string();
        if (!program.empty()) tag = frxSubsetTag(PdfName(), chars);
        else if (trueType) program = FProgram;
        auto& faces = Parent->NotEmbedded;
        if (program.empty() && std::find(faces.begin(), faces.end(), FaceText()) == faces.end())
            faces.push_back(FaceText());
    }
    const bool embed = !program.empty();
    const std::string name = tag + PdfName();

    std::string o = "<<\r\n/Type /Font\r\n/Name /F" + std::to_string(Number - 1) + "\r\n/BaseFont /" + name +
        "\r\n/Subtype /TrueType\r\n";
    // The realised charset is Central European or ANSI (see TFontDesignData): all text of this
    // program is written in code page 1250, and a face without it gets the Western page.
    if (d.Charset == EASTEUROPE_CHARSET)
        o += std::string("/Encoding <</Type/Encoding /BaseEncoding /WinAnsiEncoding\r\n") + kDifferences238 + ">>\r\n";
    else o += "/Encoding /WinAnsiEncoding\r\n";
    o += "/FontDescriptor " + frxPDFRef(fd + 1) + "\r\n";
    if (Parent->FontObjectCount() > 3) o += "/ToUnicode " + frxPDFRef(fd + 3) + "\r\n";
    o += "/FirstChar " + std::to_string(d.FirstChar) + "\r\n/LastChar " + std::to_string(d.LastChar) + "\r\n/Widths [";
    for (int code = d.FirstChar; code <= d.LastChar; ++code)
        o += std::to_string(GetFontDesignWidth(Font->Data(), CodePageChar(uint8_t(code), d.CodePage))) + " ";
    o += "]\r\n>>\r\n";
    Parent->WriteObject(stream, fd, o);

    Parent->WriteObject(stream, fd + 1, Descriptor(d, embed ? "/FontFile2 " + frxPDFRef(fd + 2) : "", name));

    if (Parent->EmbeddedFonts && !embed) {
        // A face without a program to give: its object number stays taken by a null object, so
        // the numbering holds, and a reader substitutes the font by its name.
        Parent->WriteObject(stream, fd + 2, "null\r\n");
    } else if (embed) {
        Parent->WriteObject(stream, fd + 2, StreamBody(program, true, " /Length1 " + std::to_string(program.size())));
    }
    if (Parent->FontObjectCount() > 3)
        Parent->WriteObject(stream, fd + 3, StreamBody(ToUnicodeCMap(codes, 1), Parent->Compressed, ""));
}

std::string TfrxPDFFont::Descriptor(const TFontDesignData& d, const std::string& fontFile, const std::string& name) {
    std::string r = "<<\r\n/Type /FontDescriptor\r\n";
    if (!fontFile.empty()) r += fontFile + "\r\n";
    r += "/FontBBox [" + std::to_string(d.BoxLeft) + " " + std::to_string(d.BoxBottom) + " " +
        std::to_string(d.BoxRight) + " " + std::to_string(d.BoxTop) + " ]\r\n";
    r += "/FontName /" + name + "\r\n";
    r += "/Flags 32\r\n";
    const double stem = d.Weight / 65.0;
    r += "/StemV " + std::to_string(std::lrint(stem * stem) + 50) + "\r\n";
    r += "/CapHeight " + std::to_string(d.Height) + "\r\n";
    r += "/Ascent " + std::to_string(d.Ascent) + "\r\n";
    r += "/Descent " + std::to_string(d.Descent) + "\r\n";
    // Degrees, as a font descriptor wants them.
    r += "/ItalicAngle " + frxPDFNumber(d.ItalicAngle) + "\r\n";
    return r + ">>\r\n";
}

void TfrxPDFFont::SaveCompactFont(TStream* stream, const std::string& cff, const std::string& cmap,
    const TfrxCompactFont& outlines, const std::string& toUnicode) {
    const TFontDesignData& d = Design();
    const int fd = Parent->FontBase + Number;
    const std::string name = PdfName();
    // The page text stays in the font's 8-bit code page, each code written two bytes wide: an
    // encoding of its own takes each code to the CID of its character's glyph, and the widths are
    // the face's advances of those characters, given by CID.
    // Sound: the codespace is declared two bytes wide, as the page writes the codes: a reader
    // maps the text to CIDs, which run past 255, by the declared width, and with a one-byte
    // codespace it loses the Czech letters whose glyphs lie there.
    const std::string cmapName = "CP" + std::to_string(d.CodePage);
    std::map<uint16_t, int> widthOf;
    std::vector<std::string> cidChars;
    char buf[32];
    for (int code = d.FirstChar; code <= d.LastChar; ++code) {
        const char32_t c = CodePageChar(uint8_t(code), d.CodePage);
        const uint16_t cid = outlines.CIDOf(SfntGlyphOf(cmap, c));
        std::snprintf(buf, sizeof buf, " %u\r\n", unsigned(cid));
        cidChars.push_back(CodeText(code, 2) + buf);
        widthOf.emplace(cid, GetFontDesignWidth(Font->Data(), c));
    }
    const std::string encoding = CMapProgram(kIdentity, cmapName, 1, "cidchar", cidChars, 2);
    // Widths by runs of consecutive CIDs: "3 [250 333] 10 [500]".
    std::string widths = "/W [";
    for (auto it = widthOf.begin(); it != widthOf.end();) {
        widths += std::to_string(it->first) + " [";
        for (uint16_t next = it->first; it != widthOf.end() && it->first == next; ++it, ++next)
            widths += std::to_string(it->second) + " ";
        widths.back() = ']';
        widths += ' ';
    }
    widths += "]";

    const int encodingObject = Parent->AddLateObject(StreamBody(
        encoding, Parent->Compressed, " /Type /CMap /CMapName /" + cmapName + " /CIDSystemInfo " + kIdentity));
    const int cidFont = Parent->AddLateObject("<<\r\n/Type /Font\r\n/Subtype /CIDFontType0\r\n/BaseFont /" + name +
        "\r\n/CIDSystemInfo " + kIdentity + "\r\n/FontDescriptor " + frxPDFRef(fd + 1) + "\r\n" + widths +
        "\r\n>>\r\n");
    const std::string unicode = StreamBody(toUnicode, Parent->Compressed, "");
    const bool ownToUnicode = Parent->FontObjectCount() > 3;
    const int unicodeObject = ownToUnicode ? fd + 3 : Parent->AddLateObject(unicode);

    Parent->WriteObject(stream, fd,
        "<<\r\n/Type /Font\r\n/Name /F" + std::to_string(Number - 1) + "\r\n/BaseFont /" + name + "-" + cmapName +
            "\r\n/Subtype /Type0\r\n/Encoding " + frxPDFRef(encodingObject) + "\r\n/DescendantFonts [" +
            frxPDFRef(cidFont) + "]\r\n/ToUnicode " + frxPDFRef(unicodeObject) + "\r\n>>\r\n");
    // Described as the program embedded is (a face drawn from a Type 1 file gives its family's
    // OpenType program).
    Parent->WriteObject(
        stream, fd + 1, Descriptor(GetFontProgramDesignData(Font->Data()), "/FontFile3 " + frxPDFRef(fd + 2), name));
    // The bare CFF program (not the OpenType file around it), which PDF 1.3 takes.
    Parent->WriteObject(stream, fd + 2, StreamBody(cff, true, " /Subtype /CIDFontType0C"));
    if (ownToUnicode) Parent->WriteObject(stream, fd + 3, unicode);
}
