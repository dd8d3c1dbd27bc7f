#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// A sound held in memory: mono or stereo frames of float samples in -1..1.
/// Immutable once made, so that sources and the output may share it freely.
/// A deferred clip knows its length from the start but makes its samples on
/// their first read; only an output reads them, so a sound that is never heard
/// costs nothing to make.
class AudioClip {
public:
    /// `samples` holds interleaved frames of `channels` (1 or 2) values each.
    /// Null when the channel count, rate or sample count does not fit.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate);
    /// The same from 16-bit signed samples, scaled so that 32767 is 1.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, std::span<const std::int16_t> samples, int channels,
                                                      int sampleRate);
    /// A clip of `frames` frames whose samples `make` returns when they are
    /// first read, on whichever thread reads them first. Samples that `make`
    /// returns beyond the length are dropped and missing ones are silent, so
    /// the length never changes. Null when the channel count or rate does not fit.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, std::size_t frames, int channels, int sampleRate,
                                                     std::function<std::vector<float>()> make);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }  ///< frames per second
    std::size_t Frames() const { return frames_; }
    double Length() const { return static_cast<double>(Frames()) / sampleRate_; }  ///< s
    /// Frames() * Channels() values; a deferred clip makes them here the first time.
    std::span<const float> Samples() const;
    /// Distinct for every clip made in this process; the output caches by it.
    std::uint64_t Id() const { return id_; }

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    AudioClip(std::string name, std::size_t frames, int channels, int sampleRate, std::function<std::vector<float>()> make);

private:
    std::string name_;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;  ///< empty once the samples exist
    mutable std::once_flag made_;
    std::size_t frames_;
    int channels_;
    int sampleRate_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
