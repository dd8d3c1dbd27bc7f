#pragma once

// The room service's wire: what the room client and the room server say to each other.
//
// Every message is one packet: a type byte, then its fields. Integers are little-endian,
// texts and arrays carry a 16-bit length first, floats are IEEE-754 single precision and
// always finite. A decoder reads a whole packet or refuses it with a reason; it never reads
// past the end, and nothing of a refused packet is used.
//
// Packets are sealed on the way (see the client and the server); this file knows only the
// plain messages.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace protocol {

// ---- limits ----

inline constexpr std::size_t ROOM_MAX_PACKET_BYTES = 8192;
inline constexpr std::size_t ROOM_MAX_TEXT_BYTES = 256;
inline constexpr std::size_t ROOM_MAX_KEY_BYTES = 32;
inline constexpr std::size_t ROOM_MAX_PROPERTIES = 32;
inline constexpr std::size_t ROOM_MAX_ARRAY_ITEMS = 64;
inline constexpr std::size_t ROOM_MAX_BYTES_VALUE = 512;
inline constexpr std::size_t ROOM_MAX_CALL_ARGUMENTS = 8;
inline constexpr std::size_t ROOM_MAX_PLAYERS = 15;
inline constexpr std::size_t ROOM_MAX_LISTED_ROOMS = 1000;
inline constexpr std::size_t ROOM_MAX_OBJECTS_PER_PLAYER = 4;
/// The car state message: 26 single floats.
inline constexpr std::size_t CAR_STATE_BYTES = 104;

/// The room property the server reads to refuse joins into a race under way, and its value then.
inline constexpr std::string_view ROOM_STATE_KEY = "S";
inline constexpr std::int32_t ROOM_STATE_RACING = 2;
/// The listed password property: "" for a public room, ROOM_PASSWORD_MARKER for a private one.
inline constexpr std::string_view ROOM_PASSWORD_KEY = "P";
inline constexpr std::string_view ROOM_PASSWORD_MARKER = "*";
/// Calls that only the room's master may send; the server drops them from anyone else.
inline constexpr std::array<std::string_view, 5> MASTER_ONLY_CALLS = {"StartRace_RPC", "SpawnCar_RPC", "KALDStartRace_RPC",
                                                                      "BroadcastEndOfGameMessageResult_RPC", "RestartGameFlowTrigger_RPC"};
/// The only objects a client may create.
inline constexpr std::array<std::string_view, 4> INSTANTIABLE_PATHS = {"Cars/WingedCar", "Cars/NonWingedCar", "Cars/MidgetCar",
                                                                       "Cars/BBModifiedCar"};

bool IsMasterOnlyCall(std::string_view name);
bool IsInstantiablePath(std::string_view path);

// ---- values ----

/// A property's or a call argument's value. `std::monostate` is "no value": written as a
/// property it removes the key.
using RoomValue =
    std::variant<std::monostate, bool, std::int32_t, float, std::string, std::vector<std::int32_t>, std::vector<std::uint8_t>>;
using RoomProperties = std::map<std::string, RoomValue>;

/// Merges `changes` into `properties`: a key given no value is removed.
void MergeProperties(RoomProperties& properties, const RoomProperties& changes);

enum class CallTarget : std::uint8_t { All = 0, Others = 1, Master = 2 };

/// Why the server ends a connection; travels as the disconnection's data.
enum class DisconnectReason : std::uint32_t {
    None = 0,
    ClientDisconnected = 1,  ///< the client asked for it
    ConnectionLost = 2,      ///< nothing heard for too long (set by the client itself)
    BadCredentials = 3,      ///< unknown player, token or key
    Banned = 4,
    BadVersion = 5,
    Malformed = 6,  ///< a packet that did not open or decode
    Flooding = 7,   ///< over the size or rate limits
    ServerStopping = 8,
    ServerFull = 9,
    ConnectFailed = 10,  ///< the server never answered (set by the client itself)
};
std::string_view DisconnectReasonName(DisconnectReason reason);

/// Why a create or join failed.
enum class RoomError : std::uint8_t {
    None = 0,
    RoomGone = 1,
    RoomFull = 2,
    RoomClosed = 3,
    RoomRacing = 4,
    WrongPassword = 5,
    AlreadyInside = 6,  ///< this account or nick name is in the room already
    NameTaken = 7,      ///< create: a room of that name exists
    TooManyRooms = 8,
    NotInLobby = 9,  ///< already in a room, or not yet connected
    InvalidRequest = 10,
};
std::string_view RoomErrorMessage(RoomError error);

// ---- records ----

struct RoomPlayerInfo {
    std::int32_t actor = 0;
    std::string nickName;
    RoomProperties properties;
};

/// A room as the lobby lists it: only its listed properties.
struct LobbyRoomInfo {
    std::string name;
    RoomProperties listed;
    std::uint8_t players = 0;
    std::uint8_t maxPlayers = 0;
    bool open = true;
};

struct NetObjectInfo {
    std::int32_t owner = 0;  ///< actor number
    std::uint32_t id = 0;    ///< the owner's own numbering
    std::string path;
    std::array<float, 3> position{};
    std::array<float, 4> rotation{0, 0, 0, 1};
};

// ---- client to server ----

