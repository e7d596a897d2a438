/*
 * Renders widgets into a RecordingRenderer and checks the recorded quads, clips and colours
 * instead of pixels on a screen. The panel, bar, button and atlas tests compare what is drawn with
 * what was set, while the text tests mostly read sizes and a render counter. That counter shows
 * when a Text builds its picture again, so each test notes its value after the set-up and looks at
 * the difference. Nodes are visited directly and need not be in the scene.
 */
#include "tests/support/EngineTest.h"
#include "tests/widgets/RecordingRenderer.h"
#include "tests/widgets/WidgetTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace velk {
namespace {

class WidgetDrawingTest : public EngineTest {
protected:
    // Starts from a default DrawState and a new renderer on each call, so two results can be
    // compared without one containing the other's quads. The quads hold plain texture pointers,
    // which are usable only while the drawn node keeps its textures.
    testing::RecordingRenderer draw(Node* node) {
        testing::RecordingRenderer renderer;
        node->visit(renderer, DrawState());
        return renderer;
    }
};

TEST_F(WidgetDrawingTest, PanelBackgroundAlphaIsItsOpacityTimesTheWidgetsAndStaysOffTheChildren) {
    Layout* backdrop = Layout::create();
    backdrop->setContentSize(Size(720, 1280));
    backdrop->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    backdrop->setBackGroundColor(Color3B::BLACK);
    backdrop->setBackGroundColorOpacity(180);
    backdrop->setOpacity(128);  // a fade half way
    ImageView* content =
        ImageView::create(testing::solidFrame("content.png", 100, 100), TextureResType::PLIST);
    backdrop->addChild(content);
    testing::RecordingRenderer r = draw(backdrop);
    ASSERT_EQ(r.quads.size(), 2u);
    EXPECT_EQ(r.quads[0].texture, nullptr);
    // Integer arithmetic: 180 * 128 / 255 = 90. The panel's own quad comes first because the
    // background is drawn before the children.
    EXPECT_EQ(r.quads[0].color.a, 180 * 128 / 255);
    EXPECT_EQ(r.quads[1].color.a, 255);  // no cascading by default

    backdrop->setCascadeOpacityEnabled(true);
    testing::RecordingRenderer cascaded = draw(backdrop);
    // The child gets the widget's opacity of 128, not the 90 of the background, so the
    // background's own opacity never reaches it.
    EXPECT_EQ(cascaded.quads[1].color.a, 128);
}

TEST_F(WidgetDrawingTest, ClippingPanelClipsItsChildrenToItsBox) {
    Layout* window = Layout::create();
    window->setContentSize(Size(150, 200));
    window->setPosition(100, 300);
    window->setClippingEnabled(true);
    window->addChild(ImageView::create(testing::solidFrame("symbol.png", 100, 100), TextureResType::PLIST));
    testing::RecordingRenderer r = draw(window);
    ASSERT_EQ(r.clips.size(), 1u);
    // The clip is given in world coordinates, so it starts at the panel's position and not at 0,
    // 0.
    EXPECT_EQ(r.clips[0].origin, Vec2(100, 300));
    EXPECT_EQ(r.clips[0].size.width, 150);
    EXPECT_EQ(r.clips[0].size.height, 200);
    // A depth of 0 means that the clip was popped again; one left over would also cut whatever is
    // drawn afterwards.
    EXPECT_EQ(r.depth, 0);
}

TEST_F(WidgetDrawingTest, LoadingBarShowsItsClampedShare) {
    LoadingBar* bar = LoadingBar::create(testing::solidFrame("bar.png", 400, 30), TextureResType::PLIST);
    // NaN needs a case of its own, because comparisons with it are false and a plain range check
    // can let it through. Here it has to count as 0, while infinity counts as full.
    const struct {
        float asked;
        float percent;
    } cases[] = {{40, 40},
                 {250, 100},
                 {-5, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 100}};
    // One bar goes through all cases, so each value must also replace what the previous one left,
    // for instance 100 followed by 0.
    for (const auto& c : cases) {
        bar->setPercent(c.asked);
        EXPECT_EQ(bar->getPercent(), c.percent) << "asked " << c.asked;
        testing::RecordingRenderer r = draw(bar);
        // An empty bar may draw no quad at all, which counts as a width of 0. At 40 percent the
        // quad is 400 * 40 / 100 = 160 wide.
        float drawn = r.quads.empty() ? 0.0f : r.quads[0].dest.size.width;
        EXPECT_FLOAT_EQ(drawn, 400 * c.percent / 100) << "asked " << c.asked;
    }
}

TEST_F(WidgetDrawingTest, DimmedButtonDrawsDarkerAndHighlightedGrows) {
    Button* button = Button::create(testing::solidFrame("face.png", 200, 80), "", "", TextureResType::PLIST);
    testing::RecordingRenderer normal = draw(button);
    button->setBright(false);
    testing::RecordingRenderer dimmed = draw(button);
    ASSERT_EQ(normal.quads.size(), 1u);
    ASSERT_EQ(dimmed.quads.size(), 1u);
    EXPECT_LT(dimmed.quads[0].color.r, normal.quads[0].color.r);
    // Brightness is restored first, so the last picture shows the effect of highlighting alone.
    button->setBright(true);
    button->setHighlighted(true);
    testing::RecordingRenderer pressed = draw(button);
    // The growth is looked for in the quad's own rectangle; a scale put only into the transform
    // would not show here.
    EXPECT_GT(pressed.quads[0].dest.size.width, 200);
}

TEST_F(WidgetDrawingTest, TextAtlasPicksGlyphCellsFromTheFirstCharacter) {
    // The strip holds 110 / 10 = 11 cells, and a glyph's cell is its character code minus that of
    // the first character. "1" comes two places after "/", so its source starts at 2 x 10 = 20.
    TextAtlas* atlas = TextAtlas::create("/10", testing::solidFrame("strip.png", 110, 20), 10, 20, "/");
    EXPECT_EQ(atlas->getContentSize().width, 30);
    EXPECT_EQ(atlas->getContentSize().height, 20);
    testing::RecordingRenderer r = draw(atlas);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[0].source.origin.x, 0);   // "/" is the first cell
    EXPECT_EQ(r.quads[1].source.origin.x, 20);  // "1" is the third
    EXPECT_EQ(r.quads[2].source.origin.x, 10);  // "0" the second
    // The place on screen follows the position in the string, not in the strip: the third glyph
    // starts at 2 x 10.
    EXPECT_EQ(r.quads[2].dest.origin.x, 20);
}

