// The designer window's scale, units, status bar and settings.

#include <QtWidgets/QComboBox>

#include <cmath>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestKit.h"
#include "platform/gui/StdCtrls.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxDialogForm.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxDesgnUnits.h"
#include "report/designer/frxDesignerTools.h"
#include "report/output/frxCtrls.h"

namespace {

using UnitsTest = DesignerTest;

// Each case gives 25.4 mm in one unit. The pixel case, 96, gives 3.77953 pixels per millimetre.
// Characters give 96 / 9.6 = 10 columns and 96 / 17 ≈ 5.65 rows, shown as the whole 6.
TEST_F(UnitsTest, MillimetresAndUnitsBothWays) {
    Open();
    struct Case {
        int Units;
        double Horizontal, Vertical;  // 25.4 mm in the units
    };
    const Case cases[] = {{0, 2.54, 2.54}, {1, 1, 1}, {2, 96, 96}, {3, 10, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Units);
        Form->Units = c.Units;
        EXPECT_NEAR(Form->mmToUnits(25.4, true), c.Horizontal, 1e-9);
        EXPECT_NEAR(Form->mmToUnits(25.4, false), c.Vertical, 1e-9);
        // Characters get no round trip: 6 rows come back as 6 * 17 / 3.77953 ≈ 26.99 mm, not 25.4.
        if (c.Units < 3) {
            EXPECT_NEAR(Form->UnitsTomm(c.Horizontal, true), 25.4, 1e-9);
        }
    }
    // Characters go through whole characters: 10 columns of 9.6 pixels, 6 rows of 17.
    Form->Units = 3;
    // 10.4 columns come back as 10 whole columns, so the fraction is lost before the conversion to
    // millimetres.
    EXPECT_NEAR(Form->UnitsTomm(10.4, true), 10 * 9.6 / 3.77953, 1e-9);
    EXPECT_NEAR(Form->UnitsTomm(6, false), 6 * 17 / 3.77953, 1e-9);
}

// SetUnits sets the status panel's name and the workspace grid together. The centimetre grid steps
// 0.1 cm, which is 3.78 pixels. The inch grid steps 9.6 pixels, a tenth of 96. The character grid
// is a 9.6 by 17 cell.
TEST_F(UnitsTest, UnitsTableSetsGridAndPanel) {
    Open();
    struct Case {
        int Units;
        const char* Panel;
        TfrxGridType Grid;
        double GridX, GridY;
    };
    const Case cases[] = {{0, "Centimetry", gtCm, 0.1 * 37.7953, 0.1 * 37.7953}, {1, "Palce", gtInch, 9.6, 9.6},
        {2, "Pixely", gtPixels, 4, 4}, {3, "Znaky", gtChar, 9.6, 17},
        {7, "Centimetry", gtCm, 0.1 * 37.7953, 0.1 * 37.7953}};  // out of range: centimetres
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Units);
        Form->SetUnits(c.Units);
        EXPECT_EQ(Form->StatusBar->GetPanels()->Items(0)->GetText(), c.Panel);
        EXPECT_EQ(Form->Workspace->GetGridType(), c.Grid);
        EXPECT_NEAR(Form->Workspace->GridX, c.GridX, 1e-9);
        EXPECT_NEAR(Form->Workspace->GridY, c.GridY, 1e-9);
    }
    // The table rows are also read directly by index, apart from any form.
    EXPECT_EQ(frxUnitsRow(1).BandHeight, 28.8);
    EXPECT_EQ(frxUnitsRow(2).DefaultWidth, 80);
}

