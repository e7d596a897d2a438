/*
 * Checks how reports from the host side change the game. A test makes a request through AdvUtil or
 * a fake dialog, sends a report with native, then steps frames and reads the level requests, the
 * scene stack or the fakes' counters. Completions that start a level or open the map, and banner
 * reports, act on a later frame, so nothing may have changed before the step. Video reports act at
 * once on the engine thread and wait for the next frame when they come from another one. The
 * request comes before its completion, since an unasked completion is ignored.
 */
#include "platform/NativeCallbacks.h"

#include "PlatformTest.h"
#include "platform/AdvRequest.h"
#include "platform/AdvUtil.h"
#include "progress/SkillData.h"

#include "engine/core/Layer.h"
#include "engine/services/Log.h"

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Interstitial completions and the exit are reported under this class name, video and banner
// reports under the next.
const std::string kAds = "AdvertisementFactory";
const std::string kApp = "AppActivity";

class NativeCallbacksTest : public PlatformTest {
protected:
    // Two different ids, so that a level request shows both the skills and their order. The base
    // constructor has run by now, so they go into the fresh game's data.
    NativeCallbacksTest() {
        SkillData::CreateInstance()->setSkill1ID(3);
        SkillData::CreateInstance()->setSkill2ID(5);
    }
    velk::Scene* running() { return director().getRunningScene(); }
};

// --- Interstitial completions -------------------------------------------------------------

