/*
 * Runs the game rooms over ENet: it admits clients, keeps the lobby list and relays messages
 * between the players of a room. One thread, in `Run`, owns the clients and rooms, so they need no
 * lock; other threads only start it, ask for its address or stop it. A connection gets a
 * challenge, proves itself with a sealed hello, and from then on each packet is rate limited,
 * opened, decoded and handed to `Handle`. Changes to rooms and player counts are only marked as
 * dirty there, and `FlushLobby` sends them to clients in the lobby. Messages that wait out a
 * wrong-password delay are taken up again by `ReleaseHeld`.
 */
#include "server/RoomServer.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "protocol/RoomProtocol.h"
#include "protocol/sealing/RoomSeal.h"
#include "server/BackendServer.h"

namespace server {
namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

// These two are the channels the host is created with in `Start`. A message that arrives on the
// other kind's channel is ignored.
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 STATE_CHANNEL = 1;
constexpr std::size_t MAX_PLAYER_ID_BYTES = 64;
constexpr std::size_t MAX_VERSION_BYTES = 64;
constexpr std::size_t MAX_ROOM_NAME_BYTES = 64;
// A client that sends more than this while it is held back is dropped as flooding.
constexpr std::size_t MAX_HELD_MESSAGES = 256;
constexpr auto HELLO_TIME = std::chrono::seconds(5);
constexpr std::size_t SEAL_OVERHEAD = ROOM_SEAL_OVERHEAD;

/// Refills at `rate` per second up to `burst`.
struct Bucket {
    double tokens = 0;
    Clock::time_point last{};
    // Takes one token if there is one. With rate 10 and burst 20 the first call fills the bucket
    // and leaves 19. Once it is empty, a call 0.05 s later finds 0.5 and is refused, but the half
    // is kept and counts towards the next call.
    bool Take(double rate, double burst, Clock::time_point now) {
        // A zero time means the bucket was never used, so it starts full.
        if (last == Clock::time_point{}) {
            tokens = burst;
        } else {
            tokens = std::min(burst, tokens + rate * std::chrono::duration<double>(now - last).count());
        }
        last = now;
        if (tokens < 1) return false;
        tokens -= 1;
        return true;
    }
};

// One connection, from its challenge until ENet reports it gone. It is unproven, then in the
// lobby, then in a room or back in the lobby; `closing` ends this from any state.
struct Client {
    ENetPeer* peer = nullptr;
    std::array<std::uint8_t, 16> challenge{};
    bool authenticated = false;
    // Set once by `Drop`. The entry stays in `clients` until the disconnect event, but nothing
    // more is sent to it or handled for it.
    bool closing = false;
    // The session key, meaningless until `Hello` has derived it, which is why lobby messages go to
    // authenticated clients only.
    RoomKey key{};
    std::string playerId;
    std::string version;
    // The key into `rooms`, version included, not the bare room name.
    std::string room;  ///< empty: in the lobby
    std::int32_t actor = 0;
    Bucket messages;
    Bucket carStates;
    // Wrong tries in a row, capped at 5 and cleared by a right password.
    int wrongPasswords = 0;
    Clock::time_point holdUntil{};
    Clock::time_point helloBy{};      ///< a connection that has not proved itself by then is dropped
    std::deque<ClientMessage> held;   ///< waiting out a wrong-password delay, in order
    std::vector<ServerMessage> owed;  ///< answers sent once the delay is over
};

struct RoomPlayer {
    std::int32_t actor = 0;
    std::string playerId;
    std::string nickName;
    RoomProperties properties;
    ENetPeer* peer = nullptr;
};

// Exists only while somebody is inside: `Create` makes it and enters its creator at once, and
// `Leave` erases it with its last player.
struct Room {
    std::string name;
    std::string version;
    // Kept to compare joins with; the properties that clients see carry only a marker.
    std::string password;
    std::uint8_t maxPlayers = 0;
    bool open = true;
    RoomProperties properties;
    std::vector<std::string> listedKeys;
    // Actor numbers start at 1 and are not reused within a room. That leaves 0 free to mean
    // nobody, both for `master` before the first entry and for `except` in `SendRoom`.
    std::int32_t nextActor = 1;
    std::int32_t master = 0;
    std::vector<RoomPlayer> players;  ///< joining order
    std::vector<NetObjectInfo> objects;

    // The pointer goes into a vector, so it is good only until a player enters or leaves.
    RoomPlayer* Find(std::int32_t actor) {
        auto found = std::find_if(players.begin(), players.end(), [actor](const RoomPlayer& p) { return p.actor == actor; });
        return found == players.end() ? nullptr : &*found;
    }
};

// The same name under two versions gives two rooms. `FlushLobby` takes the key apart again at the
// first newline, because a removed room can no longer be asked for its name.
std::string RoomKeyName(const std::string& version, const std::string& name) {
    return version + '\n' + name;
}

/// The listed password marker never holds the password itself.
void PutPasswordMarker(RoomProperties& properties, const std::string& password) {
    // Written for rooms without a password too, as an empty string, so it replaces whatever the
    // creator put under this key.
    properties[std::string(ROOM_PASSWORD_KEY)] = std::string(password.empty() ? "" : ROOM_PASSWORD_MARKER);
}

}  // namespace

