/*
 * Checks how the application picks its design size and random seed, what a launch leaves behind,
 * and how going to the background and back affects the loop, the music and the map. The launch
 * tests share the AppTest fixture and start the app themselves, so each can first change the
 * director, the clock or the view. The foreground tests put a scene of their own in place of the
 * loading screen, then count lives refreshes or host calls.
 */
#include "AppTest.h"
#include "dialog/SectionRefresh.h"
#include "platform/AdvUtil.h"
#include "screens/SectionScene.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Clock.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <string>
#include <vector>

namespace {

// One row: the frame size that goes in, then the design size and policy that must come out.
struct AspectCase {
    float frameWidth, frameHeight;
    float designWidth, designHeight;
    velk::ResolutionPolicy policy;
};

// A map stand-in that counts its lives refreshes.
class FakeMap : public velk::Node, public SectionRefresh {
public:
    static FakeMap* create() { return velk::createWithInit<FakeMap>(); }
    void resume() override {}
    void updataGold() override {}
    void updataLevel() override {}
    void updataEggs() override {}
    // Counts instead of redrawing, so a test sees both a missing refresh and a doubled one.
    void initLove() override { ++loveRefreshes; }
    velk::Vec2 getGoldPos() const override { return velk::Vec2::ZERO; }
    int loveRefreshes = 0;
};

}  // namespace

