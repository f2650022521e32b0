// One rule for a typed page list in the three windows that take one: the print dialog, "Export do
// PDF" and "Export do Excelu". The list typed into the real "Stránky:" edit of a one-page report
// gets the same verdict and the same words in each, given when OK is clicked: a refused list keeps
// the window open, so no page is printed and no file is asked for. Typing selects "Stránky:".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "report/output/frxPrintDialog.h"
#include "tests/common/OfficePrinter.h"
#include "tests/report/output/OneMemoReport.h"

namespace {

class PageListWindows : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        previous = frxPrintDialogClass();
        frxRegisterPrintDialog();
        SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            Boxes.push_back(text);
            return IDOK;
        });
        // The save dialog is asked and cancelled: the export ends there.
        SetDialogHook([this](TDialogCall& call) {
            EXPECT_EQ(call.Kind, TDialogCall::dkSave);
            ++SaveAsked;
            call.Accepted = false;
        });
        report.GetEngineOptions()->SilentMode = true;
        BuildOneMemoReport(report);
        ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
        ASSERT_EQ(report.PreviewPages()->GetCount(), 1);
    }
    void TearDown() override {
        SetShowModalHook(nullptr);
        SetDialogHook(nullptr);
        SetMessageBoxHandler(nullptr);
        frxPrintDialogClass() = previous;
    }

    enum TWindow { Print, Pdf, Excel };
    struct TVerdict {
        bool Taken = false;  // the window closed with OK
        std::string Said;  // the box's text when refused
        bool Selected = false;  // "Stránky:" after typing
        bool AllFirst = false;  // "Vše" before typing
        int SaveAsked = 0;
        int Jobs = 0;
    };
    // Opens the window as the preview's button does, types list into "Stránky:" with the keys
    // and clicks OK; a refused list is left with Storno.
    TVerdict Try(TWindow window, const std::string& list) {
        TVerdict v;
        SetShowModalHook([&](TCustomForm* form) {
            auto* edit = dynamic_cast<TEdit*>(form->FindComponent("PageNumbersE"));
            auto* pages = dynamic_cast<TRadioButton*>(form->FindComponent("PageNumbersRB"));
            auto* all = dynamic_cast<TRadioButton*>(form->FindComponent("AllRB"));
            auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
            auto* cancel = dynamic_cast<TButton*>(form->FindComponent("CancelB"));
            ASSERT_TRUE(edit && pages && all && ok && cancel);
            v.AllFirst = all->GetChecked();
            edit->SetFocus();
            TestKit::ProcessEvents();
            TestKit::Key(Qt::Key_Home);
            TestKit::Key(Qt::Key_End, Qt::ShiftModifier);
            for (char ch : list) TestKit::Key(QChar::toUpper(char32_t(ch)), Qt::NoModifier, std::string(1, ch));
            EXPECT_EQ(edit->GetText(), list);
            v.Selected = pages->GetChecked();
            const size_t boxes = Boxes.size();
            TestKit::Click(ok, TPoint{ok->GetWidth() / 2, ok->GetHeight() / 2});
            v.Taken = form->GetModalResult() == mrOk;
            if (Boxes.size() > boxes) v.Said = Boxes.back();
            if (!v.Taken) TestKit::Click(cancel, TPoint{cancel->GetWidth() / 2, cancel->GetHeight() / 2});
        });
        const int saves = SaveAsked;
        const size_t jobs = printers.Jobs().size();
        TfrxCustomPreviewPages* prepared = Shown->PreviewPages();
        if (window == Print) {
            prepared->Print();
        } else if (window == Pdf) {
            TfrxPDFExport pdf(nullptr);
            prepared->Export(&pdf);
        } else {
            TfrxXLSExport xls(nullptr);
            prepared->Export(&xls);
        }
        SetShowModalHook(nullptr);
        v.SaveAsked = SaveAsked - saves;
        v.Jobs = int(printers.Jobs().size() - jobs);
        return v;
    }

    testsupport::TOfficePrinter printers;
    TfrxPrintDialogFunc previous;
    TfrxReport report;
    TfrxReport* Shown = &report;  // the report whose windows Try opens
    std::vector<std::string> Boxes;
    int SaveAsked = 0;
};

