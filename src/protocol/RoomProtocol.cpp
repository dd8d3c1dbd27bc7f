/*
 * Turns the room messages into packets and back, and holds the small lookups and checks that go
 * with them. Encode writes a message's index in its variant as the first byte, then Writer appends
 * the fields; Decode reads that byte, builds the matching alternative and lets Reader fill it.
 * Both walk the same Fields overloads, so the order of fields is set in one place for the two
 * directions. Reader throws a Refusal on bad input, which Decode turns into an error text. Writer
 * does not check the ROOM_MAX limits, so senders have to keep within them for a packet to decode.
 */
#include "protocol/RoomProtocol.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace protocol {
namespace {

/// A refused packet; caught at the decoder's edge.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// These numbers are on the wire ahead of each property value and call argument. Writer picks the
// tag by the type held and Reader switches on it, so a new tag needs a branch in both.
enum class ValueTag : std::uint8_t { None = 0, Bool = 1, Int = 2, Float = 3, Text = 4, IntArray = 5, Bytes = 6 };

// Field lists, shared by the writer and the reader, in wire order.
template <typename IO>
void Fields(IO& io, RoomPlayerInfo& m) {
    // The comma operator runs its operands from left to right, so the order written here is the
    // order of the bytes. Passing the fields as arguments of one call would not guarantee that.
    io(m.actor), io(m.nickName), io(m.properties);
}
template <typename IO>
void Fields(IO& io, LobbyRoomInfo& m) {
    io(m.name), io(m.listed), io(m.players), io(m.maxPlayers), io(m.open);
}
template <typename IO>
void Fields(IO& io, NetObjectInfo& m) {
    // Position and rotation are fixed arrays and go without a length: 3 + 4 floats, always 28
    // bytes.
    io(m.owner), io(m.id), io(m.path), io(m.position), io(m.rotation);
}
template <typename IO>
void Fields(IO& io, Hello& m) {
    io(m.token), io(m.version);
}
template <typename IO>
void Fields(IO& io, CreateRoom& m) {
    io(m.name), io(m.password), io(m.maxPlayers), io(m.properties), io(m.listedKeys), io(m.nickName), io(m.playerProperties);
}
template <typename IO>
void Fields(IO& io, JoinRoom& m) {
    io(m.name), io(m.password), io(m.nickName), io(m.playerProperties);
}
template <typename IO>
void Fields(IO&, LeaveRoom&) {}
// No fields, so the whole packet is its type byte; one byte more and Decode refuses it.
template <typename IO>
void Fields(IO& io, SetPlayerProperties& m) {
    io(m.changes);
}
template <typename IO>
void Fields(IO& io, SetRoomProperties& m) {
    io(m.changes);
}
template <typename IO>
void Fields(IO& io, SetNickName& m) {
    io(m.nickName);
}
template <typename IO>
void Fields(IO& io, SetRoomOpen& m) {
    io(m.open);
}
template <typename IO>
void Fields(IO& io, SendCall& m) {
    io(m.name), io(m.target), io(m.arguments);
}
template <typename IO>
void Fields(IO& io, Instantiate& m) {
    io(m.object);
}
template <typename IO>
void Fields(IO& io, Destroy& m) {
    io(m.id);
}
template <typename IO>
void Fields(IO& io, SendCarState& m) {
    // The state is an ordinary byte value to the decoder, which accepts up to ROOM_MAX_BYTES_VALUE
    // bytes of it. Its exact size and its floats are checked only by IsValidCarState.
    io(m.id), io(m.state), io(m.sequence);
}
template <typename IO>
void Fields(IO& io, Challenge& m) {
    io(m.nonce);
}
template <typename IO>
void Fields(IO& io, LobbyList& m) {
    // SplitLobbyList adds up the size of these fields by hand in FRAME_BYTES, so a field added
    // here has to be counted there as well.
    io(m.rooms), io(m.playersOnline), io(m.more);
}
template <typename IO>
void Fields(IO& io, LobbyStats& m) {
    io(m.playersOnline);
}
template <typename IO>
void Fields(IO& io, LobbyRoomChanged& m) {
    io(m.room);
}
template <typename IO>
void Fields(IO& io, LobbyRoomRemoved& m) {
    io(m.name);
}
template <typename IO>
void Fields(IO& io, Joined& m) {
    io(m.name), io(m.maxPlayers), io(m.open), io(m.localActor), io(m.masterActor), io(m.properties), io(m.players), io(m.objects),
        io(m.created);
}
template <typename IO>
void Fields(IO& io, JoinFailed& m) {
    io(m.error), io(m.create);
}
template <typename IO>
void Fields(IO&, LeftRoom&) {}
template <typename IO>
void Fields(IO& io, PlayerJoined& m) {
    io(m.player);
}
template <typename IO>
void Fields(IO& io, PlayerLeft& m) {
    io(m.player);
}
template <typename IO>
void Fields(IO& io, MasterSwitched& m) {
    io(m.actor);
}
template <typename IO>
void Fields(IO& io, PlayerPropertiesChanged& m) {
    io(m.actor), io(m.changes);
}
template <typename IO>
void Fields(IO& io, PlayerNickChanged& m) {
    io(m.actor), io(m.nickName);
}
template <typename IO>
void Fields(IO& io, RoomPropertiesChanged& m) {
    io(m.changes);
}
template <typename IO>
void Fields(IO& io, RoomOpenChanged& m) {
    io(m.open);
}
template <typename IO>
void Fields(IO& io, CallReceived& m) {
    io(m.sender), io(m.name), io(m.arguments);
}
template <typename IO>
void Fields(IO& io, ObjectCreated& m) {
    io(m.object);
}
template <typename IO>
void Fields(IO& io, ObjectDestroyed& m) {
    io(m.owner), io(m.id);
}
template <typename IO>
void Fields(IO& io, CarStateReceived& m) {
    io(m.owner), io(m.id), io(m.state), io(m.sequence);
}

// Appends values to `bytes` with one overload for each kind of value. Overload resolution picks
// the encoding, so a field's declared type decides its width on the wire: changing a std::uint8_t
// to a std::int32_t in a record changes the packet.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void operator()(bool value) { bytes.push_back(value ? 1 : 0); }
    void operator()(std::uint8_t value) { bytes.push_back(value); }
    void operator()(std::uint16_t value) { Raw(value); }
    void operator()(std::int32_t value) { Raw(value); }
    void operator()(std::uint32_t value) { Raw(value); }
    void operator()(float value) { Raw(value); }
    // An enum travels as its underlying type, so CallTarget and RoomError take one byte each.
    template <typename E>
    requires std::is_enum_v<E>
    void operator()(E value) { (*this)(static_cast<std::underlying_type_t<E>>(value)); }
    void operator()(const std::string& text) {
        Length(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    // Preferred over the vector template below because it is not a template; it yields the same
    // bytes but copies them in one go.
    void operator()(const std::vector<std::uint8_t>& data) {
        Length(data.size());
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    // No length is written, since N is part of the type and Reader takes the same number of items.
    template <typename T, std::size_t N>
    void operator()(const std::array<T, N>& items) {
        for (const T& item : items) (*this)(item);
    }
    template <typename T>
    void operator()(const std::vector<T>& items) {
        Length(items.size());
        for (const T& item : items) (*this)(item);
    }
    void operator()(const RoomValue& value) {
        // The tag goes first, because Reader has to know the type before it can read the value. A
        // std::int32_t of 5 becomes 2, 5, 0, 0, 0.
        std::visit(
            [this](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    (*this)(ValueTag::None);
                } else if constexpr (std::is_same_v<T, bool>) {
                    (*this)(ValueTag::Bool), (*this)(held);
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    (*this)(ValueTag::Int), (*this)(held);
                } else if constexpr (std::is_same_v<T, float>) {
                    (*this)(ValueTag::Float), (*this)(held);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    (*this)(ValueTag::Text), (*this)(held);
                } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                    (*this)(ValueTag::IntArray), (*this)(held);
                } else {
                    (*this)(ValueTag::Bytes), (*this)(held);
                }
            },
            value);
    }
    // The map iterates in key order, so equal property sets give equal bytes. A key with no value
    // is still written, as its name and the None tag, which is how a removal reaches the other
    // side.
    void operator()(const RoomProperties& properties) {
        Length(properties.size());
        for (const auto& [key, value] : properties) {
            (*this)(key);
            (*this)(value);
        }
    }
    // Takes part only for types that have a Fields overload, and so serves both whole messages and
    // the records nested in them.
    template <typename R>
    requires requires(Writer& w, R& r) { Fields(w, r); }
    // Fields takes a mutable reference so that one list can serve Reader too. The cast is sound
    // because Writer's overloads take their arguments by value or const reference and change
    // nothing in the record.
    void operator()(const R& record) { Fields(*this, const_cast<R&>(record)); }

private:
    template <typename T>
    void Raw(T value) {
        // Raw copies the value's memory as it lies, which matches the wire only on a little-endian
        // machine. There a std::uint16_t of 300 (0x012C) becomes 2C 01.
        static_assert(std::endian::native == std::endian::little, "the wire is little-endian");
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void Length(std::size_t size) { Raw(static_cast<std::uint16_t>(std::min<std::size_t>(size, 0xFFFF))); }
};

// Walks the packet from front to back, with `offset_` marking the next unread byte. It only views
// the caller's bytes, which must outlive it, but texts and arrays are copied out, so a decoded
// message does not depend on the packet. After a Refusal the value being filled may be half done
// and must be dropped.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    void operator()(bool& value) {
        const std::uint8_t raw = Byte();
        // Only the two values Writer produces are accepted, so a flag has one encoding.
        if (raw > 1) throw Refusal("a flag is neither 0 nor 1");
        value = raw == 1;
    }
    void operator()(std::uint8_t& value) { value = Byte(); }
    void operator()(std::uint16_t& value) { Raw(value); }
    void operator()(std::int32_t& value) { Raw(value); }
    void operator()(std::uint32_t& value) { Raw(value); }
    void operator()(float& value) {
        Raw(value);
        // NaN and infinity stop here for properties, arguments, positions and rotations. The
        // floats inside a car state pass as plain bytes and miss this check.
        if (!std::isfinite(value)) throw Refusal("a number is not finite");
    }
    // No range check here: an unknown number becomes an enum value without a name. ValueTag relies
    // on this and is refused after its switch; CallTarget and RoomError have their own overloads,
    // which win over this template.
    template <typename E>
    requires std::is_enum_v<E>
    void operator()(E& value) {
        std::underlying_type_t<E> raw{};
        (*this)(raw);
        value = static_cast<E>(raw);
    }
    void operator()(CallTarget& target) {
        const std::uint8_t raw = Byte();
        // Master is the highest target, so 2 passes and 3 is refused. A target added after it must
        // take its place in this comparison, or it will be refused.
        if (raw > static_cast<std::uint8_t>(CallTarget::Master)) throw Refusal("a call target is unknown");
        target = static_cast<CallTarget>(raw);
    }
    void operator()(RoomError& error) {
        const std::uint8_t raw = Byte();
        // The same kind of bound: InvalidRequest has to remain the highest code, or the comparison
        // must name the new one.
        if (raw > static_cast<std::uint8_t>(RoomError::InvalidRequest)) throw Refusal("an error code is unknown");
        error = static_cast<RoomError>(raw);
    }
    void operator()(std::string& text) { text = Text(ROOM_MAX_TEXT_BYTES); }
    void operator()(std::vector<std::uint8_t>& data) {
        const std::size_t size = Length(ROOM_MAX_BYTES_VALUE, "a byte value");
        const auto part = Take(size);
        data.assign(part.begin(), part.end());
    }
    template <typename T, std::size_t N>
    void operator()(std::array<T, N>& items) {
        for (T& item : items) (*this)(item);
    }
    // Each list type has its own overload because each has its own limit. There is no general
    // vector overload, so a message with a new kind of list will not compile until a limit is
    // chosen for it.
    void operator()(std::vector<std::string>& items) { Items(items, ROOM_MAX_PROPERTIES, "a key list"); }
    void operator()(std::vector<std::int32_t>& items) { Items(items, ROOM_MAX_ARRAY_ITEMS, "a number list"); }
    void operator()(std::vector<RoomValue>& items) { Items(items, ROOM_MAX_CALL_ARGUMENTS, "an argument list"); }
    void operator()(std::vector<RoomPlayerInfo>& items) { Items(items, ROOM_MAX_PLAYERS, "a player list"); }
    void operator()(std::vector<LobbyRoomInfo>& items) { Items(items, ROOM_MAX_LISTED_ROOMS, "a room list"); }
    void operator()(std::vector<NetObjectInfo>& items) {
        // 15 players * 4 objects * 4 gives a limit of 240 objects.
        Items(items, ROOM_MAX_PLAYERS * ROOM_MAX_OBJECTS_PER_PLAYER * 4, "an object list");
    }
    void operator()(RoomValue& value) {
        ValueTag tag{};
        (*this)(tag);
        switch (tag) {
            case ValueTag::None:
                value = std::monostate{};
                return;
            case ValueTag::Bool:
                value = Read<bool>();
                return;
            case ValueTag::Int:
                value = Read<std::int32_t>();
                return;
            case ValueTag::Float:
                value = Read<float>();
                return;
            case ValueTag::Text:
                value = Read<std::string>();
                return;
            case ValueTag::IntArray:
                value = Read<std::vector<std::int32_t>>();
                return;
            case ValueTag::Bytes:
                value = Read<std::vector<std::uint8_t>>();
                return;
        }
        // Reached for a tag above 6, as each known tag returns from the switch.
        throw Refusal("a value has an unknown type");
    }
    void operator()(RoomProperties& properties) {
        const std::size_t count = Length(ROOM_MAX_PROPERTIES, "a property set");
        properties.clear();
        for (std::size_t i = 0; i < count; ++i) {
            std::string key = Text(ROOM_MAX_KEY_BYTES);
            if (key.empty()) throw Refusal("a property key is empty");
            RoomValue value;
            (*this)(value);
            // emplace leaves an existing key untouched and reports false, so a repeated key
            // refuses the packet instead of one value silently winning.
            if (!properties.emplace(std::move(key), std::move(value)).second) throw Refusal("a property key is repeated");
        }
    }
    template <typename R>
    requires requires(Reader& r, R& record) { Fields(r, record); }
    void operator()(R& record) { Fields(*this, record); }

