#include "platform/gui/FontWarmUp.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

#include <optional>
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

// A new thread tends to start on its parent's processor, and the two then take turns there for
// milliseconds before one moves. The processors the reading may use: every one allowed but that
// of the thread starting it (the GUI thread); none to change where that is the only one.
std::optional<cpu_set_t> ProcessorsBesideThisOne() {
    const int here = sched_getcpu();
    cpu_set_t allowed;
    if (here < 0 || here >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) == 0) return std::nullopt;
    return allowed;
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
        reader = std::thread([init, elsewhere = ProcessorsBesideThisOne()] {
            // A hint, first of all: a failure leaves the thread where it is.
            if (elsewhere) (void)pthread_setaffinity_np(pthread_self(), sizeof *elsewhere, &*elsewhere);
            init();
        });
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
