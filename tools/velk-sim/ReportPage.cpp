/*
 * Turns a Summary of simulation runs into a set of PNG charts, an HTML page that shows them, and a
 * plain text table. Data flows one way: each plot function asks the Summary for tallies by profile
 * and level or chapter, draws them on its own Chart and saves it in the output folder. A profile
 * is known by its index in s.profiles(), which picks its colour, its row or its sideways offset,
 * so the charts agree with one another. Each chart sets its ranges and axes before any mark is
 * drawn. The page refers to the pictures by file name, so a name changed in a plot function must
 * change in write() too.
 */
#include "tools/velk-sim/ReportPage.h"

#include "tools/velk-sim/Chart.h"

#include "engine/services/Markup.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// The index wraps after five colours, so a sixth profile (index 5) gets the first colour again and
// could not be told apart in a legend.
Colour colourOf(size_t profile) {
    static const Colour kColours[] = {
        {0.90, 0.45, 0.10}, {0.15, 0.45, 0.80}, {0.15, 0.60, 0.30}, {0.55, 0.30, 0.70}, {0.40, 0.40, 0.40}};
    return kColours[profile % 5];
}

// Takes a share of 1 and rounds to whole percent: 0.456 gives "46%". A rate of 0.996 gives "100%",
// so that text alone does not prove that every run was won.
std::string percent(double p) {
    char s[16];
    std::snprintf(s, sizeof s, "%.0f%%", p * 100);
    return s;
}

std::string rateCell(const Tally& t) {
    // A dash keeps "not played" apart from a real 0%, and no rate or interval is asked of an empty
    // tally.
    if (t.runs == 0) return "<td>–</td>";
    auto [lo, hi] = t.interval();
    return "<td>" + percent(t.rate()) + " <small>(" + percent(lo) + "–" + percent(hi) + ")</small></td>";
}

using velk::escapeMarkup;

