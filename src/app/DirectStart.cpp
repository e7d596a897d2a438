/*
 * Builds a level map and a game scene before touching the running one, so a failure leaves the
 * screen as it was.
 */
#include "app/DirectStart.h"

#include "dialog/GameStarter.h"
#include "game/GameScene.h"
#include "screens/SectionScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

velk::Scene* DirectStart::start(int level, Game_Mode mode, const std::vector<int>& props) {
    // The map first: it starts its own music, and the game's replaces it.
    velk::Scene* map = SectionScene::createScene();
    velk::Scene* game =
        map != nullptr ? GameScene::createScene(level, mode, props, GameStarter::equippedSkills()) : nullptr;
    if (game == nullptr) {
        velk::logError("game scene for level %d (mode %d) could not be built", level, static_cast<int>(mode));
        return nullptr;
    }
    velk::Director* director = velk::Director::getInstance();
    // The order matters: a replacement made after the push would take out the game instead of the
    // old scene.
    director->replaceScene(map);
    director->pushScene(game);
    return game;
}
