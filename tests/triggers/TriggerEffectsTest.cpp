// Each effect of the level trigger, fired the way the game fires it.
#include "atmosphere/AudioMove.h"
#include "atmosphere/FlickerSound.h"
#include "host/animation/Animation.h"
#include "host/animation/AnimationClip.h"
#include "host/animation/Animator.h"
#include "host/animation/AnimatorController.h"
#include "host/core/AssetCache.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "triggers/TriggerWorld.h"

using namespace host;

namespace {

// Checks what a trigger's effect does to the enemy, the player, a door or other interactables once
// it fires. Each test fills in the trigger's payload for its effect and calls Step() so that the
// trigger can start and bind its action. The test then walks the player into the box or calls
// DoInteractTrigger(). Afterwards it compares triggerIsDone with the visible result, since the two
// can differ: an effect without a target still ends its trigger, while a spawn without a place
// leaves it armed.
class TriggerEffectsTest : public trigger_testing::TriggerWorld {
protected:
    /// A trigger 30 ahead that the player's body enters with Enter().
    TriggerScript* Walkable(TriggerEffect effect) {
        // The box is 2 wide and centred on z = 30, so it spans z = 29 to 31, well clear of a
        // player at the origin.
        return MakeTrigger("t", {0, 0, 30}, TriggerType::CollisionTrigger, effect);
    }
    // Three frames pass after the jump, so physics can report the contact before a test looks at
    // the result.
    void Enter() { MovePlayer({0, 0, 30}, 3); }
};

TEST_F(TriggerEffectsTest, SpawnPlacesTheEnemyAtTheFirstChildOrStaysArmedWithoutAPlace) {
    search->SetEnabled(false);
    TriggerScript* placed = Walkable(TriggerEffect::TheSpawn);
    // The trigger's origin is (0, 1, 30), so the first child lands at (0, 0, -12) and the second 5
    // to its side. The tolerance of 0.2 at the end therefore tells the two apart.
    for (Vector3 local : {Vector3{0, -1, -42}, Vector3{5, -1, -42}})
        engine.CreateObject("P", placed->transform())->transform()->SetLocalPosition(local);
    // On an interactable, off the mesh: the forced spawn finds no place.
    TriggerScript* nowhere =
        MakeTrigger("nowhere", {20, 0, 0}, TriggerType::InteractTrigger, TriggerEffect::TheSpawn);
    nowhere->gameObject()->AddComponent<Interaction>();
    // The spawn effect needs two children to be bound at start. With fewer, this would test an
    // unbound trigger instead of a failed placement.
    for (int i = 0; i < 2; ++i)
        engine.CreateObject("P", nowhere->transform())->transform()->SetLocalPosition({0, 3, 0});
    Step();
    const Vector3 start = enemy->transform()->position();
    nowhere->DoInteractTrigger();
    EXPECT_FALSE(nowhere->triggerIsDone);
    // The state changes even though no place was found, so the state alone does not prove a spawn.
    // The unchanged position and the armed trigger do.
    EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);
    EXPECT_EQ(enemy->transform()->position(), start);

    // Cleared because the failed attempt left ForcedPos behind, which would satisfy the next state
    // check without a second spawn.
    Voziruv::state = VoziruvBehave::None;
    Enter();
    EXPECT_TRUE(placed->triggerIsDone);
    EXPECT_EQ(Voziruv::state, VoziruvBehave::ForcedPos);
    EXPECT_NEAR(Vector3::Distance(enemy->transform()->position(), {0, 0, -12}), 0, 0.2f);
}

TEST_F(TriggerEffectsTest, JumpScareSetsTheFlickerTriggerAndItsEventPlaysTheScareSound) {
    AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
    GameObject* flicker = engine.CreateObject("Flicker", player->transform());
    auto* animator = flicker->AddComponent<Animator>();
    std::string error;
    auto* controller = AssetCache::Get().Load<AnimatorController>(
        "AnimatorController", "clips/flicker_controller.json", error);
    ASSERT_NE(controller, nullptr) << error;
    animator->SetController(controller);
    auto* source = flicker->AddComponent<AudioSource>();
    auto* sound = flicker->AddComponent<FlickerSound>();
    auto* pc = player->AddComponent<PlayerController>();
    pc->SetEnabled(false);  // only its flicker animator is wanted here
    // The effect reaches the flicker animator through this field of the player's controller, so it
    // must be set before the trigger fires.
    pc->animFlicker = animator;

    TriggerScript* t = Walkable(TriggerEffect::JumpScareImage);
    t->jumpScareTrigger.welchen = "Scare";
    t->jumpScareTrigger.audioScare = AudioClip::Create("sounds/test_scare.json", "scare", 2);
    Step();
    sound->PlayJSAudio();  // nothing passed yet: nothing to play
    EXPECT_FALSE(source->isPlaying());
    Enter();
    EXPECT_EQ(animator->GetCurrentStateName(), "Flicker");
    // After Enter() the test never calls PlayJSAudio() itself, so a filled tmpTrig and a playing
    // source show that the animation's event made the call.
    ASSERT_TRUE(sound->tmpTrig);
    EXPECT_EQ(sound->scareJump, t->jumpScareTrigger.audioScare);
    EXPECT_EQ(source->clip(), t->jumpScareTrigger.audioScare);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(t->triggerIsDone);
}

