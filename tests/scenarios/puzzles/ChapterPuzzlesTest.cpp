// The chapters' puzzles played headless as a player meets them: Chapter3's stone
// wheel, whose shrine opens on the next use after the solved jingle, and Chapter4's
// two dials, whose compartment opens by itself and holds the key of the bedroom.
#include <cmath>
#include <map>

#include "flow/Game.h"
#include "flow/GameHandler.h"
#include "host/animation/Animation.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/input/InputFeed.h"
#include "host/math/Mathf.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "interaction/InteractState.h"
#include "interaction/Interaction.h"
#include "player/PlayerController.h"
#include "player/PlayerInventory.h"
#include "support/GameFixture.h"

using namespace host;

namespace {

class ChapterPuzzles : public testing_support::GameTest {
protected:
    std::map<std::string, int> sounds;
    int connection = 0;
    void SetUp() override {
        GameTest::SetUp();
        connection = AudioSource::played.Connect(
            [this](const AudioSource&, const AudioClip& c, bool) { ++sounds[c.name()]; });
    }
    void TearDown() override {
        AudioSource::played.Disconnect(connection);
        GameTest::TearDown();
    }
    static Interaction* Thing(const char* name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<Interaction>() : nullptr;
    }
    /// Stands at `ground` and looks at the middle of `target`'s collider.
    static void StandAndLook(Vector3 ground, const char* target) {
        PlayerController* pc = PlayerController::OfPlayer();
        ASSERT_TRUE(pc->nAgent->Warp(ground));
        const Vector3 at = GameObject::Find(target)->GetComponent<Collider>()->bounds().center;
        const Vector3 d = at - (Game::player->position() + pc->offset);
        pc->neckX->SetLocalEulerAngles({0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0});
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        pc->neckY->SetLocalEulerAngles({-std::atan2(d.y, flat) * Mathf::Rad2Deg, 0, 0});
    }
    /// One roll of the controller axis, then the step's clip and pause.
    void Roll(float value) {
        InputFeed::Axis("hori1", value);
        Step();
        InputFeed::Axis("hori1", 0);
        StepSeconds(1.3);
    }
};

TEST_F(ChapterPuzzles, StoneWheelPlaysTheJingleAndItsShrineOpensOnTheNextUse) {
    Load("MainMenu");
    Load("Chapter3");
    Game::handler->interactState->myInputs = IActsInput::Control;
    Interaction* wheel = Thing("StoneWheel");
    Interaction* shrine = Thing("WheelShrine");
    ASSERT_TRUE(wheel && shrine);
    // South of the wheel, then south of the shrine behind it.
    const Vector3 w = wheel->transform()->position(), s = shrine->transform()->position();
    StandAndLook({w.x, 0, w.z - 2.5f}, "StoneWheel");
    StepSeconds(0.7);
    ASSERT_EQ(wheel->RoutineCount("MechInteract"), 1) << "looking at it starts the mode";
    for (int i = 0; i < 3; ++i) Roll(0.6f);
    EXPECT_TRUE(shrine->mechanicActiv.mDone);
    EXPECT_EQ(sounds["SolvedJingle"], 1);
    EXPECT_EQ(sounds["DialClick"], 3);
    EXPECT_FALSE(shrine->interactDone) << "no automatic opening: it waits for the player";
    StepSeconds(1);
    StandAndLook({s.x, 0, s.z - 1.8f}, "WheelShrine");
    StepSeconds(1);
    EXPECT_TRUE(shrine->interactDone);
    EXPECT_TRUE(shrine->GetComponent<Animation>()->isPlaying());
}

TEST_F(ChapterPuzzles, DialsOpenTheCompartmentWhoseKeyOpensTheBedroom) {
    Load("MainMenu");
    Load("Chapter4");
    Game::handler->interactState->myInputs = IActsInput::Control;
    Interaction* box = Thing("Compartment");
    ASSERT_TRUE(box);
    StandAndLook({0, 0, 29}, "DialWest");
    StepSeconds(0.7);
    Roll(-0.6f);
    Roll(-0.6f);
    EXPECT_TRUE(Thing("DialWest")->mechanic.mechanicSolved);
    StandAndLook({0, 0, 29}, "DialEast");  // looking away leaves the west dial
    StepSeconds(1.5);
    ASSERT_EQ(Thing("DialEast")->RoutineCount("MechInteract"), 1);
    Roll(0.6f);
    EXPECT_FALSE(box->interactDone);
    Roll(0.6f);
    EXPECT_TRUE(box->mechanicActiv.mDone);
    EXPECT_TRUE(box->interactDone) << "opened a second after the last dial";
    Interaction* key = Thing("StudyKey");
    ASSERT_TRUE(key) << "the key shows in the open compartment";
    StepSeconds(1);
    StandAndLook({0, 0, 29}, "StudyKey");
    StepSeconds(2);
    EXPECT_TRUE(Game::handler->playerInventory->hasKey);
    StandAndLook({-10, 0, 16.5}, "BedroomDoor");
    StepSeconds(1);
    EXPECT_TRUE(Thing("BedroomDoor")->interactDone) << "the key opens the bedroom";
}

}  // namespace
