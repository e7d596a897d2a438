/*
 * Tests the key-value store on a real SQLite file and in memory: conversions between types,
 * commits, transactions, and what happens when the file is locked, damaged, newer or read-only.
 * The fixture gives each test its own folder, and persistence is proved by opening a second store
 * or a raw SQLite connection on the same file. Raw connections also play the other program, by
 * holding the write lock or planting rows the store would not write. Throughout, a store that
 * cannot reach its file must still serve values for the session and report its trouble.
 */
#include "engine/services/UserDefault.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using velk::UserDefault;

namespace {

// A fresh folder per test, removed afterwards.
class UserDefaultFile : public ::testing::Test {
protected:
    // The folder name joins test name and process id, so tests and parallel runs never share a
    // database. Only the folder is made here; the database file appears when something opens it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("velk_store_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        dbPath = (folder / "profile.db").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes a row behind the store's back, as a damaged or foreign file would hold it.
    void rawSql(const std::string& sql) {
        // Uses a connection of its own, past the store's checks and its values in memory. A failed
        // ASSERT leaves only this helper, not the test that called it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // The message stays null when the statement succeeds, and sqlite3_free accepts null.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    fs::path folder;
    std::string dbPath;
};

// Binary mode keeps each byte as it is, which the before-and-after comparisons need.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The first store lives in an inner scope, so it is closed before the second one opens and the
// later answers can only come from the file.
TEST_F(UserDefaultFile, ValuesRoundTripThroughAReopenAndUnsetKeysAnswerTheirDefaults) {
    // The length is given because a constructor from the literal alone would stop at the null byte
    // and keep just "a".
    const std::string withNul("a\0b|c", 5);
    {
        UserDefault store;
        ASSERT_TRUE(store.openFile(dbPath));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getIntegerForKey("save_love", 5), 5);
        EXPECT_TRUE(store.getBoolForKey("sound_switch", true));
        EXPECT_EQ(store.getStringForKey("save_unlock_data", "none"), "none");

        EXPECT_TRUE(store.setIntegerForKey("save_gold", 1234));
        EXPECT_TRUE(store.setIntegerForKey("save_fail_time", INT_MIN));
        EXPECT_TRUE(store.setIntegerForKey("save_fail_times", INT_MAX));
        EXPECT_TRUE(store.setBoolForKey("sound_switch", false));
        EXPECT_TRUE(store.setStringForKey("save_unlock_data", "1,300,3|2,150,1"));
        // Quotes and SQL in a key must be stored as data, and a value with a null byte must come
        // back at its full five bytes.
        EXPECT_TRUE(store.setStringForKey("quote's \"key\"; DROP TABLE entries;--", withNul));
        EXPECT_TRUE(store.setStringForKey("empty", ""));
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 99));  // the later set wins
    }
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    EXPECT_EQ(store.getIntegerForKey("save_gold"), 99);
    EXPECT_EQ(store.getIntegerForKey("save_fail_time"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("save_fail_times"), INT_MAX);
    EXPECT_FALSE(store.getBoolForKey("sound_switch", true));
    EXPECT_EQ(store.getStringForKey("save_unlock_data"), "1,300,3|2,150,1");
    EXPECT_EQ(store.getStringForKey("quote's \"key\"; DROP TABLE entries;--"), withNul);
    // A stored empty string is a value, not an unset key, so the default must not replace it.
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_FALSE(store.hasKey("save_love"));
    EXPECT_TRUE(store.removeKey("save_gold"));
    EXPECT_EQ(store.getIntegerForKey("save_gold", 7), 7);
    // A null key is tolerated: a get answers the default and a set answers false.
    EXPECT_EQ(store.getIntegerForKey(nullptr, 3), 3);
    EXPECT_FALSE(store.setIntegerForKey(nullptr, 1));
}

