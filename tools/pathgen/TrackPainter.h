#pragma once

// Draws the pictures that go with the paths: the 720 x 1280 track picture (a groove along every
// path with a socket at its end) and the overlap pictures (start covers, bridge, tunnel).

#include "TrackBuilder.h"

#include <string>

class TrackPainter {
public:
    // Writes root/track/NAME.png. False with a message in error when it cannot be written.
    static bool paintTrack(const Track& track, const std::string& root, std::string& error);
    // Writes root/IMAGE for a known overlap picture name.
    static bool paintOverlap(const std::string& image, const std::string& root, std::string& error);
};
