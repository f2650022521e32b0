#include "platform/daoengine/DaoSqlite.h"

#include "platform/daoengine/DaoMessages.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace Dao {

// Clears the sink and stores only this error, so the sink holds just the latest one, then throws;
// an empty description is replaced by DefaultDescription(number).
void ErrorSink::Raise(int number, const std::string& description, const std::string& fieldName) {
    std::string text = description.empty() ? DefaultDescription(number) : description;
    FErrors.clear();
    FErrors.push_back(ErrorRec{number, "DAO.Engine", text, "", 5000000 + number});
    throw EDaoError(number, text, "DAO.Engine", fieldName);
}

// Known numbers map to their fixed message; any other number gets the generic text with the number
// formatted in, e.g. 3999 gives Generic with "3999".
std::string DefaultDescription(int number) {
    switch (number) {
    case errObjectExists: return Msg::ObjectExists;
    case errNoCurrentIndex: return Msg::NoCurrentIndex;
    case errUpdateWithoutEdit: return Msg::UpdateWithoutEdit;
    case errNoCurrentRecord: return Msg::NoCurrentRecord;
    case errDuplicateKey: return Msg::DuplicateKey;
    case errReadOnly: return Msg::ReadOnly;
    case errAccount: return Msg::Account;
    case errPassword: return Msg::Password;
    case errInvalidBookmark: return Msg::InvalidBookmark;
    case errRecordDeleted: return Msg::RecordDeleted;
    case errChangedByOther: return Msg::ChangedByOther;
    case errInvalidOperation: return Msg::InvalidOperation;
    case errNotSupported: return Msg::NotSupported;
    case errItemNotFound: return Msg::ItemNotFound;
    case errPropertyNotFound: return Msg::PropertyNotFound;
    case errObjectClosed: return Msg::ObjectClosed;
    case errNotAnIndex: return Msg::NotAnIndex;
    case errLocked: return Msg::Locked;
    default: return Msg::Format(Msg::Generic, {std::to_string(number)});
    }
}

namespace detail {

std::string QuoteIdent(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Case-folded key for the table and index caches and the column map in Table, so lookups ignore
// letter case.
std::string UpperKey(const std::string& name) { return AnsiUpperCase(name); }

// Linear case-insensitive search by name; returns -1 when no column matches.
int TableInfo::ColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < Columns.size(); ++i)
        if (AnsiSameText(Columns[i]->Name, name)) return int(i);
    return -1;
}

// --- statements -------------------------------------------------------------------------------
Stmt::Stmt(Connection& c, const std::string& sql) : C(&c) {
    // Checking first makes a closed connection report errObjectClosed rather than an SQLite misuse
    // code.
    c.CheckOpen();
    int rc = sqlite3_prepare_v2(c.Db, sql.c_str(), int(sql.size()), &S, nullptr);
    // A failed prepare may still leave a handle; it is finalized before FailSqlite raises the
    // mapped error.
    if (rc != SQLITE_OK) {
        if (S) sqlite3_finalize(S);
        S = nullptr;
        c.FailSqlite(rc, sql);
    }
}
// Finalizes the held statement only while the connection still has a Db, because Close has already
// finalized every statement itself; then takes over o's statement and leaves o empty.
Stmt& Stmt::operator=(Stmt&& o) noexcept {
    if (this != &o) {
        if (S && C->Db) sqlite3_finalize(S);
        S = o.S;
        C = o.C;
        o.S = nullptr;
    }
    return *this;
}
// After Close the connection has finalized every statement itself.
Stmt::~Stmt() {
    if (S && C->Db) sqlite3_finalize(S);
}

// Returns true for each row; at SQLITE_DONE the statement is reset so it can run again and holds
// no read open; any other code resets it and raises the mapped error with the statement's SQL as
// context.
bool Stmt::Step() {
    int rc = sqlite3_step(S);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(S);
        return false;
    }
    // Reset comes before the error is raised so the failed statement does not keep its locks; its
    // SQL text can still be read after reset.
    sqlite3_reset(S);
    C->FailSqlite(rc, sqlite3_sql(S) ? sqlite3_sql(S) : "");
}
// Clearing bindings as well means the next run starts with all parameters NULL, not the previous
// values.
void Stmt::Reset() {
    sqlite3_reset(S);
    sqlite3_clear_bindings(S);
}
// Binds to consecutive parameters starting at first (SQLite counts from 1); no column is passed,
// so the Boolean Null-to-No and GUID rules of BindStored do not apply.
void Stmt::BindAll(const std::vector<Variant>& binds, int first) {
    for (size_t i = 0; i < binds.size(); ++i) BindStored(S, first + int(i), binds[i], nullptr);
}

// --- connection -------------------------------------------------------------------------------
Connection::Connection(sqlite3* db, std::string fileName, std::shared_ptr<ErrorSink> errors, bool readOnly)
    : Db(db), FileName(std::move(fileName)), Errors(std::move(errors)), ReadOnly(readOnly) {}
// Closing here releases the file when the connection object goes away.
Connection::~Connection() { Close(); }

// SchemaChanged runs even on an already closed connection; a second Close is harmless because Db
// is then null.
void Connection::Close() {
    SchemaChanged();
    if (!Db) return;
    // Finalize what recordsets still hold, so the file and its locks are released now.
    while (sqlite3_stmt* s = sqlite3_next_stmt(Db, nullptr)) sqlite3_finalize(s);
    // With every statement finalized above, the close completes now instead of being deferred; a
    // null Db afterwards is what Stmt destructors check.
    sqlite3_close_v2(Db);
    Db = nullptr;
}

