/*
 * Runs a hidden panel of test actions over the game. While the component is enabled its buttons
 * are bound to the action methods, and each frame reads the open key and the touch gesture, which
 * both end in ToggleDebugUI. That method is the one place where the panel's visibility and the
 * race's pause change together, so actions that close the panel go through it by way of Hide. The
 * actions themselves hand the work to the game's managers, checking first that these exist.
 */
#include "ui/debug/DebugUIManager.h"

#include <string>

#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/PlayerStatisticsManager.h"
#include "core/RateAppManager.h"
#include "core/log/VOQDebug.h"
#include "core/log/VOQDebugManager.h"
#include "online/LeaderboardManager.h"
#include "online/MPAPI.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Format.h"
#include "platform/physics/MeshCollider.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/Text.h"
#include "ui/shell/CustomerSupportRequest.h"

using VOQ::Log::VOQDebug;
using VOQ::Log::VOQDebugManager;

namespace {

// A handle that yields no button is passed over, so a layout may leave the button out.
void SetInteractable(const platform::Handle<platform::Button>& button, bool interactable) {
    if (platform::Button* target = button.Get()) target->SetInteractable(interactable);
}

}  // namespace

// ---- wiring ----

void DebugUIManager::OnEnable() {
    Listen(true);
}

void DebugUIManager::OnDisable() {
    Listen(false);
}

// Adding and removing share one list of buttons, so the two cannot drift apart: a new button needs
// a single line here. The guard makes a repeated call with the same value do nothing, which keeps
// an action from being bound twice and running twice per click.
void DebugUIManager::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    const auto click = [&](const platform::Handle<platform::Button>& button, void (DebugUIManager::*action)()) {
        platform::Button* target = button.Get();
        // Buttons absent from the layout are skipped. The handles must be set before the component
        // is enabled, as one filled in later is not bound until the next enable.
        if (!target) return;
        if (on)
            target->onClick.Add(this, action);
        else
            target->onClick.Remove(this, action);
    };
    click(DebugUI_Close, &DebugUIManager::ToggleDebugUI);
    click(SetToAutoPilotButton, &DebugUIManager::SetToAutoPilot);
    click(DeletePlayerDataButotn, &DebugUIManager::DeletePlayerData);
    click(SendLogsButton, &DebugUIManager::SendLogs);
    click(PlayerPrefsLoad, &DebugUIManager::LoadPlayerPrefs);
    click(PlayerPrefsSave, &DebugUIManager::SavePlayerPrefs);
    click(PlayerStatsLoad, &DebugUIManager::LoadPlayerStats);
    click(PlayerStatsSave, &DebugUIManager::SavePlayerStats);
    click(AddMinutesPlayedButton, &DebugUIManager::AddMinutesPlayed);
    click(AddMpRankButton, &DebugUIManager::AddMpRank);
    click(StoreRatingButton, &DebugUIManager::ShowStoreRating);
    click(ForceNoInternetButton, &DebugUIManager::ForceNoInternet);
}

void DebugUIManager::OnFirstFrame() {
    // This build shows the auto-pilot alone; the other actions stay for tools and tests.
    for (const platform::Handle<platform::Button>* hidden :
         {&DeletePlayerDataButotn, &SendLogsButton, &PlayerPrefsLoad, &PlayerPrefsSave, &PlayerStatsLoad, &PlayerStatsSave,
          &AddMinutesPlayedButton, &AddMpRankButton, &StoreRatingButton, &ForceNoInternetButton})
        if (platform::Button* button = hidden->Get()) button->Owner().SetActive(false);
    // The panel starts closed whatever state the layout left its root in. This is set directly
    // rather than through ToggleDebugUI, which would also touch the pause state.
    _showUI = false;
    if (platform::SceneObject* root = DebugUI_Blocker.Get()) root->SetActive(false);
    _validTouches = 0;
    _elapsedTimeSinceFirstTouch = 0.f;
}

// ---- opening ----

void DebugUIManager::OnFrame() {
    const platform::Input* input = GetWorld().GetService<platform::CanvasInput>().GetInput();
    if (!input) return;
    if (input->GetKeyDown(OPEN_KEY)) ToggleDebugUI();
    // Real time: an open panel freezes the race's clock, and the gesture must still close it.
    ReadGesture(*input, GetWorld().GetTime().unscaledDeltaTime);
    // Rebuilt each frame while the panel is open, because the ping, the room and the player count
    // can change under it.
    if (_showUI)
        if (platform::Text* text = PhotonDebugText.Get()) text->SetText(NetworkText());
}

