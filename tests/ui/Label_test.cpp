/*
 * Checks how texts are measured, which font a name leads to, and where the pixels of drawn labels
 * land. The measuring tests read the content size straight after creation or a text change, with
 * no frame in between. The drawing tests add a node to the scene, render it into an offscreen
 * picture and sample single pixels, so world heights are turned into picture rows counted from the
 * top. Font lookups depend on the file search paths, and digit maps on the sprite frame and
 * texture caches, so tests that change these must restore or clear them in order.
 */
#include "engine/ui/Label.h"

#include "tests/ui/DrawingTestSupport.h"

#include "engine/ui/FontMap.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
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
        // The bounds are loose because glyph shapes vary by font; they only rule out an empty size
        // and a height that does not belong to size 40.
        EXPECT_GT(label->getContentSize().width, 40.0f);
        EXPECT_GT(label->getContentSize().height, 30.0f);
        EXPECT_LT(label->getContentSize().height, 80.0f);
        float width = label->getContentSize().width;
        label->setString(std::string(c.text) + c.text);
        // Twice the text should be about twice as wide; 1.6 leaves room for spacing at the ends of
        // the text.
        EXPECT_GT(label->getContentSize().width, width * 1.6f) << "the size follows the new text at once";
    }
}

TEST_F(LabelTest, FontNamesResolveThroughTheMapToSystemFonts) {
    FontMap& fonts = FontMap::getInstance();
    std::string rounded = fonts.resolve("ARLRDBD_0.TTF");
    EXPECT_NE(rounded.find("DejaVu"), std::string::npos) << rounded;
    std::string fallback = fonts.resolve("");
    // Both the empty name and a name the map does not know end at the same default font.
    EXPECT_EQ(fallback, fonts.resolve("Arial")) << "an unknown name takes the default font";
    Font* font = fonts.openFont("", 24);
    ASSERT_NE(font, nullptr);
    // The code point is one of the characters in the Chinese text measured by the first test.
    EXPECT_TRUE(font->hasGlyph(0x4EFB)) << "the default font must draw Chinese";
    EXPECT_TRUE(font->hasGlyph('A'));
}

TEST_F(LabelTest, AFontOfTheContentPackIsFoundAgainWhenTheSearchPathsChange) {
    FontMap& fonts = FontMap::getInstance();
    const std::vector<std::string> paths = FileUtils::getInstance().getSearchPaths();
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", folder / "own.ttf");
    Font* own = fonts.openFont("own.ttf", 24);
    ASSERT_NE(own, nullptr);
    // A pointer different from the default font's proves the copied file was opened; the next
    // check proves that the same name and size give the same object again.
    EXPECT_NE(own, fonts.openFont("", 24));
    EXPECT_EQ(own, fonts.openFont("own.ttf", 24));
    // Without the folder the name is unknown: the default font.
    FileUtils::getInstance().setSearchPaths({});
    // The lookup has to follow the current search paths: a result remembered for the name alone
    // would still return the pack's font here.
    EXPECT_EQ(fonts.openFont("own.ttf", 24), fonts.openFont("", 24));
    FileUtils::getInstance().setSearchPaths(paths);
    // Getting the earlier pointer back means the opened font outlives the time in which its name
    // could not be found.
    EXPECT_EQ(fonts.openFont("own.ttf", 24), own);
}

TEST_F(LabelTest, AFixedBoxKeepsItsSizeAndWrapsTheText) {
    Label* line =
        Label::createWithTTF("Crush thirty balls of one colour in a single level", "ARLRDBD_0.TTF", 24);
    Label* boxed = Label::createWithTTF("Crush thirty balls of one colour in a single level", "ARLRDBD_0.TTF",
                                        24, Size(280, 80));
    EXPECT_EQ(boxed->getContentSize(), Size(280, 80)) << "no adaptation to the content";
    EXPECT_GT(line->getContentSize().width, 280.0f);
    // The box stays 80 high whatever the text needs, so wrapping is seen in the text size: more
    // than one and a half single lines means at least two.
    EXPECT_GT(boxed->getTextSize().height, line->getContentSize().height * 1.5f) << "wrapped onto more lines";
    EXPECT_LE(boxed->getTextSize().width, 280.0f);
}