namespace {
// Uses the monotonic clock, so changes to wall-clock time do not shift lock deadlines.
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Clock and sleep used by WaitForLock; SetLockClock can swap it, e.g. for fake time.
LockClock gLockClock{SteadyMs, SleepMs};

// SQLite calls this each time a statement finds the file locked (count: how often in a row for
// that statement); 0 gives up, and the statement fails with SQLITE_BUSY.
int WaitForLock(void* connection, int count) {
    // The user data is the Connection that SetLockWait registered with the handler.
    auto& c = *static_cast<Connection*>(connection);
    const int64_t now = gLockClock.NowMs();
    // The deadline is set on the first call, and restarted when a new wait starts (count 0)
    // outside any lock-wait scope; inside a scope it carries over, so several statements share one
    // budget. With a budget of 1000 and a first lock at 0 ms, the deadline is 1000.
    if (!c.LockDeadlineSet || (count == 0 && c.LockWaitScopes == 0)) {
        c.LockDeadlineMs = now + c.LockWaitBudgetMs;
        c.LockDeadlineSet = true;
    }
    const int64_t left = c.LockDeadlineMs - now;
    // Budget used up: returning 0 makes the statement fail with SQLITE_BUSY, which FailSqlite
    // reports as errLocked.
    if (left <= 0) return 0;
    // Short steps first: a commit of another program takes milliseconds.
    static constexpr int kSteps[] = {1, 2, 5, 10, 20, 50};
    // count selects the sleep: 0 sleeps 1 ms, 3 sleeps 10 ms, and 9 clamps to 50 ms; the sleep
    // never passes the deadline, so 7 ms left with a 50 ms step sleeps 7 ms.
    const int step = kSteps[std::min<size_t>(size_t(count), std::size(kSteps) - 1)];
    gLockClock.SleepMs(int(std::min<int64_t>(left, step)));
    return 1;
}
}  // namespace

// Negative values count as 0, and 0 removes the handler so a locked file fails at once; with no
// open database only the budget is stored.
void Connection::SetLockWait(int ms) {
    LockWaitBudgetMs = std::max(ms, 0);
    if (Db) sqlite3_busy_handler(Db, LockWaitBudgetMs > 0 ? WaitForLock : nullptr, this);
}

void Connection::CheckOpen() const {
    if (!Db) Fail(errObjectClosed, "");
}

// Mapping order: first the extended constraint codes, then the primary code, then the wording of
// SQLite's message, and finally a generic error carrying the code and the message.
void Connection::FailSqlite(int rc, const std::string& context) const {
    // Without a database there is no extended code or message, so the code itself and
    // sqlite3_errstr are used.
    const int ext = Db ? sqlite3_extended_errcode(Db) : rc;
    const std::string msg = Db ? sqlite3_errmsg(Db) : sqlite3_errstr(rc);
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: Fail(errDuplicateKey, "");
    case SQLITE_CONSTRAINT_NOTNULL: Fail(errRequiredNull, Msg::Format(Msg::RequiredNullSql, {msg}));
    default: break;
    }
    // Masking with 0xFF strips the extended bits, so for example a busy-snapshot code is treated
    // as SQLITE_BUSY.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: Fail(errLocked, Msg::Format(Msg::LockedFile, {FileName}));
    case SQLITE_READONLY: Fail(errReadOnly, "");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: Fail(errUnrecognizedFormat, Msg::Format(Msg::Damaged, {FileName}));
    // Constraints not matched above, such as a CHECK, are also reported as errDuplicateKey, but
    // with SQLite's own message.
    case SQLITE_CONSTRAINT: Fail(errDuplicateKey, msg);
    // In Czech and naming the file, never the engine's English words.
    case SQLITE_FULL: Fail(errDiskFull, Msg::Format(Msg::DiskFull, {FileName}));
    case SQLITE_IOERR: Fail(errDiskIO, Msg::Format(Msg::DiskIO, {FileName}));
    case SQLITE_NOMEM: Fail(errGeneric, Msg::OutOfMemory);
    default: break;
    }
    // "no such table:" is 14 characters, so substr(14) and Trim leave just the table name.
    if (msg.rfind("no such table", 0) == 0)
        Fail(errTableNotFound, Msg::Format(Msg::TableNotFound, {Trim(msg.substr(14))}));
    if (msg.rfind("no such column", 0) == 0) Fail(errUnknownName, msg + ".");
    // Syntax errors carry both SQLite's message and the failing SQL, passed in as context.
    if (msg.find("syntax error") != std::string::npos)
        Fail(errSyntaxInExpression, Msg::Format(Msg::SyntaxError, {msg, context}));
    // Anything else: SQLite's own words follow the engine's.
    Fail(errGeneric, Msg::Format(Msg::Generic, {std::to_string(rc & 0xFF)}) + " (" + msg + ")");
}

void Connection::Exec(const std::string& sql) {
    CheckOpen();
    char* err = nullptr;
    // Any error text from sqlite3_exec is freed unused; FailSqlite reads the message from the
    // connection instead.
    int rc = sqlite3_exec(Db, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) FailSqlite(rc, sql);
}

