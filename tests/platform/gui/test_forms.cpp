// Forms: the modal loop and its results, keys that reach default and cancel buttons, Tab order,
// closing, positions, border styles, and stored window definitions.
#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <map>
#include <string>
#include <vector>

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gui/FormsTestUtil.h"

using namespace TestKit;
using formstest::RunModal;
using formstest::RunModalSteps;

namespace {

// A login-like dialog: two edits, OK (default) and Storno (cancel).
struct TDialog {
    TForm* Form;
    TEdit* Name;
    TEdit* Password;
    TButton* Ok;
    TButton* Cancel;
    // Creation order is the Tab order the key cases rely on: Name, Password, OK, Storno. From
    // Name, two Tabs reach OK, three reach Storno, and Shift+Tab wraps back to Storno. Every
    // control is owned and parented by Form, and the tests delete only Form.
    explicit TDialog(TComponent* owner) {
        Form = new TForm(owner);
        Form->SetBounds(0, 0, 300, 160);
        Form->SetCaption("Přihlášení");
        Name = new TEdit(Form);
        Name->SetParent(Form);
        Name->SetBounds(10, 10, 200, 22);
        Password = new TEdit(Form);
        Password->SetParent(Form);
        Password->SetBounds(10, 40, 200, 22);
        Password->SetPasswordChar(U'*');
        Ok = new TButton(Form);
        Ok->SetParent(Form);
        Ok->SetBounds(10, 100, 75, 25);
        Ok->SetCaption("OK");
        // OK ends the modal loop with mrOk. As the default button, it is also what Enter clicks
        // while an edit has the focus.
        Ok->SetModalResult(mrOk);
        Ok->SetDefault(true);
        Cancel = new TButton(Form);
        Cancel->SetParent(Form);
        Cancel->SetBounds(100, 100, 75, 25);
        Cancel->SetCaption("Storno");
        // Storno ends with mrCancel. As the cancel button, it is what Escape clicks, unless a test
        // turns this off.
        Cancel->SetModalResult(mrCancel);
        Cancel->SetCancel(true);
    }
};

// Owner is a parentless component that owns the dialogs of one test. TearDown processes pending
// events so that a close or release a test leaves queued runs before the next test starts.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override { ProcessEvents(); }
    TComponent Owner{nullptr};
};

TEST_F(FormsTest, KeysDriveTheDialogToItsResult) {
    struct Case {
        const char* Name;
        std::function<void(TDialog&)> Keys;
        TModalResult Expected;
        std::string Typed;
    };
    const Case cases[] = {
        {"Enter in an edit clicks the default button", [](TDialog&) { Key(Qt::Key_Return); }, mrOk, ""},
        {"Escape clicks the cancel button", [](TDialog&) { Key(Qt::Key_Escape); }, mrCancel, ""},
        {"typing, Tab, typing, Enter",
            [](TDialog&) {
                // Typing goes to Name, which has the focus first. Tab then moves the focus to
                // Password, so "x" lands there and Name ends as "já". Enter in Password still
                // clicks the default OK.
                Key(Qt::Key_J, Qt::NoModifier, "j");
                Key(Qt::Key_A, Qt::NoModifier, "á");
                Key(Qt::Key_Tab);
                Key(Qt::Key_X, Qt::NoModifier, "x");
                Key(Qt::Key_Return);
            },
            mrOk, "já"},
        {"Tab to the cancel button, Enter clicks it",
            [](TDialog&) {
                // Three Tabs put the focus on Storno. Enter on a focused button clicks that
                // button, not the default, so the result is mrCancel.
                Key(Qt::Key_Tab);
                Key(Qt::Key_Tab);
                Key(Qt::Key_Tab);
                Key(Qt::Key_Return);
            },
            mrCancel, ""},
        {"Space on the focused OK button",
            [](TDialog&) {
                // Two Tabs put the focus on OK. Space clicks the focused button.
                Key(Qt::Key_Tab);
                Key(Qt::Key_Tab);
                Key(Qt::Key_Space, Qt::NoModifier, " ");
            },
            mrOk, ""},
        {"Shift+Tab goes backwards to Storno",
            [](TDialog&) {
                // Backtab from Name, the first stop, wraps to the last stop in creation order,
                // Storno.
                Key(Qt::Key_Backtab, Qt::ShiftModifier);
                Key(Qt::Key_Return);
            },
            mrCancel, ""},
    };
    // Each case builds a fresh dialog and deletes it afterwards. Without the delete, all six would
    // stay owned by Owner, and shown, until the fixture ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialog d(&Owner);
        const TModalResult r = RunModal(d.Form, [&] { c.Keys(d); });
        EXPECT_EQ(r, c.Expected);
        EXPECT_EQ(d.Name->GetText(), c.Typed);
        EXPECT_FALSE(d.Form->GetVisible());
        delete d.Form;
    }
}

