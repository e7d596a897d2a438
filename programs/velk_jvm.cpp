// The game inside a Java VM: the natives of the host's VelkEngine class. They start the game on
// the headless engine with the JVM's host behind the bridge, step its frames, pass touches, the
// back key and background and foreground, and stop it. The host calls them on the thread that
// runs the engine. JNI_OnLoad (engine/backend/jni) has kept the VM by then.

#include "app/GameApp.h"
#include "context/GameContext.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/backend/jni/JniExport.h"
#include "engine/backend/jni/JniHost.h"
#include "engine/backend/jni/JniStrings.h"
#include "engine/backend/jni/LocalRef.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<velk::HeadlessEngine>& engine() {
    static std::unique_ptr<velk::HeadlessEngine> running;
    return running;
}

// The scenes go first, then the engine's statics, then the game's context, as at the end of a
// process; a later start begins as a new process would.
void stop() {
    if (!engine()) return;
    velk::Director::getInstance()->reset();
    GameApp::destroyApplication();
    engine().reset();
    GameContext::renew();
}

std::vector<std::string> texts(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    const jsize count = array != nullptr ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        velk::LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(array, i)));
        out.push_back(velk::JniStrings::toUtf8(env, text.get()));
    }
    return out;
}

// An empty folder keeps the profile in memory.
void openProfile(const std::string& folder) {
    if (folder.empty()) {
        velk::UserDefault::getInstance().openInMemory();
        return;
    }
    velk::FileUtils::getInstance().setWritablePath(folder);
    velk::UserDefault::getInstance().openFile(folder + "/" + velk::UserDefault::kProfileFileName);
}

}  // namespace

extern "C" {

// Starts the game afresh (a running one is stopped first) on a frame of width x height pixels,
// with the assets under the search paths and an empty game context. False when it could not
// launch.
JNIEXPORT jboolean JNICALL VELK_JNI_NATIVE(VelkEngine,
                                           nativeStart)(JNIEnv* env, jclass, jobjectArray searchPaths,
                                                        jstring profileFolder, jint width, jint height) {
    stop();
    if (width <= 0 || height <= 0) {
        velk::logError("VelkEngine.nativeStart: a frame of %d x %d pixels cannot be shown",
                       static_cast<int>(width), static_cast<int>(height));
        return JNI_FALSE;
    }
    engine() = std::make_unique<velk::HeadlessEngine>(
        velk::Size(static_cast<float>(width), static_cast<float>(height)),
        velk::Size(GameApp::kDesignWidth, GameApp::kDesignHeight), velk::ResolutionPolicy::FIXED_WIDTH);
    GameContext::renew();
    velk::FileUtils::getInstance().setSearchPaths(texts(env, searchPaths));
    velk::HostBridge::getInstance().setHost(std::make_unique<velk::JniHost>());
    openProfile(velk::JniStrings::toUtf8(env, profileFolder));
    if (!GameApp::createApplication().onLaunch()) {
        stop();
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(VelkEngine, nativeStep)(JNIEnv*, jclass, jfloat dt) {
    if (engine()) engine()->step(dt);
}

// Phase 0 began, 1 moved, 2 ended, 3 cancelled; the point in design pixels, y up.
JNIEXPORT void JNICALL VELK_JNI_NATIVE(VelkEngine, nativeTouch)(JNIEnv*, jclass, jint phase, jint id,
                                                                jfloat x, jfloat y) {
    if (!engine()) return;
    const velk::Vec2 point(x, y);
    switch (phase) {
    case 0: engine()->touchBegan(id, point); break;
    case 1: engine()->touchMoved(id, point); break;
    case 2: engine()->touchEnded(id, point); break;
    case 3: engine()->touchCancelled(id, point); break;
    default: velk::logError("VelkEngine.nativeTouch: no touch phase %d", static_cast<int>(phase));
    }
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(VelkEngine, nativeBackKey)(JNIEnv*, jclass) {
    if (!engine()) return;
    engine()->keyPressed(velk::KeyCode::KEY_BACK);
    engine()->keyReleased(velk::KeyCode::KEY_BACK);
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(VelkEngine, nativePause)(JNIEnv*, jclass) {
    if (velk::Application* app = velk::Application::getInstance()) app->onEnterBackground();
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(VelkEngine, nativeResume)(JNIEnv*, jclass) {
    if (velk::Application* app = velk::Application::getInstance()) app->onEnterForeground();
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(VelkEngine, nativeStop)(JNIEnv*, jclass) { stop(); }

}  // extern "C"
