/*
 * Drives the race results screen from one entry point, the show call, which picks a panel by race
 * mode and either starts a coroutine that fills rows on a timer or hands over to the online
 * methods. The per-frame hook reveals the root button's object after a delay and, while the online
 * panel is active, paces its refresh. Hiding stops the offline coroutines and runs the online
 * clean-up whatever the mode was. The offline coroutines copy what they display before their first
 * wait, so later changes to laps or standings do not reach the rows.
 */
#include "ui/race/EndOfGameUI.h"

#include <algorithm>
#include <string>

#include "ai/KALDCarControllerAI.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/MultiPlayerResultElement.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "race/KALDStatistics.h"
#include "race/RaceHelpers.h"
#include "ui/race/HotLapsResultElement.h"
#include "ui/race/SinglePlayerResultElement.h"

using RaceType = GameConstants::RaceType;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

template <class T>
void HideAll(const std::vector<platform::Handle<T>>& rows) {
    // Empty handles are skipped, so a layout may leave gaps in its row list.
    for (const auto& row : rows)
        if (row) row->Owner().SetActive(false);
}

}  // namespace

// Each subscription needs its twin in OnDisable. The two room events are static members of
// PhotonManager and outlive this screen, so an entry left behind would still point at it.
void EndOfGameUI::OnEnable() {
    if (platform::Button* close = CloseGameButton.Get()) close->onClick.Add(this, &EndOfGameUI::OnCloseButtonPressed);
    if (platform::Button* restart = RestartGameButton.Get()) restart->onClick.Add(this, &EndOfGameUI::OnRestartButtonPressed);
    if (platform::Button* scrim = NotEnoughPlayersBgButton.Get()) scrim->onClick.Add(this, &EndOfGameUI::HideNotEnoughPlayers);
    if (platform::Button* close = NotEnoughPlayersCloseButton.Get()) close->onClick.Add(this, &EndOfGameUI::HideNotEnoughPlayers);
    PhotonManager::OnJoinedRoomEvent.Add(this, &EndOfGameUI::OnJoinedRoom);
    PhotonManager::OnOtherPlayerLeftEvent.Add(this, &EndOfGameUI::OnOtherPlayerLeftRoom);
}

void EndOfGameUI::OnDisable() {
    if (platform::Button* close = CloseGameButton.Get()) close->onClick.Remove(this, &EndOfGameUI::OnCloseButtonPressed);
    if (platform::Button* restart = RestartGameButton.Get()) restart->onClick.Remove(this, &EndOfGameUI::OnRestartButtonPressed);
    if (platform::Button* scrim = NotEnoughPlayersBgButton.Get()) scrim->onClick.Remove(this, &EndOfGameUI::HideNotEnoughPlayers);
    if (platform::Button* close = NotEnoughPlayersCloseButton.Get()) close->onClick.Remove(this, &EndOfGameUI::HideNotEnoughPlayers);
    PhotonManager::OnJoinedRoomEvent.Remove(this, &EndOfGameUI::OnJoinedRoom);
    PhotonManager::OnOtherPlayerLeftEvent.Remove(this, &EndOfGameUI::OnOtherPlayerLeftRoom);
}

// The routines are member coroutines that touch this object's fields after each wait, so none of
// them may resume once the screen is gone.
void EndOfGameUI::OnDestroy() {
    StopRoutine(hotLapsRoutine_);
    StopRoutine(singlePlayerRoutine_);
    StopRoutine(rankAnimationRoutine_);
}

void EndOfGameUI::SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* target = object.Get()) target->SetActive(active);
}

