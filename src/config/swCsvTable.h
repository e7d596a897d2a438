#pragma once

// A loaded table: records by their integer key, in key order, owned by the table. Records are
// made only while the table loads and never change afterwards. A key met a second time keeps
// the first record; the later one is freed. The record's schema (swCsvSchema.h) says how a line
// is read: its columns in file order, the first one the key.

#include "config/swCsvTableBase.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <typename Record>
class swCsvTable : public swCsvTableBase {
public:
    using Row = Record;

    explicit swCsvTable(std::string name) : swCsvTableBase(std::move(name), columnCount()) {}

    // Reads one record line, column by column.
    void SetData(const std::vector<std::string>& fields) override {
        auto record = std::make_unique<Record>();
        beginRow(fields);
        Record::forEachColumn([this, &record](const char* column, auto member) {
            this->readColumn(column, (*record).*member);
        });
        finishRow();
        const int key = keyOf(*record);
        insertRecord(key, std::move(record));
    }

    // The record with that key, or nullptr.
    const Record* GetByID(int id) const {
        const auto found = _records.find(id);
        return found != _records.end() ? found->second.get() : nullptr;
    }
    bool HasID(int id) const { return _records.count(id) != 0; }
    size_t GetCount() const { return _records.size(); }
    // Keys in ascending order; GetMaxID is 0 for an empty table.
    std::vector<int> GetIDs() const {
        std::vector<int> ids;
        ids.reserve(_records.size());
        for (const auto& entry : _records) ids.push_back(entry.first);
        return ids;
    }
    int GetMaxID() const { return _records.empty() ? 0 : _records.rbegin()->first; }

protected:
    void insertRecord(int id, std::unique_ptr<Record> record) {
        if (!_records.emplace(id, std::move(record)).second) reportDuplicate(id);
    }

    // A column of the record with that key, or the column type's empty value.
    template <typename T>
    T valueOf(int id, T Record::*column) const {
        const Record* record = GetByID(id);
        return record != nullptr ? record->*column : T{};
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

    std::map<int, std::unique_ptr<Record>> _records;
};
