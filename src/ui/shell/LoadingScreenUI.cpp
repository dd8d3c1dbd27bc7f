/*
 * Runs a timed progress bar and, online, a barrier that moves all players through loading
 * together. `Show` resets the bar and rebuilds the rows; `OnFrame` advances the bar, publishes
 * `Loaded` or activates the scene, and calls `RefreshBarrier` at a fixed rate. The barrier arms
 * `OnActiveSceneChanged`, which publishes `Activated`, and that stage feeds the barrier's next
 * step. The three `isWaiting` flags open in order, scene, cars, race, and each is cleared as its
 * step is taken so that the step is not repeated on later refreshes.
 */
#include "ui/shell/LoadingScreenUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/log/VOQDebug.h"
#include "core/util/ComponentHelpers.h"
#include "core/util/EnumHelpers.h"
#include "online/PhotonManager.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteLibrary.h"
#include "platform/widgets/Text.h"
#include "ui/shell/LoadingScreenElementHandler.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;
using LoadingState = LoadingScreenUI::MultiplayerLoadingState;

namespace {

// Without an application manager the screen behaves as offline.
bool IsOnline() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
}

// Empty both when there is no local player and when the property gives no number, so callers
// compare against a stage without a separate test.
std::optional<int> OwnStage(const PhotonManager& rooms) {
    const std::optional<PhotonManager::Player> local = rooms.LocalPlayer();
    return local ? PhotonManager::IntProperty(local->properties, LoadingScreenUI::LOADING_STATE_KEY) : std::nullopt;
}

void SetOwnStage(PhotonManager& rooms, LoadingState stage) {
    rooms.SetLocalPlayerProperties({{LoadingScreenUI::LOADING_STATE_KEY, static_cast<std::int32_t>(stage)}});
}

// The triangle wave rising from 0 at t = 0 to `length` at t = `length` and back to 0 at 2 `length`.
float PingPong(float t, float length) {
    // With `length` 0.4, t = 0.6 gives phase 0.6 and 0.4 - 0.2 = 0.2, on the way down. At t = 0.9
    // the phase wraps to 0.1 and the wave rises again from there, also at 0.1.
    const float phase = std::fmod(std::fabs(t), length * 2.f);
    return length - std::fabs(phase - length);
}

}  // namespace

void LoadingScreenUI::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, LoadingTipText);
    ComponentHelpers::CheckReferenceSet(this, TrackIconImage);
    ComponentHelpers::CheckReferenceSet(this, ProgressFillImage);
    ComponentHelpers::CheckReferenceSet(this, ProgressBarScrollbar);
    ComponentHelpers::CheckReferenceSet(this, LoadingPercentageText);
    ComponentHelpers::CheckReferenceSet(this, ProgressBarLoadingGlowImage);
    ComponentHelpers::CheckReferenceSet(this, MultiplayerScrollRect);
    ComponentHelpers::CheckReferenceSet(this, MultiplayerScrollViewContentParent);
    if (!RowTemplate.build) throw std::runtime_error("Reference of type 'LoadingScreenElementHandler' is missing");
}

void LoadingScreenUI::OnEnable() {
    // The returned id is kept because `OnDisable` needs it to remove this handler.
    sceneChangedHandler_ = GetWorld().activeSceneChanged.Add(
        *this, [this](platform::Scene* previous, platform::Scene& next) { OnActiveSceneChanged(previous, next); });
}

void LoadingScreenUI::OnDisable() {
    GetWorld().activeSceneChanged.Remove(sceneChangedHandler_);
}

void LoadingScreenUI::Show(bool state) {
    // When `ApplyShow` returns false nothing below runs, so the bar and a barrier in progress are
    // not reset.
    if (!ApplyShow(state)) return;
    // Runs for hiding as well as showing, so rows and barrier flags never outlive the race they
    // were made for.
    ClearMultiplayerRows();
    if (!state) return;
    elapsedTimeFakeLoading_ = 0.f;
    LoadingTipText->SetText(GameConstants::GetRandomLoadingTip());
    if (const ApplicationManager* application = ApplicationManager::Instance()) {
        // An `invalid_argument` raised here is logged and the rest of the setup still runs; a
        // missing icon must not keep the barrier from starting.
        try {
            const std::string path =
                platform::Format("TrackSelectionIconsTransparent/{0}", EnumHelpers::Name(application->CurrentSelectedTrack()));
            const platform::Sprite* icon = GetWorld().GetService<platform::SpriteLibrary>().Find(path);
            TrackIconImage->SetSprite(icon ? *icon : platform::Sprite{});
            TrackIconImage->SetEnabled(icon != nullptr);  // no white box where a picture is missing
        } catch (const std::invalid_argument& error) {
            VOQDebug::LogError(error.what());
        }
    }
    const bool online = IsOnline();
    timeToLoad_ = online ? TIME_TO_LOAD_MP : TIME_TO_LOAD_SP;
    MultiplayerScrollRect->Owner().SetActive(online);
    if (platform::RectTransform* icon = TrackIconImage->Owner().GetComponent<platform::RectTransform>()) {
        // The shift is added to the stored place, not to the current one. Otherwise a shift of 100
        // would put the icon at 200 after a second online show.
        if (!trackIconHome_) trackIconHome_ = icon->AnchoredPosition();
        icon->SetAnchoredPosition(*trackIconHome_ + platform::Vec2{online ? TrackIconShiftOnline : 0.f, 0.f});
    }
    if (online) SetupMultiplayerRows();
}

