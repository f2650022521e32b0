// The printer properties dialog, reached from the print dialog's "Vlastnosti..." button over a
// recording back end: the printer's papers, sources and sides in Czech, the choices holding
// for the next print only, the copies going back to the print dialog, and nothing to press
// when the printer has nothing to set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QtGui/QImage>

#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/printing/RecordingBackend.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxPrintDialog.h"
#include "report/output/frxPrinterProperties.h"
#include "tests/common/OfficePrinter.h"

namespace {

// The combo's item texts in their shown order.
std::vector<std::string> Items(TComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->GetItems()->Count(); ++i) items.push_back(box->GetItems()->Strings(i));
    return items;
}

// Picks an item by its shown text and fails the test when that text is absent.
void Pick(TComboBox* box, const std::string& text) {
    const std::vector<std::string> items = Items(box);
    const auto at = std::find(items.begin(), items.end(), text);
    ASSERT_NE(at, items.end()) << text;
    box->SetItemIndex(int(at - items.begin()));
}

// Saves a picture only when KAROMIL_SHOT_DIR is set and non-empty.
void Shot(TControl* c, const std::string& name) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir || !*dir) return;
    TestKit::ProcessEvents();
    TestKit::Grab(c).save(QString::fromStdString(std::string(dir) + "/" + name));
}

// A fixture printer behind the registered print dialog; each modal window runs the test's
// answer for its kind.
class PrinterPropertiesTest : public ::testing::Test {
protected:
    // The current dialog function is saved before registering and put back in TearDown. The modal
    // hook sends each form to the answer for its type, and any other window fails the test.
    void SetUp() override {
        TestKit::EnsureApplication();
        previous = frxPrintDialogClass();
        frxRegisterPrintDialog();
        SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            Errors.push_back(text);
            return IDOK;
        });
        SetShowModalHook([this](TCustomForm* form) {
            if (auto* d = dynamic_cast<TfrxPrintDialog*>(form)) {
                ASSERT_TRUE(PrintAnswer);
                PrintAnswer(d);
            } else if (auto* p = dynamic_cast<TfrxPrinterPropertiesForm*>(form)) {
                ASSERT_TRUE(PropertiesAnswer);
                PropertiesAnswer(p);
            } else FAIL() << "unexpected window " << form->GetName();
        });
    }
    void TearDown() override {
        SetShowModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        frxPrintDialogClass() = previous;
    }
    // A one-page report on A4 from bin 1, printed once through the dialog.
    bool PrintReport() {
        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page1");
        page->SetPaperSize(DMPAPER_A4);
        page->Bin = 1;
        page->BinOtherPages = 1;
        auto* memo = new TfrxMemoView(page);
        memo->SetName("Memo1");
        memo->SetBounds(0, 0, 200, 20);
        memo->SetText("Vysvědčení");
        if (!report.PrepareReport(true)) return false;
        return report.PreviewPages()->Print();
    }
    // The fixture printer whose jobs are read back through rec.Jobs().
    testsupport::TOfficePrinter rec{600, "1. patro"};
    // Dialog function registered before SetUp, restored in TearDown.
    TfrxPrintDialogFunc previous;
    std::function<void(TfrxPrintDialog*)> PrintAnswer;
    std::function<void(TfrxPrinterPropertiesForm*)> PropertiesAnswer;
    std::vector<std::string> Errors;
};

