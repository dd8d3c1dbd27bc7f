/*
 * Loads the track list from JSON and hands out rows that passed the checks here, or nothing and
 * one error text. Find goes through Load and Parse to ReadRow, which pulls the fields through a
 * RowReader and then tests that the segments form a closed loop. The first fault rejects the whole
 * file, so a mistake in one track also keeps the others from loading. `error` is written only on
 * failure, and no rows are cached: each Find reads the file again.
 */
#include "content/tracks/TrackTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "content/tracks/TrackCenterline.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"
#include "platform/storage/AssetFolder.h"
#include "platform/storage/AtomicFile.h"

namespace {

using Json = nlohmann::ordered_json;

// Reads one row, remembering the first fault as "file: track 'name': field: problem".
class RowReader {
public:
    // Keeps a reference to `object`, so the JSON has to outlive the reader.
    RowReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void Fail(const std::string& field, const std::string& problem) {
        // Later faults are dropped, which lets ReadRow read field after field without testing each
        // one.
        if (error_.empty()) error_ = where_ + ": " + field + ": " + problem;
    }

    // An absent optional field gives an empty text and no fault, but a value of the wrong type
    // fails even there.
    std::string Text(const char* field, bool required) {
        const auto it = object_.find(field);
        if (it == object_.end()) {
            if (required) Fail(field, "missing");
            return {};
        }
        if (!it->is_string()) {
            Fail(field, "not a text");
            return {};
        }
        return it->get<std::string>();
    }

    /// `key` of `object`, named `field` in errors.
    float Number(const Json& object, const std::string& key, const std::string& field, float low, float high) {
        const auto it = object.find(key);
        if (it == object.end()) {
            Fail(field, "missing");
            return low;
        }
        if (!it->is_number()) {
            Fail(field, "not a number");
            return low;
        }
        const float value = it->get<float>();
        // The negated range test also refuses NaN, for which both comparisons are false. The value
        // is returned regardless, so callers have to go by Failed() and not by the result.
        if (!(value >= low && value <= high)) Fail(field, platform::Format("{0} is outside {1} to {2}", value, low, high));
        return value;
    }
    float Number(const char* field, float low, float high) { return Number(object_, field, field, low, high); }

    platform::Color Colour(const char* field) {
        const std::string text = Text(field, true);
        if (Failed()) return {};
        unsigned rgb = 0;
        bool valid = text.size() == 7 && text[0] == '#';
        for (std::size_t i = 1; valid && i < text.size(); ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            valid = digit >= 0;
            // Takes in one hex digit at a time: "1f" gives 1 * 16 + 15 = 31. The max keeps the -1
            // of a bad digit from becoming a huge unsigned number.
            rgb = rgb * 16 + static_cast<unsigned>(std::max(digit, 0));
        }
        if (!valid) Fail(field, "'" + text + "' is not a colour of the form #rrggbb");
        return platform::Color::FromHex(rgb);
    }

