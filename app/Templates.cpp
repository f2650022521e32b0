#include "app/Templates.h"

#include <filesystem>
#include <system_error>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SaveTemp.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::string& ShippedOverride() {
    static std::string folder;
    return folder;
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(a, ec1), cb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2) return a == b;
    return ca == cb;
}

}  // namespace

std::string ShippedTemplateFolder() {
    return ShippedOverride().empty() ? ProgramDir() : IncludeTrailingPathDelimiter(ShippedOverride());
}

void SetShippedTemplateFolder(const std::string& folder) { ShippedOverride() = folder; }

std::vector<std::string> InstallTemplates(const std::string& shippedFolder, const std::string& dataFolder) {
    std::vector<std::string> copied;
    if (shippedFolder.empty() || dataFolder.empty() || SameFolder(shippedFolder, dataFolder)) return copied;
    std::error_code ec;
    std::filesystem::directory_iterator it(shippedFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& from = it->path();
        if (from.extension() != ".fr3" || !it->is_regular_file(ec)) continue;
        const std::filesystem::path to = std::filesystem::path(dataFolder) / from.filename();
        std::error_code exists;
        // Anything of that name, a link too (or a name that cannot be looked at), stays.
        if (std::filesystem::symlink_status(to, exists).type() != std::filesystem::file_type::not_found) continue;
        // Sound: saved as every file of the program is, beside under a marked name and renamed in
        // one step, so a copy killed half-way leaves no torn template for good (never replaced
        // later), only a leftover the next start removes; and its permissions follow the umask.
        // A copy that fails leaves nothing: the card keeps finding the shipped template.
        try {
            SaveFileSafely(to.string(), [&from](TSaveTempFile& tmp) {
                tmp.KeepExisting();  // one made meanwhile may be the user's
                tmp.CopyFrom(from.string());
            });
            copied.push_back(from.filename().string());
        } catch (const Exception&) {}
    }
    return copied;
}

std::string FindTemplate(const std::string& stored, const std::string& dataFolder, const std::string& shippedFolder) {
    const std::string path = Trim(stored);
    if (path.empty()) return path;
    if (path[0] != '/') {
        const std::string inData = dataFolder + path;
        if (!dataFolder.empty() && FileExists(inData)) return inData;
        return shippedFolder + path;
    }
    // Cards made while the templates were kept beside the program name that place: the
    // user's copy of the template stands in for it.
    if (!dataFolder.empty() && SameFolder(ExtractFilePath(path), shippedFolder)) {
        const std::string inData = dataFolder + ExtractFileName(path);
        if (FileExists(inData)) return inData;
    }
    return path;
}
