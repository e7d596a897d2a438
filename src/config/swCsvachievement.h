#pragma once

// Table "achievement": one row per achievement: what is counted, the target and the reward.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvachievement_s {
    int id = 0;
    int target_type = 0;
    int target_num = 0;
    int reward_type = 0;
    int reward_num = 0;
    int des = 0;
};

class swCsvachievement : public swCsvTable<csvachievement_s> {
public:
    swCsvachievement();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Gettarget_type(int id) const;
    int Gettarget_num(int id) const;
    int Getreward_type(int id) const;
    int Getreward_num(int id) const;
    int Getdes(int id) const;
};
