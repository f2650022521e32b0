// TfsScript, the component: its table of items, the registration of host types, classes and
// values, and the compiling (through the builder) and running of its text. Apart from the object
// model (Interpreter.cpp) because compiling and running reach the builder and the statements,
// which themselves are built on that model.
#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "script/Builder.h"
#include "script/Expression.h"
#include "script/FileAccess.h"
#include "script/Interpreter.h"
#include "script/ScriptTools.h"
#include "script/Statements.h"

KAROMIL_IMPLEMENT_CLASS_WITH_PROPS(
    TfsScript, TComponent, { p.Prop("SyntaxType", &Self::GetSyntaxType, &Self::SetSyntaxType); })

namespace {
// Keys are the upper-cased name, so Foo and FOO are one item and every lookup ignores case.
std::string FoldKey(const std::string& name) { return AnsiUpperCase(name); }
}  // namespace

// --- TfsScript ---------------------------------------------------------------------------------

TfsScript::TfsScript(TComponent* owner)
    : TComponent(owner), FLines(std::make_unique<TStringList>()),
      FMainStatement(std::make_unique<TfsStatement>(this, "", "")), FCodeLines(std::make_unique<TStringList>()) {
    // Each new script, also a procedure's local scope or Evaluate's temporary one, starts with
    // these two helper items.
    AddItem("__StringHelper", std::make_unique<TfsStringHelper>());
    AddItem("__ArrayHelper", std::make_unique<TfsArrayHelper>("__ArrayHelper", -1, tcVariant, ""));
}

TfsScript::~TfsScript() {
    Clear();
    FMainStatement.reset();
}

void TfsScript::SetLines(TStrings* lines) {
    FLines->Clear();
    if (lines)
        for (int i = 0; i < lines->Count(); ++i) FLines->Add(lines->Strings(i));
}

// Binary search over FItems, which Insert keeps sorted by key; gives the first index whose key is
// not below `key`, or the size when all are below.
size_t TfsScript::LowerBound(const std::string& key) const {
    auto it = std::lower_bound(
        FItems.begin(), FItems.end(), key, [](const Entry& e, const std::string& k) { return e.Key < k; });
    return size_t(it - FItems.begin());
}

TfsCustomVariable* TfsScript::Insert(const std::string& name, TfsCustomVariable* item, bool owned) {
    std::string key = FoldKey(name);
    const size_t at = LowerBound(key);
    // A duplicate key is refused with nullptr and the existing entry stays; with owned false the
    // caller keeps the item, as a procedure's parameters are.
    if (at < FItems.size() && FItems[at].Key == key) return nullptr;
    FItems.insert(FItems.begin() + ptrdiff_t(at), Entry{std::move(key), item, owned});
    return item;
}

TfsCustomVariable* TfsScript::AddItem(const std::string& name, std::unique_ptr<TfsCustomVariable> item) {
    // A refused item is freed here instead of leaking.
    if (!Insert(name, item.get(), true)) return nullptr;
    TfsCustomVariable* p = item.release();
    // The item takes the script's AddedBy, which RemoveItems later matches; during Compile it is
    // also logged so a failed compile can take it back.
    p->AddedBy = AddedBy;
    if (FCompileLog) FCompileLog->push_back(p);
    return p;
}

TfsCustomVariable* TfsScript::AddUnnamed(std::unique_ptr<TfsCustomVariable> item) {
    item->AddedBy = AddedBy;
    FUnnamed.push_back(std::move(item));
    if (FCompileLog) FCompileLog->push_back(FUnnamed.back().get());
    return FUnnamed.back().get();
}

// Neither branch frees the item: a named entry is only erased and an unnamed one is released
// first, so the caller must free or already own it.
void TfsScript::Remove(TfsCustomVariable* item) {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Item == item) {
            FItems.erase(FItems.begin() + ptrdiff_t(i));
            return;
        }
    for (size_t i = 0; i < FUnnamed.size(); ++i)
        if (FUnnamed[i].get() == item) {
            (void)FUnnamed[i].release();
            FUnnamed.erase(FUnnamed.begin() + ptrdiff_t(i));
            return;
        }
}

TfsCustomVariable* TfsScript::FindLocal(const std::string& name) const {
    const std::string key = FoldKey(name);
    const size_t at = LowerBound(key);
    return (at < FItems.size() && FItems[at].Key == key) ? FItems[at].Item : nullptr;
}

// Walks from this scope out through each Parent; the first scope holding the key wins, so a local
// item hides an outer one of the same name.
TfsCustomVariable* TfsScript::Find(const std::string& name) const {
    const std::string key = FoldKey(name);
    for (const TfsScript* s = this; s; s = s->Parent) {
        const size_t at = s->LowerBound(key);
        if (at < s->FItems.size() && s->FItems[at].Key == key) return s->FItems[at].Item;
    }
    return nullptr;
}

