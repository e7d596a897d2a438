/*
 * Opens the dialog shown before a level and follows it from the choice of props to the start,
 * including the teaching overlays and the detours for missing lives or an ad. The dialog merely
 * selects props and adds up their price; the gold is taken when GameScene::createScene builds the
 * level. Tests about charging therefore install the real scene factory, while others look at the
 * starts recorded in `started`. Progress, gold and teaching flags sit in the current context and
 * are read as the dialog is created, so they must be set before it is opened.
 */
#include "screens/StartDialog.h"

#include "StartTest.h"
#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/GameStarter.h"
#include "dialog/PropDialog.h"
#include "game/FreePropOffer.h"
#include "game/GameScene.h"
#include "platform/NativeCallbacks.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace {

// The content pack's levels 1 to 5 offer props 1, 3 and 6 (100, 150 and 250 gold); level 6
// offers 3, 5 and 6.
class StartDialogTest : public StartTest {
protected:
    // Gives a plain starting point: props unlocked, no teaching pending, levels 1 to 12 open and
    // three lives. Tests that need a lock or a lesson change this before they open the dialog.
    StartDialogTest() {
        ModulesData::CreateInstance()->setModulesUnlcok(1);
        UserData::CreateInstance()->setLevel3NeedTeach(false);
        UserData::CreateInstance()->setLevel6NeedTeach(false);
        for (int level = 1; level <= 12; ++level)
            SectionData::CreateInstance()->setSectionUnlock(level, 0, 0);
        setLives(3);
    }

    StartDialog* open(int level) {
        StartDialog* dialog = StartDialog::create(level, 0.0f);
        show(dialog);
        return dialog;
    }

    // `n` is the position from 1 to 3, not the prop id, which is in the slot's tag: on level 1,
    // slot 2 holds prop 3 and slot 3 holds prop 6.
    static velk::Widget* slot(StartDialog* dialog, int n) {
        return dynamic_cast<velk::Widget*>(find(dialog, "bg/propback/prop" + std::to_string(n)));
    }
    static velk::CheckBox* box(StartDialog* dialog, int n) {
        return slot(dialog, n)->getChildByName<velk::CheckBox>("select");
    }
    // A missing label gives "<missing>", so a comparison fails with a readable message instead of
    // crashing.
    static std::string text(StartDialog* dialog, const std::string& path) {
        auto* label = dynamic_cast<velk::Text*>(find(dialog, path));
        return label != nullptr ? label->getString() : "<missing>";
    }
    // The overlay is found in the same place as the dialog, not inside it, so removing the dialog
    // does not by itself remove the overlay.
    velk::Node* overlay() const { return child("teach"); }
    // The teaching copy of a control on the overlay (z-order 1).
    velk::Widget* teachCopy() const {
        // Null means either that there is no overlay or that its copy has not appeared yet; tests
        // that care check overlay() first.
        if (overlay() == nullptr) return nullptr;
        for (velk::Node* node : overlay()->getChildren()) {
            if (node->getLocalZOrder() == 1) return dynamic_cast<velk::Widget*>(node);
        }
        return nullptr;
    }
    void closeGoldDialog() {
        velk::Node* gold = child("AddGoldDialog");
        ASSERT_NE(dynamic_cast<AddGoldDialog*>(gold), nullptr);
        // Removed at once, so the dialog underneath can be tapped again in the next pass.
        gold->removeFromParent();
    }
};

TEST_F(StartDialogTest, PropsAreChosenAgainstTheGoldHeldEitherWay) {
    // 300 covers slots 1 and 2 (100 + 150 = 250) but not slot 3 as well (250 + 250 = 500).
    setGold(300);
    StartDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(slot(dialog, 1)->getTag(), 1);
    EXPECT_EQ(slot(dialog, 3)->getTag(), 6);
    EXPECT_EQ(text(dialog, "bg/propback/prop2/prideback/pride"), "150");
    EXPECT_FALSE(find(dialog, "bg/propback/prop1/lock")->isVisible());

    tap(slot(dialog, 1));  // the slot itself
    tap(box(dialog, 2));   // its check box
    EXPECT_TRUE(box(dialog, 1)->isSelected());
    EXPECT_TRUE(box(dialog, 2)->isSelected());
    EXPECT_EQ(dialog->getTotalPrice(), 250);
    // The slot and its check box are separate controls, and a refused choice must leave the tick,
    // the list and the total unchanged through either one.
    for (bool onBox : {false, true}) {
        SCOPED_TRACE(onBox ? "check box" : "slot");
        if (onBox) tap(box(dialog, 3));
        else tap(slot(dialog, 3));
        EXPECT_FALSE(box(dialog, 3)->isSelected()) << "500 in all is more than held";
        EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({1, 3}));
        EXPECT_EQ(dialog->getTotalPrice(), 250);
        closeGoldDialog();
    }

    // Unselecting and selecting again, either way, is the same as selecting once.
    tap(box(dialog, 1));
    EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({3}));
    EXPECT_EQ(dialog->getTotalPrice(), 150);
    // From 150 the total goes to 250 with slot 1, to 100 as slot 2 is unticked and back to 250
    // through its box.
    tap(slot(dialog, 1));
    tap(slot(dialog, 2));
    tap(box(dialog, 2));
    EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({1, 3}));
    EXPECT_EQ(dialog->getTotalPrice(), 250);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 300) << "the game charges when the level starts";
}