/// Sealed under the player's room key; the server first hands the connection a challenge.
struct Hello {
    std::string token;
    std::string version;
};
struct CreateRoom {
    std::string name;
    std::string password;  ///< "" for a public room; kept by the server, never listed
    std::uint8_t maxPlayers = 0;
    RoomProperties properties;
    std::vector<std::string> listedKeys;
    std::string nickName;
    RoomProperties playerProperties;  ///< set outside the room; they travel with the join
};
struct JoinRoom {
    std::string name;
    std::string password;
    std::string nickName;
    RoomProperties playerProperties;
};
struct LeaveRoom {};
struct SetPlayerProperties {
    RoomProperties changes;
};
struct SetRoomProperties {
    RoomProperties changes;
};
struct SetNickName {
    std::string nickName;
};
struct SetRoomOpen {
    bool open = true;
};
struct SendCall {
    std::string name;
    CallTarget target = CallTarget::All;
    std::vector<RoomValue> arguments;
};
struct Instantiate {
    NetObjectInfo object;  ///< `owner` is ignored: the sender owns it
};
struct Destroy {
    std::uint32_t id = 0;
};
/// Unreliable and unordered: each car counts its own states, and a receiver keeps a state
/// only when it is newer than the last one it kept of that car.
struct SendCarState {
    std::uint32_t id = 0;
    std::vector<std::uint8_t> state;
    std::uint32_t sequence = 0;  ///< the car's own count, one up for every state sent
};

using ClientMessage = std::variant<Hello, CreateRoom, JoinRoom, LeaveRoom, SetPlayerProperties, SetRoomProperties, SetNickName, SetRoomOpen,
                                   SendCall, Instantiate, Destroy, SendCarState>;

// ---- server to client ----

/// The first packet of a connection, unsealed: the session key is derived from it.
struct Challenge {
    std::array<std::uint8_t, 16> nonce{};
};
/// The connection is accepted and the client is in the lobby: the whole list. A long list
/// comes in several packets in a row, each but the last marked `more`; the client takes the
/// list as complete only with the last.
struct LobbyList {
    std::vector<LobbyRoomInfo> rooms;
    std::uint32_t playersOnline = 0;  ///< connected players of this version, in the lobby or a room
    bool more = false;                ///< another part of the list follows
};
/// The count of players online changed (sent at most about once a second).
struct LobbyStats {
    std::uint32_t playersOnline = 0;
};
struct LobbyRoomChanged {
    LobbyRoomInfo room;
};
struct LobbyRoomRemoved {
    std::string name;
};
/// The whole room at the moment of joining.
struct Joined {
    std::string name;
    std::uint8_t maxPlayers = 0;
    bool open = true;
    std::int32_t localActor = 0;
    std::int32_t masterActor = 0;
    RoomProperties properties;
    std::vector<RoomPlayerInfo> players;  ///< joining order, the local player included
    std::vector<NetObjectInfo> objects;
    bool created = false;  ///< the room was made by this join
};
struct JoinFailed {
    RoomError error = RoomError::None;
    bool create = false;
};
/// The client is out of its room and back in the lobby (a LobbyList follows).
struct LeftRoom {};
struct PlayerJoined {
    RoomPlayerInfo player;
};
struct PlayerLeft {
    RoomPlayerInfo player;  ///< with its last properties
};
struct MasterSwitched {
    std::int32_t actor = 0;
};
struct PlayerPropertiesChanged {
    std::int32_t actor = 0;
    RoomProperties changes;
};
struct PlayerNickChanged {
    std::int32_t actor = 0;
    std::string nickName;
};
struct RoomPropertiesChanged {
    RoomProperties changes;
};
struct RoomOpenChanged {
    bool open = true;
};
struct CallReceived {
    std::int32_t sender = 0;
    std::string name;
    std::vector<RoomValue> arguments;
};
struct ObjectCreated {
    NetObjectInfo object;
};
struct ObjectDestroyed {
    std::int32_t owner = 0;
    std::uint32_t id = 0;
};
struct CarStateReceived {
    std::int32_t owner = 0;
    std::uint32_t id = 0;
    std::vector<std::uint8_t> state;
    std::uint32_t sequence = 0;  ///< as the owner counted it
};

using ServerMessage = std::variant<Challenge, LobbyList, LobbyRoomChanged, LobbyRoomRemoved, Joined, JoinFailed, LeftRoom, PlayerJoined,
                                   PlayerLeft, MasterSwitched, PlayerPropertiesChanged, PlayerNickChanged, RoomPropertiesChanged,
                                   RoomOpenChanged, CallReceived, ObjectCreated, ObjectDestroyed, CarStateReceived, LobbyStats>;

// ---- coding ----

template <typename T>
struct Decoded {
    std::optional<T> message;
    std::string error;  ///< why it was refused; empty when `message` holds one
};

std::vector<std::uint8_t> EncodeClientMessage(const ClientMessage& message);
std::vector<std::uint8_t> EncodeServerMessage(const ServerMessage& message);
Decoded<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes);
Decoded<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes);

/// Whether car state `sequence` is newer than `last`, the newest kept so far; the count may
/// wrap around.
inline bool IsNewerCarState(std::uint32_t sequence, std::uint32_t last) {
    return static_cast<std::int32_t>(sequence - last) > 0;
}

/// `list` cut into parts whose messages each fit in one packet of at most `maxBytes`, all
/// but the last marked `more`; always at least one part.
std::vector<LobbyList> SplitLobbyList(const LobbyList& list, std::size_t maxBytes);

/// Whether `state` is a car state the game can use: exactly CAR_STATE_BYTES of finite floats.
bool IsValidCarState(std::span<const std::uint8_t> state);

}  // namespace protocol