float LoadingScreenUI::Progress() const {
    // Offline, 1.8 s gives 1.8 / 4.5 = 0.4. Past the full time the value holds at 1, which
    // `OnFrame` tests for.
    return std::clamp(elapsedTimeFakeLoading_ / timeToLoad_, 0.f, 1.f);
}

void LoadingScreenUI::OnFrame() {
    if (!IsShowing()) return;
    const platform::Time& time = GetWorld().GetTime();
    elapsedTimeFakeLoading_ += time.deltaTime;
    const float p = Progress();
    ProgressFillImage->SetFillAmount(p);
    // A handle of the lag's length: it trails by the lag and leads at the fill's edge.
    const float from = std::clamp(ScrollbarValue(), 0.f, 1.f), to = std::clamp(ScrollbarValue() + SCROLLBAR_LAG, 0.f, 1.f);
    // At p = 0.4 the anchors span 0.3 to 0.4. At p = 0.05 the lower end would be -0.05 and is held
    // at 0, so the marker is shorter there. The y anchors are written back unchanged.
    ProgressBarScrollbar->SetAnchors({from, ProgressBarScrollbar->AnchorMin().y}, {to, ProgressBarScrollbar->AnchorMax().y});
    LoadingPercentageText->SetText(platform::Format("{0:0}%", std::round(p * 100.f)));
    // The wave gives 0 to 0.4, so alpha runs from 0.6 to 1. Dividing the time by 1.5 stretches one
    // full swing of 0.8 to 1.2 s.
    ProgressBarLoadingGlowImage->SetColor(
        {1.f, 1.f, 1.f, PingPong(static_cast<float>(time.time) / GLOW_SPEED, GLOW_SWING) + 1.f - GLOW_SWING});
    ProgressBarLoadingGlowImage->SetEnabled(p < 1.f);

    ApplicationManager* application = ApplicationManager::Instance();
    const auto* load = application ? application->SceneLoadingRoutine().get() : nullptr;
    // Both conditions are needed: a fast load still waits for the bar, and a full bar waits for
    // the load.
    if (p >= 1.f && load && load->Progress() >= ACTIVATION_PROGRESS) {
        if (IsOnline()) {
            PhotonManager* rooms = PhotonManager::Instance();
            // Moves on from `Loading` alone. This keeps the property from being sent again on each
            // frame and from falling back from a later stage, such as `Activated`, to `Loaded`.
            if (rooms && OwnStage(*rooms) == static_cast<int>(LoadingState::Loading)) SetOwnStage(*rooms, LoadingState::Loaded);
        } else {
            application->ActivateSceneNow();
        }
    }
    if (shouldRefreshMPUI_) {
        elapsedTimeMPRefresh_ += time.deltaTime;
        if (elapsedTimeMPRefresh_ >= MULTIPLAYER_REFRESH_RATE) {
            RefreshBarrier();
            elapsedTimeMPRefresh_ = 0.f;
        }
    }
}

// Without a room manager no flag is set, so the bar runs but no barrier does.
void LoadingScreenUI::SetupMultiplayerRows() {
    PhotonManager* rooms = PhotonManager::Instance();
    if (!rooms) return;
    // `OnFrame` publishes `Loaded` only from this stage, so it has to be set at the start of each
    // race, over any stage the property still holds.
    SetOwnStage(*rooms, LoadingState::Loading);
    for (const PhotonManager::Player& player : rooms->PlayerList()) {
        platform::SceneObject& object =
            GetWorld().Instantiate(RowTemplate, {}, platform::math::Identity(), MultiplayerScrollViewContentParent.Get());
        LoadingScreenElementHandler* row = object.GetComponent<LoadingScreenElementHandler>();
        if (!row) throw std::runtime_error("Component of type 'LoadingScreenElementHandler' is missing");
        row->Setup(player);
        // Changes the order on screen; `rows_` keeps the order of the player list.
        if (player.actor == rooms->LocalActorNumber()) object.SetAsFirstSibling();
        rows_.emplace_back(row);
    }
    // Starting with a full interval makes the first refresh happen on the next frame instead of
    // 0.25 s later.
    elapsedTimeMPRefresh_ = MULTIPLAYER_REFRESH_RATE;
    counterBeforeKickNonReadyPeople_ = 0;
    isWaitingToActivateScene_ = true;
    isWaitingToSpawnCar_ = false;
    isWaitingToStartRace_ = false;
    shouldRefreshMPUI_ = true;
}

