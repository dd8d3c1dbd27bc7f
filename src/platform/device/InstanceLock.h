#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// Keeps a second copy of the game off a data folder that is in use.
///
/// Acquire() takes an exclusive advisory lock on a file in the folder; it
/// fails at once, with a message for the player, while another holder has it.
/// The system drops the lock when the process ends, however it ends, so a
/// crash never leaves the folder locked. Released on destruction.
class InstanceLock {
public:
    static constexpr const char* FILE_NAME = "instance.lock";

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
