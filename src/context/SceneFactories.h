#pragma once

// The scenes that code below the screens starts without knowing their classes: the level map
// (the host's completions go back to it) and a game scene (dialogs, the host's start and replay
// completions). The app registers GameScene::createScene and SectionScene::createScene; a test
// registers its own to see what would have been built.

#include "context/GameMode.h"

#include <functional>
#include <vector>

namespace velk {
class Scene;
}  // namespace velk

struct SceneFactories {
    using MapFactory = std::function<velk::Scene*()>;
    using GameFactory = std::function<velk::Scene*(int level, Game_Mode mode, const std::vector<int>& props,
                                                   const std::vector<int>& skills)>;

    MapFactory map;
    GameFactory game;
};
