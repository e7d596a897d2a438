// The natives of the JVM tests' GameProbe class: what a test needs to see inside the game (the
// running scene, the level in play, gold, the banner, the log) and the bridge calls it makes as
// the game would, for the exchanges no screen offers as such. A library of its own, linked to
// the game's shared library, so the game's library carries nothing for tests.

#include "config/getLanguageText.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/BaseDialog.h"
#include "dialog/LevelUpDialog.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"
#include "platform/RankUtil.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"
#include "screens/SectionScene.h"
#include "screens/StartDialog.h"

#include "engine/backend/jni/JniExport.h"
#include "engine/backend/jni/JniStrings.h"
#include "engine/backend/jni/LocalRef.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Device.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

#include <malloc.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<velk::LogCapture>& capture() {
    static std::unique_ptr<velk::LogCapture> log;
    return log;
}

velk::Scene* running() { return velk::Director::getInstance()->getRunningScene(); }

velk::Node* child(const std::string& name) {
    velk::Scene* scene = running();
    return scene != nullptr ? scene->getChildByName(name) : nullptr;
}

GameScene* gameScene() { return dynamic_cast<GameScene*>(child("GameScene")); }

// A widget by its path below the layout root of a dialog or of the level map.
velk::Widget* widget(JNIEnv* env, jstring ownerName, jstring path) {
    velk::Node* owner = child(velk::JniStrings::toUtf8(env, ownerName));
    velk::Node* root = nullptr;
    if (auto* dialog = dynamic_cast<BaseDialog*>(owner)) root = dialog->getRoot();
    if (auto* map = dynamic_cast<SectionScene*>(owner)) root = map->getRoot();
    return root != nullptr ? root->getChildByPath<velk::Widget>(velk::JniStrings::toUtf8(env, path))
                           : nullptr;
}

jintArray ints(JNIEnv* env, const std::vector<int>& values) {
    jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
    if (array == nullptr) return nullptr;
    std::vector<jint> copy(values.begin(), values.end());
    env->SetIntArrayRegion(array, 0, static_cast<jsize>(copy.size()), copy.data());
    return array;
}

jbyteArray bytes(JNIEnv* env, const std::string& text) {
    jbyteArray array = env->NewByteArray(static_cast<jsize>(text.size()));
    if (array == nullptr) return nullptr;
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(text.size()),
                            reinterpret_cast<const jbyte*>(text.data()));
    return array;
}

// Bytes the process holds from malloc, every arena and mapped block counted: what a text or
// buffer that is never released keeps. The resident size would hide such growth behind memory
// freed earlier, and move with the collector's own commits and uncommits.
long mallocInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

// The Java heap in use after collecting what nothing holds; what local references keep alive
// stays counted. -1 when the VM would not answer.
jlong heapInUse(JNIEnv* env) {
    velk::LocalRef<jclass> system(env, env->FindClass("java/lang/System"));
    velk::LocalRef<jclass> runtimeClass(env, env->FindClass("java/lang/Runtime"));
    if (!system || !runtimeClass) return -1;
    const jmethodID gc = env->GetStaticMethodID(system.get(), "gc", "()V");
    const jmethodID getRuntime =
        env->GetStaticMethodID(runtimeClass.get(), "getRuntime", "()Ljava/lang/Runtime;");
    const jmethodID total = env->GetMethodID(runtimeClass.get(), "totalMemory", "()J");
    const jmethodID free = env->GetMethodID(runtimeClass.get(), "freeMemory", "()J");
    if (env->ExceptionCheck()) return -1;
    for (int i = 0; i < 3; ++i) {
        env->CallStaticVoidMethod(system.get(), gc);
        if (env->ExceptionCheck()) return -1;
    }
    velk::LocalRef<jobject> runtime(env, env->CallStaticObjectMethod(runtimeClass.get(), getRuntime));
    if (env->ExceptionCheck()) return -1;
    const jlong totalBytes = env->CallLongMethod(runtime.get(), total);
    if (env->ExceptionCheck()) return -1;
    const jlong freeBytes = env->CallLongMethod(runtime.get(), free);
    if (env->ExceptionCheck()) return -1;
    return totalBytes - freeBytes;
}

