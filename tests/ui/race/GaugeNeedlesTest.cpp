// The menu car's gauges: the gas needle follows the car's engine sound, the swinging
// needle runs its cycle on game time and starts over when switched off.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/car_kit/CarKitAudio.h"
#include "platform/math/Curve.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "ui/race/CarNeedleAnimation.h"
#include "ui/race/GasNeedleAnimation.h"

namespace {

struct GaugeWorld {
    double now = 0.0;
    platform::World world{[this] { return now; }};
    void Frame(float seconds) {
        now += seconds;
        world.Step(seconds);
    }
    /// Frames of 0.02 s: a longer frame counts as at most 0.05 s of game time.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) Frame(0.02f);
    }
};

// Local z turn in degrees, in (-180, 180], however the transform stores it.
float Turn(const platform::SceneObject& object) {
    float z = std::fmod(object.GetTransform().LocalEulerAngles().z, 360.f);
    if (z > 180.f) z -= 360.f;
    if (z <= -180.f) z += 360.f;
    return z;
}

TEST(GasNeedleAnimation, FollowsTheSimulatedEngineSpeedAndHoldsAtBothEnds) {
    GaugeWorld gauge;
    platform::CarKitAudio& audio = gauge.world.CreateObject("Car").AddComponent<platform::CarKitAudio>();
    platform::SceneObject& needle = gauge.world.CreateObject("Needle");
    needle.AddComponent<GasNeedleAnimation>().VehicleAudioInstance = &audio;
    const struct { float rpm, degrees; } cases[] = {{0.f, 0.f}, {1950.f, -70.f}, {3900.f, -140.f}, {7400.f, -140.f}, {-300.f, 0.f}};
    for (const auto& c : cases) {
        audio.SetSimulatedEngineRpm(c.rpm);
        gauge.Frame(0.02f);
        EXPECT_NEAR(Turn(needle), c.degrees, 0.01f) << c.rpm << " rpm";
    }
}

TEST(GasNeedleAnimation, WithoutACarsSoundTheNeedleStaysPut) {
    GaugeWorld gauge;
    platform::SceneObject& needle = gauge.world.CreateObject("Needle");
    needle.GetTransform().SetLocalEulerAngles({0.f, 0.f, -30.f});
    needle.AddComponent<GasNeedleAnimation>();
    gauge.Frame(0.02f);
    EXPECT_NEAR(Turn(needle), -30.f, 0.01f);
}

TEST(CarNeedleAnimation, SwingsOnItsCycleAndStartsOverWhenSwitchedOff) {
    GaugeWorld gauge;
    // Made from a template, as a scene makes it: the fields are set before it is created.
    const platform::Template gaugeTemplate{"Needle", [](platform::SceneObject& root) {
                                               CarNeedleAnimation& swing = root.AddComponent<CarNeedleAnimation>();
                                               swing.StartingRotation = {0.f, 0.f, 10.f};
                                               swing.MaxAngleRotation = 8.f;
                                               swing.AnimationCycleDuration = 2.f;
                                               swing.RotationCurve = platform::Curve::Linear(0.f, 0.f, 1.f, 1.f);
                                           }};
    platform::SceneObject& needle = gauge.world.Instantiate(gaugeTemplate, {}, platform::math::Identity());
    gauge.Run(0.5f);
    EXPECT_NEAR(Turn(needle), 10.f + 0.25f * 8.f, 0.01f) << "a quarter of the cycle";
    gauge.Run(2.f);
    EXPECT_NEAR(Turn(needle), 10.f + 0.25f * 8.f, 0.01f) << "the cycle wraps";

    needle.SetActive(false);
    EXPECT_NEAR(Turn(needle), 10.f, 0.01f) << "switched off, back to the start";
    needle.SetActive(true);
    gauge.Run(1.f);
    EXPECT_NEAR(Turn(needle), 10.f + 0.5f * 8.f, 0.01f) << "the cycle restarts from its beginning";
}

}  // namespace