void EndOfGameUI::Show(bool state) {
    // A repeated call with the same state does nothing, so the race report goes out once a showing
    // and no second sequence starts on top of a running one.
    if (state == IsShowing()) return;
    SetShowing(state);
    // The root shows only once the finish has been seen; the sequence fills rows meanwhile.
    if (platform::Button* root = MainBackgroundButton.Get()) root->Owner().SetActive(false);
    if (!state) {
        // Both are stopped without asking which one ran. A sequence left alive would go on filling
        // rows and bringing back the restart button into the next showing.
        StopRoutine(hotLapsRoutine_);
        StopRoutine(singlePlayerRoutine_);
        elapsedTimeShowing_ = 0.f;
        HideMultiplayerResults();
        return;
    }
    elapsedTimeShowing_ = 0.f;
    // The fill starts now, not when the root appears. Three hot-laps rows take about 3 x 0.45 +
    // 0.25 + 0.75 = 2.35 s and are complete before the root shows; six rows take 3.7 s, so the
    // restart button is seen arriving.
    RefreshVisuals();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendRaceAnalytics(false, true);
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeVehicleSounds(true);
}

void EndOfGameUI::OnLateFrame() {
    if (!IsShowing()) return;
    elapsedTimeShowing_ += GetWorld().GetTime().deltaTime;
    // The ActiveSelf test limits the call to the frame on which the delay runs out, instead of
    // activating the root again on each later frame.
    if (elapsedTimeShowing_ > TIME_BEFORE_SHOWING_RESULTS)
        if (platform::Button* root = MainBackgroundButton.Get(); root && !root->Owner().ActiveSelf()) root->Owner().SetActive(true);
    const platform::SceneObject* online = MultiPlayerEndOfRaceBgGo.Get();
    // The online panel's own active flag serves as the mode test here; RefreshVisuals switches it
    // off for the offline race types.
    if (!online || !online->ActiveSelf()) return;
    _elapsedTimeSinceLastMPRefresh += GetWorld().GetTime().deltaTime;
    if (_elapsedTimeSinceLastMPRefresh < MULTIPLAYER_REFRESH_INTERVAL) return;
    // Set to zero, not reduced by the interval, so the overshoot is dropped: a refresh that comes
    // at 1.02 s is followed by the next one at least a full second later.
    _elapsedTimeSinceLastMPRefresh = 0.f;
    RefreshMultiplayerResults();
}

void EndOfGameUI::RefreshVisuals() {
    const ApplicationManager* application = ApplicationManager::Instance();
    // Without an application manager the single-race panel is the fallback, and the track image
    // further down is left untouched.
    const RaceType race = application ? application->CurrentRaceMode() : RaceType::SinglePlayer;
    switch (race) {
        case RaceType::HotLaps:
            SetActive(HotLapsEndOfRaceBgGo, true);
            SetRestartButtonState(true, "RESTART");
            SetActive(MultiPlayerEndOfRaceBgGo, false);
            SetActive(SinglePlayerEndOfRaceBgGo, false);
            hotLapsRoutine_ = StartRoutine(SetHotLapsResults());
            break;
        case RaceType::SinglePlayer:
            SetActive(BestLapTimeEverGo, false);
            SetActive(HotLapsEndOfRaceBgGo, false);
            SetRestartButtonState(true, "RESTART");
            SetActive(SinglePlayerEndOfRaceBgGo, true);
            SetActive(MultiPlayerEndOfRaceBgGo, false);
            singlePlayerRoutine_ = StartRoutine(SetSinglePlayerResults());
            break;
        case RaceType::MultiPlayer:
            ShowMultiplayerResults();
            break;
        default:
            VOQDebug::LogErrorFormat("Race mode: {0} is not yet supported.", race);
            break;
    }
    if (platform::Image* track = TrackImage.Get(); track && application) {
        // An invalid_argument thrown while the path is built is logged and leaves the image as it
        // was; the panel is already set up by then.
        try {
            const std::string path = platform::Format("TrackSelectionIconsBig/{0}", EnumHelpers::Name(application->CurrentSelectedTrack()));
            const platform::Sprite* icon = GetWorld().GetService<platform::SpriteLibrary>().Find(path);
            track->SetSprite(icon ? *icon : platform::Sprite{});
            // A track without an icon switches the image off, so neither an empty sprite nor the
            // previous track's picture is displayed.
            track->SetEnabled(icon != nullptr);
        } catch (const std::invalid_argument& error) {
            VOQDebug::LogError(error.what());
        }
    }
}

