/*
 * Turns queued notes, noises and layers into audio samples. Add only stores a step and stretches
 * the extent to cover its tail; nothing sounds until Samples runs. Then a Render visits every step
 * and mixes it into one interleaved buffer, RenderUnscaled folds a loop's overhang, adds the room,
 * removes the offset and fades the edges, and Samples scales the result to the peak. Oscillators,
 * filters and random levels are built anew for each rendering, so the synth itself stays
 * unchanged. ToClip passes a copy of the synth to the clip.
 */
#include "content/sounds/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "content/sounds/SynthFilters.h"

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
/// Samples between two retunings of a gliding or swinging note: far below hearing.
constexpr std::size_t RETUNE_EVERY = 16;

// One overtone of a wave. Amplitudes matter only in proportion, as the renderer divides by their
// sum, and the decay scale has no effect on a note without decay.
struct Partial {
    float ratio;
    float amplitude;
    float decayScale;  ///< multiplies the note's decay: smaller rings shorter
};

// The ratios 2.76 and 5.4 are not whole multiples of the note, which is what makes it sound like
// metal.
constexpr std::array<Partial, 4> BELL{{{1.f, 1.f, 1.f}, {2.f, 0.45f, 0.6f}, {2.76f, 0.3f, 0.45f}, {5.4f, 0.12f, 0.25f}}};
constexpr std::array<Partial, 4> PLUCK{{{1.f, 1.f, 1.f}, {2.f, 0.4f, 0.5f}, {3.f, 0.2f, 0.33f}, {4.f, 0.1f, 0.25f}}};
constexpr std::array<Partial, 3> TRIANGLE{{{1.f, 1.f, 1.f}, {3.f, 1.f / 9.f, 1.f}, {5.f, 1.f / 25.f, 1.f}}};
// Eight partials is the most a table may hold: the note renderer keeps a fixed array of eight
// voices and indexes it by partial.
constexpr std::array<Partial, 8> BRASS{{{1.f, 1.f, 1.f},
                                        {2.f, 0.6f, 0.8f},
                                        {3.f, 0.42f, 0.65f},
                                        {4.f, 0.3f, 0.5f},
                                        {5.f, 0.22f, 0.42f},
                                        {6.f, 0.15f, 0.36f},
                                        {7.f, 0.1f, 0.3f},
                                        {8.f, 0.07f, 0.26f}}};
constexpr std::array<Partial, 5> REED{{{1.f, 1.f, 1.f}, {3.f, 0.45f, 1.f}, {5.f, 0.25f, 1.f}, {7.f, 0.13f, 1.f}, {9.f, 0.07f, 1.f}}};
constexpr std::array<Partial, 5> ORGAN{{{1.f, 1.f, 1.f}, {2.f, 0.5f, 1.f}, {3.f, 0.3f, 1.f}, {4.f, 0.22f, 1.f}, {8.f, 0.08f, 1.f}}};
// The seventh partial is the tap of the hammer. With a decay of 0.6 s it fades with a time
// constant of only 0.036 s.
constexpr std::array<Partial, 4> TINE{{{1.f, 1.f, 1.f}, {2.f, 0.22f, 0.6f}, {3.f, 0.08f, 0.4f}, {7.f, 0.2f, 0.06f}}};

// The spans point into tables of static lifetime, so they stay valid after the return; that is why
// SINE is static too.
std::span<const Partial> PartialsOf(SynthWave wave) {
    static constexpr std::array<Partial, 1> SINE{{{1.f, 1.f, 1.f}}};
    switch (wave) {
        case SynthWave::Bell:
            return BELL;
        case SynthWave::Pluck:
            return PLUCK;
        case SynthWave::Triangle:
            return TRIANGLE;
        case SynthWave::Brass:
            return BRASS;
        case SynthWave::Reed:
            return REED;
        case SynthWave::Organ:
            return ORGAN;
        case SynthWave::Tine:
            return TINE;
        case SynthWave::Sine:
            break;
    }
    return SINE;
}

// Level of a step `t` seconds after its start. The release begins at `length` and adds to it, so
// the whole lasts length + release. With an attack of 0.1, a length of 1 and a release of 0.5, the
// level without decay is 0.5 at 0.05 s, 1 at 1 s and 0.5 again at 1.25 s. The parts multiply, so
// an attack cut short by the release does not jump.
float Envelope(float t, float length, float attack, float decay, float release) {
    if (t < 0.f || t > length + release) return 0.f;
    float level = attack > 0.f ? std::min(t / attack, 1.f) : 1.f;
    if (decay > 0.f && t > attack) level *= std::exp(-(t - attack) / decay);
    if (t > length) level *= release > 0.f ? 1.f - (t - length) / release : 0.f;
    return level;
}

