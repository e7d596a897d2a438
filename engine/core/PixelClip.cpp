/*
 * Turns two float corners into a whole-pixel rectangle, rounding each edge by itself so that
 * panels sharing an edge also share a pixel boundary.
 */
#include "engine/core/PixelClip.h"

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

int pixelInt(float v) {
    return static_cast<int>(std::clamp(std::floor(v + 0.5f), -16777216.0f, 16777216.0f));
}

}  // namespace

PixelRect clipInPixels(Vec2 a, Vec2 b, const PixelRect* outer) {
    PixelRect rect;
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return rect;
    rect.x = pixelInt(std::min(a.x, b.x));
    rect.y = pixelInt(std::min(a.y, b.y));
    int right = pixelInt(std::max(a.x, b.x));
    int bottom = pixelInt(std::max(a.y, b.y));
    // Cutting works on edges, not sizes: 10..50 cut by 30..100 gives x 30 and w 20, and rectangles
    // that don't meet end with w or h 0.
    if (outer != nullptr) {
        rect.x = std::max(rect.x, outer->x);
        rect.y = std::max(rect.y, outer->y);
        right = std::min(right, outer->x + outer->w);
        bottom = std::min(bottom, outer->y + outer->h);
    }
    rect.w = std::max(0, right - rect.x);
    rect.h = std::max(0, bottom - rect.y);
    return rect;
}

}  // namespace velk
