// The player's sight: beam geometry, and the per-step test of the enemy and of
// shock objects through the sight sphere's trigger contacts.
#include "enemy/EnemyWorld.h"
#include "enemy/ForcedSpawn.h"
#include "player/PlayerController.h"
#include "triggers/ShockerHandler.h"

using namespace host;

namespace {

class SightTest : public enemy_testing::EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        search->SetEnabled(false);  // he stays where each test puts him
    }
    /// A direction `degrees` to the right of the camera's forward direction.
    Vector3 Off(float degrees) const {
        return Quaternion::AngleAxis(degrees, cam->up()) * cam->forward();
    }
    GameObject* Wall(Vector3 center, Vector3 size) {
        GameObject* w = GameObject::Create("Wall");
        w->transform()->SetPosition(center);
        w->AddComponent<BoxCollider>()->SetSize(size);
        return w;
    }
    /// Puts the enemy at a mansion point `z` ahead and lets the level run past its
    /// first 2 seconds.
    void MansionEnemyAhead(float z) {
        handler->mansionSpawn = true;
        PlaceEnemy({0, 0, z});
        StepSeconds(2.1);
    }
};

TEST_F(SightTest, BeamAnglesWithAndWithoutTheHeadset) {
    struct Case {
        bool noHeadset;
        float angle;
        bool in35, spawnIn50;
    };
    for (Case c : {Case{true, 40.36f, true, true}, Case{false, 28.81f, false, false}}) {
        sight->SetSight(c.noHeadset);
        EXPECT_NEAR(sight->lbAngle, c.angle, 0.01f);
        EXPECT_NEAR(Vector3::Angle(sight->LightBeamDirLeft(false), cam->forward()), c.angle, 0.01f);
        EXPECT_NEAR(Vector3::Angle(sight->LightBeamDirRight(false), cam->forward()), c.angle,
                    0.01f);
        EXPECT_EQ(sight->PositionIsInLightBeam(Off(35)), c.in35);
        EXPECT_EQ(sight->PositionIsInLightBeam(Off(-35)), c.in35);
        // The spawn test is 15 degrees wider: 35 is in it either way, 50 only without.
        EXPECT_TRUE(sight->PositionIsInLightBeamSpawn(Off(35)));
        EXPECT_EQ(sight->PositionIsInLightBeamSpawn(Off(50)), c.spawnIn50);
        EXPECT_TRUE(sight->PositionIsInLightBeam(Off(c.angle - 0.05f)));
        EXPECT_FALSE(sight->PositionIsInLightBeam(Off(c.angle + 0.05f)));
        EXPECT_TRUE(sight->PositionIsInLightBeamSpawn(Off(c.angle + 14.95f)));
        EXPECT_FALSE(sight->PositionIsInLightBeamSpawn(Off(c.angle + 15.05f)));
    }
}

TEST_F(SightTest, BeamFollowsTheCamera) {
    player->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(sight->PositionIsInLightBeam(Vector3::right()));
    EXPECT_FALSE(sight->PositionIsInLightBeam(Vector3::forward()));
    // Seen from above, the left edge lies to the camera's left of the forward direction.
    EXPECT_LT(Vector3::Dot(sight->LightBeamDirLeft(false), cam->right()), 0);
    EXPECT_GT(Vector3::Dot(sight->LightBeamDirRight(true), cam->right()), 0);
}

TEST_F(SightTest, PointCountsAsInViewOnlyNearerThanRadiusPlusThree) {
    const Vector3 p = cam->position();
    EXPECT_TRUE(sight->PointPositionIsInLightBeam(p + cam->forward() * (kSightRadius + 2.9f)));
    EXPECT_FALSE(sight->PointPositionIsInLightBeam(p + cam->forward() * (kSightRadius + 3.1f)));
    EXPECT_FALSE(sight->PointPositionIsInLightBeam(p + Off(60) * 5));
    EXPECT_TRUE(sight->PointPositionIsInLightBeam(p + Off(50) * 5));  // widened beam
}

TEST_F(SightTest, AimSizeComesFromTheEnemyCapsule) {
    Step();
    EXPECT_FLOAT_EQ(sight->slendH, 2 * 0.56f);
    EXPECT_FLOAT_EQ(sight->slendW, 0.5f * 0.5f);
}

TEST_F(SightTest, NothingIsDetectedInTheFirstTwoSeconds) {
    handler->mansionSpawn = true;
    PlaceEnemy({0, 0, 8});
    StepSeconds(1.95);
    EXPECT_EQ(health->life, 100);
    EXPECT_TRUE(handler->mansionSpawn);
    StepSeconds(0.2);
    EXPECT_LT(health->life, 100);
    EXPECT_FALSE(handler->mansionSpawn);
}

TEST_F(SightTest, EnemyInFullViewCountsOnlyAtAMansionPoint) {
    PlaceEnemy({0, 0, 8});
    StepSeconds(2.5);
    EXPECT_EQ(sight->inSight, Sighting::None);
    EXPECT_EQ(health->life, 100);

    handler->mansionTemp = true;  // leaving the mansion: no effect either
    handler->mansionSpawn = true;
    StepSeconds(0.5);
    EXPECT_EQ(health->life, 100);
    EXPECT_EQ(sight->inSight, Sighting::None);
}

