#include "content/cars/CarTemplates.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarClasses.h"
#include "content/cars/MeshShaping.h"
#include "content/tracks/TrackBuilder.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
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
/// Share of the body's height that the drawn hull fills: the driver's head and hands
/// stand above it, where the cockpit view and the chase views see them.
constexpr float HULL_SHARE = 0.65f;
/// m from the seat up to the helmet's centre, and from there to the driver's eyes.
constexpr float HELMET_HEIGHT = 0.32f;
constexpr float HELMET_RADIUS = 0.15f;
constexpr float EYE_ABOVE_HELMET_CENTRE = 0.02f;

void AddRenderer(platform::SceneObject& object, std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<platform::Material> material) {
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    renderer.SetSharedMaterial(std::move(material));
}

/// Degrees the figure's steering wheel turns at full lock, and how far its arms follow.
constexpr float WHEEL_TURN_AT_LOCK = 90.f;
constexpr float ARMS_ROLL_AT_LOCK = 25.f;
constexpr float ARMS_SHIFT_AT_LOCK = 0.06f;  ///< m sideways

/// The pose the figure's arms and steering wheel take at full lock, to the right
/// (`side` 1) or left (-1), blended from the rest pose by the share of lock. A
/// negative turn about the forward axis takes the top of the wheel to the right.
platform::AnimationState SteeringState(std::string_view name, float side, const Vec3& armsRest, const Vec3& wheelRest) {
    const auto roll = [side](float degrees) { return platform::math::AngleAxis(-side * degrees, platform::math::FORWARD); };
    platform::AnimationState state;
    state.name = std::string(name);
    state.tracks = {
        {"Arms",
         {{0.f, armsRest, platform::math::Identity()},
          {1.f, armsRest + Vec3(side * ARMS_SHIFT_AT_LOCK, 0.f, 0.f), roll(ARMS_ROLL_AT_LOCK)}}},
        {"SteeringWheel", {{0.f, wheelRest, platform::math::Identity()}, {1.f, wheelRest, roll(WHEEL_TURN_AT_LOCK)}}},
    };
    return state;
}

