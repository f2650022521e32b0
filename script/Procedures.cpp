// The script's procedures and functions: their local scope, a call's frame (arguments in, var
// parameters back, the locals saved across a re-entered call) and the bounds of recursion.
// Apart from the object model (Interpreter.cpp) because a call evaluates expressions and runs
// statements, which themselves are built on that model.
#include <sys/resource.h>

#include <algorithm>
#include <new>

#include "platform/rtl/ScopeGuard.h"
#include "script/Expression.h"
#include "script/FileAccess.h"
#include "script/Interpreter.h"
#include "script/ScriptTools.h"
#include "script/Statements.h"

// --- procedures --------------------------------------------------------------------------------

TfsProcVariable::TfsProcVariable(
    std::string name, TfsTypeCode typeCode, std::string typeName, TfsScript* parent, bool isFunction)
    : TfsCustomVariable(std::move(name), typeCode, std::move(typeName)), IsFunction(isFunction),
      FLocal(std::make_unique<TfsScript>()) {
    FKind = kProc;
    ReadOnly = true;
    FLocal->Parent = parent;
    FLocal->AddedBy = parent ? parent->AddedBy : nullptr;
    if (isFunction) {
        auto result = std::make_unique<TfsVariable>("Result", TypeCode, TypeName);
        if (TypeCode == tcString || TypeCode == tcChar)
            result = std::make_unique<TfsStringVariable>("Result", TypeCode, TypeName);
        result->Value = Variant::Null();
        Linked = FLocal->AddItem("Result", std::move(result));
    }
}

TfsProcVariable::~TfsProcVariable() {
    for (const auto& p : FParams) FLocal->Remove(p.get());
    FLocal.reset();
}

void TfsProcVariable::RegisterParam(TfsParamItem* param) { FLocal->Insert(param->Name, param, false); }

void TfsProcVariable::ListLocals() const {
    FLocalsListed = true;
    for (const auto& e : FLocal->FItems) {
        const Kind k = e.Item->ItemKind();
        if (k == kVariable || k == kParam) FLocals.push_back(e.Item);
    }
    for (const auto& p : FParams) {
        FFrameItems.push_back(p.get());
        FAnyByRef |= p->ByRef;
    }
    if (Linked) FFrameItems.push_back(Linked);
    for (TfsCustomVariable* v : FLocals)
        if (std::find(FFrameItems.begin(), FFrameItems.end(), v) == FFrameItems.end()) FFrameItems.push_back(v);
}

void TfsProcVariable::SaveLocals(std::vector<Variant>& out) const {
    out.clear();
    for (TfsCustomVariable* v : Locals()) out.push_back(v->Value);
}

void TfsProcVariable::RestoreLocals(std::vector<Variant>& saved) const noexcept {
    // Moving allocates nothing, so this may run while an error unwinds (locals are listed by
    // the save before it).
    const auto& locals = Locals();
    for (size_t i = 0; i < locals.size() && i < saved.size(); ++i) locals[i]->Value = std::move(saved[i]);
}

namespace {
// Procedure calls now running, across all scripts (they run on the one GUI thread), and the
// stack address where the outermost of them began.
int gCallDepth = 0;
uintptr_t gStackBase = 0;
// Far deeper than any script's own recursion goes. Each level may also hold a deep
// expression, so the stack the calls have taken is bounded too: half of the stack the process
// was given (4 MB of the usual 8 MB; a sanitized build, whose frames are several times larger,
// is run with more).
constexpr int kMaxCallDepth = 500;
uintptr_t MaxStackUse() noexcept {
    static const uintptr_t budget = [] {
        rlimit limit{};
        if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return uintptr_t(4u << 20);
        return uintptr_t(limit.rlim_cur / 2);
    }();
    return budget;
}
}  // namespace

// Inline: the calls of Call run it without a call of their own.
[[gnu::always_inline]] inline void TfsProcVariable::Activate(bool resetResult, bool reentered) {
    // Sound: a procedure that calls itself without end stops with a run-time error instead of
    // overflowing the process's stack.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (!reentered && gCallDepth == 0) gStackBase = here;  // a re-entered one runs inside a call
    if (gCallDepth >= kMaxCallDepth || (here < gStackBase && gStackBase - here > MaxStackUse()))
        throw Exception(SStackOverflow);
    TRollback depth(gCallDepth, gCallDepth + 1);
    TfsRunningScriptScope running(FLocal.get());
    const bool wasRunning = reentered || Running;
    Running = true;
    // When no main program is marked (a report calling its cached functions), the running
    // scope is left alone instead of dereferencing nothing.
    // A script stays the main program once it has run as one, so the scope found is kept.
    TfsScript* main = FMainScript;
    if (!main) {
        for (TfsScript* s = FLocal.get(); s; s = s->Parent)
            if (s->MainProgram) {
                main = s;
                break;
            }
        FMainScript = main;
    }
    TfsScript* savedScope = main ? main->RunningScope : nullptr;
    if (main) main->RunningScope = FLocal.get();
    FLocal->ExitFlag = false;
    FLocal->Terminated = false;
    // Every call starts with an unassigned Result instead of the previous call's value.
    if (Linked && resetResult) {
        Variant unassigned = Variant::Null();
        Linked->Value.Swap(unassigned);
    }
    auto restore = OnScopeExit([&] {
        FLocal->ExitFlag = false;
        FLocal->Terminated = false;
        if (main) main->RunningScope = savedScope;
        Running = wasRunning;
    });
    FLocal->MainStatement()->RunList();  // the body is a plain list
}

