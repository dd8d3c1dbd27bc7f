/*
 * Turns a local driver's input into smoothed requests for one car, once per frame. OnFirstFrame
 * looks up the car's components and prepares layouts and filters; afterwards OnFrame picks one
 * reader by control type, which updates Car and passes it to the input hub through WriteHub. The
 * ramps add to the previous frame's values, so Car, the clutch and the pedal members carry state
 * from frame to frame. Touch handlers run outside that path: they store button flags, a steering
 * target and layout state, which CarControllerMobile picks up in its next run. The layout holder
 * at the end is shared through one stored handle.
 */
#include "vehicle/KALDPlayerControls.h"

#include <cmath>
#include <functional>
#include <limits>

#include "ai/KALDCarControllerAI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/widgets/PointerHandler.h"
#include "race/KALDWPManager.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/KALDUITouchSectorEventHandler.h"

using platform::math::Clamp;
using platform::math::Clamp01;

namespace {
// Dividing a frame time by this overflows to infinity, which the clamps turn into full travel in
// one frame. A true 0 would give 0/0, a NaN, whenever the frame time is 0 too.
constexpr float SMALLEST_TIME = std::numeric_limits<float>::denorm_min();  ///< s, stands in for a ramp time of 0
constexpr float TRACTION_SLIP = 0.2f;  ///< drive-wheel slip ratio above which the brake ramps at the traction times

float Shape(float value, float deadZone) {
    return platform::math::Sign(value) * (std::fabs(value) - deadZone) / (1.f - deadZone);
}
}  // namespace

void KALDPlayerControls::OnFirstFrame() {
    platform::SceneObject& owner = Owner();
    body = owner.GetComponent<platform::Rigidbody>();
    const KALDCarControllerAI* ai = owner.GetComponent<KALDCarControllerAI>();
    isAISystemActive = ai && ai->Enabled();
    carInputs = owner.GetComponent<KALDCarControllInput>();
    drivetrain = owner.GetComponent<KALDDrivetrain>();
    Car = car{};
    myTransform = &GetTransform();
    InitializeInputs();
    for (float* time : {&handbrakeTime, &handbrakeReleaseTime, &throttleTime, &throttleReleaseTime, &clutchTime, &clutchReleaseTime,
                        &steerTime, &steerReleaseTime})
        if (*time == 0.f) *time = SMALLEST_TIME;
}

// Null when the index is negative or past the end, which includes an empty list, so callers test
// it. The pointer goes into the vector and dangles once mobileControls is reassigned; fetch it
// anew instead of keeping it.
KALDPlayerControls::KALDMobileControlers* KALDPlayerControls::Layout() {
    if (mobileControlSelected < 0 || std::size_t(mobileControlSelected) >= mobileControls.size()) return nullptr;
    return &mobileControls[std::size_t(mobileControlSelected)];
}

void KALDPlayerControls::InitializeInputs() {
    const KALDCarControllInput* hub = carInputs.Get();
    if (controlType == ControlType::Mobile && hub && hub->carPilot) {
        KALDUIMobileControls* holder = KALDUIMobileControls::Instance(GetWorld());
        if (!holder) return;
        // This copies the layouts, so alpha, touch and filter state changed here stays out of the
        // holder. The handles inside still name the same scene objects.
        mobileControls = holder->mobileControlsLayouts;
        if (KALDMobileControlers* layout = Layout()) {
            if (platform::SceneObject* object = layout->layoutObject.Get()) object->SetActive(true);
            HookLayout(*layout);
        }
    }
    if (KALDMobileControlers* layout = Layout();
        layout && (layout->mobileType == MobileType::AccelerometerX || layout->mobileType == MobileType::AccelerometerY)) {
        const platform::Input* input = platform::Input::Current();
        const platform::Vec3 g = input ? input->Acceleration() : platform::Vec3{0.f, -1.f, 0.f};
        // The filter starts at the current reading. Starting from 0, the default factor of (1/60)
        // / 1, about 0.017 per call, would make the steering creep towards the real tilt over
        // several seconds.
        layout->lowPassValue = layout->mobileType == MobileType::AccelerometerX ? g.x : g.y;
        // Worked out only here for layouts, so a later change of the interval or kernel width has
        // no effect until this runs again. Shaped, in contrast, recomputes its factor on each
        // call.
        layout->LowPassFilterFactor = layout->AccelerometerUpdateInterval / layout->LowPassKernelWidthInSeconds;
    }
    // The old control type counts as analogue only when a hub exists and its digital flag is off,
    // the same choice that OnFrame makes.
    const bool analogue =
        controlType == ControlType::Analogue || (controlType == ControlType::Old_Previus_Version && hub && !hub->controllerInputDigital);
    if (!analogue) return;
    const std::pair<KALDAnalogueRawInputs*, const std::string*> filters[] = {
        {&steerRawInput, &steeringAxis}, {&throttleRawInput, &throttleAxis}, {&brakeRawInput, &brakeAxis}, {&clutchRawInput, &clutchAxis}};
    for (const auto& [filter, axis] : filters) {
        if (!filter->analogRawInputs) continue;
        filter->lowPassValue = InputAxes::GetAxis(*axis);
        filter->LowPassFilterFactor = filter->updateInterval / filter->LowPassKernelWidthInSeconds;
    }
}

