#pragma once

// A level or an endless run started straight away, as the program's --level and --endless do:
// the level map goes beneath the game, so every button that leads back to the map (win next and
// replay, fail home, pause home) finds it, as when the level is started from the map.

#include "context/GameMode.h"

#include <vector>

namespace velk {
class Scene;
}  // namespace velk

class DirectStart {
public:
    // Replaces the running scene with a fresh level map and pushes the game over it. The game's
    // scene, or null (logged) when either could not be built; nothing changes then.
    // `props` are the props the level starts with (a chapter level's).
    static velk::Scene* start(int level, Game_Mode mode, const std::vector<int>& props = {});
};
