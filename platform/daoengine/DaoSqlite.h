#pragma once
// Inside the engine: the SQLite connection, the column model read from the schema and
// the conversions between DAO values and SQLite storage. Not for use outside the engine.

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/daoengine/DaoEngine.h"
#include "platform/daoengine/JetSql.h"

namespace Dao::detail {

constexpr int32_t kApplicationId = 0x4B524D4C;  // "KRML": marks our database files

struct Column {
    std::string Name;
    std::string Table;  // '' for computed query columns
    int Type = dbText;  // DAO type code
    int Size = 0;
    bool AutoInc = false;
    bool Required = false;
    bool AllowZeroLength = false;
    bool Updatable = true;
    std::string DefaultText;  // as Jet shows it
    std::string Caption, Format;
};

struct IndexInfo {
    std::string DaoName, SqliteName;
    bool Primary = false, Unique = false;
    std::vector<std::pair<std::string, bool>> Columns;  // name, descending
};

struct TableInfo {
    std::string Name;
    std::vector<std::shared_ptr<const Column>> Columns;
    int RowidColumn = -1;  // the INTEGER PRIMARY KEY column, if any
    Variant DateCreated, LastUpdated;
    int ColumnIndex(const std::string& name) const;
};

// A prepared statement, finalized with the object; Step/Column helpers keep it short.
class Stmt {
public:
    Stmt() = default;
    Stmt(Connection& c, const std::string& sql);
    Stmt(Stmt&& o) noexcept : S(o.S), C(o.C) { o.S = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept;
    ~Stmt();
    sqlite3_stmt* get() const { return S; }
    explicit operator bool() const { return S != nullptr; }
    bool Step();  // true on a row; raises on errors (statement reset)
    void Reset();  // reset and clear bindings
    void BindAll(const std::vector<Variant>& binds, int first = 1);

private:
    sqlite3_stmt* S = nullptr;
    Connection* C = nullptr;
};

struct Connection {
    Connection(sqlite3* db, std::string fileName, std::shared_ptr<ErrorSink> errors, bool readOnly);
    ~Connection();
    sqlite3* Db = nullptr;
    std::string FileName;
    std::shared_ptr<ErrorSink> Errors;
    bool ReadOnly = false;
    int QueryTimeout = 60;

    // Sound: the longest wait for another program's lock on the file, whatever QueryTimeout
    // says. The program waits on its one GUI thread: a wait of QueryTimeout (a minute, then
    // another for the recovery's read) would freeze its window. A commit of another program takes
    // milliseconds; a lock held longer is reported at once and the user decides.
    static constexpr int kLongestLockWaitMs = 1000;
    static int LockWaitMs(int queryTimeoutSeconds) {
        return queryTimeoutSeconds <= 0 ? 0 : std::min(queryTimeoutSeconds * 1000, kLongestLockWaitMs);
    }
    // How long a statement that finds the file locked waits for it (0: not at all). The wait
    // ends at a deadline read on the clock: SQLite's own timeout adds up the sleeps it asked
    // for, and on a loaded machine each sleep lasts longer than asked.
    void SetLockWait(int ms);
    // Inside a LockWaitScope (nested ones count as one) every statement shares one deadline,
    // set by the first that meets a lock.
    int LockWaitBudgetMs = 0;
    int LockWaitScopes = 0;
    bool LockDeadlineSet = false;
    int64_t LockDeadlineMs = 0;  // on the lock clock (SetLockClock)

    [[noreturn]] void Fail(int number, const std::string& description, const std::string& fieldName = "") const {
        Errors->Raise(number, description, fieldName);
    }
    // Maps the connection's last SQLite error to a DAO error and raises it.
    [[noreturn]] void FailSqlite(int rc, const std::string& context) const;
    void CheckOpen() const;
    void Exec(const std::string& sql);
    void Close();

    std::shared_ptr<const TableInfo> Table(const std::string& name);  // nullptr when absent
    std::vector<std::string> TableNames();
    std::vector<IndexInfo> Indexes(const TableInfo& t);
    // The same, read once until the schema changes (see ForgetStaleSchema).
    const std::vector<IndexInfo>& CachedIndexes(const TableInfo& t);
    void SchemaChanged() {
        FTables.clear();
        FIndexes.clear();
    }
    // Forgets the table and index definitions read so far when the file's schema changed since,
    // or another connection wrote to the file (it may have changed the field properties kept in
    // tables of their own): a refresh of the table definitions then reads only what is new.
    void ForgetStaleSchema();
    // SQLite's PRAGMA data_version: another value once another connection has committed a change
    // to the file; this connection's own writes leave it as it is.
    int64_t DataVersion();

    // Every write is one transaction; BEGIN IMMEDIATE waits for the busy timeout. A read
    // transaction of a ReadScope ends first.
    void Begin();
    void Commit();
    void Rollback() noexcept;

private:
    friend class ReadScope;
    bool FReadTransaction = false;  // begun by a ReadScope, nothing written in it
    std::map<std::string, std::shared_ptr<const TableInfo>> FTables;  // by upper-cased name
    std::map<std::string, std::vector<IndexInfo>> FIndexes;  // by the table's upper-cased name
    // PRAGMA schema_version and data_version when the definitions above were last checked.
    int64_t FSchemaVersion = -1, FDataVersion = -1;
};

// Keeps the file's shared lock across the statements of one engine call (reading a table's
// definition, opening a recordset): each statement alone takes and drops it again, with the
// check for a hot journal, a dozen system calls apiece. Does nothing inside a transaction.
class ReadScope {
public:
    explicit ReadScope(Connection& c) noexcept;
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Connection& FConn;
    bool FBegun = false;
};

// Binds a normalised value (see Normalize) for storage in a column of `c`'s type.
void BindStored(sqlite3_stmt* s, int index, const Variant& v, const Column* c);
// Reads a stored value as the column's DAO value.
Variant ReadStored(sqlite3_stmt* s, int index, const Column& c);
// The same into `out`, whose own text buffer is reused when nothing else shares it.
void ReadStoredInto(sqlite3_stmt* s, int index, const Column& c, Variant& out);
// The same, answering the text's length in bytes when the value is a text column's text, else
// kNotText.
constexpr uint32_t kNotText = Recordset::kNoTextSize;
uint32_t ReadStoredSizedInto(sqlite3_stmt* s, int index, const Column& c, Variant& out);
// Converts an assigned value to the column's value kind; false when it does not convert.
bool Normalize(const Variant& in, const Column& c, Variant& out);
// The value a Jet DefaultValue text stands for (Null when none or engine-generated).
Variant DefaultFromText(const std::string& text, const Column& c);
// Jet's text for an SQL DEFAULT clause.
std::string JetDefaultFromSql(const std::string& sqlDefault, int type);
// Equality of stored values (optimistic check): same kind and same content.
bool SameValue(const Variant& a, const Variant& b);
// Declared SQL type to DAO type and size.
void ParseDeclaredType(const std::string& declared, int& type, int& size);
int FixedSize(int type);
std::string QuoteIdent(const std::string& name);
std::string UpperKey(const std::string& name);

void RegisterFunctions(sqlite3* db);

}  // namespace Dao::detail
