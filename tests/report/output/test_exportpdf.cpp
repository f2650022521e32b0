// The PDF export filter: its texts and dialog, the option flow, writing into a stream or a
// file, and failures that leave no half-written file behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/resource.h>

#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxOptions.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxRes.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPDFFile.h"
#include "script/Interpreter.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {
class PdfExport : public ::testing::Test {
protected:
    void SetUp() override { TestKit::EnsureApplication(); }
    void TearDown() override {
        SetShowModalHook(nullptr);
        SetDialogHook(nullptr);
        SetShellLauncher(nullptr);
    }
    // One page with a Czech line, as the export loop would make it.
    void ExportOnePage(TfrxPDFExport& e) {
        ASSERT_TRUE(e.Start());
        e.StartPageGeometry(793.7013, 1122.5204, 10, 10, 0);
        TFont font;
        font.SetName("Arial");
        font.SetSize(10);
        TfrxPDFPage::TTextBox box;
        box.Width = 300, box.Height = 20;
        e.CurrentPage()->AddTextLines(&font, {"Žák: Jiří Novák"}, box);
        e.Finish();
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
}  // namespace

TEST_F(PdfExport, TextsAndLocalisedDialog) {
    TfrxPDFExport e(nullptr);
    EXPECT_EQ(e.GetDescription(), "Soubor PDF");
    EXPECT_EQ(frxGetResources()->Get("ProgressObjects"), "Exportování objektů");
    EXPECT_EQ(frxGetResources()->Get("NoSuchKey"), "NoSuchKey");
    TfrxPDFExportDialog d(nullptr);
    EXPECT_EQ(d.GetCaption(), "Export do PDF");
    struct Case {
        TControl* control;
        const char* text;
    };
    for (Case c : {Case{d.OkB, "OK"}, Case{d.CancelB, "Zrušit"}, Case{d.GroupPageRange, " Rozsah stránek "},
             Case{d.AllRB, "Vše"}, Case{d.CurPageRB, "Aktuální stránku"}, Case{d.PageNumbersRB, "Stránky:"},
             Case{d.GroupQuality, " Nastavení exportu "}, Case{d.CompressedCB, "Komprimováno"},
             Case{d.EmbeddedCB, "Vestavěná písma"}, Case{d.PrintOptCB, "Print optimized"}, Case{d.OutlineCB, "Outline"},
             Case{d.OpenCB, "Po exportu otevřít"}})
        EXPECT_EQ(c.control->GetText(), c.text);
    EXPECT_EQ(d.DescrL->GetText().rfind("Zadejte čísla stránek a/nebo", 0), 0u);
    EXPECT_EQ(d.SaveDialog1->GetFilter(), "Soubor Adobe PDF (*.pdf)|*.pdf");
    EXPECT_EQ(d.SaveDialog1->GetDefaultExt(), ".pdf");
}

TEST_F(PdfExport, DialogFlowSetsOptionsRangeAndFile) {
    TfrxReport report;
    report.GetPreviewOptions()->OutlineVisible = false;
    TfrxPDFExport e(nullptr);
    e.Report = &report;
    e.Outline = true;  // reset from the preview options: no visible outline, no bookmarks
    bool outlineEnabled = true;
    SetShowModalHook([&](TCustomForm* form) {
        auto* d = dynamic_cast<TfrxPDFExportDialog*>(form);
        ASSERT_NE(d, nullptr);
        outlineEnabled = d->OutlineCB->GetEnabled() || d->OutlineCB->GetChecked();
        d->PageNumbersE->SetText("1,3");
        d->PageNumbersRB->SetChecked(true);
        d->EmbeddedCB->SetChecked(true);
        d->CompressedCB->SetChecked(false);
        form->SetModalResult(mrOk);
    });
    SetDialogHook([](TDialogCall& call) {
        EXPECT_EQ(call.Kind, TDialogCall::dkSave);
        EXPECT_EQ(call.Filter, "Soubor Adobe PDF (*.pdf)|*.pdf");
        call.Accepted = true;
        call.Value = "/tmp/vysvedceni.pdf";
    });
    EXPECT_EQ(e.ShowModal(), mrOk);
    EXPECT_FALSE(outlineEnabled);
    EXPECT_FALSE(e.Outline);
    EXPECT_EQ(e.PageNumbers, "1,3");
    EXPECT_FALSE(e.CurrentPageOnly);
    EXPECT_TRUE(e.EmbeddedFonts);
    EXPECT_FALSE(e.Compressed);
    EXPECT_EQ(e.GetFileName(), "/tmp/vysvedceni.pdf");

    // Cancelling the save dialog cancels the export.
    SetDialogHook([](TDialogCall& call) { call.Accepted = false; });
    SetShowModalHook([](TCustomForm* form) { form->SetModalResult(mrOk); });
    EXPECT_EQ(e.ShowModal(), mrCancel);
}

TEST_F(PdfExport, SaveDialogOffersANameAndAddsTheExtensionOnce) {
    TfrxReport report;
    report.GetReportOptions()->Name = "Vysvědčení – přední strana";
    TfrxPDFExport e(nullptr);
    e.Report = &report;
    SetShowModalHook([](TCustomForm* form) { form->SetModalResult(mrOk); });
    std::string offered, folder;
    SetDialogHook([&](TDialogCall& call) {
        offered = call.Value;
        folder = call.InitialDir;
        call.Accepted = true;
        call.Value = "/tmp/čeněk-přední";  // typed without extension
    });
    EXPECT_EQ(e.ShowModal(), mrOk);
    EXPECT_EQ(offered, "Vysvědčení – přední strana.pdf");
    EXPECT_EQ(e.GetFileName(), "/tmp/čeněk-přední.pdf");
    // Next time the last name is offered again, in its folder.
    EXPECT_EQ(e.ShowModal(), mrOk);
    EXPECT_EQ(offered, "čeněk-přední.pdf");
    EXPECT_EQ(folder, "/tmp/");
    // A name the program chose (the pupil's) in the folder it chose.
    e.SetFileName("/tmp/karomil/Jan Novák – Vysvědčení.pdf");
    EXPECT_EQ(e.ShowModal(), mrOk);
    EXPECT_EQ(offered, "Jan Novák – Vysvědčení.pdf");
    EXPECT_EQ(folder, "/tmp/karomil/");
    // Without a report name, the template's file name.
    TfrxPDFExport unnamed(nullptr);
    TfrxReport other;
    other.FileName = "/data/vysvedceni-predni.fr3";
    unnamed.Report = &other;
    EXPECT_EQ(unnamed.ShowModal(), mrOk);
    EXPECT_EQ(offered, "vysvedceni-predni.pdf");
}

TEST_F(PdfExport, StartNeedsAFileOrAStream) {
    TfrxPDFExport e(nullptr);
    EXPECT_FALSE(e.Start());
    EXPECT_EQ(e.Document(), nullptr);
}

TEST_F(PdfExport, TargetStreamGetsDocumentWithoutDialogOrOpening) {
    TfrxReport report;
    report.GetReportOptions()->Name = "Vysvědčení";
    TfrxPDFExport e(nullptr);
    e.Report = &report;
    TStringStream target;
    e.Stream = &target;
    e.OpenAfterExport = true;
    e.Author = "Škola";
    int opened = 0, shown = 0;
    SetShellLauncher([&](const std::string&) { return ++opened, true; });
    SetShowModalHook([&](TCustomForm* form) { ++shown, form->SetModalResult(mrCancel); });
    EXPECT_EQ(e.ShowModal(), mrOk);
    ExportOnePage(e);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(e.Document(), nullptr);  // freed after writing
    const std::string& doc = target.DataString();
    EXPECT_EQ(doc.substr(0, 8), "%PDF-1.3");
    TfrxPDFToolkit tk;
    EXPECT_NE(doc.find("/Author (" + tk.TextString("Škola") + ")"), std::string::npos);
    EXPECT_NE(doc.find("/Title (" + tk.TextString("Vysvědčení") + ")"), std::string::npos);
    EXPECT_NE(doc.find("/Subject (VuzoVaruza PDF export)"), std::string::npos);
    target.SetPosition(3);  // the stream stays usable: not closed
    EXPECT_EQ(target.Position(), 3);
}

TEST_F(PdfExport, FileWrittenAndOpenedAfterExport) {
    pdftest::TempDir dir;
    TfrxPDFExport e(nullptr);
    e.SetFileName(dir.File("karta.pdf"));
    e.OpenAfterExport = true;
    std::string opened;
    SetShellLauncher([&](const std::string& target) { return opened = target, true; });
    ExportOnePage(e);
    EXPECT_EQ(opened, dir.File("karta.pdf"));
    EXPECT_EQ(Trim(pdftest::Run("pdftotext " + dir.File("karta.pdf") + " -")), "Žák: Jiří Novák");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), 1);
}

