/*
 * A car is assembled from a template with a steering wheel, a lamp and optional wheels, and its
 * visuals component is driven by writing the hub's and wheels' fields by hand. Brake lamps are
 * tested by calling brakeLight directly, whose intensity carries over from call to call. Steering,
 * wheel poses, surface sounds and tyre smoke are read after stepping the world a frame. Four
 * wheels share one ground collider, so changing its material changes the surface under them
 * together. The surface table, where there is one, is made before the car and learns materials
 * from the contacts.
 */
#include "presentation/KALDCarVisuals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../platform/scene/SceneTestSupport.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDSkidmarks.h"
#include "vehicle/KALDWheel.h"

namespace {

constexpr float FRAME = 0.02f;

// Euler angles may come back as 0 to 360. The remainder brings them to -180 to 180, so a turn of
// 320 degrees reads as -40.
float Z(const platform::SceneObject& object) {
    return std::remainder(object.GetTransform().LocalEulerAngles().z, 360.f);
}

/// A car with a steering wheel, brake lamps and, when asked, wheels of its own, in a scene
/// that may have a surface table. The hub stays switched off, so the test sets what it holds.
class CarLights : public ::testing::Test {
protected:
    void Build(bool withWheels, bool withTable) {
        if (withTable) table = &world.CreateObject("Surfaces").AddComponent<KALDSkidmarks>();
        // The lambda runs inside Instantiate and fills the fixture's pointers, so they are null
        // until then. Its order matters: AddWheels writes to the hub and AddLamp to the visuals,
        // so each has to exist first.
        world.RegisterTemplate("Cars/Test", platform::Template{"Test", [this, withWheels](platform::SceneObject& root) {
                                                                   hub = &root.AddComponent<KALDCarControllInput>();
                                                                   hub->SetEnabled(false);
                                                                   if (withWheels) AddWheels(root);
                                                                   visuals = &root.AddComponent<KALDCarVisuals>();
                                                                   visuals->carController = hub;
                                                                   cockpitWheel = &world.CreateObject("SteeringWheel", root);
                                                                   visuals->steeringKALDWheel = cockpitWheel;
                                                                   visuals->steeringKALDWheelMaxAngle = 270.f;
                                                                   AddLamp(root);
                                                               }});
        car = &world.Instantiate(*world.FindTemplate("Cars/Test"), {}, platform::math::Identity());
        // The first frame lets the visuals set themselves up, such as finding the lamp's material
        // index, before a test reads them.
        stepped.Frames(1, FRAME);
    }
    void AddWheels(platform::SceneObject& root) {
        // The two letters set the flags as well as the name, so "FL" is front and left. The order
        // puts the front wheels at 0 and 1 and the rear ones at 2 and 3, which the smoke test
        // relies on.
        for (const char* corner : {"FL", "FR", "RL", "RR"}) {
            platform::SceneObject& object = world.CreateObject(std::string("Wheel") + corner, root);
            auto& wheel = object.AddComponent<KALDWheel>();
            wheel.wheelPosition = corner;
            wheel.isFront = corner[0] == 'F';
            wheel.isLeft = corner[1] == 'L';
            wheel.model = &world.CreateObject("Tyre", object);
            wheel.modelCalliper = &world.CreateObject("Calliper", object);
            wheel.hit.collider = &ground;
            hub->wheels.emplace_back(&wheel);
        }
    }
    void AddLamp(platform::SceneObject& root) {
        platform::SceneObject& lamp = world.CreateObject("BrakeLight", root);
        lampRenderer = &lamp.AddComponent<platform::MeshRenderer>();
        // The same glow material sits in slots 1 and 2, so the search for a glowing material has
        // two candidates and its choice can be told apart.
        lampRenderer->SetSharedMaterials({paint, glow, glow});
        visuals->brakeLightsTransform.emplace_back(&lamp);
    }
    KALDWheel& Wheel(int i) { return *hub->wheels[static_cast<std::size_t>(i)]; }
    /// The material the lamp lights: the last of its glowing ones.
    platform::Material& Lit() { return *lampRenderer->SharedMaterials()[2]; }

