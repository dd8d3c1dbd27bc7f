#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "platform/base/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

/// A real track scene with the game's car templates, and cars put on it the way the grid
/// spawner does: the template's driver enabled, a tracker holding the race root, and the
/// car in the race root's list.
struct DriverTrackFixture : ::testing::Test {
    struct Car {
        platform::SceneObject* object = nullptr;
        KALDCarControllerAI* ai = nullptr;
        KALDCarControllInput* hub = nullptr;
        KALDNavigateTWaypoints* tracker = nullptr;
        platform::Rigidbody* body = nullptr;
    };

    double now = 0.0;
    platform::World world{[this] { return now; }};
    TrackBuilder::Built track;

    explicit DriverTrackFixture(GameConstants::Tracks which = GameConstants::Tracks::CushinPushin) {
        platform::Log::SetEcho(false);
        KALDStatistics::SetCanRace(false);
        RegisterCarTemplates(world);
        world.RegisterScene("Track", 1, [this, which](platform::World& w, platform::Scene& scene) {
            track = TrackBuilder::BuildTrackScene(w, scene, which);
        });
        world.LoadScene("Track");
        Steps(1);
    }
    ~DriverTrackFixture() override {
        world.Quit();
        KALDStatistics::SetCanRace(false);
        platform::Log::SetEcho(true);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(platform::Time::PHYSICS_STEP);
    }
    static int StepsIn(float seconds) { return int(seconds / platform::Time::PHYSICS_STEP + 0.5f); }

    const KALDWPManager::Waypoints& Line() const { return track.waypointManager->waypointsSerialized; }
    platform::Transform& Waypoint(int i) const { return Line().at(std::size_t(i))->GetTransform(); }

    /// A car of `templateName` at racing-line waypoint `at`, facing along the line, lifted
    /// `lift` m and turned by `turn`. `player`: the local player's car.
    Car Place(const std::string& templateName, int at, bool player = false, float lift = 0.05f,
              const platform::Quat& turn = platform::math::Identity()) {
        const platform::Transform& waypoint = Waypoint(at);
        const platform::Quat heading = platform::math::LookRotation(waypoint.Forward());
        platform::SceneObject& object =
            world.Instantiate(*world.FindTemplate("Cars/" + templateName), waypoint.Position() + platform::math::UP * lift, heading * turn);
        Car car{&object, object.GetComponent<KALDCarControllerAI>(), object.GetComponent<KALDCarControllInput>(), nullptr,
                object.GetComponent<platform::Rigidbody>()};
        // The template's lap tracker, switched on as the spawner does.
        car.tracker = object.GetComponent<KALDNavigateTWaypoints>();
        car.tracker->SetManager(track.raceRoot);
        car.tracker->SetEnabled(true);
        car.hub->carPilot = player;
        track.raceRoot->OpponentsVar.emplace_back(car.ai);
        car.ai->SetEnabled(true);
        return car;
    }

    /// After the start release: the driver treats the AI-driven car as the racing player's,
    /// so its own physics step leaves the car's recovery alone. Its flip check then runs
    /// every frame, and its stuck check runs when the test calls it.
    static void RecoverByHand(const Car& car) {
        car.ai->respawn = false;
        car.ai->isPlayer = true;
    }
};
