// TKDaoTable: construction, properties, opening and closing, field definitions, record
// buffers and field data.
#include "dao/KDaoTable.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "dao/DaoUtils.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TypInfo.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

using namespace KDao;

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TKDaoTable, TDataSet, {
    KAROMIL_PROP(ComponentVersion);
    KAROMIL_PROP(Database);
    KAROMIL_PROP(TableName);
    KAROMIL_PROP(SQL);
    KAROMIL_PROP(QueryDefName);
    KAROMIL_PROP(QueryDefParameters);
    KAROMIL_PROP(QueryDefSQLText);
    KAROMIL_PROP(QueryDefSQLModify).Default(0);
    KAROMIL_PROP(QueryDefODBCMaxRecords).Default(0);
    KAROMIL_PROP(QueryDefType);
    KAROMIL_PROP(TableType).Default(2);
    KAROMIL_PROP(LockType).Default(3);
    KAROMIL_PROP(ReadOnly).Default(0);
    KAROMIL_PROP(LockEdits);
    KAROMIL_PROP(IndexName);
    KAROMIL_PROP(IndexFieldCount);
    KAROMIL_PROP(SortedBy);
    KAROMIL_PROP(RefreshSorted).Default(0);
    KAROMIL_PROP(CacheMemos).Default(0);
    KAROMIL_PROP(CacheBlobs).Default(0);
    KAROMIL_PROP(CacheLookups).Default(0);
    KAROMIL_PROP(ShowGUID).Default(0);
    KAROMIL_PROP(Encrypter);
    KAROMIL_PROP(TableDateCreated);
    KAROMIL_PROP(TableLastUpdated);
    KAROMIL_PROP(MasterSource);
    KAROMIL_PROP(MasterFields);
    KAROMIL_PROP(MasterAutoActivate).Default(1);
    KAROMIL_PROP(DatabaseAutoActivate).Default(0);
    KAROMIL_PROP(UseBrackets).Default(1);
    KAROMIL_PROP(UseDaoProperties).Default(1);
    KAROMIL_PROP(UseCaptions).Default(0);
    KAROMIL_PROP(UseGetRecNo).Default(1);
    KAROMIL_PROP(UseRecordCount).Default(1);
    KAROMIL_PROP(AutoFindIndex).Default(1);
    KAROMIL_PROP(WarnOnBadDatabase).Default(0);
    KAROMIL_PROP(Translation).Default(0);
    KAROMIL_PROP(ProcessMessages).Default(0);
    KAROMIL_PROP(ParamCheck).Default(1);
    KAROMIL_PROP(Params).Stored(false);  // stored as ParamData
})

KAROMIL_IMPLEMENT_CLASS(TKDaoIndexDefs, TIndexDefs)

void TKDaoRecord::CopyFrom(const TKDaoRecord& o) {
    Position = o.Position;
    Flag = o.Flag;
    BookmarkValue = o.BookmarkValue;
    Values = o.Values;
    Modified = o.Modified;
    AsRead = o.AsRead;
    CalcValues = o.CalcValues;
}

// --- master link --------------------------------------------------------------------------------

void TKDaoTable::MasterChangeHandler() {
    if (!FRecordsetOpen || FDestroying) return;
    CheckBrowseMode();
    if (!FMasterLink->Active() || FMasterLink->FieldNames().empty()) return;
    if (FSQL->Count() > 0) MasterValuesToParams();
    MasterChanged();
}

void TKDaoTable::MasterDisableHandler() {
    if (!FRecordsetOpen || FDestroying) return;
    CheckBrowseMode();
    FNoMasterRestriction = !FMasterLink->Active();
}

// --- construction -------------------------------------------------------------------------------

TKDaoTable::TKDaoTable(TComponent* owner)
    : TDataSet(owner), FSQL(std::make_unique<TStringList>()), FQueryDefParameters(std::make_unique<TStringList>()),
      FQueryDefSQLText(std::make_unique<TStringList>()), FSortedBy(std::make_unique<TStringList>()),
      FMasterFields(std::make_unique<TStringList>()), FParams(std::make_unique<TParams>(this)),
      FIndexDefs(std::make_unique<TKDaoIndexDefs>(this)), FMasterLink(std::make_unique<TMasterDataLink>(this)) {
    FQueryDefOutputValues = Variant::Null();
    FMasterLink->OnMasterChange = [this](TObject*) { MasterChangeHandler(); };
    FMasterLink->OnMasterDisable = [this](TObject*) { MasterDisableHandler(); };
}

TKDaoTable::~TKDaoTable() {
    FDestroying = true;
    try {
        if (FRecordsetOpen) Close();
    } catch (...) {
        HandleException();  // a destructor cannot raise: the application reports it
    }
    FMasterLink->SetDataSource(nullptr);
    FFieldObjects.clear();
    FTakeMask.clear();
    FSlotOrdinals.clear();
    if (FRecordset) try {
            FRecordset->Close();
        } catch (const Exception&) {
            // Recovers nothing: the recordset is dropped with its pointer below either way.
        }
    FRecordset.reset();
    FBaseRecordset.reset();
}

Dao::Database& TKDaoTable::Db(const char* caller) const {
    if (!FDatabase) DatabaseError(std::string(caller) + ": Missing Database Property");
    return FDatabase->CheckedDatabase(caller);
}

TDaoErrRec TKDaoTable::LastDaoError() const {
    if (FDatabase && FDatabase->Connected()) return FDatabase->GetLastDaoError();
    return TDaoErrRec{};
}

void TKDaoTable::Notification(TComponent* component, TOperation operation) {
    TDataSet::Notification(component, operation);
    if (operation == opRemove && component == FDatabase) FDatabase = nullptr;
    if (operation == opRemove && FMasterLink && component == FMasterLink->DataSource())
        FMasterLink->SetDataSource(nullptr);
}

void TKDaoTable::Loaded() {
    try {
        TDataSet::Loaded();
    } catch (...) {
        // The owning module goes on loading; the application shows the error.
        HandleException();
    }
}

// --- properties ---------------------------------------------------------------------------------

void TKDaoTable::SetDatabase(TKDaoDatabase* db) {
    if (Active()) DatabaseError("TKDaoTable.F_Set_Database: Cannot set Database while Table is Active!");
    if (db) db->FreeNotification(this);
    FDatabase = db;
}

void TKDaoTable::SetTableName(std::string v) {
    if (Active()) DatabaseError("TKDaoTable.F_Set_TableName: Cannot set TableName while Table is active!");
    FTableName = std::move(v);
    if (!FTableName.empty()) {
        FIndexName.clear();
        FSQL->Clear();
        FQueryDefName.clear();
        FQueryDefSQLText->Clear();
        FQueryDefParameters->Clear();
        FSortedBy->Clear();
        FieldDefs()->Clear();
        FIndexDefs->Clear();
        FFieldCaptions.clear();
    }
}

void TKDaoTable::SetSQL(TStrings* v) {
    FSQL->Assign(v);
    if (FSQL->Count() > 0) {
        FQueryDefParameters->Clear();
        FQueryDefSQLText->Clear();
        FQueryDefName.clear();
        FIndexName.clear();
        FTableName.clear();
        FFieldCaptions.clear();
        if (!Active()) {
            FieldDefs()->Clear();
            FIndexDefs->Clear();
        }
    }
    RefreshParams();
}