TEST_F(PageListWindows, PrintAndBothExportsGiveOneVerdictInOneWording) {
    struct Case {
        const char* List;
        const char* Said;  // "": taken
    } cases[] = {
        {"5", "Stránka 5 neexistuje; poslední stránka je 1."},
        {"1,5", "Stránka 5 neexistuje; poslední stránka je 1."},
        {"-1", "„-1“ není rozsah stránek; rozsah se píše jako 5-12."},
        {"2-", "Stránka 2 neexistuje; poslední stránka je 1."},
        {"0", "Stránky se číslují od 1; 0 není číslo stránky."},
        {"x", "„x“ není číslo stránky."},
        {"1,,1", "V seznamu stránek chybí číslo mezi čárkami."},
        {"1-1", ""},
        {"1-", ""},
        {" 1", ""},
        {"1 1", "„1 1“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,1)."},
        {"1, 1", ""},
        {"1 - 1", ""},
        {"1 -", ""},
        {"1-,1", "Rozsah „1-“ do poslední stránky smí stát jen na konci seznamu."},
    };
    const char* names[] = {"print", "PDF", "Excel"};
    for (const Case& c : cases)
        for (TWindow w : {Print, Pdf, Excel}) {
            const std::string what = std::string(names[w]) + " \"" + c.List + "\"";
            const TVerdict v = Try(w, c.List);
            const bool taken = !*c.Said;
            EXPECT_TRUE(v.Selected) << what << ": typing selects \"Stránky:\"";
            EXPECT_EQ(v.Taken, taken) << what;
            EXPECT_EQ(v.Said, c.Said) << what;
            // A refused list asks for no file and prints nothing.
            EXPECT_EQ(v.SaveAsked, w != Print && taken ? 1 : 0) << what;
            EXPECT_EQ(v.Jobs, w == Print && taken ? 1 : 0) << what;
            if (w != Print) EXPECT_TRUE(v.AllFirst) << what << ": \"Vše\" until the list is typed";
        }
    EXPECT_TRUE(report.ErrorList->Count() == 0) << report.ErrorList->Text();
}

// On a report of 14 pages a blank between two digits is no page 12: "1 2" is refused in each
// window with the same words, quoting the list as typed, and nothing is printed or saved, while
// blanks beside commas and dashes leave the list as it reads without them.
TEST_F(PageListWindows, ABlankBetweenDigitsIsRefusedOnALongReportToo) {
    TfrxReport longReport;
    longReport.GetEngineOptions()->SilentMode = true;
    auto* band = dynamic_cast<TfrxMasterData*>(BuildOneMemoReport(longReport)->GetParent());
    ASSERT_NE(band, nullptr);
    band->SetRowCount(14);
    band->StartNewPage = true;  // one row a page
    ASSERT_TRUE(longReport.PrepareReport(true)) << longReport.ErrorList->Text();
    ASSERT_EQ(longReport.PreviewPages()->GetCount(), 14);
    Shown = &longReport;
    struct Case {
        const char* List;
        const char* Said;  // "": taken
        size_t Printed;  // the job's pages, when taken
    } cases[] = {
        {"1 2", "„1 2“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,2).", 0},
        {"3,1 4", "„3,1 4“ není seznam stránek; čísla se oddělují čárkou, ne mezerou (1,4).", 0},
        {"2-,14", "Rozsah „2-“ do poslední stránky smí stát jen na konci seznamu.", 0},
        {"1, 2", "", 2},
        {"1 - 3", "", 3},
        {"11 ,13 -", "", 3},
    };
    const char* names[] = {"print", "PDF", "Excel"};
    for (const Case& c : cases)
        for (TWindow w : {Print, Pdf, Excel}) {
            const std::string what = std::string(names[w]) + " \"" + c.List + "\"";
            const size_t jobs = printers.Jobs().size();
            const TVerdict v = Try(w, c.List);
            const bool taken = !*c.Said;
            EXPECT_EQ(v.Taken, taken) << what;
            EXPECT_EQ(v.Said, c.Said) << what;
            EXPECT_EQ(v.SaveAsked, w != Print && taken ? 1 : 0) << what;
            EXPECT_EQ(v.Jobs, w == Print && taken ? 1 : 0) << what;
            if (w == Print && v.Jobs == 1) EXPECT_EQ(printers.Jobs()[jobs].Pages.size(), c.Printed) << what;
        }
}

}  // namespace
