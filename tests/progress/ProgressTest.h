#pragma once

// A clean profile for every test: a fresh game (an empty in-memory key-value store, no stores,
// no tables), the clock fixed, and a small set of tables written to a temporary folder that the
// table manager loads on first use. A test may replace a table with writeTable() before the
// first store call.

#include "tests/support/FreshGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "csv/<name>.csv" with three header lines and the given record lines, and makes the
    // table manager load afresh on its next use.
    void writeTable(const std::string& name, const std::vector<std::string>& rows);

    // Fixes the clock at noon UTC of that day.
    static void setFixedDay(int year, int month, int day);
    // Seconds since 1970 of a UTC date and time.
    static int64_t utc(int year, int month, int day, int hour = 12, int minute = 0);

    // The next start of the game: the stores and the tables are made again, the key-value store
    // keeps its values.
    static void restartStores();
    // The stores' start-up, in the loading screen's order.
    static void initStores();

    FreshGame _freshGame;
    std::string _tableFolder;
};

// The default tables: player levels 1 to 4 (Exp 100, 50, 200, 500), level-mode levels 1 to 8
// in chapters of four with nextid id + 1, five skills, six modules, four achievements and six
// daily tasks.
const std::vector<std::string>& defaultRows(const std::string& table);
const std::vector<std::string>& tableNames();