namespace {
// The relay on `object`, emptied of what it passed on before.
KALDUITouchSectorEventHandler& Relay(platform::SceneObject& object) {
    auto* relay = object.GetComponent<KALDUITouchSectorEventHandler>();
    if (!relay) relay = &object.AddComponent<KALDUITouchSectorEventHandler>();
    // Clearing first keeps a second InitializeInputs from registering each handler twice. It also
    // means that two controls must not share one object, since the later one would wipe the
    // earlier one's handlers.
    relay->delegates.clear();
    return *relay;
}
void Hear(KALDUITouchSectorEventHandler& relay, KALDUITouchSectorEventHandler::EventTriggerType type, const platform::Object& owner,
          std::function<void(const platform::PointerEvent&)> handler) {
    KALDUITouchSectorEventHandler::Entry entry;
    entry.eventID = type;
    entry.callback->Add(owner, std::move(handler));
    relay.delegates.push_back(std::move(entry));
}
}  // namespace

void KALDPlayerControls::HookLayout(KALDMobileControlers& layout) {
    using Type = KALDUITouchSectorEventHandler::EventTriggerType;
    // Pairs each button with the handler that takes its state, so one loop can wire press as true
    // and release as false. A new button needs a row here as well as its handler.
    const std::pair<MobileButton KALDMobileControlers::*, void (KALDPlayerControls::*)(bool)> buttons[] = {
        {&KALDMobileControlers::gt_accel, &KALDPlayerControls::ThrottleMobile},
        {&KALDMobileControlers::gt_brake, &KALDPlayerControls::BrakeMobile},
        {&KALDMobileControlers::gt_clutch, &KALDPlayerControls::ClutchMobile},
        {&KALDMobileControlers::gt_handBrake, &KALDPlayerControls::HandbrakeMobile},
        {&KALDMobileControlers::gt_lbuttonSteering, &KALDPlayerControls::LeftSteerMobile},
        {&KALDMobileControlers::gt_rbuttonSteering, &KALDPlayerControls::RightSteerMobile},
        {&KALDMobileControlers::gt_nitro, &KALDPlayerControls::NitroMobile},
        {&KALDMobileControlers::gt_shiftDwn, &KALDPlayerControls::ShiftDownMobile},
        {&KALDMobileControlers::gt_shiftUp, &KALDPlayerControls::ShiftUpMobile}};
    for (const auto& [button, handler] : buttons) {
        platform::SceneObject* image = (layout.*button).image.Get();
        // A layout need not have every button; one without an image gets no relay and its flag
        // stays as it is.
        if (!image) continue;
        KALDUITouchSectorEventHandler& relay = Relay(*image);
        Hear(relay, Type::PointerDown, *this, [this, handler](const platform::PointerEvent&) { (this->*handler)(true); });
        Hear(relay, Type::PointerUp, *this, [this, handler](const platform::PointerEvent&) { (this->*handler)(false); });
    }
    platform::SceneObject* sector = layout.touchSectorObject.Get();
    // Touch steering needs both the wheel image and the sector object. The events are heard on the
    // sector, not on the image, so a touch may land beside the wheel.
    if (!layout.gt_touchSteering.image || !sector) return;
    KALDUITouchSectorEventHandler& relay = Relay(*sector);
    Hear(relay, Type::PointerDown, *this, [this](const platform::PointerEvent& e) { OnPointerDown(e); });
    Hear(relay, Type::PointerUp, *this, [this](const platform::PointerEvent& e) { OnPointerUp(e); });
    Hear(relay, Type::Drag, *this, [this](const platform::PointerEvent& e) { OnDrag(e); });
}

