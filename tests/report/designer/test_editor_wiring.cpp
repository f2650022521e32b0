// The editor windows' wiring: in each window every button, check box, radio button and closing
// key is pressed as a person presses it (a click in its middle, Enter, Esc) and the value or
// answer it reaches is checked. A control wired to nothing, or to its neighbour's command,
// fails here under its own name.

#include <functional>
#include <string>
#include <vector>

#include "platform/classes/StringList.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/CheckLst.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxDialogControls.h"
#include "report/designer/frxAbout.h"
#include "report/designer/frxEditBand.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditGroup.h"
#include "report/designer/frxEditHighlight.h"
#include "report/designer/frxEditPicture.h"
#include "report/designer/frxEditReportData.h"
#include "report/designer/frxEditTabOrder.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

// A dataset whose field list is exactly the names put into its Fields, so the editors that list a
// dataset's fields show only what the test added.
class TWiredDataSet : public TfrxDataSet {
public:
    using TfrxDataSet::TfrxDataSet;
    // Assign replaces the caller's list with a copy of Fields. Names already in the list are not
    // kept.
    void GetFieldList(TStrings* list) override { list->Assign(&Fields); }
    // Filled by AddDataSet before the dataset is added to the report's list.
    TStringList Fields;
};

// One way of pressing something, named for the failure message.
struct Pressing {
    std::string Name;
    // Run inside RunModal while the window is shown; the about test expects each way to end the
    // window with mrOk.
    std::function<void()> Press;
};

// Each test builds one editor form on the stack and runs it through RunModal with a lambda that
// presses its controls. It then checks the report objects the form was given. A form is reused
// across runs, so what one run left behind is the next run's start.
class EditorWiring : public DesignerTest {
protected:
    // Each test gets a report page named Page1 for its bands, groups and memos.
    void SetUp() override { Page = AddPage("Page1"); }
    // Clears the show-modal hook after each test, so that a hook cannot reach the next test.
    void TearDown() override { SetShowModalHook(nullptr); }
    // The dataset is created with the report as its owner and appended to Report.DataSets(). The
    // pointer is returned so a test can compare it with what a band ends up holding.
    TfrxDataSet* AddDataSet(const std::string& name, std::initializer_list<const char*> fields) {
        auto* ds = new TWiredDataSet(&Report);
        ds->SetUserName(name);
        for (const char* f : fields) ds->Fields.Add(f);
        Report.DataSets()->Add(ds);
        return ds;
    }
    // The four ways of closing a dialog window: its OK and Cancel buttons clicked, Enter and Esc
    // typed into the control that has the focus.
    struct Closing {
        std::string Name;
        std::function<void()> Press;
        // The modal result this way must give: mrOk for OK and Enter, mrCancel for Cancel and Esc.
        TModalResult Result;
    };
    // The buttons are captured by pointer, so the form must outlive the list. The two key ways go
    // to whichever control has the focus when they are pressed.
    static std::vector<Closing> ClosingWays(TButton* ok, TButton* cancel) {
        return {
            {"OK clicked", [ok] { PressControl(ok); }, mrOk},
            {"Cancel clicked", [cancel] { PressControl(cancel); }, mrCancel},
            {"Enter", [] { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, mrOk},
            {"Esc", [] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }, mrCancel},
        };
    }
    // A check box or radio button clicked on its box, as a person clicks it (the empty part
    // of its rectangle right of the caption takes no click).
    static void Tick(TControl* c) {
        // An ASSERT in a void function returns from it, so a hidden control is reported by its
        // name and is not clicked.
        ASSERT_TRUE(c->GetVisible()) << c->GetName();
        // x = 7 lands on the box at the control's left edge; y is its vertical middle.
        TestKit::Click(c, {7, c->GetHeight() / 2});
        TestKit::ProcessEvents();
    }
    // Clicks 30 pixels into the row's rectangle, at its vertical middle. With twice set it
    // double-clicks, which the data band test counts as a way of closing with OK.
    static void ClickRow(TCustomListBox* list, int index, bool twice = false) {
        const TRect r = list->ItemRect(index);
        const TPoint at{r.Left + 30, (r.Top + r.Bottom) / 2};
        if (twice) TestKit::DblClick(list, at);
        else TestKit::Click(list, at);
        TestKit::ProcessEvents();
    }
    // Set by SetUp before each test body runs.
    TfrxReportPage* Page = nullptr;
};