// Keeps the given order and repeats, so two runs that reached the same stage show it twice.
std::string numberList(const std::vector<int>& numbers) {
    if (numbers.empty()) return "none";
    std::string out;
    // The separator goes in front of each number but the first, told by the still empty string, so
    // no trailing comma has to be removed.
    for (int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

// Levels as runs of neighbours ("1–7, 9, 11–12") with their count: long lists stay readable.
std::string levelRanges(const std::vector<int>& levels, size_t of) {
    if (levels.empty()) return "none";
    std::string out;
    // Expects ascending levels without repeats, since a run grows only while the next value is
    // exactly one higher. For 1, 2, 3, 5 the first pass stops with j at index 2 and writes "1–3",
    // the second writes "5", and the count says 4.
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        out += (out.empty() ? "" : ", ") + std::to_string(levels[i]);
        if (j > i) out += "–" + std::to_string(levels[j]);
        // Jumping past the whole run is what moves the loop on; j is at least i, so it cannot
        // stall.
        i = j + 1;
    }
    return out + " <small>(" + std::to_string(levels.size()) + " of " + std::to_string(of) +
           " levels)</small>";
}

// A line where each chapter begins, so a level's place in the pack reads at a glance.
void chapterDividers(Chart& chart, const Summary& s, const std::vector<int>& ids) {
    // No chapter is expected to be -1, so the first level also gets a line. Only a change from the
    // previous level draws one, which relies on the levels of a chapter being neighbours in ids.
    int shown = -1;
    for (int id : ids) {
        const int chapter = s.info(id).chapter;
        if (chapter == shown) continue;
        shown = chapter;
        // Levels are centred on whole numbers, so half a unit to the left is the border with the
        // level before: a chapter that starts at level 11 gets its line at 10.5.
        chart.divider(id - 0.5, "ch " + std::to_string(chapter));
    }
}

// Colours are built in the order of s.profiles(), the same index the marks use, so each name
// stands beside its own colour.
void profileLegend(Chart& chart, const Summary& s) {
    std::vector<Colour> colours;
    for (size_t p = 0; p < s.profiles().size(); ++p) colours.push_back(colourOf(p));
    chart.legend(s.profiles(), colours);
}

// Puts the file's path on stderr here, so callers only have to pass the false on.
bool saveChart(const Chart& chart, const std::string& folder, const std::string& name) {
    if (chart.save(folder + "/" + name)) return true;
    std::fprintf(stderr, "velk-sim: %s/%s: the plot could not be written\n", folder.c_str(), name.c_str());
    return false;
}

// One chart a profile: three profiles' intervals would hide one another. Each level stands
// alone (a point and its interval), since a line between neighbours suggests a trend there is not.
bool plotLevels(const Summary& s, const std::string& folder) {
    const std::vector<int> ids = s.levelIds();
    // Having no levels is not a failure. The return must also come before ids.front() and
    // ids.back(), which are undefined on an empty vector.
    if (ids.empty()) return true;
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        const std::string& profile = s.profiles()[p];
        Chart chart(1400, 340, "Win rate per level, " + profile + " (bar: 95% interval)", "level", "wins");
        // Half a unit of room on both sides keeps the first and last level's bars, 0.6 wide,
        // inside the plot.
        chart.setRange(ids.front() - 0.5, ids.back() + 0.5, 0, 1);
        // With more than 40 levels only every tenth tick is labelled, as the numbers would run
        // into each other.
        chart.drawAxes(1, ids.size() > 40 ? 10 : 1, 4, true);
        chapterDividers(chart, s, ids);
        std::vector<double> xs, rate;
        for (int id : ids) {
            Tally t = s.level(profile, id);
            // A level this profile did not play stays blank; a point at zero would read as never
            // won.
            if (t.runs == 0) continue;
            auto [lo, hi] = t.interval();
            chart.span(id, 0.6, lo, hi, colourOf(p), 0.22);
            xs.push_back(id);
            rate.push_back(t.rate());
        }
        // Drawn after all the intervals, so that the points lie on top of them.
        chart.points(xs, rate, colourOf(p), 2.6);
        // The profile's name is part of the file name, and write() builds the same name for its
        // image tags. The first failed save ends the loop, leaving later profiles without a chart.
        if (!saveChart(chart, folder, "winrate_levels_" + profile + ".png")) return false;
    }
    return true;
}

