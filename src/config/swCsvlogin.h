#pragma once

// Table "login": the daily login rewards, by day.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_LOGIN_COLUMNS(COLUMN) \
    COLUMN(int, day)                \
    COLUMN(int, reward_type)        \
    COLUMN(int, reward_num)         \
    COLUMN(std::string, file)

// One row.
struct csvlogin_s {
    SWCSV_RECORD(csvlogin_s, SWCSV_LOGIN_COLUMNS)
};

class swCsvlogin : public swCsvTable<csvlogin_s> {
public:
    swCsvlogin() : swCsvTable("login") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_LOGIN_COLUMNS(SWCSV_GETTER)
};
