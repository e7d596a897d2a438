/*
 * Checks the achievement store: nine counters, the finished flags and the list of collected
 * rewards. Most tests put raw text under the storage keys, call init() to load it, then look at
 * the getters or at the text saved again, so the saved format is pinned along with the behaviour.
 * The key store and AchvData are shared instances; a test that plays a second app start calls
 * restartStores() and then init(). Flags and rewards meet in getAchvNeedTip(), which is true while
 * an achievement of the table is finished but not collected.
 */
#include "progress/AchvData.h"

#include "ProgressTest.h"

#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
AchvData& achv() { return *AchvData::CreateInstance(); }

class AchvDataTest : public ProgressTest {};

}  // namespace

TEST_F(AchvDataTest, CountersHaveTheirOwnKeys) {
    // The member pointers let one loop body drive all nine counters, each with the key its value
    // is expected under.
    struct Counter {
        const char* key;
        int (AchvData::*get)() const;
        void (AchvData::*set)(int);
        void (AchvData::*add)(int);
    };
    const Counter counters[] = {
        {"save_game_times", &AchvData::getGameTimes, &AchvData::setGameTimes, &AchvData::addGameTimes},
        {"save_three_star_times", &AchvData::getThreeStarTimes, &AchvData::setThreeStarTimes,
         &AchvData::addThreeStarTimes},
        {"save_fail_times", &AchvData::getFailTimes, &AchvData::setFailTimes, &AchvData::addFailTimes},
        {"save_crush_ball", &AchvData::getCrushBall, &AchvData::setCrushBall, &AchvData::addCrushBall},
        {"save_slot_times", &AchvData::getSlotTimes, &AchvData::setSlotTimes, &AchvData::addSlotTimes},
        {"save_gift_num", &AchvData::getGiftNum, &AchvData::setGiftNum, &AchvData::addGiftNum},
        {"save_special_effect_times", &AchvData::getSpecialEffTimes, &AchvData::setSpecialEffTimes,
         &AchvData::addSpecialEffTimes},
        {"save_skill_times", &AchvData::getSkillTimes, &AchvData::setSkillTimes, &AchvData::addSkillTimes},
        {"save_challenge_mode_times", &AchvData::getChallengeModeTimes, &AchvData::setChallengeModeTimes,
         &AchvData::addChallengeModeTimes},
    };
    int value = 1;
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.key);
        AchvData& a = achv();
        EXPECT_EQ((a.*c.get)(), 0);
        (a.*c.set)(value);
        (a.*c.add)(10);
        (a.*c.add)(-3);  // no sign check
        // Reading the key directly shows that the setter and both additions were stored at once.
        // The first counter goes 1, 11, 8 and the ninth ends at 16.
        EXPECT_EQ(store().getIntegerForKey(c.key), value + 7);
        ++value;
    }
    // Each key holds its own value, so no two counters share a key.
    value = 1;
    // Runs after all nine have been written with the different values 8 to 16; with a shared key
    // the earlier counter would show the later one's number.
    for (const Counter& c : counters) EXPECT_EQ((achv().*c.get)(), 7 + value++) << c.key;

    // No counter wraps into negative values.
    achv().setCrushBall(INT_MAX - 2);
    // INT_MAX - 2 plus 100 stops at INT_MAX, and below INT_MIN + 1 minus 10 stops at INT_MIN.
    achv().addCrushBall(100);
    EXPECT_EQ(achv().getCrushBall(), INT_MAX);
    achv().setFailTimes(INT_MIN + 1);
    achv().addFailTimes(-10);
    EXPECT_EQ(achv().getFailTimes(), INT_MIN);
}

TEST_F(AchvDataTest, FreshInstallHasEveryAchievementUnfinished) {
    achv().init();
    for (int id = 1; id <= 4; ++id) EXPECT_FALSE(achv().getAchvFinished(id)) << id;
    EXPECT_FALSE(achv().getAchvNeedTip());
    EXPECT_EQ(store().getStringForKey("save_achv_data"), "");  // written with the next save
    achv().setAchvFinished(2, true);
    // One change saves the whole table, unfinished achievements included, as id,flag pieces in
    // order of id.
    EXPECT_EQ(store().getStringForKey("save_achv_data"), "1,0|2,1|3,0|4,0");
}

