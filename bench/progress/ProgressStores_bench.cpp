// What a store change costs on a real profile file: one committed write for a counter, the whole
// level list rewritten for a best score, and the level and id lists parsed at start-up.

#include "context/GameContext.h"
#include "progress/SectionData.h"
#include "progress/StoreCodec.h"
#include "progress/UserData.h"

#include "engine/services/UserDefault.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh profile file for one benchmark, removed afterwards.
class ScopedProfile {
public:
    ScopedProfile() {
        _folder = fs::temp_directory_path() / ("velk_bench_progress_" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        velk::UserDefault::getInstance().openFile((_folder / "profile.db").string());
        GameContext::renew();
    }
    ~ScopedProfile() {
        GameContext::renew();
        velk::UserDefault::getInstance().openInMemory();
        fs::remove_all(_folder);
    }

private:
    fs::path _folder;
};

void unlockLevels(int count) {
    for (int id = 1; id <= count; ++id) SectionData::CreateInstance()->setSectionUnlock(id, 1000 + id, 3);
}

void BM_AddGoldOnFile(benchmark::State& state) {
    ScopedProfile profile;
    for (auto _ : state) UserData::CreateInstance()->addGold(1);
}
BENCHMARK(BM_AddGoldOnFile);

void BM_BestScoreOnFile(benchmark::State& state) {
    ScopedProfile profile;
    unlockLevels(static_cast<int>(state.range(0)));
    int score = 0;
    for (auto _ : state) SectionData::CreateInstance()->setSectionPassScore(1, ++score);
}
BENCHMARK(BM_BestScoreOnFile)->Arg(20)->Arg(200);

void BM_ReadLevelList(benchmark::State& state) {
    velk::UserDefault::getInstance().openInMemory();
    GameContext::renew();
    unlockLevels(static_cast<int>(state.range(0)));
    for (auto _ : state) SectionData::CreateInstance()->readUnlockSectionList();
    GameContext::renew();
}
BENCHMARK(BM_ReadLevelList)->Arg(20)->Arg(200);

// A saved id list of every size parses in linear time (80,000 ids took 0.57 s when repeats
// were looked for in the list itself).
void BM_ParseIdList(benchmark::State& state) {
    const std::vector<int> ids = [&] {
        std::vector<int> list;
        for (int id = 1; id <= state.range(0); ++id) list.push_back(id);
        return list;
    }();
    const std::string text = StoreCodec::joinIdList(ids);
    for (auto _ : state) benchmark::DoNotOptimize(StoreCodec::parseIdList(text, "save_unlock_skill_list"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseIdList)->RangeMultiplier(4)->Range(1250, 80000)->Complexity(benchmark::oN);

}  // namespace
