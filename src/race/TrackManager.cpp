/*
 * Sets up the track scene in two stages, then reacts to the leader's laps. Creation settles the
 * advert placements and the flag; the first frame hands over the camera and, outside multiplayer,
 * starts the routine that opens the in-race display. Flag changes go through a delayed routine to
 * one material, and disabling the manager resets it.
 */
#include "race/TrackManager.h"

#include "core/ApplicationManager.h"
#include "core/util/EnumHelpers.h"
#include "online/AdvertyManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "ui/shell/UIManager.h"
#include "vehicle/KALDCarCamera.h"

void TrackManager::OnCreate() {
    VOQSingleton<TrackManager>::OnCreate();
    SetAdvertNetwork();
    ShowFlag(GreenFlagTexture);
}

void TrackManager::SetAdvertNetwork() {
    using AdNetwork = GameConstants::AdNetwork;
    PlayFabManager* backend = PlayFabManager::Instance();
    const AdNetwork network = backend ? backend->CurrentAdvertNetwork() : AdNetwork::None;
    platform::Log::Warning(platform::Format("Setting Ads to: {0}", VOQ::Util::Helpers::EnumHelpers::Name(network)));
    platform::SceneObject* chosen = nullptr;
    platform::SceneObject* other = nullptr;
    if (network == AdNetwork::Anzu) {
        chosen = AnzuParent.Get();
        other = AdvertyParent.Get();
    } else if (network == AdNetwork::Adverty) {
        chosen = AdvertyParent.Get();
        other = AnzuParent.Get();
    } else {
        // Without a chosen network neither parent is touched, so nothing is destroyed on a guess.
        return;
    }
    if (other) GetWorld().Destroy(*other);
    if (chosen) chosen->SetActive(true);
}

void TrackManager::OnFirstFrame() {
    // Runs before the multiplayer return, so the camera is handed over in that mode too.
    HandCameraToAdverts();
    const ApplicationManager* application = ApplicationManager::Instance();
    if (application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer) return;
    showDisplay_ = StartRoutine(ShowRaceDisplay());
}

void TrackManager::HandCameraToAdverts() const {
    // The front's object waits inactive until the title data chooses its network.
    AdvertyManager* adverts = AdvertyManager::Instance();
    if (!adverts || !adverts->IsActiveAndEnabled() || !KALDCarCameraInstance) return;
    if (platform::Camera* camera = KALDCarCameraInstance->Owner().GetComponent<platform::Camera>()) adverts->SetCamera(*camera);
}

void TrackManager::OnDisable() {
    // The material is shared and would otherwise keep the last race's texture.
    ShowFlag(GreenFlagTexture);
}

void TrackManager::UpdateFlagStatus(int racePosition, int currentLap) {
    if (racePosition != 1 || !IsActiveAndEnabled()) return;
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return;
    const int laps = application->CurrentLapCount();
    // With 5 laps, a `currentLap` of 3 queues the white flag and 4 the chequered one; other values
    // change nothing. In a one-lap race 0 goes straight to chequered.
    if (laps == currentLap + 2) {
        StartRoutine(ShowFlagLater(WhiteFlagTexture));
    } else if (laps == currentLap + 1) {
        StartRoutine(ShowFlagLater(ChequredFlagTexture));
    }
}

// The texture is taken by value because the coroutine's frame then holds its own reference through
// the wait.
platform::Routine TrackManager::ShowFlagLater(std::shared_ptr<platform::Texture> texture) {
    co_await platform::Seconds(FLAG_DELAY);
    ShowFlag(texture);
}

void TrackManager::ShowFlag(const std::shared_ptr<platform::Texture>& texture) const {
    // A missing texture leaves the flag as it is.
    if (FlagMaterial && texture) FlagMaterial->SetMainTexture(texture);
}

platform::Routine TrackManager::ShowRaceDisplay() {
    // The display reads the facade's record lap, set on the facade's first frame.
    while (!PlayerAPI::Instance()) co_await platform::NextFrame();
    // The facade's instance can exist before its first frame has run, so one more frame passes
    // before the display opens.
    co_await platform::NextFrame();
    if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIManager::UIScreen::InGame);
}
