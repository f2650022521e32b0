// The highlighted card stays on the screen and a list longer than a page fills the page after the
// commands that reorder or shorten the list under it: a value or a custom condition chosen from a
// header's drop-down, a header click, and an Oprava that moves the card in the sorted list. The
// list holds 300 cards, far more than a page.

#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "tests/app/AppFixture.h"
#include "tests/app/LongCardList.h"
#include "tests/app/MainList.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

// The 300 cards of LongCardList.h.
class ListInViewTest : public AppTest {
protected:
    void PrepareDatabase() override { Sql(LongCardListSql()); }
    void ClickHeader(const std::string& field) {
        TestKit::Click(Grid(), gridpoints::HeaderOf(Grid(), ColumnOf(field), -10));
        TestKit::ProcessEvents();
    }
    void PressKey(int key) {
        Grid()->SetFocus();
        TestKit::ProcessEvents();
        TestKit::Key(key);
        TestKit::ProcessEvents();
    }
    // "(Custom...)" in the column's drop-down, the operator that many steps down from "equals".
    void ChooseCustom(const std::string& field, int downs, const std::string& value) {
        bool asked = false;
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfmCustomDialog*>(form);
            ASSERT_NE(d, nullptr);
            asked = true;
            TypeCondition(d->OperatorCombo1, downs, value);
            Press(d->btnOK);
        });
        filterinput::Choose(Grid(), ColumnOf(field), "(Custom...)");
        SetShowModalHook(nullptr);
        EXPECT_TRUE(asked) << "no custom filter dialog";
    }
    // Oprava, the card's name typed over, OK.
    void Rename(const std::string& name) {
        TModalScript script;
        script.On("FVys", [&](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            Type(EditOf(f, "Jmeno"), name);
            Press(f->BitBtn2);
        });
        Press(FMain->bEdit);
        TestKit::ProcessEvents();
        EXPECT_TRUE(script.Done()) << "Oprava opened no editor";
    }

    // What the list shows, read from the rows the grid draws: their names, the highlighted one's
    // place among them (-1: not wholly drawn), the room left below the last row, and the rows
    // listed and scrolled away above the top.
    struct TSeen {
        std::vector<std::string> Drawn;
        int Highlighted = -1;
        int Gap = 0, RowHeight = 0, Room = 0;  // pixels
        int Listed = 0, Above = 0;
        std::string Current;  // the table's current card
    };
    TSeen Seen() {
        TSeen seen;
        TdxTreeListDrawInfo info;
        Grid()->CalcDrawInfo(info);
        int y = info.RowsRect.Top;
        for (const TdxTreeListRowDrawInfo& row : info.Rows) {
            if (!row.Node) continue;
            y += row.Height;
            if (row.Node == Grid()->GetFocusedNode() && y <= info.RowsRect.Bottom)
                seen.Highlighted = int(seen.Drawn.size());
            seen.Drawn.push_back(Text(row.Node, "Jmeno"));
            seen.RowHeight = row.Height;
        }
        seen.Gap = info.RowsRect.Bottom - y;
        seen.Room = info.RowsRect.Height();
        TCustomdxTreeList::FreeDrawInfo(info);
        seen.Listed = Grid()->GetAbsoluteCount();
        seen.Above = Grid()->GetTopIndex();
        seen.Current = DM->QVys->FieldByName("Jmeno")->GetAsString();
        return seen;
    }
    // The highlighted row is wholly drawn and is the table's current card; and no row scrolled
    // away above the top would fit in the room left below the last one.
    void ExpectInView(const std::string& where, const std::string& highlighted, int listed) {
        SCOPED_TRACE(where);
        const TSeen seen = Seen();
        EXPECT_EQ(seen.Listed, listed);
        EXPECT_GT(seen.Room, 10 * seen.RowHeight) << "the window has room for too few rows for the test";
        if (seen.Above > 0)
            EXPECT_LT(seen.Gap, seen.RowHeight) << seen.Drawn.size() << " rows drawn, " << seen.Above
                                                << " scrolled away above them, room for more below";
        ASSERT_GE(seen.Highlighted, 0) << "the highlighted row is not on the screen";
        EXPECT_EQ(seen.Drawn[size_t(seen.Highlighted)], highlighted);
        EXPECT_EQ(seen.Current, highlighted) << "the table's current card";
    }
};

// A filter choice with the last card highlighted: the card stays listed, and on the screen.
TEST_F(ListInViewTest, AFilterChoiceKeepsTheHighlightedCardOnTheScreen) {
    struct TCase {
        const char* Name;
        int Downs;  // -1: the value's row; else "(Custom...)", that many operators below "equals"
        const char* Value;
    } const cases[] = {
        {"Třída 4.B", -1, "4.B"},
        {"Třída (Custom...) equals 4.B", 0, "4.B"},
        {"Třída (Custom...) greater than 4.A", 2, "4.A"},
    };
    for (const TCase& c : cases) {
        Start();
        PressKey(Qt::Key_End);
        ExpectInView(std::string(c.Name) + ": End", "Jan 1299", 300);
        if (c.Downs < 0) filterinput::Choose(Grid(), ColumnOf("Trida"), c.Value);
        else ChooseCustom("Trida", c.Downs, c.Value);
        ExpectInView(c.Name, "Jan 1299", 75);
        ShutDown();
    }
}

// A header click sorts the list under the highlighted card: it stays on the screen, and the rows
// fill the page, also when the card it showed at the top moved towards the end.
TEST_F(ListInViewTest, AHeaderClickKeepsTheHighlightedCardOnTheScreenAndThePageFull) {
    Start();
    ClickHeader("Jmeno");
    ExpectInView("fresh start, Jméno", "Jan 1293 Bláha", 300);
    ClickHeader("Jmeno");
    ExpectInView("Jméno again (down)", "Jan 1293 Bláha", 300);
    ShutDown();

    // The top card goes to the end, the highlighted one near the start.
    Start();
    for (int i = 0; i < 3; ++i) PressKey(Qt::Key_Down);
    ClickHeader("Jmeno");
    ExpectInView("Down three times, Jméno", "Jan 1003", 300);
    ShutDown();

    Start();
    PressKey(Qt::Key_End);
    ClickHeader("Jmeno");
    ExpectInView("End, Jméno", "Jan 1299", 300);
    ClickHeader("Trida");
    ExpectInView("End, Jméno, Třída", "Jan 1299", 300);
    PressKey(Qt::Key_Home);
    ClickHeader("Jmeno");
    ExpectInView("Home, Jméno", "Jan 1293 Bláha", 300);
    ShutDown();
}

// Oprava renames the top card of the sorted list so that it sorts last: the page still fills,
// with the card highlighted at its end.
TEST_F(ListInViewTest, AnOpravaThatMovesTheTopCardToTheEndKeepsThePageFull) {
    Start();
    ClickHeader("Jmeno");
    PressKey(Qt::Key_Home);
    ExpectInView("Jméno, Home", "Jan 1001", 300);
    Rename("Žofie Žáková");
    ExpectInView("renamed to sort last", "Žofie Žáková", 300);
    EXPECT_EQ(Seen().Highlighted, int(Seen().Drawn.size()) - 1) << "the last card is the page's last row";
    ShutDown();
}

}  // namespace
}  // namespace apptest
