/*
 * Checks the dialog shown after a lost level: choosing props against the gold held, counting
 * failures, teaching a prop, and starting the retry. Tests first set gold, lives, the failure
 * streak and the unlocked modules in the shared progress stores, then call open(), because the
 * dialog counts the failure and decides on the teaching as it opens. Taps then go through real
 * widgets. A retry ends in one of three ways: a started game, a request to the host for an ad, or
 * a dialog that sells lives.
 */
#include "game/FailDialog.h"

#include "IngameTest.h"
#include "config/getLanguageText.h"
#include "context/GameContext.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/PropDialog.h"
#include "platform/NativeCallbacks.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"
#include "engine/assets/LayoutReader.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Level 1 of the content pack offers props 1, 3 and 6 for 100, 150 and 250 gold.
class FailDialogTest : public IngameTest {
protected:
    // Props are locked in a fresh profile, so most tests need module 1 open before the dialog is
    // built. Tests of locked props reset the modules again.
    FailDialogTest() { ModulesData::CreateInstance()->setModulesUnlcok(1); }

    FailDialog* open(int level) {
        // Pushes a game scene only while the map is running, so a second open() in the same test
        // reuses the one already there.
        if (director().getRunningScene() == map) play();
        FailDialog* dialog = FailDialog::create(level, 0.0f);
        show(dialog);
        return dialog;
    }

    // Slots count from 1 and are not prop ids: on level 1, slot 2 holds prop 3 and slot 3 holds
    // prop 6.
    static velk::Widget* slot(FailDialog* dialog, int i) {
        return dynamic_cast<velk::Widget*>(find(dialog, "bg/propback/prop" + std::to_string(i)));
    }
    static bool ticked(FailDialog* dialog, int i) {
        return slot(dialog, i)->getChildByName<velk::CheckBox>("select")->isSelected();
    }
    // Spends the whole balance before adding, so the result is exactly the amount given, whatever
    // was held before.
    static void setGold(int gold) {
        UserData* user = UserData::CreateInstance();
        user->useGold(static_cast<unsigned>(user->getGold()));
        user->addGold(static_cast<unsigned>(gold));
    }
    // Works like setGold(): the lives are emptied first, so the count does not depend on earlier
    // cases in a loop.
    static void setLives(int lives) {
        UserData* user = UserData::CreateInstance();
        user->useLove(user->getLove());
        user->addLoveWithOutLimit(lives);
    }
};

TEST_F(FailDialogTest, PropsAreChosenAgainstTheGoldHeldAndNotCharged) {
    setGold(200);
    // Teaching comes only when the streak stood at 1 before opening. Starting from 5 keeps its
    // overlay from covering the slots.
    UserData::CreateInstance()->setFailTime(5);
    FailDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(slot(dialog, 1)->getTag(), 1);
    EXPECT_EQ(slot(dialog, 3)->getTag(), 6);
    EXPECT_EQ(static_cast<velk::Text*>(find(dialog, "bg/propback/prop2/prideback/pride"))->getString(),
              "150");
    EXPECT_FALSE(find(dialog, "bg/propback/prop1/lock")->isVisible());

    tap(slot(dialog, 1));
    EXPECT_TRUE(ticked(dialog, 1));
    EXPECT_EQ(dialog->getTotalPrice(), 100);
    tap(slot(dialog, 2));  // 250 in all: more than held
    EXPECT_FALSE(ticked(dialog, 2));
    EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({1}));
    EXPECT_EQ(dialog->getTotalPrice(), 100);
    // The refused tap offers gold instead. That dialog is taken away so the next taps are made on
    // the fail dialog alone.
    auto* buyGold = dynamic_cast<AddGoldDialog*>(child("AddGoldDialog"));
    ASSERT_NE(buyGold, nullptr);
    buyGold->removeFromParent();
    // A second tap on a ticked slot gives the choice back. With the total at 0 again, prop 3 for
    // 150 fits into the 200 held, though it was refused a moment ago.
    tap(slot(dialog, 1));
    EXPECT_FALSE(ticked(dialog, 1));
    EXPECT_TRUE(dialog->getSelectedProps().empty());
    EXPECT_EQ(dialog->getTotalPrice(), 0);
    tap(slot(dialog, 2));
    EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({3}));
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 200) << "the game charges when the retry starts";
}

