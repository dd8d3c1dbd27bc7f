// Banking, spawns, teleports, a kit that is switched off, and its inputs.

#include <algorithm>
#include <cmath>

#include "CarKitTestSupport.h"
#include "platform/car_kit/TyreModel.h"

using namespace platform;
using namespace platform::testing;

namespace {

// Adds to the shared fixture a way to step a car for a while and keep the extremes of its motion.
struct CarKitStateTest : CarKitFixture {
    /// The largest rear slip ratio and vertical body speed over `seconds`.
    struct Calm {
        float slipRatio = 0.f;
        float verticalSpeed = 0.f;
        // The limits start at the wrong ends so that the first step replaces them. A car that only
        // rolls backwards would leave maxSpeed at 0.
        float minSpeed = 1e9f, maxSpeed = 0.f;
    };
    // Steps the whole world, so any other car in it moves on too. Values are sampled after each
    // step, which catches a kick that lasts a single step.
    Calm Watch(CarKit& car, float seconds) {
        Calm calm;
        for (int i = 0; i < StepsIn(seconds); ++i) {
            Steps(1);
            for (int w : {CarKit::REAR_LEFT, CarKit::REAR_RIGHT})
                calm.slipRatio = std::max(calm.slipRatio, std::abs(car.Wheel(w).slipRatio));
            calm.verticalSpeed = std::max(calm.verticalSpeed, std::abs(car.Body()->Velocity().y));
            calm.minSpeed = std::min(calm.minSpeed, car.ForwardSpeed());
            calm.maxSpeed = std::max(calm.maxSpeed, car.ForwardSpeed());
        }
        return calm;
    }
};

}  // namespace

TEST_F(CarKitStateTest, FullBrakeHoldsTheCarOnAnEighteenDegreeBanking) {
    Banking(18.f);
    const Quat tilt = math::AngleAxis(18.f, math::FORWARD);
    // Along the banking, facing straight down it, and facing up it.
    for (float heading : {0.f, -90.f, 90.f}) {
        // The heading is applied first, about the car's own up axis, and the tilt after it, so the
        // car lies flat on the banking whichever way it faces.
        const Quat rotation = tilt * math::AngleAxis(heading, math::UP);
        CarKit& car = Car(CarKitPresets::WingedSprint(), math::Rotate(tilt, {0.f, 0.1f, 0.f}), rotation);
        car.SetBrake(1.f);
        Steps(StepsIn(2.f));
        // The first two seconds let the car drop onto its springs; only what it creeps after that
        // counts, at most 3 cm in ten seconds.
        const Vec3 settled = car.GetTransform().Position();
        Steps(StepsIn(10.f));
        EXPECT_LT(math::Distance(car.GetTransform().Position(), settled), 0.03f) << heading;
        for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) EXPECT_TRUE(car.Wheel(i).grounded) << heading << " wheel " << i;
        // The next car is placed on the same spot, so this one has to be gone first; the step lets
        // the removal take effect.
        world.Destroy(car.Owner());
        Steps(1);
    }
}

TEST_F(CarKitStateTest, ASpawnAtTwentyMetresASecondCarriesOnWithoutSpinOrKick) {
    FlatGround();
    for (float throttle : {0.f, 0.5f, 1.f}) {
        CarKit& car = Car(CarKitPresets::WingedSprint(), {0.f, 0.f, 0.f}, math::Identity(), 20.f);
        car.SetThrottle(throttle);
        Steps(1);
        // The engine turns with the wheels from the first step.
        const float rolling = 20.f / car.Settings().geometry.rearWheelRadius * car.Settings().drive.gearRatios[0] * 60.f / (2.f * math::PI);
        // Road speed over wheel radius, times the gear ratio, turned into rpm. On a wheel of 0.4
        // m, 20 m/s would be 50 rad/s or about 477 rpm, before the ratio.
        EXPECT_NEAR(car.EngineRpm(), rolling, 0.02f * rolling) << throttle;
        const Calm calm = Watch(car, 1.f);
        EXPECT_LT(calm.slipRatio, 0.1f) << throttle;
        EXPECT_LT(calm.verticalSpeed, 0.1f) << throttle;
        // The range takes in both ends of the throttle: a car that coasts may lose 1.5 m/s in the
        // second, and one at full throttle may gain up to 5.
        EXPECT_GT(calm.minSpeed, 18.5f) << throttle;
        EXPECT_LT(calm.maxSpeed, 25.f) << throttle;
        world.Destroy(car.Owner());
        Steps(1);
    }
}

