#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>

#include "core/GameConstants.h"

/// Where the player is in the career: the series being raced and the 0-based index of
/// its next race as decimal text ("0" .. "15"; "16" once the last series is passed).
struct PlayerCareerStatusData {
    GameConstants::CareerSeries SeriesId = GameConstants::CareerSeries::MidgetCarEasy;
    std::string RaceSeriesIndex = "0";

    /// The index as a number; none when the text is not a decimal number from 0 to 16.
    std::optional<int> RaceIndex() const;

    std::string ToString() const;
    std::string SerializeToJson() const;
    /// None, logged, when `json` holds no record.
    static std::optional<PlayerCareerStatusData> DeserializeFromJson(std::string_view json);

    bool operator==(const PlayerCareerStatusData&) const = default;
};
BOOST_DESCRIBE_STRUCT(PlayerCareerStatusData, (), (SeriesId, RaceSeriesIndex))
