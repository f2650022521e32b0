// Linked into every test and fuzz program: the program keeps its settings, and everything else it
// writes into a home, in a home of its own, made before anything runs and removed when the
// program ends. Run by ctest, by hand or by a fuzzer, a test never writes the files of whoever
// runs it: the registry ("karomil/registry.ini") and the INI files named without a folder live
// under $XDG_CONFIG_HOME, else ~/.config, and a designer opened there rewrote its recent fonts;
// the start cleans leftovers of saves in ~/Documents/Karomil; the font library and the programs a
// test starts (a window manager) keep caches and logs under ~/.cache.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace {

class TScratchSettings {
public:
    TScratchSettings() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        std::string pattern = ((ec ? fs::path("/tmp") : temp) / "karomil-settings-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        if (!made) Fail();
        FFolder = made;
        const std::string home = FFolder + "/home";
        const std::pair<const char*, std::string> vars[] = {{"HOME", home}, {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"}, {"XDG_CACHE_HOME", home + "/.cache"},
            {"XDG_STATE_HOME", home + "/.local/state"}, {"XDG_RUNTIME_DIR", FFolder + "/run"}};
        for (const auto& [name, folder] : vars) {
            fs::create_directories(folder, ec);
            if (ec) Fail();
            ::setenv(name, folder.c_str(), 1);
        }
        // The runtime folder is its user's alone, or Qt warns and makes one under /tmp instead.
        fs::permissions(FFolder + "/run", fs::perms::owner_all, ec);
    }
    ~TScratchSettings() {
        std::error_code ec;
        std::filesystem::remove_all(FFolder, ec);
    }
    TScratchSettings(const TScratchSettings&) = delete;
    TScratchSettings& operator=(const TScratchSettings&) = delete;

private:
    // No home of its own: better no test at all than one writing the user's files.
    [[noreturn]] void Fail() {
        std::perror("karomil: no scratch home for the test");
        if (!FFolder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(FFolder, ec);
        }
        std::abort();
    }
    std::string FFolder;
};

// Made before the other objects of the program's start (whose code may already read the
// settings) and so removed after them.
const TScratchSettings gScratchSettings __attribute__((init_priority(101)));

}  // namespace
