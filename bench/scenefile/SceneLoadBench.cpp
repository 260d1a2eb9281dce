// Scene loading: the JSON index against a document tree, the parse-and-check step, a
// whole load of 100,000 objects (goal: at least 500,000 objects/s), a shipped chapter
// loaded warm (goal: at most 100 ms), the start-up check of the build list with a
// 254 MB scene listed, and the menu's first frame inside the process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/Core.h"
#include "host/reflect/JsonScan.h"
#include "host/reflect/TypeInfo.h"
#include "host/scenefile/SceneFiles.h"
#include "host/storage/Storage.h"

namespace {

enum class Mood : int32_t { Calm, Tense, Scared };

// The kinds of field a level's pieces carry most.
struct Prop : host::Component {
    float weight = 1;
    int32_t count = 0;
    bool lit = false;
    std::string label;
    host::Vector3 offset{};
    Mood mood = Mood::Calm;
};

// An object of a large level: a prop with most kinds of field, every tenth with a child.
std::string MakeScene(int objects) {
    std::string s = "{\"objects\": [\n";
    for (int i = 0; i < objects;) {
        const std::string n = std::to_string(i);
        s += i ? ",\n" : "";
        s +=
            "{\"name\": \"piece" + n + "\", \"tag\": \"Untagged\", \"layer\": 0, \"position\": [" +
            n + ".5, 0, -" + n + ".25], \"rotation\": [0, 90, 0], \"scale\": [1, 1, 1], " +
            "\"components\": [{\"type\": \"Prop\", \"weight\": 2.5, \"count\": 3, \"lit\": true, " +
            "\"label\": \"crate\", \"offset\": [0, 0.5, 0], \"mood\": \"Tense\"}]";
        ++i;
        if (i % 10 == 0 && i < objects) {
            s += ", \"children\": [{\"name\": \"lamp\", \"position\": [0, 2, 0], \"components\": "
                 "[{\"type\": \"Prop\", \"lit\": true}]}]";
            ++i;
        }
        s += "}";
    }
    return s + "\n]}\n";
}

const std::string& Scene100k() {
    static const std::string text = MakeScene(100000);
    return text;
}

// The old first step: the whole text into a document tree.
void BM_DocumentTree(benchmark::State& state) {
    const std::string& text = Scene100k();
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DocumentTree)->Unit(benchmark::kMillisecond);

// Its replacement: the flat index of the same text.
void BM_JsonIndex(benchmark::State& state) {
    const std::string& text = Scene100k();
    host::json_text::JsonScan scan;
    std::string error;
    for (auto _ : state)
        if (!scan.Scan(text, "bench", error)) state.SkipWithError(error.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["textMB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_JsonIndex)->Unit(benchmark::kMillisecond);

// Parse and check into object specs, nothing built.
void BM_PrepareScene(benchmark::State& state) {
    const std::string& text = Scene100k();
    host::Engine engine;
    for (auto _ : state) {
        std::string error;
        auto prepared = host::scenefile::PrepareSceneText(text, "bench", ".", error);
        if (!prepared) state.SkipWithError(error.c_str());
        state.PauseTiming();
        prepared.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_PrepareScene)->Unit(benchmark::kMillisecond);

// End to end: text to live objects with Awake and OnEnable run (goal: 500,000 objects/s
// at 100,000 objects).
void BM_SceneLoadObjects(benchmark::State& state) {
    const std::string& text = Scene100k();
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<host::Engine>();
        state.ResumeTiming();
        std::string error;
        if (!host::scenefile::LoadObjectsFromText(text, ".", error))
            state.SkipWithError(error.c_str());
        state.PauseTiming();
        if (engine->objects().size() != 100000) state.SkipWithError("not every object built");
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SceneLoadObjects)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string TempDir(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() /
               ("dunmoor-bench-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The game with the build list of content/ and the menu loaded (it brings the game
// master along), as a run has it before its first chapter.
struct ShippedGame {
    std::string data = TempDir("chapter");
    host::Engine engine;
    std::string error;
    ShippedGame() {
        host::Storage::SetDataFolder(data);
        if (!host::scenefile::InstallBuild(engine, DUNMOOR_CONTENT_DIR, error)) return;
        engine.RequestLoad(0);
        engine.Step(1.0 / 60);
    }
    ~ShippedGame() { std::filesystem::remove_all(data); }
    /// Loads the scene of build index `index` and plays its first frame.
    bool Load(int index) {
        engine.RequestLoad(index);
        engine.Step(1.0 / 60);
        if (engine.hasFatalError()) error = engine.fatalError();
        return !engine.hasFatalError();
    }
};

// A shipped chapter loaded again, as a chapter exit or continue loads it: caches warm.
// Counts the first frame with the load.
void BM_LoadChapterWarm(benchmark::State& state, const char* chapter) {
    ShippedGame game;
    const int index = host::SceneManager::GetBuildIndexByName(chapter);
    if (!game.error.empty() || index < 0 || !game.Load(index)) {
        state.SkipWithError(game.error.empty() ? "no such chapter" : game.error.c_str());
        return;
    }
    for (auto _ : state)
        if (!game.Load(index)) state.SkipWithError(game.error.c_str());
    state.counters["objects"] = static_cast<double>(game.engine.objects().size());
}
BENCHMARK_CAPTURE(BM_LoadChapterWarm, Chapter3, "Chapter3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadChapterWarm, Chapter4, "Chapter4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadChapterWarm, Chapter5, "Chapter5")->Unit(benchmark::kMillisecond);

// The goal's figure (at most 100 ms): the slowest of the shipped chapters, loaded warm.
void BM_LoadShippedChapter(benchmark::State& state) {
    ShippedGame game;
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    // Every chapter once to warm the caches, then once more timed to find the slowest.
    const int scenes = host::SceneManager::sceneCountInBuildSettings();
    int slowest = -1;
    double worst = -1;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 3; i < scenes; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (!game.Load(i)) {
                state.SkipWithError(game.error.c_str());
                return;
            }
            const double s =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (pass == 1 && s > worst) worst = s, slowest = i;
        }
    for (auto _ : state)
        if (!game.Load(slowest)) state.SkipWithError(game.error.c_str());
    state.SetLabel(game.engine.buildList()[static_cast<std::size_t>(slowest)]);
    state.counters["objects"] = static_cast<double>(game.engine.objects().size());
}
BENCHMARK(BM_LoadShippedChapter)->Unit(benchmark::kMillisecond);

// The start-up check of the build list with a 254 MB scene listed: it must not read it.
void BM_InstallBuildWithLargeScene(benchmark::State& state) {
    const std::string root = TempDir("build");
    std::filesystem::create_directories(root + "/scenes");
    std::ofstream(root + "/build.json") << "{\"scenes\": [\"MainMenu\", \"Huge\"]}";
    std::ofstream(root + "/scenes/MainMenu.json") << "{\"objects\": []}";
    std::filesystem::resize_file((std::ofstream(root + "/scenes/Huge.json") << "{\"objects\": [",
                                  root + "/scenes/Huge.json"),
                                 254u << 20);
    for (auto _ : state) {
        host::Engine engine;
        std::string error;
        if (!host::scenefile::InstallBuild(engine, root, error)) state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_InstallBuildWithLargeScene)->Unit(benchmark::kMicrosecond);

// In the process: engine, build list, the menu scene and its first frame (the part of
// start-up that is not the loading of the executable).
void BM_MenuFirstFrame(benchmark::State& state) {
    const std::string data = TempDir("menu");
    host::Storage::SetDataFolder(data);
    for (auto _ : state) {
        host::Engine engine;
        std::string error;
        if (!host::scenefile::InstallBuild(engine, DUNMOOR_CONTENT_DIR, error))
            state.SkipWithError(error.c_str());
        engine.RequestLoad(0);
        engine.Step(1.0 / 60);
        if (engine.hasFatalError()) state.SkipWithError(engine.fatalError().c_str());
        state.PauseTiming();
        host::SceneManager::LoadScene(0);  // so the next menu is a first one again
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MenuFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

HOST_ENUM(Mood, {{"Calm", 0}, {"Tense", 1}, {"Scared", 2}});

HOST_COMPONENT(Prop) {
    t.Field("weight", &Prop::weight);
    t.Field("count", &Prop::count);
    t.Field("lit", &Prop::lit);
    t.Field("label", &Prop::label);
    t.Field("offset", &Prop::offset);
    t.Field("mood", &Prop::mood);
}

BENCHMARK_MAIN();
