// One engine frame with 10,000 nodes running actions and 1,000 scheduled callbacks.
// Run: build/default/bench/engine_frame/bench_engine_frame   (reports mean, median, stddev)

#include "engine/backend/HeadlessEngine.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/FadeTo.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/RotateTo.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"

#include <benchmark/benchmark.h>

namespace {

// A node whose scheduled callback does almost nothing, so the frame time shows the cost of
// dispatching it rather than its body.
class Ticking : public velk::Node {
public:
    static Ticking* create() { return velk::createWithInit<Ticking>(); }
    void tick(float dt) { total += dt; }
    double total = 0.0;
};

velk::ActionInterval* makeLoop(int i) {
    using namespace velk;
    float d = 0.5f + 0.01f * static_cast<float>(i % 50);
    switch (i % 4) {
    case 0: {
        MoveBy* move = MoveBy::create(d, Vec2(30, 10));
        return Sequence::create(move, move->reverse(), nullptr);
    }
    case 1:
        // These targets are absolute, so the second half must name the starting scale 1 and
        // opacity 255 again.
        return Sequence::create(Spawn::create(ScaleTo::create(d, 1.5f), FadeTo::create(d, 100), nullptr),
                                Spawn::create(ScaleTo::create(d, 1.0f), FadeTo::create(d, 255), nullptr),
                                nullptr);
    case 2:
        return Sequence::create(EaseSineIn::create(RotateTo::create(d, 90)), DelayTime::create(0.1f),
                                RotateTo::create(d, 0), nullptr);
    default: {
        MoveBy* hop = MoveBy::create(d, Vec2(0, 20));
        return Sequence::create(EaseSineIn::create(hop), hop->reverse(), DelayTime::create(0.05f), nullptr);
    }
    }
}

void BM_EngineFrame(benchmark::State& state) {
    velk::HeadlessEngine engine;
    velk::Scene* scene = velk::Scene::create();
    engine.runScene(scene);
    const int nodes = 10000;
    const int callbacks = 1000;
    velk::Node* holder = velk::Node::create();
    scene->addChild(holder);
    for (int i = 0; i < nodes; ++i) {
        Ticking* node = Ticking::create();
        // The division is on integers, so y moves in rows: i = 1500 gives x = 60, y = 20.
        node->setPosition(static_cast<float>(i % 720), static_cast<float>(i / 720 * 10));
        node->setLocalZOrder(i % 7);
        holder->addChild(node);
        node->runAction(velk::RepeatForever::create(makeLoop(i)));
        // Among the first 1,000 nodes, odd ones wait 0.04 s, longer than a 1/60 s step, so they
        // are not due on each frame.
        if (i < callbacks) node->schedule(&Ticking::tick, i % 2 == 0 ? 0.0f : 0.04f);
    }
    // One step outside the timing keeps first-frame work out of the measurement.
    engine.step(1.0f / 60.0f);
    for (auto _ : state) {
        engine.step(1.0f / 60.0f);
    }
    state.counters["nodes"] = nodes;
    state.counters["callbacks"] = callbacks;
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
