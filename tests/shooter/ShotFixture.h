#pragma once

// Test support for shots: a running headless engine with the content pack behind a private
// folder of small tables and straight paths, a game scene named "GameScene" that records what
// the chains report, and a line whose balls a test lays out on chosen steps.
//
// The test path runs along y = 100 with step k at x = k, and the line and the game scene sit
// at the origin, so a chain ball's screen position is (step, 100).

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "level/PathWriter.h"
#include "progress/AchvData.h"
#include "shooter/Emitter.h"
#include "tests/support/FreshGameTest.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The real game scene with its reports recorded. Balls for the shooters come from a script
// when one is given, otherwise from the scene's own draw.
class ShotScene : public GameScene {
public:
    static ShotScene* create() {
        auto* scene = new ShotScene();
        scene->init();
        scene->autorelease();
        return scene;
    }
    void addScore(int points) override {
        score += points;
        scores.push_back(points);
        if (onScore) onScore();
    }
    void notifyFailing(bool, GameLine*) override { ++failing; }
    void notifyAddCrushBall(Ball* ball) override {
        GameScene::notifyAddCrushBall(ball);
        crushedTypes.push_back(ball->getType());
    }
    void showPackage(int n) override { packages.push_back(n); }
    void showComboTimes(int n) override { combos.push_back(n); }
    void changeEmitterBallType() override {
        ++emitterRecolours;
        GameScene::changeEmitterBallType();
    }
    void notifyInsertComplete() override { ++insertComplete; }
    void burst(Ball* ball) override {
        ++bursts;
        GameScene::burst(ball);
    }
    bool canEmitterCreateBall() override { return ballsLeft != 0; }
    Ball* getRandomEmitterBall() override {
        if (ballsLeft > 0) --ballsLeft;
        if (script.empty()) return GameScene::getRandomEmitterBall();
        Ball_Type t = script.front();
        script.pop_front();
        return Ball::create(t);
    }

    int score = 0, failing = 0, insertComplete = 0, emitterRecolours = 0, bursts = 0;
    std::vector<int> scores, packages, combos;
    std::vector<Ball_Type> crushedTypes;
    int ballsLeft = -1;  // -1: no limit
    std::deque<Ball_Type> script;
    // What the level would do on points (a stage-up, a failure): run from inside the crush.
    std::function<void()> onScore;
};

// A line whose balls a test lays out on chosen steps.
class ShotLine : public GameLine {
public:
    static ShotLine* create(const std::string& path, unsigned countball) {
        auto* line = new ShotLine();
        if (!line->initWithFile(path, 1, countball, 0, 100.0f, MODE_LEVEL)) {
            line->release();
            return nullptr;
        }
        line->autorelease();
        return line;
    }
    // Appends a ball at the tail on the given step.
    Ball* put(int step, Ball_Type type = BALL_RED, Ball_Effect effect = EFFECT_NONE) {
        Ball* ball = appendBall(Ball::create(type), step);
        if (effect != EFFECT_NONE) ball->setEffectType(effect);
        return ball;
    }
    // Lays out a chain from head to tail: one letter per ball (C B P R G O Y, W the wildcard),
    // touching balls 60 steps apart, a space for a gap of 200 steps.
    std::vector<Ball*> lay(int headStep, const std::string& colours) {
        std::vector<Ball*> out;
        int step = headStep;
        for (char c : colours) {
            if (c == ' ') {
                step -= 140;
                continue;
            }
            out.push_back(put(step, typeOf(c)));
            step -= 60;
        }
        return out;
    }
    static Ball_Type typeOf(char c) {
        switch (c) {
        case 'C': return BALL_CYAN;
        case 'B': return BALL_BLUE;
        case 'P': return BALL_PURPLE;
        case 'R': return BALL_RED;
        case 'G': return BALL_GREEN;
        case 'O': return BALL_ORANGE;
        case 'Y': return BALL_YELLOW;
        case 'W': return BALL_WILD;
        default: return BALL_NONE;
        }
    }
    static char letterOf(Ball_Type t) {
        static const char letters[] = "?CBPRGOYW";
        return t >= 0 && t <= 8 ? letters[t] : '?';
    }
    // The chain's colours head first, with a space wherever two neighbours do not touch.
    std::string colours() const {
        std::string out;
        const Ball* previous = nullptr;
        for (const Ball* b : getBalls()) {
            if (previous && std::abs(previous->getStep() - b->getStep()) > 62) out += ' ';
            out += letterOf(b->getType());
            previous = b;
        }
        return out;
    }
    std::vector<int> steps() const {
        std::vector<int> out;
        for (const Ball* b : getBalls()) out.push_back(b->getStep());
        return out;
    }
    Ball* at(size_t i) const {
        auto it = getBalls().begin();
        std::advance(it, static_cast<long>(i));
        return *it;
    }
    size_t size() const { return getBalls().size(); }
};

