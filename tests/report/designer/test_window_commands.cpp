// The designer window's edit, arrange and find commands, its page, report and view commands,
// and the surface tools that need the window (field drops, guides from the rulers).

#include <QtGui/QImage>

#include <cstdlib>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRegistries.h"
#include "report/core/frxVariables.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesgnEditCommands.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxPropertyEditor.h"
#include "report/designer/frxUndoBuffer.h"
#include "report/output/frxSearchDialog.h"

namespace {

// --- align, space and size on a selection alone ------------------------------------------------

class AlignTest : public ::testing::Test {
protected:
    AlignTest() { Page->SetName("Page1"); }
    // Creates the memo as a child of the given parent with left, top, width and height in that
    // order, so a memo can sit directly on the page or inside a band.
    TfrxMemoView* Memo(TfrxComponent* parent, double l, double t, double w, double h) {
        auto* m = new TfrxMemoView(parent);
        m->SetBounds(l, t, w, h);
        return m;
    }
    // Refills the shared list in the order given. frxAlignObjects treats the first object as the
    // anchor for the line-up and size commands, so every test lists the anchor first.
    void Select(std::vector<TfrxComponent*> items) {
        Selected.Clear();
        for (auto* c : items) Selected.Add(c);
    }
    // Each test gets a fresh report with one page. Selected is a plain list handed straight to
    // frxAlignObjects, without any designer window.
    TfrxReport Report;
    TfrxReportPage* Page = new TfrxReportPage(&Report);
    TList Selected;
};

// Worked from the anchor at (10, 20), 100 × 40, and the other object at (50, 70), 30 × 10. Rights
// gives 10 + 100 − 30 = 80, HorzCenters gives 10 + 50 − 15 = 45, Bottoms gives 20 + 40 − 10 = 50
// and VertCenters gives 20 + 20 − 5 = 35. The two Same commands change only the size, never the
// position.
TEST_F(AlignTest, EachCommandMovesTheOthersToTheAnchor) {
    using A = TfrxAlignCommand;
    struct Case {
        A Command;
        double Left, Top, Width, Height;  // of the second object afterwards
    };
    // Anchor at (10, 20) 100 x 40; the other at (50, 70) 30 x 10.
    const Case cases[] = {
        {A::Lefts, 10, 70, 30, 10},
        {A::Rights, 80, 70, 30, 10},
        {A::HorzCenters, 45, 70, 30, 10},
        {A::Tops, 50, 20, 30, 10},
        {A::Bottoms, 50, 50, 30, 10},
        {A::VertCenters, 50, 35, 30, 10},
        {A::SameWidth, 50, 70, 100, 10},
        {A::SameHeight, 50, 70, 30, 40},
    };
    // Each case builds a new pair and frees it at the end, so every command starts from the same
    // positions. A failure is labelled with the command's number.
    for (const Case& c : cases) {
        auto* anchor = Memo(Page, 10, 20, 100, 40);
        auto* other = Memo(Page, 50, 70, 30, 10);
        Select({anchor, other});
        // The true result means that at least one object was changed. The last two arguments act
        // as the width and height that the centring commands use for objects lying directly on the
        // page (see EqualSpacingAndCentring).
        EXPECT_TRUE(frxAlignObjects(&Selected, c.Command, 700, 1000));
        EXPECT_DOUBLE_EQ(other->GetLeft(), c.Left) << int(c.Command);
        EXPECT_DOUBLE_EQ(other->GetTop(), c.Top) << int(c.Command);
        EXPECT_DOUBLE_EQ(other->GetWidth(), c.Width) << int(c.Command);
        EXPECT_DOUBLE_EQ(other->GetHeight(), c.Height) << int(c.Command);
        // The anchor itself must never move, whatever the command.
        EXPECT_DOUBLE_EQ(anchor->GetLeft(), 10);
        delete anchor;
        delete other;
    }
}

// a is the anchor at left 10. b is locked against moving and keeps its left of 30. c is locked
// only against sizing, so it still moves to 10.
TEST_F(AlignTest, RestrictionsAndTooSmallSelectionsLeaveObjectsAlone) {
    auto* a = Memo(Page, 10, 10, 50, 20);
    auto* b = Memo(Page, 30, 40, 50, 20);
    auto* c = Memo(Page, 60, 80, 50, 20);
    b->SetRestrictions({rfDontMove});
    c->SetRestrictions({rfDontSize});
    Select({a, b, c});
    frxAlignObjects(&Selected, TfrxAlignCommand::Lefts, 700, 1000);
    EXPECT_DOUBLE_EQ(b->GetLeft(), 30);
    EXPECT_DOUBLE_EQ(c->GetLeft(), 10);
    // With the anchor widened to 77, SameWidth resizes b but leaves c at its own width of 50.
    a->SetWidth(77);
    frxAlignObjects(&Selected, TfrxAlignCommand::SameWidth, 700, 1000);
    EXPECT_DOUBLE_EQ(b->GetWidth(), 77);  // moving is locked, sizing is not
    EXPECT_DOUBLE_EQ(c->GetWidth(), 50);
    // The page standing for an empty selection never counts, nor moves.
    Select({Page, a});
    // Without the page only one object is left, too few to align, so the call reports that nothing
    // changed.
    EXPECT_FALSE(frxAlignObjects(&Selected, TfrxAlignCommand::Lefts, 700, 1000));
    Select({a, b});
    // Two objects are too few for SpaceHorz, so it changes nothing and returns false.
    EXPECT_FALSE(frxAlignObjects(&Selected, TfrxAlignCommand::SpaceHorz, 700, 1000));
}

// The bands start at 100 and 200, so m1's absolute top is 110. After Tops, m2's absolute top is
// also 110, which makes its local top 110 − 200 = −90.
TEST_F(AlignTest, TopsLineUpAcrossBandsAndVerticalCentresStayBandRelative) {
    auto* b1 = new TfrxMasterData(Page);
    b1->SetBounds(0, 100, 718, 50);
    auto* b2 = new TfrxMasterData(Page);
    b2->SetBounds(0, 200, 718, 50);
    auto* m1 = Memo(b1, 10, 10, 50, 20);
    auto* m2 = Memo(b2, 80, 5, 50, 20);
    Select({m1, m2});
    frxAlignObjects(&Selected, TfrxAlignCommand::Tops, 700, 1000);
    EXPECT_DOUBLE_EQ(m2->GetAbsTop(), m1->GetAbsTop());
    // Reset into its band, m2 is then centred on m1's local centre, 10 + 20 / 2 = 20, giving 20 −
    // 10 = 10. The band offsets are ignored here, unlike with Tops.
    m2->SetTop(5);
    frxAlignObjects(&Selected, TfrxAlignCommand::VertCenters, 700, 1000);
    EXPECT_DOUBLE_EQ(m2->GetTop(), 10);
}

// The objects are listed out of order, but spacing goes by position. The outer objects a (10) and
// b (100) stay put. The free span is 105 − 10 − 3 × 5 = 75 minus nothing else shared, so each gap
// is (105 − 10 − 15) / 2 = 40 and c lands at 10 + 5 + 40 = 55.
TEST_F(AlignTest, EqualSpacingAndCentring) {
    auto* a = Memo(Page, 10, 0, 5, 5);
    auto* b = Memo(Page, 100, 0, 5, 5);
    auto* c = Memo(Page, 20, 0, 5, 5);
    Select({b, a, c});
    frxAlignObjects(&Selected, TfrxAlignCommand::SpaceHorz, 700, 1000);
    EXPECT_DOUBLE_EQ(a->GetLeft(), 10);
    EXPECT_DOUBLE_EQ(c->GetLeft(), 55);
    EXPECT_DOUBLE_EQ(b->GetLeft(), 100);

    // A memo inside a band is centred in the band, while one on the page uses the passed size.
    // Horizontally: (718 − 100) / 2 = 309 and (700 − 100) / 2 = 300. Vertically: (50 − 20) / 2 =
    // 15 and (1000 − 20) / 2 = 490.
    auto* band = new TfrxMasterData(Page);
    band->SetBounds(0, 100, 718, 50);
    auto* inBand = Memo(band, 0, 0, 100, 20);
    auto* onPage = Memo(Page, 0, 0, 100, 20);
    Select({inBand, onPage});
    frxAlignObjects(&Selected, TfrxAlignCommand::CenterHorz, 700, 1000);
    EXPECT_DOUBLE_EQ(inBand->GetLeft(), 309);
    EXPECT_DOUBLE_EQ(onPage->GetLeft(), 300);
    frxAlignObjects(&Selected, TfrxAlignCommand::CenterVert, 700, 1000);
    EXPECT_DOUBLE_EQ(inBand->GetTop(), 15);
    EXPECT_DOUBLE_EQ(onPage->GetTop(), 490);
}

// --- text search -----------------------------------------------------------------------------

TEST(TextSearch, ReplaceAllEndsAndFoldsCzechLetters) {
    // The cases cover several rules. A replacement that holds the searched text still ends ("a" →
    // "aa" is applied once per match). A case-insensitive search folds Czech capitals with
    // diacritics onto their small letters. An empty search text leaves the text as it is. Matches
    // are taken left to right without overlap: in "ššš" only the first two letters form a match,
    // which leaves "sš".
    struct Case {
        const char *Text, *What, *With;
        bool Case;
        const char* Expected;
    };
    const Case cases[] = {
        {"a b a", "a", "aa", true, "aa b aa"},
        {"Žák ŽÁK žák", "žák", "student", false, "student student student"},
        {"Žák ŽÁK žák", "žák", "student", true, "Žák ŽÁK student"},
        {"abc", "", "x", false, "abc"},
        {"ššš", "šš", "s", false, "sš"},
    };
    for (const Case& c : cases) EXPECT_EQ(frxReplaceAll(c.Text, c.What, c.With, c.Case), c.Expected) << c.Text;
    // An empty search text is never found, so search loops over it cannot match at every position.
    EXPECT_FALSE(frxContainsText("abc", "", false));
    // "ZNÁM" matches "Znám" only when case is ignored, so the fold covers the accented Á as well.
    EXPECT_TRUE(frxContainsText("Známka", "ZNÁM", false));
    EXPECT_FALSE(frxContainsText("Známka", "ZNÁM", true));
}

// --- the window's commands ---------------------------------------------------------------------

class WindowCommands : public DesignerTest {
protected:
    // Every memo gets the same 100 × 20 size. Only its name, position and optional text vary
    // between tests.
    TfrxMemoView* AddMemo(
        TfrxComponent* parent, const std::string& name, double l, double t, const std::string& text = "") {
        auto* memo = new TfrxMemoView(parent);
        memo->SetName(name);
        memo->SetBounds(l, t, 100, 20);
        memo->SetText(text);
        return memo;
    }
    // Writes straight into the window's own selection list, then calls DoSelectionChanged so the
    // window updates whatever depends on the selection. The format tool test relies on this,
    // because its button is enabled or disabled by it.
    void Select(std::initializer_list<TfrxComponent*> objects) {
        TList* selected = Form->SelectedObjects();
        selected->Clear();
        for (TfrxComponent* c : objects) selected->Add(c);
        Form->DoSelectionChanged(nullptr);
    }
    // Ctrl and the key pressed on the page's scroll box, as a person presses a shortcut.
    void Shortcut(int key, const char* text) {
        // Focus is given and processed before the key, so the key event reaches the scroll box.
        // The events are processed again afterwards, so the command's effects are in place when
        // the test checks. The text argument is the ASCII control character that Ctrl with that
        // letter produces.
        Form->ScrollBox->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(key, Qt::ControlModifier, text);
        TestKit::ProcessEvents();
    }
    // Copied in selection order, so a comparison with EXPECT_EQ also checks the order.
    std::vector<TObject*> Selection() const {
        std::vector<TObject*> v;
        for (int i = 0; i < Form->SelectedObjects()->Count(); ++i)
            v.push_back(static_cast<TObject*>(Form->SelectedObjects()->Items(i)));
        return v;
    }
    // Answers the search dialog with the texts and the case box.
    void AnswerSearch(const std::string& find, const std::string& replace, bool matchCase) {
        // The texts are captured by value so they outlive this call. Modal forms other than the
        // search dialog are passed over untouched. Setting mrOk stands for the user confirming the
        // dialog.
        SetShowModalHook([=](TCustomForm* form) {
            auto* d = dynamic_cast<TfrxSearchDialog*>(form);
            if (!d) return;
            d->TextE->SetText(find);
            d->ReplaceE->SetText(replace);
            d->CaseCB->SetChecked(matchCase);
            d->SetModalResult(mrOk);
        });
    }
    // Message dialogs answered in turn (mrCancel once none is left); their texts recorded.
    void AnswerMessages(std::deque<int> answers) {
        // The mutable lambda owns its copy of the queue and takes one answer per dialog. Every
        // dialog's text is recorded in Asked, even once the answers run out. Calling this again
        // installs a new hook with a new queue.
        SetDialogHook([this, answers](TDialogCall& call) mutable {
            Asked.push_back(call.Text);
            if (answers.empty()) return;
            call.Result = answers.front();
            answers.pop_front();
        });
    }
    // Clears the search answer so it cannot reach modal forms shown after this fixture.
    ~WindowCommands() override { SetShowModalHook({}); }
    std::vector<std::string> Asked;
};

// Ctrl+A picks its target from the current selection. With a band selected it takes the band's
// children. With an object inside a band selected it takes that object and its siblings. With the
// page selected it takes the page's top-level bands, not their contents. The expected vectors are
// in creation order.
TEST_F(WindowCommands, SelectAllTakesTheBandsChildrenOrThePagesBands) {
    TfrxReportPage* page = AddPage("Page1");
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 100, 718, 50);
    auto* m1 = AddMemo(band, "Memo1", 10, 10);
    auto* m2 = AddMemo(band, "Memo2", 200, 10);
    auto* title = new TfrxReportTitle(page);
    title->SetName("ReportTitle1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    // Ctrl+A pressed on the page.
    auto selectAll = [&] {
        Form->ScrollBox->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
        TestKit::ProcessEvents();
    };
    Select({band});
    selectAll();
    EXPECT_EQ(Selection(), (std::vector<TObject*>{m1, m2}));
    Select({m2});
    selectAll();
    EXPECT_EQ(Selection(), (std::vector<TObject*>{m1, m2}));
    Select({page});
    selectAll();
    EXPECT_EQ(Selection(), (std::vector<TObject*>{band, title}));
}

// BringToFront moves a to the end of the page's child list. SendToBack then moves a to the front,
// while c, locked against moving, stays last. Afterwards the selection falls back to the page.
TEST_F(WindowCommands, BringToFrontAndSendToBackReorderTheParentsChildren) {
    TfrxReportPage* page = AddPage("Page1");
    auto* a = AddMemo(page, "Memo1", 10, 10);
    auto* b = AddMemo(page, "Memo2", 20, 20);
    auto* c = AddMemo(page, "Memo3", 30, 30);
    c->SetRestrictions({rfDontMove});
    Open();
    Select({a});
    ChooseFromMenuBar(Form.get(), Form->BringToFrontCmd);
    EXPECT_EQ(page->Child(2), a);
    Select({a, c});
    ChooseFromMenuBar(Form.get(), Form->SendToBackCmd);
    EXPECT_EQ(page->Child(0), a);
    EXPECT_EQ(page->Child(1), b);
    EXPECT_EQ(page->Child(2), c);
    EXPECT_TRUE(Form->Modified);
    EXPECT_EQ(Selection(), std::vector<TObject*>{page});
}

// The search ignores case, so all three spellings in Memo3 and Memo4 match. The user is asked only
// at the first match. Answering mrAll replaces every later match without another question and
// without a closing message box. Memo2, which holds no match, is left as it is.
TEST_F(WindowCommands, ReplaceAnsweredWithAllReplacesInEveryMemoAndSaysNothingMore) {
    TfrxReportPage* page = AddPage("Page1");
    auto* a = AddMemo(page, "Memo1", 10, 10, "Žák: [Jméno]");
    auto* b = AddMemo(page, "Memo2", 10, 40, "Bez shody");
    auto* c = AddMemo(page, "Memo3", 10, 70, "ŽÁK a žák");
    auto* d = AddMemo(page, "Memo4", 10, 100, "žák");
    Open();
    AnswerSearch("žák", "Student", false);
    AnswerMessages({mrAll});
    ChooseFromMenuBar(Form->ReplaceMI);
    EXPECT_EQ(a->GetText(), "Student: [Jméno]");
    EXPECT_EQ(b->GetText(), "Bez shody");
    EXPECT_EQ(c->GetText(), "Student a Student");
    EXPECT_EQ(d->GetText(), "Student");
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "Nahradit tuto událost 'žák'?");
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Form->FindNextMI->GetEnabled());
    // Find Next after the last match wraps nowhere.
    Form->ReplaceMode = false;
    ChooseFromMenuBar(Form->FindNextMI);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "Informace: Text 'žák' nenalezen");
}

