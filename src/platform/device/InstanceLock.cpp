/*
 * Takes an exclusive flock on a file in the data folder and holds it through the open descriptor
 * in fd_, which is -1 while nothing is held.
 */
#include "platform/device/InstanceLock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

// The source is left at -1, so its destructor does not unlock what has moved here.
InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool InstanceLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    // flock counts a second open of the same file as another holder, so taking the same folder
    // again would fail against our own lock. A failed call therefore leaves nothing held.
    Release();
    const std::filesystem::path file = folder / FILE_NAME;
    // Close-on-exec: a link opener's child must not carry the lock past our exit.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = fmt::format("Cannot lock the data folder {}: {}", folder.string(), std::strerror(errno));
        return false;
    }
    int status = 0;
    do {
        status = flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        // close may overwrite errno, which the message still needs.
        const int failure = errno;
        close(fd);
        error = failure == EWOULDBLOCK ? fmt::format("Another copy of the game is already using {}", folder.string())
                                       : fmt::format("Cannot lock the data folder {}: {}", folder.string(), std::strerror(failure));
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
}

}  // namespace platform
