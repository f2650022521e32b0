// The print dialog over a recording printer back end: the typed page list and copies checked
// before the dialog closes, every choice read back, cancelling keeps the printer, print to file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/printing/RecordingBackend.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxText.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewWorkspace.h"
#include "report/output/frxPrintDialog.h"
#include "tests/report/output/HostedPreview.h"

namespace {

// Each case gives the typed text and the report's page count, and expects either an empty string
// (the list prints) or a message containing the given fragment. Only the fragment is compared, so
// the tail of a message, such as the last page number, may differ. With a page count of 0 only the
// upper bound is dropped: "2-,3" still fails there, because the open-range rule does not depend on
// the count.
TEST(PrintPageList, TypedListsAreCheckedWithCzechReasons) {
    struct Case {
        const char* text;
        int pageCount;
        const char* error;  // a part of the message; "" for a list that prints
    };
    // Spaces around numbers, commas and dashes are allowed ("1 - 3", "1, 2"). An open range like
    // "4-" or "20-" runs to the last page and passes even when it starts on that page. Reversed,
    // zero, out-of-range, empty and multi-dash items each get their own message, and "99999999999"
    // is reported as not a page number.
    const Case cases[] = {
        {"", 20, ""},
        {"1,3,5-12", 20, ""},
        {" 1, 3 , 5 - 12 ", 20, ""},
        {"7", 7, ""},
        {"4-", 20, ""},
        {"5-5", 20, ""},
        {"1,3,5-12", 0, ""},  // unknown page count: no upper check
        {"1,a,3", 20, "„a“ není číslo stránky"},
        {"x-3", 20, "„x“ není číslo stránky"},
        {"1.5", 20, "„1.5“ není číslo stránky"},
        {"12-5", 20, "Rozsah „12-5“ je obrácený; menší číslo se píše první (5-12)"},
        {"0", 20, "0 není číslo stránky"},
        {"0-3", 20, "0 není číslo stránky"},
        {"21", 20, "Stránka 21 neexistuje; poslední stránka je 20"},
        {"18-25", 20, "Stránka 25 neexistuje"},
        {"1,,3", 20, "chybí číslo"},
        {"1,", 20, "chybí číslo"},
        {"-3", 20, "„-3“ není rozsah stránek"},
        {"1-2-3", 20, "„1-2-3“ není rozsah stránek"},
        {"-", 20, "„-“ není rozsah stránek"},  // quoted as typed
        {"20-", 20, ""},
        {"2-,3", 20, "Rozsah „2-“ do poslední stránky smí stát jen na konci seznamu"},  // only the last item
        {"2-,3", 0, "Rozsah „2-“ do poslední stránky smí stát jen na konci seznamu"},
        {"1 2", 20, "„1 2“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,2)"},  // not page 12
        {"1 2", 2, "„1 2“ není seznam stránek"},
        {"1, 2", 20, ""},
        {"1 - 3", 20, ""},
        {"99999999999", 0, "není číslo stránky"},
    };
    for (const Case& c : cases) {
        // The checker returns the message itself, so an empty string is the only result that lets
        // the list print.
        const std::string error = frxCheckPageNumbers(c.text, c.pageCount);
        if (*c.error == 0) {
            EXPECT_EQ(error, "") << c.text;
        } else EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    // Copies allow surrounding spaces and large values. Every rejected input (zero, a negative,
    // empty text, a word, a comma decimal) gets the same message, and that message is compared
    // whole.
    for (const char* good : {"1", " 3 ", "120"}) EXPECT_EQ(frxCheckCopies(good), "") << good;
    for (const char* bad : {"0", "-2", "", "dva", "1,5"})
        EXPECT_EQ(frxCheckCopies(bad), "Počet kopií musí být celé číslo od 1 výše.") << bad;
}

// Two fixture printers; each showing of the dialog runs the test's answer.
class PrintDialogTest : public ::testing::Test {
protected:
    // Installs the two printers into the recording back end. frxFreePrinters runs after
    // SetPrintBackend so that the printer list the tests read comes from these two printers. The
    // tests below show the dialog starting on the first one, at index 0.
    void SetUp() override {
        TestKit::EnsureApplication();
        rec.AddPrinter({"Kancelář", "1. patro", true}, FixturePrinterCaps());
        rec.AddPrinter({"Sborovna", "ipp://sborovna", false}, FixturePrinterCaps());
        SetPrintBackend(&rec);
        frxFreePrinters();
        // Every file dialog is recorded and closed with OK. It is accepted only when FileAnswer is
        // non-empty, and then returns that path, so clearing FileAnswer acts as cancelling the
        // save dialog.
        SetDialogHook([this](TDialogCall& call) {
            Dialogs.push_back(call);
            call.Result = mrOk;
            call.Accepted = !FileAnswer.empty();
            call.Value = FileAnswer;
        });
        // Message boxes are recorded instead of shown and answered with OK, so validation messages
        // can be counted without blocking.
        SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            Errors.push_back(text);
            return IDOK;
        });
        // No modal loop runs: the form goes straight to Answer, which must close it by clicking a
        // button. Any form that is not a print dialog fails the test.
        SetShowModalHook([this](TCustomForm* form) {
            auto* d = dynamic_cast<TfrxPrintDialog*>(form);
            ASSERT_NE(d, nullptr);
            Answer(d);
        });
    }
    // Hooks come off before the printers are freed, and the printers are freed while rec is still
    // the installed back end.
    void TearDown() override {
        SetShowModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        SetDialogHook(nullptr);
        frxFreePrinters();
        SetPrintBackend(nullptr);
    }
    TRecordingBackend rec;
    // Set by each test before frxExecutePrintDialog; it runs inside the modal hook with the live
    // dialog.
    std::function<void(TfrxPrintDialog*)> Answer;
    // Every file dialog requested during a test, in order.
    std::vector<TDialogCall> Dialogs;
    std::vector<std::string> Errors;
    // Path the save dialog returns; empty means that dialog is cancelled.
    std::string FileAnswer;
};

