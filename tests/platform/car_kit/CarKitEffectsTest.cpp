/*
 * Checks when tyres throw clods of dirt, whom the clods hit, and what the scene's marks and dust
 * do without a camera. The cars do not drive themselves: Frames moves each along +z, writes its
 * wheel records from its TyreState and then steps the world, so a test controls slip and ground
 * contact directly. CarKitEffects reads the result, and a DirtCatcher on each car collects the
 * hits on it. Live counts the clods a car has in the air.
 */
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CarKitTestSupport.h"
#include "platform/car_kit/CarKitEffects.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {

/// Hears the clods that hit its car and keeps where they struck.
struct DirtCatcher : Component, ParticleCollisionListener {
    std::vector<SceneObject*> throwers;
    std::vector<ParticleCollisionEvent> hits;
    void OnParticleCollision(SceneObject& other) override {
        // `other` is the object that carries the particle system, not the car it belongs to. One
        // call adds one thrower but may add several hits, so the two lists do not match index by
        // index.
        throwers.push_back(&other);
        std::vector<ParticleCollisionEvent> events;
        other.GetComponent<ParticleSystem>()->GetCollisionEvents(Owner(), events);
        hits.insert(hits.end(), events.begin(), events.end());
    }
};

/// How a car's tyres are doing, written into its records each step, as a car
/// driven from elsewhere has them written.
struct TyreState {
    // The defaults describe a tyre that rolls on the ground without slip.
    bool grounded = true;
    float slipAngle = 0.f;  ///< degrees, on every wheel
    float slipRatio = 0.f;  ///< on the rear wheels
    // Written to the wheel record as the collider it stands on; null unless a test names one.
    Collider* ground = nullptr;
};

/// Cars whose kits are off, moved along +z at a steady speed, with the
/// records of their wheels written by the test.
struct CarKitEffectsTest : testing::CarKitFixture {
    // One car with its parts at hand. `position` is the test's own record of where the car is, and
    // Frames copies it to the transform.
    struct Car {
        CarKit* kit = nullptr;
        CarKitEffects* effects = nullptr;
        DirtCatcher* catcher = nullptr;
        Vec3 position{0.f};
        TyreState tyres;
    };
    // Adding to a deque's end leaves references to its elements valid; in a vector, adding the
    // follower could leave `leader` dangling.
    std::deque<Car> cars;  ///< kept in place, so that tests may hold on to theirs
    float speed = 20.f;    ///< m/s of every car

    CarKitEffectsTest() { FlatGround(); }

    Car& AddCar(Vec3 position, TyreState tyres = {}) {
        CarKit& kit = CarKitFixture::Car(CarKitPresets::WingedSprint(), position);
        // Switched off, the kit does not overwrite the wheel records, and a kinematic body goes
        // only where Frames puts it.
        kit.SetEnabled(false);
        kit.Body()->SetIsKinematic(true);
        // A body as tall as a car's, from the ground up.
        kit.Owner().GetComponent<BoxCollider>()->SetSize({1.6f, 1.2f, 3.6f});
        kit.Owner().GetComponent<BoxCollider>()->SetCenter({0.f, 0.6f, 0.f});
        auto& effects = kit.Owner().AddComponent<CarKitEffects>();
        auto& catcher = kit.Owner().AddComponent<DirtCatcher>();
        cars.push_back(Car{&kit, &effects, &catcher, position, tyres});
        return cars.back();
    }

