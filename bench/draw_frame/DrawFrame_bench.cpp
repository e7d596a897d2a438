// draw_frame: drawing one frame of 300 sprites and 30 labels offscreen at 720 x 1280 with the
// software renderer (the same drawing code as the window).
// Run: build/default/bench/draw_frame/draw_frame --benchmark_repetitions=5

#include "engine/backend/HeadlessEngine.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/ShapeTexture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture2D.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// 300 ball-sized pictures, some turned, all tinted, a quarter faded, in a grid over the screen,
// and 30 labels; [sprites] collects the pictures.
velk::Scene* buildScene(velk::HeadlessEngine& engine, bool turned, std::vector<velk::Sprite*>& sprites) {
    velk::Scene* scene = velk::Scene::create();
    engine.runScene(scene);
    velk::Texture2D* ball = velk::ShapeTexture::get("circle", 75, 75);
    velk::Texture2D* box = velk::Texture2D::createFilled(75, 75, velk::Color4B(200, 120, 60, 255));
    for (int i = 0; i < 300; ++i) {
        velk::Sprite* sprite = velk::Sprite::createWithTexture(i % 3 == 0 ? box : ball);
        sprite->setPosition(40.0f + (i % 15) * 46.0f, 60.0f + (i / 15) * 58.0f);
        if (turned) sprite->setRotation(static_cast<float>(i * 7 % 360 + 1));
        sprite->setColor(velk::Color3B(static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i), 180));
        if (i % 4 == 0) sprite->setOpacity(160);
        scene->addChild(sprite, i % 5);
        sprites.push_back(sprite);
    }
    for (int i = 0; i < 30; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Level %d", i + 1);
        velk::Label* label = velk::Label::createWithTTF(text, "ARLRDBD_0.TTF", 28);
        label->setPosition(120.0f + (i % 3) * 240.0f, 80.0f + (i / 3) * 120.0f);
        scene->addChild(label, 10);
    }
    engine.step(1.0f / 60.0f);
    return scene;
}

void drawFrames(benchmark::State& state, velk::HeadlessEngine& engine,
                const std::vector<velk::Sprite*>& fading) {
    velk::OffscreenRenderer picture(720, 1280);
    velk::Director& director = engine.getDirector();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < fading.size(); ++i)
            fading[i]->setOpacity(static_cast<uint8_t>((frame * 5 + i) % 200 + 40));
        picture.setView(velk::Rect(velk::Vec2::ZERO, director.getVisibleSize()));
        picture.clear(velk::Color4B(0, 0, 0, 255));
        director.drawScene(picture.getRenderer());
        picture.finish();
    }
    state.counters["draw_calls_per_frame"] = static_cast<double>(picture.getRenderer().getDrawCallCount()) /
                                             static_cast<double>(state.iterations());
}

// state.range(0): 1 turns the sprites, 0 leaves them upright (the blitter).
void BM_DrawFrame(benchmark::State& state) {
    velk::HeadlessEngine engine(velk::Size(720.0f, 1280.0f));
    std::vector<velk::Sprite*> sprites;
    buildScene(engine, state.range(0) != 0, sprites);
    drawFrames(state, engine, {});
}

// Every picture's opacity changes every frame (a scene-wide fade): no tinted copy is reused.
void BM_DrawFrameFading(benchmark::State& state) {
    velk::HeadlessEngine engine(velk::Size(720.0f, 1280.0f));
    std::vector<velk::Sprite*> sprites;
    buildScene(engine, state.range(0) != 0, sprites);
    drawFrames(state, engine, sprites);
}

BENCHMARK(BM_DrawFrame)->ArgName("turned")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFrameFading)->ArgName("turned")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
