#pragma once

// Fuzzing of the room wire as both ends meet it: the client's and the server's message
// decoders and the opening of sealed packets.
//
// An input is [mode][payload]; the mode byte picks what the payload goes through:
//   0  the server's decoder of client messages
//   1  the client's decoder of server messages
//   2  opening under a fixed key, then both decoders on what opens
//   3  sealing, opening and a tampered copy that must not open
// A message that decodes must encode to bytes that decode to the same encoding again.

#include "fuzz/FuzzTarget.h"

namespace fuzz {

inline constexpr int MODES = 4;

}  // namespace fuzz
