/*
 * Holds the recipes for the screens' sounds and for the fanfares, as two switches over the sound's
 * name. Each case creates a synth of a fixed length in seconds, lets the small helpers above add
 * notes and noise at set times, and returns it. The helpers keep no state and only add to the
 * synth they are given, so parts may overlap freely. A name that a switch does not know gives an
 * empty optional, which lets the caller try the next set of recipes.
 */
#include <initializer_list>

#include "content/sounds/SoundRecipes.h"
#include "content/sounds/SynthScore.h"

namespace {

/// Notes one after another, `step` s apart, each ringing for `ring` s.
void Sequence(SoundSynth& synth, float start, std::initializer_list<int> notes, float step, float ring, SynthWave wave,
              float amplitude = 0.3f, float pan = 0.f) {
    // Every note has the same shape, scaled from `ring`. When `ring` is longer than `step` the
    // notes overlap: at a step of 0.07 and a ring of 0.4, a note is still sounding when the next
    // three start.
    float at = start;
    for (const int note : notes) {
        synth.Add(SynthNote{.start = at,
                            .length = ring,
                            .hertz = Pitch(note),
                            .amplitude = amplitude,
                            .wave = wave,
                            .attack = 0.004f,
                            .decay = ring * 0.6f,
                            .release = ring * 0.5f,
                            .pan = pan});
        at += step;
    }
}

/// Notes struck together.
void Chord(SoundSynth& synth, float start, std::initializer_list<int> notes, float ring, SynthWave wave, float amplitude = 0.25f,
           float attack = 0.006f) {
    // Spreads the notes evenly from -0.3 to 0.3 across the stereo field, in the order given. Three
    // notes land at -0.3, 0 and 0.3, four at -0.3, -0.1, 0.1 and 0.3.
    float pan = -0.3f;
    for (const int note : notes) {
        synth.Add(SynthNote{.start = start,
                            .length = ring,
                            .hertz = Pitch(note),
                            .amplitude = amplitude,
                            .wave = wave,
                            .attack = attack,
                            .decay = ring * 0.8f,
                            .release = ring * 0.6f,
                            .pan = pan});
        // The lower bound of 1 avoids a division by zero for a single note, which stays at -0.3.
        pan += 0.6f / static_cast<float>(std::max<std::size_t>(notes.size() - 1, 1));
    }
}

/// A short soft knock: a falling sine with a breath of noise on its front.
void Tick(SoundSynth& synth, float start, float hertz, float length, float air = 0.1f) {
    // The pitch drops by a fifth of its value over the note, for example from 1500 to 1200 Hz.
    // Decay and release scale with `length`, so a shorter tick keeps the same shape.
    synth.Add(SynthNote{.start = start,
                        .length = length,
                        .hertz = hertz,
                        .endHertz = hertz * 0.8f,
                        .amplitude = 0.3f,
                        .attack = 0.0008f,
                        .decay = length * 0.35f,
                        .release = length * 0.5f});
    // The noise has a fixed length of 3 ms whatever the tick's own length, so it colours only the
    // front. `air` sets its strength against the tone's 0.3.
    synth.Add(SynthNoise{.start = start,
                         .length = 0.003f,
                         .amplitude = air,
                         .attack = 0.0005f,
                         .release = 0.004f,
                         .seed = 7,
                         .centre = 3200.f,
                         .resonance = 1.f});
}

// A glide from one pitch to another, with a quieter second tone that enters halfway through. That
// tone sits at one and a half times the target pitch, so it confirms where the glide is heading:
// for 520 to 1040 Hz over 0.14 s it starts at 0.07 s on 1560 Hz.
void Blip(SoundSynth& synth, float from, float to, float length) {
    synth.Add(SynthNote{.start = 0.f,
                        .length = length,
                        .hertz = from,
                        .endHertz = to,
                        .amplitude = 0.3f,
                        .wave = SynthWave::Triangle,
                        .attack = 0.004f,
                        .decay = length * 0.9f,
                        .release = length * 0.4f});
    synth.Add(SynthNote{.start = length * 0.5f,
                        .length = length * 0.6f,
                        .hertz = to * 1.5f,
                        .amplitude = 0.12f,
                        .wave = SynthWave::Sine,
                        .attack = 0.004f,
                        .decay = length * 0.5f,
                        .release = length * 0.4f});
}

/// A written brass line: rounded attack, a touch of swing in the pitch.
void Brass(SoundSynth& synth, float start, float beat, const char* score, float amplitude, float pan) {
    // `beat` is the length of one beat in seconds, while note.beat and note.beats are the note's
    // start and duration counted in beats. A note sounds for 85 percent of its written duration,
    // which keeps neighbours apart. The vibrato waits 0.2 s, so short notes stay straight and only
    // held ones sway: at a beat of 0.3 s, a note of 0.33 beats lasts about 0.08 s, one of 2 beats
    // 0.51 s.
    for (const ScoreNote& note : ParseScore(score))
        synth.Add(SynthNote{.start = start + note.beat * beat,
                            .length = note.beats * beat * 0.85f,
                            .hertz = Pitch(note.note),
                            .amplitude = amplitude,
                            .wave = SynthWave::Brass,
                            .attack = 0.025f,
                            .decay = 0.9f,
                            .release = 0.12f,
                            .pan = pan,
                            .vibrato = 0.08f,
                            .vibratoHertz = 5.f,
                            .vibratoDelay = 0.2f});
}

// Snare strokes every 0.045 s that swell from half of `level` towards the whole of it. With a
// length of 0.45 and a level of 0.45, the first stroke is at 0.225 and one halfway through would
// be near 0.34. Each stroke takes the next seed, so the noise differs from stroke to stroke; a
// roll uses up a run of seeds starting at `seed`.
void Roll(SoundSynth& synth, float start, float length, float level, std::uint32_t seed) {
    for (int k = 0; k * 0.045f < length; ++k)
        SynthKit::Snare(synth, start + 0.045f * static_cast<float>(k), level * (0.5f + 0.5f * static_cast<float>(k) * 0.045f / length),
                        seed + static_cast<std::uint32_t>(k));
}

}  // namespace

