/*
 * Fills the pre-race summary from the preferences and carries out its four buttons. RefreshVisuals
 * does the filling, when the screen is shown and whenever the controls manager raises its refresh
 * event, while OnLateFrame keeps the start button in step with the lobby. Starting splits by race
 * type: an online race creates a room and moves to the waiting room, anything else loads the race
 * scene. The online path takes the race name from the text the summary shows and the privacy and
 * password from the options screen, so both screens feed the new room.
 */
#include "ui/race/RaceSetupUI.h"

#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/SoundNames.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/PhotonManager.h"
#include "platform/base/Format.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/ScreenHelpers.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/race/RaceOptionsUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"

using ControlMode = GameConstants::ControlMode;
using RaceType = GameConstants::RaceType;
using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

using ScreenHelpers::Play;
using ScreenHelpers::SetActive;
using ScreenHelpers::SetSprite;
using ScreenHelpers::SetText;

namespace {

// Does nothing without the screen registry; the button handlers still play their sound.
void Navigate(UIManager::UIScreen screen) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(screen);
}

// The room manager's default name; the same rule without it: an emptied saved name
// counts as none.
std::string DefaultRaceName(const PlayerPreferencesManager& preferences) {
    if (const PhotonManager* rooms = PhotonManager::Instance()) return rooms->DefaultMultiplayerRaceName();
    const auto& saved = preferences.Prefs.Settings.PreferredMPRaceName;
    // With no saved name, or an empty one, a player called Sam gets "Sam's Race".
    return saved && !saved->empty() ? *saved : platform::Format("{0}'s Race", preferences.Prefs.Settings.PlayerName);
}

}  // namespace

void RaceSetupUI::Show(bool state) {
    // False ends the call before any rebuild, so repeating Show(true) doesn't update the summary;
    // call RefreshVisuals for that.
    if (!ApplyShow(state)) return;
    if (state) RefreshVisuals();
}

// Without preferences the answer is the directional arrows, so there is a mode to show in every
// case.
ControlMode RaceSetupUI::ShownControlMode() {
    const CF2VOQManager* controls = CF2VOQManager::Instance();
    if (controls && controls->IsControllerConnected()) return ControlMode::ExternalController;
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.PreferedControlMode : ControlMode::DirectionalArrows;
}

