#pragma once

// A loaded table: records by their integer key, in key order, in one flat array owned by the
// table. Records are made only while the table loads and never change afterwards; their texts
// and lists point into the table's own copy of its text. A key met a second time keeps the
// first record; the later one is dropped. The record's schema (swCsvSchema.h) says how a line
// is read: its columns in file order, the first one the key.

#include "config/swCsvTableBase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <typename Record>
class swCsvTable : public swCsvTableBase {
public:
    using Row = Record;

    explicit swCsvTable(std::string name) : swCsvTableBase(std::move(name), columnCount()) {}

    // The record with that key, or nullptr. Stays valid for the table's life.
    const Record* GetByID(int id) const {
        const size_t at = indexOf(id);
        return at < _keys.size() ? &_rows[at] : nullptr;
    }
    bool HasID(int id) const { return indexOf(id) < _keys.size(); }
    size_t GetCount() const { return _rows.size(); }
    // Keys in ascending order; GetMaxID is 0 for an empty table.
    std::vector<int> GetIDs() const { return _keys; }
    int GetMaxID() const { return _keys.empty() ? 0 : _keys.back(); }

protected:
    void readRecord(std::span<const std::string_view> fields) override {
        Record record;
        beginRow(fields);
        Record::forEachColumn(
            [this, &record](const char* column, auto member) { this->readColumn(column, record.*member); });
        finishRow();
        insertRecord(keyOf(record), record);
    }

    // A column of the record with that key as its owning value, or the type's empty value.
    template <typename T, typename Stored>
    T valueOf(int id, Stored Record::*column) const {
        const Record* record = GetByID(id);
        return record != nullptr ? swCsvColumn<T>::value(record->*column) : T{};
    }

private:
    static size_t columnCount() {
        size_t count = 0;
        Record::forEachColumn([&count](const char*, auto) { ++count; });
        return count;
    }
    // The first column's value.
    static int keyOf(const Record& record) {
        int key = 0;
        bool first = true;
        Record::forEachColumn([&](const char*, auto member) {
            if (!first) return;
            first = false;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record.*member)>, int>)
                key = record.*member;
        });
        return key;
    }

    // Tables are written in key order, so a record almost always goes at the end.
    void insertRecord(int id, const Record& record) {
        if (_keys.empty() || id > _keys.back()) {
            _keys.push_back(id);
            _rows.push_back(record);
            return;
        }
        const auto at = std::lower_bound(_keys.begin(), _keys.end(), id);
        if (*at == id) {
            reportDuplicate(id);
            return;
        }
        const auto offset = at - _keys.begin();
        _keys.insert(at, id);
        _rows.insert(_rows.begin() + offset, record);
    }

    // Where the key sits, or the key count when it is not there. Keys mostly run 1, 2, 3...,
    // so the place they would have then is tried first.
    size_t indexOf(int id) const {
        if (_keys.empty()) return 0;
        const int64_t guess = static_cast<int64_t>(id) - _keys.front();
        if (guess >= 0 && guess < static_cast<int64_t>(_keys.size()) &&
            _keys[static_cast<size_t>(guess)] == id)
            return static_cast<size_t>(guess);
        const auto at = std::lower_bound(_keys.begin(), _keys.end(), id);
        return at != _keys.end() && *at == id ? static_cast<size_t>(at - _keys.begin()) : _keys.size();
    }

    std::vector<int> _keys;  // ascending, beside the rows
    std::vector<Record> _rows;
};
