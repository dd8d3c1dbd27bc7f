/*
 * Samples the reset key per frame and everything else per physics step, then writes the kit.
 * ReadPedals picks one source for the pedals; ForwardAndReverse then reinterprets the pair by
 * forward speed, a negative throttle meaning drive backwards. `m_doReset` carries the key press
 * from frame to step.
 */
#include "vehicle/StandardCarInput.h"

#include "platform/car_kit/CarKit.h"
#include "platform/scene/SceneObject.h"
#include "vehicle/CF2VOQManager.h"
#include "vehicle/InputAxes.h"

using platform::math::Clamp;

void StandardCarInput::OnEnable() {
    // A target that is already set is kept.
    if (!target) target = Owner().GetComponent<platform::CarKit>();
}

void StandardCarInput::OnFrame() {
    // Latched because a key press shows for one frame, which may contain no physics step.
    if (target && InputAxes::GetKeyDown(resetVehicleKey)) m_doReset = true;
}

void StandardCarInput::OnPhysicsStep() {
    platform::CarKit* kit = target.Get();
    if (!kit) return;
    const float steer = Clamp(InputAxes::GetAxis(steerAxis), -1.f, 1.f);
    const float handbrake = Clamp(InputAxes::GetAxis(handbrakeAxis), 0.f, 1.f);
    const Pedals pedals = ForwardAndReverse(ReadPedals(), kit->ForwardSpeed());
    kit->SetSteer(steer);
    kit->SetThrottle(pedals.throttle);
    kit->SetBrake(pedals.brake);
    kit->SetHandbrake(handbrake);
    if (m_doReset) {
        kit->ResetOntoWheels();
        m_doReset = false;
    }
}

StandardCarInput::Pedals StandardCarInput::ReadPedals() const {
    if (throttleAndBrakeInput == ThrottleAndBrakeInput::SeparateAxes)
        return {Clamp(InputAxes::GetAxis(throttleAxis), 0.f, 1.f), Clamp(InputAxes::GetAxis(brakeAxis), 0.f, 1.f)};
    // A connected controller replaces the single axis altogether, and its throttle obeys the same
    // band limits.
    if (const CF2VOQManager* devices = CF2VOQManager::Instance(); devices && devices->IsControllerConnected())
        return {Clamp(devices->ThrottelInput(), MinThrottle, MaxThrottle), devices->BrakeInput()};
    const float axis = InputAxes::GetAxis(throttleAndBrakeAxis);
    // One axis serves both pedals: with MinThrottle 0, an axis of -0.4 gives throttle 0 and brake
    // 0.4.
    return {Clamp(axis, MinThrottle, MaxThrottle), Clamp(-axis, 0.f, 1.f)};
}

StandardCarInput::Pedals StandardCarInput::ForwardAndReverse(Pedals pedals, float forwardSpeed) const {
    if (!continuousForwardAndReverse) {
        if (InputAxes::GetKey(platform::Key::LeftControl) || InputAxes::GetKey(platform::Key::RightControl)) return {-pedals.brake, 0.f};
        return pedals;
    }
    if (forwardSpeed > STANDSTILL) return pedals;
    // Brake is tested before throttle, so pressing both at standstill reverses: brake 0.6 gives
    // throttle -0.6 and brake 0.
    if (pedals.brake > STANDSTILL) return {-pedals.brake, 0.f};
    if (pedals.throttle <= STANDSTILL) return {0.f, 0.f};
    // Rolling at -3 m/s, a throttle of 0.5 becomes brake 0.5; from -0.1 m/s up it drives forwards
    // again.
    if (forwardSpeed < -STANDSTILL) return {0.f, pedals.throttle};
    return {pedals.throttle, 0.f};
}
