/*
 * Pins down the rotation conventions, how a child's world pose follows its parents, and how
 * animation curves are evaluated. The largest test applies a list of changes to the same four
 * transforms and after each one compares their world values with a pose built afresh from the
 * local ones, which catches a cached value that was not renewed. That comparison is exact, while
 * positions and angles checked against written numbers get a tolerance. The curve test uses no
 * engine fixture.
 */
#include <cmath>
#include <functional>
#include <utility>

#include "support/EngineFixture.h"

using namespace host;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = testing_support::EngineTest;

TEST_F(TransformTest, PositivePitchLooksDownAndYawTurnsRight) {
    ExpectNear(Quaternion::Euler(30, 0, 0) * Vector3::forward(),
               {0, -std::sin(30 * Mathf::Deg2Rad), std::cos(30 * Mathf::Deg2Rad)});
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    // Roll of 90 turns right (+X) to up (+Y) in the left-handed frame.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
    Quaternion q = Quaternion::Euler(20, 40, 60);
    // The rightmost factor acts first: roll 60, then pitch 20, then yaw 40. Three different angles
    // make a swapped order show.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(60, Vector3::forward());
    EXPECT_TRUE(q == composed);
}

TEST_F(TransformTest, EulerRoundTripsInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles come back from 0 up to 360, so -30 reads 330 and -90 reads 270. The pitches stay
    // clear of 90 degrees, where yaw and roll can no longer be told apart.
    const Case cases[] = {
        {{30, 0, 0}, {30, 0, 0}},   {{-30, 0, 0}, {330, 0, 0}},   {{10, 200, 30}, {10, 200, 30}},
        {{0, -90, 0}, {0, 270, 0}}, {{45, 45, 45}, {45, 45, 45}},
    };
    for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
}

TEST_F(TransformTest, HierarchyLookAtAndRotateAround) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = engine.CreateObject("c", parent->transform());
    parent->transform()->SetPosition({1, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    // The parent's yaw of 90 turns the local (0, 0, 2) into (2, 0, 0); added to the parent's (1,
    // 0, 0) that is (3, 0, 0).
    child->transform()->SetLocalPosition({0, 0, 2});
    ExpectNear(child->transform()->position(), {3, 0, 0});
    ExpectNear(child->transform()->forward(), Vector3::right());

    // Without a second argument the world pose is kept, so the local position changes instead.
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), {3, 0, 0});

    Transform* t = child->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt(Vector3{0, -1, 1});
    ExpectNear(t->eulerAngles(), {45, 0, 0}, 1e-2f);

    t->SetPosition({1, 0, 0});
    t->SetRotation(Quaternion::identity());
    // Orbits and turns at once: the position goes from +X to -Z and forward from +Z to +X.
    t->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(t->position(), {0, 0, -1});
    ExpectNear(t->forward(), Vector3::right());

    EXPECT_EQ(parent->transform()->Find("c"), nullptr);
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_EQ(parent->transform()->Find("c"), child->transform());
    EXPECT_EQ(parent->transform()->GetChild(0), child->transform());
    EXPECT_EQ(parent->transform()->GetChild(1), nullptr);
}

// The world pose composed afresh from the local values, in the order the
// transforms compose it: cached world values must equal it bit for bit.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
// Recurses to the root, whose local values are its world values. Scales multiply axis by axis: (2,
// 0.5, 3) under (-1, 1, 2) gives (-2, 0.5, 6).
Pose Composed(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    Pose up = Composed(*t.parent());
    return {t.parent()->TransformPoint(t.localPosition()), up.rotation * t.localRotation(),
            Vector3::Scale(up.scale, t.localScale())};
}
// Plain == without a tolerance, so the expected pose has to use the same operations in the same
// order as the transforms.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeAboveThem) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = engine.CreateObject("mid", root->transform());
    GameObject* leaf = engine.CreateObject("leaf", mid->transform());
    GameObject* other = GameObject::Create("other");
    Transform* r = root->transform();
    Transform* m = mid->transform();
    Transform* l = leaf->transform();
    Transform* o = other->transform();
    r->SetPosition({1, 2, 3});
    m->SetLocalPosition({0, 1, 2});
    m->SetLocalEulerAngles({0, 30, 0});
    l->SetLocalPosition({0.5f, 0, 1});
    o->SetPosition({-4, 0, 7});
    o->SetEulerAngles({10, 0, 20});
    // Each entry starts from what the ones before it left, so the order matters: the middle can
    // only go back to the root after it was moved under the other parent.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the root moves",
         [&] {
             r->SetPosition({5, 0, -2});
         }},
        {"the root turns",
         [&] {
             r->Rotate({0, 45, 0});
         }},
        {"the middle is scaled",
         [&] {
             m->SetLocalScale({2, 0.5f, 3});
         }},
        {"the root is scaled",
         [&] {
             r->SetLocalScale({-1, 1, 2});
         }},
        {"the middle moves under another parent",
         [&] { m->SetParent(o, /*worldPositionStays=*/false); }},
        {"the other parent moves",
         [&] {
             o->Translate({1, 1, 1});
         }},
        {"the middle goes back, keeping its world pose", [&] { m->SetParent(r, true); }},
        {"the middle becomes a root", [&] { m->SetParent(nullptr, false); }},
        {"the root middle goes under a parent as it is", [&] { m->SetParent(o, false); }},
        {"the leaf moves between", [&] { l->SetParent(o, true); }},
        {"the leaf itself turns", [&] { l->SetLocalRotation(Quaternion::Euler(5, 6, 7)); }},
    };
    for (auto& [what, change] : changes) {
        // Read everything first, so that the values are cached when the change comes.
        for (Transform* t : {r, m, l, o}) t->position(), t->rotation(), t->lossyScale();
        change();
        for (Transform* t : {l, m, o, r}) {  // leaf first: it must not read a stale parent
            Pose want = Composed(*t);
            EXPECT_TRUE(Same(t->position(), want.position)) << what << ": " << t->name();
            EXPECT_TRUE(Same(t->rotation(), want.rotation)) << what << ": " << t->name();
            EXPECT_TRUE(Same(t->lossyScale(), want.scale)) << what << ": " << t->name();
        }
    }
}

TEST(CurveTest, HermiteEvaluation) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(lin.Evaluate(1), 5, 1e-5);
    // Outside its keys the curve holds the nearest end value, 0 before and 10 after.
    EXPECT_NEAR(lin.Evaluate(-1), 0, 1e-5);
    EXPECT_NEAR(lin.Evaluate(3), 10, 1e-5);
    // Flat tangents give the smooth step 3s^2 - 2s^3.
    AnimationCurve ease({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0)});
    EXPECT_NEAR(ease.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5);
    // An infinite tangent holds the left key's value up to the next key: still 1 at 0.9, not on
    // its way to 5.
    AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5, 0, 0)});
    EXPECT_NEAR(step.Evaluate(0.9f), 1, 1e-5);
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
}

}  // namespace
