// Cost of publishing a frame of input and routing its pointers through the
// interface: five fingers moving over a menu of buttons. The steady loop must not
// allocate (reported as allocs/frame).
#include <benchmark/benchmark.h>

#include "host/core/Core.h"
#include "host/input/InputFeed.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasScaler.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Image.h"
#include "host/ui/RectTransform.h"
#include "support/AllocCounter.h"

namespace {

using namespace host;

void BuildMenu(Engine& engine, int buttons) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = engine.CreateObject("Button", canvas->transform());
        auto* r = b->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = Vector2::zero();
        r->anchoredPosition = {float(40 * (i % 10)), float(60 * (i / 10))};
        r->sizeDelta = {35, 55};
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.AddListener([] {});
    }
}

void BM_InputFrame(benchmark::State& state) {
    Engine engine;
    BuildMenu(engine, static_cast<int>(state.range(0)));
    constexpr int kFingers = 5;
    for (int f = 0; f < kFingers; ++f) InputFeed::Touch(f, TouchPhase::Began, {10.0f * f, 10});
    engine.Step(1.0 / 60);
    long allocs = 0, frames = 0;
    float x = 0;
    for (auto _ : state) {
        x = x > 400 ? 0 : x + 3;
        allocs += CountAllocations([&] {
            for (int f = 0; f < kFingers; ++f)
                InputFeed::Touch(f, TouchPhase::Moved, {x + 10.0f * f, 10.0f + f});
            InputFeed::Key(KeyCode::W, frames % 2 == 0);
            engine.Step(1.0 / 60);
        });
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / double(frames));
}
BENCHMARK(BM_InputFrame)->Arg(10)->Arg(100);

// A desktop menu: the mouse moves every frame, so the button under it (hover) is
// looked up every frame, through a scaled canvas.
void BM_MouseHoverFrame(benchmark::State& state) {
    Engine engine;
    BuildMenu(engine, static_cast<int>(state.range(0)));
    GameObject::Find("Canvas")->AddComponent<CanvasScaler>();
    InputFeed::ScreenSize(1280, 720);
    engine.Step(1.0 / 60);
    long allocs = 0, frames = 0;
    float x = 0;
    for (auto _ : state) {
        x = x > 400 ? 0 : x + 3;
        allocs += CountAllocations([&] {
            InputFeed::MousePosition({x, 20.0f + float(frames % 7)});
            engine.Step(1.0 / 60);
        });
        ++frames;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / double(frames));
}
BENCHMARK(BM_MouseHoverFrame)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
