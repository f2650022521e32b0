// The PDF element base, the toolkit and the document writer.

#include "report/output/frxPDFFile.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/gui/Application.h"
#include "platform/gui/TextServices.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxPlugins.h"
#include "report/output/frxZLib.h"

KAROMIL_IMPLEMENT_CLASS(TfrxPDFElement, TObject)
KAROMIL_IMPLEMENT_CLASS(TfrxPDFToolkit, TObject)
KAROMIL_IMPLEMENT_CLASS(TfrxPDFFile, TfrxPDFElement)

// --- element

void TfrxPDFElement::SaveToStream(TStream* stream) { Offset = stream->Position(); }

void TfrxPDFElement::Write(TStream* stream, std::string_view text) {
    stream->WriteBuffer(text.data(), int64_t(text.size()));
}

void TfrxPDFElement::WriteLn(TStream* stream, std::string_view text) {
    // Most lines are short operators: line and end go to the stream in one write.
    char line[256];
    if (text.size() + 2 <= sizeof line) {
        std::memcpy(line, text.data(), text.size());
        line[text.size()] = '\r';
        line[text.size() + 1] = '\n';
        stream->WriteBuffer(line, int64_t(text.size() + 2));
        return;
    }
    Write(stream, text);
    Write(stream, "\r\n");
}

void frxAppendPDFNumber(std::string& out, double value) {
    // Page coordinates (below 100,000) are formatted through whole ten-thousandths: the same
    // digits as the general conversion, which is kept for large values and for values lying
    // so near a half ten-thousandth that the product could round the other way.
    if (std::fabs(value) < 1e5) {
        const double scaled = value * 10000;
        const double whole = std::nearbyint(scaled);
        if (std::fabs(std::fabs(scaled - whole) - 0.5) > 1e-6) {
            const auto n = static_cast<int64_t>(whole);
            const uint64_t magnitude = n < 0 ? uint64_t(-n) : uint64_t(n);
            char buf[32];
            char* end = buf + sizeof buf;
            char* p = end;
            uint64_t f = magnitude % 10000;
            for (int i = 0; i < 4; ++i, f /= 10) *--p = char('0' + f % 10);
            *--p = '.';
            uint64_t w = magnitude / 10000;
            do {
                *--p = char('0' + w % 10);
                w /= 10;
            } while (w != 0);
            if (n < 0) *--p = '-';
            out.append(p, end);
            return;
        }
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 4);
    const std::string_view s(buf, size_t(res.ptr - buf));
    out += s == "-0.0000" ? std::string_view("0.0000") : s;
}

std::string frxPDFNumber(double value) {
    std::string s;
    frxAppendPDFNumber(s, value);
    return s;
}

std::string frxPDFHexName(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : text) {
        if (c >= 128) {
            r += '#';
            r += kHex[c >> 4];
            r += kHex[c & 15];
        } else {
            r += char(c);
        }
    }
    return r;
}

std::string frxSystemLanguage() {
    // LC_ALL, LC_MESSAGES, LANG in the order the C library consults them ("cs_CZ.UTF-8" -> "cs").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        size_t end = s.find_first_of("_.@");
        s = s.substr(0, end);
        if (s == "C" || s == "POSIX") return {};
        return s;
    }
    return {};
}

// --- toolkit

// Sound: a text string is the byte-order mark and the text, without a language escape (ESC, the
// language, ESC): readers would show the escape as characters in the title and the bookmarks
// ("\x1b \x1bVysvědčení" without a language); the document's language is stated once, in the
// catalog's /Lang.
TfrxPDFToolkit::TfrxPDFToolkit(std::string lang) : Lang(std::move(lang)), UnicodePrefix("\xFE\xFF") {}

std::string TfrxPDFToolkit::LangTag() const {
    // A language as the locale names it ("cs"); anything else states none.
    if (Lang.empty() || Lang.size() > 8) return {};
    for (char c : Lang)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
    return Lang;
}

bool TfrxPDFToolkit::NeedsUnicode(std::string_view text) {
    for (unsigned char c : text)
        if (c < 32 || c > 122) return true;
    return false;
}

std::string TfrxPDFToolkit::TextString(std::string_view text) const {
    if (NeedsUnicode(text)) return OctalBytes(UnicodePrefix) + OctalUTF16(text);
    // Sound: "\", "(" and ")" are escaped here too, so a title or outline text with an
    // unbalanced parenthesis still gives a valid literal string.
    std::string r;
    for (char c : text) {
        if (c == '\\' || c == '(' || c == ')') r += '\\';
        r += c;
    }
    return r;
}

