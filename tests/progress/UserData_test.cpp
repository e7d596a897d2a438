/*
 * Tests the player's saved progress: amounts, lives, experience, level, settings and the daily
 * login count. The getters follow the store directly, so a test can change a key and see it at
 * once without a restart. Starting the game is simulated by fixing the clock and calling init(),
 * which compares the last login with the current local date and may reset the daily tasks. Many
 * tests walk a table of cases, and each case sets the keys it depends on before it acts.
 */
#include "progress/UserData.h"

#include "ProgressTest.h"
#include "progress/StoreCodec.h"
#include "progress/TaskData.h"

#include "engine/services/Clock.h"
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
UserData& user() { return *UserData::CreateInstance(); }

class UserDataTest : public ProgressTest {};

}  // namespace

TEST_F(UserDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(user().getGold(), 0);
    EXPECT_EQ(user().getLove(), 5);
    EXPECT_EQ(user().getLoveReciveTime(), 0);
    EXPECT_EQ(user().getExp(), 0);
    EXPECT_EQ(user().getLevel(), 1);
    EXPECT_EQ(user().getTwistedeggs(), 0);
    EXPECT_EQ(user().getUpgradecard(), 0);
    EXPECT_EQ(user().getLastLoginTime(), 0);
    EXPECT_EQ(user().getLoginDay(), 0);
    EXPECT_EQ(user().getConnectedLoginDay(), 0);
    EXPECT_FALSE(user().getSignReward());
    EXPECT_EQ(user().getVideoReciveTime(), 0);
    EXPECT_EQ(user().getEndlessBestLv(), 0);
    EXPECT_EQ(user().getFailTime(), 0);
    EXPECT_TRUE(user().getLevel3NeedTeach());
    EXPECT_TRUE(user().getLevel6NeedTeach());
    EXPECT_TRUE(user().getSoundSwitch());
    // Five lives is the cap, so a new player has nothing to refill.
    EXPECT_FALSE(user().needAutoCollectLove());
    EXPECT_EQ(user().reopenRequest, 0);
    EXPECT_EQ(user().newChapter, 0);
    // The highest level comes from the test level table, which ends at 4.
    EXPECT_EQ(user().getMaxLevel(), 4);
}

TEST_F(UserDataTest, EveryValueIsWrittenThroughToItsKey) {
    user().addGold(12);
    user().addTwistedeggs(3);
    user().addUpgradecard(2);
    user().setVideoReciveTime(1000);
    user().setEndlessBestLv(7);
    user().setFailTime(2);
    // Added to the 2 set above, this gives the 5 expected in the store and after the restart.
    user().addFailTime(3);
    user().setLevel3NeedTeach(false);
    user().setLevel6NeedTeach(false);
    user().setSoundSwitch(false);
    user().setSignReward(true);
    user().setLastLoginTime(99);
    user().addLoginDay(4);
    // Zero and negative day counts are ignored, so the total stays at 4.
    user().addLoginDay(0);
    user().addLoginDay(-3);
    user().setConnectedLoginDay(6);
    // Unlike the total of login days, the consecutive count accepts a negative step: 6 - 2 = 4.
    user().addConnectedLoginDay(-2);
    user().setLoveReciveTime(4242);
    user().reopenRequest = 17;
    user().newChapter = 3;

    EXPECT_EQ(store().getIntegerForKey("save_gold"), 12);
    EXPECT_EQ(store().getIntegerForKey("save_twistedeggs"), 3);
    EXPECT_EQ(store().getIntegerForKey("save_upgradecard"), 2);
    EXPECT_EQ(store().getIntegerForKey("save_video_recive_time"), 1000);
    EXPECT_EQ(store().getIntegerForKey("save_endless_best_lv"), 7);
    EXPECT_EQ(store().getIntegerForKey("save_fail_time"), 5);
    // The fallback is the opposite of the expected value, so a switch that was never written would
    // fail here.
    EXPECT_FALSE(store().getBoolForKey("save_level3_teach", true));
    EXPECT_FALSE(store().getBoolForKey("save_level6_teach", true));
    EXPECT_FALSE(store().getBoolForKey("sound_switch", true));
    EXPECT_TRUE(store().getBoolForKey("save_sign_reward"));
    EXPECT_EQ(store().getIntegerForKey("last_login_time"), 99);
    EXPECT_EQ(store().getIntegerForKey("save_login_day"), 4);
    EXPECT_EQ(store().getIntegerForKey("save_connected_day"), 4);
    EXPECT_EQ(store().getIntegerForKey("save_love_recive_time"), 4242);

    // A restart reads the same values, and the two transient fields start at 0 again.
    restartStores();
    EXPECT_EQ(user().getGold(), 12);
    EXPECT_FALSE(user().getSoundSwitch());
    EXPECT_EQ(user().getFailTime(), 5);
    EXPECT_EQ(user().reopenRequest, 0);
    EXPECT_EQ(user().newChapter, 0);
}