// One bridge call of each kind the game makes, by turn: boolean, int and text answers, a text
// argument, an int and a text argument.
void bridgeCall(int i) {
    switch (i % 5) {
    case 0: AdvUtil::isInterstitialAdvLoaded(); break;
    case 1: AdvUtil::getAppNum(); break;
    case 2:
        velk::HostBridge::getInstance().callStaticStringMethod(AdvUtil::kAppActivity, "getCurrentCountry",
                                                               "()Ljava/lang/String;");
        break;
    case 3: AdvUtil::showlog("载入 " + std::to_string(i)); break;
    default: AdvUtil::showNextfullAdv(i, "2,5"); break;
    }
}

}  // namespace

extern "C" {

// The names of the direct children of the running scene's child of that name (of the running
// scene itself for ""), joined by ",".
JNIEXPORT jstring JNICALL VELK_JNI_NATIVE(GameProbe, childrenOf)(JNIEnv* env, jclass, jstring name) {
    const std::string which = velk::JniStrings::toUtf8(env, name);
    velk::Node* parent = which.empty() ? running() : child(which);
    std::string names;
    if (parent != nullptr) {
        for (velk::Node* node : parent->getChildren()) {
            if (!names.empty()) names += ",";
            names += node->getName();
        }
    }
    return velk::JniStrings::toJava(env, names);
}

JNIEXPORT jint JNICALL VELK_JNI_NATIVE(GameProbe, sceneCount)(JNIEnv*, jclass) {
    return static_cast<jint>(velk::Director::getInstance()->getSceneCount());
}

JNIEXPORT jboolean JNICALL VELK_JNI_NATIVE(GameProbe, inTransition)(JNIEnv*, jclass) {
    return velk::Director::getInstance()->isInTransition() ? JNI_TRUE : JNI_FALSE;
}

// {level, mode} of the level in play, or null.
JNIEXPORT jintArray JNICALL VELK_JNI_NATIVE(GameProbe, gameLevel)(JNIEnv* env, jclass) {
    GameScene* game = gameScene();
    return game != nullptr ? ints(env, {game->getLevelId(), static_cast<int>(game->getMode())}) : nullptr;
}

JNIEXPORT jintArray JNICALL VELK_JNI_NATIVE(GameProbe, gameProps)(JNIEnv* env, jclass) {
    GameScene* game = gameScene();
    return game != nullptr ? ints(env, game->getEffects()) : nullptr;
}

JNIEXPORT jintArray JNICALL VELK_JNI_NATIVE(GameProbe, gameSkills)(JNIEnv* env, jclass) {
    GameScene* game = gameScene();
    return game != nullptr ? ints(env, game->getSkills()) : nullptr;
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(GameProbe, equipSkills)(JNIEnv*, jclass, jint first, jint second) {
    SkillData::CreateInstance()->setSkill1ID(first);
    SkillData::CreateInstance()->setSkill2ID(second);
}

// Opens "AddGoldDialog", "LevelUpDialog" (argument the level) or "StartDialog" (the level) on
// the running scene, as the level map does. False when it could not be built.
JNIEXPORT jboolean JNICALL VELK_JNI_NATIVE(GameProbe, openDialog)(JNIEnv* env, jclass, jstring name,
                                                                  jint argument) {
    const std::string which = velk::JniStrings::toUtf8(env, name);
    velk::Node* dialog = nullptr;
    if (which == "AddGoldDialog") dialog = AddGoldDialog::create(0.0f);
    if (which == "LevelUpDialog") dialog = LevelUpDialog::create(argument, nullptr);
    if (which == "StartDialog") dialog = StartDialog::create(argument, 0.0f);
    if (dialog == nullptr || running() == nullptr) return JNI_FALSE;
    running()->addChild(dialog);
    return JNI_TRUE;
}

// The centre of a dialog's widget in design pixels, or null.
JNIEXPORT jfloatArray JNICALL VELK_JNI_NATIVE(GameProbe, widgetCentre)(JNIEnv* env, jclass, jstring dialog,
                                                                       jstring path) {
    velk::Widget* found = widget(env, dialog, path);
    if (found == nullptr) return nullptr;
    const velk::Size& size = found->getContentSize();
    const velk::Vec2 centre = found->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2));
    jfloatArray point = env->NewFloatArray(2);
    if (point == nullptr) return nullptr;
    const jfloat xy[2] = {centre.x, centre.y};
    env->SetFloatArrayRegion(point, 0, 2, xy);
    return point;
}

