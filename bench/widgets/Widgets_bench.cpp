// Building widget trees: a whole layout from its (cached) document, and the clone of a map
// level button with its labels and stars, which the map makes a few hundred of.

#include "engine/assets/LayoutReader.h"
#include "engine/backend/HeadlessEngine.h"
#include "engine/core/Ref.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void useContent() {
    velk::FileUtils::getInstance().setSearchPaths({VELK_BENCH_GENERATED_DIR, VELK_BENCH_CONTENT_DIR});
}

void BM_LoadShowcaseLayout(benchmark::State& state) {
    velk::HeadlessEngine engine;
    useContent();
    velk::LayoutReader::preload("UI/Showcase.csb");
    for (auto _ : state) {
        velk::RefPtr<velk::Node> root(velk::LayoutReader::load("UI/Showcase.csb"));
        benchmark::DoNotOptimize(root.get());
        velk::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_LoadShowcaseLayout)->Unit(benchmark::kMicrosecond);

void BM_CloneLevelButton(benchmark::State& state) {
    velk::HeadlessEngine engine;
    useContent();
    velk::RefPtr<velk::Button> item(
        velk::Button::create("unlockbutton.png", "", "", velk::TextureResType::PLIST));
    for (const char* name : {"level_completed", "level_lock", "level_unlock"}) {
        velk::TextAtlas* label = velk::TextAtlas::create("12", "ui/digits_gold.png", 30, 42, "0");
        label->setName(name);
        item->addChild(label);
    }
    for (const char* name : {"identification", "star1", "star2", "star3"}) {
        velk::ImageView* image = velk::ImageView::create("middlebstars.png", velk::TextureResType::PLIST);
        image->setName(name);
        item->addChild(image);
    }
    for (auto _ : state) {
        velk::RefPtr<velk::Widget> copy(item->clone());
        benchmark::DoNotOptimize(copy.get());
        velk::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_CloneLevelButton)->Unit(benchmark::kMicrosecond);

// A HUD label set 100 times a frame: the same score every time (arg 0), a counting score (arg 1),
// or the same score with its colour, size and outline set again each time (arg 2).
void BM_SetTextHundredTimes(benchmark::State& state) {
    velk::HeadlessEngine engine;
    useContent();
    velk::RefPtr<velk::Text> label(velk::Text::create("0", "ARLRDBD_0.TTF", 32));
    bool counting = state.range(0) == 1;
    bool restyle = state.range(0) == 2;
    int score = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            if (counting) ++score;
            label->setString(std::to_string(score));
            if (restyle) {
                label->setTextColor(velk::Color4B(255, 255, 0, 255));
                label->setFontSize(32);
                label->enableOutline(velk::Color4B::BLACK, 2);
            }
        }
        benchmark::DoNotOptimize(label->getContentSize());
        velk::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_SetTextHundredTimes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
