// The main window's list checked against a model, as a person walks it: random steps through the
// real controls (rows clicked and double-clicked, keys, a header's drop-down, a header clicked,
// Nové, Oprava, Kopie, Smazat, Tisk with Ukázka před tiskem, Nastavení) and the changes that reach
// the table from elsewhere (a reread, another connection's insert, update or delete, also without
// a reread, and its delete of every card without one; the program's own edit, insert or delete
// through the dataset). After every step the list must agree with the stored cards read through a
// connection of its own: the rows are exactly the cards the filter lets through, row for row in
// the list's order (sorted: by the sorted column, equal values by ID; unsorted: by ID, the table's
// order, but for a card the program added since it last read the table, which stands where it was
// added, and for a sort taken off, which leaves the order it gave until the table is read again);
// one row is highlighted, it is the table's current card and it is on the screen (none when the
// list is empty); a list longer than a page fills the page.
// Cards another connection changed since the program last read the table may still show as read,
// or be gone, but only until the next press on the list (a row, a header, a drop-down) or command
// on a card (Oprava, Kopie, Smazat, Tisk): the program reads the list again first, so after such
// a step nothing is left out of the comparison. Keys read nothing again. A command acts on the
// highlighted card with its stored values, a press on a row on the card the row showed; a card
// that is gone says "Záznam je odstraněn.", one still stored but no longer listed says so in the
// program's own box, and neither opens anything. Each step is also held to what a person expects
// of the stored cards: Kopie adds exactly the card as stored at that moment, Oprava's OK writes
// the one field typed and nothing read before, Smazat removes exactly the highlighted card, and a
// step that writes nothing leaves every stored card as it was; the editor and the printed
// preview show the card's stored values; no other box comes. A walk that breaks it is shrunk to
// the fewest steps that still break it and printed with its seed. The walks found and the cases
// reported by hand stand below as fixed step lists.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "grid/dbgrid/dxDBGridFilterDialog.h"
#include "platform/rtl/Strings.h"
#include "report/output/frxPreviewForm.h"
#include "tests/app/CardFixture.h"
#include "tests/app/MainList.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

// The places of the fields in kCardFields, as the steps name them.
enum TFieldIndex { kRok, kTrida, kJmeno, kUcitel };
// The values a step names, by field.
const char* const kYears[] = {"2023/2024", "2024/2025", "2025/2026"};
const char* const kClasses[] = {"2.B", "3.A", "4.A", "4.B"};
const char* const kTeachers[] = {"Horová", "Malá", "Novák"};
const char* const kFirst[] = {"Adam", "Bohumil", "Cyril", "Čeněk", "Dalibor", "Eliška", "Hana", "Ivana", "Zbyněk"};
const char* const kLast[] = {"Kos", "Nulový", "Veselá", "Říha", "Bláha", "Plná", "Zedníková"};

// A condition of the custom dialog: the operator (its place in the dialog's list, from
// "equals") and the value typed, and a second pair joined by "or" (Or -1: none).
struct TCustom {
    int Op = 0;
    std::string Value;
    int Or = -1;
    std::string OrValue;
};

// One step of a walk, replayable: the values it names are kept, and a step that finds nothing to
// act on in a shorter walk (no row, no such value in the drop-down) does nothing. Each field has
// one meaning; a kind reads only the fields named beside it.
struct TAct {
    enum TKind {
        ClickRow,  // Row
        DoubleClick,  // Row, Field, Value, Yes (the editor's, as Edit)
        Key,  // KeyIndex
        Filter,  // Field, Value (the drop-down's row), Custom when Value is "(Custom...)"
        Header,  // Field, Ctrl
        New,  // Card, Yes
        Edit,  // Field, Value, Yes
        Copy,
        Delete,  // Yes
        Print,  // InWindow, Field, Value: Tisk, Ukázka před tiskem, Zavřít okno
        Settings,
        Reread,
        OtherInsert,  // Card
        OtherUpdate,  // Field, Value, Stored
        OtherDelete,  // Stored
        OtherUpdateUnread,  // Field, Value, Stored (-1 allowed)
        OtherDeleteUnread,  // Stored (-1 allowed)
        OtherInsertUnread,  // Card
        OtherDeleteAllUnread,
        DsEdit,  // Field, Value
        DsInsert,  // Card
        DsDelete
    } Kind = ClickRow;
    int Row = 0;  // a row's place in the list, taken modulo the rows listed
    int KeyIndex = 0;  // Up, Down, PgUp, PgDn, Home, End
    int Field = 0;  // a column, by kCardFields
    std::string Value;  // a field's new value, or the drop-down's row chosen
    TCustom Custom;  // the custom dialog's condition
    std::vector<std::string> Card;  // a new card's year, class, name and teacher
    // Another connection's card: its place among the stored cards by ID, taken modulo their
    // number; -1 the highlighted card.
    int Stored = 0;
    bool Ctrl = false;  // Ctrl held on the header (the sort removed)
    bool Yes = true;  // OK (else Storno), ANO (else NE)
    // What another connection does to the card while the print window is open, before Ukázka.
    enum TInWindow { Nothing, Sets, Deletes } InWindow = Nothing;

    std::string Describe() const {
        std::ostringstream o;
        auto card = [&] { return Card[0] + " " + Card[1] + " " + Card[2] + " " + Card[3]; };
        const std::string field = kCardFields[Field];
        switch (Kind) {
        case ClickRow: o << "click row " << Row; break;
        case DoubleClick:
            o << "double click row " << Row << ", " << field << " '" << Value << "'" << (Yes ? " OK" : " Storno");
            break;
        case Key: o << "key " << KeyName(KeyIndex); break;
        case Filter:
            o << field << " drop-down: " << Value;
            if (Value == "(Custom...)") {
                o << " " << dxFilterOperatorCaptions[Custom.Op] << " '" << Custom.Value << "'";
                if (Custom.Or >= 0) o << " or " << dxFilterOperatorCaptions[Custom.Or] << " '" << Custom.OrValue << "'";
            }
            break;
        case Header: o << (Ctrl ? "Ctrl+click" : "click") << " header " << field; break;
        case New: o << "Nové " << card() << (Yes ? " OK" : " Storno"); break;
        case Edit: o << "Oprava " << field << " '" << Value << "'" << (Yes ? " OK" : " Storno"); break;
        case Copy: o << "Kopie"; break;
        case Delete: o << "Smazat " << (Yes ? "ANO" : "NE"); break;
        case Print:
            o << "Tisk, ";
            if (InWindow == Sets) o << "other connection sets " << field << " '" << Value << "' of the card, ";
            if (InWindow == Deletes) o << "other connection deletes the card, ";
            o << "Ukázka před tiskem, Zavřít okno";
            break;
        case Settings: o << "Nastavení OK"; break;
        case Reread: o << "table reread"; break;
        case OtherInsert: o << "other connection inserts " << card() << ", reread"; break;
        case OtherUpdate:
            o << "other connection sets " << field << " '" << Value << "' of " << Target() << ", reread";
            break;
        case OtherDelete: o << "other connection deletes " << Target() << ", reread"; break;
        case OtherUpdateUnread:
            o << "other connection sets " << field << " '" << Value << "' of " << Target() << ", no reread";
            break;
        case OtherDeleteUnread: o << "other connection deletes " << Target() << ", no reread"; break;
        case OtherInsertUnread: o << "other connection inserts " << card() << ", no reread"; break;
        case OtherDeleteAllUnread: o << "other connection deletes every card, no reread"; break;
        case DsEdit: o << "program sets " << field << " '" << Value << "' through the dataset"; break;
        case DsInsert: o << "program inserts " << card() << " through the dataset"; break;
        case DsDelete: o << "program deletes the current card through the dataset"; break;
        }
        return o.str();
    }
    std::string Target() const {
        return Stored < 0 ? std::string("the highlighted card") : "stored card " + std::to_string(Stored);
    }
    static const char* KeyName(int k) {
        static const char* const names[] = {"Up", "Down", "PgUp", "PgDn", "Home", "End"};
        return names[k];
    }
};

