#pragma once
// A home of the test's own, laid out as a desktop lays out a user's: HOME and XDG_CONFIG_HOME
// point into a fresh temporary folder whose user-dirs.dirs names the documents folder
// "Dokumenty" (made there). The desktop's opener can be taken away (PATH holds no xdg-open) or
// replaced by a stand-in that notes the file it was given, so that a test decides what the
// system has, whatever is installed. Everything is put back when the object goes.

#include <stdlib.h>
#include <unistd.h>

#include <QtCore/QSettings>
#include <QtCore/QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/Scratch.h"

namespace testhome {

class TUserHome {
public:
    TUserHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "PATH"}) {
            const char* v = ::getenv(name);
            FSaved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
        if (const char* path = ::getenv("PATH")) FOldPath = path;
        // Qt keeps its own settings (a file dialog's last folder) where the user's settings were
        // when it first wrote them: begun in this home, they went on into it after it was gone,
        // making it anew in /tmp. They stay in the settings folder the test program started with.
        const char* config = ::getenv("XDG_CONFIG_HOME");
        const QString settings = config && *config ? QString::fromLocal8Bit(config)
                                                   : QString::fromStdString(scratch::Folder() + "/home/.config");
        for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(f, QSettings::UserScope, settings);
        const std::string home = scratch::MakeFolder("karomil-home");
        Home = home + "/";
        Documents = Home + "Dokumenty/";
        std::filesystem::create_directories(Documents);
        std::filesystem::create_directories(Home + ".config");
        std::ofstream(Home + ".config/user-dirs.dirs")
            << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n";
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Home + ".config").c_str(), 1);
    }
    ~TUserHome() {
        std::error_code ec;
        if (FInData)
            std::filesystem::current_path(
                FOldCurrent.empty() ? std::filesystem::path(scratch::Folder()) : FOldCurrent, ec);
        for (const auto& [name, value] : FSaved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(Home, ec);
    }
    TUserHome(const TUserHome&) = delete;
    TUserHome& operator=(const TUserHome&) = delete;

    // The current folder becomes "<home>/data/", as the program runs in its data folder; the
    // old one comes back (an earlier test may have left none).
    std::string RunInDataFolder() {
        std::error_code ec;
        FOldCurrent = std::filesystem::current_path(ec);
        FInData = true;
        std::filesystem::create_directories(Home + "data");
        std::filesystem::current_path(Home + "data");
        return Home + "data/";
    }
    // PATH holds one folder with every program of the old PATH but the opener: no opener in
    // the system, while the tests' own tools (xdotool ...) are still found.
    void WithoutOpener() { UseBin("bin-without-opener"); }
    // The same, with an xdg-open that writes the file it is given into a note.
    void WithStandInOpener() {
        const std::string bin = UseBin("bin-stand-in-opener");
        const std::string script = bin + "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << Note() << ".part'\n/bin/mv '" << Note()
                              << ".part' '" << Note() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // What the stand-in opener was given; empty until it ran.
    std::string Opened() const {
        std::ifstream in(Note());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Home, Documents;  // each with a trailing "/"

private:
    std::string Note() const { return Home + "opened.txt"; }
    std::string UseBin(const std::string& name) {
        namespace fs = std::filesystem;
        const std::string bin = Home + name + "/";
        fs::create_directories(bin);
        // The first of a name along the old PATH wins, as the shell finds it.
        const std::string& folders = FOldPath;
        for (size_t start = 0; start <= folders.size();) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            start = end + 1;
            std::error_code ec;
            if (folder.empty() || !fs::is_directory(folder, ec)) continue;
            for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
                const std::string program = e.path().filename().string();
                if (program == "xdg-open" || fs::exists(fs::symlink_status(bin + program))) continue;
                fs::create_symlink(e.path(), bin + program, ec);
            }
        }
        ::setenv("PATH", bin.c_str(), 1);
        return bin;
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
    std::string FOldPath;
    std::filesystem::path FOldCurrent;
    bool FInData = false;
};

}  // namespace testhome
