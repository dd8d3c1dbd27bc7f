#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A sound held in memory: mono or stereo frames of float samples in -1..1.
/// Immutable once made, so that sources and the output may share it freely.
class AudioClip {
public:
    /// `samples` holds interleaved frames of `channels` (1 or 2) values each.
    /// Null when the channel count, rate or sample count does not fit.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate);
    /// The same from 16-bit signed samples, scaled so that 32767 is 1.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, std::span<const std::int16_t> samples, int channels,
                                                      int sampleRate);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }  ///< frames per second
    std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }  ///< s
    std::span<const float> Samples() const { return samples_; }
    /// Distinct for every clip made in this process; the output caches by it.
    std::uint64_t Id() const { return id_; }

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
