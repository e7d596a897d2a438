/*
 * Looks the game layer up afresh on each call and caches nothing, so a scene change leaves no
 * stale pointer.
 */
#include "chain/ChainReports.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

velk::Node* ChainReports::runningNode() {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    return running != nullptr ? running->getChildByName(kNodeName) : nullptr;
}

ChainReports* ChainReports::running() { return dynamic_cast<ChainReports*>(runningNode()); }
