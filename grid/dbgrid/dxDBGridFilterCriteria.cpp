// The criteria tree: operators, evaluation, texts, removal with tidying, and the stream.

#include "grid/dbgrid/dxDBGridFilterCriteria.h"

#include <cmath>
#include <cstring>

#include "platform/classes/Streams.h"
#include "platform/rtl/CodePages.h"
#include "platform/rtl/ExtendedFloat.h"
#include "platform/rtl/SysUtils.h"

// --- value routines ------------------------------------------------------------------------------

bool dxVarIsBlank(const Variant& v) { return v.IsNull() || (v.IsString() && v.RawString().empty()); }

bool dxFilterCompare(const Variant& a, const Variant& b, int& result) {
    try {
        if (a == b) {
            result = 0;
            return true;
        }
        if (a.IsNull()) result = -1;
        else if (b.IsNull()) result = 1;
        else result = a < b ? -1 : 1;
    } catch (const EVariantError&) {
        // Values of kinds that have no common order (a text that is no number against a
        // number): the tested value counts as the smaller, so "<", "<=" and "<>" hold.
        result = -1;
    } catch (const EConvertError&) {
        // A text against a date that is no date (or a date beyond the calendar): the same.
        result = -1;
    }
    return true;
}

std::string dxBracketFieldName(const std::string& name) {
    bool ident = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) ident = false;
    return ident ? name : "[" + name + "]";
}

// --- operators -----------------------------------------------------------------------------------

namespace {

class TdxNullOperator final : public TdxAbstractOperator {
public:
    bool Match(const Variant& a, const Variant&) const override { return dxVarIsBlank(a); }
    void GetText(std::string& text) const override { text = "Is Null"; }
};

class TdxEqualOperator final : public TdxAbstractOperator {
public:
    bool Match(const Variant& a, const Variant& b) const override {
        // Two texts are equal when they are the same text; no collation is needed to know.
        if (a.IsString() && b.IsString()) return a.RawString() == b.RawString();
        int r = 0;
        return dxFilterCompare(a, b, r) && r == 0;
    }
    void GetText(std::string& text) const override { text = "="; }
};

// The four orderings differ by which comparison results they accept.
class TdxOrderOperator final : public TdxAbstractOperator {
public:
    TdxOrderOperator(const char* text, bool less, bool equal, bool greater)
        : FText(text), FLess(less), FEqual(equal), FGreater(greater) {}
    bool Match(const Variant& a, const Variant& b) const override {
        int r = 0;
        if (!dxFilterCompare(a, b, r)) return false;
        return r < 0 ? FLess : r == 0 ? FEqual : FGreater;
    }
    void GetText(std::string& text) const override { text = FText; }

private:
    const char* FText;
    bool FLess, FEqual, FGreater;
};

const TdxNullOperator NullOperator;
const TdxEqualOperator EqualOperator;
const TdxOrderOperator GreaterOperator(">", false, false, true);
const TdxOrderOperator LessOperator("<", true, false, false);
const TdxOrderOperator GreaterEqualOperator(">=", false, true, true);
const TdxOrderOperator LessEqualOperator("<=", true, true, false);

const TdxAbstractOperator* const Operators[dxFilterOperatorCount] = {
    &NullOperator, &EqualOperator, &GreaterOperator, &LessOperator, &GreaterEqualOperator, &LessEqualOperator};

TdxCriteriaItem* NewBaseItem(TdxCriteriaItemList* parent) { return new TdxCriteriaItem(parent); }

}  // namespace

const TdxAbstractOperator* dxFilterOperator(int code) noexcept {
    return code >= 0 && code < dxFilterOperatorCount ? Operators[code] : nullptr;
}

// --- lists ---------------------------------------------------------------------------------------

TdxCriteria* TdxCriteriaItemList::GetCriteria() const {
    const TdxCriteriaItemList* list = this;
    while (list->Parent) list = list->Parent;
    return list->Criteria;
}

TdxCriteriaItem* TdxCriteriaItemList::AddItem(
    const std::string& fieldName, uint8_t op, const Variant& value, const std::string& displayText) {
    TdxCriteria* criteria = GetCriteria();
    std::unique_ptr<TdxCriteriaItem> item(criteria ? criteria->GetItemClass()(this) : new TdxCriteriaItem(this));
    item->FieldName = fieldName;
    item->Operator = op;
    item->Value = value;
    item->DisplayText = displayText;
    TdxCriteriaItem* raw = item.get();
    Append(std::move(item));
    return raw;
}

