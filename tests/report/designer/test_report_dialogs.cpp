// The designer options, report settings, report data and tab order dialogs.

#include <QDir>
#include <QImage>

#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/classes/List.h"
#include "platform/gui/CheckLst.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/printing/Printing.h"
#include "platform/printing/RecordingBackend.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxOptions.h"
#include "report/core/frxPrinter.h"
#include "platform/gui/Shell.h"
#include "report/designer/frxAbout.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxEditOptions.h"
#include "report/designer/frxEditPicture.h"
#include "report/designer/frxEditReport.h"
#include "report/designer/frxEditReportData.h"
#include "report/designer/frxEditTabOrder.h"
#include "report/output/frxDialogControls.h"

namespace {

// Grabs the control's image and checks that the image is as wide as the control. The image is
// written to a file only when the shot directory variable is set. In that case the directory is
// created first and the file is saved under the given name.
void Shot(TControl* c, const char* name) {
    const QImage shot = TestKit::Grab(c);
    EXPECT_EQ(shot.width(), c->GetWidth());
    const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
    // With the variable unset or empty, the width check is the only effect. Plain test runs
    // therefore write no files.
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(dir));
    shot.save(QString::fromUtf8(dir) + "/" + name);
}

// A check box or radio button clicked on its box.
void Tick(TControl* c) {
    // A hidden control would take no click, and the test would then fail later with a confusing
    // state check; asserting here names the control.
    ASSERT_TRUE(c->GetVisible()) << c->GetName();
    // x = 7 lands on the box drawn at the control's left edge, at half the height (a 17-pixel
    // control is clicked at 7,8). Processing events afterwards lets the click handlers run before
    // the caller reads the state.
    TestKit::Click(c, {7, c->GetHeight() / 2});
    TestKit::ProcessEvents();
}

// One way of ending a modal showing: a label for the trace, the action that ends it, and the modal
// result that action must produce.
struct Closing {
    const char* Name;
    std::function<void()> Press;
    TModalResult Result;
};
// OK and Cancel clicked, Enter and Esc typed into the control that has the focus.
std::vector<Closing> ClosingWays(TButton* ok, TButton* cancel) {
    // Enter and Esc are typed with their character text as well as their key code. They go to
    // whichever control has the focus, so the form's own default and cancel handling must turn
    // them into OK and Cancel.
    return {
        {"OK clicked", [ok] { PressControl(ok); }, mrOk},
        {"Cancel clicked", [cancel] { PressControl(cancel); }, mrCancel},
        {"Enter", [] { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, mrOk},
        {"Esc", [] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }, mrCancel},
    };
}

// Shared fixture for the dialog tests.
class ReportDialogsTest : public DesignerTest {
protected:
    // Show-modal hooks often capture a test's local form by reference. Clearing the hook here
    // keeps it from firing on a form that no longer exists in a later test.
    void TearDown() override { SetShowModalHook(nullptr); }
};

// --- designer options

TEST_F(ReportDialogsTest, OptionsShowAndApplyTheDesignerValues) {
    // The handlers themselves are under test: the values shown and applied (the wiring test clicks every control).
    TfrxDesignerForm* d = Open();
    // Units 1 is shown with the inches radio checked. The test pairs inches with GridSize2, whose
    // 0.25 is displayed with a decimal comma as "0,25".
    d->SetUnits(1);
    d->GridSize2 = 0.25;
    d->MemoFontSize = 12;
    TfrxOptionsEditor form(d);
    form.FormShow();
    EXPECT_EQ(form.GetCaption(), "Volby návrháře");
    EXPECT_EQ(form.RestoreDefaultsB->GetCaption(), "Obnovit výchozí");
    EXPECT_TRUE(form.InchesRB->GetChecked());
    EXPECT_EQ(form.InchesE->GetText(), "0,25");
    EXPECT_EQ(form.MemoEditorSizeCB->GetText(), "12");
    form.PixelsRB->SetChecked(true);
    form.PixelsE->SetText("8");
    form.GapE->SetText("6");
    form.MemoEditorSizeCB->SetText("14");
    form.ShowGridCB->SetChecked(false);
    // Validate returns an empty string when every field parses. Apply is called only after that,
    // as the close query does.
    ASSERT_EQ(form.Validate(), "");
    form.Apply();
    // Choosing the pixels radio writes units 2 and takes PixelsE into GridSize3.
    EXPECT_EQ(d->Units, 2);
    EXPECT_DOUBLE_EQ(d->GridSize3, 8);
    EXPECT_EQ(d->Workspace->BandsGap, 6);
    EXPECT_EQ(d->MemoFontSize, 14);
    EXPECT_FALSE(d->ShowGrid);
}

