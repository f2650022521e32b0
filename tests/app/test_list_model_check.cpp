// The main window's list checked against a model, as a person walks it: random steps through the
// real controls (rows clicked, keys, a header's drop-down, a header clicked, Nové, Oprava, Kopie,
// Smazat, Nastavení) and the changes that reach the table from elsewhere (a reread, another
// connection's insert, update or delete, the last two also without a reread, the program's own
// edit, insert or delete through the dataset). After every step the list must agree with the
// stored cards read through a connection of its own: the rows are exactly the cards the filter
// lets through, in the sort's order; one row is highlighted, it is the table's current card and
// it is on the screen (none when the list is empty); a list longer than a page fills the page.
// Cards another connection changed since the program last read the table may still show as
// read, or be gone: until the next reread they are left out of the comparison, the highlighted
// row is still the current card, and a command on a card that is gone says "Záznam je
// odstraněn." and opens nothing. A walk that breaks it is shrunk to the fewest steps that still
// break it and printed with its seed. The walks found and the cases reported by hand stand below
// as fixed step lists.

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
#include "tests/app/AppFixture.h"
#include "tests/grid/dbgrid/FilterInput.h"
#include "tests/grid/dbgrid/GridPoints.h"

namespace apptest {
namespace {

// The columns a step names, by field: the four a person filters and sorts by.
const char* const kFields[] = {"SkolniRok", "Trida", "Jmeno", "Ucitel"};
const char* const kYears[] = {"2023/2024", "2024/2025", "2025/2026"};
const char* const kClasses[] = {"2.B", "3.A", "4.A", "4.B"};
const char* const kTeachers[] = {"Horová", "Malá", "Novák"};
const char* const kFirst[] = {"Adam", "Bohumil", "Cyril", "Čeněk", "Dalibor", "Eliška", "Hana", "Ivana", "Zbyněk"};
const char* const kLast[] = {"Kos", "Nulový", "Veselá", "Říha", "Bláha", "Plná", "Zedníková"};

// One step of a walk, replayable: the values it names are kept, and a step that finds nothing to
// act on in a shorter walk (no row, no such value in the drop-down) does nothing.
struct TAct {
    enum TKind {
        ClickRow,
        Key,
        Filter,
        Header,
        New,
        Edit,
        Copy,
        Delete,
        Settings,
        Reread,
        OtherInsert,
        OtherUpdate,
        OtherDelete,
        OtherUpdateUnread,
        OtherDeleteUnread,
        DsEdit,
        DsInsert,
        DsDelete
    } Kind = ClickRow;
    int A = 0;  // a row's place, a key, a column, the custom condition's operator
    bool Yes = true;  // OK / ANO, or Ctrl held on a header
    std::string S, T;  // a drop-down's row or a field's new value; the custom value
    std::vector<std::string> Card;  // a new card's year, class, name and teacher
    // The custom condition's operator; for another connection, the stored card's place (-1: the
    // highlighted card).
    int Op = 0;
    int Or = -1;  // the custom condition's second operator (OR), or none
    std::string U;  // its value

    static TAct Of(TKind kind, int a = 0, bool yes = true, std::string s = {}) {
        TAct act;
        act.Kind = kind;
        act.A = a;
        act.Yes = yes;
        act.S = std::move(s);
        return act;
    }

