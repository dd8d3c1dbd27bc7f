#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class CredentialStore;

/// This device's unique id: 64 lowercase hex digits (32 random bytes), made
/// once per data folder and kept in its credential store, so every later run
/// on the same folder reports the same id.
class DeviceId {
public:
    static constexpr const char* STORE_KEY = "device.id";
    static constexpr std::size_t LENGTH = 64;

    /// The stored id, or a new one saved first; empty and a reason if it
    /// cannot be saved. A stored value of the wrong form is replaced.
    static std::string Get(CredentialStore& store, std::string& error);

    /// Whether `id` has the form of a device id.
    static bool IsValid(std::string_view id);
};

}  // namespace platform
