/*
 * Prepares a wheel at creation and carries later setting changes to whatever depends on them.
 * `OnCreate` sets up the suspension geometry, makes child objects for the drawn parts, finds the
 * car's components on the root object and, for an enabled wheel, sets up the spring and marks the
 * wheel running. Before that mark the setters store values for creation to pick up; after it
 * several also update the collider, the spring or a base value. The surface table is fetched on
 * the first frame.
 */
#include "vehicle/KALDWheel.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDCarVisuals.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDDrivetrain.h"
#include "vehicle/StepOrder.h"

namespace {
constexpr float MIN_INERTIA = 2.2f;  ///< kg·m²
}  // namespace

KALDWheel::KALDWheel()
    : a(DefaultLateralCoefficients()), b(DefaultLongitudinalCoefficients()), cCoefficients(DefaultAligningCoefficients()) {}

// After the hub has handed out brake and steering and the drivetrain has spun the
// powered wheels.
int KALDWheel::ExecutionOrder() const {
    return StepOrder::INPUT_HUB + 50;
}

platform::Transform& KALDWheel::GetCamberTransform() const {
    if (platform::SceneObject* object = camberObject_.Get()) return object->GetTransform();
    return GetTransform();
}

// The length of the gravity vector, so its direction does not matter; 9.81 stands in when the
// world has no physics service.
float KALDWheel::Gravity() const {
    const auto* physics = GetWorld().FindService<platform::PhysicsWorld>();
    return physics ? glm::length(physics->Gravity()) : 9.81f;
}

void KALDWheel::OnCreate() {
    platform::SceneObject& owner = Owner();
    platform::Transform& transform = GetTransform();
    basicSuspension.Init(transform.LocalPosition());
    macPhersonSuspension.Init();
    wishBoneSuspension.Init();

    // A wheel on its own is no car's wheel: its tyre has nothing to wear against.
    if (!owner.Parent()) wear = false;
    wheelLocalPosition = transform.LocalPosition();
    isFront = wheelPosition == "FL" || wheelPosition == "FR";
    isLeft = wheelPosition == "FL" || wheelPosition == "RL";

    inertia = std::max(inertia, MIN_INERTIA);
    if (cCoefficients.size() < std::size_t(ALIGNING_COEFFICIENTS)) cCoefficients = DefaultAligningCoefficients();

    // The local pose is reset so that each child sits exactly on the wheel's origin, unturned and
    // unscaled.
    const auto child = [&](const char* name) -> platform::SceneObject& {
        platform::SceneObject& object = GetWorld().CreateObject(name, owner);
        object.GetTransform().SetLocalPosition(platform::Vec3{0.f});
        object.GetTransform().SetLocalRotation(platform::math::Identity());
        object.GetTransform().SetLocalScale(platform::Vec3{1.f});
        return object;
    };
    platform::SceneObject& camber = child("CamberTransform");
    camberObject_ = &camber;
    // The tyre hangs under the camber object and turns with it; the calliper gets a sibling
    // parent, so camber does not tilt it.
    if (platform::SceneObject* tyre = model.Get()) tyre->SetParent(&camber);
    platform::SceneObject& caliper = child("CaliperParent");
    caliper.GetTransform().SetLocalEulerAngles(tireAngles);
    caliperParent_ = &caliper;
    if (platform::SceneObject* calliper = modelCalliper.Get()) calliper->SetParent(&caliper);
    platform::SceneObject& patch = child("CPTransform");
    patch.GetTransform().SetLocalPosition({0.f, -radius, 0.f});
    contactPatch_ = &patch;

    // Taken before the cold-tyre cut below lowers entry 2, as that cut and the warm-up amounts are
    // measured from these.
    originalB2 = b.size() > 2 ? b[2] : 0.f;
    originala2 = a.size() > 2 ? a[2] : 0.f;
    platform::SceneObject& root = *owner.Root();
    body_ = root.GetComponent<platform::Rigidbody>();
    hub_ = root.GetComponent<KALDCarControllInput>();
    drivetrain_ = root.GetComponent<KALDDrivetrain>();
    if (hub_ && hub_->centerOfMass) {
        const platform::Vec3 local = transform.InverseTransformPoint(hub_->centerOfMass->GetTransform().Position());
        // The centre of mass's height in the wheel's frame, held to 0.05..1: 0.3 stays 0.3, while
        // -0.1, below the hub, gives 0.05.
        torqueDistance_ = platform::math::Clamp(local.y, 0.05f, 1.f);
    }

    // A wheel disabled here has its child objects and handles, but `running_` stays false, so
    // setters change only the stored settings.
    if (!Enabled()) return;
    platform::WheelCollider* collider = owner.GetComponent<platform::WheelCollider>();
    if (oldSuspension) {
        if (!collider) collider = &owner.AddComponent<platform::WheelCollider>();
        collider->SetLayers(layers);
        wheelCollider_ = collider;
    } else if (collider) {
        GetWorld().Destroy(*collider);
    }
    // Steering alters both fields while running, so the set values are kept apart for the getters
    // to return.
    baseSteerLock_ = maxSteeringAngle;
    baseCamber_ = CamberAngle;
    running_ = true;
    SetSuspension();
    effectiveRadius_ = radius;
    // Inertia below `radius` / 0.095 is replaced by one proportional to the radius. At 0.34 m the
    // limit is about 3.58, so 2.2 and 3 both become 2.8 while 4 stays.
    if (radius / inertia / 0.095f > 1.f) inertia = radius * 2.8f / 0.34f;

    if (wear) {
        // A new tyre starts cold: find its peak slips as a warm one, then take a tenth off
        // its grip and its peaks.
        wear = false;
        OnPhysicsStep();
        wear = true;
        if (b.size() > 2) b[2] -= 0.1f * originalB2;
        if (a.size() > 2) a[2] -= 0.1f * originala2;
        // These hold the peaks before the 0.9 factor below, so they must be stored first.
        lowerMaxSlip_ = maxSlip;
        lowerMaxAngle_ = maxAngle;
        // The grip taken off the template value: an entry of 1000 cut to 900 leaves 100 here.
        warmUpB2_ = originalB2 - (b.size() > 2 ? b[2] : 0.f);
        warmUpA2_ = originala2 - (a.size() > 2 ? a[2] : 0.f);
        maxSlip *= 0.9f;
        maxAngle *= 0.9f;
    }
}