    // Value-initialises a T and fills it through the overload for that type, so callers can read a
    // value as an expression.
    template <typename T>
    T Read() {
        T value{};
        (*this)(value);
        return value;
    }
    bool AtEnd() const { return offset_ == bytes_.size(); }

private:
    std::uint8_t Byte() { return Take(1)[0]; }
    template <typename T>
    void Raw(T& value) {
        const auto part = Take(sizeof(T));
        std::memcpy(&value, part.data(), sizeof(T));
    }
    // Every read passes through here, which makes this the one bounds check. `offset_` never
    // exceeds the size, so the subtraction cannot wrap: with 10 bytes and an offset of 8, asking
    // for 4 compares 2 < 4 and refuses. The offset moves only after the check.
    std::span<const std::uint8_t> Take(std::size_t size) {
        if (bytes_.size() - offset_ < size) throw Refusal("the packet is too short");
        const auto part = bytes_.subspan(offset_, size);
        offset_ += size;
        return part;
    }
    // Reads the 16-bit length and holds it against the caller's limit before anything is taken or
    // reserved; `what` names the item in the refusal.
    std::size_t Length(std::size_t limit, const char* what) {
        std::uint16_t size = 0;
        Raw(size);
        if (size > limit) throw Refusal(std::string(what) + " is too long");
        return size;
    }
    std::string Text(std::size_t limit) {
        const std::size_t size = Length(limit, "a text");
        const auto part = Take(size);
        return std::string(part.begin(), part.end());
    }
    template <typename T>
    void Items(std::vector<T>& items, std::size_t limit, const char* what) {
        const std::size_t count = Length(limit, what);
        items.clear();
        // The count is already within the limit, so the reservation stays small even when the
        // packet holds fewer items than it claims. The missing ones are then refused by Take.
        items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) items.push_back(Read<T>());
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

template <typename Variant>
std::vector<std::uint8_t> Encode(const Variant& message) {
    Writer writer;
    // The type byte is the position in the variant, so the order of ClientMessage and
    // ServerMessage is part of the protocol. A new message belongs at the end; placed earlier, it
    // would shift the numbers of those after it.
    writer(static_cast<std::uint8_t>(message.index()));
    std::visit([&writer](const auto& held) { writer(held); }, message);
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // packet would be copied.
    return std::move(writer.bytes);
}

/// Builds alternative `index` of the variant, for the decoder.
template <typename Variant, std::size_t I = 0>
Variant Alternative(std::size_t index, Reader& reader) {
    // Turns a runtime index into a compile-time type by trying I = 0, 1, 2 and so on. For a
    // ClientMessage, index 2 fails against Hello and CreateRoom and then builds a JoinRoom. Index
    // 12 runs past the last alternative, SendCarState at 11, and is refused.
    if constexpr (I < std::variant_size_v<Variant>) {
        if (index == I) {
            std::variant_alternative_t<I, Variant> message{};
            reader(message);
            return Variant{std::move(message)};
        }
        return Alternative<Variant, I + 1>(index, reader);
    } else {
        throw Refusal("the message type is unknown");
    }
}

// Returns either a message or an error, never both. Only a Refusal is caught, so other exceptions,
// such as a failed allocation, go on to the caller.
template <typename Variant>
Decoded<Variant> Decode(std::span<const std::uint8_t> bytes) {
    Decoded<Variant> result;
    // Has to come before the packet is split below, since both `bytes[0]` and `subspan(1)` need at
    // least one byte.
    if (bytes.empty()) {
        result.error = "the packet is empty";
        return result;
    }
    if (bytes.size() > ROOM_MAX_PACKET_BYTES) {
        result.error = "the packet is too large";
        return result;
    }
    try {
        Reader reader(bytes.subspan(1));
        Variant message = Alternative<Variant>(bytes[0], reader);
        // Leftover bytes mean the sender's field list differs from this one, so the message is
        // refused although its fields could be read. The result is filled only after this check.
        if (!reader.AtEnd()) throw Refusal("the packet has bytes after its message");
        result.message = std::move(message);
    } catch (const Refusal& refusal) {
        result.error = refusal.what();
    }
    return result;
}

}  // namespace