// Answering mrNo leaves Memo1 unchanged, but the match stays selected. Find Next then continues
// the same replace: it asks again, and the mrYes answer replaces the text in Memo2 and selects it.
TEST_F(WindowCommands, ReplaceYesNoAndFindStepFromMatchToMatch) {
    TfrxReportPage* page = AddPage("Page1");
    auto* a = AddMemo(page, "Memo1", 10, 10, "x");
    auto* b = AddMemo(page, "Memo2", 10, 40, "x");
    Open();
    AnswerSearch("x", "y", true);
    AnswerMessages({mrNo});
    ChooseFromMenuBar(Form->ReplaceMI);
    EXPECT_EQ(a->GetText(), "x");
    EXPECT_EQ(Selection(), std::vector<TObject*>{a});
    AnswerMessages({mrYes});
    ChooseFromMenuBar(Form->FindNextMI);
    EXPECT_EQ(b->GetText(), "y");
    EXPECT_EQ(Selection(), std::vector<TObject*>{b});
    EXPECT_TRUE(Boxes.empty());
}

// SetPage(nullptr) puts the window on the code view, so the search and replace work on the script.
// Replace All doubles each original "a" exactly once, even though every replacement itself
// contains "a".
TEST_F(WindowCommands, ReplaceAllInTheCodeEndsWhenTheReplacementHoldsTheText) {
    AddPage("Page1");
    Report.GetScriptText()->SetText("a := a + 1;");
    Open();
    Form->SetPage(nullptr);
    AnswerSearch("a", "aa", true);
    AnswerMessages({mrAll});
    ChooseFromMenuBar(Form->ReplaceMI);
    EXPECT_EQ(Form->CodeWindow->Lines()->Strings(0), "aa := aa + 1;");
    EXPECT_TRUE(Form->Modified);
}

