/*
 * Fills one csvline_s per row, files it under its id, and serves the columns by that key.
 */
#include "config/swCsvline.h"

#include <memory>
#include <utility>

swCsvline::swCsvline() : swCsvTable("line", 6) {}

// The read calls take only a column name, so beginRow has to hand over the fields before the first
// of them.
void swCsvline::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvline_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->datafile = readTextList("datafile");
    record->emitter = readIntList("emitter");
    record->linefile = readText("linefile");
    record->rollnum = readInt("rollnum");
    record->ymeng = readText("ymeng");
    finishRow();
    // Read while record still owns the row; after the move it is null.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvline::Getid(int id) const { return valueOf(id, &csvline_s::id); }
// Returns a fresh vector per call, so begin and end must come from one stored copy.
std::vector<std::string> swCsvline::Getdatafile(int id) const { return valueOf(id, &csvline_s::datafile); }
std::vector<int> swCsvline::Getemitter(int id) const { return valueOf(id, &csvline_s::emitter); }
std::string swCsvline::Getlinefile(int id) const { return valueOf(id, &csvline_s::linefile); }
int swCsvline::Getrollnum(int id) const { return valueOf(id, &csvline_s::rollnum); }
std::string swCsvline::Getymeng(int id) const { return valueOf(id, &csvline_s::ymeng); }
