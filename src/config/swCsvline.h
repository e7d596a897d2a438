#pragma once

// Table "line": the track layouts of the endless mode.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_LINE_COLUMNS(COLUMN)             \
    COLUMN(int, id)                            \
    COLUMN(std::vector<std::string>, datafile) \
    COLUMN(std::vector<int>, emitter)          \
    COLUMN(std::string, linefile)              \
    COLUMN(int, rollnum)                       \
    COLUMN(std::string, ymeng)

// One row.
struct csvline_s {
    SWCSV_RECORD(csvline_s, SWCSV_LINE_COLUMNS)
};

class swCsvline : public swCsvTable<csvline_s> {
public:
    swCsvline() : swCsvTable("line") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_LINE_COLUMNS(SWCSV_GETTER)
};
