#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "harness/Relay.h"

/// What a load run does: rooms full of logged-in clients that stream car states.
struct LoadOptions {
    std::string serverUrl;  ///< the backend, "http://host:port"
    int rooms = 1;
    int playersPerRoom = 15;
    double seconds = 10;  ///< s of streaming that are measured
    double rate = 20;     ///< car states per second and client
    int threads = 0;      ///< client threads; 0: one per room, at most 8
    /// Players of different versions never meet, so a load run never fills the game's lobby.
    std::string version = "vostrel-load";
    /// Accounts are "<prefix><number>", made on the first run and reused by later ones.
    std::string devicePrefix = "vostrel-load-";
    /// Puts a relay with these settings between the clients and the room service.
    std::optional<RelaySettings> relay;
};

/// What the clients measured. Every state sent while streaming is owed to each other
/// player of its room; the relay time runs from the sender's send to the receiver's report.
struct LoadReport {
    int players = 0;  ///< clients that were in a full room when streaming began
    int rooms = 0;
    double seconds = 0;
    std::uint64_t statesSent = 0;
    std::uint64_t statesOwed = 0;
    std::uint64_t statesDelivered = 0;
    double deliveredRatio = 0;
    double relayP50Ms = 0;
    double relayP99Ms = 0;
    double relayMaxMs = 0;
    int disconnects = 0;  ///< connections lost or refused after they were made, before the run ended
};

/// Logs the clients in through the backend's HTTP calls, connects them with real room
/// clients, fills the rooms, streams, then disconnects everyone. Throws std::runtime_error
/// with a one-line reason when the rooms cannot be filled. `progress` hears one line per step.
LoadReport RunLoad(const LoadOptions& options, const std::function<void(std::string_view)>& progress = {});