TEST_F(WidgetDrawingTest, TextSizeIsKnownAtOnceAndAFixedAreaDoesNotAdapt) {
    Text* text = Text::create("Level 12", "ARLRDBD_0.TTF", 40);
    // Read without a draw or a frame in between, so the text has to be measured as soon as it is
    // created.
    Size oneLine = text->getContentSize();
    EXPECT_GT(oneLine.width, 40);
    EXPECT_GT(oneLine.height, 20);
    text->setString("Level 12345");
    EXPECT_GT(text->getContentSize().width, oneLine.width);

    Text* des = Text::create("", "ARLRDBD_0.TTF", 24);
    des->setTextAreaSize(Size(280, 80));
    des->setString("Collect three hundred gold coins in the endless mode to earn this");
    // With a fixed area the content size stays the box, while getAutoRenderSize reports what the
    // text itself takes up.
    EXPECT_EQ(des->getContentSize().width, 280);
    EXPECT_EQ(des->getContentSize().height, 80);
    EXPECT_LE(des->getAutoRenderSize().width, 280);        // wrapped inside the area
    EXPECT_GT(des->getAutoRenderSize().height, 24 * 1.5);  // on more than one line
}

// The designer idiom for a fixed area: switch adaptation off and give the widget its size, in
// either order; the text then wraps inside that size and never changes it.
TEST_F(WidgetDrawingTest, ContentSizeWithAdaptationOffFixesTheArea) {
    const std::string longText = "Collect three hundred gold coins in the endless mode to earn this";
    enum class Order { SIZE_FIRST, ADAPT_OFF_FIRST };
    for (Order order : {Order::SIZE_FIRST, Order::ADAPT_OFF_FIRST}) {
        SCOPED_TRACE(order == Order::SIZE_FIRST ? "size first" : "adaptation off first");
        Text* des = Text::create("", "ARLRDBD_0.TTF", 24);
        if (order == Order::SIZE_FIRST) {
            // At this point the text still adapts, so the size must be remembered and become the
            // fixed area when adaptation goes off.
            des->setContentSize(Size(280, 80));
            des->ignoreContentAdaptWithSize(false);
        } else {
            des->ignoreContentAdaptWithSize(false);
            des->setContentSize(Size(280, 80));
        }
        des->setString(longText);
        EXPECT_EQ(des->getContentSize(), Size(280, 80));
        EXPECT_LE(des->getAutoRenderSize().width, 280);
        // A clone has to carry the fixed area along, not measure the text anew.
        EXPECT_EQ(des->clone()->getContentSize(), Size(280, 80));
    }
    // Adapting (the default), a size given from outside lasts only until the text changes.
    Text* label = Text::create("", "ARLRDBD_0.TTF", 24);
    label->setContentSize(Size(280, 80));
    label->setString("Level 12");
    // The new text is much shorter than 280, so a smaller width proves that the outside size was
    // dropped.
    EXPECT_LT(label->getContentSize().width, 280);
}

