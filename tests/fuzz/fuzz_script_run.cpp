// Compiles a program (the first byte picks the language) and runs it for a bounded number of
// announced statements and a bounded time. A run-time error is the script's own affair; the
// interpreter must not crash.

#include <atomic>
#include <chrono>

#include "FuzzScriptWatch.h"
#include "FuzzSupport.h"
#include "platform/rtl/Exceptions.h"
#include "script/Interpreter.h"

namespace {
constexpr int kMaxSteps = 5000;
constexpr auto kMaxTime = std::chrono::milliseconds(200);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    script::Startup();
    TFuzzScriptWatch::Instance(kMaxTime);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kLanguages[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};
    if (size < 1) return 0;
    TfsScript s;
    s.Parent = fsGlobalUnit();
    s.SetSyntaxType(kLanguages[data[0] % 4]);
    s.OnGetUnit = [](TfsScript*, const std::string&, std::string& text) { text = "\n"; };
    int steps = 0;
    s.OnRunLine = [&steps](TfsScript*, const std::string&, const std::string&) {
        if (++steps > kMaxSteps) throw StepLimit();
    };
    s.GetLines()->SetText(FuzzText(data + 1, size - 1));
    if (!s.Compile()) return 0;
    TFuzzScriptWatch::Instance(kMaxTime).Watch(&s);
    try {
        s.Execute();
    } catch (const Exception&) {
        // A run-time error of the script: what it recovers is the harness's next input.
    } catch (const StepLimit&) {
        // The step budget is spent: the program runs on no further.
    }
    TFuzzScriptWatch::Instance(kMaxTime).Watch(nullptr);
    return 0;
}