void KALDPlayerControls::ClearCurrentMobileInput() {
    const KALDCarControllInput* hub = carInputs.Get();
    if (controlType != ControlType::Mobile || !hub || !hub->carPilot) return;
    // Covers a call made before InitializeInputs has filled the list; without the layouts there
    // would be no object to hide.
    if (mobileControls.empty())
        if (const KALDUIMobileControls* holder = KALDUIMobileControls::Instance(GetWorld())) mobileControls = holder->mobileControlsLayouts;
    if (KALDMobileControlers* layout = Layout())
        if (platform::SceneObject* object = layout->layoutObject.Get()) object->SetActive(false);
}

// Moves the stored value a fixed share of the way to the input: with a factor of 0.25 and an input
// of 1, a stored 0 becomes 0.25, then 0.4375. The caller owns the state, so each axis needs its
// own. The share applies per call and ignores the frame time.
float KALDPlayerControls::LowPassFilterAccelerometer(float input, float& lowPassValue, float LowPassFilterFactor) {
    lowPassValue = platform::math::Lerp(lowPassValue, input, LowPassFilterFactor);
    return lowPassValue;
}

void KALDPlayerControls::OnFrame() {
    KALDCarControllInput* hub = carInputs.Get();
    if (!hub) return;
    // One-way: nothing here sets the flag again once the throttle aid is off, so sequential
    // shifting stays in use until someone else restores it.
    if (hub->auto3) useGearShifter = false;
    const platform::Time& time = GetWorld().GetTime();
    // Returns before any reader runs, so Car is zeroed but nothing is written to the hub, which
    // keeps its last values or those of whoever drives it externally. It also keeps the ramps from
    // running while time stands still.
    if (time.timeScale == 0.f || controlType == ControlType::External) {
        Car.steering = Car.handbrake = Car.brake = Car.throttle = Car.throttleInput = Car.throttleInput1 = 0.f;
        return;
    }
    // Without a pilot Car keeps its last values, and the ramps resume from them when the pilot
    // returns.
    if (!hub->carPilot) return;
    // Ramps add to the old value, so a NaN that got in once would otherwise persist in each later
    // frame.
    if (std::isnan(Car.handbrake)) Car.handbrake = 0.f;
    const float dt = time.deltaTime;
    switch (controlType) {
        case ControlType::Old_Previus_Version:
            if (hub->controllerInputDigital)
                CarControllerDigitalInputs(dt);
            else
                CarControllerAnalogueInput(dt);
            break;
        case ControlType::Analogue:
            CarControllerAnalogueInput(dt);
            break;
        case ControlType::Keyboard:
            CarControllerDigitalInputs(dt);
            break;
        case ControlType::Mobile:
            if (!mobileControls.empty()) CarControllerMobile(dt);
            break;
        // Already returned above; listed to keep the switch explicit.
        case ControlType::External:
            break;
    }
}