// Red at 0, amber at one half, green at 1.
Colour rateColour(double rate) {
    const Colour red{0.85, 0.22, 0.15}, amber{0.96, 0.76, 0.22}, green{0.18, 0.62, 0.30};
    const Colour& from = rate < 0.5 ? red : amber;
    const Colour& to = rate < 0.5 ? amber : green;
    // Stretches each half of the scale to 0..1 for the blend. A rate of 0.25 gives 0.5, midway
    // from red to amber; 0.5 takes the second branch with 0, which is pure amber, so the halves
    // meet without a jump. Expects a rate from 0 to 1.
    const double t = rate < 0.5 ? rate * 2 : rate * 2 - 1;
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

// The whole pack at a glance: a row a profile, a cell a level, coloured by its win rate.
bool plotLevelStrip(const Summary& s, const std::string& folder) {
    const std::vector<int> ids = s.levelIds();
    if (ids.empty()) return true;
    const size_t rows = s.profiles().size();
    // The height follows the number of rows: with Chart's default margins of 58 and 55, 128 + 30 *
    // rows leaves 30 pixels a row and 15 for the free half row on top.
    Chart chart(1400, static_cast<int>(128 + 30 * rows), "Win rate per level (red: never won, green: always)",
                "level", "");
    // Half a row free on top for the chapter labels.
    chart.setRange(ids.front() - 0.5, ids.back() + 0.5, 0, static_cast<double>(rows) + 0.5);
    std::vector<double> centres;
    std::vector<std::string> names;
    for (size_t p = 0; p < rows; ++p) {
        // y grows upwards, so the count is turned round to put the first profile on top: three
        // rows have their centres at 2.5, 1.5 and 0.5.
        centres.push_back(static_cast<double>(rows - p) - 0.5);
        names.push_back(s.profiles()[p]);
    }
    chart.drawAxes(1, ids.size() > 40 ? 10 : 1, centres, names);
    for (size_t p = 0; p < rows; ++p) {
        for (int id : ids) {
            Tally t = s.level(s.profiles()[p], id);
            if (t.runs == 0) continue;
            // Slightly less than a full unit each way (0.92 by 0.9), so a thin gap separates
            // neighbouring cells.
            chart.span(id, 0.92, centres[p] - 0.45, centres[p] + 0.45, rateColour(t.rate()), 1.0);
        }
    }
    // Must follow the cells, which are opaque and would cover the lines.
    chapterDividers(chart, s, ids);
    // The samples come from the same function as the cells, so the legend stays right if the
    // colours change.
    chart.legend({"0%", "25%", "50%", "75%", "100%"},
                 {rateColour(0), rateColour(0.25), rateColour(0.5), rateColour(0.75), rateColour(1)});
    return saveChart(chart, folder, "winrate_levels.png");
}

// Chapters along x as shares of 1, one bar a profile side by side in each: `draw` gets the
// bar's centre and width, the profile's index and its tally of the chapter.
template <typename Draw>
void chapterBars(Chart& chart, const Summary& s, Draw draw) {
    const std::vector<int> chapters = s.chapterIds();
    // Chapters are placed by their position in the list, not by their number, so chapters 2 and 5
    // alone would stand at x = 1 and 2 with no gap between.
    chart.setRange(0.5, chapters.size() + 0.5, 0, 1);
    chart.drawAxes(0, 0, 5, true);
    std::vector<std::string> names;
    for (int c : chapters) names.push_back(std::to_string(c));
    chart.drawCategories(names);
    // The bars of a chapter share 0.8 of its unit, leaving 0.2 between chapters. The lower limit
    // of 1 avoids a division by zero when there are no profiles.
    const double width = 0.8 / static_cast<double>(std::max<size_t>(1, s.profiles().size()));
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        for (size_t i = 0; i < chapters.size(); ++i) {
            Tally t = s.chapter(s.profiles()[p], chapters[i]);
            // Callbacks can divide by t.runs because empty tallies end here.
            if (t.runs == 0) continue;
            // With three profiles a slot is about 0.267 wide, so the centres in the first chapter
            // are 0.733, 1.0 and 1.267. The bar fills nine tenths of its slot, which keeps
            // neighbours apart.
            draw(static_cast<double>(i + 1) - 0.4 + width * (static_cast<double>(p) + 0.5), width * 0.9, p,
                 t);
        }
    }
}

bool plotChapters(const Summary& s, const std::string& folder) {
    if (s.chapterIds().empty()) return true;
    Chart chart(1000, 440, "Win rate per chapter (95% interval)", "chapter", "wins");
    chapterBars(chart, s, [&chart](double x, double width, size_t p, const Tally& t) {
        chart.bar(x, width, t.rate(), colourOf(p));
        auto [lo, hi] = t.interval();
        chart.whisker(x, lo, hi, colourOf(p));
    });
    profileLegend(chart, s);
    return saveChart(chart, folder, "winrate_chapters.png");
}

