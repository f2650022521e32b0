// TField base, the field list, field and index definitions.

#include "platform/db/DBConsts.h"
#include "platform/db/DB.h"

#include <algorithm>

#include "platform/db/Fields.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

// Registers TField's published properties and events. Index is marked Stored(false) because it is
// derived from the field's position in its dataset's list (see Index()) rather than held by the
// field.
KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(TField, TComponent, {
    p.Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taLeftJustify);
    p.Prop("ConstraintErrorMessage", &Self::ConstraintErrorMessage);
    p.Prop("DefaultExpression", &Self::DefaultExpression);
    p.Prop("DisplayLabel", &Self::DisplayLabel, &Self::SetDisplayLabel);
    p.Prop("DisplayWidth", &Self::DisplayWidth, &Self::SetDisplayWidth);
    p.Prop("EditMask", &Self::EditMask, &Self::SetEditMask);
    p.Prop("FieldKind", &Self::FieldKind, &Self::SetFieldKind).Default(fkData);
    p.Prop("FieldName", &Self::FieldName, &Self::SetFieldName);
    p.Prop("Index", &Self::Index, &Self::SetIndex).Stored(false);
    p.Prop("KeyFields", &Self::KeyFields);
    p.Prop("LookupCache", &Self::LookupCache, &Self::SetLookupCache).Default(0);
    p.Prop("LookupDataSet", &Self::LookupDataSet, &Self::SetLookupDataSet);
    p.Prop("LookupKeyFields", &Self::LookupKeyFields);
    p.Prop("LookupResultField", &Self::LookupResultField);
    p.Prop("ReadOnly", &Self::ReadOnly, &Self::SetReadOnly).Default(0);
    p.Prop("Required", &Self::Required, &Self::SetRequired).Default(0);
    p.Prop("Visible", &Self::Visible, &Self::SetVisible).Default(1);
    p.Event("OnChange", &Self::OnChange, "TFieldNotifyEvent");
    p.Event("OnGetText", &Self::OnGetText, "TFieldGetTextEvent");
    p.Event("OnSetText", &Self::OnSetText, "TFieldSetTextEvent");
    p.Event("OnValidate", &Self::OnValidate, "TFieldNotifyEvent");
})
KAROMIL_IMPLEMENT_CLASS(TFieldDef, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TFieldDefs, TCollection)
KAROMIL_IMPLEMENT_CLASS(TIndexDef, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TIndexDefs, TCollection)

const char* FieldTypeName(TFieldType t) noexcept {
    // Indexed by the numeric value of TFieldType, so the entries must stay in the enum's order. A
    // new type needs its name placed at the matching position.
    static const char* const names[] = {
        "Unknown",
        "String",
        "SmallInt",
        "Integer",
        "Word",
        "Boolean",
        "Float",
        "Currency",
        "BCD",
        "Date",
        "Time",
        "DateTime",
        "Bytes",
        "VarBytes",
        "AutoInc",
        "Blob",
        "Memo",
        "Graphic",
        "FmtMemo",
        "ParadoxOle",
        "dBaseOle",
        "TypedBinary",
        "Cursor",
        "FixedChar",
        "WideString",
        "LargeInt",
        "ADT",
        "Array",
        "Reference",
        "DataSet",
        "OraBlob",
        "OraClob",
        "Variant",
        "Interface",
        "IDispatch",
        "Guid",
        "TimeStamp",
        "FMTBcd",
    };
    size_t i = size_t(t);
    // Any code past the end of the table, for example a type added to the enum but not here,
    // yields "Unknown" instead of reading beyond the array.
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "Unknown";
}

// --- TFieldDef / TFieldDefs -------------------------------------------------------------------

TClass TFieldDef::FieldClass() const {
    // Maps the definition's data type to the field class that will hold it. Several codes share a
    // class: ftFixedChar uses TStringField, ftFMTBcd uses TBCDField, ftTypedBinary uses TBlobField
    // and ftFmtMemo uses TMemoField. Types without a case give nullptr, which CreateField turns
    // into an error.
    switch (DataType) {
    case ftString:
    case ftFixedChar: return TStringField::StaticClass();
    case ftWideString: return TWideStringField::StaticClass();
    case ftGuid: return TGuidField::StaticClass();
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftLargeint: return TLargeintField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD:
    case ftFMTBcd: return TBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftBlob:
    case ftTypedBinary: return TBlobField::StaticClass();
    case ftMemo:
    case ftFmtMemo: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    case ftIDispatch: return TIDispatchField::StaticClass();
    default: return nullptr;
    }
}

