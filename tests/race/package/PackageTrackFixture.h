#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "ai/KALDObstacle.h"
#include "ai/KALDObstacleSensor.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackTable.h"
#include "fixtures/package/PackageCar.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDManager.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

/// A small oval built as the game builds its tracks, with what only the racing package's
/// cars and tracks use: a pit lane with boxes inside the front stretch, obstacles and
/// speed zones the tests put on the back stretch, and cars placed as the grid spawner
/// places them, each with an obstacle sensor in front.
///
/// The lap: 60 m of front stretch from the line, a half turn of 40 m radius, 120 m of back
/// stretch, the other half turn and 60 m back to the line, anticlockwise. The pit lane
/// leaves the racing line `PIT_ENTRY_BACK` waypoints before the line and rejoins it
/// `PIT_EXIT_AHEAD` after, 3.5 m inside the inner limit's line, with its boxes on its
/// right.
struct PackageTrackFixture : ::testing::Test {
    struct Car {
        platform::SceneObject* object = nullptr;
        KALDCarControllerAI* ai = nullptr;
        KALDCarControllInput* hub = nullptr;
        KALDNavigateTWaypoints* tracker = nullptr;
        platform::Rigidbody* body = nullptr;
    };

    static constexpr float TURN_RADIUS = 40.f;  ///< m, of the centreline
    static constexpr int PIT_ENTRY_BACK = 16;
    static constexpr int PIT_EXIT_AHEAD = 18;
    static constexpr int PIT_MARKER_STRIDE = 2;    ///< racing-line waypoints between pit markers
    static constexpr float PIT_LANE_INSET = 3.5f;  ///< m from the inner limit
    static constexpr int PIT_SAMPLES = 60;
    static constexpr float PIT_RADIUS = 15.f;  ///< m: the pit lane is driven as a bend of this radius

    double now = 0.0;
    platform::World world{[this] { return now; }};
    TrackBuilder::Built track;
    platform::SceneObject* pitMarkers = nullptr;

    PackageTrackFixture() : PackageTrackFixture([](platform::World&) {}) {}
    /// `beforeLoad` runs before the oval's scene loads, as a launch prepares what the
    /// track's spawner reads. With `open`, the racing line is marked as an open track, run
    /// once from start to end, though the road still loops.
    explicit PackageTrackFixture(const std::function<void(platform::World&)>& beforeLoad, bool open = false) {
        platform::Log::SetEcho(false);
        KALDStatistics::SetCanRace(false);
        KALDStatistics::totalLaps = 5;
        RegisterCarTemplates(world);
        world.RegisterScene("PackageOval", 1, [this, open](platform::World& w, platform::Scene& scene) {
            platform::SceneObject& root = w.CreateObject("PackageOval", &scene);
            track = TrackBuilder::Build(w, root, Row());
            if (track.waypointManager) AddPitLane(w, *track.waypointManager);
            if (track.waypointManager && open) track.waypointManager->AutoClose = false;
        });
        beforeLoad(world);
        world.LoadScene("PackageOval");
        Steps(1);
    }
    ~PackageTrackFixture() override {
        world.Quit();
        KALDStatistics::SetCanRace(false);
        platform::Log::SetEcho(true);
    }

    static TrackRow Row() {
        std::string error;
        TrackRow row = TrackTable::Find(GameConstants::Tracks::CushinPushin, error).value();
        const auto straight = [&row](float length) { return TrackSegment{false, length, 0.f, 0.f, row.straightBank}; };
        const auto turn = [] { return TrackSegment{true, TURN_RADIUS * platform::math::PI, 180.f, TURN_RADIUS, 10.f}; };
        row.segments = {straight(60.f), turn(), straight(120.f), turn(), straight(60.f)};
        return row;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(platform::Time::PHYSICS_STEP);
    }
    static int StepsIn(float seconds) { return int(seconds / platform::Time::PHYSICS_STEP + 0.5f); }

    const KALDWPManager::Waypoints& Line() const { return track.waypointManager->waypointsSerialized; }
    int LineCount() const { return int(Line().size()); }
    platform::Transform& Waypoint(int i) const { return Line().at(std::size_t(i))->GetTransform(); }
    /// The racing-line waypoint nearest `distance` m from the line.
    int WaypointAt(float distance) const {
        const std::vector<float>& d = track.waypointManager->SegmentDistanceFromStart1;
        int best = 0;
        for (int i = 0; i < int(d.size()); ++i)
            if (std::abs(d[std::size_t(i)] - distance) < std::abs(d[std::size_t(best)] - distance)) best = i;
        return best;
    }
    /// Where the back stretch starts and ends along the lap, m.
    static constexpr float BACK_STRETCH_START = 60.f + 40.f * platform::math::PI;
    static constexpr float BACK_STRETCH_END = BACK_STRETCH_START + 120.f;