// One pass refreshes the rows, drops some, and then tries the three steps in order. A step that
// opens sets the flag of the next, so one pass can take more than one step.
void LoadingScreenUI::RefreshBarrier() {
    ++counterBeforeKickNonReadyPeople_;
    int loaded = 0, activated = 0, spawned = 0;
    std::vector<platform::Handle<LoadingScreenElementHandler>> kept;
    for (const auto& handle : rows_) {
        LoadingScreenElementHandler* row = handle.Get();
        if (!row) continue;
        row->Refresh();
        // A player counts for every stage it has passed: a client that hears of the others
        // late, or a master that takes over half way, still sees everyone get there.
        const bool present = row->State != LoadingState::Disconnected;
        loaded += present && row->State >= LoadingState::Loaded;
        activated += present && row->State >= LoadingState::Activated;
        spawned += row->State == LoadingState::Spawned;
        // At 0.25 s a refresh, the limit of 160 comes after about 40 s. Dropped rows go to their
        // own list so that `ClearMultiplayerRows` can still destroy and count them.
        const bool drop = row->State == LoadingState::Disconnected || counterBeforeKickNonReadyPeople_ >= ATTEMPTS_BEFORE_MP_KICK;
        (drop ? droppedRows_ : kept).push_back(handle);
    }
    rows_ = std::move(kept);
    const int left = static_cast<int>(rows_.size());

    // The counts include rows dropped in this same pass. With three rows, two of them loaded, the
    // 160th refresh compares 2 with 0 and waits; the 161st finds no rows, and 0 equals 0 opens the
    // step.
    if (loaded == left && isWaitingToActivateScene_) {
        isWaitingToActivateScene_ = false;
        // Armed before the activation is requested, so that the scene change it causes is the one
        // that publishes `Activated`.
        SetHandleOnActivateScene(true);
        if (ApplicationManager* application = ApplicationManager::Instance()) application->ActivateSceneIn(ACTIVATION_DELAY);
        // Set on every client, ahead of the master check, so a client that becomes master later
        // can still take the next step.
        isWaitingToSpawnCar_ = true;
        VOQDebug::LogFormat("Ready count {0} equal to MP Handlers & waiting to activate scene", loaded);
    }
    PhotonManager* rooms = PhotonManager::Instance();
    if (!rooms || !rooms->IsMasterClient()) return;
    if (activated == left && isWaitingToSpawnCar_) {
        isWaitingToSpawnCar_ = false;
        isWaitingToStartRace_ = true;
        rooms->SendSpawnCarRPC();
        VOQDebug::LogFormat("activatedCount count {0} equal to MP Handlers & _isWaitingToSpawnCar & is MC", activated);
    }
    if (spawned == left && isWaitingToStartRace_) {
        isWaitingToStartRace_ = false;
        // The master stops refreshing here. Other clients return above and go on until the rows
        // are cleared.
        shouldRefreshMPUI_ = false;
        GetWorld().GetScheduler().CallDelayed(*this, START_RACE_DELAY, [spawned] {
            if (PhotonManager* room = PhotonManager::Instance()) room->SendKALDStartRaceRPC();
            VOQDebug::LogFormat("spawnedCount count {0} equal to MP Handlers & _isWaitingToStartRace & is MC", spawned);
        });
    }
}

void LoadingScreenUI::ClearMultiplayerRows() {
    for (const auto* list : {&rows_, &droppedRows_})
        for (const auto& handle : *list)
            if (LoadingScreenElementHandler* row = handle.Get()) GetWorld().Destroy(row->Owner());
    const PhotonManager* rooms = PhotonManager::Instance();
    // Only the master reports, which keeps each client in the room from sending its own count. The
    // size has to be read before the lists are cleared.
    if (!droppedRows_.empty() && rooms && rooms->InRoom() && rooms->IsMasterClient())
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->SendCustomEvent("MPTimeOutPlayers",
                                       AnalyticsData{{"MPTimeOutPlayerCount", static_cast<std::int64_t>(droppedRows_.size())}});
    rows_.clear();
    droppedRows_.clear();
    // A barrier left half way must not go on in the next race.
    shouldRefreshMPUI_ = false;
    handleOnActivateScene_ = false;
    isWaitingToActivateScene_ = isWaitingToSpawnCar_ = isWaitingToStartRace_ = false;
}

void LoadingScreenUI::OnActiveSceneChanged(platform::Scene*, platform::Scene&) {
    // Scene changes that the barrier did not ask for are ignored. The flag is taken down at once,
    // so one arming publishes one `Activated`.
    if (!handleOnActivateScene_) return;
    handleOnActivateScene_ = false;
    if (PhotonManager* rooms = PhotonManager::Instance()) SetOwnStage(*rooms, LoadingState::Activated);
}