// The condition one column's drop-down set.
struct TCondition {
    enum { Value, Blanks, Custom } Kind = Value;
    std::string Chosen;  // the value chosen (Value)
    TCustom Typed;  // the custom dialog's condition (Custom)
};

// The operators the custom dialog offers, as the database writes them.
const char* SqlOperator(int op) {
    static const char* const ops[] = {"=", "<>", ">", ">=", "<", "<="};
    return ops[op];
}

// The modal windows one step answers, counted: a window shown beyond them is one nobody expected.
struct TStepScript : TModalScript {
    size_t Due = 0;
    void On(const std::string& formName, TStep step) {
        ++Due;
        TModalScript::On(formName, std::move(step));
    }
};

class ListModelCheckTest : public FilledCardTest {
protected:
    // Cards in three years, four classes and three teachers (four without one): thirty, more than
    // the list shows at once, unless a fixture asks for more.
    int Cards = 30;
    void PrepareDatabase() override {
        Sql("DELETE FROM vysvedceni");
        std::string sql =
            "INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, ReportFront, ReportBack) VALUES ";
        for (int i = 0; i < Cards; ++i) {
            const std::string year = i == 0 ? "2023/2024"
                : i % 10 == 9               ? "2025/2026"
                                            : kYears[(i * 7) % 3 == 2 ? 1 : (i * 7) % 3];
            const std::string trida = kClasses[(i * 5) % 4];
            const std::string name = i == 0 ? "Hana Veselá"
                                            : std::string(kFirst[(i * 4) % 9]) + " " + kLast[(i * 3) % 7];
            const std::string teacher = i % 8 == 5 ? "NULL" : "'" + std::string(kTeachers[(i * 2 + i / 3) % 3]) + "'";
            sql += std::string(i ? "," : "") + "('" + year + "', '" + trida + "', '" + trida.substr(0, 2) + "', '" +
                name + "', " + teacher + ", 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3')";
        }
        Sql(sql);
        // The template Ukázka před tiskem prepares, beside the database.
        std::filesystem::copy_file(std::string(KAROMIL_TEMPLATE_DIR) + "/vysvedceni-predni.fr3",
            Folder + "/vysvedceni-predni.fr3", std::filesystem::copy_options::skip_existing);
    }

    TdxDBTreeListColumn* Column(int f) const { return ColumnOf(kCardFields[f]); }

    // --- the model: the conditions chosen and the order clicked ---------------------------------
    std::map<int, TCondition> Filters;
    int SortField = -1;
    bool SortDown = false;
    // The cards another connection changed since the program last read the table.
    std::set<std::string> Unread;
    // The cards the program added since it last read the table: unsorted, each stands where it
    // was added, until the table is read again.
    std::set<std::string> Placed;
    // The sort was taken off since the program last read the table: the rows keep the order it
    // gave them (taking a sort off sorts nothing), until the table is read again. Right after,
    // Unsorted holds the rows' order before the click.
    bool OrderKept = false;
    std::optional<std::vector<std::string>> Unsorted;

    void Restart() {
        ShutDown();
        std::filesystem::copy_file(KAROMIL_SHIPPED_DB, DbFile, std::filesystem::copy_options::overwrite_existing);
        PrepareDatabase();
        Start();
        Filters.clear();
        SortField = -1;
        SortDown = false;
        Unsorted.reset();
        LastTable.reset();
        ListReadAgain();
    }
    // The program read the table again: the list holds the stored cards, in the table's order.
    void ListReadAgain() {
        Unread.clear();
        Placed.clear();
        OrderKept = false;
    }
    // A press on the list or a command on a card: where another connection changed the database
    // since the table was read, the program reads it again before it acts.
    void ReadBeforeActing() {
        if (!Unread.empty()) ListReadAgain();
    }

    // --- what one step must leave, checked after it with the list ---------------------------------
    // The stored cards by ID, each as its columns' texts but the ID ('' for no value).
    using TTable = std::map<int, std::vector<std::string>>;
    std::vector<std::string> ColumnNames;
    TTable StoredTable() {
        TOtherConnection other(DbFile);
        if (ColumnNames.empty())
            for (const auto& r : other.Rows("PRAGMA table_info(vysvedceni)"))
                if (r[1] != "ID") ColumnNames.push_back(r[1]);
        std::string columns;
        for (const std::string& c : ColumnNames) columns += ", " + c;
        TTable table;
        for (auto& r : other.Rows("SELECT ID" + columns + " FROM vysvedceni")) {
            const int id = std::stoi(r[0]);
            r.erase(r.begin());
            table[id] = std::move(r);
        }
        return table;
    }
    size_t ColumnOfField(int f) const {
        return size_t(std::find(ColumnNames.begin(), ColumnNames.end(), kCardFields[f]) - ColumnNames.begin());
    }
    // The stored cards as the last step left them, where they were read then (a step through
    // the window reads them before it acts: one read instead of two).
    std::optional<TTable> LastTable;
    // The stored cards the step must leave (none: not looked at) ...
    std::optional<TTable> WantTable;
    // ... and one card more, a copy of this one, highlighted.
    std::optional<int> WantCopyOf;
    // The card highlighted after the step where it is listed then.
    std::optional<std::string> KeepHighlight;
    // What the step itself saw amiss (a window it waited for and did not come, the editor or the
    // preview on other values than stored).
    std::string StepFault;

    // Where two tables of stored cards differ.
    std::string Differences(const TTable& want, const TTable& got) const {
        std::ostringstream o;
        for (const auto& [id, row] : want) {
            const auto at = got.find(id);
            if (at == got.end()) {
                o << "\n    card " << id << " is gone";
                continue;
            }
            for (size_t c = 0; c < row.size(); ++c)
                if (row[c] != at->second[c])
                    o << "\n    card " << id << " " << ColumnNames[c] << " '" << at->second[c] << "', not '" << row[c]
                      << "'";
        }
        for (const auto& [id, row] : got)
            if (!want.count(id)) o << "\n    card " << id << " was added";
        return o.str();
    }
    // The stored cards against what the step must leave.
    std::string StoredAsWanted() {
        if (!WantTable) return "";
        std::ostringstream o;
        TTable got = StoredTable();
        LastTable = got;
        if (WantCopyOf) {
            std::vector<int> added;
            for (const auto& [id, row] : got)
                if (!WantTable->count(id)) added.push_back(id);
            if (added.size() != 1) {
                o << "\n    Kopie added " << added.size() << " cards";
            } else {
                o << Differences({{added[0], WantTable->at(*WantCopyOf)}}, {{added[0], got[added[0]]}});
                TdxTreeListNode* focused = Grid()->GetFocusedNode();
                if (!focused || CardOf(focused).Id != std::to_string(added[0]))
                    o << "\n    the copy " << added[0] << " is not highlighted";
                got.erase(added[0]);
            }
        }
        o << Differences(*WantTable, got);
        return o.str().empty() ? "" : "\n    stored, not as the step leaves them:" + o.str();
    }

