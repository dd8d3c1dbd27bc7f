/*
 * Connects the race's events to the driver roster, preferences, online room, display and audio.
 * Enabling subscribes the handlers to the spawner, the sound controller, the standings keeper and
 * the room manager, and disabling removes the same set. OnCarCreated fills OtherPlayers, which the
 * race start, the position lookup and the leave handling read later, so a car never announced
 * there is unknown to them. The display, audio manager and spawner are looked up at each use, and
 * their step is skipped when they are absent.
 */
#include "race/KALDManagerVOQAssistant.h"

#include <algorithm>
#include <exception>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/VOQDriver.h"
#include "core/log/VOQDebug.h"
#include "online/AIAPI.h"
#include "online/PhotonManager.h"
#include "online/PlayerAPI.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Format.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/scene/SceneObject.h"
#include "presentation/CarVisuals.h"
#include "presentation/KALDSoundController.h"
#include "race/KALDManager.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/shell/UIManager.h"

using VOQ::Log::VOQDebug;

namespace {

InGameScreenUI* Display() {
    const UIManager* ui = UIManager::Instance();
    return ui ? ui->InGameScreenUIInstance.Get() : nullptr;
}

// The class of the car being raced; the first class when the record names none.
GameConstants::CarTypes CarClass() {
    // Both a missing application and a throwing lookup end in WingedCar, so callers get a usable
    // class and no exception from the lookup reaches the spawner's event.
    const ApplicationManager* application = ApplicationManager::Instance();
    if (!application) return GameConstants::CarTypes::WingedCar;
    try {
        return application->CurrentSelectedCar();
    } catch (const std::exception& error) {
        VOQDebug::LogError(error.what());
        return GameConstants::CarTypes::WingedCar;
    }
}

}  // namespace

void KALDManagerVOQAssistant::OnCreate() {
    VOQSingleton::OnCreate();
    manager_ = platform::Handle<KALDManager>(VOQ::Util::Helpers::ComponentHelpers::CheckComponentExists<KALDManager>(this));
}

void KALDManagerVOQAssistant::OnEnable() {
    KALDPlaceCars::OnCarCreated.Add(this, &KALDManagerVOQAssistant::OnCarCreated);
    KALDSoundController::OnAudioSourceCreated.Add(this, &KALDManagerVOQAssistant::OnAudioSourceCreated);
    // The keeper is remembered rather than looked up again, so OnDisable unsubscribes from the
    // very object subscribed to here. Without a keeper at this moment, countdown and race start
    // stay unheard until the next enable.
    keeper_ = platform::Handle<KALDStatistics>(KALDStatistics::Instance());
    if (KALDStatistics* keeper = keeper_.Get()) {
        keeper->onInitialCounting.Add(this, &KALDManagerVOQAssistant::OnCountdown);
        keeper->onRaceStart.Add(this, &KALDManagerVOQAssistant::OnRaceStart);
    }
    PhotonManager::OnOtherPlayerLeftEvent.Add(this, &KALDManagerVOQAssistant::OnOtherPlayerLeft);
}

void KALDManagerVOQAssistant::OnDisable() {
    KALDPlaceCars::OnCarCreated.Remove(this, &KALDManagerVOQAssistant::OnCarCreated);
    KALDSoundController::OnAudioSourceCreated.Remove(this, &KALDManagerVOQAssistant::OnAudioSourceCreated);
    PhotonManager::OnOtherPlayerLeftEvent.Remove(this, &KALDManagerVOQAssistant::OnOtherPlayerLeft);
    // The handle is empty when no keeper was found on enabling; there is then nothing to
    // unsubscribe from.
    if (KALDStatistics* keeper = keeper_.Get()) {
        keeper->onInitialCounting.Remove(this, &KALDManagerVOQAssistant::OnCountdown);
        keeper->onRaceStart.Remove(this, &KALDManagerVOQAssistant::OnRaceStart);
    }
    keeper_.Reset();
}