// A read-only connection refuses before touching the file.
void Connection::Begin() {
    if (ReadOnly) Fail(errReadOnly, "");
    if (FReadTransaction) {
        // Nothing was written in it: ending it loses nothing, and the write takes its own lock.
        FReadTransaction = false;
        if (!sqlite3_get_autocommit(Db)) Exec("COMMIT");
    }
    // IMMEDIATE takes the write lock at once, so a conflict shows up here (after the busy handler
    // waits) instead of at the first write.
    Exec("BEGIN IMMEDIATE");
}

void Connection::Commit() { Exec("COMMIT"); }
// noexcept so it can run during unwinding; it rolls back only when a transaction is open and
// ignores the result.
void Connection::Rollback() noexcept {
    FReadTransaction = false;
    if (Db && !sqlite3_get_autocommit(Db)) sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Begins only when no transaction is open and no read scope is active; in a nested scope or inside
// a write, FBegun stays false and the destructor does nothing.
ReadScope::ReadScope(Connection& c) noexcept : FConn(c) {
    // A deferred BEGIN touches no file: the first read takes the shared lock, COMMIT drops it
    // (a statement still stepping keeps it, as without the scope).
    if (c.Db && !c.FReadTransaction && sqlite3_get_autocommit(c.Db) &&
        sqlite3_exec(c.Db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
        FBegun = true;
        c.FReadTransaction = true;
    }
}

ReadScope::~ReadScope() {
    if (!FBegun || !FConn.FReadTransaction) return;  // a write inside ended it already
    FConn.FReadTransaction = false;
    // The end of a read scope raises nothing: if COMMIT fails, ROLLBACK is tried and its result
    // ignored.
    if (FConn.Db && !sqlite3_get_autocommit(FConn.Db) &&
        sqlite3_exec(FConn.Db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(FConn.Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Returns names in rowid order of sqlite_master; type 'table' also lists helper tables such as
// dao_fields or sqlite_sequence when present.
std::vector<std::string> Connection::TableNames() {
    std::vector<std::string> out;
    Stmt s(*this, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    while (s.Step()) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return out;
}

namespace {
// A failed prepare counts as "no such table" instead of raising; finalizing a null handle does
// nothing.
bool HasTable(Connection& c, const char* name) {
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(c.Db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", -1, &s, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
        found = sqlite3_step(s) == SQLITE_ROW;
    }
    sqlite3_finalize(s);
    return found;
}
// A NULL column gives an empty string; the length comes from column_bytes, so embedded zero bytes
// are kept.
std::string ColText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, i))) : std::string();
}
}  // namespace

// Answers from the cache when it can; otherwise finds the stored spelling case-insensitively among
// TableNames, returns nullptr if none matches, and builds and caches the TableInfo under the
// upper-cased key.
std::shared_ptr<const TableInfo> Connection::Table(const std::string& name) {
    CheckOpen();
    const std::string key = UpperKey(name);
    auto it = FTables.find(key);
    if (it != FTables.end()) return it->second;
    std::string actual;
    for (const auto& n : TableNames())
        if (AnsiSameText(n, name)) {
            actual = n;
            break;
        }
    if (actual.empty()) return nullptr;

    auto t = std::make_shared<TableInfo>();
    t->Name = actual;
    std::vector<Column> cols;
    int pkCount = 0, pkCol = -1;
    std::string pkType;
    {
        Stmt s(*this, "PRAGMA table_info(" + QuoteIdent(actual) + ")");
        while (s.Step()) {
            Column c;
            c.Name = ColText(s.get(), 1);
            c.Table = actual;
            const std::string declared = ColText(s.get(), 2);
            ParseDeclaredType(declared, c.Type, c.Size);
            c.Required = sqlite3_column_int(s.get(), 3) != 0;
            if (sqlite3_column_type(s.get(), 4) != SQLITE_NULL)
                c.DefaultText = JetDefaultFromSql(ColText(s.get(), 4), c.Type);
            // pk is the column's position in the primary key, 0 for non-key columns, so pkCount
            // above 1 means a compound key.
            if (sqlite3_column_int(s.get(), 5) > 0) {
                ++pkCount;
                pkCol = int(cols.size());
                pkType = declared;
            }
            cols.push_back(c);
        }
    }
    // Only a single key column declared exactly INTEGER is an alias of SQLite's rowid; it becomes
    // an auto-increment Long of size 4 (INT PRIMARY KEY does not qualify).
    if (pkCount == 1 && SameText(Trim(pkType), "INTEGER")) {
        t->RowidColumn = pkCol;
        cols[size_t(pkCol)].AutoInc = true;
        cols[size_t(pkCol)].Type = dbLong;
        cols[size_t(pkCol)].Size = 4;
    }
    // dao_fields adds Access-style properties; Required can only be raised here, never lowered
    // below the column's NOT NULL, while Format and Caption become empty when stored as NULL.
    if (HasTable(*this, "dao_fields")) {
        Stmt s(*this,
            "SELECT FieldName, Required, AllowZeroLength, DefaultValue, Format, Caption FROM dao_fields "
            "WHERE TableName = ?1 COLLATE CZECH");
        sqlite3_bind_text(s.get(), 1, actual.c_str(), int(actual.size()), SQLITE_TRANSIENT);
        // A row per column of the table: found by name through one index, not a scan per row.
        std::unordered_map<std::string, size_t> byName;
        for (size_t i = 0; i < cols.size(); ++i) byName.emplace(UpperKey(cols[i].Name), i);
        while (s.Step()) {
            if (auto found = byName.find(UpperKey(ColText(s.get(), 0))); found != byName.end()) {
                Column& c = cols[found->second];
                if (sqlite3_column_type(s.get(), 1) != SQLITE_NULL)
                    c.Required = c.Required || sqlite3_column_int(s.get(), 1) != 0;
                if (sqlite3_column_type(s.get(), 2) != SQLITE_NULL)
                    c.AllowZeroLength = sqlite3_column_int(s.get(), 2) != 0;
                if (sqlite3_column_type(s.get(), 3) != SQLITE_NULL) c.DefaultText = ColText(s.get(), 3);
                c.Format = ColText(s.get(), 4);
                c.Caption = ColText(s.get(), 5);
            }
        }
    }
    // Only the first matching row is read, and its dates are stored as doubles; the reset releases
    // the statement's read before it is destroyed.
    if (HasTable(*this, "dao_tables")) {
        Stmt s(*this, "SELECT DateCreated, LastUpdated FROM dao_tables WHERE Name = ?1 COLLATE CZECH");
        sqlite3_bind_text(s.get(), 1, actual.c_str(), int(actual.size()), SQLITE_TRANSIENT);
        if (s.Step()) {
            if (sqlite3_column_type(s.get(), 0) != SQLITE_NULL)
                t->DateCreated = Variant::FromDate(sqlite3_column_double(s.get(), 0));
            if (sqlite3_column_type(s.get(), 1) != SQLITE_NULL)
                t->LastUpdated = Variant::FromDate(sqlite3_column_double(s.get(), 1));
            sqlite3_reset(s.get());
        }
    }
    // Auto-increment columns are made updatable and not required, so an insert can leave them Null
    // and let SQLite assign the rowid.
    for (auto& c : cols) {
        if (c.AutoInc) {
            c.Updatable = true;
            c.Required = false;
        }
        t->Columns.push_back(std::make_shared<const Column>(c));
    }
    FTables[key] = t;
    return t;
}

namespace {
int64_t PragmaNumber(Connection& c, const char* sql) {
    Stmt s(c, sql);
    return s.Step() ? sqlite3_column_int64(s.get(), 0) : -1;
}
}  // namespace

// data_version changes when another connection commits to the file.
int64_t Connection::DataVersion() {
    CheckOpen();
    return PragmaNumber(*this, "PRAGMA data_version");
}

void Connection::ForgetStaleSchema() {
    CheckOpen();
    const int64_t schema = PragmaNumber(*this, "PRAGMA schema_version"),
                  data = PragmaNumber(*this, "PRAGMA data_version");
    if (schema != FSchemaVersion || data != FDataVersion || schema < 0 || data < 0) SchemaChanged();
    FSchemaVersion = schema;
    FDataVersion = data;
}

// Returns a reference into FIndexes. The right side of the assignment is evaluated first, so if
// Indexes throws, no empty entry is left cached.
const std::vector<IndexInfo>& Connection::CachedIndexes(const TableInfo& t) {
    const std::string key = UpperKey(t.Name);
    if (auto it = FIndexes.find(key); it != FIndexes.end()) return it->second;
    return FIndexes[key] = Indexes(t);
}

// A rowid-alias key has no SQLite index, so a PrimaryKey entry is made for it here. Names listed
// in dao_indexes take the DAO name and primary flag stored there; an unlisted index created by a
// PRIMARY KEY constraint (origin "pk") becomes PrimaryKey; any other index keeps its SQLite name.
std::vector<IndexInfo> Connection::Indexes(const TableInfo& t) {
    std::vector<IndexInfo> out;
    if (t.RowidColumn >= 0) {
        IndexInfo pk;
        pk.DaoName = "PrimaryKey";
        pk.Primary = pk.Unique = true;
        pk.Columns.emplace_back(t.Columns[size_t(t.RowidColumn)]->Name, false);
        out.push_back(pk);
    }
    std::map<std::string, std::pair<std::string, bool>> names;  // sqlite name -> dao name, primary
    if (HasTable(*this, "dao_indexes")) {
        Stmt s(*this, "SELECT SqliteName, IndexName, IsPrimary FROM dao_indexes WHERE TableName = ?1 COLLATE CZECH");
        sqlite3_bind_text(s.get(), 1, t.Name.c_str(), int(t.Name.size()), SQLITE_TRANSIENT);
        while (s.Step()) names[ColText(s.get(), 0)] = {ColText(s.get(), 1), sqlite3_column_int(s.get(), 2) != 0};
    }
    std::vector<IndexInfo> listed;
    {
        Stmt s(*this, "PRAGMA index_list(" + QuoteIdent(t.Name) + ")");
        while (s.Step()) {
            IndexInfo ix;
            ix.SqliteName = ColText(s.get(), 1);
            ix.Unique = sqlite3_column_int(s.get(), 2) != 0;
            const std::string origin = ColText(s.get(), 3);
            auto it = names.find(ix.SqliteName);
            if (it != names.end()) {
                ix.DaoName = it->second.first;
                ix.Primary = it->second.second;
            } else if (origin == "pk") {
                ix.DaoName = "PrimaryKey";
                ix.Primary = true;
            } else ix.DaoName = ix.SqliteName;
            listed.push_back(ix);
        }
    }
    for (auto& ix : listed) {
        // In index_xinfo, column 5 flags key columns (the auxiliary rowid entry has 0), column 2
        // is NULL for the rowid or an expression, and column 3 is the descending flag.
        Stmt s(*this, "PRAGMA index_xinfo(" + QuoteIdent(ix.SqliteName) + ")");
        while (s.Step())
            if (sqlite3_column_int(s.get(), 5) != 0 && sqlite3_column_type(s.get(), 2) != SQLITE_NULL)
                ix.Columns.emplace_back(ColText(s.get(), 2), sqlite3_column_int(s.get(), 3) != 0);
    }
    // sqlite lists the newest index first; DAO lists them in creation order
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) out.push_back(*it);
    return out;
}

// --- types and values -------------------------------------------------------------------------
int FixedSize(int type) {
    // Storage size in bytes of fixed-width types; 0 for text, memo and binary types, whose size
    // comes from the declaration.
    switch (type) {
    case dbBoolean:
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong:
    case dbSingle: return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate: return 8;
    case dbGUID: return 16;
    default: return 0;
    }
}

// Example: "varchar(50) collate nocase" is upper-cased, its base is VARCHAR and its size 50,
// giving dbText of size 50. "TEXT COLLATE CZECH" has no parenthesis, so the words after TEXT are
// dropped.
void ParseDeclaredType(const std::string& declared, int& type, int& size) {
    std::string d = AnsiUpperCase(Trim(declared));
    size = 0;
    size_t paren = d.find('(');
    std::string base = Trim(d.substr(0, paren));
    // atoi reads only the leading digits, so "(10,2)" gives 10 and "(x)" gives 0.
    if (paren != std::string::npos) size = std::atoi(d.c_str() + paren + 1);
    // drop a trailing collation or other words after the type name
    size_t sp = base.find(' ');
    std::string head = sp == std::string::npos ? base : base.substr(0, sp);
    struct Map {
        const char* Name;
        int Type;
    };
    static const Map map[] = {
        {"TEXT", dbText},
        {"VARCHAR", dbText},
        {"CHAR", dbText},
        {"NVARCHAR", dbText},
        {"STRING", dbText},
        {"LONGTEXT", dbMemo},
        {"MEMO", dbMemo},
        {"NOTE", dbMemo},
        {"CLOB", dbMemo},
        {"YESNO", dbBoolean},
        {"BIT", dbBoolean},
        {"BOOLEAN", dbBoolean},
        {"LOGICAL", dbBoolean},
        {"BYTE", dbByte},
        {"TINYINT", dbByte},
        {"SHORT", dbInteger},
        {"SMALLINT", dbInteger},
        {"INTEGER2", dbInteger},
        {"LONG", dbLong},
        {"INTEGER", dbLong},
        {"INT", dbLong},
        {"COUNTER", dbLong},
        {"AUTOINCREMENT", dbLong},
        {"CURRENCY", dbCurrency},
        {"MONEY", dbCurrency},
        {"SINGLE", dbSingle},
        {"REAL", dbSingle},
        {"FLOAT4", dbSingle},
        {"DOUBLE", dbDouble},
        {"FLOAT", dbDouble},
        {"NUMBER", dbDouble},
        {"NUMERIC", dbDouble},
        {"DATETIME", dbDate},
        {"DATE", dbDate},
        {"TIME", dbDate},
        {"TIMESTAMP", dbDate},
        {"GUID", dbGUID},
        {"UNIQUEIDENTIFIER", dbGUID},
        {"BINARY", dbBinary},
        {"VARBINARY", dbBinary},
        {"LONGBINARY", dbLongBinary},
        {"BLOB", dbLongBinary},
        {"OLEOBJECT", dbLongBinary},
        {"IMAGE", dbLongBinary},
    };
    // An empty declared type maps to long binary; a non-empty name missing from the table falls
    // back to text.
    type = head.empty() ? dbLongBinary : dbText;
    for (const auto& m : map)
        if (head == m.Name) {
            type = m.Type;
            break;
        }
    // Text sizes outside 1..255 become 255 and binary sizes outside 1..510 become 510, e.g.
    // VARCHAR(1000) becomes 255 and TEXT becomes 255; memo and long binary have no size.
    if (type == dbText) {
        if (size <= 0 || size > 255) size = 255;
    } else if (type == dbBinary) {
        if (size <= 0 || size > 510) size = 510;
    } else if (type == dbMemo || type == dbLongBinary) size = 0;
    else size = FixedSize(type);
}

namespace {
// Copies n bytes into a byte Variant array with bounds 0..n-1, one element at a time.
Variant BytesVariant(const void* data, int n) {
    Variant v = VarArrayCreate({0, n - 1}, varByte);
    const auto* p = static_cast<const uint8_t*>(data);
    for (int i = 0; i < n; ++i) v.PutElement({i}, Variant::FromInt(p[i], varByte));
    return v;
}
// A value that is not an array is taken as its string, whose characters serve as the bytes.
std::string VariantBytes(const Variant& v) {
    if (!v.IsArray()) return v.AsString();
    std::string out;
    const int lo = VarArrayLowBound(v, 1), hi = VarArrayHighBound(v, 1);
    for (int i = lo; i <= hi; ++i) out += char(uint8_t(v.GetElement({i}).AsInteger()));
    return out;
}
// Tries the local number format first, then strtod, so "1.5" still reads under a comma-decimal
// setting; trailing characters, blank text, infinities and NaN are rejected.
bool TextToDouble(const std::string& text, double& d) {
    const std::string s = Trim(text);
    if (s.empty()) return false;
    if (TryStrToFloat(s, d, FormatSettings())) return true;
    // Text in the invariant form (scripts, criteria) reads too.
    char* end = nullptr;
    d = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(d);
}
// Accepts the English words and otherwise any number: "0" gives false, while "-1" and "2" give
// true.
bool TextToBool(const std::string& text, bool& b) {
    const std::string s = AnsiLowerCase(Trim(text));
    if (s == "true" || s == "yes" || s == "on") {
        b = true;
        return true;
    }
    if (s == "false" || s == "no" || s == "off") {
        b = false;
        return true;
    }
    double d = 0;
    if (TextToDouble(s, d)) {
        b = d != 0;
        return true;
    }
    return false;
}
// Valid input is 38 characters: braces around 8-4-4-4-12 hex digits, with dashes at positions 9,
// 14, 19 and 24. For "{guid {X}}" the prefix is cut and one of the two closing braces dropped,
// leaving "{X}".
std::string GuidCore(const std::string& text) {
    // "{guid {X}}" or "{X}" -> "{X}" upper-cased; '' when malformed
    std::string s = Trim(text);
    if (s.size() > 6 && SameText(s.substr(0, 6), "{guid ")) {
        s = Trim(s.substr(6));
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, "}}") == 0) s.pop_back();
    }
    if (s.size() != 38 || s.front() != '{' || s.back() != '}') return "";
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return "";
    }
    return UpperCase(s);
}
}  // namespace

