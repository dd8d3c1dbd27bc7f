#include "content/sounds/MenuMusic.h"

#include <array>
#include <cmath>

#include "content/sounds/SoundSynth.h"

namespace {

/// Hertz of a MIDI note number (69 is A 440).
float Pitch(int note) {
    return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f);
}

struct Chord {
    int root;                  ///< bass note
    std::array<int, 3> tones;  ///< pad and arpeggio notes
};

// D - Bm - G - A, twice; the second time closes on D.
constexpr std::array<Chord, MenuMusic::BARS> PROGRESSION{{
    {38, {62, 66, 69}},
    {35, {59, 62, 66}},
    {43, {59, 62, 67}},
    {45, {61, 64, 69}},
    {38, {62, 66, 69}},
    {35, {59, 62, 66}},
    {43, {59, 62, 67}},
    {38, {62, 66, 69}},
}};

// Arpeggio steps, in eighths, as indexes into the chord (3 is the first tone an octave up).
constexpr std::array<int, 8> ARPEGGIO{0, 1, 2, 3, 2, 1, 2, 1};

}  // namespace

platform::AudioClipPtr MenuMusic::Make(int sampleRate) {
    const float beat = 60.f / BEATS_PER_MINUTE;
    const float bar = beat * BEATS_PER_BAR;
    SoundSynth synth(Length(), sampleRate, 2);
    for (int b = 0; b < BARS; ++b) {
        const Chord& chord = PROGRESSION[static_cast<std::size_t>(b)];
        const float start = static_cast<float>(b) * bar;
        const bool last = b == BARS - 1;
        // Pad: slow swell, held through the bar; the last one fades out before the loop ends.
        for (std::size_t t = 0; t < chord.tones.size(); ++t)
            synth.Add(SynthNote{.start = start,
                                .length = last ? bar * 0.55f : bar,
                                .hertz = Pitch(chord.tones[t]),
                                .amplitude = 0.07f,
                                .wave = SynthWave::Triangle,
                                .attack = 0.35f,
                                .release = last ? bar * 0.35f : 0.3f,
                                .pan = (static_cast<float>(t) - 1.f) * 0.5f});
        // Bass on beats 1 and 3.
        for (int half = 0; half < 2; ++half)
            if (!last || half == 0)
                synth.Add(SynthNote{.start = start + static_cast<float>(half) * 2.f * beat,
                                    .length = 1.6f * beat,
                                    .hertz = Pitch(chord.root),
                                    .amplitude = 0.22f,
                                    .wave = SynthWave::Pluck,
                                    .attack = 0.01f,
                                    .decay = 0.6f,
                                    .release = 0.15f});
        // Arpeggio in eighths, its echo a sixteenth later on the other side.
        const int steps = last ? 4 : static_cast<int>(ARPEGGIO.size());
        for (int s = 0; s < steps; ++s) {
            const int pick = ARPEGGIO[static_cast<std::size_t>(s)];
            const int tone = pick < 3 ? chord.tones[static_cast<std::size_t>(pick)] : chord.tones[0] + 12;
            const float at = start + static_cast<float>(s) * beat * 0.5f;
            const float pan = s % 2 == 0 ? -0.35f : 0.35f;
            synth.Add(SynthNote{.start = at,
                                .length = beat * 0.45f,
                                .hertz = Pitch(tone + 12),
                                .amplitude = 0.09f,
                                .wave = SynthWave::Pluck,
                                .attack = 0.004f,
                                .decay = 0.25f,
                                .release = 0.12f,
                                .pan = pan});
            synth.Add(SynthNote{.start = at + beat * 0.25f,
                                .length = beat * 0.4f,
                                .hertz = Pitch(tone + 12),
                                .amplitude = 0.03f,
                                .wave = SynthWave::Pluck,
                                .attack = 0.004f,
                                .decay = 0.2f,
                                .release = 0.1f,
                                .pan = -pan});
        }
        // Kick on 1 and 3, hat on the off-beats.
        for (int k = 0; k < (last ? 1 : 2); ++k)
            synth.Add(SynthNote{.start = start + static_cast<float>(k) * 2.f * beat,
                                .length = 0.12f,
                                .hertz = 110.f,
                                .endHertz = 45.f,
                                .amplitude = 0.35f,
                                .attack = 0.002f,
                                .decay = 0.08f,
                                .release = 0.05f});
        for (int h = 0; h < (last ? 2 : BEATS_PER_BAR); ++h)
            synth.Add(SynthNoise{.start = start + (static_cast<float>(h) + 0.5f) * beat,
                                 .length = 0.03f,
                                 .amplitude = 0.05f,
                                 .lowCut = 6000.f,
                                 .highCut = 14000.f,
                                 .attack = 0.001f,
                                 .decay = 0.02f,
                                 .release = 0.03f,
                                 .pan = 0.2f,
                                 .seed = static_cast<std::uint32_t>(b * 8 + h + 1)});
    }
    synth.Normalize(PEAK);
    return synth.ToClip("MenuMusic1");
}