class ShotTest : public FreshGameTest {
protected:
    static constexpr int kLength = 2000;

    ShotTest() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("velk_shot_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "csv");
        std::vector<std::string> paths{root.string()};
        for (const char* env : {"VELK_GENERATED_CONTENT_DIR", "VELK_CONTENT_DIR"}) {
            if (const char* dir = std::getenv(env)) paths.emplace_back(dir);
        }
        velk::FileUtils::getInstance().setSearchPaths(paths);
        write("csv/section.csv",
              "title\ncolumns\ntypes\n"
              "1,1,0,0|0,path/line.xml,360|300,3,track/t01.png,50,4,1,0,30,1,10,100,1|2|3,1,"
              "0,20,40,40,0,0,0,0,0,0,1,lv,0|0|0|0\n");
        writePath("path/line", kLength);
        {
            velk::LogCapture quiet;  // the tables not written each log a failed open
            swCsvMgr::CreateInstance();
            AchvData::CreateInstance();
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo("animation/Icecubes.csb");
        }
        velk::Random::seed(11);
        velk::Random::srand(11);
        game = ShotScene::create();
        scene->addChild(game);
    }

    ~ShotTest() override { std::filesystem::remove_all(root); }

    void writePath(const std::string& name, int length) {
        PathData data;
        data.hasCurve = true;
        for (int k = 1; k <= length; ++k) data.points.emplace_back(static_cast<float>(k), 100.0f);
        data.length = length;
        write(name + ".xml", PathWriter::toKeyValueDocument(data));
    }

    void write(const std::string& name, const std::string& bytes) {
        std::filesystem::path file = root / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // A line that creates no balls of its own (so crushes start no refill), listed by the scene.
    ShotLine* makeLine() {
        ShotLine* line = ShotLine::create("path/line.xml", 0);
        if (line != nullptr) {
            game->addChild(line);
            game->addLine(line);
        }
        return line;
    }

    // A ball flying at a screen point, as the game scene holds one.
    Ball* flying(const velk::Vec2& at, Ball_Type type = BALL_RED) {
        Ball* ball = Ball::create(type);
        game->addChild(ball, 600);
        ball->setPosition(at);
        return ball;
    }
    Shoot_ball shot(Ball* ball, const velk::Vec2& direction = velk::Vec2(0.0f, 1.0f)) {
        return Shoot_ball{ball, direction};
    }

    void frames(int n) { engine.stepFrames(n, 1.0f / 60.0f); }
    // The slide lasts 0.15 s: nine frames and one for its completion.
    void slide() { frames(10); }

    velk::AudioRecorder& sounds() { return *velk::AudioEngine::getInstance().getRecorder(); }
    // The lifetime count of crushed balls, with what the level keeps until it saves.
    int crushBallCount() const {
        game->saveCrushedBalls();
        return AchvData::CreateInstance()->getCrushBall();
    }

    std::filesystem::path root;
    ShotScene* game = nullptr;
};
