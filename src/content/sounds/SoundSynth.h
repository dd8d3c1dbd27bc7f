#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/AudioClip.h"

/// Timbres a note can take.
enum class SynthWave {
    Sine,
    Triangle,  ///< softened: odd harmonics falling fast, no hard edges
    Pluck,     ///< a few harmonics whose upper ones die away first
    Bell,      ///< inharmonic partials, each ringing out at its own rate
};

/// One note of a recipe. Times in s from the start of the sound.
struct SynthNote {
    float start = 0.f;
    float length = 0.1f;  ///< s until the release begins
    float hertz = 440.f;
    float endHertz = 0.f;    ///< glides to this over the length; 0 holds the pitch
    float amplitude = 0.3f;  ///< peak, linear
    SynthWave wave = SynthWave::Sine;
    float attack = 0.005f;  ///< s
    float decay = 0.f;      ///< s for the level to fall by 1/e after the attack; 0 holds it
    float release = 0.02f;  ///< s from the end of the length to silence
    float pan = 0.f;        ///< -1 left .. 1 right
};

/// A burst of filtered noise: hiss, rips, thumps and brushes.
struct SynthNoise {
    float start = 0.f;
    float length = 0.05f;
    float amplitude = 0.2f;
    float lowCut = 0.f;      ///< Hz below which it is damped; 0 for none
    float highCut = 8000.f;  ///< Hz above which it is damped
    float attack = 0.002f;
    float decay = 0.f;
    float release = 0.02f;
    float pan = 0.f;
    std::uint32_t seed = 1;  ///< the same seed gives the same sound
};

/// A sound under construction: notes and noise are added into a buffer of stereo (or
/// mono) float samples, then normalised and turned into a clip. Everything is made from
/// the recipe, so the same calls always give the same samples.
///
/// The calls are kept as a recipe and played into samples only when the samples are
/// read: the length is known at once, and a clip made here renders on its first play,
/// so a sound that is never heard is never made.
class SoundSynth {
public:
    /// At least `seconds` long; a note or noise that rings on past the end lengthens it.
    SoundSynth(float seconds, int sampleRate, int channels = 1);

    void Add(const SynthNote& note);
    void Add(const SynthNoise& noise);
    /// Scales the whole sound so that its loudest sample is `peak`.
    void Normalize(float peak);
    float Peak() const;

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    std::size_t Frames() const { return frames_; }
    /// Renders the recipe so far.
    std::vector<float> Samples() const;
    /// A deferred clip of the recipe so far.
    platform::AudioClipPtr ToClip(std::string name) const;

private:
    struct NormalizeStep {
        float peak;
    };
    using Step = std::variant<SynthNote, SynthNoise, NormalizeStep>;
    struct Pan {
        float left = 1.f;
        float right = 1.f;
    };
    /// Plays the recipe into a buffer of the sound's whole length.
    class Render;

    void Reserve(std::size_t frames);

    int sampleRate_;
    int channels_;
    std::size_t frames_;
    std::vector<Step> steps_;
};
