// Recordsets: keysets, moves, bookmarks, editing, searching; and field values.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/daoengine/DaoMessages.h"
#include "platform/daoengine/DaoSqlite.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"

namespace Dao {

using detail::Column;
using detail::Connection;
using detail::QuoteIdent;
using detail::ReadScope;
using detail::Stmt;
using detail::TableInfo;

namespace detail {

// Where the rows come from; shared by a recordset, its clones and its re-queries.
struct Source {
    // True for a table source, read through Table, ColumnMap, Where and Order; false for a query
    // source, read through Sql and Binds. Build copies the rows of a query source, and
    // Opener::Open makes such a recordset read-only.
    bool IsTable = true;
    std::shared_ptr<const TableInfo> Table;  // IsTable
    // Position i of the recordset reads table column ColumnMap[i]. SelectList and Build emit the
    // names in this order, so each select list lines up with Cols.
    std::vector<int> ColumnMap;  // recordset field -> table column
    // Its parameters are bound from WhereBinds starting at ?1. Recordset::OpenRecordset ANDs a
    // filter onto it, and the filter's parameters are numbered after these.
    std::string Where;  // SQL, binds ?1..
    std::vector<Variant> WhereBinds;
    // Build appends ", rowid" to it, so rows with equal sort keys keep their stored order.
    std::string Order;  // SQL without ORDER BY
    std::string Sql;  // !IsTable: the whole select
    std::vector<Variant> Binds;
    // Zero or less adds no LIMIT. Otherwise Build appends LIMIT n to the whole select, query
    // sources included.
    int MaxRecords = 0;
};

// The ordered row ids (row numbers for query results) and, when copied, the values.
struct Keyset {
    // Position in the walk mapped to a row id. For a query source these are the numbers 1..n,
    // given in the order the rows came back.
    std::vector<int64_t> Ids;
    // Filled only when Copied, and kept parallel to Ids by Erase.
    std::vector<std::vector<Variant>> Rows;
    bool Copied = false;
    // Lets SetBookmark report errRecordDeleted, not errInvalidBookmark, for a bookmark whose row
    // is gone.
    std::unordered_set<int64_t> Deleted;  // deleted through this recordset family
    // Bumped by every Erase and Append. Each Impl keeps the value it last saw, so Sync can tell
    // that a clone sharing this keyset changed it.
    uint64_t Generation = 0;
    // GoTo compares this with the current version. A row that is missing while the version is
    // unchanged counts as damage, not as a deletion.
    unsigned FileVersion = 0;  // the file's data version when the ids were read
    // Rebuilds the id-to-position map in one pass on the first call after it was invalidated, then
    // answers by lookup. Returns -1 for an id not in the keyset. Example: Ids {7, 3, 9}, Find(9)
    // gives 2.
    long Find(int64_t id) {
        if (!MapValid) {
            Map.clear();
            for (size_t i = 0; i < Ids.size(); ++i) Map[Ids[i]] = long(i);
            MapValid = true;
        }
        auto it = Map.find(id);
        return it == Map.end() ? -1 : it->second;
    }
    // Every later position shifts down by one, so the map is marked stale rather than patched.
    // Rows stays parallel to Ids.
    void Erase(long i) {
        Ids.erase(Ids.begin() + i);
        if (Copied) Rows.erase(Rows.begin() + i);
        MapValid = false;
        ++Generation;
    }
    // The new id takes the last position, so a map that is still valid can be updated in place.
    void Append(int64_t id) {
        Ids.push_back(id);
        if (MapValid) Map[id] = long(Ids.size() - 1);
        ++Generation;
    }

private:
    std::unordered_map<int64_t, long> Map;
    bool MapValid = false;
};

}  // namespace detail

// Deleted: the current row was removed and Pos names the row that took its place. Nowhere: a fresh
// clone that has not been positioned yet.
enum class At { BOF, EOF_, Row, Deleted, Nowhere };

struct Recordset::Impl {
    std::shared_ptr<Connection> Conn;
    std::shared_ptr<detail::Source> Src;
    std::shared_ptr<detail::Keyset> Ks;
    std::vector<std::shared_ptr<const Column>> Cols;
    Fields FieldList;
    bool ReadOnly = false, AppendOnly = false, Closed = false;
    At State = At::BOF;
    // Index into Ks->Ids: -1 at BOF, Size() at EOF, and otherwise the current or follower row.
    long Pos = -1;
    // The current row's id, used to find the row again after the keyset shifts, and to read,
    // update, delete and bookmark it.
    int64_t CurId = 0;
    // The Ks->Generation this recordset last synced to. An inequality means a clone changed the
    // keyset.
    uint64_t Generation = 0;
    // The current row's values in Cols order. The block walk swaps its storage with block slots
    // instead of copying.
    std::vector<Variant> Cur;
    // The byte length of each text in Cur as read (detail::kNotText for the other values), for
    // a reader the values are lent to; valid only while CurSizesValid (Cur as read, by ReadRow
    // or from the block).
    std::vector<uint32_t> CurSizes;
    bool CurSizesValid = false;
    bool WantSizes = false;  // a reader has asked for them: kept from then on
    bool Lent = false;  // Cur's values handed out by LendCurrentValues: read again before use
    // Which of them the reader may have taken (by ordinal; empty: any). The others still hold
    // the row's own values and are answered as they stand: a reader that takes the texts and
    // leaves the memos lets the memos be read without reading the row again.
    std::vector<char> LentMask;
    // An empty mask counts every ordinal as taken.
    bool Taken(int i) const { return LentMask.empty() || LentMask[size_t(i)]; }
    // Buf holds the edit buffer. Value and CurrentValues treat a non-empty Buf as an edit in
    // progress. Orig is Cur as it stood when Edit started, and Update compares it with the stored
    // row.
    std::vector<Variant> Buf, Orig;
    // Per column. Dirty is set by SetValue. Bad marks a value that did not convert; the error is
    // only reported by Update.
    std::vector<char> Dirty, Bad;
    // Id of the row last added or updated through this recordset. 0 means none.
    int64_t LastModified = 0;
    // The file's data version while the row read by Load was read (0: not known), and that of
    // the row an edit started from: unchanged at Update means nobody wrote to the file since.
    unsigned CurVersion = 0, EditVersion = 0;
    // Prepared on first use and rebound for each row. Its result has no rowid column, so its
    // values start at index 0.
    Stmt RowStmt;
    // Column name and descending flag of each column of the current index, set by SetIndex. They
    // order table-type keysets and Seek.
    std::vector<std::pair<std::string, bool>> IndexCols;
    // Rows read ahead for MoveNext/MovePrevious: one statement (one lock) per block.
    static constexpr int kBlock = 64;
    // BlockStmt reads a list of up to kBlock ids, and RangeStmt reads a rowid range. Both select
    // rowid first, so their values start at index 1.
    Stmt BlockStmt, RangeStmt;
    // The block: the ids asked for, in the walk's order, and their rows (slots reused from
    // block to block, so a walk allocates no row storage of its own). State per slot: 0 not
    // read (the row is missing), 1 read, 2 handed to Cur.
    std::vector<int64_t> BlockIds;
    std::vector<std::vector<Variant>> BlockRows;
    std::vector<std::vector<uint32_t>> BlockSizes;  // CurSizes of each of BlockRows
    std::vector<char> BlockState;
    // The slot after the last hit, where BlockSlot starts its search.
    size_t BlockHint = 0;
    // The connection's total change count when the block was read, or -1 if none was. A different
    // count means this connection wrote since then.
    sqlite3_int64 BlockChanges = -1;

    // Clearing the ids is enough, because BlockSlot then finds nothing. The row and size storage
    // is kept for reuse.
    void DropBlock() { BlockIds.clear(); }

    // The UPDATE of one set of columns ("SET ... WHERE ... RETURNING ..."), prepared once: an
    // editing session posts the same columns again and again.
    std::map<std::string, Stmt> UpdateStmts;
    // Keyed by the SQL after SET. Once 16 are cached, the whole cache is cleared before a new
    // statement is added. The statement comes back reset, ready to be bound and stepped.
    Stmt& UpdateStmt(const std::string& tail) {
        auto it = UpdateStmts.find(tail);
        if (it == UpdateStmts.end()) {
            if (UpdateStmts.size() >= 16) UpdateStmts.clear();
            it = UpdateStmts.emplace(tail, Stmt(*Conn, "UPDATE " + QuoteIdent(TableName()) + " SET " + tail)).first;
        }
        it->second.Reset();
        return it->second;
    }
    // The slot of id in the block, -1 when it is not in it (the next slot is tried first).
    long BlockSlot(int64_t id) {
        const size_t n = BlockIds.size();
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (BlockHint + k) % n;
            if (BlockIds[i] == id) {
                BlockHint = i + 1;
                return long(i);
            }
        }
        return -1;
    }

