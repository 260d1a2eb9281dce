// Per-frame dispatch, routines and scene loading of the engine core.
#include <benchmark/benchmark.h>

#include <string>

#include "host/core/Core.h"
#include "host/reflect/TypeInfo.h"
#include "host/scenefile/SceneFiles.h"
#include "support/AllocCounter.h"

namespace {

// Measures the engine core from three sides: calling Update on many components, resuming many
// waiting routines, and building objects from scene text. The two frame benchmarks step once
// before timing and then count allocations around whole engine steps, with hooks that do almost
// nothing, so the engine's own cost dominates. The load benchmark makes its text once and starts a
// new engine for each load. Ticker serves both the dispatch and the load benchmark.
struct Ticker : host::Component {
    int ticks = 0;
    float value = 1.0f;
    void Update() { ++ticks; }
};

struct Waiter : host::Component {
    int resumed = 0;
    host::Routine Loop() {
        for (;;) {
            // Hands control back until the next frame. Without it the endless loop would never
            // return to the engine.
            co_await host::NextFrame();
            ++resumed;
        }
    }
};

// One frame with 10,000 Update hooks; reported per Update call.
void BM_UpdateDispatch(benchmark::State& state) {
    host::Engine engine;
    const int n = 10000;
    for (int i = 0; i < n; ++i) host::GameObject::Create("o")->AddComponent<Ticker>();
    engine.Step(1.0 / 60.0);  // Start everything
    long allocs = 0;
    for (auto _ : state) allocs += CountAllocations([&] { engine.Step(1.0 / 60.0); });
    state.SetItemsProcessed(state.iterations() * n);
    // The rate is updates per second, and kInvert turns it into seconds per update: 1,000,000
    // updates in 0.02 s give 0.00000002, printed with a nano suffix as 20n.
    state.counters["ns_per_update"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// A frame in which 1,000 routines each resume once and wait again.
void BM_RoutineResume(benchmark::State& state) {
    host::Engine engine;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        auto* w = host::GameObject::Create("w")->AddComponent<Waiter>();
        w->StartRoutine("loop", w->Loop());
    }
    engine.Step(1.0 / 60.0);
    long allocs = 0;
    for (auto _ : state) allocs += CountAllocations([&] { engine.Step(1.0 / 60.0); });
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

std::string MakeScene(int objects) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s +=
            "{\"name\": \"o" + std::to_string(i) +
            "\", \"position\": [1, 2, 3], \"components\": [{\"type\": \"Ticker\", \"value\": 2.5}]";
        // Every tenth object gets one child, so 5,000 entries bring 500 more objects.
        if (i % 10 == 0) s += ", \"children\": [{\"name\": \"c\", \"rotation\": [0, 90, 0]}]";
        s += "}";
    }
    return s + "]}";
}

// Loading a 5,000-object scene file (parse, check, build, Awake).
void BM_LoadScene(benchmark::State& state) {
    const std::string text = MakeScene(5000);
    int objects = 0;
    for (auto _ : state) {
        // Built inside the loop, so each load starts with an empty engine. Its construction and
        // destruction are part of the measured time.
        host::Engine engine;
        std::string error;
        if (!host::scenefile::LoadObjectsFromText(text, ".", error))
            state.SkipWithError(error.c_str());
        objects = static_cast<int>(engine.objects().size());
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace

HOST_COMPONENT(Ticker) {
    // Matches the "value" key that MakeScene writes, so the two must be renamed together.
    t.Field("value", &Ticker::value);
}

BENCHMARK_MAIN();
