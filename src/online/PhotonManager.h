#pragma once

#include <optional>

#include "core/VOQSingleton.h"
#include "online/VOQRaceRoom.h"

/// The online rooms: which room the player is in and what race it holds. So far it keeps
/// the joined room's model; the realtime connection comes with the online work.
class PhotonManager : public VOQSingleton<PhotonManager> {
public:
    bool InRoom() const { return room_.has_value(); }
    /// The joined room; none outside a room.
    const std::optional<VOQRaceRoom>& CurrentRaceRoom() const { return room_; }
    /// Called by joining a room.
    void SetCurrentRaceRoom(VOQRaceRoom room) { room_ = room; }
    /// Leaves the joined room; nothing outside one.
    void LeaveRoom() { room_.reset(); }

private:
    std::optional<VOQRaceRoom> room_;
};
