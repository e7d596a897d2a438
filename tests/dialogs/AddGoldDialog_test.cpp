/*
 * Plays the gold dialog against a simulated host: a tap asks for a rewarded video, a native
 * callback reports it finished, and the tests check the gold, the button state and the coin
 * effect. The callbacks carry no sender, so the dialog has to know whether a report answers its
 * own request. Time passes only when a test steps the engine, which makes the coin timing exact.
 */
#include "dialog/AddGoldDialog.h"

#include "DialogTest.h"
#include "dialog/LevelUpDialog.h"
#include "platform/NativeCallbacks.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"

namespace {

class AddGoldDialogTest : public DialogTest {
protected:
    AddGoldDialog* open() {
        AddGoldDialog* dialog = AddGoldDialog::create(0.0f);
        show(dialog);
        return dialog;
    }

    static velk::Widget* video(AddGoldDialog* dialog) {
        return dialog->getRoot()->getChildByPath<velk::Widget>("bg/btn_video");
    }

    // Counts only armatures placed directly in the scene at z order 102, so others in the scene do
    // not disturb the result.
    int armatures() const {
        int count = 0;
        for (velk::Node* node : scene->getChildren())
            if (dynamic_cast<velk::Armature*>(node) != nullptr && node->getLocalZOrder() == 102) ++count;
        return count;
    }
};

TEST_F(AddGoldDialogTest, EachWatchedVideoAddsExactly500) {
    setVideoLoaded(true);
    UserData* user = UserData::CreateInstance();
    AddGoldDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("video " + std::to_string(round));
        tap(video(dialog));
        EXPECT_EQ(videoShows(), static_cast<size_t>(round));
        NativeCallbacks::RewardedVideoComplete();
        // The total is 500 after the first round and 1000 after the second; the repeated report in
        // between must leave it unchanged.
        EXPECT_EQ(user->getGold(), 500 * round);
        NativeCallbacks::RewardedVideoComplete();  // a repeated report pays nothing
        EXPECT_EQ(user->getGold(), 500 * round);
        EXPECT_TRUE(video(dialog)->isEnabled()) << "the next video is loaded";
    }
    EXPECT_EQ(dialog->getParent(), scene) << "the dialog stays open";
}

TEST_F(AddGoldDialogTest, AVideoAskedForByAnotherDialogPaysNoGold) {
    setVideoLoaded(true);
    AddGoldDialog* gold = open();
    ASSERT_NE(gold, nullptr);
    tap(video(gold));
    // The level-up dialog comes first in the reports' search order and asks later.
    LevelUpDialog* levelUp = LevelUpDialog::create(2, nullptr);
    show(levelUp);
    tap(levelUp->getRoot()->getChildByName("btn_video"));
    NativeCallbacks::RewardedVideoComplete();
    NativeCallbacks::RewardedVideoComplete();
    // A total of 700 would mean that the earlier tap on the gold dialog was paid as well.
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 200) << "only the level-up's double reward";
}

TEST_F(AddGoldDialogTest, VideoButtonFollowsTheHostsVideo) {
    AddGoldDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(video(dialog)->isEnabled());
    EXPECT_FALSE(video(dialog)->isBright());
    setVideoLoaded(true);
    // Changing the host's state is not enough; the button is refreshed when this report arrives.
    NativeCallbacks::RewardedVideoAdvLoaded();
    EXPECT_TRUE(video(dialog)->isEnabled());
    EXPECT_TRUE(video(dialog)->isBright());
    tap(video(dialog));
    // The video is gone before completion is reported, so the refresh made at that point finds
    // none and leaves the button off.
    setVideoLoaded(false);
    NativeCallbacks::RewardedVideoComplete();
    EXPECT_FALSE(video(dialog)->isEnabled()) << "no further video loaded yet";
}

TEST_F(AddGoldDialogTest, CoinsFlyToTheMapOrRainDuringALevel) {
    setVideoLoaded(true);
    for (bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "map" : "level");
        FakeMap* map = withMap ? addMap() : nullptr;
        AddGoldDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        tap(video(dialog));
        NativeCallbacks::RewardedVideoComplete();
        if (withMap) {
            EXPECT_EQ(armatures(), 0);
            // The last coin lands at 0.4 + 1 = 1.4 s. The first step stops short of that at 1.3 s
            // and the second passes it at 1.6 s.
            engine.stepSeconds(1.3f);
            EXPECT_EQ(map->goldUpdates, 0) << "the fifth coin leaves 0.4 s late and flies 1 s";
            engine.stepSeconds(0.3f);
            EXPECT_EQ(map->goldUpdates, 1);
            map->removeFromParent();
        } else {
            EXPECT_EQ(armatures(), 2);
        }
        dialog->removeFromParent();
        engine.stepSeconds(5.0f);
    }
}

TEST_F(AddGoldDialogTest, ClosedWhileItsCoinsFlyTheMapGoldIsRedrawnOnce) {
    setVideoLoaded(true);
    FakeMap* map = addMap();
    AddGoldDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(video(dialog));
    NativeCallbacks::RewardedVideoComplete();
    // At 0.2 s no coin can have landed, so the redraw counted below comes from closing the dialog.
    engine.stepSeconds(0.2f);
    tap(dialog->getRoot()->getChildByPath("bg/btn_close"));
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("AddGoldDialog"), nullptr);
    EXPECT_EQ(map->goldUpdates, 1) << "the coins left with the dialog, the gold label is still redrawn";
    // This goes well past 1.4 s, when the last coin would have landed, to show that no second
    // redraw follows.
    engine.stepSeconds(2.0f);
    EXPECT_EQ(map->goldUpdates, 1);
}

}  // namespace
