/*
 * Draws small scenes into offscreen pictures and checks the resulting pixels, together with
 * draw-call, copy and upload counters and captured log lines. Scene tests hang nodes under the
 * fixture's scene, draw them through the director and read single pixels back; the world is 720 by
 * 1280 with y up, while pictures count rows from the top. Other tests call the renderer directly,
 * so they clear the picture themselves and set the view where its size differs from the area
 * drawn. Counter checks on whole scenes turn the kept still part off first, because copying it
 * would change what is counted.
 */
#include "engine/core/Renderer.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/services/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ShapeTexture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace velk {
namespace {

// A node that clips its subtree to its own box, the way clipping panels do.
class ClipBox : public Node {
public:
    static ClipBox* create(const Size& size) {
        auto* box = new (std::nothrow) ClipBox();
        box->init();
        box->setContentSize(size);
        // The creating reference goes to the autorelease pool, so the caller gets a plain pointer
        // and need not release it.
        box->autorelease();
        return box;
    }
    // The early return comes before the push, so a hidden box leaves the clip stack as it was;
    // past that point each push has its pop. Node::visit draws the box and its children in
    // between, which is what limits the clip to this subtree.
    void visit(Renderer& renderer, const DrawState& parentState) const override {
        if (!isVisible()) return;
        // Clips are given in world coordinates, so the local box is transformed first. A 400 by
        // 400 box placed at (100, 100) under an unmoved scene clips to x and y from 100 to 500.
        renderer.pushClip(getNodeToWorldTransform().apply(Rect(Vec2::ZERO, getContentSize())));
        Node::visit(renderer, parentState);
        renderer.popClip();
    }
};

Sprite* filled(const Size& size, const Color4B& color) {
    return Sprite::createWithTexture(
        Texture2D::createFilled(static_cast<int>(size.width), static_cast<int>(size.height), color));
}

class RendererTest : public DrawingTest {
protected:
    // World point to a pixel of a half-size picture.
    static Color4B at(OffscreenRenderer& picture, float x, float y) {
        // Holds only for a picture of 360 by 640 that shows the whole world. World (360, 770)
        // becomes column 180, row (1280 - 770) / 2 = 255. World y = 0 would give row 640, one past
        // the last row, so probes must stay above the bottom edge.
        return picture.getPixel(static_cast<int>(x / 2), static_cast<int>((1280 - y) / 2));
    }
};

TEST_F(RendererTest, RotationAndSkewAreDrawnAsTrueAffineTransforms) {
    // A square rotated 45 degrees: its corners stay empty, the diamond's tips are filled.
    Sprite* diamond = filled(Size(200, 200), Color4B(255, 0, 0, 255));
    diamond->setPosition(360, 640);
    diamond->setRotation(45);
    scene->addChild(diamond);
    // A skew from a rotated child in a parent scaled on one axis.
    Node* stretch = Node::create();
    // Scaling x after the child's 45 degree turn makes a rhombus, which no mere rotation and scale
    // of a rectangle can give. A renderer that reduced the transform to an angle and two scales
    // would fail here.
    stretch->setScale(2.0f, 1.0f);
    stretch->setPosition(180, 250);
    Sprite* skewed = filled(Size(100, 100), Color4B(0, 255, 0, 255));
    skewed->setRotation(45);
    stretch->addChild(skewed);
    scene->addChild(stretch);

    OffscreenRenderer picture(360, 640);
    drawScene(picture);
    // Half the diagonal of a 200 square is about 141, so 130 above or beside the centre is just
    // inside a tip. The point (90, 90) lies within the unrotated box, which reaches 100, but
    // outside the diamond, because 90 + 90 is more than 141.
    EXPECT_TRUE(near(at(picture, 360, 640 + 130), Color4B(255, 0, 0, 255))) << "top tip";
    EXPECT_TRUE(near(at(picture, 360 + 130, 640), Color4B(255, 0, 0, 255))) << "right tip";
    EXPECT_TRUE(near(at(picture, 360 + 90, 640 + 90), Color4B(0, 0, 0, 255)))
        << "corner of the unrotated box";
    // The skewed square spans twice as far in x as in y.
    EXPECT_TRUE(near(at(picture, 180 + 130, 250), Color4B(0, 255, 0, 255)));
    // The 100 square's half diagonal is about 71. Doubled in x it reaches 141, so 130 to the side
    // is green; in y it stays 71, so 80 above is background.
    EXPECT_TRUE(near(at(picture, 180, 250 + 80), Color4B(0, 0, 0, 255)));
}

// Each quarter of a four-colour picture lands where the node's transform puts it, whichever way
// the quad is drawn (blitter, rotating copy or triangles, tinted or not), and the same when the
// picture is a frame of an atlas whose other pixels must not show.
// Regression: quarter turns came out mirrored in the software renderer.
TEST_F(RendererTest, EveryQuarterOfAPictureLandsWhereItsTransformPutsIt) {
    // The index is 2 for the lower half plus 1 for the right half. The picture writers below and
    // the loop over q use the same numbering.
    const Color4B kQuarters[4] = {
        Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
        Color4B(255, 255, 255, 255)};  // top-left, top-right, bottom-left, bottom-right
    writePicture("quarters.png", 80, 60,
                 [&](int x, int y) { return kQuarters[(y < 30 ? 0 : 2) + (x < 40 ? 0 : 1)]; });
    // The same 80 by 60 picture, moved to (20, 20) and surrounded by magenta, so sampling even
    // slightly outside the frame brings in a colour that the picture itself lacks.
    writePicture("sheet.png", 120, 100, [&](int x, int y) {
        bool inside = x >= 20 && x < 100 && y >= 20 && y < 80;
        return inside ? kQuarters[(y < 50 ? 0 : 2) + (x < 60 ? 0 : 1)] : Color4B(255, 0, 255, 255);
    });
    // The frame carries the same name as the plain file. Sprite::create("quarters.png") therefore
    // yields the atlas frame while the sheet is loaded and the file otherwise, and the cases below
    // need no change between the two.
    writeText("sheet.json", R"({"texture": "sheet.png", "frames": {"quarters.png": [20, 20, 80, 60]}})");
    struct Case {
        float rotation, scaleX, scaleY;
        bool flipX, flipY;
        Color3B tint;
    };
    // Quarter turns, free angles, negative scales and flips are mixed because each may be drawn by
    // a different route. Tint channels are 0 or 255 only, so the expected products are exact.
    const Case cases[] = {
        {0, 1, 1, false, false, Color3B::WHITE},    {90, 1, 1, false, false, Color3B::WHITE},
        {180, 1, 1, false, false, Color3B::WHITE},  {270, 1, 1, false, false, Color3B::WHITE},
        {-90, 2, 1, false, false, Color3B::WHITE},  {90, -1, 1, false, false, Color3B::WHITE},
        {90, 1, 1, true, false, Color3B::WHITE},    {270, 1, 1, false, true, Color3B(255, 255, 0)},
        {30, 1, 1, false, false, Color3B::WHITE},   {30, 1.5f, 1.5f, true, false, Color3B(0, 255, 255)},
        {-60, 1, -1, false, false, Color3B::WHITE}, {0, -1, 1, false, true, Color3B(255, 0, 255)},
    };
    // The four passes are full-size file, half-size file, full-size atlas and half-size atlas: way
    // % 2 picks the picture size and way / 2 the source.
    for (int way = 0; way < 4; ++way) {
        const int scale = way % 2 + 1;  // a full-size and a half-size picture
        const bool atlas = way / 2 == 1;
        // Without this, a frame left in the shared cache could be found by name in a pass meant to
        // load the plain file.
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        if (atlas) {
            ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.json"));
        }
        for (const Case& c : cases) {
            scene->removeAllChildren();
            Sprite* sprite = Sprite::create("quarters.png");
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getTextureRect().origin, atlas ? Vec2(20, 20) : Vec2::ZERO);
            sprite->setPosition(360, 640);
            sprite->setRotation(c.rotation);
            // Tripled, the picture is 240 by 180 world units, so quarter centres stay well away
            // from seams and edges even in the half-size picture.
            sprite->setScale(c.scaleX * 3, c.scaleY * 3);
            sprite->setFlippedX(c.flipX);
            sprite->setFlippedY(c.flipY);
            sprite->setColor(c.tint);
            scene->addChild(sprite);
            OffscreenRenderer picture(720 / scale, 1280 / scale);
            drawScene(picture);
            // Node space counts y up, so the centre of the top-left quarter is (20, 45) in the 80
            // by 60 picture. With flipX that quarter is shown on the right and its centre becomes
            // (60, 45). Flips have to be applied here by hand because convertToWorldSpace is given
            // only a point in the node; it then adds scale, rotation and position.
            for (int q = 0; q < 4; ++q) {
                // Centre of quarter q in node space (y up), the picture's flips applied.
                float u = (q % 2 == 0) != c.flipX ? 20.0f : 60.0f;
                float v = (q < 2) != c.flipY ? 45.0f : 15.0f;
                Vec2 world = sprite->convertToWorldSpace(Vec2(u, v));
                Color4B got = picture.getPixel(static_cast<int>(world.x / scale),
                                               static_cast<int>((1280 - world.y) / scale));
                // A tint multiplies channel by channel: the white quarter under tint (255, 255, 0)
                // has to come out yellow, and the blue one black.
                Color4B want(static_cast<uint8_t>(kQuarters[q].r * c.tint.r / 255),
                             static_cast<uint8_t>(kQuarters[q].g * c.tint.g / 255),
                             static_cast<uint8_t>(kQuarters[q].b * c.tint.b / 255), 255);
                EXPECT_TRUE(near(got, want))
                    << "rotation " << c.rotation << " scale " << c.scaleX << "," << c.scaleY << " flips "
                    << c.flipX << c.flipY << " picture 1/" << scale << (atlas ? " atlas" : "") << " quarter "
                    << q << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
            }
            // The atlas around the frame never shows: no magenta anywhere.
            int stray = 0;
            for (int y = 0; y < picture.getHeight(); ++y) {
                for (int x = 0; x < picture.getWidth(); ++x) {
                    Color4B p = picture.getPixel(x, y);
                    // Only untinted cases are counted. Tint (255, 0, 255) turns the white quarter
                    // itself magenta, and tint (255, 255, 0) would turn leaked magenta into red,
                    // so the test on colour means nothing there.
                    stray += p.r > 128 && p.g < 64 && p.b > 128 && c.tint == Color3B::WHITE;
                }
            }
            EXPECT_EQ(stray, 0) << "rotation " << c.rotation << (atlas ? " atlas" : "");
        }
    }
}