TField* TFieldDef::CreateField(TComponent* owner, TDataSet* dataSet) const {
    TClass cls = FieldClass();
    // Raises for any type FieldClass cannot map, so cls is non-null from here on.
    if (!cls) DatabaseErrorFmt(DBConsts::SUnknownFieldType, {Name});
    // The component owner is the given owner, or the dataset when owner is null.
    TField* f = static_cast<TField*>(cls->CreateComponent(owner ? owner : dataSet));
    // Any exception during the setup below deletes the new field and rethrows, so the caller never
    // receives a half-configured field.
    try {
        f->FFieldName = Name;
        f->FDataType = DataType;  // FixedChar, FmtMemo ... keep their own type code
        if (auto* s = dynamic_cast<TStringField*>(f)) {
            // A Size of 0 or less keeps the string class's own default size.
            if (Size > 0) f->FSize = Size;
            s->FixedChar = DataType == ftFixedChar;
        } else if (dynamic_cast<TBinaryField*>(f) || dynamic_cast<TBlobField*>(f)) {
            // Binary and blob fields take Size exactly as given, including 0.
            f->FSize = Size;
        }
        // Precision is copied only when the created field is a TFloatField, the type is ftBCD and
        // Precision is positive. ftFMTBcd keeps the class default.
        if (auto* fl = dynamic_cast<TFloatField*>(f); fl && DataType == ftBCD && Precision > 0)
            fl->Precision = Precision;
        f->FRequired = Required;
        // ReadOnly can only switch the flag on, so a false definition leaves whatever the class
        // constructor set.
        if (ReadOnly) f->FReadOnly = true;
        // This step comes last because it requires the dataset to be inactive and adds the field
        // to its list, which raises on a duplicate name.
        f->SetDataSet(dataSet);
    } catch (...) {
        delete f;
        throw;
    }
    return f;
}

void TFieldDef::Assign(TPersistent* source) {
    // Copies every definition attribute from another TFieldDef. Any other kind of source is handed
    // to the base class.
    if (auto* d = dynamic_cast<TFieldDef*>(source)) {
        Name = d->Name;
        DataType = d->DataType;
        Size = d->Size;
        Precision = d->Precision;
        Required = d->Required;
        ReadOnly = d->ReadOnly;
        Hidden = d->Hidden;
        return;
    }
    TCollectionItem::Assign(source);
}

TFieldDefs::TFieldDefs(TDataSet* dataSet) : TCollection(TFieldDef::StaticClass(), dataSet), FDataSet(dataSet) {}

TFieldDef* TFieldDefs::Add(const std::string& name, TFieldType dataType, int size, bool required) {
    // Rejects an empty name, and any name already present under a case-insensitive match, before a
    // new item is created. Precision, ReadOnly and Hidden keep the item's defaults.
    if (name.empty()) DatabaseError(DBConsts::SFieldNameMissing);
    if (IndexOf(name) >= 0) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {name});
    TFieldDef* d = AddFieldDef();
    d->Name = name;
    d->DataType = dataType;
    d->Size = size;
    d->Required = required;
    return d;
}

int TFieldDefs::IndexOf(const std::string& name) const {
    // Linear, case-insensitive scan, so "CUSTNO" finds "CustNo". The result is -1 when the name is
    // absent.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name, name)) return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    // Unlike IndexOf, an absent name raises SFieldNotFound instead of returning a marker.
    if (i < 0) DatabaseErrorFmt(DBConsts::SFieldNotFound, {name});
    return Items(i);
}

void TFieldDefs::Update() {
    // Asks the owning dataset to rebuild the definitions, then marks them updated. Without a
    // dataset only the flag is set.
    if (FDataSet) FDataSet->InternalInitFieldDefs();
    Updated = true;
}

