/*
 * Keeps achievement progress in the user defaults. Counters go to the store on every call, while
 * the finished flags and the collected ids are held in memory and saved as whole lists. init() has
 * to load both lists before they are changed, because a save made earlier would replace the stored
 * text with an incomplete list. getAchvNeedTip() combines the two lists with the achievement
 * table.
 */
#include "progress/AchvData.h"

#include "context/GameContext.h"
#include "progress/ProgressTables.h"
#include "progress/StoreCodec.h"

#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

// These keys name the player's saved values. After a rename, the counter or list stored under the
// old key is no longer found and starts again from 0 or empty.
constexpr const char* kGameTimes = "save_game_times";
constexpr const char* kThreeStarTimes = "save_three_star_times";
constexpr const char* kFailTimes = "save_fail_times";
constexpr const char* kCrushBall = "save_crush_ball";
constexpr const char* kSlotTimes = "save_slot_times";
constexpr const char* kGiftNum = "save_gift_num";
constexpr const char* kSpecialEffTimes = "save_special_effect_times";
constexpr const char* kSkillTimes = "save_skill_times";
constexpr const char* kChallengeModeTimes = "save_challenge_mode_times";
constexpr const char* kAchvData = "save_achv_data";
constexpr const char* kRewardedAchvList = "save_rewarded_achv_list";

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
int readInt(const char* key) { return store().getIntegerForKey(key, 0); }
void writeInt(const char* key, int value) { store().setIntegerForKey(key, value); }
// Reads, adds and writes back in one step. The sum stops at the int limit instead of wrapping:
// 2147483647 plus 1 stays 2147483647.
void addInt(const char* key, int n) { writeInt(key, StoreCodec::addSaturated(readInt(key), n)); }

}  // namespace

AchvData* AchvData::CreateInstance() {
    // The constructor is private, so the object is made by a lambda written inside this member,
    // which has access to it.
    return &GameContext::current().achievements.get([] { return new AchvData(); });
}

bool AchvData::init() {
    // The stored flags must be read before the table's ids are added, since reading clears the
    // map. The emplace below leaves existing keys alone: with 1 stored as finished and a table of
    // 1 and 2, the result is 1 true and 2 false.
    readAchvList();
    readRewardedAchvList();
    // New achievements of the table start unfinished; they reach the saved text with the next save.
    for (const int id : ProgressTables::achievementIds()) _finished.emplace(id, false);
    return true;
}

// Counters

int AchvData::getGameTimes() const { return readInt(kGameTimes); }
void AchvData::setGameTimes(int v) { writeInt(kGameTimes, v); }
void AchvData::addGameTimes(int n) { addInt(kGameTimes, n); }
int AchvData::getThreeStarTimes() const { return readInt(kThreeStarTimes); }
void AchvData::setThreeStarTimes(int v) { writeInt(kThreeStarTimes, v); }
void AchvData::addThreeStarTimes(int n) { addInt(kThreeStarTimes, n); }
int AchvData::getFailTimes() const { return readInt(kFailTimes); }
void AchvData::setFailTimes(int v) { writeInt(kFailTimes, v); }
void AchvData::addFailTimes(int n) { addInt(kFailTimes, n); }
int AchvData::getCrushBall() const { return readInt(kCrushBall); }
void AchvData::setCrushBall(int v) { writeInt(kCrushBall, v); }
void AchvData::addCrushBall(int n) { addInt(kCrushBall, n); }
int AchvData::getSlotTimes() const { return readInt(kSlotTimes); }
void AchvData::setSlotTimes(int v) { writeInt(kSlotTimes, v); }
void AchvData::addSlotTimes(int n) { addInt(kSlotTimes, n); }
int AchvData::getGiftNum() const { return readInt(kGiftNum); }
void AchvData::setGiftNum(int v) { writeInt(kGiftNum, v); }
void AchvData::addGiftNum(int n) { addInt(kGiftNum, n); }
int AchvData::getSpecialEffTimes() const { return readInt(kSpecialEffTimes); }
void AchvData::setSpecialEffTimes(int v) { writeInt(kSpecialEffTimes, v); }
void AchvData::addSpecialEffTimes(int n) { addInt(kSpecialEffTimes, n); }
int AchvData::getSkillTimes() const { return readInt(kSkillTimes); }
void AchvData::setSkillTimes(int v) { writeInt(kSkillTimes, v); }
void AchvData::addSkillTimes(int n) { addInt(kSkillTimes, n); }
int AchvData::getChallengeModeTimes() const { return readInt(kChallengeModeTimes); }
void AchvData::setChallengeModeTimes(int v) { writeInt(kChallengeModeTimes, v); }
void AchvData::addChallengeModeTimes(int n) { addInt(kChallengeModeTimes, n); }