    std::string Where() {
        std::string where;
        for (const auto& [f, c] : Filters) {
            const std::string col = kCardFields[f];
            std::string cond;
            switch (c.Kind) {
            case TCondition::Value: cond = col + " = '" + c.Chosen + "'"; break;
            case TCondition::Blanks: cond = "(" + col + " IS NULL OR " + col + " = '')"; break;
            case TCondition::Custom:
                // The grid orders no value before every value.
                cond = "(IFNULL(" + col + ", '') COLLATE CZECH " + SqlOperator(c.Typed.Op) + " '" + c.Typed.Value + "'";
                if (c.Typed.Or >= 0)
                    cond += " OR IFNULL(" + col + ", '') COLLATE CZECH " + SqlOperator(c.Typed.Or) + " '" +
                        c.Typed.OrValue + "'";
                cond += ")";
                break;
            }
            where += (where.empty() ? " WHERE " : " AND ") + cond;
        }
        return where;
    }
    // The stored cards the conditions let through, in the list's order: unsorted the table's, by
    // ID; sorted, by the sorted column's text in the locale's order, as the grid compares its
    // cells (no value as an empty text), and equal texts by ID upwards in either direction, as
    // the grid breaks ties by the record key.
    std::vector<TCard> Stored() {
        std::vector<TCard> cards = StoredCards(DbFile, Where() + " ORDER BY ID");
        if (SortField >= 0)
            std::stable_sort(cards.begin(), cards.end(), [this](const TCard& a, const TCard& b) {
                const int c = AnsiCompareStr(a.Field(SortField), b.Field(SortField));
                return SortDown ? c > 0 : c < 0;
            });
        return cards;
    }

    // Every way the list and the table may disagree, described; empty when they agree.
    std::string Violation() {
        std::ostringstream why;
        std::vector<TCard> stored = Stored();
        std::vector<TCard> rows = Rows();
        // A message box nobody expected (or one that did not come).
        if (Boxes.Texts() != ExpectedBoxes) {
            why << "\n    message boxes:";
            for (size_t i = 0; i < Boxes.Texts().size(); ++i)
                if (i >= ExpectedBoxes.size() || Boxes.Texts()[i] != ExpectedBoxes[i])
                    why << " '" << Boxes.Texts()[i] << "'";
            ExpectedBoxes = Boxes.Texts();
        }
        const size_t listed = rows.size();
        why << StoredAsWanted() << StepFault;
        if (KeepHighlight &&
            std::any_of(stored.begin(), stored.end(), [&](const TCard& c) { return c.Id == *KeepHighlight; })) {
            TdxTreeListNode* focused = Grid()->GetFocusedNode();
            if (!focused || CardOf(focused).Id != *KeepHighlight)
                why << "\n    card " << *KeepHighlight << " is listed and not highlighted";
        }
        WantTable.reset();
        WantCopyOf.reset();
        KeepHighlight.reset();
        StepFault.clear();
        auto leftOut = [](const std::set<std::string>& ids) {
            return [&ids](const TCard& c) { return ids.count(c.Id) != 0; };
        };
        rows.erase(std::remove_if(rows.begin(), rows.end(), leftOut(Unread)), rows.end());
        stored.erase(std::remove_if(stored.begin(), stored.end(), leftOut(Unread)), stored.end());
        // The same cards, each once, with the values stored ...
        auto byId = [](std::vector<TCard> list) {
            std::sort(list.begin(), list.end(),
                [](const TCard& a, const TCard& b) { return std::stoi(a.Id) < std::stoi(b.Id); });
            return list;
        };
        const bool same = byId(rows) == byId(stored);
        if (!same) why << "\n    the list holds:" << Show(rows) << "\n    the stored cards that match:" << Show(stored);
        // ... row for row in the stored order; unsorted, the cards added since the table was
        // last read may stand anywhere.
        if (same && SortField < 0) {
            rows.erase(std::remove_if(rows.begin(), rows.end(), leftOut(Placed)), rows.end());
            stored.erase(std::remove_if(stored.begin(), stored.end(), leftOut(Placed)), stored.end());
        }
        if (Unsorted) {
            std::vector<std::string> ids;
            for (const TCard& c : Rows()) ids.push_back(c.Id);
            if (ids != *Unsorted) why << "\n    the sort taken off moved the rows:" << Show(Rows());
            Unsorted.reset();
        }
        if (same && !(SortField < 0 && OrderKept) && rows != stored) {
            why << "\n    not in the order ";
            if (SortField < 0) why << "of the table (by ID)";
            else why << "of " << kCardFields[SortField] << (SortDown ? " down" : " up") << ", then by ID";
            why << ":" << Show(Rows()) << "\n    the stored order:" << Show(stored);
            if (SortField < 0 && !Placed.empty()) {
                why << "\n    (left out of it, added since the table was read:";
                for (const std::string& id : Placed) why << " " << id;
                why << ")";
            }
        }
        for (int f = 0; f < 4; ++f) {
            const TdxTreeListColumnSort want = f != SortField ? csNone : SortDown ? csDown : csUp;
            if (Column(f)->GetSorted() != want)
                why << "\n    " << kCardFields[f] << " sort mark " << int(Column(f)->GetSorted());
        }
        TdxTreeListNode* focused = Grid()->GetFocusedNode();
        if (listed == 0) {
            if (focused) why << "\n    a row is highlighted in an empty list";
        } else if (!focused) {
            why << "\n    no row highlighted";
        } else {
            const TCard h = CardOf(focused);
            if (h.Id != CurrentId())
                why << "\n    highlighted " << h.Id << " " << h.Jmeno << ", the table's current card " << CurrentId()
                    << " " << DM->QVys->FieldByName("Jmeno")->GetAsString();
            // Wholly on the screen; and the page full: no row scrolled away above the top would
            // fit in the room left below the last row drawn.
            TdxTreeListDrawInfo info;
            Grid()->CalcDrawInfo(info);
            bool shown = false;
            size_t drawn = 0;
            int y = info.RowsRect.Top;
            for (const TdxTreeListRowDrawInfo& r : info.Rows)
                if (r.Node) {
                    ++drawn;
                    y += r.Height;
                    shown = shown || (r.Node == focused && y <= info.RowsRect.Bottom);
                }
            const int room = info.RowsRect.Bottom - y;
            TCustomdxTreeList::FreeDrawInfo(info);
            if (!shown) why << "\n    the highlighted row " << h.Jmeno << " is not on the screen";
            const int top = Grid()->GetTopIndex();
            if (top > 0 && room >= Grid()->GetRowHeight(Grid()->GetAbsoluteNode(top - 1)))
                why << "\n    " << drawn << " rows drawn of " << listed << ", " << top
                    << " scrolled away above them, room for more below";
        }
        return why.str();
    }

