/*
 * Describes the section table through a single column list that is used twice. SWCSV_RECORD
 * receives the list to build the row struct, and the class applies SWCSV_GETTER to each entry of
 * it. A column's type and name are therefore written once for both uses. Types.h is needed for the
 * velk::Vec2 of scenepos.
 */
#pragma once

// Table "section": one row per level of the level mode.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include "engine/core/Types.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_SECTION_COLUMNS(COLUMN)          \
    COLUMN(int, id)                            \
    COLUMN(int, chapter)                       \
    COLUMN(int, nextid)                        \
    COLUMN(velk::Vec2, scenepos)               \
    COLUMN(std::vector<std::string>, datafile) \
    COLUMN(std::vector<int>, emitterpos)       \
    COLUMN(int, backfileid)                    \
    COLUMN(std::string, linefile)              \
    COLUMN(int, countball)                     \
    COLUMN(int, typenum)                       \
    COLUMN(int, attacks)                       \
    COLUMN(int, wintype)                       \
    COLUMN(int, winnum)                        \
    COLUMN(int, des)                           \
    COLUMN(int, rollball)                      \
    COLUMN(int, speed)                         \
    COLUMN(std::vector<int>, stars)            \
    COLUMN(std::vector<int>, effects)          \
    COLUMN(int, pro1)                          \
    COLUMN(int, pro2)                          \
    COLUMN(int, pro3)                          \
    COLUMN(int, pro4)                          \
    COLUMN(int, pro5)                          \
    COLUMN(int, pro6)                          \
    COLUMN(int, pro7)                          \
    COLUMN(int, pro8)                          \
    COLUMN(int, pro9)                          \
    COLUMN(int, pro10)                         \
    COLUMN(int, emittertype)                   \
    COLUMN(std::string, ymeng)                 \
    COLUMN(std::vector<int>, specialball)

// One row.
struct csvsection_s {
    // The list is passed by name, without arguments, so it expands only when SWCSV_RECORD applies
    // a macro to it. A column type must not contain a bare comma: std::map<int, int> would split
    // into two macro arguments.
    SWCSV_RECORD(csvsection_s, SWCSV_SECTION_COLUMNS)
};

// Rows are keyed by their id column, and that is the value the getters expect.
class swCsvsection : public swCsvTable<csvsection_s> {
public:
    swCsvsection() : swCsvTable("section") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_SECTION_COLUMNS(SWCSV_GETTER)
};
