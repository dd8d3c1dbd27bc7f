#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameConstants.h"
#include "core/VOQSingleton.h"
#include "platform/routines/Routine.h"

/// One row of a best-lap board.
struct LeaderboardBestLapTimeData {
    std::string PlayerName;
    std::int32_t Position = 0;  ///< as the backend gives it, from 0
    float BestLapTime = 0.f;    ///< s
    std::string ToString() const;
};

/// One row of the rank-points board.
struct LeaderboardPlayerRankData {
    std::string PlayerName;
    std::int32_t Position = 0;  ///< as the backend gives it, from 0
    std::int32_t PlayerRank = 0;
    std::string ToString() const;
};

/// Best laps and rank points on the game backend: the statistic names, the lap-time
/// encoding, the pushes and the board reads.
///
/// A best lap is pushed as a statistic whose value grows as the lap gets faster, so the
/// backend keeping the larger value keeps the best lap; half a second after a push the
/// player's own row is read back into the local best time. Rank points travel as signed
/// changes that the backend adds up. Reads answer with a list, empty after a failure or
/// without a login. Main thread only.
class LeaderboardManager : public VOQSingleton<LeaderboardManager> {
public:
    static constexpr int RESULTS_TO_RETURN = 100;
    static constexpr double CONVERTION_VALUE = 1000000.0;                 ///< encoding units per second
    static constexpr float TIME_TAKEN_TO_UPDATE_LOCAL_BEST_TIMES = 0.5f;  ///< s from a push to its read-back
    static constexpr std::string_view LEADERBOARD_STATISTIC_NAME_FORMAT = "{0}_{1}_BestLapTime";

    using BestLapCallback = std::function<void(const std::vector<LeaderboardBestLapTimeData>& rows)>;
    using RankCallback = std::function<void(const std::vector<LeaderboardPlayerRankData>& rows)>;

    /// Submits a best-lap candidate, in seconds, for the current race's track and car class.
    void PushLeaderboardTime(float time);
    /// Reads a best-lap board: around the player, or from the top; at most `resultsToReturn` rows.
    void GetLeaderboardsData(GameConstants::CarTypes carType, GameConstants::Tracks track, BestLapCallback callback, bool targetAtPlayer,
                             int resultsToReturn);
    /// Reads the rank-points board likewise. Logged out, no request is made and the
    /// callback gets an empty list at once.
    void GetRankLeaderboardData(RankCallback callback, bool targetAtPlayer, int resultsToReturn);
    /// Changes the rank points by a signed delta, locally and on the backend; a change
    /// that would make the total negative is refused.
    void AddLeaderboardRankXP(int xpDelta);
    /// The sum of the rank changes sent in this run.
    int PendingRankXP() const { return sentRankXP_; }

    /// A lap time in seconds as a statistic value: larger for a faster lap. A time too
    /// long to encode (beyond about 2147 s) or not a number gives 0, an empty row.
    static std::int32_t ConvertTimeToInt(float time);
    /// The inverse; 2147483647 decodes to 0.
    static float ConvertTimeToFloat(std::int32_t value);
    /// "{track}_{class}_BestLapTime" (the class comes first here, the track first in the name).
    static std::string GetLeaderboardName(GameConstants::CarTypes carType, GameConstants::Tracks track);

protected:
    void OnDestroy() override;

private:
    void ReadBack();

    platform::RoutineHandle pendingReadBack_;
    int sentRankXP_ = 0;
};
