/*
 * Builds the isolated surroundings that each progress test runs in. SetUp writes every table into
 * a private folder, points the file search there and fixes the clock; the table manager then loads
 * the files when it is next used. Tests go on to call initStores, and restartStores followed by
 * initStores to play a second app start on the same saved values. Each table write drops the table
 * manager, so a rewritten table takes effect at the next use.
 */
#include "ProgressTest.h"

#include "ProfileScript.h"
#include "config/swCsvMgr.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// Only the id, the chapter, the link to the next level and the name built from the id vary.
// sectionRow(1, 1, 2) starts with "1,1,2," and ends with "level1,0".
std::string sectionRow(int id, int chapter, int nextid) {
    // id,chapter,nextid,scenepos,datafile,emitterpos,backfileid,linefile,countball,typenum,
    // attacks,wintype,winnum,des,rollball,speed,stars,effects,pro1..pro10,emittertype,ymeng,
    // specialball
    return std::to_string(id) + "," + std::to_string(chapter) + "," + std::to_string(nextid) +
           ",100|200,t01.xml,360|300,1,track/t01.png,40,4,1,1,60,101,10,50,1000|2000|3000,1|2,"
           "10,10,10,10,10,10,10,10,10,10,1,level" +
           std::to_string(id) + ",0";
}

}  // namespace

// Each name here gets a file in SetUp, including tables without default rows, which then consist
// of the header lines alone.
const std::vector<std::string>& tableNames() {
    static const std::vector<std::string> names = {
        "achievement", "chapter", "effect",        "language", "level", "line", "login",
        "modules",     "section", "sectionrandom", "skill",    "slot",  "task"};
    return names;
}

// The links and limits matter to the tests: level 8 links to 9, which has no row, and skill 5
// needs player level 9 although the player levels end at 4.
const std::vector<std::string>& defaultRows(const std::string& table) {
    static const std::map<std::string, std::vector<std::string>> rows = {
        {"level", {"1,100,,,1", "2,50,1,100,0", "3,200,1|2,100|2,2", "4,500,1,150,3"}},
        {"section",
         {sectionRow(1, 1, 2), sectionRow(2, 1, 3), sectionRow(3, 1, 4), sectionRow(4, 1, 5),
          sectionRow(5, 2, 6), sectionRow(6, 2, 7), sectionRow(7, 2, 8), sectionRow(8, 2, 9)}},
        {"chapter", {"1,map1.png,1,4", "2,map2.png,5,8"}},
        {"skill",
         {"1,601,611,1|2|3,25|25|25,100|200,g1.png,s1.png,621,2,b1.png",
          "2,602,612,1|2|3,25|25|25,100|200,g2.png,s2.png,622,3,b2.png",
          "3,603,613,1|2|3,25|25|25,100|200,g3.png,s3.png,623,3,b3.png",
          "4,604,614,1|2|3,25|25|25,100|200,g4.png,s4.png,624,1,b4.png",
          "5,605,615,1|2|3,25|25|25,100|200,g5.png,s5.png,625,9,b5.png"}},
        {"modules",
         {"1,props,701,1,1,module1.png", "2,gashapon,702,3,1,module2.png", "3,tasks,703,4,1,module3.png",
          "4,skills,704,2,1,module4.png", "5,achievements,705,6,1,module5.png",
          "6,endless,706,7,1,module6.png"}},
        {"achievement", {"1,1,15,1,200,401", "2,2,10,1,200,402", "3,3,20,1,100,403", "4,9,500,1,200,409"}},
        {"task",
         {"1,1,3,1,200,301", "2,2,3,1,150,302", "3,3,20,2,1,303", "4,4,1,1,100,304", "5,5,1,1,100,305",
          "6,7,5,3,1,306"}},
    };
    // Static, so that the reference returned for a table without default rows stays valid after
    // the call.
    static const std::vector<std::string> none;
    const auto found = rows.find(table);
    return found == rows.end() ? none : found->second;
}

void ProgressTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::string suffix = std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    for (char& c : suffix) {
        // Parameterized tests have slashes in their names, which would otherwise split the folder
        // name into nested folders.
        if (c == '/') c = '_';
    }
    _tableFolder = (fs::temp_directory_path() / ("velk_progress_" + suffix)).string();
    // Clears what an earlier process with the same id may have left after ending without TearDown.
    fs::remove_all(_tableFolder);
    fs::create_directories(fs::path(_tableFolder) / "csv");
    for (const std::string& name : tableNames()) writeTable(name, defaultRows(name));

    velk::FileUtils::getInstance().setSearchPaths({_tableFolder});
    velk::Clock::getInstance().setFixedTime(utc(2024, 3, 15));
}

void ProgressTest::TearDown() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, so a folder that cannot be
    // removed does not fail the test.
    fs::remove_all(_tableFolder, ignored);
}

void ProgressTest::writeTable(const std::string& name, const std::vector<std::string>& rows) {
    std::ofstream out(fs::path(_tableFolder) / "csv" / (name + ".csv"), std::ios::binary | std::ios::trunc);
    out << "title\ncolumns\ntypes\n";
    for (const std::string& row : rows) out << row << "\n";
    // Closing flushes the rows to disk before the manager is dropped, so its next load sees the
    // whole file.
    out.close();
    swCsvMgr::DestroyInstance();
}

void ProgressTest::setFixedDay(int year, int month, int day) {
    // Noon UTC is the same calendar date in every time zone from UTC-12 to just short of UTC+12.
    velk::Clock::getInstance().setFixedTime(utc(year, month, day));
}

int64_t ProgressTest::utc(int year, int month, int day, int hour, int minute) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // timegm reads the fields as UTC whatever the machine's time zone, where mktime would use
    // local time. The fields count years from 1900 and months from 0, so 15 March 2024 becomes
    // 124, 2, 15, and at noon gives 1710504000.
    return static_cast<int64_t>(timegm(&parts));
}

// Leaves the clock alone, unlike ProfileScript::startGame, so a test sets the day it wants
// beforehand.
void ProgressTest::initStores() {
    // The loading screen's order.
    UserData::CreateInstance()->init();
    SectionData::CreateInstance()->init();
    SkillData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
}

void ProgressTest::restartStores() { ProfileScript::resetStores(); }
