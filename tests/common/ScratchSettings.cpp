// Linked into every test and fuzz program: the program keeps its settings in a folder of its
// own, made before anything runs and removed when the program ends. Run by ctest, by hand or by
// a fuzzer, a test never writes the settings of whoever runs it: the registry
// ("karomil/registry.ini") and the INI files named without a folder live under
// $XDG_CONFIG_HOME, else ~/.config, and a designer opened there rewrote its recent fonts.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class TScratchSettings {
public:
    TScratchSettings() {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "karomil-settings-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (!made) {
            // No folder of its own: better no test at all than one writing the user's settings.
            std::perror("karomil: no scratch folder for the settings");
            std::abort();
        }
        FFolder = made;
        ::setenv("XDG_CONFIG_HOME", made, 1);
    }
    ~TScratchSettings() {
        std::error_code ec;
        std::filesystem::remove_all(FFolder, ec);
    }
    TScratchSettings(const TScratchSettings&) = delete;
    TScratchSettings& operator=(const TScratchSettings&) = delete;

private:
    std::string FFolder;
};

// Made before the other objects of the program's start (whose code may already read the
// settings) and so removed after them.
const TScratchSettings gScratchSettings __attribute__((init_priority(101)));

}  // namespace
