// The level trigger: binding at start, the activation test with its gates, the
// three ways of firing, and what a firing leaves behind.
#include "host/core/Log.h"
#include "interaction/Interaction.h"
#include "triggers/TriggerWorld.h"

using namespace host;

namespace {

// Follows a trigger from its start through the activation test to firing, delay, advert and
// reload. Tests of the gates call LegitActivation() directly on a trigger that has not been
// stepped. Tests of firing call Step() first, because the start binds triggerMultiDelegate by
// effect, and then let CountRuns() put a counting action in its place. The order matters: a
// counter installed before the start could be overwritten by it. The trigger is then reached by
// the player's body, sight or use, and the run count is compared with triggerIsDone, the collider
// and the list of triggers to save.
class TriggerScriptTest : public trigger_testing::TriggerWorld {};

TEST_F(TriggerScriptTest, StartTagsBindsByEffectAndWarnsOnlyForNoEffect) {
    struct Case {
        const char* name;
        TriggerType type;
        TriggerEffect effect;
        int children;
        bool interactable;
        bool bound;
        // Text expected in the log; nullptr means that the start must not warn at all.
        const char* warning;
        // Differs from `effect` just for the spawn with one child, which the start turns into None
        // without a warning.
        TriggerEffect effectAfter;
    };
    // Being unbound and being warned about are separate: the incomplete spawn and the repeat
    // without its prop end up without an action in silence. A value outside the enumeration is
    // kept and reported by its number.
    const Case cases[] = {
        {"spawn with two children", TriggerType::CollisionTrigger, TriggerEffect::TheSpawn, 2,
         false, true, nullptr, TriggerEffect::TheSpawn},
        {"spawn with one child", TriggerType::CollisionTrigger, TriggerEffect::TheSpawn, 1, false,
         false, nullptr, TriggerEffect::None},
        {"ray trigger", TriggerType::RayTrigger, TriggerEffect::Animation, 0, false, true, nullptr,
         TriggerEffect::Animation},
        {"repeat without its prop", TriggerType::CollisionTrigger,
         TriggerEffect::RepeatTillNearHorror, 0, false, false, nullptr,
         TriggerEffect::RepeatTillNearHorror},
        {"none", TriggerType::CollisionTrigger, TriggerEffect::None, 0, false, false,
         "There is noch Trigger like None", TriggerEffect::None},
        {"outside the enumeration", TriggerType::CollisionTrigger, static_cast<TriggerEffect>(9), 0,
         false, false, "There is noch Trigger like 9", static_cast<TriggerEffect>(9)},
        {"on an interactable", TriggerType::InteractTrigger, TriggerEffect::ResetUse, 0, true, true,
         nullptr, TriggerEffect::ResetUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScript* trigger = MakeTrigger(c.name, {0, 0, 40}, c.type, c.effect);
        for (int i = 0; i < c.children; ++i) {
            GameObject* child = engine.CreateObject("P" + std::to_string(i), trigger->transform());
            child->transform()->SetLocalPosition({static_cast<float>(i + 1), 0, 0});
        }
        if (c.interactable) trigger->gameObject()->AddComponent<Interaction>();
        // Created anew in each round and before Step(), so it holds the messages of this trigger's
        // start and not those of earlier cases.
        LogCapture log;
        Step();
        EXPECT_EQ(static_cast<bool>(trigger->triggerMultiDelegate), c.bound);
        EXPECT_EQ(trigger->triggerEffect, c.effectAfter);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
        EXPECT_EQ(trigger->gameObject()->tag(), c.type == TriggerType::RayTrigger ? "RayTrigger"
                                                : c.interactable                  ? "Interactable"
                                                                                  : "Untagged");
        // On an interactable the collider has to survive firing, since the player's use still
        // needs it.
        EXPECT_EQ(trigger->destroyColider, !c.interactable);
        if (c.children == 2) {
            // World positions taken at the start: the trigger's origin (0, 1, 40) plus the local
            // offsets 1 and 2 on x.
            EXPECT_EQ(trigger->forcedSpawn.SpawnOne, Vector3(1, 1, 40));
            EXPECT_EQ(trigger->forcedSpawn.SpawnTwo, Vector3(2, 1, 40));
        }
    }
}

TEST_F(TriggerScriptTest, ActivationTestGatesByStoryKindDoneAndIgnoredActivations) {
    level->storyState = StoryStates::Forest;  // -1
    TriggerScript* t = MakeTrigger("t", {0, 0, 40}, TriggerType::RayTrigger, TriggerEffect::None);
    t->activateAfter = 2;

    // A story gate above the current state ignores everything; the counter stays.
    t->activeAtStoryState = StoryStates::ForestKey;
    EXPECT_FALSE(t->LegitActivation(TriggerType::RayTrigger));
    EXPECT_EQ(t->activateAfterCounter, 0);
    // None means always; reached states pass too.
    for (StoryStates gate : {StoryStates::None, StoryStates::Forest, StoryStates::PreForest}) {
        t->activeAtStoryState = gate;
        // Already equal to activateAfter, so the gate for ignored activations is open and the
        // story state alone decides.
        t->activateAfterCounter = 2;
        EXPECT_TRUE(t->LegitActivation(TriggerType::RayTrigger)) << static_cast<int>(gate);
    }
    // The kind must match, and a done trigger never passes; neither advances the counter.
    t->activateAfterCounter = 0;
    EXPECT_FALSE(t->LegitActivation(TriggerType::CollisionTrigger));
    t->triggerIsDone = true;
    EXPECT_FALSE(t->LegitActivation(TriggerType::RayTrigger));
    EXPECT_EQ(t->activateAfterCounter, 0);
    t->triggerIsDone = false;
    // Two ignored activations, then it passes.
    EXPECT_FALSE(t->LegitActivation(TriggerType::RayTrigger));
    EXPECT_FALSE(t->LegitActivation(TriggerType::RayTrigger));
    EXPECT_TRUE(t->LegitActivation(TriggerType::RayTrigger));
    // The two refusals counted 0 to 1 to 2; the passing test found the limit reached and did not
    // count on.
    EXPECT_EQ(t->activateAfterCounter, 2);
}

TEST_F(TriggerScriptTest, ChanceDrawsOncePerTestAndAFailedDrawMayEndTheTrigger) {
    TriggerScript* t = MakeTrigger("t", {0, 0, 40}, TriggerType::RayTrigger, TriggerEffect::None);
    int passed = 0, failed = 0;
    for (bool oneChance : {false, true}) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            t->chanceToTrigger = 30;
            t->oneChanceTotrigger = oneChance;
            // A failed draw with oneChance has ended the trigger, and a done trigger would refuse
            // every later seed without drawing.
            t->triggerIsDone = false;
            // Reads the first two numbers of the seed, then seeds again so that the activation
            // test draws the first one itself. If the next number is then `next`, exactly one draw
            // was used.
            Random::InitState(seed);
            const float draw = Random::Range(0.0f, 100.0f);
            const float next = Random::Range(0.0f, 100.0f);
            Random::InitState(seed);
            const bool pass = t->LegitActivation(TriggerType::RayTrigger);
            // The limit itself passes: a draw of 30 fires and anything above it fails.
            EXPECT_EQ(pass, draw <= 30) << seed;
            EXPECT_EQ(t->triggerIsDone, !pass && oneChance) << seed;
            EXPECT_EQ(Random::Range(0.0f, 100.0f), next) << "one draw per test";
            (pass ? passed : failed)++;
        }
    }
    // Guards the loop: if the seeds gave just one outcome, half of the expectations above would
    // prove nothing.
    EXPECT_GT(passed, 0);
    EXPECT_GT(failed, 0);
    t->chanceToTrigger = 100;
    t->triggerIsDone = false;
    // No draw from 0 to 100 lies above 100, so the full chance may not fail once.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(t->LegitActivation(TriggerType::RayTrigger));
}