// After copying, the paste state is refreshed explicitly before the command's enabled state is
// checked. The pasted memo takes the next free name, keeps the text and becomes the selection. The
// workspace enters move mode with the mouse held, so the object follows the pointer until the
// button is released.
TEST_F(WindowCommands, CopyPasteFollowsTheMouseAndUndoTakesThePasteBack) {
    TfrxReportPage* page = AddPage("Page1");
    auto* m = AddMemo(page, "Memo1", 10, 10, "Třída");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Select({m});
    Shortcut(Qt::Key_C, "\x03");
    EXPECT_TRUE(Form->Clipboard()->PasteAvailable());
    Form->UpdatePasteState();
    EXPECT_TRUE(Form->PasteCmd->GetEnabled());
    Shortcut(Qt::Key_V, "\x16");
    ASSERT_EQ(page->ChildCount(), 2);
    auto* pasted = dynamic_cast<TfrxMemoView*>(page->Child(1));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetName(), "Memo2");
    EXPECT_EQ(pasted->GetText(), "Třída");
    EXPECT_EQ(Selection(), std::vector<TObject*>{pasted});
    EXPECT_EQ(Form->Workspace->Mode(), TfrxDesignMode::dmMove);
    EXPECT_TRUE(Form->Workspace->MouseHeld());
    // Marked modified at once: Undo takes the paste back.
    EXPECT_TRUE(Form->Modified);
    // The release drops the pasted memo. The following Ctrl+Z removes it completely, so its name
    // no longer resolves.
    TestKit::MouseUp(Form->Workspace, TPoint{20, 20});
    Shortcut(Qt::Key_Z, "\x1a");
    EXPECT_EQ(Report.FindObject("Memo2"), nullptr);
}

