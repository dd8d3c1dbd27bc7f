/*
 * Checks where DrawnPose puts a body, and a part fixed to it, when drawing falls between two
 * physics steps. The fixture builds the scene and stops the world half a step late; the test then
 * compares the drawn matrices with the transform left by the last step. It also covers the two
 * cases in which there is no separate drawn pose.
 */
#include <gtest/gtest.h>

#include "platform/bridge/PhysicsDrawing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// Column 3 of the matrix holds the translation, since Mat4 is indexed by column first.
Vec3 Origin(const Mat4& m) {
    return Vec3(m[3]);
}

// A body sliding along +x at 10 m/s with no gravity, a part fixed 1 m above
// it, and a loose object elsewhere, stopped between two physics steps.
struct SlidingBody : ::testing::Test {
    double now = 0.0;
    World world{[this] { return now; }};
    SceneObject& car = world.CreateObject("Car");
    SceneObject& part = world.CreateObject("Wing", car);
    SceneObject& loose = world.CreateObject("Cone");
    Rigidbody* body = nullptr;

    void SetUp() override {
        car.AddComponent<BoxCollider>();
        body = &car.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetInterpolation(BodyInterpolation::Interpolate);
        body->SetVelocity({10.f, 0.f, 0.f});
        part.GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
        for (int i = 0; i < 5; ++i) world.Step(0.02f);
        world.Step(0.01f);  // half way to the next step
    }
};

TEST_F(SlidingBody, ABodyAndItsPartsAreDrawnBetweenItsLastTwoSteps) {
    const float alpha = world.GetTime().physicsAlpha;
    ASSERT_GT(alpha, 0.f);
    ASSERT_LT(alpha, 1.f);
    const Vec3 stepped = car.GetTransform().Position();

    Mat4 drawn{1.f};
    ASSERT_TRUE(DrawnPose(world, car, drawn));
    EXPECT_LT(Origin(drawn).x, stepped.x) << "drawn behind the last step, towards the one before";
    // One step carries the body 10 m/s × 0.02 s = 0.2 m, so the drawn x may trail the stepped one
    // by that much at most.
    EXPECT_GT(Origin(drawn).x, stepped.x - 10.f * 0.02f - 1e-4f);

    Mat4 drawnPart{1.f};
    ASSERT_TRUE(DrawnPose(world, part, drawnPart));
    EXPECT_NEAR(Origin(drawnPart).x, Origin(drawn).x, 1e-4f) << "the part keeps its place on the body";
    EXPECT_NEAR(Origin(drawnPart).y, Origin(drawn).y + 1.f, 1e-4f);

    Mat4 unused{1.f};
    EXPECT_FALSE(DrawnPose(world, loose, unused)) << "an object on no body is drawn at its transform";
    // The same part had a drawn pose a moment ago; with interpolation off on its body it has none.
    body->SetInterpolation(BodyInterpolation::None);
    EXPECT_FALSE(DrawnPose(world, part, unused));
}

}  // namespace
}  // namespace platform
