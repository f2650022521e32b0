// What a template author runs into in the designer's window, tried through its controls: the
// editors of the Report menu block the window and close on Escape, an ungrouped group falls
// apart under the mouse, the replace dialog shows its buttons, tool bars come back where they
// can be seen and the View menu's check marks say what is shown, editing keys typed into an
// edit box stay in the box, and the zoom box shows the zoom in effect.

#include <QtCore/QDeadlineTimer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "platform/gui/ComCtrls.h"
#include "platform/gui/Menus.h"
#include "platform/gui/StdCtrls.h"
#include "report/core/frxBands.h"
#include "report/core/frxMemoView.h"
#include "report/designer/frxDataTree.h"
#include "report/designer/frxDesignerTools.h"
#include "report/designer/frxDesgnWorkspace.h"
#include "report/designer/frxReportTree.h"
#include "report/designer/frxDock.h"
#include "report/designer/frxInsp.h"
#include "report/output/frxCtrls.h"
#include "report/output/frxSearchDialog.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

class AuthorFaults : public DesignerTest {
protected:
    // A page with one data band and two memos in it.
    void OpenSimple() {
        auto* page = AddPage("Page1");
        page->SetDefaults();
        auto* band = new TfrxMasterData(page);
        band->SetName("MasterData1");
        band->SetBounds(0, 40, 700, 80);
        for (auto [name, left, top] : {std::tuple{"Memo1", 100, 10}, std::tuple{"Memo2", 300, 40}}) {
            auto* memo = new TfrxMemoView(band);
            memo->SetName(name);
            memo->SetBounds(left, top, 120, 20);
            memo->SetText(name);
        }
        Show();
    }
    // The report card's front, as the program ships it.
    void OpenCard() {
        Open();
        Form->LoadFile(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3", true);
        Show();
    }
    void Show() {
        if (!Form) Open();
        TestKit::ShowAndActivate(Form.get());
        Form->SetWindowState(wsNormal);
        Form->SetBounds(0, 0, 1366, 768);
        TestKit::ProcessEvents();
    }
    TfrxMemoView* Memo(const std::string& name) { return dynamic_cast<TfrxMemoView*>(Report.FindObject(name)); }
    void ClickObject(TfrxComponent* c, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const double s = Form->Workspace->GetScale();
        const TPoint at{int(std::lround((c->GetAbsLeft() + c->GetWidth() / 2) * s)),
            int(std::lround((c->GetAbsTop() + c->GetHeight() / 2) * s))};
        TestKit::Click(Form->Workspace, at, Qt::LeftButton, mods);
        TestKit::ProcessEvents();
    }
    std::vector<TObject*> Selection() const {
        std::vector<TObject*> v;
        for (int i = 0; i < Form->SelectedObjects()->Count(); ++i)
            v.push_back(static_cast<TObject*>(Form->SelectedObjects()->Items(i)));
        return v;
    }
    // Typed into the focused control, character by character.
    static void Type(const std::string& text) {
        for (char ch : text) {
            const int key = ch >= '0' && ch <= '9' ? Qt::Key_0 + (ch - '0') : int(ch);
            TestKit::Key(key, Qt::NoModifier, std::string(1, ch));
        }
        TestKit::ProcessEvents();
    }
    // A click on the item of the designer's menu bar, as the window system delivers it.
    void ClickMenuBar(TMenuItem* top) {
        for (const auto& [item, r] : Form->MenuBarItems())
            if (item == top) {
                const TRect client = Form->ClientRectInWindow();
                TestKit::SystemClick(
                    Form.get(), {(r.Left + r.Right) / 2 - client.Left, (r.Top + r.Bottom) / 2 - client.Top});
                TestKit::ProcessEvents();
                return;
            }
        ADD_FAILURE() << "no bar item " << top->GetCaption();
    }
};

// --- the Report menu's editors are modal ---------------------------------------------------------

TEST_F(AuthorFaults, EditorsOfTheReportMenuBlockTheWindowAndCloseOnEscape) {
    struct Case {
        const char* Name;
        std::function<TMenuItem*(TfrxDesignerForm*)> Item;
        const char* FormClass;
    };
    const Case cases[] = {
        {"variables", [](TfrxDesignerForm* f) { return f->ReportMenu->Items(1); }, "TfrxVarEditorForm"},
        {"styles", [](TfrxDesignerForm* f) { return f->ReportStylesMI; }, "TfrxStyleEditorForm"},
    };
    OpenSimple();
    ASSERT_EQ(Form->ReportMenu->Items(1)->GetAction(), Form->VariablesCmd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string opened;
        std::vector<TMenuItem*> dropped;
        bool closedByEscape = false;
        SetShowModalHook([&](TCustomForm* form) {
            opened = form->ClassName();
            // The window's own menu bar, clicked while the editor is up: nothing drops down.
            SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
                dropped.push_back(top);
                return nullptr;
            });
            ClickMenuBar(Form->FileMenu);
            ClickMenuBar(Form->ReportMenu);
            SetMenuBarHook({});
            TestKit::Key(Qt::Key_Escape);
            TestKit::ProcessEvents();
            closedByEscape = form->GetModalResult() == mrCancel;
            if (!closedByEscape) form->SetModalResult(mrCancel);  // not to stay in its loop
        });
        ChooseFromMenuBar(c.Item(Form.get()));
        SetShowModalHook({});
        EXPECT_EQ(opened, c.FormClass);
        EXPECT_TRUE(dropped.empty());
        EXPECT_TRUE(closedByEscape);
        EXPECT_FALSE(Form->Modified);
        // Once it is closed, the window's menu bar works again.
        SetMenuBarHook([&](TMenuItem* top, TPoint) -> TMenuItem* {
            dropped.push_back(top);
            return nullptr;
        });
        ClickMenuBar(Form->FileMenu);
        SetMenuBarHook({});
        EXPECT_EQ(dropped, std::vector<TMenuItem*>{Form->FileMenu});
    }
}

