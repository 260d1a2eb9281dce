// The flat index behind ray casts and overlap queries must give the answers an
// exhaustive test of every collider gives, whatever happened to the colliders.
#include <algorithm>
#include <random>
#include <vector>

#include "PhysicsFixture.h"
#include "host/physics/QueryTree.h"

using namespace host;

namespace {

// Keeps its own list of colliders beside the world's index, so that an indexed answer can be
// checked by a plain loop over the list.
class QueryIndexTest : public physics_test::PhysicsTest {
protected:
    // Colliders of all kinds over a 60 x 60 area; some hang under moving parents.
    void Populate(int count) {
        std::uniform_real_distribution<float> xz(-30.0f, 30.0f), y(0.0f, 3.0f), s(0.3f, 2.0f);
        for (int i = 0; i < 4; ++i) {
            GameObject* rig = GameObject::Create("rig");
            rig->transform()->SetPosition({xz(rng), 0, xz(rng)});
            rigs.push_back(rig->transform());
        }
        for (int i = 0; i < count; ++i) Spawn(i, xz(rng), y(rng), s(rng));
    }
    // Needs the rigs made by Populate(), since `i % rigs.size()` would divide by zero on an empty
    // list. Every seventh index goes under a rig: with four rigs, i = 7 lands under rigs[3] and i
    // = 14 under rigs[2].
    void Spawn(int i, float x, float y, float size) {
        GameObject* go =
            i % 7 == 0 ? engine.CreateObject("c", rigs[i % rigs.size()]) : GameObject::Create("c");
        // z follows from x and size, so x = 10 with size 1 gives z = 4. The position is set after
        // parenting and in world space, so a rig's own place does not shift it.
        go->transform()->SetPosition({x, y, x * 0.5f - size});
        go->transform()->SetEulerAngles({0, x * 7.0f, 0});
        switch (i % 3) {
            case 0: colliders.push_back(go->AddComponent<BoxCollider>()); break;
            case 1: colliders.push_back(go->AddComponent<SphereCollider>()); break;
            default: colliders.push_back(go->AddComponent<CapsuleCollider>()); break;
        }
        // `size` moves the centre but does not scale the shape: size 2 lifts the centre by 0.4,
        // and the collider keeps the dimensions its component starts with.
        colliders.back()->SetCenter({0, size * 0.2f, 0});
    }
    // Decides who takes part in the exhaustive answers. Using activeInHierarchy() also drops a
    // collider whose parent is inactive, not just one whose own object is.
    bool Counts(Collider* c) const {
        return c->enabled() && c->gameObject()->activeInHierarchy() && c->isAlive();
    }

    // The nearest hit by testing every collider that takes part.
    Collider* Nearest(Vector3 o, Vector3 d, float maxDistance, float& distance) {
        Collider* best = nullptr;
        distance = maxDistance;
        for (Collider* c : colliders) {
            float t;
            Vector3 n;
            // `distance` serves as the current limit and shrinks with each nearer hit, for
            // instance 40, then 12, then 7. `!best` lets a first hit lying exactly at maxDistance
            // count, and the strict comparison keeps the earlier collider on a tie. With no hit
            // the result is null and `distance` stays at maxDistance.
            if (Counts(c) && shapes::Raycast(world().SyncedShape(*c), o, d, distance, t, n) &&
                (!best || t < distance)) {
                best = c;
                distance = t;
            }
        }
        return best;
    }