// --- the data band's dataset -------------------------------------------------------------------

TEST_F(EditorWiring, DataBandEditorRowsButtonsAndKeys) {
    // Kept, so that the band's dataset can be compared with it after OK.
    TfrxDataSet* vys = AddDataSet("Vys", {"Jmeno"});
    // A second dataset, so the list offers more than one choice.
    AddDataSet("Prefs", {"Skola"});
    auto* band = new TfrxMasterData(Page);
    TfrxDataBandEditorForm form(nullptr);
    form.DataBand = band;
    std::vector<Closing> cases = ClosingWays(form.OkB, form.CancelB);
    // A fifth way beside the four closing ways: the double-click on the dataset's row must close
    // the form with mrOk.
    cases.push_back({"row double-clicked", [&] { ClickRow(form.DatasetsLB, 3, true); }, mrOk});
    for (const Closing& way : cases) {
        SCOPED_TRACE(way.Name);
        // Reset before each way, so that a dataset chosen by an earlier OK does not look like this
        // run's result.
        band->SetDataSet(nullptr);
        band->SetRowCount(1);
        const TModalResult r = RunModal(form, [&] {
            ClickRow(form.DatasetsLB, 3);  // "Vys"
            EXPECT_EQ(form.DatasetsLB->GetItemIndex(), 3);
            way.Press();
        });
        EXPECT_EQ(r, way.Result);
        EXPECT_EQ(band->GetDataSet(), way.Result == mrOk ? vys : nullptr);
        // After OK the band holds vys with RowCount 0. After Cancel or Esc it still holds nullptr
        // and RowCount 1.
        EXPECT_EQ(band->GetRowCount(), way.Result == mrOk ? 0 : 1);
    }
}

// --- the group header's condition and options ----------------------------------------------------

TEST_F(EditorWiring, GroupEditorRadioButtonsCheckBoxesButtonsAndKeys) {
    AddDataSet("Vys", {"Jmeno", "Trida"});
    auto* group = new TfrxGroupHeader(Page);
    TfrxGroupEditorForm form(nullptr);
    form.GroupHeader = group;
    // The radio buttons switch which of the two ways of breaking can be typed in.
    group->Condition = "Vys.\"Trida\"";
    // Ends with Cancel, so that switching the radio buttons leaves the band as it was for the
    // check box runs.
    RunModal(form, [&] {
        Tick(form.ExpressionRB);
        EXPECT_TRUE(form.ExpressionRB->GetChecked());
        EXPECT_TRUE(form.ExpressionE->GetEnabled());
        EXPECT_FALSE(form.DataSetCB->GetEnabled());
        Tick(form.DataFieldRB);
        EXPECT_TRUE(form.DataFieldRB->GetChecked());
        EXPECT_FALSE(form.ExpressionE->GetEnabled());
        EXPECT_TRUE(form.DataSetCB->GetEnabled());
        PressControl(form.CancelB);
    });
    // Each check box clicked reaches its option of the band on OK, and only then.
    const struct {
        // A pointer to member, so one loop can take each check box from the same form object.
        TCheckBox* TfrxGroupEditorForm::*Box;
        std::function<bool()> Reached;
    } boxes[] = {
        {&TfrxGroupEditorForm::KeepGroupTogetherCB, [&] { return group->KeepTogether; }},
        {&TfrxGroupEditorForm::StartNewPageCB, [&] { return group->StartNewPage; }},
        {&TfrxGroupEditorForm::OutlineCB, [&] { return group->OutlineText == "Vys.\"Trida\""; }},
    };
    for (const auto& b : boxes)
        for (const Closing& way : ClosingWays(form.OKB, form.CancelB)) {
            TCheckBox* box = form.*b.Box;
            SCOPED_TRACE(box->GetName() + ", " + way.Name);
            // The options are cleared before each run, so that an earlier OK cannot make Reached
            // true.
            group->KeepTogether = group->StartNewPage = false;
            group->OutlineText = "";
            EXPECT_EQ(RunModal(form,
                          [&] {
                              Tick(box);
                              EXPECT_TRUE(box->GetChecked());
                              // Enter and Esc are typed into the data field box rather than into
                              // the check box just clicked.
                              form.DataFieldCB->SetFocus();
                              way.Press();
                          }),
                way.Result);
            // Reached must be true after OK and Enter, and false after Cancel and Esc.
            EXPECT_EQ(b.Reached(), way.Result == mrOk);
        }
}

