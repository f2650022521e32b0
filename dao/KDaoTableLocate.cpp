// TKDaoTable: locate and lookup, master-detail, index definitions, blob stream.
#include <cstring>

#include "dao/DaoUtils.h"
#include "dao/KDaoConsts.h"
#include "dao/KDaoTable.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

using namespace KDao;

namespace {
// Turns the key argument into one Variant per key field. A one-dimensional array gives its
// elements from the low bound to the high bound in order; any other value, Null included, is a
// single key. Locate and Lookup then compare this count with the number of key fields.
std::vector<Variant> KeyList(const Variant& keyValues) {
    std::vector<Variant> raw;
    if (keyValues.IsArray()) {
        for (int i = VarArrayLowBound(keyValues, 1); i <= VarArrayHighBound(keyValues, 1); ++i)
            raw.push_back(keyValues.GetElement({i}));
    } else {
        raw.push_back(keyValues);
    }
    return raw;
}

// Null and Empty both count as "no key". Such a key becomes an IS NULL term, so it matches only
// rows whose column is Null.
bool IsNullKey(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// The text passed through SQLQuoteString and enclosed in double quotes. BuildMasterCriteria writes
// text and non-GUID bytes master values in this form.
std::string Q(const std::string& x) { return "\"" + SQLQuoteString(x) + "\""; }

// A key for a numeric field as a number: a number as it is; a text in the locale's form
// ("1 234,50", blanks between the thousands) or in SQL's ("1234.50"); for a Yes/No field also
// the words its values are written with ("True", "no", "on" ...). False when it is none of them:
// such a key matches nothing.
bool NumericKey(const Variant& key, TFieldType type, Variant& out) {
    // For a Yes/No field every result is made -1 or 0, any nonzero number counting as true: "5"
    // and True both bind as -1. Other numeric fields keep the double.
    const bool yesNo = type == ftBoolean;
    auto give = [&](double d) {
        out = yesNo ? Variant(d != 0 ? -1 : 0) : Variant(d);
        return true;
    };
    // A key that is not text: a Boolean gives -1 or 0 and anything else goes through AsDouble. A
    // variant that cannot convert raises EVariantError, which is caught and answers false.
    if (!key.IsString()) {
        try {
            return give(key.VarType() == varBoolean ? (key.AsBoolean() ? -1 : 0) : key.AsDouble());
        } catch (const EVariantError&) {
            return false;  // not a value a number can be compared with
        }
    }
    std::string t = Trim(key.RawString());
    // The Yes/No words are compared in lower case after an optional leading '=' is dropped, so
    // "=Yes" gives -1 and "OFF" gives 0. They are checked before any number parsing.
    if (yesNo) {
        std::string w = LowerCase(t);
        if (!w.empty() && w[0] == '=') w.erase(0, 1);
        if (w == "true" || w == "yes" || w == "on") return give(-1);
        if (w == "false" || w == "no" || w == "off") return give(0);
    }
    double d = 0;
    // The locale's form comes first: with a comma as the decimal separator, "1234,50" is read here
    // as 1234.5.
    if (TryStrToFloat(t, d, FormatSettings())) return give(d);
    // The locale's separators: thousands dropped (a plain blank too, as people type it),
    // the decimal separator made a point.
    std::string plain;
    for (char c : SQLFloatText(t))
        if (c != ' ') plain.push_back(c);
    // strtod is tried on the blank-stripped text first, then on the trimmed original. A candidate
    // counts only when strtod consumed it to its end, so "12abc" fails both tries and the key
    // matches nothing. For example, "1 234,50" in a comma locale reaches this loop as "1234.50"
    // and gives 1234.5.
    for (const std::string& candidate : {plain, t}) {
        char* end = nullptr;
        d = std::strtod(candidate.c_str(), &end);
        if (!candidate.empty() && end && *end == '\0') return give(d);
    }
    return false;
}

// A key for a date field as a date: a date value as it is, a text read with the locale's
// date and time forms. False when it is not one.
bool DateKey(const Variant& key, TFieldType t, Variant& out) {
    // Text is normalized first, then parsed with the time-only parser for a time field and the
    // date-and-time parser for date and datetime fields. Any other key goes through AsDate, and an
    // unconvertible variant answers false.
    TDateTime d = 0;
    if (key.IsString()) {
        const std::string v = NormalizeDateTimeText(key.RawString());
        if (!(t == ftTime ? TryStrToTime(v, d, FormatSettings()) : TryStrToDateTime(v, d, FormatSettings())))
            return false;
    } else {
        try {
            d = key.AsDate();
        } catch (const EVariantError&) {
            return false;
        }
    }
    // The key always comes back as a date Variant. It is bound as a parameter, so no date literal
    // text enters the criteria.
    out = Variant::FromDate(d);
    return true;
}
}  // namespace

// --- criteria -----------------------------------------------------------------------------------

namespace {
// The criteria of both routines; `failure` names the routine in the error text.
TKDaoTable::TKeyCriteria KeyCriteria(TKDaoTable& table, const std::vector<std::string>& fields,
    const std::vector<Variant>& keys, TLocateOptions options, const char* failure) {
    // Builds one "(name piece)" term per key field and joins the terms with AND. Both callers have
    // already checked that there are as many keys as fields. Parameter numbers count only the keys
    // that were bound: with keys (Null, "x"), the second field gets [@1], because the Null key
    // bound nothing.
    TKDaoTable::TKeyCriteria c;
    for (size_t i = 0; i < fields.size(); ++i) {
        TField* f = table.FieldByName(fields[i]);
        const Variant& key = keys[i];
        // The bound property carries the mark without its brackets: for "[@1]" (size 4), substr(1,
        // 2) gives "@1".
        const std::string mark = "[@" + std::to_string(c.Values.size() + 1) + "]";
        auto bind = [&](Variant v) {
            c.Values.push_back(Dao::Property{mark.substr(1, mark.size() - 2), std::move(v)});
        };
        const TFieldType t = f->DataType();
        std::string piece;
        if (IsNullKey(key)) {
            piece = "IS NULL";
        } else if (t == ftString || t == ftMemo || t == ftBlob || t == ftFixedChar || t == ftWideString) {
            std::string v = key.IsString() ? key.RawString() : VarToStr(key);
            const bool ci = options.Contains(loCaseInsensitive), partial = options.Contains(loPartialKey);
            if (ci) v = AnsiLowerCase(v);
            if (partial) v = SQLEscapeLikeChars(v) + "*";
            bind(Variant(v));
            if (partial && ci) piece = " LIKE LCASE(" + mark + ")";
            else if (partial) piece = " LIKE " + mark;
            else if (ci) piece = " = LCASE(" + mark + ")";
            else piece = " = " + mark;
        } else if ((t >= ftSmallint && t <= ftBCD) || t == ftAutoInc || t == ftLargeint) {
            Variant n;
            if (key.IsString() && Trim(key.RawString()).empty()) {
                piece = " IS NULL";
            } else if (NumericKey(key, t, n)) {
                bind(n);
                piece = " = " + mark;
            } else {
                c.CanMatch = false;  // "999 OR 1=1" is no number: no record holds it
                piece = " IS NULL AND FALSE";
            }
        } else if (t == ftDate || t == ftTime || t == ftDateTime) {
            Variant d;
            if (key.IsString() && Trim(key.RawString()).empty()) {
                piece = " IS NULL";
            } else if (DateKey(key, t, d)) {
                bind(d);
                piece = " = " + mark;
            } else {
                c.CanMatch = false;
                piece = " IS NULL AND FALSE";
            }
        } else if (t == ftBytes) {
            std::string v = VarToStr(key);
            if (v.empty()) {
                piece = " IS NULL";
            } else {
                bind(Variant(table.IsGuidField(f) && v.size() == 16 ? GuidBytesToString(v) : v));
                piece = " = " + mark;
            }
        } else {
            // A key field of any type not handled above raises with the calling routine's message,
            // so no partial criteria are answered.
            DatabaseError(failure);
        }
        if (!c.Text.empty()) c.Text += " AND ";
        // The field name is passed through BracketDottedName when UseBrackets is on. A finished
        // text looks like "([Name]  = [@1]) AND ([Age]  = [@2])".
        c.Text.append("(").append(table.GetUseBrackets() ? BracketDottedName(fields[i]) : fields[i]).append(" ");
        c.Text.append(piece).append(")");
    }
    return c;
}
}  // namespace

// Lookup's criteria use no options: text keys are compared exactly and case-sensitively.
TKDaoTable::TKeyCriteria TKDaoTable::BuildKeyCriteria(
    const std::vector<std::string>& fields, const std::vector<Variant>& keys) {
    return KeyCriteria(*this, fields, keys, TLocateOptions{}, KDaoConsts::SKeySql);
}

// Locate's criteria apply loCaseInsensitive and loPartialKey to text fields only.
TKDaoTable::TKeyCriteria TKDaoTable::BuildLocateCriteria(
    const std::vector<std::string>& fields, const std::vector<Variant>& keys, TLocateOptions options) {
    return KeyCriteria(*this, fields, keys, options, KDaoConsts::SLookupKeySql);
}

// --- locate -------------------------------------------------------------------------------------

bool TKDaoTable::Locate(const std::string& keyFields, const Variant& keyValues, TLocateOptions options) {
    // Answers false without searching when the dataset is empty, when an OnFilterRecord filter is
    // active, or when there is no connected database.
    if (IsEmpty() || FilterActive() || !FDatabase || !FDatabase->Connected()) return false;
    std::vector<std::string> fields = SplitFieldList(keyFields);
    const std::vector<Variant> raw = KeyList(keyValues);
    if (fields.size() != raw.size()) DatabaseError(KDaoConsts::SKeyValuesCount);
    // CheckBrowseMode ends any pending edit. UpdateCursorPos and InternalSetToRecord then put the
    // DAO recordset on the shown record, so remembered is the position the walk returns to when
    // nothing matches.
    CheckBrowseMode();
    UpdateCursorPos();
    if (auto* a = static_cast<TKDaoRecord*>(ActiveBuffer())) InternalSetToRecord(a);
    const int32_t remembered = FRecordPos;

    // With bookmarks, the search runs on a clone. The table's own recordset moves only once a
    // match is found, through GotoBookmarkValue.
    if (FBookmarkable) {
        std::string index;
        // Prefers an index of exactly the key fields (the "!" list), then one that covers them.
        // FindIndexForFields answers '' for any table type but 1.
        auto findIndex = [&] {
            std::string x = FIndexDefs->FindIndexForFields("!" + keyFields);
            if (x.empty()) x = FIndexDefs->FindIndexForFields(keyFields);
            return x;
        };
        // With AutoFindIndex, a matching index wins over IndexName. Without it, IndexName wins and
        // the search is used only when IndexName is empty.
        if (FAutoFindIndex) {
            index = findIndex();
            if (index.empty()) index = FIndexName;
        } else {
            index = FIndexName.empty() ? findIndex() : FIndexName;
        }
        std::shared_ptr<Dao::Recordset> clone;
        bool found = false;
        bool anyNull = false;
        for (const Variant& v : raw) anyNull = anyNull || v.IsNull() || v.IsEmpty();
        // Table type 1 needs an index: when none is found or set, Locate raises before searching.
        if (FTableType == 1 && index.empty())
            DatabaseError("Index Property is Empty!\r\nYou must set an index before using Locate with StandardTables");
        // Seek is used only when no key is Null; a Null key always goes to the criteria search
        // below.
        if (FTableType == 1 && !anyNull) {
            // Seek on the leading index fields that have keys; the record found must match
            // the keys (">=" lands on the next record when there is no exact match).
            auto& ix = Db("TKDaoTable.Locate").GetTableDefs().Item(FTableName).GetIndexes().Item(index);
            const TKeyCriteria checked = BuildLocateCriteria(fields, raw, options);  // the keys' types
            if (!checked.CanMatch) return false;
            std::vector<Variant> keys;
            // Collects the keys in the index's field order, stopping at the first index field
            // without a key and taking at most 13. Example: for index (Last, First, Born) with
            // keys for First and Last, keys becomes [Last, First]; with keys for Last and Born, it
            // becomes [Last] alone.
            for (int j = 0; j < ix.GetFields().Count() && j < 13; ++j) {
                const std::string& n = ix.GetFields().Item(j).GetName();
                size_t k = 0;
                while (k < fields.size() && !AnsiSameText(fields[k], n)) ++k;
                if (k == fields.size()) break;
                keys.push_back(raw[k]);
            }
            // When not every key found its place and the search is not partial, clone stays empty
            // and the criteria search below runs instead.
            if (keys.size() != fields.size() && !options.Contains(loPartialKey)) {
                // Keys that are not a prefix of the index: search by criteria instead.
            } else if (!keys.empty()) {
                // "=" is used only when every index field has a key and the search is not partial.
                // Otherwise ">=" lands on the first record at or after the keys, which the loop
                // below checks field by field.
                const bool exact = keys.size() == size_t(ix.GetFields().Count()) && !options.Contains(loPartialKey);
                clone = FRecordset->Clone();
                clone->SetIndex(index);
                clone->MoveFirst();
                clone->Seek(exact ? "=" : ">=", keys);
                found = !clone->NoMatch();
                if (found) {
                    // Each key is compared with the found record's value as text. A partial key
                    // must be a prefix (AnsiStartsText, or a plain prefix when case matters);
                    // otherwise the texts must be equal, ignoring case when asked.
                    for (size_t k = 0; k < fields.size() && found; ++k) {
                        std::string have = VarToStr(clone->GetFields().Item(fields[k]).GetValue());
                        const std::string want = VarToStr(raw[k]);
                        if (options.Contains(loPartialKey))
                            found = AnsiStartsText(want, have) ||
                                (!options.Contains(loCaseInsensitive) && have.rfind(want, 0) == 0);
                        else found = options.Contains(loCaseInsensitive) ? AnsiSameText(have, want) : have == want;
                    }
                }
            }
        }
        // This runs when no seek was made: another table type, a Null key, or keys that are not an
        // index prefix. FindFirst runs from the clone's first record with the bound criteria.
        if (!clone) {
            const TKeyCriteria criteria = BuildLocateCriteria(fields, raw, options);
            if (!criteria.CanMatch) return false;
            clone = FRecordset->Clone();
            clone->MoveFirst();
            clone->FindFirst(criteria.Text, criteria.Values);
            found = !clone->NoMatch();
        }
        // The record number comes from AbsolutePosition for table types 2, 4 and 16, and from
        // EstimateRecNo otherwise. The table then goes to the clone's bookmark and resyncs,
        // between BeforeScroll and AfterScroll.
        if (found) {
            const int32_t b = CurrentBookmarkValue(*clone);
            CursorPosChanged();
            DoBeforeScroll();
            int pos = FTableType == 2 || FTableType == 4 || FTableType == 16 ? clone->AbsolutePosition()
                                                                             : EstimateRecNo(*clone, b);
            GotoBookmarkValue(b);
            FRecordPos = pos;
            Resync(TResyncMode{});
            DoAfterScroll();
        }
        // The clone is closed whether or not a record was found.
        clone->Close();
        return found;
    }

    // Without bookmarks: record by record on the table's own recordset.
    CursorPosChanged();
    DoBeforeScroll();
    bool result = false;
    FRecordset->MoveFirst();
    int i = 0;
    while (!FRecordset->GetEOF()) {
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k) {
            Variant v = FRecordset->GetFields().Item(fields[k]).GetValue();
            // Null matches only a Null key; a partial key is a prefix, not any substring.
            if (v.IsNull() || raw[k].IsNull() || raw[k].IsEmpty()) {
                // A Null value with a non-Null key fails this field, and so does a non-Null value
                // with a Null key; the loop then ends through `all`.
                all = v.IsNull() && (raw[k].IsNull() || raw[k].IsEmpty());
                continue;
            }
            std::string have = VarToStr(v), want = VarToStr(raw[k]);
            if (options.Contains(loCaseInsensitive)) {
                have = AnsiLowerCase(have);
                want = AnsiLowerCase(want);
            }
            if (options.Contains(loPartialKey)) {
                // A '*' at either end of a partial key is dropped, so "*Sm*" and "Sm" both test
                // the prefix "Sm".
                if (!want.empty() && want.back() == '*') want.pop_back();
                if (!want.empty() && want.front() == '*') want.erase(0, 1);
                all = have.rfind(want, 0) == 0;
            } else {
                all = have == want;
            }
        }
        if (all) {
            FRecordPos = i;
            result = true;
            Resync(TResyncMode{});
            break;
        }
        ++i;
        FRecordset->MoveNext();
    }
    // When nothing matched, the recordset returns to the remembered position by moving that far
    // from the first record, and the buffers are resynced centred on it.
    if (!result) {
        FRecordset->MoveFirst();
        FRecordset->Move(remembered);
        FRecordPos = remembered;
        Resync(TResyncMode{rmExact, rmCenter});
    }
    DoAfterScroll();
    return result;
}

