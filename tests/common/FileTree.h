#pragma once
// What tests compare of files on disk: a file's bytes, and a whole folder's entries, to show that
// a run made or changed nothing where it must not.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testfs {

// The bytes of `file` ("" when it cannot be read).
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every entry below `root`, links not followed: its kind, mode, and its bytes or link target.
inline std::map<std::string, std::string> Tree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::file_status st = it->symlink_status();
        std::string& entry = tree[it->path().string()];
        entry = std::to_string(int(st.type())) + " " + std::to_string(int(st.permissions())) + " ";
        if (fs::is_symlink(st)) entry += fs::read_symlink(it->path()).string();
        else if (fs::is_regular_file(st)) entry += ReadText(it->path());
    }
    return tree;
}

}  // namespace testfs