/// A smooth random level in 0..1 with about `hertz` turns a second. Over a loop of
/// `frames` its knots wrap round, so it joins itself.
class Swell {
public:
    Swell(std::uint32_t seed, float hertz, std::size_t frames, int sampleRate, bool wrap) {
        const double seconds = static_cast<double>(frames) / sampleRate;
        // Rounded to a whole number so that the knots close evenly over a loop: 2.4 s at 13 Hz is
        // 31.2, so 31 knots. There is at least one, which on a loop gives a constant level.
        const auto knots = static_cast<std::size_t>(std::max(1.0, std::round(seconds * std::max(hertz, 0.01f))));
        spacing_ = static_cast<double>(frames) / static_cast<double>(knots);
        // Unsigned multiplication wraps by definition, so neighbouring seeds start the generator
        // far apart on every platform.
        std::minstd_rand random(seed * 2654435761u + 17u);
        std::uniform_real_distribution<float> level(0.f, 1.f);
        // Without wrapping, two spare knots give the last frames a neighbour of their own instead
        // of the first value again.
        values_.resize(knots + (wrap ? 0 : 2));
        for (float& value : values_) value = level(random);
    }

    // `frames` must not have been 0, as the spacing is a divisor; the noise renderer returns early
    // in that case.
    float At(std::size_t frame) const {
        const double position = static_cast<double>(frame) / spacing_;
        const auto knot = static_cast<std::size_t>(position);
        const float along = static_cast<float>(position - static_cast<double>(knot));
        // Eases in and out of each knot, so the level has no corners: a quarter of the way along
        // gives 0.156 instead of 0.25.
        const float smooth = along * along * (3.f - 2.f * along);
        const float a = values_[knot % values_.size()];
        const float b = values_[(knot + 1) % values_.size()];
        return a + (b - a) * smooth;
    }

private:
    double spacing_ = 1.0;
    std::vector<float> values_;
};

}  // namespace

// The visitor for the step variant, with one overload for each kind of step. All of them add to
// the same buffer, which starts at zero.
class SoundSynth::Render {
public:
    Render(const SoundSynth& synth, std::size_t frames)
        : synth_(synth), channels_(synth.channels_), samples_(frames * static_cast<std::size_t>(synth.channels_)) {}

    void operator()(const SynthNote& note);
    void operator()(const SynthNoise& noise);
    void operator()(const SynthLayer& layer);
    std::vector<float>& Samples() { return samples_; }

private:
    static Pan PanOf(float pan);
    void Mix(std::size_t frame, float value, const Pan& pan) {
        const std::size_t at = frame * static_cast<std::size_t>(channels_);
        // Reach sizes the buffer for every step that is added, so this is a bound, not a way to
        // trim: a frame past the end is dropped.
        if (at + static_cast<std::size_t>(channels_) > samples_.size()) return;
        // A mono synth ignores panning altogether.
        if (channels_ == 1) {
            samples_[at] += value;
            return;
        }
        samples_[at] += value * pan.left;
        samples_[at + 1] += value * pan.right;
    }
    void MixMono(std::size_t first, std::span<const float> mono, float pan) {
        const Pan gains = PanOf(pan);
        for (std::size_t i = 0; i < mono.size(); ++i) Mix(first + i, mono[i], gains);
    }

    const SoundSynth& synth_;
    int channels_;
    std::vector<float> samples_;
};

// `extent_` is set from `frames_`, so `frames_` has to stay declared before it in the class.
// Negative lengths become 0 and channel counts are held to 1 or 2.
SoundSynth::SoundSynth(float seconds, int sampleRate, int channels)
    : sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, 2)),
      frames_(static_cast<std::size_t>(std::max(seconds, 0.f) * static_cast<float>(sampleRate))),
      extent_(frames_) {}

// Drops the fraction and takes negative times as 0, so a step with a negative start begins at
// once.
std::size_t SoundSynth::FrameOf(float seconds) const {
    return static_cast<std::size_t>(std::max(seconds, 0.f) * static_cast<float>(sampleRate_));
}

void SoundSynth::Reach(std::size_t frames) {
    extent_ = std::max(extent_, frames);
}

void SoundSynth::Add(const SynthNote& note) {
    // Start and tail are converted separately, exactly as the renderer does it. Converting their
    // sum could round differently and lose a frame.
    Reach(FrameOf(note.start) + FrameOf(note.length + note.release));
    steps_.emplace_back(note);
}

