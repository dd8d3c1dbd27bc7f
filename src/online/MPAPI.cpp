/*
 * Sorts a newly created car into one of three paths: offline, the local player's own car online,
 * or a copy of another player's car. OnCreate settles the offline case at once; online it silences
 * the input and starts the HandleUpdateCheck routine, which waits until the owner can be known.
 * That routine calls SetUpRemoteCar for a copy, and both online paths end in Finish, which
 * destroys the component. The four private handles are passed to the component checks first, and
 * the later steps work through them.
 */
#include "online/MPAPI.h"

#include <optional>
#include <string>
#include <variant>

#include "ai/KALDCarControllerAI.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/util/ComponentHelpers.h"
#include "core/util/EnumHelpers.h"
#include "online/AIAPI.h"
#include "online/CarSmoothing.h"
#include "online/NetworkIdentity.h"
#include "online/PhotonManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/car_kit/CarKit.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/routines/Routine.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/DirtScript.h"
#include "protocol/RoomProtocol.h"
#include "race/KALDManager.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDPlaceCars.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/StandardCarInput.h"
#include "vehicle/ThrottleInputOverride.h"

using VOQ::Util::Helpers::ComponentHelpers;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

/// An integer property within [0, limit); a missing, mistyped or out-of-range one is none.
std::optional<int> IndexProperty(const protocol::RoomProperties& properties, std::string_view key, int limit) {
    const auto found = properties.find(std::string(key));
    if (found == properties.end()) return std::nullopt;
    // The stored type must be exactly std::int32_t, since get_if gives null for another
    // alternative even if it holds a number. With a limit of 4, a value of 3 passes, while 4 and
    // -1 give none.
    const auto* value = std::get_if<std::int32_t>(&found->second);
    if (!value || *value < 0 || *value >= limit) return std::nullopt;
    return *value;
}

// With no application manager the car counts as offline, which leads OnCreate to strip its network
// parts.
bool Online() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
}

}  // namespace

void MPAPI::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, BodyCollider);
    ComponentHelpers::CheckArrayReferenceSet(this, WheelColliders);
    ComponentHelpers::CheckComponentExists(this, _dirtScript);
    ComponentHelpers::CheckComponentExists(this, _networkIdentity);
    ComponentHelpers::CheckComponentExists(this, _carSmoothing);
    ComponentHelpers::CheckComponentExists(this, _carControllerAiInstance);

    // The offline path returns before the layer change, the load protection and the input lock, so
    // an ordinary car keeps its own settings. It enables the dirt itself because Finish does not
    // run here.
    if (!Online()) {
        _dirtScript->SetEnabled(true);
        GetWorld().Destroy(*_carSmoothing);
        GetWorld().Destroy(*_networkIdentity);
        GetWorld().Destroy(*this);
        return;
    }
    for (const platform::Handle<platform::SceneObject>& wheel : WheelColliders)
        if (wheel) wheel->SetLayer(MP_COLLISION_LAYER_INDEX);
    // BodyCollider is dereferenced without a test, so the template must have set it; an empty
    // wheel handle is skipped above.
    BodyCollider->Owner().SetLayer(MP_COLLISION_LAYER_INDEX);
    // The waits in the routine may span a scene change, which would otherwise take the car with
    // it. Finish later hands the car to whichever scene is active by then.
    Owner().KeepAcrossLoads();
    KeepInputOff();
    GetWorld().GetScheduler().Run(*this, HandleUpdateCheck());
}

void MPAPI::KeepInputOff() {
    // Until the set-up knows whose car this is, nothing on this client may drive it: the
    // local player's own car is handed its controls by the grid spawner later.
    if (auto* standard = Owner().GetComponent<StandardCarInput>()) standard->SetEnabled(false);
    // Just the flag is cleared and the hub stays enabled; SetUpRemoteCar disables the whole hub,
    // but for copies alone.
    if (auto* hub = Owner().GetComponent<KALDCarControllInput>()) hub->carPilot = false;
    // Zeroing the kit drops any steer or throttle it already holds, which would otherwise keep
    // acting after the input sources stop.
    if (auto* kit = Owner().GetComponent<platform::CarKit>()) {
        kit->SetSteer(0.f);
        kit->SetThrottle(0.f);
    }
}

