#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"
#include "vehicle/KALDSuspension.h"

namespace platform {
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
class WheelCollider;
}  // namespace platform

class KALDCarControllInput;
class KALDDrivetrain;
class KALDSkidmarks;

/// The racing package's wheel: one component on each wheel object of a car whose template
/// carries the package's own car model. Once a physics step it finds the ground under it,
/// works out its spring, spin, slips and tyre force, and pushes the car's body (the root
/// object's rigid body). The car's input hub writes `brake`, `handbrake` and `steering`
/// before the wheel's step and reads the results after; the package's drivetrain writes
/// the drive terms and spins powered wheels itself.
///
/// Angles are in degrees unless said otherwise, forces in N, torques in N·m, lengths in m.
/// The game's own cars carry no wheel components: every reader treats an empty wheel list
/// as a car without this model.
///
/// Two spring modes. With `oldSuspension` the wheel keeps a `platform::WheelCollider` on its
/// object (adding one at creation when there is none), which carries the car on its spring
/// and reports the ground; the wheel sets that spring up, shakes it on rough ground and
/// adds its own tyre force, the collider's own grip being switched off. With
/// `oldSuspension` off the wheel casts its own ray and runs its own spring and damper, and a
/// wheel collider on its object is removed.
class KALDWheel : public platform::Component {
public:
    enum class SuspensionType { Old = 0, Basic = 1, MacPherson = 2, Double_Whishbone = 3 };
    /// Where the tyre force acts: at the hub, or at the ground under it.
    enum class ContactPatchType { Wheel_hub_position = 0, Real_contact_patch = 1 };

    static constexpr int LONGITUDINAL_COEFFICIENTS = 14;
    static constexpr int LATERAL_COEFFICIENTS = 15;
    static constexpr int ALIGNING_COEFFICIENTS = 18;
    static constexpr int SLIP_TABLE_SIZE = 100;

    /// Where the wheel met the ground in its last step.
    struct GroundHit {
        platform::Handle<platform::Collider> collider;  ///< empty: no ground
        platform::Vec3 point{0.f};
        platform::Vec3 normal{0.f, 1.f, 0.f};
        float distance = 0.f;  ///< m along the ray, for the ray hit
        // The wheel collider's hit only:
        platform::Vec3 forward{0.f, 0.f, 1.f};   ///< the tyre's rolling direction along the ground
        platform::Vec3 sideways{1.f, 0.f, 0.f};  ///< its axle direction along the ground
        float force = 0.f;                       ///< N the collider's spring pushed with
        float forwardSlip = 0.f, sidewaysSlip = 0.f;
    };

    // ---- settings, from the car template ----
    bool debug = false;                  ///< asks for the step's debug rays; this platform draws none
    std::string wheelPosition;           ///< "FL", "FR", "RL" or "RR"; sets `isFront` and `isLeft` at creation
    float radius = 0.34f;                ///< m
    float suspensionTravel = 0.2f;       ///< m
    float dampingRatio = 0.7f;           ///< damping as a share of the full-compression spring force
    float inertia = 2.2f;                ///< kg·m², raised at creation to at least 2.2
    float grip = 1.f;                    ///< factor on the whole tyre force
    float ToeAngle = 0.f;                ///< degrees
    float CamberAngle = 0.f;             ///< degrees; steering changes it while running
    float brakeFrictionTorque = 4000.f;  ///< N·m of full brake
    float handbrakeFrictionTorque = 0.f;
    float frictionTorque = 10.f;                 ///< N·m of bearing friction
    float maxSteeringAngle = 28.f;               ///< degrees at steering ±1; Ackermann changes it while running
    float massFraction = 0.25f;                  ///< share of the car's mass resting on this wheel
    std::vector<float> a;                        ///< lateral tyre coefficients (15)
    std::vector<float> b;                        ///< longitudinal tyre coefficients (14)
    std::vector<float> cCoefficients;            ///< aligning-moment coefficients (18)
    float springForceRatio = 2.f;                ///< full-compression spring force over the static wheel load
    bool oldSuspension = true;                   ///< a wheel collider carries the spring; off: the wheel's own ray and spring
    float newSuspensionRebound = 4000.f;         ///< N·s/m of damper while extending
    float newSuspensionBounce = 2500.f;          ///< N·s/m of damper while compressing
    float newSuspensionSpring = 50000.f;         ///< N/m
    float newSuspensionBumpStopRate = 150000.f;  ///< N/m beyond full compression
    float newSuspensionSpringFactorMin = 0.1f, newSuspensionSpringFactorMax = 0.2f;  ///< spring factor at full droop and full bump
    float newSuspensionDampFactorMin = 0.1f, newSuspensionDampFactorMax = 0.2f;      ///< damper factor at fast and slow compression
    float slipRatioClamp = 1.5f;                                                     ///< limit of the unit slip ratio
    float slipAngleClamp = 1.5f;                                                     ///< limit of the unit slip angle
    float multiplierFY = 1.f, multiplierFX = 1.f;
    float tyreHardness = 10000.f;  ///< slows tyre heating and wear
    bool wear = false;             ///< tyre temperature and wear are simulated
    float ackermanFactor = 1.5f;   ///< steering-lock factor of the inner wheel
    float camberSteeringFactor = 0.25f;
    SuspensionType suspensionType = SuspensionType::Old;
    float wheelieMultiplier = 0.f;  ///< share of the longitudinal force's pitch torque
    int tyreMode = 0;               ///< 0: force combined per axis; else along the slip direction
    ContactPatchType contactPatchType = ContactPatchType::Wheel_hub_position;
    platform::LayerMask layers = platform::ALL_LAYERS;      ///< what the own ray can hit
    platform::Vec3 tireAngles{0.f};                         ///< degrees, local angles of the calliper parent
    platform::Handle<platform::SceneObject> model;          ///< the tyre's drawn model
    platform::Handle<platform::SceneObject> modelCalliper;  ///< the brake calliper's model
    KALDBasicSuspension basicSuspension;
    KALDMacPhersonSuspension macPhersonSuspension;
    KALDWishboneSuspension wishBoneSuspension;
    float staticFrictionCoefficient = 1.f;  ///< template data; no step reads it
    float maxCamberAngle = 25.f;            ///< template data; no step reads it
    bool realTireMode = false;              ///< template data; no step reads it

