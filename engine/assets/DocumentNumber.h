#pragma once

// Numbers that documents give for sizes, positions, counts, angles and times (layouts,
// animations, particles, path files) are outside input: a 1e30 reaches a float-to-int cast, a
// size of a billion pixels an allocation. Each such number passes through held(): a finite
// number inside its range is kept; one outside is clamped to the range and a number that is not
// finite gives the fallback, each with one log line naming the file, the place and the field.

#include <string_view>

namespace velk {

class DocumentNumber {
public:
    struct Range {
        double lowest;
        double highest;
    };

    // Design pixels: the design is 720 x 1280, so these leave room for any real layout.
    static constexpr Range kCoordinate{-100000.0, 100000.0};
    static constexpr Range kSize{0.0, 100000.0};
    static constexpr Range kScale{-1000.0, 1000.0};
    // Degrees; a hundred turns either way.
    static constexpr Range kAngle{-36000.0, 36000.0};
    static constexpr Range kSeconds{0.0, 3600.0};
    static constexpr Range kCount{0.0, 10000.0};
    // Anchors and other fractions of a size; a little beyond 0..1 is a real design choice.
    static constexpr Range kFraction{-100.0, 100.0};

    // `where` names the file and the place in it ("UI/WinDialog.json: bg/title").
    static double held(double value, Range range, double fallback, std::string_view where,
                       std::string_view key);
    static float heldFloat(double value, Range range, float fallback, std::string_view where,
                           std::string_view key);
    static int heldInt(double value, Range range, int fallback, std::string_view where, std::string_view key);
};

}  // namespace velk
