/*
 * Follows the loading screen from its splash to the level map. Two sequences run side by side, one
 * step a frame each: the asset files, and the start-up pieces made of the tables and then the
 * stores. Once the last file is in and the shortest showing time is over, the screen asks the host
 * for the entry advertisement, and the host's completion brings the map. The tests step frames by
 * hand, so they can name the exact frame on which each thing happens.
 */
#include "AppTest.h"
#include "config/swCsvMgr.h"
#include "platform/AdvUtil.h"
#include "platform/NativeCallbacks.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps the order of the calls, since callers compare the list with the expected load order.
std::vector<std::string> preloadedEffects(const velk::AudioRecorder& audio) {
    std::vector<std::string> files;
    for (const auto& call : audio.getCalls()) {
        if (call.operation == "preloadEffect") files.push_back(call.file);
    }
    return files;
}

}  // namespace

TEST_F(AppTest, LoadingScreenShowsTheSplashCentred) {
    ASSERT_TRUE(launch());
    LoadingScene* layer = loading();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "LoadingScene");
    // The total is 30 sounds, 21 layouts and 7 animations. The loaded counter starts at 1, so it
    // reads 59 when all 58 files are in.
    EXPECT_EQ(layer->getTotal(), 58);
    EXPECT_EQ(layer->getLoaded(), 1);
    velk::ImageView* splash = nullptr;
    for (velk::Node* child : layer->getChildren()) {
        auto* image = dynamic_cast<velk::ImageView*>(child);
        // The progress display may be an image too, so it is ruled out by name.
        if (image != nullptr && image->getName() != "progress") splash = image;
    }
    ASSERT_NE(splash, nullptr);
    const velk::Size win = engine.getDirector().getWinSize();
    EXPECT_FLOAT_EQ(splash->getPosition().x, win.width / 2);
    EXPECT_FLOAT_EQ(splash->getPosition().y, win.height / 2);
    EXPECT_FLOAT_EQ(splash->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(splash->getAnchorPoint().y, 0.5f);
    EXPECT_GT(splash->getContentSize().width, 0.0f);
}

TEST_F(AppTest, OneAssetAFrameSoundsThenLayoutsThenAnimations) {
    ASSERT_TRUE(launch());
    // Discards the launch's own music preloads, which would otherwise stand ahead of the first
    // sound.
    audio().clear();
    const std::vector<std::string>& sounds = LoadingScene::soundFiles();
    ASSERT_EQ(sounds.size(), 30u);
    ASSERT_EQ(LoadingScene::layoutFiles().size(), 21u);
    ASSERT_EQ(LoadingScene::animationFiles().size(), 7u);

    // Frames 1 to 30 load sounds, 31 to 51 layouts and 52 to 58 animations; the counter is always
    // one ahead of the frame number.
    for (int i = 1; i <= 58; ++i) {
        frame();
        ASSERT_EQ(loading()->getLoaded(), 1 + i) << "frame " << i;
        if (i <= 30) {
            std::vector<std::string> expected(sounds.begin(), sounds.begin() + i);
            ASSERT_EQ(preloadedEffects(audio()), expected) << "frame " << i;
        }
        // Frame 52 registers the first animation, frame 58 the last.
        const bool first = velk::ArmatureDataManager::getInstance().getArmatureData("baozha") != nullptr;
        const bool last = velk::ArmatureDataManager::getInstance().getArmatureData("1yunwu") != nullptr;
        EXPECT_EQ(first, i >= 52) << "frame " << i;
        EXPECT_EQ(last, i >= 58) << "frame " << i;
    }
    for (const char* name :
         {"baozha", "NewAnimation", "teach_animation", "gift", "jinbidiaoluo", "Icecubes", "1yunwu"}) {
        EXPECT_NE(velk::ArmatureDataManager::getInstance().getArmatureData(name), nullptr) << name;
    }
    // A frame past the end must neither move the counter nor preload anything again.
    frame();
    EXPECT_EQ(loading()->getLoaded(), 59);
    EXPECT_EQ(preloadedEffects(audio()).size(), 30u);
}

// Frame times: fast frames wait out 3.5 s, slow ones wait for the 58th file.
class EntryAdTiming : public AppTest, public ::testing::WithParamInterface<float> {};