// Draws that share a picture, a blend and a clip go as one call, and the frame shows what the
// draws one by one show: tinted, flipped and turned pieces of one picture, a second picture
// between them, a clipped run and an additive piece.
TEST_F(RendererTest, BatchingDrawsEachRunOfOnePictureInOneCallWithTheSamePixels) {
    // A gradient, so that a piece sampled one texel off or mirrored shows; not quite opaque, as
    // an atlas of round pieces is not.
    writePicture("pieces.png", 64, 64, [](int x, int y) {
        // Each texel differs from its neighbour by 4 in red or green, up to 252. The single
        // transparent texel at (0, 0) is enough to keep the whole picture from counting as opaque.
        return Color4B(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, x + y == 0 ? 0 : 255);
    });
    Texture2D* pieces = TextureCache::getInstance().addImage("pieces.png");
    ASSERT_NE(pieces, nullptr);
    auto piece = [&](Node* parent, int cell, float x, float y) {
        // Cells number the four 32 by 32 quarters row by row, so cell 3 starts at (32, 32). The
        // frames all refer to one texture, which is what lets their draws join.
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(
            pieces, Rect(static_cast<float>(cell % 2 * 32), static_cast<float>(cell / 2 * 32), 32, 32)));
        sprite->setPosition(x, y);
        sprite->setScale(3);
        parent->addChild(sprite);
        return sprite;
    };
    // Tint, flip, opacity and rotation vary from piece to piece but leave picture, blend and clip
    // the same, so the six still form one run.
    for (int i = 0; i < 6; ++i) {
        Sprite* s = piece(scene, i % 4, 100.0f + 100.0f * i, 1100);
        if (i == 1) s->setColor(Color3B(255, 120, 0));
        if (i == 2) s->setFlippedX(true);
        if (i == 3) s->setOpacity(128);
        if (i == 4) s->setRotation(30);
    }
    // A different texture ends the first run. The two pieces after it start a new one even though
    // they use the first picture again, because draws are joined only with their neighbours in
    // drawing order.
    Sprite* other = filled(Size(100, 100), Color4B(0, 200, 0, 255));
    other->setPosition(360, 900);
    scene->addChild(other);
    piece(scene, 0, 200, 700);
    piece(scene, 3, 500, 700)->setFlippedY(true);
    // The clip separates these two pieces from those before, although the picture is unchanged.
    // The additive piece that follows is separate as well, by both its blend and the end of the
    // clip.
    ClipBox* window = ClipBox::create(Size(300, 150));
    window->setPosition(200, 350);
    piece(window, 1, 50, 50);
    piece(window, 2, 250, 100);
    scene->addChild(window);
    piece(scene, 2, 360, 200)->setBlendMode(BlendMode::Additive);

    OffscreenRenderer single(360, 640);
    OffscreenRenderer batched(360, 640);
    batched.getRenderer().setBatching(true);
    for (OffscreenRenderer* picture : {&single, &batched}) {
        // Both pictures must really draw the scene; a copied still part would make the counts
        // depend on more than batching.
        picture->getRenderer().setKeepStillPart(false);
        drawScene(*picture);
    }
    // 6 + 1 + 2 + 2 + 1 sprites make 12 separate draws in 5 runs. The unbatched renderer counts
    // the runs too, so the possible saving can be read without switching batching on.
    EXPECT_EQ(single.getRenderer().getDrawCallCount(), 12);
    EXPECT_EQ(single.getRenderer().getBatchCount(), 5) << "the calls it would take batched";
    EXPECT_EQ(batched.getRenderer().getDrawCallCount(), 5)
        << "the six pieces, the other picture, two pieces, the clipped two, the additive one";
    // A tolerance of 4 is one step of the gradient: rounding to the neighbouring texel passes,
    // while a mirrored piece or a wrong cell differs by far more.
    int differing = 0;
    for (int y = 0; y < single.getHeight(); ++y) {
        for (int x = 0; x < single.getWidth(); ++x)
            differing += !near(single.getPixel(x, y), batched.getPixel(x, y), 4);
    }
    EXPECT_EQ(differing, 0) << "pixels more than one texel of the gradient apart";
}

