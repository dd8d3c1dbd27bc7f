/*
 * Checks the JSON form of saved records and how forgiving reading is. Two described structs supply
 * the data: one with a field of many different kinds, one made of enumerations. Tests write a
 * record and compare the text, or read hand-made text and compare the fields, the number of
 * problems counted and the messages logged. The thread through them is that a fault costs one
 * field or element and not the record, while text that is not a record at all gives no result.
 */
#include "core/VOQSerializerStrategy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include "QuietLogTest.h"

#include "core/GameConstants.h"
#include "platform/base/Log.h"

namespace pitlane {

struct Tyre {
    std::string compound = "soft";
    float wear = 0.f;  ///< 0..1
    friend bool operator==(const Tyre&, const Tyre&) = default;
};
// Boost.Describe knows only the members listed here, so a field added to the struct has to be
// added to this list as well.
BOOST_DESCRIBE_STRUCT(Tyre, (), (compound, wear))

// One field of every kind a saved record can hold.
struct Entry {
    // Several defaults are deliberately not zero or empty, so a field that kept its default can be
    // told from one that was read as zero, null or blank.
    bool ranked = true;
    std::int32_t laps = 5;
    std::int64_t bestMs = 0;
    std::uint8_t slot = 0;
    float speed = 0.f;
    double distance = 0.;
    std::string name = "Kade";
    std::optional<std::string> contact;
    GameConstants::CarTypes car = GameConstants::CarTypes::NonWingedCar;
    std::vector<GameConstants::Tracks> tracks;
    platform::Vec3 position{0.f};
    platform::Quat rotation{1.f, 0.f, 0.f, 0.f};
    platform::Color colour;
    Tyre front;
    std::vector<Tyre> spares;
    std::optional<Tyre> wet;
    // The unique_ptr makes the record movable but not copyable, and it is the reason the
    // comparison is written by hand.
    std::unique_ptr<Tyre> intermediate;
    std::map<std::string, int> wins;

    // A defaulted comparison would compare the addresses held by the unique_ptr, and two equal
    // records read separately would then differ. A new field must be added here too, or the
    // round-trip test would not notice its loss.
    friend bool operator==(const Entry& a, const Entry& b) {
        // Equal when both are empty or when both hold equal tyres; one empty and one filled counts
        // as different.
        const bool sameIntermediate =
            (!a.intermediate && !b.intermediate) || (a.intermediate && b.intermediate && *a.intermediate == *b.intermediate);
        return a.ranked == b.ranked && a.laps == b.laps && a.bestMs == b.bestMs && a.slot == b.slot && a.speed == b.speed &&
               a.distance == b.distance && a.name == b.name && a.contact == b.contact && a.car == b.car && a.tracks == b.tracks &&
               a.position == b.position && a.rotation == b.rotation && a.colour == b.colour && a.front == b.front && a.spares == b.spares &&
               a.wet == b.wet && sameIntermediate && a.wins == b.wins;
    }
};
// The order of this list is the order in which the compact text below expects the fields.
BOOST_DESCRIBE_STRUCT(Entry, (),
                      (ranked, laps, bestMs, slot, speed, distance, name, contact, car, tracks, position, rotation, colour, front, spares,
                       wet, intermediate, wins))

struct Choice {
    // The default car and track are not the enumerations' zero values, so a failed conversion,
    // which gives zero, can be told from an absent field, which keeps the default.
    GameConstants::CarTypes car = GameConstants::CarTypes::NonWingedCar;
    GameConstants::Tracks track = GameConstants::Tracks::SlideJobCity;
    GameConstants::CarCameraTypes camera = GameConstants::CarCameraTypes::Hood;
    GameConstants::Driver driver = GameConstants::Driver::Ned_Sorrelby;
};
BOOST_DESCRIBE_STRUCT(Choice, (), (car, track, camera, driver))

}  // namespace pitlane

