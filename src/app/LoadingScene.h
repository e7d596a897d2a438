#pragma once

// The start-up screen: shows the splash picture, opens the player's stores (the first that needs
// a table loads every table), warms the engine's caches one asset per frame, and after at least
// 3.5 seconds asks the host for the entry advertisement. The host's completion replaces it with
// the level map; until then it stays up and ignores the back key. A small bar under the title
// fills as the files load and the shortest showing time passes, so the player sees it working.

#include "engine/core/KeyCode.h"
#include "engine/core/Layer.h"

#include <string>
#include <vector>

namespace velk {
class Event;
class ImageView;
class LoadingBar;
class Scene;
}  // namespace velk

class LoadingScene : public velk::Layer {
public:
    // Shortest time the splash stays up, in seconds.
    static constexpr float kMinShowTime = 3.5f;

    // A new scene holding one loading layer.
    static velk::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    void update(float dt) override;

    void onKeyPressed(velk::KeyCode key, velk::Event* event);
    void onKeyReleased(velk::KeyCode key, velk::Event* event);

    // Opens the six stores in the order the later ones rely on: profile, levels, skills,
    // modules, achievements, tasks.
    static void initStores();

    // The splash picture, shown while the files load.
    static constexpr const char* kSplashImage = "niudan.jpg";
    // The files warmed, in loading order.
    static const std::vector<std::string>& soundFiles();
    static const std::vector<std::string>& layoutFiles();
    static const std::vector<std::string>& animationFiles();

    // Progress, for whoever watches the splash (tests, a progress bar).
    int getLoaded() const { return loaded; }
    int getTotal() const { return total; }
    float getElapsed() const { return elapsed; }
    bool isWaitingForHost() const { return waitingForHost; }
    // 0 to 100: the share of files loaded or of the shortest showing time passed, the smaller.
    float getProgress() const;

protected:
    velk::ImageView* splash = nullptr;
    velk::LoadingBar* progressBar = nullptr;
    float elapsed = 0.0f;
    std::vector<std::string> soundList;
    std::vector<std::string> layoutList;
    std::vector<std::string> animationList;
    // 1-based positions of the next file of each list.
    int soundCursor = 1;
    int layoutCursor = 1;
    int animationCursor = 1;
    int soundCount = 0;
    int layoutCount = 0;
    int animationCount = 0;
    int total = 0;
    // Starts at 1, so every file is done once it exceeds total.
    int loaded = 1;
    bool waitingForHost = false;

private:
    void addProgressBar(const velk::Size& window);
};