    // Declared first because the world reference and the ground below are initialised from it, and
    // members are initialised in order of declaration.
    platform::testing::SteppedWorld stepped;
    platform::World& world = stepped.world;
    platform::BoxCollider& ground = world.CreateObject("Ground").AddComponent<platform::BoxCollider>();
    std::shared_ptr<platform::Material> paint = platform::Material::Create("Standard");
    std::shared_ptr<platform::Material> glow = platform::Material::Create("Car/LightsEmmissive");
    KALDSkidmarks* table = nullptr;
    KALDCarControllInput* hub = nullptr;
    KALDCarVisuals* visuals = nullptr;
    platform::SceneObject* car = nullptr;
    platform::SceneObject* cockpitWheel = nullptr;
    platform::MeshRenderer* lampRenderer = nullptr;
};

TEST_F(CarLights, BrakeLampsRampUpAndDownAndHoldOnANegativeBrake) {
    Build(false, false);
    ASSERT_EQ(visuals->brakeLightsIndex, std::vector<int>{2}) << "the last glowing material of the lamp";
    EXPECT_NE(lampRenderer->SharedMaterials()[2], glow) << "each car lights its own copy";
    struct Step {
        float brake;
        float intensity;
    };
    // Each call moves the intensity by 0.2: up while braking, down at 0 with a floor of 0. A
    // negative brake leaves it alone, so the third step stays at 0.4.
    const Step steps[] = {{1.f, 0.2f}, {1.f, 0.4f}, {-1.f, 0.4f}, {0.f, 0.2f}, {0.f, 0.f}, {0.f, 0.f}};
    for (const Step& step : steps) {
        visuals->brakeLight(step.brake);
        EXPECT_NEAR(visuals->brakeIntensity, step.intensity, 1e-5f);
        EXPECT_NEAR(Lit().GetFloat("_Intensity"), step.intensity, 1e-5f);
    }
    // At 0.2 a call the cap of 5 is reached after 25 calls. If half a brake gave half a step, 40
    // calls would stop at 4, so the step doesn't scale with the brake.
    for (int i = 0; i < 40; ++i) visuals->brakeLight(0.5f);
    EXPECT_FLOAT_EQ(Lit().GetFloat("_Intensity"), 5.f) << "the float mode gives the whole range, capped at 5";
    EXPECT_FALSE(glow->HasProperty("_Intensity")) << "the shared glow stays as it is";
}

TEST_F(CarLights, InColourModeTheLampIsFullyOnFromIntensityOneAndSwitchedModeTogglesTheRenderer) {
    Build(false, false);
    visuals->shaderParameterType = KALDCarVisuals::ShaderParameterType::Color;
    visuals->propertyName = "EmissionColor";
    visuals->brakeOnColor = {1.f, 0.1f, 0.f, 1.f};
    visuals->brakeLight(1.f);
    // The red part of the on colour is 1, so an intensity of 0.2 shows as 0.2.
    EXPECT_NEAR(Lit().GetColor("EmissionColor").r, 0.2f, 1e-5f);
    // Five calls in all bring the intensity to 1, where the colour is full.
    for (int i = 0; i < 4; ++i) visuals->brakeLight(1.f);
    EXPECT_EQ(Lit().GetColor("EmissionColor"), visuals->brakeOnColor);
    // Twenty more calls take the intensity on to 5 although the colour no longer changes. Nineteen
    // releases bring it to 5 - 3.8 = 1.2, which still shows the full colour, and the ten after
    // that run it down to 0.
    for (int i = 0; i < 20; ++i) visuals->brakeLight(1.f);
    for (int i = 0; i < 19; ++i) visuals->brakeLight(0.f);
    EXPECT_EQ(Lit().GetColor("EmissionColor"), visuals->brakeOnColor) << "a long press keeps the lamp full for a while after release";
    for (int i = 0; i < 10; ++i) visuals->brakeLight(0.f);
    EXPECT_EQ(Lit().GetColor("EmissionColor"), visuals->brakeOffColor);

    // In this mode the renderer itself is switched, so one press and one release are enough to see
    // both states.
    visuals->onOffBrakeLightsRenderers = true;
    visuals->brakeLight(1.f);
    EXPECT_TRUE(lampRenderer->Enabled());
    visuals->brakeLight(0.f);
    EXPECT_FALSE(lampRenderer->Enabled());
}

TEST_F(CarLights, AnAIsSteeringWheelTurnsAtMostThreeHundredthsOfFullLockAFrame) {
    Build(false, false);
    visuals->steeringKALDWheelMaxAngle = 60.f;
    hub->inputSteer = -1.f;
    // Full lock takes 34 frames at 0.03 each, so 40 leave some to spare. The wheel turns against
    // the sign of the steering: -1 with a maximum of 60 gives +60 degrees.
    stepped.Frames(40, FRAME);
    ASSERT_NEAR(visuals->lastSteering, -1.f, 1e-4f);
    EXPECT_NEAR(Z(*cockpitWheel), 60.f, 0.01f);
    hub->inputSteer = 1.f;
    // From -1 to 1 is a way of 2, and 66 frames cover 1.98 of it, which leaves the steering at
    // 0.98. The 67th frame finishes the turn.
    stepped.Frames(66, FRAME);
    EXPECT_LT(visuals->lastSteering, 0.99f);
    stepped.Frames(1, FRAME);
    EXPECT_NEAR(visuals->lastSteering, 1.f, 0.01f);
    EXPECT_NEAR(Z(*cockpitWheel), -60.f, 0.6f);

    world.SetTimeScale(0.f);
    // New input is given during the pause so that a wheel still moving would be noticed: five
    // frames at 0.03 of 60 degrees come to 9 degrees, far beyond the tolerance.
    hub->inputSteer = 0.f;
    stepped.Frames(5, FRAME);
    EXPECT_NEAR(Z(*cockpitWheel), -60.f, 0.6f) << "paused, the wheel keeps its turn";
    world.SetTimeScale(1.f);
}

TEST_F(CarLights, ThePlayersSteeringWheelFollowsTheWheelsSteeringAtOnceAndStaysWithoutWheels) {
    Build(true, false);
    // This flag makes the car the player's, whose steering wheel reads the road wheels' steering
    // instead of inputSteer.
    hub->carPilot = true;
    visuals->steeringKALDWheelMaxAngle = 100.f;
    for (int i = 0; i < 4; ++i) Wheel(i).steering = 0.5f;
    // A steering of 0.5 with a maximum of 100 aims at -50 degrees, and 80% of that is -40. The
    // next frame is expected at the full -50, not at the -48 that 80% of the remaining 10 would
    // give.
    stepped.Frames(1, FRAME);
    EXPECT_NEAR(Z(*cockpitWheel), -40.f, 0.01f) << "80% of the way from the last shown turn";
    stepped.Frames(1, FRAME);
    EXPECT_NEAR(Z(*cockpitWheel), -50.f, 0.01f);

    hub->wheels.clear();
    for (int i = 0; i < 3; ++i) stepped.Frames(1, FRAME);
    EXPECT_NEAR(Z(*cockpitWheel), -50.f, 0.01f) << "no wheels, nothing to follow";
}

TEST_F(CarLights, TheFirstTrackContactTeachesTheTableAndEndsThatFramesPass) {
    Build(true, true);
    auto track = platform::PhysicsMaterial::Make("Clay", 1.f);
    ground.SetMaterial(track);
    for (int i = 0; i < 4; ++i) {
        // A compression above 0 puts the wheel on the ground, which a contact needs. The rotation
        // of 1 radian is there to be seen as 57.29578 degrees once the tyre is posed.
        Wheel(i).compression = 0.5f;
        Wheel(i).rotation = 1.f;
    }
    stepped.Frames(1, FRAME);
    // The table had no track material, so the first one touched becomes it. That frame leaves the
    // tyres unposed, and the second frame, with the material known, turns them.
    EXPECT_EQ(table->trackPhysicMaterial.physicsMaterials, track);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Wheel(i).model->GetTransform().LocalEulerAngles().x, 0.f) << "no pose in that frame";
    stepped.Frames(1, FRAME);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Wheel(i).model->GetTransform().LocalEulerAngles().x, 57.29578f, 1e-3f);
}

