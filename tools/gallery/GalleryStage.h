#pragma once

// One screen state set up from nothing, as a fresh process would show it: a headless engine at
// one window shape, the content pack, one language (and the host's country for Chinese), a
// fixed clock and seed, a fresh profile with the stores opened as the loading screen opens
// them, and the game's factories registered. The gallery and the layout check build every
// state on a stage of its own, so no state leaks into the next.

#include "context/GameMode.h"
#include "platform/DesktopHost.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Types.h"
#include "engine/services/Device.h"

#include <memory>
#include <string>
#include <vector>

namespace velk {
class Node;
class Scene;
}  // namespace velk
class GameScene;

struct GalleryShape {
    std::string name;  // "9x16", file-name safe
    std::string label;
    velk::Size frame;  // window pixels
};

struct GalleryLanguage {
    std::string name;  // "en", "zh-CN", "zh-TW"
    std::string label;
    velk::LanguageType language;
    std::string country;  // what the host answers; decides simplified or traditional
};

class GalleryStage {
public:
    // [contentFolders]: the search paths, generated content first.
    GalleryStage(const GalleryShape& shape, const GalleryLanguage& language,
                 const std::vector<std::string>& contentFolders);
    ~GalleryStage();
    GalleryStage(const GalleryStage&) = delete;
    GalleryStage& operator=(const GalleryStage&) = delete;

    // ---- The player: progress set the way play would leave it ----
    // Player level [level]; the levels before [currentLevel] passed with a mix of stars; the
    // features that level reaches unlocked, their teaching steps done; today's login reward
    // taken unless [loginRewardPending].
    void setProgress(int level, int currentLevel, bool loginRewardPending = false);
    void setGold(int gold);
    void setLives(int lives);
    void setTokens(int tokens);
    void unlockModule(int id);
    void setVideoAvailable(bool available);

    // ---- What is shown ----
    // A fresh level map as the running scene.
    velk::Scene* openMap();
    // A level (or endless stage) pushed over the map, as the start dialog starts one.
    GameScene* openGame(int level, Game_Mode mode, const std::vector<int>& props = {});
    // Adds a node to the running scene.
    void show(velk::Node* node, int zOrder = 0);
    // Frames of 1/60 s until [seconds] have passed.
    void step(float seconds);

    velk::HeadlessEngine& getEngine() { return *_engine; }
    const velk::Size& getFrame() const { return _frame; }

private:
    velk::Size _frame;
    std::unique_ptr<velk::HeadlessEngine> _engine;
    DesktopHost::Settings _host;
};