    // Casts rays and overlap spheres all over the area and compares with the exhaustive answers.
    void ExpectIndexMatchesExhaustiveTests(const char* when) {
        // Reaches 5 units beyond the range the colliders' x is drawn from, so some queries start
        // outside the crowd.
        std::uniform_real_distribution<float> xz(-35.0f, 35.0f), dir(-1.0f, 1.0f);
        for (int k = 0; k < 300; ++k) {
            Vector3 o{xz(rng), 1.5f, xz(rng)};
            Vector3 d = Vector3(dir(rng), dir(rng) * 0.3f, dir(rng)).normalized();
            float expectedDistance;
            Collider* expected = Nearest(o, d, 40.0f, expectedDistance);
            RaycastHit hit;
            // All layers are asked for because Nearest() does not look at layers; a narrower mask
            // could make the two answers differ for that reason alone.
            bool found = Physics::Raycast(o, d, hit, 40.0f, Physics::AllLayers);
            // A failed ASSERT leaves this helper but not the test that called it, so later phases
            // still run and report under their own `when`.
            ASSERT_EQ(found, expected != nullptr) << when << ", ray " << k;
            if (!found) continue;
            EXPECT_EQ(hit.collider, expected) << when << ", ray " << k;
            // Float rounding of the direction grows with the distance.
            EXPECT_NEAR(hit.distance, expectedDistance, 1e-4f + 2e-5f * expectedDistance)
                << when << ", ray " << k;
        }
        for (int k = 0; k < 100; ++k) {
            Vector3 p{xz(rng), 1.0f, xz(rng)};
            std::vector<Collider*> expected, found = Physics::OverlapSphere(p, 3.0f);
            for (Collider* c : colliders)
                if (Counts(c) && shapes::OverlapSphere(world().SyncedShape(*c), p, 3.0f))
                    expected.push_back(c);
            // The order of overlap results is not under test, so both lists are sorted by address.
            // Comparing whole vectors still catches a collider reported twice.
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << when << ", sphere " << k;
        }
    }

    // The fixed seed repeats the same draws in the same build, so a reported ray or sphere number
    // can be found again.
    std::mt19937 rng{5};
    std::vector<Transform*> rigs;
    // Plain pointers that Counts() dereferences, so a test that destroys a collider must take it
    // off this list before the next comparison.
    std::vector<Collider*> colliders;
};

// Each block changes the scene in one way and compares again. The scene carries over, so a later
// block also works on everything the earlier ones left behind.
TEST_F(QueryIndexTest, AnswersMatchExhaustiveTestsThroughMovesRemovalsAndAdditions) {
    Populate(600);
    ExpectIndexMatchesExhaustiveTests("before the first step");  // all still waiting
    Step();
    ExpectIndexMatchesExhaustiveTests("after the first step");

    std::uniform_real_distribution<float> nudge(-0.5f, 0.5f), far(-30.0f, 30.0f);
    for (size_t i = 0; i < colliders.size(); i += 5)  // a few move a little
        colliders[i]->transform()->Translate({nudge(rng), 0, nudge(rng)}, Space::World);
    Step();
    ExpectIndexMatchesExhaustiveTests("after small moves");

    // Positions in the list still equal spawn indexes here, so 1, 4, 7 and so on are the 200
    // spheres.
    for (size_t i = 1; i < colliders.size(); i += 3)  // many move across the area
        colliders[i]->transform()->SetPosition({far(rng), 1, far(rng)});
    // Turning a rig moves its children without touching their own local transforms, so the index
    // has to notice a change made only in the parent.
    for (Transform* rig : rigs) rig->SetEulerAngles({0, 120, 0});
    Step();
    ExpectIndexMatchesExhaustiveTests("after large moves and turned parents");

    colliders[2]->transform()->SetPosition({40, 1, 40});
    Physics::SyncTransforms();
    ExpectIndexMatchesExhaustiveTests("after a move synced by hand");

    // No step follows, so the comparison requires disabled and deactivated colliders to drop out
    // of the answers at once.
    for (size_t i = 0; i < colliders.size(); i += 4) colliders[i]->SetEnabled(false);
    for (size_t i = 3; i < colliders.size(); i += 10) colliders[i]->gameObject()->SetActive(false);
    ExpectIndexMatchesExhaustiveTests("after disabling and deactivating");

    std::vector<Collider*> kept;
    for (size_t i = 0; i < colliders.size(); ++i) {
        // Takes out 100 of the 600 and keeps the rest in order. The pointers are unusable after
        // DestroyImmediate(), hence the new list.
        if (i % 6 == 1)
            engine.DestroyImmediate(colliders[i]->gameObject());
        else
            kept.push_back(colliders[i]);
    }
    colliders = kept;
    ExpectIndexMatchesExhaustiveTests("after destroying");

    for (int i = 0; i < 3; ++i) Spawn(i, far(rng), 1.0f, 1.0f);  // a few: they wait
    ExpectIndexMatchesExhaustiveTests("after adding a few");
    // The list has closed up since the disabling, so this stride meets other colliders. Spawn
    // index 4, for one, now sits at position 3 and stays disabled, which keeps a mix of both
    // states for the rebuild.
    for (size_t i = 0; i < colliders.size(); i += 4) colliders[i]->SetEnabled(true);
    for (int i = 0; i < 200; ++i) Spawn(i, far(rng), 1.0f, 1.0f);  // many: a rebuild
    ExpectIndexMatchesExhaustiveTests("after re-enabling and adding many");
    Step();
    ExpectIndexMatchesExhaustiveTests("after the last step");
}

TEST_F(QueryIndexTest, ColliderChangedThroughASetterIsFoundAtOnceWhereverItWaits) {
    Populate(300);
    Step();
    BoxCollider* door = Box("door", {50, 1, 0}, {1, 2, 0.2f});          // still waiting
    // The cast holds because Spawn() makes index 1 a sphere (1 % 3 == 1).
    SphereCollider* ball = static_cast<SphereCollider*>(colliders[1]);  // in the tree
    for (Collider* c : {static_cast<Collider*>(door), static_cast<Collider*>(ball)}) {
        // Neither a step nor a sync follows, so the setter alone must bring the index up to date.
        // A stale entry would still lie 40 units lower, out of the ray's way.
        c->SetCenter({0, 40, 0});  // lifted far above the area
        Vector3 at = world().SyncedShape(*c).center;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 0, -5), {0, 0, 1}, hit, 10.0f)) << c->name();
        EXPECT_EQ(hit.collider, c);
    }
}