TEST_F(CarLights, OffTrackGroundRaisesTheSurfaceSoundsAndTeachesTheTableByName) {
    Build(true, true);
    struct Case {
        const char* material;
        int index;
        float spin;
        bool grass, gravel;
    };
    // The index says what the wheel stands on: -2 grass, -3 sand, -4 both, and -5 a material the
    // table doesn't know. Grass at a spin of 0.05 stays quiet because the wheel hardly turns.
    // "Mystery" contains neither word, so it teaches nothing and the sets are still empty for the
    // lessons below.
    const Case cases[] = {
        {"Grass", -2, 5.f, true, false},    {"Sand", -3, 5.f, false, true},     {"GrassSand", -4, 5.f, true, true},
        {"Grass", -2, 0.05f, false, false}, {"Mystery", -5, 5.f, false, false},
    };
    for (const Case& c : cases) {
        ground.SetMaterial(platform::PhysicsMaterial::Make(c.material, 0.6f));
        for (int i = 0; i < 4; ++i) {
            Wheel(i).compression = 0.5f;
            Wheel(i).materialIndex = c.index;
            Wheel(i).angularVelocity = c.spin;
        }
        stepped.Frames(1, FRAME);
        EXPECT_EQ(hub->grassSound, c.grass) << c.material << " at " << c.spin;
        EXPECT_EQ(hub->gravelSound, c.gravel) << c.material << " at " << c.spin;
    }
    for (int i = 0; i < 4; ++i) Wheel(i).compression = 0.f;
    stepped.Frames(1, FRAME);
    EXPECT_FALSE(hub->grassSound || hub->gravelSound) << "cleared in every frame with no wheel on such ground";

    // Unknown materials teach the sets by their names, each set only while it has none.
    struct Lesson {
        const char* name;
        bool grass, sand, both;
    };
    // Order matters, since a set that has been filled is closed. The first name holds both words,
    // in mixed case, and goes to the combined set alone. "Other grass" comes after the grass set
    // was filled and changes nothing.
    const Lesson lessons[] = {{"Wet GRASS and sand", false, false, true},
                              {"grass verge", true, false, false},
                              {"Other grass", false, false, false},
                              {"Sandbank", false, true, false}};
    for (const Lesson& lesson : lessons) {
        const auto material = platform::PhysicsMaterial::Make(lesson.name, 0.6f);
        ground.SetMaterial(material);
        for (int i = 0; i < 4; ++i) {
            Wheel(i).compression = 0.5f;
            Wheel(i).materialIndex = -5;
            Wheel(i).angularVelocity = 5.f;
        }
        // The sets are noted before the frame so that those a lesson should leave alone can be
        // compared with what they held, not just with the new material.
        const auto grassBefore = table->grassPhysicMaterial.physicsMaterials;
        const auto sandBefore = table->sandPhysicMaterial.physicsMaterials;
        const auto bothBefore = table->grassSandPhysicMaterial.physicsMaterials;
        stepped.Frames(1, FRAME);
        EXPECT_EQ(table->grassPhysicMaterial.physicsMaterials == material, lesson.grass) << lesson.name;
        EXPECT_EQ(table->sandPhysicMaterial.physicsMaterials == material, lesson.sand) << lesson.name;
        EXPECT_EQ(table->grassSandPhysicMaterial.physicsMaterials == material, lesson.both) << lesson.name;
        if (!lesson.grass) {
            EXPECT_EQ(table->grassPhysicMaterial.physicsMaterials, grassBefore);
        }
        if (!lesson.sand) {
            EXPECT_EQ(table->sandPhysicMaterial.physicsMaterials, sandBefore);
        }
        if (!lesson.both) {
            EXPECT_EQ(table->grassSandPhysicMaterial.physicsMaterials, bothBefore);
        }
    }
}