TEST_F(FailDialogTest, LockedPropsShowNoChoiceAndIgnoreTaps) {
    // Undoes the unlock made by the fixture's constructor; it must happen before open() builds the
    // slots.
    GameContext::current().modules.reset();
    ASSERT_FALSE(ModulesData::CreateInstance()->getModulesUnlcok(1));
    // Enough for all three props (100 + 150 + 250 = 500), so a refused tap can only come from the
    // lock.
    setGold(1000);
    FailDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    velk::Node* propback = find(dialog, "bg/propback");
    // With the price and the box hidden, a locked slot sits at half the height of its row.
    EXPECT_FLOAT_EQ(slot(dialog, 1)->getPosition().y, propback->getContentSize().height / 2);
    EXPECT_FALSE(find(dialog, "bg/propback/prop1/select")->isVisible());
    EXPECT_FALSE(find(dialog, "bg/propback/prop1/prideback")->isVisible());
    tap(slot(dialog, 1));
    EXPECT_TRUE(dialog->getSelectedProps().empty());
}

TEST_F(FailDialogTest, CountsTheFailureAndTheStreakOfANeverPassedLevel) {
    FailDialog* first = open(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AchvData::CreateInstance()->getFailTimes(), 1);
    EXPECT_EQ(UserData::CreateInstance()->getFailTime(), 1);
    // The unlock and a score of 900 make level 3 a passed level. Its failure still raises the
    // achievement count from 1 to 2, but the streak in UserData stays at 1.
    SectionData::CreateInstance()->setSectionUnlock(3, 0, 0);
    SectionData::CreateInstance()->setSectionPassScore(3, 900);
    ASSERT_NE(open(3), nullptr);
    EXPECT_EQ(AchvData::CreateInstance()->getFailTimes(), 2);
    EXPECT_EQ(UserData::CreateInstance()->getFailTime(), 1) << "a passed level does not feed the streak";
}