TEST_F(FormsTest, WindowManagerCloseGivesCancelAlsoWithoutCloseButton) {
    TDialog d(&Owner);
    // With no border icons there is no close button, yet a close request from the window system
    // must still end the loop with mrCancel.
    d.Form->SetBorderIcons({});
    const TModalResult r = RunModal(d.Form, [&] { d.Form->OuterWidget()->close(); });
    EXPECT_EQ(r, mrCancel);
    EXPECT_FALSE(d.Form->GetVisible());
    // Alt+F4 closes as well.
    TDialog d2(&Owner);
    d2.Form->SetBorderIcons({});
    const TModalResult r2 = RunModal(d2.Form, [&] { Key(Qt::Key_F4, Qt::AltModifier); });
    EXPECT_EQ(r2, mrCancel);
}

TEST_F(FormsTest, CloseQueryAndOnCloseCanKeepTheModalFormOpen) {
    TDialog d(&Owner);
    int asked = 0;
    // The first query gives asked = 1, so canClose is false and the form stays up. The second
    // gives asked = 2, so canClose is true.
    d.Form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    std::vector<std::string> log;
    d.Form->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    d.Form->OnHide = [&](TObject*) {
        log.push_back("hide");
        // The result handed back is read after OnHide.
        if (d.Form->GetModalResult() == mrOk) d.Form->SetModalResult(mrYes);
    };
    // The log shows OnClose runs before OnHide. r is mrYes because OnHide rewrote the mrOk left by
    // the OK button.
    const TModalResult r = RunModalSteps(d.Form,
        {
            [] { Key(Qt::Key_Return); },  // refused by CloseQuery
            [&] {
                EXPECT_TRUE(d.Form->GetVisible());
                Key(Qt::Key_Return);
            },
        });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(r, mrYes);
    EXPECT_EQ(log, (std::vector<std::string>{"close", "hide"}));
}

TEST_F(FormsTest, OnClickMayTakeTheResultBack) {
    TDialog d(&Owner);
    int clicks = 0;
    d.Ok->OnClick = [&](TObject*) {
        // Setting mrNone in the first click keeps the loop running. The second click leaves the
        // button's mrOk in place, so the loop ends.
        if (++clicks == 1) d.Form->SetModalResult(mrNone);
    };
    const TModalResult r = RunModalSteps(d.Form, {[] { Key(Qt::Key_Return); }, [] { Key(Qt::Key_Return); }});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(r, mrOk);
}

TEST_F(FormsTest, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
    // The message box of the application: Escape in OnKeyDown closes with mrCancel.
    TDialog d(&Owner);
    // With no cancel button, Escape would end nothing by itself. It only reaches OnKeyDown through
    // the key preview.
    d.Cancel->SetCancel(false);
    d.Form->SetKeyPreview(true);
    std::vector<int> seen;
    // Keys arrive as virtual key codes, so q and w are seen as 'Q' and 'W'.
    d.Form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        seen.push_back(key);
        if (key == VK_ESCAPE) {
            d.Form->SetModalResult(mrCancel);
            d.Form->Close();
        }
        // Home puts the caret before "q", so a Delete that reached the edit would leave "w".
        // Setting the key to 0 keeps the text "qw".
        if (key == VK_DELETE) key = 0;  // never reaches the edit
    };
    const TModalResult r = RunModal(d.Form, [&] {
        Key(Qt::Key_Q, Qt::NoModifier, "q");
        Key(Qt::Key_W, Qt::NoModifier, "w");
        Key(Qt::Key_Home);
        Key(Qt::Key_Delete);
        Key(Qt::Key_Escape);
    });
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(seen, (std::vector<int>{'Q', 'W', VK_HOME, VK_DELETE, VK_ESCAPE}));
    EXPECT_EQ(d.Name->GetText(), "qw");
}

