/*
 * Turns a won level into saved progress and a summary for the caller. record first books each
 * line's unlocks and experience through recordLine, then works out the stars, best score, gold,
 * counters and chapter unlocks. Old values are read before new ones are stored, because both the
 * gold and the reported level change depend on the difference.
 */
#include "game/LevelResult.h"

#include "config/swCsvMgr.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

// One line's win bookkeeping: the level unlocks, the experience and, on a player level-up,
// the modules that level opens.
void recordLine(int levelId, bool extraExperience) {
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    swCsvsection* section = tables->GetCsvsection();
    SectionData* progress = SectionData::CreateInstance();
    const int next = section->Getnextid(levelId);
    // The last level's next id may have no row in the table; then there is nothing to unlock.
    if (section->GetByID(next) != nullptr) progress->setSectionUnlock(next, 0, 0);
    // Replaying an earlier level must not move progress back: with 12 as the current section,
    // winning 12 moves it to 13 and winning 5 leaves it alone. The count check stops it from
    // passing the last level.
    if (progress->getCurSection() <= levelId && levelId != static_cast<int>(section->GetCount()))
        progress->setCurSection(levelId + 1);
    progress->setSectionUnlock(levelId, 0, 0);

    UserData* user = UserData::CreateInstance();
    const int before = user->getLevel();
    user->addExp(extraExperience ? LevelResult::kExtraExperience : LevelResult::kExperience);
    const int level = user->getLevel();
    if (level <= before) return;
    swCsvmodules* modules = tables->GetCsvmodules();
    ModulesData* unlocks = ModulesData::CreateInstance();
    for (int id : modules->GetIDs()) {
        // Comparing with "at most" rather than "equal" also catches modules passed over when the
        // experience raises several levels at once.
        if (modules->GetunlockLevel(id) <= level && !unlocks->getModulesUnlcok(id))
            unlocks->setModulesUnlcok(id);
    }
}

}  // namespace

LevelResult LevelResult::record(const Win& win) {
    // Lives until the method returns, so all the writes below happen within it.
    velk::UserDefault::Transaction whole;
    LevelResult result;
    UserData* user = UserData::CreateInstance();
    result.playerLevelBefore = user->getLevel();
    // At least one line is booked, even for a count of 0; three lines earn the experience three
    // times.
    for (int line = 0; line < std::max(1, win.lineCount); ++line)
        recordLine(win.levelId, win.extraExperience);
    result.playerLevel = user->getLevel();

    result.score = win.finalScore;
    result.stars =
        starsForScore(swCsvMgr::CreateInstance()->GetCsvsection()->Getstars(win.levelId), result.score);
    SectionData* progress = SectionData::CreateInstance();
    const int old = progress->getSectionPassStar(win.levelId);
    // Only newly won stars pay: going from 1 to 3 gives 2 x kGoldPerStar, and repeating the same
    // result gives nothing.
    if (old < result.stars) {
        progress->setSectionPassStar(win.levelId, result.stars);
        result.gold = (result.stars - old) * kGoldPerStar;
    }
    if (progress->getSectionPassScore(win.levelId) < result.score)
        progress->setSectionPassScore(win.levelId, result.score);
    if (result.stars == 3) AchvData::CreateInstance()->addThreeStarTimes(1);

    TaskData::CreateInstance()->addCompleteTimes(1);
    AchvData::CreateInstance()->addGiftNum(win.gifts);
    user->setFailTime(0);
    if (result.stars == 3) TaskData::CreateInstance()->addThreeStarsTimes(1);
    if (result.gold > 0) user->addGold(static_cast<unsigned>(result.gold));

    const ChapterGroup group = chapterGroupFor(win.levelId);
    // The group's first chapter stands for the whole group: once it is unlocked, later wins in the
    // range change nothing. A first of 0 means no group.
    if (group.first != 0 && !progress->getUnlockChapter(group.first)) {
        for (int chapter : group.chapters) progress->setUnlockChapter(chapter, true);
        user->newChapter = group.first;
    }
    return result;
}

LevelResult::ChapterGroup LevelResult::chapterGroupFor(int level) {
    struct Row {
        int from, to;
        ChapterGroup group;
    };
    static const Row rows[] = {
        {35, 39, {3, {3, 4}}},
        {74, 77, {5, {5, 6}}},
        {106, 109, {7, {7, 8, 9}}},
        {145, 151, {10, {10, 11, 12, 13}}},
    };
    // Both ends of a range count: level 39 yields chapters 3 and 4, while 40 lies in a gap and
    // yields the empty group.
    for (const Row& row : rows) {
        if (level >= row.from && level <= row.to) return row.group;
    }
    return {};
}

// Thresholds must be in rising order, as counting stops at the first one above the score. For 100,
// 200, 300 a score of 200 gives 2 stars, and an empty list gives 0.
int LevelResult::starsForScore(const std::vector<int>& thresholds, int score) {
    int stars = 0;
    for (int t : thresholds) {
        if (t > score) break;
        ++stars;
    }
    return stars;
}
