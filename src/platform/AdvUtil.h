#pragma once

// The game's one-way door to the host's advertising and app wall: every operation calls one
// static host method by class, name and signature. A method the host lacks is logged by the
// bridge and answers false or 0; the game goes on. Answers that come later (an advertisement
// shown, a video watched, a banner height) arrive as native callbacks, see NativeCallbacks.
//
// The start, replay and entry advertisements also note which completion the game now waits for,
// so that a completion the game never asked for is ignored.

#include <string>
#include <vector>

class AdvUtil {
public:
    // Host classes.
    static constexpr const char* kAdvertisementFactory = "AdvertisementFactory";
    static constexpr const char* kAppActivity = "AppActivity";
    static constexpr const char* kAppWall = "AppWall_SDK";

    // Interstitials
    static void showEnterfullAdv();
    static void showStartfullAdv(int level, const std::string& props);
    static void showReplayfullAdv(int level, const std::string& props);
    static void showNextfullAdv(int level, const std::string& props);
    static bool isInterstitialAdvLoaded();
    static void showExitRate();
    static void showExitFullAdv();

    // Banner
    static void showBanner();
    static void hideBanner();
    static void getBannerHeight();

    // Rewarded videos. Dialogs ask through VideoRewardReceiver::requestRewardVideo, which
    // remembers who asked and then calls showRewardVideo.
    static void loadRewardedVideoAd();
    static bool isRewardVideoLoad();
    static void showRewardVideo();

    // Host log and app wall
    static void showlog(const std::string& message);
    static int getAppNum();
    static void showAppWall();

    // The props text the host hands back: ids written with "%d" joined by ",".
    static std::string propsToText(const std::vector<int>& props);
};
