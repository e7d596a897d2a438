/*
 * Receives what the host reports and turns it into scene changes, rewards and banner updates. A
 * registered native is first brought to the engine thread, then its arguments are read, and an
 * entry, start or replay completion must match the awaited request. Scene changes and banner work
 * then wait briefly on the running scene, while video news goes to the dialogs at once.
 * registerNativeMethods() has to run on the engine thread, and the scene factories must be set
 * before a completion needs them.
 */
#include "platform/NativeCallbacks.h"

#include "config/StringConvert.h"
#include "context/GameContext.h"
#include "platform/AdvRequest.h"
#include "platform/AdvUtil.h"
#include "platform/BannerReceiver.h"
#include "platform/VideoRewardReceiver.h"
#include "progress/SkillData.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"

#include <thread>
#include <utility>
#include <variant>

#ifndef VELK_HOST_PACKAGE
// Goes into the name exportedName() builds; the registration below uses class and method names
// alone.
#define VELK_HOST_PACKAGE "org.velk.game"
#endif

namespace {

constexpr float kDeferDelay = 0.01f;
constexpr float kPushFade = 0.5f;
constexpr const char* kLoadingScene = "LoadingScene";
constexpr const char* kSectionScene = "SectionScene";

SceneFactories& factories() { return GameContext::current().scenes; }

// The thread that registered the natives: the engine thread.
std::thread::id& engineThread() { return GameContext::current().hostThread; }

// The host must call on the engine thread; a call from any other thread is handed over to it
// (next frame) instead of touching the scene graph from there.
void onEngineThread(std::function<void()> work) {
    // Work already on the engine thread runs before the native returns. It can therefore overtake
    // an earlier call from another thread that still waits for the next frame.
    if (std::this_thread::get_id() == engineThread()) {
        work();
        return;
    }
    velk::Director::getInstance()->getScheduler().performInEngineThread(std::move(work));
}

// Runs work 0.01 s from now on the running scene; it happens on a later frame at the earliest.
void defer(const char* native, std::function<void()> work) {
    // The work runs after the native has returned, so it must hold its values by copy, as the
    // level and props lambdas do.
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        velk::logWarning("native %s: no running scene, ignored", native);
        return;
    }
    scene->runAction(velk::Sequence::create(velk::DelayTime::create(kDeferDelay),
                                            velk::CallFunc::create(std::move(work))));
}

std::vector<int> parseProps(const std::string& props) {
    std::vector<int> list;
    // An empty text skips the parser, so no props gives an empty list.
    if (!props.empty()) StringToIntVec(props, ",", list);
    return list;
}

std::vector<int> equippedSkills() {
    SkillData* skills = SkillData::CreateInstance();
    // The list has two entries in either case; without skill data both are 0.
    if (skills == nullptr) return {0, 0};
    return {skills->getSkill1ID(), skills->getSkill2ID()};
}

// Null when no factory is set or the factory fails, each with its own log line; the callers then
// leave the current scene in place.
velk::Scene* buildLevelScene(const char* native, int level, const std::string& props) {
    if (!factories().game) {
        velk::logError("native %s: no game scene factory set", native);
        return nullptr;
    }
    velk::Scene* scene = factories().game(level, MODE_LEVEL, parseProps(props), equippedSkills());
    if (scene == nullptr) velk::logError("native %s: level %d could not be built", native, level);
    return scene;
}

// A completion the game asked for, or a log line and false.
bool accept(const char* native, AdvRequest::Kind kind, int level = 0, const std::string& props = "") {
    // On success the request is already spent. On a mismatch it stays, so a stray completion does
    // not use up the one still to come.
    if (AdvRequest::take(kind, level, props)) return true;
    const AdvRequest::Kind waiting = AdvRequest::pending();
    velk::logWarning("native %s (level %d, props \"%s\"): not awaited (waiting for %s), ignored", native,
                     level, props.c_str(), AdvRequest::kindName(waiting));
    return false;
}

// Argument readers for the registered natives: the kinds the host may send for each slot.
bool readInt(const char* native, const std::vector<velk::HostArg>& args, size_t i, int& out) {
    if (i < args.size() && std::holds_alternative<int>(args[i])) {
        out = std::get<int>(args[i]);
        return true;
    }
    // The log counts arguments from 1, so slot 0 is reported as argument 1.
    velk::logError("native %s: argument %zu is not an int, call ignored", native, i + 1);
    return false;
}

