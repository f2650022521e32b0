// The style editor: adding, naming, deleting and editing styles on a copy, the sample, and
// style files.

#include <QDir>
#include <QImage>

#include <algorithm>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxStyles.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxEditFrame.h"
#include "report/designer/frxEditStyle.h"
#include "report/designer/frxTreeEdit.h"

namespace {

// Fixture helpers that drive the style editor through its own controls; TearDown clears the
// show-modal hook, because several tests install one that captures their locals and it must not
// answer a later test's ShowModal.
class StyleEditorTest : public DesignerTest {
protected:
    void TearDown() override { SetShowModalHook(nullptr); }
    // Joins every name with a trailing semicolon. An empty list gives an empty string and three
    // styles give "Style1;Style2;Style3;", so one comparison checks both order and count.
    static std::string Names(const TfrxStyles* s) {
        std::string r;
        for (int i = 0; i < s->Count(); ++i) r += s->GetItem(i)->GetName() + ";";
        return r;
    }
    // The colour button drops the picker down under itself; the colour's cell is clicked
    // there as the window system delivers a click.
    static void PickColour(TButton* button, TColor colour) {
        // The press is what drops the picker down. The loop then takes the first colour selector
        // found among the components of any visible popup form.
        PressControl(button);
        TfrxColorSelector* picker = nullptr;
        for (int i = 0; i < Screen->FormCount() && !picker; ++i)
            if (auto* popup = dynamic_cast<TfrxPopupForm*>(Screen->Forms(i)); popup && popup->GetVisible())
                for (int j = 0; j < popup->GetComponentCount() && !picker; ++j)
                    picker = dynamic_cast<TfrxColorSelector*>(popup->GetComponent(j));
        ASSERT_NE(picker, nullptr);
        // The selector's tag must carry the colour-picked command, so the pick reaches the style
        // rather than some other colour handler.
        EXPECT_EQ(picker->GetTag(), int(TfrxStyleCommand::ColorPicked));
        // The picker opens two pixels under the button's bottom edge, and its left side must match
        // the button's left side in screen coordinates.
        const TPoint below = button->ClientToScreen(TPoint{0, button->GetHeight() + 2});
        EXPECT_EQ(picker->PopupForm()->GetLeft(), below.X);
        const auto& table = frxColorTable();
        // The cell is the colour's index in the table; the assertion keeps it within the 32 cells
        // the grid click below can address.
        const int cell = int(std::find(table.begin(), table.end(), colour) - table.begin());
        ASSERT_LT(cell, 32);
        // Cells form rows of 8 squares of 18 pixels, clicked 10 pixels in. For example, cell 11 is
        // column 3, row 1, which gives the point (64, 28).
        TestKit::SystemClick(picker, TPoint{cell % 8 * 18 + 10, cell / 8 * 18 + 10});
        TestKit::ProcessEvents();
    }
    // The style's row in the list clicked.
    static void ClickStyle(TfrxStyleEditorForm& f, const std::string& name) {
        // Clicks the middle of the node's rectangle, so the tree's own mouse handling changes the
        // selection. An unknown name records a non-fatal failure and leaves the selection as it
        // was.
        TTreeNodes* items = f.StylesTV->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->GetText() == name) {
                const TRect r = f.StylesTV->NodeRect(items->Item(i), true);
                TestKit::Click(f.StylesTV, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
                TestKit::ProcessEvents();
                return;
            }
        ADD_FAILURE() << "no style " << name;
    }
    // A fixed placeholder text stands for no selection; the delete cases compare against it.
    static std::string Selected(const TfrxStyleEditorForm& f) {
        return f.SelectedStyle() ? f.SelectedStyle()->GetName() : "(nic)";
    }
};

TEST_F(StyleEditorTest, AnEmptyListHasNothingToEdit) {
    // The handlers themselves are under test: each does nothing without a selection.
    TfrxStyleEditorForm form(nullptr, &Report);
    // FormShow is called directly to fill the list without showing a window.
    form.FormShow();
    EXPECT_EQ(form.GetCaption(), "Styly");
    EXPECT_EQ(form.StylesTV->GetItems()->Count(), 0);
    EXPECT_FALSE(form.ColorB->GetEnabled());
    EXPECT_FALSE(form.FrameB->GetEnabled());
    // Delete, edit and the style buttons do nothing without a selection.
    form.DeleteStyle();
    form.EditStyle();
    form.StyleButtonClick(form.FontB);
    // No in-place edit running and no dialog recorded show that all three handlers returned early.
    EXPECT_FALSE(form.InplaceEdit()->Editing());
    EXPECT_TRUE(Dialogs.empty());
}

TEST_F(StyleEditorTest, AddNamesDeleteSelectsTheNext) {
    TfrxStyleEditorForm form(nullptr, &Report);
    TestKit::ShowAndActivate(&form);
    for (int i = 0; i < 3; ++i) {
        // Each Add starts editing the new name at once. Escape ends the edit and keeps the default
        // numbered name, leaving the last one added selected.
        PressControl(form.AddB);
        EXPECT_TRUE(form.InplaceEdit()->Editing());  // the new name is edited at once
        TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b");
        TestKit::ProcessEvents();
        EXPECT_FALSE(form.InplaceEdit()->Editing());
    }
    EXPECT_EQ(Names(form.Styles()), "Style1;Style2;Style3;");
    EXPECT_EQ(Selected(form), "Style3");
    EXPECT_TRUE(form.ColorB->GetEnabled());
    const struct {
        const char* Select;
        const char* Left;
        const char* After;
    } cases[] = {
        {"Style2", "Style1;Style3;", "Style3"}, {"Style3", "Style1;", "Style1"},  // the last one: the new last one
        {"Style1", "", "(nic)"},  // the only one: nothing
    };
    // The cases are cumulative: each deletes from the list left by the one before, until it is
    // empty and the style buttons are disabled.
    for (const auto& c : cases) {
        ClickStyle(form, c.Select);
        EXPECT_EQ(Selected(form), c.Select);
        PressControl(form.DeleteB);
        EXPECT_EQ(Names(form.Styles()), c.Left) << c.Select;
        EXPECT_EQ(Selected(form), c.After) << c.Select;
    }
    EXPECT_FALSE(form.FontB->GetEnabled());
    form.Hide();
}

// The window's wiring: each tool button and style button clicked, and what it reaches.
TEST_F(StyleEditorTest, EveryButtonReachesItsCommandWhenClicked) {
    Report.Styles()->Add()->SetName("Nadpis");
    TempFolder dir;
    TfrxStyleEditorForm form(nullptr, &Report);
    TestKit::ShowAndActivate(&form);
    ClickStyle(form, "Nadpis");
    std::vector<std::string> modals;
    // Every modal form shown is recorded by class name and cancelled at once, so the frame editor
    // returns without blocking.
    SetShowModalHook([&](TCustomForm* f) {
        modals.push_back(f->ClassName());
        f->SetModalResult(mrCancel);
    });
    const struct {
        TControl* Button;
        std::function<void()> Before;
        std::function<bool()> Reached;
    } cases[] = {
        {form.AddB, [] {}, [&] { return Names(form.Styles()) == "Nadpis;Style1;" && form.InplaceEdit()->Editing(); }},
        {form.EditB, [&] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); },
            [&] { return form.InplaceEdit()->Editing() && Selected(form) == "Style1"; }},
        {form.DeleteB, [&] { TestKit::Key(Qt::Key_Escape, Qt::NoModifier, "\x1b"); },
            [&] { return Names(form.Styles()) == "Nadpis;"; }},
        {form.SaveB, [&] { FileAnswers = {dir.File("styly")}; },
            [&] { return std::filesystem::exists(dir.File("styly.fs3")); }},
        {form.LoadB,
            [&] {
                // The copy is emptied first, so the names present after loading can only come from
                // the file saved in the previous case.
                form.Styles()->Clear();
                FileAnswers = {dir.File("styly.fs3")};
            },
            [&] { return Names(form.Styles()) == "Nadpis;"; }},
        {form.FontB, [&] { Dialogs.clear(); },
            [&] { return Dialogs.size() == 1 && Dialogs[0].Kind == TDialogCall::dkFont; }},
        {form.FrameB, [&] { modals.clear(); },
            [&] { return modals == std::vector<std::string>{"TfrxFrameEditorForm"}; }},
        {form.OkB, [&] { form.SetModalResult(mrNone); }, [&] { return form.GetModalResult() == mrOk; }},
        {form.CancelB, [&] { form.SetModalResult(mrNone); }, [&] { return form.GetModalResult() == mrCancel; }},
    };
    // Each Before tidies what the previous case left, such as the name edit started by Add or
    // Edit. The form is activated again before each press because a dialog may have taken focus.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button->GetName());
        c.Before();
        TestKit::ProcessEvents();
        TestKit::ShowAndActivate(&form);
        PressControl(c.Button);
        EXPECT_TRUE(c.Reached());
    }
    // The colour button drops its picker down; the colour clicked there reaches the style.
    TestKit::ShowAndActivate(&form);
    // The cases above deleted Style1, so Nadpis is reselected before picking the colour.
    ClickStyle(form, "Nadpis");
    PickColour(form.ColorB, clAqua);
    EXPECT_EQ(form.SelectedStyle()->GetColor(), clAqua);
    form.Hide();
}

