/*
 * Turns a seed and a step number into one repeatable change to the game's progress stores, and
 * reads the result back as text. Each step hashes seed and step into a single number whose parts
 * pick the operation and its arguments, so no random state passes between steps. The effect of a
 * step still depends on what earlier steps left in the stores, so two runs match only if they
 * start from the same profile and play the same steps in order. startGame has to run before the
 * first applyStep; snapshot bypasses the stores and reads the key-value store directly.
 */
#include "ProfileScript.h"

#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/Clock.h"
#include "engine/services/UserDefault.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kStartTime = 1710000000;  // March 2024
// Counted in UTC, the start time falls at 16:00, so step 28 is still on the first day and step 29,
// 29000 seconds in, is the first one past midnight.
constexpr int64_t kSecondsPerStep = 1000;   // a calendar day every 86 steps or so

// The SplitMix64 mixing step: neighbouring inputs give unrelated outputs, so consecutive steps do
// not pick similar operations. Unsigned arithmetic wraps by definition, which keeps the result the
// same on every platform.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

void setClock(int step) { velk::Clock::getInstance().setFixedTime(kStartTime + kSecondsPerStep * step); }

// Built once, on the first call, and shared by reference afterwards. The spelling has to match the
// stored keys exactly, odd forms included: a key misspelt here would read "<unset>" in every
// snapshot and hide differences instead of showing them.
const std::vector<std::string>& allKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"save_gold",
                                      "save_love",
                                      "save_love_recive_time",
                                      "save_cur_exp",
                                      "save_cur_level",
                                      "save_twistedeggs",
                                      "save_upgradecard",
                                      "last_login_time",
                                      "save_login_day",
                                      "save_connected_day",
                                      "save_sign_reward",
                                      "save_video_recive_time",
                                      "save_endless_best_lv",
                                      "save_fail_time",
                                      "save_level3_teach",
                                      "save_level6_teach",
                                      "sound_switch",
                                      "save_unlock_data",
                                      "save_unlock_chapter_list",
                                      "save_section",
                                      "save_game_times",
                                      "save_three_star_times",
                                      "save_fail_times",
                                      "save_crush_ball",
                                      "save_slot_times",
                                      "save_gift_num",
                                      "save_special_effect_times",
                                      "save_skill_times",
                                      "save_challenge_mode_times",
                                      "save_achv_data",
                                      "save_rewarded_achv_list",
                                      "save_three_stars_times",
                                      "save_complete_times",
                                      "save_today_skill_times",
                                      "save_special_effect",
                                      "save_use_gashapon",
                                      "save_endless_mode_times",
                                      "save_task_needtip",
                                      "save_rewarded_task_list",
                                      "save_unlock_skill_list",
                                      "save_skill1_id",
                                      "save_skill2_id",
                                      "save_modules_unlock",
                                      "save_modules_teach"};
        for (int id = 1; id <= 5; ++id) k.push_back("save_skill" + std::to_string(id) + "_level");
        return k;
    }();
    return keys;
}

}  // namespace

