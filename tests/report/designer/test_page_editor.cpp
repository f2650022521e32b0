// The page options window in the designer: papers of the printer under their names, sizes in
// the designer's units, a custom size, orientation, columns, trays and options written to the
// page and its subreports, and wrong entries refused before anything is written.
#include <memory>
#include <string>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/printing/RecordingBackend.h"
#include "report/core/frxObjects.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxText.h"
#include "report/designer/frxComponentEditors.h"
#include "report/designer/frxEditPage.h"
#include "tests/common/TextFit.h"
#include "tests/report/designer/DesignerFixture.h"
#include "report/designer/frxDesignerTools.h"
#include "tests/report/designer/ObjectEditorFixture.h"

namespace {

// Fixture that opens the designer's page options window on an A4 portrait page with 10 mm margins
// on every side. Each test sets Answer first and then calls Show; the hook hands the open editor
// to Answer.
class PageEditorTest : public DesignerTest {
protected:
    // The recording backend is installed before frxFreePrinters is called, so no printer list kept
    // from earlier tests is present while these tests run.
    PageEditorTest() {
        SetPrintBackend(&NoPrinters);
        frxFreePrinters();
        Page = AddPage("Page1");
        Page->SetPaperSize(DMPAPER_A4);
        Page->SetOrientation(poPortrait);
        Page->LeftMargin = Page->RightMargin = Page->TopMargin = Page->BottomMargin = 10;
        // Every modal window shown during a test passes through this hook. A window that is not
        // the page editor fails the test; the page editor goes to Answer, which must close it with
        // some modal result.
        SetShowModalHook([this](TCustomForm* form) {
            auto* f = dynamic_cast<TfrxPageEditorForm*>(form);
            ASSERT_NE(f, nullptr);
            Answer(f);
        });
    }
    // Undoes the constructor in reverse order. The hook goes first, then the designer form and the
    // printer list. The backend is detached last, because NoPrinters is a member that is destroyed
    // after this body runs.
    ~PageEditorTest() override {
        SetShowModalHook(nullptr);
        Form.reset();
        frxFreePrinters();
        SetPrintBackend(nullptr);
    }
    // The designer form is opened once and reused by later calls. The units are set on the form
    // before the editor is built with the form as its owner. With units 0 the page shows in
    // centimetres and with units 1 in inches, as the expectations show.
    TModalResult Show(int units) {
        if (!Form) Open();
        Form->ReportUnits = units;
        Form->SetPage(Page);
        Form->Units = units;
        TfrxPageEditorForm editor(Form.get());
        return editor.ShowModal();
    }
    static double Num(TEdit* e) { return frxStrToFloat(e->GetText()); }
    // The edit clicked as the window system delivers a click (which gives it the focus), its
    // text selected with Ctrl+A and the new one typed over it.
    static void TypeInto(TEdit* e, const std::string& text) {
        TestKit::SystemClick(e, {e->GetWidth() / 2, e->GetHeight() / 2});
        TestKit::ProcessEvents();
        EXPECT_TRUE(e->Focused()) << e->GetName();
        TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
        for (char ch : text) {
            // Digits map to Key_0 through Key_9, a comma to Key_Comma and any other character to
            // Key_Period. Only digits, commas and dots can be typed this way.
            const int key = ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0')
                : ch == ','                        ? Qt::Key_Comma
                                                   : Qt::Key_Period;
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
        TestKit::ProcessEvents();
    }
    TRecordingBackend NoPrinters;
    TfrxReportPage* Page = nullptr;
    // Called from the modal hook with the open editor. It must set a modal result, or ShowModal
    // has nothing to return with.
    std::function<void(TfrxPageEditorForm*)> Answer;
};

TEST_F(PageEditorTest, ShowsThePageInTheDesignersUnitsAndCancelWritesNothing) {
    Answer = [](TfrxPageEditorForm* f) {
        EXPECT_EQ(f->GetCaption(), "Nastavení stránky");
        EXPECT_EQ(f->SizeCB->GetText(), "A4");
        EXPECT_EQ(f->UnitL1->GetCaption(), "in");
        EXPECT_EQ(f->UnitL7->GetCaption(), "in");
        // A4 is 210 mm wide, and 210 / 25.4 = 8.27 inches, the width shown with units 1.
        EXPECT_EQ(f->WidthE->GetText(), frxFloatToStr(8.27));
        EXPECT_EQ(f->Tray1CB->GetItemIndex(), 0);
        EXPECT_EQ(f->DuplexCB->GetText(), "Ne");
        EXPECT_TRUE(f->PortraitImg->GetVisible());
        EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(f)), "");
        CedShot(f, "page-editor.png");
        f->PageControl1->SetActivePage(f->TabSheet2);
        EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(f)), "");
        CedShot(f, "page-editor-other.png");
        // The width is changed to 5 before Cancel; afterwards the page still holds 210 mm.
        f->WidthE->SetText("5");
        PressControl(f->CancelB);
    };
    EXPECT_EQ(Show(1), mrCancel);
    EXPECT_DOUBLE_EQ(Page->GetPaperWidth(), 210);
    EXPECT_EQ(Page->GetPaperSize(), DMPAPER_A4);
    // Esc typed in a field cancels too; Enter there is OK.
    const struct {
        const char* Name;
        int Key;
        const char* Text;
        TModalResult Result;
        double Width;
    } keys[] = {
        {"Esc", Qt::Key_Escape, "\x1b", mrCancel, 210}, {"Enter", Qt::Key_Return, "\r", mrOk, 762}};  // 30 inches
    for (const auto& k : keys) {
        // k is captured by reference, which works because the lambda only runs inside the Show
        // call of the same iteration.
        Answer = [&](TfrxPageEditorForm* f) {
            // 30 is typed in inches. Enter writes 30 × 25.4 = 762 mm; Esc leaves 210 mm.
            TypeInto(f->WidthE, "30");
            TestKit::Key(k.Key, Qt::NoModifier, k.Text);
            TestKit::ProcessEvents();
            // If the key closed nothing, the window is closed with mrAbort. ShowModal then returns
            // and the wrong result is reported, where the test would otherwise hang.
            if (f->GetModalResult() == mrNone) f->SetModalResult(mrAbort);
        };
        EXPECT_EQ(Show(1), k.Result) << k.Name;
        EXPECT_DOUBLE_EQ(Page->GetPaperWidth(), k.Width) << k.Name;
    }
}

