/*
 * Drives the Animation component frame by frame and checks the three things it produces: poses on
 * a child object, event calls and playback state. Clips are built in code, attached to a door
 * object and advanced with Step or StepSeconds. Events reach components by method name, and
 * Recorder collects their arguments in a static log that the tests compare in order. Expected
 * times and angles rest on 60 frames making one second, so changing the frame length would
 * invalidate the step counts.
 */
#include <string>
#include <vector>

#include "Recorder.h"
#include "host/animation/Animation.h"
#include "host/reflect/TypeInfo.h"
#include "support/EngineFixture.h"

using namespace host;
using anim_test::Recorder;

// Events carry a method name as a string, so a method has to be registered under that name before
// an event can reach it.
HOST_COMPONENT(Recorder) {
    t.Message("Mark", &Recorder::Mark);
    t.Message("DoorCreak", &Recorder::DoorCreak);
    t.Message("DoorOpened", &Recorder::DoorOpened);
    t.Message("PlayJSAudio", &Recorder::PlayJSAudio);
    t.Message("Count", &Recorder::Count);
}

namespace {

using Log = std::vector<std::string>;

class AnimationTest : public testing_support::EngineTest {
protected:
    GameObject* door = nullptr;
    GameObject* leaf = nullptr;
    Animation* anim = nullptr;

    void SetUp() override {
        // The log is static and outlives each test, so entries from the previous one must go
        // first.
        Recorder::log.clear();
        door = GameObject::Create("Door");
        leaf = engine.CreateObject("Leaf", door->transform());
        door->AddComponent<Recorder>();
        anim = door->AddComponent<Animation>();
    }

    // A one-second swing of the leaf from 0 to 90 degrees with events at start, middle and end.
    AnimationClip* Swing(const char* path = "test/swing") {
        AnimationClip* c = AnimationClip::Create(path, "Swing", 1.0f);
        // "Leaf" is the path of the child below the object that holds the Animation. The linear
        // curve makes the yaw 90 times the clip time, so 0.25 s gives 22.5 degrees.
        c->AddCurve("Leaf", ClipProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90));
        c->AddEvent({0.0f, "Mark", std::string("start")});
        c->AddEvent({0.5f, "Mark", std::string("mid")});
        c->AddEvent({1.0f, "Mark", std::string("end")});
        return c;
    }
    float LeafYaw() const { return leaf->transform()->localEulerAngles().y; }
};