    /// A car of `templateName` on racing-line waypoint `at`, facing along the line, as the
    /// spawner enables it, with a 6 m wide obstacle sensor reaching 90 m ahead from 0.3 m
    /// above the road.
    Car Place(const std::string& templateName, int at) {
        const platform::Transform& waypoint = Waypoint(at);
        platform::SceneObject& object =
            world.Instantiate(*world.FindTemplate("Cars/" + templateName), waypoint.Position() + waypoint.Up() * 0.05f,
                              platform::math::LookRotation(waypoint.Forward(), waypoint.Up()));
        Car car{&object, object.GetComponent<KALDCarControllerAI>(), object.GetComponent<KALDCarControllInput>(),
                object.GetComponent<KALDNavigateTWaypoints>(), object.GetComponent<platform::Rigidbody>()};
        car.tracker->SetManager(track.raceRoot);
        car.tracker->SetEnabled(true);
        car.hub->carPilot = false;
        track.raceRoot->OpponentsVar.emplace_back(car.ai);
        car.ai->SetEnabled(true);
        car.ai->rollingStart = false;
        // A tuning within the ranges the game's AI levels draw from.
        car.ai->CorneringSpeedFactor = 0.8f;
        car.ai->backToLineIncrement = 0.6f;
        car.ai->LookAheadConst = 13.f;
        car.ai->steeringDriftFactor = 0.3f;
        car.ai->FullAccelMaring = 1.5f;
        car.ai->overtakeFactor = 0.4f;
        platform::SceneObject& sensor = world.CreateObject("ObstacleSensor", object);
        auto& volume = sensor.AddComponent<platform::BoxCollider>();
        volume.SetIsTrigger(true);
        volume.SetSize({6.f, 3.f, 90.f});
        volume.SetCenter({0.f, 1.8f, 46.f});  // clear of the road, so only what stands on it is met
        sensor.AddComponent<KALDObstacleSensor>().obstacleSensor = &volume;
        return car;
    }

    /// The package's own fixture car on racing-line waypoint `at`, driven by the AI as the
    /// spawner enables a car, with a fuel tank holding `fuel` and a jack for its pit stops.
    Car PlacePackageCar(int at, float fuel) {
        const platform::Transform& waypoint = Waypoint(at);
        PackageCar::Register(world);
        platform::SceneObject& object =
            world.Instantiate(*world.FindTemplate(PackageCar::TEMPLATE), waypoint.Position() + waypoint.Up() * 0.3f,
                              platform::math::LookRotation(waypoint.Forward(), waypoint.Up()));
        object.SetTag(KALDCarControllerAI::CAR_TAG);
        const PackageCar::Parts parts = PackageCar::Parts::Of(object);
        // The driver first: the tracker finds it when it is made.
        auto& ai = object.AddComponent<KALDCarControllerAI>();
        ai.isExternalCarPhysics = false;
        auto& tracker = object.AddComponent<KALDNavigateTWaypoints>();
        ai.rollingStart = false;
        for (KALDWheel* wheel : parts.wheels) ai.wheels.emplace_back(wheel);
        auto& tank = world.CreateObject("FuelTank").AddComponent<platform::Rigidbody>();
        tank.SetIsKinematic(true);
        tank.SetUseGravity(false);
        tank.SetMass(fuel);
        parts.drivetrain->fuelTank = &tank;
        platform::SceneObject& jack = world.CreateObject("Jack");
        jack.AddComponent<platform::BoxCollider>().SetSize({1.f, 0.2f, 1.f});
        jack.GetComponent<platform::BoxCollider>()->SetEnabled(false);
        ai.SetJack(&jack);
        tracker.SetManager(track.raceRoot);
        parts.hub->carPilot = false;
        track.raceRoot->OpponentsVar.emplace_back(&ai);
        return Car{&object, &ai, parts.hub, &tracker, parts.body};
    }

