// Race exit, restart, the idle time-out and the small services the screens share.

#include <algorithm>
#include <cmath>
#include <regex>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "online/AdvertyManager.h"
#include "online/AnzuManager.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/shell/LoadingScreenUI.h"
#include "ui/shell/UIManager.h"

using Screen = UIManager::UIScreen;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// The backend front names the advertising network once its title data is in; until it
// does, there is none.
template <class Backend>
GameConstants::AdNetwork AdvertNetworkOf(Backend* backend) {
    // The read compiles only for a backend type whose `CurrentAdvertNetwork()` converts to
    // `AdNetwork`. Any other type, and a null backend, gives `None`.
    if constexpr (requires { GameConstants::AdNetwork(backend->CurrentAdvertNetwork()); }) {
        if (backend) return backend->CurrentAdvertNetwork();
    }
    return GameConstants::AdNetwork::None;
}

}  // namespace

// The flags are tried in the order AFK, generic, career, home, and the first true one alone picks
// the screen. The idle time-out passes both AFK and home as true and so gets the AFK warning. With
// no flag set, or without a UIManager, the scene change still happens.
void ApplicationManager::ExitRace(bool showAFKWarning, bool showGenericWarning, bool gotoHomeMenu, bool showCareerScreen,
                                  bool animateCareerResults) {
    isInRace_ = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(true);
    ForgetNameTagCars();
    if (UIManager* ui = UIManager::Instance()) {
        if (showAFKWarning) {
            ui->ShowUI(Screen::AFKWarningScreen);
            ui->ClearNavigationHistory();
        } else if (showGenericWarning) {
            ui->ShowUI(Screen::GenericWarning);
        } else if (showCareerScreen) {
            ui->OnExitingCareerRace(animateCareerResults);
        } else if (gotoHomeMenu) {
            ui->OnExitingRace();
        }
    }
    GetWorld().LoadScene(std::string(GameConstants::EMPTY_SCENE));
}

void ApplicationManager::LoadEmptyScene() {
    // With the handle gone, an `ActivateSceneNow` that comes late, such as one scheduled by
    // `ActivateSceneIn`, does nothing until `LoadTrackScene` stores a new load.
    sceneLoadingRoutine_.reset();
    ForgetNameTagCars();
    GetWorld().LoadScene(std::string(GameConstants::EMPTY_SCENE));
}

// Any link from the UIManager to the tag manager may be missing, and then there is nothing to
// forget.
void ApplicationManager::ForgetNameTagCars() const {
    const UIManager* ui = UIManager::Instance();
    const InGameScreenUI* race = ui ? ui->InGameScreenUIInstance.Get() : nullptr;
    if (TrackerManager* tags = race ? race->TrackerManagerInstance.Get() : nullptr) tags->Cleanup();
}

// The flag is taken afresh from the active scene because `Restart` waits on it: on a track it
// becomes false, and `OnSceneLoaded` raises it once "Empty" is in. A leftover true would end that
// wait at once.
void ApplicationManager::RestartGame() {
    const platform::Scene* active = GetWorld().ActiveScene();
    isEmptyScene_ = active && active->Name().find(GameConstants::EMPTY_SCENE) != std::string::npos;
    restart_ = GetWorld().GetScheduler().Run(*this, Restart());
}

platform::Routine ApplicationManager::Restart() {
    LoadEmptyScene();
    // Nothing later in the restart touches the time scale, so a race restarted from its pause
    // screen would otherwise begin with a frozen clock.
    SetIsPaused(false);
    if (const UIManager* ui = UIManager::Instance()) {
        if (EndOfGameUI* results = ui->EndOfGameUIInstance.Get()) results->Show(false);
        if (LoadingScreenUI* loading = ui->LoadingScreenUIInstance.Get()) loading->Show(true);
    }
    while (!isEmptyScene_) co_await platform::NextFrame();
    // Assets are shared and counted by their holders, so what the track left is gone with it.
    co_await platform::Seconds(RESTART_RELEASE_WAIT);
    // The sweep in `LoadEmptyScene` ran before the empty scene was in; this one precedes the new
    // track load.
    ForgetNameTagCars();
    LoadTrackScene();  // the record is not refilled: the same field, names and grid
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(AnalyticsConstants::OnRaceRestart);
}