// Looks at the file through a second connection while the store is still open, so values held back
// until the store closes would be missed here.
TEST_F(UserDefaultFile, EverySetIsCommittedBeforeItReturns) {
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    store.setIntegerForKey("save_gold", 42);
    store.setStringForKey("save_modules_unlock", "1|2");
    // A second connection sees the values while the first is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Two sets of different keys make two rows; the store adds no entries of its own to this
    // table.
    EXPECT_EQ(sqlite3_column_int(statement, 0), 2);
    sqlite3_finalize(statement);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT version FROM schema_version", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), UserDefault::kSchemaVersion);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Sets values of each type, then reads every key as all three types. Text becomes a number only
// when the whole of it is one that fits an int.
TEST(UserDefaultTypes, AGetOfAnotherTypeConvertsOrAnswersTheDefault) {
    UserDefault store;
    store.openInMemory();
    store.setIntegerForKey("int7", 7);
    store.setIntegerForKey("int0", 0);
    store.setBoolForKey("boolTrue", true);
    store.setStringForKey("text12", "12");
    store.setStringForKey("textWord", "twelve");
    store.setStringForKey("textTrue", "true");
    store.setStringForKey("textHuge", "99999999999");
    store.setStringForKey("textPartly", "12abc");

    struct Case {
        const char* key;
        int asInteger;       // default -1
        int asBool;          // 0, 1, or 2 for "the default"
        const char* asText;  // default "?"
    };
    // "12" reads as 12 but gives no bool, whereas "true" gives a bool but no number. "12abc" and
    // 99999999999 fall back to the default instead of being cut short or wrapped.
    const Case cases[] = {
        {"int7", 7, 1, "7"},
        {"int0", 0, 0, "0"},
        {"boolTrue", 1, 1, "true"},
        {"text12", 12, 2, "12"},
        {"textWord", -1, 2, "twelve"},
        {"textTrue", -1, 1, "true"},
        {"textHuge", -1, 2, "99999999999"},
        {"textPartly", -1, 2, "12abc"},
        {"never", -1, 2, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getIntegerForKey(c.key, -1), c.asInteger);
        if (c.asBool == 2) {
            // Asking with both defaults shows that each comes back, so the stored value had no
            // say.
            EXPECT_TRUE(store.getBoolForKey(c.key, true));
            EXPECT_FALSE(store.getBoolForKey(c.key, false));
        } else {
            // The default passed is the opposite of the expected answer, so a get that merely
            // returned its default would fail.
            EXPECT_EQ(store.getBoolForKey(c.key, c.asBool == 0), c.asBool == 1);
        }
        EXPECT_EQ(store.getStringForKey(c.key, "?"), c.asText);
    }
    // A later set of another type replaces the type too.
    store.setStringForKey("int7", "seven");
    // The old number 7 must not shine through behind the new text.
    EXPECT_EQ(store.getIntegerForKey("int7", -1), -1);
}

// A set that cannot be written answers false, yet its value counts for the session, and setting it
// again must reach the file.
TEST_F(UserDefaultFile, AFailedSetIsReportedKeptForTheSessionAndRetried) {
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    // A short wait for the lock, so the failure below comes quickly.
    store.setBusyTimeout(50);
    // Another process holds the write lock.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        velk::LogCapture log;
        EXPECT_FALSE(store.setIntegerForKey("save_gold", 500));
        EXPECT_TRUE(log.contains("cannot save 'save_gold' in '" + dbPath + "'"));
    }
    EXPECT_EQ(store.getIntegerForKey("save_gold"), 500);
    // The lock has to be gone before the retry, or the second set would fail like the first.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The same value again is written, not skipped as unchanged.
    EXPECT_TRUE(store.setIntegerForKey("save_gold", 500));
    // The first store is still open, so a fresh one is needed to show what the file holds rather
    // than what the session remembers.
    UserDefault reopened;
    ASSERT_TRUE(reopened.openFile(dbPath));
    EXPECT_EQ(reopened.getIntegerForKey("save_gold"), 500);
}

TEST_F(UserDefaultFile, TheTypeWrittenSurvivesAReopen) {
    {
        UserDefault store;
        ASSERT_TRUE(store.openFile(dbPath));
        store.setBoolForKey("flag", true);
        store.setStringForKey("number", "5");
    }
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    // Had the bool been saved as a bare integer, it would read as "1" after the reopen.
    EXPECT_EQ(store.getStringForKey("flag"), "true");
    EXPECT_EQ(store.getIntegerForKey("number"), 5);
}

// One bad row must cost only its own key: it reads as unset and is logged once, while the good row
// beside it survives.
TEST_F(UserDefaultFile, DamagedRowsReadAsUnsetAndAreLogged) {
    {
        UserDefault store;
        ASSERT_TRUE(store.openFile(dbPath));
        store.setIntegerForKey("good", 1);
    }
    // 5000000000 does not fit a 32-bit int, 'abc' stands under the same type number as that
    // integer, and the other two rows have a type number of 9 and a blob for a value.
    rawSql(
        "INSERT INTO entries VALUES('wide', 1, 5000000000);"
        "INSERT INTO entries VALUES('textInInt', 1, 'abc');"
        "INSERT INTO entries VALUES('strange', 9, 1);"
        "INSERT INTO entries VALUES('blob', 3, x'0102');");
    // Set up before openFile so that lines logged while the rows are loaded are counted too.
    velk::LogCapture log;
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    EXPECT_EQ(store.getIntegerForKey("good"), 1);
    for (const char* key : {"wide", "textInInt", "strange", "blob"}) {
        EXPECT_FALSE(store.hasKey(key)) << key;
        EXPECT_EQ(log.count(dbPath + ": key '" + key + "'"), 1u) << key;
    }
    EXPECT_EQ(store.getIntegerForKey("wide", -3), -3);
    EXPECT_TRUE(store.setIntegerForKey("wide", 4));  // a set repairs the row
    EXPECT_EQ(store.getIntegerForKey("wide"), 4);
}

