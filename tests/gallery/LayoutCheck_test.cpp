// The layout check over every state of the screen gallery, at every window shape and in every
// language, and over every track; and the check itself, shown failing on planted faults.

#include "tools/gallery/GalleryRun.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::vector<std::string> contentFolders() { return galleryContentFolders("", ""); }

using ShapeAndLanguage = std::tuple<size_t, size_t>;

// The parameter is a pair of indexes, first into galleryShapes() and then into galleryLanguages().
class GalleryLayout : public ::testing::TestWithParam<ShapeAndLanguage> {};

TEST_P(GalleryLayout, EveryStateShowsNoLayoutFault) {
    const GalleryShape& shape = galleryShapes()[std::get<0>(GetParam())];
    const GalleryLanguage& language = galleryLanguages()[std::get<1>(GetParam())];
    for (const GalleryState& state : galleryStates()) {
        for (const LayoutFault& fault : runGalleryState(state, shape, language, contentFolders()).faults) {
            // ADD_FAILURE does not end the test, so one run lists the faults of all states for
            // this shape and language.
            ADD_FAILURE() << state.id() << " (" << shape.label << ", " << language.label
                          << "): " << fault.describe();
        }
    }
}

std::string nameOf(const ::testing::TestParamInfo<ShapeAndLanguage>& info) {
    std::string name = galleryShapes()[std::get<0>(info.param)].name + "_" +
                       galleryLanguages()[std::get<1>(info.param)].name;
    // GoogleTest accepts only letters, digits and underscores in the name of a parameterised test,
    // so dots and dashes are replaced.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '.' || c == '-'; }, '_');
    return name;
}

// Three shapes times three languages make nine tests. The indexes are written out, so a further
// shape or language is covered only when its index is added here, and each index must exist in its
// list.
INSTANTIATE_TEST_SUITE_P(AllShapesAndLanguages, GalleryLayout,
                         ::testing::Combine(::testing::Values(0u, 1u, 2u), ::testing::Values(0u, 1u, 2u)),
                         nameOf);

TEST(GalleryTracks, EveryTrackStaysInThePlayAreaClearOfTheHud) {
    for (const GalleryShape& shape : galleryShapes()) {
        // Tracks are checked once per shape and not per language.
        for (const LayoutFault& fault : checkEveryTrack(shape, contentFolders()))
            ADD_FAILURE() << shape.label << ": " << fault.describe();
    }
}

// The check on a screen made by hand, one planted fault at a time.
TEST(LayoutCheckFindsPlantedFaults, EachKindIsReportedWithItsPathAndOverlap) {
    velk::HeadlessEngine engine;
    // One planted fault and the report expected for it. A negative overlap means that the size is
    // not compared, as with texts, where it depends on the measured glyphs.
    struct Case {
        const char* kind;
        // A plain function pointer, so the lambdas below cannot capture anything and build all
        // they need on the screen they are given.
        void (*plant)(velk::Node& screen);
        const char* path;
        const char* other;
        float overlapX;
        float overlapY;
    };
    const Case cases[] = {
        {"texts overlap",
         [](velk::Node& screen) {
             for (const char* name : {"play", "retry"}) {
                 velk::Text* text = velk::Text::create(name, "", 30);
                 text->setName(name);
                 text->setAnchorPoint(velk::Vec2::ANCHOR_BOTTOM_LEFT);
                 // Both texts sit at the same height and start only 10 apart, so their boxes must
                 // overlap.
                 text->setPosition(200.0f + (name[0] == 'r' ? 10.0f : 0.0f), 600.0f);
                 screen.addChild(text);
             }
         },
         "play", "retry", -1, -1},
        {"buttons overlap",
         [](velk::Node& screen) {
             for (int i = 0; i < 2; ++i) {
                 velk::Button* button = velk::Button::create();
                 button->setName(i == 0 ? "btn_a" : "btn_b");
                 button->setContentSize(velk::Size(100, 80));
                 button->setAnchorPoint(velk::Vec2::ANCHOR_BOTTOM_LEFT);
                 // The buttons span 100 to 200 and 160 to 260 in x, which overlap by 40. They
                 // stand at the same height, so the overlap in y is the full 80.
                 button->setPosition(100.0f + 60.0f * static_cast<float>(i), 100.0f);
                 screen.addChild(button);
             }
         },
         "btn_a", "btn_b", 40, 80},
        {"text overflows its box",
         [](velk::Node& screen) {
             velk::Text* text = velk::Text::create("Level complete Level complete", "", 40);
             text->setName("tip");
             // The text is far too long for a box of 120 by 40 at size 40. The node is at fault
             // with its own box, so it is named on both sides of the report.
             text->setTextAreaSize(velk::Size(120, 40));
             text->setPosition(360, 640);
             screen.addChild(text);
         },
         "tip", "tip", -1, -1},
        {"text overflows its panel",
         [](velk::Node& screen) {
             velk::Button* panel = velk::Button::create();
             panel->setName("bg");
             panel->setContentSize(velk::Size(100, 60));
             panel->setPosition(360, 640);
             velk::Text* text = velk::Text::create("Daily reward", "", 30);
             text->setName("title");
             // The middle of the 100 by 60 panel. The title is too wide for it but not too high,
             // which is why the expected overlap in y is exactly 0.
             text->setPosition(50, 30);
             panel->addChild(text);
             screen.addChild(panel);
         },
         "bg/title", "bg", -1, 0},
        {"placeholder picture",
         [](velk::Node& screen) {
             // The picture does not exist, so a placeholder stands in its place. No second node is
             // involved, and the other path stays empty.
             velk::ImageView* picture =
                 velk::ImageView::create("no-such-picture.png", velk::TextureResType::PLIST);
             picture->setName("icon");
             picture->setPosition(360, 640);
             screen.addChild(picture);
         },
         "icon", "", -1, -1},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.kind);
        velk::Scene* screen = velk::Scene::create();
        engine.runScene(screen);
        planted.plant(*screen);
        const velk::Rect window(velk::Vec2::ZERO, engine.getDirector().getVisibleSize());
        const std::vector<LayoutFault> faults = LayoutCheck::checkScreen(*screen, window);
        // Exactly one, so a planted fault may not set off a second kind of report either. It has
        // to be an ASSERT, because front() on an empty list is undefined.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "none" : faults.front().describe());
        const LayoutFault& fault = faults.front();
        EXPECT_EQ(fault.kind, planted.kind);
        EXPECT_EQ(fault.path, planted.path);
        EXPECT_EQ(fault.other, planted.other);
        if (planted.overlapX >= 0) {
            EXPECT_NEAR(fault.overlapX, planted.overlapX, 0.5f);
        }
        if (planted.overlapY >= 0) {
            EXPECT_NEAR(fault.overlapY, planted.overlapY, 0.5f);
        }
        // Holds for the cases with unchecked sizes too: whatever is reported must exceed the
        // tolerance, taking both directions together.
        EXPECT_GT(fault.overlapX + fault.overlapY, LayoutCheck::kTolerance) << fault.describe();
        // All cases share one engine, so the director is reset before the next screen is run.
        engine.getDirector().reset();
    }
}

}  // namespace
