// The chapters' scares in play: walking down the mansion's hall slams its side
// doors one after another, faster and faster; the old swing by the forest path
// creaks back and forth from the path's start until the player is well past it.
#include <map>
#include <vector>

#include "enemy/Voziruv.h"
#include "flow/Game.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/core/Time.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/services/Random.h"
#include "interaction/Interaction.h"
#include "support/GameFixture.h"
#include "triggers/ShockerSequenceAllDoorClose.h"
#include "triggers/TriggerScript.h"

using namespace host;

namespace {

class ChapterScares : public testing_support::GameTest {
protected:
    std::map<std::string, std::vector<double>> startedAt;  // by object, for the slams
    int connection = 0;
    void SetUp() override {
        GameTest::SetUp();
        Voziruv::ResetForNewRun();
        Random::InitState(5);
        connection =
            AudioSource::played.Connect([this](const AudioSource& s, const AudioClip& c, bool) {
                startedAt[s.gameObject()->name() + "/" + c.name()].push_back(Time::timeAsDouble());
            });
    }
    void TearDown() override {
        AudioSource::played.Disconnect(connection);
        Voziruv::ResetForNewRun();
        GameTest::TearDown();
    }
};

TEST_F(ChapterScares, TheHallsSideDoorsSlamOneAfterAnother) {
    Load("MainMenu");
    SceneManager::LoadScene("Chapter4");
    ASSERT_TRUE(StepUntilScene("Chapter4"));
    Step();
    GameObject* hall = GameObject::Find("DoorsSlam");
    ASSERT_NE(hall, nullptr);
    auto* sequence = hall->GetComponent<ShockerSequenceAllDoorClose>();
    ASSERT_NE(sequence, nullptr);
    ASSERT_NE(hall->GetComponent<TriggerScript>(), nullptr);
    ASSERT_TRUE(Game::player->GetComponent<NavMeshAgent>()->Warp({0, 0, 1.5f}));
    Step(3);
    EXPECT_FALSE(sequence->isDone);
    ASSERT_TRUE(Game::player->GetComponent<NavMeshAgent>()->Warp({0, 0, 3}));
    Step(3);
    EXPECT_TRUE(sequence->isDone);
    EXPECT_TRUE(hall->GetComponent<TriggerScript>()->triggerIsDone);
    StepSeconds(6);
    std::vector<double> slams;
    for (const char* door : {"SideDoor1", "SideDoor2", "SideDoor3", "SideDoor4"}) {
        const auto& at = startedAt[std::string(door) + "/slam"];
        ASSERT_EQ(at.size(), 1u) << door;
        slams.push_back(at[0]);
    }
    for (size_t i = 1; i + 1 < slams.size(); ++i)
        EXPECT_LT(slams[i + 1] - slams[i], slams[i] - slams[i - 1]) << "faster and faster";
    auto* first = GameObject::Find("SideDoor1")->GetComponent<Interaction>();
    EXPECT_FALSE(first->interactDone);                            // usable again
    EXPECT_NEAR(first->transform()->localEulerAngles().y, 0, 1);  // shut
}

TEST_F(ChapterScares, TheForestSwingCreaksUntilThePlayerIsPastIt) {
    Load("MainMenu");
    SceneManager::LoadScene("Chapter3");
    ASSERT_TRUE(StepUntilScene("Chapter3"));
    Step();
    NavMeshAgent* agent = Game::player->GetComponent<NavMeshAgent>();
    auto* swing = GameObject::Find("OldSwing")->GetComponent<Animation>();
    StepSeconds(2);
    EXPECT_FALSE(swing->isPlaying());
    ASSERT_TRUE(agent->Warp({0, 0, 2}));
    StepSeconds(6);
    const size_t creaks = startedAt["OldSwing/prop_creak"].size();
    EXPECT_GE(creaks, 3u);
    ASSERT_TRUE(agent->Warp({0, 0, 9.5f}));  // the end zone
    StepSeconds(4);                          // the movement under way, one back, then quiet
    const size_t atTheEnd = startedAt["OldSwing/prop_creak"].size();
    EXPECT_LE(atTheEnd, creaks + 2);
    StepSeconds(4);
    EXPECT_EQ(startedAt["OldSwing/prop_creak"].size(), atTheEnd);
    EXPECT_FALSE(swing->isPlaying());
}

}  // namespace
