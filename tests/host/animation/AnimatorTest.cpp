/*
 * Runs an Animator on the shipped flicker controller and checks how its states, triggers and clip
 * events behave from frame to frame. The fixture puts the Animator and a Recorder on one player
 * object, with a child named Grain for the clip to scale. Tests set parameters, step the engine,
 * then read the current state name, the child's scale and the Recorder's log. Parameter calls only
 * take effect on the state at the next step, while Play switches state at once.
 */
#include <string>
#include <vector>

#include "Recorder.h"
#include "host/animation/Animator.h"
#include "host/core/AssetCache.h"
#include "support/EngineFixture.h"

using namespace host;
using anim_test::Recorder;

namespace {

class AnimatorTest : public testing_support::EngineTest {
protected:
    GameObject* player = nullptr;
    GameObject* grain = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        AssetCache::Get().SetRoot(DUNMOOR_CONTENT_DIR);
        // The log is a static shared by every Recorder, so entries from an earlier test would
        // otherwise show up here.
        Recorder::log.clear();
        player = GameObject::Create("Player");
        grain = engine.CreateObject("Grain", player->transform());
        player->AddComponent<Recorder>();
        animator = player->AddComponent<Animator>();
        std::string error;
        auto* c = AssetCache::Get().Load<AnimatorController>(
            "AnimatorController", "clips/flicker_controller.json", error);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null controller.
        ASSERT_NE(c, nullptr) << error;
        animator->SetController(c);
    }
};

TEST_F(AnimatorTest, TriggerStartsTheFlickerWhoseEventFiresThenExitTimeReturns) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Step(5);
    EXPECT_TRUE(Recorder::log.empty());

    animator->SetTrigger("Scare");
    Step(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Flicker");
    // "scare" is what Recorder::PlayJSAudio writes, so this entry shows that the clip event
    // reached a method on the player in the first flicker frame.
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"scare"}));
    StepSeconds(0.3);
    EXPECT_NEAR(grain->transform()->localScale().x, 1.4f, 0.03f);

    // The trigger was consumed: the flicker runs once, then exit time leads back.
    StepSeconds(0.4);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    StepSeconds(1);
    EXPECT_EQ(Recorder::log.size(), 1u);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAndUnknownParametersWarn) {
    animator->SetTrigger("Scare");
    // No frame runs between the two calls, so the trigger is still pending and can be withdrawn
    // before a transition uses it.
    animator->ResetTrigger("Scare");
    Step(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    LogCapture capture;
    animator->SetTrigger("Nope");
    animator->SetBool("Scare", true);  // a trigger, not a bool
    EXPECT_EQ(capture.Count("Parameter 'Nope' does not exist."), 1);
    EXPECT_EQ(capture.Count("Parameter 'Scare' does not exist."), 1);
    animator->SetFloat("Intensity", 0.7f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Intensity"), 0.7f);
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndReenablingResets) {
    animator->Play("Flicker");
    EXPECT_EQ(animator->GetCurrentStateName(), "Flicker");
    // Play has already changed the state, but the clip's event needs a frame to fire.
    Step(1);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"scare"}));
    // A non-default value is set so that the later 0 can only come from the reset: 3 goes back to
    // 0 along with the state.
    animator->SetFloat("Intensity", 3);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Intensity"), 0.0f);
}

}  // namespace
