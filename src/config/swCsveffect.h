#pragma once

// Table "effect": the props that can be bought before a level.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_EFFECT_COLUMNS(COLUMN) \
    COLUMN(int, id)                  \
    COLUMN(int, des)                 \
    COLUMN(int, num)                 \
    COLUMN(std::string, icon)        \
    COLUMN(int, pride)

// One row.
struct csveffect_s {
    SWCSV_RECORD(csveffect_s, SWCSV_EFFECT_COLUMNS)
};

class swCsveffect : public swCsvTable<csveffect_s> {
public:
    swCsveffect() : swCsvTable("effect") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_EFFECT_COLUMNS(SWCSV_GETTER)
};
