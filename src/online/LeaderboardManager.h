#pragma once

#include "core/VOQSingleton.h"

/// Best laps and rank points on the game backend. Declared so far with what the player
/// facade calls; the posting and the boards come with the leaderboards.
class LeaderboardManager : public VOQSingleton<LeaderboardManager> {
public:
    /// Submits a best-lap candidate, in seconds, for the current race's track and car class.
    void PushLeaderboardTime(float time) { (void)time; }
};
