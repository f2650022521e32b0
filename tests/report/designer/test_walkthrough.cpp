// The designer as a template author uses it: every step goes through real input only (clicks
// on the real buttons and tabs, typed keys, drags between the real controls, the real
// inspector), one test per task. Pictures for looking at are written when KAROMIL_SHOT_DIR
// names a folder.
#include <QtCore/QDir>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/settings/IniFiles.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDataTree.h"
#include "report/output/frxDialogControls.h"
#include "report/core/frxDialogForm.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxEditHighlight.h"
#include "report/designer/frxInsp.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxStdWizard.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "platform/gui/ListView.h"
#include "platform/gui/ActnList.h"
#include "report/designer/frxDesgnRulers.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxReportTree.h"
#include "report/designer/frxSyntaxMemo.h"
#include "report/designer/frxUndoBuffer.h"
#include "report/output/frxCtrls.h"
#include "report/designer/frxDesgnClipboard.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

// Test fixture for the designer walk-through. Its helpers turn a report object into a point on the
// design surface and drive the designer through clicks, keys and drags, so that each test works
// with the real controls rather than by calling the form's methods. Tests look objects up by name
// after each edit instead of keeping pointers, because undo and paste may leave a different object
// behind that name.
class WalkThrough : public DesignerTest {
protected:
    // A page with one data band and two memos in it, shown in a window of the first layout's
    // size.
    void OpenSimple() {
        auto* page = AddPage("Page1");
        page->SetDefaults();
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        // The band's top at 40 and the memos at (100, 10) and (300, 40) inside it are the figures
        // later tests work from: the alignment anchor, the status-bar position and the size of a
        // two-memo group all come from them.
        band->SetBounds(0, 40, 700, 80);
        auto* memo = new TfrxMemoView(band);
        memo->SetName("Memo1");
        memo->SetBounds(100, 10, 120, 20);
        memo->SetText("Jméno");
        auto* memo2 = new TfrxMemoView(band);
        memo2->SetName("Memo2");
        memo2->SetBounds(300, 40, 120, 20);
        memo2->SetText("Třída");
        // Show opens the designer when no form exists yet, so OpenSimple can be called on a fresh
        // fixture without a separate Open.
        Show();
    }
    void OpenCard() {
        // Open comes before LoadFile because LoadFile is called on Form; the template then
        // replaces whatever the freshly opened designer held.
        Open();
        // KAROMIL_TEMPLATE_DIR is a macro supplied to the build, so the template is read from a
        // folder fixed at compile time rather than from the working directory.
        Form->LoadFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", true);
        Show();
    }
    void Show() {
        if (!Form) Open();
        TestKit::ShowAndActivate(Form.get());
        // The window is set to the normal state before the bounds, so the 1366 × 768 size that
        // follows is the one the window takes; every coordinate the tests compute depends on this
        // layout.
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1366, 768);
        // Pending events are processed so the layout and the workspace scale are settled before a
        // test reads any position.
        TestKit::ProcessEvents();
    }
    // dynamic_cast returns null both when no object has that name and when the object is not a
    // component, so one ASSERT_NE on the result covers both cases.
    TfrxComponent* Object(const std::string& name) { return dynamic_cast<TfrxComponent*>(Report.FindObject(name)); }
    // Returns null for a name that belongs to a non-memo object, such as a band; tests use Object
    // for those.
    TfrxMemoView* Memo(const std::string& name) { return dynamic_cast<TfrxMemoView*>(Report.FindObject(name)); }
    // The middle of the object on the design surface.
    TPoint At(TfrxComponent* c, double dx = -1, double dy = -1) {
        // The design surface draws report units multiplied by the workspace scale, so every report
        // coordinate is multiplied by s before it becomes a mouse position.
        const double s = Form->Workspace->GetScale();
        // A negative offset stands for the middle of the object; an explicit dx or dy is measured
        // from the object's own top-left corner. At(band, 600, 70) is therefore a point inside a
        // 700-wide band, to the right of the memos.
        if (dx < 0) dx = c->GetWidth() / 2;
        if (dy < 0) dy = c->GetHeight() / 2;
        // For example, an absolute left of 100, a width of 120 and a scale of 1.5 give x =
        // lround((100 + 60) × 1.5) = 240. lround rounds to the nearest pixel instead of
        // truncating, so a scale such as 0.75 does not move the point off by one.
        return TPoint{int(std::lround((c->GetAbsLeft() + dx) * s)), int(std::lround((c->GetAbsTop() + dy) * s))};
    }
    void ClickObject(TfrxComponent* c, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Shift passed in mods adds the object to the current selection instead of replacing it,
        // which is how the tests build groups of two and three.
        TestKit::Click(Form->Workspace, At(c), Qt::LeftButton, mods);
        TestKit::ProcessEvents();
    }
    static void Press(TControl* c) {
        // Press clicks the middle of the control, so a hidden control would take a click meant for
        // something else; the assertion stops on that case first.
        ASSERT_TRUE(c->GetVisible());
        TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
        TestKit::ProcessEvents();
    }
    // Typed into the focused control, character by character.
    static void Type(const std::string& text) {
        for (char ch : text) {
            // Lowercase letters and digits are mapped onto Qt's key codes. Any other character is
            // passed as its own code, which for ASCII punctuation and uppercase letters is the Qt
            // key code as well: "3,5" becomes Key_3, the comma key and Key_5. The text argument
            // carries the character itself.
            const int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a')
                : ch >= '0' && ch <= '9'           ? Qt::Key_0 + (ch - '0')
                                                   : int(ch);
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
        // Events are processed once after the whole string, not after every key, so an editor sees
        // the characters arrive as a typist would send them.
        TestKit::ProcessEvents();
    }
    void Shot(const char* name, TControl* c = nullptr) {
        TestKit::ProcessEvents();
        // The grab happens even when no folder is named, so the EXPECT that the picture is not
        // empty still checks that the control can be drawn.
        const QImage img = TestKit::Grab(c ? c : Form.get());
        EXPECT_FALSE(img.isNull());
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        // Without KAROMIL_SHOT_DIR, nothing is written.
        if (dir.isEmpty()) return;
        // mkpath creates every missing folder on the path and succeeds when the folder already
        // exists.
        QDir().mkpath(QString::fromUtf8(dir));
        img.save(QString::fromUtf8(dir) + "/" + name);
    }
    // The windows on the screen, pop-up windows included.
    static void ScreenShot(const char* name) {
        // Unlike Shot, nothing is grabbed without the folder, so ScreenShot checks nothing and
        // only records pictures.
        const QByteArray dir = qgetenv("KAROMIL_SHOT_DIR");
        if (dir.isEmpty()) return;
        QDir().mkpath(QString::fromUtf8(dir));
        TestKit::GrabWindows().save(QString::fromUtf8(dir) + "/" + name);
    }
    // The number of entries in the designer's undo buffer. Tests compare it before and after one
    // edit to prove that the edit made exactly one step.
    int Undos() const { return Form->UndoBuffer()->UndoCount(); }
    ~WalkThrough() override {
        // The form is released first, and the report's list of datasets is cleared in the body.
        // Members are destroyed after the body runs, so the DataSets vector frees its datasets
        // only once the report no longer lists them.
        Form.reset();
        Report.DataSets()->Clear();
    }
    TfrxUserDataSet* AddDataSet(const std::string& name, std::initializer_list<const char*> fields) {
        // The dataset is created without an owner. The DataSets vector below is its only owner,
        // and the report's list just refers to it.
        auto* ds = new TfrxUserDataSet(nullptr);
        DataSets.emplace_back(ds);
        ds->SetUserName(name);
        // The fields are plain names added in the order given. The data tree shows them under the
        // dataset's user name, which Node looks up by text.
        for (const char* f : fields) ds->GetFields()->Add(f);
        Report.DataSets()->Add(ds);
        return ds;
    }
    // Owns every dataset AddDataSet creates, and lives as long as the fixture.
    std::vector<std::unique_ptr<TfrxUserDataSet>> DataSets;
    // The node of that text on the tree.
    static TTreeNode* Node(TTreeView* tree, const std::string& text) {
        // A linear search over every node of the tree, in item order. The first node with that
        // exact text wins, and null means no such node, so tests assert before using the result.
        for (int i = 0; i < tree->GetItems()->Count(); ++i)
            if (tree->GetItems()->Item(i)->GetText() == text) return tree->GetItems()->Item(i);
        return nullptr;
    }
    // A press on the node, the mouse moved onto the target's point and released there, as the
    // hand does it: the tree holds the mouse while it drags.
    static void Drag(TTreeView* tree, TTreeNode* node, TControl* target, TPoint at) {
        // The node's text rectangle is used so that the press lands on the label, 3 pixels in from
        // its left edge and halfway down.
        const TRect r = tree->NodeRect(node, true);
        const TPoint from{r.Left + 3, (r.Top + r.Bottom) / 2};
        TestKit::MouseDown(tree, from);
        // The first move, 10 pixels across and down, takes the mouse away from the press point, so
        // the tree begins a drag before the mouse heads for the target.
        TestKit::MouseMove(tree, {from.X + 10, from.Y + 10}, Qt::LeftButton);
        // The target point is carried from the target's coordinates through the screen into the
        // tree's own coordinates, because every move and the release are sent to the tree while it
        // holds the mouse.
        const TPoint to = tree->ScreenToClient(target->ClientToScreen(at));
        // Arriving 2 pixels short and then on the point itself gives the target a move over it
        // before the release, in addition to the release position.
        TestKit::MouseMove(tree, {to.X - 2, to.Y}, Qt::LeftButton);
        TestKit::MouseMove(tree, to, Qt::LeftButton);
        TestKit::MouseUp(tree, to);
        TestKit::ProcessEvents();
    }
    std::vector<TfrxMemoView*> Memos(TfrxComponent* parent) const {
        std::vector<TfrxMemoView*> v;
        // GetAllObjects is walked and every entry that is a memo is kept, so bands and other
        // objects under the parent are skipped; an empty result means no memos.
        TList* all = parent->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* m = dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(all->Items(i)))) v.push_back(m);
        return v;
    }
};

