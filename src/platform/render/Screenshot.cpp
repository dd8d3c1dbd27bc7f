/*
 * Encodes a pixel buffer as a PNG through stb_image_write, whose implementation the define
 * compiles into this unit, and separately reverses row order for callers whose rows start at the
 * bottom.
 */
#include "platform/render/Screenshot.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, const std::vector<unsigned char>& rgba, IVec2 size, std::string& error) {
    // At 4 bytes a pixel, a 2 by 3 image needs at least 24 bytes; surplus bytes pass and are
    // ignored.
    if (size.x <= 0 || size.y <= 0 || rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4) {
        error = path + ": no pixels to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

void FlipRowsInPlace(std::vector<unsigned char>& rgba, IVec2 size) {
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // Stopping at half the height keeps pairs from being swapped back: of 5 rows, 0 trades with 4
    // and 1 with 3, while row 2 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        auto top = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
        auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(size.y - 1 - y));
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(row), bottom);
    }
}

}  // namespace platform
