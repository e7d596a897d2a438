#pragma once

// The part of a track picture (720 x 1280, y up, centred in the window) that every window shape
// shows whole and nothing of the HUD covers. Windows below an aspect of 1.8 show the full 1280
// rows and at least 711 columns; taller ones show all 720 columns and more rows. The head bar is
// pinned to the window's top, the pause button to its lower-left corner and the skill slots to
// its bottom, just right of the centre; the shortest window brings them furthest in.
// A ball or a hole of a track that leaves this area is cut or hidden on some phone, so the path
// tool refuses such tracks and the content checker reports them.

#include "engine/core/Types.h"

#include <string>
#include <vector>

class PlayArea {
public:
    struct Cover {
        const char* name;
        velk::Rect box;
    };

    static constexpr float kBallSize = 60.0f;  // displayed balls, 60 px across
    // The end-hole pictures (entrance%d.png) the art tool draws, the largest of them.
    static constexpr float kEndHoleSize = 120.0f;

    static velk::Rect visible();
    static const std::vector<Cover>& covers();

    // The box a ball on a step centred at [point] takes.
    static velk::Rect ballBox(const velk::Vec2& point);
    // The box of a [size] picture centred at [centre] and turned by [degrees].
    static velk::Rect turnedBox(const velk::Vec2& centre, const velk::Size& size, float degrees);

    // What is wrong with [box]: "" when it lies in the visible area clear of every cover, else
    // "leaves the screen by 12 px" or "under the head bar".
    static std::string faultOf(const velk::Rect& box);

    // The first ball of a path (points[k] is step k + 1) that leaves the area, as
    // "the ball on step 12 at (700, 640) leaves the screen by 15 px"; "" when none does.
    static std::string ballFault(const std::vector<velk::Vec2>& points);
    // The end hole, turned along the last step as the game shows it; "" when it is in sight.
    static std::string endHoleFault(const std::vector<velk::Vec2>& points, float holeSize = kEndHoleSize);
};
