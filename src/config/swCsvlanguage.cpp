/*
 * Turns each row of the language table into a csvlanguage_s filed under its id, and answers column
 * lookups from the filed rows.
 */
#include "config/swCsvlanguage.h"

#include <memory>
#include <utility>

swCsvlanguage::swCsvlanguage() : swCsvTable("language", 5) {}

void swCsvlanguage::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvlanguage_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->des = readText("des");
    record->CH = readText("CH");
    record->EN = readText("EN");
    record->TW = readText("TW");
    finishRow();
    // The id is copied out first because argument evaluation order is unspecified, and the move
    // could empty the pointer before record->id was read.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvlanguage::Getid(int id) const { return valueOf(id, &csvlanguage_s::id); }
std::string swCsvlanguage::Getdes(int id) const { return valueOf(id, &csvlanguage_s::des); }
std::string swCsvlanguage::GetCH(int id) const { return valueOf(id, &csvlanguage_s::CH); }
std::string swCsvlanguage::GetEN(int id) const { return valueOf(id, &csvlanguage_s::EN); }
std::string swCsvlanguage::GetTW(int id) const { return valueOf(id, &csvlanguage_s::TW); }
