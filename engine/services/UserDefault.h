#pragma once

// The player's saved values: integers, booleans and texts by key, each with a default for a key
// that was never written. Backed by one SQLite database in the profile folder; every set is
// committed before the call returns, so an acknowledged value survives the process being
// killed. Nothing needs saving at background.
//
// Grouping: the sets made while a Transaction lives reach the file in one commit when the
// outermost one ends, so a decision of the game that changes several values (a level's result,
// the start of a new day) is saved whole or not at all. A commit that fails (a full disk, another
// program holding the lock) leaves its values pending: the session keeps them and each later
// commit writes them again, together with its own.
//
// Durability: WAL journal with synchronous=NORMAL. A commit has been handed to the operating
// system when the set returns, which is what survives a kill of the process; only a power cut
// can lose the last few commits (never corrupting the file). FULL would add an fsync to every
// set, and the stores write many keys in a row at the end of a level.
//
// Types: the store keeps the type each key was last written with. A get of another type answers
// a conversion where one is obvious and the default otherwise:
//   getInteger: bool -> 0/1; text -> its value when the whole text is a 32-bit integer.
//   getBool:    integer -> != 0; text -> "true"/"1" and "false"/"0".
//   getString:  integer -> decimal text; bool -> "true"/"false".
// A damaged row (unknown type, a value of the wrong kind or outside 32 bits) is logged when the
// database is opened and reads as never written until it is set again.
//
// A database that cannot be opened (missing folder, not a database, damaged, read-only, newer
// schema) is left byte for byte as it was: it is checked before anything is written to it. The
// store falls back to memory, logs the path and the reason, and the game goes on with defaults;
// getTrouble() says why values are not being saved, so the game can tell the player.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velk {

class UserDefault {
public:
    static UserDefault& getInstance();

    UserDefault();
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Opening. Each closes what was open before. openFile answers false when it had to fall back
    // to memory; openInMemory gives a fresh, empty store (tests, headless runs).
    bool openFile(const std::string& path);
    void openInMemory();
    // Resolves the profile folder (see resolveProfileFolder) and opens "profile.db" in it.
    bool openProfile(const std::string& overrideFolder = "");
    void close();

    bool isPersistent() const { return !_path.empty(); }
    const std::string& getPath() const { return _path; }  // empty for a memory store

    // Why values are not reaching a file, for telling the player. None for a working file and for
    // a store opened in memory on purpose.
    enum class Trouble { None, NoFolder, CannotOpen, ReadOnly, Damaged, NewerVersion, WriteFailed };
    struct Report {
        Trouble trouble = Trouble::None;
        std::string path;    // the profile file concerned; empty when there is none
        std::string detail;  // SQLite's or the check's own words
    };
    const Report& getTrouble() const { return _trouble; }
    // Called by openProfile's caller when it found no folder at all.
    void reportNoFolder(const std::string& detail);

    // Grouping (see the top). Scopes nest; the outermost end commits.
    class Transaction {
    public:
        explicit Transaction(UserDefault& store = UserDefault::getInstance());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        UserDefault& _store;
    };
    void beginTransaction();
    // True when every value of the session is in the file once the outermost scope has ended.
    bool commitTransaction();
    bool hasPendingValues() const { return !_unsaved.empty(); }

    // Test hook: the process ends (SIGKILL) just before its Nth write to the file, counted from
    // the open; 0 never. Read from VELK_STORE_KILL_AT_WRITE when a file is opened, so that tests
    // can kill the real program at every single disk write.
    static void setKillAtWrite(long writeNumber);

    // Values. A null key reads as never written and is not stored. Sets answer true once the
    // value is committed (a memory store always commits), and inside a Transaction once it is
    // accepted.
    int getIntegerForKey(const char* key, int defaultValue = 0) const;
    bool setIntegerForKey(const char* key, int value);
    bool getBoolForKey(const char* key, bool defaultValue = false) const;
    bool setBoolForKey(const char* key, bool value);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "") const;
    bool setStringForKey(const char* key, const std::string& value);

    // How long a set waits for another process's write lock before it fails (default 2 s).
    void setBusyTimeout(int milliseconds);

    bool hasKey(const char* key) const;
    bool removeKey(const char* key);

    // Every value in key order, typed as it was last written: what a run's state hash covers
    // and what a recording of a run starts from.
    enum class Kind { INTEGER, BOOL, TEXT };
    struct SavedValue {
        std::string key;
        Kind kind = Kind::INTEGER;
        int number = 0;  // integers and booleans
        std::string text;
    };
    std::vector<SavedValue> getAllValues() const;

    // The profile folder: the override when given, else $XDG_DATA_HOME/velk, else
    // ~/.local/share/velk. The folder is created and becomes FileUtils' writable path.
    // Answers "" (with a log line) when no folder can be made.
    static std::string resolveProfileFolder(const std::string& overrideFolder = "");

    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kProfileFileName = "profile.db";

private:
    enum class Type { Integer = 1, Bool = 2, Text = 3 };
    struct Entry {
        Type type = Type::Integer;
        int64_t number = 0;
        std::string text;
        bool operator==(const Entry& other) const = default;
    };

    bool openDatabase(const std::string& path, std::string& reason);
    bool checkBeforeWriting(std::string& reason);
    bool prepareSchema(std::string& reason);
    bool loadEntries(std::string& reason);
    void openMemoryDatabase();
    const Entry* find(const char* key) const;
    bool store(const char* key, Entry entry);
    bool writeKey(const std::string& key);
    // Writes every pending value in one transaction; false (logged) when the file refused it.
    bool flush();

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::string _path;
    // Every committed row, read once at open; gets never touch the database.
    std::unordered_map<std::string, Entry> _entries;
    // Keys changed in memory and not yet in the file (inside a transaction, or after a failed
    // commit); a key absent from _entries is a pending removal.
    std::unordered_set<std::string> _unsaved;
    int _depth = 0;
    Report _trouble;
};

}  // namespace velk
