// The CPU side of a desktop frame: what gets drawn as a mesh, what as a collider
// box, and what casts into the lantern's shadow map.
#include "host/backend/desktop/FramePrep.h"
#include "host/physics/BoxCollider.h"
#include "host/render/Light.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "host/services/Camera.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class FramePrepTest : public testing_support::EngineTest {
protected:
    Mesh cube;
    Camera* camera = nullptr;
    Light* lantern = nullptr;

    void SetUp() override {
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) cube.vertices.push_back({{x, y, z}, {}, {}});
        cube.indices = {0, 1, 2};
        cube.RecalculateBounds();
        GameObject* cam = GameObject::Create("Cam");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        lantern = engine.CreateObject("Lantern", cam->transform())->AddComponent<Light>();
        lantern->type = LightType::Spot;
        lantern->range = 10;
        lantern->spotAngle = 40;
        lantern->shadows = LightShadows::Soft;
    }
    GameObject* Thing(const char* name, Vector3 at, bool mesh, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        if (mesh) go->AddComponent<MeshRenderer>()->mesh = &cube;
        if (body) go->AddComponent<BoxCollider>();
        return go;
    }
};

TEST_F(FramePrepTest, MeshesReplaceTheirBodiesAndOnlyTheConeCastsShadows) {
    Thing("Dressed", {0, 0, 5}, true, true);
    Thing("Bare", {1, 0, 5}, false, true);
    Thing("Wide", {6, 0, 5}, true, false);  // in view, outside the 40 degree cone
    Thing("Far", {0, 0, 30}, true, false);  // in view, past the lantern's range
    // A body whose look is a child's mesh (a gate and its leaf) is drawn as the child.
    GameObject* gate = Thing("Gate", {5, 0, 5}, false, true);  // outside the cone
    engine.CreateObject("Leaf", gate->transform())->AddComponent<MeshRenderer>()->mesh = &cube;
    Step();
    desktop::FramePrep frame;
    frame.Prepare(engine, *camera, 1280, 720);
    EXPECT_EQ(frame.drawList.items().size(), 4u);
    EXPECT_EQ(frame.props.size(), 36u) << "only the bare body is drawn as a box";
    EXPECT_TRUE(frame.solids.empty()) << "a small box is a thing, not a wall";
    ASSERT_EQ(frame.shadowLight, 0);
    ASSERT_EQ(frame.casters.size(), 1u);
    EXPECT_EQ(frame.casters[0].renderer->name(), "Dressed");

    lantern->shadows = LightShadows::None;
    frame.Prepare(engine, *camera, 1280, 720);
    EXPECT_EQ(frame.shadowLight, -1);
    EXPECT_TRUE(frame.casters.empty());
}

}  // namespace
