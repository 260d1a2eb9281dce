/*
 * Checks colliders mostly through raycasts, that is, through what the physics world believes about
 * them. The tests mark out when a change gets there: setters count at once, while a field written
 * through reflection or a move of a parent waits for the next step or for SyncTransforms. Others
 * compare bounds with hand-worked numbers for scale, rotation and negative sizes.
 */
#include "PhysicsFixture.h"
#include "host/reflect/TypeInfo.h"

using namespace host;

namespace {

class ColliderTest : public physics_test::PhysicsTest {};

TEST_F(ColliderTest, DoorWidthChangeTakesEffectForQueriesAtOnce) {
    // The ray runs at x = 0.6: inside half the width of 1.4, which is 0.7, and outside half the
    // width of 1, which is 0.5. No step comes between the change and the second ray.
    BoxCollider* door = Box("door", {0, 0, 5}, {1.4f, 2, 0.2f});
    EXPECT_TRUE(Physics::Raycast({0.6f, 0, 0}, {0, 0, 1}, 10.0f));
    door->SetSize({1, 2, 0.2f});
    EXPECT_FALSE(Physics::Raycast({0.6f, 0, 0}, {0, 0, 1}, 10.0f));
}

// A writer from outside (an animation curve) writes the field and then calls the
// component's OnValidate hook; the world looks at the collider again at the next step.
TEST_F(ColliderTest, FieldWrittenFromOutsideIsPickedUpAtTheNextStep) {
    const reflect::ComponentInfo* info = reflect::Registry::Get().FindComponent("SphereCollider");
    ASSERT_NE(info, nullptr);
    GameObject* go = GameObject::Create("ball");
    go->transform()->SetPosition({0, 0, 5});
    Component* c = go->Attach(info->create(), *info->type);
    // Looks the field up by name and writes through its address, so no setter runs. The ray at x =
    // 0.3 tells the two radii apart: it meets the sphere as created but passes one of 0.1.
    const reflect::FieldDesc* radius = info->fields->FindField("radius");
    ASSERT_NE(radius, nullptr);
    *static_cast<float*>(radius->address(info->self(c))) = 0.1f;
    ASSERT_NE(c->type().hooks.onValidate, nullptr);
    c->type().hooks.onValidate(*c);
    EXPECT_TRUE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}, 10.0f));  // still the old radius
    Step(1, 0.02);
    EXPECT_FALSE(Physics::Raycast({0.3f, 0, 0}, {0, 0, 1}, 10.0f));
}

TEST_F(ColliderTest, EveryColliderTypeIsDescribedForSceneFiles) {
    // Lookups go by exact name, so renaming a component or field breaks this table along with the
    // data that uses the old name.
    const std::pair<const char*, std::vector<const char*>> types[] = {
        {"BoxCollider", {"center", "size", "isTrigger"}},
        {"SphereCollider", {"center", "radius", "isTrigger"}},
        {"CapsuleCollider", {"center", "radius", "height", "direction", "isTrigger"}},
        {"CharacterController", {"center", "radius", "height", "slopeLimit", "stepOffset"}},
        {"Rigidbody", {"isKinematic", "useGravity"}},
    };
    for (auto& [name, fields] : types) {
        const reflect::ComponentInfo* info = reflect::Registry::Get().FindComponent(name);
        ASSERT_NE(info, nullptr) << name;
        // Without a create function a component could be described but not made from its name.
        EXPECT_NE(info->create, nullptr) << name;
        for (const char* f : fields)
            EXPECT_NE(info->fields->FindField(f), nullptr) << name << "." << f;
    }
}

