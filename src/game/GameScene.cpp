#include "game/GameScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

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
