/*
 * Implements the runtime objects that a script's names resolve to: typed variables, parameters,
 * helpers that reach a host object's properties, methods and indexers, string and array indexers,
 * and class descriptors. A helper finds its object through PrevValue, an integer handle that
 * TObject::FromHandle turns back into an object, checked against HostClass. A method helper is
 * built by parsing a Pascal-style declaration into TfsParamItem parameters. Callers fill each
 * parameter's Value before GetValue or SetValue, which pass the values to a callback and write var
 * parameters back. Class variables hold member helpers and search ancestors by name through their
 * owning script, while fsAssignCompatible compares type codes.
 */
#include "script/Interpreter.h"

#include <algorithm>
#include <cctype>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Strings.h"
#include "script/ScriptTools.h"

namespace {

// Wraps a name in single quotes for use in error messages.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// True for every integer variant type, signed or unsigned, of any width, so the value can be read
// raw as an int64.
bool IsIntKind(TVarType t) noexcept {
    return t == varInteger || t == varInt64 || t == varSmallint || t == varShortInt || t == varByte || t == varWord ||
        t == varLongWord;
}

// --- declarations such as "function Copy(s: String; from, count: Integer): String" ----------

struct DeclReader {
    // s is a reference, so the reader must not outlive the declaration text it was given; i is a
    // byte index into s that every reading method only moves forward.
    const std::string& s;
    size_t i = 0;
    explicit DeclReader(const std::string& text) : s(text) {}
    // Any byte up to and including space counts as blank, so tabs and line ends are skipped too.
    void Blanks() {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    }
    // Blanks are skipped even on a mismatch, but the character is left, so a caller can try
    // another character at the same place.
    bool Eat(char c) {
        Blanks();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Bytes of 128 and above count as word characters so UTF-8 letters stay in names; when no word
    // starts here it returns an empty string without failing, and callers that need a name treat
    // empty as an error.
    std::string Word() {
        Blanks();
        size_t a = i;
        while (i < s.size() &&
            (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || static_cast<unsigned char>(s[i]) >= 128))
            ++i;
        return s.substr(a, i - a);
    }
    // A default value: up to the next ';' or ')' outside quotes.
    std::string Literal() {
        Blanks();
        size_t a = i;
        bool quoted = false;
        // A quote toggles the quoted state, so the ';' inside 'a;b' does not end the literal; only
        // a ';' or ')' outside quotes does.
        while (i < s.size() && (quoted || (s[i] != ';' && s[i] != ')'))) {
            if (s[i] == '\'') quoted = !quoted;
            ++i;
        }
        size_t b = i;
        while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
        return s.substr(a, b - a);
    }
    // Every syntax error in a declaration ends in this exception, which quotes the whole
    // declaration rather than the failing spot.
    [[noreturn]] void Fail() const { throw Exception("Neplatná deklarace: " + Quoted(s)); }
};

// A default that starts with a letter or underscore names an item the script already knows and
// takes that item's current Value; an unknown name, or no script, throws. A leading minus negates
// the literal after it, so "-5" is the negation of 5; anything else goes to fsLiteralToVariant.
Variant DefaultLiteral(TfsScript* script, const std::string& text) {
    if (!text.empty() && (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
        if (TfsCustomVariable* item = script ? script->Find(text) : nullptr) return item->Value;
        throw Exception(std::string(SIdUndeclared) + Quoted(text));
    }
    if (!text.empty() && text[0] == '-') return -fsLiteralToVariant(text.substr(1));
    return fsLiteralToVariant(text);
}

}  // namespace

// --- TfsCustomVariable -------------------------------------------------------------------------

TfsCustomVariable::TfsCustomVariable(std::string name, TfsTypeCode typeCode, std::string typeName)
    : Name(std::move(name)), TypeCode(typeCode), TypeName(std::move(typeName)) {}

TfsCustomVariable::~TfsCustomVariable() = default;

// The variable owns its parameters; the returned pointer stays valid as long as the variable does,
// because the vector holds unique_ptrs.
TfsParamItem* TfsCustomVariable::AddParam(std::unique_ptr<TfsParamItem> param) {
    FParams.push_back(std::move(param));
    return FParams.back().get();
}

// Counts the parameters without a default: for "(a, b: Integer; c: Integer = 0)" it returns 2.
int TfsCustomVariable::GetRequiredParamCount() const {
    int n = 0;
    for (const auto& p : FParams)
        if (!p->Optional) ++n;
    return n;
}

// Names the type as a script would write it; codes without a case here, such as tcVariant, show as
// Variant.
std::string TfsCustomVariable::DisplayTypeName() const {
    switch (TypeCode) {
    case tcInteger: return "Integer";
    case tcBoolean: return "Boolean";
    case tcFloat: return "Extended";
    case tcChar: return "Char";
    case tcString: return "String";
    case tcClass: return "Class " + TypeName;
    case tcArray: return "Array";
    case tcEnum: return TypeName;
    default: return "Variant";
    }
}

// --- variables ---------------------------------------------------------------------------------

TfsVariable::TfsVariable(std::string name, TfsTypeCode typeCode, std::string typeName)
    : TfsCustomVariable(std::move(name), typeCode, std::move(typeName)) {
    // FKind records which kind of variable this is; each constructor sets it after the base
    // constructor has run.
    FKind = kVariable;
}

namespace {
// Stores a value as it is: a copy of one held elsewhere, or the value itself of a temporary.
[[gnu::always_inline]] inline void Put(Variant& target, const Variant& value) {
    Variant copy(value);  // before the old value goes: value may be an element of it
    // The swap moves the copy in and leaves the old value in copy, which is destroyed on return,
    // after target already holds the new value.
    target.Swap(copy);
}
// This overload takes the value by swapping, so the caller's variable is left holding the old
// stored value.
inline void Put(Variant& target, Variant& value) noexcept { target.Swap(value); }

// Typed variables keep values of their type, so the Integer fast paths and string operations
// never meet a value of another kind in them.
template <class V>
void StoreTyped(TfsVariable& var, V& value) {
    // V is const Variant for SetValue, so Put copies, and Variant for Take, so Put swaps.
    Variant& stored = var.Value;
    const TVarType t = value.VarType();
    // Null and Empty are stored unchanged in every typed variable, so the unassigned state
    // survives the type rules.
    if (t == varNull || t == varEmpty) {
        Put(stored, value);
        return;
    }
    switch (var.TypeCode) {
    case tcInteger:
        // An integer of any width that fits 32 bits goes through TakeInteger; a wider one, such as
        // 2^40, is kept as it is; a non-integer is converted with AsInt64.
        if (IsIntKind(t)) {
            const int64_t v = value.RawInt();
            if (v >= INT32_MIN && v <= INT32_MAX) var.TakeInteger(int(v));
            else Put(stored, value);
        } else stored = Variant(value.AsInt64());
        break;
    // Any float kind is kept as it is; anything else, an integer included, is converted with
    // AsDouble.
    case tcFloat:
        if (value.IsFloat()) Put(stored, value);
        else stored = Variant(value.AsDouble());
        break;
    // Only a genuine Boolean is kept; other values go through AsBoolean.
    case tcBoolean:
        if (t == varBoolean) Put(stored, value);
        else stored = Variant(value.AsBoolean());
        break;
    // Char and String variables share one rule: string values are kept and others become their
    // VarToStr text.
    case tcChar:
    case tcString:
        if (value.IsString()) Put(stored, value);
        else stored = Variant(VarToStr(value));
        break;
    // Class, array, enum and variant variables keep the value unconverted.
    default: Put(stored, value);
    }
}
}  // namespace

// A write to a ReadOnly variable is dropped without an error.
void TfsVariable::SetValue(const Variant& value) {
    if (!ReadOnly) StoreTyped(*this, value);
}

// Same rules as SetValue, but the content may be taken by a swap, leaving value holding what the
// variable had.
void TfsVariable::Take(Variant&& value) {
    if (!ReadOnly) StoreTyped(*this, value);
}

TfsStringVariable::TfsStringVariable(std::string name, TfsTypeCode typeCode, std::string typeName)
    : TfsVariable(std::move(name), typeCode, std::move(typeName)) {
    // A string variable starts as an empty string, so reading it before any assignment yields
    // text.
    Value = Variant("");
}

TfsParamItem::TfsParamItem(std::string name, TfsTypeCode typeCode, std::string typeName, bool optional, bool byRef)
    : TfsCustomVariable(std::move(name), typeCode, std::move(typeName)), Optional(optional), ByRef(byRef) {
    // Optional marks a parameter with a default; ByRef marks a var parameter whose Value is copied
    // back after a method call.
    FKind = kParam;
}

// --- helpers -----------------------------------------------------------------------------------

TfsCustomHelper::TfsCustomHelper(std::string name, TfsTypeCode typeCode, std::string typeName)
    : TfsCustomVariable(std::move(name), typeCode, std::move(typeName)) {
    FKind = kHelper;
}

// PrevValue holds the object that stands before this member in a designator, as an integer handle.
TObject* TfsCustomHelper::Instance() const {
    // Null or Empty means nil; a non-ordinal or a Boolean is not an object at all.
    if (PrevValue.IsNull() || PrevValue.IsEmpty()) throw Exception(SNilObject + Quoted(Name));
    if (!PrevValue.IsOrdinal() || PrevValue.VarType() == varBoolean) throw Exception(SNotAnObject + Quoted(Name));
    const int64_t h = PrevValue.RawInt();
    // A handle outside 1..INT32_MAX, or one FromHandle does not know, is treated as nil.
    TObject* obj = (h > 0 && h <= INT32_MAX) ? TObject::FromHandle(int32_t(h)) : nullptr;
    if (!obj) throw Exception(SNilObject + Quoted(Name));
    // With HostClass set, the object must be of that class or a descendant of it.
    if (HostClass && !obj->InheritsFrom(HostClass))
        throw Exception(fsFormatMessage(SWrongObjectClass, HostClass->ClassName()) + Quoted(Name));
    return obj;
}

TfsPropertyHelper::TfsPropertyHelper(std::string name, TfsTypeCode typeCode, std::string typeName, TClass hostClass)
    : TfsCustomHelper(std::move(name), typeCode, std::move(typeName)) {
    HostClass = hostClass;
}

Variant TfsPropertyHelper::GetValue() {
    // The result stays Null when type info has no such property, when its kind has no case below,
    // or when neither path applies.
    Variant result = Variant::Null();
    TObject* obj = Instance();
    if (ViaTypeInfo) {
        const TPropInfo* pi = GetPropInfo(obj, Name);
        if (!pi) return result;
        switch (pi->Kind()) {
        case tkInteger:
        case tkEnumeration:
        case tkSet:
        // Integer, enumeration, set and class properties are all read as 32-bit ordinals.
        case tkClass: result = Variant(int(pi->GetOrd(obj))); break;
        case tkInt64: result = Variant(int64_t(pi->GetOrd(obj))); break;  // all 64 bits, not Null
        case tkChar:
        // A char property becomes a one-character UTF-8 string built from its code point.
        case tkWChar: result = Variant(Utf8FromCodePoint(char32_t(pi->GetOrd(obj)))); break;
        case tkFloat: result = Variant(pi->GetFloat(obj)); break;
        case tkString: result = Variant(pi->GetStr(obj)); break;
        case tkVariant: result = pi->GetVariant(obj); break;
        default: break;
        }
    } else if (GetCallback) {
        // The callback receives the property name in upper case.
        result = GetCallback(obj, HostClass, AnsiUpperCase(Name));
    }
    // A Boolean property turns any non-zero result into True and zero into False, so a callback
    // may return 0 or 1.
    if (TypeCode == tcBoolean && !result.IsNull()) result = Variant(!(result == Variant(0)));
    return result;
}

void TfsPropertyHelper::SetValue(const Variant& value) {
    if (ReadOnly) return;
    // Instance throws for a nil or wrong-class object before anything is written.
    TObject* obj = Instance();
    if (ViaTypeInfo) {
        const TPropInfo* pi = GetPropInfo(obj, Name);
        if (!pi) return;
        switch (pi->Kind()) {
        case tkInteger:
        case tkEnumeration:
        case tkSet:
        case tkClass:
        case tkInt64:
            // For a Boolean property only a value equal to True writes 1; every other value writes
            // 0.
            if (TypeCode == tcBoolean) pi->SetOrd(obj, value == Variant(true) ? 1 : 0);
            else pi->SetOrd(obj, value.AsInt64());
            break;
        case tkChar:
        case tkWChar: {
            const std::string s = VarToStr(value);
            size_t pos = 0;
            // A char property takes the first code point of the text, or 0 for an empty text;
            // further characters are dropped.
            pi->SetOrd(obj, s.empty() ? 0 : int64_t(Utf8Next(s, pos)));
            break;
        }
        case tkFloat: pi->SetFloat(obj, value.AsDouble()); break;
        case tkString: pi->SetStr(obj, VarToStr(value)); break;
        case tkVariant: pi->SetVariant(obj, value); break;
        default: break;
        }
    } else if (SetCallback) {
        SetCallback(obj, HostClass, AnsiUpperCase(Name), value);
    }
}

// --- method helper -----------------------------------------------------------------------------

TfsMethodHelper::TfsMethodHelper(const std::string& declaration, TfsScript* script)
    : TfsCustomHelper("", tcInteger, ""), Declaration(declaration) {
    ReadOnly = true;
    // Parses "kind Name(params): Type"; for example "function Copy(s: String; from, count:
    // Integer): String" gives Name Copy, the three parameters s, from and count, and TypeName
    // String.
    DeclReader r(declaration);
    const std::string kind = AnsiLowerCase(r.Word());
    // A macrofunction parses like a function and also sets TextArgs.
    if (kind == "macrofunction") TextArgs = true;
    else if (kind != "function" && kind != "procedure") r.Fail();
    Name = r.Word();
    if (Name.empty()) r.Fail();
    if (r.Eat('(')) {
        if (!r.Eat(')')) {
            do {
                r.Blanks();
                bool byRef = false;
                // An optional var or const prefix; when the word is neither, the cursor goes back
                // so the word is read again as the first parameter name.
                size_t save = r.i;
                std::string w = AnsiLowerCase(r.Word());
                if (w == "var") byRef = true;
                else if (w != "const") r.i = save;
                std::vector<std::string> names;
                // Comma-separated names share the type and default that follow, as "from" and
                // "count" share Integer.
                do {
                    std::string n = r.Word();
                    if (n.empty()) r.Fail();
                    names.push_back(n);
                } while (r.Eat(','));
                // A group without ':' gets the type Variant.
                std::string typeName = "Variant";
                if (r.Eat(':')) typeName = r.Word();
                bool optional = false;
                Variant def = Variant::Null();
                // A default makes the whole group optional; it is evaluated once, here, while the
                // declaration is parsed.
                if (r.Eat('=')) {
                    optional = true;
                    def = DefaultLiteral(script, r.Literal());
                }
                // An unknown type name gives tcClass.
                const TfsTypeCode tc = fsTypeCodeOfName(script, typeName);
                for (const auto& n : names) {
                    auto p = std::make_unique<TfsParamItem>(n, tc, typeName, optional, byRef);
                    p->DefaultValue = def;
                    AddParam(std::move(p));
                }
            } while (r.Eat(';'));
            if (!r.Eat(')')) r.Fail();
        }
    }
    // A function must end with ": Type"; a procedure has none and reports tcInteger.
    if (kind != "procedure") {
        if (!r.Eat(':')) r.Fail();
        TypeName = r.Word();
        TypeCode = fsTypeCodeOfName(script, TypeName);
    } else {
        TypeCode = tcInteger;
    }
    r.Blanks();
    // Anything left after the declaration, such as a trailing ';', fails it.
    if (r.i != declaration.size()) r.Fail();
    // The upper-case name is what the call callback receives.
    FUpperName = AnsiUpperCase(Name);
}

Variant TfsMethodHelper::GetValue() {
    // Without a callback a call yields 0; otherwise the parameter values are copied into a fresh
    // list the callback may change.
    if (!CallCallback) return Variant(0);
    TfsParams params(FParams.size());
    for (size_t i = 0; i < FParams.size(); ++i) params[i] = FParams[i]->Value;
    TObject* obj = nullptr;
    TClass cls = HostClass;
    if (HostClass) {
        TClass meta = nullptr;
        // For a constructor, PrevValue may be a class handle; when TMetaClass::FromHandle
        // recognises it, the callback gets that class and no object.
        if (TypeCode == tcConstructor && PrevValue.IsOrdinal() && PrevValue.VarType() != varBoolean)
            meta = TMetaClass::FromHandle(int32_t(PrevValue.RawInt()));
        if (meta) {
            // Constructing from a class name: the callback gets the class to build.
            if (!meta->InheritsFrom(HostClass))
                throw Exception(fsFormatMessage(SWrongObjectClass, HostClass->ClassName()) + "'" + Name + "'");
            cls = meta;
        } else {
            // Otherwise PrevValue must be an object of HostClass.
            obj = Instance();
        }
    }
    // A read of an indexed property reaches the callback as "NAME.GET".
    Variant result = CallCallback(obj, cls, IsIndexed ? FUpperName + ".GET" : FUpperName, params);
    // Var parameters take back what the callback left in params; the bound on params.size() covers
    // a list the callback made shorter.
    for (size_t i = 0; i < FParams.size() && i < params.size(); ++i)
        if (FParams[i]->ByRef) FParams[i]->Value = params[i];
    return result;
}

void TfsMethodHelper::SetValue(const Variant& value) {
    // Only an indexed property can be assigned: the index values come first and the new value
    // last, so for Items[2] := x the callback gets "ITEMS.SET" with (2, x).
    if (!CallCallback || !IsIndexed) return;
    TfsParams params(FParams.size() + 1);
    for (size_t i = 0; i < FParams.size(); ++i) params[i] = FParams[i]->Value;
    params.back() = value;
    TObject* obj = HostClass ? Instance() : nullptr;
    CallCallback(obj, HostClass, FUpperName + ".SET", params);
}

// --- indexers ----------------------------------------------------------------------------------

TfsArrayHelper::TfsArrayHelper(std::string name, int dimCount, TfsTypeCode typeCode, std::string typeName)
    : TfsCustomHelper(std::move(name), typeCode, std::move(typeName)) {
    // A negative dimCount builds one required and two optional Integer indexes, so one to three
    // indexes are accepted; otherwise exactly dimCount required indexes.
    if (dimCount < 0) {
        AddParam(std::make_unique<TfsParamItem>("", tcInteger, "", false, false));
        AddParam(std::make_unique<TfsParamItem>("", tcInteger, "", true, false));
        AddParam(std::make_unique<TfsParamItem>("", tcInteger, "", true, false));
    } else {
        for (int i = 0; i < dimCount; ++i) AddParam(std::make_unique<TfsParamItem>("", tcInteger, "", false, false));
    }
}

Variant TfsArrayHelper::GetValue() {
    // PrevItem is the array variable; with indexes 3 and 4 on a two-dimensional array the element
    // at (3, 4) is returned.
    const Variant& arr = PrevItem->Value;
    const int d = VarArrayDimCount(arr);
    // Only arrays of one to three dimensions with at least that many index parameters are read;
    // anything else yields Null.
    if (d < 1 || d > 3 || d > ParamCount()) return Variant::Null();
    std::vector<int> idx(static_cast<size_t>(d));
    for (int i = 0; i < d; ++i) idx[size_t(i)] = FParams[size_t(i)]->Value.AsInteger();
    return arr.GetElement(idx);
}

void TfsArrayHelper::SetValue(const Variant& value) {
    Variant& arr = PrevItem->Value;
    const int d = VarArrayDimCount(arr);
    // Arrays outside these limits ignore the write.
    if (d < 1 || d > 3 || d > ParamCount()) return;
    std::vector<int> idx(static_cast<size_t>(d));
    for (int i = 0; i < d; ++i) idx[size_t(i)] = FParams[size_t(i)]->Value.AsInteger();
    arr.PutElement(idx, value);
}

// The string indexer has one Integer index and yields a Char.
TfsStringHelper::TfsStringHelper() : TfsCustomHelper("__StringHelper", tcChar, "") {
    AddParam(std::make_unique<TfsParamItem>("", tcInteger, "", false, false));
}

Variant TfsStringHelper::GetValue() {
    // Indexes count UTF-8 characters from 1, not bytes.
    const std::string s = VarToStr(PrevValue);
    const int64_t index = FParams[0]->Value.AsInt64();
    // Outside the text is a range error, never a read beyond its characters.
    if (index < 1 || index > Utf8Length(s)) throw ERangeError("Range check error");
    return Variant(Utf8FromCodePoint(Utf8CharAt(s, index)));
}

// Replaces one character with the first character of value: "héllo" with index 2 and value "ab"
// replaces the two bytes of é by "a", giving "hallo".
void TfsStringHelper::SetValue(const Variant& value) {
    std::string s = VarToStr(PrevValue);
    const int64_t index = FParams[0]->Value.AsInt64();
    if (index < 1 || index > Utf8Length(s)) throw ERangeError("Range check error");
    const std::string c = VarToStr(value);
    // An empty value leaves the text unchanged.
    if (c.empty()) return;
    size_t pos = 0;
    const std::string first = Utf8FromCodePoint(Utf8Next(c, pos));
    const size_t a = Utf8ByteOffset(s, index), b = Utf8ByteOffset(s, index + 1);
    s.replace(a, b - a, first);
    // The new text goes back through PrevItem's SetValue, which applies its own type and ReadOnly
    // rules; without PrevItem the change is not stored.
    if (PrevItem) PrevItem->SetValue(Variant(std::move(s)));
}

// --- classes -----------------------------------------------------------------------------------

TfsClassVariable::TfsClassVariable(TClass hostClass, std::string ancestorName, TfsScript* ownerScript)
    : TfsCustomVariable(hostClass->ClassName(), tcClass, hostClass->ClassName()), AncestorName(std::move(ancestorName)),
      HostClass(hostClass), OwnerScript(ownerScript) {
    FKind = kClass;
    // The single optional Variant parameter receives a value given with the class name; GetValue
    // returns it, or the class handle when it is Null.
    AddParam(std::make_unique<TfsParamItem>("", tcVariant, "", true, false));
    AddPublishedProperties();
}

TfsClassVariable::~TfsClassVariable() = default;

// Method properties are skipped; the rest are sorted case-insensitively by name, and each becomes
// a helper that reads and writes through type info.
void TfsClassVariable::AddPublishedProperties() {
    std::vector<const TPropInfo*> props;
    for (const TPropInfo* pi : GetPropList(HostClass))
        if (pi->Kind() != tkMethod) props.push_back(pi);
    std::stable_sort(props.begin(), props.end(),
        [](const TPropInfo* a, const TPropInfo* b) { return AnsiCompareText(a->Name(), b->Name()) < 0; });
    for (const TPropInfo* pi : props) {
        TfsTypeCode tc = tcInteger;
        std::string tn;
        switch (pi->Kind()) {
        case tkChar:
        case tkWChar: tc = tcChar; break;
        case tkEnumeration:
            // Boolean is an enumeration in type info, so it is told apart by its type name.
            if (AnsiSameText(pi->PropType()->Name(), "Boolean")) tc = tcBoolean;
            else {
                tc = tcEnum;
                tn = pi->PropType()->Name();
            }
            break;
        case tkFloat: tc = tcFloat; break;
        case tkString: tc = tcString; break;
        case tkSet:
            tc = tcEnum;
            tn = pi->PropType()->Name();
            break;
        case tkClass:
            tc = tcClass;
            tn = pi->PropType()->Name();
            break;
        case tkVariant: tc = tcVariant; break;
        // Other kinds, Integer and Int64 among them, count as Integer.
        default: tc = tcInteger; break;
        }
        auto h = std::make_unique<TfsPropertyHelper>(pi->Name(), tc, tn, HostClass);
        h->ViaTypeInfo = true;
        // A property without a setter cannot be assigned; the builder refuses it.
        h->ReadOnly = pi->IsReadOnly();
        FMembers.push_back(std::move(h));
    }
}

// Searches this class's members, then those of each ancestor found by name in the owning script;
// the first match wins, so a class's own member hides an ancestor's.
TfsCustomHelper* TfsClassVariable::Find(const std::string& name) const {
    const TfsClassVariable* c = this;
    for (int depth = 0; c && depth < 64; ++depth) {
        for (const auto& m : c->FMembers)
            if (AnsiSameText(m->Name, name)) return m.get();
        if (c->AncestorName.empty() || !c->OwnerScript) break;
        TfsClassVariable* next = c->OwnerScript->FindClass(c->AncestorName);
        // A class naming itself as ancestor ends the walk at once; longer cycles end at the depth
        // limit of 64.
        if (next == c) break;
        c = next;
    }
    return nullptr;
}

// Members take the class's HostClass and AddedBy; the return is the member as a method helper, or
// nullptr for a property helper.
TfsMethodHelper* TfsClassVariable::AddMember(std::unique_ptr<TfsCustomHelper> member) {
    member->HostClass = HostClass;
    member->AddedBy = AddedBy;
    FMembers.push_back(std::move(member));
    return dynamic_cast<TfsMethodHelper*>(FMembers.back().get());
}

void TfsClassVariable::AddConstructor(const std::string& syntax, TfsMethodCallEvent callback) {
    // The first word of syntax is dropped, whatever it is, so "constructor Create(AOwner:
    // TObject)" becomes "function Create(AOwner: TObject): Constructor".
    const size_t blank = syntax.find(' ');
    const std::string rest = blank == std::string::npos ? std::string() : syntax.substr(blank + 1);
    auto m = std::make_unique<TfsMethodHelper>("function " + rest + ": Constructor", OwnerScript);
    m->CallCallback = std::move(callback);
    AddMember(std::move(m));
}

void TfsClassVariable::AddMethod(const std::string& syntax, TfsMethodCallEvent callback) {
    auto m = std::make_unique<TfsMethodHelper>(syntax, OwnerScript);
    m->CallCallback = std::move(callback);
    AddMember(std::move(m));
}

void TfsClassVariable::AddProperty(
    const std::string& name, const std::string& typeName, TfsPropGetEvent onGet, TfsPropSetEvent onSet) {
    auto h = std::make_unique<TfsPropertyHelper>(name, fsTypeCodeOfName(OwnerScript, typeName), typeName, HostClass);
    // A property given without a setter is read-only.
    h->ReadOnly = !onSet;
    h->GetCallback = std::move(onGet);
    h->SetCallback = std::move(onSet);
    // A property given here takes the place of the published one of that name: its getter and
    // setter are what the host wants a script to go through (a setter that checks, say).
    for (auto& m : FMembers) {
        auto* published = dynamic_cast<TfsPropertyHelper*>(m.get());
        if (published && published->ViaTypeInfo && AnsiSameText(published->Name, name)) {
            // The replacing helper skips AddMember, so it is given HostClass and AddedBy here.
            h->HostClass = HostClass;
            h->AddedBy = AddedBy;
            m = std::move(h);
            return;
        }
    }
    AddMember(std::move(h));
}

void TfsClassVariable::AddIndexProperty(const std::string& name, const std::string& indexTypes,
    const std::string& resultType, TfsMethodCallEvent callback, bool readOnly) {
    // Builds a declaration from the comma list of index types: "Integer, String" with result
    // Variant becomes "function Name(p0: Integer; p1: String): Variant"; empty entries are
    // skipped.
    std::string params;
    int n = 0;
    size_t start = 0;
    // The loop runs while start <= size so that the entry after the last comma is read too.
    while (start <= indexTypes.size()) {
        size_t comma = indexTypes.find(',', start);
        if (comma == std::string::npos) comma = indexTypes.size();
        const std::string t = Trim(indexTypes.substr(start, comma - start));
        if (!t.empty()) {
            if (n > 0) params += "; ";
            params.append("p").append(std::to_string(n++)).append(": ").append(t);
        }
        start = comma + 1;
    }
    auto m = std::make_unique<TfsMethodHelper>("function " + name + "(" + params + "): " + resultType, OwnerScript);
    m->CallCallback = std::move(callback);
    m->IsIndexed = true;
    m->ReadOnly = readOnly;
    AddMember(std::move(m));
}

void TfsClassVariable::AddDefaultProperty(const std::string& name, const std::string& indexTypes,
    const std::string& resultType, TfsMethodCallEvent callback, bool readOnly) {
    AddIndexProperty(name, indexTypes, resultType, std::move(callback), readOnly);
    // The default property is the member AddIndexProperty has just appended, the last in FMembers.
    DefaultMember = FMembers.back().get();
}

Variant TfsClassVariable::GetValue() {
    TfsParamItem* p = FParams[0].get();
    // The given value is consumed: the parameter is reset to Null after each read, so a later read
    // without a new value returns the class handle again.
    Variant result = p->Value.IsNull() ? Variant(HostClass->Handle()) : p->Value;
    p->Value = Variant::Null();
    return result;
}

// --- type rules --------------------------------------------------------------------------------

TfsTypeCode fsTypeCodeOfName(TfsScript* script, const std::string& typeName) {
    // A null script, or a name the script does not know, gives tcClass.
    TfsCustomVariable* item = script ? script->Find(typeName) : nullptr;
    return item ? item->TypeCode : tcClass;
}

namespace {
// True when the class named right is the class named left or has it among its ancestors, all
// looked up by name in the script; left must name a known class.
bool DescendsFrom(TfsScript* script, const std::string& left, const std::string& right) {
    if (!script || !script->FindClass(left)) return false;
    TfsClassVariable* c = script->FindClass(right);
    for (int depth = 0; c && depth < 64; ++depth) {
        if (AnsiSameText(c->Name, left)) return true;
        if (c->AncestorName.empty()) return false;
        TfsClassVariable* next = script->FindClass(c->AncestorName);
        if (next == c) return false;
        c = next;
    }
    return false;
}
}  // namespace

bool fsAssignCompatible(
    TfsScript* script, const TfsCustomVariable* target, const TfsCustomVariable* source, bool operand) {
    // A Variant source fits any target except a constructor; operand additionally lets a Float
    // source fit an Integer target.
    const TfsTypeCode t = target->TypeCode, s = source->TypeCode;
    if (s == tcVariant && t != tcConstructor) return true;
    switch (t) {
    case tcInteger: return s == tcInteger || s == tcEnum || (operand && s == tcFloat);
    case tcBoolean: return s == tcBoolean;
    case tcFloat: return s == tcInteger || s == tcFloat;
    case tcChar:
    case tcString: return s == tcChar || s == tcString;
    // A class source fits when its class is the target's class or descends from it: a Derived
    // value fits a Base target, not the reverse.
    case tcClass: return s == tcClass && DescendsFrom(script, target->TypeName, source->TypeName);
    case tcArray: return s == tcArray;
    case tcVariant: return true;
    // An Enum target takes Integers, or the same enumeration type by name.
    case tcEnum: return s == tcInteger || (s == tcEnum && AnsiSameText(target->TypeName, source->TypeName));
    default: return false;
    }
}

// Objects travel in variants as their integer handle, and nil becomes 0.
int32_t fsObjectToVariant(const TObject* obj) { return obj ? obj->Handle() : 0; }

TObject* fsVariantToObject(const Variant& value) {
    // Booleans and non-ordinals are never objects; only a handle in 1..INT32_MAX that FromHandle
    // knows yields one, anything else nullptr.
    if (!value.IsOrdinal() || value.VarType() == varBoolean) return nullptr;
    const int64_t h = value.RawInt();
    return (h > 0 && h <= INT32_MAX) ? TObject::FromHandle(int32_t(h)) : nullptr;
}
