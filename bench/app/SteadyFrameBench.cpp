// Heap allocations of a chapter's steady frames, counted over the whole process: the
// forest chapter played headless through the runner as `dunmoor run --quiet` plays it
// (no trace file), the player standing while the enemy teleports around him every few
// seconds. The first seconds (the loads and the chapter's start) are not steady and
// not counted. Goal: 0 allocations in every steady frame ("max_allocs_per_frame").
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/Runner.h"
#include "flow/Game.h"
#include "host/core/Transform.h"
#include "support/AllocCounter.h"

namespace {

constexpr int kSettleFrames = 10 * 60;

class AllocationWatch : public RunDriver {
public:
    void BeforeStep(double) override {}
    bool AfterStep() override {
        const long now = bench_support::Allocations();
        if (++frame_ > kSettleFrames) {
            const long n = now - last_;
            total += n;
            worst = std::max(worst, n);
            if (n > 0) ++framesAllocating;
            ++steadyFrames;
            if (host::Transform* enemy = Game::voziruv) {
                const host::Vector3 at = enemy->position();
                if (seen_ && host::Vector3::Distance(at, enemyAt_) > 1.0f) ++teleports;
                enemyAt_ = at;
                seen_ = true;
            }
        }
        last_ = bench_support::Allocations();  // what this watch did is not the frame's
        return true;
    }

    long total = 0, worst = 0, framesAllocating = 0, steadyFrames = 0, teleports = 0;

private:
    long frame_ = 0, last_ = 0;
    host::Vector3 enemyAt_{};
    bool seen_ = false;
};

void BM_SteadyChapterFrames(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "dunmoor-bench-steady";
    AllocationWatch watch;
    for (auto _ : state) {
        RunOptions o;
        o.headless = true;
        o.quiet = true;
        o.scene = "Chapter3";
        o.contentDir = DUNMOOR_CONTENT_DIR;
        o.dataDir = data.string();
        o.seconds = 120.0;
        o.driver = &watch;
        std::ostringstream out, err;
        if (RunGame(o, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    const double frames = static_cast<double>(std::max(watch.steadyFrames, 1L));
    state.counters["steady_frames"] = static_cast<double>(watch.steadyFrames);
    state.counters["teleports"] = static_cast<double>(watch.teleports);
    state.counters["allocs_per_frame"] = static_cast<double>(watch.total) / frames;
    state.counters["max_allocs_per_frame"] = static_cast<double>(watch.worst);
    state.counters["frames_allocating"] = static_cast<double>(watch.framesAllocating);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_SteadyChapterFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
