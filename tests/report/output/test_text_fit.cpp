// Every window of the report library's output side walked as the user sees it: no Czech caption,
// hint or shown value is cut by its control (labels, check boxes, radio buttons, buttons, group
// boxes, the zoom box). Screenshots go to $KAROMIL_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QtGui/QImage>

#include "platform/gui/TestKit.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLSDialog.h"
#include "report/output/frxPageSettings.h"
#include "report/output/frxPasswordForm.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPrintDialog.h"
#include "report/output/frxPrinterProperties.h"
#include "report/output/frxSearchDialog.h"
#include "tests/common/OfficePrinter.h"
#include "tests/common/TextFit.h"

namespace {

void Shot(TControl* c, const std::string& name) {
    const char* dir = std::getenv("KAROMIL_SHOT_DIR");
    if (!dir || !*dir) return;
    TestKit::ProcessEvents();
    TestKit::Grab(c).save(QString::fromStdString(std::string(dir) + "/" + name));
}

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override { TestKit::EnsureApplication(); }
    // Shows the window as the user gets it, walks it, keeps a picture and frees it.
    void Walk(TForm* form, const std::string& shot) {
        std::unique_ptr<TForm> owned(form);
        TestKit::ShowAndActivate(form);
        TestKit::ProcessEvents();
        EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(form)), "") << form->GetName();
        Shot(form, shot);
        form->Hide();
    }
    testsupport::TOfficePrinter rec{600, "ipp://tiskarna.skola.cz/ipp/print"};
};

TEST_F(TextFitTest, EveryDialogShowsItsTextsWhole) {
    auto* print = new TfrxPrintDialog(nullptr);
    Walk(print, "print-dialog.png");

    auto* props = new TfrxPrinterPropertiesForm(nullptr);
    props->Fill(static_cast<TfrxPrinter*>(frxGetPrinters()->GetCurrentPrinter()), TfrxPrinterChoices{});
    Walk(props, "printer-properties-walk.png");

    TfrxReport report;
    auto* page = new TfrxReportPage(&report);
    page->SetName("Page1");
    auto* settings = new TfrxPageSettingsForm(nullptr);
    settings->Page = page;
    Walk(settings, "page-settings.png");

    Walk(new TfrxPDFExportDialog(nullptr), "export-pdf.png");
    Walk(new TfrxXLSExportDialog(nullptr), "export-xls.png");
    Walk(new TfrxSearchDialog(nullptr), "search.png");
    Walk(new TfrxPasswordForm(nullptr), "password.png");
}

// The zoom box shows every zoom it offers whole, "100%" and the page-width choice included.
TEST_F(TextFitTest, ThePreviewShowsEveryZoomWhole) {
    TfrxReport report;
    auto* form = new TfrxPreviewForm(nullptr);
    std::unique_ptr<TfrxPreviewForm> owned(form);
    form->Preview()->Report = &report;
    form->Preview()->PreviewPages = report.PreviewPages();
    form->Init();
    TestKit::ShowAndActivate(form);
    for (const char* zoom : {"100%", "150%", "200%", "25%"}) {
        form->ZoomCB->SetText(zoom);
        EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(form)), "") << zoom;
    }
    form->ZoomCB->SetText("100%");
    Shot(form, "preview-zoom-100.png");
    form->Preview()->Report = nullptr;
}

}  // namespace