TEST_F(PageEditorTest, AnUnlistedPaperOpensAsCustomAndTypedSizesStayCustom) {
    Page->SetPaperWidth(100);
    Page->SetPaperHeight(200);
    // Width and height are set first and the paper number last. The page then holds a 100 × 200 mm
    // paper under a number the editor's list does not contain.
    Page->SetPaperSize(4242);
    Answer = [](TfrxPageEditorForm* f) {
        // Index 0 of the size list is the custom entry.
        EXPECT_EQ(f->SizeCB->GetItemIndex(), 0);
        EXPECT_EQ(f->SizeCB->GetText(), "Vlastní");
        // Turning a custom page exchanges its sides.
        PressControl(f->LandscapeRB);
        EXPECT_TRUE(f->LandscapeRB->GetChecked());
        // With units 0, the 100 × 200 mm paper shows as 10 × 20 and turns to 20 × 10.
        EXPECT_DOUBLE_EQ(Num(f->WidthE), 20);
        EXPECT_DOUBLE_EQ(Num(f->HeightE), 10);
        // 25 cm typed becomes 250 mm after OK, and the height stays 100 mm. Typing keeps index 0,
        // so the page is saved as DMPAPER_USER.
        TypeInto(f->WidthE, "25");
        EXPECT_DOUBLE_EQ(Num(f->WidthE), 25);
        EXPECT_EQ(f->SizeCB->GetItemIndex(), 0);
        PressControl(f->OKB);
    };
    EXPECT_EQ(Show(0), mrOk);
    EXPECT_EQ(Page->GetPaperSize(), DMPAPER_USER);
    EXPECT_DOUBLE_EQ(Page->GetPaperWidth(), 250);
    EXPECT_DOUBLE_EQ(Page->GetPaperHeight(), 100);
    EXPECT_EQ(Page->GetOrientation(), poLandscape);
}