// In world units the outer box covers 100 to 500 both ways. The inner one covers x 300 to 600 and
// y 100 to 200, which the outer clip cuts to x 300 to 500.
TEST_F(RendererTest, NestedClipsCutEachOtherAndPopRestoresTheOuterOne) {
    ClipBox* outer = ClipBox::create(Size(400, 400));
    outer->setPosition(100, 100);
    ClipBox* inner = ClipBox::create(Size(300, 100));
    inner->setPosition(200, 0);  // reaches past the outer box on the right
    Sprite* wide = filled(Size(720, 1280), Color4B(0, 0, 255, 255));
    // Centred on the inner box's origin, world (300, 100), the blue covers x -60 to 660 and y -540
    // to 740. It would reach all the probes below if the clips did not stop it.
    wide->setPosition(0, 0);
    inner->addChild(wide);
    // Drawn after the inner box has popped its clip, over world y >= 220.
    Sprite* after = filled(Size(720, 1280), Color4B(255, 255, 0, 255));
    after->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    after->setPosition(-100, 120);
    outer->addChild(inner);
    // Order 1 puts this sprite after the inner box, hence after its pop. Being a direct child of
    // the outer box, it must be cut by the outer clip alone.
    outer->addChild(after, 1);
    scene->addChild(outer);

    OffscreenRenderer picture(360, 640);
    drawScene(picture);
    EXPECT_TRUE(near(at(picture, 450, 150), Color4B(0, 0, 255, 255))) << "inside both boxes";
    EXPECT_TRUE(near(at(picture, 250, 150), Color4B(0, 0, 0, 255))) << "outside the inner box";
    EXPECT_TRUE(near(at(picture, 550, 150), Color4B(0, 0, 0, 255)))
        << "the inner box is cut by the outer one";
    EXPECT_TRUE(near(at(picture, 450, 250), Color4B(255, 255, 0, 255)))
        << "after the pop the outer clip holds";
    // This tells restoring from clearing: had the inner pop dropped the whole clip stack, yellow
    // would show here, past the outer edge at x = 500.
    EXPECT_TRUE(near(at(picture, 550, 250), Color4B(0, 0, 0, 255))) << "...and still cuts";
    EXPECT_TRUE(near(at(picture, 450, 600), Color4B(0, 0, 0, 255))) << "above the outer box";
}

