// Journeys on the package's fixture oval: AI cars steer round a standing and a moving
// obstacle, keep to a speed zone, take the route they chose and stop in the pits. A
// shipped car template drives most of them; the package's own fixture car makes the whole
// stop, refuelling and new tyres included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/physics/ContactListener.h"
#include "platform/scene/Component.h"
#include "race/KALDSpeedZone.h"
#include "race/package/PackageTrackFixture.h"

namespace {

using platform::Vec3;

constexpr const char* CAR = "WingedCarAI";

/// Counts what touches the object it sits on.
struct Touches : platform::Component, platform::ContactListener {
    int count = 0;
    void OnContactEnter(const platform::Contact&) override { ++count; }
};

struct PackageRaceTest : PackageTrackFixture {
    /// m along the lap of a car's progress waypoint.
    float Along(const Car& car) const {
        return track.waypointManager->SegmentDistanceFromStart1.at(std::size_t(car.tracker->currentWaypointS));
    }
    static float Speed(const Car& car) { return car.hub->GetCarSpeed(); }
    void Go() { KALDStatistics::SetCanRace(true); }
};

TEST_F(PackageRaceTest, AnAICarSteersRoundACrateOnTheRacingLineWithoutSlowingToACrawl) {
    const int at = WaypointAt(BACK_STRETCH_START + 60.f);
    KALDObstacle& crate = Crate(at, 0.f, {1.4f, 1.f, 1.4f});
    const Touches& touches = crate.Owner().AddComponent<Touches>();
    Car car = Place(CAR, WaypointAt(30.f));
    Go();
    bool sensed = false;
    float closest = platform::math::MAX_FLOAT, slowest = platform::math::MAX_FLOAT;
    const bool passed = RunUntil(40.f, [&] {
        sensed = sensed || !car.ai->obstacleVars.empty();
        const Vec3 seen = crate.MyTransform().InverseTransformPoint(car.ai->GetCenter()->Position());
        if (std::abs(seen.z) < 3.f) {
            closest = std::min(closest, std::abs(seen.x));
            slowest = std::min(slowest, Speed(car));
        }
        return seen.z > 20.f && Along(car) > BACK_STRETCH_START;
    });
    std::printf("crate: closest %.2f m sideways, %.1f m/s alongside\n", closest, slowest);
    ASSERT_TRUE(passed) << "the car got past the crate";
    EXPECT_TRUE(sensed) << "the sensor listed the crate";
    EXPECT_EQ(crate.CarWidth(), 1.4f);
    EXPECT_EQ(touches.count, 0) << "round it, not through it";
    EXPECT_GT(closest, 0.7f + 0.5f * car.ai->GetCarWidth() - 0.1f) << "about half the crate and half the car apart";
    EXPECT_GT(slowest, 20.f) << "at pace";
    EXPECT_LT(crate.MyTransform().Position().y, 2.f);
}

TEST_F(PackageRaceTest, AnAICarOvertakesACrateMovingAlongTheBackStretch) {
    const int at = WaypointAt(BACK_STRETCH_START + 10.f);
    KALDObstacle& crate = Crate(at, 0.f, {1.6f, 1.f, 3.f}, true);
    auto* body = crate.Owner().GetComponent<platform::Rigidbody>();
    const Vec3 heading = Waypoint(at).Forward();
    Car car = Place(CAR, WaypointAt(10.f));
    Go();
    constexpr float CRATE_SPEED = 5.f;
    float closest = platform::math::MAX_FLOAT;
    Vec3 reported{0.f};
    const bool passed = RunUntil(40.f, [&] {
        const Vec3 seen = crate.MyTransform().InverseTransformPoint(car.ai->GetCenter()->Position());
        const bool onStretch = crate.MyTransform().InverseTransformPoint(Waypoint(WaypointAt(BACK_STRETCH_END - 15.f)).Position()).z > 0.f;
        body->SetVelocity(onStretch ? heading * CRATE_SPEED : Vec3(0.f));
        if (onStretch) reported = crate.Speed();
        if (std::abs(seen.z) < 3.f) closest = std::min(closest, std::abs(seen.x));
        return seen.z > 15.f && Along(car) > BACK_STRETCH_START;
    });
    std::printf("moving crate: closest %.2f m sideways\n", closest);
    ASSERT_TRUE(passed) << "the car got past the moving crate";
    EXPECT_NEAR(reported.z, CRATE_SPEED, 0.2f) << "the crate knows its speed in its own frame";
    EXPECT_NEAR(reported.x, 0.f, 0.2f);
    EXPECT_GT(closest, 0.8f + 0.5f * car.ai->GetCarWidth());
}

TEST_F(PackageRaceTest, AnAICarKeepsToASpeedZoneAndIsFreeOfItOnceItIsLifted) {
    const float from = BACK_STRETCH_START + 20.f, to = BACK_STRETCH_END - 10.f;
    constexpr float LIMIT = 12.f;
    Car car = Place(CAR, WaypointAt(BACK_STRETCH_END + 20.f));
    Go();
    // The fastest in the zone's stretch, past its first 10 m, over one lap.
    const auto fastestInZone = [&] {
        float fastest = 0.f;
        const int lap = car.ai->GetLap();
        RunUntil(60.f, [&] {
            const float along = Along(car);
            if (along > from + 10.f && along < to) fastest = std::max(fastest, Speed(car));
            return car.ai->GetLap() > lap;
        });
        return fastest;
    };
    const float free = fastestInZone();
    KALDSpeedZone& zone = track.root->AddComponent<KALDSpeedZone>();
    zone.firstWaypoint = WaypointAt(from);
    zone.lastWaypoint = WaypointAt(to);
    zone.speedLimit = LIMIT;
    const float held = fastestInZone();
    EXPECT_TRUE(car.ai->yellowFlag);
    zone.SetEnabled(false);
    EXPECT_FALSE(car.ai->yellowFlag);
    const float lifted = fastestInZone();
    std::printf("back stretch: %.1f m/s free, %.1f m/s in the zone, %.1f m/s once lifted\n", free, held, lifted);
    EXPECT_GT(free, LIMIT + 5.f);
    EXPECT_LT(held, LIMIT + 1.f);
    EXPECT_GT(held, LIMIT - 3.f) << "held at the limit, not crawling";
    EXPECT_GT(lifted, LIMIT + 5.f);
}

TEST_F(PackageRaceTest, AnAICarBoundForThePitsStopsInItsOwnBoxAndRejoinsTheRace) {
    Car car = Place(CAR, WaypointAt(BACK_STRETCH_END));
    constexpr int BOX = 7;  // the seventh marker's section of the pit line
    car.ai->pitNumber = BOX;
    Steps(1);
    const int myPit = car.ai->GetMyPit();
    ASSERT_GT(myPit, 0);
    const auto& pits = track.waypointManager->waypointsPitsSerialized;
    ASSERT_LT(std::size_t(myPit), pits.size());
    const platform::Transform& boxWaypoint = pits[std::size_t(myPit)]->GetTransform();
    const Vec3 box = boxWaypoint.Position() + boxWaypoint.Right() * KALDWPManager::pitoffset;
    car.hub->SetGoPits(true);
    Go();

    ASSERT_TRUE(RunUntil(40.f, [&] { return car.tracker->onPits; })) << "the car takes the pit lane";
    ASSERT_TRUE(RunUntil(40.f, [&] { return car.ai->isPitting && Speed(car) < 0.5f; })) << "and stops";
    const float fromBox =
        platform::math::Magnitude(platform::math::ProjectOnPlane(car.body->GetTransform().Position() - box, platform::math::UP));
    std::printf("stopped %.2f m from the box\n", fromBox);
    EXPECT_LT(fromBox, 3.f) << "in its own box";
    // A kit car has no tank or tyres to change: its stop ends when it is finished.
    Steps(StepsIn(2.f));
    EXPECT_TRUE(car.ai->isPitting);
    EXPECT_LT(Speed(car), 0.5f);
    car.ai->FinishPitting();
    ASSERT_TRUE(RunUntil(30.f, [&] { return !car.tracker->onPits; })) << "the car drives out of the pit lane";
    EXPECT_FALSE(car.hub->GetGoPits());
    EXPECT_FALSE(car.ai->isPitting);
    const int lap = car.ai->GetLap();
    ASSERT_TRUE(RunUntil(90.f, [&] { return car.ai->GetLap() > lap; })) << "and laps again";
    EXPECT_FALSE(car.tracker->onPits) << "without a request the car passes the pit entrance";
}

}  // namespace