void KALDManagerVOQAssistant::OnCarCreated(platform::SceneObject& car, bool isPlayer) {
    const GameConstants::CarTypes carClass = CarClass();
    // With dirt off no car throws clods, so none gets dirty.
    const ApplicationManager* application = ApplicationManager::Instance();
    if (auto* effects = car.GetComponent<platform::CarKitEffects>()) effects->SetDirtOn(!application || application->IsDirtOn());
    // The player's car returns early and never enters OtherPlayers, so the position lookup and the
    // leave handling cannot find it.
    if (isPlayer) {
        PlayerAPI& player = car.AddComponent<PlayerAPI>();
        const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
        const GameConstants::Driver driver =
            preferences ? preferences->Prefs.Cars.GetDriverForCarType(carClass) : GameConstants::HOUSE_DRIVER;
        if (CarVisuals* visuals = player.PlayerCarVisuals.Get()) visuals->SetSkin(GameConstants::GetDriverResource(driver, carClass));
        return;
    }
    AIAPI& facade = car.AddComponent<AIAPI>();
    KALDCarControllerAI* driver = car.GetComponent<KALDCarControllerAI>();
    // A facade that failed its own wiring still names its car for the room's leavers.
    if (!facade.CarControllerAiInstance) facade.CarControllerAiInstance = platform::Handle<KALDCarControllerAI>(driver);
    if (InGameScreenUI* display = Display()) display->AddTracker(facade);
    // The profile is looked up by driver name and decides both the displayed name and the skin. A
    // car without a controller takes the same path as one with an unknown name.
    const VOQDriver* profile = driver ? GameConstants::GetDriverData(std::string_view(driver->driverName)) : nullptr;
    if (profile) {
        car.SetName(profile->RealName);
        facade.ShortenName();
    } else {
        car.SetName(NO_PROFILE_NAME);
    }
    // A driver name that is no roster driver's gets the house driver's skin.
    const GameConstants::Driver skinOf = profile ? profile->DriverRef : GameConstants::HOUSE_DRIVER;
    if (CarVisuals* visuals = facade.AICarVisuals.Get()) visuals->SetSkin(GameConstants::GetDriverResource(skinOf, carClass));
    // Added last, once the facade has its controller, name and skin.
    OtherPlayers.emplace_back(&facade);
}

void KALDManagerVOQAssistant::OnCountdown(int value) {
    // Counts below 1 have no image. A count of 3 shows image 2, and a count of 1 shows image 0
    // along with the controls.
    if (value < 1) return;
    if (value == 1) {
        VOQDebug::Log("Showing controls now.", this);
        if (PlayerAPI* player = PlayerAPI::Instance()) player->SetPreferredControls();
    }
    if (InGameScreenUI* display = Display()) display->UpdateCountdownValue(value - 1);
}

void KALDManagerVOQAssistant::OnRaceStart() {
    for (const platform::Handle<AIAPI>& facade : OtherPlayers)
        if (facade) facade->ShortenName();
    if (InGameScreenUI* display = Display()) display->HideCountdown();
}

// The scan runs in announcement order and skips facades that are gone. The player's own position
// gives null, as does one no car holds.
AIAPI* KALDManagerVOQAssistant::GetPlayerAtPosition(int position) const {
    for (const platform::Handle<AIAPI>& facade : OtherPlayers)
        if (facade && facade->RacePosition() == position) return facade.Get();
    return nullptr;
}

void KALDManagerVOQAssistant::OnOtherPlayerLeftRoom(const std::string& nickName, const std::map<std::string, float>& customProperties) {
    // The scan does not stop at a match, so with duplicate nick names the car announced last is
    // the one chosen. An entry whose facade or controller is gone is never chosen, which lets the
    // code below use both unchecked.
    auto leaving = OtherPlayers.end();
    for (auto entry = OtherPlayers.begin(); entry != OtherPlayers.end(); ++entry) {
        const KALDCarControllerAI* driver = *entry ? (*entry)->CarControllerAiInstance.Get() : nullptr;
        if (driver && driver->GetDriverName() == nickName) leaving = entry;
    }
    if (leaving == OtherPlayers.end()) return;
    KALDCarControllerAI* car = (*leaving)->CarControllerAiInstance.Get();
    const auto totalTime = customProperties.find("TRT");
    const auto bestLap = customProperties.find("BLT");
    // Both times are needed: with only one of them the player counts as not finished and the car
    // is removed. A finished car stays in the race and in OtherPlayers.
    if (totalTime != customProperties.end() && bestLap != customProperties.end()) {
        VOQDebug::LogWarning(platform::Format("Player {0} left room after finishing race in {1} with a best lap of {2}. ",
                                              car->GetDriverName(), totalTime->second, bestLap->second),
                             this);
        return;
    }
    VOQDebug::LogWarning(platform::Format("Player {0} left room. Removing from active drivers.", car->GetDriverName()), this);
    // The car goes to the spawner before its entry is erased. The iterator comes from the scan
    // above, so nothing may add to or remove from OtherPlayers in between.
    if (KALDPlaceCars* spawner = KALDPlaceCars::Instance()) spawner->RemoveCar(car);
    OtherPlayers.erase(leaving);
}

void KALDManagerVOQAssistant::OnOtherPlayerLeft(const platform::RoomPlayer& player) {
    std::map<std::string, float> times;
    // A property that is missing or not a float is left out of the map, which the finish test then
    // reads as absent. The two constants must spell the same keys that test looks up.
    for (const std::string_view key : {PhotonManager::TOTAL_RACE_TIME_KEY, PhotonManager::BEST_LAP_TIME_KEY})
        if (const std::optional<float> time = PhotonManager::FloatProperty(player.properties, key)) times[std::string(key)] = *time;
    OnOtherPlayerLeftRoom(player.nickName, times);
}

void KALDManagerVOQAssistant::OnAudioSourceCreated(platform::AudioSource& audioSource) {
    // Without an audio manager the source keeps the output it already has.
    if (const AudioManager* audio = AudioManager::Instance()) audioSource.SetOutput(audio->SFXVehicleChannel());
}
