// Embedded fonts as the user asks for them: the PDF options window's "Vestavěná písma" ticked by
// a click, OK clicked, a file named. Every face the report uses goes into the file, whether its
// outlines are TrueType or Compact Font Format (the OpenType faces of ghostscript's URW set), so
// that a computer without those faces draws the pages the same; a face that can't be embedded is
// named in a Czech note and never passed off as embedded; without the tick nothing is embedded
// and no program is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classes/StringList.h"
#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/FontData.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Sfnt.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPDFFile.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {

namespace fs = std::filesystem;

using pdftest::kCompactFamilies;
const char* const kSample = ": Žluťoučký kůň úpěl ďábelské ódy";

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A report with one line per family, each in its family, 40 lines a page.
void BuildFamiliesReport(TfrxReport& report, const std::vector<std::string>& families) {
    constexpr size_t kPerPage = 40;
    for (size_t first = 0; first < families.size(); first += kPerPage) {
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page" + std::to_string(first / kPerPage + 1));
        page->SetPaperSize(9);
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData" + std::to_string(first / kPerPage + 1));
        band->SetBounds(0, 0, 718, 24 * kPerPage);
        band->SetRowCount(1);
        for (size_t i = first; i < std::min(families.size(), first + kPerPage); ++i) {
            auto* memo = new TfrxMemoView(band);
            memo->SetName("Memo" + std::to_string(i + 1));
            memo->SetBounds(0, 24 * double(i - first), 700, 22);
            memo->GetFont()->SetName(families[i]);
            memo->GetFont()->SetSize(12);
            memo->SetText(families[i] + kSample);
        }
    }
}

std::vector<std::string> OfferedFamilies() {
    std::vector<std::string> names;
    for (const TFontFamily& f : EnumFontFamilies()) names.push_back(f.Name);
    return names;
}

struct TNote {
    std::string Text, Caption;
};

// The report prepared and exported as the user does it: the options window comes up, a click
// ticks "Vestavěná písma" (or it is left alone), a click on OK, the save dialog gets the name.
// Answers the message boxes shown; the export itself must succeed.
std::vector<TNote> ExportAsUser(TfrxReport& report, TfrxPDFExport& filter, bool embed, const std::string& file) {
    std::vector<TNote> notes;
    SetShowModalHook([&](TCustomForm* form) {
        auto* box = dynamic_cast<TCheckBox*>(form->FindComponent("EmbeddedCB"));
        auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
        if (!box || !ok) {
            ADD_FAILURE() << "unexpected window " << form->GetName();
            form->SetModalResult(mrCancel);
            return;
        }
        EXPECT_EQ(box->GetText(), "Vestavěná písma");
        if (embed) TestKit::Click(box, TPoint{7, box->GetHeight() / 2});
        EXPECT_EQ(box->GetChecked(), embed);
        TestKit::Click(ok, TPoint{ok->GetWidth() / 2, ok->GetHeight() / 2});
    });
    SetDialogHook([&](TDialogCall& call) {
        call.Accepted = true;
        call.Value = file;
    });
    SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
        notes.push_back({text, caption});
        return IDOK;
    });
    // The save dialog makes the file's folder the current one, as the system's does; the
    // folder goes with the test.
    const fs::path current = fs::current_path();
    auto unhook = OnScopeExit([current] {
        SetShowModalHook(nullptr);
        SetDialogHook(nullptr);
        SetMessageBoxHandler(nullptr);
        fs::current_path(current);
    });
    EXPECT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
    EXPECT_TRUE(report.PreviewPages()->Export(&filter)) << report.ErrorList->Text();
    return notes;
}

// A row of pdffonts: the font's name, its kind and whether its program is in the file.
struct TFontRow {
    std::string Name, Type;
    bool Embedded = false;
};

