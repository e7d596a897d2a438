#pragma once

// Table "chapter": one row per chapter of the level map.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvchapter_s {
    int id = 0;
    std::string tex;
    int startid = 0;
    int endid = 0;
};

class swCsvchapter : public swCsvTable<csvchapter_s> {
public:
    swCsvchapter();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    std::string Gettex(int id) const;
    int Getstartid(int id) const;
    int Getendid(int id) const;
};
