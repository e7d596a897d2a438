#pragma once

// Starts a level or an endless run from a dialog: builds the game scene with the factory the
// app registers (GameScene::createScene) and pushes it over the current scene with a 0.5 s
// fade. Tests register their own factory to see what would have started.

#include "context/GameMode.h"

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

    // Without a factory no game can start (logged).
    static void setSceneFactory(SceneFactory factory);
};