// The cut must add exactly one undo step, so a single Ctrl+Z restores the memo.
TEST_F(WindowCommands, CutRemovesTheObjectAndOneUndoBringsItBack) {
    TfrxReportPage* page = AddPage("Page1");
    auto* m = AddMemo(page, "Memo1", 10, 10, "Třída");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Select({m});
    const int before = Form->UndoBuffer()->UndoCount();
    Shortcut(Qt::Key_X, "\x18");
    EXPECT_EQ(page->ChildCount(), 0);
    EXPECT_EQ(Form->UndoBuffer()->UndoCount(), before + 1);
    Shortcut(Qt::Key_Z, "\x1a");
    EXPECT_NE(Report.FindObject("Memo1"), nullptr);
}

// Grouping gives the objects a non-zero group index, marks the report modified and enables Undo.
TEST_F(WindowCommands, GroupingIsAChangeThatCanBeUndone) {
    TfrxReportPage* page = AddPage("Page1");
    auto* a = AddMemo(page, "Memo1", 10, 10);
    auto* b = AddMemo(page, "Memo2", 10, 40);
    Open();
    Select({a, b});
    ChooseFromMenuBar(Form.get(), Form->GroupCmd);
    EXPECT_NE(a->GetGroupIndex(), 0);
    EXPECT_TRUE(Form->Modified);
    EXPECT_TRUE(Form->UndoCmd->GetEnabled());
}

// --- pages ---------------------------------------------------------------------------------------

TEST_F(WindowCommands, NewPagesFollowTheReportKind) {
    // In a dot-matrix report a new page is a TfrxDMPPage. It is named after the next free page
    // number, becomes the current page and can be undone. The report's children are its pages, so
    // Child(1) is the new page.
    Report.DotMatrixReport = true;
    AddPage("Page1");
    Open();
    ChooseFromMenuBar(Form.get(), Form->NewPageCmd);
    ASSERT_EQ(Report.GetPageCount(), 2);
    EXPECT_NE(dynamic_cast<TfrxDMPPage*>(Report.Child(1)), nullptr);
    EXPECT_EQ(Report.Child(1)->GetName(), "Page2");
    EXPECT_EQ(Form->Page, Report.Child(1));
    EXPECT_TRUE(Form->UndoCmd->GetEnabled());
    // A new dialog page is placed and sized with these fixed bounds and becomes the current page.
    ChooseFromMenuBar(Form.get(), Form->NewDialogCmd);
    auto* dialog = dynamic_cast<TfrxDialogPage*>(Report.Child(2));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Form->Page, dialog);
    EXPECT_EQ(dialog->GetLeft(), 265);
    EXPECT_EQ(dialog->GetTop(), 150);
    EXPECT_EQ(dialog->GetWidth(), 300);
    EXPECT_EQ(dialog->GetHeight(), 200);
}

// The subreport on the first page shows the second page. Deleting the second page also removes the
// subreport from the first page and returns the window to the first page.
TEST_F(WindowCommands, DeletingASubreportsPageTakesTheSubreportAlong) {
    TfrxReportPage* first = AddPage("Page1");
    TfrxReportPage* second = AddPage("Page2");
    auto* sub = new TfrxSubreport(first);
    sub->SetName("Subreport1");
    sub->SetPage(second);
    Open();
    Form->SetPage(second);
    ChooseFromMenuBar(Form.get(), Form->DeletePageCmd);
    EXPECT_EQ(Report.GetPageCount(), 1);
    EXPECT_EQ(first->ChildCount(), 0);
    EXPECT_EQ(Form->Page, first);
}