TEST_F(StyleEditorTest, RenameRefusesADuplicateName) {
    // The handler itself is under test: the in-place edit's end refusing a duplicate.
    Report.Styles()->Add()->SetName("Nadpis");
    Report.Styles()->Add()->SetName("Text");
    TfrxStyleEditorForm form(nullptr, &Report);
    form.FormShow();
    // FormShow selects the first style.
    EXPECT_EQ(Selected(form), "Nadpis");
    // "TEXT" is refused because "Text" exists, so the duplicate check ignores letter case. The
    // refusal shows one message box and keeps the old name.
    EXPECT_FALSE(form.RenameStyle("TEXT"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("Duplicate name"), std::string::npos) << Boxes[0];
    EXPECT_EQ(form.StylesTV->GetSelected()->GetText(), "Nadpis");
    EXPECT_TRUE(form.RenameStyle("Titulek"));
    EXPECT_EQ(form.StylesTV->GetSelected()->GetText(), "Titulek");
    // Renaming touches only the editor's copy; the report's collection is unchanged until OK.
    EXPECT_EQ(Report.Styles()->Find("Titulek"), nullptr);  // only the copy so far
}

TEST_F(StyleEditorTest, OkAppliesTheCopyCancelLeavesReportAndMemos) {
    TfrxStyleItem* style = Report.Styles()->Add();
    style->SetName("Nadpis");
    style->GetFont()->SetSize(10);
    auto* memo = new TfrxMemoView(AddPage("Page1"));
    memo->SetStyle("Nadpis");
    Report.Styles()->Apply();
    ASSERT_EQ(memo->GetFont()->GetSize(), 10);
    // Accepts every dialog and sets any font dialog's size to 20, so FontB changes the selected
    // style's font from 10 to 20.
    SetDialogHook([](TDialogCall& call) {
        if (call.Kind == TDialogCall::dkFont) call.Font->SetSize(20);
        call.Accepted = true;
    });
    SetShowModalHook([](TCustomForm* f) {
        if (auto* frame = dynamic_cast<TfrxFrameEditorForm*>(f)) {
            frame->ButtonClick(frame->FrameAllB);
            f->SetModalResult(mrOk);
            return;
        }
        auto* s = dynamic_cast<TfrxStyleEditorForm*>(f);
        ASSERT_NE(s, nullptr);
        s->StyleButtonClick(s->FontB);
        PickColour(s->ColorB, clAqua);
        s->StyleButtonClick(s->FrameB);
        EXPECT_EQ(s->SelectedStyle()->GetFont()->GetSize(), 20);
        EXPECT_EQ(s->SelectedStyle()->GetColor(), clAqua);
        EXPECT_EQ(s->SelectedStyle()->GetFrame()->Typ, (TfrxFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
        // Cancel after three edits must leave the report's style and the memo at size 10, because
        // the edits lived only in the copy.
        PressControl(s->CancelB);
    });
    {
        // The first form is scoped so that it is destroyed before the second one opens on the same
        // report.
        TfrxStyleEditorForm form(nullptr, &Report);
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    EXPECT_EQ(Report.Styles()->Find("Nadpis")->GetFont()->GetSize(), 10);
    EXPECT_EQ(memo->GetFont()->GetSize(), 10);
    SetShowModalHook([](TCustomForm* f) {
        auto* s = dynamic_cast<TfrxStyleEditorForm*>(f);
        ASSERT_NE(s, nullptr);
        s->StyleButtonClick(s->FontB);
        PressControl(s->OkB);
    });
    TfrxStyleEditorForm form(nullptr, &Report);
    // OK copies the styles back and applies them, so both the report's style and the memo built
    // from it reach size 20.
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(Report.Styles()->Find("Nadpis")->GetFont()->GetSize(), 20);
    EXPECT_EQ(memo->GetFont()->GetSize(), 20);  // the style applied
    // Clears the dialog hook so later tests get the default answers.
    SetDialogHook({});
}

TEST_F(StyleEditorTest, FilesAreSavedAsFs3AndLoadedIntoTheCopy) {
    // The handlers themselves are under test: the file name, the filter and a missing file.
    Report.Styles()->Add()->SetName("Nadpis");
    TempFolder dir;
    TfrxStyleEditorForm form(nullptr, &Report);
    form.FormShow();
    // The answered name has no extension; saving adds .fs3 and writes no file under the bare name.
    FileAnswers = {dir.File("styly")};
    form.SaveStyles();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_EQ(Dialogs[0].Filter, "Styl (*.fs3)|*.fs3");
    EXPECT_TRUE(std::filesystem::exists(dir.File("styly.fs3")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("styly")));
    // An extra style left in the copy shows that loading replaces the list rather than appending
    // to it.
    form.AddStyle();
    form.InplaceEdit()->Finish(false);
    FileAnswers = {dir.File("styly.fs3")};
    form.LoadStyles();
    EXPECT_EQ(Names(form.Styles()), "Nadpis;");
    EXPECT_EQ(Selected(form), "Nadpis");
    // A file that does not exist yields exactly one message box and leaves the loaded list
    // untouched.
    FileAnswers = {dir.File("chybi.fs3")};
    Boxes.clear();
    form.LoadStyles();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Names(form.Styles()), "Nadpis;");
}

TEST_F(StyleEditorTest, SampleIsPaintedInTheSelectedStyle) {
    TfrxStyleItem* style = Report.Styles()->Add();
    style->SetName("Zvýrazněný");
    style->SetColor(clYellow);
    style->GetFont()->SetSize(12);
    style->GetFrame()->Typ = {ftLeft, ftRight, ftTop, ftBottom};
    Report.Styles()->Add()->SetName("Obyčejný");
    TfrxStyleEditorForm form(nullptr, &Report);
    // The sample is checked inside the modal hook because the paint box is painted only while the
    // window is shown.
    SetShowModalHook([&](TCustomForm* f) {
        TestKit::ProcessEvents();
        const QImage shot = TestKit::Grab(form.PaintBox);
        // The centre is filled in the style's colour, the box's corner is the grey frame.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, 4), QColor(255, 255, 255)) << "outside the sample";
        // The top-left pixel is the sample box's grey frame, while the top middle lies outside the
        // sample and stays white.
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(128, 128, 128));
        bool yellow = false;
        // Any yellow pixel along the middle row is enough, so the check does not depend on where
        // the text sits inside the filled sample.
        for (int x = 0; x < shot.width() && !yellow; ++x)
            yellow = shot.pixelColor(x, shot.height() / 2) == QColor(255, 255, 0);
        EXPECT_TRUE(yellow);
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromUtf8(dir));
            TestKit::Grab(f).save(QString::fromUtf8(dir) + "/ed2-styles.png");
        }
        f->SetModalResult(mrCancel);
    });
    form.ShowModal();
}

}  // namespace