TEST_F(CarKitStateTest, ATeleportedCarCarriesOn) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::NonWingedSprint(), {0.f, 0.f, -600.f}, math::Identity(), 20.f);
    car.SetThrottle(0.4f);
    Steps(StepsIn(1.f));
    const float speed = car.ForwardSpeed();
    // Across the ground and turned a quarter: the body keeps its velocity in
    // the world, which is now sideways to the car.
    car.GetTransform().SetPosition(car.GetTransform().Position() + Vec3(200.f, 0.f, 300.f));
    const Calm calm = Watch(car, 1.f);
    EXPECT_LT(calm.slipRatio, 0.1f);
    EXPECT_LT(calm.verticalSpeed, 0.1f);
    EXPECT_NEAR(calm.minSpeed, speed, 1.f);
    EXPECT_NEAR(calm.maxSpeed, speed, 2.f);
    // The car began at x = 0 and was moved by 200, so any difference here is sideways drift.
    EXPECT_NEAR(car.GetTransform().Position().x, 200.f, 0.3f);
}

TEST_F(CarKitStateTest, OffOrKinematicItAppliesNothingButTheGroundQueryAnswers) {
    FlatGround();
    CarKit& disabled = Car(CarKitPresets::Midget(), {0.f, 0.f, 0.f}, math::Identity(), 10.f);
    CarKit& kinematic = Car(CarKitPresets::Midget(), {10.f, 0.f, 0.f});
    // Without gravity the disabled car neither falls nor gains speed, so any change in its motion
    // would have to come from the kit.
    world.GetService<PhysicsWorld>().SetGravity(Vec3(0.f));
    disabled.SetEnabled(false);
    kinematic.Body()->SetIsKinematic(true);
    for (CarKit* car : {&disabled, &kinematic}) {
        car->SetThrottle(1.f);
        car->SetSteer(1.f);
        // A car driven from elsewhere writes its own records.
        car->Wheel(CarKit::REAR_LEFT).combinedSlip = 2.5f;
        car->Wheel(CarKit::REAR_LEFT).grounded = true;
    }
    Steps(StepsIn(1.f));
    EXPECT_NEAR(disabled.Body()->Velocity().z, 10.f, 1e-4f);
    EXPECT_NEAR(math::Magnitude(disabled.Body()->AngularVelocity()), 0.f, 1e-4f);
    EXPECT_NEAR(math::Distance(kinematic.GetTransform().Position(), {10.f, 0.f, 0.f}), 0.f, 1e-5f);
    for (CarKit* car : {&disabled, &kinematic}) {
        // The value written by hand is still there after a second of steps, so the kit has not
        // touched its records.
        EXPECT_FLOAT_EQ(car->Wheel(CarKit::REAR_LEFT).combinedSlip, 2.5f);
        EXPECT_FALSE(car->Drives());
        for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) {
            GroundQuery::Hit hit;
            // The query can be asked at any time and does not depend on the kit driving the car.
            ASSERT_TRUE(car->QueryGround(i, hit)) << i;
            EXPECT_NEAR(hit.point.y, 0.f, 1e-3f) << i;
            EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f) << i;
            EXPECT_FLOAT_EQ(hit.friction, 1.f) << i;
        }
    }
}