// Once the thread runs, the clients, rooms and dirty sets belong to it alone. `stopping` is atomic
// because `Stop` sets it from another thread, and `stopped` is guarded by `stopMutex`.
struct RoomServer::Impl {
    RoomConfig config;
    ENetHost* host = nullptr;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex stopMutex;
    bool stopped = false;

    // References to a `Client` survive insertions into this map, but not the erasure in
    // `OnDisconnect`. ENet uses its peer objects again for later connections, so an entry must go
    // when its connection ends.
    std::unordered_map<ENetPeer*, Client> clients;
    /// Clients yet to prove themselves or with messages held or answers owed: the only ones
    /// the loop needs to look at between packets.
    std::unordered_set<ENetPeer*> waiting;
    std::map<std::string, Room> rooms;  ///< by version and name
    // A set, so a room that changes several times between two flushes is sent once, in its latest
    // state.
    std::set<std::string> dirtyRooms;   ///< lobby rows to send again
    std::set<std::string> dirtyCounts;  ///< versions whose count of players online changed
    Clock::time_point lastCountsSent{};

    // Rate limits, the hello deadline, password delays and the pace of the counts all read this
    // one clock, so a `config.now` moves them together.
    Clock::time_point Now() const { return config.now ? config.now() : Clock::now(); }
    void Log(std::string_view line) const {
        if (config.log) {
            config.log(line);
        } else {
            // The view need not end in a zero, so its length is given to the format.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
    }

    void Run();
    void OnConnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, enet_uint8 channel, std::span<const std::uint8_t> data);
    void OnDisconnect(ENetPeer* peer);
    void Hello(Client& client, std::span<const std::uint8_t> data);
    void Handle(Client& client, ClientMessage message);
    void ReleaseHeld();
    void Drop(Client& client, DisconnectReason reason);

    void SendPlain(const Client& client, std::span<const std::uint8_t> plain, enet_uint8 channel);
    void Send(const Client& client, const ServerMessage& message, enet_uint8 channel = RELIABLE_CHANNEL);
    void SendTo(ENetPeer* peer, const ServerMessage& message, enet_uint8 channel = RELIABLE_CHANNEL);
    void SendRoom(const Room& room, const ServerMessage& message, std::int32_t except, enet_uint8 channel = RELIABLE_CHANNEL);
    void Refuse(Client& client, RoomError error, bool create) { Send(client, JoinFailed{error, create}); }

    void Create(Client& client, CreateRoom& message);
    void Join(Client& client, JoinRoom& message);
    void Enter(Client& client, Room& room, std::string nickName, RoomProperties properties, bool created);
    void Leave(Client& client, bool backToLobby);
    Room* RoomOf(const Client& client);

    LobbyRoomInfo Listing(const Room& room) const;
    LobbyList LobbyOf(const std::string& version) const;
    /// The whole lobby list, in as many packets as it takes.
    void SendLobby(const Client& client);
    std::uint32_t PlayersOnline(const std::string& version) const;
    void FlushLobby();
};

