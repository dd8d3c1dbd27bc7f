/*
 * Hands out the id kept in the credential store if IsValid accepts it, and otherwise draws a
 * random one and saves it before returning it.
 */
#include "platform/device/DeviceId.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/SodiumPrivate.h"

namespace platform {
namespace {

std::string MakeId() {
    detail::StartSodium();
    unsigned char bytes[DeviceId::LENGTH / 2];
    randombytes_buf(bytes, sizeof bytes);
    // sodium_bin2hex ends its 64 digits with a NUL, so the buffer needs 65 characters until
    // pop_back drops the last.
    std::string hex(DeviceId::LENGTH + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, sizeof bytes);
    hex.pop_back();
    return hex;
}

}  // namespace

bool DeviceId::IsValid(std::string_view id) {
    return id.size() == LENGTH &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string DeviceId::Get(CredentialStore& store, std::string& error) {
    const std::optional<std::string> stored = store.Get(STORE_KEY);
    if (stored.has_value() && IsValid(*stored)) return *stored;
    if (stored.has_value()) Log::Warning("The stored device id is malformed; a new one is made");
    std::string id = MakeId();
    // An unsaved id is not handed out, since the next run could not repeat it.
    if (!store.Set(STORE_KEY, id, error)) return {};
    return id;
}

}  // namespace platform