void TKDaoTable::RefreshParams() {
    if (Loading() || !FParamCheck) return;
    TParams fresh;
    AddSQLParams(fresh, FSQL->Text());
    for (int i = 0; i < fresh.Count(); ++i)
        if (const TParam* old = FindSQLParam(*FParams, fresh.Items(i)->Name)) {
            fresh.Items(i)->DataType = old->DataType;
            fresh.Items(i)->SetValue(old->Value());
        }
    FParams->Assign(&fresh);
}

void TKDaoTable::DefineProperties(TFiler* filer) {
    TDataSet::DefineProperties(filer);
    filer->DefineProperty(
        "ParamData", [this](TReader* r) { FParams->ReadData(r); }, [this](TWriter* w) { FParams->WriteData(w); },
        FParams->Count() > 0);
}

void TKDaoTable::SetQueryDefName(std::string v) {
    if (FRecordsetOpen) DatabaseError("TKDaoTable.F_Set_QueryDefName: Cannot set QueryDefName while Table is Active!");
    if (FDatabase && FDatabase->Connected()) {
        FQueryDefSQLText->Clear();
        if (!v.empty()) try {
                FQueryDefSQLText->SetText(FDatabase->GetQueryDefSQL(v));
            } catch (const Dao::EDaoError& e) {
                // A query not (yet) in the database has no text to show; other errors raise.
                if (e.Number() != Dao::errItemNotFound) throw;
            }
    }
    FQueryDefName = std::move(v);
    FQueryDefTypeCode = -1;
    if (!FQueryDefName.empty()) {
        FIndexName.clear();
        FTableName.clear();
        FSQL->Clear();
        FQueryDefParameters->Clear();
        FMasterFields->Clear();
        FDetailNames.clear();
        FMasterNames.clear();
        FFieldCaptions.clear();
        FieldDefs()->Clear();
        FIndexDefs->Clear();
        if (FTableType == 1 || FTableType == 16) FTableType = 2;
    }
}

void TKDaoTable::SetQueryDefSQLText(TStrings* v) {
    if (!FDatabase || !FDatabase->Connected() || FRecordsetOpen || FQueryDefName.empty() || !FQueryDefSQLModify ||
        Loading())
        return;
    std::string text = ExpandSQLParams(v->Text(), *FParams, FParamCheck);
    if (FDatabase->QueryDefNames.IndexOf(FQueryDefName) < 0) FDatabase->CreateQueryDefSQL(FQueryDefName, text);
    else FDatabase->SetQueryDefSQL(FQueryDefName, text);
    FDatabase->RefreshSchema();
    SetQueryDefName(FQueryDefName);
}

std::string TKDaoTable::GetQueryDefType() const {
    try {
        if (!FDatabase || !FDatabase->Connected() || FQueryDefName.empty()) return "";
        int code = FDatabase->DaoDatabase()->GetQueryDefs().Item(FQueryDefName).GetType();
        const_cast<TKDaoTable*>(this)->FQueryDefTypeCode = code;
        switch (code) {
        case 0: return "dbQSelect";
        case 16: return "dbQCrosstab";
        case 32: return "dbQDelete";
        case 48: return "dbQUpdate";
        case 64: return "dbQAppend";
        case 80: return "dbQMakeTable";
        case 96: return "dbQDDL";
        case 112: return "dbQSQLPassThrough";
        case 128: return "dbQSetOperation";
        case 144: return "dbQSPTBulk";
        case 160: return "dbQCompound";
        case 224: return "dbQProcedure";
        case 240: return "dbQAction";
        default: return "";
        }
    } catch (const Dao::EDaoError& e) {
        if (e.Number() != Dao::errItemNotFound) throw;
        return "";  // a query not in the database has no type
    }
}

void TKDaoTable::SetTableType(int32_t v) {
    if (Active()) DatabaseError("TKDaoTable.F_Set_TableType: Cannot set TableType while Table is active!");
    FTableType = v;
    if (v == 1) {
        FSortedBy->Clear();
    } else {
        FIndexName.clear();
        FIndexDefs->Clear();
        if (v == 8) FSortedBy->Clear();
    }
}

void TKDaoTable::SetLockType(int32_t v) {
    if (Active()) DatabaseError("TKDaoTable.F_Set_LockType: Cannot set LockType while Table is active!");
    FLockType = v;
}

void TKDaoTable::SetOpenOptions(TOOSet v) {
    FOpenOptions = v;
    if (FRecordsetOpen) ReopenRecordset();
}

void TKDaoTable::SetReadOnly(bool v) {
    FReadOnly = v || (FDatabase && FDatabase->Connected() && FDatabase->GetReadOnly());
}

bool TKDaoTable::GetLockEdits() const {
    if (!Active() || !FDatabase || FDatabase->GetDatabaseType() == "ODBC" || FDatabase->GetReadOnly() || FReadOnly)
        return false;
    if (FTableType != 1 && FTableType != 2) return false;
    return FRecordset && FRecordset->GetLockEdits();
}

void TKDaoTable::SetIndexName(std::string v) {
    if (FRecordsetOpen) {
        if (FTableType == 1) {
            FSortedBy->Clear();
            FRecordset->SetIndex(v);
            FIndexName = v;
            CheckBrowseMode();
            ClearBuffers();
            FCountStale = true;
            ActivateBuffers();
            First();
            return;
        }
        if (!v.empty()) DatabaseError("TKDaoTable.F_Set_IndexName: Indexes can be set only on Standard Tables!");
    } else if (!v.empty()) {
        if (FTableType != 1) DatabaseError("TKDaoTable.F_Set_IndexName: Indexes can be set only on Standard Tables!");
        FSortedBy->Clear();
    }
    FIndexName = std::move(v);
}

int32_t TKDaoTable::GetIndexFieldCount() const {
    try {
        if (FTableType != 1 || !FDatabase || !FDatabase->Connected() || FTableName.empty() || FIndexName.empty())
            return 0;
        return FDatabase->DaoDatabase()
            ->GetTableDefs()
            .Item(FTableName)
            .GetIndexes()
            .Item(FIndexName)
            .GetFields()
            .Count();
    } catch (const Dao::EDaoError& e) {
        if (e.Number() != Dao::errItemNotFound) throw;
        return 0;  // an index not (or no longer) in the table has no fields
    }
}

void TKDaoTable::SetSortedBy(TStrings* v) {
    FSortedBy->Assign(v);
    FIndexName.clear();
    if (FRecordsetOpen) ReopenRecordset();
}

void TKDaoTable::SetReopeningFlag(bool& flag, bool value) {
    flag = value;
    if (!Loading() && FRecordsetOpen) {
        Close();
        Open();
        First();
    }
}

void TKDaoTable::SetEncrypter(TComponent* v) {
    // Nothing in this system encrypts field texts; the hook is not built.
    if (v) DatabaseError("TKDaoTable.F_Set_Encrypter: Encrypters are not supported!");
}

std::string TKDaoTable::GetTableDateCreated() const {
    try {
        if (!FRecordsetOpen) return "";
        if (FTableType == 1) return VarToStr(FRecordset->DateCreated());
        if (!FQueryDefName.empty())
            return VarToStr(FDatabase->DaoDatabase()->GetQueryDefs().Item(FQueryDefName).DateCreated());
    } catch (const Dao::EDaoError& e) {
        if (e.Number() != Dao::errItemNotFound) throw;  // a query no longer there: no date
    }
    return "";
}

