// Another program deletes or changes the card the main window highlights, and the main window is
// not told (no reread): every command of the window then goes on. A command that moves the
// highlight leaves it on the table's current card; a command on the card (Oprava, Kopie, Smazat,
// Tisk) that is gone says "Záznam je odstraněn." and changes nothing else; and where the program
// ran into the gone card the list is read again, so it lists the stored cards only.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/CardFixture.h"
#include "tests/app/MainList.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

enum class TCommand { Click, Down, Up, FilterIn, FilterOut, All, Header, Edit, Copy, Delete, Print, Settings };

struct TCase {
    const char* Name;
    TCommand Command;
    bool Deleted;  // the other program deletes the card, else renames it
};

const TCase kCases[] = {
    {"a click on another row", TCommand::Click, true},
    {"Down", TCommand::Down, true},
    {"Up", TCommand::Up, true},
    {"Třída drop-down, the card's class", TCommand::FilterIn, true},
    {"Třída drop-down, another class", TCommand::FilterOut, true},
    {"(All) with Třída 2.B on", TCommand::All, true},
    {"a click on the Jméno header", TCommand::Header, true},
    {"Oprava", TCommand::Edit, true},
    {"Kopie", TCommand::Copy, true},
    {"Smazat", TCommand::Delete, true},
    {"Tisk", TCommand::Print, true},
    {"Nastavení, then a click on another row", TCommand::Settings, true},
    {"renamed: a click on another row", TCommand::Click, false},
    {"renamed: Down", TCommand::Down, false},
    {"renamed: Třída drop-down, another class", TCommand::FilterOut, false},
    {"renamed: (All) with Třída 2.B on", TCommand::All, false},
    {"renamed: a click on the Jméno header", TCommand::Header, false},
    {"renamed: Oprava", TCommand::Edit, false},
    {"renamed: Smazat NE", TCommand::Delete, false},
    {"renamed: Tisk", TCommand::Print, false},
    {"renamed: Nastavení, then a click on another row", TCommand::Settings, false},
};

// Six cards, three of them in 2.B; Čeněk Nulový (2.B) is highlighted when the other program
// strikes, Adam Nulový is the row below him and Tereza Plná the row above.
class CardChangedElsewhereTest : public PrintWindowTest, public ::testing::WithParamInterface<TCase> {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        Sql(kSixCardsSql);
    }
    static std::vector<std::string> Names(const std::vector<TCard>& cards) {
        std::vector<std::string> names;
        for (const TCard& c : cards) names.push_back(c.Jmeno);
        return names;
    }
    std::vector<std::string> Listed() { return Names(Rows()); }
    std::vector<std::string> Stored(const std::string& where = "") {
        return Names(StoredCards(DbFile, where + " ORDER BY ID"));
    }
    void Click(const std::string& name) {
        TestKit::Click(Grid(), gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, name));
        TestKit::ProcessEvents();
    }
};

TEST_P(CardChangedElsewhereTest, EveryCommandGoesOnAndActsOnNoCardThatIsGone) {
    const TCase& k = GetParam();
    Start();
    if (k.Command == TCommand::All) filterinput::Choose(Grid(), FMain->dxDBGrid1Trida, "2.B");
    Click("Čeněk Nulový");
    ASSERT_EQ(DM->QVys->FieldByName("Jmeno")->GetAsString(), "Čeněk Nulový");
    const std::string id = TOtherConnection(DbFile).Value("SELECT ID FROM vysvedceni WHERE Jmeno = 'Čeněk Nulový'");
    // The other program, and no reread.
    if (k.Deleted) Sql("DELETE FROM vysvedceni WHERE ID = " + id);
    else Sql("UPDATE vysvedceni SET Jmeno = 'Čeněk Veselý' WHERE ID = " + id);
    const std::vector<std::string> before = Stored();

    const bool onTheCard = k.Command == TCommand::Edit || k.Command == TCommand::Copy ||
        k.Command == TCommand::Delete || k.Command == TCommand::Print;
    if (k.Deleted && onTheCard) ExpectedBoxes = {"Záznam je odstraněn."};
    TModalScript script;  // a window nobody expects is reported
    std::string where;  // the filter the list shows after the command
    switch (k.Command) {
    case TCommand::Click: Click("Adam Nulový"); break;
    case TCommand::Down:
    case TCommand::Up:
        Grid()->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(k.Command == TCommand::Down ? Qt::Key_Down : Qt::Key_Up);
        break;
    case TCommand::FilterIn:
    case TCommand::FilterOut:
        filterinput::Choose(Grid(), FMain->dxDBGrid1Trida, k.Command == TCommand::FilterIn ? "2.B" : "4.B");
        where = k.Command == TCommand::FilterIn ? " WHERE Trida = '2.B'" : " WHERE Trida = '4.B'";
        break;
    case TCommand::All: filterinput::Choose(Grid(), FMain->dxDBGrid1Trida, "(All)"); break;
    case TCommand::Header: TestKit::Click(Grid(), gridpoints::HeaderOf(Grid(), FMain->dxDBGrid1Jmeno, -10)); break;
    case TCommand::Edit:
        if (!k.Deleted)
            script.On("FVys", [](TCustomForm* form) {
                // The card as it is stored now.
                EXPECT_EQ(EditOf(static_cast<TFVys*>(form), "Jmeno")->GetText(), "Čeněk Veselý");
                Press(static_cast<TFVys*>(form)->BitBtn1);
            });
        Press(FMain->bEdit);
        break;
    case TCommand::Copy: Press(FMain->bCopy); break;
    case TCommand::Delete:
        if (!k.Deleted)
            script.On("FMessageBox", [](TCustomForm* form) { Press(static_cast<TFMessageBox*>(form)->NoButton); });
        Press(FMain->bDelete);
        break;
    case TCommand::Print:
        if (!k.Deleted) script.On("FTisk", [](TCustomForm* form) { Press(static_cast<TFTisk*>(form)->bStorno); });
        Press(FMain->bTisk);
        break;
    case TCommand::Settings:
        script.On("FNastaveni", [](TCustomForm* form) { Press(static_cast<TFNastaveni*>(form)->BitBtn2); });
        Press(FMain->bNastaveni);
        Click("Adam Nulový");
        break;
    }
    TestKit::ProcessEvents();
    EXPECT_TRUE(script.Done());

    // Nothing else changed: the stored cards are those the other program left.
    EXPECT_EQ(Stored(), before);
    // The highlighted row is the table's current card, and a card that is there: a header click
    // alone, which only orders the rows, is the one command that leaves the table where it was.
    ASSERT_NE(Grid()->GetFocusedNode(), nullptr);
    const std::string current = CurrentId();
    EXPECT_EQ(CardOf(Grid()->GetFocusedNode()).Id, current)
        << "highlighted " << Text(Grid()->GetFocusedNode(), "Jmeno") << ", current "
        << DM->QVys->FieldByName("Jmeno")->GetAsString();
    if (k.Command == TCommand::Header) return;
    EXPECT_EQ(TOtherConnection(DbFile).Count("vysvedceni WHERE ID = " + current), 1) << "the current card is gone";
    // The program ran into the gone card: the list is read again.
    if (k.Deleted) {
        const std::vector<std::string> listed = Listed();
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "Čeněk Nulový"), 0) << "the gone card is still listed";
        if (!where.empty() || k.Command == TCommand::All) EXPECT_EQ(listed, Stored(where));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CardChangedElsewhereTest, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<TCase>& info) {
        std::string name;
        for (const char* c = info.param.Name; *c; ++c)
            if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')) name += *c;
        return name;
    });

}  // namespace
}  // namespace apptest
