// The designer window's wiring: every tool button, menu item and shortcut pressed as a person
// presses it (a click on the button, Alt and the menu's letter, the keys) and the command or
// property it reaches checked. A control wired to nothing, or to its neighbour's command, fails
// here under its own name.

#include <map>

#include "tests/report/designer/DesignerFixture.h"
#include "platform/gui/ActnList.h"
#include "platform/gui/Application.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDesgnEditCommands.h"
#include "report/designer/frxDesgnPickers.h"
#include "report/designer/frxDesgnRulers.h"
#include "report/designer/frxDesignerTools.h"
#include "report/output/frxCtrls.h"

namespace {

class WiringTest : public DesignerTest {
protected:
    ~WiringTest() override {
        SetMenuBarHook({});
        if (Form)
            for (auto& [action, run] : FSaved) action->OnExecute = run;
    }
    void Show() {
        if (!Form) Open();
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1366, 768);
        // The alignment and wizard bars are hidden at first; a person shows them from the menu.
        Form->AlignTB->SetVisible(true);
        TestKit::ProcessEvents();
    }
    TfrxMemoView* AddMemo(TfrxComponent* parent, const std::string& name, double left, double top) {
        auto* memo = new TfrxMemoView(parent);
        memo->SetName(name);
        memo->SetBounds(left, top, 100, 20);
        return memo;
    }
    void Select(std::initializer_list<TfrxComponent*> objects) {
        TList* selected = Form->SelectedObjects();
        selected->Clear();
        for (TfrxComponent* c : objects) selected->Add(c);
        Form->DoSelectionChanged(nullptr);
        TestKit::ProcessEvents();
    }
    // Every action's command is replaced by a note of which action ran (put back at the end).
    void RecordActions() {
        for (int i = 0; i < Form->ActionList->ActionCount(); ++i) {
            TAction* a = Form->ActionList->Actions(i);
            FSaved.emplace(a, a->OnExecute);
            a->OnExecute = [this, a](TObject*) { Ran.push_back(a->GetName()); };
        }
    }
    static void Press(TControl* c) {
        ASSERT_TRUE(c->GetVisible()) << c->GetName();
        TestKit::Click(c, {c->GetWidth() / 2, c->GetHeight() / 2});
        TestKit::ProcessEvents();
    }
    // Alt and the underlined letter of top's caption open it; the hook chooses item.
    void ChooseFromMenuBar(TMenuItem* top, TMenuItem* item) {
        const std::string caption = top->GetCaption();
        const size_t amp = caption.find('&');
        ASSERT_NE(amp, std::string::npos) << caption;
        const char letter = char(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
        SetMenuBarHook([&](TMenuItem* opened, TPoint) -> TMenuItem* { return opened == top ? item : nullptr; });
        TestKit::Key(Qt::Key_A + (letter - 'a'), Qt::AltModifier, std::string(1, letter));
        TestKit::ProcessEvents();
        SetMenuBarHook({});
    }
    std::vector<std::string> Ran;

private:
    std::map<TAction*, TNotifyEvent> FSaved;
};

std::vector<TToolButton*> ButtonsOf(TToolBar* bar) {
    std::vector<TToolButton*> r;
    for (int i = 0; i < bar->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TToolButton*>(bar->Controls(i)); b && b->GetStyle() != tbsSeparator) r.push_back(b);
    return r;
}

// The Qt key of a virtual key of a shortcut (letters, digits, function and editing keys).
int QtKeyOf(WORD vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_RETURN: return Qt::Key_Return;
    default: return 0;
    }
}

// --- tool buttons --------------------------------------------------------------------------------

// Every button bound to an action runs that action when it is clicked.
TEST_F(WiringTest, EveryCommandButtonRunsItsCommandWhenClicked) {
    Show();
    RecordActions();
    int checked = 0;
    for (TToolBar* bar : {Form->StandardTB1, Form->TextTB1, Form->FrameTB1, Form->AlignTB1})
        for (TToolButton* b : ButtonsOf(bar)) {
            TAction* a = b->GetAction();
            if (!a) continue;
            SCOPED_TRACE(b->GetName());
            a->SetEnabled(true);
            Ran.clear();
            Press(b);
            EXPECT_EQ(Ran, std::vector<std::string>{a->GetName()});
            ++checked;
        }
    EXPECT_GE(checked, 15);
}

