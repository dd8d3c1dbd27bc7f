// The player facade's life, camera, aids and controls; its race work is in PlayerAPIRace.cpp.
#include "online/PlayerAPI.h"

#include "ai/KALDCarControllerAI.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/ComponentHelpers.h"
#include "core/util/EnumHelpers.h"
#include "core/util/TimingHelpers.h"
#include "online/PhotonManager.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "race/KALDStatistics.h"
#include "race/TrackManager.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/KALDCameraPosition.h"
#include "vehicle/KALDCarCamera.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/PilotAnimator.h"
#include "vehicle/StandardCarInput.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;
using CameraType = GameConstants::CarCameraTypes;

namespace {
// The camera saved in the preferences, or the near exterior one when there are no preferences.
// Both the first camera and the shadow state are derived from it.
CameraType SavedCamera() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Cars.CameraLocation : CameraType::ExteriorNear;
}
}  // namespace

void PlayerAPI::OnCreate() {
    VOQSingleton<PlayerAPI>::OnCreate();
    if (const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance())
        Owner().SetName(preferences->Prefs.Settings.PlayerName);
    // Must come before the subscriptions below, which use CarControllerAiInstance without a test.
    FindParts();
    CarControllerAiInstance->onLapCompletedValue.Add(this, &PlayerAPI::OnLapComplete);
    CarControllerAiInstance->onPositionChanged.Add(this, &PlayerAPI::OnPositionChange);
    CarControllerAiInstance->onRaceStart.Add(this, &PlayerAPI::OnRaceStarted);
    CarControllerAiInstance->onRaceEnd.Add(this, &PlayerAPI::OnRaceEnded);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(false);
    for (KALDCameraPosition* mount : Owner().GetComponentsInChildren<KALDCameraPosition>(true)) cameraMounts_.emplace_back(mount);
    // Only meshes that cast shadows at this moment are remembered. SetCarShadowsState can then
    // switch them off and on again without giving shadows to a mesh that had none.
    for (platform::MeshRenderer* mesh : Owner().GetComponentsInChildren<platform::MeshRenderer>(true))
        if (mesh->CastsShadows()) meshRenderersWithShadows_.emplace_back(mesh);
    // Set last, because the frame methods do nothing until it is true and so never run on a
    // half-prepared player.
    wired_ = true;
}

// The pilot animator is looked up among the children; the other parts are looked up on the
// player's own object.
void PlayerAPI::FindParts() {
    ComponentHelpers::CheckComponentExists(this, PlayerCarVisuals);
    ComponentHelpers::CheckChildComponentExists(this, PilotAnimatorInstance);
    ComponentHelpers::CheckComponentExists(this, CarControllerAiInstance);
    ComponentHelpers::CheckComponentExists(this, RigidbodyInstance);
    ComponentHelpers::CheckComponentExists(this, DirtScriptInstance);
    ComponentHelpers::CheckComponentExists(this, VehicleControllerInstance);
}

void PlayerAPI::OnFirstFrame() {
    if (!wired_) return;
    SetAssists();
    if (platform::CarKit* kit = VehicleControllerInstance.Get()) {
        // The settings are read back after SetAssists has stored its four values, so that writing
        // the tyre balance does not undo them.
        platform::AssistSettings aids = kit->Assists();
        aids.tyreBalance = GameConstants::TireFrictionBalance();
        kit->SetAssists(aids);
    }
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) devices->DisableAllControls(false);
    // The lookup is by name, so a mount's object must be named exactly like the enum value to be
    // found; otherwise ChangeCamera picks the first mount.
    ChangeCamera(EnumHelpers::Name(SavedCamera()));
    SetCarShadowsState();
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeVehicleSounds(false);

    const PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    // Without a statistics store the best time shown is 0.
    const float best = statistics ? statistics->GetDetailsFor().BestTime : 0.f;
    if (UIManager* shell = UIManager::Instance()) {
        if (InGameScreenUI* display = shell->InGameScreenUIInstance.Get()) display->PlayerFastestLapTimeOverall = best;
        if (EndOfGameUI* results = shell->EndOfGameUIInstance.Get()) results->RefreshPersonalBestTime(best);
    }
}

