/*
 * Checks how a won level is written into the progress stores. Each test passes a result to
 * LevelResult::record() and reads back both the returned summary and the shared stores: stars,
 * score, gold, experience, unlocked levels and chapters. The last test puts a real database file
 * under the store and blocks its write lock, to show that a result reaches the disk whole or not
 * at all.
 */
#include "game/LevelResult.h"

#include "IngameTest.h"
#include "config/swCsvMgr.h"
#include "progress/AchvData.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <set>

namespace {

using LevelResultTest = IngameTest;

TEST_F(LevelResultTest, RecordsTheWholeResultAndCreditsTheStarGold) {
    UserData* user = UserData::CreateInstance();
    // A streak of two failures, so that the 0 checked below shows the win has cleared it.
    user->addFailTime(2);
    // Level 4 at its third threshold; effect 1 gives 150 experience for each line.
    const std::vector<int> stars = swCsvMgr::CreateInstance()->GetCsvsection()->Getstars(4);
    const int top = stars.back();
    // The third value is the number of lines: 2 * 150 = 300 experience, enough to climb from
    // player level 1 to 3. The last value, 3, is what the gift count rises by.
    const LevelResult result = LevelResult::record({4, top, 2, true, 3});
    EXPECT_EQ(result.stars, 3);
    EXPECT_EQ(result.score, top);
    EXPECT_EQ(result.gold, 150);
    SectionData* sections = SectionData::CreateInstance();
    EXPECT_EQ(sections->getSectionPassStar(4), 3);
    EXPECT_EQ(sections->getSectionPassScore(4), top);
    EXPECT_TRUE(sections->getSectionUnlock(5)) << "the next level";
    EXPECT_EQ(sections->getCurSection(), 5);
    EXPECT_EQ(user->getGold(), 150);
    EXPECT_EQ(user->getFailTime(), 0);
    EXPECT_EQ(result.playerLevelBefore, 1);
    EXPECT_EQ(result.playerLevel, 3) << "two lines, 150 each: levels 2 and 3";
    EXPECT_EQ(TaskData::CreateInstance()->getCompleteTimes(), 1);
    EXPECT_EQ(TaskData::CreateInstance()->getThreeStarsTimes(), 1);
    EXPECT_EQ(AchvData::CreateInstance()->getThreeStarTimes(), 1);
    EXPECT_EQ(AchvData::CreateInstance()->getGiftNum(), 3);

    // A replay for fewer stars pays nothing and keeps the better result.
    const LevelResult replay = LevelResult::record({4, stars[1], 1, false, 0});
    EXPECT_EQ(replay.stars, 2);
    EXPECT_EQ(replay.gold, 0);
    EXPECT_EQ(sections->getSectionPassStar(4), 3);
    EXPECT_EQ(sections->getSectionPassScore(4), top);
    EXPECT_EQ(user->getGold(), 150);
}

TEST_F(LevelResultTest, LastLevelsOfAChapterGroupOpenTheNextGroup) {
    struct Case {
        int level;
        std::vector<int> chapters;
        int newChapter;
    };
    // The rows sit at both ends of each range and just outside it. Levels 35 to 39 open chapters 3
    // and 4, while 34 and 40 open none.
    const std::vector<Case> cases = {
        {34, {}, 0},
        {35, {3, 4}, 3},
        {37, {3, 4}, 3},
        {39, {3, 4}, 3},
        {40, {}, 0},
        {73, {}, 0},
        {74, {5, 6}, 5},
        {77, {5, 6}, 5},
        {78, {}, 0},
        {105, {}, 0},
        {106, {7, 8, 9}, 7},
        {109, {7, 8, 9}, 7},
        {110, {}, 0},
        {144, {}, 0},
        {145, {10, 11, 12, 13}, 10},
        {151, {10, 11, 12, 13}, 10},
        {152, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Closes all chapters again; without this, those opened by one row would still be open in
        // the next.
        GameContext::current().sections.reset();
        UserData::CreateInstance()->newChapter = 0;
        LevelResult::record({c.level, 0, 1, false, 0});
        SectionData* sections = SectionData::CreateInstance();
        const std::set<int> opened(c.chapters.begin(), c.chapters.end());
        // Goes through every chapter from 3 to 13, so a win that opens a group too many fails as
        // well as one that opens too few.
        for (int chapter = 3; chapter <= 13; ++chapter)
            EXPECT_EQ(sections->getUnlockChapter(chapter), opened.count(chapter) == 1)
                << "chapter " << chapter;
        EXPECT_EQ(UserData::CreateInstance()->newChapter, c.newChapter);
    }
    // Winning level 37 again, with chapter 3 open already, changes nothing.
    UserData::CreateInstance()->newChapter = 0;
    // The loop ended on level 152 with chapter 3 closed. The first win opens it and sets
    // newChapter to 3, and the second leaves that mark alone. Once the mark is cleared, a third
    // win does not set it again.
    LevelResult::record({37, 0, 1, false, 0});
    LevelResult::record({37, 0, 1, false, 0});
    EXPECT_EQ(UserData::CreateInstance()->newChapter, 3);
    UserData::CreateInstance()->newChapter = 0;
    LevelResult::record({37, 0, 1, false, 0});
    EXPECT_EQ(UserData::CreateInstance()->newChapter, 0);
}

// Regression: the stars and score were saved, then the gold in the win dialog; a kill or a
// full disk between lost the gold for good. A result the file refuses leaves none of it there.
TEST_F(LevelResultTest, AResultTheFileRefusesIsSavedNoneOfItAndWholeWithTheNextWrite) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("velk_result_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id would bring old saved values along.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "profile.db").string();
    velk::UserDefault& store = velk::UserDefault::getInstance();
    ASSERT_TRUE(store.openFile(path));
    // A short wait makes the blocked write give up quickly and keeps the test fast.
    store.setBusyTimeout(20);
    // The stores still hold the in-memory profile, so they are reloaded after the switch to the
    // file. init() then saves level 1 as open, the "1,0,0" checked below.
    FreshGame::reloadStores();
    SectionData::CreateInstance()->init();

    // Another program holds the write lock, as a full disk would refuse the commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, not at the first write, so the commit made by
    // record() cannot get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const int top = swCsvMgr::CreateInstance()->GetCsvsection()->Getstars(1).back();
    const LevelResult result = LevelResult::record({1, top, 1, false, 0});
    EXPECT_EQ(result.stars, 3);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 150) << "the session keeps it";
    // Opens the file through a second store, so the answer comes from the disk and not from the
    // session's memory. A key that was never saved reads as "-".
    auto saved = [&path](const char* key) {
        velk::UserDefault reader;
        reader.openFile(path);
        return reader.getStringForKey(key, "-");
    };
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(saved("save_gold"), "-");
    EXPECT_EQ(saved("save_unlock_data"), "1,0,0") << "as the start left it";
    EXPECT_EQ(saved("save_cur_exp"), "-");

    // Changing an unrelated setting causes the next write, and the result held back so far must go
    // to the file with it.
    UserData::CreateInstance()->setSoundSwitch(false);
    EXPECT_EQ(saved("save_gold"), "150");
    // Entries are level, score and stars, separated by a bar: level 1 with its top score and 3
    // stars, then level 2, open but not yet played.
    EXPECT_EQ(saved("save_unlock_data"), "1," + std::to_string(top) + ",3|2,0,0");
    EXPECT_EQ(saved("save_cur_level"), "2");
    // The shared store lets go of the file before the folder is deleted, and later tests get a
    // store in memory again.
    store.openInMemory();
    fs::remove_all(folder);
}

}  // namespace
