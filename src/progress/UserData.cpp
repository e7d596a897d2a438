/*
 * Holds the player's amounts, lives, experience, login days and small flags as separate store
 * entries, which the methods read and write directly. init compares the date of the last login
 * with today's, and on a new day it counts the day, reopens the sign reward and has TaskData reset
 * its tasks. updateConnectedDay then decides whether the run of consecutive days goes on or
 * restarts at 1. Changes to amounts pass through shared helpers that saturate instead of
 * overflowing.
 */
#include "progress/UserData.h"

#include "context/GameContext.h"
#include "progress/ProgressTables.h"
#include "progress/StoreCodec.h"
#include "progress/TaskData.h"

#include "engine/services/Clock.h"
#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

constexpr const char* kGold = "save_gold";
constexpr const char* kLove = "save_love";
constexpr const char* kLoveReciveTime = "save_love_recive_time";
constexpr const char* kCurExp = "save_cur_exp";
constexpr const char* kCurLevel = "save_cur_level";
constexpr const char* kTwistedeggs = "save_twistedeggs";
constexpr const char* kUpgradecard = "save_upgradecard";
constexpr const char* kLastLoginTime = "last_login_time";
constexpr const char* kLoginDay = "save_login_day";
constexpr const char* kConnectedDay = "save_connected_day";
constexpr const char* kSignReward = "save_sign_reward";
constexpr const char* kVideoReciveTime = "save_video_recive_time";
constexpr const char* kEndlessBestLv = "save_endless_best_lv";
constexpr const char* kFailTime = "save_fail_time";
constexpr const char* kLevel3Teach = "save_level3_teach";
constexpr const char* kLevel6Teach = "save_level6_teach";
constexpr const char* kSoundSwitch = "sound_switch";

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }

int readInt(const char* key, int def = 0) { return store().getIntegerForKey(key, def); }
void writeInt(const char* key, int value) { store().setIntegerForKey(key, value); }
// The default has to match the one the entry's getter uses, or the first addition starts from
// another value than the player saw. The 64-bit step takes a full unsigned amount as well as a
// negative one.
void addInt(const char* key, int64_t n, int def = 0) {
    writeInt(key, StoreCodec::addSaturated(readInt(key, def), n));
}

// has for an amount: compared in 64 bits, so a damaged negative amount pays for nothing but a
// free item (as unsigned it would cover any price).
bool amountCovers(const char* key, unsigned n) { return n == 0 || int64_t{n} <= int64_t{readInt(key)}; }
void useAmount(const char* key, unsigned n) {
    // An amount that is not covered leaves the balance untouched and reports nothing, so callers
    // ask the has method first. With 50 stored, using 50 leaves 0 and using 51 changes nothing.
    // The widening comes before the minus sign because negating an unsigned value would wrap.
    if (amountCovers(key, n)) addInt(key, -int64_t{n});
}

bool isLastDayOfMonth(int month, int day) {
    // February counts as ending on the 28th and on the 29th, whatever the year.
    if (UserData::isBigMonth(month)) return day == 31;
    // February is in neither month group, so it needs its own test.
    if (UserData::isSmallMonth(month)) return day == 30;
    if (month == 2) return day == 28 || day == 29;
    return false;
}

}  // namespace

UserData* UserData::CreateInstance() {
    return &GameContext::current().user.get([] { return new UserData(); });
}

bool UserData::init() {
    // The start of a new day is one decision: the login time, the day counts, the sign reward
    // and the task reset are saved together or not at all, so a kill never leaves the day
    // marked as started without its reset.
    velk::UserDefault::Transaction day(store());
    const velk::Clock& clock = velk::Clock::getInstance();
    const int64_t now = clock.now();
    // The old time is read before the next line overwrites it; the date comparison below depends
    // on it.
    const int32_t last = readInt(kLastLoginTime);
    writeInt(kLastLoginTime, StoreCodec::truncateTime(now));

    // A stored 0 means no earlier login, so there is no date to compare and the run of days starts
    // at 1.
    if (last == 0) {
        addLoginDay(1);
        setSignReward(false);
        setConnectedLoginDay(1);
        return true;
    }

    const velk::CalendarDate today = clock.localDate(now);
    // The saved time is widened first, since a value past the signed 32-bit range is stored as a
    // negative number.
    const velk::CalendarDate before = clock.localDate(StoreCodec::widenTime(last));
    // Any difference in date counts as one new day, whether one day or ten have passed, and also
    // if the clock now shows an earlier date.
    if (!(today == before)) {
        addLoginDay(1);
        setSignReward(false);
        TaskData::CreateInstance()->resetAllTasks();
    }
    updateConnectedDay(before, today);
    return true;
}

