#include "tools/velk-sim/ReportPage.h"

#include "tools/velk-sim/Chart.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

Colour colourOf(size_t profile) {
    static const Colour kColours[] = {
        {0.90, 0.45, 0.10}, {0.15, 0.45, 0.80}, {0.15, 0.60, 0.30}, {0.55, 0.30, 0.70}, {0.40, 0.40, 0.40}};
    return kColours[profile % 5];
}

std::string percent(double p) {
    char s[16];
    std::snprintf(s, sizeof s, "%.0f%%", p * 100);
    return s;
}

std::string rateCell(const Tally& t) {
    if (t.runs == 0) return "<td>–</td>";
    auto [lo, hi] = t.interval();
    return "<td>" + percent(t.rate()) + " <small>(" + percent(lo) + "–" + percent(hi) + ")</small></td>";
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

std::string levelList(const std::vector<int>& levels) {
    if (levels.empty()) return "none";
    std::string out;
    for (int l : levels) out += (out.empty() ? "" : ", ") + std::to_string(l);
    return out;
}

void profileLegend(Chart& chart, const Summary& s) {
    std::vector<Colour> colours;
    for (size_t p = 0; p < s.profiles().size(); ++p) colours.push_back(colourOf(p));
    chart.legend(s.profiles(), colours);
}

bool saveChart(const Chart& chart, const std::string& folder, const std::string& name) {
    if (chart.save(folder + "/" + name)) return true;
    std::fprintf(stderr, "velk-sim: %s/%s: the plot could not be written\n", folder.c_str(), name.c_str());
    return false;
}

// One chart a profile: the three lines and their bands would hide one another.
bool plotLevels(const Summary& s, const std::string& folder) {
    const std::vector<int> ids = s.levelIds();
    if (ids.empty()) return true;
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        const std::string& profile = s.profiles()[p];
        Chart chart(1400, 340, "Win rate per level, " + profile + " (95% interval)", "level", "wins");
        chart.setRange(ids.front() - 0.5, ids.back() + 0.5, 0, 1);
        chart.drawAxes(1, ids.size() > 40 ? 10 : 1, 4, true);
        std::vector<double> xs, rate, lo, hi;
        for (int id : ids) {
            Tally t = s.level(profile, id);
            if (t.runs == 0) continue;
            auto [l, h] = t.interval();
            xs.push_back(id);
            rate.push_back(t.rate());
            lo.push_back(l);
            hi.push_back(h);
        }
        chart.band(xs, lo, hi, colourOf(p));
        chart.line(xs, rate, colourOf(p));
        chart.points(xs, rate, colourOf(p), 2.0);
        if (!saveChart(chart, folder, "winrate_levels_" + profile + ".png")) return false;
    }
    return true;
}

// Bars per chapter, one a profile side by side; with intervals, whiskers on them.
bool chapterBars(const Summary& s, const std::string& folder, const std::string& file,
                 const std::string& title, const std::string& yLabel, double yTop, int ticks, bool percent,
                 bool whiskers, double (*valueOf)(const Tally&)) {
    const std::vector<int> chapters = s.chapterIds();
    if (chapters.empty()) return true;
    Chart chart(1000, 440, title, "chapter", yLabel);
    chart.setRange(0.5, chapters.size() + 0.5, 0, yTop);
    chart.drawAxes(0, 0, ticks, percent);
    std::vector<std::string> names;
    for (int c : chapters) names.push_back(std::to_string(c));
    chart.drawCategories(names);
    const double width = 0.8 / static_cast<double>(std::max<size_t>(1, s.profiles().size()));
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        for (size_t i = 0; i < chapters.size(); ++i) {
            Tally t = s.chapter(s.profiles()[p], chapters[i]);
            if ((whiskers ? t.runs : t.wins) == 0) continue;
            const double x = static_cast<double>(i + 1) - 0.4 + width * (static_cast<double>(p) + 0.5);
            chart.bar(x, width * 0.9, valueOf(t), colourOf(p));
            if (!whiskers) continue;
            auto [lo, hi] = t.interval();
            chart.whisker(x, lo, hi, colourOf(p));
        }
    }
    profileLegend(chart, s);
    return saveChart(chart, folder, file);
}

bool plotChapters(const Summary& s, const std::string& folder) {
    return chapterBars(s, folder, "winrate_chapters.png", "Win rate per chapter (95% interval)", "wins", 1, 5,
                       true, true, [](const Tally& t) { return t.rate(); });
}

bool plotAttempts(const Summary& s, const std::string& folder, int seeds) {
    const std::vector<int> ids = s.levelIds();
    if (ids.empty()) return true;
    const double never = seeds + 1.0;
    Chart chart(1400, 420, "Attempts to win (runs per win; top row: never won)", "level", "attempts");
    chart.setRange(ids.front() - 0.5, ids.back() + 0.5, 1, never, true);
    chart.drawAxes(1, ids.size() > 40 ? 10 : 1, 4, false);
    chart.levelLine(never, {0.7, 0.1, 0.1}, true);
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        std::vector<double> xs, ys;
        for (int id : ids) {
            Tally t = s.level(s.profiles()[p], id);
            if (t.runs == 0) continue;
            xs.push_back(id + (static_cast<double>(p) - 1) * 0.2);
            ys.push_back(t.wins > 0 ? t.attempts() : never);
        }
        chart.points(xs, ys, colourOf(p), 2.5);
    }
    profileLegend(chart, s);
    return saveChart(chart, folder, "attempts_levels.png");
}