// --- ungroup --------------------------------------------------------------------------------------

TEST_F(AuthorFaults, UngroupedMemosOfTheCardsFrontAreSelectedOneByOneAgain) {
    OpenCard();
    TfrxMemoView* name = Memo("Jmeno");
    TfrxMemoView* born = Memo("DatumNar");
    ASSERT_TRUE(name && born);
    ClickObject(name);
    ClickObject(born, Qt::ShiftModifier);
    ASSERT_EQ(Selection(), (std::vector<TObject*>{name, born}));
    ChooseFromMenuBar(Form.get(), Form->GroupCmd);
    EXPECT_NE(name->GetGroupIndex(), 0);
    EXPECT_EQ(name->GetGroupIndex(), born->GetGroupIndex());
    // Grouped, a click on one takes the other along.
    ClickObject(Memo("Trida"));
    ClickObject(born);
    EXPECT_EQ(Selection().size(), 2u);

    ChooseFromMenuBar(Form.get(), Form->UngroupCmd);
    EXPECT_EQ(name->GetGroupIndex(), 0);
    EXPECT_EQ(born->GetGroupIndex(), 0);
    ClickObject(born);
    EXPECT_EQ(Selection(), std::vector<TObject*>{born});
    ClickObject(name);
    EXPECT_EQ(Selection(), std::vector<TObject*>{name});
    EXPECT_TRUE(Form->Modified);
}

// --- the replace dialog ---------------------------------------------------------------------------

