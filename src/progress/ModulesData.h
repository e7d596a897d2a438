#pragma once

// Which features of the game are unlocked (in unlock order) and which still owe the player their
// teaching step. Module ids: 1 props, 2 gashapon, 3 daily tasks, 4 skills, 5 achievements,
// 6 endless mode. Both lists live in memory and are written back whole after each change.

#include <vector>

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
