#pragma once

// The start-up screen: shows the splash picture at once, before anything else is read; then,
// one piece a frame beside the frame's asset, loads the tables and opens the player's stores,
// while it warms the engine's caches one asset per frame. After at least 3.5 seconds it asks the
// host for the entry advertisement. The host's completion replaces it with the level map; until
// then it stays up and ignores the back key. A small bar under the title fills as the files load
// and the shortest showing time passes, so the player sees it working.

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
    // For a start that replaces the loading screen before its first frame (straight into a
    // level): the running loading screen loads what is left of the tables and opens the stores
    // now. Nothing happens when no loading screen runs or it is done.
    static void finishStartUp();
    // The start-up pieces besides the files: one a table, then the stores.
    static int startUpPieceCount();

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
    bool areStoresOpen() const { return storesOpen; }
    // 0 to 100: the share of files and start-up pieces loaded or of the shortest showing time
    // passed, the smaller.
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
    int startUpPieces = 0;  // done: tables loaded, and one more once the stores are open
    bool storesOpen = false;

private:
    void addProgressBar(const velk::Size& window);
    // The next start-up piece, if any is left.
    void loadStartUpPiece();
    void completeStartUp();
};