TfsClassVariable* TfsScript::FindClass(const std::string& name) const {
    TfsCustomVariable* item = Find(name);
    return item && item->ItemKind() == TfsCustomVariable::kClass ? static_cast<TfsClassVariable*>(item) : nullptr;
}

// Only owned entries are deleted; items inserted with owned false belong to someone else.
void TfsScript::FreeEntry(Entry& e) {
    if (e.Owned) delete e.Item;
    e.Item = nullptr;
}

void TfsScript::ClearStatements() {
    FMainStatement->Clear();
    FCodeLines->Clear();
}

void TfsScript::Clear() {
    // Statements refer to items: they go first.
    ClearStatements();
    std::vector<Entry> items;
    items.swap(FItems);
    // The items were swapped out first, so FItems is already empty while their destructors run.
    for (auto& e : items) FreeEntry(e);
    FUnnamed.clear();
}

void TfsScript::RemoveItems(const void* owner) {
    // Walks backwards so an erase never skips the next entry; the entry is copied before the erase
    // so it can still be freed.
    for (size_t i = FItems.size(); i-- > 0;) {
        if (FItems[i].Item->AddedBy != owner) continue;
        Entry e = FItems[i];
        FItems.erase(FItems.begin() + ptrdiff_t(i));
        FreeEntry(e);
    }
    for (size_t i = FUnnamed.size(); i-- > 0;)
        if (FUnnamed[i]->AddedBy == owner) FUnnamed.erase(FUnnamed.begin() + ptrdiff_t(i));
}

void TfsScript::ClearItems(const void* owner) {
    ClearStatements();
    RemoveItems(owner);
}

// --- registration ------------------------------------------------------------------------------

void TfsScript::AddType(const std::string& typeName, TfsTypeCode typeCode) {
    // Find looks through parent scopes too, so a name known anywhere outward is not registered
    // again.
    if (Find(typeName)) return;
    AddItem(typeName, std::make_unique<TfsTypeVariable>(typeName, typeCode));
}

TfsClassVariable* TfsScript::AddClass(TClass hostClass, const std::string& ancestorName) {
    // A null class, or one whose name is already known, registers nothing and returns nullptr.
    if (!hostClass || Find(hostClass->ClassName())) return nullptr;
    auto c = std::make_unique<TfsClassVariable>(hostClass, ancestorName, this);
    // Only an ancestor registered before this class passes on its DefaultMember.
    if (TfsClassVariable* ancestor = FindClass(ancestorName)) c->DefaultMember = ancestor->DefaultMember;
    return static_cast<TfsClassVariable*>(AddItem(hostClass->ClassName(), std::move(c)));
}

void TfsScript::AddConst(const std::string& name, const std::string& typeName, const Variant& value) {
    if (Find(name)) return;
    auto v = std::make_unique<TfsVariable>(name, fsTypeCodeOfName(this, typeName), typeName);
    v->Value = value;
    v->ReadOnly = true;
    AddItem(name, std::move(v));
}

void TfsScript::AddVariable(const std::string& name, const std::string& typeName, const Variant& value) {
    if (Find(name)) return;
    auto v = std::make_unique<TfsVariable>(name, fsTypeCodeOfName(this, typeName), typeName);
    v->Value = value;
    AddItem(name, std::move(v));
}

void TfsScript::AddObject(const std::string& name, TObject* obj) {
    AddVariable(name, obj ? obj->ClassName() : std::string("TObject"), Variant(fsObjectToVariant(obj)));
}

namespace {
// Registers the type, then one read-only item per comma-separated, trimmed name; empty names take
// no value. For "a, ,b" a is 0 and b is 1, or as set bits 1 and 2.
void AddEnumItems(TfsScript* script, const std::string& typeName, const std::string& names, bool bits) {
    auto type = std::make_unique<TfsVariable>(typeName, tcEnum, typeName);
    script->AddItem(typeName, std::move(type));
    int n = 0;
    size_t start = 0;
    while (start <= names.size()) {
        size_t comma = names.find(',', start);
        if (comma == std::string::npos) comma = names.size();
        const std::string name = Trim(names.substr(start, comma - start));
        if (!name.empty()) {
            auto v = std::make_unique<TfsVariable>(name, tcEnum, typeName);
            v->Value = bits ? Variant(int64_t(1) << n) : Variant(n);
            v->ReadOnly = true;
            script->AddItem(name, std::move(v));
            ++n;
        }
        start = comma + 1;
    }
}
}  // namespace

void TfsScript::AddEnum(const std::string& typeName, const std::string& names) {
    AddEnumItems(this, typeName, names, false);
}

void TfsScript::AddEnumSet(const std::string& typeName, const std::string& names) {
    AddEnumItems(this, typeName, names, true);
}

