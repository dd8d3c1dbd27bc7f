/*
 * Chooses the folder that holds the saved data, creates it, and turns file names into paths inside
 * it. Open() takes the explicit path or DefaultPath(), makes it absolute and creates each level
 * before it builds the object, so a caller holding a DataFolder knows the folder was there at that
 * moment. Resolve() joins a name to that folder only after IsSafeName() accepts it.
 */
#include "platform/storage/DataFolder.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr const char* FOLDER_NAME = "vostrel";

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset, and the user database is asked instead. An empty result means
    // that neither gave a home.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return {};
}

// Parents that are missing are made owner-only too: on a fresh account even
// ~/.local may not exist yet, and nobody else needs to look inside.
bool CreateOwnerOnly(const std::filesystem::path& path, std::string& error) {
    std::filesystem::path partial;
    for (const auto& part : path) {
        partial /= part;
        // A level that already exists is accepted and keeps its own permissions; 0700 applies only
        // to folders made here.
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = fmt::format("Cannot create the data folder {}: {}", partial.string(), std::strerror(errno));
            return false;
        }
    }
    struct stat info {};
    // mkdir reports EEXIST for a plain file too, so the loop alone does not prove that the path is
    // a folder.
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = fmt::format("The data folder {} is not a folder", path.string());
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / FOLDER_NAME;
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / FOLDER_NAME;
}

std::optional<DataFolder> DataFolder::Open(const std::filesystem::path& explicitPath, std::string& error) {
    std::filesystem::path path = explicitPath.empty() ? DefaultPath() : explicitPath;
    if (path.empty()) {
        error = "Cannot find a data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir";
        return std::nullopt;
    }
    std::error_code failure;
    path = std::filesystem::absolute(path, failure).lexically_normal();
    if (failure) {
        error = fmt::format("Cannot resolve the data folder {}: {}", explicitPath.string(), failure.message());
        return std::nullopt;
    }
    // A trailing slash survives normalising: "/a/b/" has an empty file name, and its parent path
    // is "/a/b". The root "/" has no relative part and stays as it is.
    if (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
    if (!CreateOwnerOnly(path, error)) return std::nullopt;
    return DataFolder(std::move(path));
}

bool DataFolder::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be caught: for "a/" start becomes 2, equal to the size, and the
    // last part is empty, so the name is refused. For "a/b" start ends at 4 and the loop stops.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool DataFolder::Resolve(std::string_view name, std::filesystem::path& path, std::string& error) const {
    if (!IsSafeName(name)) {
        error = fmt::format(
            "\"{}\" is not a valid file name inside the data folder: it must be relative, not empty, "
            "and have no empty, \".\" or \"..\" parts",
            name);
        return false;
    }
    path = path_ / std::filesystem::path(name);
    return true;
}

}  // namespace platform