TEST_F(PageEditorTest, AStandardPaperTurnedTakesThePrintersSize) {
    Answer = [](TfrxPageEditorForm* f) {
        // The click handler is called by hand after SetItemIndex to load A5, which is 14,8 cm
        // wide. After A4 is reselected, pressing Landscape gives 29,7 × 21 cm, which is 297 mm on
        // the page.
        f->SizeCB->SetItemIndex(f->SizeCB->GetItems()->IndexOf("A5"));
        f->SizeCBClick(nullptr);
        EXPECT_DOUBLE_EQ(Num(f->WidthE), 14.8);
        f->SizeCB->SetItemIndex(f->SizeCB->GetItems()->IndexOf("A4"));
        PressControl(f->LandscapeRB);
        EXPECT_DOUBLE_EQ(Num(f->WidthE), 29.7);
        EXPECT_DOUBLE_EQ(Num(f->HeightE), 21);
        EXPECT_TRUE(f->LandscapeImg->GetVisible());
        PressControl(f->OKB);
    };
    EXPECT_EQ(Show(0), mrOk);
    EXPECT_EQ(Page->GetPaperSize(), DMPAPER_A4);
    EXPECT_EQ(Page->GetOrientation(), poLandscape);
    EXPECT_DOUBLE_EQ(Page->GetPaperWidth(), 297);
}