// An exact, case-sensitive match against the whole name.
bool IsMasterOnlyCall(std::string_view name) {
    return std::find(MASTER_ONLY_CALLS.begin(), MASTER_ONLY_CALLS.end(), name) != MASTER_ONLY_CALLS.end();
}

// The decoder accepts any text as an object's path; this is the separate test against the
// permitted ones.
bool IsInstantiablePath(std::string_view path) {
    return std::find(INSTANTIABLE_PATHS.begin(), INSTANTIABLE_PATHS.end(), path) != INSTANTIABLE_PATHS.end();
}

// Merging {a: none, c: 3} into {a: 1, b: 2} leaves {b: 2, c: 3}. Removing a key that is not there
// does nothing, and an empty text is a value like any other, not a removal. The two maps must be
// different objects, as erasing from the map being walked would break the loop.
void MergeProperties(RoomProperties& properties, const RoomProperties& changes) {
    for (const auto& [key, value] : changes) {
        if (std::holds_alternative<std::monostate>(value)) {
            properties.erase(key);
        } else {
            properties[key] = value;
        }
    }
}

// The returned views point at string literals and stay valid for the life of the program.
std::string_view DisconnectReasonName(DisconnectReason reason) {
    switch (reason) {
        case DisconnectReason::None:
            return "None";
        case DisconnectReason::ClientDisconnected:
            return "ClientDisconnected";
        case DisconnectReason::ConnectionLost:
            return "ConnectionLost";
        case DisconnectReason::BadCredentials:
            return "BadCredentials";
        case DisconnectReason::Banned:
            return "Banned";
        case DisconnectReason::BadVersion:
            return "BadVersion";
        case DisconnectReason::Malformed:
            return "Malformed";
        case DisconnectReason::Flooding:
            return "Flooding";
        case DisconnectReason::ServerStopping:
            return "ServerStopping";
        case DisconnectReason::ServerFull:
            return "ServerFull";
        case DisconnectReason::ConnectFailed:
            return "ConnectFailed";
    }
    // Reached for a number that no enumerator has, which a reason cast from received data can be.
    return "Unknown";
}

