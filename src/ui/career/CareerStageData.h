#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "core/GameConstants.h"
#include "ui/career/CareerScores.h"

/// One career series' standings: the player under `PLAYER_TAG`, each AI driver under the
/// real name of its profile. The JSON form is compact, members in field order, and the
/// standings object keeps the entrants' order.
struct CareerStageData {
    static constexpr std::string_view PLAYER_TAG = "(Player)";

    GameConstants::CareerSeries SeriesId = GameConstants::CareerSeries::MidgetCarEasy;
    CareerScores CareerSeriesDriversAndScore;

    /// A fresh series: the player first, then the series' field in roster order, all on 0.
    void InitSeries(GameConstants::CareerSeries seriesId);
    /// Adds one race, `finishingOrder` being standings keys, winner first. A key that is
    /// not an entrant joins with its points, and the mismatch is logged.
    void UpdateResults(const std::vector<std::string>& finishingOrder);
    /// Every key of `finishingOrder` on 0, in that order: a repeated series breaks its ties
    /// by the finish of the failed series' last race.
    void ResetScoreData(const std::vector<std::string>& finishingOrder);

    /// Points for a 0-based finishing place: 10, 8, 7 .. 1, then 0 from the tenth place on.
    static int GetPointsForPosition(int position);
    /// The eight drivers of a series; the first series' field, logged, for an id outside them.
    static const std::array<GameConstants::Driver, 8>& GetDriversForSeries(GameConstants::CareerSeries seriesId);

    std::string ToString() const;
    std::string SerializeToJson() const;
    /// None, logged, when `json` holds no standings object.
    static std::optional<CareerStageData> DeserializeFromJson(std::string_view json);

    bool operator==(const CareerStageData&) const = default;
};
BOOST_DESCRIBE_STRUCT(CareerStageData, (), (SeriesId, CareerSeriesDriversAndScore))