TEST_P(EntryAdTiming, AskedOnceOnTheFirstFrameAfterTheMinimumTimeAndTheLastFile) {
    // Works out the frame on which the ask is due: the later of the first frame past the minimum
    // time and the 58th file.
    const float dt = GetParam();
    int expectedFrame = 0;
    float elapsed = 0.0f;
    do {
        // Adds up frame by frame to keep the float rounding a division would lose. The comparison
        // is strict: at 0.25 s, 14 frames make exactly 3.5 and do not count, so the 15th is the
        // first past it.
        elapsed += dt;
        ++expectedFrame;
    } while (!(elapsed > LoadingScene::kMinShowTime));
    // Slow frames pass the time limit early: at 0.9 s the fourth frame reaches 3.6 s, yet the
    // files still need 58 frames.
    if (expectedFrame < 58) expectedFrame = 58;

    ASSERT_TRUE(launch());
    ASSERT_NE(loading(), nullptr);
    EXPECT_FLOAT_EQ(loading()->getProgress(), 0.0f);
    // Stops one frame short of the ask, so the next single frame decides the test.
    for (int i = 1; i < expectedFrame; ++i) frame(dt);
    EXPECT_EQ(entryAdRequests(), 0u);
    EXPECT_FALSE(loading()->isWaitingForHost());
    // The bar under the splash is full only once the ask is due.
    EXPECT_LT(loading()->getProgress(), 100.0f);
    frame(dt);
    EXPECT_EQ(entryAdRequests(), 1u);
    auto* bar = loading()->getChildByName("progress")->getChildByName<velk::LoadingBar>("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    EXPECT_GT(loading()->getElapsed(), LoadingScene::kMinShowTime);
    // The conditions stay true from here on, so a screen that did not remember its ask would
    // repeat it.
    for (int i = 0; i < 300; ++i) frame(dt);
    EXPECT_EQ(entryAdRequests(), 1u);
    // Without the host's completion the splash stays.
    EXPECT_NE(loading(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, EntryAdTiming,
                         ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.25f, 0.9f));

TEST_F(AppTest, TheHostsCompletionReplacesTheLoadingScreenWithTheMap) {
    ASSERT_TRUE(launch());
    useFakeMap();
    // Too early: the screen has not asked yet.
    EXPECT_TRUE(velk::HostBridge::getInstance().callNativeMethod(AdvUtil::kAdvertisementFactory,
                                                                 "EnterAdvShowCompelete"));
    for (int i = 0; i < 5; ++i) frame();
    // An early completion is dropped, not kept for later, so no map has been built.
    EXPECT_EQ(mapsBuilt, 0);
    while (entryAdRequests() == 0) frame();

    velk::HostBridge::getInstance().callNativeMethod(AdvUtil::kAdvertisementFactory, "EnterAdvShowCompelete");
    // The completion does not swap scenes inside the host's call; the loading screen is still
    // running until later frames.
    EXPECT_NE(loading(), nullptr);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(mapsBuilt, 1);
    velk::Scene* running = engine.getDirector().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getName(), "map");
    EXPECT_EQ(engine.getDirector().getSceneCount(), 1u);
    EXPECT_EQ(loading(), nullptr);

    // A late second completion tears nothing down.
    velk::HostBridge::getInstance().callNativeMethod(AdvUtil::kAdvertisementFactory, "EnterAdvShowCompelete");
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(mapsBuilt, 1);
}

// The first frame shows the splash with nothing else read; the tables then load one a frame
// beside the frame's file, and the stores open on the frame after the last table.
TEST_F(AppTest, TablesThenStoresLoadAPieceAFrameAfterTheSplash) {
    ASSERT_TRUE(launch());
    // Gives access to the tables without reading them, so that looking does not disturb the count.
    swCsvMgr* tables = swCsvMgr::CreateInstanceUnloaded();
    EXPECT_EQ(tables->GetLoadedCount(), 0u);
    EXPECT_FALSE(loading()->areStoresOpen());
    const int tableCount = static_cast<int>(swCsvMgr::TableNames().size());
    // One piece for each table, plus a last one for opening the stores.
    ASSERT_EQ(LoadingScene::startUpPieceCount(), tableCount + 1);
    // Kept from frame to frame, since the bar has to rise on each one.
    float progress = loading()->getProgress();
    for (int i = 1; i <= tableCount; ++i) {
        frame();
        ASSERT_EQ(tables->GetLoadedCount(), static_cast<size_t>(i)) << "frame " << i;
        EXPECT_FALSE(loading()->areStoresOpen()) << "frame " << i;
        // The file counter moves on the same frames as the tables, so reading tables does not
        // delay the files.
        EXPECT_EQ(loading()->getLoaded(), 1 + i) << "frame " << i;
        EXPECT_GT(loading()->getProgress(), progress) << "frame " << i;
        progress = loading()->getProgress();
    }
    frame();
    EXPECT_TRUE(loading()->areStoresOpen());
    EXPECT_GT(tables->GetCsvsection()->GetCount(), 0u);
    EXPECT_NE(velk::UserDefault::getInstance().getIntegerForKey("last_login_time"), 0);
}

// A start straight into a level replaces the loading screen before its first frame.
TEST_F(AppTest, FinishingStartUpLoadsEveryTableAndOpensTheStoresOnce) {
    LoadingScene::finishStartUp();  // no loading screen yet: nothing to do
    EXPECT_EQ(velk::UserDefault::getInstance().getIntegerForKey("last_login_time"), 0);
    ASSERT_TRUE(launch());
    // Does all remaining pieces in one call, with no frame in between.
    LoadingScene::finishStartUp();
    EXPECT_TRUE(loading()->areStoresOpen());
    EXPECT_EQ(swCsvMgr::CreateInstanceUnloaded()->GetLoadedCount(), swCsvMgr::TableNames().size());
    EXPECT_FLOAT_EQ(loading()->getProgress(), 0.0f);  // the shortest showing time has not begun
    // The frames that follow load files only.
    velk::UserDefault::getInstance().setIntegerForKey("last_login_time", 7);
    for (int i = 0; i < LoadingScene::startUpPieceCount() + 1; ++i) frame();
    EXPECT_EQ(velk::UserDefault::getInstance().getIntegerForKey("last_login_time"), 7);
    // The counter starts at 1 and the loop runs one frame more than there are pieces, hence the
    // plus 2. Finishing start-up early has therefore skipped no files.
    EXPECT_EQ(loading()->getLoaded(), LoadingScene::startUpPieceCount() + 2);
}

TEST_F(AppTest, MissingAssetsNeverStopStartUp) {
    // Points the file search at a directory without content, so the assets cannot be found.
    velk::FileUtils::getInstance().setSearchPaths({::testing::TempDir() + "velk-app-no-content"});
    velk::LogCapture log;
    ASSERT_TRUE(launch());
    ASSERT_NE(loading(), nullptr);
    // At 1/60 s, 240 frames are 4 seconds, enough to pass the 3.5 second minimum; the limit ends
    // the loop if the ask never comes.
    for (int i = 0; i < 240 && entryAdRequests() == 0; ++i) frame();
    EXPECT_EQ(entryAdRequests(), 1u);
    // 59 means that each of the 58 files was stepped past even though it could not be loaded.
    EXPECT_EQ(loading()->getLoaded(), 59);
    EXPECT_TRUE(log.contains("niudan.jpg"));
}

TEST_F(AppTest, BackKeyDuringLoadingDoesNothing) {
    ASSERT_TRUE(launch());
    frame();
    LoadingScene* before = loading();
    ASSERT_NE(before, nullptr);
    for (int i = 0; i < 3; ++i) {
        engine.keyPressed(velk::KeyCode::KEY_BACK);
        engine.keyReleased(velk::KeyCode::KEY_BACK);
        frame();
    }
    EXPECT_EQ(loading(), before);
    EXPECT_EQ(engine.getDirector().getSceneCount(), 1u);
    EXPECT_FALSE(engine.getDirector().isEnded());
    // One frame before the loop and three in it load four files on top of the initial 1, so the
    // key presses held nothing up.
    EXPECT_EQ(before->getLoaded(), 5);
}

// Runs without the fake map, so the completion has to build the real level map.
TEST_F(AppTest, StartUpEndsOnTheLevelMap) {
    ASSERT_TRUE(launch());
    while (entryAdRequests() == 0) frame();
    velk::HostBridge::getInstance().callNativeMethod(AdvUtil::kAdvertisementFactory, "EnterAdvShowCompelete");
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(loading(), nullptr);
    EXPECT_NE(runningChild("SectionScene"), nullptr);
    EXPECT_EQ(engine.getDirector().getSceneCount(), 1u);
}
