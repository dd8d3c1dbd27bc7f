#pragma once

#include <string_view>
#include <vector>

#include "content/sounds/SoundSynth.h"

/// Hertz of a MIDI note number (69 is A 440).
float Pitch(int note);

/// One note of a written line, in beats.
struct ScoreNote {
    float beat = 0.f;   ///< from the start of the line
    float beats = 1.f;  ///< held for
    int note = 60;      ///< MIDI number
};

/// A line written as notes with their lengths in beats, one after another: "D5/1 F#5/.5
/// r/.5 Bb4+D5/2". "r" rests; "+" stacks notes into a chord. Sharps are '#', flats 'b';
/// the octave follows the name (C4 is middle C). A malformed token throws naming it.
std::vector<ScoreNote> ParseScore(std::string_view text);

/// A light drum kit. Times in s; `level` scales each hit's usual loudness.
namespace SynthKit {
void Kick(SoundSynth& synth, float at, float level = 1.f);
void Snare(SoundSynth& synth, float at, float level = 1.f, std::uint32_t seed = 1);
/// A brush across a snare: softer and longer than a hit.
void Brush(SoundSynth& synth, float at, float level = 1.f, std::uint32_t seed = 1);
void Clap(SoundSynth& synth, float at, float level = 1.f, std::uint32_t seed = 1);
void Hat(SoundSynth& synth, float at, bool open, float level = 1.f, float pan = 0.2f, std::uint32_t seed = 1);
void Shaker(SoundSynth& synth, float at, float level = 1.f, float pan = -0.3f, std::uint32_t seed = 1);
/// A soft cymbal swell for the top of a section.
void Crash(SoundSynth& synth, float at, float level = 1.f, std::uint32_t seed = 1);
}  // namespace SynthKit
