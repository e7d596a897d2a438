/*
 * Keeps the unlocked levels in a map sorted by id and the open chapters in a list, and mirrors
 * both to the key-value store as text. init loads them and then applies the start-up unlocks, so
 * the getters know nothing of saved progress before it has run. A setter changes memory first and
 * then rewrites the full text of its list. The current level is not held in memory but goes
 * straight to and from the store.
 */
#include "progress/SectionData.h"

#include "context/GameContext.h"
#include "progress/ProgressTables.h"
#include "progress/StoreCodec.h"

#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

// Saved progress is found by these exact strings; changing one would leave existing saves unread
// and fall back to the defaults.
constexpr const char* kUnlockData = "save_unlock_data";
constexpr const char* kChapterList = "save_unlock_chapter_list";
constexpr const char* kSection = "save_section";
constexpr int kMaxStar = 3;

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }

}  // namespace

SectionData* SectionData::CreateInstance() {
    return &GameContext::current().sections.get([] { return new SectionData(); });
}

bool SectionData::init() {
    // The saved list is read before level 1 is ensured: the unlock saves the whole map, so on an
    // unread map it would overwrite the stored levels with level 1 alone.
    readUnlockSectionList();
    setSectionUnlock(1, 0, 0);
    readUnlockChapterList();
    setUnlockChapter(1, true);
    setUnlockChapter(2, true);
    if (getUnlockChapter(10) && !getUnlockChapter(11)) {
        setUnlockChapter(11, true);
        setUnlockChapter(12, true);
    }
    // Opens the next level when the highest unlocked level is also the highest passed one. With
    // levels 1 to 5 unlocked and a score on 5, both calls give 5 and the id after 5 is opened if
    // the tables have a row for it. Without a score on 5 the second call gives 4 or less and
    // nothing changes.
    const int maxUnlock = getMaxUnlockSection();
    if (maxUnlock == getMaxPassSection()) {
        const int next = ProgressTables::sectionNextId(maxUnlock);
        if (ProgressTables::hasSectionRow(next) && !getSectionUnlock(next)) setSectionUnlock(next, 0, 0);
    }
    return true;
}

// Levels

bool SectionData::getSectionUnlock(int id) const { return _sections.count(id) != 0; }

void SectionData::setSectionUnlock(int id, int score, int star) {
    if (getSectionUnlock(id)) return;
    _sections[id] = SectionInfo{id, star, score};
    saveUnlockSectionList();
}

const SectionInfo* SectionData::getSectionInfo(int id) const {
    // The pointer refers to the map entry itself, so it shows later score and star changes and
    // ends when the list is read again.
    const auto found = _sections.find(id);
    return found == _sections.end() ? nullptr : &found->second;
}

int SectionData::getSectionPassStar(int id) const {
    const SectionInfo* info = getSectionInfo(id);
    return info ? info->star : 0;
}

int SectionData::getSectionPassScore(int id) const {
    const SectionInfo* info = getSectionInfo(id);
    return info ? info->score : 0;
}

void SectionData::setSectionPassStar(int id, int star) {
    const auto found = _sections.find(id);
    if (found == _sections.end()) return;
    // Replaces the old value without comparing the two. A locked level is left locked, since an
    // entry here would count as an unlock.
    found->second.star = star;
    saveUnlockSectionList();
}

void SectionData::setSectionPassScore(int id, int score) {
    const auto found = _sections.find(id);
    if (found == _sections.end()) return;
    found->second.score = score;
    saveUnlockSectionList();
}

int SectionData::getMaxUnlockSection() const { return _sections.empty() ? 0 : _sections.rbegin()->first; }

int SectionData::getMaxPassSection() const {
    // Walks down from the highest id and stops at the first level with a score, so unpassed levels
    // below it do not matter.
    for (auto it = _sections.rbegin(); it != _sections.rend(); ++it) {
        if (it->second.score > 0) return it->first;
    }
    return 0;
}

int SectionData::getTotalStar() const {
    int total = 0;
    for (const auto& [id, info] : _sections) total = StoreCodec::addSaturated(total, info.star);
    return total;
}

// Chapters

void SectionData::setUnlockChapter(int id, bool unlocked) {
    const auto found = std::find(_chapters.begin(), _chapters.end(), id);
    // At most one of these two branches runs, so the push cannot invalidate the iterator that the
    // erase uses.
    if (unlocked && found == _chapters.end()) _chapters.push_back(id);
    if (!unlocked && found != _chapters.end()) _chapters.erase(found);
    saveUnlockChapterList();
}

bool SectionData::getUnlockChapter(int id) const {
    return std::find(_chapters.begin(), _chapters.end(), id) != _chapters.end();
}

int SectionData::getUnlockChapterNum() const { return static_cast<int>(_chapters.size()); }

int SectionData::getCurSection() const { return store().getIntegerForKey(kSection, 1); }
void SectionData::setCurSection(int id) { store().setIntegerForKey(kSection, id); }

// Persistence

void SectionData::saveUnlockSectionList() {
    std::string text;
    for (const auto& [id, info] : _sections) {
        if (!text.empty()) text += '|';
        // The text order is id, score, star, while SectionInfo holds star before score: level 3
        // with 2 stars and a score of 1500 becomes 3,1500,2.
        text += std::to_string(id) + ',' + std::to_string(info.score) + ',' + std::to_string(info.star);
    }
    store().setStringForKey(kUnlockData, text);
}

void SectionData::readUnlockSectionList() {
    _sections.clear();
    // The pieces are views into this string, so it needs a name that outlives the loop.
    const std::string text = store().getStringForKey(kUnlockData, "");
    for (const StoreCodec::Piece& item : StoreCodec::splitList(text)) {
        const std::string_view piece = item.text;
        const int index = item.index;
        const std::vector<int> numbers = StoreCodec::parseInts(piece, ',');
        if (numbers.size() < 3) {
            velk::logWarning("profile: %s: piece %d %s has fewer than three numbers; dropped", kUnlockData,
                             index, StoreCodec::quoteForLog(piece).c_str());
            continue;
        }
        const int id = numbers[0];
        if (id < 1) {
            velk::logWarning("profile: %s: piece %d %s has no level id; dropped", kUnlockData, index,
                             StoreCodec::quoteForLog(piece).c_str());
            continue;
        }
        int star = numbers[2];
        // Stars feed sums and gold rewards; a damaged count must not pay out.
        if (star < 0 || star > kMaxStar) {
            velk::logWarning("profile: %s: piece %d %s has star %d outside 0 to %d; held to the range",
                             kUnlockData, index, StoreCodec::quoteForLog(piece).c_str(), star, kMaxStar);
            star = std::clamp(star, 0, kMaxStar);
        }
        // A repeated id overwrites the earlier piece, so the last one wins. A star count held to
        // the range is corrected in memory and reaches the store with the next save.
        _sections[id] = SectionInfo{id, star, numbers[1]};
    }
}

void SectionData::saveUnlockChapterList() {
    store().setStringForKey(kChapterList, StoreCodec::joinIdList(_chapters));
}

void SectionData::readUnlockChapterList() {
    _chapters = StoreCodec::parseIdList(store().getStringForKey(kChapterList, ""), kChapterList);
}