// The text for a player to read; None gives an empty one. A value outside the enum falls through
// the switch and gets the same text as InvalidRequest.
std::string_view RoomErrorMessage(RoomError error) {
    switch (error) {
        case RoomError::None:
            return "";
        case RoomError::RoomGone:
            return "The race no longer exists";
        case RoomError::RoomFull:
            return "The race is full";
        case RoomError::RoomClosed:
            return "The race is closed";
        case RoomError::RoomRacing:
            return "The race has started";
        case RoomError::WrongPassword:
            return "Wrong password";
        case RoomError::AlreadyInside:
            return "A player of that account or name is in the race already";
        case RoomError::NameTaken:
            return "A race of that name exists";
        case RoomError::TooManyRooms:
            return "The server holds as many races as it can";
        case RoomError::NotInLobby:
            return "Not in the lobby";
        case RoomError::InvalidRequest:
            return "The request was refused";
    }
    return "The request was refused";
}

std::vector<std::uint8_t> EncodeClientMessage(const ClientMessage& message) {
    return Encode(message);
}
std::vector<std::uint8_t> EncodeServerMessage(const ServerMessage& message) {
    return Encode(message);
}
Decoded<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes) {
    return Decode<ClientMessage>(bytes);
}
Decoded<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes) {
    return Decode<ServerMessage>(bytes);
}

