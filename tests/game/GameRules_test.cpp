// The numbers of the level screen: score count-up, time formats, stars, star bar, cooldowns,
// skill strengths, and what a level costs on entry.

#include "GameTest.h"
#include "config/swCsvMgr.h"
#include "progress/AchvData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"
#include "engine/ui/ProgressTimer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

// The step depends on the points still missing, not on the score already shown. From 95 missing it
// takes 30, which leaves 65, then 20, 13, 10, 6, 3 and 3. Those seven steps make 85, and the last
// ten points go one at a time.
TEST(GameRulesTest, ScoreDisplayClimbsInShrinkingStepsAfter95Points) {
    std::vector<int> steps;
    int shown = 0;
    // A step of 0 ends the loop, so scoreDisplayStep must answer 0 for nothing missing and
    // something above 0 before that, or this test would hang.
    while (int step = GameScene::scoreDisplayStep(95 - shown)) {
        steps.push_back(step);
        shown += step;
    }
    std::vector<int> expected{30, 20, 13, 10, 6, 3, 3};
    expected.insert(expected.end(), 10, 1);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(shown, 95);
}

TEST(GameRulesTest, MinutesAndSecondsAlwaysShowTwoDigitsEach) {
    struct Case {
        int seconds;
        const char* text;
    };
    // A negative time reads as zero instead of showing a minus sign. 754 seconds is 12 * 60 + 34,
    // hence 12:34.
    for (const Case& c : {Case{0, "00:00"}, Case{5, "00:05"}, Case{65, "01:05"}, Case{90, "01:30"},
                          Case{600, "10:00"}, Case{754, "12:34"}, Case{-3, "00:00"}}) {
        EXPECT_EQ(GameScene::formatMinutesSeconds(c.seconds), c.text) << c.seconds;
    }
}

TEST(GameRulesTest, StarsCountTheThresholdsReached) {
    const std::vector<int> t{1000, 2000, 3000};
    struct Case {
        int score;
        int stars;
    };
    // A threshold counts as soon as it is equalled: 1000 already gives the first star, and scores
    // beyond the last threshold stay at three.
    for (const Case& c : {Case{900, 0}, Case{1000, 1}, Case{2500, 2}, Case{3000, 3}, Case{9000, 3}}) {
        EXPECT_EQ(LevelResult::starsForScore(t, c.score), c.stars) << c.score;
    }
    // With no thresholds there is nothing to reach, so even a high score earns no star.
    EXPECT_EQ(LevelResult::starsForScore({}, 5000), 0);
}

TEST(GameRulesTest, SkillListEntriesClampToTheList) {
    struct Case {
        std::vector<int> list;
        int index;
        int value;
    };
    // An index below the list takes the first entry and one past its end takes the last, so index
    // 4 of three entries gives 3. An empty list has no entry to clamp to and answers 0.
    for (const Case& c : {Case{{}, 1, 0}, Case{{5}, -1, 5}, Case{{5}, 9, 5}, Case{{1, 2, 3}, 0, 1},
                          Case{{1, 2, 3}, 1, 2}, Case{{1, 2, 3}, 4, 3}, Case{{1, 2, 3}, -1, 1}}) {
        EXPECT_EQ(swCsvskill::entryAt(c.list, c.index), c.value) << c.index;
    }
}

class GameSetupTest : public GameTest {};

TEST_F(GameSetupTest, StarBarIsFullAtTheTopScoreOverFourFifths) {
    ASSERT_NE(startGame(6), nullptr);
    velk::ProgressTimer* bar = game->getStarBar();
    ASSERT_NE(bar, nullptr);
    float width = bar->getContentSize().width;
    // The top threshold of level 6 is 3000 and sits at 0.8 of the bar, so a full bar stands for
    // 3000 / 0.8 = 3750 points. The lower markers are their thresholds over that same 3750.
    const float fractions[] = {1000.0f / 3750.0f, 2000.0f / 3750.0f, 0.8f};
    for (int i = 1; i <= 3; ++i) {
        velk::Node* marker = bar->getChildByTag(i);
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_NEAR(marker->getPositionX() / width, fractions[i - 1], 1e-4) << i;
    }
    // The bar follows the score on display, so setting that and refreshing is enough. At 2000 the
    // second star is just reached and gains its "full" child, while the third stays without one.
    game->setShownScore(2000);
    game->updataStarAndPro();
    EXPECT_NEAR(bar->getPercentage(), 2000.0f / 3750.0f * 100.0f, 1e-3);
    EXPECT_NE(bar->getChildByTag(2)->getChildByName("full"), nullptr);
    EXPECT_EQ(bar->getChildByTag(3)->getChildByName("full"), nullptr);
}

TEST_F(GameSetupTest, TimedAimStartsAtTheLimitWithThePropBonus) {
    ASSERT_NE(startGame(6, MODE_LEVEL, {5}), nullptr);
    // The limit is the level's 60 seconds plus the bonus of prop 5. The text 01:10 also pins that
    // bonus to 10.
    EXPECT_EQ(game->aimLimit(), 60 + swCsvMgr::CreateInstance()->GetCsveffect()->Getnum(5));
    EXPECT_EQ(game->aimText(), "01:10");
    game->setPlayTime(47.6f);
    // 70 - 47.6 leaves 22.4 seconds, shown as 22. Cutting the played time to 47 before subtracting
    // would show 23.
    EXPECT_EQ(game->aimText(), "00:22");
}

