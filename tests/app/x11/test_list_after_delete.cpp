// Under a real window manager: the class list filtered from the Třída header and sorted by a click
// on Jméno, a card deleted with Smazat › ANO; then Oprava opens the card the list highlights,
// and the list beside it holds the class's stored cards. $KAROMIL_SHOT_DIR keeps the screen with
// the list and the editor side by side, grabbed by an X client of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/UFVys.h"
#include "platform/gui/TestKit.h"
#include "tests/app/AppFixture.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

using namespace apptest;

namespace {

class X11ListTest : public x11test::OnX11<AppTest> {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel) VALUES "
            "('2024/2025', '4.B', '4.', 'Dalibor Kos', 'Horová'), ('2024/2025', '4.A', '4.', 'Tereza Plná', 'Malá'),"
            "('2024/2025', '2.B', '2.', 'Čeněk Nulový', 'Horová'), ('2024/2025', '2.B', '2.', 'Adam Nulový', 'Malá'),"
            "('2024/2025', '2.B', '2.', 'Bohumil Říha', 'Horová'), ('2023/2024', '2.B', '2.', 'Eliška Zedníková', "
            "'Horová')");
    }
    TdxDBGrid* Grid() const { return FMain->dxDBGrid1; }
    TPoint RowOf(const std::string& name) { return gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, name); }
    TPoint HeaderOf(TdxTreeListColumn* column) { return gridpoints::HeaderOf(Grid(), column, -10); }
    std::string Name(TdxTreeListNode* n) {
        std::string s;
        if (n) Grid()->GetNodeString(n, FMain->dxDBGrid1Jmeno->GetIndex(), s);
        return s;
    }
};

TEST_F(X11ListTest, AfterSmazatInAFilteredListOpravaOpensTheHighlightedCard) {
    Start();
    FMain->SetBounds(0, 0, 1024, 600);
    ASSERT_TRUE(x11test::BringUp(FMain));
    filterinput::Choose(Grid(), FMain->dxDBGrid1Trida, "2.B");
    TestKit::Click(Grid(), HeaderOf(FMain->dxDBGrid1Jmeno));
    TestKit::ProcessEvents();
    TestKit::Click(Grid(), RowOf("Čeněk Nulový"));
    TestKit::ProcessEvents();

    TModalScript script;
    script.On("FMessageBox", [](TCustomForm* form) { Press(static_cast<TFMessageBox*>(form)->YesButton); });
    Press(FMain->bDelete);
    ASSERT_TRUE(script.Done());
    std::vector<std::string> listed;
    for (TdxTreeListNode* n = Grid()->GetFirstNode(); n; n = n->GetNext()) listed.push_back(Name(n));
    EXPECT_EQ(listed, (std::vector<std::string>{"Adam Nulový", "Bohumil Říha", "Eliška Zedníková"}));
    const std::string highlighted = Name(Grid()->GetFocusedNode());

    std::string opened;
    script.On("FVys", [&](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        // Below the list's rows, so that the screen shows both.
        editor->SetBounds(
            1280 - editor->GetWidth(), 1024 - editor->GetHeight(), editor->GetWidth(), editor->GetHeight());
        ASSERT_TRUE(x11test::BringUp(editor));
        TestKit::ProcessEvents();
        ASSERT_TRUE(x11test::WindowManagerCaughtUp());
        TestKit::ProcessEvents();
        opened = dynamic_cast<TDBEdit*>(editor->FindComponent("Jmeno"))->GetText();
        x11test::ShotScreen("item1-filtered-list-after-smazat-and-oprava.png");
        Press(editor->BitBtn1);
    });
    Press(FMain->bEdit);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(opened, highlighted) << "Oprava opened another card than the list highlights";
    EXPECT_EQ(DM->QVys->FieldByName("Jmeno")->GetAsString(), highlighted);
}

// The 2023/2024 list from the year's drop-down, its picked row (Hana Veselá) moved to 2024/2025
// with Oprava: she leaves the list, and the highlighted row is the card the table stands on.
// The screen is kept in $KAROMIL_SHOT_DIR.
TEST_F(X11ListTest, OpravaOfTheRowAFilterPickedTakesItOutOfTheList) {
    Sql("UPDATE vysvedceni SET Jmeno = 'Hana Veselá', SkolniRok = '2023/2024', Trida = '3.A', Rocnik = '3.' "
        "WHERE Jmeno = 'Adam Nulový'");
    Start();
    FMain->SetBounds(0, 0, 1024, 600);
    ASSERT_TRUE(x11test::BringUp(FMain));
    filterinput::Choose(Grid(), FMain->dxDBGrid1SkolniRok, "2023/2024");
    ASSERT_EQ(Name(Grid()->GetFocusedNode()), "Hana Veselá");
    ASSERT_EQ(DM->QVys->FieldByName("Jmeno")->GetAsString(), "Hana Veselá");

    TModalScript script;
    script.On("FVys", [](TCustomForm* form) {
        auto* editor = static_cast<TFVys*>(form);
        // Keys typed before the window manager made the editor active reach no widget.
        ASSERT_TRUE(x11test::BringUp(editor));
        Type(dynamic_cast<TDBEdit*>(editor->FindComponent("SkolniRok")), "2024/2025");
        Press(editor->BitBtn2);
    });
    Press(FMain->bEdit);
    ASSERT_TRUE(script.Done());
    TestKit::ProcessEvents();
    std::vector<std::string> listed;
    for (TdxTreeListNode* n = Grid()->GetFirstNode(); n; n = n->GetNext()) listed.push_back(Name(n));
    EXPECT_EQ(listed, std::vector<std::string>{"Eliška Zedníková"});
    EXPECT_EQ(Name(Grid()->GetFocusedNode()), "Eliška Zedníková");
    EXPECT_EQ(DM->QVys->FieldByName("Jmeno")->GetAsString(), "Eliška Zedníková");
    ASSERT_TRUE(x11test::WindowManagerCaughtUp());
    TestKit::ProcessEvents();
    x11test::ShotScreen("item1-2023-2024-list-after-oprava-of-its-picked-row.png");
}

}  // namespace
