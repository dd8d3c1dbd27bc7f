#pragma once

// The game's room client: one connection to the room service, its lobby, the joined room's
// players and properties, calls, networked objects and car states.
//
// Everything the client knows and reports lives on the game's thread. `Service` reads what
// has arrived one message at a time, updates what the client knows and tells the listener
// before reading the next, so the listener sees one room's messages in the order the server
// gave them. Nothing is reported inside the call that caused it. Kept while away (see
// `SetKeptWhileAway`), a thread of the client's own services the link between two calls of
// `Service` that lie far apart, and only holds what it reads for the next one.

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "protocol/RoomProtocol.h"

namespace platform {

/// What the backend handed out with the realtime token, and the game's version.
struct RoomCredentials {
    std::string address;  ///< "host:port"
    std::string playerId;
    std::string token;
    std::string roomKey;  ///< standard base64 of 32 bytes
    std::string version;  ///< players of different versions never meet
};

struct RoomPlayer {
    std::int32_t actor = 0;
    std::string nickName;
    protocol::RoomProperties properties;
    bool isMaster = false;
    bool isLocal = false;
};

/// The joined room as the client knows it.
struct RoomView {
    std::string name;
    std::uint8_t maxPlayers = 0;
    bool open = true;
    protocol::RoomProperties properties;
    std::vector<RoomPlayer> players;  ///< joining order
    std::int32_t masterActor = 0;
    std::int32_t localActor = 0;
    std::vector<protocol::NetObjectInfo> objects;

    const RoomPlayer* Find(std::int32_t actor) const;
    const RoomPlayer* Local() const { return Find(localActor); }
};

class RoomClient {
public:
    /// Told of everything the service reports, on the game's thread, one at a time.
    class Listener {
    public:
        virtual ~Listener() = default;
        /// Accepted by the service and in the lobby, whose list is complete now.
        virtual void OnJoinedLobby() {}
        /// A row of the lobby list changed, appeared or went away.
        virtual void OnLobbyChanged() {}
        /// This client's create made the room; OnJoinedRoom follows.
        virtual void OnCreatedRoom() {}
        /// Every property of the room and its players is readable now.
        virtual void OnJoinedRoom() {}
        virtual void OnJoinFailed(protocol::RoomError /*error*/, bool /*create*/) {}
        virtual void OnLeftRoom() {}
        virtual void OnPlayerJoined(const RoomPlayer& /*player*/) {}
        /// `player` holds its last properties; the room's list no longer does.
        virtual void OnPlayerLeft(const RoomPlayer& /*player*/) {}
        virtual void OnPlayerPropertiesChanged(const RoomPlayer& /*player*/, const protocol::RoomProperties& /*changes*/) {}
        virtual void OnRoomPropertiesChanged(const protocol::RoomProperties& /*changes*/) {}
        virtual void OnMasterSwitched(const RoomPlayer& /*master*/) {}
        virtual void OnCall(std::int32_t /*sender*/, const std::string& /*name*/, const std::vector<protocol::RoomValue>& /*arguments*/) {}
        virtual void OnObjectCreated(const protocol::NetObjectInfo& /*object*/) {}
        virtual void OnObjectDestroyed(std::int32_t /*owner*/, std::uint32_t /*id*/) {}
        virtual void OnCarState(std::int32_t /*owner*/, std::uint32_t /*id*/, std::span<const std::uint8_t> /*state*/) {}
        /// Once per connection that had begun: lost, refused or ended by `Disconnect`.
        virtual void OnDisconnected(protocol::DisconnectReason /*reason*/) {}
    };

    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    /// The address to connect to: `roomAddress` as the backend handed it out, where ":port"
    /// (a server listening on every address) means the backend's own host.
    static std::string RoomAddressFor(const std::string& roomAddress, const std::string& backendUrl);

    void SetListener(Listener* listener) { listener_ = listener; }
    Listener* GetListener() const { return listener_; }
    /// How long the connection lives without `Service` (the game in the background);
    /// takes effect at the next connection. 10 s by default.
    void SetBackgroundTimeout(std::chrono::milliseconds timeout) { backgroundTimeout_ = timeout; }
    /// Whether the link is kept serviced while `Service` is not called for a while (a scene
    /// being built, a long frame): the service then hears from this client as usual, and
    /// what arrives meanwhile waits, in order, for `Service`. A process that is suspended
    /// (the game in the background) still has only the background time-out. Off by default,
    /// since it costs a thread a connection; takes effect at the next connection.
    void SetKeptWhileAway(bool kept) { keptWhileAway_ = kept; }

