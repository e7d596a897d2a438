#pragma once

// Table "login": the daily login rewards, by day.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvlogin_s {
    int day = 0;
    int reward_type = 0;
    int reward_num = 0;
    std::string file;
};

class swCsvlogin : public swCsvTable<csvlogin_s> {
public:
    swCsvlogin();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getday(int id) const;
    int Getreward_type(int id) const;
    int Getreward_num(int id) const;
    std::string Getfile(int id) const;
};
