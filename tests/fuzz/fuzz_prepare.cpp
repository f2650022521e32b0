// Template preparation: a template read by TfrxReport::LoadFromStream and then prepared with no
// datasets, its script and expressions run for a bounded number of statements and a bounded
// time. Load, build and script errors go to the error list or come back as exceptions; the
// report stays usable and is prepared and saved again afterwards.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "FuzzReport.h"
#include "FuzzSupport.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/Exceptions.h"
#include "report/core/frxReport.h"

namespace {
// Not an Exception: a script's try/except must not catch the harness's stop.
struct StepLimit {};
constexpr int kMaxSteps = 20000;
constexpr auto kMaxTime = std::chrono::milliseconds(500);

// Statements that announce nothing (an empty loop body) are stopped by this watchdog.
std::mutex gLock;
TfsScript* gRunning = nullptr;
std::chrono::steady_clock::time_point gStarted;

void Watchdog() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> g(gLock);
        if (gRunning && std::chrono::steady_clock::now() - gStarted > kMaxTime) gRunning->Terminate();
    }
}

struct Started {
    Started() { std::thread(Watchdog).detach(); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Started started;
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
    {
        std::lock_guard<std::mutex> g(gLock);
        gRunning = report.Script();
        gStarted = std::chrono::steady_clock::now();
    }
    try {
        report.PrepareReport();
    } catch (const Exception&) {
        // A failed run is reported by the engine's error list or this exception.
    } catch (const StepLimit&) {
        // The step budget is spent: the run goes no further.
    }
    {
        std::lock_guard<std::mutex> g(gLock);
        gRunning = nullptr;
    }
    TStringStream out;
    report.SaveToStream(&out);
    return 0;
}
