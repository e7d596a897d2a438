// The picture cache keeps what is used: sizes can be read without decoding, and a scene change
// lets go of the screen-sized pictures no scene holds any more, keeping the small ones.

#include "tests/ui/DrawingTestSupport.h"

#include "engine/services/Log.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace velk {
namespace {

using TextureCacheTest = DrawingTest;

constexpr int kScreenWide = 720, kScreenHigh = 1280;

// The counters belong to a cache shared by the process, so they are read first and compared as
// differences. Sizes are asked before any addImage, which shows that getImageSize depends on no
// earlier load, and an empty Size is the answer for both a missing and a damaged file.
TEST_F(TextureCacheTest, ASizeIsReadFromTheFileWithoutDecodingItsPixels) {
    writePicture("page.png", 30, 20, [](int, int) { return Color4B::WHITE; });
    writeText("damaged.png", "not a picture");
    TextureCache& cache = TextureCache::getInstance();
    LogCapture log;
    const uint64_t loads = cache.getLoadCount();
    const size_t live = Texture2D::getLiveCount();

    struct Case {
        const char* name;
        Size size;
        const char* logged;
    } cases[] = {
        {"page.png", Size(30, 20), nullptr},
        {"absent.png", Size(), "absent.png: image not found"},
        {"damaged.png", Size(), "damaged.png: cannot decode image"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cache.getImageSize(c.name), c.size) << c.name;
        // The second question must give the same answer. With the log count of one below, it also
        // shows that a failure is reported once and not on every call.
        EXPECT_EQ(cache.getImageSize(c.name), c.size) << c.name << ", asked again";
        if (c.logged != nullptr) {
            EXPECT_EQ(log.count(c.logged), 1u) << c.name;
        }
    }
    EXPECT_EQ(cache.getLoadCount(), loads) << "nothing was decoded";
    EXPECT_EQ(Texture2D::getLiveCount(), live);
    EXPECT_EQ(cache.addImage("damaged.png"), nullptr) << "a file found damaged is not tried again";

    // The size read from the header has to agree with the one the texture reports, since layout
    // may use either.
    Texture2D* page = cache.addImage("page.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentSize(), cache.getImageSize("page.png"));
}

// Four pictures are each held in a different way when the top scene is replaced: by the leaving
// scene, by a scene below it, by a reference outside the scenes, and a small one by the leaving
// scene only. Just the first may be dropped.
TEST_F(TextureCacheTest, ASceneChangeLetsGoOfTheScreenSizedPicturesNoSceneHolds) {
    auto paint = [](int, int) { return Color4B(10, 20, 30, 255); };
    writePicture("left.png", kScreenWide, kScreenHigh, paint);
    writePicture("kept.png", kScreenWide, kScreenHigh, paint);
    // Width and height are swapped here, giving 1280 x 720, so a picture lying on its side is
    // covered too.
    writePicture("under.png", kScreenHigh, kScreenWide, paint);
    writePicture("small.png", 64, 64, paint);
    TextureCache& cache = TextureCache::getInstance();

    // The scene that leaves draws "left" and "small"; the next one draws "kept"; one stays under both.
    Scene* under = Scene::create();
    under->addChild(Sprite::create("under.png"));
    engine.runScene(under);
    engine.stepFrames(1);
    Scene* leaving = Scene::create();
    leaving->addChild(Sprite::create("left.png"));
    leaving->addChild(Sprite::create("small.png"));
    // Pushing leaves the first scene on the stack, so the replacement below removes only this one
    // and under.png keeps its sprite.
    director().pushScene(leaving);
    engine.stepFrames(1);
    // This reference keeps kept.png in use through the change: a holder outside the scenes counts
    // as much as a sprite does.
    RefPtr<Texture2D> heldElsewhere = cache.addImage("kept.png");
    Scene* next = Scene::create();
    director().replaceScene(next);
    // The cache is looked at only after a frame has run, when the replaced scene has been let go.
    engine.stepFrames(1);

    EXPECT_EQ(cache.getTextureForKey("left.png"), nullptr) << "nothing draws it any more";
    EXPECT_NE(cache.getTextureForKey("small.png"), nullptr) << "small pictures stay ready";
    EXPECT_NE(cache.getTextureForKey("under.png"), nullptr) << "the scene under the top still holds it";
    EXPECT_EQ(cache.getTextureForKey("kept.png"), heldElsewhere.get());

    // Asked for again, the picture is loaded again.
    Texture2D* again = cache.addImage("left.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize(), Size(kScreenWide, kScreenHigh));
    EXPECT_EQ(again->getPixel(5, 5), Color4B(10, 20, 30, 255));
}

// For pictures of this size addImage reads the header and returns a texture at once; the first
// question about pixels does the decoding. A file with a good header and no pixel data therefore
// gives a texture with a size, and its failure shows up only later.
TEST_F(TextureCacheTest, AScreenSizedPictureIsDecodedWhenFirstNeeded) {
    writePicture("wide.png", kScreenWide, kScreenHigh,
                 [](int x, int) { return x == 0 ? Color4B(0, 0, 0, 0) : Color4B(1, 2, 3, 255); });
    writePicture("full.png", kScreenWide, kScreenHigh, [](int, int) { return Color4B(1, 2, 3, 255); });
    // A header that promises a screen-sized picture, and then nothing.
    std::vector<unsigned char> head =
        FileUtils::getInstance().getDataFromFile((folder / "full.png").string());
    // A PNG starts with an 8-byte signature and a 25-byte header chunk (length 4, type 4, data 13,
    // checksum 4). Keeping 33 bytes leaves the size readable and removes all pixel data.
    head.resize(33);
    writeText("cut.png", std::string(head.begin(), head.end()));
    TextureCache& cache = TextureCache::getInstance();
    LogCapture log;

    const uint64_t loads = cache.getLoadCount();
    Texture2D* wide = cache.addImage("wide.png");
    Texture2D* full = cache.addImage("full.png");
    Texture2D* cut = cache.addImage("cut.png");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cache.getLoadCount(), loads) << "only their headers were read";
    EXPECT_EQ(cut->getContentSize(), Size(kScreenWide, kScreenHigh));

    struct Case {
        Texture2D* texture;
        bool opaque;
        Color4B pixel;
    } cases[] = {{wide, false, Color4B(1, 2, 3, 255)},
                 {full, true, Color4B(1, 2, 3, 255)},
                 {cut, false, Color4B(0, 0, 0, 0)}};
    for (const Case& c : cases) {
        // This is the first question that needs pixels. In wide.png only column 0 is transparent,
        // so it is not opaque although the pixel at (9, 9) is; the cut picture answers as fully
        // transparent.
        EXPECT_EQ(c.texture->isOpaque(), c.opaque) << c.texture->getPath();
        EXPECT_EQ(c.texture->getPixel(9, 9), c.pixel) << c.texture->getPath();
    }
    // Each picture adds one load, the failed one included, although two questions were put to
    // each.
    EXPECT_EQ(cache.getLoadCount(), loads + 3);
    EXPECT_EQ(log.count("cut.png: cannot decode image"), 1u) << "a failed picture is not decoded again";
}

TEST_F(TextureCacheTest, OnlyPicturesNothingElseHoldsAreDropped) {
    writePicture("a.png", 8, 8, [](int, int) { return Color4B::WHITE; });
    writePicture("b.png", 8, 8, [](int, int) { return Color4B::WHITE; });
    TextureCache& cache = TextureCache::getInstance();
    ASSERT_NE(cache.addImage("a.png"), nullptr);
    RefPtr<Texture2D> held = cache.addImage("b.png");
    // Known by its name and its path, it is held twice by the cache alone.
    ASSERT_NE(cache.addImage((folder / "b.png").string()), nullptr);
    engine.stepFrames(1);  // the creators' references are gone with the pool

    // With a limit of 65 the 8 x 8 pictures are passed over, though nothing outside the cache
    // holds a.png. The call without a limit then takes it.
    cache.removeUnusedTextures(65);
    EXPECT_NE(cache.getTextureForKey("a.png"), nullptr) << "smaller than asked";
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), held.get());
    // Once the outside reference is gone, only the cache's own two entries remain. They must not
    // count as use, and both keys have to go together.
    held.reset();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey((folder / "b.png").string()), nullptr);
}

}  // namespace
}  // namespace velk