TdxCriteriaItemList* TdxCriteriaItemList::AddList(uint8_t boolOperator) {
    auto list = std::make_unique<TdxCriteriaItemList>(this);
    list->BoolOperator = boolOperator;
    TdxCriteriaItemList* raw = list.get();
    Append(std::move(list));
    return raw;
}

TdxCustomCriteriaItem* TdxCriteriaItemList::GetItem(int index) const noexcept {
    return index >= 0 && index < GetCount() ? FItems[size_t(index)].get() : nullptr;
}

int TdxCriteriaItemList::IndexOf(const TdxCustomCriteriaItem* item) const noexcept {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item) return int(i);
    return -1;
}

std::unique_ptr<TdxCustomCriteriaItem> TdxCriteriaItemList::Extract(TdxCustomCriteriaItem* item) {
    const int at = IndexOf(item);
    if (at < 0) return nullptr;
    std::unique_ptr<TdxCustomCriteriaItem> taken = std::move(FItems[size_t(at)]);
    FItems.erase(FItems.begin() + at);
    taken->Parent = nullptr;
    return taken;
}

void TdxCriteriaItemList::Append(std::unique_ptr<TdxCustomCriteriaItem> item) {
    item->Parent = this;
    FItems.push_back(std::move(item));
}

// --- the tree ------------------------------------------------------------------------------------

TdxCriteria::TdxCriteria() : FRoot(std::make_unique<TdxCriteriaItemList>(nullptr)) { FRoot->Criteria = this; }

TdxCriteria::~TdxCriteria() = default;

TdxCriteriaItemClass TdxCriteria::GetItemClass() const { return &NewBaseItem; }

void TdxCriteria::Clear() {
    FRoot->Clear();
    FRoot->IsNot = false;
    FRoot->BoolOperator = 0;
}

bool TdxCriteria::Evaluate(void* data) {
    bool tested = false;
    return EvaluateList(FRoot.get(), data, tested);
}

bool TdxCriteria::EvaluateList(TdxCriteriaItemList* list, void* data, bool& tested) {
    bool result = true, first = true;
    for (int i = 0; i < list->GetCount(); ++i) {
        TdxCustomCriteriaItem* child = list->GetItem(i);
        bool value;
        if (child->IsList()) {
            bool inner = false;
            value = EvaluateList(static_cast<TdxCriteriaItemList*>(child), data, inner);
            // Sound: a sub-list with nothing to test (empty in a stored filter, or its columns
            // gone) takes no part, as it takes none in the filter texts; counted as True it
            // would make an OR list accept every record while its text says otherwise.
            if (!inner) continue;
        } else {
            auto* item = static_cast<TdxCriteriaItem*>(child);
            // An item whose column is gone cannot reject anything.
            if (!item->IsBound()) continue;
            const TdxAbstractOperator* op = dxFilterOperator(item->Operator);
            Variant raw, a, b;
            item->GetValue(data, raw);
            PrepareValue(raw, a);
            PrepareValue(item->Value, b);
            value = op && op->Match(a, b);
            if (item->IsNot) value = !value;
        }
        if (first) result = value;
        else if (list->BoolOperator == 0) result = result && value;
        else result = result || value;
        first = false;
    }
    tested = !first;
    // A list that tested nothing says nothing, negated or not (its text is empty too).
    if (!tested) return true;
    return list->IsNot ? !result : result;
}

