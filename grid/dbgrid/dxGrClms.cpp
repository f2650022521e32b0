// The grid's memo column, the column-class tables by field type and the start-up of the
// data-aware grid's units.

#include "grid/dbgrid/dxGrClms.h"

#include "platform/classes/ClassRegistry.h"

KAROMIL_IMPLEMENT_CLASS(TdxDBGridMemoColumn, TdxDBTreeListMemoColumn)

namespace {
TdxDBColumnClassTable MakeTable(TClass base) {
    TdxDBColumnClassTable table;
    for (int i = 1; i < dxColumnClassTypeCount; ++i) table.Types[i] = {base, 0};
    table.LookupEntry = {base, 0};
    return table;
}

void Register(TdxDBColumnClassTable& table, const TdxColumnClassCallback& callback) {
    for (int i = 0; i < dxColumnClassTypeCount; ++i) {
        TdxDBColumnClassEntry entry = table.Types[i];
        callback(TFieldType(i), fkData, entry);
        if (entry.Priority > table.Types[i].Priority) table.Types[i] = entry;
    }
    TdxDBColumnClassEntry entry = table.LookupEntry;
    callback(ftUnknown, fkLookup, entry);
    if (entry.Priority > table.LookupEntry.Priority) table.LookupEntry = entry;
}

// The kinds' mapping. The check, currency, date, time, blob, graphic and lookup kinds come
// with their own units; until they are there their field types get the mask column, the
// kind the main window uses for plain values, and the memo type its memo column.
TClass KindFor(TFieldType type, TFieldKind kind, TClass mask, TClass memo) {
    if (kind == fkLookup) return mask;
    return type == ftMemo ? memo : mask;
}
}  // namespace

TdxDBColumnClassTable& dxDBGridColumnClasses() {
    static TdxDBColumnClassTable table = MakeTable(TdxDBGridColumn::StaticClass());
    return table;
}

TdxDBColumnClassTable& dxDBTreeListColumnClasses() {
    static TdxDBColumnClassTable table = MakeTable(TdxDBTreeListColumn::StaticClass());
    return table;
}

void dxDBGridRegisterColumnClasses(const TdxColumnClassCallback& callback) {
    Register(dxDBGridColumnClasses(), callback);
}

void dxDBTreeListRegisterColumnClasses(const TdxColumnClassCallback& callback) {
    Register(dxDBTreeListColumnClasses(), callback);
}

TClass dxDBGridColumnClassForField(TField* field) {
    const TClass fallback = TdxDBGridColumn::StaticClass();
    if (!field) return fallback;
    const TdxDBColumnClassTable& table = dxDBGridColumnClasses();
    if (field->FieldKind() == fkLookup) return table.LookupEntry.ColumnClass ? table.LookupEntry.ColumnClass : fallback;
    if (field->FieldKind() != fkData) return fallback;
    const int type = int(field->DataType());
    // A type beyond the table, or an entry that names no class, gets the plain column.
    if (type < 0 || type >= dxColumnClassTypeCount || !table.Types[type].ColumnClass) return fallback;
    return table.Types[type].ColumnClass;
}

void dxDBGridStartup() {
    static bool started = false;
    if (started) return;
    started = true;
    dxDBGridLoadStr(dxSConfirm);
    RegisterClasses({TdxDBTreeListColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()});
    RegisterClasses({TdxDBGridColumn::StaticClass(), TdxDBGridMaskColumn::StaticClass()});
    RegisterClasses({TdxDBTreeListMemoColumn::StaticClass()});
    dxDBTreeListRegisterColumnClasses([](TFieldType type, TFieldKind kind, TdxDBColumnClassEntry& entry) {
        entry = {
            KindFor(type, kind, TdxDBTreeListMaskColumn::StaticClass(), TdxDBTreeListMemoColumn::StaticClass()), 1};
    });
    RegisterClasses({TdxDBGridMemoColumn::StaticClass()});
    dxDBGridRegisterColumnClasses([](TFieldType type, TFieldKind kind, TdxDBColumnClassEntry& entry) {
        entry = {KindFor(type, kind, TdxDBGridMaskColumn::StaticClass(), TdxDBGridMemoColumn::StaticClass()), 1};
    });
}
