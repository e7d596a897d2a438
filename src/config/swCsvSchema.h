#pragma once

// One schema per table. A table's header lists its columns once, in file order, as
// COLUMN(type, name) entries of one macro (SWCSV_<TABLE>_COLUMNS); the record's fields, the
// table's getters ("Get" followed by the column name), the reading of a record line
// (swCsvTable) and the lines a writer produces (swCsvWriter) all follow from it. The first
// column is the key.
//
// Column types: int, std::string (text), std::vector<int> (intlist), std::vector<std::string>
// (textlist) and velk::Vec2 (point, written x|y). A loaded record keeps texts and lists as views
// into its table (swCsvColumn.h); Record::Owned is the same row with owning values, for rows
// made in code to be written out.

#include "config/swCsvColumn.h"

// A loaded record's field, empty until read.
#define SWCSV_FIELD(type, name) swCsvColumn<type>::Stored name{};
// A field of a row made in code.
#define SWCSV_OWNED_FIELD(type, name) type name{};
// One column of a record's forEachColumn.
#define SWCSV_VISIT(type, name) visit(#name, &Self::name);
// A table's getter of one column: the value for a key, or the type's empty value.
#define SWCSV_GETTER(type, name) \
    type Get##name(int id) const { return valueOf<type>(id, &Row::name); }

// The body of a record: its fields, forEachColumn(visit), which calls visit(name, member) for
// every column in file order, and the owning form of the row.
#define SWCSV_RECORD(Struct, COLUMNS)              \
    COLUMNS(SWCSV_FIELD)                           \
    template <class Visit>                         \
    static void forEachColumn(Visit&& visit) {     \
        using Self = Struct;                       \
        COLUMNS(SWCSV_VISIT)                       \
    }                                              \
    struct Owned {                                 \
        COLUMNS(SWCSV_OWNED_FIELD)                 \
        template <class Visit>                     \
        static void forEachColumn(Visit&& visit) { \
            using Self = Owned;                    \
            COLUMNS(SWCSV_VISIT)                   \
        }                                          \
    };
