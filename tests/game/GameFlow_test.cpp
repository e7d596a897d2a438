// The level flow around a result: star gold on replays, the last level, the pause panel's
// buttons and the back key.

#include "GameTest.h"
#include "app/DirectStart.h"
#include "bot/AutoPlayer.h"
#include "game/FailDialog.h"
#include "game/RestartDialog.h"
#include "game/WinDialog.h"
#include "progress/AchvData.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <functional>

class GameFlowTest : public GameTest {
protected:
    // Ends the level as won with a score and lets the tally and the result step run.
    void winWith(int level, int score) {
        ASSERT_NE(startGame(level), nullptr);
        ASSERT_TRUE(waitPlaying());
        game->win();
        game->setScore(score);
        game->notifyWinEnd();
        ASSERT_TRUE(runUntil([this] { return runningChild("WinDialog") != nullptr; }, 10.0f));
    }
    // Player level 8 with 450 to the next, so that a few wins open no level-up dialog.
    void highPlayer() {
        for (int exp : {100, 150, 200, 250, 300, 350, 400}) UserData::CreateInstance()->addExp(exp);
    }
};

TEST_F(GameFlowTest, StarGoldIsPaidForNewStarsOnlyAndTheBestResultIsKept) {
    highPlayer();
    UserData* user = UserData::CreateInstance();
    SectionData* sections = SectionData::CreateInstance();
    struct Round {
        int score;
        int gold;
        int storedStars;
        int storedScore;
        int threeStarTimes;
    };
    // Thresholds 1000, 2000, 3000.
    for (const Round& r :
         {Round{2500, 100, 2, 2500, 0}, Round{3500, 50, 3, 3500, 1}, Round{1500, 0, 3, 3500, 1}}) {
        int gold = user->getGold();
        game = nullptr;
        winWith(7, r.score);  // win type 0: no bonus
        EXPECT_EQ(user->getGold() - gold, r.gold) << r.score;
        EXPECT_EQ(sections->getSectionPassStar(7), r.storedStars) << r.score;
        EXPECT_EQ(sections->getSectionPassScore(7), r.storedScore) << r.score;
        EXPECT_EQ(AchvData::CreateInstance()->getThreeStarTimes(), r.threeStarTimes) << r.score;
        velk::Director::getInstance()->popToRootScene();
        frames(2);
    }
}

// Regression: the result step waited for the level-up dialog, so a fresh profile's first win
// was still at 0 stars (and no star gold) if the game ended while that dialog was open.
TEST_F(GameFlowTest, AWinIsSavedWholeBeforeTheLevelUpDialogOpens) {
    UserData* user = UserData::CreateInstance();
    ASSERT_NE(startGame(1), nullptr);  // thresholds 30, 60, 90
    ASSERT_TRUE(waitPlaying());
    game->win();
    game->setScore(95);
    // A combo still rising when the level-up opens is put away, not drawn over it.
    velk::Node* combos = game->getBg()->getChildByName("combos");
    ASSERT_NE(combos, nullptr);
    combos->setVisible(true);
    game->notifyWinEnd();
    ASSERT_NE(runningChild("LevelUpDialog"), nullptr);
    EXPECT_FALSE(combos->isVisible());
    EXPECT_EQ(runningChild("WinDialog"), nullptr);
    SectionData* sections = SectionData::CreateInstance();
    EXPECT_EQ(sections->getSectionPassStar(1), 3);
    EXPECT_EQ(sections->getSectionPassScore(1), 95);
    EXPECT_EQ(user->getGold(), 150);
    EXPECT_EQ(user->getLevel(), 2);
    EXPECT_TRUE(sections->getSectionUnlock(2));
    EXPECT_EQ(AchvData::CreateInstance()->getThreeStarTimes(), 1);
    // The dialogs that follow write none of it again.
    engine.stepSeconds(5.0f);
    EXPECT_EQ(user->getGold(), 150);
}

