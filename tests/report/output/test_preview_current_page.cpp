// "Aktuální stránku" in the print window and in both export windows puts out the page the
// preview shows, however the preview got there: its page box typed, its buttons clicked, its
// keys, the wheel, a clicked link, a text found. The real preview window over a real 16-page
// report, a card a page; the page read back from the printer's job, from the PDF (pdftotext)
// and from the workbook (openpyxl); a zoom change, a new window size and "Ovládání" keep that
// page, and a page asked for is current also where the view cannot bring it to its top. And the
// preview keeps its keys after a click on its workspace and after any tool-bar button and its
// window, and shows the text "Najít" found on a page reached by scrolling as one inverted box.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Application.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/GraphicsPrivate.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/printing/RecordingBackend.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/core/frxReportPage.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxExportPDF.h"
#include "report/output/frxExportXLS.h"
#include "report/output/frxPreview.h"
#include "report/output/frxPreviewForm.h"
#include "report/output/frxPreviewWorkspace.h"
#include "report/output/frxPrintDialog.h"
#include "report/output/frxTBPanel.h"
#include "tests/common/OfficePrinter.h"
#include "tests/common/PythonCheck.h"
#include "tests/common/Scratch.h"
#include "tests/report/output/OneMemoReport.h"
#include "tests/report/output/PdfTestUtil.h"

