// The audio phase of a frame with 64 positional sources playing: moving speakers
// routed through mixer groups under a running snapshot transition, a turning
// listener. Reports what a steady frame allocates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/audio/AudioClip.h"
#include "host/audio/AudioListener.h"
#include "host/audio/AudioMixerGroup.h"
#include "host/audio/AudioMixerSnapshot.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "support/AllocCounter.h"
#ifdef DUNMOOR_BENCH_OPENAL
#include "host/backend/desktop/OpenAlOutput.h"
#endif

namespace {

// range(1): 1 plays through OpenAL Soft (its silent device) instead of headless.
void BM_AudioPhasePositional(benchmark::State& state) {
    host::Engine engine;
    const int n = static_cast<int>(state.range(0));
    if (state.range(1)) {
#ifdef DUNMOOR_BENCH_OPENAL
        // OpenAL Soft takes its driver choice from this variable, so it is set before the device
        // opens. The final 1 replaces a value already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        auto device = std::make_unique<host::desktop::OpenAlOutput>();
        std::string error;
        if (!device->Open(error)) return state.SkipWithError(error.c_str());
        // The move hands the device to the service, and the local pointer is empty from here on.
        engine.GetService<host::AudioService>().SetOutput(std::move(device));
#else
        // Reports the OpenAL run as an error here, so that headless figures can't pass for it.
        return state.SkipWithError("built without the desktop backend");
#endif
    }
    std::vector<float> samples(22050);
    // 22,050 samples at 22,050 a second make one second of mono sound. At 0.05 radians a sample
    // the tone is about 175 Hz.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * i);
    auto clip = host::AudioClip::FromSamples(std::move(samples), 1, 22050);
    clip->SetIdentity("bench/tone", "tone");
    auto* master = host::AudioMixerGroup::Create("bench/master", "Master", "Mix", "MasterVolume");
    auto* fx = host::AudioMixerGroup::Create("bench/fx", "Fx", "Mix", "FxVolume", master);
    auto* amb = host::AudioMixerGroup::Create("bench/amb", "Amb", "Mix", "AmbVolume", master);
    // The two snapshots mirror each other, so a transition moves the Fx and Amb volumes in
    // opposite directions by 10. Their keys must match the parameter names given to the groups
    // above.
    auto* snapA = host::AudioMixerSnapshot::Create("bench/a", "A", "Mix",
                                                   {{"FxVolume", -10}, {"AmbVolume", 0}});
    auto* snapB = host::AudioMixerSnapshot::Create("bench/b", "B", "Mix",
                                                   {{"FxVolume", 0}, {"AmbVolume", -10}});
    host::GameObject* ears = host::GameObject::Create("Ears");
    ears->AddComponent<host::AudioListener>();
    std::vector<host::Transform*> speakers;
    for (int i = 0; i < n; ++i) {
        auto* s = host::GameObject::Create("Speaker")->AddComponent<host::AudioSource>();
        s->SetLoop(true);
        s->SetSpatialBlend(1);
        s->SetClip(clip.get());
        // Odd sources go to Fx and even ones to Amb, which is 32 each for 64 sources.
        s->SetOutputAudioMixerGroup(i % 2 ? fx : amb);
        s->Play();
        speakers.push_back(s->transform());
    }
    engine.Step(1.0 / 60.0);
    auto& service = engine.GetService<host::AudioService>();
    long allocs = 0;
    long frame = 0;
    for (auto _ : state) {
        // What the rest of the frame would have done: things move, snapshots change.
        ++frame;
        // Frame 120 starts the move to snapA, 240 to snapB, 360 to snapA again. The first 119
        // iterations start none.
        if (frame % 120 == 0) (frame % 240 ? snapA : snapB)->TransitionTo(1.5f);
        const float t = static_cast<float>(frame) * 0.016f;
        ears->transform()->SetRotation(host::Quaternion::Euler(0, t * 20, 0));
        // Puts the speakers on a circle of radius 5 round the origin, one radian apart, all moving
        // as t grows.
        for (int i = 0; i < n; ++i)
            speakers[i]->SetPosition({std::cos(t + i) * 5, 0, std::sin(t + i) * 5});
        // Only the phase is inside the allocation count. The moves and transitions above are left
        // out of it, but they do add to the measured time.
        allocs += CountAllocations([&] { service.OnPhase(host::FramePhase::Audio); });
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AudioPhasePositional)->Args({64, 0})->Args({64, 1});

}  // namespace

BENCHMARK_MAIN();
