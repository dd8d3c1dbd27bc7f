/*
 * Converts between wave files and audio clips. Read loads the whole file, Parse walks its chunks
 * until it meets the samples, and Decode turns them into a clip using the format noted on the way,
 * so fmt has to come before data. Write builds the complete file in memory and saves it in one go.
 * Float samples are copied byte for byte in both directions, which relies on a little-endian
 * machine.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;

std::uint32_t ReadU32(const unsigned char* p) {
    // The top byte is widened before the shift, because a byte of 128 or more shifted by 24 does
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

struct WavFormat {
    std::uint16_t format = 0;
    // Zero stands for "no fmt chunk read yet" in Parse.
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t bits = 0;
};

// Both branches round the sample count down, so stray bytes at the end are dropped: 7 bytes of
// 16-bit data give 3 samples. An unknown format and a clip that could not be made end in the same
// error.
AudioClipPtr Decode(const std::string& name, const WavFormat& format, const unsigned char* data, std::size_t size, std::string& error) {
    if (format.format == FORMAT_PCM && format.bits == 16) {
        std::vector<std::int16_t> samples(size / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
        if (auto clip = AudioClip::FromPcm16(name, samples, format.channels, static_cast<int>(format.sampleRate))) return clip;
    } else if (format.format == FORMAT_FLOAT && format.bits == 32) {
        std::vector<float> samples(size / 4);
        // Copied rather than cast, since the bytes need not be aligned for float.
        std::memcpy(samples.data(), data, samples.size() * 4);
        if (auto clip = AudioClip::FromSamples(name, std::move(samples), format.channels, static_cast<int>(format.sampleRate))) return clip;
    }
    error = "unsupported sample format (16-bit integer or 32-bit float, mono or stereo)";
    return nullptr;
}

AudioClipPtr Parse(const std::string& name, const std::vector<unsigned char>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF wave file";
        return nullptr;
    }
    WavFormat format;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        // A chunk that claims more than is left is cut at the end of the file, so a truncated
        // recording still yields the samples it has.
        const std::size_t size = std::min<std::size_t>(ReadU32(chunk + 4), bytes.size() - at - 8);
        // The fields read below end 16 bytes into the chunk's body, hence the minimum size. A
        // longer fmt chunk is accepted and its extra bytes are ignored.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16)
            format = {ReadU16(chunk + 8), ReadU16(chunk + 10), ReadU32(chunk + 12), ReadU16(chunk + 22)};
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (format.channels == 0) {
                error = "data chunk before the fmt chunk";
                return nullptr;
            }
            return Decode(name, format, chunk + 8, size, error);
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    error = "no data chunk";
    return nullptr;
}

}  // namespace

AudioClipPtr WavFile::Read(const std::string& path, std::string* error) {
    std::string problem;
    std::ifstream in(path, std::ios::binary);
    AudioClipPtr clip;
    if (!in)
        problem = "cannot be opened";
    else
        clip = Parse(std::filesystem::path(path).stem().string(), {std::istreambuf_iterator<char>(in), {}}, problem);
    if (!clip && error) *error = path + ": " + problem;
    return clip;
}

bool WavFile::Write(const std::string& path, std::span<const float> samples, int channels, int sampleRate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 4);
    std::vector<unsigned char> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts everything after the first 8 bytes: 4 for the WAVE tag, 24 for the fmt chunk, 8 for
    // the data header, then the samples. For 100 samples that is 436, in a file of 444 bytes.
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, FORMAT_FLOAT);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * 4));
    PutU16(out, static_cast<std::uint16_t>(channels * 4));
    PutU16(out, 32);
    PutTag(out, "data");
    PutU32(out, dataSize);
    const auto* raw = reinterpret_cast<const unsigned char*>(samples.data());
    out.insert(out.end(), raw, raw + dataSize);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A failed open leaves the stream in a failed state, so that case returns false here too.
    return static_cast<bool>(file);
}

}  // namespace platform
