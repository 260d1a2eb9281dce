// How fast the bot plays the shipped game headless: the whole game from the menu, and
// with Continue from every save point. The counter realTime is game time over wall
// time; the goal is at least 1000.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/Autoplay.h"

namespace {

void Autoplay(benchmark::State& state, bool continues) {
    AutoplayOptions o;
    o.contentDir = DUNMOOR_CONTENT_DIR;
    o.quiet = true;
    o.continues = continues;
    double game = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        AutoplayResult result;
        if (RunAutoplay(o, out, err, &result) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        game += result.gameSeconds;
    }
    state.counters["gameSeconds"] = benchmark::Counter(game, benchmark::Counter::kAvgIterations);
    state.counters["realTime"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
}

void BM_AutoplayNewGame(benchmark::State& state) {
    Autoplay(state, false);
}
void BM_AutoplayEverySavePoint(benchmark::State& state) {
    Autoplay(state, true);
}
BENCHMARK(BM_AutoplayNewGame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutoplayEverySavePoint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