TEST_F(UserDataTest, AmountsAddHaveAndUse) {
    // Pointers to member functions let one set of checks run over all three amounts; a new amount
    // with the same four methods needs just another row.
    struct Amount {
        const char* key;
        int (UserData::*get)() const;
        void (UserData::*add)(unsigned);
        bool (UserData::*has)(unsigned) const;
        void (UserData::*use)(unsigned);
    };
    const Amount amounts[] = {
        {"save_gold", &UserData::getGold, &UserData::addGold, &UserData::hasGold, &UserData::useGold},
        {"save_twistedeggs", &UserData::getTwistedeggs, &UserData::addTwistedeggs, &UserData::hasTwistedeggs,
         &UserData::useTwistedeggs},
        {"save_upgradecard", &UserData::getUpgradecard, &UserData::addUpgradecard, &UserData::hasUpgradecard,
         &UserData::useUpgradecard},
    };
    for (const Amount& a : amounts) {
        SCOPED_TRACE(a.key);
        UserData& u = user();
        // Written behind the object's back: the methods below must work from the stored value and
        // not from a copy of their own.
        store().setIntegerForKey(a.key, 0);
        (u.*a.add)(100);
        EXPECT_EQ((u.*a.get)(), 100);
        EXPECT_TRUE((u.*a.has)(100));
        EXPECT_FALSE((u.*a.has)(101));
        (u.*a.use)(101);  // more than held: nothing happens
        EXPECT_EQ((u.*a.get)(), 100);
        (u.*a.use)(40);
        EXPECT_EQ((u.*a.get)(), 60);
        (u.*a.use)(60);
        EXPECT_EQ((u.*a.get)(), 0);

        // Adding never wraps into a negative amount.
        store().setIntegerForKey(a.key, INT_MAX - 5);
        (u.*a.add)(10);
        EXPECT_EQ((u.*a.get)(), INT_MAX);
        (u.*a.add)(UINT_MAX);
        // UINT_MAX turned into an int would be -1 and would take one away, so the sum has to be
        // made in a wider type before it is limited.
        EXPECT_EQ((u.*a.get)(), INT_MAX);
        EXPECT_FALSE((u.*a.has)(UINT_MAX));
        EXPECT_TRUE((u.*a.has)(static_cast<unsigned>(INT_MAX)));

        // A damaged negative amount pays for nothing (as unsigned it would cover any price).
        store().setIntegerForKey(a.key, -50);
        EXPECT_FALSE((u.*a.has)(1));
        // A price of 0 can be paid even with a negative amount.
        EXPECT_TRUE((u.*a.has)(0));
        (u.*a.use)(10);
        EXPECT_EQ((u.*a.get)(), -50);
    }
}

// The refill clock is set only when a use takes the lives from 5 or more to below 5. Adding stops
// at 5 but never lowers a higher count, and buying ignores the cap.
TEST_F(UserDataTest, LivesAndTheRefillClock) {
    const int64_t now = utc(2024, 3, 15, 10);
    // A value that differs from the fixed time, so that a clock that was set can be told from one
    // left alone.
    const int untouched = 111;
    enum Op { USE, ADD, BUY };
    struct Case {
        int lives;
        Op op;
        int n;
        int expectLives;
        bool clockSet;
    };
    // Using more than is left ends at 0, as in 1 - 3. A negative count is not repaired by adding:
    // -4 + 2 gives -2. Buying stops at INT_MAX instead of wrapping. Counts of zero or less change
    // nothing in any of the three operations.
    const Case cases[] = {
        {5, USE, 1, 4, true},   // first drop below the cap starts the clock
        {4, USE, 1, 3, false},  // already refilling: the clock runs on
        {0, USE, 1, 0, false},  {1, USE, 3, 0, false},
        {7, USE, 1, 6, false},  // still at or above the cap
        {7, USE, 3, 4, true},   {5, USE, 5, 0, true},
        {5, USE, 0, 5, false},  {5, USE, -2, 5, false},
        {4, ADD, 3, 5, false},  {3, ADD, 1, 4, false},
        {7, ADD, 1, 7, false},  // above the cap after a purchase: no refill
        {5, ADD, 1, 5, false},  {3, ADD, 0, 3, false},
        {3, ADD, -1, 3, false}, {-4, ADD, 2, -2, false},
        {5, BUY, 5, 10, false}, {2, BUY, 1, 3, false},
        {5, BUY, -1, 5, false}, {INT_MAX - 1, BUY, 5, INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lives " + std::to_string(c.lives) + " op " + std::to_string(c.op) + " n " +
                     std::to_string(c.n));
        velk::Clock::getInstance().setFixedTime(now);
        store().setIntegerForKey("save_love", c.lives);
        // Put back for each case, as an earlier one may have set the clock.
        user().setLoveReciveTime(untouched);
        if (c.op == USE) user().useLove(c.n);
        if (c.op == ADD) user().addLove(c.n);
        if (c.op == BUY) user().addLoveWithOutLimit(c.n);
        EXPECT_EQ(user().getLove(), c.expectLives);
        EXPECT_EQ(user().getLoveReciveTime(), c.clockSet ? static_cast<int>(now) : untouched);
        // Refilling is due exactly while there are fewer than 5 lives, whichever operation led
        // there.
        EXPECT_EQ(user().needAutoCollectLove(), c.expectLives < 5);
    }
}

