#pragma once

// Little-endian encodings of the numbers inside network messages: floats as IEEE 754
// single precision, integers as 32-bit two's complement, vectors as x y z, rotations as
// x y z w, and integer lists as a count followed by the values.
//
// The readers take the read position by reference and advance it past what they read.
// A read that would run past the end of the bytes (or a negative position or count)
// throws std::out_of_range and leaves the position where it was, so a short or hostile
// packet is refused rather than read beyond its end.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"

namespace VOQ::Util::Helpers {

class SerializationHelpers {
public:
    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    static Bytes IntToBytes(std::int32_t value);
    static Bytes FloatToBytes(float value);
    static Bytes Vector3ToBytes(const platform::Vec3& vector3);
    static Bytes QuaternionToBytes(const platform::Quat& quaternion);
    static Bytes IntListToBytes(const std::vector<std::int32_t>& list);

    static std::int32_t BytesToInt(ByteView byteArray, int& index);
    static float BytesToFloat(ByteView byteArray, int& index);
    static platform::Vec3 BytesToVector3(ByteView byteArray, int& index);
    static platform::Quat BytesToQuaternion(ByteView byteArray, int& index);
    static std::vector<std::int32_t> BytesToIntList(ByteView byteArray, int& index);
};

}  // namespace VOQ::Util::Helpers
