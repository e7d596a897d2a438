#pragma once

// Table "task": the daily tasks: what is counted, the target and the reward.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvtask_s {
    int id = 0;
    int target_type = 0;
    int target_num = 0;
    int reward_type = 0;
    int reward_num = 0;
    int des = 0;
};

class swCsvtask : public swCsvTable<csvtask_s> {
public:
    swCsvtask();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Gettarget_type(int id) const;
    int Gettarget_num(int id) const;
    int Getreward_type(int id) const;
    int Getreward_num(int id) const;
    int Getdes(int id) const;
};
