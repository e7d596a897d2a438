#pragma once

// A simple player for watching a level being won: added to a level's scene, it looks at the
// running game layer every kInterval seconds while the level plays with no dialog open, and
// taps like a person would. It aims the current shooter ball at a chain ball of its colour
// with a neighbour of that colour (a group of three), nearest the end hole first; failing that
// at any ball of its colour; failing that it taps the shooter to swap.

#include "engine/core/Node.h"
#include "engine/core/Types.h"

class GameScene;

class AutoPlayer : public velk::Node {
public:
    static constexpr float kInterval = 0.6f;

    static AutoPlayer* create();
    bool init() override;
    void update(float dt) override;

    // One look and one tap now; false when the game was not ready for one.
    bool act();
    int getTapCount() const { return taps; }

private:
    static bool isDialogOpen(const GameScene* game);
    struct Target {
        velk::Vec2 at;       // world point to tap: a chain ball or, to swap, the shooter itself
        bool found = false;  // a chain ball of the shooter's colour
        bool pairs = false;  // with a neighbour of that colour
    };
    // The best tap for the shooter at this index of the game's list.
    static Target pickTarget(GameScene* game, int index);

    float waited = 0.0f;
    int taps = 0;
    // Touch id far from a finger's, so a real touch and the player's never mix.
    static constexpr int kTouchId = 97;
};
