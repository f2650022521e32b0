// The script engine's intermediate program read as XML: a unit named in a uses clause comes
// from OnGetILUnit already in intermediate form, is read as an XML document and built into the
// script. A damaged program is a compile error; a built one runs for a bounded number of
// statements and a bounded time.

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
    const std::string unit = FuzzText(data, size);
    TfsScript s;
    s.Parent = fsGlobalUnit();
    s.SetSyntaxType("PascalScript");
    s.OnGetILUnit = [&unit](TfsScript*, const std::string&, std::string& text) { text = unit; };
    // The unit's source is asked for first: a program that parses, replaced by the one above.
    s.OnGetUnit = [](TfsScript*, const std::string&, std::string& text) { text = "begin end."; };
    int steps = 0;
    s.OnRunLine = [&steps](TfsScript*, const std::string&, const std::string&) {
        if (++steps > kMaxSteps) throw StepLimit();
    };
    s.GetLines()->SetText("uses 'fuzz.pas';\nbegin\nend.\n");
    if (!s.Compile()) return 0;
    TFuzzScriptWatch::Instance(kMaxTime).Watch(&s);
    try {
        s.Execute();
    } catch (const Exception&) {
        // A run-time error of the built program.
    } catch (const StepLimit&) {
        // The step budget is spent.
    }
    TFuzzScriptWatch::Instance(kMaxTime).Watch(nullptr);
    return 0;
}
