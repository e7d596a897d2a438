/*
 * Keeps typed values by key in a map, with a SQLite database behind it for what has to outlast the
 * session. Opening checks the file, prepares its schema and loads the rows into `_entries`; after
 * that the getters read the map alone. A change goes into the map, marks its key in `_unsaved` and
 * is written by `flush`, at once or when the outermost transaction scope ends. When a file cannot
 * be used, `openFile` falls back to a store in memory and leaves the cause in `_trouble`. Opening
 * another store closes the current one first.
 */
#include "engine/services/UserDefault.h"

#include "engine/services/FileUtils.h"
#include "engine/services/KillAtWriteVfs.h"
#include "engine/services/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velk {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryPath = ":memory:";

// Runs a statement that answers at most one row; the first column of it lands in `answer`.
bool execute(sqlite3* db, const char* sql, std::string& reason, std::string* answer = nullptr) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && answer) {
        // A NULL column becomes the empty text. max(version) over a table without rows answers
        // such a NULL, and that is how prepareSchema recognises a new store.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        *answer = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) reason = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return ok;
}

long gKillAtWrite = -1;  // -1: not set by a call; the environment decides

// A value set by a call wins over the environment, 0 included, which turns the kill off. Text that
// is not a number reads as 0.
long killAtWrite() {
    if (gKillAtWrite >= 0) return gKillAtWrite;
    const char* text = std::getenv("VELK_STORE_KILL_AT_WRITE");
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0;
}

// Accepts a whole decimal int and nothing around it: "-12" passes, while "", " 12", "+12", "12x"
// and "5000000000" are refused. `out` may have been written even when the answer is false ("12x"
// leaves 12), so callers should use it only after true.
bool parseWholeInt(const std::string& text, int& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto result = std::from_chars(first, last, out);
    return result.ec == std::errc() && result.ptr == last && !text.empty();
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

// Starts on a store in memory, so values can be set and read before a profile is opened.
UserDefault::UserDefault() { openMemoryDatabase(); }

UserDefault::~UserDefault() { close(); }

void UserDefault::close() {
    // A last try for values a failed commit left pending (or a scope left open).
    if (_db && _upsert && !_unsaved.empty()) flush();
    // The pending values were flushed above because that needs these statements; from here on
    // nothing can be written.
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = nullptr;
    _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    // `_trouble` is left alone: openFile calls this after filling the report in, and the report
    // has to survive.
    _path.clear();
    _entries.clear();
    _unsaved.clear();
    _depth = 0;
}

// Read when a file is opened, so it affects the next open and not the current store. A negative
// number hands the choice back to the environment.
void UserDefault::setKillAtWrite(long writeNumber) { gKillAtWrite = writeNumber; }

void UserDefault::reportNoFolder(const std::string& detail) {
    _trouble = Report{Trouble::NoFolder, "", detail};
}

bool UserDefault::openFile(const std::string& path) {
    // Closing comes before the report is set, since a failed last flush writes its own report into
    // `_trouble`.
    close();
    // The general cause is set in advance; openDatabase and checkBeforeWriting replace it only
    // where they know a more exact one.
    _trouble = Report{Trouble::CannotOpen, path, ""};
    std::string reason;
    if (path.empty()) {
        reason = "no file name";
    } else if (openDatabase(path, reason)) {
        _trouble = Report{};
        return true;
    }
    _trouble.detail = reason;
    // openDatabase may fail halfway with a connection or a statement open. This clears them before
    // the store in memory takes their place.
    close();
    logError("UserDefault: cannot open '%s': %s; using a store in memory, nothing will be saved",
             path.c_str(), reason.c_str());
    openMemoryDatabase();
    return false;
}

void UserDefault::openInMemory() {
    close();
    _trouble = Report{};
    openMemoryDatabase();
}

// Leaves `_trouble` to the callers, so the report of a file that failed to open remains after the
// fallback.
void UserDefault::openMemoryDatabase() {
    std::string reason;
    if (!openDatabase(kMemoryPath, reason)) {
        // Without SQLite at all the values still live in the map for this session.
        close();
        logError("UserDefault: cannot open a store in memory: %s", reason.c_str());
    }
}

bool UserDefault::openProfile(const std::string& overrideFolder) {
    const std::string folder = resolveProfileFolder(overrideFolder);
    if (folder.empty()) {
        // Has to come before reportNoFolder, because openInMemory clears the report.
        openInMemory();
        reportNoFolder("no folder for the profile could be made");
        logError("UserDefault: no profile folder; using a store in memory, nothing will be saved");
        return false;
    }
    return openFile((fs::path(folder) / kProfileFileName).string());
}

// The order matters: the file is checked by reads alone, then the journal mode is changed, then
// the schema is made, and only then are the statements prepared, since they need the entries
// table. On false the connection may still be open, and the caller closes it.
bool UserDefault::openDatabase(const std::string& path, std::string& reason) {
    const bool memory = path == kMemoryPath;
    // A store in memory has an empty `_path`, which flush uses to tell the two apart.
    _path = memory ? std::string() : path;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const long killAt = memory ? 0 : killAtWrite();
    const char* vfs = killAt > 0 ? KillAtWriteVfs::name() : nullptr;
    // Armed before the open, so writes made while opening are counted too.
    if (killAt > 0) KillAtWriteVfs::arm(killAt);
    if (sqlite3_open_v2(path.c_str(), &_db, flags, vfs) != SQLITE_OK) {
        // SQLite usually hands back a connection even when the open fails, and it holds the error
        // text; it is null only when there was no memory for one.
        reason = _db ? sqlite3_errmsg(_db) : "out of memory";
        return false;
    }
    // Until the file has passed its checks, closing must not write to it either.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite may open a file it cannot write as read-only, even though read and write were asked
    // for, so a successful open does not settle it.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        _trouble.trouble = Trouble::ReadOnly;
        reason = "the file is read-only";
        return false;
    }
    // Another connection's lock is waited for up to two seconds before a statement fails as busy.
    sqlite3_busy_timeout(_db, 2000);
    if (!memory && !checkBeforeWriting(reason)) return false;
    std::string mode;
    if (!execute(_db, "PRAGMA journal_mode=WAL", reason, &mode)) return false;
    if (!memory && mode != "wal") {
        reason = "the journal cannot be switched to WAL (mode '" + mode + "')";
        return false;
    }
    // In WAL mode this setting leaves out the sync at each commit: a power loss may cost the
    // latest commits but does not damage the database.
    if (!execute(_db, "PRAGMA synchronous=NORMAL", reason)) return false;
    if (!prepareSchema(reason)) return false;
    // The file is accepted, so closing may again move the journal's content into it.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // One statement covers new and existing keys. An existing row has its type and value replaced
    // together, so the two always belong to one set.
    const char* upsert =
        "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v3(_db, upsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(_db, "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &_delete,
                           nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(_db);
        return false;
    }
    return loadEntries(reason);
}

