// Levels played headless with taps and a fixed seed: won, lost, revived, paused, out of time,
// out of shots, an endless stage-up, and the faults a level must not fall into.

#include "GameTest.h"
#include "config/swCsvMgr.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using Kind = velk::AnalyticsEvent::Kind;

// Counts a line as over only when it has both reached LINE_OVER and given up its last ball, so a
// chain still draining into the hole fails the check. With no lines at all the loop has nothing to
// refuse and the answer is true.
bool allLinesOver(const GameScene* game) {
    for (const auto& line : game->getLines()) {
        if (line->getState() != LINE_OVER || !line->getBalls().empty()) return false;
    }
    return true;
}

}  // namespace

// Adds an automatic player to the level fixture. The tests below either let it play, leave the
// chain alone, or call the game's own notifications to reach a state directly.
class GamePlayTest : public GameTest {
protected:
    // Shoots at the nearest chain ball twice a second until the level is over.
    bool playToTheEnd(float seconds) {
        // The counter moves only in frames where the state is STATE_PLAYING, because the second
        // half of the condition is skipped otherwise. Shots therefore fall on playing frames 30,
        // 60, 90 and so on, and none is fired once the level is failing or over.
        int frame = 0;
        return runUntil(
            [this, &frame] {
                // STATE_OVER is reached by a win and by a loss alike, so a true result says only
                // that the level ended. Callers wait for the WinDialog afterwards to know which it
                // was.
                if (game->getState() == STATE_PLAYING && ++frame % 30 == 0) shootNearest();
                return game->getState() == STATE_OVER;
            },
            seconds);
    }
};

TEST_F(GamePlayTest, WonLevelRecordsStarsScoreUnlockAndExperience) {
    UserData* user = UserData::CreateInstance();
    user->addExp(100);  // player level 2, so that the win raises no level
    int levelBefore = user->getLevel();
    ASSERT_NE(startGame(1), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    ASSERT_TRUE(playToTheEnd(30.0f));
    ASSERT_TRUE(runUntil([this] { return runningChild("WinDialog") != nullptr; }, 15.0f));

    // Read only once the WinDialog is open: the state is already over before the tally has
    // finished adding to the score.
    int score = game->getScore();
    // The shots decide the score, so the expected stars are worked out from it and not fixed. With
    // thresholds 30, 60 and 90, a score of 65 would give 2.
    int stars = LevelResult::starsForScore({30, 60, 90}, score);
    SectionData* sections = SectionData::CreateInstance();
    EXPECT_GE(game->getCrushCount(), 3);
    EXPECT_EQ(score, game->getFinalScore());
    EXPECT_GT(score, 0);
    EXPECT_EQ(sections->getSectionPassStar(1), stars);
    EXPECT_EQ(sections->getSectionPassScore(1), score);
    EXPECT_TRUE(sections->getSectionUnlock(2));
    EXPECT_EQ(sections->getCurSection(), 2);
    EXPECT_EQ(user->getLevel(), levelBefore);
    // The 100 points added at the start were used up in reaching level 2, so these 100 come from
    // the win alone. Level 3 needs 150, which is why no level-up dialog gets in the way.
    EXPECT_EQ(user->getExp(), 100);
    EXPECT_EQ(analytics->count(Kind::StartLevel, "startLevel", "lv1"), 1u);
    EXPECT_EQ(analytics->count(Kind::FinishLevel, "finishLevel", "lv1"), 1u);

    // A chain pushed past the hole after the win changes nothing.
    int love = user->getLove();
    game->notifyFailing(false, nullptr);
    // Sixty frames leave room for a delayed reaction, such as a dialog opened by a timer, to show
    // itself before the checks.
    frames(60);
    EXPECT_EQ(game->getState(), STATE_OVER);
    EXPECT_EQ(sounds("sound/fail.mp3"), 0u);
    EXPECT_EQ(user->getLove(), love);
    EXPECT_EQ(runningChild("FailDialog"), nullptr);
}

TEST_F(GamePlayTest, LostLevelRollsIntoTheHoleAndCostsOneLife) {
    UserData* user = UserData::CreateInstance();
    int love = user->getLove();
    ASSERT_NE(startGame(2), nullptr);
    ASSERT_TRUE(waitPlaying());
    // No shot is fired, so the chain reaches the hole by itself. Losing has two steps:
    // STATE_FAILING while the balls roll in, then STATE_OVER, when the life is gone and the dialog
    // is up.
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_FAILING; }, 30.0f));
    EXPECT_EQ(sounds("sound/fail.mp3"), 1u);
    EXPECT_EQ(runningChild("FailDialog"), nullptr);  // not before the chain is gone
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_OVER; }, 30.0f));
    EXPECT_TRUE(allLinesOver(game));
    EXPECT_EQ(user->getLove(), love - 1);
    EXPECT_NE(runningChild("FailDialog"), nullptr);
    EXPECT_EQ(analytics->count(Kind::FailLevel, "failLevel", "lv2"), 1u);
    // The run has ended: a late failure report changes nothing.
    game->notifyFailing(false, nullptr);
    // Both ways into a failure are tried, the report from a line and the direct call, since either
    // one could take a second life.
    game->fail();
    EXPECT_EQ(user->getLove(), love - 1);
    EXPECT_EQ(sounds("sound/fail.mp3"), 1u);
}