TEST_F(CarKitStateTest, InputsAreKeptAsGivenAndClampedOnlyInUse) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::WingedSprint(), {0.f, 0.f, 0.f}, math::Identity(), 15.f);
    // All four inputs are out of range on purpose. The getters must return them unchanged, while
    // the car acts as if they had been clamped: a steer of 3.5 gives the full 28 degrees and no
    // more.
    car.SetSteer(3.5f);
    car.SetThrottle(-2.f);
    car.SetBrake(7.f);
    car.SetHandbrake(-1.f);
    Steps(StepsIn(0.5f));
    EXPECT_FLOAT_EQ(car.Steer(), 3.5f);
    EXPECT_FLOAT_EQ(car.Throttle(), -2.f);
    EXPECT_FLOAT_EQ(car.Brake(), 7.f);
    EXPECT_FLOAT_EQ(car.Handbrake(), -1.f);
    EXPECT_FLOAT_EQ(car.SteerAngle(), car.MaxSteerAngle());
    EXPECT_FLOAT_EQ(car.MaxSteerAngle(), 28.f);
    // Full brake (and a reversed throttle) slows it; a negative handbrake is none.
    EXPECT_LT(car.ForwardSpeed(), 12.f);
}

TEST_F(CarKitStateTest, SpeedLimitCutsTheDriveAndResetStandsTheCarUp) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::WingedSprint(), {0.f, 0.f, -400.f});
    car.SetSpeedLimit(20.f);
    car.SetThrottle(1.f);
    // Long enough to reach the limit and stay there under full throttle, so the check shows the
    // drive being held back and not a car still gaining speed.
    Steps(StepsIn(12.f));
    EXPECT_NEAR(car.ForwardSpeed(), 20.f, 0.5f);

    // A metre up and rolled by 170 degrees, almost on its roof. The reset must take out the roll
    // but keep the heading of 30 degrees, which the last check reads back.
    car.GetTransform().SetPositionAndRotation({5.f, 1.f, 5.f}, math::Euler(0.f, 30.f, 170.f));
    car.ResetOntoWheels();
    Steps(StepsIn(2.f));
    EXPECT_NEAR(car.GetTransform().Up().y, 1.f, 1e-3f);
    EXPECT_NEAR(car.GetTransform().Position().y, 0.f, 0.03f);
    EXPECT_NEAR(CarKitFixture::Yaw(car), 30.f, 0.5f);
}

TEST_F(CarKitStateTest, WheelsArePosedSteeredSpunAndOnTheirSprings) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::WingedSprint(), {0.f, 0.f, 0.f}, math::Identity(), 10.f);
    std::array<SceneObject*, CarKit::WHEEL_COUNT> wheels{};
    for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) {
        // The wheel objects are children of the car, so their local positions can be compared with
        // the rest positions in the car's own space.
        wheels[i] = &world.CreateObject("Wheel", car.Owner());
        car.SetWheelObject(i, wheels[i]);
    }
    car.SetSteer(0.5f);
    Steps(StepsIn(0.5f));
    for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) {
        const Transform& t = wheels[i]->GetTransform();
        const Vec3 rest = car.WheelRestPosition(i);
        EXPECT_NEAR(t.LocalPosition().x, rest.x, 1e-5f) << i;
        EXPECT_NEAR(t.LocalPosition().y, rest.y, 0.05f) << i;
        // A wheel's spin turns it about its axle and leaves the axle's direction alone, so the
        // direction shows the steering by itself. A yaw of 14 degrees turns the axle to (cos 14°,
        // 0, -sin 14°), from which atan2 gives 14 back.
        const Vec3 axle = math::Rotate(t.LocalRotation(), math::RIGHT);
        const float yaw = std::atan2(-axle.z, axle.x) * math::RAD_TO_DEG;
        // Wheels 0 and 1 are the front pair; the rear axle must stay straight.
        EXPECT_NEAR(yaw, i < 2 ? car.SteerAngle() : 0.f, 0.01f) << i;
        EXPECT_GT(car.Wheel(i).spinSpeed, 15.f) << i;
    }
    // Half steer of the 28 degrees of full lock.
    EXPECT_NEAR(car.SteerAngle(), 14.f, 1e-4f);
}

