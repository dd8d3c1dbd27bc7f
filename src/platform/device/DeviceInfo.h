#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Facts about the machine the game runs on, for settings and support reports.
class DeviceInfo {
public:
    /// The maker's model name, or "Linux PC" when the machine does not say.
    static std::string Model();
    /// The kernel's name, release and machine, e.g. "Linux 6.1.0-13-amd64 x86_64".
    static std::string OperatingSystem();
    /// The name in English of the player's language, from the locale settings;
    /// "English" when unset or not one the game knows.
    static std::string SystemLanguage();
    /// "Linux" on this platform.
    static std::string PlatformName();
    /// Whether the device is held in the hands (a phone or a tablet).
    static bool IsHandheld() { return false; }

    /// The language name for a locale such as "de_DE.UTF-8" or "pt_BR".
    static std::string LanguageName(std::string_view locale);
    /// The model named in a firmware file such as the DMI product name.
    static std::string ModelFromFile(const std::filesystem::path& file);
};

}  // namespace platform
