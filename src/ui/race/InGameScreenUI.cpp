/*
 * Runs the overlay seen while driving: lap clock, lap counter, record, standings rows, countdown
 * digit and tracker tags. Show resets it for a race, after which OnFrame advances the timers and
 * texts and OnLateFrame updates the tags. OnPlayerCompleteLap cuts into that flow by freezing the
 * lap clock, setting the gap text and starting the record animation when the lap is a new best.
 * The same rows hold drivers in a race and recent lap times in hot laps, so code that fills them
 * has to respect the race type.
 */
#include "ui/race/InGameScreenUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/KALDCarControllerAI.h"
#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/SoundNames.h"
#include "core/VOQDriver.h"
#include "core/util/EnumHelpers.h"
#include "online/AIAPI.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "presentation/DirtScript.h"
#include "race/KALDLevelLoadVariables.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDStatistics.h"
#include "race/RaceHelpers.h"
#include "ui/ScreenHelpers.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/InGamePositionElement.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/KALDCarCamera.h"

using RaceType = GameConstants::RaceType;
using VOQ::Util::Helpers::EnumHelpers;

using ScreenHelpers::Play;
using ScreenHelpers::SetText;

namespace {

// Falls back to single player without an application manager, so callers needn't handle a missing
// one.
RaceType CurrentRaceType() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application ? application->CurrentRaceMode() : RaceType::SinglePlayer;
}

std::string PlayerName() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PlayerName : std::string();
}

// The counter markup: the first number in the accent, then "/" and the second.
std::string Counter(int value, int of) {
    return platform::Format("<color=#ffff00ff>{0}</color>/{1}", value, of);
}

// The lap clock before the start, formatted once.
const std::string& ZeroLapTime() {
    static const std::string zero = RaceHelpers::FormatTime(0.f);
    return zero;
}

}  // namespace

// One step after the car camera's order, which matters to OnLateFrame, where the tracker tags are
// updated.
int InGameScreenUI::ExecutionOrder() const {
    return KALDCarCamera::EXECUTION_ORDER + 1;
}

// The shift is added to the current position, so it belongs in creation: run at every enabling, it
// would move the panels another 32 units each time.
void InGameScreenUI::OnCreate() {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application || !application->IsIphoneXPlusSeries()) return;
    // The left-hand panels step clear of the notch; the buttons on the right keep a thumb's size.
    if (platform::RectTransform* notch = NotchOffsetRect.Get())
        notch->SetAnchoredPosition(notch->AnchoredPosition() + platform::Vec2{32.f, 0.f});
}

// Each handler added here has its matching Remove in OnDisable. A new button needs both, or a
// screen enabled again would be registered twice and react twice to one press.
void InGameScreenUI::OnEnable() {
    if (platform::Button* pause = PauseButton.Get()) pause->onClick.Add(this, &InGameScreenUI::OnPauseButtonClick);
    if (platform::Button* camera = CameraButton.Get()) camera->onClick.Add(this, &InGameScreenUI::OnCameraButtonClick);
    if (platform::Button* visor = VisorButton.Get()) visor->onClick.Add(this, &InGameScreenUI::OnVisorButtonClick);
    // A game controller's buttons, and a controller coming or going mid-race, press the same three.
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) {
        devices->raceScreenPause.Add(this, &InGameScreenUI::OnPauseButtonClick);
        devices->raceScreenCamera.Add(this, &InGameScreenUI::OnCameraButtonClick);
        devices->raceScreenVisor.Add(this, &InGameScreenUI::OnVisorButtonClick);
    }
}

void InGameScreenUI::OnDisable() {
    if (platform::Button* pause = PauseButton.Get()) pause->onClick.Remove(this, &InGameScreenUI::OnPauseButtonClick);
    if (platform::Button* camera = CameraButton.Get()) camera->onClick.Remove(this, &InGameScreenUI::OnCameraButtonClick);
    if (platform::Button* visor = VisorButton.Get()) visor->onClick.Remove(this, &InGameScreenUI::OnVisorButtonClick);
    // The device manager is looked up again instead of being kept from OnEnable, since it may be
    // gone by the time the screen is disabled.
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) {
        devices->raceScreenPause.Remove(this, &InGameScreenUI::OnPauseButtonClick);
        devices->raceScreenCamera.Remove(this, &InGameScreenUI::OnCameraButtonClick);
        devices->raceScreenVisor.Remove(this, &InGameScreenUI::OnVisorButtonClick);
    }
}

