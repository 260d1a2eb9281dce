// The generated meshes and materials load in the game, and the ones the chapters place
// by convention have the size, origin and facing the scenes are built around.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/core/AssetCache.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "host/scenefile/SceneFiles.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

const std::filesystem::path kContent(DUNMOOR_CONTENT_DIR);

std::unique_ptr<Mesh> Load(const std::string& name) {
    std::string error;
    auto mesh = LoadGltfMesh((kContent / "meshes" / (name + ".gltf")).string(), error);
    EXPECT_NE(mesh, nullptr) << name << ": " << error;
    return mesh;
}

TEST(ShippedArtTest, EveryMeshAndMaterialLoads) {
    int meshes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "meshes")) {
        if (entry.path().extension() != ".gltf") continue;
        SCOPED_TRACE(entry.path().string());
        auto mesh = Load(entry.path().stem().string());
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(mesh->indices.empty());
        for (const MeshVertexData& v : mesh->vertices) {
            const float len =
                v.normal.x * v.normal.x + v.normal.y * v.normal.y + v.normal.z * v.normal.z;
            ASSERT_NEAR(len, 1.0f, 0.01f) << "normals are unit length";
        }
        ++meshes;
    }
    EXPECT_GE(meshes, 40);
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "materials")) {
        SCOPED_TRACE(entry.path().string());
        std::string error;
        auto material = LoadMaterial(entry.path().string(), error);
        ASSERT_NE(material, nullptr) << error;
        for (const auto& [slot, path] : material->textures())
            EXPECT_TRUE(std::filesystem::exists(kContent / path)) << slot << " " << path;
    }
}

// Bounds the scenes rely on: (min x, min y, min z) to (max x, max y, max z), within 5 cm.
TEST(ShippedArtTest, PlacedMeshesKeepTheirOriginsAndSizes) {
    struct Case {
        const char* name;
        float lo[3], hi[3];
        float tolerance;
    };
    const Case cases[] = {
        // Hinged at the origin, the leaf along +X, 2.1 m tall, thin in Z.
        {"door", {0, 0, -0.05f}, {1, 2.1f, 0.05f}, 0.05f},
        // Around a 1 x 2.1 m opening centred on the origin.
        {"door_frame", {-0.7f, 0, -0.16f}, {0.7f, 2.34f, 0.16f}, 0.05f},
        {"fence_gate", {0, 0, -0.05f}, {2, 1.25f, 0.05f}, 0.06f},
        // Rising 2.8 m over 4 m towards -Z from the origin, the banister 0.85 m above.
        {"stairs", {-0.67f, 0, -4.1f}, {0.67f, 3.75f, 0.02f}, 0.2f},
        {"enemy", {-0.3f, 0, -0.3f}, {0.3f, 2.4f, 0.1f}, 0.1f},
        {"fence", {-1.07f, 0, -0.1f}, {1.07f, 1.3f, 0.07f}, 0.06f},
        {"picture_frame", {-0.3f, 0, -0.06f}, {0.3f, 0.8f, 0}, 0.02f},
        {"dial", {-0.31f, -0.31f, -0.065f}, {0.31f, 0.31f, 0.02f}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Load(c.name);
        ASSERT_NE(mesh, nullptr);
        const Vector3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
        const float got[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
        const float want[6] = {c.lo[0], c.lo[1], c.lo[2], c.hi[0], c.hi[1], c.hi[2]};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], c.tolerance) << "bound " << i;
    }
    // The pendulum and the swing's seat hang from their pivots at the origin.
    for (const char* name : {"pendulum", "swing_seat"}) {
        auto mesh = Load(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_NEAR(mesh->bounds().max().y, 0.0f, 0.02f) << name;
        EXPECT_LT(mesh->bounds().min().y, -0.5f) << name;
    }
}

// Each visual prefab builds, and every renderer in it has its mesh and its material.
class ShippedArtPrefabTest : public testing_support::EngineTest {};

TEST_F(ShippedArtPrefabTest, EveryArtPrefabBuildsWithMeshesAndMaterials) {
    AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    int prefabs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "prefabs" / "art")) {
        const std::string path = "prefabs/art/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        const size_t before = MeshRenderer::All().size();
        std::string error;
        ASSERT_NE(scenefile::InstantiatePrefab(DUNMOOR_CONTENT_DIR, path, nullptr, error), nullptr)
            << error;
        ASSERT_GT(MeshRenderer::All().size(), before);
        ++prefabs;
    }
    for (const MeshRenderer* r : MeshRenderer::All()) {
        EXPECT_NE(r->mesh, nullptr) << r->gameObject()->name();
        EXPECT_NE(r->sharedMaterial, nullptr) << r->gameObject()->name();
    }
    EXPECT_GE(prefabs, 15);
}

}  // namespace
