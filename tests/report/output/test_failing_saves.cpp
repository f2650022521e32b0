// Every kind of save the program makes, failing the two ways a user meets: a folder she may not
// write to, and a full disk. Each says in Czech that the file was not saved and why, names the
// file she asked for, and leaves the old one whole and nothing beside it. How the two are made
// is in FailingFolders.h; where mounting is not allowed, the full disk's column is skipped and
// says so.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/ole/Workbook.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxClass.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxStyles.h"
#include "report/core/frxVariables.h"
#include "report/core/frxXML.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "script/FileAccess.h"
#include "script/Interpreter.h"
#include "tests/report/output/FailingFolders.h"
#include "tests/report/output/OneMemoReport.h"

namespace {

namespace fs = std::filesystem;
using failing::TFullDisk;
using failing::TNoWriteAccess;

// Reads the file back byte for byte, so the check that the old file survived compares exact
// contents.
std::string ReadText(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The given script replaces the report's script text only when it is not empty; with the default
// the card keeps the script that BuildOneMemoReport left it.
void BuildCard(TfrxReport& report, const std::string& script = "") {
    report.GetEngineOptions()->SilentMode = true;
    BuildOneMemoReport(report);
    if (!script.empty()) report.GetScriptText()->SetText(script);
}

// One row for each kind of save. File is only a name, which the test joins to Folder or Output
// according to ByScript.
struct TSaveKind {
    const char* Name;
    const char* File;  // in the folder the save writes to
    bool ByScript;  // written by a template's script (into "<documents>/Karomil/")
    // Saves `file`; answers what the user is told ('' when it was saved).
    std::function<std::string(const std::string& file)> Save;
};

// Turns a throwing save into what the user is told: an Exception's message, or an empty string
// when the call returns normally. Other exception types are not caught, so they end the test.
std::string MessageOf(const std::function<void()>& save) {
    try {
        save();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}

// Runs an export with its dialog off and the target file set. ErrorList is cleared first, so the
// text read afterwards comes from this export alone. Trailing CR and LF are then stripped, so that
// "…uložen.\r\n" compares equal to a one-sentence expectation.
std::string Exported(TfrxReport& report, TfrxCustomExportFilter& filter, const std::string& file) {
    filter.SetShowDialog(false);
    filter.SetFileName(file);
    report.ErrorList->Clear();
    if (report.PreviewPages()->Export(&filter)) return "";
    std::string text = report.ErrorList->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The error line a script's run left, without its position.
std::string ScriptRun(const std::string& statement) {
    // Each script run gets a report of its own, so errors from earlier runs never reach the text
    // searched below.
    TfrxReport report;
    // The statement is wrapped in a minimal script body: "Report.SaveToFile('x');" becomes "var l:
    // TStringList;\r\nbegin\r\n  Report.SaveToFile('x');\r\nend."
    BuildCard(report, "var l: TStringList;\r\nbegin\r\n  " + statement + "\r\nend.");
    if (report.PrepareReport(true)) return "";
    const std::string text = report.ErrorList->Text();
    const size_t at = text.find("Soubor „");
    const size_t atFull = text.find("Na disku");
    // Takes whichever of the two known openings comes first. npos is the largest size_t, so when
    // only one is found, min picks that one.
    const size_t from = std::min(at, atFull);
    // When neither opening is found, the whole error text is returned so a failed comparison shows
    // it. Otherwise the message is cut from its opening to the first line break; with no break,
    // substr runs to the end.
    return from == std::string::npos ? text : text.substr(from, text.find_first_of("\r\n", from) - from);
}

class FailingSaves : public ::testing::Test {
protected:
    // The process id in the name keeps suites running in separate processes out of each other's
    // folders.
    fs::path Root = fs::temp_directory_path() / ("karomil-failing-" + std::to_string(::getpid()));
    // Folder takes the direct saves, and Output ("<Documents>/Karomil") takes the script saves.
    fs::path Folder = Root / "ulozene", Documents = Root / "Dokumenty", Output = Documents / "Karomil";

    void SetUp() override {
        // The report's classes in scripts (another suite of this program may have shut the
        // script engine down again).
        frx::Startup();
        if (!fsGlobalUnit()) script::Startup();
        // Clears anything a previous run with the same id left behind before the folders are
        // recreated.
        fs::remove_all(Root);
        fs::create_directories(Folder);
        fs::create_directories(Output);
        // Each folder is set to 0755 whatever the process umask, so every save starts in a folder
        // its owner may write to.
        for (const fs::path& p : {Root, Folder, Documents, Output}) fs::permissions(p, fs::perms(0755));
        // Scripts resolve their documents folder here; TearDown sets it back to "" before removing
        // the tree.
        fsSetDocumentsFolder(Documents.string());
    }
    void TearDown() override {
        fsSetDocumentsFolder("");
        fs::remove_all(Root);
    }
};

TEST_F(FailingSaves, EachSaySoInCzechAndKeepTheOldFile) {
    TfrxReport report;
    BuildCard(report);
    report.Variables()->Add()->SetName("Skola");
    // The prepared pages are what the prepared-report save and both exports write.
    ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
    const TSaveKind kinds[] = {
        {"template", "vysvedceni.fr3", false,
            [&](const std::string& f) { return MessageOf([&] { report.SaveToFile(f); }); }},
        {"styles", "styly.fs3", false,
            [&](const std::string& f) { return MessageOf([&] { report.Styles()->SaveToFile(f); }); }},
        {"variables", "promenne.fd3", false,
            [&](const std::string& f) { return MessageOf([&] { report.Variables()->SaveToFile(f); }); }},
        {"prepared report", "karta.fp3", false,
            [&](const std::string& f) { return MessageOf([&] { report.PreviewPages()->SaveToFile(f); }); }},
        {"PDF export", "karta.pdf", false,
            [&](const std::string& f) {
                TfrxPDFExport pdf(nullptr);
                return Exported(report, pdf, f);
            }},
        {"Excel export", "karta.xlsx", false,
            [&](const std::string& f) {
                TfrxXLSExport xls(nullptr);
                xls.ShowProgress = false;
                return Exported(report, xls, f);
            }},
        {"workbook", "sesit.xlsx", false,
            [&](const std::string& f) {
                TWorkbook book;
                book.SetText(0, 0, "Jiří Novák");
                return MessageOf([&] { book.SaveAs(f); });
            }},
        {"script's TStringList.SaveToFile", "seznam.txt", true,
            [&](const std::string& f) {
                return ScriptRun("l := TStringList.Create; l.Add('Jiří Novák'); l.SaveToFile('" + f + "'); l.Free;");
            }},
        {"script's Report.SaveToFile", "sablona.fr3", true,
            [&](const std::string& f) { return ScriptRun("Report.SaveToFile('" + f + "');"); }},
    };
    enum TWay { NoAccess, FullDisk };
    for (const TSaveKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        // Script saves are checked in Output, all others in Folder.
        const fs::path folder = kind.ByScript ? Output : Folder;
        const std::string file = (folder / kind.File).string();
        // Saves where nothing is in the way.
        ASSERT_EQ(kind.Save(file), "");
        ASSERT_TRUE(fs::exists(file));
        fs::remove(file);
        for (TWay way : {NoAccess, FullDisk}) {
            const char* wayName = way == NoAccess ? "a folder without write permission" : "a full disk";
            SCOPED_TRACE(wayName);
            std::string told, expected;
            {
                // full is destroyed at the end of the inner block, before the file is removed
                // below.
                std::unique_ptr<TFullDisk> full;
                if (way == FullDisk) {
                    full = std::make_unique<TFullDisk>(folder);
                    // When TFullDisk cannot take hold, continue moves on to the next way, and the
                    // skip is printed in gtest's style.
                    if (!full->Holds()) {
                        std::cout << "[ skipped  ] " << kind.Name << ", " << wayName << ": mounting is not allowed\n";
                        continue;
                    }
                }
                // The old file is written before Fill, so it exists with known contents when the
                // disk is full.
                std::ofstream(file, std::ios::binary) << "the old file";
                if (full) full->Fill();
                if (way == NoAccess) {
                    // denied lives only for this branch, so it ends right after the save is tried.
                    TNoWriteAccess denied(folder);
                    ASSERT_TRUE(denied.Holds());
                    told = kind.Save(file);
                    expected = "Soubor „" + file + "“ nebyl uložen: Přístup odepřen.";
                } else {
                    told = kind.Save(file);
                    expected = "Na disku není dost místa: soubor „" + file + "“ nebyl uložen.";
                }
                EXPECT_EQ(told, expected);
                // Prints each outcome as a row of kind | way | message.
                std::cout << kind.Name << " | " << wayName << " | " << told << "\n";
                EXPECT_EQ(ReadText(file), "the old file");
                // Besides the asked-for file, only "vypln.bin" may be in the folder; anything else
                // a failed save left behind fails the check.
                for (const auto& e : fs::directory_iterator(folder))
                    EXPECT_TRUE(e.path() == file || e.path().filename() == "vypln.bin") << e.path();
            }
            fs::remove(file);
        }
    }
}

}  // namespace