// Tab 0 is the code tab. A page shown by a subreport has a tab captioned with the subreport's
// name. Once the subreport is deleted, the tab falls back to the page's own name.
TEST_F(WindowCommands, DeletingASubreportObjectRenamesItsPagesTab) {
    TfrxReportPage* first = AddPage("Page1");
    TfrxReportPage* second = AddPage("Page2");
    auto* sub = new TfrxSubreport(first);
    sub->SetName("Subreport1");
    sub->SetBounds(10, 10, 100, 20);
    sub->SetPage(second);
    Open();
    EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"Kód", "Page1", "Subreport1"}));
    Select({sub});
    ChooseFromMenuBar(Form.get(), Form->DeleteCmd);
    EXPECT_EQ(TabCaptions(), (std::vector<std::string>{"Kód", "Page1", "Page2"}));
    EXPECT_EQ(Form->Page, first);
}

TEST_F(WindowCommands, CancelledReportDialogsChangeNothing) {
    AddPage("Page1");
    Open();
    // Three menu items and two commands each open one modal form, which accounts for the five
    // modal forms counted below.
    for (TMenuItem* mi : {Form->ReportDataMI, Form->ReportStylesMI, Form->ReportSettingsMI}) ChooseFromMenuBar(mi);
    ChooseFromMenuBar(Form.get(), Form->VariablesCmd);
    ChooseFromMenuBar(Form.get(), Form->PageSettingsCmd);
    EXPECT_EQ(Modals.size(), 5u);  // each cancelled by the fixture
    EXPECT_TRUE(Boxes.empty());
    EXPECT_FALSE(Form->Modified);
}

// --- view --------------------------------------------------------------------------------------

TEST_F(WindowCommands, ViewItemsShowAndHideToolBarsAndGuides) {
    // The page starts with one horizontal guide, at 100, so deleting the guides has something to
    // remove.
    TfrxReportPage* page = AddPage("Page1");
    page->GetHGuides()->Add("100");
    Open();
    TestKit::ShowAndActivate(Form.get());
    // Opening the submenu refreshes its checks (as the drop-down does before it shows).
    Form->ToolbarsMI->Click();
    const bool textShown = Form->TextTB->GetVisible();
    EXPECT_EQ(Form->TextMI->GetChecked(), textShown);
    ChooseFromMenuBar(Form->TextMI);
    EXPECT_NE(Form->TextTB->GetVisible(), textShown);
    EXPECT_NE(Form->TextMI->GetChecked(), textShown);
    // A tool window leaves its dock, floats and hides; shown again it floats.
    const bool inspectorShown = Form->ObjectInspector->GetVisible();
    Form->ToolbarsMI->Click();
    EXPECT_EQ(Form->InspectorMI->GetChecked(), inspectorShown);
    // When the inspector starts hidden, it is shown first, so the next click hides it. Both hidden
    // and shown again, it has no parent, which means it stays floating.
    if (!inspectorShown) ChooseFromMenuBar(Form->InspectorMI);
    ChooseFromMenuBar(Form->InspectorMI);
    EXPECT_FALSE(Form->ObjectInspector->GetVisible());
    EXPECT_EQ(Form->ObjectInspector->GetParent(), nullptr);
    ChooseFromMenuBar(Form->InspectorMI);
    EXPECT_TRUE(Form->ObjectInspector->GetVisible());
    EXPECT_EQ(Form->ObjectInspector->GetParent(), nullptr);
    // One click turns guide display off, and deleting the guides empties the page's list and marks
    // the report as changed.
    ChooseFromMenuBar(Form->ShowGuidesMI);
    EXPECT_FALSE(Form->ShowGuides);
    ChooseFromMenuBar(Form->DeleteGuidesMI);
    EXPECT_EQ(page->GetHGuides()->Count(), 0);
    EXPECT_TRUE(Form->Modified);
}

// --- the surface's context menu ------------------------------------------------------------------

class SwitchEditor : public TfrxComponentEditor {
public:
    using TfrxComponentEditor::TfrxComponentEditor;
    // Without its own editor, the Edit item of the context menu is disabled.
    bool HasEditor() override { return false; }
    // Item 1 carries the band's Stretched state as its check, and item 2 is never checked. The
    // cast to TfrxBand holds only because this editor is registered for TfrxOverlay.
    void GetMenuItems() override {
        AddMenuItem("Zapnuto", 1, static_cast<TfrxBand*>(Component)->Stretched);
        AddMenuItem("Druhé", 2, false);
    }
    // Only tag 1 is handled: it stores the new check state in Stretched. The test expects the
    // window to be marked modified after this item is clicked.
    bool ExecuteMenuItem(int tag, bool checked) override {
        if (tag != 1) return false;
        static_cast<TfrxBand*>(Component)->Stretched = checked;
        return true;
    }
};

TEST_F(WindowCommands, TheContextMenuCarriesTheEditorsItemsBetweenEditAndCut) {
    // The factory receives the menu as a TObject and hands it to the editor as a TMenu.
    frxComponentEditors()->RegisterEditor(
        TfrxOverlay::StaticClass(), nullptr, [](TfrxComponent* c, TfrxCustomDesigner* d, TObject* menu) -> TObject* {
            return new SwitchEditor(c, d, dynamic_cast<TMenu*>(menu));
        });
    TfrxReportPage* page = AddPage("Page1");
    auto* footer = new TfrxOverlay(page);
    footer->SetName("Overlay1");
    Open();
    Select({footer});
    // Collects the captions from the top of the popup up to the Cut item, writing the Edit item as
    // "Edit", so only the part filled per object is compared.
    auto names = [this] {
        std::vector<std::string> v;
        TMenuItem* root = Form->PagePopup->GetItems();
        for (int i = 0; i < root->Count() && root->Items(i) != Form->CutMI1; ++i)
            v.push_back(root->Items(i) == Form->EditMI1 ? "Edit" : root->Items(i)->GetCaption());
        return v;
    };
    Form->PagePopup->OnPopup(Form->PagePopup);
    Form->PagePopup->OnPopup(Form->PagePopup);  // a second opening replaces, not adds
    EXPECT_EQ(names(), (std::vector<std::string>{"Edit", "-", "Zapnuto", "Druhé", "-"}));
    EXPECT_FALSE(Form->EditMI1->GetEnabled());
    // Index 2 is "Zapnuto", after Edit and the separator. It starts unchecked, so clicking it sets
    // Stretched to true.
    Form->PagePopup->GetItems()->Items(2)->Click();
    EXPECT_TRUE(footer->Stretched);
    EXPECT_TRUE(Form->Modified);
    // The page has no registered editor, so only the two separators remain and SepMI12 is hidden.
    Select({page});
    Form->PagePopup->OnPopup(Form->PagePopup);
    EXPECT_EQ(names(), (std::vector<std::string>{"Edit", "-", "-"}));
    EXPECT_FALSE(Form->SepMI12->GetVisible());
}