std::string TKDaoTable::GetTableLastUpdated() const {
    try {
        if (!FRecordsetOpen) return "";
        if (FTableType == 1) return VarToStr(FRecordset->LastUpdated());
        if (!FQueryDefName.empty())
            return VarToStr(FDatabase->DaoDatabase()->GetQueryDefs().Item(FQueryDefName).LastUpdated());
    } catch (const Dao::EDaoError& e) {
        if (e.Number() != Dao::errItemNotFound) throw;  // a query no longer there: no date
    }
    return "";
}

TDataSource* TKDaoTable::GetMasterSource() const { return FMasterLink->DataSource(); }
TDataSource* TKDaoTable::GetDataSource() const { return FMasterLink->DataSource(); }

void TKDaoTable::SetMasterSource(TDataSource* v) {
    if (v && IsLinkedTo(v)) DatabaseError("Circular links not allowed!");
    if (!v) FMasterFields->Clear();
    if (v) v->FreeNotification(this);
    FMasterLink->SetDataSource(v);
    ParseMasterFields();
    if (Active()) ReopenRecordset();
}

void TKDaoTable::SetMasterFields(TStrings* v) {
    FMasterFields->Assign(v);
    ParseMasterFields();
    if (Active()) ReopenRecordset();
}

void TKDaoTable::SetFilterText(const std::string& text) {
    TDataSet::SetFilterText(text);
    if (FRecordsetOpen && Filtered()) ReopenRecordset();
}

void TKDaoTable::SetFiltered(bool value) {
    bool old = Filtered();
    if (old == value) return;
    TDataSet::SetFiltered(value);
    if (!FRecordsetOpen) return;
    try {
        ReopenRecordset();
    } catch (...) {
        TDataSet::SetFiltered(old);
        throw;
    }
}

void TKDaoTable::SetOnFilterRecord(const TFilterRecordEvent& handler) {
    TDataSet::SetOnFilterRecord(handler);
    if (FRecordsetOpen && Filtered()) ReopenRecordset();
}

void TKDaoTable::GetIndexNames(TStrings* list) {
    list->Clear();
    if (!FDatabase || !FDatabase->Connected()) return;
    try {
        FDatabase->RefreshSchema();
        auto& idx = FDatabase->DaoDatabase()->GetTableDefs().Item(FTableName).GetIndexes();
        for (int i = 0; i < idx.Count(); ++i) list->Add(idx.Item(i).GetName());
    } catch (const Dao::EDaoError& e) {
        if (e.Number() != Dao::errItemNotFound) throw;  // a query or SQL source has no indexes
    }
}

void TKDaoTable::GetFieldNames(TStrings* list) {
    list->Clear();
    const bool opened = !Active();
    if (opened) Open();
    auto close = OnScopeExit([&] {
        if (!opened) return;
        try {
            Close();
        } catch (const Exception&) {
            HandleException();  // the names are read; closing again failed: reported
        }
    });
    for (TField* f : Fields()->List()) list->Add(f->FieldName());
}

void TKDaoTable::CheckTableName() const {
    // Jet cannot bracket a name holding ']' (there is no escape): refuse it plainly.
    if (FTableName.find(']') != std::string::npos) DatabaseError("TKDaoTable: Invalid table name: " + FTableName);
}

// --- opening ------------------------------------------------------------------------------------

std::string TKDaoTable::OpenRestrictedSql(const std::string& combined) const {
    CheckTableName();
    std::string sql = "Select * From [" + FTableName + "] Where " + combined;
    if (!FSortText.empty()) sql += " Order By " + FSortText;
    return sql + ";";
}

void TKDaoTable::OpenDaoRecordset() {
    if (!FDatabase) DatabaseError("TKDaoTable.OpenDaoRecordset: Missing Database Property");
    if (FTableName.empty() && FSQL->Count() == 0 && FQueryDefName.empty())
        DatabaseError("TKDaoTable.OpenDaoRecordset: Missing TableName or QueryDefName, or SQL is empty!");
    if (!FDatabase->Connected()) {
        if (FDatabaseAutoActivate) FDatabase->SetConnected(true);
        else DatabaseError("TKDaoTable.OpenDaoRecordset: Database is NOT connected");
    }
    if (FTableType == 16 && FDatabase->GetDatabaseType() != "ODBC")
        DatabaseError("TKDaoTable.OpenDaoRecordset: DynamicTables are for ODBC connections only!");
    if (FDatabase->GetReadOnly() || FTableType == 8 || FTableType == 4) FReadOnly = true;
    FOptionsValue = int(FOpenOptions.Mask());  // element n is the value 2^n
    if (FBaseRecordset) {
        try {
            FBaseRecordset->Close();
        } catch (const Exception&) {
            // Recovers nothing: the old base recordset is dropped below either way.
        }
        FBaseRecordset.reset();
    }
    FRecordsAffected = 0;
    Dao::Database& db = *FDatabase->DaoDatabase();
    std::string source = FTableName;
    if (FSQL->Count() > 0) {
        if (GetMasterSource()) MasterValuesToParams();
        source = ExpandSQLParams(FSQL->Text(), *FParams, FParamCheck);
    }
    Dao::QueryDef* qd = nullptr;
    if (!FQueryDefName.empty()) {
        source = FQueryDefName;
        try {
            qd = &db.GetQueryDefs().Item(FQueryDefName);
            int j = 0;
            for (int i = 0; i < qd->GetParameters().Count(); ++i) {
                auto& par = qd->GetParameters().Item(i);
                if (par.GetDirection() != 1 && par.GetDirection() != 3) continue;
                if (j >= FQueryDefParameters->Count()) throw EDatabaseError("too few");
                std::string line = FQueryDefParameters->Strings(j++);
                par.SetValue(line == "NULL" ? Variant::Null() : Variant(line));
            }
        } catch (const Exception&) {
            DatabaseError(
                "TKDaoTable.OpenDaoRecordset: Invalid number of QueryDef parameters or parameter is not in valid format!");
        }
    }
    FQueryDefSQLText->Clear();
    if (qd) {
        FQueryDefSQLText->SetText(FDatabase->GetQueryDefSQL(FQueryDefName));
        qd->MaxRecords = FQueryDefODBCMaxRecords;
        if (FDatabase->GetQueryTimeout() != 60) qd->ODBCTimeout = FDatabase->GetQueryTimeout();
        FRecordset = qd->OpenRecordset(FTableType, FOptionsValue, FLockType);
        if (qd->GetParameters().Count() > 0) ReadQueryDefOutputs(FQueryDefName);
    } else {
        if (FSQL->Count() == 0) CheckTableName();
        FRecordset = db.OpenRecordset(source, FTableType, FOptionsValue, FLockType);
    }
    FDatabase->IdleEngine();
    if (!FRecordset->Updatable()) FReadOnly = true;
    FBookmarkable = FRecordset->Bookmarkable();
    ClearBookmarkMap();
    FDatabase->RefreshSchema();
    FRecordsAffected = db.RecordsAffected();
    if (!FIndexName.empty()) try {
            FRecordset->SetIndex(FIndexName);
        } catch (const Dao::EDaoError& e) {
            // An index the table no longer has (or a recordset without indexes) leaves the
            // rows in their natural order; a failed read is raised.
            if (e.Number() != Dao::errNotAnIndex && e.Number() != Dao::errNotSupported) throw;
        }

    auto& flds = FRecordset->GetFields();
    const int n = flds.Count();
    FFieldDefaults.assign(size_t(n), std::string());
    FFieldWritable.assign(size_t(n), 1);
    if (!FReadOnly && FUseDaoProperties) {
        for (int i = 0; i < n; ++i) {
            Dao::Field& f = flds.Item(i);
            const int a = f.GetAttributes();
            FFieldWritable[size_t(i)] = (a & 0x20) && !(a & 0x10) && !(a & 0x2000) ? 1 : 0;
            try {
                std::string d;
                if (FDatabase->GetEngineType() == 2) {
                    d = f.GetDefaultValue();
                    const int t = f.GetType();
                    if ((t == 10 || t == 12) && d.size() > 1 && d.front() == '"' && d.back() == '"')
                        d = d.substr(1, d.size() - 2);
                    if (t == 8) {
                        if (d.size() < 2) d.clear();
                        else if (d.front() == '#' && d.back() == '#')
                            d = DaoDateLiteralToTimeStampText(d.substr(1, d.size() - 2));
                        else d.clear();
                    }
                    if (SameText(d, "Null")) d.clear();
                }
                FFieldDefaults[size_t(i)] = d;
            } catch (const Dao::EDaoError& e) {
                // A field without a default property has no default; a failed read is raised.
                if (e.Number() != Dao::errPropertyNotFound) throw;
                FFieldDefaults[size_t(i)].clear();
            }
        }
    }
    FSortText.clear();
    if (FSortedBy->Count() > 0) {
        for (int i = 0; i < FSortedBy->Count(); ++i)
            FSortText += FSortedBy->Strings(i) + (i + 1 < FSortedBy->Count() ? ", " : " ");
        FRecordset->SetSort(FSortText);
        auto old = FRecordset;
        FRecordset = old->OpenRecordset(FTableType, FOptionsValue);
        old->Close();
    }
    if (Filtered() && !Filter().empty()) {
        FRecordset->SetFilter(Filter());
        auto old = FRecordset;
        FRecordset = old->OpenRecordset(FTableType, FOptionsValue);
        old->Close();
    }
    TDataSource* ms = GetMasterSource();
    if (ms && ms->DataSet()) {
        FNoMasterRestriction = !FMasterLink->Active();
        if (!ms->DataSet()->Active() && FMasterAutoActivate) {
            try {
                ms->DataSet()->Open();
            } catch (const Exception&) {
                // The detail opens without its master's restriction; the master's own error
                // is reported to the user, not dropped.
                HandleException();
            }
            FNoMasterRestriction = !FMasterLink->Active();
        }
    } else {
        FNoMasterRestriction = true;
    }
    if (ms && !FNoMasterRestriction && ms->Enabled()) {
        ParseMasterFields();
        if (!FDetailNames.empty()) {
            std::string combined = CombineWithFilter(BuildMasterCriteria());
            if (FTableName.empty() || FSQL->Count() > 0 || !FQueryDefName.empty()) {
                FRecordset->SetFilter(combined);
                FBaseRecordset = FRecordset;
                FRecordset = FBaseRecordset->OpenRecordset(FTableType, FOptionsValue);
            } else {
                FRecordset->Close();
                FRecordset = db.OpenRecordset(OpenRestrictedSql(combined), FTableType, FOptionsValue, FLockType);
            }
        }
    }
    auto& f2 = FRecordset->GetFields();
    FFieldObjects.resize(size_t(f2.Count()));
    for (int i = 0; i < f2.Count(); ++i) FFieldObjects[size_t(i)] = &f2.Item(i);
    FTakeMask.clear();
    FSlotOrdinals.clear();
    ResetPosition();
    FDatabase->IdleEngine();
}

