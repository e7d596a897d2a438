// The stores started as the loading screen starts them, on a fresh profile.

#include "ProgressTest.h"
#include "config/swCsvMgr.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }

// Adds nothing to the fixture, but gives these tests a suite name of their own, which SetUp also
// builds into the temporary folder name.
class ProgressStartTest : public ProgressTest {};

// What every fresh start must show, whatever the tables hold.
void expectFreshStart() {
    swCsvMgr& tables = *swCsvMgr::CreateInstance();
    UserData& user = *UserData::CreateInstance();
    EXPECT_EQ(user.getLevel(), 1);
    EXPECT_EQ(user.getLove(), 5);
    EXPECT_EQ(user.getLoginDay(), 1);
    EXPECT_EQ(user.getConnectedLoginDay(), 1);
    // Expected values that depend on content come from the tables themselves, so the same checks
    // serve the small test tables and the full content pack.
    EXPECT_EQ(user.getMaxLevel(), tables.GetCsvlevel()->GetMaxID());
    EXPECT_TRUE(SectionData::CreateInstance()->getSectionUnlock(1));
    EXPECT_EQ(SectionData::CreateInstance()->getUnlockChapterNum(), 2);
    for (const int id : tables.GetCsvachievement()->GetIDs()) {
        EXPECT_FALSE(AchvData::CreateInstance()->getAchvFinished(id)) << "achievement " << id;
    }
    EXPECT_FALSE(AchvData::CreateInstance()->getAchvNeedTip());
    for (const int id : tables.GetCsvskill()->GetIDs()) {
        EXPECT_EQ(SkillData::CreateInstance()->getSkillLevel(id), 1) << "skill " << id;
        // A new player is at level 1, so exactly the skills with an unlock level of 1 or less must
        // be open.
        EXPECT_EQ(SkillData::CreateInstance()->getSkillUnlock(id),
                  tables.GetCsvskill()->GetunlockLevel(id) <= 1)
            << "skill " << id;
    }
    EXPECT_EQ(SkillData::CreateInstance()->getSkill1ID(), 0);
    EXPECT_EQ(SkillData::CreateInstance()->getSkill2ID(), 0);
    for (const int id : tables.GetCsvmodules()->GetIDs()) {
        const bool unlocked = tables.GetCsvmodules()->GetunlockLevel(id) <= 1;
        EXPECT_EQ(ModulesData::CreateInstance()->getModulesUnlcok(id), unlocked) << "module " << id;
        // The teach flag has to agree with the unlock flag: set for a module that is open from the
        // start, clear for one that is still locked.
        EXPECT_EQ(ModulesData::CreateInstance()->getModulesTeach(id), unlocked) << "module " << id;
    }
    EXPECT_FALSE(TaskData::CreateInstance()->getTaskNeedTip());
}

}  // namespace

TEST_F(ProgressStartTest, FreshStartWithTheTestTables) {
    initStores();
    expectFreshStart();
    // Among the default rows only module 1 and skill 4 have an unlock level of 1, hence the two
    // one-item lists.
    EXPECT_EQ(store().getStringForKey("save_modules_unlock"), "1");
    EXPECT_EQ(store().getStringForKey("save_unlock_skill_list"), "4");
}

TEST_F(ProgressStartTest, FreshStartWithTheContentPack) {
    const char* content = std::getenv("VELK_CONTENT_DIR");
    // The null test must come first, because a path cannot be built from a null pointer. Without
    // the tables the test is skipped rather than failed.
    if (content == nullptr ||
        !std::filesystem::exists(std::filesystem::path(content) / "csv" / "level.csv")) {
        GTEST_SKIP() << "the content pack has no tables here";
    }
    velk::FileUtils::getInstance().setSearchPaths({content});
    // A table manager that has already loaded would keep the test tables, so it is dropped after
    // the search path changes and before the stores start.
    swCsvMgr::DestroyInstance();
    initStores();
    expectFreshStart();
}

// Writes a different number through each setter, so two stores sharing a key by mistake would show
// up as a wrong value. The pairs differ by as little as one letter, such as save_fail_time and
// save_fail_times.
TEST_F(ProgressStartTest, NearIdenticalKeysStayApart) {
    initStores();
    UserData::CreateInstance()->setFailTime(1);
    AchvData::CreateInstance()->setFailTimes(2);
    AchvData::CreateInstance()->setThreeStarTimes(3);
    TaskData::CreateInstance()->setThreeStarsTimes(4);
    AchvData::CreateInstance()->setSkillTimes(5);
    TaskData::CreateInstance()->setSkillTimes(6);
    AchvData::CreateInstance()->setSpecialEffTimes(7);
    TaskData::CreateInstance()->setSpecialEffect(true);
    EXPECT_EQ(store().getIntegerForKey("save_fail_time"), 1);
    EXPECT_EQ(store().getIntegerForKey("save_fail_times"), 2);
    EXPECT_EQ(store().getIntegerForKey("save_three_star_times"), 3);
    EXPECT_EQ(store().getIntegerForKey("save_three_stars_times"), 4);
    EXPECT_EQ(store().getIntegerForKey("save_skill_times"), 5);
    EXPECT_EQ(store().getIntegerForKey("save_today_skill_times"), 6);
    EXPECT_EQ(store().getIntegerForKey("save_special_effect_times"), 7);
    EXPECT_TRUE(store().getBoolForKey("save_special_effect"));
    EXPECT_EQ(UserData::CreateInstance()->getFailTime(), 1);
    EXPECT_EQ(TaskData::CreateInstance()->getSkillTimes(), 6);
}

// SetUp fixes the clock at 15 March, and the second start happens on the 16th. The reward mark and
// the completion count from the day before must be gone, while both login counters go from 1 to 2.
TEST_F(ProgressStartTest, NextDayStartResetsTheTasksBeforeTheyLoad) {
    initStores();
    TaskData::CreateInstance()->setRewardedTask(3, true);
    TaskData::CreateInstance()->setCompleteTimes(2);
    restartStores();
    // The day has to change before initStores, since the stores notice a new day while they start.
    setFixedDay(2024, 3, 16);
    initStores();
    EXPECT_FALSE(TaskData::CreateInstance()->getRewardedTask(3));
    EXPECT_EQ(TaskData::CreateInstance()->getCompleteTimes(), 0);
    EXPECT_EQ(UserData::CreateInstance()->getConnectedLoginDay(), 2);
    EXPECT_EQ(UserData::CreateInstance()->getLoginDay(), 2);
}
