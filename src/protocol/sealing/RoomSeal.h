#pragma once

// Sealing of room packets, shared by the room client and the room server.
//
// A sealed packet is [nonce][authenticated cipher text]: only the holder of the session
// key can read or forge one. The session key is derived from the player's key and the
// server's challenge, so a recorded connection cannot be replayed on a new one.
//
// This is a small library of its own, linked privately by both ends, so that the wire
// (protocol/) stays free of the crypto library.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace protocol {

using SealKey = std::array<std::uint8_t, 32>;
using ChallengeNonce = std::array<std::uint8_t, 16>;

/// Bytes a sealed packet carries beyond its plain message.
inline constexpr std::size_t ROOM_SEAL_OVERHEAD = 24 + 16;

/// Sets up the crypto library; false if it cannot run. Safe to call from any thread, often.
bool InitialiseRoomSealing();

/// The key of one connection: derived from the player's key and the server's challenge.
SealKey DeriveSessionKey(const SealKey& playerKey, const ChallengeNonce& challenge);

/// A fresh random challenge.
ChallengeNonce NewChallenge();

/// `plain` sealed under `key` with a fresh random nonce.
std::vector<std::uint8_t> SealRoomPacket(const SealKey& key, std::span<const std::uint8_t> plain);
/// The same, written to `sealed`, which holds exactly plain.size() + ROOM_SEAL_OVERHEAD bytes
/// (a packet buffer of the transport, say).
void SealRoomPacketInto(const SealKey& key, std::span<const std::uint8_t> plain, std::span<std::uint8_t> sealed);

/// The plain message of `sealed`, or nothing when it is short or was not sealed under `key`
/// (altered, forged or meant for another connection).
std::optional<std::vector<std::uint8_t>> OpenRoomPacket(const SealKey& key, std::span<const std::uint8_t> sealed);

}  // namespace protocol
