/*
 * Looks the dialog up by name and casts it to this interface, giving null without a scene, child
 * or matching type.
 */
#include "dialog/GashaponRefresh.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

GashaponRefresh* GashaponRefresh::find() {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return nullptr;
    return dynamic_cast<GashaponRefresh*>(running->getChildByName("GashaponDialog"));
}