TEST_F(PageEditorTest, ColumnsTraysAndOptionsReachThePageAndItsSubreports) {
    // A subreport on Page points at Page2; after OK, the column, margin and duplex settings are
    // checked on both pages.
    auto* sub = new TfrxSubreport(Page);
    sub->SetName("Subreport1");
    auto* subPage = AddPage("Page2");
    sub->SetPage(subPage);
    Answer = [](TfrxPageEditorForm* f) {
        // The second tab clicked, then the columns' up arrow until there are three.
        const TRect tab = f->PageControl1->TabRect(1);
        TestKit::Click(f->PageControl1, {(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
        TestKit::ProcessEvents();
        ASSERT_EQ(f->PageControl1->GetActivePage(), f->TabSheet2);
        // At most five clicks, stopping once the position reaches 3. y = 3 lands on the upper half
        // of the up-down.
        for (int i = 0; i < 5 && f->UpDown1->GetPosition() < 3; ++i) {
            TestKit::Click(f->UpDown1, {f->UpDown1->GetWidth() / 2, 3});
            TestKit::ProcessEvents();
        }
        EXPECT_EQ(f->ColumnsNumberE->GetText(), "3");
        // 210 mm less two 10 mm margins in three columns, shown in centimetres.
        EXPECT_EQ(f->ColumnWidthE->GetText(), frxFloatToStr(6.333));
        ASSERT_EQ(f->ColumnPositionsM->GetLines()->Count(), 3);
        // The column positions are 0, 63,333 and 126,667 mm; the third, in centimetres, is 12,667.
        EXPECT_EQ(f->ColumnPositionsM->GetLines()->Strings(2), frxFloatToStr(12.667));
        // 2,5 cm is written as TopMargin 25 mm.
        f->MarginTopE->SetText("2,5");
        for (TCheckBox* box : {f->MirrorMarginsCB, f->PrintOnPrevCB}) {
            // x = 7 lands on the box near the left edge of the check box.
            TestKit::Click(box, {7, box->GetHeight() / 2});
            TestKit::ProcessEvents();
            EXPECT_TRUE(box->GetChecked()) << box->GetName();
        }
        // Index 2 of the duplex list comes back as dmHorizontal on both pages.
        f->DuplexCB->SetItemIndex(2);
        PressControl(f->OKB);
    };
    EXPECT_EQ(Show(0), mrOk);
    for (TfrxReportPage* p : {Page, subPage}) {
        SCOPED_TRACE(p->GetName());
        EXPECT_EQ(p->GetColumns(), 3);
        // The width is taken as shown (6,33 cm).
        EXPECT_NEAR(p->ColumnWidth, 63.3, 1e-9);
        ASSERT_EQ(p->GetColumnPositions()->Count(), 3);
        EXPECT_NEAR(frxStrToFloat(p->GetColumnPositions()->Strings(1)), 63.3, 1e-9);
        EXPECT_DOUBLE_EQ(p->TopMargin, 25);
        EXPECT_TRUE(p->MirrorMargins);
        EXPECT_TRUE(p->PrintOnPreviousPage);
        EXPECT_EQ(p->Duplex, dmHorizontal);
        // No tray was chosen and there is no printer, so the bin stays DMBIN_AUTO.
        EXPECT_EQ(p->Bin, DMBIN_AUTO);
        EXPECT_DOUBLE_EQ(p->GetPaperWidth(), 210);
    }
}

TEST_F(PageEditorTest, ADoubleClickOnThePageOpensItsOptions) {
    Open();
    Form->SetPage(Page);
    Form->Units = 0;
    // The form is shown and activated so the double click reaches a visible workspace. Modified is
    // cleared afterwards, so only the editor can set it.
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    Form->Modified = false;
    // A double click on an empty place of the page.
    auto doubleClick = [this] {
        TestKit::DblClick(Form->Workspace, {200, 200});
        TestKit::ProcessEvents();
    };
    int opened = 0;
    Answer = [&](TfrxPageEditorForm* f) {
        ++opened;
        PressControl(f->CancelB);
    };
    doubleClick();
    EXPECT_EQ(opened, 1);
    // Cancel leaves the designer unmodified. OK with a 2 cm left margin then marks it modified and
    // writes 20 mm.
    EXPECT_FALSE(Form->Modified);
    Answer = [&](TfrxPageEditorForm* f) {
        ++opened;
        f->MarginLeftE->SetText("2");
        PressControl(f->OKB);
    };
    doubleClick();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(Form->Modified);
    EXPECT_DOUBLE_EQ(Page->LeftMargin, 20);
}

TEST_F(PageEditorTest, WrongEntriesAreNamedAndNothingIsWritten) {
    const struct {
        const char* Field;
        const char* Text;
        const char* Message;
    } cases[] = {
        {"MarginLeftE", "deset", "Levý okraj: „deset“ není číslo."},
        {"WidthE", "-21", "Šířka i výška papíru musí být větší než nula."},
        {"HeightE", "0", "Šířka i výška papíru musí být větší než nula."},
        {"MarginBottomE", "-1", "Okraje nesmějí být záporné."},
        {"MarginRightE", "20", "Okraje zabírají celý papír; pro tisk musí zůstat místo."},
        {"ColumnWidthE", "-3", "Šířka sloupce nesmí být záporná."},
    };
    for (const auto& c : cases) {
        // Boxes collects the message boxes shown during Show; clearing it lets each case see only
        // its own message.
        Boxes.clear();
        Answer = [&](TfrxPageEditorForm* f) {
            // 3 cm would be written as 30 mm. A TopMargin still at 10 mm afterwards shows that
            // nothing is written once any field is refused.
            f->MarginTopE->SetText("3");  // a good change before the wrong one
            auto* edit = dynamic_cast<TEdit*>(f->FindComponent(c.Field));
            ASSERT_NE(edit, nullptr);
            // In the right-margin case, 10 mm on the left plus 20 cm (200 mm) on the right adds up
            // to the whole 210 mm width.
            edit->SetText(c.Text);
            PressControl(f->OKB);
            // OK was refused: the modal result stays mrNone and the window remains open, so Cancel
            // is pressed to close it.
            EXPECT_EQ(f->GetModalResult(), mrNone);
            PressControl(f->CancelB);
        };
        EXPECT_EQ(Show(0), mrCancel);
        ASSERT_EQ(Boxes.size(), 1u) << c.Field;
        EXPECT_NE(Boxes[0].find(c.Message), std::string::npos) << Boxes[0];
        EXPECT_DOUBLE_EQ(Page->TopMargin, 10) << c.Field;
        EXPECT_DOUBLE_EQ(Page->GetPaperWidth(), 210);
    }
    Answer = [](TfrxPageEditorForm* f) {
        f->PageControl1->SetActivePage(f->TabSheet2);
        f->ColumnPositionsM->GetLines()->SetText("0\nx");
        PressControl(f->OKB);
        EXPECT_EQ(f->GetModalResult(), mrNone);
        PressControl(f->CancelB);
    };
    Boxes.clear();
    EXPECT_EQ(Show(0), mrCancel);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Pozice sloupců, řádek 2"), std::string::npos) << Boxes[0];
}

}  // namespace
