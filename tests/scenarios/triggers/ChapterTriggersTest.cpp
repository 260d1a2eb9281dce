// Chapter3's triggers in play: the player walks into the whisper and looks at the
// dead tree, a save point saves, and after Continue both stay fired.
#include <cmath>

#include "atmosphere/AudioMove.h"
#include "enemy/Voziruv.h"
#include "enemy/VoziruvSearchHandler.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "flow/GameMasterScript.h"
#include "host/audio/AudioSource.h"
#include "host/math/Mathf.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "host/services/Random.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"
#include "triggers/TriggerScript.h"

using namespace host;

namespace {

class ChapterTriggers : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Voziruv::ResetForNewRun();
        Random::InitState(5);
    }
    void TearDown() override {
        Voziruv::ResetForNewRun();
        GameTest::TearDown();
    }

    static TriggerScript* Trigger(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<TriggerScript>() : nullptr;
    }
    static void WalkTo(Vector3 ground) {
        ASSERT_TRUE(Game::player->GetComponent<NavMeshAgent>()->Warp(ground));
    }
    /// Turns the player's view (the neck's yaw) towards a point on the ground.
    static void FaceTowards(Vector3 point) {
        const Vector3 d = point - Game::player->position();
        PlayerController::OfPlayer()->neckX->SetLocalEulerAngles(
            {0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0});
    }
    static bool WhisperPlays() {
        GameHandler* level = Game::handler;
        return level->playerAudioSpawn->GetComponent<AudioSource>()->isPlaying();
    }
};

TEST_F(ChapterTriggers, FiredTriggersStayFiredAfterASavePointAndContinue) {
    Load("MainMenu");
    GameMasterScript* master = GameMasterScript::control;
    SceneManager::LoadScene("Chapter3");
    ASSERT_TRUE(StepUntilScene("Chapter3"));
    Step();
    ASSERT_NE(Game::handler->playerAudioSpawn, nullptr);

    // Looking at the dead tree from the path below it (once the sight has settled) brings
    // the enemy behind the player; walking into the whisper starts the circling sound.
    const Vector3 treeAt = GameObject::Find("DeadTree")->transform()->position();
    const Vector3 whisperAt = GameObject::Find("Whisper")->transform()->position();
    WalkTo({treeAt.x, 0, treeAt.z - 6});
    FaceTowards(treeAt);
    StepSeconds(2.5);
    EXPECT_TRUE(Trigger("DeadTree")->triggerIsDone);
    EXPECT_NEAR(
        Vector3::Distance(Game::voziruv->position(),
                          GameObject::Find("DeadTree/BehindThePlayer")->transform()->position()),
        0, 0.3f);
    WalkTo(whisperAt);
    Step(3);
    EXPECT_TRUE(Trigger("Whisper")->triggerIsDone);
    EXPECT_TRUE(WhisperPlays());
    EXPECT_EQ(master->trigToSave.size(), 2u);

    Game::handler->SaveMyGame("ForestEdge");
    StepSeconds(7);  // the whisper ends
    SceneManager::LoadScene("MainMenu");
    ASSERT_TRUE(StepUntilScene("MainMenu"));
    ASSERT_TRUE(master->canContinue);
    master->Continue();
    ASSERT_TRUE(StepUntilScene("Chapter3"));
    Step();

    TriggerScript* whisper = Trigger("Whisper");
    TriggerScript* tree = Trigger("DeadTree");
    EXPECT_TRUE(whisper->triggerIsDone);
    EXPECT_TRUE(tree->triggerIsDone);
    EXPECT_FALSE(Trigger("MansionSpawn")->triggerIsDone);
    // Restored triggers are only marked done: they keep their colliders and stay silent.
    EXPECT_NE(whisper->GetComponent<Collider>(), nullptr);
    Game::voziruv->GetComponent<VoziruvSearchHandler>()->StopAllRoutines();  // no jumps of his own
    const Vector3 enemyAt = Game::voziruv->position();
    WalkTo({treeAt.x, 0, treeAt.z - 6});
    FaceTowards(tree->transform()->position());
    StepSeconds(2.5);
    WalkTo(whisperAt);
    Step(3);
    EXPECT_FALSE(WhisperPlays());
    EXPECT_EQ(Game::voziruv->position(), enemyAt);
}

}  // namespace
