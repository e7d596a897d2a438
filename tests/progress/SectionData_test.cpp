/*
 * Checks how level and chapter progress is unlocked, saved as text and read back. Levels are saved
 * as "id,score,stars" pieces and chapters as plain ids, both joined by "|". The tests either
 * change progress through SectionData and compare the saved text, or plant text in the key-value
 * store, load it and look at what survives. Where a test plants text, it first opens an empty
 * store and restarts the game, so nothing carries over from the case before.
 */
#include "progress/SectionData.h"

#include "ProgressTest.h"

#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
// Fetches the instance on every call, because restartStores replaces it and a reference kept
// across a restart would point to the old one.
SectionData& sections() { return *SectionData::CreateInstance(); }

class SectionDataTest : public ProgressTest {};

// Reads the stored text rather than asking SectionData, so a change that stayed in memory would be
// caught.
std::string savedLevels() { return store().getStringForKey("save_unlock_data"); }
std::string savedChapters() { return store().getStringForKey("save_unlock_chapter_list"); }

}  // namespace

TEST_F(SectionDataTest, FreshInstall) {
    EXPECT_TRUE(sections().init());
    EXPECT_TRUE(sections().getSectionUnlock(1));
    EXPECT_FALSE(sections().getSectionUnlock(2));
    ASSERT_NE(sections().getSectionInfo(1), nullptr);
    EXPECT_EQ(sections().getSectionInfo(1)->id, 1);
    EXPECT_EQ(sections().getSectionPassScore(1), 0);
    EXPECT_EQ(sections().getSectionPassStar(1), 0);
    // A locked level has no record, so callers must expect a null pointer here.
    EXPECT_EQ(sections().getSectionInfo(2), nullptr);
    EXPECT_TRUE(sections().getUnlockChapter(1));
    EXPECT_TRUE(sections().getUnlockChapter(2));
    EXPECT_EQ(sections().getUnlockChapterNum(), 2);
    EXPECT_EQ(sections().getCurSection(), 1);
    EXPECT_EQ(sections().getMaxUnlockSection(), 1);
    // Being unlocked is not the same as being passed: level 1 is open with no score and no stars,
    // so the highest passed level is 0.
    EXPECT_EQ(sections().getMaxPassSection(), 0);
    EXPECT_EQ(sections().getTotalStar(), 0);
    EXPECT_EQ(savedLevels(), "1,0,0");
    EXPECT_EQ(savedChapters(), "1|2");
}