// --- lookup -------------------------------------------------------------------------------------

Variant TKDaoTable::Lookup(const std::string& keyFields, const Variant& keyValues, const std::string& resultFields) {
    // Nothing found is Null, not False: lookup fields and controls show Null as nothing.
    Variant result = Variant::Null();
    // An empty dataset answers Null without checking the arguments.
    if (IsEmpty()) return result;
    std::vector<std::string> fields = SplitFieldList(keyFields), results = SplitFieldList(resultFields);
    const std::vector<Variant> raw = KeyList(keyValues);
    if (fields.size() != raw.size()) DatabaseError(KDaoConsts::SKeyValuesCount);
    if (results.empty()) DatabaseError("ResultFields are not defined");
    // Every result field must exist. If any of them is not a data field, the calculated path below
    // is taken.
    bool calculated = false;
    std::vector<TField*> resultList;
    for (const auto& n : results) {
        TField* f = FindField(n);
        if (!f) DatabaseError("Invalid field name: " + n);
        calculated = calculated || f->FieldKind() != fkData;
        resultList.push_back(f);
    }
    const TKeyCriteria criteria = BuildKeyCriteria(fields, raw);
    if (!criteria.CanMatch) return result;
    // The filter is set on the table's recordset only to open a snapshot from it. The guard puts
    // the former text back on every exit, errors included.
    const std::string savedFilter = FRecordset->GetFilter();
    auto restoreFilter = OnScopeExit([&] {
        try {
            FRecordset->SetFilter(savedFilter);
        } catch (const Exception&) {
            // Recovers nothing: the filter text is only read when a snapshot is opened, and
            // setting it fails only on a closed recordset.
        }
    });
    FRecordset->SetFilter(criteria.Text, criteria.Values);
    FDatabase->IdleEngine();
    // The results are read from s, not from FRecordset.
    std::shared_ptr<Dao::Recordset> s = FRecordset->OpenRecordset(4, 2);
    auto closeSnapshot = OnScopeExit([&] {
        try {
            s->Close();
        } catch (const Exception&) {
            // Recovers nothing: the snapshot is dropped with its pointer anyway.
        }
    });
    // A snapshot with no rows answers Null.
    if (s->GetBOF() && s->GetEOF()) return result;
    s->MoveFirst();
    std::vector<Variant> values;
    // The first row is loaded into TempBuffer and the calculations run in dsCalcFields, so the
    // fields read that buffer. A data field gives its value, or Null when the stored value is
    // Null. A calculated field gives its CalcValues entry, with Empty read as Null. The former
    // state is restored on exit.
    if (calculated) {
        auto* temp = static_cast<TKDaoRecord*>(TempBuffer());
        LoadRecordValues(*s, false, temp);
        TDataSetState old = SetTempState(dsCalcFields);
        auto restoreState = OnScopeExit([&] { RestoreState(old); });
        CalculateFields(temp);
        for (TField* f : resultList) {
            if (f->FieldKind() == fkData) {
                const Variant& v = temp->Values[size_t(f->FieldNo() - 1)];
                values.push_back(v.IsNull() ? Variant::Null() : f->GetAsVariant());
            } else {
                const Variant& cv = temp->CalcValues[size_t(f->Offset())];
                values.push_back(cv.IsEmpty() ? Variant::Null() : cv);
            }
        }
    } else {
        // Without calculated fields, each value is read from the snapshot at the field's FieldNo -
        // 1 as its ordinal.
        for (TField* f : resultList) values.push_back(s->GetFields().Item(f->FieldNo() - 1).GetValue());
    }
    // One result field answers its value; several answer a variant array in the order of
    // ResultFields.
    return values.size() == 1 ? values[0] : VarArrayOf(values);
}