bool readFloat(const char* native, const std::vector<velk::HostArg>& args, size_t i, float& out) {
    if (i < args.size() && std::holds_alternative<float>(args[i])) {
        out = std::get<float>(args[i]);
        return true;
    }
    // A whole number may arrive as an int: 50 is read as 50.0.
    if (i < args.size() && std::holds_alternative<int>(args[i])) {
        out = static_cast<float>(std::get<int>(args[i]));
        return true;
    }
    velk::logError("native %s: argument %zu is not a number, call ignored", native, i + 1);
    return false;
}

// A missing text (the host's null) is the empty text.
std::string readText(const std::vector<velk::HostArg>& args, size_t i) {
    if (i < args.size() && std::holds_alternative<std::string>(args[i])) {
        return std::get<std::string>(args[i]);
    }
    return {};
}

}  // namespace

void NativeCallbacks::registerNativeMethods() {
    // Whichever thread runs this counts as the engine thread from now on, and natives called on it
    // touch the scene graph directly.
    engineThread() = std::this_thread::get_id();
    velk::HostBridge& bridge = velk::HostBridge::getInstance();
    const std::string ads = AdvUtil::kAdvertisementFactory;
    const std::string app = AdvUtil::kAppActivity;
    using Args = std::vector<velk::HostArg>;
    auto add = [&bridge](const std::string& className, const char* method,
                         std::function<void(const Args&)> body) {
        bridge.registerNativeMethod(className, method, [body = std::move(body)](const Args& args) {
            // Body and arguments are copied into the work, because the args reference need not
            // outlive this call while the work may wait until the next frame.
            onEngineThread([body, args] { body(args); });
        });
    };
    add(ads, "EnterAdvShowCompelete", [](const Args&) { EnterAdvShowCompelete(); });
    add(ads, "StartAdvShowComplete", [](const Args& args) {
        int level = 0;
        // A level that is not an int drops the call, while a missing text goes on as "" and is
        // left to the request match.
        if (readInt("StartAdvShowComplete", args, 0, level)) StartAdvShowComplete(level, readText(args, 1));
    });
    add(ads, "ReplayAdvShowComplete", [](const Args& args) {
        int level = 0;
        if (readInt("ReplayAdvShowComplete", args, 0, level)) ReplayAdvShowComplete(level, readText(args, 1));
    });
    add(ads, "NextAdvShowComplete", [](const Args&) { NextAdvShowComplete(); });
    add(ads, "Gameexit", [](const Args&) { Gameexit(); });
    add(app, "RewardedVideoComplete", [](const Args&) { RewardedVideoComplete(); });
    add(app, "RewardedVideoAdvLoaded", [](const Args&) { RewardedVideoAdvLoaded(); });
    add(app, "BannerLoad", [](const Args&) { BannerLoad(); });
    add(app, "BannerShow", [](const Args& args) {
        float height = 0.0f;
        if (readFloat("BannerShow", args, 0, height)) BannerShow(height);
    });
}

void NativeCallbacks::EnterAdvShowCompelete() {
    // Only the loading screen waits for it; anywhere else it would tear down the screen in use.
    if (findInRunningScene(kLoadingScene) == nullptr) {
        velk::logWarning("native EnterAdvShowCompelete: the loading screen is not running, ignored");
        return;
    }
    // Tested after the screen check, so a completion ignored for the wrong screen does not spend
    // the request.
    if (!accept("EnterAdvShowCompelete", AdvRequest::ENTER)) return;
    defer("EnterAdvShowCompelete", [] {
        if (!factories().map) {
            velk::logError("native EnterAdvShowCompelete: no level map factory set");
            return;
        }
        velk::Scene* map = factories().map();
        if (map == nullptr) {
            velk::logError("native EnterAdvShowCompelete: the level map could not be built");
            return;
        }
        velk::Director::getInstance()->replaceScene(map);
    });
}

void NativeCallbacks::StartAdvShowComplete(int level, const std::string& props) {
    if (!accept("StartAdvShowComplete", AdvRequest::START, level, props)) return;
    defer("StartAdvShowComplete", [level, props] {
        velk::Scene* game = buildLevelScene("StartAdvShowComplete", level, props);
        // Pushed, not replaced: the scene the level was started from stays on the stack beneath
        // it.
        if (game != nullptr) velk::Director::getInstance()->pushSceneWithFade(game, kPushFade);
    });
}

