// Loading every table of a large pack (200 levels, 2,000 texts) through the table manager,
// beside reading the same files' bytes alone, so the parsing cost can be told from the disk.
//
// Run: build/default/bench/config_load/config_load

#include "config/swCsvMgr.h"
#include "tools/tablegen/PackGenerator.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes the pack once per process into a private folder and points the file search at it.
class LargePack {
public:
    LargePack() {
        _root = std::filesystem::temp_directory_path() / ("velk_config_load_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_root / "csv");
        PackOptions options{200, 2000, {}, {}};
        std::string error;
        if (!PackGenerator::readTracks(VELK_TRACKS_DIR, options.tracks, error)) {
            velk::logError("config_load: %s", error.c_str());
        }
        for (const auto& [name, text] : PackGenerator(options).generate()) {
            std::ofstream(_root / "csv" / name, std::ios::binary) << text;
            _names.push_back(name);
            _bytes += text.size();
        }
        velk::FileUtils::getInstance().setSearchPaths({_root.string()});
    }
    ~LargePack() { std::filesystem::remove_all(_root); }

    const std::vector<std::string>& names() const { return _names; }
    size_t bytes() const { return _bytes; }

private:
    std::filesystem::path _root;
    std::vector<std::string> _names;
    size_t _bytes = 0;
};

LargePack& pack() {
    static LargePack instance;
    return instance;
}

void BM_LoadAllTables(benchmark::State& state) {
    pack();
    velk::setLogMinLevel(velk::LogLevel::Error);
    for (auto _ : state) {
        swCsvMgr* manager = swCsvMgr::CreateInstance();
        benchmark::DoNotOptimize(manager->GetCsvlanguage()->GetCount());
        state.PauseTiming();
        swCsvMgr::DestroyInstance();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack().bytes()));
}

void BM_ReadTableBytesOnly(benchmark::State& state) {
    for (auto _ : state) {
        size_t total = 0;
        for (const auto& name : pack().names()) {
            total += velk::FileUtils::getInstance().getStringFromFile("csv/" + name).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pack().bytes()));
}

}  // namespace

BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadTableBytesOnly)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
