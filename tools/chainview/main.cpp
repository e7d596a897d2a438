// chainview: watch one chain roll along its track.
//
// Puts the track picture of a path file on screen with one line on it, starts the line (star
// trail, fast roll-in, steady push) and lets it run: when the head reaches the hole the chain
// rolls in, and then the line starts again. Shows a window, or with --headless writes PNG frames.
//
// Usage: chainview [options] PATHFILE          (PATHFILE e.g. path/t03.xml or path/t11a.dat)
//   --level N       level row for colours, weights, effects and the hole picture (default 1)
//   --count N       balls per wave (default 80)      --rollball N  fast balls (default 12)
//   --speed S       push speed, steps per second (default 60)
//   --track FILE    track picture (default: track/tNN.png from the path name)
//   --seed S        random seed (default 1)
//   --frames N      stop after N frames (headless default 600; the window runs until closed)
//   --headless      no window: write every --every K-th frame (default 60) as
//                   OUT/chain_00000.png (--out OUT, default ".")
//   --scale F       size of the written frames relative to 720 x 1280 (default 0.5)
// Exit codes: 0 done, 1 the path gives no line or no display, 2 bad usage, 3 a frame not written.

#include "chain/GameLine.h"
#include "game/GameScene.h"
#include "shooter/Emitter.h"

#include "engine/backend/BackendFactory.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/Sprite.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Options {
    std::string path;
    std::string track;
    unsigned level = 1;
    unsigned count = 80;
    unsigned rollball = 12;
    float speed = 60.0f;
    unsigned seed = 1;
    bool headless = false;
    int frames = 600;
    bool framesGiven = false;
    int every = 60;
    std::string out = ".";
    float scale = 0.5f;
};

// Plays the level's part for one line: a failure rolls the chain into the hole, and an empty
// hole starts the line again.
class ViewScene : public GameScene {
public:
    static ViewScene* create() {
        auto* scene = new ViewScene();
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    void notifyFailing(bool, GameLine*) override {
        if (line != nullptr && line->getState() != LINE_FAILING) line->fail();
    }
    void notifyFail() override {
        std::printf("chainview: the chain has rolled into the hole; starting again\n");
        if (line != nullptr) line->start();
    }
    void addBallNum(int n) override { made += n; }

    GameLine* line = nullptr;  // a child of the track picture
    int made = 0;
};

std::string trackFor(const std::string& path) {
    // "path/t11a.xml" -> "track/t11.png"
    size_t slash = path.rfind('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    base = base.substr(0, base.find('.'));
    if (base.size() > 3 && (base.back() == 'a' || base.back() == 'b')) base.pop_back();
    return "track/" + base + ".png";
}

int usage() {
    std::fprintf(stderr,
                 "usage: chainview [--level N] [--count N] [--rollball N] [--speed S] [--track FILE]\n"
                 "                 [--seed S] [--headless [--frames N] [--every K] [--out DIR] [--scale F]]\n"
                 "                 PATHFILE\n");
    return 2;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--headless") o.headless = true;
        else if (a == "--level" && (v = next())) o.level = static_cast<unsigned>(std::atoi(v));
        else if (a == "--count" && (v = next())) o.count = static_cast<unsigned>(std::atoi(v));
        else if (a == "--rollball" && (v = next())) o.rollball = static_cast<unsigned>(std::atoi(v));
        else if (a == "--speed" && (v = next())) o.speed = static_cast<float>(std::atof(v));
        else if (a == "--track" && (v = next())) o.track = v;
        else if (a == "--seed" && (v = next())) o.seed = static_cast<unsigned>(std::atoi(v));
        else if (a == "--frames" && (v = next())) o.frames = std::atoi(v), o.framesGiven = true;
        else if (a == "--every" && (v = next())) o.every = std::atoi(v);
        else if (a == "--out" && (v = next())) o.out = v;
        else if (a == "--scale" && (v = next())) o.scale = static_cast<float>(std::atof(v));
        else if (!a.empty() && a[0] != '-' && o.path.empty()) o.path = a;
        else return false;
    }
    if (o.track.empty()) o.track = trackFor(o.path);
    return !o.path.empty() && o.every > 0 && o.scale > 0.0f;
}

void setUpContent() {
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* content = std::getenv("VELK_CONTENT_DIR");
    velk::FileUtils::getInstance().setSearchPaths(
        {generated != nullptr ? generated : VELK_DEFAULT_GENERATED_CONTENT_DIR,
         content != nullptr ? content : VELK_DEFAULT_CONTENT_DIR});
}

// The track picture centred on the 720 x 1280 design, the line on it, started.
velk::Scene* buildScene(const Options& o) {
    velk::Scene* scene = velk::Scene::create();
    ViewScene* game = ViewScene::create();
    scene->addChild(game);
    velk::Node* picture = velk::Sprite::create(o.track);
    if (picture == nullptr) {
        velk::logWarning("chainview: no track picture %s; the chain runs on a bare background",
                         o.track.c_str());
        picture = velk::Node::create();
        picture->setContentSize(velk::Size(720.0f, 1280.0f));
        picture->setAnchorPoint(velk::Vec2::ANCHOR_MIDDLE);
    }
    picture->setPosition(360.0f, 640.0f);
    game->addChild(picture);
    game->setBg(game);
    GameLine* line = GameLine::create(o.path, o.level, o.count, o.rollball, o.speed, MODE_LEVEL);
    if (line == nullptr) return nullptr;
    picture->addChild(line);
    game->line = line;
    line->start();
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return usage();

    if (o.headless) {
        velk::HeadlessEngine engine(velk::Size(720.0f, 1280.0f), velk::ResolutionPolicy::FIXED_WIDTH);
        setUpContent();
        velk::Random::seed(o.seed);
        velk::Random::srand(o.seed);
        velk::Scene* scene = buildScene(o);
        if (scene == nullptr) return 1;
        engine.runScene(scene);
        velk::OffscreenRenderer picture(static_cast<int>(720 * o.scale), static_cast<int>(1280 * o.scale));
        if (!picture.isValid()) return 3;
        int written = 0;
        for (int frame = 1; frame <= o.frames; ++frame) {
            engine.step(1.0f / 60.0f);
            if (frame % o.every != 0) continue;
            char name[64];
            std::snprintf(name, sizeof name, "/chain_%05d.png", frame);
            picture.setView(velk::Rect(0.0f, 0.0f, 720.0f, 1280.0f));
            picture.clear(velk::Color4B(46, 74, 60, 255));
            velk::Director::getInstance()->drawScene(picture.getRenderer());
            if (!picture.savePng(o.out + name)) return 3;
            ++written;
        }
        std::printf("chainview: %d frames run, %d pictures written to %s\n", o.frames, written,
                    o.out.c_str());
        return 0;
    }

    velk::ViewOptions windowOptions;
    windowOptions.title = "VELK chain: " + o.path;
    std::unique_ptr<velk::Backend> window = velk::createBackend(velk::BackendKind::DESKTOP);
    if (!window->open(windowOptions)) return 1;
    velk::Director* director = velk::Director::getInstance();
    director->setDesignResolutionSize(720.0f, 1280.0f, velk::ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0f / 60.0f);
    setUpContent();
    velk::Random::seed(o.seed);
    velk::Random::srand(o.seed);
    velk::Scene* scene = buildScene(o);
    if (scene == nullptr) return 1;
    director->runWithScene(scene);
    window->run(o.framesGiven ? o.frames : 0);
    director->reset();
    return 0;
}