namespace {

// The dataset's literals, whatever the user's locale: a decimal point, dates as the engine's
// #yyyy-mm-dd# form, texts with their quotes doubled so a value can never end the literal.
std::string FilterLiteral(const Variant& v) {
    static const TFormatSettings invariant = [] {
        TFormatSettings fs = TFormatSettings::Czech();
        fs.DecimalSeparator = U'.';
        fs.ThousandSeparator = 0;
        fs.DateSeparator = U'-';
        fs.TimeSeparator = U':';
        return fs;
    }();
    switch (v.VarType()) {
    case varNull:
    case varEmpty: return "Null";
    case varBoolean: return v.AsBoolean() ? "True" : "False";
    case varSingle:
    case varDouble: return FloatToStrRoundTrip(v.AsDouble(), invariant);
    case varCurrency: return FloatToStrRoundTrip(v.AsCurrency().ToDouble(), invariant);
    case varDate: {
        const TDateTime d = v.AsDate();
        const bool timed = d != std::trunc(d);
        try {
            return "#" + FormatDateTime(timed ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", d, invariant) + "#";
        } catch (const EConvertError&) {
            // A moment no calendar date stands for (a damaged stored value): the engine
            // compares dates as numbers, so the number says what the value is.
            return FloatToStrRoundTrip(d, invariant);
        }
    }
    default: break;
    }
    if (v.IsInteger()) return IntToStr(v.AsInt64());
    std::string s = v.AsString(), quoted = "'";
    for (char c : s) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

void TdxCriteria::ItemValueText(TdxCriteriaItem* item, bool display, std::string& text) {
    if (display) text = item->DisplayText;
    else text = FilterLiteral(item->Value);
}

void TdxCriteria::GetText(bool display, std::string& text) {
    text.clear();
    ListText(FRoot.get(), display, FRoot->IsNot, text);
}

// Sound: the dataset's text tests what the grid's nodes test. The plain "(F < 'Č')" lets a
// table drop a blank that the grid orders before every value, "(F Is Null)" misses the empty
// text the grid counts as blank, and under NOT a comparison with Null is unknown to the table
// (the record goes) while the grid's comparison is plainly False (the record stays). Each test
// is therefore written so that it is True or False for every record.
void TdxCriteria::ItemFilterText(TdxCriteriaItem* item, bool negated, std::string& text) {
    std::string name, opText, value;
    item->GetFilterName(name);
    if (const TdxAbstractOperator* op = dxFilterOperator(item->Operator)) op->GetText(opText);
    if (item->Operator == dxOpIsNull) {
        text = name + " Is Null";
        if (item->CanBeEmptyText()) text = "(" + text + ") OR (" + name + " = '')";
        return;
    }
    ItemValueText(item, false, value);
    text = name + " " + opText + " " + value;
    if (item->Operator == dxOpLess || item->Operator == dxOpLessEqual)
        text = "(" + name + " Is Null) OR (" + text + ")";  // blanks order first
    else if (negated) text = "(" + name + " Is Not Null) AND (" + text + ")";
}

void TdxCriteria::ListText(TdxCriteriaItemList* list, bool display, bool negated, std::string& text) {
    std::string s;
    const char* joint = list->BoolOperator == 0 ? " AND " : " OR ";
    for (int i = 0; i < list->GetCount(); ++i) {
        TdxCustomCriteriaItem* child = list->GetItem(i);
        std::string part;
        if (child->IsList()) {
            auto* sub = static_cast<TdxCriteriaItemList*>(child);
            std::string inner;
            ListText(sub, display, negated != sub->IsNot, inner);
            // An empty sub-list says nothing (and is not evaluated): "()" would be a syntax
            // error for the dataset.
            if (inner.empty()) continue;
            part = "(" + inner + ")";
        } else {
            auto* item = static_cast<TdxCriteriaItem*>(child);
            if (!item->IsBound()) continue;
            std::string t;
            if (display) {
                std::string opText;
                item->GetDisplayName(t);
                if (const TdxAbstractOperator* op = dxFilterOperator(item->Operator)) op->GetText(opText);
                t += " " + opText;
                if (item->Operator != dxOpIsNull) {
                    std::string value;
                    ItemValueText(item, display, value);
                    t += " " + value;
                }
            } else {
                ItemFilterText(item, negated != item->IsNot, t);
            }
            if (item->IsNot) t = "NOT (" + t + ")";
            part = "(" + t + ")";
        }
        if (!s.empty()) s += joint;
        s += part;
    }
    if (list->IsNot && !s.empty()) s = "NOT (" + s + ")";
    text = s;
}

namespace {

TdxCriteriaItem* FindIn(const TdxCriteriaItemList* list, const std::string& fieldName) {
    for (int i = 0; i < list->GetCount(); ++i) {
        TdxCustomCriteriaItem* child = list->GetItem(i);
        if (child->IsList()) {
            if (TdxCriteriaItem* found = FindIn(static_cast<TdxCriteriaItemList*>(child), fieldName)) return found;
        } else if (static_cast<TdxCriteriaItem*>(child)->FieldName == fieldName) {
            return static_cast<TdxCriteriaItem*>(child);
        }
    }
    return nullptr;
}

}  // namespace

TdxCriteriaItem* TdxCriteria::FindItem(const std::string& fieldName) const { return FindIn(FRoot.get(), fieldName); }

void TdxCriteria::RemoveItems(const std::string& fieldName) {
    while (TdxCriteriaItem* item = FindItem(fieldName)) {
        TdxCriteriaItemList* list = item->Parent;
        list->Extract(item);
        // Tidy upwards: an emptied list goes; a list left with one child gives way to it, its
        // negation folded into the child so NOT (A OR B) without B stays NOT A.
        while (list != FRoot.get()) {
            TdxCriteriaItemList* parent = list->Parent;
            if (list->GetCount() == 0) {
                parent->Extract(list);
                list = parent;
                continue;
            }
            if (list->GetCount() == 1) {
                std::unique_ptr<TdxCustomCriteriaItem> child = list->Extract(list->GetItem(0));
                child->IsNot = child->IsNot != list->IsNot;
                parent->Extract(list);
                parent->Append(std::move(child));
            }
            break;
        }
    }
}

// --- stream --------------------------------------------------------------------------------------

namespace {

[[noreturn]] void ReadFailed() { throw EReadError("Stream read error"); }
[[noreturn]] void WriteFailed() { throw EWriteError("Stream write error"); }

// Deeper nesting than any dialog builds is damage, not data.
constexpr int MaxDepth = 64;

class TCriteriaReader {
public:
    explicit TCriteriaReader(TStream* stream) : FStream(stream) {
        const int64_t size = stream->Size(), pos = stream->Position();
        FLeft = size > pos ? size - pos : 0;
    }

    void Bytes(void* buffer, int64_t count) {
        if (count < 0 || count > FLeft) ReadFailed();
        FStream->ReadBuffer(buffer, count);
        FLeft -= count;
    }
    uint8_t Byte() {
        uint8_t b = 0;
        Bytes(&b, 1);
        return b;
    }
    bool Flag() {
        const uint8_t b = Byte();
        if (b > 1) ReadFailed();
        return b == 1;
    }
    template <typename T>
    T Int() {
        uint8_t raw[sizeof(T)];
        Bytes(raw, sizeof raw);
        uint64_t v = 0;
        for (size_t i = sizeof raw; i-- > 0;) v = (v << 8) | raw[i];
        T out;
        std::memcpy(&out, &v, sizeof out);  // little-endian machine
        return out;
    }
    std::string String(int64_t length) {
        if (length < 0 || length > FLeft) ReadFailed();
        std::string s(size_t(length), '\0');
        Bytes(s.data(), length);
        return s;
    }
    // A count of nodes: every node takes at least its two header bytes.
    int32_t Count() {
        const int32_t n = Int<int32_t>();
        if (n < 0 || int64_t(n) * 2 > FLeft) ReadFailed();
        return n;
    }

    Variant Value() {
        switch (Byte()) {
        case 0: return Variant::Null();
        case 2: return Variant::FromInt(Int<int8_t>(), varShortInt);
        case 3: return Variant::FromInt(Int<int16_t>(), varSmallint);
        case 4: return Variant(int(Int<int32_t>()));
        case 5: {
            uint8_t ext[10];
            Bytes(ext, 10);
            return Variant(Extended80ToDouble(ext));
        }
        case 6: return Variant(String(Byte()));
        case 8: return Variant(false);
        case 9: return Variant(true);
        case 12: return Variant(String(Int<int32_t>()));
        case 13: return Variant();
        case 15: return Variant::FromSingle(Int<float>());
        case 16: return Variant(Currency{Int<int64_t>()});
        case 17: return Variant::FromDate(Int<double>());
        case 18: {
            const int32_t units = Int<int32_t>();
            if (units < 0 || int64_t(units) * 2 > FLeft) ReadFailed();
            std::string le = String(int64_t(units) * 2);
            for (size_t i = 0; i + 1 < le.size(); i += 2) std::swap(le[i], le[i + 1]);
            return Variant(Utf16BEToUtf8(le));
        }
        default: ReadFailed();
        }
    }

    void Node(TdxCriteriaItemList* parent, int depth) {
        if (depth > MaxDepth) ReadFailed();
        const bool isList = Flag();
        const bool isNot = Flag();
        TdxCustomCriteriaItem* node;
        if (isList) {
            auto* list = parent->AddList(Flag() ? 1 : 0);
            list->IsNot = isNot;
            const int32_t count = Count();
            for (int32_t i = 0; i < count; ++i) Node(list, depth + 1);
            node = list;
        } else {
            std::string displayText = String(Int<int32_t>());
            std::string fieldName = String(Int<int32_t>());
            const uint8_t op = Byte();
            if (!dxFilterOperator(op)) ReadFailed();
            Variant value = Value();
            node = parent->AddItem(fieldName, op, value, displayText);
        }
        node->IsNot = isNot;
        node->ReadData(FStream);
    }

private:
    TStream* FStream;
    int64_t FLeft;
};

class TCriteriaWriter {
public:
    explicit TCriteriaWriter(TStream* stream) : FStream(stream) {}
    void Bytes(const void* buffer, int64_t count) { FStream->WriteBuffer(buffer, count); }
    void Byte(uint8_t b) { Bytes(&b, 1); }
    template <typename T>
    void Int(T v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof v);
        uint8_t raw[sizeof(T)];
        for (size_t i = 0; i < sizeof raw; ++i) raw[i] = uint8_t(bits >> (8 * i));
        Bytes(raw, sizeof raw);
    }
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFFu) WriteFailed();
        Int<int32_t>(int32_t(s.size()));
        Bytes(s.data(), int64_t(s.size()));
    }

private:
    TStream* FStream;
};

void WriteText(TCriteriaWriter& w, const std::string& s) {
    if (s.size() <= 255) {
        w.Byte(6);
        w.Byte(uint8_t(s.size()));
        w.Bytes(s.data(), int64_t(s.size()));
    } else {
        w.Byte(12);
        w.String(s);
    }
}

}  // namespace

