/*
 * Checks compression, Base64 and zip archives by round trips, size limits and damaged input.
 * Sample supplies repeatable noise that hardly shrinks, so compressed data stays long enough to
 * damage in the middle. The zip tests share a fixture that builds one archive from three entries
 * before each test. Output strings often start with old content, to show whether a call clears
 * them or leaves them alone.
 */
#include "platform/storage/Compression.h"

#include <gtest/gtest.h>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/TemporaryFolder.h"

namespace platform {
namespace {

// Bytes that do not compress to nothing, with every byte value present.
std::string Sample(std::size_t size) {
    std::string bytes(size, '\0');
    // The fixed start value makes Sample return the same bytes for the same size on every run.
    std::uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top eight bits of the state, because the low bits of such a generator repeat
        // in short cycles.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

TEST(Compression, DeflateAndGzipRoundTrip) {
    for (const std::string& input : {std::string(), std::string("lap 1"), Sample(300'000), std::string(1 << 20, 'z')}) {
        std::string bytes;
        std::string error;
        // The cap equals the exact size of the data, so a result that just fits has to be
        // accepted, even at zero bytes.
        ASSERT_TRUE(Inflate(Deflate(input), input.size(), bytes, error)) << error;
        EXPECT_EQ(bytes, input);
        ASSERT_TRUE(Gunzip(Gzip(input), input.size(), bytes, error)) << error;
        EXPECT_EQ(bytes, input);
    }
    // These two bytes open every gzip stream.
    EXPECT_TRUE(Gzip("x").starts_with("\x1f\x8b"));
    EXPECT_LT(Deflate(std::string(1 << 20, 'z')).size(), 10'000u);
}

TEST(Compression, InflateStopsAtTheSizeCap) {
    // Zeros shrink to almost nothing, so a tiny input asks for 8 MiB against a cap of 1 MiB.
    const std::string bomb = Deflate(std::string(8 << 20, '\0'));
    std::string bytes = "stale";
    std::string error;
    EXPECT_FALSE(Inflate(bomb, 1 << 20, bytes, error));
    EXPECT_NE(error.find("more than 1048576 bytes"), std::string::npos) << error;
    // The earlier "stale" must be gone, so a caller that ignores the failure cannot take old data
    // for the result.
    EXPECT_TRUE(bytes.empty());
    // Five bytes are refused at a cap of 4 and accepted at 5, which fixes the limit as inclusive.
    EXPECT_FALSE(Inflate(Deflate("12345"), 4, bytes, error));
    EXPECT_TRUE(Inflate(Deflate("12345"), 5, bytes, error));
    EXPECT_FALSE(Gunzip(Gzip(std::string(4096, 'a')), 4095, bytes, error));
}

TEST(Compression, InflateRefusesBadInput) {
    const std::string good = Deflate(Sample(10'000));
    std::string flipped = good;
    // Flips a single bit halfway through the stream.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    std::string badChecksum = good;
    // The last byte belongs to the checksum that closes the stream, so the data unpacks correctly
    // and only the final comparison can fail.
    badChecksum.back() = static_cast<char>(badChecksum.back() ^ 0x01);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"trailing bytes", good + "extra"},
        {"corrupted body", flipped},
        {"bad checksum", badChecksum},
        {"gzip framing", Gzip("hello")},
        {"not compressed", "plain text, not deflated"},
    };
    for (const auto& [label, input] : cases) {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(Inflate(input, 1 << 20, bytes, error)) << label;
        EXPECT_FALSE(error.empty()) << label;
    }
    std::string bytes;
    std::string error;
    // The two framings are not interchangeable in this direction either: Gunzip refuses what
    // Deflate wrote.
    EXPECT_FALSE(Gunzip(Deflate("hello"), 100, bytes, error));
}

TEST(Compression, Base64MatchesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    // The vectors cover every padding length: one byte left over gives "==", two give "=", three
    // give none. The last pair needs both "+" and "/".
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64Encode(bytes), text);
        std::string decoded = "stale";
        EXPECT_TRUE(Base64Decode(text, decoded)) << text;
        EXPECT_EQ(decoded, bytes);
    }
    const std::string binary = Sample(1000);
    std::string decoded;
    ASSERT_TRUE(Base64Decode(Base64Encode(binary), decoded));
    EXPECT_EQ(decoded, binary);
}

TEST(Compression, Base64DecodeIsStrict) {
    // Covers wrong padding, whitespace, foreign characters, the URL alphabet and text after the
    // padding. "Zh==" is subtler: its first eight bits spell "f", but the unused bits are not
    // zero, so only "Zg==" is the accepted form.
    for (const char* text : {"Zg", "Zg=", "Zg===", "Z", "Zm9v\n", "Zm 9v", " Zm9v", "Zm9v!", "-_8=", "Zm9v=", "Zg==Zg==", "Zh=="}) {
        std::string bytes = "untouched";
        EXPECT_FALSE(Base64Decode(text, bytes)) << text;
        // Unlike Inflate, a failed decode leaves the output as it was.
        EXPECT_EQ(bytes, "untouched") << text;
    }
}

class ZipTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // half-made archive.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(MakeZip(entries_, archive_, error)) << error;
    }

    // One short text, one large entry that hardly compresses, and one empty entry. The size and
    // damage tests depend on the second staying near 200,000 bytes when packed.
    const std::vector<ZipEntry> entries_{
        {"replay.json", "{\"laps\": 12}"},
        {"ghosts/car-3.bin", Sample(200'000)},
        {"empty.txt", ""},
    };
    std::string archive_;
};

TEST_F(ZipTest, ListsAndExtractsWhatWasWritten) {
    std::vector<ZipEntryInfo> listed;
    std::string error;
    ASSERT_TRUE(ListZip(archive_, listed, error)) << error;
    ASSERT_EQ(listed.size(), entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        EXPECT_EQ(listed[i].name, entries_[i].name);
        EXPECT_EQ(listed[i].size, entries_[i].bytes.size());
        std::string bytes;
        ASSERT_TRUE(ExtractZipEntry(archive_, entries_[i].name, 1 << 20, bytes, error)) << error;
        EXPECT_EQ(bytes, entries_[i].bytes);
    }
    EXPECT_TRUE(archive_.starts_with("PK\x03\x04"));
    // The noise takes about 200,000 bytes, which leaves under 10,000 for headers and the other two
    // entries.
    EXPECT_LT(archive_.size(), 210'000u);
}

TEST_F(ZipTest, ArchiveFileGoesThroughTheAtomicWriter) {
    testing::TemporaryFolder folder;
    std::string error;
    ASSERT_TRUE(WriteZipFile(folder / "bundle.zip", entries_, error)) << error;
    std::string bytes;
    ASSERT_TRUE(ReadFile(folder / "bundle.zip", bytes, error));
    // Equal bytes also require that packing the same entries twice gives the same archive, with
    // nothing in it that varies between calls.
    EXPECT_EQ(bytes, archive_);
}

TEST_F(ZipTest, ExtractionRefusesMissingOversizedAndDamagedEntries) {
    std::string bytes;
    std::string error;
    EXPECT_FALSE(ExtractZipEntry(archive_, "absent.json", 1 << 20, bytes, error));
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
    EXPECT_FALSE(ExtractZipEntry(archive_, "REPLAY.JSON", 1 << 20, bytes, error)) << "names are case-sensitive";
    // The cap is one byte below the entry's size of 200,000.
    EXPECT_FALSE(ExtractZipEntry(archive_, "ghosts/car-3.bin", 199'999, bytes, error));
    EXPECT_NE(error.find("199999"), std::string::npos) << error;

    // Damage the middle of the large entry's compressed data.
    std::string damaged = archive_;
    // The first match is the name in the entry's own header, just ahead of its data. Going 100,000
    // bytes further lands about halfway through the packed noise.
    const std::size_t middle = archive_.find("ghosts/car-3.bin") + 100'000;
    damaged[middle] = static_cast<char>(damaged[middle] ^ 0x55);
    EXPECT_FALSE(ExtractZipEntry(damaged, "ghosts/car-3.bin", 1 << 20, bytes, error));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(ZipTest, BadArchivesAndBadNamesAreRefused) {
    std::vector<ZipEntryInfo> listed;
    std::string error;
    // The last input lacks its final 10 bytes, which cuts into the closing record that a reader
    // needs to find the list of entries.
    for (const std::string& input : {std::string(), std::string("not a zip at all"), archive_.substr(0, archive_.size() - 10)}) {
        EXPECT_FALSE(ListZip(input, listed, error)) << input.size();
        EXPECT_TRUE(listed.empty());
    }
    std::string archive;
    // Entries are extracted by name, so two with the same name could not be told apart.
    EXPECT_FALSE(MakeZip({{"a.txt", "1"}, {"a.txt", "2"}}, archive, error));
    EXPECT_NE(error.find("a.txt"), std::string::npos) << error;
    EXPECT_FALSE(MakeZip({{"", "1"}}, archive, error));
}

}  // namespace
}  // namespace platform