    std::string Describe() const {
        std::ostringstream o;
        auto card = [&] { return Card[0] + " " + Card[1] + " " + Card[2] + " " + Card[3]; };
        switch (Kind) {
        case ClickRow: o << "click row " << A; break;
        case Key: o << "key " << KeyName(A); break;
        case Filter:
            o << kFields[A] << " drop-down: " << S;
            if (S == "(Custom...)") {
                o << " " << dxFilterOperatorCaptions[Op] << " '" << T << "'";
                if (Or >= 0) o << " or " << dxFilterOperatorCaptions[Or] << " '" << U << "'";
            }
            break;
        case Header: o << (Yes ? "Ctrl+click" : "click") << " header " << kFields[A]; break;
        case New: o << "Nové " << card() << (Yes ? " OK" : " Storno"); break;
        case Edit: o << "Oprava " << kFields[A] << " '" << S << "'" << (Yes ? " OK" : " Storno"); break;
        case Copy: o << "Kopie"; break;
        case Delete: o << "Smazat " << (Yes ? "ANO" : "NE"); break;
        case Settings: o << "Nastavení OK"; break;
        case Reread: o << "table reread"; break;
        case OtherInsert: o << "other connection inserts " << card() << ", reread"; break;
        case OtherUpdate:
            o << "other connection sets " << kFields[A] << " '" << S << "' of stored card " << Op << ", reread";
            break;
        case OtherDelete: o << "other connection deletes stored card " << Op << ", reread"; break;
        case OtherUpdateUnread:
            o << "other connection sets " << kFields[A] << " '" << S << "' of " << Target() << ", no reread";
            break;
        case OtherDeleteUnread: o << "other connection deletes " << Target() << ", no reread"; break;
        case DsEdit: o << "program sets " << kFields[A] << " '" << S << "' through the dataset"; break;
        case DsInsert: o << "program inserts " << card() << " through the dataset"; break;
        case DsDelete: o << "program deletes the current card through the dataset"; break;
        }
        return o.str();
    }
    std::string Target() const {
        return Op < 0 ? std::string("the highlighted card") : "stored card " + std::to_string(Op);
    }
    static const char* KeyName(int k) {
        static const char* const names[] = {"Up", "Down", "PgUp", "PgDn", "Home", "End"};
        return names[k];
    }
};

// The condition one column's drop-down set.
struct TCondition {
    enum { Value, Blanks, Custom } Kind = Value;
    std::string V;  // the value, or the custom condition's
    int Op = 0, Or = -1;
    std::string U;
};

// The operators the custom dialog offers, as the database writes them.
const char* SqlOperator(int op) {
    static const char* const ops[] = {"=", "<>", ">", ">=", "<", "<="};
    return ops[op];
}

struct TRow {
    std::string Id;
    std::vector<std::string> Texts;  // by kFields
};

class ListModelCheckTest : public AppTest {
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
    }

    TdxDBGrid* Grid() const { return FMain->dxDBGrid1; }
    TdxDBTreeListColumn* Column(int f) const {
        for (int i = 0; i < Grid()->GetColumnCount(); ++i)
            if (Grid()->ColumnByIndex(i)->GetFieldName() == kFields[f]) return Grid()->ColumnByIndex(i);
        return nullptr;
    }
    TRow RowOf(TdxTreeListNode* n) {
        TRow r{static_cast<TdxDBGridNode*>(n)->KeyValue.AsString(), {}};
        for (int f = 0; f < 4; ++f) {
            std::string s;
            Grid()->GetNodeString(n, Column(f)->GetIndex(), s);
            r.Texts.push_back(s);
        }
        return r;
    }
    std::vector<TdxTreeListNode*> Nodes() {
        std::vector<TdxTreeListNode*> out;
        for (TdxTreeListNode* n = Grid()->GetFirstNode(); n; n = n->GetNext()) out.push_back(n);
        return out;
    }

    // --- the model: the conditions chosen and the order clicked ---------------------------------
    std::map<int, TCondition> Filters;
    int SortField = -1;
    bool SortDown = false;
    // The cards another connection changed since the program last read the table.
    std::set<std::string> Unread;

    void Restart() {
        ShutDown();
        std::filesystem::copy_file(KAROMIL_SHIPPED_DB, DbFile, std::filesystem::copy_options::overwrite_existing);
        PrepareDatabase();
        Start();
        Filters.clear();
        SortField = -1;
        SortDown = false;
        Unread.clear();
    }

    std::string Where() {
        std::string where;
        for (const auto& [f, c] : Filters) {
            const std::string col = kFields[f];
            std::string cond;
            switch (c.Kind) {
            case TCondition::Value: cond = col + " = '" + c.V + "'"; break;
            case TCondition::Blanks: cond = "(" + col + " IS NULL OR " + col + " = '')"; break;
            case TCondition::Custom:
                // The grid orders no value before every value.
                cond = "(IFNULL(" + col + ", '') COLLATE CZECH " + SqlOperator(c.Op) + " '" + c.V + "'";
                if (c.Or >= 0)
                    cond += " OR IFNULL(" + col + ", '') COLLATE CZECH " + SqlOperator(c.Or) + " '" + c.U + "'";
                cond += ")";
                break;
            }
            where += (where.empty() ? " WHERE " : " AND ") + cond;
        }
        return where;
    }
    // The stored cards the conditions let through, in the order clicked (by ID unsorted).
    std::vector<TRow> Stored() {
        TOtherConnection db(DbFile);
        std::string order = " ORDER BY ID";
        if (SortField >= 0)
            order = std::string(" ORDER BY IFNULL(") + kFields[SortField] + ", '') COLLATE CZECH" +
                (SortDown ? " DESC" : "") + ", ID";
        std::vector<TRow> out;
        for (auto& r : db.Rows("SELECT ID, SkolniRok, Trida, Jmeno, Ucitel FROM vysvedceni" + Where() + order))
            out.push_back({r[0], {r[1], r[2], r[3], r[4]}});
        return out;
    }