// Slip is scaled so that 1 is the peak of the curve, and grip is a share of the peak force.
TEST(TyreModelTest, TheCurvePeaksWideAndFallsGently) {
    const TyreSettings tyres;
    EXPECT_FLOAT_EQ(TyreModel::Grip(tyres, 0.f), 0.f);
    EXPECT_FLOAT_EQ(TyreModel::Grip(tyres, 1.f), 1.f);
    EXPECT_GT(TyreModel::Grip(tyres, 0.7f), 0.9f);
    EXPECT_GT(TyreModel::Grip(tyres, 1.5f), 0.95f);
    EXPECT_GT(TyreModel::Grip(tyres, 2.f), 0.85f);
    // Starts at the peak. From there each quarter step of slip may only lower the grip, and never
    // below the tyre's sliding grip.
    float previous = 1.f;
    for (float slip = 1.f; slip < 20.f; slip += 0.25f) {
        const float grip = TyreModel::Grip(tyres, slip);
        EXPECT_LE(grip, previous) << slip;
        EXPECT_GE(grip, tyres.slideGrip) << slip;
        previous = grip;
    }
    // SlipForShare undoes Grip on the rising side of the curve, so going there and back must
    // return the same share.
    for (float share : {0.f, 0.3f, 0.9f, 1.f}) EXPECT_NEAR(TyreModel::Grip(tyres, TyreModel::SlipForShare(share)), share, 1e-5f) << share;
    // One circle: the same slip in any direction gives the same force.
    const TyreModel::Shares straight = TyreModel::Combine(tyres, 1.f, 0.f);
    const TyreModel::Shares sideways = TyreModel::Combine(tyres, 0.f, 1.f);
    // Both parts are √0.5, so the combined slip has length 1, like the two pure cases, and must
    // also reach full force.
    const TyreModel::Shares diagonal = TyreModel::Combine(tyres, std::sqrt(0.5f), std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(straight.x, 1.f);
    // Sideways force comes out opposite in sign to the sideways slip, while the lengthwise share
    // keeps its sign.
    EXPECT_FLOAT_EQ(sideways.y, -1.f);
    EXPECT_NEAR(std::hypot(diagonal.x, diagonal.y), 1.f, 1e-5f);
    EXPECT_LT(diagonal.y, 0.f);
    EXPECT_GT(diagonal.x, 0.f);
    // Twice the load of the third argument lowers the friction coefficient. With the two equal,
    // only the last argument scales it, here by half.
    EXPECT_LT(TyreModel::Friction(tyres, 2'000.f, 1'000.f, 1.f), tyres.friction);
    EXPECT_FLOAT_EQ(TyreModel::Friction(tyres, 1'000.f, 1'000.f, 0.5f), 0.5f * tyres.friction);
}

TEST_F(CarKitStateTest, TheHandbrakeLocksTheRearAndSwingsTheTailOut) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::NonWingedSprint(), {0.f, 0.f, 0.f}, math::Identity(), 20.f);
    car.SetHandbrake(1.f);
    Steps(StepsIn(0.6f));
    // A slip ratio of -1 is a wheel that has stopped turning while the car moves on. The rears
    // must be close to that and the fronts still rolling.
    for (int w : {CarKit::REAR_LEFT, CarKit::REAR_RIGHT}) EXPECT_LT(car.Wheel(w).slipRatio, -0.9f) << w;
    for (int w : {CarKit::FRONT_LEFT, CarKit::FRONT_RIGHT}) EXPECT_GT(car.Wheel(w).slipRatio, -0.05f) << w;
    // With a touch of steer the locked rear lets go: the car yaws far more than steering alone turns it.
    car.SetSteer(-0.3f);
    Steps(StepsIn(1.f));
    // Read before the second car is made, because its steps also move this one on.
    const float withHandbrake = car.BodySlipAngle();
    // The second car gets the same speed, the same 0.6 s straight and the same second of steer, so
    // the handbrake is all that sets the two apart.
    CarKit& rolling = Car(CarKitPresets::NonWingedSprint(), {20.f, 0.f, 0.f}, math::Identity(), 20.f);
    Steps(StepsIn(0.6f));
    rolling.SetSteer(-0.3f);
    Steps(StepsIn(1.f));
    EXPECT_GT(withHandbrake, rolling.BodySlipAngle() + 10.f);
}

