/*
 * Loads the game's tables and feeds them their records line by line. LoadCsv finds a table by
 * name, readTable fetches its text from either file form, and LoadCsvText gives the text to the
 * table before cutting it into lines, because the records point into the text the table holds. A
 * counter over the name list lets loading go one table at a time or all at once, and
 * CreateInstance finishes whatever is left.
 */
#include "config/swCsvMgr.h"

#include "config/StringConvert.h"
#include "context/GameContext.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int kHeaderLines = 3;

}  // namespace

swCsvMgr* swCsvMgr::CreateInstance() {
    swCsvMgr* tables = CreateInstanceUnloaded();
    // Costs one comparison once everything is loaded, so callers may ask for the manager at every
    // lookup.
    tables->loadRest();
    return tables;
}

swCsvMgr* swCsvMgr::CreateInstanceUnloaded() {
    return &GameContext::current().tables.get([] { return new swCsvMgr(); });
}

void swCsvMgr::DestroyInstance() { GameContext::current().tables.reset(); }

const std::vector<std::string>& swCsvMgr::TableNames() {
    static const std::vector<std::string> names{
        "achievement", "chapter", "effect",        "language", "level", "line", "login",
        "modules",     "section", "sectionrandom", "skill",    "slot",  "task"};
    return names;
}

// The keys must match TableNames exactly: a listed name without an entry here is logged by LoadCsv
// and its table stays empty.
swCsvMgr::swCsvMgr() : _names(TableNames()) {
    _parsers["achievement"] = {&swCsvMgr::ParseCsvachievement, &_achievement};
    _parsers["chapter"] = {&swCsvMgr::ParseCsvchapter, &_chapter};
    _parsers["effect"] = {&swCsvMgr::ParseCsveffect, &_effect};
    _parsers["language"] = {&swCsvMgr::ParseCsvlanguage, &_language};
    _parsers["level"] = {&swCsvMgr::ParseCsvlevel, &_level};
    _parsers["line"] = {&swCsvMgr::ParseCsvline, &_line};
    _parsers["login"] = {&swCsvMgr::ParseCsvlogin, &_login};
    _parsers["modules"] = {&swCsvMgr::ParseCsvmodules, &_modules};
    _parsers["section"] = {&swCsvMgr::ParseCsvsection, &_section};
    _parsers["sectionrandom"] = {&swCsvMgr::ParseCsvsectionrandom, &_sectionrandom};
    _parsers["skill"] = {&swCsvMgr::ParseCsvskill, &_skill};
    _parsers["slot"] = {&swCsvMgr::ParseCsvslot, &_slot};
    _parsers["task"] = {&swCsvMgr::ParseCsvtask, &_task};
}

void swCsvMgr::FindAllCsv() {
    for (const auto& name : _names) LoadCsv(name);
    // Marks the whole list as done, so a later LoadNextCsv or CreateInstance does not load the
    // tables a second time.
    _nextTable = _names.size();
}

bool swCsvMgr::LoadNextCsv() {
    if (_nextTable >= _names.size()) return false;
    // The counter moves on before the load and whatever its outcome. A table whose file is missing
    // is therefore not tried again, and loadRest always comes to an end.
    LoadCsv(_names[_nextTable++]);
    return true;
}

void swCsvMgr::loadRest() {
    while (LoadNextCsv()) {}
}

