// The director: deferred scene changes and the stack they leave, stage hooks of covered and
// uncovered scenes, the fade, design resolution policies, and the main loop clock.

#include "tests/support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Layer.h"
#include "engine/core/Renderer.h"
#include "engine/core/Sequence.h"
#include "engine/services/Log.h"

#include <string>
#include <vector>

namespace velk {
namespace {

// Writes its enter and exit hooks as text into a list owned by the test, so that a test can
// compare which scenes were entered and left, and in what order.
class HookLayer : public Layer {
public:
    static HookLayer* create(const std::string& name, std::vector<std::string>* events) {
        HookLayer* layer = createWithInit<HookLayer>();
        layer->setName(name);
        // Set after init has run, and the hooks use the pointer without a check, so the layer must
        // get its list before it goes on stage.
        layer->events = events;
        return layer;
    }
    void resume() override {
        Layer::resume();
        Scene* running = Director::getInstance()->getRunningScene();
        // The suffix records whether the director already reported this layer's scene as running
        // when the hook came. Code in a resume hook that asks for the running scene depends on
        // that order.
        events->push_back("resume " + getName() + (running == getScene() ? " (running)" : ""));
    }
    void pause() override {
        Layer::pause();
        events->push_back("pause " + getName());
    }

    // Not owned. The list must outlive the last hook of the layer, including those that come
    // during shutdown.
    std::vector<std::string>* events = nullptr;
};

// Counts what a frame draws: nodes (through a probe) and solid quads (the fade overlay).
class FrameLog : public Renderer {
public:
    Rect getViewRect() const override { return {0, 0, 720, 1280}; }
    void drawTexturedQuad(const Texture2D&, const Rect&, const Rect&, const AffineTransform&, const Color4B&,
                          bool, bool, BlendMode) override {}
    void drawTriangles(const Texture2D*, const RenderVertex*, int, const AffineTransform&,
                       BlendMode) override {}
    void drawSolidQuad(const Rect&, const AffineTransform&, const Color4B& color) override {
        // Keeps the colour and not just a count, so that a test can read how opaque the fade was
        // in that frame.
        overlays.push_back(color);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}

    std::vector<std::string> drawn;
    std::vector<Color4B> overlays;
};

class NamedProbe : public Node {
public:
    static NamedProbe* create(const std::string& name) {
        NamedProbe* probe = createWithInit<NamedProbe>();
        probe->setName(name);
        return probe;
    }
    void draw(Renderer& renderer, const DrawState&) const override {
        // The cast is unchecked, so a scene with a probe in it may be drawn only with a FrameLog.
        static_cast<FrameLog&>(renderer).drawn.push_back(getName());
    }
};

class DirectorTest : public EngineTest {
protected:
    // The layers write into events while the engine shuts down, so shut it down first.
    void TearDown() override { HeadlessEngine::resetEngine(); }

    Scene* makeScene(const std::string& name) {
        Scene* s = Scene::create();
        s->addChild(HookLayer::create(name, &events));
        return s;
    }

    std::vector<std::string> events;
    // Kept apart from events so that a test can check that the root was left alone while other
    // scenes came and went.
    std::vector<std::string> rootEvents;
};

TEST_F(DirectorTest, SceneChangesWaitForTheNextFrame) {
    Scene* game = makeScene("game");
    director().pushScene(game);
    // The push is only a request so far: the old scene still runs and no hook has been called
    // until the next step.
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_TRUE(events.empty());
    engine.step(0.01f);
    EXPECT_EQ(director().getRunningScene(), game);
    EXPECT_EQ(director().getSceneCount(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"resume game (running)"}));
}

TEST_F(DirectorTest, PopToRootThenPushLeavesRootAndTheNewScene) {
    scene->addChild(HookLayer::create("map", &rootEvents));
    // Held by the test so that the scene can still be examined after the pop has released it.
    RefPtr<Scene> first = makeScene("first");
    director().pushScene(first);
    engine.step(0.01f);
    // Drops the hooks that the setup caused, so the lists show just what the next step does.
    rootEvents.clear();
    events.clear();

    Scene* second = makeScene("second");
    // Both requests are carried out in one frame: the stack goes from root and first to root, then
    // to root and second. Only the scene on top at the end is entered, so the root sees no resume
    // followed by a pause.
    director().popToRootScene();
    director().pushScene(second);
    engine.step(0.01f);
    ASSERT_EQ(director().getSceneCount(), 2u);
    EXPECT_EQ(director().getSceneAt(0), scene);
    EXPECT_EQ(director().getSceneAt(1), second);
    // The root never entered in between; the popped scene left and was cleaned up.
    EXPECT_TRUE(rootEvents.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"pause first", "resume second (running)"}));
    // A scene that is popped for good loses its children, unlike one that is merely covered and
    // has to come back intact.
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_FALSE(first->isRunning());
}