// Each showing of the colour dialog starts its custom colours afresh: the button face becomes the
// only entry under ColorA.
TEST_F(ReportDialogsTest, OptionsColourDialogOffersTheButtonFaceAsItsFirstCustomColour) {
    TfrxDesignerForm* d = Open();
    TfrxOptionsEditor form(d);
    // The stale entry makes the test show that it is replaced, not kept.
    form.ColorDialog->CustomColors()->SetValues("ColorA", "123456");  // from an earlier showing
    form.FormShow();
    form.WorkspaceB->Click();
    ASSERT_EQ(Dialogs.size(), 1u);
    ASSERT_EQ(Dialogs[0].Kind, TDialogCall::dkColor);
    ASSERT_NE(Dialogs[0].CustomColors, nullptr);
    char expected[8];
    // Six upper-case hex digits of the low 24 bits; for example, a value 0x00ABCDEF gives
    // "ABCDEF". The buffer of 8 holds those six digits plus the terminator.
    std::snprintf(expected, sizeof expected, "%06X", unsigned(ColorToRGB(clBtnFace)) & 0xFFFFFFu);
    EXPECT_EQ(Dialogs[0].CustomColors->Values("ColorA"), expected);
    // A count of 1 shows that nothing else was carried over from the earlier showing.
    EXPECT_EQ(Dialogs[0].CustomColors->Count(), 1);
}

// Each bad field makes the close query refuse with exactly one error box. The designer is left
// untouched, including fields that come before the bad one.
TEST_F(ReportDialogsTest, OptionsRefuseBadNumbersBeforeApplyingAnything) {
    // The handler itself is under test: the close query's refusal of each bad field.
    TfrxDesignerForm* d = Open();
    TfrxOptionsEditor form(d);
    form.FormShow();
    const struct {
        TEdit* Edit;
        const char* Text;
        const char* Message;
    } cases[] = {
        {form.DialogFormE, "x", "„x“ není platné číslo (pole Dialogový formulář)."},
        {form.PixelsE, "0", "Krok mřížky musí být větší než nula (pole Mřížka pt)."},
        {form.CME, "-1", "Krok mřížky musí být větší než nula (pole Mřížka cm)."},
        {form.GapE, "dva", "„dva“ není platné celé číslo (pole Mezera mezi pásy)."},
    };
    // DialogFormE feeds GridSize4, so this value must survive every refused case.
    const double before = d->GridSize4;
    for (const auto& c : cases) {
        // Showing the form again reloads every field from the designer. Each case then starts
        // clean, with a single bad field.
        form.FormShow();
        // The check box is flipped against the designer so that any partial apply would become
        // visible.
        form.ShowGridCB->SetChecked(!d->ShowGrid);  // a field before the bad one
        c.Edit->SetText(c.Text);
        // Cleared so that the count of one box belongs to this case alone.
        Boxes.clear();
        // With mrOk pending, CloseQuery validates exactly as pressing OK would.
        form.SetModalResult(mrOk);
        EXPECT_FALSE(form.CloseQuery()) << c.Text;
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], std::string("Chyba: ") + c.Message);
        // Apply is called even after the refusal; with a bad field present it must write nothing.
        form.Apply();
        EXPECT_DOUBLE_EQ(d->GridSize4, before);
        // The box still disagrees with the designer, which proves ShowGrid was not written.
        EXPECT_EQ(form.ShowGridCB->GetChecked(), !d->ShowGrid);  // nothing applied
    }
    form.SetModalResult(mrNone);
}

