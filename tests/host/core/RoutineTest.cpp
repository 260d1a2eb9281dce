/*
 * Checks when coroutines started on a component run, wait, end and get stopped. The Runner's
 * coroutines write to the component's log around their co_await lines, so the log shows how far
 * each one got. StartRoutine runs a routine up to its first wait, and Step or StepSeconds carries
 * it further. The name given to StartRoutine is what StopRoutine and RoutineCount match; the tag
 * in the log is separate.
 */
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace host;

namespace {

struct Runner : Component {
    std::vector<std::string> log;
    // The tag is taken by value because the coroutine still needs it after the wait, when the
    // caller's string is gone.
    Routine Steps(std::string tag, double wait) {
        log.push_back(tag + ":begin");
        co_await Seconds(wait);
        log.push_back(tag + ":after");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await NextFrame();
        log.push_back("f2");
    }
    Routine Inner() {
        log.push_back("inner:begin");
        co_await Seconds(0.1);
        log.push_back("inner:end");
    }
    Routine Outer() {
        log.push_back("outer:begin");
        co_await Inner();
        log.push_back("outer:end");
    }
    bool flag = false;
    Routine WaitFlag() {
        co_await Until([this] { return flag; });
        log.push_back("flag");
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    Runner* r = nullptr;
    void SetUp() override { r = GameObject::Create("r")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenWaitsScaledTime) {
    r->StartRoutine("a", r->Steps("a", 1.0));
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin"}));
    Step(59);
    EXPECT_EQ(r->log.size(), 1u);
    Step(1);  // exactly one second of 1/60 frames
    EXPECT_EQ(r->log.back(), "a:after");

    r->log.clear();
    // At half speed 60 frames are only 0.5 s of scaled time, so the one-second wait takes 120.
    Time::SetTimeScale(0.5f);
    r->StartRoutine("b", r->Steps("b", 1.0));
    Step(60);
    EXPECT_EQ(r->log.size(), 1u);
    Step(60);
    EXPECT_EQ(r->log.back(), "b:after");
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
    r->StartRoutine("a", r->Steps("a", 0.5));
    r->StartRoutine("b", r->Steps("b", 0.5));
    // Same name but another tag: stopping "a" must end both, so neither a:after nor a2:after may
    // appear.
    r->StartRoutine("a", r->Steps("a2", 0.5));
    EXPECT_EQ(r->RoutineCount("a"), 2);
    r->StopRoutine("a");
    StepSeconds(1.0);
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin", "b:begin", "a2:begin", "b:after"}));
}

TEST_F(RoutineTest, EndsOnDeactivationNotOnDisable) {
    r->StartRoutine("a", r->Steps("a", 0.5));
    r->SetEnabled(false);
    StepSeconds(0.6);
    EXPECT_EQ(r->log.back(), "a:after");

    r->SetEnabled(true);
    r->StartRoutine("b", r->Steps("b", 0.5));
    // Deactivation ends the routine for good; activating again with no frame in between must not
    // bring it back.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    StepSeconds(1.0);
    EXPECT_EQ(r->log.back(), "b:begin");

    LogCapture log;
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->StartRoutine("c", r->Steps("c", 0.1)));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, FramesPredicatesAndNesting) {
    r->StartRoutine(r->Frames());
    EXPECT_EQ(r->log, (std::vector<std::string>{"f0"}));
    Step();
    EXPECT_EQ(r->log.back(), "f1");
    Step();
    EXPECT_EQ(r->log.back(), "f2");

    r->log.clear();
    r->StartRoutine("outer", r->Outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer:begin", "inner:begin"}));
    StepSeconds(0.2);
    EXPECT_EQ(r->log,
              (std::vector<std::string>{"outer:begin", "inner:begin", "inner:end", "outer:end"}));

    r->log.clear();
    r->StartRoutine("outer", r->Outer());
    r->StopRoutine("outer");  // stops the awaited inner routine too
    StepSeconds(0.2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer:begin", "inner:begin"}));

    r->log.clear();
    r->StartRoutine(r->WaitFlag());
    Step(3);
    EXPECT_TRUE(r->log.empty());
    r->flag = true;
    Step();
    EXPECT_EQ(r->log.back(), "flag");
}

TEST_F(RoutineTest, DestroyedOwnerEndsRoutines) {
    r->StartRoutine("a", r->Steps("a", 0.1));
    Object::Destroy(r->gameObject());
    Step();
    // The 0.1 s wait is far from over after one frame, so a count of 0 comes from the owner's end.
    // The runner is gone too and must not be read here.
    EXPECT_EQ(engine.routines().liveCount(), 0);
}

}  // namespace
