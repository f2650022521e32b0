// "Tisknout do souboru" with "Počet kopií" above 1: a file carries no copy count, so it holds the
// copies itself: with "Uspořádat" off each page as many times in a row, with it on the whole set
// again and again. A printer still makes an uncollated print's copies itself. The print dialog is
// answered through its real controls: copies typed, the check boxes clicked, OK clicked, the save
// dialog answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/printing/RecordingBackend.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/output/frxPrintDialog.h"
#include "tests/common/PrivateCups.h"
#include "tests/common/Scratch.h"
#include "tests/report/output/OneMemoReport.h"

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
        // Three pages; page n says "Strana_n".
        report.GetEngineOptions()->SilentMode = true;
        report.GetReportOptions()->Name = "Kopie";
        auto* band = dynamic_cast<TfrxMasterData*>(BuildOneMemoReport(report, "Strana_[Page#]")->GetParent());
        ASSERT_NE(band, nullptr);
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
    // Prints the report as the preview's print button does, answering the dialog with a.
    void Print(const TAnswer& a) {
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
        EXPECT_TRUE(report.PreviewPages()->Print()) << report.ErrorList->Text();
        SetShowModalHook(nullptr);
    }
    std::string File() const { return Folder + "/kopie.prn"; }

    TfrxPrintDialogFunc previous;
    TfrxReport report;
    std::string Folder, Printed;
};

// Over the recording back end: the pages of each job in the order drawn, and the copy count
// each page asks of the printer.
TEST_F(PrintToFile, AFileHoldsTheCopiesAPrinterMakesItself) {
    TRecordingBackend rec;
    rec.AddPrinter({"Kancelář", "", true}, FixturePrinterCaps(96));
    SetPrintBackend(&rec);
    frxFreePrinters();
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
        Print(c.Answer);
        EXPECT_EQ(Printed, c.Printed) << what;
        ASSERT_EQ(rec.Jobs().size(), jobs + 1) << what;
        const TRecordedJob& job = rec.Jobs().back();
        EXPECT_TRUE(job.Ended) << what;
        EXPECT_EQ(job.Info.OutputFile, c.Answer.ToFile ? File() : "") << what;
        ASSERT_EQ(job.Pages.size(), std::string(c.Printed).size()) << what;
        for (const TRecordedPage& page : job.Pages) EXPECT_EQ(page.Mode.dmCopies, c.PrinterCopies) << what;
    }
}

// A real print to a file through a CUPS queue: the file written is read back page by page.
TEST_F(PrintToFile, TheWrittenFileHoldsEveryCopyInOrder) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(cups.Start(KAROMIL_TEST_PPD)) << cups.Error;
    frxFreePrinters();
    report.GetPrintOptions()->Printer = "Karomil";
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
        Print(c.Answer);
        ASSERT_TRUE(std::filesystem::exists(File())) << what;
        std::vector<std::string> pages;
        for (const auto& w : cups.Words(File())) {
            if (size_t(w.Page) >= pages.size()) pages.resize(size_t(w.Page) + 1);
            pages[size_t(w.Page)] += w.Text;
        }
        EXPECT_EQ(pages, c.Pages) << what;
    }
    EXPECT_EQ(cups.CompletedJobs(), 0);  // nothing went to the queue
}

}  // namespace