// Covers four ways an open can fail. Each must leave one log line with path and reason, and a
// store that still works in memory.
TEST_F(UserDefaultFile, AnUnopenableDatabaseFallsBackToMemoryAndSaysWhy) {
    const fs::path notADatabase = folder / "garbage.db";
    std::ofstream(notADatabase, std::ios::binary) << std::string(4096, 'x');
    // Kept for the comparison at the end: a refused file must not be overwritten with a new
    // database.
    const std::string garbageBefore = readAll(notADatabase);
    fs::create_directories(folder / "adir");

    {
        // Opening and closing a store creates the tables, so that the version can be raised
        // afterwards to one the store refuses.
        UserDefault store;
        ASSERT_TRUE(store.openFile(dbPath));
    }
    rawSql("UPDATE schema_version SET version = 2");

    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {(folder / "missing" / "profile.db").string(), "unable to open"},
        {(folder / "adir").string(), "unable to open"},
        {notADatabase.string(), "not a database"},
        {dbPath, "schema version 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        velk::LogCapture log;
        UserDefault store;
        EXPECT_FALSE(store.openFile(c.path));
        EXPECT_FALSE(store.isPersistent());
        // One line has to carry path, reason and the fallback to memory together.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot open '" + c.path + "'"));
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
        EXPECT_TRUE(log.contains("in memory"));
        // The game goes on with a working store.
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 3));
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 3);
    }
    EXPECT_EQ(readAll(notADatabase), garbageBefore);
    // openFile must not create the parent folder it was missing.
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Regression: the journal was switched to WAL before the checks, so a refused file of schema
// version 2 had bytes changed and a damaged 668-byte file grew to 4096.
TEST_F(UserDefaultFile, RefusedFilesStayByteForByteAndSayWhy) {
    const fs::path newer = folder / "newer.db";
    const fs::path cut = folder / "cut.db";
    const fs::path walNewer = folder / "walnewer.db";
    {
        UserDefault store;
        ASSERT_TRUE(store.openFile(dbPath));
        for (int i = 0; i < 40; ++i)
            store.setStringForKey(("save_text_" + std::to_string(i)).c_str(), "value");
    }
    {
        // A copy of a profile in a rollback journal, as another program may leave it.
        rawSql("PRAGMA journal_mode=DELETE");
        // Leaving WAL mode folds the log back into the main file, so copying that one file copies
        // every row.
        fs::copy_file(dbPath, newer);
        std::string bytes = readAll(dbPath);
        // 668 bytes keep SQLite's 100-byte header but lose most of the content, so the file starts
        // like a database and then breaks off.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, 668);
        fs::copy_file(dbPath, walNewer);
    }
    // Does for any path what rawSql does for dbPath. It returns nothing because ASSERT needs a
    // void function.
    auto raw = [](const fs::path& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    raw(newer, "UPDATE schema_version SET version = 2");
    // The same newer version, but in WAL mode: a refusal has to leave the file alone under either
    // journal.
    raw(walNewer, "PRAGMA journal_mode=WAL; UPDATE schema_version SET version = 2");

    struct Case {
        fs::path path;
        UserDefault::Trouble trouble;
        const char* reason;
    };
    const Case cases[] = {
        {newer, UserDefault::Trouble::NewerVersion, "schema version 2"},
        {walNewer, UserDefault::Trouble::NewerVersion, "schema version 2"},
        {cut, UserDefault::Trouble::Damaged, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        const std::string before = readAll(c.path);
        velk::LogCapture log;
        {
            // The store is gone before the bytes are compared, so a write made while closing would
            // show as well.
            UserDefault store;
            EXPECT_FALSE(store.openFile(c.path.string()));
            EXPECT_EQ(store.getTrouble().trouble, c.trouble);
            EXPECT_EQ(store.getTrouble().path, c.path.string());
            EXPECT_TRUE(log.contains(c.reason)) << log.lines().front();
            // Even a set after the refusal must stay in memory and leave the file alone.
            store.setIntegerForKey("save_gold", 7);
        }
        EXPECT_EQ(readAll(c.path), before);
    }
}

// A decision's values reach the file together: none of them while the scope is open, all of
// them at its end, and after a failed commit all of them with the next one.
TEST_F(UserDefaultFile, ATransactionSavesItsValuesWholeOrNotAtAll) {
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    store.setBusyTimeout(50);
    // Opens a second store for each question, so the answer is what has been committed and not
    // what the session holds.
    auto inFile = [this](const char* key) {
        UserDefault reader;
        reader.openFile(dbPath);
        return reader.hasKey(key);
    };
    {
        // The scope commits when it is destroyed, which is why the checks that the values arrived
        // stand behind its closing brace.
        UserDefault::Transaction scope(store);
        store.setIntegerForKey("save_gold", 150);
        {
            // Nested scopes join the outer one: leaving this block must not write, or half of a
            // decision could reach the file.
            UserDefault::Transaction inner(store);
            store.setStringForKey("save_unlock_data", "1,900,3");
        }
        EXPECT_FALSE(inFile("save_unlock_data")) << "an inner scope does not commit";
        EXPECT_FALSE(inFile("save_gold"));
        EXPECT_EQ(store.getIntegerForKey("save_gold"), 150) << "the session sees its values at once";
    }
    EXPECT_TRUE(inFile("save_gold"));
    EXPECT_TRUE(inFile("save_unlock_data"));

    // Another program holds the write lock: the commit fails and nothing of it is in the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        velk::LogCapture log;
        // Begin and commit are called directly here because the test needs commitTransaction's
        // answer, which a destructor cannot return.
        store.beginTransaction();
        store.setIntegerForKey("save_gold", 300);
        store.setIntegerForKey("save_cur_exp", 100);
        store.removeKey("save_unlock_data");
        EXPECT_FALSE(store.commitTransaction());
        // Two sets and one removal make three: a removal counts as a pending value too.
        EXPECT_TRUE(log.contains("cannot save 3 values"));
        EXPECT_EQ(store.getTrouble().trouble, UserDefault::Trouble::WriteFailed);
        EXPECT_TRUE(store.hasPendingValues());
    }
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    {
        UserDefault reader;
        ASSERT_TRUE(reader.openFile(dbPath));
        // The file still has the state of the earlier commit: 150 rather than 300, no new key, and
        // the key whose removal is pending.
        EXPECT_EQ(reader.getIntegerForKey("save_gold"), 150);
        EXPECT_FALSE(reader.hasKey("save_cur_exp"));
        EXPECT_TRUE(reader.hasKey("save_unlock_data"));
    }
    // The next write takes the pending ones with it.
    EXPECT_TRUE(store.setIntegerForKey("save_love", 4));
    EXPECT_FALSE(store.hasPendingValues());
    // A successful write clears the reported trouble along with the pending values.
    EXPECT_EQ(store.getTrouble().trouble, UserDefault::Trouble::None);
    UserDefault reader;
    ASSERT_TRUE(reader.openFile(dbPath));
    EXPECT_EQ(reader.getIntegerForKey("save_gold"), 300);
    EXPECT_EQ(reader.getIntegerForKey("save_cur_exp"), 100);
    EXPECT_EQ(reader.getIntegerForKey("save_love"), 4);
    // The pending removal was carried along with the two pending sets, not just the values.
    EXPECT_FALSE(reader.hasKey("save_unlock_data"));
}

TEST_F(UserDefaultFile, AReadOnlyFileIsNotOpenedForWriting) {
    {
        UserDefault store;
        ASSERT_TRUE(store.openFile(dbPath));
        store.setIntegerForKey("save_gold", 5);
    }
    const std::string saved = readAll(dbPath);
    // Takes the write permission from everyone, the owner included.
    fs::permissions(dbPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // In a child, as nobody when the tests run as root (root writes to read-only files).
    const pid_t pid = fork();
    // The child leaves through _exit so that it neither runs the remaining tests nor the exit
    // handlers inherited from the parent. Code 3 means the user could not be changed, and the
    // parent treats it as a failure.
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        velk::LogCapture log;
        UserDefault store;
        // The order matters: openFile runs first, and only then do the trouble and the log say
        // anything about it.
        const bool refused = !store.openFile(dbPath) &&
                             store.getTrouble().trouble == UserDefault::Trouble::ReadOnly &&
                             log.contains("read-only");
        _exit(refused ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code means something only if the child ended by itself, hence WIFEXITED first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(readAll(dbPath), saved);
    fs::permissions(dbPath, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(UserDefaultFile, AllValuesComeInKeyOrderWithTheTypeLastWritten) {
    UserDefault store;
    ASSERT_TRUE(store.openFile(dbPath));
    // Enough keys that the hash map's own order would differ from the names'.
    for (const char* key : {"save_z", "save_b", "save_m", "save_a", "save_q", "save_c", "save_y", "save_d"})
        store.setIntegerForKey(key, 1);
    // Changing a type keeps the key in its place. With save_y removed, seven of the eight keys
    // remain, which puts save_m at index 4, save_q at 5 and save_z at 6.
    store.setBoolForKey("save_m", true);
    store.setStringForKey("save_q", "1,2|3");
    store.removeKey("save_y");
    std::vector<UserDefault::SavedValue> values = store.getAllValues();
    std::vector<std::string> keys;
    for (const UserDefault::SavedValue& value : values) keys.push_back(value.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"save_a", "save_b", "save_c", "save_d", "save_m", "save_q",
                                              "save_z"}));
    EXPECT_EQ(values[4].kind, UserDefault::Kind::BOOL);
    EXPECT_EQ(values[4].number, 1);
    EXPECT_EQ(values[5].kind, UserDefault::Kind::TEXT);
    EXPECT_EQ(values[5].text, "1,2|3");
    EXPECT_EQ(values[6].kind, UserDefault::Kind::INTEGER);
}

// Uses the shared instance, so other tests in the process may have left values in it. Opening in
// memory again must drop them: gold goes from 10 back to the default 0.
TEST(UserDefaultMemory, OpenInMemoryGivesAFreshStoreEveryTime) {
    UserDefault& shared = UserDefault::getInstance();
    shared.openInMemory();
    shared.setIntegerForKey("save_gold", 10);
    EXPECT_EQ(shared.getIntegerForKey("save_gold"), 10);
    shared.openInMemory();
    EXPECT_FALSE(shared.isPersistent());
    EXPECT_EQ(shared.getIntegerForKey("save_gold"), 0);
}

TEST_F(UserDefaultFile, TheProfileFolderComesFromTheOverrideOrTheUserDataFolder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because the text getenv points to may change or vanish with the setenv calls below.
    // Afterwards the old pointers only tell whether a variable was set at all.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    const std::string savedWritable = velk::FileUtils::getInstance().getWritablePath();

    // Neither folder exists yet. A given path is returned as it is, created with its parents, and
    // made the writable path.
    const std::string override = (folder / "given" / "deep").string();
    EXPECT_EQ(UserDefault::resolveProfileFolder(override), override);
    EXPECT_TRUE(fs::is_directory(override));
    EXPECT_EQ(velk::FileUtils::getInstance().getWritablePath(), override);

    setenv("XDG_DATA_HOME", (folder / "xdg").c_str(), 1);
    EXPECT_EQ(UserDefault::resolveProfileFolder(), (folder / "xdg" / "velk").string());
    // The XDG rules demand an absolute path, so a relative one counts as unset and the folder
    // under HOME is used.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", (folder / "home").c_str(), 1);
    EXPECT_EQ(UserDefault::resolveProfileFolder(), (folder / "home" / ".local" / "share" / "velk").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDefault::resolveProfileFolder(), (folder / "home" / ".local" / "share" / "velk").string());

    {
        velk::LogCapture log;
        // A plain file occupies the name, so no folder can be made there.
        std::ofstream(folder / "blocker") << "a file, not a folder";
        EXPECT_EQ(UserDefault::resolveProfileFolder((folder / "blocker").string()), "");
        EXPECT_TRUE(log.contains("blocker"));
        UserDefault store;
        // The profile cannot be opened, yet the set on the next line succeeds because the store
        // goes on in memory.
        EXPECT_FALSE(store.openProfile((folder / "blocker").string()));
        EXPECT_TRUE(store.setIntegerForKey("save_gold", 1));
    }
    {
        UserDefault store;
        EXPECT_TRUE(store.openProfile(override));
        EXPECT_EQ(store.getPath(), (fs::path(override) / "profile.db").string());
    }

    // A variable that was unset is removed again rather than set to an empty text, so later tests
    // find the environment as it was.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    // Resolving a folder changed the shared writable path, which would otherwise keep pointing
    // into a folder that TearDown deletes.
    velk::FileUtils::getInstance().setWritablePath(savedWritable);
}
