/*
 * Files the login rows by their day column and answers reward lookups for a given day.
 */
#include "config/swCsvlogin.h"

#include <memory>
#include <utility>

swCsvlogin::swCsvlogin() : swCsvTable("login", 4) {}

void swCsvlogin::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvlogin_s>();
    beginRow(fields);
    record->day = readInt("day");
    record->reward_type = readInt("reward_type");
    record->reward_num = readInt("reward_num");
    record->file = readText("file");
    finishRow();
    // This table has no id column, so day is the key; it is taken before the move empties record.
    const int key = record->day;
    insertRecord(key, std::move(record));
}

// Echoes the key for a day that has a row.
int swCsvlogin::Getday(int id) const { return valueOf(id, &csvlogin_s::day); }
int swCsvlogin::Getreward_type(int id) const { return valueOf(id, &csvlogin_s::reward_type); }
int swCsvlogin::Getreward_num(int id) const { return valueOf(id, &csvlogin_s::reward_num); }
std::string swCsvlogin::Getfile(int id) const { return valueOf(id, &csvlogin_s::file); }
