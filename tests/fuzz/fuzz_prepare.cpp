// Template preparation: a template read by TfrxReport::LoadFromStream and then prepared with no
// datasets, its script and expressions run for a bounded number of statements and a bounded
// time. Load, build and script errors go to the error list or come back as exceptions; the
// report stays usable and is prepared and saved again afterwards.

#include <atomic>
#include <chrono>

#include "FuzzReport.h"
#include "FuzzScriptWatch.h"
#include "FuzzSupport.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "report/core/frxReport.h"

namespace {
constexpr int kMaxSteps = 20000;
constexpr auto kMaxTime = std::chrono::milliseconds(500);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TfrxReport report(nullptr);
    report.ShowProgress = false;
    TStringStream stream(FuzzText(data, size));
    try {
        report.LoadFromStream(&stream);
    } catch (const Exception&) {
        // A damaged template: the documented answer; what was read is still prepared.
    }
    int steps = 0;
    report.Script()->OnRunLine = [&steps](TfsScript*, const std::string&, const std::string&) {
        if (++steps > kMaxSteps) throw StepLimit();
    };
    TFuzzScriptWatch::Instance(kMaxTime).Watch(report.Script());
    try {
        report.PrepareReport();
    } catch (const Exception&) {
        // A failed run is reported by the engine's error list or this exception.
    } catch (const StepLimit&) {
        // The step budget is spent: the run goes no further.
    }
    TFuzzScriptWatch::Instance(kMaxTime).Watch(nullptr);
    TStringStream out;
    report.SaveToStream(&out);
    return 0;
}