TEST_F(AchvDataTest, FlagsLoadWhatIsSound) {
    struct Case {
        const char* stored;
        const char* expectSaved;
        // How many pieces init() must skip, with one log entry naming the key for each.
        int dropped;
    };
    // In the row with two dropped pieces, x and 0 both fail as ids, so only 3 ends up finished.
    // Achievements the stored text does not mention are saved as unfinished.
    const Case cases[] = {
        {"1,1|2,0|3,1", "1,1|2,0|3,1|4,0", 0},
        {"2,7|", "1,0|2,1|3,0|4,0", 0},  // any non-zero second number is finished
        {"1,1||3,1", "1,1|2,0|3,1|4,0", 0},
        {"1|2,1", "1,0|2,1|3,0|4,0", 1},        // fewer than two numbers
        {"x,1|0,1|3,1", "1,0|2,0|3,1|4,0", 2},  // no achievement id
        {"9,1|1,1", "1,1|2,0|3,0|4,0|9,1", 0},  // ids beyond the table stay
        {"1,1|1,0", "1,0|2,0|3,0|4,0", 0},      // the later piece wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The new store and the restart come before the text is set, so a case cannot load flags
        // left by the one before.
        store().openInMemory();
        restartStores();
        store().setStringForKey("save_achv_data", c.stored);
        // Has to exist before init(), which is when the skipped pieces are logged.
        velk::LogCapture log;
        achv().init();
        EXPECT_EQ(log.count("save_achv_data"), static_cast<size_t>(c.dropped));
        // Loading does not write the list back, so the save is asked for before the text is
        // compared.
        achv().saveAchvList();
        EXPECT_EQ(store().getStringForKey("save_achv_data"), c.expectSaved);
    }
}

TEST_F(AchvDataTest, FinishedAndCollected) {
    achv().init();
    achv().setAchvFinished(77, true);  // not in the map: nothing
    EXPECT_FALSE(achv().getAchvFinished(77));
    EXPECT_FALSE(achv().getAchvNeedTip());

    achv().setAchvFinished(3, true);
    EXPECT_TRUE(achv().getAchvNeedTip());
    achv().setRewardedAchv(3, true);
    // Collecting the same reward twice must not store it twice: the list is "3", not "3|3".
    achv().setRewardedAchv(3, true);
    EXPECT_EQ(store().getStringForKey("save_rewarded_achv_list"), "3");
    EXPECT_FALSE(achv().getAchvNeedTip());
    achv().setAchvFinished(1, true);
    EXPECT_TRUE(achv().getAchvNeedTip());
    achv().setRewardedAchv(1, true);
    // Rewards are kept in the order they were collected, unlike the flags, which are saved by id.
    EXPECT_EQ(store().getStringForKey("save_rewarded_achv_list"), "3|1");
    achv().setRewardedAchv(3, false);
    EXPECT_FALSE(achv().getRewardedAchv(3));
    EXPECT_TRUE(achv().getRewardedAchv(1));
    EXPECT_EQ(store().getStringForKey("save_rewarded_achv_list"), "1");

    // Nothing is saved explicitly before this restart, so the checks below hold only if each
    // setter has already stored its change.
    restartStores();
    achv().init();
    EXPECT_TRUE(achv().getAchvFinished(1));
    EXPECT_TRUE(achv().getAchvFinished(3));
    EXPECT_TRUE(achv().getRewardedAchv(1));
    EXPECT_TRUE(achv().getAchvNeedTip());  // 3 finished, no longer collected
}

TEST_F(AchvDataTest, OnlyAchievementsOfTheTableRaiseTheNotice) {
    // Flags kept for ids the table no longer has cannot be collected from any screen.
    struct Case {
        const char* stored;
        const char* rewarded;
        bool tip;
    };
    // The table's ids are 1 to 4. Neither 9 nor 0 is among them, so those rows raise no notice; 2
    // raises it until it is in the rewarded list.
    const Case cases[] = {
        {"9,1", "", false},
        {"9,1|0,1", "", false},
        {"9,1|2,1", "", true},
        {"9,1|2,1", "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " collected " + c.rewarded);
        store().openInMemory();
        restartStores();
        store().setStringForKey("save_achv_data", c.stored);
        store().setStringForKey("save_rewarded_achv_list", c.rewarded);
        achv().init();
        EXPECT_EQ(achv().getAchvNeedTip(), c.tip);
        EXPECT_EQ(achv().getAchvFinished(9), true);  // the flag itself is kept as stored
    }
}
