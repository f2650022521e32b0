// The grid's memo column, the column-class tables by field type and the start-up of the
// data-aware grid's units.

#include "grid/dbgrid/dxGrClms.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"

// Publishes the grid's column classes and keeps two column-class tables, one for the grid and one
// for the tree list. Each table has one entry per field type plus one lookup entry, and each entry
// is a class with a priority. Register lets a callback propose an entry for every slot and keeps a
// proposal only if its priority is higher. dxDBGridStartup runs once: it registers the classes and
// fills both tables at priority 1 through KindFor. dxDBGridColumnClassForField then picks a class
// for a field from the grid table. The file also holds the grid check column's display texts.
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridMemoColumn, TdxDBTreeListMemoColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridButtonColumn, TdxDBTreeListButtonColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridDateColumn, TdxDBTreeListDateColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridCheckColumn, TdxDBTreeListCheckColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridImageColumn, TdxDBTreeListImageColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridSpinColumn, TdxDBTreeListSpinColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridLookupColumn, TdxDBTreeListLookupColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridPickColumn, TdxDBTreeListPickColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridCalcColumn, TdxDBTreeListCalcColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridBlobColumn, TdxDBTreeListBlobColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridHyperLinkColumn, TdxDBTreeListHyperLinkColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridTimeColumn, TdxDBTreeListTimeColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridCurrencyColumn, TdxDBTreeListCurrencyColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridGraphicColumn, TdxDBTreeListGraphicColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridMRUColumn, TdxDBTreeListMRUColumn)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TdxDBGridWrapperColumn, TdxDBTreeListWrapperColumn)

namespace {
// Types from 1 on and the lookup entry start as the base class at priority 0. Any proposal with
// priority 1 or more replaces them.
TdxDBColumnClassTable MakeTable(TClass base) {
    TdxDBColumnClassTable table;
    for (int i = 1; i < dxColumnClassTypeCount; ++i) table.Types[i] = {base, 0};
    table.LookupEntry = {base, 0};
    return table;
}

// The callback edits a copy of the current entry, so a refused proposal leaves the table
// untouched. Example: startup puts priority 1 over the base's 0. A later callback proposing
// priority 1 is dropped, so it must give at least 2 to win.
void Register(TdxDBColumnClassTable& table, const TdxColumnClassCallback& callback) {
    for (int i = 0; i < dxColumnClassTypeCount; ++i) {
        TdxDBColumnClassEntry entry = table.Types[i];
        callback(TFieldType(i), fkData, entry);
        if (entry.Priority > table.Types[i].Priority) table.Types[i] = entry;
    }
    TdxDBColumnClassEntry entry = table.LookupEntry;
    // The lookup slot is offered with ftUnknown and fkLookup, so a callback tells it apart by the
    // kind.
    callback(ftUnknown, fkLookup, entry);
    if (entry.Priority > table.LookupEntry.Priority) table.LookupEntry = entry;
}

// The kinds' mapping, the same for both families: one class per kind of field.
struct KindClasses {
    // The field order here is the order of the brace lists in dxDBGridStartup.
    TClass Lookup, Check, Currency, Date, Time, Blob, Memo, Graphic, Mask;
};

// A lookup field gets the Lookup class whatever its type. Example: an ftBCD data field gets
// Currency, and ftString falls to Mask.
TClass KindFor(TFieldType type, TFieldKind kind, const KindClasses& k) {
    if (kind == fkLookup) return k.Lookup;
    switch (type) {
    case ftBoolean: return k.Check;
    case ftCurrency:
    case ftBCD: return k.Currency;
    case ftDate:
    case ftDateTime: return k.Date;
    case ftTime: return k.Time;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob: return k.Blob;
    case ftMemo: return k.Memo;
    case ftGraphic: return k.Graphic;
    default: return k.Mask;
    }
}
}  // namespace

