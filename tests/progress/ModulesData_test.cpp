/*
 * Checks which modules the player's level unlocks and which of them still have a teaching to show.
 * init() reads the level and two lists of ids joined by |, unlocks the modules whose level is
 * reached and marks the newly unlocked ones for teaching. The tests therefore set the raw keys
 * first and call init() afterwards. The last test runs this start in a child process that dies at
 * a chosen write, to check that the two lists are saved together or not at all.
 */
#include "progress/ModulesData.h"

#include "ProgressTest.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

velk::UserDefault& store() { return velk::UserDefault::getInstance(); }
ModulesData& modules() { return *ModulesData::CreateInstance(); }

class ModulesDataTest : public ProgressTest {};

}  // namespace

TEST_F(ModulesDataTest, UnlocksByPlayerLevel) {
    // Unlock levels: 1 at 1, 2 at 3, 3 at 4, 4 at 2, 5 at 6, 6 at 7.
    struct Case {
        int playerLevel;
        const char* unlockedBefore;
        const char* teachBefore;
        const char* expectUnlocked;
        const char* expectTeach;
        // The smallest id still locked, or -1 when none is left.
        int expectNext;
    };
    // At level 4 with module 1 already unlocked, modules 2, 3 and 4 are new and only they join the
    // teaching list; 5 needs level 6 and is next. At level 2 module 4 opens before 2, so the next
    // one is 2.
    const Case cases[] = {
        {1, "", "", "1", "1", 2},  // a fresh install
        {2, "", "", "1|4", "1|4", 2},
        {4, "", "", "1|2|3|4", "1|2|3|4", 5},
        {4, "1", "", "1|2|3|4", "2|3|4", 5},  // a shown teaching stays shown
        {7, "1|2|3|4", "", "1|2|3|4|5|6", "5|6", -1},
        {0, "", "", "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.playerLevel) + " before " + c.unlockedBefore);
        store().openInMemory();
        restartStores();
        store().setIntegerForKey("save_cur_level", c.playerLevel);
        store().setStringForKey("save_modules_unlock", c.unlockedBefore);
        store().setStringForKey("save_modules_teach", c.teachBefore);
        modules().init();
        EXPECT_EQ(store().getStringForKey("save_modules_unlock"), c.expectUnlocked);
        EXPECT_EQ(store().getStringForKey("save_modules_teach"), c.expectTeach);
        EXPECT_EQ(modules().getNextModule(), c.expectNext);
    }
}

TEST_F(ModulesDataTest, UnlockMarksTheTeachingOnce) {
    // Level 0 unlocks nothing in init(), so whatever is unlocked afterwards comes from the calls
    // below.
    store().setIntegerForKey("save_cur_level", 0);
    modules().init();
    modules().setModulesUnlcok(2);
    EXPECT_TRUE(modules().getModulesUnlcok(2));
    EXPECT_TRUE(modules().getModulesTeach(2));
    modules().setModulesTeach(2, false);
    // Module 2 is already unlocked, so this must not bring back the teaching that was just
    // cleared.
    modules().setModulesUnlcok(2);  // second call: nothing
    EXPECT_FALSE(modules().getModulesTeach(2));
    EXPECT_EQ(store().getStringForKey("save_modules_unlock"), "2");
    EXPECT_EQ(store().getStringForKey("save_modules_teach"), "");

    // The teaching mark does not depend on the lock: 6 gets it while still locked, and setting it
    // twice stores it once.
    modules().setModulesTeach(6, true);
    modules().setModulesTeach(6, true);
    EXPECT_EQ(store().getStringForKey("save_modules_teach"), "6");
    EXPECT_FALSE(modules().getModulesUnlcok(6));
}

TEST_F(ModulesDataTest, NextModuleIsTheSmallestLockedId) {
    store().setIntegerForKey("save_cur_level", 0);
    // The gap matters: with 1, 2 and 4 unlocked the answer is 3, not the id after the highest one.
    store().setStringForKey("save_modules_unlock", "1|2|4");
    modules().init();
    EXPECT_EQ(modules().getNextModule(), 3);
    restartStores();
    // The ids are stored backwards here, so the result must not depend on their order.
    store().setStringForKey("save_modules_unlock", "6|5|4|3|2|1");
    modules().init();
    EXPECT_EQ(modules().getNextModule(), -1);
}

TEST_F(ModulesDataTest, ListsSurviveARestart) {
    store().setIntegerForKey("save_cur_level", 3);
    modules().init();
    // Module 1 stays unlocked across the restart, so the next init() does not count it as new and
    // must leave this mark cleared.
    modules().setModulesTeach(1, false);
    restartStores();
    modules().init();
    EXPECT_TRUE(modules().getModulesUnlcok(1));
    EXPECT_TRUE(modules().getModulesUnlcok(4));
    EXPECT_TRUE(modules().getModulesUnlcok(2));
    EXPECT_FALSE(modules().getModulesTeach(1));
    EXPECT_TRUE(modules().getModulesTeach(4));
}

TEST_F(ModulesDataTest, AStartKilledAtAnyWriteLeavesTheListsAsBeforeOrComplete) {
    // Level 4 unlocks modules 1 to 4 at the next start; the process dies at its Nth disk write.
    const std::string profile = (std::filesystem::path(_tableFolder) / "kill.db").string();
    // Each round lets the child get one write further, until a round in which it finishes.
    for (long write = 1; write <= 8; ++write) {
        SCOPED_TRACE("killed at write " + std::to_string(write));
        std::filesystem::remove(profile);
        // SQLite keeps recent changes in these side files; left behind by a killed child, they
        // could be applied to the new database of the same name.
        std::filesystem::remove(profile + "-wal");
        std::filesystem::remove(profile + "-shm");
        ASSERT_TRUE(store().openFile(profile));
        store().setIntegerForKey("save_cur_level", 4);
        // Takes the store off the file before the fork, because a SQLite connection must not be
        // carried into a child process.
        store().openInMemory();

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Set in the child only; after the fork it has its own memory, so the parent's store
            // keeps working normally.
            velk::UserDefault::setKillAtWrite(write);
            store().openFile(profile);
            restartStores();
            modules().init();
            // Leaves without running the exit handlers and static destructors inherited from the
            // test program. Exiting at all tells the parent that the start got to its end.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        ASSERT_TRUE(store().openFile(profile));
        const std::string unlocked = store().getStringForKey("save_modules_unlock");
        const std::string teach = store().getStringForKey("save_modules_teach");
        store().openInMemory();
        const bool before = unlocked.empty() && teach.empty();
        const bool complete = unlocked == "1|2|3|4" && teach == "1|2|3|4";
        // A mix must not occur: with the unlocked list saved and the teaching list empty, the next
        // start would find no new modules and their teachings would never be marked.
        EXPECT_TRUE(before || complete) << "unlocked " << unlocked << ", teach " << teach;
        // A child killed by a signal does not count as exited, so this is the round in which
        // init() finished, and only the complete lists will do.
        if (WIFEXITED(status)) {
            EXPECT_TRUE(complete);
            break;  // the start made fewer writes than this
        }
    }
}