void EndOfGameUI::SetRestartButtonState(bool interectableState, const std::string& restartText) {
    if (platform::Button* restart = RestartGameButton.Get()) restart->SetInteractable(interectableState);
    if (platform::Text* label = RestartGameButtonText.Get(); label && !restartText.empty()) label->SetText(restartText);
}

void EndOfGameUI::RefreshPersonalBestTime(float bestTime) {
    const ApplicationManager* application = ApplicationManager::Instance();
    const bool single = application && application->CurrentRaceMode() == RaceType::SinglePlayer;
    SetActive(BestLapTimeEverGo, !single);
    // The text is written only when the line is shown; in a single race the label keeps whatever
    // it held before.
    if (!single)
        if (platform::Text* text = BestLapTimeEverText.Get())
            text->SetText(platform::Format("Personal Best: {0}", RaceHelpers::FormatTime(bestTime)));
}

platform::Routine EndOfGameUI::SetHotLapsResults() {
    // An earlier showing leaves the button and the best-time text switched on, so they are hidden
    // first; the steps after the last row bring them back in order.
    if (platform::Button* restart = RestartGameButton.Get()) restart->Owner().SetActive(false);
    if (platform::Text* best = BestLapTimeEverText.Get()) best->Owner().SetActive(false);
    HideAll(HotLapsResultElements);
    // Taken once: the table does not change after the finish, and a copy outlives the facade.
    std::vector<std::pair<int, float>> laps;
    if (const PlayerAPI* player = PlayerAPI::Instance()) laps = player->SortedLapTimes();
    std::vector<float> deltas;
    // The deltas for the whole table are worked out before the first wait, so deltas[k] belongs to
    // laps[k] and the facade is not needed again. With no facade the table is empty and only the
    // closing steps run.
    for (const auto& [lap, time] : laps)
        deltas.push_back(PlayerAPI::Instance() ? PlayerAPI::Instance()->CalculateLapDeltaFromPreviousLap(lap) : 0.f);
    // The shorter list sets the limit: 12 laps on 10 rows give the first 10 in the facade's sorted
    // order. An empty handle still costs its interval, which keeps the timing even.
    for (std::size_t k = 0; k < laps.size() && k < HotLapsResultElements.size(); ++k) {
        if (HotLapsResultElement* row = HotLapsResultElements[k].Get()) row->SetValues(laps[k].first, laps[k].second, deltas[k]);
        co_await platform::Seconds(ROW_INTERVAL);
    }
    co_await platform::Seconds(PERSONAL_BEST_DELAY);
    if (platform::Text* best = BestLapTimeEverText.Get()) best->Owner().SetActive(true);
    co_await platform::Seconds(RESTART_DELAY);
    if (platform::Button* restart = RestartGameButton.Get()) restart->Owner().SetActive(true);
}

