// Under a real window manager, two connections on one vys.mdb: the program's and another one
// that deletes the card the list highlights, the program not told. A real Down key then moves the
// list to the next card, the table's current one, and the gone card is no longer listed; a real
// click on Tisk on a card gone the same way says "Záznam je odstraněn." and opens no print window.
// A real double click on a row opens the card that row showed, though the list read again moves
// its row up under the pointer, and on a row whose card is gone it says so and opens nothing.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <string>
#include <vector>

#include "platform/gui/TestKit.h"
#include "app/UFVys.h"
#include "tests/app/AppFixture.h"
#include "tests/app/MainList.h"
#include "tests/app/x11/X11Fixture.h"
#include "tests/app/x11/X11Session.h"
#include "tests/grid/dbgrid/GridPoints.h"

using namespace apptest;

namespace {

class X11CardDeletedTest : public x11test::OnX11<AppTest> {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel) VALUES "
            "('2024/2025', '4.B', '4', 'Novák Jan', 'Horová'), ('2024/2025', '4.A', '4', 'Čermák Jiří', 'Horová'),"
            "('2023/2024', '4.B', '3', 'Adámková Eva', 'Malá'), ('2024/2025', '4.A', '4', 'Zelený Petr', 'Malá')");
    }
    static TdxDBGrid* Grid() { return FMain->dxDBGrid1; }
    static std::string Current() { return DM->QVys->FieldByName("Jmeno")->GetAsString(); }
    static std::string Name(TdxTreeListNode* n) {
        std::string s;
        if (n) Grid()->GetNodeString(n, FMain->dxDBGrid1Jmeno->GetIndex(), s);
        return s;
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (TdxTreeListNode* n = Grid()->GetFirstNode(); n; n = n->GetNext()) names.push_back(Name(n));
        return names;
    }
    // The other connection, and no reread.
    void DeleteElsewhere(const std::string& name) { Sql("DELETE FROM vysvedceni WHERE Jmeno = '" + name + "'"); }
};

TEST_F(X11CardDeletedTest, TheListGoesOnAfterAnotherConnectionDeletedTheHighlightedCard) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    const TPoint row = Grid()->ClientToScreen(gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, "Čermák Jiří"));
    x11test::ClickAt(row.X, row.Y);
    ASSERT_TRUE(TestKit::WaitFor([] { return Current() == "Čermák Jiří" && Grid()->Focused(); })) << Current();

    DeleteElsewhere("Čermák Jiří");
    x11test::PressKey("Down");
    ASSERT_TRUE(TestKit::WaitFor([] { return Current() == "Adámková Eva"; })) << Current();
    TestKit::ProcessEvents();
    EXPECT_EQ(Name(Grid()->GetFocusedNode()), "Adámková Eva");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Novák Jan", "Adámková Eva", "Zelený Petr"}));

    DeleteElsewhere("Adámková Eva");
    ExpectedBoxes = {"Záznam je odstraněn."};
    TModalScript script;  // a print window would be reported
    const TPoint tisk = FMain->bTisk->ClientToScreen(
        TPoint{FMain->bTisk->GetWidth() / 2, FMain->bTisk->GetHeight() / 2});
    x11test::ClickAt(tisk.X, tisk.Y);
    ASSERT_TRUE(TestKit::WaitFor([this] { return !Boxes.Texts().empty() && !QApplication::activeModalWidget(); }));
    TestKit::ProcessEvents();
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Novák Jan", "Zelený Petr"}));
    EXPECT_EQ(Name(Grid()->GetFocusedNode()), Current());
    EXPECT_EQ(TOtherConnection(DbFile).Count("vysvedceni"), 2);
}

TEST_F(X11CardDeletedTest, ADoubleClickOpensTheCardItsRowShowedAfterAnotherConnectionsDelete) {
    Start();
    ASSERT_TRUE(x11test::BringUp(FMain));
    auto rowOf = [](const std::string& name) {
        return Grid()->ClientToScreen(gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, name));
    };
    const TPoint first = rowOf("Novák Jan");
    x11test::ClickAt(first.X, first.Y);
    ASSERT_TRUE(TestKit::WaitFor([] { return Current() == "Novák Jan" && Grid()->Focused(); })) << Current();

    // The row below the gone card moves up under the pointer when the list is read again.
    const TPoint last = rowOf("Zelený Petr");
    DeleteElsewhere("Čermák Jiří");
    std::string opened;
    {
        TModalScript script;
        script.On("FVys", [&](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            opened = EditOf(f, "Jmeno")->GetText();
            Press(f->BitBtn1);
        });
        x11test::DoubleClickAt(last.X, last.Y);
        ASSERT_TRUE(TestKit::WaitFor([&] { return script.Done() && !QApplication::activeModalWidget(); }))
            << "no card editor opened";
    }
    EXPECT_EQ(opened, "Zelený Petr");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Novák Jan", "Adámková Eva", "Zelený Petr"}));

    // A row whose card is gone: said, nothing opened, the highlight where it was.
    const TPoint gone = rowOf("Adámková Eva");
    DeleteElsewhere("Adámková Eva");
    ExpectedBoxes = {"Záznam je odstraněn."};
    TModalScript script;  // a card editor would be reported
    x11test::DoubleClickAt(gone.X, gone.Y);
    ASSERT_TRUE(TestKit::WaitFor([this] { return !Boxes.Texts().empty() && !QApplication::activeModalWidget(); }));
    TestKit::ProcessEvents();
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Novák Jan", "Zelený Petr"}));
    EXPECT_EQ(Name(Grid()->GetFocusedNode()), "Zelený Petr");
    EXPECT_EQ(Current(), "Zelený Petr");
}

}  // namespace
