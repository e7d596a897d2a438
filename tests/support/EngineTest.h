#pragma once

// Test fixture owning a fresh headless engine, with a running empty scene ready for nodes.

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace velk {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        scene = Scene::create();
        engine.runScene(scene);
    }

    Director& director() { return engine.getDirector(); }

    HeadlessEngine engine;
    // The running scene; owned by the director's stack.
    Scene* scene = nullptr;
};

}  // namespace velk