TEST_F(CarLights, ASpinningTyreOnASlowCarSmokesUntilTheCarIsFastOrTheSkidEnds) {
    platform::SceneObject& emitters = world.CreateObject("Emitters");
    auto& dust = world.CreateObject("Dust", emitters).AddComponent<platform::ParticleSystem>();
    auto& smoke = world.CreateObject("Smoke", emitters).AddComponent<platform::ParticleSystem>();
    platform::ParticleSettings settings;
    // An emitter that started by itself could read as playing without any skid.
    settings.playOnStart = false;
    smoke.SetSettings(settings);
    // The table is filled by hand before the car is built, and Build is told not to make one, so
    // the visuals find emitters when they set up their smoke.
    table = &world.CreateObject("Surfaces").AddComponent<KALDSkidmarks>();
    table->trackPhysicMaterial.newParticlesEmitters.push_back({&dust, &smoke, false});
    table->trackPhysicMaterial.physicsMaterials = platform::PhysicsMaterial::Make("Clay", 1.f);
    ground.SetMaterial(table->trackPhysicMaterial.physicsMaterials);
    Build(true, false);
    ASSERT_FALSE(visuals->useLegacyParticle[0]);
    ASSERT_TRUE(visuals->useTireSmoke);
    const auto tyreSmoke = [&](int i) { return visuals->tireSmoke[static_cast<std::size_t>(i)].Get(); };
    ASSERT_NE(tyreSmoke(2), nullptr);
    // The smoke hangs on the wheel object that also carries the tyre's model, so it doesn't spin
    // with the tyre.
    EXPECT_EQ(&tyreSmoke(2)->Owner().GetTransform().Parent()->Owner(), Wheel(2).model->Parent()) << "beside the tyre's model";

    // Each call rewrites the wheels' state and runs one frame. Just the slip ratio and the car's
    // speed vary between calls, and torque goes to the rear wheels alone.
    const auto drive = [&](float slipRatio, float speed) {
        hub->SetCarSpeed(speed);
        for (int i = 0; i < 4; ++i) {
            Wheel(i).compression = 0.5f;
            Wheel(i).slipVelo = 20.f;
            Wheel(i).slipRatio = slipRatio;
            Wheel(i).driveTorque = i >= 2 ? 300.f : 0.f;
        }
        stepped.Frames(1, FRAME);
    };
    drive(0.95f, 3.f);
    EXPECT_TRUE(tyreSmoke(2)->IsPlaying() && tyreSmoke(3)->IsPlaying()) << "driven rear tyres spin up smoke";
    EXPECT_FALSE(tyreSmoke(0)->IsPlaying()) << "an undriven tyre does not";
    // The slip is unchanged here, so the speed of 13 by itself ends the smoke.
    drive(0.95f, 13.f);
    EXPECT_FALSE(tyreSmoke(2)->IsPlaying()) << "too fast";
    // The smoke is started again so that the next stop can be put down to the slip ratio, the one
    // value that changes then.
    drive(0.95f, 3.f);
    ASSERT_TRUE(tyreSmoke(2)->IsPlaying());
    drive(0.2f, 3.f);
    EXPECT_FALSE(tyreSmoke(2)->IsPlaying()) << "the skid ended";
}

}  // namespace
