#pragma once

#include <utility>
#include <vector>

#include "platform/physics/Physics.h"

namespace platform {

/// Where the four wheels sit. Lengths are in the car's local space: x right,
/// y up, z forward, the origin at tyre-contact height when the car rests on
/// its springs, centred between the axles.
struct CarGeometry {
    float wheelbase = 2.3f;          ///< m, rear axle to front axle
    float frontTrack = 1.5f;         ///< m, between the front tyre centres
    float rearTrack = 1.6f;          ///< m, between the rear tyre centres
    float frontWheelRadius = 0.33f;  ///< m
    float rearWheelRadius = 0.40f;   ///< m
    /// m, size of the box whose inertia the body gets (x width, y height, z length).
    float bodyWidth = 1.4f;
    float bodyHeight = 0.9f;
    float bodyLength = 3.2f;
};

/// One axle's springs and dampers. Lengths are along the car's local up axis.
struct SuspensionSettings {
    float travel = 0.22f;        ///< m, from full droop to the bump stop
    float stiffness = 22'000.f;  ///< N/m per wheel
    float damping = 1'900.f;     ///< N·s/m per wheel
    float antiRoll = 6'000.f;    ///< N/m of difference in compression between the axle's two wheels
    /// m above the contact point where the tyre's ground forces act: a higher
    /// point rolls the body less for the same grip.
    float rollCentreHeight = 0.35f;
};

/// The tyre curve and the grip it scales. Slips are normalised by their peaks,
/// and a longitudinal and a lateral slip of one each add up as vectors.
struct TyreSettings {
    /// Coefficient of friction at the peak of the curve, on a surface of
    /// friction 1: the kit's own grip number.
    float friction = 1.1f;
    /// Degrees of lateral slip at the peak of the curve. Dirt builds grip slowly
    /// with slip; the rear's tall, soft tyres far more slowly than the fronts, so
    /// a car at the limit runs with its tail out and the fronts near straight.
    float frontPeakSlipAngle = 12.f;
    float rearPeakSlipAngle = 28.f;
    /// The rear tyres' friction as a share of the fronts': below 1 the tail lets
    /// go first, and the throttle steers the car.
    float rearGrip = 0.85f;
    float peakSlipRatio = 0.12f;  ///< longitudinal slip, (wheel speed - ground speed) / ground speed, at the peak
    /// Share of the peak grip left when sliding far beyond the peak; the curve
    /// falls towards it only gently (dirt's wide, forgiving peak).
    float slideGrip = 0.9f;
    float falloffWidth = 2.f;  ///< normalised slip beyond the peak at which half the fall has happened
    /// Loss of friction per unit of load above the static load (load / static load - 1).
    float loadSensitivity = 0.12f;
    float rollingResistance = 0.03f;  ///< share of the load that resists rolling
    /// 1/s: how quickly a wheel spins up or locks once its torque exceeds the grip.
    float spinUpRate = 5.f;
    float lockUpRate = 12.f;
};

/// Engine speed and torque. Engine speeds are in rpm of the simulated engine.
struct EngineSettings {
    float idleRpm = 2'000.f;
    float limiterRpm = 8'000.f;  ///< torque fades to nothing over the last `limiterBand` rpm
    float limiterBand = 250.f;
    /// N·m at the crank against rpm, in rising rpm; linear in between, held beyond the ends.
    std::vector<std::pair<float, float>> torqueCurve{{0.f, 420.f}, {3'000.f, 440.f}, {6'000.f, 400.f}, {8'000.f, 330.f}};
    /// W at most, whatever the curve says: punch off the corners, a sane pull at speed.
    float maxPower = 85'000.f;
    float engineBraking = 45.f;  ///< N·m at the crank with the throttle shut, at the limiter (less below)
};

/// Gears and what reaches the rear wheels.
struct DriveSettings {
    /// Overall ratios, engine turns per wheel turn, lowest gear first. One
    /// entry is a single-speed drive.
    std::vector<float> gearRatios{8.f};
    float efficiency = 0.9f;           ///< share of the engine torque that reaches the wheels
    float shiftUpRpm = 7'400.f;        ///< with several gears
    float shiftDownRpm = 4'200.f;      ///< with several gears
    float reverseTorqueShare = 0.35f;  ///< share of the drive available backwards
    float maxReverseSpeed = 7.f;       ///< m/s
};

/// Brakes. Forces are totals for the whole car at an input of 1, before the
/// tyres' limit.
struct BrakeSettings {
    float maxForce = 7'000.f;        ///< N over all four wheels
    float frontShare = 0.55f;        ///< of `maxForce`, split evenly between the two front wheels
    float handbrakeForce = 9'000.f;  ///< N over the two rear wheels
};

/// Air. Areas are coefficient times frontal area; speeds are the body's.
struct AeroSettings {
    float airDensity = 1.2f;           ///< kg/m³
    float dragArea = 0.8f;             ///< m²: drag force = ½ ρ dragArea v²
    float liftArea = 0.3f;             ///< m²: downforce = ½ ρ liftArea v², along the body's down axis
    float downforceFrontShare = 0.4f;  ///< share of the downforce on the front axle
    /// m² of extra drag area at an aero drag assist of 1.
    float assistDragArea = 1.2f;
};

/// Driving aids, each 0 (none) to 1.
///
/// - steeringAssist: once the body slides past `freeSlideAngle`, the front
///   wheels turn towards the path by three times this share of the excess,
///   on top of the driver's steering, and past `spinGuardAngle` a yaw torque
///   of the same share swings the nose back. A slide below the free angle is
///   left alone, so an assisted car still drifts; at 0.3 a wild slide all but
///   catches itself, at 0.01 the driver does all the counter-steering.
/// - steeringLimit: the share of the maximum steer angle that the driver's
///   input still reaches at `limitSpeed` when steering into the slide or on
///   the straight; from 5 m/s up the range narrows linearly towards it.
///   Counter-steer (towards the direction of travel) is never limited.
/// - tractionControl: at 1 the driven wheels are held at the peak of the tyre
///   curve; at 0 they spin up freely to the rev limiter.
/// - aeroDrag: share of `AeroSettings::assistDragArea` added to the drag,
///   so that lifting off slows the car sooner.
/// - tyreBalance: the front axle's share of the grip. At `neutralBalance`
///   each axle has the grip its tyres give; each 0.01 more moves 1% of the
///   grip from the rear to the front, making the car looser.
struct AssistSettings {
    float steeringAssist = 0.f;
    float steeringLimit = 1.f;
    float tractionControl = 0.f;
    float aeroDrag = 0.f;
    float tyreBalance = 0.485f;
    float neutralBalance = 0.485f;
    float freeSlideAngle = 10.f;  ///< degrees of body slip
    float spinGuardAngle = 18.f;  ///< degrees of body slip
    float limitSpeed = 40.f;      ///< m/s
};

/// Everything a car is made of. Plain data: a game keeps one per car class.
struct CarKitSettings {
    float mass = 650.f;  ///< kg
    /// Front axle's share of the static weight, 0..1: the centre of mass lies
    /// this share of the wheelbase ahead of the rear axle.
    float centerOfMassPosition = 0.4f;
    /// m of the centre of mass above the line through the wheel centres at rest.
    float centerOfMassHeight = 0.1f;
    float maxSteerAngle = 28.f;  ///< degrees of the front wheels at full lock
    float steerSpeed = 160.f;    ///< degrees per second the front wheels turn at most
    CarGeometry geometry;
    SuspensionSettings frontSuspension;
    SuspensionSettings rearSuspension;
    TyreSettings tyres;
    EngineSettings engine;
    DriveSettings drive;
    BrakeSettings brakes;
    AeroSettings aero;
    AssistSettings assists;
    LayerMask groundLayers = ALL_LAYERS;  ///< what the wheels stand on
    float castRadius = 0.f;               ///< m: 0 casts a ray, more a sphere of that radius
};

}  // namespace platform
