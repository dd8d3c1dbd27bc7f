#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Whole-file reads and crash-safe writes.
///
/// WriteFileAtomically writes "<name>.tmp-<random>" beside the target, syncs
/// it, renames it over the target and syncs the folder, so that after a
/// crash, a kill or a full disk the file holds either the old bytes or the
/// new ones, never a mixture. Files are created owner-only (0600). On failure
/// the temporary file is removed, the old file is untouched, and `error` says
/// what went wrong.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

/// Reads the whole file. A missing file is an error too; see FileExists.
bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

bool FileExists(const std::filesystem::path& path);

/// Renames an unreadable file to "<name>.damaged-<UTC timestamp>" so that its
/// bytes survive for inspection, adding "-2", "-3"... rather than replacing
/// an earlier one. Returns the new path, or an empty path and a reason.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error);

/// Removes "<name>.tmp-*" files left beside `path` by a write that was killed.
/// Only call it while this process owns the folder (see InstanceLock).
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace platform