namespace {

using pitlane::Choice;
using pitlane::Entry;
using pitlane::Tyre;
using Strategy = VOQSerializerStrategy;

// Each field gets a value other than its default, so a field lost on the way shows up as a
// difference. The numbers also test ranges: bestMs needs more than 32 bits and slot is at the top
// of its 8 bits.
Entry FullEntry() {
    Entry entry;
    entry.ranked = false;
    entry.laps = -12;
    entry.bestMs = 9'000'000'000'123;
    entry.slot = 255;
    entry.speed = 0.1f;
    entry.distance = 1234.5678901234;
    // Quotes, a line break, a tab, a backslash and letters outside ASCII all have to survive
    // escaping and reading back.
    entry.name = "Line \"1\"\n\tand \\ ünïcode";
    entry.contact = "pit@vostrel.example";
    entry.car = GameConstants::CarTypes::BBModifiedCar;
    entry.tracks = {GameConstants::Tracks::VXM, GameConstants::Tracks::DownUnderSpeedway};
    entry.position = {1.5f, -2.f, 1e-7f};
    entry.rotation = platform::Quat(0.5f, -0.5f, 0.25f, 0.75f);  // w, x, y, z
    entry.colour = {0.2f, 0.4f, 0.6f, 0.8f};
    entry.front = {"hard", 0.35f};
    entry.spares = {{"wet", 1.f}, {"medium", 0.f}};
    entry.wet = Tyre{"wet", 0.5f};
    entry.intermediate = std::make_unique<Tyre>(Tyre{"inter", 0.25f});
    entry.wins = {{"Kade Marlow", 3}, {"Wren Tollacker", 0}};
    return entry;
}

// Adds nothing to its base; it only gives these tests a suite name of their own.
class SerializerTest : public QuietLogTest {};

}  // namespace

TEST_F(SerializerTest, WritesEveryFieldInOrderCompactly) {
    Entry entry;
    entry.speed = 0.05f;
    entry.distance = 100.;
    entry.position = {1.f, -0.5f, 100.f};
    // The constructor takes w first, but the text puts w last: 1, 0, 0.25, 0 is written as
    // [0,0.25,0,1].
    entry.rotation = platform::Quat(1.f, 0.f, 0.25f, 0.f);
    entry.spares = {Tyre{}};
    // The map sorts its keys, so "a" is written before "b" although it was inserted second.
    entry.wins = {{"b", 2}, {"a", 1}};
    // Empty optionals and pointers are written as null and not left out, and whole floats carry no
    // decimal point.
    EXPECT_EQ(Strategy::Serialize(entry),
              R"({"ranked":true,"laps":5,"bestMs":0,"slot":0,"speed":0.05,"distance":100,"name":"Kade","contact":null,)"
              R"("car":"NonWingedCar","tracks":[],"position":[1,-0.5,100],"rotation":[0,0.25,0,1],)"
              R"("colour":{"r":1,"g":1,"b":1,"a":1},"front":{"compound":"soft","wear":0},)"
              R"("spares":[{"compound":"soft","wear":0}],"wet":null,"intermediate":null,"wins":{"a":1,"b":2}})");
}

TEST_F(SerializerTest, RecordWithEveryFieldKindReadsBackEqual) {
    const Entry original = FullEntry();
    const std::string text = Strategy::Serialize(original);
    // Problems are counted per strategy object, so tests that check the count create one and call
    // Read; the static Deserialize returns only the value.
    VOQSerializerStrategy strategy;
    const std::optional<Entry> read = strategy.Read<Entry>(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == original) << text;
    EXPECT_EQ(strategy.Problems(), 0);
    // Writing the result again must give the same text, which also catches differences that
    // equality would miss, such as the sign of a zero.
    EXPECT_EQ(Strategy::Serialize(*read), text);
}