void PlayerAPI::OnLateFrame() {
    if (!wired_) return;
    // A new position waits in futurePosition_ until the end of the frame. However often it changed
    // during the frame, the display is asked to refresh once, with the last value.
    if (shouldChangePlayerPosition_) {
        currentPosition_ = futurePosition_;
        shouldChangePlayerPosition_ = false;
        if (UIManager* shell = UIManager::Instance(); shell && shell->InGameScreenUIInstance)
            shell->InGameScreenUIInstance->SetPositionVisualsRequireRefresh(true);
    }
    if (PlayerPreferencesManager::CurrentRaceMode() == GameConstants::RaceType::MultiPlayer) SamplePing(GetWorld().GetTime().deltaTime);
    if (CarVisuals* visuals = PlayerCarVisuals.Get()) visuals->AnimateCarBody();
}

// Keeps a moving average of the ping in seconds over the latest MAX_PING_SAMPLES samples.
void PlayerAPI::SamplePing(float deltaTime) {
    elapsedTimeRefreshingAverage_ += deltaTime;
    if (elapsedTimeRefreshingAverage_ <= PING_SAMPLE_INTERVAL) return;
    // Restarts from zero and drops the overshoot, so samples are always more than one interval
    // apart.
    elapsedTimeRefreshingAverage_ = 0.f;
    const PhotonManager* rooms = PhotonManager::Instance();
    // Milliseconds become seconds: a ping of 80 is stored as 0.08. Without a room manager the
    // sample counts as 0.
    pingTimes_.push_back(rooms ? static_cast<float>(rooms->GetCurrentPing()) / 1000.f : 0.f);
    // One sample is added per call, so removing one is enough to hold the limit.
    if (pingTimes_.size() > MAX_PING_SAMPLES) pingTimes_.pop_front();
    float sum = 0.f;
    for (const float sample : pingTimes_) sum += sample;
    // The list cannot be empty here, since a sample was just added. Samples of 0.08 and 0.12
    // average 0.10.
    averagePing_ = sum / static_cast<float>(pingTimes_.size());
}

void PlayerAPI::OnDisable() {
    // While the application quits, the screen is not cleaned and the dirt script is not touched.
    if (isApplicationQuitting_) return;
    if (DirtScript* dirt = DirtScriptInstance.Get()) dirt->CleanScreen();
}

void PlayerAPI::OnDestroy() {
    // Stops the pending delay so that it cannot resume on a destroyed player.
    TimingHelpers::CleanlyKillCoroutine(GetWorld().GetScheduler(), careerDelay_);
}

// ---- camera ----

KALDCameraPosition* PlayerAPI::GetCurrentCamera() const {
    // Null when there are no mounts or when the mount at the index no longer exists, so callers
    // must test the result.
    return currentCameraIndex_ < cameraMounts_.size() ? cameraMounts_[currentCameraIndex_].Get() : nullptr;
}

// An empty name steps to the next mount; any other name selects that mount. Returns the name of
// the mount now in use, or an empty string when there is none.
std::string PlayerAPI::ChangeCamera(const std::string& cameraName) {
    if (cameraMounts_.empty()) return {};
    // The old mount goes off before the index moves, because GetCurrentCamera depends on that
    // index. If the same mount is chosen again, it is switched back on below.
    if (KALDCameraPosition* current = GetCurrentCamera()) current->Owner().SetActive(false);
    if (cameraName.empty()) {
        // Wraps around: with three mounts, index 2 is followed by 0.
        currentCameraIndex_ = (currentCameraIndex_ + 1) % cameraMounts_.size();
    } else {
        // Mounts that no longer exist are passed over in the search, and the first match wins.
        std::size_t found = 0;
        while (found < cameraMounts_.size() && !(cameraMounts_[found] && cameraMounts_[found]->Owner().Name() == cameraName)) ++found;
        if (found == cameraMounts_.size()) {
            found = 0;
            VOQDebug::LogFormat("Camera {0} not found. Returning first one in list: {1}.", cameraName,
                                cameraMounts_.front() ? cameraMounts_.front()->Owner().Name() : std::string());
        }
        currentCameraIndex_ = found;
    }
    KALDCameraPosition* mount = GetCurrentCamera();
    if (!mount) return {};
    if (TrackManager* track = TrackManager::Instance(); track && track->KALDCarCameraInstance)
        track->KALDCarCameraInstance->SetCamera(*mount);
    mount->Owner().SetActive(true);
    return mount->Owner().Name();
}

