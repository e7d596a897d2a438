#pragma once

// Reads a track description (one or more paths made of curve segments, overlap sprites on step
// ranges, shooter positions), samples every path at one design pixel per step and checks the
// geometry the chain relies on.
//
// Description lines ("#" starts a comment; angles in degrees, counter-clockwise, 0 = +x):
//   track NAME                 picture "track/NAME.png"
//   shooter X Y                a shooter position (several allowed)
//   length N                   intended length of the current path (refused when off by > 5 %)
//   path NAME                  starts a path written as "path/NAME.xml" and "path/NAME.dat"
//   start X Y HEADING          first point and direction of the current path
//   line L                     straight on for L pixels
//   to X Y                     straight to a point
//   arc R DEGREES              circular arc of radius R, turning left for positive degrees
//   bezier X1 Y1 X2 Y2 X3 Y3   cubic Bezier from the current point
//   catmull X Y [X Y ...]      Catmull-Rom spline through the points, leaving along the heading
//   rounded R X Y [X Y ...]    straight through the points, every corner between them turned on
//                              an arc of radius R; the path ends at the last point
//   spiral CX CY DEGREES R1 [K] spiral about (CX, CY) from the current point, radius changing
//                              linearly to R1, swept by DEGREES; K stretches it vertically
//   overlap IMAGE FROM TO      an overlap sprite over steps FROM..TO, centred on their box
//   overlapat IMAGE X Y FROM TO  the same at a given position

#include "level/PathData.h"

#include <string>
#include <vector>

struct TrackPath {
    std::string name;                 // "t11a": written as path/t11a.xml and path/t11a.dat
    int expectedLength = 0;           // 0: not given
    std::vector<velk::Vec2> outline;  // dense polyline before resampling
    PathData data;
};

struct Track {
    std::string name;  // "t11": picture track/t11.png
    std::vector<velk::Vec2> shooters;
    std::vector<TrackPath> paths;
};

class TrackBuilder {
public:
    // Parses and samples; errors name file:line. False when the description cannot be built.
    static bool build(const std::string& text, const std::string& fileName, Track& track,
                      std::vector<std::string>& errors);

    // Geometry checks of a built track; errors make the track unusable, warnings are advice.
    static void check(const Track& track, std::vector<std::string>& errors,
                      std::vector<std::string>& warnings);

    // Points every `spacing` pixels of arc length along a dense polyline, the first at its start.
    static std::vector<velk::Vec2> resample(const std::vector<velk::Vec2>& outline, float spacing);

    // Size of the overlap pictures the tool draws, by image name; (0, 0) when unknown.
    static velk::Size overlapImageSize(const std::string& image);
};
