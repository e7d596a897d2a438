/*
 * Checks which part of a bar is filled for a given midpoint, change rate and percentage, and how
 * odd percentages are held. The fixture builds a white bar at a fixed place in the scene; a test
 * draws it into a quarter-size picture and asks whether chosen world points came out white. The
 * points follow from the bar's place and size, so moving the bar means choosing them again.
 */
#include "engine/ui/ProgressTimer.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/ui/Texture2D.h"

#include <cmath>
#include <limits>

namespace velk {
namespace {

class ProgressTimerTest : public DrawingTest {
protected:
    // A 400 x 400 white bar centred at (360, 640).
    ProgressTimer* addBar(const Vec2& midpoint, const Vec2& rate, float percentage) {
        // The square covers x 160 to 560 and y 440 to 840 in the world.
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createFilled(400, 400, Color4B::WHITE));
        ProgressTimer* bar = ProgressTimer::create(sprite);
        bar->setType(ProgressTimer::Type::BAR);
        bar->setMidpoint(midpoint);
        bar->setBarChangeRate(rate);
        bar->setPercentage(percentage);
        bar->setPosition(360, 640);
        scene->addChild(bar);
        return bar;
    }

    // Whether the world point is drawn white in a quarter-size picture.
    bool lit(OffscreenRenderer& picture, const Vec2& world) {
        // World heights grow upwards and picture rows downwards, so y is turned over before
        // dividing: (200, 640) is read at pixel (50, 160).
        Color4B c = picture.getPixel(static_cast<int>(world.x / 4), static_cast<int>((1280 - world.y) / 4));
        return c.r > 200 && c.g > 200 && c.b > 200;
    }
};

TEST_F(ProgressTimerTest, BarsFillFromTheMidpointSideUnderThePictureSpaceConvention) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        std::vector<Vec2> litPoints, darkPoints;
    };
    // Half of 400 is 200, so the bar from the left fills x 160 to 360: 340 is lit, 380 dark. From
    // the middle it fills 260 to 460. The midpoint's y counts downwards as in a picture, so 1 is
    // the bottom edge although world heights grow upwards.
    const Case cases[] = {
        {"star bar: from the left",
         {0, 0},
         {1, 0},
         {{200, 640}, {340, 500}, {340, 780}},
         {{380, 640}, {540, 640}}},
        {"skill bar: from the bottom",
         {0, 1},
         {0, 1},
         {{360, 460}, {200, 620}, {520, 620}},
         {{360, 660}, {360, 820}}},
        {"from the right", {1, 0}, {1, 0}, {{380, 640}, {540, 640}}, {{200, 640}, {340, 640}}},
        {"from the top", {0, 0}, {0, 1}, {{360, 660}, {360, 820}}, {{360, 460}, {360, 620}}},
        {"from the middle out",
         {0.5f, 0},
         {1, 0},
         {{360, 640}, {270, 640}, {450, 640}},
         {{180, 640}, {540, 640}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressTimer* bar = addBar(c.midpoint, c.rate, 50);
        OffscreenRenderer picture(180, 320);
        drawScene(picture);
        for (const Vec2& p : c.litPoints)
            EXPECT_TRUE(lit(picture, p)) << "(" << p.x << ", " << p.y << ") should be filled";
        for (const Vec2& p : c.darkPoints)
            EXPECT_FALSE(lit(picture, p)) << "(" << p.x << ", " << p.y << ") should be empty";
        // A bar left in the scene would light points that the next case expects dark.
        bar->removeFromParent();
    }
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndNotANumberIsZero) {
    struct Case {
        float asked, kept;
    };
    // Infinity becomes 0 and not 100: values that are not finite are dropped before the range
    // counts, while 150 is held at 100.
    const Case cases[] = {{42.5f, 42.5f},
                          {150.0f, 100.0f},
                          {-20.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    ProgressTimer* bar = addBar({0, 0}, {1, 0}, 0);
    for (const Case& c : cases) {
        bar->setPercentage(c.asked);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.kept) << "asked " << c.asked;
    }
}

TEST_F(ProgressTimerTest, EmptyBarDrawsNothingAndFullBarDrawsThePictureWhole) {
    ProgressTimer* bar = addBar({0, 0}, {1, 0}, 0);
    OffscreenRenderer empty(180, 320);
    drawScene(empty);
    EXPECT_FALSE(lit(empty, {360, 640}));

    bar->setPercentage(100);
    OffscreenRenderer full(180, 320);
    drawScene(full);
    // The two points lie 10 units inside opposite corners, and (150, 640) lies 10 units outside
    // the left edge.
    EXPECT_TRUE(lit(full, {170, 450}));
    EXPECT_TRUE(lit(full, {550, 830}));
    EXPECT_FALSE(lit(full, {150, 640}));
}

}  // namespace
}  // namespace velk
