#pragma once

// Test support for chains: a running headless engine, a private content folder with small
// tables, straight test paths and tiny pictures, a recording game scene named "GameScene",
// and a line subclass that lets a test lay out balls on chosen steps.

#include "chain/ChainReports.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "level/PathWriter.h"
#include "tests/support/FreshGameTest.h"

#include "engine/core/Layer.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A game layer named "GameScene" that counts every report a line sends; optionally answers a
// failure the way the level does. The reports a test does not count do nothing.
class RecordingScene : public velk::Layer, public ChainReports {
public:
    static RecordingScene* create() {
        auto* scene = new RecordingScene();
        scene->init();
        scene->setName(kNodeName);
        scene->autorelease();
        return scene;
    }
    void addScore(int points) override { score += points; }
    void addBallNum(int count) override { ballNum += count; }
    void notifyStartRollIn() override { ++startRollIn; }
    void notifyPushing() override { ++pushing; }
    void notifyFailing(bool, GameLine*) override {
        ++failing;
        if (onFailing) onFailing();
    }
    void notifyFail() override { ++fail; }
    void setRelife(bool armed) override {
        ++relifeReports;
        relifeArmed = armed;
    }
    void notifyWinEnd() override {}
    int checkPass() override { return 2; }
    void notifyAddCrushBall(Ball*) override {}
    void countCrushedGroup(int n) override { crushedInGroups += n; }
    void addGiftNum(int n) override { giftNum += n; }
    int getGiftNum() const override { return giftNum; }
    void showPackage(int) override {}
    void showComboTimes(int) override {}
    void changeEmitterBallType() override {}
    void notifyInsertComplete() override {}
    void burst(Ball*) override {}
    velk::Node* getBg() const override { return bg; }
    void setBg(velk::Node* node) { bg = node; }
    ScorePopups* getScorePopups() override { return popups; }

    int score = 0, ballNum = 0, startRollIn = 0, pushing = 0, failing = 0, fail = 0, relifeReports = 0;
    int giftNum = 0, crushedInGroups = 0;
    bool relifeArmed = true;
    std::function<void()> onFailing;
    velk::Node* bg = nullptr;       // a child of the layer
    ScorePopups* popups = nullptr;  // none: each popup is built anew
};

// A line whose balls a test lays out on chosen steps.
class TestLine : public GameLine {
public:
    static TestLine* create(const std::string& path, unsigned level = 1, unsigned countball = 50,
                            unsigned rollball = 10, float speed = 100.0f, Game_Mode mode = MODE_LEVEL) {
        auto* line = new TestLine();
        if (!line->initWithFile(path, level, countball, rollball, speed, mode)) {
            line->release();
            return nullptr;
        }
        line->autorelease();
        return line;
    }
    // Appends a ball at the tail on the given step.
    Ball* put(int step, Ball_Type type = BALL_RED) { return appendBall(Ball::create(type), step); }
    std::vector<int> steps() const {
        std::vector<int> out;
        for (const Ball* b : getBalls()) out.push_back(b->getStep());
        return out;
    }
    Ball* head() const { return getBalls().front(); }
    Ball* tail() const { return getBalls().back(); }
};

class ChainTest : public FreshGameTest {
protected:
    static constexpr int kLength = 2000;

    ChainTest() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("velk_chain_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "csv");
        velk::FileUtils::getInstance().setSearchPaths({root.string()});
        for (const char* picture : {"special/repeat.png", "special/bubblepackage.png", "over/a.png",
                                    "over/b.png", "scorenum.png"}) {
            writePicture(picture);
        }
        writeTables(sectionRow(1));
        writePath("path/line", straight(kLength), {});
        velk::Random::seed(7);
        velk::Random::srand(7);
        game = RecordingScene::create();
        scene->addChild(game);
    }

    ~ChainTest() override { std::filesystem::remove_all(root); }

    // One row of the level table; the columns in file order.
    static std::string sectionRow(int id, int typenum = 4, int attacks = 1,
                                  const std::string& pros = "0|20|40|40|0|0|0|0|0|0",
                                  const std::string& special = "0|0|0|0") {
        std::string p = pros;
        for (char& c : p)
            if (c == '|') c = ',';
        return std::to_string(id) + ",1,0,0|0,path/line.xml,360|300,3,track/t01.png,50," +
               std::to_string(typenum) + "," + std::to_string(attacks) + ",0,30,1,10,100,1|2|3,1," + p +
               ",1,lv," + special + "\n";
    }

    // Replaces the tables with the given level rows and a skill table; reloads them.
    void writeTables(const std::string& sectionRows) {
        write("csv/section.csv", "title\ncolumns\ntypes\n" + sectionRows);
        write("csv/skill.csv",
              "title\ncolumns\ntypes\n"
              "1,601,611,110|125,25|21,100|200,g.png,i.png,621,6,skillball1.png\n"
              "4,604,614,3,25|21,100|200,g.png,i.png,624,6,skillball4.png\n");
        swCsvMgr::DestroyInstance();
        velk::LogCapture quiet;  // the tables not written each log a failed open
        swCsvMgr::CreateInstance();
    }

    static std::vector<velk::Vec2> straight(int length) {
        std::vector<velk::Vec2> points;
        for (int k = 1; k <= length; ++k) points.emplace_back(static_cast<float>(k), 100.0f);
        return points;
    }

    // Writes NAME.xml and NAME.dat for the points and overlaps.
    void writePath(const std::string& name, const std::vector<velk::Vec2>& points,
                   const std::vector<OverlapInfo>& overlaps) {
        PathData data;
        data.hasCurve = true;
        data.points = points;
        data.length = static_cast<int>(points.size());
        data.overlaps = overlaps;
        write(name + ".xml", PathWriter::toKeyValueDocument(data));
        std::vector<unsigned char> bytes;
        std::string error;
        PathWriter::toBinary(data, bytes, error);
        write(name + ".dat", std::string(bytes.begin(), bytes.end()));
    }

    void write(const std::string& name, const std::string& bytes) {
        std::filesystem::path file = root / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void writePicture(const std::string& name) {
        static const unsigned char png[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
            0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
            0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
            0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f, 0x0f, 0x00, 0x02, 0x87, 0x01, 0x80, 0xeb, 0x47,
            0xba, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        write(name, std::string(reinterpret_cast<const char*>(png), sizeof png));
    }

    // A line on the straight test path, on stage under the recording scene.
    TestLine* makeLine(unsigned countball = 50, unsigned rollball = 10, float speed = 100.0f,
                       const std::string& path = "path/line.xml", unsigned level = 1) {
        TestLine* line = TestLine::create(path, level, countball, rollball, speed, MODE_LEVEL);
        if (line != nullptr) game->addChild(line);
        return line;
    }

    void frames(int n, float dt = 1.0f / 60.0f) { engine.stepFrames(n, dt); }

    std::filesystem::path root;
    RecordingScene* game = nullptr;
};
