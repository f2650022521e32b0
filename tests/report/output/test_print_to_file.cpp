// "Tisknout do souboru" with "Počet kopií" above 1: a file carries no copy count, so it holds the
// copies itself: with "Uspořádat" off each page as many times in a row, with it on the whole set
// again and again. A printer still makes an uncollated print's copies itself. The print dialog is
// answered through its real controls: copies typed, the check boxes clicked, OK clicked, the save
// dialog answered.
//
// A print to a file is saved as every other file of the program: what a PDF export does with
// the same name (a link, a folder, a full disk...), the print does too. The output file belongs
// to the print that named it: a later print without the dialog goes to the printer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QRect>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/printing/RecordingBackend.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPrintDialog.h"
#include "tests/common/OfficePrinter.h"
#include "tests/common/PrivateCups.h"
#include "tests/common/Scratch.h"
#include "tests/report/output/FailingFolders.h"
#include "tests/report/output/HostedPreview.h"
#include "tests/report/output/OneMemoReport.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {

// How the print dialog is answered.
struct TAnswer {
    const char* Copies;  // typed into "Počet kopií"
    bool Collate;  // "Uspořádat"
    bool ToFile;  // "Tisknout do souboru"
};

class PrintToFile : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        previous = frxPrintDialogClass();
        frxRegisterPrintDialog();
        Folder = scratch::MakeFolder("tisk");
        SetDialogHook([this](TDialogCall& call) {
            EXPECT_EQ(call.Kind, TDialogCall::dkSave);
            call.Accepted = true;
            call.Value = Folder + "/kopie";
        });
        SetMessageBoxHandler([](const std::string& text, const std::string&, UINT) {
            ADD_FAILURE() << text;
            return IDOK;
        });
        // Three pages; page n says "Strana_n". The margins keep the memo out of the strip along
        // the paper's edges that a printer cannot print on.
        report.GetEngineOptions()->SilentMode = true;
        report.GetReportOptions()->Name = "Kopie";
        auto* band = dynamic_cast<TfrxMasterData*>(
            BuildOneMemoReport(report, "Strana_[Page#]", kMemoWidth, kMemoHeight)->GetParent());
        ASSERT_NE(band, nullptr);
        auto* page = dynamic_cast<TfrxReportPage*>(band->GetParent());
        ASSERT_NE(page, nullptr);
        page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = kMargin;
        band->SetRowCount(3);
        band->StartNewPage = true;
        ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
        ASSERT_EQ(report.PreviewPages()->GetCount(), 3);
        report.OnProgress = [this](TfrxReport*, TfrxProgressType type, int n) {
            if (type == ptPrinting) Printed += std::to_string(n);
        };
    }
    void TearDown() override {
        SetShowModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        SetDialogHook(nullptr);
        frxPrintDialogClass() = previous;
        frxFreePrinters();
        SetPrintBackend(nullptr);
    }

    static void Click(TControl* control) {
        TestKit::Click(control, TPoint{control->GetHeight() / 2, control->GetHeight() / 2});
    }
    // Prints the report as the preview's print button does, answering the dialog with a;
    // answers what the user is told ('' when it printed).
    std::string Print(const TAnswer& a) {
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrxPrintDialog*>(form);
            ASSERT_NE(d, nullptr);
            d->CopiesE->SetFocus();
            TestKit::ProcessEvents();
            TestKit::Key(Qt::Key_Home);
            TestKit::Key(Qt::Key_End, Qt::ShiftModifier);
            for (char ch : std::string(a.Copies)) TestKit::Key(ch, Qt::NoModifier, std::string(1, ch));
            ASSERT_EQ(d->CopiesE->GetText(), a.Copies);
            if (d->CollateCB->GetChecked() != a.Collate) Click(d->CollateCB);
            ASSERT_EQ(d->CollateCB->GetChecked(), a.Collate);
            if (d->FileCB->GetChecked() != a.ToFile) Click(d->FileCB);
            ASSERT_EQ(d->FileCB->GetChecked(), a.ToFile);
            TestKit::Click(d->OkB, TPoint{d->OkB->GetWidth() / 2, d->OkB->GetHeight() / 2});
        });
        Printed.clear();
        auto unhook = OnScopeExit([] { SetShowModalHook(nullptr); });
        try {
            if (!report.PreviewPages()->Print()) return "not printed: " + report.ErrorList->Text();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "";
    }
    std::string File() const { return Folder + "/kopie.prn"; }
    // Makes the report print through the private CUPS queue, started; false when it would not start.
    bool PrintThrough(testsupport::TPrivateCups& cups) {
        if (!cups.Start(KAROMIL_TEST_PPD)) return false;
        frxFreePrinters();
        report.GetPrintOptions()->Printer = "Karomil";
        return true;
    }
    // The text of each page of a PDF the queue or a print to a file wrote.
    static std::vector<std::string> PageTexts(testsupport::TPrivateCups& cups, const std::string& pdf) {
        std::vector<std::string> pages;
        for (const auto& w : cups.Words(pdf)) {
            if (size_t(w.Page) >= pages.size()) pages.resize(size_t(w.Page) + 1);
            pages[size_t(w.Page)] += w.Text;
        }
        return pages;
    }
    // Page n (1-based) of a PDF as the paper shows it: rendered at 96 dpi, a report pixel a pixel,
    // the dark pixels counted inside the memo's box (a few pixels around it allowed) and outside.
    struct TInk {
        int InMemo = -1, Elsewhere = -1;  // -1: no page rendered
    };
    TInk RenderedInk(const std::string& pdf, int n) const {
        const std::string prefix = Folder + "/strana" + std::to_string(n);
        pdftest::Run("pdftoppm -r 96 -gray -f " + std::to_string(n) + " -l " + std::to_string(n) + " -singlefile '" +
            pdf + "' '" + prefix + "'");
        const QImage page(QString::fromStdString(prefix + ".pgm"));
        TInk ink;
        if (page.isNull()) return ink;
        ink.InMemo = ink.Elsewhere = 0;
        const int left = int(std::lround(kMargin * 96 / 25.4)), top = left;
        const QRect memo(left - 4, top - 4, kMemoWidth + 8, kMemoHeight + 8);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) ++(memo.contains(x, y) ? ink.InMemo : ink.Elsewhere);
        return ink;
    }

    static constexpr int kMemoWidth = 400, kMemoHeight = 20;  // pixels
    static constexpr double kMargin = 10;  // the page's four margins, millimetres
    TfrxPrintDialogFunc previous;
    TfrxReport report;
    std::string Folder, Printed;
};

