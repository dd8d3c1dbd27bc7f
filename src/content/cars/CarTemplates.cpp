#include "content/cars/CarTemplates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarClasses.h"
#include "content/cars/CarModel.h"
#include "content/cars/Livery.h"
#include "content/tracks/TrackBuilder.h"
#include "online/CarSmoothing.h"
#include "online/MPAPI.h"
#include "online/NetworkIdentity.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CarSounds.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "race/KALDNavigateTWaypoints.h"
#include "vehicle/CarCameraMounts.h"
#include "vehicle/CoGController.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/PilotAnimator.h"
#include "vehicle/StandardCarInput.h"
#include "vehicle/ThrottleInputOverride.h"

namespace {

using platform::Vec3;

/// m of air between the ground and the underside of the body collider, as a
/// share of the smaller wheel radius: the springs carry the car, not the box.
constexpr float UNDERSIDE_SHARE = 1.f;
/// What the field drives with: enough spin guard and traction control to hold the slides
/// that the driver's corner speeds ask for, and the full steering range the driver assumes.
constexpr platform::AssistSettings AI_AIDS{.steeringAssist = 0.2f, .steeringLimit = 1.f, .tractionControl = 0.8f};
constexpr float GRAVITY = 9.81f;  ///< m/s²
/// m/s: the corner speed at which the driver reckons what downforce adds to the grip.
constexpr float RECKONED_CORNER_SPEED = 15.f;
/// m, tyre width as a share of the wheel radius.
constexpr float TYRE_WIDTH_SHARE = 0.9f;
/// m from the helmet's centre to the driver's eyes.
constexpr float EYE_ABOVE_HELMET_CENTRE = 0.02f;

/// How far the figure's arms follow the wheel at full lock.
constexpr float ARMS_ROLL_AT_LOCK = 25.f;
constexpr float ARMS_SHIFT_AT_LOCK = 0.06f;  ///< m sideways

/// The pose the figure's arms take at full lock, to the right (`side` 1) or left (-1),
/// blended from the rest pose by the share of lock. A negative turn about the forward
/// axis takes the top of the wheel, and the arms with it, to the right.
platform::AnimationState SteeringState(std::string_view name, float side, const Vec3& armsRest) {
    const auto roll = [side](float degrees) { return platform::math::AngleAxis(-side * degrees, platform::math::FORWARD); };
    platform::AnimationState state;
    state.name = std::string(name);
    state.tracks = {
        {"Arms",
         {{0.f, armsRest, platform::math::Identity()},
          {1.f, armsRest + Vec3(side * ARMS_SHIFT_AT_LOCK, 0.f, 0.f), roll(ARMS_ROLL_AT_LOCK)}}},
    };
    return state;
}

/// The player's driver figure moves its arms with the front wheels; the cockpit wheel
/// turns by itself from the kit.
void AnimateDriver(const CarModel& model, platform::CarKit& kit) {
    platform::SceneObject& figure = *model.driver;
    const Vec3 armsRest = figure.FindChild("Arms")->GetTransform().LocalPosition();
    auto& animator = figure.AddComponent<platform::Animator>();
    animator.AddState(SteeringState(PilotAnimator::RIGHT_ANIMATION_KEY, 1.f, armsRest));
    animator.AddState(SteeringState(PilotAnimator::LEFT_ANIMATION_KEY, -1.f, armsRest));
    auto& pilot = figure.AddComponent<PilotAnimator>();
    pilot.AnimatorInstance = &animator;
    pilot.PilotHelmetMeshRenderer = model.helmet;
    pilot.CarController = &kit;
}

// The kit's grip as the driver reckons corner speeds with it: the rear's, which lets go
// first, with what the car's downforce adds at a usual corner speed (a wing's worth).
float ReckonedGrip(const platform::CarKitSettings& settings) {
    const platform::AeroSettings& aero = settings.aero;
    const float downforce = 0.5f * aero.airDensity * aero.liftArea * RECKONED_CORNER_SPEED * RECKONED_CORNER_SPEED;
    const float weight = settings.mass * GRAVITY;
    return settings.tyres.friction * settings.tyres.rearGrip * (1.f + downforce / weight);
}

/// What a player's car needs in an online race: its state exchange, its identity in the room
/// and the set-up that strips both again offline. The set-up switches the dirt on, offline at
/// once and online once the car knows whose it is.
void AddNetworkParts(platform::SceneObject& root, platform::Collider& body,
                     const std::array<platform::SceneObject*, platform::CarKit::WHEEL_COUNT>& wheels) {
    auto& smoothing = root.AddComponent<CarSmoothing>();
    root.AddComponent<NetworkIdentity>().SetObserved(&smoothing);
    auto& network = root.AddComponent<MPAPI>();
    network.BodyCollider = &body;
    for (platform::SceneObject* wheel : wheels) network.WheelColliders.emplace_back(wheel);
    if (auto* dirt = root.GetComponent<DirtScript>()) dirt->SetEnabled(false);
}

void BuildCar(platform::SceneObject& root, const CarClass& car, bool player) {
    platform::CarKitSettings settings = car.preset();
    // The wheels stand on the road, never on a wall that the car leans on.
    settings.groundLayers = platform::ALL_LAYERS & ~platform::LayerBit(TrackBuilder::WALL_LAYER);
    const platform::CarGeometry& g = settings.geometry;
    root.SetTag("Player");

    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetInterpolation(platform::BodyInterpolation::Interpolate);
    const float underside = UNDERSIDE_SHARE * std::min(g.frontWheelRadius, g.rearWheelRadius);
    const Vec3 bodyCentre{0.f, underside + 0.5f * g.bodyHeight, 0.f};
    // The collider reaches over the tyres: wheels that stick out past it would reach
    // into a wall before the body touched it, and the car would climb or trip on it.
    const float overallWidth = std::max(g.bodyWidth, std::max(g.frontTrack, g.rearTrack) + TYRE_WIDTH_SHARE * g.rearWheelRadius);
    auto& shell = root.AddComponent<platform::BoxCollider>();
    shell.SetSize({overallWidth, g.bodyHeight, g.bodyLength});
    shell.SetCenter(bodyCentre);

    auto& kit = root.AddComponent<platform::CarKit>();
    kit.SetSettings(settings);
    if (!player) kit.SetAssists(AI_AIDS);

    std::array<platform::SceneObject*, platform::CarKit::WHEEL_COUNT> wheels{};
    static const char* const WHEEL_NAMES[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    std::vector<platform::Transform*> frontWheels;
    for (int wheel = 0; wheel < platform::CarKit::WHEEL_COUNT; ++wheel) {
        platform::SceneObject& object = root.GetWorld().CreateObject(WHEEL_NAMES[wheel], root);
        object.GetTransform().SetLocalPosition(kit.WheelRestPosition(wheel));
        kit.SetWheelObject(wheel, &object);
        wheels[wheel] = &object;
        if (wheel == platform::CarKit::FRONT_LEFT || wheel == platform::CarKit::FRONT_RIGHT) frontWheels.push_back(&object.GetTransform());
    }
    // The engine sound's simulated rpm turns the cockpit's needle.
    auto* audio = root.GetComponent<platform::CarKitAudio>();
    if (!audio) audio = &root.AddComponent<platform::CarKitAudio>();
    const CarModel model = BuildCarModel(root, car, {.wheels = wheels, .kit = &kit, .audio = audio, .animatedDriver = player});

    auto& hub = root.AddComponent<KALDCarControllInput>();
    hub.carPilot = false;
    auto& adapter = root.AddComponent<KALDCarControllInputPelko>();
    adapter.frontWheels = frontWheels;
    const float grip = ReckonedGrip(settings);
    adapter.kfriction = {grip, grip};
    adapter.drivetrain = &kit;
    adapter.carInputs = &hub;

    auto& standard = root.AddComponent<StandardCarInput>();
    standard.target = &kit;
    standard.SetEnabled(false);
    adapter.standardInput = &standard;

    auto& driver = root.AddComponent<KALDCarControllerAI>();
    driver.kFriction = {grip, grip};
    driver.maxSteerLock = settings.maxSteerAngle;
    driver.KALDCarControllInputPelkoInstance = &adapter;
    driver.SetEnabled(false);
    adapter.carAI = &driver;

    // The spawner turns the lap tracker on once the car has its slot.
    root.AddComponent<KALDNavigateTWaypoints>().SetEnabled(false);
    CarVisuals::AddToCar(root);                    // car-visuals: brake lights, skin, outline, tilt and dirt
    AddCarSounds(root, car.type, player);          // car-audio: engine, tyres and hits in the class's voice, and the sound controller
    root.AddComponent<platform::CarKitEffects>();  // tyre marks, dust and clods, from the wheel records

    if (!player) return;
    AddNetworkParts(root, shell, wheels);
    root.AddComponent<ThrottleInputOverride>();
    root.AddComponent<CoGController>();
    AnimateDriver(model, kit);
    const CarSeat seat = SeatOf(car);
    CarCameraMounts::Body mountBody;
    mountBody.length = g.bodyLength;
    mountBody.width = overallWidth;
    mountBody.height = seat.height + HELMET_HEIGHT + HELMET_RADIUS;
    mountBody.hoodHeight = seat.hoodHeight;
    mountBody.eyeHeight = seat.height + HELMET_HEIGHT + EYE_ABOVE_HELMET_CENTRE;
    mountBody.seatZ = seat.z;
    mountBody.wheelRadius = g.rearWheelRadius;
    CarCameraMounts::Add(root, mountBody);
}

}  // namespace

void RegisterCarTemplates(platform::World& world) {
    InstallLiveryFinder();
    for (const CarClass& car : CAR_CLASSES) {
        for (const bool player : {true, false}) {
            const std::string name = std::string(car.name) + (player ? "" : "AI");
            world.RegisterTemplate("Cars/" + name,
                                   platform::Template{name, [&car, player](platform::SceneObject& root) { BuildCar(root, car, player); }});
        }
    }
}
