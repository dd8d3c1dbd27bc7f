/*
 * Fixes the byte format of the packet helpers and the contract of their readers. Writers return
 * little-endian bytes, and lists carry a 32-bit count in front. Readers take the packet and an
 * index, which they move past what they read, so values must be read in the order they were
 * appended. A read that does not fit throws std::out_of_range and leaves the index where it was.
 */
#include "core/util/SerializationHelpers.h"

#include <stdexcept>

#include <gtest/gtest.h>

using VOQ::Util::Helpers::SerializationHelpers;
using Bytes = SerializationHelpers::Bytes;

TEST(SerializationHelpers, LittleEndianLayout) {
    // -2 is 0xFFFFFFFE in two's complement, written low byte first; 1.f below has the bits
    // 0x3F800000.
    EXPECT_EQ(SerializationHelpers::IntToBytes(-2), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(SerializationHelpers::FloatToBytes(1.f), (Bytes{0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(SerializationHelpers::Vector3ToBytes({1.f, -2.f, 0.f}), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0}));
    // The constructor takes w first but the bytes hold it last, so the 1 appears in bytes 12 to
    // 15.
    const Bytes rotation = SerializationHelpers::QuaternionToBytes(platform::Quat(1.f, 0.f, 0.f, 0.f));  // w = 1
    EXPECT_EQ(rotation, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F})) << "x y z w";
    EXPECT_EQ(SerializationHelpers::IntListToBytes({}), (Bytes{0, 0, 0, 0}));
    // Four bytes of count and four for each value make 12; 256 is 0x100, so its second byte is the
    // 1.
    EXPECT_EQ(SerializationHelpers::IntListToBytes({1, 256}), (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
}

TEST(SerializationHelpers, ReadsBackInOrderAdvancingTheIndex) {
    Bytes packet = SerializationHelpers::IntToBytes(-123456);
    const auto append = [&packet](const Bytes& more) { packet.insert(packet.end(), more.begin(), more.end()); };
    append(SerializationHelpers::FloatToBytes(0.1f));
    append(SerializationHelpers::Vector3ToBytes({1.5f, -2.25f, 1e30f}));
    append(SerializationHelpers::QuaternionToBytes(platform::Quat(0.5f, -0.5f, 0.25f, 0.75f)));
    append(SerializationHelpers::IntListToBytes({}));
    append(SerializationHelpers::IntListToBytes({3, -1, 2147483647}));

    int index = 0;
    EXPECT_EQ(SerializationHelpers::BytesToInt(packet, index), -123456);
    EXPECT_EQ(SerializationHelpers::BytesToFloat(packet, index), 0.1f);
    EXPECT_EQ(SerializationHelpers::BytesToVector3(packet, index), platform::Vec3(1.5f, -2.25f, 1e30f));
    // 4 bytes for the int, 4 for the float and 12 for the vector. The rotation then takes 16 and
    // the empty list 4, which gives the 40 below.
    EXPECT_EQ(index, 20);
    EXPECT_EQ(SerializationHelpers::BytesToQuaternion(packet, index), platform::Quat(0.5f, -0.5f, 0.25f, 0.75f));
    EXPECT_TRUE(SerializationHelpers::BytesToIntList(packet, index).empty());
    EXPECT_EQ(index, 40) << "an empty list still takes its count";
    EXPECT_EQ(SerializationHelpers::BytesToIntList(packet, index), (std::vector<std::int32_t>{3, -1, 2147483647}));
    EXPECT_EQ(index, static_cast<int>(packet.size()));
}

TEST(SerializationHelpers, ShortOrHostileInputThrowsAndKeepsTheIndex) {
    const Bytes three{1, 2, 3};
    // The count reads as 2147483647. Four times that does not fit in 32 bits, so a length check
    // that multiplied in int could not be relied on to reject it.
    const Bytes hugeCount{0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    const Bytes negativeCount{0xFF, 0xFF, 0xFF, 0xFF};
    // Announces two values but holds one.
    const Bytes shortList{2, 0, 0, 0, 1, 0, 0, 0};
    const Bytes eight(8, 0);
    // Holds the bytes by reference, so the buffers above must outlive the table. Index 5 of eight
    // bytes leaves three, one too few for a float.
    struct Case {
        const char* what;
        const Bytes& bytes;
        int index;
        // The lambdas drop the value read, which gives readers with different return types one
        // signature.
        std::function<void(const Bytes&, int&)> read;
    } cases[] = {
        {"int from three bytes", three, 0, [](const Bytes& b, int& i) { SerializationHelpers::BytesToInt(b, i); }},
        {"float past the end", eight, 5, [](const Bytes& b, int& i) { SerializationHelpers::BytesToFloat(b, i); }},
        {"negative index", eight, -4, [](const Bytes& b, int& i) { SerializationHelpers::BytesToInt(b, i); }},
        {"index beyond the end", eight, 100, [](const Bytes& b, int& i) { SerializationHelpers::BytesToInt(b, i); }},
        {"vector from eight bytes", eight, 0, [](const Bytes& b, int& i) { SerializationHelpers::BytesToVector3(b, i); }},
        {"rotation from eight bytes", eight, 0, [](const Bytes& b, int& i) { SerializationHelpers::BytesToQuaternion(b, i); }},
        {"list count beyond the packet", hugeCount, 0, [](const Bytes& b, int& i) { SerializationHelpers::BytesToIntList(b, i); }},
        {"negative list count", negativeCount, 0, [](const Bytes& b, int& i) { SerializationHelpers::BytesToIntList(b, i); }},
        {"list shorter than its count", shortList, 0, [](const Bytes& b, int& i) { SerializationHelpers::BytesToIntList(b, i); }},
    };
    for (const auto& c : cases) {
        // A copy, so the table keeps the starting index for the comparison after the throw.
        int index = c.index;
        EXPECT_THROW(c.read(c.bytes, index), std::out_of_range) << c.what;
        // Matters most for the lists: their count may be read before the values turn out not to
        // fit, and the index must still be at the count and not 4 bytes past it.
        EXPECT_EQ(index, c.index) << c.what;
    }
}
