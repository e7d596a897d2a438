/*
 * Tracks which skills are unlocked in a memory list that is saved as joined ids, while levels and
 * the two equipped ids are read from the store on demand. init loads the list and then adds the
 * skills that the player's level has reached. The totals walk the unlocked list and fetch the
 * level of each id from the store.
 */
#include "progress/SkillData.h"

#include "context/GameContext.h"
#include "progress/ProgressTables.h"
#include "progress/StoreCodec.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kUnlockSkillList = "save_unlock_skill_list";
constexpr const char* kSkill1Id = "save_skill1_id";
constexpr const char* kSkill2Id = "save_skill2_id";

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }

struct LevelKey {
    // Skill 7 gives save_skill7_level. The longest int has 11 characters, so the key takes at most
    // 28 bytes with its terminator and fits the buffer.
    explicit LevelKey(int id) { std::snprintf(text, sizeof text, "save_skill%d_level", id); }
    char text[32];
};

}  // namespace

SkillData* SkillData::CreateInstance() {
    return &GameContext::current().skills.get([] { return new SkillData(); });
}

bool SkillData::init() {
    readUnlockSkillList();
    // getLevel reads the store directly, so UserData need not be initialised first. At player
    // level 5, skills with an unlock level of 3 or 5 are opened and one with 6 is not.
    const int playerLevel = UserData::CreateInstance()->getLevel();
    for (const ProgressTables::Unlock& skill : ProgressTables::skillUnlocks()) {
        if (skill.unlockLevel <= playerLevel && !getSkillUnlock(skill.id)) setSkillUnlock(skill.id);
    }
    return true;
}

int SkillData::getSkillLevel(int id) const { return store().getIntegerForKey(LevelKey(id).text, 1); }
void SkillData::setSkillLevel(int id, int level) { store().setIntegerForKey(LevelKey(id).text, level); }
void SkillData::addSkillLevel(int id, int n) {
    // A skill never written reads as level 1, so adding 2 to it stores 3.
    setSkillLevel(id, StoreCodec::addSaturated(getSkillLevel(id), n));
}

bool SkillData::getSkillUnlock(int id) const {
    return std::find(_unlocked.begin(), _unlocked.end(), id) != _unlocked.end();
}

void SkillData::setSkillUnlock(int id) {
    if (id < 1 || getSkillUnlock(id)) return;
    _unlocked.push_back(id);
    saveUnlockSkillList();
    // A missing level already reads as 1, so this catches a stored 0. Any other saved level is
    // kept.
    if (getSkillLevel(id) == 0) setSkillLevel(id, 1);
}

int SkillData::getSkill1ID() const { return store().getIntegerForKey(kSkill1Id, 0); }
void SkillData::setSkill1ID(int id) { store().setIntegerForKey(kSkill1Id, id); }
int SkillData::getSkill2ID() const { return store().getIntegerForKey(kSkill2Id, 0); }
void SkillData::setSkill2ID(int id) { store().setIntegerForKey(kSkill2Id, id); }

int SkillData::getTotalSkillLevel() const {
    int total = 0;
    for (const int id : _unlocked) total = StoreCodec::addSaturated(total, getSkillLevel(id));
    return total;
}

int SkillData::getMaxSkillLevel() const {
    if (_unlocked.empty()) return 0;
    int best = getSkillLevel(_unlocked.front());
    for (const int id : _unlocked) best = std::max(best, getSkillLevel(id));
    return best;
}

void SkillData::readUnlockSkillList() {
    _unlocked = StoreCodec::parseIdList(store().getStringForKey(kUnlockSkillList, ""), kUnlockSkillList);
}

void SkillData::saveUnlockSkillList() {
    store().setStringForKey(kUnlockSkillList, StoreCodec::joinIdList(_unlocked));
}
