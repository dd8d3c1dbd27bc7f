#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/car_kit/CarKitTestSupport.h"
#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarTemplates.h"
#include "core/GameConstants.h"
#include "platform/car_kit/CarKitAudio.h"
#include "platform/physics/Collider.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/scene/Animator.h"
#include "presentation/BackFireFlames.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "vehicle/CoGController.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDBackFireFinder.h"
#include "vehicle/KALDCameraPosition.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/PilotAnimator.h"
#include "vehicle/StandardCarInput.h"
#include "vehicle/ThrottleInputOverride.h"

namespace {

using platform::CarKit;
using platform::SceneObject;
using platform::Vec3;
namespace math = platform::math;

const char* const CLASSES[] = {"WingedCar", "NonWingedCar", "MidgetCar", "BBModifiedCar"};
const char* const MOUNTS[] = {"ExteriorNear", "ExteriorFar", "WheelRight", "WheelLeft", "Roof", "Interior", "Hood"};

struct CarTemplatesTest : platform::testing::CarKitFixture {
    CarTemplatesTest() { RegisterCarTemplates(world); }

    SceneObject& Spawn(const std::string& name, const Vec3& position) {
        const platform::Template* source = world.FindTemplate("Cars/" + name);
        EXPECT_NE(source, nullptr) << name;
        return world.Instantiate(*source, position, math::Identity());
    }
};

TEST_F(CarTemplatesTest, EveryTemplateCarriesItsParts) {
    EXPECT_EQ(world.TemplatesIn("Cars").size(), 8u);
    for (const char* cls : CLASSES) {
        for (const bool player : {true, false}) {
            const std::string name = std::string(cls) + (player ? "" : "AI");
            SCOPED_TRACE(name);
            SceneObject& car = Spawn(name, {0.f, 0.f, 0.f});
            EXPECT_EQ(car.Name(), name + "(Clone)");
            EXPECT_TRUE(car.CompareTag("Player"));
            EXPECT_EQ(car.GetTransform().Parent(), nullptr);

            auto* body = car.GetComponent<platform::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->Interpolation(), platform::BodyInterpolation::Interpolate);
            ASSERT_NE(car.GetComponent<platform::BoxCollider>(), nullptr);
            EXPECT_EQ(car.GetComponentsInChildren<platform::Collider>(true).size(), 1u) << "the model adds no collider";
            // The parts the car's visuals, sound and effects look up by name.
            SceneObject* tilt = car.FindChild("BodyTilt");
            ASSERT_NE(tilt, nullptr);
            for (const char* part : {"Body", "Interior", "Windows", "BrakeLights"}) EXPECT_NE(tilt->FindChild(part), nullptr) << part;
            for (const char* part : {"SteeringWheel", "Needle"}) EXPECT_NE(car.FindDescendant(part), nullptr) << part;
            EXPECT_GE(tilt->FindChild("Body")->GetComponentsInChildren<platform::MeshRenderer>().size(), 3u);
            ASSERT_NE(tilt->FindChild("BrakeLights")->GetComponent<platform::MeshRenderer>(), nullptr);
            EXPECT_FALSE(car.GetComponentsInChildren<KALDBackFireFinder>().empty());
            auto* detail = car.GetComponent<platform::LodGroup>();
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->Levels().size(), 3u);

            auto* kit = car.GetComponent<CarKit>();
            ASSERT_NE(kit, nullptr);
            for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) {
                SceneObject* object = kit->WheelObject(wheel);
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->GetTransform().Parent(), &car.GetTransform());
                EXPECT_NE(object->GetComponent<platform::MeshRenderer>(), nullptr);
            }

            auto* hub = car.GetComponent<KALDCarControllInput>();
            ASSERT_NE(hub, nullptr);
            EXPECT_FALSE(hub->carPilot);
            EXPECT_TRUE(hub->wheels.empty());
            auto* adapter = car.GetComponent<KALDCarControllInputPelko>();
            ASSERT_NE(adapter, nullptr);
            ASSERT_EQ(adapter->frontWheels.size(), 2u);
            EXPECT_EQ(adapter->frontWheels[0], &kit->WheelObject(CarKit::FRONT_LEFT)->GetTransform());
            EXPECT_EQ(adapter->frontWheels[1], &kit->WheelObject(CarKit::FRONT_RIGHT)->GetTransform());
            // The driver reckons with the rear tyres' grip, raised by what the downforce adds:
            // a wing's worth on the winged car, next to nothing on the others.
            const float tyres = kit->Settings().tyres.friction * kit->Settings().tyres.rearGrip;
            ASSERT_EQ(adapter->kfriction.size(), 2u);
            const float grip = adapter->kfriction[0];
            EXPECT_EQ(adapter->kfriction[1], grip);
            if (kit->Settings().aero.liftArea > 1.f) {
                EXPECT_GT(grip, tyres * 1.03f);
            } else {
                EXPECT_NEAR(grip, tyres, tyres * 0.015f);
            }

            auto* standard = car.GetComponent<StandardCarInput>();
            ASSERT_NE(standard, nullptr);
            EXPECT_FALSE(standard->Enabled());
            auto* driver = car.GetComponent<KALDCarControllerAI>();
            ASSERT_NE(driver, nullptr);
            EXPECT_FALSE(driver->Enabled());
            EXPECT_EQ(driver->kFriction, (std::vector<float>{grip, grip}));

            EXPECT_NE(car.GetComponent<CarVisuals>(), nullptr);
            ASSERT_NE(car.GetComponent<KALDNavigateTWaypoints>(), nullptr);
            EXPECT_FALSE(car.GetComponent<KALDNavigateTWaypoints>()->Enabled());
            // Every car collects dirt from the clods of the cars ahead, over its own body box.
            const auto* dirt = car.GetComponent<DirtScript>();
            ASSERT_NE(dirt, nullptr);
            EXPECT_EQ(dirt->ColliderComponent.Get(), car.GetComponent<platform::BoxCollider>());
            // The player's aids come with the race; the field's with the car.
            if (!player) {
                EXPECT_GT(kit->Assists().steeringAssist, 0.f);
                EXPECT_EQ(kit->Assists().steeringLimit, 1.f) << "the field's driver assumes the full steering range";
            }
            EXPECT_EQ(car.GetComponent<ThrottleInputOverride>() != nullptr, player);
            EXPECT_EQ(car.GetComponent<CoGController>() != nullptr, player);
            auto* pilot = car.GetComponentInChildren<PilotAnimator>();
            EXPECT_EQ(pilot != nullptr, player);
            if (pilot) {
                EXPECT_EQ(pilot->Owner().Parent(), car.FindDescendant("Body")) << "the figure wears the skin";
                EXPECT_EQ(pilot->CarController.Get(), kit);
                auto* animator = pilot->AnimatorInstance.Get();
                ASSERT_EQ(animator, pilot->Owner().GetComponent<platform::Animator>());
                EXPECT_FLOAT_EQ(animator->Speed(), 0.f);
                EXPECT_TRUE(animator->HasState(platform::Animator::HashOf("Left")));
                EXPECT_TRUE(animator->HasState(platform::Animator::HashOf("Right")));
                ASSERT_NE(pilot->PilotHelmetMeshRenderer.Get(), nullptr);
                EXPECT_EQ(pilot->PilotHelmetMeshRenderer->Owner().Parent(), &pilot->Owner());
            }
            std::vector<std::string> mounts;
            for (SceneObject* child : car.Children()) {
                if (child->GetComponent<KALDCameraPosition>()) {
                    EXPECT_FALSE(child->ActiveSelf()) << child->Name();
                    mounts.push_back(child->Name());
                }
            }
            EXPECT_EQ(mounts, player ? std::vector<std::string>(std::begin(MOUNTS), std::end(MOUNTS)) : std::vector<std::string>{});
            world.Destroy(car);
        }
    }
}

