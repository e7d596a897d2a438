#pragma once

// Table "modules": the features that unlock with the player level.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_MODULES_COLUMNS(COLUMN) \
    COLUMN(int, id)                   \
    COLUMN(std::string, des)          \
    COLUMN(int, desid)                \
    COLUMN(int, unlockLevel)          \
    COLUMN(int, teach)                \
    COLUMN(std::string, icon)

// One row.
struct csvmodules_s {
    SWCSV_RECORD(csvmodules_s, SWCSV_MODULES_COLUMNS)
};

class swCsvmodules : public swCsvTable<csvmodules_s> {
public:
    swCsvmodules() : swCsvTable("modules") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_MODULES_COLUMNS(SWCSV_GETTER)
};
