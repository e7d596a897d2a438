#pragma once

// One unlocked level of the level mode: its best stars (0 to 3) and best score. A level counts
// as passed when its score is above 0.
struct SectionInfo {
    int id = 0;
    int star = 0;
    int score = 0;
};