void SoundSynth::Add(const SynthNoise& noise) {
    // A looped step fills the nominal length and no more, so it never stretches the extent.
    if (!noise.loop) Reach(FrameOf(noise.start) + FrameOf(noise.length + noise.release));
    steps_.emplace_back(noise);
}

void SoundSynth::Add(SynthLayer layer) {
    if (!layer.loop) Reach(FrameOf(layer.start) + FrameOf(layer.length));
    steps_.emplace_back(std::move(layer));
}

void SoundSynth::SetReverb(const SynthReverb& reverb) {
    reverb_ = reverb;
    hasReverb_ = true;
}

// A loop keeps its nominal length whatever hangs over. A one-shot grows to its last step, and the
// reverb's tail comes on top: 0.6 s of steps with a 0.4 s tail make 1 s.
std::size_t SoundSynth::Frames() const {
    if (loop_) return frames_;
    return std::max(frames_, extent_ + (hasReverb_ ? FrameOf(reverb_.tail) : 0));
}

// The order matters. Folding comes before the room, so the room also hears what hangs over the
// seam, and the fade follows the offset removal, which would otherwise lift the silent ends off
// zero.
std::vector<float> SoundSynth::RenderUnscaled() const {
    const std::size_t frames = Frames();
    const auto channels = static_cast<std::size_t>(channels_);
    // A loop renders its overhang too, then folds it into the start.
    Render render(*this, loop_ ? std::max(frames, extent_) : frames);
    for (const Step& step : steps_) std::visit(render, step);
    std::vector<float>& samples = render.Samples();
    if (loop_ && frames > 0) {
        // The remainder handles an overhang longer than the loop itself. It is taken over a whole
        // number of frames, so left stays left, and reads lie beyond the part being written.
        for (std::size_t i = frames * channels; i < samples.size(); ++i) samples[i % (frames * channels)] += samples[i];
        samples.resize(frames * channels);
    }
    if (hasReverb_) {
        SynthRoom room(reverb_, sampleRate_, channels_);
        room.Apply(samples, loop_);
    }
    RemoveOffset(samples, frames, channels);
    if (edgeFade_ > 0.f && frames > 1) {
        // Capped at half the sound so that the two ramps never overlap.
        const std::size_t fade = std::min(FrameOf(edgeFade_), frames / 2);
        for (std::size_t i = 0; i < fade; ++i) {
            // Starts at 0, so the very first and last frames are silent. A fade of no frames skips
            // the loop and its division.
            const float level = static_cast<float>(i) / static_cast<float>(fade);
            for (std::size_t c = 0; c < channels; ++c) {
                samples[i * channels + c] *= level;
                samples[(frames - 1 - i) * channels + c] *= level;
            }
        }
    }
    // `samples` is a reference into the renderer, so a plain return would copy the buffer. The
    // renderer ends here and can give it up.
    return std::move(samples);
}

void SoundSynth::RemoveOffset(std::vector<float>& samples, std::size_t frames, std::size_t channels) const {
    if (frames == 0) return;
    for (std::size_t c = 0; c < channels; ++c) {
        if (loop_) {
            // A loop's mean is its offset exactly; taking it off keeps the seam.
            double sum = 0.0;
            for (std::size_t f = 0; f < frames; ++f) sum += samples[f * channels + c];
            const auto mean = static_cast<float>(sum / static_cast<double>(frames));
            for (std::size_t f = 0; f < frames; ++f) samples[f * channels + c] -= mean;
            continue;
        }
        // A blocker a few hertz wide: glides and thumps leave no lasting offset.
        const float keep = 1.f - 2.f * std::numbers::pi_v<float> * 5.f / static_cast<float>(sampleRate_);
        float previousIn = 0.f, previousOut = 0.f;
        for (std::size_t f = 0; f < frames; ++f) {
            float& sample = samples[f * channels + c];
            const float out = sample - previousIn + keep * previousOut;
            // Must be saved before the sample is overwritten, as the next step needs the
            // unfiltered value.
            previousIn = sample;
            previousOut = out;
            sample = out;
        }
    }
}

std::vector<float> SoundSynth::Samples() const {
    std::vector<float> samples = RenderUnscaled();
    // A peak of 0 or less leaves the mix at its own level, and silence is returned as it is
    // because it cannot be scaled.
    if (peak_ <= 0.f) return samples;
    float loudest = 0.f;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0.f) return samples;
    // One factor for both channels keeps the stereo balance. It raises as well as lowers: a
    // loudest sample of 0.5 and a peak of 0.28 give 0.56.
    const float scale = peak_ / loudest;
    for (float& sample : samples) sample *= scale;
    return samples;
}

