#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
class AudioDevice;
}

/// A race's sound, written as it is heard: the audio device's loopback mix, rendered after
/// every frame for that frame's length and streamed to a 32-bit float WAV file, so that a
/// long race needs no more memory than one frame of sound.
///
/// The world's device must mix into memory: call `UseLoopback` before the world is made.
class RaceRecording {
public:
    static constexpr int SAMPLE_RATE = 48'000;
    static constexpr int CHANNELS = 2;

    /// Makes the devices opened from now on mix into memory at 48 kHz in stereo.
    static void UseLoopback();

    /// Opens `path` for writing; throws std::runtime_error when it cannot.
    explicit RaceRecording(const std::string& path);
    /// Finishes the file.
    ~RaceRecording();
    RaceRecording(const RaceRecording&) = delete;
    RaceRecording& operator=(const RaceRecording&) = delete;

    /// Mixes the sound of the game time up to `now` seconds, counted from the first
    /// call, and appends it. Throws std::runtime_error when the device does not mix
    /// into memory or the file cannot be written.
    void Record(platform::AudioDevice& device, double now);
    /// Writes the sizes into the header and closes the file; later calls do nothing.
    void Close();

    double Seconds() const { return static_cast<double>(frames_) / SAMPLE_RATE; }

private:
    std::string path_;
    std::ofstream file_;
    std::vector<float> buffer_;
    double start_ = -1.0;
    std::uint64_t frames_ = 0;
};
