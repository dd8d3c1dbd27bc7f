#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "vehicle/StepOrder.h"

namespace platform {
class CarKit;
class Transform;
}  // namespace platform

class KALDCarControllerAI;
class KALDCarControllInput;
class StandardCarInput;

/// The kit adapter: hands the input hub's requests to the vehicle-physics kit.
///
/// For a car the AI drives it copies, each physics step, the hub's steering and handbrake
/// requests and its latched throttle and brake into the kit; the throttle is negated in
/// reverse or neutral, and until racing is allowed a car without a rolling start is held
/// at throttle 0 and brake 1. For the player's car it only switches the standard input
/// back on, caps the speed in the pit lane and, while a driving aid owns a channel,
/// drives the channels itself. At creation it gives the AI driver the kit's constant
/// physics values. The start release disables it on the player's car.
class KALDCarControllInputPelko : public platform::Component {
public:
    /// Degrees of steering lock the AI plans with on a kit-integrated car.
    static constexpr float KIT_STEER_LOCK = 28.f;
    /// Per physics step, how far a held arrow key moves an aid-path pedal.
    static constexpr float ARROW_PEDAL_STEP = 0.05f;

    int ExecutionOrder() const override { return StepOrder::KIT_ADAPTER; }

    std::vector<platform::Transform*> frontWheels;     ///< handed to the AI driver's front-wheel centre
    platform::Handle<KALDCarControllerAI> carAI;       ///< found on the object when unset
    std::vector<float> kfriction{1.f, 1.f};            ///< friction constants handed to the AI driver
    platform::Handle<platform::CarKit> drivetrain;     ///< the kit; found on the object when unset
    platform::Handle<KALDCarControllInput> carInputs;  ///< the hub; found on the object when unset
    platform::Handle<StandardCarInput> standardInput;  ///< may be absent; found on the object when unset

    StandardCarInput* StandardInput() const { return standardInput.Get(); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    void DriveFromHub(platform::CarKit& kit, const KALDCarControllInput& hub);
    void DrivePlayer(platform::CarKit& kit, const KALDCarControllInput& hub);
    void DriveAids(platform::CarKit& kit, const KALDCarControllInput& hub);

    float airDrag = 0.f;
};