TEST_F(AuthorFaults, TheReplaceDialogGrowsToShowItsOptionsAndButtons) {
    OpenSimple();
    struct Case {
        const char* Name;
        Qt::Key Key;
        bool Replace;
    };
    for (const Case& c : {Case{"find", Qt::Key_F, false}, Case{"replace", Qt::Key_R, true}}) {
        SCOPED_TRACE(c.Name);
        int windowHeight = 0, buttonsBottom = 0, replaceTop = -1;
        std::string caption;
        SetShowModalHook([&](TCustomForm* form) {
            auto* dialog = dynamic_cast<TfrxSearchDialog*>(form);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->GetCaption();
            // The window as the window system has it, and the buttons' bottom in it.
            windowHeight = TestKit::Grab(dialog).height();
            const TRect client = dialog->ClientRectInWindow();
            for (TControl* b : {static_cast<TControl*>(dialog->OkB), static_cast<TControl*>(dialog->CancelB)})
                buttonsBottom = std::max(
                    buttonsBottom, dialog->ScreenToClient(b->ClientToScreen({0, b->GetHeight()})).Y + client.Top);
            if (dialog->ReplacePanel->GetVisible()) replaceTop = dialog->ReplacePanel->GetTop();
            form->SetModalResult(mrCancel);
        });
        ClickObject(Memo("Memo1"));
        TestKit::Key(c.Key, Qt::ControlModifier, std::string(1, char(c.Key - Qt::Key_A + 1)));
        TestKit::ProcessEvents();
        SetShowModalHook({});
        EXPECT_EQ(caption, "Najít text");
        EXPECT_EQ(replaceTop >= 0, c.Replace);
        ASSERT_GT(buttonsBottom, 0);
        EXPECT_GT(windowHeight, buttonsBottom);
    }
}

// --- tool bars ----------------------------------------------------------------------------------

// The View > Toolbars list opened as a person opens it from the keyboard: Alt+Z drops
// "Zobrazit" down, Down goes onto its first entry and Right into that entry's list. Answers
// each entry of that list with its check mark.
std::map<std::string, bool> ToolbarsAsShown() {
    struct TState {
        std::map<std::string, bool> Shown;
        QDeadlineTimer Hang{TestKit::kHangMs};
        bool Done = false;
    };
    auto state = std::make_shared<TState>();
    auto look = std::make_shared<std::function<void()>>();
    *look = [state, weak = std::weak_ptr<std::function<void()>>(look)] {
        if (state->Done) return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Until the drop-down is up: the same bound as TestKit::WaitFor, which only a hang reaches.
        if (!menu) {
            if (!state->Hang.hasExpired())
                if (auto again = weak.lock()) QTimer::singleShot(1, [again] { (*again)(); });
            return;
        }
        state->Done = true;
        for (int k : {Qt::Key_Down, Qt::Key_Right}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(QApplication::activePopupWidget(), &press);
        }
        if (auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget()); sub && sub != menu)
            for (QAction* a : sub->actions())
                state->Shown[a->text().section('\t', 0, 0).toStdString()] = a->isChecked();
        while (QWidget* open = QApplication::activePopupWidget()) open->close();
    };
    QTimer::singleShot(0, [look] { (*look)(); });
    TestKit::Key(Qt::Key_Z, Qt::AltModifier, "z");
    TestKit::ProcessEvents();
    state->Done = true;
    return state->Shown;
}

TEST_F(AuthorFaults, ToolBarsShownAgainFromTheViewMenuAreSeenAndTheCheckMarksSayWhatIsShown) {
    OpenSimple();
    SetMenuBarHook({});
    auto expected = [&] {
        return std::map<std::string, bool>{{"Standardní", Form->StandardTB->GetIsVisible()},
            {"Text", Form->TextTB->GetIsVisible()}, {"Rámeček", Form->FrameTB->GetIsVisible()},
            {"Paleta zarovnání", Form->AlignTB->GetIsVisible()}, {"Nástroje", Form->ExtraToolsTB->GetIsVisible()},
            {"Inspektor objektů", Form->ObjectInspector->GetVisible()}, {"Strom dat", Form->DataTreeForm->GetVisible()},
            {"Strom reportu", Form->ReportTreeForm->GetVisible()}};
    };
    auto open = [&] {
        TestKit::ShowAndActivate(Form.get());
        return ToolbarsAsShown();
    };
    ASSERT_TRUE(Form->StandardTB->GetIsVisible());
    // The first opening already carries the marks.
    EXPECT_EQ(open(), expected());

    ChooseFromMenuBar(Form->StandardMI);
    EXPECT_FALSE(Form->StandardTB->GetIsVisible());
    EXPECT_EQ(open(), expected());

    ChooseFromMenuBar(Form->StandardMI);
    EXPECT_TRUE(Form->StandardTB->GetIsVisible());
    EXPECT_EQ(open(), expected());
    // Seen: inside its dock and covered by no other bar of it.
    TfrxDock* dock = dynamic_cast<TfrxDock*>(Form->StandardTB->GetParent());
    ASSERT_NE(dock, nullptr);
    const TRect bar = Form->StandardTB->GetBoundsRect();
    EXPECT_LE(bar.Bottom, dock->GetHeight());
    for (int i = 0; i < dock->ControlCount(); ++i) {
        TControl* other = dock->Controls(i);
        if (other == Form->StandardTB || !other->GetVisible()) continue;
        TRect overlap;
        EXPECT_FALSE(IntersectRect(overlap, bar, other->GetBoundsRect())) << other->GetName();
    }
    EXPECT_TRUE(Form->StandardTB->ClientToScreen({0, 0}).Y >= Form->ClientToScreen({0, 0}).Y);
}

