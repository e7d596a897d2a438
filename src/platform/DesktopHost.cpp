/*
 * Looks up each host call in a table by class, method and signature and runs the matching handler.
 * A handler answers at once, or starts an overlay or a scheduled step that later calls a native of
 * the game. The progress of the video and the banner lives in one shared State, which the video
 * and banner-height callbacks hold weakly, so they do nothing once the host is gone. A rewarded
 * video goes from loading to loaded to showing, and then the next one loads.
 */
#include "platform/DesktopHost.h"

#include "platform/AdvUtil.h"
#include "platform/HostOverlay.h"
#include "platform/RankUtil.h"

#include "engine/core/Director.h"
#include "engine/services/Device.h"
#include "engine/services/Log.h"

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

struct DesktopHost::State {
    Settings settings;
    // At most one of the three video flags is set at a time; loadVideo and showVideo move from one
    // to the next and refuse requests that would skip a stage.
    bool videoLoading = false;
    bool videoLoaded = false;
    bool videoShowing = false;
    bool bannerShown = false;
    // Set at the first banner request with a height above 0 and not cleared by hiding, so the game
    // hears BannerLoad once per host.
    bool bannerLoaded = false;
    // True while a height answer is on its way; requests made in the meantime share that one
    // answer.
    bool heightAsked = false;
};

