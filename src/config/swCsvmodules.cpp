/*
 * Builds one csvmodules_s per row, stores it under its id, and reads single columns back through
 * member pointers.
 */
#include "config/swCsvmodules.h"

#include <memory>
#include <utility>

swCsvmodules::swCsvmodules() : swCsvTable("modules", 6) {}

void swCsvmodules::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvmodules_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->des = readText("des");
    // A numeric column of its own beside the text in des; neither is derived from the other.
    record->desid = readInt("desid");
    record->unlockLevel = readInt("unlockLevel");
    record->teach = readInt("teach");
    record->icon = readText("icon");
    finishRow();
    // The key is saved in a separate statement because the move below may run before a record->id
    // written in the same call.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvmodules::Getid(int id) const { return valueOf(id, &csvmodules_s::id); }
std::string swCsvmodules::Getdes(int id) const { return valueOf(id, &csvmodules_s::des); }
int swCsvmodules::Getdesid(int id) const { return valueOf(id, &csvmodules_s::desid); }
int swCsvmodules::GetunlockLevel(int id) const { return valueOf(id, &csvmodules_s::unlockLevel); }
int swCsvmodules::Getteach(int id) const { return valueOf(id, &csvmodules_s::teach); }
std::string swCsvmodules::Geticon(int id) const { return valueOf(id, &csvmodules_s::icon); }