TEST_F(PrintDialogTest, ChoicesAreFilledFromTheOptionsAndReadBackExactly) {
    TfrxPrintOptions options;
    options.Copies = 2;
    options.Collate = true;
    options.PageNumbers = "2-3";
    options.PrintPages = ppEven;
    options.Reverse = false;
    Answer = [](TfrxPrintDialog* d) {
        // Filled from the options, localised, the first printer current.
        EXPECT_EQ(d->GetCaption(), "Tisk");
        EXPECT_EQ(d->CopiesE->GetText(), "2");
        EXPECT_TRUE(d->CollateCB->GetChecked());
        EXPECT_EQ(d->PageNumbersE->GetText(), "2-3");
        // Item 2 is even pages and item 1 is odd pages, so ppEven shows as index 2, and picking
        // index 1 below comes back as ppOdd.
        EXPECT_EQ(d->PrintPagesCB->GetItemIndex(), 2);
        EXPECT_EQ(d->PrintPagesCB->GetText(), "Sudé stránky");
        EXPECT_EQ(d->TypeL1->GetCaption(), "Kancelář");
        EXPECT_EQ(d->WhereL1->GetCaption(), "1. patro");
        // The combo sits 11 pixels right of its label's right edge, so the Czech label pushes the
        // combo along instead of overlapping it.
        EXPECT_EQ(d->PrintPagesCB->GetLeft(), d->PrintL->GetLeft() + d->PrintL->GetWidth() + 11);
        // The user's choices.
        d->PrintersCB->SetItemIndex(1);
        d->PrintersCBClick(nullptr);
        EXPECT_EQ(d->WhereL1->GetCaption(), "ipp://sborovna");
        // One step up from the 2 filled in from the options gives the 3 expected in
        // choices.Copies.
        d->UpDown1->Step(btNext);
        // Clicking the label flips Collate from the options' true to false.
        TestKit::Click(d->CollateL, Point(3, 3));  // the label toggles the box
        d->PageNumbersE->SetFocus();  // entering the box chooses "Pages:"
        d->PageNumbersE->SetText("1,3,5-12");
        d->PrintPagesCB->SetItemIndex(1);
        d->ReverseCB->SetChecked(true);
        d->OkB->Click();
    };
    TfrxPrintChoices choices;
    // With 12 pages, the typed "5-12" is within range, so OK closes the dialog. The printer picked
    // at index 1 stays current after OK. No file dialog opens because print to file stays off.
    ASSERT_TRUE(frxExecutePrintDialog(options, 12, choices));
    EXPECT_EQ(choices.Copies, 3);
    EXPECT_FALSE(choices.Collate);
    EXPECT_EQ(choices.PageNumbers, "1,3,5-12");
    EXPECT_EQ(choices.PrintPages, ppOdd);
    EXPECT_TRUE(choices.Reverse);
    EXPECT_EQ(frxGetPrinters()->PrinterIndex(), 1);
    EXPECT_EQ(frxGetPrinters()->GetCurrentPrinter()->FileName(), "");
    EXPECT_TRUE(Dialogs.empty());

    // "Aktuální stránku" and "Vše" leave the typed list aside.
    for (bool current : {true, false}) {
        // Options still hold "2-3", which fills the box, yet both of these choices return an empty
        // PageNumbers.
        Answer = [current](TfrxPrintDialog* d) {
            (current ? d->CurPageRB : d->AllRB)->SetChecked(true);
            d->OkB->Click();
        };
        ASSERT_TRUE(frxExecutePrintDialog(options, 12, choices));
        EXPECT_EQ(choices.CurrentPage, current);
        EXPECT_EQ(choices.PageNumbers, "");
    }
}

