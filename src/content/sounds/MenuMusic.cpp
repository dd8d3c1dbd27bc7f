/*
 * Composes three looping stereo tunes as steps on a synthesizer and returns each as a clip. Make
 * sizes a SoundSynth to the loop's length and calls one song function, which places notes and
 * drums through a Band that turns bars and beats into seconds; Finish then sets the room, looping,
 * edge fade and peak. Notes are only stored while a tune is written, so those settings can come
 * last. BeatsPerMinute feeds both the loop's length and the Band, so a song must ask for the tempo
 * of the same index Make uses for it.
 */
#include "content/sounds/MenuMusic.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "content/sounds/SoundSynth.h"
#include "content/sounds/SynthScore.h"

namespace {

// Sizes every song's chord table. Too many chords fail to compile, but too few compile and leave
// zeroed chords at the end, with a bass of note 0.
constexpr std::size_t BAR_COUNT = MenuMusic::BARS;

struct Chord {
    int bass;                  ///< MIDI root of the bass
    // Only Pad skips a 0. Code that walks the tones itself must stop at three or use chords with
    // all four filled.
    std::array<int, 4> tones;  ///< voicing for pads and stabs; a fourth tone of 0 is none
};

/// The players of one loop, on a grid of beats.
class Band {
public:
    // Keeps a reference, so the synth must outlive the band. At 112 beats a minute a beat lasts 60
    // / 112 = 0.536 s.
    Band(SoundSynth& synth, float beatsPerMinute) : synth_(synth), beat_(60.f / beatsPerMinute) {}

    // Seconds from the start of the loop, with bars and beats both counted from 0: bar 2, beat 1.5
    // at 112 beats a minute is (8 + 1.5) * 0.536 = 5.09 s.
    float At(int bar, float beat) const { return (static_cast<float>(bar * MenuMusic::BEATS_PER_BAR) + beat) * beat_; }
    float Beat() const { return beat_; }
    SoundSynth& Synth() { return synth_; }

    /// A soft held chord, each tone doubled a few cents sharp for width.
    void Pad(int bar, const Chord& chord, float level, SynthWave wave = SynthWave::Triangle) {
        int index = 0;
        for (const int tone : chord.tones) {
            if (tone == 0) continue;
            // The index counts sounding tones only, so a skipped 0 leaves no gap: three tones sit
            // at -0.45, -0.15 and 0.15, and a fourth at 0.45.
            const float pan = (static_cast<float>(index++) - 1.5f) * 0.3f;
            // Seven cents is a factor of 2^(7/1200) = 1.004, so 440 Hz is paired with about 441.8
            // Hz. The sharp copy takes the mirrored pan, which also evens out a three-tone chord.
            for (const float cents : {0.f, 7.f})
                synth_.Add(SynthNote{.start = At(bar, 0.f),
                                     .length = 4.f * beat_,
                                     .hertz = Pitch(tone) * std::pow(2.f, cents / 1200.f),
                                     .amplitude = level,
                                     .wave = wave,
                                     .attack = 0.25f,
                                     .release = 0.35f,
                                     .pan = cents > 0.f ? -pan : pan});
        }
    }

    void Pluck(float at, int note, float beats, float level, float pan, float decay = 0.3f) {
        // The note is held for nine tenths of its beats, leaving a little air before the next.
        // `decay` is in seconds: the fundamental falls to about 37 % in that time.
        synth_.Add(SynthNote{.start = at,
                             .length = beats * beat_ * 0.9f,
                             .hertz = Pitch(note),
                             .amplitude = level,
                             .wave = SynthWave::Pluck,
                             .attack = 0.003f,
                             .decay = decay,
                             .release = 0.08f,
                             .pan = pan});
    }

