/*
 * Checks wave files by writing them to the temporary directory and reading them back as clips: a
 * float round trip, a hand-built 16-bit file and input that must fail with a useful message. A
 * failed read returns null and describes the cause in the optional error string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/audio/WavFile.h"

namespace platform {
namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("vostrel_audio_" + name)).string();
}

TEST(WavFile, AWrittenMixReadsBackExactly) {
    // Six interleaved samples on two channels make three frames. Exact equality is demanded below,
    // so the file may not round values such as 0.25 to 16-bit steps.
    const std::vector<float> samples{0.f, 0.25f, -0.5f, 1.f, -1.f, 0.125f};
    const std::string path = TempPath("roundtrip.wav");
    ASSERT_TRUE(WavFile::Write(path, samples, 2, 22'050));
    std::string error;
    const AudioClipPtr clip = WavFile::Read(path, &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), "vostrel_audio_roundtrip");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22'050);
    EXPECT_EQ(clip->Frames(), 3u);
    EXPECT_EQ(std::vector<float>(clip->Samples().begin(), clip->Samples().end()), samples);
    std::filesystem::remove(path);
}

TEST(WavFile, ReadsSixteenBitPcmAfterOtherChunks) {
    // Wave files store numbers with the lowest byte first, so these build the bytes the same way
    // on any machine.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::string data = u16(0) + u16(32767) + u16(static_cast<std::uint16_t>(-16384));
    // PCM, one channel, 8000 Hz, 8000 * 2 = 16000 bytes a second, 2 bytes a frame, 16 bits a
    // sample.
    const std::string fmt = u16(1) + u16(1) + u32(8000) + u32(16000) + u16(2) + u16(16);
    // The LIST chunk states 3 bytes but takes up 4, as odd chunks are padded to an even length. A
    // reader that skips only 3 would miss "fmt ".
    const std::string body = "WAVE" + std::string("LIST") + u32(3) + "abc" + '\0' + "fmt " + u32(16) + fmt + "data" + u32(6) + data;
    const std::string path = TempPath("pcm16.wav");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << "RIFF" << u32(static_cast<std::uint32_t>(body.size())) << body;

    const AudioClipPtr clip = WavFile::Read(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 8000);
    ASSERT_EQ(clip->Frames(), 3u);
    EXPECT_EQ(clip->Samples()[1], 1.f);
    EXPECT_NEAR(clip->Samples()[2], -0.5f, 1e-4f);
    std::filesystem::remove(path);
}

TEST(WavFile, AFileThatIsNoWaveSaysSoByName) {
    const std::string path = TempPath("text.wav");
    std::ofstream(path) << "just some words, not sound";
    std::string error;
    EXPECT_EQ(WavFile::Read(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_NE(error.find("not a RIFF wave file"), std::string::npos);
    EXPECT_EQ(WavFile::Read(TempPath("absent.wav"), &error), nullptr);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
