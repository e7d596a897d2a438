#pragma once

// What every table shares while a record line is read: the column cursor, the file and line the
// record came from, and typed column reads that report bad fields as "file:line: what". A field
// the line does not have reads as 0, "", an empty list or (0, 0); the line is reported once.

#include "engine/core/Types.h"

#include <string>
#include <vector>

class swCsvTableBase {
public:
    swCsvTableBase(std::string name, size_t columnCount);
    virtual ~swCsvTableBase() = default;
    swCsvTableBase(const swCsvTableBase&) = delete;
    swCsvTableBase& operator=(const swCsvTableBase&) = delete;

    // One record line, already cut at commas.
    virtual void SetData(const std::vector<std::string>& fields) = 0;

    // Where the next SetData line comes from, for messages. Defaults to the table name, line 0.
    void SetSource(const std::string& file, int line);
    const std::string& GetName() const { return _name; }
    size_t GetColumnCount() const { return _columnCount; }

protected:
    // Reading one line: begin, read each column in file order, finish.
    void beginRow(const std::vector<std::string>& fields);
    int readInt(const char* column);
    std::string readText(const char* column);
    std::vector<int> readIntList(const char* column);
    std::vector<std::string> readTextList(const char* column);
    velk::Vec2 readPoint(const char* column);
    // The read of a column by the type of the record field it fills.
    void readColumn(const char* column, int& out) { out = readInt(column); }
    void readColumn(const char* column, std::string& out) { out = readText(column); }
    void readColumn(const char* column, std::vector<int>& out) { out = readIntList(column); }
    void readColumn(const char* column, std::vector<std::string>& out) { out = readTextList(column); }
    void readColumn(const char* column, velk::Vec2& out) { out = readPoint(column); }
    void finishRow();

    void reportDuplicate(int id) const;

private:
    // The field under the cursor, or nullptr past the end of the line; advances the cursor.
    const std::string* nextField();

    std::string _name;
    size_t _columnCount;
    std::string _file;
    int _line = 0;
    const std::vector<std::string>* _fields = nullptr;
    size_t _cursor = 0;
    std::vector<std::string> _pieces;  // list pieces, reused from field to field
};
