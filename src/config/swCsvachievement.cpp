/*
 * Reads achievement rows by position and answers single columns by key. SetData fills a fresh
 * record between beginRow and finishRow, then hands it to the table, where the getters look it up.
 */
#include "config/swCsvachievement.h"

#include <memory>
#include <utility>

swCsvachievement::swCsvachievement() : swCsvTable("achievement", 6) {}

void swCsvachievement::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvachievement_s>();
    beginRow(fields);
    // Each read takes the next field, so these calls must keep the file's column order; the names
    // only label messages.
    record->id = readInt("id");
    record->target_type = readInt("target_type");
    record->target_num = readInt("target_num");
    record->reward_type = readInt("reward_type");
    record->reward_num = readInt("reward_num");
    record->des = readInt("des");
    finishRow();
    // Copied before the move: argument evaluation order is unspecified, and record may already be
    // null.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvachievement::Getid(int id) const { return valueOf(id, &csvachievement_s::id); }
int swCsvachievement::Gettarget_type(int id) const { return valueOf(id, &csvachievement_s::target_type); }
int swCsvachievement::Gettarget_num(int id) const { return valueOf(id, &csvachievement_s::target_num); }
int swCsvachievement::Getreward_type(int id) const { return valueOf(id, &csvachievement_s::reward_type); }
int swCsvachievement::Getreward_num(int id) const { return valueOf(id, &csvachievement_s::reward_num); }
int swCsvachievement::Getdes(int id) const { return valueOf(id, &csvachievement_s::des); }