TEST_F(FormsTest, OnKeyPressSubstitutesTheCharacter) {
    TDialog d(&Owner);
    // In this handler, "a" becomes "Á", "-" becomes 0 and is dropped, and "b" passes unchanged, so
    // the edit ends as "Áb". Escape ends the dialog through Storno, and its result is not checked.
    d.Name->OnKeyPress = [](TObject*, char32_t& key) {
        if (key == U'a') key = U'Á';
        if (key == U'-') key = 0;
    };
    RunModal(d.Form, [&] {
        Key(Qt::Key_A, Qt::NoModifier, "a");
        Key(Qt::Key_Minus, Qt::NoModifier, "-");
        Key(Qt::Key_B, Qt::NoModifier, "b");
        Key(Qt::Key_Escape);
    });
    EXPECT_EQ(d.Name->GetText(), "Áb");
}

TEST_F(FormsTest, ShowModalOfAVisibleFormRaises) {
    TDialog d(&Owner);
    d.Form->Show();
    // A form already shown cannot become modal. It is hidden afterwards so that it does not stay
    // on the screen past the test.
    EXPECT_THROW(d.Form->ShowModal(), EInvalidOperation);
    d.Form->Hide();
}

TEST_F(FormsTest, NestedModalLoopsEndInnerFirst) {
    TDialog outer(&Owner);
    TDialog inner(&Owner);
    TModalResult innerResult = mrNone;
    // The inner dialog runs its own modal loop inside the outer OK click. The hook presses Escape
    // there, so the inner dialog ends with mrCancel. Only after OnClick returns does the outer
    // loop see its mrOk.
    outer.Ok->OnClick = [&](TObject*) {
        SetShowModalHook([](TCustomForm*) { Key(Qt::Key_Escape); });
        innerResult = inner.Form->ShowModal();
    };
    const TModalResult r = RunModal(outer.Form, [&] { Key(Qt::Key_Return); });
    EXPECT_EQ(innerResult, mrCancel);
    EXPECT_EQ(r, mrOk);
}

// Each expected position is the area's corner plus half the room left over. For the owner case
// with host at 100,50 and size 400x300, a 200x100 form lands at left 100 + (400 - 200) / 2 = 200
// and top 50 + (300 - 100) / 2 = 150.
TEST_F(FormsTest, PositionCentresOnScreenOwnerOrMainForm) {
    const TRect work = Screen->WorkAreaRect();
    TForm* host = new TForm(&Owner);
    host->SetBounds(100, 50, 400, 300);
    host->Show();
    struct Case {
        TPosition Position;
        TRect Area;
    };
    const Case cases[] = {
        {poScreenCenter, work},
        {poDesktopCenter, work},
        {poOwnerFormCenter, host->GetBoundsRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Position));
        // Each probe form is owned by host. It is deleted before the next case so that only one is
        // shown at a time.
        TForm* f = new TForm(host);
        f->SetBounds(0, 0, 200, 100);
        f->SetPosition(c.Position);
        f->Show();
        EXPECT_EQ(f->GetLeft(), c.Area.Left + (c.Area.Width() - 200) / 2);
        EXPECT_EQ(f->GetTop(), c.Area.Top + (c.Area.Height() - 100) / 2);
        delete f;
    }
    // A form owned by no form centres on the screen when the main form is not shown.
    TForm* lone = new TForm(nullptr);
    lone->SetBounds(0, 0, 200, 100);
    lone->SetPosition(poOwnerFormCenter);
    lone->Show();
    EXPECT_EQ(lone->GetLeft(), work.Left + (work.Width() - 200) / 2);
    delete lone;
    // host goes last, after the lone form has been checked against the work area.
    delete host;
}

