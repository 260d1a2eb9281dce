// Mechanical puzzles: the steps of a mechanism, position and count puzzles worked
// in the mechanic mode from every input source, leaving the mode, groups that open
// at once or after the jingle, and a solved group kept across a save.
#include "flow/save/SaveFiles.h"
#include "host/core/Log.h"
#include "host/input/InputFeed.h"
#include "interaction/InteractionWorld.h"

using namespace host;
using interaction_test::InteractionWorld;

namespace {

class MechanicTest : public InteractionWorld {
protected:
    static constexpr float kStep = 0.5f;  // length of every step clip

    void SetUp() override {
        InteractionWorld::SetUp();
        music->solvedTheMech = Sound("Solved");
        // The dials stand in the player's view: the tests use them by hand, so the
        // controller's own view ray must not start uses of its own.
        pc->SetEnabled(false);
    }

    /// A dial straight ahead of the player (the interaction state's view ray meets it),
    /// whose clip player holds `clips` in that order, each kStep long.
    Interaction* Dial(const std::string& name, std::vector<std::string> clips, float x = 0,
                      const std::function<void(MechanicScript&)>& setup = {}) {
        return Make(name, InteractionType::Mechanic, false, [&](Interaction& ia) {
            ia.transform()->SetPosition({x, 2, 3});
            ia.gameObject()->AddComponent<BoxCollider>()->SetSize({0.8f, 0.8f, 0.2f});
            auto* anim = ia.gameObject()->AddComponent<Animation>();
            anim->SetPlayAutomatically(false);
            for (const std::string& c : clips)
                anim->AddClip(AnimationClip::Create("test/" + name + c, c, kStep));
            ia.mechanic.audioClip = Sound("Click");
            ia.mechanic.resetAudio = Sound("Rewind");
            if (setup) setup(ia.mechanic);
        });
    }
    Interaction* PositionDial(const std::string& name, float x = 0, int solvedAt = 2) {
        return Dial(name, {"Step0", "Step1", "Step2", "Step3"}, x,
                    [&](MechanicScript& m) { m.solvedAtAnim = solvedAt; });
    }
    /// Marks +1, -1, +1, +1 over its four entries, the last of them "Reset"; solved at 2.
    Interaction* CountDial(const std::string& name, float x = 0) {
        return Dial(name, {"Step0", "Step1", "Step2", "Reset"}, x, [](MechanicScript& m) {
            m.countEnigma = true;
            m.countAnims = {true, false, true, true};
            m.solvedAtAnim = 2;
        });
    }
    /// The activation of a group, behind the player's back.
    Interaction* Compartment(std::vector<Interaction*> dials, bool autoActivate, float delay = 0) {
        return Make("Compartment", InteractionType::MechanicalActivation, false,
                    [&](Interaction& ia) {
                        auto* anim = ia.gameObject()->AddComponent<Animation>();
                        anim->SetPlayAutomatically(false);
                        anim->SetClip(AnimationClip::Create("test/lid", "Lid", 3));
                        ia.mechanicActiv.relatedMechanics = dials;
                        ia.mechanicActiv.autoActivate = autoActivate;
                        ia.mechanicActiv.autoAcDely = delay;
                    });
    }
    /// Into the mechanic mode: the use's delay passes and its action fails.
    void StartWorking(Interaction* dial) {
        LookAt(dial, 0.6);
        ASSERT_EQ(Game::state, TheStates::Interaction);
        ASSERT_EQ(dial->RoutineCount("MechInteract"), 1);
    }
    /// The player's input for one read of the mechanic mode, then neutral for the step.
    void Act(IActsInput source, MyActions action) {
        const float dir = action == MyActions::RollRight ? 1.0f : -1.0f;
        switch (source) {
            case IActsInput::Control: InputFeed::Axis("hori1", 0.5f * dir); break;
            case IActsInput::Accel: InputFeed::Acceleration({0.5f * dir, -1, 0}); break;
            default: cam->SetLocalEulerAngles({0, 0, dir > 0 ? 340.0f : 20.0f}); break;
        }
        Step();
        InputFeed::Axis("hori1", 0);
        InputFeed::Acceleration({0, -1, 0});
        cam->SetLocalEulerAngles({0, 0, 0});
        StepSeconds(kStep + 0.6);
    }
};

TEST_F(MechanicTest, StepsWrapPlayBackwardsAndAreDroppedWhileAStepPlays) {
    Interaction* dial = PositionDial("Dial", 0, 2);
    MechanicScript& m = dial->mechanic;
    Animation* anim = Anim(dial);
    EXPECT_EQ(m.myAnimations, (std::vector<std::string>{"Step0", "Step1", "Step2", "Step3"}));
    m.DoMechanic(MyActions::RollRight);
    EXPECT_EQ(m.CurrAnim(), 1);
    EXPECT_TRUE(anim->IsPlaying("Step0"));
    m.DoMechanic(MyActions::RollRight);  // the step still plays: dropped
    EXPECT_EQ(m.CurrAnim(), 1);
    StepSeconds(kStep + 0.1);
    m.DoMechanic(MyActions::RollRight);
    EXPECT_EQ(m.CurrAnim(), 2);
    EXPECT_TRUE(m.mechanicSolved);
    StepSeconds(kStep + 0.1);
    m.DoMechanic(MyActions::RollRight);
    EXPECT_FALSE(m.mechanicSolved) << "a step away unsolves it";
    StepSeconds(kStep + 0.1);
    m.DoMechanic(MyActions::RollRight);  // clip 3 forward: back at 0
    EXPECT_EQ(m.CurrAnim(), 0);
    EXPECT_TRUE(anim->IsPlaying("Step3"));
    StepSeconds(kStep + 0.1);
    m.DoMechanic(MyActions::RollLeft);  // clip 3 backwards from its end: at 3
    EXPECT_EQ(m.CurrAnim(), 3);
    AnimationState* s3 = anim->GetState("Step3");
    EXPECT_TRUE(anim->IsPlaying("Step3"));
    EXPECT_EQ(s3->speed(), -1);
    EXPECT_NEAR(s3->time(), kStep, 1e-4f);
    StepSeconds(kStep + 0.1);

    LogCapture log;
    m.DoMechanic(MyActions::Abort);
    m.DoMechanic(static_cast<MyActions>(7));
    EXPECT_TRUE(log.Contains("action shouldnt happen"));
    EXPECT_TRUE(log.Contains("action who shouldnt happen"));
    EXPECT_EQ(m.CurrAnim(), 3);
}

TEST_F(MechanicTest, CountPuzzleCountsForwardStepsAndResetsWhenItWraps) {
    Interaction* dial = Dial("Dial", {"Step0", "Step1", "Reset"}, 0, [](MechanicScript& m) {
        m.countEnigma = true;
        m.countAnims = {true, false, true};
        m.solvedAtAnim = 2;
    });
    MechanicScript& m = dial->mechanic;
    for (int expected : {1, 0}) {
        m.DoMechanic(MyActions::RollRight);
        EXPECT_EQ(m.countAnimInt, expected);
        StepSeconds(kStep + 0.1);
    }
    m.DoMechanic(MyActions::RollRight);  // +1, then past the last position: reset
    EXPECT_EQ(m.countAnimInt, 0);
    EXPECT_EQ(m.CurrAnim(), 0);
    EXPECT_TRUE(Anim(dial)->IsPlaying("Reset"));
    EXPECT_FALSE(m.mechanicSolved);
    EXPECT_EQ(sounds["Rewind"], 1);
}

TEST_F(MechanicTest, PuzzlesAreSolvedFromEveryInputSource) {
    struct Case {
        IActsInput source;
        bool count;
        std::vector<MyActions> moves;
    };
    const auto L = MyActions::RollLeft, R = MyActions::RollRight;
    // Position: 0 -> 3 -> 2. Count: +1 at 0, skip 1 (no count), +1 at 2 -> 2.
    const Case cases[] = {
        {IActsInput::Cardb, false, {L, L}},   {IActsInput::Cardb, true, {R, L, R}},
        {IActsInput::Accel, false, {L, L}},   {IActsInput::Accel, true, {R, L, R}},
        {IActsInput::Control, false, {L, L}}, {IActsInput::Control, true, {R, L, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.source)) + (c.count ? " count" : " pos"));
        Interaction* dial = c.count ? CountDial("Dial") : PositionDial("Dial");
        Interaction* box = Compartment({dial}, true);
        interactState->myInputs = c.source;
        StartWorking(dial);
        if (c.source == IActsInput::Cardb) {
            cam->SetLocalEulerAngles({0, 0, 10});  // too small a roll: nothing
            StepSeconds(0.5);
            cam->SetLocalEulerAngles({0, 0, 0});
            EXPECT_EQ(dial->mechanic.CurrAnim(), 0);
        }
        for (size_t i = 0; i < c.moves.size(); ++i) {
            EXPECT_FALSE(box->interactDone) << "open too early, move " << i;
            Act(c.source, c.moves[i]);
        }
        EXPECT_TRUE(dial->mechanic.mechanicSolved);
        EXPECT_TRUE(box->mechanicActiv.mDone);
        EXPECT_TRUE(box->interactDone) << "the group opens itself";
        EXPECT_TRUE(Anim(box)->isPlaying());
        EXPECT_GE(sounds["Click"], static_cast<int>(c.moves.size()));
        StepSeconds(1.5);
        EXPECT_EQ(Game::state, TheStates::Normal);
        dial->gameObject()->SetActive(false);
        box->gameObject()->SetActive(false);
    }
}