void TKDaoTable::ResetPosition() {
    FRecordPos = -1;
    FStepPos = -1;
    FHighestPos = -1;
    FCachedCount = -1;
    FCountStale = true;
}

void TKDaoTable::CloseDaoRecordset() {
    FFieldObjects.assign(FFieldObjects.size(), nullptr);
    FTakeMask.clear();
    FSlotOrdinals.clear();
    if (FRecordset) try {
            FRecordset->Close();
        } catch (const Exception&) {
            // Recovers nothing: the recordset is dropped below either way.
        }
    FRecordset.reset();
}

void TKDaoTable::ReopenRecordset() {
    ReopenRecordsetWith([this] { OpenDaoRecordset(); });
}

void TKDaoTable::ReopenRecordsetWith(const std::function<void()>& open) {
    CheckBrowseMode();
    ClearBuffers();
    CloseDaoRecordset();
    try {
        open();
    } catch (...) {
        // Without a recordset the dataset cannot stay open: close it rather than leave an
        // active dataset with nothing behind it.
        try {
            Close();
        } catch (const Exception&) {
            // Recovers nothing: the reopening's own error (raised below) is the one to show.
        }
        throw;
    }
    ActivateBuffers();
    First();
}

namespace {
int64_t DrawUnnamedTableNumber() { return int64_t(Random(10000)) + int64_t(GetTickCount()); }  // never negative
std::function<int64_t()>& UnnamedTableNumber() {
    static std::function<int64_t()> source = DrawUnnamedTableNumber;
    return source;
}
}  // namespace

std::function<int64_t()> SetUnnamedTableNumber(std::function<int64_t()> source) {
    return std::exchange(UnnamedTableNumber(), source ? std::move(source) : DrawUnnamedTableNumber);
}

void TKDaoTable::InternalOpen() {
    OpenDaoRecordset();
    if (GetName().empty()) {
        // Sound: the number is one of chance, so a table of the same owner may carry it already
        // (two opened within a millisecond, a like draw); the name taken would fail the opening
        // with "already exists", so the next free number serves instead.
        int64_t unique = UnnamedTableNumber()();
        const TComponent* owner = GetOwner();
        while (owner && owner->FindComponent("KDaoTable_" + std::to_string(unique))) ++unique;
        SetName("KDaoTable_" + std::to_string(unique));
    }
    FOpeningFieldDefs = true;
    try {
        InternalInitFieldDefs();
    } catch (...) {
        FOpeningFieldDefs = false;
        throw;
    }
    FOpeningFieldDefs = false;
    if (DefaultFields()) CreateFields();
    for (TField* f : Fields()->List()) {
        if (FCacheLookups && f->Lookup()) f->SetLookupCache(true);
        if (f->DataType() == ftIDispatch) f->SetReadOnly(true);
    }
    BindFields(true);
    if (FUseCaptions)
        for (int i = 0; i < FieldDefs()->Count() && i < int(FFieldCaptions.size()); ++i)
            if (TField* f = FindField(FieldDefs()->Items(i)->Name)) f->SetDisplayLabel(FFieldCaptions[size_t(i)]);
    SetBookmarkSize(FBookmarkable ? 4 : 0);

    bool savedNoMaster = FNoMasterRestriction;
    FNoMasterRestriction = true;
    FDefNameList.clear();
    FFieldMap.assign(size_t(FieldDefs()->Count()), -1);
    for (int i = 0; i < FieldDefs()->Count(); ++i) {
        TFieldDef* d = FieldDefs()->Items(i);
        TField* f = FindField(d->Name);
        if (!f) continue;
        FFieldMap[size_t(i)] = Fields()->IndexOf(f);
        if (FFieldWritable[size_t(i)] == 0) f->SetReadOnly(true);
        if (!f->DefaultExpression.empty()) FFieldDefaults[size_t(i)] = StripSingleQuotes(f->DefaultExpression);
        FDefNameList.push_back(d->Name);
        switch (f->DataType()) {
        case ftDateTime:
            if (DefaultFields() && f->DisplayWidth() < 20) f->SetDisplayWidth(20);
            break;
        case ftMemo:
            if (FCacheMemos) {
                if (DefaultFields() && f->DisplayWidth() < 30) f->SetDisplayWidth(30);
                f->OnGetText = [this](TField* s, std::string& text, bool) {
                    Variant v;
                    if (!GetActiveRecordBuffer() || !s->GetData(&v)) return;
                    text = VarToStr(v);
                    if (size_t cr = text.find('\r'); cr != std::string::npos) text.resize(cr);
                };
            }
            break;
        case ftFloat:
            if (auto* ff = dynamic_cast<TFloatField*>(f)) ff->Precision = 7;
            break;
        case ftBytes:
            if (d->Precision == GuidFieldMarker) {
                f->SetValidChars(GuidValidChars);
                if (FShowGUID) {
                    if (DefaultFields() && f->DisplayWidth() < 38) f->SetDisplayWidth(38);
                    f->OnGetText = [this](TField* s, std::string& text, bool) {
                        TKDaoRecord* r = static_cast<TKDaoRecord*>(GetActiveRecordBuffer());
                        if (!FShowGUID || !r || s->FieldNo() < 1) return;
                        const Variant& v = r->Values[size_t(s->FieldNo() - 1)];
                        text = v.IsNull() ? std::string() : GuidBytesToString(VarToStr(v));
                    };
                    f->OnSetText = [this](TField* s, const std::string& text) {
                        if (!FShowGUID || Utf8Length(text) != 38) return;
                        s->SetAsString(GuidStringToBytes(text));
                    };
                }
            }
            break;
        default: break;
        }
    }
    FNoMasterRestriction = savedNoMaster;
    BuildReadPlan();
    FRecordsetOpen = true;
    if (FTableType == 1) (void)FRecordset->RecordCount();
    InternalFirst();
    FDatabase->RegisterTable(this);
    FDatabase->IdleEngine();
}

