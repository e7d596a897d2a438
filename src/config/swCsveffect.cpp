/*
 * Loads effect rows and looks their columns up by key; until SetData has inserted a row, its
 * getters answer 0 or an empty text.
 */
#include "config/swCsveffect.h"

#include <memory>
#include <utility>

swCsveffect::swCsveffect() : swCsvTable("effect", 5) {}

void swCsveffect::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csveffect_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->des = readInt("des");
    record->num = readInt("num");
    // A line with only three fields still yields a record: icon reads as empty, pride as 0, and
    // finishRow logs the shortfall once.
    record->icon = readText("icon");
    record->pride = readInt("pride");
    finishRow();
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsveffect::Getid(int id) const { return valueOf(id, &csveffect_s::id); }
int swCsveffect::Getdes(int id) const { return valueOf(id, &csveffect_s::des); }
int swCsveffect::Getnum(int id) const { return valueOf(id, &csveffect_s::num); }
std::string swCsveffect::Geticon(int id) const { return valueOf(id, &csveffect_s::icon); }
int swCsveffect::Getpride(int id) const { return valueOf(id, &csveffect_s::pride); }
