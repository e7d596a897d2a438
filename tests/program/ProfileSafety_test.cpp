// The saved profile against the real program: killed at every single disk write of a level win
// and of a new day's start, the game started again shows either the state before or the whole
// result, never a part; and a second game on a profile in use says so and ends, touching nothing.

#include "engine/services/ProfileLock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

// The starting values stand for a run that could not be started or waited for: not killed, and a
// code that can never pass for success.
struct Ending {
    bool killed = false;
    int code = -1;
};

// Runs the program with its output in `log`; killAt > 0 kills it just before that write.
Ending runVelk(const std::vector<std::string>& arguments, long killAt, const fs::path& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Set after the fork, so the test's own environment stays as it was. A plain run removes
        // the variable, or an inherited value could kill it.
        if (killAt > 0) ::setenv("VELK_STORE_KILL_AT_WRITE", std::to_string(killAt).c_str(), 1);
        else ::unsetenv("VELK_STORE_KILL_AT_WRITE");
        // The log is emptied for each run and takes both output streams, so it holds the latest
        // run only.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        // The strings are borrowed from the argument list, which lives until execv replaces the
        // process. The program's name goes first.
        std::vector<char*> argv{const_cast<char*>(VELK_PROGRAM)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs the closing null and returns only on failure. The child then leaves through
        // _exit, or it would carry on running the tests as a second copy of this process.
        argv.push_back(nullptr);
        ::execv(VELK_PROGRAM, argv.data());
        ::_exit(127);
    }
    Ending run;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return run;
    // Only SIGKILL counts as the planned kill. A crash by another signal leaves killed false and
    // the code at -1, so it fails the checks for code 0.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every stored key and value of the profile in `folder`.
Snapshot snapshot(const fs::path& folder) {
    // Stays empty when the database cannot be opened or read, so callers see every key as unset.
    Snapshot values;
    sqlite3* db = nullptr;
    const std::string path = (folder / "profile.db").string();
    // Opened for reading only, so that looking at a profile cannot create or change it.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries", -1, &rows, nullptr) == SQLITE_OK) {
            while (sqlite3_step(rows) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(rows, 1));
                values[key ? key : ""] = value ? value : "";
            }
        }
        sqlite3_finalize(rows);
    }
    // Reached on a failed open too, since SQLite can hand out a handle that still has to be
    // closed.
    sqlite3_close(db);
    return values;
}

// A missing key gives a text of its own, so it is not taken for a key stored with an empty value.
std::string valueOf(const Snapshot& s, const std::string& key) {
    const auto it = s.find(key);
    return it == s.end() ? "(unset)" : it->second;
}

// The keys of `keys` whose values differ between two snapshots, for failure messages.
std::string differences(const Snapshot& a, const Snapshot& b, const std::vector<std::string>& keys) {
    // A gold value of 10 against 20 gives " save_gold=10 (not 20)"; an empty text means that the
    // snapshots agree on all the keys asked for.
    std::string text;
    for (const std::string& key : keys) {
        if (valueOf(a, key) != valueOf(b, key))
            text += " " + key + "=" + valueOf(a, key) + " (not " + valueOf(b, key) + ")";
    }
    return text;
}