TfsMethodHelper* TfsScript::AddMethod(const std::string& syntax, TfsMethodCallEvent callback,
    const std::string& category, const std::string& description) {
    auto m = std::make_unique<TfsMethodHelper>(syntax, this);
    m->CallCallback = std::move(callback);
    m->Category = category;
    // The item is registered under the helper's own Name, and an empty description falls back to
    // it; a duplicate name frees the helper and returns nullptr.
    m->Description = description.empty() ? m->Name : description;
    const std::string name = m->Name;
    return static_cast<TfsMethodHelper*>(AddItem(name, std::move(m)));
}

// --- compiling and running ---------------------------------------------------------------------

bool TfsScript::Compile() {
    // All three error fields start clear, so no stale unit name survives a later error.
    ErrorMsg.clear();
    ErrorPos.clear();
    ErrorUnit.clear();
    TfsILParser parser(*this);
    parser.LoadGrammar(FSyntaxType);
    std::string text;
    // Every line, the last included, ends in CR LF in the parsed text.
    for (int i = 0; i < FLines->Count(); ++i) text += FLines->Strings(i) + "\r\n";
    // The statement count before the build marks where a failed compile truncates back to.
    const int statementCount = FMainStatement->Count();
    std::vector<TfsCustomVariable*> log;
    {
        // While the build runs, AddItem and AddUnnamed record each new item in `log`; the previous
        // log pointer returns when the block ends, also on an error.
        TRollback<std::vector<TfsCustomVariable*>*> logging(FCompileLog, &log);
        // The builder runs only on text the parser accepted; success is judged solely by ErrorMsg
        // staying empty.
        if (parser.BuildIL(text)) {
            TfsProgramBuilder builder(parser, *this);
            builder.BuildProgram();
        }
    }
    if (ErrorMsg.empty()) {
        ErrorPos.clear();
        return true;
    }
    // A failed compile takes back what it registered, so the same text can be compiled again
    // (the report compiles each new expression as a new function into one script).
    FMainStatement->Truncate(statementCount);
    // Newest items go first. A named item is removed and then deleted, since Remove frees nothing;
    // erasing an unnamed one frees it.
    for (size_t i = log.size(); i-- > 0;) {
        TfsCustomVariable* item = log[i];
        bool named = false;
        for (auto& e : FItems)
            if (e.Item == item) named = true;
        if (named) {
            Remove(item);
            delete item;
        } else {
            for (size_t k = 0; k < FUnnamed.size(); ++k)
                if (FUnnamed[k].get() == item) {
                    FUnnamed.erase(FUnnamed.begin() + ptrdiff_t(k));
                    break;
                }
        }
    }
    return false;
}

void TfsScript::Execute() {
    TfsRunningScriptScope running(this);
    ExitFlag = false;
    Terminated = false;
    // MainProgram stays set after the run, so a procedure's Activate finds this script as the main
    // program and moves its RunningScope.
    MainProgram = true;
    // The flags are cleared on every exit, also by an error, so the next run is not stopped at
    // once.
    auto done = OnScopeExit([this] {
        ExitFlag = false;
        Terminated = false;
    });
    FMainStatement->Execute();
}

Variant TfsScript::RunProcedure(TfsCustomVariable* item, const Variant* params, int count, Variant* back) {
    // A null item or anything but a procedure yields Null without running.
    if (!item || item->ItemKind() != TfsCustomVariable::kProc) return Variant::Null();
    auto* proc = static_cast<TfsProcVariable*>(item);
    // A call that re-enters a running procedure keeps the running activation's locals.
    std::vector<Variant> saved;
    const bool reentry = proc->Running;
    // The running activation's locals are saved before the parameters are overwritten.
    if (reentry) proc->SaveLocals(saved);
    // Extra values are ignored and missing ones leave those parameters as they were: 3 values for
    // 2 parameters set 2.
    const int n = std::min(count, proc->ParamCount());
    for (int i = 0; i < n; ++i) proc->ParamAt(i)->SetValue(params[i]);
    // After the var parameters are read back, also when the call raises.
    auto restore = OnScopeExit([&] {
        if (reentry) proc->RestoreLocals(saved);
    });
    Variant result = proc->GetValue();
    // Var results are read before the restore runs, so `back` holds this call's values, not the
    // saved ones.
    if (back)
        for (int i = 0; i < n; ++i) back[i] = proc->ParamAt(i)->Value;
    return result;
}

Variant TfsScript::CallFunction(const std::string& name, const Variant& params) {
    std::vector<Variant> list;
    // Only the first dimension, from its low to its high bound, is read; a value that is no array
    // passes no arguments, and FindLocal searches this script alone.
    if (params.IsArray()) {
        const int lo = VarArrayLowBound(params, 1), hi = VarArrayHighBound(params, 1);
        for (int i = lo; i <= hi; ++i) list.push_back(params.GetElement({i}));
    }
    return RunProcedure(FindLocal(name), list.data(), int(list.size()), nullptr);
}

