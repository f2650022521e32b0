// The list of cards and the card table agree after every command, with the list filtered through
// a header's drop-down or sorted by a header click or neither: the highlighted row is the table's
// current card, the card "Oprava" opens and the card "Tisk" prints; and the rows are exactly the
// stored cards that match, read from the database by a connection of its own.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/UFTisk.h"
#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "platform/rtl/ScopeGuard.h"
#include "report/core/frxMemoView.h"
#include "report/core/frxPreviewPages.h"
#include "report/core/frxPrinter.h"
#include "report/core/frxReport.h"
#include "report/output/frxPrintDialog.h"
#include "tests/app/CardFixture.h"
#include "tests/app/MainList.h"
#include "tests/common/OfficePrinter.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

// A condition chosen from a column's drop-down: the column's field and the value's row text; or,
// with Downs, "(Custom...)" with the operator that many steps down from "equals" and Value typed,
// which the database reads as Sql.
struct TFilter {
    const char* Field;
    const char* Value;
    int Downs = -1;
    const char* Sql = nullptr;
};

// Eight cards in four classes; the table's first card (Dalibor Kos, 4.B) is in none of the
// filters the cases choose but the teacher's.
class ListFollowsTableTest : public PrintWindowTest {
protected:
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        std::string sql =
            "INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, ReportFront, ReportBack) "
            "VALUES ";
        const char* const cards[][4] = {{"2024/2025", "4.B", "Dalibor Kos", "Horová"},
            {"2024/2025", "4.A", "Tereza Plná", "Malá"}, {"2024/2025", "2.B", "Čeněk Nulový", "Horová"},
            {"2024/2025", "2.B", "Adam Nulový", "Malá"}, {"2023/2024", "3.A", "Hana Veselá", "Malá"},
            {"2024/2025", "2.B", "Bohumil Říha", "Horová"}, {"2023/2024", "2.B", "Eliška Zedníková", "Horová"},
            {"2024/2025", "4.B", "Cyril Bláha", "Malá"}};
        for (size_t i = 0; i < std::size(cards); ++i)
            sql += std::string(i ? "," : "") + "('" + cards[i][0] + "', '" + cards[i][1] + "', '" + cards[i][1][0] +
                ".', '" + cards[i][2] + "', '" + cards[i][3] + "', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3')";
        Sql(sql);
        for (const char* t : filledcard::Templates)
            std::filesystem::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/" + t, Folder + "/" + t,
                std::filesystem::copy_options::overwrite_existing);
    }
    TPoint RowOf(const std::string& name) { return gridpoints::RowOf(Grid(), FMain->dxDBGrid1Jmeno, name); }
    TPoint HeaderOf(TdxTreeListColumn* column) { return gridpoints::HeaderOf(Grid(), column, -10); }
    // The rows as they must agree with the stored cards: in their order when the list is
    // sorted; unsorted, a new card's row stands where it was inserted, so by ID.
    std::vector<TCard> Listed(bool sorted) {
        std::vector<TCard> rows = Rows();
        if (!sorted)
            std::stable_sort(rows.begin(), rows.end(),
                [](const TCard& a, const TCard& b) { return std::stoi(a.Id) < std::stoi(b.Id); });
        return rows;
    }
    // The stored cards that match the filters, in the list's order (by name when sorted, else
    // as stored).
    std::vector<TCard> Stored(const std::vector<TFilter>& filters, bool sorted) {
        std::string where;
        for (const TFilter& f : filters)
            where += std::string(where.empty() ? " WHERE " : " AND ") +
                (f.Sql ? std::string(f.Sql) : std::string(f.Field) + " = '" + f.Value + "'");
        return StoredCards(DbFile, where + (sorted ? " ORDER BY Jmeno COLLATE CZECH, ID" : " ORDER BY ID"));
    }
    void Select(const std::string& name) {
        TestKit::Click(Grid(), RowOf(name));
        TestKit::ProcessEvents();
    }

    // The card "Oprava" opens (its ID and name as the editor shows it), left with "Storno".
    TCard Opened() {
        TCard opened;
        TModalScript script;
        script.On("FVys", [&](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            opened = {CurrentId(), EditOf(f, "SkolniRok")->GetText(), EditOf(f, "Trida")->GetText(),
                EditOf(f, "Jmeno")->GetText(), f->Ucitel->GetText()};
            Press(f->BitBtn1);
        });
        Press(FMain->bEdit);
        EXPECT_TRUE(script.Done()) << "Oprava opened no editor";
        return opened;
    }
    // The pupil "Tisk" › "Tisk vysvědčení" › OK prints: the name on the printed page, one job
    // more at the printer.
    std::string Printed() {
        std::string pupil = "<nothing printed>";
        const size_t jobs = Printers.Jobs().size();
        TModalScript script;
        AnswerHalfYear(script);
        script.On("frxPrintDialog", [](TCustomForm* form) { Press(static_cast<TfrxPrintDialog*>(form)->OkB); });
        InPrintWindow(
            [&](TFTisk* f) {
                Press(f->bPrint);
                TfrxCustomPreviewPages* pages = f->frxReport1->PreviewPages();
                for (int p = 0; pages && p < pages->GetCount(); ++p) {
                    TList* all = frxPageComponent(pages->GetPage(p))->GetAllObjects();
                    for (int i = 0; i < all->Count(); ++i)
                        if (auto* m = dynamic_cast<TfrxCustomMemoView*>(static_cast<TfrxComponent*>(all->Items(i))))
                            if (m->GetName() == "Jmeno") pupil = Trim(m->GetText());
                }
            },
            script);
        EXPECT_EQ(Printers.Jobs().size(), jobs + 1) << "no job printed";
        return pupil;
    }

    // The list and the table agree: (a) the highlighted row is the current card; (b) the rows
    // are the stored cards that match. Read without touching the window; with commands, then
    // also: the highlighted card is the one "Oprava" opens and "Tisk" prints, and the look
    // changed nothing.
    void ExpectAgreement(
        const std::vector<TFilter>& filters, bool sorted, const std::string& where, bool commands = false) {
        SCOPED_TRACE(where);
        const std::vector<TCard> rows = Listed(sorted), stored = Stored(filters, sorted);
        // KAROMIL_TEST_VERBOSE: each step's list beside the stored cards, for a reader.
        if (std::getenv("KAROMIL_TEST_VERBOSE")) {
            auto names = [](const std::vector<TCard>& cards) {
                std::string out;
                for (const TCard& c : cards) out += (out.empty() ? "" : ", ") + c.Jmeno + " (" + c.Trida + ")";
                return out;
            };
            std::printf("| %s | %s | %s | %s |\n", where.c_str(), names(Rows()).c_str(), names(stored).c_str(),
                Grid()->GetFocusedNode() ? CardOf(Grid()->GetFocusedNode()).Jmeno.c_str() : "-");
        }
        EXPECT_EQ(rows, stored) << "list:" << Show(rows) << "\nstored:" << Show(stored);
        EXPECT_EQ(filterinput::DrawnRows(Grid(), ColumnOf("Jmeno")).size(), rows.size()) << "rows drawn";
        TdxTreeListNode* focused = Grid()->GetFocusedNode();
        ASSERT_NE(focused, nullptr) << "no row highlighted";
        const TCard highlighted = CardOf(focused);
        EXPECT_EQ(highlighted.Id, CurrentId())
            << "highlighted " << highlighted.Jmeno << ", current " << DM->QVys->FieldByName("Jmeno")->GetAsString();
        if (!commands) return;
        const TCard opened = Opened();
        EXPECT_EQ(opened, highlighted) << "Oprava opened " << opened.Jmeno << ", highlighted " << highlighted.Jmeno;
        EXPECT_EQ(Printed(), highlighted.Jmeno) << "Tisk printed another pupil";
        // The look at it changed nothing.
        EXPECT_EQ(Listed(sorted), stored) << "after Oprava and Tisk";
        EXPECT_EQ(CardOf(Grid()->GetFocusedNode()).Id, highlighted.Id);
    }

    // The condition set through the column's header drop-down (and the custom dialog).
    void Apply(const TFilter& f) {
        if (f.Downs < 0) {
            filterinput::Choose(Grid(), ColumnOf(f.Field), f.Value);
            return;
        }
        bool asked = false;
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfmCustomDialog*>(form);
            ASSERT_NE(d, nullptr);
            asked = true;
            TypeCondition(d->OperatorCombo1, f.Downs, f.Value);
            Press(d->btnOK);
        });
        filterinput::Choose(Grid(), ColumnOf(f.Field), "(Custom...)");
        SetShowModalHook(nullptr);
        EXPECT_TRUE(asked) << "no custom filter dialog";
    }

    testsupport::TOfficePrinter Printers;
};