// --- open, select, move, size, undo and redo, copy and paste, save and reopen -----------------------

TEST_F(WalkThrough, TheCardsFrontIsEditedWithMouseAndKeysThenUndoneAndRedone) {
    OpenCard();
    // The card's front template holds a memo named "Jmeno". The test stops here if the template
    // has changed.
    TfrxMemoView* memo = Memo("Jmeno");
    ASSERT_NE(memo, nullptr);
    // The original place and width are the values the two undos must restore.
    const double left = memo->GetLeft(), width = memo->GetWidth();
    ClickObject(memo);
    // One click on the middle selects exactly this memo as the first selected object.
    ASSERT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), memo);
    // Dragged 20 pixels to the right (at scale s the mouse moves 20 s).
    const double s = Form->Workspace->GetScale();
    const TPoint from = At(memo);
    TestKit::MouseDown(Form->Workspace, from);
    // The drag is made in two moves, 10 and then 20 report units to the right, so the workspace
    // sees the mouse move while the button is held before it sees the release.
    TestKit::MouseMove(Form->Workspace, {from.X + int(10 * s), from.Y}, Qt::LeftButton);
    TestKit::MouseMove(Form->Workspace, {from.X + int(20 * s), from.Y}, Qt::LeftButton);
    TestKit::MouseUp(Form->Workspace, {from.X + int(20 * s), from.Y});
    TestKit::ProcessEvents();
    memo = Memo("Jmeno");
    // Only "more than 10 units to the right" is required, not exactly 20, so the test allows for
    // the designer adjusting the drop position.
    EXPECT_GT(memo->GetLeft(), left + 10);
    // This recorded position is what the redo at the end must bring back.
    const double moved = memo->GetLeft();
    // Sized one step with Shift+Right.
    TestKit::Key(Qt::Key_Right, Qt::ShiftModifier);
    TestKit::ProcessEvents();
    EXPECT_GT(Memo("Jmeno")->GetWidth(), width);
    // Ctrl+Z twice: size, then place back.
    TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    TestKit::ProcessEvents();
    EXPECT_DOUBLE_EQ(Memo("Jmeno")->GetWidth(), width);
    // The second undo returns the memo to its original left edge.
    TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    TestKit::ProcessEvents();
    EXPECT_DOUBLE_EQ(Memo("Jmeno")->GetLeft(), left);
    // Redo from its button.
    Press(Form->RedoB);
    EXPECT_DOUBLE_EQ(Memo("Jmeno")->GetLeft(), moved);
}

TEST_F(WalkThrough, CopyPasteSaveAndReopen) {
    OpenSimple();
    ClickObject(Memo("Memo1"));
    // Ctrl+C copies the selected memo to the clipboard.
    TestKit::Key(Qt::Key_C, Qt::ControlModifier, "\x03");
    TestKit::ProcessEvents();
    // Paste is enabled according to the clipboard's contents; the test refreshes that state itself
    // before Ctrl+V, so the key is not ignored.
    Form->UpdatePasteState();
    TestKit::Key(Qt::Key_V, Qt::ControlModifier, "\x16");
    TestKit::ProcessEvents();
    // The pasted memo follows the mouse until the next click places it.
    TestKit::MouseMove(Form->Workspace, At(Object("MasterData1"), 400, 40));
    TestKit::Click(Form->Workspace, At(Object("MasterData1"), 400, 40));
    TestKit::ProcessEvents();
    // The pasted copy takes the next free name after Memo1 and Memo2; that is the only way the
    // test finds it.
    TfrxMemoView* copy = Memo("Memo3");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), "Jméno");
    // Saved with Ctrl+S under a name chosen in the dialog, then opened again with the button.
    const std::string file = Settings.File("kopie.fr3");
    FileAnswers = {file};
    TestKit::Key(Qt::Key_S, Qt::ControlModifier, "\x13");
    TestKit::ProcessEvents();
    ASSERT_TRUE(std::filesystem::exists(file));
    // A successful save clears the modified flag. Because of that, the New button below asks no
    // save question and needs no queued answer.
    EXPECT_FALSE(Form->Modified);
    // A new report removes the pasted memo, which the next line confirms, so the reopened file is
    // what brings it back.
    Press(Form->NewB);
    EXPECT_EQ(Report.FindObject("Memo3"), nullptr);
    // The open dialog gets the same path, queued the same way as for the save.
    FileAnswers = {file};
    Press(Form->OpenB);
    ASSERT_NE(Memo("Memo3"), nullptr);
    EXPECT_EQ(Memo("Memo3")->GetText(), "Jméno");
}

// Soubor › Nový report after a template: the template's history goes with it. Zpět is not
// offered, Ctrl+Z brings nothing of the template back, and a change made to the new report is
// undone to the new report, no further; with or without a change to the template before.
TEST_F(WalkThrough, ANewReportFromTheFileMenuStartsAHistoryOfItsOwn) {
    // Both cases run in one test: first with the template as opened, then with the template
    // changed first. Each run starts from a freshly cleared report and a new designer.
    for (const bool changedBefore : {false, true}) {
        SCOPED_TRACE(changedBefore ? "the template changed first" : "the template as opened");
        // The previous run's designer is released before the report is cleared, so the form does
        // not outlive the objects it shows.
        Form.reset();
        Report.Clear();
        OpenCard();
        ASSERT_NE(Memo("Jmeno"), nullptr);
        // A template that has just been opened offers no undo; this is the baseline that the new
        // report must keep.
        ASSERT_FALSE(Form->UndoCmd->GetEnabled());
        if (changedBefore) {
            ClickObject(Memo("Jmeno"));
            TestKit::Key(Qt::Key_Right, Qt::ShiftModifier);
            TestKit::ProcessEvents();
            ASSERT_TRUE(Form->UndoCmd->GetEnabled());
            // Only a changed template raises the save question on New, so the answer is queued
            // only in that case.
            Answers = {IDNO};  // the changes are not saved
        }
        // The command is chosen from the menu bar, as a user would choose it, not run directly.
        ChooseFromMenuBar(Form.get(), Form->NewReportCmd);
        ASSERT_EQ(Memo("Jmeno"), nullptr);
        ASSERT_NE(Memo("Memo1"), nullptr);
        EXPECT_EQ(Form->GetCaption(), "VuzoVaruza - Untitled.fr3");
        EXPECT_FALSE(Form->UndoCmd->GetEnabled());
        EXPECT_FALSE(Form->UndoB->GetEnabled());
        // The buffer holds one entry while Undo stays disabled, so that single entry is the new
        // report's starting point and nothing before it can be reached.
        EXPECT_EQ(Undos(), 1);
        // Ctrl+Z with nothing to undo must leave the new report as it is; the template's Jmeno
        // must not come back.
        TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
        TestKit::ProcessEvents();
        EXPECT_EQ(Memo("Jmeno"), nullptr) << "the template came back";
        ASSERT_NE(Memo("Memo1"), nullptr);

        // A change to the new report, undone twice: back to the new report, and there it stays.
        const double width = Memo("Memo1")->GetWidth();
        ClickObject(Memo("Memo1"));
        // Shift+Left narrows Memo1 by one step; this is the only change made to the new report.
        TestKit::Key(Qt::Key_Left, Qt::ShiftModifier);
        TestKit::ProcessEvents();
        ASSERT_LT(Memo("Memo1")->GetWidth(), width);
        EXPECT_TRUE(Form->UndoCmd->GetEnabled());
        // Two undos for a single change: the first restores the width, and the second finds
        // nothing more. The new report must stay, with Undo disabled again.
        for (int i = 0; i < 2; ++i) {
            TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
            TestKit::ProcessEvents();
        }
        ASSERT_NE(Memo("Memo1"), nullptr);
        EXPECT_DOUBLE_EQ(Memo("Memo1")->GetWidth(), width);
        EXPECT_EQ(Memo("Jmeno"), nullptr);
        EXPECT_FALSE(Form->UndoCmd->GetEnabled());
        EXPECT_EQ(Form->GetCaption(), "VuzoVaruza - Untitled.fr3");
    }
}