// Choosing a printer makes it current at once, but Cancel restores the printer that was current
// before, index 0.
TEST_F(PrintDialogTest, CancelKeepsThePrinterAndBadInputKeepsTheDialogOpen) {
    TfrxPrintOptions options;
    Answer = [](TfrxPrintDialog* d) {
        d->PrintersCB->SetItemIndex(1);
        d->PrintersCBClick(nullptr);
        EXPECT_EQ(frxGetPrinters()->PrinterIndex(), 1);  // at once, as the user chose it
        d->CancelB->Click();
    };
    TfrxPrintChoices choices;
    EXPECT_FALSE(frxExecutePrintDialog(options, 5, choices));
    EXPECT_EQ(frxGetPrinters()->PrinterIndex(), 0);

    // A wrong page list or copies number is said and the dialog stays until it is mended.
    Answer = [this](TfrxPrintDialog* d) {
        d->PageNumbersRB->SetChecked(true);
        d->PageNumbersE->SetText("3-9");
        d->OkB->Click();
        EXPECT_EQ(d->GetModalResult(), mrNone);
        d->PageNumbersE->SetText("3-5");
        d->CopiesE->SetText("0");
        d->OkB->Click();
        EXPECT_EQ(d->GetModalResult(), mrNone);
        d->CopiesE->SetText("2");
        ASSERT_EQ(Errors.size(), 2u);
        d->OkB->Click();
    };
    ASSERT_TRUE(frxExecutePrintDialog(options, 5, choices));
    ASSERT_EQ(Errors.size(), 2u);
    // The dialog shows the full sentence, ending with a period, where the table test matched only
    // a fragment.
    EXPECT_EQ(Errors[0], "Stránka 9 neexistuje; poslední stránka je 5.");
    EXPECT_EQ(Errors[1], "Počet kopií musí být celé číslo od 1 výše.");
    EXPECT_EQ(choices.PageNumbers, "3-5");
    EXPECT_EQ(choices.Copies, 2);
}

// With print to file ticked, OK opens one save dialog. Its path without an extension gets ".prn"
// appended. On the second run FileAnswer is empty, so the save dialog is not accepted: printing is
// cancelled and the printer's file name is cleared.
TEST_F(PrintDialogTest, PrintToFileForcesPrnAndCancellingTheFileDialogCancelsPrinting) {
    TfrxPrintOptions options;
    Answer = [](TfrxPrintDialog* d) {
        d->FileCB->SetChecked(true);
        d->OkB->Click();
    };
    TfrxPrintChoices choices;
    FileAnswer = "/tmp/vysvedceni/report";
    ASSERT_TRUE(frxExecutePrintDialog(options, 5, choices));
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Kind, TDialogCall::dkSave);
    EXPECT_EQ(frxGetPrinters()->GetCurrentPrinter()->FileName(), "/tmp/vysvedceni/report.prn");

    FileAnswer.clear();
    EXPECT_FALSE(frxExecutePrintDialog(options, 5, choices));
    EXPECT_EQ(frxGetPrinters()->GetCurrentPrinter()->FileName(), "");
}