// --- master-detail ------------------------------------------------------------------------------

void TKDaoTable::ParseMasterFields() {
    // Each "Detail -> Master" line gives one pair, for example "CustID -> ID". A single line
    // without an arrow is a ";" list in which each name is both the detail and the master field.
    // With several lines, a line without an arrow is skipped. The master names, joined by ";",
    // become the link's field names.
    FDetailNames.clear();
    FMasterNames.clear();
    for (int i = 0; i < FMasterFields->Count(); ++i) {
        const std::string line = FMasterFields->Strings(i);
        size_t arrow = line.find(" -> ");
        if (arrow != std::string::npos) {
            FDetailNames.push_back(Trim(line.substr(0, arrow)));
            FMasterNames.push_back(Trim(line.substr(arrow + 4)));
        } else if (FMasterFields->Count() == 1) {
            // One line without an arrow is a ";" list, also when it names a single field.
            for (const auto& n : SplitFieldList(line)) {
                FDetailNames.push_back(n);
                FMasterNames.push_back(n);
            }
        }
    }
    std::string joined;
    for (const auto& n : FMasterNames) joined += (joined.empty() ? "" : ";") + n;
    FMasterLink->SetFieldNames(joined);
}

// The master's current values are written into the text as literals, not bound. When there are no
// pairs, '' is answered even without a master dataset.
std::string TKDaoTable::BuildMasterCriteria() {
    if (FDetailNames.size() != FMasterNames.size())
        DatabaseError("The number of Master and Detail fields must be equal!");
    TDataSet* master = GetMasterSource() ? GetMasterSource()->DataSet() : nullptr;
    std::string out;
    for (size_t i = 0; i < FDetailNames.size(); ++i) {
        if (!master) DatabaseError("Unable to build Master/Detail SQL Relationship!");
        TField* f = master->FieldByName(FMasterNames[i]);
        const TFieldType t = f->DataType();
        std::string piece;
        // A Null master matches Null details whatever its kind; of the others, only the kinds
        // up to memo have a term (a 64-bit integer, a fixed or wide text among the refused).
        const bool isNull = f->IsNull();
        if (!isNull && (t == ftUnknown || t == ftVarBytes || t > ftMemo))
            DatabaseError("Unable to build Master/Detail SQL Relationship!");
        std::string text = isNull ? std::string() : f->GetAsString();
        // For example, a text "Smith" gives (Name  = "Smith"), a Boolean gives = True or = False,
        // and date kinds are written between '#' in Jet's forms.
        if (isNull) piece = "IS NULL";
        else if (t == ftString || t == ftBlob || t == ftMemo) piece = " = " + Q(text);
        else if (t == ftBoolean) piece = f->GetAsBoolean() ? " = True" : " = False";
        else if (t == ftDate) piece = " = #" + JetDateText(f->GetAsDateTime()) + "#";
        else if (t == ftTime) piece = " = #" + JetTimeText(f->GetAsDateTime()) + "#";
        else if (t == ftDateTime) piece = " = #" + JetDateTimeText(f->GetAsDateTime()) + "#";
        else if (t == ftBytes) {
            Variant raw;
            f->GetData(&raw);
            if (IsGuidField(f)) piece = " = {guid " + GuidBytesToString(VarToStr(raw)) + "}";
            else piece = " = " + Q(VarToStr(raw));  // quotes doubled like any text
        } else {
            // The remaining numeric kinds are written from the field's text through SQLFloatText.
            piece = " = " + SQLFloatText(text);
        }
        if (!out.empty()) out += " AND ";
        out.append("(").append(FUseBrackets ? BracketDottedName(FDetailNames[i]) : FDetailNames[i]).append(" ");
        out.append(piece).append(")");
    }
    return out;
}