void RoomServer::Impl::SendPlain(const Client& client, std::span<const std::uint8_t> plain, enet_uint8 channel) {
    if (client.closing) return;
    // Sealed straight into the packet's own buffer: a car state goes out to a whole room.
    // Car states go unsequenced: they carry their car's own count, and the receiver keeps the
    // newest per car, so a late state of one car never throws away a newer one of another.
    ENetPacket* packet = enet_packet_create(nullptr, plain.size() + SEAL_OVERHEAD,
                                            channel == RELIABLE_CHANNEL ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    // Out of memory: the message is lost, and the caller is not told.
    if (!packet) return;
    SealRoomPacketInto(client.key, plain, std::span<std::uint8_t>(packet->data, packet->dataLength));
    // ENet owns the packet after a successful send; after a failed one it is still ours to free.
    if (enet_peer_send(client.peer, channel, packet) != 0) enet_packet_destroy(packet);
}

void RoomServer::Impl::Send(const Client& client, const ServerMessage& message, enet_uint8 channel) {
    if (!client.closing) SendPlain(client, EncodeServerMessage(message), channel);
}

// Goes through the map rather than using the peer directly, so a peer without a client entry is
// skipped.
void RoomServer::Impl::SendTo(ENetPeer* peer, const ServerMessage& message, enet_uint8 channel) {
    const auto found = clients.find(peer);
    if (found != clients.end()) Send(found->second, message, channel);
}

// Encodes the message once but seals it for each player, as each connection has its own key.
// `except` is the actor to leave out; 0 leaves out nobody.
void RoomServer::Impl::SendRoom(const Room& room, const ServerMessage& message, std::int32_t except, enet_uint8 channel) {
    const std::vector<std::uint8_t> plain = EncodeServerMessage(message);
    for (const RoomPlayer& player : room.players) {
        if (player.actor == except) continue;
        const auto found = clients.find(player.peer);
        if (found != clients.end()) SendPlain(found->second, plain, channel);
    }
}

Room* RoomServer::Impl::RoomOf(const Client& client) {
    if (client.room.empty()) return nullptr;
    const auto found = rooms.find(client.room);
    return found == rooms.end() ? nullptr : &found->second;
}

LobbyRoomInfo RoomServer::Impl::Listing(const Room& room) const {
    LobbyRoomInfo info;
    info.name = room.name;
    // The creator chose these keys. One that has no property at the moment is skipped, and shows
    // up once the property is set.
    for (const std::string& key : room.listedKeys) {
        const auto found = room.properties.find(key);
        if (found != room.properties.end()) info.listed.emplace(key, found->second);
    }
    // Fits a byte, because `Join` refuses at `maxPlayers`, which is itself a byte.
    info.players = static_cast<std::uint8_t>(room.players.size());
    info.maxPlayers = room.maxPlayers;
    info.open = room.open;
    return info;
}

std::uint32_t RoomServer::Impl::PlayersOnline(const std::string& version) const {
    std::uint32_t count = 0;
    // The condition adds 1 or 0. A closing client is left out before its disconnect event arrives.
    for (const auto& [peer, client] : clients) count += client.authenticated && !client.closing && client.version == version;
    return count;
}

LobbyList RoomServer::Impl::LobbyOf(const std::string& version) const {
    LobbyList list;
    list.playersOnline = PlayersOnline(version);
    for (const auto& [key, room] : rooms) {
        // Rooms past the limit are left out of the list, in the map's order, which is by name
        // within a version.
        if (room.version == version && list.rooms.size() < ROOM_MAX_LISTED_ROOMS) list.rooms.push_back(Listing(room));
    }
    return list;
}

void RoomServer::Impl::SendLobby(const Client& client) {
    for (const LobbyList& part : SplitLobbyList(LobbyOf(client.version), ROOM_MAX_PACKET_BYTES)) Send(client, part);
}

void RoomServer::Impl::FlushLobby() {
    for (const std::string& key : dirtyRooms) {
        const auto found = rooms.find(key);
        // A key "1.2\nAlps" gives version "1.2" and name "Alps".
        const std::string version = key.substr(0, key.find('\n'));
        // A marked key without a room means the room was erased, so the lobby is told of its
        // removal.
        ServerMessage message = found == rooms.end() ? ServerMessage{LobbyRoomRemoved{key.substr(key.find('\n') + 1)}}
                                                     : ServerMessage{LobbyRoomChanged{Listing(found->second)}};
        for (const auto& [peer, client] : clients) {
            if (client.authenticated && client.room.empty() && client.version == version) Send(client, message);
        }
    }
    dirtyRooms.clear();

    // Counts change with every arrival and departure, so they go out at most once a second.
    const Clock::time_point now = Now();
    // The marks stay set when it is too early, so no change is lost: after counts went out at 10.0
    // s, an arrival at 10.3 s is sent by the first flush from 11.0 s on. A zero `lastCountsSent`
    // means nothing was sent yet, and the first counts go at once.
    if (dirtyCounts.empty() || (lastCountsSent != Clock::time_point{} && now - lastCountsSent < std::chrono::seconds(1))) return;
    lastCountsSent = now;
    for (const std::string& version : dirtyCounts) {
        const LobbyStats stats{PlayersOnline(version)};
        for (const auto& [peer, client] : clients) {
            if (client.authenticated && client.room.empty() && client.version == version) Send(client, stats);
        }
    }
    dirtyCounts.clear();
}

// Takes the client out of its room first, so the others hear of it now and not when the disconnect
// completes. The entry is not erased here, so callers may go on using their reference and must
// look at `closing`.
void RoomServer::Impl::Drop(Client& client, DisconnectReason reason) {
    if (client.closing) return;
    Leave(client, false);
    if (client.authenticated) dirtyCounts.insert(client.version);
    client.closing = true;
    enet_peer_disconnect(client.peer, static_cast<enet_uint32>(reason));
}

void RoomServer::Impl::OnConnect(ENetPeer* peer) {
    // A refused peer gets no entry in `clients`, so its later events find nothing and are ignored.
    if (stopping.load() || clients.size() >= config.maxClients) {
        enet_peer_disconnect(peer,
                             static_cast<enet_uint32>(stopping.load() ? DisconnectReason::ServerStopping : DisconnectReason::ServerFull));
        return;
    }
    const auto ms = static_cast<enet_uint32>(config.silenceTimeout.count());
    // Zero keeps ENet's own retry limit. With a silence timeout of 10 s, a peer that stops
    // acknowledging is given up after between 10 and 15 s.
    enet_peer_timeout(peer, 0, ms, ms + 5000);
    // The transport would start dropping unreliable packets, both ways, whenever the round
    // trip wobbles; car states are small and only the newest matters, so they all go out.
    // (The peer is told, and keeps the same setting for what it sends.)
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    Client& client = clients[peer];
    // Puts the new client where `ReleaseHeld` looks, which enforces the hello deadline.
    waiting.insert(peer);
    client.peer = peer;
    client.helloBy = Now() + HELLO_TIME;
    client.challenge = NewChallenge();
    // The challenge goes out before any key is known, so it travels unsealed.
    const std::vector<std::uint8_t> bytes = EncodeServerMessage(Challenge{client.challenge});
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, RELIABLE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
}

// Called for connections that ended by themselves and for those `Drop` closed. For the latter the
// room is already empty, so `Leave` changes nothing and no one is told twice.
void RoomServer::Impl::OnDisconnect(ENetPeer* peer) {
    const auto found = clients.find(peer);
    if (found == clients.end()) return;
    Leave(found->second, false);
    if (found->second.authenticated) dirtyCounts.insert(found->second.version);
    clients.erase(found);
    waiting.erase(peer);
}

// The player id travels in the clear because it is needed to find the key that opens the rest.
// Then come the seal, the token, the ban and the version, each ending in a drop. The client's
// identity is recorded only after the last check, so a half-checked client never counts as online.
void RoomServer::Impl::Hello(Client& client, std::span<const std::uint8_t> data) {
    // [id length][player id][sealed hello]
    if (data.empty() || data[0] == 0 || data[0] > MAX_PLAYER_ID_BYTES || data.size() < 1u + data[0]) {
        Drop(client, DisconnectReason::Malformed);
        return;
    }
    // For the id "abc" the first byte is 3, the id is bytes 1 to 3 and the sealed part starts at
    // byte 4.
    const std::string playerId(data.begin() + 1, data.begin() + 1 + data[0]);
    // An unknown player, a seal that does not open and a wrong token all end with the same reason.
    const std::optional<RoomKey> playerKey = config.keyOf(playerId);
    if (!playerKey) {
        Drop(client, DisconnectReason::BadCredentials);
        return;
    }
    // The challenge is new for each connection, so a hello sealed for an earlier one does not open
    // here.
    client.key = DeriveSessionKey(*playerKey, client.challenge);
    const auto plain = OpenRoomPacket(client.key, data.subspan(1u + data[0]));
    if (!plain) {
        Drop(client, DisconnectReason::BadCredentials);
        return;
    }
    const auto decoded = DecodeClientMessage(*plain);
    // Qualified because the member function `Hello` hides the message type of the same name.
    const auto* hello = decoded.message ? std::get_if<protocol::Hello>(&*decoded.message) : nullptr;
    if (!hello) {
        Drop(client, DisconnectReason::Malformed);
        return;
    }
    if (!config.isTokenOf(playerId, hello->token)) {
        Drop(client, DisconnectReason::BadCredentials);
        return;
    }
    if (config.isBanned && config.isBanned(playerId)) {
        Drop(client, DisconnectReason::Banned);
        return;
    }
    if (hello->version.empty() || hello->version.size() > MAX_VERSION_BYTES) {
        Drop(client, DisconnectReason::BadVersion);
        return;
    }
    client.playerId = playerId;
    client.version = hello->version;  // rooms are kept apart by version: different versions never meet
    client.authenticated = true;
    dirtyCounts.insert(client.version);
    // The client is in the lobby from now on: it gets the whole list once, then the changes from
    // `FlushLobby`.
    SendLobby(client);
}

// The cheap checks come first: size, then the rate, then opening and decoding.
void RoomServer::Impl::OnReceive(ENetPeer* peer, enet_uint8 channel, std::span<const std::uint8_t> data) {
    const auto found = clients.find(peer);
    // Packets already under way can still arrive after a drop.
    if (found == clients.end() || found->second.closing) return;
    Client& client = found->second;
    // The largest allowance is that of a hello, which has a length byte and a player id in front
    // of its sealed part.
    if (data.size() > ROOM_MAX_PACKET_BYTES + SEAL_OVERHEAD + 1 + MAX_PLAYER_ID_BYTES) {
        Drop(client, DisconnectReason::Flooding);
        return;
    }
    if (!client.authenticated) {
        Hello(client, data);
        return;
    }
    const Clock::time_point now = Now();
    if (channel == STATE_CHANNEL) {
        // Too many car states are just skipped, since a newer one replaces them anyway. Other
        // messages must not go missing unnoticed, so too many of those end the connection.
        if (!client.carStates.Take(config.carStatesPerSecond, config.carStateBurst, now)) return;
    } else if (!client.messages.Take(config.messagesPerSecond, config.messageBurst, now)) {
        Log("rooms: a client sent too much and was disconnected");
        Drop(client, DisconnectReason::Flooding);
        return;
    }
    const auto plain = OpenRoomPacket(client.key, data);
    if (!plain) {
        Drop(client, DisconnectReason::Malformed);
        return;
    }
    auto decoded = DecodeClientMessage(*plain);
    if (!decoded.message || std::holds_alternative<protocol::Hello>(*decoded.message)) {
        Log("rooms: a client sent a malformed message (" + (decoded.error.empty() ? std::string("a second hello") : decoded.error) +
            ") and was disconnected");
        Drop(client, DisconnectReason::Malformed);
        return;
    }
    const bool isState = std::holds_alternative<SendCarState>(*decoded.message);
    if (isState != (channel == STATE_CHANNEL)) return;  // each kind has its own channel
    // Anything still waiting keeps later messages behind it, even when the delay itself is over,
    // so messages are handled in the order they came. Car states are thrown away instead, as they
    // would be stale by then.
    if (now < client.holdUntil || !client.held.empty() || !client.owed.empty()) {
        if (isState) return;
        if (client.held.size() >= MAX_HELD_MESSAGES) {
            Drop(client, DisconnectReason::Flooding);
            return;
        }
        client.held.push_back(std::move(*decoded.message));
        waiting.insert(peer);
        return;
    }
    Handle(client, std::move(*decoded.message));
}

// Runs between packets. It drops clients whose hello is overdue, sends answers whose delay has
// passed and then works through the messages held meanwhile.
void RoomServer::Impl::ReleaseHeld() {
    if (waiting.empty()) return;
    const Clock::time_point now = Now();
    // Handling a held message may hold another client's answers, so the set is copied first.
    const std::vector<ENetPeer*> due(waiting.begin(), waiting.end());
    for (ENetPeer* peer : due) {
        const auto found = clients.find(peer);
        if (found == clients.end()) {
            waiting.erase(peer);
            continue;
        }
        Client& client = found->second;
        if (!client.authenticated && !client.closing && now >= client.helloBy) Drop(client, DisconnectReason::BadCredentials);
        // The clock and `holdUntil` are read again each round, because a handled message may start
        // a new delay. With a delay of 2 s, a wrong join at 0 s holds until 2 s and a second one
        // at 1 s is queued. At 2 s the first answer goes out and the second join is handled, which
        // holds the client until 6 s.
        while (!client.closing && Now() >= client.holdUntil) {
            for (const ServerMessage& message : client.owed) Send(client, message);
            client.owed.clear();
            if (client.held.empty()) break;
            ClientMessage message = std::move(client.held.front());
            client.held.pop_front();
            Handle(client, std::move(message));
        }
        // An unproven client stays in the set, as its deadline has yet to be checked.
        if (client.closing || (client.authenticated && client.held.empty() && client.owed.empty())) waiting.erase(peer);
    }
}

void RoomServer::Impl::Create(Client& client, CreateRoom& message) {
    // The last argument tells the client that the failed request was a creation, not a join.
    if (!client.room.empty()) return Refuse(client, RoomError::NotInLobby, true);
    // The name's limit is in bytes, not letters.
    if (message.name.empty() || message.name.size() > MAX_ROOM_NAME_BYTES || message.maxPlayers == 0 ||
        message.maxPlayers > ROOM_MAX_PLAYERS) {
        return Refuse(client, RoomError::InvalidRequest, true);
    }
    const std::string key = RoomKeyName(client.version, message.name);
    if (rooms.count(key)) return Refuse(client, RoomError::NameTaken, true);
    if (rooms.size() >= config.maxRooms) return Refuse(client, RoomError::TooManyRooms, true);
    // A map keeps this reference valid while other rooms come and go.
    Room& room = rooms[key];
    room.name = message.name;
    room.version = client.version;
    room.password = message.password;
    room.maxPlayers = message.maxPlayers;
    room.properties = std::move(message.properties);
    // An entry without a value has nothing to store in a new room.
    std::erase_if(room.properties, [](const auto& entry) { return std::holds_alternative<std::monostate>(entry.second); });
    // Must follow the assignment of the creator's properties, or theirs would replace the marker.
    PutPasswordMarker(room.properties, room.password);
    room.listedKeys = std::move(message.listedKeys);
    // Entering gives the room its first player and its master, so it is never seen empty.
    Enter(client, room, std::move(message.nickName), std::move(message.playerProperties), true);
}

// The first reason that applies is answered. The password comes after the closed, racing and full
// checks, so a wrong one delays the client only when the room could otherwise take it.
void RoomServer::Impl::Join(Client& client, JoinRoom& message) {
    if (!client.room.empty()) return Refuse(client, RoomError::NotInLobby, false);
    const auto found = rooms.find(RoomKeyName(client.version, message.name));
    if (found == rooms.end()) return Refuse(client, RoomError::RoomGone, false);
    Room& room = found->second;
    if (!room.open) return Refuse(client, RoomError::RoomClosed, false);
    const auto state = room.properties.find(std::string(ROOM_STATE_KEY));
    if (state != room.properties.end() && state->second == RoomValue{ROOM_STATE_RACING})
        return Refuse(client, RoomError::RoomRacing, false);
    if (room.players.size() >= room.maxPlayers) return Refuse(client, RoomError::RoomFull, false);
    // `sodium_memcmp` needs equal lengths, so the sizes are compared first. It takes the same time
    // wherever the bytes differ. A room without a password accepts only an empty one.
    if (message.password.size() != room.password.size() ||
        sodium_memcmp(message.password.data(), room.password.data(), room.password.size()) != 0) {
        // Each wrong try in a row holds this client's answers longer; others go on meanwhile.
        client.wrongPasswords = std::min(client.wrongPasswords + 1, 5);
        // With a delay of 2 s, wrong tries in a row wait 2, 4, 6, 8 and 10 s, and 10 s from then
        // on.
        client.holdUntil = Now() + config.wrongPasswordDelay * client.wrongPasswords;
        // Owed and not sent, so the client learns the result only once the delay is over.
        client.owed.push_back(JoinFailed{RoomError::WrongPassword, false});
        waiting.insert(client.peer);
        return;
    }
    client.wrongPasswords = 0;
    for (const RoomPlayer& player : room.players) {
        // One player may be connected twice, so the id is compared as well as the nickname.
        if (player.playerId == client.playerId || player.nickName == message.nickName)
            return Refuse(client, RoomError::AlreadyInside, false);
    }
    Enter(client, room, std::move(message.nickName), std::move(message.playerProperties), false);
}

// Those already inside are told before the newcomer is added, so it gets no `PlayerJoined` about
// itself. It gets `Joined` instead, with the full list, itself included.
void RoomServer::Impl::Enter(Client& client, Room& room, std::string nickName, RoomProperties properties, bool created) {
    std::erase_if(properties, [](const auto& entry) { return std::holds_alternative<std::monostate>(entry.second); });
    RoomPlayer player{room.nextActor++, client.playerId, std::move(nickName), std::move(properties), client.peer};
    // Zero only in a room just created, so the creator becomes master.
    if (room.master == 0) room.master = player.actor;
    SendRoom(room, PlayerJoined{RoomPlayerInfo{player.actor, player.nickName, player.properties}}, 0);
    room.players.push_back(player);
    // From here on `RoomOf` finds the room for this client, and lobby messages no longer go to it.
    client.room = RoomKeyName(room.version, room.name);
    client.actor = player.actor;

    Joined joined;
    joined.name = room.name;
    joined.maxPlayers = room.maxPlayers;
    joined.open = room.open;
    joined.localActor = player.actor;
    joined.masterActor = room.master;
    joined.properties = room.properties;
    for (const RoomPlayer& p : room.players) joined.players.push_back({p.actor, p.nickName, p.properties});
    joined.objects = room.objects;
    joined.created = created;
    Send(client, joined);
    dirtyRooms.insert(client.room);
}

// Harmless for a client outside a room. `backToLobby` is false when the connection is ending, as
// there is no one left to answer.
void RoomServer::Impl::Leave(Client& client, bool backToLobby) {
    Room* room = RoomOf(client);
    // The key and the actor are copied before the client's own are cleared, because the rest still
    // needs them.
    const std::string key = client.room;
    client.room.clear();
    const std::int32_t actor = client.actor;
    client.actor = 0;
    if (room) {
        const auto found =
            std::find_if(room->players.begin(), room->players.end(), [actor](const RoomPlayer& p) { return p.actor == actor; });
        if (found != room->players.end()) {
            // Copied before the erasure, which destroys the entry that `found` points to.
            RoomPlayerInfo last{found->actor, found->nickName, found->properties};
            room->players.erase(found);
            if (room->players.empty()) {
                // `room` points to nothing after this, so the code below goes by the key alone.
                rooms.erase(key);
            } else {
                // The list already excludes the leaver when "player left" arrives.
                SendRoom(*room, PlayerLeft{std::move(last)}, 0);
                // The lowest actor left, so the one longest in the room, takes over: when 1 leaves
                // a room of 1, 2 and 4, it is 2. The switch is announced after the departure.
                if (room->master == actor) {
                    room->master =
                        std::min_element(room->players.begin(), room->players.end(), [](const RoomPlayer& a, const RoomPlayer& b) {
                            return a.actor < b.actor;
                        })->actor;
                    SendRoom(*room, MasterSwitched{room->master}, 0);
                }
            }
            // Marked for an erased room too; `FlushLobby` then finds no room and announces the
            // removal.
            dirtyRooms.insert(key);
        }
    }
    if (backToLobby) {
        Send(client, LeftRoom{});
        SendLobby(client);
    }
}

// `room` and `self` are looked up once, and both are null in the lobby. Creating, joining or
// leaving can make them stale, so those branches do not use them afterwards. Requests from a
// client that may not make them are mostly ignored without an answer.
void RoomServer::Impl::Handle(Client& client, ClientMessage message) {
    Room* room = RoomOf(client);
    RoomPlayer* self = room ? room->Find(client.actor) : nullptr;
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, CreateRoom>) {
                Create(client, m);
            } else if constexpr (std::is_same_v<T, JoinRoom>) {
                Join(client, m);
            } else if constexpr (std::is_same_v<T, LeaveRoom>) {
                if (room) Leave(client, true);
            } else if constexpr (std::is_same_v<T, SetPlayerProperties>) {
                if (!self) return;  // outside a room the client keeps them; they travel with the join
                // Merged before the changes are moved into the message. The sender is left out, so
                // it gets no echo of its own change.
                MergeProperties(self->properties, m.changes);
                SendRoom(*room, PlayerPropertiesChanged{self->actor, std::move(m.changes)}, self->actor);
            } else if constexpr (std::is_same_v<T, SetRoomProperties>) {
                if (!self || room->master != self->actor) return;
                // The password marker follows the real password, so not even the master may alter
                // it. When nothing else was in the request, nothing is sent.
                m.changes.erase(std::string(ROOM_PASSWORD_KEY));
                if (m.changes.empty()) return;
                MergeProperties(room->properties, m.changes);
                SendRoom(*room, RoomPropertiesChanged{std::move(m.changes)}, self->actor);
                dirtyRooms.insert(client.room);
            } else if constexpr (std::is_same_v<T, SetNickName>) {
                if (!self) return;
                self->nickName = m.nickName;
                SendRoom(*room, PlayerNickChanged{self->actor, std::move(m.nickName)}, self->actor);
            } else if constexpr (std::is_same_v<T, SetRoomOpen>) {
                // Setting the state the room already has sends nothing and leaves the lobby row
                // alone.
                if (!self || room->master != self->actor || room->open == m.open) return;
                room->open = m.open;
                SendRoom(*room, RoomOpenChanged{m.open}, self->actor);
                dirtyRooms.insert(client.room);
            } else if constexpr (std::is_same_v<T, SendCall>) {
                if (!self || m.name.empty()) return;
                if (IsMasterOnlyCall(m.name) && room->master != self->actor) {
                    Log("rooms: dropped a master's call from another player");
                    return;
                }
                // The sender's actor comes from the connection and not from the message, so a
                // player cannot speak as another.
                const CallReceived call{self->actor, std::move(m.name), std::move(m.arguments)};
                // `All` includes the sender, as actor 0 excludes nobody.
                if (m.target == CallTarget::All) {
                    SendRoom(*room, call, 0);
                } else if (m.target == CallTarget::Others) {
                    SendRoom(*room, call, self->actor);
                } else if (m.target == CallTarget::Master) {
                    // A master that calls the master gets its own call back.
                    if (const RoomPlayer* master = room->Find(room->master)) SendTo(master->peer, call);
                }
            } else if constexpr (std::is_same_v<T, Instantiate>) {
                if (!self || !IsInstantiablePath(m.object.path)) return;
                const auto owned = std::count_if(room->objects.begin(), room->objects.end(),
                                                 [&](const NetObjectInfo& o) { return o.owner == self->actor; });
                // Ids need to be unique per owner only: players 1 and 2 may both have an object 7.
                const bool taken = std::any_of(room->objects.begin(), room->objects.end(),
                                               [&](const NetObjectInfo& o) { return o.owner == self->actor && o.id == m.object.id; });
                if (taken || owned >= static_cast<long>(ROOM_MAX_OBJECTS_PER_PLAYER)) return;
                // Replaces whatever owner the message named; the later checks for destroying and
                // moving an object rest on it.
                m.object.owner = self->actor;
                room->objects.push_back(m.object);
                SendRoom(*room, ObjectCreated{m.object}, self->actor);
            } else if constexpr (std::is_same_v<T, Destroy>) {
                if (!self) return;
                // Matches the owner as well as the id, so a player can remove only objects of
                // their own.
                const auto removed =
                    std::erase_if(room->objects, [&](const NetObjectInfo& o) { return o.owner == self->actor && o.id == m.id; });
                if (removed) SendRoom(*room, ObjectDestroyed{self->actor, m.id}, self->actor);
            } else if constexpr (std::is_same_v<T, SendCarState>) {
                if (!self || !IsValidCarState(m.state)) return;
                const bool owns = std::any_of(room->objects.begin(), room->objects.end(),
                                              [&](const NetObjectInfo& o) { return o.owner == self->actor && o.id == m.id; });
                // Relayed only for an object the sender owns. The sequence number is passed on
                // unchanged, because receivers use it to tell newer states from older ones.
                if (owns) SendRoom(*room, CarStateReceived{self->actor, m.id, std::move(m.state), m.sequence}, self->actor, STATE_CHANNEL);
            }
        },
        message);
}

