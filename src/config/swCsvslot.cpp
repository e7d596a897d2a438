/*
 * Stores each slot row as a csvslot_s under its id and answers for its reward, file and
 * description.
 */
#include "config/swCsvslot.h"

#include <memory>
#include <utility>

swCsvslot::swCsvslot() : swCsvTable("slot", 5) {}

void swCsvslot::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvslot_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->reward_type = readInt("reward_type");
    record->reward_num = readInt("reward_num");
    record->file = readText("file");
    record->des = readText("des");
    // Ends the row opened by beginRow, so every column read belongs above this line.
    finishRow();
    // Must precede the move, which leaves record without an object to read from.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvslot::Getid(int id) const { return valueOf(id, &csvslot_s::id); }
int swCsvslot::Getreward_type(int id) const { return valueOf(id, &csvslot_s::reward_type); }
int swCsvslot::Getreward_num(int id) const { return valueOf(id, &csvslot_s::reward_num); }
std::string swCsvslot::Getfile(int id) const { return valueOf(id, &csvslot_s::file); }
std::string swCsvslot::Getdes(int id) const { return valueOf(id, &csvslot_s::des); }