// When Filtered, the Filter text is joined to the criteria with AND. Criteria "(ID = 3)" with
// filter "Qty > 0" give "((ID = 3)) AND (Qty > 0)"; empty criteria give the filter alone, or ''
// when not filtered.
std::string TKDaoTable::CombineWithFilter(const std::string& criteria) const {
    std::string filter = Filtered() ? Filter() : std::string();
    if (criteria.empty()) return filter;
    return filter.empty() ? criteria : "(" + criteria + ") AND (" + filter + ")";
}

// Reopens only when there is a master source with a dataset, controls are enabled on both sides,
// the link is active, the source is enabled and not editing, and there are master names. Nothing
// is done while the table is being destroyed.
void TKDaoTable::MasterChanged() {
    if (FDestroying) return;
    TDataSource* ms = GetMasterSource();
    FNoMasterRestriction = !FMasterLink->Active();
    if (!ms || !ms->DataSet() || ms->DataSet()->ControlsDisabled() || ControlsDisabled() || FNoMasterRestriction ||
        !ms->Enabled() || ms->State() == dsEdit || FMasterNames.empty())
        return;
    ReopenRecordsetWith([this] {
        // Without SQL text, the quick refresh is tried first. A DAO syntax error in an expression
        // or criteria falls back to closing and opening the full way; any other error is raised.
        // With SQL text, the full opening is always used.
        if (FSQL->Count() == 0) {
            try {
                RefreshMasterDetail();
            } catch (const EDatabaseError& e) {
                // The quick way failed (criteria the engine cannot take as a restricted
                // select): the recordset is opened the full way, whose error is raised.
                if (dynamic_cast<const Dao::EDaoError*>(&e) &&
                    static_cast<const Dao::EDaoError&>(e).Number() != Dao::errSyntaxInExpression &&
                    static_cast<const Dao::EDaoError&>(e).Number() != Dao::errSyntaxInCriteria)
                    throw;
                CloseDaoRecordset();
                OpenDaoRecordset();
            }
        } else {
            OpenDaoRecordset();
        }
    });
}

