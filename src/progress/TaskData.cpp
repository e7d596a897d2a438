/*
 * Counts the day's task progress in the store and remembers in memory which tasks were collected,
 * saving that list after each change. The setters of the counted and flagged tasks write their
 * value first and then ask raiseTipFor to set the notice mark if the task is finished. That check
 * uses the collected list, so init has to load it before progress is recorded. UserData calls
 * resetAllTasks when the calendar day changes.
 */
#include "progress/TaskData.h"

#include "context/GameContext.h"
#include "progress/StoreCodec.h"

#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

constexpr const char* kThreeStarsTimes = "save_three_stars_times";
constexpr const char* kCompleteTimes = "save_complete_times";
constexpr const char* kTodaySkillTimes = "save_today_skill_times";
constexpr const char* kSpecialEffect = "save_special_effect";
constexpr const char* kUseGashapon = "save_use_gashapon";
constexpr const char* kEndlessModeTimes = "save_endless_mode_times";
constexpr const char* kTaskNeedTip = "save_task_needtip";
constexpr const char* kRewardedTaskList = "save_rewarded_task_list";

// Which setter finishes which daily task, and at what count.
constexpr int kThreeStarsTask = 1;
constexpr int kCompleteTask = 2;
constexpr int kSkillTask = 3;
constexpr int kSpecialEffectTask = 4;
constexpr int kGashaponTask = 5;
// A task is finished at its target or above. Tasks 4 and 5 have no target because a single use
// finishes them.
constexpr int kThreeStarsTarget = 3;
constexpr int kCompleteTarget = 3;
constexpr int kSkillTarget = 20;

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
int readInt(const char* key) { return store().getIntegerForKey(key, 0); }
void writeInt(const char* key, int value) { store().setIntegerForKey(key, value); }

}  // namespace

TaskData* TaskData::CreateInstance() {
    return &GameContext::current().tasks.get([] { return new TaskData(); });
}

bool TaskData::init() {
    // Counters and flags are read from the store on demand, so the collected list is all that
    // needs loading.
    readRewardedTaskList();
    return true;
}

void TaskData::raiseTipFor(int taskId) {
    // Without this check, further progress on a task collected earlier today would light the
    // notice again.
    if (!getRewardedTask(taskId)) setTaskNeedTip(true);
}

int TaskData::getThreeStarsTimes() const { return readInt(kThreeStarsTimes); }
void TaskData::setThreeStarsTimes(int v) {
    writeInt(kThreeStarsTimes, v);
    // The test is on the new value, not on crossing the target: going from 2 to 3 raises the
    // notice, and so does going from 3 to 4 while the task is uncollected.
    if (v >= kThreeStarsTarget) raiseTipFor(kThreeStarsTask);
}
void TaskData::addThreeStarsTimes(int n) {
    setThreeStarsTimes(StoreCodec::addSaturated(getThreeStarsTimes(), n));
}

int TaskData::getCompleteTimes() const { return readInt(kCompleteTimes); }
void TaskData::setCompleteTimes(int v) {
    writeInt(kCompleteTimes, v);
    if (v >= kCompleteTarget) raiseTipFor(kCompleteTask);
}
void TaskData::addCompleteTimes(int n) { setCompleteTimes(StoreCodec::addSaturated(getCompleteTimes(), n)); }

int TaskData::getSkillTimes() const { return readInt(kTodaySkillTimes); }
void TaskData::setSkillTimes(int v) {
    writeInt(kTodaySkillTimes, v);
    if (v >= kSkillTarget) raiseTipFor(kSkillTask);
}
void TaskData::addSkillTimes(int n) { setSkillTimes(StoreCodec::addSaturated(getSkillTimes(), n)); }

int TaskData::getEndlessModeTimes() const { return readInt(kEndlessModeTimes); }
// This counter has no task tied to it here, so it raises no notice.
void TaskData::setEndlessModeTimes(int v) { writeInt(kEndlessModeTimes, v); }
void TaskData::addEndlessModeTimes(int n) {
    setEndlessModeTimes(StoreCodec::addSaturated(getEndlessModeTimes(), n));
}

bool TaskData::getSpecialEffect() const { return store().getBoolForKey(kSpecialEffect, false); }
void TaskData::setSpecialEffect(bool used) {
    store().setBoolForKey(kSpecialEffect, used);
    // Setting the flag to false leaves the notice as it is, which lets the reset clear both
    // separately.
    if (used) raiseTipFor(kSpecialEffectTask);
}

bool TaskData::getUseGashapon() const { return store().getBoolForKey(kUseGashapon, false); }
void TaskData::setUseGashapon(bool used) {
    store().setBoolForKey(kUseGashapon, used);
    if (used) raiseTipFor(kGashaponTask);
}

bool TaskData::getTaskNeedTip() const { return store().getBoolForKey(kTaskNeedTip, false); }
void TaskData::setTaskNeedTip(bool tip) { store().setBoolForKey(kTaskNeedTip, tip); }

bool TaskData::getRewardedTask(int id) const {
    return std::find(_rewarded.begin(), _rewarded.end(), id) != _rewarded.end();
}

void TaskData::setRewardedTask(int id, bool rewarded) {
    const auto found = std::find(_rewarded.begin(), _rewarded.end(), id);
    // Adding an id twice keeps one entry, so a single erase is enough to undo it.
    if (rewarded && found == _rewarded.end()) _rewarded.push_back(id);
    if (!rewarded && found != _rewarded.end()) _rewarded.erase(found);
    saveRewardedTaskList();
}

void TaskData::resetAllTasks() {
    // Zero is below the targets and the flags are set to false, so going through the setters
    // cannot raise the notice during the reset.
    setThreeStarsTimes(0);
    setCompleteTimes(0);
    setSkillTimes(0);
    setSpecialEffect(false);
    setUseGashapon(false);
    setEndlessModeTimes(0);
    setTaskNeedTip(false);
    // Memory and store are emptied together; ids left in memory would be written back by the next
    // setRewardedTask call.
    _rewarded.clear();
    saveRewardedTaskList();
}

void TaskData::readRewardedTaskList() {
    _rewarded = StoreCodec::parseIdList(store().getStringForKey(kRewardedTaskList, ""), kRewardedTaskList);
}

void TaskData::saveRewardedTaskList() {
    store().setStringForKey(kRewardedTaskList, StoreCodec::joinIdList(_rewarded));
}
