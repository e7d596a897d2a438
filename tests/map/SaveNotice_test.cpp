// Regression: a damaged or unwritable profile meant a whole evening of play with nothing saved
// and no word on screen; the map now says so once, and why.

#include "MapTest.h"
#include "config/getLanguageText.h"
#include "screens/SaveNoticeDialog.h"

#include "engine/services/Device.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Text.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class SaveNoticeTest : public MapTest {
protected:
    // The process id keeps test runs going on at the same time apart. Ids get reused, so a folder
    // left by an earlier run is deleted first.
    SaveNoticeTest() {
        folder = fs::temp_directory_path() / ("velk_notice_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "profile.db").string();
    }
    // The store moves to memory first, so it no longer uses the profile when the folder is
    // deleted.
    ~SaveNoticeTest() override {
        velk::UserDefault::getInstance().openInMemory();
        fs::remove_all(folder);
    }
    // A missing label gives a marker with its path, so a failed comparison shows which node was
    // not found and no null pointer is followed.
    static std::string text(velk::Node* notice, const std::string& at) {
        auto* label = dynamic_cast<velk::Text*>(notice->getChildByPath(at));
        return label != nullptr ? label->getString() : "<missing " + at + ">";
    }

    fs::path folder;
    std::string path;
};

TEST_F(SaveNoticeTest, AProfileThatCannotBeSavedIsNamedOnTheMapOnce) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the store opens it. A run of x lacks the header SQLite expects, hence the "damaged" text.
    std::ofstream(path, std::ios::binary) << std::string(668, 'x');
    velk::UserDefault::getInstance().openFile(path);
    // The stores have already loaded from the previous profile, so they must read again after the
    // switch.
    FreshGame::reloadStores();
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    auto* notice = dynamic_cast<SaveNoticeDialog*>(map->getChildByName("SaveNoticeDialog"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(text(notice->getRoot(), "bg/title"), "Progress is not being saved");
    EXPECT_EQ(text(notice->getRoot(), "bg/des"), "The saved profile is damaged. It is kept unchanged at:");
    EXPECT_EQ(text(notice->getRoot(), "bg/path"), path);
    engine.stepSeconds(1.0f);
    tap(notice->getRoot()->getChildByPath("bg/btn_ok"));
    engine.stepSeconds(1.0f);
    EXPECT_EQ(map->getChildByName("SaveNoticeDialog"), nullptr);
    // Back from a level: once a run is enough.
    map->resume();
    EXPECT_EQ(map->getChildByName("SaveNoticeDialog"), nullptr);
}

// Builds the dialog directly for each pair of reason and language, so no real disk fault has to be
// staged.
TEST_F(SaveNoticeTest, EveryReasonHasItsTextInEnglishAndChinese) {
    using Trouble = velk::UserDefault::Trouble;
    for (Trouble trouble : {Trouble::Damaged, Trouble::NewerVersion, Trouble::ReadOnly, Trouble::CannotOpen,
                            Trouble::NoFolder, Trouble::WriteFailed}) {
        for (velk::LanguageType language : {velk::LanguageType::ENGLISH, velk::LanguageType::CHINESE}) {
            velk::Device::setLanguage(language);
            SaveNoticeDialog* notice = SaveNoticeDialog::create({trouble, path, ""}, 0.0f);
            ASSERT_NE(notice, nullptr);
            const std::string reason = text(notice->getRoot(), "bg/des");
            EXPECT_FALSE(reason.empty()) << static_cast<int>(trouble);
            // One ASCII letter marks a text as English. The bytes of Chinese characters in UTF-8
            // are all 0x80 or above and are not letters in the default C locale. The Chinese texts
            // must therefore contain no Latin word at all. The cast is needed because isalpha is
            // undefined for negative char values.
            const bool latin = std::any_of(reason.begin(), reason.end(), [](char c) {
                return std::isalpha(static_cast<unsigned char>(c)) != 0;
            });
            EXPECT_EQ(latin, language == velk::LanguageType::ENGLISH) << reason;
        }
    }
}

TEST_F(SaveNoticeTest, AWorkingProfileAndAPlayInMemoryShowNoNotice) {
    for (bool file : {true, false}) {
        SCOPED_TRACE(file ? "a working file" : "in memory");
        if (file) velk::UserDefault::getInstance().openFile(path);
        else velk::UserDefault::getInstance().openInMemory();
        FreshGame::reloadStores();
        SectionScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getChildByName("SaveNoticeDialog"), nullptr);
        // Takes this map off the scene, so the next round starts without it.
        map->removeFromParent();
    }
}

TEST_F(SaveNoticeTest, ASaveTheDiskRefusesIsToldOnTheNextReturnToTheMap) {
    velk::UserDefault& store = velk::UserDefault::getInstance();
    ASSERT_TRUE(store.openFile(path));
    // Keeps the wait for the lock short, so the refused write below fails quickly.
    store.setBusyTimeout(20);
    FreshGame::reloadStores();
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildByName("SaveNoticeDialog"), nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing any data. While this
    // second connection holds it, the store's own write is refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.setIntegerForKey("save_gold", 40));
    // The lock is released before the map resumes, so the notice must come from the failure
    // already recorded and not from a new one.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    map->resume();
    auto* notice = dynamic_cast<SaveNoticeDialog*>(map->getChildByName("SaveNoticeDialog"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(text(notice->getRoot(), "bg/des"), getLanguageText(807));
}

}  // namespace