TEST_F(SectionDataTest, InitUnlockRules) {
    // The table has levels 1 to 8, each linking to id + 1; level 8 links to 9, which has no row.
    struct Case {
        const char* what;
        const char* levels;
        const char* chapters;
        const char* expectLevels;
        const char* expectChapters;
    };
    // The highest unlocked level decides whether another one opens. In "2,10,2" level 1 is missing
    // and is added with zeros, then level 2 counts as passed and its link opens level 3, giving
    // "1,0,0|2,10,2|3,0,0". Missing starting chapters go at the end, so "4|3" becomes "4|3|1|2"
    // and is not sorted.
    const Case cases[] = {
        {"all unlocked levels passed: the next opens", "1,10,1|2,10,2|3,10,3|4,10,1|5,10,1", "",
         "1,10,1|2,10,2|3,10,3|4,10,1|5,10,1|6,0,0", "1|2"},
        {"the last unlocked level not passed: nothing opens", "1,10,1|2,10,2|3,10,3|4,10,1|5,0,0", "",
         "1,10,1|2,10,2|3,10,3|4,10,1|5,0,0", "1|2"},
        {"a middle level not passed still opens the next", "1,10,1|2,0,0|3,10,3", "",
         "1,10,1|2,0,0|3,10,3|4,0,0", "1|2"},
        {"next level without a row stays closed", "1,1,1|2,1,1|3,1,1|4,1,1|5,1,1|6,1,1|7,1,1|8,1,1", "",
         "1,1,1|2,1,1|3,1,1|4,1,1|5,1,1|6,1,1|7,1,1|8,1,1", "1|2"},
        {"level 1 missing from an old profile", "2,10,2", "", "1,0,0|2,10,2|3,0,0", "1|2"},
        {"chapters keep their unlock order", "1,0,0", "4|3", "1,0,0", "4|3|1|2"},
        {"chapter 10 open without 11 opens 11 and 12", "1,0,0", "1|2|10", "1,0,0", "1|2|10|11|12"},
        {"chapter 10 with 11 already open", "1,0,0", "1|2|10|11", "1,0,0", "1|2|10|11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: a new empty store, then new stores on top of it, then the planted
        // text, and only then init, which reads the text.
        store().openInMemory();
        restartStores();
        store().setStringForKey("save_unlock_data", c.levels);
        store().setStringForKey("save_unlock_chapter_list", c.chapters);
        sections().init();
        EXPECT_EQ(savedLevels(), c.expectLevels);
        EXPECT_EQ(savedChapters(), c.expectChapters);
    }
}

TEST_F(SectionDataTest, LevelListTextRoundTripWithDamagedPieces) {
    struct Case {
        const char* stored;
        const char* expectSaved;
        int dropped;  // log lines about dropped or mended pieces
    };
    // Empty pieces, as left by a doubled or trailing separator, are skipped without a log line,
    // while a piece with too few numbers is logged and dropped. An unreadable number reads as 0,
    // which is acceptable for score or stars but not for an id, so "x,1,1" is dropped just like
    // "0,10,1". Stars outside the range are mended instead: 9 becomes 3 and -4 becomes 0, with one
    // log line each.
    const Case cases[] = {
        {"1,1200,3|2,800,1|3,0,0", "1,1200,3|2,800,1|3,0,0", 0},
        {"1,1200,3|2,800,1|3,0,0|", "1,1200,3|2,800,1|3,0,0", 0},
        {"1,1200,3||2,800,1", "1,1200,3|2,800,1", 0},
        {"|1,5,2", "1,5,2", 0},
        {"1,1200,3|2,800|3,0,0", "1,1200,3|3,0,0", 1},  // too few numbers
        {"1,1200,3|garbage|3,0,0", "1,1200,3|3,0,0", 1},
        {"1,x,2|2,9,y", "1,0,2|2,9,0", 0},          // unreadable numbers read 0
        {"1,10,1|1,20,2", "1,20,2", 0},             // the later piece wins
        {"3,10,1|1,20,2", "1,20,2|3,10,1", 0},      // saved in id order
        {"1,10,1,99", "1,10,1", 0},                 // extra numbers ignored
        {"1,10,9|2,10,-4", "1,10,3|2,10,0", 2},     // stars held to 0..3
        {"0,10,1|-3,5,1|x,1,1|2,5,1", "2,5,1", 3},  // no level id
        {"1,99999999999,2", "1,2147483647,2", 0},   // saturated, not wrapped
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().openInMemory();
        restartStores();
        store().setStringForKey("save_unlock_data", c.stored);
        // Created just before the read, so that only messages from this load are counted.
        velk::LogCapture log;
        sections().readUnlockSectionList();
        EXPECT_EQ(log.count("save_unlock_data"), static_cast<size_t>(c.dropped));
        // Saving straight after loading shows the mended form of the list, which the next start
        // would then read.
        sections().saveUnlockSectionList();
        EXPECT_EQ(savedLevels(), c.expectSaved);
    }
}

TEST_F(SectionDataTest, DamagedChapterListKeepsWhatIsSound) {
    struct Case {
        const char* stored;
        std::vector<int> expect;
        int dropped;
    };
    // Repeats are treated differently from the level list: here a second mention is dropped and
    // logged, so "1|2|2|1" keeps 1 and 2 and logs twice, whereas a repeated level silently
    // replaces the earlier one.
    const Case cases[] = {
        {"1|2|3", {1, 2, 3}, 0}, {"1|2|", {1, 2}, 0}, {"1||2", {1, 2}, 0}, {"1|x|2", {1, 2}, 1},
        {"1|2|2|1", {1, 2}, 2},  {"0|-1|5", {5}, 2},  {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().openInMemory();
        restartStores();
        store().setStringForKey("save_unlock_chapter_list", c.stored);
        velk::LogCapture log;
        sections().readUnlockChapterList();
        EXPECT_EQ(log.count("save_unlock_chapter_list"), static_cast<size_t>(c.dropped));
        // The count and the membership checks together prove that exactly the expected chapters
        // are held, though not in which order.
        EXPECT_EQ(sections().getUnlockChapterNum(), static_cast<int>(c.expect.size()));
        for (const int id : c.expect) EXPECT_TRUE(sections().getUnlockChapter(id)) << id;
    }
}

TEST_F(SectionDataTest, LevelOperations) {
    sections().init();
    sections().setSectionUnlock(2, 800, 1);
    // Unlocking again must not overwrite a result, or a replayed unlock could change the player's
    // score and stars.
    sections().setSectionUnlock(2, 5000, 3);  // already unlocked: kept as it was
    EXPECT_EQ(sections().getSectionPassScore(2), 800);
    EXPECT_EQ(sections().getSectionPassStar(2), 1);

    sections().setSectionPassScore(1, 1200);
    sections().setSectionPassStar(1, 3);
    // Setting stars or a score on a locked level must not unlock it as a side effect.
    sections().setSectionPassStar(5, 3);  // locked: nothing
    sections().setSectionPassScore(5, 10);
    EXPECT_FALSE(sections().getSectionUnlock(5));
    EXPECT_EQ(sections().getSectionPassStar(5), 0);
    EXPECT_EQ(sections().getSectionPassScore(5), 0);

    sections().setSectionUnlock(3, 0, 0);
    EXPECT_EQ(savedLevels(), "1,1200,3|2,800,1|3,0,0");
    EXPECT_EQ(sections().getMaxUnlockSection(), 3);
    // Level 3 is open but has no result yet, so the highest passed level stays at 2. The star
    // total is 3 + 1 + 0 = 4.
    EXPECT_EQ(sections().getMaxPassSection(), 2);
    EXPECT_EQ(sections().getTotalStar(), 4);

    sections().setCurSection(3);
    EXPECT_EQ(store().getIntegerForKey("save_section"), 3);

    // The next start reads exactly what was written.
    restartStores();
    // No save was called by hand, so these values survive only if each setter wrote its change at
    // once. Level 3 is not passed, so init opens nothing new and the text stays the same.
    sections().init();
    EXPECT_EQ(sections().getSectionPassScore(1), 1200);
    EXPECT_EQ(sections().getSectionPassStar(2), 1);
    EXPECT_EQ(sections().getCurSection(), 3);
    EXPECT_EQ(savedLevels(), "1,1200,3|2,800,1|3,0,0");
}

TEST_F(SectionDataTest, ChapterOperations) {
    sections().init();
    sections().setUnlockChapter(3, true);
    // Unlocking twice must leave a single entry, or the chapter count and the saved list would
    // grow.
    sections().setUnlockChapter(3, true);
    EXPECT_EQ(savedChapters(), "1|2|3");
    EXPECT_EQ(sections().getUnlockChapterNum(), 3);
    sections().setUnlockChapter(3, false);
    EXPECT_FALSE(sections().getUnlockChapter(3));
    EXPECT_EQ(savedChapters(), "1|2");
    sections().setUnlockChapter(7, false);  // absent: the list is saved unchanged
    EXPECT_EQ(savedChapters(), "1|2");
    // Chapter 1 is not protected from being locked while the game runs. It is init that puts the
    // starting chapters back when the list lacks them, as InitUnlockRules shows.
    sections().setUnlockChapter(1, false);
    EXPECT_EQ(savedChapters(), "2");
}
