// A minute of the forest chapter headless, as the tests and the playtests run it:
// every system of the game, nothing drawn. Goal: at least 1000x real time
// (the "realtime_factor" counter).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "host/core/Core.h"
#include "host/scenefile/SceneFiles.h"
#include "host/storage/Storage.h"

namespace {

void BM_HeadlessChapterMinute(benchmark::State& state) {
    const std::string data =
        (std::filesystem::temp_directory_path() / "dunmoor-bench-headless").string();
    host::Storage::SetDataFolder(data);
    double game = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<host::Engine>();
        std::string error;
        if (!host::scenefile::InstallBuild(*engine, DUNMOOR_CONTENT_DIR, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        host::SceneManager::LoadScene("Chapter3");
        engine->Step(1.0 / 60.0);  // the load itself is not play
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < 60 * 60; ++f) engine->Step(1.0 / 60.0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        game += 60.0;
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["realtime_factor"] = wall > 0 ? game / wall : 0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HeadlessChapterMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
