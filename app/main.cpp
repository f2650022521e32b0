// Karomil: report cards for a school office.

#include <cstdio>

#include "app/Startup.h"
#include "platform/rtl/StartupHeap.h"
#include "platform/rtl/SysUtils.h"

namespace {

// Runs before the libraries the program links initialise, so that the heap is prepared before
// they allocate.
void BeforeLibraries(int, char**, char**) { PrepareStartupHeap(); }

}  // namespace

// The executable's own pre-initialisers run first of all initialisers in the process.
__attribute__((section(".preinit_array"), used)) static void (*const kBeforeLibraries)(
    int, char**, char**) = BeforeLibraries;

int main() {
    try {
        return RunKaromil();
    } catch (const Exception& e) {
        // The last net, after the message loop: say why and end.
        std::fprintf(stderr, "karomil: %s\n", e.Message().c_str());
        return 1;
    }
}
