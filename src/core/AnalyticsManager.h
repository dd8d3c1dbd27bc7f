#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/AnalyticsData.h"
#include "core/RaceAnalyticsFacts.h"
#include "core/VOQSingleton.h"

/// Sends the game's analytics events through the device's analytics front
/// (`DeviceFronts`) and writes each send to the log; a refused event is only logged.
///
/// It reports the start of the application itself (the device language when created;
/// the version, the install source and the hours played on its first frame) and each
/// race's start, completion or early quit. It registers only when first looked up.
/// Main thread only.
class AnalyticsManager : public VOQSingleton<AnalyticsManager> {
public:
    /// Replacements for where the facts it reports come from; an empty one leaves that
    /// fact to the application state, the race settings record, the preferences and
    /// the statistics.
    struct Sources {
        /// The race in hand; none outside a race launch.
        std::function<std::optional<RaceAnalyticsFacts>()> race;
        /// Minutes played in total.
        std::function<int()> minutesPlayed;
    };

    static constexpr std::string_view INSTALLER_NAME = "";  ///< no store installs the desktop game
    static constexpr std::string_view INSTALL_MODE = "Unknown";

    void SetSources(Sources sources) { sources_ = std::move(sources); }

    /// Sends one event; `data` empty for an event without parameters.
    void SendCustomEvent(std::string_view eventName, const std::optional<AnalyticsData>& data = std::nullopt);
    /// Sends `OnRaceEarlyQuit`, else `OnRaceComplete`, else `OnRaceStarting` for the race in hand.
    void SendRaceAnalytics(bool hasQuitRaceEarly, bool hasCompletedRace);

    /// The event name and parameters `SendRaceAnalytics` sends for `facts`.
    static std::string_view RaceEventName(bool hasQuitRaceEarly, bool hasCompletedRace);
    static AnalyticsData RaceEventData(const RaceAnalyticsFacts& facts, bool hasQuitRaceEarly, bool hasCompletedRace);

    /// The bucket "{low}-{high}" of `splits` equal steps from `minValue` that holds `value`.
    static std::string ClampToRange(float value, float minValue, float maxValue, int splits);

protected:
    /// Reports the device language; registration is left to the first lookup.
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    std::optional<RaceAnalyticsFacts> RaceFacts() const;
    int MinutesPlayed() const;

    Sources sources_;
};