void UserData::updateConnectedDay(const velk::CalendarDate& before, const velk::CalendarDate& today) {
    // Going from 14 to 15 March continues the run, while 14 to 16 March falls through to the last
    // branch and restarts it.
    if (today.year == before.year && today.month == before.month && today.day == before.day + 1) {
        addConnectedLoginDay(1);
    } else if (today.year == before.year && today.day == 1 && today.month == before.month + 1) {
        // The first of a month continues the run if the last login was on the final day of the
        // month before: 30 April to 1 May adds a day, 29 April to 1 May restarts at 1.
        if (isLastDayOfMonth(before.month, before.day)) {
            addConnectedLoginDay(1);
        } else {
            setConnectedLoginDay(1);
        }
    } else if (today.year == before.year + 1 && today.month == 1 && today.day == 1 && before.month == 12 &&
               before.day == 31) {
        // New Year needs its own case because the month goes from 12 to 1 while the year rises.
        addConnectedLoginDay(1);
    } else if (today == before) {
        // a second start on the same day changes nothing
    } else {
        setConnectedLoginDay(1);
    }
}

// Amounts

int UserData::getGold() const { return readInt(kGold); }
void UserData::addGold(unsigned n) { addInt(kGold, n); }
bool UserData::hasGold(unsigned n) const { return amountCovers(kGold, n); }
void UserData::useGold(unsigned n) { useAmount(kGold, n); }

int UserData::getTwistedeggs() const { return readInt(kTwistedeggs); }
void UserData::addTwistedeggs(unsigned n) { addInt(kTwistedeggs, n); }
bool UserData::hasTwistedeggs(unsigned n) const { return amountCovers(kTwistedeggs, n); }
void UserData::useTwistedeggs(unsigned n) { useAmount(kTwistedeggs, n); }

int UserData::getUpgradecard() const { return readInt(kUpgradecard); }
void UserData::addUpgradecard(unsigned n) { addInt(kUpgradecard, n); }
bool UserData::hasUpgradecard(unsigned n) const { return amountCovers(kUpgradecard, n); }
void UserData::useUpgradecard(unsigned n) { useAmount(kUpgradecard, n); }

// Lives

int UserData::getLove() const { return readInt(kLove, MAX_LOVE); }

void UserData::addLove(int n) {
    const int love = getLove();
    // Lives already above the maximum through addLoveWithOutLimit are kept here, not cut back to
    // it.
    if (n <= 0 || love >= MAX_LOVE) return;
    writeInt(kLove, static_cast<int>(std::min<int64_t>(int64_t{love} + n, MAX_LOVE)));
}

void UserData::addLoveWithOutLimit(int n) {
    // The default matches getLove, so a gift to a player with no saved entry comes on top of full
    // lives.
    if (n > 0) addInt(kLove, n, MAX_LOVE);
}

bool UserData::hasLove(int n) const { return n <= getLove(); }

void UserData::useLove(int n) {
    if (n <= 0) return;
    const int before = getLove();
    const int64_t after = int64_t{before} - n;
    // Unlike the other amounts, lives are taken even when too few remain, and the count stops at
    // 0.
    writeInt(kLove, static_cast<int>(std::max<int64_t>(after, 0)));
    // The time is saved when lives drop from full to below full. Further uses keep that first
    // time, as setting it again would restart the wait. With two lives above the maximum, using
    // one leaves the time alone.
    if (before >= MAX_LOVE && after < MAX_LOVE) {
        setLoveReciveTime(StoreCodec::truncateTime(velk::Clock::getInstance().now()));
    }
}

