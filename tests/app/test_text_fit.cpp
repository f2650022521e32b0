// Every window of the application walked as the user meets it, with a card whose values are
// the longest the lists offer: no Czech caption or shown value is cut by its control.

#include "app/UFTisk.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/designer/frxDesgn.h"
#include "report/designer/frxDesignerOptions.h"
#include "tests/app/CardFixture.h"
#include "tests/common/TextFit.h"

namespace apptest {
namespace {

void ExpectWhole(TCustomForm* form, const std::string& where) {
    TestKit::ProcessEvents();
    EXPECT_EQ(testsupport::Joined(testsupport::CutTexts(form)), "") << where;
}

class TextFitTest : public AppTest {
protected:
    void PrepareDatabase() override {
        Sql("UPDATE Prefs SET SkolaNazev = 'Základní škola a mateřská škola Kostelní Hlavno', "
            "SkolaAdr1 = 'Kostelní Hlavno 112', SkolaAdr2 = '250 01 Brandýs nad Labem', IZO = '600123456'");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, Chovani, CelkHodnA) VALUES "
            "('2024/2025', '4.B', '4.', 'Čermák Jiří', 'Horová', 'Chování', 'prospěl(a) s vyznamenáním')");
    }
};

TEST_F(TextFitTest, EveryWindowShowsItsTextsWhole) {
    // A school office laptop's screen: the main window is drawn for 1024 px and would be cut to
    // the test platform's small default screen.
    Screen->SetWorkArea(Rect(0, 0, 1366, 728));
    auto restore = OnScopeExit([] { Screen->SetWorkArea(TRect{}); });
    Start();
    ExpectWhole(FMain, "FMain");
    TModalScript script;
    script.On("FVys", [](TCustomForm* form) {
        auto* f = static_cast<TFVys*>(form);
        for (TTabSheet* sheet : {f->TSStrana1, f->TSStrana2, f->TabSheet1}) {
            f->PageControl1->SetActivePage(sheet);
            ExpectWhole(f, "FVys " + sheet->GetCaption());
        }
        f->PageControl1->SetActivePage(f->TSStrana1);
        Press(f->BitBtn8);
        Press(f->BitBtn1);
    });
    script.On("FSelProskrt", [](TCustomForm* form) {
        ExpectWhole(form, "FSelProskrt");
        form->Close();
    });
    Press(FMain->bEdit);
    script.On("FNastaveni", [](TCustomForm* form) {
        ExpectWhole(form, "FNastaveni");
        Press(static_cast<TFNastaveni*>(form)->bNew);
        Press(static_cast<TFNastaveni*>(form)->BitBtn1);
    });
    script.On("FPredmet", [](TCustomForm* form) {
        ExpectWhole(form, "FPredmet");
        Press(static_cast<TFPredmet*>(form)->BitBtn1);
    });
    Press(FMain->bNastaveni);
    script.On("FSplashLogo", [](TCustomForm* form) {
        ExpectWhole(form, "FSplashLogo");
        form->Close();
    });
    Press(FMain->bInfo);
    script.On("FMessageBox", [](TCustomForm* form) {
        ExpectWhole(form, "FMessageBox");
        TestKit::Key(Qt::Key_Escape);
    });
    Press(FMain->bDelete);
    script.On("FTisk", [](TCustomForm* form) {
        ExpectWhole(form, "FTisk");
        Press(static_cast<TFTisk*>(form)->bStorno);
    });
    Press(FMain->bTisk);
    EXPECT_TRUE(script.Done());
}

// The designer opened on a card's template: its tool bars' boxes, the zoom list among them,
// show their texts and list their items whole.
class DesignerTextFitTest : public FilledCardTest {};

TEST_F(DesignerTextFitTest, TheDesignerShowsItsTextsAndListsWhole) {
    Screen->SetWorkArea(Rect(0, 0, 1366, 728));
    auto restore = OnScopeExit([] { Screen->SetWorkArea(TRect{}); });
    Start();
    bool shown = false;
    InPrintWindow([&](TFTisk* f) {
        // Looked at once the designer's loop runs.
        InDesigner(f, [&](TfrxDesignerForm* designer) {
            shown = designer->HandleAllocated() && designer->GetVisible();
            ExpectWhole(designer, "designer");
        });
    });
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace apptest