// Needs seeds of at least 1: the logarithmic axis and the row for levels never won are both scaled
// from it.
bool plotAttempts(const Summary& s, const std::string& folder, int seeds) {
    const std::vector<int> ids = s.levelIds();
    if (ids.empty()) return true;
    // Runs per win can only be seeds / wins: with few seeds those are the ticks, else round ones.
    const double never = seeds * 1.5;
    std::vector<double> ticks;
    std::vector<std::string> labels;
    char label[16];
    // The test on seeds sits in the loop condition, so just one of these two loops adds ticks.
    // Four seeds give 1, 1.33, 2 and 4, from four wins down to one.
    for (int wins = seeds; seeds <= 10 && wins >= 1; --wins)
        ticks.push_back(static_cast<double>(seeds) / wins);
    // Steps of 1, 2 and 5 in each power of ten, up to seeds: 30 seeds give 1, 2, 5, 10 and 20.
    for (double decade = 1; seeds > 10 && decade <= seeds; decade *= 10) {
        for (double step : {1.0, 2.0, 5.0})
            if (decade * step <= seeds) ticks.push_back(decade * step);
    }
    for (double t : ticks) {
        std::snprintf(label, sizeof label, "%.3g", t);
        labels.push_back(label);
    }
    // Added after the number labels are made, so that this tick gets a word instead. Ticks and
    // labels must stay equal in length and order.
    ticks.push_back(never);
    labels.push_back("never");
    Chart chart(1400, 420, "Attempts to win (runs per win; top row: never won)", "level", "attempts");
    // The range starts at 0.9 because a logarithmic axis cannot reach zero and a first-try win, at
    // 1, should clear the edge. The extra tenth on top keeps the "never" row off the frame.
    chart.setRange(ids.front() - 0.5, ids.back() + 0.5, 0.9, never * 1.1, true);
    chart.drawAxes(1, ids.size() > 40 ? 10 : 1, ticks, labels);
    chapterDividers(chart, s, ids);
    chart.levelLine(never, {0.7, 0.1, 0.1}, true);
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        std::vector<double> xs, ys;
        for (int id : ids) {
            Tally t = s.level(s.profiles()[p], id);
            if (t.runs == 0) continue;
            // Shifts the profiles sideways by -0.2, 0 and 0.2 so equal values do not hide each
            // other; the offsets are centred for three profiles.
            xs.push_back(id + (static_cast<double>(p) - 1) * 0.2);
            // Without a win there is no runs-per-win figure, so the point goes to the row above
            // every possible value.
            ys.push_back(t.wins > 0 ? t.attempts() : never);
        }
        chart.points(xs, ys, colourOf(p), 2.5);
    }
    profileLegend(chart, s);
    return saveChart(chart, folder, "attempts_levels.png");
}

// Every run of a chapter as one stacked bar a profile: three stars at the bottom in the
// profile's colour, two and fewer lighter above, runs not won in grey on top.
bool plotStars(const Summary& s, const std::string& folder) {
    if (s.chapterIds().empty()) return true;
    Chart chart(1000, 440,
                "Stars per run, by chapter (dark: 3 stars, lighter: 2, lightest: 1, grey: not won)",
                "chapter", "share of runs");
    chapterBars(chart, s, [&chart](double x, double width, size_t p, const Tally& t) {
        // Held as a double so that the divisions below keep their fractions.
        const double runs = t.runs;
        // These are running totals, each the top edge of a segment. With 10 runs, 4 wins of three
        // stars, 3 of two and 8 wins in all, the edges are 0.4, 0.7 and 0.8, and grey fills the
        // rest up to 1.
        const double three = t.stars[3] / runs, two = three + t.stars[2] / runs, won = t.rate();
        chart.span(x, width, 0, three, colourOf(p), 0.9);
        chart.span(x, width, three, two, colourOf(p), 0.5);
        chart.span(x, width, two, won, colourOf(p), 0.25);
        chart.span(x, width, won, 1, {0.6, 0.6, 0.6}, 0.35);
    });
    // A copy, since an entry that is not a profile is added; the colour list must grow in step
    // with it.
    std::vector<std::string> legend = s.profiles();
    std::vector<Colour> colours;
    for (size_t p = 0; p < s.profiles().size(); ++p) colours.push_back(colourOf(p));
    legend.push_back("not won");
    colours.push_back({0.78, 0.78, 0.78});
    chart.legend(legend, colours);
    return saveChart(chart, folder, "stars_chapters.png");
}