// Reads only. A file that is not a database, is damaged, or is of another schema version is
// refused here, while it is still byte for byte as it was.
bool UserDefault::checkBeforeWriting(std::string& reason) {
    // The first read of the file: a file that is not a database fails here.
    std::string check;
    // quick_check answers "ok" or lists problems, one to a row; `execute` keeps the first, which
    // becomes the reason.
    if (!execute(_db, "PRAGMA quick_check", reason, &check)) {
        _trouble.trouble = Trouble::Damaged;
        return false;
    }
    if (check != "ok") {
        _trouble.trouble = Trouble::Damaged;
        reason = "the database is damaged (" + check + ")";
        return false;
    }
    std::string tables;
    if (!execute(_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'",
                 reason, &tables))
        return false;
    // A new file has no such table and passes; prepareSchema creates it later.
    if (tables != "0") {
        std::string version;
        if (!execute(_db, "SELECT max(version) FROM schema_version", reason, &version)) {
            _trouble.trouble = Trouble::Damaged;
            return false;
        }
        int number = 0;
        // A version table without rows also passes, since prepareSchema fills it in.
        if (!version.empty() && (!parseWholeInt(version, number) || number != kSchemaVersion)) {
            // A number above kSchemaVersion is reported as a newer version. A lower one counts as
            // damaged, as does text without leading digits, which leaves `number` at 0.
            _trouble.trouble = number > kSchemaVersion ? Trouble::NewerVersion : Trouble::Damaged;
            reason = "schema version " + version + " is not the version this game knows (" +
                     std::to_string(kSchemaVersion) + ")";
            return false;
        }
    }
    // A table of that name that the store could not use is as bad as a damaged one.
    if (!execute(_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'", reason,
                 &tables))
        return false;
    if (tables != "0") {
        // Only prepared, never stepped: compiling the query is enough to show that the table has
        // the three columns.
        sqlite3_stmt* probe = nullptr;
        const bool usable = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM entries LIMIT 0", -1,
                                               &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (!usable) {
            _trouble.trouble = Trouble::Damaged;
            reason = std::string("its entries table is not the store's: ") + sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

// Creates what is missing and checks the version in one transaction, so a failure leaves none of
// it behind. IMMEDIATE takes the write lock at the start, so no other process can change the
// version between the check and the commit. On an existing store it changes nothing.
bool UserDefault::prepareSchema(std::string& reason) {
    if (!execute(_db, "BEGIN IMMEDIATE", reason)) return false;
    std::string version;
    bool ok = execute(_db, "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)", reason) &&
              execute(_db, "SELECT max(version) FROM schema_version", reason, &version);
    if (ok && version.empty()) {
        ok = execute(_db, "INSERT INTO schema_version(version) VALUES(1)", reason);
        // Lets a new store go through the same check as an old one.
        version = "1";
    }
    int number = 0;
    if (ok && (!parseWholeInt(version, number) || number != kSchemaVersion)) {
        reason = "schema version " + version + " is not the version this game knows (" +
                 std::to_string(kSchemaVersion) + ")";
        ok = false;
    }
    ok = ok && execute(_db,
                       "CREATE TABLE IF NOT EXISTS entries("
                       "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                       reason);
    // The rollback gets a text of its own, so the reason for the failure is not overwritten.
    std::string ignored;
    if (!ok) {
        execute(_db, "ROLLBACK", ignored);
        return false;
    }
    if (!execute(_db, "COMMIT", reason)) {
        // A commit that failed, for instance as busy, can leave the transaction open.
        execute(_db, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

// Fills the map from the table. A damaged row costs only its own key, which is logged and skipped;
// the row is not deleted, and a later set of that key overwrites it. The answer is false only when
// the reading itself fails.
bool UserDefault::loadEntries(std::string& reason) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM entries", -1, &statement, nullptr) !=
        SQLITE_OK) {
        reason = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string key(keyText ? keyText : "",
                              static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        const int64_t type = sqlite3_column_int64(statement, 1);
        const int storage = sqlite3_column_type(statement, 2);
        Entry entry;
        const char* damage = nullptr;
        if (type == static_cast<int>(Type::Integer) || type == static_cast<int>(Type::Bool)) {
            entry.type = static_cast<Type>(type);
            entry.number = sqlite3_column_int64(statement, 2);
            // SQLite converts on reading, so the column's own storage type is what shows a wrong
            // value. The range is checked too because the getters cast to int: 5000000000 is
            // skipped, not cut down.
            if (storage != SQLITE_INTEGER) {
                damage = "a number that is not an integer";
            } else if (entry.number < INT_MIN || entry.number > INT_MAX) {
                damage = "an integer outside 32 bits";
            }
        } else if (type == static_cast<int>(Type::Text)) {
            entry.type = Type::Text;
            if (storage != SQLITE_TEXT) {
                damage = "a text that is not text";
            } else {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
                // Taken by its byte length, so a text with a null character inside is kept whole.
                entry.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 2)));
            }
        } else {
            damage = "an unknown type";
        }
        if (damage) {
            logWarning("UserDefault: %s: key '%s' holds %s; it reads as unset", _path.c_str(), key.c_str(),
                       damage);
            continue;
        }
        _entries[key] = std::move(entry);
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) reason = sqlite3_errmsg(_db);
    sqlite3_finalize(statement);
    return ok;
}

// A null key reads as unset. The pointer goes into the map, so it must not be kept across a change
// to the store.
const UserDefault::Entry* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    const auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

// True means the value is in the database or, inside a transaction scope, only noted for the
// commit. After a failed write the answer is false, yet the getters already return the new value.
bool UserDefault::store(const char* key, Entry entry) {
    if (!key) {
        logWarning("UserDefault: a set with a null key is ignored");
        return false;
    }
    const auto it = _entries.find(key);
    // Setting the value a key already has costs no write. If the key is still pending from a
    // failed commit, the same set is a new try.
    if (it != _entries.end() && it->second == entry && !_unsaved.count(key)) return true;
    // The session keeps the value either way; the game plays on with what it was told.
    _entries[key] = std::move(entry);
    _unsaved.insert(key);
    return _depth > 0 || flush();
}

bool UserDefault::writeKey(const std::string& key) {
    const auto it = _entries.find(key);
    // The map decides what is written: a key in it is inserted or updated, a key gone from it is
    // deleted. That lets removals wait in `_unsaved` beside the sets.
    sqlite3_stmt* statement = it != _entries.end() ? _upsert : _delete;
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != _entries.end()) {
        const Entry& entry = it->second;
        sqlite3_bind_int(statement, 2, static_cast<int>(entry.type));
        if (entry.type == Type::Text) {
            sqlite3_bind_text64(statement, 3, entry.text.data(), entry.text.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
        } else {
            sqlite3_bind_int64(statement, 3, entry.number);
        }
    }
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    // Done after a failure as well; the statement is used again for the next key and cannot be
    // bound anew before a reset.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

// Writes all pending keys or none. After a failure the whole set stays in `_unsaved`, so the next
// flush tries every key again together with newer ones.
bool UserDefault::flush() {
    if (_unsaved.empty()) return true;
    if (!_upsert || !_delete) {
        // Without SQLite at all the values live in the map for this session.
        _unsaved.clear();
        return true;
    }
    std::string reason;
    // One value is one statement, its own transaction; more are grouped.
    const bool grouped = _unsaved.size() > 1;
    bool ok = !grouped || execute(_db, "BEGIN IMMEDIATE", reason);
    std::string failedKey;
    if (ok) {
        for (const std::string& key : _unsaved) {
            if (!writeKey(key)) {
                reason = sqlite3_errmsg(_db);
                failedKey = key;
                ok = false;
                break;
            }
        }
    }
    if (ok && grouped && !execute(_db, "COMMIT", reason)) ok = false;
    if (ok) {
        // Forgotten only now that the commit has succeeded. Only a WriteFailed report is cleared
        // with them: a store in memory used in place of a file keeps the report of why that file
        // was not opened.
        _unsaved.clear();
        if (_trouble.trouble == Trouble::WriteFailed) _trouble = Report{};
        return true;
    }
    std::string ignored;
    // On some errors, a full disk for one, SQLite may roll back by itself. Autocommit is then on
    // again and a second rollback would only fail.
    if (sqlite3_get_autocommit(_db) == 0) execute(_db, "ROLLBACK", ignored);
    const std::string& where = _path.empty() ? std::string(kMemoryPath) : _path;
    if (_unsaved.size() == 1) {
        logError("UserDefault: cannot save '%s' in '%s': %s", _unsaved.begin()->c_str(), where.c_str(),
                 reason.c_str());
    } else {
        logError("UserDefault: cannot save %zu values ('%s' and others) in '%s': %s; they stay pending",
                 _unsaved.size(), failedKey.empty() ? _unsaved.begin()->c_str() : failedKey.c_str(),
                 where.c_str(), reason.c_str());
    }
    // Not set for a store in memory, so the report that led to it is not replaced.
    if (!_path.empty()) _trouble = Report{Trouble::WriteFailed, _path, reason};
    return false;
}

UserDefault::Transaction::Transaction(UserDefault& store) : _store(store) { _store.beginTransaction(); }

// Commits however the scope is left, an exception included. The result cannot be returned from
// here; a failure shows in the log and, for a file, in `_trouble`.
UserDefault::Transaction::~Transaction() { _store.commitTransaction(); }

// Sends nothing to SQLite: the scope only holds flush back, and no lock is taken while it is open.
void UserDefault::beginTransaction() { ++_depth; }

// Only the outermost commit writes. With two scopes open the first call takes `_depth` from 2 to 1
// and answers true, and the second reaches 0 and flushes. A call with no scope open flushes what
// is pending.
bool UserDefault::commitTransaction() {
    if (_depth > 0) --_depth;
    return _depth > 0 || flush();
}

// Holds for the current connection only; the next open sets two seconds again.
void UserDefault::setBusyTimeout(int milliseconds) {
    if (_db) sqlite3_busy_timeout(_db, milliseconds);
}

bool UserDefault::hasKey(const char* key) const { return find(key) != nullptr; }

// Copies the map, so values still waiting to be written are included and removed ones are not.
std::vector<UserDefault::SavedValue> UserDefault::getAllValues() const {
    std::vector<SavedValue> values;
    values.reserve(_entries.size());
    for (const auto& [key, entry] : _entries) {
        SavedValue value;
        value.key = key;
        value.kind = entry.type == Type::Text   ? Kind::TEXT
                     : entry.type == Type::Bool ? Kind::BOOL
                                                : Kind::INTEGER;
        // Fits, because the setters take an int and loadEntries skips numbers outside that range.
        value.number = static_cast<int>(entry.number);
        value.text = entry.text;
        values.push_back(std::move(value));
    }
    // The map's own order depends on its hashing; callers need one that every run shares.
    std::sort(values.begin(), values.end(),
              [](const SavedValue& a, const SavedValue& b) { return a.key < b.key; });
    return values;
}

// Removing a null or absent key counts as done and writes nothing. Otherwise the key is noted as
// pending after it has left the map, which makes writeKey delete its row.
bool UserDefault::removeKey(const char* key) {
    if (!key || !_entries.count(key)) return true;
    _entries.erase(key);
    _unsaved.insert(key);
    return _depth > 0 || flush();
}

// Converts from whatever type was stored: a bool reads as 1 or 0, the text "42" as 42, while "42x"
// gives the default.
int UserDefault::getIntegerForKey(const char* key, int defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    switch (entry->type) {
    case Type::Integer: return static_cast<int>(entry->number);
    case Type::Bool: return entry->number != 0 ? 1 : 0;
    case Type::Text: {
        int value = 0;
        return parseWholeInt(entry->text, value) ? value : defaultValue;
    }
    }
    return defaultValue;
}

bool UserDefault::setIntegerForKey(const char* key, int value) {
    return store(key, Entry{Type::Integer, value, {}});
}

// A number is true when it is not 0. Text counts only as exactly "true", "1", "false" or "0";
// "TRUE" or "yes" gives the default.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    switch (entry->type) {
    case Type::Integer:
    case Type::Bool: return entry->number != 0;
    case Type::Text:
        if (entry->text == "true" || entry->text == "1") return true;
        if (entry->text == "false" || entry->text == "0") return false;
        return defaultValue;
    }
    return defaultValue;
}

bool UserDefault::setBoolForKey(const char* key, bool value) {
    return store(key, Entry{Type::Bool, value ? 1 : 0, {}});
}

// A bool reads as "true" or "false", which getBoolForKey understands if the text is stored again.
std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) const {
    const Entry* entry = find(key);
    if (!entry) return defaultValue;
    switch (entry->type) {
    case Type::Integer: return std::to_string(entry->number);
    case Type::Bool: return entry->number != 0 ? "true" : "false";
    case Type::Text: return entry->text;
    }
    return defaultValue;
}

bool UserDefault::setStringForKey(const char* key, const std::string& value) {
    return store(key, Entry{Type::Text, 0, value});
}

// The override wins, then XDG_DATA_HOME, then HOME. The chosen folder is created on the spot, and
// when that fails the answer is empty; the next candidate is not tried.
std::string UserDefault::resolveProfileFolder(const std::string& overrideFolder) {
    fs::path folder;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (!overrideFolder.empty()) {
        folder = overrideFolder;
    } else if (dataHome && fs::path(dataHome).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid and ignored.
        folder = fs::path(dataHome) / "velk";
    } else if (home && *home) {
        folder = fs::path(home) / ".local" / "share" / "velk";
    } else {
        logError("UserDefault: no profile folder: neither XDG_DATA_HOME nor HOME is set");
        return {};
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        logError("UserDefault: cannot create the profile folder '%s': %s", folder.c_str(),
                 error ? error.message().c_str() : "a file of that name is in the way");
        return {};
    }
    // Set only once the folder exists, so a failed call leaves the earlier writable path in place.
    FileUtils::getInstance().setWritablePath(folder.string());
    return folder.string();
}

}  // namespace velk