TEST_F(StartDialogTest, TheGameChargesTheChosenPropsOnceAtTheStart) {
    GameContext::current().scenes.game = &GameScene::createScene;  // the real game scene
    setGold(400);
    StartDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    tap(slot(dialog, 1));
    tap(slot(dialog, 3));
    tap(find(dialog, "bg/btn_play"));
    engine.stepSeconds(1.0f);
    EXPECT_NE(director().getRunningScene(), scene);
    // 400 - 100 - 250 = 50, for props 1 and 6.
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 50);
    // Going back to the map must not charge a second time.
    director().popToRootScene();
    engine.stepSeconds(0.5f);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 50);
}

TEST_F(StartDialogTest, LockedPropsShowNoChoiceAndIgnoreTaps) {
    // Drops the unlock made by the fixture; the next CreateInstance starts with module 1 locked,
    // as the assertion confirms.
    GameContext::current().modules.reset();
    ASSERT_FALSE(ModulesData::CreateInstance()->getModulesUnlcok(1));
    // More than the three props cost together, so a lack of gold cannot be what refuses the taps.
    setGold(1000);
    StartDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    velk::Node* propback = find(dialog, "bg/propback");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // With no price shown below it, a locked slot sits at half the height of the row.
        EXPECT_FLOAT_EQ(slot(dialog, n)->getPosition().y, propback->getContentSize().height / 2);
        EXPECT_FALSE(box(dialog, n)->isVisible());
        EXPECT_FALSE(find(dialog, "bg/propback/prop" + std::to_string(n) + "/prideback")->isVisible());
        EXPECT_TRUE(find(dialog, "bg/propback/prop" + std::to_string(n) + "/lock")->isVisible());
        tap(slot(dialog, n));
    }
    EXPECT_TRUE(dialog->getSelectedProps().empty());
    EXPECT_EQ(dialog->getTotalPrice(), 0);
}

TEST_F(StartDialogTest, TitleAimAndStarsFollowTheLevel) {
    struct Case {
        int level;
        const char* icon;
        int number;  // winnum, or attacks for win type 13
    };
    // Levels 1, 10, 6 and 5 of the content pack: win types 0, 3, 11 and 13.
    for (const Case& c : {Case{1, "aim0.png", 21}, Case{10, "ball3.png", 7}, Case{6, "aim11.png", 80},
                          Case{5, "aim13.png", 2}}) {
        SCOPED_TRACE(c.level);
        StartDialog* dialog = open(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "StartDialog");
        EXPECT_EQ(text(dialog, "bg/title"), "Level " + std::to_string(c.level));
        EXPECT_EQ(text(dialog, "bg/aims/aims"), getLanguageText(100));
        EXPECT_EQ(static_cast<velk::ImageView*>(find(dialog, "bg/aims/icon"))->getTextureName(), c.icon);
        const std::string aim = text(dialog, "bg/aims/des");
        // The number must have been put into the text, and no '%' may remain from an unfilled
        // placeholder.
        EXPECT_NE(aim.find(std::to_string(c.number)), std::string::npos) << aim;
        EXPECT_EQ(aim.find('%'), std::string::npos) << aim;
        // The content size is unscaled, so the scale is multiplied in to get the width on screen.
        // The limit is 550 with half a pixel for rounding.
        EXPECT_LE(
            find(dialog, "bg/aims/des")->getContentSize().width * find(dialog, "bg/aims/des")->getScaleX(),
            550.5f);
        dialog->removeFromParent();
    }

    // Two stars are saved for level 2, so stars 1 and 2 must show the earned picture and star 3
    // must not.
    SectionData::CreateInstance()->setSectionPassStar(2, 2);
    StartDialog* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    const float rotations[] = {-25.0f, 0.0f};
    for (int i = 1; i <= 2; ++i) {
        auto* star = static_cast<velk::ImageView*>(find(dialog, "bg/star" + std::to_string(i)));
        EXPECT_EQ(star->getTextureName(), "middlebStar.png");
        EXPECT_FLOAT_EQ(star->getRotation(), rotations[i - 1]);
    }
    EXPECT_NE(static_cast<velk::ImageView*>(find(dialog, "bg/star3"))->getTextureName(), "middlebStar.png");
}