    const Json& Object() const { return object_; }

private:
    const Json& object_;
    std::string where_;
    std::string error_;
};

// Needs row.straightBank to be read already, since straights take their bank from it. After a
// fault the row may hold a half-read segment, and ReadRow discards it.
bool ReadSegments(RowReader& reader, TrackRow& row) {
    const auto it = reader.Object().find("segments");
    if (it == reader.Object().end() || !it->is_array() || it->empty()) {
        reader.Fail("segments", "missing or empty");
        return false;
    }
    for (std::size_t k = 0; k < it->size() && !reader.Failed(); ++k) {
        const Json& item = (*it)[k];
        const std::string field = platform::Format("segments[{0}]", k);
        if (!item.is_object()) {
            reader.Fail(field, "not an object");
            break;
        }
        TrackSegment segment;
        // Tested first, so an item with both keys counts as a straight and its turn is ignored.
        if (item.contains("straight")) {
            segment.length = reader.Number(item, "straight", field + ".straight", 1.f, 1000.f);
            segment.bank = row.straightBank;
        } else if (item.contains("turn")) {
            segment.isTurn = true;
            segment.degrees = reader.Number(item, "turn", field + ".turn", 1.f, 360.f);
            segment.radius = reader.Number(item, "radius", field + ".radius", 20.f, 1000.f);
            segment.bank = reader.Number(item, "bank", field + ".bank", 0.f, 30.f);
            // Arc length: a 180 degree turn of 100 m radius is about 314.16 m long.
            segment.length = segment.radius * segment.degrees * platform::math::DEG_TO_RAD;
        } else {
            reader.Fail(field, "neither a straight nor a turn");
        }
        row.segments.push_back(segment);
    }
    return !reader.Failed();
}

std::optional<TrackRow> ReadRow(const Json& object, const std::string& fileName, std::size_t index, std::string& error) {
    if (!object.is_object()) {
        error = platform::Format("{0}: tracks[{1}]: not an object", fileName, index);
        return std::nullopt;
    }
    // Fetched ahead of the reader because its messages carry the name; a row without one goes by
    // its index, '#2' for the third. The contains test has to come first, as [] on a const object
    // must not be given a missing key.
    std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "";
    RowReader reader(object, platform::Format("{0}: track '{1}'", fileName, name.empty() ? platform::Format("#{0}", index) : name));
    TrackRow row;
    row.name = reader.Text("name", true);
    row.style = reader.Text("style", false);
    row.width = reader.Number("width", 8.f, 40.f);
    row.straightBank = reader.Number("straightBank", 0.f, 30.f);
    row.wallHeight = reader.Number("wallHeight", 0.3f, 5.f);
    row.innerWallHeight = reader.Number("innerWallHeight", 0.1f, 5.f);
    row.lineOnStraights = reader.Number("lineOnStraights", -1.f, 1.f);
    row.lineInTurns = reader.Number("lineInTurns", -1.f, 1.f);
    row.clay = reader.Colour("clay");
    row.infield = reader.Colour("infield");
    row.wall = reader.Colour("wall");
    row.outfield = reader.Colour("outfield");
    row.horizon = reader.Text("horizon", true);
    if (!reader.Failed() &&
        std::find(std::begin(TrackRow::HORIZONS), std::end(TrackRow::HORIZONS), row.horizon) == std::end(TrackRow::HORIZONS))
        reader.Fail("horizon", "'" + row.horizon + "' is not a horizon");
    row.haze = reader.Colour("haze");
    row.glow = reader.Colour("glow");
    row.nightSky = reader.Colour("nightSky");
    row.sunHeading = reader.Number("sunHeading", -360.f, 360.f);
    row.clouds = reader.Number("clouds", 0.f, 1.f);
    if (!reader.Failed()) {
        // FromString throws for an unknown name, which becomes an ordinary fault here. The name
        // has to belong to the enum because Find looks rows up by the enum's name.
        try {
            (void)VOQ::Util::Helpers::EnumHelpers::FromString<GameConstants::Tracks>(row.name);
        } catch (const std::invalid_argument&) {
            reader.Fail("name", "'" + row.name + "' is not a track");
        }
    }
    if (!reader.Failed() && ReadSegments(reader, row)) {
        const TrackCenterline::Closure closure = TrackCenterline::Close(row.segments);
        // The angles alone do not prove a closed loop: two 180 degree turns of equal radius joined
        // by straights of 200 m and 210 m add up to 360 but end 10 m from the start, so the gap is
        // tested too. The tolerance absorbs float rounding.
        if (std::fabs(closure.degrees - 360.f) > 0.01f) {
            reader.Fail("segments", platform::Format("the turns add up to {0} degrees, not 360", closure.degrees));
        } else if (closure.gap > TrackTable::MOST_CLOSING_GAP) {
            reader.Fail("segments", platform::Format("the loop ends {0:0.00} m from its start", closure.gap));
        }
    }
    if (reader.Failed()) {
        error = reader.Error();
        return std::nullopt;
    }
    return row;
}

}  // namespace

std::filesystem::path TrackTable::DefaultPath() {
    return platform::Assets().data / "tracks" / "tracks.json";
}

std::optional<std::vector<TrackRow>> TrackTable::Load(const std::filesystem::path& path, std::string& error) {
    std::string text;
    std::string why;
    if (!platform::ReadFile(path, text, why)) {
        error = path.string() + ": cannot be read: " + why;
        return std::nullopt;
    }
    return Parse(text, path.string(), error);
}

std::optional<std::vector<TrackRow>> TrackTable::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    // With exceptions switched off by the last argument, bad JSON comes back as a discarded value.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        error = fileName + ": not valid JSON";
        return std::nullopt;
    }
    const auto tracks = document.is_object() ? document.find("tracks") : document.end();
    if (!document.is_object() || tracks == document.end() || !tracks->is_array()) {
        error = fileName + ": tracks: missing or not a list";
        return std::nullopt;
    }
    std::vector<TrackRow> rows;
    // An empty list passes and gives no rows; Find then reports the track as missing.
    for (std::size_t index = 0; index < tracks->size(); ++index) {
        auto row = ReadRow((*tracks)[index], fileName, index, error);
        if (!row) return std::nullopt;
        // Names have to be unique because Find returns the first match and would never reach a
        // second row.
        for (const TrackRow& earlier : rows) {
            if (earlier.name == row->name) {
                error = platform::Format("{0}: track '{1}': name: appears twice", fileName, row->name);
                return std::nullopt;
            }
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

std::optional<TrackRow> TrackTable::Find(GameConstants::Tracks track, std::string& error) {
    const std::filesystem::path path = DefaultPath();
    auto rows = Load(path, error);
    if (!rows) return std::nullopt;
    const std::string name = VOQ::Util::Helpers::EnumHelpers::Name(track);
    for (TrackRow& row : *rows) {
        // The list is local to this call, so the row can be moved out of it.
        if (row.name == name) return std::move(row);
    }
    error = platform::Format("{0}: track '{1}': missing", path.string(), name);
    return std::nullopt;
}