void RaceSetupUI::RefreshVisuals() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // Without preferences the whole summary keeps its earlier content. A missing registry costs
    // less: the pictures and the car preview are skipped, and the texts are still written.
    if (!preferences) return;
    const GameConstants::Tracks track = preferences->GetLastPlayedTrack();
    const GameConstants::DayNight time = preferences->GetTimeOfDay();
    UIManager* ui = UIManager::Instance();
    if (ui) {
        if (CarRenderTexture* preview = ui->CarRenderTextureInstance.Get()) preview->SetCarTextureToLastPlayedCar();
        SetSprite(PreferredTrackImage, ui->GetSpriteForTrack(track, UIManager::TrackIconType::Big));
        SetSprite(PreferredRaceTimeImage, ui->GetPreferredDayTimeSprite(time, false));
        SetSprite(PreferredRaceTimeImage2, ui->GetPreferredDayTimeSprite(time, true));
    }
    SetText(PreferredTrackNameText, EnumHelpers::Description(track));
    SetText(PreferredRaceTimeText, EnumHelpers::Description(time));
    SetText(PreferredCarClassText, EnumHelpers::Description(preferences->GetPreferredCar()));
    SetText(CurrentLapCountText, platform::Format("{0}", preferences->GetNumberOfLaps()));

    const ControlMode mode = ShownControlMode();
    if (ui) SetSprite(PreferredInputModeImage, ui->GetSpriteForControlMode(mode));
    SetText(PreferredInputModeText, platform::Format("{0}", EnumHelpers::Description(mode)));
    const auto& sensitivities = preferences->Prefs.Settings.ControlsSensitivity;
    const auto index = static_cast<std::size_t>(mode);
    // The list is indexed by the control mode's numeric value. A mode beyond its end leaves the
    // previous text in place instead of reading past the list. The format keeps one decimal, so 2
    // is drawn as "2.0".
    if (index < sensitivities.size())
        SetText(PreferredInputModeSensitivityText, platform::Format("{0:0.0}", sensitivities[index].Sensitivity));

    const RaceType race = PlayerPreferencesManager::CurrentRaceMode();
    // The two pairs of rows exclude each other, and a race type that is neither single nor online
    // hides both. Below, only the rows being shown get new text.
    SetActive(PrivateRaceNameGo, race == RaceType::MultiPlayer);
    SetActive(PrivateRaceStateGo, race == RaceType::MultiPlayer);
    SetActive(AIQuantityGo, race == RaceType::SinglePlayer);
    SetActive(AIDifficultyGo, race == RaceType::SinglePlayer);
    if (race == RaceType::SinglePlayer) {
        SetText(AIQuantityText, platform::Format("{0}", preferences->GetAIQuantity()));
        SetText(AIDifficultyText, platform::Format("{0}", EnumHelpers::Name(preferences->Prefs.Tracks.AIDifficultyLevel)));
    } else if (race == RaceType::MultiPlayer) {
        SetText(PrivateRaceNameText, DefaultRaceName(*preferences));
        // The private switch is read from the options screen itself, not from the preferences.
        // Without that screen the row says "No".
        const RaceOptionsUI* options = ui ? ui->RaceOptionsUIInstance.Get() : nullptr;
        SetText(PrivateRaceStateText, options && options->IsPrivateToggleTicked() ? "Yes" : "No");
    }
}

// Every handler added here has its match in OnDisable; add to both together, or a disabled screen
// goes on answering the event.
void RaceSetupUI::OnEnable() {
    if (platform::Button* button = CarSelectionButton.Get()) button->onClick.Add(this, &RaceSetupUI::OnCarSelectionButtonClick);
    if (platform::Button* button = TrackSelectionButton.Get()) button->onClick.Add(this, &RaceSetupUI::OnTrackSelectionButtonClick);
    if (platform::Button* button = RaceSettingsSelectionButton.Get()) button->onClick.Add(this, &RaceSetupUI::OnRaceOptionsButtonClick);
    if (platform::Button* button = StartRaceButton.Get()) button->onClick.Add(this, &RaceSetupUI::OnStartRaceButtonClick);
    // Lets a change of controller redraw the control mode and its sensitivity without the screen
    // being reopened.
    if (CF2VOQManager* controls = CF2VOQManager::Instance()) controls->raceSetupRefresh.Add(this, &RaceSetupUI::RefreshVisuals);
}

// Each Remove names the same object and method as the Add in OnEnable, so only this screen's own
// handlers go.
void RaceSetupUI::OnDisable() {
    if (platform::Button* button = CarSelectionButton.Get()) button->onClick.Remove(this, &RaceSetupUI::OnCarSelectionButtonClick);
    if (platform::Button* button = TrackSelectionButton.Get()) button->onClick.Remove(this, &RaceSetupUI::OnTrackSelectionButtonClick);
    if (platform::Button* button = RaceSettingsSelectionButton.Get()) button->onClick.Remove(this, &RaceSetupUI::OnRaceOptionsButtonClick);
    if (platform::Button* button = StartRaceButton.Get()) button->onClick.Remove(this, &RaceSetupUI::OnStartRaceButtonClick);
    if (CF2VOQManager* controls = CF2VOQManager::Instance()) controls->raceSetupRefresh.Remove(this, &RaceSetupUI::RefreshVisuals);
}