// Fills parts greedily and keeps the rooms in order. With rows of 8 bytes and a `maxBytes` of 30,
// the 8-byte frame and two rows make 24; a third would make 32, so it opens a new part. An empty
// list gives one part without rooms, and the incoming `more` is not read.
std::vector<LobbyList> SplitLobbyList(const LobbyList& list, std::size_t maxBytes) {
    // A part's message: the type byte, the room count, the rooms, the count online, the flag.
    constexpr std::size_t FRAME_BYTES = 1 + sizeof(std::uint16_t) + sizeof(std::uint32_t) + 1;
    std::vector<LobbyList> parts(1);
    parts.back().playersOnline = list.playersOnline;
    std::size_t used = FRAME_BYTES;
    for (const LobbyRoomInfo& room : list.rooms) {
        // Each row is encoded once just to measure it, since its length depends on its name and
        // listed properties.
        Writer writer;
        writer(room);
        // A row too long for any packet is still sent alone rather than lost from the list.
        if (!parts.back().rooms.empty() && used + writer.bytes.size() > maxBytes) {
            // The flag is set on the old part before the new one is added, so the last part keeps
            // `more` false. Each part repeats the count online.
            parts.back().more = true;
            parts.emplace_back().playersOnline = list.playersOnline;
            used = FRAME_BYTES;
        }
        parts.back().rooms.push_back(room);
        used += writer.bytes.size();
    }
    return parts;
}

bool IsValidCarState(std::span<const std::uint8_t> state) {
    // Checked first so that the loop reads exactly 26 whole floats and never runs past the end.
    if (state.size() != CAR_STATE_BYTES) return false;
    for (std::size_t offset = 0; offset < state.size(); offset += sizeof(float)) {
        float value = 0;
        // Copied out rather than read through a float pointer, because the bytes need not be
        // aligned for a float.
        std::memcpy(&value, state.data() + offset, sizeof value);
        if (!std::isfinite(value)) return false;
    }
    return true;
}

}  // namespace protocol
