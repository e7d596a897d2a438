// The native methods of the host's AdvertisementFactory and AppActivity, exported under the JNI
// naming rule for the app's package. Each converts its arguments and hands them to the host
// bridge, where NativeCallbacks has registered the game's handling; that handling moves a call
// made on another thread over to the engine thread.

#include "platform/AdvUtil.h"

#include "engine/backend/jni/JniExport.h"
#include "engine/backend/jni/JniStrings.h"
#include "engine/services/HostBridge.h"

#include <vector>

namespace {

void forward(const char* className, const char* method, std::vector<velk::HostArg> args = {}) {
    velk::HostBridge::getInstance().callNativeMethod(className, method, args);
}

void forwardAds(const char* method) { forward(AdvUtil::kAdvertisementFactory, method); }

void forwardApp(const char* method) { forward(AdvUtil::kAppActivity, method); }

}  // namespace

extern "C" {

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AdvertisementFactory, EnterAdvShowCompelete)(JNIEnv*, jclass) {
    forwardAds("EnterAdvShowCompelete");
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AdvertisementFactory,
                                       StartAdvShowComplete)(JNIEnv* env, jclass, jint level, jstring props) {
    forward(AdvUtil::kAdvertisementFactory, "StartAdvShowComplete",
            {static_cast<int>(level), velk::JniStrings::toUtf8(env, props)});
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AdvertisementFactory, ReplayAdvShowComplete)(JNIEnv* env, jclass,
                                                                                    jint level,
                                                                                    jstring props) {
    forward(AdvUtil::kAdvertisementFactory, "ReplayAdvShowComplete",
            {static_cast<int>(level), velk::JniStrings::toUtf8(env, props)});
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AdvertisementFactory, NextAdvShowComplete)(JNIEnv*, jclass) {
    forwardAds("NextAdvShowComplete");
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AdvertisementFactory, Gameexit)(JNIEnv*, jclass) {
    forwardAds("Gameexit");
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AppActivity, RewardedVideoComplete)(JNIEnv*, jclass) {
    forwardApp("RewardedVideoComplete");
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AppActivity, RewardedVideoAdvLoaded)(JNIEnv*, jclass) {
    forwardApp("RewardedVideoAdvLoaded");
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AppActivity, BannerLoad)(JNIEnv*, jclass) { forwardApp("BannerLoad"); }

JNIEXPORT void JNICALL VELK_JNI_NATIVE(AppActivity, BannerShow)(JNIEnv*, jclass, jfloat height) {
    forward(AdvUtil::kAppActivity, "BannerShow", {static_cast<float>(height)});
}

}  // extern "C"
