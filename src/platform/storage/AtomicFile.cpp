/*
 * Replaces files so that a reader sees the old or the new bytes, reads them whole, and moves
 * damaged ones out of the way. A save goes from CreateTemporary through WriteAll, fsync and close
 * to the rename, and SyncFolder comes last. The helpers report failure through errno, which the
 * public functions turn into a message before another call can overwrite it. MoveAside goes
 * through RenameNoReplace instead, since there an existing name has to survive.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/storage/SodiumPrivate.h"

namespace platform {
namespace {

constexpr std::string_view TEMPORARY_MARK = ".tmp-";
constexpr int MAX_NAME_ATTEMPTS = 16;

// A bare name such as "a.json" has no parent path, so its folder is the current one.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Six random bytes become 12 hex digits, and the buffer's 13th place holds the terminating zero.
std::string RandomSuffix() {
    detail::StartSodium();
    unsigned char bytes[6];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// One write may take only part of the bytes, so the view shrinks by what was taken until nothing
// is left. On false, errno holds the reason.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno; EIO gives the caller a reason, and returning
            // avoids looping without progress.
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder's entry list reaches the disk.
// Some file systems cannot sync a folder (EINVAL); the new bytes are then in
// place all the same, so that is not a failure of the save.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The temporary lies in the target's own folder because rename cannot cross file systems. O_EXCL
// makes a name that is taken fail with EEXIST, and only that case draws a new suffix.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        temporary = path;
        temporary += std::string(TEMPORARY_MARK) + RandomSuffix();
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives 16 characters: eight digits, T, six digits and Z. Being in UTC from the largest unit down,
// the names sort by time.
std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames without ever replacing `to`; false with EEXIST when it is taken.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    // Both names refer to the same file at this point, so a stop before the unlink leaves an extra
    // name but loses no bytes.
    unlink(from.c_str());
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::filesystem::path temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        error = fmt::format("Cannot save {}: cannot create a temporary file: {}", path.string(), std::strerror(errno));
        return false;
    }
    const char* step = "writing";
    bool ok = WriteAll(fd, bytes);
    if (ok) {
        step = "syncing";
        // The bytes must reach the disk before the rename; otherwise a crash could leave the new
        // name on a file without its contents.
        ok = fsync(fd) == 0;
    }
    // Saved now because close and unlink below may change errno.
    int failure = ok ? 0 : errno;
    // The close comes first in the condition so that it also runs after a failed write, whose
    // earlier reason is then kept.
    if (close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
        step = "closing";
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
        step = "renaming";
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = fmt::format("Cannot save {} ({} failed): {}; the previous file is kept", path.string(), step, std::strerror(failure));
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("Cannot read {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    // Cleared only once the file is open. A read that fails later leaves the part read so far in
    // `bytes`.
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = fmt::format("Cannot read {}: {}", path.string(), std::strerror(errno));
            close(fd);
            return false;
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    return true;
}

bool FileExists(const std::filesystem::path& path) {
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    const std::string base = path.string() + ".damaged-" + Timestamp();
    for (int number = 1; number < 1000; ++number) {
        std::filesystem::path target = number == 1 ? base : fmt::format("{}-{}", base, number);
        if (RenameNoReplace(path, target)) {
            SyncFolder(FolderOf(path));
            return target;
        }
        // Only a taken name is worth another number; any other failure would repeat, and its errno
        // goes into the message.
        if (errno != EEXIST) break;
    }
    error = fmt::format("Cannot move the damaged file {} aside: {}", path.string(), std::strerror(errno));
    return {};
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + std::string(TEMPORARY_MARK);
    std::error_code failure;
    // With the error code given, a folder that cannot be opened yields an empty range and nothing
    // is removed.
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), failure)) {
        if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), failure);
    }
}

}  // namespace platform
