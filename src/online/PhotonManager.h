#pragma once

// The game's one front to the room service: the connection, the lobby's rooms, the joined
// room and its players' properties, the race calls between players, the networked cars and
// the rank point taken from a player who walks out of a ranked race.
//
// Everything runs on the game's thread. The room client reports what arrived between frames,
// one message at a time, in the order the server gave them; the handlers below therefore see
// one room's calls, property writes, joins and leaves in one order on every client.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "online/VOQNetworkSingleton.h"
#include "online/VOQRaceRoom.h"
#include "platform/base/Event.h"
#include "platform/routines/Routine.h"
#include "platform/services/RoomClient.h"
#include "protocol/BackendApi.h"

class RoomObjects;

class PhotonManager : public VOQNetworkSingleton<PhotonManager>, private platform::RoomClient::Listener {
public:
    /// A player of the joined room as the room client reports it.
    using Player = platform::RoomPlayer;

    // ---- room properties ----
    static constexpr std::string_view STATUS_KEY = "S";
    static constexpr std::string_view NAME_KEY = "N";
    static constexpr std::string_view TRACK_KEY = "T";
    static constexpr std::string_view CAR_KEY = "C";
    static constexpr std::string_view DAYTIME_KEY = "DT";
    static constexpr std::string_view LAPS_KEY = "L";
    static constexpr std::string_view PASSWORD_KEY = "P";
    // ---- player properties ----
    static constexpr std::string_view TOTAL_RACE_TIME_KEY = "TRT";
    static constexpr std::string_view BEST_LAP_TIME_KEY = "BLT";
    static constexpr std::string_view GRID_POSITION_KEY = "GP";
    static constexpr std::string_view DRIVER_KEY = "D";
    static constexpr std::string_view READY_CHECK_KEY = "RC";
    static constexpr std::string_view PLAYFAB_ID = "PID";
    static constexpr std::string_view LOADING_READY_KEY = "LR";
    static constexpr std::string_view MULTIPLAYER_XP_KEY = "MPXP";
    static constexpr std::string_view WANTS_TO_RESTART_KEY = "WTR";
    // ---- names and formats ----
    static constexpr std::string_view ROOM_NAME_FORMAT = "{0},{1},{2}";
    static constexpr char ROOM_NAME_SEPARATOR = ',';
    static constexpr int NUMBER_OF_CHARACTERS_FOR_PASSWORD = 4;
    static constexpr std::string_view REMOVE_RANK_POINTS_FLAG = "RemoveRankPointsFlag";
    // ---- race calls ----
    static constexpr std::string_view START_RACE_RPC = "StartRace_RPC";
    static constexpr std::string_view SPAWN_CAR_RPC = "SpawnCar_RPC";
    static constexpr std::string_view KALD_START_RACE_RPC = "KALDStartRace_RPC";
    static constexpr std::string_view END_OF_GAME_MESSAGE_RPC = "EndOfGameMessage_RPC";
    static constexpr std::string_view BROADSCAST_END_OF_GAME_MESSAGE_RESULT_RPC = "BroadcastEndOfGameMessageResult_RPC";
    static constexpr std::string_view RESTART_GAME_FLOW_TRIGGER_RPC = "RestartGameFlowTrigger_RPC";

    static constexpr float BACKGROUND_TIMEOUT = 10.f;  ///< s the link survives with the game in the background
    static constexpr float RESTART_VOTE_SECONDS = 60.f;
    static constexpr std::uint8_t MAX_PLAYERS_IN_ROOM = 15;

    // ---- events (raised between frames, never inside the call that caused them) ----
    static inline platform::Event<> OnJoinedLobbyEvent;
    static inline platform::Event<const VOQRaceRoom&> OnJoinedRoomEvent;
    static inline platform::Event<const Player&> OnOtherPlayerJoinedEvent;
    /// The player holds its last properties; the room's list no longer has it.
    static inline platform::Event<const Player&> OnOtherPlayerLeftEvent;
    /// A create or join was refused. After a wrong password the screens stay as they were,
    /// so the password popup can say so; after any other refusal of a join the multiplayer
    /// menu shows.
    static inline platform::Event<protocol::RoomError> OnJoinFailedEvent;
    /// The joined room's race name changed (`CurrentRaceRoom().Name` holds it already).
    static inline platform::Event<const VOQRaceRoom&> OnRaceNameChangedEvent;
    /// A join was not asked for because the room's race has started: the lobby reads afresh.
    static inline platform::Event<> OnLobbyRefreshNeededEvent;

    PhotonManager();
    ~PhotonManager() override;

    // ---- connection ----
    /// Keeps the token result and starts connecting once the internet is reachable; every
    /// later reconnection uses it.
    void ConnectToPhoton(const protocol::GetRealtimeTokenResult& token);
    /// Disconnects with no reconnection after it.
    void DisconnectFromPhoton();
    bool IsConnected() const;
    bool InLobby() const;
    bool InRoom() const;
    /// ms; 0 without a connection.
    int GetCurrentPing() const;
    int PlayersOnline() const;
    /// Rooms listed in the lobby.
    int RoomsCount() const;

    // ---- lobby and rooms ----
    std::vector<VOQRaceRoom> GetRooms() const;
    void CreateRoom(const std::string& name, const std::string& password, GameConstants::Tracks track, GameConstants::CarTypes car,
                    GameConstants::DayNight time, int laps, std::uint8_t maxPlayers);
    void JoinRoom(const VOQRaceRoom& room);
    /// Only in a room; the last player closes it first.
    void LeaveRoom();
    /// Reads the joined room afresh into `CurrentRaceRoom`; outside a room, the last one read.
    VOQRaceRoom GetCurrentRaceRoom();
    /// The room last read by `GetCurrentRaceRoom`.
    const VOQRaceRoom& CurrentRaceRoom() const { return currentRaceRoom_; }
    std::string DefaultMultiplayerRaceName() const;
    /// Four digits from 0 to 8.
    std::string GenerateRandomPassword() const;

