// The headless backend as a backend: its main loop draws every frame into the renderer that draws
// nothing, queued taps arrive before the frame they name, and screenshots need a picture writer.

#include "engine/backend/headless/HeadlessBackend.h"

#include "tests/support/EngineTest.h"

#include "engine/backend/BackendFactory.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/services/Log.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/TextureCache.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velk {
namespace {

using HeadlessBackendTest = EngineTest;

// The texture is filled in memory, so these tests need no image file to have something to draw.
// Each square is expected to count as one quad.
Sprite* square(float x, float y) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createFilled(10, 10, Color4B(255, 0, 0, 255)));
    sprite->setPosition(x, y);
    return sprite;
}

TEST_F(HeadlessBackendTest, TheMainLoopDrawsEveryFrameIntoTheNullRenderer) {
    scene->addChild(square(100, 100));
    Layout* panel = Layout::create();
    panel->setContentSize(Size(50, 50));
    // Clipping makes the panel push one clip around its child and pop it afterwards, which gives
    // the one clip and the final depth of 0 checked below.
    panel->setClippingEnabled(true);
    panel->addChild(square(10, 10));
    scene->addChild(panel);
    int frames = 0;
    // An interval of 0 calls the lambda once in each frame, so the counter shows how many frames
    // the main loop really updated.
    scene->schedule([&](float) { ++frames; }, 0.0f, "count");

    EXPECT_TRUE(engine.run(3));
    EXPECT_EQ(frames, 3);
    const NullRenderer& renderer = engine.getBackend().getRenderer();
    // Two squares give two quads. Counts added up over the three frames would be 6.
    EXPECT_EQ(renderer.getCounts().quads, 2) << "the counts are the last frame's";
    EXPECT_EQ(renderer.getCounts().clips, 1);
    EXPECT_EQ(renderer.getClipDepth(), 0) << "every clip was popped";
    EXPECT_EQ(renderer.getViewRect().size, director().getVisibleSize());

    LogCapture log;
    // The depth is already 0 here, so this extra pop has nothing to match and must be answered
    // with a log line.
    engine.getBackend().getRenderer().popClip();
    EXPECT_TRUE(log.contains("clip popped more often than pushed"));
}

TEST_F(HeadlessBackendTest, QueuedTapsArriveBeforeTheFrameTheyName) {
    std::vector<std::string> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        // Records the frame count and the touch id at delivery, so "2:1" is touch 1 heard after
        // two complete frames, just before the one numbered 2.
        seen.push_back(std::to_string(director().getTotalFrames()) + ":" + std::to_string(touch->getId()));
        return true;
    };
    director().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);

    HeadlessInput& input = engine.getInput();
    // Queued out of order on purpose. The tap for frame 0 arrives first although it was queued
    // second, and the two for frame 2 keep their queue order, ids 1 and 3.
    input.queueTap(2, Vec2(10, 10), 1);
    input.queueTap(0, Vec2(10, 10), 2);
    input.queueTap(2, Vec2(10, 10), 3);
    EXPECT_TRUE(engine.run(3));
    EXPECT_EQ(seen, (std::vector<std::string>{"0:2", "2:1", "2:3"}));

    LogCapture log;
    // Three frames have run, so frame 1 is in the past and the tap can no longer arrive before it.
    input.queueTap(1, Vec2(10, 10));
    engine.run(2);
    EXPECT_EQ(seen.size(), 3u) << "a tap for a frame that has run is dropped";
    EXPECT_TRUE(log.contains("comes after it ran"));
}

TEST_F(HeadlessBackendTest, AScreenshotNeedsAPictureWriter) {
    // The process id keeps test processes that run side by side from sharing one picture file.
    const std::filesystem::path picture =
        std::filesystem::temp_directory_path() / ("velk-headless-" + std::to_string(::getpid()) + ".png");
    scene->addChild(square(100, 100));
    EXPECT_TRUE(engine.run(1, picture.string())) << "the factory's backend draws pictures offscreen";
    EXPECT_TRUE(std::filesystem::exists(picture));
    // Removed here so that the last check can show that the bare backend wrote nothing.
    std::filesystem::remove(picture);

    // Built by hand without the parts that the factory passes in. It still opens, but a run that
    // asks for a screenshot returns false and logs the reason.
    HeadlessBackend bare(nullptr, nullptr);
    ASSERT_TRUE(bare.open(ViewOptions()));
    LogCapture log;
    EXPECT_FALSE(bare.run(1, picture.string()));
    EXPECT_TRUE(log.contains("screenshot not written"));
    EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST_F(HeadlessBackendTest, MakingABackendInstallsItsDecoders) {
    // The fixture's engine has already installed both, so they are cleared first. Whatever is
    // found afterwards can only come from createBackend.
    TextureCache::getInstance().setImageDecoder(nullptr);
    FontMap::getInstance().setRasterizer(nullptr);
    std::unique_ptr<Backend> backend = createBackend(BackendKind::HEADLESS);
    EXPECT_NE(TextureCache::getInstance().getImageDecoder(), nullptr);
    EXPECT_NE(FontMap::getInstance().getRasterizer(), nullptr);
    // Loads a real image, which shows that the installed decoder works and is not merely present.
    EXPECT_NE(TextureCache::getInstance().addImage("add.png"), nullptr);
    backend.reset();
    EXPECT_NE(TextureCache::getInstance().getImageDecoder(), nullptr) << "decoders stay after their backend";
}

}  // namespace
}  // namespace velk
