/*
 * Checks curve evaluation and seeded random draws against hand-worked values and range limits.
 * Curve cases build keys or points and read them back through Evaluate. Random cases use fixed
 * seeds, so each run repeats the same draws.
 */
#include <set>

#include <gtest/gtest.h>

#include "platform/math/Curve.h"
#include "platform/math/Random.h"

using platform::Curve;
using platform::Random;

TEST(Curve, HermiteBetweenKeysAndHeldOutside) {
    // With both slopes zero the curve is 3t² - 2t³: t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const Curve flatEnds({{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}});
    struct Case {
        float time, expected;
    } cases[] = {{-5.f, 0.f}, {0.f, 0.f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1.f, 1.f}, {9.f, 1.f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(flatEnds.Evaluate(c.time), c.expected) << c.time;

    // The slope is (10 - 2) / 4 = 2 per unit of time, so time 1 gives 4 and time 3 gives 8.
    const Curve line = Curve::Linear(0.f, 2.f, 4.f, 10.f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.f), 4.f);
    EXPECT_FLOAT_EQ(line.Evaluate(3.f), 8.f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(1.f), 0.f);
    EXPECT_FLOAT_EQ(Curve::Constant(0.f, 1.f, 7.f).Evaluate(0.3f), 7.f);
}

TEST(Curve, KeysStaySortedAndSmoothPassesThroughPoints) {
    Curve curve;
    curve.AddKey({2.f, 20.f, 0.f, 0.f});
    curve.AddKey({0.f, 0.f, 0.f, 0.f});
    curve.AddKey({1.f, 5.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.f);
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 2.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.f), 5.f);

    // The points arrive out of time order, so Smooth has to sort them as AddKey does.
    const Curve smooth = Curve::Smooth({{2.f, 4.f}, {0.f, 0.f}, {1.f, 1.f}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(1.f), 1.f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(2.f), 4.f);
    EXPECT_GT(smooth.Evaluate(1.5f), 1.f);
    EXPECT_LT(smooth.Evaluate(1.5f), 4.f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    // One differing draw is enough, since two seeds may agree on single values.
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const int value = a.Range(0, 1000);
        EXPECT_EQ(value, b.Range(0, 1000));
        differs |= value != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, RangesAndTheirEnds) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int value = random.Range(-2, 3);
        EXPECT_GE(value, -2);
        EXPECT_LT(value, 3);
        seen.insert(value);
        const float f = random.Range(1.f, 2.f);
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 2.f);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value of [low, high) comes up";
    // An empty or inverted range returns its low end.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 1), 5);
    EXPECT_FLOAT_EQ(random.Range(3.f, 3.f), 3.f);
}