// --- the surface with the window: field drops, guides from the rulers, the field list --------

class SurfaceWithWindow : public WindowCommands {
protected:
    // Kept outside the report's tree (a child of the report would count as a page) and freed
    // after the window.
    TfrxUserDataSet* AddDataSet(const std::string& name, std::initializer_list<const char*> fields) {
        // The data set has no owner and lives in DataSets. It is only registered in the report's
        // data set list.
        auto* ds = new TfrxUserDataSet(nullptr);
        DataSets.emplace_back(ds);
        ds->SetUserName(name);
        for (const char* f : fields) ds->GetFields()->Add(f);
        Report.DataSets()->Add(ds);
        return ds;
    }
    // The window is freed first, then the report's list is cleared. Only after this body do the
    // members, and with them the unique pointers, free the data sets, so nothing is left pointing
    // at a freed data set.
    ~SurfaceWithWindow() override {
        Form.reset();
        Report.DataSets()->Clear();
    }
    std::vector<std::unique_ptr<TfrxUserDataSet>> DataSets;
    // Selects the node of that text on a tab of the data tree; the tree.
    TTreeView* Pick(int tab, const std::string& text) {
        TfrxDataTreeForm* tree = Form->DataTreeForm;
        tree->UpdateItems();
        tree->Tabs->SetActivePageIndex(tab);
        TTreeView* view = tab == 0 ? tree->DataTree : tree->VariablesTree;
        for (int i = 0; i < view->GetItems()->Count(); ++i)
            if (view->GetItems()->Item(i)->GetText() == text) view->SetSelected(view->GetItems()->Item(i));
        return view;
    }
    // The node whose text begins so dragged with the mouse from its tree onto a point of target.
    static void DragNodeTo(TTreeView* tree, const std::string& text, TControl* target, TPoint to) {
        TTreeNode* node = nullptr;
        for (int i = 0; i < tree->GetItems()->Count() && !node; ++i)
            if (tree->GetItems()->Item(i)->GetText().rfind(text, 0) == 0) node = tree->GetItems()->Item(i);
        ASSERT_NE(node, nullptr) << text;
        node->MakeVisible();
        TestKit::ProcessEvents();
        const TRect r = tree->NodeRect(node, true);
        const TPoint from{r.Left + 8, (r.Top + r.Bottom) / 2};  // a long caption runs past the tree's edge
        TestKit::MouseDown(tree, from);
        TestKit::MouseMove(tree, TPoint{from.X + 10, from.Y + 10}, Qt::LeftButton);
        TestKit::MouseMove(target, to, Qt::LeftButton);
        TestKit::MouseUp(target, to);
        TestKit::ProcessEvents();
    }
    // The same onto a page point (page pixels) of the design surface.
    void DragNode(TTreeView* tree, const std::string& text, double x, double y) {
        const double s = Form->Workspace->GetScale();
        DragNodeTo(tree, text, Form->Workspace, TPoint{int(x * s), int(y * s)});
    }
    // Keeps only the memos among the parent's GetAllObjects.
    std::vector<TfrxMemoView*> Memos(TfrxComponent* parent) const {
        std::vector<TfrxMemoView*> v;
        TList* all = parent->GetAllObjects();
        for (int i = 0; i < all->Count(); ++i)
            if (auto* m = dynamic_cast<TfrxMemoView*>(static_cast<TObject*>(all->Items(i)))) v.push_back(m);
        return v;
    }
};

// The band spans 200 to 260, so the drop point (108, 238) lies inside it. The field memo is bound
// to the data set. The caption memo holds the field's name, has the same height and left, and ends
// exactly where the field memo begins.
TEST_F(SurfaceWithWindow, DroppingAFieldMakesItsMemoAndTheCaptionAbove) {
    TfrxReportPage* page = AddPage("Page1");
    TfrxUserDataSet* ds = AddDataSet("Zaci", {"Jmeno", "Trida"});
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 200, 718, 60);
    Open();
    TestKit::ShowAndActivate(Form.get());
    TTreeView* tree = Pick(0, "Jmeno");
    // The caption box ticked under the tree (the field box is ticked from the start).
    TCheckBox* captionBox = Form->DataTreeForm->InsCaptionCB;
    ASSERT_TRUE(Form->DataTreeForm->InsFieldCB->GetChecked());
    ASSERT_FALSE(captionBox->GetChecked());
    TestKit::Click(captionBox, {7, captionBox->GetHeight() / 2});
    TestKit::ProcessEvents();
    ASSERT_TRUE(captionBox->GetChecked());
    DragNode(tree, "Jmeno", 108, 238);
    const std::vector<TfrxMemoView*> memos = Memos(page);
    ASSERT_EQ(memos.size(), 2u);
    TfrxMemoView *field = nullptr, *caption = nullptr;
    // The two memos are told apart by whether a data set is bound.
    for (TfrxMemoView* m : memos) (m->GetDataSet() ? field : caption) = m;
    ASSERT_NE(field, nullptr);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(field->GetDataSet(), ds);
    EXPECT_EQ(field->DataField, "Jmeno");
    EXPECT_EQ(caption->GetText(), "Jmeno");
    EXPECT_DOUBLE_EQ(caption->GetHeight(), field->GetHeight());
    EXPECT_NEAR(caption->GetAbsTop() + caption->GetHeight(), field->GetAbsTop(), 0.001);
    EXPECT_DOUBLE_EQ(caption->GetAbsLeft(), field->GetAbsLeft());
    EXPECT_TRUE(Form->Modified);
}

