// velk-sim: plays the content pack with the automatic player and writes a difficulty report.
//
// Every run is the game program itself, headless, one process a run (the game keeps
// process-wide state), as many at a time as the machine has cores: a level or an endless run, a
// player profile, a seed, with the skills and props a player at that level owns. Each run ends
// with the game's own report (velk --report); the rows go to DIR/runs.csv and the summary with
// its plots to DIR/report.html. The same seeds and content give the same CSV byte for byte.
//
// Usage: velk-sim [--levels A-B] [--endless] [--seeds N] [--profiles novice,casual,expert]
//                 [--kit owned|none] [--jobs J] --out DIR
//   --levels A-B   the levels to play (default: the whole pack; with --endless alone, none)
//   --endless      play endless runs too (default: when no --levels is given)
//   --seeds N      seeds 1 to N for every level and profile (default 5)
//   --profiles L   the player profiles, comma-separated (default novice,casual,expert)
//   --kit K        owned: the skills and props a player at that level owns (default); none
//   --jobs J       runs at a time (default: the number of cores)
//   --out DIR      the folder for runs.csv, report.html and the plots (made when missing)
// Run it from the project root; the game program and the content pack are the build's and the
// source tree's (VELK_PROGRAM, VELK_CONTENT_DIR and VELK_GENERATED_CONTENT_DIR override them).
// Exit codes: 0 done, 1 a run or a file failed, 2 bad usage.

#include "bot/BotProfile.h"
#include "config/swCsvMgr.h"
#include "tools/velk-sim/ReportPage.h"
#include "tools/velk-sim/SimRun.h"
#include "tools/velk-sim/Summary.h"
#include "tools/velk-sim/WorkerPool.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/services/FileUtils.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Longest a run may play: a level that has not ended by then never will.
constexpr int kLevelFrames = 15 * 60 * 60;
constexpr int kEndlessFrames = 60 * 60 * 60;

struct Options {
    int first = 0, last = 0;  // 0: the whole pack
    bool levelsGiven = false;
    bool endlessGiven = false;
    // What is played: levels unless only --endless was asked for, endless unless only --levels.
    bool playLevels() const { return levelsGiven || !endlessGiven; }
    bool playEndless() const { return endlessGiven || !levelsGiven; }
    int seeds = 5;
    std::vector<std::string> profiles = {"novice", "casual", "expert"};
    std::string kit = "owned";
    int jobs = 0;
    std::string out;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "velk-sim: %s\nusage: velk-sim [--levels A-B] [--endless] [--seeds N] "
                 "[--profiles novice,casual,expert] [--kit owned|none] [--jobs J] --out DIR\n",
                 why);
    return 2;
}

bool number(const char* text, int low, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

// 0 when the arguments are sound, else the exit code.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--endless") {
            o.endlessGiven = true;
        } else if (a == "--levels" && v != nullptr) {
            ++i;
            std::string range = v;
            size_t dash = range.find('-');
            std::string from = range.substr(0, dash),
                        to = dash == std::string::npos ? from : range.substr(dash + 1);
            if (!number(from.c_str(), 1, o.first) || !number(to.c_str(), 1, o.last) || o.last < o.first)
                return usage("--levels needs A-B, for example 1-20");
            o.levelsGiven = true;
        } else if (a == "--seeds" && v != nullptr) {
            ++i;
            if (!number(v, 1, o.seeds)) return usage("--seeds needs a number from 1");
        } else if (a == "--jobs" && v != nullptr) {
            ++i;
            if (!number(v, 1, o.jobs)) return usage("--jobs needs a number from 1");
        } else if (a == "--kit" && v != nullptr) {
            o.kit = argv[++i];
            if (o.kit != "owned" && o.kit != "none") return usage("--kit needs owned or none");
        } else if (a == "--profiles" && v != nullptr) {
            ++i;
            o.profiles.clear();
            std::stringstream list(v);
            std::string name;
            BotProfile ignored;
            while (std::getline(list, name, ',')) {
                if (!BotProfile::named(name, ignored))
                    return usage(("no player profile \"" + name + "\"").c_str());
                if (std::find(o.profiles.begin(), o.profiles.end(), name) == o.profiles.end())
                    o.profiles.push_back(name);
            }
            if (o.profiles.empty()) return usage("--profiles needs at least one profile");
        } else if (a == "--out" && v != nullptr) {
            o.out = argv[++i];
        } else {
            return usage(("unknown or incomplete option " + a).c_str());
        }
    }
    if (o.out.empty()) return usage("--out DIR is needed");
    return 0;
}

std::string contentDir(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    return set != nullptr && *set != '\0' ? set : fallback;
}

