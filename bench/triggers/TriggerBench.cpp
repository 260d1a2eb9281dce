// One physics step of a chapter with 100 trigger volumes while the player walks
// through them: the contacts of his body and of his sight sphere, the triggers'
// activation tests and the sight's ray tests of the ray triggers, with the heap
// allocations per step (goal: none in steady steps, at most 100 us a step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "flow/GameHandler.h"
#include "host/core/AssetCache.h"
#include "host/core/Core.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/PhysicsWorld.h"
#include "host/scenefile/SceneFiles.h"
#include "support/AllocCounter.h"
#include "triggers/TriggerScript.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Chapter3's ground and walls, the player and his controls, without the level's other
/// objects.
bool LoadChapterGround(std::string& error) {
    host::AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    std::ifstream in(std::string(DUNMOOR_CONTENT_DIR) + "/scenes/Chapter3.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false);
    if (scene.is_discarded()) {
        error = "Chapter3.json does not parse";
        return false;
    }
    nlohmann::json kept = nlohmann::json::array();
    for (auto& o : scene["objects"]) {
        const std::string name = o.value("name", "");
        const bool controls = name == "InputManager" || name == "VirtualController";
        if (o.value("navigationStatic", false) || o.value("prefab", "") == "prefabs/Player.json" ||
            controls)
            kept.push_back(o);
    }
    scene["objects"] = kept;
    return host::scenefile::LoadObjectsFromText(scene.dump(), DUNMOOR_CONTENT_DIR, error);
}

/// 100 volumes on a 10 x 10 grid, 2.5 apart, in the states a walked-through level
/// leaves them in: waiting for a later story state, fired and restored, and armed
/// ones that keep ignoring activations or failing their chance; every fourth is a
/// ray trigger, looked at through the sight test.
std::vector<TriggerScript*> PlaceTriggers() {
    std::vector<TriggerScript*> counting;
    for (int i = 0; i < 100; ++i) {
        host::GameObject* go = host::GameObject::Create("Trigger" + std::to_string(i));
        go->transform()->SetPosition(
            {-11.25f + 2.5f * static_cast<float>(i % 10), 1, -11.25f + 2.5f * (i / 10)});
        auto* box = go->AddComponent<host::BoxCollider>();
        box->SetSize({1.5f, 2, 1.5f});
        box->SetIsTrigger(true);
        auto* t = go->AddComponent<TriggerScript>();
        t->triggerEffect = TriggerEffect::Audio;
        // Ignores (and counts) every activation for the whole run.
        auto ignoring = [&] {
            t->activateAfter = 1 << 30;
            counting.push_back(t);
        };
        switch ((i / 10 * 3 + i % 10) % 8) {  // every row and column has each kind
            case 0:
            case 4: t->activeAtStoryState = StoryStates::HouseFive; break;
            case 1:
            case 5: t->triggerIsDone = true; break;
            case 2:
            case 6:
                t->triggerType = TriggerType::RayTrigger;
                ignoring();
                break;
            case 3: t->chanceToTrigger = 0; break;
            default: ignoring(); break;
        }
    }
    return counting;
}

template <class B>
void Repeated(B* b) {
    b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_StepWith100TriggersWalkedThrough(benchmark::State& state) {
    host::Engine engine;
    std::string error;
    if (!LoadChapterGround(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::GameObject* handler = host::GameObject::Create("LevelHandler");
    handler->SetTag("Gamehandler");
    handler->AddComponent<GameHandler>();
    const std::vector<TriggerScript*> counting = PlaceTriggers();
    host::Transform* player = host::GameObject::FindWithTag("Player")->transform();
    // Past the sight's quiet first seconds, so the ray triggers are tested too.
    for (int i = 0; i < 150; ++i) engine.Step(kFrame);
    host::PhysicsWorld& world = engine.GetService<host::PhysicsWorld>();
    // He walks at 2 units a second up and down one column of the grid, looking along
    // it, and enters a volume about every second.
    float t = 0;
    auto walk = [&] {
        t += host::Time::fixedDeltaTime();
        const float z = 13 * std::sin(t * 2 / 13);
        player->SetPosition({1.25f + 0.3f * std::sin(t), 2, z});
    };
    for (int i = 0; i < 5000; ++i) {  // two walks up and down: every buffer has grown
        walk();
        world.Step();
    }
    auto activations = [&] {
        long n = 0;
        for (TriggerScript* c : counting) n += c->activateAfterCounter;
        return n;
    };
    const long tested = activations();
    // Counted around the step alone: the benchmark's own loop may allocate.
    long allocs = 0;
    for (auto _ : state) {
        walk();
        const long before = bench_support::Allocations();
        world.Step();
        allocs += bench_support::Allocations() - before;
    }
    state.counters["counted tests/step"] = benchmark::Counter(
        static_cast<double>(activations() - tested), benchmark::Counter::kAvgIterations);
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["contacts"] = static_cast<double>(world.contactCount());
}
BENCHMARK(BM_StepWith100TriggersWalkedThrough)->Unit(benchmark::kMicrosecond)->Apply(Repeated);

}  // namespace

BENCHMARK_MAIN();
