/*
 * Pins down the conventions of the math library: axis directions, Euler order, angle wrapping,
 * rounding and behaviour on degenerate input. Rotations are mostly judged by what they do to known
 * axes or by the angle between them, because different Euler angles can describe one rotation.
 * Scalar cases sit in tables whose labels name the failing row. The SmoothDamp tests feed each
 * result and its velocity into the next call, as a frame loop would.
 */
#include "platform/math/Math.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

using namespace platform;
using namespace platform::math;

namespace {

// Compares each component on its own with an absolute tolerance of 1e-5, which suits values of
// about unit size.
void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

}  // namespace

// The last three rows turn about two axes, and the wrong order would show. In "roll before pitch",
// right is rolled to up, then pitched to forward; pitching first would leave right where it is and
// the roll would end at up.
TEST(MathRotation, EulerTurnsAxesTheLeftHandedWay) {
    const Vec3 DOWN{0.f, -1.f, 0.f};
    struct Case {
        const char* what;
        Vec3 euler, input, expected;
    } cases[] = {
        {"yaw 90 turns forward to right", {0, 90, 0}, FORWARD, RIGHT},
        {"pitch 90 turns forward to down", {90, 0, 0}, FORWARD, DOWN},
        {"roll 90 turns right to up", {0, 0, 90}, RIGHT, UP},
        // Order: z first, then x, then y.
        {"pitch before yaw", {90, 90, 0}, FORWARD, DOWN},
        {"roll before pitch", {90, 0, 90}, RIGHT, FORWARD},
        {"roll before yaw", {0, 90, 90}, RIGHT, UP},
    };
    for (const auto& c : cases) ExpectNear(Rotate(Euler(c.euler), c.input), c.expected, c.what);
}

TEST(MathRotation, EulerAnglesReadBackInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-30, 0, 0}, {0, -90, 0}, {350, 200, 5}, {45, 720, -45}, {-80, 10, 170}, {0, 0, 0}};
    for (const Vec3& input : cases) {
        const Quat q = Euler(input);
        const Vec3 angles = EulerAngles(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.f);
            EXPECT_LT(angles[axis], 360.f);
            // The inner fmod keeps the sign of its input, so 360 is added before the second one:
            // -30 becomes 330, and 720 becomes 0.
            const float expected = std::fmod(std::fmod(input[axis], 360.f) + 360.f, 360.f);
            // The difference is taken around the circle, so a result just under 360 still matches
            // an expected 0.
            EXPECT_NEAR(std::fabs(DeltaAngle(angles[axis], expected)), 0.f, 1e-3f) << input.x << "," << input.y << "," << input.z;
        }
    }
}

// At a pitch of 90 or 270 degrees, yaw and roll turn about the same line, so many pairs give one
// rotation. Only the pitch and the rebuilt rotation are compared, not the yaw and roll that went
// in.
TEST(MathRotation, EulerAnglesAtGimbalLockGiveTheSameRotation) {
    const Vec3 cases[] = {{90, 30, 0}, {90, 30, 40}, {-90, 10, 40}, {270, 200, 0}};
    for (const Vec3& input : cases) {
        const Quat q = Euler(input);
        const Vec3 angles = EulerAngles(q);
        EXPECT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.y) && std::isfinite(angles.z));
        // An input of -90 reads back as 270, since angles are reported from 0 up to 360.
        EXPECT_NEAR(angles.x, input.x > 0 && input.x < 180 ? 90.f : 270.f, 1e-2f);
        EXPECT_LT(Angle(Euler(angles), q), 0.05f) << input.x << "," << input.y << "," << input.z;
    }
}

TEST(MathRotation, LookRotationFacesForwardKeepingUpUp) {
    const Quat right = LookRotation(RIGHT);
    ExpectNear(Rotate(right, FORWARD), RIGHT, "forward follows the look direction");
    ExpectNear(Rotate(right, UP), UP, "up stays up");
    EXPECT_LT(Angle(right, Euler(0, 90, 0)), 1e-3f);

    const Vec3 diagonal = Normalize(Vec3(1, 1, 1));
    const Quat q = LookRotation(diagonal);
    ExpectNear(Rotate(q, FORWARD), diagonal, "diagonal");
    EXPECT_NEAR(Dot(Rotate(q, RIGHT), UP), 0.f, 1e-5f) << "no roll: right stays level";

    // A zero vector has no direction, and the result must be exactly the identity, not merely
    // close to it.
    EXPECT_EQ(LookRotation(Vec3(0.f)), Identity());
    // Along up, the forward and up directions are parallel and their cross product vanishes, so
    // only the forward axis is checked; the roll is left open.
    ExpectNear(Rotate(LookRotation(UP), FORWARD), UP, "looking along up");
}

