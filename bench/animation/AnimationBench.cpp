// Cost of the animation and audio phases of a frame, and what they allocate.
#include <benchmark/benchmark.h>

#include "host/animation/Animation.h"
#include "host/animation/AnimationService.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "host/reflect/TypeInfo.h"
#include "support/AllocCounter.h"

namespace {

// Fills an engine with n objects that play looping clips, steps it once so that first-frame work
// stays out of the figures, then calls one service's OnPhase directly in the timed loop instead of
// running whole frames. CountAllocations wraps each of those calls, and its sum over the
// iterations becomes allocs_per_frame. Listener gives the clip's event a method to reach, found by
// its registered name.
struct Listener : host::Component {
    int calls = 0;
    void Hit() { ++calls; }
};
HOST_COMPONENT(Listener) {
    // This name has to stay equal to the one in MakeClip's AddEvent, as the clip knows the method
    // only by that string.
    t.Message("Hit", &Listener::Hit);
}

// A looping door swing with a position bob on a child and an event every cycle.
host::AnimationClip* MakeClip() {
    auto* c = host::AnimationClip::Create("bench/swing", "Swing", 1.0f);
    c->SetWrapMode(host::AnimationWrapMode::Loop);
    c->AddCurve("", host::ClipProperty::LocalEulerY, host::AnimationCurve::Linear(0, 0, 1, 90));
    // The path must match the child's name in BM_AnimationPhase. The bob ends at the 0 it starts
    // from, so it loops without a jump, while the 0 to 90 swing snaps back.
    c->AddCurve("Leaf", host::ClipProperty::LocalPositionY,
                host::AnimationCurve({{0, 0}, {0.5f, 0.2f}, {1, 0}}));
    c->AddCurve("Leaf", host::ClipProperty::LocalScaleX, host::AnimationCurve::Linear(0, 1, 1, 2));
    c->AddEvent({0.5f, "Hit", {}});
    return c;
}

// The animation phase of one frame with N players each playing a looping clip.
void BM_AnimationPhase(benchmark::State& state) {
    host::Engine engine;
    // One clip serves all the players, so a larger n adds players and not curve data.
    host::AnimationClip* clip = MakeClip();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        host::GameObject* go = host::GameObject::Create("Door");
        engine.CreateObject("Leaf", go->transform());
        go->AddComponent<Listener>();
        go->AddComponent<host::Animation>()->SetClip(clip);
        go->GetComponent<host::Animation>()->Play();
    }
    engine.Step(1.0 / 60.0);
    auto& service = engine.GetService<host::AnimationService>();
    long allocs = 0;
    for (auto _ : state)
        allocs += CountAllocations([&] { service.OnPhase(host::FramePhase::Animation); });
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimationPhase)->Arg(100)->Arg(1000);

// The audio phase with N looping sources (headless output).
void BM_AudioPhase(benchmark::State& state) {
    host::Engine engine;
    auto* clip = host::AudioClip::Create("bench/loop.json", "loop", 2.0f);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* s = host::GameObject::Create("Speaker")->AddComponent<host::AudioSource>();
        // Without looping the two-second clip could run out, and later iterations would time
        // sources that no longer play.
        s->SetLoop(true);
        s->SetSpatialBlend(1);
        s->SetClip(clip);
        s->Play();
    }
    engine.Step(1.0 / 60.0);
    auto& service = engine.GetService<host::AudioService>();
    long allocs = 0;
    for (auto _ : state)
        allocs += CountAllocations([&] { service.OnPhase(host::FramePhase::Audio); });
    // Counting n items per iteration makes the reported rate one per source: 1,000 iterations with
    // 100 sources are 100,000 items.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioPhase)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
