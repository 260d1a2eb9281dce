// The desktop renderer's CPU side of one frame on a chapter-sized world of 5,000
// mesh renderers and 50 lights (plus the lantern with its shadow): culling, light
// assignment, sorting, the shadow casters and the collider boxes. Goal: at most 2 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "host/backend/desktop/FramePrep.h"
#include "host/core/AssetCache.h"
#include "host/core/Core.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Light.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "host/services/Camera.h"

namespace {

using namespace host;

// Holds the engine together with a plain pointer to its main camera. The pointer refers to a
// component that lives in `engine`, so it is only good for as long as this World is.
struct World {
    Engine engine;
    Camera* camera = nullptr;

    World(int objects, int lights) {
        AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
        std::string error;
        Mesh* pine = AssetCache::Get().Load<Mesh>("Mesh", "meshes/pine.gltf", error);
        Mesh* cube = AssetCache::Get().Load<Mesh>("Mesh", "meshes/cube.gltf", error);
        Material* mats[3] = {
            AssetCache::Get().Load<Material>("Material", "materials/Needles.json", error),
            AssetCache::Get().Load<Material>("Material", "materials/Bark.json", error),
            AssetCache::Get().Load<Material>("Material", "materials/Stone.json", error)};
        // The fixed seed gives the same layout on every run. Objects and lamps draw from this one
        // sequence, so an extra draw anywhere shifts everything placed after it.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-100.0f, 100.0f), turn(0.0f, 360.0f);
        for (int i = 0; i < objects; ++i) {
            GameObject* go = engine.CreateObject("Thing" + std::to_string(i));
            go->transform()->SetPosition({pos(rng), 0, pos(rng)});
            go->transform()->SetEulerAngles({0, turn(rng), 0});
            auto* r = go->AddComponent<MeshRenderer>();
            // Multiples of 4 are cubes, the rest pines: 1,250 and 3,750 of 5,000. The material
            // goes by i % 3, so all 12 pairings of mesh and material come up in every 12 objects.
            r->mesh = i % 4 ? pine : cube;
            r->sharedMaterial = mats[i % 3];
            if (i % 10 == 0) go->AddComponent<BoxCollider>();  // bodies do not draw twice
        }
        for (int i = 0; i < lights; ++i) {
            GameObject* go = engine.CreateObject("Lamp" + std::to_string(i));
            go->transform()->SetPosition({pos(rng), 2.5f, pos(rng)});
            auto* l = go->AddComponent<Light>();
            l->type = LightType::Point;
            l->range = 12;
        }
        // A few boxes of the level without meshes (walls, doors).
        for (int i = 0; i < 40; ++i)
            engine.CreateObject("Wall" + std::to_string(i))->AddComponent<BoxCollider>();
        GameObject* player = engine.CreateObject("Cam");
        player->SetTag("MainCamera");
        player->transform()->SetPosition({0, 1.7f, -60});
        camera = player->AddComponent<Camera>();
        camera->farClipPlane = 150;
        // A child of the camera's object, so the spot light turns along when the benchmark turns
        // the camera.
        GameObject* lantern = engine.CreateObject("Lantern", player->transform());
        auto* l = lantern->AddComponent<Light>();
        l->type = LightType::Spot;
        l->range = 16;
        l->spotAngle = 62;
        l->shadows = LightShadows::Soft;
        // The engine's first step runs here, while the world is being built, and so stays out of
        // the measured time.
        engine.Step(1.0 / 60.0);
    }
};

void BM_RendererCpuFrame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // One FramePrep serves all iterations, so whatever storage it keeps is carried from frame to
    // frame.
    desktop::FramePrep frame;
    float yaw = 0;
    for (auto _ : state) {
        // Turning on the spot: a different slice of the world every frame.
        yaw += 3.0f;
        // Only the camera moves inside the loop; the engine is not stepped again. At 3 an
        // iteration, 120 iterations make a full turn.
        world.camera->transform()->SetEulerAngles({5, yaw, 0});
        frame.Prepare(world.engine, *world.camera, 1280, 720);
        benchmark::DoNotOptimize(frame.drawList.items().data());
    }
    // These counters describe the last frame alone, so they depend on where the turn stopped: 100
    // iterations end at a yaw of 300.
    state.counters["drawn"] = static_cast<double>(frame.drawList.items().size());
    state.counters["lights"] = static_cast<double>(frame.drawList.lights().size());
    state.counters["casters"] = static_cast<double>(frame.casters.size());
}
BENCHMARK(BM_RendererCpuFrame)->Args({5000, 50})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