// The options window's wiring: every check box and radio button clicked reaches its setting of
// the designer on OK and only then; the colour buttons open the colour dialog, whose choice
// reaches the designer; the defaults button closes the window with the built-in settings.
TEST_F(ReportDialogsTest, OptionsEveryControlReachesItsSettingOnlyOnOk) {
    // Starting in units 0 (centimetres) means every radio ticked below changes the units from the
    // value before it.
    TfrxDesignerForm* d = Open();
    d->SetUnits(0);
    TfrxOptionsEditor form(d);
    using O = TfrxOptionsEditor;
    // Pairs each check box, as a member pointer into the form, with a getter that reads the
    // designer setting it controls.
    const struct {
        TCheckBox* O::*Box;
        std::function<bool()> Setting;
    } boxes[] = {
        {&O::ShowGridCB, [d] { return d->ShowGrid; }},
        {&O::AlignGridCB, [d] { return d->GridAlign; }},
        {&O::ObjectFontCB, [d] { return d->UseObjectFont; }},
        {&O::LCDCB, [d] { return d->Workspace->GridLCD; }},
        {&O::EditAfterInsCB, [d] { return d->EditAfterInsert; }},
        {&O::FreeBandsCB, [d] { return d->Workspace->FreeBands; }},
        {&O::BandsCaptionsCB, [d] { return d->Workspace->GetShowBandCaptions(); }},
        {&O::DropFieldsCB, [d] { return d->DropFields; }},
    };
    // Eight boxes times four closing ways gives 32 modal runs. Each run flips one box from the
    // designer's current value.
    for (const auto& b : boxes)
        for (const Closing& way : ClosingWays(form.OkB, form.CancelB)) {
            TCheckBox* box = form.*b.Box;
            SCOPED_TRACE(box->GetName() + ", " + way.Name);
            // Read from the designer, not from the box. Every showing reloads the box, so it
            // starts equal to this value (as the check after Tick relies on).
            const bool before = b.Setting();
            EXPECT_EQ(RunModal(form,
                          [&] {
                              Tick(box);
                              EXPECT_EQ(box->GetChecked(), !before);
                              way.Press();
                          }),
                way.Result);
            // After OK the setting is flipped, so the next closing way starts from the new value.
            // After Cancel it is unchanged.
            EXPECT_EQ(b.Setting(), way.Result == mrOk ? !before : before);
        }
    // The order inches, pixels, centimetres moves the units 0→1→2→0. Each tick therefore writes a
    // value different from the one before.
    const std::pair<TRadioButton * O::*, int> units[] = {{&O::InchesRB, 1}, {&O::PixelsRB, 2}, {&O::CMRB, 0}};
    for (const auto& u : units) {
        TRadioButton* radio = form.*u.first;
        EXPECT_EQ(RunModal(form,
                      [&] {
                          Tick(radio);
                          PressControl(form.OkB);
                      }),
            mrOk);
        EXPECT_EQ(d->Units, u.second) << radio->GetName();
    }
    // Every colour dialog is recorded, accepted, and answers aqua.
    SetDialogHook([this](TDialogCall& call) {
        Dialogs.push_back(call);
        call.Accepted = true;
        call.Color = clAqua;
    });
    EXPECT_EQ(RunModal(form,
                  [&] {
                      PressControl(form.WorkspaceB);
                      EXPECT_EQ(form.WorkspaceColor, clAqua);
                      // Set away from aqua so that aqua after the tools button can only come from
                      // the dialog.
                      form.ToolsColor = clWindow;
                      PressControl(form.ToolB);
                      EXPECT_EQ(form.ToolsColor, clAqua);
                      PressControl(form.OkB);
                  }),
        mrOk);
    // One dialog per colour button.
    EXPECT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(d->WorkspaceColor, clAqua);
    EXPECT_EQ(d->ToolsColor, clAqua);
    // The hook is removed before the defaults button, which opens no colour dialog.
    SetDialogHook({});
    // The defaults button alone closes the window with OK.
    EXPECT_EQ(RunModal(form, [&] { PressControl(form.RestoreDefaultsB); }), mrOk);
    EXPECT_TRUE(form.DefaultsRestored());
}