void TdxCriteria::WriteValue(TStream* stream, const Variant& value) {
    TCriteriaWriter w(stream);
    if (value.IsArray()) WriteFailed();
    switch (value.VarType()) {
    case varEmpty: w.Byte(13); return;
    case varNull: w.Byte(0); return;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger: {
        const int64_t v = value.AsInt64();
        if (v >= -128 && v <= 127) {
            w.Byte(2);
            w.Int<int8_t>(int8_t(v));
        } else if (v < -32768 || v > 32767) {
            w.Byte(4);
            w.Int<int32_t>(int32_t(v));
        } else {
            w.Byte(3);
            w.Int<int16_t>(int16_t(v));
        }
        return;
    }
    case varSingle:
        w.Byte(15);
        w.Int<float>(float(value.RawDouble()));
        return;
    case varDouble: {
        uint8_t ext[10];
        DoubleToExtended80(value.AsDouble(), ext);
        w.Byte(5);
        w.Bytes(ext, 10);
        return;
    }
    case varCurrency:
        w.Byte(16);
        w.Int<int64_t>(value.AsCurrency().Scaled);
        return;
    case varDate:
        w.Byte(17);
        w.Int<double>(value.AsDate());
        return;
    case varBoolean: w.Byte(value.AsBoolean() ? 9 : 8); return;
    case varString:
    case varOleStr: WriteText(w, value.RawString()); return;
    default: break;
    }
    // Any other scalar (a 64-bit integer...) is stored as its text.
    std::string text;
    try {
        text = value.AsString();
    } catch (const EVariantError&) {
        WriteFailed();
    }
    WriteText(w, text);
}

