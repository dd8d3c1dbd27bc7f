#pragma once

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace platform::testing {

/// A world on its own clock with ground of friction 1, one physics step per frame.
struct CarKitFixture : ::testing::Test {
    double now = 0.0;
    World world{[this] { return now; }};
    PhysicsMaterialPtr track = PhysicsMaterial::Make("Clay", 1.f);

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(Time::PHYSICS_STEP);
    }
    static int StepsIn(float seconds) { return int(std::lround(seconds / Time::PHYSICS_STEP)); }
    /// Steps for `seconds`, calling `drive` before each step.
    void Drive(float seconds, const std::function<void()>& drive) {
        for (int i = 0; i < StepsIn(seconds); ++i) {
            drive();
            Steps(1);
        }
    }

    BoxCollider& Slab(const std::string& name, const Vec3& position, const Quat& rotation, const Vec3& size) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetMaterial(track);
        return box;
    }
    /// A flat slab, 3 km square, whose top face is y = 0.
    BoxCollider& FlatGround() { return Slab("Ground", {0.f, -1.f, 0.f}, math::Identity(), {3'000.f, 2.f, 3'000.f}); }
    /// A plane through the origin banked `degrees` about the z axis: it rises
    /// towards +x, the way a left-hand turn's banking rises to the outside.
    BoxCollider& Banking(float degrees) {
        const Quat tilt = math::AngleAxis(degrees, math::FORWARD);
        return Slab("Banking", math::Rotate(tilt, {0.f, -1.f, 0.f}), tilt, {400.f, 2.f, 400.f});
    }

    CarKit& Car(const CarKitSettings& settings, const Vec3& position, const Quat& rotation = math::Identity(), float speed = 0.f) {
        SceneObject& object = world.CreateObject("Car");
        object.GetTransform().SetPositionAndRotation(position, rotation);
        auto& body = object.AddComponent<Rigidbody>();
        // A body box well clear of the ground, as the car's own collider.
        const CarGeometry& g = settings.geometry;
        auto& shell = object.AddComponent<BoxCollider>();
        shell.SetSize({g.bodyWidth, 0.5f, g.bodyLength});
        shell.SetCenter({0.f, 0.75f, 0.f});
        auto& kit = object.AddComponent<CarKit>();
        kit.SetSettings(settings);
        body.SetVelocity(math::Rotate(rotation, math::FORWARD) * speed);
        return kit;
    }

    static float Yaw(const CarKit& car) {
        const Vec3 f = car.GetTransform().Forward();
        return std::atan2(f.x, f.z) * math::RAD_TO_DEG;
    }
};

}  // namespace platform::testing
