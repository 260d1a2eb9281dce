/*
 * Walks a navigation agent over a flat floor and reads from the headless audio log which footsteps
 * were started. The handler sits on a child of the walker and takes its clips from one of two
 * sets, chosen by its ground setting. Walk() sets the agent's speed and goal, steps the engine
 * frame by frame and counts the starts in the log. The log keeps growing, so a test has to clear
 * it before it measures a new stretch.
 */
#include <string>

#include "atmosphere/FootstepHandler.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/core/Core.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavigationService.h"
#include "host/physics/BoxCollider.h"
#include "host/services/Random.h"
#include "support/EngineFixture.h"

using namespace host;

namespace {

class FootstepHandlerTest : public testing_support::EngineTest {
protected:
    NavMeshAgent* agent = nullptr;
    AudioSource* feet = nullptr;
    FootstepHandler* steps = nullptr;

    void SetUp() override {
        // A fixed seed makes the drawn clips, volumes and pitches repeat from run to run.
        Random::InitState(3);
        NavigationService::Get().SetCacheDirectory("");
        GameObject* floor = GameObject::Create("Floor");
        floor->SetNavigationStatic(true);
        // The box is 1 high, so its centre at -0.5 puts the walkable top at y = 0, where the
        // walker stands.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        ASSERT_TRUE(NavigationService::Get().Rebuild());
        // The agent on the walker, the steps on a child (the handler looks upwards).
        GameObject* walker = GameObject::Create("Walker");
        agent = walker->AddComponent<NavMeshAgent>();
        // High enough that the walker reaches his speed almost at once: 2.1 / 100 is 0.021 s,
        // about one frame. The tests can then treat `speed` as the speed walked.
        agent->acceleration = 100;
        GameObject* foot = engine.CreateObject("Feet", walker->transform());
        feet = foot->AddComponent<AudioSource>();
        feet->SetPlayOnAwake(false);
        steps = foot->AddComponent<FootstepHandler>();
        for (int k = 0; k < 3; ++k) {
            steps->concreteClips.push_back(AudioClip::Create("test/concrete" + std::to_string(k),
                                                             "concrete" + std::to_string(k), 0.5f));
            steps->forestClips.push_back(AudioClip::Create("test/forest" + std::to_string(k),
                                                           "forest" + std::to_string(k), 0.5f));
        }
    }
    HeadlessAudioOutput& out() { return *engine.GetService<AudioService>().headless(); }
    /// Walks at `speed` for `seconds`; returns the steps heard, checking that no two overlap.
    int Walk(float speed, double seconds) {
        agent->speed = speed;
        // The floor ends at z = 100, so the goal lies on it, and the walks here cover only a few
        // units, so he never arrives and stops.
        agent->SetDestination({0, 0, 90});
        int most = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            // Sampled after each frame, because the log of starts alone would not show two steps
            // sounding together.
            most = std::max(most, out().activeVoices());
        }
        EXPECT_LE(most, 1) << "two steps at once";
        int started = 0;
        for (const auto& e : out().log())
            if (e.kind == HeadlessAudioOutput::Kind::Start) ++started;
        return started;
    }
};

TEST_F(FootstepHandlerTest, StepsOnlyAboveTheThresholdOneAfterTheOther) {
    EXPECT_EQ(Walk(1.9f, 2), 0);
    out().ClearLog();
    // 3 s of 0.5 s steps, each starting the frame after the last ended.
    const int heard = Walk(2.1f, 3);
    // At most 3 / 0.5 = 6 steps fit; the frame lost between steps and the start of the walk may
    // cost one.
    EXPECT_GE(heard, 5);
    EXPECT_LE(heard, 6);
    for (const auto& e : out().log()) {
        if (e.kind != HeadlessAudioOutput::Kind::Start) continue;
        // rfind with position 0 looks only at the start of the name, so a result of 0 means the
        // name begins with the prefix.
        EXPECT_EQ(e.clip.rfind("concrete", 0), 0u) << e.clip;  // indoor by default
        EXPECT_GE(e.volume, 0.1f);
        EXPECT_LE(e.volume, 0.2f);
        EXPECT_GE(e.pitch, 0.8f);
        EXPECT_LE(e.pitch, 1.1f);
    }
}

TEST_F(FootstepHandlerTest, TheGroundPicksTheClipSetAndAStandingWalkerIsSilent) {
    steps->ground = FootstepHandler::material::outdoor;
    Walk(3, 2);
    int forest = 0;
    for (const auto& e : out().log())
        if (e.kind == HeadlessAudioOutput::Kind::Start) {
            EXPECT_EQ(e.clip.rfind("forest", 0), 0u) << e.clip;
            ++forest;
        }
    EXPECT_GE(forest, 3);
    agent->ResetPath();
    StepSeconds(1);  // brakes, the last step ends
    // Cleared only after the braking second, since a step from the end of the walk may still be in
    // the log before that.
    out().ClearLog();
    StepSeconds(2);
    EXPECT_EQ(out().Count(HeadlessAudioOutput::Kind::Start, "forest0") +
                  out().Count(HeadlessAudioOutput::Kind::Start, "forest1") +
                  out().Count(HeadlessAudioOutput::Kind::Start, "forest2"),
              0);
}

}  // namespace