TIndexDefs::TIndexDefs(TDataSet* dataSet) : TCollection(TIndexDef::StaticClass(), dataSet), FDataSet(dataSet) {}

TIndexDef* TIndexDefs::Add(const std::string& name, const std::string& fields, TIndexOptions options) {
    // Unlike TFieldDefs::Add, this does not check for empty or duplicate names.
    auto* d = static_cast<TIndexDef*>(TCollection::Add());
    d->Name = name;
    d->Fields = fields;
    d->Options = options;
    return d;
}

int TIndexDefs::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->Name, name)) return i;
    return -1;
}

TIndexDef* TIndexDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    if (i < 0) DatabaseErrorFmt(DBConsts::SIndexNotFound, {name});
    return Items(i);
}

// Same pattern as TFieldDefs::Update, but it goes through UpdateIndexDefs.
void TIndexDefs::Update() {
    if (FDataSet) FDataSet->UpdateIndexDefs();
    Updated = true;
}

// --- TFields ----------------------------------------------------------------------------------

TField* TFields::Fields(int index) const {
    // An index outside 0..Count()-1 raises SFieldIndexRange instead of reading FList.
    if (index < 0 || index >= Count()) DatabaseError(DBConsts::SFieldIndexRange);
    return FList[size_t(index)];
}

TField* TFields::FindField(const std::string& name) const {
    // The first case-insensitive name match wins. The result is null when none matches.
    for (TField* f : FList)
        if (SameText(f->FieldName(), name)) return f;
    return nullptr;
}

TField* TFields::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    if (!f) DatabaseErrorFmt(DBConsts::SFieldNotFound, {name});
    return f;
}

TField* TFields::FieldByNumber(int fieldNo) const {
    // Matches on FieldNo and returns the first such field in list order, or null.
    for (TField* f : FList)
        if (f->FieldNo() == fieldNo) return f;
    return nullptr;
}

int TFields::IndexOf(const TField* field) const {
    // Compares pointers, not names, so only this exact field object is found.
    auto it = std::find(FList.begin(), FList.end(), field);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TFields::GetFieldNames(TStrings* list) const {
    for (TField* f : FList) list->Add(f->FieldName());
}

void TFields::Add(TField* field) {
    // Unnamed fields skip the duplicate check, so several empty-named fields can coexist. A named
    // duplicate raises before the list changes.
    if (!field->FieldName().empty() && FindField(field->FieldName()))
        DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {field->FieldName()});
    FList.push_back(field);
    if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
}

void TFields::Remove(TField* field) {
    auto it = std::find(FList.begin(), FList.end(), field);
    // Removing a field that is not in the list does nothing and sends no event.
    if (it == FList.end()) return;
    FList.erase(it);
    if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
}

void TFields::SetFieldIndex(TField* field, int index) {
    int cur = IndexOf(field);
    if (cur < 0) return;
    // The target is clamped into range: with 3 fields, SetFieldIndex(f, 10) moves f to index 2,
    // and -5 moves it to index 0. Fields not in the list are ignored.
    index = std::clamp(index, 0, Count() - 1);
    if (index == cur) return;
    FList.erase(FList.begin() + cur);
    FList.insert(FList.begin() + index, field);
    // The layout event is sent only while the dataset is active.
    if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange, 0);
}

// --- TField -----------------------------------------------------------------------------------

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField() {
    // Takes the field out of its dataset's list, so the list keeps no pointer to the destroyed
    // field.
    if (FDataSet) FDataSet->FFields->Remove(this);
}

void TField::CheckInactive() const {
    if (FDataSet) FDataSet->CheckInactive();
}

void TField::SetDataSet(TDataSet* dataSet) {
    if (dataSet == FDataSet) return;
    // The old dataset is not checked while it is itself being destroyed.
    if (FDataSet && !FDataSet->GetComponentState().Contains(csDestroying)) FDataSet->CheckInactive();
    if (dataSet) {
        dataSet->CheckInactive();
        // Both datasets are checked for being inactive, and the new Add, which can raise on a
        // duplicate name, runs before the old Remove. A failure at any step therefore leaves the
        // field in its old list with FDataSet unchanged.
        dataSet->FFields->Add(this);
    }
    if (FDataSet) FDataSet->FFields->Remove(this);
    FDataSet = dataSet;
}

