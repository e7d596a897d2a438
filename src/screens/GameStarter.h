#pragma once

// Starts a level or an endless run from a meta-game dialog: builds the game scene with
// GameScene::createScene and pushes it over the current scene with a 0.5 s fade. Tests swap
// the scene factory to see what would have started.

#include "game/GameScene.h"

#include <functional>
#include <vector>

namespace velk {
class Scene;
}  // namespace velk

class GameStarter {
public:
    using SceneFactory = std::function<velk::Scene*(int level, Game_Mode mode, const std::vector<int>& props,
                                                    const std::vector<int>& skills)>;

    // false (logged) when the scene could not be built; nothing is pushed then.
    static bool pushGame(int level, Game_Mode mode, const std::vector<int>& props,
                         const std::vector<int>& skills);
    // The two equipped skills, [slot 1, slot 2] (0 for an empty slot).
    static std::vector<int> equippedSkills();

    // Null puts GameScene::createScene back.
    static void setSceneFactory(SceneFactory factory);
};
