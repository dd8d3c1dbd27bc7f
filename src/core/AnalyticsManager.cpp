/*
 * Turns facts about application start and races into named events, hands them to the device's
 * analytics front and logs the outcome. Each event goes through SendCustomEvent, which is the one
 * place that talks to the front. For a race, SendRaceAnalytics first obtains the facts, then
 * derives the event name and the parameters from the same two flags, so the two agree. The name,
 * parameter and bucket helpers are static and touch no shared state.
 */
#include "core/AnalyticsManager.h"

#include <cmath>
#include <limits>
#include <variant>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsService.h"
#include "core/DeviceFronts.h"
#include "core/PersistentData.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/World.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// Handles exactly the two alternatives of AnalyticsValue. A third one would need its own branch,
// since std::get throws when the variant holds another type.
std::string TextOf(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return platform::Format("{0}", std::get<std::int64_t>(value));
}

template <class E>
AnalyticsValue NameOf(E value) {
    return EnumHelpers::Name(value);
}

}  // namespace

void AnalyticsManager::OnCreate() {
    SendCustomEvent(AnalyticsConstants::DefaultLanguageOnStartup,
                    AnalyticsData{{std::string(AnalyticsConstants::CurrentLanguage), platform::DeviceInfo::SystemLanguage()}});
}

void AnalyticsManager::OnFirstFrame() {
    const std::string& version = GetWorld().GetService<PersistentData>().Configuration().applicationVersion;
    SendCustomEvent(AnalyticsConstants::AppStartedAndroid, AnalyticsData{{std::string(AnalyticsConstants::AppVersion), version}});
    SendCustomEvent(AnalyticsConstants::AppStartedSource,
                    AnalyticsData{{std::string(AnalyticsConstants::InstallerName), std::string(INSTALLER_NAME)},
                                  {std::string(AnalyticsConstants::InstallMode), std::string(INSTALL_MODE)}});
    // Integer division drops the started hour: 119 minutes are reported as 1, and 59 as 0.
    const int minutes = MinutesPlayed();
    SendCustomEvent(AnalyticsConstants::PlayerStats,
                    AnalyticsData{{std::string(AnalyticsConstants::HoursPlayed), static_cast<std::int64_t>(minutes / 60)}});
}

// No parameters and an empty list are different: the first gives the front a null pointer, the
// second a pointer to an empty list. The pointer refers to the caller's data.
void AnalyticsManager::SendCustomEvent(std::string_view eventName, const std::optional<AnalyticsData>& data) {
    AnalyticsService& service = GetWorld().GetService<DeviceFronts>().Analytics();
    const AnalyticsResult result = service.SendCustomEvent(eventName, data ? &*data : nullptr);
    // Tested before the general failure check, so an event that is merely recorded gives an
    // ordinary log line and not a warning.
    if (result == AnalyticsResult::NotSent) {
        if (!data) {
            VOQDebug::LogFormat("Not sending event: {0} as you are on platform {1}.", eventName, service.PlatformName());
            return;
        }
        std::string listed;
        for (const auto& [name, value] : *data) listed += "\n<color=#00FF41FF>" + name + ": " + TextOf(value) + "</color>";
        VOQDebug::LogFormat("Not sending event: {0} - \nData: {1} \n as you are on platform {2}.", eventName, listed,
                            service.PlatformName());
        return;
    }
    if (result != AnalyticsResult::Success) {
        VOQDebug::LogWarningFormat("Failed sending event: {0} - {1}.", eventName, result);
        return;
    }
    if (!data) {
        VOQDebug::LogFormat("Success sending {0}.", eventName);
        return;
    }
    // Built as plain text: braces inside a value must reach the log unchanged.
    std::string line = "Success sending event: " + std::string(eventName) + " - Data: ";
    for (const auto& [name, value] : *data) line += name + " - " + TextOf(value) + " \n";
    VOQDebug::Log(line);
}

// An early quit wins over completion, so (true, true) gives `OnRaceEarlyQuit`; the start is what
// remains when both flags are false.
std::string_view AnalyticsManager::RaceEventName(bool hasQuitRaceEarly, bool hasCompletedRace) {
    if (hasQuitRaceEarly) return AnalyticsConstants::OnRaceEarlyQuit;
    return hasCompletedRace ? AnalyticsConstants::OnRaceComplete : AnalyticsConstants::OnRaceStarting;
}

AnalyticsData AnalyticsManager::RaceEventData(const RaceAnalyticsFacts& facts, bool hasQuitRaceEarly, bool hasCompletedRace) {
    using C = AnalyticsConstants;
    // The braces need explicit std::string conversions because a string is not implicitly made
    // from a string_view; emplace_back below constructs directly and takes the view as it is.
    AnalyticsData data{{std::string(C::SelectedCarType), NameOf(facts.carType)}, {std::string(C::SelectedTrack), facts.track}};
    if (RaceEventName(hasQuitRaceEarly, hasCompletedRace) == C::OnRaceStarting) {
        data.emplace_back(C::PreferredSkin, NameOf(facts.preferredSkin));
        data.emplace_back(C::RaceMode, NameOf(facts.raceType));
        data.emplace_back(C::SelectedTime, NameOf(facts.timeOfDay));
        // The lap count goes out as text, as does the AI count below, unlike the hours played,
        // which are a number.
        data.emplace_back(C::SelectedLaps, platform::Format("{0}", facts.laps));
    } else {
        data.emplace_back(C::SelectedCameraView, NameOf(facts.cameraView));
        data.emplace_back(C::SelectedControls, NameOf(facts.controls));
    }
    if (facts.raceType == GameConstants::RaceType::SinglePlayer || facts.raceType == GameConstants::RaceType::Career) {
        data.emplace_back(C::SelectedAIDifficulty, NameOf(facts.aiDifficulty));
        data.emplace_back(C::SelectedAICount, platform::Format("{0}", facts.aiCount));
    }
    return data;
}

void AnalyticsManager::SendRaceAnalytics(bool hasQuitRaceEarly, bool hasCompletedRace) {
    const std::optional<RaceAnalyticsFacts> facts = RaceFacts();
    if (!facts) {
        VOQDebug::LogWarningFormat("No race to report for {0}.", RaceEventName(hasQuitRaceEarly, hasCompletedRace));
        return;
    }
    SendCustomEvent(RaceEventName(hasQuitRaceEarly, hasCompletedRace), RaceEventData(*facts, hasQuitRaceEarly, hasCompletedRace));
}

// Walks upward from `minValue` one step at a time until the upper edge passes `value`. With 0 to
// 10 in 5 splits the step is 2: a value of 3 moves the edge to 2, then 4, and gives "2-4". An edge
// belongs to the bucket above it, so 2 also gives "2-4".
std::string AnalyticsManager::ClampToRange(float value, float minValue, float maxValue, int splits) {
    const float step = splits > 0 ? (maxValue - minValue) / static_cast<float>(splits) : 0.f;
    // Zero or negative splits, an empty or reversed range and non-finite input have no usable
    // bucket, so the whole range is returned. The negated comparison also catches a NaN step.
    if (!(step > 0.f) || !std::isfinite(step) || !std::isfinite(value)) return platform::Format("{0}-{1}", minValue, maxValue);
    float upper = minValue - std::numeric_limits<float>::denorm_min();
    // A value far beyond the range would take as many steps as it is away; past the
    // point where a step no longer changes the sum it would never end.
    for (int taken = 0; upper <= value && taken < 1'000'000; ++taken) {
        const float next = upper + step;
        if (next == upper) break;
        upper = next;
    }
    return platform::Format("{0}-{1}", upper - step, upper);
}
