#pragma once
// Bounds for the harnesses that run scripts: OnRunLine counts statements and throws StepLimit
// past a budget, and a watchdog thread terminates a script that runs past its time, since
// statements that announce nothing (an empty loop body) never reach OnRunLine.

#include <chrono>
#include <mutex>
#include <thread>

#include "script/Interpreter.h"

// Not an Exception: a script's try/except must not catch the harness's stop.
struct StepLimit {};

class TFuzzScriptWatch {
public:
    // The one watch of the process, made with its thread at the first call; it lives until the
    // process ends, as the thread does.
    static TFuzzScriptWatch& Instance(std::chrono::milliseconds maxTime) {
        static TFuzzScriptWatch* const watch = new TFuzzScriptWatch(maxTime);
        return *watch;
    }
    // The script that runs from now on; nullptr once it has ended.
    void Watch(TfsScript* script) {
        std::lock_guard<std::mutex> g(FLock);
        FRunning = script;
        FStarted = std::chrono::steady_clock::now();
    }

private:
    explicit TFuzzScriptWatch(std::chrono::milliseconds maxTime) : FMaxTime(maxTime) {
        std::thread([this] { Run(); }).detach();
    }
    void Run() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard<std::mutex> g(FLock);
            if (FRunning && std::chrono::steady_clock::now() - FStarted > FMaxTime) FRunning->Terminate();
        }
    }
    const std::chrono::milliseconds FMaxTime;
    std::mutex FLock;
    TfsScript* FRunning = nullptr;
    std::chrono::steady_clock::time_point FStarted;
};
