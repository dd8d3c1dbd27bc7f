#pragma once

#include <cstdint>

#include "ui/UIScreen.h"

/// The leaderboards screen. So far it only shows and hides for the registry and keeps
/// which board its next showing loads; its content comes with its own work.
class LeaderboardsUI : public UIScreen {
public:
    enum class LeaderboardsUIMode : std::int32_t { BestTimes = 0, PlayerMPRank = 1 };

    void Show(bool state) { ApplyShow(state); }
    /// Which board the next showing loads; set by the track screen before it navigates here.
    LeaderboardsUIMode CurrentUIMode() const { return mode_; }
    void SetCurrentUIMode(LeaderboardsUIMode mode) { mode_ = mode; }

private:
    LeaderboardsUIMode mode_ = LeaderboardsUIMode::BestTimes;
};
