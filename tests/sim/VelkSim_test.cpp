// The difficulty report: its counts from known runs, its rows, and the tool itself run twice on
// the same seeds giving the same rows byte for byte.

#include "tools/velk-sim/ReportPage.h"
#include "tools/velk-sim/SimRun.h"
#include "tools/velk-sim/Summary.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Builds one reported level run. The stars are stored whatever the result, but scoreAtAim is kept
// for a "won" run alone, so the 120 passed for lost runs of level 2 below is dropped.
SimRun run(int level, const std::string& profile, uint32_t seed, const std::string& result, int stars = 0,
           int scoreAtAim = 0) {
    SimRun r;
    r.level = level;
    r.profile = profile;
    r.seed = seed;
    r.reported = true;
    r.report.mode = "level";
    r.report.level = level;
    r.report.result = result;
    r.report.stars = stars;
    // For other results the field keeps its default, and csvRow then leaves the score_at_aim
    // column empty, as the endless row further down shows.
    if (result == "won") r.report.scoreAtAim = scoreAtAim;
    return r;
}

TEST(SimSummary, CountsWinsIntervalsAttemptsAndOutliers) {
    // The first number is the chapter: levels 1 and 2 belong to chapter 1 and level 3 to chapter
    // 2, which is what the chapter tallies below add up by.
    std::map<int, LevelInfo> levels{
        {1, {1, 0, {100, 200, 300}}}, {2, {1, 12, {100, 200, 300}}}, {3, {2, 0, {100, 200, 300}}}};
    std::vector<SimRun> runs;
    // Over four seeds novice wins level 1 four times, level 2 once and level 3 twice, with two
    // runs unfinished. Expert wins levels 1 and 3 every time and level 2 never.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        runs.push_back(run(1, "novice", seed, "won", 3, 150 + static_cast<int>(seed)));
        runs.push_back(run(2, "novice", seed, seed <= 1 ? "won" : "lost", 1, 120));
        runs.push_back(run(3, "novice", seed, seed <= 2 ? "won" : "unfinished", 2, 250));
        runs.push_back(run(1, "expert", seed, "won", 3, 200));
        runs.push_back(run(2, "expert", seed, "lost"));
        runs.push_back(run(3, "expert", seed, "won", 3, 260));
    }
    Summary s(runs, {"novice", "expert"}, levels);

    Tally level2 = s.level("novice", 2);
    EXPECT_EQ(level2.runs, 4);
    EXPECT_EQ(level2.wins, 1);
    // Attempts are runs per win: 4 runs / 1 win = 4.0.
    EXPECT_DOUBLE_EQ(level2.attempts(), 4.0);
    Tally chapter1 = s.chapter("novice", 1);
    EXPECT_EQ(chapter1.runs, 8);
    // Four wins on level 1 and one on level 2, out of 4 + 4 runs.
    EXPECT_EQ(chapter1.wins, 5);
    EXPECT_EQ(s.overall("expert").wins, 8);
    // The scores at the aim are 151, 152, 153 and 154; with an even count the median is the mean
    // of the middle two, (152 + 153) / 2.
    EXPECT_DOUBLE_EQ(s.level("novice", 1).median(), 152.5);
    // All four runs of level 3 carry 2 stars, so the mean is 2.0 whether or not the unfinished
    // ones count.
    EXPECT_DOUBLE_EQ(s.chapter("novice", 2).meanStars(), 2.0);

    // 5 of 10 has the 95 % Wilson interval 0.237 .. 0.763; none of 4 still leaves room above.
    Tally half;
    half.runs = 10;
    half.wins = 5;
    EXPECT_NEAR(half.interval().first, 0.2366, 1e-3);
    EXPECT_NEAR(half.interval().second, 0.7634, 1e-3);
    Tally none = s.level("expert", 2);
    // With no wins the lower bound has to come out as 0 itself; the comparison allows no visible
    // rounding residue. The upper one is z² / (n + z²) = 3.84 / 7.84 = 0.490.
    EXPECT_DOUBLE_EQ(none.interval().first, 0.0);
    EXPECT_NEAR(none.interval().second, 0.490, 1e-3);

    EXPECT_EQ(s.neverWonBy("expert"), std::vector<int>{2});
    EXPECT_EQ(s.alwaysThreeStarsFor("novice"), std::vector<int>{1});
    // These are seeds 3 and 4 of novice on level 3. The size is asserted first because front() on
    // an empty vector is undefined.
    ASSERT_EQ(s.neverEnded().size(), 2u);
    EXPECT_EQ(s.neverEnded().front()->level, 3);
    EXPECT_EQ(s.chapterIds(), (std::vector<int>{1, 2}));
}

TEST(SimReportPage, ListsOutliersAsRunsOfLevelsAndNamesTheLastEndlessStage) {
    std::map<int, LevelInfo> levels;
    std::vector<SimRun> runs;
    // Expert never wins levels 2 to 4 and 6; novice wins 1 and 5 with three stars.
    for (int id = 1; id <= 6; ++id) {
        levels[id] = {1, 0, {100, 200, 300}};
        const bool easy = id == 1 || id == 5;
        // Lost runs carry three stars here too, so the line "1, 5" expected below also proves that
        // stars of a lost run do not count.
        runs.push_back(run(id, "novice", 1, easy ? "won" : "lost", 3, 250));
        runs.push_back(run(id, "expert", 1, easy ? "won" : "lost", 2, 250));
    }
    SimRun endless = run(0, "expert", 1, "lost");
    endless.endless = true;
    endless.report.stage = 30;
    // The endless run has level 0, which is not in `levels`; the page must still count "of 6
    // levels".
    runs.push_back(endless);
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("velk-page-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(ReportPage::write(folder.string(), Summary(runs, {"novice", "expert"}, levels),
                                  {1, 13, 60.0, 600.0, 15, "owned", 30}));
    std::ifstream in(folder / "report.html", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove_all(folder);
    // Neighbouring ids fold into a range, so 2, 3 and 4 become "2–4" while 6 stands alone. In the
    // next check 1 and 5 are not neighbours and stay separate.
    EXPECT_NE(page.find("Never won by expert: 2–4, 6 <small>(4 of 6 levels)</small>"), std::string::npos)
        << page;
    EXPECT_NE(page.find("Three stars on every run for novice: 1, 5 <small>(2 of 6 levels)</small>"),
              std::string::npos);
    EXPECT_NE(page.find("the last stage is 30"), std::string::npos);
}

