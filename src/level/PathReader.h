#pragma once

// Decoders of the two path file formats. Both are bounded by their data: a malformed or short
// file is logged with its name and what was wrong, and decoding keeps what is sound.
//
// Key-value document: "lenght" (integer), "mapdata" (entries "(x,y,u,v)" back to back) and
// "overlaps" (items "[(name)(x,y)(r)(u,v)(s1,...,sn,)]" back to back).
// Binary: little-endian int16 N, N points (x*10, y*10 as int16), int16 M, then M records of
// char[32] name, float32 x, y, rotation, int16 K and K int16 steps.

#include "level/PathData.h"

#include <string>
#include <string_view>
#include <vector>

class PathReader {
public:
    enum class Format { None, KeyValue, Binary };

    // Chosen by the text after the first "." of the name: "xml" or "dat"; anything else reads
    // no path ("path.level1.xml" reads none).
    static Format formatForName(const std::string& name);

    // Parts of a key-value document. A missing key is passed as null.
    static PathData fromKeyValues(const int* lenght, const std::string* mapdata, const std::string* overlaps,
                                  const std::string& nameForErrors);
    static void parseMapdata(std::string_view text, std::vector<velk::Vec2>& points,
                             const std::string& nameForErrors);
    static void parseOverlaps(std::string_view text, float depth, std::vector<OverlapInfo>& out,
                              const std::string& nameForErrors);

    // A binary file's bytes. No bytes, or a point section shorter than announced, give no curve;
    // a short overlap section keeps the complete records.
    static PathData fromBinary(const std::vector<unsigned char>& bytes, const std::string& nameForErrors);

    // Lenient number reading: leading blanks skipped, stops at the first character that cannot
    // continue the number, no number reads as 0.
    static float readFloat(std::string_view text);
    static int readInt(std::string_view text);
};