void RoomServer::Impl::Run() {
    ENetEvent event;
    while (!stopping.load()) {
        ReleaseHeld();
        FlushLobby();
        // Waits at most 2 ms, so deadlines, held messages and counts move on without traffic, and
        // a stop is noticed soon.
        if (enet_host_service(host, &event, 2) <= 0) continue;
        do {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    OnConnect(event.peer);
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    // The span points into ENet's packet, so it must not be kept after the call;
                    // the packet is destroyed right below.
                    OnReceive(event.peer, event.channelID, std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    OnDisconnect(event.peer);
                    break;
                default:
                    break;
            }
            // Also flushed between events, so a long run of them does not delay the lobby.
            FlushLobby();
        } while (!stopping.load() && enet_host_check_events(host, &event) > 0);
    }
    // Tells each client why it ends. The flush is needed because the loop that would send these
    // has finished; no acknowledgement is awaited.
    for (auto& [peer, client] : clients) enet_peer_disconnect(peer, static_cast<enet_uint32>(DisconnectReason::ServerStopping));
    enet_host_flush(host);
    clients.clear();
    rooms.clear();
}

// The checks hold a reference to `backend` and run on the room thread, so it must outlive the
// server that is given this config.
RoomConfig WithBackendChecks(RoomConfig config, const BackendServer& backend) {
    config.keyOf = [&backend](const std::string& playerId) -> std::optional<RoomKey> {
        const std::optional<std::string> key = backend.RoomKeyOf(playerId);
        // The copy below writes into a fixed array, so a key of any other length counts as no key.
        if (!key || key->size() != RoomKey{}.size()) return std::nullopt;
        RoomKey bytes{};
        std::copy(key->begin(), key->end(), bytes.begin());
        return bytes;
    };
    config.isTokenOf = [&backend](const std::string& playerId, const std::string& token) {
        return backend.IsRealtimeTokenOf(playerId, token);
    };
    config.isBanned = [&backend](const std::string& playerId) { return backend.IsBanned(playerId); };
    return config;
}

