#pragma once

// A loaded table: records by their integer key, in key order, owned by the table. Records are
// made only while the table loads and never change afterwards. A key met a second time keeps
// the first record; the later one is freed.

#include "config/swCsvTableBase.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

template <typename Record>
class swCsvTable : public swCsvTableBase {
public:
    using swCsvTableBase::swCsvTableBase;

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
    std::map<int, std::unique_ptr<Record>> _records;
};
