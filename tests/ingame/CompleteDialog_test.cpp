/*
 * Checks the banner that shows a level number, slides in from both sides, holds and then removes
 * itself from the scene. The tests add it to the running scene by hand, step the engine clock and
 * look at positions and at the parent. The second test runs without a layout, where only the timed
 * removal is left to see.
 */
#include "game/CompleteDialog.h"

#include "IngameTest.h"

#include "engine/services/FileUtils.h"
#include "engine/ui/TextAtlas.h"

namespace {

using CompleteDialogTest = IngameTest;

TEST_F(CompleteDialogTest, BannerSlidesInHoldsAndLeavesAfterItsExit) {
    play();
    CompleteDialog* banner = CompleteDialog::create(4);
    ASSERT_NE(banner, nullptr);
    // Holds a reference past the banner's own removal, so that getParent() can still be read at
    // the end.
    velk::RefPtr<CompleteDialog> keep(banner);
    director().getRunningScene()->addChild(banner, 1000);
    EXPECT_EQ(banner->getName(), "CompleteDialog");
    EXPECT_FALSE(banner->isTouchEnabled()) << "the banner blocks no touches";
    velk::Node* root = banner->getRoot();
    ASSERT_NE(root, nullptr);
    velk::Node* level = root->getChildByName("level");
    velk::Node* complete = root->getChildByName("complete");
    auto* lv = level->getChildByName<velk::TextAtlas>("lv");
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->getString(), "4");
    EXPECT_FLOAT_EQ(level->getPosition().x, -level->getContentSize().width / 2);
    const float width = root->getContentSize().width;
    EXPECT_FLOAT_EQ(complete->getPosition().x, width + complete->getContentSize().width / 2);

    engine.stepSeconds(1.0f);
    EXPECT_NEAR(level->getPosition().x, width / 2 - lv->getContentSize().width / 2, 0.5f);
    EXPECT_NEAR(complete->getPosition().x, width / 2, 0.5f);
    EXPECT_EQ(banner->getParent(), director().getRunningScene());
    // The steps add up: 1.0 + 0.8 = 1.8 s is still on screen, and another 0.3 s makes 2.1 s.
    engine.stepSeconds(0.8f);
    EXPECT_EQ(banner->getParent(), director().getRunningScene()) << "still sliding out";
    engine.stepSeconds(0.3f);
    EXPECT_EQ(banner->getParent(), nullptr) << "gone about 2 s after it appeared";
}

TEST_F(CompleteDialogTest, WithoutItsLayoutTheBannerStillHandsOver) {
    // With no folder to search, the layout cannot load and getRoot() stays null.
    velk::FileUtils::getInstance().setSearchPaths({"/nonexistent"});
    play();
    CompleteDialog* banner = CompleteDialog::create(2);
    ASSERT_NE(banner, nullptr);
    velk::RefPtr<CompleteDialog> keep(banner);
    director().getRunningScene()->addChild(banner, 1000);
    EXPECT_EQ(banner->getRoot(), nullptr);
    engine.stepSeconds(2.1f);
    EXPECT_EQ(banner->getParent(), nullptr);
}

}  // namespace
