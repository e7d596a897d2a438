#pragma once

// Today's task counters and which daily tasks were collected today. Reset on the first app start
// of each calendar day (by the profile's init). The setters raise the daily task notice when a
// task becomes finished and was not collected yet.

#include <vector>

class TaskData {
public:
    static TaskData* CreateInstance();

    // Reads the collected list.
    bool init();

    // Counters and flags; add goes through the setter, so it raises the notice too.
    int getThreeStarsTimes() const;
    void setThreeStarsTimes(int v);
    void addThreeStarsTimes(int n);
    int getCompleteTimes() const;
    void setCompleteTimes(int v);
    void addCompleteTimes(int n);
    int getSkillTimes() const;
    void setSkillTimes(int v);
    void addSkillTimes(int n);
    int getEndlessModeTimes() const;
    void setEndlessModeTimes(int v);
    void addEndlessModeTimes(int n);
    bool getSpecialEffect() const;
    void setSpecialEffect(bool used);
    bool getUseGashapon() const;
    void setUseGashapon(bool used);

    // The notice mark of the daily task button.
    bool getTaskNeedTip() const;
    void setTaskNeedTip(bool tip);

    // Collected today.
    bool getRewardedTask(int id) const;
    void setRewardedTask(int id, bool rewarded);

    // The daily reset: every counter and flag cleared, the collected list emptied.
    void resetAllTasks();

    void readRewardedTaskList();
    void saveRewardedTaskList();

private:
    TaskData() = default;

    void raiseTipFor(int taskId);

    std::vector<int> _rewarded;
};
