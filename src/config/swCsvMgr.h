#pragma once

// The table manager: loads the thirteen tables from "csv/<name>.csv" (or the ".dat" encoding)
// once, on first use, and owns them for the rest of the process. Each table keeps its file's text
// and its records point into it: lines and fields are found in place, never copied, and every
// table line goes through the table's parser looked up by name. The loading screen may instead
// load them one a frame (CreateInstanceUnloaded, LoadNextCsv); whoever asks for the manager
// first gets every table loaded all the same.
//
// Decisions for bad content, each reported as "file:line: what" and then lived with:
// - a record line with fewer fields than the table has columns keeps the line; the missing
//   columns read as 0, "", an empty list or (0, 0) (extra fields are ignored);
// - a ".dat" count larger than the stored units decodes only the units present, and a ".dat"
//   shorter than its 4-byte count, or with a count of 0 or less, is an empty table; units
//   whose high byte is not zero keep their low byte and are reported;
// - a zero byte inside the text ends the table there.

#include "config/swCsvachievement.h"
#include "config/swCsvchapter.h"
#include "config/swCsveffect.h"
#include "config/swCsvlanguage.h"
#include "config/swCsvlevel.h"
#include "config/swCsvline.h"
#include "config/swCsvlogin.h"
#include "config/swCsvmodules.h"
#include "config/swCsvsection.h"
#include "config/swCsvsectionrandom.h"
#include "config/swCsvskill.h"
#include "config/swCsvslot.h"
#include "config/swCsvtask.h"

#include <map>
#include <string>
#include <vector>

class swCsvMgr {
public:
    static constexpr int kLineCapacity = 4096;

    // The game context's manager, created (and every table loaded) on the first call.
    static swCsvMgr* CreateInstance();
    // The game context's manager, made without loading anything when it does not exist yet, so
    // that the loading screen can load the tables one a frame. CreateInstance loads what is left.
    static swCsvMgr* CreateInstanceUnloaded();
    // Destroys the manager and its tables so that the next CreateInstance loads afresh, from
    // whatever the file search paths then say. For tests and tools; the game never calls it.
    static void DestroyInstance();

    // The tables (never null)
    swCsvachievement* GetCsvachievement() { return &_achievement; }
    swCsvchapter* GetCsvchapter() { return &_chapter; }
    swCsveffect* GetCsveffect() { return &_effect; }
    swCsvlanguage* GetCsvlanguage() { return &_language; }
    swCsvlevel* GetCsvlevel() { return &_level; }
    swCsvline* GetCsvline() { return &_line; }
    swCsvlogin* GetCsvlogin() { return &_login; }
    swCsvmodules* GetCsvmodules() { return &_modules; }
    swCsvsection* GetCsvsection() { return &_section; }
    swCsvsectionrandom* GetCsvsectionrandom() { return &_sectionrandom; }
    swCsvskill* GetCsvskill() { return &_skill; }
    swCsvslot* GetCsvslot() { return &_slot; }
    swCsvtask* GetCsvtask() { return &_task; }

    // Loading
    // The thirteen table names, in loading order ("csv/<name>.csv" or ".dat").
    static const std::vector<std::string>& TableNames();
    const std::vector<std::string>& GetNames() const { return _names; }
    void FindAllCsv();
    void LoadCsv(const std::string& name);
    // Loads the next table of the name list not yet loaded; false when every one is.
    bool LoadNextCsv();
    // Tables of the name list loaded so far, in order.
    size_t GetLoadedCount() const { return _nextTable; }
    // Reads a table's whole text (as a file holds it) into that table, which keeps it; `source`
    // names it in log lines. LoadCsv reads the file and comes here.
    void LoadCsvText(const std::string& name, std::string text, const std::string& source);
    // Copies one line of `in` into `out` (at most capacity - 1 bytes, a line feed consumed but
    // not copied, a final carriage return dropped) and returns where the next line begins. The
    // loader finds its lines in place by the same rule.
    static const char* GetLineFromBuffer(char* out, const char* in, int capacity);

    // Line parsers: the table keeps a copy of the line, cut at commas.
    void ParseCsvachievement(const std::string& line);
    void ParseCsvchapter(const std::string& line);
    void ParseCsveffect(const std::string& line);
    void ParseCsvlanguage(const std::string& line);
    void ParseCsvlevel(const std::string& line);
    void ParseCsvline(const std::string& line);
    void ParseCsvlogin(const std::string& line);
    void ParseCsvmodules(const std::string& line);
    void ParseCsvsection(const std::string& line);
    void ParseCsvsectionrandom(const std::string& line);
    void ParseCsvskill(const std::string& line);
    void ParseCsvslot(const std::string& line);
    void ParseCsvtask(const std::string& line);

    // The ".dat" encoding decoded to text: a little-endian int32 count, then that many 16-bit
    // little-endian units whose low bytes are the text. Bounded by the data; `problem` says
    // what was wrong with it, if anything.
    static std::string DecodeDat(const std::vector<unsigned char>& data, std::string& problem);

private:
    using Parser = void (swCsvMgr::*)(const std::string& line);
    struct Entry {
        Parser parser = nullptr;
        swCsvTableBase* table = nullptr;
    };

    swCsvMgr();
    swCsvMgr(const swCsvMgr&) = delete;
    swCsvMgr& operator=(const swCsvMgr&) = delete;

    void parseInto(swCsvTableBase& table, const std::string& line);
    // Every table not yet loaded, in order.
    void loadRest();
    // The whole text of a table, from ".csv" or ".dat"; false when neither gives bytes.
    bool readTable(const std::string& name, std::string& text, std::string& source);

    swCsvachievement _achievement;
    swCsvchapter _chapter;
    swCsveffect _effect;
    swCsvlanguage _language;
    swCsvlevel _level;
    swCsvline _line;
    swCsvlogin _login;
    swCsvmodules _modules;
    swCsvsection _section;
    swCsvsectionrandom _sectionrandom;
    swCsvskill _skill;
    swCsvslot _slot;
    swCsvtask _task;

    std::vector<std::string> _names;
    std::map<std::string, Entry> _parsers;
    size_t _nextTable = 0;  // in _names
};