bool plotScores(const Summary& s, const std::string& folder) {
    const std::vector<int> ids = s.levelIds();
    if (ids.empty()) return true;
    // Scores as a share of the three-star threshold, so every level fits one scale; the
    // thresholds of one and two stars are drawn the same way.
    Chart chart(1400, 480, "Score when the aim was met (median of wins), against the star thresholds",
                "level", "share of the three-star score");
    chart.setRange(ids.front() - 0.5, ids.back() + 0.5, 0, 2);
    chart.drawAxes(1, ids.size() > 40 ? 10 : 1, 8, true);
    chart.levelLine(1.0, {0.6, 0.5, 0.0}, true);
    std::vector<double> xs, one, two;
    for (int id : ids) {
        const std::vector<int>& t = s.info(id).stars;
        // Guards both the reads of t[0] to t[2] and the division. A level without a usable
        // three-star threshold gets no threshold marks and, by the same test below, no score
        // points.
        if (t.size() < 3 || t[2] <= 0) continue;
        xs.push_back(id);
        // The cast avoids integer division. Thresholds of 1000, 2000 and 4000 put the marks at
        // 0.25 and 0.5.
        one.push_back(static_cast<double>(t[0]) / t[2]);
        two.push_back(static_cast<double>(t[1]) / t[2]);
    }
    chapterDividers(chart, s, ids);
    for (size_t i = 0; i < xs.size(); ++i) {
        chart.tick(xs[i], 0.8, one[i], {0.75, 0.75, 0.75});
        chart.tick(xs[i], 0.8, two[i], {0.45, 0.45, 0.45});
    }
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        std::vector<double> px, py;
        for (int id : ids) {
            const std::vector<int>& t = s.info(id).stars;
            Tally tally = s.level(s.profiles()[p], id);
            if (t.size() < 3 || t[2] <= 0 || tally.scoresAtAim.empty()) continue;
            px.push_back(id + (static_cast<double>(p) - 1) * 0.2);
            // Capped at the top of the axis: a median of three times the threshold is drawn at 2,
            // so a point on the upper edge means "2 or more".
            py.push_back(std::min(2.0, tally.median() / t[2]));
        }
        chart.points(px, py, colourOf(p), 2.5);
    }
    std::vector<std::string> names = s.profiles();
    std::vector<Colour> colours;
    for (size_t p = 0; p < s.profiles().size(); ++p) colours.push_back(colourOf(p));
    names.push_back("1-star threshold");
    colours.push_back({0.75, 0.75, 0.75});
    names.push_back("2-star threshold");
    colours.push_back({0.45, 0.45, 0.45});
    chart.legend(names, colours);
    return saveChart(chart, folder, "score_at_aim.png");
}

bool plotEndless(const Summary& s, const std::string& folder, int lastStage) {
    // Starts from the last stage so its dashed line fits even when no run came near it, and from 1
    // so the axis has a height when that number is unknown.
    int top = std::max(1, lastStage);
    bool any = false;
    for (const std::string& p : s.profiles()) {
        for (int stage : s.endlessStages(p)) {
            top = std::max(top, stage);
            any = true;
        }
    }
    if (!any) return true;
    Chart chart(900, 420, "Endless stage reached (each run a point, bar: mean, dashed: the last stage)",
                "profile", "stage");
    // Whole stages on the axis: a step that gives at most eight ticks.
    const int step = std::max(1, (top + 8) / 8);
    // Rounds up past the highest stage. For a top of 10 the step is 2 and there are 6 ticks, so
    // the axis ends at 12; for 7 the step is 1 and it ends at 8.
    const int ticks = (top + step) / step;
    chart.setRange(0.5, s.profiles().size() + 0.5, 0, step * ticks);
    chart.drawAxes(0, 0, ticks, false);
    chart.drawCategories(s.profiles());
    if (lastStage > 0) chart.levelLine(lastStage, {0.7, 0.1, 0.1}, true);
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        std::vector<int> stages = s.endlessStages(s.profiles()[p]);
        if (stages.empty()) continue;
        double mean = 0;
        for (int st : stages) mean += st;
        mean /= static_cast<double>(stages.size());
        chart.bar(static_cast<double>(p + 1), 0.5, mean, colourOf(p), 0.35);
        std::vector<double> xs, ys;
        for (size_t i = 0; i < stages.size(); ++i) {
            // Spreads the runs over a band 0.3 wide around the bar's centre, so runs that ended on
            // the same stage stay separate points. Three runs lie at -0.1, 0 and 0.1 from the
            // centre.
            xs.push_back(static_cast<double>(p + 1) - 0.15 +
                         0.3 * (static_cast<double>(i) + 0.5) / stages.size());
            ys.push_back(stages[i]);
        }
        chart.points(xs, ys, colourOf(p), 3.0);
    }
    return saveChart(chart, folder, "endless_stages.png");
}

}  // namespace

