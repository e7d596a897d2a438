#pragma once

// A fresh game for a test, as a new process starts one: the engine's services and caches back
// to their start (an empty in-memory store, the content pack's search paths, the system clock,
// no host, ...) and an empty game context, so the tables, stores, registries and pending offers
// are made again on first use. Hold one after a headless engine, if the test has one: when the
// test ends, every engine static is reset (the scenes first) and then the context goes, so
// nothing a test leaves behind reaches the next one.

#include "context/GameContext.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/services/UserDefault.h"

class FreshGame {
public:
    FreshGame() {
        velk::HeadlessEngine::resetServices();
        GameContext::renew();
    }
    ~FreshGame() {
        velk::HeadlessEngine::resetEngine();
        GameContext::renew();
    }
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

    // The game started again on the same profile: the six stores are dropped, and each reads
    // its values back from the key-value store on its next use.
    static void reloadStores() {
        GameContext& context = GameContext::current();
        context.user.reset();
        context.sections.reset();
        context.skills.reset();
        context.modules.reset();
        context.achievements.reset();
        context.tasks.reset();
    }
    // A player who never played: a new, empty in-memory profile and no stores.
    static void freshProfile() {
        velk::UserDefault::getInstance().openInMemory();
        reloadStores();
    }
};
