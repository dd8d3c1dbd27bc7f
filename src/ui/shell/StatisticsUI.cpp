/*
 * Fills the statistics screen and animates its numbers. Show starts RefreshStatisticsData, which
 * writes the favourites and the name and then starts four counting routines in turn. Each of these
 * reads its totals once and hands CountUp a lambda that writes them scaled by the progress. The
 * progress lives in the _elapsedTime members, which ResetNumbers sets back to zero on hiding so
 * that the counts can run again at the next showing. The routines write through this object, so
 * their handles are kept for KillAnimationRoutines.
 */
#include "ui/shell/StatisticsUI.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "core/util/TimingHelpers.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;

namespace {

// From this many minutes on the time is shown in whole hours: 119 gives "119 minutes played", 120
// gives "2 hours played".
constexpr int MINUTES_SHOWN_AS_HOURS = 120;

void Write(const platform::Handle<platform::Text>& field, const std::string& text) {
    if (platform::Text* shown = field.Get()) shown->SetText(text);
}

void Fill(const platform::Handle<platform::Image>& bar, float amount) {
    if (platform::Image* image = bar.Get()) image->SetFillAmount(amount);
}

void PlayTick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundNames::pointsupdate);
}

CarRenderTexture* Preview() {
    const UIManager* ui = UIManager::Instance();
    return ui ? ui->CarRenderTextureInstance.Get() : nullptr;
}

}  // namespace

// The races line and the place counts both use this number, so they work from the same total.
int StatisticsUI::RacesEntered() {
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    if (!statistics) return 0;
    return statistics->GetRacesComplete(false, true, true, false, GameConstants::CarTypes::WingedCar, false,
                                        GameConstants::Tracks::CushinPushin);
}

void StatisticsUI::Show(bool state) {
    if (state == IsShowing()) return;
    if (state) {
        if (platform::SceneObject* panel = BgPanel.Get()) GameConstants::ScaleTransfromIfIphoneX(*panel, NOTCHED_SCREEN_SCALE);
        // Added before the routine starts, so the play time it reads includes the latest minutes.
        if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->AddMinutesPlayed();
        KillAnimationRoutines();
        refreshRoutine_ = GetWorld().GetScheduler().Run(*this, RefreshStatisticsData());
    } else {
        // The routines must stop before the reset: a count still running would write over the
        // dashes and move its elapsed time on from zero.
        KillAnimationRoutines();
        ResetNumbers();
        // SetFavouriteDriver changed the preview, so the driver chosen for the preferred car goes
        // back in; without preferences the picture stays as it is.
        if (CarRenderTexture* preview = Preview())
            if (const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) {
                const GameConstants::CarTypes car = preferences->GetPreferredCar();
                preview->SetCarTexture(preferences->Prefs.Cars.GetDriverForCarType(car), car);
            }
    }
    SetShowing(state);
}

void StatisticsUI::ResetNumbers() {
    for (const auto* field : {&PlayTimeText, &RaceCompletedText, &TotalLapsCompletedText, &PlayerMPRankText, &FirstPlaceWinsText,
                              &SecondPlaceWinsText, &ThirdPlaceWinsText, &OthersPlaceWinsText})
        Write(*field, "-");
    for (const auto* bar : {&FirstPlaceSlider, &SecondPlaceSlider, &ThirdPlaceSlider, &OthersPlaceSlider}) Fill(*bar, 0.f);
    _elapsedTimeAnimatingPlayTime = 0.f;
    _elapsedTimeAnimatingRaceAndLapsCompleted = 0.f;
    _elapsedTimeAnimatingWinSliders = 0.f;
    _elapsedTimeAnimatingPlayerMPRank = 0.f;
}

// Called on showing, hiding and destruction, so the handles may be empty or belong to finished
// routines. Stopping the refresh routine as well keeps it from starting the counts still to come.
void StatisticsUI::KillAnimationRoutines() {
    platform::Scheduler& scheduler = GetWorld().GetScheduler();
    for (platform::RoutineHandle* routine : {&refreshRoutine_, &playTimeRoutine_, &racesAndLapsRoutine_, &winsRoutine_, &rankRoutine_})
        TimingHelpers::CleanlyKillCoroutine(scheduler, *routine);
}

void StatisticsUI::OnDestroy() {
    // The routines hold this object and references to its elapsed members, so they must not
    // outlive it.
    KillAnimationRoutines();
}