// Player at the origin, sight sphere 20; the trigger 30 ahead is reached by the
// sphere from z = 12 and by the body from z = 29.
class CollisionTriggerTest : public TriggerScriptTest {
protected:
    TriggerScript* t = nullptr;
    // A member, because the counting action keeps a reference to it for as long as the trigger may
    // fire.
    int runs = 0;
    void SetUp() override {
        TriggerScriptTest::SetUp();
        t = MakeTrigger("t", {0, 0, 30}, TriggerType::CollisionTrigger, TriggerEffect::None);
        Step();
        // After Step(), so the start has already bound its action. The tests change the gates
        // later still, which works because they are read at activation.
        CountRuns(t, runs);
    }
    // At z = 15 the sphere overlaps the box, while the body's front ends at 15.4, far short of the
    // face at z = 29.
    void SphereEnters() { MovePlayer({0, 0, 15}, 3); }
    void BodyEnters() { MovePlayer({0, 0, 30}, 3); }
};

TEST_F(CollisionTriggerTest, TheSightSphereUsesUpAnIgnoredActivationAndTheBodyFires) {
    t->activateAfter = 1;
    SphereEnters();
    // Contact by the sphere runs the full activation test although it cannot fire, so it counts
    // against activateAfter like a real attempt.
    EXPECT_EQ(t->activateAfterCounter, 1);
    EXPECT_EQ(runs, 0);
    BodyEnters();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(t->triggerIsDone);
}

