/*
 * Checks that the balls and the end hole of a path stay on the screen and clear of the HUD, and
 * words the first fault found. Each check builds a box around its object and passes it to faultOf,
 * which tests the screen edges before the covers. An empty string means no fault. Boxes are placed
 * by their lower left corner, with y growing upwards.
 */
#include "level/PlayArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Track columns the narrowest window (711 px at an aspect of 1.8) leaves out on each side.
constexpr float kSideCut = (720.0f - 711.0f) / 2.0f;
// Less than this is antialiasing, not a cut.
constexpr float kTolerance = 0.5f;

}  // namespace

// The side cut is 4.5, so x runs from 4.5 to 715.5.
velk::Rect PlayArea::visible() { return {kSideCut, 0.0f, 720.0f - 2.0f * kSideCut, 1280.0f}; }

const std::vector<PlayArea::Cover>& PlayArea::covers() {
    // The layout's HUD in a 711 x 1280 window: head bar 150 tall, pause button 88 square, two
    // skill slots of 120 x 130 from 5 px right of the centre.
    static const std::vector<Cover> parts = {
        {"the head bar", {0.0f, 1130.0f, 720.0f, 150.0f}},
        {"the pause button", {kSideCut, 0.0f, 88.0f, 88.0f}},
        {"the skill slots", {305.0f, 0.0f, 240.0f, 130.0f}},
    };
    return parts;
}

velk::Rect PlayArea::ballBox(const velk::Vec2& point) {
    return {point.x - kBallSize / 2, point.y - kBallSize / 2, kBallSize, kBallSize};
}

// Gives the upright box that encloses the turned rectangle. The absolute sine and cosine make it
// hold for any angle: 100 x 100 at 45 degrees needs about 141.4 each way.
velk::Rect PlayArea::turnedBox(const velk::Vec2& centre, const velk::Size& size, float degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::fabs(std::cos(a)));
    const float s = static_cast<float>(std::fabs(std::sin(a)));
    const float w = size.width * c + size.height * s;
    const float h = size.width * s + size.height * c;
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

std::string PlayArea::faultOf(const velk::Rect& box) {
    const velk::Rect screen = visible();
    // The largest overhang of the four sides, negative when the box lies inside. A right edge at
    // 717 gives 1.5, reported as 2 px; one at 716 gives 0.5 and passes.
    const float out = std::max({screen.getMinX() - box.getMinX(), box.getMaxX() - screen.getMaxX(),
                                screen.getMinY() - box.getMinY(), box.getMaxY() - screen.getMaxY()});
    if (out > kTolerance) {
        char text[64];
        std::snprintf(text, sizeof text, "leaves the screen by %.0f px", std::ceil(out));
        return text;
    }
    for (const Cover& cover : covers()) {
        const float across =
            std::min(box.getMaxX(), cover.box.getMaxX()) - std::max(box.getMinX(), cover.box.getMinX());
        const float up =
            std::min(box.getMaxY(), cover.box.getMaxY()) - std::max(box.getMinY(), cover.box.getMinY());
        // Both overlaps must exceed the tolerance, since a negative one means a gap in that
        // direction.
        if (across > kTolerance && up > kTolerance) return std::string("under ") + cover.name;
    }
    return "";
}

std::string PlayArea::ballFault(const std::vector<velk::Vec2>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string fault = faultOf(ballBox(points[i]));
        if (fault.empty()) continue;
        char text[96];
        std::snprintf(text, sizeof text, "the ball on step %zu at (%.0f, %.0f) ", i + 1, points[i].x,
                      points[i].y);
        return text + fault;
    }
    return "";
}

std::string PlayArea::endHoleFault(const std::vector<velk::Vec2>& points, float holeSize) {
    if (points.size() < 2) return "";
    // The hole sits on the last point but one, and the last point only gives its direction. A path
    // going straight down there gives a turn of 0, one going right gives -90.
    const velk::Vec2 end = points[points.size() - 2];
    const velk::Vec2 towards = points.back() - end;
    const float turn = std::atan2(-towards.x, -towards.y) * 180.0f / 3.14159265f;
    const std::string fault = faultOf(turnedBox(end, velk::Size(holeSize, holeSize), turn));
    if (fault.empty()) return "";
    char text[64];
    std::snprintf(text, sizeof text, "the end hole at (%.0f, %.0f) ", end.x, end.y);
    return text + fault;
}