TEST_F(PdfExport, FailedWriteLeavesNoHalfFile) {
    // Sound: a failure reaches the caller (the export loop reports it and answers False), no
    // partial file is left, an older file of that name survives, and nothing is opened.
    pdftest::TempDir dir;
    int opened = 0;
    SetShellLauncher([&](const std::string&) { return ++opened, true; });
    {
        TfrxPDFExport e(nullptr);
        e.SetFileName(dir.File("missing-folder/karta.pdf"));
        e.OpenAfterExport = true;
        EXPECT_THROW(ExportOnePage(e), Exception);
        EXPECT_EQ(e.Document(), nullptr);
    }
    {
        // A full disk, simulated by a file-size limit below the document's size.
        const std::string target = dir.File("karta.pdf");
        std::ofstream(target) << "older export";
        TfrxPDFExport e(nullptr);
        e.SetFileName(target);
        e.OpenAfterExport = true;
        e.Compressed = false;
        e.EmbeddedFonts = true;
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        auto restore = OnScopeExit([&] {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        });
        EXPECT_THROW(ExportOnePage(e), EWriteError);
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(ReadFile(target), "older export");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path), {}), 1);
    }
    EXPECT_EQ(opened, 0);
}

namespace {
// A value of a line of pdfinfo's listing ("Title:    ..."), as it stands after the blanks that
// align it: control characters and all.
std::string InfoField(const std::string& listing, const std::string& key) {
    const std::string info = "\n" + listing;
    const size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos) return "(none)";
    const size_t from = info.find_first_not_of(' ', at + key.size() + 2);
    return info.substr(from, info.find('\n', from) - from);
}

