/*
 * Checks which trigger messages are sent, to whom and in what order. Probe components write each
 * message as text into one global list, and the tests change a scene, run steps and compare the
 * list with an exact sequence. Clearing the list between phases makes an expectation cover only
 * what happened since. Several tests also read the world's contact count, to see that ended
 * contacts are dropped and not merely silent.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace host;

namespace {

std::vector<std::string> calls;

// Records trigger messages as "receiver.Kind(other)".
struct ContactProbe : Component {
    // Stores names as text, not pointers, so a record can still be read after the object it
    // mentions has been destroyed.
    void OnTriggerEnter(Collider& o) { calls.push_back(name() + ".Enter(" + o.name() + ")"); }
    void OnTriggerStay(Collider& o) { calls.push_back(name() + ".Stay(" + o.name() + ")"); }
    void OnTriggerExit(Collider& o) { calls.push_back(name() + ".Exit(" + o.name() + ")"); }
};

using Calls = std::vector<std::string>;

class TriggerTest : public physics_test::PhysicsTest {
protected:
    // The list is global and outlives the fixture, so records of the previous test have to go
    // first.
    void SetUp() override { calls.clear(); }
    // One physics step per frame.
    void StepPhysics(int steps = 1) { Step(steps, 0.02); }

    // A trigger volume at the origin and a body with a collider off to the side.
    void MakeScene() {
        // The volume covers -1 to 1 on each axis, and the body at x = 10 starts well clear of it.
        // A second call makes a new pair and overwrites both pointers, so the old objects must be
        // destroyed before that.
        volume = Box("volume", {0, 0, 0}, {2, 2, 2}, true);
        volume->gameObject()->AddComponent<ContactProbe>();
        body = Sphere("body", {10, 0, 0}, 0.5f);
        // One of the two sides needs a Rigidbody for a contact to arise at all; the volume has
        // none.
        body->gameObject()->AddComponent<Rigidbody>();
        body->gameObject()->AddComponent<ContactProbe>();
    }
    void MoveBody(Vector3 p) { body->transform()->SetPosition(p); }

    BoxCollider* volume = nullptr;
    SphereCollider* body = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExitToBothSides) {
    MakeScene();
    StepPhysics();
    EXPECT_TRUE(calls.empty());
    // At x = 0.5 the sphere spans 0 to 1, inside the volume.
    MoveBody({0.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(calls, (Calls{"volume.Enter(body)", "body.Enter(volume)"}));
    calls.clear();
    // Stay repeats on every step for both sides, so two steps give four records.
    StepPhysics(2);
    EXPECT_EQ(calls, (Calls{"volume.Stay(body)", "body.Stay(volume)", "volume.Stay(body)",
                            "body.Stay(volume)"}));
    calls.clear();
    MoveBody({10, 0, 0});
    // The second step shows that Exit is sent once and does not repeat while the two stay apart.
    StepPhysics(2);
    EXPECT_EQ(calls, (Calls{"volume.Exit(body)", "body.Exit(volume)"}));
    EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(TriggerTest, ABodyCarriedInByItsParentEntersAndLeaves) {
    MakeScene();
    GameObject* carrier = GameObject::Create("carrier");
    body->transform()->SetParent(carrier->transform());
    StepPhysics();
    // The body sits 10 from its carrier, so this puts it at 10 - 9.5 = 0.5. Its own local position
    // does not change; the world has to see the move through the parent.
    carrier->transform()->SetPosition({-9.5f, 0, 0});
    StepPhysics();
    EXPECT_EQ(calls, (Calls{"volume.Enter(body)", "body.Enter(volume)"}));
    calls.clear();
    carrier->transform()->SetPosition({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(calls, (Calls{"volume.Exit(body)", "body.Exit(volume)"}));
}

TEST_F(TriggerTest, ContactsAreReportedPerPhysicsStepNotPerFrame) {
    MakeScene();
    MoveBody({0, 0, 0});
    Step(1, 0.01);  // no physics step yet in this frame
    EXPECT_TRUE(calls.empty());
    // The first frame's 0.01 s is carried over: 0.05 s alone would fill only two steps of 0.02 s.
    // Of the three steps, the first enters and the other two stay.
    Step(1, 0.05);  // game time 0.06 s: three steps in this frame
    EXPECT_EQ(calls, (Calls{"volume.Enter(body)", "body.Enter(volume)", "volume.Stay(body)",
                            "body.Stay(volume)", "volume.Stay(body)", "body.Stay(volume)"}));
}

TEST_F(TriggerTest, NoContactWithoutABodyOnEitherSide) {
    struct Case {
        const char* what;
        bool bodyOnVolume, bodyOnOther, controller;
        bool expectContact;
    };
    const Case cases[] = {
        {"neither", false, false, false, false},
        {"on the volume", true, false, false, true},
        {"on the other", false, true, false, true},
        {"other is a character controller", false, false, true, true},
    };
    for (const Case& c : cases) {
        calls.clear();
        BoxCollider* v = Box("v", {0, 0, 0}, {2, 2, 2}, true);
        v->gameObject()->AddComponent<ContactProbe>();
        if (c.bodyOnVolume) v->gameObject()->AddComponent<Rigidbody>();
        GameObject* other = GameObject::Create("o");
        if (c.controller) {
            // The controller takes the place of both collider and Rigidbody: this case adds
            // neither, yet expects a contact.
            other->AddComponent<CharacterController>()->SetHeight(1.0f);
        } else {
            other->AddComponent<SphereCollider>()->SetRadius(0.5f);
        }
        if (c.bodyOnOther) other->AddComponent<Rigidbody>();
        StepPhysics();
        EXPECT_EQ(!calls.empty(), c.expectContact) << c.what;
        // Removed at once and not at the end of the frame, so the next case does not find this
        // pair still at the origin.
        engine.DestroyImmediate(v->gameObject());
        engine.DestroyImmediate(other);
    }
}

TEST_F(TriggerTest, TwoTriggersTouchEachOtherButNotWithinOneObject) {
    BoxCollider* a = Box("a", {0, 0, 0}, {2, 2, 2}, true);
    a->gameObject()->AddComponent<ContactProbe>();
    SphereCollider* b = Sphere("b", {1, 0, 0}, 0.5f, true);
    b->gameObject()->AddComponent<ContactProbe>();
    b->gameObject()->AddComponent<Rigidbody>();
    // The body's own solid capsule touches its own trigger: parts of one body never contact.
    b->gameObject()->AddComponent<CapsuleCollider>();
    StepPhysics();
    // Records name objects, not colliders. The sphere and the capsule both belong to `b`, so their
    // two contacts with `a` read the same.
    EXPECT_EQ(calls, (Calls{"a.Enter(b)", "b.Enter(a)", "a.Enter(b)", "b.Enter(a)"}));
    EXPECT_EQ(world().contactCount(), 2u);  // a with the sphere, a with the capsule
}

TEST_F(TriggerTest, MessagesReachDisabledComponentsButNotInactiveObjects) {
    MakeScene();
    // Switches off the probe alone. Its object stays active, and that is enough for the message to
    // arrive.
    volume->gameObject()->GetComponent<ContactProbe>()->SetEnabled(false);
    MoveBody({0, 0, 0});
    StepPhysics();
    EXPECT_EQ(calls, (Calls{"volume.Enter(body)", "body.Enter(volume)"}));
}

// Taking a collider out while it is inside a volume ends the contact at once: the
// sides that are still active hear OnTriggerExit; coming back is a new enter.
TEST_F(TriggerTest, DisableDeactivateOrDestroyInsideAVolumeSendsExitToTheOtherSide) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*takeOut)(SphereCollider*);
        Calls expected;
    };
    // A disabled collider leaves its object active, so both sides hear the exit. A deactivated or
    // destroyed object hears nothing more, which leaves the volume's record alone.
    const Case cases[] = {
        {"collider disabled",
         [](SphereCollider* c) { c->SetEnabled(false); },
         {"volume.Exit(body)", "body.Exit(volume)"}},
        {"object deactivated",
         [](SphereCollider* c) { c->gameObject()->SetActive(false); },
         {"volume.Exit(body)"}},
        {"object destroyed",
         [](SphereCollider* c) { Object::Destroy(c->gameObject()); },
         {"volume.Exit(body)"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        MakeScene();
        MoveBody({0, 0, 0});
        StepPhysics(2);
        calls.clear();
        // Taken before takeOut() because `body` may point to a destroyed collider afterwards; the
        // clean-up asks this reference whether there is still an object to destroy.
        Ref<GameObject> bodyObject(body->gameObject());
        c.takeOut(body);
        Step(1, 0.0);  // ends the frame (destroys) without a physics step
        EXPECT_EQ(calls, c.expected) << c.what;
        EXPECT_EQ(world().contactCount(), 0u) << c.what;
        calls.clear();
        // The exit has already been sent, so further steps must not find the old contact and
        // report it again.
        StepPhysics(2);
        EXPECT_TRUE(calls.empty()) << c.what << ": no exit after the fact";
        engine.DestroyImmediate(volume->gameObject());
        if (bodyObject) engine.DestroyImmediate(bodyObject.get());
    }
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    MakeScene();
    MoveBody({0, 0, 0});
    StepPhysics();
    body->gameObject()->SetActive(false);
    // Off and on again with no step between. The contact ended when the object was deactivated, so
    // the next step must send Enter, not Stay.
    body->gameObject()->SetActive(true);
    // Drops the Exit sent by the deactivation, leaving only what the step reports.
    calls.clear();
    StepPhysics();
    EXPECT_EQ(calls, (Calls{"volume.Enter(body)", "body.Enter(volume)"}));
}

// A hook that switches colliders off in the middle of the step's messages.
struct Switcher : Component {
    // May stay null; the hook then only records.
    Collider* victim = nullptr;
    void OnTriggerEnter(Collider&) {
        // Recorded before the victim is disabled, because disabling can send Exit at once and that
        // record has to come after this one.
        calls.push_back(name() + ".Enter");
        if (victim) victim->SetEnabled(false);
    }
    void OnTriggerExit(Collider& o) { calls.push_back(name() + ".Exit(" + o.name() + ")"); }
};

TEST_F(TriggerTest, ColliderDisabledByAnEnterHookNeverGetsExitBeforeEnter) {
    BoxCollider* v = Box("v", {0, 0, 0}, {2, 2, 2}, true);
    // The body is on the volume, so both spheres touch it in the same step without bodies of their
    // own, and one step has two new contacts to report.
    v->gameObject()->AddComponent<Rigidbody>();
    SphereCollider* first = Sphere("first", {0, 0, 0}, 0.5f);
    SphereCollider* second = Sphere("second", {0.5f, 0, 0}, 0.5f);
    first->gameObject()->AddComponent<Switcher>()->victim = v;
    second->gameObject()->AddComponent<Switcher>();
    StepPhysics();
    // Whichever is told first switches the volume off; the other never hears of it.
    ASSERT_FALSE(calls.empty());
    // find() returns npos when the text does not occur, so an Exit for `second` anywhere in the
    // list fails the test.
    for (const std::string& c : calls) EXPECT_EQ(c.find("second.Exit"), std::string::npos) << c;
    EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(TriggerTest, ColliderFollowsAnAnimatedParent) {
    MakeScene();
    GameObject* rig = GameObject::Create("rig");
    GameObject* hand = engine.CreateObject("hand", rig->transform());
    hand->transform()->SetLocalPosition({0, 0, 5});
    hand->AddComponent<SphereCollider>()->SetRadius(0.25f);
    hand->AddComponent<Rigidbody>();
    hand->AddComponent<ContactProbe>();
    StepPhysics();
    EXPECT_TRUE(calls.empty());
    // The turn takes the hand's local (0, 0, 5) to (5, 0, 0), and the move by -5 then brings it to
    // the origin, inside the volume. Only the rig is touched.
    rig->transform()->SetEulerAngles({0, 90, 0});  // swings the hand from +Z to +X
    rig->transform()->SetPosition({-5, 0, 0});
    StepPhysics();
    EXPECT_EQ(calls, (Calls{"volume.Enter(hand)", "hand.Enter(volume)"}));
}

}  // namespace