// Scale, the combo text and the workspace scale must agree after each SetScale. 25 is clamped to
// 20, 0 and -2 become 1, and 0.755 is shown with the locale comma as "75,5%".
TEST_F(UnitsTest, ScaleIsKeptInRangeAndShownInPercent) {
    Open();
    struct Case {
        double Value, Scale;
        const char* Text;
    };
    // Sound: a negative scale is taken as the normal size, as 0 is.
    const Case cases[] = {{0, 1, "100%"}, {25, 20, "2000%"}, {-2, 1, "100%"}, {0.755, 0.755, "75,5%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        Form->SetScale(c.Value);
        EXPECT_EQ(Form->Scale, c.Scale);
        EXPECT_EQ(Form->ScaleCB->GetText(), c.Text);
        EXPECT_EQ(Form->Workspace->GetScale(), c.Scale);
    }
}

// An A4 page of 210 x 297 mm is about 794 x 1123 pixels, which the fits below divide by.
TEST_F(UnitsTest, ScaleComboReadsTypedTextAndPageFits) {
    TfrxReportPage* page = AddPage("Page1");
    page->SetPaperWidth(210);
    page->SetPaperHeight(297);
    Open();
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    // Typed into the box and Enter.
    Form->ScaleCB->SetFocus();
    // End, then Shift+Home, selects the box's current text so the typed characters replace it.
    TestKit::Key(Qt::Key_End);
    TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
    // Digits are sent as Qt's digit key codes; the space and "%" go as their own character codes.
    for (char ch : std::string("150 %"))
        TestKit::Key(ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0') : int(ch), {}, {ch});
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->Scale, 1.5);
    // The typed "150 %" comes back without the space.
    EXPECT_EQ(Form->ScaleCB->GetText(), "150%");

    // "Whole page" in a scroll box of 1000 x 800: the height decides, 780 / 1123 gives 69.
    Form->ScrollBox->SetAlign(alNone);
    Form->ScrollBox->SetBounds(0, 0, 1000, 800);
    // An item chosen from the list: the box runs the handler as its list does.
    Form->ScaleCB->SetItemIndex(7);
    // ScaleCBClick is called directly, standing for what the list runs on a choice.
    Form->ScaleCBClick();
    EXPECT_EQ(Form->ScaleCB->GetText(), "69%");
    EXPECT_EQ(Form->Scale, 0.69);
    // "Page width": (1000 - 40) / 794 gives 121.
    Form->ScaleCB->SetItemIndex(6);
    Form->ScaleCBClick();
    EXPECT_EQ(Form->ScaleCB->GetText(), "121%");

    // With no item chosen and only a space and "%" typed, no number is left; the scale stays at
    // the 1.21 of the previous fit.
    Form->ScaleCB->SetItemIndex(-1);
    Form->ScaleCB->SetText(" % ");
    Form->ScaleCBClick();  // nothing left: no change
    EXPECT_EQ(Form->Scale, 1.21);
}

// The page fits chosen from the opened list with the mouse, as a person chooses them: the box
// then shows the zoom in effect, and so does a plain percentage chosen after them.
TEST_F(UnitsTest, AFitChosenFromTheOpenedListLeavesTheZoomInEffectInTheBox) {
    // The same fits are reached through real mouse clicks on the box and its opened list.
    TfrxReportPage* page = AddPage("Page1");
    page->SetPaperWidth(210);
    page->SetPaperHeight(297);
    Open();
    TestKit::ShowAndActivate(Form.get());
    Form->ScrollBox->SetAlign(alNone);
    Form->ScrollBox->SetBounds(0, 0, 1000, 800);
    TestKit::ProcessEvents();
    struct Case {
        int Row;
        const char* Shown;
        double Scale;
    };
    // "Šířka stránky": (1000 - 40) / 794; "Celá stránka": the height decides, 780 / 1123.
    const Case cases[] = {{6, "121%", 1.21}, {7, "69%", 0.69}, {2, "75%", 0.75}, {6, "121%", 1.21}};
    TfrxComboBox* box = Form->ScaleCB;
    for (const Case& c : cases) {
        SCOPED_TRACE(box->GetItems()->Strings(c.Row));
        // The click lands 5 pixels from the right edge, on the drop-down button, which opens the
        // list.
        TestKit::SystemClick(box, {box->GetWidth() - 5, box->GetHeight() / 2});
        TestKit::ProcessEvents();
        ASSERT_TRUE(box->GetDroppedDown());
        ASSERT_TRUE(TestKit::SystemClickOpenListRow(box, c.Row));
        TestKit::ProcessEvents();
        EXPECT_FALSE(box->GetDroppedDown());
        EXPECT_DOUBLE_EQ(Form->Scale, c.Scale);
        EXPECT_EQ(box->GetText(), c.Shown);
        // The wrapper's text and the underlying QComboBox's current text are checked separately,
        // since they could differ.
        EXPECT_EQ(qobject_cast<QComboBox*>(box->WidgetIfMade())->currentText().toStdString(), c.Shown)
            << "what the box shows";
    }
}

TEST_F(UnitsTest, StatusTextsUseTheLocaleComma) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = new TfrxMemoView(page);
    Open();
    Form->SetUnits(0);
    Form->SelectedObjects()->Clear();
    Form->SelectedObjects()->Add(memo);
    Form->DoNotifyPosition({37.7953, 75.5906, 100, 20});
    EXPECT_EQ(Form->StatusPosition, "1,00; 2,00");
    EXPECT_EQ(Form->StatusSize, "2,65; 0,53");
    // Only the page selected: its position alone.
    Form->SelectedObjects()->Clear();
    Form->SelectedObjects()->Add(page);
    Form->DoNotifyPosition({0, 0, 100, 20});
    EXPECT_EQ(Form->StatusPosition, "0,00; 0,00");
    EXPECT_EQ(Form->StatusSize, "");
    // Characters drop the fraction.
    Form->SetUnits(3);
    Form->SelectedObjects()->Clear();
    Form->SelectedObjects()->Add(memo);
    // In characters, 20 / 9.6, 40 / 17, 100 / 9.6 and 20 / 17 drop to 2, 2, 10 and 1.
    Form->DoNotifyPosition({20, 40, 100, 20});
    EXPECT_EQ(Form->StatusPosition, "2,00; 2,00");
    EXPECT_EQ(Form->StatusSize, "10,00; 1,00");
}

