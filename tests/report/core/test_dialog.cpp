// Dialog pages and the objects on them, headless: the window mirrors the page, wrapped
// controls find their window parent, the window's events reach the page's script procedures
// (and only during a run), and dialog components keep their place as property data.

#include <gtest/gtest.h>

#include "platform/classes/Streams.h"
#include "platform/gui/Bitmaps.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Messages.h"
#include "platform/gui/StdCtrls.h"
#include "platform/gui/TestKit.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxDialog.h"
#include "report/core/frxDialogForm.h"
#include "report/core/frxDialogPage.h"
#include "report/core/frxReport.h"
#include "script/Interpreter.h"

namespace {
// A dialog control that wraps a TButton, so the tests can check parenting, geometry, captions and
// painting on an actual window control.
class TTestButtonControl : public TfrxDialogControl {
    KAROMIL_CLASS(TTestButtonControl, TfrxDialogControl)
public:
    // InitControl takes the freshly made button, and the tests later reach it through Control().
    explicit TTestButtonControl(TComponent* owner) : TfrxDialogControl(owner) { InitControl(new TButton(nullptr)); }
};
// A panel-backed control, used as a container so that a button owned by it shows nested window
// parenting.
class TTestPanelControl : public TfrxDialogControl {
    KAROMIL_CLASS(TTestPanelControl, TfrxDialogControl)
public:
    explicit TTestPanelControl(TComponent* owner) : TfrxDialogControl(owner) { InitControl(new TPanel(nullptr)); }
};

// Each test gets a fresh TfrxReport, and the pages, controls and data sets are created with that
// report (or a page) as owner.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestKit::EnsureApplication();
        // The static local runs script::Startup only once per process, however often SetUp runs;
        // the comma expression just gives the flag a value.
        static bool scripting = (script::Startup(), true);
        (void)scripting;
        Report.GetEngineOptions()->SilentMode = true;
    }
    TfrxReport Report;
};
}  // namespace

KAROMIL_IMPLEMENT_CLASS(TTestButtonControl, TfrxDialogControl)
KAROMIL_IMPLEMENT_CLASS(TTestPanelControl, TfrxDialogControl)

TEST_F(DialogTest, TheWindowTellsWhenTheUserStopsMovingOrSizingIt) {
    auto* page = new TfrxDialogPage(&Report);
    TfrxDialogForm* form = page->Form();
    int modified = 0;
    // Counts the OnModify calls and checks that each one comes from the form itself.
    form->OnModify = [&](TObject* sender) {
        EXPECT_EQ(sender, form);
        ++modified;
    };
    // WM_SIZE alone must not fire OnModify; only WM_EXITSIZEMOVE, which ends the move or size,
    // fires it, once.
    form->Perform(WM_SIZE, 0, 0);  // moving or sizing goes on
    EXPECT_EQ(modified, 0);
    form->Perform(WM_EXITSIZEMOVE);
    EXPECT_EQ(modified, 1);
}

TEST_F(DialogTest, PageMirrorsItselfOntoItsWindow) {
    auto* page = new TfrxDialogPage(&Report);
    TfrxDialogForm* form = page->Form();
    // A fresh page's window starts with key preview on and the button-face colour, and the page's
    // font is Tahoma.
    EXPECT_TRUE(form->GetKeyPreview());
    EXPECT_EQ(form->GetColor(), clBtnFace);
    EXPECT_EQ(page->GetFont()->GetName(), "Tahoma");
    page->SetCaption("Zadání údajů");
    // Page bounds are doubles and the window's are integers: 10.6 becomes 11, 20.4 becomes 20, and
    // 300.5 becomes 300 because a half rounds to the even neighbour.
    page->SetBounds(10.6, 20.4, 300.5, 200);
    page->SetColor(clWhite);
    page->GetFont()->SetSize(10);
    EXPECT_EQ(form->GetCaption(), "Zadání údajů");
    EXPECT_EQ(form->GetLeft(), 11);
    EXPECT_EQ(form->GetTop(), 20);
    EXPECT_EQ(form->GetWidth(), 300);  // half to even
    EXPECT_EQ(form->GetColor(), clWhite);
    EXPECT_EQ(form->GetFont()->GetSize(), 10);
    // The page keeps its unrounded value; rounding happens only on the way to the window.
    EXPECT_DOUBLE_EQ(page->GetLeft(), 10.6);

    // Until the page routes it to the script, the window refuses to close.
    bool canClose = true;
    // The handler is called directly with canClose preset to true, and it comes back false because
    // nothing routes it to a script yet.
    form->OnCloseQuery(form, canClose);
    EXPECT_FALSE(canClose);
}

TEST_F(DialogTest, ControlsFindTheirWindowParent) {
    auto* page = new TfrxDialogPage(&Report);
    auto* panel = new TTestPanelControl(page);
    // The button's window sits in the panel's window, and the panel's window sits in the page's
    // form.
    auto* button = new TTestButtonControl(panel);
    EXPECT_EQ(button->Control()->GetParent(), panel->Control());
    EXPECT_EQ(panel->Control()->GetParent(), page->Form());
    // Moving the button to the page moves its window straight onto the form.
    button->SetParent(page);
    EXPECT_EQ(button->Control()->GetParent(), page->Form());
    // Even a control with no owner gets a window parent: the hidden host form.
    TTestButtonControl loose(nullptr);
    EXPECT_EQ(loose.Control()->GetParent(), frxHiddenHostForm());

    button->SetLeft(10.6);
    EXPECT_DOUBLE_EQ(button->GetLeft(), 10.6);
    // This is the same rounding as the page's: the control keeps 10.6, and its window gets 11.
    EXPECT_EQ(button->Control()->GetLeft(), 11);
    button->SetVisible(false);
    EXPECT_FALSE(button->Control()->GetVisible());
    button->SetCaption("OK");
    EXPECT_EQ(button->Control()->GetText(), "OK");
    button->SetEnabled(false);
    EXPECT_FALSE(button->GetEnabled());
}