// Over the recording back end: the pages of each job in the order drawn, and the copy count
// each page asks of the printer.
TEST_F(PrintToFile, AFileHoldsTheCopiesAPrinterMakesItself) {
    testsupport::TOfficePrinter rec{96};
    struct Case {
        TAnswer Answer;
        const char* Printed;  // the pages drawn, in order
        int PrinterCopies;  // the copy count the pages ask of the printer
    } cases[] = {
        {{"3", false, true}, "111222333", 1},
        {{"2", false, true}, "112233", 1},
        {{"2", true, true}, "123123", 1},
        {{"1", false, true}, "123", 1},
        {{"3", false, false}, "123", 3},  // the printer makes the copies
        {{"2", true, false}, "123123", 1},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.Answer.Copies) + (c.Answer.Collate ? " collated" : " uncollated") +
            (c.Answer.ToFile ? " to a file" : " to the printer");
        const size_t jobs = rec.Jobs().size();
        EXPECT_EQ(Print(c.Answer), "") << what;
        EXPECT_EQ(Printed, c.Printed) << what;
        ASSERT_EQ(rec.Jobs().size(), jobs + 1) << what;
        const TRecordedJob& job = rec.Jobs().back();
        EXPECT_TRUE(job.Ended) << what;
        EXPECT_EQ(job.Info.OutputFile, c.Answer.ToFile ? File() : "") << what;
        ASSERT_EQ(job.Pages.size(), std::string(c.Printed).size()) << what;
        for (const TRecordedPage& page : job.Pages) EXPECT_EQ(page.Mode.dmCopies, c.PrinterCopies) << what;
    }
}

