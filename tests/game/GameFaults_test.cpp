// What a level must not fall into: paying for a level that cannot be shown, starting without
// an aim card, a revive with nothing to push back, a failing level coming back to life, and a
// shot-limited tally with more shots spent than allowed.

#include "GameTest.h"
#include "config/swCsvMgr.h"
#include "progress/AchvData.h"
#include "progress/UserData.h"

#include "engine/assets/LayoutReader.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

class GameFaultsTest : public GameTest {
protected:
    // Puts a file below the test's table folder, making the folders on the way. The unnamed stream
    // is closed at the end of its statement, so the text is on disk before the cache is cleared.
    // Without the clearing, a layout read earlier could still be served in place of the new text.
    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(tableFolder) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        velk::LayoutReader::clearCache();
    }
};

TEST_F(GameFaultsTest, ALevelWithoutItsLayoutIsNotBuiltAndCostsNothing) {
    writeFile("UI/GameScene.json", "not a layout");
    UserData* user = UserData::CreateInstance();
    user->addGold(1000);
    velk::LogCapture log;
    EXPECT_EQ(GameScene::createScene(7, MODE_LEVEL, {1, 3}, {0, 0}), nullptr);
    // The request comes with extras that would be charged for, so the full 1000 shows that the
    // layout is checked before any gold is taken.
    EXPECT_EQ(user->getGold(), 1000);
    EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::Event, "Specialeffect"), 0u);
    // The message names the layout by its .csb path, although the file spoilt above ends in .json.
    EXPECT_TRUE(log.contains("UI/GameScene.csb"));
}

TEST_F(GameFaultsTest, ALevelOrStageTheTablesDoNotHaveIsNotBuiltAndCostsNothing) {
    UserData* user = UserData::CreateInstance();
    user->addGold(1000);
    const int stages = static_cast<int>(swCsvMgr::CreateInstance()->GetCsvsectionrandom()->GetCount());
    // Levels missing from the tables, level 0 among them, and for the endless mode the number just
    // past the last stage, taken from the table itself so that it follows changes there.
    for (auto [level, mode] : {std::pair{9, MODE_LEVEL}, std::pair{0, MODE_LEVEL},
                               std::pair{9999, MODE_LEVEL}, std::pair{stages + 1, MODE_ENDLESS}}) {
        // A new capture for each pair, so a message from an earlier pair cannot satisfy the check
        // for a later one.
        velk::LogCapture log;
        EXPECT_EQ(GameScene::createScene(level, mode, {1}, {0, 0}), nullptr) << level;
        EXPECT_TRUE(log.contains("not started")) << level;
    }
    EXPECT_EQ(user->getGold(), 1000);
    EXPECT_EQ(AchvData::CreateInstance()->getGameTimes(), 0);
}

TEST_F(GameFaultsTest, ALevelWithEveryBallGoneAndItsAimUnmetIsLost) {
    // Level 1 wins at three crushed balls; its twelve leave without a crush.
    setLives(5);
    ASSERT_NE(startGame(1), nullptr);
    ASSERT_TRUE(waitPlaying());
    // All balls must have been created before they are cleared; otherwise the line could still
    // bring in new ones and the level would go on.
    ASSERT_TRUE(runUntil([this] { return game->getLines().front()->isAllBallCreate(); }, 20.0f));
    for (const auto& line : game->getLines()) line->clearAllBall(false);
    ASSERT_TRUE(runUntil([this] { return runningChild("FailDialog") != nullptr; }, 5.0f));
    EXPECT_EQ(game->getState(), STATE_OVER);
    // Losing costs one life, 5 down to 4, and the sound and the event below must each come exactly
    // once.
    EXPECT_EQ(UserData::CreateInstance()->getLove(), 4);
    EXPECT_EQ(sounds("sound/fail.mp3"), 1u);
    EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::FailLevel, "failLevel", "lv1"), 1u);
}

TEST_F(GameFaultsTest, WithoutTheAimCardTheLinesStartAtOnce) {
    writeFile("UI/AimDialog.json", "not a layout");
    velk::LogCapture log;
    ASSERT_NE(startGame(7), nullptr);
    EXPECT_TRUE(waitPlaying(2.0f));
    // The comparison relies on the order of the line states, where those after LINE_READY belong
    // to a line that has started.
    EXPECT_GT(game->getLines().front()->getState(), LINE_READY);
}

