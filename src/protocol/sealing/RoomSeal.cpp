#include "protocol/sealing/RoomSeal.h"

#include <sodium.h>

namespace protocol {

static_assert(ROOM_SEAL_OVERHEAD == crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
static_assert(std::tuple_size_v<SealKey> == crypto_secretbox_KEYBYTES);

bool InitialiseRoomSealing() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

SealKey DeriveSessionKey(const SealKey& playerKey, const ChallengeNonce& challenge) {
    SealKey key{};
    crypto_generichash(key.data(), key.size(), challenge.data(), challenge.size(), playerKey.data(), playerKey.size());
    return key;
}

ChallengeNonce NewChallenge() {
    ChallengeNonce nonce{};
    randombytes_buf(nonce.data(), nonce.size());
    return nonce;
}

std::vector<std::uint8_t> SealRoomPacket(const SealKey& key, std::span<const std::uint8_t> plain) {
    std::vector<std::uint8_t> sealed(ROOM_SEAL_OVERHEAD + plain.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(), sealed.data(), key.data());
    return sealed;
}

std::optional<std::vector<std::uint8_t>> OpenRoomPacket(const SealKey& key, std::span<const std::uint8_t> sealed) {
    if (sealed.size() < ROOM_SEAL_OVERHEAD) return std::nullopt;
    std::vector<std::uint8_t> plain(sealed.size() - ROOM_SEAL_OVERHEAD);
    if (crypto_secretbox_open_easy(plain.data(), sealed.data() + crypto_secretbox_NONCEBYTES, sealed.size() - crypto_secretbox_NONCEBYTES,
                                   sealed.data(), key.data()) != 0) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace protocol