std::string TfrxPDFToolkit::OctalByte(uint8_t value) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%03o", unsigned(value));
    return buf;
}

std::string TfrxPDFToolkit::OctalBytes(std::string_view bytes) {
    std::string r;
    for (unsigned char c : bytes) r += "\\" + OctalByte(c);
    return r;
}

std::string TfrxPDFToolkit::OctalUTF16(std::string_view utf8) { return OctalBytes(Utf8ToUtf16BE(utf8)); }

std::string TfrxPDFToolkit::EscapeText(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") bytes.remove_suffix(2);
    std::string r;
    r.reserve(bytes.size() + 8);
    for (char c : bytes) {
        if (c == '\x01') continue;
        if (c == '\\' || c == '(' || c == ')') r += '\\';
        r += c;
    }
    return r;
}

std::string TfrxPDFToolkit::WideText(std::string_view bytes) {
    static const char* const kHex = "0123456789ABCDEF";
    if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n") bytes.remove_suffix(2);
    std::string r = "<";
    r.reserve(4 * bytes.size() + 2);
    for (unsigned char c : bytes) {
        if (c == 1) continue;
        r += "00";
        r += kHex[c >> 4];
        r += kHex[c & 15];
    }
    return r + ">";
}

std::string TfrxPDFToolkit::ColorText(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // Nearly every colour written is the one written just before (the texts of a page share
    // theirs); the text is kept for it.
    thread_local bool known = false;
    thread_local TColor lastRgb = 0;
    thread_local std::string lastText;
    if (known && rgb == lastRgb) return lastText;
    std::string r;
    for (int shift : {0, 8, 16}) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, ((rgb >> shift) & 255) / 255.0, std::chars_format::general, 2);
        if (!r.empty()) r += ' ';
        r.append(buf, res.ptr);
    }
    known = true;
    lastRgb = rgb;
    lastText = r;
    return r;
}

void TfrxPDFToolkit::PrepareMemo(TFont* font, double lineSpacing) {
    TfrxDrawText* engine = frxDrawText();
    TfrxDrawTextLock lock(engine);
    engine->SetFont(font);
    engine->SetGaps(0, 0, lineSpacing);
    LineHeight = engine->LineHeight();
}

double TfrxPDFToolkit::TextWidth(const std::string& text) {
    TfrxDrawText* engine = frxDrawText();
    TfrxDrawTextLock lock(engine);
    const double ratio = double(TfrxDrawText::MeasureResolution) / TfrxDrawText::ScreenResolution;
    return GetTextWidth(engine->MeasureCanvas(), Utf8ToU32(text)) / ratio;
}

double TfrxPDFToolkit::HorzPos(const std::string& text, TfrxHAlign align, double areaWidth, double areaLeft) {
    switch (align) {
    case haCenter: return areaLeft + areaWidth / 2 - TextWidth(text) / 2;
    case haRight: return areaLeft + areaWidth - TextWidth(text);
    default: return areaLeft;  // block alignment gets no word spacing
    }
}

double TfrxPDFToolkit::VertPos(
    TfrxVAlign align, int lineCount, int lineIndex, double areaHeight, double areaTop) const {
    if (lineCount < lineIndex) lineIndex = 0;
    const double lh = LineHeight;
    switch (align) {
    case vaBottom: return areaTop + areaHeight - (lineCount - lineIndex - 1) * lh;
    case vaCenter: return areaTop + areaHeight / 2 - lineCount * lh / 2 + (lineIndex + 1) * lh;
    default: return areaTop + (lineIndex + 1) * lh;
    }
}

// --- document

TfrxPDFFile::TfrxPDFFile() : Toolkit(std::make_unique<TfrxPDFToolkit>()) {}

TfrxPDFFile::~TfrxPDFFile() { Clear(); }

void TfrxPDFFile::Clear() {
    Pages.clear();
    Fonts.clear();
    XRef.clear();
}

TfrxPDFPage* TfrxPDFFile::AddPage(double width, double height, double leftMargin, double topMargin, int sourceIndex) {
    auto page = std::make_unique<TfrxPDFPage>(this);
    // A packed page hands on its emptied content buffer: the pages of a document have contents
    // of about one size, and growing a new buffer for each costs more than the writing.
    if (!Pages.empty() && Pages.back()->Packed()) page->Content.swap(Pages.back()->Content);
    page->Width = width * 0.75;
    page->Height = height * 0.75;
    page->MarginLeft = leftMargin * 0.5;
    page->MarginTop = topMargin * 0.5;
    page->Number = int(Pages.size()) + 1;
    page->SourceIndex = sourceIndex;
    Pages.push_back(std::move(page));
    ObjectsPerFont = FontObjectCount();
    return Pages.back().get();
}