TEST(SimRun, RowsFollowTheHeaderForEveryKindOfRun) {
    SimRun won = run(7, "casual", 3, "won", 2, 640);
    won.report.score = 1890;
    won.report.frames = 3600;
    won.report.shots = 31;
    won.report.skillsUsed = 2;
    won.report.propsUsed = 1;
    won.report.longestShotGap = 1.234;
    SimRun endless;
    endless.endless = true;
    endless.profile = "expert";
    endless.seed = 1;
    endless.reported = true;
    endless.report.result = "lost";
    endless.report.stage = 12;
    endless.report.score = 9000;
    SimRun crashed = run(9, "novice", 2, "lost");
    // A run without a report must show as "unfinished" with its figures empty, although the result
    // field says "lost".
    crashed.reported = false;

    EXPECT_EQ(SimRun::csvHeader(),
              "level,profile,seed,result,score_at_aim,score,stars,frames,shots,skills_used,props_used,stage,"
              "longest_shot_gap_s\n");
    // A level run leaves the stage column empty, and the gap of 1.234 s is printed with two
    // decimals.
    EXPECT_EQ(won.csvRow(), "7,casual,3,won,640,1890,2,3600,31,2,1,,1.23\n");
    EXPECT_EQ(endless.csvRow(), "endless,expert,1,lost,,9000,0,0,0,0,0,12,0.00\n");
    EXPECT_EQ(crashed.csvRow(), "9,novice,2,unfinished,,,,,,,,,\n");

    std::vector<SimRun> rows{endless, won, run(7, "novice", 3, "lost"), run(2, "casual", 1, "won")};
    // Rows go by level, then by the profile order given here, with endless runs last. Novice
    // before casual on level 7 shows that the alphabet does not decide.
    SimRun::sort(rows, {"novice", "casual", "expert"});
    EXPECT_EQ(rows[0].level, 2);
    EXPECT_EQ(rows[1].profile, "novice");
    EXPECT_EQ(rows[2].profile, "casual");
    EXPECT_TRUE(rows[3].endless);
}

class VelkSimProgram : public ::testing::Test {
protected:
    VelkSimProgram() {
        folder = fs::temp_directory_path() / ("velk-sim-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    ~VelkSimProgram() override { fs::remove_all(folder); }

    // Runs the tool through the shell and returns its exit code, or -1 if it could not be started
    // or did not exit normally. Error output is joined to standard output so that messages can be
    // checked as well.
    int sim(const std::string& arguments, std::string* output = nullptr) const {
        std::string command = std::string(VELK_SIM) + " " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return -1;
        // The pipe is read to its end before pclose; closing it earlier could stop a tool that is
        // still writing.
        std::string text;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        const int status = ::pclose(pipe);
        if (output != nullptr) *output = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path folder;
};

TEST_F(VelkSimProgram, TheSameSeedsGiveTheSameRowsByteForByte) {
    const std::string runs = "--levels 1-2 --seeds 2 --profiles novice,expert ";
    // Four jobs against one: the order in which parallel runs finish must not reach the rows.
    ASSERT_EQ(sim(runs + "--jobs 4 --out " + (folder / "a").string()), 0);
    ASSERT_EQ(sim(runs + "--jobs 1 --out " + (folder / "b").string()), 0);
    const std::string a = read(folder / "a" / "runs.csv");
    EXPECT_EQ(a, read(folder / "b" / "runs.csv"));
    // Two missing files would compare equal above, so the header is checked as well.
    EXPECT_EQ(a.rfind(SimRun::csvHeader(), 0), 0u);
    // One header line and 2 levels × 2 seeds × 2 profiles, 9 line ends in all.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 1 + 2 * 2 * 2) << a;
    for (const char* file :
         {"report.html", "winrate_levels.png", "winrate_levels_novice.png", "winrate_levels_expert.png",
          "winrate_chapters.png", "attempts_levels.png", "stars_chapters.png", "score_at_aim.png"})
        EXPECT_TRUE(fs::exists(folder / "a" / file)) << file;
    EXPECT_NE(read(folder / "a" / "report.html").find("Win rate per chapter"), std::string::npos);
}

TEST_F(VelkSimProgram, BadUsageIsOneLineAndCodeTwo) {
    const struct {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"--levels 1-2", "--out DIR is needed"},
        {"--levels 5-2 --out x", "--levels needs A-B"},
        {"--profiles novice,pro --out x", "no player profile \"pro\""},
        {"--seeds 0 --out x", "--seeds needs a number from 1"},
        {"--kit all --out x", "--kit needs owned or none"},
    };
    for (const auto& c : cases) {
        std::string output;
        // `output` is filled by this call, so it has to come before the search for the message.
        EXPECT_EQ(sim(c.arguments, &output), 2) << c.arguments;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}

}  // namespace