void InGameScreenUI::OnDestroy() {
    StopRoutine(recordAnimation_);
}

// Nothing is reset when ApplyShow returns false. Otherwise the countdown is hidden in both
// directions; hiding also ends the record animation, while showing rebuilds the whole overlay.
void InGameScreenUI::Show(bool state) {
    if (!ApplyShow(state)) return;
    HideCountdown();
    if (!state) {
        StopRoutine(recordAnimation_);
        return;
    }
    // Display names are cached for one showing only, so the next race looks its drivers up again.
    rosterNames_.clear();
    SetupVisuals();
    SetInitPositionVisuals();
    if (TrackerManager* tags = TrackerManagerInstance.Get()) tags->Init();
    // Starting with a full interval makes the first racing frame refresh the standings at once
    // instead of leaving the starting grid up for another interval.
    positionRefreshTimer_ = TIME_BETWEEN_POSITION_REFRESH;
    positionVisualsRequireRefresh_ = true;
    if (const UIManager* ui = UIManager::Instance())
        if (EndOfGameUI* results = ui->EndOfGameUIInstance.Get()) results->ClearDidNotFinishResults();
}

void InGameScreenUI::SetupVisuals() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // The button is hidden only when preferences exist and turn screen dirt off. OnFrame tests the
    // button's visibility for the space key, so this setting disables the key as well.
    if (platform::Button* visor = VisorButton.Get()) visor->Owner().SetActive(!preferences || preferences->Prefs.Settings.IsScreenDirtOn);
    SetText(LapTimeDeltaText, "");
    const RaceType race = CurrentRaceType();
    if (platform::SceneObject* record = RecordLapTimeBg.Get())
        record->SetActive(race == RaceType::HotLaps || race == RaceType::MultiPlayer);
    // A record of 0 means that none has been set, and the placeholder is shown instead of a zero
    // time.
    SetText(RecordLapTimeText,
            PlayerFastestLapTimeOverall == 0.f ? std::string(EMPTY_DRIVER_NAME) : RaceHelpers::FormatTime(PlayerFastestLapTimeOverall));
    SetText(CurrentLapTimeText, ZeroLapTime());
    // A freeze left over from an earlier race would hold the clock at zero after the start, so it
    // is cleared along with the enlarged text.
    freezeTimeLeft_ = 0.f;
    SetLapTimeScale(1.f);
    UpdateLapPosition();
}

void InGameScreenUI::UpdateLapPosition() {
    const KALDCarControllerAI* followed = KALDStatistics::GetCurrentCar();
    const ApplicationManager* application = ApplicationManager::Instance();
    // At least one lap is assumed because std::clamp below needs its upper bound to be no smaller
    // than its lower one. In a race of 5 laps, a car on lap 0 reads 1/5 and one on lap 6 reads
    // 5/5.
    const int laps = std::max(1, application ? application->CurrentLapCount() : KALDStatistics::totalLaps);
    const int lap = std::clamp(followed ? followed->GetLap() : 1, 1, laps);
    SetText(CurrentLapText, Counter(lap, laps));
}

int InGameScreenUI::RowsAvailable() const {
    const ApplicationManager* application = ApplicationManager::Instance();
    if (application && application->IsIphoneXPlusSeries())
        return std::min<int>(NOTCHED_SCREEN_ROWS, static_cast<int>(InGamePositionElements.size()));
    return static_cast<int>(InGamePositionElements.size());
}

// Hides the rows from the given index to the end; 0 hides them all, and an index at or past the
// end does nothing.
void InGameScreenUI::HideRows(std::size_t from) {
    for (std::size_t i = from; i < InGamePositionElements.size(); ++i)
        if (InGamePositionElement* row = InGamePositionElements[i].Get()) row->Owner().SetActive(false);
}