// --- the dialog page's tab order -----------------------------------------------------------------

TEST_F(EditorWiring, TabOrderEditorMoveButtonsAndClosingWays) {
    // Called before the two edit controls are created on the dialog page.
    frxRegisterDialogControls();
    auto* dialog = new TfrxDialogPage(&Report);
    dialog->SetName("Dialog1");
    for (const char* name : {"Edit1", "Edit2"}) (new TfrxEditControl(dialog))->SetName(name);
    // Lists the page's objects in their order, e.g. "Edit1;Edit2;", which is the tab order the
    // editor changes.
    auto order = [&] {
        std::string names;
        for (int i = 0; i < dialog->Objects()->Count(); ++i)
            names += static_cast<TfrxComponent*>(dialog->Objects()->Items(i))->GetName() + ";";
        return names;
    };
    // One form serves all eight runs, so the order carries over: after Down and OK, the next run
    // starts from "Edit2;Edit1;".
    TfrxTabOrderEditorForm form(nullptr, dialog);
    // Down on the first and Up on the second each exchange the two; the order is kept only on OK.
    const struct {
        int Row;
        TButton* TfrxTabOrderEditorForm::*Button;
    } moves[] = {{0, &TfrxTabOrderEditorForm::DownB}, {1, &TfrxTabOrderEditorForm::UpB}};
    for (const auto& m : moves)
        for (const Closing& way : ClosingWays(form.OkB, form.CancelB)) {
            SCOPED_TRACE((form.*m.Button)->GetName() + ", " + way.Name);
            const std::string before = order();
            // Derived from before rather than fixed, since an earlier OK may already have
            // exchanged the two. Example: before "Edit2;Edit1;" gives exchanged "Edit1;Edit2;".
            const std::string exchanged = before == "Edit1;Edit2;" ? "Edit2;Edit1;" : "Edit1;Edit2;";
            EXPECT_EQ(RunModal(form,
                          [&] {
                              ClickRow(form.ControlsLB, m.Row);
                              PressControl(form.*m.Button);
                              EXPECT_EQ(order(), exchanged);
                              // Row 0 moved down becomes row 1, and row 1 moved up becomes row 0.
                              EXPECT_EQ(form.ControlsLB->GetItemIndex(), 1 - m.Row);  // the row goes along
                              way.Press();
                          }),
                way.Result);
            EXPECT_EQ(order(), way.Result == mrOk ? exchanged : before);
        }
}

// --- the report's datasets -----------------------------------------------------------------------

TEST_F(EditorWiring, ReportDataCheckBoxesButtonsAndKeys) {
    // Created without an owner and owned by the unique_ptr. It reaches the report's list only
    // through the form.
    auto* vys = new TWiredDataSet(nullptr);
    vys->SetUserName("Vys");
    std::unique_ptr<TWiredDataSet> owned(vys);
    TfrxReportDataForm form(nullptr, &Report);
    for (const Closing& way : ClosingWays(form.OKB, form.CancelB)) {
        SCOPED_TRACE(way.Name);
        // Emptied before each way, so the row starts unchecked and only this run's OK can add the
        // dataset.
        Report.DataSets()->Clear();
        EXPECT_EQ(RunModal(form,
                      [&] {
                          const int row = form.DatasetsLB->GetItems()->IndexOf("Vys");
                          ASSERT_GE(row, 0);
                          const TRect r = form.DatasetsLB->ItemRect(row);
                          // x = 6 lands on the row's check box rather than on its name.
                          TestKit::Click(form.DatasetsLB, {r.Left + 6, (r.Top + r.Bottom) / 2});  // its box
                          TestKit::ProcessEvents();
                          EXPECT_TRUE(form.DatasetsLB->GetChecked(row));
                          way.Press();
                      }),
            way.Result);
        // The dataset must be in the report's list exactly when the form closed with mrOk.
        EXPECT_EQ(Report.DataSets()->Find(vys) != nullptr, way.Result == mrOk);
    }
    // Empties the list before the unique_ptr deletes the dataset at the end of the test.
    Report.DataSets()->Clear();
}

