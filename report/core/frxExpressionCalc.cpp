// The report's side of expressions and scripts: answering names (LookupValue), evaluating
// expression texts (Calc), preparing the script before a run (PrepareScript) with the functions
// it adds (Get, Set, IIF and the aggregates), and calling script procedures for object events.

#include "platform/classes/StringList.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "report/core/frxBands.h"
#include "report/core/frxDataSet.h"
#include "report/core/frxExpression.h"
#include "report/core/frxReport.h"
#include "report/core/frxRes.h"
#include "report/core/frxVariables.h"
#include "script/Interpreter.h"

namespace {

// Deep enough for variables built from other variables, shallow enough to stop a variable
// that refers to itself long before the stack runs out.
constexpr int kMaxLookupDepth = 64;
// This is the message format used when the depth limit is reached. The variable's name fills %s,
// and the same text is both logged and thrown.
const char* const kSelfReference = "Proměnná '%s' odkazuje sama na sebe";

// IIF's truth test: a Boolean is its own value, a number is true when non-zero (2 or -1), and
// anything else, strings and Null included, is false.
bool IsTrue(const Variant& v) {
    if (v.VarType() == varBoolean) return v.AsBoolean();
    if (v.IsNumeric()) return v.AsInt64() != 0;
    return false;
}

// A macro function's argument: its source text, or the declared default when it was left out.
std::string ArgText(const TfsParams& params, size_t index) {
    // A missing or non-string argument gives an empty string, which MacroCallback reads as "not
    // given", so band and flags keep their zero defaults.
    if (index >= params.size() || !params[index].IsString()) return {};
    return Trim(params[index].AsString());
}
}  // namespace

// --- names and expressions ---------------------------------------------------------------------

bool TfrxReport::LookupValue(const std::string& name, Variant& value) {
    // The value is cleared first so that a false return leaves Null. Lookup order is dataset
    // field, system name, OnGetValue, report variable, then script local; the first match wins.
    value = Variant::Null();

    TfrxDataSet* ds = nullptr;
    std::string field;
    GetDatasetAndField(name, ds, field);
    if (ds && !field.empty()) {
        value = ds->GetValue(field);
        // With ConvertNulls, a Null becomes the zero of its field type (0, "" or false); other
        // field types keep Null.
        if (FEngineOptions->ConvertNulls && value.IsNull()) {
            switch (ds->GetFieldType(field)) {
            case fftNumeric: value = Variant(int32_t(0)); break;
            case fftString: value = Variant(std::string()); break;
            case fftBoolean: value = Variant(false); break;
            }
        }
        return true;
    }

    // The case numbers follow the order of names in FSystemNames. For example, with CurPageIndex 4
    // and ReportFirstPage 3, case 2 gives page 2 of the current report and case 3 gives 5.
    switch (FSystemNames->IndexOf(name)) {
    case 0: value = Variant::FromDate(FEngine->StartDate); return true;
    case 1: value = Variant::FromDate(FEngine->StartTime); return true;
    case 2: value = Variant(int32_t(FPreviewPages->CurPageIndex - FPreviewPages->ReportFirstPage + 1)); return true;
    case 3: value = Variant(int32_t(FPreviewPages->CurPageIndex + 1)); return true;
    case 4: value = Variant(int32_t(FEngine->TotalPages - FPreviewPages->ReportFirstPage)); return true;
    case 5: value = Variant(int32_t(FEngine->TotalPages)); return true;
    case 6: value = Variant(FEngine->CurLineNo); return true;
    case 7: value = Variant(FEngine->CurLineNoThrough); return true;
    default: break;
    }

    if (OnGetValue) {
        Variant v;  // Empty: a handler that answers leaves something else, Null included
        OnGetValue(name, v);
        if (!v.IsEmpty()) {
            value = v;
            return true;
        }
    }

    // A non-string variable is returned as it is. A string value is evaluated as an expression,
    // and that evaluation may call LookupValue again.
    if (const int i = FVariables->IndexOf(name); i >= 0) {
        const Variant v = FVariables->GetItem(i)->GetValue();
        if (!v.IsString()) {
            value = v;
            return true;
        }
        // Sound: a variable whose expression leads back to itself is an error line, not an
        // endless descent that ends the program with a stack overflow.
        if (FLookupDepth >= kMaxLookupDepth) {
            const std::string msg = Format(kSelfReference, {Variant(name)});
            ErrorList->Add(msg);
            throw Exception(msg);
        }
        // The guard lowers the depth on every exit, throws included. With the limit of 64, the
        // 65th nested lookup throws.
        ++FLookupDepth;
        auto back = OnScopeExit([this] { --FLookupDepth; });
        value = Calc(v.AsString());
        return true;
    }

    // A script local is used only if it is a variable; otherwise the result is false and value
    // stays Null.
    if (TfsCustomVariable* item = FScript->FindLocal(name); item && item->IsVariable()) {
        value = item->GetValue();
        return true;
    }
    return false;
}

