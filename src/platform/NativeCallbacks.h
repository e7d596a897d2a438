#pragma once

// The host's calls into the game: advertisement completions, video and banner reports and the
// exit request. registerNativeMethods() makes them known to the host bridge; the host calls them
// on the engine thread.
//
// Deferred ones run a 0.01 s delay and then their work on the running scene, with copies of the
// values received; the video reports and the exit request act at once. Screens are found by
// node name among the running scene's direct children. The scenes the completions build come
// from the factories the app registers in the game context (the level map, a game scene).

#include <string>
#include <vector>

namespace velk {
class Node;
}  // namespace velk

class NativeCallbacks {
public:
    // Set-up
    static void registerNativeMethods();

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
