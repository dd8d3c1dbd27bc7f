/*
 * Runs small scenes through fixed physics steps and checks how bodies move: falling, forces, spin,
 * mass distribution, constraints, drag, sleep, interpolation and the joining of colliders to
 * bodies. Each test builds its objects through the shared fixture, changes a body or its
 * transform, advances a counted number of steps and compares the result with values worked out
 * from the step length of 0.02 s. Many switch gravity off first, so the motion they set up is the
 * only one present. Where a value is read without a step in between, the test requires the change
 * to take effect at once.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace platform::testing;

namespace {

struct RigidbodyTest : PhysicsFixture {};

}  // namespace

TEST_F(RigidbodyTest, FallingBoxComesToRestOnTheGround) {
    Ground();
    Rigidbody& box = DynamicBox("Box", {0.f, 3.f, 0.f});
    // Three seconds. The 2.5 m drop takes about 0.7 s, and the rest is time to settle.
    Steps(150);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    // The transform and the body each give a position, and both must show the box at rest half its
    // height above the ground.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box.Velocity()), 0.05f);
    EXPECT_NEAR(math::Angle(box.GetTransform().Rotation(), math::Identity()), 0.f, 0.5f);
}

TEST_F(RigidbodyTest, SpawnedVelocityIsKeptOnTheFirstStep) {
    // However the parts are put together, the velocity given at spawn survives.
    enum class Order { VelocityThenCollider, ColliderThenVelocity, ColliderBeforeBody };
    // Adding a collider can change the body's mass properties, so the velocity is set before and
    // after that, and also on a body added to an object that already has its collider.
    for (Order order : {Order::VelocityThenCollider, Order::ColliderThenVelocity, Order::ColliderBeforeBody}) {
        SceneObject& object = Object("Shot", {0.f, 10.f, 0.f});
        Rigidbody* body = nullptr;
        if (order == Order::ColliderBeforeBody) {
            object.AddComponent<SphereCollider>();
            body = &object.AddComponent<Rigidbody>();
            body->SetVelocity({20.f, 0.f, 0.f});
        } else {
            body = &object.AddComponent<Rigidbody>();
            if (order == Order::VelocityThenCollider) body->SetVelocity({20.f, 0.f, 0.f});
            object.AddComponent<SphereCollider>();
            if (order == Order::ColliderThenVelocity) body->SetVelocity({20.f, 0.f, 0.f});
        }
        Steps(1);
        EXPECT_FLOAT_EQ(body->Velocity().x, 20.f) << int(order);
        // One step of gravity, 9.81 · 0.02 = 0.196 m/s, is already in the velocity, and the object
        // has also moved 20 · 0.02 = 0.4 m sideways within that same step.
        EXPECT_NEAR(body->Velocity().y, -9.81f * Time::PHYSICS_STEP, 1e-5f) << int(order);
        EXPECT_NEAR(object.GetTransform().Position().x, 20.f * Time::PHYSICS_STEP, 1e-5f) << int(order);
        // The next order starts at the same place, so this object has to be gone before it is
        // created.
        world.Destroy(object);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRules) {
    Physics().SetGravity(Vec3(0.f));
    // Force and Acceleration act over the step and so carry its length: 0.1 and 0.2 m/s. Impulse
    // and VelocityChange apply in full: 5 and 10 m/s. Only Force and Impulse are divided by the
    // mass.
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step, for 10 units on 2 kg
    } cases[] = {
        {ForceMode::Force, 10.f / 2.f * Time::PHYSICS_STEP},
        {ForceMode::Acceleration, 10.f * Time::PHYSICS_STEP},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        Rigidbody& body = DynamicBox("Box", {0.f, 0.f, 0.f}, Vec3(1.f), 2.f);
        body.SetAngularDrag(0.f);
        body.AddForce({0.f, 0.f, 10.f}, c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().z, c.expected, 1e-5f) << int(c.mode);
        // AddForce acts through the centre of mass, so no mode may leave any spin.
        EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.f, 1e-6f) << int(c.mode);
        world.Destroy(body.Owner());
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ForceAtAnOffCentrePointSpinsTheBody) {
    Physics().SetGravity(Vec3(0.f));
    // A 1 kg, 1 m cube: inertia 1/6 kg·m² about every axis.
    Rigidbody& body = DynamicBox("Box", {5.f, 0.f, 0.f});
    body.SetAngularDrag(0.f);
    // The point lies 1 m from the centre, outside the half-metre cube; it only sets the lever arm.
    // The velocities are read with no step in between, so an impulse has to act immediately.
    body.AddForceAtPosition({0.f, 0.f, 1.f}, {6.f, 0.f, 0.f}, ForceMode::Impulse);
    ExpectNear(body.Velocity(), {0.f, 0.f, 1.f}, 1e-5f, "push");
    // r × J = (1, 0, 0) × (0, 0, 1) = (0, -1, 0), times the inverse inertia.
    ExpectNear(body.AngularVelocity(), {0.f, -6.f, 0.f}, 1e-4f, "spin");

    Rigidbody& centred = DynamicBox("Centred", {0.f, 0.f, 10.f});
    // Pushed through its own centre of mass the lever arm is zero, and so is the spin.
    centred.AddForceAtPosition({0.f, 0.f, 1.f}, centred.WorldCenterOfMass(), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(centred.AngularVelocity()), 0.f, 1e-6f);
}

TEST_F(RigidbodyTest, PointVelocityAddsTheSpinAboutTheCentreOfMass) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& body = DynamicBox("Box", {0.f, 0.f, 0.f});
    // Moves the centre off the object's origin, so that spin measured about the origin would give
    // a different answer from spin about the centre of mass.
    body.SetCenterOfMass({0.f, 0.f, 0.5f});
    ExpectNear(body.WorldCenterOfMass(), {0.f, 0.f, 0.5f}, 1e-6f, "centre");
    body.SetVelocity({1.f, 0.f, 0.f});
    body.SetAngularVelocity({0.f, 2.f, 0.f});
    // ω × r with r = 1 m ahead of the centre: (0, 2, 0) × (0, 0, 1) = (2, 0, 0).
    ExpectNear(body.GetPointVelocity({0.f, 0.f, 1.5f}), {3.f, 0.f, 0.f}, 1e-6f, "ahead");
    ExpectNear(body.GetPointVelocity({0.f, 0.f, 0.5f}), {1.f, 0.f, 0.f}, 1e-6f, "at the centre");
    // The point is given in the body's own space. Its arm from the centre is (1, 0, 0), and (0, 2,
    // 0) × (1, 0, 0) = (0, 0, -2) is added to the body's own 1 m/s along x.
    ExpectNear(body.GetRelativePointVelocity({1.f, 0.f, 0.5f}), {1.f, 0.f, -2.f}, 1e-6f, "to the right");
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
    SceneObject& car = Object("Car", {0.f, 0.f, 0.f});
    Rigidbody& body = car.AddComponent<Rigidbody>();
    // Two equal boxes, 2 m apart, the front one on a child object.
    car.AddComponent<BoxCollider>().SetCenter({0.f, 0.f, -1.f});
    SceneObject& nose = world.CreateObject("Nose", car);
    nose.GetTransform().SetLocalPosition({0.f, 0.f, 1.f});
    nose.AddComponent<BoxCollider>();
    // The mass properties are read without a step, so they must already take in the box on the
    // child as well as the body's own.
    ExpectNear(body.CenterOfMass(), {0.f, 0.f, 0.f}, 1e-5f, "between the boxes");
    // A 1 kg pair of unit cubes 1 m either side: 2·(1/2)·(1/6 + 1) about x and y.
    ExpectNear(body.InertiaTensor(), {7.f / 6.f, 7.f / 6.f, 1.f / 6.f}, 1e-4f, "inertia");

    nose.GetComponent<BoxCollider>()->SetSize({1.f, 1.f, 3.f});  // three times the volume
    // Mass is shared out by volume, three parts at z = 1 and one at z = -1: (3 - 1) / 4 = 0.5.
    EXPECT_NEAR(body.CenterOfMass().z, 0.5f, 1e-5f);

    body.SetCenterOfMass({0.f, -0.3f, 0.f});
    // Would bring the computed centre back to the origin, but a centre set by hand is no longer
    // recomputed from the colliders.
    nose.GetComponent<BoxCollider>()->SetSize(Vec3(1.f));
    ExpectNear(body.CenterOfMass(), {0.f, -0.3f, 0.f}, 1e-6f, "set by hand");
    ExpectNear(body.WorldCenterOfMass(), {0.f, -0.3f, 0.f}, 1e-5f, "in the world");
    ExpectNear(car.GetTransform().Position(), Vec3(0.f), 1e-6f, "the object stays put");
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Ground();
    SceneObject& pusher = Object("Pusher", {-2.f, 0.5f, 0.f});
    Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetIsKinematic(true);
    pusher.AddComponent<BoxCollider>();
    Rigidbody& crate = DynamicBox("Crate", {0.f, 0.5f, 0.f});
    // Lets both boxes settle on the ground before the pushing begins.
    Steps(10);
    for (int i = 0; i < 50; ++i) {
        // Written before every step, 0.04 m per 0.02 s. The kinematic body's velocity is never set
        // here; the 2 m/s checked below must come from these moves, and the last one puts it at x
        // = 0.
        pusher.GetTransform().SetPosition({-2.f + 0.04f * float(i + 1), 0.5f, 0.f});  // 2 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 0.f, 1e-5f) << "the pusher goes only where it is put";
    // With the pusher at x = 0, its face is at 0.5 and a crate touching it is centred at 1; the
    // bound leaves 0.1 m for overlap.
    EXPECT_GT(crate.GetTransform().Position().x, 0.9f) << "the crate was pushed ahead of it";
    EXPECT_NEAR(kinematic.Velocity().x, 2.f, 0.01f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
}

// Only the pose in place when the step runs may count. If the visit inside the wall were
// simulated, it would push both bodies apart and leave calls in the contact log.
TEST_F(RigidbodyTest, TeleportAwayAndBackWithinAStepKeepsVelocityAndTouchesNothing) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& wall = DynamicBox("Wall", {0.f, 20.f, 0.f}, {4.f, 4.f, 4.f});
    auto& wallLog = wall.Owner().AddComponent<ContactLog>();
    Rigidbody& runner = DynamicBox("Runner", {0.f, 0.f, 0.f});
    runner.SetVelocity({0.f, 0.f, 5.f});
    Steps(1);
    // Taken after the first step, so the runner returns to exactly where the simulation had left
    // it while already moving.
    const Vec3 before = runner.GetTransform().Position();
    runner.GetTransform().SetPosition({0.f, 20.f, 0.f});  // deep inside the wall
    runner.GetTransform().SetPosition(before);
    Steps(5);
    ExpectNear(runner.Velocity(), {0.f, 0.f, 5.f}, 1e-5f, "runner");
    ExpectNear(wall.Velocity(), Vec3(0.f), 1e-6f, "wall");
    // Five steps at 5 m/s cover 5 · 5 · 0.02 = 0.5 m from the place it was put back to.
    EXPECT_NEAR(runner.GetTransform().Position().z, before.z + 5.f * 5.f * Time::PHYSICS_STEP, 1e-4f);
    EXPECT_TRUE(wallLog.calls.empty());
}

TEST_F(RigidbodyTest, VelocitySurvivesSleepAndDisabling) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& glider = DynamicBox("Glider", {0.f, 0.f, 0.f});
    glider.SetVelocity({0.3f, 0.f, 0.f});
    Steps(250);  // five seconds: long enough to fall asleep if a slow body did
    EXPECT_NEAR(glider.Velocity().x, 0.3f, 1e-5f) << "a slow body is still moving";
    EXPECT_FALSE(glider.IsSleeping());

    glider.Owner().SetActive(false);
    // Steps run while the object is inactive, so its velocity has to outlast simulated time and
    // not just the switching itself.
    Steps(3);
    glider.Owner().SetActive(true);
    EXPECT_NEAR(glider.Velocity().x, 0.3f, 1e-5f) << "disabling keeps the velocity";

    // Gravity is needed from here on to hold the second box on the ground, where it can come to
    // rest and fall asleep.
    Physics().SetGravity({0.f, -9.81f, 0.f});
    Ground();
    Rigidbody& sleeper = DynamicBox("Sleeper", {5.f, 0.5f, 0.f});
    Steps(200);
    ASSERT_TRUE(sleeper.IsSleeping());
    sleeper.SetVelocity({2.f, 0.f, 0.f});
    Steps(1);
    EXPECT_FALSE(sleeper.IsSleeping());
    // Friction with the ground may take a little in that one step, so the bound sits just under
    // the 2 m/s given.
    EXPECT_GT(sleeper.Velocity().x, 1.8f) << "a sleeper woken by a velocity keeps it";
}

TEST_F(RigidbodyTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& body = DynamicBox("Box", {0.f, 0.f, 0.f});
    body.SetInterpolation(BodyInterpolation::Interpolate);
    body.SetVelocity({10.f, 0.f, 0.f});
    // Two steps give two poses to blend between. At 10 m/s they are 0.2 m apart, so 0 is the older
    // one, 1 the latest and 0.5 lies 0.1 m behind it.
    Steps(2);
    const float last = body.GetTransform().Position().x;
    EXPECT_NEAR(body.InterpolatedPose(0.f).position.x, last - 0.2f, 1e-5f);
    EXPECT_NEAR(body.InterpolatedPose(0.5f).position.x, last - 0.1f, 1e-5f);
    EXPECT_NEAR(body.InterpolatedPose(1.f).position.x, last, 1e-5f);

    body.GetTransform().SetPosition({100.f, 0.f, 0.f});  // a teleport is not drawn as a streak
    // After a transform write even the oldest end of the blend must be the new place.
    EXPECT_NEAR(body.InterpolatedPose(0.f).position.x, 100.f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenAxesHoldWhateverPushes) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& body = DynamicBox("Box", {0.f, 0.f, 0.f});
    body.SetConstraints(FreezeAxes::PositionY | FreezeAxes::RotationX | FreezeAxes::RotationZ);
    // About the centre the push gives a torque of (0.5, 0.5, 0) × (0, 5, 5) = (2.5, -2.5, 2.5). It
    // would start spin about all three axes and motion along y and z, so each frozen axis really
    // has something to hold back.
    body.AddForceAtPosition({0.f, 5.f, 5.f}, {0.5f, 0.5f, 0.f}, ForceMode::Impulse);
    Steps(5);
    EXPECT_NEAR(body.Velocity().y, 0.f, 1e-6f);
    EXPECT_GT(body.Velocity().z, 1.f);
    EXPECT_NEAR(body.AngularVelocity().x, 0.f, 1e-6f);
    EXPECT_NEAR(body.AngularVelocity().z, 0.f, 1e-6f);
    EXPECT_GT(std::abs(body.AngularVelocity().y), 0.1f);
}

TEST_F(RigidbodyTest, FreezingAnAxisStopsTheMotionAlongIt) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& body = DynamicBox("Box", {0.f, 0.f, 0.f});
    body.SetVelocity({1.f, 2.f, 3.f});
    body.SetAngularVelocity({0.5f, 1.f, 1.5f});
    Steps(2);
    body.SetConstraints(FreezeAxes::PositionY | FreezeAxes::RotationX | FreezeAxes::RotationZ);
    // Taken once the axis is frozen, after two steps of movement along it, so any later change is
    // drift.
    const float y = body.GetTransform().Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, y) << "no drift along the frozen axis";
    EXPECT_EQ(body.Velocity(), Vec3(1.f, 0.f, 3.f)) << "the free axes keep their speed";
    EXPECT_NEAR(body.AngularVelocity().x, 0.f, 1e-6f);
    EXPECT_NEAR(body.AngularVelocity().z, 0.f, 1e-6f);
    EXPECT_NEAR(body.AngularVelocity().y, 1.f, 0.02f) << "less only its angular drag";
    // Freeing the axis again restarts nothing by itself.
    body.SetConstraints(FreezeAxes::None);
    Steps(5);
    // The 2 m/s along y was removed by the freeze and not kept aside: with gravity off, a freed
    // axis has nothing to move it.
    EXPECT_FLOAT_EQ(body.GetTransform().Position().y, y);
}

TEST_F(RigidbodyTest, CollidersJoinAndLeaveBodiesAsTheHierarchyChanges) {
    Ground();
    BoxCollider& loose = StaticBox("Loose", {0.f, 3.f, 0.f}, Vec3(1.f));
    Rigidbody& cart = DynamicBox("Cart", {0.f, 3.f, 2.f});
    EXPECT_EQ(loose.AttachedRigidbody(), nullptr);

    // The loose box has no body of its own; under the cart it becomes one of the cart's colliders
    // as soon as the parent changes, before any step.
    loose.Owner().SetParent(&cart.Owner());
    EXPECT_EQ(loose.AttachedRigidbody(), &cart);
    Steps(100);
    EXPECT_NEAR(loose.GetTransform().Position().y, 0.5f, 0.03f) << "it fell with the cart";

    // Disabling the body releases every collider it held, its own as well as the child's. They
    // remain in the world and can still be hit by rays.
    cart.SetEnabled(false);
    EXPECT_EQ(loose.AttachedRigidbody(), nullptr);
    EXPECT_EQ(cart.Owner().GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, 10.f, hit));
    EXPECT_EQ(&hit.collider->Owner(), &loose.Owner()) << "a static obstacle where it was left";

    cart.SetEnabled(true);
    // Enabling takes the child's collider back, not only the one on the cart itself.
    EXPECT_EQ(loose.AttachedRigidbody(), &cart);
    EXPECT_EQ(Physics().BodyCount(), 1);
    // The ground, the loose box and the cart's own box: a collider that changes hands must be
    // neither lost nor counted twice.
    EXPECT_EQ(Physics().ColliderCount(), 3);
}

TEST_F(RigidbodyTest, AMeshOnABodyMovedByForcesCollidesAsItsHull) {
    Ground();
    // A cube's corners with only its top face as triangles: the hull fills in the rest.
    SceneObject& object = Object("Lump", {0.f, 2.f, 0.f});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    object.AddComponent<MeshCollider>().SetMesh({{-.5f, -.5f, -.5f},
                                                 {.5f, -.5f, -.5f},
                                                 {.5f, -.5f, .5f},
                                                 {-.5f, -.5f, .5f},
                                                 {-.5f, .5f, -.5f},
                                                 {.5f, .5f, -.5f},
                                                 {.5f, .5f, .5f},
                                                 {-.5f, .5f, .5f}},
                                                {4, 6, 5, 4, 7, 6});
    // The fall of 1.5 m takes about 0.55 s of these 2.4 s. The lump then rests on its underside,
    // which none of the listed triangles covers, so it can stop at y = 0.5 only if the hull closes
    // it.
    Steps(120);
    EXPECT_NEAR(object.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(body.Velocity()), 0.05f);
}

TEST_F(RigidbodyTest, DragTakesItsShareOfTheSpeedEachStep) {
    Physics().SetGravity(Vec3(0.f));
    Rigidbody& body = DynamicBox("Box", Vec3(0.f));
    body.SetDrag(5.f);  // keeps 1 - 5 · 0.02 = 90 % a step
    // Takes 10 · 0.02 = 20 % a step and keeps 80 %.
    body.SetAngularDrag(10.f);
    body.SetVelocity({10.f, 0.f, 0.f});
    body.SetAngularVelocity({0.f, 1.f, 0.f});
    // Two steps show that the share is taken from the speed that is left: 10 · 0.9 · 0.9 = 8.1,
    // where taking 1 m/s off each time would give 8. Smooth exponential decay would give about
    // 8.19, also outside the tolerance.
    Steps(2);
    EXPECT_NEAR(body.Velocity().x, 10.f * 0.9f * 0.9f, 1e-3f);
    EXPECT_NEAR(body.AngularVelocity().y, 0.8f * 0.8f, 1e-4f);
}