// The lifetime count of crushed balls is written once the level is won, lost or left, not at
// every crush in play.
TEST_F(GameFlowTest, CrushedBallsAreSavedWhenTheLevelEndsNotAtEachCrush) {
    const struct {
        const char* how;
        std::function<void()> end;
    } ends[] = {
        {"won", [this] { game->win(), game->notifyWinEnd(); }},
        {"lost", [this] { game->fail(); }},
        {"left", [this] { velk::Director::getInstance()->replaceScene(velk::Scene::create()), frames(2); }},
    };
    AchvData* achievements = AchvData::CreateInstance();
    for (const auto& e : ends) {
        achievements->setCrushBall(0);
        ASSERT_NE(startGame(7), nullptr);  // three colours, an aim of 1000 crushes
        ASSERT_TRUE(waitPlaying());
        game->addChild(AutoPlayer::create());
        ASSERT_TRUE(runUntil([this] { return game->getCrushCount() >= 6; }, 60.0f)) << e.how;
        ASSERT_EQ(game->getState(), STATE_PLAYING) << e.how;
        EXPECT_EQ(achievements->getCrushBall(), 0) << e.how;
        const int crushed = game->getCrushCount();
        e.end();
        EXPECT_EQ(achievements->getCrushBall(), crushed) << e.how;
        velk::Director::getInstance()->popToRootScene();
        frames(2);
    }
}

TEST_F(GameFlowTest, WinningTheLastLevelKeepsTheCurrentSection) {
    highPlayer();
    SectionData* sections = SectionData::CreateInstance();
    int current = sections->getCurSection();
    winWith(8, 100);
    EXPECT_EQ(sections->getCurSection(), current);
    EXPECT_TRUE(sections->getSectionUnlock(8));
}

TEST_F(GameFlowTest, HomeButtonCostsALifeOnlyInAChapterLevel) {
    for (Game_Mode mode : {MODE_LEVEL, MODE_ENDLESS}) {
        UserData* user = UserData::CreateInstance();
        int love = user->getLove();
        analytics->clear();
        ASSERT_NE(startGame(1, mode), nullptr);
        ASSERT_TRUE(waitPlaying());
        game->homeTouchDown(nullptr, velk::Widget::TouchEventType::ENDED);
        EXPECT_EQ(user->getLove(), mode == MODE_LEVEL ? love - 1 : love) << mode;
        EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::FailLevel, "failLevel"), 1u) << mode;
        frames(2);
    }
}