RoomServer::RoomServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The thread must be joined before `Impl` goes: it still uses it, and destroying a joinable thread
// ends the program.
RoomServer::~RoomServer() {
    Stop();
}

// Each step that can fail comes before the thread starts, so a failure is thrown to the caller
// with nothing running.
std::unique_ptr<RoomServer> RoomServer::Start(RoomConfig config) {
    if (!config.keyOf || !config.isTokenOf) throw std::runtime_error("the room service needs the backend's key and token checks");
    // Done once per process, whatever the number of servers, and the outcome is remembered: after
    // a failure each later start throws too.
    static const bool ready = InitialiseRoomSealing() && enet_initialize() == 0;
    if (!ready) throw std::runtime_error("the room service could not set up its network or crypto library");
    auto impl = std::make_unique<Impl>();
    impl->config = std::move(config);
    ENetAddress address{};
    // Tried as a numeric address first, then as a host name.
    if (enet_address_set_host_ip(&address, impl->config.host.c_str()) != 0 &&
        enet_address_set_host(&address, impl->config.host.c_str()) != 0) {
        throw std::runtime_error("the room service cannot use the address " + impl->config.host);
    }
    address.port = static_cast<enet_uint16>(impl->config.port);
    // Two channels, and zeros for no bandwidth limit in either direction.
    impl->host = enet_host_create(&address, impl->config.maxClients, 2, 0, 0);
    if (!impl->host)
        throw std::runtime_error("the room service cannot listen on " + impl->config.host + ":" + std::to_string(impl->config.port));
    impl->host->maximumPacketSize = ROOM_MAX_PACKET_BYTES + 256;
    // Bounds what ENet stores for a single peer while packets wait to be delivered.
    impl->host->maximumWaitingData = 64 * 1024;
    // Room after room of car states arrive together; a larger buffer rides out a moment in
    // which this thread is not running instead of dropping them.
    enet_socket_set_option(impl->host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    ENetAddress bound{};
    // With a configured port of 0 the system picks one, so the socket is asked; if that fails, the
    // configured number is reported.
    impl->port = enet_socket_get_address(impl->host->socket, &bound) == 0 ? bound.port : impl->config.port;
    // Moving the owning pointer does not move the `Impl` itself, so the thread's pointer stays
    // good.
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<RoomServer>(new RoomServer(std::move(impl)));
}

int RoomServer::Port() const {
    return impl_->port;
}

std::string RoomServer::Address() const {
    return impl_->config.host + ":" + std::to_string(impl_->port);
}

// The order matters: the flag ends the loop, the join waits while `Run` says goodbye to the
// clients, and only then is the host destroyed, which `Run` uses to its end. A second call does
// nothing, and one made meanwhile waits for the first.
void RoomServer::Stop() {
    std::lock_guard lock(impl_->stopMutex);
    if (impl_->stopped) return;
    impl_->stopped = true;
    impl_->stopping.store(true);
    if (impl_->thread.joinable()) impl_->thread.join();
    enet_host_destroy(impl_->host);
    impl_->host = nullptr;
}

}  // namespace server
