/*
 * Parses the task rows into records keyed by id, then serves target, reward and description by
 * that key.
 */
#include "config/swCsvtask.h"

#include <memory>
#include <utility>

swCsvtask::swCsvtask() : swCsvTable("task", 6) {}

// The record stays owned by the local pointer until insertRecord, so an exception during the reads
// frees it.
void swCsvtask::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvtask_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->target_type = readInt("target_type");
    record->target_num = readInt("target_num");
    record->reward_type = readInt("reward_type");
    record->reward_num = readInt("reward_num");
    record->des = readInt("des");
    finishRow();
    // The id is fetched in its own statement because the order of evaluating call arguments is
    // unspecified.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvtask::Getid(int id) const { return valueOf(id, &csvtask_s::id); }
int swCsvtask::Gettarget_type(int id) const { return valueOf(id, &csvtask_s::target_type); }
int swCsvtask::Gettarget_num(int id) const { return valueOf(id, &csvtask_s::target_num); }
int swCsvtask::Getreward_type(int id) const { return valueOf(id, &csvtask_s::reward_type); }
int swCsvtask::Getreward_num(int id) const { return valueOf(id, &csvtask_s::reward_num); }
int swCsvtask::Getdes(int id) const { return valueOf(id, &csvtask_s::des); }