TEST(MathRotation, FromToAndRotateTowards) {
    // Opposite vectors have no unique turning axis. Any half turn that carries one to the other
    // passes.
    ExpectNear(Rotate(FromToRotation(FORWARD, -FORWARD), FORWARD), -FORWARD, "opposite vectors");
    ExpectNear(Rotate(FromToRotation(UP, RIGHT), UP), RIGHT, "quarter turn");
    const Quat target = Euler(0, 90, 0);
    // The target is 90 degrees away: a step of 30 covers a third of it, while a step of 200 must
    // return the target itself, without overshoot or rounding.
    EXPECT_NEAR(Angle(Identity(), RotateTowards(Identity(), target, 30.f)), 30.f, 1e-3f);
    EXPECT_EQ(RotateTowards(Identity(), target, 200.f), target);
}

// The inverted clamp rows fix the order of the tests: below low is checked first, then above high.
// With low 5 and high 2, an input of 1 gives 5, but 5 is not below low and exceeds high, so it
// gives 2. LerpAngle does not wrap its result: 350 plus half of the 20 degree difference is 360,
// not 0.
TEST(MathScalar, ClampLerpSignAndRounding) {
    struct Case {
        const char* what;
        float actual, expected;
    } cases[] = {
        {"lerp clamps above", Lerp(0.f, 10.f, 2.f), 10.f},
        {"lerp clamps below", Lerp(0.f, 10.f, -1.f), 0.f},
        {"unclamped lerp", LerpUnclamped(0.f, 10.f, 2.f), 20.f},
        {"inverse lerp of equal ends", InverseLerp(3.f, 3.f, 5.f), 0.f},
        {"clamp inside", Clamp(5.f, 0.f, 10.f), 5.f},
        {"inverted clamp: below low gives low", Clamp(1.f, 5.f, 2.f), 5.f},
        {"inverted clamp: at low gives high", Clamp(5.f, 5.f, 2.f), 2.f},
        {"inverted clamp: above low gives high", Clamp(9.f, 5.f, 2.f), 2.f},
        {"int inverted clamp", static_cast<float>(Clamp(3, 5, 2)), 5.f},
        {"sign of zero", Sign(0.f), 1.f},
        {"sign of negative zero", Sign(-0.f), 1.f},
        {"sign of negative", Sign(-3.f), -1.f},
        {"half to even down", RoundHalfEven(2.5f), 2.f},
        {"half to even up", RoundHalfEven(3.5f), 4.f},
        {"negative half", RoundHalfEven(-2.5f), -2.f},
        {"negative half up", RoundHalfEven(-3.5f), -4.f},
        {"half of zero", RoundHalfEven(0.5f), 0.f},
        {"not a half", RoundHalfEven(2.6f), 3.f},
        {"round to int", static_cast<float>(RoundToInt(1.5f)), 2.f},
        {"repeat", Repeat(7.f, 3.f), 1.f},
        {"repeat negative", Repeat(-1.f, 3.f), 2.f},
        {"ping pong rising", PingPong(2.f, 3.f), 2.f},
        {"ping pong falling", PingPong(4.f, 3.f), 2.f},
        {"ping pong next rise", PingPong(7.f, 3.f), 1.f},
        {"delta angle wraps", DeltaAngle(350.f, 10.f), 20.f},
        {"delta angle backwards", DeltaAngle(10.f, 350.f), -20.f},
        {"lerp angle the short way", LerpAngle(350.f, 10.f, 0.5f), 360.f},
        {"move towards stops at target", MoveTowards(0.f, 1.f, 5.f), 1.f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

TEST(MathVector, ZeroAndTinyVectorsNormaliseToZero) {
    EXPECT_EQ(Normalize(Vec3(0.f)), Vec3(0.f));
    // The cutoff for a usable length lies between 1e-6, which gives zero, and 1e-4, which gives a
    // unit vector.
    EXPECT_EQ(Normalize(Vec3(1e-6f, 0.f, 0.f)), Vec3(0.f));
    ExpectNear(Normalize(Vec3(1e-4f, 0.f, 0.f)), RIGHT, "small but usable");
    ExpectNear(Normalize(Vec3(3.f, 0.f, 4.f)), Vec3(0.6f, 0.f, 0.8f), "ordinary");
    EXPECT_FLOAT_EQ(Angle(Vec3(0.f), RIGHT), 0.f);
    // Seen about up, forward to right is positive, matching the positive yaw that turns forward to
    // right. Swapping the two vectors flips the sign.
    EXPECT_FLOAT_EQ(SignedAngle(FORWARD, RIGHT, UP), 90.f);
    EXPECT_FLOAT_EQ(SignedAngle(RIGHT, FORWARD, UP), -90.f);
}

TEST(MathSmoothDamp, SettlesOnTargetWithoutOvershoot) {
    float value = 0.f;
    float velocity = 0.f;
    float previous = value;
    // 300 frames of 1/60 s make 5 s, many times the 0.3 s smoothing time, so the value has room to
    // settle.
    for (int frame = 0; frame < 300; ++frame) {
        value = SmoothDamp(value, 10.f, velocity, 0.3f, 1.f / 60.f);
        EXPECT_LE(value, 10.f);
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.f, 1e-3f);
}

TEST(MathSmoothDamp, SpeedLimitAndZeroStep) {
    float velocity = 0.f;
    // A limit of 5 over a step of 0.1 allows a move of at most 0.5, far short of the target at
    // 100.
    const float moved = SmoothDamp(0.f, 100.f, velocity, 0.1f, 0.1f, 5.f);
    EXPECT_LE(moved, 0.5f + 1e-4f) << "no faster than max speed";

    velocity = 3.f;
    EXPECT_FLOAT_EQ(SmoothDamp(2.f, 5.f, velocity, 0.3f, 0.f), 2.f) << "a zero step moves nothing";
    // The velocity is written back through its reference and used by the next call, so an infinity
    // or NaN from dividing by a zero step would spoil later frames too.
    EXPECT_TRUE(std::isfinite(velocity));
    velocity = 0.f;
    EXPECT_FLOAT_EQ(SmoothDamp(5.f, 5.f, velocity, 0.3f, 0.f), 5.f);
    EXPECT_TRUE(std::isfinite(velocity)) << "resting on the target during a pause";

    Vec3 velocity3(0.f);
    Vec3 position(0.f);
    for (int frame = 0; frame < 300; ++frame) position = SmoothDamp(position, Vec3(1.f, 2.f, 3.f), velocity3, 0.2f, 1.f / 60.f);
    ExpectNear(position, Vec3(1.f, 2.f, 3.f), "vector form settles");
}

TEST(MathColor, FromHexSplitsChannels) {
    // The bytes are ff, d6 and 4f, or 255, 214 and 79, each divided by 255. Alpha comes from the
    // second argument.
    const Color yellow = Color::FromHex(0xffd64f);
    EXPECT_FLOAT_EQ(yellow.r, 1.f);
    EXPECT_FLOAT_EQ(yellow.g, 214.f / 255.f);
    EXPECT_FLOAT_EQ(yellow.b, 79.f / 255.f);
    EXPECT_FLOAT_EQ(Color::FromHex(0, 0.5f).a, 0.5f);
}

TEST(MathMatrix, TrsAppliesScaleThenRotationThenTranslation) {
    // Forward is scaled to length 2, turned to (2, 0, 0) and then moved by 10 to reach x = 12.
    // Translating before scaling would give a different point.
    const Mat4 m = TRS(Vec3(10, 0, 0), Euler(0, 90, 0), Vec3(2.f));
    ExpectNear(TransformPoint(m, FORWARD), Vec3(12, 0, 0), "point");
    ExpectNear(TransformDirection(m, FORWARD), Vec3(2, 0, 0), "direction ignores translation");
}

TEST(MathMatrix, TrsIsTheProductOfItsThreeMatricesToTheBit) {
    // Poses feed the physics, so the shortcut must give exactly the product's floats.
    const struct {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    } cases[] = {
        {Vec3(0.f), Identity(), Vec3(1.f)},
        {Vec3(-3.25f, 0.1f, 7.f), Euler(12.5f, -73.f, 4.f), Vec3(1.f, 2.f, 0.5f)},
        {Vec3(1e3f, -2e2f, 3.3f), glm::normalize(Quat(0.3f, -0.4f, 0.7f, 0.1f)), Vec3(-1.f, 0.25f, 3.f)},
    };
    for (const auto& c : cases) {
        const Mat4 product = glm::translate(Mat4(1.f), c.position) * glm::mat4_cast(c.rotation) * glm::scale(Mat4(1.f), c.scale);
        const Mat4 trs = TRS(c.position, c.rotation, c.scale);
        // EXPECT_EQ allows no rounding tolerance, so regrouping the arithmetic in TRS can fail
        // here even when the result is mathematically the same. The first index selects the
        // column, as glm stores it.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) EXPECT_EQ(trs[column][row], product[column][row]) << column << "," << row;
    }
}