// Moves Car.steering towards the target at a limited rate, without passing it. Travel back to
// centre uses the release times, travel away from it the steer times, each lengthened by speed:
// with the defaults at 20 m/s, steering outwards takes 1.2 + 20 * 0.1 = 3.2 s for full lock, a
// rate of about 0.31 per second. A swing from right to left therefore changes rate as it crosses
// 0.
void KALDPlayerControls::SteerTowards(float target, float dt) {
    const platform::Vec3 velocity = body ? body->Velocity() : platform::Vec3{0.f};
    const float v = glm::length(velocity);
    const float lock = carInputs ? carInputs->maxSteerLock : 0.f;
    // How far the car drifts, as a share of the steering lock: steering that opposes the
    // drift moves faster. A car without a lock has no drift measure.
    float drift = 0.f;
    // Below 1 m/s the direction of travel means little, and at 0 the division would fail. A lock
    // of 0 would divide by zero as well.
    if (v >= 1.f && lock != 0.f) {
        // For level motion this is the sine of the angle between travel and heading. With a lock
        // of 30 degrees and an angle of 15, side is about -0.26 or 0.26 and drift 0.5 or -0.5.
        const float side = glm::cross(velocity / v, myTransform->Forward()).y;
        // Rounding can push the sine slightly past 1, where asin returns NaN; the clamp prevents
        // that.
        drift = std::asin(Clamp(side, -1.f, 1.f)) / (-lock * platform::math::DEG_TO_RAD);
    }
    float& s = Car.steering;
    if (s > target) {
        const bool returning = s > 0.f;
        float rate = 1.f / ((returning ? steerReleaseTime : steerTime) + v * (returning ? veloSteerReleaseTime : veloSteerTime));
        // The further the steering lies beyond the drift value, the faster it moves back: at s =
        // 0.8, drift = 0.5 and the default gain of 4, the rate grows by 0.3 * 4 + 1 = 2.2. The
        // branch below mirrors this for the other direction.
        if (s > drift) rate *= (s - drift) * steerCorrectionFactor + 1.f;
        s = std::max(s - rate * dt, target);
    } else if (s < target) {
        const bool returning = s < 0.f;
        float rate = 1.f / ((returning ? steerReleaseTime : steerTime) + v * (returning ? veloSteerReleaseTime : veloSteerTime));
        if (s < drift) rate *= (drift - s) * steerCorrectionFactor + 1.f;
        s = std::min(s + rate * dt, target);
    }
}

// Ramps the pedals, handbrake and clutch from held states, for keys and for touch buttons. The
// alternative throttle is tested first and wins when both are held.
void KALDPlayerControls::PedalsFrom(bool throttleHeld, bool altThrottleHeld, bool brakeHeld, bool handbrakeHeld, bool clutchHeld,
                                    float dt) {
    if (altThrottleHeld) {
        Car.throttle += dt / throttleTime;
        Car.throttleInput += dt / throttleTime;
    } else if (throttleHeld) {
        Car.throttle += dt / throttleTime;
        if (Car.throttleInput < 0.f) Car.throttleInput = 0.f;
        Car.throttleInput += dt / throttleTime;
    } else {
        Car.throttle -= dt / throttleReleaseTime;
    }
    Car.throttle = Clamp01(Car.throttle);

    // The brake ramps slowly unless a package drivetrain says the drive wheels grip.
    const KALDDrivetrain* engine = drivetrain.Get();
    // With the default times, a held brake needs 1 s for full travel while the wheels grip and 10
    // s otherwise; release takes 0.5 s with grip and 0.1 s without.
    const bool gripping = engine && engine->slipRatio < TRACTION_SLIP;
    if (brakeHeld)
        Car.brake += dt / (gripping ? throttleTime : throttleTimeTraction);
    else
        Car.brake -= dt / (gripping ? throttleReleaseTime : throttleReleaseTimeTraction);
    Car.brake = Clamp01(Car.brake);

    Car.handbrake = Clamp01(Car.handbrake + (handbrakeHeld ? dt / handbrakeTime : -dt / handbrakeReleaseTime));
    // The signs are the reverse of the handbrake's because 1 means engaged: holding the pedal
    // lowers the value, and letting go raises it back to 1.
    clutchInput = Clamp01(clutchInput + (clutchHeld ? -dt / clutchTime : dt / clutchReleaseTime));
}

// The handbrake has no owning aid and is written without a test. The clutch is left to the
// callers, since the analogue reader combines it with an axis. Needs a live hub, which OnFrame has
// checked.
void KALDPlayerControls::WriteHub() {
    KALDCarControllInput& hub = *carInputs;
    if (!hub.auto2) hub.inputSteer = Car.steering;
    if (!hub.auto1) hub.SetBrake(Car.brake);
    if (!hub.auto3) hub.SetInputTorque(Car.throttle);
    hub.handbrake = Car.handbrake;
}

void KALDPlayerControls::ToggleSiren() {
    carInputs->activatePoliceSiren = !carInputs->activatePoliceSiren;
}

bool KALDPlayerControls::ButtonHeld(const std::string& name) const {
    return InputAxes::GetAxis(name) >= platform::Input::AXIS_PRESS_THRESHOLD;
}

// True only on the change from up to down. Each call updates the stored state, so a second call
// with the same name in one frame returns false; actions that share a button name would take the
// press from each other. A name seen for the first time counts as previously up.
bool KALDPlayerControls::ButtonPressed(const std::string& name) {
    const bool held = ButtonHeld(name);
    bool& last = heldButtons_[name];
    const bool pressed = held && !last;
    last = held;
    return pressed;
}