TEST_F(DialogTest, WindowEventsRunThePagesProceduresDuringARun) {
    auto* page = new TfrxDialogPage(&Report);
    page->SetName("DialogPage1");
    // Events are stored as procedure names, and the script's procedures of those names must exist
    // by the time PrepareScript runs.
    page->OnShow = "PageShow";
    page->OnKeyPress = "PageKey";
    page->OnCloseQuery = "PageClose";
    Report.GetScriptText()->SetText(
        "var Shown: Integer;\n"
        "procedure PageShow(Sender: TObject); begin Shown := Shown + 1; end;\n"
        "procedure PageKey(Sender: TObject; var Key: String); begin if Key = 'x' then Key := ''; end;\n"
        "procedure PageClose(Sender: TObject; var CanClose: Boolean); begin CanClose := True; end;\n"
        "begin end.");
    ASSERT_TRUE(Report.PrepareScript());
    page->InitDialog();
    TfrxDialogForm* form = page->Form();

    // Not running: nothing is called, the key passes.
    char32_t key = U'x';
    // Engine()->Running is false here, so PageKey is not called and 'x' comes back unchanged.
    form->OnKeyPress(form, key);
    EXPECT_EQ(key, U'x');

    Report.Engine()->Running = true;
    // The guard resets Running when the test body leaves, including through a failed ASSERT.
    auto stop = OnScopeExit([this] { Report.Engine()->Running = false; });
    form->OnKeyPress(form, key);
    // PageKey empties Key for 'x', which reaches the window as the null character, while 'y'
    // passes untouched.
    EXPECT_EQ(key, U'\0');  // the script swallowed it
    key = U'y';
    form->OnKeyPress(form, key);
    EXPECT_EQ(key, U'y');
    bool canClose = false;
    // PageClose sets CanClose, overturning the false passed in.
    form->OnCloseQuery(form, canClose);
    EXPECT_TRUE(canClose);

    // The hook stands in for the modal loop by setting mrOk at once, so ShowModal returns without
    // input; the second guard removes the hook again.
    SetShowModalHook([](TCustomForm* f) { f->SetModalResult(mrOk); });
    auto unhook = OnScopeExit([] { SetShowModalHook(nullptr); });
    EXPECT_EQ(page->ShowModal(), mrOk);
    EXPECT_EQ(form->GetFormStyle(), fsStayOnTop);
    // OnShow ran exactly once during ShowModal, so the script counter Shown reads 1.
    EXPECT_EQ(Report.Calc("Shown").AsInteger(), 1);
}

TEST_F(DialogTest, DialogComponentsKeepTheirPlaceOnlyInsideAReport) {
    auto* ds = new TfrxUserDataSet(&Report);
    ds->SetName("Rows");
    // A data set owned by the report writes its design position as a PropData entry.
    ds->SetBounds(10.4, 20.6, 50, 50);
    TMemoryStream ms;
    ds->SaveToStream(&ms);
    const std::string text(static_cast<const char*>(ms.Memory()), size_t(ms.Size()));
    EXPECT_NE(text.find("PropData="), std::string::npos) << text;

    ms.SetPosition(0);
    auto* copy = new TfrxUserDataSet(&Report);
    copy->LoadFromStream(&ms);
    // The loaded copy has whole-pixel positions: 10.4 becomes 10 and 20.6 becomes 21.
    EXPECT_DOUBLE_EQ(copy->GetLeft(), 10);
    EXPECT_DOUBLE_EQ(copy->GetTop(), 21);

    // With no owner, the data set writes no PropData at all.
    TfrxUserDataSet loose(nullptr);
    loose.SetName("Loose");
    TMemoryStream ms2;
    loose.SaveToStream(&ms2);
    const std::string text2(static_cast<const char*>(ms2.Memory()), size_t(ms2.Size()));
    EXPECT_EQ(text2.find("PropData="), std::string::npos) << text2;
}

TEST_F(DialogTest, DesignTimeDrawingOfComponentsAndControls) {
    TBitmap surface;
    surface.SetWidth(200);
    surface.SetHeight(120);
    surface.Canvas()->Brush()->SetColor(clWhite);
    // The white background makes any drawing show up as non-white pixels.
    surface.Canvas()->FillRect(Rect(0, 0, 200, 120));

    auto* page = new TfrxDialogPage(&Report);
    auto* ds = new TfrxUserDataSet(page);
    ds->SetName("Rows");
    // Zero width and height are given; after drawing, the width reads 28, and pixel (20, 20)
    // inside the icon has the button-face colour.
    ds->SetBounds(10, 10, 0, 0);
    ds->Draw(surface.Canvas(), 1, 1, 0, 0);
    EXPECT_DOUBLE_EQ(ds->GetWidth(), 28);
    EXPECT_EQ(surface.GetPixel(20, 20), ColorToRGB(clBtnFace));  // the icon's face
    EXPECT_EQ(surface.GetPixel(100, 100), clWhite);

    auto* button = new TTestButtonControl(page);
    button->SetBounds(100, 10, 60, 25);
    button->Draw(surface.Canvas(), 1, 1, 0, 0);
    // Point (130, 22) lies inside the button's bounds, 100 to 160 across and 10 to 35 down.
    EXPECT_NE(surface.GetPixel(130, 22), clWhite);  // the control painted itself there
}