TEST_F(GameFaultsTest, AReviveWithNothingToPushBackFailsAtOnce) {
    UserData::CreateInstance()->addGold(1000);
    // The 6 in the list is what arms the revive; in the tests here that start without it, the
    // first failure leads straight to STATE_FAILING.
    ASSERT_NE(startGame(3, MODE_LEVEL, {6}), nullptr);
    ASSERT_TRUE(waitPlaying());
    // Empties the lines, so the armed revive finds no ball to move and cannot save the level. It
    // must not stay armed either.
    for (const auto& line : game->getLines()) line->clearAllBall(false);
    game->notifyFailing(false, nullptr);
    EXPECT_EQ(game->getState(), STATE_FAILING);
    EXPECT_FALSE(game->isRelifeArmed());
}

TEST_F(GameFaultsTest, RepeatedFailuresDuringARevivePushBackOnce) {
    UserData::CreateInstance()->addGold(1000);
    ASSERT_NE(startGame(7, MODE_LEVEL, {6}), nullptr);
    ASSERT_TRUE(waitPlaying());
    // The revive needs balls on the line to push back. With an empty line it would fail at once.
    waitRolledIn();
    for (int i = 0; i < 5; ++i) game->notifyFailing(false, nullptr);
    EXPECT_EQ(game->getState(), STATE_PLAYING);
    // Five reports without a frame in between, as when several balls arrive together, lead to one
    // rollback. Its progress is still 0 because no frame has moved it.
    ASSERT_EQ(game->getLines().front()->getRollbacks().size(), 1u);
    EXPECT_EQ(game->getLines().front()->getRollbacks().front().done, 0);
    // Lets the rollback advance a little. Had the next report started it again, its progress would
    // be back at 0.
    frames(3);
    game->notifyFailing(false, nullptr);
    EXPECT_GT(game->getLines().front()->getRollbacks().front().done, 0);  // not restarted
}

TEST_F(GameFaultsTest, AFailingLevelStaysFailingWhenALineReportsRollingIn) {
    ASSERT_NE(startGame(7), nullptr);
    ASSERT_TRUE(waitPlaying());
    game->notifyFailing(false, nullptr);
    ASSERT_EQ(game->getState(), STATE_FAILING);
    // Both reports come from lines that are still moving, and neither may put the level back into
    // play.
    game->notifyPushing();
    game->notifyStartRollIn();
    EXPECT_EQ(game->getState(), STATE_FAILING);
}

TEST_F(GameFaultsTest, MoreShotsThanTheLimitLeaveNoBonusAndTheTallyEnds) {
    for (int exp : {100, 150, 200, 250, 300, 350, 400}) UserData::CreateInstance()->addExp(exp);
    ASSERT_NE(startGame(4), nullptr);  // win type 12, 3 shots
    ASSERT_TRUE(waitPlaying());
    game->win();
    // Five shots against a limit of three would leave -2. That has to count as no bonus: a tally
    // counting down from a negative number might never reach its end.
    game->setShotCount(5);
    game->setScore(200);
    game->notifyWinEnd();
    ASSERT_TRUE(runUntil([this] { return runningChild("WinDialog") != nullptr; }, 10.0f));
    // The score is the 200 set above, with nothing added or taken away for the two shots too many.
    EXPECT_EQ(game->getScore(), 200);
    EXPECT_EQ(game->getBonusLeft(), 0);
}

TEST_F(GameFaultsTest, AReviveStoppedByTheRollbackSkillNoLongerHidesFailures) {
    UserData::CreateInstance()->addGold(1000);
    ASSERT_NE(startGame(7, MODE_LEVEL, {6}), nullptr);
    ASSERT_TRUE(waitPlaying());
    waitRolledIn();
    GameLine* line = game->getLines().front().get();
    game->notifyFailing(false, nullptr);
    // The failure was absorbed by the revive, which now pushes the line back through hitRollback.
    ASSERT_TRUE(line->isScheduled(&GameLine::hitRollback));
    // The skill takes over the push back; the revive's own knock-back is left suspended.
    line->skillRollback();
    // Waits for the skill's own push back to finish. The revive's callback must not start up again
    // after it, yet the revive still counts as armed because it never reached its end.
    ASSERT_TRUE(runUntil([line] { return !line->isScheduled(&GameLine::scheduleskillRollback); }, 10.0f));
    ASSERT_FALSE(line->isScheduled(&GameLine::hitRollback));
    ASSERT_TRUE(game->isRelifeArmed());
    // The still-armed revive is used by the next failure, and the one after ends the level.
    game->notifyFailing(false, nullptr);
    EXPECT_TRUE(line->isScheduled(&GameLine::hitRollback));
    // This time the push back runs to its end, and that is what disarms the revive, so the next
    // failure is final.
    ASSERT_TRUE(runUntil([this] { return !game->isRelifeArmed(); }, 10.0f));
    game->notifyFailing(false, nullptr);
    EXPECT_EQ(game->getState(), STATE_FAILING);
}