// Dropped from just above the ground, each player car comes to rest on its
// wheels with its origin at the ground, and drives off forwards on the kit's throttle.
TEST_F(CarTemplatesTest, PlayerCarSettlesOnItsWheelsAndDrivesForward) {
    FlatGround();
    float x = 0.f;
    for (const char* cls : CLASSES) {
        SCOPED_TRACE(cls);
        SceneObject& car = Spawn(cls, {x, 0.1f, 0.f});
        x += 20.f;
        Steps(StepsIn(3.f));
        auto* kit = car.GetComponent<CarKit>();
        const Vec3 rest = car.GetTransform().Position();
        EXPECT_NEAR(rest.y, 0.f, 0.03f);
        EXPECT_GT(car.GetTransform().Up().y, 0.999f);
        for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) EXPECT_TRUE(kit->Wheel(wheel).grounded) << wheel;

        // Until the start release the kit adapter holds the car on its brake; the
        // release switches it off and leaves the kit's inputs to the player.
        car.GetComponent<KALDCarControllInputPelko>()->SetEnabled(false);
        kit->SetBrake(0.f);
        kit->SetThrottle(1.f);
        Steps(StepsIn(2.f));
        EXPECT_GT(kit->ForwardSpeed(), 5.f);
        EXPECT_GT(car.GetTransform().Position().z - rest.z, 3.f);
        EXPECT_NEAR(car.GetTransform().Position().x, rest.x, 0.5f);
        kit->SetThrottle(0.f);
        kit->SetBrake(1.f);
    }
}

