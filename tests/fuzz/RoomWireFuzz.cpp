/*
 * Runs each input through the room protocol's message codecs or its packet sealing, and aborts
 * through Broken when a result contradicts what went in. LLVMFuzzerTestOneInput takes off the mode
 * byte and hands the rest to the decoder checks or the sealing steps. Both decoder checks share
 * CheckDecoder, which passes whatever decodes on to CheckRoundTrip. Seeds seals with the same
 * FIXED_KEY that the opening step uses, so its sealed seeds reach the decoders. Sealing has to be
 * initialised before the first seal or open, so Seeds and the entry point each see to it
 * themselves.
 */
#include "fuzz/RoomWireFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "protocol/RoomProtocol.h"
#include "protocol/sealing/RoomSeal.h"

namespace {

using namespace protocol;

// Built by a fixed rule, so a sealed input kept on disk by one run still opens in the next. The
// bytes go 1, 8, 15, 22 and so on, the cast keeping the low eight bits of each value.
const SealKey FIXED_KEY = [] {
    SealKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return key;
}();

// Raised in CheckDecoder, once for each decoder that takes the bytes: an input of mode 2 can add
// two, one of mode 3 adds none.
std::uint64_t accepted = 0;

using fuzz::Broken;

/// A decoded message's encoding must decode, and encode the same again.
template <typename Message, typename Encoder, typename Decoder>
void CheckRoundTrip(const Message& message, Encoder encode, Decoder decode) {
    const std::vector<std::uint8_t> once = encode(message);
    const auto again = decode(once);
    if (!again.message) Broken("a decoded message encodes to bytes its decoder refuses");
    // Bytes are compared rather than messages, so a NaN, which is unequal to itself, does not fail
    // the check by that alone. The fuzzer's own bytes are not compared with `once`, so a decoder
    // may take a form that its encoder would write differently.
    if (encode(*again.message) != once) Broken("a message changes on its way through encoding and decoding");
}

/// A decoder either gives a message that survives a round trip, or a reason and nothing.
template <typename Encoder, typename Decoder>
void CheckDecoder(std::span<const std::uint8_t> bytes, Encoder encode, Decoder decode) {
    const auto decoded = decode(bytes);
    if (decoded.message) {
        if (!decoded.error.empty()) Broken("a decoded message carries a reason for refusing it");
        ++accepted;
        CheckRoundTrip(*decoded.message, encode, decode);
    } else if (decoded.error.empty()) {
        Broken("a refused message gives no reason");
    }
}

void CheckClientDecoder(std::span<const std::uint8_t> bytes) {
    CheckDecoder(bytes, EncodeClientMessage, DecodeClientMessage);
}
void CheckServerDecoder(std::span<const std::uint8_t> bytes) {
    CheckDecoder(bytes, EncodeServerMessage, DecodeServerMessage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without this, data[0] would be read from an empty input and size - 1 would wrap around to a
    // huge length.
    if (size == 0) return 0;
    // A local static is initialised once, on the first input that has a mode byte; later inputs
    // reuse the stored result.
    static const bool ready = InitialiseRoomSealing();
    if (!ready) Broken("the crypto library did not start");
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    switch (data[0] % fuzz::MODES) {
        case 0:
            CheckClientDecoder(payload);
            break;
        case 1:
            CheckServerDecoder(payload);
            break;
        case 2:
            // A payload that does not open is no finding. One that opens goes to both decoders,
            // and a decoder that refuses it must still give its reason.
            if (const auto plain = OpenRoomPacket(FIXED_KEY, payload)) {
                CheckClientDecoder(*plain);
                CheckServerDecoder(*plain);
            }
            break;
        default: {
            const std::vector<std::uint8_t> sealed = SealRoomPacket(FIXED_KEY, payload);
            if (sealed.size() != payload.size() + ROOM_SEAL_OVERHEAD) Broken("a sealed packet has the wrong size");
            // The four-iterator std::equal compares lengths as well as bytes. An empty payload
            // must therefore open to an empty result, not to a failure.
            const auto opened = OpenRoomPacket(FIXED_KEY, sealed);
            if (!opened || !std::equal(opened->begin(), opened->end(), payload.begin(), payload.end()))
                Broken("a sealed packet does not open to what was sealed");
            std::vector<std::uint8_t> tampered = sealed;
            // Place and bit come from the payload, so an input that broke the promise breaks it
            // again when replayed. A three-byte payload starting with 2 picks byte 265 (2 * 131 +
            // 3) modulo the sealed size and flips bit 3. An empty payload has no first byte to
            // read and takes byte 0. Flipping exactly one bit guarantees that the copy differs
            // from `sealed`.
            const std::size_t at = payload.empty() ? 0 : (payload[0] * 131u + payload.size()) % tampered.size();
            tampered[at] ^= static_cast<std::uint8_t>(1u << (payload.size() % 8));
            if (OpenRoomPacket(FIXED_KEY, tampered)) Broken("a tampered packet opens");
            SealKey otherKey = FIXED_KEY;
            // The first key byte is 1 and becomes 0, so the two keys differ in a single bit.
            otherKey[0] ^= 1;
            if (OpenRoomPacket(otherKey, sealed)) Broken("a packet opens under another key");
            if (OpenRoomPacket(FIXED_KEY, std::span(sealed).first(sealed.size() - 1))) Broken("a cut packet opens");
            break;
        }
    }
    return 0;
}

namespace fuzz {

const char* TargetName() {
    return "room-wire";
}

std::uint64_t AcceptedInputs() {
    return accepted;
}

std::vector<std::string> Tokens() {
    return {};
}

std::vector<std::vector<std::uint8_t>> Seeds() {
    const RoomProperties properties = {{"B", true},
                                       {"I", std::int32_t{-7}},
                                       {"F", 2.5f},
                                       {"T", std::string("text")},
                                       {"A", std::vector<std::int32_t>{1, 2, 3}},
                                       {"Y", std::vector<std::uint8_t>{9, 8}},
                                       {"N", std::monostate{}}};
    const NetObjectInfo object{3, 11, "Cars/MidgetCar", {1, 2, 3}, {0, 0, 0, 1}};
    const std::vector<RoomValue> arguments = {std::int32_t{4}, std::string("x"), 1.5f, false};
    std::vector<std::uint8_t> state(CAR_STATE_BYTES, 0);
    // Writing index 3 needs CAR_STATE_BYTES to be at least 4.
    state[3] = 0x3F;
    const RoomPlayerInfo player{2, "Nick", properties};
    const LobbyRoomInfo room{"Room", {{"P", std::string("*")}, {"S", std::int32_t{1}}}, 3, 15, true};

    const std::vector<ClientMessage> clientMessages = {
        Hello{"token", "Live_3"},
        CreateRoom{"Room", "secret", 15, properties, {"S", "P"}, "Nick", {{"GP", std::int32_t{1}}}},
        JoinRoom{"Room", "secret", "Nick", properties},
        LeaveRoom{},
        SetPlayerProperties{properties},
        SetRoomProperties{properties},
        SetNickName{"Nick"},
        SetRoomOpen{false},
        SendCall{"StartRace_RPC", CallTarget::Others, arguments},
        Instantiate{object},
        Destroy{11},
        SendCarState{11, state},
    };
    Challenge challenge;
    challenge.nonce.fill(5);
    const std::vector<ServerMessage> serverMessages = {
        challenge,
        LobbyList{{room, room}, 12},
        LobbyRoomChanged{room},
        LobbyRoomRemoved{"Room"},
        Joined{"Room", 15, true, 2, 1, properties, {player, player}, {object}, true},
        JoinFailed{RoomError::WrongPassword, false},
        LeftRoom{},
        PlayerJoined{player},
        PlayerLeft{player},
        MasterSwitched{2},
        PlayerPropertiesChanged{2, properties},
        PlayerNickChanged{2, "Other"},
        RoomPropertiesChanged{properties},
        RoomOpenChanged{false},
        CallReceived{1, "SpawnCar_RPC", arguments},
        ObjectCreated{object},
        ObjectDestroyed{3, 11},
        CarStateReceived{3, 11, state},
        LobbyStats{40},
    };

    std::vector<std::vector<std::uint8_t>> seeds;
    const auto add = [&](std::uint8_t mode, const std::vector<std::uint8_t>& payload) {
        std::vector<std::uint8_t> seed{mode};
        seed.insert(seed.end(), payload.begin(), payload.end());
        seeds.push_back(std::move(seed));
    };
    // Seeds may be asked for before any input has run, so it cannot count on the initialisation in
    // LLVMFuzzerTestOneInput.
    InitialiseRoomSealing();
    // Each message gives two seeds, bare for its own decoder and sealed for mode 2: 24 from the 12
    // client messages and 38 from the 19 server messages. With the two of mode 3 that makes 64. A
    // new message type needs an entry in its list to be seeded in both forms.
    for (const ClientMessage& message : clientMessages) {
        add(0, EncodeClientMessage(message));
        add(2, SealRoomPacket(FIXED_KEY, EncodeClientMessage(message)));
    }
    for (const ServerMessage& message : serverMessages) {
        add(1, EncodeServerMessage(message));
        add(2, SealRoomPacket(FIXED_KEY, EncodeServerMessage(message)));
    }
    add(3, EncodeClientMessage(SendCarState{11, state}));
    // With nothing to seal, the packet should be exactly ROOM_SEAL_OVERHEAD bytes long, and the
    // tampering takes its branch for an empty payload.
    add(3, {});
    return seeds;
}

}  // namespace fuzz
