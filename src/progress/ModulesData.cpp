/*
 * Tracks which modules are unlocked and which still have a teaching step pending, as two id lists
 * under separate keys. init() loads both and then unlocks what the player's level allows, so it
 * depends on the user data and the modules table.
 */
#include "progress/ModulesData.h"

#include "context/GameContext.h"
#include "progress/ProgressTables.h"
#include "progress/StoreCodec.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

constexpr const char* kModulesUnlock = "save_modules_unlock";
constexpr const char* kModulesTeach = "save_modules_teach";

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

ModulesData* ModulesData::CreateInstance() {
    return &GameContext::current().modules.get([] { return new ModulesData(); });
}

bool ModulesData::init() {
    // Both lists must be in memory before the loop below, which extends them and saves them whole.
    readModulesTeachList();
    readModulesUnlockList();
    // The modules a start unlocks are saved in one commit: a kill between two of them would
    // leave the lists half-extended.
    velk::UserDefault::Transaction unlocks(store());
    const int playerLevel = UserData::CreateInstance()->getLevel();
    for (const ProgressTables::Unlock& module : ProgressTables::moduleUnlocks()) {
        // At player level 5, modules with unlock levels 3 and 5 are opened and one with 8 stays
        // locked.
        if (module.unlockLevel <= playerLevel && !getModulesUnlcok(module.id)) setModulesUnlcok(module.id);
    }
    return true;
}

bool ModulesData::getModulesUnlcok(int id) const { return contains(_unlocked, id); }

void ModulesData::setModulesUnlcok(int id) {
    // Without this return, a repeated unlock would bring back a teaching step already done.
    if (getModulesUnlcok(id)) return;
    _unlocked.push_back(id);
    // The teaching mark is written before the unlock. In the reverse order, a stop between the two
    // writes could leave a module unlocked without its teaching step.
    setModulesTeach(id, true);
    saveModulesUnlockList();
}

bool ModulesData::getModulesTeach(int id) const { return contains(_teach, id); }

void ModulesData::setModulesTeach(int id, bool pending) {
    const auto found = std::find(_teach.begin(), _teach.end(), id);
    if (pending && found == _teach.end()) _teach.push_back(id);
    if (!pending && found != _teach.end()) _teach.erase(found);
    saveModulesTeachList();
}

int ModulesData::getNextModule() const {
    // The table lists ids in increasing order, so the first locked one is the smallest: with 1 and
    // 3 unlocked, the answer is 2.
    for (const ProgressTables::Unlock& module : ProgressTables::moduleUnlocks()) {
        if (!getModulesUnlcok(module.id)) return module.id;
    }
    return -1;
}

void ModulesData::readModulesUnlockList() {
    _unlocked = StoreCodec::parseIdList(store().getStringForKey(kModulesUnlock, ""), kModulesUnlock);
}

void ModulesData::saveModulesUnlockList() {
    store().setStringForKey(kModulesUnlock, StoreCodec::joinIdList(_unlocked));
}

void ModulesData::readModulesTeachList() {
    _teach = StoreCodec::parseIdList(store().getStringForKey(kModulesTeach, ""), kModulesTeach);
}

void ModulesData::saveModulesTeachList() {
    store().setStringForKey(kModulesTeach, StoreCodec::joinIdList(_teach));
}
