// A filled-in card printed as the user prints it: "Tisk vysv. 2 strany" in the print window, the
// print dialog confirmed for each side, two jobs on a private CUPS queue. The PDFs that come out
// are read back: every text of the card stands where the template puts it, within 1 mm.

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <QtGui/QImage>

#include "app/UFTisk.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxPrintDialog.h"
#include "report/output/frxPrinterProperties.h"
#include "tests/app/CardFixture.h"
#include "tests/common/PrivateCups.h"
#include "tests/report/output/PdfTestUtil.h"
#include "tests/common/Scratch.h"

namespace apptest {
namespace {

constexpr double kPt = 72 / 25.4;  // points per millimetre
constexpr double kPx = 25.4 / 96;  // millimetres per report pixel

// Where a one-line text of a prepared page must come out: the edge or middle its alignment
// fixes, in millimetres from the paper's top left.
struct TPlace {
    std::string Name, Text;
    TfrxHAlign HAlign;
    TfrxVAlign VAlign;
    double X, Y;
};

std::vector<TPlace> Places(TfrxReport* report) {
    std::vector<TPlace> places;
    TfrxReportPage* page = report->PreviewPages()->GetPage(0);
    TList* all = page->GetAllObjects();
    for (int i = 0; i < all->Count(); ++i) {
        auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i)));
        if (!m || !m->GetVisible()) continue;
        const std::string text = Trim(m->GetText());
        if (text.empty() || text.find('\n') != std::string::npos) continue;
        const double left = page->LeftMargin + m->GetAbsLeft() * kPx, top = page->TopMargin + m->GetAbsTop() * kPx;
        const double w = m->GetWidth() * kPx, h = m->GetHeight() * kPx;
        const double x = m->HAlign == haRight ? left + w - m->GapX * kPx
            : m->HAlign == haCenter           ? left + w / 2
                                              : left + m->GapX * kPx;
        const double y = m->VAlign == vaBottom ? top + h - m->GapY * kPx
            : m->VAlign == vaCenter            ? top + h / 2
                                               : top + m->GapY * kPx;
        places.push_back({m->GetName(), text, m->HAlign, m->VAlign, x, y});
    }
    return places;
}

// The distance in millimetres from place to the nearest run of PDF words that spells its text.
double Distance(const TPlace& place, const std::vector<testsupport::TPrivateCups::TWord>& words) {
    std::vector<std::string> want;
    for (size_t at = 0; at < place.Text.size();) {
        const size_t space = place.Text.find(' ', at);
        const std::string word = place.Text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        if (!word.empty()) want.push_back(word);
        at = space == std::string::npos ? place.Text.size() : space + 1;
    }
    double best = 1e9;
    for (size_t i = 0; i + want.size() <= words.size(); ++i) {
        bool match = true;
        for (size_t k = 0; k < want.size() && match; ++k) match = words[i + k].Text == want[k];
        if (!match) continue;
        const auto& first = words[i];
        const auto& last = words[i + want.size() - 1];
        const double x = (place.HAlign == haRight           ? last.XMax
                                 : place.HAlign == haCenter ? (first.XMin + last.XMax) / 2
                                                            : first.XMin) /
            kPt;
        const double y = (place.VAlign == vaBottom          ? first.YMax
                                 : place.VAlign == vaCenter ? (first.YMin + first.YMax) / 2
                                                            : first.YMin) /
            kPt;
        best = std::min(best, std::hypot(x - place.X, y - place.Y));
    }
    return best;
}

