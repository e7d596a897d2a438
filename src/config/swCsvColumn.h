#pragma once

// How a column of each type is kept in a loaded record and handed out by the getters. A record
// keeps views into its table's own text and lists (no string or vector per field); a getter hands
// out the owning value, and a row built to be written (Record::Owned) holds owning values.

#include "engine/core/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

template <typename T>
struct swCsvColumn {
    using Stored = T;  // int and velk::Vec2 are kept as they are
    static T value(const Stored& stored) { return stored; }
};

template <>
struct swCsvColumn<std::string> {
    using Stored = std::string_view;
    static std::string value(Stored stored) { return std::string(stored); }
};

template <>
struct swCsvColumn<std::vector<int>> {
    using Stored = std::span<const int>;
    static std::vector<int> value(Stored stored) { return {stored.begin(), stored.end()}; }
};

template <>
struct swCsvColumn<std::vector<std::string>> {
    using Stored = std::span<const std::string_view>;
    static std::vector<std::string> value(Stored stored) { return {stored.begin(), stored.end()}; }
};