// A real print to a file through a CUPS queue: the file written is read back page by page, its
// text and its pages rendered: the memo's text drawn where the page puts it and nothing else.
TEST_F(PrintToFile, TheWrittenFileHoldsEveryCopyInOrder) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(PrintThrough(cups)) << cups.Error;
    struct Case {
        TAnswer Answer;
        std::vector<std::string> Pages;  // the file's pages' texts
    } cases[] = {
        {{"3", false, true},
            {"Strana_1", "Strana_1", "Strana_1", "Strana_2", "Strana_2", "Strana_2", "Strana_3", "Strana_3",
                "Strana_3"}},
        {{"2", true, true}, {"Strana_1", "Strana_2", "Strana_3", "Strana_1", "Strana_2", "Strana_3"}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.Answer.Copies) + (c.Answer.Collate ? " collated" : " uncollated");
        std::filesystem::remove(File());
        EXPECT_EQ(Print(c.Answer), "") << what;
        ASSERT_TRUE(std::filesystem::exists(File())) << what;
        EXPECT_EQ(PageTexts(cups, File()), c.Pages) << what;
        for (int n = 1; n <= int(c.Pages.size()); ++n) {
            const TInk ink = RenderedInk(File(), n);
            EXPECT_GT(ink.InMemo, 50) << what << ", page " << n << ": the text is not drawn";
            EXPECT_EQ(ink.Elsewhere, 0) << what << ", page " << n << ": ink outside the memo";
        }
    }
    EXPECT_EQ(cups.CompletedJobs(), 0);  // nothing went to the queue
}

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

constexpr const char* kOld = "the old file";

// What a name holds, as a person would tell it.
std::string Holds(const fs::path& name) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "a link to " + fs::read_symlink(name).string();
    if (S_ISDIR(st.st_mode)) return fs::is_empty(name) ? "an empty folder" : "a folder with files";
    const std::string text = ReadText(name);
    if (text == kOld) return kOld;
    if (text.rfind("%PDF-", 0) == 0 && text.find("%%EOF") != std::string::npos) return "a whole new document";
    return "a file of " + std::to_string(text.size()) + " bytes";
}

// What a save to `file` left behind: what the user was told, the name itself, and every
// other file under root (the folder of the file and beside it).
struct TOutcome {
    std::string Told, Name;
    unsigned Mode = 0;  // of a file of that name
    std::string Others;
    friend bool operator==(const TOutcome&, const TOutcome&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TOutcome& o) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", o.Mode);
        return out << "told \"" << o.Told << "\"; the name holds " << o.Name << " (mode " << mode << "); elsewhere: ["
                   << o.Others << "]";
    }
};

TOutcome Outcome(const std::string& told, const fs::path& root, const fs::path& file) {
    TOutcome o;
    o.Told = told;
    o.Name = Holds(file);
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) o.Mode = st.st_mode & 07777;
    std::vector<std::string> others;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (p == file || p.filename() == "vypln.bin" || it->symlink_status().type() == fs::file_type::directory)
            continue;
        others.push_back(fs::relative(p, root).string() + ": " + Holds(p));
    }
    std::sort(others.begin(), others.end());
    for (const std::string& x : others) o.Others += (o.Others.empty() ? "" : "; ") + x;
    return o;
}

// As "nobody" (failing::TNoWriteAccess) a save reaches its folder, and a print the temporary file
// it draws into, only when the folders on the way are passable and the temporary folder is open
// to all, for as long as the object lives: else it would fail on the way, for another reason
// than the folder's.
class TOpenWayForNobody {
public:
    explicit TOpenWayForNobody(const fs::path& root) {
        for (const fs::path& p : {fs::path(scratch::Folder()), root}) {
            FModes.emplace_back(p, fs::status(p).permissions());
            fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
        }
        const fs::path temp = root / "docasne";
        fs::create_directory(temp);
        fs::permissions(temp, fs::perms(01777));
        if (const char* t = std::getenv("TMPDIR")) FTempDir = t;
        ::setenv("TMPDIR", temp.c_str(), 1);
        FTemp = temp;
    }
    ~TOpenWayForNobody() {
        // An unset TMPDIR is unset again: an empty one would name no folder at all.
        if (FTempDir) ::setenv("TMPDIR", FTempDir->c_str(), 1);
        else ::unsetenv("TMPDIR");
        fs::remove_all(FTemp);
        for (const auto& [p, mode] : FModes) fs::permissions(p, mode);
    }

private:
    std::vector<std::pair<fs::path, fs::perms>> FModes;
    std::optional<std::string> FTempDir;
    fs::path FTemp;
};