    /// A written line from `bar`, its echo a dotted eighth later on the other side.
    void Line(int bar, std::string_view score, SynthWave wave, float level, float pan, float vibrato, float echo = 0.3f) {
        // Beats count from the start of `bar` and may run past it, so one score can span many
        // bars.
        for (const ScoreNote& note : ParseScore(score)) {
            const float start = At(bar, note.beat);
            const float held = note.beats * beat_;
            // Struck waves start at once and die away by their decay; the others swell in more
            // slowly and hold their level until the release.
            const bool struck = wave == SynthWave::Tine || wave == SynthWave::Bell || wave == SynthWave::Pluck;
            SynthNote voice{.start = start,
                            .length = held * 0.92f,
                            .hertz = Pitch(note.note),
                            .amplitude = level,
                            .wave = wave,
                            .attack = struck ? 0.004f : 0.035f,
                            .decay = struck ? 0.6f : 0.f,
                            .release = struck ? 0.25f : 0.12f,
                            .pan = pan,
                            .vibrato = vibrato,
                            .vibratoHertz = 5.2f,
                            .vibratoDelay = 0.16f};
            synth_.Add(voice);
            if (echo > 0.f) {
                // The same note is changed and added again, which works because Add has stored a
                // copy of the first. At 112 beats a minute the echo comes 0.4 s later.
                voice.start += 0.75f * beat_;
                voice.amplitude *= echo;
                voice.pan = -pan;
                synth_.Add(voice);
            }
        }
    }

private:
    SoundSynth& synth_;
    float beat_;
};

// Applied alike to each tune after its notes are in. At 48000 samples a second the edge fade
// covers about 240 frames at either end.
void Finish(SoundSynth& synth) {
    synth.SetReverb({.mix = 0.22f, .size = 0.6f, .damping = 0.5f});
    synth.SetLoop(true);
    synth.SetEdgeFade(0.005f);
    synth.Normalize(MenuMusic::PEAK);
}

// ---- 1: bright pop-rock ----

void SunnyStraight(SoundSynth& synth) {
    Band band(synth, MenuMusic::BeatsPerMinute(1));
    const Chord D{38, {62, 66, 69, 0}}, A{33, {61, 64, 69, 0}}, Bm{35, {59, 62, 66, 0}}, G{31, {59, 62, 67, 0}}, Em{40, {59, 64, 67, 0}};
    const std::array<Chord, BAR_COUNT> bars{D, A, Bm, G, D, A, G, A, D, A, Bm, G, Em, G, A, D};
    // Steps into the chord, one for each eighth. A 3 means the lowest tone an octave up, not the
    // fourth tone, which is 0 in these chords.
    constexpr std::array<int, 8> ARPEGGIO{0, 1, 2, 3, 2, 1, 2, 1};
    for (int b = 0; b < static_cast<int>(BAR_COUNT); ++b) {
        const Chord& chord = bars[static_cast<std::size_t>(b)];
        band.Pad(b, chord, 0.022f);
        for (int e = 0; e < 8; ++e) {
            // Driving eighths on the root, up an octave on the last one.
            band.Pluck(band.At(b, 0.5f * static_cast<float>(e)), chord.bass + (e == 7 ? 12 : 0), 0.5f, e % 2 ? 0.13f : 0.17f, 0.f, 0.25f);
            const int pick = ARPEGGIO[static_cast<std::size_t>(e)];
            // The whole pattern is then raised another octave: over D, a 3 gives 62 + 12 = 74 and
            // sounds as 86.
            const int tone = pick < 3 ? chord.tones[static_cast<std::size_t>(pick)] : chord.tones[0] + 12;
            band.Pluck(band.At(b, 0.5f * static_cast<float>(e)), tone + 12, 0.5f, 0.055f, e % 2 ? 0.45f : -0.45f, 0.22f);
        }
        // Beats count from 0, so kicks on 0 and 2 and snares on 1 and 3 make the usual backbeat.
        // Odd bars add a lighter kick half a beat after the second one.
        SynthKit::Kick(synth, band.At(b, 0.f));
        SynthKit::Kick(synth, band.At(b, 2.f), 0.9f);
        if (b % 2 == 1) SynthKit::Kick(synth, band.At(b, 2.5f), 0.6f);
        SynthKit::Snare(synth, band.At(b, 1.f), 0.8f, static_cast<std::uint32_t>(b * 2 + 1));
        SynthKit::Snare(synth, band.At(b, 3.f), 0.8f, static_cast<std::uint32_t>(b * 2 + 2));
        for (int e = 0; e < 8; ++e) {
            // The open hat falls on the last eighth of bars 3, 7, 11 and 15, closing each group of
            // four.
            const bool open = e == 7 && b % 4 == 3;
            SynthKit::Hat(synth, band.At(b, 0.5f * static_cast<float>(e)), open, e % 2 ? 0.8f : 0.5f, 0.25f,
                          static_cast<std::uint32_t>(100 + b * 8 + e));
        }
    }
    SynthKit::Crash(synth, band.At(0, 0.f), 0.8f, 41);
    SynthKit::Crash(synth, band.At(8, 0.f), 1.f, 42);
    // The lengths add up to 32 beats, eight bars, so this half ends just where the reed takes over
    // at bar 8. Keep the sum when changing the tune.
    band.Line(0,
              "D5/1.5 E5/.5 F#5/2 E5/1.5 D5/.5 C#5/2 D5/1 C#5/.5 B4/.5 F#4/2 G4/1 A4/1 B4/2 "
              "A4/.5 D5/.5 F#5/1 E5/1 D5/1 C#5/1 E5/1 A4/2 B4/1 D5/1 G5/1 F#5/1 E5/3 r/1",
              SynthWave::Tine, 0.12f, -0.15f, 0.f);
    band.Line(8,
              "F#5/1 A5/.5 F#5/.5 E5/1 D5/1 E5/1.5 C#5/.5 A4/2 D5/.5 E5/.5 F#5/1 A5/1 F#5/1 G5/1 F#5/.5 E5/.5 D5/2 "
              "B4/.5 D5/.5 E5/1 G5/1 E5/1 D5/1 B4/.5 D5/.5 G5/2 A5/1 G5/.5 F#5/.5 E5/1 C#5/1 D5/2 r/2",
              SynthWave::Reed, 0.1f, 0.1f, 0.12f);
}

// ---- 2: light funk ----

void PitLaneGroove(SoundSynth& synth) {
    Band band(synth, MenuMusic::BeatsPerMinute(2));
    // All four tones are filled here because the stabs below play every tone without testing for
    // 0.
    const Chord F{41, {57, 60, 64, 65}}, Dm{38, {57, 60, 62, 65}}, Bb{34, {58, 62, 65, 69}}, C{36, {58, 60, 64, 67}},
        Gm{43, {58, 62, 65, 67}}, Am{45, {57, 60, 64, 67}};
    const std::array<Chord, BAR_COUNT> bars{F, Dm, Bb, C, F, Dm, Bb, C, Gm, Am, Bb, C, F, Dm, Bb, C};
    // Bass in sixteenths: position, semitones above the root, length in sixteenths.
    constexpr std::array<std::array<int, 3>, 7> BASS{{{0, 0, 3}, {3, 12, 1}, {6, 0, 2}, {8, 0, 2}, {10, 7, 1}, {11, 12, 2}, {14, 0, 2}}};
    // Electric piano stabs: position and length in sixteenths.
    constexpr std::array<std::array<int, 2>, 3> STABS{{{0, 2}, {6, 1}, {10, 3}}};
    for (int b = 0; b < static_cast<int>(BAR_COUNT); ++b) {
        const Chord& chord = bars[static_cast<std::size_t>(b)];
        band.Pad(b, chord, 0.012f, SynthWave::Organ);
        // A sixteenth is a quarter of a beat. Over F, {3, 12, 1} plays note 41 + 12 = 53 at beat
        // 0.75 for a quarter of a beat.
        for (const auto& [at, above, length] : BASS)
            band.Pluck(band.At(b, 0.25f * static_cast<float>(at)), chord.bass + above, 0.25f * static_cast<float>(length), 0.2f, 0.f,
                       0.18f);
        // These go straight to the synth, so the length has to be multiplied by Beat() to become
        // seconds, while At has already converted the start. {10, 3} starts at beat 2.5 and is
        // held for 0.75 * 0.8 = 0.6 beats, 0.31 s.
        for (const auto& [at, length] : STABS)
            for (const int tone : chord.tones)
                synth.Add(SynthNote{.start = band.At(b, 0.25f * static_cast<float>(at)),
                                    .length = 0.25f * static_cast<float>(length) * band.Beat() * 0.8f,
                                    .hertz = Pitch(tone),
                                    .amplitude = 0.045f,
                                    .wave = SynthWave::Tine,
                                    .attack = 0.003f,
                                    .decay = 0.5f,
                                    .release = 0.09f,
                                    .pan = -0.2f});
        for (int q = 0; q < 4; ++q) {
            SynthKit::Kick(synth, band.At(b, static_cast<float>(q)), q % 2 ? 0.7f : 0.85f);
            SynthKit::Hat(synth, band.At(b, static_cast<float>(q) + 0.5f), true, 0.45f, 0.3f, static_cast<std::uint32_t>(300 + b * 4 + q));
        }
        SynthKit::Clap(synth, band.At(b, 1.f), 0.8f, static_cast<std::uint32_t>(b * 6 + 1));
        SynthKit::Clap(synth, band.At(b, 3.f), 0.8f, static_cast<std::uint32_t>(b * 6 + 4));
        // The accent falls halfway through each beat, together with the open hat.
        for (int s = 0; s < 16; ++s)
            SynthKit::Shaker(synth, band.At(b, 0.25f * static_cast<float>(s)), s % 4 == 2 ? 1.f : 0.55f, -0.35f,
                             static_cast<std::uint32_t>(500 + b * 16 + s));
    }
    constexpr std::string_view RIFF = "r/.5 C5/.5 D5/.5 F5/.5 r/.5 D5/.5 C5/1 r/.5 A4/.5 C5/.5 D5/.5 C5/.5 A4/.5 G4/1";
    // The riff is eight beats long, two bars, so it plays four times and stops where the bell
    // melody enters.
    for (int bar = 0; bar < 8; bar += 2) band.Line(bar, RIFF, SynthWave::Pluck, 0.09f, 0.3f, 0.f, 0.35f);
    band.Line(8,
              "Bb5/1 A5/.5 G5/.5 F5/1 D5/1 E5/1.5 G5/.5 A5/2 F5/.5 G5/.5 A5/.5 Bb5/.5 A5/1 F5/1 G5/3 r/1 "
              "A5/1 C6/1 A5/.5 G5/.5 F5/1 D5/1.5 F5/.5 A5/2 G5/.5 F5/.5 D5/.5 F5/.5 G5/1 A5/1 G5/2 E5/1 r/1",
              SynthWave::Bell, 0.11f, 0.15f, 0.f);
}

// ---- 3: country shuffle ----

void ClayCountry(SoundSynth& synth) {
    Band band(synth, MenuMusic::BeatsPerMinute(3));
    const Chord G{43, {55, 59, 62, 0}}, C{36, {55, 60, 64, 0}}, D{38, {54, 57, 62, 0}};
    const std::array<Chord, BAR_COUNT> bars{G, G, C, G, G, G, D, D, G, G, C, C, G, D, G, G};
    for (int b = 0; b < static_cast<int>(BAR_COUNT); ++b) {
        const Chord& chord = bars[static_cast<std::size_t>(b)];
        // Boom-chick: root and fifth below, strums on the off-beats.
        band.Pluck(band.At(b, 0.f), chord.bass, 1.f, 0.22f, 0.f, 0.28f);
        // Both branches give the chord's fifth: G drops from 43 to 38, while C rises from 36 to 43
        // and D from 38 to 45. This keeps the bass between 36 and 45.
        band.Pluck(band.At(b, 2.f), chord.bass + (chord.bass == 43 ? -5 : 7), 1.f, 0.2f, 0.f, 0.28f);
        // The three strings of a strum start 8 ms apart, lowest first. The fourth tone is left out
        // because it is 0 in these chords.
        for (const float beat : {1.f, 3.f})
            for (std::size_t t = 0; t < 3; ++t)
                band.Pluck(band.At(b, beat) + 0.008f * static_cast<float>(t), chord.tones[t] + 12, 0.4f, 0.05f, -0.35f, 0.15f);
        // A forward roll on the chord, high and bright.
        const std::array<int, 8> roll{chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[0] + 24, chord.tones[2] + 12,
                                      chord.tones[1] + 12, chord.tones[0] + 24, chord.tones[2] + 12, chord.tones[0] + 24};
        // Eighths 0, 3 and 6 are louder, which groups the roll as three, three and two against the
        // even beat.
        for (int e = 0; e < 8; ++e)
            band.Pluck(band.At(b, 0.5f * static_cast<float>(e)), roll[static_cast<std::size_t>(e)], 0.5f, e % 3 == 0 ? 0.05f : 0.035f,
                       0.45f, 0.12f);
        SynthKit::Kick(synth, band.At(b, 0.f), 0.6f);
        SynthKit::Kick(synth, band.At(b, 2.f), 0.5f);
        SynthKit::Brush(synth, band.At(b, 1.f), 0.9f, static_cast<std::uint32_t>(b * 2 + 7));
        SynthKit::Brush(synth, band.At(b, 3.f), 0.9f, static_cast<std::uint32_t>(b * 2 + 8));
        for (int e = 0; e < 8; ++e)
            SynthKit::Shaker(synth, band.At(b, 0.5f * static_cast<float>(e)), e % 2 ? 0.9f : 0.5f, 0.3f,
                             static_cast<std::uint32_t>(700 + b * 8 + e));
    }
    // Sixteen beats over bars 4 to 7; the first four bars carry no lead.
    band.Line(4, "B4/2 D5/2 G5/4 F#5/2 E5/1 D5/1 A4/4", SynthWave::Triangle, 0.1f, -0.2f, 0.15f, 0.25f);
    band.Line(8,
              "D5/1 G5/1 B5/1 A5/.5 G5/.5 A5/1.5 G5/.5 E5/1 D5/1 E5/1 G5/1 C6/1 B5/.5 A5/.5 G5/2 E5/1 G5/1 "
              "D5/.5 E5/.5 G5/1 B5/1 G5/1 A5/1 F#5/1 D5/1 E5/.5 F#5/.5 G5/1.5 B4/.5 D5/1 E5/1 G5/2 r/2",
              SynthWave::Reed, 0.09f, -0.1f, 0.2f, 0.2f);
}

}  // namespace

// An index other than 2 or 3 gets 112, so Length never divides by zero. The bar count is fixed, so
// a new tempo also changes the loop's length.
float MenuMusic::BeatsPerMinute(int index) {
    switch (index) {
        case 2:
            return 118.f;
        case 3:
            return 140.f;
        default:
            return 112.f;
    }
}

platform::AudioClipPtr MenuMusic::Make(int index, int sampleRate) {
    if (index < 1 || index > COUNT) return nullptr;
    // Whole bars set the length: 64 beats at 140 a minute last 27.4 s. Echoes and releases may run
    // past it, since a looping synth folds them back.
    SoundSynth synth(Length(index), sampleRate, 2);
    if (index == 1) SunnyStraight(synth);
    if (index == 2) PitLaneGroove(synth);
    if (index == 3) ClayCountry(synth);
    Finish(synth);
    // The clip receives its own copy of the synth, so the local one may go.
    return synth.ToClip("MenuMusic" + std::to_string(index));
}