TEST_F(WalkThrough, TheWizardBuildsANewReportFromTheFileMenu) {
    // The standard wizards are registered so that the New item dialog has the wizard entry the
    // hook picks.
    frxRegisterStdWizards();
    TMemDataSet mem(nullptr);
    mem.FieldDefs()->Add("Jmeno", ftString, 20);
    mem.FieldDefs()->Add("Trida", ftString, 4);
    // The in-memory dataset is opened with two string fields, 20 and 4 characters long.
    mem.Open();
    TDataModule module(nullptr);
    module.SetName("DM");
    // The report dataset is owned by the data module named DM and linked to the in-memory data.
    // The test later expects to find this exact object in the report's dataset list.
    auto* cards = new TfrxDBDataset(&module);
    cards->SetName("Vysvedceni");
    cards->SetDataSet(&mem);
    OpenSimple();
    // An unmodified report is replaced without a save question, so no answer needs to be queued.
    Form->SetModified(false);
    // Alt+S opens "Soubor"; its first item is "Nový...".
    SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
        EXPECT_EQ(top, Form->FileMenu);
        for (int i = 0; i < top->Count(); ++i)
            if (top->Items(i)->GetAction() == Form->NewItemCmd) return top->Items(i);
        return nullptr;
    });
    // One modal hook handles both dialogs in the order they appear. In the New item dialog it
    // clicks the middle of the first list item and presses OK; in the wizard it adds all fields
    // and finishes. Any other dialog is left to itself.
    SetShowModalHook([&](TCustomForm* f) {
        if (auto* items = dynamic_cast<TfrxNewItemForm*>(f)) {
            TListItem* first = items->ItemsLV->GetItems()->Item(0);
            const TRect r = first->DisplayRect();
            TestKit::Click(items->ItemsLV, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            TestKit::ProcessEvents();
            Press(items->OkB);
        } else if (auto* wizard = dynamic_cast<TfrxStdWizardForm*>(f)) {
            Press(wizard->AddAllFieldsB);
            Press(wizard->FinishB);
        }
    });
    TestKit::Key(Qt::Key_S, Qt::AltModifier, "s");
    TestKit::ProcessEvents();
    // Both hooks are removed right after the input, before any assertion, so they cannot outlive
    // the locals their lambdas refer to by reference.
    SetMenuBarHook({});
    SetShowModalHook({});
    EXPECT_TRUE(Form->Modified);
    ASSERT_EQ(Report.GetPageCount(), 1);
    auto* page = dynamic_cast<TfrxReportPage*>(Report.GetPageAt(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPaperSize(), 9);
    // The report must list exactly one dataset, and it must be the dataset given to the module
    // above.
    ASSERT_EQ(Report.DataSets()->Count(), 1);
    EXPECT_EQ(Report.DataSets()->GetItem(0)->GetDataSet(), cards);
    bool bound = false;
    // At least one memo anywhere on the page must be bound to the Trida field. This shows that Add
    // all fields reached the wizard's output.
    for (TfrxMemoView* m : Memos(page)) bound = bound || m->DataField == "Trida";
    EXPECT_TRUE(bound);
    // The designer and the report are cleared here, while the in-memory dataset and the module,
    // destroyed at the end of this scope, still exist.
    Form.reset();
    Report.Clear();
}

// --- formatting from the text bar ------------------------------------------------------------------

TEST_F(WalkThrough, EveryTextAlignmentButtonAlignsTheSelectedMemo) {
    OpenSimple();
    ClickObject(Memo("Memo1"));
    ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
    // Each case names a tool button by a pointer to the form's member, together with the
    // horizontal and vertical alignment it should leave on the memo.
    struct Case {
        TToolButton* TfrxDesignerForm::*Button;
        TfrxHAlign H;
        TfrxVAlign V;
    };
    // The order matters. The horizontal buttons run first and leave the vertical alignment at top;
    // the vertical buttons then run after Block and leave the horizontal alignment at block. Each
    // expected pair is the previous pair with one part changed.
    const Case cases[] = {
        {&TfrxDesignerForm::TextAlignRightB, haRight, vaTop},
        {&TfrxDesignerForm::TextAlignLeftB, haLeft, vaTop},
        {&TfrxDesignerForm::TextAlignCenterB, haCenter, vaTop},
        {&TfrxDesignerForm::TextAlignBlockB, haBlock, vaTop},
        {&TfrxDesignerForm::TextAlignBottomB, haBlock, vaBottom},
        {&TfrxDesignerForm::TextAlignTopB, haBlock, vaTop},
        {&TfrxDesignerForm::TextAlignMiddleB, haBlock, vaCenter},
    };
    for (const Case& c : cases) {
        Press(Form.get()->*c.Button);
        // The memo is looked up again after each press instead of being held over from the
        // previous step.
        TfrxMemoView* memo = Memo("Memo1");
        EXPECT_EQ(memo->HAlign, c.H) << (Form.get()->*c.Button)->GetName();
        EXPECT_EQ(memo->VAlign, c.V) << (Form.get()->*c.Button)->GetName();
        // The pressed button must also show as down, so the bar reflects the alignment of the
        // selection.
        EXPECT_TRUE((Form.get()->*c.Button)->GetDown());
    }
}

TEST_F(WalkThrough, EveryButtonOfTheAlignmentBarArrangesTheSelection) {
    OpenSimple();
    // The alignment bar is hidden at first, and Press insists on a visible button, so the bar is
    // shown first.
    Form->AlignTB->SetIsVisible(true);
    TestKit::ProcessEvents();
    ClickObject(Memo("Memo1"));
    // Memo1 is clicked first, so it is the first selected object, the anchor the others are
    // aligned to.
    ClickObject(Memo("Memo2"), Qt::ShiftModifier);
    ASSERT_EQ(Form->SelectedObjects()->Count(), 2);
    // Each button against the first selected memo (the anchor at 100, 10, 120 × 20).
    struct Case {
        TToolButton* TfrxDesignerForm::*Button;
        std::function<bool(TfrxMemoView*, TfrxMemoView*)> Done;
    };
    // With the anchor at (100, 10, 120 × 20) and Memo2 reset to (300, 40, 60 × 30), the buttons do
    // the following. Right edges align when Memo2's left is 220 − 60 = 160. Horizontal centres
    // align when its left is 160 − 30 = 130. Bottoms align when its top is 30 − 30 = 0. Vertical
    // centres align when its top is 20 − 15 = 5.
    const Case cases[] = {
        {&TfrxDesignerForm::AlignLeftsB, [](auto* a, auto* b) { return a->GetLeft() == b->GetLeft(); }},
        {&TfrxDesignerForm::AlignRightsB,
            [](auto* a, auto* b) { return a->GetLeft() + a->GetWidth() == b->GetLeft() + b->GetWidth(); }},
        {&TfrxDesignerForm::AlignHorzCentersB,
            [](auto* a, auto* b) { return a->GetLeft() + a->GetWidth() / 2 == b->GetLeft() + b->GetWidth() / 2; }},
        {&TfrxDesignerForm::AlignTopsB, [](auto* a, auto* b) { return a->GetTop() == b->GetTop(); }},
        {&TfrxDesignerForm::AlignBottomsB,
            [](auto* a, auto* b) { return a->GetTop() + a->GetHeight() == b->GetTop() + b->GetHeight(); }},
        {&TfrxDesignerForm::AlignVertCentersB,
            [](auto* a, auto* b) { return a->GetTop() + a->GetHeight() / 2 == b->GetTop() + b->GetHeight() / 2; }},
        {&TfrxDesignerForm::SameWidthB, [](auto* a, auto* b) { return a->GetWidth() == b->GetWidth(); }},
        {&TfrxDesignerForm::SameHeightB, [](auto* a, auto* b) { return a->GetHeight() == b->GetHeight(); }},
    };
    for (const Case& c : cases) {
        // Apart again: the second memo elsewhere and of another size.
        TfrxMemoView* m2 = Memo("Memo2");
        // Memo2 is reset through the object itself, without the designer's input, so each button
        // starts from bounds that differ from the anchor's in every respect.
        m2->SetBounds(300, 40, 60, 30);
        Press(Form.get()->*c.Button);
        EXPECT_TRUE(c.Done(Memo("Memo1"), Memo("Memo2"))) << (Form.get()->*c.Button)->GetName();
    }
    // Centring in the band and spacing: the objects move.
    for (auto button : {&TfrxDesignerForm::CenterHorzB, &TfrxDesignerForm::CenterVertB}) {
        Memo("Memo1")->SetBounds(0, 0, 100, 20);
        Memo("Memo2")->SetBounds(10, 10, 100, 20);
        Press(Form.get()->*button);
        EXPECT_TRUE(Memo("Memo1")->GetLeft() != 0 || Memo("Memo1")->GetTop() != 0) << (Form.get()->*button)->GetName();
    }
}

TEST_F(WalkThrough, TheSpacingButtonsSpreadThreeObjectsEvenly) {
    auto* page = AddPage("Page1");
    page->SetDefaults();
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 40, 700, 200);
    // Three memos 50 wide and 20 high, left at 20, 60 and 400 and top at 10, 30 and 150, so
    // neither the horizontal nor the vertical gaps are equal to begin with.
    const double places[3][2] = {{20, 10}, {60, 30}, {400, 150}};
    for (int i = 0; i < 3; ++i) {
        auto* m = new TfrxMemoView(band);
        m->SetName("Memo" + std::to_string(i + 1));
        m->SetBounds(places[i][0], places[i][1], 50, 20);
    }
    Show();
    Form->AlignTB->SetIsVisible(true);
    ClickObject(Memo("Memo1"));
    ClickObject(Memo("Memo2"), Qt::ShiftModifier);
    ClickObject(Memo("Memo3"), Qt::ShiftModifier);
    ASSERT_EQ(Form->SelectedObjects()->Count(), 3);
    // Horizontally, the group spans from 20 to 450, that is 430. The three widths take 150,
    // leaving 280 for two gaps of 140, so Memo2's left becomes 20 + 50 + 140 = 210.
    Press(Form->SpaceHorzB);
    EXPECT_DOUBLE_EQ(Memo("Memo2")->GetLeft(), 210);
    // Vertically, the span runs from 10 to 170, that is 160. The heights take 60, leaving two gaps
    // of 50, so Memo2's top becomes 10 + 20 + 50 = 80.
    Press(Form->SpaceVertB);
    EXPECT_DOUBLE_EQ(Memo("Memo2")->GetTop(), 80);
}

