/*
 * Checks when the engine calls component hooks, when destroyed objects really go away, and how
 * messages and delayed calls arrive. Probe components write their object's name and the hook to
 * one shared list, and tests empty that list after their set-up so that the expected sequence
 * covers just the step of interest. Objects are created first, then Step or StepSeconds moves the
 * simulated time on, and the assertions read the list or a Ref, which turns false once its object
 * is gone.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace host;

namespace {

std::vector<std::string> calls;

// Records every hook call with its object's name.
struct Probe : Component {
    void Awake() { calls.push_back(name() + ".Awake"); }
    void OnEnable() { calls.push_back(name() + ".OnEnable"); }
    void Start() { calls.push_back(name() + ".Start"); }
    void FixedUpdate() { calls.push_back(name() + ".FixedUpdate"); }
    void Update() { calls.push_back(name() + ".Update"); }
    void LateUpdate() { calls.push_back(name() + ".LateUpdate"); }
    void OnDisable() { calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() { calls.push_back(name() + ".OnDestroy"); }
};

struct UpdateOnly : Component {
    int n = 0;
    void Update() { ++n; }
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    // The list outlives a fixture, so records left by the previous test would otherwise show up in
    // the next one's expectations.
    void SetUp() override { calls.clear(); }
};

TEST_F(LifecycleTest, FrameOrderAndFirstFrame) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    Step(1, 0.02);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivated) {
    GameObject* a = GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Probe>();
    Step(3, 0.005);
    EXPECT_TRUE(calls.empty());
    a->SetActive(true);
    // With the three frames before it this makes 3 * 0.005 + 0.004 = 0.019 s, short of the 0.02 s
    // that brings a FixedUpdate in the test above, so the list must not hold one.
    Step(1, 0.004);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameHooksOnly) {
    GameObject* a = GameObject::Create("a");
    auto* p = a->AddComponent<Probe>();
    // Gets Start out of the way. Together with the next frame it adds up to 0.02 s, so a
    // FixedUpdate would fall due if the component were still enabled.
    Step(1, 0.01);
    calls.clear();
    p->SetEnabled(false);
    Step(1, 0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = engine.CreateObject("c", parent->transform());
    child->AddComponent<Probe>();
    calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrame) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    Step(1, 0.01);
    calls.clear();
    Ref<GameObject> ref(a);
    Object::Destroy(a);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Step(1, 0.01);
    EXPECT_FALSE(ref);
    // No Update appears: the request made between two frames ends the object without another round
    // of frame hooks.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    Object::Destroy(a);
    // Drops the Awake and OnEnable records. Hooks run by Destroy itself would be lost here as
    // well, and the expectation below would fail.
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, QueuedDestroyOfAnObjectAlreadyGoneIsDropped) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = engine.CreateObject("c", parent->transform());
    auto* u = child->AddComponent<UpdateOnly>();
    // Queues the component and then its owner, so two requests are waiting for things that go with
    // the parent below.
    Object::Destroy(u);
    Object::Destroy(child);
    engine.DestroyImmediate(parent);  // takes the child and its component with it now
    Step();                           // the queued requests must not reach freed memory
    EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayAndDestroyComponent) {
    GameObject* a = GameObject::Create("a");
    auto* u = a->AddComponent<UpdateOnly>();
    Ref<Component> cref(u);
    Object::Destroy(a, 0.5f);
    StepSeconds(0.4);
    EXPECT_TRUE(a->isAlive());
    StepSeconds(0.2);
    EXPECT_FALSE(cref);

    GameObject* b = GameObject::Create("b");
    auto* v = b->AddComponent<UpdateOnly>();
    Ref<Component> vref(v);
    Object::Destroy(v);
    Step();
    EXPECT_FALSE(vref);
    EXPECT_EQ(b->GetComponent<UpdateOnly>(), nullptr);
    EXPECT_NE(GameObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, FindWithTagSkipsInactive) {
    GameObject* a = GameObject::Create("a");
    a->SetTag("Player");
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<UpdateOnly>(), nullptr);
}

struct Messenger : Component {
    // -1 means no message came; Ping stores its argument and Hello 100, so the value tells which
    // one ran last.
    int calledWith = -1;
    void Ping(int v) { calledWith = v; }
    void Hello() { calledWith = 100; }
};

}  // namespace

#include "host/reflect/TypeInfo.h"
HOST_COMPONENT(Messenger) {
    t.Message("Ping", &Messenger::Ping);
    t.Message("Hello", &Messenger::Hello);
}

namespace {

TEST_F(LifecycleTest, MessagesAndInvoke) {
    GameObject* a = GameObject::Create("a");
    auto* m = a->AddComponent<Messenger>();
    a->SendMessage("Ping", int32_t{7});
    EXPECT_EQ(m->calledWith, 7);
    {
        LogCapture log;
        a->SendMessage("Nope");
        EXPECT_TRUE(log.Contains("SendMessage Nope has no receiver!"));
    }
    m->Invoke("Hello", 0.5f);
    EXPECT_TRUE(m->IsInvoking("Hello"));
    // 0.45 s is short of the 0.5 s delay and leaves the 7 from Ping; the further 0.1 s passes it.
    StepSeconds(0.45);
    EXPECT_EQ(m->calledWith, 7);
    StepSeconds(0.1);
    EXPECT_EQ(m->calledWith, 100);
    EXPECT_FALSE(m->IsInvoking("Hello"));

    m->calledWith = 0;
    m->InvokeRepeating("Hello", 0.1f, 0.1f);
    m->CancelInvoke("Hello");
    StepSeconds(0.5);
    EXPECT_EQ(m->calledWith, 0);
}

TEST_F(LifecycleTest, UpdateOnlyComponentIsCalledEachFrame) {
    GameObject* a = GameObject::Create("a");
    auto* u = a->AddComponent<UpdateOnly>();
    Step(5);
    // The frame that starts the component also updates it, so five frames give 5 and not 4.
    EXPECT_EQ(u->n, 5);
}

}  // namespace