// Regression: SDL's software rasteriser overflowed (and crashed) on a full-screen background
// picture of 1024 x 1728 pixels, turned or not, and on large textured triangles.
TEST_F(RendererTest, LargePicturesFillTheScreenInTheSoftwareRenderer) {
    Texture2D* big = Texture2D::createFilled(1024, 1728, Color4B(10, 200, 30, 255));
    OffscreenRenderer picture(720, 1280);
    Renderer& renderer = picture.getRenderer();
    // Direct renderer calls do not pass through the director, so the view and the background have
    // to be set before the first draw.
    picture.setView(Rect(0, 0, 720, 1280));
    picture.clear(Color4B(0, 0, 0, 255));
    // A slight turn of 0.05 radians, shifted by -60 both ways so that the 900 by 1500 quad starts
    // outside the lower left corner and still covers the points probed below.
    AffineTransform turned =
        AffineTransform(std::cos(0.05f), -std::sin(0.05f), std::sin(0.05f), std::cos(0.05f), -60, -60);
    renderer.drawTexturedQuad(*big, Rect(0, 0, 1024, 1728), Rect(0, 0, 900, 1500), turned, Color4B::WHITE);
    // Each vertex is position, texture coordinate and colour. The texture's v runs down the
    // picture while y runs up, so the vertices at y = 0 carry v = 1.
    RenderVertex triangle[3] = {{Vec2(0, 0), Vec2(0, 1), Color4B::WHITE},
                                {Vec2(700, 0), Vec2(1, 1), Color4B::WHITE},
                                {Vec2(0, 1270), Vec2(0, 0), Color4B::WHITE}};
    renderer.drawTriangles(big, triangle, 3, AffineTransform::IDENTITY);
    // The centre and (30, 30) lie just outside the triangle's slanted edge, so they show that the
    // quad was drawn. Pixel (5, 1275) is world (5, 5), near the lower left corner, where quad and
    // triangle overlap.
    EXPECT_TRUE(near(picture.getPixel(360, 640), Color4B(10, 200, 30, 255)));
    EXPECT_TRUE(near(picture.getPixel(5, 1275), Color4B(10, 200, 30, 255)));
    EXPECT_TRUE(near(picture.getPixel(30, 30), Color4B(10, 200, 30, 255)));
}