// The synth's length has to cover the last note with its release, so check it when a start time or
// ring grows. A third argument of 2 makes the sound stereo, which the panned and reverberant
// recipes use.
std::optional<SoundSynth> SoundRecipes::Interface(SoundNames name, int rate) {
    switch (name) {
        case SoundNames::click: {
            SoundSynth synth(0.06f, rate);
            Tick(synth, 0.f, 1500.f, 0.03f);
            return synth;
        }
        // Higher, shorter and with half the air of the click, as this one may repeat quickly.
        case SoundNames::slider: {
            SoundSynth synth(0.03f, rate);
            Tick(synth, 0.f, 2600.f, 0.01f, 0.05f);
            return synth;
        }
        // Both sounds share a rising swish that is panned to the left for tabChange and to the
        // right for leaderboardtabs. The tick lands at 0.05 s, just as the swish's own length is
        // over. Leaderboard tabs start lower, at 1300 Hz, and add a second, drier tick at 1700 Hz,
        // the pitch tabChange uses for its only one.
        case SoundNames::tabChange:
        case SoundNames::leaderboardtabs: {
            const bool tab = name == SoundNames::tabChange;
            SoundSynth synth(0.15f, rate, 2);
            synth.Add(SynthNoise{.length = 0.05f,
                                 .amplitude = 0.07f,
                                 .highCut = 6000.f,
                                 .attack = 0.03f,
                                 .release = 0.03f,
                                 .pan = tab ? -0.3f : 0.3f,
                                 .seed = 9,
                                 .centre = 2000.f,
                                 .endCentre = 5000.f,
                                 .resonance = 1.2f});
            Tick(synth, 0.05f, tab ? 1700.f : 1300.f, 0.035f);
            if (!tab) Tick(synth, 0.09f, 1700.f, 0.03f, 0.05f);
            return synth;
        }
        // Two quick notes going up; `close` uses the same timing and wave but goes down, so the
        // two are heard as a pair.
        case SoundNames::select: {
            SoundSynth synth(0.25f, rate);
            Sequence(synth, 0.f, {83, 88}, 0.045f, 0.08f, SynthWave::Triangle);
            return synth;
        }
        case SoundNames::close: {
            SoundSynth synth(0.25f, rate);
            Sequence(synth, 0.f, {88, 81}, 0.045f, 0.08f, SynthWave::Triangle);
            return synth;
        }
        // The second line doubles the first twelve steps lower and at half its amplitude. Both
        // calls need the same step and ring to stay together.
        case SoundNames::error: {
            SoundSynth synth(0.5f, rate);
            Sequence(synth, 0.f, {64, 60}, 0.13f, 0.12f, SynthWave::Reed, 0.3f);
            Sequence(synth, 0.f, {52, 48}, 0.13f, 0.12f, SynthWave::Sine, 0.15f);
            return synth;
        }
        case SoundNames::success: {
            SoundSynth synth(1.f, rate, 2);
            Sequence(synth, 0.f, {72, 76, 79, 84}, 0.07f, 0.4f, SynthWave::Bell, 0.22f, 0.2f);
            // Enters at 3 * 0.07 = 0.21 s, together with the last bell. The slow attack of 0.05 s
            // lets it swell in under the bells instead of striking with them.
            Chord(synth, 0.21f, {72, 76, 79}, 0.4f, SynthWave::Triangle, 0.06f, 0.05f);
            synth.SetReverb({.mix = 0.2f, .size = 0.5f, .tail = 0.6f});
            return synth;
        }
        case SoundNames::snap: {
            SoundSynth synth(0.08f, rate);
            synth.Add(SynthNoise{.length = 0.006f,
                                 .amplitude = 0.4f,
                                 .lowCut = 1500.f,
                                 .highCut = 9000.f,
                                 .attack = 0.0004f,
                                 .decay = 0.004f,
                                 .release = 0.01f,
                                 .seed = 3});
            // Air is zero because the burst above already supplies the noisy front; the tone
            // follows it by 1 ms.
            Tick(synth, 0.001f, 2100.f, 0.015f, 0.f);
            return synth;
        }
        // A step of 0 does no harm with a single note, as the step only moves the notes after it.
        // The bell enters 15 ms after the pluck and twelve steps lower, as a softer tail.
        case SoundNames::yellowPin: {
            SoundSynth synth(0.4f, rate);
            Sequence(synth, 0.f, {100}, 0.f, 0.12f, SynthWave::Pluck, 0.3f);
            Sequence(synth, 0.015f, {88}, 0.f, 0.25f, SynthWave::Bell, 0.12f);
            return synth;
        }
        case SoundNames::tearoff: {
            // A strip of film pulled off fast: a rising band, torn into grains.
            SoundSynth synth(0.3f, rate);
            // The wobble runs at 90 Hz, which gives about 14 grains over the 0.16 s of the tear.
            synth.Add(SynthNoise{.length = 0.16f,
                                 .amplitude = 0.45f,
                                 .attack = 0.01f,
                                 .release = 0.05f,
                                 .seed = 5,
                                 .centre = 1400.f,
                                 .endCentre = 5200.f,
                                 .resonance = 1.4f,
                                 .wobble = 0.8f,
                                 .wobbleHertz = 90.f});
            // A very short burst just after the tear's 0.16 s, which marks the strip coming free.
            synth.Add(SynthNoise{.start = 0.17f,
                                 .length = 0.005f,
                                 .amplitude = 0.3f,
                                 .lowCut = 2000.f,
                                 .highCut = 9000.f,
                                 .attack = 0.0005f,
                                 .release = 0.01f,
                                 .seed = 6});
            return synth;
        }
        // One very short note, since this sound is heard many times in a row.
        case SoundNames::pointsupdate: {
            SoundSynth synth(0.1f, rate);
            Sequence(synth, 0.f, {96}, 0.f, 0.04f, SynthWave::Pluck, 0.3f);
            return synth;
        }
        case SoundNames::statsupdate: {
            SoundSynth synth(0.25f, rate);
            Sequence(synth, 0.f, {86, 93}, 0.05f, 0.07f, SynthWave::Pluck, 0.28f);
            return synth;
        }
        // A chord of one note, used here for its settable attack: 2 ms makes the bell strike
        // harder than the 4 ms that Sequence gives.
        case SoundNames::multiplayerBell01: {
            SoundSynth synth(1.2f, rate, 2);
            Chord(synth, 0.f, {88}, 0.7f, SynthWave::Bell, 0.3f, 0.002f);
            synth.SetReverb({.mix = 0.2f, .size = 0.5f, .tail = 0.5f});
            return synth;
        }
        case SoundNames::multiplayerBell02: {
            SoundSynth synth(1.3f, rate, 2);
            Sequence(synth, 0.f, {84, 91}, 0.14f, 0.7f, SynthWave::Bell, 0.26f, 0.15f);
            synth.SetReverb({.mix = 0.2f, .size = 0.5f, .tail = 0.5f});
            return synth;
        }
        // Three falling bells. The last starts at 0.24 s, and even with its ring of 0.45 and
        // release of 0.225 added it is over by 0.915 s, inside the 1 s length.
        case SoundNames::MPleftroom: {
            SoundSynth synth(1.f, rate, 2);
            Sequence(synth, 0.f, {79, 74, 67}, 0.12f, 0.45f, SynthWave::Bell, 0.22f, -0.15f);
            synth.SetReverb({.mix = 0.2f, .size = 0.5f, .tail = 0.5f});
            return synth;
        }
        case SoundNames::ConnectController: {
            SoundSynth synth(0.35f, rate);
            Blip(synth, 520.f, 1040.f, 0.14f);
            return synth;
        }
        // The same blip as for connecting with the two pitches swapped, so it falls. Its second
        // tone is then at 520 * 1.5 = 780 Hz.
        case SoundNames::DisconnectController: {
            SoundSynth synth(0.35f, rate);
            Blip(synth, 1040.f, 520.f, 0.14f);
            return synth;
        }
        case SoundNames::high_06: {
            SoundSynth synth(0.7f, rate);
            Chord(synth, 0.f, {93}, 0.45f, SynthWave::Bell, 0.25f, 0.002f);
            return synth;
        }
        default:
            return std::nullopt;
    }
}

