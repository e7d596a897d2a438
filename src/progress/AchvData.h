#pragma once

// Lifetime counters that achievements measure, which achievements are finished, and which were
// collected. Counters are read and written directly; the two lists live in memory and are
// written back whole after each change.

#include <map>
#include <vector>

class AchvData {
public:
    static AchvData* CreateInstance();

    // Reads both lists and gives every achievement of the table a flag.
    bool init();

    // Counters; add saturates at the int range.
    int getGameTimes() const;
    void setGameTimes(int v);
    void addGameTimes(int n);
    int getThreeStarTimes() const;
    void setThreeStarTimes(int v);
    void addThreeStarTimes(int n);
    int getFailTimes() const;
    void setFailTimes(int v);
    void addFailTimes(int n);
    int getCrushBall() const;
    void setCrushBall(int v);
    void addCrushBall(int n);
    int getSlotTimes() const;
    void setSlotTimes(int v);
    void addSlotTimes(int n);
    int getGiftNum() const;
    void setGiftNum(int v);
    void addGiftNum(int n);
    int getSpecialEffTimes() const;
    void setSpecialEffTimes(int v);
    void addSpecialEffTimes(int n);
    int getSkillTimes() const;
    void setSkillTimes(int v);
    void addSkillTimes(int n);
    int getChallengeModeTimes() const;
    void setChallengeModeTimes(int v);
    void addChallengeModeTimes(int n);

    // Finished flags (only ids already in the map) and the collected list.
    bool getAchvFinished(int id) const;
    void setAchvFinished(int id, bool finished);
    bool getRewardedAchv(int id) const;
    void setRewardedAchv(int id, bool rewarded);
    // Some achievement of the table is finished and not collected.
    bool getAchvNeedTip() const;

    // Persistence.
    void readAchvList();
    void saveAchvList();
    void readRewardedAchvList();
    void saveRewardedAchvList();

private:
    AchvData() = default;

    std::map<int, bool> _finished;
    std::vector<int> _rewarded;
};