    // Quoted names in ColumnMap order, shared by every statement that reads rows by id.
    std::string SelectList() const {
        std::string cols;
        for (int c : Src->ColumnMap)
            cols += (cols.empty() ? "" : ", ") + QuoteIdent(Src->Table->Columns[size_t(c)]->Name);
        return cols;
    }

    // Reads the rows of the keyset from p on, in direction dir, into Block.
    void FetchBlock(long p, int dir) {
        DropBlock();
        // A read that fails (a damaged page, a lock held past the timeout) leaves no half
        // block behind: a row missing from it would pass for one deleted by another user and
        // be skipped, so the walk would end early without a word.
        auto dropOnFailure = OnScopeExit([this] { DropBlock(); });
        std::vector<int64_t> ids;
        for (int k = 0; k < kBlock && p >= 0 && p < Size(); ++k, p += dir) ids.push_back(Ks->Ids[size_t(p)]);
        if (ids.empty()) return;
        // Ids in their stored order and close together are read as one range of the table
        // (one pass over its pages); others one by one through the list.
        const bool up = std::is_sorted(ids.begin(), ids.end());
        const bool down = std::is_sorted(ids.rbegin(), ids.rend());
        const int64_t lo = up ? ids.front() : ids.back(), hi = up ? ids.back() : ids.front();
        Stmt* st = nullptr;
        // The range can return rows that belong to no slot, such as rows others added or rows this
        // keyset filtered out; the slot lookup below skips them.
        if ((up || down) && hi - lo < 4 * kBlock) {
            if (!RangeStmt)
                RangeStmt = Stmt(*Conn,
                    "SELECT rowid, " + SelectList() + " FROM " + QuoteIdent(TableName()) +
                        " WHERE rowid BETWEEN ?1 AND ?2");
            st = &RangeStmt;
            st->Reset();
            sqlite3_bind_int64(st->get(), 1, lo);
            sqlite3_bind_int64(st->get(), 2, hi);
        } else {
            if (!BlockStmt) {
                std::string marks;
                // Builds "?1, ?2, ..., ?64" once. A block with fewer ids binds only the first
                // ones, and any other row that comes back finds no slot and is skipped.
                for (int i = 1; i <= kBlock; ++i) marks += (i > 1 ? ", ?" : "?") + std::to_string(i);
                BlockStmt = Stmt(*Conn,
                    "SELECT rowid, " + SelectList() + " FROM " + QuoteIdent(TableName()) + " WHERE rowid IN (" + marks +
                        ")");
            }
            st = &BlockStmt;
            st->Reset();
            for (size_t k = 0; k < ids.size(); ++k) sqlite3_bind_int64(st->get(), int(k) + 1, ids[k]);
        }
        BlockIds = std::move(ids);
        BlockHint = 0;
        // A slot that no returned row fills stays 0, and LoadAhead reports that row as gone.
        BlockState.assign(BlockIds.size(), 0);
        // Only grows, so slot storage survives from block to block.
        if (BlockRows.size() < BlockIds.size()) BlockRows.resize(BlockIds.size());
        if (BlockSizes.size() < BlockRows.size()) BlockSizes.resize(BlockRows.size());
        while (st->Step()) {
            const long k = BlockSlot(sqlite3_column_int64(st->get(), 0));
            // A slot already filled is skipped too, so a row returned twice is taken once.
            if (k < 0 || BlockState[size_t(k)]) continue;  // a row others added: not in this recordset
            std::vector<Variant>& row = BlockRows[size_t(k)];
            row.resize(Cols.size());
            // Into the slot's values: their text buffers from earlier rows are reused.
            if (WantSizes) {
                std::vector<uint32_t>& sizes = BlockSizes[size_t(k)];
                sizes.resize(Cols.size());
                for (size_t i = 0; i < Cols.size(); ++i)
                    sizes[i] = detail::ReadStoredSizedInto(st->get(), int(i) + 1, *Cols[i], row[i]);
            } else {
                BlockSizes[size_t(k)].clear();
                for (size_t i = 0; i < Cols.size(); ++i)
                    detail::ReadStoredInto(st->get(), int(i) + 1, *Cols[i], row[i]);
            }
            BlockState[size_t(k)] = 1;
        }
        BlockHint = 0;
        // Recorded only after every row was read, so LoadAhead can detect a write made through
        // this connection after the block was taken.
        BlockChanges = sqlite3_total_changes64(Conn->Db);
        dropOnFailure.Release();
    }

    // Like Load, but served from the read-ahead block when the walk continues.
    bool LoadAhead(long p, int dir) {
        const int64_t id = Ks->Ids[size_t(p)];
        if (BlockChanges != sqlite3_total_changes64(Conn->Db)) DropBlock();  // written meanwhile
        long k = BlockSlot(id);
        // State 2 means the slot's storage was swapped into Cur and now holds stale values.
        // Example: MoveNext and then MovePrevious back onto a row fetches a new block running
        // backward.
        if (k < 0 || BlockState[size_t(k)] == 2) {
            FetchBlock(p, dir);
            k = BlockSlot(id);
        }
        if (k < 0 || BlockState[size_t(k)] != 1) return false;
        std::swap(Cur, BlockRows[size_t(k)]);  // Cur's old storage goes back to the block
        std::swap(CurSizes, BlockSizes[size_t(k)]);
        // The sizes count only when the block read them, that is, when WantSizes was already on;
        // otherwise the slot's sizes were cleared.
        CurSizesValid = CurSizes.size() == Cur.size();
        BlockState[size_t(k)] = 2;
        Lent = false;
        return true;
    }

    // Declared noreturn, so code after a Fail call runs only when its check passed.
    [[noreturn]] void Fail(int n, const std::string& d = "", const std::string& field = "") const {
        Conn->Fail(n, d, field);
    }
    // Changes with every write to the file, by this connection or any other.
    unsigned FileVersion() const {
        // Stays 0 if the file control does not fill it. Update treats an EditVersion of 0 as
        // unknown.
        unsigned v = 0;
        sqlite3_file_control(Conn->Db, "main", SQLITE_FCNTL_DATA_VERSION, &v);
        return v;
    }
    const std::string& TableName() const { return Src->Table->Name; }
    long Size() const { return long(Ks->Ids.size()); }

    // Loads the row with this id into Cur; false when it no longer exists.
    bool Load(int64_t id) {
        DropBlock();
        return ReadRow(id);
    }
    // Load without dropping the read-ahead block.
    bool ReadRow(int64_t id) {
        if (!RowStmt)
            RowStmt = Stmt(*Conn, "SELECT " + SelectList() + " FROM " + QuoteIdent(TableName()) + " WHERE rowid = ?1");
        sqlite3_bind_int64(RowStmt.get(), 1, id);
        // Cleared before stepping, so a row that is gone leaves the version unknown.
        CurVersion = 0;
        CurSizesValid = false;
        if (!RowStmt.Step()) return false;
        Cur.resize(Cols.size());
        if (WantSizes) {
            CurSizes.resize(Cols.size());
            for (size_t i = 0; i < Cols.size(); ++i)
                CurSizes[i] = detail::ReadStoredSizedInto(RowStmt.get(), int(i), *Cols[i], Cur[i]);
            CurSizesValid = true;
        } else {
            for (size_t i = 0; i < Cols.size(); ++i) detail::ReadStoredInto(RowStmt.get(), int(i), *Cols[i], Cur[i]);
        }
        // Taken while the statement still holds its read lock: the version of what was read.
        CurVersion = FileVersion();
        // Reset after the values are copied, which ends the read and readies the statement for its
        // next binding.
        sqlite3_reset(RowStmt.get());
        Lent = false;
        return true;
    }

    // Cur's values were lent out (LendCurrentValues): the current row is read into it again,
    // keeping the read-ahead block, before any of them is answered.
    void Reread() {
        // Copied rows never vanish: the values come from the keyset's copy again. Otherwise the
        // row is read by CurId. If it is gone, GoTo removes it and throws errRecordDeleted, or
        // reports damage when the file is unchanged.
        if (Ks->Copied) {
            Cur = Ks->Rows[size_t(Pos)];
            CurSizesValid = false;
            Lent = false;
        } else if (!ReadRow(CurId)) {
            GoTo(Pos, 0);  // gone meanwhile: passed to the usual handling of a vanished row (3167)
        }
    }

    // Follows the current row when a clone changed the shared keyset.
    void Sync() {
        // Costs one compare when no clone changed the keyset.
        if (Generation == Ks->Generation) return;
        Generation = Ks->Generation;
        // Example: a clone deletes the row at position 2 while this recordset sits on position 5
        // with id 42. Ids[5] is no longer 42, Find(42) gives 4, and Pos becomes 4.
        if (State == At::Row && (Pos >= Size() || Ks->Ids[size_t(Pos)] != CurId)) {
            long p = Ks->Find(CurId);
            if (p >= 0) Pos = p;
            else {
                State = At::Deleted;
                // The current row was removed by a clone. Pos is clamped so it never points past
                // the end of the shortened keyset.
                Pos = std::min(Pos, Size());
            }
        } else if (State == At::Deleted) {
            Pos = std::min(Pos, Size());
        }
    }

