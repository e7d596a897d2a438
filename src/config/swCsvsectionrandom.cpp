/*
 * Reads the sectionrandom rows into records keyed by id and serves speed, winning score and
 * special balls for a key.
 */
#include "config/swCsvsectionrandom.h"

#include <memory>
#include <utility>

swCsvsectionrandom::swCsvsectionrandom() : swCsvTable("sectionrandom", 4) {}

void swCsvsectionrandom::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvsectionrandom_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->speed = readInt("speed");
    record->winscore = readInt("winscore");
    record->specialball = readIntList("specialball");
    finishRow();
    // Saved first, because the move in the next call may leave record null before its id is read.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvsectionrandom::Getid(int id) const { return valueOf(id, &csvsectionrandom_s::id); }
int swCsvsectionrandom::Getspeed(int id) const { return valueOf(id, &csvsectionrandom_s::speed); }
int swCsvsectionrandom::Getwinscore(int id) const { return valueOf(id, &csvsectionrandom_s::winscore); }
// Hands out a copy, so changing the result does not alter the table.
std::vector<int> swCsvsectionrandom::Getspecialball(int id) const {
    return valueOf(id, &csvsectionrandom_s::specialball);
}