TEST_F(StartDialogTest, ALevelWithoutARowOpensNoDialog) {
    EXPECT_EQ(StartDialog::create(9999, 0.0f), nullptr);
    EXPECT_EQ(StartDialog::create(0, 0.0f), nullptr);
}

TEST_F(StartDialogTest, TheFirstStartOfLevel3TeachesThePropInformation) {
    UserData::CreateInstance()->setLevel3NeedTeach(true);
    // Created without open() so that the flag can be checked before the dialog is shown: creating
    // it already uses up the lesson.
    StartDialog* dialog = StartDialog::create(3, 0.0f);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(UserData::CreateInstance()->getLevel3NeedTeach());
    show(dialog, 0.5f);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getTag(), StartDialog::kTeachInfo);
    EXPECT_EQ(teachCopy(), nullptr) << "the copy shows 0.9 s after the overlay";
    tap(find(dialog, "bg/btn_play"));
    EXPECT_TRUE(started.empty()) << "the overlay swallows touches";
    engine.stepSeconds(0.5f);
    ASSERT_NE(teachCopy(), nullptr);
    EXPECT_NE(overlay()->getChildByName("teach_animation"), nullptr);
    const velk::Node* info = find(dialog, "bg/propback/btn_info");
    // The overlay does not share the dialog's coordinates, so the copy has to stand at the world
    // position of the real button to cover it.
    EXPECT_EQ(teachCopy()->getPosition(), info->getParent()->convertToWorldSpace(info->getPosition()));

    tap(teachCopy());
    auto* props = dynamic_cast<PropDialog*>(child("PropDialog"));
    ASSERT_NE(props, nullptr);
    // Tapping the copy leads to page 5, while the same button without the lesson opens page 0, as
    // checked at the end.
    EXPECT_EQ(props->getPage(), 5);
    EXPECT_EQ(overlay(), nullptr);
    // The dialog's own pointer must be cleared together with the node, or it would refer to an
    // overlay that is gone.
    EXPECT_EQ(dialog->getTeachOverlay(), nullptr);
    props->removeFromParent();
    dialog->removeFromParent();

    StartDialog* again = open(3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(overlay(), nullptr) << "taught once";
    tap(find(again, "bg/propback/btn_info"));
    EXPECT_EQ(static_cast<PropDialog*>(child("PropDialog"))->getPage(), 0);
}

TEST_F(StartDialogTest, TheGameDoesNotChargeTheOfferedFreePropAndSpendsTheOffer) {
    GameContext::current().scenes.game = &GameScene::createScene;  // the real game scene
    setGold(400);
    // The price is read from the table, so the test holds if it changes; the assertion keeps it
    // above zero, since a price of 0 could not tell a free start from a paid one.
    const int price = swCsvMgr::CreateInstance()->GetCsveffect()->Getpride(1);
    ASSERT_GT(price, 0);
    FreePropOffer::offer(1, 1);
    // No dialog is involved here: the scene is built directly, and building it both charges the
    // props and uses the offer.
    velk::RefPtr<velk::Scene> first = GameScene::createScene(1, MODE_LEVEL, {1}, {});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 400) << "the offered prop is free";
    EXPECT_EQ(FreePropOffer::offered(1), 0) << "the offer is spent";
    // The same call again finds no offer and pays the full price, leaving 400 - price.
    velk::RefPtr<velk::Scene> second = GameScene::createScene(1, MODE_LEVEL, {1}, {});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 400 - price) << "a later start pays";
}