// On a dialog page the centimetre controls are disabled. The units and the report grid steps keep
// their values, and only the dialog step is written.
TEST_F(ReportDialogsTest, OptionsOnADialogPageLeaveUnitsAndReportStepsAlone) {
    TfrxDesignerForm* d = Open();
    d->SetUnits(0);
    d->Workspace->SetGridType(gtDialog);
    TfrxOptionsEditor form(d);
    form.FormShow();
    EXPECT_FALSE(form.CMRB->GetEnabled());
    EXPECT_FALSE(form.CME->GetEnabled());
    // This text would fail validation if it were read, so the empty result of Validate proves that
    // disabled fields are skipped.
    form.CME->SetText("nesmysl");  // not read while disabled
    form.PixelsRB->SetChecked(true);
    form.DialogFormE->SetText("10");
    ASSERT_EQ(form.Validate(), "");
    form.Apply();
    // The pixels radio was checked, yet the units stay 0.
    EXPECT_EQ(d->Units, 0);
    EXPECT_DOUBLE_EQ(d->GridSize1, 0.1);
    EXPECT_DOUBLE_EQ(d->GridSize4, 10);
}

// After the defaults are restored, the values shown in the window are not written back over them.
TEST_F(ReportDialogsTest, RestoreDefaultsKeepsTheBuiltInValues) {
    TfrxDesignerForm* d = Open();
    d->MemoFontSize = 14;
    d->SetScale(2);
    TfrxOptionsEditor form(d);
    // Runs while the form is modal: it takes a screenshot, then presses the defaults button, which
    // closes the window.
    SetShowModalHook([&](TCustomForm*) {
        Shot(&form, "ed2-options.png");
        form.RestoreDefaultsB->Click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(form.DefaultsRestored());
    // Not the shown 14 written back over the default.
    EXPECT_EQ(d->MemoFontSize, 10);
    EXPECT_NE(d->Scale, 2);
}

// --- report settings

class ReportSettingsTest : public ReportDialogsTest {
protected:
    // Two printers: the first has a location and is flagged true, the second has neither. The
    // printer list is freed after the backend is set, so none built from another backend carries
    // into the test.
    void SetUp() override {
        Backend.AddPrinter({"Kancelář", "1. patro", true}, FixturePrinterCaps());
        Backend.AddPrinter({"Sborovna", "", false}, FixturePrinterCaps());
        SetPrintBackend(&Backend);
        frxFreePrinters();
    }
    void TearDown() override {
        ReportDialogsTest::TearDown();
        // Freed before the backend is removed, so no later test sees printers from this recording
        // backend.
        frxFreePrinters();
        SetPrintBackend(nullptr);
    }
    TRecordingBackend Backend;
};

TEST_F(ReportSettingsTest, ShowsAndWritesTheReportSettings) {
    TfrxReportOptions* o = Report.GetReportOptions();
    o->Name = "Vysvědčení";
    o->VersionMajor = "2";
    Report.GetPrintOptions()->Copies = 3;
    TfrxReportEditorForm form(nullptr, &Report);
    form.FormShow();
    EXPECT_EQ(form.GetCaption(), "Volby reportu");
    // A default entry first, then one row per printer. A printer with a location shows as its
    // name, "na", and the location.
    ASSERT_EQ(form.PrintersLB->GetItems()->Count(), 3);
    EXPECT_EQ(form.PrinterText(0), "Předvolená");
    EXPECT_EQ(form.PrinterText(1), "Kancelář na 1. patro");
    EXPECT_EQ(form.PrinterText(2), "Sborovna");
    // No printer has been chosen in the options, so the default entry is selected.
    EXPECT_EQ(form.PrintersLB->GetItemIndex(), 0);  // the default entry
    EXPECT_EQ(form.CopiesE->GetText(), "3");
    EXPECT_EQ(form.NameE->GetText(), "Vysvědčení");
    EXPECT_EQ(form.PasswordE->GetPasswordChar(), U'*');
    form.PrintersLB->SetItemIndex(2);
    form.CopiesE->SetText("2");
    form.PasswordE->SetText("tajné");
    form.MinorE->SetText("5");
    form.DoublePassCB->SetChecked(true);
    // Apply writes the selected printer's name, the copies, the password, the minor version and
    // double pass into the report.
    form.Apply();
    EXPECT_EQ(Report.GetPrintOptions()->Printer, "Sborovna");
    EXPECT_EQ(Report.GetPrintOptions()->Copies, 2);
    EXPECT_EQ(o->Password, "tajné");
    EXPECT_EQ(o->VersionMinor, "5");
    EXPECT_TRUE(Report.GetEngineOptions()->DoublePass);
}

// The report settings' wiring: each check box clicked reaches its option of the report on OK
// and only then; the picture button opens the picture editor, whose picture is taken.
TEST_F(ReportSettingsTest, EveryControlReachesItsOptionOnlyOnOk) {
    // Wiring test for the report settings: the three check boxes under all four closing ways, then
    // the picture button through a nested picture editor.
    TfrxReportEditorForm form(nullptr, &Report);
    using R = TfrxReportEditorForm;
    const struct {
        TCheckBox* R::*Box;
        std::function<bool()> Option;
    } boxes[] = {
        {&R::CollateCB, [&] { return Report.GetPrintOptions()->Collate; }},
        {&R::DoublePassCB, [&] { return Report.GetEngineOptions()->DoublePass; }},
        {&R::PrintIfEmptyCB, [&] { return Report.GetEngineOptions()->PrintIfEmpty; }},
    };
    for (const auto& b : boxes)
        for (const Closing& way : ClosingWays(form.OkB, form.CancelB)) {
            TCheckBox* box = form.*b.Box;
            SCOPED_TRACE(box->GetName() + ", " + way.Name);
            const bool before = b.Option();
            EXPECT_EQ(RunModal(form,
                          [&] {
                              Tick(box);
                              // The focus is moved into the copies edit, so Enter and Esc are
                              // typed into an edit field rather than into the ticked box.
                              form.CopiesE->SetFocus();
                              way.Press();
                          }),
                way.Result);
            EXPECT_EQ(b.Option(), way.Result == mrOk ? !before : before);
        }
    // The third argument handles the nested modal picture editor. It sets a 30×20 bitmap and
    // presses OK, so the settings image is 30 wide and the report picture, after OK, is 20 high.
    EXPECT_EQ(RunModal(
                  form,
                  [&] {
                      PressControl(form.PictureB);
                      EXPECT_EQ(form.PictureImg->GetPicture()->GetWidth(), 30);
                      PressControl(form.OkB);
                  },
                  [](TCustomForm* f) {
                      auto* p = dynamic_cast<TfrxPictureEditorForm*>(f);
                      ASSERT_NE(p, nullptr);
                      p->Picture()->Bitmap()->SetSize(30, 20);
                      PressControl(p->OkB);
                  }),
        mrOk);
    EXPECT_EQ(Report.GetReportOptions()->GetPicture()->GetHeight(), 20);
}

// Zero, negative, empty, word and fractional counts are each refused with the same message. The
// name typed beforehand is not written.
TEST_F(ReportSettingsTest, ABadCopyCountIsRefusedAndNothingWritten) {
    TfrxReportEditorForm form(nullptr, &Report);
    form.FormShow();
    form.NameE->SetText("Nový");
    for (const char* bad : {"0", "-2", "", "tři", "1,5"}) {
        form.CopiesE->SetText(bad);
        Boxes.clear();
        form.SetModalResult(mrOk);
        EXPECT_FALSE(form.CloseQuery()) << bad;
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "Chyba: Počet kopií musí být celé číslo od 1 výše.");
        form.Apply();
        // The name stays as it was before, so "Nový" was never applied.
        EXPECT_EQ(Report.GetReportOptions()->Name, "");
    }
    form.SetModalResult(mrNone);
    // A printer name that is not installed selects nothing and stays.
    Report.GetPrintOptions()->Printer = "Zrušená";
    form.FormShow();
    // A printer name that is not in the list selects no row.
    EXPECT_EQ(form.PrintersLB->GetItemIndex(), -1);
    // A valid count lets Apply go ahead; with no row selected it keeps the stored printer name.
    form.CopiesE->SetText("1");
    form.Apply();
    EXPECT_EQ(Report.GetPrintOptions()->Printer, "Zrušená");
}

// The editor's hook sets a 300×200 bitmap and answers OK. The settings image takes the picture,
// stretched, and Apply stores it in the report.
TEST_F(ReportSettingsTest, PictureComesThroughThePictureEditor) {
    TfrxReportEditorForm form(nullptr, &Report);
    form.FormShow();
    SetShowModalHook([](TCustomForm* f) {
        auto* p = dynamic_cast<TfrxPictureEditorForm*>(f);
        ASSERT_NE(p, nullptr);
        p->Picture()->Bitmap()->SetSize(300, 200);
        p->UpdateImage();
        f->SetModalResult(mrOk);
    });
    form.PictureBClick();
    EXPECT_EQ(form.PictureImg->GetPicture()->GetWidth(), 300);
    EXPECT_TRUE(form.PictureImg->GetStretch());
    form.Apply();
    EXPECT_EQ(Report.GetReportOptions()->GetPicture()->GetHeight(), 200);
    // The second showing is only for the screenshot and is cancelled.
    SetShowModalHook([&](TCustomForm* f) {
        TestKit::ProcessEvents();
        Shot(f, "ed2-report-settings.png");
        f->SetModalResult(mrCancel);
    });
    form.ShowModal();
}

// --- report data

TEST_F(ReportDialogsTest, ReportDataListsDatasetsAndTakesTheChecked) {
    // Each dataset is owned by the report; the enabled flag decides whether the list offers it.
    auto make = [&](const char* name, bool enabled) {
        auto* ds = new TfrxUserDataSet(&Report);
        ds->SetUserName(name);
        ds->SetEnabled(enabled);
        return ds;
    };
    TfrxUserDataSet* vys = make("Vys", true);
    TfrxUserDataSet* prefs = make("Prefs", true);
    // A disabled dataset is never listed.
    make("Vypnutá", false);
    // Only Vys is in the report, so only its row starts checked.
    Report.DataSets()->Add(vys);
    TfrxReportDataForm form(nullptr, &Report);
    form.FormShow();
    EXPECT_EQ(form.GetCaption(), "Vybrat datové sady reportu");
    TStrings* items = form.DatasetsLB->GetItems();
    ASSERT_GE(items->IndexOf("Prefs"), 0);
    EXPECT_EQ(items->IndexOf("Vypnutá"), -1);
    // Prefs was created after Vys but is listed before it, so the list is not in creation order.
    EXPECT_LT(items->IndexOf("Prefs"), items->IndexOf("Vys"));
    EXPECT_TRUE(form.DatasetsLB->GetChecked(items->IndexOf("Vys")));
    EXPECT_FALSE(form.DatasetsLB->GetChecked(items->IndexOf("Prefs")));
    form.DatasetsLB->SetChecked(items->IndexOf("Prefs"), true);
    form.Apply();
    ASSERT_EQ(Report.DataSets()->Count(), 2);
    // The report's datasets follow the list's order, so the newly checked Prefs comes first.
    EXPECT_EQ(Report.DataSets()->GetItem(0)->GetDataSet(), prefs);
    // The offered list replaces the program's; unchecking all leaves no dataset.
    Report.OfferedDataSets()->Add(vys);
    form.FormShow();
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->Strings(0), "Vys");
    form.DatasetsLB->SetChecked(0, false);
    form.Apply();
    EXPECT_EQ(Report.DataSets()->Count(), 0);
    // Emptied so that the report offers the program's datasets again.
    Report.OfferedDataSets()->Clear();
}

