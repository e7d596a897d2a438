#pragma once

// One run of the simulation: what was played (a level or an endless run, the player profile,
// the seed) and the game's own report of how it went. Rows of the CSV, in one fixed order.

#include "game/RunReport.h"

#include <cstdint>
#include <string>
#include <vector>

struct SimRun {
    bool endless = false;
    int level = 0;  // 0 for an endless run
    std::string profile;
    uint32_t seed = 0;
    RunReport report;
    bool reported = false;  // false when the game wrote no report (it crashed or could not start)

    bool won() const { return reported && report.result == "won"; }
    bool unfinished() const { return !reported || report.result == "unfinished"; }

    // The CSV: a header line, then one line per run.
    static std::string csvHeader();
    std::string csvRow() const;
    // Level runs first by level, endless after; then profile in the order given; then seed.
    static void sort(std::vector<SimRun>& runs, const std::vector<std::string>& profiles);
};