TEST_F(ColliderTest, NegativeSizeIsReportedOnceAndUsedAsItsAbsoluteValue) {
    LogCapture log;
    BoxCollider* box = Box("Cellar door", {0, 0, 5}, {-2, 2, 2});
    // Several steps give the warning the chance to repeat; it must still be logged once.
    Step(3, 0.02);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsFragment("'Cellar door'"));
    RaycastHit hit;
    // A width of -2 counts as 2, so the box reaches x = 1 and the ray at 0.9 hits. Its near face
    // is at z = 5 - 1 = 4.
    ASSERT_TRUE(Physics::Raycast({0.9f, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    SphereCollider* ball = Sphere("Ball", {0, 5, 0}, 1);
    ball->SetRadius(-1);
    // The setter itself reports the bad radius, with no step in between, and a second object gets
    // a warning of its own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10.0f));
}

TEST_F(ColliderTest, ShapesScaleWithTheObjectAsOnThePlatform) {
    struct Case {
        const char* what;
        Vector3 scale;
        Vector3 expectedExtents;
    };
    // A unit box, a sphere of radius 0.5 and a Y capsule of radius 0.5, height 2.
    const Case cases[] = {
        {"box", {2, 3, 4}, {1, 1.5f, 2}},
        {"sphere", {1, 3, 2}, {1.5f, 1.5f, 1.5f}},
        {"capsule", {2, 0.5f, 1}, {1, 1, 1}},  // radius by max(x, z), height by y
    };
    GameObject* go = GameObject::Create("scaled");
    // The order must match the cases above, since both are read with the same index.
    Collider* colliders[] = {go->AddComponent<BoxCollider>(), go->AddComponent<SphereCollider>(),
                             go->AddComponent<CapsuleCollider>()};
    for (int i = 0; i < 3; ++i) {
        // The box simply halves its scale. The sphere takes the largest factor, 0.5 * 3 = 1.5. The
        // capsule gets radius 0.5 * 2 = 1 and half height 1 * 0.5 = 0.5, but it cannot be shorter
        // than its two caps, so it ends as a ball of extent 1.
        go->transform()->SetLocalScale(cases[i].scale);
        Bounds b = colliders[i]->WorldBounds();
        EXPECT_EQ(b.extents, cases[i].expectedExtents) << cases[i].what;
    }
}

TEST_F(ColliderTest, CenterIsScaledAndRotatedWithTheObject) {
    BoxCollider* box = Box("offset", {1, 0, 0}, {1, 1, 1});
    box->SetCenter({0, 0, 1});
    box->transform()->SetLocalScale({1, 1, 2});
    box->transform()->SetEulerAngles({0, 90, 0});
    // The offset of 1 along z doubles with the scale to 2, the turn about y points it along +x,
    // and the position adds 1, giving 3. The half depth is 0.5 * 2 = 1, so the face nearest to x =
    // 10 is at 4.
    EXPECT_EQ(box->WorldBounds().center, Vector3(3, 0, 0));
    EXPECT_EQ(box->ClosestPoint({10, 0, 0}), Vector3(4, 0, 0));  // depth 2 along world X
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), body);
}

// The crate's own transform never changes; its parents move it. The world hears of
// each move (also when something else read the new pose first) at the next step.
TEST_F(ColliderTest, QueriesFindAColliderWhereItsParentsPutIt) {
    GameObject* cart = GameObject::Create("cart");
    GameObject* crate = engine.CreateObject("crate", cart->transform());
    auto* box = crate->AddComponent<BoxCollider>();
    // Shoots along +z over 10 units and insists on this very box, so a hit on anything else counts
    // as a miss.
    auto hitFrom = [&](Vector3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, {0, 0, 1}, hit, 10.0f) && hit.collider == box;
    };
    world().Step();
    EXPECT_TRUE(hitFrom({0, 0, -5}));

    cart->transform()->SetPosition({10, 0, 0});
    // Reading the position brings the transform up to date, which must not swallow the news that
    // the world still has to receive.
    EXPECT_EQ(crate->transform()->position(), Vector3(10, 0, 0));  // read before the world
    EXPECT_TRUE(hitFrom({0, 0, -5}));                              // seen at the next step
    world().Step();
    EXPECT_FALSE(hitFrom({0, 0, -5}));
    EXPECT_TRUE(hitFrom({10, 0, -5}));

    cart->transform()->SetLocalScale({4, 1, 1});
    Physics::SyncTransforms();
    // Four times as wide, the crate spans x from 8 to 12, so 11.5 hits only if the parent's scale
    // has arrived. SyncTransforms delivers it without a step.
    EXPECT_TRUE(hitFrom({11.5f, 0, -5}));

    GameObject* shelf = GameObject::Create("shelf");
    shelf->transform()->SetPosition({0, 20, 0});
    // Keeps the local pose instead of the world pose, so the crate jumps from the cart to the
    // shelf at y = 20.
    crate->transform()->SetParent(shelf->transform(), /*worldPositionStays=*/false);
    world().Step();
    EXPECT_FALSE(hitFrom({10, 0, -5}));
    EXPECT_TRUE(hitFrom({0, 20, -5}));
    EXPECT_FALSE(hitFrom({0.8f, 20, -5}));  // the cart's scale stayed with the cart

    GameObject* room = GameObject::Create("room");
    shelf->transform()->SetParent(room->transform());
    // Takes in the new parent first, so that the move below is tested on its own, two levels above
    // the crate.
    world().Step();
    room->transform()->SetPosition({0, 0, 30});
    world().Step();
    EXPECT_FALSE(hitFrom({0, 20, -5}));
    // The crate is now at z = 30. A ray from z = 25 reaches it, while the one from z = -5 ends at
    // z = 5.
    EXPECT_TRUE(hitFrom({0, 20, 25}));
}

}  // namespace
