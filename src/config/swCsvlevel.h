#pragma once

// Table "level": the player level curve; the highest key is the maximum player level.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvlevel_s {
    int Level = 0;
    int Exp = 0;
    std::vector<int> rewardType;
    std::vector<int> rewardNum;
    int unlock = 0;
};

class swCsvlevel : public swCsvTable<csvlevel_s> {
public:
    swCsvlevel();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int GetLevel(int id) const;
    int GetExp(int id) const;
    std::vector<int> GetrewardType(int id) const;
    std::vector<int> GetrewardNum(int id) const;
    int Getunlock(int id) const;
};