platform::Routine MPAPI::HandleUpdateCheck() {
    // The room's objects name the car's owner as soon as they have built it.
    co_await platform::NextFrame();
    // A car without an identity takes the same path as another player's copy, since ownership
    // cannot be confirmed.
    const NetworkIdentity* identity = _networkIdentity.Get();
    if (identity && identity->IsMine()) {
        co_await platform::Seconds(OWN_CAR_WAIT);
    } else {
        while (!KALDPlaceCars::Instance()) co_await platform::Seconds(SPAWNER_POLL);
        // The first look for the spawner comes without a wait. If the third look finds it, about
        // 0.25 + 0.25 + 0.2 = 0.7 s pass before the set-up. The polling has no time limit.
        co_await platform::Seconds(REMOTE_SETUP_WAIT);
        SetUpRemoteCar();
    }
    Finish();
}

void MPAPI::SetUpRemoteCar() {
    platform::SceneObject& car = Owner();
    KALDCarControllerAI* driver = _carControllerAiInstance.Get();
    if (driver) {
        driver->SetEnabled(true);
        // Righting a flipped car is its owner's business; here it would only fight the smoothing.
        driver->respawn = false;
    }
    if (auto* body = car.GetComponent<platform::Rigidbody>()) {
        // A kinematic body is not moved by forces or collisions, so physics does not pull the car
        // away from the position the smoothing gives it.
        body->SetIsKinematic(true);
        // Drawn where the smoothing puts it each frame, not between physics steps.
        body->SetInterpolation(platform::BodyInterpolation::None);
    }
    if (auto* tracker = car.GetComponent<KALDNavigateTWaypoints>()) {
        tracker->SetEnabled(true);
        tracker->SetManager(KALDManager::Instance());
    }
    if (auto* hub = car.GetComponent<KALDCarControllInput>()) hub->SetEnabled(false);
    if (auto* kit = car.GetComponent<platform::CarKit>()) kit->SetEnabled(false);
    if (auto* bands = car.GetComponent<ThrottleInputOverride>()) bands->SetEnabled(false);
    if (auto* adapter = car.GetComponent<KALDCarControllInputPelko>()) GetWorld().Destroy(*adapter);

    // The spawner is looked up again because it may have gone during the wait. It receives the
    // driver, possibly null, before the name and grid slot below are filled in.
    if (KALDPlaceCars* spawner = KALDPlaceCars::Instance()) spawner->RegisterNewCar(driver, true);

    const NetworkIdentity* identity = _networkIdentity.Get();
    const platform::RoomPlayer* owner = identity ? identity->OwnerPlayer() : nullptr;
    if (owner && driver) {
        const int drivers = EnumHelpers::GetLength<GameConstants::Driver>();
        // The skin's name is a first choice that a non-empty nick name replaces further down;
        // OnCarCreated, called in between, still finds this one.
        if (const auto skin = IndexProperty(owner->properties, PhotonManager::DRIVER_KEY, drivers))
            driver->driverName = EnumHelpers::Name(static_cast<GameConstants::Driver>(*skin));
        // Valid slots run from 0 to ROOM_MAX_PLAYERS - 1; with anything else the driver keeps the
        // grid position it had.
        const int slots = static_cast<int>(protocol::ROOM_MAX_PLAYERS);
        if (const auto slot = IndexProperty(owner->properties, PhotonManager::GRID_POSITION_KEY, slots)) driver->myGridPosition = *slot;
    }
    KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance();
    if (assistant) assistant->OnCarCreated(car, false);
    if (owner && !owner->nickName.empty()) {
        car.SetName(owner->nickName);
        if (driver) driver->driverName = owner->nickName;
        // The name tag reads the owner's name from the start, not the skin's driver.
        if (auto* facade = car.GetComponent<AIAPI>()) facade->ShortenName();
    }
    // Position handling starts after the body became kinematic and the kit was disabled, so two
    // movers do not compete for the car.
    if (CarSmoothing* smoothing = _carSmoothing.Get()) smoothing->SetShouldHandlePosition(true);
    if (assistant)
        for (platform::AudioSource* source : car.GetComponentsInChildren<platform::AudioSource>(true))
            assistant->OnAudioSourceCreated(*source);
}

// The active scene is read now, after the waits, rather than at creation. Destroying the component
// comes last because the steps before it use its handles.
void MPAPI::Finish() {
    if (platform::Scene* active = GetWorld().ActiveScene()) Owner().MoveToScene(*active);
    if (DirtScript* dirt = _dirtScript.Get()) dirt->SetEnabled(true);
    GetWorld().Destroy(*this);
}
