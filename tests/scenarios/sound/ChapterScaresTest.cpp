// The chapters' scares in play: walking down the mansion's gallery slams its side
// doors one after another, faster and faster; the old swing by the forest path
// creaks back and forth from the path's start until the player is well past it.
#include <map>
#include <vector>

#include "atmosphere/DarkScript.h"
#include "enemy/Voziruv.h"
#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioMixer.h"
#include "host/audio/AudioService.h"
#include "host/audio/AudioSource.h"
#include "host/core/Time.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/services/Random.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"
#include "triggers/ShockerSequenceAllDoorClose.h"
#include "triggers/ShockerSequenceKidroom.h"
#include "triggers/TriggerScript.h"

using namespace host;

namespace {

// Plays chapters frame by frame and judges the scares by which sounds started and when. While a
// test runs, the fixture listens to the shared AudioSource::played signal and files the game time
// of each start under "object/clip" in startedAt. The tests load MainMenu first, then switch to a
// chapter, bring the player to a trigger and step time on, so that the counts and times in the map
// can be compared with the state of the scene objects.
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
        // The handler captures this and played is static, so it has to go before the fixture does;
        // left connected, a later sound would write into a destroyed map.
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
    // The boundary lies between the two spots used here: at x = -6 three frames must not fire the
    // trigger, two units further at x = -8 three frames must.
    ASSERT_TRUE(Game::player->GetComponent<NavMeshAgent>()->Warp({-6, 0, 16}));
    Step(3);
    EXPECT_FALSE(sequence->isDone);
    ASSERT_TRUE(Game::player->GetComponent<NavMeshAgent>()->Warp({-8, 0, 16}));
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
    // Compares each gap with the one before it: slams at 0, 1, 1.8 and 2.4 s would give gaps of 1,
    // 0.8 and 0.6 s and pass. Writing i + 1 < size() keeps the unsigned arithmetic from wrapping
    // on an empty list.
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
    const Vector3 start = GameObject::Find("SwingStarts")->transform()->position();
    const Vector3 end = GameObject::Find("SwingStarts/SwingEnd")->transform()->position();
    ASSERT_TRUE(agent->Warp(start));
    StepSeconds(6);
    // Taken before the warp to the end, as the base for the limit below: 4 creaks by now would
    // allow at most 6 after the next four seconds.
    const size_t creaks = startedAt["OldSwing/prop_creak"].size();
    EXPECT_GE(creaks, 3u);
    ASSERT_TRUE(agent->Warp(end));  // the end zone
    StepSeconds(4);                 // the movement under way, one back, then quiet
    const size_t atTheEnd = startedAt["OldSwing/prop_creak"].size();
    EXPECT_LE(atTheEnd, creaks + 2);
    StepSeconds(4);
    EXPECT_EQ(startedAt["OldSwing/prop_creak"].size(), atTheEnd);
    EXPECT_FALSE(swing->isPlaying());
}

