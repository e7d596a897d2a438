// The kit a player brings to a level grows with the levels behind it, and applying it writes
// the stores the game reads.

#include "bot/PlayerKit.h"

#include "config/swCsvMgr.h"
#include "progress/ModulesData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"
#include "tests/support/GameFixture.h"

#include <algorithm>

namespace {

class PlayerKitTest : public GameFixture {
protected:
    // The content pack is chosen in the constructor, so it is in place before a test body asks for
    // a kit or reads a table through swCsvMgr.
    PlayerKitTest() { useContent(); }
};

TEST_F(PlayerKitTest, GrowsWithTheLevelsBehindThePlayer) {
    const PlayerKit first = PlayerKit::forLevel(1);
    EXPECT_EQ(first.playerLevel, 1);
    EXPECT_EQ(first.skills, (std::vector<int>{0, 0})) << "no skill is unlocked at the start";
    EXPECT_TRUE(first.props.empty()) << "no gold yet";

    // Both start at zero and carry the last level's values along, so each kit is compared with the
    // one before it. An equal value passes, a drop fails.
    int previousLevel = 0;
    int previousSkillLevels = 0;
    for (int level : {10, 40, 90, 180}) {
        const PlayerKit kit = PlayerKit::forLevel(level);
        SCOPED_TRACE(level);
        EXPECT_GE(kit.playerLevel, previousLevel);
        int skillLevels = 0;
        for (const auto& [id, lv] : kit.skillLevels) skillLevels += lv;
        EXPECT_GE(skillLevels, previousSkillLevels);
        previousLevel = kit.playerLevel;
        previousSkillLevels = skillLevels;
        for (int s : kit.skills) {
            // Zero is an empty slot, as both are at level 1. There is no skill to look up, so it
            // is passed over before the table is asked.
            if (s == 0) continue;
            EXPECT_LE(swCsvMgr::CreateInstance()->GetCsvskill()->GetunlockLevel(s), kit.playerLevel);
        }
        for (int prop : kit.props) EXPECT_EQ(prop, PlayerKit::propFor(level));
    }
    const PlayerKit late = PlayerKit::forLevel(180);
    EXPECT_NE(late.skills[0], 0);
    EXPECT_NE(late.skills[1], 0);
    EXPECT_GT(late.skillLevels.at(late.skills[0]), 1) << "gold went into upgrades";
    EXPECT_TRUE(PlayerKit::none().props.empty());
    EXPECT_EQ(PlayerKit::none().skills, (std::vector<int>{0, 0}));
}

TEST_F(PlayerKitTest, TheHelpfulPropFollowsTheAim) {
    swCsvsection* levels = swCsvMgr::CreateInstance()->GetCsvsection();
    for (int id : levels->GetIDs()) {
        const int prop = PlayerKit::propFor(id);
        // With no helpful prop there is nothing to find among the offered ones.
        if (prop == 0) continue;
        const std::vector<int> offered = levels->Geteffects(id);
        EXPECT_NE(std::find(offered.begin(), offered.end(), prop), offered.end()) << "level " << id;
        const int aim = levels->Getwintype(id);
        const bool offersShots = std::find(offered.begin(), offered.end(), 4) != offered.end();
        const bool offersTime = std::find(offered.begin(), offered.end(), 5) != offered.end();
        // The aim decides only among offered props: with aim 12 and 4 in the list the answer must
        // be 4, without 4 another offered prop passes.
        if (aim == 12 && offersShots) {
            EXPECT_EQ(prop, 4) << "level " << id;
        }
        if (aim == 11 && offersTime) {
            EXPECT_EQ(prop, 5) << "level " << id;
        }
    }
}

TEST_F(PlayerKitTest, ApplyingTheKitWritesTheStores) {
    const PlayerKit kit = PlayerKit::forLevel(120);
    kit.apply();
    EXPECT_EQ(UserData::CreateInstance()->getLevel(), kit.playerLevel);
    SkillData* skills = SkillData::CreateInstance();
    EXPECT_EQ(skills->getSkill1ID(), kit.skills[0]);
    EXPECT_EQ(skills->getSkill2ID(), kit.skills[1]);
    // The whole map is walked, so a skill with a level in the kit must be unlocked even if it sits
    // in neither slot.
    for (const auto& [id, level] : kit.skillLevels) {
        EXPECT_TRUE(skills->getSkillUnlock(id));
        EXPECT_EQ(skills->getSkillLevel(id), level);
    }
    EXPECT_TRUE(ModulesData::CreateInstance()->getModulesUnlcok(1)) << "props";
    // Each entry adds its price, so a prop listed twice counts twice and an empty list asks for
    // zero gold.
    int price = 0;
    for (int prop : kit.props) price += swCsvMgr::CreateInstance()->GetCsveffect()->Getpride(prop);
    EXPECT_TRUE(UserData::CreateInstance()->hasGold(static_cast<unsigned>(price)));
}

}  // namespace