namespace {

using State = std::shared_ptr<DesktopHost::State>;
using WeakState = std::weak_ptr<DesktopHost::State>;
using Args = std::vector<velk::HostArg>;

constexpr const char* kVoid = "()V";
constexpr const char* kLevelProps = "(ILjava/lang/String;)V";
constexpr float kSkipShare = 0.3f;  // a skipped video closes after this share of its length

// Host news reach the game on the engine thread, at the start of the next frame.
void later(std::function<void()> work) {
    velk::Director::getInstance()->getScheduler().performInEngineThread(std::move(work));
}

// Reaches the game through the natives registered with the bridge, so the checks in
// NativeCallbacks apply on the desktop too.
void callGame(const char* className, const char* method, const Args& args = {}) {
    velk::HostBridge::getInstance().callNativeMethod(className, method, args);
}

// A missing argument or one of another type reads as 0 instead of making std::get throw.
int intArg(const Args& args, size_t i) {
    return i < args.size() && std::holds_alternative<int>(args[i]) ? std::get<int>(args[i]) : 0;
}

std::string textArg(const Args& args, size_t i) {
    return i < args.size() && std::holds_alternative<std::string>(args[i]) ? std::get<std::string>(args[i])
                                                                           : std::string();
}

// An interstitial: the overlay, then the completion with the values it was given.
void showInterstitial(const State& state, const char* completion, Args completionArgs) {
    // The completion goes out however the overlay ends, even when its scene leaves early, so the
    // bool is ignored. For start and replay the arguments are the level and props the game sent,
    // unchanged, because AdvRequest::take compares them exactly.
    HostOverlay::show("Advertisement", state->settings.adSeconds, false,
                      [completion, completionArgs = std::move(completionArgs)](bool) {
                          callGame(AdvUtil::kAdvertisementFactory, completion, completionArgs);
                      });
}

void loadVideo(const State& state) {
    // In this mode no video ever becomes loaded, so isRewardAdvLoad keeps answering false and
    // showVideo turns every request away.
    if (state->settings.video == DesktopHost::VideoMode::NONE) return;
    if (state->videoLoaded || state->videoLoading || state->videoShowing) return;
    // Set before the step is queued, so a second request in the same frame is dropped and one load
    // gives one report.
    state->videoLoading = true;
    // The weak pointer lets a queued step notice that the host has been destroyed; a shared one
    // would keep the state alive and still call the game.
    later([weak = WeakState(state)] {
        const State state = weak.lock();
        if (!state || !state->videoLoading) return;
        state->videoLoading = false;
        // The flags change before the game is told, since it may ask isRewardAdvLoad or show the
        // video from within that call.
        state->videoLoaded = true;
        callGame(AdvUtil::kAppActivity, "RewardedVideoAdvLoaded");
    });
}

void showVideo(const State& state) {
    // A refused request gets a log line but no callback, so the game hears nothing more about it.
    if (!state->videoLoaded || state->videoShowing) {
        velk::logInfo("desktop host: no rewarded video is ready");
        return;
    }
    // The loaded video is used up when its showing starts, not when it ends; isRewardAdvLoad
    // answers false until the next load is done.
    state->videoLoaded = false;
    state->videoShowing = true;
    const bool watch = state->settings.video == DesktopHost::VideoMode::WATCH;
    // With the default 3 s a watched video runs 3 s and a skipped one 3 x 0.3 = 0.9 s.
    const float seconds = state->settings.videoSeconds * (watch ? 1.0f : kSkipShare);
    HostOverlay::show(watch ? "Rewarded video (tap to skip)" : "Rewarded video (skipped)", seconds, true,
                      [weak = WeakState(state), watch](bool toTheEnd) {
                          const State state = weak.lock();
                          if (!state) return;
                          // Cleared before the reward call and before loadVideo, which refuses to
                          // load while a video counts as showing.
                          state->videoShowing = false;
                          // Both conditions are needed: in SKIP mode the shortened overlay also
                          // runs out and reports true, so toTheEnd alone would pay a reward for a
                          // skipped video.
                          if (watch && toTheEnd) callGame(AdvUtil::kAppActivity, "RewardedVideoComplete");
                          loadVideo(state);
                      });
}

void showBanner(const State& state) {
    state->bannerShown = true;
    // With a height of 0 bannerLoaded stays false, so askBannerHeight does not answer either.
    if (state->bannerLoaded || state->settings.bannerHeight <= 0.0f) return;
    state->bannerLoaded = true;
    later([] { callGame(AdvUtil::kAppActivity, "BannerLoad"); });
}

void askBannerHeight(const State& state) {
    // A height asked for before any banner was loaded is dropped without an answer.
    if (!state->bannerLoaded || state->heightAsked) return;
    state->heightAsked = true;
    later([weak = WeakState(state)] {
        const State state = weak.lock();
        if (!state) return;
        // Cleared before the call, so the game may ask for the height again from within
        // BannerShow.
        state->heightAsked = false;
        callGame(AdvUtil::kAppActivity, "BannerShow", {state->settings.bannerHeight});
    });
}

// One host method the game can call. The table is shared by all hosts, so a handler captures
// nothing and gets the state of the host being called as its first argument.
struct Method {
    const char* className;
    const char* name;
    const char* signature;
    std::function<velk::HostValue(const State&, const Args&)> answer;
};

// The answer of a method that returns nothing. It differs from the empty optional of
// callStaticMethod, which says that no method matched.
velk::HostValue none() { return std::monostate{}; }

const std::vector<Method>& methods() {
    static const std::vector<Method> table = {
        {AdvUtil::kAdvertisementFactory, "_showEnterfullAdv", kVoid,
         [](const State& s, const Args&) {
             // This spelling must equal the name NativeCallbacks registers, because the bridge is
             // given the native by its text.
             showInterstitial(s, "EnterAdvShowCompelete", {});
             return none();
         }},
        {AdvUtil::kAdvertisementFactory, "_showStartfullAdv", kLevelProps,
         [](const State& s, const Args& a) {
             showInterstitial(s, "StartAdvShowComplete", {intArg(a, 0), textArg(a, 1)});
             return none();
         }},
        {AdvUtil::kAdvertisementFactory, "_showReplayfullAdv", kLevelProps,
         [](const State& s, const Args& a) {
             showInterstitial(s, "ReplayAdvShowComplete", {intArg(a, 0), textArg(a, 1)});
             return none();
         }},
        {AdvUtil::kAdvertisementFactory, "_showNextfullAdv", kLevelProps,
         [](const State& s, const Args&) {
             showInterstitial(s, "NextAdvShowComplete", {});
             return none();
         }},
        {AdvUtil::kAdvertisementFactory, "isInterstitialAdvLoaded", "()Z",
         [](const State& s, const Args&) { return velk::HostValue(s->settings.interstitialLoaded); }},
        // The exit-and-rate page: a tap stays in the game, waiting it out leaves.
        {AdvUtil::kAdvertisementFactory, "_showExitAdv", kVoid,
         [](const State& s, const Args&) {
             HostOverlay::show("Leaving the game (tap to stay)", s->settings.adSeconds, true,
                               [](bool toTheEnd) {
                                   // Gameexit makes the game ask for _showExitFullAdv, so leaving
                                   // shows a second overlay before the director ends. A tap, or
                                   // the scene going away first, gives false and the game goes on.
                                   if (toTheEnd) callGame(AdvUtil::kAdvertisementFactory, "Gameexit");
                               });
             return none();
         }},
        {AdvUtil::kAdvertisementFactory, "_showExitFullAdv", kVoid,
         [](const State& s, const Args&) {
             // The bool is ignored here as well: the director ends even if the overlay's scene is
             // replaced before the time is up.
             HostOverlay::show("Advertisement", s->settings.adSeconds, false,
                               [](bool) { velk::Director::getInstance()->end(); });
             return none();
         }},
        {AdvUtil::kAppActivity, "_showBanner", kVoid,
         [](const State& s, const Args&) {
             showBanner(s);
             return none();
         }},
        {AdvUtil::kAppActivity, "_hideBanner", kVoid,
         [](const State& s, const Args&) {
             s->bannerShown = false;
             return none();
         }},
        {AdvUtil::kAppActivity, "_getBannerHeight", kVoid,
         [](const State& s, const Args&) {
             askBannerHeight(s);
             return none();
         }},
        {AdvUtil::kAppActivity, "_loadRewardedVideoAd", kVoid,
         [](const State& s, const Args&) {
             loadVideo(s);
             return none();
         }},
        {AdvUtil::kAppActivity, "isRewardAdvLoad", "()Z",
         [](const State& s, const Args&) { return velk::HostValue(s->videoLoaded); }},
        {AdvUtil::kAppActivity, "_showRewardAdv", kVoid,
         [](const State& s, const Args&) {
             showVideo(s);
             return none();
         }},
        {AdvUtil::kAppActivity, "cclog", "(Ljava/lang/String;)V",
         [](const State&, const Args& a) {
             velk::logInfo("host: %s", textArg(a, 0).c_str());
             return none();
         }},
        {AdvUtil::kAppActivity, "getCurrentCountry", "()Ljava/lang/String;",
         [](const State& s, const Args&) {
             // Unless set, the country is the device's, as a phone reports its region.
             return velk::HostValue(s->settings.country.empty() ? velk::Device::getCurrentCountry()
                                                                : s->settings.country);
         }},
        {AdvUtil::kAppWall, "getNum", "()I",
         [](const State& s, const Args&) { return velk::HostValue(s->settings.appWallCount); }},
        {AdvUtil::kAppWall, "IntentActivity", kVoid,
         [](const State& s, const Args&) {
             // There is no finish function, so closing the app wall tells the game nothing.
             HostOverlay::show("App wall (tap to close)", s->settings.adSeconds, true, nullptr);
             return none();
         }},
        {RankUtil::kRankClass, "islogin", "()Z",
         [](const State&, const Args&) { return velk::HostValue(false); }},
    };
    return table;
}

// Recognises the calls that are answered with nothing and a log line, rather than as unknown
// methods. commit is listed twice because the signature is part of the match: one form takes a
// text and an int, the other a boolean as well.
bool isLeaderboardCall(const velk::HostCall& call) {
    static const std::vector<std::pair<const char*, const char*>> calls = {
        {"login", "()V"},
        {"disconnect", "()V"},
        {"getAllLeaderboards", "()V"},
        {"getMyScore", "(Ljava/lang/String;)V"},
        {"getPlayerCenterScore", "(Ljava/lang/String;)V"},
        {"getAllPlayerScore", "(Ljava/lang/String;)V"},
        {"commit", "(Ljava/lang/String;I)V"},
        {"commit", "(Ljava/lang/String;IZ)V"},
    };
    if (call.className != RankUtil::kRankClass) return false;
    for (const auto& [name, signature] : calls) {
        if (call.method == name && call.signature == signature) return true;
    }
    return false;
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(Settings{}) {}

DesktopHost::DesktopHost(Settings settings) : _state(std::make_shared<State>()) {
    _state->settings = std::move(settings);
}

DesktopHost::~DesktopHost() = default;

const DesktopHost::Settings& DesktopHost::getSettings() const { return _state->settings; }

// Tries the table first, then the leaderboard list. Class, method and signature must all be equal,
// so a known name with another signature falls through to the empty optional.
std::optional<velk::HostValue> DesktopHost::callStaticMethod(const velk::HostCall& call) {
    for (const Method& method : methods()) {
        if (call.className == method.className && call.method == method.name &&
            call.signature == method.signature) {
            return method.answer(_state, call.args);
        }
    }
    if (isLeaderboardCall(call)) {
        velk::logInfo("desktop host: the leaderboard (%s) is not available", call.method.c_str());
        return none();
    }
    return std::nullopt;
}

// Each branch tests the value first and writes to settings only when it passes, so a refused value
// changes nothing.
bool DesktopHost::applyOption(const std::string& option, const std::string& value, Settings& settings) {
    auto number = [&](float& out) {
        char* end = nullptr;
        const float parsed = std::strtof(value.c_str(), &end);
        // The whole text must be a number of at least 0: "12px" stops at the "p" and fails. The
        // negated comparison also turns away NaN, which a test for parsed < 0 would let through.
        // Infinity passes here and is stopped by the upper limits below.
        if (value.empty() || end == nullptr || *end != '\0' || !(parsed >= 0.0f)) return false;
        out = parsed;
        return true;
    };
    bool ok = false;
    if (option == "--ads") {
        ok = true;
        if (value == "watch") {
            settings.video = VideoMode::WATCH;
        } else if (value == "skip") {
            settings.video = VideoMode::SKIP;
        } else if (value == "none") {
            settings.video = VideoMode::NONE;
        } else {
            ok = false;
        }
    } else if (option == "--interstitial") {
        ok = value == "on" || value == "off";
        if (ok) settings.interstitialLoaded = value == "on";
    } else if (option == "--app-wall") {
        float count = 0.0f;
        // The upper limit is tested before the cast, since converting a float beyond the range of
        // int is undefined. "12" passes, "12.5" fails because its whole part 12 differs from it,
        // and "1001" is over the limit.
        ok = number(count) && count <= 1000.0f && count == static_cast<float>(static_cast<int>(count));
        if (ok) settings.appWallCount = static_cast<int>(count);
    } else if (option == "--banner-height") {
        float height = 0.0f;
        ok = number(height) && height <= 2000.0f;
        if (ok) settings.bannerHeight = height;
    } else if (option == "--country") {
        // Only the length is checked, in bytes. An empty value is accepted and brings back the
        // device's country.
        ok = value.size() <= 8;
        if (ok) settings.country = value;
    } else {
        // Returns here so that an unknown option is not logged a second time as a bad value.
        velk::logError("desktop host: unknown option %s", option.c_str());
        return false;
    }
    if (!ok) velk::logError("desktop host: bad value \"%s\" for %s", value.c_str(), option.c_str());
    return ok;
}
