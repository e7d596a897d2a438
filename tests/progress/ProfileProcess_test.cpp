// A second process writes the profile through the stores; this one reads it back. In the kill
// test the writer dies by SIGKILL at a random moment, and every change it acknowledged must be
// in the database, which must pass its integrity check.

#include "ProfileScript.h"
#include "ProgressTest.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;

// A running writer with a pipe on its standard output.
struct Writer {
    pid_t pid = -1;
    int out = -1;
    std::string pending;
    std::vector<std::string> lines;

    bool start(const std::string& profile, const std::string& tables, uint64_t seed, int steps) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string seedText = std::to_string(seed);
            const std::string stepsText = std::to_string(steps);
            execl(VELK_PROFILE_WRITER, VELK_PROFILE_WRITER, profile.c_str(), tables.c_str(), seedText.c_str(),
                  stepsText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
        return true;
    }

    // Reads what is available until a full line arrives; false at the end of the output.
    bool readLine() {
        char buffer[4096];
        while (pending.find('\n') == std::string::npos) {
            const ssize_t n = read(out, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            pending.append(buffer, static_cast<size_t>(n));
        }
        while (true) {
            const size_t end = pending.find('\n');
            if (end == std::string::npos) break;
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return true;
    }

    void drain() {
        while (readLine()) {}
    }

    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        close(out);
        return status;
    }

    // The last step whose change was acknowledged: 0 for "start", -1 for nothing.
    int lastAcknowledged() const {
        int last = -1;
        for (const std::string& line : lines) {
            if (line == "start") last = 0;
            else if (line != "done") last = std::stoi(line);
        }
        return last;
    }
};

std::string integrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

class ProfileProcessTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        _profile = (fs::path(_tableFolder) / "profile.db").string();
    }

    // What the run leaves in a fresh profile after its start and steps 1 to last.
    Snapshot modelAfter(uint64_t seed, int last) {
        velk::UserDefault::getInstance().openInMemory();
        ProfileScript::resetStores();
        ProfileScript::startGame(0);
        for (int step = 1; step <= last; ++step) ProfileScript::applyStep(seed, step);
        Snapshot values = ProfileScript::snapshot();
        ProfileScript::resetStores();
        return values;
    }

    Snapshot fileSnapshot() {
        EXPECT_TRUE(velk::UserDefault::getInstance().openFile(_profile));
        Snapshot values = ProfileScript::snapshot();
        velk::UserDefault::getInstance().openInMemory();
        return values;
    }

    std::string _profile;
};

}  // namespace

TEST_F(ProfileProcessTest, ProfileWrittenByOneProcessIsReadByAnother) {
    const uint64_t seed = 7;
    const int steps = 600;
    Writer writer;
    ASSERT_TRUE(writer.start(_profile, _tableFolder, seed, steps));
    writer.drain();
    const int status = writer.wait();
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_FALSE(writer.lines.empty());
    EXPECT_EQ(writer.lines.back(), "done");

    const Snapshot expected = modelAfter(seed, steps);
    const Snapshot stored = fileSnapshot();
    EXPECT_EQ(stored, expected);

    // Read back through the stores as the next app start would.
    ASSERT_TRUE(velk::UserDefault::getInstance().openFile(_profile));
    restartStores();
    SectionData::CreateInstance()->readUnlockSectionList();
    SectionData::CreateInstance()->saveUnlockSectionList();
    EXPECT_EQ(velk::UserDefault::getInstance().getStringForKey("save_unlock_data"),
              expected.at("save_unlock_data"));
    EXPECT_EQ(std::to_string(UserData::CreateInstance()->getGold()), expected.at("save_gold"));
    EXPECT_EQ(std::to_string(UserData::CreateInstance()->getLevel()), expected.at("save_cur_level"));
    velk::UserDefault::getInstance().openInMemory();
}

TEST_F(ProfileProcessTest, KilledWriterLosesNoAcknowledgedChange) {
    const int rounds = 20;
    const int stepsPerRun = 100000;  // more than it can write before the kill
    std::mt19937 random(20261223);
    int kills = 0;
    long valuesChecked = 0;
    long losses = 0;
    long stepsAcknowledged = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove(_profile);
        fs::remove(_profile + "-wal");
        fs::remove(_profile + "-shm");
        const uint64_t seed = 1000 + static_cast<uint64_t>(round);
        const int killAfter = std::uniform_int_distribution<int>(20, 2500)(random);
        const int delayMicros = std::uniform_int_distribution<int>(0, 3000)(random);

        Writer writer;
        ASSERT_TRUE(writer.start(_profile, _tableFolder, seed, stepsPerRun));
        while (writer.lastAcknowledged() < killAfter && writer.readLine()) {}
        usleep(static_cast<useconds_t>(delayMicros));
        kill(writer.pid, SIGKILL);
        writer.drain();  // acknowledgements already in the pipe count too
        const int status = writer.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before the kill";
        ++kills;

        const int acknowledged = writer.lastAcknowledged();
        ASSERT_GE(acknowledged, killAfter);
        stepsAcknowledged += acknowledged;
        EXPECT_EQ(integrityCheck(_profile), "ok");

        // Each key holds its value after the last acknowledged step, or after the one in flight
        // (a step may write several keys; the kill can fall between them).
        const Snapshot stored = fileSnapshot();
        const Snapshot done = modelAfter(seed, acknowledged);
        const Snapshot inFlight = modelAfter(seed, acknowledged + 1);
        for (const auto& [key, value] : stored) {
            ++valuesChecked;
            if (value != done.at(key) && value != inFlight.at(key)) {
                ++losses;
                ADD_FAILURE() << key << " = " << value << ", expected " << done.at(key) << " or "
                              << inFlight.at(key) << " after step " << acknowledged;
            }
        }
    }
    const std::string figure = "runs " + std::to_string(rounds) + ", kills " + std::to_string(kills) +
                               ", steps acknowledged " + std::to_string(stepsAcknowledged) +
                               ", values checked " + std::to_string(valuesChecked) + ", losses " +
                               std::to_string(losses);
    RecordProperty("figure", figure);
    std::printf("kill test: %s\n", figure.c_str());
    EXPECT_EQ(losses, 0);
}