    // Advances every car, then the world, `count` times. The records are written before each step,
    // so the effects see the slip and position that belong to it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            for (Car& car : cars) {
                car.position.z += speed * Time::PHYSICS_STEP;
                car.kit->GetTransform().SetPosition(car.position);
                for (int wheel = 0; wheel < CarKit::WHEEL_COUNT; ++wheel) {
                    WheelRecord& record = car.kit->Wheel(wheel);
                    // The rear wheels have the higher indices, from REAR_LEFT on.
                    const bool rear = wheel >= CarKit::REAR_LEFT;
                    const Vec3 at = car.kit->GetTransform().TransformPoint(car.kit->WheelRestPosition(wheel));
                    record.grounded = car.tyres.grounded;
                    record.collider = car.tyres.ground;
                    // The contact is straight below the wheel's rest position, on the ground at y
                    // = 0.
                    record.hitPoint = Vec3(at.x, 0.f, at.z);
                    record.hitNormal = math::UP;
                    record.contactVelocity = Vec3(0.f, 0.f, speed);
                    record.slipAngle = car.tyres.slipAngle;
                    // Only the rear wheels are given a slip ratio, as if the engine or brake acted
                    // on them alone.
                    record.slipRatio = rear ? car.tyres.slipRatio : 0.f;
                }
            }
            Steps(1);
        }
    }
    static int Live(const Car& car) { return car.effects->Clods()->ParticleCount(); }
};

TEST_F(CarKitEffectsTest, ClodsFromASlidingCarHitTheCarBehindAndNothingElse) {
    // The leader slides at 20 degrees while the other two roll. All three move at the same speed,
    // so the follower stays 8 m behind and the third car 12 m to the side.
    Car& leader = AddCar({0.f, 0.f, 0.f}, {true, 20.f, 0.f});
    Car& follower = AddCar({0.f, 0.f, -8.f});
    Car& beside = AddCar({12.f, 0.f, -8.f});
    Frames(StepsIn(3.f));

    ASSERT_FALSE(follower.catcher->hits.empty()) << "the car eight metres behind runs into the clods";
    EXPECT_EQ(follower.catcher->throwers.front(), &leader.effects->Clods()->Owner());
    EXPECT_EQ(follower.catcher->throwers.front()->Name(), "TyreClods");
    // The clods come from a child object of the car, so a listener finds the car that threw them
    // through the parent.
    EXPECT_EQ(follower.catcher->throwers.front()->Parent(), &leader.kit->Owner());
    const ColliderBounds body = follower.kit->Owner().GetComponent<BoxCollider>()->Bounds();
    for (const ParticleCollisionEvent& hit : follower.catcher->hits) {
        // Struck on the body box of the last step, give or take one step of the car's travel.
        EXPECT_GE(hit.intersection.y, body.min.y - 1e-3f);
        EXPECT_LE(hit.intersection.y, body.max.y + 1e-3f);
        EXPECT_LE(std::abs(hit.intersection.x), body.max.x + 1e-3f);
        EXPECT_LT(hit.velocity.z, speed) << "it meets them because it is quicker than they are";
    }
    EXPECT_TRUE(leader.catcher->hits.empty()) << "a car never hits itself";
    EXPECT_TRUE(beside.catcher->hits.empty()) << "nor a car off its line";
    EXPECT_LE(Live(leader), leader.effects->Settings().maxClods);
    EXPECT_EQ(Live(follower), 0) << "a car that rolls throws nothing";
}

TEST_F(CarKitEffectsTest, OnlyASlidingOrSpinningTyreOnTheGroundWithDirtOnThrowsClods) {
    struct Case {
        const char* what;
        TyreState tyres;
        bool dirtOn;
        bool throws;
    };
    // Each row gives the tyre's state, then whether dirt is on and whether clods are expected. A
    // locked wheel has a slip ratio of -1, so the size of the slip counts and not its sign.
    const Case cases[] = {
        {"rolling", {true, 2.f, 0.05f}, true, false},    {"sliding", {true, 18.f, 0.f}, true, true},
        {"spinning", {true, 0.f, 0.8f}, true, true},     {"locked", {true, 0.f, -1.f}, true, true},
        {"in the air", {false, 30.f, 1.f}, true, false}, {"dirt off", {true, 30.f, 1.f}, false, false},
    };
    for (const Case& c : cases) {
        // The count is read before the car is added, so the cars stand at x = 0, 20, 40 and so on,
        // in the order of the cases; the loop below relies on that order.
        Car& car = AddCar({static_cast<float>(cars.size()) * 20.f, 0.f, 0.f}, c.tyres);
        car.effects->SetDirtOn(c.dirtOn);
    }
    Frames(StepsIn(1.f));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Live(cars[i]) > 0, cases[i].throws) << cases[i].what;
}