/// The driver in the seat: a helmet, the arms and the steering wheel, which the pilot
/// animator turns with the front wheels. Placeholder shapes until the drivers' art.
void AddDriver(platform::SceneObject& root, platform::CarKit& kit, float seatHeight, float seatZ,
               std::shared_ptr<platform::Material> suit) {
    platform::World& world = root.GetWorld();
    platform::SceneObject& figure = world.CreateObject("Driver", root);
    figure.GetTransform().SetLocalPosition({0.f, seatHeight, seatZ});

    platform::SceneObject& helmet = world.CreateObject("Helmet", figure);
    helmet.GetTransform().SetLocalPosition({0.f, HELMET_HEIGHT, 0.f});
    AddRenderer(helmet, Reshaped(*platform::Mesh::Sphere(12, 8), "Helmet", [](const Vec3& p) { return p * 0.3f; }), suit);

    const Vec3 armsRest{0.f, 0.02f, 0.22f};
    platform::SceneObject& arms = world.CreateObject("Arms", figure);
    arms.GetTransform().SetLocalPosition(armsRest);
    AddRenderer(arms, Reshaped(*platform::Mesh::Cube(), "Arms", [](const Vec3& p) { return p * Vec3(0.42f, 0.08f, 0.3f); }), suit);

    const Vec3 wheelRest{0.f, 0.04f, 0.42f};
    platform::SceneObject& wheel = world.CreateObject("SteeringWheel", figure);
    wheel.GetTransform().SetLocalPosition(wheelRest);
    auto grip = platform::Material::Create("Standard");
    grip->SetMainColor(platform::Color(0.12f, 0.12f, 0.12f, 1.f));
    // The cylinder stands on y; the wheel faces the driver along z.
    AddRenderer(
        wheel,
        Reshaped(*platform::Mesh::Cylinder(12), "SteeringWheel", [](const Vec3& p) { return Vec3(p.x * 0.32f, p.z * 0.32f, p.y * 0.02f); }),
        grip);

    auto& animator = figure.AddComponent<platform::Animator>();
    animator.AddState(SteeringState(PilotAnimator::RIGHT_ANIMATION_KEY, 1.f, armsRest, wheelRest));
    animator.AddState(SteeringState(PilotAnimator::LEFT_ANIMATION_KEY, -1.f, armsRest, wheelRest));
    auto& pilot = figure.AddComponent<PilotAnimator>();
    pilot.AnimatorInstance = &animator;
    pilot.PilotHelmetMeshRenderer = helmet.GetComponent<platform::MeshRenderer>();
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
    const float hullTop = underside + HULL_SHARE * g.bodyHeight;
    const Vec3 hullSize{g.bodyWidth, hullTop - underside, g.bodyLength};
    const Vec3 hullCentre{0.f, 0.5f * (underside + hullTop), 0.f};
    // The collider reaches over the tyres: wheels that stick out past it would reach
    // into a wall before the body touched it, and the car would climb or trip on it.
    const float overallWidth = std::max(g.bodyWidth, std::max(g.frontTrack, g.rearTrack) + TYRE_WIDTH_SHARE * g.rearWheelRadius);
    auto& shell = root.AddComponent<platform::BoxCollider>();
    shell.SetSize({overallWidth, g.bodyHeight, g.bodyLength});
    shell.SetCenter(bodyCentre);

    auto& kit = root.AddComponent<platform::CarKit>();
    kit.SetSettings(settings);
    if (!player) kit.SetAssists(AI_AIDS);

    auto paint = platform::Material::Create("Standard");
    paint->SetMainColor(car.colour);
    auto rubber = platform::Material::Create("Standard");
    rubber->SetMainColor(platform::Color(0.08f, 0.08f, 0.08f, 1.f));
    AddRenderer(root, Reshaped(*platform::Mesh::Cube(), "CarBody", [&](const Vec3& p) { return p * hullSize + hullCentre; }), paint);

    static const char* const WHEEL_NAMES[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const auto cylinder = platform::Mesh::Cylinder();
    std::vector<platform::Transform*> frontWheels;
    for (int wheel = 0; wheel < platform::CarKit::WHEEL_COUNT; ++wheel) {
        platform::SceneObject& object = root.GetWorld().CreateObject(WHEEL_NAMES[wheel], root);
        object.GetTransform().SetLocalPosition(kit.WheelRestPosition(wheel));
        const bool front = wheel == platform::CarKit::FRONT_LEFT || wheel == platform::CarKit::FRONT_RIGHT;
        const float radius = front ? g.frontWheelRadius : g.rearWheelRadius;
        const float width = TYRE_WIDTH_SHARE * radius;
        // The cylinder stands on y; a tyre rolls about x.
        AddRenderer(object,
                    Reshaped(*cylinder, "Tyre", [&](const Vec3& p) { return Vec3(p.y * width, p.x * 2.f * radius, p.z * 2.f * radius); }),
                    rubber);
        kit.SetWheelObject(wheel, &object);
        if (front) frontWheels.push_back(&object.GetTransform());
    }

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
    CarVisuals::AddToCar(root);  // car-visuals: brake lights, skin, outline, tilt and dirt
    root.AddComponent<platform::CarKitEffects>();  // tyre marks, dust and clods, from the wheel records

    if (!player) return;
    root.AddComponent<ThrottleInputOverride>();
    root.AddComponent<CoGController>();
    auto suit = platform::Material::Create("Standard");
    suit->SetMainColor(platform::Color(0.92f, 0.92f, 0.9f, 1.f));
    // The driver sits down in the hull, the head above it.
    const float seat = hullTop - 0.05f;
    const float seatZ = -0.1f * g.bodyLength;
    AddDriver(root, kit, seat, seatZ, suit);
    CarCameraMounts::Body mountBody;
    mountBody.length = g.bodyLength;
    mountBody.width = overallWidth;
    mountBody.height = seat + HELMET_HEIGHT + HELMET_RADIUS;
    mountBody.hoodHeight = hullTop;
    mountBody.eyeHeight = seat + HELMET_HEIGHT + EYE_ABOVE_HELMET_CENTRE;
    mountBody.seatZ = seatZ;
    mountBody.wheelRadius = g.rearWheelRadius;
    CarCameraMounts::Add(root, mountBody);
}

}  // namespace

void RegisterCarTemplates(platform::World& world) {
    for (const CarClass& car : CAR_CLASSES) {
        for (const bool player : {true, false}) {
            const std::string name = std::string(car.name) + (player ? "" : "AI");
            world.RegisterTemplate("Cars/" + name,
                                   platform::Template{name, [&car, player](platform::SceneObject& root) { BuildCar(root, car, player); }});
        }
    }
}
