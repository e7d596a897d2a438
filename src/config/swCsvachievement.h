#pragma once

// Table "achievement": one row per achievement: what is counted, the target and the reward.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_ACHIEVEMENT_COLUMNS(COLUMN) \
    COLUMN(int, id)                       \
    COLUMN(int, target_type)              \
    COLUMN(int, target_num)               \
    COLUMN(int, reward_type)              \
    COLUMN(int, reward_num)               \
    COLUMN(int, des)

// One row.
struct csvachievement_s {
    SWCSV_RECORD(csvachievement_s, SWCSV_ACHIEVEMENT_COLUMNS)
};

class swCsvachievement : public swCsvTable<csvachievement_s> {
public:
    swCsvachievement() : swCsvTable("achievement") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_ACHIEVEMENT_COLUMNS(SWCSV_GETTER)
};
