#pragma once

// The player's profile: gold, lives, experience and level, gashapon tokens, upgrade cards, the
// daily login bookkeeping, timers, tutorial flags and the sound switch. Nothing is cached: every
// operation reads and writes the key-value store, so a value is saved the moment it changes.
// init() runs once per app start and does the once-a-day bookkeeping in local time.

namespace velk {
struct CalendarDate;
}

class UserData {
public:
    // The game context's store, made on first use.
    static UserData* CreateInstance();

    static constexpr int MAX_LOVE = 5;               // refill cap; purchases may go above it
    static constexpr int LOVE_REFILL_SECONDS = 720;  // one life per this many seconds below the cap

    // Once per app start: login day, sign reward, consecutive days, daily task reset.
    bool init();

    // Gold, gashapon tokens and upgrade cards. add saturates at the int range; use does nothing
    // unless the matching has is true.
    int getGold() const;
    void addGold(unsigned n);
    bool hasGold(unsigned n) const;
    void useGold(unsigned n);
    int getTwistedeggs() const;
    void addTwistedeggs(unsigned n);
    bool hasTwistedeggs(unsigned n) const;
    void useTwistedeggs(unsigned n);
    int getUpgradecard() const;
    void addUpgradecard(unsigned n);
    bool hasUpgradecard(unsigned n) const;
    void useUpgradecard(unsigned n);

    // Lives. The refill clock starts when lives first drop below the cap.
    int getLove() const;
    void addLove(int n);
    void addLoveWithOutLimit(int n);
    bool hasLove(int n) const;
    void useLove(int n);
    bool needAutoCollectLove() const;
    int getLoveReciveTime() const;
    void setLoveReciveTime(int t);

    // Experience and player level. addExp gains at most one level per call.
    int getExp() const;
    int getLevel() const;
    int getMaxLevel() const;  // highest key of the level table
    void addExp(int n);
    void addLevel(int n);

    // Login bookkeeping.
    int getLastLoginTime() const;
    void setLastLoginTime(int t);
    int getLoginDay() const;
    void addLoginDay(int n);
    int getConnectedLoginDay() const;
    void setConnectedLoginDay(int n);
    void addConnectedLoginDay(int n);
    bool getSignReward() const;
    void setSignReward(bool taken);
    static bool isBigMonth(int month);
    static bool isSmallMonth(int month);

    // Timers, counters, tutorial flags and the sound switch.
    int getVideoReciveTime() const;
    void setVideoReciveTime(int t);
    int getEndlessBestLv() const;
    void setEndlessBestLv(int lv);
    int getFailTime() const;
    void setFailTime(int times);
    void addFailTime(int n);
    bool getLevel3NeedTeach() const;
    void setLevel3NeedTeach(bool need);
    bool getLevel6NeedTeach() const;
    void setLevel6NeedTeach(bool need);
    bool getSoundSwitch() const;
    void setSoundSwitch(bool on);

    // Transient, never saved: what the level map opens on its next return (0 nothing, -1 the
    // endless dialog, a level id its start dialog) and the chapter whose clouds it clears.
    int reopenRequest = 0;
    int newChapter = 0;

private:
    UserData() = default;

    void updateConnectedDay(const velk::CalendarDate& before, const velk::CalendarDate& today);
};
