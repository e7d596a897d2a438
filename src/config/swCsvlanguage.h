#pragma once

// Table "language": the localised texts; getLanguageText picks the column.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_LANGUAGE_COLUMNS(COLUMN) \
    COLUMN(int, id)                    \
    COLUMN(std::string, des)           \
    COLUMN(std::string, CH)            \
    COLUMN(std::string, EN)            \
    COLUMN(std::string, TW)

// One row.
struct csvlanguage_s {
    SWCSV_RECORD(csvlanguage_s, SWCSV_LANGUAGE_COLUMNS)
};

class swCsvlanguage : public swCsvTable<csvlanguage_s> {
public:
    swCsvlanguage() : swCsvTable("language") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_LANGUAGE_COLUMNS(SWCSV_GETTER)
};
