#include "game/GameScene.h"

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "config/swCsvsection.h"
#include "shooter/Emitter.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"

#include <algorithm>

#include <new>

GameScene* GameScene::create() {
    GameScene* scene = new (std::nothrow) GameScene();
    if (scene == nullptr) return nullptr;
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// --- minimal createScene (see the header); the arguments are not used yet ---
velk::Scene* GameScene::createScene(int, Game_Mode, const std::vector<int>&, const std::vector<int>&) {
    velk::Scene* scene = velk::Scene::create();
    GameScene* layer = create();
    if (scene == nullptr || layer == nullptr) return nullptr;
    scene->addChild(layer);
    return scene;
}
// --- end of the minimal createScene ---

bool GameScene::init() {
    if (!velk::Layer::init()) return false;
    setName("GameScene");
    return true;
}

GameScene* GameScene::getRunning() {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return nullptr;
    return dynamic_cast<GameScene*>(running->getChildByName("GameScene"));
}

void GameScene::addScore(int) {}
void GameScene::addBallNum(int) {}
void GameScene::notifyStartRollIn() {}
void GameScene::notifyPushing() {}
void GameScene::notifyFailing(bool, GameLine*) {}
void GameScene::notifyFail() {}
void GameScene::setRelife(bool) {}

// ---- Shots, crushes and shooters ----
GameScene::GameScene() = default;
GameScene::~GameScene() = default;

// The pop-ups, the pass check and the bomb's own effects come with the level screen; until then
// these answer the chains and shooters with the counters they need.

void GameScene::notifyAddCrushBall(Ball*) { ++crushCount; }
void GameScene::addGiftNum(int n) { giftNum += n; }
void GameScene::showPackage(int) {}
void GameScene::showComboTimes(int) {}
void GameScene::notifyInsertComplete() {}

void GameScene::burst(Ball* ball) {
    if (ball != nullptr) ball->crush(false, false);
}

void GameScene::addLine(GameLine* line) {
    if (line != nullptr) lines.emplace_back(line);
}

void GameScene::addEmitter(Emitter* emitter) {
    if (emitter != nullptr) emitters.emplace_back(emitter);
}

velk::Vec2 GameScene::getNearPos(const velk::Vec2& from, const velk::Vec2& to) {
    velk::Vec2 best;
    float bestDistance = 1000000.0f;
    for (const velk::RefPtr<GameLine>& line : lines) {
        velk::Vec2 p = line->getNearPos(from, to);
        if (p == velk::Vec2::ZERO) continue;
        float d = p.distanceSquared(from);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

bool GameScene::isNeedAssignShootBall() const {
    return std::all_of(lines.begin(), lines.end(),
                       [](const velk::RefPtr<GameLine>& line) { return line->isAllBallCreate(); });
}

std::vector<int> GameScene::getTypes() const {
    std::vector<int> types;
    for (const velk::RefPtr<GameLine>& line : lines) {
        std::vector<int> own = line->getTypes();
        types.insert(types.end(), own.begin(), own.end());
    }
    return types;
}

bool GameScene::canEmitterCreateBall() { return true; }

int GameScene::levelTypeCount() const {
    // The lines carry the scene's level; its row gives the number of colours.
    const csvsection_s* row = lines.empty() ? nullptr : GameLine::getColourRow(lines.front()->getLevelId());
    return row != nullptr ? std::clamp(row->typenum, 1, 7) : 1;
}

Ball* GameScene::getRandomEmitterBall() {
    int typeCount = levelTypeCount();
    int t = BALL_CYAN;
    if (isNeedAssignShootBall()) {
        std::vector<int> types = getTypes();
        t = types.empty() ? velk::Random::uniform(1, typeCount)
                          : types[static_cast<size_t>(velk::Random::uniform(0, static_cast<int>(types.size()) - 1))];
    } else {
        t = velk::Random::uniform(1, typeCount);
        if (t == lastRandomType) {
            // The same colour at most four times in a row; one colour cannot be avoided.
            if (++sameTypeRun > 3 && typeCount > 1) {
                t = GameLine::drawColour(typeCount, lastRandomType);
                sameTypeRun = 0;
            }
        } else {
            sameTypeRun = 0;
        }
        lastRandomType = t;
    }
    Ball* ball = Ball::create(static_cast<Ball_Type>(t));
    if (ball != nullptr) ++createdShotBalls;
    return ball;
}

void GameScene::changeEmitterBallType() {
    if (!isNeedAssignShootBall()) return;
    std::vector<int> types = getTypes();
    int typeCount = levelTypeCount();
    auto pick = [&types, typeCount] {
        if (types.empty()) return velk::Random::uniform(1, typeCount);
        return types[static_cast<size_t>(velk::Random::uniform(0, static_cast<int>(types.size()) - 1))];
    };
    Ball_Type t1 = static_cast<Ball_Type>(pick());
    Ball_Type t2 = static_cast<Ball_Type>(pick());
    Ball_Type t3 = static_cast<Ball_Type>(pick());
    auto gone = [&types](Ball* b) {
        return b != nullptr && b->getType() != BALL_WILD &&
               std::find(types.begin(), types.end(), b->getType()) == types.end();
    };
    for (const velk::RefPtr<Emitter>& e : emitters) {
        if (gone(e->getB1())) e->changeB1(t1);
        if (gone(e->getB2())) e->changeB2(t2);
        if (gone(e->getB3())) e->changeB3(t3);
    }
}
// ---- end of shots, crushes and shooters ----