namespace {

struct RouteCase {
    const char* name;
    KALDCarControllerAI::SubTrackChooseModes mode;
    int route;  ///< the line the car is to take over the back stretch
};

class PackageRouteTest : public PackageRaceTest, public ::testing::WithParamInterface<RouteCase> {};

// The second route bows inside the racing line with a larger mean radius, but makes the
// lap longer: the fastest choice takes it, the shortest keeps to the main track.
TEST_P(PackageRouteTest, AnAICarChoosesItsRouteAndDrivesItBackOntoTheMainTrack) {
    const KALDManager::KALDSubTrackData& route = AddSecondRoute();
    Car car = Place(CAR, WaypointAt(20.f));
    car.ai->subTrackChoosedMode = GetParam().mode;
    Steps(1);
    EXPECT_EQ(car.tracker->nextTrack, GetParam().route) << "chosen on the first frame";
    Go();
    const int middle = (route.mainTrackInitialWaypoint + route.mainTrackEndWaypoint) / 2;
    bool onRoute = false;
    float side = 0.f;
    ASSERT_TRUE(RunUntil(40.f, [&] {
        onRoute = onRoute || car.tracker->currentTrack == 1;
        const Vec3 seen = Waypoint(middle).InverseTransformPoint(car.ai->GetCenter()->Position());
        if (std::abs(seen.z) < 2.f) side = seen.x;
        return Along(car) > BACK_STRETCH_END;
    })) << "the car reaches the end of the back stretch";
    std::printf("%s: %.2f m across the racing line at the back stretch's middle\n", GetParam().name, side);
    EXPECT_EQ(onRoute, GetParam().route == 1);
    EXPECT_EQ(car.tracker->currentTrack, 0) << "back on the main track";
    if (GetParam().route == 1)
        EXPECT_LT(side, -0.5f * ROUTE_SHIFT) << "well inside, where the route bows";
    else
        EXPECT_NEAR(side, 0.f, 2.f);
    const int lap = car.ai->GetLap();
    ASSERT_TRUE(RunUntil(40.f, [&] { return car.ai->GetLap() > lap; })) << "the lap counts";
}

INSTANTIATE_TEST_SUITE_P(Modes, PackageRouteTest,
                         ::testing::Values(RouteCase{"Fastest", KALDCarControllerAI::SubTrackChooseModes::Fastest, 1},
                                           RouteCase{"Shortest", KALDCarControllerAI::SubTrackChooseModes::Shortest, 0}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The package's own car, low on fuel, asks for the pits by itself: it is refuelled and
// gets new front and rear tyres in its box, then laps again on a full tank.
TEST_F(PackageRaceTest, ThePackageCarLowOnFuelIsRefuelledAndReTyredInItsBoxAndRejoins) {
    Car car = PlacePackageCar(WaypointAt(BACK_STRETCH_END), 20.f);
    car.ai->pitNumber = 7;
    Steps(2);
    KALDDrivetrain& engine = *car.object->GetComponent<KALDDrivetrain>();
    const platform::Rigidbody& tank = *engine.fuelTank;
    // Worn tyres too, down to 40 % of their grip.
    for (const platform::Handle<KALDWheel>& wheel : car.ai->GetKALDWheels()) {
        wheel->b.at(2) = 0.4f * wheel->originalB2;
        wheel->tyreHot = wheel->originalB2;
    }
    Go();
    ASSERT_TRUE(RunUntil(5.f, [&] { return car.hub->GetGoPits(); })) << "asks for the pits";
    ASSERT_TRUE(RunUntil(60.f, [&] { return car.ai->isPitting; })) << "and stops in its box";
    const auto& pits = track.waypointManager->waypointsPitsSerialized;
    const platform::Transform& boxWaypoint = pits.at(std::size_t(car.ai->GetMyPit()))->GetTransform();
    const Vec3 box = boxWaypoint.Position() + boxWaypoint.Right() * KALDWPManager::pitoffset;
    const Vec3 stop = car.body->GetTransform().Position();
    EXPECT_LT(platform::math::Magnitude(platform::math::ProjectOnPlane(stop - box, platform::math::UP)), 3.f);
    ASSERT_TRUE(RunUntil(20.f, [&] { return car.ai->alreadyPit; })) << "the stop ends";
    EXPECT_GE(tank.Mass(), car.ai->fuelTankCapacity);
    // New tyres start cold, at 80 % of their grip, and warm up again from there.
    for (const platform::Handle<KALDWheel>& wheel : car.ai->GetKALDWheels()) {
        EXPECT_GE(wheel->b.at(2), 0.8f * wheel->originalB2 - 1e-4f) << wheel->wheelPosition;
        EXPECT_LT(wheel->tyreHot, wheel->originalB2) << wheel->wheelPosition << " warming, not worn";
    }
    EXPECT_LT(platform::math::Magnitude(platform::math::ProjectOnPlane(car.body->GetTransform().Position() - stop, platform::math::UP)),
              0.2f)
        << "held in the box all the while";
    ASSERT_TRUE(RunUntil(30.f, [&] { return !car.tracker->onPits; })) << "drives out of the pit lane";
    EXPECT_FALSE(car.hub->GetGoPits());
    const int lap = car.ai->GetLap();
    ASSERT_TRUE(RunUntil(90.f, [&] { return car.ai->GetLap() > lap; })) << "and laps again";
    EXPECT_FALSE(car.tracker->onPits) << "a full tank asks for nothing";
    EXPECT_LT(tank.Mass(), car.ai->fuelTankCapacity) << "and burns down again";
}

}  // namespace

namespace {

struct GearboxCase {
    const char* name;
    bool automatic;
};

class PackageGearboxTest : public PackageRaceTest, public ::testing::WithParamInterface<GearboxCase> {};

// The AI drives the package's gearbox of either kind: neutral while it holds the car before
// the start, first at the start, up through the gears as the car gathers speed, and
// reverse when it backs out of a standstill. The oval's straights are short for anything
// above third.
TEST_P(PackageGearboxTest, TheAIHoldsStartsShiftsAndReversesThePackageGearbox) {
    Car car = PlacePackageCar(WaypointAt(20.f), 60.f);
    car.ai->fuelloadPorcentage = 0.f;  // no stop
    KALDDrivetrain& engine = *car.object->GetComponent<KALDDrivetrain>();
    engine.automatic = GetParam().automatic;
    Steps(StepsIn(1.f));
    EXPECT_EQ(engine.gear, KALDDrivetrain::NEUTRAL) << "held before the start";
    Go();
    ASSERT_TRUE(RunUntil(0.5f, [&] { return engine.gear == KALDCarControllerAI::FIRST_GEAR; })) << "in first at the start";
    int highest = engine.gear;
    ASSERT_TRUE(RunUntil(25.f,
                         [&] {
                             highest = std::max(highest, engine.gear);
                             return highest >= 3;
                         }))
        << "shifted up to " << highest;
    EXPECT_GE(engine.gear, KALDCarControllerAI::FIRST_GEAR);
    // Standing against nothing still counts as stuck once the AI says so: it backs out.
    car.body->SetVelocity(Vec3(0.f));
    car.ai->SetStucked(true);
    ASSERT_TRUE(RunUntil(2.f, [&] { return engine.gear == KALDDrivetrain::REVERSE; })) << "reverse, through neutral";
}

INSTANTIATE_TEST_SUITE_P(Gearboxes, PackageGearboxTest, ::testing::Values(GearboxCase{"Automatic", true}, GearboxCase{"Manual", false}),
                         [](const ::testing::TestParamInfo<GearboxCase>& info) { return std::string(info.param.name); });

// The package's engine burns its tank in proportion to the race's fuel multiplier, and an
// empty tank stops the drive.
TEST_F(PackageRaceTest, AHigherFuelMultiplierEmptiesTheTankSoonerAndADryEngineGivesNoDrive) {
    constexpr float FUEL = 1.5f;
    Car thirsty = PlacePackageCar(WaypointAt(20.f), FUEL);
    Car frugal = PlacePackageCar(WaypointAt(BACK_STRETCH_START + 20.f), FUEL);
    KALDDrivetrain& hot = *thirsty.object->GetComponent<KALDDrivetrain>();
    KALDDrivetrain& cool = *frugal.object->GetComponent<KALDDrivetrain>();
    hot.fuelConsumptionMultiplier = 8.f;
    for (const Car& car : {thirsty, frugal}) car.ai->fuelloadPorcentage = 0.f;  // no stop
    Steps(2);
    Go();
    float seconds = 0.f;
    ASSERT_TRUE(RunUntil(30.f, [&] {
        seconds += platform::Time::PHYSICS_STEP;
        return hot.OutOfFuel();
    })) << "the thirsty car runs dry";
    std::printf("dry after %.1f s; the other car has burnt %.3f kg of %.1f\n", seconds, FUEL - cool.Fuel(), FUEL);
    EXPECT_LT(FUEL - cool.Fuel(), 0.25f * FUEL) << "at a multiplier of 1 the same running burns under a quarter";
    EXPECT_GT(FUEL - cool.Fuel(), 0.f);
    const float speed = Speed(thirsty);
    Steps(StepsIn(3.f));
    for (const platform::Handle<KALDWheel>& wheel : thirsty.ai->GetKALDWheels()) EXPECT_EQ(wheel->driveTorque, 0.f);
    EXPECT_LT(Speed(thirsty), speed - 3.f) << "and it slows";
    EXPECT_LT(hot.Fuel(), 1e-3f);
}

}  // namespace
