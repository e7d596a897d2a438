/*
 * Replays a player's wins one by one to work out what they own on reaching a level, then writes
 * that into the stores. forLevel carries experience and two separate gold budgets through its
 * loop, spending as it goes, so a kit depends only on the level id and the config tables. propFor
 * picks the prop for the replayed attempts and the final one alike. Building a kit leaves the
 * stores alone; only apply writes to them.
 */
#include "bot/PlayerKit.h"

#include "config/swCsvMgr.h"
#include "progress/ModulesData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include <algorithm>

namespace {

constexpr int kExpPerWin = 100;
constexpr int kGoldPerLevel = 100;
constexpr int kRewardGold = 1;
constexpr int kSkillOrder[] = {1, 5, 2, 3, 4};
// Levels below this are bought with gold in the upgrade screen; later ones need cards.
constexpr int kGoldUpgradeLevels = 4;

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

int PlayerKit::propFor(int levelId) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    const std::vector<int> offered = tables->GetCsvsection()->Geteffects(levelId);
    const int winType = tables->GetCsvsection()->Getwintype(levelId);
    std::vector<int> wanted;
    if (winType == 12) wanted.push_back(4);
    if (winType == 11) wanted.push_back(5);
    wanted.push_back(3);
    wanted.push_back(6);
    for (int prop : wanted) {
        if (contains(offered, prop)) return prop;
    }
    return 0;
}

PlayerKit PlayerKit::none() {
    PlayerKit kit;
    kit.skills = {0, 0};
    return kit;
}

int PlayerKit::levelCount() {
    const std::vector<int> ids = swCsvMgr::CreateInstance()->GetCsvsection()->GetIDs();
    return ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
}

PlayerKit PlayerKit::forLevel(int levelId) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    swCsvlevel* levels = tables->GetCsvlevel();
    swCsvskill* skillTable = tables->GetCsvskill();
    swCsveffect* effects = tables->GetCsveffect();

    PlayerKit kit;
    int exp = 0;
    int upgradeGold = 0;
    int propGold = 0;
    auto unlockSkills = [&] {
        kit.skills.clear();
        for (int id : kSkillOrder) {
            if (skillTable->GetByID(id) == nullptr || skillTable->GetunlockLevel(id) > kit.playerLevel)
                continue;
            // emplace leaves an existing entry alone, so running this after every win keeps the
            // levels already paid for.
            kit.skillLevels.emplace(id, 1);
            if (kit.skills.size() < 2) kit.skills.push_back(id);
        }
    };
    auto upgrade = [&] {
        // The equipped skill of the lowest level first, while its next level is paid in gold.
        for (;;) {
            int best = 0;
            for (int id : kit.skills) {
                // A skill at level 4 can still be raised to 5, while one at 5 is passed over.
                if (kit.skillLevels[id] > kGoldUpgradeLevels) continue;
                if (best == 0 || kit.skillLevels[id] < kit.skillLevels[best]) best = id;
            }
            if (best == 0) return;
            const std::vector<int> prices = skillTable->Getgold(best);
            const int level = kit.skillLevels[best];
            if (prices.empty()) return;
            // Prices are indexed from level 1 and the last one repeats when the list is short:
            // with prices {50, 80}, going up from level 3 costs 80.
            const int price = prices[std::min(prices.size() - 1, static_cast<size_t>(level - 1))];
            if (price > upgradeGold) return;
            upgradeGold -= price;
            ++kit.skillLevels[best];
        }
    };

    for (int won = 1; won < levelId; ++won) {
        // The attempt at level `won` buys its prop out of the budget, then the win pays.
        if (int prop = propFor(won); prop != 0 && effects->Getpride(prop) <= propGold)
            propGold -= effects->Getpride(prop);
        int gold = kGoldPerLevel;
        exp += kExpPerWin;
        const int need = levels->GetExp(kit.playerLevel);
        // One win raises the player by one level at most and the surplus carries over: with a need
        // of 150, the second win makes 200 and leaves 50. With no next level in the table,
        // experience just piles up.
        if (need > 0 && exp >= need && levels->GetByID(kit.playerLevel + 1) != nullptr) {
            exp -= need;
            ++kit.playerLevel;
            // playerLevel is already raised here, so these are the rewards of the level just
            // reached.
            const std::vector<int> types = levels->GetrewardType(kit.playerLevel);
            const std::vector<int> amounts = levels->GetrewardNum(kit.playerLevel);
            for (size_t i = 0; i < types.size() && i < amounts.size(); ++i) {
                if (types[i] == kRewardGold) gold += amounts[i];
            }
        }
        upgradeGold += gold / 2;
        // Subtracting the half keeps the odd coin: 101 gold splits into 50 and 51.
        propGold += gold - gold / 2;
        unlockSkills();
        upgrade();
    }
    // For level 1 the loop never runs, so this fills the starting skills. Padding with 0 has to
    // wait until now, because upgrade reads 0 as no skill found.
    unlockSkills();
    while (kit.skills.size() < 2) kit.skills.push_back(0);
    if (int prop = propFor(levelId); prop != 0 && effects->Getpride(prop) <= propGold) {
        kit.props.push_back(prop);
        propGold -= effects->Getpride(prop);
    }
    kit.propGold = propGold;
    return kit;
}

void PlayerKit::apply() const {
    UserData* user = UserData::CreateInstance();
    // Raises the level by the difference only; a higher stored level stays.
    if (user->getLevel() < playerLevel) user->addLevel(playerLevel - user->getLevel());
    ModulesData* modules = ModulesData::CreateInstance();
    for (int id : swCsvMgr::CreateInstance()->GetCsvmodules()->GetIDs()) {
        if (swCsvMgr::CreateInstance()->GetCsvmodules()->GetunlockLevel(id) <= playerLevel &&
            !modules->getModulesUnlcok(id))
            modules->setModulesUnlcok(id);
    }
    SkillData* skillData = SkillData::CreateInstance();
    for (const auto& [id, level] : skillLevels) {
        if (!skillData->getSkillUnlock(id)) skillData->setSkillUnlock(id);
        skillData->setSkillLevel(id, level);
    }
    skillData->setSkill1ID(skills.size() > 0 ? skills[0] : 0);
    skillData->setSkill2ID(skills.size() > 1 ? skills[1] : 0);
    int price = 0;
    swCsveffect* effects = swCsvMgr::CreateInstance()->GetCsveffect();
    for (int prop : props) price += effects->Getpride(prop);
    // Adds just the shortfall: props costing 80 with 30 in store bring in 50.
    if (!user->hasGold(static_cast<unsigned>(price)))
        user->addGold(static_cast<unsigned>(price - user->getGold()));
}