TEST_F(CarKitStateTest, TheWingPressesTheWingedCarDownHardestAtSpeed) {
    FlatGround();
    const auto loadAt = [&](const CarKitSettings& settings, float x) {
        CarKit& car = Car(settings, {x, 0.f, 0.f}, math::Identity(), 35.f);
        // Full throttle makes up for drag, and the limit keeps the car from passing 35 m/s, so the
        // load is measured at a known speed.
        car.SetSpeedLimit(35.f);
        car.SetThrottle(1.f);
        Steps(StepsIn(1.f));
        float ratio = 0.f;
        // The mean over the four wheels, so load that moves between front and rear cancels out.
        for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) ratio += 0.25f * car.Wheel(i).downforceRatio;
        return ratio;
    };
    const float winged = loadAt(CarKitPresets::WingedSprint(), 0.f);
    const float bare = loadAt(CarKitPresets::NonWingedSprint(), 20.f);
    // Half of ρ·area·v² against the weight: 1.2 · 2.2 · 35² / 2 over 650 kg · g.
    EXPECT_NEAR(winged, 1.f + 0.5f * 1.2f * 2.2f * 35.f * 35.f / (650.f * 9.81f), 0.05f);
    // The winged figure works out at 1,617 N of downforce on 6,377 N of weight, a ratio of about
    // 1.25. The bare car has to stay at least 0.2 below it.
    EXPECT_GT(winged, bare + 0.2f);
}

TEST_F(CarKitStateTest, ACentreOfMassWrittenEveryFrameKeepsTheCarSteady) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::WingedSprint(), {0.f, 0.f, -300.f}, math::Identity(), 20.f);
    car.SetSpeedLimit(20.f);
    car.SetThrottle(1.f);
    // Half a second of plain driving gives the car's ordinary vertical movement, which is added to
    // the limit below.
    const Calm before = Watch(car, 0.5f);
    float worstVertical = 0.f;
    for (int i = 0; i < StepsIn(4.f); ++i) {
        car.SetCenterOfMassPosition(0.4f);
        // The height slides down from 0.4 towards -0.095 in small steps, so each write shifts the
        // body a little. The last write falls just short of the end, which the 0.01 tolerance
        // below covers.
        car.SetCenterOfMassHeight(math::Lerp(0.4f, -0.095f, float(i) / float(StepsIn(4.f))));
        Steps(1);
        worstVertical = std::max(worstVertical, std::abs(car.Body()->Velocity().y));
        EXPECT_GT(car.ForwardSpeed(), 19.f) << i;
    }
    EXPECT_LT(worstVertical, 0.1f + before.verticalSpeed);
    // The height is an offset: 0.39 - 0.095 = 0.295 m.
    EXPECT_NEAR(car.Body()->CenterOfMass().y, 0.5f * (0.36f + 0.42f) - 0.095f, 0.01f);
    // Position is a share of the wheelbase with 0.5 in the middle, so 0.4 puts the centre of mass
    // a tenth of the wheelbase behind it.
    EXPECT_NEAR(car.Body()->CenterOfMass().z, -0.1f * car.Settings().geometry.wheelbase, 1e-4f);
}

TEST_F(CarKitStateTest, AReversedThrottleBrakesThenBacksUpAndGearsShiftWithSpeed) {
    FlatGround();
    CarKit& car = Car(CarKitPresets::Midget(), {0.f, 0.f, 0.f}, math::Identity(), 6.f);
    car.SetThrottle(-1.f);
    // The car is still rolling forward at 6 m/s when the throttle is reversed, so the six seconds
    // cover braking to a stop and backing up to the reverse limit.
    Steps(StepsIn(6.f));
    EXPECT_EQ(car.Gear(), -1);
    EXPECT_NEAR(car.ForwardSpeed(), -car.Settings().drive.maxReverseSpeed, 0.6f);

    CarKitSettings geared = CarKitPresets::BigBlockModified();
    geared.drive.gearRatios = {14.f, 10.f, 7.5f};
    // The shift points are far enough apart to prevent a shift straight back: changing up at 6,500
    // rpm drops the engine to about 4,643 in second and 4,875 in third, both above 3,500.
    geared.drive.shiftUpRpm = 6'500.f;
    geared.drive.shiftDownRpm = 3'500.f;
    CarKit& shifting = Car(geared, {20.f, 0.f, -500.f});
    shifting.SetThrottle(1.f);
    std::vector<int> gears;
    for (int i = 0; i < StepsIn(25.f); ++i) {
        Steps(1);
        // A gear is noted only when it changes, so the list 0, 1, 2 also proves that the box never
        // hunted between two gears.
        if (gears.empty() || gears.back() != shifting.Gear()) gears.push_back(shifting.Gear());
        EXPECT_LE(shifting.EngineRpm(), geared.engine.limiterRpm + 50.f) << i;
    }
    EXPECT_EQ(gears, (std::vector<int>{0, 1, 2}));
}