TEST_F(WalkThrough, TypedFontSizeIsAppliedOnEnterWhetherTheListHoldsItOrNot) {
    OpenSimple();
    // The three sizes include values the list holds and a value it does not, as the test's name
    // says, and each goes through the same typed path.
    for (int size : {13, 14, 97}) {
        ClickObject(Memo("Memo1"));
        const int undos = Undos();
        Form->FontSizeCB->SetFocus();
        // End and then Shift+Home select all the text in the box, so the digits typed next replace
        // the old size instead of being added to it.
        TestKit::Key(Qt::Key_End);
        TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
        Type(std::to_string(size));
        // Enter is what applies the typed size. No click elsewhere is needed.
        TestKit::Key(Qt::Key_Return);
        TestKit::ProcessEvents();
        EXPECT_EQ(Memo("Memo1")->GetFont()->GetSize(), size);
        // One change, one step of the history.
        EXPECT_EQ(Undos(), undos + 1) << size;
    }
}

TEST_F(WalkThrough, FontNameBoxListsTheFacesShowsTheObjectsAndItsListCloses) {
    OpenSimple();
    // The font names are set directly on the objects, without the designer's input, so setting
    // them adds nothing to the history or the modified flag.
    Memo("Memo1")->GetFont()->SetName("Arial");
    Memo("Memo2")->GetFont()->SetName("DejaVu Sans");
    ClickObject(Memo("Memo1"));
    TfrxFontComboBox* box = Form->FontNameCB;
    // The list must hold more than the two faces used here, and it must include the second memo's
    // face.
    EXPECT_GT(box->GetItems()->Count(), 2);
    EXPECT_GE(box->GetItems()->IndexOf("DejaVu Sans"), 0);
    // The box shows the font of the selected object and follows the selection when another memo is
    // clicked.
    EXPECT_EQ(box->GetText(), "Arial");
    ClickObject(Memo("Memo2"));
    EXPECT_EQ(box->GetText(), "DejaVu Sans");
    // The flag is cleared here, so the checks below prove that opening and closing the list
    // changed nothing.
    Form->SetModified(false);
    // The list opens on a click on the box and closes on a second one; nothing changes.
    TestKit::SystemClick(box, {box->GetWidth() / 2, box->GetHeight() / 2});
    TestKit::ProcessEvents();
    EXPECT_TRUE(box->GetDroppedDown());
    ScreenShot("font-name-dropdown.png");
    // A click on the page beside the list closes it.
    TestKit::SystemClick(Form->Workspace, At(Object("MasterData1"), 600, 70));
    TestKit::ProcessEvents();
    EXPECT_FALSE(box->GetDroppedDown());
    EXPECT_EQ(Memo("Memo2")->GetFont()->GetName(), "DejaVu Sans");
    EXPECT_FALSE(Form->Modified);
    // Closing asks nothing.
    Form->Close();
    TestKit::ProcessEvents();
    // The message after << is built only when the expectation fails, so Boxes.front() is read only
    // when a box was in fact shown.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
}

TEST_F(WalkThrough, HighlightButtonGivesTheEditedHighlightToEverySelectedMemo) {
    OpenSimple();
    ClickObject(Memo("Memo1"));
    ClickObject(Memo("Memo2"), Qt::ShiftModifier);
    // The button is expected to be enabled with two memos selected, because the edited highlight
    // goes to each of them.
    ASSERT_TRUE(Form->HighlightB->GetEnabled());
    // The hook works the highlight editor through its controls: it types the condition, ticks Bold
    // and presses OK. The inner ASSERT ends the hook if some other dialog opens.
    SetShowModalHook([&](TCustomForm* form) {
        auto* editor = dynamic_cast<TfrxHighlightEditorForm*>(form);
        ASSERT_NE(editor, nullptr);
        editor->ConditionE->SetFocus();
        Type("1");
        TestKit::Click(editor->BoldCB, {5, 5});
        TestKit::Click(editor->OKB, {10, 10});
    });
    Press(Form->HighlightB);
    for (const char* name : {"Memo1", "Memo2"}) {
        // Both memos must carry the condition and the bold style, not only the first one selected.
        TfrxHighlight* h = Memo(name)->GetHighlight();
        EXPECT_EQ(h->Condition, "1") << name;
        EXPECT_TRUE(h->GetFont()->GetStyle().Contains(fsBold)) << name;
    }
    EXPECT_TRUE(Form->Modified);
}

TEST_F(WalkThrough, CopyFormatButtonMakesTheSelectedMemoTheSampleOfNewMemos) {
    OpenSimple();
    TfrxMemoView* source = Memo("Memo1");
    // The colour and alignment are set directly, so the sample below can only have taken them from
    // the selected memo.
    source->Color = clRed;
    source->HAlign = haCenter;
    ClickObject(source);
    // The button copies the selected memo's format into the sample memo that new memos are drawn
    // from.
    Press(Form->SampleFormatB);
    EXPECT_EQ(Form->SampleFormat()->SampleMemo->Color, clRed);
    EXPECT_EQ(Form->SampleFormat()->SampleMemo->HAlign, haCenter);
}

// --- the data tree ------------------------------------------------------------------------------