TEST_F(NativeCallbacksTest, StartCompletionPushesTheRequestedLevelWithItsPropsAndSkills) {
    struct Case {
        int level;
        const char* props;
        std::vector<int> expectedProps;
    };
    // Empty props text has to give an empty list, not a list holding a zero.
    const Case cases[] = {{12, "", {}}, {7, "2,5", {2, 5}}, {3, "1,3,6", {1, 3, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.props);
        // The fixture collects requests for the whole test, so the case before must be cleared for
        // the count of one to hold.
        levelRequests.clear();
        velk::Scene* map = running();
        AdvUtil::showStartfullAdv(c.level, c.props);
        ASSERT_TRUE(native(kAds, "StartAdvShowComplete", {c.level, std::string(c.props)}));
        EXPECT_TRUE(levelRequests.empty()) << "the work is deferred";

        engine.step(kFrame);  // the 0.01 s delay and the call
        ASSERT_EQ(levelRequests.size(), 1u);
        EXPECT_EQ(levelRequests[0].level, c.level);
        EXPECT_EQ(levelRequests[0].mode, MODE_LEVEL);
        EXPECT_EQ(levelRequests[0].props, c.expectedProps);
        EXPECT_EQ(levelRequests[0].skills, (std::vector<int>{3, 5}));
        engine.step(kFrame);  // the push applies
        EXPECT_EQ(director().getSceneCount(), 2u);
        EXPECT_TRUE(director().isInTransition()) << "pushed with a fade";
        EXPECT_EQ(running()->getName(), "game" + std::to_string(c.level));

        // Lets the fade finish before the level is popped, so the next case starts from the map
        // alone and not in mid-transition.
        engine.stepSeconds(0.6f);
        director().popToRootScene();
        engine.step(kFrame);
        ASSERT_EQ(running(), map);
    }
}

TEST_F(NativeCallbacksTest, ReplayCompletionReplacesTheRunningSceneWithoutFade) {
    AdvUtil::showReplayfullAdv(9, "4");
    native(kAds, "ReplayAdvShowComplete", {9, std::string("4")});
    // One frame runs the deferred call and the second applies the replacement. The scene count
    // stays at 1 where a start would make it 2.
    engine.stepFrames(2);
    ASSERT_EQ(levelRequests.size(), 1u);
    EXPECT_EQ(levelRequests[0].props, (std::vector<int>{4}));
    EXPECT_EQ(director().getSceneCount(), 1u);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(running()->getName(), "game9");
}

// A completion counts only when it answers the request the game made, and only once.
TEST_F(NativeCallbacksTest, CompletionsTheGameDidNotAskForAreIgnored) {
    struct Case {
        const char* what;
        bool askStart;  // else replay
        int askedLevel;
        const char* askedProps;
        const char* native;
        int level;
        const char* props;
    };
    // Null asked props mean that no request is made. In each of the other rows just one thing
    // differs from the request: the level, the props or the kind of completion.
    const Case cases[] = {
        {"nothing asked", true, 0, nullptr, "StartAdvShowComplete", 5, ""},
        {"another level", true, 5, "", "StartAdvShowComplete", 6, ""},
        {"other props", true, 5, "1", "StartAdvShowComplete", 5, "1,2"},
        {"replay for a start", true, 5, "", "ReplayAdvShowComplete", 5, ""},
        {"start for a replay", false, 5, "", "StartAdvShowComplete", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A request from the case before may still be waiting and must not be the one this
        // completion is compared with.
        AdvRequest::clear();
        if (c.askedProps != nullptr) {
            if (c.askStart) {
                AdvUtil::showStartfullAdv(c.askedLevel, c.askedProps);
            } else {
                AdvUtil::showReplayfullAdv(c.askedLevel, c.askedProps);
            }
        }
        velk::LogCapture log;
        native(kAds, c.native, {c.level, std::string(c.props)});
        engine.stepFrames(3);
        EXPECT_TRUE(levelRequests.empty());
        EXPECT_EQ(director().getSceneCount(), 1u);
        EXPECT_TRUE(log.contains("not awaited"));
    }
}

TEST_F(NativeCallbacksTest, ARepeatedCompletionStartsTheLevelOnce) {
    AdvUtil::showStartfullAdv(2, "");
    native(kAds, "StartAdvShowComplete", {2, std::string("")});
    // Both reports arrive before a frame has run, so the second has to come to nothing while the
    // work of the first is still waiting.
    native(kAds, "StartAdvShowComplete", {2, std::string("")});
    engine.stepFrames(3);
    EXPECT_EQ(levelRequests.size(), 1u);
    EXPECT_EQ(director().getSceneCount(), 2u);
}

TEST_F(NativeCallbacksTest, EntryCompletionReplacesTheLoadingScreenOnlyWhileLoading) {
    // On a screen other than the loading screen it is ignored, even when asked for.
    AdvUtil::showEnterfullAdv();
    native(kAds, "EnterAdvShowCompelete");
    engine.stepFrames(3);
    EXPECT_EQ(sectionScenesBuilt, 0);

    // No new request is made here. The one above still stands, because a report ignored on another
    // screen does not use it up.
    runLoadingScene();
    native(kAds, "EnterAdvShowCompelete");
    native(kAds, "EnterAdvShowCompelete");
    engine.stepFrames(2);
    EXPECT_EQ(sectionScenesBuilt, 1);
    EXPECT_EQ(running()->getName(), "map");
    EXPECT_EQ(director().getSceneCount(), 1u);
}

TEST_F(NativeCallbacksTest, EntryCompletionWithoutARequestLeavesTheLoadingScreen) {
    runLoadingScene();
    native(kAds, "EnterAdvShowCompelete");
    engine.stepFrames(3);
    EXPECT_EQ(sectionScenesBuilt, 0);
    EXPECT_NE(running()->getChildByName("LoadingScene"), nullptr);
}

TEST_F(NativeCallbacksTest, NextCompletionChangesNothingAndExitAsksForTheExitAdvertisement) {
    native(kAds, "NextAdvShowComplete");
    engine.stepFrames(2);
    // An empty call list shows that the report did not even ask the host for anything.
    EXPECT_TRUE(host().calls().empty());
    EXPECT_EQ(director().getSceneCount(), 1u);
    EXPECT_EQ(running()->getNumberOfRunningActions(), 0u);

    native(kAds, "Gameexit");
    EXPECT_EQ(host().countCalls(kAds, "_showExitFullAdv"), 1u) << "at once, not deferred";
}

// --- Rewarded videos ------------------------------------------------------------------------

class VideoTest : public NativeCallbacksTest {
protected:
    // The win dialog is added first, yet the tests below find the level-up dialog first: the
    // search follows its own order of names and not the order of the children.
    VideoTest() {
        win = FakeVideoDialog::create();
        levelUp = FakeVideoDialog::create();
        addToScene(win, "WinDialog");
        addToScene(levelUp, "LevelUpDialog");
    }
    // The scene holds the dialogs and these are plain pointers, so a test that removes one sets
    // its pointer to null.
    FakeVideoDialog* win = nullptr;
    FakeVideoDialog* levelUp = nullptr;
};

TEST_F(VideoTest, TheRewardGoesOnceToTheDialogThatAskedFirstInSearchOrder) {
    levelUp->requestRewardVideo();
    EXPECT_EQ(host().countCalls(kApp, "_showRewardAdv"), 1u);
    native(kApp, "RewardedVideoComplete");
    EXPECT_EQ(levelUp->rewards, 1) << "at once";
    EXPECT_EQ(win->rewards, 0);

    // The first report used up the request, so this one finds no dialog waiting.
    native(kApp, "RewardedVideoComplete");
    EXPECT_EQ(levelUp->rewards, 1) << "a second report pays nothing";
    EXPECT_EQ(win->rewards, 0);
}

TEST_F(VideoTest, ADialogThatDidNotAskIsPassedOver) {
    win->requestRewardVideo();
    native(kApp, "RewardedVideoComplete");
    EXPECT_EQ(levelUp->rewards, 0) << "first in order, but it asked for nothing";
    EXPECT_EQ(win->rewards, 1);
}

TEST_F(VideoTest, OnlyTheLatestRequestIsPaid) {
    // The win dialog's video was skipped (no report); then the level-up dialog asks.
    win->requestRewardVideo();
    levelUp->requestRewardVideo();
    // The later request withdrew the earlier one. Without that, the second report below would pay
    // the win dialog.
    EXPECT_FALSE(win->isRewardVideoPending());
    native(kApp, "RewardedVideoComplete");
    native(kApp, "RewardedVideoComplete");
    EXPECT_EQ(levelUp->rewards, 1);
    EXPECT_EQ(win->rewards, 0);
}

TEST_F(VideoTest, NoRequestNoDialogOrANestedDialogGetsNothing) {
    native(kApp, "RewardedVideoComplete");
    EXPECT_EQ(win->rewards + levelUp->rewards, 0);

    // Direct children only: a gashapon inside a layer is not found.
    velk::Layer* layer = velk::Layer::create();
    running()->addChild(layer);
    FakeVideoDialog* nested = FakeVideoDialog::create();
    nested->setName("GashaponDialog");
    layer->addChild(nested);
    // The nested dialog has a waiting request and a known name, so only its depth in the scene can
    // keep the reward from it.
    nested->requestRewardVideo();
    native(kApp, "RewardedVideoComplete");
    EXPECT_EQ(nested->rewards, 0);
}

TEST_F(VideoTest, ARequestLeavesWithItsDialog) {
    levelUp->requestRewardVideo();
    levelUp->removeFromParent();
    levelUp = nullptr;
    FakeVideoDialog* again = FakeVideoDialog::create();
    addToScene(again, "LevelUpDialog");
    native(kApp, "RewardedVideoComplete");
    // The new dialog bears the old one's name but made no request: the request belongs to the
    // dialog object and is not passed on by name.
    EXPECT_EQ(again->rewards, 0);
    EXPECT_EQ(win->rewards, 0);
}

TEST_F(VideoTest, AReportFromAnotherThreadActsOnTheEngineThreadNextFrame) {
    levelUp->requestRewardVideo();
    std::thread hostThread([] { native(kApp, "RewardedVideoComplete"); });
    // After the join the report has surely been sent, so a count of 0 means that it waits for the
    // engine, not that the thread was slow. It also keeps the two threads from reading and writing
    // the counter together.
    hostThread.join();
    EXPECT_EQ(levelUp->rewards, 0) << "the scene graph is not touched from the host's thread";
    engine.step(kFrame);
    EXPECT_EQ(levelUp->rewards, 1);
}

TEST_F(VideoTest, LoadedReportGoesToTheFirstDialogInOrderWithoutARequest) {
    native(kApp, "RewardedVideoAdvLoaded");
    // Neither dialog has asked for a video; unlike a reward, this report needs no request and goes
    // to one dialog only.
    EXPECT_EQ(levelUp->loadedReports, 1);
    EXPECT_EQ(win->loadedReports, 0);
    levelUp->removeFromParent();
    levelUp = nullptr;
    native(kApp, "RewardedVideoAdvLoaded");
    EXPECT_EQ(win->loadedReports, 1);
}

// --- Banner -----------------------------------------------------------------------------------

TEST_F(NativeCallbacksTest, BannerReportsReachTheLevelMapAfterTheDelay) {
    FakeBannerMap* map = FakeBannerMap::create();
    addToScene(map, "SectionScene");
    native(kApp, "BannerLoad");
    native(kApp, "BannerShow", {150.7f});
    EXPECT_EQ(map->loads, 0);
    EXPECT_TRUE(map->heights.empty());

    engine.step(kFrame);
    EXPECT_EQ(map->loads, 1);
    ASSERT_EQ(map->heights.size(), 1u);
    EXPECT_FLOAT_EQ(map->heights[0], 150.7f);
    ASSERT_EQ(host().countCalls(kApp, "cclog"), 1u);
    const std::string line = std::get<std::string>(host().calls().back().args.at(0));
    // The log line holds the height cut to a whole number, 150 and not 151, while the map received
    // the full 150.7.
    EXPECT_EQ(line, NativeCallbacks::exportedName("AppActivity", "BannerShow") + "----------------------150");
}

TEST_F(NativeCallbacksTest, BannerReportsWithoutTheLevelMapDoNothing) {
    // It can receive banner reports but has another name, so the test shows that the receiver is
    // chosen by name as well as by type.
    FakeBannerMap* elsewhere = FakeBannerMap::create();
    addToScene(elsewhere, "GameScene");
    native(kApp, "BannerLoad");
    native(kApp, "BannerShow", {80.0f});
    engine.stepFrames(2);
    EXPECT_EQ(elsewhere->loads, 0);
    EXPECT_TRUE(elsewhere->heights.empty());
    EXPECT_EQ(host().countCalls(kApp, "cclog"), 0u);
}

TEST_F(NativeCallbacksTest, MalformedNativeArgumentsAreLoggedAndIgnored) {
    AdvUtil::showStartfullAdv(3, "");
    velk::LogCapture log;
    // The level is sent as the text "3" and not as a number. Such a report is dropped without
    // using up the request, which the well-formed report at the end still answers.
    native(kAds, "StartAdvShowComplete", {std::string("3"), std::string("")});
    native(kApp, "BannerShow", {std::string("tall")});
    engine.stepFrames(2);
    EXPECT_TRUE(levelRequests.empty());
    EXPECT_TRUE(log.contains("StartAdvShowComplete: argument 1 is not an int"));
    EXPECT_TRUE(log.contains("BannerShow: argument 1 is not a number"));

    // A missing props text is the empty text.
    native(kAds, "StartAdvShowComplete", {3});
    engine.step(kFrame);
    ASSERT_EQ(levelRequests.size(), 1u);
    EXPECT_TRUE(levelRequests[0].props.empty());
}

TEST_F(NativeCallbacksTest, ExportedNamesFollowTheNativeNamingRule) {
    const std::string name = NativeCallbacks::exportedName("AppWall_SDK", "BannerShow");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(name.rfind("Java_", 0), 0u);
    // In the Java native naming rule a single underscore separates the parts, so one inside a
    // class name is written "_1": AppWall_SDK becomes AppWall_1SDK.
    EXPECT_NE(name.find("_AppWall_1SDK_BannerShow"), std::string::npos);
}

}  // namespace
