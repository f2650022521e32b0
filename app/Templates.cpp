#include "app/Templates.h"

#include <filesystem>
#include <system_error>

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
        if (std::filesystem::exists(to, exists) || exists) continue;
        // A copy that fails leaves nothing half-written behind: the card keeps finding the
        // shipped template.
        std::error_code failed;
        if (std::filesystem::copy_file(from, to, std::filesystem::copy_options::skip_existing, failed))
            copied.push_back(from.filename().string());
        else if (failed) std::filesystem::remove(to, exists);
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
