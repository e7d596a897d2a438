#pragma once

// What a player would call a broken screen, found in the scene graph: a text that overflows its
// box or the picture it sits on, two texts on top of each other, a button on top of another
// (or on a level button of the map), a visible picture that is the engine's placeholder, and on
// a level: a track whose holes or steps leave the visible play area or run under the head bar
// or the bottom controls.
//
// Only what the player can see counts: hidden, fully transparent and clipped-away nodes are
// skipped, and a full-window backdrop (a dialog's dimmer) covers everything drawn before it.
// Every fault names the widget path ("SectionScene/headpanel/lvback/lv") and the overlap in
// design pixels.

#include "engine/core/Types.h"

#include <string>
#include <vector>

namespace velk {
class Node;
}  // namespace velk
class GameScene;

struct LayoutFault {
    std::string kind;   // "text overflows", "texts overlap", "buttons overlap", ...
    std::string path;   // the widget at fault
    std::string other;  // the box, the other text or button, or the HUD part
    float overlapX = 0.0f;
    float overlapY = 0.0f;

    // "texts overlap: A and B by 12 x 30 px".
    std::string describe() const;
};

class LayoutCheck {
public:
    // Overlaps and overflows under this many pixels are anti-aliasing, not faults.
    static constexpr float kTolerance = 2.0f;

    // The faults of everything [root] shows inside [visible] (world coordinates).
    static std::vector<LayoutFault> checkScreen(const velk::Node& root, const velk::Rect& visible);
    // The faults of the tracks of [game]: holes and steps outside [visible], or under the head
    // bar or the bottom controls.
    static std::vector<LayoutFault> checkTracks(const GameScene& game, const velk::Rect& visible);

    // The world box of a node's content, and its path from the scene.
    static velk::Rect worldBox(const velk::Node& node);
    static std::string pathOf(const velk::Node& node);
};