TEST_F(GameSetupTest, CrushAimCountsUpToTheAimAndNoFurther) {
    ASSERT_NE(startGame(1), nullptr);  // an aim of crushing any balls
    const int aim = swCsvMgr::CreateInstance()->GetCsvsection()->Getwinnum(1);
    // With an aim of 1, the case one short of the aim would merely repeat the case of nothing
    // crushed.
    ASSERT_GT(aim, 1);
    int crushed = 0;
    for (const auto& [count, shown] : {std::pair{0, 0}, {aim - 1, aim - 1}, {aim, aim}, {aim + 3, aim}}) {
        // The count carries over between cases, so a case adds just the difference. For an aim of
        // 3 the totals are 0, 2, 3 and 6, and the last one still reads 3/3.
        for (; crushed < count; ++crushed) game->notifyAddCrushBall(nullptr);
        EXPECT_EQ(game->aimText(), std::to_string(shown) + "/" + std::to_string(aim)) << count;
    }
}

TEST_F(GameSetupTest, CooldownIsTheEntryAtTheSkillLevelLessProp2) {
    SkillData* skills = SkillData::CreateInstance();
    ASSERT_NE(startGame(7, MODE_LEVEL, {2}, {1, 0}), nullptr);
    int bonus = swCsvMgr::CreateInstance()->GetCsveffect()->Getnum(2);
    // Skill 1 cools down 25|25|25|25|25|21|17 by level, counted from 0.
    struct Case {
        int level;
        int cooldown;
    };
    // Levels outside the list clamp to its ends: 9 takes the last entry, 17, and -2 the first, 25.
    // The level changes after the game has started, so the cooldown has to be worked out when
    // asked for.
    for (const Case& c : {Case{0, 25}, Case{5, 21}, Case{6, 17}, Case{9, 17}, Case{-2, 25}}) {
        skills->setSkillLevel(1, c.level);
        EXPECT_FLOAT_EQ(game->effectiveCooldown(1), static_cast<float>(c.cooldown - bonus)) << c.level;
    }
}

TEST_F(GameSetupTest, PropsArePaidAndCountedOnEntry) {
    struct Case {
        std::vector<int> effects;
        int gold;
        int goldAfter;
        int events;
        int specialTimes;
    };
    // Prices: 1 costs 100, 3 costs 150, 6 costs 250; a price the player cannot pay is skipped.
    for (const Case& c :
         {Case{{}, 1000, 1000, 0, 0}, Case{{1, 3, 6}, 1000, 500, 1, 3}, Case{{1, 3, 6}, 120, 20, 1, 3}}) {
        // Gold, achievements and task flags outlive a level, so without a fresh profile and a
        // cleared recorder the later cases would add to the earlier ones.
        freshProfile();
        analytics->clear();
        UserData::CreateInstance()->addGold(static_cast<unsigned>(c.gold));
        ASSERT_NE(startGame(7, MODE_LEVEL, c.effects), nullptr);
        // With 1000 gold the three props cost 500. With 120 the first is paid, leaving 20, and the
        // other two are skipped.
        EXPECT_EQ(UserData::CreateInstance()->getGold(), c.goldAfter) << c.gold;
        EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::Event, "Specialeffect"),
                  static_cast<size_t>(c.events));
        // The counter follows the props chosen, not those paid for: three are counted even when
        // 120 gold covers one. The analytics event is sent once per entry, however many props
        // there are.
        EXPECT_EQ(AchvData::CreateInstance()->getSpecialEffTimes(), c.specialTimes);
        EXPECT_EQ(TaskData::CreateInstance()->getSpecialEffect(), !c.effects.empty());
        EXPECT_EQ(AchvData::CreateInstance()->getGameTimes(), 1);
    }
}

TEST_F(GameSetupTest, LevelBuildsItsLinesAndShootersFromTheTable) {
    ASSERT_NE(startGame(5), nullptr);
    // Level 5 names two path files, which give two lines, and four shooter numbers, which are read
    // as two x, y pairs.
    EXPECT_EQ(game->getLines().size(), 2u);
    ASSERT_EQ(game->getEmitters().size(), 2u);
    EXPECT_EQ(game->getEmitters()[0]->getPosition(), velk::Vec2(180.0f, 300.0f));
    EXPECT_EQ(game->getEmitters()[1]->getPosition(), velk::Vec2(540.0f, 300.0f));
    EXPECT_EQ(game->getCreatedShotBalls(), 4);  // two balls each
    EXPECT_EQ(game->getState(), STATE_PREPARED);
    EXPECT_EQ(game->getName(), "GameScene");
    // Touches at exactly half the window drive the first shooter.
    EXPECT_EQ(game->getEmitterIndex(velk::Vec2(360.0f, 100.0f)), 0);
    EXPECT_EQ(game->getEmitterIndex(velk::Vec2(361.0f, 100.0f)), 1);
}

TEST_F(GameSetupTest, RandomShooterBallsRepeatAColourAtMostFourTimes) {
    ASSERT_NE(startGame(7), nullptr);  // 40 balls a chain, none created yet
    ASSERT_FALSE(game->isNeedAssignShootBall());
    int run = 0, last = 0, longest = 0;
    for (int i = 0; i < 400; ++i) {
        velk::RefPtr<Ball> ball(game->getRandomEmitterBall());
        ASSERT_TRUE(ball);
        EXPECT_GE(ball->getType(), 1);
        EXPECT_LE(ball->getType(), 3);
        // No ball has type 0, the starting value of last, so the first ball begins a run of 1.
        run = ball->getType() == last ? run + 1 : 1;
        last = ball->getType();
        longest = std::max(longest, run);
    }
    // With three colours drawn freely, 400 balls would almost surely hold a run of five, so the
    // loop is long enough to show that the limit works.
    EXPECT_LE(longest, 4);
    EXPECT_EQ(game->getCreatedShotBalls(), 2 + 400);
}
