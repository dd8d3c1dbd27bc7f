#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "CarKitTestSupport.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Transform.h"

namespace platform {
namespace {

/// Hears the clods that hit its car.
struct HitCounter : Component, ParticleCollisionListener {
    int hits = 0;
    void OnParticleCollision(SceneObject&) override { ++hits; }
};

/// A bend of clay under lights with a car sliding through it and another one
/// close behind, drawn as a player would see it.
struct TyreEffectsLookTest : testing::CarKitFixture {
    std::shared_ptr<RenderTexture> small = std::make_shared<RenderTexture>(IVec2(160, 90));
    Camera* camera = nullptr;
    TyreMarksRenderer* marks = nullptr;
    TyreParticleEmitter* dust = nullptr;

    void Build(bool night) {
        FlatGround();
        RenderSettings& look = world.GetService<Renderer>().Settings();
        look.fogMode = FogMode::Linear;
        look.fogStart = 80.f;
        look.fogEnd = 400.f;
        SceneObject& sun = world.CreateObject("Sun");
        auto& light = sun.AddComponent<Light>();
        light.SetType(LightType::Directional);
        if (night) {
            look.ambient = Color{0.10f, 0.11f, 0.16f, 1.f};
            look.skyTop = Color{0.01f, 0.02f, 0.05f, 1.f};
            look.skyHorizon = Color{0.10f, 0.10f, 0.14f, 1.f};
            look.fogColor = Color{0.06f, 0.06f, 0.09f, 1.f};
            sun.GetTransform().SetEulerAngles({40.f, 150.f, 0.f});
            light.SetColor(Color{0.45f, 0.55f, 0.8f, 1.f});
            light.SetIntensity(0.25f);
            // Floodlights on poles along the bend.
            for (const Vec3 at : {Vec3(-30.f, 14.f, 20.f), Vec3(10.f, 14.f, 40.f), Vec3(-40.f, 14.f, 50.f), Vec3(-10.f, 14.f, -5.f)}) {
                SceneObject& pole = world.CreateObject("Flood");
                pole.GetTransform().SetPosition(at);
                auto& flood = pole.AddComponent<Light>();
                flood.SetType(LightType::Point);
                flood.SetColor(Color{1.f, 0.93f, 0.8f, 1.f});
                flood.SetIntensity(1.3f);
                flood.SetRange(45.f);
            }
        } else {
            sun.GetTransform().SetEulerAngles({50.f, 30.f, 0.f});
            light.SetColor(Color{1.f, 0.96f, 0.88f, 1.f});
            light.SetIntensity(1.1f);
        }
        auto clay = Material::Create("Standard");
        clay->SetMainColor(Color{0.55f, 0.38f, 0.27f, 1.f});
        SceneObject& ground = world.CreateObject("Clay");
        auto& drawn = ground.AddComponent<MeshRenderer>();
        drawn.SetMesh(Mesh::Plane(Vec2(400.f), 8));
        drawn.SetSharedMaterial(clay);

        SceneObject& effects = world.CreateObject("TyreEffects");
        marks = &effects.AddComponent<TyreMarksRenderer>();
        dust = &effects.AddComponent<TyreParticleEmitter>();

        SceneObject& eye = world.CreateObject("Camera");
        camera = &eye.AddComponent<Camera>();
        camera->SetTargetTexture(small);
        camera->SetClearMode(ClearMode::Sky);
        camera->SetFieldOfView(50.f);
        camera->SetFarClip(600.f);
    }