// A double click on the units panel cycles centimetres, inches, pixels; characters go back to
// centimetres; a dialog page does not change.
TEST_F(UnitsTest, UnitsPanelDoubleClickCycles) {
    AddPage("Page1");
    auto* dialog = new TfrxDialogPage(&Report);
    dialog->SetName("Dialog1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    TestKit::ProcessEvents();
    // x = 10 falls inside the first status panel, which shows the units; x = 200 lies outside it.
    auto doubleClick = [this](int x) {
        TestKit::DblClick(Form->StatusBar, {x, 5});
        TestKit::ProcessEvents();
    };
    Form->SetUnits(0);
    // From centimetres, four double clicks give inches, pixels, centimetres and inches.
    // ReportUnits follows every step.
    const int expected[] = {1, 2, 0, 1};
    for (int units : expected) {
        doubleClick(10);
        EXPECT_EQ(Form->Units, units);
        EXPECT_EQ(Form->ReportUnits, units);
    }
    doubleClick(200);  // outside the units panel
    EXPECT_EQ(Form->Units, 1);
    // Units is set directly, bypassing SetUnits, to reach the characters case without cycling
    // through it.
    Form->Units = 3;  // characters on a report page
    Form->Workspace->SetGridType(gtCm);
    doubleClick(10);
    EXPECT_EQ(Form->Units, 0);

    // A dialog page forces pixels and the dialog grid, and ignores the double click. ReportUnits
    // keeps the report pages' 0.
    Form->SetPage(dialog);
    EXPECT_EQ(Form->Units, 2);
    EXPECT_EQ(Form->Workspace->GetGridType(), gtDialog);
    doubleClick(10);
    EXPECT_EQ(Form->Units, 2);
    EXPECT_EQ(Form->ReportUnits, 0);  // the report's units are kept for report pages
}

TEST_F(UnitsTest, MovingOrSizingADialogPagesWindowEditsThePage) {
    TfrxReportPage* page = AddPage("Page1");
    auto* dialog = new TfrxDialogPage(&Report);
    dialog->SetName("Dialog1");
    Open();
    Form->SetPage(dialog);
    TfrxDialogForm* window = dialog->Form();
    ASSERT_EQ(Form->DialogForm, window);
    Form->Modified = false;
    // The window's bounds are copied into the page only when WM_EXITSIZEMOVE arrives, so the
    // message is sent after SetBounds.
    window->SetBounds(40, 30, 320, 240);
    window->Perform(WM_EXITSIZEMOVE);
    EXPECT_EQ(dialog->GetLeft(), 40);
    EXPECT_EQ(dialog->GetTop(), 30);
    EXPECT_EQ(dialog->GetWidth(), 320);
    EXPECT_EQ(dialog->GetHeight(), 240);
    EXPECT_TRUE(Form->Modified);
    // Back on a report page the window tells nobody.
    Form->SetPage(page);
    // Leaving the dialog page clears the window's OnModify, so later moves no longer edit the
    // page.
    EXPECT_FALSE(window->OnModify);
}

TEST_F(UnitsTest, WheelMovesThePageSixteenPixelsANotch) {
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    // A scale of 2 makes the page taller than the scroll box, so the vertical bar can move.
    Form->SetScale(2);
    TestKit::ProcessEvents();
    TControlScrollBar* bar = Form->ScrollBox->GetVertScrollBar();
    const int start = bar->GetPosition();
    // A wheel delta of -240 is two notches of 120; each notch moves 16 pixels, so 32 in all. Back
    // up one notch leaves 16.
    TestKit::Wheel(Form->ScrollBox, TPoint{50, 50}, -240);  // two notches down
    EXPECT_EQ(bar->GetPosition(), start + 32);
    TestKit::Wheel(Form->ScrollBox, TPoint{50, 50}, 120);
    EXPECT_EQ(bar->GetPosition(), start + 16);
}

// --- settings ------------------------------------------------------------------------------------

TEST_F(UnitsTest, AFreshStoreGivesTheBuiltInLayout) {
    Open();
    EXPECT_EQ(Form->Scale, 0.75);
    EXPECT_TRUE(Form->EditAfterInsert);
    EXPECT_EQ(Form->InspectorSplitPos, 110);
    EXPECT_EQ(Form->GridSize3, 4);
    EXPECT_TRUE(Form->ShowGrid);
    EXPECT_TRUE(Form->ShowGridB->GetDown());
    std::unique_ptr<TCustomIniFile> layout = frxBuiltInDesignerLayout();
    EXPECT_EQ(layout->ReadString("ToolBar.AlignTB", "Visible", ""), "0");
    EXPECT_EQ(layout->ReadString("Form.TfrxDataTreeForm", "Dock", ""), "RightDockSite");
}

// Each case writes Scale as "1,5" beside the key under test. This shows whether one bad value
// resets only itself or the whole section.
TEST_F(UnitsTest, StoredValuesAreReadAndBadOnesFallBack) {
    struct Case {
        const char* Key;
        const char* Value;
        std::function<bool(TfrxDesignerForm*)> Check;
    };
    const Case cases[] = {
        {"Grid3", "0", [](TfrxDesignerForm* f) { return f->GridSize3 == 4 && f->Scale == 1.5; }},
        {"Grid1", "0,25", [](TfrxDesignerForm* f) { return f->GridSize1 == 0.25; }},
        {"Units", "9", [](TfrxDesignerForm* f) { return f->Units == 0; }},
        {"Units", "2", [](TfrxDesignerForm* f) { return f->Units == 2 && f->ReportUnits == 2; }},
        {"ShowGrid", "0", [](TfrxDesignerForm* f) { return !f->ShowGrid && !f->ShowGridB->GetDown(); }},
        // A value that is no number: its default, the others stay.
        {"Grid2", "nic", [](TfrxDesignerForm* f) { return f->Scale == 1.5 && f->GridSize2 == 0.1; }},
        {"Scale", "nan", [](TfrxDesignerForm* f) { return f->Scale == 0.75; }},
    };
    // The section is erased first, so no key from an earlier case is left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
        {
            TMemIniFile ini(Report.IniFile);
            ini.EraseSection("Form.TfrxDesignerForm");
            ini.WriteString("Form.TfrxDesignerForm", "Scale", "1,5");
            ini.WriteString("Form.TfrxDesignerForm", c.Key, c.Value);
            ini.UpdateFile();
        }
        Open();
        EXPECT_TRUE(c.Check(Form.get()));
        // The form is destroyed before the next case, so its own saving on close happens before
        // the file is rewritten.
        Form.reset();
    }
    // A scale stored beyond the largest zoom is out of range: the default.
    {
        TMemIniFile ini(Report.IniFile);
        ini.EraseSection("Form.TfrxDesignerForm");
        // 25 lies above the largest zoom of 20, so it falls back to 0.75, not to the clamped 20.
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "25");
        ini.UpdateFile();
    }
    Open();
    EXPECT_EQ(Form->Scale, 0.75);
}

