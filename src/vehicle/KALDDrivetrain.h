#pragma once

#include <vector>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Rigidbody;
}  // namespace platform

class KALDCarControllInput;
class KALDWheel;

/// The racing package's engine and gearbox, on the root object of a car that carries the
/// package's own wheels. Each physics step, before the wheels, it turns the hub's latched
/// throttle into drive torque on the powered wheels and spins them itself (the wheel
/// reads only `drivetrainInertia` and `isPoweredWheel`), follows the wheels' spin with
/// the engine speed and, when `automatic`, picks the gear by engine speed. A manual
/// gearbox follows the hub's target gear. The game's own cars carry none: their engine is
/// the car kit's.
///
/// Gears are indices into `gearRatios`: 0 reverse, 1 neutral, 2 first and up. A change
/// passes through neutral and engages the wanted gear once `shiftTime` has passed; a gear
/// written straight into `gear` and `gearWanted` (as the AI does on the grid and at the
/// start) holds on either gearbox. A manual gearbox takes a change of the hub's target gear
/// (the hub's shift requests) as a request and keeps the hub's target on its own wanted
/// gear, so the next request counts from there. An automatic one ignores the hub's target:
/// it keeps neutral and reverse as asked, shifts between the forward gears by engine speed,
/// and pulls away into first when the throttle is pressed in neutral with the brake off.
///
/// Fuel: while `fuelConsumption` is on and the car has a `fuelTank`, the engine burns from
/// the tank's mass in proportion to throttle and engine speed, times
/// `fuelConsumptionMultiplier`; an empty tank gives no drive.
class KALDDrivetrain : public platform::Component {
public:
    static constexpr int REVERSE = 0;
    static constexpr int NEUTRAL = 1;

    // ---- settings ----
    std::vector<platform::Handle<KALDWheel>> poweredWheels;                     ///< the wheels the engine drives
    std::vector<float> gearRatios{-3.2f, 0.f, 3.4f, 2.1f, 1.5f, 1.15f, 0.92f};  ///< by gear index
    float finalDriveRatio = 3.9f;
    float maxTorque = 320.f;       ///< N·m at the crank, full throttle
    float engineInertia = 0.3f;    ///< kg·m² at the crank
    float shiftTime = 0.3f;        ///< s a gear change spends in neutral
    float shiftUpRPM = 6'200.f;    ///< automatic gearbox: up above this
    float shiftDownRPM = 3'000.f;  ///< automatic gearbox: down below this
    bool automatic = true;         ///< the gearbox picks the gear
    bool automaticClucth = true;   ///< the clutch needs no pedal to engage from neutral
    float maxRPM = 7'000.f;        ///< rpm at the top of the range
    float minRPM = 800.f;          ///< rpm at idle; 0 while the engine is off
    float PSI = 0.f;               ///< boost at full pressure; 0 for an engine without a turbo
    float originalPower = 1.f;     ///< what the engine gave new
    /// m/s by gear index at the top of the range, where the AI shifts; filled at creation
    /// from the ratios and the powered wheels' radius when left empty.
    std::vector<float> gearSpeed;
    float maxThrottleToShiftDown = 0.5f;    ///< the AI shifts down early only below this throttle
    bool fuelConsumption = true;            ///< the engine burns fuel from `fuelTank`
    float fuelConsumptionMultiplier = 1.f;  ///< the race's factor on the fuel burnt
    float fuelPerSecond = 0.06f;            ///< kg/s burnt at full throttle at the top of the range
    float idleFuelShare = 0.1f;             ///< share of the throttle's burn that a closed throttle still burns

    // ---- state ----
    int gear = NEUTRAL;
    int gearWanted = NEUTRAL;
    float lastTimeShifted = -100.f;  ///< s of game time
    float clutchInput = 0.f;         ///< 0..1 clutch engagement from the hub (1 engaged)
    bool isShiftting = false, shiftingUp = false, shiftingDown = false;
    float rpm = 0.f;                     ///< engine speed now
    float throttle = 0.f;                ///< 0..1
    float turboAirPresure = 0.f;         ///< boost now, in the unit of `PSI`
    float lastTurboAirPresure = 0.f;     ///< boost of the previous step; reset by a blow-off
    float lastRpm = 0.f;                 ///< rpm of the previous step; reset by a blow-off
    float throttlePlatePosition = 0.f;   ///< 0 closed .. 1 open
    bool startEngine = false;            ///< the starter turns
    float maxPower = 0.f;                ///< what the engine gives now
    bool shiftingSoundSignal = false;    ///< a gear change happened this frame
    bool shiftingUpSoundSignal = false;  ///< an upshift happened this frame
    bool shiftingDownSoundSignal = false;
    float engineLoad = 0.f;  ///< 0..1
    /// The fuel tank: a body whose mass is the fuel load (a pit stop fills it).
    platform::Handle<platform::Rigidbody> fuelTank;
    float slipRatio = 0.f;  ///< mean slip ratio of the powered wheels in the last step

    float EngineLoad() const { return engineLoad; }
    /// kg left in the tank; 0 without one.
    float Fuel() const;
    /// The tank is there and empty: the engine gives no drive.
    bool OutOfFuel() const;
    void SetGear(int value) { gear = value; }
    int LastGear() const { return int(gearRatios.size()) - 1; }
    /// Asks for `wantedGear`: a change passes through neutral, and a gear engages from
    /// neutral only after `shiftSpeed` seconds since the last change (and, with a manual
    /// clutch, with the pedal below 0.3). Call again to complete a change.
    void changeGearToTarget(int wantedGear, float shiftSpeed);

    int ExecutionOrder() const override;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    float Now() const;
    void AutomaticGear(const KALDCarControllInput& hub);
    void ManualGear(KALDCarControllInput& hub);
    void FillGearSpeeds();
    void BurnFuel(float dt);

    platform::Handle<KALDCarControllInput> hub_;
    int hubTarget_ = NEUTRAL;  ///< the hub's target gear as the manual gearbox last left it
};
