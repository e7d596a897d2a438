#pragma once

// The report page: report.html in the output folder, with its PNG plots beside it. The
// headline is the win rate per chapter for each profile; below it the per-level win rates,
// attempts to win, stars, scores at the aim against the star thresholds, the endless stages
// reached, the runs that never ended and the outliers.

#include "tools/velk-sim/Summary.h"

#include <string>

struct ReportFacts {
    int seeds = 0;
    int runs = 0;
    double seconds = 0.0;     // wall time of the simulation
    double cpuSeconds = 0.0;  // processor time of its runs
    int workers = 0;
    std::string kit;           // "owned" or "none"
    int endlessLastStage = 0;  // the number of endless stages; 0 when unknown
};

class ReportPage {
public:
    // False with a line on stderr when a file cannot be written.
    static bool write(const std::string& folder, const Summary& summary, const ReportFacts& facts);
    // The headline table as text (chapter rows, a column per profile): for the terminal.
    static std::string headline(const Summary& summary);
};
