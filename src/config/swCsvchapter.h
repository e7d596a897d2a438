#pragma once

// Table "chapter": one row per chapter of the level map.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_CHAPTER_COLUMNS(COLUMN) \
    COLUMN(int, id)                   \
    COLUMN(std::string, tex)          \
    COLUMN(int, startid)              \
    COLUMN(int, endid)

// One row.
struct csvchapter_s {
    SWCSV_RECORD(csvchapter_s, SWCSV_CHAPTER_COLUMNS)
};

class swCsvchapter : public swCsvTable<csvchapter_s> {
public:
    swCsvchapter() : swCsvTable("chapter") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_CHAPTER_COLUMNS(SWCSV_GETTER)
};
