#pragma once

// Table "line": the track layouts of the endless mode.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvline_s {
    int id = 0;
    std::vector<std::string> datafile;
    std::vector<int> emitter;
    std::string linefile;
    int rollnum = 0;
    std::string ymeng;
};

class swCsvline : public swCsvTable<csvline_s> {
public:
    swCsvline();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    std::vector<std::string> Getdatafile(int id) const;
    std::vector<int> Getemitter(int id) const;
    std::string Getlinefile(int id) const;
    int Getrollnum(int id) const;
    std::string Getymeng(int id) const;
};
