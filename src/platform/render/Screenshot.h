#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

/// Writes RGBA pixels, top row first, as a PNG; false with `error` filled when it cannot.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, IVec2 size, std::string& error);

/// Turns rows bottom first (as GL reads them) into rows top first, or back.
void FlipRowsInPlace(std::vector<unsigned char>& rgba, IVec2 size);

}  // namespace platform
