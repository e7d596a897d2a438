/*
 * Writes runs as CSV lines and puts them in a fixed order, so that the same set of runs gives the
 * same file whatever order they finished in. The header and both forms of row must keep the same
 * 13 columns.
 */
#include "tools/velk-sim/SimRun.h"

#include <algorithm>
#include <cstdio>

std::string SimRun::csvHeader() {
    return "level,profile,seed,result,score_at_aim,score,stars,frames,shots,skills_used,props_used,stage,"
           "longest_shot_gap_s\n";
}

std::string SimRun::csvRow() const {
    const std::string where = endless ? "endless" : std::to_string(level);
    // Without a report just the first four columns are known; the nine commas keep the empty ones
    // in place.
    if (!reported) return where + "," + profile + "," + std::to_string(seed) + ",unfinished,,,,,,,,,\n";
    char gap[32];
    std::snprintf(gap, sizeof gap, "%.2f", report.longestShotGap);
    std::string row = where + "," + profile + "," + std::to_string(seed) + "," + report.result + ",";
    // An absent value leaves an empty field, distinct from a score of 0.
    row += (report.scoreAtAim ? std::to_string(*report.scoreAtAim) : "") + ",";
    row += std::to_string(report.score) + "," + std::to_string(report.stars) + "," +
           std::to_string(report.frames) + "," + std::to_string(report.shots) + "," +
           std::to_string(report.skillsUsed) + "," + std::to_string(report.propsUsed) + ",";
    row += (report.stage ? std::to_string(*report.stage) : "") + "," + gap + "\n";
    return row;
}

void SimRun::sort(std::vector<SimRun>& runs, const std::vector<std::string>& profiles) {
    auto rank = [&profiles](const std::string& p) {
        // A profile missing from the list ranks after all listed ones.
        return std::find(profiles.begin(), profiles.end(), p) - profiles.begin();
    };
    std::stable_sort(runs.begin(), runs.end(), [&rank](const SimRun& a, const SimRun& b) {
        if (a.endless != b.endless) return !a.endless;
        if (a.level != b.level) return a.level < b.level;
        if (a.profile != b.profile) return rank(a.profile) < rank(b.profile);
        return a.seed < b.seed;
    });
}
