#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/VOQSingleton.h"

/// Asks the player to rate the game in the store (`DeviceFronts`) after every third
/// recorded race, but only while the home screen shows: a prompt that comes due
/// elsewhere waits, and is looked at again every `TIME_TO_CHECK_RATE_APP` s of game
/// time. After an update the store's review state is reset once. Main thread only.
class RateAppManager : public VOQSingleton<RateAppManager> {
public:
    /// Replacements for where the facts it acts on come from; an empty one leaves that
    /// fact to the statistics, the preferences and the screen shell (no shell: the home
    /// screen is not showing, and a due prompt keeps waiting).
    struct Sources {
        /// Races recorded, of every kind, left early included.
        std::function<int()> racesComplete;
        std::function<bool()> homeScreenShowing;
        /// The version that ran last.
        std::function<std::string()> latestVersionInstalled;
        /// Saves the running version as the one that ran last.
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
    int RacesComplete() const;
    bool HomeScreenShowing() const;
    /// None when there are no preferences to compare with.
    std::optional<std::string> LatestVersionInstalled() const;
    void StoreLatestVersionInstalled(const std::string& version);

    Sources sources_;
    bool _showRateMessageWhenPossible = false;
    float _elapsedTimeSinceLastRateAppCheck = 0.f;  ///< s since the last waiting check
};