// Once registered, printing a prepared report asks through this dialog: the report's print
// options fill it, "Aktuální stránku" prints the page the preview shows, "Obrácené pořadí str."
// turns the order of the pages round, cancelling refuses the print.
TEST_F(PrintDialogTest, TheRegisteredPrintHookAsksThroughTheDialog) {
    // The registered function is saved and restored on scope exit, even when an assertion leaves
    // early. Clearing it first shows that frxRegisterPrintDialog installs it.
    const TfrxPrintDialogFunc previous = frxPrintDialogClass();
    auto restore = OnScopeExit([&] { frxPrintDialogClass() = previous; });
    frxPrintDialogClass() = nullptr;
    frxRegisterPrintDialog();
    ASSERT_TRUE(frxPrintDialogClass());

    // A real preview of four pages, moved to the third by its keys.
    TfrxReport report;
    report.GetEngineOptions()->SilentMode = true;
    // Four report pages, each with one single-row band and one memo, prepare into the four preview
    // pages asserted below.
    for (int n = 1; n <= 4; ++n) {
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page" + std::to_string(n));
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData" + std::to_string(n));
        band->SetBounds(0, 0, 718, 40);
        band->SetRowCount(1);
        auto* memo = new TfrxMemoView(band);
        memo->SetName("Memo" + std::to_string(n));
        memo->SetBounds(0, 0, 400, 20);
        memo->SetText("Strana " + std::to_string(n));
    }
    ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
    ASSERT_EQ(report.PreviewPages()->GetCount(), 4);
    THostedPreview hosted(report);
    TfrxPreview* preview = hosted.Preview;
    preview->SetFocus();
    TestKit::ProcessEvents();
    // Two Ctrl+PageDown presses move the preview from page 1 to page 3.
    TestKit::Key(Qt::Key_PageDown, Qt::ControlModifier);
    TestKit::Key(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(preview->GetPageNo(), 3);
    // These copies must appear in the dialog as "2", which shows that the report's print options
    // fill it.
    report.GetPrintOptions()->Copies = 2;
    std::string printed;  // the pages drawn, in order
    // Each printed page reports its number; with four pages every number is one digit, so the
    // string reads back the order. Example: both copies reversed give "43214321".
    report.OnProgress = [&printed](TfrxReport*, TfrxProgressType type, int n) {
        if (type == ptPrinting) printed += std::to_string(n);
    };
    // The range and "Obrácené pořadí str." clicked, then OK; the pages drawn read back.
    struct Case {
        const char* What;
        bool Current;  // "Aktuální stránku", else "Vše"
        bool Reverse;
        const char* Printed;  // in both collated copies
    } cases[] = {
        {"Aktuální stránku, Obrácené pořadí", true, true, "33"},
        {"Vše, Obrácené pořadí", false, true, "43214321"},
        {"Vše", false, false, "12341234"},
    };
    int shown = 0;  // print windows
    // A click on the preview's page, then Ctrl+P.
    const auto ctrlP = [&] {
        // Clicks mid-width, 200 pixels down the workspace so that the preview has focus when
        // Ctrl+P is pressed.
        TestKit::Click(preview->Workspace(), TPoint{preview->Workspace()->GetWidth() / 2, 200});
        TestKit::ProcessEvents();
        TestKit::Key(Qt::Key_P, Qt::ControlModifier);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Answer = [&c, &shown](TfrxPrintDialog* d) {
            ++shown;
            EXPECT_EQ(d->CopiesE->GetText(), "2");
            EXPECT_FALSE(d->ReverseCB->GetChecked());
            // Each click lands half the control's height from its top-left corner, which stays
            // inside the control whatever its width.
            std::vector<TControl*> clicks{c.Current ? d->CurPageRB : d->AllRB};
            if (c.Reverse) clicks.push_back(d->ReverseCB);
            for (TControl* control : clicks)
                TestKit::Click(control, TPoint{control->GetHeight() / 2, control->GetHeight() / 2});
            EXPECT_EQ(d->ReverseCB->GetChecked(), c.Reverse);
            TestKit::Click(d->OkB, TPoint{d->OkB->GetHeight() / 2, d->OkB->GetHeight() / 2});
        };
        // Taken before printing, so exactly one new job can be asserted.
        const size_t jobs = rec.Jobs().size();
        printed.clear();
        shown = 0;
        ctrlP();
        ASSERT_EQ(shown, 1) << "the print window";
        ASSERT_EQ(rec.Jobs().size(), jobs + 1);
        EXPECT_EQ(printed, c.Printed);
        // One recorded page per digit: 2 for the current page in two copies, 8 for all four pages
        // twice.
        EXPECT_EQ(rec.Jobs().back().Pages.size(), std::string(c.Printed).size());
        EXPECT_EQ(preview->GetPageNo(), 3) << "printing keeps the page shown";
    }

    // Cancelling the dialog must leave no job and draw no page.
    Answer = [&shown](TfrxPrintDialog* d) {
        ++shown;
        TestKit::Click(d->CancelB, TPoint{d->CancelB->GetHeight() / 2, d->CancelB->GetHeight() / 2});
    };
    printed.clear();
    shown = 0;
    const size_t jobs = rec.Jobs().size();
    ctrlP();
    EXPECT_EQ(shown, 1) << "the print window";
    EXPECT_EQ(rec.Jobs().size(), jobs);
    EXPECT_EQ(printed, "");
}

}  // namespace
