/*
 * Keeps preferences in one map of typed values and translates it to and from a JSON file that has
 * a version and one section per type. The constructor loads the file; getters and setters then
 * work on memory alone, and Save() writes the whole map out. Changes set dirty_, which only a
 * successful write clears. If a damaged file could not be moved aside, blocked_ holds the reason
 * and Save() refuses from then on.
 */
#include "platform/storage/KeyValueStore.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

using Json = nlohmann::json;

using Values = std::map<std::string, std::variant<int, float, std::string>, std::less<>>;

constexpr int FORMAT_VERSION = 1;

bool IsOurLayout(const Json& root) {
    if (!root.is_object()) return false;
    const auto version = root.find("version");
    // The version must be stored as an integer: 1 passes, while 1.0 and "1" are refused.
    return version != root.end() && version->is_number_integer() && *version == FORMAT_VERSION;
}

// JSON has no NaN or infinities, so those few floats are kept as words.
Json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return static_cast<double>(value);  // exact, and printed with enough digits to come back exact
}

bool FloatFromJson(const Json& json, float& value) {
    // Whole numbers are accepted as well, so 3 reads as 3.0.
    if (json.is_number()) {
        value = json.get<float>();
        return true;
    }
    if (!json.is_string()) return false;
    const auto& word = json.get_ref<const std::string&>();
    if (word == "nan")
        value = std::numeric_limits<float>::quiet_NaN();
    else if (word == "inf" || word == "-inf")
        value = word == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

bool IntFromJson(const Json& json, int& value) {
    if (!json.is_number_integer()) return false;
    // An unsigned value above INT64_MAX is capped before the cast, or 18446744073709551615 would
    // turn into -1 and pass the range check below. Capped, it is still too large for an int and is
    // refused.
    const auto wide = json.is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(json.get<std::uint64_t>(), INT64_MAX))
                                                : json.get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(wide);
    return true;
}

// Adds one section to the shared map. An absent section counts as empty, but a single bad entry
// fails the whole read. So does a key that an earlier section already holds, because emplace does
// not replace: the same key under "ints" and "strings" makes the file invalid.
template <typename T, typename Convert>
bool ReadSection(const Json& root, const char* name, Convert convert, Values& values) {
    const auto found = root.find(name);
    if (found == root.end()) return true;
    if (!found->is_object()) return false;
    for (const auto& [key, json] : found->items()) {
        T value{};
        if (!convert(json, value) || !values.emplace(key, std::move(value)).second) return false;
    }
    return true;
}

bool StringFromJson(const Json& json, std::string& value) {
    if (!json.is_string()) return false;
    value = json.get<std::string>();
    return true;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void KeyValueStore::Load() {
    RemoveStaleTemporaries(file_);
    if (!FileExists(file_)) return;
    std::string bytes;
    std::string problem;
    if (ReadFile(file_, bytes, problem) && Parse(bytes, problem)) return;
    // Parse() fills the map section by section, so a failure in "strings" can leave ints and
    // floats behind.
    values_.clear();
    std::string moveProblem;
    const std::filesystem::path aside = MoveAside(file_, moveProblem);
    if (aside.empty()) {
        blocked_ = moveProblem;
        Log::Warning(fmt::format("The preferences file {} is damaged ({}) and {}; preferences start empty and will not be saved",
                                 file_.string(), problem, moveProblem));
        return;
    }
    Log::Warning(fmt::format("The preferences file {} is damaged ({}); it was moved to {} and preferences start empty", file_.string(),
                             problem, aside.string()));
}

bool KeyValueStore::Parse(const std::string& bytes, std::string& problem) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which is not an
    // object and so fails the layout check.
    const Json root = Json::parse(bytes, nullptr, false);
    if (IsOurLayout(root) && ReadSection<int>(root, "ints", IntFromJson, values_) &&
        ReadSection<float>(root, "floats", FloatFromJson, values_) && ReadSection<std::string>(root, "strings", StringFromJson, values_))
        return true;
    problem = root.is_discarded() ? "it is not valid JSON" : "it does not hold this game's preferences";
    return false;
}

// Gives null both for a missing key and for a value of another type, so the getters fall back to
// their default in either case. The pointer refers into the map and must not be kept across
// changes.
template <typename T>
const T* KeyValueStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

// An existing key takes the new value even when its type differs, so the old type is gone. The
// store becomes dirty even if the value is the same as before.
void KeyValueStore::Put(std::string_view key, Value value) {
    const auto found = values_.find(key);
    if (found == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        found->second = std::move(value);
    dirty_ = true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    // The type plays no part here, so a key that holds text exists although GetInt() returns the
    // default for it.
    return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    dirty_ = true;
}

void KeyValueStore::DeleteAll() {
    // Clearing an empty store is no change by itself, but a dirty mark from an earlier change
    // stays.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool KeyValueStore::Save(std::string& error) {
    // Writing now would replace the damaged file that Load() had to leave in place.
    if (!blocked_.empty()) {
        error = fmt::format("Preferences are not saved to {} because the damaged file there could not be moved aside: {}", file_.string(),
                            blocked_);
        return false;
    }
    // The type of each value picks its section, and that is how loading gets the type back: a
    // float 2 goes under "floats" and does not return as an int.
    Json root = {{"version", FORMAT_VERSION}, {"ints", Json::object()}, {"floats", Json::object()}, {"strings", Json::object()}};
    for (const auto& [key, value] : values_) {
        if (const int* number = std::get_if<int>(&value))
            root["ints"][key] = *number;
        else if (const float* real = std::get_if<float>(&value))
            root["floats"][key] = FloatToJson(*real);
        else
            root["strings"][key] = std::get<std::string>(value);
    }
    // Replacing invalid UTF-8 rather than throwing: a preference must not stop a save.
    if (!WriteFileAtomically(file_, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", error)) return false;
    // Reached only after the write succeeded, so a failed save leaves the store dirty and can be
    // tried again.
    dirty_ = false;
    return true;
}

bool KeyValueStore::Save() {
    std::string error;
    if (Save(error)) return true;
    Log::Error(error);
    return false;
}

}  // namespace platform
