// A writer process is killed with SIGKILL while it saves; every value it acknowledged must be in
// the database afterwards, and the database must pass its integrity check.

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kKeysPerKind = 40;

// What the writer sets at sequence number s: the kind rotates, the key cycles, the value is
// derived from s so the reader can tell which write a stored value came from.
struct Write {
    int kind;  // 0 integer, 1 bool, 2 text
    std::string key;
    int number;
    std::string text;
};

Write writeAt(uint64_t s) {
    Write w;
    w.kind = static_cast<int>(s % 3);
    const int index = static_cast<int>((s / 3) % kKeysPerKind);
    static const char* const prefixes[] = {"save_int_", "save_bool_", "save_text_"};
    w.key = prefixes[w.kind] + std::to_string(index);
    w.number = w.kind == 0 ? static_cast<int>(s) : static_cast<int>((s / 3 / kKeysPerKind) % 2);
    if (w.kind == 2) w.text = "v" + std::to_string(s) + std::string(s % 1500, 'x');
    return w;
}

bool storedAs(const velk::UserDefault& store, const Write& w) {
    if (!store.hasKey(w.key.c_str())) return false;
    switch (w.kind) {
    case 0: return store.getIntegerForKey(w.key.c_str(), -1) == w.number;
    case 1: return store.getStringForKey(w.key.c_str()) == (w.number ? "true" : "false");
    default: return store.getStringForKey(w.key.c_str()) == w.text;
    }
}

[[noreturn]] void runWriter(const std::string& path, uint64_t first, int ackFd) {
    velk::UserDefault store;
    if (!store.openFile(path)) _exit(2);
    for (uint64_t s = first; s < first + 1000000; ++s) {
        const Write w = writeAt(s);
        bool ok = false;
        if (w.kind == 0) ok = store.setIntegerForKey(w.key.c_str(), w.number);
        if (w.kind == 1) ok = store.setBoolForKey(w.key.c_str(), w.number != 0);
        if (w.kind == 2) ok = store.setStringForKey(w.key.c_str(), w.text);
        if (!ok) _exit(3);
        if (write(ackFd, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(4);
    }
    for (;;) pause();
}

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

}  // namespace

TEST(UserDefaultKill, EveryAcknowledgedSetSurvivesAKillOfTheWriter) {
    const fs::path folder = fs::temp_directory_path() / ("velk_store_kill_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "profile.db").string();

    const auto seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));

    // Every key's last acknowledged write, over all rounds.
    std::map<std::string, uint64_t> acknowledged;
    const int rounds = 12;
    int kills = 0;
    long checked = 0;
    long losses = 0;
    long writes = 0;
    for (int round = 0; round < rounds; ++round) {
        const uint64_t first = static_cast<uint64_t>(round) * 10000000;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(path, first, fds[1]);
        }
        close(fds[1]);

        // Kill after a random number of acknowledgements, then take the ones already sent.
        const long killAfter = std::uniform_int_distribution<long>(1, 3000)(random);
        long received = 0;
        uint64_t last = 0;
        bool killed = false;
        unsigned char buffer[sizeof(uint64_t)];
        size_t filled = 0;
        for (;;) {
            const ssize_t n = read(fds[0], buffer + filled, sizeof buffer - filled);
            if (n <= 0) break;
            filled += static_cast<size_t>(n);
            if (filled < sizeof buffer) continue;
            filled = 0;
            uint64_t s;
            std::memcpy(&s, buffer, sizeof s);
            ASSERT_EQ(s, first + static_cast<uint64_t>(received)) << "acks arrive in order";
            acknowledged[writeAt(s).key] = s;
            last = s;
            ++received;
            if (!killed && received >= killAfter) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended on its own, status " << status;
        ++kills;
        writes += received;

        ASSERT_EQ(integrityCheck(path), "ok");
        velk::UserDefault store;
        ASSERT_TRUE(store.openFile(path));
        // The one write after the last acknowledgement may or may not have landed.
        const Write pending = writeAt(last + 1);
        // A pending write that did land is now the key's newest value for the later rounds.
        const bool pendingLanded = storedAs(store, pending);
        for (const auto& [key, s] : acknowledged) {
            ++checked;
            const bool present = storedAs(store, writeAt(s)) || (key == pending.key && pendingLanded);
            if (!present) {
                ++losses;
                ADD_FAILURE() << "lost " << key << " from write " << s;
            }
        }
        if (pendingLanded) acknowledged[pending.key] = last + 1;
    }
    std::printf(
        "store kill test: %d runs, %d kills, %ld acknowledged writes, %ld values checked, "
        "%ld losses (seed %u)\n",
        rounds, kills, writes, checked, losses, seed);
    EXPECT_EQ(losses, 0);
    fs::remove_all(folder);
}