    // --- the steps, as a person takes them --------------------------------------------------------
    void Reread() {
        DM->ReopenCards();
        ListReadAgain();
    }
    // The table's current card is one another connection deleted.
    bool CurrentGone() {
        return !DM->QVys->IsEmpty() &&
            TOtherConnection(DbFile).Value("SELECT COUNT(*) FROM vysvedceni WHERE ID = " + CurrentId()) == "0";
    }
    std::vector<std::string> StoredIds() {
        std::vector<std::string> ids;
        for (auto& r : TOtherConnection(DbFile).Rows("SELECT ID FROM vysvedceni ORDER BY ID")) ids.push_back(r[0]);
        return ids;
    }
    // The cards stored now that were not before the step: the program added them.
    void NotePlaced(const std::vector<std::string>& before) {
        for (const std::string& id : StoredIds())
            if (std::find(before.begin(), before.end(), id) == before.end()) Placed.insert(id);
    }
    static std::string Quoted(const std::string& s) { return "'" + s + "'"; }
    // The card stored with the ID, none when it is gone.
    std::optional<TCard> StoredCard(const std::string& id) {
        const std::vector<TCard> cards = StoredCards(DbFile, " WHERE ID = " + id);
        return cards.empty() ? std::nullopt : std::optional<TCard>(cards[0]);
    }
    // The card is stored and the filter lets it through: the list read again shows it.
    bool Listed(const std::string& id) {
        const std::string where = Where();
        return !StoredCards(DbFile, where + (where.empty() ? " WHERE" : " AND") + " ID = " + id).empty();
    }
    // Another connection's changes.
    void InsertElsewhere(const std::vector<std::string>& card) {
        Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, ReportFront, ReportBack) VALUES (" +
            Quoted(card[0]) + ", " + Quoted(card[1]) + ", " + Quoted(card[1].substr(0, 2)) + ", " + Quoted(card[2]) +
            ", " + Quoted(card[3]) + ", 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3')");
    }
    void ChangeElsewhere(const TAct& act, const std::string& id) {
        if (act.Kind == TAct::OtherDelete || act.Kind == TAct::OtherDeleteUnread || act.InWindow == TAct::Deletes)
            Sql("DELETE FROM vysvedceni WHERE ID = " + id);
        else
            Sql(std::string("UPDATE vysvedceni SET ") + kCardFields[act.Field] + " = " + Quoted(act.Value) +
                " WHERE ID = " + id);
    }
    // The middle of a row, scrolled to first as a person does before clicking it.
    static TPoint RowPoint(TdxTreeListNode* n) {
        n->MakeVisible();
        TRect r;
        Grid()->GetNodeRect(n, r);
        return TPoint{300, (r.Top + r.Bottom) / 2};
    }

    static constexpr const char* kGone = "Záznam je odstraněn.";
    // The program's own box saying text (a part of it), answered with a button.
    void ExpectBox(TStepScript& script, const std::string& text, TBitBtn* TFMessageBox::*answer) {
        script.On("FMessageBox", [this, text, answer](TCustomForm* form) {
            auto* box = static_cast<TFMessageBox*>(form);
            if (box->Msg->GetText().find(text) == std::string::npos)
                StepFault += "\n    the box says '" + box->Msg->GetText() + "', not '" + text + "'";
            Press(box->*answer);
        });
    }
    // The card a command or a double click means cannot be acted on: it is gone, or still stored
    // but no longer listed; the box that says which is expected. False when it can.
    bool SaysNotActedOn(TStepScript& script, const std::string& id) {
        if (!StoredCard(id)) ExpectedBoxes.push_back(kGone);
        else if (!Listed(id))
            ExpectBox(script, "Záznam mezitím změnil jiný program a seznam ho už neukazuje.", &TFMessageBox::OKButton);
        else return false;
        return true;
    }
    // The card editor opens on the card with its stored values; the field is typed, then OK or
    // Storno. OK stores the field typed and nothing else. A card stored without a teacher is not
    // saved until it has one: the warning is answered and the edit left with Storno.
    void AnswerEditor(TStepScript& script, const TAct& act, const std::string& id) {
        const TCard card = *StoredCard(id);
        const bool refused = act.Yes && act.Field != kUcitel && card.Ucitel.empty();
        if (act.Yes && !refused) (*WantTable)[std::stoi(id)][ColumnOfField(act.Field)] = act.Value;
        KeepHighlight = id;
        if (refused) ExpectBox(script, "", &TFMessageBox::OKButton);
        script.On("FVys", [this, act, card, refused](TCustomForm* form) {
            auto* f = static_cast<TFVys*>(form);
            auto text = [f](int field) { return EditOf(f, kCardFields[field])->GetText(); };
            const TCard shown{CurrentId(), text(kRok), text(kTrida), text(kJmeno), text(kUcitel)};
            if (shown != card)
                StepFault += "\n    the editor shows" + Show({shown}) + "\n    the card stored" + Show({card});
            Type(EditOf(f, kCardFields[act.Field]), act.Value);
            Press(act.Yes ? f->BitBtn2 : f->BitBtn1);
            if (refused) Press(f->BitBtn1);
        });
    }
    // The print window opened on the card: another connection changes or deletes the card when
    // the step says so, Ukázka před tiskem prepares the card's front with the values stored then,
    // or says the card is gone, or that the list no longer shows it (the table then stands on a
    // listed card), and shows nothing; the window is closed.
    void AnswerPrintWindow(TStepScript& script, const TAct& act, const std::string& id) {
        if (act.InWindow == TAct::Deletes) {
            ExpectedBoxes.push_back(kGone);
            WantTable->erase(std::stoi(id));
        } else {
            if (act.InWindow == TAct::Sets) (*WantTable)[std::stoi(id)][ColumnOfField(act.Field)] = act.Value;
            KeepHighlight = id;
        }
        script.On("FTisk", [this, &script, act, id](TCustomForm* form) {
            auto* f = static_cast<TFTisk*>(form);
            if (act.InWindow != TAct::Nothing) ChangeElsewhere(act, id);
            if (act.InWindow == TAct::Sets && !Listed(id)) {
                ExpectBox(
                    script, "Záznam mezitím změnil jiný program a seznam ho už neukazuje.", &TFMessageBox::OKButton);
            } else if (act.InWindow != TAct::Deletes) {
                AnswerHalfYear(script);
                ++script.Due;
                script.On("frxPreviewForm", [this, f, id](TCustomForm* preview) {
                    std::map<std::string, std::string> texts = Prepared(f->frxReport1);
                    const TCard card = StoredCard(id).value_or(TCard{});
                    const std::string shown = texts["SkolniRok"] + " | " + texts["Trida"] + " | " + texts["Jmeno"];
                    const std::string stored = "Školní rok " + card.Rok + " | " + card.Trida + " | " + card.Jmeno;
                    if (shown != stored)
                        StepFault += "\n    Ukázka shows '" + shown + "', card " + id + " stored '" + stored + "'";
                    Press(static_cast<TfrxPreviewForm*>(preview)->CancelB);
                });
            }
            Press(f->bPreview);
            Press(f->bStorno);
        });
    }

    // The custom dialog filled as a person does: the operator chosen with the keys, the value
    // typed, and a second condition joined by "or".
    void FillCustom(const TAct& act) {
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfmCustomDialog*>(form);
            ASSERT_NE(d, nullptr);
            TypeCondition(d->OperatorCombo1, act.Custom.Op, act.Custom.Value);
            if (act.Custom.Or >= 0) {
                TestKit::Click(d->rbOr, TPoint{6, d->rbOr->GetHeight() / 2});
                TypeCondition(d->OperatorCombo2, act.Custom.Or + 1, act.Custom.OrValue);  // below its empty row
            } else {
                // The dialog opens on the column's present condition: a second part it had goes.
                d->OperatorCombo2->SetFocus();
                TestKit::Key(Qt::Key_Home);
            }
            Press(d->btnOK);
        });
    }

    // Runs one step; false when it found nothing to act on.
    bool Run(const TAct& act) {
        TStepScript script;
        // The steps through the window write nothing but what they are for (Nové and the kinds
        // from another connection's insert on are changes from elsewhere, looked at by the list).
        if (act.Kind != TAct::New && act.Kind < TAct::OtherInsert) WantTable = LastTable ? *LastTable : StoredTable();
        LastTable.reset();
        switch (act.Kind) {
        case TAct::ClickRow:
        case TAct::DoubleClick: {
            const auto nodes = Nodes();
            if (nodes.empty()) return false;
            TdxTreeListNode* n = nodes[size_t(act.Row) % nodes.size()];
            const std::string card = CardOf(n).Id, highlighted = CurrentId();
            const TPoint at = RowPoint(n);
            ReadBeforeActing();
            // A press means the card its row showed; one that is not listed leaves the highlight.
            KeepHighlight = Listed(card) ? card : highlighted;
            if (act.Kind == TAct::ClickRow) {
                TestKit::Click(Grid(), at);
                break;
            }
            if (!SaysNotActedOn(script, card)) AnswerEditor(script, act, card);
            TestKit::DblClick(Grid(), at);
            break;
        }
        case TAct::Key: {
            static const int keys[] = {
                Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            Grid()->SetFocus();
            TestKit::ProcessEvents();
            TestKit::Key(keys[act.KeyIndex]);
            break;
        }
        case TAct::Filter: {
            ReadBeforeActing();
            TdxDBGridFilterPopupListBox* list = filterinput::ClickDropDownButton(Grid(), Column(act.Field));
            if (!list) return false;
            const int at = list->GetItems()->IndexOf(act.Value);
            if (at < 0) {
                TestKit::Key(Qt::Key_Escape);
                TestKit::ProcessEvents();
                return false;
            }
            if (act.Value == "(Custom...)") FillCustom(act);
            // A row below the list's end is scrolled to first, as with the wheel.
            if (list->ItemRect(at).Top < 0 || list->ItemRect(at).Bottom > list->GetClientHeight())
                list->SetTopIndex(at);
            const TRect r = list->ItemRect(at);
            TestKit::Click(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            SetShowModalHook(nullptr);
            if (act.Value == "(All)") Filters.erase(act.Field);
            else if (act.Value == "(Blanks)") Filters[act.Field] = {TCondition::Blanks, "", {}};
            else if (act.Value == "(Custom...)") Filters[act.Field] = {TCondition::Custom, "", act.Custom};
            else Filters[act.Field] = {TCondition::Value, act.Value, {}};
            break;
        }
        case TAct::Header: {
            KeepHighlight = CurrentId();
            // The rows as they stand when the header takes the click: read again first where
            // another connection changed the database.
            const bool stale = !Unread.empty();
            ReadBeforeActing();
            std::vector<std::string> ids;
            for (const TCard& c : stale ? Stored() : Rows()) ids.push_back(c.Id);
            TestKit::Click(Grid(), gridpoints::HeaderOf(Grid(), Column(act.Field), -10), Qt::LeftButton,
                act.Ctrl ? Qt::ControlModifier : Qt::NoModifier);
            if (act.Ctrl) {
                if (SortField == act.Field) {
                    SortField = -1;
                    OrderKept = true;
                    Unsorted = ids;
                }
            } else {
                SortDown = SortField == act.Field && !SortDown;
                SortField = act.Field;
            }
            break;
        }
        case TAct::New: {
            const std::vector<std::string> before = StoredIds();
            script.On("FVys", [&](TCustomForm* form) {
                auto* f = static_cast<TFVys*>(form);
                for (int i = 0; i < 4; ++i) Type(EditOf(f, kCardFields[i]), act.Card[size_t(i)]);
                Press(act.Yes ? f->BitBtn2 : f->BitBtn1);
            });
            Press(FMain->bNew);
            NotePlaced(before);
            break;
        }
        case TAct::Edit:
        case TAct::Copy:
        case TAct::Delete:
        case TAct::Print: {
            // A command on the highlighted card: the card as stored, after a reread where needed.
            if (Nodes().empty()) return false;
            const std::string card = CurrentId();
            ReadBeforeActing();
            const bool acts = !SaysNotActedOn(script, card);
            if (act.Kind == TAct::Edit) {
                if (acts) AnswerEditor(script, act, card);
                Press(FMain->bEdit);
            } else if (act.Kind == TAct::Copy) {
                if (acts) WantCopyOf = std::stoi(card);
                Press(FMain->bCopy);
                ListReadAgain();  // the table is opened again
            } else if (act.Kind == TAct::Delete) {
                if (acts) {
                    ExpectBox(script, "Přejete si opravdu smazat vysvědčení " + StoredCard(card)->Jmeno + "?",
                        act.Yes ? &TFMessageBox::YesButton : &TFMessageBox::NoButton);
                    // Either answer reads the table again and stands on its first card.
                    if (act.Yes) WantTable->erase(std::stoi(card));
                }
                ListReadAgain();  // the table is opened again
                Press(FMain->bDelete);
            } else {
                if (acts) AnswerPrintWindow(script, act, card);
                Press(FMain->bTisk);
                // Ukázka read the cards again after another connection's change in the window.
                if (acts && act.InWindow != TAct::Nothing) ListReadAgain();
            }
            break;
        }
        case TAct::Settings:
            script.On("FNastaveni", [](TCustomForm* form) { Press(static_cast<TFNastaveni*>(form)->BitBtn2); });
            Press(FMain->bNastaveni);
            break;
        case TAct::Reread: Reread(); break;
        case TAct::OtherInsert:
            InsertElsewhere(act.Card);
            Reread();
            break;
        case TAct::OtherUpdate:
        case TAct::OtherDelete: {
            const auto ids = StoredIds();
            if (ids.empty()) return false;
            ChangeElsewhere(act, ids[size_t(act.Stored) % ids.size()]);
            Reread();
            break;
        }
        case TAct::OtherUpdateUnread:
        case TAct::OtherDeleteUnread: {
            const auto ids = StoredIds();
            if (ids.empty() || (act.Stored < 0 && (Nodes().empty() || CurrentGone()))) return false;
            const std::string id = act.Stored < 0 ? CurrentId() : ids[size_t(act.Stored) % ids.size()];
            const std::optional<TCard> before = StoredCard(id);
            ChangeElsewhere(act, id);
            // A card given the value it holds is not changed: the database writes nothing (its
            // data version stays), so the program has nothing to read again and keeps its list.
            if (StoredCard(id) != before) Unread.insert(id);
            break;
        }
        case TAct::OtherInsertUnread:
            InsertElsewhere(act.Card);
            Unread.insert(TOtherConnection(DbFile).Value("SELECT MAX(ID) FROM vysvedceni"));
            break;
        case TAct::OtherDeleteAllUnread: {
            const auto ids = StoredIds();
            if (ids.empty()) return false;
            Sql("DELETE FROM vysvedceni");
            Unread.insert(ids.begin(), ids.end());
            break;
        }
        case TAct::DsEdit:
            if (Nodes().empty() || CurrentGone()) return false;
            DM->QVys->Edit();
            DM->QVys->FieldByName(kCardFields[act.Field])->SetAsString(act.Value);
            DM->QVys->Post();
            break;
        case TAct::DsInsert: {
            const std::vector<std::string> before = StoredIds();
            DM->QVys->Insert();
            for (int i = 0; i < 4; ++i) DM->QVys->FieldByName(kCardFields[i])->SetAsString(act.Card[size_t(i)]);
            DM->QVys->FieldByName("ReportFront")->SetAsString("vysvedceni-predni.fr3");
            DM->QVys->FieldByName("ReportBack")->SetAsString("vysvedceni-zadni.fr3");
            DM->QVys->Post();
            NotePlaced(before);
            break;
        }
        case TAct::DsDelete:
            if (Nodes().empty() || CurrentGone()) return false;
            DM->QVys->Delete();
            break;
        }
        TestKit::ProcessEvents();
        if (!script.Done()) StepFault += "\n    a window the step waits for was not shown";
        if (script.Shown().size() > script.Due) {
            StepFault += "\n    windows shown:";
            for (const std::string& name : script.Shown()) StepFault += " " + name;
        }
        return true;
    }

    // --- random walks ------------------------------------------------------------------------------
    struct TRandom {
        uint64_t State;
        int Below(int n) {
            State = State * 6364136223846793005ULL + 1442695040888963407ULL;
            return int((State >> 33) % uint64_t(n));
        }
        template <size_t N>
        const char* Of(const char* const (&a)[N]) {
            return a[Below(int(N))];
        }
    };
    // A value of a field, as the cards hold them.
    static std::string RandomValue(TRandom& r, int field) {
        switch (field) {
        case kRok: return r.Of(kYears);
        case kTrida: return r.Of(kClasses);
        case kJmeno: return std::string(r.Of(kFirst)) + " " + r.Of(kLast);
        default: return r.Of(kTeachers);
        }
    }
    // A step chosen at random from what the window shows now (the drop-down's rows are read from
    // the list it opens, which is closed again: a press on the list like any other).
    TAct Choose(TRandom& r) {
        TAct a;
        const int pick = r.Below(118);
        auto card = [&] {
            std::vector<std::string> c;
            for (int f = 0; f < 4; ++f) c.push_back(RandomValue(r, f));
            // Half the new cards inside a filtered column's condition when it names a value.
            for (const auto& [f, cond] : Filters)
                if (cond.Kind == TCondition::Value && r.Below(2)) c[size_t(f)] = cond.Chosen;
            return c;
        };
        // A value of a field; half the time the one its filter chose (a name only where asked).
        auto valueFor = [&](int field, bool name) {
            std::string value = RandomValue(r, field);
            if ((name || field != kJmeno) && Filters.count(field) && Filters[field].Kind == TCondition::Value &&
                r.Below(2))
                value = Filters[field].Chosen;
            return value;
        };
        // The card editor's answer: a field typed, OK or Storno.
        auto typed = [&] {
            a.Field = r.Below(4);
            a.Value = valueFor(a.Field, false);
            a.Yes = r.Below(4) != 0;
        };
        // Another connection's change of a column a filter or the sort is on, three times in four
        // where there is one: it moves the card into or out of the list, or along it.
        auto changed = [&] {
            std::vector<int> watched;
            for (const auto& [f, cond] : Filters) watched.push_back(f);
            if (SortField >= 0 && !Filters.count(SortField)) watched.push_back(SortField);
            a.Field = !watched.empty() && r.Below(4) ? watched[size_t(r.Below(int(watched.size())))] : r.Below(4);
            a.Value = valueFor(a.Field, true);
        };
        if (pick < 14) {
            a.Kind = TAct::ClickRow;
            a.Row = r.Below(64);
        } else if (pick < 20) {
            a.Kind = TAct::DoubleClick;
            a.Row = r.Below(64);
            typed();
        } else if (pick < 32) {
            a.Kind = TAct::Key;
            a.KeyIndex = r.Below(6);
        } else if (pick < 48) {
            a.Kind = TAct::Filter;
            a.Field = r.Below(4);
            const int kind = r.Below(10);
            if (kind == 0) a.Value = "(Blanks)";
            else if (kind <= 2) a.Value = "(All)";
            else if (kind == 3) {
                a.Value = "(Custom...)";
                a.Custom.Op = r.Below(6);
                a.Custom.Value = RandomValue(r, a.Field);
                if (r.Below(2)) {
                    a.Custom.Or = r.Below(6);
                    a.Custom.OrValue = RandomValue(r, a.Field);
                }
            } else {
                // A value the drop-down offers now.
                ReadBeforeActing();
                TdxDBGridFilterPopupListBox* list = filterinput::ClickDropDownButton(Grid(), Column(a.Field));
                std::vector<std::string> values;
                if (list) {
                    for (int i = 0; i < list->GetItems()->Count(); ++i) {
                        const std::string s = list->GetItems()->Strings(i);
                        if (s.empty() || s[0] != '(') values.push_back(s);
                    }
                    TestKit::Key(Qt::Key_Escape);
                    TestKit::ProcessEvents();
                }
                a.Value = values.empty() ? "(All)" : values[size_t(r.Below(int(values.size())))];
            }
        } else if (pick < 56) {
            a.Kind = TAct::Header;
            a.Field = r.Below(4);
            a.Ctrl = r.Below(4) == 0;
        } else if (pick < 64) {
            a.Kind = TAct::New;
            a.Card = card();
            a.Yes = r.Below(4) != 0;
        } else if (pick < 76) {
            a.Kind = TAct::Edit;
            typed();
        } else if (pick < 80) {
            a.Kind = TAct::Copy;
        } else if (pick < 85) {
            a.Kind = TAct::Delete;
            a.Yes = r.Below(3) != 0;
        } else if (pick < 88) {
            a.Kind = TAct::Print;
            a.InWindow = TAct::TInWindow(r.Below(3));
            changed();
        } else if (pick < 90) {
            a.Kind = TAct::Settings;
        } else if (pick < 93) {
            a.Kind = TAct::Reread;
        } else if (pick < 95) {
            a.Kind = TAct::OtherInsert;
            a.Card = card();
        } else if (pick < 97) {
            a.Kind = TAct::OtherUpdate;
            a.Field = r.Below(4);
            a.Value = RandomValue(r, a.Field);
            a.Stored = r.Below(64);
        } else if (pick < 99) {
            a.Kind = TAct::OtherDelete;
            a.Stored = r.Below(64);
        } else if (pick < 104) {
            a.Kind = TAct::DsEdit;
            a.Field = r.Below(4);
            a.Value = RandomValue(r, a.Field);
        } else if (pick < 106) {
            a.Kind = TAct::DsInsert;
            a.Card = card();
        } else if (pick < 109) {
            a.Kind = TAct::DsDelete;
        } else if (pick < 113) {
            a.Kind = TAct::OtherUpdateUnread;
            changed();
            a.Stored = r.Below(2) ? -1 : r.Below(64);
        } else if (pick < 115) {
            a.Kind = TAct::OtherDeleteUnread;
            a.Stored = r.Below(2) ? -1 : r.Below(64);
        } else {
            // Every card deleted rarely: the walk goes on with the few cards added after.
            a.Kind = r.Below(4) ? TAct::OtherInsertUnread : TAct::OtherDeleteAllUnread;
            a.Card = card();
        }
        return a;
    }

    // The steps run from a fresh start; the first step after which the list disagrees, with why.
    std::optional<std::pair<size_t, std::string>> Replay(const std::vector<TAct>& acts) {
        Restart();
        if (std::string why = Violation(); !why.empty()) return std::pair{size_t(0), why};
        for (size_t i = 0; i < acts.size(); ++i) {
            Run(acts[i]);
            if (std::string why = Violation(); !why.empty()) return std::pair{i + 1, why};
        }
        return std::nullopt;
    }
    // The fewest steps found that still break the agreement: chunks, then single steps, left out
    // while the walk still fails (a bounded number of replays).
    std::vector<TAct> Shrink(std::vector<TAct> acts) {
        int replays = 0;
        for (size_t chunk = std::max<size_t>(1, acts.size() / 2); chunk >= 1 && replays < 160; chunk /= 2) {
            for (size_t at = 0; at < acts.size() && replays < 160;) {
                std::vector<TAct> shorter(acts.begin(), acts.begin() + long(at));
                shorter.insert(shorter.end(), acts.begin() + long(std::min(acts.size(), at + chunk)), acts.end());
                ++replays;
                if (auto broken = Replay(shorter)) {
                    acts.assign(shorter.begin(), shorter.begin() + long(broken->first));
                } else {
                    at += chunk;
                }
            }
            if (chunk == 1) break;
        }
        return acts;
    }
    static std::string ShowSteps(const std::vector<TAct>& acts) {
        std::string out;
        for (size_t i = 0; i < acts.size(); ++i) out += "\n  " + std::to_string(i + 1) + ". " + acts[i].Describe();
        return out;
    }

    // One random walk from a fixed seed, of `steps` steps that acted: a step that found nothing to
    // act on (no row listed, no such value in the drop-down) is not counted, and another is
    // chosen, up to four tries a step. Every step that leaves the list disagreeing is counted;
    // the first one's walk is shrunk and printed.
    void Walk(int seed, int steps) {
        Restart();
        TRandom random{uint64_t(seed) * 0x9E3779B97F4A7C15ULL};
        std::vector<TAct> walk;
        std::optional<size_t> firstBroken;
        std::string firstWhy;
        int acted = 0, idle = 0, broken = 0;
        const int tries = 4 * steps;
        while (acted < steps && acted + idle < tries) {
            walk.push_back(Choose(random));
            if (Run(walk.back())) ++acted;
            else ++idle;
            if (std::string why = Violation(); !why.empty()) {
                ++broken;
                if (!firstBroken) {
                    firstBroken = walk.size();
                    firstWhy = why;
                }
            }
        }
        std::printf(
            "model check: %d cards, seed %d, %d steps acted, %d found nothing to act on, %d broke the "
            "agreement%s\n",
            Cards, seed, acted, idle, broken, acted < steps ? " (stopped: too many steps found nothing)" : "");
        if (firstBroken) {
            const std::vector<TAct> shrunk = Shrink({walk.begin(), walk.begin() + long(*firstBroken)});
            const auto again = Replay(shrunk);
            ADD_FAILURE() << "seed " << seed << ": " << broken << " of " << walk.size()
                          << " steps broke the agreement; shrunk to " << shrunk.size() << " steps:" << ShowSteps(shrunk)
                          << "\n  then:" << (again ? again->second : firstWhy);
        }
    }
};

// Random walks from fixed seeds, one test each so that the shards of the executable share them.
// KAROMIL_MODEL_SEEDS and KAROMIL_MODEL_STEPS change the walks for a longer look by hand. Under
// AddressSanitizer, which runs the walks several times slower, they are a quarter as long.
#if defined(__SANITIZE_ADDRESS__)
#define KAROMIL_MODEL_SHARE 4
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAROMIL_MODEL_SHARE 4
#endif
#endif
#ifndef KAROMIL_MODEL_SHARE
#define KAROMIL_MODEL_SHARE 1
#endif
int WalkCount(const char* variable, int fallback) {
    const char* s = std::getenv(variable);
    return s && std::atoi(s) > 0 ? std::atoi(s) : fallback;
}

// The walks over thirty cards, about two pages.
class ListModelWalkTest : public ListModelCheckTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListModelWalkTest, KeepsTheListAndTheTableAgreeing) {
    Walk(GetParam(), WalkCount("KAROMIL_MODEL_STEPS", 400 / KAROMIL_MODEL_SHARE));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ListModelWalkTest, ::testing::Range(1, WalkCount("KAROMIL_MODEL_SEEDS", 6) + 1));

