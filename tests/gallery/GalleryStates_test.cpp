// What the gallery stages is what a player could see: a notice of a new player level or feature
// is shown to the player who has just reached it, so the head bar's level, the medal and the
// feature's unlock level agree.

#include "config/swCsvMgr.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/UnlockDialog.h"
#include "progress/UserData.h"
#include "tools/gallery/GalleryRun.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

TEST(GalleryStates, NoticesAreShownToThePlayerWhoHasJustReachedThem) {
    int notices = 0;
    for (const GalleryState& state : galleryStates()) {
        if (state.screen != "level-up" && state.screen != "unlock") continue;
        GalleryStage stage(galleryShapes()[0], galleryLanguages()[0], galleryContentFolders("", ""));
        state.build(stage);
        velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr) << state.id();
        const int player = UserData::CreateInstance()->getLevel();
        if (auto* up = dynamic_cast<LevelUpDialog*>(scene->getChildByName("LevelUpDialog"))) {
            EXPECT_EQ(up->getLevel(), player) << state.id();
        } else if (auto* unlock = dynamic_cast<UnlockDialog*>(scene->getChildByName("UnlockDialog"))) {
            EXPECT_EQ(swCsvMgr::CreateInstance()->GetCsvmodules()->GetunlockLevel(unlock->getModule()),
                      player)
                << state.id();
        } else {
            ADD_FAILURE() << state.id() << ": no notice on screen";
        }
        ++notices;
    }
    EXPECT_GE(notices, 4);
}