// Fits a value to the column's type; it returns false when the value cannot be read as that type
// or does not fit, and a conversion that throws Exception also yields false.
bool Normalize(const Variant& in, const Column& c, Variant& out) {
    if (in.IsNull() || in.IsEmpty()) {
        // A Yes/No column has no Null: Jet stores No.
        out = c.Type == dbBoolean ? Variant(false) : Variant::Null();
        return true;
    }
    const bool isText = in.IsString();
    try {
        switch (c.Type) {
        case dbBoolean: {
            bool b = false;
            if (isText) {
                if (!TextToBool(in.AsString(), b)) return false;
            } else b = in.AsBoolean();
            out = Variant(b);
            return true;
        }
        case dbByte:
        case dbInteger:
        case dbLong: {
            double d = 0;
            if (isText) {
                if (!TextToDouble(in.AsString(), d)) return false;
            } else if (in.VarType() == varBoolean) d = in.AsBoolean() ? -1 : 0;
            else d = in.AsDouble();
            d = std::nearbyint(d);  // halves to even, as the default rounding mode does
            const double lo = c.Type == dbByte ? 0 : c.Type == dbInteger ? -32768 : -2147483648.0;
            const double hi = c.Type == dbByte ? 255 : c.Type == dbInteger ? 32767 : 2147483647.0;
            // The check is negated so that NaN fails as well; e.g. 256 or -1 is rejected for Byte,
            // and 40000 for Integer.
            if (!(d >= lo && d <= hi)) return false;
            // Long becomes a plain int, while Byte and Integer get varByte and varSmallint so
            // their Variant type matches the column.
            out = c.Type == dbLong ? Variant(int(d))
                                   : Variant::FromInt(int64_t(d), c.Type == dbByte ? varByte : varSmallint);
            return true;
        }
        case dbCurrency:
        case dbSingle:
        case dbDouble: {
            double d = 0;
            if (isText) {
                if (!TextToDouble(in.AsString(), d)) return false;
            } else if (in.VarType() == varBoolean) d = in.AsBoolean() ? -1 : 0;
            else d = in.AsDouble();
            // Infinities and NaN, which a conversion can produce, are not stored.
            if (!std::isfinite(d)) return false;
            out = c.Type == dbCurrency ? Variant(Currency::FromDouble(d))
                : c.Type == dbSingle   ? Variant::FromSingle(float(d))
                                       : Variant(d);
            return true;
        }
        case dbDate: {
            double d = 0;
            if (isText) {
                const std::string s = Trim(in.AsString());
                // The local date format is tried first, then Jet's date syntax.
                if (!TryStrToDateTime(s, d, FormatSettings()) && !ParseJetDate(s, d)) return false;
            } else d = in.AsDouble();
            if (!std::isfinite(d)) return false;
            out = Variant::FromDate(d);
            return true;
        }
        case dbGUID: {
            const std::string g = GuidCore(isText ? in.AsString() : VariantBytes(in));
            if (g.empty()) return false;
            // GUIDs are held in Variants in the "{guid {X}}" form; BindStored stores only the bare
            // "{X}".
            out = Variant("{guid " + g + "}");
            return true;
        }
        case dbBinary:
        case dbLongBinary:
            if (in.IsArray()) {
                out = in;
                return true;
            }
            // Text in a binary column keeps its bytes exactly as they are.
            if (isText) {
                std::string b = in.AsString();
                out = BytesVariant(b.data(), int(b.size()));
                return true;
            }
            return false;
        default:
            // Text and memo, and any type not listed: arrays are refused, and everything else is
            // stored as its string.
            if (in.IsArray()) return false;
            out = Variant(in.AsString());
            return true;
        }
    } catch (const Exception&) {
        return false;
    }
}