// The commands a case runs on the card of a name (the highlighted one).
enum class TStep { Delete, DeleteNo, New, Copy, EditSaved, EditCancelled, Settings };

struct TCase {
    const char* Name;
    std::vector<TFilter> Filters;
    bool Sorted;
    TStep Step;
    const char* Card;  // the card selected first
    const char* Field = nullptr;  // for Nové and Oprava: the field typed
    const char* Value = nullptr;  //   and its new value
};

TEST_F(ListFollowsTableTest, EveryCommandLeavesTheHighlightedRowTheCurrentCard) {
    using F = std::vector<TFilter>;
    const F none, trida{{"Trida", "2.B"}}, ucitel{{"Ucitel", "Horová"}}, rok{{"SkolniRok", "2024/2025"}},
        two{{"Trida", "2.B"}, {"Ucitel", "Horová"}}, custom{{"Jmeno", "D", 4, "Jmeno COLLATE CZECH < 'D'"}};
    const TCase cases[] = {
        {"Smazat, no filter", none, false, TStep::Delete, "Čeněk Nulový"},
        {"Smazat, sorted", none, true, TStep::Delete, "Čeněk Nulový"},
        {"Smazat, 2.B", trida, false, TStep::Delete, "Čeněk Nulový"},
        {"Smazat, 2.B sorted", trida, true, TStep::Delete, "Čeněk Nulový"},
        {"Smazat NE, 2.B sorted", trida, true, TStep::DeleteNo, "Čeněk Nulový"},
        {"Smazat, 2.B and Horová", two, false, TStep::Delete, "Bohumil Říha"},
        {"Smazat, Jméno < D (custom), sorted", custom, true, TStep::Delete, "Čeněk Nulový"},
        {"Nastavení, 2.B sorted", trida, true, TStep::Settings, "Čeněk Nulový"},
        {"Nastavení, Jméno < D (custom)", custom, false, TStep::Settings, "Bohumil Říha"},
        {"Nové, no filter", none, false, TStep::New, nullptr, "Trida", "2.B"},
        {"Nové, 2.B sorted, in the filter", trida, true, TStep::New, nullptr, "Trida", "2.B"},
        {"Nové, 2024/2025, outside the filter", rok, false, TStep::New, nullptr, "SkolniRok", "2025/2026"},
        {"Nové, 2.B sorted, outside the filter", trida, true, TStep::New, nullptr, "Trida", "3.A"},
        {"Kopie, no filter", none, false, TStep::Copy, "Adam Nulový"},
        {"Kopie, 2.B", trida, false, TStep::Copy, "Adam Nulový"},
        {"Kopie, 2.B sorted", trida, true, TStep::Copy, "Eliška Zedníková"},
        {"Oprava saved, sorted", none, true, TStep::EditSaved, "Adam Nulový", "Jmeno", "Zbyněk Nulový"},
        {"Oprava saved, 2.B sorted, stays", trida, true, TStep::EditSaved, "Adam Nulový", "Jmeno", "Zbyněk Nulový"},
        {"Oprava saved, 2.B, leaves", trida, false, TStep::EditSaved, "Čeněk Nulový", "Trida", "3.A"},
        {"Oprava saved, 2.B sorted, leaves", trida, true, TStep::EditSaved, "Bohumil Říha", "Trida", "3.A"},
        {"Oprava saved, Horová, leaves", ucitel, false, TStep::EditSaved, "Čeněk Nulový", "Ucitel", "Malá"},
        {"Oprava saved, Jméno < D (custom), leaves", custom, false, TStep::EditSaved, "Adam Nulový", "Jmeno",
            "Zbyněk Nulový"},
        {"Oprava cancelled, 2.B sorted", trida, true, TStep::EditCancelled, "Bohumil Říha", "Trida", "3.A"},
        {"Oprava cancelled, no filter", none, false, TStep::EditCancelled, "Bohumil Říha", "Jmeno", "X"},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // Each case on the eight cards, in a program started anew.
        ShutDown();
        std::filesystem::copy_file(KAROMIL_SHIPPED_DB, DbFile, std::filesystem::copy_options::overwrite_existing);
        PrepareDatabase();
        Start();
        if (std::getenv("KAROMIL_TEST_VERBOSE")) std::printf("| **%s** | | | |\n", k.Name);
        // The list as the case wants it: the conditions chosen from the headers' drop-downs, the
        // order by a click on the name's header.
        for (const TFilter& f : k.Filters) Apply(f);
        if (k.Sorted) {
            TestKit::Click(Grid(), HeaderOf(ColumnOf("Jmeno")));
            TestKit::ProcessEvents();
            ASSERT_EQ(ColumnOf("Jmeno")->GetSorted(), csUp);
        }
        if (k.Card) Select(k.Card);
        ExpectAgreement(k.Filters, k.Sorted, "before");

        TModalScript script;
        switch (k.Step) {
        case TStep::Delete:
        case TStep::DeleteNo:
            script.On("FMessageBox", [&](TCustomForm* form) {
                auto* box = static_cast<TFMessageBox*>(form);
                EXPECT_EQ(box->Msg->GetText(), std::string("Přejete si opravdu smazat vysvědčení ") + k.Card + "?");
                Press(k.Step == TStep::Delete ? box->YesButton : box->NoButton);
            });
            Press(FMain->bDelete);
            break;
        case TStep::New:
            script.On("FVys", [&](TCustomForm* form) {
                auto* f = static_cast<TFVys*>(form);
                for (auto [field, value] : std::vector<std::pair<std::string, std::string>>{{"SkolniRok", "2024/2025"},
                         {"Trida", "2.B"}, {"Jmeno", "Alena Nová"}, {"Ucitel", "Horová"}, {k.Field, k.Value}})
                    Type(EditOf(f, field), value);
                Press(f->BitBtn2);
            });
            Press(FMain->bNew);
            break;
        case TStep::Copy: Press(FMain->bCopy); break;
        case TStep::Settings:
            script.On("FNastaveni", [](TCustomForm* form) { Press(static_cast<TFNastaveni*>(form)->BitBtn2); });
            Press(FMain->bNastaveni);
            break;
        case TStep::EditSaved:
        case TStep::EditCancelled:
            script.On("FVys", [&](TCustomForm* form) {
                auto* f = static_cast<TFVys*>(form);
                Type(EditOf(f, k.Field), k.Value);
                Press(k.Step == TStep::EditSaved ? f->BitBtn2 : f->BitBtn1);
            });
            Press(FMain->bEdit);
            break;
        }
        EXPECT_TRUE(script.Done());
        ExpectAgreement(k.Filters, k.Sorted, "after", true);

        // Every filter cleared by its "(All)": every stored card once, none twice.
        for (const TFilter& f : k.Filters) filterinput::Choose(Grid(), ColumnOf(f.Field), "(All)");
        ExpectAgreement({}, k.Sorted, "filter cleared");
    }
}

