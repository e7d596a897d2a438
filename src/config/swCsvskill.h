#pragma once

// Table "skill": the player's skills with their per-level lists.

#include "config/swCsvTable.h"

#include <string>
#include <vector>

// One row, columns in file order.
struct csvskill_s {
    int id = 0;
    int skill_name = 0;
    int skill_eff = 0;
    std::vector<int> effect;
    std::vector<int> cooldown;
    std::vector<int> gold;
    std::string graytex;
    std::string img_path;
    int des = 0;
    int unlockLevel = 0;
    std::string ball_img;
};

class swCsvskill : public swCsvTable<csvskill_s> {
public:
    swCsvskill();

    void SetData(const std::vector<std::string>& fields) override;

    // Column values by key; a missing key answers 0, "", an empty list or (0, 0).
    int Getid(int id) const;
    int Getskill_name(int id) const;
    int Getskill_eff(int id) const;
    std::vector<int> Geteffect(int id) const;
    std::vector<int> Getcooldown(int id) const;
    std::vector<int> Getgold(int id) const;
    std::string Getgraytex(int id) const;
    std::string Getimg_path(int id) const;
    int Getdes(int id) const;
    int GetunlockLevel(int id) const;
    std::string Getball_img(int id) const;

    // The entry of a per-level column (effect, cooldown, gold) at a skill level: the first
    // below 0, the last past the end, 0 for an empty list.
    static int entryAt(const std::vector<int>& list, int level);
};