    // ---- inputs, written every physics step ----
    float brake = 0.f;                ///< 0..1, from the hub
    float handbrake = 0.f;            ///< 0..1, from the hub
    float steering = 0.f;             ///< -1..1, from the hub
    float driveTorque = 0.f;          ///< N·m, from the drivetrain
    float driveFrictionTorque = 0.f;  ///< N·m, from the drivetrain
    float drivetrainInertia = 0.f;    ///< kg·m² the drivetrain adds to a powered wheel
    bool isPoweredWheel = false;
    float suspensionForceInput = 0.f;  ///< N, extra force along the suspension axis

    // ---- state and results ----
    float angularVelocity = 0.f;               ///< rad/s
    float rotation = 0.f;                      ///< rad, accumulated spin
    float slipRatio = 0.f;                     ///< filtered, -1..1
    float slipAngle = 0.f;                     ///< filtered, -90..90 degrees
    float slipVelo = 0.f;                      ///< m/s, size of the contact slip velocity
    float compression = 0.f;                   ///< 0 fully extended (off the ground) .. 1 fully compressed
    float compresionRatio = 0.f;               ///< compression change per second
    platform::Vec3 wheelVelo{0.f};             ///< m/s, world velocity of the body at the contact
    float normalForce = 0.f;                   ///< N of load on the tyre this step
    float Fx = 0.f;                            ///< N, longitudinal tyre force of the last step
    float Fy = 0.f;                            ///< N, lateral tyre force of the last step
    float friction = 0.f;                      ///< peak lateral friction estimate
    float friction1 = 0.f;                     ///< peak longitudinal friction estimate
    float maxSlip = 1.f;                       ///< slip ratio at the tyre's peak for the current load
    float maxAngle = 1.f;                      ///< slip angle at the tyre's peak for the current load
    float tyreTemp = 0.f;                      ///< 0 cold .. 1 warm
    float tyreHot = 0.f;                       ///< the grip coefficient reached while warming
    float originalB2 = 0.f, originala2 = 0.f;  ///< the peak-grip coefficients as set on the template
    float roadforce = 0.f;                     ///< longitudinal force × radius × step time of the last step
    float materialFriction = 1.f;              ///< friction factor of the surface under the wheel
    float materialBumpFactor = 0.f;            ///< random compression noise of the surface
    float materialSinkFactor = 0.f;            ///< m the tyre sinks into the surface
    float rollingFriction = 0.f;               ///< rolling resistance coefficient of the surface
    /// 0 and up: an entry of the surface table's own list; -1 track, -2 grass, -3 sand,
    /// -4 grass and sand, -5 nothing matched.
    int materialIndex = -1;
    platform::PhysicsMaterialPtr currentMaterial, lastMaterial;
    platform::Handle<KALDSkidmarks> skidmarks;  ///< the surface table, from the car visuals
    bool isFront = false;
    bool isLeft = false;
    platform::Vec3 wheelLocalPosition{0.f};
    GroundHit hit;   ///< the last wheel-collider hit
    GroundHit hit1;  ///< the last ray hit

