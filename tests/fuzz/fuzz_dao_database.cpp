// The database file opened through the DAO engine: the bytes become a file, which is opened,
// its table and query definitions listed, every table and query opened and walked, each value
// read, and the first record of each table edited and stored. A damaged or foreign file is a
// DAO error (3343 "poškozen", 3051 ...), never anything else.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/daoengine/DaoEngine.h"
#include "platform/rtl/Exceptions.h"
#include "tests/common/Scratch.h"

namespace {
constexpr int kMaxRows = 64;

// In the program's scratch folder, gone with it (tools/fuzz.sh puts that in memory: every commit
// of the engine waits for the disk).
std::string FileName() {
    static const std::string name = scratch::Folder() + "/fuzz-dao.mdb";
    return name;
}

void Walk(Dao::Recordset& rs) {
    Dao::Fields& fields = rs.GetFields();
    for (int i = 0; i < fields.Count(); ++i) {
        Dao::Field& f = fields.Item(i);
        (void)f.GetType();
        (void)f.GetSize();
        (void)f.GetDefaultValue();
    }
    for (int row = 0; row < kMaxRows && !rs.GetEOF(); ++row, rs.MoveNext())
        for (int i = 0; i < fields.Count(); ++i) (void)fields.Item(i).GetValue();
}

// Every step on its own: an error in one table does not hide the others from the harness.
template <class F>
void Try(F&& f) {
    try {
        f();
    } catch (const Exception&) {
        // A DAO error about a damaged or foreign file: the documented answer.
    }
}

void Exercise(Dao::Database& db) {
    Dao::TableDefs& tables = db.GetTableDefs();
    for (int t = 0; t < tables.Count(); ++t) {
        Dao::TableDef& def = tables.Item(t);
        const std::string name = def.GetName();
        Try([&] {
            (void)def.GetFields().Count();
            Dao::Indexes& indexes = def.GetIndexes();
            for (int i = 0; i < indexes.Count(); ++i) (void)indexes.Item(i).GetName();
        });
        Try([&] {
            auto rs = db.OpenRecordset(name, Dao::dbOpenDynaset);
            Walk(*rs);
            rs->MoveLast();
            rs->MoveFirst();
            if (!rs->GetEOF()) {
                rs->Edit();
                Dao::Fields& fields = rs->GetFields();
                for (int i = 0; i < fields.Count(); ++i)
                    if (fields.Item(i).GetType() == Dao::dbText) fields.Item(i).SetValue(Variant(std::string("Ř")));
                rs->Update();
            }
            rs->AddNew();
            rs->Update();
        });
        Try([&] {
            auto rs = db.OpenRecordset(name, Dao::dbOpenTable);
            Walk(*rs);
        });
        Try([&] {
            auto rs = db.OpenRecordset(name, Dao::dbOpenSnapshot);
            Walk(*rs);
        });
    }
    Dao::QueryDefs& queries = db.GetQueryDefs();
    for (int q = 0; q < queries.Count(); ++q)
        Try([&] {
            auto rs = queries.Item(q).OpenRecordset(Dao::dbOpenDynaset);
            Walk(*rs);
        });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = FileName();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::remove((file + "-journal").c_str());
    auto engine = Dao::DBEngine::Create("DAO.DBEngine.36");
    auto ws = engine->CreateWorkspace("fuzz", "Admin", "");
    Try([&] {
        auto db = ws->OpenDatabase(file, false, false, "");
        Try([&] { Exercise(*db); });
        db->Close();
    });
    return 0;
}
