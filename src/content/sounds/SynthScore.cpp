/*
 * Turns a text score into timed note numbers, and adds ready-made drum hits to a synth's recipe.
 * Parsing walks the text once with a running beat counter; anything it cannot read ends it with
 * std::invalid_argument, so no partial score is returned. Score times are in beats while the drum
 * functions take seconds, so the caller converts between them. The drum functions keep no state:
 * each adds steps to the synth it is given, with its level scaling their amplitudes.
 */
#include "content/sounds/SynthScore.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Reads a letter A to G, an optional # or b, then an octave that must use up the rest of the name.
// C4 gives (4 + 1) * 12 + 0 = 60 and A4 gives 69. The whole token is passed in just for the error
// message.
int NoteOf(std::string_view name, std::string_view token) {
    const auto fail = [&] { throw std::invalid_argument("the note '" + std::string(token) + "' cannot be read"); };
    // Also makes the look at name[1] below valid.
    if (name.size() < 2) fail();
    // Semitones above C, since octaves change at C while the letters start at A.
    constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') fail();
    int note = STEPS[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++note;
        ++at;
    } else if (name[at] == 'b') {
        // May go below 0, which lands in the octave beneath: Cb4 is 60 - 1 = 59, the same as B3.
        --note;
        ++at;
    }
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    if (error != std::errc() || end != name.data() + name.size()) fail();
    return (octave + 1) * 12 + note;
}

}  // namespace

// Equal temperament around note 69 at 440 Hz: note 60 gives 440 * 2^(-9/12), about 261.6 Hz.
float Pitch(int note) {
    return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f);
}

// Tokens are names/beats, with + joining a chord and r for a rest. "C4+E4/1 r/0.5 A4/2" gives 60
// and 64 at beat 0, then 69 at beat 1.5.
std::vector<ScoreNote> ParseScore(std::string_view text) {
    std::vector<ScoreNote> notes;
    float beat = 0.f;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view token = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Doubled, leading or trailing spaces give empty tokens.
        if (token.empty()) continue;
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos) throw std::invalid_argument("the note '" + std::string(token) + "' has no length");
        const std::string length(token.substr(slash + 1));
        std::size_t used = 0;
        float beats = 0.f;
        try {
            beats = std::stof(length, &used);
        } catch (const std::exception&) {
            // beats is still 0 here, so the check below refuses the token even when the length is
            // empty and used equals its size.
            used = 0;
        }
        // Comparing used with the size refuses trailing characters: "1/2" stops at the second
        // slash, so half a beat is written 0.5.
        if (used != length.size() || beats <= 0.f) throw std::invalid_argument("the note '" + std::string(token) + "' has no length");
        std::string_view names = token.substr(0, slash);
        if (names != "r")
            while (!names.empty()) {
                const std::size_t plus = names.find('+');
                notes.push_back({beat, beats, NoteOf(names.substr(0, plus), token)});
                names = plus == std::string_view::npos ? std::string_view() : names.substr(plus + 1);
            }
        // Moves on once per token, so chord notes share a start and a rest leaves a gap.
        beat += beats;
    }
    return notes;
}

namespace SynthKit {

void Kick(SoundSynth& synth, float at, float level) {
    synth.Add(SynthNote{.start = at,
                        .length = 0.16f,
                        .hertz = 130.f,
                        .endHertz = 48.f,
                        .amplitude = 0.5f * level,
                        .attack = 0.002f,
                        .decay = 0.11f,
                        .release = 0.06f});
    // A 12 ms click on top of the gliding tone, to mark the strike.
    synth.Add(SynthNoise{.start = at,
                         .length = 0.004f,
                         .amplitude = 0.12f * level,
                         .lowCut = 1000.f,
                         .highCut = 5000.f,
                         .attack = 0.0005f,
                         .release = 0.008f,
                         .seed = 5});
}

void Snare(SoundSynth& synth, float at, float level, std::uint32_t seed) {
    synth.Add(SynthNote{
        .start = at, .length = 0.05f, .hertz = 200.f, .endHertz = 160.f, .amplitude = 0.14f * level, .decay = 0.04f, .release = 0.04f});
    // With a centre set, the resonant band replaces the low and high cuts.
    synth.Add(SynthNoise{.start = at,
                         .length = 0.16f,
                         .amplitude = 0.3f * level,
                         .attack = 0.001f,
                         .decay = 0.06f,
                         .release = 0.06f,
                         .seed = seed,
                         .centre = 2400.f,
                         .resonance = 0.6f});
}

void Brush(SoundSynth& synth, float at, float level, std::uint32_t seed) {
    synth.Add(SynthNoise{.start = at,
                         .length = 0.12f,
                         .amplitude = 0.2f * level,
                         .attack = 0.012f,
                         .decay = 0.07f,
                         .release = 0.05f,
                         .pan = 0.1f,
                         .seed = seed,
                         .centre = 3500.f,
                         .resonance = 0.5f});
}

// Three bursts 11 ms apart. The first two last 6 + 4 = 10 ms, so each is silent before the next
// begins; the third carries the tail. Seeds seed to seed + 2 are used, so claps seeded 10 and 11
// share two noise sequences.
void Clap(SoundSynth& synth, float at, float level, std::uint32_t seed) {
    for (int k = 0; k < 3; ++k)
        synth.Add(SynthNoise{.start = at + 0.011f * static_cast<float>(k),
                             .length = k == 2 ? 0.09f : 0.006f,
                             .amplitude = 0.28f * level,
                             .attack = 0.0008f,
                             .decay = k == 2 ? 0.05f : 0.f,
                             .release = k == 2 ? 0.05f : 0.004f,
                             .pan = -0.1f,
                             .seed = seed + static_cast<std::uint32_t>(k),
                             .centre = 1300.f,
                             .resonance = 0.9f});
}

// Rings 0.2 s open and 0.04 s closed, release included. A closed hat does not cut off an open one
// still sounding.
void Hat(SoundSynth& synth, float at, bool open, float level, float pan, std::uint32_t seed) {
    synth.Add(SynthNoise{.start = at,
                         .length = open ? 0.12f : 0.02f,
                         .amplitude = 0.12f * level,
                         .lowCut = 7000.f,
                         .highCut = 16000.f,
                         .attack = 0.0008f,
                         .decay = open ? 0.12f : 0.018f,
                         .release = open ? 0.08f : 0.02f,
                         .pan = pan,
                         .seed = seed});
}

void Shaker(SoundSynth& synth, float at, float level, float pan, std::uint32_t seed) {
    synth.Add(SynthNoise{.start = at,
                         .length = 0.04f,
                         .amplitude = 0.07f * level,
                         .lowCut = 5000.f,
                         .highCut = 12000.f,
                         .attack = 0.015f,
                         .decay = 0.025f,
                         .release = 0.03f,
                         .pan = pan,
                         .seed = seed});
}

// Lasts 1.8 s with its release, so near the end it lengthens the sound, or in a loop rings into
// the start.
void Crash(SoundSynth& synth, float at, float level, std::uint32_t seed) {
    synth.Add(SynthNoise{.start = at,
                         .length = 1.2f,
                         .amplitude = 0.1f * level,
                         .lowCut = 4000.f,
                         .highCut = 13000.f,
                         .attack = 0.003f,
                         .decay = 0.7f,
                         .release = 0.6f,
                         .pan = 0.35f,
                         .seed = seed});
}

}  // namespace SynthKit