TEST_F(UserDataTest, HasLoveComparesWithTheCount) {
    store().setIntegerForKey("save_love", 2);
    EXPECT_TRUE(user().hasLove(2));
    EXPECT_TRUE(user().hasLove(0));
    // The comparison is signed; as unsigned, -1 would be a huge number and the answer would be no.
    EXPECT_TRUE(user().hasLove(-1));
    EXPECT_FALSE(user().hasLove(3));
}

TEST_F(UserDataTest, AddExpGainsAtMostOneLevelPerCallAndCapsAtTheTop) {
    // Levels 1 to 4 need 100, 50, 200 and 500; 4 is the maximum.
    struct Case {
        int level, exp, n;
        int expectLevel, expectExp;
    };
    // In the first row 90 + 250 = 340, less the 100 that level 1 needs, leaves 240 at level 2.
    // That would pay for level 2 as well, but a call gives one level at most. Meeting the need
    // exactly is enough: 199 + 1 at level 3 reaches level 4 with 0 left.
    const Case cases[] = {
        {1, 90, 250, 2, 240},  // surplus stays, even though level 2 needs only 50
        {1, 0, 99, 1, 99},
        {1, 0, 100, 2, 0},
        {2, 0, 1000, 3, 950},
        {3, 199, 1, 4, 0},
        {4, 0, 10000, 4, 500},  // top level: capped at its need
        {4, 500, 1, 4, 500},
        {4, 20, 30, 4, 50},
        {7, 0, 10, 7, 0},  // beyond the table: no row needs 0
        {3, 150, 0, 3, 150},
        {3, 150, -5, 3, 150},
        {1, INT_MAX - 10, 100, 2, INT_MAX - 100},  // saturates before paying the need
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " exp " + std::to_string(c.exp) + " n " +
                     std::to_string(c.n));
        // Level and experience are set straight in the store, so a case can start from states that
        // play would not reach, such as level 7.
        store().setIntegerForKey("save_cur_level", c.level);
        store().setIntegerForKey("save_cur_exp", c.exp);
        user().addExp(c.n);
        EXPECT_EQ(user().getLevel(), c.expectLevel);
        EXPECT_EQ(user().getExp(), c.expectExp);
    }
}

TEST_F(UserDataTest, AddExpOnALevelWithoutARowNeedsNothing) {
    // Level 2 has no row, so its need reads as 0: one point is enough to move up, and 1 - 0 leaves
    // that point in place.
    writeTable("level", {"1,100,,,1", "3,200,,,0", "4,500,,,0"});
    store().setIntegerForKey("save_cur_level", 2);
    user().addExp(1);
    EXPECT_EQ(user().getLevel(), 3);
    EXPECT_EQ(user().getExp(), 1);
}

TEST_F(UserDataTest, AddLevelStopsOnlyAtTheMaximum) {
    user().addLevel(0);
    user().addLevel(-1);
    EXPECT_EQ(user().getLevel(), 1);
    user().addLevel(2);
    EXPECT_EQ(user().getLevel(), 3);
    // The limit is checked against the current level and not the sum: 3 is below 4, so 3 + 5 = 8
    // goes through. At 8 the next call is refused.
    user().addLevel(5);  // the sum is not clamped
    EXPECT_EQ(user().getLevel(), 8);
    user().addLevel(1);
    EXPECT_EQ(user().getLevel(), 8);
}

