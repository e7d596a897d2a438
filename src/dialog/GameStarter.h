#pragma once

// Starts a level or an endless run from a dialog: builds the game scene with the game context's
// factory (the app registers GameScene::createScene) and pushes it over the current scene with
// a 0.5 s fade.

#include "context/GameMode.h"

#include <vector>

class GameStarter {
public:
    // false (logged) when the scene could not be built; nothing is pushed then.
    static bool pushGame(int level, Game_Mode mode, const std::vector<int>& props,
                         const std::vector<int>& skills);
    // The two equipped skills, [slot 1, slot 2] (0 for an empty slot).
    static std::vector<int> equippedSkills();
};