    /// Starts connecting; does nothing while connecting or connected. A bad address or key
    /// ends in OnDisconnected at the next `Service`.
    void Connect(const RoomCredentials& credentials);
    /// Ends the connection; OnDisconnected(ClientDisconnected) follows at the next `Service`.
    void Disconnect();
    /// Reads and reports everything that has arrived. Call once a frame.
    void Service();

    bool IsConnecting() const { return state_ == State::Connecting; }
    /// Accepted by the service (in the lobby or a room).
    bool IsConnected() const { return state_ == State::Connected; }
    bool InLobby() const { return IsConnected() && !room_ && !joining_ && leavesPending_ == 0; }
    bool InRoom() const { return room_.has_value(); }
    /// The lobby's rooms, kept current while in the lobby.
    const std::vector<protocol::LobbyRoomInfo>& LobbyRooms() const { return lobby_; }
    /// Connected players of this game version, as last reported; 0 while not connected.
    int PlayersOnline() const { return playersOnline_; }
    /// The joined room; empty outside one.
    const std::optional<RoomView>& Room() const { return room_; }
    int PingMs() const;

    // ---- rooms ----
    void CreateRoom(const std::string& name, const std::string& password, std::uint8_t maxPlayers,
                    const protocol::RoomProperties& properties, const std::vector<std::string>& listedKeys);
    void JoinRoom(const std::string& name, const std::string& password);
    void LeaveRoom();
    /// Master only: whether new players may join.
    void SetRoomOpen(bool open);

    // ---- properties ----
    /// Merged into the local player's at once (a key given no value is removed) and sent;
    /// outside a room they are kept and travel with the next join.
    void SetLocalProperties(const protocol::RoomProperties& changes);
    const protocol::RoomProperties& LocalProperties() const { return localProperties_; }
    void SetNickName(const std::string& nickName);
    const std::string& NickName() const { return nickName_; }
    /// Master only (false otherwise): merged into the room's at once and sent.
    bool SetRoomProperties(const protocol::RoomProperties& changes);

    // ---- calls and objects ----
    void SendCall(const std::string& name, protocol::CallTarget target, const std::vector<protocol::RoomValue>& arguments);
    /// Creates a networked object owned by the local player; its id, or nothing outside a room.
    std::optional<std::uint32_t> Instantiate(const std::string& path, const std::array<float, 3>& position,
                                             const std::array<float, 4>& rotation);
    void Destroy(std::uint32_t id);
    /// Unreliable and unordered; each car's states are counted, and a receiver reports only
    /// a state newer than the last one it reported of that car.
    void SendCarState(std::uint32_t id, std::span<const std::uint8_t> state);

    /// Sends raw bytes as a sealed packet; for tests of the server's defences.
    void SendRawForTest(std::span<const std::uint8_t> plain, bool reliable);

    struct Transport;

private:
    enum class State { Disconnected, Connecting, Connected };

    void Send(const protocol::ClientMessage& message);
    void Handle(protocol::ServerMessage message);
    void Close(protocol::DisconnectReason reason, bool tellServer);
    RoomPlayer* FindPlayer(std::int32_t actor);

    std::unique_ptr<Transport> transport_;
    Listener* listener_ = nullptr;
    std::chrono::milliseconds backgroundTimeout_{10000};
    bool keptWhileAway_ = false;
    State state_ = State::Disconnected;
    std::optional<protocol::DisconnectReason> pendingDisconnect_;
    RoomCredentials credentials_;
    std::vector<protocol::LobbyRoomInfo> lobby_;
    std::vector<protocol::LobbyRoomInfo> lobbyParts_;  ///< a lobby list still arriving
    int playersOnline_ = 0;
    std::optional<RoomView> room_;
    bool joining_ = false;
    int leavesPending_ = 0;
    protocol::RoomProperties localProperties_;
    std::string nickName_;
    std::uint32_t nextObjectId_ = 1;
    std::map<std::uint32_t, std::uint32_t> carStatesSent_;                            ///< by own object id
    std::map<std::pair<std::int32_t, std::uint32_t>, std::uint32_t> newestCarState_;  ///< by owner and id
};

}  // namespace platform