TEST_F(DirectorTest, CoveredScenesExitAndReenter) {
    Node* map = HookLayer::create("map", &rootEvents);
    scene->addChild(map);
    int mapCalls = 0;
    map->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++mapCalls; }), nullptr));
    rootEvents.clear();
    director().pushSceneWithFade(makeScene("game"), 0.5f);
    engine.step(0.01f);
    // The covered scene leaves the stage in the first frame of the fade, not when the fade is
    // over.
    EXPECT_EQ(rootEvents, (std::vector<std::string>{"pause map"}));
    // While covered the map's actions wait.
    engine.stepFrames(60);
    EXPECT_EQ(mapCalls, 0);
    director().popToRootScene();
    engine.step(0.01f);
    EXPECT_EQ(rootEvents, (std::vector<std::string>{"pause map", "resume map (running)"}));
    // The delay of 0.5 s needs 30 frames. It was still whole when the map came back, since the 60
    // frames under cover did not count.
    engine.stepFrames(31);
    EXPECT_EQ(mapCalls, 1);
    EXPECT_EQ(director().getSceneCount(), 1u);
}

TEST_F(DirectorTest, ReplaceReleasesTheOldSceneAndAnswersTheNewOne) {
    // With this reference held, a count of 1 after the change proves that the director has let go
    // of the old scene.
    RefPtr<Scene> old = scene;
    Scene* next = makeScene("next");
    director().replaceScene(next);
    engine.step(0.01f);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(director().getSceneCount(), 1u);
    EXPECT_EQ(old->getReferenceCount(), 1u);
    // Popping the root is refused rather than leaving no scene.
    director().popScene();
    engine.step(0.01f);
    EXPECT_EQ(director().getRunningScene(), next);
}

TEST_F(DirectorTest, TheFadeIsAnOverlayAndTheIncomingSceneRunsFromItsStart) {
    scene->addChild(NamedProbe::create("map"));
    Scene* game = makeScene("game");
    game->addChild(NamedProbe::create("game"));
    director().pushSceneWithFade(game, 0.5f, Color3B::BLACK);
    // A step of zero length carries out the push without using up any of the fade, so the frames
    // counted below start at its beginning.
    engine.step(0.0f);
    EXPECT_EQ(director().getRunningScene(), game);
    EXPECT_TRUE(director().isInTransition());
    FrameLog early;
    engine.stepFrames(6);
    director().drawScene(early);
    // The first half shows the outgoing scene under a darkening colour.
    EXPECT_EQ(early.drawn, (std::vector<std::string>{"map"}));
    ASSERT_EQ(early.overlays.size(), 1u);
    EXPECT_GT(early.overlays[0].a, 0);
    EXPECT_LT(early.overlays[0].a, 255);
    engine.stepFrames(9);  // 0.25 s: fully covered
    EXPECT_EQ(director().getFadeOverlayColor().a, 255);
    FrameLog late;
    // Frame 16 is past the middle, so the picture under the overlay changes to the incoming scene.
    // The change is hidden because the colour was fully opaque at frame 15.
    engine.stepFrames(1);
    director().drawScene(late);
    EXPECT_EQ(late.drawn, (std::vector<std::string>{"game"}));
    engine.stepFrames(7);
    uint8_t fading = director().getFadeOverlayColor().a;
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 255);
    // Frame 31 in all, one past the 30 frames of the 0.5 s fade, so the overlay must be gone.
    engine.stepFrames(8);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getFadeOverlayColor().a, 0);
    FrameLog after;
    director().drawScene(after);
    EXPECT_TRUE(after.overlays.empty());
}