bool UserData::needAutoCollectLove() const { return getLove() < MAX_LOVE; }
int UserData::getLoveReciveTime() const { return readInt(kLoveReciveTime); }
void UserData::setLoveReciveTime(int t) { writeInt(kLoveReciveTime, t); }

// Experience and level

int UserData::getExp() const { return readInt(kCurExp); }
int UserData::getLevel() const { return readInt(kCurLevel, 1); }
int UserData::getMaxLevel() const { return ProgressTables::maxPlayerLevel(); }

void UserData::addExp(int n) {
    if (n <= 0) return;
    int exp = StoreCodec::addSaturated(getExp(), n);
    const int level = getLevel();
    // The requirement is taken for the level before any level-up, as it is the amount subtracted
    // below.
    const int need = ProgressTables::levelExp(level);
    const int max = getMaxLevel();
    if (level < max) {
        // With 80 stored, 50 added and 100 needed, the level rises by one and 30 is kept. One call
        // grants at most one level; a larger remainder is stored and tested against the next
        // requirement on the next call.
        if (exp >= need) {
            addLevel(1);
            exp = StoreCodec::addSaturated(exp, -int64_t{need});
        }
    } else if (exp > need) {
        // At the top level experience stops at that level's requirement, so the stored value does
        // not keep growing.
        exp = need;
    }
    writeInt(kCurExp, exp);
}

void UserData::addLevel(int n) {
    // The default of 1 matches getLevel: the first level-up stores 2, where a default of 0 would
    // store 1.
    if (n > 0 && getLevel() < getMaxLevel()) addInt(kCurLevel, n, 1);
}

// Login bookkeeping

int UserData::getLastLoginTime() const { return readInt(kLastLoginTime); }
// Expects the truncated 32-bit form. Storing 0 makes the next init treat the player as new.
void UserData::setLastLoginTime(int t) { writeInt(kLastLoginTime, t); }
int UserData::getLoginDay() const { return readInt(kLoginDay); }
void UserData::addLoginDay(int n) {
    // Zero and negative counts are ignored, so this total cannot go down here.
    if (n > 0) addInt(kLoginDay, n);
}
int UserData::getConnectedLoginDay() const { return readInt(kConnectedDay); }
void UserData::setConnectedLoginDay(int n) { writeInt(kConnectedDay, n); }
void UserData::addConnectedLoginDay(int n) { addInt(kConnectedDay, n); }
bool UserData::getSignReward() const { return store().getBoolForKey(kSignReward, false); }
void UserData::setSignReward(bool taken) { store().setBoolForKey(kSignReward, taken); }

bool UserData::isBigMonth(int month) {
    return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12;
}

bool UserData::isSmallMonth(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

// Timers, counters, flags

int UserData::getVideoReciveTime() const { return readInt(kVideoReciveTime); }
void UserData::setVideoReciveTime(int t) { writeInt(kVideoReciveTime, t); }
int UserData::getEndlessBestLv() const { return readInt(kEndlessBestLv); }
void UserData::setEndlessBestLv(int lv) { writeInt(kEndlessBestLv, lv); }
int UserData::getFailTime() const { return readInt(kFailTime); }
void UserData::setFailTime(int times) { writeInt(kFailTime, times); }
void UserData::addFailTime(int n) { addInt(kFailTime, n); }
// Missing teaching flags read as true, so a new player is taught until the flag is set to false.
bool UserData::getLevel3NeedTeach() const { return store().getBoolForKey(kLevel3Teach, true); }
void UserData::setLevel3NeedTeach(bool need) { store().setBoolForKey(kLevel3Teach, need); }
bool UserData::getLevel6NeedTeach() const { return store().getBoolForKey(kLevel6Teach, true); }
void UserData::setLevel6NeedTeach(bool need) { store().setBoolForKey(kLevel6Teach, need); }
// Sound is on until the player's choice has been saved.
bool UserData::getSoundSwitch() const { return store().getBoolForKey(kSoundSwitch, true); }
void UserData::setSoundSwitch(bool on) { store().setBoolForKey(kSoundSwitch, on); }
