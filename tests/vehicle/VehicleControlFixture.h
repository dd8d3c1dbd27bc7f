#pragma once

#include <gtest/gtest.h>

#include "ai/KALDCarControllerAI.h"
#include "platform/car_kit/CarKitTestSupport.h"
#include "platform/input/Input.h"
#include "race/KALDStatistics.h"
#include "vehicle/InputAxes.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDCarControllInputPelko.h"
#include "vehicle/StandardCarInput.h"
#include "vehicle/ThrottleInputOverride.h"

/// One car the way a race template builds it: body and kit, driver, hub, standard input,
/// throttle bands and kit adapter, on flat clay. Keys come from an injected input; axes
/// and the start flag are cleared around each test.
struct VehicleControlFixture : platform::testing::CarKitFixture {
    struct ControlledCar {
        platform::CarKit* kit = nullptr;
        platform::Rigidbody* body = nullptr;
        KALDCarControllerAI* ai = nullptr;
        KALDCarControllInput* hub = nullptr;
        StandardCarInput* standard = nullptr;
        ThrottleInputOverride* bands = nullptr;
        KALDCarControllInputPelko* adapter = nullptr;
    };

    platform::Input input;

    VehicleControlFixture() {
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
        KALDStatistics::SetCanRace(false);
        FlatGround();
    }
    ~VehicleControlFixture() override {
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
        KALDStatistics::SetCanRace(false);
    }

    /// `player`: the grid spawner's set-up of the local player's car.
    ControlledCar MakeCar(bool player, float speed = 0.f) {
        ControlledCar car;
        car.kit = &Car(platform::CarKitPresets::WingedSprint(), {0.f, 0.f, 0.f}, platform::math::Identity(), speed);
        platform::SceneObject& object = car.kit->Owner();
        car.body = object.GetComponent<platform::Rigidbody>();
        car.ai = &object.AddComponent<KALDCarControllerAI>();
        car.hub = &object.AddComponent<KALDCarControllInput>();
        car.standard = &object.AddComponent<StandardCarInput>();
        car.bands = &object.AddComponent<ThrottleInputOverride>();
        car.adapter = &object.AddComponent<KALDCarControllInputPelko>();
        for (const float side : {-0.8f, 0.8f}) {
            platform::SceneObject& wheel = world.CreateObject(side < 0.f ? "WheelFL" : "WheelFR", object);
            wheel.GetTransform().SetLocalPosition({side, 0.3f, 1.2f});
            car.adapter->frontWheels.push_back(&wheel.GetTransform());
        }
        car.hub->carPilot = player;
        car.ai->isPlayer = player;
        return car;
    }

    /// Leaves the car standing at `speed` m/s along its heading.
    static void SetSpeed(const ControlledCar& car, float speed) { car.body->SetVelocity(car.kit->GetTransform().Forward() * speed); }
};
