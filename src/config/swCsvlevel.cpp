/*
 * Loads rows of the level table and files them under their Level column, so the lookups below take
 * a level number where the parameter says id.
 */
#include "config/swCsvlevel.h"

#include <memory>
#include <utility>

swCsvlevel::swCsvlevel() : swCsvTable("level", 5) {}

void swCsvlevel::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvlevel_s>();
    beginRow(fields);
    record->Level = readInt("Level");
    record->Exp = readInt("Exp");
    record->rewardType = readIntList("rewardType");
    record->rewardNum = readIntList("rewardNum");
    record->unlock = readInt("unlock");
    finishRow();
    // Copied before the move, since record may already be empty when the other argument is
    // evaluated.
    const int key = record->Level;
    insertRecord(key, std::move(record));
}

// The key is the Level column itself, so a hit hands back the argument.
int swCsvlevel::GetLevel(int id) const { return valueOf(id, &csvlevel_s::Level); }
int swCsvlevel::GetExp(int id) const { return valueOf(id, &csvlevel_s::Exp); }
std::vector<int> swCsvlevel::GetrewardType(int id) const { return valueOf(id, &csvlevel_s::rewardType); }
std::vector<int> swCsvlevel::GetrewardNum(int id) const { return valueOf(id, &csvlevel_s::rewardNum); }
int swCsvlevel::Getunlock(int id) const { return valueOf(id, &csvlevel_s::unlock); }
