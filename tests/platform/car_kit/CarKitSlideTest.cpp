#include <algorithm>
#include <cmath>

#include "CarKitTestSupport.h"

using namespace platform;
using namespace platform::testing;

namespace {

constexpr float RADIUS = 50.f;  // m
constexpr float SPEED = 21.f;   // m/s: about all the grip a slide this wide leaves

/// Drives a left-hand circle about `centre` at a target body slip: it steers
/// against the slide to hold the slip and into the turn to hold the line,
/// and holds the speed with the throttle.
struct SlideDriver {
    Vec3 centre{-RADIUS, 0.f, 0.f};
    float targetSlip = 12.f;  // degrees

    void Control(CarKit& car) const {
        const Vec3 position = car.GetTransform().Position();
        Vec3 out = position - centre;
        out.y = 0.f;
        const float radiusError = math::Magnitude(out) - RADIUS;
        const Vec3 tangent = math::Cross(math::Normalize(out), math::UP);
        const Vec3 velocity = car.Body()->Velocity();
        const float pathError = math::SignedAngle(tangent, math::ProjectOnPlane(velocity, math::UP), math::UP);
        const float steer = 3.f * (car.BodySlipAngle() - targetSlip) - 1.5f * radiusError - 1.5f * pathError;
        car.SetSteer(steer / car.MaxSteerAngle());
        // More throttle swings the tail out: lift as the slide grows past the target.
        const float throttle = 0.5f + 0.3f * (SPEED - car.ForwardSpeed()) - 0.15f * (car.BodySlipAngle() - targetSlip);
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
    void Clear() {
        for (SceneObject* root : world.ActiveScene()->RootObjects()) world.Destroy(*root);
        Steps(1);
    }

    Figures Circle(const CarKitSettings& settings) {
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
        return f;
    }
};

}  // namespace

std::vector<std::pair<const char*, CarKitSettings>> Classes() {
    return {{"winged sprint", CarKitPresets::WingedSprint()},
            {"non-winged sprint", CarKitPresets::NonWingedSprint()},
            {"midget", CarKitPresets::Midget()},
            {"big-block modified", CarKitPresets::BigBlockModified()}};
}

TEST_F(CarKitSlideTest, CounterSteerHoldsASteadySlideOnAFiftyMetreCircle) {
    for (const auto& [name, settings] : Classes()) {
        const Figures f = Circle(settings);
        EXPECT_GT(f.minSlip, 8.f) << name;
        EXPECT_LT(f.maxSlip, 15.f) << name;
        EXPECT_LT(f.maxAbsSlip, 35.f) << name;  // never a spin, even on the way in
        EXPECT_GT(f.minRadius, RADIUS - 6.f) << name;
        EXPECT_LT(f.maxRadius, RADIUS + 6.f) << name;
        EXPECT_NEAR(f.meanSpeed, SPEED, 1.5f) << name;
        // Opposite lock: the fronts point well out of the turn, where a grip
        // turn this tight would need them some three degrees into it.
        EXPECT_GT(f.meanSteer, 4.f) << name;
        Clear();
    }
}

TEST_F(CarKitSlideTest, EveryLevelOfAidsHoldsTheSlideAndMoreAidCatchesItSooner) {
    struct Level {
        const char* name;
        AssistSettings aids;
    };
    // From the most help to the least, with the rear-biased and the loosest balance.
    const Level levels[] = {
        {"most", {.steeringAssist = 0.3f, .steeringLimit = 0.3f, .tractionControl = 0.5f, .aeroDrag = 0.75f, .tyreBalance = 0.467f}},
        {"more", {.steeringAssist = 0.25f, .steeringLimit = 0.2f, .tractionControl = 0.4f, .tyreBalance = 0.467f}},
        {"less", {.steeringAssist = 0.12f, .steeringLimit = 0.2f, .tractionControl = 0.4f, .tyreBalance = 0.49f}},
        {"least", {.steeringAssist = 0.01f, .steeringLimit = 0.2f, .tractionControl = 0.4f, .tyreBalance = 0.501f}},
    };
    for (const auto& [name, settings] : Classes()) {
        std::vector<float> worst;
        for (const Level& level : levels) {
            CarKitSettings s = settings;
            s.assists = level.aids;
            const Figures f = Circle(s);
            EXPECT_GT(f.minSlip, 7.f) << name << ", " << level.name;
            EXPECT_LT(f.maxSlip, 15.f) << name << ", " << level.name;
            EXPECT_LT(f.maxAbsSlip, 35.f) << name << ", " << level.name;
            EXPECT_LT(std::max(std::abs(f.minRadius - RADIUS), std::abs(f.maxRadius - RADIUS)), 6.f) << name << ", " << level.name;
            worst.push_back(f.maxAbsSlip);
            Clear();
        }
        // Each step down in help lets the way in swing as wide or wider (the two most
        // helpful levels differ little), and the least help clearly wider than the most.
        for (std::size_t i = 1; i < worst.size(); ++i) EXPECT_GT(worst[i], worst[i - 1] - 0.5f) << name << ", level " << i;
        EXPECT_LT(worst.front() + 2.f, worst.back()) << name;
    }
}