JNIEXPORT jboolean JNICALL VELK_JNI_NATIVE(GameProbe, widgetEnabled)(JNIEnv* env, jclass, jstring dialog,
                                                                     jstring path) {
    velk::Widget* found = widget(env, dialog, path);
    return found != nullptr && found->isEnabled() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL VELK_JNI_NATIVE(GameProbe, gold)(JNIEnv*, jclass) {
    return UserData::CreateInstance()->getGold();
}

// The height the level map keeps free for the banner, or -1 without a level map.
JNIEXPORT jfloat JNICALL VELK_JNI_NATIVE(GameProbe, bannerSpace)(JNIEnv*, jclass) {
    auto* map = dynamic_cast<SectionScene*>(child("SectionScene"));
    if (map == nullptr || map->getTableView() == nullptr) return -1.0f;
    // The column starts above the banner (and ends under the head bar).
    return map->getTableView()->convertToWorldSpace(velk::Vec2(0, 0)).y;
}

JNIEXPORT jint JNICALL VELK_JNI_NATIVE(GameProbe, mapAppNum)(JNIEnv*, jclass) {
    auto* map = dynamic_cast<SectionScene*>(child("SectionScene"));
    return map != nullptr ? map->getAppNum() : -1;
}

// Starts keeping every log line, or stops.
JNIEXPORT void JNICALL VELK_JNI_NATIVE(GameProbe, captureLog)(JNIEnv*, jclass, jboolean on) {
    capture().reset();
    if (on) capture() = std::make_unique<velk::LogCapture>();
}

JNIEXPORT jobjectArray JNICALL VELK_JNI_NATIVE(GameProbe, capturedLog)(JNIEnv* env, jclass) {
    const std::vector<std::string> none;
    const std::vector<std::string>& lines = capture() ? capture()->lines() : none;
    velk::LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass.get(), nullptr);
    if (out == nullptr) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        velk::LocalRef<jstring> line(env, velk::JniStrings::toJava(env, lines[i]));
        env->SetObjectArrayElement(out, static_cast<jsize>(i), line.get());
    }
    return out;
}