TEST_F(CollisionTriggerTest, AFailedDrawOfTheSightSphereEndsAOneChanceTrigger) {
    t->chanceToTrigger = 30;
    t->oneChanceTotrigger = true;
    // Seeds whose next draw fails and passes the chance of 30.
    uint32_t failSeed = 0, passSeed = 0;
    // Each seed overwrites the variable matching its draw until both are filled. Zero stands for
    // "not found yet", which is why the search begins at 1.
    for (uint32_t s = 1; !failSeed || !passSeed; ++s) {
        Random::InitState(s);
        (Random::Range(0.0f, 100.0f) > 30 ? failSeed : passSeed) = s;
    }
    Random::InitState(passSeed);
    SphereEnters();  // a passing draw, but not the body: still armed
    EXPECT_FALSE(t->triggerIsDone);
    // Takes the sphere out of the box again; without leaving, the next SphereEnters() would bring
    // no new entry and so no draw.
    MovePlayer({0, 0, 0}, 3);
    Random::InitState(failSeed);
    SphereEnters();
    EXPECT_TRUE(t->triggerIsDone);
    BodyEnters();
    EXPECT_EQ(runs, 0);
}

TEST_F(CollisionTriggerTest, AStoryGateAboveTheLevelIgnoresTheBody) {
    t->activeAtStoryState = StoryStates::HouseOne;
    t->activateAfter = 1;
    // From the origin this one jump brings in both the sphere and the body. The story gate refuses
    // both before anything is counted.
    BodyEnters();
    EXPECT_EQ(t->activateAfterCounter, 0);
    EXPECT_EQ(runs, 0);
    level->storyState = StoryStates::HouseOne;
    // Raising the story state does not fire by itself, since contacts are tested on entry. The
    // player has to leave and come back.
    MovePlayer({0, 0, 0}, 3);
    BodyEnters();  // the sphere's and the body's entries
    // The sphere's entry uses up the one ignored activation and the body's entry fires. This
    // relies on the sphere being handled first; the other way round nothing would run.
    EXPECT_EQ(runs, 1);
}

TEST_F(TriggerScriptTest, FiringRunsTheActionSwitchesObjectsOnDropsTheColliderAndRegisters) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    TriggerScript* listed =
        MakeTrigger("listed", {0, 0, 30}, TriggerType::CollisionTrigger, TriggerEffect::None);
    listed->activateObjects.push_back(hidden);
    TriggerScript* unlisted =
        MakeTrigger("unlisted", {0, 0, 40}, TriggerType::CollisionTrigger, TriggerEffect::None);
    // Membership in this list decides whether a fired trigger is registered with the master for
    // saving.
    level->trigLib = {listed};
    Step();
    int runs = 0;
    CountRuns(listed, runs);
    CountRuns(unlisted, runs);
    MovePlayer({0, 0, 30}, 3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_FALSE(HasCollider(listed));
    ASSERT_EQ(master->trigToSave.size(), 1u);
    EXPECT_EQ(master->trigToSave[0].get(), listed);
    MovePlayer({0, 0, 40}, 3);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(unlisted->triggerIsDone);
    EXPECT_EQ(master->trigToSave.size(), 1u) << "only the library's triggers are saved";
}