// A plain name answered by LookupValue skips the parser; any other text goes through the
// expression cache in the given script, or in the report's own script by default.
Variant TfrxReport::Calc(const std::string& expr, TfsScript* script) {
    if (!script) script = FScript.get();
    Variant value;
    if (LookupValue(expr, value)) return value;
    std::string error;
    value = FExpressionCache->Calc(expr, error, script);
    if (!error.empty()) {
        // The error is prefixed with the object's name, for example "Memo1: ...", then logged and
        // thrown.
        if (!CurrentObjectName.empty()) error = CurrentObjectName + ": " + error;
        ErrorList->Add(error);
        throw Exception(error);
    }
    return value;
}

void TfrxReport::SetValueVariable(const Variant& value) {
    if (ScriptValueVar) ScriptValueVar->Value = value;
}

// --- script preparation --------------------------------------------------------------------------

bool TfrxReport::PrepareScript() {
    // Everything that refers to the previous script items is cleared before those items are
    // cleared.
    FExpressionCache->Clear();
    FEngine->NotifyList()->Clear();
    ScriptValueVar = nullptr;
    FScript->ClearItems(this);
    FScript->Parent = fsGlobalUnit();  // the global unit may have started after the report
    // Everything registered now is the report's; the stamp is taken off again on every path.
    auto unstamp = OnScopeExit([this] { FScript->AddedBy = nullptr; });
    FScript->AddedBy = this;
    FScript->MainProgram = true;

    // Each component gets BeforeStartReport and is then registered under its name, so the script
    // can use any report object by name.
    TList* all = GetAllObjects();
    for (int i = 0; i < all->Count(); ++i) {
        auto* c = static_cast<TfrxComponent*>(all->Items(i));
        c->BeforeStartReport();
        FScript->AddObject(c->GetName(), c);
    }
    FScript->AddObject("Report", this);
    FScript->AddObject("Engine", FEngine.get());
    FScript->AddObject("Outline", FPreviewPages->Outline.get());
    // Looking up "Value" right after registering it gives SetValueVariable its target.
    FScript->AddVariable("Value", "Variant", Variant::Null());
    ScriptValueVar = FScript->FindLocal("Value");

    FScript->AddMethod("function Get(Name: String): Variant",
        [this](TObject*, TClass, const std::string&, TfsParams& p) { return GetCallback(p); });
    FScript->AddMethod("procedure Set(Name: String; Value: Variant)",
        [this](TObject*, TClass, const std::string&, TfsParams& p) { return SetCallback(p); });
    // IIF and the aggregates share one callback that dispatches on the method name and evaluates
    // the argument texts itself.
    auto macro = [this](TObject*, TClass, const std::string& method, TfsParams& p) { return MacroCallback(method, p); };
    FScript->AddMethod("macrofunction IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", macro);
    for (const char* name : {"SUM", "AVG", "MIN", "MAX"})
        FScript->AddMethod(
            std::string("macrofunction ") + name + "(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
            macro);
    FScript->AddMethod("macrofunction COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", macro);

    FScript->GetLines()->Assign(FScriptText.get());
    FScript->SetSyntaxType(ScriptLanguage);
    // The script may read files beside its template (and units named in its uses clause).
    FScript->FileFolder = FileName.empty() ? std::string() : ExtractFilePath(ExpandFileName(FileName));
    // On failure, the error position and message are logged and false is returned; AddedBy is
    // cleared either way.
    if (FScript->Compile()) return true;
    ErrorList->Add(Format(frxResText("clScrError"), {Variant(FScript->ErrorPos), Variant(FScript->ErrorMsg)}));
    return false;
}