void TdxCustomCriteriaItem::WriteData(TStream* stream) const {
    TCriteriaWriter w(stream);
    w.Byte(IsList() ? 1 : 0);
    w.Byte(IsNot ? 1 : 0);
}

void TdxCriteriaItemList::WriteData(TStream* stream) const {
    TdxCustomCriteriaItem::WriteData(stream);
    TCriteriaWriter w(stream);
    w.Byte(BoolOperator);
    w.Int<int32_t>(GetCount());
    for (const auto& child : FItems) child->WriteData(stream);
}

void TdxCriteriaItem::WriteData(TStream* stream) const {
    TdxCustomCriteriaItem::WriteData(stream);
    TCriteriaWriter w(stream);
    w.String(DisplayText);
    w.String(FieldName);
    w.Byte(Operator);
    TdxCriteria::WriteValue(stream, Value);
}

void TdxCriteria::SaveToStream(TStream* stream) const {
    TCriteriaWriter w(stream);
    w.Int<int32_t>(FRoot->GetCount());
    for (int i = 0; i < FRoot->GetCount(); ++i) FRoot->GetItem(i)->WriteData(stream);
}

void TdxCriteria::LoadFromStream(TStream* stream) {
    // The new tree grows on a root of its own and replaces the old one only when complete.
    auto root = std::make_unique<TdxCriteriaItemList>(nullptr);
    root->Criteria = this;
    TCriteriaReader r(stream);
    const int32_t count = r.Count();
    for (int32_t i = 0; i < count; ++i) r.Node(root.get(), 1);
    FRoot = std::move(root);
}