TEST_F(TriggerScriptTest, ATriggerWithoutActionStaysArmedKeepsItsColliderAndIsNotSaved) {
    TriggerScript* t = MakeTrigger("t", {0, 0, 30}, TriggerType::CollisionTrigger,
                                   TriggerEffect::RepeatTillNearHorror);
    // In the library on purpose: the empty save list below is then due to the missing action and
    // not to the missing entry.
    level->trigLib = {t};
    Step();
    MovePlayer({0, 0, 30}, 3);
    EXPECT_FALSE(t->triggerIsDone);
    EXPECT_TRUE(HasCollider(t));
    EXPECT_TRUE(master->trigToSave.empty());
}

TEST_F(TriggerScriptTest, DelayedActionRunsLaterAndActivationsInBetweenFireAgain) {
    // On an interactable the collider stays, so uses during the delay arrive.
    TriggerScript* t =
        MakeTrigger("t", {0, 0, 30}, TriggerType::InteractTrigger, TriggerEffect::None);
    t->gameObject()->AddComponent<Interaction>();
    // Uses at 0 s and 0.5 s are due at 1.5 s and 2.0 s. The checks at 0.5 s, 1.6 s and 2.1 s
    // therefore see 0, 1 and 2 runs.
    t->delayTrigger = 1.5f;
    Step();
    int runs = 0;
    CountRuns(t, runs);
    t->DoInteractTrigger();
    StepSeconds(0.5);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(t->triggerIsDone);
    t->DoInteractTrigger();
    StepSeconds(1.1);
    EXPECT_EQ(runs, 1);
    StepSeconds(0.5);
    // The first run has already marked the trigger done, yet the second still happens: done is
    // tested at activation, not again when a delayed action comes due.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(t->triggerIsDone);
    EXPECT_TRUE(HasCollider(t));
    t->DoInteractTrigger();
    StepSeconds(2);
    EXPECT_EQ(runs, 2);

    // Without an interactable the collider goes at once, before the delayed action.
    TriggerScript* c =
        MakeTrigger("c", {0, 0, 40}, TriggerType::CollisionTrigger, TriggerEffect::None);
    c->delayTrigger = 1;
    Step();
    CountRuns(c, runs);
    MovePlayer({0, 0, 40}, 3);
    // Dropping the collider at activation also means that the body cannot activate it a second
    // time during the delay.
    EXPECT_FALSE(HasCollider(c));
    EXPECT_EQ(runs, 2);
    StepSeconds(1.1);
    EXPECT_EQ(runs, 3);
}

TEST_F(TriggerScriptTest, RayTriggerFiresThroughThePlayersSightOnlyWhenLookedAt) {
    TriggerScript* ahead =
        MakeTrigger("ahead", {0, 0, 10}, TriggerType::RayTrigger, TriggerEffect::None);
    TriggerScript* aside =
        MakeTrigger("aside", {10, 0, 0}, TriggerType::RayTrigger, TriggerEffect::None);
    Step();
    int aheadRuns = 0, asideRuns = 0;
    CountRuns(ahead, aheadRuns);
    CountRuns(aside, asideRuns);
    StepSeconds(1.5);  // the sight detects nothing in a level's first 2 seconds
    EXPECT_EQ(aheadRuns, 0);
    // Now 2.5 s in, past the sight's quiet period, so the trigger straight ahead is seen while the
    // one at the side is not.
    StepSeconds(1);
    EXPECT_EQ(aheadRuns, 1);
    EXPECT_EQ(asideRuns, 0);
    EXPECT_FALSE(HasCollider(ahead));
    LookAt({10, 1.6f, 0});
    Step(3);
    EXPECT_EQ(asideRuns, 1);
    EXPECT_EQ(aheadRuns, 1);
}