void PlayerAPI::SetCarShadowsState() {
    const CameraType camera = SavedCamera();
    // Follows the saved camera, not the mount currently in use, so stepping through cameras does
    // not by itself change the shadows.
    const bool shadows = camera == CameraType::ExteriorNear || camera == CameraType::ExteriorFar;
    for (const auto& mesh : meshRenderersWithShadows_) {
        if (!mesh) continue;
        mesh->SetCastsShadows(shadows);
        mesh->SetReceivesShadows(shadows);
    }
    // The helmet is hidden for the interior camera only, a narrower rule than the one for shadows.
    if (PilotAnimatorInstance && PilotAnimatorInstance->PilotHelmetMeshRenderer)
        PilotAnimatorInstance->PilotHelmetMeshRenderer->SetEnabled(camera != CameraType::Interior);
}

// ---- aids and controls ----

void PlayerAPI::SetAssists() {
    platform::CarKit* kit = VehicleControllerInstance.Get();
    if (!kit) return;
    // Starts from the kit's current settings so that fields not set here, such as the tyre
    // balance, keep their values.
    platform::AssistSettings aids = kit->Assists();
    aids.aeroDrag = GameConstants::AeroDrag();
    aids.steeringLimit = GameConstants::SteerLimitRatio();
    aids.steeringAssist = GameConstants::SteerAssistRatio();
    aids.tractionControl = GameConstants::TractionControlRatio();
    kit->SetAssists(aids);
}

void PlayerAPI::SetPreferredControls() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    CF2VOQManager* devices = CF2VOQManager::Instance();
    if (!preferences || !devices) return;
    const GameConstants::ControlMode mode = preferences->Prefs.Settings.PreferedControlMode;
    // A preference for an external controller is not applied here; the current control mode then
    // stays.
    if (mode != GameConstants::ControlMode::ExternalController) devices->SetControlMode(mode);
}

// The hub stores the opposite fact, whether the player drives, hence the negation. Without a hub
// the answer is false.
bool PlayerAPI::IsAutoPilot() const {
    const KALDCarControllInput* hub = Owner().GetComponent<KALDCarControllInput>();
    return hub && !hub->carPilot;
}

void PlayerAPI::SetAutoPilot(bool isAutoPilot) {
    KALDCarControllInput* hub = Owner().GetComponent<KALDCarControllInput>();
    KALDCarControllInputPelko* adapter = Owner().GetComponent<KALDCarControllInputPelko>();
    if (hub) hub->carPilot = !isAutoPilot;
    KALDStatistics::SetCanRace(!isAutoPilot);
    // The adapter and the standard input it wraps are switched in opposite directions, so only one
    // of them is enabled at a time.
    if (adapter) {
        adapter->SetEnabled(isAutoPilot);
        if (StandardCarInput* standard = adapter->StandardInput()) standard->SetEnabled(!isAutoPilot);
    }
    // Logs the state read back from the parts, not the argument, so a missing hub or adapter shows
    // as false.
    VOQDebug::LogFormat("CarPilot {0}. Pelko: {1}. CanRace? {2}. ", hub && hub->carPilot, adapter && adapter->Enabled(),
                        KALDStatistics::GetCanRace());
}