TEST_F(StartDialogTest, TheFirstStartOfLevel6GivesAPropAndLeadsToPlay) {
    // With no gold at all, a choice that is accepted can only be a free one.
    setGold(0);
    SkillData::CreateInstance()->setSkill1ID(2);
    UserData::CreateInstance()->setLevel6NeedTeach(true);
    StartDialog* dialog = open(6);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(UserData::CreateInstance()->getLevel6NeedTeach());
    // Level 6 offers props 3, 5 and 6, so the gift, prop 5, is in slot 2; slot 1 keeps its price
    // of 150.
    EXPECT_EQ(dialog->getFreeProp(), 5);
    EXPECT_EQ(FreePropOffer::offered(6), 5);
    EXPECT_EQ(text(dialog, "bg/propback/prop2/prideback/pride"), "free");
    EXPECT_EQ(text(dialog, "bg/propback/prop1/prideback/pride"), "150");
    ASSERT_NE(overlay(), nullptr);
    // In the first stage the overlay's tag is the prop id; in the second it becomes kTeachPlay.
    EXPECT_EQ(overlay()->getTag(), 5);
    EXPECT_FALSE(box(dialog, 2)->isSelected());
    engine.stepSeconds(0.5f);
    ASSERT_NE(teachCopy(), nullptr);
    EXPECT_EQ(teachCopy()->getTag(), 5);
    EXPECT_TRUE(box(dialog, 2)->isSelected()) << "the real slot shows the prop ticked";

    // The real box is already ticked by now, and the tap must keep the prop chosen, not toggle it
    // off.
    tap(teachCopy());
    EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({5}));
    EXPECT_EQ(dialog->getTotalPrice(), 0);
    EXPECT_EQ(child("AddGoldDialog"), nullptr);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getTag(), StartDialog::kTeachPlay);
    ASSERT_NE(teachCopy(), nullptr) << "the play button shows at once";

    // The copy of the play button has to start the level itself, since the overlay keeps touches
    // from the real one.
    tap(teachCopy());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].level, 6);
    EXPECT_EQ(started[0].props, std::vector<int>({5}));
    EXPECT_EQ(started[0].skills, std::vector<int>({2, SkillData::CreateInstance()->getSkill2ID()}));
    EXPECT_EQ(overlay(), nullptr);
    // The recorded start builds no real game scene, so the offer is still there. Taking it returns
    // prop 5 and clears it, and a second take gives 0.
    EXPECT_EQ(FreePropOffer::take(6), 5) << "the game skips the free prop's price once";
    EXPECT_EQ(FreePropOffer::take(6), 0);
}

TEST_F(StartDialogTest, NoFreePropTeachingWhenPropsAreLocked) {
    GameContext::current().modules.reset();
    UserData::CreateInstance()->setLevel6NeedTeach(true);
    StartDialog* dialog = open(6);
    ASSERT_NE(dialog, nullptr);
    // Longer than the 0.5 s after which the lesson shows its copy, so a late overlay would be
    // noticed too.
    engine.stepSeconds(1.0f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(dialog->getSelectedProps().empty());
}

TEST_F(StartDialogTest, PlayStartsTheLevelOrAsksForLives) {
    setGold(1000);
    SkillData::CreateInstance()->setSkill1ID(3);
    struct Case {
        const char* name;
        int lives;
        bool interstitial;
    };
    for (const Case& c :
         {Case{"no life", 0, false}, Case{"a life", 1, false}, Case{"a life and an ad", 2, true}}) {
        SCOPED_TRACE(c.name);
        // Starts and host calls pile up across the passes, so both are emptied for the counts
        // below to cover one case.
        started.clear();
        host->clearCalls();
        setLives(c.lives);
        setInterstitialLoaded(c.interstitial);
        StartDialog* dialog = open(1);
        ASSERT_NE(dialog, nullptr);
        tap(slot(dialog, 1));
        tap(slot(dialog, 2));
        // Started in each pass because a level start stops it; without music playing, the check
        // after the tap would prove nothing.
        velk::AudioEngine::getInstance().playBackgroundMusic("sound/bgsound.mp3", true);
        tap(find(dialog, "bg/btn_play"));
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.lives) << "a life is lost only by failing";
        EXPECT_EQ(velk::AudioEngine::getInstance().getRecorder()->isMusicSounding(), c.lives == 0)
            << "the map's music stops when a level starts";
        // The first skill is the one set above and the second is whatever is stored, in that
        // order.
        const std::vector<int> skills = {3, SkillData::CreateInstance()->getSkill2ID()};
        if (c.lives == 0) {
            auto* buyLives = dynamic_cast<AddLoveDialog*>(child("AddLoveDialog"));
            ASSERT_NE(buyLives, nullptr);
            EXPECT_TRUE(started.empty());
            EXPECT_TRUE(dialog->isClosing());
            buyLives->removeFromParent();
        } else if (c.interstitial) {
            EXPECT_TRUE(started.empty());
            EXPECT_EQ(child("StartDialog"), nullptr) << "removed at once";
            // With an ad loaded the level does not start yet. The host receives the level and the
            // chosen props joined by commas, "1,3", and the start waits for its callback.
            ASSERT_EQ(host->countCalls("AdvertisementFactory", "_showStartfullAdv"), 1u);
            const velk::HostCall& call = host->calls().back();
            ASSERT_EQ(call.args.size(), 2u);
            EXPECT_EQ(std::get<int>(call.args[0]), 1);
            EXPECT_EQ(std::get<std::string>(call.args[1]), "1,3");
        } else {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].level, 1);
            EXPECT_EQ(started[0].mode, MODE_LEVEL);
            EXPECT_EQ(started[0].props, std::vector<int>({1, 3}));
            EXPECT_EQ(started[0].skills, skills);
            EXPECT_TRUE(dialog->isClosing());
        }
        // Leaves the started scene, if there is one, so that the next pass opens its dialog on the
        // map again.
        director().popToRootScene();
        engine.stepSeconds(0.5f);
        EXPECT_EQ(child("StartDialog"), nullptr);
    }
}