TEST_F(TriggerEffectsTest, AudioPlacesTheSoundOnThePlayersEmitter) {
    GameObject* emitterObj = engine.CreateObject("Emitter", player->transform());
    auto* source = emitterObj->AddComponent<AudioSource>();
    auto* emitter = emitterObj->AddComponent<AudioMove>();
    // Key and value lie close to a unit circle: at 0.7 the sum 0.49 + 0.49 is 0.98, and the ends
    // and the middle give exactly 1.
    emitter->spawnRegion = AnimationCurve({{-1, 0}, {-0.7f, 0.7f}, {0, 1}, {0.7f, 0.7f}, {1, 0}});
    // SetUp() already made a handler, but before the emitter existed. This second one replaces it
    // in `level`.
    MakeLevelHandler();  // finds the emitter inside the player
    ASSERT_EQ(level->playerAudioSpawn, emitter);

    TriggerScript* t = Walkable(TriggerEffect::Audio);
    t->audioSpawn.sampleAudio = AudioClip::Create("sounds/test_whisper.json", "whisper", 3);
    t->audioSpawn.spawnPosition = SpawnPosition::South;
    t->audioSpawn.spawnDistance = 4;
    Step();
    Enter();
    EXPECT_TRUE(t->triggerIsDone);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), t->audioSpawn.sampleAudio);
    // Child 0 existed before the emitter was attached, so it is not the emitter itself. South at
    // distance 4 means 4 less on z than this child, measured after the player has moved.
    const Vector3 head = player->transform()->GetChild(0)->position();
    EXPECT_NEAR(Vector3::Distance(emitterObj->transform()->position(), head + Vector3{0, 0, -4}), 0,
                1e-3f);
}

TEST_F(TriggerEffectsTest, AnimationPlaysTheNamedOrTheDefaultClip) {
    GameObject* door = GameObject::Create("Door");
    auto* anim = door->AddComponent<Animation>();
    // Otherwise the door could start Open by itself, and the checks would no longer show which
    // clip the trigger chose.
    anim->SetPlayAutomatically(false);
    // SetClip() makes Open the default, while AddClip() just makes Slam available by name.
    anim->SetClip(AnimationClip::Create("clips/test_open.json", "Open", 1));
    anim->AddClip(AnimationClip::Create("clips/test_slam.json", "Slam", 1));
    TriggerScript* named = Walkable(TriggerEffect::Animation);
    named->animationTrigger.animationTarget = door->transform();
    named->animationTrigger.specificAnimation = "Slam";
    TriggerScript* byDefault =
        MakeTrigger("d", {0, 0, 40}, TriggerType::CollisionTrigger, TriggerEffect::Animation);
    byDefault->animationTrigger.animationTarget = door->transform();
    TriggerScript* noTarget =
        MakeTrigger("n", {0, 0, 50}, TriggerType::CollisionTrigger, TriggerEffect::Animation);
    Step();
    Enter();
    EXPECT_TRUE(anim->IsPlaying("Slam"));
    EXPECT_FALSE(anim->IsPlaying("Open"));
    // The boxes span z = 29 to 31, 39 to 41 and 49 to 51, so each move brings the body into
    // exactly one of them.
    MovePlayer({0, 0, 40}, 3);
    EXPECT_TRUE(anim->IsPlaying("Open"));
    MovePlayer({0, 0, 50}, 3);
    EXPECT_TRUE(noTarget->triggerIsDone) << "no clip player: nothing plays, but it is done";
}

TEST_F(TriggerEffectsTest, RemoteAndResetUseTheLinkedInteractionsInOrderWithTheirDelays) {
    std::vector<std::string> calls;
    // The signal is static and outlives the test, while the handler writes to the local `calls`.
    // It has to be disconnected before the test returns.
    const int connection =
        Interaction::interacted.Connect([&](const Interaction& ia, InteractOutcome o, const char*) {
            if (o == InteractOutcome::Remote || o == InteractOutcome::Reset)
                calls.push_back(ia.name() + (o == InteractOutcome::Remote ? " remote" : " reset"));
        });
    auto linked = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<AudioSource>();
        auto* ia = go->AddComponent<Interaction>();
        ia->activeAtStoryState = StoryStates::None;
        return ia;
    };
    Interaction* a = linked("A");
    Interaction* b = linked("B");
    TriggerScript* remote = Walkable(TriggerEffect::RemoteUse);
    remote->remoteTrigger.remoteInteraction = {a, b};
    remote->remoteTrigger.resetInteraction = {a};  // not this effect's list
    remote->remoteTrigger.delayRemote = 1.5f;
    TriggerScript* reset =
        MakeTrigger("r", {0, 0, 40}, TriggerType::CollisionTrigger, TriggerEffect::ResetUse);
    // The reverse of the remote list, so the recorded order must come from the list and not from
    // the order of creation.
    reset->remoteTrigger.resetInteraction = {b, a};
    reset->remoteTrigger.delayReset = 0.5f;
    Step();
    Enter();
    // Done is set when the uses are scheduled, not when they have run: the log is still empty
    // here.
    EXPECT_TRUE(remote->triggerIsDone);
    EXPECT_TRUE(calls.empty()) << "the remote uses wait their delay";
    // Enter() has used three frames of the 1.5 s delay, and 1.6 s more carries the clock safely
    // past it.
    StepSeconds(1.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"A remote", "B remote"}));
    EXPECT_TRUE(a->interactDone);
    EXPECT_TRUE(b->interactDone);
    MovePlayer({0, 0, 40}, 3);
    StepSeconds(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"A remote", "B remote", "B reset", "A reset"}));
    EXPECT_FALSE(a->interactDone);
    EXPECT_FALSE(b->interactDone);
    EXPECT_TRUE(reset->triggerIsDone);
    Interaction::interacted.Disconnect(connection);
}

}  // namespace