TEST_F(UserDataTest, MonthKinds) {
    // The range runs one past each end of the year: 0 and 13 are neither kind, and neither is
    // February.
    for (int month = 0; month <= 13; ++month) {
        const bool big =
            month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12;
        const bool small = month == 4 || month == 6 || month == 9 || month == 11;
        EXPECT_EQ(UserData::isBigMonth(month), big) << month;
        EXPECT_EQ(UserData::isSmallMonth(month), small) << month;
    }
}

// With no stored login time, init() counts day one and starts a run of 1 without comparing dates.
TEST_F(UserDataTest, FirstStartEver) {
    const int64_t now = utc(2024, 3, 15, 9);
    velk::Clock::getInstance().setFixedTime(now);
    // Set before init() so that a reset of the tasks would show up as 0.
    TaskData::CreateInstance()->setCompleteTimes(2);
    user().setSignReward(true);
    user().init();
    EXPECT_EQ(user().getLastLoginTime(), static_cast<int>(now));
    EXPECT_EQ(user().getLoginDay(), 1);
    EXPECT_EQ(user().getConnectedLoginDay(), 1);
    EXPECT_FALSE(user().getSignReward());
    EXPECT_EQ(TaskData::CreateInstance()->getCompleteTimes(), 2);  // no task reset on the first start
}

namespace {

// One pair of starts, with what the second one must do to the run of consecutive days and to the
// daily state.
struct LoginCase {
    const char* what;
    int64_t last;
    int64_t now;
    int expectRun;  // from a run of 4
    // True when the two starts fall on different calendar days, even if the run is broken or the
    // clock went backwards.
    bool newDay;
};

}  // namespace

TEST_F(UserDataTest, LoginDaysAndConsecutiveDays) {
    // Dates are compared, not elapsed hours: 23:59 to 0:01 is a new day, while 8:00 to 22:00 is
    // not. A run of 4 either grows to 5, falls back to 1 or stays at 4 on the same day. The year
    // counts too, so 31 December 2022 to 1 January 2024 breaks the run. 28 February and 1 March
    // count as adjacent in both 2023 and 2024.
    const LoginCase cases[] = {
        {"same day, later", utc(2024, 3, 15, 8), utc(2024, 3, 15, 22), 4, false},
        {"next day", utc(2024, 3, 14, 23, 59), utc(2024, 3, 15, 0, 1), 5, true},
        {"a day skipped", utc(2024, 3, 13), utc(2024, 3, 15), 1, true},
        {"31 Jan to 1 Feb", utc(2024, 1, 31), utc(2024, 2, 1), 5, true},
        {"30 Jan to 1 Feb", utc(2024, 1, 30), utc(2024, 2, 1), 1, true},
        {"31 Mar to 1 Apr", utc(2024, 3, 31), utc(2024, 4, 1), 5, true},
        {"30 Apr to 1 May", utc(2024, 4, 30), utc(2024, 5, 1), 5, true},
        {"29 Apr to 1 May", utc(2024, 4, 29), utc(2024, 5, 1), 1, true},
        {"31 Jul to 1 Aug", utc(2024, 7, 31), utc(2024, 8, 1), 5, true},
        {"30 Nov to 1 Dec", utc(2024, 11, 30), utc(2024, 12, 1), 5, true},
        {"29 Feb to 1 Mar, leap year", utc(2024, 2, 29), utc(2024, 3, 1), 5, true},
        {"28 Feb to 1 Mar, leap year", utc(2024, 2, 28), utc(2024, 3, 1), 5, true},
        {"28 Feb to 1 Mar", utc(2023, 2, 28), utc(2023, 3, 1), 5, true},
        {"27 Feb to 1 Mar", utc(2023, 2, 27), utc(2023, 3, 1), 1, true},
        {"31 Jan to 1 Mar", utc(2024, 1, 31), utc(2024, 3, 1), 1, true},
        {"31 Dec to 1 Jan", utc(2023, 12, 31, 23, 30), utc(2024, 1, 1, 0, 30), 5, true},
        {"30 Dec to 1 Jan", utc(2023, 12, 30), utc(2024, 1, 1), 1, true},
        {"31 Dec to 2 Jan", utc(2023, 12, 31), utc(2024, 1, 2), 1, true},
        {"31 Dec to 1 Jan two years on", utc(2022, 12, 31), utc(2024, 1, 1), 1, true},
        {"31 Jan to 1 Feb a year on", utc(2023, 1, 31), utc(2024, 2, 1), 1, true},
        {"same date a year on", utc(2024, 3, 15), utc(2025, 3, 15), 1, true},
        {"clock set back a day", utc(2024, 3, 16), utc(2024, 3, 15), 1, true},
        {"clock set back within the day", utc(2024, 3, 15, 18), utc(2024, 3, 15, 9), 4, false},
        {"after 2038, next day", utc(2039, 1, 10), utc(2039, 1, 11), 5, true},
        {"after 2038, same day", utc(2039, 1, 10, 8), utc(2039, 1, 10, 20), 4, false},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.what);
        store().openInMemory();
        restartStores();
        // The login time is stored as an int, so the 2039 rows go in as negative numbers and
        // init() has to widen them before it takes the date.
        store().setIntegerForKey("last_login_time", StoreCodec::truncateTime(c.last));
        store().setIntegerForKey("save_login_day", 10);
        store().setIntegerForKey("save_connected_day", 4);
        // The reward flag, the completions and the collected task all start in a used state, so
        // that a reset and the lack of one give different results.
        store().setBoolForKey("save_sign_reward", true);
        TaskData::CreateInstance()->setCompleteTimes(3);
        TaskData::CreateInstance()->setRewardedTask(2, true);
        velk::Clock::getInstance().setFixedTime(c.now);

        user().init();

        EXPECT_EQ(user().getConnectedLoginDay(), c.expectRun);
        EXPECT_EQ(user().getLoginDay(), c.newDay ? 11 : 10);
        // The sign-in reward stays taken for the rest of the day and becomes available again on a
        // new one.
        EXPECT_EQ(user().getSignReward(), !c.newDay);
        EXPECT_EQ(TaskData::CreateInstance()->getCompleteTimes(), c.newDay ? 0 : 3);
        EXPECT_EQ(TaskData::CreateInstance()->getRewardedTask(2), !c.newDay);
        // The login time is replaced at every start, also on the same day or after the clock was
        // set back.
        EXPECT_EQ(user().getLastLoginTime(), StoreCodec::truncateTime(c.now));
    }
}

