#pragma once

// The local social network for the tests, and pictures that its people can wear.

#include <string>

#include "server/LocalSocialNetwork.h"

namespace social_testing {

using LoopbackSocialNetwork = server::LocalSocialNetwork;

inline std::string SmallPicture() {
    return server::LocalSocialNetwork::SmallPicture();
}
/// A 2048x1 PNG: small to send, too wide to take.
inline std::string WidePicture() {
    static const unsigned char BYTES[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x08\x00\x00\x00\x00\x01\x08\x06\x00\x00\x00\x4a\x14"
        "\x4e\xf2\x00\x00\x00\x25\x49\x44\x41\x54\x78\x9c\xed\xc3\x01\x09\x00\x00\x08\x03\x30\xe3\x18\xc7\xd8\x6f\xa5\x39\x84\x0d\x56"
        "\x99\x5e\x55\x55\x55\x55\x55\x55\x55\xf5\xf7\x03\x01\xe9\xf9\x00\xca\x29\x43\xda\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
        "\x82";
    return std::string(reinterpret_cast<const char*>(BYTES), sizeof BYTES - 1);
}

}  // namespace social_testing