// Fills the rows before the cars have a running order, using grid slots. Rows are hidden first,
// and SetValues shows again just those that get an entry. Hot laps has no places, so its rows go
// to recent laps instead.
void InGameScreenUI::SetInitPositionVisuals() {
    HideRows(0);
    const RaceType race = CurrentRaceType();
    if (race == RaceType::HotLaps) {
        SetText(CurrentPositionText, "-/-");
        UpdateLatestHotLapsVisuals();
        return;
    }
    const bool online = race == RaceType::MultiPlayer;
    const KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance();
    const int rivals = assistant ? static_cast<int>(assistant->OtherPlayers.size()) : 0;
    int roomPlayers = 0;
    if (const PhotonManager* rooms = online ? PhotonManager::Instance() : nullptr)
        roomPlayers = static_cast<int>(rooms->PlayerList().size());
    // The player is not among the rivals, hence the added one. Offline roomPlayers stays 0 and the
    // rivals decide; online the larger count wins.
    const int m = std::max(rivals + 1, roomPlayers);
    const int r = RowsAvailable();
    const int k = std::min(m, r);
    const ApplicationManager* application = ApplicationManager::Instance();
    const KALDLevelLoadVariables* record = application ? application->KALDLoader.Get() : nullptr;
    // The stored grid position counts from 0 and the display from 1. Taking the larger of slot and
    // field size below keeps the total from falling under the slot: slot 12 with a field of 10
    // reads 12/12.
    const int slot = (record ? record->gridPosNumber : 0) + 1;
    SetText(CurrentPositionText, online ? std::string("-") : Counter(slot, std::max(slot, m)));
    // A field under 8 is listed from the front. A larger one that overflows the rows shows the
    // first three slots and then the tail: with 20 cars and 8 rows, g = 0 to 2 give slots 1 to 3,
    // and g = 3 gives 3 + 20 - 8 + 1 = 16, running on to 20 in the last row.
    const int top = m < 8 ? m : 3;
    for (int g = 0; g < k; ++g) {
        const int gridSlot = g < top ? g + 1 : g + m - r + 1;
        const std::string name = online ? std::string(EMPTY_DRIVER_NAME) : RaceHelpers::GetDriverOnGridPos(gridSlot - 1);
        if (InGamePositionElement* row = InGamePositionElements[static_cast<std::size_t>(g)].Get()) row->SetValues(gridSlot, name);
    }
}

// Maps a car's driver name to the name on display, searching the driver data only on the first
// success. The returned reference points into the cache or into the car's own name, so use it at
// once and don't keep it past the next Show.
const std::string& InGameScreenUI::RosterName(const KALDCarControllerAI& car) {
    const std::string& driverName = car.GetDriverName();
    if (const auto known = rosterNames_.find(driverName); known != rosterNames_.end()) return known->second;
    const VOQDriver* driver = GameConstants::GetDriverData(driverName);
    // Only found names are kept: a driver without data logs each time, as before.
    if (!driver) return driverName;
    return rosterNames_.emplace(driverName, driver->RealName).first->second;
}

// Redraws the rows from the running order. Places count from 0 here and from 1 on screen: p = 4
// with 9 rivals reads 5/10. The subset may skip places, so each row's number comes from the
// entry's index and not from the row's position.
void InGameScreenUI::UpdatePositionAreaVisuals() {
    const RaceHelpers::Rows subset = RaceHelpers::GetSubsetOfDriversToDisplay(RowsAvailable());
    KALDStatistics* standings = KALDStatistics::Instance();
    const int p = standings ? RaceHelpers::GetPlayerFinishPosition(standings->GetAllDriversList()) : 0;
    const KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance();
    const int rivals = assistant ? static_cast<int>(assistant->OtherPlayers.size()) : 0;
    SetText(CurrentPositionText, Counter(p + 1, rivals + 1));
    std::size_t row = 0;
    for (const auto& [index, car] : subset) {
        if (row >= InGamePositionElements.size()) break;
        // The row counter moves on before the null test, so an unset row uses up its entry and the
        // following entries keep their rows.
        InGamePositionElement* element = InGamePositionElements[row++].Get();
        if (!element) continue;
        if (index == p) {
            // The saved player name is passed on purpose: InGamePositionElement recognises the
            // player's row by comparing with that same name.
            element->SetValues(p + 1, PlayerName());
        } else {
            element->SetValues(index + 1, car ? RosterName(*car) : std::string(EMPTY_DRIVER_NAME));
        }
    }
    // The subset can be shorter than at the last refresh, and rows left over would go on showing
    // old drivers.
    HideRows(row);
}

// Puts the lap number in the place column and the lap time in the name column. Rows without a lap
// aren't touched; they remain hidden from SetInitPositionVisuals until a lap fills them.
void InGameScreenUI::UpdateLatestHotLapsVisuals() {
    const PlayerAPI* player = PlayerAPI::Instance();
    if (!player) return;
    std::size_t row = 0;
    for (const auto& [lap, time] : player->GetLastLaps(HOT_LAPS_ROWS)) {
        if (row >= InGamePositionElements.size()) break;
        if (InGamePositionElement* element = InGamePositionElements[row].Get()) element->SetValues(lap, RaceHelpers::FormatTime(time));
        ++row;
    }
}