TEST_F(FormsTest, BorderStylesAndIconsBecomeWindowFlags) {
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        TFormStyle FormStyle;
        Qt::WindowFlags Has, HasNot;
        bool Fixed;
    };
    // Has lists flags that must all be set, and HasNot lists flags that must all be clear. Note
    // what the cases show. bsDialog drops the minimize button though the icons ask for it.
    // bsSingle with no icons keeps a title but loses the close button. bsNone ignores
    // biSystemMenu.
    const Case cases[] = {
        {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, fsNormal,
            Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint,
            Qt::WindowStaysOnTopHint, false},
        {bsDialog, {biSystemMenu, biMinimize, biMaximize}, fsNormal, Qt::WindowCloseButtonHint,
            Qt::WindowMinimizeButtonHint, true},
        {bsSingle, {}, fsNormal, Qt::WindowTitleHint, Qt::WindowCloseButtonHint, true},
        {bsNone, {biSystemMenu}, fsStayOnTop, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint,
            Qt::WindowCloseButtonHint, false},
        {bsToolWindow, {biSystemMenu}, fsNormal, Qt::Tool | Qt::WindowCloseButtonHint, Qt::WindowMaximizeButtonHint,
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Style));
        TForm f(nullptr);
        f.SetBounds(0, 0, 220, 120);
        f.SetBorderStyle(c.Style);
        f.SetBorderIcons(c.Icons);
        f.SetFormStyle(c.FormStyle);
        // The flags are read from the real window, so it must exist before the check.
        f.HandleNeeded();
        const Qt::WindowFlags flags = f.OuterWidget()->windowFlags();
        EXPECT_EQ(flags & c.Has, c.Has);
        EXPECT_EQ(flags & c.HasNot, Qt::WindowFlags());
        // A window whose minimum and maximum sizes are equal cannot be resized, which is what
        // Fixed expects.
        EXPECT_EQ(f.OuterWidget()->minimumSize() == f.OuterWidget()->maximumSize(), c.Fixed);
    }
}

TEST_F(FormsTest, CaptionIsTheWindowTitle) {
    TForm f(nullptr);
    f.SetCaption("Vysvědčení – žák");
    f.HandleNeeded();
    EXPECT_EQ(f.OuterWidget()->windowTitle().toStdString(), "Vysvědčení – žák");
    // An empty caption clears the title rather than leaving the old one.
    f.SetCaption("");
    EXPECT_TRUE(f.OuterWidget()->windowTitle().isEmpty());
}

TEST_F(FormsTest, FreeOnCloseReleasesAfterTheMessage) {
    TForm* f = new TForm(&Owner);
    bool destroyed = false;
    f->OnDestroy = [&](TObject*) { destroyed = true; };
    f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    ShowAndActivate(f);
    // With caFree, Close only queues the release. The form still exists until events are
    // processed.
    f->Close();
    EXPECT_FALSE(destroyed);
    ProcessEvents();
    EXPECT_TRUE(destroyed);
    // The freed form has also left its owner's component list.
    EXPECT_EQ(Owner.GetComponentCount(), 0);
}

TEST_F(FormsTest, ReleasedFormFreedByItsOwnerFirstIsNotFreedTwice) {
    TComponent* owner = new TComponent(nullptr);
    TForm* f = new TForm(owner);
    f->Release();
    // The owner frees the released form first. The queued release must then find nothing to free,
    // and the test passes by not crashing.
    delete owner;
    ProcessEvents();  // the pending deletion finds the form gone
    SUCCEED();
}

// A handler that closes its form with caFree and then asks through a message box: the box's
// loop must not free the form under the handler, neither for Qt's own push button nor for one
// of our windows; the form goes once the handler has returned.
TEST_F(FormsTest, FormFreedOnCloseOutlivesTheBoxItsOwnHandlerOpens) {
    for (const bool pushButton : {true, false}) {
        SCOPED_TRACE(pushButton ? "TButton" : "TPanel");
        TForm* f = new TForm(&Owner);
        f->SetBounds(0, 0, 200, 100);
        TControl* clicked = nullptr;
        if (pushButton) {
            auto* b = new TButton(f);
            b->SetCaption("Uložit");
            clicked = b;
        } else {
            auto* panel = new TPanel(f);
            panel->SetCaption("Uložit");
            clicked = panel;
        }
        clicked->SetParent(f);
        clicked->SetBounds(10, 10, 80, 25);
        bool destroyed = false;
        f->OnDestroy = [&](TObject*) { destroyed = true; };
        f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
        int answer = 0;
        // This starts as true, so the check fails if the click handler never ran.
        bool goneDuringTheBox = true;
        std::string caption;
        clicked->OnClick = [&](TObject* sender) {
            // Close with caFree queues the release before the box opens its own event loop. That
            // loop is where an early free would happen.
            f->Close();
            answer = Application->MessageBox("Změny jsou uloženy.", "Karomil", MB_OK);
            goneDuringTheBox = destroyed;
            // The handler's own control is still there to be read.
            caption = static_cast<TControl*>(sender)->GetText();
        };
        ShowAndActivate(f);
        {
            TBoxClicker clicker;
            // The point 40,12 lies inside the control's 80x25 bounds.
            SystemClick(clicked, TPoint{40, 12});
            EXPECT_EQ(clicker.Texts(), std::vector<std::string>{"Změny jsou uloženy."});
        }
        EXPECT_EQ(answer, IDOK);
        EXPECT_FALSE(goneDuringTheBox);
        EXPECT_EQ(caption, "Uložit");
        // The form goes only after the handler returns and the queued release is processed, so
        // this waits for it.
        EXPECT_TRUE(WaitFor([&] { return destroyed; }));
        EXPECT_EQ(Owner.GetComponentCount(), 0);
    }
}