// Regression: a clip of a NaN or huge panel reached an int cast unchecked, and a picture of
// 90 x 944444444 pixels made SDL's software renderer scale it through a 3.4 GB surface.
TEST_F(RendererTest, ClipsAndPicturesOfNoSaneSizeNeitherOverflowNorAllocate) {
    Texture2D* green = Texture2D::createFilled(4, 4, Color4B(10, 200, 30, 255));
    const Color4B black(0, 0, 0, 255);
    const float nan = std::nanf("");
    // NaN and infinite sizes have to clip everything away, while a finite box from -1e30 to 1e30
    // really contains the screen and must let the draw through. Such values are far beyond an int,
    // which ends near 2.1e9, so they need limiting before conversion.
    const struct {
        const char* what;
        Rect clip;
        bool drawn;
    } clips[] = {
        {"a NaN panel clips everything", Rect(0, 0, nan, nan), false},
        {"an infinite panel", Rect(0, 0, INFINITY, INFINITY), false},
        {"a panel far beyond the screen", Rect(-1e30f, -1e30f, 2e30f, 2e30f), true},
    };
    for (const auto& c : clips) {
        SCOPED_TRACE(c.what);
        // One pixel stands for 10 by 10 world units, so pixel (36, 64) is the middle of the screen
        // in each case.
        OffscreenRenderer picture(72, 128);
        picture.setView(Rect(0, 0, 720, 1280));
        picture.clear(black);
        Renderer& renderer = picture.getRenderer();
        renderer.pushClip(c.clip);
        renderer.drawTexturedQuad(*green, Rect(0, 0, 4, 4), Rect(0, 0, 720, 1280), AffineTransform::IDENTITY,
                                  Color4B::WHITE);
        renderer.popClip();
        EXPECT_EQ(near(picture.getPixel(36, 64), Color4B(10, 200, 30, 255)), c.drawn);
    }

    OffscreenRenderer picture(72, 128);
    picture.setView(Rect(0, 0, 720, 1280));
    picture.clear(black);
    // The capture has to exist before the draw. The log is then checked before any pixel is read,
    // so the refusal must come from the draw call itself.
    LogCapture log;
    // Mirrored, so the unturned picture takes SDL's scaling copy; it crosses the screen's edge.
    const AffineTransform mirrored(-1, 0, 0, 1, 400, -1000);
    Renderer& renderer = picture.getRenderer();
    renderer.drawTexturedQuad(*green, Rect(0, 0, 4, 4), Rect(0, 0, 90, 944444444.0f), mirrored,
                              Color4B::WHITE);
    EXPECT_TRUE(log.contains("too large to draw here"));
    // The centre lies inside the quad, so black here means that the picture was skipped, not that
    // it missed the probe.
    EXPECT_TRUE(near(picture.getPixel(36, 64), black));
}

// Black at opacity 128 over white leaves 255 * (1 - 128 / 255) = 127. White times the tint (255,
// 0, 0) is pure red, as if the picture had been made red.
TEST_F(RendererTest, OpacityAndColourMultiplyThePicture) {
    Sprite* base = filled(Size(720, 1280), Color4B(255, 255, 255, 255));
    base->setPosition(360, 640);
    scene->addChild(base);
    Sprite* half = filled(Size(200, 200), Color4B(0, 0, 0, 255));
    half->setOpacity(128);
    half->setPosition(200, 640);
    scene->addChild(half);
    Sprite* tinted = filled(Size(200, 200), Color4B(255, 255, 255, 255));
    tinted->setColor(Color3B(255, 0, 0));
    tinted->setPosition(500, 640);
    scene->addChild(tinted);

    OffscreenRenderer picture(360, 640);
    drawScene(picture);
    EXPECT_TRUE(near(at(picture, 200, 640), Color4B(127, 127, 127, 255), 4));
    EXPECT_TRUE(near(at(picture, 500, 640), Color4B(255, 0, 0, 255)));
}

