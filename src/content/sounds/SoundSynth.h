#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/AudioClip.h"

/// Timbres a note can take. Every timbre is a few partials, each dropped above half the
/// sample rate, so nothing aliases.
enum class SynthWave {
    Sine,
    Triangle,  ///< softened: odd harmonics falling fast, no hard edges
    Pluck,     ///< a few harmonics whose upper ones die away first
    Bell,      ///< inharmonic partials, each ringing out at its own rate
    Brass,     ///< many harmonics, the upper ones mellowing with the decay
    Reed,      ///< odd harmonics, hollow and woody
    Organ,     ///< octaves and a fifth, held evenly
    Tine,      ///< an electric piano: a warm body with a short bright strike
};

/// One note of a recipe. Times in s from the start of the sound.
struct SynthNote {
    float start = 0.f;
    float length = 0.1f;  ///< s until the release begins
    float hertz = 440.f;
    float endHertz = 0.f;    ///< glides to this over the length; 0 holds the pitch
    float amplitude = 0.3f;  ///< peak, linear
    SynthWave wave = SynthWave::Sine;
    float attack = 0.005f;      ///< s
    float decay = 0.f;          ///< s for the level to fall by 1/e after the attack; 0 holds it
    float release = 0.02f;      ///< s from the end of the length to silence
    float pan = 0.f;            ///< -1 left .. 1 right
    float vibrato = 0.f;        ///< semitones of pitch swing either way
    float vibratoHertz = 5.5f;  ///< swings per s
    float vibratoDelay = 0.f;   ///< s before the swing starts; it then grows over the same time
};

/// A stretch of filtered noise: hiss, rips, thumps, brushes and murmurs.
struct SynthNoise {
    float start = 0.f;
    float length = 0.05f;
    float amplitude = 0.2f;
    float lowCut = 0.f;      ///< Hz below which it is damped; 0 for none
    float highCut = 8000.f;  ///< Hz above which it is damped (a resonant band's top too)
    float attack = 0.002f;
    float decay = 0.f;
    float release = 0.02f;
    float pan = 0.f;
    std::uint32_t seed = 1;   ///< the same seed gives the same sound
    float centre = 0.f;       ///< Hz of a resonant band used in place of the cuts; 0 for the cuts
    float endCentre = 0.f;    ///< glides the band to this over the length; 0 holds it
    float resonance = 1.f;    ///< the band's sharpness: 0.7 is broad, 8 almost a whistle
    float wobble = 0.f;       ///< 0..1: depth of a random swell and fall of the level
    float wobbleHertz = 3.f;  ///< about how many swells a s
    /// Runs through the whole of a looped sound and joins itself at the seam: start,
    /// length and envelope are then ignored.
    bool loop = false;
};

/// A stretch of samples made by a recipe's own generator, for sounds that are neither
/// notes nor plain noise (engine firing, pebbles, claps). `make` fills `frames` mono
/// samples at the given rate. A looped layer spans the whole loop, and its samples must
/// join end to start; `SoundSynth::Circular` helps filters do so.
struct SynthLayer {
    float start = 0.f;
    float length = 0.1f;  ///< s; ignored for a looped layer
    float pan = 0.f;
    bool loop = false;
    std::function<void(std::span<float> samples, int sampleRate)> make;
};

/// A room around the whole sound, for warmth. Applied after every note and noise.
struct SynthReverb {
    float mix = 0.2f;      ///< level of the room against the dry sound, 0..1
    float size = 0.75f;    ///< 0..1: how long the room rings
    float damping = 0.4f;  ///< 0..1: how fast its highs die
    float tail = 1.2f;     ///< s the sound is lengthened by (not a loop's: it rings into its start)
};

/// A sound under construction: notes and noise are added into a buffer of stereo (or
/// mono) float samples, then normalised and turned into a clip. Everything is made from
/// the recipe, so the same calls always give the same samples.
///
/// The calls are kept as a recipe and played into samples only when the samples are
/// read: the length is known at once, and a clip made here renders on its first play,
/// so a sound that is never heard is never made.
///
/// A looped sound keeps exactly its length: what rings on past the end is added into the
/// start, the room rings from the end into the start, and looped noise and layers join
/// themselves, so the last sample leads into the first as any other pair does.
class SoundSynth {
public:
    /// At least `seconds` long; a note or noise that rings on past the end lengthens it,
    /// unless the sound is a loop.
    SoundSynth(float seconds, int sampleRate, int channels = 1);

    void Add(const SynthNote& note);
    void Add(const SynthNoise& noise);
    void Add(SynthLayer layer);
    void SetReverb(const SynthReverb& reverb);
    /// Makes the sound a loop of exactly its length.
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsLoop() const { return loop_; }
    /// Fades the first and last `seconds` from and to silence: for loops that play one
    /// after another rather than into themselves.
    void SetEdgeFade(float seconds) { edgeFade_ = seconds; }
    /// Scales the whole sound so that its loudest sample is `peak`.
    void Normalize(float peak) { peak_ = peak; }
    float Peak() const;

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    /// The whole length, tails and room included; a loop's is exactly as made.
    std::size_t Frames() const;
    /// Renders the recipe.
    std::vector<float> Samples() const;
    /// A deferred clip of the recipe.
    platform::AudioClipPtr ToClip(std::string name) const;

    /// Runs `step` (a filter taking and giving one sample) over `samples` twice and keeps
    /// the second pass, so that the filter's state at the start is the one its end leaves:
    /// filtered loops then join without a seam.
    template <class Step>
    static void Circular(std::span<float> samples, Step&& step) {
        for (const float sample : samples) step(sample);
        for (float& sample : samples) sample = step(sample);
    }

private:
    struct Pan {
        float left = 1.f;
        float right = 1.f;
    };
    using Step = std::variant<SynthNote, SynthNoise, SynthLayer>;
    /// Plays the recipe into a buffer.
    class Render;

    std::size_t FrameOf(float seconds) const;
    void Reach(std::size_t frames);
    std::vector<float> RenderUnscaled() const;
    void RemoveOffset(std::vector<float>& samples, std::size_t frames, std::size_t channels) const;

    int sampleRate_;
    int channels_;
    std::size_t frames_;
    std::size_t extent_;  ///< frames the steps reach, past the end for a loop
    bool loop_ = false;
    float edgeFade_ = 0.f;
    float peak_ = 0.f;  ///< 0 keeps the levels as made
    bool hasReverb_ = false;
    SynthReverb reverb_;
    std::vector<Step> steps_;
};
