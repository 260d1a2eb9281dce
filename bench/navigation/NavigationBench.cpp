// Mesh building, SamplePosition and agent frames on a chapter-sized scene
// (a 100 x 100 ground with 50 walls and 10 doors), and cold builds of large
// levels of the same make-up. Goal: a 1000 x 1000 level in at most 10 s, and
// sampling in at most 2 us.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "host/core/Core.h"
#include "host/navigation/NavMesh.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/BoxCollider.h"
#include "support/AllocCounter.h"

namespace {

using namespace host;

void StaticBox(Vector3 center, Vector3 size, float yaw = 0) {
    GameObject* go = GameObject::Create("Static");
    go->transform()->SetPosition(center);
    go->transform()->SetEulerAngles({0, yaw, 0});
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetNavigationStatic(true);
}

// Walls on a 10 x 5 grid, every other one turned; every fifth has a door beside it.
void Chapter() {
    StaticBox({0, -0.5f, 0}, {100, 1, 100});
    for (int i = 0; i < 50; ++i) {
        const float x = -40.0f + 9.0f * static_cast<float>(i % 10);
        const float z = -36.0f + 18.0f * static_cast<float>(i / 10);
        StaticBox({x, 1.5f, z}, {0.3f, 3, 8}, (i % 2) ? 90.0f : 15.0f * static_cast<float>(i % 5));
        if (i % 5 == 0) {
            GameObject* door = GameObject::Create("Door");
            door->transform()->SetPosition({x + 2.5f, 1, z});
            door->AddComponent<NavMeshObstacle>()->SetSize({0.3f, 2, 1.4f});
        }
    }
}

// A square level of `size` metres: walls every 25 m, a door beside every fifth.
void Level(float size) {
    StaticBox({0, -0.5f, 0}, {size, 1, size});
    const int per = static_cast<int>(size / 25.0f);
    for (int i = 0; i < per * per; ++i) {
        const float x = -size / 2 + 12.5f + 25.0f * static_cast<float>(i % per);
        const float z = -size / 2 + 12.5f + 25.0f * static_cast<float>(i / per);
        StaticBox({x, 1.5f, z}, {0.3f, 3, 12}, (i % 2) ? 90.0f : 15.0f * static_cast<float>(i % 5));
        if (i % 5 == 0) {
            GameObject* door = GameObject::Create("Door");
            door->transform()->SetPosition({x + 2.5f, 1, z});
            door->AddComponent<NavMeshObstacle>()->SetSize({0.3f, 2, 1.4f});
        }
    }
}

NavigationService& Nav(const std::string& cacheDir = "") {
    NavigationService& nav = NavigationService::Get();
    nav.SetCacheDirectory(cacheDir);
    return nav;
}

void BM_BuildChapterMesh(benchmark::State& state) {
    Engine engine;
    Chapter();
    NavigationService& nav = Nav();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
    state.counters["build_ms"] = nav.lastBuild().milliseconds;
    state.counters["tiles"] = nav.lastBuild().tileCount;
}
BENCHMARK(BM_BuildChapterMesh)->Unit(benchmark::kMillisecond);

// Cold builds (no cache) of large levels; the argument is the edge in metres.
void BM_BuildLargeLevelMesh(benchmark::State& state) {
    Engine engine;
    Level(static_cast<float>(state.range(0)));
    NavigationService& nav = Nav();
    bool ok = false;
    for (auto _ : state) ok = nav.Rebuild();
    state.counters["build_ms"] = nav.lastBuild().milliseconds;
    state.counters["built"] = ok;
    state.counters["tiles"] = nav.lastBuild().tileCount;
    if (!ok) state.SetLabel(nav.lastBuild().error);
}
BENCHMARK(BM_BuildLargeLevelMesh)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_LoadChapterMeshFromCache(benchmark::State& state) {
    Engine engine;
    Chapter();
    const std::string dir = (std::filesystem::temp_directory_path() / "dunmoor-navbench").string();
    NavigationService& nav = Nav(dir);
    nav.Rebuild();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
    state.counters["from_cache"] = nav.lastBuild().fromCache;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadChapterMeshFromCache)->Unit(benchmark::kMillisecond);

// The enemy's spawn snapping: points all over the chapter, 5 units of search.
void BM_SamplePosition(benchmark::State& state) {
    Engine engine;
    Chapter();
    Nav().Rebuild();
    std::vector<Vector3> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back({std::fmod(i * 37.7f, 96.0f) - 48, std::fmod(i * 1.3f, 3.0f),
                          std::fmod(i * 53.1f, 96.0f) - 48});
    size_t i = 0, found = 0;
    long allocs = 0;
    for (auto _ : state) {
        NavMeshHit hit;
        allocs += CountAllocations([&] {
            found += NavMesh::SamplePosition(points[i++ & 1023], hit, 5.0f, NavMesh::AllAreas);
        });
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.counters["allocs"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// The same on a 1000 x 1000 level of 100 tiles.
void BM_SamplePositionLargeLevel(benchmark::State& state) {
    Engine engine;
    Level(1000);
    Nav().Rebuild();
    std::vector<Vector3> points;
    for (int i = 0; i < 1024; ++i)
        points.push_back({std::fmod(i * 377.7f, 990.0f) - 495, std::fmod(i * 1.3f, 3.0f),
                          std::fmod(i * 531.1f, 990.0f) - 495});
    size_t i = 0, found = 0;
    for (auto _ : state) {
        NavMeshHit hit;
        found += NavMesh::SamplePosition(points[i++ & 1023], hit, 5.0f, NavMesh::AllAreas);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SamplePositionLargeLevel)->Unit(benchmark::kMicrosecond);

// A path from corner to corner of the 1000 x 1000 level; "complete" is 0 when
// the search ran out of nodes or polygons and the path stops short.
void BM_PathAcrossLargeLevel(benchmark::State& state) {
    Engine engine;
    Level(1000);
    Nav().Rebuild();
    NavMeshPath path;
    for (auto _ : state)
        NavMesh::CalculatePath({-490, 0, -490}, {490, 0, 490}, NavMesh::AllAreas, path);
    state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete;
    state.counters["corners"] = static_cast<double>(path.corners.size());
    const Vector3 end = path.corners.empty() ? Vector3{} : path.corners.back();
    state.counters["end_distance"] = Vector3::Distance(end, {490, 0, 490});
}
BENCHMARK(BM_PathAcrossLargeLevel)->Unit(benchmark::kMicrosecond);

// One agent's frame as the player walks: the same destination set, then the move.
void BM_AgentFrame(benchmark::State& state) {
    Engine engine;
    Chapter();
    NavigationService& nav = Nav();
    nav.Rebuild();
    GameObject* go = GameObject::Create("Player");
    go->transform()->SetPosition({-44, 0, -44});
    auto* agent = go->AddComponent<NavMeshAgent>();
    const Vector3 a{-44, 0, -44}, b{44, 0, 44};
    Vector3 target = b;
    agent->SetDestination(target);
    agent->Tick(nav, 1.0f / 60);
    long allocs = 0;
    int replans = 0;
    for (auto _ : state) {
        allocs += CountAllocations([&] {
            agent->SetDestination(target);
            agent->Tick(nav, 1.0f / 60);
        });
        if (!agent->hasPath()) {  // arrived: turn round (outside the count of steady frames)
            state.PauseTiming();
            target = (target == b) ? a : b;
            ++replans;
            agent->SetDestination(target);
            agent->Tick(nav, 1.0f / 60);
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["turns"] = replans;
}
BENCHMARK(BM_AgentFrame)->Unit(benchmark::kMicrosecond);

// A frame with a new destination across the chapter: planning included.
void BM_AgentFrameWithNewPath(benchmark::State& state) {
    Engine engine;
    Chapter();
    NavigationService& nav = Nav();
    nav.Rebuild();
    GameObject* go = GameObject::Create("Player");
    go->transform()->SetPosition({-44, 0, -44});
    auto* agent = go->AddComponent<NavMeshAgent>();
    long allocs = 0;
    int i = 0;
    for (auto _ : state) {
        const Vector3 target = (i++ & 1) ? Vector3{44, 0, 44} : Vector3{44, 0, -44};
        allocs += CountAllocations([&] {
            agent->SetDestination(target);
            agent->Tick(nav, 1.0f / 60);
        });
    }
    state.counters["allocs"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AgentFrameWithNewPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
