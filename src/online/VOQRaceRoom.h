#pragma once

#include <cstdint>
#include <string>

#include "core/GameConstants.h"

/// An online race room as the game sees it; made fresh on every read of the lobby or the
/// joined room.
struct VOQRaceRoom {
    enum class State : std::int32_t { None = 0, WaitingRoom = 1, Ingame = 2 };

    std::string ID;    ///< the room's name on the service: "track,car class,number"; the key for joining
    std::string Name;  ///< race name shown to players; may be empty
    GameConstants::Tracks Track = GameConstants::Tracks::CushinPushin;
    GameConstants::CarTypes Car = GameConstants::CarTypes::WingedCar;
    GameConstants::DayNight Time = GameConstants::DayNight::Day;
    int Laps = GameConstants::MIN_LAP_VALUE;
    /// "" for a public race; the lobby lists a private one's as a marker, never the password.
    std::string Password;
    int PlayersInRoom = 0;
    std::uint8_t MaxPlayersInRoom = 0;
    State Status = State::None;

    bool IsPrivate() const { return !Password.empty(); }
    /// The number after the second separator of `ID`; 0 when there is none.
    int ServerID() const;

private:
    mutable int serverId_ = -1;  ///< not parsed yet
};
