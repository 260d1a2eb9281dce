// The frame's draw list: what is in view, which lights reach each object, the
// lantern's shadow, and switching renderers and lights as plain objects.
#include <algorithm>
#include <cmath>

#include "host/render/DrawList.h"
#include "host/render/Light.h"
#include "host/render/Mesh.h"
#include "host/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

/// A camera at the origin looking along +Z, 60 degrees, near 0.3, far 100.
std::array<float, 16> ViewProj() {
    // The focal factor is one over the tangent of half the 60 degree angle, about 1.732, so at
    // depth z the view reaches 0.577 * z to each side.
    const float f = 1.0f / std::tan(30.0f * Mathf::Deg2Rad), n = 0.3f, fr = 100.0f;
    std::array<float, 16> m{};
    m[0] = f;  // aspect 1
    m[5] = f;
    m[10] = (fr + n) / (fr - n);
    // This puts z into clip w, which makes +Z the viewing direction. With the two depth terms, z =
    // 0.3 gives -0.3 / 0.3 = -1 and z = 100 gives 100 / 100 = 1.
    m[11] = 1;
    m[14] = -2 * fr * n / (fr - n);
    return m;
}

class DrawListTest : public testing_support::EngineTest {
protected:
    Mesh cube;
    DrawList list;
    Frustum frustum = Frustum::FromMatrix(ViewProj());

    void SetUp() override {
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) cube.vertices.push_back({{x, y, z}, {}, {}});
        // One triangle is enough here, since the tests look at the bounds and not at the faces.
        // The bounds come from the eight corners pushed above, so they are computed last.
        cube.indices = {0, 1, 2};
        cube.RecalculateBounds();
    }
    MeshRenderer* Box(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = &cube;
        return r;
    }
    Light* Lamp(const char* name, LightType type, Vector3 at, float range) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* l = go->AddComponent<Light>();
        l->type = type;
        l->range = range;
        return l;
    }
    void Build() { list.Build(frustum, {}, MeshRenderer::All(), Light::All()); }
    bool Drawn(const MeshRenderer* r) const {
        return std::any_of(list.items().begin(), list.items().end(),
                           [&](const DrawItem& i) { return i.renderer == r; });
    }
};

TEST_F(DrawListTest, KeepsWhatIsInViewAndSwitchesWithTheObject) {
    MeshRenderer* ahead = Box("Ahead", {0, 0, 10});
    MeshRenderer* behind = Box("Behind", {0, 0, -10});
    MeshRenderer* far = Box("Far", {0, 0, 150});
    // At depth 10 the view is 5.77 wide on each side. The centre at 6.2 lies outside, but the box
    // starts at x = 5.7, so a test of the centre alone would drop it.
    MeshRenderer* edge = Box("Edge", {6.2f, 0, 10});  // its box pokes into view
    Build();
    EXPECT_TRUE(Drawn(ahead));
    EXPECT_FALSE(Drawn(behind));
    EXPECT_FALSE(Drawn(far));
    EXPECT_TRUE(Drawn(edge));
    // The considered count includes the culled boxes: four went in, and the ones at z = -10 and z
    // = 150 fell out.
    EXPECT_EQ(list.considered(), 4u);
    EXPECT_EQ(list.culled(), 2u);

    // One box goes by its object and the other by its component, and either way must take it off
    // the list.
    ahead->gameObject()->SetActive(false);
    edge->SetEnabled(false);
    Build();
    EXPECT_TRUE(list.items().empty());
    ahead->gameObject()->SetActive(true);
    Build();
    EXPECT_TRUE(Drawn(ahead));
}

TEST_F(DrawListTest, LightsReachWhatTheirRangeTouches) {
    MeshRenderer* a = Box("A", {-3, 0, 10});
    MeshRenderer* b = Box("B", {3, 0, 10});
    Lamp("Moon", LightType::Directional, {0, 50, 0}, 1);
    // The lamp hangs 1.5 above the top of A, within its range of 3, while the nearest side of B is
    // 5.5 away. A therefore counts two lights and B just the directional one, whose own range of 1
    // does not limit it.
    Light* nearA = Lamp("NearA", LightType::Point, {-3, 2, 10}, 3);
    Light* offView = Lamp("Behind", LightType::Point, {0, 0, -30}, 5);
    Build();
    ASSERT_EQ(list.lights().size(), 2u) << "a light whose sphere is out of view is left out";
    EXPECT_EQ(list.lights()[0].type, static_cast<int>(LightType::Directional));
    for (const DrawItem& i : list.items()) {
        const size_t expected = i.renderer == a ? 2u : 1u;
        EXPECT_EQ(i.lightCount, expected) << i.renderer->name();
    }
    nearA->gameObject()->SetActive(false);
    offView->SetEnabled(false);
    Build();
    EXPECT_EQ(list.lights().size(), 1u);
    (void)b;
}

TEST_F(DrawListTest, TheLanternCastsTheOneShadowAndComesFirst) {
    Box("Wall", {0, 0, 8});
    for (int i = 0; i < 40; ++i)
        Lamp("Lamp", LightType::Point, {static_cast<float>(i % 8) - 4, 1, 5.0f + i}, 4);
    // The lantern is created after forty lamps, so order of creation alone would not bring it to
    // the front of a list cut at kMaxLights.
    Light* lantern = Lamp("Lantern", LightType::Spot, {0, 0, 1}, 12);
    lantern->shadows = LightShadows::Soft;
    Light* other = Lamp("OtherSpot", LightType::Spot, {1, 0, 1}, 12);
    other->shadows = LightShadows::Hard;
    Build();
    EXPECT_EQ(list.lights().size(), DrawList::kMaxLights);
    EXPECT_EQ(list.lights()[0].light, lantern);
    EXPECT_TRUE(list.lights()[0].shadow);
    EXPECT_EQ(std::count_if(list.lights().begin(), list.lights().end(),
                            [](const DrawLight& l) { return l.shadow; }),
              1);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_LE(list.items()[0].lightCount, DrawList::kMaxLightsPerItem);
    // An item holds indices into the frame's light list, so 0 here means the lantern checked
    // above.
    EXPECT_EQ(list.items()[0].lights[0], 0) << "the lantern lights what it reaches first";
}

}  // namespace
