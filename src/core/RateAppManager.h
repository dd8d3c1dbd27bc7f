#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/VOQSingleton.h"

/// Asks the player to rate the game in the store (`DeviceFronts`) after every third
/// recorded race, but only while the home screen shows: a prompt that comes due
/// elsewhere waits, and is looked at again every `TIME_TO_CHECK_RATE_APP` s of game
/// time. After an update the store's review state is reset once. Main thread only.
class RateAppManager : public VOQSingleton<RateAppManager> {
public:
    /// Where the facts it acts on come from; each may be empty.
    struct Sources {
        /// Races recorded in the statistics, of every kind, left early included; 0 when empty.
        std::function<int()> racesComplete;
        /// Whether the home screen shows; false when empty.
        std::function<bool()> homeScreenShowing;
        /// The version last run, from the preferences; when empty no update is noticed.
        std::function<std::string()> latestVersionInstalled;
        /// Saves the running version as the one last run.
        std::function<void(const std::string&)> storeLatestVersionInstalled;
    };

    static constexpr float TIME_TO_CHECK_RATE_APP = 5.f;  ///< s of game time between checks of a waiting prompt
    static constexpr std::string_view REVIEW_TITLE = "Like the game?";
    static constexpr std::string_view REVIEW_MESSAGE =
        "It looks like you're enjoying this game.  Can you take a minute and rate us on the store please?";

    void SetSources(Sources sources) { sources_ = std::move(sources); }

    /// Unless `force`, only when the recorded race count is a multiple of 3.
    void ShowRateApp(bool force);
    /// A prompt is due and waits for the home screen.
    bool IsPromptWaiting() const { return _showRateMessageWhenPossible; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Sources sources_;
    bool _showRateMessageWhenPossible = false;
    float _elapsedTimeSinceLastRateAppCheck = 0.f;  ///< s since the last waiting check
};
