#pragma once

// Table "modules": the features that unlock with the player level.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvmodules_s {
    int id = 0;
    std::string des;
    int desid = 0;
    int unlockLevel = 0;
    int teach = 0;
    std::string icon;
};

class swCsvmodules : public swCsvTable<csvmodules_s> {
public:
    swCsvmodules();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    std::string Getdes(int id) const;
    int Getdesid(int id) const;
    int GetunlockLevel(int id) const;
    int Getteach(int id) const;
    std::string Geticon(int id) const;
};
