#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    /// One player of the joined room as the realtime client reports it.
    struct RoomPlayer {
        int ActorNumber = 0;                       ///< unique within the room
        std::string NickName;                      ///< the player's saved name
        std::map<std::string, int> IntProperties;  ///< the player's whole-number properties by key
    };
    // The room's players, the local player, the master flag and the race calls; the room
    // client completes them (until then they are set by whoever joins the room).
    /// The room's players in the client's player-list order; empty outside a room.
    const std::vector<RoomPlayer>& PlayerList() const { return players_; }
    void SetPlayerList(std::vector<RoomPlayer> players) { players_ = std::move(players); }
    int LocalActorNumber() const { return localActorNumber_; }
    void SetLocalActorNumber(int actorNumber) { localActorNumber_ = actorNumber; }
    bool IsMasterClient() const { return isMasterClient_; }
    void SetIsMasterClient(bool master) { isMasterClient_ = master; }
    /// Writes a whole-number property of the local player; nothing when it is not in the list.
    void SetLocalPlayerProperty(std::string_view key, int value);
    /// The local player's whole-number property; none when it is unset or the player is not in the list.
    std::optional<int> LocalPlayerProperty(std::string_view key) const;
    /// Asks every client to spawn its networked car.
    void SendSpawnCarRPC() { ++spawnCarCallsSent_; }
    /// Asks every client to start the race.
    void SendKALDStartRaceRPC() { ++startRaceCallsSent_; }
    int SpawnCarCallsSent() const { return spawnCarCallsSent_; }
    int StartRaceCallsSent() const { return startRaceCallsSent_; }

    /// Connects to the realtime service with the backend's token for this player; the
    /// room client completes it (until then the token is only kept).
    void ConnectToPhoton(const std::string& token) { realtimeToken_ = token; }
    /// Applies the rank penalty of an interrupted ranked race against a fresh total; the
    /// room client completes it (until then there is never a penalty pending).
    void RemoveRankPointsCheck() {}

private:
    std::vector<RoomPlayer> players_;
    int localActorNumber_ = 0;
    bool isMasterClient_ = false;
    int spawnCarCallsSent_ = 0;
    int startRaceCallsSent_ = 0;
    std::optional<VOQRaceRoom> room_;
    std::string realtimeToken_;
    std::map<std::string, float> localPlayerProperties_;
};