TEST_F(GamePlayTest, Prop6RevivesOnceThenTheNextFailureEndsTheLevel) {
    UserData* user = UserData::CreateInstance();
    user->addGold(1000);
    int love = user->getLove();
    ASSERT_NE(startGame(2, MODE_LEVEL, {6}), nullptr);
    ASSERT_TRUE(waitPlaying());
    // The armed flag is the game's single revive. It drops when the revive is spent, and the wait
    // below uses that as its signal because the state stays STATE_PLAYING throughout.
    EXPECT_TRUE(game->isRelifeArmed());
    // The first ball at the hole pushes the chain back instead.
    ASSERT_TRUE(runUntil([this] { return !game->isRelifeArmed(); }, 30.0f));
    EXPECT_EQ(game->getState(), STATE_PLAYING);
    EXPECT_EQ(sounds("sound/fail.mp3"), 0u);
    EXPECT_TRUE(game->getLines().front()->isRelifeUsed());
    // The second one ends it.
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_OVER; }, 40.0f));
    EXPECT_EQ(sounds("sound/fail.mp3"), 1u);
    EXPECT_EQ(user->getLove(), love - 1);
    // Prop 6 costs 250 of the 1000 gold and is paid for once; neither the revive nor the final
    // failure charges again.
    EXPECT_EQ(user->getGold(), 750);
}

TEST_F(GamePlayTest, PauseStopsTimeAndCooldowns) {
    SkillData::CreateInstance()->setSkillLevel(1, 5);  // 21 s, 16 s with prop 2
    UserData::CreateInstance()->addGold(1000);
    // Prop 2 takes 5 s off the 21 s cooldown, leaving 16. The pair {1, 0} puts skill 1 in the
    // first slot and leaves the second empty, so the second button is hidden.
    ASSERT_NE(startGame(7, MODE_LEVEL, {2}, {1, 0}), nullptr);
    ASSERT_TRUE(waitPlaying());
    auto* button = dynamic_cast<velk::Widget*>(game->getBg()->getChildByName("skill1"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_FALSE(game->getBg()->getChildByName("skill2")->isVisible());
    game->skillTouchDown(button, velk::Widget::TouchEventType::ENDED);
    EXPECT_FLOAT_EQ(game->getSkillCooldown().at(1), 16.0f);
    // Every emitter's current ball became a bomb.
    EXPECT_EQ(game->getEmitters().front()->getB1()->getSkill(), SKILL_BURST);

    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_TRUE(game->isGamePaused());
    ASSERT_NE(game->getPanel(), nullptr);
    EXPECT_TRUE(game->getPanel()->isVisible());
    // Play time and cooldown are noted after the pause has begun, so three stepped seconds must
    // leave both exactly as they were.
    float time = game->getPlayTime();
    float left = game->getSkillCooldown().at(1);
    engine.stepSeconds(3.0f);
    EXPECT_FLOAT_EQ(game->getPlayTime(), time);
    EXPECT_FLOAT_EQ(game->getSkillCooldown().at(1), left);

    // A tap on the panel resumes, and shoots nothing.
    int shots = game->getShotCount();
    tapAt(velk::Vec2(600.0f, 1000.0f));
    EXPECT_EQ(game->getShotCount(), shots);
    EXPECT_FALSE(game->isGamePaused());
    EXPECT_FALSE(game->getPanel()->isVisible());
    // A tap while cooling down counts as a use but does not restart the cooldown.
    engine.stepSeconds(15.0f);
    // About 1 s of the 16 is left after 15 s of play. A cooldown restarted by this tap would read
    // 16 again and break the upper bound below.
    game->skillTouchDown(button, velk::Widget::TouchEventType::ENDED);
    EXPECT_GT(game->getSkillCooldown().at(1), 0.0f);
    EXPECT_LT(game->getSkillCooldown().at(1), 1.5f);
    engine.stepSeconds(1.5f);
    EXPECT_FLOAT_EQ(game->getSkillCooldown().at(1), 0.0f);
    // 15 s and 1.5 s were stepped since the pause ended, 16.5 in all, so the play clock must have
    // run on together with the cooldown.
    EXPECT_GT(game->getPlayTime(), time + 16.0f);
}

TEST_F(GamePlayTest, TimedLevelFailsWhenTheTimeRunsOut) {
    ASSERT_NE(startGame(3), nullptr);
    ASSERT_TRUE(waitPlaying());
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_FAILING; }, 10.0f));
    // The limit is 3 s. The upper bound allows only a few frames between the limit passing and the
    // failure, and the FailDialog still has to wait for the chain to drain.
    EXPECT_GT(game->getPlayTime(), 3.0f);
    EXPECT_LT(game->getPlayTime(), 3.1f);
    EXPECT_EQ(sounds("sound/fail.mp3"), 1u);
    EXPECT_EQ(runningChild("FailDialog"), nullptr);
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_OVER; }, 60.0f));
    EXPECT_TRUE(allLinesOver(game));
    EXPECT_NE(runningChild("FailDialog"), nullptr);
}