// Renders the whole sound again on every call, so keep the result if it is needed more than once.
float SoundSynth::Peak() const {
    float loudest = 0.f;
    for (const float sample : Samples()) loudest = std::max(loudest, std::abs(sample));
    return loudest;
}

platform::AudioClipPtr SoundSynth::ToClip(std::string name) const {
    // The function owns a copy of the synth, so the clip may outlive this one, and steps added
    // later do not reach it. The frame count is taken from the same state and so matches what is
    // rendered.
    return platform::AudioClip::Deferred(std::move(name), Frames(), channels_, sampleRate_, [synth = *this] { return synth.Samples(); });
}

SoundSynth::Pan SoundSynth::Render::PanOf(float pan) {
    // Equal-power panning, so a sound keeps its loudness as it moves.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * 0.25f * std::numbers::pi_v<float>;
    // The factor makes both gains 1 in the centre, so a centred sound is as loud as in mono. Hard
    // left gives 1.41 and 0; the squares always add up to 2.
    return {std::cos(angle) * std::numbers::sqrt2_v<float>, std::sin(angle) * std::numbers::sqrt2_v<float>};
}

void SoundSynth::Render::operator()(const SynthNote& note) {
    const int rate = synth_.sampleRate_;
    const std::size_t first = synth_.FrameOf(note.start);
    const std::size_t count = synth_.FrameOf(note.length + note.release);
    const float endHertz = note.endHertz > 0.f ? note.endHertz : note.hertz;
    const std::span<const Partial> partials = PartialsOf(note.wave);
    float sum = 0.f;
    // Dividing by this sum later keeps a note within its amplitude (times the pan gain), however
    // many partials its wave has.
    for (const Partial& partial : partials) sum += partial.amplitude;
    const Pan pan = PanOf(note.pan);
    const double nyquist = 0.5 * rate;
    const bool bends = endHertz != note.hertz || note.vibrato > 0.f;
    // Each partial turns a unit phasor by its step every sample, which costs far less than
    // a sine a sample; a bending note retunes the steps every few samples.
    struct Voice {
        double cosine = 1.0, sine = 0.0;
        double stepCosine = 1.0, stepSine = 0.0;
        double decayStep = 1.0, decayLevel = 1.0;
        bool audible = true;
    };
    std::array<Voice, 8> voices{};
    const auto tune = [&](double hertz) {
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const double frequency = hertz * partials[p].ratio;
            // A partial at or above half the sample rate would fold back as a false lower tone, so
            // it is muted. It keeps turning, ready to return if the note glides down.
            voices[p].audible = frequency < nyquist;
            // Only the step changes, never the phasor itself, so the wave runs on without a jump
            // when a note is retuned.
            voices[p].stepCosine = std::cos(TWO_PI * frequency / rate);
            voices[p].stepSine = std::sin(TWO_PI * frequency / rate);
        }
    };
    const auto pitchAt = [&](float t) {
        // Glides move in pitch, not in hertz, so they sound even.
        const float along = note.length > 0.f ? std::min(t / note.length, 1.f) : 1.f;
        // Half-way through a glide from 140 to 70 Hz this gives 99 Hz, not 105.
        double hertz = note.hertz * std::pow(static_cast<double>(endHertz) / note.hertz, static_cast<double>(along));
        if (note.vibrato > 0.f && t > note.vibratoDelay) {
            // The swing waits for the delay and then takes the same time again to grow: with 0.16
            // s it is full at 0.32 s. Its depth is in semitones each way, so 0.12 is about 0.7 %
            // of the pitch.
            const float grown = note.vibratoDelay > 0.f ? std::min((t - note.vibratoDelay) / note.vibratoDelay, 1.f) : 1.f;
            const double swing = note.vibrato * grown * std::sin(TWO_PI * note.vibratoHertz * (t - note.vibratoDelay));
            hertz *= std::pow(2.0, swing / 12.0);
        }
        return hertz;
    };
    // Needed for steady notes, which are never retuned in the loop.
    tune(note.hertz);
    for (std::size_t p = 0; p < partials.size(); ++p) {
        const double decay = static_cast<double>(note.decay) * partials[p].decayScale;
        // Multiplied in once a sample, this brings the partial to 37 % after its decay time;
        // without decay it stays at 1.
        voices[p].decayStep = decay > 0.0 ? std::exp(-1.0 / (decay * rate)) : 1.0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        if (bends && i % RETUNE_EVERY == 0) tune(pitchAt(t));
        // The decay is passed as 0 because every partial applies its own below; giving it here too
        // would count it twice.
        const float shape = Envelope(t, note.length, note.attack, 0.f, note.release);
        float value = 0.f;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            Voice& voice = voices[p];
            // Kept aside until the sine is updated, because that needs the old cosine. Overwriting
            // it first would make the phasor drift in size.
            const double cosine = voice.cosine * voice.stepCosine - voice.sine * voice.stepSine;
            voice.sine = voice.sine * voice.stepCosine + voice.cosine * voice.stepSine;
            voice.cosine = cosine;
            if (t > note.attack) voice.decayLevel *= voice.decayStep;
            if (voice.audible) value += partials[p].amplitude * static_cast<float>(voice.decayLevel * voice.sine);
        }
        Mix(first + i, note.amplitude * shape * value / sum, pan);
    }
}