void InGameScreenUI::OnFrame() {
    if (!IsShowing()) return;
    const float dt = GetWorld().GetTime().deltaTime;
    const platform::Input* input = platform::Input::Current();
    // The space key counts only while the visor button could itself be pressed, so a hidden or
    // disabled button blocks the key too.
    if (input && input->GetKeyDown(platform::Key::Space))
        if (const platform::Button* visor = VisorButton.Get(); visor && visor->IsInteractable() && visor->Owner().ActiveInHierarchy())
            OnVisorButtonClick();
    // This comes before the racing check below because the countdown runs while the cars still
    // wait.
    if (CountdownShown()) {
        countdownTime_ += dt;
        // The digit grows linearly from its minimum scale to full size and the clamp holds it
        // there. If the minimum were 0.5, half the animation time would give 0.5 * 0.5 + 0.5 =
        // 0.75.
        SetCountdownScale(std::clamp(
            countdownTime_ / TIME_TO_ANIMATE_COUNTDOWN_NUMBER * (1.f - COUNTDOWN_DIGIT_MIN_SCALE) + COUNTDOWN_DIGIT_MIN_SCALE, 0.f, 1.f));
    }
    // Until racing is allowed the clock stays at zero, and a leader timer still running from
    // before is switched off so it can't count on into the new race.
    if (!KALDStatistics::GetCanRace()) {
        ShouldUpdateLapDeltaTime = false;
        SetText(CurrentLapTimeText, ZeroLapTime());
        return;
    }
    const PlayerAPI* player = PlayerAPI::Instance();
    if (!player || !KALDStatistics::GetCurrentCar()) return;
    // During the freeze only the size is set; the text remains the finished lap's time written by
    // OnPlayerCompleteLap. The live time returns on the first frame that finds the remainder at or
    // below zero.
    if (freezeTimeLeft_ > 0.f) {
        freezeTimeLeft_ -= dt;
        SetLapTimeScale(FROZEN_LAP_TIME_SCALE);
    } else {
        SetLapTimeScale(1.f);
        SetText(CurrentLapTimeText, RaceHelpers::FormatTime(player->CurrentLapTime()));
    }
    // Hot laps stops here, since a standings refresh would overwrite the lap times in the rows.
    if (CurrentRaceType() == RaceType::HotLaps) return;
    positionRefreshTimer_ += dt;
    if (positionRefreshTimer_ >= TIME_BETWEEN_POSITION_REFRESH) {
        // Resetting to zero drops any overshoot, so a long frame causes one refresh and not
        // several in a row.
        positionRefreshTimer_ = 0.f;
        if (positionVisualsRequireRefresh_) UpdatePositionAreaVisuals();
    }
    // While the player led at the last line, this counts the time since that crossing, which is
    // the lead over whoever has yet to arrive.
    if (ShouldUpdateLapDeltaTime) {
        leaderTimer_ += dt;
        SetText(LapTimeDeltaText, RaceHelpers::FormatTime(leaderTimer_));
    }
}

// The conditions match those OnFrame needs for live racing, so tags stay untouched before the
// start and while no car is followed.
void InGameScreenUI::OnLateFrame() {
    if (!IsShowing() || !KALDStatistics::GetCanRace() || !PlayerAPI::Instance() || !KALDStatistics::GetCurrentCar()) return;
    if (TrackerManager* tags = TrackerManagerInstance.Get()) tags->UpdateData();
}