// A print to a file through the dialog and a PDF export to the same name, each in a fresh
// folder of every kind a save meets: both end the same way, the one the safe save gives.
TEST_F(PrintToFile, IsSavedAsAnExportIs) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(PrintThrough(cups)) << cups.Error;
    const fs::path root = Folder, folder = root / "tisk", elsewhere = root / "jinde", file = folder / "kopie.prn";
    SetDialogHook([&](TDialogCall& call) {
        EXPECT_EQ(call.Kind, TDialogCall::dkSave);
        call.Accepted = true;
        call.Value = (folder / "kopie").string();
    });
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const unsigned fresh = 0666 & ~mask;
    const auto old = [](const fs::path& f) {
        std::ofstream(f, std::ios::binary) << kOld;
        fs::permissions(f, fs::perms(0640));
    };
    enum TWay { Plain, FullDisk, ReadOnly, NoAccess };
    const std::string notSaved = "Soubor „" + file.string() + "“ nebyl uložen: ";
    const std::string noRoom = "Na disku není dost místa: soubor „" + file.string() + "“ nebyl uložen.";
    struct Case {
        const char* What;
        TWay Way;
        std::function<void()> Make;  // what is there before the save
        TOutcome Expected;
    } cases[] = {
        {"a new name", Plain, [] {}, {"", "a whole new document", fresh, ""}},
        {"an existing file", Plain, [&] { old(file); }, {"", "a whole new document", 0640, ""}},
        // The link's name becomes the file; the file it pointed to stays as it was.
        {"a link", Plain,
            [&] {
                old(elsewhere / "cil.prn");
                fs::create_symlink("../jinde/cil.prn", file);
            },
            {"", "a whole new document", 0640, "jinde/cil.prn: the old file"}},
        // Nothing is made outside the folder.
        {"a dangling link", Plain, [&] { fs::create_symlink("../jinde/nic.prn", file); },
            {"", "a whole new document", fresh, ""}},
        // The other name keeps the old file.
        {"a hard link", Plain,
            [&] {
                old(elsewhere / "druhy.prn");
                fs::create_hard_link(elsewhere / "druhy.prn", file);
            },
            {"", "a whole new document", 0640, "jinde/druhy.prn: the old file"}},
        {"a folder of that name", Plain, [&] { fs::create_directory(file); },
            {notSaved + "Je to složka, ne soubor.", "an empty folder", 0, ""}},
        {"a folder the user may not write to", NoAccess, [&] { old(file); },
            {notSaved + "Přístup odepřen.", kOld, 0640, ""}},
        {"a read-only folder", ReadOnly, [&] { old(file); }, {notSaved + "Disk je jen pro čtení.", kOld, 0640, ""}},
        {"a full disk, an existing file", FullDisk, [&] { old(file); }, {noRoom, kOld, 0640, ""}},
        {"a full disk, a new name", FullDisk, [] {}, {noRoom, "nothing", 0, ""}},
    };
    const std::function<std::string()> saves[] = {
        [&] {
            TfrxPDFExport pdf(nullptr);
            pdf.SetShowDialog(false);
            pdf.SetFileName(file.string());
            report.ErrorList->Clear();
            if (report.PreviewPages()->Export(&pdf)) return std::string();
            std::string text = report.ErrorList->Text();
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            return text;
        },
        [&] {
            return Print({"1", true, true});
        },
    };
    for (const Case& c : cases) {
        std::vector<TOutcome> outcomes;
        for (const auto& save : saves) {
            fs::remove_all(folder);
            fs::remove_all(elsewhere);
            fs::create_directories(folder);
            fs::create_directories(elsewhere);
            std::unique_ptr<failing::TFullDisk> full;
            std::unique_ptr<failing::TReadOnlyFolder> readOnly;
            std::unique_ptr<TOpenWayForNobody> way;
            std::unique_ptr<failing::TNoWriteAccess> denied;
            if (c.Way == FullDisk) {
                full = std::make_unique<failing::TFullDisk>(folder);
                if (!full->Holds()) GTEST_SKIP() << c.What << ": mounting is not allowed";
            }
            c.Make();
            if (full) full->Fill();
            if (c.Way == ReadOnly) {
                readOnly = std::make_unique<failing::TReadOnlyFolder>(folder);
                if (!readOnly->Holds()) GTEST_SKIP() << c.What << ": mounting is not allowed";
            }
            if (c.Way == NoAccess) {
                way = std::make_unique<TOpenWayForNobody>(root);
                denied = std::make_unique<failing::TNoWriteAccess>(folder);
                ASSERT_TRUE(denied->Holds());
            }
            const std::string told = save();
            denied.reset();
            way.reset();
            outcomes.push_back(Outcome(told, root, file));
        }
        EXPECT_EQ(outcomes[0], c.Expected) << c.What << ", the PDF export";
        EXPECT_EQ(outcomes[1], c.Expected) << c.What << ", the print";
        std::cout << c.What << " | " << outcomes[1] << "\n";
    }
}

