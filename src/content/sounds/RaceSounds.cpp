/*
 * Builds the sounds of racing as synthesizer recipes: two short impacts and loops for the slide,
 * the engine and the crowd. Race picks a recipe by name, and each recipe returns a SoundSynth that
 * holds its steps but has not rendered them. Scatter and EngineFiring are callables carried inside
 * a SynthLayer; at render time the synth hands them a zeroed mono buffer, to which they add. Both
 * start their random generator afresh from a fixed seed on every call, so rendering twice gives
 * the same samples.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "content/sounds/SoundRecipes.h"
#include "content/sounds/SynthFilters.h"
#include "content/sounds/SynthScore.h"

namespace {

/// Scattered knocks through a ringing band: pebbles, grit, claps. Each knock lands at a
/// random place; on a looped layer the rings that run past the end go on from the start.
struct Scatter {
    float perSecond = 40.f;
    float lowHertz = 2000.f;  ///< bands are drawn between these
    float highHertz = 5000.f;
    float sharpness = 3.f;
    float ring = 0.004f;  ///< s a knock's burst lasts
    std::uint32_t seed = 1;
    float level = 1.f;  ///< of the loudest knock

    void operator()(std::span<float> samples, int rate) const {
        const std::size_t frames = samples.size();
        // Leaves before `frames - 1` below could wrap round to a huge number and before anything
        // is taken modulo zero.
        if (frames == 0) return;
        // All the draws come from this one sequence, and each sample of a burst takes one.
        // Changing the ring or the sample rate therefore moves the later knocks too.
        std::minstd_rand random(seed);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        // The fraction is dropped: 9.9 knocks a second over 2.6 s make 25.7, so 25 are placed.
        const auto count = static_cast<std::size_t>(perSecond * static_cast<float>(frames) / static_cast<float>(rate));
        // The added frame keeps the burst from being empty, since its length is a divisor below.
        const auto burst = static_cast<std::size_t>(ring * static_cast<float>(rate)) + 1;
        // One part burst and five parts silence, in which the band rings out. A ring of 0.004 s at
        // 48000 samples a second gives 193 frames of burst and 1158 in all, 24 ms.
        const std::size_t tail = burst * 6;
        std::vector<float> knock(tail);
        // Shared by all knocks, so its state carries over from one to the next, while each knock
        // gets a new band of its own.
        SynthOnePole top(std::min(1.2f * highHertz, 9000.f), rate);
        for (std::size_t k = 0; k < count; ++k) {
            const auto at = static_cast<std::size_t>(unit(random) * static_cast<float>(frames - 1));
            // Multiplying two draws favours quiet knocks: levels run from 0.3 to 1 times `level`
            // but average about 0.48, so a few stand out.
            const float knockLevel = level * (0.3f + 0.7f * unit(random) * unit(random));
            SynthBand band(lowHertz + (highHertz - lowHertz) * unit(random), sharpness, rate);
            for (std::size_t i = 0; i < tail; ++i) {
                // White noise that fades evenly to nothing over the burst, then zeros.
                const float excite =
                    i < burst ? (unit(random) * 2.f - 1.f) * (1.f - static_cast<float>(i) / static_cast<float>(burst)) : 0.f;
                knock[i] = top.Step(band.Step(excite));
            }
            // The index wraps at the end of the buffer, so a knock that lands late finishes at the
            // start.
            for (std::size_t i = 0; i < tail; ++i) samples[(at + i) % frames] += knockLevel * knock[i];
        }
    }
};

/// The midget's four-cylinder at a steady mid-range pace: firing pulses, a little uneven
/// between cylinders and from cycle to cycle, ringing through the pipe's resonances.
struct EngineFiring {
    // Keep this a multiple of four, so that the cylinder order carries on unbroken over the loop's
    // seam.
    int firings = 120;  ///< in the loop; the loop's length sets their rate
    std::uint32_t seed = 23;

    void operator()(std::span<float> samples, int rate) const {
        const std::size_t frames = samples.size();
        if (frames == 0) return;
        std::minstd_rand random(seed);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        // The uneven levels repeat every four firings, which puts a slower throb under the note:
        // 25 a second when there are 100 firings.
        constexpr std::array<float, 4> CYLINDERS{1.f, 0.82f, 0.93f, 0.78f};
        std::vector<float> excite(frames, 0.f);
        // Kept as a fraction. Each pulse is rounded from its own exact place, so rounding errors
        // never add up and the gap at the seam matches the others.
        const double spacing = static_cast<double>(frames) / firings;
        // Half a millisecond, 25 frames at 48000 samples a second; the added frame keeps the
        // divisor below above zero.
        const auto pulse = static_cast<std::size_t>(0.0005f * static_cast<float>(rate)) + 1;
        for (int f = 0; f < firings; ++f) {
            const auto at = static_cast<std::size_t>(std::lround(spacing * f));
            const float level = CYLINDERS[static_cast<std::size_t>(f % 4)] * (0.8f + 0.4f * unit(random));
            for (std::size_t i = 0; i < pulse; ++i) {
                // Half a sine, so a pulse rises from zero without a step. The grit scales it by
                // 0.4 to 1.6 and so never turns it negative.
                const float shape = std::sin(std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(pulse));
                const float grit = 0.6f * (unit(random) * 2.f - 1.f);
                excite[(at + i) % frames] += level * shape * (1.f + grit);
            }
        }
        // The pipe: a low body, the note's own band and a bark higher up.
        struct Resonance {
            float hertz, sharpness, gain;
        };
        constexpr std::array<Resonance, 5> PIPE{
            {{110.f, 2.f, 1.f}, {320.f, 3.f, 0.8f}, {780.f, 3.5f, 0.55f}, {1500.f, 3.f, 0.3f}, {2600.f, 2.f, 0.18f}}};
        for (const Resonance& resonance : PIPE) {
            // Every resonance filters its own copy of the pulses and the results are summed.
            // Filtering one buffer in turn would make each band cut away what the others let
            // through.
            std::vector<float> rung = excite;
            SynthBand band(resonance.hertz, resonance.sharpness, rate);
            SoundSynth::Circular(rung, [&band](float x) { return band.Step(x); });
            for (std::size_t i = 0; i < frames; ++i) samples[i] += resonance.gain * rung[i];
        }
    }
};

// A wall hit is longer and lower than a car hit in each of its parts. The longest part, the
// panels, ends at 0.3 + 0.2 = 0.5 s, within both lengths given here.
SoundSynth Impact(bool wall, int rate) {
    SoundSynth synth(wall ? 0.8f : 0.6f, rate);
    // The thump of the body, then the crunch and the ring of panels.
    synth.Add(SynthNote{.length = wall ? 0.14f : 0.1f,
                        .hertz = wall ? 95.f : 140.f,
                        .endHertz = wall ? 42.f : 70.f,
                        .amplitude = 0.55f,
                        .attack = 0.001f,
                        .decay = wall ? 0.1f : 0.07f,
                        .release = 0.08f});
    synth.Add(SynthNoise{.length = wall ? 0.16f : 0.1f,
                         .amplitude = 0.45f,
                         .attack = 0.001f,
                         .decay = wall ? 0.08f : 0.05f,
                         .release = 0.1f,
                         .seed = wall ? 13u : 17u,
                         .centre = wall ? 900.f : 1600.f,
                         .resonance = 0.7f});
    // Starts 5 ms after the thump. The wall gets 90 * 0.35 = 31 knocks and the car 70 * 0.25 = 17,
    // fractions dropped.
    synth.Add(SynthLayer{.start = 0.005f,
                         .length = wall ? 0.35f : 0.25f,
                         .make = Scatter{.perSecond = wall ? 90.f : 70.f,
                                         .lowHertz = 1500.f,
                                         .highHertz = 4500.f,
                                         .sharpness = 6.f,
                                         .ring = 0.002f,
                                         .seed = wall ? 29u : 31u}});
    // Low tones for the wall, higher and more of them for the car. The bell wave adds overtones
    // that are not whole multiples, so each one rings like sheet metal.
    const std::vector<float> panels = wall ? std::vector<float>{180.f, 410.f} : std::vector<float>{520.f, 1240.f, 1870.f};
    for (const float hertz : panels)
        synth.Add(SynthNote{.length = 0.3f,
                            .hertz = hertz,
                            .amplitude = wall ? 0.08f : 0.06f,
                            .wave = SynthWave::Bell,
                            .attack = 0.001f,
                            .decay = 0.08f,
                            .release = 0.2f});
    return synth;
}

SoundSynth DirtSlide(int rate) {
    // Tyres ploughing clay: a rushing spray, a low rumble under it and grit pattering
    // off the body, all looping without a seam.
    SoundSynth synth(2.4f, rate);
    // The synth and its steps are marked as loops separately. A step without the mark would be
    // placed by its start and length instead of filling the loop.
    synth.SetLoop(true);
    // The seed drives both the noise and its wobble. Different seeds and wobble rates here keep
    // the layers from rising and falling together.
    synth.Add(
        SynthNoise{.amplitude = 0.5f, .lowCut = 250.f, .highCut = 2400.f, .seed = 41, .wobble = 0.35f, .wobbleHertz = 7.f, .loop = true});
    synth.Add(SynthNoise{.amplitude = 0.35f,
                         .highCut = 2500.f,
                         .seed = 43,
                         .centre = 850.f,
                         .resonance = 1.3f,
                         .wobble = 0.5f,
                         .wobbleHertz = 13.f,
                         .loop = true});
    synth.Add(SynthNoise{.amplitude = 0.6f, .highCut = 180.f, .seed = 47, .wobble = 0.3f, .wobbleHertz = 4.f, .loop = true});
    // A looped layer fills the whole 2.4 s, so 140 a second comes to 336 knocks.
    synth.Add(SynthLayer{
        .loop = true,
        .make = Scatter{.perSecond = 140.f, .lowHertz = 1500.f, .highHertz = 4000.f, .sharpness = 4.f, .ring = 0.0015f, .seed = 53}});
    return synth;
}

SoundSynth MidgetEngine(int rate) {
    // 1.2 s of 100 firings a second: a four-cylinder at 3000 rpm.
    SoundSynth synth(1.2f, rate);
    synth.SetLoop(true);
    // The firing count and the synth's length set the pace together: 120 in 1.2 s is 100 a second.
    // Change one and the engine's pitch moves.
    synth.Add(SynthLayer{.loop = true, .make = EngineFiring{.firings = 120, .seed = 61}});
    // The hiss wobbles at the firing rate, which gives it one random level for each firing.
    synth.Add(SynthNoise{
        .amplitude = 0.05f, .seed = 67, .centre = 1800.f, .resonance = 0.8f, .wobble = 0.6f, .wobbleHertz = 100.f, .loop = true});
    return synth;
}

}  // namespace

// A name outside this family gives an empty optional rather than a silent sound, so a caller can
// tell the two apart.
std::optional<SoundSynth> SoundRecipes::Race(SoundNames name, int rate) {
    switch (name) {
        case SoundNames::hitcar:
            return Impact(false, rate);
        case SoundNames::hitwall:
            return Impact(true, rate);
        case SoundNames::skidlong:
            return DirtSlide(rate);
        case SoundNames::engineloopMidget:
            return MidgetEngine(rate);
        case SoundNames::crowd:
            return Crowd(rate);
        default:
            return std::nullopt;
    }
}

SoundSynth SoundRecipes::Crowd(int rate) {
    constexpr float LENGTH = 24.f;
    SoundSynth synth(LENGTH, rate, 2);
    synth.SetLoop(true);
    // The murmur: voices talking in bands where speech lives, each rising and falling
    // with its own syllables, spread across the stands.
    constexpr std::array<float, 12> FORMANTS{320.f, 420.f, 520.f, 640.f, 760.f, 900.f, 1050.f, 1250.f, 1500.f, 1800.f, 2300.f, 2900.f};
    for (std::size_t v = 0; v < FORMANTS.size(); ++v) {
        // Runs from -0.8 to 0.8 in steps of 0.32 and starts again after six voices: voice 1 gets
        // 0.2 * 1.6 - 0.8 = -0.48, and so does voice 7.
        const float spread = static_cast<float>(v % 6) / 5.f * 1.6f - 0.8f;
        // The two bands above 2000 Hz are held lower than the rest. Wobble rates cycle through 3,
        // 4, 5 and 6 Hz, so neighbouring voices do not pulse in step.
        synth.Add(SynthNoise{.amplitude = FORMANTS[v] > 2000.f ? 0.07f : 0.12f,
                             .highCut = 4000.f,
                             .pan = v % 2 ? spread : -spread,
                             .seed = static_cast<std::uint32_t>(101 + v),
                             .centre = FORMANTS[v],
                             .resonance = 2.5f,
                             .wobble = 0.85f,
                             .wobbleHertz = 3.f + static_cast<float>(v % 4),
                             .loop = true});
    }
    // The stands' own breath: a broad bed that swells slowly.
    for (const float pan : {-0.6f, 0.6f})
        synth.Add(SynthNoise{.amplitude = 0.06f,
                             .lowCut = 200.f,
                             .highCut = 3000.f,
                             .pan = pan,
                             .seed = pan < 0.f ? 131u : 137u,
                             .wobble = 0.4f,
                             .wobbleHertz = 0.25f,
                             .loop = true});
    // Swells: a cheer rises, peaks and settles, with claps and a whistle or two in it.
    struct Swell {
        // `at` is in seconds from the start of the loop; `size` scales the cheer's level and also
        // how many claps it holds.
        float at, size;
        std::uint32_t seed;
    };
    // The last cheer ends at 16.5 + 1.6 + 2.6 = 20.7 s, before the loop's 24 s, so the seam falls
    // in plain murmur.
    constexpr std::array<Swell, 3> SWELLS{{{3.5f, 1.f, 1}, {10.5f, 0.55f, 2}, {16.5f, 0.85f, 3}}};
    for (const Swell& swell : SWELLS) {
        // Each side has its own seed, because the same noise on both would collapse into one sound
        // in the middle.
        for (const float pan : {-0.5f, 0.5f}) {
            // Rises for 0.9 s, starts to fade at 1.6 s and is gone 4.2 s after the swell begins.
            synth.Add(SynthNoise{.start = swell.at,
                                 .length = 1.6f,
                                 .amplitude = 0.3f * swell.size,
                                 .attack = 0.9f,
                                 .release = 2.6f,
                                 .pan = pan,
                                 .seed = swell.seed * 10 + (pan < 0.f ? 1u : 2u),
                                 .centre = 1100.f,
                                 .resonance = 1.1f,
                                 .wobble = 0.4f,
                                 .wobbleHertz = 6.f});
            // A brighter layer on the opposite side. It enters 0.2 s late and is gone after 3.4 s,
            // so the cheer loses its edge before its body.
            synth.Add(SynthNoise{.start = swell.at + 0.2f,
                                 .length = 1.2f,
                                 .amplitude = 0.11f * swell.size,
                                 .attack = 0.7f,
                                 .release = 2.f,
                                 .pan = -pan,
                                 .seed = swell.seed * 10 + (pan < 0.f ? 3u : 4u),
                                 .centre = 2600.f,
                                 .resonance = 1.5f,
                                 .wobble = 0.6f,
                                 .wobbleHertz = 8.f});
        }
        // The rate follows the swell's size: 46 claps a side for the largest, 25 for the smallest.
        // The seeds 8, 9, 15, 16, 22 and 23 are all different, so no two bursts match.
        for (const float pan : {-0.45f, 0.35f})
            synth.Add(SynthLayer{.start = swell.at + 0.4f,
                                 .length = 2.6f,
                                 .pan = pan,
                                 .make = Scatter{.perSecond = 18.f * swell.size,
                                                 .lowHertz = 900.f,
                                                 .highHertz = 2200.f,
                                                 .sharpness = 1.2f,
                                                 .ring = 0.006f,
                                                 .seed = swell.seed * 7 + (pan < 0.f ? 1u : 2u),
                                                 .level = 0.25f}});
        // Gives 2700, 3000 and 3300 Hz for the three swells. Each whistle glides up by a quarter,
        // a little under four semitones.
        const float whistle = 2400.f + 300.f * static_cast<float>(swell.seed);
        synth.Add(SynthNote{.start = swell.at + 0.8f,
                            .length = 0.35f,
                            .hertz = whistle,
                            .endHertz = whistle * 1.25f,
                            .amplitude = 0.018f * swell.size,
                            .attack = 0.04f,
                            .release = 0.12f,
                            .pan = 0.6f,
                            .vibrato = 0.3f,
                            .vibratoHertz = 7.f,
                            .vibratoDelay = 0.05f});
    }
    return synth;
}