int TfrxPDFFile::AddFont(TFont* font) {
    for (size_t i = 0; i < Fonts.size(); ++i) {
        TFont* f = Fonts[i]->Font.get();
        if (f->GetName() == font->GetName() && f->GetStyle() == font->GetStyle() &&
            f->GetCharset() == font->GetCharset())
            return int(i);
    }
    auto entry = std::make_unique<TfrxPDFFont>(this, font);
    ObjectsPerFont = FontObjectCount();
    entry->Number = ObjectsPerFont * int(Fonts.size()) + 1;
    Fonts.push_back(std::move(entry));
    return int(Fonts.size()) - 1;
}

void TfrxPDFFile::AddXRef(TStream* stream) { XRef.push_back(stream->Position()); }

int TfrxPDFFile::AddLateObject(std::string body) {
    FLateObjects.push_back(std::move(body));
    return LateObjectNumber(FLateObjects.size() - 1);
}

void TfrxPDFFile::WriteObject(
    TStream* stream, int number, std::string_view content, const void* data, int64_t size, std::string_view tail) {
    AddXRef(stream);
    WriteLn(stream, std::to_string(number) + " 0 obj");
    Write(stream, content);
    if (data) stream->WriteBuffer(data, size);
    Write(stream, tail);
    WriteLn(stream, "endobj");
}

TZBlockCompressor* TfrxPDFFile::PageCompressor() {
    if (!FPageCompressor) FPageCompressor = std::make_unique<TZBlockCompressor>(zcMax);
    return FPageCompressor.get();
}

namespace {
struct OutlineNode {
    std::string text;
    int page = 0, top = 0;
    std::vector<OutlineNode> children;
    int number = 0;
};

void ReadOutline(TfrxCustomOutline* tree, OutlineNode& node) {
    const int count = tree->GetCount();
    node.children.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        OutlineNode& child = node.children[size_t(i)];
        tree->GetItem(i, child.text, child.page, child.top);
        tree->LevelDown(i);
        ReadOutline(tree, child);
        tree->LevelUp();
    }
}

int CountAll(const OutlineNode& node) {
    int n = int(node.children.size());
    for (auto& c : node.children) n += CountAll(c);
    return n;
}

}  // namespace

std::string frxPDFRef(int n) { return std::to_string(n) + " 0 R"; }