void BindStored(sqlite3_stmt* s, int index, const Variant& v, const Column* c) {
    // The storage class follows the Variant's type, not the column's; the column matters only for
    // a Null Boolean (stored as 0) and for GUID text, which is reduced to the bare "{X}" form
    // (malformed text becomes empty).
    switch (v.VarType()) {
    case varEmpty:
    case varNull:
        if (c && c->Type == dbBoolean) sqlite3_bind_int(s, index, 0);
        else sqlite3_bind_null(s, index);
        return;
    // True is stored as -1, matching what Normalize produces.
    case varBoolean: sqlite3_bind_int(s, index, v.AsBoolean() ? -1 : 0); return;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: sqlite3_bind_int64(s, index, v.AsInt64()); return;
    case varSingle:
    case varDouble:
    case varDate:
    // Dates and currency are stored as doubles; ReadStored converts them back by column type.
    case varCurrency: sqlite3_bind_double(s, index, v.AsDouble()); return;
    default: break;
    }
    if (v.IsArray()) {
        const std::string b = VariantBytes(v);
        sqlite3_bind_blob(s, index, b.data(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    std::string text = v.AsString();
    if (c && c->Type == dbGUID) text = GuidCore(text);
    sqlite3_bind_text(s, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// NULL gives Null; text and memo columns return the stored text as is; text stored in another
// typed column goes through Normalize and falls back to the raw string, e.g. '12' in a Long column
// reads 12 and 'abc' reads "abc".
Variant ReadStored(sqlite3_stmt* s, int i, const Column& c) {
    const int st = sqlite3_column_type(s, i);
    if (st == SQLITE_NULL) return Variant::Null();
    switch (c.Type) {
    case dbText:
    case dbMemo: {
        const unsigned char* t = sqlite3_column_text(s, i);
        return Variant(std::string_view(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, i))));
    }
    default: break;
    }
    if (st == SQLITE_TEXT && c.Type != dbGUID) {
        // a value stored as text in a typed column: convert it, else show it as it is
        Variant out;
        Variant raw(ColText(s, i));
        return Normalize(raw, c, out) ? out : raw;
    }
    switch (c.Type) {
    case dbBoolean: return Variant(sqlite3_column_int64(s, i) != 0);
    case dbByte: return Variant::FromInt(sqlite3_column_int64(s, i), varByte);
    case dbInteger: return Variant::FromInt(sqlite3_column_int64(s, i), varSmallint);
    case dbLong: return Variant(int(sqlite3_column_int64(s, i)));
    case dbCurrency: return Variant(Currency::FromDouble(sqlite3_column_double(s, i)));
    case dbSingle: return Variant::FromSingle(float(sqlite3_column_double(s, i)));
    case dbDouble: return Variant(sqlite3_column_double(s, i));
    case dbDate: return Variant::FromDate(sqlite3_column_double(s, i));
    // GUIDs are stored bare, and the "{guid ...}" wrapper is added back on reading.
    case dbGUID: return Variant("{guid " + ColText(s, i) + "}");
    case dbBinary:
    case dbLongBinary: return BytesVariant(sqlite3_column_blob(s, i), sqlite3_column_bytes(s, i));
    default: return Variant(ColText(s, i));
    }
}

namespace {
// ReadStoredInto and ReadStoredSizedInto in one: each has it inlined, the former dropping the length.
[[gnu::always_inline]] inline uint32_t ReadInto(sqlite3_stmt* s, int i, const Column& c, Variant& out) {
    // The connection is used by one thread at a time (opened without SQLite's mutex), so the
    // column is taken once and its type, text and length read from it without three entries
    // into the statement.
    sqlite3_value* v = sqlite3_column_value(s, i);
    // The return value is the text's byte length for text and memo columns, and kNotText
    // otherwise.
    const int st = sqlite3_value_type(v);
    if (st == SQLITE_NULL) {
        out = Variant::Null();
        return kNotText;
    }
    switch (c.Type) {
    case dbText:
    case dbMemo: {
        const unsigned char* t = sqlite3_value_text(v);
        // No text for a value that is not Null: SQLite ran out of memory converting it.
        if (!t) throw std::bad_alloc();
        // Byte length, not character count: in UTF-8, "héllo" gives 6.
        const int bytes = sqlite3_value_bytes(v);
        out.AssignText(std::string_view(reinterpret_cast<const char*>(t), size_t(bytes)));
        return uint32_t(bytes);
    }
    // Fast paths cover only the common types when the storage class already matches; for example,
    // text stored in a Long column is not handled here.
    case dbBoolean:
        if (st == SQLITE_INTEGER) {
            out = Variant(sqlite3_value_int64(v) != 0);
            return kNotText;
        }
        break;
    case dbLong:
        if (st == SQLITE_INTEGER) {
            out = Variant(int(sqlite3_value_int64(v)));
            return kNotText;
        }
        break;
    case dbDouble:
        if (st == SQLITE_INTEGER || st == SQLITE_FLOAT) {
            out = Variant(sqlite3_value_double(v));
            return kNotText;
        }
        break;
    case dbDate:
        if (st == SQLITE_INTEGER || st == SQLITE_FLOAT) {
            out = Variant::FromDate(sqlite3_value_double(v));
            return kNotText;
        }
        break;
    default: break;
    }
    // Every other combination goes through ReadStored, which reads the column again.
    out = ReadStored(s, i, c);
    return kNotText;
}
}  // namespace

// Same conversion; this wrapper drops the text length that ReadStoredSizedInto returns.
void ReadStoredInto(sqlite3_stmt* s, int i, const Column& c, Variant& out) { ReadInto(s, i, c, out); }
uint32_t ReadStoredSizedInto(sqlite3_stmt* s, int i, const Column& c, Variant& out) { return ReadInto(s, i, c, out); }

// Turns an SQL default into Jet text: 'it''s' becomes "it's" inside double quotes, with any inner
// double quotes doubled; NULL or empty gives ""; for Boolean, "0" gives No and any other value
// Yes; everything else passes through unchanged.
std::string JetDefaultFromSql(const std::string& sqlDefault, int type) {
    std::string d = Trim(sqlDefault);
    if (d.empty() || SameText(d, "NULL")) return "";
    if (d.size() >= 2 && d.front() == '\'' && d.back() == '\'') {
        std::string inner = StringReplace(d.substr(1, d.size() - 2), "''", "'", rfReplaceAll);
        return "\"" + StringReplace(inner, "\"", "\"\"", rfReplaceAll) + "\"";
    }
    if (type == dbBoolean) return d == "0" ? "No" : "Yes";
    return d;
}

// Computes the value of a Jet default, with any leading '=' removed. Null, GenUniqueID and GenGUID
// give Null, because nothing is generated here. Quoted text is unescaped by doubling its own
// quote, e.g. "a""b" gives a"b. #...# reads as a Jet date, a full number as a double, and anything
// else as text. The result then goes through Normalize, and a failure gives Null.
Variant DefaultFromText(const std::string& text, const Column& c) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '=') t = Trim(t.substr(1));
    if (t.empty() || SameText(t, "Null") || AnsiLowerCase(t).find("genuniqueid") != std::string::npos ||
        AnsiLowerCase(t).find("genguid") != std::string::npos)
        return Variant::Null();
    Variant raw;
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) {
        raw = Variant(StringReplace(
            t.substr(1, t.size() - 2), std::string(2, t.front()), std::string(1, t.front()), rfReplaceAll));
    } else if (t.size() >= 2 && t.front() == '#' && t.back() == '#') {
        double d = 0;
        if (!ParseJetDate(t.substr(1, t.size() - 2), d)) return Variant::Null();
        raw = Variant::FromDate(d);
    } else {
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        raw = end && *end == '\0' ? Variant(d) : Variant(t);
    }
    Variant out;
    return Normalize(raw, c, out) ? out : Variant::Null();
}