// Filters first and applies the dead zone to the smoothed value, so brief spikes are damped before
// they can cross the threshold. Sensitivity comes last and can push the result past 1, hence the
// clamps in the pedal and clutch code.
float KALDPlayerControls::Shaped(KALDAnalogueRawInputs& filter, float value) const {
    filter.LowPassFilterFactor = filter.updateInterval / filter.LowPassKernelWidthInSeconds;
    const float x = LowPassFilterAccelerometer(value, filter.lowPassValue, filter.LowPassFilterFactor);
    return std::fabs(x) > filter.deadZone ? Shape(x, filter.deadZone) * filter.sensitivity : 0.f;
}

void KALDPlayerControls::CarControllerDigitalInputs(float dt) {
    KALDCarControllInput& hub = *carInputs;
    // Right wins when both steering keys are held.
    SteerTowards(InputAxes::GetKey(rightKey) ? 1.f : InputAxes::GetKey(leftKey) ? -1.f : 0.f, dt);
    if (!overrideNitroInput) hub.activateNitro = InputAxes::GetKey(nitroKey);
    PedalsFrom(InputAxes::GetKey(throttleKey), InputAxes::GetKey(altThrottleKey), InputAxes::GetKey(brakesKey),
               InputAxes::GetKey(handbrakeKey), InputAxes::GetKey(clutchKey), dt);
    if (InputAxes::GetKeyDown(shiftUpKey)) hub.shiftUp();
    if (InputAxes::GetKeyDown(shiftDownKey)) hub.shiftDown();
    if (InputAxes::GetKeyDown(startEngineKey)) hub.StartEngine();
    WriteHub();
    hub.inputClutch = clutchInput;
    if (InputAxes::GetKeyDown(activateSirenKey)) ToggleSiren();
}