TEST_F(StartDialogTest, OnlyTheStartTheDialogAskedForBeginsALevel) {
    std::vector<std::pair<int, std::vector<int>>> built;
    // Records the level and props it is asked for and returns an empty scene, so `built` counts
    // the starts that really happen.
    GameContext::current().scenes.game = [&built](int level, Game_Mode, const std::vector<int>& props,
                                                  const std::vector<int>&) {
        built.emplace_back(level, props);
        return velk::Scene::create();
    };
    setGold(1000);
    setInterstitialLoaded(true);
    // A report that the ad has finished must not start a level when no dialog has asked for one.
    NativeCallbacks::StartAdvShowComplete(1, "1");  // before any request
    engine.stepSeconds(0.1f);
    EXPECT_TRUE(built.empty());

    StartDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    tap(slot(dialog, 1));
    tap(slot(dialog, 3));
    tap(find(dialog, "bg/btn_play"));
    // Level and prop list must both match the request, here 1 and "1,6" from slots 1 and 3. A
    // report that does not match leaves the request waiting, as the right one still works
    // afterwards.
    NativeCallbacks::StartAdvShowComplete(2, "1,6");  // another level
    NativeCallbacks::StartAdvShowComplete(1, "1");    // other props
    engine.stepSeconds(0.1f);
    EXPECT_TRUE(built.empty());
    NativeCallbacks::StartAdvShowComplete(1, "1,6");
    // The first match uses up the request, so the repeat must not build a second scene.
    NativeCallbacks::StartAdvShowComplete(1, "1,6");  // repeated
    engine.stepSeconds(0.1f);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].first, 1);
    EXPECT_EQ(built[0].second, std::vector<int>({1, 6}));
}

TEST_F(StartDialogTest, ALockedLevelDoesNotStart) {
    // Discards the levels unlocked by the fixture. The dialog still opens for a locked level; it
    // is the play button that refuses.
    GameContext::current().sections.reset();
    ASSERT_FALSE(SectionData::CreateInstance()->getSectionUnlock(9));
    StartDialog* dialog = open(9);
    ASSERT_NE(dialog, nullptr);
    tap(find(dialog, "bg/btn_play"));
    EXPECT_TRUE(started.empty());
    // A refused start leaves the dialog open, and its close button must still work.
    EXPECT_FALSE(dialog->isClosing());
    tap(find(dialog, "bg/btn_close"));
    EXPECT_TRUE(dialog->isClosing());
}

TEST_F(StartDialogTest, TheMapAndTheGradeDialogOpenItByName) {
    // The number passed along with the name is the level. A level without a row gives null here as
    // well, just as from StartDialog::create.
    velk::Node* opened = GameContext::current().dialogs.create("StartDialog", 4);
    auto* dialog = dynamic_cast<StartDialog*>(opened);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLevel(), 4);
    EXPECT_EQ(GameContext::current().dialogs.create("StartDialog", 9999), nullptr);
}

TEST_F(StartDialogTest, ClosingWhileTeachingTakesTheOverlayAlong) {
    UserData::CreateInstance()->setLevel3NeedTeach(true);
    StartDialog* dialog = open(3);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(overlay(), nullptr);
    // The back key reaches the dialog even though the overlay swallows touches, so closing in the
    // middle of a lesson is possible and has to clean up both.
    dialog->keyBackTouch();
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("StartDialog"), nullptr);
    EXPECT_EQ(overlay(), nullptr) << "a stranded overlay would swallow every touch on the map";
}

}  // namespace