void TfrxPDFFile::SaveToStream(TStream* stream) {
    TfrxPDFElement::SaveToStream(stream);
    // Every page's content is compressed before the fonts are written, and the page compressor
    // is given back: an embedded font program is compressed with zlib tables of its own.
    for (auto& page : Pages) {
        page->Pack();
        if (page->Packed()) page->Content->Clear();
    }
    FPageCompressor.reset();
    XRef.clear();
    NotEmbedded.clear();
    FLateObjects.clear();
    OutlineNode root;
    int itemCount = 0;
    if (Outline && !OutlineTree) Outline = false;
    if (Outline) {
        OutlineTree->LevelRoot();
        ReadOutline(OutlineTree, root);
        OutlineTree->LevelRoot();
        itemCount = CountAll(root);
    }
    NextObject = 1;
    int year, month, day, hour, minute, second, msec;
    const TDateTime now = Clock();
    DecodeDate(now, year, month, day);
    DecodeTime(now, hour, minute, second, msec);
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);

    // Set before the first page or font is added, the options hold for the whole document.
    const int F = int(Fonts.size()), K = FontObjectCount();
    assert(Fonts.empty() || ObjectsPerFont == K);
    ObjectsPerFont = K;
    const int P = Outline ? itemCount + 4 : 3;
    PagesObject = P;
    FontBase = P;
    PageBase = P + F * K;

    WriteLn(stream, "%PDF-1.3");
    WriteLn(stream, "%\xE2\xE3\xCF\xD3");

    // Every object is whole lines between its "obj" and "endobj" lines.
    auto line = [](std::string& out, std::string_view text) {
        out += text;
        out += "\r\n";
    };
    std::string o;
    line(o, "<<");
    line(o, "/Type /Catalog");
    line(o, "/Pages " + frxPDFRef(P));
    line(o, Outline ? "/PageMode /UseOutlines" : "/PageMode /UseNone");
    if (Outline) line(o, "/Outlines " + frxPDFRef(3));
    if (!Title.empty()) line(o, "/ViewerPreferences << /DisplayDocTitle true >>");
    if (const std::string lang = Toolkit->LangTag(); !lang.empty()) line(o, "/Lang (" + lang + ")");
    line(o, ">>");
    WriteObject(stream, 1, o);

    o.clear();
    line(o, "<<");
    line(o, "/Producer (VuzoVaruza 3)");
    line(o, "/Author (" + Toolkit->TextString(Author) + ")");
    line(o, "/Subject (" + Toolkit->TextString(Subject) + ")");
    line(o, "/Creator (" + Toolkit->TextString(Application->GetName()) + ")");
    line(o, "/Title (" + Toolkit->TextString(Title) + ")");
    line(o, std::string("/CreationDate (D:") + date + ")");
    line(o, std::string("/ModDate (D:") + date + ")");
    line(o, ">>");
    WriteObject(stream, 2, o);

    if (Outline) {
        // Breadth first: the root's children get 4, 5, ...; each item's children follow as one
        // block, blocks in the order of their parents.
        std::deque<OutlineNode*> queue{&root};
        int next = 4;
        root.number = 3;
        std::vector<std::pair<OutlineNode*, OutlineNode*>> order;  // item, parent
        while (!queue.empty()) {
            OutlineNode* n = queue.front();
            queue.pop_front();
            for (auto& c : n->children) {
                c.number = next++;
                order.emplace_back(&c, n);
                queue.push_back(&c);
            }
        }
        o.clear();
        line(o, "<<");
        const int c = int(root.children.size());
        line(o, "/Count " + std::to_string(c));
        if (c > 0) {
            line(o, "/First " + frxPDFRef(4));
            line(o, "/Last " + frxPDFRef(c + 3));
        }
        line(o, ">>");
        WriteObject(stream, 3, o);
        for (auto [item, parent] : order) {
            o.clear();
            line(o, "<<");
            line(o, "/Title (" + Toolkit->TextString(item->text) + ")");
            line(o, "/Parent " + frxPDFRef(parent->number));
            const bool first = item == &parent->children.front(), last = item == &parent->children.back();
            if (!first) line(o, "/Prev " + frxPDFRef(item->number - 1));
            if (!item->children.empty()) {
                line(o, "/First " + frxPDFRef(item->children.front().number));
                line(o, "/Last " + frxPDFRef(item->children.back().number));
                line(o, "/Count " + std::to_string(item->children.size()));
            }
            if (!last) line(o, "/Next " + frxPDFRef(item->number + 1));
            // Sound: an item points at the exported page that shows its prepared page; an item
            // whose page was not exported keeps its place in the tree without a destination
            // (instead of pointing at the wrong page or failing the whole document).
            for (auto& page : Pages) {
                const bool match = page->SourceIndex >= 0 ? page->SourceIndex == item->page
                                                          : page->Number - 1 == item->page;
                if (!match) continue;
                const double y = page->Height - item->top * 0.75;
                line(o,
                    "/Dest [" + frxPDFRef(PageObject(page->Number)) + " /XYZ 0 " + std::to_string(std::lrint(y)) +
                        " 0]");
                break;
            }
            line(o, ">>");
            WriteObject(stream, item->number, o);
        }
    }

    o.clear();
    line(o, "<<");
    line(o, "/Type /Pages");
    std::string kids = "/Kids [";
    for (size_t j = 0; j < Pages.size(); ++j) kids += frxPDFRef(PageObject(int(j) + 1)) + " ";
    line(o, kids + "]");
    line(o, "/Count " + std::to_string(Pages.size()));
    line(o, ">>");
    WriteObject(stream, P, o);

    for (auto& font : Fonts) font->SaveToStream(stream);
    for (auto& page : Pages) page->SaveToStream(stream);
    for (size_t i = 0; i < FLateObjects.size(); ++i) WriteObject(stream, LateObjectNumber(i), FLateObjects[i]);
    FLateObjects.clear();

    XRefOffset = stream->Position();
    WriteLn(stream, "xref");
    WriteLn(stream, "0 " + std::to_string(XRef.size() + 1));
    WriteLn(stream, "0000000000 65535 f");
    for (int64_t off : XRef) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%010lld 00000 n", static_cast<long long>(off));
        WriteLn(stream, buf);
    }
    WriteLn(stream, "trailer");
    WriteLn(stream, "<<");
    WriteLn(stream, "/Size " + std::to_string(XRef.size() + 1));
    WriteLn(stream, "/Root " + frxPDFRef(1));
    WriteLn(stream, "/Info " + frxPDFRef(2));
    WriteLn(stream, ">>");
    WriteLn(stream, "startxref");
    WriteLn(stream, std::to_string(XRefOffset));
    WriteLn(stream, "%%EOF");
}