// Trace: the print dialog sets copies to 2, and the properties dialog shows 2. There "nula" is
// refused with one message, and the up-down then sets 3, which returns to the print dialog. The
// job is three copies of the one page. Each page carries the test's expected mode values for the
// picks: paper size 1, source 4 and DMDUP_VERTICAL with DM_DUPLEX set.
TEST_F(PrinterPropertiesTest, ChoicesHoldForTheNextPrintAndCopiesReturnToThePrintDialog) {
    PropertiesAnswer = [this](TfrxPrinterPropertiesForm* f) {
        EXPECT_EQ(f->GetCaption(), "Vlastnosti tiskárny Kancelář");
        EXPECT_EQ(Items(f->PaperCB), (std::vector<std::string>{"Podle sestavy", "A4", "Letter", "Obálka DL"}));
        EXPECT_EQ(
            Items(f->BinCB), (std::vector<std::string>{"Podle sestavy", "Předvolená", "Zásobník 1", "Ruční podávání"}));
        EXPECT_EQ(Items(f->DuplexCB),
            (std::vector<std::string>{"Podle sestavy", "Jednostranně", "Oboustranně, otáčet po delší straně",
                "Oboustranně, otáčet po kratší straně"}));
        for (TComboBox* box : {f->PaperCB, f->BinCB, f->DuplexCB}) EXPECT_EQ(box->GetItemIndex(), 0);
        EXPECT_EQ(f->CopiesE->GetText(), "2");  // the print dialog's copies
        Shot(f, "printer-properties.png");
        Pick(f->PaperCB, "Letter");
        Pick(f->BinCB, "Ruční podávání");
        Pick(f->DuplexCB, "Oboustranně, otáčet po delší straně");
        // A wrong number of copies is said and the dialog stays.
        f->CopiesE->SetText("nula");
        f->OkB->Click();
        EXPECT_EQ(f->GetModalResult(), mrNone);
        ASSERT_EQ(Errors.size(), 1u);
        f->CopiesUD->SetPosition(3);
        f->OkB->Click();
    };
    PrintAnswer = [](TfrxPrintDialog* d) {
        d->CopiesE->SetText("2");
        ASSERT_TRUE(d->PropButton->GetEnabled());
        d->PropButton->Click();
        EXPECT_EQ(d->CopiesE->GetText(), "3");
        d->OkB->Click();
    };
    ASSERT_TRUE(PrintReport());
    ASSERT_EQ(rec.Jobs().size(), 1u);
    const TRecordedJob& job = rec.Jobs()[0];
    ASSERT_EQ(job.Pages.size(), 3u);  // three collated copies of the one page
    for (const TRecordedPage& p : job.Pages) {
        EXPECT_EQ(p.Mode.dmPaperSize, 1);
        EXPECT_EQ(p.Mode.dmDefaultSource, 4);
        EXPECT_EQ(p.Mode.dmDuplex, DMDUP_VERTICAL);
        EXPECT_TRUE(p.Mode.dmFields & DM_DUPLEX);
    }

    // The next print takes the report's own settings again; the dialog shows no leftovers.
    PropertiesAnswer = [](TfrxPrinterPropertiesForm* f) {
        // Every box is back on its first item, and copies read 1 rather than the 3 from the last
        // print.
        for (TComboBox* box : {f->PaperCB, f->BinCB, f->DuplexCB}) EXPECT_EQ(box->GetItemIndex(), 0);
        EXPECT_EQ(f->CopiesE->GetText(), "1");
        Pick(f->PaperCB, "Letter");
        f->CancelB->Click();  // cancelled: nothing changes
    };
    PrintAnswer = [](TfrxPrintDialog* d) {
        d->PropButton->Click();
        EXPECT_EQ(d->CopiesE->GetText(), "1");
        d->OkB->Click();
    };
    ASSERT_TRUE(PrintReport());
    ASSERT_EQ(rec.Jobs().size(), 2u);
    ASSERT_EQ(rec.Jobs()[1].Pages.size(), 1u);
    // Leaving the properties at their first items restores the report's own A4 and bin 1.
    EXPECT_EQ(rec.Jobs()[1].Pages[0].Mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(rec.Jobs()[1].Pages[0].Mode.dmDefaultSource, 1);
}

// Choices made in the properties dialog are dropped when the print dialog is cancelled. Both the
// stored choices and the printer's bin read -1 afterwards.
TEST_F(PrinterPropertiesTest, CancellingThePrintForgetsTheChoices) {
    PropertiesAnswer = [](TfrxPrinterPropertiesForm* f) {
        Pick(f->BinCB, "Ruční podávání");
        f->OkB->Click();
    };
    PrintAnswer = [](TfrxPrintDialog* d) {
        d->PropButton->Click();
        d->CancelB->Click();
    };
    EXPECT_FALSE(PrintReport());
    auto* printer = dynamic_cast<TfrxPrinter*>(frxGetPrinters()->GetCurrentPrinter());
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->Choices().Bin, -1);
    EXPECT_EQ(printer->Bin(), -1);
}

// Printers that have nothing to set offer no button that does nothing.
TEST_F(PrinterPropertiesTest, ThePropertiesButtonIsGreyWithNothingToSet) {
    // Each case builds a back end and records whether the properties button is enabled.
    struct Case {
        const char* name;
        std::function<void(TRecordingBackend&)> install;
        bool enabled;
    };
    const Case cases[] = {
        {"a printer",
            [](TRecordingBackend& b) {
                b.AddPrinter({"Kancelář", "", true}, FixturePrinterCaps());
            },
            true},
        {"no printer (the virtual one)", [](TRecordingBackend&) {}, false},
        {"a printer that can not be opened",
            [](TRecordingBackend& b) {
                b.AddBrokenPrinter({"Rozbitá", "", true});
            },
            false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh back end. The printers are freed after installing it, so the list
        // is read from it, and freed again before the back end goes out of scope.
        TRecordingBackend backend;
        c.install(backend);
        SetPrintBackend(&backend);
        frxFreePrinters();
        // Starts opposite to the expected value, so a dialog that never runs the answer fails the
        // check.
        bool enabled = !c.enabled;
        PrintAnswer = [&](TfrxPrintDialog* d) {
            enabled = d->PropButton->GetEnabled();
            d->CancelB->Click();
        };
        TfrxPrintChoices choices;
        EXPECT_FALSE(frxExecutePrintDialog(TfrxPrintOptions(), 1, choices));
        EXPECT_EQ(enabled, c.enabled) << c.name;
        frxFreePrinters();
    }
}

}  // namespace