void TKDaoTable::RefreshMasterDetail() {
    // The new recordset's positions start afresh, so the bookmark-to-position map is emptied
    // first.
    ClearBookmarkMap();
    // The same criteria and options as opening: the table's own filter stays in force.
    const std::string combined = CombineWithFilter(BuildMasterCriteria());
    // A plain table is opened anew from OpenRestrictedSql. A query definition or SQL text instead
    // requeries the base recordset, sets the combined filter on it and opens a new recordset from
    // it.
    if (!FTableName.empty() && FSQL->Count() == 0 && FQueryDefName.empty()) {
        FRecordset = Db("TKDaoTable.RefreshMasterDetail")
                         .OpenRecordset(OpenRestrictedSql(combined), FTableType, FOptionsValue, FLockType);
    } else {
        if (!FBaseRecordset) DatabaseError("TKDaoTable.RefreshMasterDetail: no base recordset");
        FBaseRecordset->Requery();
        FBaseRecordset->SetFilter(combined);
        FRecordset = FBaseRecordset->OpenRecordset(FTableType, FOptionsValue);
    }
    // The field objects are rebound to the new recordset. The take mask and the ordinals are
    // cleared so the next read works them out again; then the position is reset and the count read
    // once.
    auto& f = FRecordset->GetFields();
    FFieldObjects.resize(size_t(f.Count()));
    for (int i = 0; i < f.Count(); ++i) FFieldObjects[size_t(i)] = &f.Item(i);
    FTakeMask.clear();
    FSlotOrdinals.clear();
    ResetPosition();
    (void)GetRecordCount();
    FDatabase->IdleEngine();
}

