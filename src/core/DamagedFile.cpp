/*
 * Moves the file first and logs once afterwards, so that the message can give either its new name
 * or the reason the move failed.
 */
#include "core/DamagedFile.h"

#include "core/log/VOQDebug.h"
#include "platform/storage/AtomicFile.h"

void KeepDamagedFile(const std::filesystem::path& path, const std::string& what) {
    using VOQ::Log::VOQDebug;
    std::string error;
    const std::filesystem::path aside = platform::MoveAside(path, error);
    if (aside.empty())
        VOQDebug::LogErrorFormat("{0}; the file could not be kept aside: {1}", what, error);
    else
        VOQDebug::LogErrorFormat("{0}; the file was kept as {1}.", what, aside.filename().string());
}
