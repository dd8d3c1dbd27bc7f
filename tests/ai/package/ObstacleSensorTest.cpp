#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "ai/KALDObstacle.h"
#include "ai/KALDObstacleSensor.h"
#include "platform/base/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

using platform::Vec3;

struct ObstacleSensorTest : ::testing::Test {
    double now = 0.0;
    platform::World world{[this] { return now; }};

    ObstacleSensorTest() {
        platform::Log::SetEcho(false);
        world.GetService<platform::PhysicsWorld>().SetGravity(Vec3(0.f));
    }
    ~ObstacleSensorTest() override {
        world.Quit();
        platform::Log::SetEcho(true);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) world.Step(platform::Time::PHYSICS_STEP);
    }
    static int StepsIn(float seconds) { return int(seconds / platform::Time::PHYSICS_STEP + 0.5f); }

    platform::BoxCollider& Box(platform::SceneObject& object, const Vec3& size, const Vec3& centre = Vec3(0.f)) {
        auto& box = object.AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        box.SetCenter(centre);
        return box;
    }
    /// A tagged obstacle of `size` (x across, z along) at `position`, turned `yaw` degrees.
    KALDObstacle& Obstacle(const Vec3& position, const Vec3& size, float yaw = 0.f, const char* tag = "obstacle") {
        platform::SceneObject& object = world.CreateObject("Crate");
        object.SetTag(tag);
        object.GetTransform().SetPositionAndRotation(position, platform::math::Euler(0.f, yaw, 0.f));
        Box(object, size);
        return object.AddComponent<KALDObstacle>();
    }

    /// A bare car with a driver and a sensor volume 10 m long in front of it.
    struct Car {
        platform::Rigidbody* body = nullptr;
        KALDCarControllerAI* ai = nullptr;
        platform::BoxCollider* volume = nullptr;
    };
    Car MakeCar(const Vec3& position) {
        platform::SceneObject& root = world.CreateObject("Car");
        root.SetTag(KALDCarControllerAI::CAR_TAG);
        root.GetTransform().SetPosition(position);
        Car car;
        car.body = &root.AddComponent<platform::Rigidbody>();
        Box(root, Vec3(2.f, 1.f, 4.f));
        car.ai = &root.AddComponent<KALDCarControllerAI>();
        platform::SceneObject& sensor = world.CreateObject("ObstacleSensor", root);
        car.volume = &Box(sensor, Vec3(4.f, 2.f, 10.f), Vec3(0.f, 0.f, 7.f));
        car.volume->SetIsTrigger(true);
        sensor.AddComponent<KALDObstacleSensor>().obstacleSensor = car.volume;
        return car;
    }
};

TEST_F(ObstacleSensorTest, AnObstacleMeasuresItsOwnSolidSizeWhateverItsTurnAndOnlyABodyMakesItMove) {
    // Turned a quarter round, with a trigger far wider than itself on a child.
    KALDObstacle& turned = Obstacle({10.f, 0.f, 5.f}, {1.f, 2.f, 3.f}, 90.f);
    platform::SceneObject& zone = world.CreateObject("Zone", turned.Owner());
    Box(zone, Vec3(20.f), Vec3(0.f, 0.f, 4.f)).SetIsTrigger(true);
    // A solid part off the middle moves the centre.
    platform::SceneObject& bumper = world.CreateObject("Bumper", turned.Owner());
    bumper.GetTransform().SetLocalPosition({0.f, 0.f, 2.f});
    Box(bumper, Vec3(1.f, 1.f, 1.f));

    // A part of a moving object: the body is on its parent, below the root.
    platform::SceneObject& root = world.CreateObject("Trailer");
    platform::SceneObject& carrier = world.CreateObject("Carrier", root);
    carrier.GetTransform().SetPositionAndRotation({0.f, 0.f, 20.f}, platform::math::Euler(0.f, 90.f, 0.f));
    platform::Rigidbody& body = carrier.AddComponent<platform::Rigidbody>();
    platform::SceneObject& load = world.CreateObject("Load", carrier);
    Box(load, Vec3(2.f, 1.f, 2.f));
    KALDObstacle& moving = load.AddComponent<KALDObstacle>();
    body.SetVelocity({3.f, 0.f, 0.f});
    // Twice its size, its solid box 1 m ahead of it in its own units.
    KALDObstacle& scaled = Obstacle({-10.f, 0.f, 5.f}, Vec3(1.f), 90.f);
    scaled.MyTransform().SetLocalScale(Vec3(2.f));
    scaled.Owner().GetComponent<platform::BoxCollider>()->SetCenter({0.f, 0.f, 1.f});
    Steps(3);

    EXPECT_NEAR(turned.CarWidth(), 1.f, 1e-4f);
    EXPECT_NEAR(turned.CarDepth(), 4.f, 1e-4f) << "from z -1.5 to the bumper's 2.5";
    ASSERT_NE(turned.Center(), nullptr);
    // The centre sits 0.5 m along the obstacle's own forward and turns with it.
    const Vec3 centre = turned.MyTransform().TransformPoint({0.f, 0.f, 0.5f});
    EXPECT_NEAR(platform::math::Magnitude(turned.Center()->Position() - centre), 0.f, 1e-4f);
    EXPECT_NEAR(std::abs(centre.x - 10.f), 0.5f, 1e-4f) << "a quarter turn puts its forward across the world's z";
    EXPECT_NEAR(turned.MyTransform().Position().x, 10.f, 1e-4f) << "measuring leaves it where it was";
    // Measured at its scaled size, from its own place (z 0) to 3 m ahead; the centre sits
    // in the middle of that, 1.5 m ahead.
    EXPECT_NEAR(scaled.CarWidth(), 2.f, 1e-4f);
    EXPECT_NEAR(scaled.CarDepth(), 3.f, 1e-4f);
    ASSERT_NE(scaled.Center(), nullptr);
    EXPECT_NEAR(platform::math::Magnitude(scaled.Center()->Position() - scaled.MyTransform().TransformPoint({0.f, 0.f, 0.75f})), 0.f,
                1e-4f);
    EXPECT_TRUE(turned.isStatic);
    EXPECT_FALSE(turned.Enabled()) << "a static obstacle stops after its first frame";
    EXPECT_EQ(turned.Speed(), Vec3(0.f));

    EXPECT_FALSE(moving.isStatic);
    EXPECT_TRUE(moving.Enabled());
    // World x is along the turned carrier's own forward axis.
    EXPECT_NEAR(std::abs(moving.Speed().z), 3.f, 1e-3f);
    EXPECT_NEAR(moving.Speed().x, 0.f, 1e-3f);
}