TEST_F(GameFlowTest, PauseButtonTogglesThePanelUntilTheLevelIsOver) {
    ASSERT_NE(startGame(7), nullptr);
    ASSERT_TRUE(waitPlaying());
    game->pauseTouchDowm(nullptr, velk::Widget::TouchEventType::BEGAN);  // not a tap
    EXPECT_FALSE(game->isGamePaused());
    game->pauseTouchDowm(nullptr, velk::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(game->isGamePaused());
    game->pauseTouchDowm(nullptr, velk::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(game->isGamePaused());
    game->win();
    game->pauseTouchDowm(nullptr, velk::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(game->isGamePaused());
    // The back key does nothing either once the level is over.
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_FALSE(game->isGamePaused());
}

TEST_F(GameFlowTest, BackKeyWaitsForTheIntroThenPauses) {
    ASSERT_NE(startGame(7), nullptr);
    // During the intro's flight nothing happens.
    ASSERT_TRUE(runUntil([this] { return game->getChildByName("aimImg") != nullptr; }, 3.0f));
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_FALSE(game->isGamePaused());
    ASSERT_TRUE(waitPlaying());
    frames(30);
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_TRUE(game->isGamePaused());
}

TEST_F(GameFlowTest, ReplayButtonOpensTheRestartDialog) {
    ASSERT_NE(startGame(7), nullptr);
    ASSERT_TRUE(waitPlaying());
    game->_pause();
    game->replayTouchDown(nullptr, velk::Widget::TouchEventType::ENDED);
    auto* restart = dynamic_cast<RestartDialog*>(runningChild("RestartDialog"));
    ASSERT_NE(restart, nullptr);
    // The question takes the pause panel's place; resuming from it plays on.
    EXPECT_FALSE(game->getPanel()->isVisible());
    restart->resumeTouchDown(nullptr, velk::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(game->getPanel()->isVisible());
    EXPECT_FALSE(game->isGamePaused());
}

TEST_F(GameFlowTest, BackKeyUnderADialogNeverPausesAndResultDialogsReturnToTheMap) {
    struct Case {
        const char* dialog;
        bool toMap;
    };
    const Case cases[] = {{"GashaponDialog", false}, {"UnlockDialog", false}, {"PropDialog", false},
                          {"WinDialog", true},       {"FailDialog", true},    {"LevelUpDialog", true},
                          {"StartDialog", true}};
    velk::Director* director = velk::Director::getInstance();
    velk::Scene* map = velk::Scene::create();
    engine.runScene(map);
    frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        velk::Scene* scene = velk::Scene::create();
        game = GameScene::create(7, MODE_LEVEL, {}, {0, 0});
        ASSERT_NE(game, nullptr);
        scene->addChild(game);
        director->pushScene(scene);
        frames(1);
        ASSERT_TRUE(waitPlaying());
        velk::Node* dialog = velk::Node::create();
        dialog->setName(c.dialog);
        scene->addChild(dialog);
        engine.keyReleased(velk::KeyCode::KEY_BACK);
        // The key never reaches the pause panel under one of these dialogs.
        EXPECT_FALSE(game->isGamePaused());
        frames(1);  // a return to the map takes effect here and frees the game
        EXPECT_EQ(director->getRunningScene(), c.toMap ? map : scene);
        if (!c.toMap) {
            director->popToRootScene();
            frames(1);
        }
        ASSERT_EQ(director->getRunningScene(), map);
    }
}

TEST_F(GameFlowTest, EveryButtonThatLeadsToTheMapFindsItBeneathADirectStart) {
    highPlayer();
    // The map reopens the start dialog of an unlocked level only.
    for (int level : {1, 2}) SectionData::CreateInstance()->setSectionUnlock(level, 0, 0);
    velk::Director* director = velk::Director::getInstance();
    struct Case {
        const char* what;
        std::function<velk::Node*(GameScene*)> press;  // answers the button to tap
        bool reopens;                                  // the map then opens a start dialog
    };
    const Case cases[] = {
        {"win next",
         [this](GameScene*) {
             velk::Node* dialog = WinDialog::create(1, 2, 50, 0, 100, 0, {}, 0.0f);
             show(dialog);
             return find(dialog, "bg/btn_next");
         },
         true},
        {"win replay",
         [this](GameScene*) {
             velk::Node* dialog = WinDialog::create(1, 2, 50, 0, 100, 0, {}, 0.0f);
             show(dialog);
             return find(dialog, "bg/btn_replay");
         },
         true},
        {"fail home",
         [this](GameScene*) {
             velk::Node* dialog = FailDialog::create(1, 0.0f);
             show(dialog);
             return find(dialog, "bg/btn_home");
         },
         false},
        {"pause home",
         [](GameScene* playing) {
             playing->_pause();
             return playing->getBg()->findDescendantByName("btn_home");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velk::Scene* scene = DirectStart::start(1, MODE_LEVEL);
        ASSERT_NE(scene, nullptr);
        frames(1);
        ASSERT_EQ(director->getRunningScene(), scene);
        ASSERT_EQ(director->getSceneCount(), 2u);
        GameScene* playing = GameScene::getRunning();
        ASSERT_NE(playing, nullptr);
        ASSERT_TRUE(runUntil([playing] { return playing->getState() == STATE_PLAYING; }, 6.0f));
        velk::Node* button = c.press(playing);
        ASSERT_NE(button, nullptr);
        tap(button);
        frames(1);
        ASSERT_NE(director->getRunningScene(), scene);
        EXPECT_NE(runningChild("SectionScene"), nullptr);
        EXPECT_EQ(runUntil([this] { return runningChild("StartDialog") != nullptr; }, 2.0f), c.reopens);
    }
}
