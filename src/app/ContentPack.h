#pragma once

// What the game cannot start without, looked for on the file search paths before anything is
// shown: every table, every layout and animation the loading screen reads, and the splash
// picture (drawn into the generated content). A missing or half-built pack is then one clear
// message instead of a screen of errors and a black window.

#include <string>
#include <vector>

class ContentPack {
public:
    // The files the game needs before it can show anything, in a fixed order.
    static std::vector<std::string> requiredFiles();
    // Those of them that no search path holds.
    static std::vector<std::string> missingFiles();
};