TEST_F(GamePlayTest, ShotLimitedLevelFailsWhenTheLastShotIsLost) {
    ASSERT_NE(startGame(4), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    // Shots to the right, where no chain has arrived yet: each leaves the screen.
    for (int shot = 1; shot <= 3; ++shot) {
        EXPECT_EQ(game->getState(), STATE_PLAYING) << shot;
        tapAt(velk::Vec2(700.0f, 520.0f));
        EXPECT_EQ(game->getShotCount(), shot);
        EXPECT_EQ(game->getFlyingBallCount(), 1u);
        // The next shot waits until this ball has gone, so the count of one flying ball holds on
        // each round and the third shot is lost before the result is checked.
        ASSERT_TRUE(runUntil([this] { return game->getFlyingBallCount() == 0; }, 2.0f));
        frames(40);  // the shooter's lock
    }
    EXPECT_EQ(game->getCreatedShotBalls(), 3);
    // With the limit of 3 balls used up the shooter is not reloaded, so its current ball is null.
    // Code that reads getB1() has to allow for that.
    EXPECT_EQ(game->getEmitters().front()->getB1(), nullptr);
    // Either STATE_FAILING or STATE_OVER will do here, as the lock frames after the last shot have
    // already given the chain time to move on.
    EXPECT_NE(game->getState(), STATE_PLAYING);
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_OVER; }, 60.0f));
    EXPECT_NE(runningChild("FailDialog"), nullptr);
}

TEST_F(GamePlayTest, AShotOnTheShooterItselfFliesAlongItsAimAndEnds) {
    ASSERT_NE(startGame(7), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    Emitter* emitter = game->getEmitters().front().get();
    // Aimed away, then released exactly on the shooter (a tap there would swap its balls).
    engine.touchBegan(0, emitter->getEmitterWorldPos() + velk::Vec2(0.0f, 300.0f));
    engine.touchEnded(0, emitter->getEmitterWorldPos());
    ASSERT_EQ(game->getFlyingBallCount(), 1u);
    velk::Vec2 p = game->getFlyingBall(0).ball->getWorldPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(emitter->getEmitterRotation()));
    // A ball with a NaN position would fail every comparison with the screen's edges and might
    // never be removed, so leaving the screen is checked as well as the numbers.
    EXPECT_TRUE(runUntil([this] { return game->getFlyingBallCount() == 0; }, 3.0f));
}

