#pragma once

// The numbers the report shows, counted from the runs: win rates with their confidence
// intervals per level, per chapter and over all, attempts to win, stars, scores at the aim,
// endless stages, runs that never ended, and the outliers.

#include "tools/velk-sim/SimRun.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct Tally {
    int runs = 0;
    int wins = 0;
    int unfinished = 0;
    int stars[4] = {0, 0, 0, 0};  // wins by stars earned
    std::vector<int> scoresAtAim;

    double rate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
    // The 95 % Wilson interval of the win rate.
    std::pair<double, double> interval() const;
    // Runs per win: how many attempts a player of that profile needs, on average.
    double attempts() const { return wins > 0 ? static_cast<double>(runs) / wins : 0.0; }
    double meanStars() const;
    double median() const;  // of the scores at the aim
};

// What the tables say about a level.
struct LevelInfo {
    int chapter = 0;
    int winType = 0;
    std::vector<int> stars;  // thresholds
};

class Summary {
public:
    Summary(const std::vector<SimRun>& runs, const std::vector<std::string>& profiles,
            const std::map<int, LevelInfo>& levels);

    const std::vector<std::string>& profiles() const { return profileNames; }
    std::vector<int> levelIds() const;
    std::vector<int> chapterIds() const;
    const LevelInfo& info(int level) const;

    Tally level(const std::string& profile, int level) const;
    Tally chapter(const std::string& profile, int chapter) const;
    Tally overall(const std::string& profile) const;
    // Endless stages reached, one per endless run of the profile.
    std::vector<int> endlessStages(const std::string& profile) const;
    // Level runs that never came to a result: (level, profile, seed).
    std::vector<const SimRun*> neverEnded() const;
    // Levels expert never won, and levels novice won with three stars every time.
    std::vector<int> neverWonBy(const std::string& profile) const;
    std::vector<int> alwaysThreeStarsFor(const std::string& profile) const;

private:
    std::vector<std::string> profileNames;
    std::map<int, LevelInfo> levels;
    std::map<std::pair<std::string, int>, Tally> byLevel;
    std::map<std::string, std::vector<int>> stages;
    std::vector<const SimRun*> unfinishedRuns;
};