std::vector<TFontRow> PdfFonts(const std::string& file, std::string& out) {
    out = pdftest::Run("pdffonts " + file);
    std::vector<TFontRow> rows;
    std::istringstream lines(out);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2) continue;  // the heading and its rule
        // Read from the right: object number and generation, then "uni", "sub", "emb"; the
        // name (which may hold blanks) starts the line, the type follows it in its column.
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (w.size() < 7) continue;
        TFontRow row;
        row.Embedded = w[w.size() - 5] == "yes";
        row.Name = line.substr(0, std::min<size_t>(36, line.size()));
        row.Name.erase(row.Name.find_last_not_of(' ') + 1);
        row.Type = line.size() > 37 ? line.substr(37, 17) : "";
        row.Type.erase(row.Type.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

// Every page drawn in grey at a small resolution, under the fonts of the given configuration
// (empty: the machine's).
std::vector<std::string> Draw(const std::string& file, const std::string& prefix, const std::string& fontconfig) {
    const std::string env = fontconfig.empty() ? "" : "FONTCONFIG_FILE=" + fontconfig + " ";
    pdftest::Run(env + "pdftoppm -r 40 -gray " + file + " " + prefix);
    std::vector<std::string> pages;
    for (int i = 1;; ++i) {
        const std::string page = ReadFile(prefix + "-" + std::to_string(i) + ".pgm");
        if (page.empty()) break;
        pages.push_back(page);
    }
    return pages;
}

// A font configuration that sees no font at all: its one folder is empty.
std::string NoFontsConfig(const pdftest::TempDir& dir) {
    fs::create_directories(dir.File("no-fonts"));
    const std::string file = dir.File("fonts.conf");
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n<dir>"
                        << dir.File("no-fonts") << "</dir>\n<cachedir>" << dir.File("cache")
                        << "</cachedir>\n</fontconfig>\n";
    return file;
}

bool HaveCompactFaces() {
    for (const std::string& family : kCompactFamilies) {
        if (!FontInstalled(family)) return false;
        TFont font;
        font.SetName(family);
        if (!SfntFind(SfntRead(GetFontProgram(font.Data())), "CFF ")) return false;
    }
    return true;
}

// The export filter with another source of font programs, counting what it is asked for.
class TProgramSourceExport : public TfrxPDFExport {
public:
    explicit TProgramSourceExport(std::function<std::string(const TFontData&)> source)
        : TfrxPDFExport(nullptr), FSource(std::move(source)) {}
    int Reads = 0;
    bool Start() override {
        if (!TfrxPDFExport::Start()) return false;
        Document()->ReadFontProgram = [this](const TFontData& font) {
            ++Reads;
            return FSource(font);
        };
        return true;
    }

private:
    std::function<std::string(const TFontData&)> FSource;
};

class PdfExportFonts : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        for (const char* tool : {"pdffonts", "pdftoppm", "pdftotext", "qpdf", "fc-list"})
            if (!pdftest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing (tools/deps.sh installs it)";
        if (!HaveCompactFaces())
            GTEST_SKIP() << "the OpenType faces with CFF outlines (P052, Nimbus Sans, Nimbus Mono PS, C059 of "
                            "fonts-urw-base35, which ghostscript brings) are not installed";
    }
    void ExpectCleanCheck(const std::string& file) {
        int rc = -1;
        const std::string out = pdftest::Run("qpdf --check " + file, &rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("No syntax or stream encoding errors found"), std::string::npos) << out;
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }
};

}  // namespace

