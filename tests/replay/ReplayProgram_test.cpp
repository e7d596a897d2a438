// The game program records bot games and plays them back: a two-line level and an endless run
// replay to the same report and state hash, a seeded run repeats itself, and a replay on other
// content, of an unknown format or with a changed start is refused or reported as drifted.

#include "game/RunReport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one run of a game program left behind. The status stays -1 for a child that did not exit by
// itself, such as one ended by a signal, so no check for 0, 2 or 4 can pass by accident.
struct Outcome {
    int status = -1;
    std::string errors;  // standard error
};

// Reads the file as raw bytes, so comparing two results compares the files exactly, line ends
// included. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test a folder of its own and the means to run the game as a separate process. Tests
// pass files between runs through this folder: a recording goes out of one run and into the next,
// and the reports are compared afterwards.
class ReplayProgram : public ::testing::Test {
protected:
    ReplayProgram() {
        // The process id and the test's name together keep tests that run side by side in separate
        // processes out of each other's files.
        folder =
            fs::temp_directory_path() / ("velk-replay-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder of the same name may be left from a run that was
        // cut short.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ReplayProgram() override { fs::remove_all(folder); }

    // Runs a game program with the arguments, standard error kept; extra environment on top.
    Outcome run(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& environment = {}) const {
        // Each run writes to the same file, which is emptied on opening, so the text has to be
        // read into the Outcome before the next run starts.
        const fs::path errors = folder / "stderr.txt";
        pid_t pid = fork();
        if (pid == 0) {
            // From here to _exit this is the child: descriptors 2 and 1 are pointed at the error
            // file and the null device, and both survive execv.
            int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            // Set in the child only, so the test process and later runs keep their own
            // environment.
            for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
            // By convention the first argument is the program's own path, and execv needs a null
            // pointer after the last one. The pointers refer to strings that the caller keeps
            // alive.
            std::vector<char*> argv = {const_cast<char*>(program.c_str())};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv failed. Without it the child would go on as a second copy of
            // the test process; _exit also skips the exit handlers and buffers inherited from the
            // parent.
            _exit(127);
        }
        int status = 0;
        // Waits for the child to end, so the recording and report it wrote can be read as soon as
        // run returns.
        waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errors)};
    }
    Outcome velk(const std::vector<std::string>& args,
                 const std::vector<std::pair<std::string, std::string>>& environment = {}) const {
        return run(VELK_PROGRAM, args, environment);
    }

    // Records a bot game to its end with a report; the recording's path.
    fs::path recordBotGame(const std::string& program, const std::vector<std::string>& start,
                           const std::string& name) const {
        // The name gives both files: "level" leads to level.rec and level.json. The start
        // arguments go last, and a failed run is noted as a test failure while the path is still
        // returned.
        std::vector<std::string> args = {"--headless",
                                         "--autoplay",
                                         "--seed",
                                         "5",
                                         "--until-over",
                                         "--record",
                                         (folder / (name + ".rec")).string(),
                                         "--report",
                                         (folder / (name + ".json")).string()};
        args.insert(args.end(), start.begin(), start.end());
        Outcome recorded = run(program, args);
        EXPECT_EQ(recorded.status, 0) << recorded.errors;
        return folder / (name + ".rec");
    }

    // An unreadable report counts as a failure but yields a default RunReport, so the caller's own
    // checks still run and show what else is off.
    RunReport report(const fs::path& path) const {
        std::string error;
        std::optional<RunReport> read = RunReport::fromJson(readFile(path), &error);
        EXPECT_TRUE(read) << path << ": " << error;
        return read.value_or(RunReport());
    }

    fs::path folder;
};

TEST_F(ReplayProgram, BotGamesOfATwoLineLevelAndOfAnEndlessRunReplayToTheSameReportAndHash) {
    struct Case {
        std::vector<std::string> start;
        std::string mode;
    };
    for (const Case& c : {Case{{"--level", "45"}, "level"}, Case{{"--endless"}, "endless"}}) {
        const fs::path recording = recordBotGame(VELK_PROGRAM, c.start, c.mode);
        const RunReport played = report(folder / (c.mode + ".json"));
        EXPECT_EQ(played.mode, c.mode);
        // The game has to reach a real end and take more than a few shots, or equal reports would
        // say little about the replay.
        EXPECT_NE(played.result, "unfinished");
        EXPECT_GT(played.shots, 10);

        Outcome replayed = velk({"--headless", "--replay", recording.string(), "--report",
                                 (folder / (c.mode + "-replay.json")).string()});
        EXPECT_EQ(replayed.status, 0) << replayed.errors;
        EXPECT_NE(replayed.errors.find("as recorded"), std::string::npos) << replayed.errors;
        // The two reports are compared as bytes, which covers every field at once, the state hash
        // among them.
        EXPECT_EQ(readFile(folder / (c.mode + "-replay.json")), readFile(folder / (c.mode + ".json")));
        // The recording ends on the hash the report gives.
        EXPECT_NE(readFile(recording).find("\"state_hash\":\"" + played.stateHash + "\""), std::string::npos);
    }
}

