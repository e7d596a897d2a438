/*
 * Gives a test a small level table of its own and the means to play it. The constructor writes the
 * table to a temporary folder, hands that folder to the content lookup, and then sets up
 * animations, the analytics recorder and the random seeds. startGame puts a level on screen and
 * stores it in game, which the waiting and shooting helpers read, so it has to succeed before they
 * are used. Time passes in steps of 1/60 second, so waits are counted in frames and not in real
 * time.
 */
#include "GameTest.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// One level row: the columns the tests vary, the rest fixed.
std::string row(int id, int next, const std::string& paths, const std::string& shooters,
                const std::string& track, int countball, int typenum, int attacks, int wintype, int winnum,
                int speed, const std::string& stars) {
    // The fields follow the order of the heading written in the constructor, so a column added
    // there needs a value here too. Commas part the columns and bars part the entries of a list
    // inside one column.
    return std::to_string(id) + ",1," + std::to_string(next) + ",100|100," + paths + "," + shooters + ",1," +
           track + "," + std::to_string(countball) + "," + std::to_string(typenum) + "," +
           std::to_string(attacks) + "," + std::to_string(wintype) + "," + std::to_string(winnum) +
           ",101,10," + std::to_string(speed) + "," + stars + ",1|3|6,0,20,40,40,0,0,0,0,0,0,1,lv" +
           std::to_string(id) + ",0|0|0|0";
}

}  // namespace

GameTest::GameTest() {
    // The process id and the test's name make the folder unique, so tests running side by side do
    // not overwrite or delete each other's table.
    tableFolder =
        (fs::temp_directory_path() / ("velk-game-" + std::to_string(::getpid()) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            .string();
    fs::create_directories(fs::path(tableFolder) / "csv");
    {
        // The stream lives in a block of its own, so the file is flushed and closed before
        // useContent is given the folder.
        std::ofstream out(fs::path(tableFolder) / "csv" / "section.csv");
        // A title, the column names and the column types come first, one line each, and the level
        // rows follow.
        out << "title\n"
               "id,chapter,nextid,scenepos,datafile,emitterpos,backfileid,linefile,countball,typenum,attacks,"
               "wintype,"
               "winnum,des,rollball,speed,stars,effects,pro1,pro2,pro3,pro4,pro5,pro6,pro7,pro8,pro9,pro10,"
               "emittertype,"
               "ymeng,specialball\n"
               "int,int,int,point,textlist,intlist,int,text,int,int,int,int,int,int,int,int,intlist,intlist,"
               "int,int,int,"
               "int,int,int,int,int,int,int,int,text,intlist\n";
        const std::string one = "path/t01.xml", shooter = "360|520", track = "track/t01.png";
        // 1: one colour, three crushes win.  2: fast chain, lost.  3: 3 s.  4: 3 shots.
        out << row(1, 2, one, shooter, track, 12, 1, 1, 0, 3, 30, "30|60|90") << "\n";
        out << row(2, 3, one, shooter, track, 20, 3, 1, 0, 100, 600, "30|60|90") << "\n";
        out << row(3, 4, one, shooter, track, 30, 3, 1, 11, 3, 30, "30|60|90") << "\n";
        out << row(4, 5, one, shooter, track, 30, 3, 1, 12, 3, 30, "30|60|90") << "\n";
        // 5: two lines and two shooters, timed, one colour, three balls a line.
        out << row(5, 6, "path/t12a.dat|path/t12b.dat", "180|300|540|300", "track/t12.png", 3, 1, 1, 11, 100,
                   30, "30|60|90")
            << "\n";
        // 6: a minute, three thresholds.  7: skills.  8: the last level, one colour, timed.
        out << row(6, 7, one, shooter, track, 30, 3, 1, 11, 60, 30, "1000|2000|3000") << "\n";
        out << row(7, 8, one, shooter, track, 40, 3, 1, 0, 1000, 30, "1000|2000|3000") << "\n";
        out << row(8, 0, one, shooter, track, 12, 1, 1, 11, 100, 30, "30|60|90") << "\n";
    }

    useContent(tableFolder);
    for (const char* a : {"animation/baozha.csb", "animation/NewAnimation.csb", "animation/Icecubes.csb"})
        velk::ArmatureDataManager::getInstance().addArmatureFileInfo(a);
    analytics = &velk::AnalyticsRecorder::install();
    // Two separate generators are in use, and both are seeded so that a test meets the same draws
    // on each run.
    velk::Random::seed(7);
    velk::Random::srand(7);
}

GameTest::~GameTest() {
    // With an error code, remove_all reports a failed delete instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(tableFolder, ignored);
}

GameScene* GameTest::startGame(int level, Game_Mode mode, const std::vector<int>& effects,
                               const std::vector<int>& skills) {
    velk::Scene* s = velk::Scene::create();
    game = GameScene::create(level, mode, effects, skills);
    if (game == nullptr) return nullptr;
    s->addChild(game);
    engine.runScene(s);
    // One frame runs before the return, so callers see the level after its first update.
    engine.step(1.0f / 60.0f);
    return game;
}

bool GameTest::runUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no time. A limit of 4 seconds allows 240 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        if (done()) return true;
        engine.step(1.0f / 60.0f);
    }
    return done();
}

// The outcome of the wait is dropped, so a caller that depends on a rolled-in chain must check it.
void GameTest::waitRolledIn(float seconds) {
    runUntil(
        [this] {
            for (const auto& line : game->getLines()) {
                if (line->getState() < LINE_PUSHING) return false;
            }
            return true;
        },
        seconds);
}

bool GameTest::shootNearest() {
    if (game->getEmitters().empty()) return false;
    velk::Vec2 from = game->getEmitters().front()->getEmitterWorldPos();
    velk::Size window = velk::Director::getInstance()->getVisibleSize();
    const Ball* best = nullptr;
    float bestDistance = 1e9f;
    for (const auto& line : game->getLines()) {
        for (const Ball* b : line->getBalls()) {
            velk::Vec2 p = b->getWorldPosition();
            // Balls less than 60 steps along the path, or outside the window, are no fair target
            // for a tap and are passed over.
            if (b->getStep() < 60 || p.x < 0 || p.y < 0 || p.x > window.width || p.y > window.height)
                continue;
            float d = p.distance(from);
            if (d < bestDistance) {
                bestDistance = d;
                best = b;
            }
        }
    }
    if (best == nullptr) return false;
    engine.tap(best->getWorldPosition());
    // True means that a tap was made, not that the shot hit.
    return true;
}