    /// A tagged crate of `size` on the road at racing-line waypoint `at`, `side` m to its
    /// right; with `moving`, on a body without gravity that the test drives.
    KALDObstacle& Crate(int at, float side, const platform::Vec3& size, bool moving = false) {
        const platform::Transform& waypoint = Waypoint(at);
        platform::SceneObject& object = world.CreateObject(moving ? "MovingCrate" : "Crate");
        object.SetTag(KALDObstacleSensor::OBSTACLE_TAG);
        object.GetTransform().SetPositionAndRotation(
            waypoint.Position() + waypoint.Right() * side + waypoint.Up() * (0.5f * size.y + 0.05f),
            platform::math::LookRotation(waypoint.Forward(), waypoint.Up()));
        object.AddComponent<platform::BoxCollider>().SetSize(size);
        if (moving) {
            auto& body = object.AddComponent<platform::Rigidbody>();
            body.SetUseGravity(false);
            body.SetIsKinematic(false);
            body.SetMass(5000.f);
            body.SetConstraints(platform::FreezeAxes::Rotation | platform::FreezeAxes::PositionY);
        }
        return object.AddComponent<KALDObstacle>();
    }

    /// Runs until `done` or `seconds` have passed; true when `done` came true.
    template <class F>
    bool RunUntil(float seconds, F&& done) {
        for (int step = 0; step < StepsIn(seconds); ++step) {
            Steps(1);
            if (done()) return true;
        }
        return false;
    }

    static constexpr float ROUTE_SHIFT = 7.f;  ///< m inside the racing line at the second route's middle

