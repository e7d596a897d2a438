/*
 * Plays the coin sound and puts up to two one-shot armatures on the running scene, each removing
 * itself when its movement completes. The caller's callback travels with the first armature that
 * could be made.
 */
#include "dialog/GoldRain.h"

#include "platform/AudioUtil.h"

#include "engine/assets/Armature.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

bool GoldRain::start(const std::function<void()>& firstEnded) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect("sound/dropcoin.mp3");
    velk::Director* director = velk::Director::getInstance();
    velk::Scene* running = director->getRunningScene();
    if (running == nullptr) return false;
    velk::Size window = director->getVisibleSize();
    // Both points lie 50 left of the centre: in a window of 1136 by 640 they are (518, 640) and
    // (518, 320).
    const velk::Vec2 places[2] = {velk::Vec2(window.width / 2 - 50, window.height),
                                  velk::Vec2(window.width / 2 - 50, window.height / 2)};
    // Cleared only once an armature exists, so if the first place yields none, the second one
    // carries the callback.
    bool first = true;
    bool made = false;
    for (const velk::Vec2& place : places) {
        velk::Armature* rain = velk::Armature::create("jinbidiaoluo");
        if (rain == nullptr) continue;
        rain->setPosition(place);
        std::function<void()> ended = first ? firstEnded : nullptr;
        rain->getAnimation()->setMovementEventCallFunc(
            [ended](velk::Armature* armature, velk::MovementEventType type, const std::string&) {
                // Other movement events are ignored; removing the armature on them would cut the
                // rain short.
                if (type != velk::MovementEventType::COMPLETE) return;
                // The removal may free this handler; keep what runs after it.
                std::function<void()> then = ended;
                armature->removeFromParent();
                if (then) then();
            });
        running->addChild(rain, 102);
        rain->getAnimation()->play("Animation1", -1, 0);
        if (first) made = true;
        first = false;
    }
    if (!made) velk::logError("coin rain: animation \"jinbidiaoluo\" is not registered; no rain shown");
    return made;
}
