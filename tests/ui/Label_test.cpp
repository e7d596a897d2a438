#include "engine/ui/Label.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/ui/FontMap.h"
#include "engine/ui/LabelAtlas.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velk {
namespace {

using LabelTest = DrawingTest;

TEST_F(LabelTest, TextMetricsAreRealRightAfterSettingTheText) {
    struct Case {
        const char* text;
        const char* font;
    };
    const Case cases[] = {
        {"Collect X3", "ARLRDBD_0.TTF"},
        {"Level 12", ""},
        {"每日任务", ""},
        {"每日任务", "ARLRDBD_0.TTF"},  // glyphs the mapped font lacks come from the default font
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, c.font, 40);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().width, 40.0f);
        EXPECT_GT(label->getContentSize().height, 30.0f);
        EXPECT_LT(label->getContentSize().height, 80.0f);
        float width = label->getContentSize().width;
        label->setString(std::string(c.text) + c.text);
        EXPECT_GT(label->getContentSize().width, width * 1.6f) << "the size follows the new text at once";
    }
}

TEST_F(LabelTest, FontNamesResolveThroughTheMapToSystemFonts) {
    FontMap& fonts = FontMap::getInstance();
    std::string rounded = fonts.resolve("ARLRDBD_0.TTF");
    EXPECT_NE(rounded.find("DejaVu"), std::string::npos) << rounded;
    std::string fallback = fonts.resolve("");
    EXPECT_EQ(fallback, fonts.resolve("Arial")) << "an unknown name takes the default font";
    Font* font = fonts.openFont("", 24);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->hasGlyph(0x4EFB)) << "the default font must draw Chinese";
    EXPECT_TRUE(font->hasGlyph('A'));
}

TEST_F(LabelTest, AFontOfTheContentPackIsFoundAgainWhenTheSearchPathsChange) {
    FontMap& fonts = FontMap::getInstance();
    const std::vector<std::string> paths = FileUtils::getInstance().getSearchPaths();
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", folder / "own.ttf");
    Font* own = fonts.openFont("own.ttf", 24);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, fonts.openFont("", 24));
    EXPECT_EQ(own, fonts.openFont("own.ttf", 24));
    // Without the folder the name is unknown: the default font.
    FileUtils::getInstance().setSearchPaths({});
    EXPECT_EQ(fonts.openFont("own.ttf", 24), fonts.openFont("", 24));
    FileUtils::getInstance().setSearchPaths(paths);
    EXPECT_EQ(fonts.openFont("own.ttf", 24), own);
}

TEST_F(LabelTest, AFixedBoxKeepsItsSizeAndWrapsTheText) {
    Label* line =
        Label::createWithTTF("Crush thirty balls of one colour in a single level", "ARLRDBD_0.TTF", 24);
    Label* boxed = Label::createWithTTF("Crush thirty balls of one colour in a single level", "ARLRDBD_0.TTF",
                                        24, Size(280, 80));
    EXPECT_EQ(boxed->getContentSize(), Size(280, 80)) << "no adaptation to the content";
    EXPECT_GT(line->getContentSize().width, 280.0f);
    EXPECT_GT(boxed->getTextSize().height, line->getContentSize().height * 1.5f) << "wrapped onto more lines";
    EXPECT_LE(boxed->getTextSize().width, 280.0f);
}

TEST_F(LabelTest, DigitMapLabelsMeasureByCellAndDrawTheRightCells) {
    // Ten 10 x 16 cells, glyph i painted grey level 20 * i + 20.
    writePicture("digits.png", 100, 16, [](int x, int) {
        auto level = static_cast<uint8_t>(20 * (x / 10) + 20);
        return Color4B(level, level, level, 255);
    });
    LabelAtlas* digits = LabelAtlas::create("907", "digits.png", 10, 16, '0');
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(30, 16));
    digits->setString("/12");
    EXPECT_EQ(digits->getContentSize(), Size(30, 16)) << "a character outside the map keeps its cell";

    digits->setString("90");
    digits->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    digits->setScale(8.0f);
    scene->addChild(digits);
    OffscreenRenderer picture(720, 1280);
    drawScene(picture);
    EXPECT_TRUE(near(picture.getPixel(40, 1280 - 64), Color4B(200, 200, 200, 255)));
    EXPECT_TRUE(near(picture.getPixel(120, 1280 - 64), Color4B(20, 20, 20, 255)));

    EXPECT_EQ(LabelAtlas::create("1", "digits.png", 0, 16, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "nodigits.png", 10, 16, '0'), nullptr);
}

}  // namespace
}  // namespace velk
