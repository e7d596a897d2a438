/*
 * Builds a game scene through the factory held in the game context and pushes it with a fade. The
 * result tells the caller whether to go on: a dialog may remove itself on true and must undo its
 * preparations on false.
 */
#include "dialog/GameStarter.h"

#include "context/GameContext.h"
#include "progress/SkillData.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

bool GameStarter::pushGame(int level, Game_Mode mode, const std::vector<int>& props,
                           const std::vector<int>& skills) {
    const SceneFactories::GameFactory& factory = GameContext::current().scenes.game;
    if (!factory) {
        velk::logError("no game scene factory is registered; level %d cannot start", level);
        return false;
    }
    // The factory may decline with null, which is checked before the director is touched, so the
    // current scene stays as it was.
    velk::Scene* scene = factory(level, mode, props, skills);
    if (scene == nullptr) {
        velk::logError("game scene for level %d (mode %d) could not be built; staying here", level,
                       static_cast<int>(mode));
        return false;
    }
    velk::Director::getInstance()->pushSceneWithFade(scene, 0.5f);
    return true;
}

std::vector<int> GameStarter::equippedSkills() {
    SkillData* skills = SkillData::CreateInstance();
    return {skills->getSkill1ID(), skills->getSkill2ID()};
}