bool sameOn(const Snapshot& a, const Snapshot& b, const std::vector<std::string>& keys) {
    return differences(a, b, keys).empty();
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileSafetyTest : public ::testing::Test {
protected:
    ProfileSafetyTest() {
        // Process id and test name keep tests that run side by side in separate folders. Leftovers
        // under the same name are removed first.
        folder =
            fs::temp_directory_path() / ("velk-profile-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ProfileSafetyTest() override {
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // A copy of the profile in `from` as a fresh folder `name`.
    fs::path copyOf(const fs::path& from, const std::string& name) const {
        // Copies the direct entries of the folder, including any files the store keeps beside the
        // database, so an interrupted state would be carried over whole.
        const fs::path to = folder / name;
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), to / entry.path().filename());
        return to;
    }
    // All runs of a test share one log, so output() tells of the latest start and has to be read
    // before the next.
    Ending start(const std::vector<std::string>& arguments, long killAt = 0) const {
        return runVelk(arguments, killAt, folder / "output.txt");
    }
    // Every run of a test on one day, so that only the new-day test sees a new day: 1 January
    // 2025, 12:00 UTC, and the next day.
    static constexpr long kToday = 1735732800;
    // Noon plus 86400 seconds is noon of the next day, far enough from midnight for a minute more
    // to stay on the same day.
    static constexpr long kTomorrow = kToday + 86400;
    static std::vector<std::string> mapRun(const fs::path& profile, long clock = kToday) {
        // Enough frames for the loading screen to open the stores.
        return {"--headless", "--profile", profile.string(),     "--frames",
                "20",         "--clock",   std::to_string(clock)};
    }
    std::string output() const { return readAll(folder / "output.txt"); }

    fs::path folder;
};

// One unbroken win gives the whole result. The level is then played again from a copy of the same
// base, killed at write 1, 2, 3 and so on, until a run outlives its number because it makes fewer
// writes than that. After each kill the game is started again and its profile must match one of
// the two states.
TEST_F(ProfileSafetyTest, KilledAtEveryWriteOfAWinTheGameShowsTheStateBeforeOrTheWholeResult) {
    const fs::path base = folder / "base";
    fs::create_directories(base);
    ASSERT_EQ(start(mapRun(base)).code, 0) << output();
    // Seed and clock are fixed so that each run plays the same game, which lets the write number
    // pick a later point of the same course each time.
    auto level = [](const fs::path& profile) {
        return std::vector<std::string>{"--headless", "--profile",  profile.string(), "--level",
                                        "1",          "--autoplay", "--seed",         "3",
                                        "--frames",   "6000",       "--clock",        std::to_string(kToday)};
    };
    // What a level win writes (the counters of play itself are other decisions).
    const std::vector<std::string> result = {
        "save_unlock_data",
        "save_section",
        "save_cur_exp",
        "save_cur_level",
        "save_gold",
        "save_three_star_times",
        "save_complete_times",
        "save_three_stars_times",
        "save_fail_time",
        "save_gift_num",
        "save_modules_unlock",
        "save_modules_teach",
        "save_unlock_skill_list",
        "save_unlock_chapter_list",
        "save_task_needtip",
    };

    const Snapshot before = snapshot(base);
    const fs::path whole = copyOf(base, "whole");
    ASSERT_EQ(start(level(whole)).code, 0) << output();
    // The profiles of the killed runs are started once more before they are read, so the whole
    // result goes through the same start to be comparable.
    ASSERT_EQ(start(mapRun(whole)).code, 0) << output();
    const Snapshot after = snapshot(whole);
    // Were level 1 not won, the states before and after could agree on the result, and the
    // comparison below would prove little.
    ASSERT_NE(valueOf(after, "save_unlock_data").rfind("1,0,", 0), 0u)
        << "the automatic player should win level 1: " << valueOf(after, "save_unlock_data");
    ASSERT_NE(valueOf(after, "save_gold"), valueOf(before, "save_gold"));

    int kills = 0, sawBefore = 0, sawAfter = 0;
    // The upper bound only stops the loop should every run be killed; normally it ends at the
    // first run that is not.
    for (long write = 1; write < 10000; ++write) {
        const fs::path profile = copyOf(base, "killed");
        const Ending run = start(level(profile), write);
        if (!run.killed) {
            EXPECT_EQ(run.code, 0) << output();
            break;
        }
        ++kills;
        // The profile is read after a new start, because the promise is about what the game shows
        // once it has had the chance to recover.
        ASSERT_EQ(start(mapRun(profile)).code, 0)
            << "the game starts again after a kill at write " << write << ": " << output();
        const Snapshot shown = snapshot(profile);
        // Both cannot hold at once, since the gold was checked above to differ between the two
        // states.
        const bool isBefore = sameOn(shown, before, result);
        const bool isAfter = sameOn(shown, after, result);
        EXPECT_TRUE(isBefore || isAfter)
            << "killed at write " << write
            << ": against the state before:" << differences(shown, before, result)
            << "; against the whole result:" << differences(shown, after, result);
        sawBefore += isBefore;
        sawAfter += isAfter;
    }
    RecordProperty("kills", kills);
    RecordProperty("before", sawBefore);
    RecordProperty("whole", sawAfter);
    // Without these counts a run that is never killed would end the loop at write 1 and pass. They
    // also ask for kills on both sides of the moment the result is saved.
    EXPECT_GT(kills, 10);
    EXPECT_GT(sawBefore, 0);
    EXPECT_GT(sawAfter, 0) << "some kills come after the result is saved";
}

// Here only the whole new day is accepted. A kill before the first write leaves the old day, but
// the next start sees the new date and begins it, so the outcome must be the same wherever the
// kill fell.
TEST_F(ProfileSafetyTest, KilledAtEveryWriteOfANewDayTheDayStartsExactlyOnce) {
    const fs::path base = folder / "base";
    fs::create_directories(base);
    ASSERT_EQ(start(mapRun(base)).code, 0) << output();
    {
        // Today's reward taken, tasks under way; the runs below start the next day.
        sqlite3* db = nullptr;
        // Written straight into the database between runs, while no game has it open.
        ASSERT_EQ(sqlite3_open((base / "profile.db").c_str(), &db), SQLITE_OK);
        // All three values differ from what a new day sets: the reward goes from 1 to 0, the count
        // from 2 to 0 and the list from "1|2" to empty. A skipped reset would therefore show.
        const char* sql =
            "INSERT OR REPLACE INTO entries(key, type, value) VALUES('save_sign_reward', 2, 1);"
            "INSERT OR REPLACE INTO entries(key, type, value) VALUES('save_complete_times', 1, 2);"
            "INSERT OR REPLACE INTO entries(key, type, value) VALUES('save_rewarded_task_list', 3, '1|2');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::vector<std::string> day = {"save_login_day", "save_connected_day", "save_sign_reward",
                                          "save_complete_times", "save_rewarded_task_list"};
    const fs::path whole = copyOf(base, "whole");
    ASSERT_EQ(start(mapRun(whole, kTomorrow)).code, 0) << output();
    const Snapshot started = snapshot(whole);
    // The base run was the first day, so one new day makes 2.
    ASSERT_EQ(valueOf(started, "save_login_day"), "2");
    ASSERT_EQ(valueOf(started, "save_connected_day"), "2");
    ASSERT_EQ(valueOf(started, "save_sign_reward"), "0");
    ASSERT_EQ(valueOf(started, "save_complete_times"), "0");
    ASSERT_EQ(valueOf(started, "save_rewarded_task_list"), "");

    int kills = 0;
    for (long write = 1; write < 10000; ++write) {
        const fs::path profile = copyOf(base, "killed");
        const Ending run = start(mapRun(profile, kTomorrow), write);
        if (!run.killed) {
            EXPECT_EQ(run.code, 0) << output();
            break;
        }
        ++kills;
        // A minute later is still the same day. Starting the day a second time would count the
        // login twice and show 3 where 2 is expected.
        ASSERT_EQ(start(mapRun(profile, kTomorrow + 60)).code, 0) << output();
        const Snapshot shown = snapshot(profile);
        EXPECT_TRUE(sameOn(shown, started, day))
            << "killed at write " << write
            << ", the day's start is not whole:" << differences(shown, started, day);
    }
    RecordProperty("kills", kills);
    // A day's start has to take several writes, or there would be no point between them at which
    // to kill it.
    EXPECT_GT(kills, 3);
}

// Regression: two games on one profile each wrote their own lists back whole, and whole level
// results vanished without a word.
TEST_F(ProfileSafetyTest, ASecondGameOnAProfileInUseSaysSoAndEndsWithCodeOne) {
    const fs::path profile = folder / "profile";
    fs::create_directories(profile);
    ASSERT_EQ(start(mapRun(profile)).code, 0) << output();
    // The raw bytes are kept, so a change anywhere in the file would show and not only one in the
    // stored values.
    const std::string saved = readAll(profile / "profile.db");
    {
        // The test process itself plays the first game, which is why the message is expected to
        // name this process's id. The lock lasts until the end of the block.
        velk::ProfileLock first;  // the game already running
        std::string whyNot;
        ASSERT_TRUE(first.acquire(profile.string(), whyNot)) << whyNot;
        const Ending second = start(mapRun(profile));
        EXPECT_EQ(second.code, 1);
        EXPECT_NE(
            output().find("is in use by another running game (process " + std::to_string(::getpid()) + ")"),
            std::string::npos)
            << output();
        EXPECT_EQ(readAll(profile / "profile.db"), saved) << "the second game touched nothing";
    }
    // Leaving the block destroyed the lock, so the same start that was refused above now succeeds.
    EXPECT_EQ(start(mapRun(profile)).code, 0) << "free again once the first has ended: " << output();
}

}  // namespace