TEST_F(MechanicTest, LookingAwayOrDownLeavesTheModeAndTheDialCanBeTriedAgain) {
    engine.BeginBatch();
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({-3, 2, 3});
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 1});
    engine.EndBatch();
    Interaction* dial = CountDial("Dial");
    Compartment({dial}, true);
    interactState->myInputs = IActsInput::Control;
    for (const char* how : {"away", "down"}) {
        SCOPED_TRACE(how);
        StartWorking(dial);
        Act(IActsInput::Control, MyActions::RollRight);
        EXPECT_EQ(dial->mechanic.countAnimInt, 1);
        if (std::string(how) == "away")
            cam->LookAt(wall->transform()->position());
        else
            cam->SetLocalEulerAngles({70, 0, 0});
        Step(3);
        cam->SetLocalEulerAngles({0, 0, 0});
        EXPECT_TRUE(dial->interactDone);
        EXPECT_EQ(dial->RoutineCount("MechInteract"), 0);
        EXPECT_EQ(dial->mechanic.countAnimInt, 0) << "an unsolved count puzzle starts over";
        EXPECT_TRUE(dial->withCooldownInteract);
        EXPECT_EQ(dial->lockTimer, 0.5f);
        StepSeconds(0.6);
        EXPECT_EQ(Game::state, TheStates::Normal);
        EXPECT_FALSE(dial->interactDone) << "usable again half a second after leaving";
    }
}

