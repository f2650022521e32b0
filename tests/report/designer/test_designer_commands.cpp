// The designer window's commands: the menus and tool bars, the enabled state that follows the
// selection, the status bar's object text, the formatting handler and the copy-format sample.

#include "tests/report/designer/DesignerFixture.h"
#include "platform/classes/StringList.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Menus.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxBands.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxObjects.h"
#include "report/core/frxRes.h"
#include "report/designer/frxDesgnImages.h"
#include "report/designer/frxDesgnStatusBar.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxUndoBuffer.h"
#include "report/output/frxCtrls.h"

namespace {

class CommandsTest : public DesignerTest {
protected:
    TfrxMemoView* AddMemo(TfrxComponent* parent, const std::string& name, const std::string& font = "Arial") {
        auto* memo = new TfrxMemoView(parent);
        memo->SetName(name);
        memo->SetBounds(10, 10, 100, 20);
        memo->GetFont()->SetName(font);
        return memo;
    }
    // Selects exactly these objects, as the surface would, and lets the window follow.
    void Select(std::initializer_list<TfrxComponent*> objects) {
        TList* selected = Form->SelectedObjects();
        selected->Clear();
        for (TfrxComponent* c : objects) selected->Add(c);
        Form->DoSelectionChanged(nullptr);
    }
    void Show() {
        TestKit::ShowAndActivate(Form.get());
        Form->SetBounds(0, 0, 1366, 768);
        TestKit::ProcessEvents();
    }
    static void Press(TControl* c) {
        ASSERT_TRUE(c->GetVisible()) << c->GetName();
        TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
        TestKit::ProcessEvents();
    }
    // The text typed over the box's own, then Enter, as a person sets a size.
    static void TypeAndEnter(TWinControl* box, const std::string& text) {
        box->SetFocus();
        TestKit::Key(Qt::Key_End);
        TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
        for (char ch : text) TestKit::Key(ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0') : int(ch), {}, {ch});
        TestKit::Key(Qt::Key_Return);
        TestKit::ProcessEvents();
    }
    std::vector<std::string> Names(TMenuItem* menu) const {
        std::vector<std::string> r;
        for (int i = 0; i < menu->Count(); ++i) {
            TMenuItem* mi = menu->Items(i);
            r.push_back(mi->GetCaption() == "-" ? "-" : mi->GetAction() ? mi->GetAction()->GetName() : mi->GetName());
        }
        return r;
    }
    std::vector<std::string> Buttons(TToolBar* bar) const {
        std::vector<std::string> r;
        for (int i = 0; i < bar->ControlCount(); ++i) {
            auto* c = bar->Controls(i);
            auto* b = dynamic_cast<TToolButton*>(c);
            r.push_back(b && b->GetStyle() == tbsSeparator ? "|" : c->GetName());
        }
        return r;
    }
};

// --- the command table ---------------------------------------------------------------------------

TEST_F(CommandsTest, MenusHoldTheirItemsInOrder) {
    Open();
    EXPECT_EQ(Names(Form->EditMenu),
        (std::vector<std::string>{"UndoCmd", "RedoCmd", "-", "CutCmd", "CopyCmd", "PasteCmd", "DeleteCmd",
            "DeletePageCmd", "SelectAllCmd", "GroupCmd", "UngroupCmd", "EditCmd", "-", "FindMI", "ReplaceMI",
            "FindNextMI", "-", "BringToFrontCmd", "SendToBackCmd"}));
    EXPECT_EQ(Names(Form->ViewMenu),
        (std::vector<std::string>{
            "ToolbarsMI", "-", "ShowRulersMI", "ShowGuidesMI", "DeleteGuidesMI", "-", "OptionsMI"}));
    EXPECT_EQ(Names(Form->PagePopup->GetItems()),
        (std::vector<std::string>{"EditCmd", "-", "-", "CutCmd", "CopyCmd", "PasteCmd", "DeleteCmd", "SelectAllCmd",
            "-", "BringToFrontCmd", "SendToBackCmd", "TabOrderMI"}));
    EXPECT_EQ(Names(Form->TabPopup->GetItems()),
        (std::vector<std::string>{"NewPageCmd", "NewDialogCmd", "DeletePageCmd", "PageSettingsCmd"}));
    for (int i = 0; i < Form->ToolbarsMI->Count(); ++i) EXPECT_EQ(Form->ToolbarsMI->Items(i)->GetTag(), i);
    EXPECT_EQ(Form->InspectorMI->GetShortCut(), TextToShortCut("F11"));
    EXPECT_FALSE(Form->FindNextMI->GetEnabled());
    EXPECT_EQ(Form->FindMI->GetShortCut(), TextToShortCut("Ctrl+F"));
}

TEST_F(CommandsTest, ToolBarsHoldTheirButtonsInOrder) {
    Open();
    EXPECT_EQ(Buttons(Form->StandardTB1),
        (std::vector<std::string>{"NewB", "OpenB", "SaveB", "PreviewB", "|", "NewPageB", "NewDialogB", "DeletePageB",
            "PageSettingsB", "VariablesB", "|", "CutB", "CopyB", "PasteB", "SampleFormatB", "|", "UndoB", "RedoB", "|",
            "GroupB", "UngroupB", "|", "ShowGridB", "AlignToGridB", "SetToGridB", "|", "ScaleCB"}));
    EXPECT_EQ(Buttons(Form->TextTB1),
        (std::vector<std::string>{"StyleCB", "FontNameCB", "FontSizeCB", "BoldB", "ItalicB", "UnderlineB", "|", "FontB",
            "FontColorB", "HighlightB", "RotateB", "|", "TextAlignLeftB", "TextAlignCenterB", "TextAlignRightB",
            "TextAlignBlockB", "|", "TextAlignTopB", "TextAlignMiddleB", "TextAlignBottomB"}));
    EXPECT_EQ(Buttons(Form->FrameTB1),
        (std::vector<std::string>{"FrameTopB", "FrameBottomB", "FrameLeftB", "FrameRightB", "|", "FrameAllB",
            "FrameNoB", "ShadowB", "|", "FillColorB", "FrameColorB", "FrameStyleB", "FrameWidthCB"}));
    EXPECT_EQ(Buttons(Form->AlignTB1).size(), 12u);
    // The buttons bound to actions run them and follow their state.
    EXPECT_EQ(Form->CutB->GetAction(), Form->CutCmd);
    Form->PasteCmd->SetEnabled(false);
    EXPECT_FALSE(Form->PasteB->GetEnabled());
}

// --- UpdateControls -------------------------------------------------------------------------------

// Enabled states on small fixtures; each case names the commands that must be on and off.
TEST_F(CommandsTest, EnabledStatesFollowTheSelection) {
    TfrxReportPage* page = AddPage("Page1");
    auto* m1 = AddMemo(page, "Memo1", "Arial");
    auto* m2 = AddMemo(page, "Memo2", "Tahoma");
    auto* line = new TfrxLineView(page);
    line->SetName("Line1");
    Open();
    auto state = [](TControl* c) { return c->GetEnabled(); };

    // Only the page: nothing to delete, order or group; the sample takes the page's format.
    Select({page});
    EXPECT_FALSE(Form->DeleteCmd->GetEnabled());
    EXPECT_FALSE(Form->BringToFrontCmd->GetEnabled());
    EXPECT_FALSE(Form->SendToBackCmd->GetEnabled());
    EXPECT_FALSE(Form->GroupCmd->GetEnabled());
    EXPECT_FALSE(state(Form->SetToGridB));
    EXPECT_TRUE(state(Form->SampleFormatB));
    EXPECT_TRUE(Form->TabOrderMI->GetVisible() == false);
    EXPECT_TRUE(state(Form->FrameTopB));  // the page's background frame
    EXPECT_TRUE(state(Form->ScaleCB));

    // Two memos of different fonts: the combos are empty but on; every text control is on.
    Select({m1, m2});
    EXPECT_EQ(Form->FontNameCB->GetText(), "");
    for (TControl* c : std::initializer_list<TControl*>{Form->FontNameCB, Form->FontSizeCB, Form->BoldB,
             Form->TextAlignLeftB, Form->StyleCB, Form->HighlightB, Form->RotateB, Form->FrameTopB})
        EXPECT_TRUE(state(c)) << c->GetName();
    EXPECT_TRUE(Form->DeleteCmd->GetEnabled());
    EXPECT_FALSE(Form->EditCmd->GetEnabled());
    EXPECT_FALSE(state(Form->FormatToolB));

    // One memo: its font, alignment and frame show on the controls.
    m1->HAlign = haRight;
    m1->VAlign = vaBottom;
    m1->GetFont()->SetStyle(TFontStyles{fsBold});
    m1->GetFrame()->Typ = TfrxFrameTypes{ftTop, ftLeft};
    m1->GetFont()->SetSize(12);
    Select({m1});
    EXPECT_EQ(Form->FontSizeCB->GetText(), "12");
    EXPECT_TRUE(Form->BoldB->GetDown());
    EXPECT_FALSE(Form->ItalicB->GetDown());
    EXPECT_TRUE(Form->TextAlignRightB->GetDown());
    EXPECT_TRUE(Form->TextAlignBottomB->GetDown());
    EXPECT_TRUE(Form->FrameTopB->GetDown());
    EXPECT_TRUE(Form->FrameLeftB->GetDown());
    EXPECT_FALSE(Form->FrameBottomB->GetDown());
    EXPECT_EQ(Form->StyleCB->GetItemIndex(), 0);
    EXPECT_TRUE(Form->EditCmd->GetEnabled());
    EXPECT_TRUE(state(Form->FormatToolB));
    EXPECT_TRUE(state(Form->SampleFormatB));

    // A line: no frame sides, but its colour, style and width.
    Select({line});
    for (TToolButton* b : {Form->FrameTopB, Form->FrameAllB, Form->FrameNoB, Form->ShadowB})
        EXPECT_FALSE(state(b)) << b->GetName();
    for (TControl* c : std::initializer_list<TControl*>{Form->FrameColorB, Form->FrameStyleB, Form->FrameWidthCB})
        EXPECT_TRUE(state(c)) << c->GetName();
    EXPECT_FALSE(state(Form->TextAlignLeftB));
}

TEST_F(CommandsTest, TheCodePageKeepsTheEditorCommands) {
    AddPage("Page1");
    Open();
    Form->ReloadPages(-1);
    EXPECT_TRUE(Form->CutCmd->GetEnabled());
    EXPECT_TRUE(Form->CopyCmd->GetEnabled());
    EXPECT_TRUE(Form->PasteCmd->GetEnabled());
    EXPECT_TRUE(Form->UndoCmd->GetEnabled());
    EXPECT_FALSE(Form->RedoCmd->GetEnabled());
    EXPECT_FALSE(Form->SelectAllCmd->GetEnabled());
    EXPECT_TRUE(Form->TabOrderMI->GetVisible());
    EXPECT_FALSE(Form->ScaleCB->GetEnabled());
}

TEST_F(CommandsTest, DotMatrixPageSwitchesTheTextControls) {
    auto* page = new TfrxDMPPage(&Report);
    page->SetName("Page1");
    auto* memo = new TfrxDMPMemoView(page);
    memo->SetName("DMPMemo1");
    memo->SetFontStyle(TfrxDMPFontStyles{fsxItalic, fsx12cpi});
    Report.DotMatrixReport = true;
    Open();
    Select({memo});
    for (TControl* c : std::initializer_list<TControl*>{Form->FontNameCB, Form->FontSizeCB, Form->BoldB, Form->ItalicB,
             Form->UnderlineB, Form->FontColorB, Form->StyleCB, Form->HighlightB, Form->RotateB})
        EXPECT_FALSE(c->GetEnabled()) << c->GetName();
    EXPECT_TRUE(Form->FontB->GetEnabled());
    EXPECT_EQ(Form->FontB->GetDropdownMenu(), Form->DMPPopup);
    EXPECT_FALSE(Form->BoldMI->GetChecked());
    EXPECT_TRUE(Form->ItalicMI->GetChecked());
    EXPECT_TRUE(Form->N12cpiMI->GetChecked());
    EXPECT_EQ(Form->Units, 3);  // a dot-matrix page shows characters
}

TEST_F(CommandsTest, StatusPanelDescribesTheSelectedObject) {
    TfrxReportPage* page = AddPage("Page1");
    auto* band = new TfrxGroupHeader(page);
    band->SetName("GroupHeader1");
    band->Condition = "Trida";
    auto* memo = AddMemo(page, "Memo1");
    memo->SetText(std::string(130, 'x') + "yz");
    Open();
    auto panel = [this] { return Form->StatusBar->GetPanels()->Items(2)->GetText(); };
    Select({memo});
    EXPECT_EQ(panel(), "Memo1: " + std::string(128, 'x'));
    Select({band});
    EXPECT_EQ(panel(), "GroupHeader1: Trida");
    Select({memo, band});
    EXPECT_EQ(panel(), "");
}

// Sound: the highlight editor needs a memo to open on; without one the button is off.
TEST_F(CommandsTest, HighlightNeedsAMemoInTheSelection) {
    TfrxReportPage* page = AddPage("Page1");
    auto* l1 = new TfrxLineView(page);
    auto* l2 = new TfrxLineView(page);
    Open();
    Select({l1, l2});
    EXPECT_FALSE(Form->HighlightB->GetEnabled());
    EXPECT_TRUE(Form->TextAlignLeftB->GetEnabled());  // a multi-selection, as the rule says
}

// --- formatting ----------------------------------------------------------------------------------

TEST_F(CommandsTest, FormattingAppliesToEverySelectedObjectThatMayChange) {
    TfrxReportPage* page = AddPage("Page1");
    auto* m1 = AddMemo(page, "Memo1");
    auto* m2 = AddMemo(page, "Memo2");
    auto* locked = AddMemo(page, "Memo3");
    locked->SetRestrictions(TfrxRestrictions{rfDontModify});
    auto* line = new TfrxLineView(page);
    Open();
    Select({m1, m2, locked, line});
    Show();
    struct Case {
        TControl* Control;
        std::function<void()> Act;
        std::function<bool(TfrxMemoView*)> Applied;
    };
    const Case cases[] = {
        {Form->BoldB, [this] { Press(Form->BoldB); },
            [](TfrxMemoView* m) { return m->GetFont()->GetStyle().Contains(fsBold); }},
        {Form->FontSizeCB, [this] { TypeAndEnter(Form->FontSizeCB, "14"); },
            [](TfrxMemoView* m) { return m->GetFont()->GetSize() == 14; }},
        {Form->TextAlignCenterB, [this] { Press(Form->TextAlignCenterB); },
            [](TfrxMemoView* m) { return m->HAlign == haCenter; }},
        {Form->TextAlignMiddleB, [this] { Press(Form->TextAlignMiddleB); },
            [](TfrxMemoView* m) { return m->VAlign == vaCenter; }},
        {Form->FrameAllB, [this] { Press(Form->FrameAllB); },
            [](TfrxMemoView* m) { return m->GetFrame()->Typ == frxAllSides; }},
        // The width box applies an item chosen from its list; the handler is called as the list
        // calls it (a list's choice through the keyboard is the combo box's own test).
        {Form->FrameWidthCB,
            [this] {
                Form->FrameWidthCB->SetText("1,5");
                Form->ToolButtonClick(Form->FrameWidthCB);
            },
            [](TfrxMemoView* m) { return m->GetFrame()->Width == 1.5; }},
        {Form->ShadowB, [this] { Press(Form->ShadowB); }, [](TfrxMemoView* m) { return m->GetFrame()->DropShadow; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Control->GetName());
        Form->IsUpdating = false;
        c.Act();
        EXPECT_TRUE(c.Applied(m1));
        EXPECT_TRUE(c.Applied(m2));
        EXPECT_FALSE(c.Applied(locked));
    }
    EXPECT_TRUE(Form->Modified);
    // A line is a view: its frame is formatted too (its sides it sets itself when drawn, by its
    // direction, and the window is shown here, so the shadow tells).
    EXPECT_TRUE(line->GetFrame()->DropShadow);
}

// Sound: a bad number is refused before anything changes, so nothing is half applied and
// nothing is recorded.
TEST_F(CommandsTest, ABadNumberChangesNothing) {
    TfrxReportPage* page = AddPage("Page1");
    auto* m1 = AddMemo(page, "Memo1");
    Open();
    Select({m1});
    const int undoCount = Form->UndoBuffer()->UndoCount();
    // About the handler: it raises before changing anything (through a box the application's
    // error box would show the exception).
    for (auto [control, text] :
        {std::pair<TfrxComboBox*, const char*>{Form->FontSizeCB, "velké"}, {Form->FrameWidthCB, "x"}}) {
        control->SetText(text);
        EXPECT_ANY_THROW(Form->ToolButtonClick(control));
    }
    EXPECT_FALSE(Form->Modified);
    EXPECT_EQ(Form->UndoBuffer()->UndoCount(), undoCount);
}

TEST_F(CommandsTest, OnlyThePageSelectedFormatsItsBackground) {
    TfrxReportPage* page = AddPage("Page1");
    Open();
    Show();
    Select({page});
    Press(Form->FrameAllB);
    EXPECT_EQ(page->GetFrame()->Typ, frxAllSides);
    // About the handler: a colour picked in the popup arrives as the picked colour.
    Form->PickedColor = clYellow;
    Form->ToolButtonClick(Form->FillColorB);
    EXPECT_EQ(page->GetColor(), clYellow);
    EXPECT_TRUE(Form->FrameTopB->GetDown());  // the refresh after "all lines" shows them
}

TEST_F(CommandsTest, HandFormattingDetachesTheStyleAndRotationComesFromTheItem) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1");
    Open();
    Show();
    Select({memo});
    memo->SetStyle("Nadpis");
    Press(Form->FrameAllB);
    EXPECT_EQ(memo->GetStyle(), "");
    // The rotation button's drop-down menu: its fifth item chosen.
    SetPopupMenuHook([this](TPopupMenu* menu, TPoint) -> TMenuItem* {
        return menu == Form->RotationPopup ? menu->GetItems()->Items(4) : nullptr;
    });
    auto unhook = OnScopeExit([] { SetPopupMenuHook({}); });
    TestKit::Click(Form->RotateB, {Form->RotateB->GetWidth() - 3, Form->RotateB->GetHeight() / 2});
    TestKit::ProcessEvents();
    EXPECT_EQ(memo->GetRotation(), 270);
}

TEST_F(CommandsTest, DotMatrixStyleBitFlipsByTheCheckMark) {
    auto* page = new TfrxDMPPage(&Report);
    page->SetName("Page1");
    auto* memo = new TfrxDMPMemoView(page);
    memo->SetFontStyle(TfrxDMPFontStyles{fsxBold});
    auto* plain = new TfrxMemoView(page);
    Report.DotMatrixReport = true;
    Open();
    Select({memo, plain});
    Show();
    // The font button's drop-down menu on a dot-matrix report, an item chosen from it.
    TMenuItem* choice = nullptr;
    SetPopupMenuHook([&](TPopupMenu* menu, TPoint) -> TMenuItem* { return menu == Form->DMPPopup ? choice : nullptr; });
    auto unhook = OnScopeExit([] { SetPopupMenuHook({}); });
    auto choose = [&](TMenuItem* item) {
        choice = item;
        TestKit::Click(Form->FontB, {Form->FontB->GetWidth() - 3, Form->FontB->GetHeight() / 2});
        TestKit::ProcessEvents();
    };
    Form->BoldMI->SetChecked(true);
    choose(Form->BoldMI);
    EXPECT_FALSE(memo->GetFontStyle().Contains(fsxBold));
    choose(Form->WideMI);  // not checked: set
    EXPECT_TRUE(memo->GetFontStyle().Contains(fsxWide));
}

TEST_F(CommandsTest, FitToGridRoundsToTheGrid) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1");
    Open();
    Form->SetUnits(2);  // pixels, grid 4
    memo->SetBounds(5, 7, 1, 10);
    Show();
    Select({memo});
    Press(Form->SetToGridB);
    EXPECT_EQ(memo->GetLeft(), 4);
    EXPECT_EQ(memo->GetTop(), 8);
    EXPECT_EQ(memo->GetWidth(), 4);  // 0 after rounding becomes one step
    EXPECT_EQ(memo->GetHeight(), 8);  // 2.5 steps: halves go to the even step
}

TEST_F(CommandsTest, SampleFormatGoesToNewMemos) {
    TfrxReportPage* page = AddPage("Page1");
    auto* source = AddMemo(page, "Memo1");
    source->Color = clRed;
    source->HAlign = haCenter;
    Open();
    TSampleFormat sample;
    sample.SetAsSample(nullptr);  // nothing changes
    TfrxMemoView fresh(nullptr);
    sample.ApplySample(&fresh);
    EXPECT_EQ(fresh.HAlign, haLeft);
    sample.SetAsSample(source);
    sample.ApplySample(&fresh);
    EXPECT_EQ(fresh.Color, clRed);
    EXPECT_EQ(fresh.HAlign, haCenter);
}

// --- pictures ------------------------------------------------------------------------------------

TEST_F(CommandsTest, TheButtonStripReachesEveryDesignerIndex) {
    Open();
    TImageList* images = frxGetResources()->GetButtonImages();
    EXPECT_GT(images->Count(), int(dbiSameHeight));
    EXPECT_EQ(images->Count(), frxGetResources()->GetDisabledButtonImages()->Count());
    // The bold letter is drawn in black somewhere, the status position mark has its red box.
    TBitmap tile;
    tile.SetWidth(16);
    tile.SetHeight(16);
    auto hasColour = [&](int index, TColor colour) {
        tile.Canvas()->Brush()->SetColor(clWhite);
        tile.Canvas()->FillRect(Rect(0, 0, 16, 16));
        images->Draw(tile.Canvas(), 0, 0, index, true);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (tile.Canvas()->GetPixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(hasColour(dbiBold, clBlack));
    EXPECT_TRUE(hasColour(dbiStatusPosition, clRed));
    EXPECT_FALSE(hasColour(dbiFrameNo, clBlack));  // only grey dots
}

// The window as a user sees it: the tool bars in two rows above the page and the palette at the
// left. A picture is saved where $KAROMIL_SHOT_DIR names a folder.
TEST_F(CommandsTest, WindowShowsToolBarsAndPalette) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1");
    memo->SetText("Vysvědčení");
    Open();
    TestKit::ShowAndActivate(Form.get());
    Select({memo});
    TestKit::ProcessEvents();
    const QImage shot = TestKit::Grab(Form.get());
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR")) shot.save(QString::fromUtf8(dir) + "/designer.png");
    EXPECT_TRUE(Form->TextTB->GetVisible());
    EXPECT_TRUE(Form->FrameTB->GetVisible());
    EXPECT_FALSE(Form->AlignTB->GetVisible());
    // The text bar lies below the standard bar; the palette's buttons are laid out downwards.
    EXPECT_GE(Form->TextTB->GetTop(), Form->StandardTB->GetTop() + Form->StandardTB->GetHeight());
    ASSERT_FALSE(Form->PaletteButtons().empty());
    EXPECT_GT(Form->PaletteButtons()[0]->GetTop(), Form->ObjectBandB->GetTop());
    // The selected memo's name and text in the third panel.
    EXPECT_EQ(Form->StatusBar->GetPanels()->Items(2)->GetText(), "Memo1: Vysvědčení");
}

TEST_F(CommandsTest, TheFontButtonAppliesTheDialogsFontToTheSelection) {
    TfrxReportPage* page = AddPage("Page1");
    TfrxMemoView* m1 = AddMemo(page, "Memo1", "Arial");
    TfrxMemoView* m2 = AddMemo(page, "Memo2", "Courier New");
    Open();
    Select({m1, m2});
    bool accept = false;
    std::string started;
    SetDialogHook([&](TDialogCall& call) {
        if (call.Kind != TDialogCall::dkFont) return;
        started = call.Font->GetName();
        call.Font->SetName("Times New Roman");
        call.Font->SetSize(14);
        call.Accepted = accept;
    });
    auto unhook = OnScopeExit([] { SetDialogHook(nullptr); });
    // The dialog starts with the first selected object's font; Cancel changes nothing.
    Show();
    Form->Modified = false;
    Press(Form->FontB);
    EXPECT_EQ(started, "Arial");
    EXPECT_EQ(m1->GetFont()->GetName(), "Arial");
    EXPECT_EQ(m2->GetFont()->GetName(), "Courier New");
    EXPECT_FALSE(Form->Modified);
    accept = true;
    Press(Form->FontB);
    for (TfrxMemoView* m : {m1, m2}) {
        EXPECT_EQ(m->GetFont()->GetName(), "Times New Roman");
        EXPECT_EQ(m->GetFont()->GetSize(), 14);
    }
    EXPECT_TRUE(Form->Modified);
}

}  // namespace
