#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The folder that holds everything the game saves on this device.
///
/// Open() picks an explicit folder when one is given (the game's --data-dir),
/// else $XDG_DATA_HOME/vostrel, else ~/.local/share/vostrel, and creates any
/// missing part of it as owner-only (0700). Files inside are reached by name;
/// a name that could leave the folder is refused.
class DataFolder {
public:
    /// The folder to use when none is given, from the environment.
    static std::filesystem::path DefaultPath();

    /// Resolves and creates the folder; nothing and a reason on failure.
    static std::optional<DataFolder> Open(const std::filesystem::path& explicitPath, std::string& error);

    const std::filesystem::path& Path() const { return path_; }

    /// The path of a file inside the folder. A name is one or more relative
    /// parts joined by '/', none of them empty, "." or "..".
    bool Resolve(std::string_view name, std::filesystem::path& path, std::string& error) const;

    /// Whether `name` stays inside the folder (see Resolve).
    static bool IsSafeName(std::string_view name);

private:
    explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

}  // namespace platform
