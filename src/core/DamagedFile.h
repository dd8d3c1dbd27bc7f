#pragma once

#include <filesystem>
#include <string>

/// Moves an unreadable saved file aside so that the next save cannot overwrite
/// it, and logs `what` went wrong with where the file now lies.
void KeepDamagedFile(const std::filesystem::path& path, const std::string& what);
