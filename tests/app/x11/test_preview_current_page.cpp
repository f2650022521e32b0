// Under a real window manager: the preview's current page where the view cannot scroll it to
// the top and after the window manager restores the maximised window. A report of 16 pages, the
// preview opened maximised on the 1280 x 1024 screen; the page read back from the status bar, the
// page box and the page the view shows. With $KAROMIL_SHOT_DIR the screen is kept as proof.

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPreviewWorkspace.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/report/output/OneMemoReport.h"

namespace {

constexpr int kPages = 16;

class TPreviewOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        previousWindow = frxPreviewWindow();
        frxRegisterPreview();
        report.GetEngineOptions()->SilentMode = true;
        report.ShowProgress = false;
        report.GetPreviewOptions()->Modal = false;
        report.GetPreviewOptions()->Maximized = true;
        for (int n = 1; n <= kPages; ++n) {
            const std::string s = std::to_string(n);
            auto* text = new TfrxMemoView(AddBandPage(report, n, 80));
            text->SetName("Text" + s);
            text->SetBounds(0, 0, 718, 60);
            text->GetFont()->SetHeight(-48);
            text->SetText("Strana " + s);
        }
        ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
        ASSERT_EQ(report.PreviewPages()->GetCount(), kPages);
    }
    void TearDown() override {
        if (Form) {
            Form->Close();
            TestKit::ProcessEvents();
        }
        frxPreviewWindow() = previousWindow;
    }

    // The preview window as the program opens it, maximised by the window manager and active.
    ::testing::AssertionResult Open() {
        report.ShowPreparedReport();
        Form = dynamic_cast<TfrxPreviewForm*>(report.PreviewForm);
        if (!Form) return ::testing::AssertionFailure() << "no preview window";
        if (auto up = x11test::BringUp(Form); !up) return up;
        if (!TestKit::WaitFor([this] { return Maximized() && Form->GetWidth() > 1000; }))
            return ::testing::AssertionFailure() << "never maximised";
        return ::testing::AssertionSuccess();
    }
    bool Maximized() const { return (Form->OuterWidget()->windowState() & Qt::WindowMaximized) != 0; }
    TfrxPreview* Preview() const { return Form->Preview(); }

    // A real click in the middle of the control.
    static void ClickOn(TControl* c) {
        const TPoint p = c->ClientToScreen(TPoint{c->GetWidth() / 2, c->GetHeight() / 2});
        x11test::ClickAt(p.X, p.Y);
    }
    std::string Status() const { return Form->StatusBar->GetPanels()->Items(0)->GetText(); }
    // The part of the workspace's height the page covers, in pixels.
    int ShownHeight(int page) const {
        TfrxPreviewWorkspace* ws = Preview()->Workspace();
        const TRect r = ws->PageList()->GetPageBounds(page - 1, ws->GetClientWidth(), Preview()->GetZoom());
        const int from = ws->GetVertPosition(), to = from + ws->GetClientHeight();
        return std::max(0, std::min(r.Bottom, to) - std::max(r.Top, from));
    }
    // The page is on the screen whole, or covers the most of the view of all pages.
    ::testing::AssertionResult OnScreen(int page) const {
        TfrxPreviewWorkspace* ws = Preview()->Workspace();
        const TRect r = ws->PageList()->GetPageBounds(page - 1, ws->GetClientWidth(), Preview()->GetZoom());
        if (ShownHeight(page) == r.Bottom - r.Top) return ::testing::AssertionSuccess();
        for (int other = 1; other <= kPages; ++other)
            if (ShownHeight(other) > ShownHeight(page))
                return ::testing::AssertionFailure() << "page " << other << " covers more of the view";
        return ::testing::AssertionSuccess();
    }
    // What was painted has reached the X server.
    static void Settle() {
        TestKit::ProcessEvents();
        x11test::WindowManagerCaughtUp();
        TestKit::ProcessEvents();
    }

    TfrxReport report;
    std::function<void(TfrxReport*)> previousWindow;
    TfrxPreviewForm* Form = nullptr;
};

using X11PreviewCurrentPageTest = x11test::OnX11<TPreviewOnScreen>;

// At 50 % the last page cannot come to the top of the tall view: "Poslední stránka" clicked
// makes page 16 current all the same, as the status bar and the page box say.
TEST_F(X11PreviewCurrentPageTest, At50PercentTheLastPageAskedForIsCurrent) {
    ASSERT_TRUE(Open());
    ASSERT_TRUE(x11test::ChooseListRow(Form->ZoomCB, 1));
    ASSERT_TRUE(TestKit::WaitFor([this] { return std::abs(Preview()->GetZoom() - 0.5) < 1e-9; }));
    ClickOn(Form->LastB);
    ASSERT_TRUE(TestKit::WaitFor([this] { return Preview()->GetPageNo() != 1; }));
    Settle();
    x11test::ShotScreen("item4-preview-50pct-last-page.png");
    TfrxPreviewWorkspace* ws = Preview()->Workspace();
    ASSERT_EQ(ws->GetVertPosition(), ws->GetVertRange() - ws->GetVertPage()) << "the view stops short of page 16's top";
    EXPECT_EQ(Preview()->GetPageNo(), kPages);
    EXPECT_EQ(Status(), "16 strana z 16");
    EXPECT_EQ(Form->PageE->GetText(), "16");
    EXPECT_TRUE(OnScreen(kPages));
}

// In "Celá stránka" on page 9, the window manager restores the maximised window: the smaller
// whole-page zoom shows page 9, still the current page.
TEST_F(X11PreviewCurrentPageTest, InCelaStrankaPage9StaysCurrentAfterARestore) {
    ASSERT_TRUE(Open());
    ClickOn(Form->ZoomWholePageB);
    ASSERT_TRUE(TestKit::WaitFor([this] { return Preview()->GetZoomMode() == zmWholePage; }));
    ClickOn(Form->PageE);
    ASSERT_TRUE(TestKit::WaitFor([this] { return Form->PageE->Focused(); }));
    for (const char* key : {"Home", "shift+End", "9", "Return"}) x11test::PressKey(key);
    ASSERT_TRUE(TestKit::WaitFor([this] { return Preview()->GetPageNo() == 9; }));
    const double maximisedZoom = Preview()->GetZoom();

    ASSERT_TRUE(x11test::AskMaximized(static_cast<unsigned long>(Form->OuterWidget()->winId()), false));
    ASSERT_TRUE(TestKit::WaitFor([this] { return !Maximized() && Form->GetWidth() < 1000; }));
    Settle();
    x11test::ShotScreen("item4-preview-whole-page-p9-after-restore.png");
    EXPECT_LT(Preview()->GetZoom(), maximisedZoom) << "the whole page fits the smaller window";
    EXPECT_EQ(Preview()->GetPageNo(), 9);
    EXPECT_EQ(Status(), "9 strana z 16");
    EXPECT_EQ(Form->PageE->GetText(), "9");
    EXPECT_TRUE(OnScreen(9));
}

}  // namespace
