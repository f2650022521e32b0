// Both exports as the user runs them from the preview: the options window (its "open after
// export" box ticked by a click, OK clicked), the save dialog, the file. The save dialog starts
// in the user's documents, never in the current folder (the program's data folder), and opening
// the file afterwards either starts the desktop's opener or says in Czech what the system lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Shell.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPlugins.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "tests/common/UserHome.h"
#include "tests/report/output/OneMemoReport.h"

namespace {

namespace fs = std::filesystem;


struct TBox {
    std::string Text, Caption;
};

TEST(ExportOpen, TheSaveDialogStartsInTheDocumentsAndOpeningSaysWhatIsMissing) {
    TestKit::EnsureApplication();
    struct Kind {
        const char* Name;
        std::function<std::unique_ptr<TfrxCustomExportFilter>()> Make;
        const char* OpenBox;  // the options window's "open after export"
        const char* File;  // as the save dialog adds the extension
        const char* Caption;
    };
    const Kind kinds[] = {
        {"PDF", [] { return std::make_unique<TfrxPDFExport>(nullptr); }, "OpenCB", "karta.pdf", "Export do PDF"},
        {"Excel",
            [] {
                auto x = std::make_unique<TfrxXLSExport>(nullptr);
                x->ShowProgress = false;
                return x;
            },
            "OpenExcelCB", "karta.xlsx", "Export do Excelu"},
    };
    for (const Kind& kind : kinds)
        for (bool opener : {false, true}) {
            const std::string what = std::string(kind.Name) + (opener ? ", an opener" : ", no opener");
            testhome::TUserHome home;
            SetShellLauncher(nullptr);  // the real opener, found on the PATH
            if (opener) home.WithStandInOpener();
            else home.WithoutOpener();
            const std::string data = home.RunInDataFolder();

            std::vector<std::string> windows;
            SetShowModalHook([&](TCustomForm* form) {
                windows.push_back(form->GetName());
                auto* open = dynamic_cast<TCheckBox*>(form->FindComponent(kind.OpenBox));
                auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
                if (!open || !ok) {
                    ADD_FAILURE() << what << ": unexpected window " << form->GetName();
                    form->SetModalResult(mrCancel);
                    return;
                }
                TestKit::Click(open, TPoint{7, open->GetHeight() / 2});
                EXPECT_TRUE(open->GetChecked()) << what;
                TestKit::Click(ok, TPoint{ok->GetWidth() / 2, ok->GetHeight() / 2});
            });
            std::string startedIn;
            SetDialogHook([&](TDialogCall& call) {
                startedIn = call.InitialDir;
                call.Accepted = true;
                call.Value = "karta";  // typed: a name within the folder the dialog shows
            });
            std::vector<TBox> boxes;
            SetMessageBoxHandler([&](const std::string& text, const std::string& caption, UINT) {
                boxes.push_back({text, caption});
                return IDOK;
            });
            auto unhook = OnScopeExit([] {
                SetShowModalHook(nullptr);
                SetDialogHook(nullptr);
                SetMessageBoxHandler(nullptr);
            });

            TfrxReport report;
            BuildOneMemoReport(report);
            ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
            std::unique_ptr<TfrxCustomExportFilter> filter = kind.Make();
            EXPECT_TRUE(report.PreviewPages()->Export(filter.get())) << what << report.ErrorList->Text();
            EXPECT_EQ(windows.size(), 1u) << what;
            EXPECT_EQ(startedIn, home.Documents) << what;
            const std::string written = home.Documents + kind.File;
            EXPECT_TRUE(fs::exists(written)) << what;
            EXPECT_FALSE(fs::exists(data + kind.File)) << what;
            if (opener) {
                EXPECT_TRUE(boxes.empty()) << what << ": " << boxes[0].Text;
                EXPECT_TRUE(TestKit::WaitFor([&] { return !home.Opened().empty(); })) << what << ": never opened";
                EXPECT_EQ(home.Opened(), written) << what;
            } else {
                ASSERT_EQ(boxes.size(), 1u) << what;
                EXPECT_EQ(boxes[0].Caption, kind.Caption);
                EXPECT_EQ(boxes[0].Text,
                    std::string("Soubor „") + kind.File +
                        "“ je uložen, ale nepodařilo se ho otevřít: v systému chybí program "
                        "xdg-open (balíček xdg-utils), který soubory otevírá v programech k "
                        "tomu určených.\n" +
                        written)
                    << what;
            }
        }
}

}  // namespace