namespace ProfileScript {

// Loads nothing by itself. The new stores read their saved values in init, so a caller can still
// change the key-value store or the clock in between.
void resetStores() { GameContext::renew(); }

// The clock is set first because the start-up compares the current day with the saved one: login
// days are counted and daily tasks reset during these init calls.
void startGame(int step) {
    setClock(step);
    UserData::CreateInstance()->init();
    SectionData::CreateInstance()->init();
    SkillData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
}

void applyStep(uint64_t seed, int step) {
    // The multiplier keeps the pairs apart: seed 1 step 5 gives 1000008 and seed 2 step 5 gives
    // 2000011, so two seeds share no input while steps stay below 1000003.
    const uint64_t r = mix(seed * 1000003u + static_cast<uint64_t>(step));
    // The low five bits choose the case below, so the arguments are taken from higher bits. The
    // ranges are 0 to 999 for a and 1 to 6 for id.
    const int a = static_cast<int>((r >> 8) % 1000);
    const bool flag = ((r >> 20) & 1) != 0;
    const int id = 1 + static_cast<int>((r >> 24) % 6);
    setClock(step);
    UserData& user = *UserData::CreateInstance();
    SectionData& sections = *SectionData::CreateInstance();
    AchvData& achv = *AchvData::CreateInstance();
    TaskData& tasks = *TaskData::CreateInstance();
    SkillData& skills = *SkillData::CreateInstance();
    ModulesData& modules = *ModulesData::CreateInstance();
    switch (r % 32) {
    case 0: user.addGold(a); break;
    case 1: user.useGold(a / 2); break;
    case 2: flag ? user.addTwistedeggs(a % 5) : user.useTwistedeggs(a % 3); break;
    case 3: flag ? user.addUpgradecard(a % 4) : user.useUpgradecard(a % 3); break;
    case 4: user.useLove(1 + a % 2); break;
    case 5: user.addLove(1); break;
    case 6: user.addLoveWithOutLimit(a % 3); break;
    case 7: user.addExp(a / 3); break;
    // Opens levels strictly one after another: with 3 as the highest unlocked level, this unlocks
    // 4 with no score and no stars.
    case 8: sections.setSectionUnlock(sections.getMaxUnlockSection() + 1, 0, 0); break;
    // std::max keeps the divisor at 1 or more, since a remainder by zero is undefined. With 3
    // levels unlocked and a = 10, level 1 + 10 % 3 = 2 gets the score 70.
    case 9: sections.setSectionPassScore(1 + a % std::max(1, sections.getMaxUnlockSection()), a * 7); break;
    case 10: sections.setSectionPassStar(1 + a % std::max(1, sections.getMaxUnlockSection()), a % 4); break;
    case 11: sections.setUnlockChapter(id, a % 3 != 0); break;
    case 12: sections.setCurSection(1 + a % 8); break;
    case 13: achv.addCrushBall(a % 40); break;
    case 14: flag ? achv.addGameTimes(1) : achv.addFailTimes(1); break;
    case 15: flag ? achv.addGiftNum(a % 3) : achv.addSpecialEffTimes(1); break;
    case 16: flag ? achv.addSkillTimes(1) : achv.addSlotTimes(1); break;
    case 17: achv.setAchvFinished(1 + a % 4, flag); break;
    case 18: achv.setRewardedAchv(1 + a % 4, flag); break;
    case 19: tasks.addSkillTimes(1 + a % 3); break;
    case 20: flag ? tasks.addThreeStarsTimes(1) : tasks.addCompleteTimes(1); break;
    case 21: flag ? tasks.setSpecialEffect(a % 2 == 0) : tasks.setUseGashapon(a % 2 == 0); break;
    case 22: tasks.setRewardedTask(id, flag); break;
    case 23: tasks.setTaskNeedTip(flag); break;
    case 24: skills.setSkillLevel(1 + a % 5, a % 8); break;
    case 25: skills.setSkillUnlock(1 + a % 5); break;
    case 26: flag ? skills.setSkill1ID(a % 6) : skills.setSkill2ID(a % 6); break;
    case 27: modules.setModulesUnlcok(id); break;
    case 28: modules.setModulesTeach(id, flag); break;
    case 29: flag ? user.setSoundSwitch(a % 2 == 0) : user.setLevel3NeedTeach(a % 2 == 0); break;
    case 30: flag ? user.setEndlessBestLv(a % 30) : user.addFailTime(1); break;
    // Reached only when the remainder is 31, and half of those steps restart the game, which is
    // about one step in 64.
    default:
        // An app start in the middle of the run: the stores reload from the key-value store.
        if (a % 2 == 0) {
            // The references fetched at the top belong to the old game context from here on, so
            // nothing after this call may use them. startGame fetches the new stores itself.
            resetStores();
            startGame(step);
        } else {
            user.setVideoReciveTime(static_cast<int>(velk::Clock::getInstance().now()));
        }
        break;
    }
}

// A key that was never written stays distinct from one that holds an empty string. Every listed
// key gets an entry, so two snapshots can be compared as whole maps.
std::map<std::string, std::string> snapshot() {
    const velk::UserDefault& store = velk::UserDefault::getInstance();
    std::map<std::string, std::string> values;
    for (const std::string& key : allKeys()) {
        values[key] = store.hasKey(key.c_str()) ? store.getStringForKey(key.c_str()) : "<unset>";
    }
    return values;
}

}  // namespace ProfileScript
