// The new-item window over the designer: the registered wizards listed with their pictures,
// the chosen one run after the window closed with OK, and the two empty-report wizards.
#include <stdexcept>

#include "platform/gui/Bitmaps.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ListView.h"
#include "platform/rtl/Exceptions.h"
#include "platform/db/Fields.h"
#include "platform/db/MemDataSet.h"
#include "report/core/frxDMPClass.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxOptions.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxRegistries.h"
#include "report/designer/frxNewItem.h"
#include "report/designer/frxStdWizard.h"
#include "tests/report/designer/DesignerFixture.h"

namespace {

// A wizard whose run fails: its error must reach whoever showed the window.
class TFailingWizard : public TfrxCustomWizard {
    // StaticClass(), which the last test hands to RegisterWizard and UnregisterWizard, is called
    // on this class.
    KAROMIL_CLASS(TFailingWizard, TfrxCustomWizard)
public:
    explicit TFailingWizard(TComponent* owner) : TfrxCustomWizard(owner) {}
    std::string GetDescription() const override { return "Chybný průvodce"; }
    // Execute throws instead of returning false, so the test that registers this wizard checks
    // that the Exception passes out of frxShowNewItemForm to its caller, and that the designer is
    // still unmodified afterwards.
    bool Execute() override { throw Exception("Průvodce selhal"); }
};
KAROMIL_IMPLEMENT_CLASS(TFailingWizard, TfrxCustomWizard)

// The designer calls an empty-report wizard makes, in order.
class TRecordingDesigner : public TfrxCustomDesigner {
public:
    // Built with no owner over a bare report, so frxMakeEmptyReport can be called on it without
    // opening the designer window.
    explicit TRecordingDesigner(TfrxReport* r) : TfrxCustomDesigner(nullptr, r, false) {}
    TStrings* GetCode() override { return nullptr; }
    std::string InsertExpression(const std::string& e) override { return e; }
    // Only Lock and ReloadReport append to Calls and the other overrides do nothing, so Calls
    // shows exactly the order of those two calls.
    void Lock() override { Calls.push_back("Lock"); }
    void ReloadPages(int) override {}
    void ReloadReport() override { Calls.push_back("ReloadReport"); }
    void UpdateDataTree() override {}
    void UpdatePage() override {}
    std::vector<std::string> Calls;
};

// Registers the standard wizards once for the whole suite, before any test opens the new-item
// window.
class NewItemTest : public DesignerTest {
protected:
    static void SetUpTestSuite() {
        DesignerTest::SetUpTestSuite();
        frxRegisterStdWizards();
    }
    // Clears the hook on teardown so that a hook which captured a test's locals by reference is
    // never called after they are gone, even when a failed ASSERT ended the test before its own
    // reset.
    ~NewItemTest() override { SetShowModalHook({}); }
    // Shows the window over the designer; drive picks an item and closes it.
    bool ShowNewItem(std::function<void(TfrxNewItemForm*)> drive) {
        // Only the new-item window is driven; any other modal form, such as a wizard's window,
        // gets no action from this hook.
        SetShowModalHook([drive](TCustomForm* f) {
            if (auto* form = dynamic_cast<TfrxNewItemForm*>(f)) drive(form);
        });
        // Returns frxShowNewItemForm's result: the tests expect true once a wizard has replaced
        // the report, and false after Cancel or after OK with nothing selected.
        return frxShowNewItemForm(Form.get());
    }
    static TListItem* ItemNamed(TfrxNewItemForm* form, const std::string& caption) {
        TListItems* items = form->ItemsLV->GetItems();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Item(i)->GetCaption() == caption) return items->Item(i);
        return nullptr;
    }
};

