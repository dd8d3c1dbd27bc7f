#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

/// The game's saved preferences: whole numbers, floats and text by key.
///
/// Values live in memory and reach the disk on Save(), which replaces the
/// file atomically. A missing file is an empty store; a file that cannot be
/// understood is moved aside with a warning and the store starts empty, so
/// the next Save() never overwrites what could still be recovered.
/// A key holds one type at a time: Get of another type returns the default.
/// Not thread-safe; use it from one thread.
class KeyValueStore {
public:
    /// Loads `file`, which need not exist yet.
    explicit KeyValueStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return file_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Whether there are changes that Save() has not written yet.
    bool Dirty() const { return dirty_; }

    /// Writes every value; on failure the previous file stays and `error` says why.
    bool Save(std::string& error);
    /// As above, logging a failure as an error.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    bool Parse(const std::string& bytes, std::string& problem);
    template <typename T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::string blocked_;  ///< why saving is refused: a damaged file could not be moved aside
};

}  // namespace platform
