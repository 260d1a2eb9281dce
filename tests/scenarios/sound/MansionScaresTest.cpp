// The mansion's scares in play: walking down the hall slams its side doors one
// after another, faster and faster, and they open again afterwards.
#include <map>
#include <vector>

#include "enemy/Voziruv.h"
#include "flow/Game.h"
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

// Plays the slamming doors of Chapter4 and checks their rhythm by the times at which they sound.
// The fixture records the game time of each "slam" under the name of the object that made it; the
// test warps the player along the hall, lets six seconds pass and reads one time per door from the
// map. The handler is removed in TearDown because it writes into this object, while the signal is
// static and outlives it.
class MansionScares : public testing_support::GameTest {
protected:
    std::map<std::string, std::vector<double>> startedAt;  // by object, for the slams
    int connection = 0;
    void SetUp() override {
        GameTest::SetUp();
        Voziruv::ResetForNewRun();
        Random::InitState(5);
        connection = AudioSource::played.Connect([this](const AudioSource& s, const AudioClip& c, bool) {
            // Other clips are dropped here, so the object's name is enough as the key and another
            // sound of the same door cannot upset the count of one.
            if (c.name() == "slam") startedAt[s.gameObject()->name()].push_back(Time::timeAsDouble());
        });
    }
    void TearDown() override {
        AudioSource::played.Disconnect(connection);
        Voziruv::ResetForNewRun();
        GameTest::TearDown();
    }
};

TEST_F(MansionScares, TheHallsSideDoorsSlamOneAfterAnother) {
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
        // The count is asserted before [0] is read, so a silent door stops the test instead of
        // reading an empty vector.
        ASSERT_EQ(startedAt[door].size(), 1u) << door;
        slams.push_back(startedAt[door][0]);
    }
    // With four doors i takes the values 1 and 2, which compares three gaps in two pairs.
    for (size_t i = 1; i + 1 < slams.size(); ++i)
        EXPECT_LT(slams[i + 1] - slams[i], slams[i] - slams[i - 1]) << "faster and faster";
    auto* first = GameObject::Find("SideDoor1")->GetComponent<Interaction>();
    EXPECT_FALSE(first->interactDone);  // usable again
    EXPECT_NEAR(first->transform()->localEulerAngles().y, 0, 1);  // shut
}

}  // namespace