TEST_F(FailDialogTest, TeachesAPropOnTheSecondFailureOnly) {
    struct Case {
        const char* name;
        int level;
        int failuresBefore;
        bool passed;
        bool unlocked;
        bool teach;
    };
    // Teaching needs all four conditions at once: one failure before this one, a level no higher
    // than 50, a level never passed, and props unlocked. Each false row breaks just one of them,
    // apart from the two rows that differ in the failure count. For example, level 50 with one
    // earlier failure teaches and level 51 does not.
    const Case cases[] = {
        {"first failure", 1, 0, false, true, false}, {"second failure", 1, 1, false, true, true},
        {"third failure", 1, 2, false, true, false}, {"passed level", 1, 1, true, true, false},
        {"level 51", 51, 1, false, true, false},     {"level 50", 50, 1, false, true, true},
        {"props locked", 1, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::CreateInstance()->setFailTime(c.failuresBefore);
        // The stores outlive a case, so sections and modules are reset each time; otherwise the
        // pass recorded for level 1 would carry over into the later level 1 row.
        GameContext::current().sections.reset();
        if (c.passed) {
            SectionData::CreateInstance()->setSectionUnlock(c.level, 0, 0);
            SectionData::CreateInstance()->setSectionPassScore(c.level, 500);
        }
        GameContext::current().modules.reset();
        if (c.unlocked) ModulesData::CreateInstance()->setModulesUnlcok(1);
        FailDialog* dialog = open(c.level);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTeachOverlay() != nullptr, c.teach);
        // The overlay hangs from the running scene and not from the dialog, so removing the dialog
        // alone would leave it behind for the next case.
        if (velk::Node* teach = dialog->getTeachOverlay()) teach->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(FailDialogTest, TappingTheTaughtPropChoosesItAndEndsTheTeaching) {
    // One amount on each side of the 250 that prop 6 costs.
    for (int gold : {300, 100}) {
        SCOPED_TRACE(gold);
        setGold(gold);
        // Opening raises the streak to 2, so it has to go back to 1 before the second pass or
        // nothing would be taught.
        UserData::CreateInstance()->setFailTime(1);
        FailDialog* dialog = open(1);
        ASSERT_NE(dialog, nullptr);
        velk::Node* teach = dialog->getTeachOverlay();
        ASSERT_NE(teach, nullptr);
        EXPECT_EQ(teach->getParent(), director().getRunningScene());
        EXPECT_EQ(teach->getLocalZOrder(), 10);
        EXPECT_EQ(teach->getChildByName("prop3"), nullptr) << "the copy comes after 0.9 s";
        engine.stepSeconds(0.5f);
        velk::Node* copy = teach->getChildByName("prop3");
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(dynamic_cast<velk::Armature*>(teach->getChildByName("teach_animation")), nullptr);
        // This tick belongs to the teaching and does not prove a choice: with 100 gold it is gone
        // again after the tap.
        EXPECT_TRUE(ticked(dialog, 3));
        // The tap goes to the copy on the overlay, which must act on the real slot in the dialog.
        tap(copy);
        EXPECT_EQ(dialog->getTeachOverlay(), nullptr);
        EXPECT_EQ(director().getRunningScene()->getChildByName("teach"), nullptr);
        // With 300 gold the tap selects prop 6. With 100 it selects nothing, and the gold dialog
        // that may open is removed below.
        const bool affordable = gold >= 250;
        EXPECT_EQ(dialog->getSelectedProps(), affordable ? std::vector<int>({6}) : std::vector<int>());
        EXPECT_EQ(ticked(dialog, 3), affordable) << "the box shows the real choice";
        if (velk::Node* buyGold = child("AddGoldDialog")) buyGold->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(FailDialogTest, NoTeachingWithoutAThirdPropSlot) {
    // A layout with two prop slots only: the teaching has no slot to copy.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velk-ingame-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test runs that overlap from sharing files.
    std::filesystem::create_directories(folder / "UI");
    std::ofstream(folder / "UI" / "FailDialog.json")
        << R"({ "version": 1, "root": { "kind": "node", "name": "root",
      "anchor": [0.5, 0.5], "size": [720, 1280], "children": [ { "kind": "panel", "name": "bg", "anchor": [0.5, 0.5],
      "size": [600, 800], "position": [360, 640], "children": [
        { "kind": "node", "name": "propback", "size": [500, 200], "position": [50, 300], "children": [
          { "kind": "button", "name": "prop1", "size": [100, 100], "position": [100, 100], "children": [
            { "kind": "checkbox", "name": "select", "touch": false } ] },
          { "kind": "button", "name": "prop2", "size": [100, 100], "position": [250, 100], "children": [
            { "kind": "checkbox", "name": "select", "touch": false } ] } ] } ] } ] } })";
    std::vector<std::string> paths = velk::FileUtils::getInstance().getSearchPaths();
    // The folder goes in front, so its FailDialog.json is found before the content pack's, while
    // everything else still loads from the old paths.
    paths.insert(paths.begin(), folder.string());
    velk::FileUtils::getInstance().setSearchPaths(paths);
    // A layout parsed by an earlier test could still be cached, and then the new file would not be
    // read.
    velk::LayoutReader::clearCache();
    // Sets up a second failure on level 1, which would teach with the full layout. The streak must
    // still reach 2 although there is nothing to show.
    UserData::CreateInstance()->setFailTime(1);
    setGold(1000);
    FailDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(UserData::CreateInstance()->getFailTime(), 2);
    EXPECT_EQ(dialog->getTeachOverlay(), nullptr);
    tap(slot(dialog, 2));
    EXPECT_EQ(dialog->getSelectedProps(), std::vector<int>({3}));
    // Passing an error code keeps a failed clean-up from throwing and failing the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(FailDialogTest, RetryStartsTheLevelWithTheChosenPropsOrAsksForLives) {
    setGold(1000);
    // Gives the first skill a known id, so the list handed to the new game can be checked and not
    // just its length.
    SkillData::CreateInstance()->setSkill1ID(3);
    struct Case {
        const char* name;
        int lives;
        bool interstitial;
    };
    // No life leads to the dialog for lives, one life without an ad starts the game at once, and a
    // loaded ad goes to the host first.
    for (const Case& c :
         {Case{"no life", 0, false}, Case{"a life", 1, false}, Case{"a life and an ad", 2, true}}) {
        SCOPED_TRACE(c.name);
        // Started games and host calls pile up over the loop, so both are cleared or the counts of
        // 1 below would fail.
        started.clear();
        host->clearCalls();
        setLives(c.lives);
        setInterstitialLoaded(c.interstitial);
        UserData::CreateInstance()->setFailTime(5);  // no teaching in the way
        FailDialog* dialog = open(1);
        ASSERT_NE(dialog, nullptr);
        tap(slot(dialog, 1));
        tap(slot(dialog, 2));
        tap(find(dialog, "bg/btn_replay"));
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.lives) << "the loss already cost the life";
        const std::vector<int> skills = {3, SkillData::CreateInstance()->getSkill2ID()};
        if (c.lives == 0) {
            auto* buyLives = dynamic_cast<AddLoveDialog*>(child("AddLoveDialog"));
            ASSERT_NE(buyLives, nullptr);
            EXPECT_TRUE(started.empty());
            buyLives->removeFromParent();
        } else if (c.interstitial) {
            // The game must wait for the ad. Until then the host holds the request as the level
            // and the props joined by commas, here 1 and "1,3".
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(hostCalls("AdvertisementFactory", "_showReplayfullAdv"), 1u);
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
            EXPECT_EQ(audio().getMusicFile(), "sound/bgsound.mp3");
        }
        // Back on the map, the next open() pushes a new game scene. The single frame lets the
        // scene change finish first.
        director().popToRootScene();
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(FailDialogTest, OnlyTheReplayTheDialogAskedForStartsALevel) {
    std::vector<int> built;
    // Replaces the fixture's recorder with a factory that really returns a scene and notes each
    // game as level * 100 + number of props.
    GameContext::current().scenes.game = [&built](int level, Game_Mode, const std::vector<int>& props,
                                                  const std::vector<int>&) {
        built.push_back(level * 100 + static_cast<int>(props.size()));
        return velk::Scene::create();
    };
    setGold(1000);
    setInterstitialLoaded(true);
    UserData::CreateInstance()->setFailTime(5);
    FailDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    tap(slot(dialog, 1));
    // The host's report counts only if it matches a request still waiting. Here there is none, so
    // it must start nothing.
    NativeCallbacks::ReplayAdvShowComplete(1, "1");  // before any request
    engine.stepSeconds(0.1f);
    EXPECT_TRUE(built.empty());
    tap(find(dialog, "bg/btn_replay"));
    // The request waiting is level 1 with props "1". Both reports differ from it in one part, and
    // neither may start a game or use the request up.
    NativeCallbacks::ReplayAdvShowComplete(2, "1");    // another level
    NativeCallbacks::ReplayAdvShowComplete(1, "1,6");  // other props
    engine.stepSeconds(0.1f);
    EXPECT_TRUE(built.empty());
    NativeCallbacks::ReplayAdvShowComplete(1, "1");
    // The first match used up the request, so this one finds nothing to start. One entry remains:
    // 1 * 100 + 1 prop = 101.
    NativeCallbacks::ReplayAdvShowComplete(1, "1");  // repeated
    engine.stepSeconds(0.1f);
    EXPECT_EQ(built, std::vector<int>({101}));
}

TEST_F(FailDialogTest, TipAndAimText) {
    std::set<std::string> general;
    // Any of these nine texts will do, so the test collects them all and asks only whether the tip
    // shown is among them.
    for (int id = 200; id <= 208; ++id) general.insert(getLanguageText(id));
    FailDialog* late = open(20);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(general.count(static_cast<velk::Text*>(find(late, "bg/desback/des"))->getString()), 1u);
    EXPECT_FALSE(static_cast<velk::Text*>(find(late, "bg/aims/des"))->getString().empty());
    late->removeFromParent();

    // Must run before the dialog opens, since an unlocked feature leaves no tip to give and hides
    // the panel.
    for (int id = 1; id <= 6; ++id) ModulesData::CreateInstance()->setModulesUnlcok(id);
    FailDialog* early = open(4);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(find(early, "bg/desback")->isVisible()) << "every feature is open";
    const auto* aim = static_cast<velk::Text*>(find(early, "bg/aims/des"));
    // The number has to be filled into the text, and no percent sign may be left over from its
    // pattern.
    EXPECT_NE(aim->getString().find("22"), std::string::npos) << aim->getString();
    EXPECT_EQ(aim->getString().find('%'), std::string::npos);
}

TEST_F(FailDialogTest, InfoOpensThePropList) {
    FailDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    // The list opens as a dialog of its own, so it is looked up with child() and not inside the
    // fail dialog.
    tap(find(dialog, "bg/propback/btn_info"));
    EXPECT_NE(dynamic_cast<PropDialog*>(child("PropDialog")), nullptr);
}

}  // namespace