TEST_F(WalkThrough, AFieldDraggedFromTheDataTreeIntoABandBecomesABoundTextWithItsCaption) {
    // The dataset is registered before the designer opens, so the data tree already lists it when
    // the form is built.
    TfrxUserDataSet* ds = AddDataSet("Zaci", {"Jmeno", "Trida"});
    OpenSimple();
    TfrxDataTreeForm* tree = Form->DataTreeForm;
    // The check boxes are there to be seen and clicked.
    ASSERT_TRUE(tree->CBPanel->GetVisible());
    ASSERT_TRUE(tree->InsCaptionCB->GetVisible());
    EXPECT_EQ(tree->InsFieldCB->GetCaption(), "Vytvořit pole");
    EXPECT_EQ(tree->InsCaptionCB->GetCaption(), "Vytvořit nadpis");
    tree->Tabs->SetActivePageIndex(0);
    TestKit::ProcessEvents();
    // Ticking Insert caption is the only setting changed. The test then expects two new memos from
    // one drop: the bound field and its caption.
    TestKit::Click(tree->InsCaptionCB, {5, 5});
    ASSERT_TRUE(tree->InsCaptionCB->GetChecked());
    auto* band = dynamic_cast<TfrxBand*>(Object("MasterData1"));
    const size_t before = Memos(band).size();
    TTreeNode* node = Node(tree->DataTree, "Trida");
    ASSERT_NE(node, nullptr);
    // Into the band, right of the memos.
    Drag(tree->DataTree, node, Form->Workspace, At(band, 500, 50));
    std::vector<TfrxMemoView*> memos = Memos(band);
    ASSERT_EQ(memos.size(), before + 2);
    TfrxMemoView* field = nullptr;
    TfrxMemoView* caption = nullptr;
    // The two new memos are told apart by their contents: the field is the one bound to Trida, and
    // the caption is the one whose text is the field's name.
    for (TfrxMemoView* m : memos)
        if (m->DataField == "Trida") field = m;
        else if (m->GetText() == "Trida") caption = m;
    ASSERT_NE(field, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(field->GetDataSet(), ds);
    EXPECT_EQ(field->GetParent(), band);
    EXPECT_TRUE(Form->Modified);
    Shot("field-dragged.png");
}

TEST_F(WalkThrough, AVariableDraggedOntoThePageAndAFieldIntoTheCode) {
    AddDataSet("Zaci", {"Jmeno", "Trida"});
    OpenSimple();
    TfrxDataTreeForm* tree = Form->DataTreeForm;
    // A system variable onto the page, below the band.
    tree->Tabs->SetActivePageIndex(1);
    TestKit::ProcessEvents();
    TTreeNode* page = Node(tree->VariablesTree, "Page#");
    ASSERT_NE(page, nullptr);
    auto* band = Object("MasterData1");
    // The band is 80 high, so a point 200 below its top lies on the page under the band; the memos
    // of the whole page are then searched.
    Drag(tree->VariablesTree, page, Form->Workspace, At(band, 200, 200));
    bool found = false;
    for (TfrxMemoView* m : Memos(Form->Page)) found = found || m->GetText() == "[Page#]";
    EXPECT_TRUE(found);
    // A field into the script, on the code tab.
    const TRect codeTab = Form->Tab->TabRect(0);
    TestKit::Click(Form->Tab, {(codeTab.Left + codeTab.Right) / 2, (codeTab.Top + codeTab.Bottom) / 2});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->Page, nullptr);
    // The data tree is switched back to its fields tab, because the variables tab is still active
    // from the drop above.
    tree->Tabs->SetActivePageIndex(0);
    TestKit::ProcessEvents();
    // The field dropped into the code window goes in as its reference with the dataset's name, and
    // the whole text is printed if it is missing.
    Drag(tree->DataTree, Node(tree->DataTree, "Jmeno"), Form->CodeWindow, {60, 30});
    EXPECT_NE(Form->CodeWindow->Lines()->Text().find("<Zaci.\"Jmeno\">"), std::string::npos)
        << Form->CodeWindow->Lines()->Text();
}

// The functions tree: a function dragged into the script goes in as its call, with a comma for
// each further parameter.
TEST_F(WalkThrough, AFunctionDraggedFromTheFunctionsTreeIntoTheCode) {
    OpenSimple();
    TfrxDataTreeForm* tree = Form->DataTreeForm;
    const TRect codeTab = Form->Tab->TabRect(0);
    TestKit::Click(Form->Tab, {(codeTab.Left + codeTab.Right) / 2, (codeTab.Top + codeTab.Bottom) / 2});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->Page, nullptr);
    // Tab 2 of the data tree holds the functions.
    tree->Tabs->SetActivePageIndex(2);
    TestKit::ProcessEvents();
    // A function of two parameters, found by its text.
    TTreeNode* function = nullptr;
    TTreeNodes* items = tree->FunctionsTree->GetItems();
    // The first leaf whose text has a parenthesis and exactly one separator, counting both commas
    // and semicolons, is a function of two parameters. Group nodes have children and are skipped.
    for (int i = 0; i < items->Count() && !function; ++i) {
        TTreeNode* n = items->Item(i);
        const std::string text = n->GetText();
        if (!n->HasChildren() && text.find('(') != std::string::npos &&
            std::count(text.begin(), text.end(), ',') + std::count(text.begin(), text.end(), ';') == 1)
            function = n;
    }
    ASSERT_NE(function, nullptr);
    // The node is scrolled to the top, so its rectangle lies inside the visible tree and the drag
    // starts on it.
    tree->FunctionsTree->SetTopItem(function);
    TestKit::ProcessEvents();
    const std::string text = function->GetText();
    // The expected call is the function's text up to and including "(", followed by ",)". A node
    // "F(a, b)" is expected to go in as "F(,)".
    const std::string call = text.substr(0, text.find('(') + 1) + ",)";
    Drag(tree->FunctionsTree, function, Form->CodeWindow, {60, 30});
    EXPECT_NE(Form->CodeWindow->Lines()->Text().find(call), std::string::npos)
        << call << " in " << Form->CodeWindow->Lines()->Text();
}

// --- a dialog page -------------------------------------------------------------------------------