// What the tables say of every level, and the number of endless stages, read with the game's
// own loaders.
std::map<int, LevelInfo> readLevels(int& endlessStages) {
    velk::HeadlessEngine engine;
    velk::FileUtils::getInstance().setSearchPaths(
        {contentDir("VELK_GENERATED_CONTENT_DIR", VELK_DEFAULT_GENERATED_CONTENT_DIR),
         contentDir("VELK_CONTENT_DIR", VELK_DEFAULT_CONTENT_DIR)});
    std::map<int, LevelInfo> levels;
    swCsvsection* table = swCsvMgr::CreateInstance()->GetCsvsection();
    for (int id : table->GetIDs())
        levels[id] = {table->Getchapter(id), table->Getwintype(id), table->Getstars(id)};
    endlessStages = static_cast<int>(swCsvMgr::CreateInstance()->GetCsvsectionrandom()->GetIDs().size());
    swCsvMgr::DestroyInstance();
    return levels;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string clock(double seconds) {
    char s[32];
    int t = static_cast<int>(seconds + 0.5);
    std::snprintf(s, sizeof s, "%d:%02d", t / 60, t % 60);
    return s;
}

// One line of progress: a bar, the runs done, the time gone and an estimate of the time left.
void progress(size_t done, size_t total, double seconds, bool terminal) {
    const int width = 30;
    const int filled = total > 0 ? static_cast<int>(width * done / total) : width;
    if (!terminal && done != total && done % std::max<size_t>(1, total / 10) != 0) return;
    const double left =
        done > 0 ? seconds / static_cast<double>(done) * static_cast<double>(total - done) : 0.0;
    std::fprintf(stderr, "%s[%s%s] %zu/%zu runs, %s gone, %s left  ", terminal ? "\r" : "",
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total,
                 clock(seconds).c_str(), done > 0 ? clock(left).c_str() : "?");
    if (!terminal || done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int bad = parse(argc, argv, o)) return bad;
    const std::string program = contentDir("VELK_PROGRAM", VELK_PROGRAM_PATH);
    if (::access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "velk-sim: %s: the game program is missing; build it first\n", program.c_str());
        return 1;
    }
    int endlessStages = 0;
    std::map<int, LevelInfo> levels = readLevels(endlessStages);
    if (levels.empty()) {
        std::fprintf(stderr, "velk-sim: the level table is empty or missing (csv/section.csv)\n");
        return 1;
    }
    if (!o.levelsGiven) {
        o.first = levels.begin()->first;
        o.last = levels.rbegin()->first;
    }
    std::error_code error;
    const fs::path out = o.out;
    const fs::path work = out / "runs";
    fs::create_directories(work, error);
    if (error) {
        std::fprintf(stderr, "velk-sim: %s: cannot be made (%s)\n", work.string().c_str(),
                     error.message().c_str());
        return 1;
    }

    // The runs, endless ones first (they are the longest), then the levels.
    std::vector<SimRun> runs;
    for (const std::string& profile : o.profiles) {
        for (int seed = 1; o.playEndless() && seed <= o.seeds; ++seed)
            runs.push_back({true, 0, profile, static_cast<uint32_t>(seed), {}, false});
    }
    for (int level = o.first; o.playLevels() && level <= o.last; ++level) {
        if (levels.count(level) == 0) continue;
        for (const std::string& profile : o.profiles) {
            for (int seed = 1; seed <= o.seeds; ++seed)
                runs.push_back({false, level, profile, static_cast<uint32_t>(seed), {}, false});
        }
    }
    std::vector<WorkerPool::Job> jobs;
    for (size_t i = 0; i < runs.size(); ++i) {
        const SimRun& r = runs[i];
        WorkerPool::Job job;
        job.argv = {program,
                    "--headless",
                    "--seed",
                    std::to_string(r.seed),
                    "--autoplay",
                    r.profile,
                    "--kit",
                    o.kit,
                    "--report",
                    (work / (std::to_string(i) + ".json")).string(),
                    "--until-over",
                    "--frames",
                    std::to_string(r.endless ? kEndlessFrames : kLevelFrames)};
        if (r.endless) {
            job.argv.push_back("--endless");
        } else {
            job.argv.push_back("--level");
            job.argv.push_back(std::to_string(r.level));
        }
        job.log = (work / (std::to_string(i) + ".log")).string();
        jobs.push_back(std::move(job));
    }

    const int workers =
        o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const auto started = std::chrono::steady_clock::now();
    auto elapsed = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    size_t finished = 0;
    int failures = 0;
    progress(0, runs.size(), 0.0, terminal);
    WorkerPool::run(jobs, workers, [&](size_t index, int code) {
        SimRun& r = runs[index];
        std::string why;
        std::optional<RunReport> report =
            RunReport::fromJson(readFile(work / (std::to_string(index) + ".json")), &why);
        if (code == 0 && report) {
            r.report = *report;
            r.reported = true;
            fs::remove(work / (std::to_string(index) + ".json"), error);
            fs::remove(jobs[index].log, error);
        } else {
            ++failures;
            std::fprintf(
                stderr, "%svelk-sim: run %s %s seed %u ended with code %d%s (log %s)\n", terminal ? "\n" : "",
                r.endless ? "endless" : ("level " + std::to_string(r.level)).c_str(), r.profile.c_str(),
                r.seed, code, report ? "" : (", no report: " + why).c_str(), jobs[index].log.c_str());
        }
        progress(++finished, runs.size(), elapsed(), terminal);
    });
    const double seconds = elapsed();
    // The processor time the runs took: what the report costs on a machine of its own.
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    const double cpu = static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
                       static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
    if (failures == 0) fs::remove(work, error);

    SimRun::sort(runs, o.profiles);
    std::ofstream csv(out / "runs.csv", std::ios::binary);
    csv << SimRun::csvHeader();
    for (const SimRun& r : runs) csv << r.csvRow();
    csv.close();
    if (!csv) {
        std::fprintf(stderr, "velk-sim: %s: cannot be written\n", (out / "runs.csv").string().c_str());
        return 1;
    }

    Summary summary(runs, o.profiles, levels);
    ReportFacts facts{o.seeds, static_cast<int>(runs.size()), seconds, cpu, workers, o.kit, endlessStages};
    const bool written = ReportPage::write(out.string(), summary, facts);
    std::printf("%s", ReportPage::headline(summary).c_str());
    std::printf("%zu runs in %.0f s on %d workers (%.0f processor seconds): %s\n", runs.size(), seconds,
                workers, cpu, (out / "report.html").string().c_str());
    return written && failures == 0 ? 0 : 1;
}