// Acts only with an active master that is not in dsSetKey, with ParamCheck on and at least one
// parameter. Each master field whose name matches a parameter sets that parameter's value, and
// also its type while the type is ftUnknown.
void TKDaoTable::MasterValuesToParams() {
    TDataSource* ms = GetMasterSource();
    if (!ms || !ms->DataSet() || !ms->DataSet()->Active() || ms->DataSet()->State() == dsSetKey || !FParamCheck ||
        FParams->Count() == 0)
        return;
    for (TField* f : ms->DataSet()->Fields()->List()) {
        TParam* p = FindSQLParam(*FParams, f->FieldName());
        if (!p) continue;
        if (p->DataType == ftUnknown) p->DataType = f->DataType();
        p->SetValue(f->GetAsVariant());
    }
}

// Pairs are taken by index: ParseMasterFields gave the link its field names in FMasterNames'
// order, so masters[i] belongs with FDetailNames[i].
void TKDaoTable::CopyMasterValues() {
    const std::vector<TField*>& masters = FMasterLink->Fields();
    for (size_t i = 0; i < masters.size() && i < FDetailNames.size(); ++i)
        FieldByName(FDetailNames[i])->Assign(masters[i]);
}

// Master values are copied before the inherited OnNewRecord runs, so its handlers already see
// them.
void TKDaoTable::DoOnNewRecord() {
    if (FMasterLink->Active() && !FMasterLink->Fields().empty()) CopyMasterValues();
    TDataSet::DoOnNewRecord();
}

// --- index definitions --------------------------------------------------------------------------

TKDaoIndexDefs::TKDaoIndexDefs(TKDaoTable* table) : TIndexDefs(table), FTable(table) {}

// Indexes that are wanted but missing from DAO are created; DAO indexes not wanted (compared with
// SameText) are deleted. The collection is reloaded from DAO afterwards on both success and
// failure.
void TKDaoIndexDefs::UpdateDaoIndexes() {
    TStringList names;
    FTable->GetIndexNames(&names);
    // Creating or deleting an index re-opens an active table, which reloads this collection
    // from DAO: work on a copy of the definitions as they were asked for.
    std::vector<std::unique_ptr<TIndexDef>> wanted;
    for (int i = 0; i < Count(); ++i) {
        auto d = std::make_unique<TIndexDef>();
        d->Name = Items(i)->Name;
        d->Fields = Items(i)->Fields;
        d->DescFields = Items(i)->DescFields;
        d->Options = Items(i)->Options;
        wanted.push_back(std::move(d));
    }
    auto isWanted = [&](const std::string& name) {
        for (const auto& d : wanted)
            if (SameText(d->Name, name)) return true;
        return false;
    };
    try {
        for (const auto& d : wanted)
            if (names.IndexOf(d->Name) < 0) CreateDaoIndex(d.get());
        for (int i = 0; i < names.Count(); ++i)
            if (!isWanted(names.Strings(i))) DeleteDaoIndex(names.Strings(i));
    } catch (...) {
        FTable->LoadIndexDefs();
        throw;
    }
    FTable->LoadIndexDefs();
}