// One frame of a fixed scene compared with the committed picture, allowing tiny differences
// (anti-aliasing and font rasterising may move a little between library versions).
TEST_F(RendererTest, AFrameMatchesTheGoldenPicture) {
    const char* kArmature = R"({"name": "flag", "bones": [
        {"name": "pole", "image": "shape:rect", "size": [12, 200], "color": [200, 200, 210], "anchor": [0.5, 0]},
        {"name": "cloth", "parent": "pole", "image": "shape:triangle", "size": [110, 90], "color": [230, 40, 60],
         "x": 50, "y": 150, "rotation": 90}]})";
    // Only a .json file is written, yet the armature is registered under a .csb path, so the
    // manager has to find the one from the other. The armature is later created by the name inside
    // the JSON.
    writeText("animation/flag.json", kArmature);
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("animation/flag.csb"));

    Sprite* sky = filled(Size(720, 1280), Color4B(30, 44, 80, 255));
    sky->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene->addChild(sky, -1);
    Sprite* checker = Sprite::createWithTexture(
        Texture2D::createFilled(160, 160, Color4B(250, 250, 250, 255), Color4B(60, 160, 220, 255), 20));
    checker->setPosition(200, 1000);
    checker->setRotation(30);
    scene->addChild(checker);
    Node* stretch = Node::create();
    stretch->setScale(1.6f, 0.8f);
    stretch->setPosition(540, 1000);
    Sprite* skewed = Sprite::createWithTexture(ShapeTexture::get("star", 160, 160));
    skewed->setColor(Color3B(255, 200, 40));
    skewed->setRotation(20);
    stretch->addChild(skewed);
    scene->addChild(stretch);

    Label* title = Label::createWithTTF("Velk 720", "ARLRDBD_0.TTF", 72);
    title->setTextColor(Color4B(255, 214, 70, 255));
    title->setPosition(360, 800);
    scene->addChild(title);
    Label* chinese = Label::createWithTTF("彩球", "", 60);
    chinese->setPosition(360, 700);
    scene->addChild(chinese);

    Sprite* ring = Sprite::createWithTexture(ShapeTexture::get("ring", 180, 180));
    ring->setColor(Color3B(120, 230, 140));
    ring->setOpacity(160);
    ring->setPosition(160, 520);
    scene->addChild(ring);
    ProgressTimer* bar =
        ProgressTimer::create(Sprite::createWithTexture(ShapeTexture::get("roundrect", 300, 60)));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(500, 520);
    scene->addChild(bar);

    // The window covers world x 160 to 560 and y 180 to 340. The disc is centred at (360, 220)
    // with radius 150, so the clip cuts it at top and bottom and leaves its sides whole.
    ClipBox* window = ClipBox::create(Size(400, 160));
    window->setPosition(160, 180);
    Sprite* disc = Sprite::createWithTexture(ShapeTexture::get("circle", 300, 300));
    disc->setColor(Color3B(240, 120, 200));
    disc->setPosition(200, 40);
    window->addChild(disc);
    scene->addChild(window);
    Armature* flag = Armature::create("flag");
    flag->setPosition(620, 120);
    scene->addChild(flag);

    OffscreenRenderer picture(360, 640);
    drawScene(picture);

    std::string golden = std::string(VELK_TEST_SOURCE_DIR) + "/golden/frame.png";
    // With the variable set, the current frame replaces the golden picture in the source tree. The
    // test then reports itself skipped, so a run that compared nothing does not count as a pass.
    if (std::getenv("VELK_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(picture.savePng(golden));
        GTEST_SKIP() << "golden picture written to " << golden;
    }
    SDL_Surface* expected = IMG_Load(golden.c_str());
    ASSERT_NE(expected, nullptr) << golden << " is missing; run with VELK_UPDATE_GOLDEN=1 to write it";
    // The file may load in another pixel layout. RGBA32 has red, green, blue, alpha in that byte
    // order on any machine, which the row[x * 4 + n] reads below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(expected, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(expected);
    // Sizes must agree before the loop, which takes its bounds from the golden picture and uses
    // them to read the drawn one.
    ASSERT_EQ(rgba->w, picture.getWidth());
    ASSERT_EQ(rgba->h, picture.getHeight());
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be larger than width times four when SDL pads them.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            Color4B got = picture.getPixel(x, y);
            // A pixel's difference is that of its worst colour channel; alpha is not compared.
            int d = std::max({std::abs(got.r - row[x * 4]), std::abs(got.g - row[x * 4 + 1]),
                              std::abs(got.b - row[x * 4 + 2])});
            worst = std::max(worst, d);
            if (d > 24) ++differing;
        }
    }
    SDL_FreeSurface(rgba);
    // For 360 by 640 this allows 1152 pixels. The limit of 24 per pixel absorbs small shifts in
    // shade, and this share absorbs edges that moved; a missing or misplaced object exceeds it.
    // The drawn frame is saved only on failure.
    int allowed = picture.getWidth() * picture.getHeight() / 200;  // 0.5 %
    if (differing > allowed) picture.savePng(std::string(VELK_TEST_BINARY_DIR) + "/frame-actual.png");
    EXPECT_LE(differing, allowed) << "pixels off by more than 24 (worst " << worst << "); the frame is in "
                                  << VELK_TEST_BINARY_DIR << "/frame-actual.png";
}