TEST_F(ReplayProgram, ARunWithTheKitOfALateLevelReplaysWithItsSkillsAndProps) {
    const fs::path recording = recordBotGame(VELK_PROGRAM, {"--level", "60", "--kit", "owned"}, "kit");
    const RunReport played = report(folder / "kit.json");
    // The bot has to use at least one skill and one prop, or the comparison below would hold
    // without testing them.
    EXPECT_GT(played.skillsUsed, 0);
    EXPECT_GT(played.propsUsed, 0);
    Outcome replayed = velk(
        {"--headless", "--replay", recording.string(), "--report", (folder / "kit-replay.json").string()});
    EXPECT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_EQ(readFile(folder / "kit-replay.json"), readFile(folder / "kit.json"));
}

TEST_F(ReplayProgram, ASeededRunRepeatsItselfAndReportsAWin) {
    // The list ends on "--report" on purpose: each copy adds its own file name as that option's
    // value.
    const std::vector<std::string> args = {"--headless", "--level",      "1",       "--autoplay", "--seed",
                                           "9",          "--until-over", "--report"};
    std::vector<std::string> first = args, second = args;
    first.push_back((folder / "first.json").string());
    second.push_back((folder / "second.json").string());
    ASSERT_EQ(velk(first).status, 0);
    ASSERT_EQ(velk(second).status, 0);
    EXPECT_EQ(readFile(folder / "first.json"), readFile(folder / "second.json"));
    const RunReport won = report(folder / "first.json");
    EXPECT_EQ(won.result, "won");
    // The score at the aim is optional, so it has to be present before the next line reads it.
    ASSERT_TRUE(won.scoreAtAim);
    EXPECT_LE(*won.scoreAtAim, won.score);
    EXPECT_GE(won.stars, 1);
    EXPECT_EQ(won.seed, 9u);
    // A level run has no stage, so the field has to stay empty rather than hold a zero.
    EXPECT_FALSE(won.stage);
    EXPECT_GT(won.longestShotGap, 0.0);
}

TEST_F(ReplayProgram, RefusesOtherContentUnknownFormatsAndChangedRuns) {
    const fs::path recording = recordBotGame(VELK_PROGRAM, {"--level", "1", "--frames", "900"}, "short");

    // The same pack with one table changed.
    const fs::path content = folder / "content";
    fs::copy(std::getenv("VELK_CONTENT_DIR"), content, fs::copy_options::recursive);
    const fs::path table = content / "csv" / "section.csv";
    // One more newline changes the table's bytes but none of its rows, which is enough for the
    // content to count as different. Only the copy is touched.
    writeFile(table, readFile(table) + "\n");
    Outcome other =
        velk({"--headless", "--replay", recording.string()}, {{"VELK_CONTENT_DIR", content.string()}});
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.errors.find(recording.string() + ": recorded with other content"), std::string::npos)
        << other.errors;

    writeFile(folder / "future.rec", "{\"format\":\"velk-recording\",\"version\":7}\n");
    writeFile(folder / "notes.rec", "level 1, seed 5\n");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--replay", (folder / "future.rec").string()}, "recording format version 7 is not known"},
        {{"--replay", (folder / "notes.rec").string()}, "not a Velk recording"},
        {{"--replay", (folder / "missing.rec").string()}, "cannot be read"},
        {{"--replay", recording.string(), "--level", "2"}, "--level cannot go with it"},
    };
    // Status 2 is shared by all refusals, so the message is checked too; otherwise a case refused
    // for some other reason would pass.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome refused = velk(args);
        EXPECT_EQ(refused.status, 2) << c.error;
        EXPECT_NE(refused.errors.find(c.error), std::string::npos) << refused.errors;
    }
}

TEST_F(ReplayProgram, AReplayThatDriftsSaysWhereAndFails) {
    const fs::path recording = recordBotGame(VELK_PROGRAM, {"--level", "37", "--frames", "1500"}, "drift");
    std::string text = readFile(recording);
    // The text "seed":5 with its quotes is 8 characters long, so only the digit changes. The rest
    // of the recording still belongs to the game played with seed 5.
    text.replace(text.find("\"seed\":5"), 8, "\"seed\":6");
    writeFile(folder / "changed.rec", text);
    Outcome drifted = velk({"--headless", "--replay", (folder / "changed.rec").string()});
    // A drift ends with status 4, apart from the 2 of a recording that is refused before it is
    // played.
    EXPECT_EQ(drifted.status, 4);
    EXPECT_NE(drifted.errors.find("diverged at frame 600: state hash"), std::string::npos) << drifted.errors;
}

#ifdef VELK_OTHER_PRESET_PROGRAM
// Built with the sanitizers, the game replays what the optimised build recorded, to the same hash.
TEST_F(ReplayProgram, ARecordingOfTheOptimisedBuildReplaysHereToTheSameHash) {
    // The path is fixed when this test is built, but the other program may not exist yet when it
    // runs, which skips the test instead of failing it.
    if (!fs::exists(VELK_OTHER_PRESET_PROGRAM)) GTEST_SKIP() << VELK_OTHER_PRESET_PROGRAM << " is not built";
    const fs::path recording = recordBotGame(VELK_OTHER_PRESET_PROGRAM, {"--level", "37"}, "optimised");
    // Recorded by the other build's program, replayed by this build's: velk runs VELK_PROGRAM.
    Outcome replayed = velk({"--headless", "--replay", recording.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.errors;
    EXPECT_NE(replayed.errors.find("as recorded"), std::string::npos) << replayed.errors;
}
#endif

}  // namespace