TEST_F(GamePlayTest, EndlessStageUpBuildsTheNextStage) {
    ASSERT_NE(startGame(1, MODE_ENDLESS), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    EXPECT_EQ(game->getTargetScore(), tables->GetCsvsectionrandom()->Getwinscore(1));
    ASSERT_TRUE(runUntil(
        [this] {
            // The condition itself adds the points, once per check, so the wait does not depend on
            // a single addition being enough to cross the target.
            game->addScore(game->getTargetScore());
            return game->getState() == STATE_STAGE_UP;
        },
        5.0f));
    EXPECT_TRUE(game->isLocked());
    // The best stage is stored as soon as stage 1 is won, before stage 2 has been built or played.
    EXPECT_EQ(UserData::CreateInstance()->getEndlessBestLv(), 2);
    EXPECT_NE(runningChild("CompleteDialog"), nullptr);
    ASSERT_TRUE(
        runUntil([this] { return game->getLevelId() == 2 && game->getState() == STATE_PLAYING; }, 15.0f));
    EXPECT_FALSE(game->isLocked());
    EXPECT_EQ(game->getTargetScore(), tables->GetCsvsectionrandom()->Getwinscore(2));
    // A score carried over at or above the new target would win stage 2 at once.
    EXPECT_LT(game->getScore(), game->getTargetScore());
    EXPECT_FALSE(game->getLines().empty());
    EXPECT_FALSE(game->getEmitters().empty());
}

TEST_F(GamePlayTest, AnEndlessTargetCrossedWhileTheChainMovesStillAdvancesTheStage) {
    struct Case {
        const char* motion;
        std::function<void(GameLine*)> begin;
    };
    const Case cases[] = {
        // A short chain refills quickly, and the refill ends by reporting the line as pushing.
        {"refill",
         [](GameLine* line) {
             // Emptying the line first is what makes checkRollInBall() schedule a refill. The
             // assertion proves that the motion has really begun; inside a lambda a failed ASSERT
             // leaves only the lambda, not the test.
             line->clearAllBall(false);
             line->checkRollInBall();
             ASSERT_TRUE(line->isScheduled(&GameLine::startRollInBall));
         }},
        {"knock-back",
         [](GameLine* line) {
             line->addBallToRollback(line->getBalls().front(), 1);
             ASSERT_TRUE(line->isScheduled(&GameLine::hitRollback));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        ASSERT_NE(startGame(1, MODE_ENDLESS), nullptr);
        ASSERT_TRUE(waitPlaying());
        waitRolledIn();
        // This raw pointer belongs to the first stage's line. It is used only up to the schedule
        // checks, before the next stage replaces the lines.
        GameLine* line = game->getLines().front().get();
        c.begin(line);
        frames(2);
        // One addition and no wait: the stage-up has to start inside this call, even with the line
        // in motion.
        game->addScore(game->getTargetScore());
        ASSERT_EQ(game->getState(), STATE_STAGE_UP);
        // Nothing of the won stage moves on.
        for (auto callback : {&GameLine::startRollInBall, &GameLine::rollInBall, &GameLine::pushInBall,
                              &GameLine::hitRollback, &GameLine::scheduleskillRollback}) {
            EXPECT_FALSE(line->isScheduled(callback));
        }
        // The stage-up holds while the banner is up, then the next stage plays.
        bool leftEarly = false;
        ASSERT_TRUE(runUntil(
            [&] {
                // Checked on each pass of the wait, because a state that left STATE_STAGE_UP for a
                // moment under the banner would no longer show at the end.
                if (runningChild("CompleteDialog") != nullptr && game->getState() != STATE_STAGE_UP)
                    leftEarly = true;
                return game->getLevelId() == 2 && game->getState() == STATE_PLAYING;
            },
            15.0f));
        EXPECT_FALSE(leftEarly);
        EXPECT_EQ(runningChild("CompleteDialog"), nullptr);
        EXPECT_FALSE(game->isLocked());
    }
}

TEST_F(GamePlayTest, TwoLineTallyCountsTheTimeBonusOnceAndTheResultWaitsForTheLastLine) {
    UserData* user = UserData::CreateInstance();
    // These amounts match the level steps exactly, so experience stands at 0. The win's 200 stays
    // below the 300 needed, and no level-up dialog delays the result.
    for (int exp : {100, 150, 200, 250}) user->addExp(exp);  // player level 5, 300 to the next
    ASSERT_EQ(user->getLevel(), 5);
    ASSERT_NE(startGame(5, MODE_LEVEL), nullptr);  // two lines, 100 s
    ASSERT_TRUE(waitPlaying());
    ASSERT_EQ(game->getLines().size(), 2u);
    game->win();
    game->setScore(500);
    // 100 - 47.6 leaves 52.4 s, cut to 52 whole seconds at 100 points each: 5200. With the 500 set
    // above that makes 5700; a bonus paid per line would give 10900.
    game->setPlayTime(47.6f);  // 52 s left of 100
    // Two lines end their win effect one second apart; the score is final only after the second.
    game->notifyWinEnd();
    engine.stepSeconds(1.0f);
    EXPECT_FALSE(game->isResultRecorded());
    EXPECT_EQ(SectionData::CreateInstance()->getSectionPassScore(5), 0);
    EXPECT_EQ(user->getExp(), 0);
    game->notifyWinEnd();
    EXPECT_TRUE(game->isResultRecorded());
    EXPECT_EQ(SectionData::CreateInstance()->getSectionPassScore(5), 5700) << "saved before any dialog";
    ASSERT_TRUE(runUntil([this] { return runningChild("WinDialog") != nullptr; }, 15.0f));
    EXPECT_EQ(game->getScore(), 500 + 5200);
    EXPECT_EQ(SectionData::CreateInstance()->getSectionPassStar(5), 3);
    EXPECT_EQ(user->getExp(), 200);  // experience once per line
}

TEST_F(GamePlayTest, WonTimedLevelCountsTheSecondsLeftIntoTheScore) {
    UserData* user = UserData::CreateInstance();
    for (int exp : {100, 150, 200, 250}) user->addExp(exp);
    ASSERT_NE(startGame(8), nullptr);  // 100 s, one colour, every wave to clear
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    ASSERT_TRUE(playToTheEnd(60.0f));
    int secondsLeft = static_cast<int>(100.0f - game->getPlayTime());
    ASSERT_TRUE(runUntil([this] { return runningChild("WinDialog") != nullptr; }, 20.0f));
    EXPECT_EQ(game->getBonusLeft(), 0);
    EXPECT_EQ(game->getScore(), game->getFinalScore());
    // A lower bound only, since crushed balls add points of their own. The seconds are cut to a
    // whole number in the same way as the bonus, so a part of a second is not expected.
    EXPECT_GE(game->getScore(), 100 * secondsLeft);
    EXPECT_EQ(SectionData::CreateInstance()->getSectionPassScore(8), game->getScore());
    EXPECT_EQ(SectionData::CreateInstance()->getSectionPassStar(8), 3);
}

TEST_F(GamePlayTest, TheLastEndlessTargetEndsTheRunOnceAndKeepsTheBestStage) {
    // Stages are numbered from 1, so the number of table rows is also the last stage.
    int last = static_cast<int>(swCsvMgr::CreateInstance()->GetCsvsectionrandom()->GetCount());
    UserData* user = UserData::CreateInstance();
    int best = user->getEndlessBestLv();
    ASSERT_NE(startGame(last, MODE_ENDLESS), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    ASSERT_TRUE(runUntil(
        [this] {
            game->addScore(game->getTargetScore());
            return game->getState() == STATE_OVER;
        },
        5.0f));
    // An ordinary stage-up stores the number of the next stage. After the last one there is none,
    // so the stored best must not move and no CompleteDialog opens.
    EXPECT_EQ(user->getEndlessBestLv(), best);
    EXPECT_EQ(runningChild("CompleteDialog"), nullptr);
    // The chains are still rolling: more points and a ball at the hole open no second dialog.
    game->addScore(game->getTargetScore());
    game->notifyFailing(false, nullptr);
    frames(120);
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    // The children are counted by name because runningChild() would find one dialog just as well
    // when there were two.
    size_t dialogs = 0;
    for (velk::Node* child : running->getChildren()) dialogs += child->getName() == "LoseDialog" ? 1 : 0;
    EXPECT_EQ(dialogs, 1u);
    EXPECT_EQ(game->getState(), STATE_OVER);
}

TEST_F(GamePlayTest, EveryFifthEndlessStageOpensWithTheBonusPictureBeforeTheChainsStart) {
    ASSERT_NE(startGame(4, MODE_ENDLESS), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    ASSERT_TRUE(runUntil(
        [this] {
            game->addScore(game->getTargetScore());
            return game->getState() == STATE_STAGE_UP;
        },
        5.0f));
    // Waits for the stage number alone. Waiting for STATE_PLAYING too would be too late, as the
    // picture is gone by then.
    ASSERT_TRUE(runUntil([this] { return game->getLevelId() == 5; }, 15.0f));
    ASSERT_NE(game->getChildByName("bonus"), nullptr);
    EXPECT_EQ(game->getChildByName("bonus")->getLocalZOrder(), 50);
    ASSERT_FALSE(game->getLines().empty());
    // The picture waits, grows and slides away before the new chains roll in.
    engine.stepSeconds(1.0f);
    // The new lines already exist while the picture is up, but LINE_READY shows that they have not
    // started to roll.
    EXPECT_EQ(game->getLines().front()->getState(), LINE_READY);
    ASSERT_TRUE(runUntil([this] { return game->getState() == STATE_PLAYING; }, 5.0f));
    EXPECT_EQ(game->getChildByName("bonus"), nullptr);
}