    /// A second route over the back stretch, bowing `ROUTE_SHIFT` inside the racing line
    /// between two main-track waypoints 10 m into the stretch and 50 m before its end, as
    /// the race root's first sub-track. Its mean radius is larger than the stretch it
    /// replaces, and a lap that takes it is longer.
    KALDManager::KALDSubTrackData& AddSecondRoute() {
        KALDManager::KALDSubTrackData sub;
        const int i0 = WaypointAt(BACK_STRETCH_START + 10.f), i1 = WaypointAt(BACK_STRETCH_END - 50.f);
        platform::SceneObject& container = world.CreateObject("SubTrack_1", *track.root);
        platform::SceneObject& line = world.CreateObject("RacingLine", container);
        platform::SceneObject& right = world.CreateObject("trackLimitRight", container);
        platform::SceneObject& left = world.CreateObject("trackLimitLeft", container);
        std::vector<platform::Vec3> points;
        for (int i = i0; i <= i1; ++i) {
            const float t = float(i - i0) / float(i1 - i0);
            const float bow = std::sin(platform::math::PI * t);
            points.push_back(Waypoint(i).Position() - Waypoint(i).Right() * (ROUTE_SHIFT * bow * bow));
        }
        float along = 0.f;
        for (std::size_t j = 0; j < points.size(); ++j) {
            const platform::Vec3 ahead = j + 1 < points.size() ? points[j + 1] - points[j] : points[j] - points[j - 1];
            const platform::Quat facing = platform::math::LookRotation(ahead, Waypoint(i0 + int(j)).Up());
            const auto make = [&](platform::SceneObject& parent, const std::string& name, float side) {
                platform::SceneObject& object = world.CreateObject(name + std::to_string(j), parent);
                object.GetTransform().SetPositionAndRotation(points[j] + facing * platform::Vec3(side, 0.f, 0.f), facing);
                return platform::Handle<platform::SceneObject>(&object);
            };
            sub.waypointsSerialized.push_back(make(line, "WP", 0.f));
            sub.waypointsRightSerialized.push_back(make(right, "R", 4.f));
            sub.waypointsLeftSerialized.push_back(make(left, "L", -4.f));
            if (j > 0) along += platform::math::Magnitude(points[j] - points[j - 1]);
            sub.SegmentDistanceFromStart1.push_back(along);
            sub.radius1.push_back(1000.f);
            sub.radiusHill1.push_back(platform::math::MAX_FLOAT);
            sub.bankedAngle1.push_back(track.waypointManager->bankedAngle1.at(std::size_t(i0) + j));
            sub.currentWaypointLeft1.push_back(std::int32_t(j));
            sub.currentWaypointRight1.push_back(std::int32_t(j));
        }
        sub.numSegments = std::int32_t(points.size());
        sub.subTrackContainer = &container;
        sub.racingLine = &line;
        sub.mainTrackInitialWaypoint = sub.myRealMainTrackInitialWaypoint = i0;
        sub.mainTrackEndWaypoint = sub.myRealMainTrackEndWaypoint = i1;
        sub.myEntranceWP = 0;
        sub.avarageRadiusForSpeedSubTrack = 900.f;
        sub.avarageRadiusForSpeedMainTrack = 800.f;
        const std::vector<float>& main = track.waypointManager->SegmentDistanceFromStart1;
        sub.myTotalDistance = main.back() + along - (main.at(std::size_t(i1)) - main.at(std::size_t(i0)));
        track.raceRoot->mainManager.push_back(std::move(sub));
        return track.raceRoot->mainManager.back();
    }

private:
    void AddPitLane(platform::World& w, KALDWPManager& manager) {
        const int n = int(manager.waypointsSerialized.size());
        manager.pitsActive = true;
        manager.pitEntrance1 = n - 1 - PIT_ENTRY_BACK;
        manager.pitExit1 = PIT_EXIT_AHEAD;
        manager.numsegmentsPit1 = PIT_SAMPLES;
        manager.pitoffset1 = 2.f;
        manager.pitMaxSpeed1 = 12.f;
        manager.pitStopSector1 = 5;

        // The markers, a container first as the per-car pit line counts them: one every
        // few waypoints along the inside of the front stretch, and one beyond that the
        // line leaves out.
        platform::SceneObject& markers = w.CreateObject(KALDCarControllerAI::PIT_MARKERS_NAME, *track.root);
        pitMarkers = &markers;
        std::vector<platform::Vec3> points;
        const auto laneAt = [&](int i) {
            const platform::Transform& wp = manager.waypointsSerialized[std::size_t(i)]->GetTransform();
            const int l = manager.currentWaypointLeft1[std::size_t(i)];
            return manager.waypointsLeftSerialized[std::size_t(l)]->GetTransform().Position() + wp.Right() * PIT_LANE_INSET;
        };
        int count = 0;
        for (int k = -PIT_ENTRY_BACK + 6; k <= PIT_EXIT_AHEAD - 4; k += PIT_MARKER_STRIDE) {
            const int i = (k + n - 1) % (n - 1);
            platform::SceneObject& marker = w.CreateObject("PitMarker" + std::to_string(++count), markers);
            marker.GetTransform().SetPosition(laneAt(i));
        }
        std::vector<platform::Transform*> hierarchy{&markers.GetTransform()};
        for (platform::SceneObject* child : markers.Children()) hierarchy.push_back(&child->GetTransform());
        const int N = int(hierarchy.size());
        for (int i = 1; i + 1 < N; ++i) hierarchy[std::size_t(i)]->LookAt(hierarchy[std::size_t(i + 1)]->Position());
        const platform::Vec3 entrance = manager.waypointsSerialized[std::size_t(manager.pitEntrance1)]->GetTransform().Position();
        const platform::Vec3 exit = manager.waypointsSerialized[std::size_t(manager.pitExit1)]->GetTransform().Position();
        points = {entrance, entrance};
        for (int i = 1; i <= N - 2; ++i) points.push_back(hierarchy[std::size_t(i)]->Position());
        points.push_back(exit);
        points.push_back(exit);

        // The track's pit line: the same curve sampled as the cars sample it.
        platform::SceneObject& line = w.CreateObject(KALDWPManager::PIT_LINE_NAME, *track.root);
        std::vector<platform::SceneObject*> pits;
        for (int j = 0; j < PIT_SAMPLES; ++j) {
            platform::SceneObject& pit = w.CreateObject("PitWP" + std::to_string(j), line);
            pit.GetTransform().SetPosition(KALDCarControllerAI::Interp(float(j) / float(PIT_SAMPLES), points));
            pits.push_back(&pit);
        }
        // Each faces the next, its up the road's normal beside it, as every waypoint's frame is.
        const auto roadUp = [&](const platform::Vec3& at) {
            const platform::Transform* nearest = nullptr;
            for (const auto& waypoint : manager.waypointsSerialized)
                if (!nearest || platform::math::SqrMagnitude(waypoint->GetTransform().Position() - at) <
                                    platform::math::SqrMagnitude(nearest->Position() - at))
                    nearest = &waypoint->GetTransform();
            return nearest->Up();
        };
        for (std::size_t j = 0; j < pits.size(); ++j) {
            platform::Transform& pit = pits[j]->GetTransform();
            const platform::Vec3 ahead = j + 1 < pits.size() ? pits[j + 1]->GetTransform().Position() - pit.Position()
                                                             : pit.Position() - pits[j - 1]->GetTransform().Position();
            pit.SetRotation(platform::math::LookRotation(ahead, roadUp(pit.Position())));
        }
        manager.waypointsPitsSerialized.clear();
        for (platform::SceneObject* pit : pits) manager.waypointsPitsSerialized.emplace_back(pit);
        manager.pitLine = &line;
        manager.waypointPitsContainer = &markers;
        manager.radiusPit1.assign(pits.size(), PIT_RADIUS);
        manager.initalPitNumber_ = 2;
        manager.finalPitNumber_ = N - 3;
    }
};