// After a print to a file, a print whose template hides the dialog goes to the printer, from
// the print window (the template loaded, prepared and printed) and from the preview (Ctrl+P):
// the file stays as the first print left it.
TEST_F(PrintToFile, APrintWithoutTheDialogGoesToThePrinter) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(PrintThrough(cups)) << cups.Error;
    ASSERT_EQ(Print({"1", true, true}), "");
    const std::string first = ReadText(File());
    ASSERT_EQ(Holds(File()), "a whole new document");
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);

    // The template as the print window finds it: the dialog off in its print options.
    report.GetPrintOptions()->ShowDialog = false;
    const std::string templ = Folder + "/bez-dialogu.fr3";
    report.SaveToFile(templ);
    TfrxReport loaded;
    loaded.GetEngineOptions()->SilentMode = true;
    ASSERT_TRUE(loaded.LoadFromFile(templ));
    ASSERT_FALSE(loaded.GetPrintOptions()->ShowDialog);
    SetShowModalHook([](TCustomForm* form) { ADD_FAILURE() << "a window was shown: " << form->GetCaption(); });
    auto unhook = OnScopeExit([] { SetShowModalHook(nullptr); });
    const std::function<void()> ways[] = {
        [&] {
            ASSERT_TRUE(loaded.PrepareReport(true)) << loaded.ErrorList->Text();
            EXPECT_TRUE(loaded.Print()) << loaded.ErrorList->Text();
        },
        [&] {
            ASSERT_TRUE(loaded.PrepareReport(true)) << loaded.ErrorList->Text();
            THostedPreview hosted(loaded);
            hosted.Preview->SetFocus();
            TestKit::ProcessEvents();
            TestKit::Key(Qt::Key_P, Qt::ControlModifier);
        },
    };
    size_t jobs = 0;
    for (const auto& way : ways) {
        way();
        ++jobs;
        struct stat after {};
        ASSERT_EQ(::stat(File().c_str(), &after), 0);
        EXPECT_TRUE(ReadText(File()) == first) << "print " << jobs << ": the file holds another document";
        EXPECT_EQ(after.st_ino, before.st_ino) << "print " << jobs;
        EXPECT_TRUE(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
            << "print " << jobs << ": the file was written again";
        if (!cups.WaitForJobs(jobs)) {
            ADD_FAILURE() << "print " << jobs << " never reached the printer";
            continue;
        }
        EXPECT_EQ(PageTexts(cups, cups.Output), (std::vector<std::string>{"Strana_1", "Strana_2", "Strana_3"}))
            << "print " << jobs;
    }
}

}  // namespace
