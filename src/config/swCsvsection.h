#pragma once

// Table "section": one row per level of the level mode.

#include "config/swCsvTable.h"

#include "engine/core/Types.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvsection_s {
    int id = 0;
    int chapter = 0;
    int nextid = 0;
    velk::Vec2 scenepos;
    std::vector<std::string> datafile;
    std::vector<int> emitterpos;
    int backfileid = 0;
    std::string linefile;
    int countball = 0;
    int typenum = 0;
    int attacks = 0;
    int wintype = 0;
    int winnum = 0;
    int des = 0;
    int rollball = 0;
    int speed = 0;
    std::vector<int> stars;
    std::vector<int> effects;
    int pro1 = 0;
    int pro2 = 0;
    int pro3 = 0;
    int pro4 = 0;
    int pro5 = 0;
    int pro6 = 0;
    int pro7 = 0;
    int pro8 = 0;
    int pro9 = 0;
    int pro10 = 0;
    int emittertype = 0;
    std::string ymeng;
    std::vector<int> specialball;
};

class swCsvsection : public swCsvTable<csvsection_s> {
public:
    swCsvsection();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Getchapter(int id) const;
    int Getnextid(int id) const;
    velk::Vec2 Getscenepos(int id) const;
    std::vector<std::string> Getdatafile(int id) const;
    std::vector<int> Getemitterpos(int id) const;
    int Getbackfileid(int id) const;
    std::string Getlinefile(int id) const;
    int Getcountball(int id) const;
    int Gettypenum(int id) const;
    int Getattacks(int id) const;
    int Getwintype(int id) const;
    int Getwinnum(int id) const;
    int Getdes(int id) const;
    int Getrollball(int id) const;
    int Getspeed(int id) const;
    std::vector<int> Getstars(int id) const;
    std::vector<int> Geteffects(int id) const;
    int Getpro1(int id) const;
    int Getpro2(int id) const;
    int Getpro3(int id) const;
    int Getpro4(int id) const;
    int Getpro5(int id) const;
    int Getpro6(int id) const;
    int Getpro7(int id) const;
    int Getpro8(int id) const;
    int Getpro9(int id) const;
    int Getpro10(int id) const;
    int Getemittertype(int id) const;
    std::string Getymeng(int id) const;
    std::vector<int> Getspecialball(int id) const;
};