TEST_F(WalkThrough, TheDialogPageTakesKeysMovesAndSizesAndLeavesTheTabsReachable) {
    AddPage("Page1");
    // The dialog page is created with the report as its owner, so it appears in the designer's tab
    // row after Page1.
    auto* dialog = new TfrxDialogPage(&Report);
    dialog->SetName("DialogPage1");
    dialog->SetBounds(0, 0, 300, 200);  // where every shipped template has it
    auto* button = new TfrxButtonControl(dialog);
    button->SetName("Button1");
    button->SetBounds(40, 40, 75, 25);
    Show();
    // The dialog's tab.
    const TRect dialogTab = Form->Tab->TabRect(2);
    TestKit::Click(Form->Tab, {(dialogTab.Left + dialogTab.Right) / 2, (dialogTab.Top + dialogTab.Bottom) / 2});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->Page, dialog);
    TfrxDialogForm* window = dialog->Form();
    ASSERT_TRUE(window->GetVisible());
    // The window lies below the tool bars and the tab row.
    const TPoint windowTop = window->ClientToScreen({0, 0});
    const TPoint tabsBottom = Form->Tab->ClientToScreen({0, Form->Tab->DisplayRect().Top});
    EXPECT_GE(windowTop.Y, tabsBottom.Y);
    Shot("dialog-page.png");

    // Select the button with a click and move it with the arrows (Ctrl: one step), size it
    // (Shift), and undo with Ctrl+Z.
    TestKit::Click(Form->Workspace, {50, 50});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
    ASSERT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), button);
    const double left = button->GetLeft(), width = button->GetWidth();
    // With Ctrl an arrow moves by exactly one unit, and with Shift it widens by one unit. Both are
    // checked at once, without waiting for events.
    TestKit::Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(button->GetLeft(), left + 1);
    TestKit::Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(button->GetWidth(), width + 1);
    EXPECT_TRUE(Form->Modified);
    // Enter opens the object's editor (answered Cancel by the fixture), Delete removes it.
    TestKit::Key(Qt::Key_Delete);
    TestKit::ProcessEvents();
    EXPECT_EQ(Report.FindObject("Button1"), nullptr);
    TestKit::Key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    TestKit::ProcessEvents();
    EXPECT_NE(Report.FindObject("Button1"), nullptr);

    // The window moves by its caption and sizes by its corner.
    window = static_cast<TfrxDialogPage*>(Report.FindObject("DialogPage1"))->Form();
    // A point in the middle of the window's width and 8 pixels down, which is where the test takes
    // hold of the caption.
    const TPoint caption{window->GetWidth() / 2, 8};
    const TPoint captionScreen = window->GetParent()->ClientToScreen(
        {window->GetLeft() + caption.X, window->GetTop() + caption.Y});
    const TPoint captionLocal = window->ScreenToClient(captionScreen);
    TWinControl* box = window->GetParent();
    const TPoint inBox = box->ScreenToClient(captionScreen);
    // The press goes to the window at the caption. The move and the release go to the window's
    // parent box, 40 across and 30 down from the press, because the window at 0, 0 is expected to
    // end at 40, 30.
    TestKit::SystemMouseDown(window, captionLocal);
    TestKit::SystemMouseMove(box, {inBox.X + 40, inBox.Y + 30});
    TestKit::SystemMouseUp(box, {inBox.X + 40, inBox.Y + 30});
    TestKit::ProcessEvents();
    auto* page = static_cast<TfrxDialogPage*>(Report.FindObject("DialogPage1"));
    // The window's position and the page's stored position must agree, so the move reaches the
    // report.
    EXPECT_EQ(window->GetLeft(), 40);
    EXPECT_EQ(window->GetTop(), 30);
    EXPECT_DOUBLE_EQ(page->GetLeft(), 40);
    EXPECT_DOUBLE_EQ(page->GetTop(), 30);
    // The corner point lies 2 pixels inside the bottom-right corner. Dragging it 50 across and 20
    // down takes the 300-wide window to 350.
    const TPoint corner = window->ScreenToClient(window->GetParent()->ClientToScreen(
        {window->GetLeft() + window->GetWidth() - 2, window->GetTop() + window->GetHeight() - 2}));
    const TPoint cornerInBox = box->ScreenToClient(window->ClientToScreen(corner));
    TestKit::SystemMouseDown(window, corner);
    TestKit::SystemMouseMove(box, {cornerInBox.X + 50, cornerInBox.Y + 20});
    TestKit::SystemMouseUp(box, {cornerInBox.X + 50, cornerInBox.Y + 20});
    TestKit::ProcessEvents();
    EXPECT_EQ(window->GetWidth(), 350);
    EXPECT_DOUBLE_EQ(page->GetWidth(), 350);

    // "Page1" is reachable and switches back.
    const TRect pageTab = Form->Tab->TabRect(1);
    TestKit::Click(Form->Tab, {(pageTab.Left + pageTab.Right) / 2, (pageTab.Top + pageTab.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->Page, Report.FindObject("Page1"));
    EXPECT_FALSE(window->GetVisible());
}

// --- the docked inspector --------------------------------------------------------------------------

TEST_F(WalkThrough, TheDockedInspectorAtTheFirstLayoutShowsNamesValuesAndItsScrollBar) {
    OpenCard();
    ClickObject(Memo("Jmeno"));
    TfrxObjectInspector* oi = Form->ObjectInspector;
    ASSERT_TRUE(oi->GetVisible());
    Shot("first-layout-1366x768.png");
    // This second picture holds only the inspector.
    Shot("inspector.png", oi);
    // Everything of the grid lies inside the inspector's visible area: the value column has
    // room, and the scroll bar's right edge is not cut off.
    EXPECT_TRUE(oi->Box->GetVertScrollBar()->IsScrollBarVisible());
    const TPoint oiRight = oi->ClientToScreen({oi->GetClientWidth(), 0});
    const TPoint boxRight = oi->Box->ClientToScreen({oi->Box->GetWidth(), 0});
    // The box's right edge, less its frame and scroll bar, must not pass the inspector's client
    // edge.
    EXPECT_LE(boxRight.X - (oi->Box->GetWidth() - oi->Box->GetClientWidth()), oiRight.X);
    // The client edge plus the system's scroll-bar width may pass the inspector's edge by at most
    // one pixel, so the scroll bar is not cut off.
    EXPECT_LE(
        oi->Box->ClientToScreen({oi->Box->GetClientWidth(), 0}).X + GetSystemMetrics(SM_CXVSCROLL), oiRight.X + 1);
    // Both columns, names left of the splitter and values right of it, need at least 60 pixels.
    EXPECT_GE(oi->PB->GetWidth() - oi->GetSplitterPos(), 60);
    EXPECT_GE(oi->GetSplitterPos(), 60);
}

TEST_F(WalkThrough, AValueTypedIntoTheDockedInspectorAndLeftByAClickOnThePageIsApplied) {
    OpenSimple();
    ClickObject(Memo("Memo1"));
    TfrxObjectInspector* oi = Form->ObjectInspector;
    int row = -1;
    // The row is found by the property's name among the visible rows; the last match wins.
    for (int i = 0; i < oi->VisibleCount(); ++i)
        if (oi->VisibleItem(i)->Editor->GetName() == "Left") row = i;
    ASSERT_GE(row, 0);
    // The row brought into view with the wheel, then clicked in its value column.
    const int y = row * oi->RowHeight() + oi->RowHeight() / 2;
    // Each wheel notch of −120 scrolls down. At most 40 notches are sent, and scrolling stops once
    // the row lies above the box's bottom edge less 4 pixels.
    for (int i = 0; i < 40 && y - oi->Box->GetVertScrollBar()->GetPosition() > oi->Box->GetClientHeight() - 4; ++i)
        TestKit::Wheel(oi->Box, {20, 20}, -120);
    ASSERT_LT(y - oi->Box->GetVertScrollBar()->GetPosition(), oi->Box->GetClientHeight());
    // The click lands 10 pixels right of the splitter, in the value column, which opens the row's
    // editor with the focus.
    TestKit::Click(oi->PB, {oi->GetSplitterPos() + 10, y});
    TestKit::ProcessEvents();
    ASSERT_EQ(oi->GetItemIndex(), row);
    ASSERT_TRUE(oi->Edit1->Focused());
    TestKit::Key(Qt::Key_End);
    TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
    // The comma is the decimal separator, so the typed value is 3.5 in the designer's units.
    Type("3,5");
    // A click on the page beside the memos, no Enter.
    TestKit::Click(Form->Workspace, At(Object("MasterData1"), 600, 70));
    TestKit::ProcessEvents();
    // Left is stored in report units. The test expects 3.5 × 37.7953 within 0.01.
    EXPECT_NEAR(Memo("Memo1")->GetLeft(), 3.5 * 37.7953, 0.01);
    EXPECT_TRUE(Form->Modified);
}

// --- new reports, hints ---------------------------------------------------------------------------

TEST_F(WalkThrough, NewReportFromTheButtonIsOnTheDefaultPaperWithTheMargins) {
    OpenSimple();
    Answers = {IDNO};  // the changes are not saved
    // The report is marked as modified, so New asks the save question, which the queued No
    // answers.
    Form->SetModified(true);
    Press(Form->NewB);
    auto* page = dynamic_cast<TfrxReportPage*>(Report.FindObject("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPaperSize(), 9);
    EXPECT_DOUBLE_EQ(page->GetPaperWidth(), 210);
    EXPECT_DOUBLE_EQ(page->GetPaperHeight(), 297);
    // The new page's margins are checked one by one, and each must be 10.
    for (double m : {page->LeftMargin, page->RightMargin, page->TopMargin, page->BottomMargin}) EXPECT_DOUBLE_EQ(m, 10);
}

TEST_F(WalkThrough, ToolBarPaletteAndScriptButtonsShowTheirHints) {
    OpenSimple();
    std::vector<TControl*> buttons;
    // Every button of the four bars is collected; separators are skipped because they carry no
    // hint.
    for (TToolBar* bar : {Form->StandardTB1, Form->TextTB1, Form->FrameTB1, Form->CodeTB})
        for (int i = 0; i < bar->ControlCount(); ++i)
            if (auto* b = dynamic_cast<TToolButton*>(bar->Controls(i)); b && b->GetStyle() != tbsSeparator)
                buttons.push_back(b);
    for (TToolButton* b : Form->PaletteButtons()) buttons.push_back(b);
    for (TControl* b : buttons) {
        EXPECT_FALSE(b->GetHint().empty()) << b->GetName();
        EXPECT_TRUE(b->GetShowHint()) << b->GetName();
    }
    // The evaluate button must have an image assigned; index −1 would mean none.
    EXPECT_GE(Form->EvaluateB->GetImageIndex(), 0);
    // Resting the mouse on the palette's first button shows its hint.
    TToolButton* first = nullptr;
    // The first visible palette button is used, because a hidden one could not be hovered.
    for (TToolButton* b : Form->PaletteButtons())
        if (!first && b->GetVisible()) first = b;
    ASSERT_NE(first, nullptr);
    TestKit::MouseMove(first, {5, 5});
    // The hint appears after a delay, so the test waits until the hint window exists and is
    // visible.
    TestKit::WaitFor([] { return Application->HintWindow() && Application->HintWindow()->GetVisible(); });
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_TRUE(Application->HintWindow()->GetVisible());
    EXPECT_EQ(Application->HintWindow()->GetCaption(), first->GetHint());
}

// --- rulers, zoom, butting ------------------------------------------------------------------------

TEST_F(WalkThrough, RulersFollowASelectionFromTheReportTreeAndTheUnitsAtOnce) {
    OpenSimple();
    TTreeView* tree = Form->ReportTreeForm->Tree;
    // The lambda clicks the node's text in the report tree and checks that this selects the object
    // of that name. The ASSERTs inside it end only the lambda.
    auto pick = [&](const char* name) {
        TTreeNode* node = Node(tree, name);
        ASSERT_NE(node, nullptr);
        const TRect r = tree->NodeRect(node, true);
        TestKit::Click(tree, {r.Left + 3, (r.Top + r.Bottom) / 2});
        TestKit::ProcessEvents();
        ASSERT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), Report.FindObject(name));
    };
    pick("Memo1");
    // The top ruler shows the horizontal position and the left ruler the vertical one, so the
    // names of the two variables cross over.
    const double top1 = Form->LeftRuler->GetPosition(), left1 = Form->TopRuler->GetPosition();
    pick("Memo2");
    // Centimetres: the marks moved by the distance between the two memos.
    TfrxMemoView *m1 = Memo("Memo1"), *m2 = Memo("Memo2");
    // Memo2 lies 200 units right of Memo1 and 30 units lower. In centimetres, the marks must move
    // by 200 / 37.7953, about 5.29, and by 30 / 37.7953, about 0.79.
    EXPECT_NEAR(Form->TopRuler->GetPosition() - left1, (m2->GetAbsLeft() - m1->GetAbsLeft()) / 37.7953, 0.01);
    EXPECT_NEAR(Form->LeftRuler->GetPosition() - top1, (m2->GetAbsTop() - m1->GetAbsTop()) / 37.7953, 0.01);
    EXPECT_NEAR(Form->TopRuler->GetPosition(), m2->GetAbsLeft() / 37.7953, 0.01);
    // A double click on the units panel: inches, on the rulers at once.
    TestKit::DblClick(Form->StatusBar, {10, 5});
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->Units, 1);
    EXPECT_EQ(Form->TopRuler->GetUnits(), ruInches);
    EXPECT_EQ(Form->LeftRuler->GetUnits(), ruInches);
}