// Returns without doing anything when there is no table name, no database, the table is not in
// TableNames, or a named field is not a known field definition. An active table is closed for the
// change and reopened after it.
void TKDaoIndexDefs::CreateDaoIndex(TIndexDef* d) {
    TKDaoTable* t = FTable;
    if (t->FTableName.empty() || !t->FDatabase || t->FDatabase->TableNames.IndexOf(t->FTableName) < 0) return;
    std::vector<std::string> fields = SplitFieldList(d->Fields), desc = SplitFieldList(d->DescFields);
    auto known = [&](const std::string& n) {
        for (const auto& x : t->FDefNameList)
            if (SameText(x, n)) return true;
        return false;
    };
    for (const auto& n : fields)
        if (!known(n)) return;
    for (const auto& n : desc)
        if (!known(n)) return;
    const std::string name = d->Name;
    const TIndexOptions options = d->Options;
    const bool wasActive = t->Active();
    if (wasActive) t->Close();
    try {
        t->FDatabase->RefreshSchema();
        Dao::TableDef& tdef = t->Db("TKDaoIndexDefs.CreateDaoIndex").GetTableDefs().Item(t->FTableName);
        auto idx = tdef.CreateIndex(name);
        idx->Primary = options.Contains(ixPrimary);
        idx->Unique = options.Contains(ixUnique);
        // A field named in DescFields is that index field in descending order: it takes its
        // place instead of being appended a second time.
        for (const auto& n : fields) {
            auto f = idx->CreateField(n);
            for (const auto& dn : desc)
                if (SameText(dn, n)) f->SetAttributes(f->GetAttributes() | 1);
            idx->GetFields().Append(std::move(f));
        }
        for (const auto& dn : desc) {
            bool listed = false;
            for (const auto& n : fields) listed = listed || SameText(n, dn);
            if (listed) continue;
            auto f = idx->CreateField(dn);
            f->SetAttributes(f->GetAttributes() | 1);
            idx->GetFields().Append(std::move(f));
        }
        tdef.GetIndexes().Append(std::move(idx));
        // The schema is refreshed both before the table definition is read and after the index is
        // appended.
        t->FDatabase->RefreshSchema();
    } catch (...) {
        // On failure, a table that was active is reopened when possible, and the original error is
        // raised either way.
        if (wasActive) try {
                t->Open();
            } catch (const Exception&) {
                // Recovers nothing: the index change's own error (raised below) is shown; the
                // table stays closed.
            }
        throw;
    }
    if (wasActive) t->Open();
}

// Answers false only when there is no table name. Otherwise it deletes the index and answers true,
// or raises after the same reopening as CreateDaoIndex.
bool TKDaoIndexDefs::DeleteDaoIndex(const std::string& indexName) {
    TKDaoTable* t = FTable;
    if (t->FTableName.empty()) return false;
    const bool wasActive = t->Active();
    if (wasActive) t->Close();
    try {
        t->FDatabase->DeleteTableIndex(t->FTableName, indexName);
    } catch (...) {
        if (wasActive) try {
                t->Open();
            } catch (const Exception&) {
                // Recovers nothing: the index change's own error (raised below) is shown; the
                // table stays closed.
            }
        throw;
    }
    if (wasActive) t->Open();
    return true;
}

// Works only for table type 1 with definitions present. "!" requires every wanted field and the
// same field count, in any order. Otherwise the index must contain every wanted field and begin
// with one of them: for wanted "A;B", index (B, A, C) qualifies and (C, A, B) does not. The first
// match in collection order wins.
std::string TKDaoIndexDefs::FindIndexForFields(const std::string& fieldList) const {
    if (Count() == 0 || FTable->FTableType != 1 || fieldList.empty()) return "";
    std::string list = fieldList;
    bool exact = false;
    if (list[0] == '!') {
        exact = true;
        list.erase(0, 1);
    }
    if (Trim(list).empty()) return "";
    const std::vector<std::string> wanted = SplitFieldList(list);
    auto has = [](const std::vector<std::string>& v, const std::string& n) {
        for (const auto& x : v)
            if (SameText(x, n)) return true;
        return false;
    };
    for (int i = 0; i < Count(); ++i) {
        const std::vector<std::string> its = SplitFieldList(Items(i)->Fields);
        bool all = true;
        for (const auto& w : wanted) all = all && has(its, w);
        if (!all) continue;
        if (exact ? its.size() == wanted.size() : (its.size() >= wanted.size() && !its.empty() && has(wanted, its[0])))
            return Items(i)->Name;
    }
    return "";
}

// --- blob stream --------------------------------------------------------------------------------

TStream* TKDaoTable::CreateBlobStream(TField* field, TBlobStreamMode mode) {
    // A field of this table gets the constructor that takes the table directly. Any other field
    // goes through the cast, which throws EInvalidCast unless the field's dataset is a TKDaoTable.
    if (field && field->DataSet() == this) return new TKBlobStream(field, mode, this);
    return new TKBlobStream(field, mode);
}