// --- editing keys in edit boxes -------------------------------------------------------------------

TEST_F(AuthorFaults, EditingKeysTypedIntoAnEditBoxStayInTheBox) {
    OpenSimple();
    TfrxMemoView* memo1 = Memo("Memo1");
    TfrxMemoView* memo2 = Memo("Memo2");
    const double left2 = memo2->GetLeft();
    ClickObject(memo1);
    TfrxObjectInspector* oi = Form->ObjectInspector;
    int row = -1;
    for (int i = 0; i < oi->VisibleCount(); ++i)
        if (oi->VisibleItem(i)->Editor->GetName() == "Left") row = i;
    ASSERT_GE(row, 0);
    const int y = row * oi->RowHeight() + oi->RowHeight() / 2;
    for (int i = 0; i < 40 && y - oi->Box->GetVertScrollBar()->GetPosition() > oi->Box->GetClientHeight() - 4; ++i)
        TestKit::Wheel(oi->Box, {20, 20}, -120);
    TestKit::Click(oi->PB, {oi->GetSplitterPos() + 10, y});
    TestKit::ProcessEvents();
    ASSERT_TRUE(oi->Edit1->Focused());

    // Ctrl+A selects the box's text, not every object; 5 replaces it.
    TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
    TestKit::ProcessEvents();
    EXPECT_EQ(Selection(), std::vector<TObject*>{memo1});
    Type("5");
    EXPECT_EQ(oi->Edit1->GetText(), "5");
    EXPECT_DOUBLE_EQ(memo2->GetLeft(), left2);
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    EXPECT_NEAR(memo1->GetLeft(), 5 * 37.7953, 0.01);
    EXPECT_DOUBLE_EQ(memo2->GetLeft(), left2);

    // The zoom box likewise.
    Form->ScaleCB->SetFocus();
    TestKit::ProcessEvents();
    TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
    Type("150");
    TestKit::Key(Qt::Key_Return);
    TestKit::ProcessEvents();
    EXPECT_EQ(Form->Scale, 1.5);
    EXPECT_EQ(Selection(), std::vector<TObject*>{memo1});

    // On the page itself Ctrl+A is still the designer's: every object of the band.
    ClickObject(memo1);
    TestKit::Key(Qt::Key_A, Qt::ControlModifier, "\x01");
    TestKit::ProcessEvents();
    EXPECT_EQ(Selection(), (std::vector<TObject*>{memo1, memo2}));
}

// --- the zoom box -----------------------------------------------------------------------------------

TEST_F(AuthorFaults, TheZoomBoxShowsTheZoomInEffectAfterATypedFraction) {
    OpenSimple();
    struct Case {
        const char* Typed;
        double Scale;
        const char* Shown;
    };
    for (const Case& c : {Case{"12,5%", 0.125, "12,5%"}, Case{"33,333", 0.3333, "33,33%"}, Case{"80", 0.8, "80%"}}) {
        SCOPED_TRACE(c.Typed);
        Form->ScaleCB->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(Qt::Key_End);
        TestKit::Key(Qt::Key_Home, Qt::ShiftModifier);
        Type(c.Typed);
        TestKit::Key(Qt::Key_Return);
        TestKit::ProcessEvents();
        EXPECT_DOUBLE_EQ(Form->Scale, c.Scale);
        EXPECT_DOUBLE_EQ(Form->Workspace->GetScale(), c.Scale);
        EXPECT_EQ(Form->ScaleCB->GetText(), c.Shown);
    }
}

}  // namespace
