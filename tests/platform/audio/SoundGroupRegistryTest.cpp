/*
 * Checks that a registry of sound groups picks clips at random within each group's limits, repeats
 * its picks for a given seed and plays them as one-shots on a source. The tests share one group of
 * three short tones, registered afresh in a new world each time, so no random state carries over.
 */
#include <gtest/gtest.h>

#include <set>

#include "AudioTestSupport.h"
#include "platform/audio/SoundGroupRegistry.h"

namespace platform {
namespace {

using testing::Sine;

SoundGroup Impacts() {
    SoundGroup group;
    group.name = "Impact";
    group.clips = {Sine(200.f, 0.1f), Sine(300.f, 0.1f), Sine(400.f, 0.1f)};
    group.volume = 0.8f;
    // A share of the volume, taken downwards only: picks run from 0.8 * (1 - 0.25) = 0.6 up to
    // 0.8. The pitch varies both ways, from 0.9 to 1.1.
    group.volumeVariation = 0.25f;
    group.pitch = 1.f;
    group.pitchVariation = 0.1f;
    return group;
}

TEST(SoundGroupRegistry, PicksVaryWithinTheGroupsRangesAndNeverRepeatAClip) {
    World world([] { return 0.0; });
    auto& registry = world.GetService<SoundGroupRegistry>();
    registry.Add(Impacts());
    std::set<const AudioClip*> seen;
    const AudioClip* last = nullptr;
    // With this many picks, missing one of three clips by chance is practically impossible.
    for (int i = 0; i < 300; ++i) {
        const auto pick = registry.Pick("Impact");
        ASSERT_TRUE(pick.has_value());
        EXPECT_NE(pick->clip.get(), last);
        last = pick->clip.get();
        seen.insert(last);
        EXPECT_GE(pick->volume, 0.6f - 1e-6f);
        EXPECT_LE(pick->volume, 0.8f + 1e-6f);
        EXPECT_GE(pick->pitch, 0.9f - 1e-6f);
        EXPECT_LE(pick->pitch, 1.1f + 1e-6f);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_FALSE(registry.Pick("Missing").has_value());
}

TEST(SoundGroupRegistry, TheSameSeedGivesTheSamePicks) {
    auto picks = [](std::uint32_t seed) {
        World world([] { return 0.0; });
        auto& registry = world.GetService<SoundGroupRegistry>();
        registry.Add(Impacts());
        // Seeded before the first pick, so the whole sequence depends on the seed.
        registry.Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            const auto pick = registry.Pick("Impact");
            values.push_back(pick->pitch);
            values.push_back(static_cast<float>(pick->clip->Frames()) + pick->volume);
        }
        return values;
    };
    EXPECT_EQ(picks(7), picks(7));
    EXPECT_NE(picks(7), picks(8));
}

TEST(SoundGroupRegistry, PlaysAPickAsAOneShot) {
    testing::LoopbackWorld w;
    auto& registry = w.world->GetService<SoundGroupRegistry>();
    registry.Add(Impacts());
    auto& source = w.Source(nullptr);
    EXPECT_TRUE(registry.PlayOn("Impact", source));
    EXPECT_TRUE(registry.PlayOn("Impact", source));
    EXPECT_FALSE(registry.PlayOn("Missing", source));
    // The unknown group must add nothing to the two successful plays.
    EXPECT_EQ(source.OneShotCount(), 2);
    // Shorter than the 0.1 s clips, so both are still sounding.
    EXPECT_GT(testing::Rms(w.Run(0.06f)), 0.1f);
}

}  // namespace
}  // namespace platform