    // ---- reads ----
    GroundHit GetHit() const { return hit; }
    GroundHit GetRayHit() const { return hit1; }
    platform::Transform& GetKALDWheelTransform() const { return GetTransform(); }
    /// The object whose turn carries the camber: made at creation; the wheel's own object
    /// before that.
    platform::Transform& GetCamberTransform() const;
    platform::SceneObject* GetTireModel() const { return model.Get(); }
    platform::SceneObject* GetCaliperModel() const { return modelCalliper.Get(); }
    float GetTyreTemp() const { return tyreTemp; }
    float GetTyreWear() const { return tyreWear_; }
    bool GetWear() const { return wear; }
    float GetTyreHardness() const { return tyreHardness; }
    float GetNormalForce() const { return normalForce; }
    platform::Vec3 GetLocalVelo() const { return slipVelocity_; }  ///< the contact slip velocity, contact frame
    const std::string& GetWheelPosition() const { return wheelPosition; }
    float GetGrip() const { return grip; }
    const std::vector<float>& GetACoefficients() const { return a; }
    const std::vector<float>& GetBCoefficients() const { return b; }
    const std::vector<float>& GetCCoefficients() const { return cCoefficients; }
    float GetRadius() const { return radius; }
    float GetSuspensionTravel() const { return suspensionTravel; }
    float GetDampingRatio() const { return dampingRatio; }
    float GetInertia() const { return inertia; }
    float GetToeAngle() const { return ToeAngle; }
    float GetCurrentCamberAngle() const { return CamberAngle; }
    float GetBrakeFrictionTorque() const { return brakeFrictionTorque; }
    float GetHandBrakeFrictionTorque() const { return handbrakeFrictionTorque; }
    float GetFrictionTorque() const { return frictionTorque; }
    float GetMassFraction() const { return massFraction; }
    float GetAngularVelocity() const { return angularVelocity; }
    float GetSlipRatio() const { return slipRatio; }
    float GetSlipAngle() const { return slipAngle; }
    float GetSlipVelo() const { return slipVelo; }
    float GetCompression() const { return compression; }
    platform::Vec3 GetWheelVelo() const { return wheelVelo; }
    float GetSpringForceRatio() const { return springForceRatio; }
    platform::Vec3 GroundNormal() const { return groundNormal_; }
    float UnitSlip() const { return unitSlip_; }
    float UnitAngle() const { return unitAngle_; }
    bool GetOnGround() const { return compression != 0.f; }
    float GetStaticLoad() const { return Fn_; }                ///< N, car mass × mass fraction × gravity
    float GetFullSpringForce() const { return springForce_; }  ///< N at full compression
    float GetEffectiveRadius() const { return effectiveRadius_; }
    /// The collider that carries the spring in the wheel-collider mode; null in the other.
    platform::WheelCollider* GetWheelCollider() const;
    /// Peak slip ratio and slip angle tables, entry i for the load (i + 1) / 100 of the
    /// full-compression spring force.
    const std::array<float, SLIP_TABLE_SIZE>& PeakSlipTable() const { return peakSlips_; }
    const std::array<float, SLIP_TABLE_SIZE>& PeakAngleTable() const { return peakAngles_; }

    // ---- writes; "running" means once the wheel has been created and enabled ----
    /// While running, the wheel collider (when there is one) takes the new radius.
    void SetRadius(float value);
    /// While running, the wheel collider's travel follows.
    void SetSuspensionTravel(float value);
    void SetDampingRatio(float value);
    void SetMassFraction(float value);
    void SetSpringForceRatio(float value);
    float GetCamberAngle() const { return running_ ? baseCamber_ : CamberAngle; }
    void SetCamberAngle(float value);
    float GetMaxSteeringAngle() const { return running_ ? baseSteerLock_ : maxSteeringAngle; }
    void SetMaxSteeringAngle(float value);
    /// Copies what fits over `a` (which grows to 15 entries first); while running the
    /// peak-grip reference follows entry 2 of the table.
    void SetACoefficients(const std::vector<float>& values);
    /// Copies what fits over the start of `b` (which grows to 14 entries first); while
    /// running the peak-grip reference follows entry 2 of the table.
    void SetBCoefficients(const std::vector<float>& values);
    /// A table of at least 18 values replaces `cCoefficients`; a shorter one is ignored.
    void SetCCoefficients(const std::vector<float>& values);
    void SetGrip(float value) { grip = value; }
    void SetWear(bool value) { wear = value; }
    void SetTyreHardness(float value) { tyreHardness = value; }
    void SetInertia(float value) { inertia = value; }
    void SetToeAngle(float value) { ToeAngle = value; }
    void SetBrakeFrictionTorque(float value) { brakeFrictionTorque = value; }
    void SetHandBrakeFrictionTorque(float value) { handbrakeFrictionTorque = value; }
    void SetFrictionTorque(float value) { frictionTorque = value; }
    void SetTireModel(platform::SceneObject* value);
    void SetCaliperModel(platform::SceneObject* value);