void DebugUIManager::ReadGesture(const platform::Input& input, float frameTime) {
    const std::vector<platform::Touch>& touches = input.Touches();
    // The count must match exactly: a third or a fifth finger state alike clears the held time, so
    // lifting one finger also ends the wait that follows a toggle.
    if (static_cast<int>(touches.size()) != GESTURE_TOUCHES) {
        _elapsedTimeSinceFirstTouch = 0.f;
        return;
    }
    // Read each frame rather than once, so a resized window keeps its corners.
    const platform::IVec2 screen = GetWorld().GetService<platform::CanvasInput>().DrawableSize();
    const float width = static_cast<float>(screen.x), height = static_cast<float>(screen.y);
    _validTouches = 0;
    // Counts the fingers in the two right-hand corners. On a 1920 × 1080 screen these begin at
    // about x = 1536 and take y up to 216 or from 864, so the test is the same whichever way the y
    // axis points.
    for (const platform::Touch& touch : touches) {
        const bool right = touch.position.x >= width * (1.f - TOUCH_AREA_PERCENTAGE);
        const bool topOrBottom =
            touch.position.y <= height * TOUCH_AREA_PERCENTAGE || touch.position.y >= height * (1.f - TOUCH_AREA_PERCENTAGE);
        if (right && topOrBottom) ++_validTouches;
    }
    // With four fingers down but not exactly two of them in the corners, the held time stands
    // still; it is neither advanced nor cleared.
    if (_validTouches != GESTURE_CORNER_TOUCHES) return;
    _elapsedTimeSinceFirstTouch += frameTime;
    if (_elapsedTimeSinceFirstTouch > TIME_TO_SHOW_DEBUG_UI) {
        ToggleDebugUI();
        // Starting below zero adds the rearm time to the normal hold: if the fingers stay down,
        // the next toggle comes after 2 + 0.4 = 2.4 s. Without it the panel would flip again every
        // 0.4 s.
        _elapsedTimeSinceFirstTouch = -GESTURE_REARM;
    }
}

void DebugUIManager::ToggleDebugUI() {
    _showUI = !_showUI;
    if (platform::SceneObject* root = DebugUI_Blocker.Get()) root->SetActive(_showUI);
    // Filled at once on opening, so callers other than OnFrame also show current text rather than
    // what was left from last time.
    if (_showUI)
        if (platform::Text* text = PhotonDebugText.Get()) text->SetText(NetworkText());
    // Only a race has a player's car, so in the menus the panel opens without touching the pause
    // state.
    if (PlayerAPI::Instance())
        if (ApplicationManager* application = ApplicationManager::Instance()) application->SetIsPaused(_showUI);
}

void DebugUIManager::Hide() {
    // ToggleDebugUI would open a closed panel, and the actions can also be called by tests and
    // tools while it is closed.
    if (_showUI) ToggleDebugUI();
}

std::string DebugUIManager::NetworkText() const {
    const PhotonManager* rooms = PhotonManager::Instance();
    const std::string environment = platform::Format("Environment: {0}", GameConstants::ENVIRONMENT);
    // Handled first, so the code below can rely on a manager that is in a room or in a lobby.
    if (!rooms || (!rooms->InRoom() && !rooms->InLobby())) return "Not Connected To Network\n" + environment;
    std::string text;
    // The room is tested before the lobby, so it wins if both hold, and the current room is read
    // only while there is one.
    if (rooms->InRoom()) {
        const VOQRaceRoom& room = rooms->CurrentRaceRoom();
        text = platform::Format("Network Room: {0}", room.ID) + "\n";
        if (rooms->IsMasterClient()) text += "Master Client\n";
    } else {
        text = platform::Format("Network Lobby: {0} rooms\nPlayers online: {1}", rooms->RoomsCount(), rooms->PlayersOnline()) + "\n";
    }
    // The room service has one region: wherever the backend runs it.
    text += platform::Format("Ping: {0}", rooms->GetCurrentPing()) + "\nRegion: none\n" + environment;
    return text;
}

// ---- actions ----

bool DebugUIManager::IsAutoPilot() const {
    const PlayerAPI* player = PlayerAPI::Instance();
    return player && player->IsAutoPilot();
}