// The formatting buttons: each click reaches the property its command changes on the selection.
TEST_F(WiringTest, EveryFormattingButtonChangesItsPropertyWhenClicked) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1", 13, 17);
    Show();
    Select({memo});
    struct Case {
        TToolButton* TfrxDesignerForm::*Button;
        std::function<void(TfrxMemoView*)> Before;
        std::function<bool(TfrxMemoView*)> Reached;
    };
    using F = TfrxDesignerForm;
    auto nothing = [](TfrxMemoView*) {};
    const Case cases[] = {
        {&F::BoldB, nothing, [](TfrxMemoView* m) { return m->GetFont()->GetStyle().Contains(fsBold); }},
        {&F::ItalicB, nothing, [](TfrxMemoView* m) { return m->GetFont()->GetStyle().Contains(fsItalic); }},
        {&F::UnderlineB, nothing, [](TfrxMemoView* m) { return m->GetFont()->GetStyle().Contains(fsUnderline); }},
        {&F::TextAlignCenterB, nothing, [](TfrxMemoView* m) { return m->HAlign == haCenter; }},
        {&F::TextAlignRightB, nothing, [](TfrxMemoView* m) { return m->HAlign == haRight; }},
        {&F::TextAlignBlockB, nothing, [](TfrxMemoView* m) { return m->HAlign == haBlock; }},
        {&F::TextAlignLeftB, nothing, [](TfrxMemoView* m) { return m->HAlign == haLeft; }},
        {&F::TextAlignMiddleB, nothing, [](TfrxMemoView* m) { return m->VAlign == vaCenter; }},
        {&F::TextAlignBottomB, nothing, [](TfrxMemoView* m) { return m->VAlign == vaBottom; }},
        {&F::TextAlignTopB, nothing, [](TfrxMemoView* m) { return m->VAlign == vaTop; }},
        {&F::FrameTopB, nothing, [](TfrxMemoView* m) { return m->GetFrame()->Typ == TfrxFrameTypes{ftTop}; }},
        {&F::FrameBottomB, nothing,
            [](TfrxMemoView* m) {
                return m->GetFrame()->Typ == TfrxFrameTypes{ftTop, ftBottom};
            }},
        {&F::FrameLeftB, nothing,
            [](TfrxMemoView* m) {
                return m->GetFrame()->Typ == TfrxFrameTypes{ftTop, ftBottom, ftLeft};
            }},
        {&F::FrameRightB, nothing, [](TfrxMemoView* m) { return m->GetFrame()->Typ == frxAllSides; }},
        {&F::FrameNoB, nothing, [](TfrxMemoView* m) { return m->GetFrame()->Typ == TfrxFrameTypes{}; }},
        {&F::FrameAllB, nothing, [](TfrxMemoView* m) { return m->GetFrame()->Typ == frxAllSides; }},
        {&F::ShadowB, nothing, [](TfrxMemoView* m) { return m->GetFrame()->DropShadow; }},
        {&F::SetToGridB, [](TfrxMemoView* m) { m->SetBounds(13, 17, 101, 21); },
            [](TfrxMemoView* m) { return m->GetLeft() != 13 && m->GetTop() != 17; }},
    };
    for (const Case& c : cases) {
        TToolButton* b = Form.get()->*c.Button;
        SCOPED_TRACE(b->GetName());
        c.Before(memo);
        Press(b);
        EXPECT_TRUE(c.Reached(memo));
    }
    EXPECT_TRUE(Form->Modified);
}

