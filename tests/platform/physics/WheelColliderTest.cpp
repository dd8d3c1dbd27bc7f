#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/WheelCollider.h"

using namespace platform;
using namespace platform::testing;

namespace {

constexpr float MASS = 400.f;  ///< kg, a quarter on each wheel
constexpr float RADIUS = 0.3f;
constexpr float TRAVEL = 0.3f;
constexpr float HUB_DROP = 0.3f;  ///< m of the hubs below the body's origin

/// Box bodies, each carried upright by four wheel colliders, over the ground slab.
struct WheelColliderTest : PhysicsFixture {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};

    WheelColliderTest() { Ground(); }

    /// A car at `x` along the slab, its body `height` m up; `body` and `wheels` are its parts.
    void Build(float height, const WheelSpring& spring, const TyreGripCurve* grip = nullptr, float x0 = 0.f) {
        body = &DynamicBox("Car", {x0, height, 0.f}, {1.6f, 0.4f, 3.f}, MASS);
        body->SetConstraints(FreezeAxes::Rotation);
        int i = 0;
        for (const float x : {-0.8f, 0.8f}) {
            for (const float z : {1.2f, -1.2f}) {
                SceneObject& object = world.CreateObject("Wheel", body->Owner());
                object.GetTransform().SetLocalPosition({x, -HUB_DROP, z});
                WheelCollider& wheel = object.AddComponent<WheelCollider>();
                wheel.SetRadius(RADIUS);
                wheel.SetSuspensionDistance(TRAVEL);
                wheel.SetSpring(spring);
                if (grip) {
                    wheel.SetForwardGrip(*grip);
                    wheel.SetSidewaysGrip(*grip);
                }
                wheels[std::size_t(i++)] = &wheel;
            }
        }
    }
    /// Height of the hubs above the ground once the body rests on compression `c`.
    static float RestingBody(float c) { return RADIUS + (1.f - c) * TRAVEL + HUB_DROP; }
};

TEST_F(WheelColliderTest, CarriesItsBodyOnItsSpringFromTheRestPosition) {
    struct Case {
        float restPosition;
        float compression;
        float x;
        Rigidbody* body = nullptr;
        std::array<WheelCollider*, 4> wheels{};
    };
    // Each wheel carries 400 × 9.81 / 4 = 981 N. A spring of 4000 N per travel pushes that
    // at 981 / 4000 = 0.245 of its travel past its rest position.
    std::array<Case, 2> cases{Case{0.f, 0.245f, -8.f}, Case{0.2f, 0.445f, 8.f}};
    for (Case& k : cases) {
        Build(RestingBody(0.f) + 1.f, WheelSpring{4000.f, 600.f, k.restPosition}, nullptr, k.x);
        k.body = body;
        k.wheels = wheels;
    }
    Steps(1);
    WheelContact contact;
    EXPECT_FALSE(cases[0].wheels[0]->GetGroundHit(contact)) << "dropped from a metre up, it starts in the air";
    EXPECT_EQ(cases[0].wheels[0]->Compression(), 0.f);
    Steps(200);
    for (const Case& k : cases) {
        EXPECT_NEAR(k.body->Position().y, RestingBody(k.compression), 0.01f) << k.restPosition;
        EXPECT_LT(glm::length(k.body->Velocity()), 0.02f);
        for (const WheelCollider* wheel : k.wheels) {
            ASSERT_TRUE(wheel->GetGroundHit(contact));
            EXPECT_NEAR(wheel->Compression(), k.compression, 0.01f);
            EXPECT_NEAR(contact.force, MASS * 9.81f / 4.f, 5.f);
            EXPECT_NEAR(contact.point.y, 0.f, 1e-4f);
            EXPECT_NEAR(contact.normal.y, 1.f, 1e-4f);
            EXPECT_EQ(contact.collider.Get(), world.FindObject("Ground")->GetComponent<Collider>());
        }
    }
}

TEST_F(WheelColliderTest, TheBumpStopHoldsALoadTheSpringCannot) {
    // 981 N on a spring of 500 N per travel would need twice its travel: the stop takes
    // the rest, (981 - 500) / (20 × 500) = 0.048 past full compression.
    Build(RestingBody(1.f), WheelSpring{500.f, 200.f, 0.f});
    Steps(200);
    for (const WheelCollider* wheel : wheels) EXPECT_NEAR(wheel->Compression(), 1.048f, 0.005f);
    EXPECT_NEAR(body->Position().y, RestingBody(1.048f), 0.005f);
}

TEST_F(WheelColliderTest, ItsGripHoldsASlideUnlessSwitchedOff) {
    struct Case {
        const char* name;
        TyreGripCurve grip;
        bool holds;
        float x;
        Rigidbody* body = nullptr;
    };
    std::array<Case, 2> cases{Case{"grip", TyreGripCurve{}, true, -8.f}, Case{"off", TyreGripCurve{0.f, 0.f, 0.f, 0.f, 0.f}, false, 8.f}};
    for (Case& k : cases) {
        Build(RestingBody(0.245f), WheelSpring{4000.f, 600.f, 0.f}, &k.grip, k.x);
        k.body = body;
    }
    Steps(50);
    for (Case& k : cases) k.body->SetVelocity({3.f, 0.f, 0.f});
    Steps(50);
    for (const Case& k : cases) {
        if (k.holds)
            EXPECT_LT(std::fabs(k.body->Velocity().x), 0.2f) << k.name;
        else
            EXPECT_NEAR(k.body->Velocity().x, 3.f, 0.05f) << k.name << ": a free wheel neither holds nor pushes";
    }
}

TEST_F(WheelColliderTest, MotorTorqueDrivesTheBodyAndBrakeTorqueStopsIt) {
    const TyreGripCurve grip;
    Build(RestingBody(0.245f), WheelSpring{4000.f, 600.f, 0.f}, &grip);
    Steps(50);
    for (WheelCollider* wheel : wheels) wheel->SetMotorTorque(150.f);
    Steps(100);
    const float speed = body->Velocity().z;
    EXPECT_GT(speed, 3.f) << "pushed forwards";
    EXPECT_GT(wheels[0]->Rpm(), 0.f);
    EXPECT_NEAR(wheels[0]->AngularVelocity() * RADIUS, speed, 0.2f * speed) << "spinning near its rolling speed";
    for (WheelCollider* wheel : wheels) {
        wheel->SetMotorTorque(0.f);
        wheel->SetBrakeTorque(2000.f);
    }
    Steps(150);
    EXPECT_LT(std::fabs(body->Velocity().z), 0.05f);
    EXPECT_EQ(wheels[0]->AngularVelocity(), 0.f);
}

}  // namespace
