/*
 * Builds the world the dialog tests run in: it writes small level, skill and module tables to a
 * temporary folder, loads the content with them, and sets up the host, the rain animation and the
 * recording of started games. The order matters, as the tables must exist before useContent() gets
 * their folder. The expected numbers in the tests come from these rows, so changing a row means
 * changing the tests that read it.
 */
#include "DialogTest.h"

#include "config/swCsvMgr.h"
#include "config/swCsvWriter.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Scene.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void writeTable(const fs::path& folder, const std::string& name, const std::string& header,
                const std::vector<std::string>& rows) {
    fs::create_directories(folder / "csv");
    std::ofstream out(folder / "csv" / (name + ".csv"));
    // No line end is added here, unlike for the rows, so the header text has to bring its own.
    out << header;
    for (const std::string& row : rows) out << row << "\n";
}

}  // namespace

FakeMap* FakeMap::create() { return velk::createWithInit<FakeMap>(); }

DialogTest::DialogTest() {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folder.
    tableFolder =
        (fs::temp_directory_path() / ("velk-dialogs-" + std::to_string(::getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    // Player levels: 2 one reward, 3 two rewards (unlocks module 2), 5 unlocks module 4,
    // 6 a card only and an unlock id above 6, 7 amounts shorter than types, 8 the top.
    writeTable(tableFolder, "level", swCsvWriter::header<csvlevel_s>("level table"),
               {"1,100,,,1", "2,100,1,100,0", "3,100,1|2,100|2,2", "4,100,1,150,3", "5,100,1,300,4",
                "6,100,3,2,7", "7,100,1|2|3,10|1,0", "8,0,1,100,0"});
    // The tenth column is the unlock level, giving 6, 7, 3, 5, 5 for skills 1 to 5; the ninth is
    // the text id of the description.
    writeTable(tableFolder, "skill", swCsvWriter::header<csvskill_s>("skill table"),
               {"1,601,611,1|2,25|25,100|200,skill1_gray.png,skill1.png,621,6,skillball1.png",
                "2,602,612,1|2,25|25,100|200,skill2_gray.png,skill2.png,622,7,skillball2.png",
                "3,603,613,1|2,25|25,100|200,skill3_gray.png,skill3.png,623,3,skillball3.png",
                "4,604,614,1|2,25|25,100|200,skill4_gray.png,skill4.png,624,5,skillball4.png",
                "5,605,615,1|2,25|25,100|200,skill5_gray.png,skill5.png,625,5,skillball5.png"});
    // The fourth column is the unlock level, so module 2 opens at level 3, matching the last
    // column of level row 3.
    writeTable(tableFolder, "modules", swCsvWriter::header<csvmodules_s>("modules table"),
               {"1,props,701,1,1,module1.png", "2,gashapon,702,3,1,module2.png",
                "3,tasks,703,4,1,module3.png", "4,skills,704,5,1,module4.png",
                "5,achievements,705,6,1,module5.png", "6,endless,706,7,1,module6.png"});

    useContent(tableFolder);

    installHost();
    host->setAnswer("AppActivity", "_loadRewardedVideoAd", "()V");
    host->setAnswer("AppActivity", "_showRewardAdv", "()V");
    setVideoLoaded(false);

    velk::ArmatureDataManager::getInstance().addArmatureFileInfo("animation/jinbidiaoluo.csb");
    recordStartedGames();
}

DialogTest::~DialogTest() {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(tableFolder, ignored);
}

size_t DialogTest::videoShows() const { return host->countCalls("AppActivity", "_showRewardAdv"); }

FakeMap* DialogTest::addMap() {
    FakeMap* map = FakeMap::create();
    map->setName("SectionScene");
    scene->addChild(map);
    return map;
}

void DialogTest::show(velk::Node* dialog) {
    // A failed ASSERT leaves only this function, so callers that go on to use the dialog check the
    // pointer again themselves.
    ASSERT_NE(dialog, nullptr);
    scene->addChild(dialog);
    engine.stepSeconds(0.5f);
}
