// One frame of the player looking at an interactable in a level with 200 of them:
// the view ray, the use check of the object looked at (a locked door refused every
// frame, or a used one), the level's state machine and the rest of the engine frame.
#include <benchmark/benchmark.h>

#include <string>

#include "flow/GameHandler.h"
#include "flow/NormalState.h"
#include "flow/StartState.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/BoxCollider.h"
#include "host/services/Camera.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "support/AllocCounter.h"

namespace {

using namespace host;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kInteractables = 200;

GameObject* Child(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    return go;
}

/// Ground, a player in touch mode standing still, a level handler, and a grid of
/// doors; the first one stands 3 units ahead of the player's view.
Interaction* BuildLevel(Engine& engine, bool used) {
    engine.BeginBatch();
    GameObject* ground = GameObject::Create("Ground");
    ground->SetNavigationStatic(true);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->transform()->SetPosition({0, 2, 0});
    player->AddComponent<NavMeshAgent>()->baseOffset = 2;
    player->AddComponent<PlayerHealth>();
    auto* pc = player->AddComponent<PlayerController>();
    pc->hardRemoteC = pc->remoteControll = true;
    Transform* neckX = Child("NeckX", player->transform())->transform();
    Transform* neckY = Child("NeckY", neckX)->transform();
    Transform* cam = Child("Cam", Child("Head", neckY)->transform())->transform();
    cam->gameObject()->SetTag("MainCamera");
    cam->gameObject()->AddComponent<Camera>();
    pc->neckX = neckX;
    pc->neckY = neckY;
    GameObject* h = GameObject::Create("LevelHandler");
    h->SetTag("Gamehandler");
    auto* handler = h->AddComponent<GameHandler>();
    h->AddComponent<StartState>();
    h->AddComponent<NormalState>();
    h->AddComponent<InteractState>();
    Interaction* ahead = nullptr;
    for (int i = 0; i < kInteractables; ++i) {
        GameObject* door = GameObject::Create("Door" + std::to_string(i));
        // Row 0 holds the one looked at; the others fill a grid to the sides and behind.
        const float x = i == 0 ? 0.0f : static_cast<float>((i % 20) * 3 - 30);
        const float z = i == 0 ? 3.0f : static_cast<float>(-6 - (i / 20) * 3);
        door->transform()->SetPosition({x, 1.5f, z});
        door->AddComponent<BoxCollider>()->SetSize({1.4f, 4, 0.3f});
        door->AddComponent<AudioSource>();
        auto* ia = door->AddComponent<Interaction>();
        ia->interactType = InteractionType::Animation;
        ia->activeAtStoryState = StoryStates::None;
        ia->keyValue.keyState = KeyState::NeedKey;
        ia->interactDone = used;
        handler->iActLib.push_back(ia);
        if (i == 0) ahead = ia;
    }
    engine.EndBatch();
    return ahead;
}

void BM_LookingAtAnInteractable(benchmark::State& state) {
    Engine engine;
    const bool used = state.range(0) != 0;
    Interaction* ahead = BuildLevel(engine, used);
    int refusals = 0;
    int c =
        Interaction::interacted.Connect([&](const Interaction&, InteractOutcome o, const char*) {
            refusals += o == InteractOutcome::Refused;
        });
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    Interaction::interacted.Disconnect(c);
    if (refusals == 0 || ahead->interactDone != used) {
        state.SkipWithError("the player does not look at the door");
        return;
    }
    long allocs = 0;
    for (auto _ : state) allocs += CountAllocations([&] { engine.Step(kFrame); });
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LookingAtAnInteractable)->ArgName("used")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
