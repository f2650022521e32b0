#pragma once
// The main window's list of cards as the tests read it: its columns by field, the rows it lists
// top to bottom, the table's current card, the stored cards read through a connection of its
// own, and the card editor's edit of a field.

#include <sstream>
#include <string>
#include <vector>

#include "tests/app/AppFixture.h"

namespace apptest {

// The four fields a person filters and sorts the list by, in the order a TCard keeps them.
inline constexpr const char* kCardFields[] = {"SkolniRok", "Trida", "Jmeno", "Ucitel"};

// One card as the list shows it or as the database stores it ('' for no value).
struct TCard {
    std::string Id, Rok, Trida, Jmeno, Ucitel;
    bool operator==(const TCard&) const = default;
    // The text of kCardFields[f].
    const std::string& Field(int f) const {
        const std::string* const texts[] = {&Rok, &Trida, &Jmeno, &Ucitel};
        return *texts[f];
    }
};

inline std::string Show(const std::vector<TCard>& cards) {
    std::ostringstream out;
    for (const TCard& c : cards)
        out << "\n  " << c.Id << " " << c.Rok << " " << c.Trida << " " << c.Jmeno << " " << c.Ucitel;
    return out.str();
}

inline TdxDBGrid* Grid() { return FMain->dxDBGrid1; }

inline TdxDBTreeListColumn* ColumnOf(const std::string& field) {
    for (int i = 0; i < Grid()->GetColumnCount(); ++i)
        if (Grid()->ColumnByIndex(i)->GetFieldName() == field) return Grid()->ColumnByIndex(i);
    ADD_FAILURE() << "no column " << field;
    return nullptr;
}

// The text a row shows in the column of a field.
inline std::string Text(TdxTreeListNode* n, const std::string& field) {
    std::string s;
    Grid()->GetNodeString(n, ColumnOf(field)->GetIndex(), s);
    return s;
}

inline TCard CardOf(TdxTreeListNode* n) {
    return {static_cast<TdxDBGridNode*>(n)->KeyValue.AsString(), Text(n, "SkolniRok"), Text(n, "Trida"),
        Text(n, "Jmeno"), Text(n, "Ucitel")};
}

// The list's rows, top to bottom.
inline std::vector<TdxTreeListNode*> Nodes() {
    std::vector<TdxTreeListNode*> nodes;
    for (TdxTreeListNode* n = Grid()->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    return nodes;
}
inline std::vector<TCard> Rows() {
    std::vector<TCard> rows;
    for (TdxTreeListNode* n : Nodes()) rows.push_back(CardOf(n));
    return rows;
}

// The ID of the table's current card.
inline std::string CurrentId() { return DM->QVys->FieldByName("ID")->GetAsString(); }

// The stored cards, read through a connection of its own; `rest` follows the table's name
// (a WHERE and an ORDER BY).
inline std::vector<TCard> StoredCards(const std::string& dbFile, const std::string& rest) {
    std::vector<TCard> cards;
    for (const auto& r :
        TOtherConnection(dbFile).Rows("SELECT ID, SkolniRok, Trida, Jmeno, Ucitel FROM vysvedceni" + rest))
        cards.push_back({r[0], r[1], r[2], r[3], r[4]});
    return cards;
}

// Six cards in two years, three classes and two teachers, by ID: Dalibor Kos (4.B, Horová),
// Tereza Plná (4.A, Malá), Čeněk Nulový (2.B, Horová), Adam Nulový (2.B, Malá), Bohumil Říha
// (4.B, Horová), Eliška Zedníková (2.B, Horová, the year before); each with the shipped templates.
inline constexpr const char* kSixCardsSql =
    "INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, ReportFront, ReportBack) VALUES "
    "('2024/2025', '4.B', '4.', 'Dalibor Kos', 'Horová', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3'),"
    "('2024/2025', '4.A', '4.', 'Tereza Plná', 'Malá', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3'),"
    "('2024/2025', '2.B', '2.', 'Čeněk Nulový', 'Horová', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3'),"
    "('2024/2025', '2.B', '2.', 'Adam Nulový', 'Malá', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3'),"
    "('2024/2025', '4.B', '4.', 'Bohumil Říha', 'Horová', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3'),"
    "('2023/2024', '2.B', '2.', 'Eliška Zedníková', 'Horová', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3')";

// The card editor's edit of a field, found by its name; the teacher's below the tabs by its member.
inline TDBEdit* EditOf(TFVys* f, const std::string& field) {
    if (field == "Ucitel") return f->Ucitel;
    return dynamic_cast<TDBEdit*>(f->FindComponent(field));
}

}  // namespace apptest