// Handles the player crossing the line. The gap text means different things by mode: in a race it
// is the distance in time to the leader, or a running timer when the player leads; in hot laps it
// is the difference from the best earlier lap of this session.
void InGameScreenUI::OnPlayerCompleteLap(int completedLap, float playerCurrentLapTime, float, float playerTotalSessionRaceTime,
                                         int playerPosition) {
    // A race's laps compare only with its own: the first lap line forgets earlier races.
    if (completedLap <= 1) fastestLapThisRace_ = 0.f;
    freezeTimeLeft_ = TIME_TO_FREEZE_LAP_TIME;
    SetText(CurrentLapTimeText, RaceHelpers::FormatTime(playerCurrentLapTime));
    // Zero means no record yet, so any first lap counts as one. An equal time doesn't, because the
    // comparison is strict.
    if (PlayerFastestLapTimeOverall == 0.f || PlayerFastestLapTimeOverall > playerCurrentLapTime)
        recordAnimation_ = StartRoutine(UpdateHighscore(playerCurrentLapTime));
    // The counter names the lap now beginning, capped at the total: finishing lap 2 of 5 gives
    // 3/5, and finishing lap 5 stays at 5/5.
    SetText(CurrentLapText, Counter(std::min(completedLap + 1, KALDStatistics::totalLaps), KALDStatistics::totalLaps));

    platform::Text* delta = LapTimeDeltaText.Get();
    if (CurrentRaceType() != RaceType::HotLaps) {
        // The leader has no gap to show yet, so the timer starts from zero and OnFrame writes it
        // from the next frame on.
        if (playerPosition == 1) {
            if (delta) delta->SetColor(FasterLapTimeTextColor);
            leaderTimer_ = 0.f;
            ShouldUpdateLapDeltaTime = true;
        } else {
            ShouldUpdateLapDeltaTime = false;
            const KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance();
            if (const AIAPI* leader = assistant ? assistant->GetPlayerAtPosition(1) : nullptr; leader && delta) {
                // Both times are taken at the end of the same lap: 185.2 s for the player against
                // 183.0 s for the leader gives a gap of 2.2 s. With no leader found, the previous
                // text remains.
                delta->SetText("+" + RaceHelpers::FormatTime(playerTotalSessionRaceTime - leader->GetTimeUntilLap(completedLap)));
                delta->SetColor(SlowerLapTimeTextColor);
            }
        }
    } else {
        // The first lap has nothing to be compared with. After a best of 62.0, a lap of 63.0 reads
        // +1.000s in the slower colour and one of 61.5 reads -0.500s in the faster; an equal lap
        // also takes the faster colour.
        if (completedLap >= 2 && delta) {
            const float d = playerCurrentLapTime - fastestLapThisRace_;
            delta->SetText(platform::Format("{0}{1:0.000}s", d > 0.f ? "+" : "", d));
            delta->SetColor(d > 0.f ? SlowerLapTimeTextColor : FasterLapTimeTextColor);
        }
        UpdateLatestHotLapsVisuals();
    }
    // The best lap is updated last, because the difference above must be measured against earlier
    // laps. Updated sooner, a new best would be compared with itself and read zero.
    if (fastestLapThisRace_ == 0.f || fastestLapThisRace_ > playerCurrentLapTime) fastestLapThisRace_ = playerCurrentLapTime;
}

// Enlarges the record text, waits, runs the old record down to the new one, waits again and
// restores the size. It is a routine spread over many frames, so widgets are fetched again through
// their handles after a wait.
platform::Routine InGameScreenUI::UpdateHighscore(float newHighScore) {
    platform::Text* record = RecordLapTimeText.Get();
    // The normal size is read once, before the first enlargement. Reading it on every run could
    // take an already enlarged size as the base if two runs overlap.
    if (record && recordFontSize_ == 0.f) recordFontSize_ = record->FontSize();
    if (record) record->SetFontSize(recordFontSize_ * RECORD_FONT_GROWTH);
    Play(SoundNames::statsupdate);
    co_await platform::Seconds(RECORD_BLEND_TIME);
    // A first record has no old value to run down from, so it appears directly after the wait.
    if (PlayerFastestLapTimeOverall > 0.f) {
        // Single precision on purpose: 0.01 steps to 0.75 make 76 steps.
        for (float e = 0.f; e < RECORD_BLEND_TIME;) {
            e += RECORD_STEP;
            // Each step covers a growing share of the gap that remains, so the number starts
            // slowly and speeds up. From 60 s to 58 s the first share is 0.01 / 0.75, giving about
            // 59.973; on the last step the share reaches 1.
            PlayerFastestLapTimeOverall += (newHighScore - PlayerFastestLapTimeOverall) * std::min(1.f, e / RECORD_BLEND_TIME);
            SetText(RecordLapTimeText, RaceHelpers::FormatTime(PlayerFastestLapTimeOverall));
            co_await platform::Seconds(RECORD_STEP);
        }
    }
    // Sets the exact value, which the first record depends on because it skips the loop.
    PlayerFastestLapTimeOverall = newHighScore;
    SetText(RecordLapTimeText, RaceHelpers::FormatTime(PlayerFastestLapTimeOverall));
    co_await platform::Seconds(RECORD_BLEND_TIME * 2.f);
    if (platform::Text* text = RecordLapTimeText.Get()) text->SetFontSize(recordFontSize_);
}

