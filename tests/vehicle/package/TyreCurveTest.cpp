#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "vehicle/KALDWheel.h"

namespace {

/// One wheel with the default tables under a 1000 kg body, in a world that is never
/// stepped, so the curves are read as the wheel would read them from the fields set here. Static load: 1000 × 0.25 × 9.81 = 2452.5 N; full-
/// compression spring force F = 2 × 2452.5 = 4905 N.
struct TyreCurves : ::testing::Test {
    double now = 0.0;
    platform::World world{[this] { return now; }};
    platform::SceneObject& car = world.CreateObject("Car");
    KALDWheel* wheel = nullptr;

    TyreCurves() {
        auto& body = car.AddComponent<platform::Rigidbody>();
        body.SetMass(1000.f);
        body.SetUseGravity(false);
        wheel = &world.CreateObject("Wheel", car).AddComponent<KALDWheel>();
    }
};

TEST_F(TyreCurves, LongitudinalForceMatchesTheHandWorking) {
    // At 2500 N: z = 2.5, C = 1.65, D0 = 1688, B = 229 / (1688 × 1.65) = 0.0822203, E = -10.
    // Slip 0.1: x = B × 10 = 0.822203; atan x = 0.688134; x + E × (atan x - x)
    //   = 0.822203 + 10 × 0.134070 = 2.162898; atan = 1.137726; × C = 1.877248;
    //   sin = 0.953410; force = 2.5 × 1688 × 0.953410 = 4023.39 N.
    // The curve is odd in the slip and has no shift: -0.1 gives -4023.39, 0 gives 0.
    // Friction 0.5 halves it: 2011.70.
    struct Case {
        float slip, surface, force;
    };
    for (const Case c : {Case{0.1f, 1.f, 4023.39f}, Case{-0.1f, 1.f, -4023.39f}, Case{0.f, 1.f, 0.f}, Case{0.1f, 0.5f, 2011.70f}}) {
        wheel->materialFriction = c.surface;
        EXPECT_NEAR(wheel->CalcLongitudinalForce(c.slip), c.force, 0.5f) << c.slip << " on " << c.surface;
    }
}

TEST_F(TyreCurves, LateralForceMatchesTheHandWorking) {
    // At 2500 N: z = 2.5; D = 1688 × 2.5 = 4220.
    // B = 4140 × sin(2 × atan(2.5 / 6.026)) / (1.799 × D) = 4140 × sin(0.786517) / 7591.78
    //   = 4140 × 0.707897 / 7591.78 = 0.386035; E = -0.3589 × 2.5 + 1 = 0.10275.
    // 4 degrees: x = 1.544141; atan x = 0.996104; x - E × (x - atan x) = 1.544141 - 0.10275 × 0.548037
    //   = 1.487830; atan = 0.979028; × 1.799 = 1.761271; sin = 0.981914; force = 4220 × 0.981914 = 4143.68 N.
    // With the hinged-arm geometry the shift -0.006111 × 2.5 - 0.03244 = -0.0477175 degrees gives at 0 degrees
    //   x = B × -0.0477175 = -0.0184206, a force of 4220 × sin(1.799 × atan(-0.0184204)) = -139.80 N.
    // On friction 0.5 D halves (2110) and B doubles (0.772070), so the initial slope stays:
    //   x = 3.088282; atan x = 1.257646; x - E × (x - atan x) = 2.900184; atan = 1.238756;
    //   × 1.799 = 2.228523; sin = 0.791384; force = 2110 × 0.791384 = 1669.82 N.
    struct Case {
        KALDWheel::SuspensionType type;
        float angle, surface, force;
    };
    using Type = KALDWheel::SuspensionType;
    for (const Case c : {Case{Type::Old, 4.f, 1.f, 4143.68f}, Case{Type::Old, -4.f, 1.f, -4143.68f}, Case{Type::Old, 0.f, 1.f, 0.f},
                         Case{Type::Basic, 0.f, 1.f, -139.80f}, Case{Type::Old, 4.f, 0.5f, 1669.82f}}) {
        wheel->suspensionType = c.type;
        wheel->materialFriction = c.surface;
        EXPECT_NEAR(wheel->CalcLateralForce(c.angle, 0.f), c.force, 0.5f) << c.angle << " on " << c.surface;
    }
}

TEST_F(TyreCurves, FrictionEstimatesArePeakGripAtTheStaticLoadOverOnePointThree) {
    // n = 2.4525 kN: 1 × n × (0 × n + 1688) / (1.3 × 2452.5) = 1688 / 1300 = 1.298462.
    wheel->CalcLongitudinalForce(0.05f);
    wheel->CalcLateralForce(2.f, 0.f);
    EXPECT_NEAR(wheel->friction1, 1.298462f, 1e-4f);
    EXPECT_NEAR(wheel->friction, 1.298462f, 1e-4f);
    wheel->materialFriction = 0.5f;
    wheel->CalcLongitudinalForce(0.05f);
    wheel->CalcLateralForce(2.f, 0.f);
    EXPECT_NEAR(wheel->friction1, 0.649231f, 1e-4f);
    EXPECT_NEAR(wheel->friction, 0.649231f, 1e-4f);
}

TEST_F(TyreCurves, PeakTablesHoldTheTopOfEachCurve) {
    // Entry i is for the load (i + 1) × 4905 / 100. At each peak the curve is higher
    // than one search step (0.001 rad, 0.001 slip) either side.
    const float F = wheel->GetFullSpringForce();
    ASSERT_NEAR(F, 4905.f, 0.5f);
    for (const int i : {0, 49, 99}) {
        const float load = float(i + 1) * F / 100.f;
        const float angle = wheel->PeakAngleTable()[std::size_t(i)];
        const float slip = wheel->PeakSlipTable()[std::size_t(i)];
        const float step = 0.001f * 57.29578f;
        ASSERT_GT(angle, 0.f) << i;
        ASSERT_GT(slip, 0.f) << i;
        EXPECT_GE(wheel->CalcLateralForce(load, angle, 0.f), wheel->CalcLateralForce(load, angle - step, 0.f)) << i;
        EXPECT_GE(wheel->CalcLateralForce(load, angle, 0.f), wheel->CalcLateralForce(load, angle + step, 0.f)) << i;
        EXPECT_GE(wheel->CalcLongitudinalForce(load, slip), wheel->CalcLongitudinalForce(load, slip - 0.001f)) << i;
        EXPECT_GE(wheel->CalcLongitudinalForce(load, slip), wheel->CalcLongitudinalForce(load, slip + 0.001f)) << i;
    }
}

TEST_F(TyreCurves, ThePeakSearchFindsTheTopsWorkedByHand) {
    // D sin(C atan(w)) with w = (1 - E) u + E atan u, u = B x, tops where C atan(w) = pi / 2.
    // Lateral at 2500 N: w = tan(pi / (2 × 1.799)) = tan(0.873165) = 1.192928; with
    //   E = 0.10275, 0.89725 u + 0.10275 atan u = 1.192928 gives u = 1.227923, so the peak
    //   is at 1.227923 / 0.386035 = 3.1809 degrees.
    // Longitudinal at 2500 N: w = tan(pi / 3.3) = tan(0.951998) = 1.404304; with E = -10,
    //   11 u - 10 atan u = 1.404304 gives u = 0.654531, so the peak is at a slip of
    //   0.654531 / 0.0822203 / 100 = 0.079607.
    // The search walks in steps of 0.001 rad (0.0573 degrees) and 0.001 of slip.
    const platform::Vec2 peaks = wheel->CalcMaxLongitudinalLateralSlips(2500.f);
    EXPECT_NEAR(peaks.x, 3.1809f, 0.0573f);
    EXPECT_NEAR(peaks.y, 0.079607f, 0.001f);
}

TEST_F(TyreCurves, APeakSearchOverACurveThatNeverRisesEndsWithPeaksOfZero) {
    // No load, or a surface without friction: both curves stay at 0 (or are not a number).
    wheel->materialFriction = 0.f;
    EXPECT_EQ(wheel->CalcMaxLongitudinalLateralSlips(2500.f), platform::Vec2(0.f));
    wheel->materialFriction = 1.f;
    EXPECT_EQ(wheel->CalcMaxLongitudinalLateralSlips(0.f), platform::Vec2(0.f));

    // A wheel that carries none of the car's mass builds its tables from loads of 0.
    wheel->SetMassFraction(0.f);
    EXPECT_EQ(wheel->GetFullSpringForce(), 0.f);
    EXPECT_EQ(wheel->PeakAngleTable().back(), 0.f);
    EXPECT_EQ(wheel->PeakSlipTable().back(), 0.f);
}

TEST_F(TyreCurves, PeakSlipsFollowTheLoadThroughTheTables) {
    const float F = wheel->GetFullSpringForce();
    const auto& slips = wheel->PeakSlipTable();
    const auto& angles = wheel->PeakAngleTable();
    wheel->normalForce = 0.005f * F;  // below the first entry's load
    wheel->UpdateMaxSlips();
    EXPECT_EQ(wheel->maxSlip, slips.front());
    EXPECT_EQ(wheel->maxAngle, angles.front());
    wheel->normalForce = 1.2f * F;
    wheel->UpdateMaxSlips();
    EXPECT_EQ(wheel->maxAngle, angles.back());
    // N = 0.3 F: j = 30, fraction (0.3 F - 0.3 F) / (0.31 F) = 0, entry 30.
    // N = 0.305 F: fraction (0.305 - 0.3) / 0.31 = 0.016129 of the way to entry 31.
    wheel->normalForce = 0.305f * F;
    wheel->UpdateMaxSlips();
    EXPECT_NEAR(wheel->maxAngle, angles[30] + 0.016129f * (angles[31] - angles[30]), 1e-4f);
}

TEST_F(TyreCurves, CombinedForceNeedsSlipThatIsANumberAndASlipDirection) {
    // A new wheel has no slip velocity: the force has no direction and is zero.
    wheel->maxSlip = 0.08f;
    wheel->maxAngle = 3.2f;
    EXPECT_EQ(wheel->CombinedForce(2500.f, 0.05f, 2.f), platform::Vec3(0.f));
    EXPECT_NEAR(wheel->UnitSlip(), 0.625f, 1e-6f);
    EXPECT_NEAR(wheel->UnitAngle(), 0.625f, 1e-6f);

    // A peak of 0 gives unit slips that are not numbers: no force, and the last force stays.
    wheel->Fx = 123.f;
    wheel->maxSlip = 0.f;
    wheel->maxAngle = 0.f;
    EXPECT_EQ(wheel->CombinedForce(2500.f, 0.f, 0.f), platform::Vec3(0.f));
    EXPECT_EQ(wheel->Fx, 123.f);
}

TEST_F(TyreCurves, AligningMomentShapeAndGround) {
    // P(1) = (1 + 1.1) × 1 / (1 + 2 × (1.6 + 1.1) / pi) = 2.1 / 2.718873 = 0.772377; P is odd.
    EXPECT_NEAR(KALDWheel::PseudoAtan(1.f), 0.772377f, 1e-5f);
    EXPECT_NEAR(KALDWheel::PseudoAtan(-1.f), -0.772377f, 1e-5f);
    EXPECT_EQ(KALDWheel::PseudoAtan(0.f), 0.f);
    // Off the ground there is no moment: for a wheel collider that has reported no ground
    // yet, whatever the compression says, and for the own spring at no compression.
    wheel->compression = 0.5f;
    EXPECT_EQ(wheel->CalcMz(), 0.f);
    wheel->oldSuspension = false;
    wheel->compression = 0.f;
    EXPECT_EQ(wheel->CalcMz(), 0.f);
}

TEST_F(TyreCurves, CoefficientSettersCopyWhatFits) {
    // A short longitudinal table fills the start of `b`; the peak-grip reference is the
    // wheel's own entry 2, which it leaves alone.
    wheel->SetBCoefficients({1.7f, 0.1f});
    EXPECT_EQ(wheel->b.size(), 14u);
    EXPECT_EQ(wheel->b[0], 1.7f);
    EXPECT_EQ(wheel->b[1], 0.1f);
    EXPECT_EQ(wheel->b[2], 1688.f);
    EXPECT_EQ(wheel->originalB2, 1688.f);

    // A lateral table longer than 15 gives its first 15; a shorter one is ignored.
    std::vector<float> longer(20, 2.f);
    longer[2] = 1500.f;
    wheel->SetACoefficients(longer);
    EXPECT_EQ(wheel->a.size(), 15u);
    EXPECT_EQ(wheel->a[14], 2.f);
    EXPECT_EQ(wheel->originala2, 1500.f);
    wheel->SetACoefficients({9.f, 9.f, 9.f});
    EXPECT_EQ(wheel->a[0], 2.f);
}

}  // namespace