platform::Routine EndOfGameUI::SetSinglePlayerResults() {
    HideAll(SinglePlayerResultElements);
    if (platform::Button* restart = RestartGameButton.Get()) restart->Owner().SetActive(false);
    if (platform::Text* best = BestLapTimeEverText.Get()) best->Owner().SetActive(false);

    // The final standings, taken once: the keeper goes on sorting them every frame while
    // the rows fill, and a second look could list a driver twice.
    struct Entry {
        std::string name;
        float totalTime;
        float bestLap;
        bool isPlayer;
    };
    std::vector<Entry> drivers;
    if (KALDStatistics* standings = KALDStatistics::Instance())
        for (const auto& handle : standings->GetAllDriversList()) {
            const KALDCarControllerAI* car = handle.Get();
            // Skipping empty handles before anything is stored keeps index + 1 equal to the place
            // among the cars that are present.
            if (!car) continue;
            const VOQDriver* roster = GameConstants::GetDriverData(car->GetDriverName());
            // The player is recognised by the PlayerAPI component on the car's own object, not by
            // name, so a rival with the same name is not mistaken for him.
            drivers.push_back({roster ? roster->RealName : car->GetDriverName(), car->GetCurrentTotalRaceTime(), car->fastestLapTime,
                               car->Owner().GetComponent<PlayerAPI>() != nullptr});
        }
    const int count = static_cast<int>(std::min(SinglePlayerResultElements.size(), drivers.size()));
    int pf = 0;
    if (const auto player = std::ranges::find_if(drivers, &Entry::isPlayer); player != drivers.end()) {
        pf = static_cast<int>(player - drivers.begin());
    } else {
        VOQDebug::LogError("Player not found in list.");
        // Without a player car the last entry takes his row. An empty list gives -1, which is
        // never used as an index because count is then 0 and the loop does not run.
        pf = static_cast<int>(drivers.size()) - 1;
    }
    // pf is the real index and pu the row it goes on. With 8 drivers, 6 rows and the player last,
    // pf is 7 and pu is 5: the sixth row shows him with place 8, in the stead of the sixth driver.
    // When he fits, both are equal.
    const int pu = std::min(pf, count - 1);
    VOQDebug::LogWarningFormat("SetSinglePlayerResults Real player Pos: {0}. Player will be placed in {1}. Count of AI is {2} ", pf, pu,
                               count);
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    const std::string playerName = preferences ? preferences->Prefs.Settings.PlayerName : std::string();
    for (int i = 0; i < count; ++i) {
        SinglePlayerResultElement* row = SinglePlayerResultElements[static_cast<std::size_t>(i)].Get();
        if (row && i == pu && pf >= 0) {
            const Entry& own = drivers[static_cast<std::size_t>(pf)];
            row->SetValues(PlayerRaceResultBg, pf + 1, playerName, own.totalTime, own.bestLap);
        } else if (row) {
            const Entry& car = drivers[static_cast<std::size_t>(i)];
            row->SetValues(DefaultRaceResultBg, i + 1, car.name, car.totalTime, car.bestLap);
        }
        co_await platform::Seconds(ROW_INTERVAL);
    }
    co_await platform::Seconds(PERSONAL_BEST_DELAY);
    if (platform::Text* best = BestLapTimeEverText.Get()) best->Owner().SetActive(true);
    co_await platform::Seconds(RESTART_DELAY);
    if (platform::Button* restart = RestartGameButton.Get()) restart->Owner().SetActive(true);
}

void EndOfGameUI::OnRestartButtonPressed() {
    const ApplicationManager* race = ApplicationManager::Instance();
    // Online the press only casts a vote, so RestartGame is not called on this path.
    if (race && race->CurrentRaceMode() == RaceType::MultiPlayer) {
        OnMultiplayerRestartButtonPressed();
        return;
    }
    // Blocks a second press while the restart is under way; RefreshVisuals enables the button
    // again for the next offline showing.
    if (platform::Button* restart = RestartGameButton.Get()) restart->SetInteractable(false);
    Play(SoundNames::click);
    if (ApplicationManager* application = ApplicationManager::Instance()) application->RestartGame();
}

void EndOfGameUI::OnCloseButtonPressed() {
    ApplicationManager* application = ApplicationManager::Instance();
    // Read before ExitRace, which may change the race mode; asked afterwards, the test could miss
    // that there is a room to leave.
    const bool online = application && application->CurrentRaceMode() == RaceType::MultiPlayer;
    if (application) application->ExitRace(false, false, true, false, false);
    Play(SoundNames::close);
    if (PhotonManager* rooms = PhotonManager::Instance(); rooms && online) rooms->LeaveRoom();
}
