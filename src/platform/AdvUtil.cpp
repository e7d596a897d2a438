/*
 * Turns each game-side request into one static call on the host bridge, addressed by class, method
 * and JNI signature. The entry, start and replay calls first record in AdvRequest what they expect
 * back, and NativeCallbacks later matches the completion against that record. The other calls
 * leave that record as it is.
 */
#include "platform/AdvUtil.h"

#include "platform/AdvRequest.h"

#include "engine/services/HostBridge.h"

namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kBool = "()Z";
// An int and a String in, nothing out; the argument list {level, props} must keep this order and
// these types.
constexpr const char* kLevelProps = "(ILjava/lang/String;)V";

velk::HostBridge& bridge() { return velk::HostBridge::getInstance(); }

void callVoid(const char* className, const char* method) {
    bridge().callStaticVoidMethod(className, method, kVoid);
}

}  // namespace

void AdvUtil::showEnterfullAdv() {
    // Noted before the host is called, so even a completion arriving during the call finds its
    // request.
    AdvRequest::expect(AdvRequest::ENTER);
    callVoid(kAdvertisementFactory, "_showEnterfullAdv");
}

void AdvUtil::showStartfullAdv(int level, const std::string& props) {
    // The completion must bring back the same level and the same text, character for character:
    // "1,2" does not match "1, 2".
    AdvRequest::expect(AdvRequest::START, level, props);
    bridge().callStaticVoidMethod(kAdvertisementFactory, "_showStartfullAdv", kLevelProps, {level, props});
}

void AdvUtil::showReplayfullAdv(int level, const std::string& props) {
    AdvRequest::expect(AdvRequest::REPLAY, level, props);
    bridge().callStaticVoidMethod(kAdvertisementFactory, "_showReplayfullAdv", kLevelProps, {level, props});
}

void AdvUtil::showNextfullAdv(int level, const std::string& props) {
    // Its completion (NextAdvShowComplete) does nothing, so nothing is awaited.
    bridge().callStaticVoidMethod(kAdvertisementFactory, "_showNextfullAdv", kLevelProps, {level, props});
}

bool AdvUtil::isInterstitialAdvLoaded() {
    return bridge().callStaticBooleanMethod(kAdvertisementFactory, "isInterstitialAdvLoaded", kBool);
}

void AdvUtil::showExitRate() { callVoid(kAdvertisementFactory, "_showExitAdv"); }

void AdvUtil::showExitFullAdv() { callVoid(kAdvertisementFactory, "_showExitFullAdv"); }

void AdvUtil::showBanner() { callVoid(kAppActivity, "_showBanner"); }

void AdvUtil::hideBanner() { callVoid(kAppActivity, "_hideBanner"); }

void AdvUtil::getBannerHeight() { callVoid(kAppActivity, "_getBannerHeight"); }

void AdvUtil::loadRewardedVideoAd() { callVoid(kAppActivity, "_loadRewardedVideoAd"); }

bool AdvUtil::isRewardVideoLoad() {
    return bridge().callStaticBooleanMethod(kAppActivity, "isRewardAdvLoad", kBool);
}

void AdvUtil::showRewardVideo() { callVoid(kAppActivity, "_showRewardAdv"); }

void AdvUtil::showlog(const std::string& message) {
    bridge().callStaticVoidMethod(kAppActivity, "cclog", "(Ljava/lang/String;)V", {message});
}

int AdvUtil::getAppNum() { return bridge().callStaticIntMethod(kAppWall, "getNum", "()I"); }

void AdvUtil::showAppWall() { callVoid(kAppWall, "IntentActivity"); }

// Puts a comma before every id but the first: {3, 0, 5} gives "3,0,5". An empty list gives "",
// which parseProps in NativeCallbacks reads back as an empty list.
std::string AdvUtil::propsToText(const std::vector<int>& props) {
    std::string text;
    for (size_t i = 0; i < props.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(props[i]);
    }
    return text;
}
