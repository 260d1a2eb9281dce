// The enemy's two hot paths, with heap allocations per iteration (goal: none):
// one teleport attempt of 20 candidates, each snapped to the mesh and tested
// against the player's beam, and one physics step of the sight test with 200
// colliders inside the sight sphere.
#include <benchmark/benchmark.h>

#include <random>

#include "enemy/Voziruv.h"
#include "enemy/VoziruvHandler.h"
#include "enemy/VoziruvSearchHandler.h"
#include "flow/Game.h"
#include "host/core/Core.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/services/Random.h"
#include "player/PlayerHealth.h"
#include "player/PlayerSight.h"
#include "support/AllocCounter.h"
#include "triggers/ShockerHandler.h"

using namespace host;

namespace {

constexpr double kStep = 0.02;

/// Floor, player with sight (camera 1.6 up, looking along +z) and the enemy.
struct Level {
    Engine engine;
    GameObject* player = nullptr;
    GameObject* enemy = nullptr;
    PlayerSight* sight = nullptr;
    VoziruvSearchHandler* search = nullptr;

    Level() {
        Voziruv::ResetForNewRun();
        Random::InitState(3);
        NavigationService::Get().SetCacheDirectory("");
        GameObject* floor = GameObject::Create("Floor");
        floor->SetNavigationStatic(true);
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({120, 1, 120});
        NavigationService::Get().Rebuild();

        player = GameObject::Create("Player");
        player->SetTag("Player");
        Transform* t = player->transform();
        for (const char* n : {"NeckX", "NeckY", "Head", "Cam"})
            t = engine.CreateObject(n, t)->transform();
        player->transform()->GetChild(0)->SetLocalPosition({0, 1.6f, 0});
        auto* sphere = player->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(20);
        player->AddComponent<Rigidbody>();
        player->AddComponent<PlayerHealth>();
        sight = player->AddComponent<PlayerSight>();
        sight->SetSight(true);

        enemy = GameObject::Create("Voziruv");
        enemy->SetTag("Voziruvman");
        enemy->transform()->SetPosition({0, 0, 12});
        enemy->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
        enemy->AddComponent<VoziruvHandler>();
        search = enemy->AddComponent<VoziruvSearchHandler>();
        search->SetEnabled(false);  // the benchmark drives the attempts itself
        Game::player = player->transform();
        Game::voziruv = enemy->transform();
    }
    ~Level() { Voziruv::ResetForNewRun(); }
};

// Every candidate lies 10 to 14 ahead of the player: on the mesh, far enough, and in
// view, so all 20 are snapped and beam-tested and the attempt fails.
void BM_TeleportAttempt(benchmark::State& state) {
    Level level;
    level.engine.Step(kStep);
    const Vector3 centre{0, 0, 12};
    Vector3 point;
    long allocs = 0;
    for (auto _ : state) {
        allocs += CountAllocations([&] {
            benchmark::DoNotOptimize(
                level.search->RandomPoint(centre, 2, SpawnMode::OnSphere, point));
        });
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TeleportAttempt)->Unit(benchmark::kMicrosecond);

// 200 colliders inside the sight sphere: crates, 20 shock objects in view (already
// done, so each costs a beam test and a ray) and the enemy in full view (not at a
// mansion point, so each step runs his three-ray test to the end).
void BM_SightStep(benchmark::State& state) {
    Level level;
    Time::SetFixedDeltaTime(static_cast<float>(kStep));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> xz(-13.0f, 13.0f), y(0.5f, 3.0f);
    for (int i = 0; i < 199; ++i) {
        GameObject* c = GameObject::Create(i < 20 ? "Shocker" : "Crate");
        Vector3 at{xz(rng), y(rng), xz(rng)};
        if (i < 20) {
            c->SetTag("Shocker");
            at.z = 14 + 0.1f * static_cast<float>(i);
            at.x = 0.4f * static_cast<float>(i - 10);
        }
        c->transform()->SetPosition(at);
        c->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        if (i < 20) {
            auto* s = c->AddComponent<ShockerHandler>();
            s->dirChild = c->transform();
            s->shockDone = true;
        }
    }
    for (int i = 0; i < 110; ++i) level.engine.Step(kStep);  // past the first 2 seconds
    long allocs = 0;
    for (auto _ : state) {
        allocs += CountAllocations([&] { level.engine.Step(kStep); });
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SightStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
