/*
 * Checks how skill unlocks, levels and equipped slots behave in memory and in the key-value store.
 * Most tests put raw values in the store, call init() so the skill singleton picks them up, change
 * something through the singleton and then compare both sides. The unlock list is a string of ids
 * joined by "|", and init() extends it from the stored player level, so a level must be written
 * before init() runs.
 */
#include "progress/SkillData.h"

#include "ProgressTest.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
// The instance is fetched anew on each call, so no test holds a pointer across restartStores().
SkillData& skills() { return *SkillData::CreateInstance(); }

class SkillDataTest : public ProgressTest {};

}  // namespace

TEST_F(SkillDataTest, FreshInstall) {
    EXPECT_TRUE(skills().init());
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(skills().getSkillLevel(id), 1) << id;
    EXPECT_EQ(skills().getSkill1ID(), 0);
    EXPECT_EQ(skills().getSkill2ID(), 0);
    // Skill 4 unlocks at level 1 in the test table.
    EXPECT_EQ(store().getStringForKey("save_unlock_skill_list"), "4");
}

TEST_F(SkillDataTest, UnlocksByPlayerLevel) {
    // Unlock levels: skill 1 at 2, skills 2 and 3 at 3, skill 4 at 1, skill 5 at 9.
    struct Case {
        int playerLevel;
        const char* before;
        const char* expect;
    };
    // At level 8 with "3" stored, skills 1, 2 and 4 are due and follow the 3, while skill 5 waits
    // for level 9. Level 0 is below every unlock level, so the list stays empty.
    const Case cases[] = {
        {1, "", "4"},        {2, "", "1|4"},       {3, "", "1|2|3|4"},
        {3, "4", "4|1|2|3"},  // unlocked skills keep their order; new ones follow in id order
        {8, "3", "3|1|2|4"}, {9, "", "1|2|3|4|5"}, {0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.playerLevel) + " before " + c.before);
        store().openInMemory();
        restartStores();
        // Both keys go in after the store is reopened and before init(), which works out the new
        // list from them.
        store().setIntegerForKey("save_cur_level", c.playerLevel);
        store().setStringForKey("save_unlock_skill_list", c.before);
        skills().init();
        EXPECT_EQ(store().getStringForKey("save_unlock_skill_list"), c.expect);
    }
}

TEST_F(SkillDataTest, UnlockLevelsAndEquippedSlots) {
    skills().init();
    // Ids of zero or less are ignored, so the list still holds just the 4 from init().
    skills().setSkillUnlock(0);
    skills().setSkillUnlock(-2);
    EXPECT_EQ(store().getStringForKey("save_unlock_skill_list"), "4");

    store().setIntegerForKey("save_skill2_level", 0);
    skills().setSkillUnlock(2);
    EXPECT_TRUE(skills().getSkillUnlock(2));
    EXPECT_EQ(skills().getSkillLevel(2), 1);  // a stored 0 becomes level 1
    skills().setSkillLevel(2, 4);
    skills().setSkillUnlock(2);  // already unlocked: the level stays
    EXPECT_EQ(skills().getSkillLevel(2), 4);
    EXPECT_EQ(store().getIntegerForKey("save_skill2_level"), 4);

    // Skill 4 goes from 1 to 3 and skill 2 stands at 4, which gives the total of 7 and the maximum
    // of 4 below.
    skills().addSkillLevel(4, 2);
    EXPECT_EQ(skills().getSkillLevel(4), 3);
    skills().addSkillLevel(5, 9);  // locked skills count nowhere
    EXPECT_EQ(skills().getTotalSkillLevel(), 7);
    EXPECT_EQ(skills().getMaxSkillLevel(), 4);

    skills().setSkill1ID(4);
    skills().setSkill2ID(2);
    EXPECT_EQ(store().getIntegerForKey("save_skill1_id"), 4);
    EXPECT_EQ(store().getIntegerForKey("save_skill2_id"), 2);

    // The player level is still the default 1, which unlocks skill 4 alone, so skill 2 can only
    // come back from the stored list.
    restartStores();
    skills().init();
    EXPECT_EQ(skills().getSkill1ID(), 4);
    EXPECT_EQ(skills().getSkill2ID(), 2);
    EXPECT_TRUE(skills().getSkillUnlock(2));
    EXPECT_EQ(skills().getTotalSkillLevel(), 7);
}

TEST_F(SkillDataTest, NoSkillUnlockedMeansNoLevels) {
    store().setIntegerForKey("save_cur_level", 0);
    skills().init();
    EXPECT_EQ(skills().getTotalSkillLevel(), 0);
    EXPECT_EQ(skills().getMaxSkillLevel(), 0);
}

TEST_F(SkillDataTest, DamagedListCountsEachSkillOnce) {
    store().setIntegerForKey("save_cur_level", 0);
    store().setStringForKey("save_unlock_skill_list", "2|2|0|x|3");
    skills().init();
    EXPECT_EQ(skills().getTotalSkillLevel(), 2);
    EXPECT_EQ(store().getStringForKey("save_unlock_skill_list"), "2|2|0|x|3");  // untouched until a change
    // The change writes the list back from the ids that were understood, 2 and 3, with the new 1
    // at the end; the repeat, the 0 and the x are gone.
    skills().setSkillUnlock(1);
    EXPECT_EQ(store().getStringForKey("save_unlock_skill_list"), "2|3|1");
}
