// A web address in a prepared report, clicked in the preview as a person clicks it: the
// desktop's opener gets it, or, where the system has none, a message says so in Czech (as the
// export's "open the file" does) instead of nothing happening.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Shell.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewWorkspace.h"
#include "tests/report/output/HostedPreview.h"
#include "tests/common/UserHome.h"
#include "tests/report/output/OneMemoReport.h"

namespace {

TEST(PreviewLinks, AClickedAddressOpensOrSaysWhatTheSystemLacks) {
    TestKit::EnsureApplication();
    const std::string url = "https://skola.example/vysvedceni";
    for (bool opener : {false, true}) {
        SCOPED_TRACE(opener ? "an opener" : "no opener");
        testhome::TUserHome home;
        SetShellLauncher(nullptr);  // the real opener, found on the PATH
        if (opener) home.WithStandInOpener();
        else home.WithoutOpener();
        std::vector<std::string> boxes;
        SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
            boxes.push_back(caption + ": " + text);
            return IDOK;
        });
        auto unhook = OnScopeExit([] { SetMessageBoxHandler(nullptr); });

        TfrxReport report;
        report.GetEngineOptions()->SilentMode = true;
        TfrxMemoView* memo = BuildOneMemoReport(report, "Stránky školy", 718, 1000);
        memo->URL = url;
        ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
        THostedPreview hosted(report);
        TfrxPreview* preview = hosted.Preview;
        TestKit::ProcessEvents();

        TControl* w = preview->Workspace();
        TestKit::Click(w, {w->GetWidth() / 2, w->GetHeight() / 3});
        TestKit::ProcessEvents();
        if (opener) {
            EXPECT_TRUE(boxes.empty()) << boxes[0];
            EXPECT_TRUE(TestKit::WaitFor([&] { return !home.Opened().empty(); })) << "never opened";
            EXPECT_EQ(home.Opened(), url);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0],
                "Otevření odkazu: Odkaz „" + url +
                    "“ se nepodařilo otevřít: v systému chybí program xdg-open (balíček xdg-utils), který soubory "
                    "otevírá v programech k tomu určených.");
        }
    }
}

}  // namespace
