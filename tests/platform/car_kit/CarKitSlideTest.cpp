#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CarKitTestSupport.h"

using namespace platform;
using namespace platform::testing;

namespace {

constexpr float RADIUS = 50.f;  // m
constexpr float SPEED = 25.f;   // m/s

/// Drives a left-hand circle about `centre` at a target body slip: it steers
/// against the slide to hold the slip and into the turn to hold the line,
/// and holds the speed with the throttle.
struct SlideDriver {
    Vec3 centre{-RADIUS, 0.f, 0.f};
    float targetSlip = 11.f;  // degrees

    void Control(CarKit& car) const {
        const Vec3 position = car.GetTransform().Position();
        Vec3 out = position - centre;
        out.y = 0.f;
        const float radiusError = math::Magnitude(out) - RADIUS;
        const Vec3 tangent = math::Cross(math::Normalize(out), math::UP);
        const Vec3 velocity = car.Body()->Velocity();
        const float pathError = math::SignedAngle(tangent, math::ProjectOnPlane(velocity, math::UP), math::UP);
        const float steer = 1.5f * (car.BodySlipAngle() - targetSlip) - 1.5f * radiusError - 1.5f * pathError;
        car.SetSteer(steer / car.MaxSteerAngle());
        // More throttle swings the tail out: lift as the slide grows past the target.
        const float throttle = 0.5f + 0.3f * (SPEED - car.ForwardSpeed()) - 0.06f * (car.BodySlipAngle() - targetSlip);
        car.SetThrottle(std::clamp(throttle, 0.f, 1.f));
    }
};

struct Figures {
    float minSlip = 1e9f, maxSlip = -1e9f, meanSlip = 0.f;
    float minRadius = 1e9f, maxRadius = 0.f;
    float meanSpeed = 0.f;
    float maxAbsSlip = 0.f;
    float meanSteer = 0.f;
};

struct CarKitSlideTest : CarKitFixture {
    Figures Circle(const CarKitSettings& settings, const char* name) {
        FlatGround();
        CarKit& car = Car(settings, {0.f, 0.f, 0.f}, math::Identity(), SPEED);
        SlideDriver driver;
        Figures f;
        int counted = 0;
        for (int i = 0; i < StepsIn(30.f); ++i) {
            driver.Control(car);
            Steps(1);
            const float slip = car.BodySlipAngle();
            f.maxAbsSlip = std::max(f.maxAbsSlip, std::abs(slip));
            Vec3 out = car.GetTransform().Position() - driver.centre;
            out.y = 0.f;
            if (i < StepsIn(15.f)) continue;
            f.minSlip = std::min(f.minSlip, slip);
            f.maxSlip = std::max(f.maxSlip, slip);
            f.meanSlip += slip;
            f.minRadius = std::min(f.minRadius, math::Magnitude(out));
            f.maxRadius = std::max(f.maxRadius, math::Magnitude(out));
            f.meanSpeed += car.ForwardSpeed();
            f.meanSteer += car.SteerAngle();
            ++counted;
        }
        f.meanSlip /= float(counted);
        f.meanSpeed /= float(counted);
        f.meanSteer /= float(counted);
        std::printf("%-20s slip %.1f..%.1f (mean %.1f, worst %.1f) radius %.1f..%.1f speed %.1f steer %.1f lateral %.2f g\n", name,
                    f.minSlip, f.maxSlip, f.meanSlip, f.maxAbsSlip, f.minRadius, f.maxRadius, f.meanSpeed, f.meanSteer,
                    f.meanSpeed * f.meanSpeed / RADIUS / 9.81f);
        return f;
    }
};

}  // namespace

TEST_F(CarKitSlideTest, CounterSteerHoldsASteadySlideOnAFiftyMetreCircle) {
    const Figures f = Circle(CarKitPresets::WingedSprint(), "winged sprint");
    EXPECT_GT(f.minSlip, 8.f);
    EXPECT_LT(f.maxSlip, 15.f);
    EXPECT_LT(f.maxAbsSlip, 30.f);
    EXPECT_GT(f.minRadius, RADIUS - 5.f);
    EXPECT_LT(f.maxRadius, RADIUS + 5.f);
    EXPECT_NEAR(f.meanSpeed, SPEED, 1.5f);
    // Held with the fronts pointing out of the turn, not into it.
    EXPECT_GE(f.meanSteer, 0.f);
}
