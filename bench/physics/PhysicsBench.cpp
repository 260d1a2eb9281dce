// Ray casts in a large scene and physics steps with a crowded trigger, with the
// heap allocations per iteration (goal: none once the buffers have grown).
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

// Colliders of every kind scattered over a 200 x 200 area, a few units high.
void Scatter(int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> xz(-100.0f, 100.0f), y(0.0f, 4.0f), s(0.3f, 2.0f);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("c");
        go->transform()->SetPosition({xz(rng), y(rng), xz(rng)});
        go->transform()->SetEulerAngles({0, xz(rng), 0});
        switch (i % 3) {
            case 0: go->AddComponent<BoxCollider>()->SetSize({s(rng), s(rng), s(rng)}); break;
            case 1: go->AddComponent<SphereCollider>()->SetRadius(s(rng) * 0.5f); break;
            default: go->AddComponent<CapsuleCollider>()->SetRadius(s(rng) * 0.3f); break;
        }
    }
}

// Repetitions with the minimum as well: the machines are shared and noisy.
template <class B>
void Repeated(B* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_RaycastIn5000Colliders(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    Scatter(5000, rng);
    engine.GetService<PhysicsWorld>().Step();  // settles the scene load
    std::uniform_real_distribution<float> xz(-90.0f, 90.0f), dir(-1.0f, 1.0f);
    constexpr int kRays = 1024;
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kRays; ++i)
        rays.push_back({{xz(rng), 1.7f, xz(rng)}, {dir(rng), dir(rng) * 0.2f, dir(rng)}});
    RaycastHit hit;
    int hits = 0, i = 0;
    long before = bench_support::Allocations();
    for (auto _ : state) {
        auto& r = rays[static_cast<size_t>(i++ & (kRays - 1))];
        hits += Physics::Raycast(r.first, r.second, hit, static_cast<float>(state.range(0)));
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
// Argument: the ray's length; the player's view ray is 50 units long.
BENCHMARK(BM_RaycastIn5000Colliders)->Arg(50)->Arg(10)->Apply(Repeated);

// The player's view ray: one origin, the direction turning a little each frame.
void BM_ViewRayIn5000Colliders(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(7);
    Scatter(5000, rng);
    engine.GetService<PhysicsWorld>().Step();
    RaycastHit hit;
    int hits = 0;
    float yaw = 0;
    long before = bench_support::Allocations();
    for (auto _ : state) {
        yaw += 0.01f;
        hits += Physics::Raycast({0, 1.7f, 0}, {std::sin(yaw), -0.1f, std::cos(yaw)}, hit, 50.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewRayIn5000Colliders)->Apply(Repeated);

void BM_StepWith200CollidersInATrigger(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(11);
    Scatter(2000, rng);  // the rest of the level
    GameObject* player = GameObject::Create("player");
    player->transform()->SetPosition({0, 1, 0});
    player->AddComponent<Rigidbody>();
    auto* sight = player->AddComponent<SphereCollider>();
    sight->SetRadius(15.0f);
    sight->SetIsTrigger(true);
    std::uniform_real_distribution<float> in(-8.0f, 8.0f), xzMoving(-90.0f, 90.0f);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("inside");
        go->transform()->SetPosition({in(rng), in(rng)*0.3f, in(rng)});
        if (i % 2)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<CapsuleCollider>();
    }
    // Argument: how many other colliders of the level move every step (doors, enemies).
    std::vector<Transform*> moving;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("moving");
        go->transform()->SetPosition({xzMoving(rng), 1, xzMoving(rng)});
        go->AddComponent<BoxCollider>();
        moving.push_back(go->transform());
    }
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    world.Step();
    world.Step();
    float t = 0;
    long before = bench_support::Allocations();
    for (auto _ : state) {
        // The player walks a little every step, as it does in play.
        t += 0.01f;
        player->transform()->SetPosition({std::sin(t) * 0.5f, 1, 0});
        for (Transform* m : moving) m->Translate({std::sin(t) * 0.05f, 0, 0});
        world.Step();
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench_support::Allocations() - before),
                           benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(world.contactCount());
}
BENCHMARK(BM_StepWith200CollidersInATrigger)
    ->Arg(0)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
