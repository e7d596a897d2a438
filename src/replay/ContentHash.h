#pragma once

// A fingerprint of the content pack the game plays with: what a recording was made with, so
// that a replay on other content is refused instead of drifting. It covers every file the
// search paths offer (the first folder that has a name wins, as for the game): tables, paths,
// layouts, particles and the like byte for byte, pictures by name and size only (their pixels
// never change how a game plays), sounds by name. Build files in a generated folder and notes
// (.md) are left out.

#include <cstdint>
#include <string>
#include <vector>

class ContentHash {
public:
    // Over FileUtils' search paths.
    static uint64_t ofSearchPaths();
    static uint64_t of(const std::vector<std::string>& folders);
    // Sixteen lower-case hex digits.
    static std::string toText(uint64_t hash);

    // Width and height from a PNG or JPEG header; false when the bytes are neither.
    static bool pictureSize(const std::string& bytes, int& width, int& height);
};
