// How long a chapter takes to load from a warm cache: the scene file read and built,
// its assets and its navigation mesh (from build/navcache) in place, and its first
// frame (Awake and Start) run, from the main menu as in play. The goal is at most 1 s.
// The assets stay in memory between the timed loads, as they do in a game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/Engine.h"
#include "host/core/Scene.h"
#include "host/scenefile/SceneFiles.h"
#include "host/storage/Storage.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

host::Engine& TheEngine() {
    static host::Engine engine;
    return engine;
}

void BM_LoadChapter(benchmark::State& state, int index, const std::string& name) {
    host::Engine& engine = TheEngine();
    // Once before the timed loads, so that the navigation mesh is in its cache and the
    // assets are read; how long that first load took is the counter firstLoadMs.
    engine.RequestLoad(0);
    engine.Step(kFrame);
    const auto start = std::chrono::steady_clock::now();
    engine.RequestLoad(index);
    engine.Step(kFrame);
    const double first =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) {
        state.PauseTiming();
        engine.RequestLoad(0);
        engine.Step(kFrame);
        state.ResumeTiming();
        engine.RequestLoad(index);
        engine.Step(kFrame);
        state.PauseTiming();
        if (host::SceneManager::GetActiveScene().name != name) {
            state.SkipWithError(("the scene " + name + " did not load").c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["firstLoadMs"] = first;
}

}  // namespace

int main(int argc, char** argv) {
    const auto data = std::filesystem::temp_directory_path() / "dunmoor-bench-chapter-load";
    host::Storage::SetDataFolder(data.string());
    std::string error;
    if (!host::scenefile::InstallBuild(TheEngine(), DUNMOOR_CONTENT_DIR, error)) {
        std::cerr << "bench_chapter_load: " << error << "\n";
        return 1;
    }
    // Every chapter of the build: the scenes after the menu, the intro and the loading screen.
    const std::vector<std::string> scenes = TheEngine().buildList();
    for (int i = 0; i < static_cast<int>(scenes.size()); ++i) {
        const std::string& name = scenes[i];
        if (name.rfind("Chapter", 0) != 0) continue;
        benchmark::RegisterBenchmark(("BM_LoadChapter/" + name).c_str(), BM_LoadChapter, i, name)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(data);
    return 0;
}
