#pragma once

// Table "language": the localised texts; getLanguageText picks the column.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvlanguage_s {
    int id = 0;
    std::string des;
    std::string CH;
    std::string EN;
    std::string TW;
};

class swCsvlanguage : public swCsvTable<csvlanguage_s> {
public:
    swCsvlanguage();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    std::string Getdes(int id) const;
    std::string GetCH(int id) const;
    std::string GetEN(int id) const;
    std::string GetTW(int id) const;
};