    CarKit& DrawnCar(Vec3 position, Color paint, float speed) {
        CarKit& kit = Car(CarKitPresets::WingedSprint(), position, math::Identity(), speed);
        SceneObject& car = kit.Owner();
        const CarGeometry& g = kit.Settings().geometry;
        auto& body = world.CreateObject("Body", car).AddComponent<MeshRenderer>();
        body.GetTransform().SetLocalPosition({0.f, 0.75f, 0.f});
        body.GetTransform().SetLocalScale({g.bodyWidth * 0.8f, 0.6f, g.bodyLength});
        body.SetMesh(Mesh::Cube());
        body.SetSharedMaterial(testing::Colored(paint));
        auto rubber = testing::Colored(Color{0.06f, 0.06f, 0.06f, 1.f});
        for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) {
            SceneObject& tyre = world.CreateObject("Tyre", car);
            tyre.GetTransform().SetLocalPosition(kit.WheelRestPosition(wheel));
            const float radius = wheel < CarKit::REAR_LEFT ? g.frontWheelRadius : g.rearWheelRadius;
            auto& drawnTyre = world.CreateObject("Rubber", tyre).AddComponent<MeshRenderer>();
            drawnTyre.GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
            drawnTyre.GetTransform().SetLocalScale({2.f * radius, 0.9f * radius, 2.f * radius});
            drawnTyre.SetMesh(Mesh::Cylinder(12));
            drawnTyre.SetSharedMaterial(rubber);
            kit.SetWheelObject(wheel, &tyre);
        }
        car.AddComponent<CarKitEffects>();
        return kit;
    }

    /// The camera `back` m behind and `up` m above the car, looking at it.
    void Chase(const CarKit& car, float back, float up) {
        const Transform& t = car.GetTransform();
        const Vec3 flatForward = math::Normalize(Vec3(t.Forward().x, 0.f, t.Forward().z));
        const Vec3 eye = t.Position() - flatForward * back + Vec3(0.f, up, 0.f);
        camera->GetTransform().SetPositionAndRotation(eye, math::LookRotation(t.Position() + flatForward * 4.f - eye, math::UP));
    }

    void Frame(const CarKit& leader) {
        Steps(1);
        Chase(leader, 11.f, 3.5f);
        world.GetService<Renderer>().Render(IVec2(160, 90));
    }

    /// Draws the view at 1280x720 and, when it has a name, saves it where the pictures are asked for.
    testing::Picture Shoot(const std::string& name) {
        auto big = std::make_shared<RenderTexture>(IVec2(1280, 720));
        camera->SetTargetTexture(big);
        world.GetService<Renderer>().Render(IVec2(1280, 720));
        testing::Picture picture{{}, big->Size()};
        big->ReadPixels(picture.rgba);
        if (const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES"); folder && !name.empty()) {
            std::string error;
            WritePng((std::filesystem::path(folder) / (name + ".png")).string(), picture.rgba, picture.size, error);
        }
        camera->SetTargetTexture(small);
        return picture;
    }

    /// The line through the bend at `distance` m along it: 20 m straight up +z,
    /// a left-hander of 25 m radius through 120 degrees, then straight again.
    /// Fills where the car is, which way it travels and how far its tail is out.
    static void OnLine(float distance, Vec3& position, Vec3& travel, float& tailOut) {
        constexpr float STRAIGHT = 20.f, RADIUS = 25.f, ARC = 120.f * math::DEG_TO_RAD;
        const Vec3 centre{-RADIUS, 0.f, STRAIGHT};
        const float into = std::clamp((distance - STRAIGHT) / RADIUS, 0.f, ARC);
        position = centre + Vec3(RADIUS * std::cos(into), 0.f, RADIUS * std::sin(into));
        travel = Vec3(-std::sin(into), 0.f, std::cos(into));
        if (distance < STRAIGHT) position = Vec3(0.f, 0.f, distance);
        if (distance > STRAIGHT + RADIUS * ARC) position += travel * (distance - STRAIGHT - RADIUS * ARC);
        // The tail swings out over the first few metres of the bend and back at its end.
        const float bend = distance - STRAIGHT;
        tailOut = 25.f * math::Clamp01(bend / 8.f) * math::Clamp01((RADIUS * ARC + 6.f - bend) / 8.f);
    }

    /// Puts a car, whose kit is off, on the line and writes its wheels' records
    /// as a car sliding there has them.
    static void Place(CarKit& car, float distance, float speed) {
        Vec3 position{0.f}, travel{0.f};
        float tailOut = 0.f;
        OnLine(distance, position, travel, tailOut);
        // Nose to the left of the path: the car slides to its right.
        const Quat heading = math::AngleAxis(-tailOut, math::UP) * math::LookRotation(travel, math::UP);
        car.GetTransform().SetPositionAndRotation(position, heading);
        const float slide = tailOut / 25.f;
        for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) {
            WheelRecord& record = car.Wheel(wheel);
            const bool rear = wheel >= CarKit::REAR_LEFT;
            const Vec3 at = car.GetTransform().TransformPoint(car.WheelRestPosition(wheel));
            record.grounded = true;
            record.hitPoint = Vec3(at.x, 0.f, at.z);
            record.hitNormal = math::UP;
            record.contactVelocity = travel * speed;
            // The fronts run on opposite lock, nearly straight; the rears slide and spin.
            record.slipAngle = rear ? tailOut : tailOut * 0.2f;
            record.slipRatio = rear ? 0.35f * slide : 0.f;
        }
    }

