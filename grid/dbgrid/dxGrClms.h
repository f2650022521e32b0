#pragma once
// The grid's column classes beyond TdxDBGridColumn and TdxDBGridMaskColumn, the two tables
// that give a column class per field type (one per control family), and the start-up that
// registers the classes for stored forms and fills the tables.
//
// A table has an entry per field type code ftUnknown .. ftTypedBinary and one for lookup
// fields; each entry is a class and a priority. A registration callback answers a class and a
// priority per request and replaces an entry only with a higher priority, so a later unit's
// kinds win over the initial entries.

#include <functional>

#include "grid/dbgrid/dxDBGrid.h"
#include "grid/dbgrid/dxDBTLCl.h"

class TdxDBGridMemoColumn : public TdxDBTreeListMemoColumn {
    KAROMIL_CLASS(TdxDBGridMemoColumn, TdxDBTreeListMemoColumn)
public:
    explicit TdxDBGridMemoColumn(TComponent* owner) : TdxDBTreeListMemoColumn(owner) {}
};

struct TdxDBColumnClassEntry {
    TClass ColumnClass = nullptr;
    int Priority = 0;
};

// Entries 0 .. 21 by field type, then the lookup entry.
constexpr int dxColumnClassTypeCount = 22;
struct TdxDBColumnClassTable {
    TdxDBColumnClassEntry Types[dxColumnClassTypeCount];
    TdxDBColumnClassEntry LookupEntry;
};

using TdxColumnClassCallback = std::function<void(TFieldType type, TFieldKind kind, TdxDBColumnClassEntry& entry)>;

TdxDBColumnClassTable& dxDBGridColumnClasses();
TdxDBColumnClassTable& dxDBTreeListColumnClasses();
void dxDBGridRegisterColumnClasses(const TdxColumnClassCallback& callback);
void dxDBTreeListRegisterColumnClasses(const TdxColumnClassCallback& callback);

// The grid's class for a field: the lookup entry for a lookup field, TdxDBGridColumn for
// calculated and other non-data fields and for types beyond the table (or an entry without a
// class), else the entry of its type.
TClass dxDBGridColumnClassForField(TField* field);

// Registers every column class with the class registry and fills both tables; only the first
// call works.
void dxDBGridStartup();