void TField::SetFieldName(const std::string& name) {
    CheckInactive();
    // Renaming is refused while the dataset is active. A name held by another field of the same
    // dataset raises, but keeping the field's own name or clearing it is allowed.
    if (FDataSet && !name.empty()) {
        TField* other = FDataSet->FindField(name);
        if (other && other != this) DatabaseErrorFmt(DBConsts::SDuplicateFieldName, {name});
    }
    FFieldName = name;
}

void TField::SetFieldKind(TFieldKind kind) {
    CheckInactive();
    FFieldKind = kind;
}

// Gives the field's position in its dataset's field list, or -1 when unattached. This is the same
// position that SetIndex changes.
int TField::Index() const { return FDataSet ? FDataSet->FFields->IndexOf(this) : -1; }

void TField::SetIndex(int index) {
    // Without a dataset the request is dropped.
    if (FDataSet) FDataSet->FFields->SetFieldIndex(this, index);
}

void TField::SetSize(int size) {
    CheckInactive();
    FSize = size;
}

void TField::PropertyChanged(bool layout) {
    // A layout change sends deLayoutChange, otherwise deDataSetChange. Nothing is sent while the
    // dataset is inactive or absent.
    if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(layout ? deLayoutChange : deDataSetChange, 0);
}

void TField::SetDisplayLabel(const std::string& label) {
    if (label == FDisplayLabel) return;
    // A label equal to the field name is stored as empty: setting "CustNo" on field CustNo stores
    // "".
    FDisplayLabel = label == FFieldName ? std::string() : label;
    PropertyChanged(true);
}

void TField::SetDisplayWidth(int width) {
    if (width == FDisplayWidth) return;
    FDisplayWidth = width;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment a) {
    if (a == FAlignment) return;
    FAlignment = a;
    // Alignment reports a data change, not a layout change.
    PropertyChanged(false);
}

void TField::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    PropertyChanged(true);
}

void TField::SetReadOnly(bool ro) {
    if (ro == FReadOnly) return;
    FReadOnly = ro;
    PropertyChanged(true);
}

bool TField::IsValidChar(char32_t c) const {
    // An empty FValidChars accepts every character.
    return FValidChars.empty() || FValidChars.find(c) != std::u32string::npos;
}

bool TField::CanModify() const {
    // A field with FieldNo 0 or less, or without a dataset, cannot be modified. In dsSetKey state
    // any such field counts as modifiable regardless of ReadOnly.
    if (FFieldNo <= 0 || !FDataSet) return false;
    if (FDataSet->State() == dsSetKey) return true;
    return !FReadOnly && FDataSet->CanModify();
}

bool TField::GetData(Variant* buffer) const {
    // While OnValidate runs, reads return the value being validated instead of the dataset's
    // value. A null pending buffer reads as null, meaning false.
    if (FIsValidating) {
        if (!FValidating) return false;
        if (buffer) *buffer = *FValidating;
        return true;
    }
    if (!FDataSet) DatabaseErrorFmt(DBConsts::SMissingDataSet, {DisplayName()});
    return FDataSet->GetFieldData(const_cast<TField*>(this), buffer);
}

void TField::SetData(const Variant* buffer) {
    if (!FDataSet) DatabaseErrorFmt(DBConsts::SMissingDataSet, {DisplayName()});
    // Writes require a state that IsWriteMode accepts. OnChange is skipped in the calc-fields and
    // filter states.
    if (!IsWriteMode(FDataSet->State())) DatabaseError(DBConsts::SNotEditing);
    FDataSet->SetFieldData(this, buffer);
    if (OnChange && FDataSet->State() != dsCalcFields && FDataSet->State() != dsFilter) OnChange(this);
}

void TField::Validate(const Variant* buffer) {
    // Without a handler nothing is validated. Otherwise the pending buffer is exposed to GetData
    // only for the duration of OnValidate.
    if (!OnValidate) return;
    FIsValidating = true;
    FValidating = buffer;
    try {
        OnValidate(this);
    } catch (...) {
        // Both members are reset on the exception path as well, so a throwing handler does not
        // leave later reads answered from the stale buffer.
        FIsValidating = false;
        FValidating = nullptr;
        throw;
    }
    FIsValidating = false;
    FValidating = nullptr;
}

