#pragma once

// The host's calls into the game: advertisement completions, video and banner reports and the
// exit request. registerNativeMethods() makes them known to the host bridge; the host calls them
// on the engine thread.
//
// Deferred ones run a 0.01 s delay and then their work on the running scene, with copies of the
// values received; the video reports and the exit request act at once. Screens are found by
// node name among the running scene's direct children. The scenes the completions build come
// from factories the app sets (the level map and a level-mode game scene).

#include <functional>
#include <string>
#include <vector>

namespace velk {
class Node;
class Scene;
}  // namespace velk

class NativeCallbacks {
public:
    // Builds a new level map scene.
    using SectionSceneFactory = std::function<velk::Scene*()>;
    // Builds the level-mode game scene of a level with its props and the equipped skills.
    using LevelSceneFactory =
        std::function<velk::Scene*(int level, const std::vector<int>& props, const std::vector<int>& skills)>;

    // Set-up
    static void registerNativeMethods();
    static void setSectionSceneFactory(SectionSceneFactory factory);
    static void setLevelSceneFactory(LevelSceneFactory factory);
    // Drops the factories and the awaited requests (tests).
    static void reset();

    // AdvertisementFactory
    static void EnterAdvShowCompelete();
    static void StartAdvShowComplete(int level, const std::string& props);
    static void ReplayAdvShowComplete(int level, const std::string& props);
    static void NextAdvShowComplete();
    static void Gameexit();

    // AppActivity
    static void RewardedVideoComplete();
    static void RewardedVideoAdvLoaded();
    static void BannerLoad();
    static void BannerShow(float height);

    // The dialogs that can hold a video request, in the order the video reports look for them.
    static const std::vector<std::string>& videoDialogNames();
    // The exported native name of a host class's method ("Java_<package>_<class>_<method>").
    static std::string exportedName(const std::string& className, const std::string& method);
    // The running scene's direct child of that name, or null.
    static velk::Node* findInRunningScene(const std::string& name);
};
