#include "core/ApplicationManager.h"

#include <cstdint>

#include "core/GameStorage.h"
#include "core/PersistentData.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/base/DateTime.h"
#include "platform/base/Format.h"
#include "platform/device/DeviceId.h"
#include "platform/device/DeviceInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/widgets/CanvasInput.h"
#include "race/KALDLevelLoadVariables.h"
#include "vehicle/CF2VOQManager.h"

using VOQ::Log::VOQDebug;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

// The device name goes into the log and into support mails, and the device id is the
// guest login's credential: the name carries a fingerprint of the id, never the id.
std::string Fingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[static_cast<std::size_t>(i)] = DIGITS[hash & 0xf];
    return hex;
}

}  // namespace

bool ApplicationManager::IsNotchedScreen(platform::IVec2 pixels) {
    return pixels == platform::IVec2{2688, 1242} || pixels == platform::IVec2{2436, 1125} || pixels == platform::IVec2{1792, 828};
}

void ApplicationManager::OnCreate() {
    VOQSingleton::OnCreate();
    random_.Seed(static_cast<std::uint32_t>(platform::DateTime::Now().second));
    // Unless the scene says otherwise, the screen is what the interface is drawn on.
    if (ScreenPixels == platform::IVec2{0, 0})
        if (const auto* canvas = GetWorld().FindService<platform::CanvasInput>()) ScreenPixels = canvas->DrawableSize();
    isIphoneXPlusSeries_ = IsNotchedScreen(ScreenPixels);
    // The manager owns the race settings record: without one wired by the scene it keeps
    // its own, on its own object, so that it lives as long as the manager.
    if (!KALDLoader) KALDLoader = Owner().GetComponent<KALDLevelLoadVariables>();
    if (!KALDLoader) KALDLoader = &Owner().AddComponent<KALDLevelLoadVariables>();
    // The screen stays awake: the game's window holds off the screen saver while it is open.
}

void ApplicationManager::OnEnable() {
    GetWorld().sceneLoaded.Add(this, &ApplicationManager::OnSceneLoaded);
}

void ApplicationManager::OnDisable() {
    GetWorld().sceneLoaded.Remove(this, &ApplicationManager::OnSceneLoaded);
}

void ApplicationManager::OnSceneLoaded(platform::Scene& scene) {
    isEmptyScene_ = scene.Name().find(GameConstants::EMPTY_SCENE) != std::string::npos;
    const bool menus = isEmptyScene_ || scene.Name().find(GameConstants::BOOTSTRAP_SCENE) != std::string::npos;
    GetWorld().SetTargetFrameRate(menus ? MENU_FRAME_RATE : RACE_FRAME_RATE);
}

void ApplicationManager::WriteBanner() {
    const std::string lineBreak = "\n";
    VOQDebug::LogFormat(
        "{0}{0}********************{0}Name : {1}{0}UTC Now : {2}{0}Platform : {3}{0}Language : {4}{0}Version : "
        "{5}{0}********************{0}{0}",
        lineBreak, DeviceName(), platform::Format("{0:G}", platform::DateTime::UtcNow()), platform::DeviceInfo::PlatformName(),
        platform::DeviceInfo::SystemLanguage(), GameConstants::ENVIRONMENT);
}

std::string ApplicationManager::DeviceName() {
    platform::KeyValueStore* saved = PersistentData::Current() ? PersistentData::Current()->KeyValues() : nullptr;
    if (deviceName_.empty() && saved) deviceName_ = saved->GetString(DEVICE_NAME_PREFS_KEY, "");
    if (!deviceName_.empty()) return deviceName_;

    std::string id;
    if (GameStorage* storage = GameStorage::Current(); storage && storage->Credentials()) {
        std::string error;
        const std::string deviceId = platform::DeviceId::Get(*storage->Credentials(), error);
        if (!deviceId.empty()) id = Fingerprint(deviceId);
    }
    std::string name = platform::Format("{0}_{1}", platform::DeviceInfo::Model(), id);
    if (name.size() > static_cast<std::size_t>(GameConstants::MAX_CHARS_IN_DEVICE_NAME))
        name.resize(static_cast<std::size_t>(GameConstants::MAX_CHARS_IN_DEVICE_NAME));
    if (name.empty()) name = GameConstants::DEFAULT_DEVICE_NAME;
    SetDeviceName(name);
    return deviceName_;
}

void ApplicationManager::SetDeviceName(const std::string& name) {
    deviceName_ = name;
    if (PersistentData* data = PersistentData::Current(); data && data->KeyValues()) {
        data->KeyValues()->SetString(DEVICE_NAME_PREFS_KEY, name);
        data->SaveKeyValues();
    }
}

void ApplicationManager::SetIsPaused(bool paused) {
    isPaused_ = paused;
    if (currentRaceMode_ != GameConstants::RaceType::MultiPlayer) GetWorld().SetTimeScale(paused ? 0.f : 1.f);
    if (paused) return;
    // The pause screen hid the touch rigs and switched the controls off: a resumed race
    // gets the player's own rig back and answers to it again.
    if (PlayerAPI* player = PlayerAPI::Instance()) {
        player->SetPreferredControls();
        if (CF2VOQManager* controls = CF2VOQManager::Instance()) controls->EnableControls();
    }
}

bool ApplicationManager::HasInternet() const {
    const platform::BackendClient* backend = GetWorld().FindService<platform::BackendClient>();
    return backend && backend->Reachability() == platform::BackendReachability::Verified;
}

std::string ApplicationManager::AppVersion() const {
    const PersistentData* data = PersistentData::Current();
    const std::string version = data ? data->Configuration().applicationVersion : GameConfiguration{}.applicationVersion;
    return platform::Format("V {0}_{1}_{2}", version, P4CLTextAsset, GameConstants::ENVIRONMENT.substr(0, 1));
}

bool ApplicationManager::IsDirtOn() const {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.IsDirtOn : PlayerPreferences{}.Settings.IsDirtOn;
}

int ApplicationManager::CurrentLapCount() const {
    return KALDLoader ? KALDLoader->laps : 0;
}

GameConstants::CarTypes ApplicationManager::CurrentSelectedCar() const {
    return EnumHelpers::FromString<GameConstants::CarTypes>(KALDLoader ? KALDLoader->selectedCar : std::string());
}

GameConstants::Tracks ApplicationManager::CurrentSelectedTrack() const {
    return EnumHelpers::FromString<GameConstants::Tracks>(KALDLoader ? KALDLoader->trackToRace : std::string());
}
