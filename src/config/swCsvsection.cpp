/*
 * Converts each row of the section table into a typed csvsection_s and answers lookups on the
 * stored rows. SetData takes one row's text fields, reads them column by column into a new record,
 * and gives the record to the table under its id. The getters then pass that id and a member
 * pointer to valueOf, so a row has to go through SetData before its values can be found.
 */
#include "config/swCsvsection.h"

#include <memory>
#include <utility>

swCsvsection::swCsvsection() : swCsvTable("section", 31) {}

// The row being read is state of the table object: beginRow sets it, the read calls name only a
// column, and finishRow ends it. Keep all reads between those two calls, and finish one row before
// starting the next. Each read function must suit the type of the field it fills.
void swCsvsection::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvsection_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->chapter = readInt("chapter");
    record->nextid = readInt("nextid");
    record->scenepos = readPoint("scenepos");
    record->datafile = readTextList("datafile");
    record->emitterpos = readIntList("emitterpos");
    record->backfileid = readInt("backfileid");
    record->linefile = readText("linefile");
    record->countball = readInt("countball");
    record->typenum = readInt("typenum");
    record->attacks = readInt("attacks");
    record->wintype = readInt("wintype");
    record->winnum = readInt("winnum");
    // A number in this table, although the language, modules and slot tables hold text under the
    // same column name.
    record->des = readInt("des");
    record->rollball = readInt("rollball");
    record->speed = readInt("speed");
    record->stars = readIntList("stars");
    record->effects = readIntList("effects");
    // The ten pro columns are separate integers, not one list, so each needs its own read here and
    // its own getter below.
    record->pro1 = readInt("pro1");
    record->pro2 = readInt("pro2");
    record->pro3 = readInt("pro3");
    record->pro4 = readInt("pro4");
    record->pro5 = readInt("pro5");
    record->pro6 = readInt("pro6");
    record->pro7 = readInt("pro7");
    record->pro8 = readInt("pro8");
    record->pro9 = readInt("pro9");
    record->pro10 = readInt("pro10");
    record->emittertype = readInt("emittertype");
    record->ymeng = readText("ymeng");
    record->specialball = readIntList("specialball");
    finishRow();
    // Taken before ownership moves to the table; evaluated inside the call, record->id could be
    // read through an already emptied pointer.
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvsection::Getid(int id) const { return valueOf(id, &csvsection_s::id); }
int swCsvsection::Getchapter(int id) const { return valueOf(id, &csvsection_s::chapter); }
// Gives only the stored number; whether a row with that id exists is not checked here.
int swCsvsection::Getnextid(int id) const { return valueOf(id, &csvsection_s::nextid); }
velk::Vec2 swCsvsection::Getscenepos(int id) const { return valueOf(id, &csvsection_s::scenepos); }
// The list is returned by value. Keep the result in a variable before taking iterators, because
// two calls give two unrelated vectors.
std::vector<std::string> swCsvsection::Getdatafile(int id) const {
    return valueOf(id, &csvsection_s::datafile);
}
std::vector<int> swCsvsection::Getemitterpos(int id) const { return valueOf(id, &csvsection_s::emitterpos); }
int swCsvsection::Getbackfileid(int id) const { return valueOf(id, &csvsection_s::backfileid); }
std::string swCsvsection::Getlinefile(int id) const { return valueOf(id, &csvsection_s::linefile); }
int swCsvsection::Getcountball(int id) const { return valueOf(id, &csvsection_s::countball); }
int swCsvsection::Gettypenum(int id) const { return valueOf(id, &csvsection_s::typenum); }
int swCsvsection::Getattacks(int id) const { return valueOf(id, &csvsection_s::attacks); }
int swCsvsection::Getwintype(int id) const { return valueOf(id, &csvsection_s::wintype); }
int swCsvsection::Getwinnum(int id) const { return valueOf(id, &csvsection_s::winnum); }
int swCsvsection::Getdes(int id) const { return valueOf(id, &csvsection_s::des); }
int swCsvsection::Getrollball(int id) const { return valueOf(id, &csvsection_s::rollball); }
int swCsvsection::Getspeed(int id) const { return valueOf(id, &csvsection_s::speed); }
std::vector<int> swCsvsection::Getstars(int id) const { return valueOf(id, &csvsection_s::stars); }
std::vector<int> swCsvsection::Geteffects(int id) const { return valueOf(id, &csvsection_s::effects); }
int swCsvsection::Getpro1(int id) const { return valueOf(id, &csvsection_s::pro1); }
int swCsvsection::Getpro2(int id) const { return valueOf(id, &csvsection_s::pro2); }
int swCsvsection::Getpro3(int id) const { return valueOf(id, &csvsection_s::pro3); }
int swCsvsection::Getpro4(int id) const { return valueOf(id, &csvsection_s::pro4); }
int swCsvsection::Getpro5(int id) const { return valueOf(id, &csvsection_s::pro5); }
int swCsvsection::Getpro6(int id) const { return valueOf(id, &csvsection_s::pro6); }
int swCsvsection::Getpro7(int id) const { return valueOf(id, &csvsection_s::pro7); }
int swCsvsection::Getpro8(int id) const { return valueOf(id, &csvsection_s::pro8); }
int swCsvsection::Getpro9(int id) const { return valueOf(id, &csvsection_s::pro9); }
int swCsvsection::Getpro10(int id) const { return valueOf(id, &csvsection_s::pro10); }
int swCsvsection::Getemittertype(int id) const { return valueOf(id, &csvsection_s::emittertype); }
std::string swCsvsection::Getymeng(int id) const { return valueOf(id, &csvsection_s::ymeng); }
std::vector<int> swCsvsection::Getspecialball(int id) const {
    return valueOf(id, &csvsection_s::specialball);
}
