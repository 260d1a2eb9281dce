// Save records through the MS-NRBF serialiser, in memory. mono_bench.cs measures the
// same cases with Mono's BinaryFormatter; run_side_by_side.sh runs both and compares.
// Each benchmark reports items_per_second = records per second (a round trip counts once).
#include <benchmark/benchmark.h>

#include "flow/save/SaveFiles.h"

namespace {

PrioGameData Prio() {
    PrioGameData p;
    p.currentLevel = 4;
    p.currentPart = "SaveHall";
    p.controllerSupport = true;
    p.storyToLoad = StoryStates::HouseOne;
    p.keysToKill = 2;
    p.hasKeySave = true;
    return p;
}

// The same lists as mono_bench.cs: `count` entries each, filled by Add.
TheSaveGame Save(int count) {
    TheSaveGame s;
    for (int i = 0; i < count; ++i) {
        // The two flags run through all four combinations: both set at i = 0, none at 1, the first
        // at 2, the second at 3. The trigs below take them in swapped order, with ids from 1000
        // up. A count of 0 leaves both lists empty.
        s.iActs.emplace_back(i, i % 2 == 0, i % 3 == 0);
        s.trigs.emplace_back(1000 + i, i % 3 == 0, i % 2 == 0);
    }
    return s;
}

template <class T>
void Encode(benchmark::State& state, const T& record) {
    // Declared outside the loop so that its capacity can be reused from one iteration to the next.
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        host::nrbf::Encode(T::NrbfClass(), &record, kSaveLibraryName, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes"] = static_cast<double>(buffer.size());
}

template <class T>
void Decode(benchmark::State& state, const T& record) {
    // Encoded once before the loop, so the timing covers decoding alone.
    const auto bytes = host::nrbf::Encode(record, kSaveLibraryName);
    for (auto _ : state) {
        // A fresh record each time, so no field can keep a value from the previous decode; making
        // and destroying it is part of the measured time.
        T out{};
        if (!host::nrbf::Decode(bytes, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out);
    }
    // One item is one whole record, however long its lists are.
    state.SetItemsProcessed(state.iterations());
}

template <class T>
void RoundTrip(benchmark::State& state, const T& record) {
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        // Decode below reads this same buffer, so each iteration checks what it has just written.
        host::nrbf::Encode(T::NrbfClass(), &record, kSaveLibraryName, buffer);
        T out{};
        if (!host::nrbf::Decode(buffer, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PrioEncode(benchmark::State& s) {
    Encode(s, Prio());
}
void BM_PrioDecode(benchmark::State& s) {
    Decode(s, Prio());
}
void BM_PrioRoundTrip(benchmark::State& s) {
    RoundTrip(s, Prio());
}
void BM_SaveEncode(benchmark::State& s) {
    Encode(s, Save(static_cast<int>(s.range(0))));
}
void BM_SaveDecode(benchmark::State& s) {
    Decode(s, Save(static_cast<int>(s.range(0))));
}
void BM_SaveRoundTrip(benchmark::State& s) {
    RoundTrip(s, Save(static_cast<int>(s.range(0))));
}

BENCHMARK(BM_PrioEncode);
BENCHMARK(BM_PrioDecode);
BENCHMARK(BM_PrioRoundTrip);
// The argument is the length of each list, so 10 means 20 entries in all; 0 shows the cost of a
// save without entries.
BENCHMARK(BM_SaveEncode)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SaveDecode)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SaveRoundTrip)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