Variant TfrxReport::GetCallback(TfsParams& params) {
    const std::string name = params.empty() ? std::string() : VarToStr(params[0]);
    Variant value;
    if (LookupValue(name, value)) return value;
    // A name such as "SUM(x)" that lookup cannot answer is evaluated as an aggregate expression.
    // Any other unknown name is logged and gives Null without throwing.
    if (const size_t p = name.find('('); p != std::string::npos) {
        const std::string head = AnsiUpperCase(Trim(name.substr(0, p)));
        if (head == "SUM" || head == "MIN" || head == "MAX" || head == "AVG" || head == "COUNT") return Calc(name);
    }
    ErrorList->Add(frxResText("clUnknownVar") + " " + name);
    return Variant::Null();
}

Variant TfrxReport::SetCallback(TfsParams& params) {
    if (params.size() >= 2) FVariables->SetVariable(VarToStr(params[0]), params[1]);
    return Variant::Null();
}

Variant TfrxReport::MacroCallback(const std::string& methodName, TfsParams& params) {
    // Arguments are evaluated in the running script scope, so the running procedure's locals are
    // visible.
    TfsScript* scope = FScript->RunningScope ? FScript->RunningScope : FScript.get();
    const std::string method = AnsiUpperCase(methodName);
    if (method == "IIF") {
        // Only the branch taken is evaluated.
        return IsTrue(Calc(ArgText(params, 0), scope)) ? Calc(ArgText(params, 1), scope)
                                                       : Calc(ArgText(params, 2), scope);
    }
    // A band argument whose value is not a band gives nullptr.
    auto bandAndFlags = [&](size_t first, TfrxBand*& band, int& flags) {
        band = nullptr;
        flags = 0;
        const std::string b = ArgText(params, first), f = ArgText(params, first + 1);
        if (!b.empty()) band = dynamic_cast<TfrxBand*>(fsVariantToObject(Calc(b, scope)));
        if (!f.empty()) flags = Calc(f, scope).AsInteger();
    };
    TfrxBand* band;
    int flags;
    // COUNT has no expression argument, so its band and flags start at index 0; the other
    // aggregates read them at indices 1 and 2.
    if (method == "COUNT") {
        bandAndFlags(0, band, flags);
        return FEngine->GetAggregateValue(method, "", band, flags);
    }
    bandAndFlags(1, band, flags);
    return FEngine->GetAggregateValue(method, ArgText(params, 0), band, flags);
}

// --- script calls of object events ------------------------------------------------------------

void TfrxReport::DoNotifyEvent(TObject* obj, const std::string& eventName, bool runAlways) {
    // Outside a run, a handler is called only when runAlways is set, and then through
    // RunScriptOutsideRun.
    if (eventName.empty() || !(runAlways || FEngine->Running)) return;
    auto call = [&] { FScript->CallFunction(eventName, std::vector<Variant>{Variant(fsObjectToVariant(obj))}); };
    if (FEngine->Running) call();
    else RunScriptOutsideRun(call);
}

void TfrxReport::CallScriptProc(TObject*, const std::string& procName, Variant& params, bool runAlways) {
    if (procName.empty() || !(runAlways || FEngine->Running)) return;
    auto call = [&] { FScript->CallFunctionVar(procName, params); };
    if (FEngine->Running) call();
    else RunScriptOutsideRun(call);
}

void TfrxReport::NotifyBeforePrint(TfrxReportComponent* obj) {
    if (OnBeforePrint) OnBeforePrint(obj);
    DoNotifyEvent(obj, obj->OnBeforePrint);
}

void TfrxReport::NotifyAfterPrint(TfrxReportComponent* obj) {
    if (OnAfterPrint) OnAfterPrint(obj);
    DoNotifyEvent(obj, obj->OnAfterPrint);
}

void TfrxReport::DoPreviewClick(
    TfrxReportComponent* obj, TfrxView* view, TMouseButton button, TShiftState shift, bool& modified) {
    // The script receives the object, the button, the low byte of the shift mask and the modified
    // flag. It can change element 3, which is read back into modified before OnClickObject is
    // called.
    Variant v = VarArrayOf({Variant(fsObjectToVariant(obj)), Variant(int32_t(button)),
        Variant(int32_t(shift.Mask() & 0xFF)), Variant(modified)});
    CallScriptProc(obj, obj->OnPreviewClick, v, true);
    modified = v.GetElement({3}).AsBoolean();
    if (OnClickObject) OnClickObject(view, button, shift, modified);
}
