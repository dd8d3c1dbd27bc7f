/*
 * Checks that TrackTable reads a sound table and that each kind of fault is refused with an error
 * saying where it lies. Row and Table put together JSON text, and a case swaps one field or the
 * segment list of an otherwise sound row. The broken cases run as one parameterised test that
 * looks for a piece of the error text, and the last test covers a file that cannot be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/tracks/TrackTable.h"

namespace {

// A sound row; each case below breaks one thing about it.
std::string Row(const std::string& override = "", const std::string& segments = "") {
    // The default loop closes: two half circles of radius 40 make 360 degrees, and the straights
    // of 50 and 50 on one side match the 100 on the other.
    const std::string loop = segments.empty() ? R"([{"straight": 50}, {"turn": 180, "radius": 40, "bank": 10}, {"straight": 100},
                                                     {"turn": 180, "radius": 40, "bank": 10}, {"straight": 50}])"
                                              : segments;
    std::string fields = R"("name": "VXM", "width": 18, "straightBank": 4, "wallHeight": 1.2, "innerWallHeight": 0.7,
                            "lineOnStraights": 0.4, "lineInTurns": -0.2, "clay": "#a5603a", "infield": "#4f7a35",
                            "wall": "#e9e4da", "outfield": "#6b7f45", "horizon": "pines", "haze": "#bcd3e6",
                            "glow": "#f59a5c", "nightSky": "#16203a", "sunHeading": 140, "clouds": 0.3)";
    if (!override.empty()) {
        // Replace the field the override names.
        const std::string key = override.substr(0, override.find(':'));
        // The key keeps its quotes, so "wall" cannot match inside "wallHeight". The field is taken
        // to exist in the text.
        const auto at = fields.find(key);
        // A field ends at the next comma, blank and quote, so "width": 60 replaces the text up to
        // the comma before "straightBank". The last field has no such end and is replaced through
        // to the end of the text. A field that closes a line of the literal is followed by a line
        // break instead, so the cut would run on into the next line.
        const auto end = fields.find(", \"", at);
        fields = fields.substr(0, at) + override + (end == std::string::npos ? "" : fields.substr(end));
    }
    return "{" + fields + R"(, "segments": )" + loop + "}";
}

std::string Table(const std::string& rows) {
    return R"({"tracks": [)" + rows + "]}";
}

TEST(TrackTableTest, ASoundRowReadsWithItsSegments) {
    std::string error;
    const auto rows = TrackTable::Parse(Table(Row()), "tracks.json", error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 1u);
    const TrackRow& row = rows->front();
    EXPECT_EQ(row.name, "VXM");
    ASSERT_EQ(row.segments.size(), 5u);
    EXPECT_FALSE(row.segments[0].isTurn);
    EXPECT_FLOAT_EQ(row.segments[0].bank, 4.f);  // straights take the track's bank
    EXPECT_TRUE(row.segments[1].isTurn);
    // A turn's length is its arc: half a circle of radius 40 is 40 times pi, about 125.66.
    EXPECT_NEAR(row.segments[1].length, 40.f * 3.14159265f, 1e-3f);
    EXPECT_EQ(row.clay, platform::Color::FromHex(0xa5603a));
    EXPECT_EQ(row.horizon, "pines");
    EXPECT_EQ(row.glow, platform::Color::FromHex(0xf59a5c));
}

struct BrokenCase {
    const char* label;
    std::string text;
    // Matched as a substring, so a case may leave out the file name or the rest of a long message.
    const char* message;  ///< part of the error, which names the file, the track and the field
};

class TrackTableBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(TrackTableBrokenTest, AFaultNamesTheFileTrackAndField) {
    std::string error;
    // Refusal and wording are checked apart, so a table accepted by mistake is told from one
    // refused for another reason.
    EXPECT_FALSE(TrackTable::Parse(GetParam().text, "tracks.json", error)) << GetParam().label;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << GetParam().label << ": " << error;
}

// Each text must fail on its own fault alone, or the message found would be a different one. A
// null width leaves the key in place, so the complaint is about its type and not its absence. The
// open loop shortens the back straight from 100 to 90 while the turns still make 360 degrees,
// which leaves the end exactly 10 m from the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackTableBrokenTest,
    ::testing::Values(BrokenCase{"not JSON", "{\"tracks\": [", "tracks.json: not valid JSON"},
                      BrokenCase{"no list", "{}", "tracks.json: tracks: missing"},
                      BrokenCase{"missing field", Table(Row(R"("width": null)")), "tracks.json: track 'VXM': width: not a number"},
                      BrokenCase{"out of range", Table(Row(R"("width": 60)")), "track 'VXM': width: 60 is outside 8 to 40"},
                      BrokenCase{"bad colour", Table(Row(R"("clay": "brown")")), "track 'VXM': clay: 'brown' is not a colour"},
                      BrokenCase{"unknown horizon", Table(Row(R"("horizon": "sea")")), "track 'VXM': horizon: 'sea' is not a horizon"},
                      BrokenCase{"too cloudy", Table(Row(R"("clouds": 2)")), "track 'VXM': clouds: 2 is outside 0 to 1"},
                      BrokenCase{"unknown track", Table(Row(R"("name": "Nowhere")")), "track 'Nowhere': name: 'Nowhere' is not a track"},
                      BrokenCase{"twice", Table(Row() + "," + Row()), "track 'VXM': name: appears twice"},
                      BrokenCase{"bad segment", Table(Row("", R"([{"straight": 50}, {"bend": 3}])")), "track 'VXM': segments[1]: neither"},
                      BrokenCase{"turn without radius", Table(Row("", R"([{"turn": 360, "bank": 3}])")), "segments[0].radius: missing"},
                      BrokenCase{"not a whole turn", Table(Row("", R"([{"turn": 180, "radius": 40, "bank": 5}, {"straight": 80}])")),
                                 "track 'VXM': segments: the turns add up to 180 degrees"},
                      BrokenCase{"open loop", Table(Row("", R"([{"straight": 50}, {"turn": 180, "radius": 40, "bank": 10}, {"straight": 90},
                                                   {"turn": 180, "radius": 40, "bank": 10}, {"straight": 50}])")),
                                 "track 'VXM': segments: the loop ends 10.00 m from its start"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        std::string name = info.param.label;
        // Test names cannot hold blanks, so "not JSON" becomes "not_JSON". Labels should otherwise
        // keep to letters and digits and stay distinct.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(TrackTableTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(TrackTable::Load("/nonexistent/tracks.json", error));
    EXPECT_NE(error.find("/nonexistent/tracks.json: cannot be read"), std::string::npos) << error;
}

}  // namespace
