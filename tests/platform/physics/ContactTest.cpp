/*
 * Drives small scenes through the physics world and checks which contact and trigger callbacks
 * reach which objects, in what order and with what data. Each test places boxes with the fixture,
 * attaches a ContactLog to the objects of interest, runs a number of steps and then compares the
 * logs with the motion. Layers, materials and bounce are judged by where bodies end up or how fast
 * they move. The last test lets listeners throw or destroy their own object during a callback.
 */
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/base/Log.h"

using namespace platform;
using namespace platform::testing;

namespace {

struct ContactTest : PhysicsFixture {};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(ContactTest, ALandingEntersStaysAndExitsOnBothSides) {
    BoxCollider& ground = Ground();
    auto& groundLog = ground.Owner().AddComponent<ContactLog>();
    Rigidbody& crate = DynamicBox("Crate", {0.f, 1.f, 0.f});
    auto& crateLog = crate.Owner().AddComponent<ContactLog>();
    Steps(60);
    // The number of stay calls depends on how many steps the crate rests, so the folded log is
    // compared and only the order counts.
    EXPECT_EQ(crateLog.Folded(), (Calls{"enter:Ground", "stay:Ground"}));
    EXPECT_EQ(groundLog.Folded(), (Calls{"enter:Crate", "stay:Crate"}));

    ASSERT_EQ(crateLog.enters.size(), 1u);
    const Contact& landing = crateLog.enters.front();
    EXPECT_EQ(landing.thisRigidbody, &crate);
    // The ground has a collider but no Rigidbody, so the body pointer is null while the collider
    // is still given.
    EXPECT_EQ(landing.otherRigidbody, nullptr);
    EXPECT_EQ(landing.otherCollider, &ground);
    ASSERT_FALSE(landing.points.empty());
    for (const ContactPoint& point : landing.points) {
        ExpectNear(point.normal, {0.f, 1.f, 0.f}, 1e-3f, "points from the ground to the crate");
        EXPECT_NEAR(point.point.y, 0.f, 0.02f);
        EXPECT_EQ(point.otherCollider, &ground);
    }
    // Dropped from half a metre: about 3.1 m/s closing speed, stopped by the ground's push.
    EXPECT_NEAR(glm::dot(landing.relativeVelocity, landing.points.front().normal), 3.1f, 0.2f);
    // The crate has mass 1, so stopping it from about 3.1 m/s takes an impulse of about 3.1. The
    // bound leaves room for how the solver spreads the push.
    EXPECT_GT(landing.impulse.y, 2.5f);
    ASSERT_EQ(groundLog.enters.size(), 1u);
    // Each side gets the normal pointing towards itself, so the ground sees the crate's normal
    // reversed.
    ExpectNear(groundLog.enters.front().points.front().normal, {0.f, -1.f, 0.f}, 1e-3f, "the ground's side");