TEST_F(CarKitEffectsTest, TurningDirtOffMidRaceEndsTheClodsAndTheirHits) {
    Car& leader = AddCar({0.f, 0.f, 0.f}, {true, 25.f, 0.5f});
    Car& follower = AddCar({0.f, 0.f, -8.f});
    Frames(StepsIn(0.5f));
    ASSERT_GT(Live(leader), 0);
    leader.effects->SetDirtOn(false);
    // Checked before another step is taken, so the clods must vanish with the call itself.
    EXPECT_EQ(Live(leader), 0) << "the clods in the air go with the setting";
    // The hits so far are kept as a baseline: three more seconds of sliding must not add to them.
    const std::size_t before = follower.catcher->hits.size();
    Frames(StepsIn(3.f));
    EXPECT_EQ(Live(leader), 0);
    EXPECT_EQ(follower.catcher->hits.size(), before);
}

TEST_F(CarKitEffectsTest, WithoutACameraTheSceneGetsNoMarksOrDustAndTheWorldsRandomNumbersAreUntouched) {
    SceneObject& scene = world.CreateObject("TyreEffects");
    auto& marks = scene.AddComponent<TyreMarksRenderer>();
    auto& dust = scene.AddComponent<TyreParticleEmitter>();
    Car& leader = AddCar({0.f, 0.f, 0.f}, {true, 25.f, 0.6f});
    // A fresh world that is never stepped. If the first number it draws equals the next one from
    // the test's world, the effects have taken none from that generator; this relies on new worlds
    // starting with the same seed.
    World reference{[] { return 0.0; }};
    Frames(StepsIn(2.f));
    EXPECT_GT(Live(leader), 0) << "clods fly all the same";
    EXPECT_EQ(marks.SegmentCount(), 0);
    EXPECT_EQ(dust.Dust()->ParticleCount(), 0);
    EXPECT_EQ(world.GetRandom().Value(), reference.GetRandom().Value());
}

// Only the scene's dirt throws clods (and takes marks and dust): a slide on the grass or
// the infield's concrete throws nothing, and a scene that names no dirt has dirt everywhere.
TEST_F(CarKitEffectsTest, OnlyTheScenesDirtThrowsClods) {
    SceneObject& scene = world.CreateObject("TyreEffects");
    auto& emitter = scene.AddComponent<TyreParticleEmitter>();
    // The slabs lie below the ground the cars run on. They serve only as colliders for the wheel
    // records to name.
    BoxCollider& clay = Slab("Clay", {0.f, -5.f, 0.f}, math::Identity(), {10.f, 1.f, 10.f});
    BoxCollider& grass = Slab("Grass", {0.f, -8.f, 0.f}, math::Identity(), {10.f, 1.f, 10.f});
    EXPECT_TRUE(emitter.IsDirt(&grass)) << "no dirt named: all ground is dirt";
    emitter.AddDirt(clay);
    // Naming the same dirt twice must do no harm.
    emitter.AddDirt(clay);
    EXPECT_TRUE(emitter.IsDirt(&clay));
    EXPECT_FALSE(emitter.IsDirt(&grass));
    // Once some dirt is named, a wheel with no known collider is not on dirt.
    EXPECT_FALSE(emitter.IsDirt(nullptr));

    const TyreState sliding{true, 25.f, 0.6f, &clay};
    Car& onClay = AddCar({0.f, 0.f, 0.f}, sliding);
    TyreState offClay = sliding;
    offClay.ground = &grass;
    Car& onGrass = AddCar({20.f, 0.f, 0.f}, offClay);
    Frames(StepsIn(1.f));
    EXPECT_GT(Live(onClay), 0);
    EXPECT_EQ(Live(onGrass), 0);
    // The same car goes on sliding and only the ground in its records changes. Three seconds give
    // the clods already in the air time to land.
    onClay.tyres.ground = &grass;
    Frames(StepsIn(3.f));
    EXPECT_EQ(Live(onClay), 0) << "off the clay the last clods land and no more come";
}

}  // namespace
}  // namespace platform
