/*
 * Counts all the runs once, in the constructor, into one tally per profile and level, and answers
 * every later question from those tallies. Chapter and overall figures are sums of them, and the
 * outlier lists look up one tally per level id. Endless runs stay apart and only add a stage to
 * their profile's list. Unfinished runs are kept as pointers into the caller's vector, which must
 * outlive the summary and not be resized or reordered meanwhile.
 */
#include "tools/velk-sim/Summary.h"

#include <algorithm>
#include <cmath>

std::pair<double, double> Tally::interval() const {
    // No runs say nothing about the rate, so the interval is the full range; this also keeps n
    // from dividing by zero.
    if (runs == 0) return {0.0, 1.0};
    const double z = 1.96;
    const double n = runs;
    const double p = rate();
    // Five wins in five runs give a centre of 0.78 and a half width of 0.22, so about 0.57 to 1.0.
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double Tally::meanStars() const {
    int total = 0;
    for (int s = 1; s <= 3; ++s) total += s * stars[s];
    return wins > 0 ? static_cast<double>(total) / wins : 0.0;
}

double Tally::median() const {
    if (scoresAtAim.empty()) return 0.0;
    std::vector<int> sorted = scoresAtAim;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // An even count takes the mean of the middle two: 10 and 21 give 15.5.
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
}

Summary::Summary(const std::vector<SimRun>& runs, const std::vector<std::string>& profiles,
                 const std::map<int, LevelInfo>& levels_)
    : profileNames(profiles), levels(levels_) {
    for (const SimRun& run : runs) {
        if (run.endless) {
            // A run without a reported stage counts as 0, so the list keeps one entry per endless
            // run.
            stages[run.profile].push_back(run.reported && run.report.stage ? *run.report.stage : 0);
            continue;
        }
        Tally& t = byLevel[{run.profile, run.level}];
        ++t.runs;
        if (run.unfinished()) {
            ++t.unfinished;
            unfinishedRuns.push_back(&run);
        }
        // Stars and scores come from won runs only.
        if (!run.won()) continue;
        ++t.wins;
        t.stars[std::clamp(run.report.stars, 0, 3)]++;
        if (run.report.scoreAtAim) t.scoresAtAim.push_back(*run.report.scoreAtAim);
    }
}

std::vector<int> Summary::levelIds() const {
    std::vector<int> ids;
    for (const auto& [key, tally] : byLevel) {
        // Keys sort by profile first, so a level comes up again for each profile that played it.
        if (std::find(ids.begin(), ids.end(), key.second) == ids.end()) ids.push_back(key.second);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<int> Summary::chapterIds() const {
    std::vector<int> ids;
    for (int level : levelIds()) {
        int c = info(level).chapter;
        if (std::find(ids.begin(), ids.end(), c) == ids.end()) ids.push_back(c);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

const LevelInfo& Summary::info(int level) const {
    // Static, because the caller gets a reference that must stay valid after the return.
    static const LevelInfo none;
    auto it = levels.find(level);
    return it != levels.end() ? it->second : none;
}

Tally Summary::level(const std::string& profile, int level) const {
    auto it = byLevel.find({profile, level});
    return it != byLevel.end() ? it->second : Tally();
}

Tally Summary::chapter(const std::string& profile, int chapter) const {
    Tally sum;
    for (const auto& [key, t] : byLevel) {
        // A level missing from the tables has chapter 0 and is summed there.
        if (key.first != profile || info(key.second).chapter != chapter) continue;
        sum.runs += t.runs;
        sum.wins += t.wins;
        sum.unfinished += t.unfinished;
        for (int s = 0; s < 4; ++s) sum.stars[s] += t.stars[s];
        sum.scoresAtAim.insert(sum.scoresAtAim.end(), t.scoresAtAim.begin(), t.scoresAtAim.end());
    }
    return sum;
}

// Scores at the aim are not gathered here, so median() of the result is 0.0.
Tally Summary::overall(const std::string& profile) const {
    Tally sum;
    for (const auto& [key, t] : byLevel) {
        if (key.first != profile) continue;
        sum.runs += t.runs;
        sum.wins += t.wins;
        sum.unfinished += t.unfinished;
        for (int s = 0; s < 4; ++s) sum.stars[s] += t.stars[s];
    }
    return sum;
}

std::vector<int> Summary::endlessStages(const std::string& profile) const {
    auto it = stages.find(profile);
    return it != stages.end() ? it->second : std::vector<int>();
}

std::vector<const SimRun*> Summary::neverEnded() const { return unfinishedRuns; }

std::vector<int> Summary::neverWonBy(const std::string& profile) const {
    std::vector<int> out;
    for (int id : levelIds()) {
        Tally t = level(profile, id);
        // The level ids cover all profiles, so this one may have no runs there.
        if (t.runs > 0 && t.wins == 0) out.push_back(id);
    }
    return out;
}

std::vector<int> Summary::alwaysThreeStarsFor(const std::string& profile) const {
    std::vector<int> out;
    for (int id : levelIds()) {
        Tally t = level(profile, id);
        // Without the check on runs, an unplayed level would pass as 0 == 0.
        if (t.runs > 0 && t.stars[3] == t.runs) out.push_back(id);
    }
    return out;
}
