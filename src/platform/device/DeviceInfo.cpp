/*
 * Gathers facts about the machine from the firmware's product name, the kernel's uname and the
 * locale variables of the environment. Each call reads its source afresh and keeps no state. A
 * source without a usable answer leads to a fallback value rather than an error, so callers have
 * no failure to handle.
 */
#include "platform/device/DeviceInfo.h"

#include <SDL_platform.h>
#include <fmt/format.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace platform {
namespace {

constexpr const char* DEFAULT_MODEL = "Linux PC";
constexpr const char* DEFAULT_LANGUAGE = "English";
constexpr const char* PRODUCT_NAME_FILE = "/sys/devices/virtual/dmi/id/product_name";

// LanguageName lower-cases the code before it compares, so the keys here must be lower case.
constexpr std::pair<std::string_view, std::string_view> LANGUAGES[] = {
    {"ar", "Arabic"},  {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},     {"en", "English"},
    {"es", "Spanish"}, {"fi", "Finnish"},    {"fr", "French"},     {"he", "Hebrew"},    {"hu", "Hungarian"}, {"id", "Indonesian"},
    {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},     {"nb", "Norwegian"}, {"nl", "Dutch"},     {"no", "Norwegian"},
    {"pl", "Polish"},  {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},   {"sv", "Swedish"},   {"th", "Thai"},
    {"tr", "Turkish"}, {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
};

// Firmware that was never filled in reports these instead of a model.
constexpr std::string_view PLACEHOLDER_MODELS[] = {"To Be Filled By O.E.M.", "System Product Name", "Default string", "None"};

// The result is a view into `text` and must not outlive it. Blank text returns early, because
// substr throws when its start is npos.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The C library's order: LC_ALL overrides LC_MESSAGES, which overrides LANG,
// and an empty variable counts as unset. (SDL's locale query reads LANG only.)
std::string_view LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return {};
}

}  // namespace

// A missing or unreadable file leaves `line` empty and so gives the default, as a blank first line
// does. Placeholders must match exactly, case included.
std::string DeviceInfo::ModelFromFile(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    const std::string_view model = Trim(line);
    const bool placeholder = std::find(std::begin(PLACEHOLDER_MODELS), std::end(PLACEHOLDER_MODELS), model) != std::end(PLACEHOLDER_MODELS);
    return model.empty() || placeholder ? DEFAULT_MODEL : std::string(model);
}

std::string DeviceInfo::Model() {
    return ModelFromFile(PRODUCT_NAME_FILE);
}

std::string DeviceInfo::OperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return PlatformName();
    return fmt::format("{} {} {}", names.sysname, names.release, names.machine);
}

std::string DeviceInfo::LanguageName(std::string_view locale) {
    // "pt_BR.UTF-8@euro": the language is what comes before any of "_.@".
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    // "PT_br" ends up as "pt" and finds Portuguese; "C.UTF-8" ends up as "c", matches no entry and
    // falls through to the default.
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, name] : LANGUAGES) {
        if (lower == known) return std::string(name);
    }
    return DEFAULT_LANGUAGE;
}

std::string DeviceInfo::SystemLanguage() {
    // The view points into the environment's own storage, so it is turned into a name at once and
    // not kept.
    return LanguageName(LocaleFromEnvironment());
}

std::string DeviceInfo::PlatformName() {
    return SDL_GetPlatform();
}

}  // namespace platform