void TField::FocusControl() {
    if (!FDataSet || !FDataSet->Active()) return;
    TField* f = this;
    // The event argument is the address of a local pointer to this field, valid only during the
    // DataEvent call.
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&f));
}

// Relies on GetData returning false for a null value. No buffer is filled.
bool TField::IsNull() const { return !GetData(nullptr); }

bool TField::ViewStoredString(std::string_view& text, bool& isNull) const {
    // A value under validation is read through GetData.
    if (FIsValidating || !FDataSet) return false;
    // Exposes a stored text value as a view. A false result tells the caller to fall back to the
    // converting accessors.
    const Variant* v = FDataSet->GetFieldDataRef(const_cast<TField*>(this));
    if (!v) return false;
    // Null and empty values both report isNull with empty text.
    if (v->IsNull() || v->IsEmpty()) {
        text = {};
        isNull = true;
        return true;
    }
    // Anything but a text would be converted by GetAsString.
    if (!v->IsString()) return false;
    text = v->RawString();
    isNull = false;
    return true;
}

void TField::AccessError(const char* typeName) const {
    DatabaseErrorFmt(DBConsts::SFieldAccess, {DisplayName(), typeName});
}

// The base version shows the type name in parentheses, for example "(Blob)" for ftBlob.
std::string TField::GetAsString() const { return std::string("(") + FieldTypeName(FDataType) + ")"; }
// The base setters and getters raise SFieldAccess with the display name and the requested type,
// such as "String".
void TField::SetAsString(const std::string&) { AccessError("String"); }
int32_t TField::GetAsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
void TField::SetAsLargeInt(int64_t value) {
    // Values outside the 32-bit range raise: 3000000000 fails, while 42 is passed on to
    // SetAsInteger.
    if (value < INT32_MIN || value > INT32_MAX) AccessError("LargeInt");
    SetAsInteger(int32_t(value));
}
double TField::GetAsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
bool TField::GetAsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
TDateTime TField::GetAsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }

Variant TField::GetAsVariant() const {
    // One value from the read to the caller: read into, converted in place and returned.
    Variant v;
    // A false result from GetData means null, so the result is an explicit Variant::Null instead
    // of an unset Variant.
    if (GetData(&v)) NativeToVariant(v);
    else v = Variant::Null();
    return v;
}

void TField::SetAsVariant(const Variant& value) {
    // Null and empty variants both clear the field.
    if (value.IsNull() || value.IsEmpty()) Clear();
    else SetVarValue(value);
}

void TField::SetVarValue(const Variant& value) {
    // For numeric, boolean and date types a string variant is parsed through SetAsString, and any
    // other variant goes to the native setter. For ftInteger, "12" goes to SetAsString("12") and
    // 12.0 goes to SetAsInteger. Types without a case are always converted with VarToStr and set
    // as a string.
    switch (FDataType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        if (value.IsString()) SetAsString(value.RawString());
        else SetAsInteger(value.AsInteger());
        break;
    case ftLargeint:
        if (value.IsString()) SetAsString(value.RawString());
        else SetAsLargeInt(value.AsInt64());
        break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
        if (value.IsString()) SetAsString(value.RawString());
        else SetAsFloat(value.AsDouble());
        break;
    case ftBoolean:
        if (value.IsString()) SetAsString(value.RawString());
        else SetAsBoolean(value.AsBoolean());
        break;
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (value.IsString()) SetAsString(value.RawString());
        else SetAsDateTime(value.AsDate());
        break;
    default: SetAsString(VarToStr(value)); break;
    }
}

// The field's value as the dataset shows it in a temporary state (old, new or current
// value); the state is put back whatever happens.
Variant TField::ValueInState(TDataSetState state) const {
    // An unattached field has no old, new or current value and reads as null.
    if (!FDataSet) return Variant::Null();
    // SetTempState returns the previous state, which is restored on both the normal and the
    // exception path.
    TDataSetState old = FDataSet->SetTempState(state);
    Variant v;
    try {
        v = GetAsVariant();
    } catch (...) {
        FDataSet->RestoreState(old);
        throw;
    }
    FDataSet->RestoreState(old);
    return v;
}

