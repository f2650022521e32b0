#pragma once
// A list of cards far longer than a page of the main window's list: 300 cards of 2024/2025, card
// i in class i mod 4 ("2.B", "3.A", "4.A", "4.B"; 75 each, the last card in "4.B"), named "Jan
// 1001" to "Jan 1299" in the order of the cards, except the first card, "Jan 1293 Bláha", which
// sorts seventh from the end by Jméno. Every card has a teacher, so Oprava saves it.

#include <string>

namespace apptest {

inline std::string LongCardListSql() {
    const char* const classes[] = {"2.B", "3.A", "4.A", "4.B"};
    std::string sql =
        "DELETE FROM vysvedceni; INSERT INTO vysvedceni (SkolniRok, Trida, Rocnik, Jmeno, Ucitel, "
        "ReportFront, ReportBack) VALUES ";
    for (int i = 0; i < 300; ++i) {
        const std::string trida = classes[i % 4];
        const std::string name = i == 0 ? "Jan 1293 Bláha" : "Jan " + std::to_string(1000 + i);
        sql += std::string(i ? "," : "") + "('2024/2025', '" + trida + "', '" + trida.substr(0, 2) + "', '" + name +
            "', 'Malá', 'vysvedceni-predni.fr3', 'vysvedceni-zadni.fr3')";
    }
    return sql;
}

}  // namespace apptest
