#include "script/RunWatch.h"

#include <unistd.h>

#include <cstdio>

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/SysUtils.h"
#include "script/FileAccess.h"
#include "script/Interpreter.h"


TfsRunLimits& fsDefaultRunLimits() {
    static TfsRunLimits limits;
    return limits;
}

TfsRunWatch::TfsRunWatch(std::string templateName, std::function<bool()> poll, TfsRunLimits limits)
    : FTemplateName(std::move(templateName)), FPoll(std::move(poll)), FLimits(limits), FOuter(FCurrent) {
    FCurrent = this;
    // Memory counts from the watch's start (a report's whole preparation): reading it at every
    // event call would cost more than many events do.
    FStartMemory = ResidentMemory();
    Start();
}

TfsRunWatch::~TfsRunWatch() { FCurrent = FOuter; }

int64_t TfsRunWatch::ResidentMemory() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? int64_t(resident) * ::sysconf(_SC_PAGESIZE) : 0;
}

void TfsRunWatch::Start() {
    FStart = FLastPoll = std::chrono::steady_clock::now();
    FCount = 0;
}

void TfsRunWatch::Check() {
    FCount = 0;
    // The poll may run scripts itself (an event of a window); they are not checked again.
    if (FChecking) return;
    TRollback<bool> checking(FChecking, true);
    const auto now = std::chrono::steady_clock::now();
    if (now - FLastPoll < FLimits.PollInterval) return;
    FLastPoll = now;
    if (FPoll && FPoll()) {
        // Stopped by the person: every running script ends at its next statement.
        for (TfsScript* s = fsRunningScript(); s; s = s->Parent) s->Terminate();
        return;
    }
    const std::string name = FTemplateName.empty() ? std::string("bez názvu") : FTemplateName;
    if (now - FStart > FLimits.MaxTime) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(FLimits.MaxTime).count();
        throw EfsScriptLimit("Skript šablony „" + name + "“ běžel déle než " +
            (seconds >= 60 && seconds % 60 == 0 ? std::to_string(seconds / 60) + " min"
                                                : std::to_string(seconds) + " s") +
            " a byl zastaven.");
    }
    if (FStartMemory > 0 && ResidentMemory() - FStartMemory > FLimits.MaxMemoryGrowth)
        throw EfsScriptLimit("Skript šablony „" + name + "“ potřeboval víc než " +
            std::to_string(FLimits.MaxMemoryGrowth >> 20) + " MiB paměti a byl zastaven.");
}