void KALDWheel::OnEnable() {
    // The collider's wheel is kept turning, so it never rests locked under the car.
    if (platform::WheelCollider* collider = GetWheelCollider()) collider->SetMotorTorque(1.f);
}

void KALDWheel::OnFirstFrame() {
    FirstFrameSetUp();
}

platform::WheelCollider* KALDWheel::GetWheelCollider() const {
    // Null also tells callers that the wheel runs on its own ray, whatever the handle holds.
    return oldSuspension ? wheelCollider_.Get() : nullptr;
}

void KALDWheel::SetRadius(float value) {
    radius = value;
    if (platform::WheelCollider* collider = running_ ? GetWheelCollider() : nullptr) collider->SetRadius(value);
}

void KALDWheel::SetSuspensionTravel(float value) {
    suspensionTravel = value;
    if (platform::WheelCollider* collider = running_ ? GetWheelCollider() : nullptr) collider->SetSuspensionDistance(value);
}

// The hub's car visuals come first, then those on the parent object; if neither exists,
// `skidmarks` keeps its value. The coefficient setters run this again while the wheel is running.
void KALDWheel::FirstFrameSetUp() {
    if (platform::WheelCollider* collider = GetWheelCollider()) collider->SetMotorTorque(1.f);
    const KALDCarVisuals* visuals = hub_ ? hub_->GetCarVisuals() : nullptr;
    if (visuals && visuals->skid) {
        skidmarks = visuals->skid;
    } else if (platform::SceneObject* parent = Owner().Parent()) {
        if (const auto* own = parent->GetComponent<KALDCarVisuals>()) skidmarks = own->skid;
    }
}

void KALDWheel::SetDampingRatio(float value) {
    dampingRatio = value;
    // Spring and damping are derived from this setting, so they are rebuilt at once; before
    // creation the stored value is enough, since `OnCreate` calls `SetSuspension` itself.
    if (running_) SetSuspension();
}
void KALDWheel::SetMassFraction(float value) {
    massFraction = value;
    if (running_) SetSuspension();
}
void KALDWheel::SetSpringForceRatio(float value) {
    springForceRatio = value;
    if (running_) SetSuspension();
}

void KALDWheel::SetCamberAngle(float value) {
    if (running_) baseCamber_ = value;
    CamberAngle = value;
}
void KALDWheel::SetMaxSteeringAngle(float value) {
    // While running only the base lock changes, because `maxSteeringAngle` then holds the
    // Ackermann-adjusted value; camber above writes both.
    if (running_)
        baseSteerLock_ = value;
    else
        maxSteeringAngle = value;
}

void KALDWheel::SetACoefficients(const std::vector<float>& values) {
    if (a.size() < std::size_t(LATERAL_COEFFICIENTS)) a.resize(std::size_t(LATERAL_COEFFICIENTS), 0.f);
    // A short table is dropped whole, though `a` has already been grown with zeros, which makes
    // reading entry 2 valid.
    if (values.size() < std::size_t(LATERAL_COEFFICIENTS)) return;
    std::copy_n(values.begin(), std::min(values.size(), a.size()), a.begin());
    if (running_) {
        originala2 = a[2];
        FirstFrameSetUp();
    }
}

void KALDWheel::SetBCoefficients(const std::vector<float>& values) {
    if (b.size() < std::size_t(LONGITUDINAL_COEFFICIENTS)) b.resize(std::size_t(LONGITUDINAL_COEFFICIENTS), 0.f);
    // Unlike the lateral table, a short one is accepted: five values replace entries 0 to 4 and
    // the rest stay.
    std::copy_n(values.begin(), std::min(values.size(), b.size()), b.begin());
    if (running_) {
        originalB2 = b[2];
        FirstFrameSetUp();
    }
}

void KALDWheel::SetTireModel(platform::SceneObject* value) {
    // Only the handle changes; the move under the camber object is done in `OnCreate`.
    model = value;
}
void KALDWheel::SetCaliperModel(platform::SceneObject* value) {
    modelCalliper = value;
}

void KALDWheel::SetCCoefficients(const std::vector<float>& values) {
    if (values.size() < std::size_t(ALIGNING_COEFFICIENTS)) return;
    // Copying in place keeps the table's length, so surplus values are dropped.
    std::copy_n(values.begin(), std::min(values.size(), cCoefficients.size()), cCoefficients.begin());
}