TEST_F(LabelTest, DigitMapLabelsMeasureByCellAndDrawTheRightCells) {
    // Ten 10 x 16 cells, glyph i painted grey level 20 * i + 20.
    auto glyphs = [](int x) {
        // Dividing x by the cell width gives the glyph: x = 95 is glyph 9 with level 200, x = 5 is
        // glyph 0 with level 20. The highest level still fits a byte.
        auto level = static_cast<uint8_t>(20 * (x / 10) + 20);
        return Color4B(level, level, level, 255);
    };
    writePicture("digits.png", 100, 16, [&](int x, int) { return glyphs(x); });
    LabelAtlas* digits = LabelAtlas::create("907", "digits.png", 10, 16, '0');
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(30, 16));
    // '/' comes directly before '0' in the character set, so it falls just below the first mapped
    // character; the width stays 3 x 10.
    digits->setString("/12");
    EXPECT_EQ(digits->getContentSize(), Size(30, 16)) << "a character outside the map keeps its cell";
    // A cell without width is refused, as is a picture that cannot be found.
    EXPECT_EQ(LabelAtlas::create("1", "digits.png", 0, 16, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", "nodigits.png", 10, 16, '0'), nullptr);

    // The same strip inside an atlas the pack's index names, magenta around it.
    writePicture("sheet.png", 140, 30, [&](int x, int y) {
        // The strip fills columns 20 to 119 and rows 7 to 22, the same rectangle the frame list
        // gives. A cell taken from the wrong offset would show magenta or another grey.
        bool inside = x >= 20 && x < 120 && y >= 7 && y < 23;
        return inside ? glyphs(x - 20) : Color4B(255, 0, 255, 255);
    });
    writeText("sheet.json", R"({"texture": "sheet.png", "frames": {"digits.png": [20, 7, 100, 16]}})");
    for (bool atlas : {false, true}) {
        if (atlas) {
            // Only the atlas holds the strip now.
            writeText("atlas/atlases.json", R"({"lists": ["sheet.json"]})");
            // The loose file and its loaded texture both have to go, otherwise the second pass
            // could still draw from them and prove nothing about the atlas.
            std::filesystem::remove(folder / "digits.png");
            TextureCache::getInstance().removeAllTextures();
        }
        // Clearing the frames makes the next lookup start afresh, so the index written above is
        // taken into account.
        SpriteFrameCache::getInstance().removeAllSpriteFrames();
        for (bool widget : {false, true}) {
            SCOPED_TRACE(std::string(atlas ? "atlas " : "loose ") + (widget ? "TextAtlas" : "LabelAtlas"));
            scene->removeAllChildren();
            // The cast gives both branches of the conditional a common pointer type. The widget
            // takes the first character as a string, the label as a char.
            Node* label = widget ? static_cast<Node*>(TextAtlas::create("90", "digits.png", 10, 16, "0"))
                                 : LabelAtlas::create("90", "digits.png", 10, 16, '0');
            ASSERT_NE(label, nullptr);
            label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            label->setScale(8.0f);
            scene->addChild(label);
            OffscreenRenderer picture(720, 1280);
            drawScene(picture);
            // At scale 8 a cell is 80 x 128, so "90" covers 160 x 128 from the bottom left. Column
            // 40 is the middle of the 9 (level 200), column 120 the middle of the 0 (level 20),
            // and column 170 lies beyond the text.
            EXPECT_TRUE(near(picture.getPixel(40, 1280 - 64), Color4B(200, 200, 200, 255)));
            EXPECT_TRUE(near(picture.getPixel(120, 1280 - 64), Color4B(20, 20, 20, 255)));
            EXPECT_TRUE(near(picture.getPixel(156, 1280 - 4), Color4B(20, 20, 20, 255)))
                << "the last cell's corner";
            EXPECT_TRUE(near(picture.getPixel(170, 1280 - 64), Color4B(0, 0, 0, 255))) << "nothing past it";
        }
    }
}

// A wrapped text in a fixed box lines up every line as it is aligned, not only the block.
TEST_F(LabelTest, AWrappedTextAlignsEachOfItsLines) {
    for (Text::HAlign align : {Text::HAlign::LEFT, Text::HAlign::CENTER, Text::HAlign::RIGHT}) {
        SCOPED_TRACE(static_cast<int>(align));
        scene->removeAllChildren();
        // Ten wide letters fill most of the 360 box, so the last one has to go to a second line.
        Text* text = Text::create("MMMMMMMMMM M", "", 40);
        text->setTextAreaSize(Size(360, 200));
        text->setTextHorizontalAlignment(align);
        text->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        text->setPosition(100, 600);
        scene->addChild(text);
        OffscreenRenderer picture(720, 1280);
        drawScene(picture);
        // The lit columns of each line, scanning the box from its top: {left, right}.
        std::vector<std::pair<int, int>> lines;
        bool inLine = false;
        // The box reaches from height 600 to 800, which is rows 480 to 679. Columns are scanned to
        // 499, past the box's edge at 460, so text sticking out would be noticed.
        for (int y = 1280 - 800; y < 1280 - 600; ++y) {
            int left = -1, right = -1;
            for (int x = 100; x < 500; ++x) {
                if (picture.getPixel(x, y).r <= 128) continue;
                if (left < 0) left = x;
                right = x;
            }
            // A lit row after a dark one opens a new line; further lit rows only widen its span.
            // The entry must exist before lines.back() is used below.
            if (left >= 0 && !inLine) lines.emplace_back(left, right);
            if (left >= 0)
                lines.back() = {std::min(lines.back().first, left), std::max(lines.back().second, right)};
            inLine = left >= 0;
        }
        ASSERT_EQ(lines.size(), 2u);
        // Ten letters against one: this confirms that the break fell at the space, before the two
        // spans are compared.
        ASSERT_GT(lines[0].second - lines[0].first, 4 * (lines[1].second - lines[1].first));
        const auto& [longLeft, longRight] = lines[0];
        const auto& [shortLeft, shortRight] = lines[1];
        // How far each line's left, centre or right sits from the long line's.
        int offset = shortLeft - longLeft;
        // The sums of both edges are compared without halving, so this offset is twice the
        // distance between the centres, and the tolerance of 14 allows 7 pixels here.
        if (align == Text::HAlign::CENTER) offset = (shortLeft + shortRight) - (longLeft + longRight);
        if (align == Text::HAlign::RIGHT) offset = shortRight - longRight;
        // Within a space's width: the rasteriser may count the space a line was broken at.
        EXPECT_NEAR(offset, 0, 14);
    }
}

}  // namespace
}  // namespace velk