    // Makes row p current, passing over rows that vanished in direction dir (0: exact).
    // A walk (ahead) reads rows in blocks; every other positioning reads the row afresh.
    void GoTo(long p, int dir, bool ahead = false) {
        Sync();
        // Each pass either settles on p, or removes a vanished row and tries again. Moving forward
        // keeps p, because Erase moved the next row into p; moving backward steps p down. Leaving
        // either end becomes BOF or EOF.
        for (;;) {
            if (p < 0) {
                State = At::BOF;
                Pos = -1;
                return;
            }
            if (p >= Size()) {
                State = At::EOF_;
                Pos = Size();
                return;
            }
            const int64_t id = Ks->Ids[size_t(p)];
            if (Ks->Copied) {
                Cur = Ks->Rows[size_t(p)];
                CurSizesValid = false;
                Lent = false;
                break;
            }
            if (ahead ? LoadAhead(p, dir) : Load(id)) break;
            // Deleted by someone else since the keyset was taken. Unless nobody has written
            // to the file since then: a row that was there and is gone without a write was
            // lost to damage, and passing over it would shorten the table without a word.
            if (FileVersion() == Ks->FileVersion)
                Fail(errUnrecognizedFormat, Msg::Format(Msg::Damaged, {Conn->FileName}));
            // Recorded in the shared keyset, so clones see the deletion through Sync. This
            // recordset adopts the new generation so its own Sync does not handle the change
            // again.
            Ks->Deleted.insert(id);
            Ks->Erase(p);
            Generation = Ks->Generation;
            // An exact positioning whose row is gone leaves the recordset at Deleted, with Pos on
            // the follower, before it throws.
            if (dir == 0) {
                State = At::Deleted;
                Pos = p;
                CurId = id;
                Fail(errRecordDeleted);
            }
            if (dir < 0) --p;
        }
        State = At::Row;
        Pos = p;
        CurId = Ks->Ids[size_t(p)];
    }

    // Checks the recordset's own Closed flag first, then the connection.
    void CheckOpen() const {
        if (Closed) Fail(errObjectClosed);
        Conn->CheckOpen();
    }
    // On a row as read: open, at a row of the keyset, nothing changed by a clone. What the
    // position and bookmark questions of a walk ask on every row, answered without the checks.
    bool OnRow() const {
        return State == At::Row && !Closed && Generation == Ks->Generation && Conn->Db && Pos < Size();
    }
    // Sync runs before the state test, so a row a clone deleted reports errRecordDeleted rather
    // than being read.
    void CheckCurrent() {
        CheckOpen();
        Sync();
        if (State == At::Deleted) Fail(errRecordDeleted);
        if (State != At::Row) Fail(errNoCurrentRecord);
    }

    // Builds a new keyset rather than editing the shared one, so clones keep the keyset they hold.
    // An append-only recordset starts empty and only sees rows it adds.
    void Build(int type) {
        DropBlock();
        auto ks = std::make_shared<detail::Keyset>();
        const auto& s = *Src;
        if (AppendOnly) {
            Ks = ks;
            return;
        }
        // Query sources, snapshots and forward-only recordsets copy the values while they read the
        // keyset. Tables and dynasets read each row by id when they reach it.
        const bool copy = !s.IsTable || type == dbOpenSnapshot || type == dbOpenForwardOnly;
        ks->Copied = copy;
        std::string sql;
        std::vector<Variant> binds;
        if (s.IsTable) {
            sql = "SELECT rowid";
            if (copy)
                for (int c : s.ColumnMap) sql += ", " + QuoteIdent(s.Table->Columns[size_t(c)]->Name);
            sql += " FROM " + QuoteIdent(s.Table->Name);
            if (!s.Where.empty()) sql += " WHERE " + s.Where;
            std::string order = s.Order;
            // For a table-type recordset with an index, the index columns replace Order. Example:
            // index (Name, Age descending) gives ORDER BY Name, Age DESC, rowid, with the names
            // quoted.
            if (type == dbOpenTable && !IndexCols.empty()) {
                order.clear();
                for (const auto& [c, desc] : IndexCols)
                    order += (order.empty() ? "" : ", ") + QuoteIdent(c) + (desc ? " DESC" : "");
            }
            sql += " ORDER BY " + (order.empty() ? std::string("rowid") : order + ", rowid");
            binds = s.WhereBinds;
        } else {
            sql = s.Sql;
            binds = s.Binds;
        }
        if (s.MaxRecords > 0) sql += " LIMIT " + std::to_string(s.MaxRecords);
        Stmt st(*Conn, sql);
        st.BindAll(binds);
        // A table select has rowid at index 0, so its values start at 1. A query select has no
        // rowid, and its ids are the numbers 1..n.
        const int offset = s.IsTable ? 1 : 0;
        int64_t n = 0;
        while (st.Step()) {
            ks->Ids.push_back(s.IsTable ? sqlite3_column_int64(st.get(), 0) : ++n);
            if (copy) {
                std::vector<Variant> row(Cols.size());
                for (size_t i = 0; i < Cols.size(); ++i)
                    row[i] = detail::ReadStored(st.get(), int(i) + offset, *Cols[i]);
                ks->Rows.push_back(std::move(row));
            }
        }
        // Taken after the last row was read, for GoTo's damage test.
        ks->FileVersion = FileVersion();
        Ks = ks;
        Generation = ks->Generation;
    }

    void First() {
        // An empty keyset goes to BOF without failing. Otherwise GoTo passes forward over vanished
        // rows and can end at EOF.
        if (Size() > 0) GoTo(0, 1);
        else {
            State = At::BOF;
            Pos = -1;
        }
    }

    // A value of the current row, the common case (open, on a row, not editing, nothing changed
    // by a clone) answered with one test of each before the full checks.
    const Variant& Value(int i) {
        if (State == At::Row && Buf.empty() && (!Lent || !Taken(i)) && !Closed && Generation == Ks->Generation &&
            Conn->Db)
            return Cur[size_t(i)];
        if (!Buf.empty()) {
            CheckOpen();
            return Buf[size_t(i)];
        }
        CheckCurrent();  // checks that it is open too
        // Only a column the reader may have taken forces the row to be read again. The others are
        // answered from Cur as it stands.
        if (Lent && Taken(i)) Reread();
        return Cur[size_t(i)];
    }
};