void TKDaoTable::InternalClose() {
    if (!FRecordsetOpen) return;
    // The framework has already left the edit state; DAO's own edit buffer tells the truth.
    if (FRecordset) try {
            if (FRecordset->GetEditMode() != Dao::dbEditNone) FRecordset->CancelUpdate();
        } catch (const Exception&) {
            // Recovers nothing: the recordset is closed next and its edit buffer with it.
        }
    FRecordsetOpen = false;
    FReadPlan.clear();  // it points at the fields, which may go now
    FReadPlanCount = 0;
    FNextRead = 0;
    FOptionsValue = 0;
    FSortText.clear();
    BindFields(false);
    if (DefaultFields()) DestroyFields();
    CloseDaoRecordset();
    if (FBaseRecordset) {
        try {
            FBaseRecordset->Close();
        } catch (const Exception&) {
            // Recovers nothing: the base recordset is dropped below either way.
        }
        FBaseRecordset.reset();
    }
    if (FDatabase) FDatabase->UnregisterTable(this);
    FOldValues.reset();
}

void TKDaoTable::ReadQueryDefOutputs(const std::string&) {
    // The engine's parameters are input parameters only: there are no output values.
    FQueryDefOutputValues = Variant::Null();
}

// --- field definitions --------------------------------------------------------------------------

void TKDaoTable::InternalInitFieldDefs() {
    FieldDefs()->Clear();
    FFieldCaptions.clear();
    const bool openHere = !FOpeningFieldDefs && !FRecordsetOpen;
    if (openHere) OpenDaoRecordset();
    try {
        auto& flds = FRecordset->GetFields();
        const bool jet = FDatabase->GetEngineType() == 2;
        for (int i = 0; i < flds.Count(); ++i) {
            Dao::Field& f = flds.Item(i);
            int t = f.GetType();
            const std::string name = f.GetName();
            int size = DaoFieldSize(t, f.GetSize());
            if (t == 8) {
                auto& props = f.GetProperties();
                if (props.Has("Format")) {
                    std::string fmt = VarToStr(props.Item("Format").Value);
                    if (SameText(fmt, "Long Time") || SameText(fmt, "Medium Time") || SameText(fmt, "Short Time"))
                        t = 22;
                    else if (SameText(fmt, "General Date")) t = 23;
                } else {
                    t = 23;
                }
            }
            if (t == 10 && size == 0) size = 255;
            if (t == 4 && (f.GetAttributes() & 16)) t = dbAutoIncPseudoType;
            if (jet && size_t(i) < FFieldDefaults.size()) {
                if (t == dbAutoIncPseudoType) FFieldDefaults[size_t(i)].clear();
                std::string dv = LowerCase(f.GetDefaultValue());
                bool numeric = t == 3 || t == 4 || t == 5 || t == 6 || t == 7 || t == 16 || t == 19 || t == 20 ||
                    t == 21;
                if ((numeric && dv.find("genuniqueid") != std::string::npos) ||
                    (t == 15 && dv.find("genguid") != std::string::npos))
                    FFieldDefaults[size_t(i)].clear();
            }
            TFieldType ft = DaoFieldTypeToFieldType(t);
            bool required = !FReadOnly && FUseDaoProperties ? f.GetRequired() : false;
            TFieldDef* d = FieldDefs()->Add(name, ft, size, required);
            if (ft == ftBlob && size_t(i) < FFieldDefaults.size()) FFieldDefaults[size_t(i)].clear();
            if (FUseCaptions && f.GetProperties().Has("Caption"))
                FFieldCaptions.push_back(VarToStr(f.GetProperties().Item("Caption").Value));
            else FFieldCaptions.push_back(name);
            if (t == 15) d->Precision = GuidFieldMarker;
        }
        LoadIndexDefs();
    } catch (...) {
        if (openHere) CloseDaoRecordset();
        throw;
    }
    if (openHere) CloseDaoRecordset();
}

void TKDaoTable::LoadIndexDefs() {
    FIndexDefs->Clear();
    if (FTableName.empty() || FTableType != 1 || !FDatabase || FDatabase->GetEngineType() == 1) return;
    Dao::Indexes* idx = nullptr;
    try {
        idx = &FDatabase->DaoDatabase()->GetTableDefs().Item(FTableName).GetIndexes();
        idx->Refresh();
    } catch (const Dao::EDaoError& e) {
        if (e.Number() != Dao::errItemNotFound) throw;
        return;  // a table not (yet) in the schema has no index definitions
    }
    for (int i = 0; i < idx->Count(); ++i) {
        std::string name, fields, desc;
        bool primary = false, unique = false, anyAsc = false;
        {
            Dao::Index& x = idx->Item(i);
            name = x.GetName();
            primary = x.Primary;
            unique = x.Unique;
            for (int k = 0; k < x.GetFields().Count(); ++k) {
                Dao::Field& f = x.GetFields().Item(k);
                if ((f.GetAttributes() & 1) == 0) {
                    fields += f.GetName() + ";";
                    anyAsc = true;
                } else {
                    desc += f.GetName() + ";";
                }
            }
        }
        if (!fields.empty()) fields.pop_back();
        if (!desc.empty()) desc.pop_back();
        TIndexOptions o;
        if (primary) o.Include(ixPrimary);
        if (unique) o.Include(ixUnique);
        if (!anyAsc) o.Include(ixDescending);
        TIndexDef* d = FIndexDefs->Add(name, fields, o);
        d->DescFields = desc;
    }
}

void TKDaoTable::UpdateIndexDefs() { FIndexDefs->UpdateDaoIndexes(); }

