#pragma once

// Encoders of the two path file formats, the inverse of PathReader. Used by the path tool and
// by tests that need files of either kind.

#include "level/PathData.h"

#include <string>
#include <vector>

class PathWriter {
public:
    // A key-value document (property-list dictionary) with "lenght", "mapdata" and, when there
    // are overlaps, "overlaps". Coordinates are written with two decimals.
    static std::string toKeyValueDocument(const PathData& data);
    static std::string mapdataText(const std::vector<velk::Vec2>& points);
    static std::string overlapsText(const std::vector<OverlapInfo>& overlaps);

    // The binary form. Coordinates are rounded to 0.1 and clamped to the int16 range, names are
    // cut to 31 bytes; false (with the reason in error) when the path cannot be encoded.
    static bool toBinary(const PathData& data, std::vector<unsigned char>& bytes, std::string& error);
};
