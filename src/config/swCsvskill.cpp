#include "config/swCsvskill.h"

#include <memory>
#include <utility>

swCsvskill::swCsvskill() : swCsvTable("skill", 11) {}

void swCsvskill::SetData(const std::vector<std::string>& fields) {
    auto record = std::make_unique<csvskill_s>();
    beginRow(fields);
    record->id = readInt("id");
    record->skill_name = readInt("skill_name");
    record->skill_eff = readInt("skill_eff");
    record->effect = readIntList("effect");
    record->cooldown = readIntList("cooldown");
    record->gold = readIntList("gold");
    record->graytex = readText("graytex");
    record->img_path = readText("img_path");
    record->des = readInt("des");
    record->unlockLevel = readInt("unlockLevel");
    record->ball_img = readText("ball_img");
    finishRow();
    const int key = record->id;
    insertRecord(key, std::move(record));
}

int swCsvskill::Getid(int id) const { return valueOf(id, &csvskill_s::id); }
int swCsvskill::Getskill_name(int id) const { return valueOf(id, &csvskill_s::skill_name); }
int swCsvskill::Getskill_eff(int id) const { return valueOf(id, &csvskill_s::skill_eff); }
std::vector<int> swCsvskill::Geteffect(int id) const { return valueOf(id, &csvskill_s::effect); }
std::vector<int> swCsvskill::Getcooldown(int id) const { return valueOf(id, &csvskill_s::cooldown); }
std::vector<int> swCsvskill::Getgold(int id) const { return valueOf(id, &csvskill_s::gold); }
std::string swCsvskill::Getgraytex(int id) const { return valueOf(id, &csvskill_s::graytex); }
std::string swCsvskill::Getimg_path(int id) const { return valueOf(id, &csvskill_s::img_path); }
int swCsvskill::Getdes(int id) const { return valueOf(id, &csvskill_s::des); }
int swCsvskill::GetunlockLevel(int id) const { return valueOf(id, &csvskill_s::unlockLevel); }
std::string swCsvskill::Getball_img(int id) const { return valueOf(id, &csvskill_s::ball_img); }

int swCsvskill::entryAt(const std::vector<int>& list, int level) {
    if (list.empty()) return 0;
    if (level < 0) return list.front();
    if (level >= static_cast<int>(list.size())) return list.back();
    return list[static_cast<size_t>(level)];
}