TEST(QueryTree, ErasedAndMovedItemsAreNeverReported) {
    QueryTree tree;
    // A sphere keeps its radius in half.x. Slot i is placed at x = 2i, so neighbours of radius 0.5
    // leave a gap of 1.
    auto sphereAt = [](float x) {
        WorldShape s;
        s.kind = ColliderKind::Sphere;
        s.center = {x, 0, 0};
        s.half = {0.5f, 0, 0};
        return s;
    };
    for (int i = 0; i < 100; ++i) tree.Insert(i, sphereAt(static_cast<float>(i) * 2.0f));
    tree.Prepare();
    EXPECT_EQ(tree.waiting(), 0u);  // a large batch is built into the tree
    for (int i = 0; i < 100; i += 2) tree.Erase(i);
    // The box below reaches x = 300, past slot 99 at 198 but short of 500, so slot 1 would show up
    // only through its old place.
    tree.Update(1, sphereAt(500.0f));
    std::vector<int32_t> found;
    tree.Overlapping({{0, 0, 0}, {300, 1, 1}},
                     [&](int32_t slot, const WorldShape&) { found.push_back(slot); });
    EXPECT_EQ(found.size(), 49u);  // the odd ones but slot 1, which moved away
    for (int32_t slot : found) EXPECT_TRUE(slot % 2 == 1 && slot != 1) << slot;
    found.clear();
    // Coming from x = 600, the ray enters slot 1 at 600 - 500.5 = 99.5 and the next one, slot 99,
    // only at 401.5.
    tree.AlongRay({600, 0, 0}, {-1, 0, 0}, 1000.0f, [&](int32_t slot, const WorldShape&, float l) {
        found.push_back(slot);
        return l;
    });
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), 1);  // nearest box first
    // Erasing took 50 of the 100 slots; moving slot 1 leaves the count as it was.
    EXPECT_EQ(tree.size(), 50u);
}

}  // namespace