TdxDBColumnClassTable& dxDBGridColumnClasses() {
    // The table is built on the first call and shared by every later call and registration.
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

// Example: after startup, a data ftMemo field gives TdxDBGridMemoColumn. A kind other than data or
// lookup always gets the plain TdxDBGridColumn.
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
    // A second call returns at once, so classes are not registered twice and the tables are not
    // refilled.
    static bool started = false;
    if (started) return;
    started = true;
    dxDBGridLoadStr(dxSConfirm);
    RegisterClasses({TdxDBTreeListColumn::StaticClass(), TdxDBTreeListMaskColumn::StaticClass()});
    RegisterClasses({TdxDBGridColumn::StaticClass(), TdxDBGridMaskColumn::StaticClass()});
    RegisterClasses({TdxDBTreeListMemoColumn::StaticClass(), TdxDBTreeListDropDownColumn::StaticClass(),
        TdxDBTreeListDateColumn::StaticClass(), TdxDBTreeListButtonColumn::StaticClass(),
        TdxDBTreeListCheckColumn::StaticClass(), TdxDBTreeListImageColumn::StaticClass(),
        TdxDBTreeListSpinColumn::StaticClass(), TdxDBTreeListPickColumn::StaticClass(),
        TdxDBTreeListCalcColumn::StaticClass(), TdxDBTreeListHyperLinkColumn::StaticClass(),
        TdxDBTreeListTimeColumn::StaticClass(), TdxDBTreeListCurrencyColumn::StaticClass(),
        TdxDBTreeListGraphicColumn::StaticClass(), TdxDBTreeListLookupColumn::StaticClass(),
        TdxDBTreeListBlobColumn::StaticClass(), TdxDBTreeListMRUColumn::StaticClass(),
        TdxDBTreeListWrapperColumn::StaticClass()});
    const KindClasses treeList{TdxDBTreeListLookupColumn::StaticClass(), TdxDBTreeListCheckColumn::StaticClass(),
        TdxDBTreeListCurrencyColumn::StaticClass(), TdxDBTreeListDateColumn::StaticClass(),
        TdxDBTreeListTimeColumn::StaticClass(), TdxDBTreeListBlobColumn::StaticClass(),
        TdxDBTreeListMemoColumn::StaticClass(), TdxDBTreeListGraphicColumn::StaticClass(),
        TdxDBTreeListMaskColumn::StaticClass()};
    // Every type slot and the lookup slot become KindFor's class at priority 1. A later
    // registration therefore needs priority 2 or more to replace them.
    dxDBTreeListRegisterColumnClasses([treeList](TFieldType type, TFieldKind kind, TdxDBColumnClassEntry& entry) {
        entry = {KindFor(type, kind, treeList), 1};
    });
    RegisterClasses({TdxDBGridButtonColumn::StaticClass(), TdxDBGridDateColumn::StaticClass(),
        TdxDBGridCheckColumn::StaticClass(), TdxDBGridImageColumn::StaticClass(), TdxDBGridSpinColumn::StaticClass(),
        TdxDBGridLookupColumn::StaticClass(), TdxDBGridPickColumn::StaticClass(), TdxDBGridCalcColumn::StaticClass(),
        TdxDBGridBlobColumn::StaticClass(), TdxDBGridHyperLinkColumn::StaticClass(), TdxDBGridTimeColumn::StaticClass(),
        TdxDBGridCurrencyColumn::StaticClass(), TdxDBGridMemoColumn::StaticClass(),
        TdxDBGridGraphicColumn::StaticClass(), TdxDBGridMRUColumn::StaticClass(),
        TdxDBGridWrapperColumn::StaticClass()});
    const KindClasses grid{TdxDBGridLookupColumn::StaticClass(), TdxDBGridCheckColumn::StaticClass(),
        TdxDBGridCurrencyColumn::StaticClass(), TdxDBGridDateColumn::StaticClass(), TdxDBGridTimeColumn::StaticClass(),
        TdxDBGridBlobColumn::StaticClass(), TdxDBGridMemoColumn::StaticClass(), TdxDBGridGraphicColumn::StaticClass(),
        TdxDBGridMaskColumn::StaticClass()};
    dxDBGridRegisterColumnClasses([grid](TFieldType type, TFieldKind kind, TdxDBColumnClassEntry& entry) {
        entry = {KindFor(type, kind, grid), 1};
    });
}

// --- the grid check column -----------------------------------------------------------------------

void TdxDBGridCheckColumn::SetDisplayChecked(const std::string& value) {
    // Setting the same text does nothing, so Changed runs only on a real change. The other two
    // setters follow the same rule.
    if (value == FDisplayChecked) return;
    FDisplayChecked = value;
    Changed(true);
}

void TdxDBGridCheckColumn::SetDisplayUnChecked(const std::string& value) {
    if (value == FDisplayUnChecked) return;
    FDisplayUnChecked = value;
    Changed(true);
}

void TdxDBGridCheckColumn::SetDisplayNull(const std::string& value) {
    if (value == FDisplayNull) return;
    FDisplayNull = value;
    Changed(true);
}

// A grayed state, or any state the switch does not name, shows DisplayNull. An empty display text
// keeps the raw text s. Example: with DisplayChecked "Yes", a checked value shows "Yes". With
// DisplayUnChecked empty, an unchecked value shows its raw text.
void TdxDBGridCheckColumn::GetValueDisplayText(const std::string& s, std::string& text) {
    text = s;
    const std::string* shown = &FDisplayNull;
    switch (StateOf(s)) {
    case cbsChecked: shown = &FDisplayChecked; break;
    case cbsUnchecked: shown = &FDisplayUnChecked; break;
    case cbsGrayed: break;
    }
    if (!shown->empty()) text = *shown;
}

void TdxDBGridCheckColumn::InitFilterEdit(TdxInplaceEdit* edit) {
    inherited::InitFilterEdit(edit);
    auto* e = dynamic_cast<TdxInplaceImageEdit*>(edit);
    // Descriptions are set only on an image editor and only when at least one display text is set.
    // Otherwise the base filter editor is left as inherited::InitFilterEdit made it.
    if (!e || (FDisplayNull.empty() && FDisplayUnChecked.empty() && FDisplayChecked.empty())) return;
    TStringList descriptions;
    // Descriptions are added in the order grayed, unchecked, checked. Each goes through
    // GetValueDisplayText, so an empty display text gives the state's raw text.
    for (TdxCheckBoxState state : {cbsGrayed, cbsUnchecked, cbsChecked}) {
        std::string shown;
        GetValueDisplayText(TextOf(state), shown);
        descriptions.Add(shown);
    }
    e->SetDescriptions(&descriptions);
}

void TdxDBGridCheckColumn::Assign(TPersistent* source) {
    auto* src = dynamic_cast<TdxDBGridCheckColumn*>(source);
    if (!src) {
        inherited::Assign(source);
        return;
    }
    InUpdate([&] {
        inherited::Assign(source);
        // The setters are used so each text that differs from the current one goes through
        // Changed, all inside one InUpdate.
        SetDisplayChecked(src->FDisplayChecked);
        SetDisplayUnChecked(src->FDisplayUnChecked);
        SetDisplayNull(src->FDisplayNull);
    });
}

void TdxDBGridCheckColumn::RestoreDefaults() {
    inherited::RestoreDefaults();
    // The fields are cleared directly, past the setters, so resetting them does not call Changed.
    FDisplayChecked.clear();
    FDisplayUnChecked.clear();
    FDisplayNull.clear();
}