// Frames that keep their still part (drawn once, then copied while it stays the same) must show
// exactly what frames drawn in full show: while a ball moves over it, when a still picture
// changes, through a clip, a fade and a change of the clear colour.
TEST_F(RendererTest, KeepingTheStillPartOfFramesChangesNoPixel) {
    Sprite* sky = filled(Size(720, 1280), Color4B(30, 44, 80, 255));
    sky->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene->addChild(sky, -2);
    Sprite* track = Sprite::createWithTexture(ShapeTexture::get("ring", 600, 600));
    track->setPosition(360, 640);
    track->setOpacity(200);
    scene->addChild(track, -1);
    ClipBox* window = ClipBox::create(Size(300, 200));
    window->setPosition(100, 900);
    Sprite* disc = Sprite::createWithTexture(ShapeTexture::get("circle", 300, 300));
    disc->setColor(Color3B(240, 120, 200));
    disc->setPosition(150, 20);
    window->addChild(disc);
    scene->addChild(window, -1);
    Sprite* ball = Sprite::createWithTexture(ShapeTexture::get("circle", 80, 80));
    ball->setColor(Color3B(250, 220, 40));
    scene->addChild(ball);
    ProgressTimer* dial =
        ProgressTimer::create(Sprite::createWithTexture(ShapeTexture::get("circle", 120, 120)));
    dial->setPosition(600, 200);
    scene->addChild(dial);

    OffscreenRenderer kept(360, 640);
    OffscreenRenderer full(360, 640);
    // The other picture keeps the default, and the copy count at the end proves that the default
    // does keep the still part.
    full.getRenderer().setKeepStillPart(false);
    // The ball and the dial change in every frame. The track changes at frame 4, the clipped disc
    // at 6 and the clear colour at 7, leaving unchanged frames in between in which the kept part
    // can be reused.
    for (int frame = 0; frame < 9; ++frame) {
        ball->setPosition(100.0f + 40.0f * frame, 300.0f + 60.0f * frame);
        dial->setPercentage(10.0f * frame);
        if (frame == 4) track->setOpacity(120);
        if (frame == 6) disc->setPosition(150, 60);
        Color4B clearColor = frame < 7 ? Color4B(0, 0, 0, 255) : Color4B(10, 20, 30, 255);
        // All scene changes are made before this loop, so both renderers draw the same state. Each
        // needs its own view, clear and finish around the director's draw.
        for (OffscreenRenderer* picture : {&kept, &full}) {
            picture->setView(Rect(Vec2::ZERO, director().getVisibleSize()));
            picture->clear(clearColor);
            director().drawScene(picture->getRenderer());
            picture->finish();
        }
        int differing = 0;
        for (int y = 0; y < kept.getHeight(); ++y) {
            // Compared exactly, without the tolerance used elsewhere: copying the still part has
            // to be invisible, not merely close.
            for (int x = 0; x < kept.getWidth(); ++x) differing += kept.getPixel(x, y) != full.getPixel(x, y);
        }
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
    // The still part was made anew after each change and copied in between.
    EXPECT_GE(kept.getRenderer().getStillRebuilds(), 3);
    EXPECT_GE(kept.getRenderer().getStillCopies(), 3);
    // Shows that the reference picture was really drawn in full each time; otherwise both could
    // share the same error and agree.
    EXPECT_EQ(full.getRenderer().getStillCopies(), 0);
}

TEST_F(RendererTest, WhatAnOpaquePictureCoveringTheScreenHidesIsNotDrawn) {
    for (int i = 0; i < 5; ++i) {
        // Each of these has its own texture and stands at order -1, below the cover. Without
        // skipping, the frame would take 5 + 1 + 1 = 7 draws.
        Sprite* under = filled(Size(200, 200), Color4B(255, 0, 0, 255));
        under->setPosition(100.0f + 100.0f * i, 640);
        scene->addChild(under, -1);
    }
    Sprite* cover = filled(Size(720, 1280), Color4B(20, 200, 20, 255));
    cover->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene->addChild(cover);
    // The alpha of 128 is in the texture itself, so this picture hides nothing and must blend with
    // the cover, giving about (10, 100, 138).
    Sprite* above = filled(Size(100, 100), Color4B(0, 0, 255, 128));
    above->setPosition(360, 640);
    scene->addChild(above);

    OffscreenRenderer picture(360, 640);
    picture.getRenderer().setKeepStillPart(false);
    drawScene(picture);
    EXPECT_EQ(picture.getRenderer().getDrawCallCount(), 2) << "the cover and the picture above it";
    EXPECT_TRUE(near(at(picture, 100, 640), Color4B(20, 200, 20, 255)));
    EXPECT_TRUE(near(at(picture, 360, 640), Color4B(10, 100, 137, 255), 4));
}

TEST_F(RendererTest, APictureReleasedBeforeTheFrameIsDrawnIsStillDrawn) {
    OffscreenRenderer picture(100, 100);
    picture.clear(Color4B(0, 0, 0, 255));
    Texture2D* texture = Texture2D::createFilled(10, 10, Color4B(0, 0, 255, 255));
    // The test takes its own reference before the pool lets go of the texture, so after the clear
    // the count no longer depends on the pool.
    texture->retain();
    AutoreleasePool::getInstance().clear();
    Renderer& renderer = picture.getRenderer();
    renderer.drawTexturedQuad(*texture, Rect(0, 0, 10, 10), Rect(0, 0, 100, 100), AffineTransform::IDENTITY,
                              Color4B::WHITE);
    // Drops the test's reference before anything has read or finished the picture. If drawing is
    // put off until then, the renderer must hold a reference of its own, or the read below would
    // use a destroyed texture.
    texture->release();
    EXPECT_TRUE(near(picture.getPixel(50, 50), Color4B(0, 0, 255, 255)));
}

// The window lets a picture's pixels go once uploaded; software keeps them for its tinted copies,
// and a picture whose pixels are gone is skipped with one line, not drawn from freed memory.
TEST_F(RendererTest, PixelsAreReleasedOnlyWhereNothingReadsThemAgain) {
    Texture2D* kept = Texture2D::createFilled(8, 8, Color4B(0, 0, 255, 255));
    Bitmap red(8, 8);
    // Bytes 0 and 3 of each four are red and alpha, so the bitmap counts as opaque.
    for (size_t i = 0; i < red.pixels.size(); i += 4) red.pixels[i] = red.pixels[i + 3] = 255;
    Texture2D* released = Texture2D::createWithBitmap(std::move(red), "released.png");
    // Released before any upload, so the renderer has no earlier copy to fall back on. Size and
    // opacity must outlive the pixels, while reading a pixel then gives transparent black.
    released->releasePixels();
    EXPECT_FALSE(released->hasPixels());
    EXPECT_EQ(released->getPixelsWide(), 8);
    EXPECT_TRUE(released->isOpaque());
    EXPECT_EQ(released->getPixel(1, 1), Color4B(0, 0, 0, 0));

    OffscreenRenderer picture(100, 100);
    picture.getRenderer().setReleasePixelsAfterUpload(true);
    Renderer& renderer = picture.getRenderer();
    LogCapture log;
    // The second frame is there for the log: the released picture is asked for again, yet only one
    // line may appear in total.
    for (int frame = 0; frame < 2; ++frame) {
        picture.clear(Color4B(0, 0, 0, 255));
        // The grey draw covers the white one, so the final colour is 255 * 128 / 255 = 128 blue.
        // The tinted draw follows the plain one on purpose: if the first upload released the
        // pixels, the tinted copy could no longer be made.
        for (const Color4B& tint : {Color4B::WHITE, Color4B(128, 128, 128, 255)}) {
            renderer.drawTexturedQuad(*kept, Rect(0, 0, 8, 8), Rect(0, 0, 50, 100), AffineTransform::IDENTITY,
                                      tint);
        }
        renderer.drawTexturedQuad(*released, Rect(0, 0, 8, 8), Rect(50, 0, 50, 100),
                                  AffineTransform::IDENTITY, Color4B::WHITE);
        picture.finish();
    }
    EXPECT_TRUE(kept->hasPixels());
    EXPECT_TRUE(near(picture.getPixel(25, 50), Color4B(0, 0, 128, 255)));
    // The skipped picture leaves the cleared background in the right half.
    EXPECT_TRUE(near(picture.getPixel(75, 50), Color4B(0, 0, 0, 255)));
    EXPECT_EQ(log.count("released.png: cannot upload texture: its pixels were released"), 1u);
}

// Where pixels go once uploaded, a screen-sized picture no frame draws for a while lets its
// uploaded copy go too; drawn again, it is decoded from its file and looks the same.
TEST_F(RendererTest, AnIdleScreenSizedPictureIsUploadedAgainFromItsFileWhenDrawnAgain) {
    writePicture("page.png", 720, 1280, [](int x, int) { return Color4B(x < 360 ? 200 : 0, 0, 90, 255); });
    TextureCache& cache = TextureCache::getInstance();
    RefPtr<Texture2D> page = cache.addImage("page.png");
    ASSERT_NE(page, nullptr);
    // Made in memory with the same size as the page, so only the missing file sets the two apart.
    RefPtr<Texture2D> made = Texture2D::createFilled(720, 1280, Color4B(0, 250, 0, 255));
    OffscreenRenderer picture(72, 128);
    SdlRenderer& renderer = picture.getRenderer();
    renderer.setReleasePixelsAfterUpload(true);
    renderer.setKeepStillPart(false);
    // Side by side, so that neither covers the other.
    auto frame = [&](std::initializer_list<const Texture2D*> drawn) {
        picture.clear(Color4B(0, 0, 0, 255));
        float left = 0;
        for (const Texture2D* texture : drawn) {
            // The whole picture is squeezed into a strip 36 wide, so two strips fill the 72 pixel
            // width and one strip column stands for 20 picture columns.
            static_cast<Renderer&>(renderer).drawTexturedQuad(*texture, Rect(0, 0, 720, 1280),
                                                              Rect(left, 0, 36, 128),
                                                              AffineTransform::IDENTITY, Color4B::WHITE);
            left += 36;
        }
        picture.finish();
    };
    frame({page.get(), made.get()});
    ASSERT_EQ(renderer.getUploadedCount(), 2u);
    // Kept while drawn, however long.
    for (unsigned i = 0; i < SdlRenderer::kIdleFrames + 60; ++i) frame({page.get()});
    EXPECT_EQ(renderer.getUploadedCount(), 2u) << "a picture made in memory has no file to come back from";
    // With nothing drawn, the page passes the idle limit and is dropped; the one left is the
    // picture made in memory.
    for (unsigned i = 0; i < SdlRenderer::kIdleFrames + 60; ++i) frame({});
    EXPECT_EQ(renderer.getUploadedCount(), 1u);

    // Makes sure no decoded pixels remain in memory, so that the next draw can only get them from
    // the file. The load count then has to rise by exactly one.
    page->releasePixels();
    const uint64_t loads = cache.getLoadCount();
    frame({page.get()});
    EXPECT_EQ(cache.getLoadCount(), loads + 1);
    // Strip columns 10 and 30 fall near picture columns 200 and 600, one on each side of the
    // colour change at 360.
    EXPECT_EQ(picture.getPixel(10, 64), Color4B(200, 0, 90, 255));
    EXPECT_EQ(picture.getPixel(30, 64), Color4B(0, 0, 90, 255));
}

}  // namespace
}  // namespace velk