// A filter that leaves the list empty highlights no card: Oprava, Kopie, Smazat and Tisk act on
// none (the table still stands on a card the list does not show), and Nové still works.
TEST_F(ListFollowsTableTest, AnEmptyListGivesTheCommandsNoCard) {
    Start();
    Apply({"Jmeno", "A", 4, nullptr});  // Jméno < A: no card
    ASSERT_EQ(Grid()->Count(), 0);
    ASSERT_FALSE(DM->QVys->IsEmpty());
    const int cards = TOtherConnection(DbFile).Count("vysvedceni");
    {
        TModalScript script;  // any window opened is reported
        for (TBitBtn* b : {FMain->bEdit, FMain->bCopy, FMain->bDelete, FMain->bTisk}) Press(b);
        TestKit::DblClick(Grid(), TPoint{300, Grid()->GetHeight() / 2});
        EXPECT_TRUE(script.Shown().empty());
    }
    EXPECT_EQ(TOtherConnection(DbFile).Count("vysvedceni"), cards);
    EXPECT_TRUE(Printers.Jobs().empty());
    TModalScript script;
    script.On("FVys", [](TCustomForm* form) { Press(static_cast<TFVys*>(form)->BitBtn1); });
    Press(FMain->bNew);
    EXPECT_TRUE(script.Done());
}

}  // namespace
}  // namespace apptest
