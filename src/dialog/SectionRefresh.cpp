/*
 * Searches the running scene anew on each call, so no pointer to a map that has since gone is
 * kept.
 */
#include "dialog/SectionRefresh.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

SectionRefresh* SectionRefresh::find() {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return nullptr;
    return dynamic_cast<SectionRefresh*>(running->getChildByName("SectionScene"));
}