    void SlideThroughTheBend(bool night) {
        Build(night);
        constexpr float SPEED = 18.f;  // m/s
        CarKit& leader = DrawnCar({0.f, 0.f, 0.f}, Color{0.95f, 0.8f, 0.1f, 1.f}, 0.f);
        CarKit& follower = DrawnCar({0.f, 0.f, -10.f}, Color{0.1f, 0.35f, 0.9f, 1.f}, 0.f);
        for (CarKit* car : {&leader, &follower}) {
            car->SetEnabled(false);
            car->Body()->SetIsKinematic(true);
        }
        auto& dirt = follower.Owner().AddComponent<HitCounter>();
        // The car behind runs in the leader's wheel tracks, nine metres back.
        float distance = 0.f;
        for (; distance < 62.f; distance += SPEED * Time::PHYSICS_STEP) {
            Place(leader, distance, SPEED);
            Place(follower, distance - 9.f, SPEED);
            Frame(leader);
        }
        Chase(leader, 21.f, 5.f);
        Shoot(night ? "tyre_effects_night_behind" : "tyre_effects_day_behind");
        const Vec3 centre = (leader.GetTransform().Position() + follower.GetTransform().Position()) * 0.5f;
        camera->GetTransform().SetPositionAndRotation(centre + Vec3(14.f, 22.f, -10.f),
                                                      math::LookRotation(Vec3(-14.f, -22.f, 10.f), math::FORWARD));
        const testing::Picture above = Shoot(night ? "tyre_effects_night_above" : "tyre_effects_day_above");

        // A groove of the slide, clear of both cars, is darker than the clay drawn without the marks.
        const Mesh& mesh = *marks->GetMesh();
        const Vec3 leaderAt = leader.GetTransform().Position(), followerAt = follower.GetTransform().Position();
        Vec3 groove{0.f};
        for (std::size_t i = 0; i < mesh.Positions().size(); i += 4) {
            const Vec3 middle = (mesh.Positions()[i] + mesh.Positions()[i + 1] + mesh.Positions()[i + 2] + mesh.Positions()[i + 3]) * 0.25f;
            if (mesh.Colors()[i].a > 0.6f && math::Distance(middle, leaderAt) > 3.f && math::Distance(middle, leaderAt) < 7.f &&
                math::Distance(middle, followerAt) > 3.f)
                groove = middle;
        }
        ASSERT_NE(groove, Vec3(0.f)) << "the leader left a strong groove behind it";
        const Vec3 onScreen = camera->WorldToViewportPoint(groove) * Vec3(1280.f, 720.f, 1.f);
        marks->Owner().GetComponent<MeshRenderer>()->SetEnabled(false);
        const testing::Picture bare = Shoot("");
        const testing::Rgba marked = above.At(onScreen), clay = bare.At(onScreen);
        EXPECT_LT(marked.r + marked.g + marked.b, 0.8f * static_cast<float>(clay.r + clay.g + clay.b));

        EXPECT_GT(marks->SegmentCount(), 40);
        EXPECT_GT(dust->Dust()->ParticleCount(), 10) << "every cloud of the slide still hangs";
        EXPECT_GT(dirt.hits, 0) << "the car behind is pelted";
    }
};

TEST_F(TyreEffectsLookTest, ACarSlidingThroughABendUnderLights) {
    REQUIRE_GL();
    SlideThroughTheBend(true);
}

TEST_F(TyreEffectsLookTest, ACarSlidingThroughABendByDay) {
    REQUIRE_GL();
    SlideThroughTheBend(false);
}

}  // namespace
}  // namespace platform