KAROMIL_IMPLEMENT_CLASS(TKBlobStream, TStream)

TKBlobStream::TKBlobStream(TField* field, TBlobStreamMode mode)
    : TKBlobStream(field, mode, dynamic_cast<TKDaoTable*>(field->DataSet())) {}

TKBlobStream::TKBlobStream(TField* field, TBlobStreamMode mode, TKDaoTable* table)
    : FField(field), FTable(table), FRecord(nullptr), FMode(mode) {
    if (!FTable) throw EInvalidCast("Invalid class typecast");
    FRecord = static_cast<TKDaoRecord*>(FTable->GetActiveRecordBuffer());
    // With no active buffer, or a field without a FieldNo, FRecord stays null: reads see empty
    // content and writes are ignored.
    if (!FRecord || field->FieldNo() < 1) {
        FRecord = nullptr;
        return;
    }
    // Write mode empties the content at once and stores it as Null, marking the value modified; a
    // read-only table raises instead.
    if (mode == bmWrite) {
        if (FTable->GetReadOnly()) DatabaseError("Cannot write to ReadOnly table!");
        Truncate();
        return;
    }
    // Read mode shares the text when BlobSource can; read-write mode always takes a copy it can
    // change.
    if (mode == bmRead) {
        FSharing = FTable->BlobSource(field, FRecord, FShared, FContent);
        if (FSharing) FSharedText = FShared.RawString();
        return;
    }
    FContent = FTable->BlobContent(field, FRecord);
}

// Copies the shared text into FContent and releases the shared value, so later changes never touch
// the buffer's or the recordset's text.
void TKBlobStream::Own() {
    if (!FSharing) return;
    FContent.assign(FSharedText);
    FSharing = false;
    FSharedText = {};
    FShared = Variant();
}

// Only a stream that wrote to a bound record signals the field change and sets the blob field's
// Modified flag. Errors go to HandleException and do not leave the destructor.
TKBlobStream::~TKBlobStream() {
    if (!FModified || !FRecord) return;
    try {
        FTable->DataEvent(deFieldChange, reinterpret_cast<intptr_t>(FField));
        if (auto* b = dynamic_cast<TBlobField*>(FField)) b->Modified = true;
    } catch (...) {
        FTable->HandleException();
    }
}

// Reads from Content(), whether shared or owned. A position at or past the end answers 0.
int64_t TKBlobStream::Read(void* buffer, int64_t count) {
    const std::string_view content = Content();
    if (!FOpened || count <= 0 || FPosition >= int64_t(content.size())) return 0;
    const int64_t n = std::min(count, int64_t(content.size()) - FPosition);
    std::memcpy(buffer, content.data() + FPosition, size_t(n));
    FPosition += n;
    return n;
}

// Read mode writes nothing. Sharing exists only in read mode, so here FContent is always owned.
// Example: content "abc" at position 5 with "x" written becomes "abc\0\0x", and Store runs after
// every write.
int64_t TKBlobStream::Write(const void* buffer, int64_t count) {
    if (!FOpened || !FRecord || count <= 0) return 0;
    if (FMode == bmRead) return 0;
    // Overwrites in place; a gap before the position is filled with zero bytes.
    if (FPosition > int64_t(FContent.size())) FContent.resize(size_t(FPosition), '\0');
    const size_t end = size_t(FPosition + count);
    if (end > FContent.size()) FContent.resize(end);
    std::memcpy(FContent.data() + FPosition, buffer, size_t(count));
    FPosition += count;
    Store();
    return count;
}

int64_t TKBlobStream::Seek(int64_t offset, int origin) {
    int64_t p = origin == soFromBeginning ? offset
        : origin == soFromCurrent         ? FPosition + offset
        : origin == soFromEnd             ? int64_t(Content().size()) + offset
                                          : -1;
    // Unknown origins map to -1 as well. A position past the end is accepted; a later write fills
    // the gap.
    if (p < 0) return -1;  // before the start: refused, position unchanged
    FPosition = p;
    return p;
}

// Grows the content with zero bytes or shrinks it, moving the position back to the new end when
// the position was past it.
void TKBlobStream::SetSize(int64_t newSize) {
    if (newSize < 0 || FMode == bmRead) return;
    FContent.resize(size_t(newSize), '\0');
    if (FPosition > newSize) FPosition = newSize;
    Store();
}

// Cuts the content at the current position, so at position 0 the value becomes Null.
void TKBlobStream::Truncate() {
    if (!FOpened || !FRecord) return;
    Own();
    FContent.resize(size_t(FPosition), '\0');
    Store();
}

void TKBlobStream::Store() {
    if (!FRecord) return;
    const size_t i = size_t(FField->FieldNo() - 1);
    // The value index is FieldNo - 1. Setting Modified and clearing AsRead makes the next post
    // write this value.
    FRecord->Values[i] = FContent.empty() ? Variant::Null() : Variant(FContent);  // an empty blob is no value
    FRecord->Modified[i] = 1;
    FRecord->AsRead = false;
    FModified = true;
}
