#pragma once

// Table "sectionrandom": one row per endless-mode stage.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_SECTIONRANDOM_COLUMNS(COLUMN) \
    COLUMN(int, id)                         \
    COLUMN(int, speed)                      \
    COLUMN(int, winscore)                   \
    COLUMN(std::vector<int>, specialball)

// One row.
struct csvsectionrandom_s {
    SWCSV_RECORD(csvsectionrandom_s, SWCSV_SECTIONRANDOM_COLUMNS)
};

class swCsvsectionrandom : public swCsvTable<csvsectionrandom_s> {
public:
    swCsvsectionrandom() : swCsvTable("sectionrandom") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_SECTIONRANDOM_COLUMNS(SWCSV_GETTER)
};