TEST_F(NewItemTest, ListsTheRegisteredWizardsWithTheirPictures) {
    Open();
    TfrxNewItemForm form(Form.get());
    TestKit::ShowAndActivate(&form);
    TListItems* items = form.ItemsLV->GetItems();
    // There is one list item per registered wizard, and there must be at least four because the
    // loop below indexes the first four.
    ASSERT_EQ(items->Count(), frxWizards()->Count());
    ASSERT_GE(items->Count(), 4);
    const char* captions[] = {"Standardní průvodce reportem", "Průvodce reportem pro jehl. tisk.", "Standardní report",
        "Report pro jehl. tisk."};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items->Item(i)->GetCaption(), captions[i]);
        EXPECT_EQ(items->Item(i)->GetImageIndex(), i);  // each entry's picture, added in turn
        // Each item's Data holds the wizard's registry item itself, in registry order.
        EXPECT_EQ(items->Item(i)->Data, frxWizards()->GetItem(i));
    }
    EXPECT_EQ(form.Images->GetWidth(), 22);
    EXPECT_EQ(form.Images->Count(), items->Count());
    EXPECT_EQ(form.ItemsLV->GetLargeImages(), form.Images);
    // No templates are offered: the templates tab is hidden and its list is empty.
    EXPECT_FALSE(form.TemplatesTab->GetTabVisible());
    EXPECT_EQ(form.TemplatesLV->GetItems()->Count(), 0);
    EXPECT_EQ(form.GetCaption(), "Nová položka");
    form.ItemsLV->SetFocus();
    form.ItemsLV->SetSelected(items->Item(0));
    TestKit::ProcessEvents();
    if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
        TestKit::Grab(&form).save(QString::fromUtf8(dir) + "/new-item.png");
}

TEST_F(NewItemTest, ADoubleClickRunsTheChosenEmptyWizardAfterTheWindowClosed) {
    struct Case {
        const char* Caption;
        bool DotMatrix;
    };
    // Each round starts from a page named Stranka holding one memo and the file name stara.fr3, so
    // a replaced report shows up as a single empty Page1 with no file name.
    for (const Case& c : {Case{"Standardní report", false}, Case{"Report pro jehl. tisk.", true}}) {
        TfrxReportPage* page = AddPage("Stranka");
        new TfrxMemoView(page);
        Report.FileName = "stara.fr3";
        Open();
        ASSERT_FALSE(Form->Modified);
        bool formGone = false;
        const bool changed = ShowNewItem([&](TfrxNewItemForm* form) {
            // Set from inside the hook, this records that the window was destroyed by the time
            // frxShowNewItemForm returned.
            form->OnDestroy = [&](TObject*) { formGone = true; };
            TListItem* item = ItemNamed(form, c.Caption);
            ASSERT_NE(item, nullptr);
            // The point 30 right and 12 down from the item rectangle's top-left corner lands on
            // the item, so the double click both chooses it and closes the window without OK.
            TestKit::DblClick(form->ItemsLV, Point(item->DisplayRect().Left + 30, item->DisplayRect().Top + 12));
        });
        EXPECT_TRUE(formGone);
        EXPECT_TRUE(changed) << c.Caption;
        EXPECT_TRUE(Form->Modified) << c.Caption;
        ASSERT_EQ(Report.GetPageCount(), 1);
        auto* built = dynamic_cast<TfrxReportPage*>(Report.GetPageAt(0));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetName(), "Page1");
        EXPECT_EQ(built->ChildCount(), 0);
        EXPECT_EQ(dynamic_cast<TfrxDMPPage*>(built) != nullptr, c.DotMatrix);
        EXPECT_EQ(Report.DotMatrixReport, c.DotMatrix);
        EXPECT_EQ(Report.FileName, "");
        // The designer shows the new report.
        EXPECT_EQ(Form->Page, built);
        // The designer is destroyed and the report cleared, so the next case starts again from
        // AddPage and Open.
        Form.reset();
        Report.Clear();
    }
}