// The driver's steering wheel turns with the front wheels, a quarter turn at full
// lock, and the arms go with it; straight ahead both are back at rest.
TEST_F(CarTemplatesTest, ThePlayersDriverTurnsTheWheelWithTheFrontWheels) {
    FlatGround();
    SceneObject& car = Spawn("MidgetCar", {0.f, 0.1f, 0.f});
    Steps(StepsIn(1.f));
    car.GetComponent<KALDCarControllInputPelko>()->SetEnabled(false);
    auto* kit = car.GetComponent<CarKit>();
    SceneObject* figure = car.FindDescendant("Driver");
    ASSERT_NE(figure, nullptr);
    const platform::Transform& wheel = car.FindDescendant("SteeringWheel")->GetTransform();
    const platform::Transform& arms = figure->FindChild("Arms")->GetTransform();
    const Vec3 armsRest = arms.LocalPosition();

    for (const float steer : {1.f, -0.5f, 0.f}) {
        SCOPED_TRACE(steer);
        kit->SetSteer(steer);
        Steps(StepsIn(1.f));
        const float share = kit->SteerAngle() / kit->MaxSteerAngle();
        EXPECT_NEAR(share, steer, 0.05f);
        // The top of the wheel leans the way the car turns; the wheel's rake tips it back only.
        const Vec3 top = math::Rotate(wheel.LocalRotation(), math::UP);
        EXPECT_NEAR(top.x, std::sin(share * 90.f * math::DEG_TO_RAD), 1e-3f);
        const float armsShift = arms.LocalPosition().x - armsRest.x;
        EXPECT_EQ(armsShift > 0.f, steer > 0.f);
        EXPECT_EQ(armsShift < 0.f, steer < 0.f);
    }
}

// Every car's cockpit needle follows the engine sound's simulated rpm, full at 3900, and
// the cockpit wheel turns with the kit's steering on the field's cars too.
TEST_F(CarTemplatesTest, TheCockpitFollowsTheEngineAndTheSteeringOnEveryCar) {
    FlatGround();
    SceneObject& car = Spawn("WingedCarAI", {0.f, 0.1f, 0.f});
    Steps(StepsIn(0.5f));
    car.GetComponent<KALDCarControllInputPelko>()->SetEnabled(false);
    auto* audio = car.GetComponent<platform::CarKitAudio>();
    ASSERT_NE(audio, nullptr);
    const platform::Transform& needle = car.FindDescendant("Needle")->GetTransform();
    for (const float rpm : {0.f, 1950.f, 3900.f, 6000.f}) {
        audio->SetSimulatedEngineRpm(rpm);
        Steps(1);
        // The sound may have eased its rpm in the frame; the needle shows what it holds now.
        const float degrees = -140.f * std::clamp(audio->SimulatedEngineRpm() / 3900.f, 0.f, 1.f);
        const Vec3 pointer = math::Rotate(needle.LocalRotation(), math::RIGHT);
        EXPECT_NEAR(std::atan2(pointer.y, pointer.x) * math::RAD_TO_DEG, degrees, 0.5f) << rpm;
    }
    auto* kit = car.GetComponent<CarKit>();
    kit->SetSteer(1.f);
    Steps(StepsIn(1.f));
    const Vec3 top = math::Rotate(car.FindDescendant("SteeringWheel")->GetTransform().LocalRotation(), math::UP);
    EXPECT_NEAR(top.x, std::sin(kit->SteerAngle() / kit->MaxSteerAngle() * 90.f * math::DEG_TO_RAD), 1e-3f);
    EXPECT_GT(top.x, 0.9f);
}

}  // namespace

