#pragma once

// Table "level": the player level curve; the highest key is the maximum player level.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_LEVEL_COLUMNS(COLUMN)      \
    COLUMN(int, Level)                   \
    COLUMN(int, Exp)                     \
    COLUMN(std::vector<int>, rewardType) \
    COLUMN(std::vector<int>, rewardNum)  \
    COLUMN(int, unlock)

// One row.
struct csvlevel_s {
    SWCSV_RECORD(csvlevel_s, SWCSV_LEVEL_COLUMNS)
};

class swCsvlevel : public swCsvTable<csvlevel_s> {
public:
    swCsvlevel() : swCsvTable("level") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_LEVEL_COLUMNS(SWCSV_GETTER)
};
