/*
 * Tests the dialog that pays the rewards for a new level, once by the receive button or twofold
 * after a rewarded video. Creating it already unlocks skills and showing it resumes the map; a
 * payment then refreshes the map, starts the coin rain, and the dialog leaves when the rain ends,
 * followed by an unlock notice if the level brings a module. A video pays only when the host
 * reports it complete, so the tests call NativeCallbacks themselves. The amounts come from the
 * fixture's level table, where level 2 has one reward and level 3 has two.
 */
#include "dialog/LevelUpDialog.h"

#include "DialogTest.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "dialog/UnlockDialog.h"
#include "platform/NativeCallbacks.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/services/Analytics.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <vector>

namespace {

class LevelUpDialogTest : public DialogTest {
protected:
    LevelUpDialog* open(int level) {
        LevelUpDialog* dialog = LevelUpDialog::create(level, nullptr);
        show(dialog);
        return dialog;
    }

    // The visible reward clones below the root, left to right.
    static std::vector<velk::Widget*> rewards(LevelUpDialog* dialog) {
        std::vector<velk::Widget*> shown;
        // The clones share their name with the hidden original they are made from, so visibility
        // is what tells them apart. Children come in the order they were added, and the row test
        // relies on that being left to right.
        for (velk::Node* node : dialog->getRoot()->getChildren()) {
            auto* widget = dynamic_cast<velk::Widget*>(node);
            if (widget != nullptr && widget->getName() == "reward" && widget->isVisible())
                shown.push_back(widget);
        }
        return shown;
    }