TEST_F(FormsTest, FirstTabStopGetsTheFocusAndEventsComeInOrder) {
    TDialog d(&Owner);
    std::vector<std::string> log;
    d.Form->OnCreate = [&](TObject*) { log.push_back("create"); };
    d.Form->OnShow = [&](TObject*) { log.push_back("show"); };
    d.Form->OnActivate = [&](TObject*) { log.push_back("activate"); };
    d.Form->OnHide = [&](TObject*) { log.push_back("hide"); };
    d.Form->OnResize = [&](TObject*) { log.push_back("resize"); };
    // The second call must not fire OnCreate again. The log holds a single "create".
    d.Form->AfterConstruction();
    d.Form->AfterConstruction();  // once only
    RunModal(d.Form, [&] {
        EXPECT_EQ(d.Form->GetActiveControl(), d.Name);
        EXPECT_TRUE(d.Name->Focused());
        log.push_back("--");
        // The width change between "--" and Escape produces the second "resize", before "hide".
        d.Form->SetWidth(333);
        Key(Qt::Key_Escape);
    });
    // The window's creation sizes it before OnShow, as on Windows.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "resize", "show", "activate", "--", "resize", "hide"}));
}

TEST_F(FormsTest, ScrollableFormShowsItsBarForControlsBelowTheClientArea) {
    TForm f(nullptr);
    f.SetBounds(0, 0, 200, 150);
    TEdit* low = new TEdit(&f);
    low->SetParent(&f);
    // The edit's top at 400 is far below a client area under 150 high. Its width of 100 still
    // fits, so only the vertical bar appears.
    low->SetBounds(10, 400, 100, 22);
    ShowAndActivate(&f);
    ASSERT_TRUE(f.GetVertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(f.GetHorzScrollBar()->IsScrollBarVisible());
    // Scrolling by 200 moves the edit from 400 to 400 - 200 = 200.
    f.GetVertScrollBar()->SetPosition(200);
    EXPECT_EQ(f.GetVertScrollBar()->GetPosition(), 200);
    EXPECT_EQ(low->GetTop(), 200);
    // The position never passes the end of the content.
    f.GetVertScrollBar()->SetPosition(10000);
    EXPECT_EQ(low->GetTop() + low->GetHeight(), f.GetClientHeight());
    f.GetVertScrollBar()->SetPosition(0);
    EXPECT_EQ(low->GetTop(), 400);
    f.Hide();
}

// --- stored definitions -----------------------------------------------------------------------

class TDataModuleX : public TDataModule {
public:
    // The module is named "DMX", so TMainX's reference "DMX.DSVys" resolves to Source once this
    // constructor finishes.
    explicit TDataModuleX(TComponent* owner) : TDataModule(owner) {
        TFormLoader l(this);
        SetName("DMX");
        Source = l.Add<TComponent>("DSVys");
        l.Finish();
    }
    TComponent* Source;
};

class TLoadProbe : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<std::string>* Log = nullptr;
    void Loaded() override {
        // The log records whether csLoading is still set when Loaded runs. The test expects
        // "loading", so Loaded is called before the flag is cleared.
        if (Log) Log->push_back(GetName() + (GetComponentState().Contains(csLoading) ? " loading" : " done"));
        TEdit::Loaded();
    }
};