TEST_F(UnitsTest, SettingsSurviveTheWindow) {
    Open();
    Form->SetScale(1.25);
    Form->SetUnits(1);
    Form->ReportUnits = 1;
    Form->SetShowRulers(false);
    Form->GridSize2 = 0.2;
    // Destroying the form writes its settings to Report.IniFile.
    Form.reset();
    {
        TMemIniFile ini(Report.IniFile);
        // The fallback of 7 makes a missing LocalizedOI key fail the check, not pass as 0.
        EXPECT_EQ(ini.ReadInteger("Form.TfrxDesignerForm", "LocalizedOI", 7), 0);
    }
    Open();
    EXPECT_EQ(Form->Scale, 1.25);
    EXPECT_EQ(Form->Units, 1);
    EXPECT_FALSE(Form->ShowRulers);
    EXPECT_FALSE(Form->TopRuler->GetVisible());
    EXPECT_EQ(Form->GridSize2, 0.2);
    // LoadSettings(true) takes the built-in defaults in place of the stored values.
    Form->LoadSettings(true);  // restore defaults
    EXPECT_EQ(Form->Scale, 0.75);
    EXPECT_TRUE(Form->ShowRulers);
}

TEST_F(UnitsTest, PreparedPageModeSavesNothing) {
    // With Open(true), closing must write no Scale key. An empty string read back means the key is
    // absent.
    Open(true);
    Form->SetScale(2);
    Form.reset();
    TMemIniFile ini(Report.IniFile);
    EXPECT_EQ(ini.ReadString("Form.TfrxDesignerForm", "Scale", ""), "");
}

}  // namespace
