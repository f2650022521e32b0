/*
 * Collects every fixed Czech text the engine puts into its errors, grouped by what they concern,
 * together with the one routine that fills their placeholders. A caller picks a constant and hands
 * Format the names to insert, in the order the placeholders appear. The descriptions of the bare
 * error numbers mostly stand alone; Generic is the only one among them with a placeholder. The
 * file, table and field texts name their subject, usually inside quotes, so the message shows
 * which file or column failed. SyntaxError is the one text with two placeholders and so needs two
 * arguments.
 */
#pragma once
// The DAO engine's own messages, in Czech: one table for the whole engine. "%s" stands for a
// name (a file, a table, a field: the field's name as the column is called; the table dataset
// puts the field's display label in its place) and is filled by Dao::Msg::Format.

#include <string>
#include <vector>

namespace Dao::Msg {

// --- the fixed descriptions of the error numbers
inline constexpr const char* ObjectExists = "Objekt již existuje.";
inline constexpr const char* NoCurrentIndex = "Operace není bez aktuálního indexu možná.";
inline constexpr const char* UpdateWithoutEdit = "Uložení nebo zrušení změn bez zahájené úpravy či přidání záznamu.";
inline constexpr const char* NoCurrentRecord = "Žádný aktuální záznam.";
inline constexpr const char* DuplicateKey =
    "Změny nebyly provedeny, protože by v indexu, primárním klíči nebo relaci vznikly duplicitní hodnoty.";
inline constexpr const char* ReadOnly = "Nelze aktualizovat. Databáze nebo objekt je jen pro čtení.";
inline constexpr const char* Account = "Neplatné jméno účtu nebo heslo.";
inline constexpr const char* Password = "Neplatné heslo.";
inline constexpr const char* InvalidBookmark = "Neplatná záložka.";
inline constexpr const char* RecordDeleted = "Záznam je odstraněn.";
inline constexpr const char* ChangedByOther =
    "Databázový stroj zastavil operaci, protože vy a jiný uživatel se pokoušíte změnit stejná data současně.";
inline constexpr const char* InvalidOperation = "Neplatná operace.";
inline constexpr const char* NotSupported = "Operace není pro tento typ objektu podporována.";
inline constexpr const char* ItemNotFound = "Položka nebyla v této kolekci nalezena.";
inline constexpr const char* PropertyNotFound = "Vlastnost nebyla nalezena.";
inline constexpr const char* ObjectClosed = "Objekt je neplatný nebo již není nastaven.";
inline constexpr const char* NotAnIndex = "Není indexem této tabulky.";
inline constexpr const char* Locked = "Nelze aktualizovat; záznam je právě uzamčen.";
// The only error-number description with a placeholder; formatted with no arguments, the
// placeholder simply vanishes from the text.
inline constexpr const char* Generic = "Chyba databázového stroje %s.";

// --- files
inline constexpr const char* FileNotFound = "Soubor '%s' nebyl nalezen.";
inline constexpr const char* CannotOpen =
    "Databázový stroj nemůže otevřít soubor '%s'. Je výhradně otevřen jiným uživatelem, nebo nemáte oprávnění číst jeho data.";
inline constexpr const char* FileInUse = "Soubor '%s' nelze použít; je již používán.";
inline constexpr const char* UnrecognizedFormat = "Nerozpoznaný formát databáze '%s'.";
// Used when a file opens as SQLite but carries another application id than the engine's own.
inline constexpr const char* NotOurDatabase =
    "Nerozpoznaný formát databáze '%s': soubor není databází programu Karomil.";
inline constexpr const char* Damaged = "Soubor databáze '%s' je poškozen; obnovte jej ze zálohy.";
inline constexpr const char* DiskFull =
    "Na disku není dost místa: změny v databázi '%s' nebyly uloženy. Uvolněte místo na disku a akci opakujte.";
inline constexpr const char* DiskIO =
    "Chyba čtení nebo zápisu na disk u databáze '%s'; změny nebyly uloženy. Zkontrolujte disk a akci opakujte.";
inline constexpr const char* OutOfMemory = "Databázovému stroji došla paměť; operace nebyla provedena.";
inline constexpr const char* LockedFile =
    "Nelze číst ani zapisovat; databázi '%s' drží uzamčenou jiný uživatel nebo program.";
inline constexpr const char* NoInstallableFormat = "Instalovatelný formát ISAM '%s' nebyl nalezen.";
// Raised when a connect string carries a non-empty PWD value, since files are never opened with a
// password.
inline constexpr const char* NoDatabasePasswords =
    "Neplatné heslo. Hesla databází nejsou podporována: soubor databáze není šifrován.";
inline constexpr const char* NoOdbc = "Připojení ODBC nejsou v tomto systému k dispozici.";
inline constexpr const char* NoOdbcDirect = "Pracovní prostory ODBCDirect nejsou v tomto systému k dispozici.";
inline constexpr const char* InvalidWorkspaceType = "Neplatný typ pracovního prostoru.";

// --- tables, queries, indexes
inline constexpr const char* TableNotFound = "Databázový stroj nemůže najít vstupní tabulku nebo dotaz '%s'.";
inline constexpr const char* IndexExists = "Index '%s' již existuje.";
inline constexpr const char* PrimaryKeyExists = "Primární klíč již existuje.";
inline constexpr const char* ObjectNameExists = "Objekt '%s' již existuje.";
inline constexpr const char* IndexNeedsField = "Index potřebuje alespoň jedno pole.";
inline constexpr const char* IndexOfDefinition = "Index '%s' patří k definici tabulky a nelze jej odstranit.";
inline constexpr const char* NotAnIndexNamed = "'%s' není indexem této tabulky.";
inline constexpr const char* TooFewParameters = "Příliš málo parametrů. Očekáváno: %s.";
inline constexpr const char* OnlySelect = "Jako sadu záznamů lze otevřít jen výběrový dotaz.";
inline constexpr const char* TableTypeNeedsTable = "Sada záznamů typu tabulka potřebuje název tabulky.";
inline constexpr const char* NoPessimistic =
    "Pesimistické zamykání není k dispozici; otevřete sadu záznamů s optimistickým zamykáním.";
inline constexpr const char* NoDynamic = "Dynamické sady záznamů patří databázím ODBC.";
// Unlike most texts here, the placeholder is not quoted, so the caller passes the bare value.
inline constexpr const char* InvalidRecordsetType = "Neplatný typ sady záznamů %s.";

// --- recordsets
inline constexpr const char* ForwardOnlyBackward = "Sada záznamů pouze vpřed se nemůže posunout zpět.";
inline constexpr const char* ForwardOnlyBookmarks = "Sada záznamů pouze vpřed nemá záložky.";
inline constexpr const char* ForwardOnlyClone = "Sadu záznamů pouze vpřed nelze klonovat.";
inline constexpr const char* InvalidSeekComparison = "Neplatné porovnání hledání '%s'.";
inline constexpr const char* SeekKeyCount =
    "Hledání potřebuje alespoň jeden klíč a nejvýše tolik klíčů, kolik polí má index.";
inline constexpr const char* SeekKeyConversion = "Chyba převodu datového typu v klíči hledání %s.";

// --- field values (the name is the field's)
inline constexpr const char* FieldConversion = "Chyba převodu datového typu v poli '%s'.";
inline constexpr const char* FieldRequired =
    "Pole '%s' nemůže obsahovat hodnotu Null, protože je povinné. Zadejte do pole hodnotu.";
inline constexpr const char* FieldZeroLength = "Pole '%s' nemůže být prázdný řetězec.";
inline constexpr const char* FieldTooSmall = "Pole '%s' je příliš malé pro zadané množství dat.";
inline constexpr const char* FieldNotUpdatable = "Pole '%s' nelze aktualizovat.";
// The placeholder sits in parentheses rather than quotes.
inline constexpr const char* RequiredNullSql = "Pole nemůže obsahovat hodnotu Null (%s).";
// Takes two arguments: the first fills the parentheses, the second the quoted expression.
inline constexpr const char* SyntaxError = "Chyba syntaxe (%s) ve výrazu '%s'.";

// The text with each "%s" replaced by the next argument, in order.
inline std::string Format(const char* text, const std::vector<std::string>& args) {
    std::string out;
    // Index of the next argument to use; it only ever moves forward, so each argument is used at
    // most once.
    size_t next = 0;
    for (const char* p = text; *p; ++p) {
        // p[1] is read only after p[0] matched '%', and a '%' at the very end is followed by the
        // terminator, so it is copied as a literal '%' and nothing past the string is read.
        if (p[0] == '%' && p[1] == 's') {
            // A placeholder with no argument left is dropped, and unused extra arguments are
            // ignored: Format("Pole '%s'.", {}) gives "Pole ''.".
            if (next < args.size()) out += args[next++];
            // Skips the 's' so that the loop's own increment moves past the whole placeholder.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace Dao::Msg
