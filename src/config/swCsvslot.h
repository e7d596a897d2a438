#pragma once

// Table "slot": the gashapon slots and their pictures.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_SLOT_COLUMNS(COLUMN) \
    COLUMN(int, id)                \
    COLUMN(int, reward_type)       \
    COLUMN(int, reward_num)        \
    COLUMN(std::string, file)      \
    COLUMN(std::string, des)

// One row.
struct csvslot_s {
    SWCSV_RECORD(csvslot_s, SWCSV_SLOT_COLUMNS)
};

class swCsvslot : public swCsvTable<csvslot_s> {
public:
    swCsvslot() : swCsvTable("slot") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_SLOT_COLUMNS(SWCSV_GETTER)
};
