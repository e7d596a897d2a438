#pragma once

// What a path file holds once decoded: the points of steps 1..N and the overlap sprites in file
// order. Readers and the path tool share it; the line turns it into a CurveInfo and sprites.

#include "engine/core/Types.h"

#include <string>
#include <vector>

struct OverlapInfo {
    std::string image;       // image file of the sprite
    velk::Vec2 position;     // in the line's space
    float depth = 0.0f;      // 200 for key-value documents, 0 for binary files
    float rotation = 0.0f;   // degrees, clockwise
    std::vector<int> steps;  // steps drawn under the sprite
};

struct PathData {
    bool hasCurve = false;           // false: the file gave no curve at all
    int length = 0;                  // the declared length, not necessarily points.size()
    std::vector<velk::Vec2> points;  // points[k] is step k + 1
    std::vector<OverlapInfo> overlaps;
};