class TMainX : public TForm {
public:
    TMainX(TComponent* owner, std::vector<std::string>* log) : TForm(owner) {
        TFormLoader l(this);
        SetName("FMainX");
        SetCaption("Hlavní");
        A = l.Add<TLoadProbe>("EditA", this);
        A->Log = log;
        B = l.Add<TLoadProbe>("EditB", this);
        B->Log = log;
        // "EditB" names a component of this form and resolves at Finish, making B the active
        // control.
        l.Reference(this, "EditB", [this](TComponent* c) { SetActiveControl(static_cast<TWinControl*>(c)); });
        // "DMX.DSVys" names a component of another module, so it stays pending until a module
        // called DMX is finished.
        l.Reference(A, "DMX.DSVys", [this](TComponent* c) { Link = c; });
        // Until Finish, every added component stays in the loading state.
        EXPECT_TRUE(A->GetComponentState().Contains(csLoading));
        l.Finish();
    }
    TLoadProbe *A, *B;
    TComponent* Link = nullptr;
};

TEST_F(FormsTest, StoredDefinitionLoadsInOrderAndFixesUpAcrossModules) {
    std::vector<std::string> log;
    TMainX* main = new TMainX(&Owner, &log);
    EXPECT_EQ(log, (std::vector<std::string>{"EditA loading", "EditB loading"}));
    EXPECT_FALSE(main->A->GetComponentState().Contains(csLoading));
    EXPECT_EQ(main->GetActiveControl(), main->B);
    // The data module comes later: the reference waits for it.
    EXPECT_EQ(main->Link, nullptr);
    // Exactly one reference waits: the one to the data module, which does not exist yet.
    EXPECT_EQ(PendingReferenceCount(), 1);
    TDataModuleX* dm = new TDataModuleX(&Owner);
    EXPECT_EQ(main->Link, dm->Source);
    EXPECT_EQ(PendingReferenceCount(), 0);
    // The lookup is given the name in lower case and still finds "FMainX".
    EXPECT_EQ(FindGlobalComponent("fmainx"), main);
    delete main;
    delete dm;
}

TEST_F(FormsTest, WaitingReferenceGoesWithItsHolder) {
    std::vector<std::string> log;
    TMainX* main = new TMainX(&Owner, &log);
    EXPECT_EQ(PendingReferenceCount(), 1);
    // Deleting the form that holds the waiting reference removes that reference too. A later
    // module named DMX therefore has nothing to fix up in a freed form.
    delete main;
    EXPECT_EQ(PendingReferenceCount(), 0);
}

struct TProbeForm : TForm {
    // CreateForm fills this, and OnCreate copies whatever it holds at that moment.
    static inline TProbeForm* Instance = nullptr;
    TCustomForm* SeenInCreate = nullptr;
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        // SeenInCreate equal to the new form proves Instance was set before OnCreate ran.
        OnCreate = [this](TObject*) { SeenInCreate = Instance; };
    }
};

TEST_F(FormsTest, CreateFormSetsTheInstanceBeforeOnCreate) {
    TProbeForm* f = Application->CreateForm<TProbeForm>(&TProbeForm::Instance);
    EXPECT_EQ(f->SeenInCreate, f);
    delete f;
}
TEST_F(FormsTest, DataModuleOnCreateAfterConstruction) {
    TDataModule* dm = new TDataModule(&Owner);
    bool created = false;
    dm->OnCreate = [&](TObject*) { created = true; };
    // OnCreate is attached after the constructor, and it still fires from AfterConstruction.
    dm->AfterConstruction();
    EXPECT_TRUE(created);
    delete dm;
}


}  // namespace

namespace {
// A shown window stays where its bounds put it, framed or not: the position read back from the
// window system leaves out the frame just as the bounds do, so setting the same bounds again
// does not move it.
TEST_F(FormsTest, AShownWindowStaysWhereItsBoundsPutIt) {
    for (TFormBorderStyle style : {bsToolWindow, bsSizeToolWin, bsSingle, bsSizeable, bsNone}) {
        TForm form(nullptr);
        form.SetBorderStyle(style);
        form.SetFormStyle(fsStayOnTop);
        form.SetBounds(120, 90, 200, 100);
        // The window API shows the form without activating it, bypassing the form's own Show.
        ShowWindow(form.WindowHandle(), SW_SHOWNOACTIVATE);  // as a tool bar shows itself
        ProcessEvents();
        // Each round writes back the bounds just read. If the read-back position differed from the
        // bounds, for example by the frame, the window would drift a little more in every round,
        // and the final check would catch it.
        for (int round = 0; round < 3; ++round) {
            form.SetBounds(form.GetLeft(), form.GetTop(), form.GetWidth(), form.GetHeight());
            ProcessEvents();
        }
        EXPECT_EQ(form.GetLeft(), 120) << int(style);
        EXPECT_EQ(form.GetTop(), 90) << int(style);
        ShowWindow(form.WindowHandle(), SW_HIDE);
    }
}
}  // namespace