// The brake lamps glow with the brake that the kit applies, however it is asked for: the
// field brakes on a reversed throttle as well as on its brake, and the player's pedal
// goes straight to the kit.
TEST_F(CarTemplatesTest, BrakeLampsGlowWhenTheKitBrakes) {
    FlatGround();
    SceneObject& player = Spawn("WingedCar", {0.f, 0.1f, 0.f});
    SceneObject& rival = Spawn("WingedCarAI", {20.f, 0.1f, 0.f});
    const auto glow = [](SceneObject& car) {
        const auto* lamp = car.FindDescendant("BrakeLights")->GetComponent<platform::MeshRenderer>();
        float most = 0.f;
        for (const auto& material : lamp->SharedMaterials())
            if (material && material->GetShader() && material->GetShader()->Name() == "Car/LightsEmmissive")
                most = std::max(most, material->GetFloat("_Intensity"));
        return most;
    };
    const bool couldRace = KALDStatistics::GetCanRace();
    KALDStatistics::SetCanRace(true);
    auto* hub = rival.GetComponent<KALDCarControllInput>();
    hub->targetGearExtarnelPhysics = 2;
    hub->SetInputTorque(1.f);
    Steps(StepsIn(2.f));
    EXPECT_EQ(glow(rival), 0.f) << "dark on the throttle";
    hub->targetGearExtarnelPhysics = 1;
    Steps(10);
    EXPECT_GT(glow(rival), 1.f) << "a reversed throttle on the move brakes";
    EXPECT_EQ(hub->GetBrakeInput(), rival.GetComponent<CarKit>()->AppliedBrake());

    player.GetComponent<KALDCarControllInput>()->SetCarPilot(true);
    auto* kit = player.GetComponent<CarKit>();
    InputAxes::SetAxis(InputAxes::VERTICAL, 1.f);
    Steps(StepsIn(2.f));
    ASSERT_GT(kit->ForwardSpeed(), 3.f);
    EXPECT_EQ(glow(player), 0.f) << "dark on the throttle";
    InputAxes::SetAxis(InputAxes::VERTICAL, -1.f);
    Steps(10);
    EXPECT_GT(kit->AppliedBrake(), 0.9f);
    EXPECT_GT(glow(player), 1.f) << "lit on the brake pedal";
    InputAxes::SetAxis(InputAxes::VERTICAL, 0.f);
    Steps(StepsIn(1.f));
    EXPECT_EQ(glow(player), 0.f) << "dark again once it is released";
    KALDStatistics::SetCanRace(couldRace);
}

// Every exhaust gets a backfire: a lift at high revs opens a spell of pops, a steady
// throttle never does, and each pop throws a tongue of flame that soon dies.
TEST_F(CarTemplatesTest, ExhaustsPopWhenTheThrottleLiftsAtHighRevs) {
    FlatGround();
    SceneObject& car = Spawn("NonWingedCarAI", {0.f, 0.1f, 0.f});
    Steps(StepsIn(0.5f));
    const std::vector<KALDBackFireFinder*> markers = car.GetComponentsInChildren<KALDBackFireFinder>();
    const std::vector<BackFireFlames*> exhausts = car.GetComponentsInChildren<BackFireFlames>();
    ASSERT_EQ(exhausts.size(), markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i)
        EXPECT_LT(math::Distance(exhausts[i]->GetTransform().Position(), markers[i]->GetTransform().Position()), 0.05f) << i;

    car.GetComponent<KALDCarControllInputPelko>()->SetEnabled(false);
    auto* kit = car.GetComponent<CarKit>();
    kit->SetBrake(0.f);
    kit->SetThrottle(1.f);
    float spell = 0.f;
    Drive(6.f, [&] { spell = std::max(spell, exhausts.front()->SpellLeft()); });
    EXPECT_EQ(spell, 0.f) << "a steady throttle";
    ASSERT_GT(car.GetComponent<platform::CarKitAudio>()->SimulatedEngineRpm(), 0.6f * platform::CarKitAudio::READOUT_FULL_RPM);
    kit->SetThrottle(0.f);
    Drive(0.3f, [&] { spell = std::max(spell, exhausts.front()->SpellLeft()); });
    EXPECT_GT(spell, 0.2f) << "the lift";

    BackFireFlames& exhaust = *exhausts.front();
    auto* flame = exhaust.Owner().GetComponent<platform::ParticleSystem>();
    ASSERT_NE(flame, nullptr);
    exhaust.Pop();
    EXPECT_GT(flame->ParticleCount(), 0);
    Steps(StepsIn(0.4f));
    EXPECT_EQ(flame->ParticleCount(), 0);
}