platform::Routine StatisticsUI::RefreshStatisticsData() {
    platform::Scheduler& scheduler = GetWorld().GetScheduler();
    SetFavouriteTrack();
    SetFavouriteDriver();
    if (const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        Write(PlayerNameText, preferences->Prefs.Settings.PlayerName);
    // With 1.15 s between them the counts start at 0, 1.15, 2.3 and 3.45 s. One count takes about
    // half a second, so it is over before the next begins.
    playTimeRoutine_ = scheduler.Run(*this, SetPlayTimeText());
    co_await platform::Seconds(TIME_BETWEEN_GROUPS);
    racesAndLapsRoutine_ = scheduler.Run(*this, SetRaceAndLapsCompleted());
    co_await platform::Seconds(TIME_BETWEEN_GROUPS);
    winsRoutine_ = scheduler.Run(*this, SetWinsSliders());
    co_await platform::Seconds(TIME_BETWEEN_GROUPS);
    rankRoutine_ = scheduler.Run(*this, SetPlayerMPRankStat());
}

// The elapsed time is a reference to a member and keeps its value after the count, while apply is
// taken by value so that the lambda survives the waits. If elapsed already stands at the full
// time, nothing is written.
platform::Routine StatisticsUI::CountUp(float& elapsed, std::function<bool(float t)> apply) {
    while (elapsed < TIME_TO_ANIMATE_ELEMENT) {
        elapsed += TIME_STEP;
        // Steps of 0.08 s give 0.2, 0.4, 0.6, 0.8 and 1. Rounding can leave the fifth sum just
        // under 0.4, and a sixth tick would then give 1.2 without the clamp.
        const float t = std::clamp(elapsed / TIME_TO_ANIMATE_ELEMENT, 0.f, 1.f);
        if (apply(t)) PlayTick();
        co_await platform::Seconds(TIME_STEP);
    }
}

platform::Routine StatisticsUI::SetPlayTimeText() {
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    const int minutes = std::max(0, statistics ? statistics->GetTimePlayedInMinutes() : 0);
    return CountUp(_elapsedTimeAnimatingPlayTime, [this, minutes](float t) {
        // For hours the integer division drops the rest: 179 minutes are 2 hours, and the five
        // steps show 0, 1, 1, 2 and 2.
        if (minutes < MINUTES_SHOWN_AS_HOURS) {
            Write(PlayTimeText, platform::Format("{0:0} minutes played", t * static_cast<float>(minutes)));
        } else {
            // Halves go to the even hour, as the nearest-integer rounding of the maths library does.
            const float hours = std::nearbyint(t * static_cast<float>(minutes / 60));
            Write(PlayTimeText, platform::Format("{0:0} hours played", hours));
        }
        return true;
    });
}

platform::Routine StatisticsUI::SetRaceAndLapsCompleted() {
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    const float races = static_cast<float>(RacesEntered());
    const float laps = static_cast<float>(
        statistics ? statistics->GetTotalLapsDone(false, GameConstants::CarTypes::WingedCar, false, GameConstants::Tracks::CushinPushin)
                   : 0);
    return CountUp(_elapsedTimeAnimatingRaceAndLapsCompleted, [this, races, laps](float t) {
        Write(RaceCompletedText, platform::Format("{0:0} races entered", t * races));
        Write(TotalLapsCompletedText, platform::Format("{0:0} laps completed", t * laps));
        return true;
    });
}

platform::Routine StatisticsUI::SetWinsSliders() {
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    const float races = static_cast<float>(RacesEntered());
    // Second, third, lower and first place, in the order the statistics give them.
    const platform::Vec4 shares = statistics ? statistics->GetNormalizedWinPercentage() : platform::Vec4(0.f);
    return CountUp(_elapsedTimeAnimatingWinSliders, [this, races, shares](float t) {
        struct Group {
            const platform::Handle<platform::Text>& text;
            const platform::Handle<platform::Image>& bar;
            float share;
        };
        const Group groups[] = {{FirstPlaceWinsText, FirstPlaceSlider, shares.w},
                                {SecondPlaceWinsText, SecondPlaceSlider, shares.x},
                                {ThirdPlaceWinsText, ThirdPlaceSlider, shares.y},
                                {OthersPlaceWinsText, OthersPlaceSlider, shares.z}};
        bool whole = false;
        for (const Group& group : groups) {
            // With 50 races and a share of 0.2 the last tick writes 10 and fills the bar to 0.2. A
            // share of 0 writes 0 but still fills 0.02, so a sliver of the bar is left to see.
            const float shown = std::max(MIN_WIN_SLIDER_VALUE, group.share);
            Write(group.text, platform::Format("{0:0}", t * group.share * races));
            Fill(group.bar, t * shown);
            whole = whole || shown >= 1.f;
        }
        // The tick sounds only when one place holds the whole share; with mixed results this count
        // is silent.
        return whole;
    });
}

platform::Routine StatisticsUI::SetPlayerMPRankStat() {
    const ApplicationManager* application = ApplicationManager::Instance();
    // The number shown is the XP total itself, not a place in a table. A negative total counts
    // down from 0.
    const float points = static_cast<float>(application ? application->MultiPlayerXp : 0);
    return CountUp(_elapsedTimeAnimatingPlayerMPRank, [this, points](float t) {
        Write(PlayerMPRankText, platform::Format("Multiplayer Rank: {0:0}", t * points));
        return true;
    });
}

void StatisticsUI::SetFavouriteTrack() {
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    const UIManager* ui = UIManager::Instance();
    platform::Image* image = FavouriteTrackImage.Get();
    if (!statistics || !ui || !image) return;
    image->SetSprite(ui->GetSpriteForTrack(statistics->GetMostPlayedTrack(), UIManager::TrackIconType::Big));
}

void StatisticsUI::SetFavouriteDriver() {
    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    if (!statistics) return;
    const GameConstants::Driver driver = statistics->GetMostPlayedDriver();
    const GameConstants::CarTypes favouriteCar = statistics->GetMostPlayedCarType();
    const VOQDriver* record = GameConstants::GetDriverData(driver);
    const std::string name = record ? record->RealName : std::string("-");
    Write(FavouriteDriverText, name);
    // The favourite driver and the favourite car type are asked for separately and can disagree;
    // the preview takes the driver's own car type, so driver and car match.
    const GameConstants::CarTypes driverCar = GameConstants::GetCarTypeForDriver(driver);
    if (driverCar != favouriteCar)
        VOQDebug::LogWarningFormat("Fav car type and driver do not match. Fav Driver is {0}. Fav car is: {1} but it should be {2}", driver,
                                   favouriteCar, driverCar);
    if (CarRenderTexture* preview = Preview()) preview->SetCarTexture(driver, driverCar);
    VOQDebug::LogWarningFormat("Favorite driver is {0} on {1}", name, driverCar);
}
