/*
 * Holds the player's place in the career as a record that goes to and from JSON, with the race
 * index stored as text and parsed on demand.
 */
#include "ui/career/PlayerCareerStatusData.h"

#include <charconv>

#include "core/VOQSerializerStrategy.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"

using VOQ::Util::Helpers::EnumHelpers;

std::optional<int> PlayerCareerStatusData::RaceIndex() const {
    int index = -1;
    const char* end = RaceSeriesIndex.data() + RaceSeriesIndex.size();
    const auto [stop, error] = std::from_chars(RaceSeriesIndex.data(), end, index);
    // Parsing halts at the first character that is not a digit, so it must also have reached the
    // end: "7x" yields 7 but is refused. "-1" parses and then fails the range test.
    if (RaceSeriesIndex.empty() || error != std::errc() || stop != end || index < 0 || index > 16) return std::nullopt;
    return index;
}

std::string PlayerCareerStatusData::ToString() const {
    return platform::Format("Stage Id: {0} - Race index: {1}.", EnumHelpers::Name(SeriesId), RaceSeriesIndex);
}

std::string PlayerCareerStatusData::SerializeToJson() const {
    return VOQSerializerStrategy::Serialize(*this);
}

std::optional<PlayerCareerStatusData> PlayerCareerStatusData::DeserializeFromJson(std::string_view json) {
    return VOQSerializerStrategy::Deserialize<PlayerCareerStatusData>(json);
}
