// Materials, glTF meshes and a scene's render settings read from content files.
#include <fstream>

#include "host/core/AssetCache.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "host/scenefile/SceneFiles.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

// Tests in this fixture name shipped assets by paths relative to the content directory set here.
class RenderAssetsTest : public testing_support::EngineTest {
protected:
    void SetUp() override { AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR); }
};

TEST_F(RenderAssetsTest, ShippedMeshesAndMaterialsLoad) {
    std::string error;
    auto* cube = AssetCache::Get().Load<Mesh>("Mesh", "meshes/cube.gltf", error);
    ASSERT_NE(cube, nullptr) << error;
    // Four vertices for each of six faces make 24, and two triangles a face make 6 * 2 * 3 = 36
    // indices.
    EXPECT_EQ(cube->vertices.size(), 24u);
    EXPECT_EQ(cube->indices.size(), 36u);
    // Extents are half sizes, so this is a cube one unit wide.
    EXPECT_EQ(cube->bounds().extents, Vector3(0.5f, 0.5f, 0.5f));
    auto* pine = AssetCache::Get().Load<Mesh>("Mesh", "meshes/pine.gltf", error);
    ASSERT_NE(pine, nullptr) << error;
    EXPECT_NEAR(pine->bounds().max().y, 7.0f, 1e-3f);
    auto* sky = AssetCache::Get().Load<Material>("Material", "materials/NightSky.json", error);
    ASSERT_NE(sky, nullptr) << error;
    EXPECT_EQ(sky->shader, "skybox");
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), 0.3f);
    auto* stone = AssetCache::Get().Load<Material>("Material", "materials/Stone.json", error);
    ASSERT_NE(stone, nullptr) << error;
    // The material keeps its texture as a path relative to the content directory.
    EXPECT_EQ(stone->mainTexture(), "textures/stone.png");
}

TEST_F(RenderAssetsTest, BadFilesAreRefusedWithWhereAndWhat) {
    const std::string dir = ::testing::TempDir();
    // The error is only a part of the expected message, as the files lie in a temporary directory
    // whose name differs between machines.
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    // Each text is valid JSON, so the refusal has to come from checking its content. In g2 the
    // four base64 characters hold three bytes, while three float elements need at least twelve.
    // The second and last cases name files outside the allowed directory and must be refused for
    // the path itself.
    const Case cases[] = {
        {"m1.json", R"({"floats": {"_Exposure": "bright"}})",
         "/floats/_Exposure: expected a number"},
        {"m2.json", R"({"textures": {"_MainTex": "../secret.png"}})", "expected a path inside"},
        {"m3.json", R"({"shader": "glass"})", "/shader: expected standard"},
        {"g1.gltf", R"({"meshes": [], "buffers": []})", "expected a glTF document"},
        {"g2.gltf",
         R"({"meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
             "buffers": [{"uri": "data:application/octet-stream;base64,AAAA"}],
             "bufferViews": [{"buffer": 0, "byteOffset": 0}],
             "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3}]})",
         "reaches past the end of its buffer"},
        {"g3.gltf", R"({"meshes": [{}], "buffers": [{"uri": "/etc/passwd"}]})",
         "expected a file beside the mesh"},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.file;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(path) << c.text;
        std::string error;
        // The extension picks the loader, and both results are reduced to whether something was
        // loaded.
        const bool gltf = std::string(c.file).ends_with(".gltf");
        const bool loaded =
            gltf ? LoadGltfMesh(path, error) != nullptr : LoadMaterial(path, error) != nullptr;
        EXPECT_FALSE(loaded) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    }
}

TEST_F(RenderAssetsTest, SceneRenderSettingsApplyAndBadOnesStopTheLoad) {
    std::string error;
    // The scene text is passed in memory. The path after it serves as its name in messages, and
    // the content directory is where the skybox, mesh and material are looked up.
    auto scene = scenefile::PrepareSceneText(
        R"({"renderSettings": {"skybox": "materials/NightSky.json", "fog": true,
            "fogColor": [0.1, 0.1, 0.12], "fogDensity": 0.08, "ambientLight": [0.05, 0.05, 0.06]},
            "objects": [{"name": "Pine", "components": [{"type": "MeshRenderer",
            "mesh": "meshes/pine.gltf", "material": "materials/Needles.json"}]}]})",
        "scenes/Test.json", DUNMOOR_CONTENT_DIR, error);
    ASSERT_NE(scene, nullptr) << error;
    // Preparing only returns the scene; the settings and objects are checked after it is
    // instantiated.
    scene->Instantiate();
    EXPECT_TRUE(RenderSettings::Current().fog);
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.08f);
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::skybox()->name(), "NightSky");
    Step();
    ASSERT_EQ(MeshRenderer::All().size(), 1u);
    EXPECT_NE(MeshRenderer::All()[0]->mesh, nullptr);

    auto bad = scenefile::PrepareSceneText(R"({"renderSettings": {"fogDensity": "thick"},
        "objects": []})",
                                           "scenes/Bad.json", DUNMOOR_CONTENT_DIR, error);
    EXPECT_EQ(bad, nullptr);
    // The whole message is compared: scene name, JSON path, then what was expected. A fault in the
    // settings refuses the scene even though its object list is fine.
    EXPECT_EQ(error, "scenes/Bad.json: /renderSettings/fogDensity: expected a number");
}

}  // namespace