// The first two starts are on neighbouring days and bring both counts to 2; the third, later on
// the second day, must leave them and the daily state alone.
TEST_F(UserDataTest, SecondStartOnTheSameDayChangesNothing) {
    velk::Clock::getInstance().setFixedTime(utc(2024, 3, 14, 20));
    user().init();
    velk::Clock::getInstance().setFixedTime(utc(2024, 3, 15, 8));
    user().init();
    // Set after the second start, since a start on a new day would clear it.
    user().setSignReward(true);
    TaskData::CreateInstance()->setSkillTimes(5);
    velk::Clock::getInstance().setFixedTime(utc(2024, 3, 15, 21));
    user().init();
    EXPECT_EQ(user().getLoginDay(), 2);
    EXPECT_EQ(user().getConnectedLoginDay(), 2);
    EXPECT_TRUE(user().getSignReward());
    EXPECT_EQ(TaskData::CreateInstance()->getSkillTimes(), 5);
}

TEST_F(UserDataTest, LoginDaysFollowTheLocalTimeZone) {
    // 10:00 and 17:00 UTC on 31 January are one day in UTC but two days at UTC+8.
    const char* previous = std::getenv("TZ");
    // Copied now because setenv() may overwrite the text that getenv() points to. After that, the
    // pointer serves only to tell whether TZ was set at all.
    const std::string saved = previous ? previous : "";
    struct Zone {
        const char* tz;
        bool newDay;
    };
    // The sign in a TZ string is reversed, so "CST-8" is eight hours ahead of UTC. There the two
    // starts fall at 18:00 on 31 January and 1:00 on 1 February.
    for (const Zone zone : {Zone{"UTC0", false}, Zone{"CST-8", true}}) {
        SCOPED_TRACE(zone.tz);
        setenv("TZ", zone.tz, 1);
        // The C library takes over the changed variable here, so the call has to come before any
        // local date is worked out.
        tzset();
        store().openInMemory();
        restartStores();
        store().setIntegerForKey("last_login_time", static_cast<int>(utc(2024, 1, 31, 10)));
        store().setIntegerForKey("save_connected_day", 4);
        velk::Clock::getInstance().setFixedTime(utc(2024, 1, 31, 17));
        user().init();
        // The store is new and holds no login total, so the count starts from 0.
        EXPECT_EQ(user().getLoginDay(), zone.newDay ? 1 : 0);
        EXPECT_EQ(user().getConnectedLoginDay(), zone.newDay ? 5 : 4);
    }
    // An unset TZ and an empty one do not mean the same, so the variable is removed if it was not
    // there before.
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // Needed once more, or later tests would go on using the last zone of the loop.
    tzset();
}