namespace {
// Room for a call's values, built in place one by one; only the ones built are destroyed.
class VariantFrame {
public:
    // `capacity` values at most; a few fit on the stack, so a usual call allocates nothing.
    explicit VariantFrame(size_t capacity) {
        FData = capacity > kInline ? static_cast<Variant*>(::operator new(capacity * sizeof(Variant)))
                                   : reinterpret_cast<Variant*>(FStorage);
    }
    ~VariantFrame() {
        for (size_t i = 0; i < FCount; ++i) FData[i].~Variant();
        if (FData != reinterpret_cast<Variant*>(FStorage)) ::operator delete(FData);
    }
    VariantFrame(const VariantFrame&) = delete;
    VariantFrame& operator=(const VariantFrame&) = delete;
    // The value `make` returns, built in its place.
    template <class Make>
    void Emplace(Make&& make) {
        new (&FData[FCount]) Variant(make());
        ++FCount;
    }
    void Add(const Variant& v) {
        new (&FData[FCount]) Variant(v);
        ++FCount;
    }
    Variant& operator[](size_t i) noexcept { return FData[i]; }
    size_t Count() const noexcept { return FCount; }

private:
    static constexpr size_t kInline = 6;
    alignas(Variant) unsigned char FStorage[kInline * sizeof(Variant)];
    Variant* FData;
    size_t FCount = 0;
};

// Puts the frame's values in place of the locals for a re-entered procedure's call, and the
// running activation's values back when the call ends, also by an error.
class ActivationSwap {
public:
    ActivationSwap(TfsCustomVariable* const* items, Variant* frame, size_t count) noexcept
        : FItems(items), FFrame(frame), FCount(count) {
        Trade();
    }
    ~ActivationSwap() { Trade(); }
    ActivationSwap(const ActivationSwap&) = delete;
    ActivationSwap& operator=(const ActivationSwap&) = delete;

private:
    void Trade() noexcept {
        for (size_t i = 0; i < FCount; ++i) FItems[i]->Value.Swap(FFrame[i]);
    }
    TfsCustomVariable* const* FItems;
    Variant* FFrame;
    size_t FCount;
};

}  // namespace

Variant TfsProcVariable::Call(const std::vector<std::unique_ptr<TfsExpression>>& args, bool resultUsed) {
    const int np = ParamCount();
    const std::vector<TfsCustomVariable*>& items = FrameItems();  // also finds FAnyByRef
    if (!Running) {
        VariantFrame values{size_t(np)};
        // All arguments are evaluated before any parameter is set: an argument may read the
        // parameter it is passed to.
        for (int k = 0; k < np; ++k) values.Emplace([&] { return args[size_t(k)]->Evaluate(); });
        for (int k = 0; k < np; ++k) Param(k)->Value = std::move(values[size_t(k)]);
        ResultUsed = resultUsed;
        Activate(true, false);
        Variant result = Linked ? Linked->Value : Variant::Null();
        if (FAnyByRef) WriteBack(args);
        return result;
    }
    // A re-entered procedure shares its locals with the running activation, which gets them
    // back after the call. The frame holds the new activation's values (the arguments, no
    // Result, the other locals as they are) and trades places with the locals for the call.
    const size_t n = items.size();
    VariantFrame frame{n};
    for (int k = 0; k < np; ++k) frame.Emplace([&] { return args[size_t(k)]->Evaluate(); });
    size_t i = size_t(np);
    const bool function = Linked != nullptr;
    if (function) {
        frame.Emplace([] { return Variant::Null(); });
        ++i;
    }
    for (; i < n; ++i) frame.Add(items[i]->Value);
    // Also when the call raises: a caller that catches the error goes on with its own locals.
    // (The class library put them back only after a normal return.)
    ActivationSwap swap{items.data(), &frame[0], n};
    ResultUsed = resultUsed;
    Activate(!function, true);
    // The running activation's Result comes back: this one's value is taken, not copied.
    Variant result = Variant::Null();
    if (function) result.Swap(Linked->Value);
    // Var parameters go back before the locals do, as in the general protocol.
    if (FAnyByRef) WriteBack(args);
    return result;
}

Variant TfsProcVariable::Run() {
    Activate(true, false);
    return Linked ? Linked->Value : Variant::Null();
}

void TfsProcVariable::WriteBack(const std::vector<std::unique_ptr<TfsExpression>>& args) {
    for (int k = 0; k < ParamCount(); ++k) {
        TfsParamItem* p = Param(k);
        if (p->ByRef) args[size_t(k)]->SetValue(p->Value);
    }
}