namespace {

constexpr int kPages = 16;  // a class of 16 pupils, a card a page
constexpr int kBarStep = 20;  // page n carries a black bar n × 20 pixels wide
constexpr int kLinkTo = 7;  // page 1 is one large link to this page

std::string Card(int n) { return "Žák číslo " + std::to_string(n); }

// Page n: a black bar kBarStep × n pixels wide at its top, the text "Žák číslo n" below and a dotted
// rule under it; page 1's text fills most of the page right of its left quarter and is a link to
// page kLinkTo.
void BuildPages(TfrxReport& report) {
    for (int n = 1; n <= kPages; ++n) {
        const std::string s = std::to_string(n);
        TfrxMasterData* band = AddBandPage(report, n, n == 1 ? 940 : 80);
        auto* bar = new TfrxMemoView(band);
        bar->SetName("Bar" + s);
        bar->SetBounds(0, 0, kBarStep * n, 16);
        bar->Color = clBlack;
        auto* text = new TfrxMemoView(band);
        text->SetName("Text" + s);
        if (n == 1) text->SetBounds(200, 30, 518, 900);
        else text->SetBounds(0, 30, 400, 20);
        text->SetText(Card(n));
        if (n == 1) text->URL = "@" + std::to_string(kLinkTo);
        // A dotted rule under the text, drawn after it, as the cards' lines to write on are.
        auto* rule = new TfrxMemoView(band);
        rule->SetName("Rule" + s);
        rule->SetBounds(0, 56, 400, 18);
        rule->GetFrame()->Typ = TfrxFrameTypes{ftBottom};
        rule->GetFrame()->Style = fsDot;
    }
}

// The widest run of black in the printed page, as the page number its bar stands for.
int PrintedPage(const TRecordedPage& page) {
    QImage img(page.Metrics.PhysicalWidth, page.Metrics.PhysicalHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    TCanvas target;
    CanvasPaint::Attach(&target, &p, Rect(0, 0, img.width(), img.height()));
    page.Paint(&target);
    target.Detach();
    p.end();
    int widest = 0;
    for (int y = 0; y < img.height(); ++y) {
        int run = 0;
        for (int x = 0; x < img.width(); ++x) {
            run = qGray(img.pixel(x, y)) < 64 ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    }
    return (widest + kBarStep / 2) / kBarStep;
}

class PreviewCurrentPage : public ::testing::Test {
public:
    // A step that clicks the preview window's tool-bar button, as a person does.
    static std::function<void(PreviewCurrentPage&)> Clicks(TToolButton* TfrxPreviewForm::*which) {
        return [which](PreviewCurrentPage& t) { TestKit::SystemClick(t.Form->*which, Mid(t.Form->*which)); };
    }
    void SetUp() override {
        TestKit::EnsureApplication();
        previousDialog = frxPrintDialogClass();
        previousWindow = frxPreviewWindow();
        frxRegisterPrintDialog();
        frxRegisterPreview();
        SetMessageBoxHandler([this](const std::string& text, const std::string&, UINT) {
            Boxes.push_back(text);
            return IDOK;
        });
        report.GetEngineOptions()->SilentMode = true;
        report.ShowProgress = false;
        report.GetPreviewOptions()->Modal = false;
        report.GetPreviewOptions()->Maximized = false;
        BuildPages(report);
        ASSERT_TRUE(report.PrepareReport(true)) << report.ErrorList->Text();
        ASSERT_EQ(report.PreviewPages()->GetCount(), kPages);
        xls.ShowProgress = false;
    }
    void TearDown() override {
        Close();
        SetShowModalHook(nullptr);
        SetDialogHook(nullptr);
        SetMessageBoxHandler(nullptr);
        frxPrintDialogClass() = previousDialog;
        frxPreviewWindow() = previousWindow;
    }

    // The preview window as the program opens it for a prepared report.
    TfrxPreviewForm* Open() {
        report.ShowPreparedReport();
        Form = dynamic_cast<TfrxPreviewForm*>(report.PreviewForm);
        if (!Form) return nullptr;
        TestKit::ShowAndActivate(Form);
        TestKit::ProcessEvents();
        // On a window system that activates windows in its own time (X with a window manager),
        // the keys reach the window once it is active.
        if (!TestKit::WaitFor([this] { return QApplication::activeWindow() == Form->OuterWidget(); })) return nullptr;
        return Form;
    }
    void Close() {
        if (!Form) return;
        // A window made narrower than its tool bar has its "Zavřít" cut off: Esc closes it then.
        if (Form->CancelB->GetLeft() + Form->CancelB->GetWidth() <= Form->ToolBar->GetClientWidth())
            TestKit::Click(Form->CancelB, Mid(Form->CancelB));
        else TestKit::Key(Qt::Key_Escape);
        TestKit::ProcessEvents();
        Form = nullptr;
    }
    static TPoint Mid(TControl* c) { return TPoint{c->GetWidth() / 2, c->GetHeight() / 2}; }
    // The window given a new size, as the window system resizes it when its frame is dragged.
    void SizeWindow(int width, int height) {
        Form->SetBounds(Form->GetLeft(), Form->GetTop(), width, height);
        TestKit::ProcessEvents();
    }
    TfrxPreview* Preview() const { return Form->Preview(); }
    TControl* Workspace() const { return Preview()->Workspace(); }

    // Types into the page box as a person does: a click into it, all of it selected, the digits,
    // Enter.
    void TypePage(const std::string& digits) {
        TestKit::SystemClick(Form->PageE, Mid(Form->PageE));
        TestKit::ProcessEvents();
        TestKit::Key(Qt::Key_Home);
        TestKit::Key(Qt::Key_End, Qt::ShiftModifier);
        for (char ch : digits) TestKit::Key(ch, Qt::NoModifier, std::string(1, ch));
        TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r");
    }

    // Ctrl+P pressed: the print windows it opened, each cancelled.
    int CtrlP() {
        int printWindows = 0;
        SetShowModalHook([&](TCustomForm* form) {
            if (dynamic_cast<TfrxPrintDialog*>(form)) ++printWindows;
            form->SetModalResult(mrCancel);
        });
        TestKit::Key(Qt::Key_P, Qt::ControlModifier);
        SetShowModalHook(nullptr);
        return printWindows;
    }
    // Keys typed as a keyboard gives them, one character at a time.
    static void Type(const std::string& text) {
        for (const QChar ch : QString::fromStdString(text))
            TestKit::Key(ch.toUpper().unicode(), Qt::NoModifier, QString(ch).toStdString());
    }
    // The tool bar's "Najít" (or Ctrl+F), the text typed over what the box offers, OK.
    void FindWith(const std::string& what, bool button = true) {
        SetShowModalHook([&](TCustomForm* form) {
            auto* text = dynamic_cast<TEdit*>(form->FindComponent("TextE"));
            auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
            ASSERT_TRUE(text && ok);
            TestKit::SystemClick(text, Mid(text));
            TestKit::ProcessEvents();
            TestKit::Key(Qt::Key_Home);
            TestKit::Key(Qt::Key_End, Qt::ShiftModifier);
            Type(what);
            ++Windows;
            TestKit::SystemClick(ok, Mid(ok));
            TestKit::ProcessEvents();
        });
        if (button) TestKit::SystemClick(Form->FindB, Mid(Form->FindB));
        else TestKit::Key(Qt::Key_F, Qt::ControlModifier);
        SetShowModalHook(nullptr);
        TestKit::ProcessEvents();
    }
    // The next window that opens is answered with a click on its button of that name.
    void AnswerWith(const char* button) {
        SetShowModalHook([this, button](TCustomForm* form) {
            auto* b = dynamic_cast<TButton*>(form->FindComponent(button));
            ASSERT_TRUE(b) << form->GetName() << " has no " << button;
            ++Windows;
            TestKit::SystemClick(b, Mid(b));
            TestKit::ProcessEvents();
        });
    }
    // The export menu's entry of the filter chosen under the tool bar's Export button clicked.
    void ExportFromButton(const TfrxCustomExportFilter& filter) {
        SetPopupMenuHook([&](TPopupMenu* menu, TPoint) -> TMenuItem* {
            TMenuItem* items = menu->GetItems();
            for (int i = 0; i < items->Count(); ++i)
                if (items->Items(i)->GetCaption() == filter.GetDescription() + "...") return items->Items(i);
            return nullptr;
        });
        TestKit::SystemClick(Form->ExportB, Mid(Form->ExportB));
        SetPopupMenuHook(nullptr);
        TestKit::ProcessEvents();
    }
    // A row of the zoom box's list chosen with clicks: the box's arrow, then the row.
    void ChooseZoom(int row) {
        TfrxComboBox* box = Form->ZoomCB;
        TestKit::SystemClick(box, {box->GetWidth() - 5, box->GetHeight() / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(box->GetDroppedDown());
        ASSERT_TRUE(TestKit::SystemClickOpenListRow(box, row));
        TestKit::ProcessEvents();
    }
    // The page the status bar names ("9 strana z 16"), 0 when it names none.
    int StatusPage() const {
        const std::string text = Form->StatusBar->GetPanels()->Items(0)->GetText();
        const std::string tail = " strana z " + std::to_string(kPages);
        if (text.size() <= tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0) return 0;
        return std::atoi(text.c_str());
    }
    // The pages (1-based) whose row takes the most of the workspace's height: the rows of
    // equal A4 pages lie 10 pixels apart from 10 on, scaled by the zoom. Two pages when a row
    // holds two.
    std::vector<int> PagesFillingView() const {
        TfrxPreviewWorkspace* ws = Preview()->Workspace();
        const double zoom = Preview()->GetZoom();
        const int columns = Preview()->GetZoomMode() == zmManyPages ? 2 : 1;
        const int from = ws->GetVertPosition(), to = from + ws->GetClientHeight();
        int best = -1, most = 0;
        for (int row = 0; row * columns < kPages; ++row) {
            const int top = int(std::nearbyint(zoom * (10 + row * (1123 + 10))));
            const int bottom = top + int(std::nearbyint(zoom * 1123));
            const int shown = std::min(bottom, to) - std::max(top, from);
            if (shown > most) most = shown, best = row;
        }
        std::vector<int> pages;
        for (int i = best * columns; best >= 0 && i < (best + 1) * columns && i < kPages; ++i) pages.push_back(i + 1);
        return pages;
    }
    // The page is on the screen as the current one: its row takes the most of the view, or, with
    // the view scrolled as far down as it goes (the last pages cannot come to its top), the
    // page is shown whole.
    bool ShowsAsCurrent(int page) const {
        const std::vector<int> filling = PagesFillingView();
        if (std::find(filling.begin(), filling.end(), page) != filling.end()) return true;
        TfrxPreviewWorkspace* ws = Preview()->Workspace();
        if (ws->GetVertPosition() != ws->GetVertRange() - ws->GetVertPage()) return false;
        const TRect r = ws->PageList()->GetPageBounds(page - 1, ws->GetClientWidth(), Preview()->GetZoom());
        return r.Top >= ws->GetVertPosition() && r.Bottom <= ws->GetVertPosition() + ws->GetClientHeight();
    }
    // Every place the page shown is read from agrees on `page`: the preview, its page box and
    // status bar, the page on the screen, and "Aktuální stránku" in print, PDF and Excel.
    void ExpectCurrentEverywhere(int page, const std::string& name) {
        EXPECT_EQ(Preview()->GetPageNo(), page) << "the preview's page";
        EXPECT_EQ(StatusPage(), page) << "the status bar: " << Form->StatusBar->GetPanels()->Items(0)->GetText();
        EXPECT_EQ(Form->PageE->GetText(), std::to_string(page)) << "the page box";
        const std::vector<int> filling = PagesFillingView();
        EXPECT_TRUE(ShowsAsCurrent(page)) << "the view is filled by page " << (filling.empty() ? 0 : filling[0]);
        Windows = 0;
        EXPECT_EQ(PrintCurrent(), page) << "the printed page";
        EXPECT_EQ(Trim(PdfCurrent(name)), Card(page)) << "the PDF";
        EXPECT_EQ(Trim(XlsCurrent(name)), Card(page)) << "the workbook";
        EXPECT_EQ(Windows, 3) << "print, PDF and Excel windows, each answered";
    }

    // In the window that opens (print dialog or export options), "Aktuální stránku" clicked, then
    // OK; the export's file is the one named.
    void AnswerCurrentPage(const std::string& file = {}) {
        SetShowModalHook([this](TCustomForm* form) {
            auto* current = dynamic_cast<TRadioButton*>(form->FindComponent("CurPageRB"));
            auto* ok = dynamic_cast<TButton*>(form->FindComponent("OkB"));
            ASSERT_TRUE(current && ok) << form->GetName();
            EXPECT_EQ(current->GetCaption(), "Aktuální stránku");
            // On its words: a radio button takes clicks on its circle and its text only.
            TestKit::SystemClick(current, {24, current->GetHeight() / 2});
            TestKit::ProcessEvents();
            EXPECT_TRUE(current->GetChecked());
            ++Windows;
            TestKit::SystemClick(ok, Mid(ok));
            TestKit::ProcessEvents();
        });
        SetDialogHook([file](TDialogCall& call) {
            call.Accepted = !file.empty();
            call.Value = file;
        });
    }

    // Each output with "Aktuální stránku", the page it holds read back: the printer's job, the
    // PDF's text, the workbook's cells.
    int PrintCurrent() {
        AnswerCurrentPage();
        const size_t jobs = printers.Jobs().size();
        TestKit::Click(Form->PrintB, Mid(Form->PrintB));
        TestKit::ProcessEvents();
        if (printers.Jobs().size() != jobs + 1) return -1;
        const TRecordedJob& job = printers.Jobs().back();
        if (job.Pages.size() != 1) return -int(job.Pages.size());
        return PrintedPage(job.Pages[0]);
    }
    // Clicks the export menu's entry of the filter.
    void ExportWith(const TfrxCustomExportFilter& filter) {
        TMenuItem* items = Form->ExportPopup->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Items(i)->GetCaption() == filter.GetDescription() + "...") {
                items->Items(i)->Click();
                TestKit::ProcessEvents();
                return;
            }
        ADD_FAILURE() << "no menu entry " << filter.GetDescription();
    }
    std::string PdfCurrent(const std::string& name) {
        const std::string file = dir.File(name + ".pdf");
        AnswerCurrentPage(file);
        ExportWith(pdf);
        return pdftest::Run("pdftotext -layout '" + file + "' -");
    }
    std::string XlsCurrent(const std::string& name) {
        const std::string file = dir.File(name + ".xlsx");
        AnswerCurrentPage(file);
        ExportWith(xls);
        return testsupport::RunPython("PATH = '" + file + "'\n" + R"(
import openpyxl
ws = openpyxl.load_workbook(PATH).worksheets[0]
print(";".join(str(c.value) for row in ws.iter_rows() for c in row if isinstance(c.value, str)))
)");
    }

    testsupport::TOfficePrinter printers{96};
    TfrxPrintDialogFunc previousDialog;
    std::function<void(TfrxReport*)> previousWindow;
    TfrxReport report;
    TfrxPDFExport pdf{nullptr};
    TfrxXLSExport xls{nullptr};
    pdftest::TempDir dir;
    TfrxPreviewForm* Form = nullptr;
    std::vector<std::string> Boxes;
    int Windows = 0;
};

TEST_F(PreviewCurrentPage, PrintAndBothExportsPutOutThePageThePreviewShows) {
    ASSERT_TRUE(pdftest::HaveTool("pdftotext"));
    struct Move {
        const char* How;
        std::function<void(PreviewCurrentPage&)> Go;
        int Page;
    } moves[] = {
        {"page box", [](PreviewCurrentPage& t) { t.TypePage("5"); }, 5},
        {"last-page button", [](PreviewCurrentPage& t) { TestKit::Click(t.Form->LastB, Mid(t.Form->LastB)); }, kPages},
        {"next-page button",
            [](PreviewCurrentPage& t) {
                TestKit::Click(t.Form->NextB, Mid(t.Form->NextB));
                TestKit::Click(t.Form->NextB, Mid(t.Form->NextB));
            },
            3},
        {"previous-page button",
            [](PreviewCurrentPage& t) {
                TestKit::Click(t.Form->LastB, Mid(t.Form->LastB));
                TestKit::Click(t.Form->PriorB, Mid(t.Form->PriorB));
            },
            kPages - 1},
        {"first-page button",
            [](PreviewCurrentPage& t) {
                t.TypePage("9");
                TestKit::Click(t.Form->FirstB, Mid(t.Form->FirstB));
            },
            1},
        {"keys End, Ctrl+PgUp",
            [](PreviewCurrentPage&) {
                TestKit::Key(Qt::Key_End);
                TestKit::Key(Qt::Key_PageUp, Qt::ControlModifier);
            },
            kPages - 1},
        {"keys PgDn",
            [](PreviewCurrentPage&) {
                // 300 pixels a press at 100 %: page 2 is in view from 918 pixels on.
                for (int i = 0; i < 4; ++i) TestKit::Key(Qt::Key_PageDown);
            },
            2},
        {"wheel",
            [](PreviewCurrentPage& t) {
                // 20 pixels a notch: page 3 comes into view from 2051 pixels on.
                for (int i = 0; i < 110; ++i) TestKit::Wheel(t.Workspace(), Mid(t.Workspace()), -120);
            },
            3},
        {"link to page 7",
            [](PreviewCurrentPage& t) {
                TestKit::Click(t.Workspace(), {t.Workspace()->GetWidth() / 2, t.Workspace()->GetHeight() / 2});
            },
            kLinkTo},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.How);
        ASSERT_NE(Open(), nullptr);
        m.Go(*this);
        TestKit::ProcessEvents();
        ASSERT_EQ(Preview()->GetPageNo(), m.Page) << "the preview did not get there";
        EXPECT_EQ(Form->PageE->GetText(), std::to_string(m.Page)) << "the page box";

        Windows = 0;
        EXPECT_EQ(PrintCurrent(), m.Page) << "the printed page";
        EXPECT_EQ(Preview()->GetPageNo(), m.Page) << "printing keeps the page shown";

        const std::string name = std::string("p") + std::to_string(m.Page) + "-" + std::to_string(&m - moves);
        const std::string text = PdfCurrent(name);
        EXPECT_EQ(Trim(text), Card(m.Page)) << "the PDF";
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page in the PDF";

        EXPECT_EQ(Trim(XlsCurrent(name)), Card(m.Page)) << "the workbook";
        EXPECT_EQ(Windows, 3) << "print, PDF and Excel windows, each answered";
        EXPECT_EQ(Preview()->GetPageNo(), m.Page);
        Close();
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
    EXPECT_EQ(report.ErrorList->Count(), 0) << report.ErrorList->Text();
}

// One click on the page (its margin, where no link is) or beside it (the grey workspace), with
// the hand tool as the window opens, and the preview's keys still act: End, Home, PgDn move the
// page shown, Ctrl+P opens the print window. The click comes as the window system brings it.
TEST_F(PreviewCurrentPage, AClickOnTheWorkspaceLeavesTheKeysWithThePreview) {
    struct Place {
        const char* What;
        TPoint At;  // in the workspace; the first page's left edge is at 10 pixels
    } places[] = {
        {"on the page", {25, 200}},
        {"beside the page", {4, 200}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.What);
        ASSERT_NE(Open(), nullptr);
        ASSERT_EQ(Preview()->GetTool(), ptHand);
        ASSERT_EQ(Preview()->Workspace()->PageList()->GetPageBounds(0, Workspace()->GetWidth(), 1).Left, 10);
        TestKit::SystemClick(Workspace(), p.At);
        TestKit::ProcessEvents();
        ASSERT_EQ(Preview()->GetPageNo(), 1) << "the click itself moved the page";

        TestKit::Key(Qt::Key_End);
        EXPECT_EQ(Preview()->GetPageNo(), kPages) << "End";
        TestKit::Key(Qt::Key_Home);
        EXPECT_EQ(Preview()->GetPageNo(), 1) << "Home";
        for (int i = 0; i < 4; ++i) TestKit::Key(Qt::Key_PageDown);
        EXPECT_EQ(Preview()->GetPageNo(), 2) << "PgDn four times, 1200 pixels";
        EXPECT_EQ(Form->PageE->GetText(), "2");

        EXPECT_EQ(CtrlP(), 1) << "Ctrl+P: the print window";
        Close();
    }
    EXPECT_TRUE(printers.Jobs().empty());
}

// "Najít" on a page reached by scrolling: the found text is one inverted box, every pixel of it
// the inverse of what was there before, whatever the page drew last (here a dotted rule).
TEST_F(PreviewCurrentPage, TextFoundAfterAScrollIsOneInvertedBox) {
    struct Way {
        const char* How;
        std::function<void(PreviewCurrentPage&)> Go;
    } ways[] = {
        {"wheel",
            [](PreviewCurrentPage& t) {
                // 20 pixels a notch: page 5's top (4542) is 58 pixels above the window's.
                for (int i = 0; i < 230; ++i) TestKit::Wheel(t.Workspace(), Mid(t.Workspace()), -120);
            }},
        {"PgDn",
            [](PreviewCurrentPage&) {
                for (int i = 0; i < 15; ++i) TestKit::Key(Qt::Key_PageDown);
            }},
        {"page box", [](PreviewCurrentPage& t) { t.TypePage("5"); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.How);
        ASSERT_NE(Open(), nullptr);
        w.Go(*this);
        TestKit::ProcessEvents();
        ASSERT_EQ(Preview()->GetPageNo(), 5);
        TfrxPreviewWorkspace* ws = Preview()->Workspace();
        const int scrolled = ws->GetVertPosition();
        const QImage before = TestKit::Grab(ws);

        FindWith(Card(5));
        const TfrxSearchState& found = frxSearchState();
        ASSERT_TRUE(found.Found);
        ASSERT_EQ(ws->SearchPage, 4);
        ASSERT_EQ(ws->GetVertPosition(), scrolled) << "the match was in view: no scroll";
        const QImage after = TestKit::Grab(ws);

        // The match on the screen (zoom 1): page pixels from the page's place, less the scroll,
        // inside the workspace's border.
        const TRect page = ws->PageList()->GetPageBounds(4, ws->GetClientWidth(), 1);
        const QPoint client = ws->ClientWidget()->mapTo(ws->OuterWidget(), QPoint(0, 0));
        const int dx = client.x() + page.Left - ws->GetHorzPosition();
        const int dy = client.y() + page.Top - ws->GetVertPosition();
        int pixels = 0, wrong = 0;
        for (int y = found.Match.Top; y <= found.Match.Bottom; ++y)
            for (int x = found.Match.Left; x < found.Match.Right; ++x) {
                const int px = dx + x, py = dy + y;
                if (px < 0 || py < 0 || px >= after.width() || py >= after.height()) continue;
                ++pixels;
                if ((after.pixel(px, py) & 0xFFFFFF) != (~before.pixel(px, py) & 0xFFFFFF)) ++wrong;
            }
        EXPECT_GT(pixels, 200) << "the box is on the screen";
        EXPECT_EQ(wrong, 0) << "of " << pixels << " pixels of the box, not inverted";
        if (wrong) after.save(QString::fromStdString(scratch::ShotPath(std::string("found-") + w.How + ".png")));
        Close();
    }
}

// "Najít" from page 1, and F3 after it, make the match's page the current one, with the match on
// the screen: the status bar, the page box, the page filling the view and "Aktuální stránku" in
// print, PDF and Excel all name it. The text stands near the card's top, where a match placed at
// the window's bottom left the card before at the window's top.
TEST_F(PreviewCurrentPage, AfterNajitTheMatchesPageIsCurrentAndTheMatchOnTheScreen) {
    ASSERT_TRUE(pdftest::HaveTool("pdftotext"));
    struct Case {
        const char* Text;
        bool Button;  // the tool bar's "Najít"; else Ctrl+F
        int ZoomRow;  // a row of the zoom box chosen first; -1 for none (100 %)
        int F3;  // presses of F3 after the find
        int Page;
    } cases[] = {
        {"Žák číslo 12", true, -1, 0, 12},
        {"Žák číslo 16", true, -1, 0, kPages},
        {"Žák číslo 12", true, 1, 0, 12},  // 50 %
        {"Žák číslo 12", true, 5, 0, 12},  // 200 %
        {"Žák číslo 12", true, 7, 0, 12},  // "Celá stránka"
        {"Žák číslo", true, -1, 3, 4},
        {"Žák číslo 1", true, -1, 1, 10},
        {"Žák číslo", true, 7, 5, 6},
        {"Žák číslo", false, -1, 3, 4},
        {"Žák číslo 1", false, -1, 1, 10},  // page 1 first, then on past pages 2 to 9
        {"Žák číslo", false, -1, kPages - 1, kPages},
        {"Žák číslo", false, 7, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + (c.Button ? ", Najít" : ", Ctrl+F") + ", zoom row " +
            std::to_string(c.ZoomRow) + ", F3 " + std::to_string(c.F3));
        ASSERT_NE(Open(), nullptr);
        if (c.ZoomRow >= 0) ChooseZoom(c.ZoomRow);
        ASSERT_EQ(Preview()->GetPageNo(), 1);
        Windows = 0;
        FindWith(c.Text, c.Button);
        ASSERT_EQ(Windows, 1) << "the find window";
        for (int i = 0; i < c.F3; ++i) TestKit::Key(Qt::Key_F3);
        TestKit::ProcessEvents();

        const TfrxSearchState& found = frxSearchState();
        TfrxPreviewWorkspace* ws = Preview()->Workspace();
        ASSERT_TRUE(found.Found);
        ASSERT_EQ(ws->SearchPage, c.Page - 1) << "the page the text was found on";
        // The match on the screen: its page's place in the layout, less the scroll.
        const double zoom = Preview()->GetZoom();
        const TRect page = ws->PageList()->GetPageBounds(c.Page - 1, ws->GetClientWidth(), zoom);
        const int top = page.Top + int(std::nearbyint(found.Match.Top * zoom)) - ws->GetVertPosition();
        const int bottom = page.Top + int(std::nearbyint(found.Match.Bottom * zoom)) - ws->GetVertPosition();
        const int left = page.Left + int(std::nearbyint(found.Match.Left * zoom)) - ws->GetHorzPosition();
        const int right = page.Left + int(std::nearbyint(found.Match.Right * zoom)) - ws->GetHorzPosition();
        EXPECT_TRUE(top >= 0 && bottom <= ws->GetClientHeight() && left >= 0 && right <= ws->GetClientWidth())
            << "the match at " << left << "," << top << " - " << right << "," << bottom << " in "
            << ws->GetClientWidth() << " x " << ws->GetClientHeight();
        ExpectCurrentEverywhere(c.Page, "find" + std::to_string(&c - cases));
        Close();
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
}

// A zoom change keeps the page that was current in view and current: each of the zoom box's
// rows chosen with clicks and each zoom button, one after another, from pages 5, 9 and 16, the
// page read back after each.
TEST_F(PreviewCurrentPage, AZoomChangeKeepsThePageThatWasCurrent) {
    ASSERT_TRUE(pdftest::HaveTool("pdftotext"));
    struct Step {
        const char* How;
        std::function<void(PreviewCurrentPage&, int start)> Go;
    };
    std::vector<Step> steps;
    const char* rows[] = {"25 %", "50 %", "75 %", "100 %", "150 %", "200 %", "Šířka stránky", "Celá stránka"};
    for (int row = 0; row < 8; ++row)
        steps.push_back({rows[row], [row](PreviewCurrentPage& t, int) { t.ChooseZoom(row); }});
    const auto click = [](TToolButton* TfrxPreviewForm::*which) {
        return [which](PreviewCurrentPage& t, int) {
            TToolButton* button = t.Form->*which;
            TestKit::SystemClick(button, Mid(button));
        };
    };
    steps.push_back({"button Celá stránka", click(&TfrxPreviewForm::ZoomWholePageB)});
    steps.push_back({"button Šířka stránky", click(&TfrxPreviewForm::ZoomPageWidthB)});
    steps.push_back({"button Dvě stránky", click(&TfrxPreviewForm::Zoom50B)});
    // Two pages a row: a page typed stays current whichever side of its row it is on.
    steps.push_back({"the page box, two pages a row", [](PreviewCurrentPage& t, int start) {
                         t.TypePage("1");
                         t.TypePage(std::to_string(start));
                     }});
    steps.push_back({"button 100%", click(&TfrxPreviewForm::Zoom100B)});
    for (int start : {5, 9, kPages}) {
        ASSERT_NE(Open(), nullptr);
        TypePage(std::to_string(start));
        TestKit::ProcessEvents();
        ASSERT_EQ(Preview()->GetPageNo(), start);
        for (const Step& step : steps) {
            SCOPED_TRACE("page " + std::to_string(start) + ", " + step.How);
            step.Go(*this, start);
            TestKit::ProcessEvents();
            ExpectCurrentEverywhere(start, "zoom" + std::to_string(start) + "-" + std::to_string(&step - steps.data()));
        }
        Close();
    }
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
}

// The page asked for by "Poslední stránka", End or the page box is the current page at every
// zoom, also where the view cannot scroll it to its top: in a tall window the last pages stop
// short of it (at 50 % page 16 fills the view below the end of page 15), and the page at the
// window's top was named current and put out instead.
TEST_F(PreviewCurrentPage, ThePageAskedForIsCurrentAlsoWhereItCannotComeToTheTop) {
    ASSERT_TRUE(pdftest::HaveTool("pdftotext"));
    const auto click = &PreviewCurrentPage::Clicks;
    const auto row = [](int r) { return [r](PreviewCurrentPage& t) { t.ChooseZoom(r); }; };
    struct Step {
        const char* How;
        std::function<void(PreviewCurrentPage&)> Go;
        int Page;  // asked for by a way; unused for a zoom
    };
    const Step zooms[] = {
        {"25 %", row(0), 0},
        {"50 %", row(1), 0},
        {"75 %", row(2), 0},
        {"100 %", row(3), 0},
        {"Šířka stránky", click(&TfrxPreviewForm::ZoomPageWidthB), 0},
        {"Celá stránka", click(&TfrxPreviewForm::ZoomWholePageB), 0},
        {"Dvě stránky", click(&TfrxPreviewForm::Zoom50B), 0},
    };
    const Step ways[] = {
        {"Poslední stránka", click(&TfrxPreviewForm::LastB), kPages},
        {"End", [](PreviewCurrentPage&) { TestKit::Key(Qt::Key_End); }, kPages},
        {"the page box, 16", [](PreviewCurrentPage& t) { t.TypePage("16"); }, kPages},
        {"the page box, 15", [](PreviewCurrentPage& t) { t.TypePage("15"); }, kPages - 1},
    };
    ASSERT_NE(Open(), nullptr);
    SizeWindow(760, 1000);
    // Room below the last page's end: more than a page and a fifth at 50 %.
    ASSERT_GT(Workspace()->GetClientHeight(), 700);
    for (const Step& zoom : zooms) {
        zoom.Go(*this);
        TestKit::ProcessEvents();
        for (const Step& way : ways) {
            SCOPED_TRACE(std::string(zoom.How) + ", " + way.How);
            TestKit::SystemClick(Form->FirstB, Mid(Form->FirstB));
            TestKit::ProcessEvents();
            ASSERT_EQ(Preview()->GetPageNo(), 1);
            way.Go(*this);
            TestKit::ProcessEvents();
            ExpectCurrentEverywhere(
                way.Page, "last" + std::to_string(&zoom - zooms) + "-" + std::to_string(&way - ways));
        }
    }
    Close();
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
}

// After the window is resized, restored from maximised, or "Ovládání" switched, in a zoom that
// fits the pages to the window, page 9 stays in view and current. The fitted zoom follows the
// size, and the scroll offset kept in pixels showed pages 11 to 13 while the status bar and
// "Aktuální stránku" kept 9.
TEST_F(PreviewCurrentPage, AfterAResizeTheCurrentPageStaysInViewAndCurrent) {
    ASSERT_TRUE(pdftest::HaveTool("pdftotext"));
    const auto click = &PreviewCurrentPage::Clicks;
    const auto size = [](int w, int h) { return [w, h](PreviewCurrentPage& t) { t.SizeWindow(w, h); }; };
    struct Mode {
        const char* How;
        std::function<void(PreviewCurrentPage&)> Go;
    } modes[] = {
        {"Celá stránka", click(&TfrxPreviewForm::ZoomWholePageB)},
        {"Šířka stránky", click(&TfrxPreviewForm::ZoomPageWidthB)},
        {"Dvě stránky", click(&TfrxPreviewForm::Zoom50B)},
    };
    struct Change {
        const char* How;
        std::function<void(PreviewCurrentPage&)> Before;  // before the zoom mode and page 9
        std::function<void(PreviewCurrentPage&)> Go;
        bool Resized;  // the window's size changed (the zoom with it)
    } changes[] = {
        {"restored from maximised",
            [](PreviewCurrentPage& t) {
                t.SizeWindow(560, 430);
                t.Form->SetWindowState(wsMaximized);
            },
            [](PreviewCurrentPage& t) { t.Form->SetWindowState(wsNormal); }, true},
        {"made larger", {}, size(1000, 900), true},
        {"made smaller", {}, size(500, 380), true},
        {"made wider", {}, size(1100, 640), true},
        {"made taller", {}, size(760, 1000), true},
        {"Ovládání shown", {}, click(&TfrxPreviewForm::OutlineB), false},
        {"Ovládání shown and hidden", {},
            [click](PreviewCurrentPage& t) {
                click (&TfrxPreviewForm::OutlineB)(t);
                TestKit::ProcessEvents();
                click (&TfrxPreviewForm::OutlineB)(t);
            },
            false},
    };
    for (const Mode& mode : modes)
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(mode.How) + ", " + change.How);
            ASSERT_NE(Open(), nullptr);
            if (change.Before) change.Before(*this);
            TestKit::ProcessEvents();
            mode.Go(*this);
            TypePage("9");
            TestKit::ProcessEvents();
            ASSERT_EQ(Preview()->GetPageNo(), 9);
            const double zoom = Preview()->GetZoom();
            change.Go(*this);
            TestKit::ProcessEvents();
            if (change.Resized) EXPECT_NE(Preview()->GetZoom(), zoom) << "the zoom follows the window";
            ExpectCurrentEverywhere(
                9, "size" + std::to_string(&mode - modes) + "-" + std::to_string(&change - changes));
            Close();
        }
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
}

// After any button of the tool bar and the window it opens, the preview's keys act: a click on
// the page and a find (Ctrl+F) first, as a person starts; then the button with its window
// answered by a click; then F3 goes on to the next match, End and Home move to the last and the
// first page, Ctrl+P opens the print window.
TEST_F(PreviewCurrentPage, AfterAToolBarButtonAndItsWindowThePreviewsKeysAct) {
    const auto click = &PreviewCurrentPage::Clicks;
    struct Button {
        const char* How;
        std::function<void(PreviewCurrentPage&)> Press;
        int Page;  // shown after it
        int Windows;  // that it opened
    } buttons[] = {
        {"Najít, OK", [](PreviewCurrentPage& t) { t.FindWith("Žák číslo 1"); }, 1, 1},
        {"Tisk, Zrušit",
            [](PreviewCurrentPage& t) {
                t.AnswerWith("CancelB");
                TestKit::SystemClick(t.Form->PrintB, Mid(t.Form->PrintB));
            },
            1, 1},
        {"Export PDF, OK",
            [](PreviewCurrentPage& t) {
                t.AnswerCurrentPage(t.dir.File("keys.pdf"));
                t.ExportFromButton(t.pdf);
            },
            1, 1},
        {"Export Excel, Zrušit",
            [](PreviewCurrentPage& t) {
                t.AnswerWith("CancelB");
                t.ExportFromButton(t.xls);
            },
            1, 1},
        {"Uložit, no file chosen",
            [](PreviewCurrentPage& t) {
                SetDialogHook([](TDialogCall& call) { call.Accepted = false; });
                TestKit::SystemClick(t.Form->SaveB, Mid(t.Form->SaveB));
            },
            1, 0},
        {"Otevřít, no file chosen",
            [](PreviewCurrentPage& t) {
                SetDialogHook([](TDialogCall& call) { call.Accepted = false; });
                TestKit::SystemClick(t.Form->OpenB, Mid(t.Form->OpenB));
            },
            1, 0},
        {"Okraje, Zrušit",
            [](PreviewCurrentPage& t) {
                t.AnswerWith("CancelB");
                TestKit::SystemClick(t.Form->PageSettingsB, Mid(t.Form->PageSettingsB));
            },
            1, 1},
        {"Další stránka", click(&TfrxPreviewForm::NextB), 2, 0},
        {"Poslední stránka", click(&TfrxPreviewForm::LastB), kPages, 0},
        {"Předchozí stránka", click(&TfrxPreviewForm::PriorB), 1, 0},
        {"První stránka", click(&TfrxPreviewForm::FirstB), 1, 0},
        {"Celá stránka", click(&TfrxPreviewForm::ZoomWholePageB), 1, 0},
        {"Šířka stránky", click(&TfrxPreviewForm::ZoomPageWidthB), 1, 0},
        {"100%", click(&TfrxPreviewForm::Zoom100B), 1, 0},
        {"Dvě stránky", click(&TfrxPreviewForm::Zoom50B), 1, 0},
        {"Ovládání", click(&TfrxPreviewForm::OutlineB), 1, 0},
        {"Zvětšení, Přetáhnout",
            [click](PreviewCurrentPage& t) {
                click (&TfrxPreviewForm::ZoomToolB)(t);
                click (&TfrxPreviewForm::HandToolB)(t);
            },
            1, 0},
        {"the status bar",
            [](PreviewCurrentPage& t) {
                TestKit::SystemClick(t.Form->StatusBar, {300, 8});
            },
            1, 0},
        {"beside the buttons",
            [](PreviewCurrentPage& t) {
                TestKit::SystemClick(t.Form->frTBPanel1, {10, 10});
            },
            1, 0},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.How);
        ASSERT_NE(Open(), nullptr);
        TestKit::SystemClick(Workspace(), {25, 200});
        TestKit::ProcessEvents();
        Windows = 0;
        FindWith(Card(1), false);
        ASSERT_EQ(Windows, 1) << "Ctrl+F opened the find window";
        ASSERT_EQ(Preview()->GetPageNo(), 1);

        Windows = 0;
        b.Press(*this);
        TestKit::ProcessEvents();
        SetShowModalHook(nullptr);
        SetDialogHook(nullptr);
        EXPECT_EQ(Windows, b.Windows) << "windows opened and answered";
        ASSERT_EQ(Preview()->GetPageNo(), b.Page) << "the button's own move";

        TestKit::Key(Qt::Key_F3);
        EXPECT_EQ(Preview()->GetPageNo(), 10) << "F3: the next card whose text holds it";
        EXPECT_EQ(StatusPage(), 10);
        TestKit::Key(Qt::Key_End);
        EXPECT_EQ(Preview()->GetPageNo(), kPages) << "End";
        EXPECT_EQ(StatusPage(), kPages);
        TestKit::Key(Qt::Key_Home);
        EXPECT_EQ(Preview()->GetPageNo(), 1) << "Home";
        EXPECT_EQ(StatusPage(), 1);
        EXPECT_EQ(CtrlP(), 1) << "Ctrl+P: the print window";
        Close();
    }
    EXPECT_TRUE(printers.Jobs().empty());
    EXPECT_TRUE(Boxes.empty()) << Boxes[0];
}

}  // namespace