void KALDPlayerControls::CarControllerAnalogueInput(float dt) {
    KALDCarControllInput& hub = *carInputs;
    if (steerRawInput.analogRawInputs) {
        Car.steering = Shaped(steerRawInput, InputAxes::GetAxis(steeringAxis));
    } else {
        // Either steering key overrides the axis; the axis is used only while both are up.
        const float target = InputAxes::GetKey(rightKey) ? 1.f : InputAxes::GetKey(leftKey) ? -1.f : InputAxes::GetAxis(steeringAxis);
        SteerTowards(target, dt);
    }

    const auto pedal = [this](const std::string& axis) {
        const float value = InputAxes::GetAxis(axis);
        // A combined axis uses just its positive half, so -0.4 gives 0. A separate pedal axis runs
        // from -1 to 1 and is mapped to 0 to 1, so -0.4 gives 0.3.
        return combinedAxisPedals ? Clamp01(value) : Clamp((value + 1.f) * 0.5f, -1.f, 1.f);
    };
    if (!overrideThrottleAxis) Car.throttleInput = pedal(throttleAxis);
    if (!overrideBrakeAxis) Car.throttleInput1 = pedal(brakeAxis);

    throttleButtonInput = Clamp01(throttleButtonInput + (ButtonHeld(throttleButton) ? dt / throttleTime : -dt / throttleReleaseTime));
    // The brake button ramps at the throttle's times and skips the wheel-slip test that PedalsFrom
    // makes.
    brakeButtonInput = Clamp01(brakeButtonInput + (ButtonHeld(brakeButton) ? dt / throttleTime : -dt / throttleReleaseTime));

    // Must come after the inputs are read and before they are merged. It clears the button's share
    // at once, while the axis request becomes 0 and is then filtered or ramped down below.
    if (hub.GetGoPits() && hub.GetCarSpeed() > KALDWPManager::GetPitMaxSpeed()) {
        throttleButtonInput = 0.f;
        Car.throttleInput = 0.f;
    }

    // The ramp compares the request with Car.throttle from the previous frame, which already
    // includes the button's share, so this has to run before Car.throttle is reassigned.
    if (!overrideThrottleAxis) {
        if (throttleRawInput.analogRawInputs)
            throttleAxisInput = Shaped(throttleRawInput, Car.throttleInput);
        else
            throttleAxisInput += Car.throttle < Car.throttleInput ? dt / throttleTime : -dt / throttleReleaseTime;
        throttleAxisInput = Clamp01(throttleAxisInput);
    }
    // Axis and button add up: 0.6 and 0.7 give 1 after the clamp.
    Car.throttle = Clamp01(throttleAxisInput + throttleButtonInput);

    // While the axis is overridden, brakeAxisInput keeps its last value and still counts in the
    // sum below.
    if (!overrideBrakeAxis) brakeAxisInput = brakeRawInput.analogRawInputs ? Shaped(brakeRawInput, Car.throttleInput1) : Car.throttleInput1;
    Car.brake = Clamp01(brakeAxisInput + brakeButtonInput);

    const bool handbrakeHeld = InputAxes::GetKey(handbrakeKey) || ButtonHeld(handbrakeButton);
    Car.handbrake = Clamp01(Car.handbrake + (handbrakeHeld ? dt / handbrakeTime : -dt / handbrakeReleaseTime));
    clutchInput = Clamp01(clutchInput + (ButtonHeld(clutchButton) ? -dt / clutchTime : dt / clutchReleaseTime));

    // Both are read before the branch so that the stored button states stay current in shifter
    // mode too; otherwise a button held while the mode changes could register as a new press.
    const bool shiftUpPressed = ButtonPressed(shiftUpButton);
    const bool shiftDownPressed = ButtonPressed(shiftDownButton);
    KALDDrivetrain* engine = drivetrain.Get();
    if (!useGearShifter) {
        if (shiftUpPressed) hub.shiftUp();
        if (shiftDownPressed) hub.shiftDown();
    } else if (engine && !engine->automatic && !gearShifterButtons.empty()) {
        // The gear follows the lever in every frame: with no button held it is neutral, and the
        // first held button in the list wins. Index 0 is reverse and index 1 gives gear 2, the
        // forward numbers counting on from there. The cap to LastGear handles a shifter with more
        // positions than the gearbox.
        int gear = KALDDrivetrain::NEUTRAL;
        for (std::size_t j = 0; j < gearShifterButtons.size(); ++j) {
            if (!ButtonHeld(gearShifterButtons[j])) continue;
            gear = j == 0 ? KALDDrivetrain::REVERSE : int(j) + 1;
            break;
        }
        engine->changeGearToTarget(std::min(gear, engine->LastGear()), 0.f);
    }

    if (ButtonPressed(startEngineButton)) hub.StartEngine();
    if (!overrideNitroInput) hub.activateNitro = ButtonHeld(nitroButton);
    WriteHub();
    // The clutch axis is mapped from -1..1 whatever combinedAxisPedals says.
    float clutch = Clamp((InputAxes::GetAxis(clutchAxis) + 1.f) * 0.5f, -1.f, 1.f);
    if (clutchRawInput.analogRawInputs) clutch = Shaped(clutchRawInput, clutch);
    // A product, so axis and button can each only lower the engagement: an axis value of 0.8 with
    // the button ramp at 0.5 gives 0.4.
    hub.inputClutch = Clamp01(clutch * clutchInput);
    if (ButtonPressed(activateSirenButton)) ToggleSiren();
}