// Null equals only Null; strings match only strings, byte for byte, so "1" and 1 differ and letter
// case matters; arrays compare by their bytes; anything else compares as doubles, and a conversion
// error counts as not equal.
bool SameValue(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
    if (a.IsString() || b.IsString()) return a.IsString() && b.IsString() && a.RawString() == b.RawString();
    if (a.IsArray() || b.IsArray()) return a.IsArray() && b.IsArray() && VariantBytes(a) == VariantBytes(b);
    try {
        return a.AsDouble() == b.AsDouble();
    } catch (const Exception&) {
        return false;
    }
}

// --- SQL functions ----------------------------------------------------------------------------
namespace {
// Gets explicit lengths with no terminating zero, so it compares string_views; the comparison
// ignores case and follows the locale's letter order.
int CzechCollate(void*, int na, const void* a, int nb, const void* b) {
    return AnsiCompareText(std::string_view(static_cast<const char*>(a), size_t(na)),
        std::string_view(static_cast<const char*>(b), size_t(nb)));
}
std::string ArgText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string();
}
void LikeFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // like(pattern, value): Jet's wildcards, case-insensitive with Czech letters
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // JetLike takes the pattern first; SQLite passes the LIKE operator's right operand as the
    // first argument.
    sqlite3_result_int(ctx, JetLike(ArgText(argv[0]), ArgText(argv[1])) ? 1 : 0);
}
void CaseFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Only the user data tells the two functions apart: ucase is registered with a non-null
    // pointer, lcase with none.
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    const std::string r = upper ? AnsiUpperCase(ArgText(argv[0])) : AnsiLowerCase(ArgText(argv[0]));
    sqlite3_result_text(ctx, r.data(), int(r.size()), SQLITE_TRANSIENT);
}
}  // namespace

// Registrations belong to one database handle, so each newly opened connection needs this call
// before SQL that uses CZECH or these functions runs. Defining like with 2 arguments replaces
// SQLite's built-in LIKE behaviour.
void RegisterFunctions(sqlite3* db) {
    // Static so the user-data pointer stays valid as long as any connection exists; only the fact
    // that it is non-null is used.
    static int upperTag = 1;
    sqlite3_create_collation(db, "CZECH", SQLITE_UTF8, nullptr, CzechCollate);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, LikeFn, nullptr, nullptr);
    sqlite3_create_function(db, "lcase", 1, flags, nullptr, CaseFn, nullptr, nullptr);
    sqlite3_create_function(db, "ucase", 1, flags, &upperTag, CaseFn, nullptr, nullptr);
}

}  // namespace detail

// Replaces the process-wide clock used by every connection's lock waits and returns the previous
// one, so it can be restored.
LockClock SetLockClock(LockClock clock) { return std::exchange(detail::gLockClock, std::move(clock)); }

}  // namespace Dao
