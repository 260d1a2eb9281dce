// One frame of the player in touch mode: controller, navigation agent and both
// sticks, with both fingers held (walking in a circle over Chapter3's ground).
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "host/core/AssetCache.h"
#include "host/core/Core.h"
#include "host/input/InputFeed.h"
#include "host/scenefile/SceneFiles.h"
#include "host/ui/Text.h"
#include "player/PlayerController.h"
#include "studio/input/FollowableJoystick.h"
#include "studio/input/InputDampening.h"
#include "studio/input/UIDebugJoystickRef.h"
#include "support/AllocCounter.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Chapter3's ground, walls, player and sticks;
/// optionally without the event system (its pointer hit tests are the interface's cost).
bool LoadWalkingWorld(std::string& error, bool withEventSystem = true) {
    host::AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    std::ifstream in(std::string(DUNMOOR_CONTENT_DIR) + "/scenes/Chapter3.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false);
    if (scene.is_discarded()) {
        error = "Chapter3.json does not parse";
        return false;
    }
    // Only the walkable geometry, the player and the controls: the level's other
    // objects (handler, enemy, scares) have their own benchmarks.
    nlohmann::json kept = nlohmann::json::array();
    for (auto& o : scene["objects"]) {
        const std::string name = o.value("name", "");
        const bool controls = name == "InputManager" || name == "VirtualController" ||
                              (withEventSystem && name == "EventSystem");
        if (o.value("navigationStatic", false) || o.value("prefab", "") == "prefabs/Player.json" ||
            controls)
            kept.push_back(o);
    }
    scene["objects"] = kept;
    return host::scenefile::LoadObjectsFromText(scene.dump(), DUNMOOR_CONTENT_DIR, error);
}

void HoldBothSticks(host::Engine& engine) {
    using host::InputFeed;
    using host::TouchPhase;
    InputFeed::Touch(0, TouchPhase::Began, {400, 400});
    InputFeed::Touch(1, TouchPhase::Began, {1500, 400});
    engine.Step(kFrame);
    InputFeed::Touch(0, TouchPhase::Moved, {400, 508});   // full forward
    InputFeed::Touch(1, TouchPhase::Moved, {1540, 400});  // a gentle turn
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
}

void BM_PlayerFrame(benchmark::State& state) {
    host::Engine engine;
    std::string error;
    if (!LoadWalkingWorld(error, state.range(0) != 0)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PlayerController* pc = host::FindObjectOfType<PlayerController>();
    pc->hardRemoteC = pc->remoteControll = pc->virtualControl = true;
    engine.Step(kFrame);  // start-up
    HoldBothSticks(engine);
    if (pc->GetAxis(1) != 1 || pc->GetAxis(2) == 0) {
        state.SkipWithError("the sticks do not drive the player");
        return;
    }
    long allocs = 0;
    for (auto _ : state) allocs += CountAllocations([&] { engine.Step(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayerFrame)->ArgName("eventSystem")->Arg(1)->Arg(0);

// The controller's and the sticks' own per-frame work, without the engine around it.
void BM_ControllerAndSticksUpdate(benchmark::State& state) {
    host::Engine engine;
    std::string error;
    if (!LoadWalkingWorld(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PlayerController* pc = host::FindObjectOfType<PlayerController>();
    pc->hardRemoteC = pc->remoteControll = pc->virtualControl = true;
    engine.Step(kFrame);
    HoldBothSticks(engine);
    auto* left = pc->leftControl;
    auto* right = pc->rightControl->joystick;
    long allocs = 0;
    for (auto _ : state) {
        allocs += CountAllocations([&] {
            left->Update();
            right->Update();
            pc->Update();
        });
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllerAndSticksUpdate);

// A stick whose picture is the text variant, with the finger moving every frame:
// the two numbers are rewritten each frame without touching the heap.
void BM_DebugStickPicture(benchmark::State& state) {
    using Kestrune::InputSystem::FollowableJoystick;
    using Kestrune::InputSystem::UIDebugRepresentation::UIDebugJoystickRef;
    host::Engine engine;
    auto* hori = host::GameObject::Create("H")->AddComponent<host::Text>();
    auto* verti = host::GameObject::Create("V")->AddComponent<host::Text>();
    auto* picture = host::GameObject::Create("Picture")->AddComponent<UIDebugJoystickRef>();
    picture->horiText = hori;
    picture->vertiText = verti;
    auto* stick = host::GameObject::Create("Stick")->AddComponent<FollowableJoystick>();
    stick->uiReference = picture;
    host::InputFeed::Touch(0, host::TouchPhase::Began, {400, 400});
    engine.Step(kFrame);
    long allocs = 0;
    int i = 0;
    for (auto _ : state) {
        const float x = 400 + static_cast<float>(30 + (i++ % 70));
        allocs += CountAllocations([&] {
            host::InputFeed::Touch(0, host::TouchPhase::Moved, {x, 433.3f});
            engine.Step(kFrame);
        });
    }
    if (hori->text().empty()) state.SkipWithError("the picture shows nothing");
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DebugStickPicture);

}  // namespace

BENCHMARK_MAIN();