TEST_F(DirectorTest, DesignResolutionPolicies) {
    struct Case {
        const char* name;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        Size expectedVisible;
    };
    // The policy fixes one side and the other follows the shape of the frame: 1280 * 1080 / 1944
    // gives a width of 711.11, and 720 * 2160 / 1080 gives a height of 1440.
    const Case cases[] = {
        {"desktop window, fixed height",
         {480, 853.3333f},
         {720, 1280},
         ResolutionPolicy::FIXED_HEIGHT,
         {720, 1280}},
        {"1080 x 1920, fixed height", {1080, 1920}, {720, 1280}, ResolutionPolicy::FIXED_HEIGHT, {720, 1280}},
        {"1080 x 2160, fixed width", {1080, 2160}, {720, 1440}, ResolutionPolicy::FIXED_WIDTH, {720, 1440}},
        {"1080 x 1944, fixed height",
         {1080, 1944},
         {711.1111f, 1280},
         ResolutionPolicy::FIXED_HEIGHT,
         {711.1111f, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director().setFrameSize(c.frame.width, c.frame.height);
        director().setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(director().getVisibleSize().width, c.expectedVisible.width, 1e-2f);
        EXPECT_NEAR(director().getVisibleSize().height, c.expectedVisible.height, 1e-2f);
        EXPECT_EQ(director().getVisibleOrigin(), Vec2::ZERO);
    }
    director().setFrameSize(480, 853.3333f);
    director().setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_HEIGHT);
    // Frame points count down from the top and world points count up from the bottom, so frame y =
    // 0 is world y = 1280.
    Vec2 topLeft = director().convertFramePointToWorld(Vec2(0, 0));
    EXPECT_NEAR(topLeft.y, 1280.0f, 1e-2f);
}

TEST_F(DirectorTest, AViewIsCreatedOnlyWhenThereIsNone) {
    EXPECT_TRUE(director().hasView());
    EXPECT_TRUE(director().createView("VELK", Rect(0, 0, 480, 853.3333f)));
    // The call succeeded but kept the existing view: the size is still 720 x 1280, not the size
    // asked for.
    EXPECT_EQ(director().getFrameSize(), Size(720, 1280));

    HeadlessEngine::resetEngine();
    EXPECT_FALSE(director().hasView());
    EXPECT_TRUE(director().createView("VELK", Rect(0, 0, 480, 853.3333f), 1.0f));
    EXPECT_NEAR(director().getFrameSize().height, 853.3333f, 1e-3f);

    HeadlessEngine::resetEngine();
    std::string opened;
    // A factory that returns false stands for a window that did not open; createView must pass the
    // failure on and log it.
    director().setViewFactory([&](const std::string& title, const Rect&, float) {
        opened = title;
        return false;
    });
    LogCapture log;
    EXPECT_FALSE(director().createView("VELK", Rect(0, 0, 480, 853.3333f)));
    EXPECT_EQ(opened, "VELK");
    EXPECT_TRUE(log.contains("could not open"));
}

TEST_F(DirectorTest, StoppedLoopRunsNothingAndTheClockResetsOnRestart) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    director().stopAnimation();
    engine.stepFrames(10);
    EXPECT_EQ(ticks, 0);
    director().startAnimation();
    engine.stepFrames(10);
    EXPECT_EQ(ticks, 10);

    // The real-time frame clock: first frame after a start is one interval, a huge gap is dropped.
    director().setAnimationInterval(1.0f / 60.0f);
    // The argument is a clock reading in seconds, not a duration. The first reading has nothing to
    // be compared with, so one interval is returned.
    EXPECT_FLOAT_EQ(director().calculateDeltaTime(100.0), 1.0f / 60.0f);
    EXPECT_NEAR(director().calculateDeltaTime(100.02), 0.02f, 1e-5f);
    // Nearly 60 s have passed since the last reading. Passing that on would make actions and
    // timers leap ahead, so one interval is used instead.
    EXPECT_FLOAT_EQ(director().calculateDeltaTime(160.0), 1.0f / 60.0f);
    director().stopAnimation();
    director().startAnimation();
    EXPECT_FLOAT_EQ(director().calculateDeltaTime(5000.0), 1.0f / 60.0f);
    // A gap of half a second is still passed on whole, so the limit lies somewhere above it.
    EXPECT_NEAR(director().calculateDeltaTime(5000.5), 0.5f, 1e-5f);
}

TEST_F(DirectorTest, ActionsOnTheRunningSceneDeferWork) {
    int calls = 0;
    director().getRunningScene()->runAction(
        Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++calls; }), nullptr));
    // One frame is about 0.0167 s, longer than the 0.01 s delay, so the call comes in the first
    // frame.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(calls, 1);
}

// Its background hooks do nothing but count, so if the loop stops while one exists, the engine did
// it and not the application.
class CountingApp : public Application {
public:
    bool onLaunch() override {
        ++launches;
        return true;
    }
    void onEnterBackground() override { ++backgrounds; }
    void onEnterForeground() override { ++foregrounds; }
    int launches = 0;
    int backgrounds = 0;
    int foregrounds = 0;
};

TEST_F(DirectorTest, BackgroundGoesToTheApplicationOrPausesTheEngine) {
    // Without an application the engine pauses itself.
    Application::enterBackground();
    EXPECT_FALSE(director().isAnimating());
    Application::enterForeground();
    EXPECT_TRUE(director().isAnimating());
    // With one, its hooks decide and the engine is left alone.
    CountingApp app;
    Application::enterBackground();
    EXPECT_TRUE(director().isAnimating());
    Application::enterForeground();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(DirectorTest, TheApplicationObjectIsTheLatestOne) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        CountingApp first;
        EXPECT_EQ(Application::getInstance(), &first);
        EXPECT_TRUE(Application::getInstance()->onLaunch());
        EXPECT_EQ(Application::getInstance()->getSurfaceAttributes().stencilBits, 8);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(DirectorTest, ResetGivesAFreshEngine) {
    // Leaves a timer, a running action and a changed interval behind, one for each piece of state
    // that the reset has to clear.
    scene->schedule([](float) {}, 0.0f, "tick");
    scene->runAction(DelayTime::create(10));
    director().setAnimationInterval(0.5f);
    // The fixture's scene pointer should not be used after this, so the checks go through
    // director() and the pool instead.
    HeadlessEngine::resetEngine();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getScheduler().getTimerCount(), 0u);
    EXPECT_EQ(director().getActionManager().getTargetCount(), 0u);
    EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
}

}  // namespace
}  // namespace velk