void NativeCallbacks::ReplayAdvShowComplete(int level, const std::string& props) {
    if (!accept("ReplayAdvShowComplete", AdvRequest::REPLAY, level, props)) return;
    defer("ReplayAdvShowComplete", [level, props] {
        velk::Scene* game = buildLevelScene("ReplayAdvShowComplete", level, props);
        // Replaces the level just played, so repeated replays do not pile up scenes on the stack.
        if (game != nullptr) velk::Director::getInstance()->replaceScene(game);
    });
}

// Registered all the same, so the host's call finds a native.
void NativeCallbacks::NextAdvShowComplete() {}

// Does not end the game itself; it asks the host for the exit advertisement, and the leaving is
// left to the host.
void NativeCallbacks::Gameexit() { AdvUtil::showExitFullAdv(); }

void NativeCallbacks::RewardedVideoComplete() {
    // The search order stays; a dialog that did not ask for this video is passed over, and the
    // one that did is paid once.
    for (const std::string& name : videoDialogNames()) {
        // A dialog that is not open gives null, and the cast of null is null, so absent dialogs
        // and those that take no reward are passed over alike.
        auto* receiver = dynamic_cast<VideoRewardReceiver*>(findInRunningScene(name));
        if (receiver != nullptr && receiver->deliverVideoReward()) return;
    }
    velk::logInfo("native RewardedVideoComplete: no dialog waits for a video reward");
}

void NativeCallbacks::RewardedVideoAdvLoaded() {
    for (const std::string& name : videoDialogNames()) {
        velk::Node* node = findInRunningScene(name);
        if (node == nullptr) continue;
        // Unlike the reward, this news goes to the first open dialog in the list and the search
        // ends there, even when that dialog is no receiver.
        if (auto* receiver = dynamic_cast<VideoRewardReceiver*>(node)) receiver->videoRewardLoaded();
        return;
    }
}

void NativeCallbacks::BannerLoad() {
    defer("BannerLoad", [] {
        // Looked up when the delay is over, not when the native is called, so a map left in the
        // meantime is not touched.
        if (auto* map = dynamic_cast<BannerReceiver*>(findInRunningScene(kSectionScene))) map->bannerLoad();
    });
}

void NativeCallbacks::BannerShow(float height) {
    defer("BannerShow", [height] {
        auto* map = dynamic_cast<BannerReceiver*>(findInRunningScene(kSectionScene));
        if (map == nullptr) return;
        // The cast shortens the height for the log only: 50.7 is written as 50, and the map still
        // gets 50.7.
        AdvUtil::showlog(exportedName(AdvUtil::kAppActivity, "BannerShow") + "----------------------" +
                         std::to_string(static_cast<int>(height)));
        map->updataBanner(height);
    });
}

const std::vector<std::string>& NativeCallbacks::videoDialogNames() {
    // This is the search order of both video callbacks: with WinDialog and LoseDialog both open,
    // WinDialog is asked first.
    static const std::vector<std::string> names = {"LevelUpDialog", "GashaponDialog", "WinDialog",
                                                   "AddGoldDialog", "LoseDialog"};
    return names;
}

std::string NativeCallbacks::exportedName(const std::string& className, const std::string& method) {
    // The JNI rule: "Java_", the package with dots as underscores, the class, the method, each
    // underscore of a name written "_1".
    auto escape = [](const std::string& name, bool package) {
        std::string out;
        for (char c : name) {
            // A name's own underscore becomes "_1", which keeps it apart from the plain
            // underscores that separate package, class and method.
            if (c == '_') {
                out += "_1";
            } else if (package && c == '.') {
                out += '_';
            } else {
                out += c;
            }
        }
        return out;
    };
    // With the default package, class AppWall_SDK and method getNum give
    // Java_org_velk_game_AppWall_1SDK_getNum.
    return "Java_" + escape(VELK_HOST_PACKAGE, true) + "_" + escape(className, false) + "_" +
           escape(method, false);
}

velk::Node* NativeCallbacks::findInRunningScene(const std::string& name) {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    // Null stands both for no running scene and for no child of that name; callers treat the two
    // alike.
    return scene == nullptr ? nullptr : scene->getChildByName(name);
}
