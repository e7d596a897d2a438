// velk-demo: a tiny headless run of the engine core.
//
// Builds a scene with a layer and a few nodes, runs actions and a timer on them for a few
// seconds of engine time at 60 frames per second, taps the screen once, and prints what
// happened with the engine time of each event.
//
// Usage: velk-demo [--seconds S]    (other options are ignored)
// Exit codes: 0 when the run ended as expected, 1 otherwise.

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/JumpBy.h"
#include "engine/core/Layer.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double gNow = 0.0;

void say(const char* what) { std::printf("[%5.2f s] %s\n", gNow, what); }

}  // namespace

int main(int argc, char** argv) {
    float seconds = 3.0f;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = static_cast<float>(std::atof(argv[++i]));
    }
    if (seconds <= 0.0f) seconds = 3.0f;

    velk::HeadlessEngine engine;
    std::printf("velk-demo: headless engine, %g x %g design pixels, %g s at 60 fps\n",
                engine.getDirector().getVisibleSize().width, engine.getDirector().getVisibleSize().height,
                static_cast<double>(seconds));

    velk::Scene* scene = velk::Scene::create();
    velk::Layer* layer = velk::Layer::create();
    scene->addChild(layer);
    engine.runScene(scene);

    // A card that flies to the top while hopping, then settles with a back-out scale.
    velk::Node* card = velk::Node::create();
    card->setName("card");
    card->setPosition(360, 200);
    layer->addChild(card, 10);
    card->runAction(velk::Sequence::create(
        velk::DelayTime::create(0.5f), velk::CallFunc::create([] { say("card takes off"); }),
        velk::Spawn::create(velk::EaseSineIn::create(velk::MoveTo::create(1.0f, velk::Vec2(360, 1100))),
                            velk::JumpBy::create(1.0f, velk::Vec2::ZERO, 200, 1),
                            velk::ScaleTo::create(1.0f, 0.7f), nullptr),
        velk::CallFunc::create([card] {
            char line[96];
            std::snprintf(line, sizeof line, "card landed at (%.1f, %.1f), scale %.2f", card->getPositionX(),
                          card->getPositionY(), card->getScale());
            say(line);
        }),
        velk::EaseBackOut::create(velk::ScaleTo::create(0.3f, 1.0f)), nullptr));

    // A popup that fades in, rises while fading out, and removes itself.
    velk::Node* popup = velk::Node::create();
    popup->setOpacity(0);
    popup->setPosition(100, 600);
    layer->addChild(popup, 100);
    popup->runAction(velk::Sequence::create(
        velk::FadeIn::create(0.2f), velk::CallFunc::create([] { say("popup fully shown"); }),
        velk::Spawn::create(velk::MoveBy::create(0.6f, velk::Vec2(0, 110)), velk::FadeOut::create(0.4f),
                            nullptr),
        velk::CallFunc::create([] { say("popup gone, removing it"); }), velk::RemoveSelf::create(), nullptr));

    // A tally that repeats every 0.5 s until the layer stops its actions.
    int tally = 0;
    layer->runAction(velk::RepeatForever::create(
        velk::Sequence::create(velk::DelayTime::create(0.5f), velk::CallFunc::create([&tally] {
                                   char line[64];
                                   std::snprintf(line, sizeof line, "tally %d", ++tally);
                                   say(line);
                               }),
                               nullptr)));
    layer->runAction(velk::Sequence::create(velk::DelayTime::create(seconds - 0.25f),
                                            velk::CallFunc::create([layer] {
                                                say("result: the layer stops all its actions");
                                                layer->stopAllActions();
                                            }),
                                            nullptr));

    // A timer every 0.25 s, counting its calls.
    int timerCalls = 0;
    layer->schedule([&timerCalls](float) { ++timerCalls; }, 0.25f, "timer");

    // The layer listens to touches.
    auto* touches = velk::EventListenerTouchAllAtOnce::create();
    touches->onTouchesEnded = [](const std::vector<velk::Touch*>& list, velk::Event*) {
        for (velk::Touch* touch : list) {
            char line[80];
            std::snprintf(line, sizeof line, "touch %d ended at (%.0f, %.0f)", touch->getId(),
                          touch->getLocation().x, touch->getLocation().y);
            say(line);
        }
    };
    engine.getDirector().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, layer);

    bool tapped = false;
    const float dt = 1.0f / 60.0f;
    while (engine.getElapsedTime() < seconds - 1e-6) {
        // Events inside a frame belong to the time at its end.
        gNow = engine.getElapsedTime() + dt;
        engine.step(dt);
        gNow = engine.getElapsedTime();
        if (!tapped && gNow >= 1.0) {
            engine.tap(velk::Vec2(360, 640), 0);
            tapped = true;
        }
    }

    std::printf("velk-demo: %llu frames, %d tally steps, %d timer calls, %zu children left on the layer\n",
                static_cast<unsigned long long>(engine.getDirector().getTotalFrames()), tally, timerCalls,
                layer->getChildrenCount());
    bool expected =
        layer->getChildrenCount() == 1 && layer->getNumberOfRunningActions() == 0 && timerCalls > 0;
    return expected ? 0 : 1;
}
