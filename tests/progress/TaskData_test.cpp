/*
 * Covers the daily task counters, the list of collected task rewards and the notice flag that ties
 * them together. The counters are changed through setters, or through add methods that must have
 * the same effect, and a setter raises the flag when its task is finished but not yet collected.
 * The tests drive the singleton and then read its getters or the raw store keys. A restart in
 * between shows what was really saved.
 */
#include "progress/TaskData.h"

#include "ProgressTest.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <string>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
TaskData& tasks() { return *TaskData::CreateInstance(); }

class TaskDataTest : public ProgressTest {};

}  // namespace

TEST_F(TaskDataTest, FreshInstall) {
    tasks().init();
    EXPECT_EQ(tasks().getThreeStarsTimes(), 0);
    EXPECT_EQ(tasks().getCompleteTimes(), 0);
    EXPECT_EQ(tasks().getSkillTimes(), 0);
    EXPECT_EQ(tasks().getEndlessModeTimes(), 0);
    EXPECT_FALSE(tasks().getSpecialEffect());
    EXPECT_FALSE(tasks().getUseGashapon());
    EXPECT_FALSE(tasks().getTaskNeedTip());
    for (int id = 1; id <= 6; ++id) EXPECT_FALSE(tasks().getRewardedTask(id));
}

// Each setter looks at its own task: three stars at 3 (task 1), completions at 3 (task 2), skill
// uses at 20 (task 3), the special effect (task 4) and the gashapon (task 5). The endless mode
// count has no notice.
TEST_F(TaskDataTest, NoticeRule) {
    enum Setter { THREE_STARS, COMPLETE, SKILL, SPECIAL, GASHAPON, ENDLESS };
    struct Case {
        Setter setter;
        int value;
        int collectedTask;  // 0 none
        bool expectTip;
    };
    // The rule is "at least", so 7 three-star results raise the notice just as 3 do. Having
    // collected task 2 does not silence task 1.
    const Case cases[] = {
        {THREE_STARS, 2, 0, false}, {THREE_STARS, 3, 0, true}, {THREE_STARS, 7, 0, true},
        {THREE_STARS, 3, 1, false}, {THREE_STARS, 3, 2, true}, {COMPLETE, 2, 0, false},
        {COMPLETE, 3, 0, true},     {COMPLETE, 3, 2, false},   {SKILL, 19, 0, false},
        {SKILL, 20, 0, true},       {SKILL, 20, 3, false},     {SPECIAL, 0, 0, false},
        {SPECIAL, 1, 0, true},      {SPECIAL, 1, 4, false},    {GASHAPON, 0, 0, false},
        {GASHAPON, 1, 0, true},     {GASHAPON, 1, 5, false},   {ENDLESS, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("setter " + std::to_string(c.setter) + " value " + std::to_string(c.value) +
                     " collected " + std::to_string(c.collectedTask));
        // Without a new store the flag raised by one case would still be set in the next.
        store().openInMemory();
        restartStores();
        tasks().init();
        // Collecting comes first because the setter checks the collected list at the moment it is
        // called.
        if (c.collectedTask != 0) tasks().setRewardedTask(c.collectedTask, true);
        switch (c.setter) {
        case THREE_STARS: tasks().setThreeStarsTimes(c.value); break;
        case COMPLETE: tasks().setCompleteTimes(c.value); break;
        case SKILL: tasks().setSkillTimes(c.value); break;
        case SPECIAL: tasks().setSpecialEffect(c.value != 0); break;
        case GASHAPON: tasks().setUseGashapon(c.value != 0); break;
        case ENDLESS: tasks().setEndlessModeTimes(c.value); break;
        }
        EXPECT_EQ(tasks().getTaskNeedTip(), c.expectTip);
    }
}

TEST_F(TaskDataTest, AddGoesThroughTheSetters) {
    tasks().init();
    // 19 is one short of the 20 that task 3 needs, so the single use added next is the one that
    // raises the notice.
    tasks().addSkillTimes(19);
    EXPECT_FALSE(tasks().getTaskNeedTip());
    tasks().addSkillTimes(1);
    EXPECT_EQ(tasks().getSkillTimes(), 20);
    EXPECT_TRUE(tasks().getTaskNeedTip());

    tasks().setTaskNeedTip(false);
    // Two completions and two three-star results both stay below their need of 3; the third
    // three-star result then finishes task 1.
    tasks().addCompleteTimes(2);
    tasks().addThreeStarsTimes(2);
    EXPECT_FALSE(tasks().getTaskNeedTip());
    tasks().addThreeStarsTimes(1);
    EXPECT_TRUE(tasks().getTaskNeedTip());

    // The screen clears the notice after a collection; a later count on a finished task raises it.
    tasks().setRewardedTask(1, true);
    tasks().setTaskNeedTip(false);
    // The three-star count is now 4, but task 1 is collected, so the flag stays down. The
    // completion after it makes 3 for task 2, which is not collected.
    tasks().addThreeStarsTimes(1);
    EXPECT_FALSE(tasks().getTaskNeedTip());
    tasks().addCompleteTimes(1);
    EXPECT_TRUE(tasks().getTaskNeedTip());
    tasks().addEndlessModeTimes(2);
    EXPECT_EQ(tasks().getEndlessModeTimes(), 2);
}

TEST_F(TaskDataTest, ResetAllTasksClearsTheDay) {
    tasks().init();
    tasks().setRewardedTask(4, true);
    // Collecting the same task twice must leave one entry in the list.
    tasks().setRewardedTask(4, true);
    EXPECT_EQ(store().getStringForKey("save_rewarded_task_list"), "4");
    tasks().setRewardedTask(2, true);
    tasks().setThreeStarsTimes(5);
    tasks().setCompleteTimes(5);
    tasks().setSkillTimes(25);
    tasks().setSpecialEffect(true);
    tasks().setUseGashapon(true);
    tasks().setEndlessModeTimes(3);
    // The flag has to be up here, or the check that the reset clears it would prove nothing. The
    // three-star and skill counts, among others, raise it, as tasks 1 and 3 are not collected.
    ASSERT_TRUE(tasks().getTaskNeedTip());

    tasks().resetAllTasks();
    // The fallbacks differ from the expected values, so a key that was merely missing would fail.
    // The reset has to write each cleared value.
    EXPECT_EQ(store().getIntegerForKey("save_three_stars_times", -1), 0);
    EXPECT_EQ(store().getIntegerForKey("save_complete_times", -1), 0);
    EXPECT_EQ(store().getIntegerForKey("save_today_skill_times", -1), 0);
    EXPECT_FALSE(store().getBoolForKey("save_special_effect", true));
    EXPECT_FALSE(store().getBoolForKey("save_use_gashapon", true));
    EXPECT_EQ(store().getIntegerForKey("save_endless_mode_times", -1), 0);
    EXPECT_FALSE(store().getBoolForKey("save_task_needtip", true));
    EXPECT_EQ(store().getStringForKey("save_rewarded_task_list", "x"), "");
    EXPECT_FALSE(tasks().getRewardedTask(4));

    // Reading again from the store shows that the collected list was cleared there and not just in
    // memory.
    restartStores();
    tasks().init();
    EXPECT_FALSE(tasks().getRewardedTask(2));
}

TEST_F(TaskDataTest, CollectedListSurvivesARestart) {
    store().setStringForKey("save_rewarded_task_list", "5|x|2|5|");
    tasks().init();
    EXPECT_TRUE(tasks().getRewardedTask(5));
    EXPECT_TRUE(tasks().getRewardedTask(2));
    EXPECT_FALSE(tasks().getRewardedTask(0));
    // Removing 5 takes out both of its entries, and the list is written back without the
    // unreadable piece, which leaves "2".
    tasks().setRewardedTask(5, false);
    EXPECT_EQ(store().getStringForKey("save_rewarded_task_list"), "2");
}