    // Every way the list and the table may disagree, described; empty when they agree.
    std::string Violation() {
        std::ostringstream why;
        std::vector<TRow> stored = Stored();
        std::vector<TRow> rows;
        for (TdxTreeListNode* n : Nodes()) rows.push_back(RowOf(n));
        // A message box nobody expected (or one that did not come).
        if (Boxes.Texts() != ExpectedBoxes) {
            why << "\n    message boxes:";
            for (size_t i = 0; i < Boxes.Texts().size(); ++i)
                if (i >= ExpectedBoxes.size() || Boxes.Texts()[i] != ExpectedBoxes[i])
                    why << " '" << Boxes.Texts()[i] << "'";
            ExpectedBoxes = Boxes.Texts();
        }
        const std::vector<TRow> allRows = rows;
        auto unread = [this](const TRow& r) { return Unread.count(r.Id) != 0; };
        rows.erase(std::remove_if(rows.begin(), rows.end(), unread), rows.end());
        stored.erase(std::remove_if(stored.begin(), stored.end(), unread), stored.end());
        auto show = [](const std::vector<TRow>& list) {
            std::string s;
            for (const TRow& r : list)
                s += "\n      " + r.Id + " " + r.Texts[0] + " " + r.Texts[1] + " " + r.Texts[2] + " " + r.Texts[3];
            return s;
        };
        // The same cards, each once, with the values stored ...
        auto byId = [](std::vector<TRow> list) {
            std::sort(list.begin(), list.end(),
                [](const TRow& a, const TRow& b) { return std::stoi(a.Id) < std::stoi(b.Id); });
            return list;
        };
        const std::vector<TRow> a = byId(rows), b = byId(stored);
        bool same = a.size() == b.size();
        for (size_t i = 0; same && i < a.size(); ++i) same = a[i].Id == b[i].Id && a[i].Texts == b[i].Texts;
        if (!same) why << "\n    the list holds:" << show(rows) << "\n    the stored cards that match:" << show(stored);
        // ... in the order: the sorted column reads as in the stored order.
        if (same && SortField >= 0)
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].Texts[size_t(SortField)] != stored[i].Texts[size_t(SortField)]) {
                    why << "\n    not in the order of " << kFields[SortField] << (SortDown ? " down" : " up") << ":"
                        << show(rows);
                    break;
                }
        for (int f = 0; f < 4; ++f) {
            const TdxTreeListColumnSort want = f != SortField ? csNone : SortDown ? csDown : csUp;
            if (Column(f)->GetSorted() != want)
                why << "\n    " << kFields[f] << " sort mark " << int(Column(f)->GetSorted());
        }
        TdxTreeListNode* focused = Grid()->GetFocusedNode();
        if (allRows.empty()) {
            if (focused) why << "\n    a row is highlighted in an empty list";
        } else if (!focused) {
            why << "\n    no row highlighted";
        } else {
            const std::string current = DM->QVys->FieldByName("ID")->GetAsString();
            const TRow h = RowOf(focused);
            if (h.Id != current)
                why << "\n    highlighted " << h.Id << " " << h.Texts[2] << ", the table's current card " << current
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
            if (!shown) why << "\n    the highlighted row " << h.Texts[2] << " is not on the screen";
            const int top = Grid()->GetTopIndex();
            if (top > 0 && room >= Grid()->GetRowHeight(Grid()->GetAbsoluteNode(top - 1)))
                why << "\n    " << drawn << " rows drawn of " << allRows.size() << ", " << top
                    << " scrolled away above them, room for more below";
        }
        return why.str();
    }

    // --- the steps, as a person takes them --------------------------------------------------------
    std::string CurrentId() { return DM->QVys->FieldByName("ID")->GetAsString(); }
    static TDBEdit* EditOf(TFVys* f, int field) {
        if (std::string(kFields[field]) == "Ucitel") return f->Ucitel;
        return dynamic_cast<TDBEdit*>(f->FindComponent(kFields[field]));
    }
    void Reread() {
        DM->ReopenCards();
        Unread.clear();
    }
    // The table's current card is one another connection deleted: a command on it says so, opens
    // nothing and reads the table again.
    bool CurrentGone() {
        return !DM->QVys->IsEmpty() &&
            TOtherConnection(DbFile).Value("SELECT COUNT(*) FROM vysvedceni WHERE ID = " + CurrentId()) == "0";
    }
    void SaidGone() {
        ExpectedBoxes.push_back("Záznam je odstraněn.");
        Unread.clear();
    }
    std::vector<std::string> StoredIds() {
        std::vector<std::string> ids;
        for (auto& r : TOtherConnection(DbFile).Rows("SELECT ID FROM vysvedceni ORDER BY ID")) ids.push_back(r[0]);
        return ids;
    }
    static std::string Quoted(const std::string& s) { return "'" + s + "'"; }

    // The custom dialog filled as a person does: the operator chosen with the keys, the value
    // typed, and a second condition joined by "or".
    void FillCustom(const TAct& act) {
        SetShowModalHook([&](TCustomForm* form) {
            auto* d = dynamic_cast<TfmCustomDialog*>(form);
            ASSERT_NE(d, nullptr);
            TypeCondition(d->OperatorCombo1, act.Op, act.T);
            if (act.Or >= 0) {
                TestKit::Click(d->rbOr, TPoint{6, d->rbOr->GetHeight() / 2});
                TypeCondition(d->OperatorCombo2, act.Or + 1, act.U);  // below its empty row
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
        TModalScript script;
        switch (act.Kind) {
        case TAct::ClickRow: {
            const auto nodes = Nodes();
            if (nodes.empty()) return false;
            TdxTreeListNode* n = nodes[size_t(act.A) % nodes.size()];
            n->MakeVisible();  // scrolled to, as a person does before clicking it
            TRect r;
            Grid()->GetNodeRect(n, r);
            TestKit::Click(Grid(), TPoint{300, (r.Top + r.Bottom) / 2});
            break;
        }
        case TAct::Key: {
            static const int keys[] = {
                Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            Grid()->SetFocus();
            TestKit::ProcessEvents();
            TestKit::Key(keys[act.A]);
            break;
        }
        case TAct::Filter: {
            TdxDBGridFilterPopupListBox* list = filterinput::ClickDropDownButton(Grid(), Column(act.A));
            if (!list) return false;
            const int at = list->GetItems()->IndexOf(act.S);
            if (at < 0) {
                TestKit::Key(Qt::Key_Escape);
                TestKit::ProcessEvents();
                return false;
            }
            if (act.S == "(Custom...)") FillCustom(act);
            // A row below the list's end is scrolled to first, as with the wheel.
            if (list->ItemRect(at).Top < 0 || list->ItemRect(at).Bottom > list->GetClientHeight())
                list->SetTopIndex(at);
            const TRect r = list->ItemRect(at);
            TestKit::Click(list, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            SetShowModalHook(nullptr);
            if (act.S == "(All)") Filters.erase(act.A);
            else if (act.S == "(Blanks)") Filters[act.A] = {TCondition::Blanks, "", 0, -1, ""};
            else if (act.S == "(Custom...)") Filters[act.A] = {TCondition::Custom, act.T, act.Op, act.Or, act.U};
            else Filters[act.A] = {TCondition::Value, act.S, 0, -1, ""};
            break;
        }
        case TAct::Header:
            TestKit::Click(Grid(), gridpoints::HeaderOf(Grid(), Column(act.A), -10), Qt::LeftButton,
                act.Yes ? Qt::ControlModifier : Qt::NoModifier);
            if (act.Yes) {
                if (SortField == act.A) SortField = -1;
            } else {
                SortDown = SortField == act.A && !SortDown;
                SortField = act.A;
            }
            break;
        case TAct::New:
            script.On("FVys", [&](TCustomForm* form) {
                auto* f = static_cast<TFVys*>(form);
                for (int i = 0; i < 4; ++i) Type(EditOf(f, i), act.Card[size_t(i)]);
                Press(act.Yes ? f->BitBtn2 : f->BitBtn1);
            });
            Press(FMain->bNew);
            break;
        case TAct::Edit: {
            if (Nodes().empty()) return false;
            if (CurrentGone()) {
                Press(FMain->bEdit);
                SaidGone();
                break;
            }
            // A card stored without a teacher is not saved until it has one: the warning is
            // answered and the edit left with Storno. The editor shows the card as stored.
            const bool refused = act.Yes && act.A != 3 &&
                TOtherConnection(DbFile)
                    .Value("SELECT IFNULL(Ucitel, '') FROM vysvedceni WHERE ID = " + CurrentId())
                    .empty();
            if (refused)
                script.On("FMessageBox", [](TCustomForm* form) { Press(static_cast<TFMessageBox*>(form)->OKButton); });
            script.On("FVys", [&](TCustomForm* form) {
                auto* f = static_cast<TFVys*>(form);
                Type(EditOf(f, act.A), act.S);
                Press(act.Yes ? f->BitBtn2 : f->BitBtn1);
                if (refused) Press(f->BitBtn1);
            });
            Press(FMain->bEdit);
            break;
        }
        case TAct::Copy:
            if (Nodes().empty()) return false;
            if (CurrentGone()) SaidGone();
            Press(FMain->bCopy);
            Unread.clear();  // the table is opened again
            break;
        case TAct::Delete:
            if (Nodes().empty()) return false;
            if (CurrentGone()) {
                Press(FMain->bDelete);
                SaidGone();
                break;
            }
            Unread.clear();  // the table is opened again
            script.On("FMessageBox", [&](TCustomForm* form) {
                Press(
                    act.Yes ? static_cast<TFMessageBox*>(form)->YesButton : static_cast<TFMessageBox*>(form)->NoButton);
            });
            Press(FMain->bDelete);
            break;
        case TAct::Settings:
            script.On("FNastaveni", [](TCustomForm* form) { Press(static_cast<TFNastaveni*>(form)->BitBtn2); });
            Press(FMain->bNastaveni);
            break;
        case TAct::Reread: Reread(); break;
        case TAct::OtherInsert:
            Sql("INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, ReportFront, ReportBack) VALUES (" +
                Quoted(act.Card[0]) + ", " + Quoted(act.Card[1]) + ", " + Quoted(act.Card[1].substr(0, 2)) + ", " +
                Quoted(act.Card[2]) + ", " + Quoted(act.Card[3]) +
                ", 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3')");
            Reread();
            break;
        case TAct::OtherUpdate:
        case TAct::OtherDelete: {
            const auto ids = StoredIds();
            if (ids.empty()) return false;
            const std::string id = ids[size_t(act.Op) % ids.size()];
            if (act.Kind == TAct::OtherDelete) Sql("DELETE FROM vysvedceni WHERE ID = " + id);
            else
                Sql(std::string("UPDATE vysvedceni SET ") + kFields[act.A] + " = " + Quoted(act.S) +
                    " WHERE ID = " + id);
            Reread();
            break;
        }
        case TAct::OtherUpdateUnread:
        case TAct::OtherDeleteUnread: {
            const auto ids = StoredIds();
            if (ids.empty() || (act.Op < 0 && (Nodes().empty() || CurrentGone()))) return false;
            const std::string id = act.Op < 0 ? CurrentId() : ids[size_t(act.Op) % ids.size()];
            if (act.Kind == TAct::OtherDeleteUnread) Sql("DELETE FROM vysvedceni WHERE ID = " + id);
            else
                Sql(std::string("UPDATE vysvedceni SET ") + kFields[act.A] + " = " + Quoted(act.S) +
                    " WHERE ID = " + id);
            Unread.insert(id);
            break;
        }
        case TAct::DsEdit:
            if (Nodes().empty() || CurrentGone()) return false;
            DM->QVys->Edit();
            DM->QVys->FieldByName(kFields[act.A])->SetAsString(act.S);
            DM->QVys->Post();
            break;
        case TAct::DsInsert:
            DM->QVys->Insert();
            for (int i = 0; i < 4; ++i) DM->QVys->FieldByName(kFields[i])->SetAsString(act.Card[size_t(i)]);
            DM->QVys->FieldByName("ReportFront")->SetAsString("vysvedceni-predni.fr3");
            DM->QVys->FieldByName("ReportBack")->SetAsString("vysvedceni-zadni.fr3");
            DM->QVys->Post();
            break;
        case TAct::DsDelete:
            if (Nodes().empty() || CurrentGone()) return false;
            DM->QVys->Delete();
            break;
        }
        TestKit::ProcessEvents();
        EXPECT_TRUE(script.Done()) << act.Describe() << ": a window it waits for was not shown";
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
    std::string Value(TRandom& r, int field) {
        switch (field) {
        case 0: return r.Of(kYears);
        case 1: return r.Of(kClasses);
        case 2: return std::string(r.Of(kFirst)) + " " + r.Of(kLast);
        default: return r.Of(kTeachers);
        }
    }
    // A step chosen at random from what the window shows now (the drop-down's rows are read from
    // the list it opens, which is closed again).
    TAct Choose(TRandom& r) {
        TAct a;
        const int pick = r.Below(106);
        auto card = [&] {
            std::vector<std::string> c;
            for (int f = 0; f < 4; ++f) c.push_back(Value(r, f));
            // Half the new cards inside a filtered column's condition when it names a value.
            for (const auto& [f, cond] : Filters)
                if (cond.Kind == TCondition::Value && r.Below(2)) c[size_t(f)] = cond.V;
            return c;
        };
        if (pick < 14) {
            a.Kind = TAct::ClickRow;
            a.A = r.Below(64);
        } else if (pick < 26) {
            a.Kind = TAct::Key;
            a.A = r.Below(6);
        } else if (pick < 42) {
            a.Kind = TAct::Filter;
            a.A = r.Below(4);
            const int kind = r.Below(10);
            if (kind == 0) a.S = "(Blanks)";
            else if (kind <= 2) a.S = "(All)";
            else if (kind == 3) {
                a.S = "(Custom...)";
                a.Op = r.Below(6);
                a.T = Value(r, a.A);
                if (r.Below(2)) {
                    a.Or = r.Below(6);
                    a.U = Value(r, a.A);
                }
            } else {
                // A value the drop-down offers now.
                TdxDBGridFilterPopupListBox* list = filterinput::ClickDropDownButton(Grid(), Column(a.A));
                std::vector<std::string> values;
                if (list) {
                    for (int i = 0; i < list->GetItems()->Count(); ++i) {
                        const std::string s = list->GetItems()->Strings(i);
                        if (s.empty() || s[0] != '(') values.push_back(s);
                    }
                    TestKit::Key(Qt::Key_Escape);
                    TestKit::ProcessEvents();
                }
                a.S = values.empty() ? "(All)" : values[size_t(r.Below(int(values.size())))];
            }
        } else if (pick < 50) {
            a.Kind = TAct::Header;
            a.A = r.Below(4);
            a.Yes = r.Below(4) == 0;
        } else if (pick < 58) {
            a.Kind = TAct::New;
            a.Card = card();
            a.Yes = r.Below(4) != 0;
        } else if (pick < 70) {
            a.Kind = TAct::Edit;
            a.A = r.Below(4);
            a.S = Value(r, a.A);
            if (a.A != 2 && Filters.count(a.A) && Filters[a.A].Kind == TCondition::Value && r.Below(2))
                a.S = Filters[a.A].V;
            a.Yes = r.Below(4) != 0;
        } else if (pick < 74) {
            a.Kind = TAct::Copy;
        } else if (pick < 79) {
            a.Kind = TAct::Delete;
            a.Yes = r.Below(3) != 0;
        } else if (pick < 81) {
            a.Kind = TAct::Settings;
        } else if (pick < 84) {
            a.Kind = TAct::Reread;
        } else if (pick < 86) {
            a.Kind = TAct::OtherInsert;
            a.Card = card();
        } else if (pick < 88) {
            a.Kind = TAct::OtherUpdate;
            a.A = r.Below(4);
            a.S = Value(r, a.A);
            a.Op = r.Below(64);
        } else if (pick < 90) {
            a.Kind = TAct::OtherDelete;
            a.Op = r.Below(64);
        } else if (pick < 95) {
            a.Kind = TAct::DsEdit;
            a.A = r.Below(4);
            a.S = Value(r, a.A);
        } else if (pick < 97) {
            a.Kind = TAct::DsInsert;
            a.Card = card();
        } else if (pick < 100) {
            a.Kind = TAct::DsDelete;
        } else if (pick < 103) {
            a.Kind = TAct::OtherUpdateUnread;
            a.A = r.Below(4);
            a.S = Value(r, a.A);
            a.Op = r.Below(2) ? -1 : r.Below(64);
        } else {
            a.Kind = TAct::OtherDeleteUnread;
            a.Op = r.Below(2) ? -1 : r.Below(64);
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
    static std::string Show(const std::vector<TAct>& acts) {
        std::string out;
        for (size_t i = 0; i < acts.size(); ++i) out += "\n  " + std::to_string(i + 1) + ". " + acts[i].Describe();
        return out;
    }

    // One random walk from a fixed seed. Every step that leaves the list disagreeing is counted;
    // the first one's walk is shrunk and printed.
    void Walk(int seed, int steps) {
        Restart();
        TRandom random{uint64_t(seed) * 0x9E3779B97F4A7C15ULL};
        std::vector<TAct> walk;
        std::optional<size_t> firstBroken;
        std::string firstWhy;
        int broken = 0;
        for (int i = 0; i < steps; ++i) {
            walk.push_back(Choose(random));
            Run(walk.back());
            if (std::string why = Violation(); !why.empty()) {
                ++broken;
                if (!firstBroken) {
                    firstBroken = walk.size();
                    firstWhy = why;
                }
            }
        }
        std::printf("model check: %d cards, seed %d, %d steps, %d broke the agreement\n", Cards, seed, steps, broken);
        if (firstBroken) {
            const std::vector<TAct> shrunk = Shrink({walk.begin(), walk.begin() + long(*firstBroken)});
            const auto again = Replay(shrunk);
            ADD_FAILURE() << "seed " << seed << ": " << broken << " of " << steps
                          << " steps broke the agreement; shrunk to " << shrunk.size() << " steps:" << Show(shrunk)
                          << "\n  then:" << (again ? again->second : firstWhy);
        }
    }
};

// Random walks from fixed seeds, one test each so that the shards of the executable share them.
// KAROMIL_MODEL_SEEDS and KAROMIL_MODEL_STEPS change the walks for a longer look by hand.
int WalkCount(const char* variable, int fallback) {
    const char* s = std::getenv(variable);
    return s && std::atoi(s) > 0 ? std::atoi(s) : fallback;
}

// The walks over thirty cards, about two pages.
class ListModelWalkTest : public ListModelCheckTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListModelWalkTest, KeepsTheListAndTheTableAgreeing) { Walk(GetParam(), WalkCount("KAROMIL_MODEL_STEPS", 400)); }

INSTANTIATE_TEST_SUITE_P(Seeds, ListModelWalkTest, ::testing::Range(1, WalkCount("KAROMIL_MODEL_SEEDS", 6) + 1));

// The walks over 300 cards, many pages: a filter, a sort or an edit that carries the highlighted
// row or the top row far down the list.
class ListModelLongWalkTest : public ListModelCheckTest, public ::testing::WithParamInterface<int> {
protected:
    ListModelLongWalkTest() { Cards = 300; }
};

TEST_P(ListModelLongWalkTest, KeepsTheListAndTheTableAgreeing) {
    Walk(GetParam(), WalkCount("KAROMIL_MODEL_STEPS", 150));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ListModelLongWalkTest, ::testing::Range(1, WalkCount("KAROMIL_MODEL_SEEDS", 3) + 1));

// The walks found and the cases reported by hand, each from a fresh start.
TEST_F(ListModelCheckTest, FixedWalksKeepTheListAndTheTableAgreeing) {
    auto filter = [](int f, const char* s) { return TAct::Of(TAct::Filter, f, true, s); };
    auto edit = [](int f, const char* s) { return TAct::Of(TAct::Edit, f, true, s); };
    auto header = [](int f) { return TAct::Of(TAct::Header, f, false); };
    TAct custom = TAct::Of(TAct::Filter, 2, true, "(Custom...)");
    custom.T = "D";
    custom.Op = 4;  // Jméno is less than D, or greater than V
    custom.Or = 2;
    custom.U = "V";
    TAct single = TAct::Of(TAct::Filter, 2, true, "(Custom...)");
    single.T = "H";
    single.Op = 5;  // Jméno is less than or equal to H
    TAct newCancelled = TAct::Of(TAct::New, 0, false);
    newCancelled.Card = {"2024/2025", "2.B", "Alena Nová", "Horová"};
    TAct dsDelete = TAct::Of(TAct::DsDelete);
    TAct dsInsert = TAct::Of(TAct::DsInsert);
    dsInsert.Card = {"2023/2024", "3.A", "Adam Říha", "Horová"};
    TAct goneHere = TAct::Of(TAct::OtherDeleteUnread);
    goneHere.Op = -1;
    TAct newOutside = TAct::Of(TAct::New);
    newOutside.Card = {"2023/2024", "2.B", "Eliška Plná", "Horová"};
    struct TWalk {
        const char* Name;
        std::vector<TAct> Acts;
    };
    const TWalk walks[] = {
        {"(a) the row the year's filter picked moved to another year", {filter(0, "2023/2024"), edit(0, "2024/2025")}},
        {"(a) the same, the picked row not the table's first", {filter(0, "2025/2026"), edit(0, "2024/2025")}},
        {"(a) the row the class's filter picked moved to another class", {filter(1, "2.B"), edit(1, "3.A")}},
        {"(a) the row the teacher's filter picked given another teacher", {filter(3, "Horová"), edit(3, "Novák")}},
        {"(a) two filters, the picked row leaves one", {filter(0, "2024/2025"), filter(1, "4.B"), edit(1, "3.A")}},
        {"(a) a custom OR filter, the picked row leaves it", {custom, edit(2, "Karel Malý")}},
        {"(b) a rename moves the row in the sort", {header(2), filter(1, "2.B"), edit(2, "Zbyněk Nulový")}},
        {"(c) Nové cancelled in an empty list, the filters cleared",
            {filter(3, "Horová"), filter(2, "Zbyněk Zedníková"), newCancelled, filter(2, "(All)"), filter(3, "(All)")}},
        {"(d) Oprava moves the highlighted row far in a long sorted list",
            {header(3), TAct::Of(TAct::Key, 5), edit(3, "Adámková")}},
        {"(d) a rename after a sort under a filter",
            {filter(0, "2024/2025"), header(2), TAct::Of(TAct::Key, 5), edit(2, "Aleš Bláha")}},
        // Found by the walks: a sort clicked after Kopie, and a list left with one row.
        {"Kopie, then a header clicked", {TAct::Of(TAct::Copy), header(0)}},
        {"two filters, the picked row leaves them, one row left",
            {filter(0, "2023/2024"), filter(1, "4.A"), edit(0, "2025/2026")}},
        {"one card listed, the program inserts another outside the filter", {filter(2, "Ivana Říha"), dsInsert}},
        {"(e) the program deletes the current card through the dataset", {TAct::Of(TAct::ClickRow, 4), dsDelete}},
        {"(e) the same under a filter", {filter(1, "2.B"), TAct::Of(TAct::ClickRow, 1), dsDelete}},
        {"(e) the last listed card under a filter", {filter(1, "2.B"), TAct::Of(TAct::Key, 5), dsDelete}},
        // Another connection's delete of the highlighted card, the program not told.
        {"the highlighted card deleted elsewhere, then Nové outside the filter",
            {filter(1, "4.A"), goneHere, newOutside}},
        {"the highlighted card deleted elsewhere, then another class chosen",
            {filter(1, "4.A"), goneHere, filter(1, "3.A")}},
        // Found by the long walks: a custom condition with two parts replaced by one with one.
        {"a custom OR condition, then a custom condition alone on the same column", {custom, single}},
    };
    for (const TWalk& w : walks) {
        SCOPED_TRACE(w.Name);
        if (auto broken = Replay(w.Acts))
            ADD_FAILURE() << w.Name << ": after step " << broken->first << " of:" << Show(w.Acts) << "\n  "
                          << broken->second;
    }
}

}  // namespace
}  // namespace apptest
