#pragma once

// Help for the fuzz targets of the game's saved files: a scratch folder for the files a
// reader opens, and a quiet log.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/base/Log.h"

namespace fuzz {

/// A folder of this process's own, removed when it ends; in memory where the system has one.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vostrel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Broken("no scratch folder");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

/// Empties the scratch folder.
inline void ClearScratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

inline void WriteScratchFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) Broken("cannot write a scratch file");
}

inline std::string ReadScratchFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

/// Readers log every fault they meet; a run of millions would drown in them.
inline void QuietLog() {
    static const bool quiet = [] {
        platform::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
