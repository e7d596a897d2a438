#pragma once

// Table "task": the daily tasks: what is counted, the target and the reward.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_TASK_COLUMNS(COLUMN) \
    COLUMN(int, id)                \
    COLUMN(int, target_type)       \
    COLUMN(int, target_num)        \
    COLUMN(int, reward_type)       \
    COLUMN(int, reward_num)        \
    COLUMN(int, des)

// One row.
struct csvtask_s {
    SWCSV_RECORD(csvtask_s, SWCSV_TASK_COLUMNS)
};

class swCsvtask : public swCsvTable<csvtask_s> {
public:
    swCsvtask() : swCsvTable("task") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_TASK_COLUMNS(SWCSV_GETTER)
};