// Most of these recipes line up several parts by hand. Times for drums, bells and chords are
// worked out from the beat length and the beats before them, so a change of beat or score means
// moving those times as well.
std::optional<SoundSynth> SoundRecipes::Sting(SoundNames name, int rate) {
    switch (name) {
        case SoundNames::newlaptime: {
            // A quick brass call: a triplet pick-up into a held fifth, with a sparkle on top.
            SoundSynth synth(1.2f, rate, 2);
            // The three pick-up notes add up to exactly one beat, 0.33 + 0.33 + 0.34, so the held
            // note starts at 0.3 s. The bells below start at the same moment.
            Brass(synth, 0.f, 0.3f, "G4/.33 G4/.33 G4/.34 C5/2", 0.25f, -0.1f);
            Brass(synth, 0.f, 0.3f, "E4/.33 E4/.33 E4/.34 G4/2", 0.17f, 0.15f);
            Sequence(synth, 0.3f, {84, 88, 91}, 0.04f, 0.35f, SynthWave::Bell, 0.08f, 0.3f);
            synth.SetReverb({.mix = 0.25f, .size = 0.6f, .tail = 0.8f});
            return synth;
        }
        case SoundNames::raceresults: {
            // Four, five, home: a short brass cadence over a drum hit.
            SoundSynth synth(2.f, rate, 2);
            Brass(synth, 0.f, 0.22f, "A4/1 B4/1 C5/4", 0.22f, -0.15f);
            Brass(synth, 0.f, 0.22f, "F4/1 G4/1 G4/4", 0.16f, 0.15f);
            Brass(synth, 0.f, 0.22f, "C4/1 D4/1 E4/4", 0.14f, 0.f);
            // Two beats of 0.22 s put the final chord at 0.44 s, where the kick and crash strike
            // with it. The bells follow 20 ms later so that they do not blur the hit.
            SynthKit::Kick(synth, 0.44f, 1.f);
            SynthKit::Crash(synth, 0.44f, 1.f, 3);
            Sequence(synth, 0.46f, {84, 88, 91, 96}, 0.05f, 0.5f, SynthWave::Bell, 0.06f, 0.25f);
            synth.SetReverb({.mix = 0.28f, .size = 0.65f, .tail = 1.f});
            return synth;
        }
        case SoundNames::seriesname: {
            // A whoosh that lands on a bright chord.
            SoundSynth synth(1.3f, rate, 2);
            // The noise swells for 0.3 of its 0.35 s while its band climbs from 500 to 4500 Hz, so
            // it is strongest just before the chord at 0.38 s.
            synth.Add(SynthNoise{.length = 0.35f,
                                 .amplitude = 0.25f,
                                 .attack = 0.3f,
                                 .release = 0.06f,
                                 .pan = -0.3f,
                                 .seed = 11,
                                 .centre = 500.f,
                                 .endCentre = 4500.f,
                                 .resonance = 1.5f});
            Chord(synth, 0.38f, {62, 69, 74, 78}, 0.6f, SynthWave::Tine, 0.14f);
            Chord(synth, 0.38f, {86}, 0.6f, SynthWave::Bell, 0.08f);
            SynthKit::Kick(synth, 0.38f, 0.7f);
            synth.SetReverb({.mix = 0.25f, .size = 0.6f, .tail = 0.8f});
            return synth;
        }
        case SoundNames::startRace321: {
            // Three, two, one a second apart, then a higher, longer go.
            SoundSynth synth(3.9f, rate);
            // The loop index is also the start time in seconds, so the tones fall at 0, 1 and 2 s
            // and the last one below at 3 s. Even with its release added that one ends at 3 + 0.55
            // + 0.25 = 3.8 s, within the 3.9 s length.
            for (int count = 0; count < 3; ++count)
                synth.Add(SynthNote{.start = static_cast<float>(count),
                                    .length = 0.16f,
                                    .hertz = Pitch(76),
                                    .amplitude = 0.3f,
                                    .wave = SynthWave::Organ,
                                    .attack = 0.004f,
                                    .release = 0.06f});
            synth.Add(SynthNote{.start = 3.f,
                                .length = 0.55f,
                                .hertz = Pitch(88),
                                .amplitude = 0.32f,
                                .wave = SynthWave::Organ,
                                .attack = 0.004f,
                                .decay = 0.6f,
                                .release = 0.25f});
            return synth;
        }
        case SoundNames::USA: {
            // A march-like call in C over a snare roll.
            SoundSynth synth(2.f, rate, 2);
            // Both upper voices use the same durations and move together. The long last note comes
            // after 1 + 1 + 1 + 3 + 1 = 7 beats, at 7 * 0.16 = 1.12 s, which is where the crash is
            // placed.
            Brass(synth, 0.f, 0.16f, "G4/1 C5/1 E5/1 G5/3 E5/1 G5/5", 0.22f, -0.1f);
            Brass(synth, 0.f, 0.16f, "E4/1 G4/1 C5/1 E5/3 C5/1 E5/5", 0.14f, 0.15f);
            // The bass joins on the fourth beat, at 3 * 0.16 = 0.48 s, just after the snare roll
            // has run its 0.45 s. Its 3 + 1 beats then bring its last note to 1.12 s as well.
            Brass(synth, 0.48f, 0.16f, "C3/3 G2/1 C3/5", 0.14f, 0.f);
            Roll(synth, 0.f, 0.45f, 0.45f, 60);
            SynthKit::Crash(synth, 1.12f, 0.8f, 4);
            synth.SetReverb({.mix = 0.25f, .size = 0.6f, .tail = 0.9f});
            return synth;
        }
        case SoundNames::Aus: {
            // A bright, skipping call in D with bells.
            SoundSynth synth(2.f, rate, 2);
            // Seven beats of 0.15 s lead to the long last note at 1.05 s, the start time given to
            // the bells and the kick below.
            Brass(synth, 0.f, 0.15f, "D5/1 A4/1 D5/1 F#5/2 E5/1 F#5/1 A5/5", 0.21f, 0.1f);
            Brass(synth, 0.f, 0.15f, "A4/1 F#4/1 A4/1 D5/2 C#5/1 D5/1 F#5/5", 0.14f, -0.15f);
            Sequence(synth, 1.05f, {86, 90, 93, 98}, 0.06f, 0.5f, SynthWave::Bell, 0.07f, -0.25f);
            SynthKit::Kick(synth, 1.05f, 0.8f);
            synth.SetReverb({.mix = 0.25f, .size = 0.6f, .tail = 0.9f});
            return synth;
        }
        case SoundNames::VOQ_01A: {
            // The maker's mark: three rising plucks into a soft chord.
            SoundSynth synth(1.2f, rate, 2);
            Sequence(synth, 0.f, {62, 69, 74}, 0.09f, 0.25f, SynthWave::Pluck, 0.24f, -0.2f);
            // The plucks start at 0, 0.09 and 0.18 s, so the chord at 0.27 s falls where a fourth
            // one would. It begins on 74, the last pluck's note.
            Chord(synth, 0.27f, {74, 78, 81}, 0.6f, SynthWave::Tine, 0.1f);
            synth.SetReverb({.mix = 0.25f, .size = 0.6f, .tail = 0.7f});
            return synth;
        }
        default:
            return std::nullopt;
    }
}