    // ---- players ----
    /// The joined room's players in the client's list order; empty outside a room.
    std::vector<Player> PlayerList() const;
    /// The local player; none outside a room.
    std::optional<Player> LocalPlayer() const;
    int LocalActorNumber() const;
    bool IsMasterClient() const;
    /// Merged into the local player's properties (a key given no value is removed); readable
    /// at once, and outside a room kept for the next join.
    void SetLocalPlayerProperties(const protocol::RoomProperties& changes);
    /// Master only: merged into the room's properties.
    void SetRoomProperties(const protocol::RoomProperties& changes);
    bool IsPlayerOnline(const std::string& name) const;
    static int GetPlayerXP(const Player& player);
    void SetTotalRaceTime(float seconds);
    void SetBestLapTime(float seconds);
    void SetupDefaultProperties();

    // Typed reads of a property; a missing or mistyped value reads as none.
    static std::optional<int> IntProperty(const protocol::RoomProperties& properties, std::string_view key);
    static std::optional<bool> BoolProperty(const protocol::RoomProperties& properties, std::string_view key);
    static std::optional<float> FloatProperty(const protocol::RoomProperties& properties, std::string_view key);
    static std::optional<std::string> StringProperty(const protocol::RoomProperties& properties, std::string_view key);

    // ---- race flow ----
    void SendStartRaceRPC(const std::vector<std::int32_t>& grid);
    /// Every client takes a race's first spawn call only, and holds it until its own track
    /// is active ("LR" at least 3); the start call waits until its own car exists.
    void SendSpawnCarRPC();
    void SendKALDStartRaceRPC();
    void SendEndOfGameMessageRPC();
    void StartRestartTimer();
    void StopRestartMPRaceTimer();
    void RegisterMeToRestart();
    bool HasVotedToRestart(const Player& player) const;
    float RemainingTimeToRestart() const { return remainingTimeToRestart_; }
    /// Actor numbers in the order their results screens showed, as the master last sent it.
    const std::vector<std::int32_t>& PlayerIdsFinishedRace() const { return playerIdsFinishedRace_; }
    /// The grid of the host's start, shuffled: slot 0 first.
    static std::vector<std::int32_t> ShuffleGrid(std::vector<std::int32_t> actors);
    /// Launches this client's race for the room with the host's grid.
    void StartRaceFlow(const std::vector<std::int32_t>& grid);

    // ---- rank penalty ----
    /// Takes the pending rank point once the rank points are loaded.
    void RemoveRankPointsCheck();

    /// Waits until the UTC time, then calls back.
    platform::Routine WaitThan(std::int64_t utcSeconds, std::function<void()> callback);

    /// The networked objects of the joined room (the cars).
    RoomObjects& Objects() { return *objects_; }
    /// The realtime client itself; for tests and tools.
    platform::RoomClient& Client() { return *client_; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Room client events.
    void OnJoinedLobby() override;
    void OnLobbyChanged() override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnJoinFailed(protocol::RoomError error, bool create) override;
    void OnLeftRoom() override;
    void OnPlayerJoined(const platform::RoomPlayer& player) override;
    void OnPlayerLeft(const platform::RoomPlayer& player) override;
    void OnRoomPropertiesChanged(const protocol::RoomProperties& changes) override;
    void OnMasterSwitched(const platform::RoomPlayer& master) override;
    void OnCall(std::int32_t sender, const std::string& name, const std::vector<protocol::RoomValue>& arguments) override;
    void OnObjectCreated(const protocol::NetObjectInfo& object) override;
    void OnObjectDestroyed(std::int32_t owner, std::uint32_t id) override;
    void OnCarState(std::int32_t owner, std::uint32_t id, std::span<const std::uint8_t> state) override;
    void OnDisconnected(protocol::DisconnectReason reason) override;

    platform::Routine ResumeConnection();
    platform::Routine RestartTimer();
    std::string GetNextRoomName(GameConstants::Tracks track, GameConstants::CarTypes car) const;
    // Race call handlers.
    void StartRace_RPC(const std::vector<protocol::RoomValue>& arguments);
    void SpawnCar_RPC();
    void SpawnMyCar();
    void KALDStartRace_RPC();
    void EndOfGameMessage_RPC(std::int32_t sender);
    void BroadcastEndOfGameMessageResult_RPC(const std::vector<std::uint8_t>& bytes);
    void RestartGameFlowTrigger_RPC();
    void HandleRestartState();
    void HandleNotEnoughPlayersWarning();
    /// The local player's "LR".
    int OwnLoadingState() const;

    std::unique_ptr<platform::RoomClient> client_;
    std::unique_ptr<RoomObjects> objects_;
    float remainingTimeToRestart_ = 0.f;
    VOQRaceRoom currentRaceRoom_;
    std::vector<std::int32_t> playerIdsFinishedRace_;
    bool hasFailedJoiningRace_ = false;
    bool wantsToRestart_ = false;
    bool shouldRetryReconnectToPhoton_ = true;
    // A race's spawn call is taken once, and only with the track active; its start call
    // only once the own car exists. Calls that come early wait here.
    bool spawnHandled_ = false;
    bool spawnCallHeld_ = false;
    bool startCallHeld_ = false;
    platform::RoutineHandle restartTimer_;
    std::optional<protocol::GetRealtimeTokenResult> token_;
};
