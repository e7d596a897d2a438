#pragma once

// What every table shares while a record line is read: the table's own copy of its text (records
// point into it), the column cursor, the file and line the record came from, and typed column
// reads that report bad fields as "file:line: what". A field the line does not have reads as 0,
// "", an empty list or (0, 0); the line is reported once.

#include "config/swCsvBlocks.h"

#include "engine/core/Types.h"

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class swCsvTableBase {
public:
    swCsvTableBase(std::string name, size_t columnCount);
    virtual ~swCsvTableBase() = default;
    swCsvTableBase(const swCsvTableBase&) = delete;
    swCsvTableBase& operator=(const swCsvTableBase&) = delete;

    // One record line, already cut at commas; the fields are copied into the table.
    void SetData(const std::vector<std::string>& fields);
    // One record line of text the table keeps (see KeepText), cut at commas here.
    void SetLine(std::string_view line);
    // Takes a text into the table for good and answers where it now lies; record lines read
    // from it may point into it.
    std::string_view KeepText(std::string text);

    // Where the next record line comes from, for messages. Defaults to the table name, line 0.
    void SetSource(const std::string& file, int line);
    const std::string& GetName() const { return _name; }
    size_t GetColumnCount() const { return _columnCount; }

protected:
    // Reads one record from fields that point into the table's kept text.
    virtual void readRecord(std::span<const std::string_view> fields) = 0;

    // Reading one line: begin, read each column in file order, finish.
    void beginRow(std::span<const std::string_view> fields);
    int readInt(const char* column);
    std::string_view readText(const char*) {
        const std::string_view* field = nextField();
        return field != nullptr ? *field : std::string_view();
    }
    std::span<const int> readIntList(const char* column);
    std::span<const std::string_view> readTextList(const char* column);
    velk::Vec2 readPoint(const char* column);
    // The read of a column by the type of the record field it fills.
    void readColumn(const char* column, int& out) { out = readInt(column); }
    void readColumn(const char* column, std::string_view& out) { out = readText(column); }
    void readColumn(const char* column, std::span<const int>& out) { out = readIntList(column); }
    void readColumn(const char* column, std::span<const std::string_view>& out) {
        out = readTextList(column);
    }
    void readColumn(const char* column, velk::Vec2& out) { out = readPoint(column); }
    void finishRow();

    void reportDuplicate(int id) const;

private:
    // The field under the cursor, or nullptr past the end of the line; advances the cursor.
    const std::string_view* nextField() {
        const size_t index = _cursor++;
        return index < _fields.size() ? &_fields[index] : nullptr;
    }
    // Cuts a field at "|" into _pieces; false (and no pieces) for an empty field.
    bool cutList(std::string_view field);

    std::string _name;
    size_t _columnCount;
    std::string _file;
    int _line = 0;
    std::span<const std::string_view> _fields;
    size_t _cursor = 0;
    // Reused from line to line and field to field.
    std::vector<std::string_view> _lineFields;
    std::vector<std::string_view> _pieces;
    // What the records point at.
    std::deque<std::string> _texts;
    swCsvBlocks<int> _ints;
    swCsvBlocks<std::string_view> _views;
};