TEST_F(NewItemTest, TheStandardWizardBuildsTheReportTheDesignerThenShows) {
    // A memory dataset with two string fields, wrapped as Vysvedceni in module DM; after the
    // wizard runs, the report's only dataset must be this one.
    TMemDataSet mem(nullptr);
    mem.FieldDefs()->Add("Jmeno", ftString, 20);
    mem.FieldDefs()->Add("Trida", ftString, 4);
    mem.Open();
    TDataModule module(nullptr);
    module.SetName("DM");
    auto* cards = new TfrxDBDataset(&module);
    cards->SetName("Vysvedceni");
    cards->SetDataSet(&mem);
    AddPage("Stranka");
    Open();
    SetShowModalHook([](TCustomForm* f) {
        if (auto* items = dynamic_cast<TfrxNewItemForm*>(f)) {
            // Item 0 is the standard report wizard, by the list order checked above; its window
            // then gets all fields added before Dokončit.
            items->ItemsLV->SetSelected(items->ItemsLV->GetItems()->Item(0));
            PressControl(items->OkB);
        } else if (auto* wizard = dynamic_cast<TfrxStdWizardForm*>(f)) {
            wizard->AddAllFieldsBClick(nullptr);
            PressControl(wizard->FinishB);
        }
    });
    EXPECT_TRUE(frxShowNewItemForm(Form.get()));
    SetShowModalHook({});
    EXPECT_TRUE(Form->Modified);
    ASSERT_EQ(Report.GetPageCount(), 1);
    EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Page1");
    EXPECT_EQ(Form->Page, Report.GetPageAt(0));  // reloaded by the designer
    ASSERT_EQ(Report.DataSets()->Count(), 1);
    EXPECT_EQ(Report.DataSets()->GetItem(0)->GetDataSet(), cards);
    EXPECT_EQ(Form->Tab->GetTabs()->Count(), 2);  // the code page and the new page
    Form.reset();
    Report.Clear();
}

TEST_F(NewItemTest, CancelOrNoChoiceRunsNothing) {
    AddPage("Stranka");
    Open();
    struct Case {
        const char* What;
        std::function<void(TfrxNewItemForm*)> Drive;
    };
    const Case cases[] = {
        {"cancel",
            [](TfrxNewItemForm* f) {
                // Item 2 is selected before Cancel, to show that a selection alone runs no wizard.
                f->ItemsLV->SetSelected(f->ItemsLV->GetItems()->Item(2));
                PressControl(f->CancelB);
            }},
        {"ok without an item", [](TfrxNewItemForm* f) { PressControl(f->OkB); }},
    };
    for (const Case& c : cases) {
        // Both cases return false and leave the flag unmodified and the single Stranka page in
        // place.
        EXPECT_FALSE(ShowNewItem(c.Drive)) << c.What;
        EXPECT_FALSE(Form->Modified) << c.What;
        ASSERT_EQ(Report.GetPageCount(), 1);
        EXPECT_EQ(Report.GetPageAt(0)->GetName(), "Stranka") << c.What;
    }
}

TEST_F(NewItemTest, AFailingWizardsErrorReachesTheCallerWithTheWindowGone) {
    AddPage("Stranka");
    Open();
    // The registration, with no picture, lasts for this test only; EXPECT_THROW catches the
    // exception, so the unregistration below still runs.
    frxWizards()->RegisterWizard(TFailingWizard::StaticClass(), nullptr, false);
    bool formGone = false;
    EXPECT_THROW(ShowNewItem([&](TfrxNewItemForm* form) {
        form->OnDestroy = [&](TObject*) { formGone = true; };
        TListItem* item = ItemNamed(form, "Chybný průvodce");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetImageIndex(), -1);  // registered without a picture
        form->ItemsLV->SetSelected(item);
        PressControl(form->OkB);
    }),
        Exception);
    frxWizards()->UnregisterWizard(TFailingWizard::StaticClass());
    EXPECT_TRUE(formGone);
    // The failed run leaves the designer unmodified.
    EXPECT_FALSE(Form->Modified);
}