// A locale of that name for the tools run by the test: the system's, or one made into dir with
// localedef; empty when neither can be had.
std::string LocaleEnvironment(const std::string& name, const pdftest::TempDir& dir) {
    int rc = -1;
    if (pdftest::Run("LC_ALL=" + name + " locale charmap", &rc) == "UTF-8\n" && rc == 0) return "LC_ALL=" + name;
    const std::string base = name.substr(0, name.find('.'));
    pdftest::Run("localedef -i " + base + " -f UTF-8 " + dir.File(name), &rc);
    if (pdftest::Run("LOCPATH=" + dir.Path + " LC_ALL=" + name + " locale charmap", &rc) == "UTF-8\n" && rc == 0)
        return "LOCPATH=" + dir.Path + " LC_ALL=" + name;
    return {};
}
}  // namespace

// The title and the bookmarks read exactly as the report names them in every reader, whatever
// the locale the program runs in; the document's language is stated once, in the catalog, when
// it is known.
TEST_F(PdfExport, TitleAndOutlineReadAsNamedUnderEveryLocale) {
    for (const char* tool : {"pdfinfo", "mutool"})
        if (!pdftest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing (tools/deps.sh installs it)";
    // The outline texts are expressions: the report's classes in scripts (another suite of this
    // program may have shut the script engine down again).
    frx::Startup();
    if (!fsGlobalUnit()) script::Startup();
    TfrxReport report;
    report.GetReportOptions()->Name = "Vysvědčení – přední strana";
    report.GetPreviewOptions()->OutlineVisible = true;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    page->SetPaperSize(9);
    page->OutlineText = "'Žák: Jiří Novák (4.A)'";
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 40, 718, 30);
    band->SetRowCount(1);
    band->OutlineText = "'Známky – 1. pololetí'";
    auto* memo = new TfrxMemoView(band);
    memo->SetName("Memo1");
    memo->SetBounds(0, 0, 700, 22);
    memo->SetText("Prospěl s vyznamenáním");
    ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();

    struct Case {
        const char* Locale;
        const char* Lang;  // the catalog's /Lang as mutool shows it
    };
    for (Case c : {Case{"C.UTF-8", "null"}, Case{"cs_CZ.UTF-8", "(cs)"}}) {
        SCOPED_TRACE(c.Locale);
        pdftest::TempDir dir;
        const std::string file = dir.File("karta.pdf");
        // The program runs under the locale: it is what its environment says.
        const char* before = std::getenv("LC_ALL");
        const std::string saved = before ? before : "";
        setenv("LC_ALL", c.Locale, 1);
        auto restore = OnScopeExit([&] {
            if (before) setenv("LC_ALL", saved.c_str(), 1);
            else unsetenv("LC_ALL");
        });
        TfrxPDFExport e(nullptr);
        SetShowModalHook([](TCustomForm* form) {
            auto* d = dynamic_cast<TfrxPDFExportDialog*>(form);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->OutlineCB->GetChecked());
            TestKit::Click(d->OkB, TPoint{d->OkB->GetWidth() / 2, d->OkB->GetHeight() / 2});
        });
        SetDialogHook([&](TDialogCall& call) {
            call.Accepted = true;
            call.Value = file;
        });
        const auto current = std::filesystem::current_path();
        auto back = OnScopeExit([current] { std::filesystem::current_path(current); });
        ASSERT_TRUE(report.PreviewPages()->Export(&e)) << report.ErrorList->Text();
        ASSERT_TRUE(std::filesystem::exists(file));

        // The readers run under the same locale where the machine has it or it can be made.
        std::string env = LocaleEnvironment(c.Locale, dir);
        if (env.empty()) {
            std::cout << "[ NOTE ] " << c.Locale << " can't be had here: the readers run in the C locale\n";
            env = "LC_ALL=C";
        }
        const std::string info = pdftest::Run(env + " pdfinfo " + file);
        EXPECT_EQ(InfoField(info, "Title"), "Vysvědčení – přední strana") << info;
        const std::string outline = pdftest::Run("{ " + env + " mutool show " + file + " outline 2>/dev/null; }");
        for (const char* title : {"Žák: Jiří Novák (4.A)", "Známky – 1. pololetí"})
            EXPECT_NE(outline.find("\"" + std::string(title) + "\""), std::string::npos) << title << "\n" << outline;
        const std::string lang = pdftest::Run("{ mutool show " + file + " trailer/Root/Lang 2>/dev/null; }");
        EXPECT_EQ(Trim(lang), c.Lang) << lang;
        // No text string carries a language escape (ESC, the language, ESC) any more.
        const std::string doc = ReadFile(file);
        EXPECT_EQ(doc.find("\\000\\033"), std::string::npos);
        EXPECT_NE(doc.find("/Title (\\376\\377"), std::string::npos);
    }
}
