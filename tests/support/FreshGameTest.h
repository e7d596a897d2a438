#pragma once

// The base of the game tests that run on the default headless engine: a fresh engine
// (EngineTest) and a fresh game context (FreshGame).

#include "tests/support/EngineTest.h"
#include "tests/support/FreshGame.h"

class FreshGameTest : public velk::EngineTest {
protected:
    static void reloadStores() { FreshGame::reloadStores(); }
    static void freshProfile() { FreshGame::freshProfile(); }

    FreshGame freshGame;
};