TEST_F(ObstacleSensorTest, TheSensorListsTaggedObstaclesThatEnterAndDropsThoseThatLeftOneASecond) {
    Car car = MakeCar({0.f, 0.f, 0.f});
    KALDObstacle& first = Obstacle({0.f, 0.f, 8.f}, Vec3(1.f));
    // Tagged on a part of an obstacle whose component sits on its root.
    KALDObstacle& second = Obstacle({1.f, 0.f, 10.f}, Vec3(1.f));
    platform::SceneObject& part = world.CreateObject("Part", second.Owner());
    part.SetTag("flag");
    Box(part, Vec3(0.5f));
    second.Owner().SetTag("Untagged");
    // Tagged but nothing to avoid: ignored.
    platform::SceneObject& bare = world.CreateObject("Bare");
    bare.SetTag("obstacle");
    bare.GetTransform().SetPosition({-1.f, 0.f, 6.f});
    Box(bare, Vec3(1.f));
    // An obstacle without the tag: ignored.
    Obstacle({-1.f, 0.f, 9.f}, Vec3(1.f), 0.f, "Untagged");
    Steps(2);
    ASSERT_EQ(car.ai->obstacleVars.size(), 2u);
    const auto listed = [&](const KALDObstacle& o) {
        return std::count_if(car.ai->obstacleVars.begin(), car.ai->obstacleVars.end(), [&](const auto& h) { return h.Get() == &o; });
    };
    EXPECT_EQ(listed(first), 1);
    EXPECT_EQ(listed(second), 1);

    // Moved out of the volume without passing its edge, so no trigger exit tells the
    // driver: the once-a-second check drops each in turn.
    const KALDObstacle* third = &Obstacle({0.f, 0.f, 11.f}, Vec3(1.f));
    Steps(2);
    ASSERT_EQ(car.ai->obstacleVars.size(), 3u);
    car.ai->SetEnabled(false);  // the driver's own trigger exit is not the one under test
    car.body->GetTransform().SetPosition({0.f, 0.f, -100.f});
    Steps(StepsIn(1.f) - 6);
    EXPECT_EQ(car.ai->obstacleVars.size(), 3u) << "the first check comes a second after the sensor's first frame";
    Steps(StepsIn(1.f));
    EXPECT_EQ(car.ai->obstacleVars.size(), 2u);
    Steps(StepsIn(2.f));
    EXPECT_TRUE(car.ai->obstacleVars.empty()) << "three obstacles gone take three checks";
    (void)third;
}

TEST_F(ObstacleSensorTest, ATaggedObstacleLeavingTheCarsTriggerIsForgottenAtOnce) {
    Car car = MakeCar({0.f, 0.f, 0.f});
    KALDObstacle& crate = Obstacle({1.8f, 0.f, 9.f}, Vec3(1.f));  // beside the car's own body
    Steps(2);
    ASSERT_EQ(car.ai->obstacleVars.size(), 1u);
    car.body->SetVelocity({0.f, 0.f, 20.f});
    Steps(StepsIn(0.5f));
    EXPECT_GT(crate.MyTransform().InverseTransformPoint(car.body->GetTransform().Position()).z, 0.f) << "alongside: behind the volume";
    EXPECT_TRUE(car.ai->obstacleVars.empty());
}

}  // namespace