// The tree shows the variable in angle brackets, and the dropped memo holds it in square brackets
// with no data set bound.
TEST_F(SurfaceWithWindow, DroppingAVariableWritesItsNameInBrackets) {
    TfrxReportPage* page = AddPage("Page1");
    Report.Variables()->Add()->SetName(" Škola");
    Report.Variables()->AddVariable("Škola", "Nazev", Variant(std::string("'ZŠ'")));
    Open();
    TestKit::ShowAndActivate(Form.get());
    TTreeView* tree = Pick(1, "Nazev");
    ASSERT_EQ(Form->DataTreeForm->GetFieldName(), "<Nazev>");
    DragNode(tree, "Nazev", 100, 100);
    const std::vector<TfrxMemoView*> memos = Memos(page);
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0]->GetText(), "[Nazev]");
    EXPECT_EQ(memos[0]->GetDataSet(), nullptr);
}

// A function dragged from its tree into the script is written there as its call.
TEST_F(SurfaceWithWindow, AFunctionDraggedIntoTheCodeIsWrittenAsItsCall) {
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    // Clicking the centre of tab 0 opens the code view, which the null Page confirms. The check
    // that follows makes sure the script does not hold a "Copy(" call before the drop.
    const TRect codeTab = Form->Tab->TabRect(0);
    TestKit::Click(Form->Tab, {(codeTab.Left + codeTab.Right) / 2, (codeTab.Top + codeTab.Bottom) / 2});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->Page, nullptr);
    ASSERT_EQ(Form->GetCode()->Text().find("Copy("), std::string::npos);
    TfrxDataTreeForm* tree = Form->DataTreeForm;
    tree->UpdateItems();
    // The functions tree is on tab 2 of the data tree form. The dragged node is found by its
    // "Copy(" prefix and dropped on the code window, which writes a call with empty arguments.
    tree->Tabs->SetActivePageIndex(2);
    TestKit::ProcessEvents();
    DragNodeTo(tree->FunctionsTree, "Copy(", Form->CodeWindow, TPoint{40, 10});
    EXPECT_NE(Form->GetCode()->Text().find("Copy(,,)"), std::string::npos) << Form->GetCode()->Text();
}

// The band is bound to the data set, so the list offers that set's two fields. The memo covers x
// 100 to 200 on the page, and the pointer at 192 lies near its right end, where the field button
// is pressed.
TEST_F(SurfaceWithWindow, TheFieldListOffersTheBandsFieldsOnlyWhenDropFieldsIsOn) {
    TfrxReportPage* page = AddPage("Page1");
    TfrxUserDataSet* ds = AddDataSet("Zaci", {"Jmeno", "Trida"});
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 200, 718, 60);
    band->SetDataSet(ds);
    auto* memo = AddMemo(band, "Memo1", 100, 10, "");
    Open();
    TestKit::ShowAndActivate(Form.get());
    TDesignerWorkspace* ws = Form->Workspace;
    const double s = ws->GetScale();
    // Where the band stacking put the memo.
    const double top = memo->GetAbsTop();
    auto at = [s](double x, double y) { return TPoint{int(x * s), int(y * s)}; };
    // With DropFields off, hovering still finds the memo, but clicking near its right end opens no
    // list.
    Form->DropFields = false;
    TestKit::MouseMove(ws, at(150, top + 5));
    EXPECT_EQ(ws->DataMemo(), memo);  // found, but no button is drawn or pressed
    TestKit::Click(ws, at(192, top + 3));
    EXPECT_FALSE(ws->FieldList()->GetVisible());
    Form->DropFields = true;
    TestKit::MouseMove(ws, at(150, top + 5));
    TestKit::MouseDown(ws, at(192, top + 3));
    ASSERT_TRUE(ws->FieldList()->GetVisible());
    ASSERT_EQ(ws->FieldList()->GetItems()->Count(), 2);
    // The button must be released before a row of the list is clicked. Choosing a row binds the
    // memo to that field and that data set, and closes the list.
    TestKit::MouseUp(ws, at(192, top + 3));
    const TRect row = ws->FieldList()->ItemRect(1);  // "Trida" clicked in the list
    TestKit::Click(ws->FieldList(), {row.Left + 10, (row.Top + row.Bottom) / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(memo->DataField, "Trida");
    EXPECT_EQ(memo->GetDataSet(), ds);
    EXPECT_FALSE(ws->FieldList()->GetVisible());
    EXPECT_TRUE(Form->Modified);
    // A memo locked against changes gets no list.
    memo->SetRestrictions({rfDontModify});
    // Releasing first, then hovering again, repeats the same gesture, so the refusal comes only
    // from rfDontModify.
    TestKit::MouseUp(ws, at(192, top + 3));
    TestKit::MouseMove(ws, at(150, top + 5));
    TestKit::MouseDown(ws, at(192, top + 3));
    EXPECT_FALSE(ws->FieldList()->GetVisible());
    TestKit::MouseUp(ws, at(192, top + 3));
}

// The format tool is enabled only while a memo is selected. Selecting the page disables the
// button, puts the tool back to select and presses the select button.
TEST_F(SurfaceWithWindow, TheCopyFormatToolIsPutDownWhenItsButtonIsSwitchedOff) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1", 10, 10, "");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Select({memo});
    ASSERT_TRUE(Form->FormatToolB->GetEnabled());
    PressControl(Form->FormatToolB);
    EXPECT_EQ(Form->Workspace->GetTool(), dtFormat);
    Select({page});
    EXPECT_FALSE(Form->FormatToolB->GetEnabled());
    EXPECT_EQ(Form->Workspace->GetTool(), dtSelect);
    EXPECT_TRUE(Form->ObjectSelectB->GetDown());
}