TEST_F(ChapterScares, TheChildsRoomHoldsThePlayerUntilItHasPlayedOut) {
    Load("MainMenu");
    SceneManager::LoadScene("Chapter4");
    ASSERT_TRUE(StepUntilScene("Chapter4"));
    Step();
    auto* box = GameObject::Find("MusicBox")->GetComponent<Interaction>();
    auto* pc = Game::player->GetComponent<PlayerController>();
    // Interacts again on each frame, for at most 120, so a tune that never starts ends in the
    // ASSERT below and not in an endless loop. It tests with count() because startedAt[...] would
    // insert the key and end the loop at once.
    for (int i = 0; i < 120 && !startedAt.count("MusicBox/music_box"); ++i) {
        box->MyInteraction();  // the player looks at it
        Step();
    }
    ASSERT_TRUE(startedAt.count("MusicBox/music_box")) << "the tune never started";
    const double started = Time::timeAsDouble();
    // 21.9 s at 60 frames a second are 1314 steps, and the player must be held in each one. With
    // the 0.3 s after the loop, the release has to fall between about 21.9 and 22.2 s.
    for (int frame = 0; frame < static_cast<int>(21.9 * 60); ++frame) {
        Step();
        ASSERT_FALSE(pc->canMove) << "free after " << Time::timeAsDouble() - started << " s";
    }
    StepSeconds(0.3);
    EXPECT_TRUE(pc->canMove);
    auto* room = box->GetComponent<ShockerSequenceKidroom>();
    ASSERT_NE(room->activateAfterAll, nullptr);
    EXPECT_TRUE(room->activateAfterAll->activeSelf());
    EXPECT_TRUE(room->number->activeSelf());
    EXPECT_FALSE(room->voziruv->activeSelf());
    // Tests the pointer first, so a level without a darkness handler fails the check and does not
    // crash it.
    EXPECT_TRUE(Game::handler->darknessHandler &&
                !Game::handler->darknessHandler->DarknessEnabled());
    StepSeconds(1.5);
    EXPECT_EQ(Game::state, TheStates::Normal);
}

TEST_F(ChapterScares, WalkingIntoTheHouseSwapsTheAmbienceAndTheMix) {
    Load("MainMenu");
    SceneManager::LoadScene("Chapter4");
    ASSERT_TRUE(StepUntilScene("Chapter4"));
    StepSeconds(2);
    AudioSource* ambient = GameObject::FindWithTag("AmbientManager")->GetComponent<AudioSource>();
    ASSERT_NE(ambient->clip(), nullptr);
    EXPECT_EQ(ambient->clip()->name(), "forest_wind");
    NavMeshAgent* agent = Game::player->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->Warp({0, 0, 2}));
    StepSeconds(2);
    EXPECT_EQ(ambient->clip()->name(), "house");
    float music = 0;
    ASSERT_TRUE(engine.GetService<AudioService>().Mixer("Master").GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(music, -4);
    ASSERT_TRUE(agent->Warp({0, 0, -6}));
    StepSeconds(2);
    EXPECT_EQ(ambient->clip()->name(), "forest_wind");
    // Counted over the whole visit: the house clip may not start again while the player stays
    // inside.
    EXPECT_EQ(startedAt["AmbientManager/house"].size(), 1u);
    EXPECT_EQ(startedAt["AmbientManager/forest_wind"].size(), 2u);  // at the start, and back out
}

// Sounds of animation events: the hall clock ticks on its second source at each end of
// the pendulum's swing, the first left for its save chime; the child's rocking chair
// stands still until the player comes to the room's door, then creaks at each swing.
TEST_F(ChapterScares, TheClockTicksAndTheChildsChairRocksWhenThePlayerComes) {
    Load("MainMenu");
    SceneManager::LoadScene("Chapter4");
    ASSERT_TRUE(StepUntilScene("Chapter4"));
    // The extra 0.1 s keeps the count away from the edge of a second: four ticks are due by then
    // and the fifth is not.
    StepSeconds(4.1);
    EXPECT_EQ(startedAt["HallClock/pendulum"].size(), 4u) << "a tick a second";
    auto sources = GameObject::Find("HallClock")->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->clip(), nullptr) << "the chime's source stays free";
    auto* chair = GameObject::Find("RockingChair")->GetComponent<Animation>();
    EXPECT_FALSE(chair->isPlaying());
    EXPECT_TRUE(startedAt["RockingChair/prop_creak"].empty());
    ASSERT_TRUE(Game::player->GetComponent<NavMeshAgent>()->Warp({16, 0, 19.6f}));
    StepSeconds(5);
    EXPECT_TRUE(chair->isPlaying());
    // 5 s hold two full swings of 2.4 s, the second ending at 4.8 s; a third would end at 7.2 s.
    EXPECT_EQ(startedAt["RockingChair/prop_creak"].size(), 2u) << "one creak per 2.4 s swing";
}

}  // namespace
