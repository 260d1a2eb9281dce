// Cold navigation mesh builds (no cache) of the shipped chapters, as a scene
// load does them; "build_ms" is the build alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/core/Core.h"
#include "host/navigation/NavigationService.h"
#include "host/scenefile/SceneFiles.h"
#include "host/storage/Storage.h"

namespace {

// Installs the shipped build with a temporary data folder, loads one chapter and steps the engine
// once so that its objects are in place, then repeats only the mesh rebuild in the timed loop. The
// cache setting comes before the load, so it already holds when the scene comes in.
void BM_BuildShippedChapterMesh(benchmark::State& state, const char* scene) {
    const std::string data =
        (std::filesystem::temp_directory_path() / "dunmoor-bench-chapternav").string();
    host::Storage::SetDataFolder(data);
    auto engine = std::make_unique<host::Engine>();
    std::string error;
    if (!host::scenefile::InstallBuild(*engine, DUNMOOR_CONTENT_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::NavigationService& nav = host::NavigationService::Get();
    nav.SetCacheDirectory("");
    host::SceneManager::LoadScene(scene);
    engine->Step(1.0 / 60.0);
    bool ok = false;
    for (auto _ : state) ok = nav.Rebuild();
    // This and the other counters describe the last rebuild alone, while the reported time
    // averages all iterations.
    state.counters["build_ms"] = nav.lastBuild().milliseconds;
    state.counters["built"] = ok;
    state.counters["tiles"] = nav.lastBuild().tileCount;
    // The engine goes before its data folder is deleted. As a plain local it would outlive the
    // removal.
    engine.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK_CAPTURE(BM_BuildShippedChapterMesh, Chapter3, "Chapter3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildShippedChapterMesh, Chapter4, "Chapter4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildShippedChapterMesh, Chapter5, "Chapter5")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
