#pragma once

// Table "slot": the gashapon slots and their pictures.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvslot_s {
    int id = 0;
    int reward_type = 0;
    int reward_num = 0;
    std::string file;
    std::string des;
};

class swCsvslot : public swCsvTable<csvslot_s> {
public:
    swCsvslot();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Getreward_type(int id) const;
    int Getreward_num(int id) const;
    std::string Getfile(int id) const;
    std::string Getdes(int id) const;
};