    // ---- spring ----
    /// Recomputes the static load, spring and damping from the car's mass and rebuilds
    /// the peak-slip tables.
    void SetSuspension();

    // ---- tyre curves (1989 magic formula) ----
    /// Longitudinal force (N) at load `Fz` (N) and slip ratio `slip`; also refreshes
    /// `friction1`.
    float CalcLongitudinalForce(float Fz, float slip);
    /// Lateral force (N) at load `Fz`, slip angle and camber (degrees); also refreshes
    /// `friction`.
    float CalcLateralForce(float Fz, float slipAngle, float camber);
    /// The same curves at a load of 2500 N.
    float CalcLongitudinalForce(float slip) { return CalcLongitudinalForce(2500.f, slip); }
    float CalcLateralForce(float slipAngle, float camber) { return CalcLateralForce(2500.f, slipAngle, camber); }
    /// The curves at a slip given as a share of the peak slip.
    float CalcLongitudinalForceUnit(float Fz, float slip) { return CalcLongitudinalForce(Fz, maxSlip * slip); }
    float CalcLateralForceUnit(float Fz, float slipAngle) { return CalcLateralForce(Fz, maxAngle * slipAngle, camber_); }
    /// The tyre force in the contact frame (x lateral, z longitudinal), against the slip;
    /// zero for no slip. Keeps `Fx`, `Fy` and the unit slips.
    platform::Vec3 CombinedForce(float Fz, float slip, float slipAngle);
    /// Peak slip angle (degrees) and peak slip ratio of the curves at load `Fn1`.
    platform::Vec2 CalcMaxLongitudinalLateralSlips(float Fn1);
    void InitSlipMaxima();
    /// `maxSlip` and `maxAngle` for this step's `normalForce`, from the peak-slip tables.
    void UpdateMaxSlips();
    /// The aligning moment (N·m) of the current step; 0 off the ground.
    float CalcMz();
    static float PseudoAtan(float x);

    static std::vector<float> DefaultLongitudinalCoefficients();
    static std::vector<float> DefaultLateralCoefficients();
    static std::vector<float> DefaultAligningCoefficients();

    /// Takes the surface factors of the ground under the wheel from the surface table.
    void UpdatePhysicsMaterialFactors(const GroundHit& ground);

    KALDWheel();
    int ExecutionOrder() const override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    bool ProbeWheelCollider(platform::Vec3& contactPoint);
    bool ProbeRay(platform::Vec3& contactPoint, const platform::Vec3& p, const platform::Vec3& up);
    void SetUpWheelCollider();
    bool Airborne(float dt);
    void DecaySpin(float delta);
    float StepCamber() const;
    platform::Vec3 RoadForce(const platform::Vec3& forcePoint, float scaledRadius, float dt);
    platform::Vec3 SuspensionForce(float scaledTravel);
    void ApplyDrivingForces(const platform::Vec3& worldRoad, const platform::Vec3& roadLocal, const platform::Vec3& p, float scaledRadius,
                            float dt);
    void TyreWearStep();
    void SlopeHold(const platform::Vec3& p);
    void FirstFrameSetUp();
    float Gravity() const;

    platform::Handle<platform::Rigidbody> body_;
    platform::Handle<KALDCarControllInput> hub_;
    platform::Handle<KALDDrivetrain> drivetrain_;  ///< none: the gear check of the driving forces is skipped
    platform::Handle<platform::WheelCollider> wheelCollider_;
    platform::Handle<platform::SceneObject> camberObject_, caliperParent_, contactPatch_;
    float springForce_ = 5000.f;  ///< N at full compression
    float damping_ = 5000.f;
    float Fn_ = 0.f;
    platform::Vec3 groundNormal_{0.f, 1.f, 0.f};
    platform::Vec3 localVelocity_{0.f};  ///< contact velocity in the contact frame, vertical part removed
    platform::Vec3 slipVelocity_{0.f};   ///< local velocity minus the tyre's rolling velocity
    platform::Vec3 staticHold_{0.f};
    platform::Quat steerRotation_{1.f, 0.f, 0.f, 0.f};
    float effectiveRadius_ = 0.34f;
    float torqueDistance_ = 0.05f;
    std::array<float, SLIP_TABLE_SIZE> peakSlips_{};
    std::array<float, SLIP_TABLE_SIZE> peakAngles_{};
    float lowerMaxSlip_ = 0.f, lowerMaxAngle_ = 0.f;
    float warmUpB2_ = 0.f, warmUpA2_ = 0.f;
    float camber_ = 0.f;
    float baseCamber_ = 0.f, baseSteerLock_ = 28.f;
    float overTravel_ = 0.f;
    float unitSlip_ = 0.f, unitAngle_ = 0.f;
    float tyreWear_ = 100.f;
    bool running_ = false;
    bool firstStep_ = true;
    std::vector<platform::RaycastHit> hits_;
};