void ApplicationManager::OnFrame() {
    const float deltaTime = GetWorld().GetTime().deltaTime;
    ellipsisTimer_ += deltaTime;
    // The overshoot is dropped, not carried over: 4.02 s becomes 0, so the timer stays below the
    // cycle length between frames.
    if (ellipsisTimer_ >= ELLIPSIS_CYCLE) ellipsisTimer_ = 0.f;
    StepIdleTimeOut(deltaTime);
}

void ApplicationManager::StepIdleTimeOut(float deltaTime) {
    // A missing player car counts as activity, so time spent in the menus never adds up towards
    // the time-out.
    if (AnyInputHeld() || !PlayerAPI::Instance()) {
        idleTimer_ = 0.f;
        return;
    }
    idleTimer_ += deltaTime;  // scaled: a frozen pause is no idleness
    if (idleTimer_ <= static_cast<float>(GameConstants::AFK_TIMER)) return;
    if (PhotonManager* rooms = PhotonManager::Instance(); rooms && rooms->InRoom()) rooms->LeaveRoom();
    ExitRace(true, false, true, false, false);
    // The car can outlive this call, since the scene changes later; without the reset the next
    // frame would leave the race again.
    idleTimer_ = 0.f;
}

bool ApplicationManager::AnyInputHeld() {
    const platform::Input* input = platform::Input::Current();
    if (!input) return false;
    if (input->TouchCount() > 0 || input->AnyKeyDown()) return true;
    // Key value 0 is not asked for, and `Count` is only the upper bound.
    for (int key = 1; key < static_cast<int>(platform::Key::Count); ++key)
        if (input->GetKey(static_cast<platform::Key>(key))) return true;
    for (const platform::ControllerState& controller : input->Controllers())
        if (std::ranges::any_of(controller.buttons, [](bool held) { return held; })) return true;
    return false;
}

// The empty text lasts the first half second and three dots the last one and a half: 0.4 s gives
// none, 1.2 s one, 2.6 s three. A timer of 3.6 s rounds to 4, which the clamp brings back to 3.
std::string ApplicationManager::GetEllipse() const {
    // Halves round to even, so the text holds each length for a whole second.
    const float dots = std::clamp(std::nearbyint(ellipsisTimer_), 0.f, 3.f);
    return std::string(GameConstants::ELLIPSES_TEXT.substr(0, static_cast<std::size_t>(dots)));
}

// The pattern is searched for, not matched against the whole name: "player12345" and "My
// Player123456" count as default, "Player1234" and "XPlayer12345" do not. The static expression is
// built once, on the first call.
bool ApplicationManager::IsDefaultName() const {
    static const std::regex DEFAULT_NAME(R"(\bPlayer\d{5})", std::regex::icase);
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences && std::regex_search(preferences->Prefs.Settings.PlayerName, DEFAULT_NAME);
}

void ApplicationManager::SetAdvertNetwork() {
    SetAdvertNetwork(AdvertNetworkOf(PlayFabManager::Instance()));
}

// This only switches a front on. `None` activates neither, and choosing one front does not
// deactivate the other.
void ApplicationManager::SetAdvertNetwork(GameConstants::AdNetwork network) {
    platform::Log::Warning(platform::Format("1. Setting Ads to: {0}", EnumHelpers::Name(network)));
    if (network == GameConstants::AdNetwork::Anzu && AnzuManagerRef) AnzuManagerRef->Owner().SetActive(true);
    if (network == GameConstants::AdNetwork::Adverty && AdvertyManagerRef) AdvertyManagerRef->Owner().SetActive(true);
}

// Draws from the manager's own generator, seeded in `OnCreate`, not from the world's generator
// that picks the AI drivers' names.
int ApplicationManager::GetNextRandom(int min, int max) {
    return random_.Range(min, max);
}