// The label needs an online race and a player whose race is ranked; any other state hides it, so
// this has to be called again when either changes.
void InGameScreenUI::RefreshRaceTypeLabel() {
    const PlayerAPI* player = PlayerAPI::Instance();
    if (platform::SceneObject* label = RaceTypeBg.Get())
        label->SetActive(CurrentRaceType() == RaceType::MultiPlayer && player && player->IsCurrentRaceMpRanked());
}

void InGameScreenUI::AddTracker(AIAPI& trackedCar) {
    if (TrackerManager* tags = TrackerManagerInstance.Get()) tags->AddTracker(trackedCar.Owner());
}

// Shows one countdown digit and restarts its growth. A negative index is ignored. Index 0 plays
// the start sound, and later digits play none here.
void InGameScreenUI::UpdateCountdownValue(int spriteIndex) {
    if (spriteIndex < 0) return;
    if (spriteIndex == 0) Play(SoundNames::startRace321);
    countdownTime_ = 0.f;
    countdownIndex_ = spriteIndex;
    // Set before the image is checked, so CountdownShown reports the countdown even on a screen
    // without the image.
    countdownShown_ = true;
    platform::Image* image = CountdownImage.Get();
    if (!image) return;
    // An index beyond the sprites leaves the previous picture in place but still shows and
    // animates it.
    if (static_cast<std::size_t>(spriteIndex) < CountdownSprites.size())
        image->SetSprite(CountdownSprites[static_cast<std::size_t>(spriteIndex)]);
    image->Owner().SetActive(true);
    // Shrinks the digit at once; otherwise it could be seen at the last digit's full size until
    // OnFrame next runs.
    SetCountdownScale(COUNTDOWN_DIGIT_MIN_SCALE);
}

void InGameScreenUI::HideCountdown() {
    if (platform::Image* image = CountdownImage.Get()) image->Owner().SetActive(false);
    countdownShown_ = false;
}

bool InGameScreenUI::CountdownShown() const {
    return countdownShown_;
}

void InGameScreenUI::SetCountdownScale(float scale) {
    countdownScale_ = scale;
    platform::Image* image = CountdownImage.Get();
    platform::RectTransform* rect = image ? image->Owner().GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) return;
    // The full size is captured on the first call, before any scaling, with a width of 0 meaning
    // not yet captured. Later sizes are multiplied from it, so repeated calls don't compound.
    if (countdownSize_.x == 0.f) countdownSize_ = rect->SizeDelta();
    rect->SetSizeDelta(countdownSize_ * scale);
}

void InGameScreenUI::SetLapTimeScale(float scale) {
    lapTimeScale_ = scale;
    platform::Text* text = CurrentLapTimeText.Get();
    if (!text) return;
    // Works from a base size captured once, as with the countdown digit. OnFrame calls this every
    // racing frame, and scaling the current size instead would make the text grow without end.
    if (lapTimeFontSize_ == 0.f) lapTimeFontSize_ = text->FontSize();
    text->SetFontSize(lapTimeFontSize_ * scale);
}

// Shared by the screen button, the controller and the space key, so all three clean the screen,
// play the sound and send the same event.
void InGameScreenUI::OnVisorButtonClick() {
    PlayerAPI* player = PlayerAPI::Instance();
    if (!player) return;
    if (DirtScript* dirt = player->DirtScriptInstance.Get()) dirt->CleanScreen();
    Play(SoundNames::tearoff);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(AnalyticsConstants::PressCleanVisorButton);
}

void InGameScreenUI::OnCameraButtonClick() {
    PlayerAPI* player = PlayerAPI::Instance();
    if (!player) return;
    const std::string mount = player->ChangeCamera("");
    // Only the name lookup and saving sit inside the try, so the shadows are updated and the click
    // sounds even when the mount matches no view.
    try {
        const auto view = EnumHelpers::FromString<GameConstants::CarCameraTypes>(mount);
        if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SetCameraLocation(view);
    } catch (const std::exception&) {
        // A mount named after no view keeps the saved choice.
    }
    player->SetCarShadowsState();
    Play(SoundNames::click);
}

// Each manager is optional on its own: the options screen opens even if there is no application
// manager to pause.
void InGameScreenUI::OnPauseButtonClick() {
    if (ApplicationManager* application = ApplicationManager::Instance()) application->SetIsPaused(true);
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIManager::UIScreen::RaceOptionsScreen);
    Play(SoundNames::click);
}