void KALDPlayerControls::CarControllerMobile(float dt) {
    KALDMobileControlers* layout = Layout();
    if (!layout) return;
    KALDCarControllInput& hub = *carInputs;
    if (!overrideNitroInput) hub.activateNitro = nitro;
    PedalsFrom(throttle, false, brake, handBrake, clutchs, dt);
    // A touch stays down for many frames, so the latch limits it to one shift. ShiftUpMobile
    // clears the latch on release, and the down button works the same way.
    if (upB && !lastUpB) {
        hub.shiftUp();
        lastUpB = true;
    }
    if (downB && !lastDownB) {
        hub.shiftDown();
        lastDownB = true;
    }

    // Either sets the steering directly or passes the target through the rate limit. With steering
    // buttons steer_ is 1 or -1, which shaping leaves unchanged, so the direct path gives plus or
    // minus steerSensitivity.
    const auto shapeOrRamp = [&](bool zeroInsideDeadZone) {
        if (layout->accelerometerSettings) {
            if (std::fabs(steer_) > layout->accelerometerDeadZone) {
                steer_ = Shape(steer_, layout->accelerometerDeadZone);
                Car.steering = steer_ * layout->steerSensitivity;
            } else if (zeroInsideDeadZone) {
                Car.steering = 0.f;
            }
        } else {
            SteerTowards(steer_, dt);
        }
    };
    switch (layout->mobileType) {
        case MobileType::AccelerometerX:
        case MobileType::AccelerometerY: {
            const platform::Input* input = platform::Input::Current();
            const platform::Vec3 g = input ? input->Acceleration() : platform::Vec3{0.f, -1.f, 0.f};
            const float reading = layout->mobileType == MobileType::AccelerometerX ? g.x : g.y;
            steer_ = LowPassFilterAccelerometer(reading, layout->lowPassValue, layout->LowPassFilterFactor);
            if (std::fabs(steer_) > layout->accelerometerDeadZone) {
                steer_ = Shape(steer_, layout->accelerometerDeadZone);
                Car.steering = steer_ * layout->steerSensitivity;
            }
            break;
        }
        case MobileType::TouchSteering: {
            platform::SceneObject* image = layout->gt_touchSteering.image.Get();
            if (layout->touchSteeringSpaceType == TouchSteeringSpaceType::WorldSpace && image) {
                platform::Transform& t = image->GetTransform();
                const platform::Vec2 from{t.LocalPosition().x, t.LocalPosition().y};
                const platform::Vec2 direction = layout->touchSteeringSectorPos - from;
                const platform::Vec3 angles = t.LocalEulerAngles();
                // Taking x before y measures the angle clockwise from straight up. It is negated
                // because a positive turn about z runs anticlockwise.
                t.SetLocalEulerAngles({angles.x, angles.y, -std::atan2(direction.x, direction.y) * platform::math::RAD_TO_DEG});
                // Turns the image angle back into a clockwise heading: a finger to the right gives
                // z = -90, which repeats to 270, so m is 90.
                const float m = 360.f - platform::math::Repeat(t.LocalEulerAngles().z, 360.f);
                const float o = myTransform->LocalEulerAngles().y;
                float d = m - o;
                if (std::fabs(d) > 180.f) d = o - m;
                // In world space the finger names a heading, and steering depends on how far the
                // car is from it: heading 90 with the car at 45 and a length of 90 gives 0.5.
                steer_ = Clamp(d / layout->touchSteeringLength, -1.f, 1.f);
            }
            shapeOrRamp(true);
            if (layout->touchSteeringSpaceType == TouchSteeringSpaceType::LocalSpace && image) {
                platform::Transform& t = image->GetTransform();
                const platform::Vec3 angles = t.LocalEulerAngles();
                // Runs after shapeOrRamp so that the image shows the shaped target: 0.5 at a
                // maximum of 90 turns it 45 degrees clockwise. It follows steer_, not the
                // rate-limited Car.steering.
                t.SetLocalEulerAngles({angles.x, angles.y, -(layout->touchSteeringMaxAngle * steer_)});
            }
            break;
        }
        case MobileType::ButtonsSteering:
            // Set afresh each frame, so releasing both buttons returns the target to 0; right wins
            // when both are down.
            steer_ = rSteer ? 1.f : lSteer ? -1.f : 0.f;
            shapeOrRamp(true);
            break;
    }
    WriteHub();
    hub.inputClutch = clutchInput;
}

// The flag is stored even without a layout, so the reader and the handlers agree; only the alpha
// needs one.
void KALDPlayerControls::SetButton(MobileButton KALDMobileControlers::*button, bool& state, bool value) {
    state = value;
    if (KALDMobileControlers* layout = Layout()) {
        MobileButton& b = layout->*button;
        b.alpha = value ? b.alphaDown : b.alphaUp;
    }
}

void KALDPlayerControls::ThrottleMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_accel, throttle, value);
}
void KALDPlayerControls::BrakeMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_brake, brake, value);
}
void KALDPlayerControls::HandbrakeMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_handBrake, handBrake, value);
}
void KALDPlayerControls::ClutchMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_clutch, clutchs, value);
}
void KALDPlayerControls::NitroMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_nitro, nitro, value);
}
void KALDPlayerControls::RightSteerMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_rbuttonSteering, rSteer, value);
}
void KALDPlayerControls::LeftSteerMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_lbuttonSteering, lSteer, value);
}
void KALDPlayerControls::ShiftUpMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_shiftUp, upB, value);
    // Rearms the shift, so that the next press counts again.
    if (!value) lastUpB = false;
}
void KALDPlayerControls::ShiftDownMobile(bool value) {
    SetButton(&KALDMobileControlers::gt_shiftDwn, downB, value);
    if (!value) lastDownB = false;
}