TEST_F(AnimationTest, ForwardThenBackwardFiresEachEventOnceAndStops) {
    anim->SetClip(Swing());
    ASSERT_TRUE(anim->Play());
    Step(30);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(Recorder::log, (Log{"start", "mid"}));
    Step(30);
    EXPECT_FALSE(anim->isPlaying());
    Step(10);
    EXPECT_EQ(Recorder::log, (Log{"start", "mid", "end"}));
    EXPECT_NEAR(LeafYaw(), 90.0f, 1e-3f);  // the end pose stays
    // Finishing rewinds the clock to 0 but leaves the pose at 90 degrees, so time and pose
    // disagree from here on.
    EXPECT_FLOAT_EQ(anim->GetState("Swing")->time(), 0.0f);

    // Backwards from the end, as a door that closes again.
    Recorder::log.clear();
    AnimationState* s = anim->GetState("Swing");
    // The finished state sits at time 0, so a backward run has to be placed at the end first. The
    // event at 1.0 then lies on the starting point and must fire in the first frame.
    s->SetTime(s->length());
    s->SetSpeed(-1);
    anim->Play("Swing");
    Step(1);
    EXPECT_EQ(Recorder::log, (Log{"end"}));
    EXPECT_LT(LeafYaw(), 90.0f);
    // 1 + 58 makes 59 of the 60 frames, so the clip is still running; the next single step
    // finishes it.
    Step(58);
    EXPECT_TRUE(anim->isPlaying());
    Step(1);
    EXPECT_FALSE(anim->isPlaying());
    Step(10);
    EXPECT_EQ(Recorder::log, (Log{"end", "mid", "start"}));
    EXPECT_NEAR(LeafYaw(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_FLOAT_EQ(s->speed(), -1.0f);  // the caller puts the speed back
}

TEST_F(AnimationTest, CurvesMoveTheChildAlongTheSwing) {
    anim->SetClip(Swing());
    anim->Play();
    Step(15);
    EXPECT_NEAR(LeafYaw(), 22.5f, 0.01f);
    Step(15);
    EXPECT_NEAR(LeafYaw(), 45.0f, 0.01f);
    EXPECT_NEAR(anim->GetState("Swing")->normalizedTime(), 0.5f, 1e-4f);
    // Double speed covers the other half in a quarter second.
    anim->GetState("Swing")->SetSpeed(2);
    Step(15);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(LeafYaw(), 90.0f, 1e-3f);
}

TEST_F(AnimationTest, PlayingAMissingClipLogsAndPlaysNothing) {
    anim->SetClip(Swing());
    LogCapture capture;
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.ContainsFragment("'Door'"));
    EXPECT_TRUE(capture.ContainsFragment("'Nope'"));
    // Ninety frames exceed the clip's one second, so a fallback to the default clip would leave
    // log entries and a turned leaf.
    Step(90);
    EXPECT_TRUE(Recorder::log.empty());
    EXPECT_FLOAT_EQ(LeafYaw(), 0.0f);
}

TEST_F(AnimationTest, PlayStopsOtherStatesAndLeavesAPlayingOneWhereItIs) {
    AnimationClip* a = Swing("test/a");
    AnimationClip* b = AnimationClip::Create("test/b", "Other", 2.0f);
    anim->AddClip(b);
    anim->SetClip(a);
    ASSERT_EQ(anim->GetStateCount(), 2);
    // States are listed in the order their clips were attached, and SetClip adds its clip as well.
    // An index past the end gives null.
    EXPECT_EQ(anim->GetStateAt(0)->name(), "Other");
    EXPECT_EQ(anim->GetStateAt(1)->name(), "Swing");
    EXPECT_EQ(anim->GetStateAt(2), nullptr);

    anim->Play("Other");
    Step(30);
    anim->Play("Other");  // already playing: not rewound
    EXPECT_NEAR(anim->GetState("Other")->time(), 0.5f, 1e-4f);
    anim->Play("Swing");
    EXPECT_FALSE(anim->IsPlaying("Other"));
    // A state stopped by another Play is rewound, here from 0.5 to 0, unlike the repeated Play
    // above.
    EXPECT_FLOAT_EQ(anim->GetState("Other")->time(), 0.0f);
    EXPECT_TRUE(anim->IsPlaying("Swing"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, LoopsFireTheirEventsEveryCycle) {
    AnimationClip* c = AnimationClip::Create("test/loop", "Loop", 0.5f);
    c->SetWrapMode(AnimationWrapMode::Loop);
    c->AddEvent({0.25f, "Mark", std::string("tick")});
    anim->SetClip(c);
    anim->Play();
    StepSeconds(1.5);
    EXPECT_EQ(Recorder::log, (Log{"tick", "tick", "tick"}));
    EXPECT_TRUE(anim->isPlaying());
    // time() keeps counting across cycles: after three loops of 0.5 s it reads 1.5 and is not
    // wrapped back into the clip.
    EXPECT_NEAR(anim->GetState("Loop")->time(), 1.5f, 1e-3f);
    // One long frame crossing several cycles still fires one event per cycle.
    Recorder::log.clear();
    // The limit is raised because a two-second frame would otherwise be shortened. Time then runs
    // from 1.5 to 3.5 and passes the ticks at 1.75, 2.25, 2.75 and 3.25, which makes four.
    engine.SetMaximumDeltaTime(10);
    Step(1, 2.0);
    EXPECT_EQ(Recorder::log.size(), 4u);
}

TEST_F(AnimationTest, PingPongRunsBackAndForth) {
    AnimationClip* c = Swing("test/pingpong");
    c->SetWrapMode(AnimationWrapMode::PingPong);
    anim->SetClip(c);
    anim->Play();
    StepSeconds(1.5);
    // One second out and half a second back leaves the leaf at 45 degrees. "mid" is met in both
    // directions, while "end" fires once at the turn.
    EXPECT_NEAR(LeafYaw(), 45.0f, 0.01f);
    EXPECT_EQ(Recorder::log, (Log{"start", "mid", "end", "mid"}));
}

TEST_F(AnimationTest, ClampForeverHoldsTheEndAndKeepsPlaying) {
    AnimationClip* c = Swing("test/clamp");
    c->SetWrapMode(AnimationWrapMode::ClampForever);
    anim->SetClip(c);
    anim->Play();
    StepSeconds(2);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_NEAR(LeafYaw(), 90.0f, 1e-3f);
    // The clock runs a full second past the end, yet "end" must not repeat while the pose is held.
    EXPECT_EQ(Recorder::log, (Log{"start", "mid", "end"}));
}

// An event that starts another clip: the rest of the first clip's events are
// dropped and the second one starts on the next frame from its beginning.
struct Chainer : Component {
    void Next() { GetComponent<Animation>()->Play("Second"); }
};
HOST_COMPONENT(Chainer) {
    t.Message("Next", &Chainer::Next);
}

TEST_F(AnimationTest, AnEventThatPlaysAnotherClipHandsOverCleanly) {
    door->AddComponent<Chainer>();
    AnimationClip* first = AnimationClip::Create("test/first", "First", 1.0f);
    first->AddEvent({0.5f, "Next", {}});
    // Shares its time with "Next" but was added after it. By the time its turn comes, First has
    // been stopped, so "late" must never reach the log.
    first->AddEvent({0.5f, "Mark", std::string("late")});
    AnimationClip* second = AnimationClip::Create("test/second", "Second", 1.0f);
    second->AddEvent({0.0f, "Mark", std::string("second")});
    anim->AddClip(first);
    anim->AddClip(second);
    anim->Play("First");
    StepSeconds(0.5);
    EXPECT_TRUE(anim->IsPlaying("Second"));
    EXPECT_FALSE(anim->IsPlaying("First"));
    EXPECT_TRUE(Recorder::log.empty());
    Step(1);
    EXPECT_EQ(Recorder::log, (Log{"second"}));
    // Second has advanced by exactly one frame, so no time was carried over from the frame in
    // which it was started.
    EXPECT_NEAR(anim->GetState("Second")->time(), kFrame, 1e-4f);
}

TEST_F(AnimationTest, PlayAutomaticallyOnEnableAndStopOnDisable) {
    GameObject* box = GameObject::Create("Box");
    // The object is inactive while the component and clip are added, so enabling happens with the
    // clip in place and starts playback without a Play call.
    box->SetActive(false);
    auto* a = box->AddComponent<Animation>();
    AnimationClip* c = AnimationClip::Create("test/auto", "Auto", 1.0f);
    a->SetClip(c);
    box->SetActive(true);
    EXPECT_TRUE(a->isPlaying());
    Step(10);
    box->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, EventWithoutReceiverIsLogged) {
    AnimationClip* c = AnimationClip::Create("test/orphan", "Orphan", 0.1f);
    // The door carries a Recorder, but no method is registered under this name. The clip runs
    // once, so the event passes once and logs a single error.
    c->AddEvent({0.05f, "NobodyHome", {}});
    anim->SetClip(c);
    LogCapture capture;
    anim->Play();
    StepSeconds(0.2);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.ContainsFragment("NobodyHome"));
}

}  // namespace
