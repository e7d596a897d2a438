#pragma once

// What a won chapter level writes to the stores, as one decision: the level unlocks and the
// experience of every line's win effect (experience counts once per line), the module unlocks
// of a player level-up, the stars, best score and star gold, the day's tasks, the lifetime
// counters, the end of the fail streak and the chapter group a win may open. The game records
// it when the last line has ended its win effect, with the final score (the bonus for time or
// shots left in it), in one store transaction and before any dialog opens: a kill or a full
// disk leaves either the state before or the whole result, and no dialog left open keeps a
// part of it waiting. The dialogs that follow only show it. The gift gold is the player's later
// choice and is saved on its own.

#include <vector>

class LevelResult {
public:
    struct Win {
        int levelId = 0;
        int finalScore = 0;
        int lineCount = 1;             // lines whose win effect ended
        bool extraExperience = false;  // prop effect 1 was chosen
        int gifts = 0;
    };

    // Writes the whole result in one transaction (the caller may hold a wider one).
    static LevelResult record(const Win& win);

    // The chapter group a won level opens: the chapter whose lock decides it (0 for none) and
    // the chapters unlocked with it.
    struct ChapterGroup {
        int first = 0;
        std::vector<int> chapters;
    };
    static ChapterGroup chapterGroupFor(int level);
    static int starsForScore(const std::vector<int>& thresholds, int score);

    static constexpr int kExperience = 100;
    static constexpr int kExtraExperience = 150;
    static constexpr int kGoldPerStar = 50;

    int stars = 0;
    int score = 0;
    int gold = 0;  // star gold, credited with the result
    int playerLevelBefore = 0;
    int playerLevel = 0;  // after the experience
};
