#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/VOQSingleton.h"
#include "online/VOQRaceRoom.h"

/// The online rooms: which room the player is in and what race it holds. So far it keeps
/// the joined room's model and the local player's finish times; the realtime connection
/// comes with the online work.
class PhotonManager : public VOQSingleton<PhotonManager> {
public:
    bool InRoom() const { return room_.has_value(); }
    /// The joined room; none outside a room.
    const std::optional<VOQRaceRoom>& CurrentRaceRoom() const { return room_; }
    /// Called by joining a room.
    void SetCurrentRaceRoom(VOQRaceRoom room) { room_ = room; }
    /// Leaves the joined room; nothing outside one.
    void LeaveRoom() { room_.reset(); }

    /// The local player's total race time, s, as the player property "TRT".
    void SetTotalRaceTime(float time) { localPlayerProperties_["TRT"] = time; }
    /// The local player's best lap, s, as the player property "BLT".
    void SetBestLapTime(float time) { localPlayerProperties_["BLT"] = time; }
    /// The local player's float properties written so far, by key.
    const std::map<std::string, float>& LocalPlayerProperties() const { return localPlayerProperties_; }
    /// ms, the realtime connection's current round-trip time; 0 without a connection.
    int GetPing() const { return 0; }

private:
    std::optional<VOQRaceRoom> room_;
    std::map<std::string, float> localPlayerProperties_;
};
