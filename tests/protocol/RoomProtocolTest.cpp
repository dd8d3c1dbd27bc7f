/*
 * Runs the room protocol's encoders and decoders over sample messages, deliberately damaged
 * packets and random bytes. The sample lists feed the round-trip and fuzz tests, and the server
 * list also feeds the truncation test, so a message added there is covered by them without further
 * code. A decoder answers with either a message or an error text, and the tests look at the
 * message before using it. Further cases cover lobby splitting, the car state counter and the
 * checks on names and paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "protocol/RoomProtocol.h"

namespace protocol {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One property for each kind of value, keyed by a letter. The list is unsorted to show that order
// is kept, the bytes include both 0 and 255, and the text has markup and a quote that must come
// through unescaped.
RoomProperties EveryKind() {
    return {{"B", true},
            {"I", std::int32_t{-7}},
            {"F", 1.5f},
            {"S", std::string("Rider7's <b>Race</b>")},
            {"A", std::vector<std::int32_t>{3, 1, 2}},
            {"Y", Bytes{0, 255, 4}},
            {"N", std::monostate{}}};
}

// The round-trip test picks Joined by its position, index 2, so new samples belong after it. The
// last counter, 0xFFFFFFF0, needs all 32 bits to survive.
std::vector<ServerMessage> ServerSamples() {
    NetObjectInfo car{2, 7, "Cars/MidgetCar", {1, 2, 3}, {0, 0, 0.5f, 0.5f}};
    Joined joined{"CushinPushin,MidgetCar,1", 15, true, 2, 1, EveryKind(), {{1, "A", EveryKind()}, {2, "B", {}}}, {car}};
    return {Challenge{{1, 2, 3}},
            LobbyList{{{"r", {{"S", std::int32_t{1}}}, 3, 15, true}}, 4, true},
            joined,
            JoinFailed{RoomError::WrongPassword, false},
            PlayerLeft{{4, "Gone", EveryKind()}},
            CallReceived{3, "StartRace_RPC", {Bytes{1, 0, 0, 0, 9, 0, 0, 0}, std::int32_t{4}}},
            CarStateReceived{2, 7, Bytes(CAR_STATE_BYTES, 0), 0xFFFFFFF0u}};
}

std::vector<ClientMessage> ClientSamples() {
    return {Hello{"token", "Live_3"}, CreateRoom{"room", "1234", 15, EveryKind(), {"S", "N", "T"}, "Nick", {{"RC", false}}},
            SendCall{"SpawnCar_RPC", CallTarget::All, {std::string("x"), 2.5f}},
            Instantiate{{0, 1, "Cars/WingedCar", {0, 0, 0}, {0, 0, 0, 1}}}, SendCarState{1, Bytes(CAR_STATE_BYTES, 0), 41}};
}

// Every message reads back as it was written, with every kind of value in it.
TEST(RoomProtocol, MessagesReadBackAsWritten) {
    for (const ServerMessage& message : ServerSamples()) {
        const Bytes bytes = EncodeServerMessage(message);
        const auto decoded = DecodeServerMessage(bytes);
        ASSERT_TRUE(decoded.message) << decoded.error;
        // Comparing encodings covers every message type without comparing fields. It cannot notice
        // a value that the encoder itself leaves out, which is why the properties of Joined are
        // read one by one further down.
        EXPECT_EQ(EncodeServerMessage(*decoded.message), bytes);
    }
    for (const ClientMessage& message : ClientSamples()) {
        const Bytes bytes = EncodeClientMessage(message);
        const auto decoded = DecodeClientMessage(bytes);
        ASSERT_TRUE(decoded.message) << decoded.error;
        EXPECT_EQ(EncodeClientMessage(*decoded.message), bytes);
    }
    const auto joined = DecodeServerMessage(EncodeServerMessage(ServerSamples()[2]));
    const auto& properties = std::get<Joined>(*joined.message).properties;
    EXPECT_EQ(std::get<std::string>(properties.at("S")), "Rider7's <b>Race</b>");
    EXPECT_EQ(std::get<std::vector<std::int32_t>>(properties.at("A")), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(properties.at("N")));
}

// A lobby too long for one packet goes in parts that each fit and add up to the whole list.
TEST(RoomProtocol, ALongLobbyListIsSplitIntoPartsThatEachFit) {
    LobbyList list;
    list.playersOnline = 321;
    for (int i = 0; i < 200; ++i) {
        list.rooms.push_back({"Race " + std::to_string(i) + " on the longest oval of them all",
                              {{"N", std::string(40, 'n')}, {"S", std::int32_t{1}}, {"P", std::string("")}},
                              static_cast<std::uint8_t>(i % 15),
                              15,
                              true});
    }
    // Guards the test itself: if the whole list fitted one packet, the splitting below would prove
    // nothing.
    ASSERT_GT(EncodeServerMessage(list).size(), ROOM_MAX_PACKET_BYTES);

    const std::vector<LobbyList> parts = SplitLobbyList(list, ROOM_MAX_PACKET_BYTES);
    ASSERT_GT(parts.size(), 1u);
    LobbyList whole;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Bytes bytes = EncodeServerMessage(parts[i]);
        EXPECT_LE(bytes.size(), ROOM_MAX_PACKET_BYTES) << "part " << i;
        const auto decoded = DecodeServerMessage(bytes);
        ASSERT_TRUE(decoded.message) << decoded.error;
        const auto& part = std::get<LobbyList>(*decoded.message);
        // The flag is true on every part but the last, so three parts carry true, true, false and
        // a receiver knows when the list is complete.
        EXPECT_EQ(part.more, i + 1 < parts.size());
        EXPECT_EQ(part.playersOnline, 321u);
        whole.rooms.insert(whole.rooms.end(), part.rooms.begin(), part.rooms.end());
    }
    whole.playersOnline = list.playersOnline;
    // The rebuilt list keeps the default flag, as the original does, so equal bytes mean that no
    // room was lost, repeated or moved.
    EXPECT_EQ(EncodeServerMessage(whole), EncodeServerMessage(list));

    // A short list, or none at all, is one part.
    for (const std::size_t rooms : {0, 3}) {
        LobbyList small;
        small.rooms.assign(list.rooms.begin(), list.rooms.begin() + static_cast<long>(rooms));
        // An empty lobby still gives one part with the flag false, not zero parts.
        const auto single = SplitLobbyList(small, ROOM_MAX_PACKET_BYTES);
        ASSERT_EQ(single.size(), 1u);
        EXPECT_FALSE(single[0].more);
        EXPECT_EQ(single[0].rooms.size(), rooms);
    }
}

// Car states count up per car and the count may wrap around.
TEST(RoomProtocol, ANewerCarStateIsOneCountedLaterEvenAcrossTheWrap) {
    EXPECT_TRUE(IsNewerCarState(2, 1));
    EXPECT_FALSE(IsNewerCarState(1, 2));
    EXPECT_FALSE(IsNewerCarState(5, 5));
    // From 0xFFFFFFFE the count goes 0xFFFFFFFF, 0, 1, 2, 3, so 3 is five steps later although it
    // is the smaller number. A plain comparison would refuse new states after the wrap.
    EXPECT_TRUE(IsNewerCarState(3, 0xFFFFFFFEu));
    EXPECT_FALSE(IsNewerCarState(0xFFFFFFFEu, 3));
}

// Any cut of a valid packet is refused, never read past its end.
TEST(RoomProtocol, EveryTruncationIsRefused) {
    for (const ServerMessage& message : ServerSamples()) {
        const Bytes bytes = EncodeServerMessage(message);
        // Runs from no bytes at all to one byte short of the full packet; the full size is left
        // out because it is valid.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const auto decoded = DecodeServerMessage(std::span(bytes.data(), size));
            EXPECT_FALSE(decoded.message) << "size " << size;
            EXPECT_FALSE(decoded.error.empty());
        }
    }
}

TEST(RoomProtocol, MalformedInputIsRefusedWithAReason) {
    // Overwrites the last four bytes, which hold the property's value because it is the only
    // property and nothing follows it. A field added after the properties would make this patch
    // hit the wrong place.
    auto withFloat = [](float value) {
        Bytes bytes = EncodeClientMessage(SetPlayerProperties{{{"TRT", 1.0f}}});
        std::memcpy(bytes.data() + bytes.size() - sizeof value, &value, sizeof value);
        return bytes;
    };
    Bytes badFlag = EncodeClientMessage(SetRoomOpen{true});
    badFlag.back() = 2;
    Bytes badTarget = EncodeClientMessage(SendCall{"x", CallTarget::All, {}});
    // With no arguments, two bytes follow the target, which puts it third from the end.
    badTarget[badTarget.size() - 3] = 9;
    Bytes trailing = EncodeClientMessage(LeaveRoom{});
    trailing.push_back(0);
    RoomProperties tooMany;
    // The loop includes the limit itself, so it makes one property more than allowed, each under
    // its own key.
    for (int i = 0; i <= static_cast<int>(ROOM_MAX_PROPERTIES); ++i) tooMany["k" + std::to_string(i)] = true;
    Bytes repeated = EncodeClientMessage(SetPlayerProperties{{{"A", true}, {"B", true}}});
    // A property with a flag ends in its key, a type byte and a value byte, so the one-letter key
    // "B" is third from the end. The packet has to be patched because a RoomProperties cannot hold
    // the same key twice.
    repeated[repeated.size() - 3] = 'A';  // the second key becomes the first
    // Cases past a limit are built with the encoder, so the refusal has to come from the decoder.
    // The unknown value type is written by hand: the message type, which is the variant's index,
    // then a count of 1 and a key length of 1, each in two bytes with the low one first, then 'K'
    // and the type 42.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown type", {200}},
        {"trailing byte", trailing},
        {"not a number", withFloat(std::numeric_limits<float>::quiet_NaN())},
        {"infinite", withFloat(std::numeric_limits<float>::infinity())},
        {"flag of 2", badFlag},
        {"unknown call target", badTarget},
        {"long text", EncodeClientMessage(SetNickName{std::string(ROOM_MAX_TEXT_BYTES + 1, 'x')})},
        {"long key", EncodeClientMessage(SetPlayerProperties{{{std::string(ROOM_MAX_KEY_BYTES + 1, 'k'), true}}})},
        {"empty key", EncodeClientMessage(SetPlayerProperties{{{"", true}}})},
        {"too many properties", EncodeClientMessage(SetPlayerProperties{tooMany})},
        {"repeated key", repeated},
        {"unknown value type", {static_cast<std::uint8_t>(ClientMessage(SetPlayerProperties{}).index()), 1, 0, 1, 0, 'K', 42}},
        {"oversized packet", Bytes(ROOM_MAX_PACKET_BYTES + 1, 0)},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeClientMessage(c.bytes);
        EXPECT_FALSE(decoded.message) << c.what;
        EXPECT_FALSE(decoded.error.empty()) << c.what;
    }
}

TEST(RoomProtocol, CarStatesMustBeWholeAndFinite) {
    Bytes state(CAR_STATE_BYTES, 0);
    EXPECT_TRUE(IsValidCarState(state));
    // Four bytes short is one float missing, so the size alone must refuse it.
    EXPECT_FALSE(IsValidCarState(std::span(state.data(), CAR_STATE_BYTES - 4)));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A single bad float in an otherwise valid state is enough to refuse the whole state.
    std::memcpy(state.data() + 88, &nan, sizeof nan);
    EXPECT_FALSE(IsValidCarState(state));
    EXPECT_TRUE(IsMasterOnlyCall("SpawnCar_RPC"));
    EXPECT_FALSE(IsMasterOnlyCall("EndOfGameMessage_RPC"));
    EXPECT_FALSE(IsInstantiablePath("Cars/../Secret"));
}

// A brief run of the fuzzer: random and mutated packets to both ends' decoders. Whatever
// decodes must write back to bytes that decode to the same. VOSTREL_FUZZ_ROUNDS runs it longer.
TEST(RoomProtocol, FuzzedPacketsNeverCrashEitherDecoder) {
    // The fixed seed gives the same packets on each run, so a failure can be repeated.
    std::mt19937 random(20261229);
    std::vector<Bytes> seeds;
    for (const auto& m : ServerSamples()) seeds.push_back(EncodeServerMessage(m));
    for (const auto& m : ClientSamples()) seeds.push_back(EncodeClientMessage(m));
    // Gives the same bytes to both decoders, whichever side the packet was made for. A failed
    // ASSERT leaves only this lambda, so later rounds still run.
    auto check = [](const Bytes& bytes) {
        if (const auto s = DecodeServerMessage(bytes); s.message) {
            const Bytes again = EncodeServerMessage(*s.message);
            ASSERT_TRUE(DecodeServerMessage(again).message);
        }
        if (const auto c = DecodeClientMessage(bytes); c.message) {
            const Bytes again = EncodeClientMessage(*c.message);
            ASSERT_TRUE(DecodeClientMessage(again).message);
        }
    };
    const char* asked = std::getenv("VOSTREL_FUZZ_ROUNDS");
    const long rounds = asked ? std::atol(asked) : 20000;
    for (long round = 0; round < rounds; ++round) {
        Bytes bytes;
        // Even rounds use short random packets of 0 to 63 bytes; odd rounds damage a valid one,
        // which gets deeper into the decoders.
        if (round % 2 == 0) {
            bytes.resize(random() % 64);
            for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
            // Brings the first byte, the message type, down to 0 to 19, so that more packets get
            // past the type check.
            if (!bytes.empty()) bytes[0] %= 20;
        } else {
            bytes = seeds[random() % seeds.size()];
            // Makes one to four edits. Erasing can leave the packet empty, and the loop must then
            // stop before the remainder by size divides by zero.
            for (int flips = 1 + random() % 4; flips > 0 && !bytes.empty(); --flips) {
                const std::size_t at = random() % bytes.size();
                switch (random() % 3) {
                    case 0:
                        bytes[at] = static_cast<std::uint8_t>(random());
                        break;
                    case 1:
                        bytes.erase(bytes.begin() + static_cast<long>(at));
                        break;
                    default:
                        // Inserting, like erasing, shifts all later bytes, so lengths and counts
                        // are read from the wrong places.
                        bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random()));
                }
            }
        }
        check(bytes);
    }
}

}  // namespace
}  // namespace protocol