bool plotStars(const Summary& s, const std::string& folder) {
    return chapterBars(s, folder, "stars_chapters.png", "Stars earned per win, by chapter",
                       "mean stars of a win", 3, 6, false, false,
                       [](const Tally& t) { return t.meanStars(); });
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
        if (t.size() < 3 || t[2] <= 0) continue;
        xs.push_back(id);
        one.push_back(static_cast<double>(t[0]) / t[2]);
        two.push_back(static_cast<double>(t[1]) / t[2]);
    }
    chart.points(xs, one, {0.75, 0.75, 0.75}, 2.0);
    chart.points(xs, two, {0.5, 0.5, 0.5}, 2.0);
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        std::vector<double> px, py;
        for (int id : ids) {
            const std::vector<int>& t = s.info(id).stars;
            Tally tally = s.level(s.profiles()[p], id);
            if (t.size() < 3 || t[2] <= 0 || tally.scoresAtAim.empty()) continue;
            px.push_back(id + (static_cast<double>(p) - 1) * 0.2);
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
    colours.push_back({0.5, 0.5, 0.5});
    chart.legend(names, colours);
    return saveChart(chart, folder, "score_at_aim.png");
}

bool plotEndless(const Summary& s, const std::string& folder) {
    int top = 1;
    bool any = false;
    for (const std::string& p : s.profiles()) {
        for (int stage : s.endlessStages(p)) {
            top = std::max(top, stage);
            any = true;
        }
    }
    if (!any) return true;
    Chart chart(900, 420, "Endless stage reached (each run a point, bar: mean)", "profile", "stage");
    // Whole stages on the axis: a step that gives at most eight ticks.
    const int step = std::max(1, (top + 8) / 8);
    const int ticks = (top + step) / step;
    chart.setRange(0.5, s.profiles().size() + 0.5, 0, step * ticks);
    chart.drawAxes(0, 0, ticks, false);
    chart.drawCategories(s.profiles());
    for (size_t p = 0; p < s.profiles().size(); ++p) {
        std::vector<int> stages = s.endlessStages(s.profiles()[p]);
        if (stages.empty()) continue;
        double mean = 0;
        for (int st : stages) mean += st;
        mean /= static_cast<double>(stages.size());
        chart.bar(static_cast<double>(p + 1), 0.5, mean, colourOf(p), 0.35);
        std::vector<double> xs, ys;
        for (size_t i = 0; i < stages.size(); ++i) {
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
    auto row = [&](const std::string& name, auto tallyOf) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%-7s", name.c_str());
        out << cell;
        for (const std::string& p : s.profiles()) {
            Tally t = tallyOf(p);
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
    bool ok = plotLevels(s, folder) && plotChapters(s, folder) && plotAttempts(s, folder, facts.seeds) &&
              plotStars(s, folder) && plotScores(s, folder) && plotEndless(s, folder);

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
    for (const std::string& p : s.profiles()) html << "<th>" << escape(p) << "</th>";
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
    for (const std::string& p : s.profiles())
        html << "<img src=\"winrate_levels_" << escape(p) << ".png\" alt=\"win rate per level, " << escape(p)
             << "\">\n";
    html << "<h2>Attempts to win</h2>\n<img src=\"attempts_levels.png\" alt=\"attempts to win\">\n";
    html << "<h2>Stars</h2>\n<img src=\"stars_chapters.png\" alt=\"stars per chapter\">\n";
    html << "<table><tr><th>profile</th><th>wins</th><th>0 stars</th><th>1</th><th>2</th><th>3</th></tr>\n";
    for (const std::string& p : s.profiles()) {
        Tally t = s.overall(p);
        html << "<tr><td>" << escape(p) << "</td><td>" << t.wins << "</td>";
        for (int st = 0; st <= 3; ++st) html << "<td>" << t.stars[st] << "</td>";
        html << "</tr>\n";
    }
    html << "</table>\n";
    html
        << "<h2>Score at the aim against the star thresholds</h2>\n<img src=\"score_at_aim.png\" alt=\"score "
           "at the aim\">\n";

    bool anyEndless = false;
    for (const std::string& p : s.profiles()) anyEndless = anyEndless || !s.endlessStages(p).empty();
    if (anyEndless) {
        html << "<h2>Endless stage reached</h2>\n<img src=\"endless_stages.png\" alt=\"endless "
                "stages\">\n<table>"
                "<tr><th>profile</th><th>stages reached</th></tr>\n";
        for (const std::string& p : s.profiles()) {
            html << "<tr><td>" << escape(p) << "</td><td>" << levelList(s.endlessStages(p)) << "</td></tr>\n";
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
            std::snprintf(line, sizeof line,
                          "<tr><td>%d</td><td>%s</td><td>%u</td><td>%d</td><td>%.0f</td></tr>\n", r->level,
                          escape(r->profile).c_str(), r->seed, r->report.shots,
                          static_cast<double>(r->report.frames) / 60.0);
            html << line;
        }
        html << "</table>\n";
    }

    html << "<h2>Outliers</h2>\n";
    const std::vector<std::string>& names = s.profiles();
    if (std::find(names.begin(), names.end(), "expert") != names.end())
        html << "<p>Never won by expert: " << levelList(s.neverWonBy("expert")) << ".</p>\n";
    if (std::find(names.begin(), names.end(), "novice") != names.end())
        html << "<p>Three stars on every run for novice: " << levelList(s.alwaysThreeStarsFor("novice"))
             << ".</p>\n";
    html << "<p>Rows of every run: <a href=\"runs.csv\">runs.csv</a>.</p>\n</body></html>\n";

    std::ofstream file(folder + "/report.html", std::ios::binary);
    file << html.str();
    if (!file) {
        std::fprintf(stderr, "velk-sim: %s/report.html: cannot be written\n", folder.c_str());
        return false;
    }
    return ok;
}
