#include "platform/printing/CupsLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace {

// The library's run-time name: the major version the headers we build with belong to.
constexpr const char* kLibrary = "libcups.so.2";

std::unique_ptr<TCupsApi> Load() {
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        throw Exception(
            std::string("Knihovnu tiskového systému CUPS nelze načíst") + (why ? std::string(": ") + why : ""));
    }
    auto api = std::make_unique<TCupsApi>();
    const char* missing = nullptr;
#define KAROMIL_CUPS_RESOLVE(name)                                      \
    api->name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
    if (!api->name && !missing) missing = #name;
    KAROMIL_CUPS_FUNCTIONS(KAROMIL_CUPS_RESOLVE)
#undef KAROMIL_CUPS_RESOLVE
    if (missing) {
        dlclose(lib);
        throw Exception(std::string("Knihovna tiskového systému CUPS nemá funkci ") + missing + ".");
    }
    // The library stays loaded for the life of the process, as a linked one would.
    return api;
}

}  // namespace

const TCupsApi& Cups() {
    // Printing runs on the GUI thread only; a failed load leaves the pointer empty, so the
    // next call tries again (CUPS may have been installed meanwhile).
    static std::unique_ptr<TCupsApi> api;
    if (!api) api = Load();
    return *api;
}