TEST_F(FilledCardTest, BothSidesPrintToCupsWithEveryTextWhereTheTemplatePutsIt) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(cups.Start(KAROMIL_TEST_PPD)) << cups.Error;
    auto forgetPrinters = OnScopeExit([] { frxFreePrinters(); });
    frxFreePrinters();
    Start();

    std::vector<TPlace> sides[2];
    std::vector<std::string> printers;
    TModalScript script;
    AnswerHalfYear(script, 4, true);  // each side prepared here, then printed
    for (int side = 0; side < 2; ++side)
        script.On("frxPrintDialog", [&](TCustomForm* form) {
            auto* dialog = static_cast<TfrxPrintDialog*>(form);
            printers.push_back(dialog->PrintersCB->GetText());
            Press(dialog->OkB);
        });
    InPrintWindow(
        [&](TFTisk* f) {
            // What each side must show, prepared as the print prepares it.
            for (int side = 0; side < 2; ++side) {
                TEdit* line = side == 0 ? f->FormularFront : f->FormularBack;
                ASSERT_TRUE(f->frxReport1->LoadFromFile(TFTisk::TemplatePath(line->GetText())));
                ASSERT_TRUE(f->frxReport1->PrepareReport(true)) << f->frxReport1->ErrorList->Text();
                sides[side] = Places(f->frxReport1);
            }
            Press(f->bbTiskVysv2);
        },
        script);
    EXPECT_EQ(printers, (std::vector<std::string>{"Karomil", "Karomil"}));
    ASSERT_TRUE(cups.WaitForJobs(2)) << cups.Error;
    const std::vector<std::string> jobs = cups.JobFiles();
    ASSERT_EQ(jobs.size(), 2u);

    for (int side = 0; side < 2; ++side) {
        const std::string info = cups.Info(jobs[size_t(side)]);
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+1\\n"))) << info;
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        const auto words = cups.Words(jobs[size_t(side)]);
        ASSERT_GT(sides[side].size(), 20u) << "side " << side;
        for (const TPlace& place : sides[side])
            EXPECT_LE(Distance(place, words), 1.0) << "side " << side << ": " << place.Name << " \"" << place.Text
                                                   << "\" expected at " << place.X << ", " << place.Y << " mm";
    }
    // The card's own data is among what was checked.
    auto has = [&](int side, const std::string& name, const std::string& text) {
        for (const TPlace& p : sides[side])
            if (p.Name == name) return p.Text == text;
        return false;
    };
    for (auto [name, text] : std::vector<std::pair<std::string, std::string>>{{"Jmeno", "Růžena Čermáková"},
             {"Trida", "4.B"}, {"SkolniRok", "Školní rok 2025/2026"}, {"Znamka1A", "výborný"},
             {"Znamka1B", "chvalitebný"}, {"Znamka2A", "dobrý"}, {"Znamka2B", "dostatečný"},
             {"ZnamkaChovA", "velmi dobré"}, {"ZnamkaChovB", "uspokojivé"}})
        EXPECT_TRUE(has(0, name, text)) << name;
    for (auto [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"ZamHodinyOmlA", "12"}, {"ZamHodinyNeomlB", "3"}, {"CelkHodnA", "prospěla"}})
        EXPECT_TRUE(has(1, name, text)) << name;
}

// "Tisk vysvědčení" of a card at the end of the first half-year: the half-year dialog left at
// its first choice, the job comes out under the template's report name and its text holds the
// first half-year's grades and none of the second's.
TEST_F(FilledCardTest, AFirstHalfYearCardPrintsWithoutTheSecondsGradesUnderTheReportsName) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(cups.Start(KAROMIL_TEST_PPD)) << cups.Error;
    auto forgetPrinters = OnScopeExit([] { frxFreePrinters(); });
    frxFreePrinters();
    Start();
    TModalScript script;
    AnswerHalfYear(script);
    script.On("frxPrintDialog", [](TCustomForm* form) { Press(static_cast<TfrxPrintDialog*>(form)->OkB); });
    InPrintWindow([](TFTisk* f) { Press(f->bPrint); }, script);
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Error;
    const std::string text = cups.Text(cups.Output);
    for (const char* first : {"Růžena Čermáková", "velmi dobré", "výborný", "dobrý"})
        EXPECT_NE(text.find(first), std::string::npos) << first << " in\n" << text;
    for (const char* second : {"uspokojivé", "chvalitebný", "dostatečný"})
        EXPECT_EQ(text.find(second), std::string::npos) << second << " in\n" << text;

    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Karomil", 0, CUPS_WHICHJOBS_COMPLETED);
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(jobs[0].title, "Vysvědčení – přední strana");
    cupsFreeJobs(n, jobs);
}