    // Setting the position lifts the crate off without any upward speed. One step must report the
    // exit, and the fall from there produces a second enter.
    crate.GetTransform().SetPosition({0.f, 5.f, 0.f});
    Steps(1);
    EXPECT_EQ(crateLog.calls.back(), "exit:Ground");
    EXPECT_EQ(groundLog.calls.back(), "exit:Crate");
    Steps(80);
    EXPECT_EQ(crateLog.Folded(), (Calls{"enter:Ground", "stay:Ground", "exit:Ground", "enter:Ground", "stay:Ground"}));
}

TEST_F(ContactTest, TriggersReportEnterAndExitToBothSides) {
    auto& zone = StaticBox("Zone", {0.f, 5.f, 0.f}, {2.f, 2.f, 2.f});
    zone.SetIsTrigger(true);
    auto& zoneLog = zone.Owner().AddComponent<ContactLog>();
    Rigidbody& ball = DynamicBox("Ball", {0.f, 8.f, 0.f}, Vec3(0.5f));
    auto& ballLog = ball.Owner().AddComponent<ContactLog>();
    Steps(80);
    // The raw calls are compared, not folded ones, so a repeated enter or exit would fail.
    EXPECT_EQ(zoneLog.calls, (Calls{"trigger-enter:Ball", "trigger-exit:Ball"}));
    EXPECT_EQ(ballLog.calls, (Calls{"trigger-enter:Zone", "trigger-exit:Zone"}));
    EXPECT_LT(ball.GetTransform().Position().y, 3.f) << "a trigger does not hold anything up";
}

// The sensor is a child of the car and has no Rigidbody of its own, so its collider belongs to the
// car's body. The car's own box passes clear of the post, 3 m to the side, which leaves the sensor
// as the part that meets it.
TEST_F(ContactTest, ATriggerOnABodyMovesWithItAndIgnoresItsOwnBody) {
    Physics().SetGravity(Vec3(0.f));
    StaticBox("Post", {0.f, 0.f, 3.f}, Vec3(1.f));
    Rigidbody& car = DynamicBox("Car", {-5.f, 0.f, 0.f});
    SceneObject& sensor = world.CreateObject("Sensor", car.Owner());
    sensor.GetTransform().SetLocalPosition({0.f, 0.f, 3.f});
    sensor.AddComponent<BoxCollider>().SetIsTrigger(true);
    auto& carLog = car.Owner().AddComponent<ContactLog>();
    car.SetVelocity({5.f, 0.f, 0.f});
    Steps(100);
    // The log sits on the car, not on the sensor, so this also shows that trigger calls reach the
    // object holding the body.
    EXPECT_EQ(carLog.calls, (Calls{"trigger-enter:Post", "trigger-exit:Post"}));
    EXPECT_NEAR(car.Velocity().x, 5.f, 1e-5f);
    EXPECT_EQ(sensor.GetComponent<Collider>()->AttachedRigidbody(), &car);
}

TEST_F(ContactTest, LayerMatrixDecidesWhatCollides) {
    Ground();
    // Setting the pair in one order must also clear it in the other, which the next two checks
    // read from layer 5's side.
    Physics().SetLayersCollide(0, 5, false);
    EXPECT_FALSE(Physics().LayersCollide(5, 0));
    EXPECT_EQ(Physics().CollisionMask(5), ALL_LAYERS & ~LayerBit(0));

    Rigidbody& ghost = DynamicBox("Ghost", {-3.f, 1.f, 0.f});
    ghost.Owner().SetLayer(5);
    auto& ghostLog = ghost.Owner().AddComponent<ContactLog>();
    Rigidbody& solid = DynamicBox("Solid", {3.f, 1.f, 0.f});
    Steps(60);
    EXPECT_LT(ghost.GetTransform().Position().y, -2.f);
    EXPECT_TRUE(ghostLog.calls.empty());
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.02f);

    // A layer is read as it is now: moving a resting body to layer 5 lets it drop.
    solid.Owner().SetLayer(5);
    // After 60 steps at rest the body may be asleep, and a sleeping body would not start falling
    // just because its layer changed.
    solid.WakeUp();
    Steps(60);
    EXPECT_LT(solid.GetTransform().Position().y, -2.f);
}

TEST_F(ContactTest, MaterialsAreToldApartByIdentityNotName) {
    BoxCollider& ground = Ground();
    auto clay = PhysicsMaterial::Make("Clay", 1.f);
    // Multiplying gives the pairs a friction of 1 × 0 = 0 and 1 × 1 = 1. An average would give the
    // slippery crate 0.5 and slow it down.
    clay->frictionCombine = MaterialCombine::Multiply;
    ground.SetMaterial(clay);
    struct Case {
        const char* what;
        float friction;
        bool slides;
    } cases[] = {{"slippery clay", 0.f, true}, {"sticky clay", 1.f, false}};
    std::vector<Rigidbody*> crates;
    for (const Case& c : cases) {
        Rigidbody& crate = DynamicBox(c.what, {float(crates.size()) * 5.f, 0.5f, 0.f});
        crate.Owner().GetComponent<Collider>()->SetMaterial(PhysicsMaterial::Make("Clay", c.friction));
        crates.push_back(&crate);
    }
    EXPECT_NE(crates[0]->Owner().GetComponent<Collider>()->Material(), crates[1]->Owner().GetComponent<Collider>()->Material());
    // Lets the crates settle on the ground before they are pushed, so that friction acts from the
    // start of the slide.
    Steps(5);
    for (Rigidbody* crate : crates) crate->SetVelocity({0.f, 0.f, 5.f});
    Steps(50);
    for (std::size_t i = 0; i < crates.size(); ++i) {
        if (cases[i].slides)
            EXPECT_NEAR(crates[i]->Velocity().z, 5.f, 0.05f) << cases[i].what;
        else
            EXPECT_LT(crates[i]->Velocity().z, 0.1f) << cases[i].what;
    }
}