TEST_F(MechanicTest, GroupOpensAfterItsDelayOrPlaysTheJingleAndOpensOnTheNextUse) {
    for (bool autoActivate : {true, false}) {
        SCOPED_TRACE(autoActivate ? "autoActivate" : "jingle");
        sounds.clear();
        Interaction* a = PositionDial("A", -1, 1);
        Interaction* b = PositionDial("B", 1, 1);
        GameObject* glow = GameObject::Create("Glow");
        glow->SetActive(false);
        Interaction* box = Compartment({a, b}, autoActivate, 1.5f);
        box->mechanicActiv.specialEffect = glow;
        box->keyValue.remoteOnlyWithKey = true;
        Library({a, b, box});
        a->mechanic.DoMechanic(MyActions::RollRight);
        EXPECT_FALSE(box->mechanicActiv.mDone) << "one of two is not the group";
        LookAt(box, 0.6);
        EXPECT_FALSE(box->interactDone) << "using it before the group is solved fails";
        StepSeconds(4.5);
        b->mechanic.DoMechanic(MyActions::RollRight);
        EXPECT_TRUE(box->mechanicActiv.mDone);
        EXPECT_TRUE(glow->activeSelf());
        EXPECT_FALSE(box->keyValue.remoteOnlyWithKey);
        for (Interaction* d : {a, b}) {
            EXPECT_TRUE(d->interactDone);
            EXPECT_EQ(d->interactType, InteractionType::None);
        }
        auto saved = [&](Interaction* ia) {
            for (auto& r : master->iActsToSave)
                if (r.get() == ia) return true;
            return false;
        };
        EXPECT_TRUE(saved(a) && saved(b)) << "the group's mechanics are saved";
        EXPECT_FALSE(box->interactDone);
        if (autoActivate) {
            StepSeconds(1.4);
            EXPECT_FALSE(box->interactDone);
            StepSeconds(0.2);
            EXPECT_TRUE(box->interactDone);
            EXPECT_EQ(sounds["Solved"], 0);
        } else {
            EXPECT_EQ(sounds["Solved"], 1);
            StepSeconds(3);
            EXPECT_FALSE(box->interactDone) << "it waits for the player";
            LookAt(box, 0.6);
            EXPECT_TRUE(box->interactDone);
        }
        EXPECT_TRUE(Anim(box)->isPlaying());
        StepSeconds(5);
        for (Interaction* o : {a, b, box}) o->gameObject()->SetActive(false);
        master->iActsToSave.clear();
    }
}