// Errors only, so a loop of ignored calls does not fill the output; otherwise the log's usual
// information and above.
JNIEXPORT void JNICALL VELK_JNI_NATIVE(GameProbe, quietLog)(JNIEnv*, jclass, jboolean quiet) {
    velk::setLogMinLevel(quiet ? velk::LogLevel::Error : velk::LogLevel::Info);
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(GameProbe, setLanguage)(JNIEnv* env, jclass, jstring code) {
    velk::Device::setLanguageFromSetting(velk::JniStrings::toUtf8(env, code));
}

JNIEXPORT jstring JNICALL VELK_JNI_NATIVE(GameProbe, languageText)(JNIEnv* env, jclass, jint id) {
    return velk::JniStrings::toJava(env, getLanguageText(id));
}

// Sends a text to the host's log as the game does, and hands back the UTF-8 bytes it received.
JNIEXPORT jbyteArray JNICALL VELK_JNI_NATIVE(GameProbe, echoToHostLog)(JNIEnv* env, jclass, jstring text) {
    const std::string received = velk::JniStrings::toUtf8(env, text);
    AdvUtil::showlog(received);
    return bytes(env, received);
}

JNIEXPORT jbyteArray JNICALL VELK_JNI_NATIVE(GameProbe, hostCountryBytes)(JNIEnv* env, jclass) {
    return bytes(env, velk::HostBridge::getInstance().callStaticStringMethod(
                          AdvUtil::kAppActivity, "getCurrentCountry", "()Ljava/lang/String;"));
}

// The requests the start dialog and the fail dialog's replay make when an interstitial is loaded.
JNIEXPORT void JNICALL VELK_JNI_NATIVE(GameProbe, askStartAdvertisement)(JNIEnv* env, jclass, jint level,
                                                                         jstring props) {
    AdvUtil::showStartfullAdv(level, velk::JniStrings::toUtf8(env, props));
}

JNIEXPORT void JNICALL VELK_JNI_NATIVE(GameProbe, askReplayAdvertisement)(JNIEnv* env, jclass, jint level,
                                                                          jstring props) {
    AdvUtil::showReplayfullAdv(level, velk::JniStrings::toUtf8(env, props));
}

// The bridge's answers: {interstitial loaded, video loaded, app-wall count}.
JNIEXPORT jintArray JNICALL VELK_JNI_NATIVE(GameProbe, hostAnswers)(JNIEnv* env, jclass) {
    return ints(env, {AdvUtil::isInterstitialAdvLoaded() ? 1 : 0, AdvUtil::isRewardVideoLoad() ? 1 : 0,
                      AdvUtil::getAppNum()});
}

// Every call the game carries for which no screen exists yet: the leaderboard and the next-level
// interstitial. Answers whether the leaderboard reports a signed-in player.
JNIEXPORT jboolean JNICALL VELK_JNI_NATIVE(GameProbe, callsWithoutScreens)(JNIEnv* env, jclass,
                                                                           jstring board) {
    const std::string id = velk::JniStrings::toUtf8(env, board);
    const bool signedIn = RankUtil::islogin();
    RankUtil::login();
    RankUtil::getAllLeaderboards();
    RankUtil::getMyScore(id);
    RankUtil::getPlayerCenterScore(id);
    RankUtil::getAllPlayerScore(id);
    RankUtil::commit(id, 1200);
    RankUtil::commit(id, 1300, true);
    RankUtil::disconnect();
    AdvUtil::showNextfullAdv(13, "1");
    return signedIn ? JNI_TRUE : JNI_FALSE;
}

// The app-wall count asked from a thread the VM has never seen, which the bridge attaches.
JNIEXPORT jint JNICALL VELK_JNI_NATIVE(GameProbe, appNumFromNativeThread)(JNIEnv*, jclass) {
    int count = -1;
    std::thread asker([&count] { count = AdvUtil::getAppNum(); });
    asker.join();
    return count;
}

// n bridge calls in one native frame, after a tenth as many to warm up. Answers what grew over
// the n calls, in bytes: {Java heap kept, malloc in use}. Local references the bridge failed to
// delete would keep their strings on the heap; texts it failed to release would stay in malloc's
// hands.
JNIEXPORT jlongArray JNICALL VELK_JNI_NATIVE(GameProbe, bridgeLoop)(JNIEnv* env, jclass, jint n) {
    for (int i = 0; i < n / 10; ++i) bridgeCall(i);
    const jlong heapBefore = heapInUse(env);
    const long mallocBefore = mallocInUse();
    for (int i = 0; i < n; ++i) bridgeCall(i);
    const jlong heapAfter = heapInUse(env);
    const jlong values[2] = {heapAfter - heapBefore, mallocInUse() - mallocBefore};
    jlongArray out = env->NewLongArray(2);
    if (out == nullptr) return nullptr;
    env->SetLongArrayRegion(out, 0, 2, values);
    return out;
}

JNIEXPORT jlong JNICALL VELK_JNI_NATIVE(GameProbe, mallocInUse)(JNIEnv*, jclass) { return mallocInUse(); }

}  // extern "C"
