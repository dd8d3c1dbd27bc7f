/*
 * Keeps one sealed ENet link to a room server and a local picture of the lobby and the current
 * room. Connect opens the link, the server's challenge yields the session key, and the first
 * complete lobby list makes the client Connected, after which Send lets messages out. Service
 * reads events on the game's thread, and Handle applies each message to the local state before
 * telling the listener. An optional keeper thread services the host while the game stalls and
 * stores events for Service, so both share the host under the transport's mutex. Every ending
 * leaves a reason in `pendingDisconnect_`, which Service reports.
 */
#include "platform/services/RoomClient.h"

#include <enet/enet.h>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "protocol/sealing/RoomSeal.h"

namespace platform {
namespace {

using namespace protocol;

// Car states have a channel of their own, apart from the messages that must arrive and stay in
// order.
constexpr enet_uint8 RELIABLE_CHANNEL = 0;
constexpr enet_uint8 STATE_CHANNEL = 1;
constexpr enet_uint32 CONNECT_TIMEOUT_MS = 5000;
/// A goodbye waits this long at most for the server to take what is still queued and the
/// goodbye itself, so that a lost server holds up a quit no longer than that.
constexpr auto GOODBYE_WAIT = std::chrono::milliseconds(500);
/// The keeper services the link whenever nothing has for this long, so the service's
/// measure of the round trip never takes in a stall of the game's thread.
constexpr auto KEEPER_PERIOD = std::chrono::milliseconds(20);
/// Events the keeper holds for `Service` at most, minutes of a full room's traffic: a game
/// that stands still for longer has hung, and its link then goes as it would unkept.
constexpr std::size_t MAX_KEPT_EVENTS = 1 << 16;
using Key = SealKey;
using Clock = std::chrono::steady_clock;

// Accepts only text that decodes completely to exactly the key's size. Stray characters, a longer
// text or a shorter result all give nullopt, so a partly filled key is never used.
std::optional<Key> KeyFromBase64(const std::string& text) {
    Key key{};
    std::size_t length = 0;
    if (sodium_base642bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) !=
            0 ||
        length != key.size()) {
        return std::nullopt;
    }
    return key;
}

/// Says goodbye on `peer` once what is queued for it has gone out (the last call or property
/// write of a player who leaves on purpose must reach the room before its leave). Until the
/// server takes the goodbye, the host is serviced for at most GOODBYE_WAIT; what arrives
/// meanwhile is dropped. The peer is gone afterwards either way.
void SayGoodbye(ENetHost* host, ENetPeer* peer) {
    const auto reason = static_cast<enet_uint32>(DisconnectReason::ClientDisconnected);
    if (peer->state != ENET_PEER_STATE_CONNECTED) {
        enet_peer_disconnect_now(peer, reason);  // nothing of ours can be queued before the connection
        return;
    }
    // Unlike an immediate disconnect, this one lets ENet send the queued packets first. It only
    // marks the peer; the servicing below does the sending.
    enet_peer_disconnect_later(peer, reason);
    const auto giveUp = std::chrono::steady_clock::now() + GOODBYE_WAIT;
    for (auto now = std::chrono::steady_clock::now(); now < giveUp && peer->state != ENET_PEER_STATE_DISCONNECTED;
         now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - now).count();
        ENetEvent event;
        // The wait is at least 1 ms: with 0.4 ms left the cast gives 0, and the loop would spin
        // without waiting until the deadline.
        const int serviced = enet_host_service(host, &event, static_cast<enet_uint32>(std::max<std::int64_t>(left, 1)));
        if (serviced < 0) break;
        if (serviced == 0) continue;
        // A received packet belongs to whoever took the event, so even one that nobody reads must
        // be destroyed.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) return;
    }
    // Reached when time ran out or servicing failed. The peer is then dropped at once, without
    // waiting for an answer.
    if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer, reason);
}

// The two flags are derived by comparison: actor 2 in a room with master 1 and local 2 is local
// but not master. They are a snapshot, so a change of master must update them.
RoomPlayer ToPlayer(const RoomPlayerInfo& info, std::int32_t master, std::int32_t local) {
    return RoomPlayer{info.actor, info.nickName, info.properties, info.actor == master, info.actor == local};
}

}  // namespace