TEST_F(PdfExportFonts, EveryOfferedFamilyIsEmbeddedAndDrawsTheSameWithoutInstalledFonts) {
    const std::vector<std::string> families = OfferedFamilies();
    for (const std::string& needed :
        {"P052", "Nimbus Sans", "Nimbus Mono PS", "C059", "Liberation Sans", "Liberation Serif", "DejaVu Sans"})
        ASSERT_NE(std::find(families.begin(), families.end(), needed), families.end()) << needed << " not offered";
    pdftest::TempDir dir;
    const std::string file = dir.File("pisma.pdf");
    TfrxReport report;
    BuildFamiliesReport(report, families);
    TfrxPDFExport filter(nullptr);
    const std::vector<TNote> notes = ExportAsUser(report, filter, true, file);
    for (const TNote& n : notes) ADD_FAILURE() << "a note for a complete export: " << n.Text;
    // With $KAROMIL_SHOT_DIR the document is kept there as "pdf-fonts.pdf", to be looked at.
    if (const char* shots = std::getenv("KAROMIL_SHOT_DIR"); shots && *shots)
        std::filesystem::copy_file(
            file, std::string(shots) + "/pdf-fonts.pdf", std::filesystem::copy_options::overwrite_existing);

    std::string listing;
    const std::vector<TFontRow> rows = PdfFonts(file, listing);
    EXPECT_EQ(rows.size(), families.size()) << "one face a family\n" << listing;
    for (const TFontRow& row : rows) EXPECT_TRUE(row.Embedded) << row.Name << " is not embedded\n" << listing;
    // The faces with Compact Font Format outlines are embedded as what they are.
    for (const std::string& family : kCompactFamilies) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const TFontRow& r) { return r.Name.find(family) == 0; });
        ASSERT_NE(row, rows.end()) << family << "\n" << listing;
        EXPECT_EQ(row->Type, "CID Type 0C") << family << "\n" << listing;
    }
    ExpectCleanCheck(file);
    // The text reads back as written, in every face that holds the Czech letters (a symbol
    // face's text is written in the Western code page, without them).
    const std::string text = pdftest::Run("pdftotext -layout " + file + " -");
    for (const std::string& family : families) {
        TFont font;
        font.SetName(family);
        if (GetFontDesignData(font.Data()).Charset != EASTEUROPE_CHARSET) continue;
        EXPECT_NE(text.find(family + kSample), std::string::npos) << family << "\n" << text;
    }

    // A computer with none of the faces draws the same pixels as this one.
    const std::string noFonts = NoFontsConfig(dir);
    ASSERT_EQ(pdftest::Run("FONTCONFIG_FILE=" + noFonts + " fc-list"), "") << "the empty configuration sees fonts";
    const std::vector<std::string> here = Draw(file, dir.File("here"), "");
    const std::vector<std::string> elsewhere = Draw(file, dir.File("elsewhere"), noFonts);
    ASSERT_FALSE(here.empty());
    EXPECT_EQ(here.size(), elsewhere.size());
    // The pages carry ink (a page without its text would compare equal too).
    EXPECT_TRUE(std::any_of(here[0].begin() + 20, here[0].end(), [](char c) { return uint8_t(c) < 128; }));
    for (size_t i = 0; i < std::min(here.size(), elsewhere.size()); ++i)
        EXPECT_TRUE(here[i] == elsewhere[i]) << "page " << i + 1 << " is drawn differently without the fonts";
}

TEST_F(PdfExportFonts, CzechTextInACompactFaceReadsBackInEveryReader) {
    if (!pdftest::HaveTool("mutool")) GTEST_SKIP() << "mutool is missing (tools/deps.sh installs it)";
    // Every Czech letter with a caron or a ring, in faces whose glyphs for them lie past 255.
    struct Line {
        const char* Family;
        TFontStyles Style;
        std::string Text;
    };
    const std::vector<Line> lines = {
        {"P052", {}, "Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {"P052", {}, "Ťava, čáp, ňouma, děti, ďolík, ůl; ŤČŮŇĚĎ ŘŠŽ"},
        {"P052", {fsBold}, "Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {"Nimbus Sans", {fsItalic}, "ťava, čáp, ňouma, děti, ďolík – Příliš žluťoučký kůň"},
    };
    pdftest::TempDir dir;
    const std::string file = dir.File("vety.pdf");
    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    page->SetPaperSize(9);
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 0, 718, 40 * double(lines.size()));
    band->SetRowCount(1);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* memo = new TfrxMemoView(band);
        memo->SetName("Memo" + std::to_string(i + 1));
        memo->SetBounds(0, 40 * double(i), 700, 30);
        memo->GetFont()->SetName(lines[i].Family);
        memo->GetFont()->SetStyle(lines[i].Style);
        memo->GetFont()->SetSize(14);
        memo->SetText(lines[i].Text);
    }
    TfrxPDFExport filter(nullptr);
    const std::vector<TNote> notes = ExportAsUser(report, filter, true, file);
    for (const TNote& n : notes) ADD_FAILURE() << "a note for a complete export: " << n.Text;
    std::string listing;
    const std::vector<TFontRow> rows = PdfFonts(file, listing);
    ASSERT_EQ(rows.size(), 3u) << listing;
    for (const TFontRow& row : rows) EXPECT_EQ(row.Type, "CID Type 0C") << listing;
    ExpectCleanCheck(file);

    const std::string err = dir.File("mutool.err");
    const std::string readers[][2] = {
        {"mutool", pdftest::Run("{ mutool draw -q -F txt -o - " + file + " 2>" + err + "; }")},
        {"pdftotext", pdftest::Run("pdftotext -layout " + file + " -")},
    };
    for (const auto& [reader, text] : readers) {
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << reader << " reads a replacement character\n" << text;
        std::istringstream in(text);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);)
            if (!Trim(line).empty()) read.push_back(Trim(line));
        ASSERT_EQ(read.size(), lines.size()) << reader << "\n" << text;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(read[i], lines[i].Text) << reader;
    }
    const std::string warnings = ReadFile(err);
    EXPECT_EQ(warnings.find("codespace"), std::string::npos) << warnings;
}