TEST_F(MechanicTest, DisappearingGroupLetsItsDialsGoOnceTheirClipAndSoundEnd) {
    Interaction* a = PositionDial("A", -1, 1);
    Interaction* b = PositionDial("B", 1, 1);
    Interaction* box = Compartment({a, b}, false);
    box->mechanicActiv.disappearMechsAfterDone = true;
    interactState->myInputs = IActsInput::Control;
    a->mechanic.DoMechanic(MyActions::RollRight);
    StepSeconds(kStep + 0.1);
    StartWorking(b);
    InputFeed::Axis("hori1", 0.6f);
    Step();  // the last dial's step solves the group while the player works it
    InputFeed::Axis("hori1", 0);
    EXPECT_TRUE(box->mechanicActiv.mDone);
    // The other dial's clip and sound are over: it goes at once, and with it the
    // interaction state; the one just turned waits for its step and its click.
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(Game::state, TheStates::Normal);
    StepSeconds(kStep + 0.2);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    StepSeconds(0.5);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

// A group solved without opening itself, then a save point before the player opened
// it: after Continue its mechanics are plain done objects, and the activation still
// accepts the use.
TEST_F(MechanicTest, ASolvedGroupSavedBeforeOpeningStillOpensAfterContinue) {
    auto build = [&] {
        Interaction* a = PositionDial("A", -1, 1);
        Interaction* b = PositionDial("B", 1, 1);
        Interaction* box = Compartment({a, b}, false);
        Library({a, b, box});
        return std::tuple{a, b, box};
    };
    auto [a, b, box] = build();
    a->mechanic.DoMechanic(MyActions::RollRight);
    b->mechanic.DoMechanic(MyActions::RollRight);
    ASSERT_TRUE(box->mechanicActiv.mDone);
    ASSERT_FALSE(box->interactDone);
    handler->SaveMyGame("SaveHall");

    Load("MainMenu");
    BuildLevel();
    auto [a2, b2, box2] = build();
    master->LoadGame();
    for (Interaction* d : {a2, b2}) {
        EXPECT_TRUE(d->interactDone);
        EXPECT_EQ(d->interactType, InteractionType::None);
        EXPECT_TRUE(d->mechanic.mechanicSolved);
    }
    EXPECT_FALSE(box2->interactDone);
    LookAt(box2, 0.6);
    EXPECT_TRUE(box2->interactDone);
    EXPECT_TRUE(Anim(box2)->isPlaying());
}

}  // namespace