// Flags and the collected list

bool AchvData::getAchvFinished(int id) const {
    // An id without a flag counts as unfinished. Looking it up with find keeps the query from
    // adding it to the map.
    const auto found = _finished.find(id);
    return found != _finished.end() && found->second;
}

void AchvData::setAchvFinished(int id, bool finished) {
    const auto found = _finished.find(id);
    // Ids outside the map are ignored and nothing is saved, so flags can be set only after init()
    // has filled the map.
    if (found == _finished.end()) return;
    found->second = finished;
    saveAchvList();
}

bool AchvData::getRewardedAchv(int id) const {
    return std::find(_rewarded.begin(), _rewarded.end(), id) != _rewarded.end();
}

void AchvData::setRewardedAchv(int id, bool rewarded) {
    // Adding an id already present or removing an absent one leaves the list as it was, though it
    // is still saved. push_back may invalidate the iterator; the second test checks rewarded first
    // and so never uses it afterwards.
    const auto found = std::find(_rewarded.begin(), _rewarded.end(), id);
    if (rewarded && found == _rewarded.end()) _rewarded.push_back(id);
    if (!rewarded && found != _rewarded.end()) _rewarded.erase(found);
    saveRewardedAchvList();
}

// Stops at the first match. With 3 and 5 finished and only 3 collected, 5 gives true as long as
// the table has a row for it.
bool AchvData::getAchvNeedTip() const {
    for (const auto& [id, finished] : _finished) {
        // A flag kept for an id the table no longer has (older content, a damaged profile) is
        // nothing the player can collect, so it must not hold the notice mark on for good.
        if (finished && ProgressTables::hasAchievementRow(id) && !getRewardedAchv(id)) return true;
    }
    return false;
}

// Persistence

void AchvData::readAchvList() {
    // Clearing first makes a repeated read replace the flags instead of merging them with the old
    // ones.
    _finished.clear();
    const std::string text = store().getStringForKey(kAchvData, "");
    for (const StoreCodec::Piece& item : StoreCodec::splitList(text)) {
        const std::string_view piece = item.text;
        const int index = item.index;
        const std::vector<int> numbers = StoreCodec::parseInts(piece, ',');
        // A piece needs an id of at least 1 and a flag; numbers after these two are ignored. "3,1"
        // marks 3 as finished, while "7" has no flag and is dropped without stopping the rest.
        if (numbers.size() < 2 || numbers[0] < 1) {
            velk::logWarning("profile: %s: piece %d %s is not an id and a flag; dropped", kAchvData, index,
                             StoreCodec::quoteForLog(piece).c_str());
            continue;
        }
        // Any flag other than 0 counts as finished, and when an id occurs twice the later piece
        // wins.
        _finished[numbers[0]] = numbers[1] != 0;
    }
}

// The map is walked in increasing id order, so equal flags give equal text: 1 finished and 4
// unfinished become "1,1|4,0". Ids the table no longer has are written back too.
void AchvData::saveAchvList() {
    std::string text;
    for (const auto& [id, finished] : _finished) {
        if (!text.empty()) text += '|';
        text += std::to_string(id) + (finished ? ",1" : ",0");
    }
    store().setStringForKey(kAchvData, text);
}

void AchvData::readRewardedAchvList() {
    _rewarded = StoreCodec::parseIdList(store().getStringForKey(kRewardedAchvList, ""), kRewardedAchvList);
}

void AchvData::saveRewardedAchvList() {
    store().setStringForKey(kRewardedAchvList, StoreCodec::joinIdList(_rewarded));
}
