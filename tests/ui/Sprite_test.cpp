/*
 * Checks how a picture name becomes a sprite frame and how a sprite shows it. A name is looked for
 * among the registered frame lists first and then as an image file; what remains depends on the
 * call, a placeholder for a frame name or null for a file. The frame cache is shared, so tests
 * clear it before they bring in a new index or list. Log lines are captured to show that a fault
 * is reported, and reported once where lookups repeat. The fixture writes the pictures and the
 * list the tests use.
 */
#include "engine/ui/Sprite.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/SpriteFrameCache.h"

#include <functional>
#include <string>

namespace velk {
namespace {

class SpriteTest : public DrawingTest {
protected:
    // Only the files are written here; a test has to register the list itself or name it in an
    // index. The list leaves out the green third and loose.png on purpose for the tests, which use
    // the latter as a picture no atlas holds.
    SpriteTest() {
        // 60 x 20: red, green and blue thirds.
        writePicture("atlas.png", 60, 20, [](int x, int) {
            return x < 20   ? Color4B(255, 0, 0, 255)
                   : x < 40 ? Color4B(0, 255, 0, 255)
                            : Color4B(0, 0, 255, 255);
        });
        writePicture("loose.png", 30, 12, [](int, int) { return Color4B(255, 255, 0, 255); });
        writeText(
            "frames.json",
            R"({"texture": "atlas.png", "frames": {"red.png": [0, 0, 20, 20], "blue.png": [40, 0, 20, 20]}})");
    }
    SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteTest, FrameNamesResolveThroughListsThenSameNamedImagesThenThePlaceholder) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames.json"));
    struct Case {
        const char* name;
        Size size;
        bool placeholder;
    };
    const Case cases[] = {
        {"red.png", {20, 20}, false},     // from the list
        {"blue.png", {20, 20}, false},    // from the list
        {"loose.png", {30, 12}, false},   // no list names it: the image file of that name
        {"nowhere.png", {32, 32}, true},  // found nowhere: the visible placeholder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithSpriteFrameName(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), c.size);
        EXPECT_EQ(sprite->getSpriteFrame()->isPlaceholder(), c.placeholder);
    }
    EXPECT_EQ(frames().getSpriteFrameByName("blue.png")->getRect(), Rect(40, 0, 20, 20));
    // The plain lookup answers null for an unknown name, even after a sprite of that name has
    // received the placeholder.
    EXPECT_EQ(frames().getSpriteFrameByName("nowhere.png"), nullptr);
}

// The pack's atlas index registers its frame lists before the first lookup, and a picture asked
// for by file name then comes from the atlas that holds it (one texture for all of them); what no
// atlas holds stays the loose picture.
TEST_F(SpriteTest, APictureAskedForByFileNameComesFromTheAtlasThatHoldsIt) {
    // The loose file shares its name with an atlas frame but differs in size and colour, so a
    // result of 5 x 5 would reveal that the file had won.
    writePicture("red.png", 5, 5, [](int, int) { return Color4B(255, 255, 0, 255); });
    // One of the two lists does not exist; the other must still be registered.
    writeText("atlas/atlases.json", R"({"lists": ["frames.json", "absent.json"]})");
    LogCapture log;
    frames().removeAllSpriteFrames();
    struct Case {
        const char* what;
        // The sprite is made inside the loop, not while the table is built, so its lookup runs
        // under the case's own trace.
        std::function<SpriteFrame*()> make;
        const char* picture;
        Rect rect;
    };
    const Case cases[] = {
        {"sprite by file",
         [] { return Sprite::create("red.png")->getSpriteFrame(); },
         "atlas.png",
         {0, 0, 20, 20}},
        {"sprite by frame name",
         [] { return Sprite::createWithSpriteFrameName("blue.png")->getSpriteFrame(); },
         "atlas.png",
         {40, 0, 20, 20}},
        {"image by file",
         [] { return ImageView::create("blue.png")->getSpriteFrame(); },
         "atlas.png",
         {40, 0, 20, 20}},
        {"sprite's picture changed by file",
         [] {
             Sprite* sprite = Sprite::create("loose.png");
             sprite->setTexture("red.png");
             return sprite->getSpriteFrame();
         },
         "atlas.png",
         {0, 0, 20, 20}},
        {"a picture no atlas holds",
         [] { return Sprite::create("loose.png")->getSpriteFrame(); },
         "loose.png",
         {0, 0, 30, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteFrame* frame = c.make();
        ASSERT_NE(frame, nullptr);
        const std::string& path = frame->getTexture()->getPath();
        // Only the file name is compared, as the path holds the test's folder. Without a slash the
        // search gives npos, and adding 1 wraps it to 0, which keeps the whole string.
        EXPECT_EQ(path.substr(path.find_last_of('/') + 1), c.picture);
        EXPECT_EQ(frame->getRect(), c.rect);
    }
    EXPECT_TRUE(log.contains("absent.json")) << "a list the index names but the pack lacks";

    // A damaged index is said once; pictures load loose.
    writeText("atlas/atlases.json", "[1, 2]");
    // The cache has to forget both the frames and the index already read, otherwise red.png would
    // still come from the atlas and the damaged text would not be looked at.
    frames().removeAllSpriteFrames();
    LogCapture damaged;
    Sprite* red = Sprite::create("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getContentSize(), Size(5, 5));
    // A second lookup, by frame name this time, must not report the index again.
    Sprite::createWithSpriteFrameName("blue.png");
    EXPECT_EQ(damaged.count("atlas/atlases.json"), 1u);
}

TEST_F(SpriteTest, AMissingNameIsLoggedOnceHoweverOftenItIsAskedFor) {
    LogCapture log;
    for (int i = 0; i < 5; ++i) Sprite::createWithSpriteFrameName("ghost.png");
    // A plain lookup shares the record of missing names with sprite creation, so six requests
    // leave one line.
    frames().getSpriteFrameByName("ghost.png");
    EXPECT_EQ(log.count("ghost.png"), 1u);
}

TEST_F(SpriteTest, ASpriteFromAMissingFileIsNullAndLogged) {
    LogCapture log;
    EXPECT_EQ(Sprite::create("special/none.png"), nullptr);
    EXPECT_TRUE(log.contains("special/none.png"));
    Sprite* loose = Sprite::create("loose.png");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getContentSize(), Size(30, 12));
    // A damaged picture is decoded (and logged) once, however often it is asked for.
    writeText("damaged.png", "not a picture");
    // The failure itself is remembered: a retry would decode the file again and add a line each
    // time.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Sprite::create("damaged.png"), nullptr);
    EXPECT_EQ(log.count("damaged.png"), 1u);
}

TEST_F(SpriteTest, DamagedFrameListsAreLoggedAndSkipOnlyTheirBadFrames) {
    struct Case {
        const char* text;
        const char* fault;
        bool loads;
    };
    // The faults go from the whole text to a single frame. In the last case a.png has three
    // numbers, b.png ends at 50 + 20 = 70 in a picture 60 wide, and c.png is good, so the list
    // still counts as loaded.
    const Case cases[] = {
        {"{not json", "not a JSON object", false},
        {R"({"frames": {}})", "names no \"texture\"", false},
        {R"({"texture": "absent.png", "frames": {}})", "absent.png", false},
        {R"({"texture": "atlas.png", "frames": {"a.png": [0, 0, 20], "b.png": [50, 0, 20, 20], "c.png": [0, 0, 5, 5]}})",
         "\"a.png\" is not [x, y, width, height]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Frames kept from one case could hide what the next one refuses.
        frames().removeAllSpriteFrames();
        writeText("bad.json", c.text);
        LogCapture log;
        EXPECT_EQ(frames().addSpriteFramesWithFile("bad.json"), c.loads);
        EXPECT_TRUE(log.contains(c.fault)) << (log.lines().empty() ? "" : log.lines().front());
    }
    // These checks read what the last case left in the cache, so a case added after it would
    // change their meaning.
    EXPECT_FALSE(frames().isSpriteFrameRegistered("b.png")) << "a frame outside its picture is refused";
    EXPECT_TRUE(frames().isSpriteFrameRegistered("c.png"));
}

TEST_F(SpriteTest, ChangingTheFrameKeepsPlacementAndChildren) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames.json"));
    Sprite* ball = Sprite::createWithSpriteFrameName("red.png");
    ball->setPosition(100, 200);
    ball->setScale(2.0f);
    ball->addChild(Node::create());
    // No list names this picture, so it comes from the image file. The content size changes from
    // 20 x 20 to 30 x 12, reported without the scale of 2.
    ball->setSpriteFrame("loose.png");
    EXPECT_EQ(ball->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(ball->getScale(), 2.0f);
    EXPECT_EQ(ball->getChildrenCount(), 1u);
    EXPECT_EQ(ball->getContentSize(), Size(30, 12));
}

TEST_F(SpriteTest, DrawsItsFrameRegionFlippedAndTinted) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("frames.json"));
    // The whole atlas, 10x scale, at the centre: red | green | blue from left to right.
    Sprite* strip = Sprite::create("atlas.png");
    strip->setScale(10.0f);
    strip->setPosition(360, 640);
    scene->addChild(strip);
    OffscreenRenderer picture(180, 320);
    drawScene(picture);
    // Scaled, the strip is 600 x 200 and covers x 60 to 660, or columns 15 to 165 of the
    // quarter-size picture. Each third is 50 columns wide, so 45, 90 and 135 fall into red, green
    // and blue.
    EXPECT_TRUE(near(picture.getPixel(45, 160), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(picture.getPixel(90, 160), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(picture.getPixel(135, 160), Color4B(0, 0, 255, 255)));

    strip->setFlippedX(true);
    strip->setColor(Color3B(128, 128, 128));
    OffscreenRenderer flipped(180, 320);
    drawScene(flipped);
    // Flipping swaps the outer thirds, and the tint multiplies each channel: 255 x 128 / 255 =
    // 128, so blue at half strength now stands on the left.
    EXPECT_TRUE(near(flipped.getPixel(45, 160), Color4B(0, 0, 128, 255)));
    EXPECT_TRUE(near(flipped.getPixel(135, 160), Color4B(128, 0, 0, 255)));
}

}  // namespace
}  // namespace velk
