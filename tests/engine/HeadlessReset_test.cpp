/*
 * Checks that creating a HeadlessEngine puts the process-wide services back to their starting
 * state. Both tests run one engine in an inner scope, let it be destroyed, then create another in
 * the same process and compare. The first test changes settings, seeds, caches and callbacks and
 * expects none of it to last; the second draws a random particle spray in both engines and
 * compares the pixels. The services are singletons or static functions, so without the reset one
 * test's changes would reach the next.
 */
#include "engine/assets/ParticleSystem.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Clock.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velk {
namespace {

// The search paths a new engine is expected to have: generated content before plain content, with
// a variable that is not set left out. The order matters because the result is compared as a whole
// list.
std::vector<std::string> environmentContent() {
    std::vector<std::string> paths;
    if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
    if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
    return paths;
}

// Whatever one test leaves behind in a service, the next engine starts from what a fresh
// process has, so test order never matters.
TEST(HeadlessReset, ANewEngineForgetsWhatTheLastTestChangedInEveryService) {
    std::vector<int> freshDraws;
    int freshRand = 0;
    {
        HeadlessEngine first;
        // Drawn before anything is reseeded, as the reference for a fresh engine. The second
        // engine has to draw in the same order, five uniform values and then rand, for the results
        // to be comparable.
        for (int i = 0; i < 5; ++i) freshDraws.push_back(Random::uniform(1, 1000));
        freshRand = Random::rand();

        UserDefault::getInstance().setIntegerForKey("save_gold", 77);
        // Both seeds are moved away from their starting values, so a second engine that merely
        // carried on would not repeat the reference draws.
        Random::seed(99);
        Random::srand(99);
        Clock::getInstance().setFixedTime(86400);
        auto recorder = std::make_unique<AnalyticsRecorder>();
        // Analytics takes over the recorder below, so a plain pointer is kept for looking inside.
        // It is used only within this scope, while the recorder is still installed.
        AnalyticsRecorder* events = recorder.get();
        Analytics::setInstance(std::move(recorder));
        Device::setLanguage(LanguageType::CHINESE);
        HostBridge::getInstance().setHost(std::make_unique<RecordingHost>());
        // The callback does nothing; only its registration matters. The second engine must report
        // the call as not handled, which shows that the entry is gone.
        HostBridge::getInstance().registerNativeMethod("AppActivity", "BannerLoad", [](const auto&) {});
        FileUtils::getInstance().setSearchPaths({"/nowhere"});
        FileUtils::getInstance().setWritablePath("/nowhere/profile");
        Texture2D* texture = Texture2D::createFilled(4, 4, Color4B(1, 2, 3, 255));
        SpriteFrameCache::getInstance().addSpriteFrame(SpriteFrame::createWithTexture(texture), "left.png");
        TextureCache::getInstance().addTexture("left.png", texture);
        AudioEngine::getInstance().playBackgroundMusic("sound/bgsound.mp3", true);
        Analytics::getInstance().event("kept");
        // Confirms that the recorder was in use, so the changes made here are real ones for the
        // next engine to forget.
        EXPECT_EQ(events->events().size(), 1u);
    }

    HeadlessEngine second;
    // The key is absent if the fallback of -1 comes back; a result of 77 would be the first
    // engine's value.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("save_gold", -1), -1);
    EXPECT_FALSE(UserDefault::getInstance().isPersistent());
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(Random::uniform(1, 1000));
    EXPECT_EQ(draws, freshDraws);
    EXPECT_EQ(Random::rand(), freshRand);
    EXPECT_FALSE(Clock::getInstance().isFixed());
    // The fixed time was 86400, one day after the start of the epoch. A running clock is far past
    // that, so a larger value shows that real time is back.
    EXPECT_GT(Clock::getInstance().now(), 86400);
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::ENGLISH);
    EXPECT_EQ(HostBridge::getInstance().getHost(), nullptr);
    EXPECT_FALSE(HostBridge::getInstance().callNativeMethod("AppActivity", "BannerLoad"));
    EXPECT_EQ(FileUtils::getInstance().getSearchPaths(), environmentContent());
    EXPECT_EQ(FileUtils::getInstance().getWritablePath(), "");
    EXPECT_FALSE(SpriteFrameCache::getInstance().isSpriteFrameRegistered("left.png"));
    EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());
}

// What a spray of particles looks like after half a second in a fresh engine.
std::vector<Color4B> sprayPicture(HeadlessEngine& engine) {
    // The wide variances make speed, direction and lifetime depend on the random sequence, so a
    // different seed shows up as a different picture.
    ParticleDescription spray;
    spray.emitRate = 40;
    spray.speedVariance = 80;
    spray.angleVariance = 180;
    spray.lifeVariance = 0.5f;
    spray.startSize = 6;
    Scene* scene = Scene::create();
    ParticleSystem* system = ParticleSystem::createWithDescription(spray);
    // The middle of the 72 by 128 view, which leaves room for particles flying in all directions.
    system->setPosition(36, 64);
    scene->addChild(system);
    engine.runScene(scene);
    engine.stepSeconds(0.5f);
    OffscreenRenderer picture(72, 128);
    picture.setView(Rect(0, 0, 72, 128));
    picture.clear(Color4B(0, 0, 0, 255));
    engine.getDirector().drawScene(picture.getRenderer());
    // Pixels are collected row by row, 72 times 128 or 9216 in all, so two pictures can be
    // compared as plain lists.
    std::vector<Color4B> pixels;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 72; ++x) pixels.push_back(picture.getPixel(x, y));
    }
    // Another system takes the next seed of the chain.
    ParticleSystem::createWithDescription(spray);
    return pixels;
}

// Each run also creates an extra particle system after its picture, which moves the seeds on. The
// second picture can therefore match the first only if the new engine starts the chain again.
TEST(HeadlessReset, EveryFreshEngineGivesItsFirstParticleSystemTheSameSequence) {
    std::vector<Color4B> first, second;
    {
        HeadlessEngine engine(Size(72, 128), ResolutionPolicy::EXACT_FIT);
        first = sprayPicture(engine);
    }
    {
        HeadlessEngine engine(Size(72, 128), ResolutionPolicy::EXACT_FIT);
        second = sprayPicture(engine);
    }
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << "the spray drew differently in the second engine";
    // The picture was cleared to black, so a pixel with some red proves that particles were drawn.
    // Without this check two empty pictures would count as equal.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const Color4B& c) { return c.r > 0; }));
}

}  // namespace
}  // namespace velk
