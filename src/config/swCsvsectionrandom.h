#pragma once

// Table "sectionrandom": one row per endless-mode stage.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvsectionrandom_s {
    int id = 0;
    int speed = 0;
    int winscore = 0;
    std::vector<int> specialball;
};

class swCsvsectionrandom : public swCsvTable<csvsectionrandom_s> {
public:
    swCsvsectionrandom();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Getspeed(int id) const;
    int Getwinscore(int id) const;
    std::vector<int> Getspecialball(int id) const;
};
