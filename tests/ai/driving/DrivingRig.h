/*
 * Lets a test call one driving operation of the AI driver without the rest of the car running.
 * KALDDrivingProbe opens the driver's internal state and operations, and DrivingRig supplies a
 * straight track and cars with their components switched off. A test makes cars, sets the inputs
 * through the probe or on the hub and tracker, calls one operation and checks what it returns or
 * leaves behind. Since nothing updates on its own, values that depend on each other have to be
 * kept in step by the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDNavigateTWaypoints.h"
#include "race/KALDStatistics.h"
#include "race/KALDWPManager.h"
#include "vehicle/KALDCarControllInput.h"

/// Reaches the driver's own driving state, for the tests of the driving.
struct KALDDrivingProbe {
    using AI = KALDCarControllerAI;
    using Result = AI::OpponentResult;

    // Hands the driver the objects its own set-up would otherwise provide. The rig's driver is
    // disabled, so this has to happen before an operation that reads them is called.
    static void Link(AI& ai, platform::SceneObject& centre, platform::SceneObject& wheels, KALDNavigateTWaypoints& tracker,
                     KALDWPManager& track, KALDCarControllInput& hub) {
        ai.center = centre;
        ai.wheelsCenter = wheels;
        ai.navigateToWaypoints = tracker;
        ai.waypointscharged = track;
        ai.carInputs = hub;
    }
    // The driver keeps the half sizes as separate values, so all four are written together. A car
    // of 4 m by 2 m gives halves of 2 m and 1 m.
    static void Size(AI& ai, float depth, float width) {
        ai.carDepth = depth;
        ai.carWidth = width;
        ai.halfCarDepth = depth * 0.5f;
        ai.halfCarWidth = width * 0.5f;
    }
    /// The speed model: grip, braking deceleration, drag per metre, and the speed it is for.
    static void Model(AI& ai, float mu, float c, float d, float speed) {
        ai.mu = mu;
        ai.c = c;
        ai.d = d;
        // The driver holds the speed squared, so 20 m/s is stored as 400. The hub keeps its own
        // plain speed, which this does not touch.
        ai.currentSpeedSqr = speed * speed;
    }
    // Clearing first makes a second call replace the opponents instead of adding to them. The
    // position in `others` becomes the opponent's index, and the list and its count are set before
    // UpdateOppVarsQty runs.
    static void Opponents(AI& ai, const std::vector<AI*>& others) {
        ai.OpponentsVar.clear();
        for (AI* other : others) ai.OpponentsVar.emplace_back(other);
        ai.opponentsQty = int(others.size());
        ai.UpdateOppVarsQty();
    }

    // These accessors return references, so the same call reads a value or sets it, as in
    // `Mass(ai) = 1500.f`.
    static float& Mass(AI& ai) { return ai.mass; }
    static float& Throttle(AI& ai) { return ai.throttle; }
    static float& Brake(AI& ai) { return ai.brake; }
    static float& Steering(AI& ai) { return ai.steering; }
    static float& DriftAngle(AI& ai) { return ai.driftAngle; }
    static float& SteerGain(AI& ai) { return ai.steerF; }
    static bool& TyreSpin(AI& ai) { return ai.tireSlipRatio; }
    static bool& OnTrack(AI& ai) { return ai.onTrack; }
    static int& Lap(AI& ai) { return ai.Lap; }
    static int& OpponentCount(AI& ai) { return ai.opponentsQty; }
    static float& OffsetIncrement(AI& ai) { return ai.overtakeOffsetIncrement; }
    static float& X(AI& ai) { return ai.overtakeOffsetX; }
    static float& X1(AI& ai) { return ai.overtakeOffsetX1; }
    static float& X2(AI& ai) { return ai.overtakeOffsetX2; }
    static float& X3(AI& ai) { return ai.overtakeOffsetX3; }
    static float& Obstacle(AI& ai) { return ai.obstacleAvoidOffset; }
    // Moves both clamp bounds as far out as a float allows, so they do not cut the offset a test
    // wants to see.
    static void OpenClamps(AI& ai) {
        ai.globalClampL = -platform::math::MAX_FLOAT;
        ai.globalClampR = platform::math::MAX_FLOAT;
    }
    static std::vector<float>& FrontDistance(AI& ai) { return ai.frontDistance; }
    static std::vector<float>& Width(AI& ai) { return ai.width; }
    static std::vector<float>& CatchDistance(AI& ai) { return ai.catchdist; }
    static std::vector<KALDCarControllerAI::KALDobstaclesInRange>& Obstacles(AI& ai) { return ai.obstaclesInRange; }
    static int& NearestObstacle(AI& ai) { return ai.nearestObstacleIndex; }
    // This and the next index are returned by value, so a test can read them but not set them.
    static int NearestCollisionObstacle(const AI& ai) { return ai.nearestCollObstacleIndex; }
    static int NearestSideObstacle(const AI& ai) { return ai.nearestSideObstacleIndex; }

    static float Accel(AI& ai) { return ai.GetAccel(); }
    static float BrakeFor(AI& ai) { return ai.GetBrake(); }
    static float BrakingDistance(const AI& ai, float target) { return ai.BrakingDistance(target); }
    static float OpponentFilter(AI& ai, float brake, const Result& o) { return ai.collisionPreventBrakeFilter(brake, o); }
    static float Steer(AI& ai, const platform::Vec3& target, const platform::Vec3& previous, bool overtakes) {
        // Steers with no opponent in any of the three result slots, each being -1, and with the
        // last argument of getSteer fixed at false.
        return ai.getSteer(target, previous, Result{-1, -1, -1}, overtakes, false);
    }
    static void SteeringStep(AI& ai, const Result& o) { ai.SteeringCalculation(o); }
    static float Correction(AI& ai) { return ai.getSteerCorrection(); }
    static float OvertakeOffset(AI& ai, const Result& o) { return ai.opponentOvertake(o); }
    static float CollisionOffset(AI& ai, int i) { return ai.steerFilterSCollition(i); }
    static bool& ToOvertake(AI& ai) { return ai.opponentToOvertake; }
    static float SideFilter(AI& ai) { return ai.steerSideFilter(); }
    static void RubberBand(AI& ai) { ai.DoDac(); }
    static void OpponentState(AI& ai, int i) { ai.checkOpponentState(i); }
    static Result Avoidance(AI& ai) { return ai.GetOpponentsAvoidance(); }
    static void Merge(AI& ai) { ai.MergeObstacles(); }
    static void ObstaclePass(AI& ai) { ai.GetObstacleAvoidance(); }
    static float ObstacleFilter(AI& ai, float brake) { return ai.GetObstacleCollisionPrevent(brake); }
    static float ObstacleOffset(AI& ai, const Result& o) { return ai.AvoidObstacles(o); }
    static void General(AI& ai) { ai.GeneralCalculations(); }
};

/// A straight test track along +z and cars on it whose driver, hub and tracker take no
/// steps of their own: each test sets what the driving reads and calls one operation.
///
/// The racing line has `WAYPOINTS` waypoints `SPACING` m apart from the origin, flat, with
/// the limits `HALF_WIDTH` m to either side; every turn radius is 50 m, there is no crest
/// and no bank. A car is 4 m long and 2 m wide, its centre 0.5 m up and its front wheels'
/// centre 1.2 m ahead of its origin.
struct DrivingRig : ::testing::Test {
    // With 200 waypoints 2.5 m apart, the last one lies at 199 * 2.5 = 497.5 m.
    static constexpr int WAYPOINTS = 200;
    static constexpr float SPACING = 2.5f;
    static constexpr float HALF_WIDTH = 8.f;
    static constexpr float CAR_DEPTH = 4.f;
    static constexpr float CAR_WIDTH = 2.f;
    static constexpr float CENTRE_HEIGHT = 0.5f;
    static constexpr float WHEELS_AHEAD = 1.2f;

    struct Car {
        platform::SceneObject* object = nullptr;
        KALDCarControllerAI* ai = nullptr;
        KALDCarControllInput* hub = nullptr;
        KALDNavigateTWaypoints* tracker = nullptr;
        platform::SceneObject* centre = nullptr;
        platform::SceneObject* wheels = nullptr;
    };

    // The rig never advances this clock itself, because it passes the step length straight to the
    // world. It is declared first because the world's clock reads it.
    double now = 0.0;
    platform::World world{[this] { return now; }};
    // Null until Build has run for the loaded scene, whose object holds the component.
    KALDWPManager* track = nullptr;

    DrivingRig() {
        platform::Log::SetEcho(false);
        // The race flag is static, so the destructor closes it again for the next test.
        KALDStatistics::SetCanRace(true);
        world.RegisterScene("Straight", 1, [this](platform::World& w, platform::Scene& scene) { Build(w, scene); });
        world.LoadScene("Straight");
        // Completes the loading before a test can call MakeCar, which dereferences `track`.
        world.Step(platform::Time::PHYSICS_STEP);
    }
    ~DrivingRig() override {
        // The world is shut down while the log echo is still off, so messages from that stay out
        // of the test output.
        world.Quit();
        KALDStatistics::SetCanRace(false);
        platform::Log::SetEcho(true);
    }

    // `at` throws for an index outside the line. A negative one becomes a huge unsigned value and
    // throws too.
    platform::Transform& Waypoint(int i) const { return track->waypointsSerialized.at(std::size_t(i))->GetTransform(); }
    // Distance along the track comes first, then the sideways offset, positive to the right:
    // OnLine(10, 3) is the point {3, 0, 10}.
    static platform::Vec3 OnLine(float z, float x = 0.f) { return {x, 0.f, z}; }

    /// A car at `position` turned `yaw` degrees to the right, its tracker's cursors at
    /// waypoint `s`, moving at `speed` m/s: the speed model is that of a kit car of 1500 kg
    /// with grip 1 and braking 10 m/s², no drag, on the track.
    Car MakeCar(const platform::Vec3& position, int s, float speed = 0.f, float yaw = 0.f) {
        Car car;
        // The counter goes up before use, so the cars are named Car1, Car2 and so on, and each can
        // be told apart by name.
        platform::SceneObject& object = world.CreateObject("Car" + std::to_string(++cars));
        object.GetTransform().SetPositionAndRotation(position, platform::math::AngleAxis(yaw, platform::math::UP));
        car.object = &object;
        car.hub = &object.AddComponent<KALDCarControllInput>();
        // Each component is switched off straight after it is added, before the world steps again,
        // so it takes no step of its own.
        car.hub->SetEnabled(false);
        car.tracker = &object.AddComponent<KALDNavigateTWaypoints>();
        car.tracker->SetEnabled(false);
        car.ai = &object.AddComponent<KALDCarControllerAI>();
        car.ai->SetEnabled(false);
        car.centre = &world.CreateObject("Center", object);
        car.centre->GetTransform().SetLocalPosition({0.f, CENTRE_HEIGHT, 0.f});
        car.wheels = &world.CreateObject("FrontKALDWheelsCenter", object);
        car.wheels->GetTransform().SetLocalPosition({0.f, CENTRE_HEIGHT, WHEELS_AHEAD});
        KALDDrivingProbe::Link(*car.ai, *car.centre, *car.wheels, *car.tracker, *track, *car.hub);
        KALDDrivingProbe::Size(*car.ai, CAR_DEPTH, CAR_WIDTH);
        // The speed goes into the model here and into the hub further down. A test that changes it
        // later has to change both.
        KALDDrivingProbe::Model(*car.ai, 1.f, 10.f, 0.f, speed);
        KALDDrivingProbe::Mass(*car.ai) = 1500.f;
        car.ai->maxSteerLock = 28.f;
        // One entry per waypoint keeps every waypoint index in range. The entries start at zero
        // and do not represent a usable speed limit.
        car.ai->maxSpeed.assign(WAYPOINTS, 0.f);
        car.hub->SetCarSpeed(speed);
        car.hub->topSpeed = 150.f;
        // The tracker is off, so its cursors and measures are filled in by hand from the
        // arguments. They do not follow if a test moves the car afterwards.
        KALDNavigateTWaypoints& t = *car.tracker;
        t.currentWaypoint = t.currentWaypointS = t.currentWaypointB = t.previousWaypointSteer = s;
        // One index serves for the limits as well, because the left and right rows have a point
        // beside each line waypoint.
        t.currentWaypointLeft = t.currentWaypointRight = t.currentWaypointLeftOnCar = t.currentWaypointRightOnCar = s;
        // Measures of a car on the line, well inside both limits.
        t.RelativeWaypointPositionLeftOnCar = {HALF_WIDTH + position.x, 0.f, 0.f};
        // Distances to the left limit are positive and those to the right negative. A car at x = 3
        // has 8 + 3 = 11 to the left limit and 3 - 8 = -5 to the right one.
        t.RelativeWaypointPositionRightOnCar = {position.x - HALF_WIDTH, 0.f, 0.f};
        // These two are measured from the line and not from the car, so the car's sideways
        // position does not enter.
        t.relativeLWPosition = {HALF_WIDTH, 0.f, 0.f};
        t.relativeRWPosition = {-HALF_WIDTH, 0.f, 0.f};
        t.RelativeWaypointPositionSideways = {position.x, 0.f, 0.f};
        t.clampOffsetL = t.clampOffsetR = HALF_WIDTH;
        return car;
    }

private:
    void Build(platform::World& w, platform::Scene& scene) {
        platform::SceneObject& root = w.CreateObject("Track", &scene);
        platform::SceneObject& object = w.CreateObject("WaypointManager", root);
        track = &object.AddComponent<KALDWPManager>();
        // The lists are filled by hand below, so the manager is marked as having its data ready.
        track->dataNotProcessed = false;
        track->pitsActive = false;
        platform::SceneObject& line = w.CreateObject("Line", root);
        platform::SceneObject& right = w.CreateObject("Right", root);
        platform::SceneObject& left = w.CreateObject("Left", root);
        for (int i = 0; i < WAYPOINTS; ++i) {
            const float z = SPACING * float(i);
            // Puts one point into each row at the same z, so index 4 means x = 0, 8 and -8 at z =
            // 10. This equal numbering is what the left and right index tables below rely on.
            for (auto [parent, list, x] :
                 {std::tuple{&line, &track->waypointsSerialized, 0.f}, std::tuple{&right, &track->waypointsRightSerialized, HALF_WIDTH},
                  std::tuple{&left, &track->waypointsLeftSerialized, -HALF_WIDTH}}) {
                platform::SceneObject& point = w.CreateObject(parent->Name() + std::to_string(i), *parent);
                point.GetTransform().SetPosition({x, 0.f, z});
                list->emplace_back(&point);
            }
            // Each table gets exactly one entry per pass and so stays as long as the line itself,
            // which lets the same index be used in all of them.
            track->SegmentDistanceFromStart1.push_back(z);
            track->radius1.push_back(50.f);
            // The largest float means there is no crest here.
            track->radiusHill1.push_back(platform::math::MAX_FLOAT);
            track->bankedAngle1.push_back(0.f);
            track->currentWaypointLeft1.push_back(i);
            track->currentWaypointRight1.push_back(i);
        }
        track->numSegments = WAYPOINTS;
    }

    // Belongs to the rig and so starts again from zero in each test.
    int cars = 0;
};