// Calls frxMakeEmptyReport directly over a recording designer, outside any window; the report
// starts as a dot-matrix report with an old file name and one page.
TEST(EmptyReportWizard, ReplacesTheReportBetweenLockAndReload) {
    TestKit::EnsureApplication();
    TfrxReport report;
    auto* old = new TfrxReportPage(&report);
    old->SetName("Stranka");
    report.FileName = "stara.fr3";
    report.DotMatrixReport = true;
    TRecordingDesigner designer(&report);
    frxMakeEmptyReport(&designer, &report, false);
    // Lock comes before ReloadReport and nothing else is recorded: the report is replaced while
    // the designer is locked, and reloaded afterwards.
    EXPECT_EQ(designer.Calls, (std::vector<std::string>{"Lock", "ReloadReport"}));
    ASSERT_EQ(report.GetPageCount(), 1);
    EXPECT_EQ(report.GetPageAt(0)->GetName(), "Page1");
    // With false as the last argument, the rebuilt report is not dot matrix, though it was before.
    EXPECT_FALSE(report.DotMatrixReport);
    EXPECT_EQ(report.FileName, "");
    // The page has its defaults: 10 mm margins.
    EXPECT_EQ(static_cast<TfrxReportPage*>(report.GetPageAt(0))->LeftMargin, 10);
}

}  // namespace

// Opened from the designer's menu, the window shows every wizard's name whole: each line as
// painted fits the caption area of its cell, measured with the list's own font, no "…" ends
// one, and every cell lies inside the list.
TEST_F(NewItemTest, EveryWizardsNameShowsWholeBelowItsPicture) {
    Open();
    bool seen = false;
    SetShowModalHook([&](TCustomForm* f) {
        auto* form = dynamic_cast<TfrxNewItemForm*>(f);
        // The result is set to Cancel first, so the window closes without running a wizard even
        // when a check below fails or the form is some other window.
        f->SetModalResult(mrCancel);
        if (!form) return;
        seen = true;
        TListView* view = form->ItemsLV;
        TestKit::ProcessEvents();
        // A 1×1 bitmap's canvas, given the list's font, measures text in the same font the list
        // paints with.
        TBitmap measure(1, 1);
        TCanvas* c = measure.Canvas();
        c->Font()->Assign(view->GetFont());
        // The height of a string with a mark above and a descender below serves as the height of
        // one caption line.
        const int lineHeight = c->TextHeight("Áy");
        const int imageH = form->Images->GetHeight();
        const TSize cell = view->CellSize();
        TListItems* items = view->GetItems();
        ASSERT_GE(items->Count(), 4);
        for (int i = 0; i < items->Count(); ++i) {
            const std::string caption = items->Item(i)->GetCaption();
            SCOPED_TRACE(caption);
            // CaptionLines returns the caption as painted; joined with single spaces the lines
            // must rebuild the caption, so no word is cut or replaced by an ellipsis.
            const std::vector<std::string> lines = view->CaptionLines(items->Item(i));
            std::string joined;
            for (const std::string& line : lines) {
                joined += (joined.empty() ? "" : " ") + line;
                // The cell's caption area: its width less a margin of 2 on each side.
                EXPECT_LE(c->TextWidth(line), cell.cx - 4) << line;
            }
            EXPECT_EQ(joined, caption);
            // Picture, gaps and lines within the cell's height.
            EXPECT_LE(4 + imageH + 4 + int(lines.size()) * lineHeight + 4, cell.cy);
            const TRect r = items->Item(i)->DisplayRect();
            EXPECT_LE(r.Right, view->GetClientWidth());
            EXPECT_LE(r.Bottom, view->GetClientHeight());
        }
        if (const char* dir = std::getenv("KAROMIL_SHOT_DIR"))
            TestKit::Grab(form).save(QString::fromUtf8(dir) + "/new-item-whole.png");
    });
    // The window is opened through the menu over the laid-out designer; seen confirms that the
    // hook's checks actually ran.
    ChooseFromMenuBar(Form.get(), Form->NewItemCmd);
    EXPECT_TRUE(seen);
}