namespace {
// The order in which two windows come up and go, as the window system is asked.
class TShowLog : public QObject {
public:
    // Each widget is remembered under its name, and the filter then logs its show and hide events.
    void Watch(QWidget* w, const std::string& name) {
        FNames[w] = name;
        w->installEventFilter(this);
    }
    std::vector<std::string> Log;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide)
            Log.push_back(FNames[o] + (e->type() == QEvent::Show ? " shown" : " hidden"));
        // Returning false only observes: every event still reaches the widget.
        return false;
    }

private:
    std::map<QObject*, std::string> FNames;
};

// A window shown while the form that owns it is not on the screen comes up once, after its
// owner: shown first, the window system takes it for a window of its own (and stacks it below
// the owner at the owner's first click); shown and withdrawn and shown again, a busy window
// manager may leave it unmanaged. One hidden or freed meanwhile stays away; one shown while the
// owner is on the screen comes up at once; one taken off the screen through the window API
// (as a tool bar hides its window) stays off when its owner comes up again.
TEST_F(FormsTest, AWindowShownBeforeItsOwnerComesUpOnceAfterIt) {
    // Each case gives the log it expects and whether the owned window ends up on the screen.
    enum TCase { Waits, HiddenMeanwhile, FreedMeanwhile, OwnerFirst, WindowHidden };
    const struct {
        TCase Case;
        std::vector<std::string> Log;
        bool Up;
    } cases[] = {
        {Waits, {"owner shown", "owned shown"}, true},
        {HiddenMeanwhile, {"owner shown"}, false},
        {FreedMeanwhile, {"owner shown"}, false},
        {OwnerFirst, {"owner shown", "owned shown"}, true},
        {WindowHidden, {"owner shown", "owned shown", "owned hidden", "owner hidden", "owner shown"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Case));
        TForm owner(nullptr);
        owner.SetBounds(100, 100, 400, 300);
        // The owner has a window but is not shown, so an owned window shown now comes before its
        // owner.
        owner.HandleNeeded();
        auto* owned = new TForm(&owner);
        owned->SetBorderStyle(bsToolWindow);
        owned->SetBounds(150, 150, 120, 80);
        // Giving the owner's handle as parent window is what makes owner own this window for the
        // window system.
        owned->SetParentWindow(owner.GetHandle());
        owned->HandleNeeded();
        TShowLog log;
        log.Watch(owner.OuterWidget(), "owner");
        log.Watch(owned->OuterWidget(), "owned");
        // Only OwnerFirst and WindowHidden show the owner before the owned window.
        const bool ownerFirst = c.Case == OwnerFirst || c.Case == WindowHidden;
        if (ownerFirst) owner.Show();
        owned->Show();
        ProcessEvents();
        // Shown before its owner, the owned window must stay off the screen for now. Shown after
        // it, it must come up at once.
        EXPECT_EQ(owned->OuterWidget()->isVisible(), ownerFirst) << "before its owner";
        switch (c.Case) {
        case HiddenMeanwhile: owned->Hide(); break;
        case FreedMeanwhile:
            delete owned;
            owned = nullptr;
            break;
        case WindowHidden:
            // The window is taken off the screen through the window API, then the owner is hidden.
            // The form still counts itself visible, yet the log expects it to stay off when the
            // owner returns.
            ShowWindow(owned->WindowHandle(), SW_HIDE);
            owner.Hide();
            ProcessEvents();
            ASSERT_TRUE(owned->GetVisible());
            break;
        default: break;
        }
        // In OwnerFirst the owner is already up, so showing it again is skipped.
        if (c.Case != OwnerFirst) owner.Show();
        ProcessEvents();
        EXPECT_EQ(log.Log, c.Log);
        // A freed window has no widget left to check.
        if (owned) EXPECT_EQ(owned->OuterWidget()->isVisible(), c.Up);
        owner.Hide();
        ProcessEvents();
    }
}
}  // namespace
