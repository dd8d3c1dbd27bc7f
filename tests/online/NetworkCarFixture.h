#pragma once

// A world on a clock the test steps, with flat ground at y = 0 and networked cars made of
// just what their state exchange touches: a body, its box, the kit with four wheels, the
// tyre effects and the smoothing.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "online/CarSmoothing.h"
#include "platform/car_kit/CarKit.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/car_kit/CarKitPresets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

class NetworkCarFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.f / 32.f;  ///< s

    NetworkCarFixture() { Slab("Ground", {0.f, -1.f, 0.f}, {3'000.f, 2.f, 3'000.f}); }

    void Frames(int count, float seconds = FRAME) {
        for (int i = 0; i < count; ++i) {
            now += seconds;
            world.Step(seconds);
        }
    }

    platform::BoxCollider& Slab(const std::string& name, const platform::Vec3& centre, const platform::Vec3& size) {
        platform::SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(centre);
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A car standing at `position`, its smoothing ready and not yet moving it.
    CarSmoothing& Car(const platform::Vec3& position, const platform::Quat& rotation = platform::math::Identity()) {
        platform::SceneObject& object = world.CreateObject("Car");
        object.GetTransform().SetPositionAndRotation(position, rotation);
        object.AddComponent<platform::Rigidbody>();
        auto& shell = object.AddComponent<platform::BoxCollider>();
        shell.SetSize({1.6f, 0.5f, 3.f});
        shell.SetCenter({0.f, 0.75f, 0.f});
        auto& kit = object.AddComponent<platform::CarKit>();
        kit.SetSettings(platform::CarKitPresets::Midget());
        for (int wheel = 0; wheel < platform::CarKit::WHEEL_COUNT; ++wheel) {
            platform::SceneObject& drawn = world.CreateObject("Wheel" + std::to_string(wheel), object);
            drawn.GetTransform().SetLocalPosition(kit.WheelRestPosition(wheel));
            kit.SetWheelObject(wheel, &drawn);
        }
        object.AddComponent<platform::CarKitEffects>();
        return object.AddComponent<CarSmoothing>();
    }
    /// A copy of another player's car: moved by the smoothing, its kit and physics off.
    CarSmoothing& RemoteCar(const platform::Vec3& position, const platform::Quat& rotation = platform::math::Identity()) {
        CarSmoothing& car = Car(position, rotation);
        car.Owner().GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
        Kit(car).SetEnabled(false);
        car.SetShouldHandlePosition(true);
        return car;
    }
    static platform::CarKit& Kit(const CarSmoothing& car) { return *car.Owner().GetComponent<platform::CarKit>(); }

    /// 26 floats as the wire carries them.
    static std::vector<std::uint8_t> Message(const std::array<float, 26>& floats) {
        std::vector<std::uint8_t> bytes;
        for (const float value : floats) {
            const auto bits = std::bit_cast<std::uint32_t>(value);
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
        return bytes;
    }
    static float FloatAt(const std::vector<std::uint8_t>& bytes, int index) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(index * 4 + i)]) << (8 * i);
        return std::bit_cast<float>(bits);
    }
    /// A message placing the car at `position`, upright and facing +z, moving at `velocity`.
    static std::vector<std::uint8_t> StateAt(const platform::Vec3& position, const platform::Vec3& velocity, float ping = 0.f) {
        return Message({position.x, position.y, position.z, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f,  0.f,        0.f,        0.f,
                        0.f,        0.f,        1.f,        1.f, 0.f, 0.f, 0.f, 0.f, 0.f, ping, velocity.x, velocity.y, velocity.z});
    }

    double now = 0.0;
    platform::World world{[this] { return now; }};
};
