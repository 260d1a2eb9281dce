// Chapter 3 played headless: the enemy teleports on his own, and a mansion spawn at
// the level's mansion point, seen by the player, costs life and sends him back.
#include "enemy/ForcedSpawn.h"
#include "enemy/Voziruv.h"
#include "enemy/VoziruvHandler.h"
#include "flow/Game.h"
#include "host/math/Mathf.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/services/Random.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "player/PlayerSight.h"
#include "support/GameFixture.h"

using namespace host;

namespace {

class Chapter3Enemy : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Voziruv::ResetForNewRun();
        Random::InitState(11);
    }
    void TearDown() override {
        Voziruv::ResetForNewRun();
        GameTest::TearDown();
    }
};

TEST_F(Chapter3Enemy, TeleportsAndTheMansionScare) {
    LogCapture log;
    Load("Chapter3");
    ASSERT_TRUE(Game::voziruv);
    ASSERT_EQ(Voziruv::me.get(), Game::voziruv.get());
    ASSERT_TRUE(Voziruv::playerSight);
    // At the crossroads, where paths lead four ways (the start is a narrow dead end).
    PlayerController* pc = PlayerController::OfPlayer();
    ASSERT_TRUE(pc->nAgent->Warp({0, 0, -25}));
    StepSeconds(20);
    EXPECT_GE(log.Count(LogLevel::Message) - log.Count("Mansion spawn"), 2);
    EXPECT_TRUE(log.ContainsFragment("Teleport "));

    Transform* point = GameObject::Find("MansionSpawn")->transform();
    ForcedSpawn mansion;
    mansion.hardSpawn = true;
    mansion.SpawnOne = point->GetChild(0)->position();
    mansion.SpawnTwo = point->GetChild(1)->position();
    // Where the lawn opens, the player turns to the post where he will stand.
    ASSERT_TRUE(pc->nAgent->Warp(point->position()));
    const Vector3 d = mansion.SpawnOne - point->position();
    pc->neckX->SetLocalEulerAngles({0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0});
    pc->neckY->SetLocalEulerAngles({0, 0, 0});
    Step();
    const Vector3 before = Game::voziruv->position();
    ASSERT_TRUE(mansion.SpawnOnTriggerEnter());
    EXPECT_TRUE(log.Contains("Mansion spawn"));
    EXPECT_EQ(Voziruv::oldPos, before);

    // The player looks at him.
    auto* health = Game::player->GetComponent<PlayerHealth>();
    StepSeconds(1);
    EXPECT_TRUE(log.Contains("Seen at the mansion"));
    EXPECT_LT(health->life, 100);
    StepSeconds(1.2);
    EXPECT_EQ(Game::voziruv->position(), before);
}

}  // namespace
