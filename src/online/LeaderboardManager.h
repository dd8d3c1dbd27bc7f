#pragma once

#include "core/VOQSingleton.h"

/// Best laps and rank points on the game backend. Declared so far with what the player
/// facade calls; the posting and the boards come with the leaderboards.
class LeaderboardManager : public VOQSingleton<LeaderboardManager> {
public:
    /// Submits a best-lap candidate, in seconds, for the current race's track and car class.
    void PushLeaderboardTime(float time) { (void)time; }
    /// Adds rank points (negative to take them); kept here until the boards post them.
    void AddLeaderboardRankXP(int points) { pendingRankXP_ += points; }
    int PendingRankXP() const { return pendingRankXP_; }

private:
    int pendingRankXP_ = 0;
};
