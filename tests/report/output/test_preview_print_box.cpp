// The preview's print with nothing to print: "Sudé stránky" of a list of odd pages, "Liché
// stránky" of even ones, chosen in the real print dialog. The box that says so stands over the
// painted page (white paper with its text), not over a grey workspace, and the page stays after.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxErrorBoxHook.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxErrorBox.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewWorkspace.h"
#include "report/output/frxPrintDialog.h"
#include "tests/common/OfficePrinter.h"
#include "tests/report/output/HostedPreview.h"

namespace {

// Two A4 pages, each one band with a line of large text across its top.
void BuildTwoPages(TfrxReport& report) {
    for (int p = 1; p <= 2; ++p) {
        auto* page = new TfrxReportPage(&report);
        page->SetName("Page" + std::to_string(p));
        page->SetPaperSize(9);
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData" + std::to_string(p));
        band->SetBounds(0, 0, 718, 200);
        band->SetRowCount(1);
        auto* memo = new TfrxMemoView(band);
        memo->SetName("Memo" + std::to_string(p));
        memo->SetBounds(0, 0, 718, 200);
        memo->GetFont()->SetSize(48);
        memo->GetFont()->SetStyle(TFontStyles{fsBold});
        memo->SetText("Strana " + std::to_string(p) + " MMMM");
    }
}

// What the preview's workspace shows: the share of white paper and the count of dark (text)
// pixels.
struct TSeen {
    double Paper = 0;
    int Dark = 0;
};
TSeen Seen(TControl* workspace) {
    const QImage shot = TestKit::Grab(workspace);
    TSeen s;
    int white = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (c == qRgb(255, 255, 255)) ++white;
            else if (qGray(c) < 96) ++s.Dark;
        }
    if (!shot.isNull()) s.Paper = double(white) / (shot.width() * shot.height());
    return s;
}

TEST(PreviewPrintBox, NothingToPrintIsSaidOverThePaintedPage) {
    TestKit::EnsureApplication();
    testsupport::TOfficePrinter printers;
    const TfrxPrintDialogFunc previous = frxPrintDialogClass();
    frxRegisterPrintDialog();
    frxRegisterErrorBox();
    auto restore = OnScopeExit([&] {
        SetShowModalHook(nullptr);
        SetMessageBoxHandler(nullptr);
        frxPrintDialogClass() = previous;
        frxErrorBoxHook() = nullptr;
    });

    TfrxReport report;
    report.GetEngineOptions()->SilentMode = false;
    BuildTwoPages(report);
    ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
    THostedPreview hosted(report);
    TfrxPreview* preview = hosted.Preview;
    TestKit::ProcessEvents();
    TControl* workspace = preview->Workspace();
    const TSeen before = Seen(workspace);
    ASSERT_GT(before.Paper, 0.2);
    ASSERT_GT(before.Dark, 200);

    struct Case {
        const char* Pages;  // typed into "Stránky:"
        int Kind;  // the row of "Všechny stránky", "Liché stránky", "Sudé stránky"
        const char* Said;
    } cases[] = {
        {"1", 2, "Mezi vybranými stránkami není žádná sudá. Nic nebylo vytištěno."},
        {"2", 1, "Mezi vybranými stránkami není žádná lichá. Nic nebylo vytištěno."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pages);
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfrxPrintDialog*>(form);
            ASSERT_NE(d, nullptr);
            d->PageNumbersE->SetFocus();
            TestKit::ProcessEvents();
            for (char ch : std::string(c.Pages)) TestKit::Key(ch, Qt::NoModifier, std::string(1, ch));
            EXPECT_TRUE(d->PageNumbersRB->GetChecked());
            // The odd/even list with the keys, from its first row.
            d->PrintPagesCB->SetFocus();
            TestKit::ProcessEvents();
            for (int i = 0; i < c.Kind; ++i) TestKit::Key(Qt::Key_Down);
            EXPECT_EQ(d->PrintPagesCB->GetItemIndex(), c.Kind);
            TestKit::Click(d->OkB, TPoint{d->OkB->GetWidth() / 2, d->OkB->GetHeight() / 2});
        });
        std::vector<std::string> said;
        TSeen behind;
        bool locked = true;
        SetMessageBoxHandler([&](const std::string& text, const std::string&, UINT) {
            said.push_back(text);
            TestKit::ProcessEvents();  // whatever the preview paints meanwhile
            behind = Seen(workspace);
            locked = preview->Locked;
            return IDOK;
        });
        const size_t jobs = printers.Jobs().size();
        preview->Print();
        EXPECT_EQ(printers.Jobs().size(), jobs);
        EXPECT_EQ(said, std::vector<std::string>{c.Said});
        EXPECT_FALSE(locked);
        EXPECT_GT(behind.Paper, 0.2) << "the page behind the box";
        EXPECT_GT(behind.Dark, 200) << "its text behind the box";
        TestKit::ProcessEvents();
        const TSeen after = Seen(workspace);
        EXPECT_GT(after.Paper, 0.2);
        EXPECT_GT(after.Dark, 200);
    }
}

}  // namespace