namespace {
// Pointer positions relative to the centre of the touch-steering sector.
platform::Vec2 SectorPoint(const KALDPlayerControls::KALDMobileControlers& layout, const platform::PointerEvent& event) {
    return event.position - layout.rTouchStrSector.Center();
}
}  // namespace

void KALDPlayerControls::OnPointerDown(const platform::PointerEvent& event) {
    if (const KALDMobileControlers* layout = Layout()) PointerDownAt(SectorPoint(*layout, event));
}
void KALDPlayerControls::OnDrag(const platform::PointerEvent& event) {
    if (const KALDMobileControlers* layout = Layout()) DragTo(SectorPoint(*layout, event));
}
void KALDPlayerControls::OnPointerUp(const platform::PointerEvent&) {
    PointerUp();
}

// Starts a steering touch and fixes the origin for later drags. A static wheel uses its own
// position, so the touch steers at once: 45 units right of it at a length of 90 gives 0.5. A
// dynamic wheel moves under the finger, which becomes the new zero, and steer_ waits for the first
// drag.
void KALDPlayerControls::PointerDownAt(platform::Vec2 local) {
    KALDMobileControlers* layout = Layout();
    if (!layout) return;
    layout->wasLastTouchStr = true;
    MobileButton& wheel = layout->gt_touchSteering;
    wheel.alpha = wheel.alphaDown;
    platform::SceneObject* image = wheel.image.Get();
    if (layout->touchSteeringType == TouchSteeringType::Static) {
        const platform::Vec3 at = image ? image->GetTransform().LocalPosition() : platform::Vec3{0.f};
        layout->touchSteeringFirstHitPos = {at.x, at.y};
        steer_ = Clamp((local.x - layout->touchSteeringFirstHitPos.x) / layout->touchSteeringLength, -1.f, 1.f);
    } else {
        layout->touchSteeringFirstHitPos = local;
        // Keeps the image's z, so its depth does not change.
        if (image) image->GetTransform().SetLocalPosition({local.x, local.y, image->GetTransform().LocalPosition().z});
    }
}

void KALDPlayerControls::DragTo(platform::Vec2 local) {
    KALDMobileControlers* layout = Layout();
    // Drags count only between PointerDownAt and PointerUp; before that the origin is not valid
    // for this touch.
    if (!layout || !layout->wasLastTouchStr) return;
    // World-space steering depends on the car's heading, which changes while the finger rests, so
    // only the point is kept and CarControllerMobile derives the steering each frame.
    if (layout->touchSteeringSpaceType == TouchSteeringSpaceType::WorldSpace)
        layout->touchSteeringSectorPos = local;
    else
        steer_ = Clamp((local.x - layout->touchSteeringFirstHitPos.x) / layout->touchSteeringLength, -1.f, 1.f);
}

void KALDPlayerControls::PointerUp() {
    // Cleared before the layout test, so the target drops even if no layout is selected. With
    // local-space steering, Car.steering follows in the next mobile frame.
    steer_ = 0.f;
    KALDMobileControlers* layout = Layout();
    if (!layout) return;
    layout->wasLastTouchStr = false;
    layout->gt_touchSteering.alpha = layout->gt_touchSteering.alphaUp;
}

// A function-local static is created on first use, which avoids depending on the initialisation
// order of globals. The handle is shared by all worlds in the process.
platform::Handle<KALDUIMobileControls>& KALDUIMobileControls::Stored() {
    static platform::Handle<KALDUIMobileControls> stored;
    return stored;
}

// A failed search stores an empty handle, so the next call searches again. The result can be null,
// and callers must test it.
KALDUIMobileControls* KALDUIMobileControls::Instance(platform::World& world) {
    platform::Handle<KALDUIMobileControls>& stored = Stored();
    if (!stored) stored = world.FindFirst<KALDUIMobileControls>();
    return stored.Get();
}

void KALDUIMobileControls::OnDestroy() {
    // Only the stored holder clears the handle; destroying a second one leaves the remembered one
    // in place.
    if (Stored().Get() == this) Stored() = {};
}