// --- record buffers -----------------------------------------------------------------------------

TRecBuf TKDaoTable::AllocRecordBuffer() {
    auto* r = new TKDaoRecord;
    r->Values.assign(size_t(FieldDefs()->Count()), Variant::Null());
    r->Modified.assign(size_t(FieldDefs()->Count()), 0);
    r->CalcValues.assign(size_t(CalcFieldsSize()), Variant::Null());
    return r;
}

void TKDaoTable::FreeRecordBuffer(TRecBuf& buffer) {
    delete buffer;
    buffer = nullptr;
}

bool TKDaoTable::GetCurrentRecord(TRecBuf buffer) {
    TRecBuf active = GetActiveRecordBuffer();
    if (!FRecordsetOpen || IsEmpty() || !active || !buffer) return false;
    // A copy of its own: sharing the value list would free it twice.
    static_cast<TKDaoRecord*>(buffer)->CopyFrom(*static_cast<TKDaoRecord*>(active));
    return true;
}

TRecBuf TKDaoTable::GetActiveRecordBuffer() const {
    switch (State()) {
    case dsOldValue: return FOldValues ? FOldValues.get() : ActiveBuffer();
    case dsSetKey: return nullptr;
    case dsInternalCalc: return nullptr;
    case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();  // every field read asks: kept short
    default: return TDataSet::GetActiveRecordBuffer();
    }
}

void TKDaoTable::InternalInitRecord(TRecBuf buffer) {
    auto* r = static_cast<TKDaoRecord*>(buffer);
    FOldValues = std::make_unique<TKDaoRecord>();
    if (auto* a = static_cast<TKDaoRecord*>(GetActiveRecordBuffer()); a && a != r) FOldValues->CopyFrom(*a);
    const int n = FieldDefs()->Count();
    r->Values.assign(size_t(n), Variant::Null());
    r->Modified.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        TField* f = FindField(FieldDefs()->Items(i)->Name);
        if (f && !f->DefaultExpression.empty() && size_t(i) < FFieldDefaults.size()) {
            FFieldDefaults[size_t(i)] = StripSingleQuotes(f->DefaultExpression);
            r->Modified[size_t(i)] = 1;
        }
        if (f) r->Values[size_t(i)] = DefaultValue(size_t(i), f);
    }
    r->Flag = bfInserted;
    r->BookmarkValue = 0;
    r->Position = -1;
    r->AsRead = false;
}

Variant TKDaoTable::DefaultValue(size_t i, const TField* field) const {
    if (i >= FFieldDefaults.size() || FFieldDefaults[i].empty()) return Variant::Null();
    const std::string& text = FFieldDefaults[i];
    // A default of a blob is its content; the buffer of a blob not read with the record holds
    // the content too while the record is new (BlobContent reads it from there).
    if (field->IsBlob()) return Variant(text);
    return DefaultTextToNative(field->DataType(), text, IsGuidField(field));
}

namespace {
// The characters a text field holds at most (0: no limit). A longer text (one stored by another
// program) reads cut to it.
int TextLimitOf(const TField* field) {
    const TFieldType t = field->DataType();
    return t == ftString || t == ftFixedChar || t == ftWideString ? std::max(0, field->Size()) : 0;
}
// True when text holds more characters than limit; the byte count answers most texts.
bool LongerThan(const std::string& text, int limit) {
    return limit > 0 && text.size() > size_t(limit) && Utf8Length(text) > limit;
}
// Where text is cut to limit characters when it holds more (its first `limit` characters end
// there); npos when it holds no more than that, or without a limit. One pass over the text.
size_t CutPoint(const std::string& text, int limit) {
    if (limit <= 0 || text.size() <= size_t(limit)) return std::string::npos;
    const size_t at = Utf8ByteOffset(text, int64_t(limit) + 1);
    return at < text.size() ? at : std::string::npos;
}
}  // namespace

void TKDaoTable::BuildReadPlan() {
    const int n = FieldDefs()->Count();
    FReadPlan.assign(size_t(n), TReadSlot{});
    FReadPlanCount = FReadPlan.size();
    FNextRead = 0;
    FTakeTexts = false;
    FTakeMask.clear();
    FSlotOrdinals.clear();
    for (int i = 0; i < n; ++i) {
        const int fi = size_t(i) < FFieldMap.size() ? FFieldMap[size_t(i)] : -1;
        if (fi < 0) continue;
        TReadSlot& slot = FReadPlan[size_t(i)];
        slot.Field = Fields()->Fields(fi);
        slot.Type = slot.Field->DataType();
        slot.Guid = IsGuidField(slot.Field);
        slot.Text = IsTextType(slot.Type);
        slot.TextLimit = TextLimitOf(slot.Field);
        if (slot.Type == ftIDispatch) slot.Kind = TReadKind::None;
        else if (slot.Field->IsBlob() &&
            !((slot.Type == ftMemo && FCacheMemos) || (slot.Type == ftBlob && FCacheBlobs)))
            slot.Kind = TReadKind::BlobSize;
        else slot.Kind = TReadKind::Value;
        // Plain only in the slot the field's number names: a field read is known by its slot.
        slot.Plain = slot.Kind == TReadKind::Value && !slot.Field->IsBlob() && slot.Field->FieldNo() == i + 1;
        if (slot.Kind == TReadKind::Value && slot.Text) {
            FTakeTexts = true;
            // No more bytes than the limit's characters: not longer than the limit.
            slot.TakeUpTo = slot.TextLimit > 0 ? slot.TextLimit : int64_t(Dao::Recordset::kNoTextSize) - 1;
        }
    }
}

namespace {
// Assignments of the record load, without the calls the compiler keeps Variant's assignment
// and destruction in otherwise.
[[gnu::flatten]] inline void SetNull(Variant& v) {
    Variant null = Variant::Null();
    v.Swap(null);
}
[[gnu::flatten]] inline void SetBoolean(Variant& v, bool b) {
    Variant value(b);
    v.Swap(value);
}
}  // namespace

