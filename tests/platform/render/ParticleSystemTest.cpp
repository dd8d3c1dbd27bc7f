/*
 * Runs particle systems inside a small world and checks emission, ageing, motion and collisions
 * against figures worked out by hand. Each test starts from quiet settings, switches on what it
 * examines, adds the system to the scene and then steps the world in fixed frames. Particles enter
 * through the rate, through bursts or by direct Emit and EmitAt calls. Collision tests supply
 * their own query in place of a physics scene, and hits come back through an event, a listener and
 * a list that can be read per object.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// The object is created from the world, so the world must stay declared first: members are
// initialised in that order.
struct ParticleScene {
    World world{[] { return 0.0; }};
    SceneObject& object = world.CreateObject("Dust");

    // Settings go in before Play so that the first cycle already runs with them. Play is called
    // here because Quiet turns off playOnStart.
    ParticleSystem& Add(ParticleSettings settings) {
        auto& system = object.AddComponent<ParticleSystem>();
        system.SetSettings(std::move(settings));
        system.Play();
        return system;
    }
    // At the default step 50 frames make one second, and the tests derive their expected numbers
    // from that.
    void Frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) world.Step(seconds);
    }
};

// A baseline that emits nothing by itself. Particles start at rest at the emitter's origin and
// live 10 seconds, longer than any test here runs, so a count changes only for reasons the test
// has set up.
ParticleSettings Quiet() {
    ParticleSettings settings;
    settings.playOnStart = false;
    settings.rateOverTime = 0.f;
    settings.startSpeed = {0.f, 0.f};
    settings.startLifetime = {10.f, 10.f};
    settings.radius = 0.f;
    return settings;
}

TEST(ParticleSystemTest, RateAndBurstsEmitTheirCountsPerCycle) {
    ParticleScene scene;
    ParticleSettings settings = Quiet();
    settings.rateOverTime = 50.f;
    settings.duration = 1.f;
    // Burst times count from the start of each one-second cycle. By 1.5 s bursts have come at 0,
    // 0.6 and 1.0 s, and the rate has added 1.5 x 50 = 75, so 92 particles exist and none has
    // reached its end.
    settings.bursts = {{0.f, 7}, {0.6f, 3}};
    ParticleSystem& system = scene.Add(settings);
    scene.Frames(25);  // half a second: 25 from the rate and the first burst
    EXPECT_EQ(system.ParticleCount(), 25 + 7);
    scene.Frames(50);  // on to 1.5 s: the second burst, then the next cycle's first
    EXPECT_EQ(system.ParticleCount(), 75 + 7 + 3 + 7);
}

TEST(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifeAndNonLoopingSystemsStop) {
    ParticleScene scene;
    ParticleSettings settings = Quiet();
    settings.looping = false;
    settings.duration = 0.1f;
    settings.bursts = {{0.f, 5}};
    settings.startLifetime = {0.5f, 0.5f};
    ParticleSystem& system = scene.Add(settings);
    // 0.2 s is past the system's 0.1 s duration but short of the particles' 0.5 s life, which
    // separates playing from being alive. The 20 frames below bring the time to 0.6 s and end the
    // particles too.
    scene.Frames(10);
    EXPECT_EQ(system.ParticleCount(), 5);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    scene.Frames(20);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemTest, MaxParticlesStopClearAndTimeScaleZero) {
    ParticleScene scene;
    ParticleSettings settings = Quiet();
    // In 0.1 s this rate asks for 100 particles, far over the limit of 12.
    settings.rateOverTime = 1000.f;
    settings.maxParticles = 12;
    ParticleSystem& system = scene.Add(settings);
    scene.Frames(5);
    EXPECT_EQ(system.ParticleCount(), 12);
    // Clear alone would not be enough, as a system still playing would fill up again during the
    // next frames.
    system.Stop();
    system.Clear();
    scene.Frames(5);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Play();
    scene.world.SetTimeScale(0.f);
    scene.Frames(5);
    EXPECT_EQ(system.ParticleCount(), 0) << "a paused game emits nothing";
}

TEST(ParticleSystemTest, StartValuesStayInRangeAndTheSameSeedRepeats) {
    ParticleSettings settings = Quiet();
    settings.shape = ParticleShape::Cone;
    settings.angle = 30.f;
    settings.radius = 0.f;
    settings.startSpeed = {2.f, 4.f};
    settings.startSize = {0.5f, 1.5f};
    settings.seed = 42;
    ParticleScene a, b;
    // The turn makes the two systems differ in direction, but sizes do not depend on the
    // transform, so they can still be compared by seed below.
    a.object.GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // emits along +x
    ParticleSystem& first = a.Add(settings);
    ParticleSystem& second = b.Add(settings);
    first.Emit(200);
    second.Emit(200);
    for (const Particle& p : first.Particles()) {
        const float speed = math::Magnitude(p.velocity);
        ASSERT_GE(speed, 2.f - 1e-4f);
        ASSERT_LE(speed, 4.f + 1e-4f);
        ASSERT_LE(math::Angle(p.velocity, math::RIGHT), 30.f + 1e-2f);
        ASSERT_GE(p.startSize, 0.5f);
        ASSERT_LE(p.startSize, 1.5f);
    }
    EXPECT_EQ(first.Particles()[17].startSize, second.Particles()[17].startSize);
}

TEST(ParticleSystemTest, GravityDragAndLifeCurvesShapeMotionAndLook) {
    ParticleScene scene;
    ParticleSettings settings = Quiet();
    settings.gravityScale = 1.f;
    settings.startLifetime = {2.f, 2.f};
    // After one of two seconds both curves are read at 0.5: green and alpha fall from 1 to 0.5,
    // and size grows from 1 to 2.
    settings.colorOverLife = {{0.f, Color{1.f, 1.f, 1.f, 1.f}}, {1.f, Color{1.f, 0.f, 0.f, 0.f}}};
    settings.sizeOverLife = Curve::Linear(0.f, 1.f, 1.f, 3.f);
    ParticleSystem& system = scene.Add(settings);
    system.Emit(1);
    scene.Frames(50);  // one second: half of its life
    const Particle& p = system.Particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // The wide tolerance allows for stepping. Exact motion gives 4.905 m, while 50 steps that
    // update velocity first add up to about 5.0 m.
    EXPECT_NEAR(p.position.y, -9.81f * 0.5f, 0.15f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 2.f, 1e-3f);
}

TEST(ParticleSystemTest, LocalParticlesFollowTheirObject) {
    ParticleScene scene;
    ParticleSettings settings = Quiet();
    settings.space = ParticleSpace::Local;
    ParticleSystem& local = scene.Add(settings);
    local.Emit(1);
    // No frame runs after the move, so the new transform must be applied when the position and the
    // bounds are read.
    scene.object.GetTransform().SetPosition({5.f, 0.f, 0.f});
    EXPECT_NEAR(local.WorldPosition(local.Particles()[0]).x, 5.f, 1e-5f);
    EXPECT_NEAR(local.WorldBounds().center.x, 5.f, 1e-5f);
}

TEST(ParticleSystemTest, CollisionBouncesOffWhatTheQueryReportsAndRaisesTheEvent) {
    ParticleScene scene;
    SceneObject& ground = scene.world.CreateObject("Ground");
    ParticleSettings settings = Quiet();
    settings.collides = true;
    settings.gravityScale = 1.f;
    settings.bounce = 0.5f;
    settings.lifetimeLoss = 0.25f;
    scene.object.GetTransform().SetPosition({0.f, 1.f, 0.f});
    ParticleSystem& system = scene.Add(settings);
    // The ground is the plane y = 0.
    system.collisionQuery = [&ground](Vec3 from, Vec3 to, Vec3& point, Vec3& normal, Object*& hit) {
        if (from.y < 0.f || to.y >= 0.f) return false;
        point = from + (to - from) * (from.y / (from.y - to.y));
        normal = math::UP;
        hit = &ground;
        return true;
    };
    std::vector<ParticleCollision> hits;
    system.collided.Add([&hits](const ParticleCollision& hit) { hits.push_back(hit); });
    system.Emit(1);
    // A fall of 1 m takes about 0.45 s, or 23 frames, and the cap of 60 keeps a missed hit from
    // looping forever. Stopping at the first hit lets the particle be examined just after its
    // bounce.
    for (int frame = 0; frame < 60 && hits.empty(); ++frame) scene.Frames(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object, &ground);
    EXPECT_NEAR(hits[0].point.y, 0.f, 1e-5f);
    // Falling 1 m gives a speed of about 4.4, the square root of 2 x 9.81. The event must carry
    // this velocity from before the bounce, since the check below derives the halved, reversed one
    // from it.
    EXPECT_LT(hits[0].velocity.y, -4.f);
    const Particle& p = system.Particles().at(0);
    EXPECT_GT(p.position.y, 0.f) << "left on the surface, not below it";
    EXPECT_NEAR(p.velocity.y, -hits[0].velocity.y * 0.5f, 1e-4f);
    EXPECT_GT(p.age, 10.f * 0.25f) << "a hit costs a quarter of its life";
}

/// Records who told it of hits and what those hits were.
struct HitListener : Component, ParticleCollisionListener {
    std::vector<SceneObject*> heardFrom;
    std::vector<ParticleCollisionEvent> events;
    // The argument is the object that carries the particle system, not the thing that was hit. The
    // hits are therefore asked for by this listener's own owner, and other must have a
    // ParticleSystem.
    void OnParticleCollision(SceneObject& other) override {
        heardFrom.push_back(&other);
        other.GetComponent<ParticleSystem>()->GetCollisionEvents(Owner(), events);
    }
};

TEST(ParticleSystemTest, AHitObjectHearsOncePerStepAndReadsOnlyItsOwnHits) {
    ParticleScene scene;
    // A car whose body is a child object, and a wall beside it; both are planes across x.
    SceneObject& car = scene.world.CreateObject("Car");
    SceneObject& body = scene.world.CreateObject("Body", car);
    SceneObject& wall = scene.world.CreateObject("Wall");
    auto& onCar = car.AddComponent<HitListener>();
    auto& onWall = wall.AddComponent<HitListener>();
    onWall.SetEnabled(false);  // disabled listeners still hear
    ParticleSettings settings = Quiet();
    settings.collides = true;
    settings.lifetimeLoss = 1.f;
    ParticleSystem& system = scene.Add(settings);
    system.collisionQuery = [&](Vec3 from, Vec3 to, Vec3& point, Vec3& normal, Object*& hit) {
        const float plane = from.z < 0.f ? -1.f : 1.f;  // particles going -z meet the car's body, +z the wall
        // A particle 0.9 from the middle moves 10 x 0.02 = 0.2 in one frame and ends at 1.1, past
        // its plane. The one sent upwards keeps z = 0 and is turned away here.
        if (std::abs(to.z) < 1.f) return false;
        point = Vec3(from.x, from.y, plane);
        // The normal points back to the side the particle came from, so it is +z on the car's
        // plane at z = -1.
        normal = Vec3(0.f, 0.f, -plane);
        hit = plane < 0.f ? &body : &wall;
        return true;
    };
    for (float x : {0.f, 0.5f, 1.f}) system.EmitAt({x, 0.f, -0.9f}, {0.f, 0.f, -10.f});
    system.EmitAt({0.f, 0.f, 0.9f}, {0.f, 0.f, 10.f});
    system.EmitAt({0.f, 0.f, 0.f}, {0.f, 10.f, 0.f});  // misses everything
    scene.Frames(1);

    ASSERT_EQ(onCar.heardFrom.size(), 1u) << "three hits in one step are told once";
    EXPECT_EQ(onCar.heardFrom[0], &scene.object);
    ASSERT_EQ(onCar.events.size(), 3u) << "the hits on a child count as the car's";
    EXPECT_FLOAT_EQ(onCar.events[1].intersection.z, -1.f);
    EXPECT_FLOAT_EQ(onCar.events[1].normal.z, 1.f);
    EXPECT_FLOAT_EQ(onCar.events[1].velocity.z, -10.f);
    EXPECT_EQ(onWall.heardFrom.size(), 1u);
    EXPECT_EQ(onWall.events.size(), 1u);
    EXPECT_EQ(system.ParticleCount(), 1) << "a hit that takes all of its life ends the particle";

    // The list starts with a stale entry to show that a query replaces the contents instead of
    // adding to them. Asking for the child itself finds the same three hits as asking for its
    // parent.
    std::vector<ParticleCollisionEvent> out{ParticleCollisionEvent{}};
    EXPECT_EQ(system.GetCollisionEvents(body, out), 3);
    scene.Frames(1);
    EXPECT_EQ(system.GetCollisionEvents(car, out), 0) << "only the last step's hits are kept";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(onCar.heardFrom.size(), 1u);

    car.SetActive(false);
    system.EmitAt({0.f, 0.f, -0.9f}, {0.f, 0.f, -10.f});
    scene.Frames(1);
    EXPECT_EQ(onCar.heardFrom.size(), 1u) << "an inactive object hears nothing";
    EXPECT_EQ(system.GetCollisionEvents(car, out), 1) << "though the hit is still recorded";
}

TEST(ParticleSystemTest, EmitAtPlacesAParticleAndAccelerationCarriesIt) {
    ParticleScene scene;
    ParticleSettings settings = Quiet();
    settings.startSize = {2.f, 2.f};
    settings.acceleration = Vec3(1.f, 0.5f, 0.f);
    settings.maxParticles = 2;
    ParticleSystem& system = scene.Add(settings);
    // The last argument scales the start size: 2 x 1.5 = 3.
    system.EmitAt({3.f, 1.f, 0.f}, {0.f, 0.f, 2.f}, 1.5f);
    system.EmitAt({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    system.EmitAt({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    EXPECT_EQ(system.ParticleCount(), 2) << "refused at the budget";
    EXPECT_FLOAT_EQ(system.Particles()[0].size, 3.f);
    // In one second the acceleration adds half a metre to x, 3 + 0.5 = 3.5, while z moves at a
    // steady 2 m/s because nothing accelerates it.
    scene.Frames(50);
    const Particle& p = system.Particles()[0];
    EXPECT_NEAR(p.velocity.x, 1.f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, 0.5f, 1e-3f);
    EXPECT_NEAR(p.position.x, 3.5f, 0.05f);
    EXPECT_NEAR(p.position.z, 2.f, 1e-3f);
}

}  // namespace
}  // namespace platform