// The pointer refers into `players` and is good only until that list changes.
const RoomPlayer* RoomView::Find(std::int32_t actor) const {
    const auto found = std::find_if(players.begin(), players.end(), [actor](const RoomPlayer& p) { return p.actor == actor; });
    return found == players.end() ? nullptr : &*found;
}

// Everything that belongs to one connection. Each Connect makes a new one, so keys, kept events
// and the sealed flag never carry over from an earlier link.
struct RoomClient::Transport {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;  ///< the game's thread's own; the keeper uses only the host
    Key playerKey{};
    Key sessionKey{};
    bool sealed = false;  ///< the challenge was answered

    /// ENet is not thread-safe: while the keeper runs, the host and its peer are used under this.
    std::mutex mutex;
    std::deque<ENetEvent> kept;  ///< read by the keeper, in order, not yet reported
    Clock::time_point lastServiced = Clock::now();
    std::thread keeper;
    std::condition_variable keeperWake;
    bool keeperStopping = false;

    // The keeper must end first, as it uses both the queue and the host. Packets still in the
    // queue were never handed on, so they are freed here, and the peer is reset before the host
    // that contains it goes.
    ~Transport() {
        StopKeeper();
        for (ENetEvent& event : kept)
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (peer) enet_peer_reset(peer);
        if (host) enet_host_destroy(host);
    }

    /// The next event: one the keeper read first, else one off the host; false when none.
    bool Next(ENetEvent& event) {
        std::lock_guard lock(mutex);
        // Marks the host as recently serviced, which keeps the keeper idle for as long as the game
        // calls often enough.
        lastServiced = Clock::now();
        // Kept events are older than anything still on the host. If the keeper read A and B and C
        // is waiting, the caller gets A, B, then C.
        if (!kept.empty()) {
            event = kept.front();
            kept.pop_front();
            return true;
        }
        // A timeout of 0 makes this return at once, so the game's thread does not wait for the
        // network. A service error counts as no event.
        return enet_host_service(host, &event, 0) > 0;
    }

    // The host must already exist, since the thread starts using it straight away. From here on it
    // may be touched only under the mutex.
    void StartKeeper() {
        keeper = std::thread([this] { Keep(); });
    }
    /// Ends the keeper; the host is the caller's alone afterwards.
    void StopKeeper() {
        // True when the keeper never ran or was already joined, so Close and the destructor can
        // both call this.
        if (!keeper.joinable()) return;
        {
            // The flag is set under the lock because the keeper reads it there. The lock is
            // released before the join, since the keeper needs it back to leave its wait and
            // finish.
            std::lock_guard lock(mutex);
            keeperStopping = true;
        }
        keeperWake.notify_all();
        keeper.join();
    }

private:
    // Holds the mutex except while waiting, so the game's thread gets in between rounds. An early
    // wake does no harm, because the time since the last service is checked again.
    void Keep() {
        std::unique_lock lock(mutex);
        while (!keeperStopping) {
            keeperWake.wait_for(lock, KEEPER_PERIOD);
            const Clock::time_point now = Clock::now();
            // With the last service 5 ms ago this round is skipped; at 20 ms or more the keeper
            // steps in.
            if (keeperStopping || now - lastServiced < KEEPER_PERIOD) continue;
            lastServiced = now;
            // The size is tested before the host is serviced, so no event is taken off the host
            // that the queue has no room for.
            ENetEvent event;
            while (kept.size() < MAX_KEPT_EVENTS && enet_host_service(host, &event, 0) > 0) kept.push_back(event);
        }
    }
};

RoomClient::RoomClient() = default;
// SayGoodbye uses the host without locking, so the keeper is stopped first. The peer is cleared
// because it is gone afterwards and the transport's destructor must not reset it.
RoomClient::~RoomClient() {
    if (transport_) transport_->StopKeeper();
    if (transport_ && transport_->peer) {
        SayGoodbye(transport_->host, transport_->peer);
        transport_->peer = nullptr;
    }
}

