#include "platform/gui/FontWarmUp.h"

#include <dlfcn.h>

#include <system_error>
#include <thread>

#include "platform/rtl/Shutdown.h"

namespace {

// Joined at the latest when the process ends, whichever way it ends.
struct TReader {
    std::thread Thread;
    ~TReader() {
        if (Thread.joinable()) Thread.join();
    }
};

std::thread& Reader() {
    static TReader r;
    return r.Thread;
}

}  // namespace

void StartFontWarmUp() {
    std::thread& reader = Reader();
    if (reader.joinable()) return;
    static bool started = false;
    if (started) return;
    // The font library comes with Qt's own: looked up rather than linked, so the program needs
    // nothing more to build. The library is safe to start from any thread; Qt, asking at the
    // same moment, would read its own copy and use whichever is done first.
    using TInit = int (*)();
    auto init = reinterpret_cast<TInit>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!init) return;
    try {
        reader = std::thread([init] { init(); });
    } catch (const std::system_error&) {
        return;  // no thread to spare: the configuration is read at the first text instead
    }
    started = true;
    AddShutdownHook(FinishFontWarmUp);
}

void FinishFontWarmUp() noexcept {
    std::thread& reader = Reader();
    if (reader.joinable()) reader.join();
}