// --- the about window ----------------------------------------------------------------------------

TEST_F(EditorWiring, AboutWindowClosesWithItsButtonEnterAndEsc) {
    TfrxAboutForm form(nullptr);
    const Pressing ways[] = {
        {"OK clicked", [&] { PressControl(form.OkB); }},
        {"Enter", [] { TestKit::Key(Qt::Key_Return, Qt::NoModifier, "\r"); }},
        {"Esc", [] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }},
    };
    // The about window has no Cancel: Esc also gives mrOk.
    for (const Pressing& way : ways) EXPECT_EQ(RunModal(form, way.Press), mrOk) << way.Name;
}

// --- the frame editor ----------------------------------------------------------------------------

TEST_F(EditorWiring, FrameEditorSideButtonsShadowAndClosingWays) {
    TfrxFrameEditorForm form(nullptr);
    using F = TfrxFrameEditorForm;
    // From no frame: each button clicked in turn, and the frame it leaves.
    const struct {
        TToolButton* F::*Button;
        TfrxFrameTypes Typ;
        bool Shadow;
    } cases[] = {
        {&F::FrameTopB, {ftTop}, false},
        {&F::FrameBottomB, {ftTop, ftBottom}, false},
        {&F::FrameLeftB, {ftTop, ftBottom, ftLeft}, false},
        {&F::FrameRightB, frxAllSides, false},
        {&F::FrameTopB, {ftBottom, ftLeft, ftRight}, false},  // a second click takes the side off
        {&F::FrameNoB, {}, false},
        {&F::FrameAllB, frxAllSides, false},
        {&F::ShadowB, frxAllSides, true},
    };
    // FrameNoB first gives a known start with no sides. Each case then builds on the previous one:
    // Top gives {Top}, Bottom adds its side, and so on until Right gives all four.
    RunModal(form, [&] {
        PressControl(form.FrameNoB);
        for (const auto& c : cases) {
            SCOPED_TRACE((form.*c.Button)->GetName());
            PressControl(form.*c.Button);
            EXPECT_EQ(form.Frame()->Typ, c.Typ);
            EXPECT_EQ(form.Frame()->DropShadow, c.Shadow);
        }
        // Cancel, so that the closing ways below start from a fresh run.
        PressControl(form.CancelB);
    });
    // Only the modal result of each closing way is checked here.
    for (const Closing& way : ClosingWays(form.OkB, form.CancelB))
        EXPECT_EQ(RunModal(form, [&] { way.Press(); }), way.Result) << way.Name;
}

// --- the picture editor --------------------------------------------------------------------------