bool TKDaoTable::LoadRecordValues(Dao::Recordset& rs, bool useFieldObjects, TKDaoRecord* r) {
    FDatabase->IdleEngine();
    r->AsRead = false;  // until every value is read
    r->BookmarkValue = FBookmarkable ? CurrentBookmarkValue(rs) : 0;
    r->Position = FRecordPos;
    r->Flag = bfCurrent;
    const int n = FieldDefs()->Count();
    if (int(r->Values.size()) != n) {
        r->Values.assign(size_t(n), Variant::Null());
        r->Modified.assign(size_t(n), 0);
    }
    if (FReadPlan.size() != size_t(n)) BuildReadPlan();
    if (useFieldObjects && FSlotOrdinals.size() != size_t(n)) {
        FSlotOrdinals.assign(size_t(n), -1);
        FTakeMask.assign(FFieldObjects.size(), 0);
        for (int i = 0; i < n && size_t(i) < FFieldObjects.size(); ++i) {
            TReadSlot& slot = FReadPlan[size_t(i)];
            const int ordinal = FFieldObjects[size_t(i)] ? FFieldObjects[size_t(i)]->GetOrdinal() : -1;
            FSlotOrdinals[size_t(i)] = ordinal;
            slot.MemoColumn = ordinal >= 0 && size_t(ordinal) < FTakeMask.size() &&
                FFieldObjects[size_t(i)]->GetType() == Dao::dbMemo;
            if (slot.Kind == TReadKind::Value && slot.Text && ordinal >= 0 && size_t(ordinal) < FTakeMask.size())
                FTakeMask[size_t(ordinal)] = 1;
        }
    }
    // Only "deleted by another user" (or the cursor left without a record because of it) means
    // the record is not there; any other failure to read a value is an error of the read
    // (damaged file, lock), raised as it is: a value that cannot be read is never a Null.
    try {
        // The row is checked once, at its first value; the values are then read by ordinal.
        // Texts are taken over from the recordset's own row (FTakeTexts): the recordset reads the
        // row again should anybody ask it for one of them; the rest it answers as read.
        const Variant* row = nullptr;
        Variant* lent = nullptr;
        const uint32_t* sizes = nullptr;  // the lent texts' lengths, when the recordset knows them
        const TReadSlot* plan = FReadPlan.data();
        const int* ordinals = useFieldObjects ? FSlotOrdinals.data() : nullptr;
        Variant* values = r->Values.data();
        // Every value read below is as read: none is written (a field without a column has
        // none written either).
        std::fill(r->Modified.begin(), r->Modified.end(), uint8_t(0));
        for (int i = 0; i < n; ++i) {
            const TReadSlot& slot = plan[i];
            Variant& entry = values[i];
            if (slot.Kind == TReadKind::Value) {  // most values
                try {
                    if (!row) {
                        if (useFieldObjects && FTakeTexts) row = lent = rs.LendCurrentValues(&FTakeMask, &sizes);
                        if (!row) row = rs.CurrentValues();
                    }
                    const int ordinal = ordinals ? ordinals[i] : rs.GetFields().Item(i).GetOrdinal();
                    const Variant& dao = row[ordinal];
                    // A length known means a text read as such (kNoTextSize is above any TakeUpTo).
                    const int64_t size = sizes ? int64_t(sizes[ordinal]) : int64_t(Dao::Recordset::kNoTextSize);
                    if (size <= slot.TakeUpTo) {
                        // Most values: a lent text whose length says it needs no cut, taken
                        // without looking into it ('' reads Null).
                        if (size == 0) SetNull(entry);
                        else entry.Swap(lent[ordinal]);  // the recordset gets storage back
                    } else if (slot.Text && dao.IsString()) {  // the conversion below in short
                        const std::string& text = dao.RawString();
                        const size_t cut = CutPoint(text, slot.TextLimit);
                        if (text.empty()) entry = Variant::Null();
                        else if (cut != std::string::npos)
                            entry.AssignText(std::string_view(text).substr(0, cut));  // too long: read cut, once
                        else if (lent) entry.Swap(lent[ordinal]);  // the recordset gets storage back
                        else entry.AssignText(text);
                    } else if (slot.Type == ftBoolean && dao.VarType() == varBoolean) {
                        SetBoolean(entry, dao.RawInt() != 0);  // the next most: as the conversion does it
                    } else {
                        DaoToNativeInto(slot.Type, dao, slot.Guid, entry);
                        if (entry.IsString()) {
                            const size_t cut = CutPoint(entry.RawString(), slot.TextLimit);
                            if (cut != std::string::npos)
                                entry.AssignText(std::string_view(entry.RawString()).substr(0, cut));
                        }
                    }
                } catch (const Dao::EDaoError&) {
                    throw;
                } catch (const Exception& e) {
                    ReadError(slot.Field->DisplayName(), e);
                }
            } else if (slot.Kind == TReadKind::Skip) {
                continue;
            } else if (slot.Kind == TReadKind::BlobSize) {
                // A memo has content when its text has a length; the length lent with the row
                // answers without a look into the text.
                if (sizes && slot.MemoColumn && sizes[ordinals[i]] != Dao::Recordset::kNoTextSize) {
                    if (sizes[ordinals[i]] > 0) SetBoolean(entry, true);
                    else SetNull(entry);
                } else {
                    Dao::Field& df = useFieldObjects ? *FFieldObjects[size_t(i)] : rs.GetFields().Item(i);
                    entry = df.HasContent() ? Variant(true) : Variant::Null();
                }
            } else {
                entry = Variant::Null();
            }
        }
    } catch (const Dao::EDaoError& e) {
        if (e.Number() == Dao::errRecordDeleted || e.Number() == Dao::errNoCurrentRecord) return false;
        throw;
    }
    r->AsRead = r->Position != -1;  // a new record's values are looked at as written ones
    return true;
}

bool TKDaoTable::IsGuidField(const TField* field) const {
    return field->DataType() == ftBytes && field->ValidChars() == std::u32string(GuidValidChars);
}

// --- field data ---------------------------------------------------------------------------------

std::string TKDaoTable::BlobContent(TField* field, TKDaoRecord* r) {
    Variant shared;
    std::string copy;
    return BlobSource(field, r, shared, copy) ? shared.RawString() : copy;
}

namespace {
// A String value is handed on as it is (its text shared, not copied); anything else is
// converted into copy. True for the former.
bool ShareOrCopy(const Variant& v, Variant& shared, std::string& copy) {
    if (v.VarType() == varString) {
        shared = v;
        return true;
    }
    copy = VarToStr(v);
    return false;
}
}  // namespace

bool TKDaoTable::BlobCached(const TField* field) const {
    return (field->DataType() == ftMemo && FCacheMemos) || (field->DataType() == ftBlob && FCacheBlobs);
}

// The recordset goes to the buffer's record and comes back. A failure is the caller's error;
// the way back is taken in any case.
template <class F>
auto TKDaoTable::WithStoredValue(TKDaoRecord* r, size_t i, F use) {
    int32_t saved = 0;
    if (FBookmarkable) {
        saved = CurrentBookmarkValue(*FRecordset);
        if (r->BookmarkValue > 0 && r->BookmarkValue != saved) GotoBookmarkValue(r->BookmarkValue);
    }
    auto back = OnScopeExit([&] {
        if (saved <= 0 || saved == r->BookmarkValue) return;
        try {
            GotoBookmarkValue(saved);
        } catch (const Exception&) {
            // Recovers the cursor's place for the next read only: the value is read already.
        }
    });
    const Variant* read = nullptr;  // the recordset's own value, valid until it moves
    try {
        read = &FFieldObjects[i]->ValueRef();
    } catch (const Dao::EDaoError& e) {
        // The record is gone: the table follows, and the error says so.
        if (e.Number() == Dao::errRecordDeleted && !ForwardOnly()) ResyncAfterLostRecord();
        throw;
    }
    return use(*read);
}

bool TKDaoTable::BlobSource(TField* field, TKDaoRecord* r, Variant& shared, std::string& copy) {
    const size_t i = size_t(field->FieldNo() - 1);
    const bool cached = BlobCached(field);
    const Variant& v = r->Values[i];
    // A value written in this edit, a cached one and a new record's default are in the buffer.
    if (r->Modified[i] || cached || (State() == dsInsert && r->Position == -1))
        return !v.IsNull() && ShareOrCopy(v, shared, copy);
    if (v.IsNull()) return false;  // no content: nothing to fetch
    return WithStoredValue(r, i, [&](const Variant& content) {
        if (content.IsNull() || content.IsEmpty()) return false;
        if (content.IsString()) return ShareOrCopy(content, shared, copy);  // a memo: not copied
        // A binary column answers its bytes as a byte array: they are the contents as they stand.
        if (content.IsArray()) {
            for (int b = VarArrayLowBound(content, 1); b <= VarArrayHighBound(content, 1); ++b)
                copy += char(uint8_t(content.GetElement({b}).AsInteger()));
            return false;
        }
        copy = VarToStr(content);
        return false;
    });
}