TEST_F(CarKitStateTest, ASphereCastStandsTheCarOnTheSameGroundAsARay) {
    FlatGround();
    CarKitSettings settings = CarKitPresets::Midget();
    settings.castRadius = 0.15f;
    CarKit& sphere = Car(settings, {0.f, 0.2f, 0.f});
    CarKit& ray = Car(CarKitPresets::Midget(), {5.f, 0.2f, 0.f});
    Steps(StepsIn(3.f));
    // A sphere touches the ground 0.15 m before its centre gets there. If the cast did not allow
    // for its radius, the height and distances would be off by far more than the 5 mm allowed.
    EXPECT_NEAR(sphere.GetTransform().Position().y, ray.GetTransform().Position().y, 0.005f);
    for (int i = 0; i < CarKit::WHEEL_COUNT; ++i) {
        GroundQuery::Hit a, b;
        ASSERT_TRUE(sphere.QueryGround(i, a)) << i;
        ASSERT_TRUE(ray.QueryGround(i, b)) << i;
        EXPECT_NEAR(a.distance, b.distance, 0.005f) << i;
        // A ratio of 1 means that the wheels carry just the car's weight, as they should at rest.
        EXPECT_NEAR(sphere.Wheel(i).downforceRatio, 1.f, 0.05f) << i;
    }
}

TEST_F(CarKitStateTest, TheSteeringLimitNarrowsTurnsAtSpeedButNeverCounterSteer) {
    FlatGround();
    struct Case {
        const char* what;
        float nose;  // degrees the nose points left of the path: the body slip
        float steer;
        AssistSettings aids;
        float expected;  // degrees of front wheel after one step
    } cases[] = {
        // 28° · lerp(1, 0.2, (30 - 5) / (40 - 5)).
        {"turning in at speed", 0.f, 1.f, {.steeringLimit = 0.2f}, 28.f * (1.f - 0.8f * 25.f / 35.f)},
        {"counter-steering", 15.f, 1.f, {.steeringLimit = 0.2f}, 28.f},
        {"no limit", 0.f, -1.f, {}, -28.f},
        // The assist adds 3 · 0.3 of the slide past 10°, here about 5° of it.
        {"assist alone", 15.f, 0.f, {.steeringAssist = 0.3f}, 0.9f * 5.f},
        {"the least assist", 15.f, 0.f, {.steeringAssist = 0.01f}, 0.03f * 5.f},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        CarKitSettings settings = CarKitPresets::WingedSprint();
        settings.assists = c.aids;
        settings.steerSpeed = 1e4f;  // no rate limit: the target shows at once
        // A positive angle about the up axis turns the nose right, so the sign is flipped to point
        // it left.
        CarKit& car = Car(settings, {x, 0.f, 0.f}, math::AngleAxis(-c.nose, math::UP));
        x += 10.f;
        // The velocity stays along +z whatever way the nose points, which makes the body slip
        // equal to `nose`.
        car.Body()->SetVelocity({0.f, 0.f, 30.f});
        car.SetSteer(c.steer);
        // A single step, so the slip has hardly changed when the angle is read. In the first case
        // 30 m/s is 25/35 of the way through the speed range, which leaves 0.43 of the lock, or 12
        // degrees.
        Steps(1);
        EXPECT_NEAR(car.SteerAngle(), c.expected, 0.2f) << c.what << ", slip " << car.BodySlipAngle();
    }
}