void RaceSetupUI::OnLateFrame() {
    if (!IsShowing()) return;
    // Online, a room can only be asked for in the room service's lobby, so the online start
    // waits for it.
    if (platform::Button* button = StartRaceButton.Get()) {
        const PhotonManager* rooms = PhotonManager::Instance();
        // Asked again each frame while the screen shows, so the button follows the lobby as it is
        // entered and left. Other race types leave it enabled; an online race without a room
        // manager leaves it disabled.
        button->SetInteractable(PlayerPreferencesManager::CurrentRaceMode() != RaceType::MultiPlayer || (rooms && rooms->InLobby()));
    }
}

void RaceSetupUI::OnCarSelectionButtonClick() {
    Navigate(UIManager::UIScreen::CarSelection);
    Play(SoundNames::click);
}

void RaceSetupUI::OnTrackSelectionButtonClick() {
    Navigate(UIManager::UIScreen::TrackSelection);
    Play(SoundNames::click);
}

void RaceSetupUI::OnRaceOptionsButtonClick() {
    Navigate(UIManager::UIScreen::RaceOptionsScreen);
    Play(SoundNames::click);
}

// The race type is read at the click, so the choice follows the current mode and not the one last
// drawn.
void RaceSetupUI::OnStartRaceButtonClick() {
    if (PlayerPreferencesManager::CurrentRaceMode() == RaceType::MultiPlayer) {
        StartOnlineRace();
    } else if (ApplicationManager* application = ApplicationManager::Instance()) {
        application->LoadSceneToStartRace();
    }
    Play(SoundNames::select);
}

// Gathers the room's settings, asks for the room, opens the waiting room and then reports the
// event. The order matters for the guard: when it fails, the player stays on this screen and no
// event is sent.
void RaceSetupUI::StartOnlineRace() {
    PhotonManager* rooms = PhotonManager::Instance();
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    // Checked again although the button waits for the lobby: its state dates from the last late
    // frame, and the lobby may have been left since.
    if (!rooms || !rooms->InLobby() || !preferences) {
        VOQDebug::LogWarning("An online race needs the room service's lobby to create its room.");
        return;
    }
    const UIManager* ui = UIManager::Instance();
    const RaceOptionsUI* options = ui ? ui->RaceOptionsUIInstance.Get() : nullptr;
    const bool isPrivate = options && options->IsPrivateToggleTicked();
    // `isPrivate` can be true only when `options` isn't null, which makes the dereference valid. A
    // public race passes an empty password.
    const std::string password = isPrivate ? options->GeneratedPassword() : std::string();
    const platform::Text* nameText = PrivateRaceNameText.Get();
    // The room gets the name the player sees on the summary. RefreshVisuals writes that text in
    // online mode only, so it must have run in that mode before the start. Without the text widget
    // the manager's default name is used.
    const std::string name = nameText ? nameText->GetText() : rooms->DefaultMultiplayerRaceName();
    const GameConstants::Tracks track = preferences->GetLastPlayedTrack();
    const GameConstants::CarTypes car = preferences->GetPreferredCar();
    const GameConstants::DayNight time = preferences->GetTimeOfDay();
    const int laps = preferences->GetNumberOfLaps();
    rooms->CreateRoom(name, password, track, car, time, laps, GameConstants::MULTIPLAYER_DEFAULT_PLAYER_COUNT);
    // Follows the request directly; no result of CreateRoom is examined here.
    Navigate(UIManager::UIScreen::MultiPlayerWaitingRoom);
    Play(SoundNames::click);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        // Sends the choices as their descriptions, so changing a description changes the reported
        // values. Of the privacy only the kind of race is sent, never the password or the race
        // name.
        analytics->SendCustomEvent("CreateMpRace",
                                   AnalyticsData{{"SelectedLaps", std::int64_t{laps}},
                                                 {"SelectedTrack", std::string(EnumHelpers::Description(track))},
                                                 {"SelectedCarType", std::string(EnumHelpers::Description(car))},
                                                 {"SelectedTime", std::string(EnumHelpers::Description(time))},
                                                 {"IsPublicOrPrivateRace", std::string(isPrivate ? "PrivateRace" : "PublicRace")}});
    }
}