bool TKDaoTable::StoresNull(TField* field) {
    auto* r = FRecordsetOpen ? static_cast<TKDaoRecord*>(GetActiveRecordBuffer()) : nullptr;
    const int no = field->FieldNo();
    if (!r || field->FieldKind() != fkData || no < 1 || size_t(no) > r->Values.size()) return field->IsNull();
    const size_t i = size_t(no - 1);
    const Variant& v = r->Values[i];
    // The buffer holds Null for an empty text or memo as for none; a value written since, or a
    // new record's, is what it holds. Else the row read tells the two apart.
    if (!v.IsNull() || r->Modified[i] || r->Position == -1) return v.IsNull();
    if (i >= FFieldObjects.size() || !FFieldObjects[i]) return true;
    return WithStoredValue(r, i, [](const Variant& content) { return content.IsNull() || content.IsEmpty(); });
}

namespace {
// The first `size` characters of text into value; apart from the field read, which seldom needs it.
[[gnu::noinline]] void CutText(const std::string& text, int size, Variant& value) {
    value = Variant(Utf8Copy(text, 1, size));
}
}  // namespace

// flatten: the value's copy is made here, not in a call (the compiler keeps Variant's copy
// and destruction out of line otherwise); the other ways are calls of their own.
[[gnu::flatten]] bool TKDaoTable::GetFieldData(TField* field, Variant* buffer) {
    // A field bound to a column, not a blob, read while browsing (most reads): the active
    // buffer's value as its read slot describes it. Readers mostly go through the fields in
    // order: the slot after the last one read is tried first, which spares a look into the
    // field for its number (a Plain slot is the one its field's number names). FieldNo 0 (no
    // column) wraps past the plan.
    size_t i = FNextRead;
    if (i >= FReadPlanCount || FReadPlan[i].Field != field || !FReadPlan[i].Plain)
        i = size_t(int64_t(field->FieldNo()) - 1);
    if (i < FReadPlanCount) [[likely]] {
        const TReadSlot& slot = FReadPlan[i];
        if (slot.Field == field && slot.Plain && State() == dsBrowse && FRecordsetOpen) [[likely]] {
            FNextRead = i + 1;
            const auto* r = static_cast<const TKDaoRecord*>(ActiveBuffer());  // none when empty
            if (!r || i >= r->Values.size()) [[unlikely]]
                return false;
            const Variant& v = r->Values[i];
            if (v.IsNull()) return false;
            if (!buffer) return true;
            // A value read from the recordset was cut to the field's size then: only one written
            // since (or a new record's default) is looked at.
            if (slot.TextLimit > 0 && !r->AsRead && v.IsString()) [[unlikely]]
                return CopyPlainValue(slot, *r, i, v, *buffer);
            // The reader's buffer is mostly a fresh one (an Empty value holds nothing to
            // release): the copy is made in place.
            if (buffer->IsEmpty()) std::construct_at(buffer, v);
            else *buffer = v;
            return true;
        }
    }
    return GetSlowFieldData(field, buffer);
}

bool TKDaoTable::CopyPlainValue(
    const TReadSlot& slot, const TKDaoRecord& r, size_t i, const Variant& v, Variant& buffer) {
    // A text longer than the field (a value stored by another program) reads cut to its size:
    // one written since the load, or a new record's default.
    const bool written = r.Position == -1 || i >= r.Modified.size() || r.Modified[i];
    if (written && v.IsString() && LongerThan(v.RawString(), slot.TextLimit))
        CutText(v.RawString(), slot.TextLimit, buffer);
    else buffer = v;
    return true;
}

bool TKDaoTable::GetSlowFieldData(TField* field, Variant* buffer) {
    const int no = field->FieldNo();
    const TReadSlot* slot = no >= 1 && size_t(no) <= FReadPlan.size() ? &FReadPlan[size_t(no - 1)] : nullptr;
    if (!slot || slot->Field != field || !slot->Plain) return GetOtherFieldData(field, buffer);
    if (!FRecordsetOpen) return false;
    auto* r = static_cast<TKDaoRecord*>(GetActiveRecordBuffer());
    if (!r || size_t(no) > r->Values.size()) return false;
    const size_t i = size_t(no - 1);
    const Variant& v = r->Values[i];
    if (v.IsNull()) return false;
    if (!buffer) return true;
    if (slot->TextLimit > 0) return CopyPlainValue(*slot, *r, i, v, *buffer);
    *buffer = v;
    return true;
}

bool TKDaoTable::GetOtherFieldData(TField* field, Variant* buffer) {
    const TFieldKind kind = field->FieldKind();
    if (kind != fkData && kind != fkInternalCalc) return TDataSet::GetFieldData(field, buffer);
    if (!FRecordsetOpen) return false;
    auto* r = static_cast<TKDaoRecord*>(GetActiveRecordBuffer());
    const int no = field->FieldNo();
    if (!r || no < 1 || size_t(no) > r->Values.size()) return false;
    const Variant& v = r->Values[size_t(no - 1)];
    if (v.IsNull()) return false;
    if (!buffer) return true;
    // Texts and blobs take the longer way; every other value is the buffer's as it stands.
    if (v.IsString() || field->IsBlob()) return GetTextFieldData(field, r, v, *buffer);
    *buffer = v;
    return true;
}

bool TKDaoTable::GetTextFieldData(TField* field, TKDaoRecord* r, const Variant& v, Variant& buffer) {
    if (field->IsBlob()) {
        Variant shared;
        std::string copy;
        if (BlobSource(field, r, shared, copy)) {
            if (shared.RawString().empty()) return false;
            buffer = std::move(shared);
        } else {
            if (copy.empty()) return false;
            buffer = Variant(std::move(copy));
        }
        return true;
    }
    // A text longer than the field (a value stored by another program) reads cut to its size.
    const int limit = TextLimitOf(field);
    if (v.IsString() && LongerThan(v.RawString(), limit)) CutText(v.RawString(), limit, buffer);
    else buffer = v;
    return true;
}

void TKDaoTable::SetFieldData(TField* field, const Variant* buffer) {
    if (field->FieldKind() != fkData && field->FieldKind() != fkInternalCalc) {
        TDataSet::SetFieldData(field, buffer);
        return;
    }
    auto* r = static_cast<TKDaoRecord*>(GetActiveRecordBuffer());
    if (!r || field->FieldNo() < 1) return;
    field->Validate(buffer);
    if (field->ReadOnly() && State() != dsSetKey) return;
    Variant v = buffer && !buffer->IsEmpty() ? *buffer : Variant::Null();
    // An empty text is no value: the field reads Null at once, as it will after the post.
    if (v.IsString() && v.RawString().empty()) v = Variant::Null();
    // The null GUID, or bytes that are no GUID, is no value.
    if (IsGuidField(field) && !v.IsNull() && (VarToStr(v).size() != 16 || GuidBytesToString(VarToStr(v)).empty()))
        v = Variant::Null();
    const size_t i = size_t(field->FieldNo() - 1);
    r->Values[i] = std::move(v);
    r->Modified[i] = 1;
    r->AsRead = false;
    const TDataSetState s = State();
    if (s != dsCalcFields && s != dsFilter && s != dsNewValue && s != dsInternalCalc)
        DataEvent(deFieldChange, reinterpret_cast<intptr_t>(field));
}
