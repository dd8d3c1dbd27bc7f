#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

bool FitsClip(std::size_t sampleCount, int channels, int sampleRate) {
    return (channels == 1 || channels == 2) && sampleRate > 0 && sampleCount % static_cast<std::size_t>(channels) == 0;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate), id_(NextClipId()) {}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    if (!FitsClip(samples.size(), channels, sampleRate)) return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

AudioClipPtr AudioClip::FromPcm16(std::string name, std::span<const std::int16_t> samples, int channels, int sampleRate) {
    if (!FitsClip(samples.size(), channels, sampleRate)) return nullptr;
    std::vector<float> converted(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) converted[i] = std::max(-1.f, static_cast<float>(samples[i]) / 32767.f);
    return std::make_shared<const AudioClip>(std::move(name), std::move(converted), channels, sampleRate);
}

}  // namespace platform
