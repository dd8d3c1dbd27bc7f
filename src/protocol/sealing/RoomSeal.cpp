#include "protocol/sealing/RoomSeal.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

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

namespace {

/// Random nonces drawn from the system in blocks: a server seals a packet for every player
/// of a room for every car state, and one system call per packet would cost more than the
/// sealing. Nonces need only be unique under their key, never secret.
void RandomNonce(std::uint8_t* nonce) {
    constexpr std::size_t BLOCK = 64 * crypto_secretbox_NONCEBYTES;
    thread_local std::array<std::uint8_t, BLOCK> block{};
    thread_local std::size_t used = BLOCK;
    if (used == BLOCK) {
        randombytes_buf(block.data(), block.size());
        used = 0;
    }
    std::memcpy(nonce, block.data() + used, crypto_secretbox_NONCEBYTES);
    used += crypto_secretbox_NONCEBYTES;
}

}  // namespace

std::vector<std::uint8_t> SealRoomPacket(const SealKey& key, std::span<const std::uint8_t> plain) {
    std::vector<std::uint8_t> sealed(ROOM_SEAL_OVERHEAD + plain.size());
    SealRoomPacketInto(key, plain, sealed);
    return sealed;
}

void SealRoomPacketInto(const SealKey& key, std::span<const std::uint8_t> plain, std::span<std::uint8_t> sealed) {
    if (sealed.size() != plain.size() + ROOM_SEAL_OVERHEAD) throw std::invalid_argument("a sealed packet needs room for its seal");
    RandomNonce(sealed.data());
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES, plain.data(), plain.size(), sealed.data(), key.data());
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
