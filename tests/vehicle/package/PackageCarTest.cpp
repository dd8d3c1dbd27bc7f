#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/package/PackageCar.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "presentation/KALDSoundController.h"
#include "vehicle/InputAxes.h"

namespace {

/// The package's fixture car on flat clay of friction 1, driven by injected keys.
struct PackageCarDriving : platform::testing::CarKitFixture {
    platform::Input input;
    PackageCar::Parts car;

    explicit PackageCarDriving(const char* templateName = PackageCar::TEMPLATE) {
        platform::Input::SetCurrent(&input);
        InputAxes::ResetAll();
        FlatGround();
        car = PackageCar::Spawn(world, {0.f, 0.1f, 0.f}, platform::math::Identity(), templateName);
        car.controls->controlType = KALDPlayerControls::ControlType::Keyboard;
    }
    ~PackageCarDriving() override {
        platform::Input::SetCurrent(nullptr);
        InputAxes::ResetAll();
    }
    void Hold(platform::Key key, bool down = true) { input.InjectKey(key, down); }
    /// Steps until the car rests on its springs.
    void Settle() { Steps(StepsIn(2.f)); }
    float Yaw() const {
        const platform::Vec3 f = car.root->GetTransform().Forward();
        return std::atan2(f.x, f.z) * platform::math::RAD_TO_DEG;
    }
};

/// Which springs carry the car, and the compression they settle at.
struct SpringMode {
    const char* name;
    const char* templateName;
    float settledCompression;
};

/// The driving tests run on both spring modes.
struct PackageCarSprings : PackageCarDriving, ::testing::WithParamInterface<SpringMode> {
    PackageCarSprings() : PackageCarDriving(GetParam().templateName) {}
};

TEST_P(PackageCarSprings, SettlesOnItsSpringsAtTheLoadItsMassGives) {
    Settle();
    // 800 kg × 9.81 = 7848 N over four wheels: 1962 N each (see the modes below for the
    // compression that load gives).
    EXPECT_NEAR(car.TotalLoad(), PackageCar::MASS * 9.81f, 0.01f * PackageCar::MASS * 9.81f);
    for (const KALDWheel* wheel : car.wheels) {
        EXPECT_NEAR(wheel->GetNormalForce(), 1962.f, 40.f) << wheel->wheelPosition;
        EXPECT_NEAR(wheel->compression, GetParam().settledCompression, 0.01f) << wheel->wheelPosition;
        EXPECT_TRUE(wheel->GetOnGround());
        EXPECT_EQ(wheel->GetWheelCollider() != nullptr, wheel->oldSuspension) << wheel->wheelPosition;
    }
    EXPECT_LT(glm::length(car.body->Velocity()), 0.05f);
    EXPECT_TRUE(car.hub->GetOnGround());
    // The tyre model runs at that load: its peaks come from the tables.
    EXPECT_GT(car.wheels[0]->maxSlip, 0.f);
    EXPECT_GT(car.wheels[0]->maxAngle, 0.f);
}

TEST_P(PackageCarSprings, AcceleratesOnTheDrivenRearTyres) {
    Settle();
    Hold(platform::Key::Up);
    Steps(StepsIn(3.f));
    const float speed = car.ForwardSpeed();
    EXPECT_GT(speed, 8.f);
    EXPECT_GE(car.drivetrain->gear, 2);
    for (const KALDWheel* wheel : car.wheels) {
        if (wheel->isFront) {
            // A free front wheel rolls at the ground speed: no drive, no slip to speak of.
            EXPECT_NEAR(wheel->angularVelocity * wheel->radius, speed, 0.05f * speed) << wheel->wheelPosition;
            EXPECT_FALSE(wheel->isPoweredWheel);
        } else {
            EXPECT_GT(wheel->Fx, 100.f) << wheel->wheelPosition;
            EXPECT_GT(wheel->slipRatio, 0.f) << wheel->wheelPosition;
            EXPECT_TRUE(wheel->isPoweredWheel);
        }
        EXPECT_GT(wheel->rotation, 0.f) << wheel->wheelPosition;
    }
    EXPECT_NEAR(Yaw(), 0.f, 1.f) << "a straight run stays straight";
}

TEST_P(PackageCarSprings, BrakesToAStandOnItsTyres) {
    Settle();
    Hold(platform::Key::Up);
    Steps(StepsIn(4.f));
    Hold(platform::Key::Up, false);
    const float start = car.ForwardSpeed();
    ASSERT_GT(start, 10.f);
    Hold(platform::Key::Down);
    // The throttle is gone after half a second and the brake full after one.
    Steps(StepsIn(1.f));
    // Every tyre pulls back, on average over the anti-lock's releases, and together they
    // hold near 1.3 g at most.
    const float before = car.ForwardSpeed();
    std::array<float, 4> pull{};
    const int steps = StepsIn(0.5f);
    for (int i = 0; i < steps; ++i) {
        Steps(1);
        for (std::size_t w = 0; w < 4; ++w) pull[w] += car.wheels[w]->Fx / float(steps);
    }
    for (std::size_t w = 0; w < 4; ++w) EXPECT_LT(pull[w], -300.f) << car.wheels[w]->wheelPosition;
    const float deceleration = (before - car.ForwardSpeed()) / 0.5f;
    // The tyres' peak is 1688 N per kN of load, 1.69 g; the anti-lock's releases keep the
    // car under it.
    std::printf("braking from %.1f m/s at %.2f m/s2\n", before, deceleration);
    EXPECT_GT(deceleration, 4.f);
    EXPECT_LT(deceleration, 1.4f * 9.81f);
    Steps(StepsIn(4.f));
    EXPECT_LT(std::fabs(car.ForwardSpeed()), 0.3f);
}

TEST_P(PackageCarSprings, CornersTowardsItsSteering) {
    Settle();
    Hold(platform::Key::Up);
    Steps(StepsIn(3.f));
    Hold(platform::Key::Up, false);
    struct Case {
        platform::Key key;
        float sign;
    };
    for (const Case c : {Case{platform::Key::Right, 1.f}, Case{platform::Key::Left, -1.f}}) {
        const float yaw = Yaw();
        Hold(c.key);
        Steps(StepsIn(1.5f));
        Hold(c.key, false);
        EXPECT_GT(c.sign * (Yaw() - yaw), 10.f) << "turned with the steering";
        // The front tyres push the nose into the turn.
        EXPECT_GT(c.sign * (car.wheels[0]->Fy + car.wheels[1]->Fy), 200.f);
        Steps(StepsIn(1.f));
    }
}

// The fixture car has no drag, so it runs to the limiter in top gear: 7000 rpm is
// 733.04 rad/s at the crank, over 0.92 × 3.9 = 3.588 gives 204.30 rad/s at the wheel, and
// on a 0.34 m tyre 69.46 m/s.
TEST_F(PackageCarDriving, RunsToTheLimiterInTopGear) {
    car.root->GetTransform().SetPosition({0.f, 0.1f, -1'400.f});
    Settle();
    Hold(platform::Key::Up);
    float top = 0.f;
    for (int step = 0; step < StepsIn(60.f) && top < 69.f; ++step) {
        Steps(1);
        top = std::max(top, car.ForwardSpeed());
    }
    Steps(StepsIn(2.f));
    std::printf("top speed %.2f m/s in gear %d at %.0f rpm\n", car.ForwardSpeed(), car.drivetrain->gear, car.drivetrain->rpm);
    EXPECT_EQ(car.drivetrain->gear, car.drivetrain->LastGear());
    EXPECT_NEAR(car.ForwardSpeed(), 69.46f, 0.02f * 69.46f);
}

INSTANTIATE_TEST_SUITE_P(BothSprings, PackageCarSprings,
                         ::testing::Values(
                             // The own spring gives c × 0.2 m × (0.1 + 0.1 c) × 100000 N/m = 2000 c (1 + c) N at
                             // compression c, so c² + c - 0.981 = 0 and c = (-1 + √4.924) / 2 = 0.6095.
                             SpringMode{"OwnSprings", PackageCar::TEMPLATE, 0.6095f},
                             // A wheel collider's spring pushes with the full-compression force, 2 × 1962 =
                             // 3924 N, at full travel, growing from nothing at full droop: 1962 / 3924 = 0.5.
                             SpringMode{"WheelColliders", PackageCar::COLLIDER_TEMPLATE, 0.5f}),
                         [](const ::testing::TestParamInfo<SpringMode>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(PackageCarDriving, ItsEngineSoundFollowsThePackageDrivetrain) {
    platform::AudioDevice::SetDefaultSettings({platform::AudioOutputMode::Silent});
    auto& sound = car.root->AddComponent<KALDSoundController>();
    sound.engine = platform::AudioClip::FromSamples("engine", std::vector<float>(500, 0.1f), 1, 1'000);
    car.hub->soundController = &sound;
    Settle();
    platform::AudioDevice::SetDefaultSettings({});
    const platform::AudioSource* engine = sound.GetEngineSource();
    ASSERT_NE(engine, nullptr);
    // The note climbs from 0.5 at rest by 1.3 over the rev range.
    const auto note = [&] { return 0.5f + 1.3f * car.drivetrain->rpm / car.drivetrain->maxRPM; };
    EXPECT_NEAR(engine->Pitch(), note(), 1e-4f);
    const float idle = engine->Pitch();
    Hold(platform::Key::Up);
    Steps(StepsIn(1.5f));
    EXPECT_GT(car.drivetrain->rpm, 2000.f);
    EXPECT_NEAR(engine->Pitch(), note(), 1e-4f);
    EXPECT_GT(engine->Pitch(), idle);
}

}  // namespace

namespace {

/// One way of driving the fixture car: set up before its first frame, then throttle and
/// steer right on and off.
struct InputMethod {
    const char* name;
    std::function<void(PackageCarDriving&)> setUp;
    std::function<void(PackageCarDriving&, bool)> throttle, steerRight;
};

struct PackageCarInputs : PackageCarDriving, ::testing::WithParamInterface<InputMethod> {};

KALDUIMobileControls& MobileLayout(PackageCarDriving& t, KALDPlayerControls::MobileType type) {
    auto& holder = t.world.CreateObject("MobileControls").AddComponent<KALDUIMobileControls>();
    KALDPlayerControls::KALDMobileControlers layout;
    layout.mobileType = type;
    layout.touchSteeringType = KALDPlayerControls::TouchSteeringType::Static;
    holder.mobileControlsLayouts = {layout};
    t.car.controls->controlType = KALDPlayerControls::ControlType::Mobile;
    return holder;
}

TEST_P(PackageCarInputs, TheFixtureCarDrivesAndItsWheelsFollow) {
    const InputMethod& method = GetParam();
    method.setUp(*this);
    Settle();
    method.throttle(*this, true);
    Steps(StepsIn(3.f));
    EXPECT_GT(car.ForwardSpeed(), 5.f);
    const float yaw = Yaw();
    method.steerRight(*this, true);
    Steps(StepsIn(1.5f));
    EXPECT_GT(Yaw() - yaw, 5.f) << "turned right";

    // The visuals pose each tyre from its wheel: spin, steering and spring.
    for (const KALDWheel* wheel : car.wheels) {
        const platform::Transform& tyre = wheel->model->GetTransform();
        const platform::Quat pose =
            platform::math::Euler(wheel->rotation * platform::math::RAD_TO_DEG, wheel->maxSteeringAngle * wheel->steering, 0.f);
        EXPECT_LT(platform::math::Angle(tyre.LocalRotation(), pose), 0.01f) << wheel->wheelPosition;
        EXPECT_LT(tyre.LocalPosition().y, 0.f) << wheel->wheelPosition << " hangs below its hub by the spring's extension";
    }
    EXPECT_GT(car.wheels[0]->steering, 0.f);
    method.throttle(*this, false);
    method.steerRight(*this, false);
}

void Key(PackageCarDriving& t, platform::Key key, bool down) {
    t.Hold(key, down);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMethod, PackageCarInputs,
    ::testing::Values(InputMethod{"Keys", [](PackageCarDriving&) {}, [](PackageCarDriving& t, bool on) { Key(t, platform::Key::Up, on); },
                                  [](PackageCarDriving& t, bool on) { Key(t, platform::Key::Right, on); }},
                      // A pad or wheel reaches the controls through the named axes.
                      InputMethod{"Controller",
                                  [](PackageCarDriving& t) {
                                      t.car.controls->controlType = KALDPlayerControls::ControlType::Analogue;
                                      t.car.controls->combinedAxisPedals = true;
                                  },
                                  [](PackageCarDriving&, bool on) { InputAxes::SetAxis("Vertical1", on ? 1.f : 0.f); },
                                  [](PackageCarDriving&, bool on) { InputAxes::SetAxis("Horizontal", on ? 1.f : 0.f); }},
                      InputMethod{"Touch", [](PackageCarDriving& t) { MobileLayout(t, KALDPlayerControls::MobileType::TouchSteering); },
                                  [](PackageCarDriving& t, bool on) { t.car.controls->ThrottleMobile(on); },
                                  [](PackageCarDriving& t, bool on) {
                                      if (on) {
                                          t.car.controls->PointerDownAt({0.f, 0.f});
                                          t.car.controls->DragTo({90.f, 0.f});
                                      } else {
                                          t.car.controls->PointerUp();
                                      }
                                  }},
                      InputMethod{"Tilt",
                                  [](PackageCarDriving& t) {
                                      t.input.InjectAcceleration({0.f, -1.f, 0.f});
                                      MobileLayout(t, KALDPlayerControls::MobileType::AccelerometerX);
                                  },
                                  [](PackageCarDriving& t, bool on) { t.car.controls->ThrottleMobile(on); },
                                  [](PackageCarDriving& t, bool on) {
                                      t.input.InjectAcceleration({on ? 0.6f : 0.f, -0.8f, 0.f});
                                  }}),
    [](const ::testing::TestParamInfo<InputMethod>& info) { return std::string(info.param.name); });

}  // namespace