// The bytes 02 00 00 00 41 00 42 00 hold the count 2 and the units 0x41 and 0x42, which give "AB".
std::string swCsvMgr::DecodeDat(const std::vector<unsigned char>& data, std::string& problem) {
    problem.clear();
    if (data.size() < 4) {
        problem = "shorter than its 4-byte count; the table is empty";
        return {};
    }
    // Built by shifts, so the result does not depend on the machine's byte order. The copy below
    // keeps the bits and reads them as signed: four FF bytes become -1 and are refused.
    const uint32_t raw = static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                         (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    int32_t count = 0;
    std::memcpy(&count, &raw, sizeof count);
    if (count <= 0) {
        problem = "count " + std::to_string(count) + " is not positive; the table is empty";
        return {};
    }
    // Never trust the count for sizes: only the units actually stored are decoded.
    const size_t stored = (data.size() - 4) / 2;
    size_t units = static_cast<size_t>(count);
    if (units > stored) {
        problem = "count " + std::to_string(count) + " but only " + std::to_string(stored) +
                  " units stored; reading those";
        units = stored;
    }
    std::string text(units, '\0');
    size_t wide = 0;
    for (size_t i = 0; i < units; ++i) {
        text[i] = static_cast<char>(data[4 + 2 * i]);
        if (data[5 + 2 * i] != 0) ++wide;
    }
    if (wide > 0) {
        // Only single-byte text survives this encoding; say so rather than show garbled text.
        if (!problem.empty()) problem += "; ";
        problem += std::to_string(wide) + " units have a high byte, which is dropped";
    }
    return text;
}

bool swCsvMgr::readTable(const std::string& name, std::string& text, std::string& source) {
    velk::FileUtils& files = velk::FileUtils::getInstance();
    source = "csv/" + name + ".csv";
    text = files.getStringFromFile(source);
    // An empty ".csv" counts the same as a missing one, and the ".dat" is tried next.
    if (!text.empty()) return true;
    const std::string datPath = "csv/" + name + ".dat";
    const std::vector<unsigned char> data = files.getDataFromFile(datPath);
    if (data.empty()) return false;
    // Changed only once the ".dat" has given bytes, so when both fail the caller's message names
    // the ".csv".
    source = datPath;
    std::string problem;
    text = DecodeDat(data, problem);
    if (!problem.empty()) velk::logError("%s: %s", datPath.c_str(), problem.c_str());
    // True even when decoding gave no text: the problem has been logged and the table is simply
    // empty, which is not a failure to open.
    return true;
}

void swCsvMgr::LoadCsv(const std::string& name) {
    const auto entry = _parsers.find(name);
    // Checked before any file is read. LoadCsvText checks again because it can also be called
    // directly.
    if (entry == _parsers.end()) {
        velk::logError("swCsvMgr::LoadCsv no table named \"%s\"", name.c_str());
        return;
    }
    std::string text;
    std::string source;
    if (!readTable(name, text, source)) {
        velk::logError("swCsvMgr::LoadCsv open file failed : %s", source.c_str());
        return;
    }
    LoadCsvText(name, text, source);
}

void swCsvMgr::LoadCsvText(const std::string& name, std::string text, const std::string& source) {
    const auto entry = _parsers.find(name);
    if (entry == _parsers.end()) {
        velk::logError("swCsvMgr::LoadCsv no table named \"%s\"", name.c_str());
        return;
    }
    swCsvTableBase& table = *entry->second.table;
    // The text moves into the table first and is cut afterwards. Every line below is a view into
    // the kept copy, not into the argument.
    const std::string_view kept = table.KeepText(std::move(text));

    // A zero byte ends the text, as it ends a line.
    const char* position = kept.data();
    const char* const end = position + kept.size();
    const void* zero = std::memchr(position, '\0', kept.size());
    const char* const limit = zero != nullptr ? static_cast<const char*>(zero) : end;
    int lineNumber = 1;
    std::string_view line;
    // Finds one line as GetLineFromBuffer copies it; answers true when the line went on past the
    // capacity (a cut).
    auto readLine = [&]() {
        // At most 4095 bytes, and never past the limit, so a line feed beyond that is not seen and
        // the line is cut there.
        const size_t room = std::min<size_t>(static_cast<size_t>(limit - position), kLineCapacity - 1);
        const void* feed = std::memchr(position, '\n', room);
        const char* next = nullptr;
        if (feed != nullptr) {
            line = std::string_view(position, static_cast<size_t>(static_cast<const char*>(feed) - position));
            next = static_cast<const char*>(feed) + 1;
        } else {
            line = std::string_view(position, room);
            next = position + room;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Ending at the limit is not a cut: the last line of a text may lack its line feed.
        const bool stoppedAtCapacity = next > position && next[-1] != '\n' && next < limit;
        // A line of exactly the capacity is whole: only its line end is left over.
        const bool onlyLineEndLeft =
            next < limit && (*next == '\n' || (next[0] == '\r' && next + 1 < limit && next[1] == '\n'));
        position = next;
        return stoppedAtCapacity && !onlyLineEndLeft;
    };
    // The first comparison comes before the look back, so position[-1] is not read when nothing
    // was consumed, as at the start of an empty text. A cut line has no line feed yet, so the
    // number does not advance and its remainder is reported under the same line.
    auto endedLine = [&](const char* before) { return position != before && position[-1] == '\n'; };
    for (int i = 0; i < kHeaderLines; ++i) {
        const char* before = position;
        readLine();
        if (endedLine(before)) ++lineNumber;
    }
    while (position < limit) {
        // Taken before reading, because lineNumber already names the following line once the line
        // feed has been passed.
        const int recordLine = lineNumber;
        const char* before = position;
        if (readLine()) {
            velk::logError("%s:%d: line longer than %d bytes; the rest is read as another record",
                           source.c_str(), recordLine, kLineCapacity - 1);
        }
        if (endedLine(before)) ++lineNumber;
        // This also swallows the line end left over after a line of exactly 4095 bytes, which
        // reads as an empty line of its own.
        if (line.empty()) continue;  // an empty line adds no record
        // Set ahead of SetLine, so the source and line number are in place while the record is
        // read.
        table.SetSource(source, recordLine);
        table.SetLine(line);
    }
    if (limit < end) {
        velk::logError("%s:%d: a zero byte ends the table here; the rest is not read", source.c_str(),
                       lineNumber);
    }
}

const char* swCsvMgr::GetLineFromBuffer(char* out, const char* in, int capacity) {
    if (capacity <= 0) return in;
    // Returns the input pointer unmoved, so a caller that loops must itself stop at the zero byte.
    if (*in == '\0' || capacity <= 1) {
        out[0] = '\0';
        return in;
    }
    int copied = 0;
    while (copied < capacity - 1 && *in != '\0' && *in != '\n') out[copied++] = *in++;
    // With capacity 4, "abc" and its line feed fill the buffer: the feed stays, and the next call
    // returns an empty line and consumes it.
    if (*in == '\n' && copied < capacity - 1) ++in;
    out[copied] = '\0';
    if (copied > 0 && out[copied - 1] == '\r') out[copied - 1] = '\0';
    return in;
}

// The line is copied into the table before parsing, since the record's views must outlive the
// caller's string.
void swCsvMgr::parseInto(swCsvTableBase& table, const std::string& line) {
    // An empty line splits into nothing and adds no record.
    if (!line.empty()) table.SetLine(table.KeepText(line));
}

void swCsvMgr::ParseCsvachievement(const std::string& line) { parseInto(_achievement, line); }
void swCsvMgr::ParseCsvchapter(const std::string& line) { parseInto(_chapter, line); }
void swCsvMgr::ParseCsveffect(const std::string& line) { parseInto(_effect, line); }
void swCsvMgr::ParseCsvlanguage(const std::string& line) { parseInto(_language, line); }
void swCsvMgr::ParseCsvlevel(const std::string& line) { parseInto(_level, line); }
void swCsvMgr::ParseCsvline(const std::string& line) { parseInto(_line, line); }
void swCsvMgr::ParseCsvlogin(const std::string& line) { parseInto(_login, line); }
void swCsvMgr::ParseCsvmodules(const std::string& line) { parseInto(_modules, line); }
void swCsvMgr::ParseCsvsection(const std::string& line) { parseInto(_section, line); }
void swCsvMgr::ParseCsvsectionrandom(const std::string& line) { parseInto(_sectionrandom, line); }
void swCsvMgr::ParseCsvskill(const std::string& line) { parseInto(_skill, line); }
void swCsvMgr::ParseCsvslot(const std::string& line) { parseInto(_slot, line); }
void swCsvMgr::ParseCsvtask(const std::string& line) { parseInto(_task, line); }