// Frames taller than 1.8 times their width keep 720 wide and grow in height: 2160 / 1080 is 2,
// giving 720 x 1440. The others keep 1280 high and fit the width: 1536 x 2048 gives 1280 * 1536 /
// 2048 = 960.
TEST(GameAppDesign, AspectPicksTheFixedSide) {
    const std::vector<AspectCase> cases = {
        {480.0f, 853.3333f, 720.0f, 1280.0f, velk::ResolutionPolicy::FIXED_HEIGHT},
        {1080.0f, 1920.0f, 720.0f, 1280.0f, velk::ResolutionPolicy::FIXED_HEIGHT},
        {1080.0f, 2160.0f, 720.0f, 1440.0f, velk::ResolutionPolicy::FIXED_WIDTH},
        // 1944 / 1080 is 1.8 in single precision, just below the double 1.8.
        {1080.0f, 1944.0f, 711.1111f, 1280.0f, velk::ResolutionPolicy::FIXED_HEIGHT},
        {1536.0f, 2048.0f, 960.0f, 1280.0f, velk::ResolutionPolicy::FIXED_HEIGHT},
        {720.0f, 1600.0f, 720.0f, 1600.0f, velk::ResolutionPolicy::FIXED_WIDTH},
    };
    for (const AspectCase& c : cases) {
        // No row expects EXACT_FIT, so a call that leaves the policy untouched fails every row.
        velk::ResolutionPolicy policy = velk::ResolutionPolicy::EXACT_FIT;
        const velk::Size design = GameApp::designSizeFor(velk::Size(c.frameWidth, c.frameHeight), policy);
        SCOPED_TRACE(std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        // The tolerance absorbs the rounded decimals in the table, such as 853.3333 and 711.1111.
        EXPECT_NEAR(design.width, c.designWidth, 0.01f);
        EXPECT_NEAR(design.height, c.designHeight, 0.01f);
        EXPECT_EQ(policy, c.policy);
    }
}

TEST(GameAppSeed, MillisecondsOfTheWallClockTruncatedTo32Bits) {
    EXPECT_EQ(GameApp::seedFor(0), 0u);
    // 1999 microseconds are 1.999 ms, and the fraction is dropped, not rounded up to 2.
    EXPECT_EQ(GameApp::seedFor(1'999), 1u);
    // 1.7e12 ms does not fit in 32 bits: only the low bits stay.
    const int64_t micros = 1'700'000'000'123'456;
    // 1'700'000'000'123 less 395 times 2^32 leaves 3'487'918'203, which is the seed.
    EXPECT_EQ(GameApp::seedFor(micros), static_cast<unsigned>(1'700'000'000'123ULL & 0xffffffffULL));
}

TEST_F(AppTest, LaunchSetsUpTheScreenSeedsAndShowsTheLoadingScreen) {
    velk::Director& director = engine.getDirector();
    // Display stats and the interval start at values the launch has to change, so the checks below
    // cannot pass on leftovers.
    director.setDisplayStats(true);
    director.setAnimationInterval(0.5f);
    velk::Clock::getInstance().setFixedTimeMicros(1'766'000'000'987'654);
    // Moves rand() to a different seed, so matching draws later must come from the launch's own
    // seeding.
    velk::Random::srand(1);

    ASSERT_TRUE(launch());

    EXPECT_NEAR(director.getDesignResolutionSize().width, 720.0f, 0.01f);
    EXPECT_FLOAT_EQ(director.getDesignResolutionSize().height, 1280.0f);
    // 853.3333 / 480 is about 1.78, under the 1.8 limit, so the height is fixed and the width
    // works out at 720.
    EXPECT_EQ(director.getResolutionPolicy(), velk::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_NEAR(director.getVisibleSize().width, 720.0f, 0.01f);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60.0f);

    // rand() and the engine generator both continue from the clock's milliseconds, so two
    // launches play different balls.
    std::vector<int> drawn, engineDrawn;
    // These draws must come before the reseeding below, which restarts both sequences from the
    // same seed for comparison.
    for (int i = 0; i < 4; ++i) drawn.push_back(velk::Random::rand());
    for (int i = 0; i < 4; ++i) engineDrawn.push_back(velk::Random::uniform(1, 1000000));
    velk::Random::srand(GameApp::seedFor(1'766'000'000'987'654));
    velk::Random::seed(GameApp::seedFor(1'766'000'000'987'654));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[i], velk::Random::rand());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(engineDrawn[i], velk::Random::uniform(1, 1000000));

    // The two music tracks are preloaded as effects, game music first.
    std::vector<std::string> preloaded;
    for (const auto& call : audio().getCalls()) {
        if (call.operation == "preloadEffect") preloaded.push_back(call.file);
    }
    ASSERT_GE(preloaded.size(), 2u);
    EXPECT_EQ(preloaded[0], "sound/bgsound.mp3");
    EXPECT_EQ(preloaded[1], "sound/homepage.mp3");

    // The loading screen runs at once; its stores open over its first frames and do the day's
    // bookkeeping.
    ASSERT_NE(loading(), nullptr);
    EXPECT_EQ(velk::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_FALSE(loading()->areStoresOpen());
    // Each frame handles one start-up piece and the stores are the last, so this many frames is
    // just enough to open them.
    for (int i = 0; i < LoadingScene::startUpPieceCount(); ++i) frame();
    EXPECT_TRUE(loading()->areStoresOpen());
    // The login time is stored in whole seconds: the fixed clock's microseconds divided by a
    // million, fraction dropped.
    EXPECT_EQ(velk::UserDefault::getInstance().getIntegerForKey("last_login_time"), 1'766'000'000);
}

TEST_F(AppTest, WithoutAViewTheLaunchAsksForTheVelkWindow) {
    velk::Director& director = engine.getDirector();
    // Drops the view the engine fixture set up, which forces the launch to go through the view
    // factory.
    director.reset();
    std::vector<std::string> titles;
    velk::Rect asked;
    float zoom = 0.0f;
    director.setViewFactory([&](const std::string& title, const velk::Rect& rect, float z) {
        titles.push_back(title);
        asked = rect;
        zoom = z;
        // The factory has to set the frame size itself, because the launch works out the design
        // size from it; without it the width check at the end would have no 480 x 853.3333 frame
        // to rest on.
        velk::Director::getInstance()->setFrameSize(rect.size.width * z, rect.size.height * z);
        return true;
    });
    ASSERT_TRUE(launch());
    ASSERT_EQ(titles, std::vector<std::string>{"VELK"});
    EXPECT_FLOAT_EQ(asked.origin.x, 0.0f);
    EXPECT_FLOAT_EQ(asked.origin.y, 0.0f);
    EXPECT_FLOAT_EQ(asked.size.width, 480.0f);
    EXPECT_FLOAT_EQ(asked.size.height, 853.3333f);
    EXPECT_FLOAT_EQ(zoom, 1.0f);
    EXPECT_NEAR(director.getDesignResolutionSize().width, 720.0f, 0.01f);

    // A second launch finds the view and asks for none.
    GameApp::createApplication().onLaunch();
    EXPECT_EQ(titles.size(), 1u);
}

TEST_F(AppTest, NoViewNoLaunch) {
    velk::Director& director = engine.getDirector();
    director.reset();
    // A factory that answers false stands for a window that could not be opened; the launch must
    // then report failure and run no scene.
    director.setViewFactory([](const std::string&, const velk::Rect&, float) { return false; });
    EXPECT_FALSE(launch());
    EXPECT_EQ(director.getRunningScene(), nullptr);
}

TEST_F(AppTest, SurfaceIsRgba8WithDepth24AndStencil8) {
    const velk::SurfaceAttributes s = app->getSurfaceAttributes();
    // Comparing the six values as one list makes a failure print them together.
    EXPECT_EQ(std::vector<int>({s.redBits, s.greenBits, s.blueBits, s.alphaBits, s.depthBits, s.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

TEST_F(AppTest, ANewApplicationObjectReplacesTheOld) {
    GameApp& second = GameApp::createApplication();
    EXPECT_EQ(velk::Application::getInstance(), &second);
    GameApp::destroyApplication();
    EXPECT_EQ(velk::Application::getInstance(), nullptr);
    // Leaves the fixture with a live application again, since app would otherwise point at a
    // destroyed one.
    app = &GameApp::createApplication();
}

TEST_F(AppTest, BackgroundStopsTheLoopAndPausesTheMusicForegroundBringsThemBack) {
    ASSERT_TRUE(launch());
    // Music must be sounding first, or finding it silent in the background would prove nothing.
    velk::AudioEngine::getInstance().playBackgroundMusic("sound/homepage.mp3", true);
    frame();
    const uint64_t framesBefore = engine.getDirector().getTotalFrames();

    app->onEnterBackground();
    EXPECT_FALSE(engine.getDirector().isAnimating());
    EXPECT_FALSE(audio().isMusicSounding());
    const float elapsedBefore = loading()->getElapsed();
    // A long step while stopped must count as no frame and add nothing to the loading time;
    // otherwise two seconds spent away would shorten the splash.
    frame(2.0f);
    EXPECT_EQ(engine.getDirector().getTotalFrames(), framesBefore);
    EXPECT_FLOAT_EQ(loading()->getElapsed(), elapsedBefore);

    app->onEnterForeground();
    EXPECT_TRUE(engine.getDirector().isAnimating());
    EXPECT_TRUE(audio().isMusicSounding());
    EXPECT_EQ(audio().getMusicFile(), "sound/homepage.mp3");
    // Not on the map: nothing is asked of the host.
    EXPECT_EQ(host().countCalls(AdvUtil::kAppWall, "getNum"), 0u);
}

TEST_F(AppTest, ForegroundOnTheMapRefreshesItsLivesAFrameLater) {
    ASSERT_TRUE(launch());
    velk::Scene* mapScene = velk::Scene::create();
    FakeMap* map = FakeMap::create();
    map->setName("SectionScene");
    mapScene->addChild(map);
    engine.runScene(mapScene);
    frame();
    // Makes sure the lookup by name reaches the fake, on which the refresh depends.
    ASSERT_EQ(runningChild("SectionScene"), map);

    app->onEnterBackground();
    app->onEnterForeground();
    // Coming back only schedules the refresh; nothing has been refreshed when the call returns.
    EXPECT_EQ(map->loveRefreshes, 0);
    frame();
    frame();
    EXPECT_EQ(map->loveRefreshes, 1);
    // One more frame shows that the refresh runs once and does not repeat.
    frame();
    EXPECT_EQ(map->loveRefreshes, 1);
}

TEST_F(AppTest, ForegroundOnAnyOtherSceneOnlyRestarts) {
    ASSERT_TRUE(launch());
    velk::Scene* other = velk::Scene::create();
    FakeMap* notTheMap = FakeMap::create();
    // This node can refresh lives just like the one in the previous test and differs only in its
    // name, so the zero below shows that the name decides.
    notTheMap->setName("GameScene");
    other->addChild(notTheMap);
    engine.runScene(other);
    frame();

    app->onEnterBackground();
    app->onEnterForeground();
    // Five frames outlast the two within which the map's refresh arrived.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(notTheMap->loveRefreshes, 0);
    EXPECT_EQ(host().countCalls(AdvUtil::kAppWall, "getNum"), 0u);
    EXPECT_TRUE(engine.getDirector().isAnimating());
}

TEST_F(AppTest, ForegroundOnTheRealMapPassesTheAppWallCount) {
    ASSERT_TRUE(launch());
    engine.runScene(SectionScene::createScene());
    frame();
    ASSERT_NE(runningChild("SectionScene"), nullptr);
    // Forgets whatever the host was asked while the map was being built, so the counts below start
    // from zero.
    host().clearCalls();

    app->onEnterBackground();
    app->onEnterForeground();
    // The count is asked for during the foreground call itself, before any frame runs.
    EXPECT_EQ(host().countCalls(AdvUtil::kAppWall, "getNum"), 1u);
    // The delayed lives refresh falls within these frames and must not ask the host a second time.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(host().countCalls(AdvUtil::kAppWall, "getNum"), 1u);
}
