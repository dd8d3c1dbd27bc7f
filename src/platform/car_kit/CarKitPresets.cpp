/*
 * Builds complete settings for four cars as plain values, with no state kept between calls. Three
 * presets start from the defaults of CarKitSettings and one from another preset, so a field not
 * assigned here follows its source when that changes. Each ends up with a single gear, worked out
 * from a target speed, the rear wheel radius and the engine's limiter, so those must be set before
 * the ratio is.
 */
#include "platform/car_kit/CarKitPresets.h"

namespace platform {

namespace {

// The limiter fades the torque out over its band, so the gearing aims a
// little below its top.
float GearedRpm(const EngineSettings& engine) {
    // With the limiter at 8,000 rpm and the default band of 250, this gives 7,900 rpm, 150 above
    // where the fade begins.
    return engine.limiterRpm - 0.4f * engine.limiterBand;
}

}  // namespace

float CarKitPresets::RatioForSpeed(float topSpeed, float rpm, float radius) {
    return rpm * (2.f * 3.14159265f / 60.f) * radius / topSpeed;
}

CarKitSettings CarKitPresets::WingedSprint() {
    CarKitSettings s;
    s.mass = 650.f;
    s.centerOfMassPosition = 0.4f;
    s.centerOfMassHeight = 0.1f;
    s.geometry = {.wheelbase = 2.2f,
                  .frontTrack = 1.5f,
                  .rearTrack = 1.65f,
                  .frontWheelRadius = 0.36f,
                  .rearWheelRadius = 0.42f,
                  .bodyWidth = 1.4f,
                  .bodyHeight = 1.0f,
                  .bodyLength = 3.2f};
    s.frontSuspension = {.travel = 0.2f, .stiffness = 18'000.f, .damping = 1'500.f, .antiRoll = 6'000.f, .rollCentreHeight = 0.42f};
    s.rearSuspension = {.travel = 0.2f, .stiffness = 24'000.f, .damping = 2'000.f, .antiRoll = 4'000.f, .rollCentreHeight = 0.46f};
    s.tyres.friction = 1.45f;
    s.tyres.loadSensitivity = 0.15f;
    s.engine.torqueCurve = {{0.f, 430.f}, {3'000.f, 450.f}, {6'000.f, 420.f}, {8'000.f, 360.f}};
    // This cap, not the curve, sets the torque from a little above 2,000 rpm: 450 N·m at 3,000 rpm
    // would be about 141 kW.
    s.engine.maxPower = 95'000.f;
    s.engine.limiterRpm = 8'000.f;
    // Geared a little long: the loose rear slips a little even flat out.
    s.drive.gearRatios = {RatioForSpeed(41.f, GearedRpm(s.engine), s.geometry.rearWheelRadius)};
    s.brakes = {.maxForce = 6'000.f, .frontShare = 0.5f, .handbrakeForce = 14'000.f};
    // At 41 m/s the downforce is 0.5 * 1.2 * 2.2 * 41², about 2,200 N, roughly a third of the
    // car's weight.
    s.aero = {.dragArea = 1.1f, .liftArea = 2.2f, .downforceFrontShare = 0.35f};
    return s;
}

CarKitSettings CarKitPresets::NonWingedSprint() {
    // Later edits to the winged car carry over to this one, except in the fields assigned below.
    CarKitSettings s = WingedSprint();
    s.tyres.friction = 1.45f;
    s.tyres.slideGrip = 0.86f;
    s.engine.maxPower = 80'000.f;
    s.rearSuspension.antiRoll = 4'500.f;
    // The copied ratio was worked out for 41 m/s, so it is replaced: about 8.91 for 39 m/s.
    s.drive.gearRatios = {RatioForSpeed(39.f, GearedRpm(s.engine), s.geometry.rearWheelRadius)};
    s.aero = {.dragArea = 0.75f, .liftArea = 0.25f, .downforceFrontShare = 0.45f};
    return s;
}

CarKitSettings CarKitPresets::Midget() {
    CarKitSettings s;
    s.mass = 480.f;
    s.centerOfMassPosition = 0.42f;
    s.centerOfMassHeight = 0.08f;
    s.geometry = {.wheelbase = 1.85f,
                  .frontTrack = 1.3f,
                  .rearTrack = 1.4f,
                  .frontWheelRadius = 0.3f,
                  .rearWheelRadius = 0.36f,
                  .bodyWidth = 1.2f,
                  .bodyHeight = 0.9f,
                  .bodyLength = 2.7f};
    s.frontSuspension = {.travel = 0.18f, .stiffness = 14'000.f, .damping = 1'200.f, .antiRoll = 4'000.f, .rollCentreHeight = 0.3f};
    s.rearSuspension = {.travel = 0.18f, .stiffness = 18'000.f, .damping = 1'500.f, .antiRoll = 2'500.f, .rollCentreHeight = 0.33f};
    s.tyres.friction = 1.5f;
    s.engine.torqueCurve = {{0.f, 250.f}, {3'000.f, 260.f}, {6'500.f, 240.f}, {9'000.f, 200.f}};
    s.engine.maxPower = 50'000.f;
    // The short, light car needs a looser tail to hang it out.
    s.tyres.rearGrip = 0.74f;
    // Has to come before the ratio, which reads it: 8,900 rpm gives about 10.17, while the default
    // limiter would give about 9.02.
    s.engine.limiterRpm = 9'000.f;
    s.drive.gearRatios = {RatioForSpeed(33.f, GearedRpm(s.engine), s.geometry.rearWheelRadius)};
    s.brakes = {.maxForce = 4'400.f, .frontShare = 0.5f, .handbrakeForce = 10'000.f};
    s.aero = {.dragArea = 0.6f, .liftArea = 0.2f, .downforceFrontShare = 0.45f};
    s.steerSpeed = 200.f;
    return s;
}

CarKitSettings CarKitPresets::BigBlockModified() {
    CarKitSettings s;
    s.mass = 1'130.f;
    s.centerOfMassPosition = 0.45f;
    s.centerOfMassHeight = 0.12f;
    s.geometry = {.wheelbase = 2.75f,
                  .frontTrack = 1.6f,
                  .rearTrack = 1.65f,
                  .frontWheelRadius = 0.37f,
                  .rearWheelRadius = 0.39f,
                  .bodyWidth = 1.75f,
                  .bodyHeight = 1.1f,
                  .bodyLength = 4.4f};
    s.frontSuspension = {.travel = 0.2f, .stiffness = 34'000.f, .damping = 2'800.f, .antiRoll = 9'000.f, .rollCentreHeight = 0.45f};
    s.rearSuspension = {.travel = 0.2f, .stiffness = 38'000.f, .damping = 3'000.f, .antiRoll = 6'000.f, .rollCentreHeight = 0.48f};
    s.tyres.friction = 1.45f;
    s.tyres.loadSensitivity = 0.1f;
    // Rear friction peaks at 1.45 * 0.8 = 1.16 before load effects.
    s.tyres.rearGrip = 0.8f;
    s.engine.torqueCurve = {{0.f, 800.f}, {2'500.f, 820.f}, {5'000.f, 760.f}, {7'000.f, 650.f}};
    s.engine.maxPower = 120'000.f;
    s.engine.limiterRpm = 7'000.f;
    s.drive.gearRatios = {RatioForSpeed(36.f, GearedRpm(s.engine), s.geometry.rearWheelRadius)};
    s.brakes = {.maxForce = 10'500.f, .frontShare = 0.55f, .handbrakeForce = 22'000.f};
    s.aero = {.dragArea = 1.0f, .liftArea = 0.5f, .downforceFrontShare = 0.45f};
    s.steerSpeed = 130.f;
    return s;
}

}  // namespace platform