Variant TField::OldValue() const { return ValueInState(dsOldValue); }
Variant TField::NewValue() const { return ValueInState(dsNewValue); }
Variant TField::CurValue() const { return ValueInState(dsCurValue); }

// The base version ignores the display flag.
void TField::GetText(std::string& text, bool) const { text = GetAsString(); }

std::string TField::Text() const {
    std::string t;
    // When assigned, OnGetText replaces GetText entirely. Text passes false where DisplayText
    // passes true.
    if (OnGetText) OnGetText(const_cast<TField*>(this), t, false);
    else GetText(t, false);
    return t;
}

std::string TField::DisplayText() const {
    std::string t;
    if (OnGetText) OnGetText(const_cast<TField*>(this), t, true);
    else GetText(t, true);
    return t;
}

void TField::SetText(const std::string& text) {
    // When assigned, OnSetText replaces SetTextValue entirely.
    if (OnSetText) OnSetText(this, text);
    else SetTextValue(text);
}

void TField::Assign(TPersistent* source) {
    // A null source clears the field.
    if (!source) {
        Clear();
        return;
    }
    if (auto* f = dynamic_cast<TField*>(source)) {
        // Copies another field's value through variants, so SetVarValue decides the conversion: a
        // string value written into an integer field goes through SetAsString.
        SetAsVariant(f->GetAsVariant());
        return;
    }
    TComponent::Assign(source);
}

// --- lookup -----------------------------------------------------------------------------------

void TField::SetLookupDataSet(TDataSet* ds) {
    // Moves the free notification from the old lookup dataset to the new one, so Notification can
    // drop the pointer when it is destroyed. Cached pairs from the old dataset are discarded.
    if (ds == FLookupDataSet) return;
    if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
    FLookupDataSet = ds;
    if (ds) ds->FreeNotification(this);
    FLookupList.clear();
}

void TField::SetLookupCache(bool on) {
    // Switching the cache either on or off empties it.
    FLookupCache = on;
    FLookupList.clear();
}

void TField::RefreshLookupList() { FLookupList.clear(); }

void TField::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // When the lookup dataset is removed, both the pointer and the cached pairs are dropped.
    if (operation == opRemove && component == FLookupDataSet) {
        FLookupDataSet = nullptr;
        FLookupList.clear();
    }
}

Variant TField::CalcLookupValue() {
    // All four lookup settings must be set, otherwise SLookupInfo is raised.
    if (!FLookupDataSet || KeyFields.empty() || LookupKeyFields.empty() || LookupResultField.empty())
        DatabaseErrorFmt(DBConsts::SLookupInfo, {DisplayName()});
    // Several key fields produce a variant array, while one key field produces a scalar. Any null
    // key makes the whole result null.
    Variant keys = FDataSet->GetFieldValues(KeyFields);
    if (keys.IsArray()) {
        for (int i = VarArrayLowBound(keys, 1); i <= VarArrayHighBound(keys, 1); ++i)
            if (keys.GetElement({i}).IsNull()) return Variant::Null();
    } else if (keys.IsNull()) {
        return Variant::Null();
    }
    if (FLookupCache) {
        // The cache holds only single-value keys, found by a linear VarSameValue scan. Composite
        // keys are never served from or stored in the cache.
        for (auto& [k, v] : FLookupList)
            if (!keys.IsArray() && !k.IsArray() && VarSameValue(k, keys)) return v;
    }
    // This is checked after the cache, so cached values are still returned while the lookup
    // dataset is inactive. Uncached keys then give null and are not stored.
    if (!FLookupDataSet->Active()) return Variant::Null();
    Variant v = FLookupDataSet->Lookup(LookupKeyFields, keys, LookupResultField);
    // Results are stored even when Lookup returns null, and the list grows by one entry for each
    // distinct single key that is looked up.
    if (FLookupCache && !keys.IsArray()) FLookupList.emplace_back(keys, v);
    return v;
}
