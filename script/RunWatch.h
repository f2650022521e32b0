#pragma once
// Bounds on a running script, and the way a person stops one. A template's script that loops
// for ever (`while True do ;`) or grows without end (`s := s + s`) must not take the program
// with it: while a watch is open, every statement counts, and now and then the watch lets the
// window system run (so a Cancel button is heard), asks its owner whether to stop, and
// measures the time and memory the run has taken. A stop request terminates the running
// scripts at their next statement; a run past its bounds raises EfsScriptLimit, whose Czech
// message names the template. Scripts run on the GUI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/rtl/Exceptions.h"

KAROMIL_DECLARE_EXCEPTION(EfsScriptLimit, Exception)

// The bounds of one run of scripts (one main block or one event call from the host).
struct TfsRunLimits {
    std::chrono::milliseconds MaxTime{std::chrono::minutes(3)};
    int64_t MaxMemoryGrowth = int64_t(512) << 20;  // bytes the process may grow by while watched
    std::chrono::milliseconds PollInterval{50};  // how often the window system runs
};

// The bounds every new watch takes; process-wide (tests make them short).
TfsRunLimits& fsDefaultRunLimits();

// While alive, the scripts that run are watched for the template `templateName`. `poll`
// lets the window system run and answers True when the person asked to stop. Watches nest;
// the innermost one counts.
class TfsRunWatch {
public:
    TfsRunWatch(std::string templateName, std::function<bool()> poll, TfsRunLimits limits = fsDefaultRunLimits());
    ~TfsRunWatch();
    TfsRunWatch(const TfsRunWatch&) = delete;
    TfsRunWatch& operator=(const TfsRunWatch&) = delete;

    // Called before every statement: cheap unless a watch is open.
    static void Tick() {
        if (FCurrent && ++FCurrent->FCount >= kStatementsPerCheck) FCurrent->Check();
    }
    // An outermost script run begins (a main block, an event call): its time counts from here.
    static void RunStarts() {
        if (FCurrent) FCurrent->Start();
    }
    // The process's resident memory in bytes (0 where it cannot be read).
    static int64_t ResidentMemory();

private:
    static constexpr int kStatementsPerCheck = 256;
    void Start();
    void Check();

    std::string FTemplateName;
    std::function<bool()> FPoll;
    TfsRunLimits FLimits;
    std::chrono::steady_clock::time_point FStart, FLastPoll;
    int64_t FStartMemory = 0;
    int FCount = 0;
    bool FChecking = false;
    TfsRunWatch* FOuter;
    static inline TfsRunWatch* FCurrent = nullptr;
};
