#include "harness/RaceRecording.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

#include "platform/audio/AudioDevice.h"

namespace {

constexpr std::uint16_t FORMAT_FLOAT = 3;
// RIFF, an 18-byte fmt chunk (float formats carry the extension size), fact and data.
constexpr std::uint32_t HEADER_BYTES = 12 + 8 + 18 + 8 + 4 + 8;

void PutU32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}
void PutU16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

/// The header of a float wave file whose sample data is `dataBytes` long.
void WriteHeader(std::ofstream& out, std::uint32_t dataBytes) {
    constexpr int channels = RaceRecording::CHANNELS;
    constexpr int rate = RaceRecording::SAMPLE_RATE;
    out.write("RIFF", 4);
    PutU32(out, HEADER_BYTES - 8 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 18);
    PutU16(out, FORMAT_FLOAT);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 4);
    PutU16(out, channels * 4);
    PutU16(out, 32);
    PutU16(out, 0);
    out.write("fact", 4);
    PutU32(out, 4);
    PutU32(out, dataBytes / (channels * 4));
    out.write("data", 4);
    PutU32(out, dataBytes);
}

}  // namespace

void RaceRecording::UseLoopback() {
    platform::AudioSettings settings = platform::AudioDevice::DefaultSettings();
    settings.mode = platform::AudioOutputMode::Loopback;
    settings.sampleRate = SAMPLE_RATE;
    settings.channels = CHANNELS;
    platform::AudioDevice::SetDefaultSettings(settings);
}

RaceRecording::RaceRecording(const std::string& path) : path_(path), file_(path, std::ios::binary | std::ios::trunc) {
    if (!file_) throw std::runtime_error("cannot write the sound to " + path);
    WriteHeader(file_, 0);
}

RaceRecording::~RaceRecording() {
    Close();
}

void RaceRecording::Record(platform::AudioDevice& device, double now) {
    if (!file_.is_open()) return;
    if (start_ < 0.0) start_ = now;
    // Frames are counted from the start so that rounding never drifts over a long race.
    const auto due = static_cast<std::uint64_t>(std::llround((now - start_) * SAMPLE_RATE));
    if (due <= frames_) return;
    buffer_.resize(static_cast<std::size_t>(due - frames_) * CHANNELS);
    if (device.OutputChannels() != CHANNELS || device.OutputSampleRate() != SAMPLE_RATE || !device.Render(buffer_))
        throw std::runtime_error("the sound device does not mix into memory at 48 kHz in stereo, so no sound can be recorded");
    file_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size() * sizeof(float)));
    if (!file_) throw std::runtime_error("cannot write the sound to " + path_);
    frames_ = due;
}

void RaceRecording::Close() {
    if (!file_.is_open()) return;
    const std::uint64_t bytes = frames_ * CHANNELS * sizeof(float);
    // A RIFF file counts its sizes in 32 bits; a longer recording keeps its samples
    // with the largest size the header can say.
    const auto dataBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu - HEADER_BYTES));
    file_.seekp(0);
    WriteHeader(file_, dataBytes);
    file_.close();
}
