/*
 * Picks what the race screens show from managers that may not exist, so each lookup has a
 * fallback. The standings rows depend on the player's index in the same list, which decides
 * between a plain top list and a split one. Both grid-slot lookups fall back to the local player's
 * stored name, which is empty without a preferences manager.
 */
#include "race/RaceHelpers.h"

#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDStatistics.h"
#include "race/TrackManager.h"

namespace {

std::string LocalPlayerName() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

}  // namespace

int RaceHelpers::GetPlayerFinishPosition(const Standings& raceDrivers) {
    const PlayerAPI* player = PlayerAPI::Instance();
    for (std::size_t i = 0; i < raceDrivers.size(); ++i) {
        const KALDCarControllerAI* car = raceDrivers[i].Get();
        // Cars match by the identity of their owning object, not by name, so the facade must sit
        // on the same object as the car.
        if (car && player && &car->Owner() == &player->Owner()) return static_cast<int>(i);
    }
    VOQ::Log::VOQDebug::LogError("Player not found int list.");
    // Callers cannot tell this from a player who is leading.
    return 0;
}

RaceHelpers::Rows RaceHelpers::GetSubsetOfDriversToDisplay(int max) {
    const TrackManager* track = TrackManager::Instance();
    KALDStatistics* keeper = track ? track->KALDStatisticsInstance.Get() : nullptr;
    static const Standings none;
    const Standings& list = keeper ? keeper->GetAllDriversList() : none;
    const int count = static_cast<int>(list.size());
    const int p = GetPlayerFinishPosition(list);
    const int cap = std::min(max, count);
    Rows rows;
    // Skips indices outside the list and rows already added, so the top three and the window may
    // overlap. With `max` 5, five cars and `p` 3, the window 0 to 4 adds only rows 3 and 4.
    const auto add = [&](int index) {
        if (index < 0 || index >= count) return;
        if (std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first == index; })) return;
        rows.emplace_back(index, list[static_cast<std::size_t>(index)].Get());
    };
    // A list shorter than `max` fits whole. Otherwise the player must sit above the last two rows
    // shown: with `max` 8 and 20 cars, `p` 5 gives rows 0 to 7, while `p` 6 gives 0, 1, 2 and 4 to
    // 8.
    if (cap < max || p < cap - 2) {
        for (int index = 0; index < cap; ++index) add(index);
        return rows;
    }
    for (int index = 0; index < 3; ++index) add(index);
    const ApplicationManager* application = ApplicationManager::Instance();
    const bool tall = application && application->IsIphoneXPlusSeries();
    int first = p - 2, last = p + 2;
    // Near the end of the list the window shifts up to keep its size of five rows, or three when
    // `tall`. With 20 cars, `p` 19 and `p` 18 both give 15 to 19, or 17 to 19 when `tall`.
    if (p == count - 1) {
        first = tall ? p - 2 : p - 4;
        last = p;
    } else if (p == count - 2) {
        first = tall ? p - 1 : p - 3;
        last = p + 1;
    } else if (tall) {
        first = p - 1;
        last = p + 1;
    }
    for (int index = first; index <= last; ++index) add(index);
    return rows;
}

std::string RaceHelpers::GetDriverOnGridPos(int gridPosition) {
    const ApplicationManager* application = ApplicationManager::Instance();
    const KALDLevelLoadVariables* record = application ? application->KALDLoader.Get() : nullptr;
    if (record)
        for (const AICarsDrivers& entry : record->carsDrivers) {
            if (entry.gridPosNumber != gridPosition) continue;
            // A driver without a profile shows the roster's name for it.
            const VOQDriver* profile = GameConstants::GetDriverData(std::string_view(entry.driverName));
            return profile ? profile->RealName : entry.driverName;
        }
    return LocalPlayerName();
}

std::string RaceHelpers::GetMPDriverOnGridPos(int gridPosition) {
    if (const PhotonManager* rooms = PhotonManager::Instance())
        for (const PhotonManager::Player& player : rooms->PlayerList())
            if (PhotonManager::IntProperty(player.properties, PhotonManager::GRID_POSITION_KEY) == gridPosition) return player.nickName;
    return LocalPlayerName();
}

std::string RaceHelpers::FormatTime(float elapsedTime) {
    // Minutes come off only to isolate the fraction and are added back at the end, so the text
    // counts seconds past 60: 3725.5 loses its hour, splits into 120, 5 and 0.5, and reads
    // "125.500".
    float t = elapsedTime - std::floor(elapsedTime / 3600.f) * 3600.f;
    const float m = std::floor(t / 60.f) * 60.f;
    t -= m;
    const float s = std::floor(t);
    const float f = t - s;
    const std::string text = platform::FormatValue(f, "G7");
    std::string digits = "000";
    // The digits start after "0.", so "0.5" pads to "500", "0.25" to "250", and longer text is cut
    // to three digits. Smaller fractions have only zeros in those places and keep "000".
    if (text.size() > 2 && !(f < 0.0001f)) {
        if (text.size() == 3)
            digits = platform::Format("{0}00", text.substr(2, 1));
        else if (text.size() == 4)
            digits = platform::Format("{0}{1}0", text.substr(2, 1), text.substr(3, 1));
        else
            digits = text.substr(2, 3);
    }
    return platform::Format("{0:0}.{1}", m + s, digits);
}
