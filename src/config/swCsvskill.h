#pragma once

// Table "skill": the player's skills with their per-level lists.

#include "config/swCsvSchema.h"
#include "config/swCsvTable.h"

#include <string>
#include <vector>

// The columns, in file order.
#define SWCSV_SKILL_COLUMNS(COLUMN)    \
    COLUMN(int, id)                    \
    COLUMN(int, skill_name)            \
    COLUMN(int, skill_eff)             \
    COLUMN(std::vector<int>, effect)   \
    COLUMN(std::vector<int>, cooldown) \
    COLUMN(std::vector<int>, gold)     \
    COLUMN(std::string, graytex)       \
    COLUMN(std::string, img_path)      \
    COLUMN(int, des)                   \
    COLUMN(int, unlockLevel)           \
    COLUMN(std::string, ball_img)

// One row.
struct csvskill_s {
    SWCSV_RECORD(csvskill_s, SWCSV_SKILL_COLUMNS)
};

class swCsvskill : public swCsvTable<csvskill_s> {
public:
    swCsvskill() : swCsvTable("skill") {}

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    SWCSV_SKILL_COLUMNS(SWCSV_GETTER)

    // The entry of a per-level column (effect, cooldown, gold) at a skill level: the first
    // below 0, the last past the end, 0 for an empty list.
    static int entryAt(const std::vector<int>& list, int level);
};
