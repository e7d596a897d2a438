#pragma once

// Table "effect": the props that can be bought before a level.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csveffect_s {
    int id = 0;
    int des = 0;
    int num = 0;
    std::string icon;
    int pride = 0;
};

class swCsveffect : public swCsvTable<csveffect_s> {
public:
    swCsveffect();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Getdes(int id) const;
    int Getnum(int id) const;
    std::string Geticon(int id) const;
    int Getpride(int id) const;
};