// The walks over 300 cards, many pages: a filter, a sort or an edit that carries the highlighted
// row or the top row far down the list.
class ListModelLongWalkTest : public ListModelCheckTest, public ::testing::WithParamInterface<int> {
protected:
    ListModelLongWalkTest() { Cards = 300; }
};

TEST_P(ListModelLongWalkTest, KeepsTheListAndTheTableAgreeing) {
    Walk(GetParam(), WalkCount("KAROMIL_MODEL_STEPS", 150 / KAROMIL_MODEL_SHARE));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ListModelLongWalkTest, ::testing::Range(1, WalkCount("KAROMIL_MODEL_SEEDS", 3) + 1));

// The walks found and the cases reported by hand, each from a fresh start.
TEST_F(ListModelCheckTest, FixedWalksKeepTheListAndTheTableAgreeing) {
    // The steps by what a person does; a card's fields by kCardFields.
    auto act = [](TAct::TKind kind) { return TAct{.Kind = kind}; };
    auto click = [](int row) { return TAct{.Kind = TAct::ClickRow, .Row = row}; };
    auto end = TAct{.Kind = TAct::Key, .KeyIndex = 5};
    auto filter = [](int field, const char* row) { return TAct{.Kind = TAct::Filter, .Field = field, .Value = row}; };
    auto custom = [](int field, TCustom c) {
        return TAct{.Kind = TAct::Filter, .Field = field, .Value = "(Custom...)", .Custom = c};
    };
    auto header = [](int field) { return TAct{.Kind = TAct::Header, .Field = field}; };
    auto edit = [](int field, const char* value) { return TAct{.Kind = TAct::Edit, .Field = field, .Value = value}; };
    auto added = [](TAct::TKind kind, std::vector<std::string> card, bool yes = true) {
        return TAct{.Kind = kind, .Card = std::move(card), .Yes = yes};
    };
    const TAct jmenoBelowDOrAboveV = custom(kJmeno, {.Op = 4, .Value = "D", .Or = 2, .OrValue = "V"});
    const TAct jmenoUpToH = custom(kJmeno, {.Op = 5, .Value = "H"});
    const TAct goneHere{.Kind = TAct::OtherDeleteUnread, .Stored = -1};
    auto print = [](TAct::TInWindow in, int field = 0, const char* value = "") {
        return TAct{.Kind = TAct::Print, .Field = field, .Value = value, .InWindow = in};
    };
    const TAct rokUpTo2324OrNot2526 = custom(kRok, {.Op = 5, .Value = "2023/2024", .Or = 1, .OrValue = "2025/2026"});
    struct TWalk {
        const char* Name;
        std::vector<TAct> Acts;
        int Cards = 30;
    };
    const TWalk walks[] = {
        {"(a) the row the year's filter picked moved to another year",
            {filter(kRok, "2023/2024"), edit(kRok, "2024/2025")}},
        {"(a) the same, the picked row not the table's first", {filter(kRok, "2025/2026"), edit(kRok, "2024/2025")}},
        {"(a) the row the class's filter picked moved to another class", {filter(kTrida, "2.B"), edit(kTrida, "3.A")}},
        {"(a) the row the teacher's filter picked given another teacher",
            {filter(kUcitel, "Horová"), edit(kUcitel, "Novák")}},
        {"(a) two filters, the picked row leaves one",
            {filter(kRok, "2024/2025"), filter(kTrida, "4.B"), edit(kTrida, "3.A")}},
        {"(a) a custom OR filter, the picked row leaves it", {jmenoBelowDOrAboveV, edit(kJmeno, "Karel Malý")}},
        {"(b) a rename moves the row in the sort",
            {header(kJmeno), filter(kTrida, "2.B"), edit(kJmeno, "Zbyněk Nulový")}},
        {"(c) Nové cancelled in an empty list, the filters cleared",
            {filter(kUcitel, "Horová"), filter(kJmeno, "Zbyněk Zedníková"),
                added(TAct::New, {"2024/2025", "2.B", "Alena Nová", "Horová"}, false), filter(kJmeno, "(All)"),
                filter(kUcitel, "(All)")}},
        {"(d) Oprava moves the highlighted row far in a long sorted list",
            {header(kUcitel), end, edit(kUcitel, "Adámková")}},
        {"(d) a rename after a sort under a filter",
            {filter(kRok, "2024/2025"), header(kJmeno), end, edit(kJmeno, "Aleš Bláha")}},
        // Found by the walks: a sort clicked after Kopie, and a list left with one row.
        {"Kopie, then a header clicked", {act(TAct::Copy), header(kRok)}},
        {"two filters, the picked row leaves them, one row left",
            {filter(kRok, "2023/2024"), filter(kTrida, "4.A"), edit(kRok, "2025/2026")}},
        {"one card listed, the program inserts another outside the filter",
            {filter(kJmeno, "Ivana Říha"), added(TAct::DsInsert, {"2023/2024", "3.A", "Adam Říha", "Horová"})}},
        {"(e) the program deletes the current card through the dataset", {click(4), act(TAct::DsDelete)}},
        {"(e) the same under a filter", {filter(kTrida, "2.B"), click(1), act(TAct::DsDelete)}},
        {"(e) the last listed card under a filter", {filter(kTrida, "2.B"), end, act(TAct::DsDelete)}},
        // Another connection's delete of the highlighted card, the program not told.
        {"the highlighted card deleted elsewhere, then Nové outside the filter",
            {filter(kTrida, "4.A"), goneHere, added(TAct::New, {"2023/2024", "2.B", "Eliška Plná", "Horová"})}},
        {"the highlighted card deleted elsewhere, then another class chosen",
            {filter(kTrida, "4.A"), goneHere, filter(kTrida, "3.A")}},
        // Found by the long walks: a custom condition with two parts replaced by one with one.
        {"a custom OR condition, then a custom condition alone on the same column", {jmenoBelowDOrAboveV, jmenoUpToH}},
        // Found by the long walks once the whole order was compared: the cards a filter hid go back
        // in the table's order around a card added under it.
        {"Nové under a filter, then the filter cleared",
            {filter(kRok, "2024/2025"), added(TAct::New, {"2024/2025", "4.B", "Cyril Plná", "Horová"}),
                filter(kRok, "(All)")}},
        // Found by the walks once another connection's changes were read before a press or a
        // command, and the stored cards and the highlight were held to what a person expects.
        {"Smazat answered NE",
            {added(TAct::New, {"2024/2025", "3.A", "Adam Veselá", "Horová"}), {.Kind = TAct::Delete, .Yes = false}}},
        {"the card printed leaves the filter in another program while the print window is open",
            {rokUpTo2324OrNot2526, print(TAct::Sets, kRok, "2025/2026")}},
        {"X1 long",
            {filter(kRok, "2024/2025"), filter(kUcitel, "Horová"), TAct{.Kind = TAct::OtherDeleteUnread, .Stored = 13},
                click(36), added(TAct::New, {"2024/2025", "2.B", "Ivana Nulový", "Horová"}), rokUpTo2324OrNot2526},
            300},
        // The class written elsewhere is the one the card holds: nothing is stored anew, so nothing
        // is read again and the card stays where it was added.
        {"a card the program added, highlighted, changed by another program, then Tisk",
            {added(TAct::DsInsert, {"2023/2024", "4.B", "Zbyněk Říha", "Horová"}),
                {.Kind = TAct::OtherUpdateUnread, .Field = kTrida, .Value = "4.B", .Stored = -1},
                print(TAct::Nothing)}},
        {"a card the program added, highlighted, its class changed by another program, then Tisk",
            {added(TAct::DsInsert, {"2023/2024", "4.B", "Zbyněk Říha", "Horová"}),
                {.Kind = TAct::OtherUpdateUnread, .Field = kTrida, .Value = "4.A", .Stored = -1},
                print(TAct::Nothing)}},
        {"two filters, another connection's delete read, a row clicked, Nové, one filter cleared",
            {filter(kRok, "2024/2025"), filter(kUcitel, "Horová"), TAct{.Kind = TAct::OtherDelete, .Stored = 13},
                click(36), added(TAct::New, {"2024/2025", "2.B", "Ivana Nulový", "Horová"}), filter(kRok, "(All)")},
            300},
    };
    for (const TWalk& w : walks) {
        SCOPED_TRACE(w.Name);
        Cards = w.Cards;
        if (auto broken = Replay(w.Acts))
            ADD_FAILURE() << w.Name << ": after step " << broken->first << " of:" << ShowSteps(w.Acts) << "\n  "
                          << broken->second;
    }
}

}  // namespace
}  // namespace apptest