// The card's dotted underlines come out of the printer dotted, as the preview draws them: the
// CUPS job's page rendered at 96 dpi shows dots and gaps along each of them.
TEST_F(FilledCardTest, ThePrintedCardsDottedUnderlinesAreDotted) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    if (!pdftest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_TRUE(cups.Start(KAROMIL_TEST_PPD)) << cups.Error;
    auto forgetPrinters = OnScopeExit([] { frxFreePrinters(); });
    frxFreePrinters();
    Start();
    struct TUnderline {
        double X, Y, Width;  // millimetres from the paper's top left
    };
    std::vector<TUnderline> dotted;
    TModalScript script;
    AnswerHalfYear(script, 2);
    script.On("frxPrintDialog", [](TCustomForm* form) { Press(static_cast<TfrxPrintDialog*>(form)->OkB); });
    InPrintWindow(
        [&](TFTisk* f) {
            ASSERT_TRUE(f->frxReport1->LoadFromFile(TFTisk::TemplatePath(f->FormularFront->GetText())));
            ASSERT_TRUE(f->frxReport1->PrepareReport(true));
            TfrxReportPage* page = f->frxReport1->PreviewPages()->GetPage(0);
            TList* all = page->GetAllObjects();
            for (int i = 0; i < all->Count(); ++i) {
                auto* line = dynamic_cast<TfrxLineView*>(static_cast<TfrxComponent*>(all->Items(i)));
                if (line && line->GetFrame()->Style == fsDot && line->GetHeight() == 0)
                    dotted.push_back({page->LeftMargin + line->GetAbsLeft() * kPx,
                        page->TopMargin + line->GetAbsTop() * kPx, line->GetWidth() * kPx});
            }
            Press(f->bPrint);
        },
        script);
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Error;
    ASSERT_GE(dotted.size(), 5u) << "the front template's dotted underlines";
    const std::string job = cups.JobFiles().at(0);
    const std::string png = scratch::ShotPath("karomil-cups-dotted-underlines");
    pdftest::Run("pdftoppm -r 96 -png -f 1 -l 1 -singlefile " + job + " " + png);
    pdftest::Run("pdftoppm -r 96 -gray -f 1 -l 1 -singlefile " + job + " " + png);
    QImage page(QString::fromStdString(png + ".pgm"));
    ASSERT_FALSE(page.isNull());
    constexpr double kDots = 96 / 25.4;
    for (const TUnderline& u : dotted) {
        // The row with the most ink near the line, then ink and paper along it.
        const int x0 = int(u.X * kDots) + 4, x1 = int((u.X + u.Width) * kDots) - 4, y = int(std::lround(u.Y * kDots));
        int best = y, bestInk = -1;
        for (int row = y - 4; row <= y + 4; ++row) {
            int ink = 0;
            for (int x = x0; x < x1; ++x) ink += 255 - qGray(page.pixel(x, row));
            if (ink > bestInk) bestInk = ink, best = row;
        }
        int inked = 0, changes = 0;
        for (int x = x0; x < x1; ++x) {
            const bool here = qGray(page.pixel(x, best)) < 160;
            inked += here;
            if (x > x0) changes += here != (qGray(page.pixel(x - 1, best)) < 160);
        }
        EXPECT_GT(inked, (x1 - x0) / 5) << "no line at " << u.Y << " mm";
        EXPECT_GT(changes, (x1 - x0) / 6) << "the underline at " << u.Y << " mm is not dotted";
    }
}

// "Vlastnosti..." over the CUPS queue: the queue's own papers, sources and sides in the
// properties dialog; the card goes out on what was chosen there, in two copies.
TEST_F(FilledCardTest, ThePrinterPropertiesOfACupsQueueDecideTheJob) {
    testsupport::TPrivateCups cups;
    KAROMIL_CUPS_OR_SKIP(cups);
    ASSERT_TRUE(cups.Start(KAROMIL_TEST_PPD)) << cups.Error;
    auto forgetPrinters = OnScopeExit([] { frxFreePrinters(); });
    frxFreePrinters();
    Start();
    TModalScript script;
    AnswerHalfYear(script);
    script.On("frxPrintDialog", [](TCustomForm* form) {
        auto* d = static_cast<TfrxPrintDialog*>(form);
        ASSERT_TRUE(d->PropButton->GetEnabled());
        Press(d->PropButton);
        EXPECT_EQ(d->CopiesE->GetText(), "2");
        Press(d->OkB);
    });
    script.On("frxPrinterPropertiesForm", [](TCustomForm* form) {
        auto* f = static_cast<TfrxPrinterPropertiesForm*>(form);
        auto items = [](TComboBox* box) {
            std::vector<std::string> v;
            for (int i = 0; i < box->GetItems()->Count(); ++i) v.push_back(box->GetItems()->Strings(i));
            return v;
        };
        const std::vector<std::string> papers = items(f->PaperCB), bins = items(f->BinCB), sides = items(f->DuplexCB);
        EXPECT_EQ(papers, (std::vector<std::string>{"Podle sestavy", "A4", "Letter"}));
        EXPECT_EQ(sides.size(), 4u) << "the queue prints on both sides";
        ASSERT_EQ(bins.size(), 4u);  // as the report says, the default (auto), tray 1 and manual
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"); dir && *dir) {
            TestKit::ProcessEvents();
            TestKit::Grab(f).save(QString::fromStdString(std::string(dir) + "/printer-properties-cups.png"));
        }
        f->PaperCB->SetItemIndex(2);
        f->BinCB->SetItemIndex(3);  // the queue's manual feed
        f->DuplexCB->SetItemIndex(2);
        f->CopiesUD->SetPosition(2);
        Press(f->OkB);
    });
    InPrintWindow([](TFTisk* f) { Press(f->bPrint); }, script);
    ASSERT_TRUE(cups.WaitForJobs(1)) << cups.Error;
    const std::vector<int> ids = cups.JobIds();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(cups.JobAttribute(ids[0], "media"), "na_letter_8.5x11in");
    EXPECT_EQ(cups.JobAttribute(ids[0], "media-source"), "manual");
    EXPECT_EQ(cups.JobAttribute(ids[0], "sides"), "two-sided-long-edge");
    EXPECT_NE(cups.Text(cups.Output).find("Růžena Čermáková"), std::string::npos);
}

}  // namespace
}  // namespace apptest
