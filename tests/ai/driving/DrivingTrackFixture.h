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

/// A track scene built as the game builds it, with the game's car templates put on its
/// racing line the way the grid spawner puts them: the driver enabled, a tracker that
/// holds the race root, and the car in the race root's list.
struct DrivingTrackFixture : ::testing::Test {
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

    explicit DrivingTrackFixture(GameConstants::Tracks which = GameConstants::Tracks::CushinPushin) {
        platform::Log::SetEcho(false);
        KALDStatistics::SetCanRace(false);
        RegisterCarTemplates(world);
        world.RegisterScene("Track", 1, [this, which](platform::World& w, platform::Scene& scene) {
            track = TrackBuilder::BuildTrackScene(w, scene, which);
        });
        world.LoadScene("Track");
        Steps(1);
    }
    ~DrivingTrackFixture() override {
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

    /// A car of `templateName` on racing-line waypoint `at`, facing along the line,
    /// `side` m to the right of it.
    Car Place(const std::string& templateName, int at, float side = 0.f) {
        const platform::Transform& waypoint = Waypoint(at);
        const platform::Quat heading = platform::math::LookRotation(waypoint.Forward(), waypoint.Up());
        const platform::Vec3 position = waypoint.Position() + waypoint.Right() * side + waypoint.Up() * 0.05f;
        platform::SceneObject& object = world.Instantiate(*world.FindTemplate("Cars/" + templateName), position, heading);
        Car car{&object, object.GetComponent<KALDCarControllerAI>(), object.GetComponent<KALDCarControllInput>(), nullptr,
                object.GetComponent<platform::Rigidbody>()};
        // The template's lap tracker, switched on as the spawner does.
        car.tracker = object.GetComponent<KALDNavigateTWaypoints>();
        car.tracker->SetManager(track.raceRoot);
        car.tracker->SetEnabled(true);
        track.raceRoot->OpponentsVar.emplace_back(car.ai);
        car.ai->SetEnabled(true);
        return car;
    }
};
