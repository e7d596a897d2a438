/*
 * Answers the stores' questions from the CSV tables held by swCsvMgr. Single values are passed
 * through from the table, while the skill and module unlock lists are built by one shared
 * template.
 */
#include "progress/ProgressTables.h"

#include "config/swCsvMgr.h"

namespace {

// Asks of a table only GetIDs() and GetunlockLevel(id), so another table offering both can use it
// unchanged.
template <typename Table>
std::vector<ProgressTables::Unlock> unlocksOf(const Table& table) {
    std::vector<ProgressTables::Unlock> unlocks;
    // Keeps the order of GetIDs(), which ModulesData::getNextModule() relies on to find the
    // smallest locked id.
    for (const int id : table.GetIDs())
        unlocks.push_back(ProgressTables::Unlock{id, table.GetunlockLevel(id)});
    return unlocks;
}

}  // namespace

int ProgressTables::maxPlayerLevel() { return swCsvMgr::CreateInstance()->GetCsvlevel()->GetMaxID(); }

int ProgressTables::levelExp(int level) { return swCsvMgr::CreateInstance()->GetCsvlevel()->GetExp(level); }

bool ProgressTables::hasSectionRow(int id) { return swCsvMgr::CreateInstance()->GetCsvsection()->HasID(id); }

int ProgressTables::sectionNextId(int id) {
    return swCsvMgr::CreateInstance()->GetCsvsection()->Getnextid(id);
}

std::vector<ProgressTables::Unlock> ProgressTables::skillUnlocks() {
    return unlocksOf(*swCsvMgr::CreateInstance()->GetCsvskill());
}

// The list is built anew on each call, so changing the result does not touch the table.
std::vector<ProgressTables::Unlock> ProgressTables::moduleUnlocks() {
    return unlocksOf(*swCsvMgr::CreateInstance()->GetCsvmodules());
}

std::vector<int> ProgressTables::achievementIds() {
    return swCsvMgr::CreateInstance()->GetCsvachievement()->GetIDs();
}

bool ProgressTables::hasAchievementRow(int id) {
    return swCsvMgr::CreateInstance()->GetCsvachievement()->HasID(id);
}