// HUD code sets the same text and style every frame: an unchanged value must not rasterise the
// string again, a changed one must, and the size is right at once either way.
TEST_F(WidgetDrawingTest, TextLaysOutAgainOnlyWhenAValueChanges) {
    struct Case {
        const char* name;
        std::function<void(Text*)> set;
    };
    // Every value differs from what the text is created with ("Score 100", size 24, no outline),
    // so the first call is a real change and each repeat is not.
    const std::vector<Case> cases = {
        {"text", [](Text* t) { t->setString("Score 120"); }},
        {"font", [](Text* t) { t->setFontName(""); }},
        {"size", [](Text* t) { t->setFontSize(30); }},
        {"colour", [](Text* t) { t->setTextColor(Color4B(255, 255, 0, 255)); }},
        {"outline", [](Text* t) { t->enableOutline(Color4B::BLACK, 2); }},
        {"area", [](Text* t) { t->setTextAreaSize(Size(300, 60)); }},
        {"adaptation off", [](Text* t) { t->ignoreContentAdaptWithSize(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text* text = Text::create("Score 100", "ARLRDBD_0.TTF", 24);
        text->setContentSize(Size(240, 50));  // kept for the adaptation-off case
        text->setString("Score 100");
        // The baseline is read after the set-up, which may itself have rendered.
        unsigned laidOut = text->getRenderCount();
        c.set(text);
        EXPECT_EQ(text->getRenderCount(), laidOut + 1);
        Size changed = text->getContentSize();
        Size rendered = text->getAutoRenderSize();
        // Three repeats stand for three frames of a HUD; neither the counter nor the two sizes may
        // move.
        for (int frame = 0; frame < 3; ++frame) c.set(text);
        EXPECT_EQ(text->getRenderCount(), laidOut + 1);
        EXPECT_EQ(text->getContentSize(), changed);
        EXPECT_EQ(text->getAutoRenderSize(), rendered);
    }

    // A colour for an outline that is off changes no picture; the outline keeps the new colour.
    Text* plain = Text::create("7", "ARLRDBD_0.TTF", 24);
    unsigned laidOut = plain->getRenderCount();
    plain->disableOutline();
    // An outline of width 0 counts as off, so neither this call nor the one before it changes the
    // picture.
    plain->enableOutline(Color4B::WHITE, 0);
    EXPECT_EQ(plain->getRenderCount(), laidOut);
    plain->enableOutline(Color4B::WHITE, 1);
    plain->enableOutline(Color4B::BLACK, 1);
    // One render for switching the outline on and one for its new colour, which matters now that
    // the outline is visible.
    EXPECT_EQ(plain->getRenderCount(), laidOut + 2);

    // An unchanged style still puts a size given from outside back to the text's, as before.
    Text* label = Text::create("Level 12", "ARLRDBD_0.TTF", 24);
    Size own = label->getContentSize();
    label->setContentSize(Size(280, 80));
    // The font size is the one it was created with, so only the size reset is at work here.
    label->setFontSize(24);
    EXPECT_EQ(label->getContentSize(), own);
}

// A counter in play switches between texts drawn ahead: showing one rasterises nothing and shows
// the very picture a fresh render would; a style change forgets them.
TEST_F(WidgetDrawingTest, PreparedTextsShowWithoutRasterising) {
    // Expects the text to be a single quad and returns its texture, or null if nothing was drawn,
    // which samePixels treats as a mismatch.
    auto picture = [this](Text* text) {
        testing::RecordingRenderer r = draw(text);
        EXPECT_EQ(r.quads.size(), 1u);
        return r.quads.empty() ? nullptr : r.quads[0].texture;
    };
    // The two texts have separate textures, so contents are compared and not pointers. Sizes are
    // checked first, which keeps the loops inside both pictures.
    auto samePixels = [](const Texture2D* a, const Texture2D* b) {
        if (a == nullptr || b == nullptr || a->getPixelsWide() != b->getPixelsWide() ||
            a->getPixelsHigh() != b->getPixelsHigh())
            return false;
        for (int y = 0; y < a->getPixelsHigh(); ++y)
            for (int x = 0; x < a->getPixelsWide(); ++x)
                if (!(a->getPixel(x, y) == b->getPixel(x, y))) return false;
        return true;
    };
    Text* counter = Text::create("0", "ARLRDBD_0.TTF", 44);
    counter->enableOutline(Color4B(120, 50, 10, 255), 2);
    // The outline is set before this call because a style change would throw the prepared texts
    // away. "7/21" is given twice but kept once, which makes three.
    counter->prepareStrings({"0/21", "7/21", "21/21", "7/21"});
    EXPECT_EQ(counter->getPreparedCount(), 3u);
    // Preparing renders as well, so counting starts only after it.
    const unsigned drawn = counter->getRenderCount();
    for (const char* shown : {"7/21", "21/21", "0/21"}) {
        SCOPED_TRACE(shown);
        counter->setString(shown);
        EXPECT_EQ(counter->getRenderCount(), drawn);
        Text* fresh = Text::create(shown, "ARLRDBD_0.TTF", 44);
        fresh->enableOutline(Color4B(120, 50, 10, 255), 2);
        EXPECT_EQ(counter->getContentSize(), fresh->getContentSize());
        EXPECT_TRUE(samePixels(picture(counter), picture(fresh)));
    }
    // A text not among them is drawn as always.
    counter->setString("22/21");
    EXPECT_EQ(counter->getRenderCount(), drawn + 1);

    counter->setTextColor(Color4B(255, 255, 0, 255));
    EXPECT_EQ(counter->getPreparedCount(), 0u);
    // The colour change renders the current text once itself, so a new baseline is needed before
    // asking for a text that used to be prepared.
    const unsigned restyled = counter->getRenderCount();
    counter->setString("7/21");
    EXPECT_EQ(counter->getRenderCount(), restyled + 1);
}

}  // namespace
}  // namespace velk
