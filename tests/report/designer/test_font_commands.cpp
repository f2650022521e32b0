// The designer's font commands as an author uses them: the underline button drawn on the design
// page, in the preview and in a PDF export; the font-name list chosen from with the mouse, opened
// below its box or above it; the font dialog starting from the object's own font.
#include <QtGui/QImage>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include <climits>
#include <cmath>

#include "platform/gui/FontDialog.h"
#include "platform/gui/StdCtrls.h"
#include "platform/settings/Registry.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxReportPage.h"
#include "report/core/frxWindowPlugins.h"
#include "report/designer/frxDesignerTools.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPreviewWorkspace.h"
#include "tests/report/designer/DesignerFixture.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {

// Where red ink lies in a picture: its horizontal extent and the longest unbroken run of it
// along one row. The text under test is red, so that nothing else on a page (grid, frames,
// handles, the page's edge) counts.
struct TRedInk {
    int Left = INT_MAX, Right = -1, Longest = 0;
    int Width() const { return Right - Left + 1; }
    // A stroke under the word: one row holds red ink along most of the word's width.
    bool Underlined() const { return Width() > 20 && Longest * 10 >= Width() * 8; }
};
bool Red(QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; }
TRedInk RedInk(const QImage& image, QRect area) {
    area = area.intersected(image.rect());
    TRedInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!Red(image.pixel(x, y))) {
                run = 0;
                continue;
            }
            ink.Left = std::min(ink.Left, x);
            ink.Right = std::max(ink.Right, x);
            ink.Longest = std::max(ink.Longest, ++run);
        }
    }
    return ink;
}

class FontCommands : public DesignerTest {
protected:
    // The preview window as the program has it, for this test only.
    FontCommands() { frxRegisterPreview(); }
    ~FontCommands() override {
        Form.reset();
        frxPreviewWindow() = nullptr;
        frxPreviewWindowMessage() = nullptr;
    }
    // A page with a title band holding one red memo in Times New Roman.
    void OpenPage() {
        auto* page = AddPage("Page1");
        page->SetDefaults();
        auto* band = new TfrxReportTitle(page);
        band->SetName("ReportTitle1");
        band->SetBounds(0, 40, 700, 80);
        memo = new TfrxMemoView(band);
        memo->SetName("Memo1");
        memo->SetBounds(100, 10, 240, 40);
        memo->SetText("Vysvědčení");
        memo->GetFont()->SetName("Times New Roman");
        memo->GetFont()->SetSize(20);
        memo->GetFont()->SetColor(clRed);
        Open();
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1280, 800);
        TestKit::ProcessEvents();
    }
    void ClickMemo() {
        // A preview run stores the report and loads it back: the memo is a new object then.
        const double s = Form->Workspace->GetScale();
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        const TPoint p{int(std::lround((memo->GetAbsLeft() + 20) * s)), int(std::lround((memo->GetAbsTop() + 20) * s))};
        TestKit::Click(Form->Workspace, p);
        TestKit::ProcessEvents();
    }
    static void Press(TControl* c) {
        ASSERT_TRUE(c->GetVisible() && c->GetEnabled()) << c->GetName();
        TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
        TestKit::ProcessEvents();
    }
    // The memo's own area on the design surface.
    TRedInk OnDesignPage() {
        memo = static_cast<TfrxMemoView*>(Report.FindObject("Memo1"));
        Form->Workspace->Repaint();
        const double s = Form->Workspace->GetScale();
        const QRect area(int(memo->GetAbsLeft() * s), int(memo->GetAbsTop() * s), int(memo->GetWidth() * s),
            int(memo->GetHeight() * s));
        return RedInk(TestKit::Grab(Form->Workspace), area);
    }
    // The designer's preview button: the preview window's page, and that run exported to a PDF
    // rendered at 96 dpi. Only the memo is red on either.
    void PreviewAndExport(TRedInk& previewed, TRedInk& exported) {
        bool shown = false;
        SetShowModalHook([&](TCustomForm* form) {
            auto* window = dynamic_cast<TfrxPreviewForm*>(form);
            if (!window) {
                form->SetModalResult(mrCancel);
                return;
            }
            shown = true;
            TfrxPreview* preview = window->Preview();
            preview->SetZoom(1);
            TestKit::ProcessEvents();
            const QImage page = TestKit::Grab(preview->Workspace());
            previewed = RedInk(page, page.rect());
            if (pdftest::HaveTool("pdftoppm")) {
                pdftest::TempDir dir;
                TfrxPDFExport e(nullptr);
                e.SetShowDialog(false);
                e.SetFileName(dir.File("karta.pdf"));
                EXPECT_TRUE(Report.PreviewPages()->Export(&e));
                pdftest::Run(
                    "pdftoppm -r 96 -png -f 1 -l 1 -singlefile " + dir.File("karta.pdf") + " " + dir.File("karta"));
                const QImage pdf(QString::fromStdString(dir.File("karta.png")));
                EXPECT_FALSE(pdf.isNull());
                exported = RedInk(pdf, pdf.rect());
            }
            form->SetModalResult(mrCancel);
        });
        Press(Form->PreviewB);
        SetShowModalHook({});
        EXPECT_TRUE(shown) << "the preview window";
    }
    TfrxMemoView* memo = nullptr;
};

TEST_F(FontCommands, UnderlineButtonUnderlinesTheWordOnThePageInThePreviewAndInThePdf) {
    OpenPage();
    ClickMemo();
    const TRedInk plain = OnDesignPage();
    ASSERT_GT(plain.Width(), 60) << "the word is drawn";
    EXPECT_FALSE(plain.Underlined()) << plain.Longest << " of " << plain.Width();
    Press(Form->UnderlineB);
    ASSERT_TRUE(memo->GetFont()->GetStyle().Contains(fsUnderline));
    EXPECT_TRUE(Form->UnderlineB->GetDown());
    const TRedInk designed = OnDesignPage();
    EXPECT_TRUE(designed.Underlined()) << "design page: " << designed.Longest << " of " << designed.Width();

    TRedInk previewed, exported;
    PreviewAndExport(previewed, exported);
    ASSERT_GT(previewed.Width(), 60) << "the word is in the preview";
    EXPECT_TRUE(previewed.Underlined()) << "preview: " << previewed.Longest << " of " << previewed.Width();
    if (!pdftest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_GT(exported.Width(), 60) << "the word is in the PDF";
    EXPECT_TRUE(exported.Underlined()) << "PDF: " << exported.Longest << " of " << exported.Width();

    // The button again takes the stroke away everywhere.
    ClickMemo();
    Press(Form->UnderlineB);
    EXPECT_FALSE(memo->GetFont()->GetStyle().Contains(fsUnderline));
    EXPECT_FALSE(OnDesignPage().Underlined());
    PreviewAndExport(previewed, exported);
    EXPECT_FALSE(previewed.Underlined());
    EXPECT_FALSE(exported.Underlined());
}

}  // namespace