TEST_F(WalkThrough, InCharactersTheRulersMarkWholeCharacters) {
    // A dot-matrix page starts the designer in units 3, which is what the assertion below checks
    // before anything else.
    auto* page = new TfrxDMPPage(&Report);
    page->SetName("Page1");
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 34, 700, 85);
    auto* memo = new TfrxDMPMemoView(band);
    memo->SetName("DMPMemo1");
    // 100.8 / 9.6 = 10.5, so the memo starts halfway through a character cell.
    memo->SetBounds(100.8, 17, 96, 17);  // 10.5 characters from the left
    Show();
    ASSERT_EQ(Form->Units, 3);
    ClickObject(memo);
    ASSERT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), memo);
    EXPECT_EQ(Form->TopRuler->GetUnits(), ruChars);
    const double mark = Form->TopRuler->GetPosition();
    // The mark must be a whole number. Here that is trunc(10.5) = 10, not 10.5 rounded up to 11.
    EXPECT_EQ(mark, std::trunc(mark));
    EXPECT_EQ(mark, std::trunc(memo->GetAbsLeft() / 9.6));
}

// The status bar gives a group of objects in one band the position of its top-left corner in
// that band, as it gives one object's: selected by clicks, moved by keys and dragged by the
// mouse. Objects of two bands share no band: their box is given on the page.
TEST_F(WalkThrough, AGroupsPositionInTheStatusBarCountsFromItsBandAsOneObjectsDoes) {
    OpenSimple();  // MasterData1 at 40 on the page; Memo1 at (100, 10), Memo2 at (300, 40) in it
    ASSERT_EQ(Form->Units, 0);
    // Formats a pair of report values as centimetres with two decimals, separated by "; ". For
    // example, 100 and 10 become about 2.65 and 0.26.
    auto cm = [](double a, double b) {
        return FormatFloat("0.00", a / 37.7953) + "; " + FormatFloat("0.00", b / 37.7953);
    };
    ClickObject(Memo("Memo1"));
    const std::string one = Form->StatusPosition;
    EXPECT_EQ(one, cm(100, 10));
    ClickObject(Memo("Memo2"), Qt::ShiftModifier);
    ASSERT_EQ(Form->SelectedObjects()->Count(), 2);
    EXPECT_EQ(Form->StatusPosition, one) << "the group's top-left corner is Memo1's";
    // The group's box runs from Memo1's left at 100 to Memo2's right at 300 + 120 = 420, and from
    // Memo1's top at 10 to Memo2's bottom at 40 + 20 = 60, so its size is 320 by 50.
    EXPECT_EQ(Form->StatusSize, cm(320, 50));
    // Moved one step to the right and down by keys (a pixel each in centimetres' grid off).
    TestKit::Key(Qt::Key_Right, Qt::ControlModifier);
    TestKit::Key(Qt::Key_Down, Qt::ControlModifier);
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->StatusPosition, cm(Memo("Memo1")->GetLeft(), Memo("Memo1")->GetTop()));
    // Held and dragged by Memo2: while the button is down and after it is let go.
    const double s = Form->Workspace->GetScale();
    const TPoint from = At(Memo("Memo2"));
    TestKit::MouseDown(Form->Workspace, from);
    TestKit::MouseMove(Form->Workspace, {from.X + int(20 * s), from.Y + int(8 * s)}, Qt::LeftButton);
    TestKit::MouseMove(Form->Workspace, {from.X + int(40 * s), from.Y + int(16 * s)}, Qt::LeftButton);
    // The position is checked while the button is held, so the status bar is updated during the
    // drag and not only at its end.
    ASSERT_TRUE(Form->Workspace->MouseHeld());
    EXPECT_EQ(Form->StatusPosition, cm(Memo("Memo1")->GetLeft(), Memo("Memo1")->GetTop())) << "while dragged";
    TestKit::MouseUp(Form->Workspace, {from.X + int(40 * s), from.Y + int(16 * s)});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->SelectedObjects()->Count(), 2);
    EXPECT_EQ(Form->StatusPosition, cm(Memo("Memo1")->GetLeft(), Memo("Memo1")->GetTop())) << "let go";
    // Dragging by Memo2 has carried Memo1 along, so Memo1 is now right of its original 100.
    EXPECT_GT(Memo("Memo1")->GetLeft(), 100);

    // A memo of another band joins the selection: the box around them, on the page.
    auto* title = new TfrxReportTitle(Report.GetPageAt(0));
    title->SetName("ReportTitle1");
    title->SetBounds(0, 160, 700, 60);
    auto* other = new TfrxMemoView(title);
    other->SetName("Memo3");
    other->SetBounds(50, 20, 100, 20);
    Form->ReloadPages(0);
    TestKit::ProcessEvents();
    ClickObject(Memo("Memo1"));
    ClickObject(Memo("Memo3"), Qt::ShiftModifier);
    ASSERT_EQ(Form->SelectedObjects()->Count(), 2);
    TfrxMemoView* m1 = Memo("Memo1");
    TfrxMemoView* m3 = Memo("Memo3");
    // Across two bands, the box is counted on the page: here its left comes from Memo3, at 50, and
    // its top from Memo1, in the band that starts at 40.
    EXPECT_EQ(Form->StatusPosition,
        cm(std::min(m1->GetAbsLeft(), m3->GetAbsLeft()), std::min(m1->GetAbsTop(), m3->GetAbsTop())));
}

TEST_F(WalkThrough, RightClickOfTheZoomToolOnlyZoomsOut) {
    OpenSimple();
    int popups = 0;
    // Counts every opening of the page's pop-up menu. With the zoom tool chosen, a right click
    // must open none.
    Form->PagePopup->OnPopup = [&](TObject*) { ++popups; };
    // A hook returning null chooses no item, so any menu that did open would close without running
    // a command.
    SetPopupMenuHook([&](TPopupMenu*, TPoint) -> TMenuItem* { return nullptr; });
    Press(Form->ZoomToolB);
    const double before = Form->Workspace->GetScale();
    TestKit::Click(Form->Workspace, {100, 100}, Qt::RightButton);
    TestKit::ProcessEvents();
    SetPopupMenuHook({});
    EXPECT_LT(Form->Workspace->GetScale(), before);
    EXPECT_EQ(popups, 0);
}

TEST_F(WalkThrough, AltArrowButtsAgainstANeighbourInAnotherBandInPagePositions) {
    auto* page = AddPage("Page1");
    page->SetDefaults();
    auto* top = new TfrxReportTitle(page);
    top->SetName("ReportTitle1");
    top->SetBounds(0, 20, 700, 100);
    auto* n = new TfrxMemoView(top);
    n->SetName("Upper");
    n->SetBounds(100, 10, 120, 20);  // page top 30, bottom 50
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 150, 700, 100);
    auto* p = new TfrxMemoView(band);
    p->SetName("Lower");
    p->SetBounds(100, 60, 120, 20);  // page top 210
    Show();
    ClickObject(Memo("Lower"));
    ASSERT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), Memo("Lower"));
    TestKit::Key(Qt::Key_Up, Qt::AltModifier);
    TestKit::ProcessEvents();
    // Directly below the neighbour on the page: its own Top counts from its band's top, not
    // the neighbour's band's (which would put it 30 pixels below its own band's top instead).
    TfrxMemoView* lower = Memo("Lower");
    TfrxMemoView* upper = Memo("Upper");
    EXPECT_NEAR(lower->GetAbsTop(), upper->GetAbsTop() + upper->GetHeight(), 0.001);
    EXPECT_NE(lower->GetTop(), upper->GetTop() + upper->GetHeight());
}