    static velk::Widget* button(LevelUpDialog* dialog, const char* name) {
        return dialog->getRoot()->getChildByName<velk::Widget>(name);
    }
};

TEST_F(LevelUpDialogTest, RewardRowIsCentredWith200BetweenNeighbours) {
    struct Case {
        int level;
        std::vector<float> offsets;  // from the root's centre line
        std::vector<std::string> icons;
        std::vector<std::string> amounts;
    };
    // With n rewards, number i sits at (i - (n - 1) / 2) * 200 from the centre: 0 for a single
    // one, -100 and 100 for two.
    const Case cases[] = {
        {2, {0.0f}, {"goldlittle.png"}, {"100"}},
        {3, {-100.0f, 100.0f}, {"goldlittle.png", "huggies.png"}, {"100", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelUpDialog* dialog = open(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getRoot()->getChildByPath<velk::TextAtlas>("head/lv/lv")->getString(),
                  std::to_string(c.level));
        // The original must stay hidden, or it would show up as an extra reward and spoil the
        // count below.
        EXPECT_FALSE(dialog->getRoot()->getChildByName("reward")->isVisible());
        std::vector<velk::Widget*> row = rewards(dialog);
        ASSERT_EQ(row.size(), c.offsets.size());
        const velk::Node* head = dialog->getRoot()->getChildByName("head");
        const float centre = dialog->getRoot()->getContentSize().width / 2;
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_FLOAT_EQ(row[i]->getPosition().x, centre + c.offsets[i]);
            // The row hangs below the head: with the head at y 900 and 200 high, and a reward 100
            // high, it lies at 900 - 100 - 100 = 700.
            EXPECT_FLOAT_EQ(
                row[i]->getPosition().y,
                head->getPosition().y - head->getContentSize().height / 2 - row[i]->getContentSize().height);
            EXPECT_EQ(row[i]->getChildByName<velk::ImageView>("icon")->getTextureName(), c.icons[i]);
            EXPECT_EQ(row[i]->getChildByName<velk::Text>("num")->getString(), c.amounts[i]);
        }
        EXPECT_EQ(button(dialog, "btn_recive")->getChildByName<velk::Text>("label")->getString(), "Receive");
        dialog->removeFromParent();
    }
}

TEST_F(LevelUpDialogTest, ReceivePaysOnceAndTheVideoPaysTwice) {
    struct Case {
        bool video;
        int gold;
        int tokens;
    };
    // Level 3 pays 100 gold and 2 tokens; the video doubles both to 200 and 4.
    for (const Case c : {Case{false, 100, 2}, Case{true, 200, 4}}) {
        SCOPED_TRACE(c.video ? "video" : "receive");
        UserData* user = UserData::CreateInstance();
        // Both passes pay into the same user, so the checks compare against the balance from
        // before instead of fixed totals.
        const int gold = user->getGold();
        const int tokens = user->getTwistedeggs();
        setVideoLoaded(true);
        FakeMap* map = addMap();
        engine.step(0.0f);
        // Read after a step with the map in the scene, so that a resume caused by adding the map
        // is not taken for the dialog's.
        const int resumes = map->resumes;
        LevelUpDialog* dialog = open(3);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(map->resumes, resumes + 1);
        if (c.video) {
            tap(button(dialog, "btn_video"));
            EXPECT_EQ(videoShows(), 1u);
            EXPECT_EQ(user->getGold(), gold);  // nothing before the video ends
            // The host's report is what triggers the payment; showing the video has paid nothing
            // so far.
            NativeCallbacks::RewardedVideoComplete();
            EXPECT_FALSE(button(dialog, "btn_recive")->isVisible());
            EXPECT_FALSE(button(dialog, "btn_video")->isVisible());
        } else {
            tap(button(dialog, "btn_recive"));
            EXPECT_FALSE(button(dialog, "btn_recive")->isEnabled());
        }
        EXPECT_EQ(user->getGold() - gold, c.gold);
        EXPECT_EQ(user->getTwistedeggs() - tokens, c.tokens);
        // Each pass adds a new map, so its counters start from zero and exactly one refresh of
        // each kind is due.
        EXPECT_EQ(map->goldUpdates, 1);
        EXPECT_EQ(map->levelUpdates, 1);
        EXPECT_EQ(map->eggUpdates, 1);  // two reward entries

        // A second report, or a tap on the other button, pays nothing more.
        NativeCallbacks::RewardedVideoComplete();
        tap(button(dialog, "btn_recive"));
        EXPECT_EQ(user->getGold() - gold, c.gold);
        EXPECT_EQ(user->getTwistedeggs() - tokens, c.tokens);

        engine.stepSeconds(5.0f);
        EXPECT_EQ(child("LevelUpDialog"), nullptr) << "the dialog leaves when the coin rain ends";
        map->removeFromParent();
        // Level 3 unlocks module 2, so a notice is waiting after the rain. It is removed to leave
        // the next pass an empty scene.
        if (auto* notice = child("UnlockDialog")) notice->removeFromParent();
        engine.step(0.0f);
    }
}

TEST_F(LevelUpDialogTest, AVideoFinishingAfterReceivePaysNothing) {
    setVideoLoaded(true);
    UserData* user = UserData::CreateInstance();
    LevelUpDialog* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    tap(button(dialog, "btn_video"));
    // Receive stays usable while a video is under way, and using it settles the reward: the late
    // report must not add to the 100 gold of level 2.
    tap(button(dialog, "btn_recive"));
    EXPECT_EQ(user->getGold(), 100);
    NativeCallbacks::RewardedVideoComplete();
    EXPECT_EQ(user->getGold(), 100);
}

TEST_F(LevelUpDialogTest, VideoButtonWaitsForALoadedVideo) {
    LevelUpDialog* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    velk::Widget* video = button(dialog, "btn_video");
    EXPECT_FALSE(video->isEnabled());
    EXPECT_FALSE(video->isBright());
    tap(video);
    EXPECT_EQ(videoShows(), 0u);

    // The report alone does not enable the button: the dialog asks the host again, and the button
    // opens only if a video is really there.
    NativeCallbacks::RewardedVideoAdvLoaded();  // the host still has none
    EXPECT_FALSE(video->isEnabled());
    setVideoLoaded(true);
    NativeCallbacks::RewardedVideoAdvLoaded();
    EXPECT_TRUE(video->isEnabled());
    EXPECT_TRUE(video->isBright());
    tap(video);
    EXPECT_EQ(videoShows(), 1u);
}

TEST_F(LevelUpDialogTest, SkillsUnlockOnlyOnLevelsFourToSeven) {
    struct Case {
        int level;
        std::vector<bool> unlocked;  // skills 1..5
    };
    // Skills unlock at levels 6, 7, 3, 5, 5.
    const Case cases[] = {
        {5, {false, false, true, true, true}},
        {7, {true, true, true, true, true}},
        {8, {false, false, false, false, false}},
        {3, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Skills stay unlocked once opened, so both the loaded object and the stored profile are
        // renewed before each case.
        GameContext::current().skills.reset();
        velk::UserDefault::getInstance().openInMemory();
        // The dialog is never added to the scene: the unlocking has to happen within create().
        LevelUpDialog* dialog = LevelUpDialog::create(c.level, nullptr);
        ASSERT_NE(dialog, nullptr);
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ(SkillData::CreateInstance()->getSkillUnlock(id),
                      c.unlocked[static_cast<size_t>(id - 1)])
                << "skill " << id;
    }
}

TEST_F(LevelUpDialogTest, UnlockNoticeFollowsOnlyForModulesOneToSix) {
    struct Case {
        int level;
        int module;  // 0: no notice
    };
    // The module is the last column of the level row: 4 for level 5 and 2 for level 3. Level 2 has
    // 0 and level 6 has 7, both outside one to six, so no notice may appear.
    for (const Case c : {Case{5, 4}, Case{3, 2}, Case{2, 0}, Case{6, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelUpDialog* dialog = open(c.level);
        ASSERT_NE(dialog, nullptr);
        tap(button(dialog, "btn_recive"));
        EXPECT_EQ(child("UnlockDialog"), nullptr) << "not before the rain ends";
        engine.stepSeconds(5.0f);
        EXPECT_EQ(child("LevelUpDialog"), nullptr);
        auto* notice = dynamic_cast<UnlockDialog*>(child("UnlockDialog"));
        if (c.module == 0) {
            EXPECT_EQ(notice, nullptr);
        } else {
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->getModule(), c.module);
            // The notice would otherwise still be found by name in the next case, even one that
            // expects none.
            notice->removeFromParent();
        }
        engine.step(0.0f);
    }
}

TEST_F(LevelUpDialogTest, WithoutTheRainAnimationTheDialogStillEnds) {
    // Undoes the registration made by the fixture, so no rain can play and its end can never be
    // reported.
    velk::ArmatureDataManager::getInstance().clear();
    LevelUpDialog* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    tap(button(dialog, "btn_recive"));
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 100);
    // Half a second is enough here, against the five seconds the other tests allow for the rain.
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("LevelUpDialog"), nullptr);
}

TEST_F(LevelUpDialogTest, WithoutItsLayoutTheDialogIsNotCreated) {
    // Once the tables are read, hide the layouts: a dialog that could never end must not open.
    swCsvMgr::CreateInstance();
    // The folder holds nothing but the csv tables, so a layout cannot be found through it. The
    // tables had to be loaded first, while the content pack was still on the path.
    velk::FileUtils::getInstance().setSearchPaths({tableFolder});
    // A layout read earlier could be served from the cache despite the changed path.
    velk::LayoutReader::clearCache();
    velk::LogCapture log;
    EXPECT_EQ(LevelUpDialog::create(3, nullptr), nullptr);
    EXPECT_TRUE(log.contains("UI/LevelDialog"));
}

TEST_F(LevelUpDialogTest, TheDialogCoversTheWindowWhileItWaits) {
    bool below = false;
    auto* under = velk::Widget::create();
    under->setContentSize(velk::Size(720, 1280));
    under->setAnchorPoint(velk::Vec2::ANCHOR_BOTTOM_LEFT);
    under->setTouchEnabled(true);
    under->addClickEventListener([&below](velk::Ref*) { below = true; });
    // Added before the dialog, this widget lies beneath it and fills 720 x 1280, so a tap at (10,
    // 10) would reach it if the dialog let touches through.
    scene->addChild(under);
    open(2);
    engine.tap(velk::Vec2(10, 10));  // outside the root
    // Gives the engine a frame to deliver the tap before the flag is read.
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(below);
}

}  // namespace
