/*
 * Turns numbers into little-endian bytes and back by way of 32-bit words. The writers build a
 * fresh byte vector through the append helpers, while the readers check the range, assemble words
 * by shifting and only then move the caller's index. Since a successful read leaves the index at
 * the next field, reads made in the order of the writes walk a whole message with one variable.
 * Nothing is kept between calls.
 */
#include "core/util/SerializationHelpers.h"

#include <bit>
#include <stdexcept>

#include "platform/base/Format.h"

namespace VOQ::Util::Helpers {
namespace {

constexpr std::size_t WORD = 4;

// Shifting fixes the byte order whatever the host's own is: 0x01020304 goes out as 04 03 02 01.
void Append(SerializationHelpers::Bytes& out, std::uint32_t bits) {
    for (std::size_t i = 0; i < WORD; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void AppendFloat(SerializationHelpers::Bytes& out, float value) {
    Append(out, std::bit_cast<std::uint32_t>(value));
}

// Throws unless `count` bytes are there from `index` on.
void Require(SerializationHelpers::ByteView bytes, long long index, long long count) {
    // The count is compared with the bytes left, rather than index + count with the size, so the
    // sum cannot overflow. Of 10 bytes, index 8 with count 4 throws because 4 > 2, while index 10
    // with count 0 passes.
    if (index < 0 || count < 0 || index > static_cast<long long>(bytes.size()) || count > static_cast<long long>(bytes.size()) - index)
        throw std::out_of_range(platform::Format("Reading {0} bytes at {1} of {2}", count, index, bytes.size()));
}

// Does no range check of its own; callers run Require over the bytes first.
std::uint32_t WordAt(SerializationHelpers::ByteView bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < WORD; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return bits;
}

// Reads `words` words from `index`, then advances it: all or nothing.
template <std::size_t N>
std::array<std::uint32_t, N> Words(SerializationHelpers::ByteView bytes, int& index) {
    // Throws before the index is touched, so a three-word read with only 8 bytes left consumes
    // nothing.
    Require(bytes, index, static_cast<long long>(N * WORD));
    std::array<std::uint32_t, N> words{};
    for (std::size_t i = 0; i < N; ++i) words[i] = WordAt(bytes, static_cast<std::size_t>(index) + i * WORD);
    index += static_cast<int>(N * WORD);
    return words;
}

}  // namespace

SerializationHelpers::Bytes SerializationHelpers::IntToBytes(std::int32_t value) {
    Bytes out;
    Append(out, static_cast<std::uint32_t>(value));
    return out;
}

SerializationHelpers::Bytes SerializationHelpers::FloatToBytes(float value) {
    Bytes out;
    AppendFloat(out, value);
    return out;
}

SerializationHelpers::Bytes SerializationHelpers::Vector3ToBytes(const platform::Vec3& vector3) {
    Bytes out;
    for (int i = 0; i < 3; ++i) AppendFloat(out, vector3[i]);
    return out;
}

SerializationHelpers::Bytes SerializationHelpers::QuaternionToBytes(const platform::Quat& quaternion) {
    Bytes out;
    for (float component : {quaternion.x, quaternion.y, quaternion.z, quaternion.w}) AppendFloat(out, component);
    return out;
}

SerializationHelpers::Bytes SerializationHelpers::IntListToBytes(const std::vector<std::int32_t>& list) {
    Bytes out;
    // One word for the count and one per value: three values take 16 bytes.
    out.reserve(WORD * (list.size() + 1));
    Append(out, static_cast<std::uint32_t>(list.size()));
    for (std::int32_t value : list) Append(out, static_cast<std::uint32_t>(value));
    return out;
}

std::int32_t SerializationHelpers::BytesToInt(ByteView byteArray, int& index) {
    return static_cast<std::int32_t>(Words<1>(byteArray, index)[0]);
}

float SerializationHelpers::BytesToFloat(ByteView byteArray, int& index) {
    return std::bit_cast<float>(Words<1>(byteArray, index)[0]);
}

platform::Vec3 SerializationHelpers::BytesToVector3(ByteView byteArray, int& index) {
    const auto w = Words<3>(byteArray, index);
    return platform::Vec3(std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2]));
}

platform::Quat SerializationHelpers::BytesToQuaternion(ByteView byteArray, int& index) {
    const auto w = Words<4>(byteArray, index);
    // glm's constructor takes w first.
    return platform::Quat(std::bit_cast<float>(w[3]), std::bit_cast<float>(w[0]), std::bit_cast<float>(w[1]), std::bit_cast<float>(w[2]));
}

std::vector<std::int32_t> SerializationHelpers::BytesToIntList(ByteView byteArray, int& index) {
    Require(byteArray, index, WORD);
    // Read without moving the index, since the values behind the count may still turn out to be
    // missing.
    const auto count = static_cast<std::int32_t>(WordAt(byteArray, static_cast<std::size_t>(index)));
    // The count is checked against the bytes that remain before anything is allocated.
    Require(byteArray, static_cast<long long>(index) + WORD, static_cast<long long>(count) * static_cast<long long>(WORD));
    // The count cannot be negative here: -1 would have asked Require for -4 bytes and thrown.
    std::vector<std::int32_t> list(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = static_cast<std::int32_t>(WordAt(byteArray, static_cast<std::size_t>(index) + WORD * (i + 1)));
    // Moves past the count and the values together: 16 bytes for three values, 4 for an empty
    // list.
    index += static_cast<int>(WORD * (list.size() + 1));
    return list;
}

}  // namespace VOQ::Util::Helpers
