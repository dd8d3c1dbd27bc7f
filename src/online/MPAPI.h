#pragma once

#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Collider;
class Routine;
class SceneObject;
}  // namespace platform

class CarSmoothing;
class DirtScript;
class KALDCarControllerAI;
class NetworkIdentity;

/// Decides, as its car is created, whether the car takes part in an online race.
///
/// Outside an online race it enables the car's dirt and removes the network parts (the
/// smoothing, the identity and itself), so the car is an ordinary one. Online it puts the
/// car's colliders on the networked cars' layer, keeps the car across the scene load that
/// may still be under way, and starts its set-up: the local player's own car only waits a
/// moment; a copy of another player's car waits for the track's grid spawner, then becomes
/// a remote car (no physics and no input of its own, the race bookkeeping on, its owner's
/// driver skin, grid slot and name, moved by its smoothing). Either way the car then joins
/// the active scene, its dirt is enabled and this component goes.
///
/// A copy is kept off the local player's input from its creation: until its set-up it is
/// a live body for a moment and must not be driven from here. Main thread only.
class MPAPI : public platform::Component {
public:
    static constexpr std::string_view MP_COLLISION_LAYER = "MultiplayerCarCollision";
    /// The object layer of that name: online cars' colliders.
    static constexpr int MP_COLLISION_LAYER_INDEX = 10;
    /// s the set-up waits: before an own car joins the scene, between two looks for the
    /// grid spawner, and from finding it to setting a copy up.
    static constexpr float OWN_CAR_WAIT = 0.25f;
    static constexpr float SPAWNER_POLL = 0.25f;
    static constexpr float REMOTE_SETUP_WAIT = 0.2f;

    /// The kit's four wheels (set by the template).
    std::vector<platform::Handle<platform::SceneObject>> WheelColliders;
    /// The body's collider (set by the template).
    platform::Handle<platform::Collider> BodyCollider;

protected:
    void OnCreate() override;

private:
    platform::Routine HandleUpdateCheck();
    /// Turns a copy of another player's car into a remote car of this race.
    void SetUpRemoteCar();
    /// Hands the car to the active scene, with its dirt on, and removes this component.
    void Finish();
    /// Stops the car's own input and driving aids from reaching the kit.
    void KeepInputOff();

    platform::Handle<DirtScript> _dirtScript;
    platform::Handle<KALDCarControllerAI> _carControllerAiInstance;
    platform::Handle<NetworkIdentity> _networkIdentity;
    platform::Handle<CarSmoothing> _carSmoothing;
};
