#pragma once

// Which features of the game are unlocked (in unlock order) and which still owe the player their
// teaching step. Both lists live in memory and are written back whole after each change.

#include <vector>

// The features unlocked by player level: the ids of the modules table.
enum ModuleId : int {
    MODULE_PROPS = 1,
    MODULE_GASHAPON = 2,
    MODULE_TASKS = 3,
    MODULE_SKILLS = 4,
    MODULE_ACHIEVEMENTS = 5,
    MODULE_ENDLESS = 6,
};

class ModulesData {
public:
    static ModulesData* CreateInstance();

    // Reads both lists and unlocks every module the player's level has reached.
    bool init();

    bool getModulesUnlcok(int id) const;
    // Unlocks the module and marks its teaching step pending.
    void setModulesUnlcok(int id);
    bool getModulesTeach(int id) const;
    void setModulesTeach(int id, bool pending);
    // The smallest module id of the table not unlocked yet, -1 when all are.
    int getNextModule() const;

    void readModulesUnlockList();
    void saveModulesUnlockList();
    void readModulesTeachList();
    void saveModulesTeachList();

private:
    ModulesData() = default;

    std::vector<int> _unlocked;
    std::vector<int> _teach;
};