namespace {
// Packs the id into 4 bytes, low byte first. Example: id 258 gives {2, 1, 0, 0}. Ids outside
// 1..INT32_MAX are refused.
Bookmark ToBookmark(int64_t id) {
    if (id <= 0 || id > INT32_MAX) throw EDaoError(errInvalidBookmark, Msg::InvalidBookmark);
    const auto v = uint32_t(id);
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
}  // namespace

Recordset::Recordset() : FImpl(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

Fields& Recordset::GetFields() { return FImpl->FieldList; }

// Points at Cols.size() values: the edit buffer while editing, otherwise the current row, read
// again first if it was lent.
const Variant* Recordset::CurrentValues() {
    auto& m = *FImpl;
    if (!m.Buf.empty()) {
        m.CheckOpen();
        return m.Buf.data();
    }
    m.CheckCurrent();
    if (m.Lent) m.Reread();
    return m.Cur.data();
}

// Returns null during an edit, and also hands out no sizes then. When takes does not have one
// entry per column, every column counts as taken.
Variant* Recordset::LendCurrentValues(const std::vector<char>* takes, const uint32_t** textSizes) {
    auto& m = *FImpl;
    if (textSizes) *textSizes = nullptr;
    if (!m.Buf.empty()) return nullptr;
    m.CheckCurrent();
    if (m.Lent) m.Reread();
    // From now on Value and CurrentValues read the row again before answering a taken column.
    m.Lent = true;
    if (takes && takes->size() == m.Cur.size()) m.LentMask.assign(takes->begin(), takes->end());
    else m.LentMask.clear();
    if (textSizes) {
        // Sizes are handed out only if they were read with the current row. The first call that
        // asks for them gets null, and the rows read afterwards carry them.
        if (m.CurSizesValid && m.CurSizes.size() == m.Cur.size()) *textSizes = m.CurSizes.data();
        m.WantSizes = true;  // for the rows read from now on
    }
    return m.Cur.data();
}

bool Recordset::GetBOF() const {
    auto& m = *FImpl;
    // On a row, neither BOF nor EOF is possible, so the common case skips the checks.
    if (m.OnRow()) return false;
    m.CheckOpen();
    m.Sync();
    // An empty keyset counts as both BOF and EOF, except at a deleted row or in an unpositioned
    // clone. Example: after deleting the only row, State is Deleted and both answers are false.
    return m.State == At::BOF || (m.Size() == 0 && m.State != At::Deleted && m.State != At::Nowhere);
}
bool Recordset::GetEOF() const {
    auto& m = *FImpl;
    if (m.OnRow()) return false;
    m.CheckOpen();
    m.Sync();
    return m.State == At::EOF_ || (m.Size() == 0 && m.State != At::Deleted && m.State != At::Nowhere);
}

namespace {
// Drops the edit without writing it. Every move calls this, so moving abandons pending changes.
void LeaveEdit(Recordset::Impl& m, int& editMode) {
    editMode = dbEditNone;
    m.Buf.clear();
    m.Orig.clear();
}
}  // namespace

void Recordset::MoveFirst() {
    auto& m = *FImpl;
    m.CheckOpen();
    LeaveEdit(m, FEditMode);
    // Each MoveFirst on a table-type recordset reads the keyset again. Other types keep the keyset
    // they have.
    if (FType == dbOpenTable) m.Build(FType);  // a table-type recordset sees others' rows
    if (m.Size() == 0) m.Fail(errNoCurrentRecord);
    // An exact positioning, not a walk: no read-ahead, and vanished rows are passed over forward.
    m.GoTo(0, 1);
}

void Recordset::MoveLast() {
    auto& m = *FImpl;
    m.CheckOpen();
    LeaveEdit(m, FEditMode);
    if (FType == dbOpenTable) m.Build(FType);
    if (m.Size() == 0) m.Fail(errNoCurrentRecord);
    // Vanished rows at the end are passed over backward.
    m.GoTo(m.Size() - 1, -1);
}

void Recordset::MoveNext() {
    auto& m = *FImpl;
    m.CheckOpen();
    LeaveEdit(m, FEditMode);
    m.Sync();
    switch (m.State) {
    // Fail does not return, so this case never falls through.
    case At::EOF_: m.Fail(errNoCurrentRecord);
    case At::BOF:
    // A walk: rows are read ahead in blocks of kBlock.
    case At::Nowhere: m.GoTo(0, 1, true); break;
    case At::Row: m.GoTo(m.Pos + 1, 1, true); break;
    case At::Deleted: m.GoTo(m.Pos, 1, true); break;  // the next row took the deleted one's place
    }
}

void Recordset::MovePrevious() {
    auto& m = *FImpl;
    m.CheckOpen();
    if (FType == dbOpenForwardOnly) m.Fail(errInvalidOperation, Msg::ForwardOnlyBackward);
    LeaveEdit(m, FEditMode);
    m.Sync();
    switch (m.State) {
    case At::BOF: m.Fail(errNoCurrentRecord);
    case At::EOF_:
    case At::Nowhere: m.GoTo(m.Size() - 1, -1, true); break;
    case At::Row:
    // At Deleted, Pos - 1 is the row before the deleted one.
    case At::Deleted: m.GoTo(m.Pos - 1, -1, true); break;
    }
}

void Recordset::Move(int rows) {
    auto& m = *FImpl;
    m.CheckOpen();
    // Move(0) needs a current row and reads it again, dropping any edit.
    if (rows == 0) {
        m.CheckCurrent();
        LeaveEdit(m, FEditMode);
        m.GoTo(m.Pos, 0);  // reads the record again; 3167 when it is gone
        return;
    }
    if (rows < 0 && FType == dbOpenForwardOnly) m.Fail(errInvalidOperation, Msg::ForwardOnlyBackward);
    LeaveEdit(m, FEditMode);
    m.Sync();
    long base = 0;
    switch (m.State) {
    case At::BOF:
        if (rows < 0) m.Fail(errNoCurrentRecord);
        base = -1;
        break;
    case At::EOF_:
        if (rows > 0) m.Fail(errNoCurrentRecord);
        base = m.Size();
        break;
    case At::Row:
    case At::Nowhere: base = m.State == At::Row ? m.Pos : -1; break;
    // Chosen so base + rows matches MoveNext and MovePrevious. Example: Deleted at Pos 4 with the
    // follower at 4. Move(1) gives base 3 and lands on 4, the follower; Move(-1) gives base 4 and
    // lands on 3.
    case At::Deleted: base = rows > 0 ? m.Pos - 1 : m.Pos; break;
    }
    // Unlike MoveNext, this positions exactly with no read-ahead. It only passes over vanished
    // rows in the direction of the move.
    m.GoTo(base + rows, rows > 0 ? 1 : -1);
}

Bookmark Recordset::GetBookmark() const {
    auto& m = *FImpl;
    if (!Bookmarkable()) m.Fail(errNotSupported, Msg::ForwardOnlyBookmarks);
    m.CheckCurrent();
    return ToBookmark(m.CurId);
}

uint32_t Recordset::GetBookmarkValue() const {
    auto& m = *FImpl;
    // The same number as the bookmark's 4 bytes read low byte first. Example: id 258 gives 258.
    if (m.OnRow() && Bookmarkable() && m.CurId > 0 && m.CurId <= INT32_MAX) return uint32_t(m.CurId);
    if (!Bookmarkable()) m.Fail(errNotSupported, Msg::ForwardOnlyBookmarks);
    m.CheckCurrent();
    if (m.CurId <= 0 || m.CurId > INT32_MAX) throw EDaoError(errInvalidBookmark, Msg::InvalidBookmark);
    return uint32_t(m.CurId);
}

void Recordset::SetBookmark(const Bookmark& b) {
    auto& m = *FImpl;
    m.CheckOpen();
    if (!Bookmarkable()) m.Fail(errNotSupported, Msg::ForwardOnlyBookmarks);
    if (b.size() < 4) m.Fail(errInvalidBookmark);
    // Only the first 4 bytes count; any further bytes are ignored.
    const int64_t id = int64_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    // A deleted row is reported as deleted before the keyset lookup would report it as unknown.
    if (m.Ks->Deleted.count(id)) m.Fail(errRecordDeleted);
    const long p = m.Ks->Find(id);
    if (p < 0) m.Fail(errInvalidBookmark);
    // The edit is dropped only after every check passed, so a rejected bookmark keeps the edit.
    LeaveEdit(m, FEditMode);
    m.GoTo(p, 0);
}

Bookmark Recordset::LastModified() const {
    auto& m = *FImpl;
    m.CheckOpen();
    // A clone starts at 0, because each recordset tracks its own changes.
    if (m.LastModified == 0) m.Fail(errNoCurrentRecord);
    return ToBookmark(m.LastModified);
}

int Recordset::RecordCount() const {
    FImpl->CheckOpen();
    // The size of the keyset, which includes the rows appended through this recordset or its
    // clones.
    return int(FImpl->Size());
}

int Recordset::AbsolutePosition() const {
    auto& m = *FImpl;
    m.CheckOpen();
    m.Sync();
    // Zero-based. -1 at BOF, at EOF, at a deleted row and in an unpositioned clone.
    return m.State == At::Row ? int(m.Pos) : -1;
}

float Recordset::PercentPosition() const {
    auto& m = *FImpl;
    m.CheckOpen();
    m.Sync();
    if (m.State != At::Row || m.Size() == 0) return 0.0f;
    // Example: Pos 3 of 4 rows gives 75. The first row gives 0, and the last row stays below 100.
    return float(double(m.Pos) * 100.0 / double(m.Size()));
}

bool Recordset::Updatable() const { return !FImpl->ReadOnly; }

void Recordset::Edit() {
    auto& m = *FImpl;
    m.CheckOpen();
    // Checked before the position, so a read-only recordset reports read-only even without a
    // current row.
    if (m.ReadOnly) m.Fail(errReadOnly);
    m.CheckCurrent();
    LeaveEdit(m, FEditMode);
    // Reading again sets CurVersion, which becomes the version the edit started from. An edit on a
    // row that vanished throws errRecordDeleted here.
    m.GoTo(m.Pos, 0);  // start from the database's values
    m.EditVersion = m.CurVersion;
    m.Orig = m.Cur;
    m.Buf = m.Cur;
    m.Dirty.assign(m.Cols.size(), 0);
    m.Bad.assign(m.Cols.size(), 0);
    FEditMode = dbEditInProgress;
}

void Recordset::AddNew() {
    auto& m = *FImpl;
    m.CheckOpen();
    if (m.ReadOnly) m.Fail(errReadOnly);
    LeaveEdit(m, FEditMode);
    m.Buf.resize(m.Cols.size());
    // Each column starts at its default. Dirty stays 0, so Update binds a non-null default but
    // leaves a null one to the column's SQL default.
    for (size_t i = 0; i < m.Cols.size(); ++i) m.Buf[i] = detail::DefaultFromText(m.Cols[i]->DefaultText, *m.Cols[i]);
    m.Dirty.assign(m.Cols.size(), 0);
    m.Bad.assign(m.Cols.size(), 0);
    FEditMode = dbEditAdd;
}

void Recordset::CancelUpdate() {
    auto& m = *FImpl;
    m.CheckOpen();
    // Leaves the edit only after the check, so calling it without an edit throws.
    if (FEditMode == dbEditNone) m.Fail(errUpdateWithoutEdit);
    LeaveEdit(m, FEditMode);
}

void Recordset::Update() {
    auto& m = *FImpl;
    m.CheckOpen();
    if (FEditMode == dbEditNone) m.Fail(errUpdateWithoutEdit);
    const bool adding = FEditMode == dbEditAdd;
    // Validation first: a failure leaves EditMode and the buffer as they are.
    for (size_t i = 0; i < m.Cols.size(); ++i) {
        const Column& c = *m.Cols[i];
        if (m.Bad[i]) m.Fail(errConversion, Msg::Format(Msg::FieldConversion, {c.Name}), c.Name);
        const Variant& v = m.Buf[i];
        // An unchanged null in an existing row passes. Only an added row or a changed value must
        // be non-null when Required.
        if (!c.AutoInc && c.Required && v.IsNull() && (adding || m.Dirty[i]))
            m.Fail(errRequiredNull, Msg::Format(Msg::FieldRequired, {c.Name}), c.Name);
        if (!m.Dirty[i] || !v.IsString()) continue;
        if ((c.Type == dbText || c.Type == dbMemo) && v.RawString().empty() && !c.AllowZeroLength)
            m.Fail(errZeroLength, Msg::Format(Msg::FieldZeroLength, {c.Name}), c.Name);
        // Example: with Size 10, a text whose Utf8Length is 11 fails with errFieldTooSmall.
        if (c.Type == dbText && Utf8Length(v.RawString()) > c.Size)
            m.Fail(errFieldTooSmall, Msg::Format(Msg::FieldTooSmall, {c.Name}), c.Name);
    }
    auto& conn = *m.Conn;
    const std::string table = QuoteIdent(m.TableName());
    conn.Begin();
    try {
        if (adding) {
            std::string names, marks;
            std::vector<size_t> used;
            for (size_t i = 0; i < m.Cols.size(); ++i) {
                // Example: ID is AutoInc and untouched, Name was set and Note is an untouched
                // null. The result is INSERT INTO table (Name) VALUES (?1). With no columns
                // chosen, DEFAULT VALUES is used.
                if (m.Cols[i]->AutoInc && !m.Dirty[i]) continue;
                if (!m.Dirty[i] && m.Buf[i].IsNull()) continue;  // left to the column's SQL default
                names += (names.empty() ? "" : ", ") + QuoteIdent(m.Cols[i]->Name);
                marks += (marks.empty() ? "?" : ", ?") + std::to_string(used.size() + 1);
                used.push_back(i);
            }
            Stmt s(conn,
                used.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                             : "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
            for (size_t k = 0; k < used.size(); ++k)
                detail::BindStored(s.get(), int(k) + 1, m.Buf[used[k]], m.Cols[used[k]].get());
            s.Step();
            const int64_t id = sqlite3_last_insert_rowid(conn.Db);
            conn.Commit();
            // A new row joins the end of the keyset, whatever the sort; the cursor stays.
            m.Ks->Append(id);
            m.Generation = m.Ks->Generation;
            m.LastModified = id;
        } else {
            // Holding the write lock, the file's version tells whether anybody wrote since the
            // edit read the record; only then is it read again and compared.
            if (m.EditVersion == 0 || m.FileVersion() != m.EditVersion) {
                // Gone: the row is removed from the shared keyset, and the recordset is left at
                // Deleted before it throws.
                if (!m.Load(m.CurId)) {
                    conn.Rollback();
                    m.Ks->Deleted.insert(m.CurId);
                    long p = m.Ks->Find(m.CurId);
                    if (p >= 0) m.Ks->Erase(p);
                    m.Generation = m.Ks->Generation;
                    m.State = At::Deleted;
                    m.Fail(errRecordDeleted);
                }
                // Any column that differs from the edit's starting values means another writer
                // changed the row, and nothing is written.
                for (size_t i = 0; i < m.Cols.size(); ++i)
                    if (!detail::SameValue(m.Cur[i], m.Orig[i])) {
                        conn.Rollback();
                        m.Fail(errChangedByOther);
                    }
            }
            std::string sets, returning;
            std::vector<size_t> used;
            // Only changed columns are set. Example: columns 0 and 2 changed give SET a = ?1, c =
            // ?2 WHERE rowid = ?3 RETURNING a, c. The same changed set gives the same tail, so the
            // cached statement is reused.
            for (size_t i = 0; i < m.Cols.size(); ++i) {
                if (!m.Dirty[i]) continue;
                const std::string name = QuoteIdent(m.Cols[i]->Name);
                sets += (sets.empty() ? "" : ", ") + name + " = ?" + std::to_string(used.size() + 1);
                returning += (returning.empty() ? "" : ", ") + name;
                used.push_back(i);
            }
            // The record as stored is the one the edit started from with the changed columns as
            // the statement stored them: it is not read back.
            std::vector<Variant> stored = m.Orig;
            // With no column changed, no statement runs and the empty transaction is committed.
            if (!used.empty()) {
                Stmt& s = m.UpdateStmt(
                    sets + " WHERE rowid = ?" + std::to_string(used.size() + 1) + " RETURNING " + returning);
                for (size_t k = 0; k < used.size(); ++k)
                    detail::BindStored(s.get(), int(k) + 1, m.Buf[used[k]], m.Cols[used[k]].get());
                sqlite3_bind_int64(s.get(), int(used.size()) + 1, m.CurId);
                auto reset = OnScopeExit([&s] { s.Reset(); });  // before the commit, also on failure
                if (s.Step())
                    for (size_t k = 0; k < used.size(); ++k)
                        stored[used[k]] = detail::ReadStored(s.get(), int(k), *m.Cols[used[k]]);
            }
            conn.Commit();
            m.LastModified = m.CurId;
            // The block can hold this row's old values, so it is dropped.
            m.DropBlock();
            m.Cur = std::move(stored);
            m.CurSizesValid = false;
            m.Lent = false;
            m.CurVersion = m.FileVersion();  // our own commit, the last write to the file
        }
    } catch (...) {
        conn.Rollback();
        throw;
    }
    // Reached only when the write committed, because every failure above throws first.
    LeaveEdit(m, FEditMode);
}

void Recordset::Delete() {
    auto& m = *FImpl;
    m.CheckOpen();
    if (m.ReadOnly) m.Fail(errReadOnly);
    m.CheckCurrent();
    // A pending edit is dropped before deleting, whether or not the delete succeeds.
    LeaveEdit(m, FEditMode);
    auto& conn = *m.Conn;
    int changed = 0;
    conn.Begin();
    try {
        Stmt s(conn, "DELETE FROM " + QuoteIdent(m.TableName()) + " WHERE rowid = ?1");
        sqlite3_bind_int64(s.get(), 1, m.CurId);
        s.Step();
        changed = sqlite3_changes(conn.Db);
        conn.Commit();
    } catch (...) {
        conn.Rollback();
        throw;
    }
    // The keyset is updated even when no row was deleted, because the row is gone either way. Pos
    // then names the follower, and MoveNext goes to it.
    m.Ks->Deleted.insert(m.CurId);
    m.Ks->Erase(m.Pos);
    m.Generation = m.Ks->Generation;
    m.State = At::Deleted;  // Pos now names the row that followed
    if (changed == 0) m.Fail(errRecordDeleted);
}

void Recordset::Requery() {
    auto& m = *FImpl;
    m.CheckOpen();
    LeaveEdit(m, FEditMode);
    // Builds a new keyset, so clones keep the old one and do not see this requery.
    m.Build(FType);
    m.First();
}

std::shared_ptr<Recordset> Recordset::Clone() {
    auto& m = *FImpl;
    m.CheckOpen();
    if (FType == dbOpenForwardOnly) m.Fail(errNotSupported, Msg::ForwardOnlyClone);
    // Shares the connection, source and keyset, so deletes and appends through either recordset
    // reach the other through Generation. Statements, the read-ahead block, the edit buffer and
    // LastModified start fresh.
    auto rs = std::shared_ptr<Recordset>(new Recordset());
    rs->FType = FType;
    rs->FIndexName = FIndexName;
    auto& c = *rs->FImpl;
    c.Conn = m.Conn;
    c.Src = m.Src;
    c.Ks = m.Ks;
    c.Generation = m.Ks->Generation;
    c.Cols = m.Cols;
    c.ReadOnly = m.ReadOnly;
    c.IndexCols = m.IndexCols;
    // Unpositioned: the first MoveNext goes to row 0, and the first MovePrevious goes to the last
    // row.
    c.State = At::Nowhere;
    for (size_t i = 0; i < c.Cols.size(); ++i)
        c.FieldList.Append(std::unique_ptr<Field>(new Field(rs.get(), int(i), c.Cols[i])));
    return rs;
}

namespace {

// Names of the given values ("@1" ...) resolve to the values themselves, bound to the
// statement; every other name goes to `names`.
NameResolver WithValues(NameResolver names, const std::vector<Property>& values) {
    // The lambda captures values by reference, so the vector has to outlive the resolver. Names
    // are compared exactly here, not with AnsiSameText.
    if (values.empty()) return names;
    return [names = std::move(names), &values](const std::vector<std::string>& parts, NameResolution& r) {
        if (parts.size() == 1)
            for (const auto& v : values)
                if (v.Name == parts[0]) {
                    r.IsValue = true;
                    r.Value = v.Value;
                    return true;
                }
        return names(parts, r);
    };
}

NameResolver TableResolver(const TableInfo& t) {
    // Accepts "column" or "table.column", with the table name compared by AnsiSameText. An unknown
    // name returns false, so the caller's next resolver can try it.
    return [&t](const std::vector<std::string>& parts, NameResolution& r) {
        if (parts.size() > 2 || (parts.size() == 2 && !AnsiSameText(parts[0], t.Name))) return false;
        const int c = t.ColumnIndex(parts.back());
        if (c < 0) return false;
        r.Sql = QuoteIdent(t.Columns[size_t(c)]->Name);
        return true;
    };
}

struct OpenRequest {
    int Type = dbOpenDefault;
    int Options = 0;
    int Lock = dbLockDefault;
};


}  // namespace

// Builds a recordset over a source already resolved.
struct Opener {
    static std::shared_ptr<Recordset> Open(const std::shared_ptr<Connection>& conn, std::shared_ptr<detail::Source> src,
        OpenRequest req, std::vector<std::shared_ptr<const Column>> cols) {
        if (req.Lock == dbPessimistic) conn->Fail(errNotSupported, Msg::NoPessimistic);
        int type = req.Type;
        if (type == dbOpenDynamic) conn->Fail(errNotSupported, Msg::NoDynamic);
        if (req.Options & dbForwardOnly) type = dbOpenForwardOnly;
        // Example: a bare table name gives a table-type recordset. A source with a WHERE or an
        // ORDER BY gives a dynaset.
        if (type == dbOpenDefault)
            type = src->IsTable && src->Where.empty() && src->Order.empty() ? dbOpenTable : dbOpenDynaset;
        if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
            conn->Fail(errInvalidOperation, Msg::Format(Msg::InvalidRecordsetType, {std::to_string(type)}));
        if (type == dbOpenTable && !(src->IsTable && src->Where.empty() && src->Order.empty()))
            conn->Fail(errInvalidOperation, Msg::TableTypeNeedsTable);
        auto rs = std::shared_ptr<Recordset>(new Recordset());
        rs->FType = type;
        auto& m = rs->impl();
        m.Conn = conn;
        m.Src = std::move(src);
        m.Cols = std::move(cols);
        // Append-only is honored only for dynasets. Other types ignore the option.
        m.AppendOnly = (req.Options & dbAppendOnly) != 0 && type == dbOpenDynaset;
        m.ReadOnly = !m.Src->IsTable || type == dbOpenSnapshot || type == dbOpenForwardOnly ||
            (req.Options & dbReadOnly) != 0 || req.Lock == dbLockReadOnly || conn->ReadOnly;
        // The fields point back at rs before Build reads any row.
        for (size_t i = 0; i < m.Cols.size(); ++i)
            m.FieldList.Append(std::unique_ptr<Field>(new Field(rs.get(), int(i), m.Cols[i])));
        m.Build(type);
        m.First();
        return rs;
    }

    // A table source with optional Jet WHERE / ORDER BY texts.
    static std::shared_ptr<Recordset> Table(const std::shared_ptr<Connection>& conn, std::shared_ptr<const TableInfo> t,
        const SimpleSelect* sel, const NameResolver& params, OpenRequest req, int maxRecords) {
        auto src = std::make_shared<detail::Source>();
        src->Table = t;
        src->MaxRecords = maxRecords;
        std::vector<std::shared_ptr<const Column>> cols;
        auto columns = TableResolver(*t);
        // Column names are tried first. A single-part name that is no column goes to the
        // parameters, so a parameter named like a column is taken as the column.
        auto names = [&](const std::vector<std::string>& parts, NameResolution& r) {
            return columns(parts, r) || (params && parts.size() == 1 && params(parts, r));
        };
        if (sel && !sel->Columns.empty()) {
            for (const auto& name : sel->Columns) {
                const int c = t->ColumnIndex(name);
                // An unknown selected column is reported as a missing parameter, named in the
                // message.
                if (c < 0) conn->Fail(errTooFewParameters, Msg::Format(Msg::TooFewParameters, {"1 ('" + name + "')"}));
                src->ColumnMap.push_back(c);
            }
        } else {
            for (size_t i = 0; i < t->Columns.size(); ++i) src->ColumnMap.push_back(int(i));
        }
        for (int c : src->ColumnMap) cols.push_back(t->Columns[size_t(c)]);
        if (sel && !sel->Where.empty()) {
            SqlText w = TranslateCriteria(sel->Where, names, 1, errSyntaxInExpression, errTooFewParameters);
            src->Where = w.Sql;
            src->WhereBinds = std::move(w.Binds);
        }
        if (sel && !sel->OrderBy.empty()) src->Order = TranslateSort(sel->OrderBy, names);
        if (sel && req.Type == dbOpenTable) conn->Fail(errInvalidOperation, Msg::TableTypeNeedsTable);
        // A select over a table is never table-type: an explicit request fails, and the default
        // becomes a dynaset.
        if (sel && req.Type == dbOpenDefault) req.Type = dbOpenDynaset;
        return Open(conn, src, req, std::move(cols));
    }

    // Any other select: the rows are copied, the recordset is read-only.
    static std::shared_ptr<Recordset> Query(const std::shared_ptr<Connection>& conn, const std::string& jetSql,
        const NameResolver& params, OpenRequest req, int maxRecords) {
        if (req.Type == dbOpenTable) conn->Fail(errInvalidOperation, Msg::TableTypeNeedsTable);
        SqlText t = TranslateStatement(jetSql, params);
        std::string sql = Trim(t.Sql);
        while (!sql.empty() && sql.back() == ';') sql = Trim(sql.substr(0, sql.size() - 1));
        const std::string head = AnsiUpperCase(sql.substr(0, 6));
        // substr on a shorter text returns the whole text, so a short statement is still checked.
        if (head != "SELECT" && AnsiUpperCase(sql.substr(0, 4)) != "WITH")
            conn->Fail(errInvalidOperation, Msg::OnlySelect);
        auto src = std::make_shared<detail::Source>();
        src->IsTable = false;
        src->Sql = sql;
        src->Binds = std::move(t.Binds);
        src->MaxRecords = maxRecords;
        return Open(conn, src, req, QueryColumns(*conn, sql, src->Binds));
    }

    static std::vector<std::shared_ptr<const Column>> QueryColumns(
        Connection& conn, const std::string& sql, const std::vector<Variant>& binds) {
        Stmt st(conn, sql);
        st.BindAll(binds);
        // Steps once, so an expression column without a declared type can take its type from the
        // first row's value. With no row, such a column becomes Text of size 255.
        const bool row = st.Step();
        std::vector<std::shared_ptr<const Column>> cols;
        const int n = sqlite3_column_count(st.get());
        for (int i = 0; i < n; ++i) {
            auto c = std::make_shared<Column>();
            c->Name = sqlite3_column_name(st.get(), i);
            c->Updatable = false;
            const char* decl = sqlite3_column_decltype(st.get(), i);
            // Example: SELECT count(*) has no declared type and an integer value, so it becomes
            // Long with size 4.
            if (decl) detail::ParseDeclaredType(decl, c->Type, c->Size);
            else {
                switch (row ? sqlite3_column_type(st.get(), i) : SQLITE_TEXT) {
                case SQLITE_INTEGER:
                    c->Type = dbLong;
                    c->Size = 4;
                    break;
                case SQLITE_FLOAT:
                    c->Type = dbDouble;
                    c->Size = 8;
                    break;
                case SQLITE_BLOB: c->Type = dbLongBinary; break;
                default: c->Type = dbText; c->Size = 255;
                }
            }
            cols.push_back(c);
        }
        // Reset only when a row was stepped, which readies the statement to run again.
        if (row) st.Reset();
        return cols;
    }

    static std::shared_ptr<Recordset> Source(const std::shared_ptr<Connection>& conn, const std::string& source,
        const NameResolver& params, OpenRequest req, int maxRecords) {
        conn->CheckOpen();
        // Resolved in this order: a table name, then a simple select over one table, then a
        // SELECT, PARAMETERS or WITH text as a query. Anything else is reported as an unknown
        // table.
        if (auto t = conn->Table(source)) return Table(conn, t, nullptr, params, req, maxRecords);
        SimpleSelect sel;
        if (ParseSimpleSelect(source, sel)) {
            auto t = conn->Table(sel.Table);
            if (!t) conn->Fail(errTableNotFound, Msg::Format(Msg::TableNotFound, {sel.Table}));
            return Table(conn, t, &sel, params, req, maxRecords);
        }
        // Ten characters is enough to hold the longest keyword, PARAMETERS.
        const std::string head = AnsiUpperCase(Trim(source).substr(0, 10));
        if (head.rfind("SELECT", 0) == 0 || head.rfind("PARAMETERS", 0) == 0 || head.rfind("WITH", 0) == 0) {
            std::string body;
            auto decls = SplitParameters(source, body);
            // Declared parameters with no resolver to supply their values fail, and the message
            // gives their count.
            if (!decls.empty() && !params)
                conn->Fail(errTooFewParameters, Msg::Format(Msg::TooFewParameters, {std::to_string(decls.size())}));
            return Query(conn, body, params, req, maxRecords);
        }
        conn->Fail(errTableNotFound, Msg::Format(Msg::TableNotFound, {source}));
    }
};

std::shared_ptr<Recordset> Database::OpenRecordset(const std::string& source, int type, int options, int lockEdits) {
    FConn->CheckOpen();
    ReadScope read(*FConn);
    // a stored query by its name
    if (!FConn->Table(source)) {
        auto& qds = GetQueryDefs();
        for (int i = 0; i < qds.Count(); ++i)
            if (AnsiSameText(qds.Item(i).GetName(), source)) return qds.Item(i).OpenRecordset(type, options, lockEdits);
    }
    return Opener::Source(FConn, source, nullptr, OpenRequest{type, options, lockEdits}, 0);
}

std::shared_ptr<Recordset> QueryDef::OpenRecordset(int type, int options, int lockEdits) {
    FConn->CheckOpen();
    ReadScope read(*FConn);
    int missing = 0;
    // Every parameter needs a value, and the error counts those without one. The check comes
    // before the query's type check.
    for (int i = 0; i < FParams.Count(); ++i)
        if (FParams.Item(i).GetValue().IsEmpty()) ++missing;
    if (missing) FConn->Fail(errTooFewParameters, Msg::Format(Msg::TooFewParameters, {std::to_string(missing)}));
    std::string body;
    SplitParameters(FSQL, body);
    Parameters* params = &FParams;
    // Holds a pointer to the parameters, so each name resolves to the parameter's value at
    // translation time.
    NameResolver resolver = [params](const std::vector<std::string>& parts, NameResolution& r) {
        if (parts.size() != 1) return false;
        for (int i = 0; i < params->Count(); ++i)
            if (AnsiSameText(params->Item(i).GetName(), parts[0])) {
                r.IsValue = true;
                r.Value = params->Item(i).GetValue();
                return true;
            }
        return false;
    };
    const int qtype = GetType();
    if (qtype != dbQSelect) FConn->Fail(errInvalidOperation, Msg::OnlySelect);
    return Opener::Source(FConn, body, resolver, OpenRequest{type, options, lockEdits}, MaxRecords);
}

std::shared_ptr<Recordset> Recordset::OpenRecordset(int type, int options) {
    auto& m = *FImpl;
    m.CheckOpen();
    // A table-type recordset yields a dynaset by default. Other types keep their own type.
    if (type == dbOpenDefault) type = FType == dbOpenTable ? dbOpenDynaset : FType;
    if (type == dbOpenTable) m.Fail(errInvalidOperation, Msg::TableTypeNeedsTable);
    // Works on a copy, so this recordset's source is left unchanged.
    auto src = std::make_shared<detail::Source>(*m.Src);
    if (src->IsTable) {
        NameResolver names = TableResolver(*src->Table);
        if (!Trim(FFilter).empty()) {
            // The filter's parameters are numbered after the existing Where binds, so both can
            // bind into one statement. Example: one existing bind means the filter's first
            // parameter is ?2.
            SqlText f = TranslateCriteria(FFilter, WithValues(names, FFilterValues), int(src->WhereBinds.size()) + 1,
                errSyntaxInExpression, errTooFewParameters);
            src->Where = src->Where.empty() ? f.Sql : "(" + src->Where + ") AND " + f.Sql;
            for (auto& b : f.Binds) src->WhereBinds.push_back(std::move(b));
        }
        if (!Trim(FSort).empty()) src->Order = TranslateSort(FSort, names);
        else if (FType == dbOpenTable && !m.IndexCols.empty()) {
            src->Order.clear();
            for (const auto& [c, desc] : m.IndexCols)
                src->Order += (src->Order.empty() ? "" : ", ") + QuoteIdent(c) + (desc ? " DESC" : "");
        }
    } else {
        std::vector<std::shared_ptr<const Column>> cols = m.Cols;
        // Only the last part of a name is matched, against the query's column names, so any
        // qualifier is ignored.
        NameResolver names = [cols](const std::vector<std::string>& parts, NameResolution& r) {
            for (const auto& c : cols)
                if (AnsiSameText(c->Name, parts.back())) {
                    r.Sql = QuoteIdent(c->Name);
                    return true;
                }
            return false;
        };
        // The query is wrapped in a subselect, so the filter and sort apply to its output columns.
        std::string sql = "SELECT * FROM (" + src->Sql + ")";
        if (!Trim(FFilter).empty()) {
            SqlText f = TranslateCriteria(FFilter, WithValues(names, FFilterValues), int(src->Binds.size()) + 1,
                errSyntaxInExpression, errTooFewParameters);
            sql += " WHERE " + f.Sql;
            for (auto& b : f.Binds) src->Binds.push_back(std::move(b));
        }
        if (!Trim(FSort).empty()) sql += " ORDER BY " + TranslateSort(FSort, names);
        src->Sql = sql;
    }
    OpenRequest req{type, options, dbOptimistic};
    // A read-only recordset yields a read-only one.
    if (m.ReadOnly) req.Options |= dbReadOnly;
    ReadScope read(*m.Conn);
    return Opener::Open(m.Conn, src, req, m.Cols);
}

void Recordset::SetFilter(const std::string& criteria) { SetFilter(criteria, {}); }

void Recordset::SetFilter(const std::string& criteria, std::vector<Property> values) {
    FImpl->CheckOpen();
    // Only stored: a filter takes effect when OpenRecordset derives a new recordset from this one.
    if (FType == dbOpenTable) FImpl->Fail(errNotSupported);
    FFilter = criteria;
    FFilterValues = std::move(values);
}
void Recordset::SetSort(const std::string& sort) {
    FImpl->CheckOpen();
    if (FType == dbOpenTable) FImpl->Fail(errNotSupported);
    FSort = sort;
}

void Recordset::SetIndex(const std::string& name) {
    auto& m = *FImpl;
    m.CheckOpen();
    if (FType != dbOpenTable) m.Fail(errNotSupported);
    LeaveEdit(m, FEditMode);
    // An empty name drops the index, and Build falls back to rowid order.
    if (name.empty()) {
        m.IndexCols.clear();
        FIndexName.clear();
    } else {
        bool found = false;
        for (const auto& ix : m.Conn->Indexes(*m.Src->Table))
            if (AnsiSameText(ix.DaoName, name)) {
                m.IndexCols = ix.Columns;
                FIndexName = ix.DaoName;
                found = true;
                break;
            }
        if (!found) m.Fail(errNotAnIndex, Msg::Format(Msg::NotAnIndexNamed, {name}));
    }
    // Rebuilds the keyset in the new order and moves to the first row.
    m.Build(FType);
    m.First();
}

void Recordset::Seek(const std::string& comparison, const std::vector<Variant>& keys) {
    auto& m = *FImpl;
    m.CheckOpen();
    if (FType != dbOpenTable) m.Fail(errNotSupported);
    if (m.IndexCols.empty()) m.Fail(errNoCurrentIndex);
    static const char* const ops[] = {"=", ">=", ">", "<=", "<"};
    const std::string op = Trim(comparison);
    if (std::find_if(std::begin(ops), std::end(ops), [&](const char* o) { return op == o; }) == std::end(ops))
        m.Fail(errInvalidOperation, Msg::Format(Msg::InvalidSeekComparison, {comparison}));
    // At most 13 keys, and no more than the index has columns.
    if (keys.empty() || keys.size() > m.IndexCols.size() || keys.size() > 13)
        m.Fail(errInvalidOperation, Msg::SeekKeyCount);
    LeaveEdit(m, FEditMode);
    const auto& t = *m.Src->Table;
    std::vector<Variant> values;
    std::vector<const Column*> cols;
    for (size_t k = 0; k < keys.size(); ++k) {
        const int c = t.ColumnIndex(m.IndexCols[k].first);
        const Column& col = *t.Columns[size_t(c)];
        Variant v;
        // Each key is converted to its column's type. A failure names the key's 1-based position.
        if (!detail::Normalize(keys[k], col, v))
            m.Fail(errConversion, Msg::Format(Msg::SeekKeyConversion, {std::to_string(k + 1)}));
        values.push_back(v);
        cols.push_back(&col);
    }
    std::string lhs, rhs, where, order;
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string c = QuoteIdent(m.IndexCols[k].first), mark = "?" + std::to_string(k + 1);
        lhs += (k ? ", " : "") + c;
        rhs += (k ? ", " : "") + mark;
        where += (k ? " AND " : "") + c + " = " + mark;
    }
    // For "<" and "<=" the order is reversed, so LIMIT 1 picks the nearest row below the key. A
    // descending index column flips again.
    const bool backward = op[0] == '<';
    for (const auto& [c, desc] : m.IndexCols)
        order += (order.empty() ? "" : ", ") + QuoteIdent(c) + ((desc != backward) ? " DESC" : "");
    order += backward ? ", rowid DESC" : ", rowid";
    // Example: index (A, B), keys {1, 2} and ">=" give WHERE (A, B) >= (?1, ?2) ORDER BY A, B,
    // rowid LIMIT 1. "=" gives A = ?1 AND B = ?2.
    if (op != "=") where = "(" + lhs + ") " + op + " (" + rhs + ")";
    Stmt s(*m.Conn, "SELECT rowid FROM " + QuoteIdent(t.Name) + " WHERE " + where + " ORDER BY " + order + " LIMIT 1");
    for (size_t k = 0; k < values.size(); ++k) detail::BindStored(s.get(), int(k) + 1, values[k], cols[k]);
    int64_t id = 0;
    if (s.Step()) {
        id = sqlite3_column_int64(s.get(), 0);
        s.Reset();
    }
    FNoMatch = id == 0;
    if (FNoMatch) return;
    long p = m.Ks->Find(id);
    // The keyset is rebuilt once. A row still missing from it is reported as no match.
    if (p < 0) {  // a row added since the rows were read: read them again
        m.Build(FType);
        p = m.Ks->Find(id);
    }
    if (p < 0) {
        FNoMatch = true;
        return;
    }
    m.GoTo(p, 0);
}

void Recordset::FindFirst(const std::string& criteria) { FindFirst(criteria, {}); }

void Recordset::FindFirst(const std::string& criteria, const std::vector<Property>& values) {
    auto& m = *FImpl;
    m.CheckOpen();
    // Table-type and forward-only recordsets refuse this. The search always starts from the first
    // row, whatever the current position.
    if (FType == dbOpenTable || FType == dbOpenForwardOnly) m.Fail(errNotSupported);
    m.Sync();
    long found = -1;
    if (m.Src->IsTable) {
        SqlText c = TranslateCriteria(
            criteria, WithValues(TableResolver(*m.Src->Table), values), 1, errSyntaxInCriteria, errUnknownName);
        // Runs over the whole table without this recordset's Where. The keyset scan below then
        // picks the first hit in recordset order, not in rowid order.
        Stmt s(*m.Conn, "SELECT rowid FROM " + QuoteIdent(m.TableName()) + " WHERE " + c.Sql);
        s.BindAll(c.Binds);
        std::unordered_set<int64_t> hits;
        while (s.Step()) hits.insert(sqlite3_column_int64(s.get(), 0));
        for (long i = 0; i < m.Size() && found < 0 && !hits.empty(); ++i)
            if (hits.count(m.Ks->Ids[size_t(i)])) found = i;
    } else {
        // copied rows: the criterion is evaluated per row with the values bound
        const auto& cols = m.Cols;
        NameResolver names = [&cols](const std::vector<std::string>& parts, NameResolution& r) {
            for (size_t i = 0; i < cols.size(); ++i)
                if (AnsiSameText(cols[i]->Name, parts.back())) {
                    r.Sql = "?" + std::to_string(i + 1);
                    return true;
                }
            return false;
        };
        // Column names become ?1..?n, holding the row's values, and the criteria's own binds
        // follow them. "SELECT 1 WHERE ..." returns a row only when the criteria hold.
        SqlText c = TranslateCriteria(
            criteria, WithValues(names, values), int(cols.size()) + 1, errSyntaxInCriteria, errUnknownName);
        Stmt s(*m.Conn, "SELECT 1 WHERE " + c.Sql);
        for (long i = 0; i < m.Size() && found < 0; ++i) {
            const auto& row = m.Ks->Rows[size_t(i)];
            for (size_t k = 0; k < cols.size(); ++k) detail::BindStored(s.get(), int(k) + 1, row[k], cols[k].get());
            s.BindAll(c.Binds, int(cols.size()) + 1);
            if (s.Step()) {
                found = i;
                s.Reset();
            }
        }
    }
    FNoMatch = found < 0;
    // No match leaves the position and any edit as they were. A match drops the edit, and GoTo
    // passes forward over a row that vanished.
    if (!FNoMatch) {
        LeaveEdit(m, FEditMode);
        m.GoTo(found, 1);
    }
}

Variant Recordset::DateCreated() const {
    FImpl->CheckOpen();
    // A query source has no table, so it answers Null.
    return FImpl->Src->IsTable ? FImpl->Src->Table->DateCreated : Variant::Null();
}
Variant Recordset::LastUpdated() const {
    FImpl->CheckOpen();
    return FImpl->Src->IsTable ? FImpl->Src->Table->LastUpdated : Variant::Null();
}

void Recordset::Close() {
    auto& m = *FImpl;
    m.CheckOpen();
    // Later calls fail with errObjectClosed, including a second Close. The keyset is kept, because
    // clones share it.
    m.Closed = true;
    m.RowStmt = Stmt();
    m.BlockStmt = Stmt();
    m.RangeStmt = Stmt();
    m.UpdateStmts.clear();
    m.DropBlock();
    m.Buf.clear();
    FEditMode = dbEditNone;
}

// --- field values ------------------------------------------------------------------------------
Variant Field::GetValue() const { return ValueRef(); }

const Variant& Field::ValueRef() const {
    if (!FOwner) throw EDaoError(errInvalidOperation, Msg::InvalidOperation);
    // Goes through Impl::Value, so it reads the edit buffer during an edit.
    return FOwner->impl().Value(FIndex);
}

void Field::SetValue(const Variant& value) {
    if (!FOwner) throw EDaoError(errInvalidOperation, Msg::InvalidOperation);
    auto& m = FOwner->impl();
    m.CheckOpen();
    if (FOwner->GetEditMode() == dbEditNone) m.Fail(errUpdateWithoutEdit);
    if (m.ReadOnly) m.Fail(errReadOnly);
    // AutoInc columns are refused only while editing an existing row. In an added row they may be
    // set, and are then inserted.
    if (FColumn->AutoInc && FOwner->GetEditMode() == dbEditInProgress)
        m.Fail(errFieldNotUpdatable, Msg::Format(Msg::FieldNotUpdatable, {FName}), FName);
    const size_t i = size_t(FIndex);
    Variant v;
    // A value that does not convert is kept as given and marked Bad. The column counts as changed
    // either way.
    if (detail::Normalize(value, *FColumn, v)) {
        m.Buf[i] = v;
        m.Bad[i] = 0;
    } else {
        m.Buf[i] = value;
        m.Bad[i] = 1;
    }  // reported by Update, as the engine does
    m.Dirty[i] = 1;
}

bool Field::HasContent() const {
    if (!FOwner || !FColumn) return false;
    const Variant& v = FOwner->impl().Value(FIndex);
    if (v.IsNull()) return false;
    // Only memo and binary columns can have content here. Every other type answers false.
    if (FColumn->Type == dbMemo) return v.IsString() && !v.RawString().empty();
    if (FColumn->Type == dbBinary || FColumn->Type == dbLongBinary)
        return v.IsArray() && VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1 != 0;
    return false;
}

int64_t Field::FieldSize() const {
    if (!FOwner || !FColumn) return 0;
    const Variant& v = FOwner->impl().Value(FIndex);
    if (v.IsNull()) return 0;
    // Memo texts are measured with Utf8Length, binaries by their element count. Other types give
    // 0.
    if (FColumn->Type == dbMemo) return v.IsString() ? Utf8Length(v.RawString()) : 0;
    if (FColumn->Type == dbBinary || FColumn->Type == dbLongBinary)
        return v.IsArray() ? VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1 : 0;
    return 0;
}

}  // namespace Dao