TEST_F(ContactTest, BouncinessGivesBackTheClosingSpeed) {
    Ground();
    auto rubber = PhysicsMaterial::Make("Rubber", 0.6f, 0.9f);
    // Maximum makes the ball's 0.9 count whatever the ground's own bounciness is, up to that
    // value.
    rubber->bounceCombine = MaterialCombine::Maximum;
    SceneObject& ball = Object("Ball", {0.f, 2.f, 0.f});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetMaterial(rubber);
    Rigidbody& stone = DynamicBox("Stone", {5.f, 2.f, 0.f});
    // The peaks are recorded only after the landing; otherwise the starting height of 2 would
    // count as the highest point. The stone's centre rests at 0.5, so its limit of 0.55 allows a
    // rise of 5 cm.
    float highest = 0.f;
    float stoneHighest = 0.f;
    Steps(40);  // both have landed
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        highest = std::max(highest, ball.GetTransform().Position().y);
        stoneHighest = std::max(stoneHighest, stone.GetTransform().Position().y);
    }
    EXPECT_GT(highest, 1.2f) << "0.9 of the speed gives back about 0.8 of the height";
    EXPECT_LT(stoneHighest, 0.55f);
}

namespace {

/// Destroys its own object when it first touches something.
class SelfDestruct : public Component, public ContactListener {
public:
    void OnContactEnter(const Contact&) override { GetWorld().Destroy(Owner()); }
};

// Throws from inside the callback. The exception must be caught and logged on the way, because the
// test counts one message of level Exception and carries on stepping.
class Thrower : public Component, public ContactListener {
public:
    void OnContactEnter(const Contact&) override { throw std::runtime_error("boom"); }
};

}  // namespace

TEST_F(ContactTest, ListenersMayThrowOrDestroyWhatTheyTouch) {
    Log::SetEchoLevel(LogLevel::Assertion);
    int exceptions = 0;
    // The lambda holds a reference to the local counter, so the listener has to be removed before
    // the test returns. An ASSERT placed between here and the removal could return early and leave
    // it registered.
    const auto listener = Log::AddListener([&](const LogMessage& message) { exceptions += message.level == LogLevel::Exception; });
    BoxCollider& ground = Ground();
    auto& groundLog = ground.Owner().AddComponent<ContactLog>();
    Rigidbody& doomed = DynamicBox("Doomed", {0.f, 1.f, 0.f});
    doomed.Owner().AddComponent<SelfDestruct>();
    Rigidbody& crate = DynamicBox("Crate", {3.f, 1.f, 0.f});
    crate.Owner().AddComponent<Thrower>();
    // Added after Thrower on the same object, so the log hears the landing only if the exception
    // does not cut off the remaining listeners.
    auto& crateLog = crate.Owner().AddComponent<ContactLog>();
    Steps(60);
    Log::RemoveListener(listener);
    Log::SetEchoLevel(LogLevel::Info);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(crateLog.Folded(), (Calls{"enter:Ground", "stay:Ground"})) << "a throwing neighbour stops nobody";
    EXPECT_EQ(world.FindObject("Doomed"), nullptr);
    // The destroyed box leaves silently; the crate stays.
    EXPECT_EQ(std::count(groundLog.calls.begin(), groundLog.calls.end(), "exit:Doomed"), 0);
    EXPECT_EQ(groundLog.calls.back(), "stay:Crate");
    // Only the crate is left: the destroyed box is gone and the ground, having no Rigidbody, is
    // not counted.
    EXPECT_EQ(Physics().BodyCount(), 1);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
}
