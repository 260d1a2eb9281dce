// Bullet asked the same questions as our query tree, on the same colliders: its
// dynamic AABB tree (btDbvtBroadphase) finds the candidates, our exact shape tests
// decide, as the physics world would do if Bullet answered the queries.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "host/core/Core.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Physics.h"
#include "host/physics/PhysicsWorld.h"
#include "host/physics/SphereCollider.h"

using namespace host;

namespace {

// Times Bullet's dynamic tree on ray casts, sphere overlaps, box moves and world setup. The first
// three scatter colliders in a fresh engine, step the physics world once and then build the tree,
// since the index reads the colliders' synced shapes at that moment. During a query Bullet calls
// back for each box it reaches, and the callback runs the exact test on the shape whose index the
// proxy carries. The level's side grows with the square root of the count to keep the density
// equal: half a side is about 45 units for 1,000 colliders and 447 for 100,000.
float HalfSide(int count) {
    return 100.0f * std::sqrt(static_cast<float>(count) / 5000.0f);
}

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// The same scatter as ScaleBench.cpp.
std::vector<Collider*> Scatter(int count, std::mt19937& rng) {
    const float half = HalfSide(count);
    std::uniform_real_distribution<float> xz(-half, half), y(0.0f, 4.0f), s(0.3f, 2.0f),
        yaw(0.0f, 360.0f);
    std::vector<Collider*> out;
    // A rejected point adds nothing to the list, so the three kinds still take strict turns. A
    // count from 1 to about 100 would never finish: half the side is then at most 14.1, and even
    // the corners lie within 20 units of the origin.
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

// Bullet's broadphase over the colliders' synced shapes.
struct BulletIndex {
    // The dispatcher keeps a pointer to the config, so the config must be declared first; it is
    // then also destroyed last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::vector<WorldShape> shapes;

    explicit BulletIndex(const std::vector<Collider*>& colliders, PhysicsWorld& world) {
        // With deferred collision, adding or moving a proxy does not search the tree for overlaps
        // at once; that waits for calculateOverlappingPairs.
        broadphase.m_deferedcollide = true;
        shapes.reserve(colliders.size());
        for (Collider* c : colliders) shapes.push_back(world.SyncedShape(*c));
        for (size_t i = 0; i < shapes.size(); ++i) {
            Bounds b = shapes[i].bounds();
            // The client pointer carries the shape's index plus one, so shape 0 is not stored as
            // null; the callbacks subtract the one again. Group 1 with mask 0 matches nothing, so
            // the tree answers queries but keeps no overlapping pairs.
            broadphase.createProxy(ToBt(b.min()), ToBt(b.max()), 0, reinterpret_cast<void*>(i + 1),
                                   1, 0, &dispatcher);
        }
        broadphase.optimize();
    }
};

struct NearestRay : btBroadphaseRayCallback {
    const std::vector<WorldShape>* shapes;
    Vector3 origin, dir;
    float best;
    bool hit = false;
    // Called for each proxy whose box the ray meets, in no order of distance. Passing best as the
    // length limit makes every hit shorten the next exact test, so the nearest one is left at the
    // end.
    bool process(const btBroadphaseProxy* proxy) override {
        size_t i = reinterpret_cast<size_t>(proxy->m_clientObject) - 1;
        float t;
        Vector3 n;
        if (shapes::Raycast((*shapes)[i], origin, dir, best, t, n)) {
            best = t;
            hit = true;
            // Bullet's walk keeps its starting length: a nearer hit prunes nothing.
        }
        return true;
    }
};

struct SphereOverlap : btBroadphaseAabbCallback {
    const std::vector<WorldShape>* shapes;
    Vector3 center;
    float radius;
    long found = 0;
    // The tree only knows boxes, so a candidate near a corner of the query box can still lie
    // outside the sphere; only those passing the exact test count.
    bool process(const btBroadphaseProxy* proxy) override {
        size_t i = reinterpret_cast<size_t>(proxy->m_clientObject) - 1;
        if (shapes::OverlapSphere((*shapes)[i], center, radius)) ++found;
        return true;
    }
};

template <class B>
void Repeated(B* b) {
    b->Repetitions(3)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void Scales(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000);
}

void BM_BulletRaycast(benchmark::State& state) {
    Engine engine;
    // The seed and the order of the draws match BM_Raycast in ScaleBench.cpp, so both time the
    // same rays through the same colliders. Change them together.
    std::mt19937 rng(7);
    const int count = static_cast<int>(state.range(0));
    auto colliders = Scatter(count, rng);
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    world.Step();
    BulletIndex index(colliders, world);
    const float half = HalfSide(count) * 0.9f;
    std::uniform_real_distribution<float> xz(-half, half), dir(-1.0f, 1.0f);
    constexpr int kRays = 1024;
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < kRays; ++i)
        rays.push_back({{xz(rng), 1.7f, xz(rng)}, {dir(rng), dir(rng) * 0.2f, dir(rng)}});
    int hits = 0, i = 0;
    for (auto _ : state) {
        // The mask wraps the counter and needs a power of two: iteration 1024 uses ray 0 again.
        auto& r = rays[static_cast<size_t>(i++ & (kRays - 1))];
        NearestRay cb;
        cb.shapes = &index.shapes;
        cb.origin = r.first;
        cb.dir = r.second.normalized();
        cb.best = 50.0f;
        Vector3 to = cb.origin + cb.dir * 50.0f;
        btVector3 d = ToBt(cb.dir);
        // The tree's box test reads the inverse direction, signs and length from the callback, so
        // they must be filled in before rayTest. A zero component gets a huge inverse instead of a
        // division by zero.
        for (int k = 0; k < 3; ++k) cb.m_rayDirectionInverse[k] = d[k] == 0 ? 1e30f : 1 / d[k];
        cb.m_signs[0] = cb.m_rayDirectionInverse[0] < 0;
        cb.m_signs[1] = cb.m_rayDirectionInverse[1] < 0;
        cb.m_signs[2] = cb.m_rayDirectionInverse[2] < 0;
        // The direction has unit length, so this is a distance in world units, equal to the
        // starting value of best.
        cb.m_lambda_max = 50.0f;
        index.broadphase.rayTest(ToBt(cb.origin), ToBt(to), cb);
        hits += cb.hit;
        benchmark::DoNotOptimize(cb.best);
    }
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletRaycast)->Apply(Scales)->Apply(Repeated);

void BM_BulletOverlapSphere(benchmark::State& state) {
    Engine engine;
    // Same seed and draws as BM_OverlapSphere in ScaleBench.cpp, for the same reason as with the
    // rays.
    std::mt19937 rng(5);
    const int count = static_cast<int>(state.range(0));
    auto colliders = Scatter(count, rng);
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    world.Step();
    BulletIndex index(colliders, world);
    const float half = HalfSide(count) * 0.9f;
    std::uniform_real_distribution<float> xz(-half, half);
    constexpr int kQueries = 1024;
    std::vector<Vector3> at;
    for (int i = 0; i < kQueries; ++i) at.push_back({xz(rng), 1.0f, xz(rng)});
    long found = 0;
    int i = 0;
    for (auto _ : state) {
        SphereOverlap cb;
        cb.shapes = &index.shapes;
        cb.center = at[static_cast<size_t>(i++ & (kQueries - 1))];
        cb.radius = 5.0f;
        // The box around the sphere, 10 units on a side, which selects the candidates.
        Vector3 r{5.0f, 5.0f, 5.0f};
        index.broadphase.aabbTest(ToBt(cb.center - r), ToBt(cb.center + r), cb);
        found += cb.found;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BulletOverlapSphere)->Apply(Scales)->Apply(Repeated);

// Moving the boxes of the colliders that moved (here 200 of them, a little each
// step), as Bullet's broadphase would do every step if it owned the boxes.
void BM_BulletMove200(benchmark::State& state) {
    Engine engine;
    std::mt19937 rng(9);
    const int count = static_cast<int>(state.range(0));
    auto colliders = Scatter(count, rng);
    PhysicsWorld& world = engine.GetService<PhysicsWorld>();
    world.Step();
    BulletIndex index(colliders, world);
    std::vector<btBroadphaseProxy*> proxies;
    // createProxy hands out proxies in order; keep the first 200.
    btDbvtBroadphase& bp = index.broadphase;
    std::vector<btBroadphaseProxy*> all;
    struct Collect : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*>* out;
        bool process(const btBroadphaseProxy* p) override {
            out->push_back(const_cast<btBroadphaseProxy*>(p));
            return true;
        }
    } collect;
    collect.out = &all;
    // The box spans the whole level, so every proxy is collected. They are gathered before any is
    // moved because setAabb changes the tree being walked.
    bp.aabbTest(btVector3(-1e9f, -1e9f, -1e9f), btVector3(1e9f, 1e9f, 1e9f), collect);
    all.resize(std::min<size_t>(all.size(), 200));
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        float dx = std::sin(t) * 0.05f;
        for (btBroadphaseProxy* p : all) {
            size_t i = reinterpret_cast<size_t>(p->m_clientObject) - 1;
            // Each offset starts from the stored bounds, not from the last position, so the boxes
            // sway by at most 0.05 units and never drift away.
            Bounds b = index.shapes[i].bounds();
            b.center.x += dx;
            bp.setAabb(p, ToBt(b.min()), ToBt(b.max()), &index.dispatcher);
        }
        // Runs the pair search that deferred collision put off; with mask 0 it finds no pairs to
        // keep.
        bp.calculateOverlappingPairs(&index.dispatcher);
    }
}
BENCHMARK(BM_BulletMove200)->Apply(Scales)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

// What every process start paid for the mirror: Bullet's collision world set up.
void BM_BulletWorldSetup(benchmark::State& state) {
    for (auto _ : state) {
        // The world holds raw pointers to the other three, so it is made last and destroyed first.
        // The teardown falls inside the timed loop too.
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        auto world =
            std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), config.get());
        benchmark::DoNotOptimize(world.get());
    }
}
BENCHMARK(BM_BulletWorldSetup)->Unit(benchmark::kMillisecond)->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