// The colour, frame-style, highlight and font buttons open what they choose with first: a pick
// in the colour or line picker (clicked in the popup) reaches the property of the button's
// command; the highlight editor and the font dialog open.
TEST_F(WiringTest, ThePickerButtonsReachTheirPropertiesThroughThePopup) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1", 10, 10);
    Show();
    Select({memo});
    using F = TfrxDesignerForm;
    struct Case {
        TToolButton* F::*Button;
        TfrxFormatCommand Command;
        std::function<bool()> Reached;  // the picked value (kept by the window) is the object's
    };
    const Case cases[] = {
        {&F::FontColorB, TfrxFormatCommand::FontColor,
            [&] { return memo->GetFont()->GetColor() == Form->PickedColor; }},
        {&F::FillColorB, TfrxFormatCommand::FillColor, [&] { return memo->Color == Form->PickedColor; }},
        {&F::FrameColorB, TfrxFormatCommand::FrameColor, [&] { return memo->GetFrame()->Color == Form->PickedColor; }},
        {&F::FrameStyleB, TfrxFormatCommand::FrameStyle,
            [&] { return memo->GetFrame()->Style == Form->PickedFrameStyle && Form->PickedFrameStyle != fsSolid; }},
    };
    for (const Case& c : cases) {
        TToolButton* b = Form.get()->*c.Button;
        SCOPED_TRACE(b->GetName());
        Form->PickedColor = clNone;
        Press(b);
        TfrxCustomSelector* picker = nullptr;
        for (int i = 0; i < Screen->FormCount() && !picker; ++i)
            if (auto* popup = dynamic_cast<TfrxPopupForm*>(Screen->Forms(i)); popup && popup->GetVisible())
                for (int k = 0; k < popup->GetComponentCount() && !picker; ++k)
                    picker = dynamic_cast<TfrxCustomSelector*>(popup->GetComponent(k));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetTag(), int(c.Command));
        // The third colour cell, or the third line style (neither is what a new memo has).
        TPoint at{-1, -1};
        for (int y = 0; y < picker->GetHeight() && at.X < 0; ++y)
            for (int x = 0; x < picker->GetWidth() && at.X < 0; ++x)
                if (dynamic_cast<TfrxColorSelector*>(picker) ? TfrxColorSelector::CellAt(x, y) == 2
                                                             : TfrxLineSelector::ItemAt(y) == 2)
                    at = {x, y};
        ASSERT_GE(at.X, 0);
        TestKit::Click(picker, at);  // the pick closes and frees the popup
        TestKit::ProcessEvents();
        if (c.Command != TfrxFormatCommand::FrameStyle) EXPECT_NE(Form->PickedColor, clNone);
        EXPECT_TRUE(c.Reached());
    }
    Modals.clear();
    Press(Form->HighlightB);
    ASSERT_EQ(Modals.size(), 1u);
    EXPECT_EQ(Modals[0].substr(0, Modals[0].find(':')), "TfrxHighlightEditorForm");
    const size_t dialogs = Dialogs.size();
    Press(Form->FontB);
    EXPECT_EQ(Dialogs.size(), dialogs + 1);  // the font dialog asked (and cancelled)
}

// The grid switches, the copy-format sample and the surface's tools.
TEST_F(WiringTest, GridSwitchesSampleAndToolsFollowTheirButtons) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1", 10, 10);
    memo->GetFont()->SetName("Courier New");
    Show();
    Select({memo});
    const bool grid = Form->ShowGrid, align = Form->GridAlign;
    Press(Form->ShowGridB);
    EXPECT_EQ(Form->ShowGrid, !grid);
    Press(Form->AlignToGridB);
    EXPECT_EQ(Form->GridAlign, !align);
    Press(Form->SampleFormatB);
    EXPECT_EQ(Form->SampleFormat()->SampleMemo->GetFont()->GetName(), "Courier New");
    using F = TfrxDesignerForm;
    const std::pair<TToolButton * F::*, TfrxDesignTool> tools[] = {
        {&F::HandToolB, dtHand},
        {&F::ZoomToolB, dtZoom},
        {&F::TextToolB, dtText},
        {&F::FormatToolB, dtFormat},
        {&F::ObjectSelectB, dtSelect},
    };
    for (const auto& [field, tool] : tools) {
        SCOPED_TRACE((Form.get()->*field)->GetName());
        Press(Form.get()->*field);
        EXPECT_EQ(Form->Workspace->GetTool(), tool);
    }
}

