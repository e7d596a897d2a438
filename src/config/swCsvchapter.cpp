/*
 * Fills chapter rows from fields already cut, mixing integer and text columns, and serves each
 * column by key through valueOf.
 */
#include "config/swCsvchapter.h"

#include <memory>
#include <utility>

// finishRow compares each line's field count with this 4, so it must equal the number of reads in
// SetData.
swCsvchapter::swCsvchapter() : swCsvTable("chapter", 4) {}

void swCsvchapter::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvchapter_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->tex = readText("tex");
    record->startid = readInt("startid");
    record->endid = readInt("endid");
    finishRow();
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvchapter::Getid(int id) const { return valueOf(id, &csvchapter_s::id); }
std::string swCsvchapter::Gettex(int id) const { return valueOf(id, &csvchapter_s::tex); }
int swCsvchapter::Getstartid(int id) const { return valueOf(id, &csvchapter_s::startid); }
int swCsvchapter::Getendid(int id) const { return valueOf(id, &csvchapter_s::endid); }