TEST_F(EditorWiring, PictureEditorToolButtons) {
    TempFolder dir;
    TBitmap bitmap;
    // A 40 by 30 bitmap; the status panel must read "40 x 30" once it is loaded.
    bitmap.SetSize(40, 30);
    bitmap.SaveToFile(dir.File("maly.bmp"));
    TfrxPictureEditorForm form(nullptr);
    auto status = [&] { return form.StatusBar->GetPanels()->Items(0)->GetText(); };
    const struct {
        TToolButton* TfrxPictureEditorForm::*Button;
        std::function<void()> Before;
        std::function<bool()> Reached;
    } cases[] = {
        {&TfrxPictureEditorForm::LoadB, [&] { FileAnswers = {dir.File("maly.bmp")}; },
            [&] { return status() == "40 x 30" && Dialogs.size() == 1; }},
        {&TfrxPictureEditorForm::CopyB, [] { Clipboard()->SetAsText("jen text"); },
            [] { return Clipboard()->HasFormat(CF_BITMAP); }},
        {&TfrxPictureEditorForm::ClearB, [] {}, [&] { return form.Picture()->Empty() && status() == "Prázdný"; }},
        {&TfrxPictureEditorForm::PasteB, [] {}, [&] { return status() == "40 x 30"; }},
    };
    RunModal(form, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE((form.*c.Button)->GetName());
            c.Before();
            PressControl(form.*c.Button);
            EXPECT_TRUE(c.Reached());
        }
        PressControl(form.CancelB);
    });
    // Each button alone must give its own modal result.
    EXPECT_EQ(RunModal(form, [&] { PressControl(form.CancelB); }), mrCancel);
    EXPECT_EQ(RunModal(form, [&] { PressControl(form.OkB); }), mrOk);
}

// --- the highlight editor ------------------------------------------------------------------------

TEST_F(EditorWiring, HighlightEditorCheckBoxesRadioButtonsColourButtonsAndClosingWays) {
    // The memo is on the page, so its highlight is the one the form edits through form.Memo.
    auto* memo = new TfrxMemoView(Page);
    memo->SetName("Memo1");
    TfrxHighlightEditorForm form(nullptr);
    form.Memo = memo;
    using F = TfrxHighlightEditorForm;
    // Each font box clicked reaches the highlight's font on OK, and only then.
    const std::pair<TCheckBox * F::*, TFontStyle> boxes[] = {
        {&F::BoldCB, fsBold}, {&F::ItalicCB, fsItalic}, {&F::UnderlineCB, fsUnderline}};
    for (const auto& entry : boxes)
        for (const Closing& way : ClosingWays(form.OKB, form.CancelB)) {
            TCheckBox* F::*box = entry.first;
            const TFontStyle style = entry.second;
            SCOPED_TRACE((form.*box)->GetName() + ", " + way.Name);
            // The style is cleared before each run, so that a style set by an earlier OK cannot
            // pass for this one.
            memo->GetHighlight()->GetFont()->SetStyle({});
            EXPECT_EQ(RunModal(form,
                          [&] {
                              Tick(form.*box);
                              way.Press();
                          }),
                way.Result);
            EXPECT_EQ(memo->GetHighlight()->GetFont()->GetStyle().Contains(style), way.Result == mrOk);
        }
    // The background's radio buttons: "other" lets the colour be chosen, "transparent" takes it
    // away; the colour buttons open the colour dialog, whose choice reaches the highlight.
    memo->GetHighlight()->Color = clTransparent;
    // Every colour dialog is recorded and answered as accepted with red. Both colour buttons
    // therefore end up with clRed.
    SetDialogHook([this](TDialogCall& call) {
        Dialogs.push_back(call);
        call.Accepted = true;
        call.Color = clRed;
    });
    EXPECT_EQ(RunModal(form,
                  [&] {
                      EXPECT_FALSE(form.BackColorB->GetEnabled());
                      Tick(form.OtherRB);
                      EXPECT_TRUE(form.BackColorB->GetEnabled());
                      PressControl(form.BackColorB);
                      PressControl(form.FontColorB);
                      // One dialog for the background button and one for the font button.
                      EXPECT_EQ(Dialogs.size(), 2u);
                      PressControl(form.OKB);
                  }),
        mrOk);
    EXPECT_EQ(memo->GetHighlight()->Color, clRed);
    EXPECT_EQ(memo->GetHighlight()->GetFont()->GetColor(), clRed);
    EXPECT_EQ(RunModal(form,
                  [&] {
                      // Transparent disables the colour button again, and after OK the highlight's
                      // colour is back to clTransparent.
                      Tick(form.TransparentRB);
                      EXPECT_FALSE(form.BackColorB->GetEnabled());
                      PressControl(form.OKB);
                  }),
        mrOk);
    EXPECT_EQ(memo->GetHighlight()->Color, clTransparent);
}

}  // namespace
