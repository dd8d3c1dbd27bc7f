/*
 * Builds sounds as shared, constant clips, from samples given up front or from a function run on
 * first read. The factories check their arguments before constructing and return null when these
 * do not fit. A deferred clip runs its maker under a once flag, so threads reading at the same
 * moment share one result.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

#include "platform/base/Log.h"

namespace platform {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

bool FitsClip(std::size_t sampleCount, int channels, int sampleRate) {
    // The channel test comes first and short-circuits, so the remainder is never taken by zero.
    // Five stereo samples fail, as 5 % 2 leaves 1.
    return (channels == 1 || channels == 2) && sampleRate > 0 && sampleCount % static_cast<std::size_t>(channels) == 0;
}

}  // namespace

// frames_ is counted from the member, as the parameter has been moved from by then; this relies on
// samples_ being declared before frames_.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(channels > 0 ? samples_.size() / static_cast<std::size_t>(channels) : 0),
      channels_(channels),
      sampleRate_(sampleRate),
      id_(NextClipId()) {}

AudioClip::AudioClip(std::string name, std::size_t frames, int channels, int sampleRate, std::function<std::vector<float>()> make)
    : name_(std::move(name)), make_(std::move(make)), frames_(frames), channels_(channels), sampleRate_(sampleRate), id_(NextClipId()) {}

std::span<const float> AudioClip::Samples() const {
    std::call_once(made_, [this] {
        if (!make_) return;
        // If the maker throws, the once flag stays unset and make_ is kept, so the next read tries
        // again.
        samples_ = make_();
        make_ = nullptr;
        const std::size_t expected = frames_ * static_cast<std::size_t>(channels_);
        if (samples_.size() != expected) {
            Log::Error("AudioClip: the sound '" + name_ + "' was made with " + std::to_string(samples_.size()) + " samples instead of " +
                       std::to_string(expected));
            samples_.resize(expected, 0.f);
        }
    });
    return samples_;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    if (!FitsClip(samples.size(), channels, sampleRate)) return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

AudioClipPtr AudioClip::Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                                 std::function<std::vector<float>()> make) {
    // Zero samples divide evenly, so this checks just the channel count and rate.
    if (!make || !FitsClip(0, channels, sampleRate)) return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), frames, channels, sampleRate, std::move(make));
}

AudioClipPtr AudioClip::FromPcm16(std::string name, std::span<const std::int16_t> samples, int channels, int sampleRate) {
    if (!FitsClip(samples.size(), channels, sampleRate)) return nullptr;
    std::vector<float> converted(samples.size());
    // -32768 / 32767 is slightly below -1, so the lower end is clamped; 32767 gives exactly 1.
    for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = std::max(-1.f, static_cast<float>(samples[i]) / 32767.f);
    return std::make_shared<const AudioClip>(std::move(name), std::move(converted), channels, sampleRate);
}

}  // namespace platform