TEST_F(PdfExportFonts, AFaceThatCannotBeEmbeddedIsNamedInACzechNote) {
    TFont font;
    font.SetName("P052");
    const std::string whole = GetFontProgram(font.Data());
    std::vector<TSfntTable> tables = SfntRead(whole);
    for (TSfntTable& t : tables)
        if (t.Tag == "CFF ") t.Data.resize(t.Data.size() / 2);
    const std::string cutShort = SfntBuild(tables);
    struct Case {
        const char* What;
        std::string Program;  // what P052's program reads as
        bool Silent;
    };
    const Case cases[] = {
        {"outlines cut short", cutShort, false},
        {"no font file at all", std::string("%!PS-AdobeFont-1.0: P052-Roman\n"), false},
        {"no program to give", std::string(), false},
        {"outlines cut short, a silent report", cutShort, true},
    };
    for (const Case& c : cases) {
        pdftest::TempDir dir;
        const std::string file = dir.File("karta.pdf");
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = c.Silent;
        BuildFamiliesReport(report, {"P052", "Liberation Sans"});
        TProgramSourceExport filter([&](const TFontData& data) {
            return FontFamilyName(data.Name) == "P052" ? c.Program : GetFontProgram(data);
        });
        const std::vector<TNote> notes = ExportAsUser(report, filter, true, file);
        const std::string note =
            "Soubor „karta.pdf“ je uložen, ale tato písma se do něj nepodařilo vložit: P052. Jiný počítač může jejich "
            "text zobrazit jiným písmem.";
        if (c.Silent) {
            EXPECT_TRUE(notes.empty()) << c.What;
            EXPECT_NE(report.ErrorList->Text().find(note), std::string::npos) << c.What << report.ErrorList->Text();
        } else {
            ASSERT_EQ(notes.size(), 1u) << c.What;
            EXPECT_EQ(notes[0].Text, note) << c.What;
            EXPECT_EQ(notes[0].Caption, "Export do PDF") << c.What;
        }
        // P052 is said to be missing, and so it is; the other face is in the file.
        std::string listing;
        const std::vector<TFontRow> rows = PdfFonts(file, listing);
        ASSERT_EQ(rows.size(), 2u) << c.What << "\n" << listing;
        for (const TFontRow& row : rows)
            EXPECT_EQ(row.Embedded, row.Name.find("P052") == std::string::npos) << c.What << "\n" << listing;
        EXPECT_EQ(ReadFile(file).find("/FontFile3"), std::string::npos) << c.What;
        ExpectCleanCheck(file);
    }
}

TEST_F(PdfExportFonts, WithoutTheTickNoProgramIsReadAndNothingEmbedded) {
    pdftest::TempDir dir;
    const std::string file = dir.File("bez-pisem.pdf");
    TfrxReport report;
    BuildFamiliesReport(report, {"P052", "Nimbus Sans", "Liberation Sans", "DejaVu Sans"});
    TProgramSourceExport filter([](const TFontData&) { return std::string("not asked for"); });
    const std::vector<TNote> notes = ExportAsUser(report, filter, false, file);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(filter.Reads, 0);
    // Each face as before: a simple TrueType dictionary and a descriptor, named without blanks.
    const std::string doc = ReadFile(file);
    for (const char* absent : {"/FontFile", "/Type0", "/CIDFontType0", "/ToUnicode", "null"})
        EXPECT_EQ(doc.find(absent), std::string::npos) << absent;
    for (const char* name : {"/BaseFont /P052\r\n", "/BaseFont /NimbusSans\r\n", "/BaseFont /LiberationSans\r\n"})
        EXPECT_NE(doc.find(name), std::string::npos) << name;
    std::string listing;
    const std::vector<TFontRow> rows = PdfFonts(file, listing);
    ASSERT_EQ(rows.size(), 4u) << listing;
    for (const TFontRow& row : rows) {
        EXPECT_EQ(row.Type, "TrueType") << listing;
        EXPECT_FALSE(row.Embedded) << listing;
    }
    ExpectCleanCheck(file);
}