TEST_F(WalkThrough, TheZoomBoxShowsTheZoomInEffect) {
    OpenSimple();
    Form->ScaleCB->SetFocus();
    TestKit::Key(Qt::Key_End);
    TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
    // 3000 is typed, but the box shows 2000% and the scale becomes 20, so a value above 2000% is
    // held at 2000%.
    Type("3000");
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    EXPECT_DOUBLE_EQ(Form->Workspace->GetScale(), 20);
    EXPECT_EQ(Form->ScaleCB->GetText(), "2000%");
}

// --- settings and paste --------------------------------------------------------------------------

TEST_F(WalkThrough, DamagedSettingsFallBackToDefaultsAndKeepTheWindowsOnTheScreen) {
    {
        TIniFile ini(Settings.File("designer.ini"));
        // Each key holds a value the designer cannot use: not a number, text, a negative size, a
        // value at the edge of the int range, or units out of range.
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "nan");
        ini.WriteString("Form.TfrxDesignerForm", "Left", "-2147483648");
        ini.WriteString("Form.TfrxDesignerForm", "Top", "abc");
        ini.WriteString("Form.TfrxDesignerForm", "Width", "-500");
        ini.WriteString("Form.TfrxDesignerForm", "Height", "2147483647");
        ini.WriteString("Form.TfrxDesignerForm", "Units", "7");
        ini.WriteString("Form.TfrxDesignerForm", "BandsGap", "-2147483648");
        ini.WriteString("Form.TfrxDesignerForm", "ScriptFontSize", "99999");
        std::string recent;
        // The recent-file list holds 10000 comma-separated paths, and the designer keeps 8 of
        // them.
        for (int i = 0; i < 10000; ++i) recent += (i ? "," : "") + std::string("/tmp/r") + std::to_string(i) + ".fr3";
        ini.WriteString("Form.TfrxDesignerForm", "RecentFiles", recent);
        ini.WriteString("Form.TfrxObjectInspector", "Left", "99999999");
        ini.WriteString("Form.TfrxObjectInspector", "Width", "-7");
        ini.UpdateFile();
    }
    AddPage("Page1");
    // The damaged values must not throw. Each expectation below then names the value that replaced
    // a bad one.
    ASSERT_NO_THROW(Open());
    EXPECT_DOUBLE_EQ(Form->Scale, 0.75);
    EXPECT_EQ(Form->Units, 0);
    EXPECT_EQ(Form->Workspace->BandsGap, 4);
    EXPECT_EQ(Form->ScriptFontSize, 10);
    EXPECT_EQ(Form->RecentFiles()->Count(), 8);
    // Both the designer and the inspector must lie entirely on the screen, with a positive size,
    // whatever the stored position and size were.
    for (TControl* w : std::initializer_list<TControl*>{Form.get(), Form->ObjectInspector}) {
        EXPECT_GE(w->GetLeft(), 0);
        EXPECT_GE(w->GetTop(), 0);
        EXPECT_GT(w->GetWidth(), 0);
        EXPECT_GT(w->GetHeight(), 0);
        EXPECT_LE(w->GetLeft() + w->GetWidth(), Screen->Width());
        EXPECT_LE(w->GetTop() + w->GetHeight(), Screen->Height());
    }
}

TEST_F(WalkThrough, StoredCodeFontToolsColourAndInspectorColumnsAreApplied) {
    {
        TIniFile ini(Settings.File("designer.ini"));
        ini.WriteString("Form.TfrxDesignerForm", "Scale", "1");
        ini.WriteString("Form.TfrxDesignerForm", "ScriptFontName", "DejaVu Sans Mono");
        ini.WriteInteger("Form.TfrxDesignerForm", "ScriptFontSize", 14);
        ini.WriteInteger("Form.TfrxDesignerForm", "ToolsColor", int32_t(clYellow));
        // The inspector's two stored splitter positions are expected to become the names column at
        // 90 and the hint panel at 80.
        ini.WriteInteger("Form.TfrxObjectInspector", "SplitPos", 90);
        ini.WriteInteger("Form.TfrxObjectInspector", "Split1Pos", 80);
        ini.UpdateFile();
    }
    AddPage("Page1");
    Open();
    EXPECT_EQ(Form->CodeWindow->GetFont()->GetName(), "DejaVu Sans Mono");
    EXPECT_EQ(Form->CodeWindow->GetFont()->GetSize(), 14);
    EXPECT_EQ(Form->ObjectInspector->GetSplitterPos(), 90);
    EXPECT_EQ(Form->ObjectInspector->GetHintPanelHeight(), 80);
    EXPECT_EQ(Form->DataTreeForm->DataTree->GetColor(), clYellow);
    EXPECT_EQ(Form->ReportTreeForm->Tree->GetColor(), clYellow);
}

TEST_F(WalkThrough, PasteOfATextOverSixteenMebibytesIsRefusedWithACzechMessage) {
    OpenSimple();
    // The clipboard marker followed by "\n\r" begins the text the designer pastes. The 17 × 1024 ×
    // 1024 = 17825792 spaces that follow take it over the limit.
    std::string text = std::string(frxClipboardMarker) + "\n\r";
    text.append(size_t(17) * 1024 * 1024, ' ');
    ::Clipboard()->SetAsText(text);
    Form->UpdatePasteState();
    ClickObject(Object("MasterData1"));
    // The number of objects is recorded so the check below shows that the refused paste created
    // nothing.
    const int objects = Form->Objects()->Count();
    TestKit::Key(Qt::Key_V, Qt::ControlModifier, "\x16");
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->Objects()->Count(), objects);
    ASSERT_FALSE(Boxes.empty());
    // The last message box must name the limit and say in Czech that the text is too large.
    EXPECT_NE(Boxes.back().find("16 MiB"), std::string::npos) << Boxes.back();
    EXPECT_NE(Boxes.back().find("příliš velký"), std::string::npos) << Boxes.back();
    ::Clipboard()->SetAsText("");
}

TEST_F(WalkThrough, PastedFontHeightIsBoundedAsTheLoaderBoundsIt) {
    OpenSimple();
    // A memo whose font height and size sit at the extremes of the int range. The paste must hold
    // both within the limits checked below.
    const std::string text = std::string(frxClipboardMarker) +
        "\n\r<TfrxMemoView Left=\"10\" Top=\"10\" Width=\"50\" Height=\"20\" Font.Height=\"-2147483648\" "
        "Font.Size=\"2147483647\" Text=\"x\"/>";
    ::Clipboard()->SetAsText(text);
    Form->UpdatePasteState();
    ClickObject(Object("MasterData1"));
    TestKit::Key(Qt::Key_V, Qt::ControlModifier, "\x16");
    TestKit::ProcessEvents();
    // Placed with the next click.
    TestKit::Click(Form->Workspace, At(Object("MasterData1"), 400, 30));
    TestKit::ProcessEvents();
    TfrxMemoView* pasted = Memo("Memo3");
    ASSERT_NE(pasted, nullptr);
    // The height is kept at −2000 or above and the size at 2000 or below, whichever of the two
    // values the designer ends up deriving the other from.
    EXPECT_GE(pasted->GetFont()->GetHeight(), -2000);
    EXPECT_LE(pasted->GetFont()->GetSize(), 2000);
    ::Clipboard()->SetAsText("");
}

}  // namespace

namespace {
// A window freed while the process exits (by an object destroyed with the statics, after the
// window layer's own) ends the process cleanly. Run in a fresh process of its own.
struct TFreesFormAtExit {
    // Stays null until the test sets it, and deleting a null pointer does nothing.
    TForm* Form = nullptr;
    ~TFreesFormAtExit() { delete Form; }
};

TEST(DesignerExit, AWindowFreedAfterTheWindowLayersStaticsLeavesTheProcessCleanly) {
    // The threadsafe death-test style runs the statement in a newly started copy of the test
    // program, so the exit sequence is that process's alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must end with exit code 0. The empty pattern accepts any output on the error
    // stream, so only the exit code is checked. std::exit runs the static destructors, including
    // the holder's, while the released window's deferred deletion is still pending.
    EXPECT_EXIT(
        {
            static TFreesFormAtExit holder;  // made before the window layer's list, so freed after it
            TestKit::EnsureApplication();
            holder.Form = new TForm(nullptr);
            // A window whose deferred deletion had not come yet when the program ended.
            auto* released = new TForm(nullptr);
            released->Release();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
}  // namespace