// The alignment bar: each button reaches its own command (a left button that aligned tops would
// fail here), checked on three objects of different places and sizes.
TEST_F(WiringTest, EveryAlignmentButtonReachesItsOwnCommand) {
    TfrxReportPage* page = AddPage("Page1");
    auto* a = AddMemo(page, "Memo1", 40, 40);
    auto* b = AddMemo(page, "Memo2", 200, 120);
    auto* c = AddMemo(page, "Memo3", 90, 300);
    Show();
    using F = TfrxDesignerForm;
    struct Case {
        TToolButton* F::*Button;
        std::function<bool()> Reached;
    };
    auto near = [](double x, double y) { return std::abs(x - y) < 0.01; };
    const Case cases[] = {
        {&F::AlignLeftsB, [&] { return near(b->GetLeft(), 40) && near(c->GetLeft(), 40); }},
        {&F::AlignRightsB, [&] { return near(b->GetLeft() + b->GetWidth(), 70); }},
        {&F::AlignHorzCentersB, [&] { return near(b->GetLeft() + b->GetWidth() / 2, 55); }},
        {&F::AlignTopsB, [&] { return near(b->GetTop(), 40) && near(c->GetTop(), 40); }},
        {&F::AlignBottomsB, [&] { return near(b->GetTop() + b->GetHeight(), 90); }},
        {&F::AlignVertCentersB, [&] { return near(b->GetTop() + b->GetHeight() / 2, 65); }},
        {&F::SameWidthB, [&] { return near(b->GetWidth(), 30) && near(c->GetWidth(), 30); }},
        {&F::SameHeightB, [&] { return near(b->GetHeight(), 50) && near(c->GetHeight(), 50); }},
        {&F::SpaceHorzB, [&] { return !near(c->GetLeft(), 90) || !near(b->GetLeft(), 200); }},
        {&F::SpaceVertB, [&] { return !near(c->GetTop(), 300) || !near(b->GetTop(), 120); }},
        {&F::CenterHorzB, [&] { return !near(a->GetLeft(), 40); }},
        {&F::CenterVertB, [&] { return !near(a->GetTop(), 40); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((Form.get()->*k.Button)->GetName());
        a->SetBounds(40, 40, 30, 50);
        b->SetBounds(200, 120, 100, 20);
        c->SetBounds(90, 300, 60, 10);
        Select({a, b, c});
        Press(Form.get()->*k.Button);
        EXPECT_TRUE(k.Reached());
    }
}

// --- menus and shortcuts -------------------------------------------------------------------------

// Every item of the menu bar, chosen after Alt and the menu's letter, runs its command: the
// action it is bound to, or its own click handler.
TEST_F(WiringTest, EveryMenuBarItemRunsItsCommandWhenChosen) {
    Show();
    RecordActions();
    int checked = 0;
    std::function<void(TMenuItem*, TMenuItem*)> walk = [&](TMenuItem* top, TMenuItem* menu) {
        for (int i = 0; i < menu->Count(); ++i) {
            TMenuItem* mi = menu->Items(i);
            if (mi->GetCaption() == "-") continue;
            if (mi->Count() > 0) {
                walk(top, mi);
                continue;
            }
            const std::string name = mi->GetAction() ? mi->GetAction()->GetName() : mi->GetName();
            if (name.empty()) continue;  // a recent file or a window's entry, built at run time
            SCOPED_TRACE(name);
            bool clicked = false;
            const TNotifyEvent saved = mi->OnClick;
            if (TAction* a = mi->GetAction()) a->SetEnabled(true);
            else mi->OnClick = [&](TObject*) { clicked = true; };
            mi->SetEnabled(true);
            Ran.clear();
            ChooseFromMenuBar(top, mi);
            if (mi->GetAction()) EXPECT_EQ(Ran, std::vector<std::string>{name});
            else EXPECT_TRUE(clicked);
            mi->OnClick = saved;
            ++checked;
        }
    };
    TMenuItem* bar = Form->MainMenu->GetItems();
    for (int i = 0; i < bar->Count(); ++i) walk(bar->Items(i), bar->Items(i));
    EXPECT_GE(checked, 30);
}

// Every command with a shortcut runs from its keys on the report page.
TEST_F(WiringTest, EveryShortcutRunsItsCommandOnTheReportPage) {
    TfrxReportPage* page = AddPage("Page1");
    auto* memo = AddMemo(page, "Memo1", 10, 10);
    Show();
    Select({memo});
    RecordActions();
    int checked = 0;
    for (int i = 0; i < Form->ActionList->ActionCount(); ++i) {
        TAction* a = Form->ActionList->Actions(i);
        if (!a->GetShortCut()) continue;
        WORD vk = 0;
        TShiftState shift;
        ShortCutToKey(a->GetShortCut(), vk, shift);
        const int key = QtKeyOf(vk);
        ASSERT_NE(key, 0) << a->GetName();
        Qt::KeyboardModifiers mods;
        if (shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
        if (shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
        if (shift.Contains(ssAlt)) mods |= Qt::AltModifier;
        SCOPED_TRACE(a->GetName());
        a->SetEnabled(true);
        Form->ScrollBox->SetFocus();
        TestKit::ProcessEvents();
        Ran.clear();
        TestKit::Key(key, mods);
        TestKit::ProcessEvents();
        EXPECT_EQ(Ran, std::vector<std::string>{a->GetName()});
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// The arrow keys on the page: a plain arrow selects the neighbour that way.
TEST_F(WiringTest, APlainArrowSelectsTheNeighbourOnThePage) {
    TfrxReportPage* page = AddPage("Page1");
    auto* left = AddMemo(page, "Memo1", 100, 100);
    auto* right = AddMemo(page, "Memo2", 300, 100);
    Show();
    const double s = Form->Workspace->GetScale();
    TestKit::Click(Form->Workspace, {int((left->GetAbsLeft() + 50) * s), int((left->GetAbsTop() + 10) * s)});
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
    ASSERT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), left);
    TestKit::Key(Qt::Key_Right);
    TestKit::ProcessEvents();
    ASSERT_EQ(Form->SelectedObjects()->Count(), 1);
    EXPECT_EQ(static_cast<TObject*>(Form->SelectedObjects()->Items(0)), right);
}

}  // namespace