void SoundSynth::Render::operator()(const SynthNoise& noise) {
    const int rate = synth_.sampleRate_;
    // A looped noise covers the whole loop from frame 0; its start, length and envelope are not
    // used.
    const std::size_t first = noise.loop ? 0 : synth_.FrameOf(noise.start);
    const std::size_t count = noise.loop ? synth_.frames_ : synth_.FrameOf(noise.length + noise.release);
    if (count == 0) return;
    SynthWhite white(noise.seed);
    std::vector<float> mono(count);
    for (float& sample : mono) sample = white.Next();

    // Keeps the cut below half the sample rate: at 48000 samples a second it is at most 21600 Hz.
    const float topHertz = std::min(noise.highCut, 0.45f * static_cast<float>(rate));
    // A centre picks the ringing band, and `lowCut` then plays no part; without one the noise is
    // only trimmed at the top and bottom.
    if (noise.centre > 0.f) {
        const float endCentre = noise.endCentre > 0.f ? noise.endCentre : noise.centre;
        SynthBand band(noise.centre, noise.resonance, rate);
        SynthOnePole top(topHertz, rate), steeper(topHertz, rate);
        // A looped noise stays on its centre even when an end centre is given, since a glide would
        // not meet its own start at the seam.
        if (noise.loop || endCentre == noise.centre) {
            const auto step = [&](float x) { return steeper.Step(top.Step(band.Step(x))); };
            if (noise.loop)
                SoundSynth::Circular(mono, step);
            else
                for (float& sample : mono) sample = step(sample);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                if (i % RETUNE_EVERY == 0) {
                    const float t = static_cast<float>(i) / static_cast<float>(rate);
                    const float along = noise.length > 0.f ? std::min(t / noise.length, 1.f) : 1.f;
                    // The same even movement in pitch as a note's glide, retuned every few samples
                    // to save work.
                    band.Tune(noise.centre * std::pow(endCentre / noise.centre, along), noise.resonance);
                }
                mono[i] = steeper.Step(top.Step(band.Step(mono[i])));
            }
        }
    } else {
        // One-pole passes: two low-passes for the top, minus the result's own low-passed part for the bottom.
        SynthOnePole top(topHertz, rate), steeper(topHertz, rate);
        SynthOnePole bottom(noise.lowCut, rate);
        // With no low cut the signal skips the bottom filter, so nothing is subtracted.
        const bool cutsBottom = noise.lowCut > 0.f;
        const auto step = [&](float x) {
            const float lowPassed = steeper.Step(top.Step(x));
            return cutsBottom ? lowPassed - bottom.Step(lowPassed) : lowPassed;
        };
        if (noise.loop)
            SoundSynth::Circular(mono, step);
        else
            for (float& sample : mono) sample = step(sample);
    }

    const Swell swell(noise.seed, noise.wobbleHertz, count, rate, noise.loop);
    // Beyond 1 the level could turn negative and flip the noise.
    const float wobble = std::clamp(noise.wobble, 0.f, 1.f);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float level = noise.loop ? 1.f : Envelope(t, noise.length, noise.attack, noise.decay, noise.release);
        // Wobble only lowers the level: 0.35 lets it move between 0.65 and 1.
        if (wobble > 0.f) level *= 1.f - wobble * (1.f - swell.At(i));
        mono[i] *= noise.amplitude * level;
    }
    MixMono(first, mono, noise.pan);
}

void SoundSynth::Render::operator()(const SynthLayer& layer) {
    // A layer without a maker is skipped, as calling an empty function would throw.
    if (!layer.make) return;
    const std::size_t count = layer.loop ? synth_.frames_ : synth_.FrameOf(layer.length);
    // The maker gets zeros to add to and sets its own level, as nothing but the pan is applied
    // afterwards. A looped layer has to join its ends itself.
    std::vector<float> mono(count);
    layer.make(mono, synth_.sampleRate_);
    MixMono(layer.loop ? 0 : synth_.FrameOf(layer.start), mono, layer.pan);
}
