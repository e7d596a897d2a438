#pragma once

#include "engine/core/Types.h"

namespace velk {

// A rectangle of whole pixels, from the top-left corner of the target.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect& other) const = default;
};

// The clip of a panel whose opposite corners lie at [a] and [b] in pixels, cut by [outer] when
// there is one. A panel of no real size (a corner NaN or infinite) clips everything away; one far
// beyond any screen is held to 2^24 pixels either way before it becomes an int.
PixelRect clipInPixels(Vec2 a, Vec2 b, const PixelRect* outer);

}  // namespace velk
