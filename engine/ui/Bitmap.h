#pragma once

// A picture in memory: 32-bit RGBA pixels (bytes R, G, B, A), rows from the top, each row
// exactly width * 4 bytes. What decoders and font rasterisers hand over and textures keep.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velk {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Bitmap() = default;
    // Transparent black pixels of the given size (sizes below 0 count as 0).
    Bitmap(int w, int h)
        : width(w > 0 ? w : 0),
          height(h > 0 ? h : 0),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {}

    bool isEmpty() const { return width <= 0 || height <= 0; }
    int getPitch() const { return width * 4; }
    uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(getPitch()); }
    const uint8_t* row(int y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(getPitch());
    }
};

}  // namespace velk