// --- tab order

class TabOrderTest : public ReportDialogsTest {
protected:
    // Dialog controls are registered before any are created. The page's objects are then Edit1,
    // Label1, Button1 and Button2, in that order.
    void SetUp() override {
        frxRegisterDialogControls();
        Page = new TfrxDialogPage(&Report);
        Page->SetName("Dialog1");
        Edit = new TfrxEditControl(Page);
        Edit->SetName("Edit1");
        Label = new TfrxLabelControl(Page);
        Label->SetName("Label1");
        Ok = new TfrxButtonControl(Page);
        Ok->SetName("Button1");
        Cancel = new TfrxButtonControl(Page);
        Cancel->SetName("Button2");
    }
    // Names of the page's direct objects in their current order, which is the tab order the editor
    // changes.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (int i = 0; i < Page->Objects()->Count(); ++i)
            names.push_back(static_cast<TfrxComponent*>(Page->Objects()->Items(i))->GetName());
        return names;
    }
    TfrxDialogPage* Page = nullptr;
    // Created on the page, which owns them.
    TfrxDialogControl *Edit, *Label, *Ok, *Cancel;
};

TEST_F(TabOrderTest, MovesChangeThePageAndCancelPutsThemBack) {
    // The handlers themselves are under test: the ends of the list and the order restored.
    const std::vector<std::string> before = Order();
    TfrxTabOrderEditorForm form(nullptr, Page);
    SetShowModalHook([&](TCustomForm*) {
        TStrings* items = form.ControlsLB->GetItems();
        // Three rows, not four, because the label is left out.
        ASSERT_EQ(items->Count(), 3);  // the label has no window of its own
        // rfind with position 0 is a starts-with test; each row begins with the control's name.
        EXPECT_EQ(items->Strings(0).rfind("Edit1: ", 0), 0u) << items->Strings(0);
        form.ControlsLB->SetItemIndex(0);
        // Both ends are no-ops, so the page order is still the original one.
        form.MoveUp();  // the first cannot move up
        form.ControlsLB->SetItemIndex(2);
        form.MoveDown();  // the last cannot move down
        EXPECT_EQ(Order(), before);
        // Row 2 (Button2) moves to row 1. On the page, Button2 and Button1 swap places, giving
        // Edit1, Label1, Button2, Button1.
        form.MoveUp();
        EXPECT_EQ(form.ControlsLB->GetItemIndex(), 1);
        EXPECT_EQ(items->Strings(1).rfind("Button2", 0), 0u);
        EXPECT_EQ(Order(), (std::vector<std::string>{"Edit1", "Label1", "Button2", "Button1"}));
        Shot(&form, "ed2-tab-order.png");
        form.CancelB->Click();
    });
    // Cancel puts the page back in its original order.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(Order(), before);
    SetShowModalHook([&](TCustomForm*) {
        form.ControlsLB->SetItemIndex(0);
        // Cancel restored row 0 to Edit1. Moving it down swaps Edit1 with Button1 on the page.
        form.MoveDown();
        form.OkB->Click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // The two controls exchange their places; the label between them stays.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Button1", "Label1", "Edit1", "Button2"}));
}

// With a panel selected, the editor lists and reorders the panel's children instead of the page's.
TEST_F(TabOrderTest, APanelSelectedOrdersItsChildren) {
    // The handlers themselves are under test: the order within a panel.
    auto* panel = new TfrxPanelControl(Page);
    panel->SetName("Panel1");
    auto* a = new TfrxEditControl(panel);
    a->SetName("Inner1");
    auto* b = new TfrxEditControl(panel);
    b->SetName("Inner2");
    TfrxDesignerForm* d = Open();
    d->SelectedObjects()->Clear();
    d->SelectedObjects()->Add(panel);
    // Built from the designer, so its selection decides which parent is ordered.
    TfrxTabOrderEditorForm form(d);
    form.FormShow();
    EXPECT_EQ(form.Parent, panel);
    ASSERT_EQ(form.ControlsLB->GetItems()->Count(), 2);
    form.ControlsLB->SetItemIndex(1);
    form.MoveUp();
    EXPECT_EQ(panel->Objects()->Items(0), static_cast<TfrxComponent*>(b));
    // RestoreOrder puts Inner1 first again.
    form.RestoreOrder();
    EXPECT_EQ(panel->Objects()->Items(0), static_cast<TfrxComponent*>(a));
}

// --- about window

TEST_F(ReportDialogsTest, AboutLinksOpenThroughTheShell) {
    std::vector<std::string> opened;
    // Targets are recorded instead of opened.
    SetShellLauncher([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    // Resets the launcher when the test leaves, even through a failed assertion.
    auto unhook = OnScopeExit([] { SetShellLauncher({}); });
    TfrxAboutForm form(nullptr);
    EXPECT_EQ(form.VersionL->GetCaption(), "Verze 3.10");
    const struct {
        int Tag;
        const char* Caption;
        const char* Opened;
    } cases[] = {
        {1, "https://example.org/", "https://example.org/"}, {2, "skola@example.org", "mailto:skola@example.org"},
        {0, "https://example.org/jine", nullptr},  // no link
    };
    // The tag chooses the action: 1 opens the caption as it is, 2 opens it with a mailto: prefix,
    // and 0 opens nothing.
    for (const auto& c : cases) {
        opened.clear();
        form.NameL->SetTag(c.Tag);
        form.NameL->SetCaption(c.Caption);
        TfrxAboutForm::LabelClick(form.NameL);
        EXPECT_EQ(opened, c.Opened ? std::vector<std::string>{c.Opened} : std::vector<std::string>{}) << c.Caption;
    }
}

// The title is whole within the window: its ink keeps clear of its label's edges, as it does in
// the program's language ("Návrhář sestav Karomil", wider than the label in one line).
TEST_F(ReportDialogsTest, AboutTitleIsNotCut) {
    // The title must show whole inside its label.
    TfrxAboutForm form(nullptr);
    ASSERT_EQ(form.NameL->GetCaption(), "Návrhář sestav Karomil");
    TestKit::ShowAndActivate(&form);
    const QImage shot = TestKit::Grab(&form);
    const TRect r = form.NameL->GetBoundsRect();
    // Bounding box of the dark pixels (gray below 100) inside the label. The sentinels leave right
    // at -1 if nothing dark is found.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (qGray(shot.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // A right of -1 would mean the title drew no ink at all.
    ASSERT_GE(right, 0) << "the title is drawn";
    // Ink must start more than one pixel in from the left edge, end more than two pixels before
    // the right edge, and keep clear of the top and bottom edges. A glyph at r.Left + 1 would
    // already fail.
    EXPECT_GT(left, r.Left + 1);
    EXPECT_LT(right, r.Right - 2);
    EXPECT_GT(top, r.Top);
    EXPECT_LT(bottom, r.Bottom - 1);
    // Closes the form that was shown.
    form.Close();
}

}  // namespace
