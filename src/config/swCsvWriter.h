#pragma once

// The lines of a table file, made from the table's schema (swCsvSchema.h): the three header
// lines (titles, column names, column types) and one line per record, fields joined by commas
// and lists by "|". The pack generator writes the content's tables with it, and tests write
// theirs. It writes a loaded record and a row made in code (Record::Owned) alike. A field never
// holds a comma; that is the writer's caller's to keep.

#include "engine/core/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class swCsvWriter {
public:
    // The header lines of a table: [titles] (a line for people), the column names and types.
    template <class Record>
    static std::string header(const std::string& titles) {
        std::string names;
        std::string types;
        Record::forEachColumn([&](const char* column, auto member) {
            const char* separator = names.empty() ? "" : ",";
            names += separator + std::string(column);
            using Field = std::remove_cvref_t<decltype(std::declval<const Record&>().*member)>;
            types += separator + std::string(typeName(static_cast<const Field*>(nullptr)));
        });
        return titles + "\n" + names + "\n" + types + "\n";
    }
    // One record's line.
    template <class Record>
    static std::string line(const Record& record) {
        std::string out;
        bool first = true;
        Record::forEachColumn([&](const char*, auto member) {
            if (!first) out += ",";
            first = false;
            out += field(record.*member);
        });
        return out + "\n";
    }

    // A field as the tables write it.
    static std::string field(int value);
    static std::string field(const std::string& value);
    static std::string field(const std::vector<int>& values);
    static std::string field(const std::vector<std::string>& values);
    static std::string field(const velk::Vec2& point);
    static std::string field(std::string_view value) { return std::string(value); }
    static std::string field(std::span<const int> values) {
        return field(std::vector<int>(values.begin(), values.end()));
    }
    static std::string field(std::span<const std::string_view> values) {
        return field(std::vector<std::string>(values.begin(), values.end()));
    }

private:
    static const char* typeName(const int*) { return "int"; }
    static const char* typeName(const std::string*) { return "text"; }
    static const char* typeName(const std::vector<int>*) { return "intlist"; }
    static const char* typeName(const std::vector<std::string>*) { return "textlist"; }
    static const char* typeName(const velk::Vec2*) { return "point"; }
    static const char* typeName(const std::string_view*) { return "text"; }
    static const char* typeName(const std::span<const int>*) { return "intlist"; }
    static const char* typeName(const std::span<const std::string_view>*) { return "textlist"; }
};