TEST_F(SightTest, MansionSightingCostsSeventyOnceAndSendsHimBack) {
    auto* controller = player->AddComponent<PlayerController>();
    controller->SetEnabled(false);  // only its flicker takes part
    Voziruv::oldPos = {30, 0, -30};
    MansionEnemyAhead(8);
    // inSight was Voziruvman when the blow landed: the cooldown started the flicker.
    EXPECT_TRUE(controller->isFlickerSoundCD);
    EXPECT_LT(health->life, 32);
    EXPECT_TRUE(health->lastSeenBool);
    EXPECT_FALSE(handler->mansionSpawn);
    EXPECT_TRUE(handler->mansionTemp);
    const float afterBlow = health->life;
    StepSeconds(0.5);  // still in full view, but the sighting is used up
    EXPECT_GT(health->life, afterBlow);
    EXPECT_EQ(sight->inSight, Sighting::None);
    StepSeconds(0.6);
    EXPECT_EQ(enemy->transform()->position(), Voziruv::oldPos);
}

TEST_F(SightTest, OccludersAndTheBeamDecideWhatIsSeen) {
    // Enemy 10 ahead; a low wall just in front of him cuts the rays to his sides
    // (heading for 0.66) but not the one to his head (1.01).
    struct Case {
        const char* name;
        Vector3 wallCenter, wallSize;
        bool seen;
    };
    const Case cases[] = {
        {"clear view", {30, 0, 30}, {1, 1, 1}, true},
        {"wall hides all three aim points", {0, 1.5f, 9}, {4, 3, 0.2f}, false},
        {"only the head is clear", {0, 0.45f, 9}, {4, 0.9f, 0.2f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = Wall(c.wallCenter, c.wallSize);
        health->life = 100;
        MansionEnemyAhead(10);
        EXPECT_EQ(health->life < 100, c.seen);
        EXPECT_EQ(handler->mansionSpawn, !c.seen);
        Object::Destroy(wall);
        StepSeconds(1.1);  // GoAwayMansion ends before the next case
    }
}

TEST_F(SightTest, HeadInTheBeamButBothSidesOutIsNotSeen) {
    Step();
    handler->mansionSpawn = true;
    PlaceEnemy({0, 0, 3});
    // Look above his head so that the head aim point is in the beam and both side
    // points (lower) are out of it.
    const Vector3 p = cam->position();
    const Vector3 head = Vector3{0, 0, 3} + Vector3::up() * sight->slendH * 0.9f;
    const Vector3 dirHead = (head - p).normalized();
    const Vector3 look = Quaternion::AngleAxis(-(sight->lbAngle - 2), Vector3::right()) * dirHead;
    cam->LookAt(p + look);
    StepSeconds(2.1);
    ASSERT_TRUE(sight->PositionIsInLightBeam(sight->dirSlendU));
    ASSERT_FALSE(sight->PositionIsInLightBeam(sight->dirSlendL));
    ASSERT_FALSE(sight->PositionIsInLightBeam(sight->dirSlendR));
    EXPECT_EQ(sight->inSight, Sighting::None);
    EXPECT_EQ(health->life, 100);
    EXPECT_TRUE(handler->mansionSpawn);
}

TEST_F(SightTest, ShockObjectInViewShocksOnceAndAHiddenOneNot) {
    auto makeShocker = [&](Vector3 at) {
        GameObject* s = GameObject::Create("Shocker");
        s->SetTag("Shocker");
        s->transform()->SetPosition(at);
        s->AddComponent<BoxCollider>();
        GameObject* aim = engine.CreateObject("Aim", s->transform());
        aim->transform()->SetLocalPosition({0, 0, 0});
        auto* h = s->AddComponent<ShockerHandler>();
        h->dirChild = aim->transform();
        return h;
    };
    ShockerHandler* seen = makeShocker({2, 1.6f, 10});
    ShockerHandler* hidden = makeShocker({-2, 1.6f, 10});
    Wall({-2, 1.6f, 8}, {1, 1, 0.2f});
    ShockerHandler* outOfBeam = makeShocker({10, 1.6f, 1});
    StepSeconds(2.5);
    EXPECT_TRUE(seen->shockDone);
    EXPECT_FALSE(hidden->shockDone);
    EXPECT_FALSE(outOfBeam->shockDone);
}

class NoEnemySightTest : public testing_support::EngineTest {};

TEST_F(NoEnemySightTest, LevelWithoutAnEnemyDoesNothing) {
    Voziruv::ResetForNewRun();
    Game::voziruv.reset();
    GameObject* p = GameObject::Create("Player");
    p->SetTag("Player");
    auto* sphere = p->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(20);
    p->AddComponent<Rigidbody>();
    p->AddComponent<PlayerHealth>();
    auto* s = p->AddComponent<PlayerSight>();
    s->SetSight(false);
    GameObject* other = GameObject::Create("Crate");
    other->transform()->SetPosition({0, 0, 5});
    other->AddComponent<BoxCollider>();
    StepSeconds(3);
    EXPECT_EQ(s->slendH, 0);
    EXPECT_EQ(s->slendW, 0);
    EXPECT_EQ(s->camObj, p->transform());  // no view object below the player
    EXPECT_FALSE(Voziruv::me);
    ForcedSpawn spawn;
    EXPECT_FALSE(spawn.SpawnOnTriggerEnter());
    Voziruv::ForceSpawn({1, 0, 1}, 3);
    Voziruv::ResetForNewRun();
}

}  // namespace