TEST_F(TriggerScriptTest, AdvertComesFirstAndARequestDuringAnotherAdvertLeavesItArmed) {
    TriggerScript* t = MakeTrigger("t", {0, 0, 30}, TriggerType::RayTrigger, TriggerEffect::None);
    t->callAd = true;
    Step();
    int runs = 0;
    CountRuns(t, runs);
    // Another advert is showing: the request is ignored.
    master->CallAd({[&] { t->DoIt(); }});
    // DoIt() ran inside the master's advert flow, so its own request was refused. callAd has to
    // stay set, or the next activation would skip the advert.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(t->callAd);
    EXPECT_FALSE(t->triggerIsDone);
    // Without an advert manager the advert flow ends at once, and the trigger fires.
    t->MyRayEvent();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(t->callAd);
    EXPECT_TRUE(t->triggerIsDone);
}

TEST_F(TriggerScriptTest, OnLoadCallMarksFiredWithoutTheAction) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    TriggerScript* t =
        MakeTrigger("t", {0, 0, 30}, TriggerType::CollisionTrigger, TriggerEffect::None);
    t->callAd = true;
    t->activateObjects.push_back(hidden);
    Step();
    int runs = 0;
    CountRuns(t, runs);
    EXPECT_TRUE(trigger_testing::TriggerWorld::HasCollider(t));
    // Called by name. It switches the listed objects on and clears the advert, so the level looks
    // as if the trigger had fired, but the bound action is not run.
    t->CallMessage("OnLoadCall");
    EXPECT_TRUE(t->triggerIsDone);
    EXPECT_FALSE(t->callAd);
    EXPECT_TRUE(hidden->activeSelf());
    MovePlayer({0, 0, 30}, 3);
    EXPECT_EQ(runs, 0);
}

// A save between firing and continuing: the restored triggers are only marked done,
// keep their colliders, and never fire again.
TEST_F(TriggerScriptTest, SavedRayAndCollisionTriggersDoNotFireAgainAfterContinue) {
    // Used for both playthroughs, so names, positions and library order are the same before and
    // after the load. `runs` refers to the caller's counter, which must outlive the triggers.
    auto buildLevel = [&](int& runs) {
        TriggerScript* ray =
            MakeTrigger("ray", {0, 0, 10}, TriggerType::RayTrigger, TriggerEffect::None);
        TriggerScript* walk =
            MakeTrigger("walk", {0, 0, 30}, TriggerType::CollisionTrigger, TriggerEffect::None);
        level->trigLib = {walk, ray};
        Step();
        CountRuns(ray, runs);
        CountRuns(walk, runs);
        return std::pair{ray, walk};
    };
    int before = 0;
    auto [ray, walk] = buildLevel(before);
    // Long enough for the sight to wake after 2 s and fire the ray trigger; the walk then fires
    // the other, which makes two runs.
    StepSeconds(2.5);
    MovePlayer({0, 0, 30}, 3);
    ASSERT_EQ(before, 2);
    master->SaveGame();

    // The chapter again: a fresh level whose triggers are armed, then the save.
    for (TriggerScript* old : {ray, walk}) Object::Destroy(old->gameObject());
    Object::Destroy(level->gameObject());
    // The frame lets the destroyed objects go, and the player stands at the origin again, outside
    // the walk trigger.
    MovePlayer({0, 0, 0}, 1);
    // Must come before buildLevel(), which writes the library into `level`; the old handler has
    // just been destroyed.
    MakeLevelHandler();
    int after = 0;
    auto [ray2, walk2] = buildLevel(after);
    // Loaded after the new triggers have started and carry counters, so a run caused by the load
    // itself would be counted too.
    master->LoadGame();
    EXPECT_TRUE(ray2->triggerIsDone);
    EXPECT_TRUE(walk2->triggerIsDone);
    // A real firing would have dropped it. With the collider still there, triggerIsDone alone has
    // to stop the sight and the body in the repeated walk below.
    EXPECT_TRUE(HasCollider(ray2));
    StepSeconds(2.5);
    MovePlayer({0, 0, 30}, 3);
    EXPECT_EQ(after, 0);
}

}  // namespace