std::string ReportPage::headline(const Summary& s) {
    std::ostringstream out;
    out << "chapter";
    for (const std::string& p : s.profiles()) out << "  " << p;
    out << "\n";
    // The caller passes how to get a profile's tally, so chapter rows and the total share one
    // layout. The name is padded to 7 characters, the length of "chapter" in the header.
    auto row = [&](const std::string& name, auto tallyOf) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%-7s", name.c_str());
        out << cell;
        for (const std::string& p : s.profiles()) {
            Tally t = tallyOf(p);
            // The number's width is the name's length less one, and the percent sign fills the
            // last place, so cells end under their column's name: "expert" gets five places and
            // the sign.
            std::snprintf(cell, sizeof cell, "  %*.0f%%", static_cast<int>(p.size()) - 1, t.rate() * 100);
            out << cell;
        }
        out << "\n";
    };
    for (int c : s.chapterIds())
        row(std::to_string(c), [&](const std::string& p) { return s.chapter(p, c); });
    row("all", [&](const std::string& p) { return s.overall(p); });
    return out.str();
}

bool ReportPage::write(const std::string& folder, const Summary& s, const ReportFacts& facts) {
    // The chain stops at the first plot that fails, so later ones are not drawn. The page is still
    // written, and the failure is reported through the return value.
    bool ok = plotLevelStrip(s, folder) && plotLevels(s, folder) && plotChapters(s, folder) &&
              plotAttempts(s, folder, facts.seeds) && plotStars(s, folder) && plotScores(s, folder) &&
              plotEndless(s, folder, facts.endlessLastStage);

    // The page is put together in memory, and the file is opened once the text is complete.
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Velk difficulty report</title>\n"
            "<style>body{font-family:sans-serif;margin:24px;color:#222}table{border-collapse:collapse;"
            "margin:8px 0 18px}td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}"
            "th{background:#f2f2f2}small{color:#777}img{max-width:100%;display:block;margin:6px 0 20px}"
            "</style></head><body>\n<h1>Velk difficulty report</h1>\n";
    char line[256];
    std::snprintf(
        line, sizeof line,
        "<p>%d runs (%d seeds a level and profile, kit: %s) in %.0f s on %d workers, %.0f processor "
        "seconds. Intervals are 95%% Wilson intervals.</p>\n",
        facts.runs, facts.seeds, facts.kit.c_str(), facts.seconds, facts.workers, facts.cpuSeconds);
    html << line;

    html << "<h2>Win rate per chapter</h2>\n<table><tr><th>chapter</th>";
    for (const std::string& p : s.profiles()) html << "<th>" << escapeMarkup(p) << "</th>";
    html << "</tr>\n";
    for (int c : s.chapterIds()) {
        html << "<tr><td>" << c << "</td>";
        for (const std::string& p : s.profiles()) html << rateCell(s.chapter(p, c));
        html << "</tr>\n";
    }
    html << "<tr><th>all</th>";
    for (const std::string& p : s.profiles()) html << rateCell(s.overall(p));
    html << "</tr></table>\n";
    html << "<img src=\"winrate_chapters.png\" alt=\"win rate per chapter\">\n";
    html << "<h2>Win rate per level</h2>\n";
    html << "<img src=\"winrate_levels.png\" alt=\"win rate per level, every profile\">\n";
    for (const std::string& p : s.profiles())
        html << "<img src=\"winrate_levels_" << escapeMarkup(p) << ".png\" alt=\"win rate per level, "
             << escapeMarkup(p) << "\">\n";
    html << "<h2>Attempts to win</h2>\n<img src=\"attempts_levels.png\" alt=\"attempts to win\">\n";
    html << "<h2>Stars</h2>\n<img src=\"stars_chapters.png\" alt=\"stars per chapter\">\n";
    html << "<table><tr><th>profile</th><th>wins</th><th>0 stars</th><th>1</th><th>2</th><th>3</th>"
            "<th>mean of a win</th></tr>\n";
    for (const std::string& p : s.profiles()) {
        Tally t = s.overall(p);
        html << "<tr><td>" << escapeMarkup(p) << "</td><td>" << t.wins << "</td>";
        for (int st = 0; st <= 3; ++st) html << "<td>" << t.stars[st] << "</td>";
        std::snprintf(line, sizeof line, "<td>%.2f</td></tr>\n", t.meanStars());
        html << line;
    }
    html << "</table>\n";
    html << "<h2>Score at the aim against the star thresholds</h2>\n<img src=\"score_at_aim.png\" "
            "alt=\"score at the aim\">\n<p>Stars count the final score: the score when the aim was met "
            "plus the end-of-level bonus.</p>\n";

    bool anyEndless = false;
    // The same condition under which plotEndless draws its picture, so the page does not point to
    // one that was not made.
    for (const std::string& p : s.profiles()) anyEndless = anyEndless || !s.endlessStages(p).empty();
    if (anyEndless) {
        html << "<h2>Endless stage reached</h2>\n<img src=\"endless_stages.png\" alt=\"endless "
                "stages\">\n<table>"
                "<tr><th>profile</th><th>stages reached";
        if (facts.endlessLastStage > 0)
            html << " <small>(the last stage is " << facts.endlessLastStage << ")</small>";
        html << "</th></tr>\n";
        for (const std::string& p : s.profiles()) {
            html << "<tr><td>" << escapeMarkup(p) << "</td><td>" << numberList(s.endlessStages(p))
                 << "</td></tr>\n";
        }
        html << "</table>\n";
    }

    html << "<h2>Levels that never end</h2>\n";
    std::vector<const SimRun*> open = s.neverEnded();
    if (open.empty()) {
        html << "<p>none: every run came to a result.</p>\n";
    } else {
        html << "<table><tr><th>level</th><th>profile</th><th>seed</th><th>shots</th><th>seconds "
                "played</th></tr>\n";
        for (const SimRun* r : open) {
            // Frames are turned into seconds at 60 a second: 1800 frames show as 30. The escaped
            // profile is a temporary that lives until the call ends, so its c_str() is valid here.
            std::snprintf(line, sizeof line,
                          "<tr><td>%d</td><td>%s</td><td>%u</td><td>%d</td><td>%.0f</td></tr>\n", r->level,
                          escapeMarkup(r->profile).c_str(), r->seed, r->report.shots,
                          static_cast<double>(r->report.frames) / 60.0);
            html << line;
        }
        html << "</table>\n";
    }

    html << "<h2>Outliers</h2>\n";
    // The two lines below are tied to profiles with these exact names; each is left out when its
    // profile was not part of the simulation, rather than reporting "none".
    const std::vector<std::string>& names = s.profiles();
    if (std::find(names.begin(), names.end(), "expert") != names.end())
        html << "<p>Never won by expert: " << levelRanges(s.neverWonBy("expert"), s.levelIds().size())
             << ".</p>\n";
    if (std::find(names.begin(), names.end(), "novice") != names.end())
        html << "<p>Three stars on every run for novice: "
             << levelRanges(s.alwaysThreeStarsFor("novice"), s.levelIds().size()) << ".</p>\n";
    html << "<p>Rows of every run: <a href=\"runs.csv\">runs.csv</a>.</p>\n</body></html>\n";

    // Binary mode writes the line ends as they are on every platform.
    std::ofstream file(folder + "/report.html", std::ios::binary);
    file << html.str();
    if (!file) {
        std::fprintf(stderr, "velk-sim: %s/report.html: cannot be written\n", folder.c_str());
        return false;
    }
    // False here means that the page exists but a plot failed.
    return ok;
}