TEST_F(SerializerTest, FloatsTakeTheShortestFormThatReadsBack) {
    const struct {
        float value;
        // A third needs eight digits, 0.33333334, before it reads back to the same float, while
        // 0.1 needs one. The largest float and the smallest positive one mark the ends of the
        // range.
        const char* text;
    } cases[] = {
        {0.05f, "0.05"},
        {100.f, "100"},
        {-3.f, "-3"},
        {1e20f, "1e+20"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {1.f / 3.f, "0.33333334"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {-0.f, "-0.0"},
    };
    for (const auto& entry : cases) {
        Tyre tyre{"x", entry.value};
        const std::string text = Strategy::Serialize(tyre);
        EXPECT_EQ(text, std::string(R"({"compound":"x","wear":)") + entry.text + "}");
        const std::optional<Tyre> read = Strategy::Deserialize<Tyre>(text);
        ASSERT_TRUE(read.has_value()) << text;
        // Exact equality is intended here: the short text must give back the same float, not one
        // close to it.
        EXPECT_EQ(read->wear, entry.value) << text;
    }
    // JSON has no form for these; they are written as null and read as the default.
    const std::string text = Strategy::Serialize(Tyre{"x", std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(text, R"({"compound":"x","wear":null})");
    EXPECT_EQ(Strategy::Deserialize<Tyre>(text)->wear, 0.f);
}

TEST_F(SerializerTest, EnumerationNamesReadWithoutCaseThenByFormerName) {
    using CarTypes = GameConstants::CarTypes;
    using Tracks = GameConstants::Tracks;
    const struct {
        const char* json;
        CarTypes car;
        Tracks track;
        // The number behind the driver; 80 is the default and is expected wherever the text names
        // no driver.
        int driver;
        // A failed name leaves the field at value 0 and not at its default: an empty car gives
        // WingedCar although the field starts as NonWingedCar.
        bool fails;
    } cases[] = {
        {R"({"car":"midgetcar","track":"vxm"})", CarTypes::MidgetCar, Tracks::VXM, 80, false},
        {R"({"car":"BigBlockModifiedCar","track":"CushionPushinRaceway"})", CarTypes::BBModifiedCar, Tracks::CushinPushin, 80, false},
        {R"({"track":"Borderline","driver":"DELETED_USE_THIS_ONE"})", CarTypes::NonWingedCar, Tracks::DownUnderSpeedway, 8, false},
        {R"({"car":" BBModifiedCar ","track":"2","driver":"4"})", CarTypes::BBModifiedCar, Tracks::ElbowsUp, 4, false},
        // Former names match exactly; a lower-case one fails both steps and gives value 0.
        {R"({"car":"bigblockmodifiedcar"})", CarTypes::WingedCar, Tracks::SlideJobCity, 80, true},
        // A former camera name is found, but it names no track.
        {R"({"track":"ExteriorViewFar"})", CarTypes::NonWingedCar, Tracks::CushinPushin, 80, true},
        // Numbers count only when they name a value.
        {R"({"track":"99"})", CarTypes::NonWingedCar, Tracks::CushinPushin, 80, true},
        {R"({"car":""})", CarTypes::WingedCar, Tracks::SlideJobCity, 80, true},
    };
    for (const auto& entry : cases) {
        // The record of messages carries over between cases, so without this an earlier failure
        // would satisfy the check for a later one.
        logged.clear();
        VOQSerializerStrategy strategy;
        const std::optional<Choice> read = strategy.Read<Choice>(entry.json);
        ASSERT_TRUE(read.has_value()) << entry.json;
        EXPECT_EQ(read->car, entry.car) << entry.json;
        EXPECT_EQ(read->track, entry.track) << entry.json;
        EXPECT_EQ(static_cast<int>(read->driver), entry.driver) << entry.json;
        EXPECT_EQ(strategy.Problems() > 0, entry.fails) << entry.json;
        EXPECT_EQ(Logged(platform::LogLevel::Error, "Tried converting"), entry.fails) << entry.json;
    }
    logged.clear();
    Strategy::Deserialize<Choice>(R"({"car":"bigblockmodifiedcar"})");
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "Tried converting bigblockmodifiedcar of type GameConstants::CarTypes and failed."));
    // No car has the value 7, so it is written as its number, in quotes like a name. The other
    // three fields take their defaults.
    EXPECT_EQ(Strategy::Serialize(Choice{static_cast<CarTypes>(7)}),
              R"({"car":"7","track":"SlideJobCity","camera":"Hood","driver":"Ned_Sorrelby"})");
}

TEST_F(SerializerTest, MembersAreMatchedByExactNameAndOthersIgnored) {
    VOQSerializerStrategy strategy;
    const std::optional<Entry> read = strategy.Read<Entry>(R"({"Laps":40,"NAME":"x","laps":7,"pitStops":3,"front":{"Wear":1}})");
    ASSERT_TRUE(read.has_value());
    // "Laps" with 40 is a different member and must not reach the field; only the exact "laps"
    // does.
    EXPECT_EQ(read->laps, 7);
    EXPECT_EQ(read->name, "Kade");
    EXPECT_EQ(read->front, Tyre{});
    // The four are Laps, NAME and pitStops in the record itself and Wear inside front.
    EXPECT_EQ(strategy.Problems(), 4);
    EXPECT_TRUE(Logged(platform::LogLevel::Warning, "\"pitStops\""));
    EXPECT_TRUE(Logged(platform::LogLevel::Warning, "\"Wear\" of pitlane::Entry.front"));
}

TEST_F(SerializerTest, NullReadsAsNullForTextsListsAndRecords) {
    Entry filled = FullEntry();
    // The full record has a contact, so it is removed to get a null into the written text.
    filled.contact.reset();
    const std::string text = Strategy::Serialize(filled);
    EXPECT_NE(text.find(R"("contact":null)"), std::string::npos);
    EXPECT_FALSE(Strategy::Deserialize<Entry>(text)->contact.has_value());

    VOQSerializerStrategy strategy;
    const std::optional<Entry> read =
        strategy.Read<Entry>(R"({"name":null,"tracks":null,"wet":null,"intermediate":null,"wins":null,"spares":null,"laps":null})");
    ASSERT_TRUE(read.has_value());
    // Null empties a text; it does not restore the default "Kade".
    EXPECT_EQ(read->name, "");
    EXPECT_TRUE(read->tracks.empty());
    EXPECT_FALSE(read->wet.has_value());
    EXPECT_EQ(read->intermediate, nullptr);
    EXPECT_EQ(read->laps, 5) << "a number cannot be null";
    // Only laps counts as a problem. For the other six fields null is a legal value.
    EXPECT_EQ(strategy.Problems(), 1);
}

TEST_F(SerializerTest, WrongKindsAreSkippedOneFieldAtATime) {
    VOQSerializerStrategy strategy;
    const std::optional<Entry> read = strategy.Read<Entry>(
        R"({"ranked":1,"laps":"five","name":12,"car":2,"tracks":["VXM",3,"TheClip"],"position":[1,2],"rotation":[1,2,3,"4"],)"
        R"("colour":{"r":0.5,"g":"x"},"front":[],"spares":{},"wet":"dry","speed":"NaN","slot":7})");
    ASSERT_TRUE(read.has_value());
    const Entry defaults;
    EXPECT_EQ(read->ranked, defaults.ranked);
    EXPECT_EQ(read->laps, defaults.laps);
    EXPECT_EQ(read->name, defaults.name);
    EXPECT_EQ(read->car, defaults.car) << "an enumeration is read from its name only";
    // A list keeps the positions of its elements; an unreadable one stays at value 0.
    EXPECT_EQ(read->tracks, (std::vector{GameConstants::Tracks::VXM, GameConstants::Tracks::CushinPushin, GameConstants::Tracks::TheClip}));
    EXPECT_EQ(read->position, defaults.position) << "too short";
    // One component of the wrong kind rejects the whole rotation, so no mixture of read and
    // default components can arise.
    EXPECT_EQ(read->rotation, defaults.rotation);
    // A colour is read component by component, unlike a position: red is taken, the unreadable
    // green stays at 1, and blue and alpha were never given.
    EXPECT_EQ(read->colour, (platform::Color{0.5f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(read->front, defaults.front);
    EXPECT_TRUE(read->spares.empty());
    EXPECT_FALSE(read->wet.has_value());
    EXPECT_EQ(read->speed, defaults.speed);
    EXPECT_EQ(read->slot, 7) << "fields after the faults are still read";
    // One each for ranked, laps, name, car, the second track, position, rotation, green, front,
    // spares, wet and speed. The text "NaN" is a string and so no number.
    EXPECT_EQ(strategy.Problems(), 12);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "Skipped pitlane::Entry.laps: expected a whole number, found string \"five\""));
}

TEST_F(SerializerTest, NumbersThatDoNotFitKeepTheField) {
    const struct {
        const char* json;
        // True when the number is accepted without a problem. That includes loss of precision:
        // 1e-50 is too small for a float yet is no fault, whereas 1e39 is too large and is one.
        bool fits;
    } cases[] = {
        {R"({"laps":2147483647})", true},
        {R"({"laps":2147483648})", false},
        {R"({"laps":-2147483649})", false},
        {R"({"laps":99999999999999999999999})", false},
        {R"({"laps":1e300})", false},
        {R"({"laps":12.5})", true},  // rounds to 12
        {R"({"slot":256})", false},
        {R"({"slot":-1})", false},
        {R"({"bestMs":18446744073709551615})", false},
        {R"({"bestMs":-9223372036854775808})", true},
        {R"({"speed":3.4028235e38})", true},
        {R"({"speed":1e39})", false},
        {R"({"speed":-1e300})", false},
        {R"({"distance":1e308})", true},
        {R"({"speed":1e-50})", true},
    };
    for (const auto& entry : cases) {
        VOQSerializerStrategy strategy;
        const std::optional<Entry> read = strategy.Read<Entry>(entry.json);
        ASSERT_TRUE(read.has_value()) << entry.json;
        EXPECT_EQ(strategy.Problems() == 0, entry.fits) << entry.json;
        // The text holds a single field, so after a rejected number the whole record must still
        // equal a default one. This also shows that the value was not clamped or wrapped: 256 in
        // slot must not become 255 or 0.
        if (!entry.fits) {
            EXPECT_TRUE(*read == Entry{}) << entry.json;
        }
    }
    EXPECT_EQ(Strategy::Deserialize<Entry>(R"({"laps":12.5})")->laps, 12);
    EXPECT_EQ(Strategy::Deserialize<Entry>(R"({"speed":3.4028235e38})")->speed, std::numeric_limits<float>::max());
}

TEST_F(SerializerTest, TextThatIsNotOneJsonValueOfTheRightKindGivesNothing) {
    // Covers blank text, text that is not JSON, valid JSON of another kind, and objects broken
    // before any field could be read.
    for (const char* text : {"", "   ", "garbage", "NaN", "{", "[1,2,3]", "\"text\"", "42", "{\"laps\":}x", "{,}"}) {
        logged.clear();
        VOQSerializerStrategy strategy;
        EXPECT_FALSE(strategy.Read<Entry>(text).has_value()) << text;
        EXPECT_GT(strategy.Problems(), 0) << text;
    }
    logged.clear();
    EXPECT_FALSE(Strategy::Deserialize<Entry>("garbage").has_value());
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "Invalid JSON string"));

    // Deep nesting must neither overflow the stack nor be taken for a record.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(Strategy::Deserialize<Entry>(deep).has_value());
    // The outermost value need not be a record; a bare number or a list works when that is the
    // type asked for.
    EXPECT_EQ(Strategy::Deserialize<std::int32_t>("7"), 7);
    EXPECT_EQ(Strategy::Deserialize<std::vector<Tyre>>(R"([{"wear":1}])")->at(0).wear, 1.f);
}

TEST_F(SerializerTest, TruncatedTextKeepsWhatCameBeforeTheBreak) {
    const Entry original = FullEntry();
    const std::string text = Strategy::Serialize(original);
    // Cut at every byte: each field then reads as its original value or as its default,
    // never as a value that is neither (a number cut short, half a list of the wrong length...).
    for (std::size_t length = 1; length < text.size(); ++length) {
        // A new object for each cut, so the problem count below belongs to this length alone.
        VOQSerializerStrategy strategy;
        const std::optional<Entry> read = strategy.Read<Entry>(std::string_view(text).substr(0, length));
        // A very early cut may leave nothing to return, which is allowed; the checks below apply
        // only when a record came back.
        if (!read) continue;
        EXPECT_GT(strategy.Problems(), 0);
        const Entry defaults;
        // The parameters are generic so that one helper can compare numbers, texts, positions and
        // rotations alike.
        const auto check = [&](const char* field, auto got, auto want, auto fallback) {
            EXPECT_TRUE(got == want || got == fallback) << field << " cut at " << length << ": " << text.substr(0, length);
        };
        check("laps", read->laps, original.laps, defaults.laps);
        check("bestMs", read->bestMs, original.bestMs, defaults.bestMs);
        check("speed", read->speed, original.speed, defaults.speed);
        check("distance", read->distance, original.distance, defaults.distance);
        check("name", read->name, original.name, defaults.name);
        check("position", read->position, original.position, defaults.position);
        check("rotation", read->rotation, original.rotation, defaults.rotation);
        // Lists may hold a shorter run of the original elements.
        ASSERT_LE(read->tracks.size(), original.tracks.size());
        // Reads as many original elements as were read back, so the size check before it is what
        // keeps this from running past the end of the original list.
        EXPECT_TRUE(std::equal(read->tracks.begin(), read->tracks.end(), original.tracks.begin()));
    }
    // Ends the text inside the first track name. The quoted key takes 8 characters, and the colon,
    // bracket, quote and first letter make 12, so the cut text ends in "tracks":["V.
    const std::string cut = text.substr(0, text.find(R"("tracks")") + 12);
    const std::optional<Entry> read = Strategy::Deserialize<Entry>(cut);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->car, original.car);
    EXPECT_EQ(read->name, original.name);
    // Position is written after tracks, so it lies beyond the cut and keeps its default, while car
    // and name were complete before it.
    EXPECT_EQ(read->position, Entry{}.position);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "The JSON text is broken at byte"));
}

TEST_F(SerializerTest, BadBytesInTextsAreWrittenWithoutFailing) {
    // The bytes FF and FE cannot occur in valid UTF-8. The test asks only that writing succeeds,
    // keeps the text before them and gives JSON that can be read again; it does not ask for the
    // same bytes back.
    Tyre tyre{std::string("bad \xff\xfe bytes"), 0.f};
    const std::string text = Strategy::Serialize(tyre);
    EXPECT_NE(text.find("bad "), std::string::npos);
    EXPECT_TRUE(Strategy::Deserialize<Tyre>(text).has_value());
}