TEST_F(SurfaceWithWindow, ARulerDroppedOnThePageMakesAGuide) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    // Grid alignment is off so that the drop positions are taken as given, not snapped.
    Form->SetGridAlign(false);
    const double s = Form->Workspace->GetScale();
    bool accept = false;
    // A drag from the left ruler makes a vertical guide at the dropped x, 120 · s / s = 120 page
    // units. A drag from the top ruler makes a horizontal guide at the dropped y, 80. The accept
    // flag reports whether the workspace takes the drag.
    Form->Workspace->DragOver(Form->LeftRuler, int(120 * s), 50, dsDragMove, accept);
    EXPECT_TRUE(accept);
    Form->Workspace->DragDrop(Form->LeftRuler, int(120 * s), 50);
    Form->Workspace->DragDrop(Form->TopRuler, 50, int(80 * s));
    ASSERT_EQ(page->GetVGuides()->Count(), 1);
    EXPECT_DOUBLE_EQ(std::stod(page->GetVGuides()->Strings(0)), 120);
    ASSERT_EQ(page->GetHGuides()->Count(), 1);
    EXPECT_DOUBLE_EQ(std::stod(page->GetHGuides()->Strings(0)), 80);
    // Dragged with the mouse from the top ruler onto the page.
    TestKit::MouseDown(Form->TopRuler, TPoint{200, 10});
    TestKit::MouseMove(Form->TopRuler, TPoint{200, 30}, Qt::LeftButton);
    // The third of the workspace width keeps the point on the page. The second horizontal guide
    // may differ from 200 by up to one screen pixel, 1 / s page units.
    const TPoint onPage{Form->Workspace->GetWidth() / 3, int(200 * s)};
    TestKit::MouseMove(Form->Workspace, onPage, Qt::LeftButton);
    TestKit::MouseUp(Form->Workspace, onPage);
    TestKit::ProcessEvents();
    ASSERT_EQ(page->GetHGuides()->Count(), 2);
    EXPECT_NEAR(std::stod(page->GetHGuides()->Strings(1)), 200, 1 / s);
    // Anything else dragged over a dialog page is refused.
    Form->NewDialogCmd->Execute();
    Form->Workspace->DragOver(Form->LeftRuler, 10, 10, dsDragMove, accept);
    EXPECT_FALSE(accept);
}

TEST_F(SurfaceWithWindow, TheHandToolScrollsThePage) {
    AddPage("Page1");
    Open();
    TestKit::ShowAndActivate(Form.get());
    // A zoom of 3 makes the page larger than the view, so both scroll bars can move. Pressing the
    // hand button and calling SelectToolBClick selects the tool from the button's state.
    Form->SetScale(3);
    TestKit::ProcessEvents();
    Form->HandToolB->SetDown(true);
    Form->SelectToolBClick();
    EXPECT_EQ(Form->Workspace->GetTool(), dtHand);
    TControlScrollBar* h = Form->ScrollBox->GetHorzScrollBar();
    TControlScrollBar* v = Form->ScrollBox->GetVertScrollBar();
    h->SetPosition(300);
    v->SetPosition(300);
    TestKit::ProcessEvents();
    // Both positions must be above 100, so moving back by 40 and 25 stays within range.
    const int h0 = h->GetPosition(), v0 = v->GetPosition();
    ASSERT_GT(h0, 100);
    ASSERT_GT(v0, 100);
    // A point well inside the visible part of the page.
    const TPoint p{-Form->Workspace->GetLeft() + 150, -Form->Workspace->GetTop() + 150};
    TestKit::MouseDown(Form->Workspace, p);
    TestKit::MouseMove(Form->Workspace, TPoint{p.X + 40, p.Y + 25}, Qt::LeftButton);
    TestKit::MouseUp(Form->Workspace, TPoint{p.X + 40, p.Y + 25});
    // The page follows the pointer, so a drag 40 right and 25 down lowers the scroll positions by
    // exactly those amounts. The report stays unmodified.
    EXPECT_EQ(h->GetPosition(), h0 - 40);
    EXPECT_EQ(v->GetPosition(), v0 - 25);
    EXPECT_FALSE(Form->Modified);
}

// The window with its rulers, a guide and objects, as a user sees it; saved where
// $KAROMIL_SHOT_DIR names a folder.
TEST_F(SurfaceWithWindow, RulersAndGuideShot) {
    // The page gets its default size. The two guides and the memo give the shot something to show
    // besides the rulers, and the mouse move paints the hover state before the grab.
    TfrxReportPage* page = AddPage("Page1");
    page->SetDefaults();
    page->GetVGuides()->Add("150");
    page->GetHGuides()->Add("120");
    auto* band = new TfrxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 100, 718, 60);
    AddMemo(band, "Memo1", 150, 20, "Vysvědčení");
    Open();
    TestKit::ShowAndActivate(Form.get());
    TestKit::MouseMove(Form->Workspace, TPoint{200, 140});
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Form.get());
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/ws_rulers.png");
    // The top ruler counts in centimetres at the workspace's zoom. Its offset is positive, so it
    // is shifted to match the page's position.
    EXPECT_EQ(Form->TopRuler->GetUnits(), ruCM);
    EXPECT_DOUBLE_EQ(Form->TopRuler->GetScale(), Form->Workspace->GetScale());
    EXPECT_GT(Form->TopRuler->GetOffset(), 0);
    const QImage ruler = TestKit::Grab(Form->TopRuler);
    // Counts pure black pixels; masking with 0xFFFFFF drops the alpha byte of the QRgb value. More
    // than 20 of them means the marks and numbers were drawn.
    int dark = 0;
    for (int x = 0; x < ruler.width(); ++x)
        for (int y = 0; y < ruler.height(); ++y) dark += (ruler.pixelColor(x, y).rgb() & 0xFFFFFF) == 0;
    EXPECT_GT(dark, 20);  // marks and numbers
}

}  // namespace
