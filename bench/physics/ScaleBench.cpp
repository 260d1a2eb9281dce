// The physics world at the sizes of small and large levels (1,000, 10,000 and
// 100,000 colliders at the same density): loading the colliders plus the first
// frame, a steady step with 200 colliders inside the player's trigger, and the
// queries (rays and overlap spheres).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "host/core/Core.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "support/AllocCounter.h"

using namespace host;

namespace {

// Half the side of a level of `count` colliders: 5,000 colliders on 200 x 200.
float HalfSide(int count) {
    return 100.0f * std::sqrt(static_cast<float>(count) / 5000.0f);
}

// Static colliders of every kind, a few units high, none within 20 units of the
// origin (where the player stands), so that the player's trigger holds the same
// colliders at every level size.
std::vector<Collider*> Scatter(int count, std::mt19937& rng) {
    const float half = HalfSide(count);
    std::uniform_real_distribution<float> xz(-half, half), y(0.0f, 4.0f), s(0.3f, 2.0f),
        yaw(0.0f, 360.0f);
    std::vector<Collider*> out;
    out.reserve(static_cast<size_t>(count));
    while (static_cast<int>(out.size()) < count) {
        Vector3 p{xz(rng), y(rng), xz(rng)};
        if (p.x * p.x + p.z * p.z < 400.0f) continue;
        GameObject* go = GameObject::Create("c");
        go->transform()->SetPosition(p);
        go->transform()->SetEulerAngles({0, yaw(rng), 0});
        switch (out.size() % 3) {
            case 0: {
                auto* b = go->AddComponent<BoxCollider>();
                b->SetSize({s(rng), s(rng), s(rng)});
                out.push_back(b);
                break;
            }
            case 1: {
                auto* c = go->AddComponent<SphereCollider>();
                c->SetRadius(s(rng) * 0.5f);
                out.push_back(c);
                break;
            }
            default: {
                auto* c = go->AddComponent<CapsuleCollider>();
                c->SetRadius(s(rng) * 0.3f);
                out.push_back(c);
                break;
            }
        }
    }
    return out;
}

// The player with its trigger sphere and 200 colliders inside it.
Transform* PlacePlayer(std::mt19937& rng) {
    GameObject* player = GameObject::Create("player");
    player->transform()->SetPosition({0, 1, 0});
    player->AddComponent<Rigidbody>();
    auto* sight = player->AddComponent<SphereCollider>();
    sight->SetRadius(15.0f);
    sight->SetIsTrigger(true);
    std::uniform_real_distribution<float> in(-8.0f, 8.0f);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("inside");
        go->transform()->SetPosition({in(rng), in(rng)*0.3f, in(rng)});
        if (i % 2)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<CapsuleCollider>();
    }
    return player->transform();
}

template <class B>
void Repeated(B* b) {
    b->Repetitions(3)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void Scales(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000);
}

void CountAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
}

// A level's colliders made one by one (as a scene load does), then its first frame.
void BM_LoadAndFirstFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            std::mt19937 rng(3);
            state.ResumeTiming();
            Scatter(count, rng);
            engine.Step(1.0 / 60.0);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["colliders/s"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadAndFirstFrame)
    ->Apply(Scales)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(Repeated);

// The goal: a step costs what moved, not what the level holds. The player walks a
// little every step; 200 colliders stay inside its trigger.
void BM_StepWith200InTrigger(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(11);
    Scatter(static_cast<int>(state.range(0)), rng);
    Transform* player = PlacePlayer(rng);
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    world.Step();
    world.Step();
    float t = 0;
    long before = bench_support::Allocations();
    for (auto _ : state) {
        t += 0.01f;
        player->SetPosition({std::sin(t) * 0.5f, 1, 0});
        world.Step();
    }
    CountAllocations(state, before);
    state.counters["contacts"] = static_cast<double>(world.contactCount());
}
BENCHMARK(BM_StepWith200InTrigger)->Apply(Scales)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// Rays of 50 units (the player's view ray) from random points of the level.
void BM_Raycast(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    const int count = static_cast<int>(state.range(0));
    Scatter(count, rng);
    engine.GetService<PhysicsWorld>().Step();
    const float half = HalfSide(count) * 0.9f;
    std::uniform_real_distribution<float> xz(-half, half), dir(-1.0f, 1.0f);
    constexpr int kRays = 1024;
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kRays; ++i)
        rays.push_back({{xz(rng), 1.7f, xz(rng)}, {dir(rng), dir(rng) * 0.2f, dir(rng)}});
    RaycastHit hit;
    int hits = 0, i = 0;
    long before = bench_support::Allocations();
    for (auto _ : state) {
        auto& r = rays[static_cast<size_t>(i++ & (kRays - 1))];
        hits += Physics::Raycast(r.first, r.second, hit, 50.0f);
        benchmark::DoNotOptimize(hit);
    }
    CountAllocations(state, before);
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast)->Apply(Scales)->Apply(Repeated);

// Overlap spheres of 5 units (a sight sphere, a scare's search) at random points.
void BM_OverlapSphere(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(5);
    const int count = static_cast<int>(state.range(0));
    Scatter(count, rng);
    engine.GetService<PhysicsWorld>().Step();
    const float half = HalfSide(count) * 0.9f;
    std::uniform_real_distribution<float> xz(-half, half);
    constexpr int kQueries = 1024;
    std::vector<Vector3> at;
    for (int i = 0; i < kQueries; ++i) at.push_back({xz(rng), 1.0f, xz(rng)});
    std::vector<Collider*> out;
    out.reserve(256);
    long found = 0;
    int i = 0;
    long before = bench_support::Allocations();
    for (auto _ : state) {
        found += Physics::OverlapSphereNonAlloc(at[static_cast<size_t>(i++ & (kQueries - 1))], 5.0f,
                                                out);
    }
    CountAllocations(state, before);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Apply(Scales)->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