Variant TfsScript::CallFunction(const std::string& name, const std::vector<Variant>& params) {
    return RunProcedure(FindLocal(name), params.data(), int(params.size()), nullptr);
}

Variant TfsScript::CallFunctionVar(const std::string& name, Variant& params) {
    TfsCustomVariable* item = FindLocal(name);
    if (!item || item->ItemKind() != TfsCustomVariable::kProc) return Variant::Null();
    std::vector<Variant> list;
    int lo = 0;
    if (params.IsArray()) {
        lo = VarArrayLowBound(params, 1);
        const int hi = VarArrayHighBound(params, 1);
        for (int i = lo; i <= hi; ++i) list.push_back(params.GetElement({i}));
    }
    std::vector<Variant> back(list.size());
    Variant result = RunProcedure(item, list.data(), int(list.size()), back.data());
    const int n = std::min(int(list.size()), item->ParamCount());
    // Values go back to the same positions: with low bound 1 and two parameters, back[0] goes to
    // element 1 and back[1] to element 2; further elements keep their values.
    for (int i = 0; i < n; ++i) params.PutElement({lo + i}, back[size_t(i)]);
    return result;
}

Variant TfsScript::Evaluate(const std::string& expr, bool* isError) {
    Variant result = Variant::Null();
    if (isError) *isError = false;
    // Through the temporary script's Parent the expression sees the running procedure's scope when
    // one is set, else this script's items.
    TfsScript* scope = RunningScope ? RunningScope : this;
    TfsScript temp;
    temp.Parent = scope;
    temp.SetSyntaxType("PascalScript");
    // The expression's own statements announce no lines.
    TRollback<TfsRunLineHook> quiet(OnRunLine, nullptr);
    // The expression becomes the result of a one-line function in a temporary PascalScript
    // program; the temporary script and its items go when this returns.
    temp.GetLines()->Add("function __f__: Variant; begin Result := " + expr + " end; begin end.");
    if (temp.Compile()) {
        result = temp.FindLocal("__f__")->GetValue();
    } else {
        // A compile error comes back as the result value, its message text, with *isError set.
        result = Variant(temp.ErrorMsg);
        if (isError) *isError = true;
    }
    return result;
}

// Stops this script and, through each procedure's local scope, the procedures nested within it,
// recursively.
void TfsScript::Terminate() {
    ExitFlag = true;
    Terminated = true;
    for (const auto& e : FItems)
        if (e.Item->ItemKind() == TfsCustomVariable::kProc)
            static_cast<TfsProcVariable*>(e.Item)->LocalScript()->Terminate();
}

void TfsScript::AddCodeLine(const std::string& unitName, const std::string& sourcePos) {
    // FCodeLines holds one entry per unit, as name= followed by line numbers each ended by a
    // comma; the unnamed unit's entry is the first one beginning with =.
    int index = FCodeLines->IndexOfName(unitName);
    if (unitName.empty()) {
        index = -1;
        for (int i = 0; i < FCodeLines->Count(); ++i)
            if (FCodeLines->Strings(i).rfind("=", 0) == 0) {
                index = i;
                break;
            }
    }
    if (index < 0) index = FCodeLines->Add(unitName + "=");
    const std::string line = sourcePos.substr(0, sourcePos.find(':'));
    std::string entry = FCodeLines->Strings(index);
    // Whole items are compared: line 2 is not listed because line 12 is.
    std::string list(",");
    list.append(entry, entry.find('=') + 1, std::string::npos);
    std::string item(",");
    item.append(line).append(",");
    if (list.find(item) == std::string::npos) FCodeLines->SetStrings(index, entry + line + ",");
}

bool TfsScript::IsExecutableLine(int line, const std::string& unitName) const {
    for (int i = 0; i < FCodeLines->Count(); ++i) {
        const std::string entry = FCodeLines->Strings(i);
        const size_t eq = entry.find('=');
        // Unit names match without regard to case, and the first matching entry decides.
        if (eq == std::string::npos || !AnsiSameText(entry.substr(0, eq), unitName)) continue;
        std::string list(",");
        list.append(entry, eq + 1, std::string::npos);
        std::string item(",");
        item.append(std::to_string(line)).append(",");
        return list.find(item) != std::string::npos;
    }
    return false;
}

bool TfsScript::GetUnitSource(const std::string& unitName, std::string& unitText) {
    // Without a handler unitText is left untouched; an empty text from the handler counts as not
    // found.
    if (!OnGetUnit) return false;
    unitText.clear();
    OnGetUnit(this, unitName, unitText);
    return !unitText.empty();
}