void DebugUIManager::SetToAutoPilot() {
    PlayerAPI* player = PlayerAPI::Instance();
    if (!player) return;
    // The car, not the panel, holds the state: every race starts with the player driving.
    player->SetAutoPilot(!player->IsAutoPilot());
    // The player's car, and the same parts of the other cars, leave the cars' shared
    // collision layer for the networked cars' one, so a car on auto-pilot is set apart.
    // The move is made on every press and never undone.
    const int layer = MPAPI::MP_COLLISION_LAYER_INDEX;
    // The player's own colliders are moved first; the last of them then supplies the object name
    // by which the matching parts of the other cars are found.
    const std::vector<platform::MeshCollider*> own = player->Owner().GetComponentsInChildren<platform::MeshCollider>(true);
    for (platform::MeshCollider* collider : own) collider->Owner().SetLayer(layer);
    // Without colliders there is no name to match, and back() on an empty vector is undefined. The
    // search over the whole world meets the player's own part again, which merely sets the same
    // layer twice.
    if (!own.empty()) {
        const std::string part = own.back()->Owner().Name();
        for (platform::MeshCollider* collider : GetWorld().FindAll<platform::MeshCollider>(true))
            if (collider->Owner().Name() == part) collider->Owner().SetLayer(layer);
    }
    // Closing goes through ToggleDebugUI, so a race paused by the panel resumes with the new
    // driver.
    Hide();
}

void DebugUIManager::DeletePlayerData() {
    // The three stores are handled independently: a missing manager skips its own part and leaves
    // the others to run.
    if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->DeleteStatistics();
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->DeletePlayerSettingsFile();
    if (PersistentData* data = PersistentData::Current(); data && data->KeyValues()) {
        data->KeyValues()->DeleteAll();
        // Saved after the deletion, so that what is written is the emptied store.
        data->SaveKeyValues();
    }
    VOQDebug::LogWarning("Debug: the player's statistics, preferences and saved values are deleted.");
    Hide();
}

void DebugUIManager::SendLogs() {
    VOQDebugManager* logs = VOQDebugManager::Instance();
    if (!logs) {
        VOQDebug::LogWarning("Debug: there is no log manager to send the log.");
        return;
    }
    // Default preferences stand in when there is no manager, so the log can still be sent; a
    // missing account id or e-mail goes into the body as empty text.
    PlayerPreferences prefs;
    if (const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) prefs = preferences->Prefs;
    ApplicationManager* application = ApplicationManager::Instance();
    const std::string subject = application ? CustomerSupportRequest::Subject(application->AppVersion(), application->DeviceName())
                                            : CustomerSupportRequest::Subject({}, {});
    const std::string body = CustomerSupportRequest::Body(prefs.Settings.PlayerName, prefs.Settings.PlayFabId.value_or(""),
                                                          prefs.Settings.PlayerContactEmail.value_or(""), DEBUG_COMMENT);
    logs->SendLogs(CustomerSupportRequest::Build(prefs, CustomerSupportRequest::ServiceUrl(), subject, body), nullptr, nullptr);
    SetInteractable(SendLogsButton, false);
    // The earlier unlock is cancelled before a new one is set. Otherwise, with sends at 0 s and 10
    // s, the first timer would free the button at 15 s instead of 25 s.
    GetWorld().GetScheduler().Kill(sendLogsUnlock_);
    // The callback keeps a copy of the handle and resolves it only when it fires, so a button that
    // has gone by then is skipped.
    const platform::Handle<platform::Button> button = SendLogsButton;
    sendLogsUnlock_ = GetWorld().GetScheduler().CallDelayed(*this, SEND_LOGS_LOCK_TIME, [button] {
        if (platform::Button* target = button.Get()) target->SetInteractable(true);
    });
}

void DebugUIManager::LoadPlayerPrefs() {
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->LoadPlayerPrefs();
}

void DebugUIManager::SavePlayerPrefs() {
    if (PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance()) preferences->SaveToDisk();
}

void DebugUIManager::LoadPlayerStats() {
    if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->LoadPlayerStatistics();
}

void DebugUIManager::SavePlayerStats() {
    if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->SavePlayerStatsChangesForced();
}

void DebugUIManager::AddMinutesPlayed() {
    PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance();
    if (!statistics) return;
    // Changed in memory and then saved at once, so the added minutes do not wait for a later save.
    statistics->Statistics.MinutesPlayed += ADDED_MINUTES;
    statistics->SavePlayerStatsChangesForced();
}

void DebugUIManager::AddMpRank() {
    if (LeaderboardManager* boards = LeaderboardManager::Instance()) boards->AddLeaderboardRankXP(ADDED_RANK_POINTS);
    // Closes the panel whether or not there was a leaderboard manager to take the points.
    Hide();
}

void DebugUIManager::ShowStoreRating() {
    if (RateAppManager* rating = RateAppManager::Instance()) rating->ShowRateApp(true);
}

void DebugUIManager::ForceNoInternet() {
    // FindService can return null, unlike the reference from GetService, so a world without a
    // backend client is tolerated here.
    if (platform::BackendClient* backend = GetWorld().FindService<platform::BackendClient>()) backend->ForceUnreachable();
}
