// The player facade's race work: lap table, position, race start and the end of the race.
#include <algorithm>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/RateAppManager.h"
#include "online/LeaderboardManager.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"
#include "race/TrackManager.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"

using RaceType = GameConstants::RaceType;

namespace {
// The shell may not exist yet or may hold no race display. Both cases give null, so callers test
// the result before using it.
InGameScreenUI* Display() {
    UIManager* shell = UIManager::Instance();
    return shell ? shell->InGameScreenUIInstance.Get() : nullptr;
}
}  // namespace

float PlayerAPI::CurrentLapTime() const {
    return CarControllerAiInstance ? CarControllerAiInstance->GetCurrentLapTime() : 0.f;
}

float PlayerAPI::FastestLapTime() const {
    return CarControllerAiInstance ? CarControllerAiInstance->GetFastestLapTime() : 0.f;
}

// ---- lap table ----

void PlayerAPI::OnLapComplete(int currentLap) {
    const KALDCarControllerAI* driver = CarControllerAiInstance.Get();
    if (!driver) return;
    // Record may accept no lap; then the current lap, the display and the flag stay as they were.
    // From here on the lap number is the one Record returned, not the argument.
    const std::optional<int> lap = lapTimes_.Record(currentLap, driver->GetEllapsedTime());
    if (!lap) return;
    currentLap_ = *lap;
    // The last lap is already in the table and in currentLap_, but it gets no lap display or flag
    // update. In a 5-lap race laps 1 to 4 go on and lap 5 returns here.
    if (*lap == KALDStatistics::totalLaps) return;
    if (InGameScreenUI* display = Display())
        display->OnPlayerCompleteLap(*lap, *lapTimes_.Find(*lap), driver->GetFastestLapTime(), driver->GetCurrentTotalRaceTime(),
                                     currentPosition_);
    if (TrackManager* track = TrackManager::Instance()) track->UpdateFlagStatus(currentPosition_, *lap);
}

void PlayerAPI::SortLapTimesByValue() {
    const auto& times = lapTimes_.Times();
    sortedLapTimes_.assign(times.begin(), times.end());
    // Laps of equal time stay in lap order, because the map hands them over by number and the sort
    // is stable. Times 62.0, 60.5 and 62.0 for laps 1 to 3 give the order 2, 1, 3.
    std::stable_sort(sortedLapTimes_.begin(), sortedLapTimes_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

std::map<int, float> PlayerAPI::GetLastLaps(int numberOfLaps) const {
    std::map<int, float> last;
    const int count = lapTimes_.Count();
    // The start never falls below lap 1, so asking for more laps than exist gives them all. With 5
    // laps and numberOfLaps 3 the start is max(0, 2) + 1 = 3, which returns laps 3, 4 and 5;
    // numberOfLaps 0 starts at 6 and returns an empty map.
    for (int lap = std::max(0, count - numberOfLaps) + 1; lap <= count; ++lap)
        if (const std::optional<float> time = lapTimes_.Find(lap)) last.emplace(lap, *time);
    return last;
}

float PlayerAPI::CalculateLapDeltaFromPreviousLap(int currentLapIndex) const {
    if (currentLapIndex <= 1) return 0.f;
    const std::optional<float> lap = lapTimes_.Find(currentLapIndex);
    const std::optional<float> previous = lapTimes_.Find(currentLapIndex - 1);
    // Negative when the lap was quicker: 60.5 after 62.0 gives -1.5. A lap missing from the table
    // also gives 0, so 0 does not prove equal times.
    return lap && previous ? *lap - *previous : 0.f;
}

// ---- position and race start ----

void PlayerAPI::OnPositionChange() {
    if (!CarControllerAiInstance) return;
    // The position is only stored here. A second report before the first is applied overwrites it,
    // so the newest one counts.
    futurePosition_ = CarControllerAiInstance->racePosition;
    shouldChangePlayerPosition_ = true;
}

void PlayerAPI::OnRaceStarted() {
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) devices->EnableControls();
    KALDStatistics* standings = KALDStatistics::Instance();
    const int cars = standings ? static_cast<int>(standings->GetAllDriversList().size()) : 0;
    // Decided from the cars listed at this moment; missing standings count as 0 cars.
    isCurrentRaceMpRanked_ =
        PlayerPreferencesManager::CurrentRaceMode() == RaceType::MultiPlayer && cars >= GameConstants::MIN_PLAYERS_FOR_MP_RANKED_RACE;
    if (InGameScreenUI* display = Display()) display->RefreshRaceTypeLabel();
}

// ---- the end of the race ----

void PlayerAPI::OnRaceEnded() {
    const int laps = KALDStatistics::totalLaps;
    // The followed car is this one; without a race camera there is none, and the car's
    // own driver still knows where it finished.
    const KALDCarControllerAI* car = KALDStatistics::GetCurrentCar();
    if (!car) car = CarControllerAiInstance.Get();
    const int position = car ? car->racePosition : 0;
    const float fastestLap = car ? car->GetFastestLapTime() : 0.f;
    PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    LeaderboardManager* leaderboards = LeaderboardManager::Instance();
    const RaceType race = PlayerPreferencesManager::CurrentRaceMode();
    // Hot laps and online races push the fastest lap to the leaderboard. The offline types add
    // statistics here, while an online race writes its times to the room instead.
    switch (race) {
        case RaceType::HotLaps:
            if (leaderboards) leaderboards->PushLeaderboardTime(fastestLap);
            if (statistics) statistics->AddStatistics(position, laps, false);
            break;
        case RaceType::SinglePlayer:
            if (statistics) statistics->AddStatistics(position, laps, false);
            break;
        case RaceType::MultiPlayer:
            if (PhotonManager* rooms = PhotonManager::Instance()) {
                // Both room times come from the player's own driver component, unlike position and
                // fastestLap, which prefer the followed car.
                rooms->SetTotalRaceTime(CarControllerAiInstance ? CarControllerAiInstance->GetCurrentTotalRaceTime() : 0.f);
                rooms->SetBestLapTime(FastestLapTime());
            }
            if (leaderboards) leaderboards->PushLeaderboardTime(fastestLap);
            break;
        case RaceType::Career:
            if (CareerModeManager* career = CareerModeManager::Instance()) career->UpdateResultsForRace();
            if (statistics) statistics->AddStatistics(position, laps, false);
            break;
    }
    if (RateAppManager* rating = RateAppManager::Instance()) rating->ShowRateApp(false);
    SetAutoPilot(true);
    // Sorted before a screen opens, so that whatever reads SortedLapTimes from there finds the
    // order as of the race end.
    SortLapTimesByValue();

    UIManager* shell = UIManager::Instance();
    if (race != RaceType::Career) {
        if (shell) shell->ShowUI(UIManager::UIScreen::EndOfGame);
        return;
    }
    if (shell) shell->ShowUI(UIManager::UIScreen::None);
    // The callback captures nothing and looks the application up when it runs, so it does not
    // depend on a pointer taken 3 seconds earlier.
    careerDelay_ = GetWorld().GetScheduler().CallDelayed(*this, CAREER_SCREEN_DELAY, [] {
        if (ApplicationManager* application = ApplicationManager::Instance()) application->ExitRace(false, false, false, true, true);
    });
}