std::string RoomClient::RoomAddressFor(const std::string& roomAddress, const std::string& backendUrl) {
    if (roomAddress.empty() || roomAddress.front() != ':') return roomAddress;
    std::string host = backendUrl;
    if (const std::size_t scheme = host.find("://"); scheme != std::string::npos) host = host.substr(scheme + 3);
    host = host.substr(0, host.find('/'));
    if (!host.empty() && host.front() == '[') {
        // Colons inside brackets belong to the host, so the cut is made at the bracket. In "[a:b]"
        // the closing bracket is at index 4, so 3 characters are taken, "a:b".
        host = host.substr(1, host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return host + roomAddress;
}

int RoomClient::PingMs() const {
    if (!transport_ || !transport_->peer) return 0;
    // The keeper may be updating the peer's figures at this moment.
    std::lock_guard lock(transport_->mutex);
    return static_cast<int>(transport_->peer->roundTripTime);
}

// Does nothing unless disconnected. A failure is only noted in `pendingDisconnect_`, so the
// listener hears of it from Service and never from inside this call.
void RoomClient::Connect(const RoomCredentials& credentials) {
    if (state_ != State::Disconnected) return;
    // The libraries are initialised once per process, and the result is kept: if that fails, every
    // later attempt fails too.
    static const bool ready = InitialiseRoomSealing() && enet_initialize() == 0;
    credentials_ = credentials;
    state_ = State::Connecting;
    lobby_.clear();
    lobbyParts_.clear();
    auto transport = std::make_unique<Transport>();
    const std::optional<Key> key = KeyFromBase64(credentials.roomKey);
    // The last colon separates the port, so a host may contain colons itself.
    const std::size_t colon = credentials.address.rfind(':');
    ENetAddress address{};
    // The order matters: the colon is checked before it is used to cut the host, and the name is
    // looked up only once all else is in order. The bounds on `playerId` keep its length within
    // the single byte that Handle sends.
    const bool parsed = ready && key && colon != std::string::npos && credentials.playerId.size() > 0 &&
                        credentials.playerId.size() <= 64 &&
                        enet_address_set_host(&address, credentials.address.substr(0, colon).c_str()) == 0;
    // (ENet here speaks IPv4 only; a bracketed IPv6 host fails to resolve and ends the attempt.)
    if (parsed) {
        try {
            // Text that is not a number, or is too large for an int, throws; port 0 then marks the
            // address as unusable.
            address.port = static_cast<enet_uint16>(std::stoi(credentials.address.substr(colon + 1)));
        } catch (const std::exception&) {
            address.port = 0;
        }
    }
    if (!parsed || address.port == 0) {
        pendingDisconnect_ = DisconnectReason::ConnectFailed;
        return;
    }
    transport->playerKey = *key;
    // A host with no address of its own that only connects out: one peer, two channels, no
    // bandwidth limits.
    transport->host = enet_host_create(nullptr, 1, 2, 0, 0);
    if (transport->host) {
        transport->host->maximumPacketSize = ROOM_MAX_PACKET_BYTES + 256;
        transport->peer = enet_host_connect(transport->host, &address, 2, 0);
    }
    if (!transport->peer) {
        pendingDisconnect_ = DisconnectReason::ConnectFailed;
        return;
    }
    // Set before the keeper starts, while this thread still has the peer to itself. Handle
    // replaces these short limits once the challenge arrives.
    enet_peer_timeout(transport->peer, 0, CONNECT_TIMEOUT_MS, CONNECT_TIMEOUT_MS);
    if (keptWhileAway_) transport->StartKeeper();
    // Stored only when everything succeeded. On the earlier returns the local transport goes out
    // of scope and frees its host.
    transport_ = std::move(transport);
}

void RoomClient::Disconnect() {
    if (state_ == State::Disconnected) return;
    Close(DisconnectReason::ClientDisconnected, true);
}

// The single way out of a connection, whether the game, the server or a bad message ends it. It
// clears all that belonged to the link but does not call the listener; Service does that from the
// reason stored last. `nickName_` and `localProperties_` are kept, so the next join carries them.
void RoomClient::Close(DisconnectReason reason, bool tellServer) {
    if (transport_) transport_->StopKeeper();
    if (transport_ && transport_->peer && tellServer) {
        SayGoodbye(transport_->host, transport_->peer);
        transport_->peer = nullptr;
    }
    transport_.reset();
    state_ = State::Disconnected;
    room_.reset();
    joining_ = false;
    leavesPending_ = 0;
    lobby_.clear();
    lobbyParts_.clear();
    newestCarState_.clear();
    playersOnline_ = 0;
    pendingDisconnect_ = reason;
}

// Drops the message silently unless the client is Connected, which it becomes only with the first
// complete lobby list. The hello is therefore sent by Handle directly. Encoding and sealing happen
// before the lock is taken, so the keeper is held up only for the send.
void RoomClient::Send(const ClientMessage& message) {
    if (state_ != State::Connected || !transport_ || !transport_->peer) return;
    const bool state = std::holds_alternative<protocol::SendCarState>(message);
    const std::vector<std::uint8_t> sealed = SealRoomPacket(transport_->sessionKey, EncodeClientMessage(message));
    std::lock_guard lock(transport_->mutex);
    // A lost car state is soon replaced by the next one, so it is sent unsequenced and may arrive
    // late or not at all. Everything else must arrive, and in order.
    ENetPacket* packet = enet_packet_create(sealed.data(), sealed.size(), state ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
    // ENet takes ownership of the packet only when the send succeeds; after a failure it must be
    // destroyed here.
    if (packet && enet_peer_send(transport_->peer, state ? STATE_CHANNEL : RELIABLE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
}

// Seals the bytes as given, with no encoding and no check of the client's state. Unreliable
// packets here are still sequenced, unlike the car states in Send.
void RoomClient::SendRawForTest(std::span<const std::uint8_t> plain, bool reliable) {
    if (!transport_ || !transport_->peer) return;
    const std::vector<std::uint8_t> sealed = SealRoomPacket(transport_->sessionKey, plain);
    std::lock_guard lock(transport_->mutex);
    ENetPacket* packet = enet_packet_create(sealed.data(), sealed.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet && enet_peer_send(transport_->peer, reliable ? RELIABLE_CHANNEL : STATE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
}

void RoomClient::Service() {
    // Reports an end that came between two calls, such as a failed Connect or a Disconnect. The
    // reason is copied and cleared before the listener runs, because the listener may connect
    // again and leave a new one.
    if (pendingDisconnect_) {
        const DisconnectReason reason = *pendingDisconnect_;
        pendingDisconnect_.reset();
        if (listener_) listener_->OnDisconnected(reason);
    }
    ENetEvent event;
    // One event at a time, each reported before the next is read; the listener may
    // disconnect or reconnect in between, which ends this round.
    while (transport_ && transport_->host) {
        // Fetched anew for each event, since the listener may have replaced the transport during
        // the last one.
        Transport* current = transport_.get();
        if (!current->Next(event)) break;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            continue;  // the challenge comes next
        }
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // ENet has already let go of the peer, so it must be neither reset nor sent a goodbye;
            // Close is told not to.
            current->peer = nullptr;
            auto reason = static_cast<DisconnectReason>(event.data);
            // The event's data carries the server's reason, and 0 means none was given, as when
            // the link times out. That becomes ConnectFailed while still connecting and
            // ConnectionLost later.
            if (event.data == 0) reason = state_ == State::Connecting ? DisconnectReason::ConnectFailed : DisconnectReason::ConnectionLost;
            Close(reason, false);
            break;
        }
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        const std::span<const std::uint8_t> data(event.packet->data, event.packet->dataLength);
        std::optional<std::vector<std::uint8_t>> plain;
        // The challenge is the one message that arrives unsealed, because the session key is
        // derived from it.
        if (!current->sealed) {
            plain.emplace(data.begin(), data.end());
        } else {
            plain = OpenRoomPacket(current->sessionKey, data);
        }
        // `plain` has its own copy of the bytes, so the packet can go before Handle runs, whatever
        // the listener does there.
        enet_packet_destroy(event.packet);
        auto decoded = plain ? DecodeServerMessage(*plain) : Decoded<ServerMessage>{};
        // A challenge must come first and only once. Before sealing, anything else closes the
        // link; after it, another challenge does. Data that cannot be opened or decoded ends the
        // same way.
        if (!decoded.message || (std::holds_alternative<Challenge>(*decoded.message) == current->sealed)) {
            Close(DisconnectReason::Malformed, true);
            break;
        }
        Handle(std::move(*decoded.message));
        if (pendingDisconnect_) break;
    }
    // Reports a close made during this round now, instead of in the next frame.
    if (pendingDisconnect_) {
        const DisconnectReason reason = *pendingDisconnect_;
        pendingDisconnect_.reset();
        if (listener_) listener_->OnDisconnected(reason);
    }
}

// The pointer is good only until `players` changes or the room is dropped.
RoomPlayer* RoomClient::FindPlayer(std::int32_t actor) {
    if (!room_) return nullptr;
    const auto found =
        std::find_if(room_->players.begin(), room_->players.end(), [actor](const RoomPlayer& p) { return p.actor == actor; });
    return found == room_->players.end() ? nullptr : &*found;
}

void RoomClient::Handle(ServerMessage message) {
    // Room messages sent before the server saw our leave belong to the room we left.
    const bool stale = leavesPending_ > 0 || !room_;
    // Leaving room A and at once joining B makes `leavesPending_` 1, and late messages about A are
    // ignored. The server's LeftRoom brings it back to 0, and Joined then fills `room_` for B.
    // `stale` is worked out once, before the message changes anything.
    std::visit(
        [&](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Challenge>) {
                transport_->sessionKey = DeriveSessionKey(transport_->playerKey, m.nonce);
                transport_->sealed = true;
                const std::vector<std::uint8_t> hello =
                    SealRoomPacket(transport_->sessionKey, EncodeClientMessage(Hello{credentials_.token, credentials_.version}));
                std::vector<std::uint8_t> packetBytes;
                // The packet is one length byte, the player's id unsealed, then the sealed hello:
                // for the id "abc" it is 3, 'a', 'b', 'c' and the sealed bytes.
                packetBytes.push_back(static_cast<std::uint8_t>(credentials_.playerId.size()));
                packetBytes.insert(packetBytes.end(), credentials_.playerId.begin(), credentials_.playerId.end());
                packetBytes.insert(packetBytes.end(), hello.begin(), hello.end());
                std::lock_guard lock(transport_->mutex);
                ENetPacket* packet = enet_packet_create(packetBytes.data(), packetBytes.size(), ENET_PACKET_FLAG_RELIABLE);
                if (packet && enet_peer_send(transport_->peer, RELIABLE_CHANNEL, packet) != 0) enet_packet_destroy(packet);
                // From here the link only has to outlive the game's time in the background.
                const auto ms = static_cast<enet_uint32>(backgroundTimeout_.count()) + 5000;
                // A background timeout of 60000 ms gives a minimum of 65000 and a maximum of
                // 70000. The lock taken above still covers this call.
                enet_peer_timeout(transport_->peer, 0, ms, ms + 5000);
            } else if constexpr (std::is_same_v<T, LobbyList>) {
                // A long list comes in parts; nothing of it is used before the last.
                lobbyParts_.insert(lobbyParts_.end(), std::make_move_iterator(m.rooms.begin()), std::make_move_iterator(m.rooms.end()));
                if (m.more) return;
                const bool first = state_ == State::Connecting;
                // From here Send lets messages through, so the state is set before the listener is
                // told and may ask for a room.
                state_ = State::Connected;
                lobby_ = std::move(lobbyParts_);
                lobbyParts_.clear();
                playersOnline_ = static_cast<int>(m.playersOnline);
                // The first list always counts as entering the lobby. A later one is announced
                // only while InLobby() holds; otherwise it just refreshes the data.
                if (listener_ && (first || InLobby())) listener_->OnJoinedLobby();
            } else if constexpr (std::is_same_v<T, LobbyRoomChanged>) {
                auto found = std::find_if(lobby_.begin(), lobby_.end(), [&](const LobbyRoomInfo& r) { return r.name == m.room.name; });
                if (found == lobby_.end()) {
                    lobby_.push_back(std::move(m.room));
                } else {
                    *found = std::move(m.room);
                }
                if (listener_) listener_->OnLobbyChanged();
            } else if constexpr (std::is_same_v<T, LobbyStats>) {
                playersOnline_ = static_cast<int>(m.playersOnline);
                if (listener_) listener_->OnLobbyChanged();
            } else if constexpr (std::is_same_v<T, LobbyRoomRemoved>) {
                std::erase_if(lobby_, [&](const LobbyRoomInfo& r) { return r.name == m.name; });
                if (listener_) listener_->OnLobbyChanged();
            } else if constexpr (std::is_same_v<T, Joined>) {
                joining_ = false;
                RoomView view;
                view.name = m.name;
                view.maxPlayers = m.maxPlayers;
                view.open = m.open;
                view.properties = std::move(m.properties);
                view.masterActor = m.masterActor;
                view.localActor = m.localActor;
                view.objects = std::move(m.objects);
                for (const RoomPlayerInfo& info : m.players) view.players.push_back(ToPlayer(info, m.masterActor, m.localActor));
                // The view is complete before it replaces the old room, so no callback sees a
                // half-filled one.
                room_ = std::move(view);
                // Sequence numbers belong to the room just left. Kept, they could make the first
                // states of a car with the same owner and id look old.
                newestCarState_.clear();
                // Our own writes since the join was asked for are newer than the server's copy.
                if (RoomPlayer* local = FindPlayer(m.localActor)) {
                    // Replaces the server's copy instead of merging, as `localProperties_` holds
                    // everything the player has set, in or out of a room.
                    local->properties = localProperties_;
                    local->nickName = nickName_;
                }
                if (listener_ && m.created) listener_->OnCreatedRoom();
                // The listener may have left the room during OnCreatedRoom, so `room_` is tested
                // again.
                if (listener_ && room_) listener_->OnJoinedRoom();
            } else if constexpr (std::is_same_v<T, JoinFailed>) {
                joining_ = false;
                if (listener_) listener_->OnJoinFailed(m.error, m.create);
            } else if constexpr (std::is_same_v<T, LeftRoom>) {
                // The check keeps the count from falling below zero when the server reports a
                // leave that this client did not ask for.
                if (leavesPending_ > 0) --leavesPending_;
                if (listener_) listener_->OnLeftRoom();
            } else if constexpr (std::is_same_v<T, PlayerJoined>) {
                if (stale) return;
                room_->players.push_back(ToPlayer(m.player, room_->masterActor, room_->localActor));
                if (listener_) listener_->OnPlayerJoined(room_->players.back());
            } else if constexpr (std::is_same_v<T, PlayerLeft>) {
                if (stale) return;
                // The player is removed before the listener is called, so the room already shows
                // who remains. The leaver is rebuilt from the message for the callback.
                std::erase_if(room_->players, [&](const RoomPlayer& p) { return p.actor == m.player.actor; });
                const RoomPlayer leaver = ToPlayer(m.player, room_->masterActor, room_->localActor);
                if (listener_) listener_->OnPlayerLeft(leaver);
            } else if constexpr (std::is_same_v<T, MasterSwitched>) {
                if (stale) return;
                room_->masterActor = m.actor;
                // The master is recorded both in the room and as a flag on each player; the two
                // must change together.
                for (RoomPlayer& p : room_->players) p.isMaster = p.actor == m.actor;
                if (const RoomPlayer* master = FindPlayer(m.actor); master && listener_) listener_->OnMasterSwitched(*master);
            } else if constexpr (std::is_same_v<T, PlayerPropertiesChanged>) {
                if (stale) return;
                RoomPlayer* player = FindPlayer(m.actor);
                // Local changes were applied when they were made, and the server's word on them
                // may be older than a later write.
                if (!player || player->isLocal) return;
                MergeProperties(player->properties, m.changes);
                if (listener_) listener_->OnPlayerPropertiesChanged(*player, m.changes);
            } else if constexpr (std::is_same_v<T, PlayerNickChanged>) {
                if (stale) return;
                if (RoomPlayer* player = FindPlayer(m.actor); player && !player->isLocal) player->nickName = m.nickName;
            } else if constexpr (std::is_same_v<T, RoomPropertiesChanged>) {
                if (stale) return;
                MergeProperties(room_->properties, m.changes);
                if (listener_) listener_->OnRoomPropertiesChanged(m.changes);
            } else if constexpr (std::is_same_v<T, RoomOpenChanged>) {
                if (!stale) room_->open = m.open;
            } else if constexpr (std::is_same_v<T, CallReceived>) {
                if (!stale && listener_) listener_->OnCall(m.sender, m.name, m.arguments);
            } else if constexpr (std::is_same_v<T, ObjectCreated>) {
                if (stale) return;
                room_->objects.push_back(m.object);
                if (listener_) listener_->OnObjectCreated(m.object);
            } else if constexpr (std::is_same_v<T, ObjectDestroyed>) {
                if (stale) return;
                std::erase_if(room_->objects, [&](const NetObjectInfo& o) { return o.owner == m.owner && o.id == m.id; });
                // Forgets the sequence as well, so an object that later has the same owner and id
                // starts afresh.
                newestCarState_.erase({m.owner, m.id});
                if (listener_) listener_->OnObjectDestroyed(m.owner, m.id);
            } else if constexpr (std::is_same_v<T, CarStateReceived>) {
                if (stale || !IsValidCarState(m.state)) return;
                // States travel unordered: one older than the newest of its car is dropped.
                const auto [newest, first] = newestCarState_.try_emplace({m.owner, m.id}, m.sequence);
                // The first state of a car is always accepted and its number recorded. After that
                // the number moves on only with a state that IsNewerCarState accepts, so a late
                // one cannot set it back.
                if (!first) {
                    if (!IsNewerCarState(m.sequence, newest->second)) return;
                    newest->second = m.sequence;
                }
                if (listener_) listener_->OnCarState(m.owner, m.id, m.state);
            }
        },
        message);
}

void RoomClient::CreateRoom(const std::string& name, const std::string& password, std::uint8_t maxPlayers, const RoomProperties& properties,
                            const std::vector<std::string>& listedKeys) {
    // Stays set until the server answers with Joined or JoinFailed, or the link closes.
    joining_ = true;
    Send(protocol::CreateRoom{name, password, maxPlayers, properties, listedKeys, nickName_, localProperties_});
}

void RoomClient::JoinRoom(const std::string& name, const std::string& password) {
    joining_ = true;
    Send(protocol::JoinRoom{name, password, nickName_, localProperties_});
}

// The room is gone locally at once, without waiting for the server. The count marks what still
// arrives about it as stale until LeftRoom comes.
void RoomClient::LeaveRoom() {
    if (!room_) return;
    room_.reset();
    ++leavesPending_;
    Send(protocol::LeaveRoom{});
}

void RoomClient::SetRoomOpen(bool open) {
    // Only the master may change this. The local view is updated right away, ahead of the server.
    if (!room_ || room_->masterActor != room_->localActor) return;
    room_->open = open;
    Send(protocol::SetRoomOpen{open});
}

// Works outside a room too: the changes gather in `localProperties_`, and the next create or join
// sends them all. Inside a room the local player's entry is kept in step.
void RoomClient::SetLocalProperties(const RoomProperties& changes) {
    MergeProperties(localProperties_, changes);
    if (room_) {
        if (RoomPlayer* local = FindPlayer(room_->localActor)) MergeProperties(local->properties, changes);
    }
    Send(SetPlayerProperties{changes});
}

void RoomClient::SetNickName(const std::string& nickName) {
    nickName_ = nickName;
    if (room_) {
        if (RoomPlayer* local = FindPlayer(room_->localActor)) local->nickName = nickName;
    }
    Send(protocol::SetNickName{nickName});
}

// Returns false, changing nothing, when there is no room or the local player is not its master.
bool RoomClient::SetRoomProperties(const RoomProperties& changes) {
    if (!room_ || room_->masterActor != room_->localActor) return false;
    RoomProperties kept = changes;
    // Removed before both the merge and the send, so the password key reaches neither the local
    // view nor the server by this route.
    kept.erase(std::string(ROOM_PASSWORD_KEY));  // the server keeps the password
    MergeProperties(room_->properties, kept);
    Send(protocol::SetRoomProperties{kept});
    return true;
}

void RoomClient::SendCall(const std::string& name, CallTarget target, const std::vector<RoomValue>& arguments) {
    if (room_) Send(protocol::SendCall{name, target, arguments});
}

std::optional<std::uint32_t> RoomClient::Instantiate(const std::string& path, const std::array<float, 3>& position,
                                                     const std::array<float, 4>& rotation) {
    if (!room_ || !IsInstantiablePath(path)) return std::nullopt;
    // An id identifies an object only together with its owner, since each client numbers its own;
    // searches therefore compare both.
    NetObjectInfo object{room_->localActor, nextObjectId_++, path, position, rotation};
    room_->objects.push_back(object);
    Send(protocol::Instantiate{object});
    return object.id;
}

void RoomClient::Destroy(std::uint32_t id) {
    if (!room_) return;
    const auto removed = std::erase_if(room_->objects, [&](const NetObjectInfo& o) { return o.owner == room_->localActor && o.id == id; });
    // Only an object of the local player's that is still in the room matches, so a repeated or
    // unknown id sends nothing.
    if (removed) Send(protocol::Destroy{id});
}

void RoomClient::SendCarState(std::uint32_t id, std::span<const std::uint8_t> state) {
    if (!room_ || !IsValidCarState(state)) return;
    // Each id has its own count, raised before sending: its first state carries 1, the next 2.
    // Receivers use it to drop states that were overtaken on the way.
    Send(protocol::SendCarState{id, std::vector<std::uint8_t>(state.begin(), state.end()), ++carStatesSent_[id]});
}

}  // namespace platform
